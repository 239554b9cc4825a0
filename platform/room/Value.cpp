// room::Value and its MessagePack form (Value.h).
#include "platform/room/Value.h"

#include <cstring>

namespace room {

// Looks up map entries and converts values to MessagePack and back. Find scans the entries in
// order and returns a pointer into the map, which a change to that map can invalidate. Encode
// appends to the caller's buffer and calls itself for nested items. Decode runs a Reader, a cursor
// over the input that recurses the same way; its first failure stops the whole read, and the
// reason kept then is the one the caller gets.
const Value* Value::Find(std::string_view key) const {
    if (const ValueMap* m = AsMap())
        for (const auto& [k, v] : *m)
            if (k == key) return &v;
    return nullptr;
}

namespace {

// Writes the low bytes of v, most significant first: 0x1234 in 2 bytes gives 12 34. Negative
// integers come in as two's complement, so -100 in 1 byte gives 9C.
void PutBE(Bytes& out, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Picks the shortest header for a length. A zero fix or op8 means the type has no such form: an
// array of 20 is past fixMax 15, has no 8-bit form, and becomes DC 00 14.
void PutLength(Bytes& out, std::size_t n, std::uint8_t fix, std::size_t fixMax, std::uint8_t op8, std::uint8_t op16, std::uint8_t op32) {
    if (fix != 0 && n <= fixMax) {
        out.push_back(static_cast<std::uint8_t>(fix | n));
    } else if (op8 != 0 && n <= 0xFF) {
        out.push_back(op8);
        PutBE(out, n, 1);
    } else if (n <= 0xFFFF) {
        out.push_back(op16);
        PutBE(out, n, 2);
    } else {
        out.push_back(op32);
        PutBE(out, n, 4);
    }
}

void EncodeString(const std::string& s, Bytes& out) {
    // The short form has five bits for the length, hence 31: 5 characters open with A5, 40 with D9
    // 28.
    PutLength(out, s.size(), 0xA0, 31, 0xD9, 0xDA, 0xDB);
    out.insert(out.end(), s.begin(), s.end());
}

// Every read compares its length with Remaining() before moving pos_, so pos_ never passes the end
// and the subtraction in Remaining() cannot wrap.
class Reader {
public:
    Reader(std::span<const std::uint8_t> b, std::int32_t maxDepth) : b_(b), maxDepth_(maxDepth) {}
    std::optional<Value> Read(std::int32_t depth) {
        // The outermost value has depth 0 and children get depth + 1, which bounds the recursion.
        // With a limit of 16, depth 16 is still read and 17 is refused.
        if (depth > maxDepth_) return Fail("nesting deeper than " + std::to_string(maxDepth_));
        std::uint8_t op = 0;
        if (!Byte(op)) return std::nullopt;
        if (op <= 0x7F) return Value(static_cast<std::int64_t>(op));
        // The byte is its own signed value: FF is -1 and E0 is -32.
        if (op >= 0xE0) return Value(static_cast<std::int64_t>(static_cast<std::int8_t>(op)));
        // The two range tests above leave 80 to DF, where the high bits name the type and the low
        // bits hold the length: A5 is a string of 5 bytes.
        if ((op & 0xE0) == 0xA0) return Str(op & 0x1F);
        if ((op & 0xF0) == 0x90) return Arr(op & 0x0F, depth);
        if ((op & 0xF0) == 0x80) return MapOf(op & 0x0F, depth);
        std::uint64_t n = 0;
        switch (op) {
            case 0xC0: return Value();
            case 0xC2: return Value(false);
            case 0xC3: return Value(true);
            case 0xC4: case 0xC5: case 0xC6:
                // The opcodes are consecutive, so the shift gives a length field of 1, 2 or 4
                // bytes.
                if (!BE(n, 1 << (op - 0xC4))) return std::nullopt;
                return Bin(n);
            case 0xCA: {
                if (!BE(n, 4)) return std::nullopt;
                const auto bits = static_cast<std::uint32_t>(n);
                float f;
                std::memcpy(&f, &bits, 4);
                return Value(f);
            }
            case 0xCB: {
                if (!BE(n, 8)) return std::nullopt;
                double d;
                std::memcpy(&d, &n, 8);
                return Value(d);
            }
            case 0xCC: case 0xCD: case 0xCE: case 0xCF:
                if (!BE(n, 1 << (op - 0xCC))) return std::nullopt;
                // Value's constructor stores anything up to INT64_MAX as Int. A small number sent
                // in the 8-byte unsigned form thus equals the same number sent short, and UInt is
                // left for larger ones.
                return Value(n);
            case 0xD0: case 0xD1: case 0xD2: case 0xD3: {
                const int w = 1 << (op - 0xD0);
                if (!BE(n, w)) return std::nullopt;
                // For w = 1 and n = 9C the shift is 56: the sign bit moves to the top, and the
                // signed shift back fills with ones, giving -100.
                const int shift = 64 - 8 * w;  // sign-extend from w bytes
                return Value(static_cast<std::int64_t>(n << shift) >> shift);
            }
            case 0xD9: case 0xDA: case 0xDB:
                if (!BE(n, 1 << (op - 0xD9))) return std::nullopt;
                return Str(n);
            case 0xDC: case 0xDD:
                if (!BE(n, op == 0xDC ? 2 : 4)) return std::nullopt;
                return Arr(n, depth);
            case 0xDE: case 0xDF:
                if (!BE(n, op == 0xDE ? 2 : 4)) return std::nullopt;
                return MapOf(n, depth);
            default: break;
        }
        return Fail("unsupported item 0x" + Hex(op));
    }
    bool AtEnd() const { return pos_ == b_.size(); }
    std::size_t Remaining() const { return b_.size() - pos_; }
    std::string error;

private:
    static std::string Hex(std::uint8_t v) {
        static const char* d = "0123456789abcdef";
        return {d[v >> 4], d[v & 15]};
    }
    // Keeps the first reason only. Returning nullopt lets callers fail and return in one
    // statement.
    std::nullopt_t Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return std::nullopt;
    }
    bool Byte(std::uint8_t& v) {
        if (pos_ >= b_.size()) {
            Fail("cut short");
            return false;
        }
        v = b_[pos_++];
        return true;
    }
    // Reads a big-endian number, the reverse of PutBE. When too few bytes remain the cursor stays
    // where it was.
    bool BE(std::uint64_t& v, int bytes) {
        if (Remaining() < static_cast<std::size_t>(bytes)) {
            Fail("cut short");
            return false;
        }
        v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | b_[pos_++];
        return true;
    }
    std::optional<Value> Str(std::uint64_t n) {
        // Compared before the string is built, so a false length neither allocates nor reads past
        // the input.
        if (n > Remaining()) return Fail("string longer than the data");
        std::string s(reinterpret_cast<const char*>(b_.data() + pos_), static_cast<std::size_t>(n));
        pos_ += static_cast<std::size_t>(n);
        return Value(std::move(s));
    }
    std::optional<Value> Bin(std::uint64_t n) {
        if (n > Remaining()) return Fail("bytes longer than the data");
        Bytes v(b_.begin() + static_cast<std::ptrdiff_t>(pos_), b_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += static_cast<std::size_t>(n);
        return Value(std::move(v));
    }
    std::optional<Value> Arr(std::uint64_t n, std::int32_t depth) {
        // Every element takes at least one byte: a count beyond the data is refused before sizing.
        if (n > Remaining()) return Fail("array count beyond the data");
        ValueArray a;
        a.reserve(static_cast<std::size_t>(n));
        for (std::uint64_t i = 0; i < n; ++i) {
            auto v = Read(depth + 1);
            if (!v) return std::nullopt;
            a.push_back(std::move(*v));
        }
        return Value(std::move(a));
    }
    std::optional<Value> MapOf(std::uint64_t n, std::int32_t depth) {
        // An entry needs at least two bytes, one for the key and one for the value: 7 remaining
        // bytes allow at most 3 entries.
        if (n > Remaining() / 2) return Fail("map count beyond the data");
        ValueMap m;
        m.reserve(static_cast<std::size_t>(n));
        for (std::uint64_t i = 0; i < n; ++i) {
            // The key goes through the general Read and is then checked for its type, so it counts
            // one level deeper, like the value.
            auto k = Read(depth + 1);
            if (!k) return std::nullopt;
            const std::string* key = k->AsString();
            if (!key) return Fail("map key is not a string");
            for (const auto& e : m)
                if (e.first == *key) return Fail("map key \"" + *key + "\" repeated");
            auto v = Read(depth + 1);
            if (!v) return std::nullopt;
            // key points into the local k, which is not const, so casting the const away to move
            // the text out is allowed. k must live until here.
            m.emplace_back(std::move(*const_cast<std::string*>(key)), std::move(*v));
        }
        return Value(std::move(m));
    }
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
    std::int32_t maxDepth_;
};

}  // namespace

// Each case reads the alternative that Kind() has just named, so the dereferenced results are
// never empty.
void Encode(const Value& value, Bytes& out) {
    switch (value.Kind()) {
        case ValueKind::Nil: out.push_back(0xC0); return;
        case ValueKind::Bool: out.push_back(*value.As<bool>() ? 0xC3 : 0xC2); return;
        case ValueKind::Int: {
            const std::int64_t i = *value.As<std::int64_t>();
            // Non-negative numbers take the unsigned forms and negative ones the signed: 200
            // becomes CC C8, -100 becomes D0 9C, and -32 is the last to fit in one byte.
            if (i >= 0) {
                const auto u = static_cast<std::uint64_t>(i);
                if (u <= 0x7F) out.push_back(static_cast<std::uint8_t>(u));
                else if (u <= 0xFF) { out.push_back(0xCC); PutBE(out, u, 1); }
                else if (u <= 0xFFFF) { out.push_back(0xCD); PutBE(out, u, 2); }
                else if (u <= 0xFFFFFFFFu) { out.push_back(0xCE); PutBE(out, u, 4); }
                else { out.push_back(0xCF); PutBE(out, u, 8); }
            } else if (i >= -32) {
                out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(i)));
            } else if (i >= INT8_MIN) { out.push_back(0xD0); PutBE(out, static_cast<std::uint64_t>(i), 1); }
            else if (i >= INT16_MIN) { out.push_back(0xD1); PutBE(out, static_cast<std::uint64_t>(i), 2); }
            else if (i >= INT32_MIN) { out.push_back(0xD2); PutBE(out, static_cast<std::uint64_t>(i), 4); }
            else { out.push_back(0xD3); PutBE(out, static_cast<std::uint64_t>(i), 8); }
            return;
        }
        // A UInt is above INT64_MAX by construction, so no shorter form could hold it.
        case ValueKind::UInt: out.push_back(0xCF); PutBE(out, *value.As<std::uint64_t>(), 8); return;
        case ValueKind::Float32: {
            const float f = *value.As<float>();
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            out.push_back(0xCA);
            PutBE(out, bits, 4);
            return;
        }
        case ValueKind::Float64: {
            const double d = *value.As<double>();
            std::uint64_t bits;
            std::memcpy(&bits, &d, 8);
            out.push_back(0xCB);
            PutBE(out, bits, 8);
            return;
        }
        case ValueKind::String: EncodeString(*value.AsString(), out); return;
        case ValueKind::Bytes: {
            const Bytes& b = *value.AsBytes();
            // Bytes have no short form, so even an empty one takes two: C4 00.
            PutLength(out, b.size(), 0, 0, 0xC4, 0xC5, 0xC6);
            out.insert(out.end(), b.begin(), b.end());
            return;
        }
        case ValueKind::Array: {
            const ValueArray& a = *value.AsArray();
            PutLength(out, a.size(), 0x90, 15, 0, 0xDC, 0xDD);
            for (const Value& v : a) Encode(v, out);
            return;
        }
        case ValueKind::Map: {
            const ValueMap& m = *value.AsMap();
            PutLength(out, m.size(), 0x80, 15, 0, 0xDE, 0xDF);
            // Entries are written in stored order, so a decoded map is encoded again with its keys
            // in the same order.
            for (const auto& [k, v] : m) {
                EncodeString(k, out);
                Encode(v, out);
            }
            return;
        }
    }
}

std::optional<Value> Decode(std::span<const std::uint8_t> bytes, std::string* error, std::int32_t maxDepth) {
    Reader r(bytes, maxDepth);
    std::optional<Value> v = r.Read(0);
    // Input must be used up exactly: 01 02 reads as 1, leaves one byte over and is refused. The
    // error text is written on failure only.
    if (v && !r.AtEnd()) {
        v.reset();
        r.error = std::to_string(r.Remaining()) + " bytes after the value";
    }
    if (!v && error) *error = r.error;
    return v;
}

}  // namespace room
