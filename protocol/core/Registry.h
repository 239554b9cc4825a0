#pragma once
// The registry of message classes and the frame around a body.
//
// Every message class declared with RK_MESSAGE is filed once under its id when the program
// starts (InvalidMsg under 0); two classes with one id make MessagePackInitializer::Initialize
// throw. The socket layer turns a message into a frame with TrySerialize and a received frame
// back into a message with TryDeserialize:
//
//   frame = [u32 LE: body length + 8][u32 LE: message id][body]
//
// Neither throws: a missing class, a malformed body or a frame outside the bounds comes back as
// a CodecError. A library of message classes links its registrations through one translation
// unit that includes all its headers (see docs/protocol.md).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "protocol/core/Codec.h"
#include "protocol/core/CodecError.h"
#include "protocol/core/Messages.h"

namespace rk::proto {

// The encode and decode pair of one message class (stateless).
class IMsgTypePair {
public:
    virtual ~IMsgTypePair() = default;
    virtual MsgType Id() const = 0;
    virtual std::string_view ClassName() const = 0;
    virtual std::int32_t HighestKey() const = 0;
    virtual std::size_t ArrayLength() const = 0;
    // A fresh instance made by the class's parameterless constructor.
    virtual std::unique_ptr<IMsg> Create() const = 0;
    // The body of a message of this class; a message of another class is a WrongClass error.
    virtual bool Serialize(const IMsg& message, std::vector<std::uint8_t>& body, CodecError& error) const = 0;
    // One message from the start of `body`; `message` is null when the body is nil. Bytes after
    // the value are accepted and their count (never the bytes) logged at debug level.
    virtual bool Deserialize(std::span<const std::uint8_t> body, std::unique_ptr<IMsg>& message,
                             CodecError& error) const = 0;
    virtual Json ToJson(const IMsg& message, const JsonOptions& options) const = 0;
    virtual bool FromJson(const Json& json, IMsg& message, std::string& error) const = 0;
    // The class's members in key order, as declared.
    virtual std::vector<FieldFacts> Fields() const = 0;
};

// Logs, at debug level, the count of the bytes that follow a decoded body inside its frame.
void LogBytesAfterBody(std::string_view className, std::size_t count);

template <typename T>
class MsgTypePair final : public IMsgTypePair {
public:
    MsgType Id() const override { return T::RkMsgType; }
    std::string_view ClassName() const override { return T::RkTypeName; }
    std::int32_t HighestKey() const override { return RecordInfo<T>::HighestKey; }
    std::size_t ArrayLength() const override { return RecordInfo<T>::ArrayLength; }
    std::unique_ptr<IMsg> Create() const override { return std::make_unique<T>(); }

    bool Serialize(const IMsg& message, std::vector<std::uint8_t>& body, CodecError& error) const override {
        const T* m = dynamic_cast<const T*>(&message);
        if (!m) return WrongClass(message, error);
        body.clear();
        EncodeInto(*m, body);
        return true;
    }
    bool Deserialize(std::span<const std::uint8_t> body, std::unique_ptr<IMsg>& message,
                     CodecError& error) const override {
        message.reset();
        std::size_t rest = 0;
        if (!body.empty() && body[0] == 0xC0) {
            rest = body.size() - 1;  // a nil body: no message
        } else {
            auto m = std::make_unique<T>();
            if (!DecodeLeadingInto(body, *m, rest, error, T::RkMsgType)) return false;
            message = std::move(m);
        }
        if (rest != 0) LogBytesAfterBody(T::RkTypeName, rest);
        return true;
    }
    Json ToJson(const IMsg& message, const JsonOptions& options) const override {
        const T* m = dynamic_cast<const T*>(&message);
        return m ? Formatter<T>::ToJson(*m, options) : Json(nullptr);
    }
    bool FromJson(const Json& json, IMsg& message, std::string& error) const override {
        T* m = dynamic_cast<T*>(&message);
        if (!m) return error = "not a " + std::string(T::RkTypeName), false;
        return Formatter<T>::FromJson(json, *m, error);
    }
    std::vector<FieldFacts> Fields() const override { return FieldFactsOf<T>(); }

private:
    bool WrongClass(const IMsg& message, CodecError& error) const {
        error = CodecError{CodecErrorKind::WrongClass, message.msgType, 0,
                           "the pair of " + std::string(T::RkTypeName) + " was given another class"};
        return false;
    }
};

// Message classes by id (and by class name, for the inspection tools).
class MessageRegistry {
public:
    // Files the pair under its id; a second class for a taken id is kept as a conflict.
    void Add(std::unique_ptr<IMsgTypePair> pair);
    const IMsgTypePair* Find(MsgType id) const;
    const IMsgTypePair* FindByName(std::string_view className) const;
    // Every filed pair in id order.
    std::vector<const IMsgTypePair*> All() const;
    std::size_t Size() const { return byId_.size(); }
    // "id 1000011 (CtoG_SelectRobotReq) is filed by C2G.A and C2G.B", one per conflict.
    const std::vector<std::string>& Conflicts() const { return conflicts_; }
    // Throws std::logic_error listing the conflicts, when there are any.
    void Validate() const;

private:
    std::vector<std::unique_ptr<IMsgTypePair>> pairs_;
    std::unordered_map<std::int32_t, const IMsgTypePair*> byId_;
    std::unordered_map<std::string_view, const IMsgTypePair*> byName_;
    std::vector<std::string> conflicts_;
};

// The process-wide registry (NetworkManager.WrappedSocket.serializers): filled by the
// registrations of every linked message class before main runs.
MessageRegistry& Serializers();

template <typename T>
bool RegisterMessageClass() {
    Serializers().Add(std::make_unique<MsgTypePair<T>>());
    return true;
}

struct FrameLimits {
    std::uint32_t maxFrameLength = 0;  // 0: the bound of the current codec options (16 MiB by default)
};

// The frame of a message: length field, id, body. False (no bytes) when no class is filed
// under the message's id, or when the frame would exceed the frame bound.
bool TrySerialize(const IMsg& message, std::vector<std::uint8_t>& frame, CodecError& error,
                  const MessageRegistry& registry = Serializers());

// Reads the id at `offset` and decodes the `size` - 4 bytes after it through the class filed
// under the id. `message` is null for a nil body. The receiving loop passes offset 4 and the
// frame's length field minus 4 as size.
bool TryDeserialize(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size,
                    std::unique_ptr<IMsg>& message, CodecError& error,
                    const MessageRegistry& registry = Serializers());

// Checks a frame's length field (the first 4 bytes): at least 8, at most the bound.
bool ReadFrameLength(std::span<const std::uint8_t> header, std::uint32_t& length, CodecError& error,
                     const FrameLimits& limits = {});

// A whole frame: length field that matches the bytes, then TryDeserialize(frame, 4, length - 4).
bool TryDeserializeFrame(std::span<const std::uint8_t> frame, std::unique_ptr<IMsg>& message, CodecError& error,
                         const MessageRegistry& registry = Serializers(), const FrameLimits& limits = {});

// One line for logs: class name and members as JSON with secrets redacted, or the id when no
// class is filed under it.
std::string DescribeMessage(const IMsg& message, const MessageRegistry& registry = Serializers());

}  // namespace rk::proto
