#pragma once
// The simulation frame: entities, component storage, the frame heap and the globals block, all
// in memory the frame owns, so copying a frame copies its buffers (a few memcpy, no per-entity
// work). See docs/lockstep.md for the rules of each operation.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/BitStream.h"
#include "platform/lockstep/Components.h"
#include "platform/lockstep/Events.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/FrameContext.h"
#include "platform/lockstep/FrameSerializer.h"
#include "platform/lockstep/Heap.h"
#include "platform/lockstep/HeapCollections.h"
#include "platform/lockstep/KitSignals.h"
#include "platform/lockstep/KitState.h"
#include "platform/lockstep/Random.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"

namespace lockstep {

// A component that an operation needs is missing (Get, GetSingleton).
class MissingComponentError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
// Serialized frame bytes that do not describe a frame of this context.
class FrameFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Frame;
class Physics2D;
class PhysicsMap2D;

// Entities holding all of T..., in entity index order. Entities pending destruction are skipped;
// with culling (the default), so are culled entities while the frame is predicted.
template <typename... T>
class FilterView {
public:
    FilterView(Frame& frame, bool culling) : frame_(frame), culling_(culling) {}
    // The last entity handed out by Next may have been moved through its pointers.
    ~FilterView();
    FilterView(const FilterView&) = delete;
    FilterView& operator=(const FilterView&) = delete;
    // fn(EntityRef, T*...) for every match. Components added or removed by fn are seen: an entity
    // losing one of the types before its turn is skipped.
    template <typename Fn>
    void Each(Fn&& fn);
    // Iterator form: while (filter.Next(e, a, b)) { ... }
    bool Next(EntityRef& entity, T*&... components);

private:
    Frame& frame_;
    bool culling_;
    std::int32_t cursor_ = 0;
    std::int32_t last_ = -1;  // entity index of the last Next
};

// The read-only filter of a const frame (views): fn(EntityRef, const T*...) in entity index
// order, with the same skipping rules as FilterView. Marks nothing.
template <typename... T>
class ConstFilterView {
public:
    ConstFilterView(const Frame& frame, bool culling) : frame_(frame), culling_(culling) {}
    template <typename Fn>
    void Each(Fn&& fn) const;

private:
    const Frame& frame_;
    bool culling_;
};

class Frame {
public:
    explicit Frame(FrameContext& context);
    virtual ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Makes this frame an exact copy of other (same context): buffers are copied into the ones
    // this frame has (no allocation once the sizes match), so restoring a saved frame into an
    // existing one needs no temporary frame. The frame's physics world is brought up to date
    // before its next query.
    void CopyFrom(const Frame& other);

    FrameContext& Context() const { return *ctx_; }
    std::int32_t Number() const { return number_; }
    void SetNumber(std::int32_t n) { number_ = n; }
    // A verified frame's inputs are all confirmed; any other frame is predicted.
    bool IsVerified() const { return verified_; }
    bool IsPredicted() const { return !verified_; }
    void SetVerified(bool v) { verified_ = v; }
    bool IsServer() const { return ctx_->IsServer(); }
    FP DeltaTime() const { return TickDuration(ctx_->Settings().TicksPerSecond); }
    // The realtime-room actor number of a player slot, or none.
    std::optional<std::int32_t> PlayerToActorId(PlayerRef player) const { return ctx_->PlayerActor(player.Value); }

