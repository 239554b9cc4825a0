// Lookups of the pilot and robot behaviours, with the neutral bases (PilotRobotBehaviours.h).
#include "sim/model/PilotRobotBehaviours.h"

#include <atomic>

#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim {

namespace {
// Skill 11402 tells a hit only for its attacks.
constexpr std::int32_t kAttackOnlyHitSkill = 11402;
}  // namespace

namespace Pilots {
const Base& Get(Sim::PilotType type) {
    // Static, so the returned reference stays valid after the call, as callers get a reference and
    // never a null.
    static const Base neutral;
    const Base* registered = Utilities::BehaviourTable<Base>::Get(static_cast<std::int32_t>(type));
    return registered ? *registered : neutral;
}

// Raises the hit event unless the unit affected itself. For skill 11402 an action of another event
// type stops at the second test, while other skills pass whatever their event type. The value is
// left unchanged.
void Base::OnSkillAffected(Frame& f, Character& character, Player&, lockstep::EntityRef target, SkillAction action, lockstep::FP&) const {
    if (target == character.EntityRef) return;
    if (action.SkillID == kAttackOnlyHitSkill && action.EventType != Sim::SkillEventType::Attack) return;
    f.Events().PlayerHitSuccessEvent(character.EntityRef);
}

lockstep::FP Base::GetPassiveCooldown(Frame& f, lockstep::EntityRef entity) const {
    // An entity without a Player component yields null here and so a cooldown of zero.
    const Player* player = f.TryGet<Player>(entity);
    return player ? player->PilotPassive.CooldownTime : lockstep::FP::Zero;
}
}  // namespace Pilots

namespace Robots {
const Base& Get(Sim::RobotType type) {
    static const Base neutral;
    const Base* registered = Utilities::BehaviourTable<Base>::Get(static_cast<std::int32_t>(type));
    return registered ? *registered : neutral;
}

lockstep::FP Base::GetPassiveCooldown(Frame& f, lockstep::EntityRef entity) const {
    const Player* player = f.TryGet<Player>(entity);
    return player ? player->RobotPassive.CooldownTime : lockstep::FP::Zero;
}

namespace {
// Starts as null, so a shield that breaks before the hook is set has no effect.
std::atomic<ShieldBreakedHook> gShieldBreaked{nullptr};
}  // namespace
void OnGuardianShieldBreaked(Frame& f, Character& character) {
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // thread replaces the hook in between.
    if (const ShieldBreakedHook hook = gShieldBreaked.load()) hook(f, character);
}
void SetGuardianShieldBreakedHook(ShieldBreakedHook hook) { gShieldBreaked.store(hook); }
}  // namespace Robots

}  // namespace Sim
