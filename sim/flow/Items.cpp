// Items, their pools, the opening scatter, the glide, looting and death drops (ItemSystems.h).
#include <algorithm>
#include <string>
#include <utility>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/Configs.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/RandomIndexes.h"
#include "sim/enums/EnumTraits.h"
#include "sim/flow/ItemSystems.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

// Pi / 180 cut down to 16 fraction bits. As an exact raw value it gives the same angle on every
// machine: 45 x 1143 = 51435 raw, about 0.785 rad.
constexpr FP kDegreeToRadian = FP::FromRaw(1143);
constexpr FP kEffectRotation = FP::FromRaw(205887);  // pi
constexpr std::int32_t kItemSpeedUpEnd = 303, kItemPlayerSearchEnd = 304;

// The navmesh-safe resting point; a match without its mesh keeps the aimed point (one error
// line) rather than throwing inside the tick.
FPVector2 SafeTarget(Frame& f, FPVector2 from, FPVector2 to) {
    try {
        return Utilities::GetSafetyNavmeshPosition(f, from, to);
    } catch (const std::exception& e) {
        Diagnostics::LogErrorOnce("ItemSystem.NavMesh", std::string("[ItemSystem] ") + e.what() + ": items rest where they are aimed");
        return to;
    }
}

// Levels of these types share one prototype path, yet the prototype cache and the stock pools
// still tell the levels apart. A HealKit of level 1 therefore misses the entry cached for level 0,
// looks up the same path and gets an entry of its own.
bool HasNoLevelInPath(Sim::ItemType type) {
    return type == Sim::ItemType::HealKit || type == Sim::ItemType::SpeedUp || type == Sim::ItemType::PlayerSearch ||
           type == Sim::ItemType::Grimoire;
}

// Walks culled players too, so no dictionary is left behind in the frame. Clearing the handle
// matters as much as freeing it: UpdateLooting allocates a new dictionary only when the pointer is
// 0, and would otherwise go on with the freed one.
void FreeLooting(Frame& f) {
    f.FilterWithoutCulling<Player>().Each([&](EntityRef, Player* player) {
        auto handle = player->Looting();
        if (handle.Ptr != 0) f.FreeCollection(handle);
        player->SetLooting({});
    });
}

}  // namespace

// The level digits follow the type text directly, so level 3 of a levelled type ends in
// "3|EntityPrototype", while the types of HasNoLevelInPath go straight on to the bar.
std::string ItemSystem::PrototypePath(Sim::ItemType type, std::int32_t level) {
    std::string path = "Resources/DB/Items/" + rk::EnumToString(type);
    if (!HasNoLevelInPath(type)) path += std::to_string(level);
    return path + "|EntityPrototype";
}

// The four types get directions 90 degrees apart, so a heal kit, a shield, a skill point and a
// robot power dropped at one point glide to separate places. A type that falls to the default
// rests where it spawns.
FPVector2 ItemSystem::GetBuiltInOffset(Sim::ItemType type) {
    std::int32_t n = 0;
    switch (type) {
        case Sim::ItemType::PilotSkillPoint: n = 45; break;
        case Sim::ItemType::Shield: n = 135; break;
        case Sim::ItemType::HealKit: n = 225; break;
        case Sim::ItemType::RobotPower: n = 315; break;
        default: return FPVector2{};
    }
    return Utilities::GetUp(kDegreeToRadian * n) * FP(2);
}

// Only found prototypes are cached; a miss is looked up again at the next call. The map holds
// plain pointers into the asset database, so the database must outlive this system.
const lockstep::EntityPrototypeAsset* ItemSystem::GetItemEntityPrototype(Frame& f, Sim::ItemType type, std::int32_t level) {
    const auto key = std::pair{static_cast<std::int32_t>(type), level};
    if (auto it = prototypes_.find(key); it != prototypes_.end() && it->second) return it->second;
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const std::string path = PrototypePath(type, level);
    const auto* prototype = db ? db->Get<lockstep::EntityPrototypeAsset>(path) : nullptr;
    if (prototype) prototypes_[key] = prototype;
    return prototype;
}