    // ---- globals block ----
    void* GlobalsData() { return globals_.data(); }
    const void* GlobalsData() const { return globals_.data(); }
    template <typename G>
    G* GlobalsAs() {
        return reinterpret_cast<G*>(globals_.data());
    }
    template <typename G>
    const G* GlobalsAs() const {
        return reinterpret_cast<const G*>(globals_.data());
    }
    SystemBits& Systems() { return *reinterpret_cast<SystemBits*>(globals_.data() + ctx_->Layout().SystemsOffset); }
    const SystemBits& Systems() const { return *reinterpret_cast<const SystemBits*>(globals_.data() + ctx_->Layout().SystemsOffset); }
    RNGSession& RNG() { return *reinterpret_cast<RNGSession*>(globals_.data() + ctx_->Layout().RngOffset); }
    const RNGSession& RNG() const { return *reinterpret_cast<const RNGSession*>(globals_.data() + ctx_->Layout().RngOffset); }
    FrameMetaData& Meta() { return *reinterpret_cast<FrameMetaData*>(globals_.data() + ctx_->Layout().MetaOffset); }
    const FrameMetaData& Meta() const { return *reinterpret_cast<const FrameMetaData*>(globals_.data() + ctx_->Layout().MetaOffset); }
    // Input slot of a player; an index outside the slots throws std::out_of_range("player").
    template <typename TInput>
    TInput* InputSlot(std::int32_t player) {
        const auto& l = ctx_->Layout();
        if (l.InputOffset < 0 || static_cast<std::int32_t>(sizeof(TInput)) != l.InputStride) throw std::logic_error("no input slots of this type");
        if (player < 0 || player >= l.InputCount) throw std::out_of_range("player");
        return reinterpret_cast<TInput*>(globals_.data() + l.InputOffset + static_cast<std::ptrdiff_t>(player) * l.InputStride);
    }
    template <typename TInput>
    const TInput* InputSlot(std::int32_t player) const {
        return const_cast<Frame*>(this)->InputSlot<TInput>(player);
    }
    void* InputSlotBytes(std::int32_t player);  // null when out of range or no slots
    const void* InputSlotBytes(std::int32_t player) const { return const_cast<Frame*>(this)->InputSlotBytes(player); }
    // The fixed size of one input slot in bytes (0 without slots).
    std::int32_t InputSlotSize() const { return ctx_->Layout().InputOffset < 0 ? 0 : ctx_->Layout().InputStride; }

    // ---- entities ----
    // A new entity in the lowest free slot; EntityRef::None (and an error line) when full.
    EntityRef Create();
    // Marks the entity for destruction at the end of the tick (CommitDestroys). It stays readable
    // until then; filters skip it. False when the entity does not exist or is already marked.
    bool Destroy(EntityRef e);
    bool Exists(EntityRef e) const {
        return e.Index >= 0 && e.Index < capacity_ && e.Version != 0 && Bit(alive_, e.Index) && versions_[static_cast<std::size_t>(e.Index)] == e.Version;
    }
    bool IsDestroyPending(EntityRef e) const { return Exists(e) && Bit(pending_, e.Index); }
    std::int32_t EntityCount() const { return entityCount_; }
    std::int32_t EntityCapacity() const { return capacity_; }
    // The live entity in slot index, or None.
    EntityRef EntityAt(std::int32_t index) const;
    // Destroys the marked entities: each one's components are removed in registration order
    // (reactions and hooks run), then its slot is freed. Runs until nothing is marked.
    void CommitDestroys();
    // Culling: a cullable entity that the view marks culled is left out of culling filters while
    // the frame is predicted. The culled mark is local (not part of the state or checksum).
    void SetCullable(EntityRef e, bool cullable);
    bool IsCullable(EntityRef e) const { return Exists(e) && Bit(cullable_, e.Index); }
    void SetCulled(EntityRef e, bool culled);
    bool IsCulled(EntityRef e) const { return IsPredicted() && IsCullable(e) && Bit(culled_, e.Index); }
    void ClearCulled();

