/*
 * Turns a currency or pass point amount into a name, a "+amount" text and an icon, then reveals
 * them in a timed sequence. The SetData overloads choose the texts and icon and end in Layout,
 * directly or through PreProcess, which adds the icon folder. Layout stops the previous reveal,
 * puts the parts back to their starting state and starts Reveal. Complete jumps to the end
 * picture, using the same two flags as Reveal to tell the base class that a press may now close
 * the popup.
 */
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Currencies.h"

#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/UI/UIColorPalette.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UIEffects.h"
#include "platform/tween/EngineTweens.h"
#include "tables/RewardTables.h"
#include "tables/Tables.h"

namespace {

// An index outside the row's list gives an empty path, which later means no icon: with three
// thumbnails, 0 to 2 are valid and 3 or -1 give an empty string.
template <typename Row>
std::string IconOf(const Row& row, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= row.Thumbnails.size()) return {};
    return std::string(row.Thumbnails[static_cast<std::size_t>(index)].view());
}

void SetX(engine::Graphic& g, float x) {
    if (engine::RectTransform* rt = g.GetRectTransform()) rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
}

// Moves the text to x -250, hidden and transparent, which is where SlideIn expects to start.
void ResetText(engine::Text* text) {
    if (text == nullptr) return;
    text->GetGameObject().SetActive(false);
    text->SetAlpha(0);
    SetX(*text, ItemClaimingPopup_Currencies::TextStartX);
}

// The fade takes 0.15 seconds whatever the slide time, so the amount, with its 0.1 second slide,
// reaches its place before it is fully opaque.
void SlideIn(engine::Text* text, float slide) {
    if (text == nullptr) return;
    text->GetGameObject().SetActive(true);
    if (engine::RectTransform* rt = text->GetRectTransform()) tween::DOAnchorPosX(*rt, 0, slide);
    tween::DOFade(*text, 1, 0.15f);
}

// Sets end values outright, so it works for a text that was halfway in as well as for one that had
// not started.
void Final(engine::Text* text) {
    if (text == nullptr) return;
    text->GetGameObject().SetActive(true);
    text->SetAlpha(1);
    SetX(*text, 0);
}

}  // namespace

void ItemClaimingPopup_Currencies::OnCloned(const engine::CloneMap& map) {
    ItemClaimingPopup::OnCloned(map);
    NameText = map.Remap(NameText);
    AmountText = map.Remap(AmountText);
    ItemIconWithEffect = map.Remap(ItemIconWithEffect);
    ItemIconWithShiny = map.Remap(ItemIconWithShiny);
    WhiteOut = map.Remap(WhiteOut);
}

void ItemClaimingPopup_Currencies::SetData(::CurrencyType currencyType, std::int32_t amount, bool useWhiteout) {
    const auto& table = Tables::DefCurrency();
    const DefCurrencyTableRow* row = table ? (*table)[currencyType] : nullptr;
    if (row == nullptr) {
        rk::Log::Error("[ItemClaimingPopup_Currencies.SetData] no DefCurrency row for currency {}", static_cast<int>(currencyType));
        Layout("", amount, "", useWhiteout);
        return;
    }
    // The amount picks which of the row's thumbnails is used.
    const std::string icon = IconOf(*row, Utilities::Item::GetCurrencyThumbnailIndexByAmount(currencyType, amount));
    PreProcess(Strings::Get(row->Desc.view()), amount, icon, useWhiteout);
}

void ItemClaimingPopup_Currencies::SetData(::DunmothCurrencyType currencyType, std::int32_t amount, bool useWhiteout) {
    const auto& table = Tables::DefDunmothCurrency();
    const DefDunmothCurrencyTableRow* row = table ? (*table)[currencyType] : nullptr;
    if (row == nullptr) {
        rk::Log::Error("[ItemClaimingPopup_Currencies.SetData] no DefDunmothCurrency row for currency {}", static_cast<int>(currencyType));
        Layout("", amount, "", useWhiteout);
        return;
    }
    const std::string icon = IconOf(*row, Utilities::Item::GetDunmothCurrencyThumbnailIndexByAmount(currencyType, amount));
    PreProcess(Strings::Get(row->Desc.view()), amount, icon, useWhiteout);
}

// An empty path stays empty; with the prefix it would look like a real path, and Layout would try
// to load it.
void ItemClaimingPopup_Currencies::PreProcess(const std::string& nameText, std::int32_t amount, const std::string& iconSpritePath,
                                              bool useWhiteout) {
    Layout(nameText, amount, iconSpritePath.empty() ? std::string() : "Sprites/" + iconSpritePath, useWhiteout);
}

