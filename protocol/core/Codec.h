#pragma once
// Encoding and decoding whole values, and the process-wide codec options.
//
//   std::vector<std::uint8_t> body = rk::proto::Encode(msg);
//   auto r = rk::proto::Decode<C2G::SelectRobotReq>(body);   // Result<std::optional<T>>
//   if (!r) log(r.error().ToString()); else if (r.value()) use(*r.value());
//
// Decoding starts at depth 0, stops at the first fault and returns it as a value (offset and
// text); the bytes after the one value must be empty (DecodeLeadingInto reads a value from the
// start and counts what follows; a message pair's Deserialize uses it). Nothing here throws on
// bad input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/core/CodecError.h"
#include "protocol/core/Declare.h"
#include "protocol/core/Messages.h"

namespace rk::proto {

struct CodecOptions {
    ReadLimits read;                                   // nesting depth 500, decoded storage bound
    std::uint32_t maxFrameLength = std::uint32_t{16} << 20;  // frame length field bound (bytes)
};

// The options every encode and decode uses. Before Initialize they are the defaults.
const CodecOptions& CurrentCodecOptions();

struct MessagePackInitializer {
    // Installs the options once and checks the message registry (a duplicate id throws
    // std::logic_error naming both classes). Later calls do nothing and return false.
    static bool Initialize(const CodecOptions& options = {});
    static bool Initialized();
};

template <typename T>
void EncodeInto(const T& value, std::vector<std::uint8_t>& out) {
    Writer w(out);
    Formatter<T>::Write(w, value);
}

template <typename T>
std::vector<std::uint8_t> Encode(const T& value) {
    std::vector<std::uint8_t> out;
    out.reserve(64);
    EncodeInto(value, out);
    return out;
}

namespace codec_detail {
CodecError MakeDecodeError(const Reader& r, MsgType id);
CodecError TrailingBytes(const Reader& r, MsgType id);
}  // namespace codec_detail

// Reads one value of T from the start of the bytes into `out` (which should hold T's defaults)
// and gives the number of bytes after it in `rest`. False with `error` on a fault.
template <typename T>
bool DecodeLeadingInto(std::span<const std::uint8_t> bytes, T& out, std::size_t& rest, CodecError& error,
                       MsgType id = MsgType::Invalid) {
    Reader r(bytes, CurrentCodecOptions().read);
    if (!Formatter<T>::Read(r, out)) {
        error = codec_detail::MakeDecodeError(r, id);
        return false;
    }
    rest = r.Remaining();
    return true;
}

// Reads one value of T that fills the bytes into `out` (which should hold T's defaults). False
// with `error` on a fault, bytes after the value included.
template <typename T>
bool DecodeInto(std::span<const std::uint8_t> bytes, T& out, CodecError& error, MsgType id = MsgType::Invalid) {
    Reader r(bytes, CurrentCodecOptions().read);
    if (!Formatter<T>::Read(r, out)) {
        error = codec_detail::MakeDecodeError(r, id);
        return false;
    }
    if (!r.AtEnd()) {
        error = codec_detail::TrailingBytes(r, id);
        return false;
    }
    return true;
}

// A declared record or message: absent when the bytes are nil.
template <Record T>
Result<std::optional<T>> Decode(std::span<const std::uint8_t> bytes) {
    std::optional<T> v;
    CodecError error;
    MsgType id = MsgType::Invalid;
    if constexpr (requires { T::RkMsgType; }) {
        if constexpr (std::is_same_v<std::remove_cv_t<decltype(T::RkMsgType)>, MsgType>) id = T::RkMsgType;
    }
    if (!DecodeInto(bytes, v, error, id)) return error;
    return v;
}

// Bytes as "92 CE 00 0F" and back (spaces optional when reading); for tools and logs.
std::string HexText(std::span<const std::uint8_t> bytes);
bool ParseHexText(std::string_view text, std::vector<std::uint8_t>& bytes);

// A JSON view as text. Strings from the wire need not be valid UTF-8: invalid bytes are shown
// as U+FFFD rather than failing the dump (a log line must never throw).
std::string JsonText(const Json& json, int indent = -1);

// The inspection view of a value (secrets redacted unless asked otherwise).
template <typename T>
Json ToJson(const T& value, const JsonOptions& options = {}) {
    return Formatter<T>::ToJson(value, options);
}

}  // namespace rk::proto
