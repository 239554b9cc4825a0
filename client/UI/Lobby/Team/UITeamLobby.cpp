/*
 * Draws the player's party in the lobby and turns clicks into requests. The session's team, friend
 * and match state is the shared source: its events trigger reloads that read it afresh and give
 * each slot a member, a sent invitation, a sent join request, an invite look or nothing. Clicks go
 * to the team structure or to the server, and replies to ready requests switch the ready view
 * directly. Callbacks hold references that are tested before use, because an event or a reply can
 * arrive after its widget is gone. A separate indicator shows invitations and join requests that
 * await an answer.
 */
#include "client/UI/Lobby/Team/UITeamLobby.h"

#include <algorithm>

#include "client/Common/MaterialController.h"
#include "client/Common/ModelRenderer.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyMatchmakingButton.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyScreen.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/TeamPopups.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/User/BasicStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"
#include "client/User/UserData.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "platform/engine/Engine.h"
#include "protocol/C2G/Friend.h"
#include "protocol/C2G/Party.h"
#include "sim/enums/EnumTraits.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"

namespace {

using session_access::Session;
// Null without a session, so callers test the result before use.
SessionData::TeamStructure* Team() {
    SessionData* s = Session();
    return s != nullptr ? s->Team.get() : nullptr;
}
// Exists is asked before Instance, so teardown code gets null rather than an instance once the
// manager is gone.
MatchManager* Match() { return MatchManager::Exists() ? MatchManager::Instance() : nullptr; }
NetworkManager* Net() { return NetworkManager::Exists() ? NetworkManager::Instance() : nullptr; }
// Falls back to 0 without a session or its basic data, so callers can compare uids without a null
// check of their own.
std::int64_t OwnUid() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->UID : 0;
}
// None means that no matchmaking is running, and a missing manager counts the same. The code below
// treats every other state as matching.
MatchManager::StateType MatchState() {
    MatchManager* m = Match();
    return m != nullptr ? m->State() : MatchManager::StateType::None;
}
void Toast(std::string_view key, float seconds) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), seconds);
}
// An unset or destroyed reference is skipped, so a prefab that lacks one of the parts still gets
// the rest of its set-up.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
template <typename T>
void ShowOf(const engine::Ref<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject().SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* text = t.Get()) text->SetText(value);
}
// The player's own party entry, or null outside a party or when the entry is missing or empty. The
// pointer leads into the team's data, so use it at once and don't keep it: a team update may
// replace the entry.
const TeamMemberInfo* OwnMember() {
    SessionData::TeamStructure* team = Team();
    if (team == nullptr || !team->HasTeam()) return nullptr;
    const auto* entry = team->TeamMembersInfo.Find(OwnUid());
    return entry != nullptr && *entry ? &**entry : nullptr;
}
std::string Upper(std::string text) {
    // The lambda takes an unsigned char because toupper is undefined for the negative values a
    // plain char can hold. It works byte by byte, which suits codes such as "ab12", shown as
    // "AB12".
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// ---- UITeamMemberPopup ----------------------------------------------------------------------------------

void UITeamMemberPopup::OnCloned(const engine::CloneMap& map) {
    // A clone starts out with the source's references, and each must be mapped to the clone's own
    // child, or the copy would drive the source's objects. A new reference field needs its line
    // here.
    FriendAddButton = map.Remap(FriendAddButton);
    KickButton = map.Remap(KickButton);
    Bubble = map.Remap(Bubble);
    ProfileButton = map.Remap(ProfileButton);
}

void UITeamMemberPopup::OnCreate() {
    const engine::Ref<UITeamMemberPopup> popup(this);
    // The handler is a member pointer called through a reference that is resolved at click time. A
    // missing button is skipped.
    auto bind = [&](engine::Button* b, void (UITeamMemberPopup::*handler)()) {
        if (b != nullptr)
            DravoUIExtensions::SetListener(b->onClick, [popup, handler] {
                if (UITeamMemberPopup* p = popup.Get()) (p->*handler)();
            });
    };
    bind(ProfileButton.Get(), &UITeamMemberPopup::OnClick_Profile);
    // The friend and kick fields hold whole objects, since those get shown and hidden, so the
    // button is looked up on them.
    bind(FriendAddButton ? FriendAddButton->GetComponent<engine::Button>() : nullptr, &UITeamMemberPopup::OnClick_Friend);
    bind(KickButton ? KickButton->GetComponent<engine::Button>() : nullptr, &UITeamMemberPopup::OnClick_Kick);
    if (MatchManager* m = MatchManager::Instance()) {
        const engine::Ref<UITeamMemberPopup> self(this);
        // Matchmaking can start or end while the popup is open, so the kick button follows the
        // state and isn't decided in Setup alone.
        stateToken_ = m->OnStateChanged.Subscribe([self](MatchManager::StateType) {
            if (self) self->UpdateKick();
        });
    }
}

void UITeamMemberPopup::OnDestroy() {
    // A token of 0 means that nothing was subscribed, and without a manager there is nothing left
    // to unsubscribe from.
    if (MatchManager* m = Match(); m != nullptr && stateToken_ != 0) m->OnStateChanged.Unsubscribe(stateToken_);
    stateToken_ = 0;
}

// Kicking takes a team, this player as its host, and no matchmaking in progress.
void UITeamMemberPopup::UpdateKick() {
    SessionData::TeamStructure* team = Team();
    Show(KickButton, team != nullptr && team->IsHost(OwnUid()) && MatchState() == MatchManager::StateType::None);
}

// The uid is stored because the click handlers read it later. Without friend data the friend
// button is shown, and OnClick_Friend then returns without sending.
void UITeamMemberPopup::Setup(std::int64_t targetUid) {
    uid = targetUid;
    SessionData* s = Session();
    Show(FriendAddButton, !(s != nullptr && s->Friend && s->Friend->TryGetFriend(targetUid) != nullptr));
    UpdateKick();
    if (GuideBubble* bubble = Bubble.Get()) bubble->SetWithoutNotify(&GetGameObject());
}

void UITeamMemberPopup::SetInActive() { GetGameObject().SetActive(false); }

// Closes at once and doesn't wait for an answer; the slots are redrawn when the team reports its
// update.
void UITeamMemberPopup::OnClick_Kick() {
    if (SessionData::TeamStructure* team = Team()) team->KickMember(uid);
    SetInActive();
}

void UITeamMemberPopup::OnClick_Profile() {
    NetworkManager* net = Net();
    if (net == nullptr) return;
    C2G::GetFriendInfoDetailReq req;
    req.playerUID = OwnUid();
    req.friendPlayerUID = uid;
    const engine::Ref<UITeamMemberPopup> self(this);
    // The result decides whether the profile screen opens, while the popup closes either way. The
    // screen opens even if the popup has been destroyed in the meantime, as that step doesn't use
    // self.
    NetworkManagerExtensions::SendWithBlocking<C2G::GetFriendInfoDetailRes>(*net, req, [self](const C2G::GetFriendInfoDetailRes& res) {
        if (res.errorCode == MsgErrorCode::Success) LobbyPages::OpenScreen(LobbyScreenPaths::Profile);
        if (self) self->SetInActive();
    });
}

void UITeamMemberPopup::OnClick_Friend() {
    SessionData* s = Session();
    NetworkManager* net = Net();
    if (s == nullptr || !s->Friend || net == nullptr) return;
    // These three checks answer without a round trip: the own uid, an existing friend and a full
    // friend list. They leave the popup open, whereas a reply from the server closes it.
    if (uid == OwnUid()) return Toast("FriendRequestFail_UI_Desc4", 1);
    if (s->Friend->TryGetFriend(uid) != nullptr) return Toast("FriendRequestFail_UI_Desc5", 1);
    if (s->Friend->IsMaxFriend()) return Toast("FriendRequestFail_UI_Desc2", 1);
    C2G::RequestFriendReq req;
    req.playerUID = OwnUid();
    req.friendPlayerUID = uid;
    const engine::Ref<UITeamMemberPopup> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::RequestFriendRes>(*net, req, [self](const C2G::RequestFriendRes& res) {
        // Compared as numbers. 1015001 gives the same toast as the local check for an existing
        // friend, and a code that isn't listed gives none, though the popup still closes.
        switch (static_cast<std::int32_t>(res.errorCode)) {
            case 0: Toast("FriendRequest_UI_Desc", 2); break;
            case 1015001: Toast("FriendRequestFail_UI_Desc5", 1); break;
            case 1015002: Toast("FriendRequestFail_UI_Desc7", 1); break;
            case 1015004: Toast("FriendRequestFail_UI_Desc3", 1); break;
            case 1015009: Toast("FriendRequestFail_UI_Desc1", 1); break;
            default: break;
        }
        if (self) self->SetInActive();
    });
}

// ---- UITeamMemberSlot ---------------------------------------------------------------------------------------

void UITeamMemberSlot::OnCloned(const engine::CloneMap& map) {
    // A slot has two faces, MemberUI and EmptyUI; each Setup shows one and hides the other. A
    // field added to either struct needs its own remap line.
    auto& m = MemberUI;
    m.gameObejct = map.Remap(m.gameObejct);
    m.MemberButton = map.Remap(m.MemberButton);
    m.UserName = map.Remap(m.UserName);
    m.Leader = map.Remap(m.Leader);
    m.TrophyGauge = map.Remap(m.TrophyGauge);
    m.Trophy = map.Remap(m.Trophy);
    m.Tier = map.Remap(m.Tier);
    m.Level = map.Remap(m.Level);
    m.PilotRenderer = map.Remap(m.PilotRenderer);
    m.StateView = map.Remap(m.StateView);
    m.StateOnDefault = map.Remap(m.StateOnDefault);
    m.StateOnReady = map.Remap(m.StateOnReady);
    m.StateText = map.Remap(m.StateText);
    m.MemberPopup = map.Remap(m.MemberPopup);
    auto& e = EmptyUI;
    e.gameObejct = map.Remap(e.gameObejct);
    e.Inviting = map.Remap(e.Inviting);
    e.RequestText = map.Remap(e.RequestText);
    e.TeamUpButton = map.Remap(e.TeamUpButton);
    e.DetailsButton = map.Remap(e.DetailsButton);
    e.InvitableBadge = map.Remap(e.InvitableBadge);
    e.InvitableCount = map.Remap(e.InvitableCount);
    e.UserName = map.Remap(e.UserName);
    e.SentRequestsCountGroup = map.Remap(e.SentRequestsCountGroup);
    e.SentRequestsCount = map.Remap(e.SentRequestsCount);
    e.CloseButton = map.Remap(e.CloseButton);
}

// The listeners are wired once and carry no target. What a click acts on is read from targetUID
// and targetTeamJoinRequest, which the Setup overloads write.
void UITeamMemberSlot::OnStart() {
    const engine::Ref<UITeamMemberSlot> self(this);
    if (engine::Button* b = MemberUI.MemberButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClickMemberButton();
        });
    if (engine::Button* b = EmptyUI.TeamUpButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClickTeamUpButton();
        });
    if (engine::GameObject* close = EmptyUI.CloseButton.Get())
        if (auto* b = close->GetComponent<engine::Button>())
            DravoUIExtensions::SetListener(b->onClick, [self] {
                if (self) self->OnClick_Cancel();
            });
}

