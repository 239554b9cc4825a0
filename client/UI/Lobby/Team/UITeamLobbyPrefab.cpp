// The party block's scene on the lobby page, read top-down: the party code with its copy and
// leave buttons above the models, the leader mark and the own ready state under the pilot, two
// member cards on the right (each with its member layout, its pending / empty layout and its
// member popup), and the received-requests badge.
#include "client/Common/ModelRenderer.h"
#include "client/Lobby/LobbyScreen.h"
#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/System/Strings.h"
#include "client/UI/Lobby/Team/UITeamLobby.h"
#include "platform/engine/Camera.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// Each member card's camera renders just this layer: its culling mask is 1u << 10 = 1024. A model
// shown through ModelView has to sit on layer 10, or its picture stays empty.
constexpr int kPartyModelLayer = 10;

// Puts the coloured background and the button on the same object and makes the background the
// button's target graphic. No click handler is attached here. The fill keeps its default raycast
// setting, whereas Tag turns raycasts off.
engine::Button& ButtonOn(GameObject& go, Color color) {
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, color));
    return button;
}

// The label takes the full button size, so the caption is centred. Callers get the Button back and
// go through GetGameObject() where a field holds the object to show or hide.
engine::Button& CaptionButton(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, const std::string& text,
                              float font = 18) {
    GameObject& go = Box(parent, name, at, size);
    auto& b = ButtonOn(go, color);
    Label(go, "Label", {0, 0}, font, size).SetText(text);
    return b;
}

// A coloured plate that lets clicks through to whatever lies behind it, so it can be laid over a
// button.
GameObject& Tag(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, const std::string& text, float font = 14) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    // Empty text means no label child at all. Callers that need to keep a reference to the text
    // pass "" and add their own Label on the plate.
    if (!text.empty()) Label(go, "Label", {0, 0}, font, size).SetText(text);
    return go;
}

