/*
 * Keeps a local copy of the player's team that mostly changes when the server answers, not when a
 * request is sent. OnInitialize ties a handler to each message type. A request that needs an
 * answer goes through TeamBlocking, whose callback mainly shows toasts and edits the pending
 * lists, while whole-team loads happen in the followed handlers. Several replies, such as those to
 * create and accept, therefore have both a callback and a followed handler. Handlers change the
 * maps first and raise the update events afterwards, so that subscribers read finished data. The
 * stored team code decides HasTeam(), and SetTeamCode is the one place that writes it.
 */
#include "client/User/TeamStructure.h"

#include <algorithm>
#include <set>

#include "client/User/MatchLink.h"
#include "client/System/Strings.h"
#include "client/User/AccountPopups.h"
#include "client/User/BasicStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"

using rk::proto::OrDefault;

namespace {

// Team codes are ASCII; other bytes pass unchanged.
std::string UpperCased(std::string text) {
    // Only bytes from 'a' to 'z' change, whatever the locale: 'c' is 99 - 97 + 65 = 67, which is
    // 'C', so "ab-1" becomes "AB-1".
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// An absent map becomes an empty one, so a list the server leaves out clears the local list
// instead of keeping old entries.
template <typename Map>
Map CopyOf(const std::optional<Map>& map) {
    return map ? *map : Map{};
}

}  // namespace

std::int64_t SessionData::TeamStructure::OwnUid() const { return Session().Basic->UID; }

// Gives null both for an unknown uid and for an entry without a record. The pointer leads into
// TeamMembersInfo, so writes through it change the model, and it must not be used once that entry
// is erased.
TeamMemberInfo* SessionData::TeamStructure::Member(std::int64_t uid) {
    auto* entry = TeamMembersInfo.Find(uid);
    return (entry && *entry) ? &**entry : nullptr;
}

void SessionData::TeamStructure::Toast(std::string_view key, bool lobbyOnly) const {
    AccountPopups().ShowToast(Strings::Get(key), ToastSeconds, lobbyOnly);
}
// The text stored under the key is a format string that takes the name as its argument.
void SessionData::TeamStructure::ToastWithName(std::string_view key, const std::string& name, bool lobbyOnly) const {
    AccountPopups().ShowToast(Strings::Format(key, name), ToastSeconds, lobbyOnly);
}

// --- state -------------------------------------------------------------------------------

void SessionData::TeamStructure::SetTeamCode(const std::string& value) {
    if (value.empty()) {
        // The date goes back to its default even when there was no team, but the left event needs
        // a stored code, so clearing twice raises it once.
        RegisteredDate = {};
        if (!teamCode_.empty()) OnLeftFromTeam.Invoke();
    } else {
        // The date is renewed on every non-empty value, also when the same code arrives again with
        // a refresh.
        RegisteredDate = Session().Time->UtcNow();
        OnJoinedTeam.Invoke();
    }
    // Stored last, so HasTeam() and TeamCode() still give the old state inside the two events: a
    // player joining a first team sees HasTeam() false there. "ab12" is kept as "AB12".
    teamCode_ = UpperCased(value);
}

// Replaces the team's data as a whole; nothing is merged. The code is set first, so subscribers of
// the joined and left events still find the previous maps, and OnTeamUpdated is the first event
// raised with all of them replaced.
void SessionData::TeamStructure::OnGetTeamSpecificInfo(const TeamInfo& teamInfo) {
    SetTeamCode(OrDefault(teamInfo.teamCode));
    TeamMembersInfo = CopyOf(teamInfo.teamMembers);
    InvitationsSent = CopyOf(teamInfo.invitedMemberCandidates);
    JoinRequestsReceived = CopyOf(teamInfo.receivedJoinRequestMembers);
    OnTeamUpdated.Invoke();
    OnReceivedRequestsUpdated.Invoke();
}

// Loads the team part through OnGetTeamSpecificInfo, then the two lists that belong to the player
// and exist without a team.
void SessionData::TeamStructure::OnGetTeamFullInfo(const C2G::GetPlayerTeamInfoRes& res) {
    const PlayerTeamInfo& info = OrDefault(res.playerTeamInfo);
    OnGetTeamSpecificInfo(OrDefault(info.teamInfo));
    InvitationsReceived = CopyOf(info.receivedInvitedTeamList);
    JoinRequestsSent = CopyOf(info.joinRequestedTeamList);
    OnPersonalRequestsUpdated.Invoke();
    // Already raised once inside OnGetTeamSpecificInfo, but InvitationsReceived was still the old
    // list then, so its viewers need this second call.
    OnReceivedRequestsUpdated.Invoke();
}

// SetTeamCode comes before the maps are emptied, so OnLeftFromTeam subscribers can still read who
// was in the team. InvitationsReceived and JoinRequestsSent stay, as they do not depend on having
// a team.
void SessionData::TeamStructure::ClearTeamSpecificInfo() {
    SetTeamCode("");
    TeamMembersInfo.clear();
    InvitationsSent.clear();
    JoinRequestsReceived.clear();
    OnTeamUpdated.Invoke();
}

// Also empties InvitationsSent, which OnGetTeamSpecificInfo fills. A caller that wants to keep the
// invitations of a newly loaded team must call this before loading it.
void SessionData::TeamStructure::ClearPersonalRequests() {
    InvitationsSent.clear();
    InvitationsReceived.clear();
    JoinRequestsSent.clear();
    OnPersonalRequestsUpdated.Invoke();
}

void SessionData::TeamStructure::ClearTeamFullInfo() {
    ClearTeamSpecificInfo();
    ClearPersonalRequests();
}

// Any state but none drops the pending requests: going from 0 to 1 clears them, going back to 0
// leaves the lists as they are.
void SessionData::TeamStructure::OnMatchStateChanged(std::int32_t state) {
    if (state != MatchStateNone) ClearPersonalRequests();
}

void SessionData::TeamStructure::OnCompleteMatchmakingSig(const C2G::CompleteMatchmakingSig&) {
    if (!HasTeam()) return;
    for (auto& [uid, member] : TeamMembersInfo)
        if (member) {
            // Readiness is used up by the match that was found, so members have to declare it
            // again for the next one.
            member->isReady = false;
            member->isInGame = true;
        }
}

void SessionData::TeamStructure::OnEndGameRoomSig(const C2G::EndGameRoomSig& sig) {
    IMatchLink* match = GetMatchLink(false);
    // A signal for another match, or one where either side has no match ID, must not bring the
    // members out of the current game.
    if (match == nullptr || !sig.matchID || !match->CurrentMatchID() || *sig.matchID != *match->CurrentMatchID() || !HasTeam())
        return;
    for (auto& [uid, member] : TeamMembersInfo)
        if (member) member->isInGame = false;
    OnTeamUpdated.Invoke();
}

// Copies the current selection into the player's own member record; nothing is sent from here. The
// counter and OnTeamUpdated also run without a team, so listeners hear of each selection change.
void SessionData::TeamStructure::UpdateOwnSelectedUnitChange() {
    ++selectionChanges_;
    if (HasTeam())
        if (TeamMemberInfo* own = Member(OwnUid())) {
            // EnsurePresent provides a record to write into when the member came without one. Only
            // the ID is set here; the skin is handled by UpdateOwnEquippedSkin.
            rk::proto::EnsurePresent(own->pilotInfo).PilotMasterID = Session().Pilot->SelectedID;
            rk::proto::EnsurePresent(own->robotInfo).robotMasterID = Session().Robot->SelectedID;
        }
    OnTeamUpdated.Invoke();
}

void SessionData::TeamStructure::UpdateOwnEquippedSkin() {
    if (!HasTeam()) return;
    TeamMemberInfo* own = Member(OwnUid());
    const PilotData* pilot = Session().Pilot->TryGet(Session().Pilot->SelectedID);
    // Without an own member record or data for the selected pilot there is nothing to copy, and no
    // event is raised.
    if (own == nullptr || pilot == nullptr) return;
    rk::proto::EnsurePresent(own->pilotInfo).SkinMasterID = pilot->SelectedSkinId;
    OnTeamUpdated.Invoke();
}

// The two options exclude each other when switched on: with IsLookingForTeam true, turning this on
// sends true here and false there. Turning one off leaves the other alone.
void SessionData::TeamStructure::SetDoNotDisturbToggle(bool isOn) {
    DoNotDisturb = isOn;
    if (isOn) IsLookingForTeam = false;
    SendOptions();
}

void SessionData::TeamStructure::SetLookingForTeamToggle(bool isOn) {
    IsLookingForTeam = isOn;
    if (isOn) DoNotDisturb = false;
    SendOptions();
}

// Sends both flags together, because one toggle may have changed both. The local values stand even
// if there is no network manager to send them.
void SessionData::TeamStructure::SendOptions() {
    C2G::TeamOptionChangeReq req;
    req.doNotDisturb = DoNotDisturb;
    req.isLookingForTeam = IsLookingForTeam;
    if (NetworkManager* net = NetworkManager::Instance()) net->SendForget(req);
}

// --- queries -----------------------------------------------------------------------------

bool SessionData::TeamStructure::IsHost(std::int64_t uid) const {
    if (!HasTeam()) return false;
    const auto* member = TeamMembersInfo.Find(uid);
    // An unknown uid and an entry without a record both count as not being host.
    return member && *member && (*member)->isLeader;
}

// The leader's own flag is not looked at, so a leader alone, or an empty map, counts as ready. A
// leader with two members, one of them not ready, gives false.
bool SessionData::TeamStructure::IsEveryoneReady() const {
    for (const auto& [uid, member] : TeamMembersInfo)
        if (member && !member->isLeader && !member->isReady) return false;
    return true;
}

// Unlike the ready check this includes the leader. An empty map gives true.
bool SessionData::TeamStructure::IsEveryoneOnline() const {
    for (const auto& [uid, member] : TeamMembersInfo)
        if (member && member->isOffline) return false;
    return true;
}

bool SessionData::TeamStructure::HasDuplicateRakmoor() const {
    std::set<std::int32_t> seen;
    for (const auto& [uid, member] : TeamMembersInfo) {
        if (!member) continue;
        // insert reports false in second when the ID is already in the set: with pilots 7, 9, 7
        // the third insert fails and the answer is true.
        if (!seen.insert(OrDefault(member->pilotInfo).PilotMasterID).second) return true;
    }
    return false;
}

// Compares the uid inside each record and not the map key, so an entry without a record never
// counts as invited here.
bool SessionData::TeamStructure::IsInvited(std::int64_t uid) const {
    for (const auto& [key, candidate] : InvitationsSent)
        if (candidate && candidate->playerUID == uid) return true;
    return false;
}

bool SessionData::TeamStructure::IsInMyJoinRequestsSent(std::int64_t uid) const {
    TeamJoinRequestInfo unused;
    return TryGetJoinRequestInfoWithUID(uid, unused);
}

// JoinRequestsSent is keyed by team code, so finding a request by the receiving player takes a
// scan. The first match in map order wins, and info is left untouched when the result is false.
bool SessionData::TeamStructure::TryGetJoinRequestInfoWithUID(std::int64_t uid, TeamJoinRequestInfo& info) const {
    for (const auto& [code, request] : JoinRequestsSent)
        if (request && request->recvPlayerUID == uid) {
            info = *request;
            return true;
        }
    return false;
}

std::vector<FriendPlayerInfo> SessionData::TeamStructure::GetCandidates(bool isIncludingCurrentInvitees) const {
    std::vector<FriendPlayerInfo> out;
    for (const FriendPlayerInfo& f : Session().Friend->FriendsExceptMe()) {
        // Looks up the map key, so an entry that has no record still hides the friend.
        if (!isIncludingCurrentInvitees && InvitationsSent.Contains(f.PlayerUID)) continue;
        if (!f.IsOnline || IsInMyTeam(f.PlayerUID)) continue;
        out.push_back(f);
    }
    // The sort must be stable, since friends with equal flag and trophies are meant to keep their
    // friend-list order.
    std::stable_sort(out.begin(), out.end(), [](const FriendPlayerInfo& a, const FriendPlayerInfo& b) {
        const bool la = OrDefault(a.TeamInfo).isLookingForTeam, lb = OrDefault(b.TeamInfo).isLookingForTeam;
        // Reached only when the flags differ; otherwise trophies decide. A looking with 900, B not
        // looking with 100 and C not looking with 500 come out as C, B, A.
        if (la != lb) return !la;
        return a.TrophyCount > b.TrophyCount;
    });
    return out;
}

// --- requests ----------------------------------------------------------------------------

namespace {
// Sends a request and passes the reply to onReply along with the structure. Res has to be named by
// the caller because no parameter reveals it. Without a network manager nothing is sent and
// onReply never runs.
template <typename Res, typename Req, typename S, typename F>
void TeamBlocking(const std::shared_ptr<S>& self, Req req, F onReply) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    // The pending request holds only a weak reference, so it does not keep the structure alive
    // after the session lets go of it.
    std::weak_ptr<S> weak = self;
    NetworkManagerExtensions::SendWithBlocking<Res>(*net, std::move(req), [weak, onReply = std::move(onReply)](const Res& res) {
        // A reply that arrives after the structure is gone is dropped. The locked pointer keeps
        // the structure alive until onReply returns. The closure is not mutable, so onReply has to
        // be callable as const.
        if (auto s = weak.lock()) onReply(*s, res);
    });
}
// For requests without a reply callback; any effect on the model arrives through the followed
// handlers.
template <typename Req>
void Forget(const Req& req) {
    if (NetworkManager* net = NetworkManager::Instance()) net->SendForget(req);
}
}  // namespace

