#pragma once
// Errors of the codec as values: every encode, decode and frame operation that can fail returns
// one of these instead of throwing. A decode error names the message id (when known), the byte
// offset inside the body where the fault was found, and what was wrong.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "protocol/enums/MsgType.h"

namespace rk::proto {

enum class CodecErrorKind : std::uint8_t {
    Malformed,     // the bytes are not a valid body of the class (wrong kind, truncated, too deep…)
    UnknownId,     // no message class is filed under the id
    WrongClass,    // a message was handed to the pair of another class
    FrameBounds,   // a frame length or offset/size outside the allowed bounds
    TooLarge,      // an encoded frame or a decoded value above the configured limits
    Json,          // an inspection JSON document that does not fit the class
};

std::string_view CodecErrorKindName(CodecErrorKind kind);

struct CodecError {
    CodecErrorKind kind = CodecErrorKind::Malformed;
    MsgType msgType = MsgType::Invalid;  // the message id the bytes were filed under, when known
    std::size_t offset = 0;              // byte offset inside the body (or the frame, for frame errors)
    std::string what;

    // "message 1000011 (CtoG_SelectRobotReq): malformed at byte 5: expected an integer, found a string"
    std::string ToString() const;
};

// A value or the error that kept it from being made.
template <typename T>
class Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(CodecError error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    const CodecError& error() const { return std::get<1>(v_); }

private:
    std::variant<T, CodecError> v_;
};

}  // namespace rk::proto
