/*
 * Pins the results of the rounding helpers and of composite formatting, which treat ties
 * differently: RoundHalfEven goes to the even neighbour, while the F formats tested here take
 * positive ties up. The tests call the functions directly and share no state.
 */
#include "platform/base/Format.h"

#include <gtest/gtest.h>

using namespace rk::net;

TEST(RoundTest, HalvesToEven) {
    struct Case { double in; double out; };
    for (const Case c : {Case{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, -0.0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}}) {
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    }
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.2345, 2), 1.23);
    // 0.125 is exact in binary, so this is a true tie and goes to the even 0.12; F2 in the table
    // below gives 0.13 for the same value.
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(RoundToInt(3.5), 4);
    EXPECT_EQ(RoundToInt(4.5), 4);
    // A value beyond the range of int is clamped to the largest int.
    EXPECT_EQ(RoundToInt(1e20), 2147483647);
    EXPECT_EQ(RoundHalfAway(2.5), 3);
}

TEST(FormatTest, CompositeAndNumericFormats) {
    struct Case { std::string got; std::string want; };
    const Case cases[] = {
        {Format("{0}", 42), "42"},
        {Format("{0:00}", 7), "07"},
        {Format("{0:00}", 123), "123"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N0}", -1234), "-1,234"},
        {Format("{0:N2}", 1234.5), "1,234.50"},
        {Format("{0:F1}", 2.25), "2.3"},
        {Format("{0:F0}", 2.5), "3"},
        {Format("{0:F2}", 0.125), "0.13"},
        {Format("{0:D3}", 5), "005"},
        {Format("{0:X}", 255), "FF"},
        {Format("{0:x4}", 255), "00ff"},
        {Format("{0:P0}", 0.25), "25 %"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:0.0}", 3.14159), "3.1"},
        {Format("{0:0.##}", 3.1), "3.1"},
        {Format("{0:0.##}", 3.0), "3"},
        {Format("{0:0%}", 0.5), "50%"},
        {Format("{1} of {0}", 3, "two"), "two of 3"},
        {Format("{{{0}}}", 1), "{1}"},
        {Format("[{0,4}]", 7), "[   7]"},
        {Format("[{0,-4}]", 7), "[7   ]"},
        {Format("{0}", 1.5), "1.5"},
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", 1e20), "1E+20"},
        {Format("{0}", 1e-5), "1E-05"},
        {Format("{0}", true), "True"},
        {Format("{0:E2}", 1234.5), "1.23E+003"},
    };
    // The strings were all formatted while the array was built, so an unexpected throw ends the
    // test before this loop compares anything.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// In order: an unclosed brace, index 1 with a single argument, a lone closing brace, and an index
// that is not a number.
TEST(FormatTest, MalformedFormatsThrow) {
    EXPECT_THROW(Format("{0", 1), std::invalid_argument);
    EXPECT_THROW(Format("{1}", 1), std::invalid_argument);
    EXPECT_THROW(Format("}", 1), std::invalid_argument);
    EXPECT_THROW(Format("{x}", 1), std::invalid_argument);
}
