#include "sim/combat/CharacterUtilities.h"

#include <stdexcept>
#include <utility>

#include "platform/lockstep/Assets.h"
#include "sim/combat/CharacterOps.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"

namespace Sim::Utilities {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

std::int32_t CalculateHP(std::int32_t baseHp, FP ratePerPilotLevel, FP robotHPMultiplier, std::int32_t level, FP multiplier) {
    FP growth = FP::One;
    for (std::int32_t i = 1; i < level; ++i) growth = growth * (FP::One + ratePerPilotLevel);
    FP hp = FP::FromRaw(std::int64_t{baseHp} * growth.RawValue);
    hp = hp * robotHPMultiplier;
    hp = hp * multiplier;
    return hp.AsInt();
}

bool IsTeam(std::int32_t myTeam, std::int32_t enemyTeam) {
    return static_cast<std::int16_t>(myTeam) == static_cast<std::int16_t>(enemyTeam);
}

bool IsTeam(Frame& f, EntityRef source, EntityRef target) {
    const Character* a = f.TryGet<Character>(source);
    const Character* b = f.TryGet<Character>(target);
    if (!a || !b) return false;
    if (source == target) return true;
    return IsTeam(a->Team, b->Team);
}

Sim::TeamType GetTeamType(Frame&, const Character& base, const Character& target) {
    if (&base == &target) return Sim::TeamType::Own;
    return base.Team != target.Team ? Sim::TeamType::Enemy : Sim::TeamType::Ally;
}

void GetRemainCount(Frame& f, std::int32_t& playerCount, std::int32_t& teamCount) {
    playerCount = 0;
    teamCount = 0;
    if (!f.Global()) return;
    lockstep::HeapDictionary<std::int32_t, Team> teams;
    if (!f.TryResolveDictionary(f.Global()->Teams(), teams)) return;
    for (auto entry : teams)
        if (!entry.Value.IsDead) ++teamCount;
    f.FilterWithoutCulling<Player>().Each([&](EntityRef e, Player*) {
        const Character* c = f.TryGet<Character>(e);
        if (c && !c->IsDead) ++playerCount;
    });
}

std::optional<FPVector2> GetNearestEnemyPosition(Frame& f, const Character& character, FP size) {
    const lockstep::Transform2D* own = f.TryGet<lockstep::Transform2D>(character.EntityRef);
    if (!own) return std::nullopt;
    const FPVector2 p = own->Position;
    // Only entity colliders are asked for, so the map's static colliders play no part.
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    lockstep::Physics2D& physics = f.Physics(map ? map->Physics.get() : nullptr);
    std::optional<FPVector2> nearest;
    FP nearestDistance;
    physics.OverlapCircle(p, size, kEnemySearchLayerMask, lockstep::HitKinematics | lockstep::HitDynamics, [&](const lockstep::Hit2D& hit) {
        const EntityRef e = hit.Entity;
        if (!e.IsValid() || e == character.EntityRef) return;
        const Character* other = f.TryGet<Character>(e);
        if (!other || IsTeam(character.Team, other->Team) || !Sim::IsVisible(f, character, e)) return;
        const lockstep::Transform2D* t = std::as_const(f).TryGet<lockstep::Transform2D>(e);
        if (!t) return;
        const FP d = FPVector2::Distance(p, t->Position);
        if (!nearest || d < nearestDistance) {
            nearest = t->Position;
            nearestDistance = d;
        }
    });
    return nearest;
}

bool TryGetNearestEnemyPositionWithWall(Frame& f, const lockstep::Transform2D& transform, const Character& source, FP size, FP width,
                                        FPVector2& enemyPosition) {
    enemyPosition = FPVector2::Zero;
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    if (!map) {
        throw std::logic_error("[Utilities.TryGetNearestEnemyPositionWithWall] map " + AssetRefText(f.Global()->Map) +
                               " is not in the match's asset database");
    }
    lockstep::Physics2D& physics = f.Physics(map->Physics.get());
    const FPVector2 p = transform.Position;
    const FP half = FP::FromRaw(width.RawValue / 2);
    std::optional<FPVector2> candidate;
    FP candidateDistance;
    // The wall rays run inside the visitor: the frame's world takes nested queries.
    physics.OverlapCircle(p, size, kEnemySearchWithWallLayerMask, lockstep::HitKinematics | lockstep::HitDynamics, [&](const lockstep::Hit2D& hit) {
        const EntityRef e = hit.Entity;
        if (!e.IsValid() || e == source.EntityRef) return;
        const Character* other = f.TryGet<Character>(e);
        if (!other || !Sim::IsEnemyTeam(source, other->Team) || !Sim::IsVisible(f, source, e)) return;
        const lockstep::Transform2D* t = std::as_const(f).TryGet<lockstep::Transform2D>(e);
        if (!t) return;
        const FPVector2 target = t->Position;
        const FP distance = FPVector2::Distance(p, target);
        if (candidate && distance >= candidateDistance) return;
        const FPVector2 dir = (target - p).Normalized();
        const FP heading = lockstep::FPMath::Atan2(-dir.X, dir.Y);
        const FPVector2 left = p + GetUp(heading + FP::PiHalf) * half;
        const FPVector2 right = p + GetUp(heading - FP::PiHalf) * half;
        const bool blocked = physics.Raycast(left, dir, distance, kEnemySearchWallLayerMask, lockstep::HitAll).has_value() ||
                             physics.Raycast(p, dir, distance, kEnemySearchWallLayerMask, lockstep::HitAll).has_value() ||
                             physics.Raycast(right, dir, distance, kEnemySearchWallLayerMask, lockstep::HitAll).has_value();
        if (blocked) return;
        candidate = target;
        candidateDistance = distance;
    });
    if (!candidate) return false;
    enemyPosition = *candidate;
    return true;
}

}  // namespace Sim::Utilities