    // ---- components ----
    // Adds T with value unless the entity has one already (then it is left unchanged and false is
    // returned). After storing, the add reactions of enabled systems run in list order. False for
    // an entity that does not exist, and for a second instance of a singleton type.
    template <typename T>
    bool Add(EntityRef e, const T& value = T{}) {
        bool added = false;
        AddComponent(e, TypeIndex<T>(), &value, added);
        return added;
    }
    // Adds (with reactions) or overwrites (without). False when the entity does not exist.
    template <typename T>
    bool Set(EntityRef e, const T& value) {
        bool added = false;
        void* p = AddComponent(e, TypeIndex<T>(), &value, added);
        if (!p) return false;
        if (!added) std::memcpy(p, &value, sizeof(T));
        return true;
    }
    // Set, reporting what happened.
    enum class SetResult { EntityDoesNotExist, ComponentUpdated, ComponentAdded };
    template <typename T>
    SetResult SetComponent(EntityRef e, const T& value) {
        bool added = false;
        void* p = AddComponent(e, TypeIndex<T>(), &value, added);
        if (!p) return SetResult::EntityDoesNotExist;
        if (added) return SetResult::ComponentAdded;
        std::memcpy(p, &value, sizeof(T));
        return SetResult::ComponentUpdated;
    }
    // Writable pointer; throws MissingComponentError when the entity lacks T.
    template <typename T>
    T* Get(EntityRef e) {
        T* p = TryGet<T>(e);
        if (!p) throw MissingComponentError("component " + ctx_->Components().At(TypeIndex<T>()).Name + " missing on " + e.ToString());
        return p;
    }
    template <typename T>
    T* TryGet(EntityRef e) {
        return static_cast<T*>(GetComponent(e, TypeIndex<T>()));
    }
    template <typename T>
    bool TryGet(EntityRef e, T*& out) {
        out = TryGet<T>(e);
        return out != nullptr;
    }
    // Read-only forms (views read a const Frame&; reading marks nothing).
    template <typename T>
    const T* Get(EntityRef e) const {
        const T* p = TryGet<T>(e);
        if (!p) throw MissingComponentError("component " + ctx_->Components().At(TypeIndex<T>()).Name + " missing on " + e.ToString());
        return p;
    }
    template <typename T>
    const T* TryGet(EntityRef e) const {
        return static_cast<const T*>(GetComponent(e, TypeIndex<T>()));
    }
    template <typename T>
    bool TryGet(EntityRef e, const T*& out) const {
        out = TryGet<T>(e);
        return out != nullptr;
    }
    template <typename T>
    bool Has(EntityRef e) const {
        return HasComponent(e, TypeIndex<T>());
    }
    // Removal reactions of enabled systems run first (component intact), then the type's removal
    // hook, then the component is gone. False when the entity lacks T.
    template <typename T>
    bool Remove(EntityRef e) {
        return RemoveComponent(e, TypeIndex<T>());
    }
    template <typename T>
    std::int32_t Count() const {
        return stores_[static_cast<std::size_t>(TypeIndex<T>())].Count();
    }
    // Singletons: reachable without their entity.
    template <typename T>
    T* TryGetSingleton() {
        const std::int32_t type = TypeIndex<T>();
        const std::int32_t i = stores_[static_cast<std::size_t>(type)].First();
        if (i < 0) return nullptr;
        if (spatialType_[static_cast<std::size_t>(type)]) MarkMovedIndex(i);
        return reinterpret_cast<T*>(stores_[static_cast<std::size_t>(type)].Get(i));
    }
    template <typename T>
    const T* TryGetSingleton() const {
        const std::int32_t i = stores_[static_cast<std::size_t>(TypeIndex<T>())].First();
        return i < 0 ? nullptr : reinterpret_cast<const T*>(stores_[static_cast<std::size_t>(TypeIndex<T>())].Get(i));
    }
    template <typename T>
    T* GetSingleton() {
        T* p = TryGetSingleton<T>();
        if (!p) throw MissingComponentError("singleton " + ctx_->Components().At(TypeIndex<T>()).Name + " missing");
        return p;
    }
    template <typename T>
    const T* GetSingleton() const {
        const T* p = TryGetSingleton<T>();
        if (!p) throw MissingComponentError("singleton " + ctx_->Components().At(TypeIndex<T>()).Name + " missing");
        return p;
    }
    template <typename T>
    EntityRef GetSingletonEntity() const {
        return EntityAt(stores_[static_cast<std::size_t>(TypeIndex<T>())].First());
    }
    template <typename... T>
    FilterView<T...> Filter() {
        return FilterView<T...>(*this, true);
    }
    template <typename... T>
    FilterView<T...> FilterWithoutCulling() {
        return FilterView<T...>(*this, false);
    }
    template <typename... T>
    ConstFilterView<T...> Filter() const {
        return ConstFilterView<T...>(*this, true);
    }
    template <typename... T>
    ConstFilterView<T...> FilterWithoutCulling() const {
        return ConstFilterView<T...>(*this, false);
    }

    // Untyped forms by type index.
    void* AddComponent(EntityRef e, std::int32_t type, const void* value, bool& added);
    // Lookups are inline: a tick makes tens of thousands of them.
    void* GetComponent(EntityRef e, std::int32_t type) {
        if (!Exists(e) || type < 0 || type >= static_cast<std::int32_t>(stores_.size())) return nullptr;
        ComponentStore& store = stores_[static_cast<std::size_t>(type)];
        if (!store.Has(e.Index)) return nullptr;
        if (spatialType_[static_cast<std::size_t>(type)]) MarkMovedIndex(e.Index);  // the caller may write through it
        return store.Get(e.Index);
    }
    const void* GetComponent(EntityRef e, std::int32_t type) const {
        if (!Exists(e) || type < 0 || type >= static_cast<std::int32_t>(stores_.size())) return nullptr;
        const ComponentStore& store = stores_[static_cast<std::size_t>(type)];
        return store.Has(e.Index) ? store.Get(e.Index) : nullptr;
    }
    bool HasComponent(EntityRef e, std::int32_t type) const {
        return Exists(e) && type >= 0 && type < static_cast<std::int32_t>(stores_.size()) && stores_[static_cast<std::size_t>(type)].Has(e.Index);
    }
    bool RemoveComponent(EntityRef e, std::int32_t type);
    const ComponentStore& Store(std::int32_t type) const { return stores_[static_cast<std::size_t>(type)]; }
    // Word w (entities 64w .. 64w + 63) of the entities that filters visit: alive, not pending
    // destruction and, with culling, not culled in a predicted frame.
    std::uint64_t FilterWord(std::size_t w, bool culling) const { return w < alive_.size() ? FilterMask(w, culling) : 0; }
    std::size_t FilterWords() const { return alive_.size(); }

