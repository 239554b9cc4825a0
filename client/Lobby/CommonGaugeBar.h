#pragma once
// A value gauge with its number: a static fill between a minimum and a maximum, or a fill that
// adds a value over a duration after a delay. A narrow piece for the lobby's trophy gauge until
// the progression screens' gauge lands here.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class CommonGaugeBar final : public engine::Component {
public:
    engine::Ref<engine::Image> Fill;  // filled image: fill amount = shown / maximum
    engine::Ref<engine::Text> ValueText;

    // Static: the fill from minValue to maxValue at currentValue; the text the current value.
    void SetData(bool dummyData, float minValue, float maxValue, float currentValue, float subValue);
    // Animated: from currentValue of maxValue, adds addValue over `duration` after `delay`; the
    // text shows the value (displayCurrentValueOnly) or "value / max", plus textAddedValue.
    void SetData(float currentValue, float maxValue, float subValue, float addValue, float duration, float delay,
                 bool displayCurrentValueOnly, float textAddedValue);

    float Shown() const { return shown_; }
    float Maximum() const { return max_; }
    float FillAmount() const { return fill_; }

protected:
    void OnCloned(const engine::CloneMap& map) override {
        Fill = map.Remap(Fill);
        ValueText = map.Remap(ValueText);
    }

private:
    engine::Routine Animate(float from, float add, float duration, float delay);
    void Show(float value, float min, float max);
    float shown_ = 0, min_ = 0, max_ = 1, fill_ = 0, textAdded_ = 0;
    bool currentOnly_ = true;
    engine::RoutineHandle running_;
};
