/*
 * Holds one tick's simulation state (globals, entities, component stores, heap collections) and
 * runs the systems on it, copies it, and turns it into bytes and checksums. A single Serialize
 * routine both writes and reads the state, so Snapshot, Restore and CalculateChecksum share one
 * byte layout. Entity slots are bit sets plus a version number per slot; destruction is two-step,
 * with Destroy marking and CommitDestroys carrying it out and running the removal reactions.
 * Component changes call receivers in the systems, which may call back into the frame, so that
 * code checks its state again after each call. Player data and dynamic polygons live in heap
 * dictionaries whose handles are part of the state, while player commands and input flags are
 * neither copied nor serialized.
 */
#include "platform/lockstep/Frame.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

#include "platform/lockstep/Checksum.h"
#include "platform/lockstep/Physics2D.h"

namespace lockstep {

namespace {
constexpr std::uint32_t kSnapshotMagic = 0x4B534C46;  // "FLSK"

// The match's running totals wrap like the unsigned counters they are, whatever a snapshot set.
void CountUp(std::int32_t& n) { n = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u); }
}

// Prepare runs before the layout, component types and settings are read, because the sizes of the
// containers below come from them. Those sizes then stay fixed for the frame's life, which is what
// lets CopyFrom copy between frames of one context without resizing the globals or the stores.
Frame::Frame(FrameContext& context) : ctx_(&context), heap_(context.Settings().HeapBytes) {
    ctx_->Prepare();
    capacity_ = ctx_->Settings().EntityCapacity;
    const auto& layout = ctx_->Layout();
    globals_.assign(layout.Size, std::byte{0});
    versions_.assign(static_cast<std::size_t>(capacity_), 0);
    // One bit per entity, rounded up to whole 64-bit words: a capacity of 100 gives (100 + 63) /
    // 64 = 2 words, and the last 28 bits of the second word belong to no entity.
    const std::size_t words = static_cast<std::size_t>((capacity_ + 63) / 64);
    alive_.assign(words, 0);
    pending_.assign(words, 0);
    cullable_.assign(words, 0);
    culled_.assign(words, 0);
    const auto& types = ctx_->Components().Types();
    stores_.resize(types.size());
    for (std::size_t t = 0; t < types.size(); ++t) stores_[t].Init(types[t].Size, capacity_);
    spatialType_.resize(types.size(), 0);
    for (std::size_t t = 0; t < types.size(); ++t) spatialType_[t] = types[t].Spatial ? 1 : 0;
    moved_.assign(words, 0);
    // The upper bound of 1024 is the same limit the command, flag and data setters apply to a
    // player index.
    const auto players = static_cast<std::size_t>(std::clamp(ctx_->Settings().PlayerCount, 0, 1024));
    commands_.resize(players);
    inputFlags_.assign(players, PlayerInputNone);
}

Frame::~Frame() = default;

// Makes this frame's simulation state equal to the other's. Commands, input flags and the physics
// object stay as they are. The moved bits are not copied either; allMoved_ is set instead, since
// any entity may now be somewhere else.
void Frame::CopyFrom(const Frame& o) {
    if (this == &o) return;
    // Globals and stores are copied pairwise by this frame's own sizes, which only match when both
    // frames were built from the same context.
    if (o.ctx_ != ctx_) throw std::invalid_argument("frames of different contexts");
    number_ = o.number_;
    verified_ = o.verified_;
    entityCount_ = o.entityCount_;
    std::memcpy(globals_.data(), o.globals_.data(), globals_.size());
    versions_ = o.versions_;
    alive_ = o.alive_;
    pending_ = o.pending_;
    cullable_ = o.cullable_;
    culled_ = o.culled_;
    for (std::size_t t = 0; t < stores_.size(); ++t) stores_[t] = o.stores_[t];
    heap_.CopyFrom(o.heap_);
    dynamicPolygons_ = o.dynamicPolygons_;
    playerData_ = o.playerData_;
    allMoved_ = true;
}

// The physics object is built on first use and kept for the life of the frame. The map is set on
// each call, so asking with a different map switches the existing object instead of making a
// second one.
Physics2D& Frame::Physics(const PhysicsMap2D* map) {
    if (!physics_) physics_ = std::unique_ptr<Physics2D>(new Physics2D(*this, map, Physics2D::FrameWorld{}));
    physics_->SetMap(map);
    return *physics_;
}

Physics2D& Frame::Physics() { return Physics(ctx_->PhysicsMap()); }

// Hands over which entities moved since the last call and resets the record, so a second call with
// nothing in between returns false. When all comes back true the word list is left untouched and
// must not be read; otherwise a true result means it holds one bit per entity index.
bool Frame::TakeMoved(std::vector<std::uint64_t>& words, bool& all) {
    all = allMoved_;
    const bool any = allMoved_ || anyMoved_;
    if (anyMoved_ && !allMoved_) {
        words.resize(moved_.size());
        std::copy(moved_.begin(), moved_.end(), words.begin());
    }
    // The bits are cleared even when everything was reported as moved, or they would turn up again
    // in the next call.
    if (anyMoved_) std::fill(moved_.begin(), moved_.end(), 0);
    anyMoved_ = false;
    allMoved_ = false;
    return any;
}

// Empties the slots but keeps their number, so the players' slots made by the constructor remain.
void Frame::ClearPlayerCommands() {
    for (auto& c : commands_) c.reset();
    std::fill(inputFlags_.begin(), inputFlags_.end(), PlayerInputNone);
}

