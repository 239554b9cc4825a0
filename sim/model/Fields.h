#pragma once
// Records of the frame data declared once, as a field list, with serialisers and hashes derived
// from that one declaration.
//
// A record type T declares its fields in layout order (which is also serialisation order):
//
//   struct AggroData {
//       static constexpr std::int32_t HashSeed = 79;
//       static constexpr std::string_view TypeName = "Sim.AggroData";
//       std::int16_t Point = 0;
//       lockstep::EntityRef EntityRef;
//       static constexpr auto Fields() { return std::tuple{RK_FIELD(AggroData, Point), RK_FIELD(AggroData, EntityRef)}; }
//   };
//
// rk::fields::Serialize(record, serializer) visits the fields in that order; it writes on a
// writing stream and reads on a reading one. rk::fields::Hash(record) starts at HashSeed and,
// for each field in ordinal (byte-wise) order of the field names, does h = h * 31 + H(field),
// wrapping at 32 bits. Field hashes H:
//   32-bit integers, 32-bit enumerations, Bool32, heap-collection handles: the value;
//   16-bit integers (bit pattern u): u | (u << 16);  8-bit integers and enumerations: the value;
//   64-bit integers, FP, AssetRef (value v): low 32 bits of v XOR high 32 bits;
//   FPVector2: 16337 + 31 * H(X) + H(Y);  EntityRef: index * 59209 + version;
//   an optional value: 0 when empty, else H(value);  an embedded record: its hash;
//   a fixed array: a fold from 0 with g = g * 31 + H(element) over the elements in order.
// The hash serves hashed collections and debugging; it is not part of the frame checksum.
//
// The serialiser S is a lockstep::BitStream or anything exposing one as Stream() (the kit's
// lockstep::FrameSerializer). Frame-heap collection handles are written as their 32-bit values:
// the frame serialiser writes the heap's collections, contents included, once per frame.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/lockstep/BitStream.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/FrameSerializer.h"
#include "platform/lockstep/Heap.h"
#include "platform/lockstep/KitState.h"
#include "platform/lockstep/Random.h"
#include "platform/lockstep/Refs.h"

namespace rk::fields {

template <typename C, typename T>
struct Field {
    std::string_view Name;
    T C::*Member;
    using Class = C;
    using Type = T;
};

template <typename C, typename T>
constexpr Field<C, T> MakeField(std::string_view name, T C::*member) {
    return {name, member};
}

#define RK_FIELD(Class, Member) ::rk::fields::MakeField(#Member, &Class::Member)

template <typename T>
concept Record = requires {
    { T::Fields() };
    { T::HashSeed } -> std::convertible_to<std::int32_t>;
};

// Frame-heap collection handles (lockstep::ListPtr, HashSetPtr, DictionaryPtr): 32-bit values.
template <typename T>
inline constexpr bool kIsHeapHandle = false;
template <typename T>
inline constexpr bool kIsHeapHandle<lockstep::ListPtr<T>> = true;
template <typename T>
inline constexpr bool kIsHeapHandle<lockstep::HashSetPtr<T>> = true;
template <typename K, typename V>
inline constexpr bool kIsHeapHandle<lockstep::DictionaryPtr<K, V>> = true;

// An optional FP as stored in frame data: a 64-bit has-value flag followed by the value.
struct NullableFP {
    std::int64_t HasValueFlag = 0;
    lockstep::FP Value;

    constexpr NullableFP() = default;
    constexpr NullableFP(lockstep::FP v) : HasValueFlag(1), Value(v) {}
    constexpr bool HasValue() const { return HasValueFlag != 0; }
    constexpr void Clear() { *this = NullableFP(); }
    friend constexpr bool operator==(const NullableFP& a, const NullableFP& b) {
        return a.HasValue() == b.HasValue() && (!a.HasValue() || a.Value == b.Value);
    }
};

// An optional FPVector2 as stored in frame data: a 64-bit has-value flag followed by the value.
struct NullableFPVector2 {
    std::int64_t HasValueFlag = 0;
    lockstep::FPVector2 Value;

