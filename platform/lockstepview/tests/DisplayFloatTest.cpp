#include <gtest/gtest.h>

#include <cstdint>

#include "platform/lockstepview/DisplayFloat.h"

namespace DisplayFloatTest {

// The views once converted in two ways, straight to float or through double; the one shared
// conversion must give each of them the same float.
TEST(DisplayFloat, GivesTheSameFloatAsAConversionThroughDouble) {
    const std::int64_t raws[] = {0,          1,           -1,          65536,      -65536,     32768,
                                 98304,      0x7fff,      0x1234567,   -0x1234567, 0x1000001,  0x1000003,
                                 0x7fffffff, -0x80000000, 0x123456789, 1LL << 40,  (1LL << 40) + 1,
                                 -((1LL << 45) + 3)};
    for (const std::int64_t raw : raws) {
        const float viaDouble = static_cast<float>(static_cast<double>(raw) / 65536.0);
        EXPECT_EQ(lockstepview::ToDisplayFloat(raw), viaDouble) << raw;
        EXPECT_EQ(lockstepview::ToDisplayFloat(lockstep::FP::FromRaw(raw)), viaDouble) << raw;
        EXPECT_EQ(lockstepview::ToDisplayDouble(lockstep::FP::FromRaw(raw)), static_cast<double>(raw) / 65536.0) << raw;
    }
    EXPECT_EQ(lockstepview::ToDisplayFloat(lockstep::FP::FromRaw(3 * 65536 / 2)), 1.5f);
}

}  // namespace DisplayFloatTest
