// Item crates: the opening crates, their content, its release and the regrowth of wrecks (ItemSystems.h).
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Format.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/Configs.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/RandomIndexes.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/SharedHelpers.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace Sim::Flow {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

// Places the match's opening item crates, fills them, releases their content when they are
// destroyed and lets wrecks grow back. OnInit lays the crates out from the configured seed; each
// gets its entity from SpawnFieldCrate, its hit points and ItemCrate component from
// AttachItemCrate and its items from FillItemCrate. Destruction removes the ItemCrate component,
// and an entity that still has its ItemCrateWreckage then counts as a wreck. When the danger zone
// reaches a phase listed in that record, the crate is attached and filled again. Items come from
// the item system's drop events, which also provides their stock.
const SpawnPositionSpec* CrateSpawnSpec(Frame& f) {
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const lockstep::MapAsset* map = db ? db->Get<lockstep::MapAsset>(f.Global()->Map) : nullptr;
    return map ? FindSpawnPositionSpec(*db, *map) : nullptr;
}

// The crate's content list, made when the crate has none (its added reaction makes one while
// this system is enabled).
lockstep::ListPtr<ItemIdentifier> DropList(Frame& f, EntityRef e) {
    ItemCrate* crate = f.TryGet<ItemCrate>(e);
    if (!crate) return {};
    // A Ptr of 0 means that no list has been allocated. An allocated list without entries is a
    // different case: the crate then holds nothing.
    if (crate->DropItems().Ptr == 0) crate->SetDropItems(f.AllocateList<ItemIdentifier>(8));
    return crate->DropItems();
}

}  // namespace

// The hit points depend on the players' average pilot level at the moment of the call, so a crate
// that grows back has them worked out anew.
std::int32_t ItemCrateSystem::CrateHitPoints(Frame& f, std::int32_t base) {
    return Utilities::CalculateHP(base, Configs::Get("AirDropBoxHP_Add"), Utilities::GetPlayerAveragePilotLevel(f));
}

// Turns an existing entity into a crate, both for new field crates and for wrecks. It returns null
// when the row or the entity is missing, and it does not fill the crate.
ItemCrate* ItemCrateSystem::AttachItemCrate(Frame& f, EntityRef entity, std::int32_t crateId) {
    const auto& table = Tables::ItemCrate();
    const ItemCrateTableRow* row = table ? (*table)[crateId] : nullptr;
    if (!row) {
        // The key contains the crate id, so each missing row is reported once, not once per crate.
        Diagnostics::LogErrorOnce(rk::net::Format("ItemCrateSystem.Row.{0}", crateId),
                                  rk::net::Format("[ItemCrateSystem.AttachItemCrate] no ItemCrate row {0}: no crate is made", crateId));
        return nullptr;
    }
    if (!f.Exists(entity)) return nullptr;
    // An entity that already has a Character keeps it, as a wreck growing back may; only one
    // without it becomes an Object.
    if (!f.Has<Character>(entity)) {
        Character c;
        c.Type = Sim::CharacterType::Object;
        f.Add(entity, c);
    }
    const std::int32_t hp = CrateHitPoints(f, row->Hp);
    Health health;
    health.Base = health.Current = health.Max = hp;
    health.ShowOverHeadUi = row->HudVisible != 0;
    f.Add(entity, health);
    ItemCrate crate;
    crate.Id = row->Id;
    crate.ItemDropEventId = row->ItemDropEventId;
    f.Add(entity, crate);
    // Returns the component stored in the frame, not the local copy. FillItemCrate's pointer
    // overload depends on that address.
    return f.TryGet<ItemCrate>(entity);
}