// Results are ignored here: the calls just fill the cache. A type or level not listed, such as
// Grimoire, is looked up when it is first created.
void ItemSystem::CacheEntityPrototype(Frame& f) {
    GetItemEntityPrototype(f, Sim::ItemType::HealKit, 0);
    for (Sim::ItemType type : {Sim::ItemType::Shield, Sim::ItemType::PilotSkillPoint, Sim::ItemType::RobotPower})
        for (std::int32_t level = 1; level <= 4; ++level) GetItemEntityPrototype(f, type, level);
    GetItemEntityPrototype(f, Sim::ItemType::SpeedUp, 0);
    GetItemEntityPrototype(f, Sim::ItemType::PlayerSearch, 0);
}

EntityRef ItemSystem::CreateItem(Frame& f, FPVector2 position, Sim::ItemType type, std::int32_t level, FPVector2 offset) {
    const auto* prototype = GetItemEntityPrototype(f, type, level);
    if (!prototype) {
        Diagnostics::LogErrorOnce("ItemSystem.Prototype." + PrototypePath(type, level),
                                  "[ItemSystem.CreateItem] the asset database lacks " + PrototypePath(type, level) + ": no item is made");
        return EntityRef{};
    }
    const EntityRef e = lockstep::CreateEntity(f, *prototype);
    if (!f.Exists(e)) return EntityRef{};
    // Starts from the component the prototype made, because Set writes the whole Item. Type, Level
    // and LootingDuration are not written from the arguments; they stay as the prototype has them,
    // and PickUp later picks the pool by them.
    Item item;
    if (const Item* made = std::as_const(f).TryGet<Item>(e)) item = *made;
    item.EntityRef = e;
    // A zero offset skips the navmesh query. The target is then the item's own position, which
    // Update reaches and clears at once.
    item.TargetPosition = offset == FPVector2{} ? position : SafeTarget(f, position, position + offset);
    f.Set(e, item);
    // Only the position is replaced; whatever else the prototype's transform holds is kept.
    Transform2D transform;
    if (const Transform2D* made = std::as_const(f).TryGet<Transform2D>(e)) transform = *made;
    transform.Position = position;
    f.Set(e, transform);
    f.SetCullable(e, true);
    return e;
}

// Linear search over the pool entities, culled ones included; the first match on both level and
// type wins. A pool is made only after the search found none, which keeps one pool per identifier.
EntityRef ItemSystem::GetOrCreateItemStockContainer(Frame& f, const ItemIdentifier& identifier) {
    EntityRef found;
    f.FilterWithoutCulling<ItemEntityStockPool>().Each([&](EntityRef e, ItemEntityStockPool* pool) {
        if (!f.Exists(found) && pool->ItemIdentifier.Level == identifier.Level && pool->ItemIdentifier.Type == identifier.Type) found = e;
    });
    if (f.Exists(found)) return found;
    const EntityRef e = f.Create();
    if (!f.Exists(e)) return EntityRef{};
    ItemEntityStockPool pool;
    pool.ItemIdentifier = identifier;
    // The list is allocated in the frame and its handle stored before the pool is added, so the
    // component never exists without a list.
    pool.SetStockEntities(f.AllocateList<EntityRef>(ItemEntityStockPool::InitialCapacity));
    f.Add(e, pool);
    return e;
}

// Adds up the lists of the matching pools; a pool whose list does not resolve counts as 0.
std::int32_t ItemSystem::StockCount(Frame& f, const ItemIdentifier& identifier) {
    std::int32_t count = 0;
    f.FilterWithoutCulling<ItemEntityStockPool>().Each([&](EntityRef, ItemEntityStockPool* pool) {
        if (pool->ItemIdentifier.Level != identifier.Level || pool->ItemIdentifier.Type != identifier.Type) return;
        lockstep::HeapList<EntityRef> list;
        if (f.TryResolveList(pool->stockEntities(), list)) count += list.Count();
    });
    return count;
}

