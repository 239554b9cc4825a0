/*
 * Builds fan-shaped collider polygons on demand and shares them through the frame's dynamic
 * assets. A request turns angle and distance into a path string, looks that path up in the frame,
 * and computes and adds vertices only on a miss. The polygons belong to the frame, while the path
 * strings sit in a process-wide cache that holds text only and no simulation state.
 */
#include "sim/combat/ArcPolygons.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "sim/enums/AimingGuideType.h"
#include "sim/model/SimAssets.h"

namespace Sim {

using lockstep::FP;
using lockstep::FPVector2;

namespace {

constexpr std::int64_t kSegmentDegrees = 15;

// Angles below raw 15 would give no segment (the raw angle / 15 is 0).
bool Refused(FP angle, FP distance) {
    // Zero and negative angles fail the first test; exactly 180 degrees passes.
    return angle.RawValue < kSegmentDegrees || angle > FP(ArcPolygons::kMaxAngleDegrees) || distance <= FP::Zero;
}

}  // namespace

void ArcPolygons::PreloadFromSkill(Frame& f, const SkillTableRow* skillRow) {
    if (!skillRow || !IsArcMarker(skillRow->MarkerType)) return;
    AddArcPolygonCollider(f, RealExtension::ToFP(skillRow->MarkerSize), RealExtension::ToFP(skillRow->DistanceMax));
}

std::vector<FPVector2> ArcPolygons::ArcVertices(FP angle, FP distance) {
    std::vector<FPVector2> vertices;
    if (Refused(angle, distance)) return vertices;
    // The refusal above keeps n at 1 or more, so the division by n below is defined. 90 degrees
    // gives 6 segments, 100 degrees gives 7.
    const std::int64_t n = lockstep::FPMath::CeilToInt(FP::FromRaw(angle.RawValue / kSegmentDegrees));
    const std::int64_t half = angle.RawValue / 2;
    const std::int64_t step = angle.RawValue / n;
    vertices.reserve(static_cast<std::size_t>(n + 2));
    vertices.push_back(FPVector2::Zero);
    for (std::int64_t i = 0; i <= n; ++i) {
        // For 90 degrees theta runs from -45 to 45 in steps of 15. When the raw division leaves a
        // remainder, the last point falls a few raw units short of the half angle.
        const FP theta = FP::FromRaw(-half + i * step);
        const FP phi = theta * FP::Deg2Rad + FP::PiHalf;
        FP sin, cos;
        lockstep::FPMath::SinCos(phi, sin, cos);
        vertices.emplace_back(distance * cos, distance * sin);
    }
    return vertices;
}

lockstep::AssetRef ArcPolygons::AddArcPolygonCollider(Frame& f, FP angle, FP distance) {
    const std::string& path = GetCachedPath(angle, distance);
    // The lookup comes first, so a repeated request computes no vertices.
    const lockstep::AssetRef existing = f.FindDynamicPolygon(path);
    if (existing.IsValid()) return existing;
    if (Refused(angle, distance)) {
        rk::Log::Error("{}no arc of angle {} and distance {}: the angle must be at least raw 15 and at most {} degrees, the distance above 0",
                       rk::Log::Prefix("ArcPolygons", "AddArcPolygonCollider"), angle, distance, kMaxAngleDegrees);
        return lockstep::AssetRef();
    }
    const std::vector<FPVector2> vertices = ArcVertices(angle, distance);
    const lockstep::AssetRef added = f.AddDynamicPolygon(path, vertices);
    if (!added.IsValid()) {
        rk::Log::Error("{}the frame could not hold the arc polygon '{}' ({} vertices)", rk::Log::Prefix("ArcPolygons", "AddArcPolygonCollider"),
                       path, vertices.size());
    }
    return added;
}

lockstep::Shape2D ArcPolygons::GetArcPolygon(Frame& f, FP angle, FP distance) {
    return lockstep::Shape2D::PolygonRef(AddArcPolygonCollider(f, angle, distance));
}

const std::string& ArcPolygons::GetCachedPath(FP angle, FP distance) {
    static std::shared_mutex mutex;
    // Map nodes don't move on insertion and no entry is erased, which keeps returned references
    // valid.
    static std::map<std::pair<std::int64_t, std::int64_t>, std::string> cache;
    const std::pair key{angle.RawValue, distance.RawValue};
    {
        // This lock must end with its block: a shared_mutex can't be upgraded while held shared.
        std::shared_lock lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    std::unique_lock lock(mutex);
    // Another thread may have inserted the key between the two locks; then added is false and its
    // string is kept.
    auto [it, added] = cache.try_emplace(key);
    if (added) it->second = fmt::format("ArcPolygons/{}/{}", angle.ToString(), distance.ToString());
    return it->second;
}

}  // namespace Sim
