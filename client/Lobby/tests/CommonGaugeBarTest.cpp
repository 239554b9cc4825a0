// The value bar: the plain, range and count forms, the halves-to-even steps of a count, a count
// that starts only while the bar's own flag is on, and a second count replacing a running one.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/Lobby/CommonGaugeBar.h"

namespace lobbytest {
namespace {

class GaugeBarTest : public LobbyTest {
protected:
    GaugeBarTest() {
        engine::GameObject& go = eng.CreateObject("Gauge");
        bar = &go.AddComponent<CommonGaugeBar>();
        fill = &go.CreateChild("Fill").AddComponent<engine::Image>();
        text = &go.CreateChild("Text").AddComponent<engine::Text>();
        sub = &go.CreateChild("Sub").AddComponent<engine::Text>();
        bar->Gauge = engine::Ref<engine::Image>(fill);
        bar->GaugeText = engine::Ref<engine::Text>(text);
        bar->SubText = engine::Ref<engine::Text>(sub);
    }
    CommonGaugeBar* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::Text *text = nullptr, *sub = nullptr;
};

TEST_F(GaugeBarTest, PlainAndRangeForms) {
    struct Plain {
        GaugeData data;
        float fill;
        const char* text;
    } plain[] = {
        {{3, 25, 100}, 0.25f, "25/100"},
        {{0, 7, 0}, 1.0f, "7 / Max"},   // at its limit: full
        {{0, 0, 0}, 0.0f, "0 / Max"},   // 0 of 0: empty, no NaN
        {{0, 150, 100}, 1.0f, "150/100"},
        {{0, -5, 100}, 0.0f, "-5/100"},
    };
    for (const Plain& c : plain) {
        bar->SetData(c.data);
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.fill) << c.text;
        EXPECT_EQ(text->GetText(), c.text);
        EXPECT_EQ(sub->GetText(), std::to_string(c.data.SubValue));
        EXPECT_EQ(bar->CurrentValue, c.data.CurrentValue);
    }
    struct Range {
        int min, max, value;
        float fill;
        const char* text;
    } range[] = {
        {100, 200, 150, 0.5f, "150/200"}, {100, 200, 250, 1.0f, "250/200"}, {100, 200, 50, 0.0f, "50/200"},
        {1, 1, 1, 0.0f, "1/1"},  // equal ends: empty
        {-10, 0, -5, 0.5f, "-5 / Max"},
    };
    bar->CurrentValue = 42;
    for (const Range& c : range) {
        bar->SetData(nullptr, c.min, c.max, c.value, 9);
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.fill) << c.text;
        EXPECT_EQ(text->GetText(), c.text);
        EXPECT_EQ(sub->GetText(), "9");
    }
    EXPECT_EQ(bar->CurrentValue, 42);  // the range form leaves it
}

TEST_F(GaugeBarTest, CountFormCountsInHalvesToEvenSteps) {
    struct Case {
        int current, max, add;
        float duration;
        bool currentOnly;
        int added;
        const char* first;
        const char* last;
        int end;
    } cases[] = {
        {10, 100, 20, 0.5f, false, 0, "10/100", "30/100", 30},
        {10, 100, -20, 0.5f, false, 0, "10/100", "-10/100", -10},
        {10, 100, 5, 0, false, 0, "15/100", "15/100", 15},  // duration 0: at the end at once
        {10, 100, 20, 0.5f, true, 1000, "1010", "1030", 30},
        {10, 100, 0, 0.5f, false, 0, "10/100", "10/100", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        bar->SetData(c.current, c.max, 0, c.add, c.duration, 0, c.currentOnly, c.added);
        EXPECT_EQ(text->GetText(), c.first);
        for (int i = 0; i < 40; ++i) eng.Step(1.0 / 60);
        EXPECT_EQ(text->GetText(), c.last);
        EXPECT_EQ(bar->CurrentValue, c.end);
        EXPECT_FALSE(bar->Counting());
    }
    // -20 over 1 s in steps of 1/8 s: -2.5 is taken to -2, -7.5 to -8 (halves to even).
    std::vector<std::string> seen;
    bar->SetData(0, 100, 0, -20, 1.0f, 0, true, 0);
    for (int i = 0; i < 9; ++i) {
        eng.Step(0.125);
        seen.push_back(text->GetText());
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), "-2"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "-8"), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "-3"), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "-7"), seen.end());
    EXPECT_EQ(seen.back(), "-20");
}

TEST_F(GaugeBarTest, CountStartsOnlyOnItsOwnActiveFlagAndRestartsOnASecondCall) {
    bar->GetGameObject().SetActive(false);
    bar->SetData(10, 100, 0, 20, 0.5f, 0, false, 0);
    bar->GetGameObject().SetActive(true);
    for (int i = 0; i < 60; ++i) eng.Step(1.0 / 60);
    EXPECT_EQ(text->GetText(), "10/100");  // stays at the start value
    EXPECT_EQ(bar->CurrentValue, 10);

    bar->SetData(10, 100, 0, 20, 0.5f, 0, false, 0);
    for (int i = 0; i < 15; ++i) eng.Step(1.0 / 60);
    const float mid = fill->FillAmount();
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 0.3f);
    bar->SetData(50, 100, 0, 10, 0.5f, 0, false, 0);  // the first count stops where it was
    EXPECT_EQ(text->GetText(), "50/100");
    for (int i = 0; i < 60; ++i) eng.Step(1.0 / 60);
    EXPECT_EQ(text->GetText(), "60/100");
    EXPECT_EQ(bar->CurrentValue, 60);

    // A plain call does not stop a running count; disabling stops it mid-way.
    bar->SetData(0, 100, 0, 100, 1.0f, 0, false, 0);
    eng.Step(0.25);
    bar->SetData(nullptr, 0, 10, 5, 0);
    EXPECT_TRUE(bar->Counting());
    eng.Step(0.25);
    bar->GetGameObject().SetActive(false);
    const std::string stopped = text->GetText();
    bar->GetGameObject().SetActive(true);
    for (int i = 0; i < 60; ++i) eng.Step(1.0 / 60);
    EXPECT_EQ(text->GetText(), stopped);
    EXPECT_EQ(bar->CurrentValue, 0);
}

}  // namespace
}  // namespace lobbytest
