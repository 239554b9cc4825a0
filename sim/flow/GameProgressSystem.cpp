// The game-state machine (GameProgressSystem.h).
#include "sim/flow/GameProgressSystem.h"

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "sim/abilities/FlowHooks.h"
#include "sim/combat/CheckSajaPlayer.h"
#include "sim/combat/LeaderSystem.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/ObserverMode.h"
#include "sim/flow/BotSystems.h"
#include "sim/flow/ModeSystems.h"
#include "sim/flow/SystemNames.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"

namespace Sim {

namespace Names = FlowSystemNames;

namespace {

::BaseRuleType BaseRuleOf(const Frame& f) { return f.RuntimeConfig() ? f.RuntimeConfig()->GetBaseRule() : ::BaseRuleType::None; }

void LogMissing(std::string_view name) {
    rk::Log::Error("System '{}' not found, did you forget to add it to SystemSetup.CreateSystems ?", name);
}

// The reference of the first navigation mesh the match's map names; none (and an error line)
// when the map or the mesh is missing.
lockstep::AssetRef FirstNavMesh(const Frame& f) {
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const lockstep::MapAsset* map = db ? db->Get<lockstep::MapAsset>(f.Global()->Map) : nullptr;
    // A missing database also ends here, because it leaves the map null; past this check the
    // database can be used without another test.
    if (!map || map->NavMeshPaths.empty()) {
        rk::Log::Error("{}the match's map ({}) has no navigation mesh", rk::Log::Prefix("GameProgressSystem", "OnInit"), f.Global()->Map.Id);
        return {};
    }
    const lockstep::NavMeshAsset* mesh = db->Get<lockstep::NavMeshAsset>(map->NavMeshPaths.front());
    if (!mesh) {
        rk::Log::Error("{}navigation mesh '{}' not found", rk::Log::Prefix("GameProgressSystem", "OnInit"), map->NavMeshPaths.front());
        return {};
    }
    return mesh->Ref;
}

}  // namespace

namespace GameProgress {

// Systems are addressed by name and resolved to an index on each call. An unknown name logs an
// error and changes nothing, so a system left out of the setup doesn't stop the state change that
// asked for it.
void EnableSystem(Frame& f, std::string_view name) {
    const std::int32_t i = f.Context().Systems().IndexOfName(name);
    if (i < 0) {
        LogMissing(name);
        return;
    }
    f.SystemEnable(i);
}

void DisableSystem(Frame& f, std::string_view name) {
    const std::int32_t i = f.Context().Systems().IndexOfName(name);
    if (i < 0) {
        LogMissing(name);
        return;
    }
    f.SystemDisable(i);
}

// The order matters to listeners: the event is raised while the global state still holds the old
// value, whereas the signal comes after the new state is stored and its timer is back at zero.
// Systems are switched last, after the signal's handlers have run.
void ChangeGameState(Frame& f, Sim::GameState state) {
    f.Events().GameStateChangedEvent(state);
    f.Global()->GameState = state;
    f.Global()->GameStateTime = lockstep::FP::Zero;
    f.Signals().GameStateChanged(state);
    if (state == Sim::GameState::Finish) {
        DisableSystem(f, Names::DangerZone);
        DisableSystem(f, Names::AIPlayer);
        return;
    }
    if (state != Sim::GameState::Playing) return;
    f.SystemEnableSafely(Names::NPC);
    // These systems start under every base rule once play begins. Under BattleRoyale and
    // RoundBattle, this undoes the disabling done in OnInit.
    EnableSystem(f, Names::Projectile);
    EnableSystem(f, Names::SubObject);
    EnableSystem(f, Names::MoveSub);
    Utilities::CheckSajaPlayer(f);
    const ::BaseRuleType rule = BaseRuleOf(f);
    // Other rules stop here, so this function doesn't switch on the danger zone, air drops, AI
    // players or kill markers for them.
    if (rule != ::BaseRuleType::BattleRoyale && rule != ::BaseRuleType::RoundBattle) return;
    // Train is specific to BattleRoyale, which is also the only rule whose OnInit list disables
    // it.
    if (rule == ::BaseRuleType::BattleRoyale) EnableSystem(f, Names::Train);
    EnableSystem(f, Names::DangerZone);
    EnableSystem(f, Names::AirDrop);
    EnableSystem(f, Names::AIPlayer);
    EnableSystem(f, Names::Killmarker);
    if (f.RuntimeConfig() && f.RuntimeConfig()->ObserverUID > 0) Utilities::SetObserverMode(f);
}

}  // namespace GameProgress

// Stores the navigation mesh before the first state change, so handlers of that change can already
// read it. The base rule then decides the opening state and which systems wait for play to begin.
void GameProgressSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    f.Global()->NavMeshRef = FirstNavMesh(f);
    switch (BaseRuleOf(f)) {
        case ::BaseRuleType::BattleRoyale:
            Utilities::GameStateChange(f, Sim::GameState::Ready_1);
            for (std::string_view n : {Names::NPC, Names::Projectile, Names::Train, Names::SubObject, Names::DangerZone, Names::MoveSub,
                                       Names::AirDrop, Names::AIPlayer, Names::Killmarker, Names::SajaSoul})
                GameProgress::DisableSystem(f, n);
            break;
        case ::BaseRuleType::RoundBattle:
            Utilities::GameStateChange(f, Sim::GameState::Ready_1);
            for (std::string_view n :
                 {Names::Projectile, Names::SubObject, Names::DangerZone, Names::MoveSub, Names::AIPlayer, Names::Killmarker, Names::SajaSoul})
                GameProgress::DisableSystem(f, n);
            break;
        // Goes through the ready states like the battle rules, but no system is held back
        // meanwhile.
        case ::BaseRuleType::Experience:
            Utilities::GameStateChange(f, Sim::GameState::Ready_1);
            break;
        // Any remaining rule, including None when there is no runtime configuration, skips the
        // ready states and starts in Playing at once.
        default:
            Utilities::GameStateChange(f, Sim::GameState::Playing);
            break;
    }
}

