/*
 * Draws the party popup from the session's party data and turns clicks into calls on that data.
 * The popup's Setup asks for the friend list, and a successful reply leads to Redraw, which
 * destroys the old rows and builds new ones. A click on a row runs the listener Redraw stored
 * there, which calls a popup handler and through it the party object, whose update events start
 * Setup again. Subscriptions last from OnEnable to OnDisable, and the callbacks hold engine
 * references that they test before use, since a row or the popup may be gone by then.
 */
#include "client/Lobby/Popup/TeamUp/TeamUpPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "platform/engine/Engine.h"
#include "protocol/C2G/Friend.h"

namespace {

using session_access::Session;
// Null without a session or without party data. Callers fetch it anew in each handler and callback
// instead of keeping it, because the session can end between two clicks.
SessionData::TeamStructure* Team() {
    SessionData* s = Session();
    return s != nullptr ? s->Team.get() : nullptr;
}
// Gives 0 when the session or its basic data is absent, so callers can compare or send the result
// without a null test of their own.
std::int64_t OwnUid() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->UID : 0;
}
void Toast(std::string_view key) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), 2);
}
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
// Takes a component but switches the whole game object that carries it, so a hidden button
// disappears and is not merely disabled.
template <typename T>
void ShowOf(const engine::Ref<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject().SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* text = t.Get()) text->SetText(value);
}
// Sets the factor together with the enabled flag, so an effect that is switched off is also put
// back to 0.
void Grey(const engine::Ref<engine::UIEffect>& effect, bool on) {
    if (engine::UIEffect* e = effect.Get()) {
        e->SetEnabled(on);
        e->SetGrayscaleFactor(on ? 1.0f : 0.0f);
    }
}
void SetProfileIcon(const engine::Ref<engine::Image>& image, std::int64_t id) {
    if (engine::Image* i = image.Get()) Extensions::SetProfile(*i, static_cast<std::int32_t>(id));
}
// A null object or one without a Button is skipped, so a row whose prefab lacks one of the buttons
// can still be created.
void BindButton(engine::GameObject* go, std::function<void()> action) {
    if (go == nullptr) return;
    if (auto* b = go->GetComponent<engine::Button>()) DravoUIExtensions::SetListener(b->onClick, std::move(action));
}

}  // namespace

// ---- UITeamCandidateElement ------------------------------------------------------------------------------

void UITeamCandidateElement::OnCloned(const engine::CloneMap& map) {
    // Replaces references copied from the source object with those of the clone. A new reference
    // field has to be added to this list too, or a cloned row would go on using the source's
    // control.
    Profile = map.Remap(Profile);
    FriendMark = map.Remap(FriendMark);
    Name = map.Remap(Name);
    TrophyView = map.Remap(TrophyView);
    Trophy = map.Remap(Trophy);
    State = map.Remap(State);
    MyTeam = map.Remap(MyTeam);
    DoNotDisturbMark = map.Remap(DoNotDisturbMark);
    LookingForTeam = map.Remap(LookingForTeam);
    SendInvitationButton = map.Remap(SendInvitationButton);
    InvitationInProgress = map.Remap(InvitationInProgress);
    InviteButtonGrayscale = map.Remap(InviteButtonGrayscale);
    SendJoinRequestButton = map.Remap(SendJoinRequestButton);
    JoinRequestInProgress = map.Remap(JoinRequestInProgress);
    JoinButtonGrayscale = map.Remap(JoinButtonGrayscale);
}