EntityRef ItemSystem::CreateItemStock(Frame& f, const ItemIdentifier& identifier) {
    const EntityRef poolEntity = GetOrCreateItemStockContainer(f, identifier);
    const EntityRef item = CreateItem(f, FPVector2{}, identifier.Type, identifier.Level, FPVector2{});
    // Fetched after CreateItem, so no component pointer is held across the making of an entity.
    // When the item could not be made the pool still stays, empty, for a later attempt.
    ItemEntityStockPool* pool = f.TryGet<ItemEntityStockPool>(poolEntity);
    if (!f.Exists(item) || !pool) return EntityRef{};
    pool->Push(f, item);
    return item;
}

void ItemSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    // Runs before the scatter, so the opening spawns find the usual prototypes already cached.
    CacheEntityPrototype(f);
    PlaceOpeningItems(f);
}

void ItemSystem::PlaceOpeningItems(Frame& f) {
    const RuntimeConfig* config = f.RuntimeConfig();
    const auto& ruleSets = Tables::RuleSet();
    const auto& dropCounts = Tables::DropCount();
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const auto* map = config ? f.FindAsset<lockstep::MapAsset>(config->Map) : nullptr;
    const SpawnPositionSpec* spec = map && db ? FindSpawnPositionSpec(*db, *map) : nullptr;
    const RuleSetTableRow* ruleSet = ruleSets && config ? (*ruleSets)[config->RuleSetID] : nullptr;
    const auto* counts = dropCounts && ruleSet ? dropCounts->GetByID(ruleSet->DropCountID) : nullptr;
    // Past this line config is known to be set, since counts can only come from a rule set found
    // through it; the code below relies on that. Returning here also skips the looting reset and
    // the warm-up at the end.
    if (!spec || !counts || counts->empty()) return;

    // Rows by grade, highest first; points by drop group (file order).
    std::map<std::int32_t, std::vector<DropCountTableRow>, std::greater<>> byGrade;
    for (const DropCountTableRow* row : *counts) byGrade[row->Grade].push_back(*row);
    std::map<std::int32_t, std::vector<FPVector2>> points;
    // Counts the free points of all groups together. Each placed item uses up one point, so this
    // reaches 0 exactly when no group has a point left.
    std::int32_t allowed = 0;
    for (const auto& p : spec->DropItemPoints) {
        points[p.DropGroup].push_back(p.Position);
        ++allowed;
    }

    // The order of draws is part of the result: first one permutation per grade, then for each
    // attempt a weighted choice and, if its group has a point, a point draw. An added, dropped or
    // moved draw changes the layout for the same seed.
    lockstep::RNGSession stream(config->Seed);
    std::vector<DropCountTableRow> order;
    // With rows A and B of grade 3 permuted to 1, 0 and one row C of grade 2, the order is B, A,
    // C. Higher grades thus get their points before lower ones can use them up.
    for (const auto& [grade, rows] : byGrade)
        for (std::int32_t i : Utilities::GetRandomIndexes(stream, static_cast<std::int32_t>(rows.size())))
            order.push_back(rows[static_cast<std::size_t>(i)]);

    const auto& dropTable = Tables::Drop();
    for (const DropCountTableRow& row : order) {
        if (!dropTable) break;
        std::vector<DropTableRow> candidates;
        for (const DropTableRow& d : dropTable->Rows())
            if (d.Grade == row.Grade && d.DropType == row.Type) candidates.push_back(d);
        std::int32_t placed = 0;
        // Stops when the row's Count is placed, when the map has no free point, or when no
        // candidate is left, so a row may place fewer than Count.
        while (!candidates.empty() && allowed > 0 && placed < row.Count) {
            std::vector<std::int32_t> weights;
            for (const DropTableRow& d : candidates) weights.push_back(d.Rate);
            const std::int32_t chosen = Utilities::GetWeightedRandomIndex(stream, weights);
            if (chosen < 0) break;
            // A copy, because the candidate may be erased below while its DropGroup is still
            // needed.
            const DropTableRow pick = candidates[static_cast<std::size_t>(chosen)];
            auto group = points.find(pick.DropGroup);
            if (group != points.end() && !group->second.empty()) {
                auto& list = group->second;
                const std::int32_t at = stream.Next(0, static_cast<std::int32_t>(list.size()));
                const FPVector2 point = list[static_cast<std::size_t>(at)];
                // Removing the point keeps two opening items from sharing it. The rest keep their
                // order, so later draws index the same list on every machine.
                list.erase(list.begin() + at);
                // The empty offset makes Spawn use the built-in one, so a shield, for example,
                // glides 2 units away from the map point rather than resting on it.
                f.Signals().OnItemSpawn(point, static_cast<Sim::ItemType>(pick.DropType), pick.Grade, {});
                ++placed;
                --allowed;
            } else {
                // The group has no point left, so this candidate leaves the choice and the weights
                // are rebuilt without it. Nothing counts as placed, but the weighted draw has been
                // spent.
                candidates.erase(candidates.begin() + chosen);
                points.erase(pick.DropGroup);
            }
        }
    }

    FreeLooting(f);
    // Half the player count, rounded down: 7 players give 3 parked skill points of level 2. This
    // comes after the scatter, so opening spawns cannot take them.
    const std::int32_t warm = static_cast<std::int32_t>(config->Players.size()) / 2;
    for (std::int32_t i = 0; i < warm; ++i) CreateItemStock(f, ItemIdentifier{2, Sim::ItemType::PilotSkillPoint});
}

