#pragma once
// The robot behaviours: one class per robot type (201-209 and 211; there is no 210), each
// derived from the data model's Sim::Robots::Base and registered under its type in the explicit
// table of Robots.cpp. A class without hooks of its own behaves as the neutral base.
#include "sim/model/PilotRobotBehaviours.h"

namespace Sim::Robots {

// 201
class RapidFire : public Base {
public:
    static constexpr std::int32_t Q_Fire_Count = 8;
    // Milliseconds between the shots of skill 1; its whole part is used.
    static constexpr lockstep::FP Q_Fire_Interval = lockstep::FP::FromRaw(5242880);
    // Dash time of skill 2 (about 0.2698 s).
    static constexpr lockstep::FP W_RushDuration = lockstep::FP::FromRaw(17685);

    // The passive: every action of skill 1 the robot's owner lands cuts the remaining cooldown
    // (or charging time) of skill 2 by the RapidFirePassive buff's Value seconds. The value is
    // left unchanged.
    void OnSkillAffected(Frame& f, Character& character, Player& player, lockstep::EntityRef target, SkillAction action,
                         lockstep::FP& value) const override;
};
// 202
class Cannoneer : public Base {
public:
    static constexpr lockstep::FP EMP_AOE_Radius = lockstep::FP(4);              // the blast and the field
    static constexpr lockstep::FP EMP_Duration = lockstep::FP::FromRaw(98295);   // about 1.4999 s of field
    static constexpr lockstep::FP EMP_FlightTime = lockstep::FP::FromRaw(35370); // about 0.5397 s to landing

    // The passive: the first hit taken in the Normal battle state while CannoneerPassiveReady is
    // held turns it into the charging buff and applies the row its Value names to the robot's
    // owner, with the attacker as source. The damage is left as it is.
    void OnBeforeDamaged(Frame& f, Character& character, Player& player, DamageInfo& damage) const override;
};
// 203
class Guardian : public Base {
public:
    // How long the upper body keeps the aim of skill 1 (about 0.9995 s) and of skill 2 (about
    // 0.4498 s).
    static constexpr lockstep::FP Q_UpperTargetTime = lockstep::FP::FromRaw(65500);
    static constexpr lockstep::FP W_UpperTargetTime = lockstep::FP::FromRaw(29475);

    // The combat rules call this when the player's shield is used up (through the data model's
    // shield-breaked hook, which RegisterAbilities sets), for every robot type: with the
    // GuardianPassiveReady buff, the first action of the buff's event (Value) is put on the
    // character anew when it is a buff, and the passive turns into GuardianPassiveCharging for
    // the RobotPassive slot's cooldown. Without the buff nothing happens.
    static void OnShieldBreaked(Frame& f, Character& character);
};
// 204
class Speedster : public Base {
public:
    // The combat rules call this after every item the player picks up (through the data model's
    // get-item hook, which RegisterAbilities sets): with the SpeedsterPassive buff, the event row
    // its Value names is applied to the character itself. Without the buff nothing happens.
    static void OnGetItem(Frame& f, Character& character);

    // A knockdown or kill runs the same passive event.
    void OnKilled(Frame& f, Character& character, Player& player, lockstep::EntityRef target, Sim::SkillType skillType,
                  bool isPreknockdown) const override;
    // Shows the SpeedsterPassiveEffect buff's effect.
    void OnUpdate(Frame& f, Character& character, Player& player) const override;
    // Every skill-1 action landed cuts skill 2's remaining cooldown (or charging time) by the
    // SpeedsterPassiveEffect2 buff's Value seconds. The value is left unchanged.
    void OnSkillAffected(Frame& f, Character& character, Player& player, lockstep::EntityRef target, SkillAction action,
                         lockstep::FP& value) const override;
};
// 205
class Marine : public Base {
public:
    // Lunge time of skill 1 at grades 1-3 (about 0.1699 s) and at grade 4 (about 0.2499 s), and
    // the length of the strike window after it (about 0.3998 s).
    static constexpr lockstep::FP Q_MoveTimeNormal = lockstep::FP::FromRaw(11135);
    static constexpr lockstep::FP Q_MoveTimeDiamond = lockstep::FP::FromRaw(16375);
    static constexpr lockstep::FP Q_AttackTime = lockstep::FP::FromRaw(26200);

    // No hooks: the water passive, the damage over time and both skills are the behaviours of
    // Marine.cpp, which the out-of-line destructor links with this table.
    ~Marine() override;
};
// 206
class Sharpshooter : public Base {
public:
    // The long-range bonus needs at least this distance to the target.
    static constexpr lockstep::FP PassiveDistance = lockstep::FP(10);
    // The skill id the aiming slow carries.
    static constexpr std::int32_t QSkillId = 20601;

    // True when target is a character with a transform and the Sharpshooter, with a transform
    // too, is at least PassiveDistance away from it.
    static bool CanPassiveDamageUp(Frame& f, const Character& character, lockstep::EntityRef target);

    // The view cue of the long-range bonus on a skill hit (effect 330 at the victim).
    void OnHit(Frame& f, Character& character, Player& player, DamageInfo& damage) const override;
    // Aiming skill 1 slows the robot more and more (MoveSpeedDown of QSkillId, from -0.1 to -0.4
    // over the row's ChargingTime); a new skill-1 aim or any aim's end removes the slow.
    void OnAiming(Frame& f, Character& character, Player& player, Sim::AimingEventType type, Sim::FireState state) const override;
};
// 207
class Defender : public Base {
public:
    // After entering guard mode (skill 2) it cannot be switched off for this long.
    static constexpr lockstep::FP GuardModeDisableCooldown = lockstep::FP::FromRaw(32768);

    // No hooks: the strike, the guard mode and its damage cap are the behaviours of
    // Defender.cpp, which the out-of-line destructor links with this table.
    ~Defender() override;
};
// 208
class Stealth : public Base {
public:
    // The first slash of skill 1 (about 0.2499 s) and the second at grade 4 (about 0.5997 s).
    static constexpr lockstep::FP Q_Predelay = lockstep::FP::FromRaw(16375);
    static constexpr lockstep::FP Q_SecondStrike_Predelay = lockstep::FP::FromRaw(39300);

    // Ends the sneak: with a StealthSkill2_State of its own of the RobotSkill2 slot's skill id,
    // every StealthSkill2_State of the character is removed (its destroy hook takes the sneak and
    // its slow along).
    static void RemoveSneak(Frame& f, Character& character, Player& player);

    // Any skill but skill 2 ends the sneak, as does any damage taken.
    void OnSkillFired(Frame& f, Character& character, Player& player, Sim::FireState state) const override;
    void OnDamaged(Frame& f, Character& character, Player& player) const override;
};
// 209
class Medic : public Base {
public:
    // The passive: every damage of skill 1 while MedicPassive is held cuts skill 2's remaining
    // cooldown by 1 s (2 s when the RobotSkill1 slot is at grade 4).
    void OnHit(Frame& f, Character& character, Player& player, DamageInfo& damage) const override;
    // Aiming skill 1 turns the whole robot to the aim and locks its rotation; any other aiming
    // event or slot unlocks it.
    void OnAiming(Frame& f, Character& character, Player& player, Sim::AimingEventType type, Sim::FireState state) const override;
};
// 211
class J3FF : public Base {
public:
    // No hooks: the shot counter, both skills and the buff field are the behaviours of J3FF.cpp,
    // which the out-of-line destructor links with this table.
    ~J3FF() override;
};

// Links the table's object file (see RegisterAbilities).
void AnchorRobots();

}  // namespace Sim::Robots