void UITeamMemberSlot::OnDestroy() { ReleaseModel(); }

// Destroys the models this slot fetched and then releases the renderer. The models come from
// FetchUnmanaged, and the slot destroys them itself. Each Setup gets here before it shows new
// content. A second call finds empty references and just releases the renderer again.
void UITeamMemberSlot::ReleaseModel() {
    // The pilot may hang on a bone of the robot, so it goes first, while its own reference still
    // resolves.
    for (auto* model : {&pilotModel_, &robotModel_}) {
        if (engine::GameObject* go = model->Get()) engine::Destroy(go);
        model->Reset();
    }
    if (ModelRenderer* renderer = MemberUI.PilotRenderer.Get()) renderer->Release();
}

// Fills the member face. Missing pilot info is read as a default record, so the slot is still
// drawn.
void UITeamMemberSlot::Setup(const TeamMemberInfo& member, bool isLeader) {
    SetText(MemberUI.UserName, member.name ? std::string(*member.name) : std::string());
    Show(MemberUI.Leader, isLeader);
    const PilotBaseInfo pilot = rk::proto::OrDefault(member.pilotInfo);
    SetText(MemberUI.Level, std::to_string(pilot.Level));
    // The league of the pilot's trophies; a step without an icon shows the previous step's.
    if (engine::Image* tier = MemberUI.Tier.Get()) {
        // Starts empty, so a member without a league, icon or atlas clears the icon left by the
        // slot's previous occupant.
        std::shared_ptr<engine::Sprite> sprite;
        if (const auto& leagues = Tables::TrophyLeague()) {
            const TrophyLeagueTableRow* row = TrophyLeagueTableExtension::FindCompletedLeague(*leagues, pilot.Trophy, pilot.PilotMasterID);
            if (row != nullptr && row->LeagueIcon.empty()) {
                // The search goes back one step; if that step has no icon either, the image stays
                // empty. A throw is caught here, so it costs the icon and not the rest of the
                // slot.
                try {
                    row = TrophyLeagueTableExtension::FindPrevStep(*leagues, row->Step, pilot.PilotMasterID);
                } catch (const std::exception& e) {
                    rk::Log::Warning("[UITeamMemberSlot.Setup] {}", e.what());
                    row = nullptr;
                }
            }
            if (row != nullptr && !row->LeagueIcon.empty() && AtlasManager::Instance() != nullptr)
                sprite = AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(row->LeagueIcon));
        }
        tier->SetSprite(sprite);
    }
    SetText(MemberUI.Trophy, std::to_string(pilot.Trophy));
    if (engine::Image* gauge = MemberUI.TrophyGauge.Get()) {
        float fill = 0;
        try {
            fill = Utilities::GetTrophyFillForGauge(pilot.PilotMasterID, pilot.Trophy);
        } catch (const std::exception& e) {
            // A pilot without a road (outside data): an empty gauge.
            rk::Log::Warning("[UITeamMemberSlot.Setup] {}", e.what());
        }
        gauge->SetFillAmount(fill);
    }
    Show(MemberUI.gameObejct, true);
    Show(EmptyUI.gameObejct, false);
    Show(EmptyUI.Inviting, false);
    SetModelRenderer(member);
    ShowOf(MemberUI.PilotRenderer, true);

    const bool matching = MatchState() != MatchManager::StateType::None;
    Show(MemberUI.StateView, true);
    std::string state;
    // Being offline outranks the other states, so a member who was ready or in a game shows as
    // offline.
    if (member.isOffline) {
        Show(MemberUI.StateOnDefault, true);
        Show(MemberUI.StateOnReady, false);
        state = Strings::Get("State_Offline");
    } else {
        // The leader takes their ready look from matchmaking and the other members from their own
        // isReady.
        const bool readyLook = member.isLeader ? matching : member.isReady;
        Show(MemberUI.StateOnReady, readyLook);
        Show(MemberUI.StateOnDefault, member.isInGame);
        // The first match wins. A ready member shows "matching" during matchmaking and "ready"
        // before it. A leader who is in a game and not ready shows "in game" even while matching,
        // because that branch comes earlier. A plain member who is neither ready nor in a game
        // gets an empty text.
        if (member.isReady && matching)
            state = Strings::Get("Team_Status_Matching");
        else if (member.isReady)
            state = Strings::Get("State_Ready");
        else if (member.isInGame)
            state = Strings::Get("Team_Status_Ingame");
        else if (member.isLeader && matching)
            state = Strings::Get("Team_Status_Matching");
    }
    SetText(MemberUI.StateText, state);
    targetUID = member.playerUID;
    // Cleared so that a request from the slot's earlier use can't be cancelled by mistake.
    targetTeamJoinRequest.reset();
}

