#pragma once
// Component types and their storage.
//
// The game registers its component types once, at start-up, in a fixed order (the order of the
// type indices, of serialization and of prototype materialisation), each with its serializer, an
// optional removal hook and a singleton flag. Systems react to additions and removals of a type by
// implementing ISignalOnComponentAdded<T> / ISignalOnComponentRemoved<T>.
//
// Storage per type: components live in fixed chunks of 64 slots that never move, so a pointer to
// a component stays valid until that component is removed (adding other components never moves
// it). Presence is a bit per entity (filters AND these bit sets word by word, which gives entity
// index order). Copying a store copies its vectors: no per-entity work.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/lockstep/FrameSerializer.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/Types.h"

namespace lockstep {

class Frame;
class SystemBase;

// Reactions of systems to additions and removals of T. F is the frame type the game uses.
template <typename T, typename F = Frame>
class ISignalOnComponentAdded {
public:
    virtual void OnAdded(F& frame, EntityRef entity, T* component) = 0;

protected:
    ~ISignalOnComponentAdded() = default;
};
template <typename T, typename F = Frame>
class ISignalOnComponentRemoved {
public:
    virtual void OnRemoved(F& frame, EntityRef entity, T* component) = 0;

protected:
    ~ISignalOnComponentRemoved() = default;
};

struct ComponentTypeInfo {
    std::string Name;
    std::int32_t Index = 0;
    std::int32_t Size = 0;
    std::int32_t Align = 0;
    bool Singleton = false;
    // Writes to this type move entities in the frame's physics world (Transform2D and
    // PhysicsCollider2D): the frame marks the entity whenever it hands out a writable pointer.
    bool Spatial = false;
    std::function<void(void*, FrameSerializer&)> Serialize;
    std::function<void(Frame&, EntityRef, void*)> RemovedHook;  // empty when none
    // Finds a system's reaction interface (null when it has none) and calls it.
    void* (*CastAdded)(SystemBase*) = nullptr;
    void (*CallAdded)(void*, Frame&, EntityRef, void*) = nullptr;
    void* (*CastRemoved)(SystemBase*) = nullptr;
    void (*CallRemoved)(void*, Frame&, EntityRef, void*) = nullptr;
};

// A component type with its own serializer: static void Serialize(T*, FrameSerializer&).
template <typename T>
concept SerializableComponent = requires(T* t, FrameSerializer& s) { T::Serialize(t, s); };

// Registers a component type that is deliberately left out of snapshots and checksums.
struct NotSerializedTag {
    explicit NotSerializedTag() = default;
};
inline constexpr NotSerializedTag NotSerialized{};

class ComponentRegistry {
public:
    static constexpr int kMaxTypes = 512;

    // Registers T as the next type index. Registering a type twice, or after the registry was
    // frozen (the first frame exists), throws std::logic_error; a null serializer throws
    // std::invalid_argument (a component without one would silently be left out of snapshots and
    // checksums: use the NotSerialized form for that).
    template <typename T, typename F = Frame>
    std::int32_t Register(std::string_view name, void (*serialize)(T*, FrameSerializer&), void (*removedHook)(F&, EntityRef, T*) = nullptr,
                          bool singleton = false) {
        if (!serialize) throw std::invalid_argument("component registered without a serializer: " + std::string(name));
        return RegisterImpl<T, F>(name, serialize, removedHook, singleton);
    }
    // Plain registration with T::Serialize. A type without one does not compile (the constraint
    // fails); a type that is meant to stay out of snapshots says so with NotSerialized.
    template <typename T>
        requires SerializableComponent<T>
    std::int32_t Register(std::string_view name, bool singleton = false) {
        return RegisterImpl<T, Frame>(name, &T::Serialize, nullptr, singleton);
    }
    // Explicit opt-out: T is neither snapshotted nor checksummed (local, derived data only).
    template <typename T>
    std::int32_t Register(std::string_view name, NotSerializedTag, bool singleton = false) {
        return RegisterImpl<T, Frame>(name, nullptr, nullptr, singleton);
    }
    // Marks a registered type as moving entities in the physics world (before the first frame).
    void SetSpatial(std::int32_t index) {
        if (frozen_) throw std::logic_error("component flags changed after the first frame was created");
        types_.at(static_cast<std::size_t>(index)).Spatial = true;
    }