namespace {

// The field crate's entity (none when it cannot be made).
EntityRef SpawnFieldCrate(Frame& f, FPVector2 position, FP rotation, const ItemCrateTableRow& row) {
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const auto* prototype = db ? db->Get<lockstep::EntityPrototypeAsset>(kItemCratePrototypePath) : nullptr;
    if (!prototype) {
        Diagnostics::LogErrorOnce("ItemCrateSystem.Prototype",
                                  rk::net::Format("[ItemCrateSystem.SpawnOnFieldItemCrate] the asset database lacks {0}: no crate is made",
                                                  std::string(kItemCratePrototypePath)));
        return EntityRef{};
    }
    const EntityRef e = lockstep::CreateEntity(f, *prototype);
    if (!f.Exists(e)) return EntityRef{};
    f.SetCullable(e, true);
    // A crate component that the prototype carries is only a blank: the row's own replaces it.
    f.Remove<ItemCrate>(e);
    ItemCrateAppearance appearance;
    appearance.objectType = row.ObjectType;
    appearance.type = Sim::ItemCrateType::FieldDrop;
    f.Set(e, appearance);
    // Only a row with regrowth phases gets the wreckage record. Its presence later decides whether
    // the destroyed crate keeps its collider and can return.
    if (!row.RegenPhase.empty()) {
        ItemCrateWreckage wreckage;
        wreckage.ItemCrateId = row.Id;
        const auto phases = f.AllocateList<std::int32_t>(8);
        lockstep::HeapList<std::int32_t> list;
        if (f.TryResolveList(phases, list))
            for (const std::int32_t p : row.RegenPhase) list.Add(p);
        wreckage.SetRegenPhases(phases);
        // If the component was not added, nothing owns the phase list, so it has to be freed here.
        if (!f.Add(e, wreckage)) f.FreeCollection(wreckage.RegenPhasesPtr);
    }
    Transform2D transform;
    // Starts from the transform the prototype brought, so that its other fields survive when
    // position and rotation are replaced.
    if (const Transform2D* made = std::as_const(f).TryGet<Transform2D>(e)) transform = *made;
    transform.Position = position;
    transform.Rotation = rotation;
    f.Set(e, transform);
    f.MarkMoved(e);
    // The crate component is attached last, once appearance, wreckage and transform are in place.
    return ItemCrateSystem::AttachItemCrate(f, e, row.Id) ? e : EntityRef{};
}

}  // namespace

// Only places the crate. Its content has to come from a separate FillItemCrate call, as
// PlaceOpeningCrates does for its own crates.
ItemCrate* ItemCrateSystem::SpawnOnFieldItemCrate(Frame& f, FPVector2 position, FP rotation, const ItemCrateTableRow& row) {
    const EntityRef e = SpawnFieldCrate(f, position, rotation, row);
    return f.Exists(e) ? f.TryGet<ItemCrate>(e) : nullptr;
}

// Appends to the crate's list and does not empty it first, so items from an earlier fill stay.
void ItemCrateSystem::FillItemCrate(Frame& f, EntityRef crateEntity, std::int32_t itemDropEventId) {
    ItemCrate* crate = f.TryGet<ItemCrate>(crateEntity);
    if (!crate) return;
    crate->ItemDropEventId = itemDropEventId;
    const auto handle = DropList(f, crateEntity);
    if (!itemSystem_) {
        Diagnostics::LogErrorOnce("ItemCrateSystem.NoItemSystem", "[ItemCrateSystem.FillItemCrate] no item system: crates stay empty");
        return;
    }
    auto dropsLease = rk::ThreadScratch<ItemIdentifier>().Borrow();
    // The content is drawn from the simulation's shared random stream, unlike the layout of the
    // opening crates, which has a stream of its own.
    itemSystem_->SolveItemDropEvent(f.RNG(), itemDropEventId, *dropsLease);
    for (const ItemIdentifier& id : *dropsLease) {
        itemSystem_->CreateItemStock(f, id);
        // The list is resolved again for every item because CreateItemStock works on the frame in
        // between.
        lockstep::HeapList<ItemIdentifier> list;
        if (f.TryResolveList(handle, list)) list.Add(id);
    }
}

// The pointer must be the component inside the frame. A copy has another address, so no owner is
// found and nothing is filled.
void ItemCrateSystem::FillItemCrate(Frame& f, ItemCrate* itemCrate, std::int32_t itemDropEventId) {
    if (!itemCrate) return;
    // The signal hands the component: its entity is found by the component's address.
    EntityRef owner;
    f.FilterWithoutCulling<ItemCrate>().Each([&](EntityRef e, ItemCrate* c) {
        if (c == itemCrate) owner = e;
    });
    if (f.Exists(owner)) FillItemCrate(f, owner, itemDropEventId);
}

void ItemCrateSystem::OnInit(lockstep::Frame& frame) { PlaceOpeningCrates(static_cast<Frame&>(frame)); }

