/*
 * Assembles a match's frame context and the frames that live in it. CreateFrameContext sets the
 * globals layout, registers element and component types through InitStaticGen, then hands over the
 * systems. Each Frame built on that context checks the layout size, builds its signal receivers
 * from those systems and fills in a few globals. The context must therefore be complete before its
 * first frame is constructed. Frames keep a pointer to the configuration, not a copy.
 */
#include <cstring>
#include <type_traits>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/NavMesh.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/model/Frame.h"
#include "sim/model/StaticDelegates.h"
#include "tables/Tables.h"

namespace Sim {

namespace {

template <typename T>
std::int32_t RegisterOne(lockstep::ComponentRegistry& registry) {
    // Stays null for a component without handles. T::OnRemoved is named only inside the if
    // constexpr, so other components need not declare it.
    void (*hook)(Frame&, lockstep::EntityRef, T*) = nullptr;
    // A component that holds collection handles (directly or in embedded records) has the
    // removal hook that clears them.
    if constexpr (rk::fields::HoldsHandles<T>()) hook = [](Frame& f, lockstep::EntityRef e, T* c) { T::OnRemoved(f, e, c); };
    bool singleton = false;
    // The requires tests only that the member exists; its value still decides, so a type declaring
    // Singleton as false registers as an ordinary component.
    if constexpr (requires { T::Singleton; }) singleton = T::Singleton;
    return registry.Register<T, Frame>(T::TypeName, &T::Serialize, hook, singleton);
}

}  // namespace

std::int32_t RegisterComponents(lockstep::ComponentRegistry& registry) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        // Read before the fold below registers anything. The fold runs left to right, so the tuple
        // order of AllComponents is the registration order.
        const std::int32_t first = registry.Count();
        (RegisterOne<std::tuple_element_t<I, AllComponents>>(registry), ...);
        return first;
    }(std::make_index_sequence<std::tuple_size_v<AllComponents>>{});
}

void Frame::InitStaticGen(lockstep::FrameContext& context) {
    StaticDelegates::RegisterElementTypes(context.Elements());
    lockstep::RegisterPhysicsElements(context.Elements());
    lockstep::RegisterPhysicsComponents(context.Components());
    lockstep::RegisterNavigationComponents(context.Components());
    lockstep::RegisterMapEntityLink(context.Components());
    lockstep::RegisterEntityPrototypeLink(context.Components());
    RegisterComponents(context.Components());
}

Frame::Frame(lockstep::FrameContext& context, const Sim::RuntimeConfig* config)
    : lockstep::Frame(context), config_(config), signals_(*this), events_(*this) {
    AllocGen();
    InitGen();
    if (config) {
        Global()->Map = config->Map;
        Global()->RngSession = lockstep::RNGSession(config->Seed);
    }
    // Set with or without a configuration, so a frame waiting for a copy already holds its tick
    // duration.
    Global()->DeltaTime = lockstep::TickDuration(context.Settings().TicksPerSecond);
}

const RuleSetTableRow* Frame::GetRuleSetRow() const {
    if (!config_) return nullptr;
    const auto& table = Tables::RuleSet();
    return table ? (*table)[config_->RuleSetID] : nullptr;
}

void Frame::AllocGen() {
    // The kit's frame allocates the block (sized by the context's layout) zero-filled.
    static_assert(std::is_trivially_copyable_v<_globals_>);
    // Global() reinterprets the block as _globals_, so this has to pass before the constructor
    // writes any global.
    if (Context().Layout().Size != sizeof(_globals_)) throw std::logic_error("frame context without the game's globals layout");
}

void Frame::InitGen() {
    // Entity storage has the context's capacity (the kit's frame set-up); the component hook
    // tables are the context's reaction lists, built when its first frame was made. Here: the
    // receiver arrays of the 18 signals, in their fixed order.
    FrameSignals::BuildReceivers(Context().Systems());
}

void Frame::CopyFromGen(const Frame& other) {
    CopyFrom(other);
    // The base class copy cannot reach this private pointer. Both frames then share one
    // configuration, and a null source clears it. The signals and events members stay bound to
    // their own frame.
    config_ = other.config_;
}

std::unique_ptr<lockstep::FrameContext> CreateFrameContext(std::vector<std::unique_ptr<lockstep::SystemBase>> systems,
                                                           lockstep::SimulationSettings settings,
                                                           const lockstep::SimulationConfigAsset* simulationConfig) {
    // Must precede the context's construction, which takes the settings; the parameter is a copy,
    // so the caller's settings do not change.
    if (simulationConfig) settings.EntityCapacity = simulationConfig->EntityCapacity;
    auto ctx = std::make_unique<lockstep::FrameContext>(settings, _globals_::Layout());
    Frame::InitStaticGen(*ctx);
    ctx->SetSystems(std::move(systems));
    return ctx;
}

std::unique_ptr<lockstep::FrameContext> CreateFrameContext(std::vector<std::unique_ptr<lockstep::SystemBase>> systems,
                                                           const lockstep::AssetDatabase& assets, const Sim::RuntimeConfig& config,
                                                           lockstep::SimulationSettings settings) {
    auto ctx = CreateFrameContext(std::move(systems), settings, assets.Get<lockstep::SimulationConfigAsset>(config.SimulationConfig));
    ctx->SetAssets(&assets);
    return ctx;
}

std::function<std::unique_ptr<lockstep::Frame>(lockstep::FrameContext&)> FrameFactory(const Sim::RuntimeConfig& config) {
    // The returned function also holds config by reference, so config must outlive the function's
    // last call as well as the frames.
    return [&config](lockstep::FrameContext& ctx) -> std::unique_ptr<lockstep::Frame> { return std::make_unique<Frame>(ctx, &config); };
}

std::optional<std::vector<std::string>> CommandSetup::CreateCommands(const Sim::RuntimeConfig&, const lockstep::SimulationConfigAsset*) {
    return std::nullopt;
}

}  // namespace Sim
