// MatchManager: the match start (scene change, preload, the ready event, "IsStarted", the
// runner) and the match end (results, clean-ups, the offline snapshot).
#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Managers/TarvelExtensions.inl"
#include "client/System/Managers/TarvelManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "client/System/Utilities/Paths.h"
#include "tables/MatchTables.h"
#include "tables/UnitTables.h"
#include "tables/Tables.h"

namespace {

const char* const kLog = "[MatchManager]";

// The function-local static is built on first use, so the factory can be installed from other
// static initialisation code. It starts empty, and StartGame throws while it is.
MatchManager::RunnerFactory& Factory() {
    static MatchManager::RunnerFactory factory;
    return factory;
}

// Yields 0 when there is no session or its Basic record is absent. Callers don't check for that:
// the ready event then carries 0 and the runner's client id becomes "0".
std::int64_t AccountUID() {
    SessionData* account = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return account != nullptr && account->Basic ? account->Basic->UID : 0;
}

}  // namespace

void MatchManager::SetRunnerFactory(RunnerFactory factory) { Factory() = std::move(factory); }

// ---- loading ------------------------------------------------------------------------------------

void MatchManager::FailStart(const std::string& why) {
    // The reason goes to the log and startFailure_ only; the player sees the generic join-failure
    // text.
    rk::Log::Error("{} LoadingAndStartGame: the match cannot start: {}", kLog, why);
    startFailure_ = why;
    // The state would stay Found for good and no new matchmaking could begin: the player is
    // told, and the confirm ends the match and goes back to the lobby.
    const engine::Ref<MatchManager> self(this);
    // The popup can outlive this manager, so the callback holds an engine reference and asks it
    // again on confirm. The lobby change does not depend on the match manager still being there.
    Popups().ShowCommonPopup("Error_Popup_Title", "Error_GameJoinFail", [self] {
        if (MatchManager* match = self.Get()) match->CleanupGame();
        if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Lobby");
    }, /*closeOthers*/ NetworkManager::Exists() && NetworkManager::Instance()->Connected());
}

void MatchManager::LoadingAndStartGame(std::function<void()> onAfterLoading) {
    // Drops the reason left by an earlier attempt, so startFailure_ speaks only of the attempt
    // that begins here.
    startFailure_.reset();
    StartRoutine(LoadingRoutine(std::move(onAfterLoading)), "LoadingAndStartGame");
}

// Checks the map row and the bridge before the scene changes, then leaves the work to the
// afterLoading step. Failures inside that step are collected in a local and reported once, after
// the bridge has finished.
engine::Routine MatchManager::LoadingRoutine(std::function<void()> onAfterLoading) {
    const MapTable* maps = Tables::Map().get();
    const MapTableRow* map = maps != nullptr ? (*maps)[mapId_] : nullptr;
    if (map == nullptr) {
        FailStart(fmt::format("no Map row for map id {}", mapId_));
        co_return;
    }
    SceneBridge* bridge = SceneBridge::Instance();
    if (bridge == nullptr) {
        FailStart("no scene bridge");
        co_return;
    }
    bool started = false;
    std::optional<std::string> failure;
    // The nested coroutine writes its outcome through these pointers. They point into this
    // routine's own frame, which stays alive because it is suspended on ChangeSceneAsync while the
    // step runs.
    bool* startedPtr = &started;
    std::optional<std::string>* failurePtr = &failure;
    std::function<void()>* after = &onAfterLoading;
    auto before = []() -> engine::Routine {
        // The match-found popup closes here once the lobby's popup exists.
        co_await engine::NextFrame{};
    };
    // The order matters: preload first, then the ready event, then the wait for IsStarted, then
    // the runner. Announcing readiness before the preload would let the room start while this
    // client is still loading.
    auto afterLoading = [this, startedPtr, failurePtr, after]() -> engine::Routine {
        co_await ProcessIngameLoading();
        TarvelManager* tarvel = TarvelManager::Instance();
        if (tarvel == nullptr || !tarvel->JoinedInRoom()) {
            *failurePtr = "the room was lost before the ready event";
            co_return;
        }
        // Goes to the master client only; the answer is not a reply event but the room property
        // polled below.
        tarvel->SendRawEvent(4, room::Value(AccountUID()), room::ReceiverGroup::MasterClient);
        for (;;) {
            // The manager and the room are looked up again on each pass, because either can go
            // away between two frames. The wait ends with the property set to true or with the
            // room lost.
            tarvel = TarvelManager::Instance();
            if (tarvel == nullptr || !tarvel->JoinedInRoom()) {
                *failurePtr = "the room was lost while waiting for IsStarted";
                co_return;
            }
            bool isStarted = false;
            const room::RoomState* state = tarvel->RoomClient()->Room();
            if (state != nullptr && TarvelExtensions::TryGetCustomProperties(*state, "IsStarted", isStarted) && isStarted) break;
            co_await engine::NextFrame{};
        }
        // Runs once the room has started and before the runner exists. A match that fails earlier
        // never reaches this callback.
        if (*after) (*after)();
        // StartGame reports a missing configuration, a missing factory or a refused start by
        // throwing. The exception is turned into a failure text here so that it ends in
        // FailStart's popup and not in the bridge's loading step.
        try {
            auto start = StartGame();
            (void)co_await start;
            *startedPtr = true;
        } catch (const std::exception& e) {
            *failurePtr = std::string("the runner did not start: ") + e.what();
            co_return;
        }
        // A trophy total of 0 is taken as the mark of a first game. If the session or its Trophy
        // record is absent, nothing is sent.
        SessionData* account = SessionData::Exists() ? SessionData::Instance() : nullptr;
        if (account != nullptr && account->Trophy && account->Trophy->TotalTrophy() == 0) {
            SendAnalytics({{"category", std::string("rakm_client_beginner")},
                           {"event_name", std::string("first_game_start")},
                           {"step", std::int32_t{4}}});
            if (PelkManager* kit = PelkManager::Instance()) kit->SendEvent("first_game_start");
        }
    };
    co_await bridge->ChangeSceneAsync("Scenes/" + map->SceneName, SceneBridgeCanvas::Background::Match, before, afterLoading);
    // A failure recorded by the loading step wins over the bridge's own, since it names the more
    // specific cause.
    if (!failure && bridge->LastFailure()) failure = "the map scene did not load: " + *bridge->LastFailure();
    if (failure) FailStart(*failure);
    (void)started;
}

