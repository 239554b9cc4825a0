#include "client/Scene/TitleSceneController.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "client/System/Managers/AddressableUpdater.h"
#include "client/System/Managers/BuildSettings.h"
#include "client/System/Popup/CDNUpdatePopup.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

namespace {

// One GET, polled once per frame on the main thread; the body, or an error "Result != Success"
// (with the request's result and error text).
tasks::Task<std::string> Fetch(std::string url) {
    http::HttpClient client(TitleSceneController::HttpSettings);
    http::HttpRequest request = client.Get(url, TitleSceneController::HttpOptions);
    while (!request.Done()) co_await tasks::Yield();
    client.Poll();
    if (request.GetResult() != http::Result::Success)
        throw std::runtime_error("Result != Success (" + std::string(http::ResultName(request.GetResult())) + ": " +
                                 request.Error() + ")");
    co_return request.Body();
}

void LogFailure(std::string_view step, const std::exception& e) {
    rk::Log::Error("{}: Exception raised (message={})", step, e.what());
}

}  // namespace

tasks::Task<std::optional<VersionInfo::Json>> TitleSceneController::GetVersionInfo() {
    std::optional<VersionInfo::Json> result;
    try {
        const std::string body = co_await Fetch(BuildSettings::ContentHost + std::string(VersionInfoPath));
        result = VersionInfo::Parse(body);
    } catch (const std::exception& e) {
        LogFailure("GetVersionInfo", e);
        result.reset();
    }
    co_return result;
}

tasks::Task<std::optional<std::string>> TitleSceneController::GetServerURL() {
    std::optional<std::string> result;
    try {
        if (!VersionInfo::Current.Server) throw std::runtime_error("no server-address URL (no version item applied)");
        const std::string body = co_await Fetch(*VersionInfo::Current.Server);
        const nlohmann::json doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions*/ false);
        if (doc.is_discarded()) throw std::runtime_error("the server-address document is not JSON");
        if (!doc.is_object()) throw std::runtime_error("the server-address document is not an object");
        auto it = doc.find("Public_dns");
        if (it != doc.end() && !it->is_null()) {
            if (!it->is_string()) throw std::runtime_error("Public_dns is not a string");
            if (!it->get_ref<const std::string&>().empty()) result = it->get<std::string>();
        }
    } catch (const std::exception& e) {
        LogFailure("GetServerURL", e);
        result.reset();
    }
    co_return result;
}

void TitleSceneController::SetUpdateStatsDescription(std::int64_t bytes, std::int64_t size) {
    if (UpdateStatsDescriptionSink) UpdateStatsDescriptionSink(bytes, size);
}

CommonPopup* TitleSceneController::ShowStepCodePopup(std::string_view code) {
    PopupManager* manager = PopupManager::Instance();
    if (manager == nullptr) {
        rk::Log::Error("{}no popup manager for the step code{}", rk::Log::Prefix("TitleSceneController", "ShowStepCodePopup"),
                       code);
        return nullptr;
    }
    return manager->ShowCommonPopup(Strings::Get("Error_Popup_Title"), Strings::Get("Error_ServerConnectFail_2") + std::string(code),
                                    std::nullopt, [] {
                                        if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->Quit();
                                    },
                                    /*isActiveCloseButton*/ false);
}

tasks::Task<bool> TitleSceneController::UpdateProcess() {
    const std::int64_t size = co_await AddressableUpdater::GetUpdateSize();
    if (size < 1) co_return true;

    const bool lan = engine::Engine::Current().GetDevice().Reachability() ==
                     engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    if (!lan || !BuildSettings::IsTargetPlatform) {
        if (PopupManager* manager = PopupManager::Instance()) {
            if (CDNUpdatePopup* popup = manager->ShowPopup<CDNUpdatePopup>()) {
                popup->SetData(size);
                co_await popup->WaitForResultAsync();
            }
        }
    }

    if (UserEntryFunnelSink) UserEntryFunnelSink(FunnelBeforeUpdate);
    const bool updated = co_await AddressableUpdater::UpdateContents(
        [size](std::int64_t bytes) { SetUpdateStatsDescription(bytes, size); });
    if (updated) {
        if (UserEntryFunnelSink) UserEntryFunnelSink(FunnelAfterUpdate);
        co_return true;
    }
    co_await AddressableUpdater::ClearCache();
    ShowStepCodePopup(" (UP)");
    co_return false;
}
