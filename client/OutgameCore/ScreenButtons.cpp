/*
 * Subscribes each button's click when its component starts, after OnCreate has filled in a missing
 * button reference from the same object. A click tells the lobby screen first and navigates
 * afterwards, so the flag is already set when the lobby shows again.
 */
#include "client/OutgameCore/ScreenButtons.h"

#include "platform/engine/OwnedSubscription.h"

void ScreenBackButton::OnCreate() {
    if (!backButton) backButton = engine::Ref<engine::Button>(GetGameObject().GetComponent<engine::Button>());
}

void ScreenBackButton::OnStart() {
    if (engine::Button* b = backButton.Get()) engine::Subscribe(b->onClick, *this, [this] { OnClick(); });
}

void ScreenBackButton::OnClick() {
    UIController* controller = UIController::Instance();
    if (controller == nullptr) return;
    auto* previous = static_cast<UIController::History*>(UIController::PreviousPage());
    if (previous == nullptr) return;
    if (auto* lobby = dynamic_cast<ILobbySignitureScreen*>(previous->screen.Get())) lobby->SetPlaySigniture(false);
    // For the type None, Fetch returns null and the page changes without a transition object.
    controller->MovePrevious(ScreenTransition::Fetch(TransitionType));
}

void ScreenHomeButton::OnCreate() {
    if (!Button) Button = engine::Ref<engine::Button>(GetGameObject().GetComponent<engine::Button>());
}

void ScreenHomeButton::OnStart() {
    if (engine::Button* b = Button.Get()) engine::Subscribe(b->onClick, *this, [this] { OnClick(); });
}

void ScreenHomeButton::OnClick() {
    UIController* controller = UIController::Instance();
    if (controller == nullptr) return;
    // Home may skip several pages, so the lobby is searched among the controller's screens instead
    // of the history.
    for (const auto& r : controller->ScreenBases)
        if (auto* lobby = dynamic_cast<ILobbySignitureScreen*>(r.Get())) {
            lobby->SetPlaySigniture(false);
            break;
        }
    controller->GotoRoot();
}
