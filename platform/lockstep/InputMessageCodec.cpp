// The InputMessage wire form (InputMessageCodec.h).
#include "platform/lockstep/InputMessageCodec.h"

namespace lockstep {

namespace {

// Flags of one PlayerTickInput: which parts follow.
constexpr std::uint8_t kHasInput = 1, kHasCommand = 2, kHasPlayerData = 4;

// Writes the low `bytes` bytes of v, lowest first, whatever the machine's byte order; higher bytes
// are dropped. Put(out, 0x0102, 2) appends 02 01.
void Put(Bytes& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A part counts as present when its optional is set, even if it holds no bytes, so an empty
// command still survives the round trip as an empty command.
std::uint8_t FlagsOf(const PlayerTickInput& in) {
    return static_cast<std::uint8_t>((in.Input ? kHasInput : 0) | (in.Command ? kHasCommand : 0) | (in.PlayerData ? kHasPlayerData : 0));
}

// Input must match inputBytes exactly because PutParts writes it without a length; the other two
// carry a length and only need to stay within their limits.
bool PartsFit(const PlayerTickInput& in, std::int32_t inputBytes) {
    if (in.Input && in.Input->size() != static_cast<std::size_t>(inputBytes)) return false;
    if (in.Command && in.Command->size() > kMaxMessageCommandBytes) return false;
    if (in.PlayerData && in.PlayerData->size() > kMaxMessagePlayerDataBytes) return false;
    return true;
}

// The order input, command, player data must match Reader::Parts.
void PutParts(Bytes& out, const PlayerTickInput& in) {
    if (in.Input) out.insert(out.end(), in.Input->begin(), in.Input->end());
    if (in.Command) {
        Put(out, in.Command->size(), 2);
        out.insert(out.end(), in.Command->begin(), in.Command->end());
    }
    if (in.PlayerData) {
        Put(out, in.PlayerData->size(), 2);
        out.insert(out.end(), in.PlayerData->begin(), in.PlayerData->end());
    }
}

// Cursor over the received bytes. Each read checks the remaining length first, so pos_ never
// passes the end and the subtraction b_.size() - pos_ cannot wrap.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    // Inverse of Put. With 2 bytes left, a 4-byte read fails, consuming nothing and leaving v as
    // it was.
    bool U(std::uint64_t& v, int bytes) {
        if (b_.size() - pos_ < static_cast<std::size_t>(bytes)) return Fail("cut short");
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(b_[pos_++]) << (8 * i);
        return true;
    }
    bool I32(std::int32_t& v) {
        std::uint64_t u = 0;
        if (!U(u, 4)) return false;
        // Going through 32 unsigned bits restores negative values: FF FF FF FF becomes -1.
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
        return true;
    }
    bool Take(std::size_t n, std::optional<Bytes>& out) {
        if (b_.size() - pos_ < n) return Fail("cut short");
        // An already set optional keeps its buffer, so decoding repeatedly into one message can
        // reuse its storage.
        if (!out) out.emplace();
        out->assign(b_.begin() + static_cast<std::ptrdiff_t>(pos_), b_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return true;
    }
    bool Parts(std::uint8_t flags, std::int32_t inputBytes, PlayerTickInput& in) {
        // An unknown flag would announce bytes of unknown length, so nothing after it could be
        // located.
        if (flags & ~(kHasInput | kHasCommand | kHasPlayerData)) return Fail("unknown part flags");
        if (flags & kHasInput) {
            if (!Take(static_cast<std::size_t>(inputBytes), in.Input)) return false;
        } else {
            // Absent parts are cleared, or a reused message would keep those of an earlier decode.
            in.Input.reset();
        }
        std::uint64_t n = 0;
        if (flags & kHasCommand) {
            if (!U(n, 2)) return false;
            if (n > kMaxMessageCommandBytes) return Fail("command of " + std::to_string(n) + " bytes");
            if (!Take(static_cast<std::size_t>(n), in.Command)) return false;
        } else {
            in.Command.reset();
        }
        if (flags & kHasPlayerData) {
            if (!U(n, 2)) return false;
            if (n > kMaxMessagePlayerDataBytes) return Fail("player data of " + std::to_string(n) + " bytes");
            if (!Take(static_cast<std::size_t>(n), in.PlayerData)) return false;
        } else {
            in.PlayerData.reset();
        }
        return true;
    }
    bool AtEnd() const { return pos_ == b_.size(); }
    // Keeps the first reason only and returns false, so callers can return its result directly.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    std::string error;

private:
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
};

}  // namespace

// Everything is checked before the first byte is written, so a refused message leaves out empty.
bool EncodeInputMessage(const InputMessage& m, std::int32_t inputBytes, Bytes& out) {
    out.clear();
    if (inputBytes < 0 || !PartsFit(m.Data, inputBytes) || (m.HasPrevious && !PartsFit(m.Previous, inputBytes)) || m.Parts.size() > kMaxMessageParts)
        return false;
    out.push_back(kInputMessageVersion);
    // DecodeInputMessage reads these fields in this same order; change both together.
    for (std::int32_t v : {m.Tick, m.Player, m.AckTick, m.SenderWall, m.SenderShift, m.EchoPlayer, m.EchoWall, m.EchoHold, m.ChecksumTick})
        Put(out, static_cast<std::uint32_t>(v), 4);
    Put(out, m.Checksum, 8);
    Put(out, static_cast<std::uint32_t>(m.PartsTick), 4);
    out.push_back(FlagsOf(m.Data));
    // Bit 0x80 tells a previous input without parts (0x80) from no previous input (0). One with
    // input and command gives 0x83.
    out.push_back(m.HasPrevious ? static_cast<std::uint8_t>(0x80 | FlagsOf(m.Previous)) : 0);
    PutParts(out, m.Data);
    if (m.HasPrevious) PutParts(out, m.Previous);
    Put(out, m.Parts.size(), 2);
    for (std::uint64_t p : m.Parts) Put(out, p, 8);
    return true;
}

// inputBytes must equal the encoder's value. Fields are stored as they are read, so after a
// failure m may be partly overwritten; error may be null and is written only on failure.
bool DecodeInputMessage(std::span<const std::uint8_t> bytes, std::int32_t inputBytes, InputMessage& m, std::string* error) {
    Reader r(bytes);
    auto fail = [&] {
        if (error) *error = r.error;
        return false;
    };
    std::uint64_t u = 0;
    // Must come before Parts, where the cast to size_t would turn -1 into a huge length.
    if (inputBytes < 0) {
        r.Fail("negative input length");
        return fail();
    }
    if (!r.U(u, 1)) return fail();
    if (u != kInputMessageVersion) {
        r.Fail("version " + std::to_string(u));
        return fail();
    }
    for (std::int32_t* v : {&m.Tick, &m.Player, &m.AckTick, &m.SenderWall, &m.SenderShift, &m.EchoPlayer, &m.EchoWall, &m.EchoHold, &m.ChecksumTick})
        if (!r.I32(*v)) return fail();
    if (!r.U(m.Checksum, 8) || !r.I32(m.PartsTick)) return fail();
    std::uint64_t dataFlags = 0, prevFlags = 0;
    if (!r.U(dataFlags, 1) || !r.U(prevFlags, 1)) return fail();
    if (!r.Parts(static_cast<std::uint8_t>(dataFlags), inputBytes, m.Data)) return fail();
    m.HasPrevious = (prevFlags & 0x80) != 0;
    if (!m.HasPrevious && prevFlags != 0) {
        r.Fail("previous part flags without a previous input");
        return fail();
    }
    if (m.HasPrevious) {
        // The mask removes the presence bit, which Parts would reject as an unknown flag: 0x83
        // becomes 3.
        if (!r.Parts(static_cast<std::uint8_t>(prevFlags & 0x7F), inputBytes, m.Previous)) return fail();
    } else {
        m.Previous = {};
    }
    if (!r.U(u, 2)) return fail();
    // Checked before the resize, so the received count cannot force a larger allocation than the
    // limit.
    if (u > kMaxMessageParts) {
        r.Fail(std::to_string(u) + " part checksums");
        return fail();
    }
    m.Parts.resize(static_cast<std::size_t>(u));
    for (std::uint64_t& p : m.Parts)
        if (!r.U(p, 8)) return fail();
    // A message must fill its buffer exactly; leftover bytes make it invalid.
    if (!r.AtEnd()) {
        r.Fail("bytes after the message");
        return fail();
    }
    return true;
}

}  // namespace lockstep
