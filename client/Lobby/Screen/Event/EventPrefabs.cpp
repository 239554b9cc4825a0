// The event screen and its pieces, read top-down. The screen: the page frame (title and back
// button), the tab column on the left (a vertical scroll view whose content holds the tabs) and
// the page area on the right. Each page fills the page area over its background picture.
#include <string>

#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/Event/EventScreen.h"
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
using engine::uibuild::Label;
using engine::uibuild::RefOf;

// Both the page roots and the screen's page area take this size, so a page fills its area exactly.
// The positions inside the builders are fixed numbers laid out for it and do not follow a change.
constexpr Vector2 kPageSize{960, 540};
const Color kPanel = Color::FromBytes(30, 42, 64);
const Color kButton = Color::FromBytes(242, 178, 40);
const Color kMuted = Color::FromBytes(90, 100, 120);

// The label gets the button's own size and a fixed font size of 22, so a longer localised text
// needs a larger button. The fill doubles as the button's target graphic and, unlike the
// decorative fills, keeps its raycast setting, which is what lets it be tapped.
engine::Button& TextButton(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color,
                           const std::string& text) {
    GameObject& go = Box(parent, name, at, size);
    auto& fill = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    Label(go, "Label", {0, 0}, 22, size).SetText(text);
    return button;
}

// For badges and overlays: it starts hidden, so the owning component has to switch it on, and it
// takes no raycasts, so taps go to whatever it covers.
GameObject& Mark(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    go.SetActive(false);
    return go;
}

// The page's background picture over the whole page area, and its title and description.
engine::Image& PageBase(GameObject& root, Color tint) {
    // The root is sized here, so each page builder calls this before adding children. The returned
    // image is what a page keeps when it wants to swap its background picture.
    root.MakeRect().SetSizeDelta(kPageSize);
    auto& background = Fill(root, tint);
    background.SetRaycastTarget(false);
    return background;
}

// The name is a parameter because the pages call this object differently, while position and font
// stay the same on all of them.
engine::Text& Title(GameObject& root, const std::string& name = "EventTitle") {
    return Label(root, name, {-150, 225}, 32, {640, 46}, engine::Text::Anchor::MiddleLeft);
}
engine::Text& Desc(GameObject& root) { return Label(root, "EventDescText", {-150, 185}, 20, {640, 30}, engine::Text::Anchor::MiddleLeft); }

// ---- the tab -----------------------------------------------------------------------------------

void BuildToggle(GameObject& root) {
    // The root's fill is the off look and the target graphic; the On child of the same size is the
    // graphic tied to the toggle's state. Each look has its own title label, so a tab's text has
    // to be written to both.
    root.MakeRect().SetSizeDelta({220, 72});
    auto& off = Fill(root, kPanel);
    auto& toggle = root.AddComponent<EventToggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&off);
    GameObject& on = Box(root, "On", {0, 0}, {220, 72});
    auto& onFill = Fill(on, Color::FromBytes(60, 110, 180));
    // On covers the whole tab, so it must not take raycasts itself; the root's fill is the one
    // meant to be hit.
    onFill.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&onFill);
    auto& image = Box(root, "EventTabImage", {-80, 0}, {52, 52}).AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    image.SetColor(Color{1, 1, 1, 0.9f});
    toggle.EventTabImage = RefOf(image);
    toggle.EventTitleOff = RefOf(Label(root, "EventTitleOff", {30, 0}, 16, {160, 60}, engine::Text::Anchor::MiddleLeft));
    toggle.EventTitleOn = RefOf(Label(on, "EventTitleOn", {30, 0}, 16, {160, 60}, engine::Text::Anchor::MiddleLeft));
    toggle.EventTabNoticeIcon = RefOf(Mark(root, "EventTabNoticeIcon", {98, 26}, {16, 16}, Color::FromBytes(230, 40, 40)));
    auto& layout = root.AddComponent<engine::LayoutElement>();
    // Repeats the root's height for the tab column's layout group, which does not stretch its
    // children. With the column's spacing of 8, tabs start 80 apart. Change this together with the
    // root size.
    layout.preferredHeight = 72;
}

// ---- attendance and first payment --------------------------------------------------------------

