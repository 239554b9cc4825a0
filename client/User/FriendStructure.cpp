/*
 * Keeps the friend lists in step with the server and tells listeners about additions and
 * deletions. Login and reconnect send two list requests, whose replies replace Friends and
 * ReceivedRequests as a whole. Accept and request alerts are used for their sender UID alone: it
 * waits in a pending set while the full record is fetched, and ApplyRecord then decides from those
 * sets where the record goes. Accepting or rejecting a request here changes the local lists and
 * sends nothing.
 */
#include "client/User/FriendStructure.h"

#include <algorithm>

#include "client/User/BasicStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

using rk::proto::OrDefault;

namespace {

using FriendList = std::optional<std::vector<std::optional<FriendPlayerInfo>>>;

// A missing list gives an empty vector and empty entries are dropped, so the stored lists hold
// real records only.
std::vector<FriendPlayerInfo> Present(const FriendList& list) {
    std::vector<FriendPlayerInfo> out;
    for (const auto& entry : OrDefault(list))
        if (entry) out.push_back(*entry);
    return out;
}

// A missing tag reads as empty, so tags can be compared without a presence test. The result can
// refer into info and must not outlive it.
const rk::proto::WireString& TagOf(const FriendPlayerInfo& info) { return OrDefault(info.PlayerTag); }

}  // namespace

std::int64_t SessionData::FriendStructure::OwnUid() const { return Session().Basic->UID; }

std::vector<FriendPlayerInfo> SessionData::FriendStructure::FriendsExceptMe() const {
    std::vector<FriendPlayerInfo> out;
    for (const FriendPlayerInfo& f : Friends)
        if (IsNotMe(f)) out.push_back(f);
    return out;
}

// Counts in place; taking the size of FriendsExceptMe would copy the records.
std::int32_t SessionData::FriendStructure::FriendCountExceptMe() const {
    return static_cast<std::int32_t>(std::count_if(Friends.begin(), Friends.end(), [this](const FriendPlayerInfo& f) { return IsNotMe(f); }));
}

// The default also applies while no configuration table is loaded. With a limit of 10, ten friends
// and the own entry make 11 entries but a count of 10, so the result is true; nine friends give
// false.
bool SessionData::FriendStructure::IsMaxFriend() const {
    const auto& config = Tables::Config();
    const std::int32_t max = config ? ConfigTableExtension::GetIntValue(*config, "FriendMax", DefaultFriendMax) : DefaultFriendMax;
    return FriendCountExceptMe() >= max;
}

bool SessionData::FriendStructure::IsNotMe(const FriendPlayerInfo& x) const { return x.PlayerUID != OwnUid(); }

// Also true for the player's own tag while the own entry is listed, because the lookup does not
// filter it out.
bool SessionData::FriendStructure::IsMyFriend(const std::string& playerTag) const { return TryGetFriend(playerTag) != nullptr; }

// The pointer leads into Friends: adding, deleting, sorting or replacing entries can invalidate it
// or leave it on another friend.
const FriendPlayerInfo* SessionData::FriendStructure::TryGetFriend(std::int64_t uid) const {
    for (const FriendPlayerInfo& f : Friends)
        if (f.PlayerUID == uid) return &f;
    return nullptr;
}

const FriendPlayerInfo* SessionData::FriendStructure::TryGetFriend(const std::string& playerTag) const {
    for (const FriendPlayerInfo& f : Friends)
        if (TagOf(f) == playerTag) return &f;
    return nullptr;
}

// Reads the values at the time of the call. A copy stored in Friends does not follow later
// changes; ApplyFullList builds a new one.
FriendPlayerInfo SessionData::FriendStructure::GetMyselfInfo() const {
    FriendPlayerInfo me;
    me.PlayerUID = Session().Basic->UID;
    me.PlayerTag = Session().Basic->Tag;
    me.PlayerName = Session().Basic->Name;
    me.TrophyCount = Session().Trophy->TotalTrophy();
    me.ProfileIconMasterID = Session().Item->SelectedProfileIconID;
    return me;
}

// Cuts the detailed record down to the list form, so that both kinds of fetch reply can go through
// ApplyRecord. A missing name or tag becomes a present but empty string.
std::optional<FriendPlayerInfo> SessionData::FriendStructure::ExtractFriendInfo(const std::optional<FriendPlayerInfoDetail>& detail) {
    if (!detail) return std::nullopt;
    FriendPlayerInfo info;
    info.PlayerUID = detail->PlayerUID;
    info.TrophyCount = detail->TrophyCount;
    info.ProfileIconMasterID = detail->ProfileIconMasterID;
    info.PlayerName = OrDefault(detail->PlayerName);
    info.PlayerTag = OrDefault(detail->PlayerTag);
    info.IsOnline = detail->IsOnline;
    info.RegDate = detail->RegDate;
    info.UpdDate = detail->UpdDate;
    return info;
}

