/*
 * Defines the match-wide part of a frame as one plain block and describes it to generic code.
 * Fields() names the members, and GetHashCode and Serialize hand the block to rk::fields, so
 * hashing and serialising need no code per member. Layout() tells the kit where its own state and
 * the input slots sit inside the block and which function serialises it. The state that rules and
 * kit share travels with the frame when the block is copied.
 */
#pragma once
// The globals block of a frame: match-wide state, plain data, allocated zero-filled with the
// frame, copied as bytes, serialised field by field in layout order (the same order as below).
// Frame-heap collections are handles (member name + "Ptr"); all references are EntityRef or
// AssetRef values, so a byte copy of the block is a valid copy.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/FrameContext.h"
#include "platform/lockstep/Heap.h"
#include "platform/lockstep/KitState.h"
#include "platform/lockstep/Random.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/CombatRecords.h"
#include "sim/model/Fields.h"
#include "sim/model/Input.h"
#include "sim/model/Records.h"

namespace Sim {

// The generated bit-set family: N bits in ceil(N / 64) words (the kit's BitSet<N>). Hash seeds in
// rk::fields::kBitSetSeed.
using BitSet18 = lockstep::BitSet<18>;
using BitSet128 = lockstep::BitSet<128>;
using BitSet256 = lockstep::BitSet<256>;
using BitSet512 = lockstep::BitSet<512>;
using BitSet1024 = lockstep::BitSet<1024>;
using BitSet2048 = lockstep::BitSet<2048>;
using BitSet4096 = lockstep::BitSet<4096>;

// Members must stay plain values, handles or references into frame or asset data. A raw pointer or
// an owning container here would break the byte copy, because two frames would then share or free
// the same memory.
struct _globals_ {
    static constexpr std::int32_t HashSeed = 151;
    static constexpr std::string_view TypeName = "Sim._globals_";
    // Must equal Input::MAX_COUNT, also 18: the slot functions check a player index against that
    // constant, not this one, so a smaller array here would let an accepted index run past its
    // end.
    static constexpr std::int32_t InputCount = 18;

    std::int16_t TrainContainerNumber = 0;
    Sim::GameState GameState{};
    std::int32_t AIDifficultyRow = 0;
    std::int32_t AIEvasionProb = 0;
    std::int32_t IncrementEffectId = 0;
    std::int32_t IncrementSubObjectId = 0;
    std::int32_t TrainPositionIndex = 0;
    std::int32_t TrainStationIndex = 0;
    lockstep::Bool32 CompleteFirstKill;
    lockstep::Bool32 HasTrainDefaultContainer;
    // Holds a handle and not the elements, so the list itself lives in the frame heap and has to
    // be reached through the frame that owns that heap.
    lockstep::ListPtr<AirDropBoxStockPool> AirDropBoxStockPoolsPtr;
    lockstep::ListPtr<std::int32_t> OccupiedDropPointsPtr;
    lockstep::DictionaryPtr<std::int32_t, Team> TeamsPtr;
    Sim::TrainState TrainState{};
    lockstep::AssetRef Map;
    lockstep::AssetRef NavMeshRef;
    // One bit per player index, the same 18 as the input slots; ceil(18 / 64) makes it a single
    // word.
    BitSet18 PlayerLastConnectionState;
    lockstep::EntityRef TrainHead;
    // Times and train motion are fixed-point, with 65536 raw for 1.0 (0.5 is raw 32768), so peers
    // get identical bits where floating point could differ.
    lockstep::FP DeltaTime;
    lockstep::FP ElapsedTime;
    lockstep::FP GameStateTime;
    lockstep::FP TrainContainerRefillRemainTime;
    lockstep::FP TrainPositionDelta;
    lockstep::FP TrainVelocity;
    lockstep::FP TrainWaitTime;
    // Indexed by player index. A slot that the input step does not write keeps its earlier record,
    // so a player whose input is missing goes on with the last command.
    Sim::Input input[InputCount];
    lockstep::NavMeshRegionMask NavMeshRegions;
    lockstep::PhysicsState2D PhysicsState2D;
    lockstep::PhysicsState3D PhysicsState3D;
    // The generator's state is part of the block, so a copied frame continues the same random
    // sequence as its source.
    lockstep::RNGSession RngSession;
    Sim::AirDropPhase AirDropPhase;
    lockstep::FrameMetaData FrameMetaData;
    Sim::GrimoirePhase GrimoirePhase;
    // 1024 bits take 16 words. Layout() passes this member to the kit, so its type has to stay one
    // that GlobalsLayout::For accepts.
    BitSet1024 Systems;
    lockstep::PhysicsSceneSettings PhysicsSettings;
    Sim::EffectPool Effects;

