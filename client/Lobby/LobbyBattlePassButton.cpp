#include "client/Lobby/LobbyBattlePassButton.h"

#include <algorithm>

void LobbyBattlePassButton::GaugeProcess(std::int32_t startValue, std::int32_t targetValue, float duration) {
    CommonGaugeBar* gauge = Gauge.Get();
    if (gauge == nullptr) return;
    const float max = static_cast<float>(std::max({targetValue, startValue, 1}));
    gauge->SetData(static_cast<float>(startValue), max, 0, static_cast<float>(targetValue - startValue), duration, 0, true, 0);
}