void ItemSystem::OnDisabled(lockstep::Frame& frame) { FreeLooting(static_cast<Frame&>(frame)); }

void ItemSystem::OnItemSpawn(Frame& f, FPVector2 position, Sim::ItemType itemType, std::int32_t itemGrade, NullableFPVector2 offset) {
    Spawn(f, position, itemType, itemGrade, offset);
}

void ItemSystem::Spawn(Frame& f, FPVector2 position, Sim::ItemType itemType, std::int32_t itemGrade, NullableFPVector2 offset) {
    // No offset and a zero offset differ: without a value the type's built-in throw applies, while
    // an explicit zero leaves the item at position.
    const FPVector2 glide = offset.HasValue() ? offset.Value : GetBuiltInOffset(itemType);
    const ItemIdentifier id{itemGrade, itemType};
    const EntityRef poolEntity = GetOrCreateItemStockContainer(f, id);
    ItemEntityStockPool* pool = f.TryGet<ItemEntityStockPool>(poolEntity);
    if (!pool) return;
    if (pool->IsEmpty(f)) {
        if (!f.Exists(CreateItemStock(f, id))) return;  // no prototype: nothing spawned (logged)
        // Fetched again because CreateItemStock made an entity and pushed to this pool.
        pool = f.TryGet<ItemEntityStockPool>(poolEntity);
        if (!pool || pool->IsEmpty(f)) return;
    }
    const EntityRef e = pool->Pop(f);
    Transform2D* transform = f.TryGet<Transform2D>(e);
    Item* item = f.TryGet<Item>(e);
    if (!transform || !item) return;
    transform->Position = position;
    // The position was written through a pointer, so the move is reported by hand; otherwise a
    // later overlap query could still find the item at its parking place.
    f.MarkMoved(e);
    const FPVector2 target = glide == FPVector2{} ? position : SafeTarget(f, position, position + glide);
    if ((item = f.TryGet<Item>(e))) item->TargetPosition = target;
}

void ItemSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    // The distance covered this tick. At a tick of 1/32 s it is 0.25, so an item thrown 2 units
    // arrives in about 8 ticks.
    const FP step = GlideSpeed * f.DeltaTime();
    auto movedLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& moved = *movedLease;
    f.Filter<Item, Transform2D>().Each([&](EntityRef e, Item* item, Transform2D* transform) {
        if (!item->TargetPosition.HasValue()) return;
        moved.push_back(e);
        const FPVector2 target = item->TargetPosition.Value;
        const FPVector2 delta = target - transform->Position;
        if (delta.Magnitude() > step) {
            transform->Position = transform->Position + delta.Normalized() * step;
        } else {
            // Within one step the item snaps to its target instead of overshooting. Clearing the
            // target makes later ticks skip the item, so resting items are not reported as moved.
            transform->Position = target;
            item->TargetPosition.Clear();
        }
    });
    // Done before looting, so this tick's overlap queries work with the new item positions. Items
    // that arrived this tick are included.
    for (const EntityRef e : moved) f.MarkMoved(e);
    if (f.Global()->GameState == Sim::GameState::Playing) UpdateLooting(f);
}

// Matches each player's dictionary (item to seconds looted) with the items now overlapped: an
// entry without overlap is removed, one with overlap gains dt and may be picked up, and a new
// overlap enters at 0.
void ItemSystem::UpdateLooting(Frame& f) {
    const FP dt = f.DeltaTime();
    // Positions are only read here: through the const frame, so the physics index does not see
    // every player (and every item looked at) as moved and refresh them before the next query.
    const Frame& cf = f;
    // Players are listed before any looting, because a pick-up can create entities and should not
    // do so inside the filter. The order of the list also decides who gets an item that two
    // players complete in the same tick.
    auto playersLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& players = *playersLease;
    cf.Filter<Character, Player, Transform2D>().Each([&](EntityRef e, const Character*, const Player*, const Transform2D*) { players.push_back(e); });
    auto hitsLease = rk::ThreadScratch<lockstep::Hit2D>().Borrow();
    std::vector<lockstep::Hit2D>& hits = *hitsLease;
    auto candidatesLease = rk::ThreadScratch<std::pair<EntityRef, FP>>().Borrow();
    std::vector<std::pair<EntityRef, FP>>& candidates = *candidatesLease;
    auto entriesLease = rk::ThreadScratch<std::pair<EntityRef, FP>>().Borrow();
    std::vector<std::pair<EntityRef, FP>>& entries = *entriesLease;
    for (const EntityRef e : players) {
        Player* player = f.TryGet<Player>(e);
        if (!player) continue;
        if (player->Looting().Ptr == 0) player->SetLooting(f.AllocateDictionary<EntityRef, FP>(4));
        const auto handle = player->Looting();
        const Character* character = f.TryGet<Character>(e);
        // This skips the player before any matching, so a locked or non-collidable player keeps
        // the progress made so far, neither gaining nor losing any.
        if (!character || character->LootingLock.Value || !IsCollidable(f, *character, nullptr)) continue;
        lockstep::HeapDictionary<EntityRef, FP> looting;
        if (!f.TryResolveDictionary(handle, looting)) continue;
        const FPVector2 at = cf.TryGet<Transform2D>(e)->Position;
        Utilities::SkillOverlapShape(f, at, FP::Zero, Consts::NormalShape, ItemLayerMask, 2 | 8, hits);
        // Both must be empty: without hits, old entries still have to be removed below.
        if (hits.empty() && looting.Count() == 0) continue;

        candidates.clear();
        for (const lockstep::Hit2D& hit : hits) {
            const Item* item = f.TryGet<Item>(hit.Entity);
            if (!item || !IsFascinatingItem(f, *player, item->Type, item->Level)) continue;
            // One entity can appear in several hits; it must be listed once, or the copy left
            // after the erase below would put its progress back to 0.
            if (std::none_of(candidates.begin(), candidates.end(), [&](const auto& c) { return c.first == hit.Entity; }))
                candidates.emplace_back(hit.Entity, item->LootingDuration);
        }
        CharacterBuff* hookBuff = nullptr;
        const bool hook = TryGetBuff(f, *character, Sim::CharacterBuffType::HookPassiveReady, hookBuff);
        entries.clear();
        // Works on a copy, because the loop removes and sets entries in the dictionary itself.
        looting.ForEach([&](const EntityRef& k, FP& v) { entries.emplace_back(k, v); });
        for (auto& entry : entries) {
            const EntityRef itemEntity = entry.first;
            FP& seconds = entry.second;
            auto c = std::find_if(candidates.begin(), candidates.end(), [&](const auto& x) { return x.first == itemEntity; });
            // The item is out of reach or no longer wanted. Its progress is dropped, so coming
            // back starts from 0.
            if (c == candidates.end()) {
                looting.Remove(itemEntity);
                continue;
            }
            // The buff takes half a second off: 1.5 becomes 1.0. A duration of 0.5 or less is then
            // met on the tick after first contact.
            const FP needed = hook ? c->second - FP::_0_5 : c->second;
            seconds = seconds + dt;
            if (seconds >= needed) {
                looting.Remove(itemEntity);
                const Transform2D* itemAt = cf.TryGet<Transform2D>(itemEntity);
                const Item* item = f.TryGet<Item>(itemEntity);
                // Fetched again because an earlier pick-up in this loop may have changed the
                // player. That is also why the item's appeal is tested again: the first of two
                // items finished together can make the second unwanted.
                player = f.TryGet<Player>(e);
                // A skipped item (taken by another player this tick, or no longer wanted) stays a
                // candidate: it starts again at 0 below.
                if (!itemAt || !item || !player || itemAt->Position.X < TakenX || !IsFascinatingItem(f, *player, item->Type, item->Level))
                    continue;
                // Must leave the candidates before PickUp, or the closing loop would enter the
                // parked item again at 0.
                candidates.erase(c);
                PickUp(f, e, *player, itemEntity);
                // PickUp raises signals whose handlers may touch the looting data, so the
                // dictionary is resolved again before further use.
                if (!f.TryResolveDictionary(handle, looting)) break;
            } else {
                candidates.erase(c);
                looting.Set(itemEntity, seconds);
            }
        }
        if (!f.TryResolveDictionary(handle, looting)) continue;
        // What remains is new contacts and skipped items. The contact tick itself counts no time:
        // with dt 0.125 and a duration of 0.5, the item is taken on the fourth tick after contact.
        for (const auto& [itemEntity, duration] : candidates) looting.Set(itemEntity, FP::Zero);
    }
}

