// Frames of the room service (Wire.h).
#include "platform/room/Wire.h"

namespace room {

namespace {

// Turns messages into length-prefixed frames and back, and checks incoming ones against a table of
// field kinds per op. Encoding does not consult that table. Decoding takes two steps: Feed stores
// the bytes, then Next, called until it returns false, cuts complete frames out of the buffer,
// decodes them and passes them through CheckFields. start_ marks where the unread bytes begin. The
// first bad frame makes a FrameReader fail for good, and both calls then return false.
struct Shape {
    Op op;
    const char* name;
    const char* kinds;  // one letter per field: i int, s string, b bool, m map, a array, v any
};
constexpr Shape kShapes[] = {
    {Op::Auth, "auth", "sssm"},         {Op::AuthOk, "auth ok", ""},        {Op::AuthFailed, "auth failed", "s"},
    {Op::Join, "join", "s"},            {Op::Rejoin, "rejoin", "s"},        {Op::Joined, "joined", "siiam"},
    {Op::JoinFailed, "join failed", "is"}, {Op::Leave, "leave", ""},        {Op::Left, "left", ""},
    {Op::RaiseEvent, "raise event", "iiv"}, {Op::Event, "event", "iiv"},    {Op::SetProperties, "set properties", "m"},
    {Op::PropertiesChanged, "properties changed", "m"}, {Op::ActorJoined, "actor joined", "is"},
    {Op::ActorLeft, "actor left", "ib"}, {Op::MasterChanged, "master changed", "i"}, {Op::Ping, "ping", "i"},
    {Op::Pong, "pong", "i"},            {Op::Bye, "bye", "is"},
};

// Takes a wide integer so that a number off the wire can be looked up before it is turned into an
// Op. Null means the op is unknown.
const Shape* ShapeOf(std::int64_t op) {
    for (const Shape& s : kShapes)
        if (static_cast<std::int64_t>(s.op) == op) return &s;
    return nullptr;
}

}  // namespace

const char* OpName(Op op) {
    const Shape* s = ShapeOf(static_cast<std::int64_t>(op));
    return s ? s->name : "unknown";
}

void EncodeFrame(const Message& message, Bytes& out) {
    // Whatever out already holds stays in front, so several frames can be gathered in one buffer.
    // The length is known only after encoding, so its four bytes are reserved here and filled in
    // last.
    const std::size_t at = out.size();
    out.resize(at + 4);
    // The array header, then the op and the fields.
    const std::size_t n = message.fields.size() + 1;
    // Up to 15 items fit in the one-byte array header, so an op with 2 fields gives 0x93. From 16
    // on the count follows 0xDC high byte first, the reverse of the length prefix's order.
    if (n <= 15) {
        out.push_back(static_cast<std::uint8_t>(0x90 | n));
    } else {
        out.push_back(0xDC);
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(n));
    }
    Encode(Value(static_cast<std::int32_t>(message.op)), out);
    for (const Value& v : message.fields) Encode(v, out);
    const auto len = static_cast<std::uint32_t>(out.size() - at - 4);
    // A body of 300 bytes (0x12C) gets the prefix 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(len >> (8 * i));
}

Bytes EncodeFrame(const Message& message) {
    Bytes out;
    EncodeFrame(message, out);
    return out;
}

bool CheckFields(const Message& m, std::string* why) {
    const Shape* s = ShapeOf(static_cast<std::int64_t>(m.op));
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!s) return fail("unknown op " + std::to_string(static_cast<std::int64_t>(m.op)));
    const std::string kinds = s->kinds;
    // The loop below indexes the fields by position in kinds, so the counts must agree first.
    if (m.fields.size() != kinds.size())
        return fail(std::string(s->name) + ": " + std::to_string(m.fields.size()) + " fields, " + std::to_string(kinds.size()) + " expected");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const Value& v = m.fields[i];
        bool ok = true;
        // A field of kind v takes the default branch and passes with any value.
        switch (kinds[i]) {
            case 'i': ok = v.As<std::int32_t>().has_value(); break;
            case 's': ok = v.AsString() != nullptr; break;
            case 'b': ok = v.As<bool>().has_value(); break;
            case 'm': ok = v.AsMap() != nullptr; break;
            case 'a': ok = v.AsArray() != nullptr; break;
            default: break;
        }
        if (!ok) return fail(std::string(s->name) + ": field " + std::to_string(i + 1) + " has the wrong type");
    }
    return true;
}

// Returns false so that Feed and Next can fail in one statement.
bool FrameReader::Fail(std::string why) {
    failed_ = true;
    error_ = std::move(why);
    buffer_.clear();
    start_ = 0;
    return false;
}

bool FrameReader::Feed(std::span<const std::uint8_t> bytes) {
    if (failed_) return false;
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    // Fail early rather than buffer past one frame: a stated length is checked as soon as it is
    // complete, and the reader never keeps more than one frame plus what arrived with it.
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    if (Buffered() >= 4) {
        const std::uint8_t* p = buffer_.data() + start_;
        // The top byte is widened before the shift because it could otherwise reach the sign bit
        // of an int. The bytes 01 00 04 00 give 262145, one above kMaxFrameBytes.
        const std::uint32_t len = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        if (len == 0) return Fail("frame of length 0");
        if (len > kMaxFrameBytes) return Fail("frame of " + std::to_string(len) + " bytes, above " + std::to_string(kMaxFrameBytes));
    }
    return true;
}

bool FrameReader::Next(Message& out) {
    if (failed_ || Buffered() < 4) return false;
    const std::uint8_t* p = buffer_.data() + start_;
    const std::uint32_t len = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    if (len == 0) return Fail("frame of length 0");
    if (len > kMaxFrameBytes) return Fail("frame of " + std::to_string(len) + " bytes, above " + std::to_string(kMaxFrameBytes));
    // start_ has not moved yet, so a later call reads the same prefix again when more bytes are
    // in.
    if (Buffered() < 4 + static_cast<std::size_t>(len)) return false;
    std::string error;
    std::optional<Value> body = Decode(std::span(p + 4, len), &error);
    start_ += 4 + len;
    if (!body) return Fail("undecodable body: " + error);
    ValueArray* items = const_cast<ValueArray*>(body->AsArray());
    if (!items || items->empty()) return Fail("body is no array [op, ...]");
    const std::optional<std::int32_t> op = (*items)[0].As<std::int32_t>();
    if (!op || !ShapeOf(*op)) return Fail("unknown op");
    out.op = static_cast<Op>(*op);
    out.fields.assign(std::make_move_iterator(items->begin() + 1), std::make_move_iterator(items->end()));
    // out is already overwritten when this check fails, so its content counts only after true.
    if (!CheckFields(out, &error)) return Fail(error);
    // Keep the buffer small: drop consumed bytes once they dominate.
    if (start_ > 4096 && start_ * 2 > buffer_.size()) {
        // With start_ at 5000 and 9000 bytes held, the 4000 unread ones move to the front; with
        // 20000 held nothing moves yet.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    return true;
}

}  // namespace room
