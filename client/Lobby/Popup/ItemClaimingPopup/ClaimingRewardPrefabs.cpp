// The scenes of the unit, collection, piece and power-stone claiming popups and of the new-skin
// popup, each read top-down: backdrop, the reveal's parts in drawing order, the texts, the
// exchanged notice, the white flash; the component wired last.
#include "client/Lobby/LobbyModelView.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingPrefabParts.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Collections.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Pieces.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_PowerStone.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Unit.h"
#include "client/Lobby/Popup/ItemClaimingPopup/NewSkinPopup.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/UI/UIColorPalette.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "platform/engine/UIEffects.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

// Gives null when no engine is running or the resource is absent, so a prefab still builds without
// its art and the picture just gets no sprite.
std::shared_ptr<engine::Sprite> Art(std::string_view path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    return eng && eng->GetResources().Has(path) ? InstancePool::GetCachedResource<engine::Sprite>(path) : nullptr;
}

// A few sparkles around the icon, hidden until the icon settles.
GameObject& Twinkle(GameObject& parent) {
    GameObject& twinkle = Box(parent, "TwinkleParticle", {0, 0}, {300, 300});
    // Each tuple is x, y and edge length: the first spark is 18 by 18 at (-120, 90). The positions
    // are relative to the twinkle box, so the sparks follow the group it is put in.
    for (auto [x, y, s] : {std::tuple{-120.f, 90.f, 18.f}, std::tuple{130.f, 60.f, 14.f}, std::tuple{-90.f, -110.f, 12.f}, std::tuple{110.f, -100.f, 20.f}}) {
        auto& spark = Picture(twinkle, "Spark", {x, y}, {s, s});
        spark.SetSprite(Art("Art/Fx/Spark.png"));
        spark.SetColor(Color{1, 0.95f, 0.6f, 1});
    }
    twinkle.SetActive(false);
    return twinkle;
}

// The shine sits on the same object as the image, so whoever holds the image reference can reach
// it through the image's game object.
engine::Image& ShinyPicture(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size) {
    auto& image = Picture(parent, name, at, size);
    image.GetGameObject().AddComponent<UIShiny>();
    return image;
}

// Callers pass the size of the icon and create the cover after it, so it lies exactly over the
// icon as a plain white picture.
engine::Image& WhiteCover(GameObject& parent, engine::Vector2 size) {
    auto& white = Picture(parent, "ItemIconWhite", {0, 0}, size);
    white.SetSprite(FillPicture());
    white.SetColor(Color::White());
    return white;
}

// ---- unit -------------------------------------------------------------------------------------

