// The ranked game page and its two slots, read top-down. The page: title and back button, the
// season header on the left (number, timer, the reward guide button), the tier picture, name,
// gauge and rank below it, the best tier, the two claims; on the right the two tab buttons, the
// weekly timer or the season kills, and the two lists (vertical scroll views). A slot: a 640 x 90
// row with its open parts and, in the same places, their claimed look.
#include <string>

#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/RankGame/RankGameScreen.h"
#include "client/System/Strings.h"
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/UIBuild.h"

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// One tint for the texts and reward pictures of the claimed look, so that both kinds of slot fade
// alike.
const Color kGrey{0.55f, 0.58f, 0.62f, 1};

// Builds backing, fill and number under one object and puts the gauge component on that outer
// object, so hiding the component's object hides the whole gauge. The number's text size follows
// the height: 16 in a bar 18 high, 20 in one 22 high.
CommonGaugeBar& Gauge(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color fillColor) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
    auto& fill = Fill(Box(go, "Fill", {0, 0}, size), fillColor);
    fill.SetRaycastTarget(false);
    // The fill keeps its full size and is revealed from the side by its fill amount; without the
    // filled type the fill method would have no effect.
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    auto& bar = go.AddComponent<CommonGaugeBar>();
    bar.Gauge = RefOf(fill);
    bar.GaugeText = RefOf(Label(go, "GaugeText", {0, 0}, size.y - 2, size));
    return bar;
}

// Unlike the plain panels, the background keeps its raycast target, because it is the graphic
// through which the button is pressed. Caption and background belong to the button's object, so
// switching that object off removes both.
engine::Button& CaptionButton(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, const std::string& text, Color color) {
    GameObject& go = Box(parent, name, at, size);
    auto& fill = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    Label(go, "Text", {0, 0}, 20, size).SetText(text);
    return button;
}

// The box is square but reward sprites need not be; keeping the aspect avoids stretching them. The
// sprite itself comes later, from the slot's SetData.
engine::Image& RewardImage(GameObject& parent, const std::string& name, Vector2 at) {
    auto& image = Picture(parent, name, at, {56, 56});
    image.SetPreserveAspect(true);
    return image;
}

// Covers the whole row, claim button included, so it must not catch presses. It starts hidden, and
// SetData switches it on when a reward is waiting.
GameObject& Highlight(GameObject& root) {
    GameObject& bg = Box(root, "CompleteBG", {0, 0}, {640, 90});
    Fill(bg, Color{1, 0.82f, 0.25f, 0.25f}).SetRaycastTarget(false);
    bg.SetActive(false);
    return bg;
}

