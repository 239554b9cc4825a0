#pragma once
// The back and home buttons of the lobby screens. Back returns to the previous page (under the
// transition the resource names), home jumps to the root page; both tell the lobby not to replay
// its units' signature animation, through the small interface the lobby screen implements.
#include "client/OutgameCore/UIController.h"
#include "platform/engine/Controls.h"

// Implemented by the lobby screen: sets "isPlaySigniture" in its view data.
struct ILobbySignitureScreen {
    virtual ~ILobbySignitureScreen() = default;
    virtual void SetPlaySigniture(bool value) = 0;
};

class ScreenBackButton : public engine::Component {
public:
    ScreenTransitionType TransitionType = ScreenTransitionType::None;
    engine::Ref<engine::Button> backButton;  // the button of this object when not set
    // What a click does (nothing on the root page).
    void OnClick();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override { backButton = map.Remap(backButton); }
};

class ScreenHomeButton : public engine::Component {
public:
    engine::Ref<engine::Button> Button;  // the button of this object when not set
    void OnClick();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override { Button = map.Remap(Button); }
};
