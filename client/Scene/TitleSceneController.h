#pragma once
// The title scene: its controller runs the client's start sequence when the scene starts
// (version document, publisher kit and maintenance, server address, content update, tables,
// sign-in, connection, login, push permission, the next scene). The steps that need no message
// catalogue live in client/Scene (TitleSceneController.cpp); the sequence itself, the login
// and the scene's creation and start live with the scenes above the managers
// (client/Scene/Lifecycle/TitleSceneStart.cpp), so only builds with the catalogue make the
// component.
//
//   auto doc = co_await TitleSceneController::GetVersionInfo();        // none: " (VI)"
//   VersionInfo::Apply(doc->Infos);
//   auto dns = co_await TitleSceneController::GetServerURL();           // none: " (SU)"
//   bool updated = co_await TitleSceneController::UpdateProcess();      // false: " (UP)" shown
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/RakmoorsCore/SceneBehaviour.h"
#include "client/System/Managers/VersionInfo.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/http/HttpClient.h"
#include "platform/tasks/Task.h"
#include "protocol/enums/ProtocolEnums.h"

class CommonPopup;
class PopupBase;

class TitleSceneController : public SceneBehaviour<TitleSceneController> {
public:
    // The version document's path on the content host (BuildSettings::ContentHost).
    static constexpr std::string_view VersionInfoPath = "/versioninfo/versioninfo.json";
    // Funnel codes around the content download.
    static constexpr std::string_view FunnelBeforeUpdate = "700";
    static constexpr std::string_view FunnelAfterUpdate = "800";

    // The parsed version document, or none (logged "GetVersionInfo: Exception raised
    // (message=...)") when the fetch fails or the text is not the document.
    static tasks::Task<std::optional<VersionInfo::Json>> GetVersionInfo();
    // "Public_dns" of the document at VersionInfo::Current.Server, or none: a failed fetch
    // (logged "GetServerURL: Exception raised (message=...)") or a member missing, null or empty.
    static tasks::Task<std::optional<std::string>> GetServerURL();

    // The content update step: size, the prompt off the local network, funnel "700", the
    // download with the status line, funnel "800". False after a failed download: the cache is
    // cleared and the " (UP)" popup is up. A failed size query raises its error.
    static tasks::Task<bool> UpdateProcess();

    // The status line during the download (bytes so far, total); the title scene installs it.
    static inline std::function<void(std::int64_t bytes, std::int64_t size)> UpdateStatsDescriptionSink;
    static void SetUpdateStatsDescription(std::int64_t bytes, std::int64_t size);
    // Where user-entry funnel logs go (the publisher kit's SendUserEntryFunnelsLogs).
    static inline std::function<void(std::string_view code)> UserEntryFunnelSink;

    // "Error_Popup_Title" / "Error_ServerConnectFail_2" + code, no close button; confirming
    // quits the application.
    static CommonPopup* ShowStepCodePopup(std::string_view code);

    // The HTTP client settings of the two fetches (hosts allowed over plain http, CA file).
    static inline http::ClientSettings HttpSettings;
    static inline http::RequestOptions HttpOptions;

    // --- local runs --------------------------------------------------------------------------
    // The address step's answer when the app was given a server ("HOST:PORT"): the document is
    // not fetched.
    static inline std::optional<std::string> FixedServerURL;
    // The server-choice step: opens the server list (installed by the developer tools; no list in
    // a release build), waits until it closes and answers "host:port" of the chosen server, or ""
    // when none was chosen or there is no list. The address step asks it in place of the version
    // document only while ChooseServerFromPopup is set (`rakmoor client --choose-server`).
    static tasks::Task<std::string> GetServerURLFromPopup();
    static inline bool ChooseServerFromPopup = false;
    // What the server list installs: `Open` shows it (a pooled popup; null when it cannot) and
    // `Selected` reads the host and port chosen in a closed list (none when nothing was chosen).
    struct ServerChoiceHooks {
        std::function<PopupBase*()> Open;
        std::function<std::optional<std::pair<std::string, std::int32_t>>(const PopupBase&)> Selected;
    };
    static inline ServerChoiceHooks ServerChoice;
    // A run on a local content folder instead of a content host: the version document is this
    // one (not fetched), the content update is skipped and the tables come from `content`.
    struct LocalContent {
        VersionInfo::Json version;
        std::shared_ptr<content::IContentSource> content;
    };
    static inline std::optional<LocalContent> Local;
    // Makes the content store once the version document has set the content base address
    // (AddressableUpdater::BundleBaseURL()); the app installs it. None: the store installed
    // before the sequence (or none) is used.
    static inline std::function<void()> InstallContentStore;
    // Where LoadTables reads: the local content when set, else the installed content store
    // (AddressableUpdater::Store()); null when neither exists.
    static content::IContentSource* TableSource();

    // --- steps without the catalogue ---------------------------------------------------------
    // "Table/TableList.txt" split at CR and LF (empty names dropped), then "Table/<name>.bytes"
    // of each name through Tables::Load_Seperate. Throws std::runtime_error naming the address
    // or the table when a resource is missing or a table does not read.
    static void LoadTables();
    // The names of a table list (CR, LF or both end a line; empty lines dropped).
    static std::vector<std::string> SplitTableList(std::string_view text);
    // "host:port" split at the first colon; none without a colon, with an empty host, or when
    // the port is not a decimal number from 1 to 65535.
    static std::optional<std::pair<std::string, std::int32_t>> SplitServerAddress(std::string_view url);
    // The four mixer levels from the device settings (music, 2D effects, 3D effects, voice).
    static void ApplyMixerLevels();
    static void ApplyMusicLevel();
    static ELoginPlatformType GetLoginPlatformType(int kitProviderType);
    static EPlatformType GetPlatformType() { return EPlatformType::Google; }

    // --- the scene's controller --------------------------------------------------------------
    // What the controller runs at its creation (after the frame rate, touch, gauge and status
    // line; the version text is the hook's, which knows the build's version) and at its start (after
    // the mixer levels): the sequence's library installs GameSettingInitialize and
    // GameStartProcess here, so this library holds the component whole.
    struct SequenceHooks {
        std::function<void(TitleSceneController&)> Initialize;
        std::function<void(TitleSceneController&)> Start;
    };
    static inline SequenceHooks Sequence;
    engine::Ref<engine::Text> VersionDataText;
    engine::Ref<engine::Slider> LoadingGauge;
    engine::Ref<engine::Text> DescriptionText;
    std::string url;
    std::string targetSceneName;

    void GameSettingInitialize();
    tasks::Task<void> GameStartProcess();
    tasks::Task<bool> PelkProcess();
    tasks::Task<void> GetLoginDataProcess();
    tasks::Task<std::string> ProcessLogin();
    tasks::Task<void> PushPermissionProcess();
    // Stops the status-line routine; an empty text empties the line, any other starts the
    // routine that cycles "...", ".", "..", "..." every 0.5 s of real time.
    void SetDescription(const std::string& text);
    // The gauge and the status line while content downloads (the instance's form of the sink).
    void ShowUpdateStats(std::int64_t bytes, std::int64_t total);
    const std::string& Description() const { return description_; }
    // Where the sequence is: the step number it last began (1-12), for logs and tests.
    int Step() const { return step_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine DescriptionRoutine(std::string text);
    engine::RoutineHandle descriptionCoroutine;
    std::string description_;
    int step_ = 0;
};