// Fills the row and works out what the player can ask of this friend. Both result flags start
// false and remain so on the early returns, so CanJoin and CanInvite can be true only for a friend
// outside the player's own party and while party data exists.
void UITeamCandidateElement::Setup(const FriendPlayerInfo& f) {
    const engine::Ref<UITeamCandidateElement> self(this);
    if (engine::Button* b = SendInvitationButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClickSendInvitation();
        });
    if (engine::Button* b = SendJoinRequestButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClickSendJoinRequest();
        });
    SessionData* s = Session();
    SessionData::TeamStructure* team = Team();
    // Absent team info becomes a default record, so the fields below can be read without testing
    // for presence.
    const FriendTeamInfo teamInfo = rk::proto::OrDefault(f.TeamInfo);
    const bool isFriend = s != nullptr && s->Friend && s->Friend->TryGetFriend(f.PlayerUID) != nullptr;
    SetProfileIcon(Profile, f.ProfileIconMasterID);
    ShowOf(FriendMark, isFriend);
    SetText(Name, f.PlayerName ? std::string(*f.PlayerName) : std::string());
    SetText(Trophy, std::to_string(f.TrophyCount));
    SetText(State, Strings::Get(teamInfo.IsInGame ? "State_Battle" : "State_Online"));
    Show(LookingForTeam, teamInfo.isLookingForTeam);
    Show(DoNotDisturbMark, teamInfo.doNotDisturb);
    canJoin_ = canInvite_ = false;
    // Someone already in the player's party gets the party mark and no offer to join or invite.
    if (team != nullptr && team->IsInMyTeam(f.PlayerUID)) {
        Show(MyTeam, true);
        return;
    }
    Show(MyTeam, false);
    if (!isFriend || team == nullptr) return;
    const bool open = !teamInfo.doNotDisturb;
    const bool requested = team->IsInMyJoinRequestsSent(f.PlayerUID);
    const bool invited = team->IsInvited(f.PlayerUID);
    const bool sentInvites = !team->InvitationsSent.empty();
    const bool sentJoins = !team->JoinRequestsSent.empty();
    const std::size_t members = team->TeamMembersInfo.size();
    const bool friendHasParty = teamInfo.teamCode && !teamInfo.teamCode->empty();
    // Joining needs a friend who accepts requests and has a party code, and a player with no
    // party, no pending request to this friend and no sent invitation. With a friend's code "T1"
    // and nothing sent this is true; a single invitation sent to anyone makes it false.
    canJoin_ = open && !requested && friendHasParty && !team->HasTeam() && !sentInvites;
    ShowOf(SendJoinRequestButton, canJoin_);
    Show(JoinRequestInProgress, requested);
    Grey(JoinButtonGrayscale, !canJoin_);
    // Three members rule out another invitation. A count of 0 passes, because
    // OnClickSendInvitation creates the party first when there is none. A join request sent to any
    // party blocks inviting, just as a sent invitation blocks joining above.
    canInvite_ = open && members != 3 && !invited && !sentJoins;
    // Joining wins when both are possible. A player with 0 members who looks at an open friend
    // with a party, nothing sent yet, has both flags true but sees only the join button.
    ShowOf(SendInvitationButton, canInvite_ && !canJoin_);
    if (engine::Button* b = SendInvitationButton.Get()) b->SetInteractable(canInvite_);
    Show(InvitationInProgress, invited);
    Grey(InviteButtonGrayscale, !canInvite_);
}

// ---- UITeamMember -----------------------------------------------------------------------------------------------

void UITeamMember::OnCloned(const engine::CloneMap& map) {
    LeaderMark = map.Remap(LeaderMark);
    Profile = map.Remap(Profile);
    Name = map.Remap(Name);
    TrophyView = map.Remap(TrophyView);
    Trophy = map.Remap(Trophy);
    MemberView = map.Remap(MemberView);
    Processing = map.Remap(Processing);
    ProcessingTypeText = map.Remap(ProcessingTypeText);
    ProcessingName = map.Remap(ProcessingName);
    KickButton = map.Remap(KickButton);
    InvitationSentCancelButton = map.Remap(InvitationSentCancelButton);
    JoinRequestSentCancelButton = map.Remap(JoinRequestSentCancelButton);
}

