#pragma once
// Items, their stock pools and pick-up (Sim::ItemSystem), and the item crates
// (Sim::Flow::ItemCrateSystem). The crate system completes the data model's Sim::ItemCrateSystem,
// which keeps a crate's drop list with the crate component, and keeps its list name
// "Sim.ItemCrateSystem"; it is created with the item system made just before it.
//
// Item entities are never destroyed: every (type, level) has one pool entity whose list holds
// the parked items (at ItemEntityStockPool::StockPosition). Spawning pops the pool's last item
// (making one when the pool is empty), picking up pushes it back.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Random.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/model/Components.h"
#include "sim/model/ReactingSystems.h"
#include "sim/model/Records.h"
#include "sim/model/Signals.h"
#include "tables/ItemTables.h"

namespace Sim {

namespace Utilities {

// Weighted choice: running sums of the weights (added as 32-bit unsigned, so they wrap without
// undefined overflow, compared as signed), one draw peek in [0, T] inclusive (T the total; the
// stream is drawn once even for an empty list), the first index whose sum is >= peek; -1 when
// there is none (an empty list). The first entry thus wins one value more than its weight.
std::int32_t GetWeightedRandomIndex(lockstep::RNGSession& stream, const std::vector<std::int32_t>& weights);

}  // namespace Utilities

class ItemSystem : public lockstep::SystemBase,
                   public ISignalOnItemSpawn,
                   public ISignalOnItemDrop,
                   public ISignalOnCharacterDestroy,
                   public ISignalOnEnterBattleState {
public:
    // Items glide at this many units per second.
    static constexpr lockstep::FP GlideSpeed = lockstep::FP(8);
    // Physics layer 14: the items' colliders.
    static constexpr std::int32_t ItemLayerMask = 0x4000;
    // An item whose x is below this was parked earlier in the tick.
    static constexpr lockstep::FP TakenX = lockstep::FP(-5000);

    ItemSystem() : SystemBase("Sim.ItemSystem") {}

    // Start-up: the prototype cache, the opening scatter (a stream of its own seeded with the
    // configuration's Seed), the players' looting handles cleared, the skill-point warm-up.
    void OnInit(lockstep::Frame& f) override;
    // The looting dictionaries of every player are freed (looting resumes with new ones).
    void OnDisabled(lockstep::Frame& f) override;
    // Glide in every state; looting only in Playing.
    void Update(lockstep::Frame& f) override;

    void OnItemSpawn(Frame& f, lockstep::FPVector2 position, Sim::ItemType itemType, std::int32_t itemGrade,
                     NullableFPVector2 offset) override;
    void OnItemDrop(Frame& f, lockstep::FPVector2 position, std::int32_t dropEventId, NullableFPVector2 offset) override;
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;
    void OnEnterBattleState(Frame& f, lockstep::EntityRef entity, Sim::PlayerBattleState battleState, Character* character,
                            Player* player) override;

    // The direction an item of the type is thrown when spawned: 2.0 along GetUp(n x raw 1143)
    // with n 45 (skill point), 135 (shield), 225 (heal kit), 315 (robot power); else zero.
    static lockstep::FPVector2 GetBuiltInOffset(Sim::ItemType type);

    // A new item entity of (type, level) from its prototype, cullable, at position, gliding to
    // the navmesh-safe position + offset (resting at position for a zero offset). None, with one
    // error line, when the asset database lacks the prototype or the frame is full.
    lockstep::EntityRef CreateItem(Frame& f, lockstep::FPVector2 position, Sim::ItemType type, std::int32_t level,
                                   lockstep::FPVector2 offset);
    // One item of the identifier made at (0, 0) and parked in its pool (none when it cannot be made).
    lockstep::EntityRef CreateItemStock(Frame& f, const ItemIdentifier& identifier);
    // The pool entity of the identifier, made (with an empty list) when the frame has none.
    lockstep::EntityRef GetOrCreateItemStockContainer(Frame& f, const ItemIdentifier& identifier);
    // The number of items parked in the identifier's pool (0 without pool).
    static std::int32_t StockCount(Frame& f, const ItemIdentifier& identifier);

    // One entry per group of the event (a group whose chosen row has a negative type gives
    // none), drawing once per group from the stream; an event without rows draws nothing. The
    // table scans are cached on the system (they depend only on the table).
    std::vector<ItemIdentifier> SolveItemDropEvent(lockstep::RNGSession& stream, std::int32_t dropEventId);
    // The same into `out` (cleared first), a list the caller keeps: a drop allocates nothing.
    void SolveItemDropEvent(lockstep::RNGSession& stream, std::int32_t dropEventId, std::vector<ItemIdentifier>& out);

    // The asset path of the item prototype of (type, level).
    static std::string PrototypePath(Sim::ItemType type, std::int32_t level);

    // The pick-up of one item by a player (the old robot power thrown out, OnItemGained signal
    // and event, the player's gain, the end effect of speed-up and search boxes, parked).
    void PickUp(Frame& f, lockstep::EntityRef playerEntity, Player& player, lockstep::EntityRef itemEntity);

private:
    const lockstep::EntityPrototypeAsset* GetItemEntityPrototype(Frame& f, Sim::ItemType type, std::int32_t level);
    void CacheEntityPrototype(Frame& f);
    void PlaceOpeningItems(Frame& f);
    void UpdateLooting(Frame& f);
    // The spawn of one item (also when raised by this system's own handlers).
    void Spawn(Frame& f, lockstep::FPVector2 position, Sim::ItemType itemType, std::int32_t itemGrade, NullableFPVector2 offset);

    // Caches of the instance, rebuilt the same on every machine; never part of the frame.
    std::map<std::pair<std::int32_t, std::int32_t>, const lockstep::EntityPrototypeAsset*> prototypes_;
    std::map<std::int32_t, std::vector<std::int32_t>> itemDropGroups_;
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<ItemDropEventTableRow>> itemDrops_;
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>> itemDropWeights_;
};

namespace Flow {

inline constexpr std::string_view kItemCratePrototypePath = "Resources/DB/ItemCrate|EntityPrototype";

// Breakable crates: the opening crates of the map, their content, its release when a crate (a
// field crate, a train container or an air-drop box) is destroyed, and the regrowth of wrecks.
//
// Start-up: the rule set's DropCount rows by grade (highest first, each grade permuted on a
// stream of its own seeded with the configuration's Seed) place crates of the ItemCrate rows of
// the rule set's ItemCrateID on the map's DropObjectPoints: per DropCount row up to Count crates
// of the rows whose ObjectType is its Type, a candidate and a point of its drop group drawn
// uniformly from that stream (a candidate whose group has no point left leaves the choice). Each
// crate's content is solved at once on the match stream and its items parked ahead in their pools.
// A destroyed crate releases its content (the type's built-in offsets, plus 7 units to the
// attacker's side and 1 back for a train car), or, without a content list, its drop event; a
// crate without wreckage record vanishes (its collider goes), one with it stays as a wreck, and
// the wreck becomes a full crate again when the danger zone enters one of its RegenPhases. A
// crate that is still standing at such a phase is left as it is (no solve, no event).
// The per-tick work is empty.
class ItemCrateSystem : public Sim::ItemCrateSystem,
                        public ISignalOnItemCrateDestroyed,
                        public ISignalFillItemCrate,
                        public ISignalOnDangerZonePhaseChanged,
                        public ISignalOnEnterBattleState {
public:
    // Items of a destroyed train car fall this far out on the attacker's side.
    static constexpr lockstep::FP TrainSideDistance = lockstep::FP(7);

    explicit ItemCrateSystem(ItemSystem* itemSystem) : itemSystem_(itemSystem) {}
    ItemSystem* Items() const { return itemSystem_; }

    void OnInit(lockstep::Frame& f) override;
    void OnItemCrateDestroyed(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;
    // The signal's form of FillItemCrate (raised by the train for its containers).
    void FillItemCrate(Frame& f, ItemCrate* itemCrate, std::int32_t itemDropEventId) override;
    void OnDangerZonePhaseChanged(Frame& f, DangerZone dangerZone) override;
    // A knocked-down player's looting progress is emptied.
    void OnEnterBattleState(Frame& f, lockstep::EntityRef entity, Sim::PlayerBattleState battleState, Character* character,
                            Player* player) override;

    // A field crate of the row at the position and rotation (cullable, appearance FieldDrop, a
    // wreckage record when the row has RegenPhase entries), not filled. Null, with one error
    // line, when the asset database lacks the crate prototype or the row's Id has no row.
    static ItemCrate* SpawnOnFieldItemCrate(Frame& f, lockstep::FPVector2 position, lockstep::FP rotation, const ItemCrateTableRow& row);
    // Makes the entity a crate of the ItemCrate row: an object character, health of the crate
    // hit points (shown over the head when the row says so), a crate with the row's Id and drop
    // event and an empty list. Components the entity has already stay as they are. Null, with
    // one error line, when the table has no row of crateId.
    static ItemCrate* AttachItemCrate(Frame& f, lockstep::EntityRef entity, std::int32_t crateId);
    // The crate's drop event is set, solved on the match stream, and every item appended to
    // its content and parked ahead in its pool (items already in the list stay).
    void FillItemCrate(Frame& f, lockstep::EntityRef crate, std::int32_t itemDropEventId);
    // CalculateHP(base, Config "AirDropBoxHP_Add", the human players' average pilot level).
    static std::int32_t CrateHitPoints(Frame& f, std::int32_t base);

private:
    void PlaceOpeningCrates(Frame& f);

    ItemSystem* itemSystem_;
};

}  // namespace Flow

}  // namespace Sim
