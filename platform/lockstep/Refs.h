#pragma once
// Plain value types of the frame data: entity, player and asset references and the 32-bit
// boolean. All are trivially copyable, so frames holding them copy as bytes.
#include <cstdint>
#include <functional>
#include <string>

#include <fmt/format.h>

namespace lockstep {

// Handle of an entity: slot index and the slot's version at creation. The default value (version
// 0) refers to no entity; live entities always have a version of 1 or more, so a stale reference
// to a destroyed entity never matches the slot's current occupant.
struct EntityRef {
    std::int32_t Index = 0;
    std::int32_t Version = 0;

    static const EntityRef None;

    constexpr bool IsValid() const { return Version != 0; }
    constexpr explicit operator bool() const { return IsValid(); }
    friend constexpr bool operator==(EntityRef a, EntityRef b) = default;
    // Index x 59209 + version, wrapping at 32 bits.
    constexpr std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Index) * 59209u + static_cast<std::uint32_t>(Version));
    }
    std::string ToString() const { return IsValid() ? fmt::format("E{}.{}", Index, Version) : std::string("E(none)"); }
};
inline constexpr EntityRef EntityRef::None{};

// A player slot number (0 .. the match's player count - 1). Default is slot 0, as the slot of
// the first player; IsValidSlot checks a slot against a player count.
struct PlayerRef {
    std::int32_t Value = 0;

    constexpr PlayerRef() = default;
    constexpr explicit PlayerRef(std::int32_t v) : Value(v) {}
    constexpr operator std::int32_t() const { return Value; }
    constexpr bool IsValidSlot(std::int32_t playerCount) const { return Value >= 0 && Value < playerCount; }
    friend constexpr bool operator==(PlayerRef a, PlayerRef b) = default;
    constexpr std::int32_t GetHashCode() const { return Value; }
};

// Reference to an asset of the asset database by its 64-bit id; id 0 is no asset.
struct AssetRef {
    std::int64_t Id = 0;

    constexpr AssetRef() = default;
    constexpr explicit AssetRef(std::int64_t id) : Id(id) {}
    constexpr bool IsValid() const { return Id != 0; }
    friend constexpr bool operator==(AssetRef a, AssetRef b) = default;
    // Low 32 bits XOR high 32 bits.
    constexpr std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Id) ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(Id) >> 32));
    }
};

// A 32-bit boolean as stored in components (0 false, 1 true).
struct Bool32 {
    std::int32_t Value = 0;

    constexpr Bool32() = default;
    constexpr Bool32(bool b) : Value(b ? 1 : 0) {}
    constexpr operator bool() const { return Value != 0; }
    friend constexpr bool operator==(Bool32 a, Bool32 b) { return (a.Value != 0) == (b.Value != 0); }
    constexpr std::int32_t GetHashCode() const { return Value; }
};

}  // namespace lockstep

template <>
struct std::hash<lockstep::EntityRef> {
    std::size_t operator()(lockstep::EntityRef e) const noexcept { return static_cast<std::uint32_t>(e.GetHashCode()); }
};
template <>
struct std::hash<lockstep::AssetRef> {
    std::size_t operator()(lockstep::AssetRef a) const noexcept { return std::hash<std::int64_t>{}(a.Id); }
};