void SessionData::TeamStructure::RequestTeamFullInfo() {
    TeamBlocking<C2G::GetPlayerTeamInfoRes>(Self<TeamStructure>(), C2G::GetPlayerTeamInfoReq{},
                                        [](TeamStructure& s, const C2G::GetPlayerTeamInfoRes& res) { s.OnRequestTeamFullInfoReply(res); });
}

// Only marks that a first full load succeeded. The data itself is stored by OnGetTeamFullInfo,
// which takes the same reply type. Nothing here resets the flag, so a later failure leaves it
// true.
void SessionData::TeamStructure::OnRequestTeamFullInfoReply(const C2G::GetPlayerTeamInfoRes& res) {
    if (res.errorCode == MsgErrorCode::Success) IsInitialized = true;
}

void SessionData::TeamStructure::CreateTeam(std::function<void()> callback) {
    TeamBlocking<C2G::TeamCreateRes>(Self<TeamStructure>(), C2G::TeamCreateReq{},
                                 [callback = std::move(callback)](TeamStructure&, const C2G::TeamCreateRes& res) {
                                     // The callback may be empty, and it is not told about
                                     // failures. Loading the new team is the job of
                                     // OnTeamCreateRes.
                                     if (res.errorCode == MsgErrorCode::Success && callback) callback();
                                 });
}

