// The lobby's numbers: the currency bar (pending amounts subtracted, the count-up with its one
// stack sound and halves-to-even steps, a refresh that replaces a running count-up) and the
// trophy gauge (the step lookup, the resting state, the after-match animation across a step).
#include "client/Lobby/tests/LobbyTestFixture.h"

#include <cmath>
#include <set>

#include "client/Lobby/LobbyHeadUpDisplay.h"
#include "client/Lobby/LobbyTrophyGauge.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/PilotStructure.h"
#include "protocol/C2G/AccountChange.h"
#include "platform/engine/Audio.h"
#include "tables/TrophyTables.h"

namespace lobbytest {
namespace {

class NumbersTest : public LobbyTest {
protected:
    NumbersTest() {
        stack = std::make_shared<engine::AudioClip>();
        stack->name = "stack";
        stack->length = 0.3;
        GameObject& root = eng.CreateObject("Bar");
        // The bar stays inactive until its currency groups are filled in. Each test activates it,
        // and only then does it become the current display.
        root.SetActive(false);
        root.MakeRect();
        for (const char* name : {"Gold", "Diamond"}) {
            GameObject& group = root.CreateChild(name);
            group.MakeRect();
            group.AddComponent<engine::Button>();
            group.CreateChild("Text").AddComponent<engine::Text>().SetText("0");
            group.CreateChild("ToolTip");
        }
        hud = &root.AddComponent<LobbyHeadUpDisplay>();
        LobbyHeadUpDisplay::CurrencyGroup gold;
        gold.CurrencyType = CurrencyType::Gold;
        gold.CommonElement.GameObj = engine::Ref<GameObject>(root.Find("Gold"));
        // Only the gold group gets the clip, so each source that StackSounds finds comes from a
        // gold count-up.
        gold.CommonElement.StackupSfx = stack;
        hud->Currencies.push_back(gold);
        LobbyHeadUpDisplay::CurrencyGroup diamond;
        diamond.CurrencyType = CurrencyType::FreeDiamond;
        diamond.CommonElement.GameObj = engine::Ref<GameObject>(root.Find("Diamond"));
        hud->Currencies.push_back(diamond);
        bar = &root;
    }
    using GameObject = engine::GameObject;
    // Changes the account's amount and leaves the bar's text alone: the old number stays until a
    // RefreshText call. The count-up tests rely on this to have a start value that differs from
    // the target.
    void SetGold(int amount) {
        C2G::LoginRes res = Login();
        auto& currencies = rk::proto::EnsurePresent(rk::proto::EnsurePresent(res.playerInfo).currencies);
        CurrencyInfo info;
        info.amount = amount;
        currencies.Set(CurrencyType::Gold, info);
        Dispatch(res);
    }
    std::string GoldText() const { return bar->Find("Gold/Text")->GetComponent<engine::Text>()->GetText(); }
    // Sources that played the stack clip so far.
    std::size_t StackSounds() {
        for (auto* source : eng.FindObjectsOfType<engine::AudioSource>(true))
            if (source->clip == stack) stackSources.insert(source);
        return stackSources.size();
    }
    std::shared_ptr<engine::AudioClip> stack;
    std::set<engine::AudioSource*> stackSources;
    LobbyHeadUpDisplay* hud = nullptr;
    GameObject* bar = nullptr;
};

TEST_F(NumbersTest, CurrencyBarSubtractsPendingAndCountsUpWithOneSound) {
    (void)SoundManager::Instance();
    SetGold(1250);
    // With 250 still pending, enabling the bar shows 1250 − 250 = 1000.
    session->LobbyReward->SetCurrency(CurrencyType::Gold, 250);
    bar->SetActive(true);
    EXPECT_EQ(LobbyHeadUpDisplay::Instance(), hud);
    EXPECT_EQ(HeadUpDisplay::Current(), hud);
    EXPECT_EQ(GoldText(), "1000");
    EXPECT_EQ(bar->Find("Diamond/Text")->GetComponent<engine::Text>()->GetText(), "0");

    // With nothing pending the target becomes 1250 while the text still says 1000, which leaves
    // 250 to count up.
    session->LobbyReward->SetCurrency(CurrencyType::Gold, 0);
    // A delay of 0.5 s and a count of 1 s end after 1.5 s; the loop below runs 120 × 0.05 = 6 s,
    // well past that.
    hud->RefreshText(0.5f, 1.0f);
    std::vector<std::string> shown;
    for (int i = 0; i < 120; ++i) {
        eng.Step(0.05);
        StackSounds();
        // Stores a text only when it changes. Three or more entries therefore mean that at least
        // one value between 1000 and 1250 was seen.
        if (shown.empty() || shown.back() != GoldText()) shown.push_back(GoldText());
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "1000");
    EXPECT_EQ(shown.back(), "1250");
    EXPECT_EQ(StackSounds(), 1u);
    // Nothing moves before the delay: the first change comes after 0.5 s.
    // An animated refresh whose target is shown writes it and starts nothing.
    hud->RefreshText(LobbyHeadUpDisplay::defaultContext);
    // 12 × 0.05 = 0.6 s of frames, in which a wrongly started count-up could add a second source.
    for (int i = 0; i < 12; ++i) {
        eng.Step(0.05);
        StackSounds();
    }
    EXPECT_EQ(StackSounds(), 1u);
    // A disabled bar is no longer the current one.
    bar->SetActive(false);
    EXPECT_EQ(HeadUpDisplay::Current(), nullptr);
    EXPECT_EQ(LobbyHeadUpDisplay::Instance(), nullptr);
}

TEST_F(NumbersTest, CountUpStepsRoundHalvesToEvenAndALaterRefreshReplacesIt) {
    bar->SetActive(true);
    EXPECT_EQ(GoldText(), "0");
    SetGold(3);
    // No delay and a count of 0.5 s, which is six frames of 1/12 s.
    hud->RefreshText(CurrencyType::Gold, LobbyHeadUpDisplay::TextAnimationContext{0, 0.5f});
    // Frames of 1/12 s: 3 × elapsed / 0.5 is 0.5, 1, 1.5, 2, 2.5: shown 0, 1, 2, 2, 2, then 3.
    std::vector<std::string> shown{GoldText()};
    for (int i = 0; i < 8; ++i) {
        eng.Step(1.0 / 12);
        shown.push_back(GoldText());
    }
    // Nine entries: one before the first step and one after each of the eight. Rounding halves up
    // would give 1 after the first frame (0.5) and 3 after the fifth (2.5); halves to even give 0
    // and 2.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "1", "2", "2", "2", "3", "3", "3"}));

    // A push in the middle of a count-up ends it at once with the new amount.
    SetGold(500);
    hud->RefreshText(CurrencyType::Gold, LobbyHeadUpDisplay::TextAnimationContext{0, 10});
    eng.Step(0.5);
    // Half a second is a twentieth of the 10 s count, so the text is still far from its target.
    EXPECT_NE(GoldText(), "500");
    // The overload without a context writes the amount at once and ends the running count-up.
    hud->RefreshText(CurrencyType::Gold);
    EXPECT_EQ(GoldText(), "500");
    // The position is taken after the replacement. One second later both text and height must be
    // the same; a count-up still running would write its own number over 500.
    const float restY = bar->Find("Gold/Text")->GetTransform().LocalPosition().y;
    eng.Step(1);
    EXPECT_EQ(GoldText(), "500");
    EXPECT_EQ(bar->Find("Gold/Text")->GetTransform().LocalPosition().y, restY);
    // The currency push refreshes the bar after the account model took it.
    C2G::ChangeCurrencySig push;
    CurrencyInfo pushed;
    pushed.amount = 777;
    rk::proto::EnsurePresent(push.currencies).Set(CurrencyType::Gold, pushed);
    // No RefreshText call follows, so the new text can only come from the handling of the push.
    Dispatch(push);
    EXPECT_EQ(GoldText(), "777");
    // Zero or less shows 0 less the pending amount; a type without a group is ignored.
    SetGold(0);
    hud->RefreshText();
    EXPECT_EQ(GoldText(), "0");
    hud->RefreshText(CurrencyType::BattleToken, LobbyHeadUpDisplay::defaultContext);
    EXPECT_FALSE(hud->HasDisplayForCurrency(CurrencyType::BattleToken));
    // Unlike the type without a group above, which is ignored, a type that this method does not
    // accept is an error for the caller.
    EXPECT_THROW(hud->EnableDesignatedMintingTicket(DunmothCurrencyType::AwakeningCore_1), std::invalid_argument);
}

// ---- trophy gauge ----------------------------------------------------------------------------------------

class TrophyGaugeTest : public NumbersTest {
protected:
    // Builds a road of four steps at 0, 100, 250 and 500 with UnitId −1, plus one row for unit 101
    // at 40 that Road() must leave out. If it stayed in, 99 trophies would reach 40 and not 0.
    TrophyGaugeTest() {
        std::vector<TrophyLeagueTableRow> rows;
        int id = 1, step = 0;
        for (int trophy : {0, 100, 250, 500}) {
            TrophyLeagueTableRow r;
            r.Id = id++;
            r.UnitId = -1;
            r.Step = step++;
            r.Trophy = trophy;
            rows.push_back(r);
        }
        TrophyLeagueTableRow pilotRow;
        pilotRow.Id = 99;
        pilotRow.UnitId = 101;
        pilotRow.Trophy = 40;
        rows.push_back(pilotRow);
        usertest::Load<TrophyLeagueTable>(rows);
        GameObject& root = eng.CreateObject("Trophy");
        // Kept inactive until the three references are set, so that the view is first enabled with
        // all of them in place.
        root.SetActive(false);
        GameObject& gaugeGo = root.CreateChild("Gauge");
        gauge = &gaugeGo.AddComponent<CommonGaugeBar>();
        view = &root.AddComponent<LobbyTrophyGauge>();
        view->TrophyGauge = engine::Ref<CommonGaugeBar>(gauge);
        view->TrophyCount = engine::Ref<engine::Text>(&root.CreateChild("Count").AddComponent<engine::Text>());
        view->NextRewardImage = engine::Ref<engine::Image>(&root.CreateChild("Reward").AddComponent<engine::Image>());
        root.SetActive(true);
    }
    // The total is what the pilot's record holds after the match, and pending is the part not yet
    // shown. The view starts from total − pending, so a loss is passed as a negative pending
    // value.
    void SetTrophies(int total, int pending) {
        C2G::LoginRes res = Login();
        auto& pilots = rk::proto::EnsurePresent(rk::proto::EnsurePresent(res.playerInfo).pilots);
        pilots.Set(107, PilotRecord(107, 1, 0, total));
        Dispatch(res);
        session->LobbyReward->Trophy = pending;
    }
    CommonGaugeBar* gauge = nullptr;
    LobbyTrophyGauge* view = nullptr;
};

TEST_F(TrophyGaugeTest, StepLookupFollowsFileOrder) {
    const auto road = LobbyTrophyGauge::Road();
    ASSERT_EQ(road.size(), 4u);
    struct Case {
        int v, reached, after;
    };
    // Reached gives the last step at or below the value, so 100 already reaches 100. After gives
    // the first step above it, and from the last step on it stays on that step: 500 and 900 both
    // give 500.
    for (const Case c : {Case{0, 0, 100}, Case{99, 0, 100}, Case{100, 100, 250}, Case{499, 250, 500}, Case{500, 500, 500}, Case{900, 500, 500}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(LobbyTrophyGauge::Reached(road, c.v)->Trophy, c.reached);
        EXPECT_EQ(LobbyTrophyGauge::After(road, c.v)->Trophy, c.after);
    }
    // Below the first step there is no row, so a caller that can pass a negative value has to
    // check for null.
    EXPECT_EQ(LobbyTrophyGauge::Reached(road, -1), nullptr);
    // 90 is the value before the match and 260 the one after it. The previous step is the road's
    // row before the current one (100 before 250), not the step held before the match (0).
    const auto l = LobbyTrophyGauge::GetTrophyLeagues(road, 90, 260);
    EXPECT_EQ(l.max->Trophy, 500);
    EXPECT_EQ(l.beforeMatch->Trophy, 0);
    EXPECT_EQ(l.nextOfBeforeMatch->Trophy, 100);
    EXPECT_EQ(l.current->Trophy, 250);
    EXPECT_EQ(l.previous->Trophy, 100);
    EXPECT_EQ(l.next->Trophy, 500);
}

TEST_F(TrophyGaugeTest, RestingStateShowsThePreMatchValue) {
    struct Case {
        int total, pending;
        float shown, fill;
        const char* text;
    };
    // Shown holds the trophies themselves while the fill is relative to the step: 175 lies between
    // 100 and 250, so (175 − 100) / 150 = 0.5. A pending amount above the total is cut to 0, and a
    // completed road shows a full gauge of 1. That case stays last because the image check after
    // the loop reads the state it leaves.
    for (const Case c : {Case{130, 40, 90, 0.9f, "90"}, Case{175, 0, 175, 0.5f, "175"}, Case{10, 40, 0, 0, "0"}, Case{700, 0, 1, 1, "700"}}) {
        SCOPED_TRACE(c.total);
        SetTrophies(c.total, c.pending);
        view->UpdateUI();
        EXPECT_FLOAT_EQ(gauge->Shown(), c.shown);
        EXPECT_NEAR(gauge->FillAmount(), c.fill, 1e-4);
        EXPECT_EQ(view->TrophyCount->GetText(), c.text);
    }
    // Road completed: no reward image.
    EXPECT_FALSE(view->NextRewardImage->GetGameObject().ActiveSelf());
}

TEST_F(TrophyGaugeTest, AfterMatchAnimationCrossesOneStep) {
    (void)SoundManager::Instance();
    struct Case {
        const char* name;
        int total, pending;
        // The gauge values here are relative to the step, unlike at rest. A total of 130 with 40
        // pending starts at 90 of 100; 240 with −20 pending starts at 260, which is 10 of the 250
        // between 250 and 500.
        float from, midShown, midMax, endShown, endMax;
    };
    // Thresholds 0, 100, 250, 500: up fills 90 -> 100 of 100, then 0 -> 30 of 150; down drains
    // 10 -> 0 of 250, then 150 -> 140 of 150; within a step one call of 0.5 s.
    const Case cases[] = {
        {"+40 from 90", 130, 40, 90, 100, 100, 30, 150},
        {"-20 from 260", 240, -20, 10, 0, 250, 140, 150},
        {"same step", 150, 20, 30, 50, 150, 50, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTrophies(c.total, c.pending);
        view->StartRoutine(view->GaugeProcess(), "gauge");
        for (int i = 0; i < 36; ++i) eng.Step(1.0 / 80);  // 0.45 s: 90 % into the first call
        // The slack is the tenth of the way still to go, plus 0.01. From 90 to 100 an even fill
        // stands at 99 here, and 1.01 is allowed; from 30 to 50 it stands at 48, and 2.01 is
        // allowed.
        EXPECT_NEAR(gauge->Shown(), c.midShown, std::abs(c.midShown - c.from) * 0.1 + 0.01);
        EXPECT_FLOAT_EQ(gauge->Maximum(), c.midMax);
        // Two more seconds cover the rest of the first call and the whole second one.
        for (int i = 0; i < 120; ++i) eng.Step(1.0 / 60);
        EXPECT_NEAR(gauge->Shown(), c.endShown, 0.01);
        EXPECT_FLOAT_EQ(gauge->Maximum(), c.endMax);
        // The routine has to be finished before the next case starts its own on the same view.
        EXPECT_EQ(view->RunningRoutineCount(), 0u);
    }
}

TEST_F(TrophyGaugeTest, TrophyNumberCountsUpAndEndsOnTheTotal) {
    SetTrophies(13, 3);
    // Counts from 10 by 3 over 0.5 s with no delay, the same six frames of 1/12 s as in the
    // currency test.
    view->StartRoutine(view->AnimateTextChanging(10, 3, 0.5f, 0), "count");
    std::vector<std::string> shown{view->TrophyCount->GetText()};
    for (int i = 0; i < 7; ++i) {
        eng.Step(1.0 / 12);
        shown.push_back(view->TrophyCount->GetText());
    }
    // The unrounded values are 10.5, 11, 11.5, 12, 12.5 and 13. Halves go to the even neighbour,
    // so 10.5 shows 10 while 11.5 and 12.5 both show 12. The first entry is read before any step,
    // and the last shows that the text stays on the total.
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "10", "11", "12", "12", "12", "13", "13"}));
}

}  // namespace
}  // namespace lobbytest