// Shows a sent invitation. The first slot also carries the invite button and the number of further
// invitations: with 3 sent it shows 2, and with 1 the count group is hidden.
void UITeamMemberSlot::Setup(const std::string& inviteeName, std::int64_t uid, bool isFirstSlot, std::int32_t invitingCount) {
    ReleaseModel();
    ShowOf(MemberUI.PilotRenderer, false);
    SetText(EmptyUI.UserName, inviteeName);
    Show(EmptyUI.Inviting, true);
    SetText(EmptyUI.RequestText, Strings::Get("Team_Inviting"));
    Show(EmptyUI.InvitableBadge, false);
    ShowOf(EmptyUI.TeamUpButton, isFirstSlot);
    ShowOf(EmptyUI.DetailsButton, false);
    Show(EmptyUI.SentRequestsCountGroup, isFirstSlot && invitingCount > 1);
    SetText(EmptyUI.SentRequestsCount, std::to_string(invitingCount - 1));
    Show(EmptyUI.CloseButton, true);
    // A uid without a join request is what makes OnClick_Cancel withdraw the invitation.
    targetUID = uid;
    targetTeamJoinRequest.reset();
    Show(MemberUI.gameObejct, false);
    Show(EmptyUI.gameObejct, true);
}

// Shows a sent join request under the name of the party's leader. The count works as for
// invitations and covers the requests beyond this one.
void UITeamMemberSlot::Setup(const TeamJoinRequestInfo& request, bool isFirstSlot, std::int32_t joinRequestingCount) {
    ReleaseModel();
    ShowOf(MemberUI.PilotRenderer, false);
    SetText(EmptyUI.UserName, request.leaderName ? std::string(*request.leaderName) : std::string());
    Show(EmptyUI.Inviting, true);
    SetText(EmptyUI.RequestText, Strings::Get("Team_Joining"));
    Show(EmptyUI.InvitableBadge, false);
    ShowOf(EmptyUI.TeamUpButton, isFirstSlot);
    ShowOf(EmptyUI.DetailsButton, false);
    Show(EmptyUI.SentRequestsCountGroup, isFirstSlot && joinRequestingCount > 1);
    SetText(EmptyUI.SentRequestsCount, std::to_string(joinRequestingCount - 1));
    Show(EmptyUI.CloseButton, true);
    targetTeamJoinRequest = request;
    // Has to be 0: OnClick_Cancel looks at the uid first and would otherwise cancel an invitation
    // instead of this request.
    targetUID = 0;
    Show(MemberUI.gameObejct, false);
    Show(EmptyUI.gameObejct, true);
}