    constexpr NullableFPVector2() = default;
    constexpr NullableFPVector2(lockstep::FPVector2 v) : HasValueFlag(1), Value(v) {}
    constexpr bool HasValue() const { return HasValueFlag != 0; }
    constexpr void Clear() { *this = NullableFPVector2(); }
    friend constexpr bool operator==(const NullableFPVector2& a, const NullableFPVector2& b) {
        return a.HasValue() == b.HasValue() && (!a.HasValue() || a.Value == b.Value);
    }
};

// The generated bit-set family (Sim.BitSet18 ... Sim.BitSet4096) is the kit's BitSet<N>; each
// size has its own hash seed. A bit set hashes as a record with one fixed-array field.
template <int N>
inline constexpr std::int32_t kBitSetSeed = 0;
template <> inline constexpr std::int32_t kBitSetSeed<1024> = 37;
template <> inline constexpr std::int32_t kBitSetSeed<128> = 41;
template <> inline constexpr std::int32_t kBitSetSeed<18> = 43;
template <> inline constexpr std::int32_t kBitSetSeed<2048> = 47;
template <> inline constexpr std::int32_t kBitSetSeed<256> = 53;
template <> inline constexpr std::int32_t kBitSetSeed<4096> = 59;
template <> inline constexpr std::int32_t kBitSetSeed<512> = 61;

template <typename T>
inline constexpr bool kIsBitSet = false;
template <int N>
inline constexpr bool kIsBitSet<lockstep::BitSet<N>> = true;

// The kit's own per-frame state types embedded in the globals block (their layout is the kit's).
template <typename T>
inline constexpr bool kIsKitState =
    std::is_same_v<T, lockstep::RNGSession> || std::is_same_v<T, lockstep::FrameMetaData> ||
    std::is_same_v<T, lockstep::NavMeshRegionMask> || std::is_same_v<T, lockstep::PhysicsState> ||
    std::is_same_v<T, lockstep::PhysicsSceneSettings>;

// ---- hashes -------------------------------------------------------------------------------

constexpr std::uint32_t Hash64(std::uint64_t v) {
    return static_cast<std::uint32_t>(v) ^ static_cast<std::uint32_t>(v >> 32);
}

template <typename T>
constexpr std::uint32_t HashOf(const T& v);

template <typename T>
constexpr std::int32_t Hash(const T& record);

template <typename T>
constexpr std::uint32_t HashOf(const T& v) {
    using lockstep::AssetRef;
    using lockstep::Bool32;
    using lockstep::EntityRef;
    using lockstep::FP;
    using lockstep::FPVector2;
    if constexpr (std::is_enum_v<T>) {
        return HashOf(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? 1u : 0u;
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>) {
        return static_cast<std::uint32_t>(v);
    } else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t>) {
        const std::uint32_t u = static_cast<std::uint16_t>(v);
        return u | (u << 16);
    } else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t>) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(v));
    } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
        return Hash64(static_cast<std::uint64_t>(v));
    } else if constexpr (std::is_same_v<T, FP>) {
        return Hash64(static_cast<std::uint64_t>(v.RawValue));
    } else if constexpr (std::is_same_v<T, FPVector2>) {
        return 16337u + 31u * HashOf(v.X) + HashOf(v.Y);
    } else if constexpr (std::is_same_v<T, EntityRef> || std::is_same_v<T, AssetRef> || std::is_same_v<T, Bool32> ||
                         std::is_same_v<T, lockstep::PlayerRef>) {
        return static_cast<std::uint32_t>(v.GetHashCode());
    } else if constexpr (std::is_same_v<T, NullableFP> || std::is_same_v<T, NullableFPVector2>) {
        return v.HasValue() ? HashOf(v.Value) : 0u;
    } else if constexpr (kIsHeapHandle<T>) {
        return static_cast<std::uint32_t>(v.Ptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Text: 32-bit FNV-1a of the UTF-8 bytes (deterministic on every peer and run).
        std::uint32_t h = 2166136261u;
        for (unsigned char c : v) h = (h ^ c) * 16777619u;
        return h;
    } else if constexpr (kIsBitSet<T>) {
        std::uint32_t g = 0;
        for (const auto w : v.Bits) g = g * 31u + Hash64(w);
        return static_cast<std::uint32_t>(kBitSetSeed<T::BitCount>) * 31u + g;
    } else if constexpr (std::is_same_v<T, lockstep::RNGSession>) {
        return Hash64(v.State) * 31u + Hash64(v.Inc);
    } else if constexpr (std::is_same_v<T, lockstep::FrameMetaData>) {
        return ((static_cast<std::uint32_t>(v.PendingDestroyCount) * 31u + static_cast<std::uint32_t>(v.PendingRemoveCount)) * 31u +
                static_cast<std::uint32_t>(v.CreatedEntities)) * 31u + static_cast<std::uint32_t>(v.DestroyedEntities);
    } else if constexpr (std::is_same_v<T, lockstep::NavMeshRegionMask>) {
        return Hash64(v.Bits);
    } else if constexpr (std::is_same_v<T, lockstep::PhysicsState>) {
        return static_cast<std::uint32_t>(v.TriggerContacts) * 31u + static_cast<std::uint32_t>(v.Flags);
    } else if constexpr (std::is_same_v<T, lockstep::PhysicsSceneSettings>) {
        return (HashOf(v.Gravity) * 31u + static_cast<std::uint32_t>(v.Flags)) * 31u + static_cast<std::uint32_t>(v.Reserved);
    } else if constexpr (Record<T>) {
        return static_cast<std::uint32_t>(Hash(v));
    } else if constexpr (std::is_array_v<T> || requires { std::tuple_size<T>::value; v[0]; }) {
        // A fixed array (C array or std::array): a fold from 0 over the elements in order.
        std::uint32_t g = 0;
        for (const auto& e : v) g = g * 31u + HashOf(e);
        return g;
    } else {
        static_assert(sizeof(T) == 0, "no field hash for this type");
        return 0;
    }
}

