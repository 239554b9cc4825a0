// Air drops: box stock per phase, the phase clock, point choice, placing and landing (ZoneSystems.h).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/Configs.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/RandomIndexes.h"
#include "sim/flow/GameProgressSystem.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/SharedHelpers.h"
#include "sim/flow/SystemNames.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::HeapList;
using lockstep::Transform2D;

namespace {

// Any missing link in the chain (no database, no map asset for the global Map reference) ends in
// null, which FindDropBoxPoints turns into an empty list of points.
const SpawnPositionSpec* SpawnSpec(Frame& f) {
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const lockstep::MapAsset* map = db ? db->Get<lockstep::MapAsset>(f.Global()->Map) : nullptr;
    return map ? FindSpawnPositionSpec(*db, *map) : nullptr;
}

// The phase's pool in the globals' list (null when the phase has none).
AirDropBoxStockPool* PoolOf(Frame& f, std::int32_t phase, HeapList<AirDropBoxStockPool>& pools) {
    // The pointer returned refers into the list that the caller passed as pools, so writes through
    // it, such as the selector and NextStockIndex updates below, change the stored pool.
    if (!f.TryResolveList(f.Global()->AirDropBoxStockPools(), pools)) return nullptr;
    return pools.GetPointer(phase);
}

ItemSystem* FirstItemSystem(Frame& f) { return f.Context().Systems().Find<ItemSystem>(); }

}  // namespace

// Team size picks the base: 2 takes the Duo key, 3 the Squad key, and any other count, including 0
// for a missing rule row, the Default key. The base is floored to a whole number before
// CalculateHP applies the per-level addition for the average pilot level.
std::int32_t AirDropSystem::DropBoxHitPoints(Frame& f) {
    const RuleSetTableRow* ruleSet = f.GetRuleSetRow();
    const std::int32_t players = ruleSet ? ruleSet->PlayerCount : 0;
    const char* key = players == 2 ? "AirDropBoxHP_Duo" : players == 3 ? "AirDropBoxHP_Squad" : "AirDropBoxHP_Default";
    const std::int32_t base = lockstep::FPMath::FloorToInt(Configs::Get(key));
    return Utilities::CalculateHP(base, Configs::Get("AirDropBoxHP_Add"), Utilities::GetPlayerAveragePilotLevel(f));
}