// Neither looks for duplicates nor sorts: ApplyRecord searches for an existing entry first, and
// OnAcceptRequest sorts afterwards. Adding A to an empty list gives size 1, so the own entry is
// appended and the event is raised twice, for A and then for the player.
void SessionData::FriendStructure::AddFriend(const FriendPlayerInfo& info) {
    Friends.push_back(info);
    OnFriendAddCompleted.Invoke(info);
    // The own entry joins the first friend.
    if (Friends.size() == 1 && TryGetFriend(Session().Basic->Tag) == nullptr) {
        Friends.push_back(GetMyselfInfo());
        OnFriendAddCompleted.Invoke(Friends.back());
    }
}

// Deleting A from a list of A and the own entry leaves size 1, so the own entry goes too and the
// event is raised twice.
void SessionData::FriendStructure::DeleteFriend(const std::string& playerTag) {
    auto it = std::find_if(Friends.begin(), Friends.end(), [&](const FriendPlayerInfo& f) { return TagOf(f) == playerTag; });
    if (it == Friends.end()) {
        rk::Log::Warning("#{} has already been deleted.", playerTag);
        return;
    }
    Friends.erase(it);
    OnFriendDeleteCompleted.Invoke(playerTag);
    // A list without friends is empty: the own entry goes with the last friend.
    if (Friends.size() == 1 && Friends.front().PlayerUID == OwnUid()) {
        // Copied because clear destroys the record that holds the tag, and the event still has to
        // pass it.
        const std::string ownTag = TagOf(Friends.front());
        Friends.clear();
        OnFriendDeleteCompleted.Invoke(ownTag);
    }
}

void SessionData::FriendStructure::OnAcceptRequest(const std::string& playerTag) {
    auto it = std::find_if(ReceivedRequests.begin(), ReceivedRequests.end(),
                           [&](const FriendPlayerInfo& f) { return TagOf(f) == playerTag; });
    if (it == ReceivedRequests.end()) {
        rk::Log::Warning("#{}'s request has already been accepted.", playerTag);
        return;
    }
    // A copy is needed: erase invalidates the iterator, and the record is used after it.
    const FriendPlayerInfo accepted = *it;
    ReceivedRequests.erase(it);
    AddFriend(accepted);
    // AddFriend appends at the end, so the trophy order is restored here, after
    // OnFriendAddCompleted has been raised.
    SortFriendsByTrophy();
}

void SessionData::FriendStructure::OnRejectRequest(const std::string& playerTag) {
    auto it = std::find_if(ReceivedRequests.begin(), ReceivedRequests.end(),
                           [&](const FriendPlayerInfo& f) { return TagOf(f) == playerTag; });
    if (it == ReceivedRequests.end()) {
        rk::Log::Warning("Player {} is already been removed from ReceivedRequests", playerTag);
        return;
    }
    ReceivedRequests.erase(it);
}

// Highest count first. std::sort is not stable, so friends with equal counts may change places.
void SessionData::FriendStructure::SortFriendsByTrophy() {
    std::sort(Friends.begin(), Friends.end(),
              [](const FriendPlayerInfo& a, const FriendPlayerInfo& b) { return a.TrophyCount > b.TrophyCount; });
}

void SessionData::FriendStructure::RefreshFriendsOnlineState() {
    if (NetworkManager* net = NetworkManager::Instance()) net->SendForget(C2G::RefreshFriendOnOfflineReq{});
}

// The requests of this class are sent without a reply handler, so their replies reach it through
// these registrations.
void SessionData::FriendStructure::OnInitialize() {
    Follow(&FriendStructure::OnLoginRes);
    Follow(&FriendStructure::OnReconnectRes);
    Follow(&FriendStructure::OnGetFriendInfoListRes);
    Follow(&FriendStructure::OnRefreshFriendOnOfflineRes);
    Follow(&FriendStructure::OnGetFriendRequestListRes);
    Follow(&FriendStructure::OnSearchFriendRes);
    Follow(&FriendStructure::OnGetFriendRecommendListRes);
    Follow(&FriendStructure::OnGetFriendInfoRes);
    Follow(&FriendStructure::OnGetFriendInfoDetailRes);
    Follow(&FriendStructure::OnAlertFriendDeleteSig);
    Follow(&FriendStructure::OnAlertFriendAcceptSig);
    Follow(&FriendStructure::OnAlertFriendRequestSig);
}

