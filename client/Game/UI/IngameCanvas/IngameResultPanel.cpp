/*
 * Reacts to the local game state by showing or hiding the defeat, spectating and finish panels,
 * and leads the player out of the match once the state becomes Reward. On that road an offline
 * match first reports its result from the simulation's last verified frame. Then a routine waits a
 * limited time for the server's result, picks the next scene, cleans up the match and its runners,
 * and changes the scene. The report has to precede the routine, because the cleanup takes away the
 * frame it reads.
 */
#include "client/Game/UI/IngameCanvas/IngameResultPanel.h"

#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/RuntimeConfig.h"

namespace {

using GameState = IngameController::GameState;

// The persistent match manager (made when missing, as the road out always ends the match there).
MatchManager* LiveMatch() { return MatchManager::Instance(); }

// The panel of interface I: the registered one, else the first on the HUD canvas (active or not).
template <typename I>
I* PanelOf(const engine::GameObject& canvas) {
    // A registered service wins over a search of the canvas. The search includes inactive objects,
    // since the panels wanted here are often hidden and could otherwise not be found to be shown
    // again.
    if (I* service = HudRegistry::Service<I>()) return service;
    return HudRegistry::FindInChildren<I>(canvas, true);
}

template <typename I>
void SetPanelActive(const engine::GameObject& canvas, bool active) {
    // A canvas without such a panel is accepted: the call then does nothing.
    if (I* panel = PanelOf<I>(canvas)) panel->Object().SetActive(active);
}

// The scene name is taken by value, so the coroutine owns its copy across the wait; a reference
// could outlive the caller's string.
engine::Routine ChangeSceneThroughBridge(std::string scene) {
    SceneBridge* bridge = SceneBridge::Instance();
    if (!bridge) {
        rk::Log::Error("{}no scene bridge for \"{}\"", rk::Log::Prefix("IngameResultPanel", "SceneChangeSequence"), scene);
        co_return;
    }
    co_await bridge->ChangeSceneAsync(scene, SceneBridgeCanvas::Background::Default);
}

const Sim::RuntimeConfig::Player* ConfigEntry(const Sim::Frame& frame, const Sim::Player& player) {
    const Sim::RuntimeConfig* config = frame.RuntimeConfig();
    // The negative check must come before the cast, as -1 cast to size_t becomes a huge number.
    // With four entries the indexes 0 to 3 pass, while -1 and 4 give null.
    if (!config || player.ConfigIndex < 0 || static_cast<std::size_t>(player.ConfigIndex) >= config->Players.size()) return nullptr;
    return &config->Players[static_cast<std::size_t>(player.ConfigIndex)];
}

using GradeMap = decltype(PlayerBattleStatisticInfo{}.gainRobotPower);

// Turns four counts, ordered from Bronze to Diamond, into a map keyed by grade: {3, 0, 1, 0}
// becomes Bronze 3, Silver 0, Gold 1, Diamond 0. Zero counts are entered too. The array reference
// makes the compiler reject an array of another length.
GradeMap GradeCounts(const std::int16_t (&counts)[4]) {
    GradeMap map;
    // The map is an optional value and starts empty, so it has to be created before Set can be
    // called on it.
    map.emplace();
    const InnerGameItemGrade grades[4] = {InnerGameItemGrade::Bronze, InnerGameItemGrade::Silver, InnerGameItemGrade::Gold,
                                          InnerGameItemGrade::Diamond};
    for (int i = 0; i < 4; ++i) map->Set(grades[i], counts[i]);
    return map;
}

}  // namespace

// ---- panels ---------------------------------------------------------------------------------------

void IngameResultPanel::OnStart() {
    IngameController* hub = IngameController::Instance();
    if (!hub) return;
    const engine::GameObject& canvas = GetGameObject();
    SetPanelActive<IDefeatPanel>(canvas, false);
    SetPanelActive<ISpectatingPanel>(canvas, false);
    // The handler captures `this`, so a second callback reports through a Ref whether the panel
    // still lives. The token is kept for unsubscribing in OnDestroy.
    stateToken_ = hub->OnLocalGameStateChanged.Subscribe([this](GameState s) { OnGameStateChanged(s); },
                                                         [self = engine::Ref<IngameResultPanel>(this)] { return static_cast<bool>(self); });
}

void IngameResultPanel::OnDestroy() {
    // A token of 0 means that no subscription was made, as when OnStart found no hub. HasInstance
    // is checked first because the hub may be gone before this panel during teardown.
    if (stateToken_ && IngameController::HasInstance()) IngameController::Instance()->OnLocalGameStateChanged.Unsubscribe(stateToken_);
    stateToken_ = 0;
}

