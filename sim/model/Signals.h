#pragma once
// The game's 18 signals: synchronous calls to every system that implements the handler
// interface (ISignal + the signal's name) and is enabled in the hierarchy at that moment, in
// system-list order. Parameters follow the frame; pointer parameters are the live components
// (what one receiver writes, the next receivers and the raiser see), the others are copies for
// each receiver. Raise through Frame::Signals().
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

#define RK_SIM_SIGNAL(Name, ...)                        \
    class ISignal##Name {                               \
    public:                                             \
        virtual void Name(Frame& f __VA_OPT__(, ) __VA_ARGS__) = 0; \
                                                        \
    protected:                                          \
        ~ISignal##Name() = default;                     \
    }

RK_SIM_SIGNAL(OnCharacterDamaged, lockstep::EntityRef target, lockstep::EntityRef source, std::int32_t value);
RK_SIM_SIGNAL(OnCharacterDestroy, lockstep::EntityRef source, lockstep::EntityRef target);
RK_SIM_SIGNAL(OnEnterBattleState, lockstep::EntityRef entity, Sim::PlayerBattleState battleState, Character* character, Player* player);
RK_SIM_SIGNAL(OnExitBattleState, lockstep::EntityRef entity, Sim::PlayerBattleState battleState, Character* character, Player* player);
RK_SIM_SIGNAL(OnItemCrateDestroyed, lockstep::EntityRef source, lockstep::EntityRef target);
RK_SIM_SIGNAL(FillItemCrate, ItemCrate* itemCrate, std::int32_t itemDropEventId);
RK_SIM_SIGNAL(OnDangerZonePhaseChanged, DangerZone dangerZone);
RK_SIM_SIGNAL(OnHitByDangerZone, lockstep::EntityRef target);
RK_SIM_SIGNAL(OnItemGained, lockstep::EntityRef entity, Sim::ItemType itemType, std::int16_t itemLevel);
RK_SIM_SIGNAL(OnItemDrop, lockstep::FPVector2 position, std::int32_t dropEventId, NullableFPVector2 offset);
RK_SIM_SIGNAL(OnItemSpawn, lockstep::FPVector2 position, Sim::ItemType itemType, std::int32_t itemGrade, NullableFPVector2 offset);
RK_SIM_SIGNAL(OnMoveToTarget, MovementProcess* process);
RK_SIM_SIGNAL(OnArriveAtTarget, MovementProcess* process);
RK_SIM_SIGNAL(OnSetRoaming);
RK_SIM_SIGNAL(GameStateChanged, Sim::GameState gameState);
RK_SIM_SIGNAL(OnNewRoundBegin);
RK_SIM_SIGNAL(OnFinalRoundEnd);
RK_SIM_SIGNAL(OnPlayerKilled, lockstep::EntityRef source, lockstep::EntityRef target);

#undef RK_SIM_SIGNAL

// The raise operations of a frame's signals (OnSetRoaming has none: it is never raised).
class FrameSignals {
public:
    explicit FrameSignals(Frame& frame) : f_(&frame) {}

    void OnCharacterDamaged(lockstep::EntityRef target, lockstep::EntityRef source, std::int32_t value);
    void OnCharacterDestroy(lockstep::EntityRef source, lockstep::EntityRef target);
    void OnEnterBattleState(lockstep::EntityRef entity, Sim::PlayerBattleState battleState, Character* character, Player* player);
    void OnExitBattleState(lockstep::EntityRef entity, Sim::PlayerBattleState battleState, Character* character, Player* player);
    void OnItemCrateDestroyed(lockstep::EntityRef source, lockstep::EntityRef target);
    void FillItemCrate(ItemCrate* itemCrate, std::int32_t itemDropEventId);
    void OnDangerZonePhaseChanged(const DangerZone& dangerZone);
    void OnHitByDangerZone(lockstep::EntityRef target);
    void OnItemGained(lockstep::EntityRef entity, Sim::ItemType itemType, std::int16_t itemLevel);
    void OnItemDrop(lockstep::FPVector2 position, std::int32_t dropEventId, NullableFPVector2 offset);
    void OnItemSpawn(lockstep::FPVector2 position, Sim::ItemType itemType, std::int32_t itemGrade, NullableFPVector2 offset);
    void OnMoveToTarget(MovementProcess* process);
    void OnArriveAtTarget(MovementProcess* process);
    void GameStateChanged(Sim::GameState gameState);
    void OnNewRoundBegin();
    void OnFinalRoundEnd();
    void OnPlayerKilled(lockstep::EntityRef source, lockstep::EntityRef target);

    // Builds the receiver arrays of the 18 signals, in their fixed order (frame initialisation).
    static void BuildReceivers(const lockstep::SystemSet& systems);

private:
    Frame* f_;
};

}  // namespace Sim