    template <typename T>
    std::int32_t TypeIndex() const {
        const std::int32_t i = ctx_->Components().IndexOf<T>();
        if (i < 0) throw std::logic_error("component type not registered");
        return i;
    }

    // ---- frame heap ----
    FrameHeap& Heap() { return heap_; }
    const FrameHeap& Heap() const { return heap_; }
    // Allocation: the new handle, or a 0 handle (and an error line) when the heap is full.
    template <typename T>
    ListPtr<T> AllocateList(std::int32_t capacity = 8) {
        return {heap_.AllocateList(ctx_->Elements().IdOf<T>(), sizeof(T), alignof(T), capacity)};
    }
    template <typename T>
    HashSetPtr<T> AllocateHashSet(std::int32_t capacity = 8) {
        return {heap_.AllocateSet(ctx_->Elements().IdOf<T>(), sizeof(T), alignof(T), capacity)};
    }
    template <typename K, typename V>
    DictionaryPtr<K, V> AllocateDictionary(std::int32_t capacity = 8) {
        return {heap_.AllocateDictionary(ctx_->Elements().IdOf<K>(), sizeof(K), alignof(K), ctx_->Elements().IdOf<V>(), sizeof(V), alignof(V), capacity)};
    }
    // Resolve throws std::out_of_range when the handle resolves to nothing (0, freed, or of
    // another element type); TryResolve returns false instead.
    template <typename T>
    HeapList<T> ResolveList(ListPtr<T> p) {
        HeapList<T> l;
        if (!TryResolveList(p, l)) throw std::out_of_range("list handle resolves to nothing");
        return l;
    }
    template <typename T>
    bool TryResolveList(ListPtr<T> p, HeapList<T>& out) {
        const CollectionRecord* r = heap_.Find(p.Ptr);
        if (!r || r->Kind != CollectionKind::List || !ctx_->Elements().IsRegistered<T>() || r->KeyType != ctx_->Elements().IdOf<T>()) return false;
        out = HeapList<T>(&heap_, p.Ptr);
        return true;
    }
    template <typename T>
    HeapHashSet<T> ResolveHashSet(HashSetPtr<T> p) {
        HeapHashSet<T> s;
        if (!TryResolveHashSet(p, s)) throw std::out_of_range("hash set handle resolves to nothing");
        return s;
    }
    template <typename T>
    bool TryResolveHashSet(HashSetPtr<T> p, HeapHashSet<T>& out) {
        const CollectionRecord* r = heap_.Find(p.Ptr);
        if (!r || r->Kind != CollectionKind::HashSet || !ctx_->Elements().IsRegistered<T>() || r->KeyType != ctx_->Elements().IdOf<T>()) return false;
        out = HeapHashSet<T>(&heap_, p.Ptr);
        return true;
    }
    template <typename K, typename V>
    HeapDictionary<K, V> ResolveDictionary(DictionaryPtr<K, V> p) {
        HeapDictionary<K, V> d;
        if (!TryResolveDictionary(p, d)) throw std::out_of_range("dictionary handle resolves to nothing");
        return d;
    }
    template <typename K, typename V>
    bool TryResolveDictionary(DictionaryPtr<K, V> p, HeapDictionary<K, V>& out) {
        const CollectionRecord* r = heap_.Find(p.Ptr);
        const auto& el = ctx_->Elements();
        if (!r || r->Kind != CollectionKind::Dictionary || !el.IsRegistered<K>() || !el.IsRegistered<V>() || r->KeyType != el.IdOf<K>() ||
            r->ValueType != el.IdOf<V>())
            return false;
        out = HeapDictionary<K, V>(&heap_, p.Ptr);
        return true;
    }
    // Frees the collection and sets the handle to 0; false when it resolved to nothing.
    template <typename P>
    bool FreeCollection(P& p) {
        const bool ok = heap_.Free(p.Ptr);
        p.Ptr = 0;
        return ok;
    }

