#pragma once
// One pilot's standing: level, trophies with the gauge of the current league, the league icon,
// the level-up notice and, for a collectible pilot, its ascension level and the badge of its
// highest ascension type. Every reference but those UpdateUI's no-record form names may be left
// empty in a template. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "client/User/UnitData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "protocol/records/PayloadRecords.h"

class UnitStatusSlot final : public engine::Component {
public:
    engine::Ref<engine::Text> LevelText, TrophyText;
    engine::Ref<engine::GameObject> AscensionLevelGroup;
    engine::Ref<engine::Text> AscensionLevelText;
    engine::Ref<engine::Image> AscensionBadge;
    std::array<std::shared_ptr<engine::Sprite>, 3> AscensionBadges;  // types 1001, 1002, 1003
    engine::Ref<engine::Image> TierImage;
    engine::Ref<engine::Image> TrophyGauge;  // filled image
    engine::Ref<engine::GameObject> UpgradeNotice;

    void UpdateUI(const PilotData* pilotData, const C2G::PNftPilotInfo* nftPilotInfo);
    // Counts TrophyText from its current number to `value` over `duration`, after `delay`.
    void TrophyTextChange(std::int32_t value, float delay, float duration);
    // The ascension type (1001-1003) whose badge a collectible of `ascensionLevel` shows; 0 for none.
    static std::int32_t BadgeType(std::int32_t pilotId, std::int32_t ascensionLevel);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine CountTrophy(std::int32_t value, float delay, float duration);
};
