#pragma once
// A developer tool (built only with RK_DEVELOPER_TOOLS): abandons the running match at once and
// loads "Lobby" directly. Yes: while the match plays, the hub goes to FinishLose and stops its
// per-frame update, the room client is disconnected and every runner shut down; in every case
// the match is cleaned up, the page history cleared and the popup closed. No: closes.
#include <string_view>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"

class GameForceExitPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/GameForceExitPopup";

    engine::Ref<engine::Button> YesButton;
    engine::Ref<engine::Button> NoButton;

    void OnClickButtonYes();

protected:
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override {
        PopupBase::OnCloned(map);
        YesButton = map.Remap(YesButton);
        NoButton = map.Remap(NoButton);
    }
};

// The popup's prefab.
void RegisterGameForceExitPopup();