// The plain invite look, with nothing to cancel: both targets are emptied and the close button is
// hidden. The badge appears from one candidate upwards; for 0 the number is still written but
// stays hidden.
void UITeamMemberSlot::Setup(std::int32_t invitable) {
    ReleaseModel();
    ShowOf(MemberUI.PilotRenderer, false);
    Show(EmptyUI.Inviting, false);
    Show(EmptyUI.InvitableBadge, invitable > 0);
    SetText(EmptyUI.InvitableCount, std::to_string(invitable));
    ShowOf(EmptyUI.TeamUpButton, true);
    ShowOf(EmptyUI.DetailsButton, false);
    Show(EmptyUI.SentRequestsCountGroup, false);
    SetText(EmptyUI.UserName, "");
    Show(EmptyUI.CloseButton, false);
    targetUID = 0;
    targetTeamJoinRequest.reset();
    Show(MemberUI.gameObejct, false);
    Show(EmptyUI.gameObejct, true);
}

// Hides both faces and destroys the models, so an unused slot keeps no model instances alive.
void UITeamMemberSlot::SetInActive() {
    ReleaseModel();
    ShowOf(MemberUI.PilotRenderer, false);
    Show(MemberUI.gameObejct, false);
    Show(EmptyUI.gameObejct, false);
}

