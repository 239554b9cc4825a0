// The start-up of the ability library (Abilities.h).
#include "sim/abilities/Abilities.h"

#include <algorithm>
#include <span>

#include "sim/abilities/NPCs.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/Skill30002.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjectsShared.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/SubObjectCreate.h"
#include "sim/model/PilotRobotBehaviours.h"

namespace Sim {

void RegisterAbilities() {
    Pilots::AnchorPilots();
    Robots::AnchorRobots();
    AnchorSkill30002();
    AnchorSharedSubObjects();
    AnchorNPCSkills();
    SetSubObjectCreateHook(&SubObjects::Create);
    Robots::SetGuardianShieldBreakedHook(&Robots::Guardian::OnShieldBreaked);
    Robots::SetSpeedsterGetItemHook(&Robots::Speedster::OnGetItem);
    // The aiming step reads the Minotaur's enforced rows.
    PlayerSystemSteps steps = GetPlayerSystemSteps();
    steps.EnforcedSkillRow = &Pilots::Minotaur::EnforcedSkillRow;
    SetPlayerSystemSteps(steps);
    // Skill scripts, sub-objects and projectiles apply their actions by the fighting rules.
    using ApplyActions = void (*)(Frame&, Character&, lockstep::EntityRef, std::span<const SkillAction>);
    const ApplyActions apply = &Sim::ProcessSkillActions;
    SkillActionServices services;
    services.GetSkillActions = [](Frame&, const Character& character, const ::SkillEventTableRow& eventRow, std::int32_t skillId,
                                  std::int32_t level, Sim::SkillType skillType, std::span<SkillAction> out) {
        return static_cast<std::int32_t>(Sim::GetSkillActions(character, &eventRow, skillId, level, skillType, out));
    };
    services.ProcessSkillActions = apply;
    SetSkillActionServices(services);
    Projectiles::SetProcessSkillActionsHook(apply);
}

namespace {
// Programs that link this file get the hooks before main.
[[maybe_unused]] const bool gRegistered = (RegisterAbilities(), true);
}  // namespace

}  // namespace Sim
