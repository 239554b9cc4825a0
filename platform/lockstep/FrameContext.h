#pragma once
// What the frames of one match share and never change after start-up: settings, the component
// and element registries, the globals layout, the system list with its signal and reaction
// receivers, and whether the simulation runs in a server context.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/lockstep/Commands.h"
#include "platform/lockstep/Components.h"
#include "platform/lockstep/FrameSerializer.h"
#include "platform/lockstep/KitState.h"
#include "platform/lockstep/Random.h"
#include "platform/lockstep/System.h"
#include "platform/lockstep/Types.h"

namespace lockstep {

class AssetDatabase;
class PhysicsMap2D;

struct SimulationSettings {
    std::int32_t EntityCapacity = 1024;
    std::size_t HeapBytes = std::size_t{64} << 20;  // limit of the frame heap's arena
    std::int32_t TicksPerSecond = 30;
    std::int32_t PlayerCount = 18;                  // input slots in use
};

// Where the kit's per-frame state sits inside the game's globals block, and how the block is
// serialized. The block is plain data; frames allocate it zero-filled and copy it as bytes.
struct GlobalsLayout {
    std::size_t Size = 0;
    std::ptrdiff_t SystemsOffset = -1;
    std::ptrdiff_t RngOffset = -1;
    std::ptrdiff_t MetaOffset = -1;
    std::ptrdiff_t InputOffset = -1;  // first input slot
    std::int32_t InputStride = 0;     // bytes per slot
    std::int32_t InputCount = 0;      // number of slots
    std::function<void(void*, FrameSerializer&)> Serialize;

    // The layout of a game block G. Members are found by pointer-to-member.
    template <typename G>
    static GlobalsLayout For(SystemBits G::*systems, RNGSession G::*rng, FrameMetaData G::*meta, void (*serialize)(G*, FrameSerializer&)) {
        static_assert(std::is_trivially_copyable_v<G>, "the globals block is plain data");
        static_assert(alignof(G) <= 16, "the globals block aligns to at most 16 bytes");
        GlobalsLayout l;
        l.Size = sizeof(G);
        static const G probe{};
        const auto base = reinterpret_cast<const char*>(&probe);
        l.SystemsOffset = reinterpret_cast<const char*>(&(probe.*systems)) - base;
        l.RngOffset = reinterpret_cast<const char*>(&(probe.*rng)) - base;
        l.MetaOffset = reinterpret_cast<const char*>(&(probe.*meta)) - base;
        l.Serialize = [serialize](void* g, FrameSerializer& s) { serialize(static_cast<G*>(g), s); };
        return l;
    }
    // Adds the input slots: a fixed array member of N inputs.
    template <typename G, typename TInput, std::size_t N>
    GlobalsLayout& WithInputs(TInput (G::*slots)[N]) {
        static const G probe{};
        InputOffset = reinterpret_cast<const char*>(&(probe.*slots)) - reinterpret_cast<const char*>(&probe);
        InputStride = static_cast<std::int32_t>(sizeof(TInput));
        InputCount = static_cast<std::int32_t>(N);
        return *this;
    }
    // The kit's own block (used when the game gives none, and by the kit's tests).
    static GlobalsLayout Default();
};

// The kit's default globals: only its own state.
struct KitGlobals {
    SystemBits Systems;
    RNGSession Rng;
    FrameMetaData Meta;
    static void Serialize(KitGlobals* g, FrameSerializer& s) {
        SystemBits::Serialize(&g->Systems, s);
        RNGSession::Serialize(&g->Rng, s);
        FrameMetaData::Serialize(&g->Meta, s);
    }
};

class FrameContext {
public:
    explicit FrameContext(SimulationSettings settings = {}, GlobalsLayout layout = GlobalsLayout::Default());
    FrameContext(const FrameContext&) = delete;
    FrameContext& operator=(const FrameContext&) = delete;

    const SimulationSettings& Settings() const { return settings_; }
    const GlobalsLayout& Layout() const { return layout_; }
    ComponentRegistry& Components() { return components_; }
    const ComponentRegistry& Components() const { return components_; }
    ElementTypeRegistry& Elements() { return elements_; }
    const ElementTypeRegistry& Elements() const { return elements_; }
    // The match's deterministic command types (none: commands reach the game only as bytes).
    CommandRegistry& Commands() { return commands_; }
    const CommandRegistry& Commands() const { return commands_; }

    // The match's systems, roots in list order (children follow their parent).
    void SetSystems(std::vector<std::unique_ptr<SystemBase>> roots);
    const SystemSet& Systems() const { return *systems_; }

    bool IsServer() const { return server_; }
    void SetServer(bool server) { server_ = server; }

    // The asset database that the match's frames read (maps, navigation meshes, prototypes);
    // null while none is set. It is not owned and must outlive the context.
    const AssetDatabase* Assets() const { return assets_; }
    void SetAssets(const AssetDatabase* assets) { assets_ = assets; }
    // The static colliders that Frame::Physics() queries (not owned; null when none).
    const PhysicsMap2D* PhysicsMap() const { return physicsMap_; }
    void SetPhysicsMap(const PhysicsMap2D* map) { physicsMap_ = map; }

    // The realtime-room actor number of each player slot (session data, not frame state).
    void SetPlayerActor(std::int32_t player, std::int32_t actor);
    std::optional<std::int32_t> PlayerActor(std::int32_t player) const;

    struct ReactionReceiver {
        void* Target;
        std::int32_t Index;
    };
    // Systems reacting to additions / removals of a component type, in list order.
    const std::vector<ReactionReceiver>& AddedReceivers(std::int32_t type) const { return added_[static_cast<std::size_t>(type)]; }
    const std::vector<ReactionReceiver>& RemovedReceivers(std::int32_t type) const { return removed_[static_cast<std::size_t>(type)]; }

    // Called when a frame is created: freezes the registries and builds the reaction lists.
    void Prepare();

private:
    void BuildReactions();

    SimulationSettings settings_;
    GlobalsLayout layout_;
    ComponentRegistry components_;
    ElementTypeRegistry elements_;
    CommandRegistry commands_;
    std::unique_ptr<SystemSet> systems_;
    std::vector<std::vector<ReactionReceiver>> added_, removed_;
    bool server_ = false;
    const PhysicsMap2D* physicsMap_ = nullptr;
    const AssetDatabase* assets_ = nullptr;
    bool reactionsBuilt_ = false;
    std::vector<std::optional<std::int32_t>> actors_;
};

}  // namespace lockstep
