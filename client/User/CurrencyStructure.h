#pragma once
// The account's balances: the game's currencies and the linked outside account's. Battle
// tokens recharge lazily when read, in whole periods from the server's last recharge.
#include <cstdint>

#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/LinkedAccount.h"
#include "protocol/C2G/Login.h"

class SessionData::CurrencyStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Currency"; }

    // The stored entry (recharged first for BattleToken), or a zero entry that is not stored.
    CurrencyInfo& GetEntry(CurrencyType type);
    std::int32_t Get(CurrencyType type) { return GetEntry(type).amount; }
    std::int32_t Get(DunmothCurrencyType type) const;
    bool HasEnough(CurrencyType type, std::int32_t value) { return GetEntry(type).amount >= value; }
    bool HasEnough(DunmothCurrencyType type, std::int32_t value) const { return Get(type) >= value; }
    // At least the table row's MaxValue; false without a row.
    bool IsMaximum(CurrencyType type);
    // Stores max(0, value); a type without an entry loses the value.
    void Set(CurrencyType type, std::int32_t value);

    const rk::proto::WireMap<CurrencyType, std::optional<CurrencyInfo>>& Entries() const { return entries_; }
    const PDunmothCurrencyInfo& DunmothCurrencies() const { return dunmoth_; }

    rk::Event<> OnDunmothCurrencyUpdated;

    // The recharge of one entry at `nowTicks` with the row's MaxValue, ChargePeriod (seconds)
    // and ChargeAmount.
    static void Recharge(CurrencyInfo& entry, std::int64_t nowTicks, std::int32_t maxValue, std::int32_t chargePeriod,
                         std::int32_t chargeAmount);

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnChangeCurrencySig(const C2G::ChangeCurrencySig& sig);
    void OnChangeDunmothCurrencySig(const C2G::ChangeDunmothCurrencySig& sig);
    void ApplySnapshot(MsgErrorCode code, const std::optional<PlayerInfo>& info);

    rk::proto::WireMap<CurrencyType, std::optional<CurrencyInfo>> entries_;
    PDunmothCurrencyInfo dunmoth_;
    CurrencyInfo scratch_;
};