void Frame::SetPlayerCommand(PlayerRef player, std::unique_ptr<DeterministicCommand> command) {
    // Slots for the match's players exist from the start; only an index beyond them grows.
    if (player.Value < 0 || player.Value >= 1024) return;
    const auto i = static_cast<std::size_t>(player.Value);
    // Growing leaves the slots in between empty: with 2 slots, a command for player 5 makes 6
    // slots, and players 2 to 4 have no command.
    if (commands_.size() <= i) commands_.resize(i + 1);
    commands_[i] = std::move(command);
}

void Frame::SetPlayerInputFlags(PlayerRef player, std::uint8_t flags) {
    if (player.Value < 0 || player.Value >= 1024) return;
    const auto i = static_cast<std::size_t>(player.Value);
    if (inputFlags_.size() <= i) inputFlags_.resize(i + 1, PlayerInputNone);
    inputFlags_[i] = flags;
}

// Stores a copy of the bytes in a heap list and keeps that list's handle in a dictionary keyed by
// player number. Both live in the frame heap, so they travel with CopyFrom, snapshots and
// checksums. At most 65535 bytes are accepted.
bool Frame::SetPlayerData(PlayerRef player, std::span<const std::uint8_t> bytes) {
    if (player.Value < 0 || player.Value >= 1024 || bytes.size() > 0xFFFF) return false;
    HeapDictionary<std::int32_t, std::int32_t> d;
    // The dictionary is made on the first write. A frame without player data thus keeps handle 0,
    // which Serialize accepts as "none".
    if (!TryResolveDictionary(playerData_, d)) {
        playerData_ = AllocateDictionary<std::int32_t, std::int32_t>(8);
        if (!TryResolveDictionary(playerData_, d)) return false;
    }
    std::int32_t handle = 0;
    if (d.TryGetValue(player.Value, handle)) {
        // The dictionary holds a plain integer handle and does not own the list, so the old list
        // has to be freed here before its entry is dropped, or its heap slot would stay in use.
        ListPtr<std::uint8_t> old{handle};
        FreeCollection(old);
        d.Remove(player.Value);
    }
    // Capacity is at least 1 even for empty data, as SerializeHeap refuses collections with a
    // capacity of 0. A player with empty data still has an entry, so HasPlayerData answers true
    // and GetPlayerData succeeds with no bytes.
    ListPtr<std::uint8_t> list = AllocateList<std::uint8_t>(std::max<std::int32_t>(1, static_cast<std::int32_t>(bytes.size())));
    HeapList<std::uint8_t> l;
    if (!TryResolveList(list, l)) return false;
    for (std::uint8_t b : bytes)
        if (!l.Add(b)) {
            FreeCollection(list);
            return false;
        }
    // Until the handle is in the dictionary nothing else refers to the new list, so a failed
    // insert must free it.
    if (!d.Add(player.Value, list.Ptr)) {
        FreeCollection(list);
        return false;
    }
    return true;
}

// On failure the output vector keeps its old contents; on success they are replaced.
bool Frame::GetPlayerData(PlayerRef player, std::vector<std::uint8_t>& bytes) {
    HeapDictionary<std::int32_t, std::int32_t> d;
    if (!TryResolveDictionary(playerData_, d)) return false;
    std::int32_t handle = 0;
    if (!d.TryGetValue(player.Value, handle)) return false;
    HeapList<std::uint8_t> l;
    if (!TryResolveList(ListPtr<std::uint8_t>{handle}, l)) return false;
    bytes.assign(l.begin(), l.end());
    return true;
}

bool Frame::HasPlayerData(PlayerRef player) {
    HeapDictionary<std::int32_t, std::int32_t> d;
    return TryResolveDictionary(playerData_, d) && d.ContainsKey(player.Value);
}

// ---- dynamic assets ----

AssetRef Frame::AddDynamicPolygon(std::string_view path, std::span<const FPVector2> vertices) {
    // Fewer than 3 vertices make no polygon. The lower bound also means a stored polygon never has
    // 0 vertices, which the span overload of GetDynamicPolygon relies on for its return value.
    if (vertices.size() < 3 || vertices.size() > static_cast<std::size_t>(kMaxDynamicPolygonVertices)) return AssetRef();
    const AssetRef existing = FindDynamicPolygon(path);
    // Adding a path a second time returns the first reference and ignores the new vertices; a
    // stored polygon is not replaced.
    if (existing.IsValid()) return existing;
    HeapDictionary<AssetRef, std::int32_t> d;
    if (!TryResolveDictionary(dynamicPolygons_, d)) {
        dynamicPolygons_ = AllocateDictionary<AssetRef, std::int32_t>(16);
        if (!TryResolveDictionary(dynamicPolygons_, d)) return AssetRef();
    }
    ListPtr<FPVector2> list = AllocateList<FPVector2>(static_cast<std::int32_t>(vertices.size()));
    HeapList<FPVector2> l;
    if (!TryResolveList(list, l)) return AssetRef();
    for (const auto& v : vertices) l.Add(v);
    // The same id as the asset database gives the path (FNV-1a 64, never 0).
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : path) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // The reference is derived from the path alone, so frames that add the same path agree on it
    // without sharing a table. FindDynamicPolygon repeats this computation, and the two must stay
    // identical or added polygons would not be found again.
    const AssetRef ref(static_cast<std::int64_t>(h == 0 ? 1 : h));
    if (!d.Add(ref, list.Ptr)) {
        FreeCollection(list);
        return AssetRef();
    }
    return ref;
}

AssetRef Frame::FindDynamicPolygon(std::string_view path) {
    HeapDictionary<AssetRef, std::int32_t> d;
    if (!TryResolveDictionary(dynamicPolygons_, d)) return AssetRef();
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : path) {
        h ^= c;
        h *= 1099511628211ull;
    }
    const AssetRef ref(static_cast<std::int64_t>(h == 0 ? 1 : h));
    return d.ContainsKey(ref) ? ref : AssetRef();
}

