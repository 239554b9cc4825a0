#pragma once
// The friends page: the friend list as a trophy ranking with the player's own row (tab 0), the
// friend requests received (tab 1), recommended players (tab 2) and the last search's results
// (tab 3, in the body of tab 2). Every change goes to the server behind the blocker and the page
// redraws from the account model's friend lists after the reply. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/PopupMenu.h"
#include "client/Lobby/Poster.h"
#include "client/OutgameCore/UIController.h"
#include "client/System/Filter/Jeml_InputFieldFilter.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/records/SocialRecords.h"

// One row of a friend list.
class UIFriend final : public engine::Component {
public:
    engine::Ref<engine::GameObject> RankView;
    engine::Ref<engine::Text> Rank;
    engine::Ref<engine::GameObject> FirstRank, SecondRank, ThirdRank;
    engine::Ref<::ProfileIcon> ProfileIcon;
    engine::Ref<engine::Text> Name, Club;
    engine::Ref<engine::Image> TrophyIcon;
    engine::Ref<engine::Text> Trophy, LogOutTimeText, IsOnlineText;
    engine::Ref<engine::GameObject> Myself;
    engine::Ref<engine::Button> AcceptButton, RejectButton, RequestButton;
    engine::Ref<engine::Button> RowButton;  // the whole row

    void Setup(int rank, const FriendPlayerInfo& info, bool isSearchedResult);
    void SetOnAcceptListener(std::function<void(engine::GameObject&)> action);
    void SetOnRejectListener(std::function<void(engine::GameObject&)> action);
    void SetOnRequestListener(std::function<void(engine::GameObject&)> action);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Bind(engine::Button* button, std::function<void(engine::GameObject&)> action);
};

// The context menu of a friend row: profile, chat (online friends only), delete.
class PopupMenu_Friend final : public PopupMenu {
public:
    engine::Ref<engine::Button> ShowProfileButton, ChattingButton, DeleteFriendButton;
    void Setup(std::int64_t uid);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class FriendScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::Friend;
    using Data = FriendScreenData;

    engine::Ref<engine::Text> FriendCount;
    engine::Ref<::TabLayout> TabLayout;
    engine::Ref<engine::GameObject> Tab2AlarmDot;
    engine::Ref<engine::Text> EmptyFriend;
    engine::Ref<engine::GameObject> ListDataView;
    engine::Ref<engine::Text> EmptyInvite;
    engine::Ref<engine::Text> ListTitle;
    engine::Ref<engine::Button> RecommendedFriendsButton;
    engine::Ref<engine::GameObject> RequestDataView;
    engine::Ref<Jeml_InputFieldFilter> TagInputField;
    engine::Ref<engine::Button> InviteEventButton;
    engine::Ref<PopupMenu_Friend> MenuButtonPopup;

    void OnEnter() override;
    void OnExit() override;
    void Load(int tab);

    // ---- the data source, by tab id ----
    engine::GameObject* GetLayoutView(int tab) const;
    int GetViewCount(int tab) const;
    engine::GameObject* GetView(int tab, int row) const;
    const FriendPlayerInfo* GetData(int tab, int row) const;
    int NumberOfRowsInGrid(int tab) const;
    void CellForRowAtIndex(int tab, int row, engine::GameObject& cell);

    // ---- row and menu callbacks ----
    void OnClick(engine::GameObject& rowObject);
    void OnClickAccept(engine::GameObject& rowObject);
    void OnClickReject(engine::GameObject& rowObject);
    void OnClickRequest(engine::GameObject& rowObject);
    void OnClickToProfile();
    void OnClickToChatting();
    void OnClickDeleteFriend();
    void OnClickRecommendedFriends();
    void OnConfirmedTagInputField(const std::string& text, bool isSuccess);

    void GotoProfile(const FriendPlayerInfo& entry);
    void GotoChatting(const std::string& playerTag, std::int64_t playerUID);
    void ReloadFriendsCount();
    void ReloadBadges();
    void ReloadFriends();
    void ReloadFriendRequests(std::function<void()> callback = {});

    int TabId() const;
    float SearchCooldown() const { return friendSearchCooldown; }
    int SelectedIndex() const { return selectedIndex; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void SetTab(int tab);
    void ReloadCurrent() { Load(TabId()); }
    void Redraw(int tab);
    const FriendPlayerInfo* EntryOf(engine::GameObject& rowObject) const;
    void Unsubscribe();

    std::int32_t selectedIndex = 0;
    float friendSearchCooldown = 0;
    rk::EventToken addToken_ = 0, deleteToken_ = 0, requestToken_ = 0;
    bool subscribed_ = false;
};

// Registers the page's prefab and the page at its path.
void RegisterFriendScreen();
