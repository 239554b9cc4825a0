/*
 * Checks the tooltip contents: the battle token countdown as a plain computation, and the bubble,
 * currency and season tooltips as components on engine objects. The component tests build their
 * object inactive, assign its fields, and then activate it, since activation is what makes a
 * tooltip fill itself or hook up its button. The shop opener, page history and season source are
 * global, so each test that replaces one puts it back before its locals go out of scope.
 */
#include "client/RakmoorsContentUI/Tooltips.h"

#include <gtest/gtest.h>

#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsContentUI/ScreenInterfaces.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Strings.h"

namespace {

constexpr std::int64_t S = 10'000'000;  // ticks per second

TEST(TooltipBattleToken, NextChargeByDivision) {
    // The three patterns serve different ranges: hours and minutes from one hour up, minutes and
    // seconds below that, and seconds alone under a minute.
    const TooltipBattleToken::Texts texts{"Next:", "FULL", "{0}h {1}m", "{0}m {1}s", "{0}s"};
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const std::int64_t now = 638'000'000'000'000'000;
    struct Case {
        const char* what;
        bool full;
        std::int64_t last;
        std::int32_t period;
        TooltipBattleToken::Label label;
    };
    // Time left is the period minus the elapsed time modulo the period. With 2358 s elapsed and a
    // period of 600 s, the remainder is 558 and 42 s are left; exactly 600 s elapsed leaves a full
    // 10 minutes, not zero. The 26 h case has 25 h 1 min left but prints 1h, as whole days are
    // dropped from the hours. A period of zero or less skips the division and shows the bare
    // prefix.
    for (const Case& c : {
             Case{"full", true, now - 5 * S, 600, {"FULL", blue}},
             Case{"2 h 5 min", false, now - (3 * 3600 - 2 * 3600 - 5 * 60) * S, 3 * 3600, {"Next: 2h 5m", red}},
             Case{"5 min 3 s", false, now - (600 - 303) * S, 600, {"Next: 5m 3s", red}},
             Case{"42 s", false, now - (600 - 42) * S, 600, {"Next: 42s", red}},
             Case{"several periods past", false, now - 3 * 600 * S - (600 - 42) * S, 600, {"Next: 42s", red}},
             Case{"on a boundary", false, now - 600 * S, 600, {"Next: 10m 0s", red}},
             Case{"a day away keeps the hours part", false, now - (26 * 3600 - 25 * 3600 - 60) * S, 26 * 3600, {"Next: 1h 1m", red}},
             Case{"no period", false, now - 1000 * S, 0, {"Next:", red}},
             Case{"negative period", false, now, -5, {"Next:", red}},
         }) {
        EXPECT_EQ(TooltipBattleToken::Compute(c.full, c.last, c.period, now, texts, red, blue), c.label) << c.what;
    }
}

class TooltipTest : public clienttest::CoreFixture {};

TEST_F(TooltipTest, BubbleHidesItsPartsAndFillsItsTextsAFrameLater) {
    engine::GameObject& go = eng.CreateObject("Bubble");
    go.SetActive(false);
    auto& group = go.AddComponent<TooltipBubbleUIGroup>();
    group.TitleImage = &go.CreateChild("TitleImage");
    group.Season = &go.CreateChild("Season");
    group.TitleText = &go.CreateChild("Title").AddComponent<engine::Text>();
    group.DescText = &go.CreateChild("Desc").AddComponent<engine::Text>();
    group.DescText->SetText("kept");
    auto& bubble = go.AddComponent<TooltipBubble>();
    bubble.Title = "Hello";
    go.SetActive(true);
    EXPECT_FALSE(group.TitleImage->ActiveSelf());
    EXPECT_FALSE(group.Season->ActiveSelf());
    Frames(1);
    // After one frame the title must still be empty; the text arrives only with the second.
    EXPECT_EQ(group.TitleText->GetText(), "");
    Frames(1);
    EXPECT_EQ(group.TitleText->GetText(), "Hello");
    EXPECT_EQ(group.DescText->GetText(), "kept");  // empty content leaves it
}

TEST_F(TooltipTest, CurrencyShortcutOpensTheShopOnGoods) {
    int opened = 0;
    // This global opener captures a local counter by reference, so it is emptied again at the end
    // of the test.
    ShopScreenGoods::OpenOnGoods() = [&] { ++opened; };
    engine::GameObject& go = eng.CreateObject("Currency");
    go.SetActive(false);
    auto& tip = go.AddComponent<TooltipCurrency>();
    tip.PurchaseCurrencyButton = &go.AddComponent<engine::Button>();
    go.SetActive(true);
    tip.PurchaseCurrencyButton->onClick.Invoke();
    EXPECT_EQ(opened, 1);

    // On the shop page the shortcut switches the shown shop to goods: no second shop page.
    struct Shop : ScreenBase, ShopScreenGoods {
        int goods = 0;
        void GoToGoods() override { ++goods; }
    };
    auto& shop = eng.CreateObject("Shop").AddComponent<Shop>();
    auto page = std::make_shared<UIController::History>();
    page->screen = &shop;
    // History and position are static and will point at a page of this test, so both are saved
    // here and restored after the checks.
    const auto savedHistories = UIController::histories;
    const auto savedPos = UIController::CurrentPos;
    UIController::histories = {page};
    // The position is an index into the history, so 0 makes the shop the page on screen.
    UIController::CurrentPos = 0;
    tip.PurchaseCurrencyButton->onClick.Invoke();
    EXPECT_EQ(shop.goods, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(UIController::histories.size(), 1u);
    UIController::histories = savedHistories;
    UIController::CurrentPos = savedPos;
    ShopScreenGoods::OpenOnGoods() = {};
}

// Returns whatever progress the test last set, so the season can advance without a real source.
struct FakePass : SeasonPassSource {
    SeasonPassProgress progress;
    SeasonPassProgress Current() const override { return progress; }
};

TEST_F(TooltipTest, SeasonShowsThePhaseOrTheCompletion) {
    FakePass pass;
    SeasonPassSource::Installed() = &pass;
    engine::GameObject& go = eng.CreateObject("Season");
    go.SetActive(false);
    auto& tip = go.AddComponent<TooltipSeason>();
    tip.RakmoorPassText = &go.CreateChild("Pass").AddComponent<engine::Text>();
    tip.SeasonEndText = &go.CreateChild("End").AddComponent<engine::Text>();
    // Steps count from 0 while the text counts from 1, so step 4 of 10 reads as phase 5.
    pass.progress = {4, 10, 638'000'000'000'000'000};
    go.SetActive(true);
    EXPECT_EQ(tip.RakmoorPassText->GetText(), Strings::Format("Season_UI_PassPhase", 5));
    // Only the beginning of the text is compared, a find result of 0 meaning that it starts with
    // the label; the time after it is not checked.
    EXPECT_EQ(tip.SeasonEndText->GetText().rfind(Strings::Get("RakmoarPass_UI_EndTime") + " : ", 0), 0u);
    pass.progress.currentStep = 9;  // the last step: step = count - 1
    // Switching the object off and on makes the tooltip read the changed progress.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(tip.RakmoorPassText->GetText(), Strings::Get("Season_UI_PassComplete"));
    SeasonPassSource::Installed() = nullptr;
}

}  // namespace
