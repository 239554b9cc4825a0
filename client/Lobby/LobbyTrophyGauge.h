#pragma once
// The lobby's trophy button: how far the account's total trophies have come on the
// account-wide trophy road (the trophy-league rows of unit −1, in file order), the number, and
// the reward waiting at the next step; after a match it animates from the pre-match value across
// at most one step boundary. The pre-match value is the total minus the lobby's pending trophies.
#include <cstdint>
#include <vector>

#include "client/Lobby/CommonGaugeBar.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "tables/TrophyTables.h"

class LobbyTrophyGauge final : public engine::Component {
public:
    static constexpr std::string_view GaugeUpSfx = "Audios/Common/sfx_gauge_up.ogg";
    static constexpr std::string_view GaugeDownSfx = "Audios/Common/sfx_gauge_down.ogg";

    engine::Ref<CommonGaugeBar> TrophyGauge;
    engine::Ref<engine::Text> TrophyCount;
    engine::Ref<engine::Image> NextRewardImage;

    struct Leagues {
        const TrophyLeagueTableRow* max = nullptr;
        const TrophyLeagueTableRow* beforeMatch = nullptr;
        const TrophyLeagueTableRow* nextOfBeforeMatch = nullptr;
        const TrophyLeagueTableRow* previous = nullptr;
        const TrophyLeagueTableRow* current = nullptr;
        const TrophyLeagueTableRow* next = nullptr;
    };

    // The account road's rows in file order (empty without a table or rows).
    static std::vector<const TrophyLeagueTableRow*> Road();
    // The last row whose threshold is at most v (null when none).
    static const TrophyLeagueTableRow* Reached(const std::vector<const TrophyLeagueTableRow*>& road, std::int32_t v);
    // The row with the highest threshold (the first of equal ones; null for an empty road).
    static const TrophyLeagueTableRow* Top(const std::vector<const TrophyLeagueTableRow*>& road);
    // Top when reached(v) is on top's step, else the first row above v (null when none).
    static const TrophyLeagueTableRow* After(const std::vector<const TrophyLeagueTableRow*>& road, std::int32_t v);
    static Leagues GetTrophyLeagues(const std::vector<const TrophyLeagueTableRow*>& road, std::int32_t before, std::int32_t total);

    // total, pending, max(total − pending, 0) from the session.
    static std::int32_t Total();
    static std::int32_t Pending();
    static std::int32_t Before();

    void UpdateUI();
    void UpdateRewardIcon(std::int32_t targetTrophyValue);
    Leagues GetTrophyLeagues() const;
    engine::Routine GaugeProcess();
    engine::Routine AnimateTextChanging(std::int32_t startValue, std::int32_t addvalue, float duration, float delay);

protected:
    void OnCloned(const engine::CloneMap& map) override {
        TrophyGauge = map.Remap(TrophyGauge);
        TrophyCount = map.Remap(TrophyCount);
        NextRewardImage = map.Remap(NextRewardImage);
    }

private:
    void SetGauge(std::int32_t current, std::int32_t max, std::int32_t add);
};

// The trophy button's container: icon, gauge and notice dot (the dot set by the lobby's marks).
class LobbyTrophyPanel final : public engine::Component {
public:
    engine::Ref<engine::GameObject> TrophyIcon;
    engine::Ref<LobbyTrophyGauge> TrophyGauge;
    engine::Ref<engine::GameObject> NoticeDot;

protected:
    void OnCloned(const engine::CloneMap& map) override {
        TrophyIcon = map.Remap(TrophyIcon);
        TrophyGauge = map.Remap(TrophyGauge);
        NoticeDot = map.Remap(NoticeDot);
    }
};
