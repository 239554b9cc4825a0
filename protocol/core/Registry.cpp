/*
 * Keeps the table from message ids to the classes that encode and decode them, and turns messages
 * into socket frames and back. A frame is a little-endian 32-bit length, a little-endian 32-bit id
 * and the body; the length counts all of it, its own 4 bytes included. Sending looks up the class
 * by msgType, lets it write the body and puts the 8 header bytes in front. Receiving checks the
 * length, reads the id and hands the remaining bytes to the class found. Duplicate ids are
 * collected while classes are filed and surface only when Validate is called.
 */
#include "protocol/core/Registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>

#include "platform/base/Log.h"

namespace rk::proto {
namespace {

void PutLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Each byte is widened before its shift, so a top byte of 0x80 or more does not shift into the
// sign of an int. The bytes 12 01 00 00 give 0x112, which is 274.
std::uint32_t GetLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// A limit of 0 means the caller set none, and the current codec options decide.
std::uint32_t Bound(const FrameLimits& limits) {
    return limits.maxFrameLength ? limits.maxFrameLength : CurrentCodecOptions().maxFrameLength;
}

}  // namespace

// Leftover bytes are only noted at debug level here; this does not reject the message.
void LogBytesAfterBody(std::string_view className, std::size_t count) {
    rk::Log::Debug("{}{} bytes after the body of {} left unread", rk::Log::Prefix("MsgTypePair", "Deserialize"), count,
                   className);
}

void MessageRegistry::Add(std::unique_ptr<IMsgTypePair> pair) {
    const auto id = static_cast<std::int32_t>(pair->Id());
    // The first class filed under an id keeps it. A later one is noted for Validate and destroyed
    // on return, so it cannot be found by name either.
    if (auto it = byId_.find(id); it != byId_.end()) {
        conflicts_.push_back(fmt::format("id {} ({}) is filed by {} and {}", id, rk::EnumToString(pair->Id()),
                                         it->second->ClassName(), pair->ClassName()));
        return;
    }
    byId_.emplace(id, pair.get());
    byName_.emplace(pair->ClassName(), pair.get());
    // The maps hold plain pointers and pairs_ owns the objects. Moving the unique_ptr, or growing
    // the vector later, does not move the object itself, so those pointers stay valid.
    pairs_.push_back(std::move(pair));
}

const IMsgTypePair* MessageRegistry::Find(MsgType id) const {
    auto it = byId_.find(static_cast<std::int32_t>(id));
    return it == byId_.end() ? nullptr : it->second;
}

const IMsgTypePair* MessageRegistry::FindByName(std::string_view className) const {
    auto it = byName_.find(className);
    return it == byName_.end() ? nullptr : it->second;
}

// Sorted by signed id, so the result does not depend on the order in which classes were filed. The
// registry still owns the entries.
std::vector<const IMsgTypePair*> MessageRegistry::All() const {
    std::vector<const IMsgTypePair*> all;
    all.reserve(pairs_.size());
    for (const auto& p : pairs_) all.push_back(p.get());
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) {
        return static_cast<std::int32_t>(a->Id()) < static_cast<std::int32_t>(b->Id());
    });
    return all;
}

// Reports all conflicts in one exception, joined by semicolons, rather than stopping at the first.
void MessageRegistry::Validate() const {
    if (conflicts_.empty()) return;
    std::string text = "message registry: ";
    for (std::size_t i = 0; i < conflicts_.size(); ++i) text += (i ? "; " : "") + conflicts_[i];
    throw std::logic_error(text);
}

MessageRegistry& Serializers() {
    // Built on the first call, so a static initializer in any source file can use it whatever
    // order the files are initialized in.
    static MessageRegistry registry;
    return registry;
}

// InvalidMsg is filed under 0 in every program that uses the registry.
const bool kInvalidMsgRegistered = RegisterMessageClass<InvalidMsg>();

// On a false result the frame is empty and error says why. The class is chosen by msgType, not by
// the C++ type of the message.
bool TrySerialize(const IMsg& message, std::vector<std::uint8_t>& frame, CodecError& error,
                  const MessageRegistry& registry) {
    frame.clear();
    const IMsgTypePair* pair = registry.Find(message.msgType);
    if (!pair) {
        error = CodecError{CodecErrorKind::UnknownId, message.msgType, 0, "no message class is filed under the id"};
        return false;
    }
    try {
        std::vector<std::uint8_t> body;
        if (!pair->Serialize(message, body, error)) return false;
        // Summed in 64 bits so that the bound is tested before the value is narrowed to the 32-bit
        // length field. A body of 10 bytes gives a length of 18.
        const std::uint64_t length = std::uint64_t{body.size()} + 8;
        const std::uint32_t bound = CurrentCodecOptions().maxFrameLength;
        if (length > bound) {
            error = CodecError{CodecErrorKind::TooLarge, message.msgType, 0,
                               fmt::format("frame of {} bytes exceeds the bound of {}", length, bound)};
            return false;
        }
        frame.resize(8);
        PutLe32(frame, 0, static_cast<std::uint32_t>(length));
        PutLe32(frame, 4, static_cast<std::uint32_t>(static_cast<std::int32_t>(message.msgType)));
        frame.insert(frame.end(), body.begin(), body.end());
        return true;
    } catch (const std::bad_alloc&) {
        // The allocation may have failed after the header was written, so a partial frame is
        // dropped.
        frame.clear();
        error = CodecError{CodecErrorKind::TooLarge, message.msgType, 0, "out of memory while encoding"};
        return false;
    }
}