    // ---- dynamic assets ----
    // Polygon colliders made at run time (for example arc-shaped skill areas), kept in the frame
    // state (heap) under the AssetRef of their path, so they are copied, rolled back and
    // serialized with the frame. Adding a path that exists returns the existing asset unchanged.
    // None for more than kMaxDynamicPolygonVertices or fewer than 3 vertices, or a full heap.
    static constexpr int kMaxDynamicPolygonVertices = 16;
    AssetRef AddDynamicPolygon(std::string_view path, std::span<const FPVector2> vertices);
    AssetRef FindDynamicPolygon(std::string_view path);
    // The vertices of a dynamic polygon; false when the frame has none under ref.
    bool GetDynamicPolygon(AssetRef ref, std::vector<FPVector2>& vertices);
    // The same into a caller's array (no allocation): the vertex count, 0 when the frame has no
    // polygon under ref, -1 when out is too small.
    std::int32_t GetDynamicPolygon(AssetRef ref, std::span<FPVector2> out);
    std::int32_t DynamicAssetCount();

    // ---- the frame's physics world ----
    // One world per frame (made on first use, kept across ticks, not frame state). Its entity
    // index follows every change the frame can see: Add/Set/Remove of Transform2D or
    // PhysicsCollider2D, a writable pointer to one of them handed out (Get, TryGet, singletons,
    // filters: each entity as its pointers are handed out and again when the filter moves past
    // it), destruction, CopyFrom, Restore; the marked entities are re-indexed before the next
    // query, so queries give exactly what a full scan gives. A pointer taken before a query and
    // written after it is the one change the frame cannot see: take it again after the query, or
    // call MarkMoved. map: the static colliders (null: none); Physics() takes the context's map.
    Physics2D& Physics(const PhysicsMap2D* map);
    Physics2D& Physics();
    // Tells the physics world that the entity's transform or collider changed.
    void MarkMoved(EntityRef e) {
        if (Exists(e)) MarkMovedIndex(e.Index);
    }
    // Used by the physics world: the entities marked since the last call (cleared), or all when
    // everything must be re-indexed.
    bool TakeMoved(std::vector<std::uint64_t>& words, bool& all);

    // ---- systems ----
    bool SystemIsEnabledSelf(std::int32_t index) const { return Systems().IsSet(index); }
    bool SystemIsEnabledInHierarchy(std::int32_t index) const;
    // Sets the bit; when it was clear and the parents are enabled, calls OnEnabled of the system
    // and of its descendants that are enabled themselves.
    void SystemEnable(std::int32_t index);
    // Clears the bit; when it was set and the parents are enabled, calls OnDisabled likewise.
    void SystemDisable(std::int32_t index);
    // By type. A type that is not among the match's systems logs
    // "System '{0}' not found, did you forget to add it to SystemSetup.CreateSystems ?".
    template <typename T>
    void SystemEnable() {
        const std::int32_t i = ctx_->Systems().IndexOf<T>();
        if (i < 0) return MissingSystem(typeid(T));
        SystemEnable(i);
    }
    template <typename T>
    void SystemDisable() {
        const std::int32_t i = ctx_->Systems().IndexOf<T>();
        if (i < 0) return MissingSystem(typeid(T));
        SystemDisable(i);
    }
    // Enables T when the match has it; otherwise does nothing (no log line).
    template <typename T>
    void SystemEnableSafely() {
        const std::int32_t i = ctx_->Systems().IndexOf<T>();
        if (i >= 0) SystemEnable(i);
    }
    // By the system's name (SystemBase::Name, the first in list order with that name): for a
    // system defined in a layer the caller cannot include. Does nothing when no system has it.
    void SystemEnableSafely(std::string_view name) {
        const std::int32_t i = ctx_->Systems().IndexOfName(name);
        if (i >= 0) SystemEnable(i);
    }
    template <typename T>
    bool SystemIsEnabledSelf() const {
        const std::int32_t i = ctx_->Systems().IndexOf<T>();
        return i >= 0 && SystemIsEnabledSelf(i);
    }
    template <typename T>
    bool SystemIsEnabledInHierarchy() const {
        const std::int32_t i = ctx_->Systems().IndexOf<T>();
        return i >= 0 && SystemIsEnabledInHierarchy(i);
    }
    // Start-up: sets the bits of the systems that start enabled, runs OnInit of every system in
    // list order, then OnEnabled of those enabled in the hierarchy.
    void InitializeSystems();
    // One tick's pass: Update of every system enabled in the hierarchy, in list order. An
    // exception from a system is logged and the next system runs.
    void UpdateSystems();

