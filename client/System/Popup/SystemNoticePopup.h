#pragma once
// The toast: a short notice that fades in over 0.2 s, stays, fades out over its last 0.2 s and
// closes itself. It has no blocker (taps go through) and does not close on matchmaking success.
#include <string>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Graphic.h"

class SystemNoticePopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/SystemNoticePopup";
    static constexpr float FadeTime = 0.2f;

    engine::Ref<engine::CanvasGroup> AlphaGroup;
    engine::Ref<engine::Text> MessageText;

    void SetMessage(const std::string& message, float duration);
    float Duration() const { return duration_; }
    // Starts the fade routine (no matchmaking subscription).
    void OnOpen() override;

protected:
    void OnCloned(const engine::CloneMap& map) override {
        PopupBase::OnCloned(map);
        AlphaGroup = map.Remap(AlphaGroup);
        MessageText = map.Remap(MessageText);
    }

private:
    engine::Routine Fade();
    float duration_ = 0;
};
