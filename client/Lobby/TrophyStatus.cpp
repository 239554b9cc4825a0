#include "client/Lobby/TrophyStatus.h"

#include <algorithm>
#include <string>

#include "client/User/LobbyRewardStructure.h"

void TrophyStatus::SetTrophyStatus(std::int32_t pilotId) {
    pilotId_ = pilotId;
    std::int32_t trophy = 0;
    if (SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr)
        if (session->LobbyReward) trophy = session->LobbyReward->Trophy;
    Show(trophy, trophy > 0 ? 1.0f : 0.0f);
}

void TrophyStatus::SetTrophyStatus_RankGame(const C2G::PRankGameResult& result) {
    const std::int32_t delta = result.finalPoint - result.originPoint;
    const float fill = result.finalPoint > 0 ? std::clamp(static_cast<float>(result.originPoint) / static_cast<float>(result.finalPoint), 0.0f, 1.0f) : 0.0f;
    Show(delta, fill);
}

void TrophyStatus::Show(std::int32_t value, float fill) {
    value_ = value;
    if (ValueText) ValueText->SetText(std::to_string(value));
    if (Gauge) Gauge->SetFillAmount(fill);
}
