// The item purchase popup over the fake game server: the price check, one request behind the
// blocker, the replies' outcomes, the sale windows and the content groups.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyAccountPopups.h"
#include "client/Lobby/Popup/PurchaseItemPopup/PurchaseItemPopup.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/Lobby/tests/PaletteProvider.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/TimeFormatter.h"
#include "client/User/ShopStructure.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/Shop.h"

namespace lobbytest {
namespace {

// Opens the popup through the session's shop and presses its visible button, then judges the
// result by the requests the fake server received, the toast and the list of open popups. Texts,
// palette and connection are prepared before each test body runs.
class PurchaseItemPopupTest : public LobbyTest {
protected:
    PurchaseItemPopupTest() {
        // The fixture is constructed anew for each test, while a static local is initialised once
        // per process, so the popup is registered a single time.
        static const bool registered = [] {
            RegisterPurchaseItemPopup();
            return true;
        }();
        (void)registered;
        InstallPalette(eng);
        std::vector<std::pair<std::string, std::string>> texts;
        // Each key is loaded as its own text, so the tests can compare labels and toasts with keys
        // instead of translations.
        for (const char* key : {"System_Shop_Fail_Already", "System_Shop_Fail_Common", "Error_Popup_Title",
                                "Error_Shop_NotEnough", "Shop_Desc_Limit", "Pack_Name", "Pack_Desc"})
            texts.emplace_back(key, key);
        usertest::LoadTexts(texts);
        SetAccountPopups(std::make_shared<LobbyAccountPopups>());
        (void)PopupManager::Instance();
        Connect();
    }
    // The palette is reached through a static accessor, so it is reset here to keep it from
    // carrying over into the next test.
    ~PurchaseItemPopupTest() override { UIColorPalette::Reset(); }

    // Sets the held amount by dispatching a currency change message rather than writing into the
    // session.
    void Hold(::CurrencyType type, int amount) {
        C2G::ChangeCurrencySig sig;
        CurrencyInfo info;
        info.amount = amount;
        rk::proto::EnsurePresent(sig.currencies).Insert(type, info);
        Dispatch(sig);
    }
    // A pack of 500 free diamonds for 100 of `currency`.
    static ShopTableRow Pack(::CurrencyType currency = CurrencyType::Gold, int itemId = 2) {
        // The defaults take the ordinary paid path: PayType 2 keeps the currency check on, and
        // item 2 avoids the toast-only rule of item 1. No dates are set, so tests without a sale
        // window need no clock set-up.
        ShopTableRow r;
        r.ShopID = 7;
        r.ItemID = itemId;
        r.Amount = 500;
        r.Type = 1;
        r.PayType = 2;
        r.CurrencyType = currency;
        r.Price = r.Price_Real = 100;
        r.Thumbnail = "Shop/Pack";
        return r;
    }
    // Gives the popup one frame before returning it. The result is null when nothing is open or
    // when another kind of popup is on top, so callers assert on it before use where that matters.
    PurchaseItemPopup* Open(const ShopTableRow& row) {
        session->Shop->ShowShopPopup(row, [this] { ++succeeded; });
        Frames(1);
        return Top<PurchaseItemPopup>();
    }
    // The last entry of the active list is the top popup. The cast yields null for another type,
    // which is how the reply test tells an error popup from the purchase popup beneath it.
    template <typename T>
    T* Top() const {
        const auto& open = PopupManager::Instance()->ActivePopups();
        return open.empty() ? nullptr : dynamic_cast<T*>(open.back().Popup.Get());
    }
    // Only compares addresses and never reads through the pointer, so it can be asked about a
    // popup that has already closed.
    bool IsOpen(const PopupBase* popup) const {
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (entry.Popup.Get() == popup) return true;
        return false;
    }
    // The button has a free part and a priced label, each with its own clickable component; the
    // press goes to the one being shown.
    static void Press(PurchaseItemPopup& popup) {
        CurrencyButton& button = *popup.ItemCurrencyButton;
        engine::GameObject& part = button.IsFreeShown() ? *button.Free : button.Label->GetGameObject();
        part.GetComponent<engine::Button>()->onClick.Invoke();
    }
    // One second of game time and of the server clock.
    void Second() {
        // The countdown waits in game time but works out what is left from the clock, so both have
        // to move together.
        deviceNow += std::chrono::seconds(1);
        eng.Step(1.0);
    }
    // An offset from the device clock, negative for the past: At(-60) is a minute ago.
    rk::tables::DateTime At(std::int64_t seconds) const {
        return rk::tables::DateTime(DeviceTime(seconds).ticks, rk::tables::DateTimeKind::Utc);
    }
    // A running total for the whole test that is never reset, so a test with several purchases
    // compares it with an earlier reading.
    std::size_t Sent() const { return Received<C2G::PurchaseShopItemReq>().size(); }

