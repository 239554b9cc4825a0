// The profile page, read top-down: the page frame; on the left the picture (icon, or the pattern
// with the sticker over it) with the settings mark and the set-up hint, the name button with its
// pencil mark and the tag button; in the middle the three numbers with their explanation bubbles,
// the rank tier and the top three pilots with the all-pilots button; the poster on the right.
#include <string>

#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/Screen/Profile/ProfileScreen.h"
#include "client/Lobby/SocialPages.h"
#include "client/System/Strings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

const Color kPanel = Color::FromBytes(30, 42, 64);

// The fill image doubles as the button's target graphic, so the button's visual states act on the
// box itself. Unlike the card and hint panels, its raycasting is not switched off, because the
// clicks have to land on it. The GameObject owns the components; callers get only a reference.
engine::Button& ButtonBox(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    GameObject& go = Box(parent, name, at, size);
    auto& image = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&image);
    return button;
}

// Starts with a plain fill picture, so the tint is visible before a real sprite is set. The
// settings, rename and tag marks keep this look, as ProfileScreen never gives them a sprite.
engine::Image& Tinted(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    auto& image = Picture(parent, name, at, size);
    image.SetSprite(FillPicture());
    image.SetColor(color);
    return image;
}

// Built inactive, so no explanation shows when the page opens. The background takes no raycasts,
// which keeps it from catching clicks meant for the rows underneath.
GuideBubble& Bubble(GameObject& parent, const std::string& name, Vector2 at, const std::string& key) {
    GameObject& go = Box(parent, name, at, {320, 70});
    Fill(go, Color::FromBytes(245, 240, 220)).SetRaycastTarget(false);
    Label(go, "Text", {0, 0}, 16, {300, 60}).SetColor(Color::FromBytes(30, 30, 40));
    // Reaches the label as child 0, so nothing may be added to the box ahead of it.
    go.GetChild(0)->GetComponent<engine::Text>()->SetText(Strings::Get(key));
    auto& bubble = go.AddComponent<GuideBubble>();
    go.SetActive(false);
    return bubble;
}

// One number: its caption, the number and the button that opens the bubble.
engine::Text& Number(GameObject& parent, const std::string& name, const std::string& captionKey, float y, engine::Ref<engine::Button>& button) {
    // Inside the 360 wide button, measured from its centre, the caption covers -170 to 30 and the
    // number 50 to 170, which leaves a gap of 20 between them. Widening one means moving the
    // other.
    engine::Button& b = ButtonBox(parent, name + "Button", {0, y}, {360, 56}, kPanel);
    Label(b.GetGameObject(), "Caption", {-70, 0}, 20, {200, 56}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get(captionKey));
    // The button goes out through the reference parameter because the return value is the number's
    // text; one call thus fills two fields of the screen.
    button = RefOf(b);
    return Label(b.GetGameObject(), name, {110, 0}, 26, {120, 56}, engine::Text::Anchor::MiddleRight);
}