// Leaves the local team in place; OnTeamLeaveSelfSig clears it when the server confirms.
void SessionData::TeamStructure::LeaveTeam() {
    C2G::TeamLeaveReq req;
    req.teamID = teamCode_;
    Forget(req);
}

// Only the uid goes out; the candidate's other fields are not sent. InvitationsSent is not touched
// here either, its entry comes with OnTeamInviteToMembersSig.
void SessionData::TeamStructure::SendInvitation(const TeamMemberCandidateInfo& candidate) {
    C2G::TeamInviteReq req;
    req.invitePlayerUID = candidate.playerUID;
    TeamBlocking<C2G::TeamInviteRes>(Self<TeamStructure>(), req,
                                 [](TeamStructure& s, const C2G::TeamInviteRes& res) { s.OnInvitationReply(res); });
}

void SessionData::TeamStructure::SendInvitation(const FriendPlayerInfo& info) {
    TeamMemberCandidateInfo candidate;
    candidate.name = OrDefault(info.PlayerName);
    candidate.playerUID = info.PlayerUID;
    candidate.profileIconMasterID = info.ProfileIconMasterID;
    candidate.totalTrophyCount = info.TrophyCount;
    SendInvitation(candidate);
}

// Searches the current candidates, so a player who is offline, already in the team, already
// invited or not a friend gets no request, and no toast says so.
void SessionData::TeamStructure::SendInvitation(std::int64_t uid) {
    for (const FriendPlayerInfo& f : GetCandidates(false))
        if (f.PlayerUID == uid) {
            SendInvitation(f);
            return;
        }
}