// Builds one pool per row of rows_, stocks it, then starts the clock. A missing prototype is only
// logged here; the rest of the state is still set up, and the stocking loops stop at their first
// box.
void AirDropSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    const lockstep::AssetDatabase* db = f.Context().Assets();
    if (!db || !db->Get<lockstep::EntityPrototypeAsset>(kAirDropBoxPrototypePath))
        rk::Log::Error("{}the asset database lacks {}: no air-drop box is made", rk::Log::Prefix("AirDropSystem", "OnInit"),
                       kAirDropBoxPrototypePath);

    const auto poolsHandle = f.AllocateList<AirDropBoxStockPool>(8);
    // The handle goes into the globals before the loop because CreateDropBoxStock reaches the
    // pools through PoolOf, which reads it from there.
    f.Global()->SetAirDropBoxStockPools(poolsHandle);
    for (std::size_t phase = 0; phase < rows_.size(); ++phase) {
        const AirDropPhaseTableRow& row = rows_[phase];
        AirDropBoxStockPool pool;
        pool.SetStocks(f.AllocateList<EntityRef>(8));
        pool.SetItemDropEventQueue(f.AllocateList<std::int32_t>(8));
        // The queue: the ids sorted by a key drawn for each in array order (equal keys keep it).
        auto keyedLease = rk::ThreadScratch<std::pair<FP, std::int32_t>>().Borrow();
        std::vector<std::pair<FP, std::int32_t>>& keyed = *keyedLease;
        // Exactly one number is drawn from the frame's generator per id, in array order. Drawing
        // more, fewer or in another order would shift every later result of that generator. For
        // ids 7, 9, 4 with keys 0.6, 0.1, 0.3 the queue becomes 9, 4, 7.
        for (const std::int32_t id : row.DropEventIds) keyed.emplace_back(f.RNG().NextFP(), id);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        HeapList<std::int32_t> queue;
        if (f.TryResolveList(pool.ItemDropEventQueue(), queue))
            for (const auto& [key, id] : keyed) queue.Add(id);
        HeapList<AirDropBoxStockPool> pools;
        // The pool must be in the list before its boxes are made, since CreateDropBoxStock looks
        // it up by phase. One pool is added per row in row order, which is what makes the list
        // index equal the phase.
        if (f.TryResolveList(poolsHandle, pools)) pools.Add(pool);

        if (row.DropEventIds.empty() && row.DropCount > 0)
            rk::Log::Error("{}air-drop phase {} has no DropEventIds: its boxes drop nothing", rk::Log::Prefix("AirDropSystem", "OnInit"),
                           phase);
        if (row.DropCount > MaxBoxesPerPhase)
            rk::Log::Error("{}air-drop phase {} asks for {} boxes: at most {} are stocked and placed",
                           rk::Log::Prefix("AirDropSystem", "OnInit"), phase, row.DropCount, MaxBoxesPerPhase);
        // A negative DropCount becomes 0 and so stocks nothing; a larger one than MaxBoxesPerPhase
        // is cut to that limit.
        const std::int32_t count = std::clamp(row.DropCount, 0, MaxBoxesPerPhase);
        for (std::int32_t i = 0; i < count; ++i) {
            const EntityRef box = CreateDropBoxStock(f, static_cast<std::int32_t>(phase));
            // The first failure ends stocking for this phase. PullDropBoxStock copes with a short
            // list by making the lacking box when it is asked for.
            if (!f.Exists(box)) break;
            HeapList<EntityRef> stocks;
            if (f.TryResolveList(pool.Stocks(), stocks)) stocks.Add(box);
        }
    }
    // With an empty rows_ this call ends the clock and disables the system straight away.
    SetAirDropPhase(f, 0);
    // Ids of points that received a box, added by PlaceDropBoxes. They stay in the list from one
    // phase to the next, so a later phase sees the points used by earlier ones.
    f.Global()->SetOccupiedDropPoints(f.AllocateList<std::int32_t>(8));
}

