/*
 * Checks the easing curves against reference formulas, first by calling Evaluate directly and then
 * by running tweens through a Manager. One table pairs each listed Ease with its formula in double
 * precision, and two tests walk that table, so an entry added there is covered both ways. The
 * remaining tests cover curve parameters, a caller-supplied curve and the manager's default ease.
 * Tests that tween use a local Manager rather than the global one, so no default or live tween
 * carries over between them.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using tween::Ease;

constexpr double kPi = 3.14159265358979323846;

// Four parabolic arcs that meet at height 1. Because n1 equals d1 squared, the first arc reaches
// exactly 1 at t = 1/d1, and the second starts there at 0.25 + 0.75 = 1. Changing one constant
// alone breaks these joins.
double Bounce(double t) {
    const double n1 = 7.5625, d1 = 2.75;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) return n1 * (t - 1.5 / d1) * (t - 1.5 / d1) + 0.75;
    if (t < 2.5 / d1) return n1 * (t - 2.25 / d1) * (t - 2.25 / d1) + 0.9375;
    return n1 * (t - 2.625 / d1) * (t - 2.625 / d1) + 0.984375;
}

// The formula is trusted only strictly between 0 and 1; both table tests substitute exact end
// values.
struct Curve {
    Ease ease;
    std::function<double(double)> f;
};

// The closed forms of every curve, written out independently of the library.
const std::vector<Curve>& Curves() {
    // c4 and c5 are angular factors for the elastic curves: with 10t in the sine, 2*pi/3 gives a
    // period of 0.3.
    const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;
    // Built once, on the first call. The lambdas that use the constants capture them by copy,
    // since the vector outlives these locals.
    static const std::vector<Curve> curves = {
        {Ease::Linear, [](double t) { return t; }},
        {Ease::InSine, [](double t) { return 1 - std::cos(t * kPi / 2); }},
        {Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }},
        {Ease::InOutSine, [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
        {Ease::InQuad, [](double t) { return t * t; }},
        {Ease::OutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }},
        {Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
        {Ease::InCubic, [](double t) { return t * t * t; }},
        {Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
        {Ease::InOutCubic, [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
        {Ease::InQuart, [](double t) { return std::pow(t, 4); }},
        {Ease::OutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }},
        {Ease::InOutQuart, [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }},
        {Ease::InQuint, [](double t) { return std::pow(t, 5); }},
        {Ease::OutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }},
        {Ease::InOutQuint, [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
        {Ease::InExpo, [](double t) { return std::pow(2, 10 * t - 10); }},
        {Ease::OutExpo, [](double t) { return 1 - std::pow(2, -10 * t); }},
        {Ease::InOutExpo,
         [](double t) { return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2; }},
        {Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
        {Ease::OutCirc, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
        {Ease::InOutCirc,
         [](double t) {
             // The split at 0.5 also keeps both square roots real: 1 - (2t)^2 turns negative
             // beyond it.
             return t < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * t, 2))) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
         }},
        {Ease::InElastic, [=](double t) { return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4); }},
        {Ease::OutElastic, [=](double t) { return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1; }},
        {Ease::InOutElastic,
         [=](double t) {
             // Both halves meet at 0.5: there the sine's argument is -1.125 * c5 = -pi/2, so each
             // side gives 0.5.
             return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                            : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
         }},
        {Ease::InBack, [=](double t) { return c3 * t * t * t - c1 * t * t; }},
        {Ease::OutBack, [=](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); }},
        {Ease::InOutBack,
         [=](double t) {
             return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
         }},
        {Ease::InBounce, [](double t) { return 1 - Bounce(1 - t); }},
        {Ease::OutBounce, [](double t) { return Bounce(t); }},
        {Ease::InOutBounce, [](double t) { return t < 0.5 ? (1 - Bounce(1 - 2 * t)) / 2 : (1 + Bounce(2 * t - 1)) / 2; }},
    };
    return curves;
}

const double kTimes[] = {0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1.0};

TEST(EaseTest, EveryCurveMatchesItsClosedForm) {
    for (const Curve& c : Curves()) {
        for (double t : kTimes) {
            // Some formulas miss their ends: InExpo gives 2^-10, about 0.00098, at t = 0, far
            // outside the tolerance.
            const double expected = t == 0.0 ? 0.0 : t == 1.0 ? 1.0 : c.f(t);
            EXPECT_NEAR(tween::Evaluate(c.ease, static_cast<float>(t)), expected, 2e-6)
                << tween::EaseName(c.ease) << " at t=" << t;
        }
        EXPECT_EQ(tween::Evaluate(c.ease, 0.0f), 0.0f) << tween::EaseName(c.ease);
        EXPECT_EQ(tween::Evaluate(c.ease, 1.0f), 1.0f) << tween::EaseName(c.ease);
        // Times outside 0..1 must clamp to the ends, and NaN must count as 0.
        EXPECT_EQ(tween::Evaluate(c.ease, -3.0f), 0.0f) << tween::EaseName(c.ease);
        EXPECT_EQ(tween::Evaluate(c.ease, 7.0f), 1.0f) << tween::EaseName(c.ease);
        EXPECT_EQ(tween::Evaluate(c.ease, std::nanf("")), 0.0f) << tween::EaseName(c.ease);
    }
}

// The same table through a tween: a value from 2 to 10 over 2 s, sampled at frame times that
// add up exactly (binary fractions), so the curve is compared at exactly its time.
TEST(EaseTest, TweenedValuesHitTheCurveAtTheirTimes) {
    // Hides the file-level table. 0.9375 falls in the last bounce arc, which begins at 2.5/2.75,
    // about 0.909.
    const double kTimes[] = {0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 0.9375, 1.0};
    for (const Curve& c : Curves()) {
        tween::Manager m;
        float v = 2.0f;
        m.To<float>([&] { return v; }, [&](float x) { v = x; }, 10.0f, 2.0f).SetEase(c.ease);
        double now = 0.0;
        for (double t : kTimes) {
            const double at = t * 2.0;
            // Update takes a frame time, not a position, hence the difference. The first step is 0
            // s and must leave the value at 2.
            m.Update(static_cast<float>(at - now), 0.0f);
            now = at;
            // For InQuad at t = 0.25 this is 2 + 8 * 0.0625 = 2.5.
            const double expected = t == 1.0 ? 10.0 : 2.0 + 8.0 * (t == 0.0 ? 0.0 : c.f(t));
            EXPECT_NEAR(v, expected, 2e-5) << tween::EaseName(c.ease) << " at " << at << " s";
        }
        // The end value must be exact, without tolerance, and auto-kill, on by default, must then
        // have removed the tween.
        EXPECT_EQ(v, 10.0f) << tween::EaseName(c.ease);
        EXPECT_EQ(m.ActiveTweens(), 0);
    }
}

TEST(EaseTest, ParametersAndCustomCurves) {
    // Back with overshoot 3: (s+1)t^3 - s t^2.
    EXPECT_NEAR(tween::Evaluate(Ease::InBack, 0.5f, 3.0f), 4 * 0.125 - 3 * 0.25, 1e-6);
    // Elastic: amplitudes below 1 count as 1, the period changes the swing.
    EXPECT_EQ(tween::Evaluate(Ease::OutElastic, 0.3f, 0.5f), tween::Evaluate(Ease::OutElastic, 0.3f));
    // s is the phase shift for amplitude 1. Here (0.3 - 0.15) * 2 * pi / 0.6 is pi/2, so the
    // expected value is 0.125 + 1 = 1.125.
    const double p = 0.6, s = p / 4;
    EXPECT_NEAR(tween::Evaluate(Ease::OutElastic, 0.3f, 0.0f, 0.6f),
                std::pow(2, -3.0) * std::sin((0.3 - s) * 2 * kPi / p) + 1, 1e-6);
    // An unset ease evaluates as linear.
    EXPECT_EQ(tween::Evaluate(Ease::Unset, 0.3f), 0.3f);

    tween::Manager m;
    float v = 0.0f;
    // The custom curve receives the elapsed fraction: halfway, 0.5 cubed gives 0.125.
    m.To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase([](float t) { return t * t * t; });
    m.Update(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(v, 0.125f);
    m.Update(0.5f, 0.0f);
    EXPECT_EQ(v, 1.0f);
}

// The default ease is fixed when a tween is created. The first tween keeps OutQuad (1 - 0.5^2 =
// 0.75) although the default changes before its first update; only the second one is linear.
TEST(EaseTest, DefaultEaseIsOutQuadAndConfigurable) {
    tween::Manager m;
    EXPECT_EQ(m.DefaultEase(), Ease::OutQuad);
    float a = 0.0f, b = 0.0f;
    m.To<float>([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f);
    m.SetDefaultEase(Ease::Linear);
    m.To<float>([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f);
    m.Update(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

}  // namespace
