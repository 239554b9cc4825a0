// The start-up of the ability library (Abilities.h).
#include "sim/abilities/Abilities.h"

#include "sim/abilities/Pilots.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/Skill30002.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/SubObjectsShared.h"
#include "sim/combat/SubObjectCreate.h"
#include "sim/model/PilotRobotBehaviours.h"

namespace Sim {

void RegisterAbilities() {
    Pilots::AnchorPilots();
    Robots::AnchorRobots();
    AnchorSkill30002();
    AnchorSharedSubObjects();
    SetSubObjectCreateHook(&SubObjects::Create);
    Robots::SetGuardianShieldBreakedHook(&Robots::Guardian::OnShieldBreaked);
}

namespace {
// Programs that link this file get the hooks before main.
[[maybe_unused]] const bool gRegistered = (RegisterAbilities(), true);
}  // namespace

}  // namespace Sim
