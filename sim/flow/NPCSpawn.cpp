// The NPC system's start-up, its stocks and camps, the creation and revival of NPCs, and the
// battle-royale spawn sequence (20 s to the announcement, 3 s more to the filled camps).
#include <set>
#include <string>
#include <utility>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/enums/Effect.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/NPCSystems.h"
#include "sim/flow/SharedHelpers.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SimAssets.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

// Null when the table is not loaded, which callers handle in the same way as a missing row.
const ::NPCTableRow* NpcRow(std::int32_t id) {
    const auto& table = Tables::NPC();
    return table ? (*table)[id] : nullptr;
}

bool IsBattleRoyale(Frame& f) {
    const RuntimeConfig* config = f.RuntimeConfig();
    return config && config->GetBaseRule() == ::BaseRuleType::BattleRoyale;
}

// The skill slot of an NPC: NPCAttack, grade 1, level 1. A skill the table lacks leaves the slot
// set (its script may still exist) but the slot is never prepared; one error line names it.
void SetSkillSlot(Frame& f, CharacterSkill& slot, std::int32_t npcId, std::int32_t skillId) {
    // The slot is set before the row is looked up, because GetRow reads the skill from the slot.
    // An id of zero or less is an empty slot and logs nothing; TryGetPreparedSkill passes over it.
    Set(f, slot, Sim::SkillType::NPCAttack, skillId, 1, 1);
    if (skillId > 0 && !GetRow(slot))
        Diagnostics::LogErrorOnce("NPCSystem.Skill." + std::to_string(skillId),
                                  rk::Log::Prefix("NPCSystem", "CreateBaseNPC") + "NPC " + std::to_string(npcId) + " names skill " +
                                      std::to_string(skillId) + ", which the Skill table lacks: the slot is never used");
}

}  // namespace

// Copies the batch rows of this rule set. Their order counts, because a camp stores an index into
// batch_ as its BatchId. Without the table or the group, batch_ stays empty and neither stocks nor
// camps are made.
NPCSystem::NPCSystem(const RuleSetTableRow& ruleSet) : SystemBase("Sim.NPCSystem"), ruleSet_(ruleSet) {
    const auto& table = Tables::NPCBatch();
    if (!table) return;
    if (const rk::tables::RowGroup<NPCBatchTableRow>* rows = table->GetByID(ruleSet.NPCBatchID))
        for (const NPCBatchTableRow* row : *rows) batch_.push_back(*row);
}

// Type 3 gives the root path followed by /NPCs/NPC3|EntityPrototype. The asset database is
// searched by exactly this string.
std::string NPCSystem::PrototypePath(std::int32_t npcType) {
    return std::string(Paths::Root) + "/NPCs/NPC" + std::to_string(npcType) + "|EntityPrototype";
}

// Only prototypes that were found are remembered. A missing one is looked up again on the next
// call, so an asset that becomes available later is still picked up.
const lockstep::EntityPrototypeAsset* NPCSystem::GetPrototype(Frame& f, std::int32_t npcType) {
    if (auto it = entityPrototypesByNPCType_.find(npcType); it != entityPrototypesByNPCType_.end() && it->second) return it->second;
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const auto* prototype = db ? db->Get<lockstep::EntityPrototypeAsset>(PrototypePath(npcType)) : nullptr;
    if (prototype) entityPrototypesByNPCType_[npcType] = prototype;
    return prototype;
}

// Returns the first ItemSystem in the running set, or null; CreateNPCStocks then makes its NPCs
// without drops.
ItemSystem* NPCSystem::FindItemSystem(Frame& f) const {
    const lockstep::SystemSet& systems = f.Context().Systems();
    for (std::int32_t i = 0; i < systems.Count(); ++i)
        if (auto* items = dynamic_cast<ItemSystem*>(systems.At(i))) return items;
    return nullptr;
}