// Shows the robot with the pilot seated on it. The old models are released before the renderer is
// tested, so they go even when the slot has no renderer. The renderer is then initialised before
// its model root is asked for.
void UITeamMemberSlot::SetModelRenderer(const TeamMemberInfo& member) {
    ModelRenderer* renderer = MemberUI.PilotRenderer.Get();
    ReleaseModel();
    if (renderer == nullptr) return;
    renderer->GetGameObject().SetActive(false);
    renderer->GetGameObject().SetActive(true);
    renderer->Initialize(true);
    engine::Transform* root = renderer->ModelTransform();
    if (root == nullptr) return;
    const PilotBaseInfo pilot = rk::proto::OrDefault(member.pilotInfo);
    const RobotInfo robot = rk::proto::OrDefault(member.robotInfo);
    const auto robotPath = Paths::RobotOutgame(robot.robotMasterID, robot.selectedSkinMasterID);
    const auto pilotPath = Paths::PilotOutgame(pilot.PilotMasterID, pilot.SkinMasterID);
    // Without a path nothing is fetched. Either model can be missing, and the other one is still
    // placed after the warning.
    engine::GameObject* robotGo = robotPath ? InstancePool::FetchUnmanaged(*robotPath, nullptr) : nullptr;
    engine::GameObject* pilotGo = pilotPath ? InstancePool::FetchUnmanaged(*pilotPath, nullptr) : nullptr;
    if (robotGo == nullptr || pilotGo == nullptr) {
        rk::Log::Warning("[UITeamMemberSlot.SetModelRenderer] no model for pilot {} or robot {}", pilot.PilotMasterID,
                         robot.robotMasterID);
    }
    root->SetLocalEulerAngles({0, 0, 0});
    for (engine::GameObject* go : {robotGo, pilotGo}) {
        if (go == nullptr) continue;
        if (go->GetComponent<MaterialController>() == nullptr) go->AddComponent<MaterialController>();
        // The layer has to reach the children too, since a model is a tree of parts.
        go->SetLayerRecursively(renderer->Layer());
    }
    if (robotGo != nullptr) {
        // false drops the world placement, so the position and rotation set next count from the
        // root.
        robotGo->SetParent(&root->GetGameObject(), false);
        robotGo->GetTransform().SetLocalPosition({0, 0, 0});
        robotGo->GetTransform().SetLocalEulerAngles({0, 180, 0});
        robotModel_ = engine::Ref<engine::GameObject>(robotGo);
    }
    if (pilotGo != nullptr) {
        // The seat is a bone of the robot. Without a robot or without that bone the pilot goes on
        // the root, at the robot's own origin, and so is still shown.
        engine::GameObject* bone = robotGo != nullptr ? robotGo->Find("pilotSlot_jnt") : nullptr;
        if (bone == nullptr && robotGo != nullptr)
            rk::Log::Warning("[UITeamMemberSlot.SetModelRenderer] the robot has no \"pilotSlot_jnt\"");
        pilotGo->SetParent(bone != nullptr ? bone : &root->GetGameObject(), false);
        pilotGo->GetTransform().SetLocalPosition({0, 0, 0});
        pilotGo->GetTransform().SetLocalEulerAngles({0, 0, 0});
        if (auto* model = pilotGo->GetComponentInChildren<OutgameUnitModel>()) model->OnModelRenderer(false);
        pilotModel_ = engine::Ref<engine::GameObject>(pilotGo);
    }
    // Turns the finished group as a whole. The robot has its own 180 degrees about the same axis,
    // so it ends at 200 + 180 = 380, that is 20 degrees. The angle is set and not added, so
    // repeated set-ups don't turn it further.
    root->SetLocalEulerAngles({0, 200, 0});
}

void UITeamMemberSlot::OnClickTeamUpButton() {
    PopupBase* popup = LobbyPages::OpenPopup(TeamPopupPaths::TeamUp);
    // The cast asks for the interface, so this code needs no concrete popup type. If no popup
    // opened, the cast of null gives null and the set-up is skipped.
    if (auto* teamUp = dynamic_cast<ITeamUpPopup*>(popup)) teamUp->Setup();
}

void UITeamMemberSlot::OnClickMemberButton() {
    SessionData::TeamStructure* team = Team();
    // Asked again at click time, because the member may have left since the slot was drawn.
    if (team == nullptr || !team->IsInMyTeam(targetUID)) return;
    if (UITeamMemberPopup* popup = MemberUI.MemberPopup.Get()) {
        popup->GetGameObject().SetActive(true);
        popup->Setup(targetUID);
    }
}

void UITeamMemberSlot::OnClick_Cancel() {
    SessionData::TeamStructure* team = Team();
    if (team == nullptr) return;
    // An invitation leaves a uid, while a join request leaves 0 and the stored request. After the
    // plain invite Setup neither is set and nothing happens.
    if (targetUID != 0)
        team->CancelInvitation(targetUID);
    else if (targetTeamJoinRequest)
        team->CancelJoinRequest(*targetTeamJoinRequest);
}

// ---- UITeamLobby ----------------------------------------------------------------------------------------------

void UITeamLobby::OnCloned(const engine::CloneMap& map) {
    Leader = map.Remap(Leader);
    ReadyView = map.Remap(ReadyView);
    Ready = map.Remap(Ready);
    Slots = map.Remap(Slots);
    // Taken by reference so that the array's own entries change; copies would leave the clone
    // using the source's slots.
    for (auto& s : TeamMemberSlots) s = map.Remap(s);
    CodeView = map.Remap(CodeView);
    Code = map.Remap(Code);
    TeamCodeCloseButton = map.Remap(TeamCodeCloseButton);
    TeamCodeCopyButton = map.Remap(TeamCodeCopyButton);
}

// Links the view to its sources, wires the buttons and then draws once, since no event need have
// come before the first frame.
void UITeamLobby::OnStart() {
    const engine::Ref<UITeamLobby> self(this);
    auto reload = [self] {
        if (self) self->ReloadTeamLobby();
    };
    if (SessionData::TeamStructure* team = Team()) {
        links_.push_back(team->OnTeamUpdated.SubscribeLinked(reload));
        links_.push_back(team->OnPersonalRequestsUpdated.SubscribeLinked(reload));
        offlineToken_ = team->OnTeamMemberOffline.Subscribe([self](const C2G::TeamMemberOnOfflineSig& push) {
            if (self) self->OnTeamMemberOnOffline(push);
        });
    }
    // The friends' online state bears on the list, through the number of candidates, so the menu
    // and the code button aren't reloaded here.
    if (SessionData* s = Session(); s != nullptr && s->Friend)
        links_.push_back(s->Friend->OnRefreshFriendsOnlineCompleted.SubscribeLinked([self] {
            if (self) self->ReloadList();
        }));
    if (MatchManager* m = MatchManager::Instance()) {
        stateToken_ = m->OnStateChanged.Subscribe([self](MatchManager::StateType) {
            if (self) self->ReloadTeamLobby();
        });
        successToken_ = MatchManager::OnMatchmakingSuccess.Subscribe([self](const CompletedMatchInfo&) {
            if (self) self->OnMatchSuccess();
        });
    }
    if (engine::Button* b = TeamCodeCloseButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClick_Close();
        });
    if (engine::Button* b = TeamCodeCopyButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClickTeamCodeCopy();
        });
    // The lobby's ready and cancel-ready buttons (beside the matchmaking control's own listeners).
    if (LobbyScreen* page = GetGameObject().GetComponentInParent<LobbyScreen>(true))
        if (auto* control = page->GetGameObject().GetComponentInChildren<LobbyMatchmakingButton>(true)) {
            // These two listeners sit on another widget's buttons and keep no token. The test of
            // self makes them do nothing once this view is gone.
            if (engine::Button* b = control->ReadyButton.Get())
                b->onClick.Subscribe([self] {
                    if (self) self->OnClick_Ready();
                });
            if (engine::Button* b = control->CancelReadyButton.Get())
                b->onClick.Subscribe([self] {
                    if (self) self->OnClick_ReadyCancel();
                });
        }
    ReloadList();
    ReloadMenu();
    ReloadTeamCodeButton();
}

