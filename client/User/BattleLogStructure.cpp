/*
 * Sends the history query and, through the subscribed handler, replaces the stored matches with
 * the reply.
 */
#include "client/User/BattleLogStructure.h"

#include "protocol/records/RecordAccess.h"

using rk::proto::OrDefault;

tasks::Task<C2G::QueryBattleHistoryRes> SessionData::BattleLogStructure::Refresh() {
    NetworkManager* net = NetworkManager::Instance();
    // Without a network manager the caller still gets a reply to inspect, carrying
    // ClientErrorSendFailed.
    if (net == nullptr) co_return NetworkManager::MakeClientReply<C2G::QueryBattleHistoryRes>(MsgErrorCode::ClientErrorSendFailed);
    co_return co_await net->SendAndReceive<C2G::QueryBattleHistoryRes>(C2G::QueryBattleHistoryReq{});
}

void SessionData::BattleLogStructure::OnInitialize() { Follow(&BattleLogStructure::OnQueryBattleHistoryRes); }

void SessionData::BattleLogStructure::OnQueryBattleHistoryRes(const C2G::QueryBattleHistoryRes& res) {
    // A failed query keeps the old list and raises no event.
    if (res.errorCode != MsgErrorCode::Success) return;
    Entries.clear();
    for (const auto& entry : OrDefault(res.teamBattleHistoryList))
        if (entry) Entries.push_back(*entry);
    OnUpdate.Invoke();
}