// The buttons are bound once and look up the stored listener at click time. Redraw can therefore
// set a listener after the row has been created, and a button whose listener was not set does
// nothing.
void UITeamMember::OnCreate() {
    const engine::Ref<UITeamMember> self(this);
    BindButton(KickButton.Get(), [self] {
        if (self) self->OnClick_Kick();
    });
    BindButton(InvitationSentCancelButton.Get(), [self] {
        if (self) self->OnClick_InvitationCancel();
    });
    BindButton(JoinRequestSentCancelButton.Get(), [self] {
        if (self) self->OnClick_JoinRequestCancel();
    });
}

// Draws someone who is already in the party. Each of the three Setup overloads switches the same
// views explicitly on or off, so the result does not depend on what the row showed before. A view
// added for one kind of row has to be switched in all three.
void UITeamMember::Setup(const TeamMemberInfo& member) {
    SessionData::TeamStructure* team = Team();
    Show(MemberView, true);
    SetText(Name, member.name ? std::string(*member.name) : std::string());
    Show(LeaderMark, member.isLeader);
    SetProfileIcon(Profile, member.profileIconMasterID);
    Show(TrophyView, true);
    SetText(Trophy, std::to_string(member.totalTrophyCount));
    Show(Processing, false);
    // Only the leader sees the kick button, and not on his own row. Without party data it stays
    // hidden.
    Show(KickButton, team != nullptr && team->IsHost(OwnUid()) && member.playerUID != OwnUid());
    Show(InvitationSentCancelButton, false);
    Show(JoinRequestSentCancelButton, false);
}

// An invited player is shown through the processing view: the name goes to ProcessingName instead
// of Name, trophies are hidden, and cancelling the invitation is the one action left.
void UITeamMember::Setup(const TeamMemberCandidateInfo& invitee) {
    Show(MemberView, false);
    SetText(ProcessingName, invitee.name ? std::string(*invitee.name) : std::string());
    Show(LeaderMark, false);
    SetProfileIcon(Profile, invitee.profileIconMasterID);
    Show(TrophyView, false);
    Show(Processing, true);
    SetText(ProcessingTypeText, Strings::Get("Team_Inviting"));
    Show(KickButton, false);
    Show(InvitationSentCancelButton, true);
    Show(JoinRequestSentCancelButton, false);
}

// The row stands for a whole party, shown by its leader's name, yet LeaderMark stays off because
// that mark belongs to member rows. It differs from an invitation in its text and cancel button.
// The button must match the listener Redraw sets for this kind of row, or the click would do
// nothing.
void UITeamMember::Setup(const TeamJoinRequestInfo& request) {
    Show(MemberView, false);
    SetText(ProcessingName, request.leaderName ? std::string(*request.leaderName) : std::string());
    Show(LeaderMark, false);
    SetProfileIcon(Profile, request.profileIconMasterID);
    Show(TrophyView, false);
    Show(Processing, true);
    SetText(ProcessingTypeText, Strings::Get("Team_Joining"));
    Show(KickButton, false);
    Show(InvitationSentCancelButton, false);
    Show(JoinRequestSentCancelButton, true);
}

// ---- TeamUpPopup ----------------------------------------------------------------------------------------------------

void TeamUpPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    DoNotDisturbToggle = map.Remap(DoNotDisturbToggle);
    LookingForTeamToggle = map.Remap(LookingForTeamToggle);
    LookingForTeamGroup = map.Remap(LookingForTeamGroup);
    TeamTagText = map.Remap(TeamTagText);
    CopyTeamTagButton = map.Remap(CopyTeamTagButton);
    LeaveTeamButton = map.Remap(LeaveTeamButton);
    JoinByTeamTagButton = map.Remap(JoinByTeamTagButton);
    CreateTeamButton = map.Remap(CreateTeamButton);
    CandidatesListTransform = map.Remap(CandidatesListTransform);
    MembersAndRequesteesListTransform = map.Remap(MembersAndRequesteesListTransform);
    NoCandidateText = map.Remap(NoCandidateText);
    InviteEventButton = map.Remap(InviteEventButton);
}

void TeamUpPopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<TeamUpPopup> self(this);
    // Taking the handler as a member pointer lets one lambda serve all the plain buttons. Buttons
    // missing from the prefab are skipped.
    auto bind = [&](const engine::Ref<engine::Button>& button, void (TeamUpPopup::*handler)()) {
        if (engine::Button* b = button.Get())
            DravoUIExtensions::SetListener(b->onClick, [self, handler] {
                if (TeamUpPopup* p = self.Get()) (p->*handler)();
            });
    };
    bind(JoinByTeamTagButton, &TeamUpPopup::OnClickJoinByTeamTagButton);
    bind(CreateTeamButton, &TeamUpPopup::OnClickCreateTeamButton);
    bind(CopyTeamTagButton, &TeamUpPopup::OnClickCopyTeamTagButton);
    bind(LeaveTeamButton, &TeamUpPopup::OnClickLeaveTeamButton);
    if (engine::Button* b = InviteEventButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            // The lines after Close use nothing of the popup, and the page is opened even if the
            // reference is already null.
            if (TeamUpPopup* p = self.Get()) p->Close();
            auto data = std::make_shared<EventScreenData>();
            // The event page's invite-a-friend entry (the event page is not built yet: the path logs).
            LobbyPages::OpenScreen(LobbyScreenPaths::Event, data, LobbyPages::OpenMode::NewPage,
                                   ScreenTransition::Fetch(ScreenTransitionType::TypeA));
        });
    BindToggles();
}

// Separate from OnCreate because Redraw clears the listeners of both switches and has to bind them
// again.
void TeamUpPopup::BindToggles() {
    const engine::Ref<TeamUpPopup> self(this);
    if (engine::Toggle* t = DoNotDisturbToggle.Get())
        DravoUIExtensions::SetListener(t->onValueChanged, [self](bool on) {
            if (self) self->OnToggleDoNotDisturb(on);
        });
    if (engine::Toggle* t = LookingForTeamToggle.Get())
        DravoUIExtensions::SetListener(t->onValueChanged, [self](bool on) {
            if (self) self->OnToggleLookingForTeam(on);
        });
}

void TeamUpPopup::OnEnable() {
    PopupBase::OnEnable();
    const engine::Ref<TeamUpPopup> self(this);
    // One callback serves the party, request and friend events. They run Setup and not Redraw, so
    // a change first asks for a new friend list and the rows follow with the reply.
    auto setup = [self] {
        if (self) self->Setup();
    };
    if (SessionData::TeamStructure* team = Team()) {
        links_.push_back(team->OnTeamUpdated.SubscribeLinked(setup));
        links_.push_back(team->OnPersonalRequestsUpdated.SubscribeLinked(setup));
        links_.push_back(team->OnJoinedTeam.SubscribeLinked([self] {
            if (self) self->OnJoinedTeam();
        }));
    }
    if (SessionData* s = Session(); s != nullptr && s->Friend) links_.push_back(s->Friend->OnRefreshFriendsOnlineCompleted.SubscribeLinked(setup));
    // This subscription returns a token and not a link, so it cannot go into links_ and OnDisable
    // has to cancel it separately.
    if (MatchManager* m = MatchManager::Instance())
        stateToken_ = m->OnStateChanged.Subscribe([self](MatchManager::StateType state) {
            if (self) self->UpdateLeaveTeamButton(state);
        });
    // Must be reset before the routine starts. If the opener calls Setup in this frame, the flag
    // is true again when the routine wakes and no second request is sent; otherwise it is still
    // false and the routine calls Setup itself.
    setupSinceEnable_ = false;
    StartRoutine(SetupUnlessAnOpenerDid(), "SetupUnlessAnOpenerDid");
}