// Goes through the drop counts from the highest grade down and gives each crate a free point of
// its drop group. It ends when the counts are met or no points remain, and does nothing if
// configuration, map points or counts are missing.
void ItemCrateSystem::PlaceOpeningCrates(Frame& f) {
    const RuntimeConfig* config = f.RuntimeConfig();
    const RuleSetTableRow* ruleSet = f.GetRuleSetRow();
    const auto& dropCounts = Tables::DropCount();
    const auto& crates = Tables::ItemCrate();
    const SpawnPositionSpec* spec = CrateSpawnSpec(f);
    const auto* counts = dropCounts && ruleSet ? dropCounts->GetByID(ruleSet->DropCountID) : nullptr;
    if (!config || !spec || !counts || counts->empty()) return;

    // A copy of the mode's crate rows, since rows are struck out below once their drop group has
    // no points left.
    std::vector<ItemCrateTableRow> working;
    if (const auto* rows = crates ? crates->GetByMode(ruleSet->ItemCrateID) : nullptr)
        for (const ItemCrateTableRow* row : *rows) working.push_back(*row);

    // The descending order lets high grades take their points first; when points run short, the
    // low grades go without.
    std::map<std::int32_t, std::vector<DropCountTableRow>, std::greater<>> byGrade;
    for (const DropCountTableRow* row : *counts) byGrade[row->Grade].push_back(*row);
    std::map<std::int32_t, std::vector<SpawnPositionSpec::DropObjectPoint>> points;
    // Counts the free points of all groups together, which caps the total number of crates.
    std::int32_t allowed = 0;
    for (const auto& p : spec->DropObjectPoints) {
        points[p.DropGroup].push_back(p);
        ++allowed;
    }

    // A separate stream made from the match seed: the same seed and tables give the same layout,
    // and these draws do not move the shared stream.
    lockstep::RNGSession stream(config->Seed);
    std::vector<DropCountTableRow> order;
    for (const auto& [grade, rows] : byGrade)
        for (std::int32_t i : Utilities::GetRandomIndexes(stream, static_cast<std::int32_t>(rows.size())))
            order.push_back(rows[static_cast<std::size_t>(i)]);

    for (const DropCountTableRow& row : order) {
        if (allowed <= 0) break;
        if (row.Count < 1) continue;
        std::int32_t placed = 0;
        // With a Count of 3 and two points left, two crates are placed and the loop ends on the
        // second condition.
        while (placed < row.Count && allowed > 0) {
            // Rebuilt on every pass because the indexes into working shift when a row is erased.
            std::vector<std::size_t> candidates;
            for (std::size_t i = 0; i < working.size(); ++i)
                if (working[i].ObjectType == row.Type) candidates.push_back(i);
            if (candidates.empty()) break;
            const std::int32_t pick = stream.Next(0, static_cast<std::int32_t>(candidates.size()));
            // Copied, not referenced, because erasing from working would invalidate a reference.
            // The row itself stays available, so one crate type can be placed several times.
            const ItemCrateTableRow crateRow = working[candidates[static_cast<std::size_t>(pick)]];
            auto group = points.find(crateRow.DropGroup);
            if (group == points.end() || group->second.empty()) {
                // The row leaves the choice with its spent group.
                working.erase(working.begin() + static_cast<std::ptrdiff_t>(candidates[static_cast<std::size_t>(pick)]));
                if (group != points.end()) points.erase(group);
                // Nothing was placed, so the count stays as it was. Each such pass shortens
                // working, which guarantees that the loop ends.
                continue;
            }
            auto& list = group->second;
            const std::int32_t at = stream.Next(0, static_cast<std::int32_t>(list.size()));
            const SpawnPositionSpec::DropObjectPoint point = list[static_cast<std::size_t>(at)];
            list.erase(list.begin() + at);
            // The point is used up and counted even if the entity then cannot be made; no second
            // attempt follows for it.
            ++placed;
            --allowed;
            const EntityRef made = SpawnFieldCrate(f, point.Position, point.Rotation, crateRow);
            if (f.Exists(made)) FillItemCrate(f, made, crateRow.ItemDropEventId);
        }
    }
}

