#pragma once
// The lobby's season-pass button with its gauge of pass points in the current step. A narrow
// piece (the gauge animation the reward flights drive) until the season pass's button lands here.
#include <cstdint>

#include "client/Lobby/CommonGaugeBar.h"
#include "platform/engine/Component.h"

class LobbyBattlePassButton final : public engine::Component {
public:
    engine::Ref<CommonGaugeBar> Gauge;

    // Animates the gauge from startValue to targetValue pass points over `duration` seconds.
    void GaugeProcess(std::int32_t startValue, std::int32_t targetValue, float duration);

protected:
    void OnCloned(const engine::CloneMap& map) override { Gauge = map.Remap(Gauge); }
};
