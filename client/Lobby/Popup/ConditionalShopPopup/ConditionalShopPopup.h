#pragma once
// The player's live conditional offers: a column of offer buttons on the left (latest end
// first, equal ends by id), the selected offer on the right with its name, discount badge,
// rewards and the detail view of one of them, the price button and the countdown to the offer's
// end. A purchase goes through the account model; after each success the opener's action runs
// and the list is rebuilt (the popup closes when no offer is left).
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "client/Lobby/Popup/PackageBuyPopup/PackageContentPopup.h"
#include "client/Lobby/ShopPopupInterfaces.h"
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "tables/ShopTables.h"

class ConditionalShopPopupProductButton : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/ConditionalShopPopupProductButton";

    engine::Ref<engine::Toggle> Toggle;
    engine::Ref<engine::Image> Thumbnail;
    engine::Ref<engine::Text> NameText;
    std::int32_t ConditionalShopId = 0;

    void SetData(std::int32_t conditionalShopId);
    static ConditionalShopPopupProductButton* Of(engine::Toggle* toggle);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class ConditionalShopPopup : public PackageContentPopup {
public:
    static constexpr std::string_view ResourcePath = ShopPopupPaths::ConditionalShop;
    static constexpr float PopSeconds = 0.1f;

    engine::Ref<engine::GameObject> RadioGroupObject;  // holds the offer buttons and, at run time, the radio group
    engine::Ref<RadioButtonGroup> RadioGroup;
    engine::Ref<ScrollRectEnsureVisible> EnsureVisible;
    engine::Ref<engine::ScrollRect> OfferScrollView;
    engine::Ref<engine::Button> PurchaseImpossibleButton;
    engine::Ref<engine::GameObject> DiscountObj;
    engine::Ref<engine::Text> DiscountText;
    std::vector<engine::Ref<engine::GameObject>> RefreshEffectGroup;
    std::vector<engine::Ref<ConditionalShopPopupProductButton>> ProductButtonList;
    std::function<void()> onPurchaseSucceed;

    // Builds the offer list and selects `inConditionalShopId` (0, or an id no longer live: the
    // first offer); closes at once when no offer is live.
    void SetData(std::int32_t inConditionalShopId, std::function<void()> onSucceed);
    void Refesh();
    void SetRightPanel(std::int32_t inConditionalShopId);
    void SetCurrencyButton(CurrencyButton* button, const ConditionalShopTableRow& row, std::function<void()> onSucceed);
    std::int32_t ShownOfferId() const { return shownId_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine PeriodProductTimer(std::int64_t endTicks);
    void ShowImpossible();
    std::int32_t shownId_ = 0;
};

// Registers the popup's, the offer button's and the reward line's prefabs, and the lobby's way
// to open the popup.
void RegisterConditionalShopPopup();