// ---- preload ------------------------------------------------------------------------------------

MatchManager::PreloadLists MatchManager::BuildPreloadLists() const {
    // Without a runtime configuration the null pointer makes the list builder leave out the
    // per-player objects and the voices; the common entries are still listed.
    return BuildPreloadLists(runtimeConfig_ ? &*runtimeConfig_ : nullptr, RuleSetID);
}

// Collects paths only and loads nothing. Repeated paths are intended: each object entry stands for
// one instance to be fetched, so an effect listed twice asks for two. With neither a configuration
// nor a rule set the object list holds 4 train, 4 skill effect, 6 common and 128 overhead entries,
// 142 in all.
MatchManager::PreloadLists MatchManager::BuildPreloadLists(const Sim::RuntimeConfig* config, std::int32_t ruleSetId) {
    PreloadLists lists;
    auto& objects = lists.objects;
    auto& audios = lists.audios;
    // Stays null when the table or the row is missing, which skips the drops, the battle royale
    // part and the hellfire sounds.
    const RuleSetTableRow* ruleSet = nullptr;
    if (const auto& table = Tables::RuleSet()) ruleSet = (*table)[ruleSetId];

    // 0. Per player: the unit models and the shared per-player pieces.
    if (config != nullptr) {
        // Bots are included, since they need models too. Each player adds 6 fixed entries, so 10
        // players add 60, besides their models and whatever the hooks append.
        for (const Sim::RuntimeConfig::Player& player : config->Players) {
            const auto pilot = static_cast<std::int32_t>(player.PilotType);
            const auto robot = static_cast<std::int32_t>(player.RobotType);
            std::int32_t pilotSkin = player.PilotSkin;
            std::int32_t robotSkin = player.RobotSkin;
            // The skin ids are checked against the table before a path is built from them. When
            // the table is not loaded, the configuration's ids are used unchanged.
            if (const auto& skins = Tables::Skin()) {
                pilotSkin = SkinTableExtension::AssertResourceValidationOrDefault(*skins, pilot, pilotSkin);
                robotSkin = SkinTableExtension::AssertResourceValidationOrDefault(*skins, robot, robotSkin);
            }
            if (auto path = Paths::PilotIngame(pilot, pilotSkin)) objects.push_back(*path);
            if (auto path = Paths::RobotIngame(robot, robotSkin)) objects.push_back(*path);
            for (const char* fixed : {"Prefabs/Game/PingBubble", "Prefabs/Game/Emoticon", "Prefabs/Game/ResurrectionGauge",
                                      "Prefabs/Game/Marker", "Prefabs/Game/PlayerExclusiveOverHeadUIGroup"})
                objects.emplace_back(fixed);
            if (PreloadHooks::PlayerMarks) PreloadHooks::PlayerMarks(player, objects);
            objects.emplace_back("Prefabs/Game/DisappearRangeIndicator");
            if (PreloadHooks::PlayerSkills) PreloadHooks::PlayerSkills(player, objects);
        }
    }
    // 1. Trains, for every rule set.
    objects.emplace_back("Prefabs/Trains/Train_01.prefab");
    for (int i = 0; i < 3; ++i) objects.emplace_back("Prefabs/Trains/TrainContainerVehicle_01.prefab");
    // 2. The rule set's drops.
    if (PreloadHooks::DropObjects && ruleSet != nullptr) PreloadHooks::DropObjects(*ruleSet, objects);
    // 3. HUD and common effects.
    for (int i = 0; i < 2; ++i) {
        objects.emplace_back("Prefabs/Effects/ui_ingame_skillready_begin");
        objects.emplace_back("Prefabs/Effects/ui_ingame_skillactive_begin");
    }
    for (const char* fixed : {"Prefabs/Effects/ui_ingame_skilllevelup_begin", "Prefabs/Effects/ui_ingame_skilllevelup_end",
                              "Prefabs/Effects/fx_common_explosion_luggage_begin", "Prefabs/Effects/fx_common_firedamage_begin00",
                              "Prefabs/Effects/fx_common_firedamage_small_begin00", "Prefabs/Game/LootingGauge"})
        objects.emplace_back(fixed);
    for (int i = 0; i < 128; ++i) objects.emplace_back("Prefabs/Game/OverHeadUI");
    // 4. Battle royale: air drops, NPCs.
    if (ruleSet != nullptr && ruleSet->BaseRule == BaseRuleType::BattleRoyale) {
        // Adds 3 air drops, each with its own marker, on top of the one marker already listed per
        // player.
        for (int i = 0; i < 3; ++i) {
            objects.emplace_back("Prefabs/AirDrop/AirDrop.prefab");
            objects.emplace_back("Prefabs/Game/Marker");
        }
        if (PreloadHooks::NpcObjects) PreloadHooks::NpcObjects(*ruleSet, objects);
        // With the entry from the common effects this makes three instances of the luggage
        // explosion for battle royale and one for other rules.
        objects.emplace_back("Prefabs/Effects/fx_common_explosion_luggage_begin");
        objects.emplace_back("Prefabs/Effects/fx_common_explosion_luggage_begin");
    }
    // 5-8. Voices and skin sounds.
    if (PreloadHooks::Voices && config != nullptr) PreloadHooks::Voices(*config, audios);
    // 9. The fixed match sounds, then the rule set's hellfire sounds.
    for (const char* fixed :
         {"Audios/Game/sfx_hellfire_1.ogg", "Audios/Game/sfx_anounce_hellfire_1.ogg", "Audios/Game/sfx_anounce_hellfire_remain_1.ogg",
          "Audios/Game/sfx_firstblood.ogg", "Audios/Game/sfx_half_left.ogg", "Audios/Game/sfx_showdown.ogg",
          "Audios/Game/sfx_ending.ogg", "Audios/Game/sfx_start_1.ogg", "Audios/Game/sfx_victory_firework_1.ogg",
          "Audios/Game/sfx_water_in_1.ogg", "Audios/Game/sfx_water_move_1.ogg", "Audios/Game/sfx_bush_in_1.ogg",
          "Audios/Game/sfx_bush_move_1.ogg", "Audios/Game/sfx_rapidfire_move_1.ogg", "Audios/Game/sfx_knockdown_idle.ogg",
          "Audios/Game/sfx_train_1.ogg"})
        audios.emplace_back(fixed);
    if (ruleSet != nullptr) {
        const rk::tables::RowGroup<HellfireTableRow>* hellfire = nullptr;
        // One hellfire id maps to a group of rows, each with its own sound. Rows whose sound is
        // blank are skipped, as they would otherwise give the path "Audios/.ogg". A value such as
        // "Game/a" becomes "Audios/Game/a.ogg".
        if (const auto& table = Tables::Hellfire(); table && table->TryGetByID(ruleSet->HellfireID, hellfire)) {
            for (const HellfireTableRow* row : *hellfire)
                if (row->Sound.view().find_first_not_of(" \t\r\n") != std::string::npos) audios.push_back("Audios/" + row->Sound + ".ogg");
        }
    }
    return lists;
}

