#pragma once
// The match-flow rules that the abilities call (a bot's dodge destination), as one table of
// hooks. The match-flow library sits above this one and puts its operations in at start-up
// (SetFlowHooks), so this library never includes it. Every default is safe and does nothing.
// The table is process-wide and set before any match runs.
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"

namespace Sim {

class Frame;

struct FlowHooks {
    // BehaviorAI::SetDestination: send the bot toward a random navigation-mesh point in the ring
    // [minRadius, maxRadius] around target (roaming adds the roaming refusals). The default does
    // nothing.
    void (*SetDestination)(Frame& f, lockstep::EntityRef bot, lockstep::FPVector2 target, lockstep::FP minRadius,
                           lockstep::FP maxRadius, bool roaming);
};

// The table in force and the defaults. Setting a table with a null member keeps the default of
// that member.
const FlowHooks& GetFlowHooks();
FlowHooks DefaultFlowHooks();
void SetFlowHooks(const FlowHooks& hooks);

namespace BehaviorAIRules {
inline void SetDestination(Frame& f, lockstep::EntityRef bot, lockstep::FPVector2 target, lockstep::FP minRadius, lockstep::FP maxRadius,
                           bool roaming) {
    GetFlowHooks().SetDestination(f, bot, target, minRadius, maxRadius, roaming);
}
}  // namespace BehaviorAIRules

}  // namespace Sim
