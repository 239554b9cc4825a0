/*
 * Builds the lobby's battle control, mode button, search timer and guide overlay out of plain
 * engine objects, and registers a builder for each under its attachment point. A builder takes a
 * slot, works out its layout from the slot's size, creates the child objects and then fills the
 * component's references with them. The mode button and the guide also write themselves into the
 * LobbyScreen they are given. The guide reads the screen's slots and link buttons while it is
 * being built, so targets that are set later are not picked up.
 */
#include "client/Lobby/LobbyMatchParts.h"

#include <algorithm>
#include <string>

#include "client/Common/SmallComponents.h"
#include "client/Lobby/LobbyMatchmakingButton.h"
#include "client/Lobby/LobbyScreen.h"
#include "client/Lobby/MatchIndicator.h"
#include "client/Lobby/MatchModeButton.h"
#include "client/Lobby/OutGameGuide.h"
#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "platform/engine/UIBuild.h"

namespace {

using namespace engine::uibuild;

// Each axis falls back on its own: a slot without a rectangle gives 420 x 150, and one of 600 x 0
// gives 600 x 150. The builders can therefore count on a positive width and height.
engine::Vector2 SlotSize(engine::GameObject& slot) {
    engine::RectTransform* rect = slot.GetRectTransform();
    const engine::Vector2 size = rect != nullptr ? rect->SizeDelta() : engine::Vector2{};
    return {size.x > 0 ? size.x : 420, size.y > 0 ? size.y : 150};
}

// The box's own fill serves as the button's targetGraphic, so the button's state is shown on the
// coloured area and not on the label. The returned reference belongs to the new object under the
// parent; callers keep it as a Ref.
engine::Button& ColouredButton(engine::GameObject& parent, const std::string& name, engine::Vector2 size, engine::Color color,
                               const std::string& label, float fontSize) {
    engine::GameObject& go = Box(parent, name, {0, 0}, size);
    auto& image = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&image);
    engine::Text& text = Label(go, "Label", {0, 0}, fontSize, size);
    text.SetText(label);
    text.SetColor(engine::Color::FromBytes(30, 24, 10));
    return button;
}

// The four buttons lie on top of each other at the full slot size, and only the start button
// begins active. LobbyMatchmakingButton later switches between them by activating one object. Font
// sizes follow the height: at 150 the start label gets 63 and the cancel label 54.
void BuildMatchmakingButtonOn(engine::GameObject& slot) {
    const engine::Vector2 size = SlotSize(slot);
    engine::Button& start = ColouredButton(slot, "StartMatchmakingButton", size, engine::Color::FromBytes(250, 196, 40),
                                           Strings::Get("Lobby_StartMatchmaking"), size.y * 0.42f);
    // LobbyMatchmakingButton finds this effect with GetComponent on the button's object, so it has
    // to sit here and not on a child. It starts disabled, which leaves the button in colour until
    // the state calls for grey.
    start.GetGameObject().AddComponent<engine::UIEffect>().SetEnabled(false);
    engine::Button& cancel = ColouredButton(slot, "CancelMatchmakingButton", size, engine::Color::FromBytes(230, 90, 80),
                                            Strings::Get("Lobby_CancelMatchmaking"), size.y * 0.36f);
    // This effect stays enabled, unlike the start button's: the control only changes its grayscale
    // factor and never switches it on.
    cancel.GetGameObject().AddComponent<engine::UIEffect>();
    cancel.GetGameObject().AddComponent<ButtonAnimation>();
    cancel.GetGameObject().SetActive(false);
    engine::Button& ready =
        ColouredButton(slot, "ReadyButton", size, engine::Color::FromBytes(110, 200, 120), Strings::Get("Lobby_Ready"), size.y * 0.36f);
    ready.GetGameObject().SetActive(false);
    engine::Button& cancelReady = ColouredButton(slot, "CancelReadyButton", size, engine::Color::FromBytes(160, 160, 170),
                                                 Strings::Get("Lobby_CancelReady"), size.y * 0.3f);
    cancelReady.GetGameObject().SetActive(false);
    auto& control = slot.AddComponent<LobbyMatchmakingButton>();
    // A set StartMatchmakingButton is what lets the control's Initialize run, and that copies all
    // four references once. Keep these four assignments together, with nothing between them that
    // could refresh the control.
    control.StartMatchmakingButton = engine::Ref<engine::Button>(&start);
    control.CancelMatchmakingButton = engine::Ref<engine::Button>(&cancel);
    control.ReadyButton = engine::Ref<engine::Button>(&ready);
    control.CancelReadyButton = engine::Ref<engine::Button>(&cancelReady);
}

