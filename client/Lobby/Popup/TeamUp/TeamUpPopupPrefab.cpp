// The party popup's scene, read top-down: panel and title, the two presence switches, the party
// code with its copy button, the create / join-by-code / leave buttons, the candidates' list,
// the members' and requests' list, the invite-event button and the close button; then the two
// row templates.
#include "client/Lobby/Popup/TeamUp/TeamUpPopup.h"
#include "client/System/Strings.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// The fill added here serves twice, as the visible background and as the button's target graphic.
// The returned reference points to a component that belongs to the object, so callers can wrap it
// with RefOf.
engine::Button& ButtonOn(GameObject& go, Color color) {
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, color));
    return button;
}
// Stacks a box, a button from ButtonOn and a caption of the same size. Positions count from the
// parent's centre with y upwards, so the caption's {0, 0} centres it on the button. The text
// arrives already translated, unlike in Switch, which takes a key.
engine::Button& CaptionButton(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, const std::string& text,
                              float font = 17) {
    GameObject& go = Box(parent, name, at, size);
    auto& b = ButtonOn(go, color);
    Label(go, "Label", {0, 0}, font, size).SetText(text);
    return b;
}
// A coloured marker without a button. Its fill takes no raycasts, so the background does not catch
// presses aimed at a widget in the same place. An empty text leaves the label child out
// altogether.
GameObject& Tag(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, const std::string& text) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    if (!text.empty()) Label(go, "Label", {0, 0}, 13, size).SetText(text);
    return go;
}
// The two fills have different roles: the wide back is the toggle's target graphic, while the
// small mark is the graphic that stands for the on state. The last parameter is a text key, looked
// up here.
engine::Toggle& Switch(GameObject& parent, const std::string& name, Vector2 at, const std::string& key) {
    GameObject& go = Box(parent, name, at, {230, 36});
    auto& back = Fill(go, Color::FromBytes(54, 64, 84));
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&back);
    GameObject& mark = Box(go, "Checkmark", {-100, 0}, {24, 24});
    toggle.graphic = engine::Ref<engine::Graphic>(&Fill(mark, Color::FromBytes(242, 178, 40)));
    Label(go, "Label", {14, 0}, 16, {200, 36}).SetText(Strings::Get(key));
    return toggle;
}
// The group neither controls nor expands child heights, so rows keep the height they bring. With
// rows of 64 and a spacing of 6, five rows take 5 * 64 + 4 * 6 = 344 and fit the 390 of the
// popup's lists; a sixth makes 414 and runs past the lower edge.
GameObject& List(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject& go = Box(parent, name, at, size);
    auto& list = go.AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 6;
    list.childAlignment = engine::TextAnchor::UpperCenter;
    list.childControlHeight = false;
    list.childForceExpandHeight = false;
    return go;
}

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // The root stays inactive until the last line of this builder, so the popup component does not
    // go live while its references are still empty. Any new widget has to be assigned before that
    // line.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {900, 600});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
    Label(panel, "Title", {0, 265}, 28, {600, 44}).SetText(Strings::Get("Team_Title"));
    auto& popup = root.AddComponent<TeamUpPopup>();

    // The switch sits at the centre of a slightly larger group object, and the popup receives
    // both, so the group can be shown or hidden apart from the toggle's own state.
    GameObject& looking = Box(panel, "LookingForTeamGroup", {-300, 215}, {240, 40});
    popup.LookingForTeamToggle = RefOf(Switch(looking, "LookingForTeamToggle", {0, 0}, "Team_LookingForTeam"));
    popup.LookingForTeamGroup = RefOf(looking);
    popup.DoNotDisturbToggle = RefOf(Switch(panel, "DoNotDisturbToggle", {-50, 215}, "Team_DontDisturb"));
    // The party code and the create button share the spot {170, 215}, and the copy button (x 260
    // to 360) overlaps the join button (x 255 to 405). They belong to opposite states, in a party
    // or without one, so the popup must show one pair and hide the other on a redraw.
    popup.TeamTagText = RefOf(Label(panel, "TeamTagText", {170, 215}, 22, {160, 40}));
    popup.CopyTeamTagButton = RefOf(CaptionButton(panel, "CopyTeamTagButton", {310, 215}, {100, 36}, Color::FromBytes(60, 110, 170),
                                                  Strings::Get("Team_Code_CopyButton")));
    popup.CreateTeamButton = RefOf(CaptionButton(panel, "CreateTeamButton", {170, 215}, {150, 36}, Color::FromBytes(80, 150, 110),
                                                 Strings::Get("Team_Create")));
    popup.JoinByTeamTagButton = RefOf(CaptionButton(panel, "JoinByTeamTagButton", {330, 215}, {150, 36}, Color::FromBytes(60, 110, 170),
                                                    Strings::Get("Team_JoinByCode")));

    // Two columns 420 wide, centred at -215 and 215, cover x -425 to -5 and 5 to 425, which leaves
    // a gap of 10 inside the 900 wide panel. Each title ends at y 155, exactly where its list
    // begins, since -40 + 390 / 2 = 155.
    Label(panel, "CandidatesTitle", {-215, 170}, 18, {420, 30}).SetText(Strings::Get("Team_Candidates"));
    popup.CandidatesListTransform = RefOf(List(panel, "CandidatesList", {-215, -40}, {420, 390}));
    // A child of the panel rather than of the list, although it lies over the list's area: inside
    // the list the layout group would place it like a row.
    auto& none = Label(panel, "NoCandidateText", {-215, 80}, 18, {400, 40});
    none.SetText(Strings::Get("Team_NoCandidate"));
    popup.NoCandidateText = RefOf(none);
    Label(panel, "MembersTitle", {215, 170}, 18, {420, 30}).SetText(Strings::Get("Team_Members"));
    popup.MembersAndRequesteesListTransform = RefOf(List(panel, "MembersList", {215, -40}, {420, 390}));

    popup.LeaveTeamButton = RefOf(CaptionButton(panel, "LeaveTeamButton", {330, -265}, {150, 44}, Color::FromBytes(200, 70, 70),
                                                Strings::Get("Team_Leave")));
    popup.InviteEventButton = RefOf(CaptionButton(panel, "InviteEventButton", {-330, -265}, {180, 44}, Color::FromBytes(150, 90, 210),
                                                  Strings::Get("Team_InviteEvent")));
    // Centred at {425, 275} with a half size of 23, the button reaches 448 and 298, just inside
    // the panel's top right corner at 450 and 300.
    GameObject& close = Box(panel, "CloseButton", {425, 275}, {46, 46});
    popup.CloseButton = RefOf(ButtonOn(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 24, {46, 46}).SetText("X");
    root.SetActive(true);
}

