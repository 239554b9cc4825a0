#include "tables/TableJson.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/Format.h"

namespace rk::tables {

double FloatForJson(float value) {
    if (!std::isfinite(value)) throw std::invalid_argument("a Single that is not finite has no JSON form");
    return std::strtod(rk::net::FloatToString(value).c_str(), nullptr);
}

std::int64_t RawFPFromNumber(double value) {
    const double scaled = rk::net::RoundHalfEven(value * 65536.0);
    if (!(scaled >= -9.2e18 && scaled <= 9.2e18)) throw std::invalid_argument("number outside the fixed-point range");
    return static_cast<std::int64_t>(scaled);
}

void JsonCodec<Real>::From(const nlohmann::json& j, Real& v) {
    if (j.is_number()) {
        const double d = j.get<double>();
        v = Real(static_cast<float>(d), RawFPFromNumber(d));
        return;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number_integer()) {
        v = Real(static_cast<float>(j[0].get<double>()), j[1].get<std::int64_t>());
        return;
    }
    throw std::invalid_argument("expected a number or [Float, RawFP]");
}

nlohmann::json JsonCodec<Real>::To(const Real& v) {
    const double shown = FloatForJson(v.Float);
    if (RawFPFromNumber(shown) == v.RawFP) return shown;
    return nlohmann::json::array({shown, v.RawFP});
}

std::string DateTimeToJson(const DateTime& value) {
    switch (value.Kind()) {
        case DateTimeKind::Unspecified: return value.ToString();
        case DateTimeKind::Utc: return value.ToString() + " UTC";
        case DateTimeKind::Local: {
            const std::int64_t utc = value.UtcTicks();
            if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks)
                throw std::invalid_argument("a local date whose instant lies outside the range has no JSON form");
            return DateTime(utc, DateTimeKind::Utc).ToString() + " UTC as local";
        }
    }
    return value.ToString();
}

DateTime DateTimeFromJson(std::string_view text) {
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::string_view civil = text;
    for (const auto& [suffix, k] : {std::pair<std::string_view, DateTimeKind>{" UTC as local", DateTimeKind::Local},
                                    std::pair<std::string_view, DateTimeKind>{" UTC", DateTimeKind::Utc}}) {
        if (civil.size() >= suffix.size() && civil.substr(civil.size() - suffix.size()) == suffix) {
            civil.remove_suffix(suffix.size());
            kind = k;
            break;
        }
    }
    const auto ticks = DateTime::ParseTicks(civil);
    if (!ticks) throw std::invalid_argument("\"" + std::string(text) + "\" is not a date (yyyy-MM-dd HH:mm:ss)");
    if (kind == DateTimeKind::Local) {
        auto local = DateTime::LocalFromUtc(*ticks);
        if (!local) throw std::invalid_argument("\"" + std::string(text) + "\" is outside the range as local time");
        return *local;
    }
    return DateTime(*ticks, kind);
}

}  // namespace rk::tables