bool Frame::GetDynamicPolygon(AssetRef ref, std::vector<FPVector2>& vertices) {
    HeapDictionary<AssetRef, std::int32_t> d;
    if (!TryResolveDictionary(dynamicPolygons_, d)) return false;
    std::int32_t handle = 0;
    if (!d.TryGetValue(ref, handle)) return false;
    HeapList<FPVector2> l;
    if (!TryResolveList(ListPtr<FPVector2>{handle}, l)) return false;
    vertices.assign(l.begin(), l.end());
    return true;
}

// Returns the vertex count, 0 when there is no such polygon, or -1 when the span is too short, in
// which case nothing is written. For a polygon of 5 vertices a span of 4 gives -1 and a span of 8
// gives 5 with the last 3 elements untouched.
std::int32_t Frame::GetDynamicPolygon(AssetRef ref, std::span<FPVector2> out) {
    HeapDictionary<AssetRef, std::int32_t> d;
    if (!TryResolveDictionary(dynamicPolygons_, d)) return 0;
    std::int32_t handle = 0;
    if (!d.TryGetValue(ref, handle)) return 0;
    HeapList<FPVector2> l;
    if (!TryResolveList(ListPtr<FPVector2>{handle}, l)) return 0;
    if (static_cast<std::size_t>(l.Count()) > out.size()) return -1;
    for (std::int32_t i = 0; i < l.Count(); ++i) out[static_cast<std::size_t>(i)] = l[i];
    return l.Count();
}

std::int32_t Frame::DynamicAssetCount() {
    HeapDictionary<AssetRef, std::int32_t> d;
    return TryResolveDictionary(dynamicPolygons_, d) ? d.Count() : 0;
}

std::size_t Frame::FootprintBytes() const {
    // Versions are 4 bytes each. The factor 8 * 4 stands for four bit sets of 8-byte words with
    // the same length: alive, pending, cullable and culled.
    std::size_t n = globals_.size() + versions_.size() * 4 + alive_.size() * 8 * 4 + heap_.FootprintBytes();
    for (const auto& s : stores_) n += s.FootprintBytes();
    return n;
}

// Gives a pointer straight into the globals, or null when the layout has no input or the player is
// out of its range. With an offset of 64 and a stride of 16, player 2 starts at byte 64 + 2 * 16 =
// 96.
void* Frame::InputSlotBytes(std::int32_t player) {
    const auto& l = ctx_->Layout();
    if (l.InputOffset < 0 || player < 0 || player >= l.InputCount) return nullptr;
    return globals_.data() + l.InputOffset + static_cast<std::ptrdiff_t>(player) * l.InputStride;
}

// ---- entities ----

EntityRef Frame::Create() {
    // The lowest free index is taken. The choice depends only on the alive bits, so frames with
    // equal state hand out equal references, which lockstep needs.
    for (std::size_t w = 0; w < alive_.size(); ++w) {
        const std::uint64_t used = alive_[w];
        if (used == ~0ull) continue;
        const int b = __builtin_ctzll(~used);
        const std::int32_t index = static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(b));
        // The spare bits of the last word look free. With a capacity of 100 and all entities
        // alive, the search finds bit 36 of word 1, which is index 100, and must stop there.
        if (index >= capacity_) break;
        // A free slot's version may hold any value a snapshot gave it: wrap past the largest, never to 0.
        const std::int32_t old = versions_[static_cast<std::size_t>(index)];
        // The version changes on each reuse of a slot, which tells a new entity from references to
        // the one before it. An old version of 3 gives 4, while 0, a negative value or 2147483647
        // gives 1; a live entity therefore has a version above 0, as SerializeEntities demands.
        const std::int32_t v = old <= 0 || old == std::numeric_limits<std::int32_t>::max() ? 1 : old + 1;
        versions_[static_cast<std::size_t>(index)] = v;
        SetBit(alive_, index, true);
        ++entityCount_;
        CountUp(Meta().CreatedEntities);
        return EntityRef{index, v};
    }
    rk::Log::Error("{}entity capacity {} reached", rk::Log::Prefix("Frame", "Create"), capacity_);
    return EntityRef::None;
}

// Only marks the entity. It stays alive with its components until CommitDestroys, and a second
// call for it returns false, so the pending count rises once per entity.
bool Frame::Destroy(EntityRef e) {
    if (!Exists(e) || Bit(pending_, e.Index)) return false;
    SetBit(pending_, e.Index, true);
    ++Meta().PendingDestroyCount;
    return true;
}

// Builds the full reference for a slot. An entity waiting for destruction is still returned, since
// its alive bit is set until the commit.
EntityRef Frame::EntityAt(std::int32_t index) const {
    if (index < 0 || index >= capacity_ || !Bit(alive_, index)) return EntityRef::None;
    return EntityRef{index, versions_[static_cast<std::size_t>(index)]};
}