// Both requests carry the own UID, so Session().Basic must already hold it when this runs.
void SessionData::FriendStructure::RequestLists() {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::GetFriendInfoListReq list;
    list.playerUID = OwnUid();
    net->SendForget(list);
    C2G::GetFriendRequestListReq requests;
    requests.playerUID = OwnUid();
    net->SendForget(requests);
}

void SessionData::FriendStructure::RequestFriendInfo(std::int64_t friendUid) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::GetFriendInfoReq req;
    req.playerUID = OwnUid();
    req.friendPlayerUID = friendUid;
    net->SendForget(req);
}

void SessionData::FriendStructure::OnLoginRes(const C2G::LoginRes& res) {
    if (res.errorCode == MsgErrorCode::Success) RequestLists();
}
void SessionData::FriendStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    if (res.errorCode == MsgErrorCode::Success) RequestLists();
}

void SessionData::FriendStructure::ApplyFullList(const FriendList& list) {
    Friends = Present(list);
    // Added before the sort so that the player lands at the right trophy position. No add or
    // delete events are raised for a full list.
    Friends.push_back(GetMyselfInfo());
    SortFriendsByTrophy();
    // The full list supersedes alerts still waiting; a record arriving later can refresh a listed
    // friend but is no longer added through this set.
    PendingAddedFriends.clear();
}

void SessionData::FriendStructure::OnGetFriendInfoListRes(const C2G::GetFriendInfoListRes& res) {
    ApplyFullList(res.FriendPlayerInfos);
}
void SessionData::FriendStructure::OnRefreshFriendOnOfflineRes(const C2G::RefreshFriendOnOfflineRes& res) {
    ApplyFullList(res.FriendPlayerInfos);
    OnRefreshFriendsOnlineCompleted.Invoke();
}
void SessionData::FriendStructure::OnGetFriendRequestListRes(const C2G::GetFriendRequestListRes& res) {
    ReceivedRequests = Present(res.FriendPlayerInfos);
    // ReceivedRequests is appended to without a duplicate check, so a late record of a sender
    // already in the new list must not find its UID pending.
    PendingReceivedRequests.clear();
}
void SessionData::FriendStructure::OnSearchFriendRes(const C2G::SearchFriendRes& res) {
    SearchedPlayers = Present(res.FriendPlayerInfos);
}
void SessionData::FriendStructure::OnGetFriendRecommendListRes(const C2G::GetFriendRecommendListRes& res) {
    RecommendedPlayers = Present(res.FriendPlayerInfos);
}

// Tries three cases in order: refresh of a listed friend, a newly confirmed friend, a new request.
// A record that fits none is dropped, so fetching an arbitrary UID adds nobody.
void SessionData::FriendStructure::ApplyRecord(const FriendPlayerInfo& record) {
    for (FriendPlayerInfo& f : Friends)
        if (TagOf(f) == TagOf(record)) {
            // The entry keeps its position even if its trophy count changed, and no event is
            // raised.
            f = record;
            return;
        }
    // erase returns the number of removed elements, so the UID is tested and used up in one step
    // and a repeated reply finds nothing pending.
    if (PendingAddedFriends.erase(record.PlayerUID) > 0) {
        AddFriend(record);
        return;
    }
    if (PendingReceivedRequests.erase(record.PlayerUID) > 0) {
        ReceivedRequests.push_back(record);
        OnReceivedFriendRequestFromOtherCompleted.Invoke(record);
    }
}

void SessionData::FriendStructure::OnGetFriendInfoRes(const C2G::GetFriendInfoRes& res) {
    if (res.friendplayerInfo) ApplyRecord(*res.friendplayerInfo);
}
void SessionData::FriendStructure::OnGetFriendInfoDetailRes(const C2G::GetFriendInfoDetailRes& res) {
    if (auto record = ExtractFriendInfo(res.friendplayerInfo)) ApplyRecord(*record);
}

void SessionData::FriendStructure::OnAlertFriendDeleteSig(const C2G::AlertFriendDeleteSig& sig) {
    // DeleteFriend works by tag, so the UID is resolved first. The tag is copied because a
    // reference into the entry would dangle once it is erased; an unknown sender is ignored.
    if (const FriendPlayerInfo* gone = TryGetFriend(sig.senderUID)) DeleteFriend(std::string(TagOf(*gone)));
}
void SessionData::FriendStructure::OnAlertFriendAcceptSig(const C2G::AlertFriendAcceptSig& sig) {
    // Stored before the request goes out, so the reply finds the UID pending.
    PendingAddedFriends.insert(sig.senderUID);
    RequestFriendInfo(sig.senderUID);
}
void SessionData::FriendStructure::OnAlertFriendRequestSig(const C2G::AlertFriendRequestSig& sig) {
    PendingReceivedRequests.insert(sig.senderUID);
    RequestFriendInfo(sig.senderUID);
}
