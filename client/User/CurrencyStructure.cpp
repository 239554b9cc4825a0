/*
 * Stores both sets of balances and brings battle tokens up to date when they are read. Login and
 * reconnect replace both sets, while each change push replaces its own. Reads and writes of game
 * currencies go through GetEntry, which applies Recharge to the stored entry using the session's
 * time and the currency's table row. A read can therefore change the stored amount and recharge
 * date.
 */
#include "client/User/CurrencyStructure.h"

#include <algorithm>
#include <limits>

#include "client/User/TimeStructure.h"
#include "protocol/records/RecordAccess.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

using rk::proto::OrDefault;

namespace {
const DefCurrencyTableRow* CurrencyRow(CurrencyType type) {
    const auto& table = Tables::DefCurrency();
    return table ? (*table)[type] : nullptr;
}
}  // namespace

void SessionData::CurrencyStructure::Recharge(CurrencyInfo& entry, std::int64_t nowTicks, std::int32_t maxValue,
                                              std::int32_t chargePeriod, std::int32_t chargeAmount) {
    // The checks also keep the divisions below from dividing by zero. A full entry returns without
    // its recharge date moving.
    if (chargeAmount < 1 || chargePeriod <= 0 || entry.amount >= maxValue) return;
    // Whole seconds since the last recharge as a 32-bit count; a span too long for it counts as
    // the most negative value, which recharges nothing (a zero date lies 2,000 years back).
    const std::int64_t elapsedSeconds = (nowTicks - entry.LastRechargedDate.UtcTicks()) / rk::proto::Timestamp::TicksPerSecond;
    const std::int32_t s = (elapsedSeconds < std::numeric_limits<std::int32_t>::min() ||
                            elapsedSeconds > std::numeric_limits<std::int32_t>::max())
                               ? std::numeric_limits<std::int32_t>::min()
                               : static_cast<std::int32_t>(elapsedSeconds);
    // Besides a period still running, this stops a recharge date in the future and the too-long
    // span, both negative.
    if (s < chargePeriod) return;
    // The periods the loop of one step per period would take: whole periods elapsed, at most as
    // many as reach the cap (the quotient taken upward).
    const std::int64_t periods = s / chargePeriod;
    const std::int64_t missing = std::int64_t{maxValue} - entry.amount;
    // Example: amount 3, cap 10, period 60, charge 2 and 250 seconds elapsed give 4 periods; 7 are
    // missing, so (7 + 1) / 2 = 4 steps.
    const std::int64_t steps = std::min<std::int64_t>(periods, (missing + chargeAmount - 1) / chargeAmount);
    // The date moves by whole periods, not to now: in that example by 240 seconds, so the other 10
    // count toward the next charge.
    entry.LastRechargedDate.ticks += steps * chargePeriod * rk::proto::Timestamp::TicksPerSecond;
    // The last step may overshoot, as 3 + 8 = 11 does, and is cut to the cap of 10.
    entry.amount = static_cast<std::int32_t>(std::min<std::int64_t>(entry.amount + steps * chargeAmount, maxValue));
}

CurrencyInfo& SessionData::CurrencyStructure::GetEntry(CurrencyType type) {
    std::optional<CurrencyInfo>* slot = entries_.Find(type);
    if (slot == nullptr || !slot->has_value()) {
        // The scratch entry is reset on each miss, so a value written to it earlier does not show
        // up in a later read. The returned reference is shared by all missing types.
        scratch_ = CurrencyInfo{};
        return scratch_;
    }
    CurrencyInfo& entry = **slot;
    if (type == CurrencyType::BattleToken) {
        if (const DefCurrencyTableRow* row = CurrencyRow(type))
            Recharge(entry, Session().Time->UtcNowTicks(), row->MaxValue, row->ChargePeriod, row->ChargeAmount);
    }
    return entry;
}

std::int32_t SessionData::CurrencyStructure::Get(DunmothCurrencyType type) const {
    switch (type) {
        case DunmothCurrencyType::Grimoire: return dunmoth_.Grimoire;
        case DunmothCurrencyType::AwakeningCore_1: return dunmoth_.AwakeningCore1;
        case DunmothCurrencyType::AwakeningCore_2: return dunmoth_.AwakeningCore2;
        case DunmothCurrencyType::AwakeningCore_3: return dunmoth_.AwakeningCore3;
        case DunmothCurrencyType::AwakeningCore_4: return dunmoth_.AwakeningCore4;
        case DunmothCurrencyType::AwakeningCore_5: return dunmoth_.AwakeningCore5;
        default: return 0;
    }
}

bool SessionData::CurrencyStructure::IsMaximum(CurrencyType type) {
    // Read through GetEntry first, so battle tokens due by now count toward the maximum.
    const std::int32_t amount = GetEntry(type).amount;
    const DefCurrencyTableRow* row = CurrencyRow(type);
    return row != nullptr && amount >= row->MaxValue;
}

void SessionData::CurrencyStructure::Set(CurrencyType type, std::int32_t value) { GetEntry(type).amount = std::max(0, value); }

void SessionData::CurrencyStructure::OnInitialize() {
    Follow(&CurrencyStructure::OnLoginRes);
    Follow(&CurrencyStructure::OnReconnectRes);
    Follow(&CurrencyStructure::OnChangeCurrencySig);
    Follow(&CurrencyStructure::OnChangeDunmothCurrencySig);
}

void SessionData::CurrencyStructure::ApplySnapshot(MsgErrorCode code, const std::optional<PlayerInfo>& info) {
    if (code != MsgErrorCode::Success || !info) return;
    entries_ = OrDefault(info->currencies);
    dunmoth_ = OrDefault(info->dunmothCurrencyInfo);
}

void SessionData::CurrencyStructure::OnLoginRes(const C2G::LoginRes& res) { ApplySnapshot(res.errorCode, res.playerInfo); }
void SessionData::CurrencyStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    ApplySnapshot(res.errorCode, res.playerInfo);
}
void SessionData::CurrencyStructure::OnChangeCurrencySig(const C2G::ChangeCurrencySig& sig) {
    // The push replaces the whole map: a type it leaves out reads as zero afterwards, and
    // references from GetEntry to stored entries must not be kept across it.
    entries_ = OrDefault(sig.currencies);
}
void SessionData::CurrencyStructure::OnChangeDunmothCurrencySig(const C2G::ChangeDunmothCurrencySig& sig) {
    dunmoth_ = OrDefault(sig.dunmothCurrencyInfo);
    // Raised after the new balances are stored, so handlers read current values. Login and
    // reconnect snapshots do not raise it.
    OnDunmothCurrencyUpdated.Invoke();
}
