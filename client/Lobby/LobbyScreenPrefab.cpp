// The lobby page's prefab, read top-down: background, the own profile and trophy panel on the
// left, the unit models in the middle, the side offers, the chat button, the slide-out menu on
// the right with its entries and marks, the empty slots of the attached pieces, and last the
// screen component wired once.
#include <string>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/CommonGaugeBar.h"
#include "client/Lobby/EncouragePackageButton.h"
#include "client/Lobby/LobbyBattlePassButton.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyScreen.h"
#include "client/Lobby/LobbyTrophyGauge.h"
#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/Poster.h"
#include "client/System/Strings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::uibuild::Box;
using engine::uibuild::Fill;

using engine::uibuild::RefOf;

using engine::uibuild::Label;

// A button with its caption (a Language key).
engine::Button& CaptionButton(GameObject& parent, const std::string& name, const std::string& key, Vector2 at, Vector2 size,
                              Color color, float fontSize = 22) {
    // The caption is a child named "Text". BuildLobbyScreen later finds the battle token caption
    // by that name, so the name has to stay as it is. The function returns the button, and callers
    // reach the box through GetGameObject().
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    Label(go, "Text", {0, 0}, fontSize, size).SetText(Strings::Get(key));
    return button;
}

// A small red dot at a button's upper right corner, hidden until a mark rule shows it.
GameObject& Dot(GameObject& parent, const std::string& name, Vector2 at) {
    GameObject& dot = Box(parent, name, at, {18, 18});
    // The dot takes no raycasts, so a tap on it still reaches the button underneath.
    Fill(dot, Color::FromBytes(230, 40, 40)).SetRaycastTarget(false);
    dot.SetActive(false);
    return dot;
}

// A "new" tag, hidden until a mark rule shows it.
GameObject& NewTag(GameObject& parent, const std::string& name, Vector2 at) {
    GameObject& tag = Box(parent, name, at, {44, 20});
    // As with the dot, the background lets taps through to whatever the tag lies on.
    Fill(tag, Color::FromBytes(250, 180, 30)).SetRaycastTarget(false);
    Label(tag, "Text", {0, 0}, 14, {44, 20}).SetText("NEW");
    tag.SetActive(false);
    return tag;
}

// Makes an empty box that a registered builder may fill later. The AttachmentPoints names arrive
// as string views, while Box is given a std::string, hence the conversion.
GameObject& Slot(GameObject& parent, std::string_view name, Vector2 at, Vector2 size) {
    return Box(parent, std::string(name), at, size);
}

