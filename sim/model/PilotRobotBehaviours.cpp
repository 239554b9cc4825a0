// Lookups of the pilot and robot behaviours, with the neutral bases (PilotRobotBehaviours.h).
#include "sim/model/PilotRobotBehaviours.h"

#include <atomic>

namespace Sim {

namespace Pilots {
const Base& Get(Sim::PilotType type) {
    static const Base neutral;
    const Base* registered = Utilities::BehaviourTable<Base>::Get(static_cast<std::int32_t>(type));
    return registered ? *registered : neutral;
}
}  // namespace Pilots

namespace Robots {
const Base& Get(Sim::RobotType type) {
    static const Base neutral;
    const Base* registered = Utilities::BehaviourTable<Base>::Get(static_cast<std::int32_t>(type));
    return registered ? *registered : neutral;
}

namespace Guardian {
namespace {
std::atomic<ShieldBreakedHook> gHook{nullptr};
}  // namespace
void OnShieldBreaked(Frame& f, Character& character) {
    if (const ShieldBreakedHook hook = gHook.load()) hook(f, character);
}
void SetShieldBreakedHook(ShieldBreakedHook hook) { gHook.store(hook); }
}  // namespace Guardian
}  // namespace Robots

}  // namespace Sim
