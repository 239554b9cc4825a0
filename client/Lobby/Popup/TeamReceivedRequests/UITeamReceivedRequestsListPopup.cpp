/*
 * Lists received party invitations or received join requests, one row per entry with accept and
 * reject buttons. The popup keeps no copy of the entries: Setup drops its rows and rebuilds them
 * from the session's team data. The update event subscribed in OnOpen runs Setup again in the
 * current mode. Row buttons do not edit the list; they pass a code or player id, captured when the
 * row was filled, to the team data. Popup and row are separate prefabs, both built here.
 */
#include "client/Lobby/Popup/TeamReceivedRequests/UITeamReceivedRequestsListPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/User/FriendStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using session_access::Session;
// Looked up anew at each use, because the row handlers run long after the row was filled. Null
// means there is no session or it has no team data.
SessionData::TeamStructure* Team() {
    SessionData* s = Session();
    return s != nullptr ? s->Team.get() : nullptr;
}
// An unset or vanished reference is skipped, so callers need no check of their own. SetText below
// works the same way.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* text = t.Get()) text->SetText(value);
}
// Missing session or friend data counts as not a friend, so the mark stays hidden.
bool IsFriend(std::int64_t uid) {
    SessionData* s = Session();
    return s != nullptr && s->Friend && s->Friend->TryGetFriend(uid) != nullptr;
}
// Takes loose values because invitation members and join requesters are different record types,
// with the trophies under different field names. It switches the view back on, since an earlier
// Setup may have hidden it.
void FillSlot(UITeamRequestReceivedElement::TeamMemberSlot& slot, std::int64_t uid, std::int32_t icon, const std::string& name,
              std::int32_t trophies) {
    Show(slot.View, true);
    Show(slot.Friend, IsFriend(uid));
    if (engine::Image* image = slot.Profile.Get()) Extensions::SetProfile(*image, icon);
    SetText(slot.Username, name);
    SetText(slot.TrophyCount, std::to_string(trophies));
}

}  // namespace

void UITeamRequestReceivedElement::OnCloned(const engine::CloneMap& map) {
    Accept = map.Remap(Accept);
    Reject = map.Remap(Reject);
    RemainTime = map.Remap(RemainTime);
    InteractionGroup = map.Remap(InteractionGroup);
    InvitationExpired = map.Remap(InvitationExpired);
    // The slots are plain members holding references of their own, so each has to be remapped
    // along with the row's, or a cloned row would write names into the template.
    for (auto& s : TeamMemberSlots) {
        s.View = map.Remap(s.View);
        s.LeaderIcon = map.Remap(s.LeaderIcon);
        s.Profile = map.Remap(s.Profile);
        s.Friend = map.Remap(s.Friend);
        s.Username = map.Remap(s.Username);
        s.TrophyCount = map.Remap(s.TrophyCount);
        s.Separator = map.Remap(s.Separator);
    }
}

void UITeamRequestReceivedElement::Setup(const UIInvitedTeamInfo& invitation, std::function<void()> onAccepted) {
    const auto& members = rk::proto::OrDefault(invitation.memberInfoList);
    // Runs over the slots, not the members, so slots without a member get hidden: with one member,
    // slot 0 is filled and slot 1 disappears. Members beyond the last slot are not shown. A null
    // entry hides its own slot without moving the later ones up.
    for (std::size_t i = 0; i < TeamMemberSlots.size(); ++i) {
        TeamMemberSlot& slot = TeamMemberSlots[i];
        if (i >= members.size() || !members[i]) {
            Show(slot.View, false);
            continue;
        }
        const UIInvitedTeamMemberInfo& m = *members[i];
        Show(slot.LeaderIcon, m.isLeader);
        FillSlot(slot, m.playerUID, m.profileIconMasterID, rk::proto::OrDefault(m.name), m.trophyCount);
    }
    // The handlers capture a copy of the code, because the invitation is just a reference here and
    // may be gone by the time a button is pressed.
    const std::string code = rk::proto::OrDefault(invitation.teamCode);
    if (engine::Button* b = Accept.Get()) {
        b->GetGameObject().SetActive(true);
        DravoUIExtensions::SetListener(b->onClick, [code, onAccepted] {
            // The acceptance goes out before the callback, which closes the popup. The callback
            // runs even when there is no team data.
            if (SessionData::TeamStructure* team = Team()) team->AcceptInvitation(code);
            if (onAccepted) onAccepted();
        });
    }
    if (engine::Button* b = Reject.Get()) {
        b->GetGameObject().SetActive(true);
        // Rejecting has no callback, so the popup stays open for the other invitations.
        DravoUIExtensions::SetListener(b->onClick, [code] {
            if (SessionData::TeamStructure* team = Team()) team->RejectInvitation(code);
        });
    }
}

