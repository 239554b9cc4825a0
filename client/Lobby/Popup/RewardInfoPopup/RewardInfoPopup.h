#pragma once
// The information popup of one reward item: a skin (name, unit, grade, picture and lobby model)
// or a package (name, picture, description, the rates button when it has a rates page), and a
// purchase mode for a shop or daily shop row that shows only the title and the sale-window
// timer. It opens with a short scale-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/ShopCommon.h"
#include "client/Lobby/ShopPopupInterfaces.h"
#include "client/Lobby/UnitTag.h"
#include "client/System/Popup/PopupBase.h"
#include "client/User/AccountPopups.h"

class RewardInfoPopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = ShopPopupPaths::RewardInfo;
    static constexpr float OpeningScale = 0.78f;
    static constexpr float OpeningSeconds = 0.2f;
    // The purchase mode's record: the account model's purchase record without the weekly row.
    using PurchaseInfo = ShopPurchaseInfo;

    engine::Ref<engine::Text> PopupTitle, TimerText;
    engine::Ref<engine::GameObject> Timer;
    // Unit body (only hidden).
    engine::Ref<engine::GameObject> Body_Unit;
    engine::Ref<engine::Text> UnitType, UnitName, UnitDesc;
    engine::Ref<UnitTagContainer> unitTagContainer;
    engine::Ref<engine::Button> UnitDetailButton, UnitConfirmButton;
    engine::Ref<CurrencyButton> UnitCurrencyButton;
    engine::Ref<ModelRenderer> UnitModelrenderer;
    // Skin body.
    engine::Ref<engine::GameObject> Body_Skin, NeedUnitButton;
    engine::Ref<engine::Text> SkinName, SkinDesc, SkinGrade, NeedUnitText;
    engine::Ref<engine::Image> SkinFrame, SkinThumbnail, NeedUnitIcon;
    engine::Ref<engine::Button> SkinConfirmButton;
    engine::Ref<CurrencyButton> SkinCurrencyButton;
    engine::Ref<ModelRenderer> SkinModelrenderer;
    // Package body.
    engine::Ref<engine::GameObject> Body_Package;
    engine::Ref<engine::Text> PackageNameText, PackageDescText;
    engine::Ref<engine::Image> PackageThumnail;
    engine::Ref<engine::Button> PackageRateButton, PackageConfirmButtonSmall, PackageConfirmButtonBig;
    // Purchase item body (only hidden).
    engine::Ref<engine::GameObject> Body_PurchaseItem, CollectionParent, CurrencyParent, BoxParent, PowerShotParent;
    engine::Ref<engine::Text> PurchaseItemName;
    engine::Ref<CurrencyButton> ItemCurrencyButton;

    engine::Ref<engine::GameObject> skinModelObject, unitModelObject;
    std::shared_ptr<const ShopCommon::Display> purchaseItemDisplayData;
    bool IsPurchasePossable = true;
    float modelRendererRobotAngleY = 30;

    void SetData(std::int32_t itemId);
    void SetData(const ShopTableRow& row, std::function<void()> onSucceed);
    void SetData(const DailyShopTableRow& row, std::function<void()> onSucceed);
    void ShowPurchasePopup(const PurchaseInfo& record);
    void ChangePopupScale();
    void OnClose() override;
    // How many times the skin preview's renderer was released (tests).
    int RendererReleases() const { return releases_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void ShowSkin(const ShopCommon::Display& display);
    void ShowPackage(const ShopCommon::Display& display);
    void ShowEnded();
    engine::Routine Countdown(std::int64_t endTicks);
    std::function<void()> onClosedOnce_;
    int releases_ = 0;
};

void RegisterRewardInfoPopup();
