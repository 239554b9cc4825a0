/*
 * Checks both kits by comparing the ordered list of reports a probe collects with the expected
 * one. The probe hands its load callback to a kit, subscribes to the ad it receives and notes each
 * report as a short string, with error codes as numbers. Time moves only through explicit engine
 * steps, and reports arrive when a frame starts or the test pumps, so the number of steps before a
 * check matters.
 */
#include <gtest/gtest.h>

#include "platform/ads/LocalAdKit.h"
#include "platform/ads/ScriptedAdKit.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

namespace {

using ads::AdFormat;
using ads::ScriptedAdKit;

// What an ad reported, in order.
struct Probe {
    std::vector<std::string> seen;
    std::shared_ptr<ads::IAd> ad;
    std::optional<ads::AdError> loadError;

    // The callbacks capture this, so a probe must stay in place and outlive the reports it waits
    // for. Subscribing inside the load callback is early enough, since the ad cannot be shown
    // before it is handed over.
    ads::LoadCallback OnLoad() {
        return [this](std::shared_ptr<ads::IAd> a, std::optional<ads::AdError> e) {
            seen.push_back(e ? "load error " + std::to_string(e->code) : "loaded");
            loadError = e;
            ad = std::move(a);
            if (ad) {
                ad->closed.Subscribe([this] { seen.push_back("closed"); });
                ad->showFailed.Subscribe([this](const ads::AdError& err) { seen.push_back("show failed " + std::to_string(err.code)); });
            }
        };
    }
    // Needs a successful load first; ad is null until then and after a load error.
    void Show() {
        ad->Show([this](const ads::Reward&) { seen.push_back("reward"); });
    }
};

// Looks at direct children only. A child with the right name must carry a Text, as the component
// is used unchecked.
std::string TextOf(engine::GameObject& root, const char* child) {
    for (engine::GameObject* c : root.Children())
        if (c->Name() == child) return c->GetComponent<engine::Text>()->GetText();
    return "<none>";
}

TEST(LocalAdKit, TheTestAdIsUpThreeUnscaledSecondsThenRewardAndClose) {
    engine::Engine eng;
    ads::LocalAdKit kit(eng);
    bool initialised = false;
    kit.Initialize([&] { initialised = true; });
    Probe p;
    kit.LoadRewarded("unit-1", p.OnLoad());
    eng.Step(0.016);  // reports arrive at the start of a frame
    EXPECT_TRUE(initialised);
    ASSERT_NE(p.ad, nullptr);
    EXPECT_TRUE(p.ad->CanShow());

    eng.SetTimeScale(0);  // the game is paused; the ad runs on real time
    p.Show();
    EXPECT_FALSE(p.ad->CanShow());
    engine::GameObject* canvas = kit.ShowingCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->sortingOrder, 32767);
    EXPECT_EQ(TextOf(*canvas, "Title"), "Test ad");
    EXPECT_EQ(TextOf(*canvas, "Countdown"), "3");
    std::vector<std::string> countdown;
    // The time left after each step is 2.5, 2, 1.5, 1 and 0.5 s, which rounds up to the values
    // below. Stopping short of 3 s also keeps the canvas pointer usable.
    for (int i = 0; i < 5; ++i) {  // 2.5 s
        eng.Step(0.5);
        countdown.push_back(TextOf(*canvas, "Countdown"));
    }
    EXPECT_EQ(countdown, (std::vector<std::string>{"3", "2", "2", "1", "1"}));
    EXPECT_EQ(p.seen, std::vector<std::string>{"loaded"});
    // The queue was pumped at the start of this frame, before the view's update posted the reward
    // and close, so a further step is needed to deliver them.
    eng.Step(0.5);  // 3 s: the view ends, the reports wait for the next frame
    eng.Step(0.016);
    EXPECT_EQ(p.seen, (std::vector<std::string>{"loaded", "reward", "closed"}));
    EXPECT_EQ(kit.ShowingCanvas(), nullptr);
    EXPECT_EQ(eng.Find("TestAd"), nullptr);
}

TEST(LocalAdKit, InterstitialClosesWithoutReward) {
    engine::Engine eng;
    ads::LocalAdKit kit(eng);
    Probe p;
    kit.LoadInterstitial("unit-2", p.OnLoad());
    eng.Step(0.016);
    p.Show();
    // The view ends on the sixth step, at 3 s, and the close arrives on the seventh. The probe
    // passes a reward callback, so its absence from the list shows that the format decides.
    for (int i = 0; i < 8; ++i) eng.Step(0.5);
    EXPECT_EQ(p.seen, (std::vector<std::string>{"loaded", "closed"}));
}