    lockstep::ListPtr<AirDropBoxStockPool> AirDropBoxStockPools() const { return AirDropBoxStockPoolsPtr; }
    // Stores the handle only: the list named by the old handle is neither freed nor copied. The
    // two setters below work the same way.
    void SetAirDropBoxStockPools(lockstep::ListPtr<AirDropBoxStockPool> h) { AirDropBoxStockPoolsPtr = h; }
    lockstep::ListPtr<std::int32_t> OccupiedDropPoints() const { return OccupiedDropPointsPtr; }
    void SetOccupiedDropPoints(lockstep::ListPtr<std::int32_t> h) { OccupiedDropPointsPtr = h; }
    lockstep::DictionaryPtr<std::int32_t, Team> Teams() const { return TeamsPtr; }
    void SetTeams(lockstep::DictionaryPtr<std::int32_t, Team> h) { TeamsPtr = h; }

    // The tuple follows the declaration order above, which is also the serialised order. A new
    // member needs an entry here at the matching position; without one it compiles but is missed
    // by the code that walks the fields, and peers whose orders differ would read each other's
    // bytes into the wrong members.
    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(_globals_, TrainContainerNumber), RK_FIELD(_globals_, GameState),
                          RK_FIELD(_globals_, AIDifficultyRow),      RK_FIELD(_globals_, AIEvasionProb),
                          RK_FIELD(_globals_, IncrementEffectId),    RK_FIELD(_globals_, IncrementSubObjectId),
                          RK_FIELD(_globals_, TrainPositionIndex),   RK_FIELD(_globals_, TrainStationIndex),
                          RK_FIELD(_globals_, CompleteFirstKill),    RK_FIELD(_globals_, HasTrainDefaultContainer),
                          RK_FIELD(_globals_, AirDropBoxStockPoolsPtr), RK_FIELD(_globals_, OccupiedDropPointsPtr),
                          RK_FIELD(_globals_, TeamsPtr),             RK_FIELD(_globals_, TrainState),
                          RK_FIELD(_globals_, Map),                  RK_FIELD(_globals_, NavMeshRef),
                          RK_FIELD(_globals_, PlayerLastConnectionState), RK_FIELD(_globals_, TrainHead),
                          RK_FIELD(_globals_, DeltaTime),            RK_FIELD(_globals_, ElapsedTime),
                          RK_FIELD(_globals_, GameStateTime),        RK_FIELD(_globals_, TrainContainerRefillRemainTime),
                          RK_FIELD(_globals_, TrainPositionDelta),   RK_FIELD(_globals_, TrainVelocity),
                          RK_FIELD(_globals_, TrainWaitTime),        RK_FIELD(_globals_, input),
                          RK_FIELD(_globals_, NavMeshRegions),       RK_FIELD(_globals_, PhysicsState2D),
                          RK_FIELD(_globals_, PhysicsState3D),       RK_FIELD(_globals_, RngSession),
                          RK_FIELD(_globals_, AirDropPhase),         RK_FIELD(_globals_, FrameMetaData),
                          RK_FIELD(_globals_, GrimoirePhase),        RK_FIELD(_globals_, Systems),
                          RK_FIELD(_globals_, PhysicsSettings),      RK_FIELD(_globals_, Effects)};
    }
    std::int32_t GetHashCode() const { return ::rk::fields::Hash(*this); }
    // Static and taking a pointer, so that Layout() can pass it to the kit as an ordinary
    // function; a non-static member function would not fit.
    static void Serialize(_globals_* g, ::lockstep::FrameSerializer& s) { ::rk::fields::Serialize(*g, s); }

    // Where the kit finds its own state inside the block, and the block's serialiser.
    static lockstep::GlobalsLayout Layout() {
        // Pointers to members let the kit find these parts wherever they lie, so moving a field
        // needs no change here. The pointer to input carries the array type, and with it the
        // record type and the count of 18.
        return lockstep::GlobalsLayout::For<_globals_>(&_globals_::Systems, &_globals_::RngSession, &_globals_::FrameMetaData,
                                                       &_globals_::Serialize)
            .WithInputs(&_globals_::input);
    }
};

}  // namespace Sim
