#include "client/Lobby/LobbyBattlePassButton.h"

#include <algorithm>

void LobbyBattlePassButton::GaugeProcess(std::int32_t startValue, std::int32_t targetValue, float duration) {
    CommonGaugeBar* gauge = Gauge.Get();
    if (gauge == nullptr) return;
    const std::int32_t max = std::max({targetValue, startValue, 1});
    gauge->SetData(startValue, max, 0, targetValue - startValue, duration, 0, true, 0);
}
