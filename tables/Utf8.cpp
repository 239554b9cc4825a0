#include "tables/Utf8.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RK_UTF8_AVX2 1
#include <immintrin.h>
#endif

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

// The byte-wise check, for targets without SSE2.
bool ValidScalar(const unsigned char* p, std::size_t n) {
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

#if defined(__SSE2__)
// Sixteen bytes at a time. Seen as signed bytes, ASCII is 0..127 and every other byte negative;
// the classes are told apart with saturating subtractions and comparisons.

// The block v moved K bytes toward the end, its first K bytes taken from the end of prev: byte
// i of the result is the byte K places before byte i of v.
template <int K>
inline __m128i Before(__m128i v, __m128i prev) {
    return _mm_or_si128(_mm_slli_si128(v, K), _mm_srli_si128(prev, 16 - K));
}

// 0xFF at each byte of v that breaks well-formed UTF-8, given the block before it. A byte must
// be a continuation byte (80..BF) exactly where a lead byte before it asks for one: one after
// C2..DF, two after E0..EF, three after F0..F4. C0, C1 and F5..FF never appear, and the second
// byte after E0, ED, F0 and F4 has a narrower range (no overlongs, surrogates or values past
// U+10FFFF). A sequence cut by the end of the text shows as a missing continuation byte in the
// zero bytes after it.
inline __m128i BlockErrors(__m128i v, __m128i prev) {
    const __m128i prev1 = Before<1>(v, prev);
    const __m128i prev2 = Before<2>(v, prev);
    const __m128i prev3 = Before<3>(v, prev);
    const __m128i zero = _mm_setzero_si128();
    const __m128i isContinuation = _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xC0)));
    const __m128i wanted = _mm_or_si128(_mm_or_si128(_mm_subs_epu8(prev1, _mm_set1_epi8(static_cast<char>(0xBF))),
                                                     _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xDF)))),
                                        _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xEF))));
    const __m128i notWanted = _mm_cmpeq_epi8(wanted, zero);
    __m128i err = _mm_cmpeq_epi8(isContinuation, notWanted);
    err = _mm_or_si128(err, _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xFE))),
                                           _mm_set1_epi8(static_cast<char>(0xC0))));
    err = _mm_or_si128(err, _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(0xF5))), v));
    const auto after = [&](int lead) { return _mm_cmpeq_epi8(prev1, _mm_set1_epi8(static_cast<char>(lead))); };
    const auto below = [&](int limit) { return _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(limit))); };
    const auto above = [&](int limit) { return _mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(limit))); };
    err = _mm_or_si128(err, _mm_and_si128(after(0xE0), below(0xA0)));
    err = _mm_or_si128(err, _mm_and_si128(after(0xED), above(0x9F)));
    err = _mm_or_si128(err, _mm_and_si128(after(0xF0), below(0x90)));
    err = _mm_or_si128(err, _mm_and_si128(after(0xF4), above(0x8F)));
    return err;
}

// The first k bytes of v, the rest zero (0 <= k < 16).
inline __m128i KeepFirst(__m128i v, std::size_t k) {
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_and_si128(v, _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(k)), index));
}

bool ValidSse2(const unsigned char* p, std::size_t n, const unsigned char* readableEnd) {
    __m128i prev = _mm_setzero_si128();
    __m128i err = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // A block of ASCII after a block that left no sequence open needs no further look.
        if ((_mm_movemask_epi8(v) | _mm_movemask_epi8(prev)) != 0) err = _mm_or_si128(err, BlockErrors(v, prev));
        prev = v;
    }
    __m128i last = _mm_setzero_si128();
    const std::size_t k = n - i;
    if (k > 0) {
        if (static_cast<std::size_t>(readableEnd - (p + i)) >= 16) {
            last = KeepFirst(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), k);
        } else {
            alignas(16) unsigned char tail[16] = {};
            std::memcpy(tail, p + i, k);
            last = _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
        }
    }
    // The last bytes, then zeros (all zeros when the text filled its last block): a sequence
    // still open at the end wants a continuation byte where a zero stands.
    if ((_mm_movemask_epi8(last) | _mm_movemask_epi8(prev)) != 0) {
        err = _mm_or_si128(err, BlockErrors(last, prev));
    }
    return _mm_movemask_epi8(err) == 0;
}
#endif

#if defined(RK_UTF8_AVX2)
// Thirty-two bytes at a time where the processor has AVX2 (chosen when the program runs). Each
// byte is classed by three table lookups (the high and low half of the byte before it, the high
// half of the byte itself); a fault of the pair shows as a bit set in all three. The third and
// fourth bytes of longer sequences are told by the lead two and three places back.
#define RK_AVX2 __attribute__((target("avx2")))

// The bytes of v's 32 places moved K toward the end, the first K taken from the end of prev.
template <int K>
RK_AVX2 inline __m256i BeforeAvx2(__m256i v, __m256i prev) {
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(prev, v, 0x21), 16 - K);
}

RK_AVX2 inline __m256i HighNibbles(__m256i v) { return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F)); }