// Most elements come in pairs at the same place, a normal one and a NotInteractable one that
// starts hidden. The layout runs from left to right: a square area for the icon, the mode name,
// then the info button.
void BuildMatchModeButton(engine::GameObject& slot, LobbyScreen& screen) {
    const engine::Vector2 size = SlotSize(slot);
    auto& mode = slot.AddComponent<MatchModeButton>();
    engine::GameObject& bg = Box(slot, "Background", {0, 0}, size);
    Fill(bg, engine::Color::FromBytes(52, 84, 130)).SetRaycastTarget(false);
    engine::GameObject& bgOff = Box(slot, "BackgroundNotInteractable", {0, 0}, size);
    Fill(bgOff, engine::Color::FromBytes(70, 74, 84)).SetRaycastTarget(false);
    bgOff.SetActive(false);
    mode.Background = engine::Ref<engine::GameObject>(&bg);
    mode.BackgroundNotInteractable = engine::Ref<engine::GameObject>(&bgOff);
    engine::GameObject& buttonGo = Box(slot, "Button", {0, 0}, size);
    auto& hit = buttonGo.AddComponent<engine::Image>();
    // A fully transparent image gives the button a surface to be pressed over the whole slot. The
    // backgrounds, icons, dot and bubble have their raycasts turned off so that they don't take
    // the press from it.
    hit.SetColor({0, 0, 0, 0});
    auto& button = buttonGo.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&hit);
    mode.Button = engine::Ref<engine::Button>(&button);
    // The party blocks the mode list: the button follows the blocking rule.
    buttonGo.AddComponent<MatchBlockingButton>().IsAvailableWithinTeam = false;
    const float iconSize = size.y * 0.62f;
    // The icon is centred in a square as wide as the slot is high. For 420 x 150 it is 93 units
    // large and sits at x = -210 + 75 = -135.
    const float iconX = -size.x / 2 + size.y * 0.5f;
    auto icon = [&](const char* name) -> engine::Image& {
        engine::GameObject& go = Box(slot, name, {iconX, 0}, {iconSize, iconSize});
        auto& image = go.AddComponent<engine::Image>();
        image.SetRaycastTarget(false);
        go.SetActive(false);
        return image;
    };
    mode.Icon = engine::Ref<engine::Image>(&icon("Icon"));
    mode.IconNotInteractable = engine::Ref<engine::Image>(&icon("IconNotInteractable"));
    const float infoSize = size.y * 0.42f;
    // The name takes what the icon square and the info button leave. For 420 x 150 the info button
    // is 63 wide, so the name gets 420 - 150 - 63 - 8 = 199 units, centred at 39.5. It runs from
    // -60 to 139, and the info button starts at 141. The slot must be wider than 1.42 times its
    // height plus 8 for any width to remain.
    const float nameWidth = size.x - size.y - infoSize - 8;
    const float nameX = -size.x / 2 + size.y + nameWidth / 2;
    engine::Text& name = Label(slot, "ModeNameText", {nameX, 0}, size.y * 0.3f, {nameWidth, size.y});
    engine::Text& nameOff = Label(slot, "ModeNameTextNotInteractable", {nameX, 0}, size.y * 0.3f, {nameWidth, size.y});
    nameOff.SetColor(engine::Color::FromBytes(170, 170, 170));
    nameOff.GetGameObject().SetActive(false);
    mode.ModeNameText = engine::Ref<engine::Text>(&name);
    mode.ModeNameTextNotInteractable = engine::Ref<engine::Text>(&nameOff);
    engine::GameObject& grade = Box(slot, "GameGradeImage", {iconX, 0}, {iconSize, iconSize});
    auto& gradeImage = grade.AddComponent<engine::Image>();
    gradeImage.SetRaycastTarget(false);
    mode.GameGradeImage = engine::Ref<engine::Image>(&gradeImage);
    engine::GameObject& tier = Box(slot, "RankTierImage", {iconX, 0}, {iconSize, iconSize});
    auto& tierImage = tier.AddComponent<engine::Image>();
    tierImage.SetRaycastTarget(false);
    tier.SetActive(false);
    mode.RankTierImage = engine::Ref<engine::Image>(&tierImage);
    mode.RookieSprite = InstancePool::GetCachedResource<engine::Sprite>("Sprites/MatchGroup/MatchGroup_Rookie.png");
    mode.VeteranSprite = InstancePool::GetCachedResource<engine::Sprite>("Sprites/MatchGroup/MatchGroup_Veteran.png");
    engine::GameObject& infoGo = Box(slot, "GameModeInfoButton", {size.x / 2 - infoSize / 2 - 6, 0}, {infoSize, infoSize});
    auto& infoFill = Fill(infoGo, engine::Color::FromBytes(90, 140, 220));
    auto& info = infoGo.AddComponent<engine::Button>();
    info.targetGraphic = engine::Ref<engine::Graphic>(&infoFill);
    Label(infoGo, "Label", {0, 0}, infoSize * 0.7f, {infoSize, infoSize}).SetText("?");
    mode.GameModeInfoButton = engine::Ref<engine::Button>(&info);
    // The dot's centre is 6 units inside the top right corner and its half size is 9, so it sticks
    // out 3 units past both edges.
    engine::GameObject& dot = Box(slot, "RankGameRewardNoticeDot", {size.x / 2 - 6, size.y / 2 - 6}, {18, 18});
    Fill(dot, engine::Color::FromBytes(230, 50, 50)).SetRaycastTarget(false);
    dot.SetActive(false);
    mode.RankGameRewardNoticeDot = engine::Ref<engine::GameObject>(&dot);
    // With a height of 72 and its centre 46 above the slot's top edge, the bubble leaves a gap of
    // 10 units over the button.
    engine::GameObject& bubble = Box(slot, "MatchGroupGuideBubble", {0, size.y / 2 + 46}, {360, 72});
    Fill(bubble, engine::Color::FromBytes(250, 246, 230)).SetRaycastTarget(false);
    engine::Text& bubbleText = Label(bubble, "Text", {0, 0}, 17, {344, 64});
    bubbleText.SetText(Strings::Get("Lobby_MatchGroupGuide"));
    bubbleText.SetColor(engine::Color::FromBytes(40, 40, 40));
    bubble.AddComponent<GuideBubble>();
    bubble.SetActive(false);
    mode.MatchGroupGuideBubble = engine::Ref<engine::GameObject>(&bubble);
    screen.MatchModeButton = engine::Ref<ILobbyMatchModeButton>(&mode);
}

