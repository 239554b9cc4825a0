/*
 * Fills the purchase popup for one shop record and wires the matching price button. SetData hides
 * the five content groups, then picks a Fill method by the record's type; each one looks up its
 * data, writes texts and sprites and shows its own group last. The Fill methods that can miss
 * their data return false before showing anything, and the price button then stays unwired. The
 * helpers at the top skip empty references and turn failed lookups into null, so a part that is
 * not bound is passed over.
 */
#include "client/Lobby/Popup/PurchaseItemPopup/PurchaseItemPopup.h"

#include <stdexcept>

#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Sprites.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/SessionData.h"
#include "client/User/ShopStructure.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "tables/ItemTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using Display = Utilities::Item::ItemUIDisplayData;

// Turns the exception of a failed lookup into a log line and null, so callers need only a null
// check.
std::shared_ptr<const Display> DisplayOf(std::int32_t itemId, std::int32_t amount) {
    try {
        return Display::Get(itemId, amount);
    } catch (const std::exception& e) {
        rk::Log::Error("[PurchaseItemPopup.SetData] item {} has no display data: {}", itemId, e.what());
        return nullptr;
    }
}

std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
    return engine::Engine::Current().GetResources().Load<engine::Sprite>(path);
}

// Gives null while no atlas manager exists; the picture is then set to no sprite.
std::shared_ptr<engine::Sprite> AtlasSprite(AtlasManager::eAtlasTypes atlas, const std::string& name) {
    AtlasManager* manager = AtlasManager::Instance();
    return manager ? manager->GetSpriteFromAtlasType(atlas, name) : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

// Falls back to white, which leaves a tinted picture in its own colours, when there is no palette.
engine::Color GradeColor(int grade) {
    const UIColorPalette* palette = UIColorPalette::instance();
    return palette ? palette->GetGradeColor(grade) : engine::Color::White();
}

}  // namespace

// A clone starts with references to the parts of the object it was copied from; each is swapped
// for the clone's own part. A reference added to the class needs an entry here, or the clone would
// write to the source's part.
void PurchaseItemPopup::OnCloned(const engine::CloneMap& map) {
    PurchasePopupBase::OnCloned(map);
    // A braced list in a range-for must hold one pointer type, hence one loop each for texts,
    // images and objects.
    for (auto* ref : {&PurchaseItemName, &FrameGradeText, &EmoticonGradeText, &PowerShotNameText, &PowerShotAmountText,
                      &CurrencyAmountText, &BoxBuyContText, &BoxExplainText})
        *ref = map.Remap(*ref);
    for (auto* ref : {&FrameThumbnail, &FrameImage, &EmoticonThumbnail, &EmoticonFrame, &PowerShotThumbnail,
                      &CurrencyThumbnail, &CurrencyAmountIcon, &BoxThumbnail})
        *ref = map.Remap(*ref);
    for (auto* ref : {&FrameParent, &EmoticonParent, &PowerShotParent, &CurrencyParent, &BoxParent, &PowerShotIcon,
                      &RobotPartIcon, &BoxBuyCountObject})
        *ref = map.Remap(*ref);
    ItemCurrencyButton = map.Remap(ItemCurrencyButton);
    BoxCurrencyButton = map.Remap(BoxCurrencyButton);
}

// Takes a string key, not finished text. The object is switched on again because FillCurrency
// hides it and the same popup may be filled anew.
void PurchaseItemPopup::SetName(const std::string& key) {
    if (engine::Text* name = PurchaseItemName.Get()) {
        name->GetGameObject().SetActive(true);
        name->SetText(Strings::Get(key));
    }
}

void PurchaseItemPopup::SetData(const ShopPurchaseInfo& info, std::function<void()> onSucceed) {
    // Set ahead of SetPeriodProduct, so that whatever that call decides about it is not
    // overwritten.
    IsPurchasePossible = true;
    for (auto* group : {&FrameParent, &EmoticonParent, &PowerShotParent, &CurrencyParent, &BoxParent}) Show(*group, false);
    SetPeriodProduct(info);
    // Stays null until a Fill method succeeds; the lines after the switch read it as "nothing to
    // buy with".
    CurrencyButton* button = nullptr;
    switch (info.Type) {
        case 1:
            FillCurrency(info);
            button = ItemCurrencyButton.Get();
            break;
        case 4:
        case 5:
            if (FillCosmetic(info, info.Type == 5)) button = ItemCurrencyButton.Get();
            break;
        case 8:
            if (FillBox(info)) button = BoxCurrencyButton.Get();
            break;
        case 10:
        case 11:
            if (FillPowerShot(info)) button = ItemCurrencyButton.Get();
            break;
        default:
            rk::Log::Warning("[PurchaseItemPopup.SetData] type {} is not shown here", info.Type);
            return;
    }
    // The item button serves every group but the box, which has its own, so it is shown just when
    // it was the one chosen. For a box or a failed fill it is hidden.
    if (ItemCurrencyButton) ItemCurrencyButton->GetGameObject().SetActive(button != nullptr && button == ItemCurrencyButton.Get());
    if (button != nullptr) SetPopupCurrencyButton(button, info, std::move(onSucceed));
}

