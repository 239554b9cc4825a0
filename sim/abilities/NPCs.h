#pragma once
// The NPC monsters' abilities: the tuning of the three kinds (901 shield, 902 robot power,
// 903 boss), their seven skill scripts (90101, 90102, 90201, 90202, 90301, 90302, 90303, in
// NPCSkills.cpp), the falling gear (sub-object 90202) and the returning shield (projectile kind
// NPCShield). All are stateless; the state is in the NPC's character, the sub-objects and the
// projectiles.
#include <cstdint>
#include <string_view>

#include "platform/lockstep/FP.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SubObjects.h"

namespace Sim {

namespace NPCs {

struct ShieldNPC {
    static constexpr lockstep::FP ShieldThrowDelay = lockstep::FP::FromRaw(45871);   // 0.6999 s, 699 ms
    static constexpr lockstep::FP RushAttackBoxSize = lockstep::FP::FromRaw(117954);  // 1.7998
    static constexpr std::int32_t RushDelayMilliseconds = 800;
    static constexpr lockstep::FP RushDistanceMeter = lockstep::FP::FromRaw(550452);  // 8.3992
    static constexpr lockstep::FP RushTimeSeconds = lockstep::FP(1);
};

struct RobotPowerNPC {
    static constexpr std::int32_t GearProjectileDelayMilliseconds = 600;
    static constexpr lockstep::FP DropDownGearTime = lockstep::FP::FromRaw(58977);  // 0.8999 s, 899 ms
    static constexpr lockstep::FP DropDownGearRangeMeter = lockstep::FP(3);
};

struct BossNPC {
    static constexpr std::int32_t RushDelayMilliseconds = 800;
    static constexpr lockstep::FP RushDistanceMeter = lockstep::FP::FromRaw(471816);  // 7.1993
    static constexpr lockstep::FP RushTimeSeconds = lockstep::FP::FromRaw(32765);     // 0.49995 s, 499 ms
    static constexpr lockstep::FP RushAttackBoxSize = lockstep::FP::FromRaw(137613);  // 2.0998
    static constexpr lockstep::FP HitGroundAttackTime = lockstep::FP::FromRaw(78636); // 1.1999 s, 1199 ms
};

}  // namespace NPCs

// The falling gear of skill 90202: lands DropDownGearTime after it was placed and hits every
// character of another team than its source within SubValue, unless the source has died.
class SubObjects90202 : public SubObjects {
public:
    // TriggerGroup 4, then LifeTime = DropDownGearTime.
    void OnCreate(Frame& f, lockstep::EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override;
    // LifeTime runs down while positive; once it is not, the landing (OnAction, only while the
    // source is a living character) and the entity goes.
    void OnUpdate(Frame& f, lockstep::EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override;
    void OnAction(Frame& f, lockstep::EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override;
};

namespace Projectiles {

// The shield thrown by skill 90102: a straight boomerang that, just before it is destroyed for
// any cause, ends its source's skill 90102.
class NPC_Shield : public StraightBoomerangProjectile {
public:
    void OnBeforeDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, lockstep::EntityRef entity,
                         lockstep::EntityRef other, Sim::DestroyCause cause) const override;
};

}  // namespace Projectiles

// Links the NPC abilities' object file (see RegisterAbilities).
void AnchorNPCSkills();

}  // namespace Sim