// The order matters: CreateNPCStocks files its NPCs in the containers that CreateNPCStockManager
// makes.
void NPCSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    if (const auto& table = Tables::NPC()) {
        std::set<std::int32_t> seen;
        // Several rows can share a type, so each type is loaded once. The result is dropped here
        // because the call is made to fill the cache before the match runs.
        for (const ::NPCTableRow& row : table->Rows())
            if (seen.insert(static_cast<std::int32_t>(row.NPCType)).second) GetPrototype(f, static_cast<std::int32_t>(row.NPCType));
    }
    CreateNPCStockManager(f);
    CreateNPCStocks(f);
    CreateNPCCamps(f);
}

// Makes one complete NPC in the Roaming state, or returns null when the row, the prototype or the
// entity is missing. The result points into the frame, so callers take its EntityRef and fetch the
// component again after further changes to the frame.
NPC* NPCSystem::CreateBaseNPC(Frame& f, std::int32_t id, std::int32_t level, std::int32_t weaponType, std::int32_t weaponGrade,
                              FPVector2 position, FP rotation, std::int32_t itemDropEventId) {
    const ::NPCTableRow* row = NpcRow(id);
    if (!row) {
        Diagnostics::LogErrorOnce("NPCSystem.Row." + std::to_string(id),
                                  rk::Log::Prefix("NPCSystem", "CreateBaseNPC") + "the NPC table has no row " + std::to_string(id) + ": no NPC is made");
        return nullptr;
    }
    const std::int32_t type = static_cast<std::int32_t>(row->NPCType);
    const lockstep::EntityPrototypeAsset* prototype = GetPrototype(f, type);
    if (!prototype) {
        Diagnostics::LogErrorOnce("NPCSystem.Prototype." + std::to_string(type),
                                  rk::Log::Prefix("NPCSystem", "CreateBaseNPC") + "the asset database lacks " + PrototypePath(type) +
                                      ": no NPC is made");
        return nullptr;
    }
    // No NavMeshPathfinder is added in this method, so the prototype has to bring one. The filters
    // of the NPC, patrol and movement systems all require it and would pass over the NPC
    // otherwise.
    const EntityRef e = lockstep::CreateEntity(f, *prototype);
    if (!f.Exists(e)) return nullptr;
    f.SetCullable(e, true);
    f.Add(e, Character{});
    f.Add(e, Health{});
    f.Add(e, NPC{});
    f.Add(e, Sight{});
    f.Add(e, PatrolRoute{});
    // A transform that came with the prototype is kept; its position and rotation are overwritten
    // at the end.
    if (!f.Has<Transform2D>(e)) f.Add(e, Transform2D{});
    if (PatrolRoute* route = f.TryGet<PatrolRoute>(e); route && route->WaypointsPtr.Ptr == 0) {
        // The patrol system's reaction gives the list; a disabled system does not react.
        route->LastWayPointIndex = -1;
        // The route begins empty with the index at -1, and StepWaypoints ignores an empty list, so
        // the NPC has no waypoint until someone fills it.
        route->WaypointsPtr = f.AllocateList<FPVector2>(PatrolRoute::WaypointCapacity);
        route->SqrThreshold = PatrolRoute::DefaultSqrThreshold;
    }
    NPC* npc = f.TryGet<NPC>(e);
    npc->EntityRef = e;
    npc->ID = id;
    npc->Level = static_cast<std::int16_t>(level);
    // Stays -1 unless SpawnEventProcess places the NPC at a camp and numbers it.
    npc->SpawnIndex = -1;
    npc->Type = type;
    npc->WeaponGrade = weaponGrade;
    npc->WeaponType = weaponType;
    // The table holds raw fixed-point values, so they are taken over bit for bit instead of being
    // converted as whole numbers.
    npc->PatrolRange = FP::FromRaw(row->PatrolRange.RawFP);
    npc->SearchRange = FP::FromRaw(row->SearchRange.RawFP);
    npc->ChaseRange = FP::FromRaw(row->ChaseRange.RawFP);
    npc->ItemDropEventId = itemDropEventId;
    // Allocated only when there is no list yet, so a list that already belongs to the component is
    // not lost on the heap.
    if (npc->DropItemsPtr.Ptr == 0) npc->DropItemsPtr = f.AllocateList<ItemIdentifier>(8);
    npc = f.TryGet<NPC>(e);
    SetSkillSlot(f, npc->Skill1, id, row->NPCSkill1);
    SetSkillSlot(f, npc->Skill2, id, row->NPCSkill2);
    SetSkillSlot(f, npc->Skill3, id, row->NPCSkill3);
    npc->SetState(f, NPCState::Roaming);
    // Reads the ID and Level from the NPC component, so both have to be set by now.
    Revive(f, e);
    npc = f.TryGet<NPC>(e);
    // Must follow Revive, which moves the transform to CenterPosition, and that has not been set
    // to the wanted place before this line. CenterPosition is also where a later Revive puts the
    // NPC.
    npc->TargetPosition = npc->CenterPosition = position;
    if (Transform2D* t = f.TryGet<Transform2D>(e)) {
        t->Position = position;
        t->Rotation = rotation;
    }
    return npc;
}

