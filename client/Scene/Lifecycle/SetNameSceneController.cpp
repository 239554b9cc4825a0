/*
 * Runs the name entry as a waiting routine and a button handler that meet only through the
 * account's name. The routine puts a suggestion in the input field, shows the form and waits until
 * SessionData holds a non-empty name. OnConfirm checks the input and starts SendName, which writes
 * the accepted name into the account and so releases the routine to go on to the lobby. With no
 * game server the routine leaves without showing the form.
 */
#include "client/Scene/Lifecycle/SetNameSceneController.h"

#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Filter/StringFilter.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesSystem.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "protocol/C2G/Profile.h"

namespace {

// One generator serves the whole process, seeded from random_device on first use. SeedSuggestion
// reseeds this same object, so a fixed seed repeats the numbers.
std::mt19937& Suggestions() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Polled while the form is up, so a missing account or Basic part counts as "no name yet" instead
// of being read.
bool HasName() {
    SessionData* account = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return account != nullptr && account->Basic && !account->Basic->Name.empty();
}

}  // namespace

// Both tests are needed: a null socket with a non-zero life cycle gives false. A missing manager
// counts as no server.
bool NoGameServerSet() {
    if (!NetworkManager::Exists()) return true;
    const NetworkManager* net = NetworkManager::Instance();
    return net->CurrentSocket() == nullptr && net->ConnectionLifeCycle() == 0;
}

void SetNameSceneController::SeedSuggestion(std::uint32_t seed) { Suggestions().seed(seed); }

// 42 is passed to the string entry as "0042".
std::string SetNameSceneController::SuggestedName(std::int32_t number) {
    return Strings::Format("Default_NickName_Prisoner", fmt::format("{:04d}", number));
}

void SetNameSceneController::OnEnable() {
    if (UsernameConfirmButton) DravoUIExtensions::SetListener(UsernameConfirmButton->onClick, [this] { OnConfirm(); });
    // The bubbles are hidden before the routine starts, because its offline branch shows the
    // second one before its first wait.
    for (auto& bubble : SpeechBubbles)
        if (bubble) bubble->SetActive(false);
    StartRoutine(NameEntryRoutine(), "NameEntry");
}

engine::Routine SetNameSceneController::NameEntryRoutine() {
    if (Dim) Dim->SetActive(false);
    if (Form) Form->SetActive(false);
    if (NoGameServerSet()) {
        // Offline nothing can take the name: say so, then the lobby (whose trial leads back).
        rk::Log::Warning("[SetNameSceneController] no game server is set: the name cannot be sent; going on to the lobby");
        if (SpeechBubbles.size() > 0 && SpeechBubbles[0]) SpeechBubbles[0]->SetActive(false);
        if (SpeechBubbles.size() > 1 && SpeechBubbles[1]) SpeechBubbles[1]->SetActive(true);
        if (UsernameText) UsernameText->SetText(Strings::Get("EnterNickname_NoServer"));
        co_await engine::WaitForSeconds(3);
        if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Lobby", SceneBridgeCanvas::Background::Default);
        co_return;
    }
    // Both bounds are inclusive, so 9999 is not drawn.
    const auto number = std::uniform_int_distribution<std::int32_t>(0, 9998)(Suggestions());
    if (UsernameInputField) UsernameInputField->SetText(SuggestedName(number));
    co_await engine::WaitForSeconds(1.5);

    if (Form) Form->SetActive(true);
    if (Dim) Dim->SetActive(true);
    // A rejected input or a failed request leaves the name empty, so the form stays up until
    // SendName succeeds.
    co_await engine::WaitUntil([] { return HasName(); });

    if (SpeechBubbles.size() > 0 && SpeechBubbles[0]) SpeechBubbles[0]->SetActive(false);
    if (SpeechBubbles.size() > 1 && SpeechBubbles[1]) SpeechBubbles[1]->SetActive(true);
    if (Form) Form->SetActive(false);
    if (Dim) Dim->SetActive(false);
    // HasName has just held, so the account is read without another check. The name comes from
    // there and not from the input field because the server may have changed it.
    const std::string name = SessionData::Instance()->Basic->Name;
    if (UsernameText) UsernameText->SetText(Strings::Format("EnterNickname_UI_SpeechBubble2", name));
    if (PelkManager* kit = PelkManager::Instance()) {
        kit->SendEvent("nickname_setting_complete");
        kit->SendAnalyticsLog({{"category", std::string("rakm_client_beginner")},
                               {"event_name", std::string("nickname_setting_complete")},
                               {"step", std::int32_t{3}}});
    }
    co_await engine::WaitForSeconds(3);
    if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Lobby", SceneBridgeCanvas::Background::Default);
}

void SetNameSceneController::OnConfirm() {
    if (!UsernameInputFieldFilter) return;
    std::string validated;
    if (!UsernameInputFieldFilter->PlayConfirmProcess(validated)) return;
    // Any difference made by the filter rejects the whole name; the altered text is not sent in
    // its place.
    if (StringFilter::Filter(validated) != validated) {
        if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("Toast_NameWordError"), 2);
        return;
    }
    if (LoadingIndicator) LoadingIndicator->Process(SendName(validated));
    else SendName(validated).Forget();
}

// Takes the name by value, since the task can outlive OnConfirm's local string. It uses no member
// of the controller.
tasks::Task<void> SetNameSceneController::SendName(std::string name) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) co_return;
    C2G::ChangeNameReq req;
    req.newName = name;
    const C2G::ChangeNameRes res = co_await net->SendAndReceive<C2G::ChangeNameRes>(req);
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Error("ChangeNameRes : {}", rk::EnumToString(res.errorCode));
        if (PopupManager* popups = PopupManager::Instance())
            popups->ShowCommonPopup(Strings::Get("Error_Popup_Title"), Strings::Get("Error_NicknameCreateFail"), std::nullopt,
                                    [] { Utilities::System::RestartApplication(); }, /*isActiveCloseButton*/ false,
                                    /*stacking*/ true);
        co_return;
    }
    // This write ends the routine's wait. The name that was sent stands in when the reply carries
    // no changedName.
    if (SessionData::Exists() && SessionData::Instance()->Basic) SessionData::Instance()->Basic->Name = res.changedName.value_or(name);
}