// The cancel area is a square of the slot's height at the right end, and the texts share the rest.
// For 420 x 150 the texts are 262 wide and run from -204 to 58, while the square covers 60 to 210.
void BuildMatchIndicatorOn(engine::GameObject& slot) {
    const engine::Vector2 size = SlotSize(slot);
    engine::GameObject& panel = Box(slot, "MatchIndicator", {0, 0}, size);
    Fill(panel, engine::Color{0.05f, 0.08f, 0.14f, 0.85f}).SetRaycastTarget(false);
    auto& indicator = panel.AddComponent<MatchIndicator>();
    const float textWidth = size.x - size.y - 8;
    const float textX = -size.x / 2 + 6 + textWidth / 2;
    Label(panel, "Searching", {textX, size.y * 0.22f}, size.y * 0.26f, {textWidth, size.y * 0.4f}).SetText(Strings::Get("Lobby_FindingMatch"));
    engine::Text& time = Label(panel, "MatchTime", {textX, -size.y * 0.18f}, size.y * 0.42f, {textWidth, size.y * 0.55f});
    time.SetText("00:00");
    indicator.MatchTime = engine::Ref<engine::Text>(&time);
    engine::GameObject& cancelGo = Box(panel, "MatchCancelButton", {size.x / 2 - size.y / 2, 0}, {size.y, size.y});
    auto& hit = cancelGo.AddComponent<engine::Image>();
    // The press area is this invisible square, larger than the visible cross, which takes 70
    // percent of it. The cross has its raycast off, so a press on it lands here too.
    hit.SetColor({0, 0, 0, 0});
    auto& cancel = cancelGo.AddComponent<engine::Button>();
    cancel.targetGraphic = engine::Ref<engine::Graphic>(&hit);
    indicator.MatchCancelButton = engine::Ref<engine::Button>(&cancel);
    const float cross = size.y * 0.7f;
    engine::GameObject& iconGo = Box(cancelGo, "CancelIcon", {0, 0}, {cross, cross});
    auto& icon = Fill(iconGo, engine::Color::FromBytes(230, 90, 80));
    icon.SetRaycastTarget(false);
    Label(iconGo, "X", {0, 0}, cross * 0.7f, {cross, cross}).SetText("X");
    indicator.CancelIcon = engine::Ref<engine::Image>(&icon);
}

