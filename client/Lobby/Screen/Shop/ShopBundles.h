#pragma once
// The Home tab's bundles, each a group of boxes fed by one id list of the account model's shop
// structure: the monthly offers (package or product boxes), the weekly offers, the daily offers
// (a free first slot, paid slots, the countdown to the next UTC midnight and the refresh button)
// and the rewarded-ad slots; and the box that advertises the season pass. The shop screen
// rebuilds them in that order at every Home rebuild; the bundles never show themselves.
#include <vector>

#include "client/Lobby/Screen/Shop/ShopItemBoxes.h"

class ItemBundleMonthly : public engine::Component {
public:
    std::vector<engine::Ref<ItemBoxProduct>> ItemBoxProducts;
    std::vector<engine::Ref<ItemBoxPackage>> ItemBoxPackages;

    void SetMonthlyShop();

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class ItemBundleWeekly : public engine::Component {
public:
    std::vector<engine::Ref<ItemBoxProduct>> ItemBoxProducts;

    void SetWeeklyShop();

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// The countdown to the next UTC midnight of the daily and ad bundles, recomputed every tick.
class ShopDailyCountdown : public engine::Component {
public:
    engine::Ref<engine::GameObject> TimerObj;
    engine::Ref<engine::Text> TimerText;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override { countdown_.Stop(); }
    void StopCountdown();
    void StartCountdown();

private:
    // One tick: the time to the next UTC midnight, or the ended text; false once ended.
    bool Tick();
    engine::Routine Countdown();
    engine::RoutineHandle countdown_;
    bool running_ = false;
};

class ItemBundleDaily : public ShopDailyCountdown {
public:
    engine::Ref<engine::GameObject> SaleTagObj, RefreshDisableObj;
    engine::Ref<ItemBoxToday> TodayFreeProductObj;
    std::vector<engine::Ref<ItemBoxProduct>> DailyProductObjList;
    engine::Ref<engine::Button> RefreshButton;

    void SetDailyShop();
    void OnClickRefreshButton();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class ItemBundleAd : public ShopDailyCountdown {
public:
    std::vector<engine::Ref<ItemBoxToday>> AdProductObjList;

    void SetAdShop();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class ItemSeasonPackage : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Shop/Products/ItemSeasonPackage";

    engine::Ref<engine::Button> ShopPurchaseButton;
    engine::Ref<engine::Image> ItemGoodsImage;
    engine::Ref<engine::Text> TitleText, DescriptionText, ContentsText;
    engine::Ref<engine::GameObject> Tag1, Tag2;

    void Setup();

protected:
    void OnCloned(const engine::CloneMap& map) override;
};
