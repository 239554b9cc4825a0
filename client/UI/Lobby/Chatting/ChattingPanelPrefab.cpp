// The chat panel's prefabs, read top-down. The panel (built into the lobby page's chat slot,
// parked 1450 units to the left until it slides in): the title bar (back, icon, title, tag,
// close), the room list, the open room's bubble list, the tool buttons (text, emoticon, quick
// chat), the text input, the emoticon and quick-chat pickers. A bubble: the left (friend or party
// member) and right (own) bubbles and the centred date line. A room entry: icon, name, tag, the
// presence line and the unread dot.
#include <string>

#include "client/Lobby/LobbyScreen.h"
#include "client/System/Strings.h"
#include "client/UI/Lobby/Chatting/ChattingPanel.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// Panel size in layout units. BuildPanel measures offsets from the panel's centre with y pointing
// up, so the title bar at kHeight / 2 - 30 sits at y 250 and the tool row at -kHeight / 2 + 40
// sits at y -240. The x offsets and most child sizes are plain literals and do not follow a change
// here.
constexpr float kWidth = 480, kHeight = 560;

// Puts the fill and the button on one object and makes the fill the button's target graphic. The
// fill keeps taking raycasts, unlike the decorative fills in this file, because clicks reach the
// button through it. With an empty caption no "Text" child is made, which lets the title and the
// quick-chat slots add labels of their own.
engine::Button& ButtonBox(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, const std::string& caption = "",
                          float font = 18) {
    GameObject& go = Box(parent, name, at, size);
    auto& image = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&image);
    if (!caption.empty()) Label(go, "Text", {0, 0}, font, size).SetText(caption);
    return button;
}

// Used for the "on" bars under the tool buttons and the unread dot. It starts inactive, and it
// ignores raycasts so that it cannot swallow a click meant for the button it lies on.
GameObject& Marker(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    go.SetActive(false);
    return go;
}

// The fill sprite makes the image draw as a plain block of the given colour until another sprite
// is set. Callers pass white, which leaves a later sprite's own colours unchanged.
engine::Image& Tinted(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    auto& image = Picture(parent, name, at, size);
    image.SetSprite(FillPicture());
    image.SetColor(color);
    return image;
}

// A vertical list under a masked scroll view, its content anchored to the top.
GameObject& ScrollList(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, engine::ScrollRect*& scrollOut,
                       float spacing) {
    // Two objects are made: the clipped view, named with a "Scroll" suffix, and the content inside
    // it, which keeps the bare name. The content is returned because rows are parented to it; the
    // scroll component comes back through scrollOut for callers that need to move or hide the
    // view.
    GameObject& view = Box(parent, name + "Scroll", at, size);
    view.AddComponent<engine::RectMask>();
    Fill(view, Color{0, 0, 0, 0.12f});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    GameObject& content = Box(view, name, {0, 0}, {size.x, size.y});
    auto* rect = content.GetRectTransform();
    // Anchors and pivot all sit at the top centre, so when the content grows it extends downwards
    // and the first row stays at the top edge.
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = spacing;
    layout.padding = {6, 6, 6, 6};
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    // Rows keep the size their own prefab gives them and are not stretched. A 460 wide content
    // less 6 padding on each side leaves 448, enough for the 440 wide rooms and bubbles.
    layout.childControlHeight = false;
    layout.childControlWidth = false;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
    // The content's height follows its rows, which gives the scroll view its range. Three rooms of
    // 74 with spacing 6 and padding 6 come to 3 * 74 + 2 * 6 + 12 = 246.
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = engine::Ref<engine::RectTransform>(rect);
    scrollOut = &scroll;
    return content;
}