// Gives an NPC its living state: team, speed, lists, full health and a solid collider. It serves
// both new NPCs and those taken from stock. Without an NPC component or a table row it returns
// before changing anything.
void NPCSystem::Revive(Frame& f, EntityRef entity) {
    const NPC* npc = f.TryGet<NPC>(entity);
    if (!npc) return;
    const ::NPCTableRow* row = NpcRow(npc->ID);
    if (!row) return;
    // Copied out before the components are added, so nothing below depends on the earlier NPC
    // pointer.
    const std::int32_t level = npc->Level;
    const FPVector2 center = npc->CenterPosition;
    f.Add(entity, Character{});
    f.Add(entity, Health{});
    f.Add(entity, Sight{});
    Character* c = f.TryGet<Character>(entity);
    c->EntityRef = entity;
    SetTeam(f, *c, 0);
    // Fetched again because SetTeam has worked on the frame with the old pointer.
    c = f.TryGet<Character>(entity);
    c->MoveSpeed = FP::FromRaw(row->MoveSpeed.RawFP);
    if (c->BuffsPtr.Ptr == 0) c->BuffsPtr = f.AllocateList<CharacterBuff>(Character::MaxBuffCount);
    // The old list is freed before the pointer is replaced, or its heap memory would be lost with
    // each revival. The new, empty list forgets the entities it held before.
    if (c->FireAffectedEntitiesPtr.Ptr != 0) f.FreeCollection(c->FireAffectedEntitiesPtr);
    c->FireAffectedEntitiesPtr = f.AllocateList<EntityRef>(8);
    c->IsDead = false;
    Health* h = f.TryGet<Health>(entity);
    h->Base = row->HP;
    // Health grows with the NPC's level and starts full, since Current and Max take the same
    // value.
    h->Current = h->Max = Utilities::CalculateHP(row->HP, FP::FromRaw(row->HP_Lv.RawFP), level);
    h->ShowOverHeadUi = true;
    if (Transform2D* t = f.TryGet<Transform2D>(entity)) t->Position = center;
    if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(entity)) collider->IsTrigger = false;
}

// Makes the singleton that maps an NPC id to its stock container. It returns at once when the
// manager exists, so later callers can use it as a cheap guarantee.
void NPCSystem::CreateNPCStockManager(Frame& f) {
    if (f.TryGetSingleton<NPCEntityStockManager>()) return;
    std::set<std::int32_t> ids;
    for (const NPCBatchTableRow& row : batch_) ids.insert(row.NPCId);
    const EntityRef managerEntity = f.Create();
    if (!f.Exists(managerEntity)) return;
    NPCEntityStockManager manager;
    // The capacity counts distinct ids: batch rows with ids 5, 5 and 7 ask for 2. An empty batch
    // still asks for 1.
    manager.StockContainersPtr = f.AllocateDictionary<std::int32_t, EntityRef>(std::max<std::int32_t>(1, static_cast<std::int32_t>(ids.size())));
    f.Add(managerEntity, manager);
    lockstep::HeapDictionary<std::int32_t, EntityRef> containers;
    for (const NPCBatchTableRow& row : batch_) {
        const NPCEntityStockManager* m = f.TryGetSingleton<NPCEntityStockManager>();
        if (!m || !f.TryResolveDictionary(m->StockContainersPtr, containers)) return;
        if (containers.ContainsKey(row.NPCId)) continue;
        const EntityRef container = CreateEntityStockContainer(f);
        // Resolved again because making the container creates an entity and allocates a list since
        // the last resolve.
        if (!f.TryResolveDictionary(f.TryGetSingleton<NPCEntityStockManager>()->StockContainersPtr, containers)) return;
        containers.Add(row.NPCId, container);
    }
}

