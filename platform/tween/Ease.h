#pragma once
// Ease curves: map the normalised time of a tween (0 at its start, 1 at its end) to the
// normalised progress of its value. Every curve gives exactly 0 at 0 and exactly 1 at 1; in
// between, the back and elastic curves leave the 0..1 range on purpose.
#include <functional>
#include <string_view>

namespace tween {

enum class Ease {
    Unset,  // the manager's default ease is used
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// A caller-made curve over normalised time; it should give 0 at 0 and 1 at 1.
using EaseFunction = std::function<float(float)>;

// Overshoot of the back curves when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;
// Period of the elastic curves when none (0) is given; the in-out curve uses 1.5 times it.
inline constexpr float kDefaultElasticPeriod = 0.3f;

// Progress at normalised time t (clamped to 0..1). `overshootOrAmplitude` is the overshoot of the
// back curves and the amplitude of the elastic curves (values below 1 count as 1 there); a value
// of 0 or below means "the default" (1.70158 for back, 1 for elastic). `period` is the elastic
// period (0 = default). Unset counts as Linear here.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = 0.0f, float period = 0.0f);
// The same in double precision (the tween core uses it so that long timelines stay exact).
double Evaluate(Ease ease, double t, float overshootOrAmplitude = 0.0f, float period = 0.0f);

// Name of the curve ("OutQuad"), for logs and test tables.
std::string_view EaseName(Ease ease);

}  // namespace tween