// The holder is the parent handed to each fetch. It is inactive to keep the preloaded instances
// out of play, and kept across scene loads so that a scene change does not take them away halfway.
MatchManager::IngamePreload::IngamePreload(PreloadLists lists) : lists_(std::move(lists)) {
    engine::GameObject& holder = engine::GameObject::Create("IngamePreloadHolder");
    engine::Engine::Current().DontDestroyOnLoad(holder);
    holder.SetActive(false);
    holder_ = engine::Ref<engine::GameObject>(&holder);
    fetched_.reserve(lists_.objects.size());
}

// Runs its work once, however often it is called. The instances go back to the pool before the
// holder is destroyed, because they were fetched under it and could be destroyed along with it.
// Those already gone are skipped through their references.
void MatchManager::IngamePreload::GiveBack() {
    if (givenBack_) return;
    givenBack_ = true;
    for (auto& instance : fetched_)
        if (engine::GameObject* go = instance.Get()) InstancePool::Release(go);
    fetched_.clear();
    if (engine::GameObject* go = holder_.Get()) engine::Engine::Current().Destroy(go);
}

// Handles at most one entry per call, objects before sounds. The result is true when a batch has
// just been filled, which tells the caller to give up the frame; it does not say whether work
// remains, which is Done's answer.
bool MatchManager::IngamePreload::Next() {
    // 11. Scene objects, held until the last one is fetched.
    if (object_ < lists_.objects.size()) {
        // The index moves on before the fetch, so a prefab that cannot be loaded is logged and
        // passed over, and the preload still reaches its end.
        const std::string& path = lists_.objects[object_++];
        engine::GameObject* instance = InstancePool::Fetch(path, InstancePool::Category::Ingame, holder_.Get());
        if (instance == nullptr)
            rk::Log::Error("Prefab Load has beed failed while ingame resource preloading. require '{}'", path);
        else
            fetched_.emplace_back(instance);
        return object_ % PreloadBatch == 0;
    }
    // Reached on each call after the last object, but only the first one does anything. Holding
    // the instances until now keeps the pool from serving a repeated path with the instance it has
    // just taken back.
    GiveBack();
    // 12. Sounds.
    if (audio_ < lists_.audios.size()) {
        const std::string& path = lists_.audios[audio_++];
        std::shared_ptr<engine::AudioClip> clip;
        // A sound that throws is treated like one that came back null: it is logged and the next
        // one follows.
        try {
            clip = InstancePool::GetCachedResource<engine::AudioClip>(path);
        } catch (const std::exception&) {
            clip = nullptr;
        }
        if (!clip) rk::Log::Error("Audio Load has beed failed while ingame resource preloading. require '{}'", path);
        return audio_ % PreloadBatch == 0;
    }
    return false;
}