// The container starts with an empty list; an invalid reference comes back if the entity could not
// be made.
EntityRef NPCSystem::CreateEntityStockContainer(Frame& f) {
    const EntityRef e = f.Create();
    if (!f.Exists(e)) return EntityRef{};
    NPCEntityStockContainer container;
    container.StocksPtr = f.AllocateList<EntityRef>(8);
    f.Add(e, container);
    return e;
}

// Makes one waiting NPC per batch row, not per id, so two rows with the same id put two NPCs into
// one container. Building them at the start leaves SpawnEventProcess with little more than a
// revival and a move for each camp.
void NPCSystem::CreateNPCStocks(Frame& f) {
    const std::int32_t level = Utilities::GetPlayerAveragePilotLevel(f);
    ItemSystem* items = FindItemSystem(f);
    for (const NPCBatchTableRow& row : batch_) {
        NPC* npc = CreateBaseNPC(f, row.NPCId, level, row.WeaponType, row.WeaponGrade, StockPosition, FP::Zero, 0);
        if (!npc) continue;
        const EntityRef e = npc->EntityRef;
        // None keeps a stocked NPC idle: UpdateNPC returns at once and StepWaypoints requires
        // Roaming. SpawnEventProcess wakes it by setting Creating.
        npc->SetState(f, NPCState::None);
        // Covers the NPC while it waits at StockPosition; TryGetNPCStock takes the immunity off
        // when the NPC enters play.
        f.Add(e, DangerZoneImmunity{});
        if (items) {
            const std::int32_t dropEvent = f.TryGet<NPC>(e)->ItemDropEventId;
            auto dropsLease = rk::ThreadScratch<ItemIdentifier>().Borrow();
            items->SolveItemDropEvent(f.RNG(), dropEvent, *dropsLease);
            for (const ItemIdentifier& identifier : *dropsLease) {
                items->CreateItemStock(f, identifier);
                lockstep::HeapList<ItemIdentifier> drops;
                // The NPC and its list are looked up for each drop, because CreateItemStock
                // changes the frame between two additions.
                if (const NPC* n = f.TryGet<NPC>(e); n && f.TryResolveList(n->DropItemsPtr, drops)) drops.Add(identifier);
            }
        }
        const NPCEntityStockManager* manager = f.TryGetSingleton<NPCEntityStockManager>();
        lockstep::HeapDictionary<std::int32_t, EntityRef> containers;
        EntityRef containerEntity;
        if (!manager || !f.TryResolveDictionary(manager->StockContainersPtr, containers) || !containers.TryGetValue(row.NPCId, containerEntity)) continue;
        lockstep::HeapList<EntityRef> stocks;
        if (const auto* container = f.TryGet<NPCEntityStockContainer>(containerEntity); container && f.TryResolveList(container->StocksPtr, stocks))
            stocks.Add(e);
    }
}

std::vector<FPVector2> NPCSystem::GetNPCSpawnPositions(Frame& f, std::int32_t maxLength) {
    std::vector<FPVector2> out;
    GetNPCSpawnPositions(f, maxLength, out);
    return out;
}

