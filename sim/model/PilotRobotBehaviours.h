#pragma once
// Pilot and robot behaviours: one shared, stateless object per pilot type and per robot type,
// called by the fighting and player rules at fixed points (hit, damage, death, kill, skill use,
// healing). The behaviour classes live in the ability library and register where they are
// defined, at namespace scope of their .cpp:
//     class Pilot110 : public Sim::Pilots::Base { ... };
//     RK_REGISTER_PILOT(Pilot110, Sim::PilotType::Minotaur);
// Get answers the registered object or, for a type without one, the neutral base, whose hooks
// do nothing and leave every value passed by reference as it is.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/BehaviourRegistry.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/Records.h"

namespace Sim {

class Frame;
struct Character;
struct Player;
struct MovementProcess;

namespace Pilots {

class Base {
public:
    Base() = default;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
    virtual ~Base() = default;

    // The hooks in their calling slots; character and player are the unit's own components
    // unless a comment says otherwise. Every default but OnSkillAffected does nothing.
    virtual void Initialize(Frame&, Character&, Player&) const {}
    virtual void OnUpdate(Frame&, Character&, Player&) const {}
    virtual void OnHealed(Frame&, Character&, Player&, Sim::HealCause) const {}
    // Attacker side; may change the record.
    virtual void OnHit(Frame&, Character&, Player&, DamageInfo&) const {}
    // Victim side; may change the record.
    virtual void OnBeforeDamaged(Frame&, Character&, Player&, DamageInfo&) const {}
    // Victim side, with the final amount.
    virtual void OnDamaged(Frame&, Character&, Player&, std::int32_t) const {}
    // Killer side.
    virtual void OnKilled(Frame&, Character&, Player&, lockstep::EntityRef, Sim::SkillType, bool) const {}
    // The killer's pilot, once for each member own of the victim target's team.
    virtual void OnKilledAllyTeam(Frame&, Character&, Player&, lockstep::EntityRef, lockstep::EntityRef, Sim::SkillType, bool) const {}
    // Victim side; setting cancel keeps the victim alive and stops the death.
    virtual void OnDead(Frame&, Character&, Player&, lockstep::EntityRef, Sim::SkillType, bool&) const {}
    virtual void OnSkillFired(Frame&, Character&, Player&, Sim::FireState) const {}
    // Source side of a skill action reaching target; may change the value. The default raises
    // PlayerHitSuccessEvent with the character's entity when target is another entity (for an
    // action of skill 11402 only when it is an Attack).
    virtual void OnSkillAffected(Frame& f, Character& character, Player& player, lockstep::EntityRef target, SkillAction action,
                                 lockstep::FP& value) const;
    virtual void OnAiming(Frame&, Character&, Player&, Sim::AimingEventType, Sim::FireState) const {}
    // A forced move of the player entity: every tick of it, and once when it ends.
    virtual void OnMoveToTarget(Frame&, MovementProcess&) const {}
    virtual void OnArriveAtTarget(Frame&, MovementProcess&) const {}

    // The full length (CooldownTime) of the PilotPassive slot of the entity's Sim::Player; 0 for
    // an entity without one.
    lockstep::FP GetPassiveCooldown(Frame& f, lockstep::EntityRef entity) const;
};

// The behaviour of type, or the neutral base.
const Base& Get(Sim::PilotType type);

// The Hook pilot's second-skill delay (raw 52424, 0.8 s), which the skill actions' ticking stack
// reads below the ability library; the Hook class publishes it as WDelayTime.
inline constexpr lockstep::FP kHookWDelayTime = lockstep::FP::FromRaw(52424);

}  // namespace Pilots

namespace Robots {

class Base {
public:
    Base() = default;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
    virtual ~Base() = default;

    // The hooks in their calling slots; every default does nothing.
    virtual void OnUpdate(Frame&, Character&, Player&) const {}
    virtual void OnHit(Frame&, Character&, Player&, DamageInfo&) const {}
    virtual void OnBeforeDamaged(Frame&, Character&, Player&, DamageInfo&) const {}
    // Victim side; no amount.
    virtual void OnDamaged(Frame&, Character&, Player&) const {}
    virtual void OnKilled(Frame&, Character&, Player&, lockstep::EntityRef, Sim::SkillType, bool) const {}
    virtual void OnDead(Frame&, Character&, Player&, lockstep::EntityRef, Sim::SkillType, bool&) const {}
    virtual void OnSkillFired(Frame&, Character&, Player&, Sim::FireState) const {}
    virtual void OnSkillAffected(Frame&, Character&, Player&, lockstep::EntityRef, SkillAction, lockstep::FP&) const {}
    virtual void OnAiming(Frame&, Character&, Player&, Sim::AimingEventType, Sim::FireState) const {}

    // The full length (CooldownTime) of the RobotPassive slot of the entity's Sim::Player; 0 for
    // an entity without one.
    lockstep::FP GetPassiveCooldown(Frame& f, lockstep::EntityRef entity) const;
};

// The behaviour of type, or the neutral base (a type without a behaviour never fails a tick).
const Base& Get(Sim::RobotType type);

// The Guardian robot's reaction to its player's shield being used up (the ability library's
// Sim::Robots::Guardian::OnShieldBreaked, put in at start-up); until then it does nothing.
using ShieldBreakedHook = void (*)(Frame& f, Character& character);
void OnGuardianShieldBreaked(Frame& f, Character& character);
void SetGuardianShieldBreakedHook(ShieldBreakedHook hook);

}  // namespace Robots

}  // namespace Sim

#define RK_REGISTER_PILOT(Class, type) RK_REGISTER_BEHAVIOUR_AS(::Sim::Pilots::Base, Class, static_cast<std::int32_t>(type))
#define RK_REGISTER_ROBOT(Class, type) RK_REGISTER_BEHAVIOUR_AS(::Sim::Robots::Base, Class, static_cast<std::int32_t>(type))