// Has no failure result: without a picture it clears the thumbnail and still shows the amount.
void PurchaseItemPopup::FillCurrency(const ShopPurchaseInfo& info) {
    std::string picture = info.CurrencyThumnail;
    if (picture.empty())
        if (auto display = DisplayOf(info.ItemId, info.Amount)) picture = display->ThumbnailPath;
    if (CurrencyThumbnail) CurrencyThumbnail->SetSprite(picture.empty() ? nullptr : SpriteAt("Sprites/" + picture));
    // For this type the item id is itself the currency's enum value.
    if (CurrencyAmountIcon) CurrencyAmountIcon->SetSprite(Sprites::CurrencyIcon(static_cast<::CurrencyType>(info.ItemId)));
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // The order matters: ShopData and the session's shop are checked before they are dereferenced.
    // With an amount of 100 a doubled pack reads "100+100", any other "100".
    const bool doubled = info.ShopData && info.ShopData->PayType == 1 && session && session->Shop &&
                         session->Shop->IsDoubleBonusItem(*info.ShopData);
    SetText(CurrencyAmountText, doubled ? rk::net::Format("{0}+{1}", info.Amount, info.Amount) : std::to_string(info.Amount));
    if (PurchaseItemName) PurchaseItemName->GetGameObject().SetActive(false);
    Show(CurrencyParent, true);
}

// Serves frames and emoticons alike; the flag picks the parts, the text key and the atlas.
bool PurchaseItemPopup::FillCosmetic(const ShopPurchaseInfo& info, bool emoticon) {
    auto display = DisplayOf(info.ItemId, info.Amount);
    if (!display) return false;
    SetName(display->Name);
    const engine::Color color = GradeColor(display->Grade);
    const engine::Ref<engine::Text>& grade = emoticon ? EmoticonGradeText : FrameGradeText;
    if (engine::Text* text = grade.Get()) {
        // Grade 3 gives the key "RndUnlock_Emoticon_3" or "RndUnlock_Poster_3".
        text->SetText(Strings::Get(rk::net::Format(emoticon ? "RndUnlock_Emoticon_{0}" : "RndUnlock_Poster_{0}", display->Grade)));
        text->SetColor(color);
    }
    if (engine::Image* frame = (emoticon ? EmoticonFrame : FrameImage).Get()) frame->SetColor(color);
    if (engine::Image* thumb = (emoticon ? EmoticonThumbnail : FrameThumbnail).Get())
        thumb->SetSprite(AtlasSprite(emoticon ? AtlasManager::eAtlasTypes::UI_Emoticon : AtlasManager::eAtlasTypes::UI_UnitFrame,
                                     display->ThumbnailPath));
    Show(emoticon ? EmoticonParent : FrameParent, true);
    return true;
}

bool PurchaseItemPopup::FillBox(const ShopPurchaseInfo& info) {
    const auto& table = Tables::Package();
    const PackageTableRow* row = table ? (*table)[info.ItemId] : nullptr;
    if (row == nullptr) {
        rk::Log::Error("[PurchaseItemPopup.SetData] no package row {}", info.ItemId);
        return false;
    }
    SetName(std::string(row->Name.view()));
    if (BoxThumbnail) {
        const std::string thumb(row->Thumbnail.view());
        auto sprite = SpriteAt("Sprites/" + thumb);
        // Second try for a thumbnail not found under Sprites: "a/b" is looked up as "Sprites/a/b",
        // then as "a/b.png".
        if (!sprite) sprite = SpriteAt(thumb + ".png");
        BoxThumbnail->SetSprite(std::move(sprite));
    }
    SetText(BoxExplainText, Strings::Get(row->InfoPopupDesc.view()));
    Show(BoxBuyCountObject, false);
    Show(BoxParent, true);
    return true;
}

// Needs both the item row, for the unit it belongs to, and the display data, for name and picture.
// Either one missing ends the fill.
bool PurchaseItemPopup::FillPowerShot(const ShopPurchaseInfo& info) {
    const auto& items = Tables::Item();
    const ItemTableRow* item = items ? (*items)[info.ItemId] : nullptr;
    auto display = DisplayOf(info.ItemId, info.Amount);
    if (item == nullptr || !display) {
        rk::Log::Error("[PurchaseItemPopup.SetData] no item row or display data for {}", info.ItemId);
        return false;
    }
    SetName(display->Name);
    const std::int32_t unit = item->DisplayRefID;
    std::string unitName;
    // The id is tried as a pilot first and as a robot only if no pilot has it. With neither, the
    // name is set to empty text, so one from an earlier filling does not linger.
    if (const auto& pilots = Tables::Pilot(); pilots && (*pilots)[unit] != nullptr)
        unitName = std::string((*pilots)[unit]->Name.view());
    else if (const auto& robots = Tables::Robot(); robots && (*robots)[unit] != nullptr)
        unitName = std::string((*robots)[unit]->Name.view());
    SetText(PowerShotNameText, unitName.empty() ? std::string() : Strings::Get(unitName));
    if (PowerShotThumbnail) PowerShotThumbnail->SetSprite(AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, display->ThumbnailPath));
    // Type 10 and type 11 share this group and differ only in which of the two icons shows.
    Show(PowerShotIcon, info.Type == 10);
    Show(RobotPartIcon, info.Type == 11);
    SetText(PowerShotAmountText, rk::net::Format("+{0}", info.Amount));
    Show(PowerShotParent, true);
    return true;
}