bool MatchManager::IngamePreload::Done() const {
    // The middle condition matters when there are no sounds: after the last object one more Next
    // call is needed to hand the instances back before the preload counts as done.
    return object_ == lists_.objects.size() && givenBack_ && audio_ == lists_.audios.size();
}

void MatchManager::IngamePreload::RunAll() {
    while (!Done()) (void)Next();
}

void MatchManager::PreloadOfflineMatch(const Sim::RuntimeConfig& config) {
    // Uses the configuration passed in, not the manager's own, and runs to the end without
    // yielding a frame, so the caller is blocked for the whole load.
    IngamePreload preload(BuildPreloadLists(&config, config.RuleSetID));
    preload.RunAll();
}

engine::Routine MatchManager::ProcessIngameLoading() {
    SceneBridge* bridge = SceneBridge::Instance();
    SceneBridgeCanvas* canvas = bridge != nullptr ? bridge->GetSceneBridgeCanvas() : nullptr;
    if (SceneBridge::ReleaseSpriteCache) SceneBridge::ReleaseSpriteCache();
    PreloadLists lists = BuildPreloadLists();
    co_await engine::NextFrame{};

    IngamePreload preload(std::move(lists));
    const std::size_t total = preload.Total();
    // The share of the bar for one entry, with a guard against dividing by zero. With a total of
    // 200 the step is 0.005, so a batch of 10 would move the bar by 0.05.
    const float step = total > 0 ? 1.0f / static_cast<float>(total) : 0.0f;
    while (!preload.Done()) {
        // Inside a batch the loop goes straight to the next entry; only a full batch updates the
        // bar and waits for a frame.
        if (!preload.Next()) continue;
        // The canvas goes with the bridge scene; ask again rather than keep a dead pointer.
        canvas = bridge != nullptr ? bridge->GetSceneBridgeCanvas() : nullptr;
        if (canvas != nullptr) canvas->SetProgress(canvas->Progress() + step * static_cast<float>(PreloadBatch));
        co_await engine::NextFrame{};
    }
    canvas = bridge != nullptr ? bridge->GetSceneBridgeCanvas() : nullptr;
    // Entries left over after the last full batch never moved the bar, so it is set to its end
    // here.
    if (canvas != nullptr) canvas->SetProgress(1);
}

