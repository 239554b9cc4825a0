// The bots' threat tables and the aggro system's tick.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/flow/BotSystems.h"
#include "sim/model/DangerZoneQueries.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace AggroRules {

namespace {

// The array length is a template parameter, so one routine serves both Data and TeamSharedData.
// Stored points stay within 0 to MaxPoint: a negative point can lower an existing threat, but not
// below zero.
template <std::size_t N>
void Add(AggroData (&slots)[N], EntityRef attacker, std::int32_t point) {
    // A hit from no entity (the zone, a fall) leaves no threat: an empty reference would read as a
    // free slot holding points.
    if (!attacker.IsValid()) return;
    for (AggroData& slot : slots) {
        if (!slot.EntityRef.IsValid()) {
            slot.EntityRef = attacker;
            slot.Point = static_cast<std::int16_t>(std::clamp(point, 0, MaxPoint));
            return;
        }
        if (slot.EntityRef == attacker) {
            // The sum is formed in 32 bits and clamped before the cast, because narrowing to int16
            // first could wrap a large total.
            slot.Point = static_cast<std::int16_t>(std::clamp(slot.Point + point, 0, MaxPoint));
            return;
        }
    }
    // Reached only when the table is full and the attacker is not in it. The newcomer must beat
    // the lowest entry outright and then replaces it without inheriting its points: against a
    // lowest of 20, a hit worth 20 is dropped and one worth 21 takes the slot. Among equally low
    // slots the earliest gives way.
    AggroData* weakest = &slots[0];
    for (AggroData& slot : slots)
        if (slot.Point < weakest->Point) weakest = &slot;
    if (weakest->Point < point) {
        weakest->EntityRef = attacker;
        weakest->Point = static_cast<std::int16_t>(std::clamp(point, 0, MaxPoint));
    }
}

void Empty(AggroData& slot) {
    slot.EntityRef = EntityRef{};
    slot.Point = 0;
}

// The enemy cannot be counted: no character, or a dead one.
bool IsGone(Frame& f, EntityRef enemy) {
    const Character* c = f.TryGet<Character>(enemy);
    return !c || c->IsDead;
}

// Layers of the view box (8, 16, 21, 23) and of the walls (11, 12, 13).
constexpr std::int32_t kViewMask = (1 << 8) | (1 << 16) | (1 << 21) | (1 << 23);
constexpr std::int32_t kAggroWallMask = (1 << 11) | (1 << 12) | (1 << 13);

// Whether a static collider on this layer blocks the view of a bot whose longest wall type is
// wallType: Middle and High see over layers 12 and 13, Low over 13.
bool Blocks(std::int32_t layer, std::int16_t wallType) {
    // The linecast only returns layers 11 to 13, so a wallType of 2 or more leaves layer 11 as the
    // sole blocker, 1 leaves 11 and 12, and 0 leaves all three.
    if (wallType >= 2) return layer != 12 && layer != 13;
    if (wallType == 1) return layer != 13;
    return true;
}

}  // namespace

void AddAggro(Aggro& aggro, EntityRef attacker, std::int32_t point) { Add(aggro.Data, attacker, point); }
void AddTeamSharedAggro(Aggro& aggro, EntityRef attacker, std::int32_t point) { Add(aggro.TeamSharedData, attacker, point); }

std::int32_t DamagePoint(std::int32_t damage) {
    const std::int64_t p = static_cast<std::int64_t>(damage) * 80 / 100;
    return p > MaxPoint ? MaxPoint : static_cast<std::int32_t>(std::max<std::int64_t>(p, 1));
}

void OnDamaged(Aggro& aggro, EntityRef attacker, std::int32_t damage) { AddAggro(aggro, attacker, DamagePoint(damage)); }

void AddAggroService(Frame&, Aggro& aggro, EntityRef attacker, std::int32_t point) { AddAggro(aggro, attacker, point); }

// A missing transform on either side yields zero, which Relax reads as within range, so visibility
// alone then decides how fast the threat decays.
FP Distance(Frame& f, EntityRef a, EntityRef b) {
    const Transform2D* ta = std::as_const(f).TryGet<Transform2D>(a);
    const Transform2D* tb = std::as_const(f).TryGet<Transform2D>(b);
    if (!ta || !tb) return FP::Zero;
    return FPVector2::Distance(ta->Position, tb->Position);
}