// Moves the timed states along. ChangeGameState zeroes GameStateTime, so each wait is measured
// from entry into its own state, and any time beyond the limit is dropped rather than credited to
// the next state. One call makes at most one transition. Playing has no time limit here; it ends
// through a round signal or another caller.
void GameProgressSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    _globals_& g = *f.Global();
    g.ElapsedTime += f.DeltaTime();
    g.GameStateTime += f.DeltaTime();
    switch (g.GameState) {
        case Sim::GameState::Ready_1:
            if (g.GameStateTime >= Consts::Ready_1_Time) Utilities::GameStateChange(f, Sim::GameState::Ready_2);
            break;
        case Sim::GameState::Ready_2:
            if (g.GameStateTime >= Consts::Ready_2_Time) Utilities::GameStateChange(f, Sim::GameState::Playing);
            break;
        case Sim::GameState::Finish:
            if (g.GameStateTime >= Consts::FinishTime) Utilities::GameStateChange(f, Sim::GameState::Result);
            break;
        default:
            break;
    }
}

// A new round returns to Ready_1 and so repeats both ready waits before Playing is entered again.
void GameProgressSystem::OnNewRoundBegin(Frame& f) { Utilities::GameStateChange(f, Sim::GameState::Ready_1); }

// Finish isn't the end state: Update moves on to Result after FinishTime.
void GameProgressSystem::OnFinalRoundEnd(Frame& f) { Utilities::GameStateChange(f, Sim::GameState::Finish); }

// Each service table is read, changed and written back whole, so entries set elsewhere survive.
// Storing a freshly built table instead would drop them. The destination hook goes to two places,
// the flow hooks and LeaderSystem, and both must be kept in step if it is replaced.
void RegisterMatchFlowServices() {
    MatchServices services = GetMatchServices();
    services.GameStateChange = &GameProgress::ChangeGameState;
    services.IsDangerZoneEntityRef = &Flow::DangerZoneSystem::IsDangerZoneEntityRef;
    services.RecordRoundResult = &RoundSystem::RecordRoundResult;
    services.AddAggro = &AggroRules::AddAggroService;
    services.BehaviorAIOnDamaged = &Behavior::OnDamaged;
    SetMatchServices(services);
    FlowHooks hooks = GetFlowHooks();
    hooks.SetDestination = &Behavior::SetDestinationHook;
    SetFlowHooks(hooks);
    LeaderSystem::SetSetDestinationHook(&Behavior::SetDestinationHook);
}

}  // namespace Sim
