/*
 * Turns the device clock into server time by adding one stored offset, counted in ticks. Login and
 * heartbeat replies hand their ServerDate to the same setter, which replaces the offset, and the
 * getters read the device afresh on each call before adding it. Until a dated reply arrives the
 * offset is 0 and readers get plain device time.
 */
#include "client/User/TimeStructure.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

namespace {
std::int64_t TicksOf(std::chrono::system_clock::time_point t) {
    const auto since = std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
    // A microsecond is ten ticks, so 1.5 s after the epoch adds 1,500,000 * 10 = 15,000,000.
    return rk::tables::DateTime::UnixEpochTicks + since * 10;
}
std::int64_t ClampTicks(std::int64_t ticks) {
    return std::clamp<std::int64_t>(ticks, 0, rk::tables::DateTime::MaxTicks);
}
}  // namespace

std::int64_t SessionData::TimeStructure::DeviceUtcTicks() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) return TicksOf(e->GetDevice().UtcNow());
    return TicksOf(std::chrono::system_clock::now());
}

std::int64_t SessionData::TimeStructure::UtcNowTicks() const { return ClampTicks(DeviceUtcTicks() + offset_); }

rk::tables::DateTime SessionData::TimeStructure::UtcNow() const {
    return rk::tables::DateTime(UtcNowTicks(), rk::tables::DateTimeKind::Utc);
}

rk::tables::DateTime SessionData::TimeStructure::Now() const {
    // The zone lookup below gets the device's own UTC ticks; the server offset joins only in the
    // final sum, which is then clamped.
    std::int64_t local = DeviceUtcTicks();
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
        local += std::int64_t{e->GetDevice().LocalOffset().count()} * rk::tables::DateTime::TicksPerSecond;
    else
        local += rk::tables::DeviceTimeZone::OffsetAtUtc(local);
    return rk::tables::DateTime(ClampTicks(local + offset_), rk::tables::DateTimeKind::Local);
}

void SessionData::TimeStructure::SetOffsetByServerTime(const rk::proto::Timestamp& serverTime) {
    if (serverTime.ticks == 0) return;
    // Measured against the raw device clock, so an earlier offset never adds up with the new one.
    // A device 3 s behind the server gives +30,000,000.
    offset_ = serverTime.UtcTicks() - DeviceUtcTicks();
}

void SessionData::TimeStructure::OnInitialize() {
    Follow(&TimeStructure::OnLoginRes);
    Follow(&TimeStructure::OnHeartBeatRes);
}

void SessionData::TimeStructure::OnLoginRes(const C2G::LoginRes& res) { SetOffsetByServerTime(res.ServerDate); }
void SessionData::TimeStructure::OnHeartBeatRes(const C2G::HeartBeatRes& res) { SetOffsetByServerTime(res.ServerDate); }