// One row of the candidates' list, 410 wide for a list of 420. Five widgets lie on {150, 0} (the
// in-party tag, both buttons and both progress tags) and two on {40, -14} (looking and
// do-not-disturb). Whoever fills the row may show at most one of each set, or they cover each
// other.
void BuildCandidate(GameObject& root) {
    root.MakeRect().SetSizeDelta({410, 64});
    Fill(root, Color::FromBytes(34, 48, 72));
    root.AddComponent<engine::LayoutElement>().preferredHeight = 64;
    auto& row = root.AddComponent<UITeamCandidateElement>();
    row.Profile = RefOf(Picture(root, "Profile", {-175, 0}, {48, 48}));
    row.Profile->SetColor(Color::FromBytes(110, 140, 200));
    // Centred 20 right and 20 below the picture's centre, so the mark straddles its lower right
    // corner. It is built after the picture.
    row.FriendMark = RefOf(Picture(root, "FriendMark", {-155, -20}, {14, 14}));
    row.FriendMark->SetColor(Color::FromBytes(120, 220, 140));
    row.Name = RefOf(Label(root, "Name", {-70, 12}, 18, {150, 26}, engine::Text::Anchor::MiddleLeft));
    GameObject& trophy = Box(root, "TrophyView", {-70, -14}, {150, 22});
    row.TrophyView = RefOf(trophy);
    row.Trophy = RefOf(Label(trophy, "Trophy", {0, 0}, 15, {150, 22}, engine::Text::Anchor::MiddleLeft));
    row.State = RefOf(Label(root, "State", {40, 12}, 14, {80, 22}));
    row.LookingForTeam = RefOf(Tag(root, "LookingForTeam", {40, -14}, {80, 20}, Color::FromBytes(60, 140, 90), Strings::Get("Team_Looking")));
    row.DoNotDisturbMark = RefOf(Tag(root, "DoNotDisturbMark", {40, -14}, {80, 20}, Color::FromBytes(150, 70, 70), Strings::Get("Team_DND")));
    row.MyTeam = RefOf(Tag(root, "MyTeam", {150, 0}, {90, 40}, Color::FromBytes(90, 96, 120), Strings::Get("Team_InParty")));
    // The reference is kept because the button is needed three times: for its field, for the
    // effect on the same object and for the loop below. The grey look is a component of its own,
    // so it can be turned on while the button stays visible.
    auto& invite = CaptionButton(root, "SendInvitationButton", {150, 0}, {90, 40}, Color::FromBytes(242, 178, 40), Strings::Get("Team_Invite"), 15);
    row.SendInvitationButton = RefOf(invite);
    row.InviteButtonGrayscale = RefOf(invite.GetGameObject().AddComponent<engine::UIEffect>());
    row.InvitationInProgress = RefOf(Tag(root, "InvitationInProgress", {150, 0}, {90, 40}, Color::FromBytes(90, 96, 120), Strings::Get("Team_Inviting")));
    auto& join = CaptionButton(root, "SendJoinRequestButton", {150, 0}, {90, 40}, Color::FromBytes(60, 110, 170), Strings::Get("Team_AskJoin"), 15);
    row.SendJoinRequestButton = RefOf(join);
    row.JoinButtonGrayscale = RefOf(join.GetGameObject().AddComponent<engine::UIEffect>());
    row.JoinRequestInProgress = RefOf(Tag(root, "JoinRequestInProgress", {150, 0}, {90, 40}, Color::FromBytes(90, 96, 120), Strings::Get("Team_Joining")));
    // The widgets that share a spot start switched off. A fresh row therefore shows only picture,
    // friend mark, name, trophy and state until it is filled. A new widget placed on one of those
    // spots belongs in this loop too.
    for (GameObject* go : {row.MyTeam.Get(), row.InvitationInProgress.Get(), row.JoinRequestInProgress.Get(), &invite.GetGameObject(),
                           &join.GetGameObject(), row.LookingForTeam.Get(), row.DoNotDisturbMark.Get()})
        go->SetActive(false);
}