// Only informs the player. Codes without a case of their own share the general error text.
void SessionData::TeamStructure::OnInvitationReply(const C2G::TeamInviteRes& res) {
    switch (res.errorCode) {
        case MsgErrorCode::Success: Toast("System_Invite_Send", false); break;
        case MsgErrorCode::TeamErrorAlreadyInvited: Toast("System_Invite_Fail_Invitation", false); break;
        case MsgErrorCode::TeamErrorMaxInvitation: Toast("System_Invite_Fail_SendLimit", false); break;
        default: Toast("System_Invite_Fail_Error", false); break;
    }
}

void SessionData::TeamStructure::SendJoinRequest(const std::string& teamId) {
    C2G::TeamJoinRequestReq req;
    req.teamCode = teamId;
    // teamId is captured by value because the reply comes after this call has returned, when the
    // caller's string may be gone.
    TeamBlocking<C2G::TeamJoinRequestRes>(Self<TeamStructure>(), req, [teamId](TeamStructure& s, const C2G::TeamJoinRequestRes& res) {
        s.OnJoinRequestReply(teamId, res);
    });
}

void SessionData::TeamStructure::SendJoinRequest(const FriendPlayerInfo& info) {
    SendJoinRequest(OrDefault(OrDefault(info.TeamInfo).teamCode));
}

void SessionData::TeamStructure::OnJoinRequestReply(const std::string& teamId, const C2G::TeamJoinRequestRes& res) {
    switch (res.errorCode) {
        case MsgErrorCode::Success:
            // Filed under the code that was asked for, the key by which IsInMyJoinRequestsSent
            // finds it. The list changes before the two events so that subscribers see the new
            // request.
            JoinRequestsSent.Insert(teamId, res.joinRequestInfo);
            OnTeamUpdated.Invoke();
            OnPersonalRequestsUpdated.Invoke();
            Toast("System_JoinRequest_Send", false);
            break;
        case MsgErrorCode::TeamErrorMaxPersonalJoinRequest: Toast("System_Invite_Fail_SendLimit", false); break;
        case MsgErrorCode::TeamErrorNotFoundTeam: Toast("System_Invite_Fail_Exist", false); break;
        case MsgErrorCode::TeamErrorMaxJoinReceive: Toast("System_Team_Fail_ReceiveLimit", false); break;
        default: Toast("System_Team_Fail_Error", false); break;
    }
}

void SessionData::TeamStructure::AcceptInvitation(const std::string& teamId) {
    C2G::TeamInviteAcceptReq req;
    req.teamCode = teamId;
    TeamBlocking<C2G::TeamInviteAcceptRes>(Self<TeamStructure>(), req, [teamId](TeamStructure& s, const C2G::TeamInviteAcceptRes& res) {
        s.OnAcceptInvitationReply(teamId, res);
    });
}