    // Raised by the callback that Open passes along, so it shows whether the caller was told of a
    // success.
    int succeeded = 0;
};

// One test covers both sides of the price limit: 99 held against a price of 100 must send nothing,
// and exactly 100 must be enough.
TEST_F(PurchaseItemPopupTest, ThePriceIsCheckedBeforeOneRequest) {
    // 99 of 100 held: the currency tooltip, once; nothing sent.
    Hold(CurrencyType::Gold, 99);
    PurchaseItemPopup* popup = Open(Pack());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrencyAmountText->GetText(), "500");
    EXPECT_TRUE(popup->CurrencyParent->ActiveSelf());
    EXPECT_FALSE(popup->PurchaseItemName->GetGameObject().ActiveSelf());
    Press(*popup);
    Frames(2);
    EXPECT_TRUE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    Press(*popup);  // with the tooltip shown a press does nothing
    Frames(2);
    EXPECT_EQ(Sent(), 0u);
    EXPECT_TRUE(IsOpen(popup));
    popup->Close();
    Frames(1);

    // Battle points (and item 1) short: the toast instead of the tooltip.
    for (const ShopTableRow& row : {Pack(CurrencyType::HellPoint), Pack(CurrencyType::Gold, 1)}) {
        // 99 Gold is still held here, so for item 1 the shortage is the same as before and only
        // the way it is reported differs.
        popup = Open(row);
        Press(*popup);
        Frames(1);
        EXPECT_EQ(Toast(), "Error_Shop_NotEnough");
        EXPECT_FALSE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
        popup->Close();
        Frames(1);
    }
    EXPECT_EQ(Sent(), 0u);