// Links undo themselves, but tokens need their source, which may be gone by now, so each source is
// looked up again and skipped when null.
void UITeamLobby::OnDestroy() {
    for (auto& link : links_) link.Unsubscribe();
    links_.clear();
    if (SessionData::TeamStructure* team = Team(); team != nullptr && offlineToken_ != 0) team->OnTeamMemberOffline.Unsubscribe(offlineToken_);
    if (MatchManager* m = Match()) {
        if (stateToken_ != 0) m->OnStateChanged.Unsubscribe(stateToken_);
        if (successToken_ != 0) MatchManager::OnMatchmakingSuccess.Unsubscribe(successToken_);
    }
    offlineToken_ = stateToken_ = successToken_ = 0;
}

// Asks for the friends' online state once per RefreshPeriod. Time without a connection doesn't
// count, because the return comes before the addition. The completed refresh comes back as an
// event and redraws the list.
void UITeamLobby::OnUpdate() {
    NetworkManager* net = Net();
    if (net == nullptr || !net->Connected()) return;
    refreshCooldown += engine::Time::DeltaTime();
    if (refreshCooldown < RefreshPeriod) return;
    // Set to 0 and not reduced by the period, so one very long frame leads to one refresh and not
    // to several in a row.
    refreshCooldown = 0;
    if (SessionData* s = Session(); s != nullptr && s->Friend) s->Friend->RefreshFriendsOnlineState();
}

void UITeamLobby::ReloadTeamLobby() {
    ReloadMenu();
    ReloadList();
    ReloadTeamCodeButton();
}

// Updates the code, the ready view and the leader mark. It also acts on the match manager, so a
// reload can change the game mode and not just the view.
void UITeamLobby::ReloadMenu() {
    SessionData::TeamStructure* team = Team();
    const bool party = team != nullptr && team->HasTeam();
    const bool host = party && team->IsHost(OwnUid());
    const bool matching = MatchState() != MatchManager::StateType::None;
    if (party) SetText(Code, Upper(team->TeamCode()));
    Show(CodeView, party);
    const TeamMemberInfo* own = OwnMember();
    // A missing own entry counts as ready here, whereas ReloadTeamCodeButton asks for an entry
    // that says so.
    const bool ownReady = own == nullptr || own->isReady;
    // Two cases show it: a guest who is ready, and the host while matchmaking runs. A ready guest
    // reads "ready" first and "matching" once the search starts.
    Show(ReadyView, (party && !host && ownReady) || (host && matching));
    SetText(Ready, Strings::Get(matching ? "Team_Status_Matching" : "State_Ready"));
    Show(Leader, host);
    if (party)
        if (MatchManager* m = MatchManager::Instance()) {
            // Asked before the mode changes, because afterwards the solo mode this toast is about
            // would no longer be set. It also keeps later reloads in the same party from repeating
            // the toast.
            if (m->IsSoloMode()) Toast("System_Team_Msg_Squad", 1);
            m->ChangeGameMode(2);
        }
}

