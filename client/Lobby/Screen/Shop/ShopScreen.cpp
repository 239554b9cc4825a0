/*
 * Drives a tabbed shop screen: it picks rows of shop data by category, drops those that are
 * hidden, off sale or fail ownership checks, and binds the rest to item boxes. Tab changes, screen
 * entry and the filter popup's callback lead to UpdateShopScreen, which hides the product boxes
 * and lets UpdateShopPanel dispatch to SetHome, SetSkin or SetGoods. CurrenctCategoryID and
 * SelectedFilterId carry the state between rebuilds, so they must be set before a rebuild starts.
 * Boxes are kept in lists and reused by index, with BoxAt adding more when a list is too short.
 */
#include "client/Lobby/Screen/Shop/ShopScreen.h"

#include <algorithm>

#include "client/Data/BattlePassRules.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ShopPopupInterfaces.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/AccountStructure.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "platform/base/Log.h"
#include "protocol/C2G/Matchmaking.h"
#include "tables/ItemTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

using namespace ShopCommon;
using TableType = SessionData::ShopStructure::TableType;

namespace {

// Null when there is no session or it holds no shop, so callers test the result before use.
SessionData::ShopStructure* ScreenShop() {
    SessionData* session = Session();
    return session != nullptr ? session->Shop.get() : nullptr;
}

// The display id of a shop row: the DisplayRefID of its item's row (0 without one).
std::int32_t DisplayIdOf(const ShopTableRow& row) {
    const auto& items = Tables::Item();
    const ItemTableRow* item = items ? (*items)[SessionData::ShopStructure::GetItemIdByShopData(row)] : nullptr;
    return item != nullptr ? item->DisplayRefID : 0;
}

// Gives null when the item row is missing or Display::Get throws a standard exception. Catching
// here lets the caller skip one bad row and still show the remaining ones.
std::shared_ptr<const Display> RowDisplay(const ShopTableRow& row, std::string_view where) {
    const auto& items = Tables::Item();
    const ItemTableRow* item = items ? (*items)[SessionData::ShopStructure::GetItemIdByShopData(row)] : nullptr;
    if (item == nullptr) return nullptr;
    try {
        return Display::Get(item->DisplayRefID, row.Amount);
    } catch (const std::exception& e) {
        rk::Log::Warning("[{}] shop row {}: {}", where, row.ShopID, e.what());
        return nullptr;
    }
}

// True if the id is held as a skin, frame, killmarker or emoticon. The emoticon variable only
// receives TryGet's output; its contents are not used.
bool OwnsCosmetic(const SessionData& session, std::int32_t id) {
    SessionData::EmoticonStructure::EmoticonInfo emoticon;
    return (session.Item && (session.Item->HasSkin(id) || session.Item->HasFrame(id) || session.Item->HasKillmarker(id))) ||
           (session.Emoticon && session.Emoticon->TryGet(id, emoticon));
}

// 1: shown only while owned; 2: only while not owned; any other value: no condition.
bool FailsOwnership(std::int32_t rule, bool owned) { return (rule == 1 && !owned) || (rule == 2 && owned); }

// Decides whether the Home tab leaves a row out. Without a session ownership cannot be checked, so
// the row is hidden.
bool HiddenOnHome(const ShopTableRow& row, const Display* display) {
    if (row.Hidden || display == nullptr) return true;
    SessionData* session = Session();
    if (session == nullptr) return true;
    const std::int32_t id = DisplayIdOf(row);
    const bool pilot = session->Pilot && session->Pilot->Exists(id);
    const bool robot = session->Robot && session->Robot->Exists(id);
    // PowerShot rows need the pilot with this display id to be owned, while other rows are dropped
    // once that id is owned as a pilot or robot. An owned pilot therefore reveals its PowerShot
    // row and hides a row that sells the pilot.
    if (row.Type == static_cast<std::int32_t>(TableType::PowerShot) ? !pilot : (pilot || robot)) return true;
    if (OwnsCosmetic(*session, id)) return true;
    // The three ownership rules must all pass. For example, OwnedPilot 2 with a pilot the player
    // already has hides the row, whereas OwnedPilot 0 ignores OwnedPilotID altogether.
    if (FailsOwnership(row.OwnedPilot, session->Pilot && session->Pilot->Exists(row.OwnedPilotID))) return true;
    if (FailsOwnership(row.OwnedRobot, session->Robot && session->Robot->Exists(row.OwnedRobotID))) return true;
    if (FailsOwnership(row.OwnedSkin, session->Item && session->Item->HasSkin(row.OwnedSkinID))) return true;
    return false;
}

}  // namespace