    // Type index of T, or -1 when T is not registered.
    template <typename T>
    std::int32_t IndexOf() const {
        const std::size_t key = TypeKey<T>();
        return key < indexOfKey_.size() ? indexOfKey_[key] : -1;
    }
    const ComponentTypeInfo& At(std::int32_t index) const { return types_.at(static_cast<std::size_t>(index)); }
    std::int32_t Count() const { return static_cast<std::int32_t>(types_.size()); }
    const std::vector<ComponentTypeInfo>& Types() const { return types_; }
    void Freeze() { frozen_ = true; }
    bool Frozen() const { return frozen_; }

private:
    template <typename T, typename F>
    std::int32_t RegisterImpl(std::string_view name, void (*serialize)(T*, FrameSerializer&), void (*removedHook)(F&, EntityRef, T*), bool singleton) {
        static_assert(std::is_trivially_copyable_v<T>, "components are plain values");
        static_assert(alignof(T) <= 16, "components align to at most 16 bytes");
        if (frozen_) throw std::logic_error("component registered after the first frame was created");
        const std::size_t key = TypeKey<T>();
        if (key < indexOfKey_.size() && indexOfKey_[key] >= 0) throw std::logic_error("component type registered twice: " + std::string(name));
        if (types_.size() >= kMaxTypes) throw std::logic_error("too many component types");
        ComponentTypeInfo info;
        info.Name = std::string(name);
        info.Index = static_cast<std::int32_t>(types_.size());
        info.Size = static_cast<std::int32_t>(sizeof(T));
        info.Align = static_cast<std::int32_t>(alignof(T));
        info.Singleton = singleton;
        if (serialize)
            info.Serialize = [serialize](void* c, FrameSerializer& s) { serialize(static_cast<T*>(c), s); };
        else
            info.Serialize = [](void*, FrameSerializer&) {};
        if (removedHook)
            info.RemovedHook = [removedHook](Frame& f, EntityRef e, void* c) { removedHook(static_cast<F&>(f), e, static_cast<T*>(c)); };
        info.CastAdded = [](SystemBase* s) -> void* { return dynamic_cast<ISignalOnComponentAdded<T, F>*>(s); };
        info.CallAdded = [](void* i, Frame& f, EntityRef e, void* c) {
            static_cast<ISignalOnComponentAdded<T, F>*>(i)->OnAdded(static_cast<F&>(f), e, static_cast<T*>(c));
        };
        info.CastRemoved = [](SystemBase* s) -> void* { return dynamic_cast<ISignalOnComponentRemoved<T, F>*>(s); };
        info.CallRemoved = [](void* i, Frame& f, EntityRef e, void* c) {
            static_cast<ISignalOnComponentRemoved<T, F>*>(i)->OnRemoved(static_cast<F&>(f), e, static_cast<T*>(c));
        };
        types_.push_back(std::move(info));
        if (key >= indexOfKey_.size()) indexOfKey_.resize(key + 1, -1);
        indexOfKey_[key] = types_.back().Index;
        return types_.back().Index;
    }

    std::vector<ComponentTypeInfo> types_;
    std::vector<std::int32_t> indexOfKey_;
    bool frozen_ = false;
};

// Storage of one component type for a fixed entity capacity.
class ComponentStore {
public:
    static constexpr int kChunkSlots = 64;
    static constexpr int kPageBits = 8;

    void Init(std::int32_t size, std::int32_t capacity) {
        size_ = size;
        capacity_ = capacity;
        present_.assign(static_cast<std::size_t>((capacity + 63) / 64), 0);
        pages_.assign(static_cast<std::size_t>((capacity + (1 << kPageBits) - 1) >> kPageBits), {});
        chunks_.clear();
        freeSlots_.clear();
        count_ = 0;
        slotHigh_ = 0;
    }

