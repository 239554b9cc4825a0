// The custom-room page's scene, read top-down: background, title and back button, the room's
// kind and code, the board (the solo grid of 18 slots, the two-player grid of nine pairs, the
// two-player slot template), the three waiting slots, the settings column, the own units, the
// ready and start buttons and the leader's context menu.
#include "client/Common/SmallComponents.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/FriendlyMatch/FriendlyMatchScreen.h"
#include "client/Lobby/Screen/FriendlyMatch/FriendlyMatchScreenUserSlot.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Strings.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// Both colours serve more than one part below: SlotFrame is the fill behind every slot built by
// BuildSlot, Panel the one behind the settings column and the own-units button.
const Color SlotFrame = Color::FromBytes(36, 50, 74);
const Color Panel = Color::FromBytes(28, 38, 58);

// Puts a fill and a button on the same object and makes that fill the button's targetGraphic.
// Unlike the decorative fills on this page, its raycast flag is left alone, because this fill is
// the area that takes the click.
engine::Button& ButtonOn(GameObject& go, Color color) {
    auto& fill = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    return button;
}

// Builds a badge that starts hidden, so callers need no SetActive of their own; the slot's Set or
// the page turns it on when the state calls for it. Its fill is no raycast target, which keeps the
// badge from catching a click meant for the button under it. An empty text adds no label at all.
GameObject& Mark(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, const std::string& text) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    if (!text.empty()) Label(go, "Label", {0, 0}, 13, size).SetText(text);
    go.SetActive(false);
    return go;
}

// A placeholder picture of the sample content, null where there is none (headless tests).
std::shared_ptr<engine::Sprite> Art(std::string_view path) {
    // Without a running engine or without the file the answer is null, and no load is tried.
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr || !eng->GetResources().Has(path)) return nullptr;
    try {
        return eng->GetResources().Load<engine::Sprite>(path);
    } catch (const engine::ResourceKindError&) {
        // The path can exist and still hold another kind of resource. That counts as no picture
        // too, so one wrong file does not stop the page from being built.
        return nullptr;
    }
}