// Builds one side of a bubble and returns the references to its parts, with the side's root in
// rootOut. Only the friend side gets an icon and a name; for the player's own side those two
// references stay empty, so code filling a Chat must not assume they are set.
Chatting::Chat Bubble(GameObject& parent, const std::string& name, bool mine, GameObject*& rootOut) {
    GameObject& side = Box(parent, name, {0, 0}, {440, 90});
    const float x = mine ? 60.0f : -60.0f;
    Chatting::Chat chat;
    if (!mine) {
        chat.Icon = RefOf(Tinted(side, "Icon", {-190, 20}, {48, 48}, Color::White()));
        chat.Name = RefOf(Label(side, "Name", {-60, 34}, 16, {200, 22}, engine::Text::Anchor::MiddleLeft));
    }
    // The own box is centred at x 60 and spans -90 to 210; the friend box is centred at -30 and
    // spans -180 to 120, clear of most of the icon. The time label goes on the inner side of each,
    // at -130 and 200.
    GameObject& back = Box(side, "Back", {x + (mine ? 0 : 30), -8}, {300, 56});
    Fill(back, mine ? Color::FromBytes(44, 120, 200) : Color::FromBytes(56, 66, 90)).SetRaycastTarget(false);
    auto& message = Label(back, "Message", {0, 0}, 18, {280, 50}, mine ? engine::Text::Anchor::MiddleRight : engine::Text::Anchor::MiddleLeft);
    // Messages are typed by players, so markup in them must appear as plain characters and not
    // change the formatting.
    message.SetRichTextEnabled(false);
    chat.Message = RefOf(message);
    // The emoticon shares the text box's area and starts hidden. ImageWithFrames sits on the same
    // object as the Image it is given to draw with.
    GameObject& emo = Box(side, "Emoticon", {x, -20}, {90, 90});
    auto& emoImage = emo.AddComponent<engine::Image>();
    emoImage.SetRaycastTarget(false);
    auto& frames = emo.AddComponent<ImageWithFrames>();
    frames.Image = RefOf(emoImage);
    emo.SetActive(false);
    chat.Emoticon = RefOf(frames);
    auto& time = Label(side, "Time", {mine ? -130.0f : 200.0f, -30}, 14, {70, 20});
    time.SetColor(Color::FromBytes(150, 160, 176));
    chat.Time = RefOf(time);
    // Both sides and the system line start inactive, so a fresh bubble shows nothing until one of
    // them is switched on. The root's vertical layout skips inactive children, so the one shown
    // takes the top place.
    side.SetActive(false);
    rootOut = &side;
    return chat;
}

void BuildBubble(GameObject& root) {
    root.MakeRect().SetSizeDelta({440, 150});
    auto& layout = root.AddComponent<engine::VerticalLayoutGroup>();
    layout.childControlHeight = false;
    layout.childControlWidth = false;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    auto& chat = root.AddComponent<Chatting>();
    chat.Layout = RefOf(layout);
    GameObject* friendSide = nullptr;
    GameObject* mySide = nullptr;
    chat.FriendChat = Bubble(root, "FriendChatting", false, friendSide);
    chat.MyChat = Bubble(root, "MyChatting", true, mySide);
    chat.FriendChatting = RefOf(*friendSide);
    chat.MyChatting = RefOf(*mySide);
    GameObject& system = Box(root, "SystemMessage", {0, 0}, {440, 30});
    auto& line = Label(system, "SystemChat", {0, 0}, 15, {440, 30});
    line.SetColor(Color::FromBytes(170, 186, 206));
    chat.SystemChat = RefOf(line);
    system.SetActive(false);
    chat.SystemMessage = RefOf(system);
}

