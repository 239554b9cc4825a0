#pragma once
// The player's friends: the friend list (with an entry for the player, built locally, so that the
// list can be shown and sorted with the player among them), the friend requests received, the
// last search and recommendation replies, and the senders of friend alerts whose record is being
// fetched. Counts and candidate queries leave the own entry out.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "protocol/C2G/Friend.h"
#include "protocol/C2G/Login.h"
#include "protocol/records/SocialRecords.h"

class SessionData::FriendStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Friend"; }

    // Raised on every addition to and deletion from Friends (the own entry included).
    rk::Event<const FriendPlayerInfo&> OnFriendAddCompleted;
    rk::Event<const FriendPlayerInfo&> OnReceivedFriendRequestFromOtherCompleted;
    rk::Event<const std::string&> OnFriendDeleteCompleted;
    rk::Event<> OnRefreshFriendsOnlineCompleted;

    std::vector<FriendPlayerInfo> Friends;
    std::vector<FriendPlayerInfo> RecommendedPlayers;
    std::vector<FriendPlayerInfo> SearchedPlayers;
    std::vector<FriendPlayerInfo> ReceivedRequests;
    std::set<std::int64_t> PendingReceivedRequests;
    std::set<std::int64_t> PendingAddedFriends;

    // The list limit when the configuration has no "FriendMax" row.
    static constexpr std::int32_t DefaultFriendMax = 10;

    std::vector<FriendPlayerInfo> FriendsExceptMe() const;
    std::int32_t FriendCountExceptMe() const;
    bool IsMaxFriend() const;
    bool IsNotMe(const FriendPlayerInfo& x) const;
    bool IsMyFriend(const std::string& playerTag) const;
    // The first entry with that UID or tag (the own entry included); null when none.
    const FriendPlayerInfo* TryGetFriend(std::int64_t uid) const;
    const FriendPlayerInfo* TryGetFriend(const std::string& playerTag) const;
    // The own entry, newly built from identity, trophies and profile icon.
    FriendPlayerInfo GetMyselfInfo() const;
    static std::optional<FriendPlayerInfo> ExtractFriendInfo(const std::optional<FriendPlayerInfoDetail>& detail);

    void AddFriend(const FriendPlayerInfo& info);
    void DeleteFriend(const std::string& playerTag);
    void OnAcceptRequest(const std::string& playerTag);
    void OnRejectRequest(const std::string& playerTag);
    void SortFriendsByTrophy();
    // Asks for the online flags again (without waiting); the reply is a full update.
    void RefreshFriendsOnlineState();

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnGetFriendInfoListRes(const C2G::GetFriendInfoListRes& res);
    void OnRefreshFriendOnOfflineRes(const C2G::RefreshFriendOnOfflineRes& res);
    void OnGetFriendRequestListRes(const C2G::GetFriendRequestListRes& res);
    void OnSearchFriendRes(const C2G::SearchFriendRes& res);
    void OnGetFriendRecommendListRes(const C2G::GetFriendRecommendListRes& res);
    void OnGetFriendInfoRes(const C2G::GetFriendInfoRes& res);
    void OnGetFriendInfoDetailRes(const C2G::GetFriendInfoDetailRes& res);
    void OnAlertFriendDeleteSig(const C2G::AlertFriendDeleteSig& sig);
    void OnAlertFriendAcceptSig(const C2G::AlertFriendAcceptSig& sig);
    void OnAlertFriendRequestSig(const C2G::AlertFriendRequestSig& sig);

    void RequestLists();
    void RequestFriendInfo(std::int64_t friendUid);
    void ApplyFullList(const std::optional<std::vector<std::optional<FriendPlayerInfo>>>& list);
    void ApplyRecord(const FriendPlayerInfo& record);
    std::int64_t OwnUid() const;
};