void BuildUnitPopup(GameObject& root) {
    // BuildPopupRoot leaves the root inactive. It is switched on in the last line, once the
    // component has its references, and the other builders below follow the same order.
    BuildPopupRoot(root);
    GameObject& phase2 = Box(root, "Phase_2", {0, 0}, {1280, 720});
    GameObject& moon = Box(phase2, "Moon", {0, 60}, {460, 460});
    // The moon gets no sprite here. MoonPilot and MoonRobot are handed to the popup below as the
    // two pictures to choose from.
    moon.AddComponent<engine::Image>().SetRaycastTarget(false);
    ModelRenderer& silhouette = BuildModelView(phase2, "Phase_2_ModelRenderer", {0, 0}, {420, 520});
    // Both doors are built at the centre, 90 wide and full height, so they overlap until something
    // moves them. Their start positions are not part of the prefab.
    GameObject& left = Box(phase2, "LeftDoor", {0, 0}, {90, 720});
    Fill(left, Color{0.55f, 0.6f, 0.75f, 0.9f}).SetRaycastTarget(false);
    GameObject& right = Box(phase2, "RightDoor", {0, 0}, {90, 720});
    Fill(right, Color{0.55f, 0.6f, 0.75f, 0.9f}).SetRaycastTarget(false);
    std::vector<engine::Ref<GameObject>> robotDoors;
    // Each bolt is a child of its door and moves with it. The list keeps the order left, right, so
    // entry 0 belongs to LeftDoor and entry 1 to RightDoor.
    for (GameObject* door : {&left, &right}) {
        GameObject& bolt = Box(*door, "RobotDoor", {0, 0}, {40, 720});
        Fill(bolt, Color{0.3f, 0.4f, 1, 0.9f}).SetRaycastTarget(false);
        robotDoors.emplace_back(&bolt);
    }
    // Created last within the phase, so that it darkens the moon, the model and the doors
    // together. It starts hidden, apart from the phase's own active state.
    GameObject& blink = Box(phase2, "BlackBlink", {0, 0}, {1280, 720});
    Fill(blink, Color{0, 0, 0, 0.7f}).SetRaycastTarget(false);
    blink.SetActive(false);
    phase2.SetActive(false);

    GameObject& phase3 = Box(root, "Phase_3", {0, 0}, {1280, 720});
    // Created before the model view, so the large name is drawn behind the unit, while NameText
    // comes after it and stays in front.
    auto& english = Label(phase3, "EnglishName", {0, 230}, 96, {1200, 130});
    ModelRenderer& lit = BuildModelView(phase3, "Phase_3_ModelRenderer", {0, -10}, {440, 520});
    auto& name = Label(phase3, "NameText", {0, -285}, 36, {900, 50});
    phase3.SetActive(false);
    ExchangedSystemMessage& notice = BuildExchangedNotice(root);
    // Made after both phases and the notice, so that the flash covers them.
    GameObject& white = BuildWhiteOut(root);

    auto& popup = root.AddComponent<ItemClaimingPopup_Unit>();
    // The root already carries its own dark backdrop from BuildPopupRoot.
    popup.UseBackgroundDim = false;
    popup.Phase_2 = RefOf(phase2);
    popup.Moon = RefOf(moon);
    popup.LeftDoor = RefOf(left);
    popup.RightDoor = RefOf(right);
    popup.RobotDoors = robotDoors;
    popup.BlackBlink = RefOf(blink);
    popup.Phase_2_ModelRenderer = RefOf(silhouette);
    popup.Phase_3 = RefOf(phase3);
    popup.EnglishName = RefOf(english);
    popup.NameText = RefOf(name);
    popup.Phase_3_ModelRenderer = RefOf(lit);
    popup.WhiteOut = RefOf(white);
    // Either sprite is null when its file is absent, because Art checks the resources first.
    popup.MoonPilot = Art("Sprites/Directs/Moon_Pilot.png");
    popup.MoonRobot = Art("Sprites/Directs/Moon_Robot.png");
    popup.ExchangedSystemMessage = RefOf(notice);
    root.SetActive(true);
}

// ---- collections ------------------------------------------------------------------------------

