#pragma once
// The question before leaving a custom room: yes sends the leave request (the room's pushes then
// take the player back to the lobby); no closes.
#include <string_view>

#include "client/Lobby/FriendlyMatchPopups.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"

class ExitPopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = FriendlyMatchPaths::ExitPopup;
    engine::Ref<engine::Button> YesButton, NoButton;

    void OnClickButtonYes();

protected:
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override;
};

void RegisterExitPopup();