void SessionData::TeamStructure::OnAcceptInvitationReply(const std::string& teamId, const C2G::TeamInviteAcceptRes& res) {
    // On success OnTeamInviteAcceptRes replaces the whole team from the same reply type, so there
    // is nothing to do here.
    if (res.errorCode == MsgErrorCode::Success) return;
    // Any failure makes the invitation useless to the player, so it is removed by the code that
    // was requested, without relying on what the failed reply contains.
    InvitationsReceived.Erase(teamId);
    OnTeamUpdated.Invoke();
    OnReceivedRequestsUpdated.Invoke();
    Toast(res.errorCode == MsgErrorCode::TeamErrorFullMembers ? "System_Invite_Fail_Full" : "System_Invite_Cancel_Host", true);
}

void SessionData::TeamStructure::RejectInvitation(const std::string& teamId) {
    C2G::TeamInviteRejectReq req;
    req.teamCode = teamId;
    TeamBlocking<C2G::TeamInviteRejectRes>(Self<TeamStructure>(), req, [teamId](TeamStructure& s, const C2G::TeamInviteRejectRes& res) {
        s.OnRejectInvitationReply(teamId, res);
    });
}

// The invitation goes away whatever the result: the player did not want it, and an error only adds
// the toast.
void SessionData::TeamStructure::OnRejectInvitationReply(const std::string& teamId, const C2G::TeamInviteRejectRes& res) {
    if (res.errorCode != MsgErrorCode::Success) Toast("System_Invite_Cancel_Host", true);
    InvitationsReceived.Erase(teamId);
    OnTeamUpdated.Invoke();
    OnReceivedRequestsUpdated.Invoke();
}

void SessionData::TeamStructure::AcceptJoinRequest(std::int64_t uid) {
    C2G::TeamJoinRequestAcceptReq req;
    req.acceptPlayerUID = uid;
    TeamBlocking<C2G::TeamJoinRequestAcceptRes>(Self<TeamStructure>(), req, [uid](TeamStructure& s, const C2G::TeamJoinRequestAcceptRes& res) {
        s.OnAcceptJoinRequestReply(uid, res);
    });
}

// On success the request stays listed until OnTeamJoinRequestAcceptToMembersSig moves the player
// into the members. A failure treats the request as expired and removes it.
void SessionData::TeamStructure::OnAcceptJoinRequestReply(std::int64_t uid, const C2G::TeamJoinRequestAcceptRes& res) {
    if (res.errorCode == MsgErrorCode::Success) return;
    JoinRequestsReceived.Erase(uid);
    OnTeamUpdated.Invoke();
    OnReceivedRequestsUpdated.Invoke();
    Toast("System_JoinRequest_Fail_Expired", true);
}

void SessionData::TeamStructure::RejectJoinRequest(std::int64_t uid) {
    C2G::TeamJoinRequestRejectReq req;
    req.targetPlayerUID = uid;
    TeamBlocking<C2G::TeamJoinRequestRejectRes>(Self<TeamStructure>(), req, [uid](TeamStructure& s, const C2G::TeamJoinRequestRejectRes& res) {
        s.OnRejectJoinRequestReply(uid, res);
    });
}

// Removed on success and on failure alike; the toast is only for a request the server could not
// reject.
void SessionData::TeamStructure::OnRejectJoinRequestReply(std::int64_t uid, const C2G::TeamJoinRequestRejectRes& res) {
    JoinRequestsReceived.Erase(uid);
    OnTeamUpdated.Invoke();
    OnReceivedRequestsUpdated.Invoke();
    if (res.errorCode != MsgErrorCode::Success) Toast("System_JoinRequest_Fail_Expired", true);
}

void SessionData::TeamStructure::KickMember(std::int64_t uid) {
    C2G::TeamKickReq req;
    req.kickPlayerUID = uid;
    TeamBlocking<C2G::TeamKickRes>(Self<TeamStructure>(), req, [uid](TeamStructure& s, const C2G::TeamKickRes& res) { s.OnKickReply(uid, res); });
}

void SessionData::TeamStructure::OnKickReply(std::int64_t uid, const C2G::TeamKickRes& res) {
    // A failed kick leaves the member in place and shows nothing.
    if (res.errorCode != MsgErrorCode::Success) return;
    TeamMembersInfo.Erase(uid);
    OnTeamUpdated.Invoke();
}

// The entry stays in InvitationsSent until OnTeamInviteRequestCancelSig removes it.
void SessionData::TeamStructure::CancelInvitation(std::int64_t uid) {
    C2G::TeamInviteRequestCancelReq req;
    req.cancelPlayerUID = uid;
    Forget(req);
}

// Only the team code identifies the request. OnTeamJoinRequestCancelRes takes it off the list when
// the server agrees.
void SessionData::TeamStructure::CancelJoinRequest(const TeamJoinRequestInfo& info) {
    C2G::TeamJoinRequestCancelReq req;
    req.cancelTeamCode = OrDefault(info.teamCode);
    Forget(req);
}

