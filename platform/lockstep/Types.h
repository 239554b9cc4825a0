#pragma once
// Process-wide keys for C++ types (used to find a type's registration quickly) and the registry of
// element types of heap collections: every type stored in a frame-heap list, set or dictionary is
// registered once, in a fixed order, with its serializer. The order gives the type ids written
// into snapshots, so every peer registers the same types in the same order.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/lockstep/FrameSerializer.h"

namespace lockstep {

namespace detail {
inline std::size_t NextTypeKey() {
    static std::size_t next = 0;
    return next++;
}
}  // namespace detail

// A small dense number per C++ type, assigned on first use (not stable across runs; never
// serialized).
template <typename T>
std::size_t TypeKey() {
    static const std::size_t key = detail::NextTypeKey();
    return key;
}

using ElementSerializeFn = void (*)(void* element, FrameSerializer& s);

// Default element serializer: the serializer's own primitive when it has one, else T::Serialize.
template <typename T>
void SerializeElement(void* element, FrameSerializer& s) {
    if constexpr (requires(T& t, FrameSerializer& fs) { T::Serialize(&t, fs); })
        T::Serialize(static_cast<T*>(element), s);
    else
        s.Serialize(*static_cast<T*>(element));
}

struct ElementTypeInfo {
    std::string Name;
    std::int32_t Size = 0;
    std::int32_t Align = 0;
    ElementSerializeFn Serialize = nullptr;
    // The serialized form is the value's own bytes (little-endian, no padding): copied in bulk.
    bool Raw = false;
};

class ElementTypeRegistry {
public:
    // Registers the kit's own element types first, in this order: int32, int64, int16, uint8,
    // FP, FPVector2, FPVector3, EntityRef, PlayerRef, AssetRef, Bool32.
    ElementTypeRegistry();

    // Registers T (ignored when already present; the first registration stays). Returns its id.
    // raw: the element serializes as its own bytes (requires a type without padding).
    template <typename T>
    std::int16_t Register(std::string_view name, ElementSerializeFn serialize = &SerializeElement<T>, bool raw = false) {
        static_assert(std::is_trivially_copyable_v<T>, "heap elements are plain values");
        static_assert(alignof(T) <= 16, "heap elements align to at most 16 bytes");
        const std::size_t key = TypeKey<T>();
        if (key < idOfKey_.size() && idOfKey_[key] >= 0) return idOfKey_[key];
        if (key >= idOfKey_.size()) idOfKey_.resize(key + 1, -1);
        const auto id = static_cast<std::int16_t>(types_.size());
        if (raw && !std::has_unique_object_representations_v<T>) throw std::logic_error("a raw heap element type must have no padding");
        types_.push_back({std::string(name), static_cast<std::int32_t>(sizeof(T)), static_cast<std::int32_t>(alignof(T)), serialize, raw});
        idOfKey_[key] = id;
        return id;
    }
    // The id of T; throws std::logic_error when T was never registered.
    template <typename T>
    std::int16_t IdOf() const {
        const std::size_t key = TypeKey<T>();
        if (key >= idOfKey_.size() || idOfKey_[key] < 0)
            throw std::logic_error("heap element type not registered with the element registry");
        return idOfKey_[key];
    }
    template <typename T>
    bool IsRegistered() const {
        const std::size_t key = TypeKey<T>();
        return key < idOfKey_.size() && idOfKey_[key] >= 0;
    }
    const ElementTypeInfo* Find(std::int32_t id) const {
        return id >= 0 && static_cast<std::size_t>(id) < types_.size() ? &types_[static_cast<std::size_t>(id)] : nullptr;
    }
    std::size_t Count() const { return types_.size(); }

private:
    std::vector<ElementTypeInfo> types_;
    std::vector<std::int16_t> idOfKey_;
};

}  // namespace lockstep