void BuildRewardSlot(GameObject& parent, EventAttendancePage& page, int day) {
    // Centres seven slots around 0: day 0 lies at -390, day 3 at 0 and day 6 at 390. The step of
    // 130 less the width of 118 leaves a gap of 12.
    const float x = -390.0f + 130.0f * static_cast<float>(day);
    GameObject& go = Box(parent, "EventRewardSlot" + std::to_string(day + 1), {x, 10}, {118, 170});
    Fill(go, kPanel);
    auto& slot = go.AddComponent<EventRewardSlot>();
    // The button sits on the slot's own object, so the whole panel can be tapped and not just the
    // reward picture.
    slot.GetEventItemButton = RefOf(go.AddComponent<engine::Button>());
    slot.AttendanceDayText = RefOf(Label(go, "AttendanceDayText", {0, 62}, 20, {110, 30}));
    slot.Reward = RefOf(BuildItemReward(go, "ItemReward", {0, -12}, 96));
    slot.EnchantItemRewardImage = RefOf(Mark(go, "EnchantItemRewardImage", {44, 62}, {20, 20}, Color::FromBytes(250, 200, 60)));
    // Slots are added in day order, so index 0 is the object named EventRewardSlot1. Code that
    // goes by index relies on this order.
    page.EventRewardSlotList.push_back(RefOf(slot));
}

// The seven slots are built straight into the page instead of being loaded as prefabs, so the
// page's slot list is complete as soon as the builder returns.
void BuildAttendancePage(GameObject& root) {
    auto& background = PageBase(root, Color::FromBytes(36, 52, 86));
    auto& page = root.AddComponent<EventAttendancePage>();
    page.EventBackground = RefOf(background);
    page.EventTitle = RefOf(Title(root));
    page.EventDescText = RefOf(Desc(root));
    GameObject& rewardName = Box(root, "RewardNameObject", {300, 225}, {280, 40});
    Fill(rewardName, Color::FromBytes(120, 60, 160)).SetRaycastTarget(false);
    Label(rewardName, "Text", {0, 0}, 18, {280, 40}).SetText(Strings::Get("Event_UI_FirstAttendReward"));
    // Hidden after its caption is filled in; the page gets the whole box, so one switch shows or
    // hides both fill and text.
    rewardName.SetActive(false);
    page.RewardNameObject = RefOf(rewardName);
    GameObject& days = Box(root, "Days", {0, 10}, {940, 200});
    for (int day = 0; day < 7; ++day) BuildRewardSlot(days, page, day);
    page.GuideTarget = RefOf(Box(root, "GuideTarget", {-390, 10}, {118, 170}));
    page.GuideObject = RefOf(BuildGuidePointer(root, "GuideObject", "EventGuide_FirstAttendance", {-390, 140}).GetGameObject());
    GameObject& time = Box(root, "EventTimeObj", {0, -200}, {600, 40});
    Fill(time, Color{0, 0, 0, 0.35f}).SetRaycastTarget(false);
    page.EventTimeObj = RefOf(time);
    page.EventTimeText = RefOf(Label(time, "EventTimeText", {0, 0}, 20, {600, 40}));
}

void BuildFirstPaymentPage(GameObject& root) {
    auto& background = PageBase(root, Color::FromBytes(70, 44, 90));
    auto& page = root.AddComponent<EventFirstPaymentPage>();
    page.EventBackground = RefOf(background);
    page.EventTitleText = RefOf(Title(root, "EventTitleText"));
    page.EventDescText = RefOf(Desc(root));
    // This button, the receive button and the AlreadyReceived box share one position and size, and
    // all three leave the builder active. Which of them is seen is decided by the page, which must
    // leave one showing and hide the other two.
    page.QuickMoveShopBtn = RefOf(TextButton(root, "QuickMoveShopBtn", {0, -180}, {240, 60}, kButton, Strings::Get("Event_UI_GoToShop")));
    page.ReceiveRewardBtn = RefOf(TextButton(root, "ReceiveRewardBtn", {0, -180}, {240, 60}, Color::FromBytes(80, 200, 120),
                                             Strings::Get("Event_UI_Receive")));
    GameObject& received = Box(root, "AlreadyReceived", {0, -180}, {240, 60});
    Fill(received, kMuted).SetRaycastTarget(false);
    Label(received, "Label", {0, 0}, 22, {240, 60}).SetText(Strings::Get("Event_UI_Received"));
    page.AlreadyReceived = RefOf(received);
}

