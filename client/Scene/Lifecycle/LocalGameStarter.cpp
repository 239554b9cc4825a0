/*
 * Sets up and starts a match with one local player. BuildRuntimeConfig chooses the map, rule set
 * and player from GameMode; OnStart preloads from that config and starts the runner, and the
 * runner's start event leads to OnGameStart, which hands the player's UID to the session. The
 * config and the session both take the UID from LocalPlayerUID, so they agree. InstallMatchRunners
 * adds the hook that puts the starter on the tutorial and experience scenes.
 */
#include "client/Scene/Lifecycle/LocalGameStarter.h"
#include "client/Scene/Lifecycle/PlaceholderScenes.h"

#include <stdexcept>

#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/GameTestHelper.h"
#include "client/Game/MatchRunnerSetup.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/Game/IngameController.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/LocalDebugRunner.h"
#include "sim/combat/RuntimePlayer.h"
#include "sim/flow/CheatCommands.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// Any mode other than Tutorial gives "Experience"; BuildRuntimeConfig rejects the modes that have
// no map before it calls this.
const char* MapName(LocalGameStarter::LocalGameMode mode) { return mode == LocalGameStarter::LocalGameMode::Tutorial ? "Tutorial" : "Experience"; }

// Pilots and robots have separate tables, hence the flag. The result is 0 when the table is not
// loaded or has no row for the unit.
std::int32_t DefaultSkin(std::int32_t unitId, bool pilot) {
    if (pilot) {
        const auto& table = Tables::Pilot();
        const auto* row = table ? (*table)[unitId] : nullptr;
        return row ? row->DefaultSkinId : 0;
    }
    const auto& table = Tables::Robot();
    const auto* row = table ? (*table)[unitId] : nullptr;
    return row ? row->DefaultSkinId : 0;
}

// The local player's UID: the signed-in account's; without one (the client started without a
// server) a fixed offline UID, which the hub then takes as the local account. A UID of 0 would
// leave the player's slot unbound, so no key or touch would reach the character.
std::int64_t LocalPlayerUID() {
    constexpr std::int64_t OfflineUID = 1;
    // This writes shared state: the offline UID stays set after the call, and other readers of the
    // local account see it too.
    if (IngameController::LocalAccountUID() == 0) IngameController::DebugAccountUID = OfflineUID;
    return IngameController::LocalAccountUID();
}

}  // namespace

Sim::RuntimeConfig::Player LocalGameStarter::GetLocalPlayerData() const {
    Sim::RuntimeConfig::Player player;
    SessionData* account = SessionData::Exists() ? SessionData::Instance() : nullptr;
    player.UID = LocalPlayerUID();
    const bool tutorial = GameMode == LocalGameMode::Tutorial;
    player.StartPosition = tutorial ? lockstep::FPVector2{lockstep::FP(-24), lockstep::FP(-8)}
                                    : lockstep::FPVector2{lockstep::FP(0), lockstep::FP(-12)};
    // Tutorial units come from the starter's own fields even when an account exists; skins and
    // power stones keep the config's defaults.
    if (tutorial) {
        player.PilotType = static_cast<Sim::PilotType>(localPilot);
        player.RobotType = static_cast<Sim::RobotType>(localRobot);
        player.PilotLevel = 1;
    } else if (account != nullptr && account->ExperienceMode) {
        const auto& record = *account->ExperienceMode;
        // Pilot and robot fall back separately: a record with only RobotData gives localPilot in
        // its default skin together with the recorded robot in its selected skin.
        const std::int32_t pilot = record.PilotData ? record.PilotData->Id : localPilot;
        const std::int32_t robot = record.RobotData ? record.RobotData->Id : localRobot;
        player.PilotType = static_cast<Sim::PilotType>(pilot);
        player.RobotType = static_cast<Sim::RobotType>(robot);
        player.PilotSkin = record.PilotData ? record.PilotData->SelectedSkinId : DefaultSkin(pilot, true);
        player.RobotSkin = record.RobotData ? record.RobotData->SelectedSkinId : DefaultSkin(robot, false);
        // A level below 1 counts as no usable pilot record: the level becomes 1 and the stones
        // three zeros, even if the record lists stones.
        if (record.PilotData && record.PilotData->Lv >= 1) {
            player.PilotLevel = record.PilotData->Lv;
            player.PowerStones = std::vector<std::int32_t>(record.PilotData->PowerStones.begin(), record.PilotData->PowerStones.end());
        } else {
            player.PilotLevel = 1;
            player.PowerStones = std::vector<std::int32_t>(3, 0);
        }
    } else {
        player.PilotType = Sim::PilotType::Medusa;
        player.RobotType = Sim::RobotType::RapidFire;
        // DefaultSkin looks up by unit id: 101 is Medusa and 201 RapidFire, so these numbers must
        // change together with the two types above.
        player.PilotSkin = DefaultSkin(101, true);
        player.RobotSkin = DefaultSkin(201, false);
        player.PilotLevel = 1;
    }
    player.Team = 1;
    return player;
}