// Builds a model view out of two stacked images of equal size and a camera of its own, all handed
// to the ModelRenderer.
ModelRenderer& ModelView(GameObject& parent, Vector2 at, Vector2 size) {
    GameObject& go = Box(parent, "PilotRenderer", at, size);
    auto& renderer = go.AddComponent<ModelRenderer>();
    renderer.isRotatable = false;
    renderer.normalImage = &Box(go, "Normal", {0, 0}, size).AddComponent<engine::RawImage>();
    renderer.additiveImage = &Box(go, "Additive", {0, 0}, size).AddComponent<engine::RawImage>();
    // The view lies on top of the clickable member card, so both images must ignore raycasts or
    // they would swallow clicks meant for the card.
    renderer.normalImage->SetRaycastTarget(false);
    renderer.additiveImage->SetRaycastTarget(false);
    GameObject& camGo = go.CreateChild("Camera");
    camGo.GetTransform().SetLocalPosition({0, 1, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 2.4f;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    // A clear background lets the card's colour show around the model.
    cam.backgroundColor = Color::Clear();
    cam.cullingMask = 1u << kPartyModelLayer;
    renderer.renderCamera = &cam;
    return renderer;
}

// Builds one card with two layouts in the same 300 x 160 rectangle, Member and Empty, so just one
// of them should be active at a time. Index is zero-based but the object name counts from one:
// index 0 becomes "TeamMemberSlot1".
UITeamMemberSlot& MemberSlot(GameObject& parent, int index, Vector2 at) {
    const Vector2 size{300, 160};
    GameObject& root = Box(parent, "TeamMemberSlot" + std::to_string(index + 1), at, size);
    auto& slot = root.AddComponent<UITeamMemberSlot>();

    // The member layout.
    GameObject& member = Box(root, "Member", {0, 0}, size);
    auto& card = ButtonOn(member, Color::FromBytes(34, 48, 72));
    auto& m = slot.MemberUI;
    m.gameObejct = RefOf(member);
    m.MemberButton = RefOf(card);
    // The view covers x from -145 to -45. The texts, gauge and state plate of this layout start at
    // -45 or further right, so widening the view would run into them.
    m.PilotRenderer = RefOf(ModelView(member, {-95, -4}, {100, 150}));
    m.UserName = RefOf(Label(member, "UserName", {52, 56}, 20, {176, 28}, engine::Text::Anchor::MiddleLeft));
    m.Leader = RefOf(Tag(member, "Leader", {130, 56}, {26, 26}, Color::FromBytes(255, 196, 40), "L"));
    Label(member, "LevelLabel", {-8, 22}, 15, {40, 24}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get("FriendlyMatch_Level"));
    m.Level = RefOf(Label(member, "Level", {30, 22}, 18, {40, 24}, engine::Text::Anchor::MiddleLeft));
    m.Tier = RefOf(Picture(member, "Tier", {5, -10}, {30, 30}));
    m.Tier->SetColor(Color::FromBytes(200, 170, 90));
    m.Trophy = RefOf(Label(member, "Trophy", {75, -10}, 18, {90, 26}, engine::Text::Anchor::MiddleLeft));
    GameObject& gaugeBack = Tag(member, "TrophyGaugeBack", {50, -34}, {180, 8}, Color::FromBytes(20, 26, 38), "");
    auto& gauge = Fill(Box(gaugeBack, "TrophyGauge", {0, 0}, {180, 8}), Color::FromBytes(240, 190, 60));
    // The gauge is as large as its back plate. As a Filled image it shows progress through its
    // fill amount, with no resizing.
    gauge.SetType(engine::Image::Type::Filled);
    gauge.SetRaycastTarget(false);
    m.TrophyGauge = RefOf(gauge);
    GameObject& state = Box(member, "StateView", {50, -60}, {190, 28});
    m.StateView = RefOf(state);
    m.StateOnDefault = RefOf(Tag(state, "StateOnDefault", {0, 0}, {190, 28}, Color::FromBytes(70, 76, 90), ""));
    m.StateOnReady = RefOf(Tag(state, "StateOnReady", {0, 0}, {190, 28}, Color::FromBytes(60, 140, 90), ""));
    // One text serves both state plates. It is their sibling, not their child, so it stays visible
    // whichever plate is hidden.
    m.StateText = RefOf(Label(state, "StateText", {0, 0}, 16, {190, 28}));

    // The member popup, left of the card.
    GameObject& popupGo = Box(root, "MemberPopup", {-240, 0}, {170, 150});
    Fill(popupGo, Color::FromBytes(24, 30, 44));
    auto& popup = popupGo.AddComponent<UITeamMemberPopup>();
    auto& profile = CaptionButton(popupGo, "ProfileButton", {0, 48}, {150, 40}, Color::FromBytes(60, 110, 170), Strings::Get("Team_Member_Profile"));
    auto& friendButton =
        CaptionButton(popupGo, "FriendAddButton", {0, 0}, {150, 40}, Color::FromBytes(80, 150, 110), Strings::Get("Team_Member_Friend"));
    auto& kick = CaptionButton(popupGo, "KickButton", {0, -48}, {150, 40}, Color::FromBytes(200, 70, 70), Strings::Get("Team_Member_Kick"));
    popup.FriendAddButton = RefOf(friendButton.GetGameObject());
    popup.KickButton = RefOf(kick.GetGameObject());
    popup.Bubble = RefOf(popupGo.AddComponent<GuideBubble>());
    popup.ProfileButton = RefOf(profile);
    popupGo.SetActive(false);
    m.MemberPopup = RefOf(popup);

    // The pending and empty layout.
    GameObject& empty = Box(root, "Empty", {0, 0}, size);
    Fill(empty, Color::FromBytes(28, 38, 58));
    auto& e = slot.EmptyUI;
    e.gameObejct = RefOf(empty);
    e.TeamUpButton = RefOf(CaptionButton(empty, "TeamUpButton", {-70, 0}, {120, 110}, Color::FromBytes(60, 110, 170), "+", 48));
    e.DetailsButton = RefOf(CaptionButton(empty, "DetailsButton", {-70, -66}, {120, 20}, Color::FromBytes(60, 70, 90), "...", 12));
    e.DetailsButton->GetGameObject().SetActive(false);
    // Overlaps the upper right corner of TeamUpButton, whose edges are at x = -10 and y = 55. As a
    // Tag, the plate does not take the button's clicks.
    GameObject& badge = Tag(empty, "InvitableBadge", {-22, 46}, {30, 30}, Color::FromBytes(220, 60, 60), "");
    e.InvitableBadge = RefOf(badge);
    e.InvitableCount = RefOf(Label(badge, "InvitableCount", {0, 0}, 16, {30, 30}));
    GameObject& inviting = Box(empty, "Inviting", {70, 10}, {150, 60});
    e.Inviting = RefOf(inviting);
    e.RequestText = RefOf(Label(inviting, "RequestText", {0, 14}, 16, {150, 26}));
    e.RequestText->SetColor(Color::FromBytes(250, 220, 120));
    // Child of the Empty layout, not of Inviting, so switching Inviting off leaves the name as it
    // is.
    e.UserName = RefOf(Label(empty, "UserName", {70, -30}, 20, {150, 30}));
    GameObject& count = Tag(empty, "SentRequestsCountGroup", {-22, -46}, {40, 26}, Color::FromBytes(90, 96, 120), "");
    e.SentRequestsCountGroup = RefOf(count);
    // The plus sign is a fixed label of its own; a SentRequestsCount text of 2 reads as +2.
    Label(count, "Plus", {-10, 0}, 14, {16, 26}).SetText("+");
    e.SentRequestsCount = RefOf(Label(count, "SentRequestsCount", {6, 0}, 14, {24, 26}));
    e.CloseButton = RefOf(CaptionButton(empty, "CloseButton", {132, 62}, {30, 30}, Color::FromBytes(200, 70, 70), "x", 16).GetGameObject());
    // With both layouts and the popup inactive, a new slot shows nothing until one layout is
    // switched on. The slot root itself stays active.
    empty.SetActive(false);
    member.SetActive(false);
    return slot;
}

// Fills a 1280 x 720 root centred in the given slot, so the positions below are offsets from the
// middle of that area. The code view, leader mark and ready view start hidden.
void BuildTeamLobby(GameObject& slot, LobbyScreen& screen) {
    GameObject& root = Box(slot, "UITeamLobby", {0, 0}, {1280, 720});
    auto& lobby = root.AddComponent<UITeamLobby>();

    GameObject& code = Box(root, "CodeView", {120, 232}, {440, 46});
    Fill(code, Color::FromBytes(28, 38, 58)).SetRaycastTarget(false);
    Label(code, "CodeLabel", {-160, 0}, 16, {100, 46}).SetText(Strings::Get("Team_Code"));
    lobby.Code = RefOf(Label(code, "Code", {-50, 0}, 22, {140, 46}));
    lobby.TeamCodeCopyButton = RefOf(CaptionButton(code, "TeamCodeCopyButton", {80, 0}, {100, 36}, Color::FromBytes(60, 110, 170),
                                                   Strings::Get("Team_Code_CopyButton"), 16));
    lobby.TeamCodeCloseButton = RefOf(CaptionButton(code, "TeamCodeCloseButton", {180, 0}, {80, 36}, Color::FromBytes(200, 70, 70),
                                                    Strings::Get("Team_Leave"), 16));
    code.SetActive(false);
    lobby.CodeView = RefOf(code);
    GameObject& leader = Tag(root, "Leader", {-90, 190}, {130, 30}, Color::FromBytes(255, 196, 40), Strings::Get("Team_Leader"), 16);
    // Tag returns the plate, not its label, so the text is looked up among the children. This
    // relies on Team_Leader resolving to non-empty text, since Tag otherwise creates no label.
    leader.GetComponentInChildren<engine::Text>()->SetColor(Color::FromBytes(40, 30, 10));
    leader.SetActive(false);
    lobby.Leader = RefOf(leader);
    GameObject& ready = Tag(root, "ReadyView", {-90, -190}, {200, 36}, Color::FromBytes(60, 140, 90), "");
    lobby.Ready = RefOf(Label(ready, "Ready", {0, 0}, 20, {200, 36}));
    ready.SetActive(false);
    lobby.ReadyView = RefOf(ready);

    GameObject& slots = Box(root, "Slots", {495, -15}, {300, 340});
    lobby.Slots = RefOf(slots);
    // The order matters: element 0 is the upper card. Centres at 85 and -85 with a height of 160
    // leave 10 between the cards and 5 at either end of the 340 high container.
    lobby.TeamMemberSlots.push_back(RefOf(MemberSlot(slots, 0, {0, 85})));
    lobby.TeamMemberSlots.push_back(RefOf(MemberSlot(slots, 1, {0, -85})));
    // The page gets the block through the ILobbyTeamLobby interface, once its references are
    // filled in.
    screen.TeamLobby = engine::Ref<ILobbyTeamLobby>(&lobby);
}

// The screen parameter is unnamed because the badge registers nothing on the page; it remains so
// that both builders have the same signature for Install.
void BuildReceivedRequests(GameObject& slot, LobbyScreen&) {
    GameObject& root = Box(slot, "ReceivedRequestsIndicator", {0, 0}, {210, 52});
    auto& indicator = root.AddComponent<ReceivedRequestsIndicator>();
    // The visible part is a child of the object that carries the indicator, so hiding the group
    // leaves the component's own object active and able to show it again.
    GameObject& group = Box(root, "ReceivedRequestsGroup", {0, 0}, {210, 52});
    // The button covers the whole group, and the count plate on top lets clicks through to it.
    auto& button = ButtonOn(group, Color::FromBytes(190, 80, 60));
    GameObject& countBack = Tag(group, "CountBack", {-78, 0}, {40, 40}, Color::FromBytes(255, 230, 120), "");
    auto& count = Label(countBack, "ReceivedRequestsCount", {0, 0}, 22, {40, 40});
    count.SetColor(Color::FromBytes(60, 30, 20));
    indicator.ReceivedRequestsCount = RefOf(count);
    indicator.RequestGuideText = RefOf(Label(group, "RequestGuideText", {22, 0}, 16, {150, 48}));
    indicator.ReceivedRequestsGroup = RefOf(group);
    (void)button;
    group.SetActive(false);
}

}  // namespace

// Hands over the builder functions, not finished objects: each needs the slot object and the
// LobbyScreen it is called with. The builders are local to this source file, so this is the way to
// reach them from outside.
void RegisterTeamLobby() {
    LobbyScreenParts::Install(LobbyScreen::AttachmentPoints::TeamLobby, BuildTeamLobby);
    LobbyScreenParts::Install(LobbyScreen::AttachmentPoints::ReceivedRequests, BuildReceivedRequests);
}