// --- subscriptions -----------------------------------------------------------------------

void SessionData::TeamStructure::OnInitialize() {
    // Each handler's parameter type names the message it receives. A new message needs its handler
    // added here, or the model will not react to it.
    Follow(&TeamStructure::OnLoginRes);
    Follow(&TeamStructure::OnReconnectRes);
    Follow(&TeamStructure::OnGetTeamFullInfo);
    Follow(&TeamStructure::OnTeamCreateRes);
    Follow(&TeamStructure::OnTeamLeaveSelfSig);
    Follow(&TeamStructure::OnTeamInviteAcceptRes);
    Follow(&TeamStructure::OnTeamInviteSig);
    Follow(&TeamStructure::OnTeamInviteAcceptSig);
    Follow(&TeamStructure::OnTeamInviteRejectSig);
    Follow(&TeamStructure::OnTeamInviteToMembersSig);
    Follow(&TeamStructure::OnTeamInviteRejectTeamMateSig);
    Follow(&TeamStructure::OnTeamInviteRequestCancelSig);
    Follow(&TeamStructure::OnTeamJoinRequestCancelRes);
    Follow(&TeamStructure::OnTeamJoinRequestSig);
    Follow(&TeamStructure::OnTeamJoinRequestAcceptSig);
    Follow(&TeamStructure::OnTeamJoinRequestRejectSig);
    Follow(&TeamStructure::OnTeamJoinRequestAcceptToMembersSig);
    Follow(&TeamStructure::OnTeamJoinRequestRejectSigToMembers);
    Follow(&TeamStructure::OnTeamKickSig);
    Follow(&TeamStructure::OnTeamLeaveSig);
    Follow(&TeamStructure::OnTeamMemberOnOfflineSig);
    Follow(&TeamStructure::OnTeamReadyStateChangeSig);
    Follow(&TeamStructure::OnTeamMemberChangeUnitSig);
    Follow(&TeamStructure::OnTeamMemberMoveToLobbySig);
    // Match states come through the match link and not as a message type, so they need their own
    // subscription, which is skipped when there is no link.
    if (IMatchLink* match = GetMatchLink(true)) {
        // Both functions hold a weak reference, so the subscription does not prolong the
        // structure's life; the second one reports whether the structure still exists.
        std::weak_ptr<TeamStructure> weak = Self<TeamStructure>();
        match->SubscribeMatchState(
            [weak](std::int32_t state) {
                if (auto s = weak.lock()) s->OnMatchStateChanged(state);
            },
            [weak] { return !weak.expired(); });
    }
    Follow(&TeamStructure::OnCompleteMatchmakingSig);
    Follow(&TeamStructure::OnEndGameRoomSig);
}

// Takes over the options stored on the server after a login or reconnect. The fields are written
// directly and not through the toggles, which would send them straight back. A failed reply or one
// without player info keeps the current values.
void SessionData::TeamStructure::ApplyPresence(MsgErrorCode code, const std::optional<PlayerInfo>& info) {
    if (code != MsgErrorCode::Success || !info) return;
    const PresenceData& presence = OrDefault(info->presenceData);
    DoNotDisturb = presence.doNotDisturb;
    IsLookingForTeam = presence.isLookingForTeam;
}

void SessionData::TeamStructure::OnLoginRes(const C2G::LoginRes& res) { ApplyPresence(res.errorCode, res.playerInfo); }
void SessionData::TeamStructure::OnReconnectRes(const C2G::ReconnectRes& res) { ApplyPresence(res.errorCode, res.playerInfo); }

void SessionData::TeamStructure::OnTeamCreateRes(const C2G::TeamCreateRes& res) {
    // This one error is passed over without the warning that the others get.
    if (res.errorCode == MsgErrorCode::ContentErrorGetPilotFullInfoFailed) return;
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Warning("[TeamCreateRes] {}", rk::EnumToString(res.errorCode));
        return;
    }
    OnGetTeamSpecificInfo(OrDefault(res.teamInfo));
    ClearPersonalRequests();
}

// Empties the whole team, where OnTeamLeaveSig removes a single member. A uid that is not among
// the members is ignored, for instance when the team has already been cleared.
void SessionData::TeamStructure::OnTeamLeaveSelfSig(const C2G::TeamLeaveSelfSig& sig) {
    if (IsInMyTeam(sig.leavePlayerUID)) ClearTeamSpecificInfo();
}

void SessionData::TeamStructure::OnTeamInviteAcceptRes(const C2G::TeamInviteAcceptRes& res) {
    if (res.errorCode == MsgErrorCode::Success) {
        // Clearing first makes a player who changes teams raise OnLeftFromTeam before
        // OnJoinedTeam; loading directly would raise only the second. ClearPersonalRequests must
        // also precede the load, or it would wipe the invitations the new team brings.
        ClearTeamSpecificInfo();
        ClearPersonalRequests();
        OnGetTeamSpecificInfo(OrDefault(res.teamInfo));
        return;
    }
    InvitationsReceived.Erase(OrDefault(OrDefault(res.teamInfo).teamCode));
    OnTeamUpdated.Invoke();
    OnReceivedRequestsUpdated.Invoke();
    Toast("System_Invite_Cancel_Host", true);
}

