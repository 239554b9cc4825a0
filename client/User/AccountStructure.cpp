/*
 * Mirrors server replies and pushes into the account's public fields. OnInitialize subscribes the
 * handlers; login fills region, penalty and withdrawal state, and later messages update parts of
 * them. The ranking and shop-rule questions look the region row up on each call, so they follow
 * RegionID without a cache. Analytics names bypass the fields and go to one process-wide sink.
 */
#include "client/User/AccountStructure.h"

#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

using rk::proto::OrDefault;

namespace {
SessionData::AccountStructure::AnalyticsSink& Sink() {
    // Function-local static, so the sink is shared by all sessions and can be set before one
    // exists.
    static SessionData::AccountStructure::AnalyticsSink sink;
    return sink;
}
const RegionTableRow* RegionRow(std::int32_t id) {
    const auto& table = Tables::Region();
    return table ? (*table)[id] : nullptr;
}
}  // namespace

void SessionData::AccountStructure::SetAnalyticsSink(AnalyticsSink sink) { Sink() = std::move(sink); }

bool SessionData::AccountStructure::IsAllowedToShowRanking() const {
    const RegionTableRow* row = RegionRow(RegionID);
    return row != nullptr && row->ShowRanking;
}

bool SessionData::AccountStructure::IsAllowedToShowShopRule() const {
    const RegionTableRow* row = RegionRow(RegionID);
    return row != nullptr && row->ShowShopRule;
}

void SessionData::AccountStructure::OnInitialize() {
    Follow(&AccountStructure::OnLoginRes);
    Follow(&AccountStructure::OnReconnectRes);
    Follow(&AccountStructure::OnEndGamePlayerSig);
    Follow(&AccountStructure::OnWithdrawReservePlayerRes);
    Follow(&AccountStructure::OnWithdrawCancelPlayerRes);
    Follow(&AccountStructure::OnAnalyticsEventSig);
}

void SessionData::AccountStructure::OnLoginRes(const C2G::LoginRes& res) {
    if (res.errorCode != MsgErrorCode::Success || !res.playerInfo) return;
    RegionID = res.regionId;
    DailyEscapePenaltyInfo = OrDefault(res.playerInfo->dailyEscapePenaltyInfo);
    WithdrawnState = res.WithdrawnState;
    WithdrawnDate = res.WithdrawnDate;
}

void SessionData::AccountStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    if (res.errorCode != MsgErrorCode::Success || !res.playerInfo) return;
    // Region and withdrawal state keep their current values; a reconnect refreshes the penalty
    // alone.
    DailyEscapePenaltyInfo = OrDefault(res.playerInfo->dailyEscapePenaltyInfo);
}

void SessionData::AccountStructure::OnEndGamePlayerSig(const C2G::EndGamePlayerSig& sig) {
    // A push without a penalty keeps the stored one, whereas a successful login without one resets
    // it to the default.
    if (sig.dailyEscapePenaltyInfo) DailyEscapePenaltyInfo = *sig.dailyEscapePenaltyInfo;
}

void SessionData::AccountStructure::OnWithdrawReservePlayerRes(const C2G::WithdrawReservePlayerRes& res) {
    WithdrawnState = res.WithdrawnState;
    WithdrawnDate = res.WithdrawnDate;
}

void SessionData::AccountStructure::OnWithdrawCancelPlayerRes(const C2G::WithdrawCancelPlayerRes& res) {
    WithdrawnState = res.WithdrawnState;
    // The state comes from the reply, but the date is reset here to the zero date that stands for
    // none.
    WithdrawnDate = rk::proto::Timestamp{};
}

void SessionData::AccountStructure::OnAnalyticsEventSig(const C2G::AnalyticsEventSig& sig) {
    const std::string name = OrDefault(sig.eventName);
    if (name.empty()) return;
    if (Sink()) Sink()(name);
    else rk::Log::Debug("[SessionData.Account] analytics event {} (no sink installed)", name);
}
