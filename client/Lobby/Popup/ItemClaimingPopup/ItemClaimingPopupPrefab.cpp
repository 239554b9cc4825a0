// The amount claiming popups' scene, read top-down: dark backdrop, white flash, the two icon
// images, name and amount, the exchanged notice.
#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingPrefabParts.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Currencies.h"
#include "client/Lobby/Popup/ItemClaimingPopup/NewSkinPopup.h"
#include "client/UI/UIColorPalette.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "platform/engine/UIEffects.h"

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

// Built switched off so that the component's enable hook does not run while its parts are still
// unbound; it stays off until a reveal shows it. The caller has to store the returned component in
// the popup's ExchangedSystemMessage, since that reference is how the popup reaches its notice.
ExchangedSystemMessage& BuildExchangedNotice(GameObject& parent) {
    GameObject& root = Box(parent, "ExchangedSystemMessage", {0, -250}, {700, 110});
    root.SetActive(false);
    auto& bg = Fill(root, Color{0, 0, 0, 0.3f});
    bg.SetRaycastTarget(false);
    auto& alert = Label(root, "AlertText", {0, 28}, 20, {680, 30});
    alert.SetText("DUPLICATE CONVERTED");
    GameObject& icon = Box(root, "ItemIcon", {-70, -20}, {44, 44});
    auto& iconImage = icon.AddComponent<engine::Image>();
    iconImage.SetRaycastTarget(false);
    GameObject& plus = Box(root, "PlusText", {-30, -20}, {30, 40});
    Label(plus, "Plus", {0, 0}, 28, {30, 40}).SetText("+");
    // The label starts at the component's own RestY, so the resting height is changed in that
    // constant and not by a number here.
    auto& amount = Label(root, "AmountText", {40, ExchangedSystemMessage::RestY}, 30, {140, 44});
    auto& notice = root.AddComponent<ExchangedSystemMessage>();
    notice.Background = RefOf(bg);
    notice.AlertText = RefOf(alert);
    notice.ItemIcon = RefOf(iconImage);
    notice.PlusText = RefOf(plus);
    notice.AmountText = RefOf(amount);
    return notice;
}

// Returned switched off. A reveal that opens with the flash switches it on and waits a moment
// before it shows the reward; Complete switches it off.
GameObject& BuildWhiteOut(GameObject& parent) {
    GameObject& white = Box(parent, "WhiteOut", {0, 0}, {1280, 720});
    Fill(white, Color::White()).SetRaycastTarget(false);
    white.AddComponent<WhiteFlash>();
    white.SetActive(false);
    return white;
}

// Hands the root back inactive, so the caller has to switch it on again after binding the popup
// component.
GameObject& BuildPopupRoot(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);  // the popup's creation hook runs once its parts are bound
    Fill(root, Color{0.05f, 0.06f, 0.1f, 0.92f});
    return root;
}

namespace {

// One scene serves both amount popups, because ItemClaimingPopup_PassPoint inherits the fields
// bound here from ItemClaimingPopup_Currencies. The refs point at the prefab's own children, so a
// part added here also needs a Remap line in OnCloned, or a clone would keep pointing at the
// prefab.
template <typename Popup>
void BuildAmountPopup(GameObject& root) {
    BuildPopupRoot(root);
    GameObject& withEffect = Box(root, "ItemIconWithEffect", {0, 80}, {260, 260});
    auto& effectImage = withEffect.AddComponent<engine::Image>();
    effectImage.SetRaycastTarget(false);
    auto& effect = withEffect.AddComponent<engine::UIEffect>();
    effect.SetEffectColor(Color::White());
    withEffect.AddComponent<UIEffect_AddModeHelper>();
    // Same place and size as the image above, so swapping one for the other late in the reveal
    // does not move the icon.
    GameObject& shiny = Box(root, "ItemIconWithShiny", {0, 80}, {260, 260});
    auto& shinyImage = shiny.AddComponent<engine::Image>();
    shinyImage.SetRaycastTarget(false);
    auto& name = Label(root, "NameText", {0, -90}, 30, {700, 44});
    auto& amount = Label(root, "AmountText", {0, -145}, 40, {500, 56});
    amount.SetColor(Color{1, 0.85f, 0.3f, 1});
    ExchangedSystemMessage& notice = BuildExchangedNotice(root);
    GameObject& white = BuildWhiteOut(root);
    auto& popup = root.AddComponent<Popup>();
    popup.UseBackgroundDim = false;
    popup.NameText = RefOf(name);
    popup.AmountText = RefOf(amount);
    popup.ItemIconWithEffect = RefOf(effectImage);
    popup.ItemIconWithShiny = RefOf(shinyImage);
    popup.WhiteOut = RefOf(white);
    popup.ExchangedSystemMessage = RefOf(notice);
    root.SetActive(true);
}

}  // namespace

// The two amount prefabs differ in their path and component type alone.
void RegisterItemClaimingPopup() {
    engine::RegisterPrefab(ItemClaimingPopup_Currencies::ResourcePath, BuildAmountPopup<ItemClaimingPopup_Currencies>);
    engine::RegisterPrefab(ItemClaimingPopup_PassPoint::ResourcePath, BuildAmountPopup<ItemClaimingPopup_PassPoint>);
    RegisterRewardClaimingPrefabs();
    RegisterNewSkinPopup();
}
