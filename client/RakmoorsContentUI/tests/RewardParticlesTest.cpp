/*
 * Runs reward emissions from creation to the last icon's arrival and checks counts, callbacks,
 * pools and the currency bar refresh. The fixture builds a manager with gold and trophy icons, and
 * a fake bar records the refreshes it is asked for. Effects come either straight from the manager
 * or through a schedule of phases and steps, and time moves only when a test steps frames. The
 * current bar, the playing sequences and the tweens are shared state, which the fixture resets on
 * destruction.
 */
#include "client/RakmoorsContentUI/RewardParticles.h"

#include <gtest/gtest.h>

#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsContentUI/ScreenInterfaces.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Graphic.h"
#include "platform/tween/EngineTweens.h"

namespace {

using M = RewardParticleEffectManager;

// Stands in for the currency bar and keeps each delay and duration, so a test can check how often
// a refresh was asked for as well as its timing.
struct FakeHud : HeadUpDisplay {
    std::vector<std::pair<float, float>> refreshes;
    void RefreshText(float delay, float duration) override { refreshes.emplace_back(delay, duration); }
};

// Order matters in the constructor: the UIController gets a frame to come up first, and the
// manager's object stays inactive until its label and icon lists are filled. The bar is a member
// of the fixture, so the pointer to it has to be reset before the fixture goes.
class RewardTest : public clienttest::CoreFixture {
protected:
    RewardTest() {
        tween::Manager::Global().Clear();
        tween::InstallDriver(eng);
        eng.CreateObject("UI").AddComponent<UIController>();
        Frames(1);
        engine::GameObject& canvas = eng.CreateObject("Canvas");
        canvas.MakeRect();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& go = canvas.CreateChild("Rewards");
        go.SetActive(false);
        go.MakeRect();
        manager = &go.AddComponent<M>();
        engine::GameObject& label = canvas.CreateChild("Amount");
        label.MakeRect();
        label.AddComponent<engine::Text>();
        manager->AmountText = &label;
        // Keys and Values are parallel lists, with entry i of one belonging to entry i of the
        // other. Diamond is left out on purpose of the lookup test, which expects a null config
        // for it.
        for (M::ParticleType t : {M::ParticleType::Gold, M::ParticleType::Trophy}) {
            engine::GameObject& icon = canvas.CreateChild("Icon");
            icon.MakeRect().SetSizeDelta({40, 40});
            icon.AddComponent<engine::Image>();
            manager->Keys.push_back(t);
            manager->Values.push_back({&icon, nullptr});
        }
        go.SetActive(true);
        Frames(1);
        HeadUpDisplay::Current() = &hud;
    }
    ~RewardTest() override {
        HeadUpDisplay::Current() = nullptr;
        M::AnimationScheduler::PlayingSequences().clear();
        tween::Manager::Global().Clear();
    }
    // Creates an effect without playing it. Its emission is spread over 0.65 s from (500, 500),
    // and its two callbacks append to events, so the order of start and end can be compared.
    std::shared_ptr<M::Handler> Effect(M::ParticleType type, int amount, engine::Vector3 to = {1500, 900, 0}) {
        return manager->CreateRewardEffect(
            type, amount, {M::EmissionTiming::FixedDuration, 0.65f}, {500, 500, 0}, to,
            [this](M::Handler&) { events.push_back("start"); }, [this](M::Handler&) { events.push_back("end"); });
    }
    // Steps frames until the predicate holds (at most `limit` frames); returns the frames run.
    int Until(const std::function<bool()>& done, int limit = 2000, double dt = 1.0 / 60) {
        int n = 0;
        while (!done() && n < limit) {
            Frames(1, dt);
            ++n;
        }
        return n;
    }
    M* manager = nullptr;
    FakeHud hud;
    std::vector<std::string> events;
};

TEST_F(RewardTest, CountsIntervalsAndLabels) {
    struct Case {
        int amount;
        int count;
        float interval;
    };
    // The interval is 0.65 s divided by the icon count: 0.65 / 1 = 0.65 and 0.65 / 20 = 0.0325, an
    // amount of 150 being shown with 20 icons. An amount of 0 gives no icons and an interval of 0
    // instead of a division by zero.
    for (const Case& c : {Case{1, 1, 0.65f}, Case{150, 20, 0.0325f}, Case{0, 0, 0.0f}}) {
        auto h = Effect(M::ParticleType::Gold, c.amount);
        EXPECT_EQ(h->particleCount, c.count) << c.amount;
        EXPECT_FLOAT_EQ(h->interval, c.interval) << c.amount;
        EXPECT_FALSE(h->IsPlaying());
    }
    // Effects that were never played stay listed in creation order, so index 1 is the one for 150.
    // Its label must show the full amount, not the 20 icons.
    auto h = manager->Handlers()[1];
    h->Play();
    const engine::GameObject* label = manager->AmountTextPool()->Instances().back().Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "+150");
    EXPECT_EQ(manager->GetConfig(M::ParticleType::Diamond), nullptr);
}

