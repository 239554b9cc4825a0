/*
 * Turns a progress value from 0 to 1 into an eased one, by a closed formula for each curve and
 * with no stored state. The float overload forwards to the double one, which settles the end
 * points and the optional parameters before it picks a formula. The helpers above it therefore see
 * only progress strictly between 0 and 1 and an amplitude of at least 1. Results are not clamped:
 * back and elastic curves can leave the 0 to 1 range on the way.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace tween {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Pow(double x, int n) {
    double r = 1.0;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

double InPow(double t, int n) { return Pow(t, n); }
// The power curve reversed in time and value: t = 0.5 with n = 2 gives 1 - 0.25 = 0.75.
double OutPow(double t, int n) { return 1.0 - Pow(1.0 - t, n); }
// The factor 2^(n-1) makes the halves meet at 0.5: with n = 3 the first gives 4 * 0.125 and the
// second 1 - 1/2.
double InOutPow(double t, int n) {
    return t < 0.5 ? Pow(2.0, n - 1) * Pow(t, n) : 1.0 - Pow(-2.0 * t + 2.0, n) / 2.0;
}

// Four pieces of one parabola, each shifted in time and raised so that neighbours meet at 1. At t
// = 1/2.75 the first gives 1, and the second gives 0.25 + 0.75. Changing one constant alone opens
// a jump.
double OutBounce(double t) {
    constexpr double n1 = 7.5625;
    constexpr double d1 = 2.75;
    if (t < 1.0 / d1) return n1 * t * t;
    if (t < 2.0 / d1) {
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

// Elastic curves with amplitude a (at least 1) and period p: the phase shift s makes the
// oscillation pass through the end value at the right moment.
double ElasticShift(double a, double p) { return p / (2.0 * kPi) * std::asin(1.0 / a); }

// The swing grows as u goes from -1 to 0. At u = 0 the shift makes the sine -1/a, so the result is
// exactly the end value 1.
double InElastic(double t, double a, double p) {
    const double s = ElasticShift(a, p);
    const double u = t - 1.0;
    return -(a * std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * kPi) / p));
}

double OutElastic(double t, double a, double p) {
    const double s = ElasticShift(a, p);
    return a * std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * kPi) / p) + 1.0;
}

// Both halves give 0.5 at u = 0, so the curve has no jump in the middle.
double InOutElastic(double t, double a, double p) {
    const double s = ElasticShift(a, p);
    const double u = 2.0 * t - 1.0;
    if (u < 0.0) return -0.5 * (a * std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * kPi) / p));
    return a * std::pow(2.0, -10.0 * u) * std::sin((u - s) * (2.0 * kPi) / p) * 0.5 + 1.0;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // The cast to double selects the other overload; without it this function would call itself.
    return static_cast<float>(Evaluate(ease, static_cast<double>(t), overshootOrAmplitude, period));
}

double Evaluate(Ease ease, double t, float overshootOrAmplitude, float period) {
    if (!(t > 0.0)) return 0.0;  // also NaN
    // The ends are returned exactly because some formulas miss them: OutExpo would give 1 - 2^-10,
    // about 0.999, at t = 1.
    if (t >= 1.0) return 1.0;
    // One argument serves two families. With 0.5, back curves use an overshoot of 0.5, while
    // elastic curves use amplitude 1, since a smaller one would take asin outside its domain and
    // give NaN.
    const double s = overshootOrAmplitude > 0.0f ? overshootOrAmplitude : kDefaultOvershoot;
    const double a = overshootOrAmplitude > 1.0f ? overshootOrAmplitude : 1.0;
    const double p = period > 0.0f ? period : kDefaultElasticPeriod;
    double r = t;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: r = t; break;
        case Ease::InSine: r = 1.0 - std::cos(t * kPi / 2.0); break;
        case Ease::OutSine: r = std::sin(t * kPi / 2.0); break;
        case Ease::InOutSine: r = -(std::cos(kPi * t) - 1.0) / 2.0; break;
        case Ease::InQuad: r = InPow(t, 2); break;
        case Ease::OutQuad: r = OutPow(t, 2); break;
        case Ease::InOutQuad: r = InOutPow(t, 2); break;
        case Ease::InCubic: r = InPow(t, 3); break;
        case Ease::OutCubic: r = OutPow(t, 3); break;
        case Ease::InOutCubic: r = InOutPow(t, 3); break;
        case Ease::InQuart: r = InPow(t, 4); break;
        case Ease::OutQuart: r = OutPow(t, 4); break;
        case Ease::InOutQuart: r = InOutPow(t, 4); break;
        case Ease::InQuint: r = InPow(t, 5); break;
        case Ease::OutQuint: r = OutPow(t, 5); break;
        case Ease::InOutQuint: r = InOutPow(t, 5); break;
        case Ease::InExpo: r = std::pow(2.0, 10.0 * t - 10.0); break;
        case Ease::OutExpo: r = 1.0 - std::pow(2.0, -10.0 * t); break;
        case Ease::InOutExpo:
            r = t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
            break;
        case Ease::InCirc: r = 1.0 - std::sqrt(1.0 - t * t); break;
        case Ease::OutCirc: r = std::sqrt(1.0 - (t - 1.0) * (t - 1.0)); break;
        case Ease::InOutCirc:
            r = t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                        : (std::sqrt(1.0 - Pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
            break;
        case Ease::InElastic: r = InElastic(t, a, p); break;
        case Ease::OutElastic: r = OutElastic(t, a, p); break;
        // Has a longer default period than the other elastic curves, so it tests the argument
        // again and does not use p.
        case Ease::InOutElastic: r = InOutElastic(t, a, period > 0.0f ? period : kDefaultElasticPeriod * 1.5); break;
        // Negative while t is below s / (s + 1): with s = 1, t = 0.25 gives 0.03125 - 0.0625 =
        // -0.03125.
        case Ease::InBack: r = (s + 1.0) * t * t * t - s * t * t; break;
        case Ease::OutBack: {
            const double u = t - 1.0;
            r = 1.0 + (s + 1.0) * u * u * u + s * u * u;
            break;
        }
        case Ease::InOutBack: {
            // Both halves use the same enlarged overshoot; it cancels out at t = 0.5, where each
            // gives 0.5.
            const double s2 = s * 1.525;
            r = t < 0.5 ? (Pow(2.0 * t, 2) * ((s2 + 1.0) * 2.0 * t - s2)) / 2.0
                        : (Pow(2.0 * t - 2.0, 2) * ((s2 + 1.0) * (2.0 * t - 2.0) + s2) + 2.0) / 2.0;
            break;
        }
        case Ease::InBounce: r = 1.0 - OutBounce(1.0 - t); break;
        case Ease::OutBounce: r = OutBounce(t); break;
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
            // 0.765625) / 2, about 0.117.
            r = t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
            break;
    }
    return r;
}

// The views point to string literals, so they stay valid for the whole run. A value that matches
// no enumerator gets "Unknown".
std::string_view EaseName(Ease ease) {
    switch (ease) {
        case Ease::Unset: return "Unset";
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
    }
    return "Unknown";
}

}  // namespace tween
