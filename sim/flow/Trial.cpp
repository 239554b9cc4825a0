// The trial mode: heal kits, shield spots, respawns of players and NPCs, dummy NPCs
// (ModeSystems.h).
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/ModeSystems.h"
#include "sim/flow/NPCSystems.h"
#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

ItemSystem* Items(Frame& f) { return f.Context().Systems().Find<ItemSystem>(); }
NPCSystem* NPCs(Frame& f) { return f.Context().Systems().Find<NPCSystem>(); }

// The player is looked up again on each round because OnGetItem works on the whole frame; the gift
// ends early once the entity has no Player.
void GiveHealKits(Frame& f, EntityRef e) {
    for (std::int32_t i = 0; i < ExperienceSystem::HealKitsPerSpawn; ++i) {
        Player* p = f.TryGet<Player>(e);
        if (!p) return;
        OnGetItem(f, *p, Sim::ItemType::HealKit, 1);
    }
}

// The ledger entity holding the revivals left; none before start-up.
EntityRef Ledger(Frame& f) {
    // The tag and the missing Transform2D together mark the ledger, so a SubValue on a placed
    // entity is passed over even with the same tag. The first match wins.
    EntityRef found;
    f.FilterWithoutCulling<SubValue>().Each([&](EntityRef e, SubValue* v) {
        if (!found.IsValid() && v->LongValue_1 == ExperienceSystem::LedgerTag && !f.Has<Transform2D>(e)) found = e;
    });
    return found;
}

}  // namespace

// Level 1 gives (-42, 2) and level 4 gives (-30, 2). For a level outside 1 to 4 it returns false
// and leaves spot as it was.
bool ExperienceSystem::ShieldSpot(std::int32_t level, FPVector2& spot) {
    if (level < 1 || level > 4) return false;
    spot = FPVector2(FP(-46 + 4 * level), FP(2));
    return true;
}

std::int32_t ExperienceSystem::RemainNPCRespawn(Frame& f) {
    const EntityRef ledger = Ledger(f);
    const SubValue* v = f.Exists(ledger) ? std::as_const(f).TryGet<SubValue>(ledger) : nullptr;
    return v ? v->IntValue_1 : 0;
}

void ExperienceSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    // Players are gathered first and served after the filter has ended, so that no item is granted
    // while the filter walks the components.
    auto playersLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& players = *playersLease;
    f.FilterWithoutCulling<Player, Character>().Each([&](EntityRef e, Player*, Character*) { players.push_back(e); });
    for (const EntityRef e : players) GiveHealKits(f, e);
    if (ItemSystem* items = Items(f))
        for (std::int32_t level = 1; level <= 4; ++level) {
            FPVector2 spot;
            ShieldSpot(level, spot);
            items->CreateItem(f, spot, Sim::ItemType::Shield, level, FPVector2{});
        }
    const EntityRef ledger = f.Create();
    // Without the ledger Update finds no count to draw on and leaves dead NPCs down; players still
    // respawn.
    if (!f.Exists(ledger)) {
        rk::Log::Error("{}the frame is full: no NPC revives", rk::Log::Prefix("ExperienceSystem", "OnInit"));
        return;
    }
    SubValue v;
    v.LongValue_1 = LedgerTag;
    v.IntValue_1 = NPCRespawnCount;
    f.Add(ledger, v);
}

// Puts a new shield of the same level on its spot as soon as one is gained: a taken level 3 shield
// returns at (-34, 2).
void ExperienceSystem::OnItemGained(Frame& f, EntityRef, Sim::ItemType itemType, std::int16_t itemLevel) {
    FPVector2 spot;
    if (itemType != Sim::ItemType::Shield || !ShieldSpot(itemLevel, spot)) return;
    if (ItemSystem* items = Items(f)) items->CreateItem(f, spot, Sim::ItemType::Shield, itemLevel, FPVector2{});
}

// Starts the countdown that Update runs down. A target that is neither NPC nor player gets none,
// and one already counting starts again with the full time.
void ExperienceSystem::OnCharacterDestroy(Frame& f, EntityRef, EntityRef target) {
    CharacterRespawn respawn;
    respawn.RemainTime = RespawnTime;
    if (const NPC* npc = std::as_const(f).TryGet<NPC>(target)) {
        respawn.TargetPosition = npc->CenterPosition;
    } else if (f.Has<Player>(target)) {
        respawn.TargetPosition = PlayerRespawnPosition;
    } else {
        return;
    }
    if (f.Has<CharacterRespawn>(target)) f.Set(target, respawn);
    else f.Add(target, respawn);
}

void ExperienceSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    auto dueLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& due = *dueLease;
    // Counting and acting are split because the respawns below add and remove components, which
    // must not happen under a running filter. A remainder of exactly zero is due.
    f.FilterWithoutCulling<CharacterRespawn>().Each([&](EntityRef e, CharacterRespawn* r) {
        r->RemainTime -= f.DeltaTime();
        if (r->RemainTime <= FP::Zero) due.push_back(e);
    });
    for (const EntityRef e : due) {
        if (const Player* old = std::as_const(f).TryGet<Player>(e)) {
            // Copied before CreateBasePlayer adds another player, after which old may no longer
            // point at this one.
            const std::int32_t configIndex = old->ConfigIndex;
            const lockstep::PlayerRef playerRef = old->PlayerRef;
            if (Player* fresh = PlayerSystem::CreateBasePlayer(f, configIndex)) {
                fresh->PlayerRef = playerRef;
                fresh->ConfigIndex = configIndex;
                const EntityRef freshEntity = fresh->EntityRef;
                // The old body stays in the frame but gives up its player reference to the new
                // one.
                if (Player* body = f.TryGet<Player>(e)) body->PlayerRef = lockstep::PlayerRef{};
                GiveHealKits(f, freshEntity);
            }
        } else if (f.Has<NPC>(e)) {
            const EntityRef ledger = Ledger(f);
            // The NPCs share one count: with 1 left and two due in this tick, the first in the
            // list revives and the second stays dead.
            SubValue* left = f.Exists(ledger) ? f.TryGet<SubValue>(ledger) : nullptr;
            if (left && left->IntValue_1 > 0) {
                left->IntValue_1 -= 1;
                NPCSystem::Revive(f, e);
                if (NPC* npc = f.TryGet<NPC>(e)) npc->State = Sim::NPCState::Roaming;
                if (Transform2D* t = f.TryGet<Transform2D>(e)) {
                    t->Rotation = RevivedRotation;
                    f.MarkMoved(e);
                }
                const NPC* npc = std::as_const(f).TryGet<NPC>(e);
                // This NPC also gets a two-point route, from where it now stands to PatrolStretch
                // beyond.
                if (npc && npc->ID == PatrolNPCId) {
                    if (NPC* n = f.TryGet<NPC>(e)) n->SetState(f, Sim::NPCState::Roaming);
                    FPVector2 at;
                    if (const Transform2D* t = std::as_const(f).TryGet<Transform2D>(e)) at = t->Position;
                    if (!f.Has<PatrolRoute>(e)) f.Add(e, PatrolRoute{});
                    if (PatrolRoute* route = f.TryGet<PatrolRoute>(e)) {
                        route->Pattern = Sim::PatrolPattern::BackAndForth;
                        // -1 lies before the first waypoint index, 0.
                        route->LastWayPointIndex = -1;
                        // Allocated once; a later revival finds the list and refills it.
                        if (route->Waypoints().Ptr == 0) route->SetWaypoints(f.AllocateList<FPVector2>(PatrolRoute::WaypointCapacity));
                        lockstep::HeapList<FPVector2> points;
                        if (f.TryResolveList(route->Waypoints(), points)) {
                            // Without this a second revival would leave four points instead of
                            // two.
                            points.Clear();
                            points.Add(at);
                            points.Add(at + PatrolStretch);
                        }
                    }
                }
            }
        }
        // Removed even when nobody was revived: the time is spent, so the entity would otherwise
        // be due again next tick.
        f.Remove<CharacterRespawn>(e);
    }
}

// Takes a stocked NPC that still exists, else makes one. When it returns false, out is an invalid
// entity.
bool ExperienceSystem::CreateDummyNPC(Frame& f, std::int32_t id, std::int32_t level, FPVector2 position, FP rotation, EntityRef& out) {
    out = EntityRef{};
    NPCSystem* system = NPCs(f);
    if (!system) return false;
    EntityRef e;
    if (!system->TryGetNPCStock(f, id, e) || !f.Exists(e)) {
        const NPC* made = system->CreateBaseNPC(f, id, level, 0, 0, position, rotation, 0);
        if (!made) return false;
        e = made->EntityRef;
    }
    if (!f.Exists(e)) return false;
    if (Character* c = f.TryGet<Character>(e); c && c->MoveSpeed == FP::Zero) c->RotationLock = true;
    // Only CreateBaseNPC is told the place, so a stocked NPC gets it here.
    if (Transform2D* t = f.TryGet<Transform2D>(e)) {
        t->Position = position;
        t->Rotation = rotation;
        f.MarkMoved(e);
    }
    if (NPC* npc = f.TryGet<NPC>(e)) npc->CenterPosition = position;
    out = e;
    return true;
}

}  // namespace Sim