    // ---- signals ----
    // Calls fn on every system implementing I that is enabled in the hierarchy at that moment, in
    // list order. By-value parameters are copied for each receiver.
    template <typename I, typename F, typename... P, typename... A>
    void Signal(void (I::*fn)(F&, P...), A&&... args) {
        const auto& list = ctx_->Systems().template Receivers<I>();
        for (const auto& r : list)
            if (SystemIsEnabledInHierarchy(r.Index)) (r.Target->*fn)(static_cast<F&>(*this), args...);
    }

    // ---- deterministic commands ----
    // The command a player sent for the tick being simulated (decoded by the simulator with the
    // context's command registry before the systems run), or null. Commands are not frame state:
    // they are taken from the tick's inputs each time the tick is simulated, and dropped after it.
    DeterministicCommand* GetPlayerCommand(PlayerRef player) const {
        const auto i = static_cast<std::size_t>(player.Value);
        return player.Value >= 0 && i < commands_.size() ? commands_[i].get() : nullptr;
    }
    template <typename T>
    T* GetPlayerCommand(PlayerRef player) const {
        return dynamic_cast<T*>(GetPlayerCommand(player));
    }
    // Used by the simulator; an index outside 0 .. 1023 is ignored.
    void SetPlayerCommand(PlayerRef player, std::unique_ptr<DeterministicCommand> command);
    // Drops the tick's commands and input flags; the slots (one per player) stay allocated.
    void ClearPlayerCommands();

    // ---- per-player input flags of the tick being simulated (not state, like commands) ----
    // PlayerNotPresent: the tick carries no input for the player (disconnected, or never sent);
    // the player's slot keeps the previous tick's input. PlayerHasCommand: a command came with it.
    enum PlayerInputFlags : std::uint8_t { PlayerInputNone = 0, PlayerNotPresent = 1, PlayerHasCommand = 2 };
    std::uint8_t GetPlayerInputFlags(PlayerRef player) const {
        const auto i = static_cast<std::size_t>(player.Value);
        return player.Value >= 0 && i < inputFlags_.size() ? inputFlags_[i] : std::uint8_t{PlayerInputNone};
    }
    bool IsPlayerPresent(PlayerRef player) const { return (GetPlayerInputFlags(player) & PlayerNotPresent) == 0; }
    void SetPlayerInputFlags(PlayerRef player, std::uint8_t flags);

    // ---- per-player data (frame state: copied, rolled back and serialized with the frame) ----
    // The bytes of the game's per-player data (for example its user id) last set for the player.
    // Set is false for a player index outside 0 .. 1023, more than 65535 bytes or a full heap.
    bool SetPlayerData(PlayerRef player, std::span<const std::uint8_t> bytes);
    bool GetPlayerData(PlayerRef player, std::vector<std::uint8_t>& bytes);
    bool HasPlayerData(PlayerRef player);

    // ---- view events ----
    // A new event of type E (fields to be filled by the caller), or null when E's rule forbids
    // raising it in this frame.
    template <typename E>
    E* RaiseEvent() {
        if (!EventAllowed(E::Rule, verified_, ctx_->IsServer())) return nullptr;
        std::unique_ptr<EventBase> e = eventPool_ ? eventPool_->Take<E>() : std::make_unique<E>();
        e->Id = E::ID;
        e->Tick = number_;
        e->FromVerifiedFrame = verified_;
        E* raw = static_cast<E*>(e.get());
        events_.push_back(std::move(e));
        return raw;
    }
    // The events raised since the last call, in raise order.
    std::vector<std::unique_ptr<EventBase>> TakeEvents() { return std::exchange(events_, {}); }
    // The same into out (emptied first); the two vectors swap buffers, so neither allocates.
    void TakeEventsInto(std::vector<std::unique_ptr<EventBase>>& out) {
        out.clear();
        out.swap(events_);
    }
    // Where RaiseEvent takes event objects from (null: each is made new). Not frame state: a
    // copy keeps its own.
    void SetEventPool(EventPool* pool) { eventPool_ = pool; }
    std::size_t RaisedEventCount() const { return events_.size(); }

