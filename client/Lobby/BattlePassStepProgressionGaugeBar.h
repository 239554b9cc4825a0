#pragma once
// The season pass's step gauge: the points collected towards the next step, or towards the next
// repeat reward from the last ordinary step on. It sits in the pass page's header and on the
// lobby's pass button.
#include <cstdint>

#include "client/Lobby/CommonGaugeBar.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"

class BattlePassStepProgressionGaugeBar final : public engine::Component {
public:
    engine::Ref<CommonGaugeBar> Gauge;
    engine::Ref<engine::Text> accumulatedPassPointText;  // may be absent

    // The gauge of `passPoint` points at step `referencingStep` of the progression with that
    // season index (else the previous one) and season row `seasonNum`. Without the step's row or
    // the season's repeat row the gauge is left as it was (logged).
    void SetData(std::int32_t seasonIndex, std::int32_t seasonNum, std::int32_t referencingStep, std::int32_t passPoint);

protected:
    void OnCloned(const engine::CloneMap& map) override {
        Gauge = map.Remap(Gauge);
        accumulatedPassPointText = map.Remap(accumulatedPassPointText);
    }
};

// Builds the gauge (a bar with its "{0}/{1}" text) under `parent` and returns it.
BattlePassStepProgressionGaugeBar& BuildBattlePassStepProgressionGaugeBar(engine::GameObject& parent, const std::string& name,
                                                                          engine::Vector2 at, engine::Vector2 size);
