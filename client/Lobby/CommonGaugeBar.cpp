#include "client/Lobby/CommonGaugeBar.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"

void CommonGaugeBar::Show(float value, float min, float max) {
    shown_ = value;
    min_ = min;
    max_ = max;
    fill_ = max - min > 0 ? (value - min) / (max - min) : 1.0f;
    fill_ = fill_ < 0 ? 0 : (fill_ > 1 ? 1 : fill_);
    if (engine::Image* image = Fill.Get()) image->SetFillAmount(fill_);
    if (engine::Text* text = ValueText.Get()) {
        const long v = std::lround(value + textAdded_);
        text->SetText(currentOnly_ ? std::to_string(v) : std::to_string(v) + " / " + std::to_string(std::lround(max)));
    }
}

void CommonGaugeBar::SetData(bool, float minValue, float maxValue, float currentValue, float) {
    running_.Stop();
    currentOnly_ = true;
    textAdded_ = 0;
    Show(currentValue, minValue, maxValue);
}

void CommonGaugeBar::SetData(float currentValue, float maxValue, float, float addValue, float duration, float delay,
                             bool displayCurrentValueOnly, float textAddedValue) {
    running_.Stop();
    currentOnly_ = displayCurrentValueOnly;
    textAdded_ = textAddedValue;
    Show(currentValue, 0, maxValue);
    if (addValue == 0) return;
    if (duration <= 0 && delay <= 0) {
        Show(currentValue + addValue, 0, maxValue);
        return;
    }
    if (GetGameObject().ActiveInHierarchy())
        running_ = StartRoutine(Animate(currentValue, addValue, duration, delay), "gauge");
    else
        Show(currentValue + addValue, 0, maxValue);
}

engine::Routine CommonGaugeBar::Animate(float from, float add, float duration, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    double elapsed = 0;
    while (elapsed < duration) {
        Show(from + add * static_cast<float>(elapsed / duration), 0, max_);
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    Show(from + add, 0, max_);
}
