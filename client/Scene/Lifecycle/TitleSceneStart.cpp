// The title scene's controller: its creation, its start and the start sequence with the login.
#include <exception>
#include <string>
#include <utility>

#include "client/Scene/Lifecycle/StartupRoad.h"
#include "client/Scene/Lifecycle/TitleSequence.h"
#include "client/Scene/SceneBridge.h"
#include "client/Scene/TitleSceneController.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/GameSettings.h"
#include "client/System/Managers/AdManager.h"
#include "client/System/Managers/AudioOutputHandler.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesSystem.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "client/User/UserData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Device.h"
#include "protocol/C2G/Login.h"
#include "sim/model/CodeVersion.h"
#include "tables/Tables.h"

namespace {

const std::string kLog = "[TitleSceneController] ";

// Does nothing when no engine is running.
void Quit() {
    if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->Quit();
}

}  // namespace

// Instance() is called here only for its effect: the managers exist before the start sequence
// needs them, and the returned values are dropped.
void TitleSceneController::GameSettingInitialize() {
    (void)SessionData::Instance();
    (void)SoundManager::Instance();
    (void)SceneBridge::Instance();
    (void)AdManager::Instance();
    (void)SessionManager::Instance();
    // Nothing asks for the audio output handler or the developer overlay holder by type, so
    // they are made here, with the others.
    CreateSystemHelpers();
    UserData::AttachEvents();
    // With the music turned off in the settings, no level is applied here.
    if (GameSettings::BGMEnabled()) ApplyMusicLevel();
}

// Fills the two hooks through which the title scene runs: Initialize prepares the managers, Start
// launches the sequence. It must be called before the scene uses them.
void InstallTitleSequence() {
    TitleSceneController::Sequence.Initialize = [](TitleSceneController& title) {
        if (title.VersionDataText) title.VersionDataText->SetText("Version: " + Utilities::System::GetVersionString());
        // The sink is set before GameSettingInitialize, so funnel codes raised during that call
        // already have somewhere to go. It looks up the kit on each call and drops the code if
        // there is none.
        TitleSceneController::UserEntryFunnelSink = [](std::string_view code) {
            if (PelkManager* kit = PelkManager::Instance()) kit->SendUserEntryFunnelsLogs(code);
        };
        title.GameSettingInitialize();
    };
    // Nobody awaits the task, which is why GameStartProcess catches and logs its own exceptions.
    TitleSceneController::Sequence.Start = [](TitleSceneController& title) { title.GameStartProcess().Forget(); };
}

