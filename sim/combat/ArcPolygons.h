#pragma once
// Arc-shaped (fan) collider polygons of the fan skills, made at run time and kept in the frame's
// dynamic assets under a path per (angle, distance), so they travel with the frame state.
#include <string>
#include <vector>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "sim/model/Frame.h"
#include "tables/SkillTables.h"

namespace Sim {

class ArcPolygons {
public:
    // The widest opening: a wider fan is no longer convex.
    static constexpr std::int32_t kMaxAngleDegrees = 180;

    // For a skill row whose MarkerType is an arc marker (its name starts with "Arc"), makes the
    // arc of angle MarkerSize and radius DistanceMax (raw values). Nothing for a null row or any
    // other marker (GangsiArc and StealthRobotArc included).
    static void PreloadFromSkill(Frame& f, const SkillTableRow* skillRow);

    // The polygon collider of an arc opening `angle` degrees symmetrically around +Y, of radius
    // `distance`: the frame's dynamic polygon under GetCachedPath(angle, distance) when it
    // exists, else a new one of ArcVertices(angle, distance) added there. An angle below raw 15
    // (no whole segment) or above 180 degrees, or a distance of 0 or less, logs an error and gives
    // no asset (AssetRef none), as does a full frame heap.
    static lockstep::AssetRef AddArcPolygonCollider(Frame& f, lockstep::FP angle, lockstep::FP distance);

    // A polygon shape (offset (0, 0), rotation 0) of AddArcPolygonCollider(f, angle, distance).
    static lockstep::Shape2D GetArcPolygon(Frame& f, lockstep::FP angle, lockstep::FP distance);

    // "ArcPolygons/{angle}/{distance}" with the exact text form of the two FP values. The strings
    // live in a process-wide cache keyed by the pair (safe from several threads at once); the
    // reference stays valid for the life of the process.
    static const std::string& GetCachedPath(lockstep::FP angle, lockstep::FP distance);

    // The fan's vertices: the origin, then n + 1 points on the circle of radius distance at
    // theta_i = -angle/2 + i * (angle / n) degrees, i = 0 .. n, with n = ceil(angle / 15) (the raw
    // angle divided by 15, rounded up) and the halving and the division by n integer divisions of
    // raw values (toward zero). Point i is (distance * cos phi, distance * sin phi) with phi =
    // theta_i * Deg2Rad (raw 1143, an FP product) + pi/2 (raw 102943). Counter-clockwise, n + 2
    // vertices. Empty for the refused angles and distances.
    static std::vector<lockstep::FPVector2> ArcVertices(lockstep::FP angle, lockstep::FP distance);
};

}  // namespace Sim
