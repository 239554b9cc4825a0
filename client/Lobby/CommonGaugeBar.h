#pragma once
// The value bar of the lobby screens: a fill image, an optional value text and an optional second
// text. Three forms: a value against a maximum (GaugeData), a value inside a range, and a value
// that counts up or down over a short time. A maximum of 0 means the value is at its limit (a
// full bar); 0 of 0 gives an empty bar.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

struct GaugeData {
    std::int32_t SubValue = 0;
    std::int32_t CurrentValue = 0;
    std::int32_t MaxValue = 0;
};

class CommonGaugeBar final : public engine::Component {
public:
    engine::Ref<engine::Text> GaugeText;  // may be absent
    engine::Ref<engine::Image> Gauge;     // filled image
    engine::Ref<engine::Text> SubText;    // may be absent
    std::int32_t CurrentValue = 0;        // the value the bar last settled on

    // Plain form: "{0}/{1}" (or "{0} / Max" for a maximum of 0); sets CurrentValue.
    void SetData(const GaugeData& data);
    // Range form: the fill from minValue to maxValue (empty when they are equal); CurrentValue
    // stays. `dummyData` is not read.
    void SetData(const GaugeData* dummyData, std::int32_t minValue, std::int32_t maxValue, std::int32_t currentValue,
                 std::int32_t subValue);
    // Count form: stops a running count, then shows currentValue and counts addValue on over
    // `duration` after `delay` (only while the bar's own active flag is on). The text shows
    // v + textAddedValue, or "{0}/{1}" with maxValue + textAddedValue.
    void SetData(std::int32_t currentValue, std::int32_t maxValue, std::int32_t subValue, std::int32_t addValue,
                 float duration, float delay, bool displayCurrentValueOnly, std::int32_t textAddedValue);
    engine::Routine ProcessAddValue(std::int32_t startValue, std::int32_t maxValue, std::int32_t addvalue, float duration,
                                    float delay, bool displayCurrentValueOnly, std::int32_t textAddedValue);

    // What the fill was last drawn from (value and maximum, fractions while counting) and the fill.
    float Shown() const { return shown_; }
    float Maximum() const { return max_; }
    float FillAmount() const { return fill_; }
    bool Counting() const { return running_.IsRunning(); }

protected:
    void OnCloned(const engine::CloneMap& map) override {
        GaugeText = map.Remap(GaugeText);
        Gauge = map.Remap(Gauge);
        SubText = map.Remap(SubText);
    }

private:
    void SetFill(float value, float max, float fill);
    void SetText(const std::string& text);
    void SetSub(std::int32_t value);
    float shown_ = 0, max_ = 0, fill_ = 0;
    engine::RoutineHandle running_;
};
