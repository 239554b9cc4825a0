#pragma once
// The server clock: the device's UTC clock plus the offset the last server date measured. Every
// time window of the account model is measured against UtcNow. Installed as the table clock
// (rk::tables::TableClock, which the time formats read) while the model lives.
#include <cstdint>

#include "client/User/SessionData.h"
#include "protocol/C2G/Login.h"
#include "tables/DateTime.h"

class SessionData::TimeStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Time"; }

    // Device UTC now plus the offset (UTC kind), kept inside the date range.
    rk::tables::DateTime UtcNow() const;
    // Device local now plus the offset (local kind).
    rk::tables::DateTime Now() const;
    // UtcNow in ticks (unclamped arithmetic is never needed by readers: same value as UtcNow).
    std::int64_t UtcNowTicks() const;
    // offset = serverTime - device UTC now. A zero date (an error reply's unset ServerDate)
    // leaves the offset as it is.
    void SetOffsetByServerTime(const rk::proto::Timestamp& serverTime);
    std::int64_t OffsetTicks() const { return offset_; }

    // The device's UTC clock in ticks (the running engine's device, else the system clock).
    static std::int64_t DeviceUtcTicks();

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnHeartBeatRes(const C2G::HeartBeatRes& res);
    std::int64_t offset_ = 0;
};
