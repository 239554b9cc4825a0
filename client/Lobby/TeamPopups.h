#pragma once
// The party popups the lobby's party block and badge open by path (each is a library of its own
// under client/Lobby/Popup), and what the opener hands them.
#include <string_view>

namespace TeamPopupPaths {
inline constexpr std::string_view TeamUp = "Prefabs/UI/Popup/Team/TeamUpPopup";
inline constexpr std::string_view CodeJoin = "Prefabs/UI/Popup/Team/CodeJoinPopup";
inline constexpr std::string_view ReceivedRequests = "Prefabs/UI/Popup/Team/TeamReceivedRequestsListPopup";
}  // namespace TeamPopupPaths

// The party popup: drawn after a fresh friend list.
struct ITeamUpPopup {
    virtual ~ITeamUpPopup() = default;
    virtual void Setup() = 0;
};

// The list of received invitations (isInvitation) or of join requests to the own party.
struct ITeamReceivedRequestsPopup {
    virtual ~ITeamReceivedRequestsPopup() = default;
    virtual void Setup(bool isInvitation) = 0;
};