// Folds hashes in the order they are added: h = h * 31 + H(value).
class HashBuilder {
public:
    constexpr explicit HashBuilder(std::int32_t seed) : h_(static_cast<std::uint32_t>(seed)) {}
    template <typename T>
    constexpr HashBuilder& Add(const T& v) {
        h_ = h_ * 31u + HashOf(v);
        return *this;
    }
    constexpr std::int32_t Value() const { return static_cast<std::int32_t>(h_); }

private:
    std::uint32_t h_;
};

namespace detail {

template <typename T>
inline constexpr std::size_t kFieldCount = std::tuple_size_v<decltype(T::Fields())>;

// The name a field goes by: a heap-collection handle's member carries the suffix "Ptr", which
// the field's own name (its property, its prototype field) does not.
template <typename F>
constexpr std::string_view DisplayName(const F& field) {
    std::string_view n = field.Name;
    if constexpr (kIsHeapHandle<typename F::Type>) {
        if (n.size() > 3 && n.substr(n.size() - 3) == "Ptr") n.remove_suffix(3);
    }
    return n;
}

// Field positions in ordinal order of their names.
template <typename T>
inline constexpr auto kHashOrder = [] {
    constexpr auto fields = T::Fields();
    constexpr std::size_t n = kFieldCount<T>;
    std::array<std::string_view, n> names{};
    [&]<std::size_t... I>(std::index_sequence<I...>) { ((names[I] = DisplayName(std::get<I>(fields))), ...); }(
        std::make_index_sequence<n>{});
    std::array<std::size_t, n> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    return order;
}();

}  // namespace detail

// Unconstrained on purpose: records call these from their own member functions, where a
// constraint would be checked against the still incomplete class.
template <typename T>
constexpr std::int32_t Hash(const T& record) {
    constexpr auto fields = T::Fields();
    HashBuilder h(T::HashSeed);
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        (h.Add(record.*(std::get<detail::kHashOrder<T>[K]>(fields).Member)), ...);
    }(std::make_index_sequence<detail::kFieldCount<T>>{});
    return h.Value();
}