// Makes one box parked at the stock position, with its contents already rolled. Returns an invalid
// reference only when no entity could be made; a box without a pool, an event or an ItemSystem is
// still returned, just with nothing in it.
EntityRef AirDropSystem::CreateDropBoxStock(Frame& f, std::int32_t phase) const {
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const auto* prototype = db ? db->Get<lockstep::EntityPrototypeAsset>(kAirDropBoxPrototypePath) : nullptr;
    if (!prototype) {
        Diagnostics::LogErrorOnce("AirDropSystem.Prototype", rk::net::Format("[AirDropSystem.CreateDropBoxStock] the asset database lacks {0}: no box is made",
                                                                             std::string(kAirDropBoxPrototypePath)));
        return EntityRef{};
    }
    const EntityRef e = lockstep::CreateEntity(f, *prototype);
    if (!f.Exists(e)) return EntityRef{};
    f.SetCullable(e, true);
    f.Add(e, AirDropBox{});
    f.Add(e, ItemCrate{});
    f.Add(e, ItemCrateWreckage{});
    if (AirDropBox* box = f.TryGet<AirDropBox>(e)) {
        *box = AirDropBox{};
        box->EntityRef = e;
        box->DropBoxState = Sim::AirDropBoxState::KeepInStock;
        // The phase argument is deliberately not stored yet. ChangeDropBoxState picks boxes by
        // Phase, so StockPhase must never equal a row index, or boxes still in stock would be
        // dropped too. PullDropBoxStock writes the real phase.
        box->Phase = StockPhase;
    }
    Transform2D transform;
    // Starts from the transform the prototype gave the entity, so that only position and rotation
    // are replaced.
    if (const Transform2D* made = std::as_const(f).TryGet<Transform2D>(e)) transform = *made;
    transform.Position = ItemEntityStockPool::StockPosition;
    transform.Rotation = BoxRotation;
    f.Set(e, transform);
    f.MarkMoved(e);

    std::int32_t eventId = 0;
    HeapList<AirDropBoxStockPool> pools;
    if (AirDropBoxStockPool* pool = PoolOf(f, phase, pools)) {
        // The selector counts the boxes made for this phase, and the remainder deals the queue out
        // in turn: with the queue 9, 4, 7, five boxes get the events 9, 4, 7, 9, 4.
        const std::int32_t k = pool->ItemDropEventSelector;
        pool->ItemDropEventSelector = k + 1;
        HeapList<std::int32_t> queue;
        // An empty queue gives drop event 0 (no content) rather than a division by zero.
        if (f.TryResolveList(pool->ItemDropEventQueue(), queue) && queue.Count() > 0) eventId = queue[k % queue.Count()];
    } else {
        Diagnostics::LogErrorOnce(rk::net::Format("AirDropSystem.Phase.{0}", phase),
                                  rk::net::Format("[AirDropSystem.CreateDropBoxStock] phase {0} has no stock pool: the box drops nothing", phase));
    }
    ItemCrate* crate = f.TryGet<ItemCrate>(e);
    if (!crate) return e;
    crate->ItemDropEventId = eventId;
    // A list is allocated only when the crate has none, so an existing handle is kept.
    if (crate->DropItems().Ptr == 0) crate->SetDropItems(f.AllocateList<ItemIdentifier>(8));
    // The loop below works from this handle and not from crate, so the crate pointer need not stay
    // valid across the CreateItemStock calls.
    const auto content = crate->DropItems();
    ItemSystem* items = FirstItemSystem(f);
    // Event 0 leaves before SolveItemDropEvent, so an empty box takes no numbers from the
    // generator here.
    if (eventId == 0 || !items) return e;
    auto dropsLease = rk::ThreadScratch<ItemIdentifier>().Borrow();
    items->SolveItemDropEvent(f.RNG(), eventId, *dropsLease);
    for (const ItemIdentifier& id : *dropsLease) {
        HeapList<ItemIdentifier> list;
        if (f.TryResolveList(content, list)) list.Add(id);
        items->CreateItemStock(f, id);
    }
    return e;
}

// Loads row p into the clock, or ends the clock when p is outside the table. PhaseRateTick is not
// reset, so the rows' times count from the start of the clock: rows with NoticeTime 30 and 90 give
// notice at 30 and 90, not at 30 and 120.
void AirDropSystem::SetAirDropPhase(Frame& f, std::int32_t p) const {
    AirDropPhase& phase = f.Global()->AirDropPhase;
    if (p >= 0 && static_cast<std::size_t>(p) < rows_.size()) {
        const AirDropPhaseTableRow& row = rows_[static_cast<std::size_t>(p)];
        // This is the number of rows, not the last index: with 3 rows it is 3 while Phase runs
        // from 0 to 2.
        phase.LastPhase = static_cast<std::int32_t>(rows_.size());
        phase.Phase = p;
        phase.DropTime = FP(row.DropTime);
        phase.NoticeTime = FP(row.NoticeTime);
        phase.State = Sim::AirDropPhaseState::StandBy;
        return;
    }
    phase.State = Sim::AirDropPhaseState::Ended;
    GameProgress::DisableSystem(f, FlowSystemNames::AirDrop);
}