// Passes the stored references through the clone map after the base class has done its part. A
// newly added reference member needs its own entry here, or it keeps the value it had before the
// call.
void ShopScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    // The loops group members by type because a braced list of pointers needs one common element
    // type.
    for (auto* list : {&ItemBoxHomeProductList, &ItemBoxSkinProductList, &ItemBoxCurrencyProductList})
        for (auto& r : *list) r = map.Remap(r);
    for (auto& r : ItemBoxHomePackageList) r = map.Remap(r);
    ItemSeasonPackageBox = map.Remap(ItemSeasonPackageBox);
    for (auto* list : {&HomeItemBoxCurrencyDiaObjList, &HomeItemBoxCurrencyGoldObjList, &ItemBoxCurrencyDiaObjList, &ItemBoxCurrencyGoldObjList})
        for (auto& r : *list) r = map.Remap(r);
    for (auto* r : {&HomeDiaParent, &GoodsDiaParent, &SkinEmptyText, &HomeItemDiaSubTitle, &GoodsItemDiaSubTitle, &PassSection,
                    &FeaturedPackageSection, &FeaturedProductSection, &SkinFilterGroup, &SkinProductParent, &GoodsProductParent, &ShopRule})
        *r = map.Remap(*r);
    ItemBundleMonthlyObj = map.Remap(ItemBundleMonthlyObj);
    ItemBundleWeeklyObj = map.Remap(ItemBundleWeeklyObj);
    ItemBundleDailyObj = map.Remap(ItemBundleDailyObj);
    ItemBundleAdObj = map.Remap(ItemBundleAdObj);
    TabBar = map.Remap(TabBar);
    for (auto* r : {&SkinFilterButton, &HomeTabFreeButton, &RefundPolicyButton}) *r = map.Remap(*r);
    SkinFilterButtonText = map.Remap(SkinFilterButtonText);
    for (auto* r : {&HomeScrollView, &SkinScrollView, &GoodsScrollView}) *r = map.Remap(*r);
    HomeEnsureVisible = map.Remap(HomeEnsureVisible);
}

void ShopScreen::OnCreate() {
    if (SessionData::ShopStructure* shop = ScreenShop()) shop->LoadShopDatas();
    for (auto* list : {&HomeItemBoxCurrencyDiaObjList, &HomeItemBoxCurrencyGoldObjList, &ItemBoxCurrencyDiaObjList})
        for (auto& box : *list) Show(box, false);
    Show(SkinEmptyText, false);
    Show(SkinFilterGroup, false);
    // The callbacks below capture this Ref and test Get() on each call, rather than holding a raw
    // pointer, so they do nothing when it yields null.
    const engine::Ref<ShopScreen> self(this);
    if (engine::Button* b = SkinFilterButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (ShopScreen* s = self.Get()) s->SetChangeFilter();
        });
    if (TabLayout* tabs = TabBar.Get())
        tabs->OnTabChanged = [self](int, int current, engine::GameObject*) {
            if (ShopScreen* s = self.Get()) {
                // The tab index is used directly as the category id, so the order of the tabs has
                // to match the values of Category.
                s->CurrenctCategoryID = current;
                s->UpdateShopScreen();
            }
        };
    if (engine::Button* b = RefundPolicyButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [] { PelkManager::Instance()->ShowRefundPolicyView({}); });
    if (engine::Button* b = HomeTabFreeButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (ShopScreen* s = self.Get()) s->OnClickHomeTabFree();
        });
}

void ShopScreen::OnDisable() { StopAllRoutines(); }

// Selects a tab by index and gets the content rebuilt, either through OnTabChanged or, when the
// tab bar cannot take the index, by a direct call.
void ShopScreen::SelectTab(std::int32_t index) {
    TabLayout* tabs = TabBar.Get();
    if (tabs != nullptr && index >= 0 && index < static_cast<std::int32_t>(tabs->Toggles().size())) {
        tabs->SetSelected(index);  // raises the change event, which rebuilds the tab
        return;
    }
    // Reached without a tab bar or with an index outside its toggles. No change event comes from
    // here, so the category is stored and the rebuild started by hand.
    CurrenctCategoryID = index;
    UpdateShopScreen();
}

