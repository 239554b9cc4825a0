#pragma once
// The result scene's controller: opens the winner panel first when the server sent a room
// result, then the friendly-match panel (custom rooms) or the result panel.
#include "platform/engine/Component.h"

class WinnerPanel;
class ResultPanel;
class FriendlyMatchResultPanel;

class ResultSceneController final : public engine::Component {
public:
    engine::Ref<WinnerPanel> WinnerPanelView;
    engine::Ref<ResultPanel> ResultPanelView;
    engine::Ref<FriendlyMatchResultPanel> FriendlyMatchResultPanelView;

    void OnExitFromWinnerPanel();

protected:
    void OnStart() override;
};

// Registers the "Result" scene (replacing an earlier one of that name) and its prefabs.
void RegisterResultScene();
