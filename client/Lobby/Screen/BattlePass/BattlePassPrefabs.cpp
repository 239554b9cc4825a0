// The season pass page and its column, read top-down. The page: back button, season name and
// points at the top, the reward track below (a horizontal scroll view whose content holds the
// columns, the repeat slot and the skip button), the progress bar under it. A column: premium
// track 1 on top, premium track 2, the free reward, then the step's point toggle.
#include <string>
#include <tuple>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/PinButton.h"
#include "client/Lobby/Screen/BattlePass/BattlePassScreen.h"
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
using engine::uibuild::Box;
using engine::uibuild::Fill;

using engine::uibuild::RefOf;

// The spacing is the distance from one column's start to the next, not the gap: 130 - 120 leaves
// 10 between columns.
constexpr float kColumnWidth = 120, kColumnSpacing = 130;
// The reward panel (1240 wide, centred) across: a left gutter of 130 (price buttons 110 wide, the
// left pin), the strip's viewport, a right gutter of 80 (the right pin, 72 wide).
constexpr float kPanelHalf = 620, kLeftGutter = 130, kRightGutter = 80;
// The viewport takes what the gutters leave: 1240 - 130 - 80 = 1030.
constexpr float kViewWidth = 2 * kPanelHalf - kLeftGutter - kRightGutter;
// Unequal gutters push the viewport off centre: it runs from -490 to 540, so its middle is (130 -
// 80) / 2 = 25.
constexpr float kViewCentre = (kLeftGutter - kRightGutter) / 2;
// The left centre is -620 + 65 + 2 = -553, so a button 110 wide ends at -498, short of the
// viewport's edge at -490. The right centre is 620 - 40 = 580.
constexpr float kLeftGutterCentre = -kPanelHalf + kLeftGutter / 2 + 2, kRightGutterCentre = kPanelHalf - kRightGutter / 2;

engine::Text& Label(GameObject& parent, const std::string& name, Vector2 at, float size, Vector2 box) {
    return engine::uibuild::Label(parent, name, at, size, box);
}

BattlePassRewardSlot& RewardSlot(GameObject& parent, const std::string& name, Vector2 at) {
    GameObject& go = Box(parent, name, at, {100, 100});
    auto& button = go.AddComponent<engine::Button>();
    // A fully transparent fill gives the button an area that takes taps without drawing anything
    // over the reward.
    Fill(go, Color{0, 0, 0, 0});
    auto& slot = go.AddComponent<BattlePassRewardSlot>();
    slot.RewardButton = RefOf(button);
    slot.Reward = RefOf(BuildItemReward(go, "ItemReward", {0, 0}));
    return slot;
}

engine::Toggle& PointToggle(GameObject& parent, const std::string& name, Vector2 at) {
    GameObject& go = Box(parent, name, at, {kColumnWidth, 30});
    auto& toggle = go.AddComponent<engine::Toggle>();
    auto& on = Fill(Box(go, "On", {0, 0}, {kColumnWidth, 30}), Color::FromBytes(80, 220, 160));
    // The green bar is the toggle's graphic, so it shows only while the toggle is on. The label is
    // a separate child and stays visible in both states.
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    Label(go, "Point", {0, 0}, 18, {kColumnWidth, 30});
    return toggle;
}

// A closed padlock over a premium cell: a shackle of three bars on a body with a keyhole.
GameObject& Padlock(GameObject& parent, const std::string& name, Vector2 at) {
    GameObject& lock = Box(parent, name, at, {24, 24});
    const Color metal = Color::FromBytes(214, 218, 228);
    // The pieces are sized to meet: the side bars reach out to 7.5 on either side, just as wide as
    // the top bar of 15, and their lower ends at 0 run into the body, whose top is at 1.5. None of
    // them takes taps, so a tap on the lock still reaches the reward slot below it.
    for (const auto& [part, where, size] : {std::tuple{"ShackleLeft", Vector2{-6, 5}, Vector2{3, 10}},
                                            std::tuple{"ShackleRight", Vector2{6, 5}, Vector2{3, 10}},
                                            std::tuple{"ShackleTop", Vector2{0, 10}, Vector2{15, 3}},
                                            std::tuple{"Body", Vector2{0, -5}, Vector2{20, 13}}})
        Fill(Box(lock, part, where, size), metal).SetRaycastTarget(false);
    Fill(Box(lock, "Keyhole", {0, -5}, {3, 6}), Color::FromBytes(60, 60, 72)).SetRaycastTarget(false);
    return lock;
}

