/*
 * Converts a team ping between the room's key-value payload and a typed struct. TryRead checks in
 * stages, from map to keys to value types to finite positions, and fills the struct only after the
 * last one, so a caller never gets a half-read ping.
 */
#include "client/Game/UI/PingEvent.h"

#include <cmath>
#include <string_view>

#include "platform/base/Log.h"

namespace {

// Returns the empty result itself, so a failed check can log and leave in one statement.
std::optional<PingEvent> Drop(std::string_view why) {
    rk::Log::Warning("{}team ping dropped: {}", rk::Log::Prefix("PingEvent", "TryRead"), why);
    return std::nullopt;
}

}  // namespace

std::optional<PingEvent> PingEvent::TryRead(const room::Value& data) {
    if (!data.AsMap()) return Drop("not a key-value table");
    PingEvent e;
    const room::Value* x = data.Find("PositionX");
    const room::Value* y = data.Find("PositionY");
    const room::Value* type = data.Find("PingType");
    const room::Value* pilot = data.Find("PilotId");
    const room::Value* team = data.Find("Team");
    // Must precede the conversions, which dereference all five pointers.
    if (!x || !y || !type || !pilot || !team) return Drop("a key is missing");
    const auto px = x->As<float>(), py = y->As<float>();
    const auto t = type->As<std::int32_t>(), p = pilot->As<std::int32_t>();
    const auto tm = team->As<std::int16_t>();
    if (!px || !py || !t || !p || !tm) return Drop("a value of another type");
    // Rejects infinities as well as NaN.
    if (!std::isfinite(*px) || !std::isfinite(*py)) return Drop("a position that is not a number");
    e.PositionX = *px;
    e.PositionY = *py;
    e.PingType = static_cast<::PingType>(*t);
    e.PilotId = *p;
    e.Team = *tm;
    return e;
}

// Team stays 16-bit and PingType goes out as a 32-bit integer, the types TryRead asks for;
// widening Team would change its wire type.
room::Value PingEvent::ToValue() const {
    return room::Value(room::ValueMap{{"PositionX", room::Value(PositionX)},
                                      {"PositionY", room::Value(PositionY)},
                                      {"PingType", room::Value(static_cast<std::int32_t>(PingType))},
                                      {"PilotId", room::Value(PilotId)},
                                      {"Team", room::Value(Team)}});
}