    // ---- serialization ----
    // Writes (or, on a reading serializer, reads) the whole frame state: tick number, globals,
    // entities, components in registration order (entity index order within a type), heap
    // collections with their contents. Reading validates everything and throws FrameFormatError
    // (or BitStreamError for truncated bytes); use Restore for a safe all-or-nothing read.
    void Serialize(FrameSerializer& s);
    std::vector<std::uint8_t> Snapshot();
    // Replaces this frame's state with the snapshot. On any error the frame is unchanged and the
    // error text is returned in error (when given).
    bool Restore(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // 64-bit hash of the serialized frame.
    std::uint64_t CalculateChecksum();
    // Checksums of the parts of the serialization, in order: tick, globals, entities, each
    // component type ("component <name>"), heap (to find where two frames differ).
    std::vector<std::pair<std::string, std::uint64_t>> PartChecksums();
    // Bytes that CopyFrom copies (for measurements).
    std::size_t FootprintBytes() const;

private:
    template <typename... T>
    friend class FilterView;
    template <typename... T>
    friend class ConstFilterView;

    void MarkMovedIndex(std::int32_t index) {
        moved_[static_cast<std::size_t>(index) >> 6] |= std::uint64_t{1} << (index & 63);
        anyMoved_ = true;
    }
    void MarkMovedWord(std::size_t word, std::uint64_t bits) {
        moved_[word] |= bits;
        anyMoved_ = anyMoved_ || bits != 0;
    }
    static bool Bit(const std::vector<std::uint64_t>& v, std::int32_t i) { return ((v[static_cast<std::size_t>(i) >> 6] >> (i & 63)) & 1u) != 0; }
    static void SetBit(std::vector<std::uint64_t>& v, std::int32_t i, bool on) {
        auto& w = v[static_cast<std::size_t>(i) >> 6];
        const std::uint64_t m = std::uint64_t{1} << (i & 63);
        w = on ? (w | m) : (w & ~m);
    }
    bool ParentsEnabled(std::int32_t index) const;
    void NotifyEnabled(std::int32_t index);
    void NotifyDisabled(std::int32_t index);
    void MissingSystem(const std::type_info& type);
    void SerializeHeap(FrameSerializer& s);
    void SerializeEntities(FrameSerializer& s);
    void SerializeComponents(FrameSerializer& s, std::int32_t type);
    // The word of entities usable by filters: alive, not pending, not culled (when culling).
    std::uint64_t FilterMask(std::size_t word, bool culling) const {
        std::uint64_t m = alive_[word] & ~pending_[word];
        if (culling && !verified_) m &= ~(cullable_[word] & culled_[word]);
        return m;
    }

    FrameContext* ctx_;
    std::int32_t number_ = 0;
    bool verified_ = false;
    std::int32_t capacity_ = 0;
    std::int32_t entityCount_ = 0;
    std::vector<std::byte> globals_;
    std::vector<std::int32_t> versions_;
    std::vector<std::uint64_t> alive_, pending_, cullable_, culled_;
    std::vector<ComponentStore> stores_;
    FrameHeap heap_;
    DictionaryPtr<AssetRef, std::int32_t> dynamicPolygons_;  // path ref -> list of FPVector2
    std::vector<std::unique_ptr<EventBase>> events_;           // not state: raised this tick
    EventPool* eventPool_ = nullptr;                           // not state: where events come from
    std::vector<std::unique_ptr<DeterministicCommand>> commands_;  // not state: this tick's commands
    std::vector<std::uint8_t> inputFlags_;                     // not state: this tick's input flags
    DictionaryPtr<std::int32_t, std::int32_t> playerData_;     // player -> list of bytes
    std::vector<std::pair<std::int32_t, std::int32_t>> removing_;  // (type, index) being removed
    BitStream scratch_;                                        // checksum buffer
    // The physics world (not state): its entity index and the entities moved since it last looked.
    std::unique_ptr<Physics2D> physics_;
    std::vector<std::uint8_t> spatialType_;  // per component type: writes move entities
    std::vector<std::uint64_t> moved_;
    bool anyMoved_ = false;
    bool allMoved_ = true;
};

template <typename... T>
template <typename Fn>
void FilterView<T...>::Each(Fn&& fn) {
    Frame& f = frame_;
    const std::size_t words = f.alive_.size();
    ComponentStore* stores[] = {&f.stores_[static_cast<std::size_t>(f.TypeIndex<T>())]...};
    constexpr std::size_t n = sizeof...(T);
    const bool spatial = (f.spatialType_[static_cast<std::size_t>(f.TypeIndex<T>())] || ...);
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits = f.FilterMask(w, culling_);
        for (std::size_t k = 0; k < n; ++k) bits &= stores[k]->Present()[w];
        while (bits) {
            const int b = __builtin_ctzll(bits);
            bits &= bits - 1;
            const std::int32_t index = static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(b));
            // Re-check: earlier callbacks may have removed components or destroyed the entity.
            std::uint64_t still = f.FilterMask(w, culling_);
            for (std::size_t k = 0; k < n; ++k) still &= stores[k]->Present()[w];
            if (!((still >> b) & 1u)) continue;
            const EntityRef e{index, f.versions_[static_cast<std::size_t>(index)]};
            if (spatial) f.MarkMovedIndex(index);
            [&]<std::size_t... I>(std::index_sequence<I...>) { fn(e, reinterpret_cast<T*>(stores[I]->Get(index))...); }(std::index_sequence_for<T...>{});
            if (spatial) f.MarkMovedIndex(index);  // written after a query inside fn
        }
    }
}

