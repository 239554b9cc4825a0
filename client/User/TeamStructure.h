#pragma once
// The player's party (a "team" on the wire): its code, members, the invitations and join
// requests in both directions and the two presence options. The structure mirrors what the
// server reports: its requests go out on behalf of the party screens, and the replies and
// pushes change the model, raise the change events and show the toasts.
//
//   session->Team->OnTeamUpdated.Subscribe([&] { RedrawMembers(); });
//   session->Team->CreateTeam([&] { session->Team->SendInvitation(friendUid); });
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "protocol/C2G/FriendlyRoom.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/Matchmaking.h"
#include "protocol/C2G/Party.h"
#include "protocol/C2G/PartyPushes.h"
#include "protocol/records/SocialRecords.h"
#include "tables/DateTime.h"

class SessionData::TeamStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Team"; }

    // Maps in the order the server sent them (entries added later go to the end).
    using MemberMap = rk::proto::WireMap<std::int64_t, std::optional<TeamMemberInfo>>;
    using CandidateMap = rk::proto::WireMap<std::int64_t, std::optional<TeamMemberCandidateInfo>>;
    using InvitationMap = rk::proto::WireMap<std::string, std::optional<UIInvitedTeamInfo>>;
    using JoinRequestMap = rk::proto::WireMap<std::string, std::optional<TeamJoinRequestInfo>>;
    // The values of the match manager's state (None 0, Finding 1, Found 2, Joining 3, Ingame 4).
    static constexpr std::int32_t MatchStateNone = 0;
    // Seconds a party toast stays.
    static constexpr float ToastSeconds = 2.0f;

    bool IsInitialized = false;
    rk::tables::DateTime RegisteredDate;
    MemberMap TeamMembersInfo;
    InvitationMap InvitationsReceived;
    CandidateMap InvitationsSent;
    CandidateMap JoinRequestsReceived;
    JoinRequestMap JoinRequestsSent;
    rk::Event<> OnTeamUpdated;
    rk::Event<> OnPersonalRequestsUpdated;
    rk::Event<> OnReceivedRequestsUpdated;
    rk::Event<const C2G::TeamMemberOnOfflineSig&> OnTeamMemberOffline;
    rk::Event<> OnJoinedTeam;
    rk::Event<> OnLeftFromTeam;
    bool IsLookingForTeam = false;
    bool DoNotDisturb = false;

    // --- state ----------------------------------------------------------------------------
    const std::string& TeamCode() const { return teamCode_; }
    // Raises OnLeftFromTeam (empty after non-empty) or OnJoinedTeam (every non-empty value)
    // while the previous code is still stored, then stores the value upper-cased.
    void SetTeamCode(const std::string& value);
    void OnGetTeamSpecificInfo(const TeamInfo& teamInfo);
    void OnGetTeamFullInfo(const C2G::GetPlayerTeamInfoRes& res);
    void ClearTeamSpecificInfo();
    void ClearPersonalRequests();
    void ClearTeamFullInfo();
    void OnMatchStateChanged(std::int32_t state);
    void OnCompleteMatchmakingSig(const C2G::CompleteMatchmakingSig& sig);
    void OnEndGameRoomSig(const C2G::EndGameRoomSig& sig);
    // Called by the pilot and robot selections.
    void UpdateOwnSelectedUnitChange();
    void UpdateOwnEquippedSkin();
    void SetDoNotDisturbToggle(bool isOn);
    void SetLookingForTeamToggle(bool isOn);
    // How often UpdateOwnSelectedUnitChange ran (tests).
    int SelectionChanges() const { return selectionChanges_; }

    // --- queries --------------------------------------------------------------------------
    bool HasTeam() const { return !teamCode_.empty(); }
    bool IsHost(std::int64_t uid) const;
    bool IsInMyTeam(std::int64_t uid) const { return TeamMembersInfo.Contains(uid); }
    bool IsEveryoneReady() const;
    bool IsEveryoneOnline() const;
    bool HasReadyMember() const { return false; }
    bool HasDuplicateRakmoor() const;
    bool IsInvited(std::int64_t uid) const;
    bool IsInMyJoinRequestsReceived(std::int64_t uid) const { return JoinRequestsReceived.Contains(uid); }
    bool IsInMyJoinRequestsSent(const std::string& teamTag) const { return JoinRequestsSent.Contains(teamTag); }
    bool IsInMyJoinRequestsSent(std::int64_t uid) const;
    bool TryGetJoinRequestInfoWithUID(std::int64_t uid, TeamJoinRequestInfo& info) const;
    // Online friends outside the party (and, unless asked for, not yet invited): those not
    // looking for a party first, then by trophies high to low, then in friend-list order.
    std::vector<FriendPlayerInfo> GetCandidates(bool isIncludingCurrentInvitees) const;

    // --- requests -------------------------------------------------------------------------
    void RequestTeamFullInfo();
    void CreateTeam(std::function<void()> callback);
    void LeaveTeam();
    void SendInvitation(const TeamMemberCandidateInfo& candidate);
    void SendInvitation(const FriendPlayerInfo& info);
    void SendInvitation(std::int64_t uid);
    void SendJoinRequest(const std::string& teamId);
    void SendJoinRequest(const FriendPlayerInfo& info);
    void AcceptInvitation(const std::string& teamId);
    void RejectInvitation(const std::string& teamId);
    void AcceptJoinRequest(std::int64_t uid);
    void RejectJoinRequest(std::int64_t uid);
    void KickMember(std::int64_t uid);
    void CancelInvitation(std::int64_t uid);
    void CancelJoinRequest(const TeamJoinRequestInfo& info);

    // The request callbacks (public for the fuzz harness, which hands them made-up replies).
    void OnRequestTeamFullInfoReply(const C2G::GetPlayerTeamInfoRes& res);
    void OnInvitationReply(const C2G::TeamInviteRes& res);
    void OnJoinRequestReply(const std::string& teamId, const C2G::TeamJoinRequestRes& res);
    void OnAcceptInvitationReply(const std::string& teamId, const C2G::TeamInviteAcceptRes& res);
    void OnRejectInvitationReply(const std::string& teamId, const C2G::TeamInviteRejectRes& res);
    void OnAcceptJoinRequestReply(std::int64_t uid, const C2G::TeamJoinRequestAcceptRes& res);
    void OnRejectJoinRequestReply(std::int64_t uid, const C2G::TeamJoinRequestRejectRes& res);
    void OnKickReply(std::int64_t uid, const C2G::TeamKickRes& res);

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnTeamCreateRes(const C2G::TeamCreateRes& res);
    void OnTeamLeaveSelfSig(const C2G::TeamLeaveSelfSig& sig);
    void OnTeamInviteAcceptRes(const C2G::TeamInviteAcceptRes& res);
    void OnTeamInviteSig(const C2G::TeamInviteSig& sig);
    void OnTeamInviteAcceptSig(const C2G::TeamInviteAcceptSig& sig);
    void OnTeamInviteRejectSig(const C2G::TeamInviteRejectSig& sig);
    void OnTeamInviteToMembersSig(const C2G::TeamInviteToMembersSig& sig);
    void OnTeamInviteRejectTeamMateSig(const C2G::TeamInviteRejectTeamMateSig& sig);
    void OnTeamInviteRequestCancelSig(const C2G::TeamInviteRequestCancelSig& sig);
    void OnTeamJoinRequestCancelRes(const C2G::TeamJoinRequestCancelRes& res);
    void OnTeamJoinRequestSig(const C2G::TeamJoinRequestSig& sig);
    void OnTeamJoinRequestAcceptSig(const C2G::TeamJoinRequestAcceptSig& sig);
    void OnTeamJoinRequestRejectSig(const C2G::TeamJoinRequestRejectSig& sig);
    void OnTeamJoinRequestAcceptToMembersSig(const C2G::TeamJoinRequestAcceptToMembersSig& sig);
    void OnTeamJoinRequestRejectSigToMembers(const C2G::TeamJoinRequestRejectSig& sig);
    void OnTeamKickSig(const C2G::TeamKickSig& sig);
    void OnTeamLeaveSig(const C2G::TeamLeaveSig& sig);
    void OnTeamMemberOnOfflineSig(const C2G::TeamMemberOnOfflineSig& sig);
    void OnTeamReadyStateChangeSig(const C2G::TeamReadyStateChangeSig& sig);
    void OnTeamMemberChangeUnitSig(const C2G::TeamMemberChangeUnitSig& sig);
    void OnTeamMemberMoveToLobbySig(const C2G::TeamMemberMoveToLobbySig& sig);
    void ApplyPresence(MsgErrorCode code, const std::optional<PlayerInfo>& info);
    void SendOptions();
    void Toast(std::string_view key, bool lobbyOnly) const;
    void ToastWithName(std::string_view key, const std::string& name, bool lobbyOnly) const;
    TeamMemberInfo* Member(std::int64_t uid);
    std::int64_t OwnUid() const;

    std::string teamCode_;
    int selectionChanges_ = 0;
};