// The bad-input rows, on both kits: an empty unit id fails the load; a shown or destroyed ad
// shows nothing, grants nothing and reports a show failure.
TEST(AdKits, BadInputRows) {
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "LocalAdKit" : "ScriptedAdKit");
        // The engine is declared before the kit so that it is destroyed after it: the local kit
        // unsubscribes from the engine in its destructor.
        engine::Engine eng;
        std::unique_ptr<ads::IAdKit> kit;
        if (local) {
            kit = std::make_unique<ads::LocalAdKit>(eng);
        } else {
            kit = std::make_unique<ScriptedAdKit>();
        }
        // The local kit needs the engine steps for its countdown, the scripted one needs the
        // explicit pump. Pumping the local kit as well does no harm, since a report leaves the
        // queue when it runs.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                eng.Step(0.5);
                kit->Pump();
            }
        };
        Probe empty;
        kit->LoadRewarded("", empty.OnLoad());
        frames(1);
        EXPECT_EQ(empty.seen, std::vector<std::string>{"load error 1"});
        EXPECT_EQ(empty.ad, nullptr);

        Probe shown;
        kit->LoadRewarded("u", shown.OnLoad());
        frames(1);
        shown.Show();
        // Eight half-second frames make 4 s, enough for the local kit's 3 s countdown and its
        // reports.
        frames(8);
        shown.Show();  // again
        frames(1);
        EXPECT_EQ(shown.seen, (std::vector<std::string>{"loaded", "reward", "closed", "show failed 11"}));

        Probe destroyed;
        kit->LoadRewarded("u", destroyed.OnLoad());
        frames(1);
        destroyed.ad->Destroy();
        EXPECT_FALSE(destroyed.ad->CanShow());
        destroyed.Show();
        // Long enough that a canvas wrongly put up would have finished and added a reward or a
        // close to the list.
        frames(8);
        EXPECT_EQ(destroyed.seen, (std::vector<std::string>{"loaded", "show failed 12"}));
        EXPECT_EQ(eng.Find("TestAd"), nullptr);
    }
}

TEST(LocalAdKit, DestroyingAShowingAdRemovesTheCanvasAndGrantsNothing) {
    engine::Engine eng;
    ads::LocalAdKit kit(eng);
    Probe p;
    kit.LoadRewarded("u", p.OnLoad());
    eng.Step(0.016);
    p.Show();
    eng.Step(1);
    p.ad->Destroy();
    // One second of the show had passed before Destroy(), so six more would have carried it well
    // past its end.
    for (int i = 0; i < 6; ++i) eng.Step(1);
    EXPECT_EQ(p.seen, std::vector<std::string>{"loaded"});
    EXPECT_EQ(eng.Find("TestAd"), nullptr);
}

TEST(ScriptedAdKit, ScriptedOutcomes) {
    struct Row {
        const char* name;
        ScriptedAdKit::LoadOutcome outcome;
        std::vector<std::string> seen;
    };
    const std::vector<Row> rows = {
        {"load error", ScriptedAdKit::LoadOutcome::Error(2, "network"), {"load error 2"}},
        {"no fill", ScriptedAdKit::LoadOutcome::NoFill(), {"load error 3"}},
        {"show failure", ScriptedAdKit::LoadOutcome::Fill(ScriptedAdKit::ShowBehaviour::ShowFails),
         {"loaded", "show failed 13"}},
        {"no reward", ScriptedAdKit::LoadOutcome::Fill(ScriptedAdKit::ShowBehaviour::NoReward), {"loaded", "closed"}},
        {"late close", ScriptedAdKit::LoadOutcome::Fill(ScriptedAdKit::ShowBehaviour::LateClose),
         {"loaded", "| late", "reward", "closed"}},
        {"normal", ScriptedAdKit::LoadOutcome::Fill(), {"loaded", "reward", "closed"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedAdKit kit;
        kit.ScriptLoad(row.outcome);
        Probe p;
        kit.LoadRewarded("u", p.OnLoad());
        kit.Pump();
        // A load error leaves no ad, so those rows end with the load report.
        if (p.ad) {
            p.Show();
            kit.Pump();
            // The first pump delivers reward and close together, as both were queued during
            // Show(). The second would reveal a report delivered twice.
            kit.Pump();
            // Separates what came before CloseLateAds() from what came after. The late row has
            // just "loaded" ahead of the marker and gains "reward" and "closed" behind it; in the
            // other rows the marker stays last and is taken off again.
            p.seen.push_back("| late");
            kit.CloseLateAds();
            kit.Pump();
            kit.Pump();
            // Only the late row has anything after the marker.
            if (p.seen.back() == "| late") p.seen.pop_back();
        }
        EXPECT_EQ(p.seen, row.seen);
    }
}

TEST(ScriptedAdKit, HeldLoadsAndRecordedCalls) {
    ScriptedAdKit kit;
    kit.HoldLoads(true);
    Probe p;
    kit.LoadInterstitial("i-1", p.OnLoad());
    // A held answer is kept outside the queue, so there is nothing to run.
    EXPECT_EQ(kit.Pump(), 0u);
    EXPECT_TRUE(p.seen.empty());
    kit.ReleaseLoads();
    kit.Pump();
    ASSERT_NE(p.ad, nullptr);
    p.Show();
    // Show() has already queued the close, and destroying the ad does not withdraw it. The probe
    // still holds the ad, so the next pump delivers "closed".
    p.ad->Destroy();
    kit.Pump();
    EXPECT_EQ(p.seen, (std::vector<std::string>{"loaded", "closed"}));  // an interstitial has no reward
    EXPECT_EQ(kit.Calls(), (std::vector<std::string>{"LoadInterstitial i-1", "Show i-1", "Destroy i-1"}));
}

}  // namespace