// Gathers the uids to show, members first, then invitees, then the receivers of join requests, and
// gives slot i the uid at index i. With member 5 in the party and an invitation out to 8, slot 0
// shows the member and slot 1 the invitation. Uids beyond the number of slots aren't shown.
void UITeamLobby::ReloadList() {
    SessionData::TeamStructure* team = Team();
    SessionData* s = Session();
    const std::int64_t me = OwnUid();
    std::vector<std::int64_t> uids;
    auto add = [&](std::int64_t uid) {
        // Leaves out the player and any uid already listed, as someone can be both invited and
        // asked.
        if (uid != me && std::find(uids.begin(), uids.end(), uid) == uids.end()) uids.push_back(uid);
    };
    std::int32_t invitable = 0;
    if (team != nullptr) {
        for (const auto& [uid, member] : team->TeamMembersInfo) add(uid);
        for (const auto& [uid, invitee] : team->InvitationsSent) add(uid);
        // These are keyed by code, so the uid comes from the request itself, and an empty entry
        // has none to give.
        for (const auto& [code, request] : team->JoinRequestsSent)
            if (request) add(request->recvPlayerUID);
        invitable = static_cast<std::int32_t>(team->GetCandidates(false).size());
    }
    const bool matching = MatchState() != MatchManager::StateType::None;
    const bool hasPilot = s != nullptr && s->Pilot && s->Pilot->SelectedID >= 1;
    for (std::size_t i = 0; i < TeamMemberSlots.size(); ++i) {
        UITeamMemberSlot* slot = TeamMemberSlots[i].Get();
        if (slot == nullptr) continue;
        if (i >= uids.size()) {
            // Nobody is left for this index. The first slot then offers to invite, unless
            // matchmaking runs or no pilot is selected.
            if (i == 0 && !matching && hasPilot)
                slot->Setup(invitable);
            else
                slot->SetInActive();
            continue;
        }
        // uids gets entries only if team isn't null, so team needs no further check from here on.
        const std::int64_t uid = uids[i];
        // Membership is tried first, so an invitee who has joined is drawn as a member even if the
        // invitation is still listed.
        if (const auto* member = team->TeamMembersInfo.Find(uid); member != nullptr && *member) {
            slot->Setup(**member, team->IsHost(uid));
        } else if (matching) {
            // During matchmaking the members stay visible, while open invitations and join
            // requests are hidden.
            slot->SetInActive();
        } else if (const auto* invitee = team->InvitationsSent.Find(uid); invitee != nullptr && *invitee) {
            slot->Setup((*invitee)->name ? std::string(*(*invitee)->name) : std::string(), uid, i == 0,
                        static_cast<std::int32_t>(team->InvitationsSent.size()));
        } else if (TeamJoinRequestInfo request; team->TryGetJoinRequestInfoWithUID(uid, request)) {
            slot->Setup(request, i == 0, static_cast<std::int32_t>(team->JoinRequestsSent.size()));
        } else if (i == 0) {
            // Reached when none of the lookups gives a usable entry, for instance when the uid's
            // map entry is empty. The first slot keeps the way to invite.
            slot->Setup(invitable);
        } else {
            slot->SetInActive();
        }
    }
}

// Shows the button for leaving to the host and to members who aren't ready, as long as no
// matchmaking runs. A ready member has to cancel the ready state first.
void UITeamLobby::ReloadTeamCodeButton() {
    SessionData::TeamStructure* team = Team();
    const bool party = team != nullptr && team->HasTeam();
    const TeamMemberInfo* own = OwnMember();
    const bool readyMember = party && !team->IsHost(OwnUid()) && own != nullptr && own->isReady;
    ShowOf(TeamCodeCloseButton, party && !readyMember && MatchState() == MatchManager::StateType::None);
}

void UITeamLobby::OnMatchSuccess() { ShowOf(TeamCodeCloseButton, false); }

void UITeamLobby::OnClick_Ready() {
    SessionData::TeamStructure* team = Team();
    NetworkManager* net = Net();
    if (team == nullptr || !team->HasTeam() || net == nullptr) return;
    // Sends nothing when already ready. A missing own entry passes, and the server then decides.
    if (const TeamMemberInfo* own = OwnMember(); own != nullptr && own->isReady) return;
    // Checked before the request, so the player learns the reason from a toast and no message is
    // sent.
    if (team->HasDuplicateRakmoor()) {
        Toast("System_Team_Fail_SameRakmoor", 1);
        return;
    }
    C2G::TeamReadyStateChangeReq req;
    req.isReady = true;
    const engine::Ref<UITeamLobby> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::TeamReadyStateChangeRes>(*net, req, [self](const C2G::TeamReadyStateChangeRes& res) {
        if (res.errorCode != MsgErrorCode::Success) {
            rk::Log::Warning("[TeamReadyStateChangeRes] {}", rk::EnumToString(res.errorCode));
            return;
        }
        // The view changes after the server has agreed, so a refused request leaves it as it was.
        if (self) Show(self->ReadyView, true);
    });
}

void UITeamLobby::OnClick_ReadyCancel() { CancelReady(); }

// Serves both the cancel button and the push about an offline member. It sends nothing unless the
// own entry says ready, so repeated calls while not ready cost no request.
void UITeamLobby::CancelReady() {
    NetworkManager* net = Net();
    const TeamMemberInfo* own = OwnMember();
    if (net == nullptr || own == nullptr || !own->isReady) return;
    C2G::TeamReadyStateChangeReq req;
    req.isReady = false;
    const engine::Ref<UITeamLobby> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::TeamReadyStateChangeRes>(*net, req, [self](const C2G::TeamReadyStateChangeRes& res) {
        if (res.errorCode == MsgErrorCode::Success && self) Show(self->ReadyView, false);
    });
}

void UITeamLobby::OnTeamMemberOnOffline(const C2G::TeamMemberOnOfflineSig& push) {
    // A member who drops out takes back this player's ready state; one who returns changes nothing
    // here.
    if (push.isOffline) CancelReady();
}

void UITeamLobby::OnClick_Close() {
    if (SessionData::TeamStructure* team = Team()) team->LeaveTeam();
}

void UITeamLobby::OnClickTeamCodeCopy() {
    SessionData::TeamStructure* team = Team();
    // Copied as the team holds it, without the capitals used on screen.
    GetEngine().GetDevice().SetClipboard(team != nullptr ? team->TeamCode() : std::string());
    Toast("Team_Code_Copy", 2);
}

// ---- ReceivedRequestsIndicator ---------------------------------------------------------------------------------

void ReceivedRequestsIndicator::OnCloned(const engine::CloneMap& map) {
    ReceivedRequestsGroup = map.Remap(ReceivedRequestsGroup);
    ReceivedRequestsCount = map.Remap(ReceivedRequestsCount);
    RequestGuideText = map.Remap(RequestGuideText);
}

