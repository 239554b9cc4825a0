#pragma once
// The social pages' shared road: the paths of the popups they open by path, the small interfaces
// those popups implement, and the two moves that the friends page and the chat panel share (a
// friend's profile, a friend's chat room in the lobby). Main thread only.
#include "client/Lobby/FriendlyMatchPopups.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/records/SocialRecords.h"

namespace SocialPopupPaths {
inline constexpr std::string_view FriendDelete = "Prefabs/UI/Popup/FriendDeletePopup";
inline constexpr std::string_view UsernameChange = "Prefabs/UI/Popup/UsernameChangePopup";
inline constexpr std::string_view TextLanguage = "Prefabs/UI/Popup/TextLanguagePopup";
inline constexpr std::string_view VoiceLanguage = "Prefabs/UI/Popup/VoiceLanguagePopup";
inline constexpr std::string_view AccountDelete = "Prefabs/UI/Popup/AccountDeletePopup";
inline constexpr std::string_view ProfileIconSelect = "Prefabs/UI/Popup/ProfileIconSelectPopup";
inline constexpr std::string_view DunmothProfileSelect = "Prefabs/UI/Popup/DunmothProfileSelectPopup";
inline constexpr std::string_view DunmothDisconnect = "Prefabs/UI/Popup/DunmothDisconnectPopup";
inline constexpr std::string_view AllRakmoor = "Prefabs/UI/Popup/AllRakmoorPopup";
}  // namespace SocialPopupPaths

// The friend delete confirmation: the friend shown and the action after a successful delete.
struct IFriendDeletePopup {
    virtual ~IFriendDeletePopup() = default;
    virtual void Setup(const FriendPlayerInfo& info, std::function<void()> onResponse) = 0;
};

// The rename popup's confirm step (a second instance of the popup).
struct IUsernameChangePopup {
    virtual ~IUsernameChangePopup() = default;
    virtual void SetUserNameChangeConfirm(const std::string& name) = 0;
};

// The profile icon choice: lists the icons afresh each time the profile page opens it.
struct IProfileIconSelectPopup {
    virtual ~IProfileIconSelectPopup() = default;
    virtual void SetProfileIconSelectPopup() = 0;
};

// The account deletion popup is reached through IAccountDeletePopup (client/Lobby/FriendlyMatchPopups.h).

namespace SocialPages {

// Another player's profile: asks for the player's detail behind the blocker and, on success,
// opens the profile page with it (no transition). The own UID only closes what `closeMenu` closes.
void GotoProfile(const FriendPlayerInfo& entry, const std::function<void()>& closeMenu = {});
// Writes the lobby's view data so that the lobby opens the chat room of that friend, and moves
// back to the lobby page (nothing without a lobby in the history).
void GotoChatting(const std::string& playerTag, std::int64_t playerUID);

// What a successful rename tells the page that shows the name (the profile page installs it).
std::function<void(const std::string&)>& UsernameChanged();

}  // namespace SocialPages