// Carries out the pending destructions, including those requested by removal reactions while it
// runs. The outer loop repeats until a whole pass finds nothing: if removing a component of entity
// 70 destroys entity 3, whose word was already passed, the next pass picks it up.
void Frame::CommitDestroys() {
    bool any = true;
    while (any) {
        any = false;
        for (std::size_t w = 0; w < pending_.size(); ++w) {
            // The word is read afresh for each entity, because a reaction may have set more bits
            // in it.
            while (pending_[w]) {
                const int b = __builtin_ctzll(pending_[w]);
                const std::int32_t index = static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(b));
                const EntityRef e{index, versions_[static_cast<std::size_t>(index)]};
                // Components go while the entity is still alive and pending, so receivers get a
                // valid reference and cannot queue the same entity again.
                for (std::size_t t = 0; t < stores_.size(); ++t)
                    if (stores_[t].Has(index)) RemoveComponent(e, static_cast<std::int32_t>(t));
                // Reactions may have added components again: drop them without reactions.
                for (std::size_t t = 0; t < stores_.size(); ++t)
                    if (stores_[t].Has(index)) stores_[t].Remove(index);
                MarkMovedIndex(index);
                // The version is left alone here; Create raises it when the slot is reused. The
                // four flags are cleared together because a snapshot with pending or cullable bits
                // on a free slot is refused on reading.
                SetBit(pending_, index, false);
                SetBit(alive_, index, false);
                SetBit(cullable_, index, false);
                SetBit(culled_, index, false);
                --entityCount_;
                --Meta().PendingDestroyCount;
                CountUp(Meta().DestroyedEntities);
                any = true;
            }
        }
    }
}

void Frame::SetCullable(EntityRef e, bool cullable) {
    if (Exists(e)) SetBit(cullable_, e.Index, cullable);
}

void Frame::SetCulled(EntityRef e, bool culled) {
    if (Exists(e)) SetBit(culled_, e.Index, culled);
}

void Frame::ClearCulled() { std::fill(culled_.begin(), culled_.end(), 0); }

// ---- components ----

void* Frame::AddComponent(EntityRef e, std::int32_t type, const void* value, bool& added) {
    added = false;
    if (!Exists(e) || type < 0 || type >= static_cast<std::int32_t>(stores_.size())) return nullptr;
    ComponentStore& store = stores_[static_cast<std::size_t>(type)];
    if (store.Has(e.Index)) {
        if (spatialType_[static_cast<std::size_t>(type)]) MarkMovedIndex(e.Index);  // Set overwrites it
        return store.Get(e.Index);
    }
    const ComponentTypeInfo& info = ctx_->Components().At(type);
    if (info.Singleton && store.Count() > 0) {
        rk::Log::Error("{}singleton {} already exists; not added to {}", rk::Log::Prefix("Frame", "Add"), info.Name, e.ToString());
        return nullptr;
    }
    std::byte* p = store.Add(e.Index);
    // The value is in place before any receiver runs, so receivers see the finished component.
    if (value) std::memcpy(p, value, static_cast<std::size_t>(info.Size));
    added = true;
    if (spatialType_[static_cast<std::size_t>(type)]) MarkMovedIndex(e.Index);
    for (const auto& r : ctx_->AddedReceivers(type)) {
        if (!SystemIsEnabledInHierarchy(r.Index)) continue;
        // An earlier receiver may have removed the component or ended the entity; the remaining
        // ones are then not told of it. The pointer is also fetched anew for each call instead of
        // being kept across them.
        if (!Exists(e) || !store.Has(e.Index)) break;
        info.CallAdded(r.Target, *this, e, store.Get(e.Index));
    }
    return Exists(e) && store.Has(e.Index) ? store.Get(e.Index) : nullptr;
}

// Tells the receivers and the type's own hook while the component is still stored, so they can
// read its last value, and takes it out afterwards.
bool Frame::RemoveComponent(EntityRef e, std::int32_t type) {
    if (!HasComponent(e, type)) return false;
    const std::pair<std::int32_t, std::int32_t> key{type, e.Index};
    // A receiver that removes the same component from inside its reaction gets false here. Without
    // this entry the call would start the receivers again and recurse without end. Other
    // components, even of the same entity, can still be removed from within.
    if (std::find(removing_.begin(), removing_.end(), key) != removing_.end()) return false;  // already being removed
    removing_.push_back(key);
    ComponentStore& store = stores_[static_cast<std::size_t>(type)];
    const ComponentTypeInfo& info = ctx_->Components().At(type);
    try {
        for (const auto& r : ctx_->RemovedReceivers(type)) {
            if (!SystemIsEnabledInHierarchy(r.Index)) continue;
            if (!store.Has(e.Index)) break;
            info.CallRemoved(r.Target, *this, e, store.Get(e.Index));
        }
        if (info.RemovedHook && store.Has(e.Index)) info.RemovedHook(*this, e, store.Get(e.Index));
    } catch (...) {
        // A throwing receiver does not keep the component alive: the same cleanup runs before the
        // exception goes on. Leaving the key behind would block later removals of this type from
        // this entity index. The key is searched for again because nested removals may have
        // changed the vector.
        removing_.erase(std::find(removing_.begin(), removing_.end(), key));
        if (store.Has(e.Index)) store.Remove(e.Index);
        if (spatialType_[static_cast<std::size_t>(type)]) MarkMovedIndex(e.Index);
        throw;
    }
    removing_.erase(std::find(removing_.begin(), removing_.end(), key));
    if (store.Has(e.Index)) store.Remove(e.Index);
    if (spatialType_[static_cast<std::size_t>(type)]) MarkMovedIndex(e.Index);
    return true;
}

// ---- systems ----

bool Frame::ParentsEnabled(std::int32_t index) const {
    const SystemBase* s = ctx_->Systems().At(index);
    if (!s) return false;
    for (const SystemBase* p = s->Parent(); p; p = p->Parent())
        if (!Systems().IsSet(p->RuntimeIndex())) return false;
    return true;
}

bool Frame::SystemIsEnabledInHierarchy(std::int32_t index) const { return Systems().IsSet(index) && ParentsEnabled(index); }