// Advances the clock and makes at most one state change per call: StandBy places boxes and gives
// notice, Notified drops them and moves to the next phase. Even when both times have passed, the
// drop comes a tick after the notice at the earliest.
void AirDropSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    AirDropPhase& clock = f.Global()->AirDropPhase;
    clock.PhaseRateTick += f.DeltaTime();
    const std::int32_t phase = clock.Phase;
    if (phase < 0 || static_cast<std::size_t>(phase) >= rows_.size()) return;
    switch (clock.State) {
        case Sim::AirDropPhaseState::StandBy:
            if (clock.PhaseRateTick >= clock.NoticeTime) {
                PlaceDropBoxes(f, phase, FindDropBoxPoints(f));
                f.Events().AirDropBoxPhaseNotice(&rows_[static_cast<std::size_t>(phase)]);
                f.Global()->AirDropPhase.State = Sim::AirDropPhaseState::Notified;
            }
            break;
        case Sim::AirDropPhaseState::Notified:
            if (clock.PhaseRateTick >= clock.DropTime) {
                // The drop must come before the phase change: ChangeDropBoxState reads the global
                // Phase for its notice, which would otherwise name the next row.
                ChangeDropBoxState(f, Sim::AirDropBoxState::Dropped, phase);
                SetAirDropPhase(f, phase + 1);
            }
            break;
        case Sim::AirDropPhaseState::Ended: break;
    }
}

// Returns the usable points in random order, with no limit on their number; PlaceDropBoxes takes
// as many as it needs from the front. An empty result is normal when there is no spec or no point
// passes.
std::vector<SpawnPositionSpec::DropBoxPoint> AirDropSystem::FindDropBoxPoints(Frame& f) const {
    std::vector<SpawnPositionSpec::DropBoxPoint> candidates;
    const SpawnPositionSpec* spec = SpawnSpec(f);
    if (!spec) return candidates;
    const DangerZone* zone = f.TryGetSingleton<DangerZone>();
    HeapList<std::int32_t> occupied;
    const bool hasOccupied = f.TryResolveList(f.Global()->OccupiedDropPoints(), occupied);
    for (const auto& point : spec->AirDropBoxPoints) {
        // All three filters, the occupied one included, apply only while a DangerZone exists. A
        // point exactly at RadiusEnd from the zone's position still passes.
        if (zone) {
            if (point.DangerZoneId != zone->Id) continue;
            if (FPVector2::Distance(point.Position, zone->Position) > zone->RadiusEnd) continue;
            if (hasOccupied && occupied.Contains(point.Id)) continue;
        }
        candidates.push_back(point);
    }
    std::vector<SpawnPositionSpec::DropBoxPoint> taken;
    if (candidates.empty()) return taken;
    // Greedy choice in shuffled order, so the count depends on the draw. Take points at 0, 5 and
    // 12 on a line and a gap of 10: the order 5, 0, 12 keeps only 5, while 0, 12, 5 keeps 0 and
    // 12.
    for (const std::int32_t i : Utilities::GetRandomIndexes(f.RNG(), static_cast<std::int32_t>(candidates.size()))) {
        const auto& point = candidates[static_cast<std::size_t>(i)];
        const bool apart = std::all_of(taken.begin(), taken.end(), [&](const auto& t) {
            return FPVector2::Distance(point.Position, t.Position) > spawnPointMinimumGap;
        });
        if (apart) taken.push_back(point);
    }
    return taken;
}

void AirDropSystem::PlaceDropBoxes(Frame& f, std::int32_t phase, const std::vector<SpawnPositionSpec::DropBoxPoint>& points) const {
    if (phase < 0 || static_cast<std::size_t>(phase) >= rows_.size()) return;
    HeapList<AirDropBoxStockPool> pools;
    const AirDropBoxStockPool* pool = PoolOf(f, phase, pools);
    if (!pool) return;
    // Every placed box advances the pool's 8-bit index: past 255 it would wrap onto used boxes.
    const std::int32_t room = MaxBoxesPerPhase - pool->NextStockIndex;
    // The smallest of the three wins: 5 points, a DropCount of 3 and room for 200 place 3 boxes. A
    // negative DropCount makes the loop run zero times.
    const std::int32_t n = std::min({static_cast<std::int32_t>(points.size()), rows_[static_cast<std::size_t>(phase)].DropCount, room});
    for (std::int32_t i = 0; i < n; ++i) {
        const auto& point = points[static_cast<std::size_t>(i)];
        // A point is marked occupied only after its box was really pulled, so a failure leaves it
        // free for a later phase.
        if (!f.Exists(PullDropBoxStock(f, point.Position, point.Id, phase))) break;
        HeapList<std::int32_t> occupied;
        if (f.TryResolveList(f.Global()->OccupiedDropPoints(), occupied)) occupied.Add(point.Id);
    }
}

