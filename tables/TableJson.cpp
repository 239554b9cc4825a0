#include "tables/TableJson.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/base/Format.h"

namespace rk::tables {

namespace {
double ShortestDouble(float value) { return std::strtod(rk::net::FloatToString(value).c_str(), nullptr); }
}  // namespace

nlohmann::json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return ShortestDouble(value);
}

float FloatFromJson(const nlohmann::json& j) {
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    throw std::invalid_argument("expected a number");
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
    if (j.is_array() && j.size() == 2 && j[1].is_number_integer() &&
        !(j[1].is_number_unsigned() && j[1].get<std::uint64_t>() > 0x7FFF'FFFF'FFFF'FFFFu)) {
        v = Real(FloatFromJson(j[0]), j[1].get<std::int64_t>());
        return;
    }
    throw std::invalid_argument("expected a number or [Float, RawFP]");
}

nlohmann::json JsonCodec<Real>::To(const Real& v) {
    if (std::isfinite(v.Float)) {
        const double shown = ShortestDouble(v.Float);
        if (std::abs(shown) < 1e14 && RawFPFromNumber(shown) == v.RawFP) return shown;
    }
    return nlohmann::json::array({FloatToJson(v.Float), v.RawFP});
}

std::optional<std::string> DateTimeToJson(const DateTime& value) {
    switch (value.Kind()) {
        case DateTimeKind::Unspecified: return value.ToString();
        case DateTimeKind::Utc: return value.ToString() + " UTC";
        case DateTimeKind::Local: {
            const std::int64_t utc = value.UtcTicks();
            if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks) return std::nullopt;
            return DateTime(utc, DateTimeKind::Utc).ToString() + " UTC as local";
        }
    }
    return value.ToString();
}

void JsonCodec<DateTime>::From(const nlohmann::json& j, DateTime& v) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > 0x7FFF'FFFF'FFFF'FFFFu)
            throw std::invalid_argument("binary date out of range");
        const auto d = DateTime::FromBinary(j.get<std::int64_t>());
        if (!d) throw std::invalid_argument("binary date out of range");
        v = *d;
        return;
    }
    if (!j.is_string()) throw std::invalid_argument("expected a date text");
    v = DateTimeFromJson(j.get_ref<const std::string&>());
}

nlohmann::json JsonCodec<DateTime>::To(const DateTime& v) {
    if (auto text = DateTimeToJson(v)) return *text;
    return v.ToBinary();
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