// ---- the runner ---------------------------------------------------------------------------------

tasks::Task<bool> MatchManager::StartGame() {
    // Starts a runner and waits for its first verified frame. The result is true when the match is
    // in game, and false when the start timed out, was superseded or the manager went away.
    // Preconditions that fail throw instead, so callers need a catch.
    if (!runtimeConfig_) throw std::runtime_error("StartGame: the match has no runtime configuration");
    if (!Factory()) throw std::runtime_error("StartGame: no runner can be started (no runner factory installed)");
    RunnerStartParams params;
    params.runtimeConfig = *runtimeConfig_;
    // Counts people only: 10 players of whom 7 are bots give a playerCount of 3.
    for (const auto& player : runtimeConfig_->Players)
        if (!player.IsBot) ++params.playerCount;
    params.localPlayerCount = 1;
    params.startTimeoutSeconds = StartTimeoutSeconds;
    if (IsOfflineMatch) {
        rk::Log::Info("[{}] Starting single play mode (isSnapshotExists={})", "MatchManager", !SingleMatchSnapshot.empty());
        // A local match leaves the room before its runner starts. This call can throw while a
        // connect or join is running, which then fails the start.
        if (TarvelManager* tarvel = TarvelManager::Instance()) tarvel->Shutdown();
        params.local = true;
        // An empty snapshot begins a new match. Otherwise the bytes and the frame number stored by
        // OnTarvelManagerDisconnected are passed together, and they must come from the same frame.
        params.frameData = SingleMatchSnapshot;
        params.initialFrame = SingleMatchSnapshotNumber;
    } else {
        TarvelManager* tarvel = TarvelManager::Instance();
        params.networkClient = tarvel != nullptr ? tarvel->RoomClient() : nullptr;
    }
    params.clientId = std::to_string(AccountUID());
    std::shared_ptr<IGameRunner> runner = Factory()(params);
    if (!runner) throw std::runtime_error("StartGame: the runner refused to start");
    // Published before the first wait, so that CleanupGame and CleanupOskamirOnly can reach a
    // runner that is still starting.
    startingRunner_ = runner;
    if (PlayIngameMusic) PlayIngameMusic();

    const engine::Ref<MatchManager> self(this);
    for (;;) {
        // The manager may be destroyed during a yield, so this test has to come before any member
        // is read. The local shared pointer keeps the runner itself alive for the comparison that
        // follows.
        if (!self) co_return false;
        if (startingRunner_ != runner) co_return false;  // ended meanwhile (a rejoin, the cleanup)
        // Tested before the verified frame, so a runner that reports both counts as timed out. The
        // state returns to None, which FailStart's comment ties to being able to search for a
        // match again.
        if (runner->StartTimedOut()) {
            SetState(StateType::None);
            runner->Shutdown();
            startingRunner_.reset();
            co_return false;
        }
        if (runner->HasVerifiedFrame()) {
            SetState(StateType::Ingame);
            // The runner moves from the starting slot to the running one only now; until then
            // oskamirRunner_ does not refer to it.
            oskamirRunner_ = runner;
            startingRunner_.reset();
            co_return true;
        }
        co_await tasks::Yield();
    }
}

void MatchManager::OnOskamirGameStart(std::int32_t localPlayerCount) {
    const std::int64_t uid = AccountUID();
    // Every local index is sent with the same account id. StartGame asks for one local player, so
    // a count of 1 sends index 0 only.
    for (std::int32_t i = 0; i < localPlayerCount; ++i)
        if (SendRuntimePlayer) SendRuntimePlayer(i, uid);
}

// ---- the end ------------------------------------------------------------------------------------