// Hands out the box at NextStockIndex, moves it to the point and marks it Ready. On failure it
// returns an invalid reference and leaves the index where it was.
EntityRef AirDropSystem::PullDropBoxStock(Frame& f, FPVector2 position, std::int32_t id, std::int32_t phase) const {
    HeapList<AirDropBoxStockPool> pools;
    AirDropBoxStockPool* pool = PoolOf(f, phase, pools);
    if (!pool || pool->NextStockIndex >= MaxBoxesPerPhase) return EntityRef{};
    const std::int32_t index = pool->NextStockIndex;
    const auto stocksHandle = pool->Stocks();
    HeapList<EntityRef> stocks;
    if (!f.TryResolveList(stocksHandle, stocks)) return EntityRef{};
    EntityRef box;
    // Reached when the list holds fewer boxes than are asked for. The new box is appended, so it
    // lands in the list like one stocked at the start.
    if (index >= stocks.Count()) {
        box = CreateDropBoxStock(f, phase);
        if (!f.Exists(box)) return EntityRef{};
        if (f.TryResolveList(stocksHandle, stocks)) stocks.Add(box);
    } else {
        box = stocks[index];
    }
    if (Transform2D* at = f.TryGet<Transform2D>(box)) {
        at->Position = position;
        f.MarkMoved(box);
    }
    if (AirDropBox* b = f.TryGet<AirDropBox>(box)) {
        b->Id = id;
        b->Phase = phase;
        b->DropBoxState = Sim::AirDropBoxState::Ready;
    }
    f.Events().AirDropBoxChangedState(box, Sim::AirDropBoxState::Ready, id);
    // The pool is looked up again because CreateDropBoxStock may have run since the first lookup
    // and touched the pools and the frame's lists; the index comes from the value saved before
    // that.
    if ((pool = PoolOf(f, phase, pools))) pool->NextStockIndex = static_cast<std::uint8_t>(index + 1);
    return box;
}

// Turns this phase's placed boxes into objects with health. Only Dropped does anything; other
// states return at once.
void AirDropSystem::ChangeDropBoxState(Frame& f, Sim::AirDropBoxState state, std::int32_t phase) const {
    if (state != Sim::AirDropBoxState::Dropped) return;
    const std::int32_t hp = DropBoxHitPoints(f);
    auto boxesLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& boxes = *boxesLease;
    // The entities are gathered first and changed afterwards, so no component is added while the
    // filter is still walking over them.
    f.Filter<AirDropBox>().Each([&](EntityRef e, AirDropBox* box) {
        if (box->Phase == phase) boxes.push_back(e);
    });
    for (const EntityRef e : boxes) {
        if (!f.Has<Character>(e)) f.Add(e, Character{});
        // The Object type matters to the bots: IsWinnable answers true for such an opponent before
        // it compares any health or shields.
        if (Character* c = f.TryGet<Character>(e)) c->Type = Sim::CharacterType::Object;
        if (!f.Has<Health>(e)) f.Add(e, Health{});
        if (Health* h = f.TryGet<Health>(e)) {
            h->ShowOverHeadUi = true;
            h->Current = h->Max = hp;
        }
        std::int32_t id = 0;
        if (AirDropBox* box = f.TryGet<AirDropBox>(e)) {
            box->DropBoxState = Sim::AirDropBoxState::Dropped;
            id = box->Id;
        }
        f.Events().AirDropBoxChangedState(e, Sim::AirDropBoxState::Dropped, id);
    }
    // One notice per call, after all the boxes' own events, and sent even if no box matched the
    // phase.
    const std::int32_t current = f.Global()->AirDropPhase.Phase;
    if (current >= 0 && static_cast<std::size_t>(current) < rows_.size())
        f.Events().AirDropBoxDroppedNotice(&rows_[static_cast<std::size_t>(current)]);
}

}  // namespace Sim
