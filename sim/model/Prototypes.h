#pragma once
// Entity prototypes: the asset form of the game's components, derived from their field lists.
//
// Sim::ComponentPrototype<T> is the prototype of component T (the kit calls it for every
// component of an entity-prototype asset, in component registration order). Its fields are the
// component's fields in their asset form, Form<F>:
//   integers, FP, FPVector2, optional FP / FPVector2, Bool32, PlayerRef, AssetRef, enumerations:
//     the value itself (an enumeration copied without a range check);
//   EntityRef: a map-entity index (int32; 0 no entity), resolved by the materialisation context;
//   an embedded record R: RecordForm<R>, materialised field by field;
//   a fixed array T[N]: a vector created with N elements; materialisation copies the first
//     min(length, N) and warns when the lengths differ;
//   a frame-heap list or hash set: a vector, empty by default (the handle then stays 0);
//     otherwise a collection with the vector's length as capacity, elements appended in order
//     (a hash set holds a repeated entity once);
//   a frame-heap dictionary: a vector of (key, value) entries; a repeated key keeps its first
//     value and logs an error.
// Materialisation writes the fields in ordinal order of their names (a handle's field by its name
// without the "Ptr" suffix), so collections are allocated in that order.
//
// JSON form (inside an "EntityPrototype" asset's "components"): {"type": "Sim.Health", "Base":
// 100, ...}; absent fields stay zero, an unknown field is an error. Records are objects,
// fixed arrays, lists and sets are arrays, dictionaries arrays of {"Key": k, "Value": v}, an
// optional value is null or the value, booleans true / false, enumerations their numbers. A
// component field named "type" (Sim.ItemCrateAppearance) is written "_type".
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Frame.h"
#include "sim/model/Components.h"
#include "sim/model/Fields.h"

namespace Sim {

template <typename F>
struct FormOf;
template <typename F>
using Form = typename FormOf<F>::type;

// The asset form of a record: one asset-form value per field, in layout order.
template <typename R>
struct RecordForm {
    template <typename Seq>
    struct Impl;
    template <std::size_t... I>
    struct Impl<std::index_sequence<I...>> {
        using type = std::tuple<Form<typename std::tuple_element_t<I, decltype(R::Fields())>::Type>...>;
    };
    typename Impl<std::make_index_sequence<std::tuple_size_v<decltype(R::Fields())>>>::type Values{};