// Here size covers the id and the body but not the length field. The message is reset first, so an
// earlier one never survives a failed call.
bool TryDeserialize(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size,
                    std::unique_ptr<IMsg>& message, CodecError& error, const MessageRegistry& registry) {
    message.reset();
    // The order matters: once offset is known to be within the bytes, the subtraction cannot wrap,
    // and adding offset and size, which could overflow, is avoided.
    if (offset > bytes.size() || size > bytes.size() - offset || size < 4) {
        error = CodecError{CodecErrorKind::FrameBounds, MsgType::Invalid, offset,
                           fmt::format("offset {} and size {} do not fit {} bytes with an id", offset, size, bytes.size())};
        return false;
    }
    const auto id = static_cast<MsgType>(static_cast<std::int32_t>(GetLe32(bytes.data() + offset)));
    const IMsgTypePair* pair = registry.Find(id);
    if (!pair) {
        error = CodecError{CodecErrorKind::UnknownId, id, 0, "no message class is filed under the id"};
        return false;
    }
    try {
        // The class gets a view of the bytes after the id, not a copy.
        return pair->Deserialize(bytes.subspan(offset + 4, size - 4), message, error);
    } catch (const std::bad_alloc&) {
        message.reset();
        error = CodecError{CodecErrorKind::TooLarge, id, 0, "out of memory while decoding"};
        return false;
    } catch (const std::exception& e) {
        // This handler must stay after the one for bad_alloc, which derives from std::exception
        // and would otherwise be reported as Malformed.
        message.reset();
        error = CodecError{CodecErrorKind::Malformed, id, 0, e.what()};
        return false;
    }
}

// Needs only the first 4 bytes, so it can run before the rest of a frame has arrived. The length
// is stored before it is checked and must not be used when the result is false.
bool ReadFrameLength(std::span<const std::uint8_t> header, std::uint32_t& length, CodecError& error,
                     const FrameLimits& limits) {
    if (header.size() < 4) {
        error = CodecError{CodecErrorKind::FrameBounds, MsgType::Invalid, 0, "a frame starts with 4 length bytes"};
        return false;
    }
    length = GetLe32(header.data());
    const std::uint32_t bound = Bound(limits);
    // 8 is a frame with an empty body: the length field and the id.
    if (length < 8 || length > bound) {
        error = CodecError{CodecErrorKind::FrameBounds, MsgType::Invalid, 0,
                           fmt::format("frame length {} outside 8 to {}", length, bound)};
        return false;
    }
    return true;
}

bool TryDeserializeFrame(std::span<const std::uint8_t> frame, std::unique_ptr<IMsg>& message, CodecError& error,
                         const MessageRegistry& registry, const FrameLimits& limits) {
    message.reset();
    std::uint32_t length = 0;
    if (!ReadFrameLength(frame, length, error, limits)) return false;
    // The span must hold exactly one frame; extra bytes are refused just like missing ones.
    if (length != frame.size()) {
        error = CodecError{CodecErrorKind::FrameBounds, MsgType::Invalid, 0,
                           fmt::format("frame length field {} but {} bytes", length, frame.size())};
        return false;
    }
    // Passes over the length field. A frame of 18 bytes is read from offset 4 with size 14, the id
    // and 10 bytes of body. The minimum of 8 keeps the subtraction from wrapping.
    return TryDeserialize(frame, 4, length - 4, message, error, registry);
}

// Gives text in each case: an id without a class yields its name, and a null from ToJson is
// replaced by a fixed note.
std::string DescribeMessage(const IMsg& message, const MessageRegistry& registry) {
    const IMsgTypePair* pair = registry.Find(message.msgType);
    if (!pair) return fmt::format("message {} (no class)", rk::EnumToString(message.msgType));
    const Json j = pair->ToJson(message, JsonOptions{true});
    return fmt::format("{} {}", pair->ClassName(), j.is_null() ? std::string("(another class)") : JsonText(j));
}

}  // namespace rk::proto