// ---- progress ----------------------------------------------------------------------------------

void BuildSlotGroup(GameObject& root) {
    // Builds one step of the progress row. The width of 150 appears again in the bar and in the
    // layout element below, and the row only joins up while the three agree.
    root.MakeRect().SetSizeDelta({150, 260});
    auto& group = root.AddComponent<EventRewardSlotGroup>();
    // Centred half a group to the right, the bar runs from this group's step marker at 0 to 150,
    // which is where the next group's marker sits. Placed side by side, the groups therefore form
    // one unbroken line.
    GameObject& barBack = Box(root, "RewardProgressionBackground", {75, -80}, {150, 12});
    Fill(barBack, Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
    auto& bar = Fill(Box(barBack, "RewardProgression", {0, 0}, {150, 12}), Color::FromBytes(80, 220, 160));
    // A filled image can show part of its width, so progress between two steps is set as a fill
    // amount without resizing the bar.
    bar.SetType(engine::Image::Type::Filled);
    bar.SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar.SetRaycastTarget(false);
    group.RewardProgressionBackground = RefOf(barBack);
    group.RewardProgression = RefOf(bar);
    GameObject& button = Box(root, "GetEventItemButton", {0, 30}, {110, 110});
    // Fully transparent, but still needed: the button has no other graphic of its own that could
    // catch a tap.
    Fill(button, Color{0, 0, 0, 0});
    group.GetEventItemButton = RefOf(button.AddComponent<engine::Button>());
    group.Reward = RefOf(BuildItemReward(button, "ItemReward", {0, 0}, 100));
    GameObject& stepGo = Box(root, "StepIndexToggle", {0, -80}, {34, 34});
    Fill(stepGo, kMuted).SetRaycastTarget(false);
    auto& step = stepGo.AddComponent<ToggleExt>();
    GameObject& stepOn = Box(stepGo, "On", {0, 0}, {34, 34});
    Fill(stepOn, Color::FromBytes(80, 220, 160)).SetRaycastTarget(false);
    // The image is fetched from the object because the reference returned by Fill was already used
    // up on the line above.
    step.graphic = engine::Ref<engine::Graphic>(stepOn.GetComponent<engine::Image>());
    // The marker only displays whether a step is reached. Player input must not flip it, so its
    // state changes from code alone.
    step.SetInteractable(false);
    group.StepIndexToggle = RefOf(step);
    group.StepConditionText = RefOf(Label(root, "StepConditionText", {0, -115}, 20, {140, 30}));
    auto& layout = root.AddComponent<engine::LayoutElement>();
    // The row's layout group does not stretch its children, so this value sets the distance
    // between steps and has to match the bar's length.
    layout.preferredWidth = 150;
}

void BuildProgressPage(GameObject& root) {
    auto& background = PageBase(root, Color::FromBytes(30, 70, 80));
    auto& page = root.AddComponent<EventProgressPage>();
    page.BackgroundImage = RefOf(background);
    page.EventTitleText = RefOf(Title(root, "EventTitleText"));
    page.EventDescText = RefOf(Desc(root));
    page.EventProgressDescText = RefOf(Label(root, "EventProgressDescText", {-150, 140}, 20, {640, 30}, engine::Text::Anchor::MiddleLeft));
    page.EventProgressText = RefOf(Label(root, "EventProgressText", {330, 150}, 40, {200, 60}));
    GameObject& view = Box(root, "ScrollRectObj", {0, -30}, {920, 280});
    // Raycasts are left on here, unlike on the decorative fills, so a drag that starts between the
    // rewards still has a graphic to land on.
    Fill(view, Color{0, 0, 0, 0.25f});
    auto& viewRect = *view.GetComponent<engine::RectTransform>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    GameObject& content = Box(view, "StepRewardContent", {0, 0}, {150, 270});
    auto& contentRect = *content.GetComponent<engine::RectTransform>();
    // Anchors and pivot sit at the middle of the left edge, so the first step stays at the view's
    // left side and the content widens to the right only.
    contentRect.SetAnchorMin({0, 0.5f});
    contentRect.SetAnchorMax({0, 0.5f});
    contentRect.SetPivot({0, 0.5f});
    auto& layout = content.AddComponent<engine::HorizontalLayoutGroup>();
    // Stretched groups would be wider than their 150 unit bars, and the progress line would show
    // gaps.
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    // Widens the content with the number of steps. The 150 given above is only a starting value:
    // eight groups need 1200, which exceeds the 920 wide view and makes the row scroll.
    content.AddComponent<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = RefOf(contentRect);
    auto& ensure = view.AddComponent<ScrollRectEnsureVisible>();
    // The helper is given the view's rect, not the content's, because the view is the window in
    // which a step has to become visible.
    ensure.MaskTransform = RefOf(viewRect);
    page.ScrollRectObj = RefOf(ensure);
    page.StepRewardContent = RefOf(content);
    GameObject& time = Box(root, "TimeTextGroup", {0, -215}, {600, 40});
    Fill(time, Color{0, 0, 0, 0.35f}).SetRaycastTarget(false);
    page.TimeTextGroup = RefOf(time);
    page.EventTimeText = RefOf(Label(time, "EventTimeText", {0, 0}, 20, {600, 40}));
}

// ---- missions ----------------------------------------------------------------------------------

void BuildLook(GameObject& root, EventMissionSlot::Look& look, const std::string& suffix, Color tint) {
    // Called once for each look of a slot. The suffix keeps the object names of the two looks
    // apart, and every reference goes into the Look that was passed in, so both looks end up with
    // the same set of parts.
    look.MissionDesc = RefOf(Label(root, "MissionDesc" + suffix, {-60, 18}, 20, {400, 30}, engine::Text::Anchor::MiddleLeft));
    look.MissionDesc->SetColor(tint);
    GameObject& gaugeGo = Box(root, "GaugeBar" + suffix, {-60, -18}, {400, 18});
    Fill(gaugeGo, Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
    auto& fill = Fill(Box(gaugeGo, "Gauge", {0, 0}, {400, 18}), Color::FromBytes(80, 220, 160));
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill.SetRaycastTarget(false);
    auto& gauge = gaugeGo.AddComponent<CommonGaugeBar>();
    gauge.Gauge = RefOf(fill);
    gauge.GaugeText = RefOf(Label(gaugeGo, "GaugeText", {0, 0}, 14, {400, 18}));
    look.GaugeBar = RefOf(gauge);
    // Makes the pictures that share the spot at -320. They start hidden because a mission's reward
    // decides which of them is wanted; the slot has to switch on the right one after setting its
    // sprite. Keeping the aspect stops non-square art from being stretched into the 64 by 64 box.
    const auto picture = [&root, &suffix](const std::string& name) -> engine::Image& {
        auto& image = Box(root, name + suffix, {-320, 0}, {64, 64}).AddComponent<engine::Image>();
        image.SetRaycastTarget(false);
        image.SetPreserveAspect(true);
        image.GetGameObject().SetActive(false);
        return image;
    };
    look.Thumbnail = RefOf(picture("Thumbnail"));
    look.ItemImage = RefOf(picture("ItemImage"));
    look.GradeFrameImage = RefOf(picture("GradeFrameImage"));
    // The emoticon has a wrapper of its own: the wrapper is hidden while the image inside stays
    // active, so showing EmoticonObj is enough. The image is 60 wide in a box of 64, leaving a
    // margin of 2 on each side.
    GameObject& emoticon = Box(root, "EmoticonObj" + suffix, {-320, 0}, {64, 64});
    emoticon.SetActive(false);
    look.EmoticonObj = RefOf(emoticon);
    auto& emoticonImage = Box(emoticon, "EmoticonImage", {0, 0}, {60, 60}).AddComponent<engine::Image>();
    emoticonImage.SetRaycastTarget(false);
    look.EmoticonImage = RefOf(emoticonImage);
    look.GradeText = RefOf(Label(root, "GradeText" + suffix, {-320, -40}, 14, {90, 20}));
    // Hidden by default like the pictures, so a reward without a grade leaves no stray label below
    // its thumbnail.
    look.GradeText->GetGameObject().SetActive(false);
    look.RewardText = RefOf(Label(root, "RewardText" + suffix, {190, 18}, 18, {150, 26}));
}

void BuildMissionSlot(GameObject& root) {
    // A slot carries two complete looks of the same size in the same place, each under its own
    // parent object, with a highlight box behind the CompleteBG reference that starts hidden.
    root.MakeRect().SetSizeDelta({720, 90});
    Fill(root, kPanel);
    auto& slot = root.AddComponent<EventMissionSlot>();
    GameObject& complete = Box(root, "CompleteBG", {0, 0}, {720, 90});
    Fill(complete, Color{1, 0.85f, 0.2f, 0.18f}).SetRaycastTarget(false);
    complete.SetActive(false);
    slot.CompleteBG = RefOf(complete);
    GameObject& active = Box(root, "Active", {0, 0}, {720, 90});
    BuildLook(active, slot.Active, "", Color{1, 1, 1, 1});
    slot.ReceiveRewardButton = RefOf(TextButton(active, "ReceiveRewardButton", {290, -14}, {120, 44}, kButton, Strings::Get("Event_UI_Receive")));
    GameObject& done = Box(root, "Disabled", {0, 0}, {720, 90});
    // The full look is built even though most of it is hidden again below. Every reference in
    // slot.Disabled thus points to a real object, and slot code can fill both looks in the same
    // way.
    BuildLook(done, slot.Disabled, "Disabled", Color::FromBytes(150, 160, 175));
    // The object name is compared again in the loop below, which hides every other child of the
    // completed look. Renaming it in one place only would hide this button too. The loop walks a
    // copy of the child list, so it does not depend on that list staying unchanged.
    slot.ReceiveRewardDisableButton =
        RefOf(TextButton(done, "ReceiveRewardDisableButton", {290, -14}, {120, 44}, kMuted, Strings::Get("Event_UI_Received")));
    // The completed look shows only its button: the active look's texts and gauges stay on top.
    for (GameObject* child : std::vector<GameObject*>(done.Children()))
        if (child->Name() != "ReceiveRewardDisableButton") child->SetActive(false);
    auto& layout = root.AddComponent<engine::LayoutElement>();
    // Must equal the root's height of 90, since the mission list takes row heights from here and
    // does not stretch them.
    layout.preferredHeight = 90;
}

void BuildMissionPage(GameObject& root) {
    auto& background = PageBase(root, Color::FromBytes(60, 50, 90));
    auto& page = root.AddComponent<EventMissionPage>();
    page.EventBackground = RefOf(background);
    page.EventTitleText = RefOf(Title(root, "EventTitleText"));
    GameObject& days = Box(root, "RadioGroup", {-120, 170}, {680, 50});
    auto& group = days.AddComponent<RadioButtonGroup>();
    // The toggles are not collected by the group on its own. This builder hands the page the group
    // and the DayToggles list separately and does not link them, so the linking is left to page
    // code.
    group.autoRegisterChildTogglesAtStart = false;
    page.RadioGroup = RefOf(group);
    for (int day = 0; day < 5; ++day) {
        // Five toggles are centred on 0: -272, -136, 0, 136 and 272. With a width of 128 that
        // leaves gaps of 8 and a total of 672, just inside the 680 wide parent. A sixth would not
        // fit.
        GameObject& go = Box(days, "DayToggle" + std::to_string(day + 1), {-272.0f + 136.0f * static_cast<float>(day), 0}, {128, 46});
        auto& off = Fill(go, kPanel);
        auto& toggle = go.AddComponent<EventMissionDayToggle>();
        toggle.targetGraphic = engine::Ref<engine::Graphic>(&off);
        GameObject& on = Box(go, "On", {0, 0}, {128, 46});
        auto& onFill = Fill(on, Color::FromBytes(60, 110, 180));
        onFill.SetRaycastTarget(false);
        toggle.graphic = engine::Ref<engine::Graphic>(&onFill);
        toggle.dayText = RefOf(Label(go, "dayText", {0, 0}, 19, {128, 46}));
        // Lock, notice and check are separate hidden marks at different places, so they can be
        // switched independently of each other.
        toggle.LockObj = RefOf(Mark(go, "LockObj", {50, 12}, {18, 18}, Color::FromBytes(120, 120, 130)));
        toggle.NoticeObj = RefOf(Mark(go, "NoticeObj", {56, 17}, {14, 14}, Color::FromBytes(230, 40, 40)));
        toggle.CheckObj = RefOf(Mark(go, "CheckObj", {-52, 12}, {16, 16}, Color::FromBytes(80, 220, 120)));
        // List order is day order: index 0 is the object named DayToggle1, so names count from one
        // and the list from zero.
        page.DayToggles.push_back(RefOf(toggle));
    }
    GameObject& view = Box(root, "ScrollRect", {-120, -60}, {740, 380});
    Fill(view, Color{0, 0, 0, 0.2f});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    GameObject& content = Box(view, "EventMissionSlotParent", {0, 0}, {720, 380});
    auto& contentRect = *content.GetComponent<engine::RectTransform>();
    // Anchors and pivot are both at the top centre, so the first mission stays at the top edge of
    // the view whatever height the content has.
    contentRect.SetAnchorMin({0.5f, 1});
    contentRect.SetAnchorMax({0.5f, 1});
    contentRect.SetPivot({0.5f, 1});
    // Set after the anchors and pivot because the offset is measured between those two; zero then
    // means the content's top edge lies on the view's top edge.
    contentRect.SetAnchoredPosition({0, 0});
    auto& list = content.AddComponent<engine::VerticalLayoutGroup>();
    // Four rows take 4 x 90 + 3 x 8 = 384, slightly more than the 380 high view, so scrolling
    // begins to matter from the fourth mission on.
    list.spacing = 8;
    list.childForceExpandHeight = false;
    list.childForceExpandWidth = false;
    list.childAlignment = engine::TextAnchor::UpperCenter;
    scroll.content = RefOf(contentRect);
    page.ScrollRect = RefOf(scroll);
    page.EventMissionSlotParent = RefOf(content);
    // Builds both looks of the completion gauge at the same place and size; they differ in name
    // and colour only. The page therefore has to show one and hide the other, and a new value must
    // reach the one that is showing.
    const auto gauge = [&root](const std::string& name, Color color) -> CommonGaugeBar& {
        GameObject& go = Box(root, name, {340, 60}, {200, 20});
        Fill(go, Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
        auto& fill = Fill(Box(go, "Gauge", {0, 0}, {200, 20}), color);
        fill.SetType(engine::Image::Type::Filled);
        fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
        fill.SetRaycastTarget(false);
        auto& bar = go.AddComponent<CommonGaugeBar>();
        bar.Gauge = RefOf(fill);
        bar.GaugeText = RefOf(Label(go, "GaugeText", {0, 0}, 15, {200, 20}));
        return bar;
    };
    page.CompleteGauge = RefOf(gauge("CompleteGauge", Color::FromBytes(250, 190, 60)));
    page.CompleteGaugeDisable = RefOf(gauge("CompleteGaugeDisable", kMuted));
    // The muted gauge starts hidden, so a page that has not been filled yet shows the active one.
    page.CompleteGaugeDisable->GetGameObject().SetActive(false);
    page.FinalRewardButton = RefOf(TextButton(root, "FinalRewardButton", {340, -10}, {200, 56}, kButton, Strings::Get("Event_UI_FinalReward")));
    // Shares its spot with FinalRewardButton, and both are built active, so the page has to choose
    // between them.
    page.FinalRewardButtonDisable =
        RefOf(TextButton(root, "FinalRewardButtonDisable", {340, -10}, {200, 56}, kMuted, Strings::Get("Event_UI_Received")));
    // Five units larger than the button on each side, so it shows as a rim around it. As a mark it
    // starts hidden and lets taps through.
    page.FinalRewardCompleteObj = RefOf(Mark(root, "FinalRewardCompleteObj", {340, -10}, {210, 66}, Color{1, 0.85f, 0.2f, 0.35f}));
    GameObject& timer = Box(root, "EventTimerObj", {340, -120}, {260, 40});
    Fill(timer, Color{0, 0, 0, 0.35f}).SetRaycastTarget(false);
    page.EventTimerObj = RefOf(timer);
    page.EventTimeText = RefOf(Label(timer, "EventTimeText", {0, 0}, 16, {260, 40}));
}

// ---- invitation and ownership ------------------------------------------------------------------

void BuildUAPage(GameObject& root) {
    // The returned image is dropped: this page keeps no background reference, so its plain tint
    // stays unless someone looks up the root's image.
    PageBase(root, Color::FromBytes(40, 80, 70));
    auto& page = root.AddComponent<EventUAPage>();
    page.TitleText = RefOf(Title(root, "TitleText"));
    page.DescriptionText = RefOf(Label(root, "DescriptionText", {-150, 185}, 20, {640, 30}, engine::Text::Anchor::MiddleLeft));
    for (int i = 0; i < 3; ++i) {
        // The three panels stand at -280, 0 and 280; with a width of 250 the gaps are 30.
        GameObject& go = Box(root, "ShareReward" + std::to_string(i + 1), {-280.0f + 280.0f * static_cast<float>(i), 10}, {250, 260});
        Fill(go, kPanel);
        EventUAPage::ShareRewardGroup group;
        group.Title = RefOf(Label(go, "Title", {0, 100}, 20, {240, 40}));
        GameObject& button = Box(go, "ItemRewardButton", {0, 10}, {110, 110});
        // An invisible tap area under the reward widget, as in the progress step.
        Fill(button, Color{0, 0, 0, 0});
        group.ItemRewardButton = RefOf(button.AddComponent<engine::Button>());
        group.Reward = RefOf(BuildItemReward(button, "Reward", {0, 0}, 100));
        group.Count = RefOf(Label(go, "Count", {0, -90}, 30, {200, 44}));
        // The group is copied into the list, so it has to be filled completely first; a reference
        // set after this line would be missing from the page's copy. Index 0 is the leftmost
        // panel.
        page.ShareRewards.push_back(group);
    }
    page.ShareButton = RefOf(TextButton(root, "ShareButton", {0, -200}, {240, 60}, kButton, Strings::Get("Event_UI_Share")));
}

void BuildNFTPage(GameObject& root) {
    auto& background = PageBase(root, Color::FromBytes(80, 60, 40));
    auto& page = root.AddComponent<EventNFTPage>();
    page.EventBackground = RefOf(background);
    page.EventTitleText = RefOf(Title(root, "EventTitleText"));
    page.EventDescText = RefOf(Desc(root));
    auto& thumbnail = Box(root, "RewardThumbnail", {0, 30}, {160, 160}).AddComponent<engine::Image>();
    // The sprite is chosen at run time and may have any proportions, so it is fitted into the 160
    // by 160 box without distortion.
    thumbnail.SetPreserveAspect(true);
    thumbnail.SetRaycastTarget(false);
    page.RewardThumbnail = RefOf(thumbnail);
    auto& icon = Box(root, "RewardIcon", {-40, -80}, {36, 36}).AddComponent<engine::Image>();
    icon.SetRaycastTarget(false);
    page.RewardIcon = RefOf(icon);
    page.RewardAmount = RefOf(Label(root, "RewardAmount", {30, -80}, 26, {120, 40}));
    // The two buttons stand side by side at -140 and 140, which leaves 40 between them, so both
    // can be shown at once.
    page.ReceiveRewardBtn = RefOf(TextButton(root, "ReceiveRewardBtn", {-140, -190}, {240, 60}, kButton, Strings::Get("Event_UI_Receive")));
    page.DunmothConnectBtn = RefOf(TextButton(root, "DunmothConnectBtn", {140, -190}, {240, 60}, Color::FromBytes(60, 110, 180),
                                              Strings::Get("Dunmoth_Btn_Connect")));
    // Added to the object that already carries the engine button made by TextButton, so both
    // components live on one object.
    page.DunmothConnectBtn->GetGameObject().AddComponent<DunmothConnectButton>();
    GameObject& received = Box(root, "AlreadyReceived", {-140, -190}, {240, 60});
    Fill(received, kMuted).SetRaycastTarget(false);
    Label(received, "Label", {0, 0}, 22, {240, 60}).SetText(Strings::Get("Event_UI_Received"));
    // It occupies the receive button's place, so it starts hidden; the page has to swap the two
    // once the reward is claimed.
    received.SetActive(false);
    page.AlreadyReceived = RefOf(received);
}

// ---- the screen --------------------------------------------------------------------------------

void BuildEventScreen(GameObject& root) {
    // The frame comes first because the back button it brings is looked up by name at the end of
    // this builder.
    BuildLobbyPageFrame(root, Color::FromBytes(18, 26, 42), Strings::Get("Event_Title"));
    auto& screen = root.AddComponent<EventScreen>();
    GameObject& view = Box(root, "EventToggleScrollView", {-520, -40}, {230, 540});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    GameObject& content = Box(view, "EventToggleScrollViewPanelObj", {0, 0}, {220, 540});
    auto& contentRect = *content.GetComponent<engine::RectTransform>();
    // Pinned to the top like the mission list, so the first tab keeps its place whatever the
    // number of tabs.
    contentRect.SetAnchorMin({0.5f, 1});
    contentRect.SetAnchorMax({0.5f, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetAnchoredPosition({0, 0});
    auto& list = content.AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 8;
    list.childForceExpandHeight = false;
    list.childForceExpandWidth = false;
    list.childAlignment = engine::TextAnchor::UpperCenter;
    scroll.content = RefOf(contentRect);
    // The group lives on the content object, but BuildToggle sets no group on a tab. The screen
    // receives the reference so that tabs can be joined to it as they are created; unjoined tabs
    // would not exclude each other.
    auto& group = content.AddComponent<engine::ToggleGroup>();
    screen.EventToggleScrollView = RefOf(scroll);
    screen.EventToggleScrollViewPanelObj = RefOf(content);
    screen.EventToggleGroup = RefOf(group);
    // Starts out empty; the pages are prefabs of their own with the same size. Its centre is 640
    // from that of the tab column, which leaves 45 between the two areas.
    screen.EventMainPagePanelObj = RefOf(Box(root, "EventMainPagePanelObj", {120, -40}, kPageSize));
    // The new-player pointer's overlay over the whole page (the pointer itself is the page's).
    OutGameGuidePanel overlay = BuildOutGameGuidePanel(root, "EventAttendancePageGuide");
    auto& guide = overlay.root->AddComponent<EventAttendancePageGuide>();
    // If no object of that name is found, the guide's reference simply stays unset and building
    // goes on.
    if (GameObject* back = root.Find("ScreenBackButton"))
        guide.ScreenBackButton = engine::Ref<engine::Button>(back->GetComponent<engine::Button>());
    screen.EventAttendancePageGuide = RefOf(guide);
}

}  // namespace

// Ties each resource path to its builder; the builders are passed as functions and none runs here.
// A path has to be registered before something asks for it, so this must be called before the
// event screen is first opened. Attendance slots have no entry because their page builds them
// directly.
void RegisterEventScreen() {
    engine::RegisterPrefab(EventToggle::ResourcePath, BuildToggle);
    engine::RegisterPrefab(EventAttendancePage::ResourcePath, BuildAttendancePage);
    engine::RegisterPrefab(EventFirstPaymentPage::ResourcePath, BuildFirstPaymentPage);
    engine::RegisterPrefab(EventRewardSlotGroup::ResourcePath, BuildSlotGroup);
    engine::RegisterPrefab(EventProgressPage::ResourcePath, BuildProgressPage);
    engine::RegisterPrefab(EventMissionSlot::ResourcePath, BuildMissionSlot);
    engine::RegisterPrefab(EventMissionPage::ResourcePath, BuildMissionPage);
    engine::RegisterPrefab(EventUAPage::ResourcePath, BuildUAPage);
    engine::RegisterPrefab(EventNFTPage::ResourcePath, BuildNFTPage);
    engine::RegisterPrefab(EventScreen::ResourcePath, BuildEventScreen);
    LobbyPages::RegisterScreen<EventScreen>();
}
