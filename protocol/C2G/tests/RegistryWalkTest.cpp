/*
 * Checks the registry as a whole: links the catalogue, validates, tests the id prefix of the C2G.
 * classes and finally walks the registered classes.
 */
#include <gtest/gtest.h>

#include "protocol/C2G/Catalogue.h"
#include "protocol/core/Registry.h"
#include "protocol/core/tests/RegistryWalk.h"

TEST(C2GRegistry, EveryClassIsFiledOnceAndWalks) {
    // Comes first so that the channel's classes are linked in before the registry is read.
    C2G::LinkCatalogue();
    const auto& registry = rk::proto::Serializers();
    EXPECT_NO_THROW(registry.Validate());
    for (const auto* pair : registry.All()) {
        // Every client-channel class carries a CtoG_ or GtoC_ member, two carry GtoA_ members.
        const std::string_view name = pair->ClassName();
        // Only the prefix check passes over other classes; the walk below gets the entire
        // registry.
        if (!name.starts_with("C2G.")) continue;
        const std::string_view id = rk::EnumName(pair->Id());
        EXPECT_TRUE(id.starts_with("CtoG_") || id.starts_with("GtoC_") || id.starts_with("GtoA_")) << name;
    }
    WalkRegisteredClasses(registry);
}
