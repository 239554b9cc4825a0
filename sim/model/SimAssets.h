#pragma once
// The simulation's assets: asset paths, the map layout assets (spawn positions, railway, bush
// groups) and their typed references, the embedded asset database and its loader, and the
// conversion of table numbers.
//
// Map layout assets are asset kinds of the game in the kit's JSON document:
//   {"kind": "Sim.SpawnPositionSpec", "path": "<map path>_SpawnPosition", "NPCPositions": [[x, y]],
//    "DangerZonePositions": [{"Position": [x, y], "DangerZoneId": 1}], ...}
//   {"kind": "Sim.RailwayPositionSpec", "path": "<map path>_RailwayPosition",
//    "PositionDatas": [{"Type": 1, "Position": [x, y], "Length": "2.5", ...}]}
//   {"kind": "Sim.BushGroupSpec", "path": ...}
// Every member is optional (absent lists are empty, absent fields zero); unknown members are
// refused with the kit's AssetError.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/FP.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Fields.h"
#include "tables/Real.h"

namespace Sim {

// Asset paths; "|EntityPrototype" names the entity prototype inside the asset before it.
struct Paths {
    static constexpr std::string_view Root = "Resources/DB";
    static std::string Map(std::string_view name);               // "Resources/DB/Map/" + name
    static std::string MapSpawnPosition(std::string_view name);  // ... + "_SpawnPosition"
    // "Resources/DB/SubObjects/<member name>|EntityPrototype" (the number for a value without one).
    static std::string SubObject(Sim::SubObjectType type);
    // The same path written into `out` (its old text replaced, its storage kept).
    static void SubObjectInto(Sim::SubObjectType type, std::string& out);
    // The projectile prototype of a kind (curve kinds share one; unknown kinds the plain one).
    static std::string Projectile(Sim::ProjectileType type);
    // The same path as a view of a constant (no string is made: a projectile's creation in the
    // tick looks its prototype up through it).
    static std::string_view ProjectilePath(Sim::ProjectileType type);
    static constexpr std::string_view SpawnPositionSuffix = "_SpawnPosition";
    static constexpr std::string_view RailwayPositionSuffix = "_RailwayPosition";
};

// Spawn positions of a map (at the map's path + "_SpawnPosition").
struct SpawnPositionSpec : lockstep::Asset {
    struct DangerZonePoint {
        lockstep::FPVector2 Position;
        std::int32_t DangerZoneId = 0;
        static constexpr auto Fields() { return std::tuple{RK_FIELD(DangerZonePoint, Position), RK_FIELD(DangerZonePoint, DangerZoneId)}; }
        friend bool operator==(const DangerZonePoint&, const DangerZonePoint&) = default;
    };
    struct DropItemPoint {
        lockstep::FPVector2 Position;
        std::int32_t DropGroup = 0;  // drop group of the Drop table
        static constexpr auto Fields() { return std::tuple{RK_FIELD(DropItemPoint, Position), RK_FIELD(DropItemPoint, DropGroup)}; }
        friend bool operator==(const DropItemPoint&, const DropItemPoint&) = default;
    };
    struct DropObjectPoint {
        lockstep::FPVector2 Position;
        std::int32_t DropGroup = 0;
        lockstep::FP Rotation;  // radians
        static constexpr auto Fields() {
            return std::tuple{RK_FIELD(DropObjectPoint, Position), RK_FIELD(DropObjectPoint, DropGroup), RK_FIELD(DropObjectPoint, Rotation)};
        }
        friend bool operator==(const DropObjectPoint&, const DropObjectPoint&) = default;
    };
    // The shape of DropBoxPoint, DropGrimoirePoint, GrimoireTransferZonePoint, PlayerArenaSpawnPoint.
    template <int Kind>
    struct ZonePoint {
        std::int32_t Id = 0;
        lockstep::FPVector2 Position;
        std::int32_t DangerZoneId = 0;  // the zone the point belongs to
        static constexpr auto Fields() { return std::tuple{RK_FIELD(ZonePoint, Id), RK_FIELD(ZonePoint, Position), RK_FIELD(ZonePoint, DangerZoneId)}; }
        friend bool operator==(const ZonePoint&, const ZonePoint&) = default;
    };
    using DropBoxPoint = ZonePoint<0>;
    using DropGrimoirePoint = ZonePoint<1>;
    using GrimoireTransferZonePoint = ZonePoint<2>;
    using PlayerArenaSpawnPoint = ZonePoint<3>;

    std::vector<lockstep::FPVector2> PlayerPositions;
    std::vector<lockstep::FPVector2> NPCPositions;
    std::vector<DangerZonePoint> DangerZonePositions;
    std::vector<DropItemPoint> DropItemPoints;
    std::vector<DropObjectPoint> DropObjectPoints;
    std::vector<DropBoxPoint> AirDropBoxPoints;
    std::vector<DropGrimoirePoint> GrimoirePoints;
    std::vector<GrimoireTransferZonePoint> GrimoireTransferZonePoints;
    std::vector<DangerZonePoint> DangerZoneArenaPositions;
    std::vector<PlayerArenaSpawnPoint> PlayerArenaPositions;