// An opener calls Setup in the frame it opens the popup; one opened without it would show the
// template's empty lists until the party next changed.
engine::Routine TeamUpPopup::SetupUnlessAnOpenerDid() {
    co_await engine::NextFrame{};
    // A Setup started by one of the events subscribed in OnEnable sets the flag too, so it also
    // spares this call.
    if (!setupSinceEnable_) Setup();
}

// Undoes OnEnable. If links were left behind, a closed popup would go on requesting the friend
// list at party changes, and every reopening would add another set of subscriptions.
void TeamUpPopup::OnDisable() {
    for (auto& link : links_) link.Unsubscribe();
    links_.clear();
    // A token of 0 means that nothing is subscribed, which is the case when OnEnable found no
    // match manager. Resetting it afterwards keeps a stale token from being cancelled twice.
    if (MatchManager::Exists() && stateToken_ != 0) MatchManager::Instance()->OnStateChanged.Unsubscribe(stateToken_);
    stateToken_ = 0;
    PopupBase::OnDisable();
}

void TeamUpPopup::Setup() {
    // Set before the network test, so a call that finds no network manager still counts and the
    // routine does not repeat it.
    setupSinceEnable_ = true;
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    if (net == nullptr) return;
    C2G::GetFriendInfoListReq req;
    req.playerUID = OwnUid();
    const engine::Ref<TeamUpPopup> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::GetFriendInfoListRes>(*net, req, [self](const C2G::GetFriendInfoListRes& res) {
        // Only the error code is read from the reply, since Redraw takes its rows from the party
        // data. A failed reply leaves the rows on screen as they were. The reference is tested
        // because the popup may have been destroyed during the wait.
        if (res.errorCode == MsgErrorCode::Success && self) self->Redraw();
    });
}

