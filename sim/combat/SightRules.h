#pragma once
// The fog of war: which entities a player (solo modes) or its team (team modes) can see, the
// bush each sighted entity stands in, and the hand-over of a removed host's visible set. The
// data model's Sim::SightSystem runs these through the hooks RegisterSightHooks installs.
//
// Bushes are static colliders on physics layer 10 whose integer Tag is the bush number: a tag
// of 0 (none) or outside the signed 16-bit range is no bush.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

// Farthest distance at which anything is seen (raw 3276800).
inline constexpr lockstep::FP kMaxSightDistance = lockstep::FP::FromRaw(3276800);
// Physics layer mask of the bushes (layer 10).
inline constexpr std::int32_t kBushLayerMask = 1 << 10;

// The bush number a static collider's tag gives; 0 when it gives none.
std::int16_t BushNumberOfTag(std::int32_t tag);

// Whether the viewer (hostSight at hostTransform) sees the target: never beyond 50 units; always
// while the target is force-visible; a character playing a skill that shows it is seen; one
// being saved by the newbie rule is unseen in the open; in a bush only from the same bush and
// closer than Consts::BushSightRadius; a sneaking character only within its smallest Sneak
// value, which raises DetectEvent (viewer, target). A target that is no character is seen in
// the open, and in a bush as a character would be without buffs.
bool CheckIfSightIsVisible(Frame& f, const Sight& hostSight, const lockstep::Transform2D& hostTransform, const Sight& targetSight,
                           const lockstep::Transform2D& targetTransform);

// One tick of sight: the bush of every sighted entity with a transform, then the visible sets
// of the team hosts (team modes: the first member of each team found hosts the team's set,
// which holds every member and the enemy characters any member sees) or of every sighted
// character (solo modes: itself and whatever it sees, characters or not).
void UpdateSight(Frame& f);

// A removed host's visible set goes to its first living teammate, who becomes the team's host
// (also for itself); the other living teammates are pointed at it. Nothing for an empty set, a
// non-player, or a player without living teammates.
void MigrateHost(Frame& f, lockstep::EntityRef entity, Sight& sight);

// Installs UpdateSight and MigrateHost as Sim::SightSystem's rules. Runs by itself during
// static initialisation of every program that links these rules; calling it again changes
// nothing.
void RegisterSightHooks();

}  // namespace Sim