// Tells a system and then those children whose own bit is set. A child that is switched off is
// skipped with its whole subtree, as nothing below it becomes active.
void Frame::NotifyEnabled(std::int32_t index) {
    SystemBase* s = ctx_->Systems().At(index);
    s->OnEnabled(*this);
    for (const auto& c : s->Children())
        if (Systems().IsSet(c->RuntimeIndex())) NotifyEnabled(c->RuntimeIndex());
}

void Frame::NotifyDisabled(std::int32_t index) {
    SystemBase* s = ctx_->Systems().At(index);
    s->OnDisabled(*this);
    for (const auto& c : s->Children())
        if (Systems().IsSet(c->RuntimeIndex())) NotifyDisabled(c->RuntimeIndex());
}

// Calls OnEnabled only when the system really becomes active. Under a disabled parent just the bit
// is recorded; once the parent is enabled, NotifyEnabled descends to it.
void Frame::SystemEnable(std::int32_t index) {
    if (!ctx_->Systems().At(index)) return;
    const bool was = Systems().IsSet(index);
    Systems().Set(index);
    if (!was && ParentsEnabled(index)) NotifyEnabled(index);
}

void Frame::SystemDisable(std::int32_t index) {
    if (!ctx_->Systems().At(index)) return;
    const bool was = Systems().IsSet(index);
    // The children's bits are left as they are, so enabling this system later brings back the same
    // set of active children.
    Systems().Clear(index);
    if (was && ParentsEnabled(index)) NotifyDisabled(index);
}

void Frame::MissingSystem(const std::type_info& type) {
    rk::Log::Error("System '{}' not found, did you forget to add it to SystemSetup.CreateSystems ?", DisplayTypeName(type));
}

// Runs in three passes: all start bits are set first, so OnInit can already see which systems are
// on; then each system gets OnInit, even a disabled one; only then are the active ones told with
// OnEnabled.
void Frame::InitializeSystems() {
    const auto& all = ctx_->Systems().All();
    Systems().ClearAll();
    for (SystemBase* s : all)
        if (s->StartEnabled()) Systems().Set(s->RuntimeIndex());
    for (SystemBase* s : all) s->OnInit(*this);
    for (SystemBase* s : all)
        if (SystemIsEnabledInHierarchy(s->RuntimeIndex())) s->OnEnabled(*this);
}

void Frame::UpdateSystems() {
    for (SystemBase* s : ctx_->Systems().All()) {
        // Checked right before each update, so a system switched off by an earlier one in the same
        // tick no longer runs.
        if (!SystemIsEnabledInHierarchy(s->RuntimeIndex())) continue;
        try {
            s->Update(*this);
        } catch (const std::exception& ex) {
            // An exception ends only this system's update. What it changed before throwing stays
            // in the frame, and the following systems still run.
            rk::Log::Error("{}system {} failed in tick {}: {}", rk::Log::Prefix("Frame", "UpdateSystems"), s->Name(), number_, ex.what());
        }
    }
}

// ---- serialization ----

void Frame::Serialize(FrameSerializer& s) {
    BitStream& b = s.Stream();
    if (s.Reading()) allMoved_ = true;
    std::uint32_t magic = kSnapshotMagic;
    b.Serialize(magic);
    if (magic != kSnapshotMagic) throw FrameFormatError("not a frame snapshot");
    b.Serialize(number_);
    ctx_->Layout().Serialize(globals_.data(), s);
    SerializeEntities(s);
    std::int32_t types = static_cast<std::int32_t>(stores_.size());
    b.Serialize(types);
    // Components are stored by type index without names, so a different number of types would
    // shift all data after this point.
    if (types != static_cast<std::int32_t>(stores_.size())) throw FrameFormatError("component type count differs");
    for (std::size_t t = 0; t < stores_.size(); ++t) SerializeComponents(s, static_cast<std::int32_t>(t));
    SerializeHeap(s);
    b.Serialize(dynamicPolygons_.Ptr);
    // Handle 0 means that the dictionary was never created and is valid.
    if (s.Reading() && dynamicPolygons_.Ptr != 0 && !heap_.IsValid(dynamicPolygons_.Ptr)) throw FrameFormatError("bad dynamic asset handle");
    b.Serialize(playerData_.Ptr);
    if (s.Reading() && playerData_.Ptr != 0 && !heap_.IsValid(playerData_.Ptr)) throw FrameFormatError("bad player data handle");
}

void Frame::SerializeEntities(FrameSerializer& s) {
    BitStream& b = s.Stream();
    const bool reading = s.Reading();
    // Entities: capacity, flag words, versions of every slot.
    std::int32_t cap = capacity_;
    b.Serialize(cap);
    if (cap != capacity_) throw FrameFormatError("entity capacity differs");
    b.SerializeIntVector(alive_);
    b.SerializeIntVector(pending_);
    b.SerializeIntVector(cullable_);
    // Versions of free slots are included, since Create computes the next version from them;
    // without them a restored frame would give out different references.
    b.SerializeIntVector(versions_);
    if (reading) {
        entityCount_ = 0;
        std::int32_t pendingCount = 0;
        // Culled flags are not part of the stream, so they start cleared after reading and do not
        // affect checksums.
        std::fill(culled_.begin(), culled_.end(), 0);
        const std::size_t tail = static_cast<std::size_t>(capacity_ & 63);
        for (std::size_t w = 0; w < alive_.size(); ++w) {
            if (tail && w + 1 == alive_.size()) {
                // With a capacity of 100, tail is 36 and the mask covers bits 36 to 63 of the last
                // word. A capacity that is a multiple of 64 has tail 0 and no spare bits to check.
                const std::uint64_t outside = ~((std::uint64_t{1} << tail) - 1);
                if ((alive_[w] | pending_[w] | cullable_[w]) & outside) throw FrameFormatError("entity flags beyond the capacity");
            }
            if ((pending_[w] | cullable_[w]) & ~alive_[w]) throw FrameFormatError("flags on a free entity slot");
            entityCount_ += __builtin_popcountll(alive_[w]);
            pendingCount += __builtin_popcountll(pending_[w]);
        }
        // The globals (read before the entities) count the pending destructions: they must agree.
        if (Meta().PendingDestroyCount != pendingCount) throw FrameFormatError("pending destruction count differs from the flags");
        for (std::int32_t i = 0; i < capacity_; ++i)
            if (Bit(alive_, i) && versions_[static_cast<std::size_t>(i)] <= 0) throw FrameFormatError("live entity without a version");
    }

}

