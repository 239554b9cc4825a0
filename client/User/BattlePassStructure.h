#pragma once
// The account's season-pass records for the current and the previous season, and the season
// rows that go with them. Both records are replaced whole by each snapshot and push.
#include <cstdint>
#include <optional>

#include "client/User/SessionData.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/Login.h"

struct SeasonTableRow;

class SessionData::BattlePassStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "BattlePass"; }

    std::optional<PersonalSeasonInfo> CurrentSeasonProgression;
    std::optional<PersonalSeasonInfo> PreviousSeasonProgression;

    // The season rows of the two records; null without a record or a row.
    const SeasonTableRow* CurrentSeason() const;
    const SeasonTableRow* PreviousSeason() const;
    // Points from the step before to this step (a step below 1: its own points). A missing row
    // reads as 0 points.
    static std::int32_t GetRequiredPointByStep(std::int32_t season, std::int32_t step);

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnChangePersonalSeasonInfoSig(const C2G::ChangePersonalSeasonInfoSig& sig);
};