void ShopScreen::OnEnter() {
    ScreenBase::OnEnter();
    if (NetworkManager* net = NetworkManager::Instance()) {
        C2G::MoveSceneLocationReq req;
        req.locationType = LocationType::Shop;
        net->SendForget(req);
    }
    // Cleared before SelectTab, since the rebuild reads it; a later reset would build the skin tab
    // with the previous visit's filter.
    SelectedFilterId = 0;
    // The cast gives null when the view data is absent or of another type, and the screen then
    // opens on category 0.
    const auto data = std::dynamic_pointer_cast<Data>(ViewData());
    const std::int32_t enter = data ? data->EnterCategoryType : 0;
    SelectTab(enter);
    if (engine::ScrollRect* s = HomeScrollView.Get()) s->SetHorizontalNormalizedPosition(0);
    if (engine::ScrollRect* s = SkinScrollView.Get()) s->SetHorizontalNormalizedPosition(0);
    // Entering directly on Goods starts at the far end of its scroll range (1), as GoToGoods does;
    // any other entry starts at 0.
    if (engine::ScrollRect* s = GoodsScrollView.Get())
        s->SetHorizontalNormalizedPosition(enter == static_cast<std::int32_t>(Category::Goods) ? 1.0f : 0.0f);
    SessionData* session = Session();
    Show(ShopRule, session != nullptr && session->Account && session->Account->IsAllowedToShowShopRule());
}

// Brings the daily bundle into view from whichever tab is open. The tab switch comes first so that
// the centring works on the rebuilt tab.
void ShopScreen::OnClickHomeTabFree() {
    ScrollRectEnsureVisible* ensure = HomeEnsureVisible.Get();
    if (TabBar && TabBar->Selected() != 0) {
        // Raised before the tab switch and lowered again after CenterOnItem; when tab 0 is already
        // selected, this step and the rebuild are skipped.
        if (ensure != nullptr) ensure->Snap = true;
        SelectTab(0);
    }
    if (ensure != nullptr && ItemBundleDailyObj) {
        ensure->CenterOnItem(ItemBundleDailyObj->GetGameObject().GetComponent<engine::RectTransform>());
        ensure->Snap = false;
    }
}

// The scroll position is set after the tab has been selected, so it applies to the tab's new
// content.
void ShopScreen::GoToGoods() {
    SelectTab(static_cast<std::int32_t>(Category::Goods));
    if (engine::ScrollRect* s = GoodsScrollView.Get()) s->SetHorizontalNormalizedPosition(1);
}

// Hides every product and package box before filling. SetSkin depends on this, as it does not hide
// surplus boxes itself, and the early returns in UpdateShopPanel then leave no product from the
// previous tab on display.
void ShopScreen::UpdateShopScreen() {
    for (auto& box : ItemBoxHomePackageList) Show(box, false);
    for (auto* list : {&ItemBoxHomeProductList, &ItemBoxSkinProductList, &ItemBoxCurrencyProductList})
        for (auto& box : *list) Show(box, false);
    UpdateShopPanel(CurrenctCategoryID);
}

void ShopScreen::UpdateShopPanel(std::int32_t inCategoryID) {
    // An inactive screen is not rebuilt. SelectTab and the tab callback store the category
    // beforehand, so the choice is kept even when this returns.
    if (!GetGameObject().ActiveInHierarchy()) return;
    SessionData::ShopStructure* shop = ScreenShop();
    Show(HomeTabFreeButton, shop != nullptr && shop->HasFreeDailyShopProduct());
    CurrenctCategoryID = inCategoryID;
    if (shop == nullptr) return;
    const std::vector<ShopTableRow>* rows = shop->GetShopDatasByCategory(static_cast<Category>(inCategoryID));
    // No row list for the category ends the update silently, while a list that exists but is empty
    // is logged as an error.
    if (rows == nullptr) return;
    if (rows->empty()) {
        rk::Log::Error("카테고리 ('{0}) 상품이 없습니다.", inCategoryID);
        return;
    }
    // Both are hidden for whichever tab comes next; SetSkin turns the filter group back on and
    // decides about the empty text itself.
    Show(SkinFilterGroup, false);
    Show(SkinEmptyText, false);
    switch (static_cast<Category>(inCategoryID)) {
        case Category::Home: SetHome(*rows); break;
        case Category::Skin: SetSkin(*rows); break;
        case Category::Goods: SetGoods(*rows); break;
        default: rk::Log::Warning("[ShopScreen.UpdateShopPanel] no tab {}", inCategoryID); break;
    }
}