void Frame::SerializeComponents(FrameSerializer& s, std::int32_t type) {
    BitStream& b = s.Stream();
    const bool reading = s.Reading();
    {
        const std::size_t t = static_cast<std::size_t>(type);
        ComponentStore& store = stores_[t];
        const ComponentTypeInfo& info = ctx_->Components().At(static_cast<std::int32_t>(t));
        std::int32_t count = store.Count();
        b.Serialize(count);
        if (!reading) {
            const auto& present = store.Present();
            for (std::size_t w = 0; w < present.size(); ++w) {
                std::uint64_t bits = present[w];
                while (bits) {
                    const int bit = __builtin_ctzll(bits);
                    // Clears the lowest set bit, so indices are written in ascending order,
                    // whatever order the components were added in. The reading side insists on
                    // that order.
                    bits &= bits - 1;
                    std::int32_t index = static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(bit));
                    b.Serialize(index);
                    info.Serialize(store.Get(index), s);
                }
            }
        } else {
            if (count < 0 || count > capacity_) throw FrameFormatError("component count out of range");
            if (info.Singleton && count > 1) throw FrameFormatError("more than one singleton " + info.Name);
            // Starts from an empty store, so components the frame held before do not survive the
            // read.
            store.Init(info.Size, capacity_);
            std::int32_t last = -1;
            for (std::int32_t k = 0; k < count; ++k) {
                std::int32_t index = 0;
                b.Serialize(index);
                // Strictly rising indices also rule out duplicates: after index 7, a second 7 or a
                // 3 is refused. The alive bits were read just before by SerializeEntities.
                if (index <= last || index >= capacity_ || !Bit(alive_, index)) throw FrameFormatError("component on a bad entity index");
                last = index;
                info.Serialize(store.Add(index), s);
            }
        }
    }
}