void BuildCollectionsPopup(GameObject& root) {
    BuildPopupRoot(root);
    GameObject& holder = Box(root, "ItemHolder", {0, 0}, {600, 640});
    // Frame, icon, white cover and sparkles share this parent, so moving or scaling the group
    // takes them along, while the texts stay with the holder.
    GameObject& group = Box(holder, "ItemGroup", {0, 90}, {300, 300});
    // The frame is 280 wide and the icon 240, which leaves a border of 20 on each side. It must be
    // created before the icon, or it would cover it.
    auto& frame = ShinyPicture(group, "ItemIconFrame", {0, 0}, {280, 280});
    frame.SetSprite(FillPicture());
    auto& icon = ShinyPicture(group, "ItemIcon", {0, 0}, {240, 240});
    auto& white = WhiteCover(group, {240, 240});
    GameObject& twinkle = Twinkle(group);
    auto& type = Label(holder, "TypeNameText", {0, -105}, 24, {560, 34});
    type.SetColor(Color{0.7f, 0.8f, 1, 1});
    auto& sub = Label(holder, "SubNameText", {0, -145}, 24, {560, 34});
    auto& name = Label(holder, "NameText", {0, -195}, 38, {560, 54});
    // The two model views have the same place and size and both start hidden, so they are meant to
    // be shown one at a time.
    ModelRenderer& skin = BuildModelView(root, "ModelRenderer_Skin", {220, 10}, {460, 560});
    skin.GetGameObject().SetActive(false);
    ModelRenderer& marker = BuildModelView(root, "ModelRenderer_KillMarer", {220, 10}, {460, 560}, 1.2f);
    auto& flash = marker.GetGameObject().AddComponent<engine::UIEffect>();
    flash.SetColorMode(engine::UIEffect::ColorMode::Add);
    // Adding full white drives the colour channels to their maximum, so the marker's model starts
    // from a white look and not from its own colours.
    flash.SetEffectColor(Color::White());
    marker.GetGameObject().AddComponent<UIEffect_AddModeHelper>();
    marker.GetGameObject().SetActive(false);
    ExchangedSystemMessage& notice = BuildExchangedNotice(root);
    GameObject& whiteOut = BuildWhiteOut(root);

    auto& popup = root.AddComponent<ItemClaimingPopup_Collections>();
    popup.UseBackgroundDim = false;
    popup.WhiteOut = RefOf(whiteOut);
    popup.ItemHolder = RefOf(holder);
    popup.ItemGroup = RefOf(group);
    popup.ItemIcon = RefOf(icon);
    popup.ItemIconFrame = RefOf(frame);
    popup.ItemIconWhite = RefOf(white);
    popup.TwinkleParticle = RefOf(twinkle);
    popup.ModelRenderer_Skin = RefOf(skin);
    popup.ModelRenderer_KillMarer = RefOf(marker);
    popup.TypeNameText = RefOf(type);
    popup.SubNameText = RefOf(sub);
    popup.NameText = RefOf(name);
    popup.ExchangedSystemMessage = RefOf(notice);
    root.SetActive(true);
}

// ---- power shots and robot parts --------------------------------------------------------------

template <typename Popup>
void BuildPiecesPopup(GameObject& root, const char* title, const char* gaugeIconArt, Color iconColor) {
    // One scene serves the power shot and robot part popups. The caller supplies the title, the
    // gauge art and the tint, and Popup must have the members assigned below. The icon has no
    // shine here, and there is neither a sparkle group nor a white flash.
    BuildPopupRoot(root);
    GameObject& group = Box(root, "ItemGroup", {0, 140}, {240, 240});
    Fill(group, Color{0.18f, 0.22f, 0.32f, 1}).SetRaycastTarget(false);
    auto& icon = Picture(group, "ItemIcon", {0, 0}, {220, 220});
    auto& white = WhiteCover(group, {220, 220});
    // A child of the root and not of ItemGroup, so the amount badge can be moved or scaled without
    // the icon.
    GameObject& badge = Box(root, "AmountTransform", {150, 40}, {130, 54});
    Fill(badge, Color{0.95f, 0.55f, 0.15f, 1}).SetRaycastTarget(false);
    auto& amount = Label(badge, "AmountText", {0, 0}, 30, {130, 54});
    auto& name = Label(root, "NameText", {0, -20}, 34, {700, 48});
    // The title is fixed when the prefab is built. The other texts get no content here.
    name.SetText(title);
    auto& sub = Label(root, "SubNameText", {0, -62}, 26, {700, 38});
    GameObject& level = Box(root, "UnitLevelGroup", {0, -170}, {520, 140});
    Fill(level, Color{0, 0, 0, 0.35f}).SetRaycastTarget(false);
    GameObject& gaugeIcon = Box(level, "GaugeIcon", {-150, 20}, {70, 70});
    auto& gaugeImage = gaugeIcon.AddComponent<engine::Image>();
    gaugeImage.SetSprite(Art(gaugeIconArt));
    // The same tint goes to the particle below, so the flying dots match the gauge icon.
    gaugeImage.SetColor(iconColor);
    gaugeImage.SetRaycastTarget(false);
    auto& gauge = Label(level, "GaugeText", {20, 20}, 44, {240, 60});
    auto& upgrade = Label(level, "UpgradeNoticeText", {0, -42}, 22, {500, 32});
    upgrade.SetColor(Color{0.5f, 1, 0.5f, 1});
    // Hidden on its own, so showing UnitLevelGroup does not bring up the upgrade line with it.
    upgrade.GetGameObject().SetActive(false);
    auto& particle = Picture(root, "PowershotParticle", {0, 0}, {26, 26});
    particle.SetSprite(Art("Art/Fx/Dot.png"));
    particle.SetColor(iconColor);
    // A single hidden picture is built, and the popup receives its game object, not the image.
    particle.GetGameObject().SetActive(false);
    ExchangedSystemMessage& notice = BuildExchangedNotice(root);

    auto& popup = root.AddComponent<Popup>();
    popup.UseBackgroundDim = false;
    popup.NameText = RefOf(name);
    popup.SubNameText = RefOf(sub);
    popup.AmountText = RefOf(amount);
    popup.UpgradeNoticeText = RefOf(upgrade);
    popup.ItemGroup = RefOf(group);
    popup.AmountTransform = RefOf(badge);
    popup.UnitLevelGroup = RefOf(level);
    popup.PowershotParticle = engine::Ref<GameObject>(&particle.GetGameObject());
    popup.ItemIcon = RefOf(icon);
    popup.ItemIconWhite = RefOf(white);
    // The two popup types name their gauge members differently. The branch not taken is discarded
    // for each instantiation, so a type need not have the other's members. Any type other than
    // ItemClaimingPopup_Powershot takes the robot part branch.
    if constexpr (std::is_same_v<Popup, ItemClaimingPopup_Powershot>) {
        popup.PowershotGaugeText = RefOf(gauge);
        popup.PowershotIcon = RefOf(gaugeIcon);
    } else {
        popup.RobotPartGaugeText = RefOf(gauge);
        popup.RobotPartIcon = RefOf(gaugeIcon);
    }
    popup.ExchangedSystemMessage = RefOf(notice);
    root.SetActive(true);
}

