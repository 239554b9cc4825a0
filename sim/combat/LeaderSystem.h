#pragma once
// The leader system: a team's leader (the player carrying a Sim::Leader) calls back its bot-driven
// teammates that strayed too far, on its scheduled ticks (Sim::Frame::IsScheduled), after a
// random pause of 3 to 10 seconds counted on those ticks only. Created in every match.
//
// Sending a bot somewhere is the bot rules' (match flow) BehaviorAI::SetDestination, which this
// library reaches through a hook that the match flow sets at start-up; the default does nothing.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

class LeaderSystem : public lockstep::SystemBase {
public:
    // A teammate farther than this from the leader is called back ...
    static constexpr lockstep::FP TargetDistance = lockstep::FP(8);
    // ... to a point of the ring between these radii around the leader.
    static constexpr lockstep::FP RadiusMin = lockstep::FP(5);
    static constexpr lockstep::FP RadiusMax = lockstep::FP(7);
    // The pause between two calls, drawn inclusively from the frame's random generator.
    static constexpr lockstep::FP TimeMin = lockstep::FP(3);
    static constexpr lockstep::FP TimeMax = lockstep::FP(10);
    // The unscheduled time a called bot gets.
    static constexpr lockstep::FP CalledUnscheduledTime = lockstep::FP::FromRaw(32768);

    LeaderSystem() : SystemBase("Sim.LeaderSystem") {}

    // For each entity with a character, a 2D transform and a Sim::Leader, in filter order, on
    // its scheduled ticks only: while ElapsedTime > 0 it falls by dt; otherwise
    // LeadTeamMembers, then ElapsedTime = a random FP in [TimeMin, TimeMax].
    void Update(lockstep::Frame& f) override;

    // When the leader's character has a team entry and is not dead: each member of the team's
    // Entities, in order, that has a Sim::BehaviorAI and a living character with a 2D transform
    // farther than TargetDistance from the leader gets UntransitionableTime 0, is sent (not
    // roaming) to the ring around the leader, and gets UnscheduledTime 0.5.
    static void LeadTeamMembers(Frame& f, lockstep::EntityRef entity, const Character& character, const lockstep::Transform2D& transform);

    // BehaviorAI::SetDestination(f, entity, target, minRadius, maxRadius, isRoaming).
    using SetDestinationHook = void (*)(Frame& f, lockstep::EntityRef entity, lockstep::FPVector2 target, lockstep::FP minRadius,
                                        lockstep::FP maxRadius, bool isRoaming);
    // Null restores the default (does nothing). Process-wide; set before the first frame.
    static void SetSetDestinationHook(SetDestinationHook hook);
};

}  // namespace Sim
