/*
 * Carries out the steps of the client's start that need no message catalogue: fetching the version
 * and server documents, updating content, reading tables, setting mixer levels and driving the
 * title's status line. The steps are mostly static and report through their result, an empty
 * optional, an empty string or false, while LoadTables throws. Download progress travels from the
 * updater through UpdateStatsDescriptionSink to the live title instance, which redraws its gauge
 * and restarts the status routine. GetServerURL reads VersionInfo::Current, so the version
 * document has to be applied before it. The controller's own hooks prepare the scene and then hand
 * over to the installed Sequence functions.
 */
#include "client/Scene/TitleSceneController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/GameSettings.h"
#include "client/System/Managers/AddressableUpdater.h"
#include "client/System/Managers/BuildSettings.h"
#include "client/System/Popup/CDNUpdatePopup.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/pelk/Kit.h"
#include "platform/base/Text.h"
#include "tables/Tables.h"

namespace {

// One GET, polled once per frame on the main thread; the body, or an error "Result != Success"
// (with the request's result and error text).
tasks::Task<std::string> Fetch(std::string url) {
    // The client is a local of the coroutine, so it lives across the yields for as long as the
    // request does. The url is taken by value for the same reason.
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

// Network errors and parse errors both end as none; the log line is what tells them apart.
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
        // The address comes from the applied version item, so without one there is nothing to
        // fetch and the step fails like a failed request.
        if (!VersionInfo::Current.Server) throw std::runtime_error("no server-address URL (no version item applied)");
        const std::string body = co_await Fetch(*VersionInfo::Current.Server);
        // With exceptions off, bad JSON comes back as a discarded value, which lets the log carry
        // a plain message instead of the parser's.
        const nlohmann::json doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions*/ false);
        if (doc.is_discarded()) throw std::runtime_error("the server-address document is not JSON");
        if (!doc.is_object()) throw std::runtime_error("the server-address document is not an object");
        auto it = doc.find("Public_dns");
        // A missing, null or empty member gives none without a log line, while a wrong type counts
        // as an error: "" is silent, 5 is logged.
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

tasks::Task<std::string> TitleSceneController::GetServerURLFromPopup() {
    const auto log = rk::Log::Prefix("TitleSceneController", "GetServerURLFromPopup");
    // Both hooks are needed: one opens the list, the other reads the choice from it.
    if (!ServerChoice.Open || !ServerChoice.Selected) {
        rk::Log::Error("{}this build has no server list", log);
        co_return std::string();
    }
    // Held as a reference and not a bare pointer, because the popup may be destroyed during the
    // wait.
    const engine::Ref<PopupBase> popup(ServerChoice.Open());
    if (!popup) {
        rk::Log::Error("{}the server list did not open", log);
        co_return std::string();
    }
    co_await popup->WaitForResultAsync();
    // A list destroyed while open chose nothing.
    const PopupBase* closed = popup.Get();
    std::optional<std::pair<std::string, std::int32_t>> chosen;
    if (closed != nullptr) chosen = ServerChoice.Selected(*closed);
    if (!chosen) {
        rk::Log::Info("{}no server was chosen", log);
        co_return std::string();
    }
    // Joined in the form SplitServerAddress takes apart: "game" and 7000 give "game:7000".
    co_return fmt::format("{}:{}", chosen->first, chosen->second);
}

void TitleSceneController::SetUpdateStatsDescription(std::int64_t bytes, std::int64_t size) {
    // Progress is dropped when no title scene has installed the sink.
    if (UpdateStatsDescriptionSink) UpdateStatsDescriptionSink(bytes, size);
}

// The code is appended as it stands, so it brings its own leading space, as " (UP)" does. The
// result is null when there is no popup manager.
CommonPopup* TitleSceneController::ShowStepCodePopup(std::string_view code) {
    PopupManager* manager = PopupManager::Instance();
    if (manager == nullptr) {
        rk::Log::Error("{}no popup manager for the step code{}", rk::Log::Prefix("TitleSceneController", "ShowStepCodePopup"),
                       code);
        return nullptr;
    }
    return manager->ShowCommonPopup(Strings::Get("Error_Popup_Title"), Strings::Get("Error_ServerConnectFail_2") + std::string(code),
                                    std::nullopt, [] {
                                        // The engine is looked up when the player confirms, not
                                        // when the popup opens.
                                        if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->Quit();
                                    },
                                    /*isActiveCloseButton*/ false);
}

tasks::Task<bool> TitleSceneController::UpdateProcess() {
    const std::int64_t size = co_await AddressableUpdater::GetUpdateSize();
    // Nothing to download counts as success, and neither funnel code is sent.
    if (size < 1) co_return true;

    const bool lan = engine::Engine::Current().GetDevice().Reachability() ==
                     engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    // The prompt is skipped only on a local network and a target platform together. Without a
    // popup manager or popup the download starts unprompted.
    if (!lan || !BuildSettings::IsTargetPlatform) {
        if (PopupManager* manager = PopupManager::Instance()) {
            if (CDNUpdatePopup* popup = manager->ShowPopup<CDNUpdatePopup>()) {
                popup->SetData(size);
                // This waits for the popup to close; its result is not used, so the download
                // follows however it closed.
                co_await popup->WaitForResultAsync();
            }
        }
    }

    if (UserEntryFunnelSink) UserEntryFunnelSink(FunnelBeforeUpdate);
    // The total is captured by value, since the updater reports just the bytes so far.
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

// ---- steps without the catalogue ------------------------------------------------------------------

content::IContentSource* TitleSceneController::TableSource() {
    // The pointer is borrowed: Local keeps ownership, so it must stay set while the source is in
    // use. A Local without content falls back to the installed store.
    if (Local && Local->content) return Local->content.get();
    return AddressableUpdater::Store();
}

std::vector<std::string> TitleSceneController::SplitTableList(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The loop runs one step past the end, so a last name without a line break is kept; the size
    // test comes first and guards text[i].
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            // In "Unit\r\nSkill" the CR at 4 ends "Unit", the LF at 5 equals start and adds
            // nothing, and the end at 11 adds "Skill".
            if (i > start) names.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

// Stops at the first failure, and tables read before it are not unloaded.
void TitleSceneController::LoadTables() {
    content::IContentSource* source = TableSource();
    if (source == nullptr) throw std::runtime_error("LoadTables: no content store to read the tables from");
    content::TextResult list = source->LoadText("Table/TableList.txt");
    if (!list) throw std::runtime_error("LoadTables: Table/TableList.txt: " + list.error);
    for (const std::string& name : SplitTableList(list.data)) {
        // A name "Unit" becomes "Table/Unit.bytes".
        const std::string address = "Table/" + name + ".bytes";
        content::BytesResult file = source->LoadBytes(address);
        if (!file) throw std::runtime_error("LoadTables: " + address + ": " + file.error);
        // The bytes are read in place: there is no stream to leave open, whatever the outcome.
        try {
            (void)Tables::Load_Seperate(std::span<const std::uint8_t>(file.data), name);
        } catch (const std::exception& e) {
            // Thrown again with the table's name, which the reader's own message need not contain.
            throw std::runtime_error("LoadTables: " + name + ": " + e.what());
        }
    }
}

std::optional<std::pair<std::string, std::int32_t>> TitleSceneController::SplitServerAddress(std::string_view url) {
    // The first colon splits, so a second one lands in the port and fails the digit test.
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view port = url.substr(colon + 1);
    // Five digits at most keep the value at 99999 or below, so the sum cannot overflow.
    if (port.empty() || port.size() > 5) return std::nullopt;
    std::int32_t value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The length limit still lets 65536 to 99999 and 0 through, which this rejects. "game:00080"
    // passes as 80.
    if (value < 1 || value > 65535) return std::nullopt;
    return std::pair{std::string(url.substr(0, colon)), value};
}

void TitleSceneController::ApplyMusicLevel() {
    SoundManager* sound = SoundManager::Instance();
    if (sound == nullptr || !sound->MusicMixer) return;
    // Switching music off sets a volume; playback itself is not stopped.
    sound->MusicMixer->SetFloat("BGMVolume", GameSettings::BGMEnabled() ? Constants::BGM_DefaultVolume : Constants::AudioOff_Volume);
}

void TitleSceneController::ApplyMixerLevels() {
    SoundManager* sound = SoundManager::Instance();
    if (sound == nullptr) return;
    ApplyMusicLevel();
    const bool sfx = GameSettings::SFXEnabled();
    // The 2D and 3D mixers share the setting and the parameter name but have separate default
    // volumes. Each mixer is tested alone, so a missing one does not keep the others from being
    // set.
    if (sound->Sfx2DMixer) sound->Sfx2DMixer->SetFloat("SfxVolume", sfx ? Constants::Sfx2D_DefaultVolume : Constants::AudioOff_Volume);
    if (sound->Sfx3DMixer) sound->Sfx3DMixer->SetFloat("SfxVolume", sfx ? Constants::Sfx3D_DefaultVolume : Constants::AudioOff_Volume);
    if (sound->VoiceMixer)
        sound->VoiceMixer->SetFloat("VoiceVolume", GameSettings::VoiceEnabled() ? Constants::Voice_DefaultVolume : Constants::AudioOff_Volume);
}

ELoginPlatformType TitleSceneController::GetLoginPlatformType(int kitProviderType) {
    switch (kitProviderType) {
        case pelk::Providers::Facebook: return ELoginPlatformType::FacebookAccount;
        case pelk::Providers::Google: return ELoginPlatformType::GoogleAccount;
        case pelk::Providers::Apple: return ELoginPlatformType::AppleAccount;
        // Any provider not listed above signs in as Token.
        default: return ELoginPlatformType::Token;
    }
}

void TitleSceneController::SetDescription(const std::string& text) {
    // The old routine loops without end, so it has to be stopped first, or two routines would
    // overwrite each other's text.
    if (descriptionCoroutine.IsRunning()) StopRoutine(descriptionCoroutine);
    descriptionCoroutine = {};
    if (text.empty()) {
        description_.clear();
        if (DescriptionText) DescriptionText->SetText("");
        return;
    }
    descriptionCoroutine = StartRoutine(DescriptionRoutine(text), "Description");
}

engine::Routine TitleSceneController::DescriptionRoutine(std::string text) {
    static constexpr std::string_view suffixes[] = {".", "..", "..."};
    std::size_t next = 0;
    std::string shown = text + "...";
    // Has no exit of its own; SetDescription stops it. The first pass shows the text at once,
    // before any wait.
    for (;;) {
        description_ = shown;
        if (DescriptionText) DescriptionText->SetText(shown);
        co_await engine::WaitForSecondsRealtime(0.5);
        // The first text already ends in "...", so next starts at 0 and the following ones end in
        // ".", ".." and "..." before wrapping round.
        shown = text + std::string(suffixes[next]);
        next = (next + 1) % 3;
    }
}

void TitleSceneController::ShowUpdateStats(std::int64_t bytes, std::int64_t total) {
    // Each report restarts the status routine, so while reports come faster than every 0.5 s the
    // line stays on "...".
    SetDescription(Strings::Get("StartProcess_Update") + " (" + Strings::SizeFromBytes(bytes) + " / " + Strings::SizeFromBytes(total) + ")");
    if (LoadingGauge) {
        // A total of 0 gives 0 instead of a division by zero. The ratio is taken in double, since
        // float would round large byte counts: 30 of 120 gives 0.25.
        LoadingGauge->SetValueWithoutNotify(total > 0 ? static_cast<float>(static_cast<double>(bytes) / static_cast<double>(total)) : 0.0f);
        LoadingGauge->GetGameObject().SetActive(true);
    }
}

// ---- the controller's hooks ---------------------------------------------------------------------

void TitleSceneController::OnCreate() {
    SceneBehaviour::OnCreate();
    engine::Engine& eng = engine::Engine::Current();
    eng.SetTargetFrameRate(60);
    eng.GetDevice().SetMultiTouch(false);
    if (LoadingGauge) {
        LoadingGauge->SetValueWithoutNotify(0);
        // The gauge stays hidden until the first progress report, so a start without a download
        // does not show it.
        LoadingGauge->GetGameObject().SetActive(false);
    }
    SetDescription("");
    // The sink looks up the instance at each call and captures no pointer, so a late report after
    // the scene has gone is ignored.
    UpdateStatsDescriptionSink = [](std::int64_t bytes, std::int64_t total) {
        if (TitleSceneController* title = Instance()) title->ShowUpdateStats(bytes, total);
    };
    // Runs last, so the hook finds the gauge, status line and sink ready and can override them.
    if (Sequence.Initialize) Sequence.Initialize(*this);
}

void TitleSceneController::OnStart() {
    // Levels are set before the sequence starts, so sounds it plays follow the player's settings.
    ApplyMixerLevels();
    if (Sequence.Start) Sequence.Start(*this);
}

void TitleSceneController::OnDestroy() {
    // The sink is shared by all instances, so only the current one may clear it; a controller that
    // has been replaced leaves its successor's sink alone. The test comes before the base class's
    // own teardown.
    if (Instance() == this) UpdateStatsDescriptionSink = nullptr;
    SceneBehaviour::OnDestroy();
}