// The hash with the fields folded in layout (declaration) order instead of name order (the rule
// of the view events).
template <typename T>
std::int32_t HashInLayoutOrder(const T& record) {
    HashBuilder h(T::HashSeed);
    std::apply([&](const auto&... field) { (h.Add(record.*(field.Member)), ...); }, T::Fields());
    return h.Value();
}

// Field-by-field equality over the field list (for types that cannot default their ==).
template <typename T>
bool FieldsEqual(const T& a, const T& b) {
    return std::apply([&](const auto&... field) { return ((a.*(field.Member) == b.*(field.Member)) && ... && true); }, T::Fields());
}

// ---- serialisation ------------------------------------------------------------------------

template <typename S>
lockstep::BitStream& StreamOf(S& s) {
    if constexpr (std::is_same_v<S, lockstep::BitStream>) {
        return s;
    } else {
        return s.Stream();
    }
}

template <typename T, typename S>
void Serialize(T& record, S& s);

template <typename T, typename S>
void SerializeValue(T& v, S& s) {
    lockstep::BitStream& stream = StreamOf(s);
    if constexpr (std::is_enum_v<T>) {
        stream.SerializeEnum(v);
    } else if constexpr (std::is_same_v<T, NullableFP> || std::is_same_v<T, NullableFPVector2>) {
        // Presence as one bit, then the value only when present.
        bool has = v.HasValue();
        stream.Serialize(has);
        if (has) {
            auto value = v.Value;
            stream.Serialize(value);
            v = T(value);
        } else {
            v = T();
        }
    } else if constexpr (kIsHeapHandle<T>) {
        // The handle itself; the frame serialiser writes the heap's collections (with their
        // contents, through the element serialisers) once for the whole frame.
        stream.Serialize(v.Ptr);
    } else if constexpr (Record<T>) {
        Serialize(v, s);
    } else if constexpr (kIsBitSet<T> || kIsKitState<T>) {
        // The kit's own serialisers (bit sets write their words whole).
        lockstep::FrameSerializer fs(stream, nullptr);
        T::Serialize(&v, fs);
    } else if constexpr (std::is_same_v<T, std::string>) {
        stream.Serialize(v);
    } else if constexpr (std::is_array_v<T> || requires { std::tuple_size<T>::value; v[0]; }) {
        for (auto& e : v) SerializeValue(e, s);
    } else {
        stream.Serialize(v);
    }
}

template <typename T, typename S>
void Serialize(T& record, S& s) {
    std::apply([&](const auto&... field) { (SerializeValue(record.*(field.Member), s), ...); }, T::Fields());
}

// ---- collection handles -------------------------------------------------------------------

// Whether a value holds a frame-heap collection handle (directly, in an embedded record or in a
// fixed array of records).
template <typename T>
constexpr bool HoldsHandles() {
    if constexpr (kIsHeapHandle<T>) {
        return true;
    } else if constexpr (std::is_array_v<T>) {
        return HoldsHandles<std::remove_all_extents_t<T>>();
    } else if constexpr (Record<T>) {
        return std::apply([](const auto&... f) { return (HoldsHandles<typename std::decay_t<decltype(f)>::Type>() || ... || false); },
                          T::Fields());
    } else {
        return false;
    }
}

// Sets every collection handle the value holds to 0 (frees nothing).
template <typename T>
void ClearHandles(T& v) {
    if constexpr (kIsHeapHandle<T>) {
        v.Ptr = 0;
    } else if constexpr (std::is_array_v<T>) {
        if constexpr (HoldsHandles<T>())
            for (auto& e : v) ClearHandles(e);
    } else if constexpr (Record<T>) {
        if constexpr (HoldsHandles<T>())
            std::apply([&](const auto&... f) { (ClearHandles(v.*(f.Member)), ...); }, T::Fields());
    }
}

// Field names in layout order (for tests and the type registry's reports).
template <typename T>
constexpr auto FieldNames() {
    constexpr auto fields = T::Fields();
    std::array<std::string_view, detail::kFieldCount<T>> names{};
    [&]<std::size_t... I>(std::index_sequence<I...>) { ((names[I] = std::get<I>(fields).Name), ...); }(
        std::make_index_sequence<detail::kFieldCount<T>>{});
    return names;
}

}  // namespace rk::fields
