#pragma once
// What the lobby page asks of the pieces attached to its slots (LobbyScreen::AttachmentPoints).
// A piece's builder (LobbyScreenParts::Install) builds it under its slot and sets the page's
// reference to it; the references are remapped with the page when the page is copied from its
// prefab, so a builder sets them on the prefab's page.
#include <cstdint>

#include "platform/engine/Component.h"

// The mode selector (MatchModeButton).
class ILobbyMatchModeButton : public engine::Component {
public:
    // A new game-mode key of the match manager.
    virtual void Setup(std::int32_t gameModeKey) = 0;
    // On every lobby enter.
    virtual void RefreshGameGradeImage() = 0;

protected:
    ILobbyMatchModeButton() = default;
    ILobbyMatchModeButton(const ILobbyMatchModeButton& o) : engine::Component(o) {}
};

// The lobby guide overlay (LobbyScreenGuide).
class ILobbyScreenGuide : public engine::Component {
public:
    // The guide's robot step is on: the robot's new mark is left as it is.
    virtual bool IsRobotGuideOn() const = 0;
    // The guide's blocker is shown: the package button is not refreshed.
    virtual bool IsBlockerEnabled() const = 0;

protected:
    ILobbyScreenGuide() = default;
    ILobbyScreenGuide(const ILobbyScreenGuide& o) : engine::Component(o) {}
};

// The party block around the own pilot (UITeamLobby). The lobby's ready and cancel-ready
// buttons of the matchmaking control lead here.
class ILobbyTeamLobby : public engine::Component {
public:
    virtual void OnClick_Ready() = 0;
    virtual void OnClick_ReadyCancel() = 0;

protected:
    ILobbyTeamLobby() = default;
    ILobbyTeamLobby(const ILobbyTeamLobby& o) : engine::Component(o) {}
};