// The whole row is the button, with its background as the target graphic. The 440 by 74 size is
// stated twice, on the rect and on the layout element; keep them equal, since a list that does not
// control child sizes goes by the rect.
void BuildRoom(GameObject& root) {
    root.MakeRect().SetSizeDelta({440, 74});
    auto& element = root.AddComponent<engine::LayoutElement>();
    element.preferredHeight = 74;
    element.preferredWidth = 440;
    auto& room = root.AddComponent<ChattingRoom>();
    auto& back = Fill(root, Color::FromBytes(38, 52, 78));
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&back);
    room.ChattingButton = RefOf(button);
    room.Icon = RefOf(Tinted(root, "Icon", {-180, 0}, {56, 56}, Color::White()));
    auto& name = Label(root, "Name", {-40, 14}, 20, {220, 30}, engine::Text::Anchor::MiddleLeft);
    // The name can be text a player chose, so markup in it is shown literally.
    name.SetRichTextEnabled(false);
    room.Name = RefOf(name);
    auto& tag = Label(root, "Tag", {-40, -16}, 15, {220, 24}, engine::Text::Anchor::MiddleLeft);
    tag.SetColor(Color::FromBytes(150, 160, 176));
    tag.SetRichTextEnabled(false);
    room.Tag = RefOf(tag);
    GameObject& connect = Box(root, "ConnectNotice", {150, 0}, {120, 30});
    auto& state = Label(connect, "ConnectText", {0, 0}, 16, {120, 30});
    state.SetColor(Color::FromBytes(110, 230, 140));
    room.ConnectText = RefOf(state);
    connect.SetActive(false);
    room.ConnectNotice = RefOf(connect);
    room.ChattingNotice = RefOf(Marker(root, "ChattingNotice", {205, 24}, {16, 16}, Color::FromBytes(230, 40, 40)));
}