void IngameResultPanel::OnGameStateChanged(GameState state) {
    const engine::GameObject& canvas = GetGameObject();
    switch (state) {
        case GameState::Ready_1:
            SetPanelActive<IDefeatPanel>(canvas, false);
            SetPanelActive<ISpectatingPanel>(canvas, false);
            SetPanelActive<IFinishAlertPanel>(canvas, false);
            break;
        case GameState::Defeat:
            if (IDefeatPanel* panel = PanelOf<IDefeatPanel>(canvas)) {
                panel->Object().SetActive(true);
                panel->UpdateUI();
            }
            break;
        case GameState::Spectating: SetPanelActive<ISpectatingPanel>(canvas, true); break;
        case GameState::RoundFinish: SetPanelActive<ISpectatingPanel>(canvas, false); break;
        case GameState::FinishWin:
        case GameState::FinishLose:
            SetPanelActive<IDefeatPanel>(canvas, false);
            SetPanelActive<ISpectatingPanel>(canvas, false);
            if (IFinishAlertPanel* panel = PanelOf<IFinishAlertPanel>(canvas)) {
                panel->Object().SetActive(true);
                // Win and lose share one panel, which is told them apart by the number of the
                // state.
                panel->UpdateUI(static_cast<std::int32_t>(state));
            }
            break;
        case GameState::Reward: TakeRoadOut(); break;
        default: break;
    }
}

// ---- the road out ---------------------------------------------------------------------------------

void IngameResultPanel::TakeRoadOut() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayEffect(InstancePool::GetCachedResource<engine::AudioClip>(SceneChangeSound), 1, MixerType::Sfx2D, 0);
    // This must happen before the sequence starts, since SendSingleGameResult needs the default
    // runner and the match details that the sequence later clears away.
    MatchManager* match = LiveMatch();
    if (match && match->IsOfflineMatch) SendSingleGameResult();
    // The transition is taken from its pool only to run the sequence, which returns it at the
    // end of its out phase. Without the layer or its resource (a scene played on its own) the
    // sequence runs on the persistent match manager instead.
    if (ScreenTransition::Process<ScreenTransitionGameFinish>(SceneChangeSequence()).IsRunning()) return;
    rk::Log::Warning("{}no game-finish transition; leaving without it", rk::Log::Prefix("IngameResultPanel", "OnGameStateChanged"));
    // A fresh routine is created here, because the first one was handed over to the transition.
    if (match) match->StartRoutine(SceneChangeSequence(), "SceneChangeSequence");
}

// Waits for the player's result, then leaves. The loop ends at once if the result is already
// there, so no frame is lost; otherwise it checks again each frame until the budget is used up.
// With a budget of 1 second and frames of 0.25 seconds, it gives up after four frames.
engine::Routine IngameResultPanel::SceneChangeSequence() {
    double budget = ResultWaitSeconds;
    for (;;) {
        // The manager is fetched anew on each pass, so no pointer is carried across the frame
        // wait.
        MatchManager* match = LiveMatch();
        if (!match || match->LatestPlayerResult || !(budget > 0)) break;
        co_await engine::NextFrame{};
        budget -= engine::Time::DeltaTime();
    }
    MatchManager* match = LiveMatch();
    // The choice depends on the results stored in the match manager, so it is made before
    // CleanupGame and kept as a string of its own.
    const std::string next = NextScene(match);
    if (match) match->CleanupGame();
    // The local debug runner of a scene played on its own is not the match manager's.
    lockstepview::DefaultRunner::ShutdownAll();
    rk::Log::Info("{}leaving the match for \"{}\"", rk::Log::Prefix("IngameResultPanel", "SceneChangeSequence"), next);
    // A ChangeScene function, when set, takes the place of the scene bridge.
    if (ChangeScene) co_await ChangeScene(next);
    else co_await ChangeSceneThroughBridge(next);
}

std::string IngameResultPanel::NextScene(const MatchManager* match) {
    // A missing result, for instance after the wait ran out, leads to the lobby, as there is
    // nothing for the result scene to show. A friendly match needs the room's result as well as
    // the player's.
    if (!match || !match->LatestPlayerResult) return "Lobby";
    if (match->IsFriendlyMatch && !match->LatestRoomResult) return "Lobby";
    return "Result";
}