// Adds points for each enemy the bot can see in a view box centred on it and turned with it. Every
// call adds again, so an enemy that stays in view climbs towards MaxPoint while Relax pulls it
// back down.
void AddAggroNear(Frame& f, EntityRef bot) {
    const Player* player = f.TryGet<Player>(bot);
    const Transform2D* t = std::as_const(f).TryGet<Transform2D>(bot);
    const Character* self = f.TryGet<Character>(bot);
    if (!player || !t || !self) return;
    const FPVector2 position = t->Position;
    const std::int16_t wallType = player->BotData.HighestMarkerWallType;
    auto hitsLease = rk::ThreadScratch<lockstep::Hit2D>().Borrow();
    std::vector<lockstep::Hit2D>& hits = *hitsLease;
    Utilities::SkillOverlapShape(f, position, t->Rotation, lockstep::Shape2D::Box({ViewExtentX, ViewExtentY}), kViewMask,
                                 lockstep::HitKinematics | lockstep::HitDynamics, hits);
    // A second buffer is needed because the linecast fills walls while the loop is still walking
    // hits.
    auto wallsLease = rk::ThreadScratch<lockstep::Hit2D>().Borrow();
    std::vector<lockstep::Hit2D>& walls = *wallsLease;
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    for (const lockstep::Hit2D& hit : hits) {
        const EntityRef enemy = hit.Entity;
        if (hit.IsTrigger || enemy == bot || !f.Exists(enemy)) continue;
        const Character* ec = f.TryGet<Character>(enemy);
        const Character* bc = f.TryGet<Character>(bot);
        if (!bc || !ec || ec->IsDead || !IsVisible(f, *bc, enemy)) continue;
        // Skipping only withholds new points; any threat this character already holds stays and
        // fades through Relax.
        if (Utilities::IsTeam(bc->Team, ec->Team) || IsBuffExists(f, *ec, CharacterBuffType::KunoichiPassiveActive)) continue;
        const bool isObject = ec->Type == CharacterType::Object;
        if (const Transform2D* et = std::as_const(f).TryGet<Transform2D>(enemy)) {
            const FPVector2 enemyPosition = et->Position;
            // Only objects are dropped for lying in the danger zone; characters standing there
            // still draw threat.
            if (isObject && DangerZoneSystem::IsInDangerZone(f, enemyPosition)) continue;
            // Without a map asset or its physics there is no wall test, and the enemy counts as
            // seen.
            if (map && map->Physics) {
                bool blocked = false;
                f.Physics(map->Physics.get()).LinecastAll(position, enemyPosition, kAggroWallMask, lockstep::HitAll, walls);
                for (const lockstep::Hit2D& wall : walls) {
                    // Only solid static colliders can hide an enemy; triggers and moving bodies on
                    // the wall layers are passed over.
                    if (wall.IsTrigger || wall.Entity == bot || !wall.IsStatic) continue;
                    if (Blocks(wall.Layer, wallType)) {
                        blocked = true;
                        break;
                    }
                }
                if (blocked) continue;
            }
        }
        std::int32_t point = isObject ? SeenObjectPoint : SeenCharacterPoint;
        // A player in a state other than Normal is scored by this value instead of the character
        // value, not on top of it.
        if (const Player* ep = f.TryGet<Player>(enemy); ep && ep->BattleData.State != PlayerBattleState::Normal) point = SeenDownedPlayerPoint;
        if (Aggro* aggro = f.TryGet<Aggro>(bot)) AddAggro(*aggro, enemy, point);
    }
}

// Decays the bot's own table, one step per call. A visible enemy in range keeps half its points,
// any other a sixteenth: 100 goes to 50, 25, 12 in the first case and to 6, then 0 in the second.
// Slots that reach zero keep their entity here; UpdateTarget empties them.
void Relax(Frame& f, EntityRef bot, const Sight& sight) {
    const Player* player = f.TryGet<Player>(bot);
    Aggro* aggro = f.TryGet<Aggro>(bot);
    if (!player || !aggro) return;
    const FP range = std::clamp(player->BotData.LongestSkillDistance, RelaxRangeMin, RelaxRangeMax);
    for (AggroData& slot : aggro->Data) {
        if (!slot.EntityRef.IsValid() || !f.Exists(slot.EntityRef)) continue;
        const bool near = Distance(f, bot, slot.EntityRef) <= range && IsVisible(f, sight, slot.EntityRef);
        slot.Point = static_cast<std::int16_t>(slot.Point / (near ? 2 : 16));
    }
}