// One slot view. `name` is the root's object name; the rectangles whose layout differs between
// the solo and the two-player look carry the same names in both templates (the root aside).
FriendlyMatchScreenUserSlot& BuildSlot(GameObject& parent, const std::string& name, Vector2 size, float nameSize, Vector2 iconSize,
                                       bool withUnits) {
    // The root is placed at zero because its position comes from elsewhere: the grid, the waiting
    // row or the saved two-player layout. The root is also the button, so the slot is clickable
    // over its whole size.
    GameObject& root = Box(parent, name, {0, 0}, size);
    engine::Button& button = ButtonOn(root, SlotFrame);
    auto& slot = root.AddComponent<FriendlyMatchScreenUserSlot>();
    slot.Button = RefOf(button);
    // TargetRects collects the rectangles that get new values when the layout changes: root, name,
    // pilot, robot and level with units, or root, name and level without. A part whose place
    // differs between the two templates has to be added here as well, or it keeps its old place
    // after a switch.
    slot.TargetRects.push_back(RefOf(*root.GetRectTransform()));

    GameObject& empty = Box(root, "EmptySlotRoot", {0, 0}, size);
    // Stretching ties this part to the root's size, so it follows a change from 140x130 to 138x114
    // without an entry in TargetRects. The occupied root and the ready background do the same.
    empty.GetRectTransform()->StretchToParent();
    auto& number = Label(empty, "EmptyNumberText", {0, 0}, 30, size);
    number.SetColor(Color::FromBytes(206, 216, 232));
    slot.EmptySlotRoot = RefOf(empty);
    slot.EmptyNumberText = RefOf(number);

    GameObject& occupied = Box(root, "OccupiedSlotRoot", {0, 0}, size);
    occupied.GetRectTransform()->StretchToParent();
    slot.OccupiedSlotRoot = RefOf(occupied);
    GameObject& ready = Box(occupied, "ReadyObject", {0, 0}, size);
    ready.GetRectTransform()->StretchToParent();
    auto& readyImage = AddFill(ready);
    readyImage.SetRaycastTarget(false);
    slot.ReadyObject = RefOf(readyImage);
    // Either picture may come back null. Set then assigns a null sprite, and the two tints below
    // are what still tells ready from not ready.
    slot.ReadyBackground = Art("UI/FriendlyMatch/slot_ready.png");
    slot.NotReadyBackground = Art("UI/FriendlyMatch/slot_notready.png");
    slot.ReadyTint = Color::FromBytes(58, 130, 92);
    slot.NotReadyTint = Color::FromBytes(50, 66, 96);

    // Offsets run from the slot's centre with y pointing up. A slot 130 high has top 65, which
    // puts the name at 49 and the level at -51; in a waiting slot 48 high they land at 8 and -10.
    const float top = size.y / 2;
    auto& nameText = Label(occupied, "NameText", {0, top - 16}, nameSize, {size.x - 8, 26});
    slot.NameText = RefOf(nameText);
    slot.TargetRects.push_back(RefOf(*nameText.GetGameObject().GetRectTransform()));
    // Without units both image references stay empty, and Set skips the table lookups that belong
    // to them. With icons 52 wide the centres are at -28 and 28, which leaves a gap of 4 between
    // the pictures.
    if (withUnits) {
        auto& pilot = Picture(occupied, "PilotIconImage", {-iconSize.x / 2 - 2, -2}, iconSize);
        auto& robot = Picture(occupied, "RobotIconImage", {iconSize.x / 2 + 2, -2}, iconSize);
        pilot.SetColor(Color::FromBytes(210, 220, 240));
        robot.SetColor(Color::FromBytes(170, 190, 220));
        slot.PilotIconImage = RefOf(pilot);
        slot.RobotIconImage = RefOf(robot);
        slot.TargetRects.push_back(RefOf(*pilot.GetGameObject().GetRectTransform()));
        slot.TargetRects.push_back(RefOf(*robot.GetGameObject().GetRectTransform()));
    }
    auto& level = Label(occupied, "LevelText", {-size.x / 2 + 22, -top + 14}, 16, {40, 24});
    slot.LevelText = RefOf(level);
    slot.TargetRects.push_back(RefOf(*level.GetGameObject().GetRectTransform()));
    slot.LevelLockObject = RefOf(Mark(occupied, "LevelLockObject", {-size.x / 2 + 48, -top + 14}, {16, 16}, Color::FromBytes(240, 200, 80), ""));
    GameObject& ascension = Mark(occupied, "AscensionLevelObject", {size.x / 2 - 22, -top + 14}, {36, 22}, Color::FromBytes(150, 90, 210), "");
    slot.AscensionLevelObject = RefOf(ascension);
    // The number is a child of the badge and so appears and disappears with it; Set writes the
    // text even while the badge is hidden.
    slot.AscensionLevelText = RefOf(Label(ascension, "AscensionLevelText", {0, 0}, 14, {36, 22}));
    slot.LeaderObject = RefOf(Mark(occupied, "LeaderObject", {-size.x / 2 + 14, top - 14}, {22, 22}, Color::FromBytes(255, 196, 40), "L"));
    slot.GamePlayingObject =
        RefOf(Mark(occupied, "GamePlayingObject", {size.x / 2 - 14, top - 14}, {22, 22}, Color::FromBytes(230, 90, 60), "M"));
    // The offline text is looked up once, while the slot is being built, and Set merely switches
    // the bar on and off. The bar is 20 narrower than the slot, 120 wide in a slot of 140.
    slot.DisconnectedObject =
        RefOf(Mark(occupied, "DisconnectedObject", {0, 0}, {size.x - 20, 24}, Color{0, 0, 0, 0.7f}, Strings::Get("FriendlyMatch_Offline")));
    // A fresh slot starts with the empty look, in step with the UID of -1 that the component holds
    // before its first Set.
    occupied.SetActive(false);
    return slot;
}