// CreateNPCCamps and SpawnEventProcess pass the same length, and the seed comes from the match
// config. That is what makes the announcement effects appear where the camps stand, so both calls
// must stay alike.
void NPCSystem::GetNPCSpawnPositions(Frame& f, std::int32_t maxLength, std::vector<FPVector2>& out) {
    out.clear();
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const lockstep::MapAsset* map = db ? db->Get<lockstep::MapAsset>(f.Global()->Map) : nullptr;
    const SpawnPositionSpec* spec = map ? FindSpawnPositionSpec(*db, *map) : nullptr;
    const RuntimeConfig* config = f.RuntimeConfig();
    // The output was cleared above, so a missing map, spec or config gives an empty list and not
    // stale positions.
    if (!spec || !config) return;
    Utilities::GetRandomPositions(config->Seed, spec->NPCPositions, maxLength, out);
}

void NPCSystem::CreateNPCCamps(Frame& f) {
    if (!f.TryGetSingleton<NPCCampManager>()) {
        const EntityRef e = f.Create();
        if (!f.Exists(e)) return;
        NPCCampManager manager;
        manager.activeNPCCampsPtr = f.AllocateList<EntityRef>(8);
        // Only battle royale starts in Waiting. With None, SpawnEventProcess returns at once, so
        // camps in other rules get no NPCs from it.
        manager.NPCSpawnPhase = IsBattleRoyale(f) ? NPCSpawnPhases::Waiting : NPCSpawnPhases::None;
        f.Add(e, manager);
    }
    const std::vector<FPVector2> positions = GetNPCSpawnPositions(f, static_cast<std::int32_t>(batch_.size()));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const EntityRef e = f.Create();
        if (!f.Exists(e)) break;
        NPCCamp camp;
        // The camp's index is also its batch row: camp 2 gets the NPC, weapon and drops of
        // batch_[2]. There are no more positions asked for than rows.
        camp.BatchId = static_cast<std::int32_t>(i);
        camp.Position = positions[i];
        f.Add(e, camp);
        lockstep::HeapList<EntityRef> camps;
        if (const NPCCampManager* m = f.TryGetSingleton<NPCCampManager>(); m && f.TryResolveList(m->activeNPCCampsPtr, camps)) camps.Add(e);
    }
    SpawnNpcsOnPlaceholders(f);
}

// Puts an NPC on each placeholder of the map, whatever the rule set.
void NPCSystem::SpawnNpcsOnPlaceholders(Frame& f) {
    // Collected first: creating NPCs adds entities while the filter walks.
    struct Placed {
        NPCPlaceHolder Holder;
        Transform2D Transform;
    };
    std::vector<Placed> placed;
    // Culling is bypassed so that placeholders out of the simulated area get their NPC too. The
    // components are copied by value, since pointers into the frame would not outlast the creation
    // of entities.
    f.FilterWithoutCulling<NPCPlaceHolder, Transform2D>().Each(
        [&](EntityRef, NPCPlaceHolder* holder, Transform2D* t) { placed.push_back({*holder, *t}); });
    for (const Placed& p : placed) {
        // The level is fixed at 1, unlike camp NPCs, which take the players' average pilot level.
        NPC* npc = CreateBaseNPC(f, p.Holder.NPCID, 1, static_cast<std::int32_t>(p.Holder.WeaponType), p.Holder.WeaponGrade,
                                 p.Transform.Position, p.Transform.Rotation, 0);
        if (!npc) continue;
        const EntityRef e = npc->EntityRef;
        if (Character* c = f.TryGet<Character>(e)) c->RotationLock = p.Holder.RotationLock;
        // Without patrol AI the route stays as CreateBaseNPC left it, with no waypoints to walk.
        if (!p.Holder.UsePatrolAI) continue;
        f.TryGet<NPC>(e)->SetState(f, NPCState::Roaming);
        PatrolRoute* route = f.TryGet<PatrolRoute>(e);
        if (!route) continue;
        route->Tactics = p.Holder.InitialTactics;
        route->Pattern = p.Holder.InitialPatrolPattern;
        lockstep::HeapList<FPVector2> from, to;
        if (!f.TryResolveList(p.Holder.PatrolWaypointsPtr, from) || !f.TryResolveList(route->WaypointsPtr, to)) continue;
        // The points are copied into the NPC's own list, so a route that BackAndForth reverses or
        // AreaRoam rewrites does not alter the placeholder's.
        for (std::int32_t i = 0; i < from.Count(); ++i) to.Add(from[i]);
    }
}

