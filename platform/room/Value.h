#pragma once
// room::Value: the payload of raw events and room properties. Nil, bool, integers, 32- and
// 64-bit floats, strings, bytes, arrays and string-keyed maps (kept in wire order). Typed reads
// return nullopt on a wrong type or a number outside the asked type's range; they never wrap.
// The wire form is MessagePack (Encode / Decode); decoding is strict and bounded (nesting, counts
// within the remaining bytes, string keys only, no duplicate keys, no extension types).
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace room {

class Value;
using Bytes = std::vector<std::uint8_t>;
using ValueArray = std::vector<Value>;
using ValueMap = std::vector<std::pair<std::string, Value>>;

enum class ValueKind : std::uint8_t { Nil, Bool, Int, UInt, Float32, Float64, String, Bytes, Array, Map };

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T n) {
        if constexpr (std::is_signed_v<T>) {
            v_ = static_cast<std::int64_t>(n);
        } else if (static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(INT64_MAX)) {
            v_ = static_cast<std::int64_t>(n);
        } else {
            v_ = static_cast<std::uint64_t>(n);
        }
    }
    Value(float f) : v_(f) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Bytes b) : v_(std::move(b)) {}
    Value(ValueArray a) : v_(std::move(a)) {}
    Value(ValueMap m) : v_(std::move(m)) {}

    ValueKind Kind() const { return static_cast<ValueKind>(v_.index()); }
    bool IsNil() const { return Kind() == ValueKind::Nil; }

    // Integers of any width (range-checked), bool, float (32-bit only), double (either float),
    // strings.
    template <typename T>
    std::optional<T> As() const {
        if constexpr (std::is_same_v<T, bool>) {
            if (const bool* b = std::get_if<bool>(&v_)) return *b;
            return std::nullopt;
        } else if constexpr (std::is_integral_v<T>) {
            if (const std::int64_t* i = std::get_if<std::int64_t>(&v_)) {
                if constexpr (std::is_signed_v<T>) {
                    if (*i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) || *i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                        return std::nullopt;
                } else {
                    if (*i < 0 || static_cast<std::uint64_t>(*i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
                }
                return static_cast<T>(*i);
            }
            if (const std::uint64_t* u = std::get_if<std::uint64_t>(&v_)) {
                if constexpr (std::is_same_v<T, std::uint64_t>) return *u;
            }
            return std::nullopt;
        } else if constexpr (std::is_same_v<T, float>) {
            if (const float* f = std::get_if<float>(&v_)) return *f;
            return std::nullopt;
        } else if constexpr (std::is_same_v<T, double>) {
            if (const float* f = std::get_if<float>(&v_)) return static_cast<double>(*f);
            if (const double* d = std::get_if<double>(&v_)) return *d;
            return std::nullopt;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (const std::string* s = std::get_if<std::string>(&v_)) return *s;
            return std::nullopt;
        } else {
            static_assert(sizeof(T) == 0, "no typed read for this type");
        }
    }
    const std::string* AsString() const { return std::get_if<std::string>(&v_); }
    const Bytes* AsBytes() const { return std::get_if<Bytes>(&v_); }
    const ValueArray* AsArray() const { return std::get_if<ValueArray>(&v_); }
    const ValueMap* AsMap() const { return std::get_if<ValueMap>(&v_); }
    ValueMap* AsMap() { return std::get_if<ValueMap>(&v_); }
    // A map's value under key (null when this is no map or the key is absent).
    const Value* Find(std::string_view key) const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string, Bytes, ValueArray, ValueMap> v_;
};

inline constexpr std::int32_t kMaxValueDepth = 16;

// Appends the MessagePack form (the shortest encoding of every item).
void Encode(const Value& value, Bytes& out);
// One value from the whole of bytes: nullopt (reason in error) when it is not exactly one
// well-formed value within the bounds.
std::optional<Value> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr, std::int32_t maxDepth = kMaxValueDepth);

}  // namespace room