// One row of the members' and requests' list. The member view and the processing view cover the
// same 220 x 60 area, and the kick button and both cancel buttons share {150, 0}. Nothing is
// switched off here, unlike in BuildCandidate, so the row's state has to be set for each of them
// when it is filled.
void BuildMember(GameObject& root) {
    root.MakeRect().SetSizeDelta({410, 64});
    Fill(root, Color::FromBytes(34, 48, 72));
    root.AddComponent<engine::LayoutElement>().preferredHeight = 64;
    auto& row = root.AddComponent<UITeamMember>();
    row.Profile = RefOf(Picture(root, "Profile", {-175, 0}, {48, 48}));
    row.Profile->SetColor(Color::FromBytes(110, 140, 200));
    // On the picture's top-left corner, clear of the name.
    row.LeaderMark = RefOf(Tag(root, "LeaderMark", {-192, 19}, {22, 22}, Color::FromBytes(255, 196, 40), "L"));
    // Children are placed relative to this view. It spans x -150 to 70 in the row, so the
    // left-aligned name starts right beside the picture, which ends at -151.
    GameObject& member = Box(root, "MemberView", {-40, 0}, {220, 60});
    row.MemberView = RefOf(member);
    row.Name = RefOf(Label(member, "Name", {0, 12}, 18, {220, 26}, engine::Text::Anchor::MiddleLeft));
    GameObject& trophy = Box(member, "TrophyView", {0, -14}, {220, 22});
    row.TrophyView = RefOf(trophy);
    row.Trophy = RefOf(Label(trophy, "Trophy", {0, 0}, 15, {220, 22}, engine::Text::Anchor::MiddleLeft));
    GameObject& processing = Box(root, "Processing", {-40, 0}, {220, 60});
    row.Processing = RefOf(processing);
    row.ProcessingName = RefOf(Label(processing, "ProcessingName", {0, 12}, 18, {220, 26}, engine::Text::Anchor::MiddleLeft));
    row.ProcessingTypeText = RefOf(Label(processing, "ProcessingTypeText", {0, -14}, 15, {220, 22}, engine::Text::Anchor::MiddleLeft));
    row.ProcessingTypeText->SetColor(Color::FromBytes(250, 220, 120));
    // This field and the two cancel fields hold the GameObject, not the Button as in the candidate
    // row, so they are switched directly with SetActive; a listener has to fetch the button from
    // the object.
    row.KickButton = RefOf(CaptionButton(root, "KickButton", {150, 0}, {90, 40}, Color::FromBytes(200, 70, 70), Strings::Get("Team_Member_Kick"), 15)
                               .GetGameObject());
    row.InvitationSentCancelButton =
        RefOf(CaptionButton(root, "InvitationSentCancelButton", {150, 0}, {90, 40}, Color::FromBytes(90, 96, 108), Strings::Get("Team_Btn_Cancel"), 15)
                  .GetGameObject());
    row.JoinRequestSentCancelButton =
        RefOf(CaptionButton(root, "JoinRequestSentCancelButton", {150, 0}, {90, 40}, Color::FromBytes(90, 96, 108), Strings::Get("Team_Btn_Cancel"), 15)
                  .GetGameObject());
}

}  // namespace

// Has to run before the popup or one of its rows is asked for by path. The captions are looked up
// inside the builders, not here, so the texts must be loaded by the time a builder runs.
void RegisterTeamUpPopup() {
    engine::RegisterPrefab(TeamUpPopup::ResourcePath, BuildPopup);
    engine::RegisterPrefab(UITeamCandidateElement::ResourcePath, BuildCandidate);
    engine::RegisterPrefab(UITeamMember::ResourcePath, BuildMember);
}
