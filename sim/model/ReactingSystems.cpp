/*
 * Allocates the frame-heap collections that components need when they are added and gives them
 * back when they are removed, with a handle value of 0 meaning that there is nothing to free.
 * Per-tick work and the rules for ending buffs or handing over a visible set are reached through
 * process-wide function pointers, which have to be registered before the first frame, since an
 * empty slot is skipped silently. The cheat system instead attaches a tracker to each added player
 * and sums the damage signalled for it.
 */
#include "sim/model/ReactingSystems.h"

#include <atomic>

#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;

void CharacterSystem::OnAdded(Frame& f, EntityRef entity, Character* c) {
    c->EntityRef = entity;
    c->BuffsPtr = f.AllocateList<CharacterBuff>(16);
}

namespace {
// The slot is a function-local static, so it is initialised on first use and a hook can be
// registered even during static initialisation of another source file.
std::atomic<CharacterSystem::EndBuffsHook>& EndBuffs() {
    static std::atomic<CharacterSystem::EndBuffsHook> hook{nullptr};
    return hook;
}
}  // namespace

void CharacterSystem::SetEndBuffsHook(EndBuffsHook hook) { EndBuffs().store(hook); }

CharacterSystem::EndBuffsHook CharacterSystem::GetEndBuffsHook() { return EndBuffs().load(); }

namespace {
std::atomic<CharacterSystem::UpdateHook>& UpdateRule() {
    static std::atomic<CharacterSystem::UpdateHook> hook{nullptr};
    return hook;
}
}  // namespace

void CharacterSystem::SetUpdateHook(UpdateHook hook) { UpdateRule().store(hook); }

CharacterSystem::UpdateHook CharacterSystem::GetUpdateHook() { return UpdateRule().load(); }

void CharacterSystem::Update(lockstep::Frame& f) {
    // Loaded once into a local, so the pointer tested is the pointer called.
    if (const UpdateHook update = GetUpdateHook()) update(static_cast<Frame&>(f));
}

void CharacterSystem::OnRemoved(Frame& f, EntityRef, Character* c) {
    if (c->BuffsPtr.Ptr != 0) {
        // Has to run before the list is freed, because the hook receives the character with its
        // buff list still in place.
        if (const EndBuffsHook endBuffs = GetEndBuffsHook()) endBuffs(f, *c);
        f.FreeCollection(c->BuffsPtr);
    }
    // Every list the character owns goes with it (a dead one has given them back already).
    if (c->FireAffectedEntitiesPtr.Ptr != 0) f.FreeCollection(c->FireAffectedEntitiesPtr);
}

void SightSystem::OnAdded(Frame&, EntityRef entity, Sight* s) { s->EntityRef = entity; }

void SightSystem::OnRemoved(Frame& f, EntityRef entity, Sight* s) {
    // The hand-over comes first: freeing before it would leave the rule with a set that is already
    // gone.
    MigrateHost(f, entity, s);
    // A set not handed to a teammate (the hand-over empties the handle) goes back to the heap.
    if (s && s->VisiblesPtr.Ptr != 0) f.FreeCollection(s->VisiblesPtr);
}

namespace {
std::atomic<void (*)(Frame&)>& SightUpdateRule() {
    static std::atomic<void (*)(Frame&)> rule{nullptr};
    return rule;
}
std::atomic<void (*)(Frame&, EntityRef, Sight&)>& SightMigrateRule() {
    static std::atomic<void (*)(Frame&, EntityRef, Sight&)> rule{nullptr};
    return rule;
}
}  // namespace

// Overwrites both slots, so a Rules with only Update filled in also clears a MigrateHost
// registered earlier.
void SightSystem::SetRules(Rules rules) {
    SightUpdateRule().store(rules.Update);
    SightMigrateRule().store(rules.MigrateHost);
}

SightSystem::Rules SightSystem::GetRules() { return Rules{SightUpdateRule().load(), SightMigrateRule().load()}; }

void SightSystem::Update(lockstep::Frame& f) {
    if (const auto update = SightUpdateRule().load()) update(static_cast<Frame&>(f));
}

void SightSystem::MigrateHost(Frame& f, EntityRef entity, Sight* s) {
    if (!s) return;
    if (const auto migrate = SightMigrateRule().load()) migrate(f, entity, *s);
}

void SightSystem::OnCharacterDestroy(Frame& f, EntityRef, EntityRef target) {
    Sight* s = f.TryGet<Sight>(target);
    // The handle is zeroed only after a successful free, and OnRemoved then finds 0 and does not
    // free the set again.
    if (s && s->VisiblesPtr.Ptr != 0 && f.FreeCollection(s->VisiblesPtr)) s->VisiblesPtr.Ptr = 0;
}

void ItemCrateSystem::OnAdded(Frame& f, EntityRef, ItemCrate* c) {
    // A list that is already there is kept; replacing its handle would leave that list allocated
    // with nothing pointing to it.
    if (c->DropItemsPtr.Ptr == 0) c->DropItemsPtr = f.AllocateList<ItemIdentifier>(8);
}

void ItemCrateSystem::OnRemoved(Frame& f, EntityRef, ItemCrate* c) {
    if (c->DropItemsPtr.Ptr != 0) {
        auto handle = c->DropItemsPtr;  // the hook clears the component's handle afterwards
        f.FreeCollection(handle);
    }
}

void NPCPatrolSystem::OnAdded(Frame& f, EntityRef, PatrolRoute* r) {
    r->LastWayPointIndex = -1;
    r->WaypointsPtr = f.AllocateList<lockstep::FPVector2>(8);
    r->SqrThreshold = lockstep::FP::One;
}

void NPCPatrolSystem::OnRemoved(Frame& f, EntityRef, PatrolRoute* r) {
    if (r->WaypointsPtr.Ptr != 0) f.FreeCollection(r->WaypointsPtr);
    r->WaypointsPtr.Ptr = 0;
}

void CheatSystem::OnAdded(Frame& f, EntityRef entity, Player*) { f.Add(entity, CheatDPSTracker{}); }

// Damage from a source without a tracker is ignored. While IsDamageActivated stays set, hits add
// up: 30 in frame 100 and 20 in frame 130 give a total of 50, 2 hits, first frame 100 and latest
// 130. A hit that finds it unset starts again from zero.
void CheatSystem::OnCharacterDamaged(Frame& f, EntityRef, EntityRef source, std::int32_t value) {
    CheatDPSTracker* t = f.TryGet<CheatDPSTracker>(source);
    if (!t) return;
    if (!t->IsDamageActivated.Value) {
        t->TotalDamage = 0;
        t->TotalHitCount = 0;
        t->FirstHitFrame = f.Number();
        t->IsDamageActivated = true;
    }
    t->TotalDamage += value;
    t->TotalHitCount += 1;
    t->LatestHitFrame = f.Number();
}

}  // namespace Sim