// ---- power stone ------------------------------------------------------------------------------

void BuildPowerStonePopup(GameObject& root) {
    BuildPopupRoot(root);
    GameObject& holder = Box(root, "ItemHolder", {0, 0}, {600, 640});
    // The icon, its cover and the sparkles form the group. Unlike the collections popup there is
    // no frame, so the cover hides the whole item.
    GameObject& group = Box(holder, "ItemGroup", {0, 110}, {260, 260});
    auto& icon = ShinyPicture(group, "ItemIcon", {0, 0}, {220, 220});
    auto& white = WhiteCover(group, {220, 220});
    GameObject& twinkle = Twinkle(group);
    // Belongs to the holder and not to the group, so effects on the item group leave the unit's
    // icon alone.
    auto& unitIcon = Picture(holder, "UnitIcon", {-190, 190}, {90, 90});
    auto& type = Label(holder, "TypeNameText", {0, -60}, 24, {560, 34});
    type.SetColor(Color{0.7f, 0.8f, 1, 1});
    auto& sub = Label(holder, "SubNameText", {0, -98}, 24, {560, 34});
    auto& name = Label(holder, "NameText", {0, -145}, 36, {560, 50});
    auto& desc = Label(holder, "DescriptionText", {0, -200}, 22, {600, 60});
    ExchangedSystemMessage& notice = BuildExchangedNotice(root);
    // Created after the holder and the notice, so the flash is drawn over both.
    GameObject& whiteOut = BuildWhiteOut(root);

    auto& popup = root.AddComponent<ItemClaimingPopup_PowerStone>();
    popup.UseBackgroundDim = false;
    popup.WhiteOut = RefOf(whiteOut);
    popup.ItemHolder = RefOf(holder);
    popup.ItemGroup = RefOf(group);
    popup.ItemIcon = RefOf(icon);
    popup.ItemIconWhite = RefOf(white);
    popup.TwinkleParticle = RefOf(twinkle);
    popup.UnitIcon = RefOf(unitIcon);
    popup.TypeNameText = RefOf(type);
    popup.SubNameText = RefOf(sub);
    popup.NameText = RefOf(name);
    popup.DescriptionText = RefOf(desc);
    popup.ExchangedSystemMessage = RefOf(notice);
    root.SetActive(true);
}