    static constexpr std::string_view Kind = "Sim.SpawnPositionSpec";
    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(SpawnPositionSpec, PlayerPositions),           RK_FIELD(SpawnPositionSpec, NPCPositions),
                          RK_FIELD(SpawnPositionSpec, DangerZonePositions),       RK_FIELD(SpawnPositionSpec, DropItemPoints),
                          RK_FIELD(SpawnPositionSpec, DropObjectPoints),          RK_FIELD(SpawnPositionSpec, AirDropBoxPoints),
                          RK_FIELD(SpawnPositionSpec, GrimoirePoints),            RK_FIELD(SpawnPositionSpec, GrimoireTransferZonePoints),
                          RK_FIELD(SpawnPositionSpec, DangerZoneArenaPositions), RK_FIELD(SpawnPositionSpec, PlayerArenaPositions)};
    }
};

// The railway of a map (at the map's path + "_RailwayPosition"), points in travel order.
struct RailwayPositionSpec : lockstep::Asset {
    struct PositionData {
        Sim::RailwayPositionSpec_PositionType Type{};  // Normal, Station
        lockstep::FPVector2 Position;
        lockstep::FP Length;  // to the next point
        std::int32_t PreviousIndex = 0;
        lockstep::FP PreviousDistance;
        std::int32_t NextIndex = 0;
        lockstep::FP NextDistance;
        static constexpr auto Fields() {
            return std::tuple{RK_FIELD(PositionData, Type),          RK_FIELD(PositionData, Position),
                              RK_FIELD(PositionData, Length),        RK_FIELD(PositionData, PreviousIndex),
                              RK_FIELD(PositionData, PreviousDistance), RK_FIELD(PositionData, NextIndex),
                              RK_FIELD(PositionData, NextDistance)};
        }
        friend bool operator==(const PositionData&, const PositionData&) = default;
    };
    std::vector<PositionData> PositionDatas;

    static constexpr std::string_view Kind = "Sim.RailwayPositionSpec";
    static constexpr auto Fields() { return std::tuple{RK_FIELD(RailwayPositionSpec, PositionDatas)}; }
};

// An asset kind without fields of its own.
struct BushGroupSpec : lockstep::Asset {
    static constexpr std::string_view Kind = "Sim.BushGroupSpec";
    static constexpr auto Fields() { return std::tuple<>{}; }
};

// Typed references to the map layout assets: one asset id each.
template <typename Spec, int Seed, const char* Name>
struct AssetRefOf {
    static constexpr std::int32_t HashSeed = Seed;
    static constexpr std::string_view TypeName = Name;
    std::int64_t Id = 0;

    constexpr AssetRefOf() = default;
    constexpr explicit AssetRefOf(lockstep::AssetRef r) : Id(r.Id) {}
    constexpr lockstep::AssetRef Ref() const { return lockstep::AssetRef(Id); }
    std::string ToString() const;
    static constexpr auto Fields() { return std::tuple{RK_FIELD(AssetRefOf, Id)}; }
    std::int32_t GetHashCode() const { return rk::fields::Hash(*this); }
    friend constexpr bool operator==(const AssetRefOf&, const AssetRefOf&) = default;
};
inline constexpr char kAssetRefSpawnPositionSpecName[] = "Sim.AssetRefSpawnPositionSpec";
inline constexpr char kAssetRefRailwayPositionSpecName[] = "Sim.AssetRefRailwayPositionSpec";
inline constexpr char kAssetRefBushGroupSpecName[] = "Sim.AssetRefBushGroupSpec";
using AssetRefSpawnPositionSpec = AssetRefOf<SpawnPositionSpec, 73, kAssetRefSpawnPositionSpecName>;
using AssetRefRailwayPositionSpec = AssetRefOf<RailwayPositionSpec, 71, kAssetRefRailwayPositionSpecName>;
using AssetRefBushGroupSpec = AssetRefOf<BushGroupSpec, 67, kAssetRefBushGroupSpecName>;

// Text form of an asset reference (that of AssetRef): "Asset(<id>)", "Asset(none)" for 0.
std::string AssetRefText(lockstep::AssetRef ref);
template <typename Spec, int Seed, const char* Name>
std::string AssetRefOf<Spec, Seed, Name>::ToString() const {
    return AssetRefText(Ref());
}

// Registers the map layout asset kinds and the 63 component prototypes with an asset database.
void RegisterSimulationAssets(lockstep::AssetDatabase& db);

// A map's layout assets, found at the map's path + suffix; null when the map has none.
const SpawnPositionSpec* FindSpawnPositionSpec(const lockstep::AssetDatabase& db, const lockstep::Asset& map);
const RailwayPositionSpec* FindRailwayPositionSpec(const lockstep::AssetDatabase& db, const lockstep::Asset& map);

// Table numbers enter the simulation through their raw fixed-point values only.
struct RealExtension {
    static constexpr lockstep::FP ToFP(const Real& value) { return lockstep::FP::FromRaw(value.RawFP); }
    static std::vector<lockstep::FP> ToFPArray(std::span<const Real> values);
};

// The embedded asset database ("DBJson"): the application installs the document's bytes once at
// start-up (from its built-in resources); DBJson() is null while none is installed.
class Resources {
public:
    static void SetDBJson(std::vector<std::uint8_t> bytes);
    static void ClearDBJson();
    static const std::vector<std::uint8_t>* DBJson();
};

// Loads DBJson into a fresh asset database with the game's asset kinds and prototypes, and logs
// "InternalResourceManager: {0} asset(s) loaded". Without DBJson the database stays empty (and
// an error is logged); a malformed document throws the kit's AssetError.
class InternalResourceManager {
public:
    InternalResourceManager();
    lockstep::AssetDatabase& Database() { return db_; }
    const lockstep::AssetDatabase& Database() const { return db_; }
    std::size_t Loaded() const { return loaded_; }

private:
    lockstep::AssetDatabase db_;
    std::size_t loaded_ = 0;
};

}  // namespace Sim