template <typename T>
T* ShopScreen::BoxAt(std::vector<engine::Ref<T>>& list, std::size_t index, engine::GameObject* parent) {
    // Fetches boxes until the index exists: with 2 boxes and index 3, two more are created under
    // parent. Without a parent or prefab it logs and returns null, keeping the boxes already
    // added.
    while (list.size() <= index) {
        T* box = parent != nullptr ? InstancePool::FetchUnmanaged<T>(T::ResourcePath, parent) : nullptr;
        if (box == nullptr) {
            rk::Log::Error("[ShopScreen] no box prefab at {}", T::ResourcePath);
            return nullptr;
        }
        list.emplace_back(box);
    }
    // A stored reference can yield null, so callers must check the result even when the list is
    // long enough.
    T* box = list[index].Get();
    if (box != nullptr) box->GetGameObject().SetActive(true);
    return box;
}

void ShopScreen::SetGoods(const std::vector<ShopTableRow>& rows) {
    // Starts hidden and is shown again by the first row that gets a box, so a tab without products
    // shows no empty section.
    Show(GoodsProductParent, false);
    // Read once, so all rows of this pass are tested against the same moment.
    const std::int64_t now = NowTicks();
    std::size_t accepted = 0;
    for (const ShopTableRow& row : rows) {
        if (row.Hidden || row.Type != static_cast<std::int32_t>(TableType::Box)) continue;
        const auto display = RowDisplay(row, "ShopScreen.SetGoods");
        if (!display || !InSaleWindow(row.StartDate, row.EndDate, now)) continue;
        if (ItemBoxProduct* box = BoxAt(ItemBoxCurrencyProductList, accepted, GoodsProductParent.Get())) {
            Show(GoodsProductParent, true);
            box->SetShopData(row, display, false);
        }
        // Advances even when no box was available, so the next row asks for the next slot instead
        // of the same one.
        ++accepted;
    }
    // Hides boxes left over from a longer list: with 3 accepted rows and 5 boxes, indexes 3 and 4
    // are hidden.
    for (std::size_t i = accepted; i < ItemBoxCurrencyProductList.size(); ++i) Show(ItemBoxCurrencyProductList[i], false);
    SessionData::ShopStructure* shop = ScreenShop();
    Show(GoodsItemDiaSubTitle, shop != nullptr && shop->HasDoubleBonusItem(rows));
    // Pay type 1 fills the Dia boxes and 2 the Gold boxes. The null parent means that no section
    // is toggled for Gold.
    SetCurrency(rows, ItemBoxCurrencyDiaObjList, 1, GoodsDiaParent.Get());
    SetCurrency(rows, ItemBoxCurrencyGoldObjList, 2, nullptr);
}

