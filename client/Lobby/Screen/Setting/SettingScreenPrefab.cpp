// The settings page, read top-down: the page frame, the two tab toggles, the game-settings body
// (one row per setting: its caption, then its On and Off buttons in one place; the stick type's
// three toggles; the two language rows), the account body (provider icons and e-mail, the
// customer-service code, the web pages, logout, deletion and its cancellation, the linked account,
// the version), and last the page's component wired once.
#include <string>

#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/Setting/SettingScreen.h"
#include "client/System/Strings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// The green marks an active state: the "On" buttons and the check of the selected stick type.
const Color kOn = Color::FromBytes(60, 170, 110);
// The grey marks the inactive state, and also colours the disconnect button.
const Color kOff = Color::FromBytes(90, 96, 112);
// The blue is for ordinary action buttons and the selected tab.
const Color kButton = Color::FromBytes(44, 92, 160);

// Builds a box whose fill is the button's target graphic, with the caption as its child. The
// caption must stay the first child: BuildScreen fetches it with GetChild(0) for the two buttons
// whose text changes at run time.
engine::Button& CaptionButton(GameObject& parent, const std::string& name, const std::string& caption, Vector2 at, Vector2 size,
                              Color color, float fontSize = 20) {
    GameObject& go = Box(parent, name, at, size);
    auto& image = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&image);
    Label(go, "Text", {0, 0}, fontSize, size).SetText(caption);
    return button;
}

// Positions inside a row are measured from its centre, so the 900 wide row runs from -450 to 450.
// The caption, 380 wide at -250, covers -440 to -60 and leaves the rest for the controls.
GameObject& Row(GameObject& parent, const std::string& name, const std::string& captionKey, float y) {
    GameObject& row = Box(parent, name, {0, y}, {900, 44});
    // The background is decoration and should not catch touches.
    Fill(row, Color::FromBytes(30, 42, 64)).SetRaycastTarget(false);
    Label(row, "Caption", {-250, 0}, 22, {380, 44}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get(captionKey));
    return row;
}

// The pair of one setting: the "On" button reads the on state and turns it off, and the reverse.
void Pair(GameObject& row, engine::Ref<engine::Button>& on, engine::Ref<engine::Button>& off, const std::string& prefix) {
    // The references passed in are the screen's own fields, so building the pair also wires it.
    // Both buttons start active; OnEnter hides the one that does not apply.
    on = RefOf(CaptionButton(row, prefix + "On", Strings::Get("Setting_On"), {300, 0}, {140, 38}, kOn));
    off = RefOf(CaptionButton(row, prefix + "Off", Strings::Get("Setting_Off"), {300, 0}, {140, 38}, kOff));
}

// One choice of the stick type. The grey back is the touch target, and the green check on top of
// it shows the selection. The group makes the choices exclusive.
engine::Toggle& Stick(GameObject& row, const std::string& name, const std::string& key, float x, engine::ToggleGroup& group) {
    GameObject& go = Box(row, name, {x, 0}, {150, 38});
    auto& back = Fill(go, kOff);
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&back);
    auto& check = Fill(Box(go, "Check", {0, 0}, {150, 38}), kOn);
    // The check covers the whole button, so it must let touches through to the toggle beneath.
    check.SetRaycastTarget(false);
    // SettingScreen's CheckGraphic switches this object on and off, so the reference has to name
    // the check and not the back.
    toggle.graphic = engine::Ref<engine::Graphic>(&check);
    Label(go, "Text", {0, 0}, 18, {150, 38}).SetText(Strings::Get(key));
    toggle.SetGroup(&group);
    return toggle;
}

// Built like a stick choice, with a blue cover over the dark back for the selected tab. The toggle
// is returned without a group; the group goes to the TabLayout at the end of BuildScreen.
engine::Toggle& Tab(GameObject& parent, const std::string& name, const std::string& key, Vector2 at) {
    GameObject& go = Box(parent, name, at, {240, 54});
    auto& off = Fill(go, Color::FromBytes(40, 56, 84));
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&off);
    auto& on = Fill(Box(go, "On", {0, 0}, {240, 54}), kButton);
    on.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    Label(go, "Text", {0, 0}, 22, {240, 54}).SetText(Strings::Get(key));
    return toggle;
}

// A coloured square with a letter stands for the provider. It starts hidden, and OnEnter shows the
// one that matches the sign-in.
GameObject& Icon(GameObject& parent, const std::string& name, Vector2 at, Color color, const std::string& letter) {
    GameObject& go = Box(parent, name, at, {40, 40});
    Fill(go, color).SetRaycastTarget(false);
    Label(go, "Letter", {0, 0}, 22, {40, 40}).SetText(letter);
    go.SetActive(false);
    return go;
}

