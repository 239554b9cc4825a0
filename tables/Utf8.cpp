#include "tables/Utf8.h"

#include <cstdint>
#include <cstring>

namespace rk::tables {
namespace {

// Length of the well-formed sequence at p (1..4), or 0 with `bad` set to the length of the
// maximal ill-formed subpart (at least 1) to replace.
std::size_t SequenceAt(const unsigned char* p, std::size_t left, std::size_t& bad) {
    const unsigned b0 = p[0];
    if (b0 < 0x80) return 1;
    std::size_t need;
    unsigned lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        bad = 1;
        return 0;
    }
    std::size_t i = 1;
    for (; i < need; ++i) {
        if (i >= left) break;
        const unsigned b = p[i];
        const unsigned l = i == 1 ? lo : 0x80;
        const unsigned h = i == 1 ? hi : 0xBF;
        if (b < l || b > h) break;
    }
    if (i == need) return need;
    bad = i;
    return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Sixteen ASCII bytes at a time.
        while (i + 16 <= n) {
            std::uint64_t a, b;
            std::memcpy(&a, p + i, 8);
            std::memcpy(&b, p + i + 8, 8);
            if (((a | b) & 0x8080808080808080ULL) != 0) break;
            i += 16;
        }
        if (i >= n) break;
        const unsigned b0 = p[i];
        if (b0 < 0x80) {
            ++i;
        } else if (b0 < 0xC2) {
            return false;
        } else if (b0 < 0xE0) {
            if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80) return false;
            i += 2;
        } else if (b0 < 0xF0) {
            if (i + 2 >= n) return false;
            const unsigned b1 = p[i + 1];
            const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
            if (b1 < lo || b1 > hi || (p[i + 2] & 0xC0) != 0x80) return false;
            i += 3;
        } else if (b0 < 0xF5) {
            if (i + 3 >= n) return false;
            const unsigned b1 = p[i + 1];
            const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
            if (b1 < lo || b1 > hi || (p[i + 2] & 0xC0) != 0x80 || (p[i + 3] & 0xC0) != 0x80) return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

std::string SanitizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 8);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t bad = 0;
        const std::size_t len = SequenceAt(p + i, n - i, bad);
        if (len) {
            out.append(bytes.data() + i, len);
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            i += bad;
        }
    }
    return out;
}

}  // namespace rk::tables