TEST_F(RewardTest, OneIconArrivesThenCompletes) {
    auto h = Effect(M::ParticleType::Gold, 1);
    bool completed = false;
    h->onComplete.Subscribe([&](M::Handler&) { completed = true; });
    h->Play();
    h->Play();  // a second play emits nothing more
    // The wait ends at the first event, yet both are expected: with a single icon no frame may
    // pass between start and end.
    Until([&] { return !events.empty(); });
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    // Gold refreshes the currency bar once, whatever the icon count: 0.5 s delay, 0.65 + 0.7 s.
    ASSERT_EQ(hud.refreshes.size(), 1u);
    EXPECT_FLOAT_EQ(hud.refreshes[0].first, 0.5f);
    EXPECT_FLOAT_EQ(hud.refreshes[0].second, 1.35f);
    EXPECT_EQ(h->ParticlePool()->Instances().size(), 1u);
    // Completion is awaited separately because it may come after the end callback. The manager
    // then drops the handler, and the local shared pointer keeps it alive for the pool check.
    Until([&] { return completed; });
    EXPECT_TRUE(completed);
    EXPECT_TRUE(manager->Handlers().empty());
    EXPECT_TRUE(h->ParticlePool()->Instances().empty());  // the icon is back in its pool
}

TEST_F(RewardTest, TrophiesLeaveTheBarAlone) {
    auto h = Effect(M::ParticleType::Trophy, 3);
    h->Play();
    // Three icons still give one start and one end, not a pair for each icon.
    Until([&] { return events.size() >= 2; });
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(hud.refreshes.empty());
}

TEST_F(RewardTest, SpreadThenFlyAndArriveFromAFastLongFlight) {
    // A far target reached at full speed: a step that would carry the icon past it puts it there.
    auto h = Effect(M::ParticleType::Gold, 1, {500 + 100000, 500, 0});
    h->Play();
    Frames(1);
    const engine::GameObject* icon = h->Particles().at(0).Get();
    Frames(30);  // 0.5 s: spread out, not yet flying
    // The icon first scatters around its origin, and its distance there must lie between 32 and
    // 80, with 0.01 allowed for rounding.
    const float spread = (icon->GetTransform().Position() - engine::Vector3{500, 500, 0}).Magnitude();
    EXPECT_GE(spread, 32 - 0.01f);
    EXPECT_LE(spread, 80 + 0.01f);
    // Half-second steps make each move very long, so the last one would overshoot the target.
    // Staying below 5000 frames shows that the icon arrived and the wait did not just run out.
    const int frames = Until([&] { return events.size() >= 2; }, 5000, 0.5);
    EXPECT_LT(frames, 5000);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

TEST_F(RewardTest, PageMoveCompletesEverything) {
    auto sched = M::AnimationScheduler::CreateSchedule();
    sched->AddPhase();
    sched->phaseInterval = 0.5f;
    // The second step is due 2 s after the first, so it is still pending when the page moves 0.2 s
    // in.
    sched->phases[0].stepInterval = 2;
    sched->AddStep(0, M::ParticleType::Gold, 150, {500, 500, 0}, {1500, 900, 0}, {}, [&](M::Handler&) { events.push_back("end A"); });
    sched->AddStep(0, M::ParticleType::Gold, 5, {500, 500, 0}, {1500, 900, 0}, {}, [&](M::Handler&) { events.push_back("end B"); });
    sched->Play();
    Frames(12);  // some of the 20 icons are out
    ASSERT_EQ(manager->Handlers().size(), 1u);
    auto h = manager->Handlers().front();
    const std::size_t out = h->ParticlePool()->Instances().size();
    EXPECT_GT(out, 0u);
    EXPECT_LT(out, 20u);
    // No frame is stepped between this call and the checks, so the finishing and the return of
    // icons and labels must happen inside the event itself.
    UIController::Instance()->OnPageMoveProcessExecute.Invoke();
    EXPECT_EQ(events, (std::vector<std::string>{"end A"}));
    EXPECT_TRUE(manager->Handlers().empty());
    EXPECT_TRUE(h->ParticlePool()->Instances().empty());  // every icon is back in its pool
    EXPECT_TRUE(manager->AmountTextPool()->Instances().empty());
    // 240 frames are 4 s, well past the 2 s at which the second step would have started.
    Frames(240);
    EXPECT_EQ(h->ParticlePool()->Instances().size(), 0u);  // nothing more was emitted
    EXPECT_EQ(events, (std::vector<std::string>{"end A"}));  // the second step never started
    EXPECT_TRUE(M::AnimationScheduler::PlayingSequences().empty());
}

TEST_F(RewardTest, PhasesSkipEmptyOnesAndWaitBetween) {
    auto sched = M::AnimationScheduler::CreateSchedule();
    // Phases 0 and 2 stay empty and must add no wait, so only phases 1 and 3 count in the timing.
    for (int i = 0; i < 4; ++i) sched->AddPhase();
    sched->phaseInterval = 0.5f;
    sched->phases[1].stepInterval = 0.25f;
    sched->phases[3].stepInterval = 0.25f;
    sched->AddStep(1, M::ParticleType::Trophy, 1, {500, 500, 0}, {510, 500, 0});
    sched->AddStep(3, M::ParticleType::Trophy, 1, {500, 500, 0}, {510, 500, 0});
    sched->Play();
    EXPECT_EQ(manager->Handlers().size(), 1u);  // A at once
    Frames(40, 0.0125);                          // 0.5 s: A's step interval passed, the phase wait runs
    EXPECT_EQ(manager->Handlers().size(), 1u);
    // 61 frames of 0.0125 s make 0.7625 s, just past the 0.75 s at which the second trophy is due.
    Frames(21, 0.0125);                          // 0.25 + 0.5 s after A: B starts
    EXPECT_EQ(manager->Handlers().size(), 2u);
    // A step leaves its phase once it has been started.
    EXPECT_TRUE(sched->phases[3].steps.empty());
    sched->ClearAnimationPhases();
    EXPECT_TRUE(sched->phases.empty());
}

}  // namespace