// Builds each part twice at the same offsets, once for the open and once for the claimed look, and
// hands both to the slot. A part that is moved must be moved in both. Offsets are measured from
// the centre of the row, so it spans -320 to 320; the claim button at 250 with width 110 covers
// 195 to 305 and stays inside.
void BuildWeeklySlot(GameObject& root) {
    root.MakeRect().SetSizeDelta({640, 90});
    Fill(root, Color::FromBytes(34, 46, 72)).SetRaycastTarget(false);
    auto& slot = root.AddComponent<RankGameWeeklyMissionSlot>();
    // Made before the other parts, so that it is drawn behind them and tints the row without
    // covering text or picture.
    slot.CompleteBG = RefOf(Highlight(root));
    slot.DescriptionText = RefOf(Label(root, "DescriptionText", {-110, 18}, 20, {380, 32}, engine::Text::Anchor::MiddleLeft));
    slot.GaugeBar = RefOf(Gauge(root, "GaugeBar", {-110, -20}, {380, 18}, Color::FromBytes(80, 200, 240)));
    slot.RewardItemImage = RefOf(RewardImage(root, "RewardItemImage", {130, 8}));
    slot.RewardText = RefOf(Label(root, "RewardText", {130, -32}, 16, {90, 20}));
    // The caption is looked up here, while the prefab is being built, and SetData does not write
    // it again. The texts therefore have to be loaded before this builder runs.
    slot.ReceiveRewardButton = RefOf(CaptionButton(root, "ReceiveRewardButton", {250, 0}, {110, 60}, Strings::Get("Mission_UI_Receive"),
                                                   Color::FromBytes(240, 170, 40)));
    engine::Text& grey = Label(root, "DescriptionTextDisabled", {-110, 18}, 20, {380, 32}, engine::Text::Anchor::MiddleLeft);
    grey.SetColor(kGrey);
    slot.DescriptionTextDisabled = RefOf(grey);
    // The claimed gauge is a full gauge of its own in a duller colour, since SetData fills
    // whichever of the two is on show.
    slot.GaugeBarDisabled = RefOf(Gauge(root, "GaugeBarDisabled", {-110, -20}, {380, 18}, Color::FromBytes(110, 110, 120)));
    auto& greyImage = RewardImage(root, "RewardItemImageDisabled", {130, 8});
    greyImage.SetColor(kGrey);
    slot.RewardItemImageDisabled = RefOf(greyImage);
    engine::Text& greyReward = Label(root, "RewardTextDisabled", {130, -32}, 16, {90, 20});
    greyReward.SetColor(kGrey);
    slot.RewardTextDisabled = RefOf(greyReward);
    slot.ReceiveRewardButtonDisabled = RefOf(CaptionButton(root, "ReceiveRewardButtonDisabled", {250, 0}, {110, 60},
                                                           Strings::Get("Mission_UI_Complete"), Color::FromBytes(90, 90, 100)));
    // A fresh slot shows the open look alone. Without this both looks would lie on top of each
    // other until the first SetData.
    for (engine::Component* c : std::initializer_list<engine::Component*>{slot.DescriptionTextDisabled.Get(), slot.GaugeBarDisabled.Get(),
                                                                          slot.RewardItemImageDisabled.Get(), slot.RewardTextDisabled.Get(),
                                                                          slot.ReceiveRewardButtonDisabled.Get()})
        c->GetGameObject().SetActive(false);
}

// Same row size as the weekly slot, so both fit the same kind of list. A step has no gauge, so its
// parts sit on one line: icon, kills asked, reward picture, amount, button. The rule of paired
// offsets holds here too.
void BuildSeasonSlot(GameObject& root) {
    root.MakeRect().SetSizeDelta({640, 90});
    Fill(root, Color::FromBytes(34, 46, 72)).SetRaycastTarget(false);
    auto& slot = root.AddComponent<RankGameSeasonMissionSlot>();
    slot.CompleteBG = RefOf(Highlight(root));
    // Draws the kill icon as a coloured square with a letter, so it needs no sprite. The letter is
    // a child of the square, so showing or hiding the returned image takes the letter with it. The
    // lambda captures the root by reference and is used only within this builder.
    auto kill = [&root](const std::string& name, Color color) -> engine::Image& {
        GameObject& go = Box(root, name, {-270, 0}, {56, 56});
        auto& image = Fill(go, color);
        image.SetRaycastTarget(false);
        Label(go, "K", {0, 0}, 24, {56, 56}).SetText("K");
        return image;
    };
    slot.Icon = RefOf(kill("Icon", Color::FromBytes(200, 60, 60)));
    slot.CountText = RefOf(Label(root, "CountText", {-140, 0}, 26, {160, 40}, engine::Text::Anchor::MiddleLeft));
    slot.RewardItemImage = RefOf(RewardImage(root, "RewardItemImage", {60, 0}));
    slot.RewardText = RefOf(Label(root, "RewardText", {130, 0}, 22, {80, 30}, engine::Text::Anchor::MiddleLeft));
    slot.ReceiveRewardButton = RefOf(CaptionButton(root, "ReceiveRewardButton", {250, 0}, {110, 60}, Strings::Get("Mission_UI_Receive"),
                                                   Color::FromBytes(240, 170, 40)));
    slot.IconDisabled = RefOf(kill("IconDisabled", Color::FromBytes(90, 90, 100)));
    engine::Text& count = Label(root, "CountTextDisabled", {-140, 0}, 26, {160, 40}, engine::Text::Anchor::MiddleLeft);
    count.SetColor(kGrey);
    slot.CountTextDisabled = RefOf(count);
    auto& greyImage = RewardImage(root, "RewardItemImageDisabled", {60, 0});
    greyImage.SetColor(kGrey);
    slot.RewardItemImageDisabled = RefOf(greyImage);
    engine::Text& reward = Label(root, "RewardTextDisabled", {130, 0}, 22, {80, 30}, engine::Text::Anchor::MiddleLeft);
    reward.SetColor(kGrey);
    slot.RewardTextDisabled = RefOf(reward);
    slot.ReceiveRewardButtonDisabled = RefOf(CaptionButton(root, "ReceiveRewardButtonDisabled", {250, 0}, {110, 60},
                                                           Strings::Get("Mission_UI_Complete"), Color::FromBytes(90, 90, 100)));
    // Hidden at first for the same reason as in the weekly slot; the list must name every claimed
    // part, the icon included.
    for (engine::Component* c : std::initializer_list<engine::Component*>{slot.IconDisabled.Get(), slot.CountTextDisabled.Get(),
                                                                          slot.RewardItemImageDisabled.Get(), slot.RewardTextDisabled.Get(),
                                                                          slot.ReceiveRewardButtonDisabled.Get()})
        c->GetGameObject().SetActive(false);
}