// Builds one model view: two raw images of equal size, a touch area over them and a camera of its
// own. Children made later lie on top, so the touch area comes after the images and receives the
// taps.
ModelRenderer& ModelView(GameObject& parent, const std::string& name, Vector2 at, int layer) {
    GameObject& go = Box(parent, name, at, {300, 380});
    auto& renderer = go.AddComponent<ModelRenderer>();
    renderer.isRotatable = false;
    renderer.normalImage = &Box(go, "Normal", {0, 0}, {300, 380}).AddComponent<engine::RawImage>();
    renderer.additiveImage = &Box(go, "Additive", {0, 0}, {300, 380}).AddComponent<engine::RawImage>();
    GameObject& touch = Box(go, "Touch", {0, 0}, {300, 380});
    // The fill is invisible but gives the touch area a graphic for raycasts to hit. The child's
    // name "Touch" is used again when the screen component is wired, so both places must agree.
    Fill(touch, Color::Clear());
    touch.AddComponent<engine::Button>();
    GameObject& camGo = go.CreateChild("Camera");
    camGo.GetTransform().SetLocalPosition({0, 1, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 2.4f;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    // A fully transparent background leaves the lobby visible around the model.
    cam.backgroundColor = Color::Clear();
    // The mask has one bit per layer: layer 9 gives 1u << 9 = 512, so the camera draws that layer
    // and nothing else. A model must be put on the layer passed in here to appear.
    cam.cullingMask = 1u << layer;
    renderer.renderCamera = &cam;
    return renderer;
}

// One menu button: the screen type stored with it, the name of its object and the Language key of
// its caption.
struct MenuEntry {
    ScreenType type;
    const char* name;
    const char* key;
};

// The position in this table decides the place in the menu: even indexes go left, odd ones right,
// two to a row. The 14 entries fill rows 0 to 6, and row 7 is taken by the news and cheat buttons.
// A further entry would land on the news button unless those two move down and the panel grows.
constexpr MenuEntry kMenuEntries[] = {
    {ScreenType::Trophy, "TrophyMenuButton", "Lobby_Menu_Trophy"},
    {ScreenType::Shop, "ShopMenuButton", "Lobby_Menu_Shop"},
    {ScreenType::Pilot, "PilotMenuButton", "Lobby_Menu_Pilot"},
    {ScreenType::Robot, "RobotMenuButton", "Lobby_Menu_Robot"},
    {ScreenType::BattlePass, "BattlePassMenuButton", "Lobby_Menu_BattlePass"},
    {ScreenType::Collection, "CollectionMenuButton", "Lobby_Menu_Collection"},
    {ScreenType::Event, "EventMenuButton", "Lobby_Menu_Event"},
    {ScreenType::Exploration, "ExplorationMenuButton", "Lobby_Menu_Exploration"},
    {ScreenType::Profile, "ProfileMenuButton", "Lobby_Menu_Profile"},
    {ScreenType::BattleLog, "BattleLogMenuButton", "Lobby_Menu_BattleLog"},
    {ScreenType::Friend, "FriendMenuButton", "Lobby_Menu_Friend"},
    {ScreenType::MailBox, "MailBoxMenuButton", "Lobby_Menu_MailBox"},
    {ScreenType::Rank, "RankMenuButton", "Lobby_Menu_Rank"},
    {ScreenType::Setting, "SettingMenuButton", "Lobby_Menu_Setting"},
};

// Builds the whole tree under root first and adds the LobbyScreen component near the end, when the
// objects it refers to exist. Creation order is also drawing order, with later siblings on top,
// except where the sibling index is changed explicitly further down.
void BuildLobbyScreen(GameObject& root) {
    const Color panel = Color::FromBytes(30, 46, 70);
    const Color button = Color::FromBytes(44, 92, 160);
    const Color offer = Color::FromBytes(150, 70, 160);
    root.MakeRect().StretchToParent();
    Fill(root, Color::FromBytes(20, 32, 50));

    // ---- the own profile, upper left ----
    GameObject& profile = Box(root, "Profile", {-470, 300}, {300, 90});
    Fill(profile, panel);
    // LobbyScreen::UpdateLobbyProfile looks for the ProfileIcon component on this object, so the
    // screen is given this box and not a child of it.
    GameObject& icon = Box(profile, "ProfileIcon", {-110, 0}, {70, 70});
    Fill(icon, Color::FromBytes(90, 120, 170));
    BuildProfileIcon(icon, {64, 64});
    engine::Text& name = Label(profile, "NameText", {40, 14}, 28, {200, 40}, engine::Text::Anchor::MiddleLeft);
    engine::Text& version = Label(profile, "VersionDataText", {40, -40}, 12, {200, 16}, engine::Text::Anchor::MiddleLeft);

    // ---- the trophy panel below it ----
    GameObject& trophyPanelGo = Box(root, "TrophyPanel", {-470, 200}, {300, 80});
    Fill(trophyPanelGo, panel);
    // The entire panel acts as the link button. The icon, gauge and reward image on it have
    // raycasts switched off so that they don't take the tap.
    engine::Button& trophyLink = trophyPanelGo.AddComponent<engine::Button>();
    GameObject& trophyIcon = Box(trophyPanelGo, "TrophyIcon", {-118, 0}, {46, 46});
    Fill(trophyIcon, Color::FromBytes(240, 190, 40)).SetRaycastTarget(false);
    engine::Text& trophyCount = Label(trophyPanelGo, "TrophyCount", {-40, 14}, 26, {110, 36}, engine::Text::Anchor::MiddleLeft);
    Label(trophyPanelGo, "TrophyCaption", {60, 14}, 16, {100, 30}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get("Lobby_Trophy"));
    GameObject& gaugeGo = Box(trophyPanelGo, "TrophyGauge", {10, -18}, {200, 14});
    Fill(gaugeGo, Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
    GameObject& fillGo = Box(gaugeGo, "Fill", {0, 0}, {200, 14});
    auto& fill = Fill(fillGo, Color::FromBytes(240, 190, 40));
    fill.SetRaycastTarget(false);
    // The bar shows progress by fill amount, not by width: the box stays 200 wide and 0.5 would
    // paint its left or right half. It starts at 0, so no progress shows before the gauge is first
    // set.
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    auto& bar = gaugeGo.AddComponent<CommonGaugeBar>();
    bar.Gauge = RefOf(fill);
    GameObject& nextReward = Box(trophyPanelGo, "NextRewardImage", {120, 12}, {36, 36});
    auto& nextRewardImage = nextReward.AddComponent<engine::Image>();
    nextRewardImage.SetRaycastTarget(false);
    GameObject& trophyDot = Dot(trophyPanelGo, "NoticeDot", {142, 32});
    // The references form a chain: LobbyTrophyPanel holds the LobbyTrophyGauge, which holds the
    // CommonGaugeBar, which holds the fill image. Each link is set right after its component is
    // added, and a missing one would cut the bar off from the panel.
    auto& gauge = trophyPanelGo.AddComponent<LobbyTrophyGauge>();
    gauge.TrophyGauge = RefOf(bar);
    gauge.TrophyCount = RefOf(trophyCount);
    gauge.NextRewardImage = RefOf(nextRewardImage);
    auto& trophyPanel = trophyPanelGo.AddComponent<LobbyTrophyPanel>();
    trophyPanel.TrophyIcon = RefOf(trophyIcon);
    trophyPanel.TrophyGauge = RefOf(gauge);
    trophyPanel.NoticeDot = RefOf(trophyDot);
    // A 1 by 1 box without an image, placed exactly on the trophy icon at (-118, 0). It serves as
    // a position for the trophy particles, so it should move together with the icon.
    GameObject& trophyReceiver = Box(trophyPanelGo, "TrophyParticleReceiver", {-118, 0}, {1, 1});
    engine::Text& pilotStatus = Label(root, "CurrentPilotStatus", {-470, 145}, 18, {300, 24}, engine::Text::Anchor::MiddleLeft);

    // ---- the unit models ----
    constexpr int kModelLayer = 9;
    // Both views pass the same layer, so their cameras use the same mask.
    ModelRenderer& pilotView = ModelView(root, "PilotModelRenderer", {-90, -20}, kModelLayer);
    ModelRenderer& robotView = ModelView(root, "RobotModelRenderer", {190, -20}, kModelLayer);
    // Has the same centre as the pilot view and is created after it, so the text lies over the
    // place where the pilot would stand.
    GameObject& unavailable = Box(root, "SelectedPilotUnavailable", {-90, -20}, {260, 60});
    Label(unavailable, "Text", {0, 0}, 22, {260, 60}).SetText(Strings::Get("Lobby_NoPilot"));
    unavailable.SetActive(false);
    // The marks sit in a row of their own above each model, with the same x as its view: -90 for
    // the pilot and 190 for the robot. Tags 44 wide at -30 and +30 leave a gap of 16, so both can
    // show at once.
    GameObject& pilotMarks = Box(root, "PilotMarks", {-90, 160}, {300, 24});
    GameObject& pilotNew = NewTag(pilotMarks, "PilotNoticeNew", {-30, 0});
    GameObject& pilotNewSkin = NewTag(pilotMarks, "PilotNoticeNewSkin", {30, 0});
    GameObject& robotMarks = Box(root, "RobotMarks", {190, 160}, {300, 24});
    GameObject& robotNew = NewTag(robotMarks, "RobotNoticeNew", {-30, 0});
    GameObject& robotNewSkin = NewTag(robotMarks, "RobotNoticeNewSkin", {30, 0});

    // ---- offers and side widgets, left ----
    engine::Button& conditional = CaptionButton(root, "ConditionalShopButton", "Lobby_ConditionalShop", {-560, 60}, {130, 90}, offer, 18);
    // A separate box for the icon, because ConditionalShopCycle rotates it. The caption and the
    // time text are siblings outside it and stay still during the flip.
    GameObject& flip = Box(conditional.GetGameObject(), "ConditionalShopTransform", {0, 10}, {60, 50});
    auto& conditionalIcon = flip.AddComponent<engine::Image>();
    conditionalIcon.SetRaycastTarget(false);
    engine::Text& conditionalTime = Label(conditional.GetGameObject(), "ConditionalShopTimeText", {0, -32}, 16, {130, 22});
    // Hidden until UpdateConditionalShopIcon finds at least one offer.
    conditional.GetGameObject().SetActive(false);
    engine::Button& packageButton = CaptionButton(root, "EncouragePackageButton", "Lobby_Package", {-560, -50}, {130, 90}, offer, 18);
    engine::Text& packageTime = Label(packageButton.GetGameObject(), "RemainTimeText", {0, -32}, 16, {130, 22});
    auto& package = packageButton.GetGameObject().AddComponent<EncouragePackageButton>();
    package.Button = RefOf(packageButton);
    package.RemainTimeText = RefOf(packageTime);
    // Hidden as built. The references are already set, so Setup() can be called on the component
    // while its object is inactive.
    packageButton.GetGameObject().SetActive(false);
    engine::Button& grimoireButton = CaptionButton(root, "SendGrimoirePopupButton", "Lobby_Grimoire", {-420, -50}, {110, 60}, panel, 16);
    // Hangs just below the button: the button ends at y = -30, and this box, 24 high around -42,
    // begins there. UpdateGrimoireAmount switches this group alone, so the button remains visible
    // at an amount of 0.
    GameObject& grimoireGroup = Box(grimoireButton.GetGameObject(), "GrimoireAmountGroup", {0, -42}, {110, 24});
    engine::Text& grimoireText = Label(grimoireGroup, "GrimoireAmountText", {0, 0}, 18, {110, 24});
    grimoireGroup.SetActive(false);
    engine::Button& dunmoth = CaptionButton(root, "DunmothConnectOnlyButton", "Lobby_DunmothConnect", {-560, -150}, {130, 50}, panel, 16);
    dunmoth.GetGameObject().SetActive(false);

    // ---- battle tokens and chat, lower left ----
    engine::Button& tokens = CaptionButton(root, "ChargedBattleToken", "Lobby_BattleToken", {-560, -230}, {130, 50}, panel, 16);
    // Finds the caption that CaptionButton made, by its name "Text". The result is dereferenced
    // without a check, so renaming that child breaks this line. The caption is then moved up and
    // made smaller to leave room for the count beneath it.
    engine::Text& tokenCaption = *tokens.GetGameObject().Find("Text")->GetComponent<engine::Text>();
    tokenCaption.GetGameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 10});
    tokenCaption.SetFontSize(14);
    engine::Text& tokenCount = Label(tokens.GetGameObject(), "TokenCount", {0, -10}, 18, {130, 24});
    // Rich text makes markup tags in the count take effect instead of being printed as characters.
    tokenCount.SetRichTextEnabled(true);
    tokenCount.GetGameObject().AddComponent<ChargedBattleTokenText>();
    // Opens above the button: 60 high around y = 60, it starts at 30, while the button's top edge
    // is at 25.
    GameObject& tokenTip = Box(tokens.GetGameObject(), "BattleTokenTooltip", {0, 60}, {260, 60});
    Fill(tokenTip, Color::FromBytes(10, 10, 10, 220));
    Label(tokenTip, "Text", {0, 0}, 16, {250, 56}).SetText(Strings::Get("Lobby_BattleToken_Desc"));
    tokenTip.SetActive(false);
    engine::Button& chat = CaptionButton(root, "ChattingButton", "Lobby_Chat", {-560, -300}, {130, 56}, button, 20);
    GameObject& chatNew = NewTag(chat.GetGameObject(), "ChattingNoticeNew", {50, 26});
    // The chat panel's slot is a child of root, not of the chat button, so its position is
    // independent of the button.
    GameObject& chatSlot = Slot(root, LobbyScreen::AttachmentPoints::ChattingPanel, {-330, -80}, {460, 420});

    // ---- the pass icon (flight start) ----
    GameObject& passIcon = Box(root, "RakmoorPassIcon", {-90, -300}, {1, 1});

    // ---- the slide menu, right ----
    engine::Button& menuOpen = CaptionButton(root, "MenuOpenButton", "Lobby_Menu", {570, 210}, {110, 56}, button, 20);
    GameObject& menuDot = Dot(menuOpen.GetGameObject(), "MenuButtonNotice", {50, 24});
    // A point of zero size fixed to the middle of the right screen edge. The menu is placed
    // relative to it, so it keeps its distance to that edge at any screen width.
    GameObject& menuAnchor = root.CreateChild("MenuAnchor");
    auto& anchorRect = menuAnchor.MakeRect();
    anchorRect.SetAnchorMin({1, 0.5f});
    anchorRect.SetAnchorMax({1, 0.5f});
    anchorRect.SetSizeDelta({0, 0});
    // The menu starts out of sight: 420 wide around x = 240, its left edge is 30 units beyond the
    // right screen edge. At x = -210 it would lie flush inside the screen, so a change of width
    // also changes how far it has to travel.
    GameObject& menu = Box(menuAnchor, "Menu", {240, 0}, {420, 560});
    Fill(menu, Color::FromBytes(16, 24, 38, 240));
    std::vector<LobbyScreen::MenuButton> entries;
    // Filled in the loop below when the matching entry comes up. If an entry is taken out of
    // kMenuEntries, its references stay empty and are handed to the screen that way.
    engine::Ref<engine::GameObject> friendDot, mailDot, eventDot, shopDot, explorationDot, passDot, passNew, collectionNew,
        explorationLock;
    engine::Ref<engine::Button> battlePassButton;
    int i = 0;
    for (const MenuEntry& entry : kMenuEntries) {
        // For Collection, i = 5: odd gives x = 100, and 5 / 2 = 2 gives y = 240 - 2 * 66 = 108.
        // With buttons of 190 by 56, steps of 200 and 66 leave a gap of 10 both ways.
        const float x = i % 2 == 0 ? -100.0f : 100.0f;
        const float y = 240.0f - static_cast<float>(i / 2) * 66.0f;
        engine::Button& b = CaptionButton(menu, entry.name, entry.key, {x, y}, {190, 56}, button, 20);
        // The button is stored together with its screen type, so the screen can tell which page
        // belongs to which button without relying on the order.
        entries.push_back({RefOf(b), entry.type});
        GameObject& go = b.GetGameObject();
        // The marks are children of their button, so they slide along with the menu.
        if (entry.type == ScreenType::Friend) friendDot = RefOf(Dot(go, "FriendButtonNoticeDot", {86, 20}));
        if (entry.type == ScreenType::MailBox) mailDot = RefOf(Dot(go, "MailButtonNoticeDot", {86, 20}));
        if (entry.type == ScreenType::Event) eventDot = RefOf(Dot(go, "EventNoticeDot", {86, 20}));
        if (entry.type == ScreenType::Shop) shopDot = RefOf(Dot(go, "ShopNoticeDot", {86, 20}));
        if (entry.type == ScreenType::Exploration) {
            explorationDot = RefOf(Dot(go, "ExplorationNoticeDot", {86, 20}));
            GameObject& lock = Box(go, "ExplorationLockIcon", {-80, 0}, {20, 24});
            Fill(lock, Color::FromBytes(120, 120, 120)).SetRaycastTarget(false);
            // Starts unlocked in appearance; UpdateExplorationSlot shows the icon when the player
            // owns fewer pilots than the configured limit.
            lock.SetActive(false);
            explorationLock = RefOf(lock);
        }
        if (entry.type == ScreenType::Collection) collectionNew = RefOf(NewTag(go, "CollectionNoticeNew", {70, 20}));
        if (entry.type == ScreenType::BattlePass) {
            passDot = RefOf(Dot(go, "BattlepassNoticeDot", {86, 20}));
            passNew = RefOf(NewTag(go, "BattlepassNoticeNew", {70, 20}));
            // The pass entry gets a second component beside its button, which is given the step
            // gauge, the season picture and the sale bubble made here.
            auto& passButton = go.AddComponent<LobbyBattlePassButton>();
            passButton.StepGauge = RefOf(BuildBattlePassStepProgressionGaugeBar(go, "PassGauge", {0, -22}, {170, 10}));
            auto& menuImage = engine::uibuild::Picture(go, "SeasonMenuButtonImage", {-80, 0}, {26, 26});
            // Keeps the picture's proportions inside the 26 by 26 box when the season image is not
            // square.
            menuImage.SetPreserveAspect(true);
            passButton.SeasonMenuButtonImage = RefOf(menuImage);
            // Unlike the dots and tags, the bubble is left active here, so its visibility is up to
            // the code that uses the BubbleSale reference.
            GameObject& bubble = Box(go, "BubbleSale", {60, 34}, {70, 24});
            Fill(bubble, Color::FromBytes(230, 60, 90)).SetRaycastTarget(false);
            Label(bubble, "Text", {0, 0}, 14, {70, 24}).SetText(Strings::Get("Lobby_Pass_Sale"));
            passButton.BubbleSale = RefOf(bubble);
        }
        // Must advance for each entry, including those without marks, because the button's place
        // is computed from it.
        ++i;
    }
    // News and cheat continue the menu's grid in row 7, at y = 240 - 462 = -222. They stand
    // outside the table because they are handed to the screen through their own fields and are not
    // part of MenuButtons.
    engine::Button& news = CaptionButton(menu, "NewsButton", "Lobby_Menu_News", {-100, 240.0f - 7 * 66.0f}, {190, 56}, button, 20);
    GameObject& newsDot = Dot(news.GetGameObject(), "NewsButtonNotice", {86, 20});
    engine::Button& cheat = CaptionButton(menu, "CheatButton", "Lobby_Menu_Cheat", {100, 240.0f - 7 * 66.0f}, {190, 56}, panel, 20);
    // Placed on the button that opens the menu, not on the pass entry, so the particles have a
    // target on screen even while the menu is parked outside it.
    GameObject& passReceiver = Box(menuOpen.GetGameObject(), "PassPointParticleReceiver", {0, 0}, {1, 1});

    // ---- the attached matchmaking pieces, lower right, and the guide over everything ----
    GameObject& modeSlot = Slot(root, LobbyScreen::AttachmentPoints::MatchModeButton, {300, -290}, {240, 90});
    GameObject& matchSlot = Slot(root, LobbyScreen::AttachmentPoints::MatchmakingButton, {530, -290}, {200, 100});
    GameObject& indicatorSlot = Slot(root, LobbyScreen::AttachmentPoints::MatchIndicator, {530, -200}, {200, 50});
    // The party around the own pilot, and the badge of received party requests.
    GameObject& teamSlot = Slot(root, LobbyScreen::AttachmentPoints::TeamLobby, {0, 0}, {1280, 720});
    GameObject& requestsSlot = Slot(root, LobbyScreen::AttachmentPoints::ReceivedRequests, {-300, 100}, {210, 52});
    // Both lie under the slide menu, which opens over them.
    teamSlot.SetSiblingIndex(menuAnchor.GetSiblingIndex());
    // The index is read again because the previous move pushed the menu anchor up by one. If the
    // anchor was at 20, the team slot takes 20 and the anchor goes to 21; then the requests slot
    // takes 21 and the anchor goes to 22. Both also end up beneath the matchmaking slots, which
    // were created before them.
    requestsSlot.SetSiblingIndex(menuAnchor.GetSiblingIndex());
    GameObject& goldReceiver = Box(root, "GoldParticleReceiver", {330, 320}, {1, 1});
    GameObject& blocker = Box(root, "Blocker", {0, 0}, {2000, 1200});
    // Transparent, yet it still catches taps while active. At 2000 by 1200 it reaches well past
    // the 1280 by 720 area that the team slot covers.
    auto& blockerImage = Fill(blocker, Color::Clear());
    blocker.SetActive(false);
    GameObject& guideSlot = root.CreateChild(std::string(LobbyScreen::AttachmentPoints::Guide));
    // Stretched over the full screen, unlike the other slots, which have a fixed size.
    guideSlot.MakeRect().StretchToParent();
    // The slide menu opens over the new-player guide's blocker: a pointer at the menu button
    // (through the blocker's hole) leads on to the menu's entries. The loading blocker stays on top.
    menuAnchor.SetAsLastSibling();
    // The order of these two calls matters, as the last one ends on top. The final order is guide
    // slot, menu anchor, blocker; swapped, the menu could be tapped while the blocker is active.
    blocker.SetAsLastSibling();

    // ---- the component, wired once ----
    auto& screen = root.AddComponent<LobbyScreen>();
    // Keeps the order of kMenuEntries. News and cheat are not in this list.
    screen.MenuButtons = entries;
    screen.TrophyPanel = RefOf(trophyPanel);
    screen.ProfileIcon = RefOf(icon);
    screen.NameText = RefOf(name);
    screen.ConditionalShopButton = RefOf(conditional);
    screen.ConditionalShopTransform = RefOf(flip);
    screen.ConditionalShopIcon = RefOf(conditionalIcon);
    screen.ConditionalShopTimeText = RefOf(conditionalTime);
    // This refers to the EncouragePackageButton component, not to the plain button on the same
    // object, because the screen calls Setup() on it.
    screen.EncouragePackageButton = RefOf(package);
    screen.PilotModelRenderer = RefOf(pilotView);
    screen.RobotModelRenderer = RefOf(robotView);
    // The touch areas are looked up by the name ModelView gave them, and the result is
    // dereferenced directly, so a changed name would fail here.
    screen.PilotTouchArea = RefOf(*pilotView.GetGameObject().Find("Touch")->GetComponent<engine::Button>());
    screen.RobotTouchArea = RefOf(*robotView.GetGameObject().Find("Touch")->GetComponent<engine::Button>());
    screen.SelectedPilotUnavailable = RefOf(unavailable);
    screen.CurrentPilotStatus = RefOf(pilotStatus);
    screen.TrophyLinkButton = RefOf(trophyLink);
    screen.MenuOpenButton = RefOf(menuOpen);
    screen.Menu = RefOf(menu);
    screen.MenuButtonNotice = RefOf(menuDot);
    // Already a Ref from the menu loop, so it is passed on without RefOf, like the other marks
    // made there.
    screen.FriendButtonNoticeDot = friendDot;
    screen.NewsButtonNotice = RefOf(newsDot);
    screen.MailButtonNoticeDot = mailDot;
    screen.NewsButton = RefOf(news);
    screen.CheatButton = RefOf(cheat);
    screen.ChargedBattleToken = RefOf(tokens);
    screen.BattleTokenTooltip = RefOf(tokenTip);
    screen.RakmoorPassIcon = RefOf(passIcon);
    screen.ChattingButton = RefOf(chat);
    screen.PilotNoticeNew = RefOf(pilotNew);
    screen.PilotNoticeNewSkin = RefOf(pilotNewSkin);
    screen.RobotNoticeNew = RefOf(robotNew);
    screen.RobotNoticeNewSkin = RefOf(robotNewSkin);
    screen.CollectionNoticeNew = collectionNew;
    screen.ChattingNoticeNew = RefOf(chatNew);
    screen.BattlepassNoticeDot = passDot;
    screen.BattlepassNoticeNew = passNew;
    screen.EventNoticeDot = eventDot;
    screen.ShopNoticeDot = shopDot;
    screen.ExplorationNoticeDot = explorationDot;
    screen.SendGrimoirePopupButton = RefOf(grimoireButton);
    screen.GrimoireAmountGroup = RefOf(grimoireGroup);
    screen.GrimoireAmountText = RefOf(grimoireText);
    screen.ExplorationLockIcon = explorationLock;
    // Refers to the blocker's image, whereas most neighbouring fields that are switched on and off
    // refer to the object itself.
    screen.Blocker = RefOf(blockerImage);
    screen.VersionDataText = RefOf(version);
    screen.DunmothConnectOnlyButton = RefOf(dunmoth);
    // The three receivers are targets for particles, each on a different parent: root, the trophy
    // panel and the menu's open button.
    screen.goldParticleReceiver = RefOf(goldReceiver);
    screen.trophyParticleReceiver = RefOf(trophyReceiver);
    screen.passPointParticleReceiver = RefOf(passReceiver);
    // The slots are stored before the loop below runs, because a builder is handed the screen
    // along with its slot and may then rely on the fields being set. A name without a registered
    // builder leaves its slot an empty box.
    screen.MatchmakingButtonSlot = RefOf(matchSlot);
    screen.MatchModeButtonSlot = RefOf(modeSlot);
    screen.MatchIndicatorSlot = RefOf(indicatorSlot);
    screen.GuideSlot = RefOf(guideSlot);
    screen.ChattingPanelSlot = RefOf(chatSlot);
    screen.TeamLobbySlot = RefOf(teamSlot);
    screen.ReceivedRequestsSlot = RefOf(requestsSlot);

    // ---- the attached pieces, each on its slot ----
    for (auto [slotName, slot] : {std::pair{LobbyScreen::AttachmentPoints::ChattingPanel, &chatSlot},
                                  std::pair{LobbyScreen::AttachmentPoints::MatchModeButton, &modeSlot},
                                  std::pair{LobbyScreen::AttachmentPoints::MatchmakingButton, &matchSlot},
                                  std::pair{LobbyScreen::AttachmentPoints::MatchIndicator, &indicatorSlot},
                                  std::pair{LobbyScreen::AttachmentPoints::TeamLobby, &teamSlot},
                                  std::pair{LobbyScreen::AttachmentPoints::ReceivedRequests, &requestsSlot},
                                  std::pair{LobbyScreen::AttachmentPoints::Guide, &guideSlot}})
        if (const LobbyScreenParts::Builder* builder = LobbyScreenParts::Find(slotName)) (*builder)(*slot, screen);
}

}  // namespace

// Makes the lobby known in two places: the resource path gets its build function, and LobbyPages
// gets the screen class. The builders of the attached pieces are looked up while BuildLobbyScreen
// runs, so they must be registered before the prefab is built, or their slots stay empty.
void RegisterLobbyScreen() {
    engine::RegisterPrefab(LobbyScreen::ResourcePath, BuildLobbyScreen);
    LobbyPages::RegisterScreen<LobbyScreen>();
}