// Walks through twelve steps in a fixed order, from the version document to the scene change.
// step_ is set before each step's work, so the catch at the end can log where an exception came
// from. Expected failures return early instead, many of them after a popup with a short code such
// as " (VI)".
tasks::Task<void> TitleSceneController::GameStartProcess() {
    // The sequence outlives nothing of its scene: every step after an await checks that the
    // controller is still there (a restart or a scene change may have ended it).
    const engine::Ref<TitleSceneController> self(this);
    try {
        step_ = 1;
        SetDescription(Strings::Get("StartProcess_PrepareGame"));

        step_ = 2;
        // Plain statements around every co_await: g++ 12 destroys temporaries of a co_await
        // inside a larger expression twice.
        std::optional<VersionInfo::Json> version;
        // A local run brings its own version document, so nothing is fetched.
        if (Local) {
            version = Local->version;
        } else {
            version = co_await GetVersionInfo();
        }
        if (!self) co_return;
        if (!version) {
            ShowStepCodePopup(" (VI)");
            co_return;
        }
        // A document without "Infos" ends the road logged; one whose entry lists no versions
        // shows " (VI)": the player learns that the version step failed.
        if (!version->Infos) throw std::runtime_error("the version document has no Infos list");
        const VersionInfo::ApplyResult applied = VersionInfo::Apply(version->Infos);
        if (applied.outcome == VersionInfo::ApplyOutcome::Failed) {
            rk::Log::Error("{}GameStartProcess: {}", kLog, applied.error);
            ShowStepCodePopup(" (VI)");
            co_return;
        }
        // Comes after Apply has succeeded and before step 5 updates the content. A local run does
        // neither.
        if (!Local && InstallContentStore) InstallContentStore();

        step_ = 3;
        // False ends the road without a popup here, because PelkProcess has already chosen the
        // reaction to its failure.
        const bool kitReady = co_await PelkProcess();
        if (!self || !kitReady) co_return;

        step_ = 4;
        // The developer's popup choice wins over FixedServerURL, and GetServerURL is asked only
        // when neither gives an address. An empty choice does not fall back to the fixed address;
        // it ends at the " (SU)" check below.
        std::optional<std::string> address = FixedServerURL;
        if (ChooseServerFromPopup) {
            // A developer run picks the server from the list (an empty answer: none chosen).
            std::string chosen = co_await GetServerURLFromPopup();
            address = std::move(chosen);
        } else if (!address) {
            address = co_await GetServerURL();
        }
        if (!self) co_return;
        if (!address || address->empty()) {
            ShowStepCodePopup(" (SU)");
            co_return;
        }
        url = *address;
        // An address this client cannot connect to ends the road here, as a missing one does.
        const auto hostPort = SplitServerAddress(url);
        // Splitting the address here lets a bad port such as 70000 stop the road before the update
        // and the sign-in. The parsed pair is kept for the connection in step 8.
        if (!hostPort) {
            rk::Log::Error("{}GameStartProcess: the server address '{}' is not host:port with a port of 1-65535", kLog, url);
            ShowStepCodePopup(" (SU)");
            co_return;
        }

        step_ = 5;
        if (!Local) {
            const bool updated = co_await UpdateProcess();
            if (!self || !updated) co_return;
        }

        step_ = 6;
        // Loaded only after the update step has finished.
        LoadTables();
        if (LoadingGauge) LoadingGauge->GetGameObject().SetActive(false);
        SetDescription(Strings::Get("StartProcess_StartingGame"));

        step_ = 7;
        // The sign-in has to come before ProcessLogin, whose request carries the kit's token and
        // player id.
        co_await GetLoginDataProcess();
        if (!self) co_return;

        step_ = 8;
        SessionManager* session = SessionManager::Instance();
        bool connected = false;
        // Without a session manager connected stays false, and the player sees the same " (CF)"
        // popup as for a failed connection.
        if (session != nullptr) connected = co_await session->ConnectToGameServer(hostPort->first, hostPort->second);
        if (!self) co_return;
        if (!connected) {
            ShowStepCodePopup(" (CF)");
            co_return;
        }

        step_ = 9;
        // An empty name means that the login failed. Steps 10 and 11 still run, and step 12 then
        // changes no scene, so ProcessLogin's restart popup stays in front of the player.
        targetSceneName = co_await ProcessLogin();
        if (!self) co_return;

        step_ = 10;
        co_await PushPermissionProcess();
        if (!self) co_return;

        step_ = 11;
        co_await tasks::Delay(200, tasks::DelayType::Scaled);
        if (!self) co_return;

        step_ = 12;
        if (!targetSceneName.empty()) {
            SceneBridge* bridge = SceneBridge::Instance();
            if (bridge != nullptr)
                bridge->ChangeScene(targetSceneName == "Scenes/Tutorial" ? "Intro" : targetSceneName,
                                    SceneBridgeCanvas::Background::Default);
        }
    } catch (const std::exception& e) {
        // An unreadable table, a version document without what the road needs: logged, no popup.
        rk::Log::Error("{}GameStartProcess: step {} failed: {}", kLog, step_, e.what());
    }
}

// Gives true only when both the kit's setup and its maintenance check succeed. A critical error in
// either quits the application; a plain failure shows a popup only for the maintenance check.
tasks::Task<bool> TitleSceneController::PelkProcess() {
    PelkManager* kit = PelkManager::Instance();
    if (kit == nullptr) throw std::runtime_error("PelkProcess: no publisher-kit manager");
    kit->Initialize();
    const PelkManager::ResultCode setup = co_await kit->Setup();
    switch (setup) {
        case PelkManager::ResultCode::Success: break;
        case PelkManager::ResultCode::CriticalError: Quit(); co_return false;
        case PelkManager::ResultCode::Failed: co_return false;
    }
    const PelkManager::ResultCode maintenance = co_await kit->CheckMaintenance();
    switch (maintenance) {
        case PelkManager::ResultCode::Success: co_return true;
        case PelkManager::ResultCode::Failed: ShowStepCodePopup(" (MR)"); co_return false;
        case PelkManager::ResultCode::CriticalError: Quit(); co_return false;
    }
    // Reached only by a result code outside the three cases, which counts as a failure.
    co_return false;
}

