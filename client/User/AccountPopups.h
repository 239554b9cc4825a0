#pragma once
// What the account model shows: toasts, the common one-button popup, the reward reveal popup
// (BoxOpenPopup), the shop's purchase popups and the shop screen's rebuild. The popup manager of the UI framework and the shop's reward popup plug in
// here; until they do, the model shows through a RecordingPopups instance that keeps what it
// was asked to show (tests read it, and close its reward popups).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/records/RewardRecords.h"
#include "tables/DateTime.h"
#include "tables/ShopTables.h"

using RewardDeltas = std::vector<std::optional<PFinalRewardDeltaPerItem>>;

// One reward reveal popup: it reveals the rewards of one item and has a result once the player
// closed it.
class IBoxOpenPopup {
public:
    virtual ~IBoxOpenPopup() = default;
    virtual void ClaimRewards(std::int32_t itemId, const RewardDeltas& finalDeltas) = 0;
    virtual bool HasResult() const = 0;
};

// What a shop purchase popup is handed (SessionData::ShopStructure::PurchaseInfo).
struct ShopPurchaseInfo {
    std::optional<ShopTableRow> ShopData;              // catalogue products
    std::optional<DailyShopTableRow> DailyShopData;    // daily products
    std::optional<WeeklyShopTableRow> WeeklyShopData;  // weekly products
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;
    std::int32_t Type = 0;  // a ShopStructure::TableType value, -1: a kind without a popup
    std::int32_t PayType = 0;
    std::int32_t RemainCount = 0;
    std::int32_t BuyLimitCount = 0;
    std::string CurrencyThumnail;
    rk::tables::DateTime StartDate;
    rk::tables::DateTime EndDate;
};

// The three purchase popups: PurchaseItemPopup, PurchaseUnitPopup, PurchaseSkinPopup.
enum class PurchasePopupKind : std::int32_t { Item = 0, Unit = 1, Skin = 2 };

class IAccountPopups {
public:
    virtual ~IAccountPopups() = default;
    // A pooled reward popup, shown; throws when it cannot be shown.
    virtual std::shared_ptr<IBoxOpenPopup> ShowBoxOpenPopup() = 0;
    // A toast of `seconds`; `lobbyOnly`: shown only while the active scene is a lobby.
    virtual void ShowToast(const std::string& text, float seconds, bool lobbyOnly) = 0;
    // The common one-button popup (default button, no callback, no close button, stacked).
    virtual void ShowCommonPopup(const std::string& title, const std::string& text) = 0;
    // The purchase popup of that kind, pooled, handed the info and the success callback. The
    // defaults of these three do nothing, so that a presenter without a shop need not name them.
    virtual void ShowPurchasePopup(PurchasePopupKind, const ShopPurchaseInfo&, std::function<void()>) {}
    // Closes the topmost popup.
    virtual void CloseLastPopup() {}
    // Asks the shop screen to hide its product boxes and rebuild its tab; nothing without one.
    virtual void RebuildShopScreen() {}
};

// The installed presenter (a RecordingPopups until the UI installs its own).
IAccountPopups& AccountPopups();
void SetAccountPopups(std::shared_ptr<IAccountPopups> popups);

// Keeps what it was asked to show.
class RecordingPopups final : public IAccountPopups {
public:
    class Popup final : public IBoxOpenPopup {
    public:
        void ClaimRewards(std::int32_t id, const RewardDeltas& deltas) override {
            itemId = id;
            rewards = deltas;
            claimed = true;
        }
        bool HasResult() const override { return closed; }
        void Close() { closed = true; }
        std::int32_t itemId = 0;
        RewardDeltas rewards;
        bool claimed = false;
        bool closed = false;
    };
    struct Toast {
        std::string text;
        float seconds = 0;
        bool lobbyOnly = false;
    };
    struct Common {
        std::string title;
        std::string text;
    };
    struct Purchase {
        PurchasePopupKind kind{};
        ShopPurchaseInfo info;
        std::function<void()> onSucceed;
    };

    std::shared_ptr<IBoxOpenPopup> ShowBoxOpenPopup() override;
    void ShowToast(const std::string& text, float seconds, bool lobbyOnly) override {
        toasts.push_back({text, seconds, lobbyOnly});
    }
    void ShowCommonPopup(const std::string& title, const std::string& text) override { commons.push_back({title, text}); }
    void ShowPurchasePopup(PurchasePopupKind kind, const ShopPurchaseInfo& info, std::function<void()> onSucceed) override {
        purchases.push_back({kind, info, std::move(onSucceed)});
    }
    void CloseLastPopup() override { ++closedPopups; }
    void RebuildShopScreen() override { ++shopRebuilds; }

    // How many reward popups may still be shown; a negative count: no limit. At 0 the next
    // ShowBoxOpenPopup throws (a popup that cannot be shown).
    int remainingPopups = -1;
    std::vector<std::shared_ptr<Popup>> popups;
    std::vector<Toast> toasts;
    std::vector<Common> commons;
    std::vector<Purchase> purchases;
    int closedPopups = 0;
    int shopRebuilds = 0;
};