// ---- the offline report ---------------------------------------------------------------------------

C2G::SingleGameResultReq IngameResultPanel::BuildSingleGameResult(Sim::Frame& frame, const MatchManager& match) {
    // These pointers refer to components inside the frame, so the frame must stay alive and
    // unchanged until the request is filled.
    std::vector<const Sim::Player*> winners;
    const Sim::Player* local = nullptr;
    // The hub's local account (a local debug match's human record when nobody signed in).
    const std::int64_t localUID = IngameController::LocalAccountUID();
    frame.Filter<Sim::Player>().Each([&](lockstep::EntityRef, Sim::Player* p) {
        // Several players can share rank 1, so winners are collected in a list. Those whose entity
        // has no Character are left out.
        if (frame.Has<Sim::Character>(p->EntityRef) && OskamirExtensions::GetRank(*p, frame) == 1) winners.push_back(p);
        // The first matching player is kept. The test against 0 stops a missing account from
        // matching players whose own UID is 0.
        if (!local && localUID != 0 && Sim::GetPlayerConfig(frame, *p).value_or(Sim::PlayerRecord{}).UID == localUID) local = p;
    });
    // When the local player is not found, the statistics are read from a default player, so the
    // code below needs no null checks.
    const Sim::Player empty{};
    const Sim::Player& me = local ? *local : empty;

    C2G::SingleGameResultReq req;
    req.isAbnormalEnd = false;
    req.selfPlayerInfo.emplace();
    // The winners are listed only once the simulation has reached Result. Before that the list is
    // present but empty.
    if (frame.Global() && frame.Global()->GameState == Sim::GameState::Result) {
        for (const Sim::Player* p : winners) {
            UITopPlayerInfo info;
            // A winner without a config entry is still listed, with kill count and pilot, while
            // the account fields keep their defaults.
            if (const Sim::RuntimeConfig::Player* entry = ConfigEntry(frame, *p)) {
                info.playerUID = entry->UID;
                info.pilotSkinMasterID = entry->PilotSkin;
                info.playerFrameMasterID = entry->PosterFrame;
                info.BadgeMasterID = entry->PosterBadge;
                info.name = entry->Name;
            }
            info.killCount = p->KillCount;
            info.pilotMasterID = static_cast<std::int32_t>(p->PilotType);
            req.selfPlayerInfo->push_back(std::move(info));
        }
    }
    PlayerBattleStatisticInfo stats;
    stats.killCount = me.KillCount;
    stats.totalDamage = me.TotalDamage;
    stats.totalTakeDamage = me.TotalTakeDamage;
    stats.gainRobotPower = GradeCounts(me.RobotPowerCount);
    stats.gainShield = GradeCounts(me.ShieldCount);
    stats.totalGetCapsule = me.TotalGetHealKit;
    stats.usedCapsuleCount = me.UsedHealkitCount;
    stats.bugerCount = me.BugerCount;
    PlayerGameResult result;
    // Looked up through `local` and not `me`, so that the default player's ConfigIndex cannot pick
    // somebody else's entry. Without an entry the UID is reported as 0.
    const Sim::RuntimeConfig::Player* entry = local ? ConfigEntry(frame, *local) : nullptr;
    result.playerUID = entry ? entry->UID : 0;
    result.gameModeTid = match.GameModeKey();
    result.battleType = match.BattleType();
    result.pilotLevel = me.PilotLevel;
    // The rank comes from the hub's stored result data, not from the frame like the statistics.
    result.rank = IngameController::ResultData.Rank;
    result.pilotMasterID = static_cast<std::int32_t>(me.PilotType);
    result.robotMasterID = static_cast<std::int32_t>(me.RobotType);
    result.matchID = match.MatchID;
    result.battleStatisticInfo = std::move(stats);
    req.playerGameResult = std::move(result);
    return req;
}

void IngameResultPanel::SendSingleGameResult() {
    lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    // The cast gives null for a missing frame as well as for one of another type, so both cases
    // end in the warning below and no report.
    auto* frame = runner ? dynamic_cast<Sim::Frame*>(runner->VerifiedFrame()) : nullptr;
    MatchManager* match = LiveMatch();
    NetworkManager* net = NetworkManager::Instance();
    if (!frame || !match || !net) {
        rk::Log::Warning("{}no verified frame, match manager or network: no report", rk::Log::Prefix("IngameResultPanel", "SendSingleGameResult"));
        return;
    }
    net->SendForget(BuildSingleGameResult(*frame, *match));
}