void SessionData::TeamStructure::OnTeamInviteSig(const C2G::TeamInviteSig& sig) {
    if (sig.teamInfo) InvitationsReceived.Insert(OrDefault(sig.teamInfo->teamCode), sig.teamInfo);
    OnPersonalRequestsUpdated.Invoke();
    OnReceivedRequestsUpdated.Invoke();
}

// Moves the player from the invited list to the members, then redraws and announces the name.
// Without a member record only the update event is raised.
void SessionData::TeamStructure::OnTeamInviteAcceptSig(const C2G::TeamInviteAcceptSig& sig) {
    if (sig.teamMemberInfo) {
        TeamMembersInfo.Insert(sig.teamMemberInfo->playerUID, sig.teamMemberInfo);
        InvitationsSent.Erase(sig.teamMemberInfo->playerUID);
    }
    OnTeamUpdated.Invoke();
    if (sig.teamMemberInfo) ToastWithName("SystemChatting_Team2", OrDefault(sig.teamMemberInfo->name), true);
}

void SessionData::TeamStructure::OnTeamInviteRejectSig(const C2G::TeamInviteRejectSig& sig) {
    const auto* entry = InvitationsSent.Find(sig.rejectPlayerUID);
    // An invitation that is no longer listed gives no event and no toast.
    if (entry == nullptr) return;
    // The name is copied before the erase, since entry points into the map. An entry without a
    // record gives an empty name.
    const std::string name = *entry ? std::string(OrDefault((*entry)->name)) : std::string();
    InvitationsSent.Erase(sig.rejectPlayerUID);
    OnTeamUpdated.Invoke();
    ToastWithName("System_Invite_Cancel_Reject", name, true);
}

// Adds an invitation to InvitationsSent as the server reports it, keyed by the invited player's
// uid.
void SessionData::TeamStructure::OnTeamInviteToMembersSig(const C2G::TeamInviteToMembersSig& sig) {
    if (sig.candidateInfo) InvitationsSent.Insert(sig.candidateInfo->playerUID, sig.candidateInfo);
    OnTeamUpdated.Invoke();
}

// Same removal as in OnTeamInviteRejectSig, but without a toast.
void SessionData::TeamStructure::OnTeamInviteRejectTeamMateSig(const C2G::TeamInviteRejectTeamMateSig& sig) {
    InvitationsSent.Erase(sig.receiverUID);
    OnTeamUpdated.Invoke();
}

void SessionData::TeamStructure::OnTeamInviteRequestCancelSig(const C2G::TeamInviteRequestCancelSig& sig) {
    InvitationsSent.Erase(sig.cancelPlayerUID);
    OnTeamUpdated.Invoke();
}

void SessionData::TeamStructure::OnTeamJoinRequestCancelRes(const C2G::TeamJoinRequestCancelRes& res) {
    // If the server refuses the cancellation, the request is still pending and stays listed.
    if (res.errorCode != MsgErrorCode::Success) return;
    JoinRequestsSent.Erase(OrDefault(res.cancelTeamCode));
    OnTeamUpdated.Invoke();
    OnPersonalRequestsUpdated.Invoke();
}

void SessionData::TeamStructure::OnTeamJoinRequestSig(const C2G::TeamJoinRequestSig& sig) {
    if (sig.candidateInfo) JoinRequestsReceived.Insert(sig.candidateInfo->playerUID, sig.candidateInfo);
    OnTeamUpdated.Invoke();
    OnReceivedRequestsUpdated.Invoke();
}

// Clears, then loads, in the same order as OnTeamInviteAcceptRes and for the same reasons.
void SessionData::TeamStructure::OnTeamJoinRequestAcceptSig(const C2G::TeamJoinRequestAcceptSig& sig) {
    ClearTeamSpecificInfo();
    ClearPersonalRequests();
    OnGetTeamSpecificInfo(OrDefault(sig.teamInfo));
}

void SessionData::TeamStructure::OnTeamJoinRequestRejectSig(const C2G::TeamJoinRequestRejectSig& sig) {
    const std::string code = OrDefault(sig.teamCode);
    const auto* entry = JoinRequestsSent.Find(code);
    if (entry == nullptr) return;
    // Taken before the erase below, because the leader's name lives in the entry that is about to
    // go.
    const std::string leader = *entry ? std::string(OrDefault((*entry)->leaderName)) : std::string();
    JoinRequestsSent.Erase(code);
    OnTeamUpdated.Invoke();
    OnPersonalRequestsUpdated.Invoke();
    ToastWithName("System_JoinRequest_Fail_Rejected", leader, true);
}