// Writes or rebuilds each heap slot, free ones included. Hashes and bucket chains are not in the
// stream; reading computes them again and checks the free list and the keys.
void Frame::SerializeHeap(FrameSerializer& s) {
    BitStream& b = s.Stream();
    const bool reading = s.Reading();
    const ElementTypeRegistry& el = ctx_->Elements();
    std::int32_t slots = static_cast<std::int32_t>(heap_.SlotCount());
    b.Serialize(slots);
    if (reading) {
        if (slots < 0 || slots > FrameHeap::kMaxSlots) throw FrameFormatError("heap slot count out of range");
        heap_.ResetAll();
    }
    // Matches a record's element type with the registry, including its size, because the block is
    // walked with the size held in the record.
    auto elementOf = [&](std::int32_t id, std::int32_t size) -> const ElementTypeInfo& {
        const ElementTypeInfo* info = el.Find(id);
        if (!info || info->Size != size) throw FrameFormatError("unknown heap element type");
        return *info;
    };
    for (std::int32_t slot = 0; slot < slots; ++slot) {
        CollectionRecord shape;
        std::int32_t generation = 0;
        std::uint8_t kind = 0;
        const CollectionRecord* live = nullptr;
        if (!reading) {
            // Records are read directly: live or free slot.
            const std::int32_t h = heap_.HandleOfSlot(slot);
            live = heap_.Find(h);
            // The generation sits above the slot bits of a handle and is 11 bits wide, hence the
            // limit 0x7FF on reading. It is kept for free slots too, so that later allocations
            // continue from the same value.
            generation = (h >> FrameHeap::kSlotBits) & 0x7FF;
            if (live) {
                shape = *live;
                kind = static_cast<std::uint8_t>(live->Kind);
            }
        }
        b.Serialize(generation);
        b.Serialize(kind);
        if (reading && (generation <= 0 || generation > 0x7FF || kind > 3)) throw FrameFormatError("bad heap record");
        if (kind == 0) {
            if (reading) heap_.RestoreFreeGeneration(slot, generation);
            continue;
        }
        b.Serialize(shape.KeyType);
        b.Serialize(shape.ValueType);
        b.Serialize(shape.Capacity);
        b.Serialize(shape.Count);
        b.Serialize(shape.FreeList);
        b.Serialize(shape.FreeCount);
        shape.Kind = static_cast<CollectionKind>(kind);
        if (reading) {
            const ElementTypeInfo* key = el.Find(shape.KeyType);
            if (!key) throw FrameFormatError("unknown heap element type");
            const ElementTypeInfo* value = shape.Kind == CollectionKind::Dictionary ? el.Find(shape.ValueType) : nullptr;
            if (shape.Kind == CollectionKind::Dictionary && !value) throw FrameFormatError("unknown heap element type");
            if (shape.Capacity <= 0 || shape.Capacity > (1 << 24) || shape.Count < 0 || shape.Count > shape.Capacity) throw FrameFormatError("bad collection size");
            if (shape.Kind == CollectionKind::List) {
                // Computed in 64 bits because the product can exceed 32: 2^24 elements of 128
                // bytes are 2^31. Exactly 2^30 bytes is still accepted, such as 2^24 elements of
                // 64 bytes.
                if (static_cast<std::int64_t>(shape.Capacity) * key->Size > (std::int64_t{1} << 30)) throw FrameFormatError("bad collection size");
                shape.KeySize = static_cast<std::int16_t>(key->Size);
                // A list has no free entries, so whatever the stream held in these fields is
                // replaced by the neutral values.
                shape.FreeList = -1;
                shape.FreeCount = 0;
            } else {
                // Tests for a power of two: 8 & 7 is 0 and passes, while 12 & 11 is 8 and is
                // refused.
                if ((shape.Capacity & (shape.Capacity - 1)) != 0 || shape.Capacity < 4) throw FrameFormatError("bad hash capacity");
                if (shape.FreeCount < 0 || shape.FreeCount > shape.Count || shape.FreeList < -1 || shape.FreeList >= shape.Count ||
                    (shape.FreeCount == 0) != (shape.FreeList == -1))
                    throw FrameFormatError("bad free list");
                // Same shape computation as allocation.
                const std::int32_t keyAlign = key->Align, valueSize = value ? value->Size : 0, valueAlign = value ? value->Align : 1;
                auto alignUp = [](std::int32_t v, std::int32_t a) { return (v + a - 1) / a * a; };
                // An entry starts with two 4-byte numbers, the next index and the hash, so the key
                // begins at 8 or later and the alignment is at least 4. A key of size and
                // alignment 8 with a 4-byte value gives key offset 8, value offset 16 and entry
                // size 24, since 20 is rounded up to a multiple of 8.
                const std::int32_t align = std::max({keyAlign, valueAlign, 4});
                const std::int32_t keyOff = alignUp(8, keyAlign);
                const std::int32_t valOff = valueSize > 0 ? alignUp(keyOff + key->Size, valueAlign) : keyOff + key->Size;
                shape.KeySize = static_cast<std::int16_t>(key->Size);
                shape.ValueSize = static_cast<std::int16_t>(valueSize);
                shape.KeyOffset = static_cast<std::int16_t>(keyOff);
                shape.ValueOffset = static_cast<std::int16_t>(valOff);
                shape.EntrySize = static_cast<std::int16_t>(alignUp(valOff + valueSize, align));
                if (static_cast<std::int64_t>(shape.Capacity) * shape.EntrySize > (std::int64_t{1} << 30)) throw FrameFormatError("bad collection size");
            }
            if (!heap_.RestoreRecord(slot, generation, shape)) throw FrameFormatError("frame heap full while restoring");
            live = heap_.Find(heap_.HandleOfSlot(slot));
        }
        // From here on writing and reading share the code; when reading, the elements go straight
        // into the restored record's block.
        CollectionRecord& r = *const_cast<CollectionRecord*>(live);
        const ElementTypeInfo& keyInfo = elementOf(r.KeyType, r.KeySize);
        if (r.Kind == CollectionKind::List) {
            const std::size_t bytes = static_cast<std::size_t>(r.Count) * static_cast<std::size_t>(r.KeySize);
            if (keyInfo.Raw && reading)
                b.ReadBytes(heap_.Block(r), bytes);
            else if (keyInfo.Raw)
                b.WriteBytes(heap_.Block(r), bytes);
            else
                for (std::int32_t i = 0; i < r.Count; ++i) keyInfo.Serialize(heap_.Block(r) + static_cast<std::ptrdiff_t>(i) * r.KeySize, s);
            continue;
        }
        const ElementTypeInfo* valueInfo = r.Kind == CollectionKind::Dictionary ? &elementOf(r.ValueType, r.ValueSize) : nullptr;
        // Seven bytes is the largest key that fits with the used byte into one 64-bit value.
        if (!reading && keyInfo.Raw && r.KeySize <= 7 && (!valueInfo || valueInfo->Raw)) {
            // Writing raw entries (the common case of checksums): the used byte and a small key go
            // out as one value; the same bits as the general loop below.
            for (std::int32_t i = 0; i < r.Count; ++i) {
                std::byte* entry = heap_.EntryKey(r, i) - r.KeyOffset;
                if (heap_.EntryLive(r, i)) {
                    const std::byte* key = heap_.EntryKey(r, i);
                    std::uint64_t v = 0;
                    if (r.KeySize == 4) {  // fixed-size loads: a variable memcpy would stall on the stack
                        std::uint32_t k;
                        std::memcpy(&k, key, 4);
                        v = k;
                    } else {
                        for (std::int32_t k = 0; k < r.KeySize; ++k) v |= static_cast<std::uint64_t>(std::to_integer<std::uint8_t>(key[k])) << (8 * k);
                    }
                    // The used byte is the low 8 bits and the key follows: a 4-byte key of 5 goes
                    // out as 0x501 in 40 bits. Any change to the general loop's format has to be
                    // made here as well, or snapshots could not be read back.
                    b.WriteBits(1 | (v << 8), 8 + 8 * r.KeySize);
                    if (valueInfo) b.WriteBytes(heap_.EntryValue(r, i), static_cast<std::size_t>(r.ValueSize));
                } else {
                    std::int32_t next = 0;
                    std::memcpy(&next, entry, 4);
                    b.WriteBits(0, 8);
                    b.Serialize(next);
                }
            }
            continue;
        }
        for (std::int32_t i = 0; i < r.Count; ++i) {
            std::uint8_t used = heap_.EntryLive(r, i) ? 1 : 0;
            b.Serialize(used);
            std::byte* entry = heap_.EntryKey(r, i) - r.KeyOffset;
            if (used) {
                auto visit = [&](const ElementTypeInfo& info, std::byte* p, std::int32_t size) {
                    if (!info.Raw)
                        info.Serialize(p, s);
                    else if (reading)
                        b.ReadBytes(p, static_cast<std::size_t>(size));
                    else
                        b.WriteBytes(p, static_cast<std::size_t>(size));
                };
                visit(keyInfo, heap_.EntryKey(r, i), r.KeySize);
                if (valueInfo) visit(*valueInfo, heap_.EntryValue(r, i), r.ValueSize);
                if (reading) {
                    // The hash comes from the key bytes just read, not from the stream. The mask
                    // keeps it at 0 or above, so it cannot be mistaken for the -1 that marks a
                    // free entry below.
                    const std::int32_t h = static_cast<std::int32_t>(HashKeyBytes(heap_.EntryKey(r, i), static_cast<std::size_t>(r.KeySize)) & 0x7FFFFFFFu);
                    std::memcpy(entry + 4, &h, 4);
                }
            } else {
                std::int32_t next = 0;
                std::memcpy(&next, entry, 4);
                b.Serialize(next);
                if (reading) {
                    // The range check comes before the link is stored, because the walk below
                    // follows it as an index; -1 ends the list.
                    if (next < -1 || next >= r.Count) throw FrameFormatError("bad free list");
                    std::memcpy(entry, &next, 4);
                    const std::int32_t h = -1;
                    std::memcpy(entry + 4, &h, 4);
                }
            }
        }
        if (reading) {
            // The free list must visit exactly FreeCount free entries without a cycle.
            std::int32_t n = 0;
            for (std::int32_t i = r.FreeList; i >= 0; ++n) {
                // The counter stops a cycle. With FreeCount 2, the chain 3, 1, -1 ends with n = 2,
                // while 3, 1, 3, 1 throws once n reaches 3.
                if (n > r.FreeCount || heap_.EntryLive(r, i)) throw FrameFormatError("bad free list");
                std::memcpy(&i, heap_.EntryKey(r, i) - r.KeyOffset, 4);
            }
            std::int32_t freeEntries = 0;
            for (std::int32_t i = 0; i < r.Count; ++i) freeEntries += heap_.EntryLive(r, i) ? 0 : 1;
            // The walk and the count of free entries must both match FreeCount; together they show
            // that no free entry is left off the list.
            if (n != r.FreeCount || freeEntries != r.FreeCount) throw FrameFormatError("bad free list");
            // Keys must be unique.
            heap_.RebuildBuckets(r);
            for (std::int32_t i = 0; i < r.Count; ++i)
                if (heap_.EntryLive(r, i) && heap_.HashFind(r, heap_.EntryKey(r, i)) != i) throw FrameFormatError("duplicate key");
        }
    }
}

