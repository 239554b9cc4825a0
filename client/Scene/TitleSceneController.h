#pragma once
// The title scene's start-up steps: the version document, the server-address document and the
// content update, plus the step-code popup the start sequence shows when a step fails. The
// title scene supplies the status-line sink and the funnel-log sink (the publisher kit).
//
//   auto doc = co_await TitleSceneController::GetVersionInfo();        // none: " (VI)"
//   VersionInfo::Apply(doc->Infos);
//   auto dns = co_await TitleSceneController::GetServerURL();           // none: " (SU)"
//   bool updated = co_await TitleSceneController::UpdateProcess();      // false: " (UP)" shown
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/System/Managers/VersionInfo.h"
#include "platform/http/HttpClient.h"
#include "platform/tasks/Task.h"

class CommonPopup;

class TitleSceneController {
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
};