    RecordForm();
    // The asset-form value of field I.
    template <std::size_t I>
    auto& Get() {
        return std::get<I>(Values);
    }
    template <std::size_t I>
    const auto& Get() const {
        return std::get<I>(Values);
    }
};

template <typename F>
struct FormOf {
    using type = F;
};
template <>
struct FormOf<lockstep::EntityRef> {
    using type = std::int32_t;
};
template <rk::fields::Record R>
struct FormOf<R> {
    using type = RecordForm<R>;
};
template <typename T, std::size_t N>
struct FormOf<T[N]> {
    using type = std::vector<Form<T>>;
};
template <typename T>
struct FormOf<lockstep::ListPtr<T>> {
    using type = std::vector<Form<T>>;
};
template <typename T>
struct FormOf<lockstep::HashSetPtr<T>> {
    using type = std::vector<Form<T>>;
};
template <typename K, typename V>
struct FormOf<lockstep::DictionaryPtr<K, V>> {
    using type = std::vector<std::pair<Form<K>, Form<V>>>;
};

namespace proto {

template <typename T>
inline constexpr bool kIsFixedArray = false;
template <typename T, std::size_t N>
inline constexpr bool kIsFixedArray<T[N]> = true;

// What a collection handle holds.
enum class HandleKind { List, HashSet, Dictionary };
template <typename P>
struct Handle;
template <typename E>
struct Handle<lockstep::ListPtr<E>> {
    static constexpr HandleKind Kind = HandleKind::List;
    using Element = E;
};
template <typename E>
struct Handle<lockstep::HashSetPtr<E>> {
    static constexpr HandleKind Kind = HandleKind::HashSet;
    using Element = E;
};
template <typename K, typename V>
struct Handle<lockstep::DictionaryPtr<K, V>> {
    static constexpr HandleKind Kind = HandleKind::Dictionary;
    using Key = K;
    using Value = V;
};

// Fixed arrays start with their length (the constructor's only work).
template <typename F>
void InitForm(Form<F>& form) {
    if constexpr (kIsFixedArray<F>) {
        using E = std::remove_extent_t<F>;
        form.assign(std::extent_v<F>, Form<E>{});
    }
}

template <typename F>
void Materialize(lockstep::Frame& frame, const Form<F>& src, F& dst, lockstep::MaterializationContext& ctx, std::string_view name);

template <typename R>
void MaterializeRecord(lockstep::Frame& frame, const RecordForm<R>& src, R& dst, lockstep::MaterializationContext& ctx) {
    constexpr auto fields = R::Fields();
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        (([&] {
             constexpr std::size_t I = rk::fields::detail::kHashOrder<R>[K];
             const auto& field = std::get<I>(fields);
             using F = typename std::decay_t<decltype(field)>::Type;
             Materialize<F>(frame, src.template Get<I>(), dst.*(field.Member), ctx, rk::fields::detail::DisplayName(field));
         }()),
         ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(fields)>>{});
}

template <typename E>
E Element(lockstep::Frame& frame, const Form<E>& src, lockstep::MaterializationContext& ctx, std::string_view name) {
    E value{};
    Materialize<E>(frame, src, value, ctx, name);
    return value;
}

template <typename F>
void Materialize(lockstep::Frame& frame, const Form<F>& src, F& dst, lockstep::MaterializationContext& ctx, std::string_view name) {
    if constexpr (std::is_same_v<F, lockstep::EntityRef>) {
        dst = ctx.ResolveEntity(src);
    } else if constexpr (rk::fields::Record<F>) {
        MaterializeRecord(frame, src, dst, ctx);
    } else if constexpr (kIsFixedArray<F>) {
        using E = std::remove_extent_t<F>;
        const std::size_t n = ctx.CheckArrayLength(src.size(), std::extent_v<F>, name);
        for (std::size_t i = 0; i < n; ++i) Materialize<E>(frame, src[i], dst[i], ctx, name);
    } else if constexpr (rk::fields::kIsHeapHandle<F>) {
        if (src.empty()) return;  // no collection for an empty array
        const auto capacity = static_cast<std::int32_t>(src.size());
        if constexpr (Handle<F>::Kind == HandleKind::Dictionary) {
            using K = typename Handle<F>::Key;
            using V = typename Handle<F>::Value;
            dst = frame.AllocateDictionary<K, V>(capacity);
            lockstep::HeapDictionary<K, V> d;
            if (!frame.TryResolveDictionary(dst, d)) return;
            for (const auto& [k, v] : src) {
                const K key = Element<K>(frame, k, ctx, name);
                if (!d.Add(key, Element<V>(frame, v, ctx, name)))
                    rk::Log::Error("{}dictionary {} of asset '{}' names a key twice; the first value stays",
                                   rk::Log::Prefix("ComponentPrototype", "Materialize"), name, ctx.AssetPath);
            }
        } else if constexpr (Handle<F>::Kind == HandleKind::HashSet) {
            using E = typename Handle<F>::Element;
            dst = frame.AllocateHashSet<E>(capacity);
            lockstep::HeapHashSet<E> s;
            if (!frame.TryResolveHashSet(dst, s)) return;
            for (const auto& e : src) s.Add(Element<E>(frame, e, ctx, name));
        } else {
            using E = typename Handle<F>::Element;
            dst = frame.AllocateList<E>(capacity);
            lockstep::HeapList<E> l;
            if (!frame.TryResolveList(dst, l)) return;
            for (const auto& e : src) l.Add(Element<E>(frame, e, ctx, name));
        }
    } else {
        dst = src;
    }
}

// ---- JSON ----

// A fixed array, list or hash set (an array in JSON).
template <typename F>
constexpr bool IsSequence() {
    if constexpr (kIsFixedArray<F>)
        return true;
    else if constexpr (rk::fields::kIsHeapHandle<F>)
        return Handle<F>::Kind != HandleKind::Dictionary;
    else
        return false;
}

// Element type of a fixed array, list or hash set.
template <typename F>
struct SequenceElement {
    using type = typename Handle<F>::Element;
};
template <typename T, std::size_t N>
struct SequenceElement<T[N]> {
    using type = T;
};

template <typename F>
void Read(const lockstep::JsonReader& r, Form<F>& out);

// The JSON key of a field: its name, except that a component's own field named "type" (the
// member that names the component) is written "_type".
constexpr std::string_view JsonKey(std::string_view name, bool component) { return component && name == "type" ? "_type" : name; }

template <typename R>
void ReadRecord(const lockstep::JsonReader& r, RecordForm<R>& out, bool allowType) {
    if (!r.Raw().is_object()) r.Fail("expected an object");
    constexpr auto fields = R::Fields();
    for (const auto& item : r.Raw().items()) {
        const std::string& key = item.key();
        if (allowType && key == "type") continue;
        bool known = false;
        std::apply([&](const auto&... f) { known = ((JsonKey(rk::fields::detail::DisplayName(f), allowType) == key) || ...); }, fields);
        if constexpr (std::tuple_size_v<decltype(fields)> == 0) known = key == "_empty_prototype_dummy_field_";
        if (!known) r[key].Fail("unknown field \"" + key + "\"");
    }
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (([&] {
             const auto& field = std::get<I>(fields);
             using F = typename std::decay_t<decltype(field)>::Type;
             const std::string_view name = JsonKey(rk::fields::detail::DisplayName(field), allowType);
             if (r.Has(name)) Read<F>(r[name], out.template Get<I>());
         }()),
         ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(fields)>>{});
}

template <typename I>
I ReadInteger(const lockstep::JsonReader& r) {
    const std::int64_t v = r.Int64();
    if constexpr (!std::is_same_v<I, std::int64_t>) {
        if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) || v > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
            r.Fail("integer out of range");
    }
    return static_cast<I>(v);
}

template <typename F>
void Read(const lockstep::JsonReader& r, Form<F>& out) {
    using namespace lockstep;
    if constexpr (std::is_same_v<F, EntityRef>) {
        out = r.Int32();
    } else if constexpr (std::is_enum_v<F>) {
        out = static_cast<F>(ReadInteger<std::underlying_type_t<F>>(r));
    } else if constexpr (std::is_integral_v<F>) {
        out = ReadInteger<F>(r);
    } else if constexpr (std::is_same_v<F, Bool32>) {
        out = r.Bool();
    } else if constexpr (std::is_same_v<F, FP>) {
        out = r.Fp();
    } else if constexpr (std::is_same_v<F, FPVector2>) {
        out = r.Vector2();
    } else if constexpr (std::is_same_v<F, rk::fields::NullableFP>) {
        out = r.Raw().is_null() ? rk::fields::NullableFP() : rk::fields::NullableFP(r.Fp());
    } else if constexpr (std::is_same_v<F, rk::fields::NullableFPVector2>) {
        out = r.Raw().is_null() ? rk::fields::NullableFPVector2() : rk::fields::NullableFPVector2(r.Vector2());
    } else if constexpr (std::is_same_v<F, PlayerRef>) {
        out = PlayerRef(r.Int32());
    } else if constexpr (std::is_same_v<F, AssetRef>) {
        out = r.Ref();
    } else if constexpr (rk::fields::Record<F>) {
        ReadRecord<F>(r, out, false);
    } else if constexpr (IsSequence<F>()) {
        using E = typename SequenceElement<F>::type;
        out.clear();
        for (std::size_t i = 0; i < r.Size(); ++i) {
            Form<E> e{};
            InitForm<E>(e);
            Read<E>(r.At(i), e);
            out.push_back(std::move(e));
        }
    } else if constexpr (rk::fields::kIsHeapHandle<F>) {
        using K = typename Handle<F>::Key;
        using V = typename Handle<F>::Value;
        out.clear();
        for (std::size_t i = 0; i < r.Size(); ++i) {
            const JsonReader entry = r.At(i);
            entry.OnlyKeys({"Key", "Value"});
            std::pair<Form<K>, Form<V>> kv{};
            Read<K>(entry["Key"], kv.first);
            Read<V>(entry["Value"], kv.second);
            out.push_back(std::move(kv));
        }
    } else {
        static_assert(sizeof(F) == 0, "no asset form for this field type");
    }
}

}  // namespace proto

