/*
 * Keeps the one set of codec options for the process and does the codec work that needs no
 * template: building and printing errors, range-checking JSON integers, and converting bytes to
 * and from hex. Decoders read the options through CurrentCodecOptions, which takes no lock, so
 * Initialize belongs before other threads start to encode or decode. Failures come back as a
 * CodecError or as false; the exception is the registry check in Initialize, which can throw.
 */
#include "protocol/core/Codec.h"

#include <fmt/format.h>

#include <atomic>
#include <mutex>

#include "protocol/core/Registry.h"

namespace rk::proto {
namespace {

CodecOptions& MutableOptions() {
    static CodecOptions options;
    return options;
}
std::atomic<bool> gInitialized{false};
std::mutex gInitMutex;

}  // namespace

const CodecOptions& CurrentCodecOptions() { return MutableOptions(); }

// The flag is set last, under the lock. If Validate throws, the options are still the defaults and
// a later call can try again.
bool MessagePackInitializer::Initialize(const CodecOptions& options) {
    std::lock_guard lock(gInitMutex);
    if (gInitialized.load()) return false;
    Serializers().Validate();
    MutableOptions() = options;
    gInitialized.store(true);
    return true;
}

bool MessagePackInitializer::Initialized() { return gInitialized.load(); }

std::string_view CodecErrorKindName(CodecErrorKind kind) {
    switch (kind) {
        case CodecErrorKind::Malformed: return "malformed";
        case CodecErrorKind::UnknownId: return "unknown message id";
        case CodecErrorKind::WrongClass: return "wrong class";
        case CodecErrorKind::FrameBounds: return "frame out of bounds";
        case CodecErrorKind::TooLarge: return "too large";
        case CodecErrorKind::Json: return "json";
    }
    return "error";
}

std::string CodecError::ToString() const {
    return fmt::format("message {} ({}): {} at byte {}: {}", static_cast<std::int32_t>(msgType),
                       rk::EnumToString(msgType), CodecErrorKindName(kind), offset, what);
}

namespace codec_detail {
CodecError MakeDecodeError(const Reader& r, MsgType id) {
    return CodecError{CodecErrorKind::Malformed, id, r.ErrorOffset(), r.Error()};
}
// The value itself was read without a fault, so the offset is the Reader's position just past it,
// not ErrorOffset.
CodecError TrailingBytes(const Reader& r, MsgType id) {
    return CodecError{CodecErrorKind::Malformed, id, r.Offset(),
                      fmt::format("{} bytes after the end of the value", r.Remaining())};
}
}  // namespace codec_detail

std::string JsonText(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string HexText(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) s += ' ';
        s += kDigits[bytes[i] >> 4];
        s += kDigits[bytes[i] & 15];
    }
    return s;
}

bool ParseHexText(std::string_view text, std::vector<std::uint8_t>& bytes) {
    return json_detail::BytesFromHex(text, bytes);
}

namespace json_detail {

// A non-negative result goes to `u` and a negative one to `s`; `negative` says which to read, and
// the other is left untouched. With lo = -128 and hi = 127, 200 fails against hi and -129 against
// lo. The outputs may already be written when the range check fails.
bool IntegerFromJson(const Json& j, std::int64_t lo, std::uint64_t hi, std::int64_t& s, std::uint64_t& u,
                     bool& negative, std::string& error) {
    if (j.is_number_unsigned()) {
        u = j.get<std::uint64_t>();
        negative = false;
        if (u > hi) return error = fmt::format("{} is out of range", u), false;
        return true;
    }
    // Also true for unsigned numbers, hence the earlier test, which keeps values above the int64
    // maximum intact. A float such as 1.0 matches neither.
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v >= 0) {
            u = static_cast<std::uint64_t>(v);
            negative = false;
            if (u > hi) return error = fmt::format("{} is out of range", v), false;
            return true;
        }
        s = v;
        negative = true;
        if (v < lo) return error = fmt::format("{} is out of range", v), false;
        return true;
    }
    error = "expected an integer";
    return false;
}

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

// Spaces are skipped anywhere, even inside a pair, so "9 2" gives 0x92. Empty text succeeds with
// no bytes, and `out` is replaced only on success.
bool BytesFromHex(std::string_view hex, std::vector<std::uint8_t>& out) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    // The first digit of a pair waits here; -1 means none is waiting.
    int high = -1;
    for (char c : hex) {
        if (c == ' ') continue;
        const int n = nibble(c);
        if (n < 0) return false;
        if (high < 0) {
            high = n;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | n));
            high = -1;
        }
    }
    // An odd number of digits leaves half a byte over.
    if (high >= 0) return false;
    out = std::move(bytes);
    return true;
}

}  // namespace json_detail
}  // namespace rk::proto
