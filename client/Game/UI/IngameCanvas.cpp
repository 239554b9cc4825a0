#include "client/Game/UI/IngameCanvas.h"

#include "client/Game/UI/HealKitButton.h"
#include "client/Game/UI/Thumbstick.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UIEffects.h"

namespace ingamecanvas {

namespace {

engine::RectTransform& Place(engine::GameObject& o, engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
                             engine::Vector2 size) {
    engine::RectTransform& rt = o.MakeRect();
    rt.SetAnchorMin(anchor);
    rt.SetAnchorMax(anchor);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

engine::Image& AddImage(engine::GameObject& parent, const std::string& name, engine::Vector2 size, engine::Color color,
                        bool raycast = false) {
    engine::GameObject& o = parent.CreateChild(name);
    Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    engine::Image& image = o.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

}  // namespace

Thumbstick& BuildThumbstick(engine::GameObject& parent, const StickLayout& layout) {
    engine::GameObject& root = parent.CreateChild(layout.name);
    root.SetActive(false);  // the stick wakes up once its references are set
    Place(root, layout.anchor, layout.anchor, layout.anchoredPosition, layout.areaSize);
    // The press area: clear, but it takes the hits.
    root.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});

    const float ring = static_cast<float>(layout.inputRadius + layout.handleRadius) * 2;
    const float knob = static_cast<float>(layout.handleRadius) * (layout.move ? 1.0f : 2.0f);

    engine::Image& background = AddImage(root, "Background", {ring, ring}, {1, 1, 1, layout.move ? 0.8f : 0.0f});
    {
        auto& rt = static_cast<engine::RectTransform&>(background.GetTransform());
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetAnchoredPosition(layout.rest);
    }
    engine::GameObject& area = AddImage(background.GetGameObject(), "ControllerArea", {ring, ring}, {1, 1, 1, 0.25f}).GetGameObject();
    area.SetActive(false);
    engine::GameObject& cancel = AddImage(background.GetGameObject(), "SkillCancelArea", {80, 80}, {0.92f, 0.33f, 0.2f, 0.8f}).GetGameObject();
    static_cast<engine::RectTransform&>(cancel.GetTransform()).SetAnchoredPosition({0, ring / 2 + 50});
    cancel.SetActive(false);

    engine::Image& origin = AddImage(background.GetGameObject(), "HandleOrigin", {knob, knob}, {1, 1, 1, 1});
    engine::Image& cooldownImage = AddImage(origin.GetGameObject(), "Cooldown", {knob, knob}, {0, 0, 0, 0.6f});
    cooldownImage.SetType(engine::Image::Type::Filled);
    engine::GameObject& cooldownBase = cooldownImage.GetGameObject();
    engine::GameObject& cooldownTextObject = cooldownBase.CreateChild("CooldownTime");
    Place(cooldownTextObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {knob, 40});
    engine::Text& cooldownText = cooldownTextObject.AddComponent<engine::Text>();
    cooldownText.SetRaycastTarget(false);
    cooldownBase.SetActive(false);

    engine::GameObject& chargeBase = origin.GetGameObject().CreateChild("AutoCharge");
    Place(chargeBase, {1, 1}, {0.5f, 0.5f}, {0, 0}, {36, 36});
    engine::Image& chargeFill = AddImage(chargeBase, "Fill", {36, 36}, {1, 0.8f, 0.2f, 1});
    chargeFill.SetType(engine::Image::Type::Filled);
    engine::GameObject& chargeTextObject = chargeBase.CreateChild("Count");
    Place(chargeTextObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 36});
    engine::Text& chargeText = chargeTextObject.AddComponent<engine::Text>();
    chargeText.SetRaycastTarget(false);
    chargeBase.SetActive(false);

    engine::Image& subTimer = AddImage(origin.GetGameObject(), "SubTimer", {knob + 16, knob + 16}, {0.3f, 0.8f, 1, 1});
    subTimer.SetType(engine::Image::Type::Filled);
    subTimer.GetGameObject().SetActive(false);
    engine::GameObject& powerUp = AddImage(origin.GetGameObject(), "PowerUpMark", {24, 24}, {1, 0.85f, 0.1f, 1}).GetGameObject();
    static_cast<engine::RectTransform&>(powerUp.GetTransform()).SetAnchoredPosition({-knob / 2, knob / 2});
    powerUp.SetActive(false);
    engine::GameObject& notAvailable = AddImage(origin.GetGameObject(), "NotAvailable", {knob, knob}, {0.2f, 0.2f, 0.2f, 0.7f}).GetGameObject();
    notAvailable.SetActive(false);