// Fills the skin tab in one of two modes: recommended skins while SelectedFilterId is 0, or the
// skins of one pilot or robot when it holds a unit id.
void ShopScreen::SetSkin(const std::vector<ShopTableRow>& input) {
    Show(SkinFilterGroup, true);
    Show(SkinFilterButton, true);
    std::string label = Strings::Get("Shop_Btn_Recommend");
    // The button shows the chosen unit's name, looked up in the pilot or robot table. A unit
    // without a table row gives an empty label.
    if (SelectedFilterId != 0) {
        if (Utilities::Unit::IsPilot(SelectedFilterId)) {
            const auto& pilots = Tables::Pilot();
            const PilotTableRow* pilot = pilots ? pilots->GetByUnitId(SelectedFilterId) : nullptr;
            label = pilot != nullptr ? Strings::Get(pilot->Name) : std::string();
        } else {
            const auto& robots = Tables::Robot();
            const RobotTableRow* robot = robots ? (*robots)[SelectedFilterId] : nullptr;
            label = robot != nullptr ? Strings::Get(robot->Name) : std::string();
        }
    }
    SetText(SkinFilterButtonText, label);
    // Sorted as a copy because the input is the shop's own list. The sort is stable, so rows with
    // equal keys keep their incoming order.
    std::vector<ShopTableRow> rows = input;
    const bool filtered = SelectedFilterId != 0;
    std::stable_sort(rows.begin(), rows.end(), [filtered](const ShopTableRow& a, const ShopTableRow& b) {
        // Unfiltered rows with RecommendSkin 0, 2, 1 sort to 0, 1, 2; the 0 row is rejected
        // further down, leaving 1 and 2 in that order.
        return filtered ? a.Order < b.Order : a.RecommendSkin < b.RecommendSkin;
    });
    SessionData* session = Session();
    const auto& skins = Tables::Skin();
    const std::int64_t now = NowTicks();
    std::size_t accepted = 0;
    for (const ShopTableRow& row : rows) {
        // The cap applies to both modes and counts accepted rows only. Clamping at 0 matters
        // because a negative limit cast to an unsigned size would become huge and remove the cap.
        if (accepted >= static_cast<std::size_t>(std::max(0, MaxRecommendSkinCount))) break;
        const auto display = RowDisplay(row, "ShopScreen.SetSkin");
        if (!display) {
            rk::Log::Error("{0} 상품 정보가 없습니다.", DisplayIdOf(row));
            continue;
        }
        if (row.Hidden) continue;
        if (session != nullptr && session->Item && session->Item->HasSkin(DisplayIdOf(row))) continue;
        if (!InSaleWindow(row.StartDate, row.EndDate, now)) continue;
        bool take = false;
        if (SelectedFilterId > 0) {
            // With a filter, a row qualifies only if the skin table links its ShopID to the
            // selected unit.
            take = skins && skins->Find([&](const SkinTableRow& s) { return s.UnitId == SelectedFilterId && s.ShopId == row.ShopID; }) != nullptr;
        } else {
            take = row.RecommendSkin != 0;
        }
        if (!take) continue;
        if (ItemBoxProduct* box = BoxAt(ItemBoxSkinProductList, accepted, SkinProductParent.Get())) box->SetShopData(row, display, false);
        ++accepted;
    }
    Show(SkinEmptyText, accepted == 0);
}

// Shows the season pass box when a season is running and at least one premium track is still
// closed. Every early return leaves PassSection as the caller set it, so SetHome hides it first.
void ShopScreen::SetPassBox() {
    SessionData* session = Session();
    const auto* progress = session != nullptr && session->BattlePass && session->BattlePass->CurrentSeasonProgression
                               ? &*session->BattlePass->CurrentSeasonProgression
                               : nullptr;
    // A non-null progress already proves that session and BattlePass exist, which is why the
    // second test may dereference them.
    if (progress == nullptr || session->BattlePass->CurrentSeason() == nullptr) {
        rk::Log::Warning("[ShopScreen.SetHome] no current season; no season pass box");
        return;
    }
    if (progress->IsOpenPremium1 && progress->IsOpenPremium2) return;
    if (SeasonProgressionExtension::IsSeasonEnded(*progress)) return;
    // Created once under PassSection and then reused; later rebuilds only reactivate it and run
    // Setup again.
    if (!ItemSeasonPackageBox && PassSection)
        ItemSeasonPackageBox =
            engine::Ref<ItemSeasonPackage>(InstancePool::FetchUnmanaged<ItemSeasonPackage>(ItemSeasonPackage::ResourcePath, PassSection.Get()));
    if (ItemSeasonPackage* box = ItemSeasonPackageBox.Get()) {
        box->GetGameObject().SetActive(true);
        box->Setup();
        Show(PassSection, true);
    }
}