// Creates the dimming blocker with its hole, a container for contents and one hidden bubble per
// guide step. A button or slot the screen doesn't have only leaves that step's target empty; the
// bubble is still made.
void BuildGuide(engine::GameObject& slot, LobbyScreen& screen) {
    // The overlay covers the whole page, whatever the slot's own rectangle.
    engine::GameObject& root = slot.CreateChild("LobbyScreenGuide");
    auto& rect = root.MakeRect();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    engine::RectTransform* slotRect = slot.GetRectTransform();
    // The overlay's anchors are relative to the slot, so a slot without width would give an
    // overlay without width. Such a slot is first stretched over its own parent; one with a real
    // width keeps its rectangle.
    if (slotRect != nullptr && slotRect->SizeDelta().x <= 0) {
        slotRect->SetAnchorMin({0, 0});
        slotRect->SetAnchorMax({1, 1});
        slotRect->SetSizeDelta({0, 0});
    }
    auto& controller = root.AddComponent<OutGameGuideController>();
    engine::GameObject& blocker = root.CreateChild("Blocker");
    auto& blockerRect = blocker.MakeRect();
    blockerRect.SetAnchorMin({0, 0});
    blockerRect.SetAnchorMax({1, 1});
    blockerRect.SetSizeDelta({0, 0});
    auto& dim = Fill(blocker, engine::Color{0, 0, 0, 0.6f});
    blocker.AddComponent<engine::Mask>();
    engine::GameObject& hole = blocker.CreateChild("Unmask");
    hole.MakeRect();
    auto& unmask = hole.AddComponent<engine::Unmask>();
    // The raycast filter and the controller refer to the same Unmask, so the hole cut in the
    // dimming and the hole that lets presses through are one rectangle.
    blocker.AddComponent<engine::UnmaskRaycastFilter>().targetUnmask = engine::Ref<engine::Unmask>(&unmask);
    (void)dim;
    // Hidden from the start, because an active blocker would dim the page and take its presses
    // before any step is shown.
    blocker.SetActive(false);
    engine::GameObject& contents = root.CreateChild("Contents");
    auto& contentsRect = contents.MakeRect();
    contentsRect.SetAnchorMin({0, 0});
    contentsRect.SetAnchorMax({1, 1});
    contentsRect.SetSizeDelta({0, 0});
    controller.Unmask = engine::Ref<engine::Unmask>(&unmask);
    controller.Blocker = engine::Ref<engine::GameObject>(&blocker);
    controller.Contents = engine::Ref<engine::GameObject>(&contents);
    auto& guide = root.AddComponent<LobbyScreenGuide>();
    using Step = LobbyScreenGuide::LobbyGuideStep;
    auto target = [&](engine::GameObject* go) { return engine::Ref<engine::RectTransform>(go ? go->GetRectTransform() : nullptr); };
    engine::GameObject* battle = screen.MatchmakingButtonSlot.Get();
    engine::GameObject* mode = screen.MatchModeButtonSlot.Get();
    engine::GameObject* trophy = screen.TrophyLinkButton ? &screen.TrophyLinkButton->GetGameObject() : nullptr;
    engine::GameObject* menu = screen.MenuOpenButton ? &screen.MenuOpenButton->GetGameObject() : nullptr;
    // Where a bubble sits against its target: above it, or level with it on its left (the mode
    // button: the space above it holds the lobby's unit models, the space on its left is empty).
    enum class Side { Above, Left };
    // Entries that leave out the last two fields get a bubble above the target, 300 wide.
    struct Pointer {
        Step step;
        const char* key;
        engine::GameObject* target;
        Side side = Side::Above;
        float width = 300;
    };
    const Pointer pointers[] = {
        {Step::RakmoorLevelUpAvailable, "LobbyGuide_LevelUp", menu},
        {Step::NotorietyRewardAvailable, "LobbyGuide_TrophyReward", trophy},
        {Step::FirstBattle, "LobbyGuide_FirstBattle", battle},
        {Step::DuoModeIntroduce, "LobbyGuide_DuoMode", mode, Side::Left, 360},
        {Step::FirstRakmoorEarned, "LobbyGuide_FirstPilot", menu},
        {Step::SecondGameEncourage, "LobbyGuide_SecondGame", battle},
        {Step::AttendanceEventGuide, "LobbyGuide_Attendance", menu},
        {Step::FirstRobotEarned, "LobbyGuide_FirstRobot", menu},
    };
    for (const Pointer& p : pointers) {
        // The bubble's place in the page's coordinates when the target is known.
        const engine::RectTransform* targetRect = p.target != nullptr ? p.target->GetRectTransform() : nullptr;
        // The anchored position is used as a page position without conversion, so it fits targets
        // anchored at the centre of a parent that is itself centred on the page. It is read once
        // here; a target that moves later doesn't take its bubble along. Without a target the
        // bubble ends up at (0, 70).
        const engine::Vector2 at = targetRect != nullptr ? targetRect->AnchoredPosition() : engine::Vector2{0, 0};
        const engine::Vector2 size = targetRect != nullptr ? targetRect->SizeDelta() : engine::Vector2{0, 60};
        // The bubble is 56 high, so a centre 40 above the target's top edge leaves a gap of 12.
        engine::Vector2 place{at.x, at.y + size.y / 2 + 40};
        // Leaves 16 units between the bubble and the target's left edge. For a target at x = 300
        // that is 420 wide and a bubble of 360, x becomes 300 - 210 - 16 - 180 = -106, so the
        // bubble ends at 74 and the target begins at 90.
        if (p.side == Side::Left) place = {at.x - size.x / 2 - 16 - p.width / 2, at.y};
        // Kept inside the 1280 x 720 page.
        place.x = std::clamp(place.x, -640.0f + p.width / 2 + 10, 640.0f - p.width / 2 - 10);
        // A bubble 300 wide may have x from -480 to 480, which keeps it 10 units off the sides.
        // The limit of 330 for y puts its top edge at 358 at most; only the upper side is bounded.
        place.y = std::min(place.y, 360.0f - 30);
        engine::GameObject& pointer = Box(root, std::string("Guide_") + p.key, place, {p.width, 56});
        Fill(pointer, engine::Color::FromBytes(255, 236, 120)).SetRaycastTarget(false);
        engine::Text& text = Label(pointer, "Text", {0, 0}, 17, {p.width - 10, 50});
        text.SetText(Strings::Get(p.key));
        text.SetColor(engine::Color::FromBytes(40, 30, 0));
        pointer.SetActive(false);
        // Several steps share a target and so a place, which is why the bubbles are stored
        // inactive together with their step.
        guide.GuideElements.push_back({p.step, engine::Ref<engine::RectTransform>(pointer.GetRectTransform()), target(p.target)});
    }
    auto& link = root.AddComponent<LobbyScreenGuideLink>();
    link.Guide = engine::Ref<LobbyScreenGuide>(&guide);
    // The screen is given the link component as its guide interface, not the guide itself; the
    // link's Guide reference is therefore set first.
    screen.lobbyScreenGuide = engine::Ref<ILobbyScreenGuide>(&link);
}

}  // namespace

void LobbyMatchParts::BuildMatchmakingButton(engine::GameObject& slot) { BuildMatchmakingButtonOn(slot); }
void LobbyMatchParts::BuildMatchIndicator(engine::GameObject& slot) { BuildMatchIndicatorOn(slot); }

// The battle control and the indicator take only a slot, so lambdas drop the screen argument to
// fit the installer's signature. No object is created here; the builders run when a slot is
// filled.
void RegisterLobbyMatchParts() {
    LobbyScreenParts::Install(LobbyScreen::AttachmentPoints::MatchmakingButton,
                              [](engine::GameObject& slot, LobbyScreen&) { BuildMatchmakingButtonOn(slot); });
    LobbyScreenParts::Install(LobbyScreen::AttachmentPoints::MatchModeButton, BuildMatchModeButton);
    LobbyScreenParts::Install(LobbyScreen::AttachmentPoints::MatchIndicator,
                              [](engine::GameObject& slot, LobbyScreen&) { BuildMatchIndicatorOn(slot); });
    LobbyScreenParts::Install(LobbyScreen::AttachmentPoints::Guide, BuildGuide);
    RegisterMatchLogBoardRowItem();
}
