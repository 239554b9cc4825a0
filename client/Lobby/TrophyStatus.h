#pragma once
// The after-match trophy gauge: how the played pilot's trophies moved along its trophy road (the
// league icon, a gauge that fills inside the step and, when a step was crossed, fills to full,
// plays "TierUp" and refills inside the new step), or how the ranked points moved over the rank
// tiers. It reads the account model after the match's rewards were applied. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/Lobby/CommonGaugeBar.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "protocol/C2G/Matchmaking.h"
#include "tables/TrophyTables.h"

class TrophyStatus final : public engine::Component {
public:
    static constexpr std::string_view GaugeUpSound = "Audios/Common/sfx_gauge_up.ogg";
    static constexpr std::string_view GaugeDownSound = "Audios/Common/sfx_gauge_down.ogg";

    // The rows of a pilot's road the sequence reads (null where the road has no such row).
    struct Leagues {
        const TrophyLeagueTableRow* max = nullptr;
        const TrophyLeagueTableRow* beforeMatch = nullptr;
        const TrophyLeagueTableRow* nextOfBeforeMatch = nullptr;
        const TrophyLeagueTableRow* current = nullptr;
        const TrophyLeagueTableRow* next = nullptr;
        const TrophyLeagueTableRow* previous = nullptr;
    };

    engine::Ref<engine::Image> RankIcon;
    engine::Ref<CommonGaugeBar> TrophyGauge;
    engine::Ref<engine::Text> TrophyCountText;
    engine::Ref<engine::Animator> TierUpAnimator;
    float AnimationDelay = 0.5f;

    // The last match's trophy change as the text, then the road sequence of the pilot.
    void SetTrophyStatus(std::int32_t pilotId);
    // The season's current points as the text, then the tier sequence from origin to final points.
    void SetTrophyStatus_RankGame(const C2G::PRankGameResult& result);
    // The pilot's rows around the trophies before the match (current − change, at least 0) and now.
    static Leagues GetTrophyLeagues(std::int32_t pilotId);
    // The same from given counts (the account model's readings, for tests and the preview).
    static Leagues GetTrophyLeagues(std::int32_t pilotId, std::int32_t currentTrophy, std::int32_t change);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine TrophySequence(std::int32_t pilotId, std::int32_t current, std::int32_t change);
    engine::Routine RankSequence(std::int32_t origin, std::int32_t final);
    void SetLeagueIcon(const TrophyLeagueTableRow& row);
    void SetRankIcon(std::int32_t points);
    void Trigger(std::string_view name);
};

// Builds the widget under `parent`: the league icon on the left, the gauge bar (fill colour
// `fill`) with its value text, the change text on the right and an animator with the "TierUp"
// and "TierDown" states.
TrophyStatus& BuildTrophyStatus(engine::GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                                engine::Color fill);
