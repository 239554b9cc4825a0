// NPC patrol (aggressive search, waypoints by pattern, area-roaming plans) and NPC movement
// (steering along the navmesh path, knockback, turning).
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/NavMesh.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/flow/NPCSystems.h"
#include "sim/model/Frame.h"
#include "sim/model/Utilities.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::NavMeshPathfinder;
using lockstep::Transform2D;

namespace {

// Null when the match has no mesh asset; callers then fall back to straight lines.
const lockstep::NavMesh* MatchMesh(Frame& f) {
    const auto* asset = f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef);
    return asset ? &asset->Mesh : nullptr;
}

// GetSafetyNavmeshPosition where the match has its mesh; `to` itself otherwise.
FPVector2 SafePosition(Frame& f, FPVector2 from, FPVector2 to) {
    return MatchMesh(f) ? Utilities::GetSafetyNavmeshPosition(f, from, to) : to;
}

// The waypoint step of one roaming NPC; the route may end (and be removed) here.
void StepWaypoints(Frame& f, EntityRef e) {
    NPC* npc = f.TryGet<NPC>(e);
    PatrolRoute* route = f.TryGet<PatrolRoute>(e);
    const Transform2D* t = std::as_const(f).TryGet<Transform2D>(e);
    if (!npc || !route || !t || npc->State != NPCState::Roaming || route->Pattern == PatrolPattern::None) return;
    lockstep::HeapList<FPVector2> waypoints;
    if (!f.TryResolveList(route->WaypointsPtr, waypoints) || waypoints.Count() == 0) return;
    const std::int32_t count = waypoints.Count();
    // The clamp keeps the read inside the list even if the route's index no longer fits its
    // present length.
    const std::int32_t index = std::clamp(route->NextWaypointIndex(count), 0, count - 1);
    const FPVector2 waypoint = waypoints[index];
    // Written on every roaming tick, because NPCMovementSystem steers a roaming NPC to
    // TargetPosition.
    npc->TargetPosition = waypoint;
    if (FPVector2::DistanceSquared(t->Position, waypoint) > route->SqrThreshold) return;
    route->LastWayPointIndex = static_cast<std::int16_t>(route->LastWayPointIndex + 1);
    // With three waypoints and a start at -1, the first two arrivals set the index to 0 and 1 and
    // return. The third sets it to 2, and 2 + 1 is no longer below 3, so the end of the route is
    // handled.
    if (route->LastWayPointIndex + 1 < count) return;
    switch (route->Pattern) {
        case PatrolPattern::MoveAndForget:
            // Without a PatrolRoute the NPC drops out of the filter in NPCPatrolSystem::Update, so
            // it also stops looking for enemies there. The route pointer must not be used after
            // this.
            f.Remove<PatrolRoute>(e);
            break;
        case PatrolPattern::AreaRoam: {
            route->LastWayPointIndex = -1;
            // Copied before the list is cleared. A plan begins with its own starting point, so
            // planning from the first waypoint keeps the roaming area in place instead of letting
            // it drift with the NPC.
            const FPVector2 first = waypoints[0];
            NavMeshPathfinder* finder = f.TryGet<NavMeshPathfinder>(e);
            if (!finder) break;
            const auto plan = Flow::NPCPatrolSystem::CreateAreaRoamingPlan(f, *npc, *finder, first);
            if ((route = f.TryGet<PatrolRoute>(e)) == nullptr || !f.TryResolveList(route->WaypointsPtr, waypoints)) break;
            waypoints.Clear();
            for (const FPVector2& p : plan) waypoints.Add(p);
            break;
        }
        case PatrolPattern::BackAndForth:
            route->LastWayPointIndex = -1;
            // Turns A, B, C into C, B, A in place. The NPC stands at C, so the first waypoint of
            // the way back counts as reached at once and it heads for B.
            for (std::int32_t i = 0, j = count - 1; i < j; ++i, --j) std::swap(waypoints[i], waypoints[j]);
            break;
        case PatrolPattern::Cyclic:
            route->LastWayPointIndex = -1;
            break;
        default:
            break;
    }
}

}  // namespace