void ReceivedRequestsIndicator::OnStart() {
    const engine::Ref<ReceivedRequestsIndicator> self(this);
    auto reload = [self] {
        if (self) self->ReloadReceivedRequests();
    };
    if (SessionData::TeamStructure* team = Team()) {
        links_.push_back(team->OnTeamUpdated.SubscribeLinked(reload));
        links_.push_back(team->OnPersonalRequestsUpdated.SubscribeLinked(reload));
    }
    if (MatchManager::Instance() != nullptr)
        successToken_ = MatchManager::OnMatchmakingSuccess.Subscribe([self](const CompletedMatchInfo&) {
            // Turns off the whole object and not just the group, so a later reload, which shows
            // the group, doesn't bring the indicator back.
            if (self) self->GetGameObject().SetActive(false);
        });
    if (NetworkManager* net = Net()) {
        // Records that the handlers below were added, so OnDestroy removes them only in that case.
        // The manager may be missing now and exist later. Each message type added here needs its
        // counterpart there.
        subscribed_ = true;
        // These messages concern rooms, and the indicator stays hidden while the player has a
        // friendly match room, so each of them calls for a reload.
        net->Subscribe<C2G::CreateRoomRes>(this, &ReceivedRequestsIndicator::Reload<C2G::CreateRoomRes>);
        net->Subscribe<C2G::JoinRoomRes>(this, &ReceivedRequestsIndicator::Reload<C2G::JoinRoomRes>);
        net->Subscribe<C2G::LeaveRoomRes>(this, &ReceivedRequestsIndicator::Reload<C2G::LeaveRoomRes>);
        net->Subscribe<C2G::BanishRoomPlayerSig>(this, &ReceivedRequestsIndicator::Reload<C2G::BanishRoomPlayerSig>);
        net->Subscribe<C2G::BanishWaitingSlotPlayersSig>(this, &ReceivedRequestsIndicator::Reload<C2G::BanishWaitingSlotPlayersSig>);
    }
    if (engine::GameObject* group = ReceivedRequestsGroup.Get())
        if (auto* button = group->GetComponent<engine::Button>())
            DravoUIExtensions::SetListener(button->onClick, [self] {
                if (self) self->OnClickReceivedRequests();
            });
    ReloadReceivedRequests();
}

void ReceivedRequestsIndicator::OnDestroy() {
    for (auto& link : links_) link.Unsubscribe();
    links_.clear();
    if (Match() != nullptr && successToken_ != 0) MatchManager::OnMatchmakingSuccess.Unsubscribe(successToken_);
    successToken_ = 0;
    if (NetworkManager* net = Net(); net != nullptr && subscribed_) {
        net->Unsubscribe<C2G::CreateRoomRes>(this, &ReceivedRequestsIndicator::Reload<C2G::CreateRoomRes>);
        net->Unsubscribe<C2G::JoinRoomRes>(this, &ReceivedRequestsIndicator::Reload<C2G::JoinRoomRes>);
        net->Unsubscribe<C2G::LeaveRoomRes>(this, &ReceivedRequestsIndicator::Reload<C2G::LeaveRoomRes>);
        net->Unsubscribe<C2G::BanishRoomPlayerSig>(this, &ReceivedRequestsIndicator::Reload<C2G::BanishRoomPlayerSig>);
        net->Unsubscribe<C2G::BanishWaitingSlotPlayersSig>(this, &ReceivedRequestsIndicator::Reload<C2G::BanishWaitingSlotPlayersSig>);
    }
    subscribed_ = false;
}

void ReceivedRequestsIndicator::ReloadReceivedRequests() {
    // Hidden first and shown on the last line, so each early return below leaves the indicator
    // off.
    Show(ReceivedRequestsGroup, false);
    SessionData* s = Session();
    SessionData::TeamStructure* team = Team();
    if (s == nullptr || team == nullptr || !s->Pilot || s->Pilot->SelectedID == 0) return;
    if (UserData::FriendlyMatchRoomCode && !UserData::FriendlyMatchRoomCode->empty()) return;
    if (MatchState() != MatchManager::StateType::None) return;
    std::size_t count = 0;
    std::string_view key;
    // The two kinds exclude each other. Outside a party the invitations count; inside one, the
    // host sees the join requests. A guest with two invitations waiting reaches the return and
    // sees nothing.
    if (!team->HasTeam() && !team->InvitationsReceived.empty()) {
        count = team->InvitationsReceived.size();
        key = "Team_Msg_Invite";
    } else if (team->HasTeam() && team->IsHost(OwnUid()) && !team->JoinRequestsReceived.empty()) {
        count = team->JoinRequestsReceived.size();
        key = "Team_Msg_JoinRequest";
    } else {
        return;
    }
    SetText(ReceivedRequestsCount, std::to_string(count));
    SetText(RequestGuideText, Strings::Get(key));
    Show(ReceivedRequestsGroup, true);
}

void ReceivedRequestsIndicator::OnClickReceivedRequests() {
    SessionData::TeamStructure* team = Team();
    PopupBase* popup = LobbyPages::OpenPopup(TeamPopupPaths::ReceivedRequests);
    // The popup gets no request data here, just a flag that says whether invitations are waiting.
    if (auto* list = dynamic_cast<ITeamReceivedRequestsPopup*>(popup))
        list->Setup(team != nullptr && !team->InvitationsReceived.empty());
}