// A join request comes from one player, so slot 0 is filled and slot 1 hidden. The answer is
// addressed by the player's id instead of a team code.
void UITeamRequestReceivedElement::Setup(const TeamMemberCandidateInfo& requester) {
    FillSlot(TeamMemberSlots[0], requester.playerUID, requester.profileIconMasterID, rk::proto::OrDefault(requester.name),
             requester.totalTrophyCount);
    Show(TeamMemberSlots[1].View, false);
    const std::int64_t uid = requester.playerUID;
    if (engine::Button* b = Accept.Get()) {
        b->GetGameObject().SetActive(true);
        DravoUIExtensions::SetListener(b->onClick, [uid] {
            if (SessionData::TeamStructure* team = Team()) team->AcceptJoinRequest(uid);
        });
    }
    if (engine::Button* b = Reject.Get()) {
        b->GetGameObject().SetActive(true);
        DravoUIExtensions::SetListener(b->onClick, [uid] {
            if (SessionData::TeamStructure* team = Team()) team->RejectJoinRequest(uid);
        });
    }
}

// ---- the list popup ------------------------------------------------------------------------------------------------

void UITeamReceivedRequestsListPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    TitleText = map.Remap(TitleText);
    EmptyListGuideText = map.Remap(EmptyListGuideText);
    ContentView = map.Remap(ContentView);
}

void UITeamReceivedRequestsListPopup::OnOpen() {
    PopupBase::OnOpen();
    // Drops any link from an earlier opening first, so that opening twice does not leave two
    // subscriptions and redraw the list twice per update.
    link_.Unsubscribe();
    if (SessionData::TeamStructure* team = Team()) {
        const engine::Ref<UITeamReceivedRequestsListPopup> self(this);
        link_ = team->OnReceivedRequestsUpdated.SubscribeLinked([self] {
            // The mode is read when the event fires, so the redraw keeps to whichever list Setup
            // was last asked for.
            if (self) self->Setup(self->isInvitation);
        });
    }
}

void UITeamReceivedRequestsListPopup::OnClose() {
    PopupBase::OnClose();
    // From here on, updates no longer rebuild rows in a closed popup.
    link_.Unsubscribe();
}

void UITeamReceivedRequestsListPopup::Setup(bool invitations) {
    ++redraws_;
    isInvitation = invitations;
    SetText(TitleText, Strings::Get(invitations ? "Team_Title_Invite" : "Team_Title_JoinRequest"));
    // The old rows go before the team data is looked up, so without a team the popup keeps its
    // title and shows no stale entries. Rows already gone are skipped.
    for (auto& row : rows_)
        if (row) engine::Destroy(&row->GetGameObject());
    rows_.clear();
    SessionData::TeamStructure* team = Team();
    if (team == nullptr) return;
    // Creates a row under the content view and records it in rows_, which is how the next Setup
    // finds it to destroy. On failure it logs and returns null.
    auto newRow = [&]() -> UITeamRequestReceivedElement* {
        auto* row = InstancePool::FetchUnmanaged<UITeamRequestReceivedElement>(UITeamRequestReceivedElement::ResourcePath, ContentView.Get());
        if (row == nullptr) rk::Log::Error("[UITeamReceivedRequestsListPopup.Setup] no row at {}", UITeamRequestReceivedElement::ResourcePath);
        if (row != nullptr) rows_.emplace_back(row);
        return row;
    };
    const engine::Ref<UITeamReceivedRequestsListPopup> self(this);
    if (invitations) {
        Show(EmptyListGuideText, team->InvitationsReceived.empty());
        for (const auto& [code, invitation] : team->InvitationsReceived) {
            if (!invitation) continue;
            UITeamRequestReceivedElement* row = newRow();
            // Stops the whole list instead of moving on, since the same path would be tried for
            // the next entry and would log the same error again.
            if (row == nullptr) return;
            // Accepting an invitation settles the matter for this popup, so the row is given a way
            // to close it. The reference guards against a popup that is already gone.
            row->Setup(*invitation, [self] {
                if (self) self->Close();
            });
        }
        return;
    }
    Show(EmptyListGuideText, team->JoinRequestsReceived.empty());
    for (const auto& [uid, requester] : team->JoinRequestsReceived) {
        if (!requester) continue;
        UITeamRequestReceivedElement* row = newRow();
        if (row == nullptr) return;
        // No callback here: after one request is answered, the popup stays open for the remaining
        // ones.
        row->Setup(*requester);
    }
}

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