void ItemClaimingPopup_Currencies::Layout(const std::string& nameText, std::int32_t amount, const std::string& iconPath,
                                          bool useWhiteout) {
    StopAllRoutines();
    if (NameText) NameText->SetText(nameText);
    if (AmountText) AmountText->SetText("+" + std::to_string(amount));
    // Without a path the sprite is null and is still assigned to both images, which clears the
    // icon of an earlier reward.
    std::shared_ptr<engine::Sprite> sprite = iconPath.empty() ? nullptr : engine::Engine::Current().GetResources().Load<engine::Sprite>(iconPath);
    for (engine::Image* icon : {ItemIconWithEffect.Get(), ItemIconWithShiny.Get()})
        if (icon) icon->SetSprite(sprite);
    if (WhiteOut) WhiteOut->SetActive(false);
    IsSkippable = false;
    IsAnimationEnded = false;
    if (engine::Image* icon = ItemIconWithEffect.Get()) {
        icon->GetGameObject().SetActive(false);
        icon->GetGameObject().GetTransform().SetLocalScale({IconStartScale, IconStartScale, 1});
        // Factor 1 shows the icon in the effect's white; Reveal fades it to 0 to bring out the
        // icon's own colours.
        if (auto* effect = icon->GetGameObject().GetComponent<engine::UIEffect>()) effect->SetColorFactor(1);
    }
    if (ItemIconWithShiny) ItemIconWithShiny->GetGameObject().SetActive(false);
    ResetText(NameText.Get());
    ResetText(AmountText.Get());
    StartRoutine(Reveal(useWhiteout), "reveal");
}

// Nominal times without the flash: the icon lands at 0, its white starts to fade at 0.1, the name
// enters at 0.25, the amount and a pending notice at 0.35, the images swap at 0.45 and the reveal
// ends at 0.55 seconds. The flash adds 0.15 to each.
engine::Routine ItemClaimingPopup_Currencies::Reveal(bool useWhiteout) {
    if (useWhiteout) {
        if (WhiteOut) WhiteOut->SetActive(true);
        co_await engine::WaitForSeconds(WhiteOutSeconds);
    }
    IsSkippable = true;
    if (engine::Image* icon = ItemIconWithEffect.Get()) {
        icon->GetGameObject().SetActive(true);
        tween::DOScale(icon->GetGameObject().GetTransform(), 1.0f, 0.2f);
    }
    co_await engine::WaitForSeconds(0.1);
    if (engine::Image* icon = ItemIconWithEffect.Get())
        if (auto* helper = icon->GetGameObject().GetComponent<UIEffect_AddModeHelper>()) helper->Play(0, 0.25f);
    co_await engine::WaitForSeconds(0.15);
    SlideIn(NameText.Get(), 0.2f);
    co_await engine::WaitForSeconds(0.1);
    SlideIn(AmountText.Get(), 0.1f);
    ShowExchanged();
    co_await engine::WaitForSeconds(0.1);
    // The white fade ran from 0.1 to 0.35, so by this swap both images look alike and the change
    // does not show.
    if (ItemIconWithEffect) ItemIconWithEffect->GetGameObject().SetActive(false);
    if (ItemIconWithShiny) ItemIconWithShiny->GetGameObject().SetActive(true);
    co_await engine::WaitForSeconds(0.1);
    IsSkippable = false;
    IsAnimationEnded = true;
}

// The base call comes first, so that the stopped routine and finished tweens cannot undo the final
// picture set after it.
void ItemClaimingPopup_Currencies::Complete() {
    ItemClaimingPopup::Complete();
    if (WhiteOut) WhiteOut->SetActive(false);
    if (ItemIconWithEffect) ItemIconWithEffect->GetGameObject().SetActive(false);
    if (ItemIconWithShiny) ItemIconWithShiny->GetGameObject().SetActive(true);
    Final(NameText.Get());
    Final(AmountText.Get());
    IsSkippable = false;
    IsAnimationEnded = true;
}

// Calls Layout and not PreProcess, because IconPath already begins with "Sprites/". This
// declaration also hides the inherited SetData overloads when called on this type.
void ItemClaimingPopup_PassPoint::SetData(std::int32_t amount, bool useWhiteout) {
    Layout(Strings::Get("PassPoint"), amount, std::string(IconPath), useWhiteout);
}
