/*
 * Runs a list of names through the path builder and expects either prefix, name and extension
 * joined with forward slashes, or an empty optional when the name is refused.
 */
#include "tables/ResourcePath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace resource_path_test {
namespace {

TEST(ResourcePathTest, TurnsBackslashesAndRefusesUnsafeNames) {
    struct Case {
        const char* name;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"Pilot01\\Body", "Character/Pilot/Pilot01/Body.prefab"},
        {"Pilot01/Body", "Character/Pilot/Pilot01/Body.prefab"},
        {"a..b", "Character/Pilot/a..b.prefab"},  // ".." only as a whole segment climbs
        {"", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\server\\share", std::nullopt},
        {"C:\\x", std::nullopt},
        {"..\\..\\x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"a\\..", std::nullopt},
    };
    // Both sides are optionals, so a refusal compares equal to nullopt; the name is printed to
    // identify the failing case.
    for (const auto& c : cases) EXPECT_EQ(rk::tables::ResourcePath("Character/Pilot/", c.name, ".prefab"), c.path) << c.name;
}

}  // namespace

}  // namespace resource_path_test