// Copies out all it needs from the crate before it changes components or raises signals, and
// removes the crate component at the very end.
void ItemCrateSystem::OnItemCrateDestroyed(Frame& f, EntityRef source, EntityRef target) {
    const ItemCrate* crate = f.TryGet<ItemCrate>(target);
    if (!crate) return;
    const std::int32_t dropEventId = crate->ItemDropEventId;
    std::vector<ItemIdentifier> content;
    const bool hasList = crate->DropItems().Ptr != 0;
    lockstep::HeapList<ItemIdentifier> list;
    if (hasList && f.TryResolveList(crate->DropItems(), list))
        for (const ItemIdentifier& id : list) content.push_back(id);
    // Without a wreckage record the crate vanishes: its collider goes (the view follows the
    // events); with one it stays as a wreck.
    if (!f.Has<ItemCrateWreckage>(target)) f.Remove<lockstep::PhysicsCollider2D>(target);

    FPVector2 position;
    FP rotation;
    if (const Transform2D* at = f.TryGet<Transform2D>(target)) {
        position = at->Position;
        rotation = at->Rotation;
    }
    NullableFPVector2 side;
    // A crate on a train throws its items to the side of the train where the source stands, not
    // onto the train.
    if (f.Has<Train>(target)) {
        FPVector2 toSource;
        if (const Transform2D* from = f.TryGet<Transform2D>(source)) toSource = from->Position - position;
        const FPVector2 right = Utilities::GetRight(rotation);
        // With right as (1, 0) and the source at (-2, 0) from the crate, the dot product is -2 and
        // left is chosen. Zero also gives left, as when the source has no transform.
        const FPVector2 dir = FPVector2::Dot(right, toSource) > FP::Zero ? right : Utilities::GetLeft(rotation);
        side = dir * TrainSideDistance - Utilities::GetUp(rotation);
    }
    // A crate with a list releases exactly that content, which may be nothing. Only one without a
    // list has its drop event rolled now, by ItemSystem::OnItemDrop.
    if (hasList) {
        for (const ItemIdentifier& id : content) {
            FPVector2 offset = ItemSystem::GetBuiltInOffset(id.Type);
            if (side.HasValue()) offset = offset + side.Value;
            f.Signals().OnItemSpawn(position, id.Type, id.Level, offset);
        }
    } else {
        f.Signals().OnItemDrop(position, dropEventId, side);
    }
    f.Events().OnItemCrateDestroyed(target);
    // For an entity with a wreckage record this makes it a wreck: the phase change below passes
    // over entities that still have an ItemCrate.
    f.Remove<ItemCrate>(target);
}

void ItemCrateSystem::OnDangerZonePhaseChanged(Frame& f, DangerZone dangerZone) {
    const std::int32_t p = dangerZone.Phase;
    auto wrecksLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& wrecks = *wrecksLease;
    // The wrecks are gathered first and changed after the walk, so no components are added to
    // entities while the filter is running over them.
    f.FilterWithoutCulling<ItemCrateWreckage>().Each([&](EntityRef e, ItemCrateWreckage* w) {
        lockstep::HeapList<std::int32_t> phases;
        // With the phases 2 and 4 listed, the crate can return when phase 2 or 4 begins, but not
        // at phase 3.
        if (!f.TryResolveList(w->RegenPhases(), phases) || !phases.Contains(p)) return;
        // A crate still standing keeps its content and hit points: only wrecks grow back.
        if (f.Has<ItemCrate>(e)) return;
        wrecks.push_back(e);
    });
    auto needLease = rk::ThreadScratch<std::pair<ItemIdentifier, std::int32_t>>().Borrow();
    std::vector<std::pair<ItemIdentifier, std::int32_t>>& need = *needLease;
    for (const EntityRef e : wrecks) {
        const ItemCrateWreckage* w = f.TryGet<ItemCrateWreckage>(e);
        if (!w || !AttachItemCrate(f, e, w->ItemCrateId)) continue;
        const ItemCrate* crate = f.TryGet<ItemCrate>(e);
        if (!crate) continue;
        const std::int32_t eventId = crate->ItemDropEventId;
        auto itemsLease = rk::ThreadScratch<ItemIdentifier>().Borrow();
        // Without an item system the list stays empty, and the crate comes back with no content.
        if (itemSystem_) itemSystem_->SolveItemDropEvent(f.RNG(), eventId, *itemsLease);
        const std::vector<ItemIdentifier>& items = *itemsLease;
        f.Events().OnItemCrateRestored(e);
        const auto handle = DropList(f, e);
        lockstep::HeapList<ItemIdentifier> list;
        for (const ItemIdentifier& id : items) {
            if (f.TryResolveList(handle, list)) list.Add(id);
            // Adds up how many of each item the restored crates hold together. The entries keep
            // the order of first appearance, so stock is created in a repeatable order.
            auto it = std::find_if(need.begin(), need.end(), [&](const auto& n) { return n.first == id; });
            if (it == need.end()) need.emplace_back(id, 1);
            else ++it->second;
        }
    }
    if (!itemSystem_) return;
    // Stock is only topped up to the need: if two crates hold the same item and one is in stock,
    // one more is made. A failed creation must leave the loop, as the count would never rise.
    for (const auto& [id, count] : need)
        while (ItemSystem::StockCount(f, id) < count)
            if (!f.Exists(itemSystem_->CreateItemStock(f, id))) break;  // no prototype (logged)
}

// A player who is knocked down stops looting; a change that leaves the player standing, or has no
// player, is ignored.
void ItemCrateSystem::OnEnterBattleState(Frame& f, EntityRef, Sim::PlayerBattleState, Character*, Player* player) {
    if (player && IsKnockdown(*player)) ClearLooting(f, *player);
}

}  // namespace Sim::Flow