engine::Button& CaptionButton(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, const std::string& text) {
    GameObject& go = Box(parent, name, at, size);
    auto& b = go.AddComponent<engine::Button>();
    b.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, color));
    Label(go, "Label", {0, 0}, 17, size).SetText(text);
    return b;
}

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // Kept inactive until the popup's references are filled, then switched on in the last step.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {640, 520});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
    auto& popup = root.AddComponent<UITeamReceivedRequestsListPopup>();
    popup.TitleText = RefOf(Label(panel, "TitleText", {0, 220}, 26, {560, 44}));
    GameObject& content = Box(panel, "ContentView", {0, -20}, {600, 420});
    auto& list = content.AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 8;
    list.childAlignment = engine::TextAnchor::UpperCenter;
    // The group leaves row heights alone, so rows keep their own 90 units and stack from the top
    // with gaps of 8. Four rows take 4 * 90 + 3 * 8 = 384 of the 420 available.
    list.childControlHeight = false;
    list.childForceExpandHeight = false;
    popup.ContentView = RefOf(content);
    auto& empty = Label(panel, "EmptyListGuideText", {0, 0}, 20, {500, 40});
    empty.SetText(Strings::Get("Team_NoRequest"));
    popup.EmptyListGuideText = RefOf(empty.GetGameObject());
    GameObject& close = Box(panel, "CloseButton", {295, 235}, {44, 44});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 22, {44, 44}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}

void BuildRow(GameObject& root) {
    root.MakeRect().SetSizeDelta({590, 90});
    Fill(root, Color::FromBytes(34, 48, 72));
    root.AddComponent<engine::LayoutElement>().preferredHeight = 90;
    auto& row = root.AddComponent<UITeamRequestReceivedElement>();
    for (int i = 0; i < 2; ++i) {
        auto& s = row.TeamMemberSlots[static_cast<std::size_t>(i)];
        // Slot 0 is centred at -200 and slot 1 at -10. Being 180 wide, they leave a gap of 10, and
        // slot 1 ends at 80, clear of the buttons that begin at 115.
        GameObject& view = Box(root, "Member" + std::to_string(i), {-200.0f + static_cast<float>(i) * 190, 0}, {180, 80});
        s.View = RefOf(view);
        GameObject& leader = Box(view, "LeaderIcon", {-70, 28}, {20, 20});
        // A mere decoration, so it must not catch presses; the friend mark below is treated
        // likewise.
        Fill(leader, Color::FromBytes(255, 196, 40)).SetRaycastTarget(false);
        s.LeaderIcon = RefOf(leader);
        s.Profile = RefOf(Picture(view, "Profile", {-60, 0}, {44, 44}));
        s.Profile->SetColor(Color::FromBytes(110, 140, 200));
        GameObject& friendMark = Box(view, "Friend", {-42, -22}, {14, 14});
        Fill(friendMark, Color::FromBytes(120, 220, 140)).SetRaycastTarget(false);
        s.Friend = RefOf(friendMark);
        s.Username = RefOf(Label(view, "Username", {25, 12}, 17, {120, 26}, engine::Text::Anchor::MiddleLeft));
        s.TrophyCount = RefOf(Label(view, "TrophyCount", {25, -14}, 15, {120, 22}, engine::Text::Anchor::MiddleLeft));
    }
    row.Accept = RefOf(CaptionButton(root, "Accept", {170, 20}, {110, 36}, Color::FromBytes(80, 150, 110), Strings::Get("Team_Accept")));
    row.Reject = RefOf(CaptionButton(root, "Reject", {170, -22}, {110, 36}, Color::FromBytes(90, 96, 108), Strings::Get("Team_Reject")));
}

}  // namespace

// Both registrations are needed: Setup fetches rows by their own path, and without that prefab the
// popup would open but log an error in place of its first row.
void RegisterTeamReceivedRequestsPopup() {
    engine::RegisterPrefab(UITeamReceivedRequestsListPopup::ResourcePath, BuildPopup);
    engine::RegisterPrefab(UITeamRequestReceivedElement::ResourcePath, BuildRow);
}