void BuildSlotGroup(GameObject& root) {
    root.MakeRect().SetSizeDelta({kColumnWidth, 420});
    auto& group = root.AddComponent<BattlePassRewardSlotGroup>();
    // The three rows are 110 apart and the slots 100 high. The price buttons and pins of the page
    // are placed to match these heights, so moving a row means moving them too.
    group.PremiumRewardSlot = RefOf(RewardSlot(root, "PremiumRewardSlot", {0, 140}));
    group.PremiumRewardSlot2 = RefOf(RewardSlot(root, "PremiumRewardSlot2", {0, 30}));
    group.NormalRewardSlot = RefOf(RewardSlot(root, "NormalRewardSlot", {0, -80}));
    // Each lock sits 36 right of and 32 above its slot's centre, in the upper right corner: 140 +
    // 32 = 172 and 30 + 32 = 62. The free slot has none.
    GameObject& lock1 = Padlock(root, "LockImage", {36, 172});
    GameObject& lock2 = Padlock(root, "LockImage2", {36, 62});
    group.LockImage = RefOf(lock1);
    group.LockImage2 = RefOf(lock2);
    // Half a column distance to the left puts the toggle in the middle of the gap before this
    // column: the column's left edge is at -60, the toggle's centre at -65.
    group.StepPassPointToggle = RefOf(PointToggle(root, "StepPassPointToggle", {-kColumnSpacing / 2, -170}));
}

