// The price widget: the free mark, one or two prices with the icon, the tint against the price
// paid, and the click event that a set-up never duplicates.
#include <gtest/gtest.h>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/Lobby/tests/PaletteProvider.h"
#include "client/User/CurrencyStructure.h"
#include "protocol/C2G/AccountChange.h"

namespace lobbytest {
namespace {

// A price button with a palette installed, and helpers that set the amount held and reduce what
// the button shows to one short string. The palette is reached through a static instance, so the
// destructor resets it rather than leave it to the next test.
class CurrencyButtonTest : public LobbyTest {
protected:
    CurrencyButtonTest() {
        InstallPalette(eng);
        auto& root = eng.CreateObject("Root");
        root.MakeRect();
        button = &BuildCurrencyButton(root, "Price", {0, 0}, {200, 60});
        Frames(1);
    }
    ~CurrencyButtonTest() override { UIColorPalette::Reset(); }
    // Sets the amount through a dispatched currency message, not by writing to the session, so the
    // button reads it from where that message's handling puts it.
    void Hold(::CurrencyType type, int amount) {
        C2G::ChangeCurrencySig sig;
        CurrencyInfo info;
        info.amount = amount;
        rk::proto::EnsurePresent(sig.currencies).Insert(type, info);
        Dispatch(sig);
    }
    // Any name other than "normal" and "sale" gives the real price, the one paid in a sale pair.
    const engine::Text& Text(const char* which) const {
        CurrencyLabel& label = *button->Label;
        if (std::string_view(which) == "normal") return *label.NormlPriceText;
        if (std::string_view(which) == "sale") return *label.SalePriceText;
        return *label.SaleRealPriceText;
    }
    // "free", or "<normal>" / "<sale>|<real>" with a "*" when the price paid is tinted.
    std::string Shown() const {
        // "both" and "nothing" are states no case expects, so a button that shows the free mark
        // and the label together, or neither, fails with a readable word.
        if (button->IsFreeShown()) return button->IsLabelShown() ? "both" : "free";
        if (!button->IsLabelShown()) return "nothing";
        // The price paid is the normal text when that one is active, otherwise the real price of
        // the pair.
        const engine::Text& paid = Text("normal").GetGameObject().ActiveSelf() ? Text("normal") : Text("real");
        std::string s = Text("normal").GetGameObject().ActiveSelf()
                            ? Text("normal").GetText()
                            : Text("sale").GetText() + "|" + Text("real").GetText();
        if (paid.GetColor() == UIColorPalette::instance()->Text_Unavailable) s += "*";
        return s;
    }
    CurrencyButton* button = nullptr;
};

// `price` is the list price and `real` the one paid. Different values make the button show a pair,
// equal ones a single price.
ShopTableRow Shop(int payType, ::CurrencyType currency, int price, int real) {
    ShopTableRow r;
    r.ShopID = 1;
    r.PayType = payType;
    r.CurrencyType = currency;
    r.Price = price;
    r.Price_Real = real;
    return r;
}

// Works around 100 gold held: a price of 100 can be paid and stays plain, 101 is one short and
// gets the tint. In the pair 120|100 the list price is above the amount, yet nothing is tinted
// because only the 100 counts.
TEST_F(CurrencyButtonTest, RowsDecideFreePricesAndTint) {
    Hold(CurrencyType::Gold, 100);
    DailyShopTableRow daily;
    daily.CurrencyType = CurrencyType::Gold;
    // Equal prices keep these rows in the single-price form, so the expected strings have no "|".
    daily.Price = daily.Price_Real = 150;
    WeeklyShopTableRow weekly;
    weekly.CurrencyType = CurrencyType::Gold;
    weekly.Price = weekly.Price_Real = 100;
    ConditionalShopTableRow conditional;
    conditional.CurrencyType = CurrencyType::Gold;
    conditional.Price = conditional.Price_Real = 101;
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* shown;
    };
    // The cases share one button and run in order. The last one relies on this: it follows the
    // tinted 250 and shows that a price of 50 clears the tint.
    const Case cases[] = {
        {"pay type 0 is free whatever the price", [&] { const ShopTableRow r = Shop(0, CurrencyType::Gold, 500, 500); button->Setup(&r); }, "free"},
        {"sale pair, tint against the price paid", [&] { const ShopTableRow r = Shop(2, CurrencyType::Gold, 120, 100); button->Setup(&r); }, "120|100"},
        {"one short is tinted", [&] { const ShopTableRow r = Shop(2, CurrencyType::Gold, 101, 101); button->Setup(&r); }, "101*"},
        {"pay type 1 is never tinted", [&] { const ShopTableRow r = Shop(1, CurrencyType::Gold, 900, 900); button->Setup(&r); }, "900"},
        {"daily slot 2 pays", [&] { daily.Slot = 2; button->Setup(&daily); }, "150*"},
        {"daily slot 1 is free", [&] { daily.Slot = 1; button->Setup(&daily); }, "free"},
        {"weekly at exactly the amount held", [&] { button->Setup(&weekly); }, "100"},
        {"conditional one short", [&] { button->Setup(&conditional); }, "101*"},
        {"price 0 is free", [&] { button->Setup(1, 0); }, "free"},
        {"negative price is free", [&] { button->Setup(1, -5); }, "free"},
        {"price 1", [&] { button->Setup(1, 1); }, "1"},
        {"price above the amount", [&] { button->Setup(1, 250); }, "250*"},
        {"a tint never lingers", [&] { button->Setup(1, 50); }, "50"},
    };
    for (const Case& c : cases) {
        c.setup();
        EXPECT_EQ(Shown(), c.shown) << c.name;
    }
    // The icon is the currency's; currency 0 hides it.
    button->Setup(0, 10);
    // Hidden first and shown again by the next set-up, so both directions are covered.
    EXPECT_FALSE(button->Label->CurrencyIcon->GetGameObject().ActiveSelf());
    button->Setup(1, 10);
    EXPECT_TRUE(button->Label->CurrencyIcon->GetGameObject().ActiveSelf());
    // The list price keeps its own colour when the price paid is tinted.
    const ShopTableRow r = Shop(2, CurrencyType::Gold, 300, 200); button->Setup(&r);
    // 200 is paid and 100 held, so the star belongs to the second number.
    EXPECT_EQ(Shown(), "300|200*");
    EXPECT_NE(Text("sale").GetColor(), UIColorPalette::instance()->Text_Unavailable);
}

// With nothing held, a price of 999 would be tinted; switching UseEnoughCurrencyColor off keeps it
// plain.
TEST_F(CurrencyButtonTest, OffColourAndMissingRows) {
    Hold(CurrencyType::Gold, 0);
    button->UseEnoughCurrencyColor = false;
    button->Setup(1, 999);
    EXPECT_EQ(Shown(), "999");
    // A missing row changes nothing.
    button->Setup(static_cast<const ShopTableRow*>(nullptr));
    // The casts pick the overload, since a bare nullptr would fit several of them.
    button->Setup(static_cast<const DailyShopTableRow*>(nullptr));
    button->Setup(static_cast<const WeeklyShopTableRow*>(nullptr));
    button->Setup(static_cast<const ConditionalShopTableRow*>(nullptr));
    EXPECT_EQ(Shown(), "999");
}

// The label and the free mark each have their own engine button, and both must lead to the one
// event set last. Set-ups come between the presses, so the count also shows that Setup neither
// drops the event nor adds it again.
TEST_F(CurrencyButtonTest, OneClickEventWhicheverPartIsPressed) {
    int first = 0, second = 0;
    button->Label->GetGameObject().GetComponent<engine::Button>()->onClick.Invoke();  // no subscriber yet
    button->SetButtonEvent([&] { ++first; });
    button->SetButtonEvent([&] { ++second; });  // replaces
    button->Setup(1, 10);
    button->Label->GetGameObject().GetComponent<engine::Button>()->onClick.Invoke();
    button->Setup(1, 0);
    // Price 0 brings up the free mark, so the second press goes through its button.
    button->Free->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(first, 0);
    // One call from the label and one from the free mark; a duplicated subscription would give
    // more than 2.
    EXPECT_EQ(second, 2);
}

}  // namespace
}  // namespace lobbytest