template <typename... T>
template <typename Fn>
void ConstFilterView<T...>::Each(Fn&& fn) const {
    const Frame& f = frame_;
    const ComponentStore* stores[] = {&f.stores_[static_cast<std::size_t>(f.TypeIndex<T>())]...};
    constexpr std::size_t n = sizeof...(T);
    for (std::size_t w = 0; w < f.alive_.size(); ++w) {
        std::uint64_t bits = f.FilterMask(w, culling_);
        for (std::size_t k = 0; k < n; ++k) bits &= stores[k]->Present()[w];
        while (bits) {
            const int b = __builtin_ctzll(bits);
            bits &= bits - 1;
            const auto index = static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(b));
            const EntityRef e{index, f.versions_[static_cast<std::size_t>(index)]};
            [&]<std::size_t... I>(std::index_sequence<I...>) { fn(e, reinterpret_cast<const T*>(stores[I]->Get(index))...); }(std::index_sequence_for<T...>{});
        }
    }
}

template <typename... T>
FilterView<T...>::~FilterView() {
    if (last_ >= 0) frame_.MarkMovedIndex(last_);
}

template <typename... T>
bool FilterView<T...>::Next(EntityRef& entity, T*&... components) {
    Frame& f = frame_;
    const std::int32_t types[] = {f.TypeIndex<T>()...};
    const bool spatial = (f.spatialType_[static_cast<std::size_t>(f.TypeIndex<T>())] || ...);
    if (last_ >= 0) f.MarkMovedIndex(last_);
    last_ = -1;
    while (cursor_ < f.capacity_) {
        const std::int32_t index = cursor_++;
        const std::size_t w = static_cast<std::size_t>(index) >> 6;
        if (!((f.FilterMask(w, culling_) >> (index & 63)) & 1u)) {
            if ((index & 63) == 0 && f.FilterMask(w, culling_) == 0) cursor_ = static_cast<std::int32_t>((w + 1) * 64);
            continue;
        }
        bool all = true;
        for (std::int32_t t : types) all = all && f.stores_[static_cast<std::size_t>(t)].Has(index);
        if (!all) continue;
        entity = EntityRef{index, f.versions_[static_cast<std::size_t>(index)]};
        ((components = reinterpret_cast<T*>(f.stores_[static_cast<std::size_t>(f.TypeIndex<T>())].Get(index))), ...);
        if (spatial) {
            f.MarkMovedIndex(index);
            last_ = index;
        }
        return true;
    }
    return false;
}

// A system that runs once per tick for every entity holding all of T... (the frame's filter, in
// entity index order; culled entities of predicted frames are skipped unless UseCulling says no).
template <typename... T>
class SystemFilter : public SystemBase {
public:
    using SystemBase::SystemBase;
    virtual void UpdateEntity(Frame& f, EntityRef entity, T*... components) = 0;
    virtual bool UseCulling() const { return true; }
    void Update(Frame& f) final {
        auto each = [&](EntityRef e, T*... c) { UpdateEntity(f, e, c...); };
        if (UseCulling())
            f.Filter<T...>().Each(each);
        else
            f.FilterWithoutCulling<T...>().Each(each);
    }
};

}  // namespace lockstep