// Rebuilds the whole popup from the current party data and keeps no earlier row. The counter also
// goes up when there is no party data and nothing is drawn.
void TeamUpPopup::Redraw() {
    ++redraws_;
    SessionData::TeamStructure* team = Team();
    if (team == nullptr) return;
    // The listeners are off while the switches take the stored values, and BindToggles puts them
    // back. A redraw must not look like the player flipping a switch, which would change the party
    // data and show a toast.
    for (engine::Toggle* t : {DoNotDisturbToggle.Get(), LookingForTeamToggle.Get()})
        if (t != nullptr) t->onValueChanged.Clear();
    if (engine::Toggle* t = DoNotDisturbToggle.Get()) t->SetIsOnWithoutNotify(team->DoNotDisturb);
    if (engine::Toggle* t = LookingForTeamToggle.Get()) t->SetIsOnWithoutNotify(team->IsLookingForTeam);
    BindToggles();
    const bool party = team->HasTeam();
    // Without a party the popup offers to create one, join by code or look for one; with a party
    // it shows the code and the copy button instead.
    Show(LookingForTeamGroup, !party);
    ShowOf(JoinByTeamTagButton, !party);
    ShowOf(CreateTeamButton, !party);
    ShowOf(TeamTagText, party);
    ShowOf(CopyTeamTagButton, party);
    if (party) SetText(TeamTagText, team->TeamCode());
    // Without a match manager the state counts as None, so a missing manager does not by itself
    // hide the leave button.
    UpdateLeaveTeamButton(MatchManager::Exists() ? MatchManager::Instance()->State() : MatchManager::StateType::None);

    // Destroys the row's whole game object, not just the component. The test skips rows that are
    // already gone, and the lists are emptied before new rows arrive so that Candidates and Rows
    // hold only the current ones.
    for (auto& row : candidates_)
        if (row) engine::Destroy(&row->GetGameObject());
    for (auto& row : rows_)
        if (row) engine::Destroy(&row->GetGameObject());
    candidates_.clear();
    rows_.clear();

    const engine::Ref<TeamUpPopup> self(this);
    const std::vector<FriendPlayerInfo> candidates = team->GetCandidates(true);
    ShowOf(NoCandidateText, candidates.empty());
    for (const FriendPlayerInfo& f : candidates) {
        auto* row = InstancePool::FetchUnmanaged<UITeamCandidateElement>(UITeamCandidateElement::ResourcePath, CandidatesListTransform.Get());
        if (row == nullptr) {
            rk::Log::Error("[TeamUpPopup.Redraw] no row at {}", UITeamCandidateElement::ResourcePath);
            // Ends only the candidate list; the member rows below are still built. A member row
            // that cannot be fetched makes Redraw return instead.
            break;
        }
        row->Setup(f);
        // The friend is captured by value, because the candidates vector ends with Redraw while
        // the click comes later.
        row->SetOnClickSendInvitationButton([self, f] {
            if (self) self->OnClickSendInvitation(f);
        });
        row->SetOnClickSendJoinRequestButton([self, f] {
            if (self) self->OnClickSendJoinRequest(f);
        });
        candidates_.emplace_back(row);
    }
    // Stores the row in rows_ as soon as it exists, so the next Redraw destroys it even if this
    // one stops early.
    auto newRow = [&]() -> UITeamMember* {
        auto* row = InstancePool::FetchUnmanaged<UITeamMember>(UITeamMember::ResourcePath, MembersAndRequesteesListTransform.Get());
        if (row == nullptr) rk::Log::Error("[TeamUpPopup.Redraw] no row at {}", UITeamMember::ResourcePath);
        if (row != nullptr) rows_.emplace_back(row);
        return row;
    };
    for (const auto& [uid, member] : team->TeamMembersInfo) {
        if (!member) continue;
        UITeamMember* row = newRow();
        if (row == nullptr) return;
        row->Setup(*member);
        // The listener keeps the id and not the member, whose map entry may be gone by the time of
        // the click.
        const std::int64_t id = uid;
        row->SetOnKickListener([self, id] {
            if (self) self->OnClickKickButton(id);
        });
    }
    // Either sent invitations or sent join requests are listed, and invitations come first. One
    // member and 2 invitations give 3 rows. The candidate rows follow the same split by offering
    // no join while invitations are out, and no invitation while join requests are.
    if (!team->InvitationsSent.empty()) {
        for (const auto& [uid, invitee] : team->InvitationsSent) {
            if (!invitee) continue;
            UITeamMember* row = newRow();
            if (row == nullptr) return;
            row->Setup(*invitee);
            const std::int64_t id = uid;
            row->SetOnInvitationCancelListener([self, id] {
                if (self) self->OnClickCancelInvitation(id);
            });
        }
    } else {
        for (const auto& [code, request] : team->JoinRequestsSent) {
            if (!request) continue;
            UITeamMember* row = newRow();
            if (row == nullptr) return;
            row->Setup(*request);
            // Cancelling needs the full request and not just its code, so the listener owns a copy
            // that outlives the map entry.
            const TeamJoinRequestInfo copy = *request;
            row->SetOnJoinRequestCancelListener([self, copy] {
                if (self) self->OnClickCancelJoinRequest(copy);
            });
        }
    }
}

// The two switches exclude each other on screen: turning this one on shows the other as off. That
// happens without a notification, so the other handler does not run as well. Turning this one off
// leaves the other alone and shows no toast.
void TeamUpPopup::OnToggleLookingForTeam(bool isOn) {
    SessionData::TeamStructure* team = Team();
    if (team == nullptr) return;
    team->SetLookingForTeamToggle(isOn);
    if (!isOn) return;
    if (engine::Toggle* t = DoNotDisturbToggle.Get()) t->SetIsOnWithoutNotify(false);
    Toast("System_Invite_Find_On");
}

