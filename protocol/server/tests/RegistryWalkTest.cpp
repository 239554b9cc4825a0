#include <gtest/gtest.h>

#include "protocol/core/Registry.h"
#include "protocol/core/tests/RegistryWalk.h"
#include "protocol/server/Catalogue.h"

// Every filed class of the server channels (and InvalidMsg): construct, encode, decode,
// re-encode, array length = highest key + 1, JSON view, cut-short bodies.
TEST(ServerRegistry, EveryFiledClassWalks) {
    ServerChannels::LinkCatalogue();
    const auto& registry = rk::proto::Serializers();
    EXPECT_NO_THROW(registry.Validate());
    WalkRegisteredClasses(registry);
}