// A vertical list: the scroll view (returned) over a content whose children are laid out top-down.
GameObject& List(GameObject& parent, const std::string& name, engine::Ref<GameObject>& content) {
    // Place and size are fixed here, so the two lists made by this function cover each other
    // exactly. The page must keep just one of them active.
    GameObject& view = Box(parent, name, {250, -95}, {680, 400});
    Fill(view, Color::FromBytes(22, 30, 48)).SetRaycastTarget(false);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    GameObject& inner = Box(view, "Content", {0, 0}, {660, 400});
    auto& rect = *inner.GetComponent<engine::RectTransform>();
    // Anchors and pivot sit at the middle of the top edge, so the content grows downwards as rows
    // are added and the first row stays at the top of the view.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    auto& layout = inner.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 8;
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    // Rows keep the height of 90 from their own prefab; the layout only places them, 8 apart.
    layout.childControlHeight = false;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    // Replaces the starting height of 400 with what the rows need. Four rows take 4 * 90 + 3 * 8 =
    // 384 and fit the view; five take 482, so the list has something to scroll.
    inner.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = RefOf(rect);
    // Handed out because the rows belong under this object and not under the view. The scroll view
    // moves the same object, so rows placed elsewhere would stay still.
    content = RefOf(inner);
    return view;
}