template <typename R>
RecordForm<R>::RecordForm() {
    constexpr auto fields = R::Fields();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (proto::InitForm<typename std::tuple_element_t<I, decltype(fields)>::Type>(std::get<I>(Values)), ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(fields)>>{});
}

template <typename T>
class ComponentPrototype;

// One operation per component prototype, in registration (alphabetical) order; the kit's asset
// container files prototypes through it. The default of each operation does nothing.
template <typename T>
class PrototypeVisitorFor {
public:
    virtual ~PrototypeVisitorFor() = default;
    virtual void Visit(const ComponentPrototype<T>&) {}
};
template <typename Tuple>
class PrototypeVisitorOf;
template <typename... T>
class PrototypeVisitorOf<std::tuple<T...>> : public PrototypeVisitorFor<T>... {
public:
    using PrototypeVisitorFor<T>::Visit...;
};
using PrototypeVisitor = PrototypeVisitorOf<AllComponents>;

// The prototype of component T.
template <typename T>
class ComponentPrototype final : public lockstep::ComponentPrototypeOf<T> {
public:
    RecordForm<T> Fields;

    // Writes every field into component (which starts zero), in ordinal order of field names.
    void Materialize(lockstep::Frame& frame, T& component, lockstep::MaterializationContext& context) const override {
        proto::MaterializeRecord(frame, Fields, component, context);
    }
    void Dispatch(PrototypeVisitor& visitor) const { static_cast<PrototypeVisitorFor<T>&>(visitor).Visit(*this); }

    // From the JSON form (the "type" member is the component's name).
    static std::unique_ptr<lockstep::ComponentPrototype> Parse(const lockstep::JsonReader& r) {
        auto p = std::make_unique<ComponentPrototype<T>>();
        proto::ReadRecord<T>(r, p->Fields, true);
        return p;
    }
};

// Registers the prototypes of the 63 components with an asset database, under the components'
// names ("Sim.Aggro" ... "Sim.VampireBatProjectile").
void RegisterComponentPrototypes(lockstep::AssetDatabase& db);

}  // namespace Sim
