// The game's geometric and random helpers on the frame (declared in Frame.h).
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/NavMesh.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/model/Consts.h"
#include "sim/model/DangerZoneQueries.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"

namespace Sim {

using lockstep::FP;
using lockstep::FPVector2;

namespace {

// Physics layers that the maps follow.
constexpr std::int32_t kWaterLayerMask = 1 << 4;                          // layer 4
constexpr std::int32_t kWallLayerMask = (1 << 11) | (1 << 12) | (1 << 13);  // high, middle, low walls: 0x3800

constexpr int kRandomPointTries = 5;
// Landing candidates: 8 directions 45 degrees apart (raw pi/4), rings 6 units apart.
constexpr int kLandDirections = 8;
constexpr int kLandRings = 3;
constexpr int kLandRingStep = 6;
// Starting bound of the search, compared with a strict less-than. The outer ring lies 3 * 6 = 18
// units out, so a candidate there qualifies only where fixed-point rounding puts its distance
// below 18.0.
constexpr FP kLandBestDistance = FP::FromRaw(1179648);  // 18.0

template <typename T>
const T& Require(const Frame& f, lockstep::AssetRef ref, std::string_view helper, std::string_view what) {
    // Null covers both a context without a database and a missing asset, so either ends in the
    // exception and callers can use the reference unchecked.
    const T* asset = f.FindAsset<T>(ref);
    if (!asset) {
        throw std::logic_error("[Frame." + std::string(helper) + "] " + std::string(what) + " " + AssetRefText(ref) +
                               " is not in the match's asset database");
    }
    return *asset;
}

}  // namespace

bool Frame::IsOutOfMap(FPVector2 position) const {
    const auto& map = Require<lockstep::MapAsset>(*this, Global()->Map, "IsOutOfMap", "map");
    FP ex, ey;
    if (map.GridSizeX > 0 && map.GridSizeY > 0 && map.GridNodeSize > 0) {
        // Multiplied in 64 bits and halved as a whole number: 5 nodes of size 3 give 15 / 2 = 7,
        // so x = 7.25 is already outside.
        ex = FP::FromInt64(std::int64_t{map.GridSizeX} * map.GridNodeSize / 2);
        ey = FP::FromInt64(std::int64_t{map.GridSizeY} * map.GridNodeSize / 2);
    } else if (map.WorldSize > FP::Zero) {
        // No grid: the square of the map's world size around the origin.
        ex = ey = FP::FromRaw(map.WorldSize.RawValue >> 1);
    } else {
        return false;  // neither a grid nor a world size: nothing bounds the map
    }
    // |v| > e written without negating v, which would wrap for the most negative raw value.
    return position.X > ex || position.X < -ex || position.Y > ey || position.Y < -ey;
}

bool Frame::IsInWater(FPVector2 position) {
    const auto& map = Require<lockstep::MapAsset>(*this, Global()->Map, "IsInWater", "map");
    return Physics(map.Physics.get()).OverlapAny(Consts::DotShape, position, FP::Zero, kWaterLayerMask, lockstep::HitStatics | lockstep::HitTriggers);
}

std::int32_t Frame::UpdateTeams() {
    lockstep::HeapDictionary<std::int32_t, Team> teams;
    if (!TryResolveDictionary(Global()->Teams(), teams)) return 0;
    std::int32_t alive = 0;
    for (auto entry : teams)
        if (!entry.Value.IsDead) ++alive;
    // Needs a second pass because the rank is the finished count: with 3 of 5 teams alive, those
    // three get 3 and the two dead ones are left alone.
    for (auto entry : teams)
        if (!entry.Value.IsDead) entry.Value.Rank = static_cast<std::int16_t>(alive);
    return alive;
}

bool Frame::IsScheduled(lockstep::EntityRef entity) const {
    // C++ % keeps the sign of the dividend: -7 % 5 is -2, adding 5 gives 3, and the last modulo
    // brings 2 + 5 = 7 back to 2.
    const auto remainder = [](std::int32_t v) { return ((v % ScheduleInterval) + ScheduleInterval) % ScheduleInterval; };
    return remainder(Number()) == remainder(entity.Index);
}

// Each draw advances the generator kept in the globals, so adding, dropping or reordering calls
// changes the later draws of the match.
bool Frame::RandomBoolean() { return Global()->RngSession.NextInclusive(0, 1) == 1; }

// A larger chance makes true rarer: 0.25 (raw 16384) is met by draws from 16384 to 65536, about
// three quarters of them.
bool Frame::RandomBoolean(FP chance) { return Global()->RngSession.NextInclusive(FP::Zero, FP::One) >= chance; }

bool Frame::FindRandomPoint(lockstep::EntityRef entity, FPVector2 position, FP minRange, FP maxRange, bool escapeDangerZone,
                            FPVector2& point) {
    point = FPVector2::Zero;
    const auto* pathfinder = TryGet<lockstep::NavMeshPathfinder>(entity);
    if (!pathfinder) return false;
    const auto& mesh = Require<lockstep::NavMeshAsset>(*this, Global()->NavMeshRef, "FindRandomPoint", "navigation mesh").Mesh;
    const std::uint64_t regions = pathfinder->Regions();
    // Halved by an arithmetic shift of the raw sum and difference (toward minus infinity).
    const FP mid = FP::FromRaw((minRange + maxRange).RawValue >> 1);
    // With mid as the distance to its centre, a disc of this radius just touches both edges of the
    // ring: a range of 4 to 10 gives mid 7 and radius 3.
    const FP radius = FP::FromRaw((maxRange - minRange).RawValue >> 1);
    for (int i = 0; i < kRandomPointTries; ++i) {
        // A failed try has still used up its draws, so the number of tries affects the generator's
        // later results.
        const FP angle = Global()->RngSession.Next(FP::Zero, FP::PiTimes2);
        const FPVector2 centre = position + Utilities::GetUp(angle) * mid;
        FPVector2 candidate;
        if (!mesh.RandomPoint(Global()->RngSession, centre, radius, candidate, regions)) continue;
        if (escapeDangerZone && DangerZoneSystem::IsInDangerZone(*this, candidate) && !DangerZoneSystem::IsInLastDangerZone(*this, candidate))
            continue;
        // The map is looked up only here, so a missing map asset throws only once a candidate has
        // passed the earlier tests.
        if (IsOutOfMap(candidate)) continue;
        point = candidate;
        return true;
    }
    return false;
}

bool Frame::FindLandPosition(FPVector2 position, FP startAngle, FPVector2& landPosition) {
    landPosition = FPVector2::Zero;
    const DangerZone* zone = TryGetSingleton<DangerZone>();
    if (zone && zone->RadiusStart > zone->RadiusEnd) {
        const FPVector2 toZone = zone->Position - position;
        // Measures the angle from the +Y axis, counter-clockwise: a centre straight along +Y gives
        // 0, one along +X gives -pi/2. It replaces the caller's angle only while the start radius
        // exceeds the end radius.
        startAngle = lockstep::FPMath::Atan2(-toZone.X, toZone.Y);
    }
    // False without a zone, so the water test then applies to the candidates.
    const bool lastPhase = zone && zone->IsLastPhase();
    const auto& map = Require<lockstep::MapAsset>(*this, Global()->Map, "FindLandPosition", "map");
    lockstep::Physics2D& physics = Physics(map.Physics.get());
    // Used for both the search and the final result, so the winner can be kept as two indices: k =
    // 2, r = 2 is 90 degrees past startAngle, 12 units out.
    const auto candidateAt = [&](int k, int r) {
        const FPVector2 d = Utilities::GetUp(startAngle + FP(k) * FP::PiQuarter);
        return position + d * FP(kLandRingStep * r);
    };

    FP bestDistance = kLandBestDistance;
    int bestK = -1, bestR = -1;
    for (int k = 0; k < kLandDirections; ++k) {
        for (int r = 1; r <= kLandRings; ++r) {
            const FPVector2 candidate = candidateAt(k, r);
            // In the zone's last phase only the zone counts, and water is allowed.
            if (lastPhase ? !DangerZoneSystem::IsInLastDangerZone(*this, candidate) : IsInWater(candidate)) continue;
            if (physics.OverlapAny(Consts::DotShape, candidate, FP::Zero, kWallLayerMask, lockstep::HitAll)) continue;
            const FP distance = FPVector2::Distance(position, candidate);
            // Directions are scanned from k = 0, so on equal distances the one nearest the scan's
            // start, startAngle itself first, is kept.
            if (distance < bestDistance) {
                bestDistance = distance;
                bestK = k;
                bestR = r;
            }
        }
    }
    if (bestK < 0) return false;
    // The water, zone and wall tests ran on the candidate, not on the position this call returns.
    landPosition = Utilities::GetSafetyNavmeshPosition(*this, position, candidateAt(bestK, bestR));
    return true;
}

}  // namespace Sim