// Hands out a stocked NPC, revived and without its immunity, or returns false with an invalid
// entity when none is left. The NPC is still in state None and at its old centre, so the caller
// has to place it and set its state.
bool NPCSystem::TryGetNPCStock(Frame& f, std::int32_t id, EntityRef& entity) {
    entity = EntityRef{};
    CreateNPCStockManager(f);
    const NPCEntityStockManager* manager = f.TryGetSingleton<NPCEntityStockManager>();
    lockstep::HeapDictionary<std::int32_t, EntityRef> containers;
    EntityRef containerEntity;
    if (!manager || !f.TryResolveDictionary(manager->StockContainersPtr, containers) || !containers.TryGetValue(id, containerEntity)) return false;
    const auto* container = f.TryGet<NPCEntityStockContainer>(containerEntity);
    lockstep::HeapList<EntityRef> stocks;
    if (!container || !f.TryResolveList(container->StocksPtr, stocks) || stocks.Count() == 0) return false;
    const std::int32_t last = stocks.Count() - 1;
    const EntityRef npc = stocks[last];
    // Taken from the end, so no other entry has to shift. It is removed before the existence test,
    // so a reference to a vanished entity does not stay in stock.
    stocks.RemoveAt(last);
    if (!f.Exists(npc)) return false;
    f.Remove<DangerZoneImmunity>(npc);
    Revive(f, npc);
    entity = npc;
    return true;
}

// Runs the spawn sequence once: Waiting until CreateTime, then the effects and the alert, then
// Alerted until CreateEffectTime, then the NPCs. The phase ends at None, which stops the method on
// later ticks.
void NPCSystem::SpawnEventProcess(Frame& f) {
    NPCCampManager* manager = f.TryGetSingleton<NPCCampManager>();
    if (!manager || manager->NPCSpawnPhase == NPCSpawnPhases::None) return;
    manager->NPCSpawnPhaseTime += f.DeltaTime();
    if (manager->NPCSpawnPhase == NPCSpawnPhases::Waiting) {
        if (manager->NPCSpawnPhaseTime < CreateTime) return;
        auto positions = rk::ThreadScratch<FPVector2>().Borrow();
        GetNPCSpawnPositions(f, static_cast<std::int32_t>(batch_.size()), *positions);
        for (const FPVector2& p : *positions)
            Utilities::CreateEffect(f, static_cast<std::int32_t>(Enums::Effect::Common_NPCCreate), EntityRef{}, p, FP::Zero, FP::Zero, EntityRef{},
                                    false, false);
        f.Events().AlertEvent(EntityRef{}, Sim::AlertType::NPCCreate);
        // Fetched again because the effects have been created since the pointer was taken.
        manager = f.TryGetSingleton<NPCCampManager>();
        manager->NPCSpawnPhase = NPCSpawnPhases::Alerted;
        // Subtracted, not reset, so the overshoot carries on: a wait of 20 s noticed at 20.03 s
        // starts the next phase at 0.03 s and the total stays on schedule.
        manager->NPCSpawnPhaseTime -= CreateTime;
        return;
    }
    if (manager->NPCSpawnPhase != NPCSpawnPhases::Alerted || manager->NPCSpawnPhaseTime < CreateEffectTime) return;
    CreateNPCStockManager(f);
    const std::int32_t level = Utilities::GetPlayerAveragePilotLevel(f);
    auto campsLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& camps = *campsLease;
    {
        lockstep::HeapList<EntityRef> list;
        // The camp references are copied out first, because the loop below creates and changes
        // entities and should not hold a resolved heap list meanwhile.
        if (const NPCCampManager* m = f.TryGetSingleton<NPCCampManager>(); m && f.TryResolveList(m->activeNPCCampsPtr, list))
            for (std::int32_t i = 0; i < list.Count(); ++i) camps.push_back(list[i]);
    }
    std::int16_t counter = 0;
    // Goes from the last camp to the first. With three camps, camp 2 gets SpawnIndex 0, camp 1
    // gets 1 and camp 0 gets 2. A skipped camp uses up no number.
    for (auto it = camps.rbegin(); it != camps.rend(); ++it) {
        const NPCCamp* camp = f.TryGet<NPCCamp>(*it);
        if (!camp || camp->BatchId < 0 || static_cast<std::size_t>(camp->BatchId) >= batch_.size()) continue;
        const NPCBatchTableRow& row = batch_[static_cast<std::size_t>(camp->BatchId)];
        const FPVector2 position = camp->Position;
        EntityRef e;
        // Stock comes first; a new NPC is built only when none of this id is left. Its zero
        // position is a placeholder, since both kinds are moved to the camp below.
        if (!TryGetNPCStock(f, row.NPCId, e)) {
            NPC* made = CreateBaseNPC(f, row.NPCId, level, row.WeaponType, row.WeaponGrade, FPVector2{}, FP::Zero, 0);
            if (!made) continue;
            e = made->EntityRef;
        }
        NPC* npc = f.TryGet<NPC>(e);
        if (!npc) continue;
        // TargetPosition moves along with the centre, so the NPC does not head for its old place
        // once it roams.
        npc->TargetPosition = npc->CenterPosition = position;
        if (Transform2D* t = f.TryGet<Transform2D>(e)) t->Position = position;
        // Both kinds were created with drop event 0, so the row's own event is set here.
        npc->ItemDropEventId = row.ItemDropEvent;
        // UpdateNPC holds the NPC in this state for CreatingTime, then turns it to roaming around
        // the camp with an aggressive route.
        npc->SetState(f, NPCState::Creating);
        npc->SpawnIndex = counter;
        // NPC and camp point at each other from here on; OnCharacterDestroy finds the camp to
        // remove through this reference.
        npc->Camp = *it;
        if (NPCCamp* c = f.TryGet<NPCCamp>(*it)) c->NpcEntity = e;
        ++counter;
    }
    manager = f.TryGetSingleton<NPCCampManager>();
    manager->NPCSpawnPhase = NPCSpawnPhases::None;
    f.Events().NPCCampActivated();
}