// Returns only after a successful sign-in. A failed one leaves the source unset, so the sequence
// keeps waiting here while the player tries again.
tasks::Task<void> TitleSceneController::GetLoginDataProcess() {
    PelkManager* kit = PelkManager::Instance();
    if (kit == nullptr) throw std::runtime_error("GetLoginDataProcess: no publisher-kit manager");
    tasks::CompletionSource<bool> signedIn;
    // A failed sign-in shows the kit's popups, whose confirm signs in again with this callback.
    kit->SignIn([signedIn](bool ok) mutable {
        if (ok) signedIn.TrySetResult(true);
    });
    co_await signedIn;
}

// Sends the login and turns the answer into the name of the next scene. An empty string means that
// the login was refused or that the controller is gone.
tasks::Task<std::string> TitleSceneController::ProcessLogin() {
    const engine::Ref<TitleSceneController> self(this);
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) throw std::runtime_error("ProcessLogin: no network manager");
    PelkManager* kit = PelkManager::Instance();
    C2G::LoginReq req;
    // Without a kit the request still goes out, with an empty token and DID, player id -1 and the
    // guest provider.
    req.accessToken = kit ? kit->PlayerToken() : std::string();
    req.DID = kit ? kit->DID() : std::string();
    req.PelkPlayerID = kit ? kit->PlayerID() : -1;
    req.oskamirCodeVersion = std::string(Sim::CodeVersion());
    req.tableVersion = std::string(Tables::Version);
    req.protocolVersion = std::string(C2G::ProtocolVersion);
    req.PlatformType = GetPlatformType();
    req.AppVersion = engine::Engine::Current().GetDevice().AppVersion();
    req.LoginPlatformType = GetLoginPlatformType(kit ? kit->ProviderType() : pelk::Providers::Guest);

    const C2G::LoginRes res = co_await net->SendAndReceive<C2G::LoginRes>(req);
    if (!self) co_return std::string();
    if (!MsgErrorCodeExtension::IsAlmostSuccessful(res.errorCode)) {
        if (PopupManager* popups = PopupManager::Instance()) {
            const std::string name = rk::EnumToString(res.errorCode);
            popups->ShowCommonPopup(Strings::Get("Error_Popup_Title"), Strings::Format("Error_NetworkCommonError", name),
                                    std::nullopt, [] { Utilities::System::RestartApplication(); },
                                    /*isActiveCloseButton*/ false, /*stacking*/ true);
        }
        co_return std::string();
    }
    co_await tasks::Yield();
    if (!self) co_return std::string();
    // Runs before the name test below, so whatever the hook stores in the account counts in the
    // choice of scene.
    if (res.playerInfo && StartupHooks::GamePlayerInfoSet) StartupHooks::GamePlayerInfoSet(*res.playerInfo);
    if (kit != nullptr) kit->SetEngagementReady();

    SessionData* account = SessionData::Instance();
    const bool named = account != nullptr && account->Basic && !account->Basic->Name.empty();
    // An account without a name goes to the tutorial while the stored step is 0, and to the name
    // entry for any other step, for example 3.
    if (!named) co_return Prefs::GetTutorialStep() != 0 ? std::string("SetName") : std::string("Scenes/Tutorial");
    // Looked at only for accounts that have a name. Empty codes and ids count as absent. The
    // result is "Lobby" even with a match to return to; the room code and match info are only
    // stored here for later use.
    if (res.reconnectionInfo) {
        const ReconnectionInfo& info = *res.reconnectionInfo;
        if (info.roomCode && !info.roomCode->empty()) UserData::FriendlyMatchRoomCode = *info.roomCode;
        if (info.inGameInfo && info.inGameInfo->matchID && !info.inGameInfo->matchID->empty()) {
            if (MatchManager* match = MatchManager::Instance()) match->SetMatchInfoFromReconnectionInfo(info);
        }
    }
    co_return std::string("Lobby");
}

// Waits for the answer to the permission request, not for consent: the callback carries no result,
// so a refusal does not hold up the road. Without a kit it returns at once.
tasks::Task<void> TitleSceneController::PushPermissionProcess() {
    PelkManager* kit = PelkManager::Instance();
    if (kit == nullptr) co_return;
    tasks::CompletionSource<bool> answered;
    kit->RequestPushPermission([answered]() mutable { answered.TrySetResult(true); });
    co_await answered;
}
