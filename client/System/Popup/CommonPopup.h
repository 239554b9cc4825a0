#pragma once
// The shared confirm dialog with one or two buttons. It closes before it runs a callback (a
// callback that opens another common popup sees this one closed); its Result is always
// Discard, callers use the callbacks. Always taken from the pool.
#include <functional>
#include <optional>
#include <string>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"

class CommonPopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/CommonPopup";

    engine::Ref<engine::Text> TitleText, CaptionText;
    engine::Ref<engine::Button> OneConfirmButton, TwoConfirmButton, TwoCancelButton;
    engine::Ref<engine::Text> OneConfirmText, TwoConfirmText, TwoCancelText;

    // An empty or missing text hides the label.
    void SetTitle(const std::optional<std::string>& value) { SetLabel(TitleText.Get(), value); }
    void SetCaption(const std::optional<std::string>& value) { SetLabel(CaptionText.Get(), value); }
    // One-button form; a missing okText reads "ButtonOK" (an empty one stays empty).
    void SetButtons(const std::optional<std::string>& okText, std::function<void()> okCallback, bool isActiveCloseButton);
    // Two-button form; missing texts read "ButtonOK" and "ButtonCancel".
    void SetButtons(const std::optional<std::string>& okText, std::function<void()> okCallback,
                    const std::optional<std::string>& cancelText, std::function<void()> cancelCallback,
                    bool isActiveCloseButton);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    static void SetLabel(engine::Text* label, const std::optional<std::string>& value);
    void Confirm();
    void Cancel();
    void ShowCloseButton(bool visible);
    engine::Ref<engine::GameObject> twoButtonsParent_;
    std::function<void()> confirmCallback_, cancelCallback_;
};