Sim::RuntimeConfig LocalGameStarter::BuildRuntimeConfig() const {
    // Checked first because the choices below treat every mode but Tutorial as Experience and
    // would quietly start the wrong match.
    if (GameMode != LocalGameMode::Tutorial && GameMode != LocalGameMode::Experience)
        throw std::logic_error("LocalGameStarter: the mode " + std::to_string(static_cast<int>(GameMode)) + " is not implemented");
    const lockstep::AssetDatabase* assets = GameContent::Assets();
    if (assets == nullptr) throw std::runtime_error("LocalGameStarter: no asset database is loaded");
    const auto* map = assets->Get<lockstep::MapAsset>(Sim::Paths::Map(MapName(GameMode)));
    if (map == nullptr) throw std::runtime_error("LocalGameStarter: no map asset " + Sim::Paths::Map(MapName(GameMode)));
    Sim::RuntimeConfig config;
    config.Map = map->Ref;
    config.RuleSetID = GameMode == LocalGameMode::Tutorial ? TutorialRuleSet : ExperienceRuleSet;
    config.Players = {GetLocalPlayerData()};
    config.EnableCheat = GameMode == LocalGameMode::Experience;
    return config;
}

void LocalGameStarter::OnStart() {
    // Throws on an unsupported mode, missing assets or a missing map before anything is preloaded
    // or subscribed. OnStart relies on it when it dereferences GameContent::Assets() below.
    const Sim::RuntimeConfig config = BuildRuntimeConfig();
    // The match's pools filled before its first tick, as the offline start and the online
    // loading fill them.
    MatchManager::PreloadOfflineMatch(config);
    auto* runner = GetGameObject().GetComponent<lockstepview::DefaultRunner>();
    if (runner == nullptr) runner = &GetGameObject().AddComponent<lockstepview::DefaultRunner>();
    // Subscribed before StartRunner so that a start raised during that call is not missed. The
    // event is static and reports every runner, so the handler compares the runner's object with
    // its own.
    gameStarted_ = lockstepview::DefaultRunner::GameStarted.Subscribe(*this, [this](lockstepview::DefaultRunner& r, lockstep::Frame&) {
        if (&r.GetGameObject() == &GetGameObject()) OnGameStart();
    });
    lockstep::RunnerStartParameters parameters;
    parameters.Mode = lockstep::RunnerMode::Local;
    std::string error;
    if (!runner->StartRunner(std::make_unique<MatchRunnerSetup>(config, *GameContent::Assets()), std::move(parameters), &error))
        throw std::runtime_error("LocalGameStarter: the runner did not start: " + error);
    // Reached only when the runner has started; a failure throws above and leaves the flag unset.
    started_ = true;
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        // The match is already started here, and an atlas that fails to load is only logged.
        atlases->RequestAtlas(AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_Ingame), [](std::shared_ptr<engine::SpriteAtlas> atlas) {
            if (!atlas) rk::Log::Error("[LocalGameStarter] the in-match atlas did not load");
        });
    }
}

// The handler captures this, and the static event can outlive the component, so the subscription
// has to end here.
void LocalGameStarter::OnDestroy() { gameStarted_.Dispose(); }

void LocalGameStarter::OnGameStart() {
    auto* runner = GetGameObject().GetComponent<lockstepview::DefaultRunner>();
    lockstep::SessionRunner* session = runner != nullptr ? runner->Session() : nullptr;
    // Without a session no player data is sent and OnStarted is not called.
    if (session == nullptr) return;
    const std::int64_t uid = LocalPlayerUID();
    // Every local slot gets the same UID; the config above holds a single player.
    for (std::int32_t i = 0; i < session->LocalPlayerCount(); ++i) session->SetPlayerData(i, Sim::RuntimePlayer::ToBytes({uid}));
    if (OnStarted) OnStarted(*this);
}

void InstallMatchRunners() {
    // Runs once per process: a second hook would put a second starter on the same scene root.
    static const bool installed = [] {
        AddGameSceneHook([](GameSceneContext& scene) {
            const bool tutorial = scene.Map.SceneName == "Tutorial";
            // The hook sees other game scenes as well and leaves them as they are.
            if (!tutorial && scene.Map.SceneName != "Experience") return;
            // The starter replaces the scene's own test match.
            if (auto* helper = scene.Root.GetComponent<GameTestHelper>()) engine::Engine::Current().DestroyImmediate(helper);
            if (auto* debug = scene.Root.GetComponent<lockstepview::LocalDebugRunner>()) engine::Engine::Current().DestroyImmediate(debug);
            auto& starter = scene.Root.AddComponent<LocalGameStarter>();
            // OnStart, which reads GameMode, runs with a later frame and not inside AddComponent,
            // so the mode can still be set here.
            starter.GameMode = tutorial ? LocalGameStarter::LocalGameMode::Tutorial : LocalGameStarter::LocalGameMode::Experience;
        });
        InstallMatchRunnerFactory();
        return true;
    }();
    (void)installed;
}
