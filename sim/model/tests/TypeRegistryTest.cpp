/*
 * Checks the table from type names to sizes, both as a new registry fills it and when more names
 * are registered. The expected total is mostly computed from the type lists, so it follows when
 * one of them grows.
 */
#include <gtest/gtest.h>

#include "sim/enums/SimEnumList.h"
#include "sim/model/Records.h"
#include "sim/model/TypeRegistry.h"
#include "sim/model/Components.h"
#include "sim/model/Globals.h"

namespace {

TEST(TypeRegistry, HoldsBuiltInsThenGameTypesWithTheirSizes) {
    const Sim::TypeRegistry registry;
    const auto& types = registry.Types();
    ASSERT_FALSE(types.empty());
    // Entries keep their order of registration, so the built-ins come first and a later addition
    // ends up last.
    EXPECT_EQ(types.begin()->first, "EntityRef");
    EXPECT_EQ(registry.SizeOf("EntityRef"), 8);
    EXPECT_EQ(registry.SizeOf("Sim.Input"), 8);
    EXPECT_EQ(registry.SizeOf("Sim.FireState"), 1);
    EXPECT_EQ(registry.SizeOf("Sim.CharacterBuffType"), 4);
    EXPECT_EQ(registry.SizeOf("Sim.RailwayPositionSpec.PositionType"), 4);
    EXPECT_EQ(registry.SizeOf("Sim.AggroData"), static_cast<std::int32_t>(sizeof(Sim::AggroData)));
    EXPECT_EQ(registry.SizeOf("Sim.GrimoirePhase"), static_cast<std::int32_t>(sizeof(Sim::GrimoirePhase)));
    // An unknown name gives an empty optional, which differs from a size of 0.
    EXPECT_FALSE(registry.SizeOf("Sim.Nothing").has_value());
    // Every plain record and every enumeration is present.
    // Built-ins, plain records, enumerations, input, combat records, components (two of them are
    // plain records already), globals, seven bit sets, three asset references.
    EXPECT_EQ(types.size(), 9u + std::tuple_size_v<Sim::PlainRecords> + std::tuple_size_v<Sim::AllEnums> + 1u +
                                std::tuple_size_v<Sim::CombatRecords> + std::tuple_size_v<Sim::AllComponents> - 2u + 1u + 7u + 3u);
    EXPECT_EQ(registry.SizeOf("Sim.Player"), static_cast<std::int32_t>(sizeof(Sim::Player)));
    // 1024 bits take 128 bytes, while 18 bits still occupy a whole 64-bit word.
    EXPECT_EQ(registry.SizeOf("Sim.BitSet1024"), 128);
    EXPECT_EQ(registry.SizeOf("Sim.BitSet18"), 8);
    EXPECT_EQ(registry.SizeOf("Sim._globals_"), static_cast<std::int32_t>(sizeof(Sim::_globals_)));
    EXPECT_EQ(registry.SizeOf("Sim.AssetRefSpawnPositionSpec"), 8);
}

TEST(TypeRegistry, FirstRegistrationStays) {
    Sim::TypeRegistry registry;
    const std::size_t before = registry.Types().size();
    // A name already present is refused with false and keeps its size of 8, whatever size is
    // passed.
    EXPECT_FALSE(registry.Register("Sim.Input", 99, 1));
    EXPECT_EQ(registry.SizeOf("Sim.Input"), 8);
    EXPECT_TRUE(registry.Register("Sim.Extra", 12, 4));
    EXPECT_EQ(registry.Types().size(), before + 1);
    EXPECT_EQ(std::prev(registry.Types().end())->first, "Sim.Extra");
}

}  // namespace
