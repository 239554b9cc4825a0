#pragma once
// The RankGame structure: a holder that follows no message yet (its messages come with its own
// screens' work).
#include "client/User/SessionData.h"

class SessionData::RankGameStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "RankGame"; }

    // The account's ranked-season record as the match end updates it (points now, the best
    // points of the season, the season's kills).
    std::int32_t CurrentPoint = 0;
    std::int32_t BestPoint = 0;
    std::int32_t KillCount = 0;
};
