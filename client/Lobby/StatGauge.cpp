/*
 * Shows a stat as a number of active pips and moves the pip references over to the copy when the
 * gauge is cloned.
 */
#include "client/Lobby/StatGauge.h"

#include "platform/base/Log.h"

void StatGauge::ChangeGauge(std::int32_t value) {
    if (value > static_cast<std::int32_t>(guageSlots.size()))
        rk::Log::Warning("[StatGauge.ChangeGauge] {} above the {} pips", value, guageSlots.size());
    // Pip i is lit when i < value: 3 lights indices 0 to 2. Empty slots are skipped but still use
    // up an index.
    for (std::size_t i = 0; i < guageSlots.size(); ++i)
        if (engine::GameObject* pip = guageSlots[i].Get()) pip->SetActive(static_cast<std::int32_t>(i) < value);
}

std::int32_t StatGauge::ShownCount() const {
    std::int32_t n = 0;
    for (const auto& pip : guageSlots) n += pip && pip->ActiveSelf() ? 1 : 0;
    return n;
}

void StatGauge::OnCloned(const engine::CloneMap& map) {
    for (auto& pip : guageSlots) pip = map.Remap(pip);
}
