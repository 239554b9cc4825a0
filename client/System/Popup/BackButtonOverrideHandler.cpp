/*
 * Presses a button for the device back key: the per-frame check leaves early unless a press is
 * reported and the button can act. Invoke repeats the button checks because the popup blocker
 * calls it directly.
 */
#include "client/System/Popup/BackButtonOverrideHandler.h"

#include "client/System/Popup/SelectableSound.h"
#include "platform/engine/Engine.h"

engine::Button* BackButtonOverrideHandler::ResolveButton() {
    if (!Button) Button = engine::Ref<engine::Button>(GetGameObject().GetComponent<engine::Button>());
    return Button.Get();
}

void BackButtonOverrideHandler::OnUpdate() {
    if (!GetEngine().GetInput().BackPressed()) return;
    engine::Button* button = ResolveButton();
    if (button == nullptr || !button->GetGameObject().ActiveInHierarchy() || !button->Enabled()) return;
    Invoke();
}

bool BackButtonOverrideHandler::Invoke() {
    // Tested first, so a handler lower in the stack plays no sound and clicks nothing.
    if (stack_.empty() || stack_.back().Get() != this) return false;
    engine::Button* button = ResolveButton();
    if (button == nullptr || !button->GetGameObject().ActiveInHierarchy() || !button->Enabled()) return false;
    if (const auto* sound = button->GetGameObject().GetComponent<SelectableSound>()) sound->Play();
    button->onClick.Invoke();
    return true;
}