void MatchManager::OnEndGamePlayerSig(const C2G::EndGamePlayerSig& push) {
    rk::Log::Info("[MatchManager] OnEndGamePlayerSig: Player result received");
    // Kept for every kind of match, before the rank check; only the season figures below depend on
    // it.
    LatestPlayerResult = push;
    if (!push.isRankGame || !push.rankGameResult) return;
    SessionData* account = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (account == nullptr || !account->RankGame) return;
    auto& season = *account->RankGame;
    // The current points follow the result down as well as up, while the best only rises: with a
    // best of 1200, a final 1150 gives current 1150 and best 1200. The kill count is replaced by
    // the server's final value, not added to.
    season.CurrentPoint = push.rankGameResult->finalPoint;
    season.BestPoint = std::max(season.BestPoint, push.rankGameResult->finalPoint);
    season.KillCount = push.rankGameResult->finalKillCount;
}

void MatchManager::OnEndGameRoomSig(const C2G::EndGameRoomSig& push) {
    const std::string id = push.matchID.value_or(std::string());
    rk::Log::Info("[MatchManager] OnEndGameRoomSig: Room result received (matchID={})", id);
    // Only the result of the current match is stored. One that arrives after CleanupGame has
    // cleared MatchID, or that belongs to another match, is logged and dropped.
    if (MatchID && *MatchID == id) {
        LatestRoomResult = push;
        return;
    }
    rk::Log::Info("[MatchManager] OnEndGameRoomSig: {} != {}", id, MatchID.value_or(std::string()));
}

// Ends the match in a fixed order: identity and state, the runners, the room, then the stored
// match data. Pointers and data that follow the room step survive if that step fails.
void MatchManager::CleanupGame() {
    MatchID.reset();
    SetState(StateType::None);
    if (oskamirRunner_) oskamirRunner_->Shutdown();
    if (startingRunner_) startingRunner_->Shutdown();
    // Clearing the slot also tells a StartGame still waiting on this runner to finish with false.
    startingRunner_.reset();
    if (TarvelManager* tarvel = TarvelManager::Instance()) {
        try {
            tarvel->Shutdown();
        } catch (const std::exception& e) {
            // A connect or join still runs: the later steps do not run (they follow the room's).
            rk::Log::Error("[MatchManager] CleanupGame: the room client stays: {}", e.what());
            return;
        }
    }
    oskamirRunner_.reset();
    runtimeConfig_.reset();
    SingleMatchSnapshot.clear();
    SingleMatchSnapshotNumber = 0;
}

// Stops the runners but leaves MatchID, the runtime configuration and the room as they are, which
// is what ResumeAfterRejoin needs to start the match again.
void MatchManager::CleanupOskamirOnly() {
    if (oskamirRunner_) oskamirRunner_->Shutdown();
    oskamirRunner_.reset();
    if (startingRunner_) startingRunner_->Shutdown();
    startingRunner_.reset();
}

void MatchManager::ResumeAfterRejoin() {
    // A stored room result means the match is already over, so there is nothing to return to.
    // Offline matches resume from their snapshot instead.
    if (IsOfflineMatch || !runtimeConfig_ || !MatchID || LatestRoomResult) return;
    if (oskamirRunner_ || startingRunner_) return;  // a runner still runs
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng != nullptr && eng->Scenes().GetActiveScene().Name() == "Rejoin") return;  // it starts the match itself
    rk::Log::Info("[MatchManager] ResumeAfterRejoin: the match starts again in its room");
    try {
        // The task is kept in a member because the start goes on over later frames, after this
        // method has returned.
        resumed_ = StartGame();
    } catch (const std::exception& e) {
        rk::Log::Error("[MatchManager] ResumeAfterRejoin: the match did not start again: {}", e.what());
    }
}

void MatchManager::OnTarvelManagerDisconnected(room::DisconnectCause cause) {
    // These two causes take no snapshot and leave an earlier one untouched.
    if (cause == room::DisconnectCause::ClientTimeout || cause == room::DisconnectCause::CustomAuthenticationFailed) return;
    if (state_ != StateType::Ingame || !IsOfflineMatch || !oskamirRunner_) return;
    // If the runner has no frame to give, the previous snapshot and its number stay as a pair.
    if (auto frame = oskamirRunner_->SerializeVerifiedFrame()) {
        SingleMatchSnapshot = std::move(frame->first);
        SingleMatchSnapshotNumber = frame->second;
    }
}
