#pragma once
// The buy popup of everything that is not a unit, a skin or a kill marker: currency packs,
// poster frames, emoticons, package boxes, power shots and robot parts. Each opening hides every
// content group, fills the one of the record's type and rewires the price button.
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/Lobby/Popup/PurchaseItemPopup/PurchasePopupBase.h"

class PurchaseItemPopup : public PurchasePopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/PurchaseItemPopup";

    engine::Ref<engine::Text> PurchaseItemName;
    engine::Ref<CurrencyButton> ItemCurrencyButton;
    engine::Ref<engine::GameObject> FrameParent, EmoticonParent, PowerShotParent, CurrencyParent, BoxParent;
    engine::Ref<engine::Text> FrameGradeText, EmoticonGradeText, PowerShotNameText, PowerShotAmountText,
        CurrencyAmountText, BoxBuyContText, BoxExplainText;
    engine::Ref<engine::Image> FrameThumbnail, FrameImage, EmoticonThumbnail, EmoticonFrame, PowerShotThumbnail,
        CurrencyThumbnail, CurrencyAmountIcon, BoxThumbnail;
    engine::Ref<engine::GameObject> PowerShotIcon, RobotPartIcon, BoxBuyCountObject;
    engine::Ref<CurrencyButton> BoxCurrencyButton;

    void SetData(const ShopPurchaseInfo& info, std::function<void()> onSucceed) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void SetName(const std::string& key);
    bool FillCosmetic(const ShopPurchaseInfo& info, bool emoticon);
    bool FillBox(const ShopPurchaseInfo& info);
    bool FillPowerShot(const ShopPurchaseInfo& info);
    void FillCurrency(const ShopPurchaseInfo& info);
};

// Registers the popup's prefab at its resource path. Call once at start-up.
void RegisterPurchaseItemPopup();
