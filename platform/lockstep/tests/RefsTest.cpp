/*
 * Pins validity checks and exact hash values of the reference types, including 32-bit wraparound.
 */
#include <gtest/gtest.h>

#include "platform/lockstep/Refs.h"

using lockstep::EntityRef;

TEST(Refs, EntityRefNoneAndHash) {
    EXPECT_FALSE(EntityRef{}.IsValid());
    EXPECT_EQ(EntityRef{}, EntityRef::None);
    EXPECT_EQ((EntityRef{3, 2}.GetHashCode()), 3 * 59209 + 2);
    EXPECT_EQ((EntityRef{100000, 1}.GetHashCode()), static_cast<std::int32_t>(100000u * 59209u + 1u));  // wraps
    EXPECT_NE((EntityRef{3, 1}), (EntityRef{3, 2}));
    // The upper half is 1 and the lower half is 2; together they hash to 3.
    EXPECT_EQ(lockstep::AssetRef(0x100000002ll).GetHashCode(), 3);
    EXPECT_TRUE(lockstep::PlayerRef(17).IsValidSlot(18));
    EXPECT_FALSE(lockstep::PlayerRef(-1).IsValidSlot(18));
}