// Rebuilds the shared table from the Data of the whole team, then targets its highest entry. With
// no team list to resolve, the table stays empty and the target is cleared. As it goes it also
// empties dead or pointless slots in the teammates' own tables.
void UpdateTarget(Frame& f, EntityRef bot, const Character& character) {
    Aggro* aggro = f.TryGet<Aggro>(bot);
    if (!aggro) return;
    for (AggroData& slot : aggro->TeamSharedData) Empty(slot);
    Team* team = nullptr;
    lockstep::HeapList<EntityRef> members;
    if (TryGetTeam(f, character, team) && f.TryResolveList(team->EntitiesPtr, members)) {
        for (std::int32_t i = 0; i < members.Count(); ++i) {
            const EntityRef member = members[i];
            Aggro* theirs = f.TryGet<Aggro>(member);
            if (!theirs) continue;
            for (AggroData& slot : theirs->Data) {
                if (IsGone(f, slot.EntityRef) || slot.Point < 1) {
                    Empty(slot);
                    continue;
                }
                // The bot's own threat counts in full and a teammate's at half. With 40 of its own
                // on one enemy and two teammates holding 60 each on another, the second wins by 30
                // + 30 = 60. A teammate's single point halves to 0 and adds nothing.
                AddTeamSharedAggro(*aggro, slot.EntityRef, member == bot ? slot.Point : slot.Point >> 1);
            }
        }
    }
    EntityRef choice;
    std::int32_t best = 0;
    for (AggroData& slot : aggro->TeamSharedData) {
        if (IsGone(f, slot.EntityRef) || slot.Point < 1) {
            Empty(slot);
            continue;
        }
        // The comparison is strict, so on a tie the earlier slot wins.
        if (slot.Point > best) {
            best = slot.Point;
            choice = slot.EntityRef;
        }
    }
    if (choice == aggro->Target) return;
    aggro->Target = choice;
    // A train car (which carries a crate of its own) or an item crate; an air-drop box, a crate
    // with a box, stays a Normal target.
    const bool isObject = choice.IsValid() && (f.Has<Train>(choice) || (f.Has<ItemCrate>(choice) && !f.Has<AirDropBox>(choice)));
    aggro->TargetType = isObject ? CharacterType::Object : CharacterType::Normal;
}

// Only Data needs clearing, since UpdateTarget empties TeamSharedData before refilling it.
void OnDestroy(Aggro& aggro, EntityRef victim) {
    for (AggroData& slot : aggro.Data) {
        if (slot.EntityRef == victim) {
            Empty(slot);
            return;
        }
    }
}

}  // namespace AggroRules

// Works in two passes: every bot's table is decayed and topped up first, and only then are targets
// chosen. In a single pass, a bot early in the list would read teammates' tables that had not yet
// been updated this tick.
void AggroSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    const FP dt = f.DeltaTime();
    auto botsLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& bots = *botsLease;
    f.Filter<Character, Player, Aggro, Sight>().Each([&](EntityRef e, Character* c, Player*, Aggro*, Sight*) {
        if (f.Exists(e) && !c->IsDead) bots.push_back(e);
    });
    for (const EntityRef e : bots) {
        Aggro* aggro = f.TryGet<Aggro>(e);
        if (!aggro) continue;
        // Runs for unscheduled bots too, so a dead target is let go at once and not held until the
        // bot's next scheduled tick.
        if (aggro->Target.IsValid()) {
            const Character* tc = f.Exists(aggro->Target) ? f.TryGet<Character>(aggro->Target) : nullptr;
            if (!tc || tc->IsDead) aggro->Target = EntityRef{};
        }
        aggro->dTime += dt;
        if (aggro->dTime > FP::One) {
            // Subtracting one second instead of resetting keeps the remainder, so a timer at 1.02
            // carries 0.02 over and the decay rate does not drift with the tick length.
            aggro->dTime -= FP::One;
            if (const Sight* sight = f.TryGet<Sight>(e)) {
                const Sight copy = *sight;
                AggroRules::Relax(f, e, copy);
            }
        }
        if (f.IsScheduled(e)) AggroRules::AddAggroNear(f, e);
    }
    for (const EntityRef e : bots) {
        const Character* c = f.TryGet<Character>(e);
        if (!c || c->IsDead || !f.Has<Aggro>(e) || !f.IsScheduled(e)) continue;
        const Character copy = *c;
        AggroRules::UpdateTarget(f, e, copy);
    }
}

// Only the source forgets the target here; other bots drop it through the death checks in Update
// and UpdateTarget.
void AggroSystem::OnCharacterDestroy(Frame& f, EntityRef source, EntityRef target) {
    if (Aggro* aggro = f.TryGet<Aggro>(source)) {
        if (aggro->Target == target) aggro->Target = EntityRef{};
        AggroRules::OnDestroy(*aggro, target);
    }
    // While a RoundData singleton exists the destroyed character keeps its Aggro component;
    // otherwise it is removed.
    if (!f.TryGetSingleton<RoundData>() && f.Has<Aggro>(target)) f.Remove<Aggro>(target);
}

}  // namespace Sim