    bool Has(std::int32_t index) const { return ((present_[static_cast<std::size_t>(index) >> 6] >> (index & 63)) & 1u) != 0; }
    std::byte* Get(std::int32_t index) {
        const std::int32_t slot = pages_[static_cast<std::size_t>(index) >> kPageBits][static_cast<std::size_t>(index & ((1 << kPageBits) - 1))];
        return chunks_[static_cast<std::size_t>(slot) / kChunkSlots].data() + static_cast<std::size_t>(slot % kChunkSlots) * static_cast<std::size_t>(size_);
    }
    // For tight loops: the slot numbers of the page holding entity index (null when the page
    // holds none), and the data of a slot.
    const std::int32_t* PageOf(std::int32_t index) const {
        const auto& page = pages_[static_cast<std::size_t>(index) >> kPageBits];
        return page.empty() ? nullptr : page.data();
    }
    static constexpr std::int32_t PageMask = (1 << kPageBits) - 1;
    const std::byte* SlotData(std::int32_t slot) const {
        return chunks_[static_cast<std::size_t>(slot) / kChunkSlots].data() + static_cast<std::size_t>(slot % kChunkSlots) * static_cast<std::size_t>(size_);
    }
    const std::byte* Get(std::int32_t index) const {
        const std::int32_t slot = pages_[static_cast<std::size_t>(index) >> kPageBits][static_cast<std::size_t>(index & ((1 << kPageBits) - 1))];
        return chunks_[static_cast<std::size_t>(slot) / kChunkSlots].data() + static_cast<std::size_t>(slot % kChunkSlots) * static_cast<std::size_t>(size_);
    }
    // Storage for a new component of entity index (precondition: !Has). Zero-filled.
    std::byte* Add(std::int32_t index) {
        std::int32_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = slotHigh_++;
            if (static_cast<std::size_t>(slot) / kChunkSlots >= chunks_.size())
                chunks_.emplace_back(static_cast<std::size_t>(kChunkSlots) * static_cast<std::size_t>(size_));
        }
        auto& page = pages_[static_cast<std::size_t>(index) >> kPageBits];
        if (page.empty()) page.assign(std::size_t{1} << kPageBits, -1);
        page[static_cast<std::size_t>(index & ((1 << kPageBits) - 1))] = slot;
        present_[static_cast<std::size_t>(index) >> 6] |= std::uint64_t{1} << (index & 63);
        ++count_;
        std::byte* p = Get(index);
        std::memset(p, 0, static_cast<std::size_t>(size_));
        return p;
    }
    void Remove(std::int32_t index) {
        auto& page = pages_[static_cast<std::size_t>(index) >> kPageBits];
        const std::size_t at = static_cast<std::size_t>(index & ((1 << kPageBits) - 1));
        const std::int32_t slot = page[at];
        std::memset(Get(index), 0, static_cast<std::size_t>(size_));
        page[at] = -1;
        freeSlots_.push_back(slot);
        present_[static_cast<std::size_t>(index) >> 6] &= ~(std::uint64_t{1} << (index & 63));
        --count_;
    }
    std::int32_t Count() const { return count_; }
    const std::vector<std::uint64_t>& Present() const { return present_; }
    // Lowest entity index holding the component, or -1.
    std::int32_t First() const {
        for (std::size_t w = 0; w < present_.size(); ++w)
            if (present_[w]) return static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(present_[w])));
        return -1;
    }
    std::size_t FootprintBytes() const {
        return present_.size() * 8 + chunks_.size() * static_cast<std::size_t>(kChunkSlots * size_) + freeSlots_.size() * 4;
    }

private:
    std::int32_t size_ = 0;
    std::int32_t capacity_ = 0;
    std::int32_t count_ = 0;
    std::int32_t slotHigh_ = 0;
    std::vector<std::uint64_t> present_;
    std::vector<std::vector<std::int32_t>> pages_;
    std::vector<std::vector<std::byte>> chunks_;
    std::vector<std::int32_t> freeSlots_;
};

}  // namespace lockstep
