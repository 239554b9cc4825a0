/*
 * Maps type names to size and alignment for the simulation's built-in, record, enum, component and
 * asset reference types. The constructor fills the map, built-ins first, and the lookups read it
 * by name. Lists of types are tuples that ForEachType unrolls at compile time, so a type added to
 * such a tuple is registered without a change here.
 */
#include "sim/model/TypeRegistry.h"

#include <tuple>
#include <utility>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Random.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnumList.h"
#include "sim/model/Fields.h"
#include "sim/model/Input.h"
#include "sim/model/Records.h"
#include "sim/model/CombatRecords.h"
#include "sim/model/Components.h"
#include "sim/model/Globals.h"
#include "sim/model/SimAssets.h"

namespace Sim {

namespace {

// Calls f once per tuple element, in tuple order. The null pointer only carries the type for the
// lambda to deduce; no object is made, so it must not be dereferenced.
template <typename Tuple, typename F, std::size_t... I>
void ForEachType(F&& f, std::index_sequence<I...>) {
    (f(static_cast<std::tuple_element_t<I, Tuple>*>(nullptr)), ...);
}
template <typename Tuple, typename F>
void ForEachType(F&& f) {
    // f is passed on as an lvalue because the same callable serves every element.
    ForEachType<Tuple>(f, std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

// "RailwayPositionSpec_PositionType" -> "Sim.RailwayPositionSpec.PositionType": the two nested
// enumerations carry their owner's name.
std::string EnumRegistryName(std::string_view declared) {
    // Every underscore becomes a dot, so a new enum with one in its name is registered under a
    // dotted name. A name without any just gains the prefix: "SubObjectType" gives
    // "Sim.SubObjectType".
    std::string name = "Sim.";
    for (char c : declared) name += c == '_' ? '.' : c;
    return name;
}

}  // namespace

TypeRegistry::TypeRegistry() {
    RegisterBuiltIns();
    RegisterGameTypes();
}

bool TypeRegistry::Register(std::string_view name, std::int32_t size, std::int32_t align) {
    // Hands back the answer of the insert. The registrations below ignore it, so a name that comes
    // up twice is not treated as an error.
    return types_.Insert(std::string(name), TypeInfo{size, align});
}

bool TypeRegistry::Contains(std::string_view name) const { return types_.Contains(std::string(name)); }

std::optional<std::int32_t> TypeRegistry::SizeOf(std::string_view name) const {
    const TypeInfo* info = types_.Find(std::string(name));
    // An unknown name gives an empty optional, not a size of 0.
    if (!info) return std::nullopt;
    return info->Size;
}

void TypeRegistry::RegisterBuiltIns() {
    // Built-in names are bare, while the bit sets and enums below carry "Sim.".
    Register<lockstep::EntityRef>("EntityRef");
    Register<lockstep::PlayerRef>("PlayerRef");
    Register<lockstep::AssetRef>("AssetRef");
    Register<lockstep::Bool32>("Bool32");
    Register<lockstep::FP>("FP");
    Register<lockstep::FPVector2>("FPVector2");
    Register<lockstep::FPVector3>("FPVector3");
    Register<lockstep::RNGSession>("RNGSession");
    Register<rk::fields::NullableFP>("NullableFP");
}

void TypeRegistry::RegisterGameTypes() {
    ForEachType<PlainRecords>([&]<typename T>(T*) { Register<T>(T::TypeName); });
    // Enums cannot hold a TypeName member, so their names are derived from the declared ones.
    ForEachType<AllEnums>([&]<typename E>(E*) { Register<E>(EnumRegistryName(rk::EnumTypeName<E>)); });
    Register<Input>(Input::TypeName);
    ForEachType<CombatRecords>([&]<typename T>(T*) { Register<T>(T::TypeName); });
    // Components in registration order (the two grimoire records are present already).
    ForEachType<AllComponents>([&]<typename T>(T*) { Register<T>(T::TypeName); });
    Register<_globals_>(_globals_::TypeName);
    // The bit set names are spelled out here, so a new width needs its own line.
    Register<BitSet18>("Sim.BitSet18");
    Register<BitSet128>("Sim.BitSet128");
    Register<BitSet256>("Sim.BitSet256");
    Register<BitSet512>("Sim.BitSet512");
    Register<BitSet1024>("Sim.BitSet1024");
    Register<BitSet2048>("Sim.BitSet2048");
    Register<BitSet4096>("Sim.BitSet4096");
    Register<AssetRefBushGroupSpec>(AssetRefBushGroupSpec::TypeName);
    Register<AssetRefRailwayPositionSpec>(AssetRefRailwayPositionSpec::TypeName);
    Register<AssetRefSpawnPositionSpec>(AssetRefSpawnPositionSpec::TypeName);
}

}  // namespace Sim
