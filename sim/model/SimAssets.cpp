/*
 * Builds asset paths, turns JSON members into typed map layout assets and holds the document bytes
 * they are loaded from. RegisterKind hands the database one factory per layout kind; the factory
 * walks the kind's Fields() through ReadFields and ReadPlain, which call each other down to the
 * plain values. The bytes go into a mutex-guarded slot first, and an InternalResourceManager built
 * afterwards registers the kinds and parses them. The Find functions then look a layout up by the
 * map's path plus a suffix.
 */
#include "sim/model/SimAssets.h"

#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "platform/base/Log.h"
#include "sim/enums/EnumTraits.h"
#include "sim/model/Prototypes.h"
#include "tables/SkinnedKey.h"

namespace Sim {

namespace {

template <typename T>
inline constexpr bool kIsVector = false;
template <typename T>
inline constexpr bool kIsVector<std::vector<T>> = true;

// Declared ahead because ReadFields and ReadPlain call each other: a struct holds lists, and a
// list can hold structs.
template <typename T>
void ReadPlain(const lockstep::JsonReader& r, T& out);

template <typename T>
void ReadFields(const lockstep::JsonReader& r, T& out, bool isAsset) {
    if (!r.Raw().is_object()) r.Fail("expected an object");
    constexpr auto fields = T::Fields();
    for (const auto& item : r.Raw().items()) {
        const std::string& key = item.key();
        // These three describe the asset itself and are in no Fields() list, so they would
        // otherwise be refused as unknown. Inside nested records they get no such pass.
        if (isAsset && (key == "kind" || key == "path" || key == "id")) continue;
        bool known = false;
        // Ends as false for an empty field list, so a BushGroupSpec refuses every member but the
        // three above.
        std::apply([&](const auto&... f) { known = ((f.Name == key) || ... || false); }, fields);
        if (!known) r[key].Fail("unknown field \"" + key + "\"");
    }
    // Walks the declared fields, not the document, so members are read in Fields() order and an
    // absent one keeps the value out already had.
    std::apply([&](const auto&... f) { ((r.Has(f.Name) ? ReadPlain(r[f.Name], out.*(f.Member)) : void()), ...); }, fields);
}

template <typename T>
void ReadPlain(const lockstep::JsonReader& r, T& out) {
    if constexpr (std::is_same_v<T, lockstep::FP>) {
        out = r.Fp();
    } else if constexpr (std::is_same_v<T, lockstep::FPVector2>) {
        out = r.Vector2();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        out = r.Int32();
    } else if constexpr (std::is_enum_v<T>) {
        // An enum is written as its number in the document, not as its name: "Type": 1.
        out = static_cast<T>(r.Int32());
    } else if constexpr (kIsVector<T>) {
        out.clear();
        for (std::size_t i = 0; i < r.Size(); ++i) {
            // A fresh value per element, so a member left out of one entry stays zero instead of
            // repeating the entry before it.
            typename T::value_type v{};
            ReadPlain(r.At(i), v);
            out.push_back(v);
        }
    } else {
        // Any other type must offer Fields(); a new plain type needs its own branch above.
        ReadFields(r, out, false);
    }
}

template <typename Spec>
void RegisterKind(lockstep::AssetDatabase& db) {
    db.RegisterAssetKind(std::string(Spec::Kind), [](const lockstep::JsonReader& r) -> std::unique_ptr<lockstep::Asset> {
        auto a = std::make_unique<Spec>();
        ReadFields(r, *a, true);
        return a;
    });
}

std::mutex& DBJsonMutex() {
    static std::mutex m;
    return m;
}
std::optional<std::vector<std::uint8_t>>& DBJsonSlot() {
    // The optional keeps "nothing installed" apart from "installed but empty". Callers take
    // DBJsonMutex before touching it.
    static std::optional<std::vector<std::uint8_t>> bytes;
    return bytes;
}

}  // namespace

std::string Paths::Map(std::string_view name) { return std::string(Root) + "/Map/" + std::string(name); }

std::string Paths::MapSpawnPosition(std::string_view name) { return Map(name) + std::string(SpawnPositionSuffix); }

std::string Paths::SubObject(Sim::SubObjectType type) {
    std::string path;
    SubObjectInto(type, path);
    return path;
}

void Paths::SubObjectInto(Sim::SubObjectType type, std::string& out) {
    // assign and += reuse the storage of out, so a caller that keeps one string avoids a new
    // allocation once it is large enough.
    out.assign(Root);
    out += "/SubObjects/";
    out += rk::tables::EnumKey(type).view();
    out += "|EntityPrototype";
}

std::string_view Paths::ProjectilePath(Sim::ProjectileType type) {
    using P = Sim::ProjectileType;
// Joins adjacent literals at compile time, which is why Root cannot be used here. The result has
// static storage, so the returned view never dangles: "KumihoFox" gives
// "Resources/DB/Projectiles/KumihoFox|EntityPrototype".
#define RK_PROJECTILE_PATH(name) "Resources/DB/Projectiles/" name "|EntityPrototype"
    switch (type) {
        case P::CurveByLifeTime:
        case P::CurveBySpeed:
        case P::InstallationCurve:
        case P::WitchPotion:
        case P::KumihoPassiveOrb:
        case P::Siren_Projectile:
        case P::GothCurseProjectile: return RK_PROJECTILE_PATH("CurveProjectile");
        case P::ZazivurovTurtleBomb: return RK_PROJECTILE_PATH("TurtleBomb");
        case P::ZazivurovCluster: return RK_PROJECTILE_PATH("ClusterProjectile");
        case P::VampireBat: return RK_PROJECTILE_PATH("VampireBoomerang");
        case P::KumihoFox: return RK_PROJECTILE_PATH("KumihoFox");
        case P::Dragonian_Breath_Projectile: return RK_PROJECTILE_PATH("DoomBreathProjectile");
        case P::Sharpshooter_Projectile: return RK_PROJECTILE_PATH("SharpshooterProjectile");
        default: return RK_PROJECTILE_PATH("Projectile");
    }
#undef RK_PROJECTILE_PATH
}
static_assert(Paths::Root == "Resources/DB", "the projectile paths above spell the root out");

std::string Paths::Projectile(Sim::ProjectileType type) { return std::string(ProjectilePath(type)); }

std::string AssetRefText(lockstep::AssetRef ref) { return ref.IsValid() ? fmt::format("Asset({})", ref.Id) : std::string("Asset(none)"); }

void RegisterSimulationAssets(lockstep::AssetDatabase& db) {
    RegisterKind<SpawnPositionSpec>(db);
    RegisterKind<RailwayPositionSpec>(db);
    RegisterKind<BushGroupSpec>(db);
    RegisterComponentPrototypes(db);
}

namespace {
// The path of a map's companion asset, built in a buffer that keeps its capacity (systems look
// these up every tick).
const std::string& CompanionPath(const lockstep::Asset& map, std::string_view suffix) {
    // One buffer per thread, shared by both Find functions. The returned reference shows the new
    // path after the next call on the same thread, so use it up before asking for another. A map
    // at "Resources/DB/Map/A" with the spawn suffix gives "Resources/DB/Map/A_SpawnPosition".
    thread_local std::string path;
    path.assign(map.Path);
    path.append(suffix);
    return path;
}
}  // namespace

const SpawnPositionSpec* FindSpawnPositionSpec(const lockstep::AssetDatabase& db, const lockstep::Asset& map) {
    return db.Get<SpawnPositionSpec>(CompanionPath(map, Paths::SpawnPositionSuffix));
}

const RailwayPositionSpec* FindRailwayPositionSpec(const lockstep::AssetDatabase& db, const lockstep::Asset& map) {
    return db.Get<RailwayPositionSpec>(CompanionPath(map, Paths::RailwayPositionSuffix));
}

std::vector<lockstep::FP> RealExtension::ToFPArray(std::span<const Real> values) {
    std::vector<lockstep::FP> out;
    out.reserve(values.size());
    for (const Real& v : values) out.push_back(ToFP(v));
    return out;
}

void Resources::SetDBJson(std::vector<std::uint8_t> bytes) {
    std::lock_guard lock(DBJsonMutex());
    DBJsonSlot() = std::move(bytes);
}

void Resources::ClearDBJson() {
    std::lock_guard lock(DBJsonMutex());
    DBJsonSlot().reset();
}

const std::vector<std::uint8_t>* Resources::DBJson() {
    std::lock_guard lock(DBJsonMutex());
    // Points at the slot's own vector, not at a copy, so a later SetDBJson or ClearDBJson changes
    // or ends what the caller sees.
    return DBJsonSlot() ? &*DBJsonSlot() : nullptr;
}

InternalResourceManager::InternalResourceManager() {
    // Comes before LoadJson, which needs the kinds to build the document's assets.
    RegisterSimulationAssets(db_);
    const std::vector<std::uint8_t>* json = Resources::DBJson();
    if (!json) {
        rk::Log::Error("{}no DBJson resource: no assets to load", rk::Log::Prefix("InternalResourceManager", "InternalResourceManager"));
    } else {
        loaded_ = db_.LoadJson(std::string_view(reinterpret_cast<const char*>(json->data()), json->size()));
    }
    // Reached without a document too, then reporting 0. If LoadJson throws, the constructor is
    // left before this line and no manager exists.
    rk::Log::Info("InternalResourceManager: {0} asset(s) loaded", loaded_);
}

}  // namespace Sim