// Builds the template under root. The screen component is added early so that each widget can be
// stored in its field as it is made; ProfileScreen::OnCloned later turns these Refs towards the
// clone's own widgets.
void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(18, 28, 44), Strings::Get("Profile_Title"));
    auto& screen = root.AddComponent<ProfileScreen>();

    // ---- the picture, the name and the tag ----
    GameObject& card = Box(root, "ProfileCard", {-390, -20}, {320, 480});
    Fill(card, Color::FromBytes(26, 36, 56)).SetRaycastTarget(false);
    engine::Button& iconButton = ButtonBox(card, "ProfileIconSelectButton", {0, 90}, {240, 240}, Color::FromBytes(40, 52, 76));
    screen.ProfileIconSelectButton = RefOf(iconButton);
    // Icon, pattern and sticker share one centre, and creation order is drawing order, so the
    // pattern has to come before the sticker. At 200 against 240, the sticker leaves a 20 wide rim
    // of the pattern visible on each side.
    screen.ProfileIcon = RefOf(Tinted(iconButton.GetGameObject(), "ProfileIcon", {0, 0}, {240, 240}, Color::FromBytes(90, 120, 170)));
    screen.PatternIcon = RefOf(Picture(iconButton.GetGameObject(), "PatternIcon", {0, 0}, {240, 240}));
    screen.StickerIcon = RefOf(Picture(iconButton.GetGameObject(), "StickerIcon", {0, 0}, {200, 200}));
    screen.ProfileSettingIcon = RefOf(Tinted(iconButton.GetGameObject(), "ProfileSettingIcon", {100, -100}, {36, 36}, Color::FromBytes(240, 190, 40)));
    screen.DunmothProfileSetupButton = RefOf(ButtonBox(card, "DunmothProfileSetupButton", {130, 200}, {44, 44}, Color::FromBytes(120, 80, 170)));
    engine::Button& setup = ButtonBox(card, "ProfileSetupButton", {-130, 200}, {44, 44}, Color::FromBytes(60, 76, 110));
    Label(setup.GetGameObject(), "Text", {0, 0}, 22, {44, 44}).SetText("?");
    screen.ProfileSetupButton = RefOf(setup);
    GameObject& hint = Box(card, "ProfileSetupToastPopup", {0, 150}, {300, 80});
    Fill(hint, Color::FromBytes(245, 240, 220)).SetRaycastTarget(false);
    Label(hint, "Text", {0, 0}, 16, {280, 70}).SetText(Strings::Get("Profile_UI_SetupGuide"));
    // Hidden until the "?" button's handler in ProfileScreen::OnStart activates it, which happens
    // only on the own profile.
    hint.SetActive(false);
    screen.ProfileSetupToastPopup = RefOf(hint);
    engine::Button& name = ButtonBox(card, "UserNameButton", {0, -70}, {300, 56}, kPanel);
    screen.UserNameText = RefOf(Label(name.GetGameObject(), "UserNameText", {-10, 0}, 28, {250, 56}));
    screen.UserNameIcon = RefOf(Tinted(name.GetGameObject(), "UserNameIcon", {130, 0}, {26, 26}, Color::FromBytes(240, 190, 40)));
    // Has to sit on the same object as the name button: Setup for another player looks it up there
    // with GetComponent.
    name.GetGameObject().AddComponent<MatchBlockingButton>();
    screen.UserNameButton = RefOf(name);
    engine::Button& tag = ButtonBox(card, "UserIdButton", {0, -135}, {300, 46}, kPanel);
    screen.UserIdText = RefOf(Label(tag.GetGameObject(), "UserIdText", {-10, 0}, 22, {250, 46}));
    screen.UserIdIcon = RefOf(Tinted(tag.GetGameObject(), "UserIdIcon", {130, 0}, {22, 22}, Color::FromBytes(150, 160, 176)));
    screen.UserIdButton = RefOf(tag);
    GameObject& dunmothGo = Box(card, "DunmothConnectButton", {0, -200}, {300, 46});
    Fill(dunmothGo, Color::FromBytes(120, 80, 170));
    auto& dunmothButton = dunmothGo.AddComponent<engine::Button>();
    Label(dunmothGo, "Text", {0, 0}, 18, {300, 46}).SetText(Strings::Get("Dunmoth_Connect_Btn"));
    // The connect component shares one object with its button, fill and label, so ProfileScreen
    // hides the whole control by deactivating that object when another player is shown.
    auto& dunmoth = dunmothGo.AddComponent<DunmothConnectButton>();
    dunmoth.DunmothConnectBtn = RefOf(dunmothButton);
    screen.DunmothConnectButton = RefOf(dunmoth);

    // ---- the numbers, the tier and the top pilots ----
    GameObject& stats = Box(root, "Stats", {0, -20}, {380, 480});
    // Rows are 56 high and 64 apart (200, 136, 72), which leaves 8 between them; the tier row at 8
    // continues the same step.
    screen.TrophyCount = RefOf(Number(stats, "TrophyCount", "Profile_UI_Trophy", 200, screen.TrophyCountButton));
    screen.TotalBattleCount = RefOf(Number(stats, "TotalBattleCount", "Profile_UI_TotalBattle", 136, screen.TotalBattleCountButton));
    // The button object is named from the text, so here it is "FirstPlaceTextButton" while the
    // field is FirstPlaceCountButton. This matters when looking it up by name.
    screen.FirstPlaceText = RefOf(Number(stats, "FirstPlaceText", "Profile_UI_FirstPlace", 72, screen.FirstPlaceCountButton));
    // Each bubble sits 40 below its number (200 to 160, 136 to 96, 72 to 32) and so overlaps the
    // next row. They are created after the numbers in order to draw over them.
    screen.TrophyCountGuideBubble = RefOf(Bubble(stats, "TrophyCountGuideBubble", {0, 160}, "Profile_UI_TrophyGuide"));
    screen.TotalBattleCountGuideBubble = RefOf(Bubble(stats, "TotalBattleCountGuideBubble", {0, 96}, "Profile_UI_TotalBattleGuide"));
    screen.FirstPlaceCountGuideBubble = RefOf(Bubble(stats, "FirstPlaceCountGuideBubble", {0, 32}, "Profile_UI_FirstPlaceGuide"));
    Label(stats, "RankTierCaption", {-70, 8}, 20, {200, 50}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get("Profile_UI_RankTier"));
    // White tint here and on the three pilot icons leaves the sprites set later in their own
    // colours.
    screen.RankTierIcon = RefOf(Tinted(stats, "RankTierIcon", {120, 8}, {56, 56}, Color::White()));
    Label(stats, "TopCaption", {0, -50}, 20, {360, 36}).SetText(Strings::Get("Profile_UI_TopRakmoor"));
    screen.FirstRakmoorIcon = RefOf(Tinted(stats, "FirstRakmoorIcon", {-120, -130}, {100, 100}, Color::White()));
    screen.SecondRakmoorIcon = RefOf(Tinted(stats, "SecondRakmoorIcon", {0, -130}, {100, 100}, Color::White()));
    screen.ThirdRakmoorIcon = RefOf(Tinted(stats, "ThirdRakmoorIcon", {120, -130}, {100, 100}, Color::White()));
    engine::Button& all = ButtonBox(stats, "AllRakmoorButton", {0, -215}, {240, 46}, Color::FromBytes(44, 92, 160));
    Label(all.GetGameObject(), "Text", {0, 0}, 20, {240, 46}).SetText(Strings::Get("Profile_Btn_AllRakmoor"));
    screen.AllRakmoorButton = RefOf(all);

    // ---- the poster ----
    GameObject& posterGo = Box(root, "Poster", {400, -20}, {300, 440});
    // The size passed on matches the box made for it, so the two have to be changed together.
    screen.poster = RefOf(BuildPoster(posterGo, {300, 440}));
}

}  // namespace

void RegisterProfileScreen() {
    // The prefab is registered under the same ResourcePath the screen class declares, so the path
    // is written in one place only.
    engine::RegisterPrefab(ProfileScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<ProfileScreen>();
    // A rename shows at once on the open profile page.
    SocialPages::UsernameChanged() = [](const std::string& name) {
        // The screen is looked up on each rename and not captured, so the handler stays valid
        // while screens come and go. With no UI controller, no profile screen or no name text it
        // does nothing.
        UIController* ui = UIController::Instance();
        ProfileScreen* screen = ui != nullptr ? ui->GetScreen<ProfileScreen>() : nullptr;
        if (screen != nullptr && screen->UserNameText) screen->UserNameText->SetText(name);
    };
}