// The caller must make sure that the item has both Item and Transform2D, as they are read
// unchecked. Both are copied first: the signals below may create entities, and the end effects
// need the place where the item lay before it was parked.
void ItemSystem::PickUp(Frame& f, EntityRef playerEntity, Player& player, EntityRef itemEntity) {
    const Item item = *f.TryGet<Item>(itemEntity);
    const FPVector2 itemAt = f.TryGet<Transform2D>(itemEntity)->Position;
    const Transform2D* playerAt = f.TryGet<Transform2D>(playerEntity);
    // Must run before OnGetItem, while the player still has the old grade; grade 0 means there is
    // nothing to throw out. As the picked item is not in its pool yet, the thrown one is always
    // another entity, even at equal type and level.
    if (item.Type == Sim::ItemType::RobotPower && player.RobotSkill1.Grade > 0 && playerAt)
        f.Signals().OnItemSpawn(playerAt->Position, Sim::ItemType::RobotPower, player.RobotSkill1.Grade, {});
    f.Events().OnItemGained(playerEntity, item.Type, item.Level);
    f.Signals().OnItemGained(playerEntity, item.Type, item.Level);
    // The player is looked up again, since the reference passed in may not outlast the signals
    // above.
    if (Player* p = f.TryGet<Player>(playerEntity)) OnGetItem(f, *p, item.Type, item.Level);
    if (item.Type == Sim::ItemType::SpeedUp)
        Utilities::CreateEffect(f, kItemSpeedUpEnd, EntityRef{}, itemAt, kEffectRotation, FP::Zero, EntityRef{}, false, false);
    if (item.Type == Sim::ItemType::PlayerSearch)
        Utilities::CreateEffect(f, kItemPlayerSearchEnd, EntityRef{}, itemAt, kEffectRotation, FP::Zero, EntityRef{}, false, false);
    const EntityRef poolEntity = GetOrCreateItemStockContainer(f, ItemIdentifier{item.Level, item.Type});
    // Parking comes last, so listeners of the event and signal still find the item in place.
    if (ItemEntityStockPool* pool = f.TryGet<ItemEntityStockPool>(poolEntity)) pool->Push(f, itemEntity);
}

