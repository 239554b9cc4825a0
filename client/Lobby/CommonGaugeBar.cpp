/*
 * Works out a fill from 0 to 1, a main text and a second number for each form of SetData, then
 * draws them through SetFill, SetText and SetSub, which pass over a part that is not bound. The
 * count form also starts ProcessAddValue, which redraws the bar frame by frame until its target.
 * SetFill stores what the getters report, image or not, while CurrentValue is set by the plain
 * form, the count form and the end of the routine.
 */
#include "client/Lobby/CommonGaugeBar.h"

#include <string>

#include "platform/base/Format.h"
#include "platform/engine/Engine.h"

namespace {
// value / max in single precision, as the image takes it (clamped to 0..1); x / 0 is a full bar
// for a positive value and an empty one otherwise, so no NaN reaches the image.
float Fraction(float value, float max) {
    if (max == 0) return value > 0 ? 1.0f : 0.0f;
    const float f = value / max;
    return f < 0 ? 0.0f : (f > 1 ? 1.0f : f);
}
std::string Pair(std::int64_t value, std::int64_t max) { return std::to_string(value) + "/" + std::to_string(max); }
std::string Limited(std::int64_t value, std::int64_t max) {
    return max != 0 ? Pair(value, max) : std::to_string(value) + " / Max";
}
// The added amount shifts both numbers: 30 of 100 with 5 added reads "35/105", or "35" with
// currentOnly. The callers leave it out of the fill.
std::string CountText(std::int64_t value, std::int64_t max, bool currentOnly, std::int64_t added) {
    return currentOnly ? std::to_string(value + added) : Pair(value + added, max + added);
}
}  // namespace

void CommonGaugeBar::SetFill(float value, float max, float fill) {
    shown_ = value;
    max_ = max;
    fill_ = fill;
    if (engine::Image* image = Gauge.Get()) image->SetFillAmount(fill);
}
void CommonGaugeBar::SetText(const std::string& text) {
    if (engine::Text* t = GaugeText.Get()) t->SetText(text);
}
void CommonGaugeBar::SetSub(std::int32_t value) {
    if (engine::Text* t = SubText.Get()) t->SetText(std::to_string(value));
}

void CommonGaugeBar::SetData(const GaugeData& data) {
    SetSub(data.SubValue);
    const auto value = static_cast<float>(data.CurrentValue), max = static_cast<float>(data.MaxValue);
    SetFill(value, max, Fraction(value, max));
    SetText(Limited(data.CurrentValue, data.MaxValue));
    CurrentValue = data.CurrentValue;
}

// The fill is measured from minValue but the text keeps the raw numbers: 150 in the range 100 to
// 300 fills 50 / 200 = 0.25 and reads "150/300". The differences are taken in 64 bits, as two
// int32 bounds can lie further apart than an int32 holds.
void CommonGaugeBar::SetData(const GaugeData*, std::int32_t minValue, std::int32_t maxValue, std::int32_t currentValue,
                             std::int32_t subValue) {
    SetSub(subValue);
    const float span = static_cast<float>(std::int64_t{maxValue} - minValue);
    // Equal bounds are caught before Fraction, whose rule for a zero maximum would show a value
    // above them as a full bar.
    const float fill = minValue == maxValue ? 0.0f : Fraction(static_cast<float>(std::int64_t{currentValue} - minValue), span);
    SetFill(static_cast<float>(currentValue), static_cast<float>(maxValue), fill);
    SetText(Limited(currentValue, maxValue));
}

void CommonGaugeBar::SetData(std::int32_t currentValue, std::int32_t maxValue, std::int32_t subValue, std::int32_t addValue,
                             float duration, float delay, bool displayCurrentValueOnly, std::int32_t textAddedValue) {
    // Stopped before anything is drawn, or the old count would go on writing its text and fill
    // over the new ones.
    running_.Stop();
    running_ = {};
    CurrentValue = currentValue;
    SetSub(subValue);
    const auto max = static_cast<float>(maxValue);
    if (addValue == 0 || duration == 0) {
        if (addValue != 0) CurrentValue = static_cast<std::int32_t>(std::int64_t{currentValue} + addValue);
        const auto v = static_cast<float>(CurrentValue);
        SetFill(v, max, Fraction(v, max));
        SetText(CountText(CurrentValue, maxValue, displayCurrentValueOnly, textAddedValue));
        return;
    }
    const auto v = static_cast<float>(currentValue);
    SetFill(v, max, Fraction(v, max));
    SetText(CountText(currentValue, maxValue, displayCurrentValueOnly, textAddedValue));
    // CurrentValue keeps the starting value until the routine finishes; on an inactive object none
    // starts and the bar rests there.
    if (GetGameObject().ActiveSelf())
        running_ = StartRoutine(
            ProcessAddValue(currentValue, maxValue, addValue, duration, delay, displayCurrentValueOnly, textAddedValue),
            "ProcessAddValue");
}

engine::Routine CommonGaugeBar::ProcessAddValue(std::int32_t startValue, std::int32_t maxValue, std::int32_t addvalue,
                                                float duration, float delay, bool displayCurrentValueOnly,
                                                std::int32_t textAddedValue) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    float t = 0;
    const std::int64_t target = std::int64_t{startValue} + addvalue;
    const auto max = static_cast<float>(maxValue);
    while (t < duration) {
        // Starting at 100 with 50 to add over 2 seconds, t = 0.5 gives 12.5: the text rounds half
        // to even and shows 112, while the fill uses 112.5 and so moves smoothly.
        const float part = t / duration * static_cast<float>(addvalue);
        const auto n = static_cast<std::int64_t>(rk::net::RoundHalfEven(static_cast<double>(part)));
        SetText(CountText(startValue + n, maxValue, displayCurrentValueOnly, textAddedValue));
        const float value = part + static_cast<float>(startValue);
        SetFill(value, max, Fraction(value, max));
        // The time step of the frame that passed until the next drawing.
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    // The loop leaves once t reaches duration, without drawing that step, so the exact target is
    // written here.
    CurrentValue = static_cast<std::int32_t>(target);
    SetText(CountText(target, maxValue, displayCurrentValueOnly, textAddedValue));
    const auto end = static_cast<float>(target);
    SetFill(end, max, Fraction(end, max));
}