// Counterpart of OnTeamInviteAcceptSig for a player who asked to join: here the entry leaves
// JoinRequestsReceived, so the received-requests event is raised as well.
void SessionData::TeamStructure::OnTeamJoinRequestAcceptToMembersSig(const C2G::TeamJoinRequestAcceptToMembersSig& sig) {
    if (sig.teamMemberInfo) {
        TeamMembersInfo.Insert(sig.teamMemberInfo->playerUID, sig.teamMemberInfo);
        JoinRequestsReceived.Erase(sig.teamMemberInfo->playerUID);
    }
    OnTeamUpdated.Invoke();
    OnReceivedRequestsUpdated.Invoke();
    if (sig.teamMemberInfo) ToastWithName("SystemChatting_Team2", OrDefault(sig.teamMemberInfo->name), true);
}

void SessionData::TeamStructure::OnTeamJoinRequestRejectSigToMembers(const C2G::TeamJoinRequestRejectSig& sig) {
    JoinRequestsReceived.Erase(sig.rejectPlayerUID);
    OnReceivedRequestsUpdated.Invoke();
}

void SessionData::TeamStructure::OnTeamKickSig(const C2G::TeamKickSig& sig) {
    // When the player is the one kicked, the whole team is dropped. ClearTeamSpecificInfo has
    // already raised OnTeamUpdated, hence the early return.
    if (sig.kickPlayerUID == OwnUid()) {
        ClearTeamSpecificInfo();
        Toast("System_Team_Kicked", true);
        return;
    }
    TeamMembersInfo.Erase(sig.kickPlayerUID);
    OnTeamUpdated.Invoke();
}

void SessionData::TeamStructure::OnTeamLeaveSig(const C2G::TeamLeaveSig& sig) {
    if (!IsInMyTeam(sig.leavePlayerUID)) return;
    TeamMembersInfo.Erase(sig.leavePlayerUID);
    // A newLeaderUID of 0 means the leader stays. If leader 10 leaves and 20 takes over, 10 is
    // erased together with its flag and 20 gets isLeader, so one leader remains.
    if (sig.newLeaderUID != 0)
        if (TeamMemberInfo* leader = Member(sig.newLeaderUID)) leader->isLeader = true;
    if (sig.newLeaderUID != 0 && sig.newLeaderUID == OwnUid()) Toast("System_Team_LeaderChange", true);
    OnTeamUpdated.Invoke();
}

void SessionData::TeamStructure::OnTeamMemberOnOfflineSig(const C2G::TeamMemberOnOfflineSig& sig) {
    TeamMemberInfo* member = Member(sig.memberPlayerUID);
    if (member == nullptr) return;
    member->isOffline = sig.isOffline;
    // Going offline withdraws readiness; coming back does not restore it, so the member has to
    // ready up again.
    if (sig.isOffline) member->isReady = false;
    OnTeamUpdated.Invoke();
    if (!sig.isOffline) return;
    // Only the host's client cancels a running match search, so the other members do not send the
    // same cancellation.
    if (IsHost(OwnUid()))
        if (IMatchLink* match = GetMatchLink(false); match && match->MatchState() != 0)
            match->CancelMatchmaking();
    // Raised last and only for going offline, when the member's record is already up to date.
    OnTeamMemberOffline.Invoke(sig);
}

void SessionData::TeamStructure::OnTeamReadyStateChangeSig(const C2G::TeamReadyStateChangeSig& sig) {
    TeamMemberInfo* member = Member(sig.memberPlayerUID);
    if (member == nullptr) return;
    member->isReady = sig.isReady;
    OnTeamUpdated.Invoke();
}

// Replaces both unit records as a whole, so one that is absent in the message becomes absent in
// the member too.
void SessionData::TeamStructure::OnTeamMemberChangeUnitSig(const C2G::TeamMemberChangeUnitSig& sig) {
    const TeamMemberChangeUnitInfo& change = OrDefault(sig.changeUnitInfo);
    TeamMemberInfo* member = Member(change.memberPlayerUID);
    if (member == nullptr) return;
    member->pilotInfo = change.piliotBaseInfo;
    member->robotInfo = change.robotInfo;
    OnTeamUpdated.Invoke();
}

void SessionData::TeamStructure::OnTeamMemberMoveToLobbySig(const C2G::TeamMemberMoveToLobbySig& sig) {
    if (!HasTeam()) return;
    TeamMemberInfo* member = Member(sig.memberPlayerUID);
    if (member == nullptr) return;
    // Covers a member who returns before or without the end-of-game signal. The message also
    // carries fresh trophies, pilot and name, while readiness and robot are left as they were.
    member->isInGame = false;
    member->totalTrophyCount = sig.totalTrophy;
    member->pilotInfo = sig.pilotBaseInfo;
    member->name = sig.name;
    OnTeamUpdated.Invoke();
}
