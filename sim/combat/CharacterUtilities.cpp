/*
 * Answers questions about characters for the combat rules: how many hit points a level gives, who
 * is on whose side, how many are still in the match and where the nearest enemy stands. Nothing is
 * kept between calls; each answer is computed from the arguments and the frame. Both enemy
 * searches follow the same path: a circle query reports colliders, each hit is filtered by
 * character, team and visibility, and the nearest remaining position wins. The search with walls
 * adds three rays per candidate and therefore needs the map, while the plain search also works
 * without it.
 */
#include "sim/combat/CharacterUtilities.h"

#include <limits>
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

// The shift rounds downward for negative values too, so -0.5 (raw -32768) gives -1, not 0.
std::int32_t SaturatedInt(FP v) {
    const std::int64_t whole = v.RawValue >> 16;
    if (whole > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (whole < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

// Example: baseHp 1000, rate 0.5 and level 3 grow 1.0 to 1.5 to 2.25, giving 2250; a robot
// multiplier of 2 makes 4500 and a last multiplier of 0.5 brings it back to 2250.
std::int32_t CalculateHP(std::int32_t baseHp, FP ratePerPilotLevel, FP robotHPMultiplier, std::int32_t level, FP multiplier) {
    using lockstep::Int128;
    constexpr Int128 kMax = std::numeric_limits<std::int32_t>::max();
    constexpr Int128 kMin = std::numeric_limits<std::int32_t>::min();
    // Hit points as a raw FP in 128 bits; a value past the 32-bit range saturates.
    const auto saturate = [&](Int128 raw) -> std::int32_t {
        const Int128 whole = raw >> 16;
        if (whole > kMax) return std::numeric_limits<std::int32_t>::max();
        if (whole < kMin) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(whole);
    };
    const auto past = [&](Int128 raw) { return (raw >> 16) > kMax || (raw >> 16) < kMin; };
    // The growth per level, the kit's FP product each step. The walk stops when the growth is 0
    // (it stays 0) or when the hit points before the multipliers already pass the 32-bit range.
    const Int128 step = static_cast<Int128>((FP::One + ratePerPilotLevel).RawValue);
    Int128 growth = FP::One.RawValue;
    for (std::int32_t i = 1; i < level && growth != 0; ++i) {
        // Each step drops what lies below 1/65536, so computing the power in one go could give a
        // different last digit.
        growth = (growth * step) >> 16;
        // Past 2^62 raw (2^46 units) any hit points other than 0 are past the range; the bound
        // keeps the 128-bit products from overflowing.
        constexpr Int128 kGrowthBound = Int128{1} << 62;
        if (growth > kGrowthBound) growth = kGrowthBound;
        if (growth < -kGrowthBound) growth = -kGrowthBound;
        // With baseHp 0 the product is never past the range, so the two bound tests are what end
        // the walk early then.
        if (past(growth * baseHp) || growth == kGrowthBound || growth == -kGrowthBound) break;
    }
    Int128 hp = growth * baseHp;
    // Saturates before the multipliers are applied: 3,000,000,000 with a multiplier of 0.5 still
    // gives 2,147,483,647. Past this test hp lies within 2^47 raw, so the next product with a
    // 64-bit raw multiplier fits in 128 bits.
    if (past(hp)) return saturate(hp);
    hp = (hp * robotHPMultiplier.RawValue) >> 16;
    if (past(hp)) return saturate(hp);
    hp = (hp * multiplier.RawValue) >> 16;
    return saturate(hp);
}

// Only the low 16 bits count, so 65537 and 1 are the same team.
bool IsTeam(std::int32_t myTeam, std::int32_t enemyTeam) {
    return static_cast<std::int16_t>(myTeam) == static_cast<std::int16_t>(enemyTeam);
}

bool IsTeam(Frame& f, EntityRef source, EntityRef target) {
    const Character* a = f.TryGet<Character>(source);
    const Character* b = f.TryGet<Character>(target);
    // Comes before the same-entity test, so an entity without a character is not even on its own
    // team.
    if (!a || !b) return false;
    if (source == target) return true;
    return IsTeam(a->Team, b->Team);
}

Sim::TeamType GetTeamType(Frame&, const Character& base, const Character& target) {
    // Own is decided by address, so a copy of the same character's record would be reported as
    // Ally.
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
        // The character is looked up on the player's own entity; a player without one is not
        // counted.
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
        // nearestDistance means nothing until a first enemy is stored, hence the test of nearest
        // before it.
        if (!nearest || d < nearestDistance) {
            nearest = t->Position;
            nearestDistance = d;
        }
    });
    return nearest;
}

bool TryGetNearestEnemyPositionWithWall(Frame& f, const lockstep::Transform2D& transform, const Character& source, FP size, FP width,
                                        FPVector2& enemyPosition) {
    // Set before anything can return, so a caller that ignores the result still reads the zero
    // vector.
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
        // Tested before the rays, which saves three raycasts for a target that could not win. Ties
        // keep the earlier hit.
        if (candidate && distance >= candidateDistance) return;
        const FPVector2 dir = (target - p).Normalized();
        // Angle 0 points along +Y and angles grow counter-clockwise. For dir (1, 0) the heading is
        // -π/2, so the left ray starts on the side of angle 0 and the right one on the side of -π.
        const FP heading = lockstep::FPMath::Atan2(-dir.X, dir.Y);
        const FPVector2 left = p + GetUp(heading + FP::PiHalf) * half;
        const FPVector2 right = p + GetUp(heading - FP::PiHalf) * half;
        // The rays are as long as the distance to the target, so a wall behind it does not block.
        const bool blocked = physics.Raycast(left, dir, distance, kEnemySearchWallLayerMask, lockstep::HitAll).has_value() ||
                             physics.Raycast(p, dir, distance, kEnemySearchWallLayerMask, lockstep::HitAll).has_value() ||
                             physics.Raycast(right, dir, distance, kEnemySearchWallLayerMask, lockstep::HitAll).has_value();
        // A blocked target leaves the candidate as it was, so a farther enemy with a clear path
        // can still be chosen.
        if (blocked) return;
        candidate = target;
        candidateDistance = distance;
    });
    if (!candidate) return false;
    enemyPosition = *candidate;
    return true;
}

}  // namespace Sim::Utilities