// Clears away the camp of a destroyed NPC. NPCs without a camp, such as those from placeholders,
// are left alone by the validity test.
void NPCSystem::OnCharacterDestroy(Frame& f, EntityRef, EntityRef target) {
    const NPC* npc = f.TryGet<NPC>(target);
    const NPCCampManager* manager = f.TryGetSingleton<NPCCampManager>();
    if (!npc || !manager || !npc->Camp.IsValid()) return;
    const EntityRef camp = npc->Camp;
    lockstep::HeapList<EntityRef> camps;
    if (f.TryResolveList(manager->activeNPCCampsPtr, camps))
        for (std::int32_t i = 0; i < camps.Count(); ++i)
            if (camps[i] == camp) {
                // A camp is listed once, so the search can stop here; going on after the removal
                // would also skip the entry that moved into its place.
                camps.RemoveAt(i);
                break;
            }
    // Destroyed after it has left the active list, so the list does not keep a reference to a dead
    // entity.
    if (f.Exists(camp)) f.Destroy(camp);
}

void NPCSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    // Runs before the NPCs are gathered, so those placed this tick can already begin their
    // CreatingTime.
    SpawnEventProcess(f);
    auto npcsLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& npcs = *npcsLease;
    // Gathered first, because updating an NPC can start skills and change the frame while the
    // filter would still be walking. The required components are those Follow uses without a test.
    f.Filter<NPC, Character, Transform2D, lockstep::NavMeshPathfinder>().Each(
        [&](EntityRef e, NPC*, Character* c, Transform2D*, lockstep::NavMeshPathfinder*) {
            if (!c->IsDead) npcs.push_back(e);
        });
    for (const EntityRef e : npcs) UpdateNPC(f, e);
}

}  // namespace Sim
