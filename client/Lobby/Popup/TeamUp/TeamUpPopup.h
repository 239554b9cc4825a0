#pragma once
// The party popup: create a party, copy or enter a party code, invite online friends, ask to
// join a friend's party, cancel what was sent, kick members (the leader) and set the two presence
// switches. Every redraw starts from a fresh friend list and the party data; the party data sends
// the requests and toasts their outcome. Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "client/Lobby/TeamPopups.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/engine/UIEffects.h"
#include "protocol/records/SocialRecords.h"

// A friend who could join the party, or whose party the player could ask to join.
class UITeamCandidateElement : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/TeamCandidate";
    engine::Ref<engine::Image> Profile, FriendMark;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::GameObject> TrophyView;
    engine::Ref<engine::Text> Trophy, State;
    engine::Ref<engine::GameObject> MyTeam, DoNotDisturbMark, LookingForTeam;
    engine::Ref<engine::Button> SendInvitationButton;
    engine::Ref<engine::GameObject> InvitationInProgress;
    engine::Ref<engine::UIEffect> InviteButtonGrayscale;
    engine::Ref<engine::Button> SendJoinRequestButton;
    engine::Ref<engine::GameObject> JoinRequestInProgress;
    engine::Ref<engine::UIEffect> JoinButtonGrayscale;

    void Setup(const FriendPlayerInfo& friendInfo);
    void SetOnClickSendInvitationButton(std::function<void()> action) { onClickSendInvitationButton = std::move(action); }
    void SetOnClickSendJoinRequestButton(std::function<void()> action) { onClickSendJoinRequestButton = std::move(action); }
    void OnClickSendInvitation() {
        if (onClickSendInvitationButton) onClickSendInvitationButton();
    }
    void OnClickSendJoinRequest() {
        if (onClickSendJoinRequestButton) onClickSendJoinRequestButton();
    }
    bool CanJoin() const { return canJoin_; }
    bool CanInvite() const { return canInvite_; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::function<void()> onClickSendInvitationButton, onClickSendJoinRequestButton;
    bool canJoin_ = false, canInvite_ = false;
};

// A member, an invited player or a party asked to join.
class UITeamMember : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/TeamMember";
    engine::Ref<engine::GameObject> LeaderMark;
    engine::Ref<engine::Image> Profile;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::GameObject> TrophyView;
    engine::Ref<engine::Text> Trophy;
    engine::Ref<engine::GameObject> MemberView, Processing;
    engine::Ref<engine::Text> ProcessingTypeText, ProcessingName;
    engine::Ref<engine::GameObject> KickButton, InvitationSentCancelButton, JoinRequestSentCancelButton;

    void Setup(const TeamMemberInfo& member);
    void Setup(const TeamMemberCandidateInfo& invitee);
    void Setup(const TeamJoinRequestInfo& request);
    void SetOnKickListener(std::function<void()> f) { onKickListener = std::move(f); }
    void SetOnInvitationCancelListener(std::function<void()> f) { onInvitationCancelListener = std::move(f); }
    void SetOnJoinRequestCancelListener(std::function<void()> f) { onJoinRequestCancelListener = std::move(f); }
    void OnClick_Kick() {
        if (onKickListener) onKickListener();
    }
    void OnClick_InvitationCancel() {
        if (onInvitationCancelListener) onInvitationCancelListener();
    }
    void OnClick_JoinRequestCancel() {
        if (onJoinRequestCancelListener) onJoinRequestCancelListener();
    }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::function<void()> onKickListener, onInvitationCancelListener, onJoinRequestCancelListener;
};

class TeamUpPopup : public PopupBase, public ITeamUpPopup {
public:
    static constexpr std::string_view ResourcePath = TeamPopupPaths::TeamUp;
    engine::Ref<engine::Toggle> DoNotDisturbToggle, LookingForTeamToggle;
    engine::Ref<engine::GameObject> LookingForTeamGroup;
    engine::Ref<engine::Text> TeamTagText;
    engine::Ref<engine::Button> CopyTeamTagButton, LeaveTeamButton, JoinByTeamTagButton, CreateTeamButton;
    engine::Ref<engine::GameObject> CandidatesListTransform, MembersAndRequesteesListTransform;
    engine::Ref<engine::Text> NoCandidateText;
    engine::Ref<engine::Button> InviteEventButton;

    // Asks for the friend list (blocking) and redraws on a successful reply. The openers call it
    // right after opening; a popup opened without that call (by its path alone) runs it itself one
    // frame after it is shown, so it always comes up with the party's members and requests.
    void Setup() override;
    void Redraw();
    void OnToggleLookingForTeam(bool isOn);
    void OnToggleDoNotDisturb(bool isOn);
    void OnJoinedTeam();
    void UpdateLeaveTeamButton(MatchManager::StateType state);
    void OnClickSendInvitation(const FriendPlayerInfo& friendInfo);
    void OnClickSendJoinRequest(const FriendPlayerInfo& friendInfo);
    void OnClickCancelInvitation(std::int64_t uid);
    void OnClickCancelJoinRequest(const TeamJoinRequestInfo& request);
    void OnClickCopyTeamTagButton();
    void OnClickLeaveTeamButton();
    void OnClickCreateTeamButton();
    void OnClickJoinByTeamTagButton();
    void OnClickKickButton(std::int64_t uid);

    const std::vector<engine::Ref<UITeamCandidateElement>>& Candidates() const { return candidates_; }
    const std::vector<engine::Ref<UITeamMember>>& Rows() const { return rows_; }
    int Redraws() const { return redraws_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void BindToggles();
    engine::Routine SetupUnlessAnOpenerDid();
    std::vector<engine::Ref<UITeamCandidateElement>> candidates_;
    std::vector<engine::Ref<UITeamMember>> rows_;
    std::vector<rk::Event<>::Link> links_;
    rk::EventToken stateToken_ = 0;
    int redraws_ = 0;
    bool setupSinceEnable_ = false;
};

void RegisterTeamUpPopup();
