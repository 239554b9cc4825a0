#pragma once
// What the lobby asks of its chat panel, which the chat library builds into the lobby page's
// chat slot (LobbyScreenParts) and sets as LobbyScreen::ChattingPanel. The panel writes every
// state it is set to back into the lobby's view data, so the data always tells its state.
#include <cstdint>
#include <memory>
#include <string>

#include "client/Lobby/LobbyViewData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"

class ILobbyChattingPanel : public engine::Component {
public:
    virtual void SetLobbyViewData(std::shared_ptr<LobbyScreenData> data) = 0;
    virtual void SetChattingPanel(ChattingPanelStatus status, const std::string& tag, ChatCollectionType type, std::int64_t uid) = 0;
    virtual bool IsChattingPanelOn() const = 0;
    // The panel's close button, or null.
    virtual engine::Button* CloseButton() const = 0;

protected:
    ILobbyChattingPanel() = default;
    ILobbyChattingPanel(const ILobbyChattingPanel& o) : engine::Component(o) {}
};
