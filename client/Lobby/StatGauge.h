#pragma once
// A row of pips for one stat: ChangeGauge(n) lights the first n pips and hides the rest (a value
// of 0 or below hides all; a value above the pip count lights all, logged).
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"

class StatGauge : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> guageSlots;

    void ChangeGauge(std::int32_t value);
    // The number of pips shown (tests).
    std::int32_t ShownCount() const;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};
