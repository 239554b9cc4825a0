#pragma once
// The player's recent match history, filled only by its own query.
//
//   co_await session->BattleLog->Refresh();   // Entries is current (or unchanged on a failure)
#include <vector>

#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "platform/tasks/Task.h"
#include "protocol/C2G/RankGame.h"

class SessionData::BattleLogStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "BattleLog"; }

    std::vector<UITeamBattleHistory> Entries;
    // Raised when Entries was replaced.
    rk::Event<> OnUpdate;

    // Sends the query and completes with the reply (or the client-made 1100 / 1102 reply);
    // the subscribed handler has applied a successful reply by then.
    tasks::Task<C2G::QueryBattleHistoryRes> Refresh();

protected:
    void OnInitialize() override;

private:
    void OnQueryBattleHistoryRes(const C2G::QueryBattleHistoryRes& res);
};
