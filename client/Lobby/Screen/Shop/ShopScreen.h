#pragma once
// The shop page: three tabs (Home, Skin, Goods) built from the shop tables and the account
// model's shop structure every time a tab is shown or the account model reports a change. The
// Home tab holds the season pass box, the featured packages and products, the four bundles and
// the currency packs; the Skin tab the skins on sale (recommended, or of one unit through the
// filter popup); the Goods tab the boxes and the currency packs. Buying is never done here: each
// box opens its purchase popup through the shop structure. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/Screen/Shop/ShopBundles.h"
#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsContentUI/ScreenInterfaces.h"
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "client/User/ShopStructure.h"
#include "platform/engine/ScrollView.h"

class ShopScreen final : public ScreenBase, public ShopScreenGoods {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::Shop;
    using Data = ShopScreenData;
    using Category = SessionData::ShopStructure::ShopCategoryType;

    std::int32_t CurrenctCategoryID = 0;
    std::int32_t SelectedFilterId = 0;
    std::int32_t MaxRecommendSkinCount = 15;

    std::vector<engine::Ref<ItemBoxPackage>> ItemBoxHomePackageList;
    std::vector<engine::Ref<ItemBoxProduct>> ItemBoxHomeProductList, ItemBoxSkinProductList, ItemBoxCurrencyProductList;
    engine::Ref<ItemSeasonPackage> ItemSeasonPackageBox;
    std::vector<engine::Ref<ItemBoxCurrency>> HomeItemBoxCurrencyDiaObjList, HomeItemBoxCurrencyGoldObjList, ItemBoxCurrencyDiaObjList,
        ItemBoxCurrencyGoldObjList;
    engine::Ref<engine::GameObject> HomeDiaParent, GoodsDiaParent;
    engine::Ref<ItemBundleMonthly> ItemBundleMonthlyObj;
    engine::Ref<ItemBundleWeekly> ItemBundleWeeklyObj;
    engine::Ref<ItemBundleDaily> ItemBundleDailyObj;
    engine::Ref<ItemBundleAd> ItemBundleAdObj;

    engine::Ref<TabLayout> TabBar;
    engine::Ref<engine::GameObject> SkinEmptyText, HomeItemDiaSubTitle, GoodsItemDiaSubTitle, PassSection, FeaturedPackageSection,
        FeaturedProductSection, SkinFilterGroup, SkinProductParent, GoodsProductParent, ShopRule;
    engine::Ref<engine::Button> SkinFilterButton, HomeTabFreeButton, RefundPolicyButton;
    engine::Ref<engine::Text> SkinFilterButtonText;
    engine::Ref<engine::ScrollRect> HomeScrollView, SkinScrollView, GoodsScrollView;
    engine::Ref<ScrollRectEnsureVisible> HomeEnsureVisible;

    void OnEnter() override;
    // Hides every box of the four box lists, then rebuilds the current tab (only while shown).
    void UpdateShopScreen();
    void UpdateShopPanel(std::int32_t inCategoryID);
    void SetHome(const std::vector<ShopTableRow>& inShopDataList);
    void SetCurrency(const std::vector<ShopTableRow>& inShopDataList, const std::vector<engine::Ref<ItemBoxCurrency>>& inCurrencyObjList,
                     std::int32_t inPayType, engine::GameObject* parentObj);
    void SetChangeFilter();
    void GoToGoods() override;
    // The free-item shortcut of the tab bar: to the Home tab, centred on the daily bundle.
    void OnClickHomeTabFree();

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void SetGoods(const std::vector<ShopTableRow>& rows);
    void SetSkin(const std::vector<ShopTableRow>& rows);
    void SetPassBox();
    void SelectTab(std::int32_t index);
    template <typename T>
    T* BoxAt(std::vector<engine::Ref<T>>& list, std::size_t index, engine::GameObject* parent);
};

// Registers the page's prefab and its boxes' prefabs, the page at its path, the account model's
// rebuild of the shown shop and the currency tooltip's way into the goods tab.
void RegisterShopScreen();
