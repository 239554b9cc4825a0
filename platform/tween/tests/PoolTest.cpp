/*
 * Tests how a manager's capacities grow and shrink, and the motion of punch and shake tweens. The
 * capacity test overfills a small manager and checks that tweens made before the growth still run.
 * The punch and shake tests step in small increments, sample the offset from the starting position
 * and check its bounds, its direction or fading, and an exact return to the start.
 */
#include "platform/base/Log.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

TEST(PoolTest, CapacitiesAndGrowth) {
    tween::Manager m;
    EXPECT_EQ(m.TweenCapacity(), tween::kDefaultTweenCapacity);
    EXPECT_EQ(m.SequenceCapacity(), tween::kDefaultSequenceCapacity);
    m.SetCapacity(500, 312);
    EXPECT_EQ(m.TweenCapacity(), 500);
    EXPECT_EQ(m.SequenceCapacity(), 312);

    // Room for 4 tweens and 1 sequence, so the ten tweens and two sequences below must both force
    // growth.
    tween::Manager small(4, 1);
    rk::LogCapture capture;
    std::vector<float> values(10, 0.0f);
    // The closures hold references to the elements, so the vector must not be resized while these
    // tweens live.
    for (float& v : values)
        small.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f).SetEase(tween::Ease::Linear);
    small.NewSequence().AppendInterval(1.0f);
    small.NewSequence().AppendInterval(1.0f);
    EXPECT_GE(small.TweenCapacity(), 10);
    EXPECT_GE(small.SequenceCapacity(), 2);
    EXPECT_TRUE(capture.Contains("[TweenManager.Spawn] Capacity reached: raised to"));
    // Sequences count as active tweens too: 10 + 2 = 12.
    EXPECT_EQ(small.ActiveTweens(), 12);
    small.Update(0.5f, 0.5f);
    for (float v : values) EXPECT_FLOAT_EQ(v, 0.5f);
    small.Update(0.5f, 0.5f);
    EXPECT_EQ(small.ActiveTweens(), 0);

    // Lowering never drops below what is live.
    small.To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    // Zero is asked for, but one tween is live, so the capacity stops at 1.
    small.SetCapacity(0, 0);
    EXPECT_EQ(small.TweenCapacity(), 1);
}

// Both helpers read and write `pos` through `this`, so a tween takes its start from whatever `pos`
// holds when it begins.
struct PunchShakeTest : ::testing::Test {
    tween::Manager m;
    std::array<float, 3> pos{2, 3, 4};
    tween::Tween Punch(std::array<float, 3> p, float duration, int vibrato, float elasticity) {
        return m.Punch<std::array<float, 3>>([this] { return pos; }, [this](std::array<float, 3> v) { pos = v; }, p,
                                             duration, vibrato, elasticity);
    }
    tween::Tween Shake(float duration, std::array<float, 3> strength, int vibrato, float randomness, bool fadeOut) {
        return m.Shake<std::array<float, 3>>([this] { return pos; }, [this](std::array<float, 3> v) { pos = v; },
                                             duration, strength, vibrato, randomness, fadeOut);
    }
};

TEST_F(PunchShakeTest, PunchSwingsOutAndEndsExactlyAtItsStart) {
    struct Case {
        float elasticity;
        float minX;  // lowest offset the swing may reach
    };
    // Elasticity sets how far the swing may go behind the start: 0 stays in front, 1 may reach the
    // full punch backwards, 0.5 half of it.
    for (const Case c : {Case{0.0f, 0.0f}, Case{1.0f, -1.0f}, Case{0.5f, -0.5f}}) {
        pos = {2, 3, 4};
        bool completed = false;
        Punch({1, 0.5f, 0}, 0.5f, 20, c.elasticity).OnComplete([&] { completed = true; });
        // Both begin outside the possible offsets, so the first sample replaces them.
        float maxX = -10, minX = 10;
        for (int i = 0; i < 100 && !completed; ++i) {
            m.Update(0.01f, 0.01f);
            maxX = std::max(maxX, pos[0] - 2);
            minX = std::min(minX, pos[0] - 2);
            EXPECT_EQ(pos[2], 4.0f);
            EXPECT_NEAR((pos[1] - 3) * 2, pos[0] - 2, 1e-5);  // one direction
        }
        EXPECT_TRUE(completed);
        EXPECT_EQ(pos, (std::array<float, 3>{2, 3, 4})) << "elasticity " << c.elasticity;
        // The steps of 0.01 s may miss the exact peak, hence the wide tolerance.
        EXPECT_NEAR(maxX, 1.0f, 0.05f);
        EXPECT_GE(minX, c.minX - 1e-5f);
        if (c.elasticity > 0) {
            EXPECT_LT(minX, 0.0f);
        }
    }
}

TEST_F(PunchShakeTest, ShakeStaysWithinItsStrengthFadesAndEndsAtItsStart) {
    m.SetRandomSeed(7);
    bool completed = false;
    Shake(1.0f, {2, 1, 0.5f}, 20, 90.0f, true).OnComplete([&] { completed = true; });
    std::vector<std::array<float, 3>> seen;
    for (int i = 0; i < 200 && !completed; ++i) {
        m.Update(0.01f, 0.01f);
        seen.push_back(pos);
        // Dividing by the strengths 2 and 1 turns the allowed ellipse into a unit circle. The z
        // offset is checked by itself against 0.5.
        const float ex = (pos[0] - 2) / 2, ey = pos[1] - 3;
        EXPECT_LE(ex * ex + ey * ey, 1.0f + 1e-4f);
        EXPECT_LE(std::abs(pos[2] - 4), 0.5f + 1e-5f);
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(pos, (std::array<float, 3>{2, 3, 4}));
    // Largest |dx| + |dy| among the samples in [from, to). Comparing the first and the last
    // quarter shows the fade.
    auto spread = [&](std::size_t from, std::size_t to) {
        float r = 0;
        for (std::size_t i = from; i < to; ++i) r = std::max(r, std::abs(seen[i][0] - 2) + std::abs(seen[i][1] - 3));
        return r;
    };
    EXPECT_GT(spread(0, 25), spread(75, seen.size()));

    // The same seed gives the same shake.
    m.SetRandomSeed(7);
    // The shake is added to its start position, so the exact comparison needs the same start as
    // well as the same seed.
    pos = {2, 3, 4};
    Shake(1.0f, {2, 1, 0.5f}, 20, 90.0f, true);
    m.Update(0.01f, 0.01f);
    EXPECT_EQ(pos, seen[0]);
}

TEST_F(PunchShakeTest, OneComponentShakeWithoutRandomnessAlternates) {
    float x = 0.0f;
    // Four swings in 1 s give one per 0.25 s. Without randomness or fading they reach the full
    // strength with alternating sign: 1, -1, 1, and then the start.
    m.Shake<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f, 4, 0.0f, false);
    m.Update(0.25f, 0.25f);
    EXPECT_NEAR(x, 1.0f, 1e-5);
    m.Update(0.25f, 0.25f);
    EXPECT_NEAR(x, -1.0f, 1e-5);
    m.Update(0.25f, 0.25f);
    EXPECT_NEAR(x, 1.0f, 1e-5);
    m.Update(0.25f, 0.25f);
    EXPECT_EQ(x, 0.0f);
}

}  // namespace