// ---- new skin ---------------------------------------------------------------------------------

void BuildNewSkinPopup(GameObject& root) {
    BuildPopupRoot(root);
    auto& unitImage = Picture(root, "UnitImage", {0, 0}, {400, 400});
    // An empty box with no graphic: it serves only as a position, 40 below the centre.
    GameObject& position = Box(root, "RakmoorPosition", {0, -40}, {10, 10});
    GameObject& dummy = Box(root, "DummyGroup", {0, 0}, {600, 600});
    auto& ring = Picture(dummy, "Ring", {0, 0}, {420, 420});
    ring.SetSprite(Art("Art/Fx/Ring.png"));
    auto& animator = dummy.AddComponent<engine::Animator>();
    // The controller is built in code with one layer and one state, "Dummy", so the prefab needs
    // no animation asset. A state played by name on this animator has to use that name.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "NewSkinDummy";
    engine::AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.states.push_back({"Dummy", 1.5f, 1, false});
    // The layer is moved into the controller, so it must be complete by now and must not be used
    // afterwards.
    controller->layers.push_back(std::move(layer));
    animator.SetController(controller);
    dummy.SetActive(false);
    // This popup has its own box for an exchange and does not use BuildExchangedNotice. The box
    // hides as a whole, so its icon, amount and reason need no hiding of their own.
    GameObject& box = Box(root, "ExchangedBox", {0, -260}, {500, 80});
    auto& currency = Picture(box, "ExchangedCurrencyIcon", {-180, 0}, {50, 50});
    auto& amount = Label(box, "ExchangedAmountText", {0, 0}, 28, {200, 40});
    auto& reason = Label(box, "ExchangedReasonText", {0, 30}, 18, {480, 26});
    box.SetActive(false);
    auto& popup = root.AddComponent<NewSkinPopup>();
    popup.UseBackgroundDim = false;
    popup.UnitImage = RefOf(unitImage);
    popup.RakmoorPosition = RefOf(position);
    popup.DummyGroup = RefOf(dummy);
    popup.DummyAnimator = RefOf(animator);
    popup.ExchangedBox = RefOf(box);
    popup.ExchangedCurrencyIcon = RefOf(currency);
    popup.ExchangedAmountText = RefOf(amount);
    popup.ExchangedReasonText = RefOf(reason);
    root.SetActive(true);
}

}  // namespace

void RegisterRewardClaimingPrefabs() {
    engine::RegisterPrefab(ItemClaimingPopup_Unit::ResourcePath, BuildUnitPopup);
    engine::RegisterPrefab(ItemClaimingPopup_Collections::ResourcePath, BuildCollectionsPopup);
    // A builder receives just the root, so a captureless lambda supplies the title, art and tint
    // that the shared template needs.
    engine::RegisterPrefab(ItemClaimingPopup_Powershot::ResourcePath, [](GameObject& root) {
        BuildPiecesPopup<ItemClaimingPopup_Powershot>(root, "POWER SHOTS", "Art/Fx/Dot.png", Color{1, 0.8f, 0.2f, 1});
    });
    engine::RegisterPrefab(ItemClaimingPopup_RobotPart::ResourcePath, [](GameObject& root) {
        BuildPiecesPopup<ItemClaimingPopup_RobotPart>(root, "ROBOT PARTS", "Art/Fx/Spark.png", Color{0.5f, 0.8f, 1, 1});
    });
    engine::RegisterPrefab(ItemClaimingPopup_PowerStone::ResourcePath, BuildPowerStonePopup);
}

// Registered separately: RegisterRewardClaimingPrefabs does not include the new-skin popup, so
// both functions must run for all the scenes here to be available.
void RegisterNewSkinPopup() { engine::RegisterPrefab(NewSkinPopup::ResourcePath, BuildNewSkinPopup); }