    engine::Image& handle = AddImage(background.GetGameObject(), "Handle", {knob, knob}, {1, 1, 1, 1});
    engine::UIEffect& effect = handle.GetGameObject().AddComponent<engine::UIEffect>();
    effect.SetGrayscaleFactor(1);
    effect.SetEnabled(false);
    if (!layout.move) handle.SetEnabled(false);

    Thumbstick& stick = root.AddComponent<Thumbstick>();
    stick.IsMovethumbstick = layout.move;
    // Skill sticks stay where they are and aim around their rest point; the move stick's
    // placement comes from the settings (LocalInput).
    stick.Position = layout.move ? Thumbstick::PositionType::Float : Thumbstick::PositionType::Fixed;
    stick.InputRadius = layout.inputRadius;
    stick.HandleRadius = layout.handleRadius;
    stick.ControllerAreaImage = &area;
    stick.SkillCancelAreaImage = &cancel;
    stick.BackgroundImage = &background;
    stick.MovableHandle = &handle;
    stick.HandleOrigin = &origin;
    stick.HandleImageEffect = &effect;
    stick.CooldownBase = &cooldownBase;
    stick.CooldownImage = &cooldownImage;
    stick.CooldownTimeText = &cooldownText;
    stick.AutoChargeBase = &chargeBase;
    stick.AutoChargeFillImage = &chargeFill;
    stick.AutoChargeText = &chargeText;
    stick.SubTimer = &subTimer;
    stick.PowerUpMark = &powerUp;
    stick.NotAvailableImage = &notAvailable;
    if (layout.move) origin.SetEnabled(false);
    root.SetActive(true);
    return stick;
}

HealKitButton& BuildHealKitButton(engine::GameObject& parent, engine::Vector2 position) {
    engine::GameObject& root = parent.CreateChild("HealKitButton");
    root.SetActive(false);
    Place(root, {0, 0}, {0.5f, 0.5f}, position, {120, 120});

    engine::GameObject& use = root.CreateChild("UseButton");
    Place(use, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    use.AddComponent<engine::Image>().SetColor({0.1f, 0.1f, 0.1f, 0.5f});
    engine::Button& button = use.AddComponent<engine::Button>();

    engine::Image& kit = AddImage(use, "HealKitImage", {80, 80}, {1, 1, 1, 1});
    engine::UIEffect& kitEffect = kit.GetGameObject().AddComponent<engine::UIEffect>();
    kitEffect.SetGrayscaleFactor(1);
    kitEffect.SetEnabled(false);

    engine::Image& lock = AddImage(use, "Lock", {48, 48}, {0.8f, 0.8f, 0.8f, 1});
    lock.GetGameObject().SetActive(false);

    engine::Image& cooldownImage = AddImage(use, "Cooldown", {120, 120}, {0, 0, 0, 0.6f});
    cooldownImage.SetType(engine::Image::Type::Filled);
    engine::GameObject& cooldownTextObject = cooldownImage.GetGameObject().CreateChild("CooldownTime");
    Place(cooldownTextObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 40});
    engine::Text& cooldownText = cooldownTextObject.AddComponent<engine::Text>();
    cooldownText.SetRaycastTarget(false);
    cooldownImage.GetGameObject().SetActive(false);

    engine::GameObject& countObject = use.CreateChild("Count");
    Place(countObject, {0.5f, 0}, {0.5f, 0}, {0, 4}, {120, 30});
    engine::Text& count = countObject.AddComponent<engine::Text>();
    count.SetText("0/0");
    count.SetRaycastTarget(false);

    engine::GameObject& notify = AddImage(root, "NotifyEffect", {136, 136}, {0.3f, 1, 0.4f, 0.35f}).GetGameObject();
    notify.SetActive(false);
    engine::GameObject& arrow = AddImage(root, "Arrow", {40, 40}, {1, 0.85f, 0.1f, 1}).GetGameObject();
    arrow.SetActive(false);

    HealKitButton& heal = root.AddComponent<HealKitButton>();
    heal.UseButton = &button;
    heal.LockImage = &lock;
    heal.CountText = &count;
    heal.CooldownBase = &cooldownImage.GetGameObject();
    heal.CooldownImage = &cooldownImage;
    heal.CooldownText = &cooldownText;
    heal.HealKitImages.push_back({&kit, &kitEffect});
    heal.NotifyEffect = &notify;
    heal.Arrow = &arrow;
    root.SetActive(true);
    return heal;
}

}  // namespace ingamecanvas