// The counterpart of OnToggleLookingForTeam, with the same order: store the value, stop if it was
// turned off, then clear the other switch and show the toast.
void TeamUpPopup::OnToggleDoNotDisturb(bool isOn) {
    SessionData::TeamStructure* team = Team();
    if (team == nullptr) return;
    team->SetDoNotDisturbToggle(isOn);
    if (!isOn) return;
    if (engine::Toggle* t = LookingForTeamToggle.Get()) t->SetIsOnWithoutNotify(false);
    Toast("Team_DontDisturb_On");
}

// Being in a party ends the search. Passing false takes the handler's early return, so the stored
// setting changes but no toast appears and the other switch keeps its value.
void TeamUpPopup::OnJoinedTeam() { OnToggleLookingForTeam(false); }

// Runs from Redraw and at each match state change while the popup is enabled. Leaving needs a
// party and a match state of None.
void TeamUpPopup::UpdateLeaveTeamButton(MatchManager::StateType state) {
    SessionData::TeamStructure* team = Team();
    bool show = state == MatchManager::StateType::None && team != nullptr && team->HasTeam();
    // A member who has marked himself ready cannot leave, while the leader can whatever his own
    // ready flag says. If the player's own entry is not found, the button stays visible.
    if (show && !team->IsHost(OwnUid()))
        if (const auto* own = team->TeamMembersInfo.Find(OwnUid()); own != nullptr && *own && (*own)->isReady) show = false;
    ShowOf(LeaveTeamButton, show);
}

void TeamUpPopup::OnClickSendInvitation(const FriendPlayerInfo& f) {
    SessionData::TeamStructure* team = Team();
    if (team == nullptr) return;
    if (team->HasTeam()) {
        team->SendInvitation(f);
        return;
    }
    // An invitation needs a party, so it waits in the creation callback. The friend is copied into
    // the callback, and the party data is looked up again because the session may have ended in
    // between.
    team->CreateTeam([f] {
        if (SessionData::TeamStructure* t = Team()) t->SendInvitation(f);
    });
}

void TeamUpPopup::OnClickSendJoinRequest(const FriendPlayerInfo& f) {
    // Missing team info or a missing code falls back to a default value. The row offers this
    // button only for a friend whose code was present and not empty when drawn.
    if (SessionData::TeamStructure* team = Team()) team->SendJoinRequest(rk::proto::OrDefault(rk::proto::OrDefault(f.TeamInfo).teamCode));
}

void TeamUpPopup::OnClickCancelInvitation(std::int64_t uid) {
    // The handler does not touch the rows. They change when the party data raises one of the
    // events subscribed in OnEnable, and the same holds for the other handlers that only pass a
    // request on.
    if (SessionData::TeamStructure* team = Team()) team->CancelInvitation(uid);
}

void TeamUpPopup::OnClickCancelJoinRequest(const TeamJoinRequestInfo& request) {
    if (SessionData::TeamStructure* team = Team()) team->CancelJoinRequest(request);
}

void TeamUpPopup::OnClickCopyTeamTagButton() {
    SessionData::TeamStructure* team = Team();
    GetEngine().GetDevice().SetClipboard(team != nullptr ? team->TeamCode() : std::string());
    Toast("Team_Code_Copy");
}

void TeamUpPopup::OnClickLeaveTeamButton() {
    if (SessionData::TeamStructure* team = Team()) team->LeaveTeam();
}

void TeamUpPopup::OnClickCreateTeamButton() {
    // Passes an empty callback because nothing follows the creation here, unlike in
    // OnClickSendInvitation.
    if (SessionData::TeamStructure* team = Team()) team->CreateTeam({});
}

void TeamUpPopup::OnClickJoinByTeamTagButton() { LobbyPages::OpenPopup(TeamPopupPaths::CodeJoin); }

void TeamUpPopup::OnClickKickButton(std::int64_t uid) {
    SessionData::TeamStructure* team = Team();
    // The button reflects the last Redraw, and leadership may have passed on since, so it is
    // tested again before the kick.
    if (team != nullptr && team->IsHost(OwnUid())) team->KickMember(uid);
}