namespace Flow {

// Builds a trip out and back: the start, a far point at most PatrolRange along the path, and the
// start again. It also leaves the pathfinder aimed at the destination, which the caller's
// pathfinder keeps until movement picks another goal.
std::array<FPVector2, 3> NPCPatrolSystem::CreateAreaRoamingPlan(Frame& f, NPC& npc, NavMeshPathfinder& pathfinder, FPVector2 initial) {
    FPVector2 m = initial;
    const FP range = npc.PatrolRange;
    NPCRules::FindRandomDestination(f, npc, m);
    const lockstep::NavMesh* mesh = MatchMesh(f);
    if (mesh) pathfinder.SetTarget(*mesh, initial, SafePosition(f, initial, m));
    if (mesh && pathfinder.WaypointCount > 0) {
        // Walks the path and spends the range leg by leg. With a range of 10 and legs of 4 and 8,
        // the first leg leaves 6, so the far point lies 6 along the second. If the whole path fits
        // the range, the drawn point stands.
        FP budget = range;
        for (std::int32_t i = 0; i + 1 < pathfinder.WaypointCount; ++i) {
            const FPVector2 a = pathfinder.Waypoints[i];
            const FPVector2 b = pathfinder.Waypoints[i + 1];
            const FP length = FPVector2::Distance(a, b);
            if (length <= budget) {
                budget -= length;
                continue;
            }
            m = a + (b - a).Normalized() * budget;
            break;
        }
    } else {
        // No path was found, so the point is set at full range in the straight direction of the
        // draw and then passed through SafePosition.
        m = SafePosition(f, initial, initial + (m - initial).Normalized() * range);
        if (mesh) pathfinder.SetTarget(*mesh, initial, m);
    }
    return {initial, m, initial};
}

// Looks for enemies first, then steps the waypoints. The entities are gathered before any work
// because StepWaypoints can remove a PatrolRoute, which must not happen while the filter is
// walking over it.
void NPCPatrolSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    auto npcsLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& npcs = *npcsLease;
    f.Filter<NPC, PatrolRoute, Character, NavMeshPathfinder, Transform2D>().Each(
        [&](EntityRef e, NPC*, PatrolRoute*, Character* c, NavMeshPathfinder*, Transform2D*) {
            // A dead NPC stays in the frame as a body; it neither looks out nor walks.
            if (!c->IsDead) npcs.push_back(e);
        });
    for (const EntityRef e : npcs) {
        NPC* npc = f.TryGet<NPC>(e);
        const PatrolRoute* route = f.TryGet<PatrolRoute>(e);
        const Character* c = f.TryGet<Character>(e);
        const Transform2D* t = std::as_const(f).TryGet<Transform2D>(e);
        if (!npc || !route || !c || !t) continue;
        // An NPC already chasing or attacking keeps its target; a new search would cut an attack
        // short by setting Following.
        if (route->Tactics == NPCPatrolTactics::Aggressive && npc->State != NPCState::Following && npc->State != NPCState::Action) {
            EntityRef enemy;
            const Transform2D transform = *t;
            if (NPCRules::FindClosestEnemy(f, *npc, *c, transform, enemy)) {
                npc = f.TryGet<NPC>(e);
                npc->FollowEntity = enemy;
                npc->SetState(f, NPCState::Following);
            }
        }
        // Does nothing for an NPC that has just found an enemy, since waypoints are stepped in the
        // Roaming state alone.
        StepWaypoints(f, e);
    }
}

}  // namespace Flow

// Sets velocity and rotation for the living NPCs; Position is read here but not written.
void NPCMovementSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    auto npcsLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& npcs = *npcsLease;
    f.Filter<NPC, Character, Transform2D, NavMeshPathfinder>().Each([&](EntityRef e, NPC*, Character* c, Transform2D*, NavMeshPathfinder*) {
        if (!c->IsDead) npcs.push_back(e);
    });
    const FP dt = f.DeltaTime();
    const lockstep::NavMesh* mesh = MatchMesh(f);
    for (const EntityRef e : npcs) {
        NPC* npc = f.TryGet<NPC>(e);
        Character* c = f.TryGet<Character>(e);
        Transform2D* t = f.TryGet<Transform2D>(e);
        NavMeshPathfinder* finder = f.TryGet<NavMeshPathfinder>(e);
        if (!npc || !c || !t || !finder) continue;
        const FPVector2 position = t->Position;
        // These defaults mean no goal: a squared distance of zero stops the turn further down as
        // well as the steering.
        FPVector2 goal = position;
        FP d2 = FP::Zero;
        if (IsMoveable(f, *c) && !IsBuffExists(f, *c, CharacterBuffType::Root)) {
            npc->ActionTime += dt;
            bool steer = false;
            if (npc->State == NPCState::Roaming) {
                goal = npc->TargetPosition;
                d2 = FPVector2::DistanceSquared(position, goal);
                steer = true;
            } else if (npc->State == NPCState::Following) {
                // The goal is the followed entity's current position, not TargetPosition.
                if (const Transform2D* ft = std::as_const(f).TryGet<Transform2D>(npc->FollowEntity); ft && f.Exists(npc->FollowEntity)) {
                    goal = ft->Position;
                    d2 = FPVector2::DistanceSquared(position, goal);
                    // Inside the stop distance the NPC is no longer steered, but d2 keeps its
                    // value, so it can still turn towards its target.
                    steer = d2 > FollowStopSqrDistance;
                }
            }
            if (steer) {
                // The path is searched again only when the goal differs from the one the
                // pathfinder holds. A roaming NPC therefore keeps its path between waypoints,
                // while a moving target costs a new search on each tick it moves.
                if (mesh && (goal.X != finder->Target.X || goal.Y != finder->Target.Y)) finder->SetTarget(*mesh, position, goal);
                const FPVector2 steerPoint = mesh && finder->HasTarget ? finder->CurrentTarget() : goal;
                // Direction of length one times speed: a MoveSpeed of 4 with a multiplier of 0.5
                // gives a velocity of length 2, whatever the distance to the steering point.
                c->Velocity = (steerPoint - position).Normalized() * c->MoveSpeed * GetMoveSpeedMultiplier(f, *c);
            }
        }
        // Added after steering, which assigns the velocity and would otherwise wipe the push. It
        // also comes before the stun test, so a stunned NPC is still knocked back.
        c->Velocity = c->Velocity + c->KnockbackPowerCalculated;
        if (IsStunned(f, *c)) {
            // A stun breaks off the attack state; Follow then checks the target anew before
            // another skill starts.
            if (npc->State == NPCState::Action) npc->SetState(f, NPCState::Following);
            continue;
        }
        if (d2 <= RotationStopSqrDistance || c->CurrentSkillRotationLock || c->RotationLock) continue;
        const FPVector2 v = c->Velocity;
        // Faces the way it moves, knockback included; standing still, it faces the goal.
        const FP angle = v.X != FP::Zero || v.Y != FP::Zero ? Utilities::GetAngle(v) : Utilities::GetAngle(goal - position);
        // Closes a share of the remaining angle per tick, so the turn slows as it ends: with a
        // share of 0.25, a gap of 0.8 shrinks to 0.6 and then 0.45.
        t->Rotation = lockstep::FPMath::LerpAngle(t->Rotation, angle, TurnRate * dt);
    }
}

}  // namespace Sim