// Nonzero at each byte of v that breaks well-formed UTF-8, given the 32 bytes before it.
RK_AVX2 inline __m256i BlockErrorsAvx2(__m256i v, __m256i prev) {
    // Faults of a byte pair (the byte before, this byte).
    constexpr char kTooShort = 1 << 0;   // a lead byte not followed by a continuation byte
    constexpr char kTooLong = 1 << 1;    // a continuation byte after ASCII
    constexpr char kOverlong3 = 1 << 2;  // E0 80..9F
    constexpr char kTooLarge = 1 << 3;   // F4 90..BF, F5..FF and a continuation byte
    constexpr char kSurrogate = 1 << 4;  // ED A0..BF
    constexpr char kOverlong2 = 1 << 5;  // C0 or C1 and a continuation byte
    constexpr char kTooLarge1000 = 1 << 6;  // F5..FF 80..8F
    constexpr char kOverlong4 = 1 << 6;     // F0 80..8F
    constexpr char kTwoConts = static_cast<char>(1 << 7);  // a continuation byte after one
    constexpr char kCarry = kTooShort | kTooLong | kTwoConts;

    const __m256i prev1 = BeforeAvx2<1>(v, prev);
    const __m256i byte1High = _mm256_shuffle_epi8(
        _mm256_setr_epi8(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
                         kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
                         kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4,
                         kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
                         kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
                         kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),
        HighNibbles(prev1));
    constexpr char kLarge = kCarry | kTooLarge | kTooLarge1000;
    const __m256i byte1Low = _mm256_shuffle_epi8(
        _mm256_setr_epi8(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                         kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
                         kLarge | kSurrogate, kLarge, kLarge,
                         kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                         kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
                         kLarge | kSurrogate, kLarge, kLarge),
        _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)));
    constexpr char kCont = kTooLong | kOverlong2 | kTwoConts;
    const __m256i byte2High = _mm256_shuffle_epi8(
        _mm256_setr_epi8(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                         kCont | kOverlong3 | kTooLarge1000 | kOverlong4, kCont | kOverlong3 | kTooLarge,
                         kCont | kSurrogate | kTooLarge, kCont | kSurrogate | kTooLarge, kTooShort, kTooShort,
                         kTooShort, kTooShort,
                         kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                         kCont | kOverlong3 | kTooLarge1000 | kOverlong4, kCont | kOverlong3 | kTooLarge,
                         kCont | kSurrogate | kTooLarge, kCont | kSurrogate | kTooLarge, kTooShort, kTooShort,
                         kTooShort, kTooShort),
        HighNibbles(v));
    const __m256i pairFaults = _mm256_and_si256(_mm256_and_si256(byte1High, byte1Low), byte2High);
    // Where a lead two (E0..FF) or three (F0..FF) places back asks for a continuation byte, the
    // pair (continuation, continuation) is right: the top bit cancels kTwoConts.
    const __m256i third = _mm256_subs_epu8(BeforeAvx2<2>(v, prev), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(BeforeAvx2<3>(v, prev), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i wanted = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(wanted, pairFaults);
}

RK_AVX2 bool ValidAvx2(const unsigned char* p, std::size_t n, const unsigned char* readableEnd) {
    __m256i prev = _mm256_setzero_si256();
    __m256i err = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        // A block of ASCII after a block that left no sequence open needs no further look.
        if ((_mm256_movemask_epi8(v) | _mm256_movemask_epi8(prev)) != 0) err = _mm256_or_si256(err, BlockErrorsAvx2(v, prev));
        prev = v;
    }
    __m256i last = _mm256_setzero_si256();
    const std::size_t k = n - i;
    if (k > 0) {
        if (static_cast<std::size_t>(readableEnd - (p + i)) >= 32) {
            const __m256i index = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                   20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
            last = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)),
                                    _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(k)), index));
        } else {
            alignas(32) unsigned char tail[32] = {};
            std::memcpy(tail, p + i, k);
            last = _mm256_load_si256(reinterpret_cast<const __m256i*>(tail));
        }
    }
    // As in ValidSse2: the zeros after the text show a sequence still open at its end.
    if ((_mm256_movemask_epi8(last) | _mm256_movemask_epi8(prev)) != 0) err = _mm256_or_si256(err, BlockErrorsAvx2(last, prev));
    return _mm256_testz_si256(err, err) != 0;
}
#undef RK_AVX2

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

bool Valid(const unsigned char* p, std::size_t n, const unsigned char* readableEnd) {
#if defined(RK_UTF8_AVX2)
    if (HasAvx2()) return ValidAvx2(p, n, readableEnd);
#endif
#if defined(__SSE2__)
    return ValidSse2(p, n, readableEnd);
#else
    (void)readableEnd;
    return ValidScalar(p, n);
#endif
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return Valid(p, bytes.size(), p + bytes.size());
}

bool IsValidUtf8InBuffer(const char* p, std::size_t n, const char* bufferEnd) {
    return Valid(reinterpret_cast<const unsigned char*>(p), n, reinterpret_cast<const unsigned char*>(bufferEnd));
}

namespace utf8_detail {

bool CheckAvailable(Check check) {
    switch (check) {
        case Check::Bytewise: return true;
        case Check::Sse2:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case Check::Avx2:
#if defined(RK_UTF8_AVX2)
            return HasAvx2();
#else
            return false;
#endif
    }
    return false;
}

bool IsValidUtf8With(Check check, const char* p, std::size_t n, const char* bufferEnd) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const auto* end = reinterpret_cast<const unsigned char*>(bufferEnd);
    (void)end;
    switch (check) {
        case Check::Bytewise: return ValidScalar(u, n);
        case Check::Sse2:
#if defined(__SSE2__)
            return ValidSse2(u, n, end);
#else
            break;
#endif
        case Check::Avx2:
#if defined(RK_UTF8_AVX2)
            if (HasAvx2()) return ValidAvx2(u, n, end);
#endif
            break;
    }
    throw std::logic_error("this UTF-8 check is not available here");
}

}  // namespace utf8_detail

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