// Later siblings draw over earlier ones and get clicks first, so the build order here matters. The
// parts left active are the title bar and the room list; the open room, tools, input and pickers
// start hidden.
void BuildPanel(GameObject& slot, LobbyScreen& screen) {
    GameObject& root = Box(slot, "ChattingPanel", {-ChattingPanel::SlideDistance, 0}, {kWidth, kHeight});
    Fill(root, Color{0.08f, 0.11f, 0.17f, 0.96f});
    auto& panel = root.AddComponent<ChattingPanel>();
    const float top = kHeight / 2 - 30;

    // The title bar.
    GameObject& backArea = Box(root, "BackButtonArea", {-200, top}, {60, 50});
    panel.BackButton = RefOf(ButtonBox(backArea, "BackButton", {0, 0}, {60, 50}, Color::FromBytes(60, 76, 110), "<", 24));
    panel.BackButtonArea = RefOf(backArea);
    GameObject& iconBox = Box(root, "IconContainer", {-140, top}, {46, 46});
    panel.ChattingIcon = RefOf(Tinted(iconBox, "ChattingIcon", {0, 0}, {46, 46}, Color::White()));
    panel.IconContainer = RefOf(iconBox);
    // An invisible button covering the title area. It has no caption, so the title and the tag
    // below it are added as its own two labels.
    engine::Button& title = ButtonBox(root, "ChattingTopButton", {10, top}, {240, 50}, Color{0, 0, 0, 0});
    auto& titleText = Label(title.GetGameObject(), "ChattingText", {0, 8}, 22, {240, 32});
    titleText.SetRichTextEnabled(false);
    panel.ChattingText = RefOf(titleText);
    auto& tagText = Label(title.GetGameObject(), "TagText", {0, -16}, 14, {240, 20});
    tagText.SetColor(Color::FromBytes(150, 160, 176));
    tagText.SetRichTextEnabled(false);
    panel.TagText = RefOf(tagText);
    panel.ChattingTopButton = RefOf(title);
    panel.CloseButton_ = RefOf(ButtonBox(root, "CloseButton", {205, top}, {50, 50}, Color::FromBytes(90, 96, 110), "X", 22));

    // The room list.
    GameObject& listBoard = Box(root, "FriendListBoard", {0, -30}, {kWidth, kHeight - 70});
    engine::ScrollRect* roomScroll = nullptr;
    panel.ChattingRoomGroup = RefOf(ScrollList(listBoard, "ChattingRoomGroup", {0, 0}, {kWidth - 20, kHeight - 80}, roomScroll, 6));
    // This is the clipped view around the list, not its content: switching it off hides the
    // backdrop as well as the rows. New rooms are parented to ChattingRoomGroup instead.
    panel.FriendListScroll = RefOf(roomScroll->GetGameObject());
    auto& none = Label(listBoard, "NoChattingText", {0, 0}, 20, {kWidth - 40, 60});
    none.SetText(Strings::Get("Chatting_UI_NoList"));
    none.GetGameObject().SetActive(false);
    panel.NoChattingText = RefOf(none.GetGameObject());
    panel.FriendListBoard = RefOf(listBoard);

    // The open room.
    GameObject& board = Box(root, "ChattingBoard", {0, 0}, {kWidth, kHeight - 200});
    engine::ScrollRect* bubbleScroll = nullptr;
    panel.ChattingGroup = RefOf(ScrollList(board, "ChattingGroup", {0, 0}, {kWidth - 20, kHeight - 200}, bubbleScroll, 4));
    panel.ChattingScroll = RefOf(*bubbleScroll);
    board.SetActive(false);
    panel.ChattingBoard = RefOf(board);

    // The tools under it.
    GameObject& buttonBg = Box(root, "ChattingButtonBG", {0, -kHeight / 2 + 40}, {kWidth, 80});
    Fill(buttonBg, Color::FromBytes(24, 32, 48)).SetRaycastTarget(false);
    // The backdrop is a sibling of the tool group, not its parent, so the two are shown and hidden
    // separately. Being built first, it draws behind the buttons.
    buttonBg.SetActive(false);
    panel.ChattingButtonBG = RefOf(buttonBg);
    GameObject& tools = Box(root, "ChattingButtonGroup", {0, -kHeight / 2 + 40}, {kWidth, 80});
    engine::Button& text = ButtonBox(tools, "ChattingButton", {-120, 0}, {200, 56}, Color::FromBytes(44, 92, 160), Strings::Get("Chatting_Btn_Input"));
    // The button is 56 high, so its lower edge is at -28; a bar 4 high centred at -30 spans -28 to
    // -32 and reads as an underline.
    panel.ChattingOnImage = RefOf(Marker(text.GetGameObject(), "ChattingOnImage", {0, -30}, {200, 4}, Color::FromBytes(80, 220, 160)));
    panel.ChattingButton = RefOf(text);
    engine::Button& emo = ButtonBox(tools, "EmoticonButton", {50, 0}, {110, 56}, Color::FromBytes(44, 92, 160), Strings::Get("Chatting_Btn_Emoticon"));
    panel.EmoticonOnImage = RefOf(Marker(emo.GetGameObject(), "EmoticonOnImage", {0, -30}, {110, 4}, Color::FromBytes(80, 220, 160)));
    panel.EmoticonButton = RefOf(emo);
    engine::Button& quick = ButtonBox(tools, "QuickChatButton", {175, 0}, {110, 56}, Color::FromBytes(44, 92, 160), Strings::Get("Chatting_Btn_QuickChat"));
    panel.QuickChatOnImage = RefOf(Marker(quick.GetGameObject(), "QuickChatOnImage", {0, -30}, {110, 4}, Color::FromBytes(80, 220, 160)));
    panel.QuickChatButton = RefOf(quick);
    tools.SetActive(false);
    panel.ChattingButtonGroup = RefOf(tools);

    // The catcher behind the input, then the input itself.
    engine::Button& catcher = ButtonBox(root, "ChattingTouchBG", {0, 0}, {kWidth, kHeight}, Color{0, 0, 0, 0.2f});
    // It covers the full 480 by 560 panel. Built after the title bar, lists and tools, it takes
    // their clicks while active; built before the input and pickers, it leaves those usable. It
    // must start inactive or nothing beneath it could be pressed.
    catcher.GetGameObject().SetActive(false);
    panel.ChattingTouchBG = RefOf(catcher);
    GameObject& inputGroup = Box(root, "ChattingInputGroup", {0, -kHeight / 2 + 110}, {kWidth, 64});
    Fill(inputGroup, Color::FromBytes(30, 40, 60)).SetRaycastTarget(false);
    GameObject& field = Box(inputGroup, "ChattingInputField", {-60, 0}, {340, 48});
    Fill(field, Color::FromBytes(230, 234, 240));
    auto& input = field.AddComponent<engine::InputField>();
    input.SetCharacterLimit(128);
    auto& filter = field.AddComponent<Jeml_InputFieldFilter>(Jeml_InputFieldFilter::FilterType::Chatting);
    filter.UseConfirmButton = false;
    // The panel keeps the filter, not the input field; both are on the same object, so the field
    // is reached from there.
    panel.ChattingInputField = RefOf(filter);
    panel.ChattingSendButton = RefOf(ButtonBox(inputGroup, "ChattingSendButton", {170, 0}, {110, 48}, Color::FromBytes(60, 170, 110),
                                               Strings::Get("Chatting_Btn_Send")));
    inputGroup.SetActive(false);
    panel.ChattingInputGroup = RefOf(inputGroup);

    // The pickers.
    GameObject& popupBoard = Box(root, "PopupBoard", {0, -kHeight / 2 + 190}, {kWidth, 150});
    // Shared backdrop for both pickers, which have the same position and size but no fill of their
    // own.
    Fill(popupBoard, Color::FromBytes(30, 40, 60)).SetRaycastTarget(false);
    popupBoard.SetActive(false);
    panel.PopupBoard = RefOf(popupBoard);
    GameObject& emoGroup = Box(root, "EmoticonGroup", {0, -kHeight / 2 + 190}, {kWidth, 150});
    GameObject& emoList = Box(emoGroup, "EmoticonList", {0, 0}, {kWidth - 20, 140});
    auto& grid = emoList.AddComponent<engine::GridLayoutGroup>();
    // A cell and its gap take 72 units, so the 460 by 140 list holds six columns (424 wide) and
    // two rows (136 high), twelve emoticons in view.
    grid.cellSize = {64, 64};
    grid.spacing = {8, 8};
    GameObject& item = Box(emoGroup, "EmoticonListItemPrefab", {0, 0}, {64, 64});
    auto& itemBack = Fill(item, Color::FromBytes(50, 62, 90));
    auto& itemToggle = item.AddComponent<engine::Toggle>();
    itemToggle.targetGraphic = engine::Ref<engine::Graphic>(&itemBack);
    Tinted(item, "Icon", {0, 0}, {56, 56}, Color::White());
    // The template hangs under the group and not under the list, so the grid never gives it a
    // cell. It stays inactive, and a copy has to be switched on to be seen.
    item.SetActive(false);
    panel.EmoticonList = RefOf(emoList);
    panel.EmoticonListItemPrefab = RefOf(item);
    emoGroup.SetActive(false);
    panel.EmoticonGroup = RefOf(emoGroup);
    GameObject& quickGroup = Box(root, "QuickChatGroup", {0, -kHeight / 2 + 190}, {kWidth, 150});
    for (int i = 0; i < 4; ++i) {
        // Slots fill left to right, then down: i = 0 lands at (-115, 36), 1 at (115, 36), 2 at
        // (-115, -36) and 3 at (115, -36). The object names count from 1, while QuickChatSlots is
        // indexed from 0 in the same order.
        engine::Button& b = ButtonBox(quickGroup, "QuickChat" + std::to_string(i + 1), {i % 2 == 0 ? -115.0f : 115.0f, i < 2 ? 36.0f : -36.0f},
                                      {220, 60}, Color::FromBytes(56, 66, 90));
        auto& label = Label(b.GetGameObject(), "Text", {0, 0}, 16, {210, 56});
        panel.QuickChatSlots.push_back({RefOf(label), RefOf(b)});
    }
    quickGroup.SetActive(false);
    panel.QuickChatGroup = RefOf(quickGroup);
    GameObject& menu = Box(root, "MenuButtonPopup", {150, 150}, {140, 100});
    Fill(menu, Color::FromBytes(26, 34, 52)).SetRaycastTarget(false);
    menu.SetActive(false);
    panel.MenuButtonPopup = RefOf(menu);

    // The screen receives the panel through its interface, and only after every reference above
    // has been filled in.
    screen.ChattingPanel = engine::Ref<ILobbyChattingPanel>(&panel);
}

}  // namespace

// Hands over builder functions. The two prefabs are keyed by their ResourcePath constants, so
// loading code should use those constants and not repeat the strings.
void RegisterChattingPanel() {
    engine::RegisterPrefab(Chatting::ResourcePath, BuildBubble);
    engine::RegisterPrefab(ChattingRoom::ResourcePath, BuildRoom);
    LobbyScreenParts::Install(LobbyScreen::AttachmentPoints::ChattingPanel, BuildPanel);
}