// Builds one line of the settings column with a fixed key and a blank value. The value's text is
// handed back through the reference parameter, straight into a field of the page, which fills it
// later. In a row 300 wide the key covers -150 to -10 and the value 0 to 150, so the two never
// overlap.
GameObject& SettingRow(GameObject& parent, const std::string& name, float y, const std::string& key, engine::Ref<engine::Text>& value) {
    GameObject& row = Box(parent, name, {0, y}, {300, 32});
    // The key keeps room for the longest name ("Fixed ascension"), the value for a map's name.
    Label(row, "Key", {-80, 0}, 17, {140, 32}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get(key));
    auto& text = Label(row, "Value", {75, 0}, 17, {150, 32}, engine::Text::Anchor::MiddleRight);
    text.SetColor(Color::FromBytes(250, 220, 120));
    value = RefOf(text);
    return row;
}

// Builds the whole tree under the given root and stores in the page component the references it
// works with. Fields not assigned here stay empty, so a widget added to the page needs both its
// object and its assignment in this function.
void BuildScreen(GameObject& root) {
    auto& rect = root.MakeRect();
    // Anchors at opposite corners with a zero size delta make the page as large as its parent,
    // whatever the screen size.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    Fill(root, Color::FromBytes(18, 26, 40));
    // The page component first: the slot templates below are its children and are built
    // before it is created.
    auto& screen = root.AddComponent<FriendlyMatchScreen>();
    // The top row sits under the currency bar: back, the room's kind (its title), code and copy.
    GameObject& back = Box(root, "BackButton", {-572, 262}, {110, 50});
    screen.BackButton = RefOf(ButtonOn(back, Color::FromBytes(44, 92, 160)));
    Label(back, "Label", {0, 0}, 20, {110, 50}).SetText(Strings::Get("Common_Prev"));
    back.AddComponent<BackButtonOverrideHandler>();

    // The room's kind and code are left blank here and filled from the room's data, while captions
    // such as the code's label get their text straight away.
    screen.RoomDescriptionText = RefOf(Label(root, "RoomDescriptionText", {-390, 262}, 30, {180, 44}, engine::Text::Anchor::MiddleLeft));
    Label(root, "RoomCodeLabel", {-230, 262}, 18, {120, 40}, engine::Text::Anchor::MiddleRight).SetText(Strings::Get("FriendlyMatch_RoomCode"));
    screen.RoomCodeText = RefOf(Label(root, "RoomCodeText", {-90, 262}, 24, {150, 40}, engine::Text::Anchor::MiddleLeft));
    GameObject& copy = Box(root, "RoomCodeCopyButton", {40, 262}, {100, 38});
    screen.RoomCodeCopyButton = RefOf(ButtonOn(copy, Color::FromBytes(60, 110, 170)));
    Label(copy, "Label", {0, 0}, 17, {100, 38}).SetText(Strings::Get("FriendlyMatch_Copy"));

    // The board: the pairs' background, the solo grid and the two-player grid in one place.
    const Vector2 boardAt{-170, 20}, boardSize{900, 420};
    // The background shares its rectangle with both grids but belongs to the two-player look: it
    // is built active, and the page hides it in the solo layout. Its raycast is off so that it
    // takes no clicks from the slots.
    GameObject& board = Box(root, "BoardRoot", boardAt, boardSize);
    Fill(board, Color::FromBytes(24, 34, 52)).SetRaycastTarget(false);
    screen.BoardRoot = RefOf(board);

    GameObject& soloGrid = Box(root, "SlotGridSolo", boardAt, boardSize);
    auto& solo = soloGrid.AddComponent<engine::GridLayoutGroup>();
    // Six columns of 140 with five gaps of 10 need 890 of the 900 available, and three rows of 130
    // with two gaps need 410 of 420. Wider cells or a fourth row would leave the board.
    solo.cellSize = {140, 130};
    solo.spacing = {10, 10};
    solo.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    solo.constraintCount = 6;
    solo.childAlignment = engine::TextAnchor::MiddleCenter;
    screen.SlotGridLayoutGroupSolo = RefOf(solo);
    // The template has exactly the size of a cell. A change to one of the two needs the same
    // change to the other, since the offsets inside the slot are worked out from the size given
    // here.
    screen.NormalSlotSource = RefOf(BuildSlot(soloGrid, "NormalSlotSource", {140, 130}, 18, {52, 52}, true));

    GameObject& duoGrid = Box(root, "SlotGridDuo", boardAt, boardSize);
    auto& duo = duoGrid.AddComponent<engine::GridLayoutGroup>();
    // Three pairs of 290 with two gaps of 15 fill the 900 of the board exactly; in height the rows
    // need 410 of 420, as in the solo grid.
    duo.cellSize = {290, 130};
    duo.spacing = {15, 10};
    duo.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    duo.constraintCount = 3;
    duo.childAlignment = engine::TextAnchor::MiddleCenter;
    screen.SlotGridLayoutGroupDuo = RefOf(duo);
    // Nine pairs with two places hold the same 18 slots as the solo grid. Slot i belongs in pair i
    // / 2, place i % 2, so slot 5 goes to the pair numbered 3 and its right-hand place.
    for (int i = 0; i < 9; ++i) {
        GameObject& pair = Box(duoGrid, "TeamSlot" + std::to_string(i + 1), {0, 0}, {290, 130});
        Fill(pair, Color::FromBytes(52, 70, 104)).SetRaycastTarget(false);
        Label(pair, "TeamNumber", {0, 57}, 13, {80, 16}).SetText(std::to_string(i + 1));
        auto& team = pair.AddComponent<FriendlyMatchScreenTeamSlot>();
        for (int p = 0; p < 2; ++p) {
            // A place is 138 wide and centred at -71 or 71, so the two cover -140 to -2 and 2 to
            // 140: a gap of 4 between them and 5 to the pair's edges.
            GameObject& place = Box(pair, "Slot" + std::to_string(p), {p == 0 ? -71.0f : 71.0f, -4}, {138, 114});
            // The order of insertion counts, as the place is found by its index: 0 is left, 1 is
            // right.
            team.Slots.push_back(RefOf(place));
        }
    }
    // The page starts in the solo layout. Both grids lie on the same rectangle, so one has to be
    // off while the other is shown.
    duoGrid.SetActive(false);
    // The two-player template (hidden): its root stands for the slot root under the name
    // "NormalSlotSource_Duo".
    GameObject& duoTemplateHolder = Box(root, "DuoSlotTemplate", {0, 0}, {138, 114});
    // Built at the size of a place in a pair, with smaller text and icons than the solo template.
    // It serves as the source of the two-player measurements and is not itself a slot on the
    // board.
    FriendlyMatchScreenUserSlot& duoTemplate = BuildSlot(duoTemplateHolder, "NormalSlotSource_Duo", {138, 114}, 15, {44, 44}, true);
    // The scale is one of the measured values. It shrinks the slot from 138x114 to about 132x109,
    // which leaves a rim of the pair's fill around it.
    duoTemplate.GetGameObject().GetRectTransform()->SetLocalScale({0.96f, 0.96f, 1});
    // In spite of the field's name, what is handed over is the slot component, through which the
    // page reaches the rectangles and the name text.
    screen.DuoSlotOriginalRectTransform = RefOf(duoTemplate);
    duoTemplateHolder.SetActive(false);

    // Waiting slots.
    GameObject& waiting = Box(root, "WaitingSlots", {-90, -238}, {740, 50});
    auto& waitingRow = waiting.AddComponent<engine::HorizontalLayoutGroup>();
    waitingRow.spacing = 10;
    waitingRow.childAlignment = engine::TextAnchor::MiddleCenter;
    // With width and height control off the row places its children but leaves their size alone.
    // Three slots of 200 with two gaps of 10 take 620 of the 740.
    waitingRow.childControlWidth = false;
    waitingRow.childControlHeight = false;
    Label(root, "WaitingLabel", {-540, -238}, 18, {150, 50}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get("FriendlyMatch_Waiting"));
    // Waiting slots show no units, so the icon size of zero is never used.
    FriendlyMatchScreenUserSlot& waitingSource = BuildSlot(waiting, "WaitingSlotSource", {200, 48}, 16, {0, 0}, false);
    if (auto* le = &waitingSource.GetGameObject().AddComponent<engine::LayoutElement>()) {
        le->preferredWidth = 200;
        le->preferredHeight = 48;
    }
    // BuildSlot sets the empty number at 30, which is large for a slot 48 high.
    waitingSource.EmptyNumberText->SetFontSize(20);
    screen.WaitingSlotSource = RefOf(waitingSource);

    // Settings column.
    GameObject& settings = Box(root, "Settings", {460, 120}, {320, 300});
    Fill(settings, Panel).SetRaycastTarget(false);
    // The seven rows lie 34 apart from 120 down to -84, and at a height of 32 this leaves 2
    // between them. Another row would run into the button at -124, so it needs the column to be
    // laid out again.
    SettingRow(settings, "MapRow", 120, "FriendlyMatch_Setting_Map", screen.MapText);
    SettingRow(settings, "FixedLevelRow", 86, "FriendlyMatch_Setting_FixedLevel", screen.IsFixedLevelText);
    SettingRow(settings, "FixedAscensionRow", 52, "FriendlyMatch_Setting_FixedAscension", screen.IsFixedAscensionLevelText);
    SettingRow(settings, "PowerStoneRow", 18, "FriendlyMatch_Setting_PowerStone", screen.EnablePowerStoneText);
    SettingRow(settings, "ObserverRow", -16, "FriendlyMatch_Setting_Observer", screen.IsObserverModeText);
    SettingRow(settings, "PlayWithAIRow", -50, "FriendlyMatch_Setting_AI", screen.PlayWithAIText);
    SettingRow(settings, "AIDifficultyRow", -84, "FriendlyMatch_Setting_AIDifficulty", screen.AIDifficultyText);
    GameObject& setting = Box(settings, "SettingButton", {0, -124}, {180, 40});
    screen.SettingButton = RefOf(ButtonOn(setting, Color::FromBytes(70, 96, 140)));
    Label(setting, "Label", {10, 0}, 18, {150, 40}).SetText(Strings::Get("FriendlyMatch_Setting"));
    GameObject& icon = Box(setting, "SettingIcon", {-72, 0}, {22, 22});
    Fill(icon, Color::FromBytes(250, 220, 120)).SetRaycastTarget(false);
    // The icon has a reference of its own because it is shown to the leader and hidden from
    // members, while the button stays visible and is merely made not interactable.
    screen.SettingIcon = RefOf(icon);

    // The own units.
    GameObject& change = Box(root, "ChangeButton", {460, -80}, {320, 90});
    // The whole panel is the button, with the pictures and texts laid on it as children.
    screen.ChangeButton = RefOf(ButtonOn(change, Panel));
    Label(change, "Label", {70, 22}, 17, {160, 30}).SetText(Strings::Get("FriendlyMatch_Change"));
    auto& pilotImage = Picture(change, "ChangePilotImage", {-120, 0}, {70, 70});
    auto& robotImage = Picture(change, "ChangeRobotImage", {-40, 0}, {70, 70});
    pilotImage.SetColor(Color::FromBytes(210, 220, 240));
    robotImage.SetColor(Color::FromBytes(170, 190, 220));
    screen.ChangePilotImage = RefOf(pilotImage);
    screen.ChangeRobotImage = RefOf(robotImage);
    Label(change, "LevelLabel", {40, -18}, 16, {60, 30}).SetText(Strings::Get("FriendlyMatch_Level"));
    screen.PilotLevelText = RefOf(Label(change, "PilotLevelText", {90, -18}, 20, {50, 30}));
    // Shown while the room plays with fixed levels, when the number beside it is the highest level
    // and not the pilot's own.
    screen.LevelLockIndicator = RefOf(Mark(change, "LevelLockIndicator", {125, -18}, {18, 18}, Color::FromBytes(240, 200, 80), ""));
    GameObject& ascension = Mark(change, "AscensionLevelObject", {135, 22}, {40, 26}, Color::FromBytes(150, 90, 210), "");
    screen.AscensionLevelObject = RefOf(ascension);
    screen.AscensionLevelText = RefOf(Label(ascension, "AscensionLevelText", {0, 0}, 15, {40, 26}));

    // The phase of the room.
    GameObject& preparation = Box(root, "PreparationPhase", {460, -150}, {320, 30});
    Label(preparation, "Label", {0, 0}, 17, {320, 30}).SetText(Strings::Get("FriendlyMatch_Preparation"));
    screen.PreparationPhase = RefOf(preparation);
    GameObject& battle = Box(root, "InBattlePhase", {460, -150}, {320, 30});
    Label(battle, "Label", {0, 0}, 17, {320, 30}).SetText(Strings::Get("FriendlyMatch_InBattle"));
    battle.SetActive(false);
    screen.InBattlePhase = RefOf(battle);

    // Ready (members), start (the leader); each with a stand-in shown while it is off.
    const Vector2 actionAt{460, -230}, actionSize{300, 70};
    GameObject& ready = Box(root, "ReadyButton", actionAt, actionSize);
    screen.ReadyButton = RefOf(ButtonOn(ready, Color::White()));
    ready.GetComponent<engine::Image>()->SetColor(Color::White());
    auto& readyLabel = Label(ready, "Label", {0, 0}, 26, actionSize);
    readyLabel.SetColor(Color::FromBytes(30, 40, 60));
    screen.ReadyButtonText = RefOf(readyLabel);
    GameObject& readyOff = Box(root, "ReadyDisabled", actionAt, actionSize);
    Fill(readyOff, Color::FromBytes(90, 96, 108));
    screen.ReadyDisabledText = RefOf(Label(readyOff, "Label", {0, 0}, 26, actionSize));
    readyOff.SetActive(false);
    screen.ReadyDisabled = RefOf(readyOff);
    ready.SetActive(false);

    GameObject& start = Box(root, "StartButton", actionAt, actionSize);
    screen.StartButton = RefOf(ButtonOn(start, Color::FromBytes(242, 178, 40)));
    Label(start, "Label", {0, 0}, 28, actionSize).SetText(Strings::Get("FriendlyMatch_Start"));
    GameObject& startOff = Box(root, "StartDisabled", actionAt, actionSize);
    screen.StartDisabled = RefOf(ButtonOn(startOff, Color::FromBytes(90, 96, 108)));
    Label(startOff, "Label", {0, 0}, 28, actionSize).SetText(Strings::Get("FriendlyMatch_Start"));
    startOff.SetActive(false);
    start.SetActive(false);

    // The leader's menu on a member's slot.
    GameObject& menu = Box(root, "SlotContextMenu", {0, 0}, {160, 50});
    // A pivot at the top centre makes the menu hang down from the point where the page places it.
    menu.GetRectTransform()->SetPivot({0.5f, 1});
    auto& context = menu.AddComponent<ContextButtonMenu>();
    GameObject& kick = Box(menu, "KickButton", {0, 0}, {160, 50});
    // Kick is the one entry and has the menu's full size of 160x50, so a second entry needs a
    // taller menu.
    screen.SlotContextMenuKickButton = RefOf(ButtonOn(kick, Color::FromBytes(200, 70, 70)));
    Label(kick, "Label", {0, 0}, 20, {160, 50}).SetText(Strings::Get("FriendlyMatch_Kick"));
    screen.SlotContextMenu = RefOf(context);
    menu.SetActive(false);
}

}  // namespace

void RegisterFriendlyMatchScreen() {
    // Both registrations are needed before the page can be opened: the first ties the resource
    // path to the builder, the second makes the screen type known to the lobby's pages.
    engine::RegisterPrefab(FriendlyMatchScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<FriendlyMatchScreen>();
}