void ShopScreen::SetHome(const std::vector<ShopTableRow>& input) {
    std::vector<ShopTableRow> rows = input;
    // Orders by FeaturedType, then FeaturedNumber: (2,1), (1,5), (1,2) becomes (1,2), (1,5),
    // (2,1). The copy keeps the shop's list in its own order.
    std::stable_sort(rows.begin(), rows.end(), [](const ShopTableRow& a, const ShopTableRow& b) {
        if (a.FeaturedType != b.FeaturedType) return a.FeaturedType < b.FeaturedType;
        return a.FeaturedNumber < b.FeaturedNumber;
    });
    // The sections must be hidden before SetPassBox and the row loop, because those turn on just
    // the sections that receive content.
    Show(PassSection, false);
    Show(FeaturedPackageSection, false);
    Show(FeaturedProductSection, false);
    SetPassBox();
    const std::int64_t now = NowTicks();
    // Two separate counters, since packages and products fill different box lists and each needs
    // consecutive indexes from 0.
    std::size_t packages = 0, products = 0;
    for (const ShopTableRow& row : rows) {
        const auto display = RowDisplay(row, "ShopScreen.SetHome");
        if (HiddenOnHome(row, display.get())) continue;
        if (!InSaleWindow(row.StartDate, row.EndDate, now)) continue;
        // FeaturedType 2 goes to the product section and 1 to the package section; a row with
        // another value gets no box here.
        if (row.FeaturedType == 2) {
            if (ItemBoxProduct* box = BoxAt(ItemBoxHomeProductList, products, FeaturedProductSection.Get())) {
                box->SetShopData(row, display, false);
                Show(FeaturedProductSection, true);
            }
            ++products;
        } else if (row.FeaturedType == 1) {
            if (ItemBoxPackage* box = BoxAt(ItemBoxHomePackageList, packages, FeaturedPackageSection.Get())) {
                box->SetShopData(row, display, false);
                Show(FeaturedPackageSection, true);
            }
            ++packages;
        }
    }
    for (std::size_t i = packages; i < ItemBoxHomePackageList.size(); ++i) Show(ItemBoxHomePackageList[i], false);
    for (std::size_t i = products; i < ItemBoxHomeProductList.size(); ++i) Show(ItemBoxHomeProductList[i], false);
    if (ItemBundleMonthly* b = ItemBundleMonthlyObj.Get()) b->SetMonthlyShop();
    if (ItemBundleWeekly* b = ItemBundleWeeklyObj.Get()) b->SetWeeklyShop();
    if (ItemBundleDaily* b = ItemBundleDailyObj.Get()) b->SetDailyShop();
    if (ItemBundleAd* b = ItemBundleAdObj.Get()) b->SetAdShop();
    SessionData::ShopStructure* shop = ScreenShop();
    // The currency boxes on Home are filled from the Goods category, not from the rows passed in.
    // If that list is missing, they are left as they were.
    const std::vector<ShopTableRow>* goods = shop != nullptr ? shop->GetShopDatasByCategory(Category::Goods) : nullptr;
    if (goods == nullptr) return;
    Show(HomeItemDiaSubTitle, shop->HasDoubleBonusItem(*goods));
    SetCurrency(*goods, HomeItemBoxCurrencyDiaObjList, 1, HomeDiaParent.Get());
    SetCurrency(*goods, HomeItemBoxCurrencyGoldObjList, 2, nullptr);
}

// Binds rows of one pay type to a fixed set of boxes, in row order. Unlike BoxAt it never creates
// boxes: with 6 matching rows and 4 boxes, the first 4 rows are shown.
void ShopScreen::SetCurrency(const std::vector<ShopTableRow>& rows, const std::vector<engine::Ref<ItemBoxCurrency>>& boxes,
                             std::int32_t payType, engine::GameObject* parent) {
    std::size_t counter = 0;
    for (const ShopTableRow& row : rows) {
        if (row.Hidden || row.PayType != payType) continue;
        const auto display = RowDisplay(row, "ShopScreen.SetCurrency");
        if (!display) continue;
        if (counter >= boxes.size()) break;
        if (ItemBoxCurrency* box = boxes[counter].Get()) {
            box->GetGameObject().SetActive(true);
            box->SetShopData(row, display);
        }
        ++counter;
    }
    // A given parent is visible only if at least one row was placed; a null parent skips this
    // step.
    if (parent != nullptr) parent->SetActive(counter > 0);
}

void ShopScreen::SetChangeFilter() {
    PopupBase* popup = LobbyPages::OpenPopup(ShopPopupPaths::FilterSelect);
    // Casting a null popup also gives null, so this one check covers both a popup that did not
    // open and one without the filter interface. Only the latter is logged.
    auto* filter = dynamic_cast<IFilterSelectPopup*>(popup);
    if (filter == nullptr) {
        if (popup != nullptr) rk::Log::Warning("[ShopScreen.SetChangeFilter] the popup at {} takes no filter", ShopPopupPaths::FilterSelect);
        return;
    }
    const engine::Ref<ShopScreen> self(this);
    // The popup receives the current id along with a callback. Choosing a unit stores its id
    // before the rebuild, because SetSkin reads it for the label, sort order and row selection.
    filter->SetFilterInfo(SelectedFilterId, [self](std::int32_t id) {
        if (ShopScreen* s = self.Get()) {
            s->SelectedFilterId = id;
            s->UpdateShopScreen();
        }
    });
}
