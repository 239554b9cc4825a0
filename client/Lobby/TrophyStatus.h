#pragma once
// Narrow stand-in of the trophy gauge widget until the trophy road screens land: the last
// match's change as a value and a gauge.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/Matchmaking.h"

class TrophyStatus final : public engine::Component {
public:
    engine::Ref<engine::Text> ValueText;
    engine::Ref<engine::Image> Gauge;

    // The trophy change of the last match (the lobby reward's Trophy) for the pilot.
    void SetTrophyStatus(std::int32_t pilotId);
    // The rank points' change of a rank-mode result.
    void SetTrophyStatus_RankGame(const C2G::PRankGameResult& result);

    std::int32_t PilotId() const { return pilotId_; }
    std::int32_t Value() const { return value_; }

private:
    void Show(std::int32_t value, float fill);
    std::int32_t pilotId_ = 0;
    std::int32_t value_ = 0;
};