std::vector<std::uint8_t> Frame::Snapshot() {
    BitStream w;
    FrameSerializer s(w, this);
    Serialize(s);
    return w.ToArray();
}

// Reads into a temporary frame and copies it over only after the whole stream was accepted, so bad
// bytes leave this frame unchanged and return false with the message in error, if given.
bool Frame::Restore(std::span<const std::uint8_t> bytes, std::string* error) {
    Frame temp(*ctx_);
    try {
        BitStream r = BitStream::ReaderView(bytes);
        FrameSerializer s(r, &temp);
        temp.Serialize(s);
    } catch (const std::exception& ex) {
        if (error) *error = ex.what();
        return false;
    }
    // The verified flag is not in the stream, and CopyFrom would take the temporary frame's value,
    // so this frame's own is put back.
    const bool verified = verified_;
    CopyFrom(temp);
    verified_ = verified;
    return true;
}

// Hashes exactly the bytes Serialize writes, so state left out there, such as culled flags and
// player commands, cannot make two checksums differ. The scratch stream is reused between calls,
// which means one frame must not compute checksums on two threads at once.
std::uint64_t Frame::CalculateChecksum() {
    scratch_.Reset();
    FrameSerializer s(scratch_, this);
    Serialize(s);
    const auto bytes = scratch_.Bytes();
    return ChecksumBytes(bytes.data(), bytes.size());
}

}  // namespace lockstep

namespace lockstep {

// Gives one named checksum per section of the state, in the order Serialize writes them. Comparing
// the lists of two frames entry by entry shows which section, down to the component type, differs.
std::vector<std::pair<std::string, std::uint64_t>> Frame::PartChecksums() {
    std::vector<std::pair<std::string, std::uint64_t>> parts;
    auto part = [&](std::string name, auto&& write) {
        // Each part starts from an empty stream, so a difference in one section does not carry
        // over into the checksums after it.
        scratch_.Reset();
        FrameSerializer s(scratch_, this);
        write(s);
        const auto bytes = scratch_.Bytes();
        parts.emplace_back(std::move(name), ChecksumBytes(bytes.data(), bytes.size()));
    };
    part("tick", [&](FrameSerializer& s) { s.Stream().Serialize(number_); });
    part("globals", [&](FrameSerializer& s) { ctx_->Layout().Serialize(globals_.data(), s); });
    part("entities", [&](FrameSerializer& s) { SerializeEntities(s); });
    for (std::size_t t = 0; t < stores_.size(); ++t)
        part("component " + ctx_->Components().At(static_cast<std::int32_t>(t)).Name,
             [&](FrameSerializer& s) { SerializeComponents(s, static_cast<std::int32_t>(t)); });
    part("heap", [&](FrameSerializer& s) { SerializeHeap(s); });
    part("frame handles", [&](FrameSerializer& s) {
        s.Stream().Serialize(dynamicPolygons_.Ptr);
        s.Stream().Serialize(playerData_.Ptr);
    });
    return parts;
}

}  // namespace lockstep