// Builds the page and fills the references of the screen component. The common frame comes first,
// so the panels made afterwards are drawn over it. The state left behind is the weekly tab's: its
// timer and list are active, while the season's kill count and list and both claim buttons are
// off.
void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(20, 28, 46), Strings::Get("RankGame_Title"));
    auto& screen = root.AddComponent<RankGameScreen>();

    // ---- the season and the tier, left ----
    GameObject& left = Box(root, "SeasonPanel", {-360, -70}, {460, 520});
    Fill(left, Color::FromBytes(30, 42, 66)).SetRaycastTarget(false);
    screen.SeasonText = RefOf(Label(left, "SeasonText", {-40, 230}, 30, {360, 44}, engine::Text::Anchor::MiddleLeft));
    screen.SeasonTimerText = RefOf(Label(left, "SeasonTimerText", {-20, 192}, 18, {400, 28}, engine::Text::Anchor::MiddleLeft));
    screen.RewardAlertButton = RefOf(CaptionButton(left, "RewardAlertButton", {180, 230}, {80, 44}, "?", Color::FromBytes(60, 110, 190)));
    // The hint has a box of its own, so the screen can show or hide it as one object, apart from
    // the button beside the season number.
    GameObject& guide = Box(left, "RewardGuide", {120, 192}, {200, 24});
    Label(guide, "Text", {0, 0}, 14, {200, 24}, engine::Text::Anchor::MiddleRight).SetText(Strings::Get("RankGame_RewardGuide_Hint"));
    screen.RewardGuide = RefOf(guide);
    auto& tier = Picture(left, "TierImage", {0, 90}, {140, 140});
    tier.SetPreserveAspect(true);
    screen.TierImage = RefOf(tier);
    screen.TierText = RefOf(Label(left, "TierText", {0, -5}, 30, {400, 44}));
    GameObject& gaugeParent = Box(left, "TierGauge", {0, -50}, {360, 22});
    screen.TierGaugeBar = RefOf(Gauge(gaugeParent, "TierGaugeBar", {0, 0}, {360, 22}, Color::FromBytes(240, 190, 60)));
    screen.RankText = RefOf(Label(left, "RankText", {0, -92}, 26, {400, 36}));

    // The layout group places the children, which is why they are given the offset {0, 0}; the
    // order in which they are created is their order from left to right. With forced expansion
    // off, title and picture stay together in the middle and are not spread over the 400 of the
    // group.
    GameObject& topGroup = Box(left, "TopTierTitleGroup", {0, -145}, {400, 50});
    auto& topLayout = topGroup.AddComponent<engine::HorizontalLayoutGroup>();
    topLayout.spacing = 10;
    topLayout.childAlignment = engine::TextAnchor::MiddleCenter;
    topLayout.childForceExpandWidth = false;
    topLayout.childForceExpandHeight = false;
    Label(topGroup, "Title", {0, 0}, 20, {200, 40}).SetText(Strings::Get("RankGame_TopTier"));
    auto& topTier = Picture(topGroup, "TopTierImage", {0, 0}, {46, 46});
    topTier.SetPreserveAspect(true);
    screen.TopTierImage = RefOf(topTier);
    screen.TopTierTitleGroup = RefOf(topGroup);
    engine::Text& best = Label(left, "RankGameBestTierText", {0, 140}, 18, {300, 24});
    best.SetText(Strings::Get("RankGame_BestTier"));
    // Hidden from the start. The screen receives the object and not the text, since the caption is
    // already final and only its visibility is left to control.
    best.GetGameObject().SetActive(false);
    screen.RankGameBestTierText = RefOf(best.GetGameObject());
    GameObject& seasonOff = Box(left, "SeasonOffTitleGroup", {0, 0}, {10, 10});
    seasonOff.SetActive(false);
    screen.SeasonOffTitleGroup = RefOf(seasonOff);
    // The two claims sit side by side: centred at -110 and 110 with width 200, they leave a gap of
    // 20 between them.
    screen.GetTierRewardButton = RefOf(CaptionButton(left, "GetTierRewardButton", {-110, -215}, {200, 56}, Strings::Get("RankGame_GetTierReward"),
                                                     Color::FromBytes(242, 178, 40)));
    screen.GetRankRewardButton = RefOf(CaptionButton(left, "GetRankRewardButton", {110, -215}, {200, 56}, Strings::Get("RankGame_GetRankReward"),
                                                     Color::FromBytes(242, 178, 40)));
    // Both stay out of sight until the screen finds something to claim, so a page that has not
    // been filled yet offers no reward.
    screen.GetTierRewardButton->GetGameObject().SetActive(false);
    screen.GetRankRewardButton->GetGameObject().SetActive(false);

    // ---- the two mission tabs, right ----
    auto tab = [&root](const std::string& name, Vector2 at, const char* key, engine::Ref<GameObject>& disable) -> engine::Button& {
        // The dimming sheet is added after the caption and so lies over it. It has no raycast
        // target, so a press on a dimmed tab still reaches the button, which is what lets the
        // player change tabs.
        engine::Button& button = CaptionButton(root, name, at, {300, 56}, Strings::Get(key), Color::FromBytes(60, 110, 190));
        GameObject& off = Box(button.GetGameObject(), "Disable", {0, 0}, {300, 56});
        Fill(off, Color{0.1f, 0.12f, 0.18f, 0.7f}).SetRaycastTarget(false);
        // Each sheet is handed back through the reference argument and is left active, so both
        // tabs look dimmed until the screen switches one sheet off.
        disable = RefOf(off);
        return button;
    };
    // With centres at 95 and 405 and a width of 300 the tabs cover -55 to 245 and 255 to 555, a
    // gap of 10 above a list that reaches from -90 to 590.
    screen.WeeklyMissionButton = RefOf(tab("WeeklyMissionButton", {95, 180}, "RankGame_WeeklyMission", screen.WeeklyMissionDisable));
    screen.SeasonMissionButton = RefOf(tab("SeasonMissionButton", {405, 180}, "RankGame_SeasonMission", screen.SeasonMissionDisable));
    GameObject& timer = Box(root, "WeeklyMissionTimerGroup", {250, 130}, {660, 34});
    screen.WeeklyMissionTimerText = RefOf(Label(timer, "WeeklyMissionTimerText", {0, 0}, 20, {660, 34}));
    screen.WeeklyMissionTimerGroup = RefOf(timer);
    // Takes the same strip as the weekly timer, so only one of the two groups may be active; this
    // one starts off.
    GameObject& kills = Box(root, "SeasonMissionKillCountGroup", {250, 130}, {660, 34});
    auto& killLayout = kills.AddComponent<engine::HorizontalLayoutGroup>();
    killLayout.spacing = 10;
    killLayout.childAlignment = engine::TextAnchor::MiddleCenter;
    killLayout.childForceExpandWidth = false;
    killLayout.childForceExpandHeight = false;
    Label(kills, "Caption", {0, 0}, 20, {220, 34}).SetText(Strings::Get("RankGame_SeasonKillCount"));
    // A child of the layout group, so the number follows its caption: 220 + 10 + 100 = 330,
    // centred in the strip of 660.
    screen.SeasonMissionKillCountText = RefOf(Label(kills, "SeasonMissionKillCountText", {0, 0}, 24, {100, 34}));
    kills.SetActive(false);
    screen.SeasonMissionKillCountGroup = RefOf(kills);
    screen.WeeklyMissionScrollView = RefOf(List(root, "WeeklyMissionScrollView", screen.WeeklyMissionSlotContent));
    GameObject& season = List(root, "SeasonMissionScrollView", screen.SeasonMissionSlotContent);
    auto& ensure = season.AddComponent<ScrollRectEnsureVisible>();
    // The view's own rectangle serves as the window into which a row is to be scrolled. The
    // content's rectangle would not do, as it grows with the rows and contains all of them.
    ensure.MaskTransform = RefOf(*season.GetComponent<engine::RectTransform>());
    screen.SeasonMissionEnsureVisible = RefOf(ensure);
    // Switched off because it covers the weekly list. The references into it stay valid, so the
    // screen can fill it and show it later.
    season.SetActive(false);
    screen.SeasonMissionScrollView = RefOf(season);
}

}  // namespace

// Ties each slot's resource path to its builder. This must run before a slot is created from its
// path.
void RegisterRankGameMissionSlots() {
    engine::RegisterPrefab(RankGameWeeklyMissionSlot::ResourcePath, BuildWeeklySlot);
    engine::RegisterPrefab(RankGameSeasonMissionSlot::ResourcePath, BuildSeasonSlot);
}

// Registers the slots along with the page, because the page's lists are empty without them; a
// caller that needs the page has no separate call to make. The last step makes the screen type
// known to the lobby's page handling, in addition to its prefab.
void RegisterRankGameScreen() {
    RegisterRankGameMissionSlots();
    engine::RegisterPrefab(RankGameScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<RankGameScreen>();
}