void BuildBattlePassScreen(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    Fill(root, Color::FromBytes(16, 20, 36));
    auto& screen = root.AddComponent<BattlePassScreen>();
    GameObject& back = Box(root, "BackButton", {-580, 250}, {90, 56});
    Fill(back, Color::FromBytes(60, 70, 100));
    Label(back, "Text", {0, 0}, 22, {90, 56}).SetText("<");
    screen.BackButton = RefOf(back.AddComponent<engine::Button>());
    // The header: banner behind the season's name and time, the step gauge and the season toggle.
    auto& banner = engine::uibuild::Picture(root, "BannerImage", {-230, 262}, {560, 84});
    // The banner is drawn at 55 percent opacity so that the name and time in front of it stay
    // readable.
    banner.SetColor(Color{1, 1, 1, 0.55f});
    screen.BannerImage = RefOf(banner);
    screen.SeasonNameText = RefOf(Label(root, "SeasonNameText", {-260, 276}, 30, {520, 44}));
    screen.SeasonRemainTimeText = RefOf(Label(root, "SeasonRemainTimeText", {-260, 240}, 18, {520, 28}));
    auto& gauge = BuildBattlePassStepProgressionGaugeBar(root, "BattlePassStepProgressionGaugeBar", {330, 262}, {280, 22});
    // The gauge owns the point text although the label is a child of the page, so it must be
    // assigned here by hand.
    gauge.accumulatedPassPointText = RefOf(Label(root, "PassPointText", {330, 290}, 20, {280, 28}));
    screen.StepProgressionGaugeBar = RefOf(gauge);
    GameObject& toggleGo = Box(root, "SeasonToggle", {560, 262}, {120, 48});
    Fill(toggleGo, Color::FromBytes(60, 70, 100));
    auto& seasonToggle = toggleGo.AddComponent<engine::Toggle>();
    // The graphic is a strip along the lower edge: centred at -20 and 8 high, it ends at -24, half
    // the toggle's height of 48.
    seasonToggle.graphic = engine::Ref<engine::Graphic>(&Fill(Box(toggleGo, "On", {0, -20}, {120, 8}), Color::FromBytes(240, 190, 60)));
    seasonToggle.SetIsOnWithoutNotify(false);
    Label(toggleGo, "Text", {0, 0}, 18, {120, 48}).SetText(Strings::Get("BattlePass_UI_PrevSeason"));
    screen.SeasonToggle = RefOf(seasonToggle);
    // Every dot starts hidden and lets taps through, so it cannot block the corner of the button
    // it marks.
    const auto dot = [](GameObject& parent, const char* name, Vector2 at) -> GameObject& {
        GameObject& d = Box(parent, name, at, {16, 16});
        Fill(d, Color::FromBytes(230, 40, 40)).SetRaycastTarget(false);
        d.SetActive(false);
        return d;
    };
    screen.SeasonAlarmDot = RefOf(dot(toggleGo, "SeasonAlarmDot", {56, 20}));

    GameObject& panelGo = Box(root, "BattlePassRewardPanel", {0, -60}, {1240, 560});
    auto& panel = panelGo.AddComponent<BattlePassRewardPanel>();
    // The strip between two gutters: the price buttons and the left pin on the left, the right
    // pin on the right. It clips its columns, so none is drawn (or tapped) under a gutter.
    GameObject& view = Box(panelGo, "ListViewport", {kViewCentre, 20}, {kViewWidth, 460});
    // The mask has to be on the parent of the content, since it clips what lies beneath it in the
    // hierarchy.
    view.AddComponent<engine::RectMask>();
    auto& viewRect = *view.GetComponent<engine::RectTransform>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    // This width is only a starting value; the size fitter below sets it from the columns the
    // content really holds.
    GameObject& content = Box(view, "StepRewardContent", {0, 0}, {kColumnSpacing * 32, 440});
    auto& contentRect = *content.GetComponent<engine::RectTransform>();
    // Anchors and pivot at the left middle make the content grow to the right only, so added
    // columns do not shift those already there.
    contentRect.SetAnchorMin({0, 0.5f});
    contentRect.SetAnchorMax({0, 0.5f});
    contentRect.SetPivot({0, 0.5f});
    auto& layout = content.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = kColumnSpacing - kColumnWidth;  // a column every kColumnSpacing
    // Without this the layout would stretch the columns to share spare width and the fixed column
    // distance would be lost.
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    content.AddComponent<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = RefOf(contentRect);
    auto& ensure = view.AddComponent<ScrollRectEnsureVisible>();
    ensure.MaskTransform = RefOf(viewRect);

    // The repeat slot is a child of the same content, so the layout places it in line with the
    // columns and it scrolls with them.
    GameObject& repeatGo = Box(content, "RepeatRewardSlot", {0, 0}, {kColumnWidth, 420});
    auto& repeat = repeatGo.AddComponent<BattlePassRepeatRewardSlot>();
    GameObject& repeatButton = Box(repeatGo, "RewardButton", {0, -80}, {100, 100});
    Fill(repeatButton, Color{0, 0, 0, 0});
    repeat.RewardButton = RefOf(repeatButton.AddComponent<engine::Button>());
    repeat.Reward = RefOf(BuildItemReward(repeatButton, "ItemReward", {0, 0}));
    // This toggle is centred under its slot, unlike those of the columns, which sit on the gap to
    // their left.
    repeat.StepIndexToggle = RefOf(PointToggle(repeatGo, "StepIndexToggle", {0, -170}));
    engine::Text& count = Label(repeatGo, "RepeatRewardCount", {0, 40}, 22, {kColumnWidth, 30});
    // The text is a pattern with a place for the number, not a finished label.
    count.SetText("x{0}");
    repeat.RepeatRewardCount = RefOf(count);

    GameObject& skip = Box(content, "SkipButton", {0, -200}, {100, 40});
    Fill(skip, Color::FromBytes(240, 170, 40));
    Label(skip, "Text", {0, 0}, 18, {100, 40});
    // If the layout counted this button, it would get a place of its own in the row and push the
    // columns apart.
    skip.AddComponent<engine::LayoutElement>().ignoreLayout = true;  // placed under the reached step
    panel.SkipButton = RefOf(skip.AddComponent<engine::Button>());

    // The premium tracks' price buttons (or their complete buttons), each with its sale tag on its
    // corner, in the left gutter beside the row it opens; the pins in the gutters at the height of
    // the free row.
    GameObject& buy = Box(panelGo, "PremiumButtons", {kLeftGutterCentre, 70}, {110, 240});
    for (int k = 1; k <= 2; ++k) {
        // The heights line the buttons up with the premium rows. This box is centred at 70, so 90
        // and -20 become 160 and 50 on the panel; the rows are at 140 and 30 in a strip centred at
        // 20, which gives the same 160 and 50.
        const float y = k == 1 ? 90.0f : -20.0f;
        const std::string n = k == 1 ? "" : "2";
        CurrencyButton& price = BuildCurrencyButton(buy, "RPassActiveButton" + n, {0, y}, {110, 56});
        // The complete button takes exactly the place of the price button and starts hidden, so
        // only one of the two should be active at a time.
        GameObject& completeGo = Box(buy, "RPassCompleteButton" + n, {0, y}, {110, 56});
        Fill(completeGo, Color::FromBytes(80, 90, 110));
        Label(completeGo, "Text", {0, 0}, 16, {110, 56});
        completeGo.SetActive(false);
        // The tag straddles the button's top edge: the button ends 28 above its centre, and the
        // tag covers 20 to 40 above it. It ignores taps, so the covered corner still buys.
        GameObject& tag = Box(buy, "Tag" + std::to_string(k), {28, y + 30}, {50, 20});
        Fill(tag, Color::FromBytes(230, 60, 90)).SetRaycastTarget(false);
        Label(tag, "Text", {0, 0}, 12, {50, 20}).SetText(Strings::Get("BattlePass_UI_Sale"));
        (k == 1 ? panel.RPassActiveButton : panel.RPassActiveButton2) = RefOf(price);
        (k == 1 ? panel.RPassCompleteButton : panel.RPassCompleteButton2) = RefOf(completeGo.AddComponent<engine::Button>());
        (k == 1 ? panel.Tag1 : panel.Tag2) = RefOf(tag);
    }
    // The height -60 is the free row as seen from the panel: the strip's centre at 20 plus the
    // row's -80.
    panel.LeftPinButton = RefOf(BuildPinButton(panelGo, "LeftPinButton", {kLeftGutterCentre, -60}));
    panel.RightPinButton = RefOf(BuildPinButton(panelGo, "RightPinButton", {kRightGutterCentre, -60}));
    // The wave covers the full panel width at the strip's height. It lets taps through, so the
    // columns and buttons below stay usable while it shows.
    GameObject& wave = Box(panelGo, "WaveEffect", {0, 20}, {1240, 460});
    Fill(wave, Color{1, 0.85f, 0.3f, 0.18f}).SetRaycastTarget(false);
    wave.SetActive(false);
    panel.WaveEffect = RefOf(wave);
    // The panel gets both rectangles: its own full area here, and below it the narrower viewport
    // in which columns can be seen.
    panel.ViewRectTransform = RefOf(*panelGo.GetComponent<engine::RectTransform>());
    panel.listViewport = RefOf(viewRect);

    GameObject& barGo = Box(panelGo, "RewardProgression", {0, -250}, {1200, 14});
    Fill(barGo, Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
    auto& bar = Fill(Box(barGo, "Fill", {0, 0}, {1200, 14}), Color::FromBytes(80, 220, 160));
    // A filled image is cut off by its fill amount, so progress changes without resizing the bar,
    // whose full width stays 1200.
    bar.SetType(engine::Image::Type::Filled);
    bar.SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar.SetRaycastTarget(false);

    // Tabs and the missions tab: three day buttons (today, yesterday, two days ago) and the lists.
    GameObject& rewardTab = Box(root, "RewardTabButton", {-120, 190}, {200, 48});
    Fill(rewardTab, Color::FromBytes(60, 90, 140));
    Label(rewardTab, "Text", {0, 0}, 20, {200, 48}).SetText(Strings::Get("BattlePass_UI_RewardTab"));
    screen.RewardTabButton = RefOf(rewardTab.AddComponent<engine::Button>());
    screen.RewardAlarmDot = RefOf(dot(rewardTab, "RewardAlarmDot", {92, 18}));
    GameObject& missionTab = Box(root, "MissionTabButton", {120, 190}, {200, 48});
    Fill(missionTab, Color::FromBytes(60, 90, 140));
    Label(missionTab, "Text", {0, 0}, 20, {200, 48}).SetText(Strings::Get("BattlePass_UI_MissionTab"));
    screen.MissionTabButton = RefOf(missionTab.AddComponent<engine::Button>());
    screen.MissionAlarmDot = RefOf(dot(missionTab, "MissionAlarmDot", {92, 18}));
    GameObject& missionNew = Box(missionTab, "MissionAlarmNew", {80, 18}, {40, 18});
    Fill(missionNew, Color::FromBytes(250, 180, 30)).SetRaycastTarget(false);
    Label(missionNew, "Text", {0, 0}, 12, {40, 18}).SetText("NEW");
    missionNew.SetActive(false);
    screen.MissionAlarmNew = RefOf(missionNew);
    GameObject& missionsGo = Box(root, "BattlePassMissionPanel", {0, -80}, {1240, 500});
    auto& missions = missionsGo.AddComponent<BattlePassMissionPanel>();
    for (int day = 0; day < 3; ++day) {
        // The buttons are 70 apart from the top down, at 200, 130 and 60; at 56 high that leaves
        // 14 between them.
        GameObject& dayGo = Box(missionsGo, "MissionDayButton" + std::to_string(day), {-520, 200.0f - 70.0f * static_cast<float>(day)}, {180, 56});
        Fill(dayGo, Color::FromBytes(40, 50, 80));
        auto& toggle = dayGo.AddComponent<engine::Toggle>();
        toggle.graphic = engine::Ref<engine::Graphic>(&Fill(Box(dayGo, "On", {0, -24}, {180, 8}), Color::FromBytes(80, 220, 160)));
        Label(dayGo, "Text", {0, 0}, 20, {180, 56}).SetText(Strings::Format("Mission_UI_DaysAgo", day));
        auto& button = dayGo.AddComponent<MissionDayButton>();
        button.Toggle = RefOf(toggle);
        // This number is the key under which the panel looks up the day's missions, so it must
        // agree with the text set above.
        button.DayBefore = day;
        // The helper refers to this round's button and is used only within the round. Marks start
        // hidden until the panel's first update decides which one to show.
        const auto mark = [&dayGo](const char* name, Vector2 at, Color color) -> GameObject& {
            GameObject& m = Box(dayGo, name, at, {18, 18});
            Fill(m, color).SetRaycastTarget(false);
            m.SetActive(false);
            return m;
        };
        // The check and the dot share one place, which works because the panel never shows more
        // than one of the three marks.
        button.CheckMark = RefOf(mark("CheckMark", {80, 20}, Color::FromBytes(80, 220, 120)));
        button.AlarmNew = RefOf(mark("AlarmNew", {60, 20}, Color::FromBytes(250, 180, 30)));
        button.AlarmDot = RefOf(mark("AlarmDot", {80, 20}, Color::FromBytes(230, 40, 40)));
        missions.DayButtons.push_back(RefOf(button));
    }
    missions.Content = RefOf(Box(missionsGo, "Content", {100, 0}, {640, 480}));
    // The missions tab starts hidden, so its first update runs when the tab is opened and not when
    // the page is created.
    missionsGo.SetActive(false);
    screen.MissionPanel = RefOf(missions);

    // These references are set last because the objects they point to are created in different
    // parts of the function above.
    panel.StepRewardContent = RefOf(content);
    panel.RepeatRewardSlot = RefOf(repeat);
    panel.RewardProgression = RefOf(bar);
    panel.EnsureVisible = RefOf(ensure);
    screen.RewardPanel = RefOf(panel);
}
// One day's list: a vertical scroll view whose content holds the mission slots.
void BuildMissionGroupPanel(GameObject& root) {
    root.MakeRect().SetSizeDelta({640, 480});
    auto& panel = root.AddComponent<MissionGroupPanel>();
    GameObject& content = Box(root, "Content", {0, 0}, {620, 480});
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    // The slots are stacked with 8 between them and keep their own size, since stretching is
    // turned off in both directions.
    layout.spacing = 8;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    panel.Content = RefOf(content);
}
}  // namespace

void RegisterBattlePassScreen() {
    RegisterMissionSlot();
    // The mission panel loads its day lists by this same path, so the two strings must be changed
    // together.
    engine::RegisterPrefab("Prefabs/UI/MissionGroupPanel", BuildMissionGroupPanel);
    // A claimed mission redraws the open page's missions tab.
    MissionSlot::OnMissionClaimed() = [] {
        // A mission can be claimed while this page is not loaded, so each step is checked, and
        // without a page there is nothing to redraw.
        UIController* ui = UIController::Instance();
        BattlePassScreen* screen = ui != nullptr ? ui->GetScreen<BattlePassScreen>() : nullptr;
        if (screen != nullptr && screen->MissionPanel) screen->MissionPanel->Refresh();
    };
    // The columns have a prefab of their own apart from the page, which is built with only the
    // repeat slot and the skip button in its strip.
    engine::RegisterPrefab(BattlePassRewardSlotGroup::ResourcePath, BuildSlotGroup);
    engine::RegisterPrefab(BattlePassScreen::ResourcePath, BuildBattlePassScreen);
    LobbyPages::RegisterScreen<BattlePassScreen>();
}