// Runs as the prefab's builder. It fills the screen's references while creating the widgets;
// SettingScreen::OnCloned later translates them for each copy.
void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(18, 28, 44), Strings::Get("Setting_Title"));
    // Added before the rows, because Pair and the assignments below write straight into its
    // fields.
    auto& screen = root.AddComponent<SettingScreen>();

    GameObject& tabs = Box(root, "Tabs", {0, 180}, {1280, 60});
    auto& group = tabs.AddComponent<engine::ToggleGroup>();
    // The tabs are 240 wide and centred at -130 and 130, which leaves a gap of 20 between them.
    // Game comes first, matching the order of bodyObjects below.
    Tab(tabs, "GameTab", "Setting_Tab_Game", {-130, 0});
    Tab(tabs, "AccountTab", "Setting_Tab_Account", {130, 0});

    // ---- game settings ----
    GameObject& game = Box(root, "GameSettingsPanel", {0, -110}, {1280, 500});
    // Rows are 44 high and placed 50 apart, from 215 downwards, so 6 units stay free between
    // neighbours. A new row has to keep this step or move those below it.
    Pair(Row(game, "BGM", "Setting_BGM", 215), screen.BGMOn, screen.BGMOff, "BGM");
    Pair(Row(game, "Sfx", "Setting_SFX", 165), screen.SfxOn, screen.SfxOff, "Sfx");
    Pair(Row(game, "Voice", "Setting_Voice", 115), screen.VoiceOn, screen.VoiceOff, "Voice");
    Pair(Row(game, "Shake", "Setting_Shake", 65), screen.ShakeOn, screen.ShakeOff, "Shake");
    Pair(Row(game, "Push", "Setting_Push", 15), screen.PushOn, screen.PushOff, "Push");
    GameObject& vibration = Row(game, "VibrationOption", "Setting_Vibration", -35);
    Pair(vibration, screen.VibrationOn, screen.VibrationOff, "Vibration");
    // The row itself is kept, so that OnEnter can hide caption and buttons together on a device
    // without a vibrator.
    screen.VibrationOption = RefOf(vibration);
    GameObject& separator = Box(game, "VibrationOptionSeparator", {0, -59}, {900, 2});
    Fill(separator, Color::FromBytes(70, 84, 110)).SetRaycastTarget(false);
    screen.VibrationOptionSeparator = RefOf(separator);
    GameObject& stick = Row(game, "Movestick", "Setting_Movestick", -85);
    auto& stickGroup = stick.AddComponent<engine::ToggleGroup>();
    // The choices are 150 wide and placed 160 apart, leaving 10 between them. All three share the
    // one group made on this row.
    screen.MovestickFloat = RefOf(Stick(stick, "MovestickFloat", "Setting_Movestick_Float", 0, stickGroup));
    screen.MovestickFixed = RefOf(Stick(stick, "MovestickFixed", "Setting_Movestick_Fixed", 160, stickGroup));
    screen.MovestickDynamic = RefOf(Stick(stick, "MovestickDynamic", "Setting_Movestick_Dynamic", 320, stickGroup));
    GameObject& voiceLanguage = Row(game, "VoiceLanguage", "Setting_VoiceLanguage", -135);
    // Left empty here; RefreshLanguageLabels writes the language name.
    screen.SelectedVoiceLanguageText = RefOf(Label(voiceLanguage, "SelectedVoiceLanguageText", {90, 0}, 22, {220, 44}));
    screen.VoiceLanguageSelectButton =
        RefOf(CaptionButton(voiceLanguage, "VoiceLanguageSelectButton", Strings::Get("Setting_Change"), {300, 0}, {140, 38}, kButton));
    GameObject& textLanguage = Row(game, "TextLanguage", "Setting_TextLanguage", -185);
    screen.SelectedTextLanguageText = RefOf(Label(textLanguage, "SelectedTextLanguageText", {90, 0}, 22, {220, 44}));
    screen.TextLanguageSelectButton =
        RefOf(CaptionButton(textLanguage, "TextLanguageSelectButton", Strings::Get("Setting_Change"), {300, 0}, {140, 38}, kButton));
    screen.GameSettingsPanel = RefOf(game);

    // ---- account ----
    GameObject& account = Box(root, "AccountSettingsPanel", {0, -110}, {1280, 500});
    GameObject& signIn = Row(account, "SignIn", "Setting_SignIn", 215);
    // The three icons lie on the same spot, so no more than one may be active at a time.
    screen.GoogleIcon = RefOf(Icon(signIn, "GoogleIcon", {-20, 0}, Color::FromBytes(220, 70, 60), "G"));
    screen.AppleIcon = RefOf(Icon(signIn, "AppleIcon", {-20, 0}, Color::FromBytes(200, 200, 200), "A"));
    screen.FacebookIcon = RefOf(Icon(signIn, "FacebookIcon", {-20, 0}, Color::FromBytes(60, 90, 170), "F"));
    // The icon ends at 0 and this 380 wide label begins at 10, so a long address does not run
    // under the icon.
    screen.EmailAddress = RefOf(Label(signIn, "EmailAddress", {200, 0}, 20, {380, 44}, engine::Text::Anchor::MiddleLeft));
    GameObject& cs = Row(account, "CSCode", "Setting_CSCode", 165);
    screen.CSCodeText = RefOf(Label(cs, "CSCodeText", {90, 0}, 22, {220, 44}));
    screen.CSCodeCopyButton = RefOf(CaptionButton(cs, "CSCodeCopyButton", Strings::Get("Setting_Copy"), {300, 0}, {140, 38}, kButton));
    GameObject& coupon = Row(account, "CouponButtonObject", "Setting_Coupon", 115);
    screen.CouponButton = RefOf(CaptionButton(coupon, "CouponButton", Strings::Get("Setting_Open"), {300, 0}, {140, 38}, kButton));
    // The whole row is referenced, not just its button, so showing or hiding it takes the caption
    // along.
    screen.CouponButtonObject = RefOf(coupon);
    GameObject& pages = Row(account, "Pages", "Setting_Support", 65);
    screen.TermsButton = RefOf(CaptionButton(pages, "TermsButton", Strings::Get("Setting_Terms"), {140, 0}, {150, 38}, kButton));
    screen.InquiryButton = RefOf(CaptionButton(pages, "InquiryButton", Strings::Get("Setting_Inquiry"), {300, 0}, {150, 38}, kButton));
    GameObject& dunmoth = Row(account, "Dunmoth", "Setting_Dunmoth", 15);
    engine::Button& connect = CaptionButton(dunmoth, "DunmothConnectButton", "", {100, 0}, {240, 38}, Color::FromBytes(50, 64, 92));
    screen.DunmothConnectButton = RefOf(connect);
    // The button's own caption doubles as the link status, so its text component is taken from the
    // first child made by CaptionButton. The caption is created empty because
    // RefreshDunmothConnectionText writes it.
    screen.DunmothConnectText = RefOf(*connect.GetGameObject().GetChild(0)->GetComponent<engine::Text>());
    screen.DunmothDisconnectButton =
        RefOf(CaptionButton(dunmoth, "DunmothDisconnectButton", Strings::Get("Setting_Disconnect"), {300, 0}, {140, 38}, kOff));
    GameObject& session = Row(account, "Session", "Setting_Account", -35);
    screen.LogoutButton = RefOf(CaptionButton(session, "LogoutButton", Strings::Get("TextLogout"), {80, 0}, {180, 38}, kButton));
    screen.AccountDeleteButton = RefOf(CaptionButton(session, "AccountDeleteButton", Strings::Get("Setting_Btn_DeleteAccount"),
                                                     {290, 0}, {200, 38}, Color::FromBytes(170, 60, 60)));
    // Lies over the delete button at the same position. It is taller and has a smaller font
    // because its caption takes two lines: the cancel text and the remaining time.
    engine::Button& cancel = CaptionButton(session, "AccountDeleteCancelButton", "", {290, 0}, {200, 44}, Color::FromBytes(170, 110, 50), 14);
    // Hidden from the start, so the two overlapping buttons are not both visible before
    // UpdateAccountDeleteRelatedButtons has chosen one.
    cancel.GetGameObject().SetActive(false);
    screen.AccountDeleteCancelButton = RefOf(cancel);
    // The countdown writes into the cancel button's own caption, again the first child.
    screen.AccountDeleteRemainTimeText = RefOf(*cancel.GetGameObject().GetChild(0)->GetComponent<engine::Text>());
    auto& version = Label(account, "VersionText", {0, -110}, 16, {900, 30});
    version.SetColor(Color::FromBytes(150, 160, 176));
    screen.VersionText = RefOf(version);
    screen.AccountSettingsPanel = RefOf(account);

    // Added last, when the tab toggles and both panels exist.
    auto& layout = tabs.AddComponent<TabLayout>();
    layout.toggleGroup = RefOf(group);
    // The order is what gives the indices their meaning: 0 is the game panel and 1 the account
    // panel. OnEnter selects 0 and shows the game panel to match, so a change of order here must
    // be followed there.
    layout.bodyObjects = {RefOf(game), RefOf(account)};
    screen.TabLayout = RefOf(layout);
}

}  // namespace

// Registers both halves of the page: the builder under ResourcePath, and the screen class that
// carries the same path. BuildScreen itself is handed over as a function and is not run by this
// code directly.
void RegisterSettingScreen() {
    engine::RegisterPrefab(SettingScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<SettingScreen>();
}
