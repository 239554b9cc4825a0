#pragma once
// The account's region, its deletion (withdrawal) state, its daily escape penalty and the
// forwarding of server-requested analytics events to the publisher kit.
#include <cstdint>
#include <functional>
#include <string>

#include "client/User/SessionData.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/Matchmaking.h"
#include "protocol/C2G/Tools.h"

class SessionData::AccountStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Account"; }

    std::int32_t RegionID = 0;
    std::uint8_t WithdrawnState = 0;  // 1: deletion reserved, still cancellable
    rk::proto::Timestamp WithdrawnDate;  // the zero date when none
    PDailyEscapePenaltyInfo DailyEscapePenaltyInfo;

    // ShowRanking / ShowShopRule of the region row of RegionID; false without a row.
    bool IsAllowedToShowRanking() const;
    bool IsAllowedToShowShopRule() const;

    // Where analytics event names go until the publisher-kit wrapper exists (it installs its
    // SendEvent here). Empty: the events are dropped (logged at Debug).
    using AnalyticsSink = std::function<void(const std::string& eventName)>;
    static void SetAnalyticsSink(AnalyticsSink sink);

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnEndGamePlayerSig(const C2G::EndGamePlayerSig& sig);
    void OnWithdrawReservePlayerRes(const C2G::WithdrawReservePlayerRes& res);
    void OnWithdrawCancelPlayerRes(const C2G::WithdrawCancelPlayerRes& res);
    void OnAnalyticsEventSig(const C2G::AnalyticsEventSig& sig);
};
