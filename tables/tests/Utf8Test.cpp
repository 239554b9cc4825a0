// The UTF-8 check of table strings: each of its block-wise forms (chosen by processor) against a
// plain reading of the well-formed byte sequences, at every place relative to the blocks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tables/Utf8.h"

namespace utf8_test {
namespace {

using rk::tables::utf8_detail::Check;

// Well-formed UTF-8 as the Unicode standard tabulates it (table 3-7), one sequence at a time.
bool Reference(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    const auto in = [&](std::size_t at, unsigned lo, unsigned hi) { return at < n && p[at] >= lo && p[at] <= hi; };
    while (i < n) {
        const unsigned b = p[i];
        if (b <= 0x7F) {
            i += 1;
        } else if (b >= 0xC2 && b <= 0xDF && in(i + 1, 0x80, 0xBF)) {
            i += 2;
        } else if (b == 0xE0 && in(i + 1, 0xA0, 0xBF) && in(i + 2, 0x80, 0xBF)) {
            i += 3;
        } else if (((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) && in(i + 1, 0x80, 0xBF) && in(i + 2, 0x80, 0xBF)) {
            i += 3;
        } else if (b == 0xED && in(i + 1, 0x80, 0x9F) && in(i + 2, 0x80, 0xBF)) {
            i += 3;
        } else if (b == 0xF0 && in(i + 1, 0x90, 0xBF) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF)) {
            i += 4;
        } else if (b >= 0xF1 && b <= 0xF3 && in(i + 1, 0x80, 0xBF) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF)) {
            i += 4;
        } else if (b == 0xF4 && in(i + 1, 0x80, 0x8F) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF)) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

std::vector<Check> AvailableChecks() {
    std::vector<Check> checks;
    for (Check c : {Check::Bytewise, Check::Sse2, Check::Avx2})
        if (rk::tables::utf8_detail::CheckAvailable(c)) checks.push_back(c);
    return checks;
}

// Every check agrees with the reference on text, read with no bytes after it, and inside a
// larger buffer whose following bytes (which must not count) are all continuation bytes. The
// repair agrees too when asked (it is the slowest part, so the exhaustive runs leave it out).
void ExpectAllAgree(const std::string& text, const std::vector<Check>& checks, bool withRepair = false) {
    const bool expected = Reference(text);
    char buffer[200];
    ASSERT_LE(text.size() + 40, sizeof buffer);
    std::memcpy(buffer, text.data(), text.size());
    std::memset(buffer + text.size(), 0x80, 40);
    for (Check c : checks) {
        ASSERT_EQ(rk::tables::utf8_detail::IsValidUtf8With(c, text.data(), text.size(), text.data() + text.size()),
                  expected)
            << "check " << static_cast<int>(c) << " on " << testing::PrintToString(text);
        ASSERT_EQ(rk::tables::utf8_detail::IsValidUtf8With(c, buffer, text.size(), buffer + text.size() + 40), expected)
            << "check " << static_cast<int>(c) << " in a buffer on " << testing::PrintToString(text);
    }
    ASSERT_EQ(rk::tables::IsValidUtf8(text), expected) << testing::PrintToString(text);
    if (withRepair) {
        ASSERT_EQ(rk::tables::SanitizeUtf8(text) == text, expected) << testing::PrintToString(text);
    }
}

// The bytes at the edges of every range that matters to well-formedness.
const std::vector<unsigned char> kEdgeBytes = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                               0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                               0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xFF};

TEST(Utf8Test, EverySequenceOfEdgeBytesAtEveryPlaceInTheBlocks) {
    const auto checks = AvailableChecks();
    std::vector<std::string> pieces;
    for (unsigned char a : kEdgeBytes) {
        pieces.push_back(std::string(1, static_cast<char>(a)));
        for (unsigned char b : kEdgeBytes) {
            pieces.push_back({static_cast<char>(a), static_cast<char>(b)});
            for (unsigned char c : kEdgeBytes) pieces.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
        }
    }
    // Up to three bytes at the start, and ending, crossing and starting each 16-byte boundary of
    // two 32-byte blocks, with text on both sides or ending the string.
    const std::vector<std::size_t> offsets = {0, 1, 2, 3, 13, 14, 15, 16, 29, 30, 31, 32, 45, 46, 47, 48, 61, 62, 63, 64};
    for (const std::string& piece : pieces)
        for (std::size_t at : offsets) {
            ExpectAllAgree(std::string(at, 'a') + piece, checks);
            ExpectAllAgree(std::string(at, 'a') + piece + "b", checks);
        }
    // Four bytes from a four-byte lead at the offsets where they cross a 16- or 32-byte boundary.
    for (unsigned char a : kEdgeBytes)
        for (unsigned char b : kEdgeBytes)
            for (unsigned char c : kEdgeBytes)
                for (unsigned char d : kEdgeBytes) {
                    if (a < 0xF0) continue;
                    const std::string piece{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                                            static_cast<char>(d)};
                    for (std::size_t at : {0u, 13u, 15u, 29u, 31u}) ExpectAllAgree(std::string(at, 'a') + piece, checks);
                }
}

TEST(Utf8Test, TextInEveryScriptWithDamageAnywhere) {
    const auto checks = AvailableChecks();
    // Characters of one to four bytes: Latin, Hangul, Thai, CJK, kana, an emoji, the edges.
    const std::vector<std::string> chars = {"a", " ", "{0}", "\xC3\xB1", "\xC3\xA7", "\xEC\x8A\xA4", "\xED\x9E\xA3",
                                            "\xE0\xB8\xAA", "\xE6\x8A\x80", "\xE3\x82\xB9", "\xF0\x9F\x98\x80",
                                            "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xC2\x80", "\xE0\xA0\x80", "\xF0\x90\x80\x80"};
    std::mt19937 g(5);
    for (int round = 0; round < 30000; ++round) {
        std::string s;
        const std::size_t len = g() % 120;
        while (s.size() < len) s += chars[g() % chars.size()];
        ExpectAllAgree(s, checks, true);
        if (s.empty()) continue;
        std::string damaged = s;
        switch (g() % 3) {
            case 0: damaged[g() % damaged.size()] = static_cast<char>(g()); break;  // any byte anywhere
            case 1: damaged.resize(g() % damaged.size()); break;                      // cut anywhere
            case 2: damaged.erase(g() % damaged.size(), 1); break;                    // one byte lost
        }
        ExpectAllAgree(damaged, checks, true);
    }
}

}  // namespace

}  // namespace utf8_test
