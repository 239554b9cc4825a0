// The mission slot's prefab: a 600 x 90 row. The normal look holds the unit icon, the text, the
// gauge (its second text is the reward count), the claim button with its completed picture, the
// completed button and the marks; the disabled look the same parts greyed.
#include <string>

#include "client/Lobby/MissionSlot.h"
#include "client/System/Strings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::uibuild::Box;
using engine::uibuild::Fill;

using engine::uibuild::RefOf;

// The slot's texts read from the left unless told otherwise.
engine::Text& Text(GameObject& parent, const std::string& name, Vector2 at, float size, Vector2 box,
                   engine::Text::Anchor align = engine::Text::Anchor::MiddleLeft) {
    return engine::uibuild::Label(parent, name, at, size, box, align);
}

engine::Image& Icon(GameObject& parent, const std::string& name, bool active) {
    // Positions count from the parent's centre: 70 wide at -255, the icon spans -290 to -220 and
    // leaves 10 units to the edge of the 600 wide row. The pilot and robot icons share this place,
    // as a slot shows one of them.
    GameObject& go = Box(parent, name, {-255, 0}, {70, 70});
    auto& image = go.AddComponent<engine::Image>();
    // A picture that took raycasts could catch clicks meant for what lies under it.
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    go.SetActive(active);
    return image;
}

CommonGaugeBar& Gauge(GameObject& parent, const std::string& name, Color fillColor) {
    // 300 wide around x 20, the bar covers -130 to 170, the same span as the description text
    // above it.
    GameObject& go = Box(parent, name, {20, -22}, {300, 16});
    Fill(go, Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
    GameObject& fillGo = Box(go, "Fill", {0, 0}, {300, 16});
    auto& fill = Fill(fillGo, fillColor);
    fill.SetRaycastTarget(false);
    // Filled horizontally, the image can show a part of its width without being resized;
    // CommonGaugeBar gets it as its Gauge.
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    auto& bar = go.AddComponent<CommonGaugeBar>();
    bar.Gauge = RefOf(fill);
    bar.GaugeText = RefOf(Text(go, "GaugeText", {0, 0}, 14, {300, 16}, engine::Text::Anchor::MiddleCenter));
    bar.SubText = RefOf(Text(go, "SubText", {190, 0}, 18, {60, 24}, engine::Text::Anchor::MiddleRight));
    return bar;
}

GameObject& Mark(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    // Marks start hidden; SetData turns on the ones the mission's state asks for.
    go.SetActive(false);
    return go;
}

engine::Button& CaptionButton(GameObject& parent, const std::string& name, const char* key, Color color) {
    GameObject& go = Box(parent, name, {240, 0}, {100, 60});
    // Unlike the other fills, this one stays a raycast target, since it is the area a click on the
    // button has to hit.
    Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    Text(go, "Text", {0, 0}, 20, {100, 60}, engine::Text::Anchor::MiddleCenter).SetText(Strings::Get(key));
    return button;
}

void BuildMissionSlot(GameObject& root) {
    root.MakeRect().SetSizeDelta({600, 90});
    root.AddComponent<engine::Image>().SetColor(Color::FromBytes(30, 40, 70));
    // The references below are fields of this component; a slot copied from the prefab gets them
    // remapped to its own widgets by OnCloned.
    auto& slot = root.AddComponent<MissionSlot>();
    // The tinted background is a frame over the row's colour (tinted white: shown as drawn).
    GameObject& frame = Box(root, "Background", {0, -43}, {600, 4});
    // 4 high at -43, the strip reaches from -41 down to -45, the lower edge of the 90 high row.
    auto& background = frame.AddComponent<engine::Image>();
    background.SetRaycastTarget(false);
    slot.Background = RefOf(background);

    GameObject& normal = Box(root, "Content_Normal", {0, 0}, {600, 90});
    slot.PilotIcon = RefOf(Icon(normal, "PilotIcon", false));
    slot.RobotIcon = RefOf(Icon(normal, "RobotIcon", false));
    slot.DescriptionText = RefOf(Text(normal, "DescriptionText", {20, 14}, 20, {300, 32}));
    slot.AddValueText = RefOf(Text(normal, "AddValueText", {150, 14}, 18, {60, 32}));
    slot.GaugeBar = RefOf(Gauge(normal, "GaugeBar", Color::FromBytes(80, 220, 160)));
    slot.ReceiveRewardButton = RefOf(CaptionButton(normal, "ReceiveRewardButton", "Mission_UI_Receive", Color::FromBytes(240, 170, 40)));
    // A child of the claim button, so it disappears along with it when the button is hidden. At 26
    // and 8 high it covers 22 to 30, the top edge of the 60 high button.
    slot.RewardCompleteImage = RefOf(Mark(slot.ReceiveRewardButton->GetGameObject(), "RewardCompleteImage", {0, 26}, {90, 8},
                                          Color::FromBytes(255, 240, 120)));
    slot.DisabledButton = RefOf(CaptionButton(normal, "DisabledButton", "Mission_UI_Complete", Color::FromBytes(90, 90, 100)));
    // It takes the same place as the claim button, so it stays off until SetData meets a completed
    // mission.
    slot.DisabledButton->GetGameObject().SetActive(false);
    slot.LockIcon = RefOf(Mark(normal, "LockIcon", {-255, 0}, {30, 30}, Color::FromBytes(120, 120, 130)).AddComponent<engine::Image>());
    slot.PremiumLock = RefOf(Mark(normal, "PremiumLock", {-200, 30}, {30, 20}, Color::FromBytes(200, 150, 40)));
    slot.NoticeNew = RefOf(Mark(normal, "NoticeNew", {-280, 34}, {44, 20}, Color::FromBytes(250, 180, 30)));
    slot.NoticeCheck = RefOf(Mark(normal, "NoticeCheck", {280, 34}, {24, 24}, Color::FromBytes(80, 220, 120)));
    slot.Content_Normal = RefOf(normal);

    GameObject& disabled = Box(root, "Content_Disabled", {0, 0}, {600, 90});
    Fill(disabled, Color{0, 0, 0, 0.45f}).SetRaycastTarget(false);
    slot.PilotIconDisabled = RefOf(Icon(disabled, "PilotIconDisabled", false));
    slot.RobotIconDisabled = RefOf(Icon(disabled, "RobotIconDisabled", false));
    // The grey is set once here: SetData copies sprite and visibility to these icons but leaves
    // their colour, while it resets the normal icons to white.
    for (engine::Image* icon : {slot.PilotIconDisabled.Get(), slot.RobotIconDisabled.Get()})
        icon->SetColor(Color{0.5f, 0.5f, 0.5f, 1});
    engine::Text& greyText = Text(disabled, "DescriptionTextDisabled", {20, 14}, 20, {300, 32});
    greyText.SetColor(Color{0.6f, 0.6f, 0.6f, 1});
    slot.DescriptionTextDisabled = RefOf(greyText);
    slot.GaugeBarDisabled = RefOf(Gauge(disabled, "GaugeBarDisabled", Color::FromBytes(110, 110, 120)));
    // A new slot shows the normal look until UpdateByMatchState decides.
    disabled.SetActive(false);
    slot.Content_Disabled = RefOf(disabled);
}
}  // namespace

// The slot is shared by the season pass page and the result scene, and each registers what it
// shows: the second registration finds the slot there already.
void RegisterMissionSlot() {
    if (engine::PrefabRegistry::Global().Find(MissionSlot::ResourcePath) != nullptr) return;
    // The path is also the key the check above looks for, so both must use the same one.
    engine::RegisterPrefab(MissionSlot::ResourcePath, BuildMissionSlot);
}
