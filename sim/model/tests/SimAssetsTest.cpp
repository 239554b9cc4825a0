/*
 * Checks how asset paths are built and how JSON text becomes typed simulation assets. The path
 * tests hold functions that return a path and one that writes into an existing string to the same
 * text. The loading tests register the simulation's asset kinds on a database, load JSON into it,
 * and find the results by path or through the map they belong to. The last test hands over the
 * JSON as static bytes, which have to be set before the resource manager is constructed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "sim/model/SimAssets.h"
#include "sim/model/TypeRegistry.h"

namespace {

using lockstep::FP;
using lockstep::FPVector2;

TEST(SimAssets, Paths) {
    EXPECT_EQ(Sim::Paths::Map("Tutorial"), "Resources/DB/Map/Tutorial");
    EXPECT_EQ(Sim::Paths::MapSpawnPosition("Tutorial"), "Resources/DB/Map/Tutorial_SpawnPosition");
    // The name is read from the enum's own table, so this check follows the enum when its members
    // change.
    EXPECT_EQ(Sim::Paths::SubObject(static_cast<Sim::SubObjectType>(rk::EnumEntries<Sim::SubObjectType>()[1].Value)),
              "Resources/DB/SubObjects/" + std::string(rk::EnumEntries<Sim::SubObjectType>()[1].Name) + "|EntityPrototype");
    // A value with no entry is written as its decimal number, sign included.
    EXPECT_EQ(Sim::Paths::SubObject(static_cast<Sim::SubObjectType>(-98765)), "Resources/DB/SubObjects/-98765|EntityPrototype");
    // Written into a kept string: every member, a value without one, over a longer old text.
    std::string kept(200, 'x');
    for (const auto& entry : rk::EnumEntries<Sim::SubObjectType>()) {
        const auto type = static_cast<Sim::SubObjectType>(entry.Value);
        Sim::Paths::SubObjectInto(type, kept);
        EXPECT_EQ(kept, "Resources/DB/SubObjects/" + std::string(entry.Name) + "|EntityPrototype");
        EXPECT_EQ(kept, Sim::Paths::SubObject(type));
    }
    Sim::Paths::SubObjectInto(static_cast<Sim::SubObjectType>(-98765), kept);
    EXPECT_EQ(kept, "Resources/DB/SubObjects/-98765|EntityPrototype");
    using P = Sim::ProjectileType;
    // Many types share one prototype. The last row shows the fallback: an unlisted number gets the
    // same path as Straight.
    const struct {
        P type;
        const char* name;
    } cases[] = {{P::Straight, "Projectile"},
                 {P::StraightBoomerang, "Projectile"},
                 {P::CurveByLifeTime, "CurveProjectile"},
                 {P::CurveBySpeed, "CurveProjectile"},
                 {P::InstallationCurve, "CurveProjectile"},
                 {P::WitchPotion, "CurveProjectile"},
                 {P::KumihoPassiveOrb, "CurveProjectile"},
                 {P::Siren_Projectile, "CurveProjectile"},
                 {P::GothCurseProjectile, "CurveProjectile"},
                 {P::ZazivurovTurtleBomb, "TurtleBomb"},
                 {P::ZazivurovCluster, "ClusterProjectile"},
                 {P::VampireBat, "VampireBoomerang"},
                 {P::KumihoFox, "KumihoFox"},
                 {P::Dragonian_Breath_Projectile, "DoomBreathProjectile"},
                 {P::Sharpshooter_Projectile, "SharpshooterProjectile"},
                 {static_cast<P>(424242), "Projectile"}};
    for (const auto& c : cases) {
        const std::string expected = std::string("Resources/DB/Projectiles/") + c.name + "|EntityPrototype";
        // The number is printed because several rows expect the same path, so the text alone would
        // not tell which one failed.
        EXPECT_EQ(Sim::Paths::Projectile(c.type), expected) << static_cast<int>(c.type);
        EXPECT_EQ(Sim::Paths::ProjectilePath(c.type), expected) << static_cast<int>(c.type);
    }
}

TEST(SimAssets, MapSpecsAreFoundAtTheMapPath) {
    lockstep::AssetDatabase db;
    // Comes before LoadJson, so that the kinds starting with "Sim." are known when the text is
    // read.
    Sim::RegisterSimulationAssets(db);
    // Fixed-point values appear here as whole numbers, as decimal text such as "0.5", and as an
    // object holding the raw value.
    db.LoadJson(R"({"assets": [
      {"kind": "Map", "path": "Resources/DB/Map/Arena"},
      {"kind": "Map", "path": "Resources/DB/Map/Plain"},
      {"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Arena_SpawnPosition",
       "NPCPositions": [[1, 2], ["0.5", -3]],
       "DangerZonePositions": [{"Position": [4, 5], "DangerZoneId": 7}],
       "DropObjectPoints": [{"Position": [1, 1], "DropGroup": 3, "Rotation": {"raw": 102944}}],
       "PlayerArenaPositions": [{"Id": 2, "Position": [9, 9], "DangerZoneId": 1}]},
      {"kind": "Sim.RailwayPositionSpec", "path": "Resources/DB/Map/Arena_RailwayPosition",
       "PositionDatas": [{"Type": 1, "Position": [0, 0], "Length": 10, "NextIndex": 2, "NextDistance": "12.5"}]},
      {"kind": "Sim.BushGroupSpec", "path": "Resources/DB/Map/Arena_Bushes"}
    ]})");
    const auto* arena = db.Get<lockstep::MapAsset>("Resources/DB/Map/Arena");
    const auto* plain = db.Get<lockstep::MapAsset>("Resources/DB/Map/Plain");
    // The lookup starts from the map's own path and adds a suffix, so Arena leads to
    // Arena_SpawnPosition. The spec's path in the JSON has to match that form.
    const Sim::SpawnPositionSpec* spawn = Sim::FindSpawnPositionSpec(db, *arena);
    ASSERT_NE(spawn, nullptr);
    ASSERT_EQ(spawn->NPCPositions.size(), 2u);
    // "0.5" becomes 0.5 * 65536 = 32768.
    EXPECT_EQ(spawn->NPCPositions[1].X.RawValue, 32768);
    EXPECT_EQ(spawn->DangerZonePositions.at(0).DangerZoneId, 7);
    // A raw value is stored as given, with no scaling.
    EXPECT_EQ(spawn->DropObjectPoints.at(0).Rotation.RawValue, 102944);
    EXPECT_EQ(spawn->PlayerArenaPositions.at(0).Id, 2);
    // A member left out of the JSON gives an empty list and does not fail the load.
    EXPECT_TRUE(spawn->DropItemPoints.empty());
    const Sim::RailwayPositionSpec* rail = Sim::FindRailwayPositionSpec(db, *arena);
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->PositionDatas.at(0).Type, Sim::RailwayPositionSpec_PositionType::Station);
    // "12.5" becomes 12.5 * 65536 = 819200, with nothing lost to rounding.
    EXPECT_EQ(rail->PositionDatas.at(0).NextDistance.RawValue, 819200);
    // A map without specs has none (the train then disables itself).
    EXPECT_EQ(Sim::FindSpawnPositionSpec(db, *plain), nullptr);
    EXPECT_EQ(Sim::FindRailwayPositionSpec(db, *plain), nullptr);
    EXPECT_NE(db.Get<Sim::BushGroupSpec>("Resources/DB/Map/Arena_Bushes"), nullptr);

    // Unknown members and wrong types are refused, all or nothing.
    lockstep::AssetDatabase bad;
    Sim::RegisterSimulationAssets(bad);
    // Each input breaks one rule: a member name without its final s, an unknown member inside a
    // nested record, and a fraction given as a bare number.
    EXPECT_THROW(bad.LoadJson(R"({"assets": [{"kind": "Sim.SpawnPositionSpec", "path": "X", "NPCPosition": []}]})"), lockstep::AssetError);
    EXPECT_THROW(bad.LoadJson(R"({"assets": [{"kind": "Sim.SpawnPositionSpec", "path": "X", "DangerZonePositions": [{"Id": 1}]}]})"),
                 lockstep::AssetError);
    EXPECT_THROW(bad.LoadJson(R"({"assets": [{"kind": "Sim.RailwayPositionSpec", "path": "X", "PositionDatas": [{"Length": 0.5}]}]})"),
                 lockstep::AssetError);
    EXPECT_EQ(bad.Count(), 0u);
}

TEST(SimAssets, TypedReferences) {
    const Sim::AssetRefSpawnPositionSpec a(lockstep::AssetRef(0x100000002)), b(lockstep::AssetRef(0x100000002));
    EXPECT_EQ(a, b);
    // The 64-bit id is folded by xor of its halves: 0x100000002 gives 2 ^ 1 = 3, so the hash is
    // 2263 + 3 = 2266. Each reference type multiplies a prime of its own by 31, so equal ids in
    // different types hash apart. An empty reference adds 0.
    EXPECT_EQ(a.GetHashCode(), 73 * 31 + (2 ^ 1));
    EXPECT_EQ(Sim::AssetRefRailwayPositionSpec(lockstep::AssetRef(5)).GetHashCode(), 71 * 31 + 5);
    EXPECT_EQ(Sim::AssetRefBushGroupSpec{}.GetHashCode(), 67 * 31);
    EXPECT_EQ(a.ToString(), Sim::AssetRefText(lockstep::AssetRef(0x100000002)));
    EXPECT_EQ(Sim::AssetRefBushGroupSpec{}.ToString(), "Asset(none)");
}

TEST(SimAssets, TableNumbersByTheirRawValue) {
    EXPECT_TRUE(Sim::RealExtension::ToFPArray({}).empty());
    const Real values[] = {Real(1.5f, 98304), Real(0.1f, 6554), Real(-2.0f, -131072)};
    const auto fps = Sim::RealExtension::ToFPArray(values);
    ASSERT_EQ(fps.size(), 3u);
    // 0.1 * 65536 is 6553.6, and the table holds 6554. Truncating the float would give 6553, so
    // this row shows that the stored raw number is used.
    EXPECT_EQ(fps[1].RawValue, 6554);
    EXPECT_EQ(fps[2], FP(-2));
}

TEST(SimAssets, InternalResourceManagerLoadsTheEmbeddedDatabase) {
    {
        // The bytes are static and could remain from an earlier test, so they are cleared first.
        // The inner scope ends this manager and its log capture before the second pair is made.
        Sim::Resources::ClearDBJson();
        rk::LogCapture log;
        // With no bytes set, construction succeeds with an empty database and still logs its
        // count.
        Sim::InternalResourceManager none;
        EXPECT_EQ(none.Database().Count(), 0u);
        EXPECT_TRUE(log.Contains("InternalResourceManager: 0 asset(s) loaded"));
    }
    const std::string json = R"({"assets": [{"kind": "Map", "path": "Resources/DB/Map/Tutorial"},
        {"kind": "EntityPrototype", "path": "Resources/DB/Projectiles/Projectile|EntityPrototype",
         "components": [{"type": "Sim.Projectile", "ID": 5}]}]})";
    // Has to come before the manager, which loads the bytes while it is being constructed.
    Sim::Resources::SetDBJson(std::vector<std::uint8_t>(json.begin(), json.end()));
    rk::LogCapture log;
    Sim::InternalResourceManager m;
    EXPECT_EQ(m.Loaded(), 2u);
    EXPECT_TRUE(log.Contains("InternalResourceManager: 2 asset(s) loaded"));
    // Ties the two sides together: the path built from a projectile type must equal the path
    // written in the JSON, or the prototype is not found.
    EXPECT_NE(m.Database().Get<lockstep::EntityPrototypeAsset>(Sim::Paths::Projectile(Sim::ProjectileType::Straight)), nullptr);
    // Keeps this database from reaching tests that run later in the same process.
    Sim::Resources::ClearDBJson();
}

}  // namespace