void ItemSystem::OnEnterBattleState(Frame& f, EntityRef, Sim::PlayerBattleState, Character*, Player* player) {
    // Other battle states keep the looting progress.
    if (!player || !IsKnockdown(*player)) return;
    lockstep::HeapDictionary<EntityRef, FP> looting;
    if (!f.TryResolveDictionary(player->Looting(), looting)) return;
    auto keysLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& keys = *keysLease;
    looting.ForEach([&](const EntityRef& k, FP&) { keys.push_back(k); });
    // Keys are gathered first, as removing inside ForEach would change the dictionary while it is
    // walked. The dictionary stays allocated for the player's next looting.
    for (const EntityRef k : keys) looting.Remove(k);
}

void ItemSystem::OnCharacterDestroy(Frame& f, EntityRef, EntityRef target) {
    const RuntimeConfig* config = f.RuntimeConfig();
    // Under this rule neither players nor NPCs drop anything here.
    if (config && config->GetBaseRule() == ::BaseRuleType::Experience) return;
    const Transform2D* at = f.TryGet<Transform2D>(target);
    if (!at) return;
    const FPVector2 position = at->Position;
    if (Player* player = f.TryGet<Player>(target)) {
        // All values are read before the first signal, because the spawns may create entities and
        // the player pointer is not used after them.
        const std::int32_t robotGrade = player->RobotSkill1.Grade;
        const std::int32_t shieldLevel = player->ShieldLevel;
        // The clamp keeps the configuration key between Drop_SkillLv_Sum0 and Drop_SkillLv_Sum8:
        // grades 3 and 4 with 5 points add up to 12 and use the key for 8.
        const std::int32_t sum = std::clamp<std::int32_t>(player->PilotSkill1.Grade + player->PilotSkill2.Grade + player->SkillPoints, 0, 8);
        const bool grimoire = player->GrimoireInHand >= 1;
        if (grimoire) player->GrimoireInHand = 0;
        f.Signals().OnItemSpawn(position, Sim::ItemType::HealKit, 1, {});
        // Grade 1 is not dropped on death, although PickUp throws it out when it is replaced.
        if (robotGrade > 1) f.Signals().OnItemSpawn(position, Sim::ItemType::RobotPower, robotGrade, GetBuiltInOffset(Sim::ItemType::RobotPower));
        if (shieldLevel >= 1) f.Signals().OnItemSpawn(position, Sim::ItemType::Shield, shieldLevel, {});
        const FP v = Configs::Get("Drop_SkillLv_Sum" + std::to_string(sum));
        // The configured value is the level of a single skill point item, not a number of items:
        // 2.5 gives one item of level 2, and 0 or less gives none.
        if (v > FP::Zero)
            f.Signals().OnItemSpawn(position, Sim::ItemType::PilotSkillPoint, lockstep::FPMath::FloorToInt(v), GetBuiltInOffset(Sim::ItemType::PilotSkillPoint));
        if (grimoire) f.Signals().OnItemSpawn(position, Sim::ItemType::Grimoire, 0, FPVector2{});
        return;
    }
    // Reached only without a Player component, so an entity that has both drops as a player. The
    // NPC's content comes from its drop event, not from fixed items.
    if (const NPC* npc = f.TryGet<NPC>(target)) f.Signals().OnItemDrop(position, npc->ItemDropEventId, {});
}

}  // namespace Sim