    // 100 held: one request with the product's id, behind the blocker.
    Hold(CurrencyType::Gold, 100);
    popup = Open(Pack());
    Press(*popup);
    // No reply has been set up for this request, so the blocker is still running when it is
    // checked below.
    ASSERT_TRUE(StepUntil([&] { return Sent() == 1; }));
    EXPECT_EQ(Received<C2G::PurchaseShopItemReq>().at(0).shopMasterID, 7);
    EXPECT_TRUE((TransparentLoading::RunningLoadings() > 0));
}

// Success and the closed sale period both close the popup, but only success reaches the caller's
// callback. Sold out leaves it open with a toast, while other codes, silence and a lost connection
// leave it open under an error popup.
TEST_F(PurchaseItemPopupTest, RepliesDecideWhatHappensToThePopup) {
    Hold(CurrencyType::Gold, 1000);
    struct Case {
        const char* name;
        std::optional<MsgErrorCode> code;  // none: the server stays silent
        bool popupOpen;
        const char* toast;
        bool errorPopup;
        int succeeded;
    };
    // The lost connection stays last, because it closes the server's connection and the loop does
    // not connect again.
    const Case cases[] = {
        {"success", MsgErrorCode::Success, false, "", false, 1},
        {"sold out", MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_LIMIT, true, "System_Shop_Fail_Already", false, 0},
        {"outside the window", MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_PERIOD, false, "System_Shop_Fail_Common", false, 0},
        {"another code", MsgErrorCode::InvalidErrorCode, true, "", true, 0},
        {"silence", std::nullopt, true, "", true, 0},
        {"lost connection", MsgErrorCode::ClientErrorSendFailed, true, "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the reply of the case before; otherwise the silent case would still be answered.
        server.ClearReply(MsgType::CtoG_PurchaseShopItemReq);
        // This code only marks the case in the table. It is not sent as a reply; the connection is
        // closed instead.
        const bool cut = c.code == MsgErrorCode::ClientErrorSendFailed;
        if (c.code && !cut) {
            C2G::PurchaseShopItemRes res;
            res.errorCode = *c.code;
            server.ReplyTo(MsgType::CtoG_PurchaseShopItemReq, res);
        }
        // A toast left from an earlier case would be read as this one's, and several cases expect
        // none.
        if (PopupManager::Instance()->ToastPopup()) PopupManager::Instance()->RemoveToast();
        succeeded = 0;
        const std::size_t before = Sent();
        PurchaseItemPopup* popup = Open(Pack());
        ASSERT_NE(popup, nullptr);
        Press(*popup);
        ASSERT_TRUE(StepUntil([&] { return Sent() == before + 1; }));
        // Cut only once the request has arrived, so the failure hits a purchase that is already
        // waiting for its reply.
        if (cut) server.CloseConnection();
        if (c.code) {
            ASSERT_TRUE(StepUntil([&] { return !(TransparentLoading::RunningLoadings() > 0); }));
        } else {
            // Without a reply only the timeout can lift the blocker, so time moves in whole
            // seconds. The limit of 12 keeps a blocker that never lifts from hanging the test.
            for (int i = 0; i < 12 && (TransparentLoading::RunningLoadings() > 0); ++i) Second();
        }
        Frames(2);
        EXPECT_EQ(IsOpen(popup), c.popupOpen);
        EXPECT_EQ(Toast(), c.toast);
        CommonPopup* error = Top<CommonPopup>();
        EXPECT_EQ(error != nullptr, c.errorPopup);
        if (error) {
            EXPECT_EQ(error->TitleText->GetText(), "Error_Popup_Title");
            // The code's name (a cut connection's code is the connection layer's to choose).
            if (!cut) {
                const std::string expected = c.code ? std::string(rk::EnumToString(*c.code)) : "ClientErrorSendTimeout";
                EXPECT_EQ(error->CaptionText->GetText(), expected);
            }
            error->Close();
        }
        EXPECT_EQ(succeeded, c.succeeded);
        // Some cases leave the purchase popup open, and the next one needs an empty list.
        PopupManager::Instance()->CloseAll();
        Frames(1);
    }
}

// Checks the window at opening first, then lets one run out while the popup is open.
TEST_F(PurchaseItemPopupTest, SaleWindows) {
    Hold(CurrencyType::Gold, 1000);
    struct Case {
        const char* name;
        std::int64_t start, end;  // seconds from now
        bool timer;
        bool buyable;
    };
    // 800 days are 69,120,000 s, more than LongWindowSeconds, so the first case is not tested
    // against its start. Two days are 172,800 s, so the timer shows and the start decides: an hour
    // ago is buyable, an hour ahead is not.
    const Case cases[] = {
        {"a long window before its start", 400 * 86400, 800 * 86400, false, true},
        {"two days left", -3600, 2 * 86400, true, true},
        {"not started, ends within a year", 3600, 2 * 86400, true, false},
        {"0 s left is ended", -3600, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopTableRow row = Pack();
        row.StartDate = At(c.start);
        row.EndDate = At(c.end);
        PurchaseItemPopup* popup = Open(row);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Timer->ActiveSelf(), c.timer);
        EXPECT_EQ(popup->IsPurchasePossible, c.buyable);
        if (c.timer && !c.buyable) {
            EXPECT_EQ(popup->TimerText->GetText(), "Shop_Desc_Limit");
            EXPECT_EQ(popup->TimerText->GetColor(), UIColorPalette::instance()->Text_Unavailable);
            Press(*popup);  // the toast and the close, nothing sent
            Frames(1);
            EXPECT_EQ(Toast(), "System_Shop_Fail_Common");
            EXPECT_FALSE(IsOpen(popup));
        }
        PopupManager::Instance()->CloseAll();
        Frames(1);
    }
    EXPECT_EQ(Sent(), 0u);

    // The last tick: a countdown that reaches less than a second ends the sale while open.
    ShopTableRow row = Pack();
    // Started a minute ago with 3 s left, so the popup opens as buyable with a running countdown.
    row.StartDate = At(-60);
    row.EndDate = At(3);
    PurchaseItemPopup* popup = Open(row);
    EXPECT_EQ(popup->TimerText->GetText(), TimeFormatter::GetRemainingTimeString(3, false));
    EXPECT_TRUE(popup->IsPurchasePossible);
    // The countdown passes 3, 2 and 1 and ends at 0 after the third second; the fourth step is
    // slack.
    for (int i = 0; i < 4; ++i) Second();
    EXPECT_FALSE(popup->IsPurchasePossible);
    EXPECT_EQ(popup->TimerText->GetText(), "Shop_Desc_Limit");
    // This press closes the popup only because the countdown replaced the click action wired at
    // opening.
    Press(*popup);
    Frames(1);
    EXPECT_FALSE(IsOpen(popup));
    EXPECT_EQ(Sent(), 0u);
}

// Checks that the record's type picks the content group to show, and that a reused popup or a
// record whose row is missing leaves no wrong group visible.
TEST_F(PurchaseItemPopupTest, ContentGroupsAndBadRecords) {
    PackageTableRow package;
    package.ID = 9001;
    package.Name = "Pack_Name";
    package.InfoPopupDesc = "Pack_Desc";
    package.Thumbnail = "Shop/Box";
    usertest::Load<PackageTable>({package});
    ShopTableRow box = Pack();
    // With type 8 the ItemID names a package, so it has to match the ID of the row loaded above.
    box.Type = 8;
    box.ItemID = 9001;
    PurchaseItemPopup* popup = Open(box);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->BoxParent->ActiveSelf());
    EXPECT_FALSE(popup->CurrencyParent->ActiveSelf());
    EXPECT_EQ(popup->PurchaseItemName->GetText(), "Pack_Name");
    EXPECT_EQ(popup->BoxExplainText->GetText(), "Pack_Desc");
    EXPECT_FALSE(popup->ItemCurrencyButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->BoxBuyCountObject->ActiveSelf());
    popup->Close();
    Frames(1);

    // The pooled popup reopened for a currency pack shows no trace of the box.
    popup = Open(Pack());
    EXPECT_FALSE(popup->BoxParent->ActiveSelf());
    EXPECT_TRUE(popup->CurrencyParent->ActiveSelf());
    EXPECT_TRUE(popup->ItemCurrencyButton->GetGameObject().ActiveSelf());
    popup->Close();
    Frames(1);

    // Unknown package, unknown item of a power shot, a type without content: logged, every group
    // hidden, no price wired, no crash.
    ShopTableRow missingBox = box;
    // No package with this ID was loaded, so the lookup finds no row.
    missingBox.ItemID = 4242;
    ShopTableRow shot = Pack();
    shot.Type = 10;
    shot.ItemID = 777;
    for (const ShopTableRow& row : {missingBox, shot}) {
        popup = Open(row);
        ASSERT_NE(popup, nullptr);
        for (auto* group : {&popup->BoxParent, &popup->PowerShotParent, &popup->CurrencyParent})
            EXPECT_FALSE((*group)->ActiveSelf());
        Press(*popup);
        Frames(1);
        EXPECT_EQ(Sent(), 0u);
        popup->Close();
        Frames(1);
    }
    // Unit and skin kinds without their popups registered open nothing.
    ShopPurchaseInfo unit;
    unit.Type = 2;
    AccountPopups().ShowPurchasePopup(PurchasePopupKind::Unit, unit, {});
    // Every popup opened earlier was closed, so any count above 0 would come from this call.
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
}

}  // namespace
}  // namespace lobbytest
