#pragma once
// The pilot behaviours: one class per pilot type (101-130), each derived from the data model's
// Sim::Pilots::Base and registered under its type in the explicit table of Pilots.cpp. A class
// without hooks of its own behaves as the neutral base; its unit's rules fill it in. Tuning
// values are static fields of the class, set once.
#include "platform/lockstep/FP.h"
#include "sim/model/PilotRobotBehaviours.h"

struct SkillTableRow;  // tables/SkillTables.h
namespace Sim {
struct CharacterSkill;
}  // namespace Sim

namespace Sim::Pilots {

// 101
class Medusa : public Base {
public:
    // Life time of the poison zone of skill 2 (sub-object 10102), about 3.4997 s.
    static constexpr lockstep::FP PoisonZoneLifeTime = lockstep::FP::FromRaw(229355);

    // The passive (Medusa.cpp): while the MedusaPassiveReady buff is held, every robot-skill
    // action landing on an enemy character also runs the event row the buff's Value names on
    // it; the buff's next update starts the recharge. Pilot-skill-2 actions mark their target
    // with effect 24. The value is left unchanged.
    void OnSkillAffected(Frame& f, Character& character, Player& player, lockstep::EntityRef target, SkillAction action,
                         lockstep::FP& value) const override;
};
// 102
class Frank : public Base {
public:
    // Skill 2, the steerable charge: its speed-up runs from WSpeedMin to WSpeedMax over the
    // first 1.8 s; a hit or a second press moves the skill clock to WSkipTime; the steering ends
    // at WMoveTime (also the speed-up's duration), the closing slide at WEndTime.
    static constexpr lockstep::FP WSpeedMin = lockstep::FP::FromRaw(29475);   // about 0.4498
    static constexpr lockstep::FP WSpeedMax = lockstep::FP::FromRaw(108075);  // about 1.6491
    static constexpr lockstep::FP WSkipTime = lockstep::FP::FromRaw(193225);  // about 2.9484 s
    static constexpr lockstep::FP WMoveTime = lockstep::FP(3);
    static constexpr lockstep::FP WEndTime = lockstep::FP::FromRaw(229376);   // 3.5 s

    // The passive: a heal-kit heal while FrankPassiveReady is held turns it into the charging
    // buff for the passive's cooldown, cleanses Frank and applies the event row that the ready
    // buff's Value names.
    void OnHealed(Frame& f, Character& character, Player& player, Sim::HealCause cause) const override;
};
// 103
class Zazivurov : public Base {
public:
    // Tuning of the cluster (sub-object 10) and trap (sub-object 11) blasts.
    static constexpr lockstep::FP ClusterBombRange = lockstep::FP::FromRaw(117954);  // about 1.7998
    static constexpr lockstep::FP ClusterBombSetupTime = lockstep::FP::FromRaw(39318);  // about 0.5999 s
    static constexpr lockstep::FP ClusterBombActiveTime = lockstep::FP::FromRaw(13107);  // about 0.2 s
    static constexpr lockstep::FP TrapBombRange = lockstep::FP::FromRaw(117954);  // about 1.7998
    static constexpr lockstep::FP TrapSetupTime = lockstep::FP::FromRaw(19659);  // about 0.2999 s
    static constexpr lockstep::FP TrapActiveTime = lockstep::FP::FromRaw(13107);  // about 0.2 s
    static constexpr lockstep::FP TrapLifeTime = lockstep::FP::FromRaw(65536000);  // 1000 s, the LifeTime of both blasts
    // Explosion radius of the turtle bomb (skill 1).
    static constexpr lockstep::FP BombRange = lockstep::FP::FromRaw(157286);  // 2.4

    // Hides the enhanced display of the passive counter at the start.
    void Initialize(Frame& f, Character& character, Player& player) const override;
    // The passive: counts the uses of both skills in the ZazivurovPassive buff's SubValue
    // (0, 1, 2); the enhanced ids 10381 and 10382 stand in the slots while it is 2.
    static void OnZazivurovSkillSwitch(Frame& f, Character& character, Player& player);
};
// 104
class Vampire : public Base {
public:
    static constexpr lockstep::FP BatExtraLifeTime = lockstep::FP(7);        // a bat's hover after its first flight
    static constexpr lockstep::FP BatRedirectAccelerateValue = lockstep::FP(36);
    static constexpr lockstep::FP BatRedirectMaxSpeed = lockstep::FP(60);
    static constexpr lockstep::FP BloodZoneLifeTime = lockstep::FP::FromRaw(40610);  // about 0.6197 s
    static constexpr std::int32_t BatState_RedirectWait = 1;
    static constexpr std::int32_t BatState_RedirectMove = 2;
    static constexpr lockstep::FP PassiveHPCondition = lockstep::FP::One;

    // The passive: while she is hurt and VampirePassiveReady is held, the first pilot-skill
    // action that reaches a player or an NPC applies the row the ready buff's Value names to
    // her, and the buff charges for the passive's cooldown. The value is left unchanged.
    void OnSkillAffected(Frame& f, Character& character, Player& player, lockstep::EntityRef target, SkillAction action,
                         lockstep::FP& value) const override;
};
// 105
class Werewolf : public Base {
public:
    // Rush time of skill 1 at the shortest aim (about 0.2299 s) and what the longest aim adds
    // (about 0.2699 s).
    static constexpr lockstep::FP MoveMinTime = lockstep::FP::FromRaw(15065);
    static constexpr lockstep::FP MoveMaxAddTime = lockstep::FP::FromRaw(17685);
    // Milliseconds between the strikes after a rush hit.
    static constexpr std::int64_t AttackInterval = 100;
    // The slow while skill 1 is held (about -0.1499), stamped with skill 1's id.
    static constexpr lockstep::FP AimingSlowValue = lockstep::FP::FromRaw(-9825);
    static constexpr std::int32_t QSkillId = 10501;
    // The passive starts at or below this fraction of max HP (about 0.2999) and heals
    // PassiveActiveCount times, PassiveLoopCooltime apart.
    static constexpr lockstep::FP PassiveActiveHPPercentage = lockstep::FP::FromRaw(19659);
    static constexpr lockstep::FP PassiveLoopCooltime = lockstep::FP::One;
    static constexpr std::int32_t PassiveActiveCount = 3;

    // While skill 1 is held: the slow, and the charge marks at 0.5 s and 1.0 s; releasing
    // removes the slow.
    void OnAiming(Frame& f, Character& character, Player& player, Sim::AimingEventType type, Sim::FireState state) const override;
};
// 106
class Succubus : public Base {
public:
    // The HP fraction (about 0.2999) at or above which the passive arms and at or below which it
    // fires, PassiveChargingEffectTime after the drop.
    static constexpr lockstep::FP PassiveActiveHPPercentage = lockstep::FP::FromRaw(19659);
    static constexpr lockstep::FP PassiveChargingEffectTime = lockstep::FP::One;
    // The passive's cast looks this far for an enemy (about 14.3987) and takes its actions from
    // this Skill row (skill 2, grade 1).
    static constexpr lockstep::FP PassiveSearchRadius = lockstep::FP::FromRaw(943632);
    static constexpr std::int32_t PassiveSkillGradeId = 106021;

    // No hooks: the passive, the charm and the skills are buff and skill behaviours of
    // Succubus.cpp, which the out-of-line destructor links with this table.
    ~Succubus() override;
};
// 107
class Hook : public Base {
public:
    // The second skill waits this long (raw 52424, 0.8 s).
    static constexpr lockstep::FP WDelayTime = kHookWDelayTime;
    // An item the parrot brings back cuts this much off skill 1's cooldown.
    static constexpr lockstep::FP QCooltimeDecreaseTime = lockstep::FP(4);

    // No hooks: the parrot, the skills and the delayed blow are the behaviours of Hook.cpp, which
    // the out-of-line destructor links with this table.
    ~Hook() override;
};
// 108
class Mummy : public Base {
public:
    // The whirlwind's slow grows to SlowSpeedMax (about -0.3999) over its duration.
    static constexpr lockstep::FP SlowSpeedMax = lockstep::FP::FromRaw(-26212);
    static constexpr lockstep::FP BandageMoveSpeed = lockstep::FP(30);
    // SubValue of the whirlwind buff: cast as skill 1, or started by the ritual.
    static constexpr std::int32_t Skill1SubValue_Default = 0;
    static constexpr std::int32_t Skill1SubValue_FromPassive = 1;

    // Adds the Sim::MummyComponent with the final blast enabled.
    void Initialize(Frame& f, Character& character, Player& player) const override;
    // The first lethal blow while MummyPassive is held starts the soul ritual and keeps her alive
    // at 0 HP; a lethal blow while the ritual's animation holds only sets HP 0 again.
    void OnDead(Frame& f, Character& character, Player& player, lockstep::EntityRef source, Sim::SkillType skillType,
                bool& cancel) const override;
    // A pilot-skill-1 kill during the ritual saves her.
    void OnKilled(Frame& f, Character& character, Player& player, lockstep::EntityRef target, Sim::SkillType skillType,
                  bool isKnockdown) const override;
    // A bandage attack that reaches a character pulls her to it (not while the ritual animates).
    void OnSkillAffected(Frame& f, Character& character, Player& player, lockstep::EntityRef target, SkillAction action,
                         lockstep::FP& value) const override;
    // The pull has arrived: she stops short of the target and the skill ends.
    void OnArriveAtTarget(Frame& f, MovementProcess& process) const override;
    // Starts the pull towards the bandage's target (0.75 short of a wall, 1.5 of a character).
    static void OnHitBandageTarget(Frame& f, Character& character, Player& player, lockstep::FPVector2 targetPosition, bool isStaticObstacle);
};
// 109
class Seth : public Base {
public:
    // Skill 1: the dash (8.0 in raw 19659, 299 ms on the time line) and how far from its end
    // the avatar may appear.
    static constexpr lockstep::FP Q_RushTime = lockstep::FP::FromRaw(19659);
    static constexpr lockstep::FP Q_RushRange = lockstep::FP(8);
    static constexpr lockstep::FP SummonsCreateRangeByQ = lockstep::FP::FromRaw(235908);  // about 3.6
    // The avatar: its life, the time it takes to appear and the warning before its rush.
    static constexpr lockstep::FP SummonsLifeTime = lockstep::FP(6);
    static constexpr lockstep::FP SummonsCreateTime = lockstep::FP::FromRaw(19659);          // about 0.3 s
    static constexpr lockstep::FP SummonsAttackWarningTime = lockstep::FP::FromRaw(42575);   // about 0.65 s
    // The radius of the free-space test around a summon point.
    static constexpr lockstep::FP SummonsPreCheckRadius = lockstep::FP::_0_5;

    // Config values: the delay of the skill-2 strike ("SethSkill2Delay"), the avatar's hit
    // radius while it rushes ("SethPassiveAttackRadius"), the rush's duration
    // ("SethPassiveRushTime") and length ("SethPassiveRushRange").
    static lockstep::FP W_CastingTime();
    static lockstep::FP SummonColliderRadius();
    static lockstep::FP SummonsRushTime();
    static lockstep::FP SummonsRushRange();

    // Summons an avatar for the character near position (GetSethAvaterCreatePosition), carrying
    // the actions of the passive row's second event row. Nothing for a character without a
    // Sim::Player.
    static void CreateSethAvatar(Frame& f, Character& character, lockstep::FPVector2 position, lockstep::FP maxDistance);
    // Where an avatar asked for at summonsPosition is placed: on open ground (or when Seth stands
    // there) a random point up to maxDistance away, the first of 20 tries that is free or has a
    // free line, else summonsPosition; inside an obstacle the point walks back towards Seth one
    // unit at a time, at most 20 steps.
    static lockstep::FPVector2 GetSethAvaterCreatePosition(Frame& f, lockstep::FPVector2 sourcePosition, lockstep::FPVector2 summonsPosition,
                                                           lockstep::FP maxDistance);

    // No hooks: the skills and the summoned objects are the behaviours of Seth.cpp, which the
    // out-of-line destructor links with this table.
    ~Seth() override;
};
// 110
class Minotaur : public Base {
public:
    // Skill 1: the rush starts at Q_DelayMilliseconds and lasts the rush time (749 or 449 ms on
    // the time line); skill 2 winds up and recovers for the swing delays.
    static constexpr std::int64_t Q_DelayMilliseconds = 350;
    static constexpr lockstep::FP Q_RushTime_Normal = lockstep::FP::FromRaw(49125);    // about 0.75 s
    static constexpr lockstep::FP Q_RushTime_Enforced = lockstep::FP::FromRaw(29475);  // about 0.45 s
    static constexpr lockstep::FP W_DelayBeforeSwing_Normal = lockstep::FP::FromRaw(62225);    // about 0.95 s
    static constexpr lockstep::FP W_DelayBeforeSwing_Enforced = lockstep::FP::FromRaw(13107);  // about 0.2 s
    static constexpr lockstep::FP W_DelayAfterSwing_Normal = lockstep::FP::FromRaw(6553);      // about 0.1 s
    static constexpr lockstep::FP W_DelayAfterSwing_Enforced = lockstep::FP::FromRaw(6553);
    // The rage gauge's states, kept in the MinotaurPassive entry's SubValue.
    static constexpr std::int32_t Passive_State_Charging = 0;
    static constexpr std::int32_t Passive_State_Ready = 1;
    static constexpr std::int32_t Passive_State_Activated = 2;
    static constexpr std::int32_t Passive_State_CoolDown = 3;
    static constexpr lockstep::FP MaximumHoldTime = lockstep::FP(6);
    static constexpr lockstep::FP EnforceDuration = lockstep::FP(7);
    static constexpr lockstep::FP CalmStateDuration = lockstep::FP(3);
    static constexpr std::int32_t ChargingMaxValue = 100;
    static constexpr std::int32_t ChargingAddedValue = 3;
    // The enforced rows of skills 1 and 2: these bases plus the slot's grade.
    static constexpr std::int32_t EnforcedSkill1GradeBase = 110810;
    static constexpr std::int32_t EnforcedSkill2GradeBase = 110820;

    static lockstep::FP GetRushTime(bool enforced) { return enforced ? Q_RushTime_Enforced : Q_RushTime_Normal; }
    static lockstep::FP GetDelayBeforeSwing(bool enforced) { return enforced ? W_DelayBeforeSwing_Enforced : W_DelayBeforeSwing_Normal; }
    static lockstep::FP GetDelayAfterSwing(bool enforced) { return enforced ? W_DelayAfterSwing_Enforced : W_DelayAfterSwing_Normal; }

    // Taking damage puts a charging gauge in battle (EnterIntoBattle).
    void OnBeforeDamaged(Frame& f, Character& character, Player& player, DamageInfo& damage) const override;
    // A pilot skill fired from a full gauge (Ready) plays enforced.
    void OnSkillFired(Frame& f, Character& character, Player& player, Sim::FireState fireState) const override;

    // The player flies pilot 110 and the character's last valid MinotaurPassive is Activated.
    static bool IsEnforced(Frame& f, const Player& player, const Character& character);
    // Pilot skill 2: the row 110820 + the slot's grade; pilot skill 1: 110810 + grade; any other
    // fire state: the slot's own row. Null when the row is missing. grade is not read.
    static const ::SkillTableRow* GetEnforcedSkillRow(Frame& f, const Character& character, Sim::FireState fireState, std::int32_t grade,
                                                      const CharacterSkill& characterSkill);
    // The player system's aiming step: the enforced row while IsEnforced holds (null when not
    // enforced, or when the row is missing, which logs a set-up error: the slot's row serves).
    static const ::SkillTableRow* EnforcedSkillRow(Frame& f, Player& player, Character& character, Sim::FireState fireState,
                                                   CharacterSkill& slot);
    static bool IsMinotaurPlayingSkill1(const Character& character);
    // A charging gauge gets (or refreshes) its in-battle buff.
    static void EnterIntoBattle(Frame& f, Character& character);
    // The gauge is full and Activated; the passive row's second event row is applied to him.
    static void EnterEnforcedState(Frame& f, Character& character, Player& player);
};
// 111
class Reaper : public Base {
public:
    static constexpr lockstep::FP Q_RushRange = lockstep::FP::FromRaw(458710);        // 7.0, the dash
    static constexpr lockstep::FP Q_SwingReadyTime = lockstep::FP::FromRaw(9825);     // 0.15 s, the view's
    static constexpr lockstep::FP W_WraithFormEndTime = lockstep::FP::FromRaw(32765);  // the slash at 499 ms
    static constexpr lockstep::FP W_SkillEndTime = lockstep::FP::FromRaw(45871);       // the end at 699 ms
    // The move-speed buff's skill id, a mark's life, the search radius, the largest HP fraction
    // of a prey (about 0.59995), the speed-up while facing the prey and the facing cone (degrees).
    static constexpr std::int32_t P_SkillId = 11106;
    static constexpr lockstep::FP P_Duration = lockstep::FP(8);
    static constexpr lockstep::FP P_SenseRange = lockstep::FP(14);
    static constexpr lockstep::FP P_ActiveHPPercent = lockstep::FP::FromRaw(39318);
    static constexpr lockstep::FP P_MoveSpeedUpValue = lockstep::FP::FromRaw(19659);
    static constexpr lockstep::FP P_AvailiableAngle = lockstep::FP(120);

    // Gives the Reaper his move-speed buff (value 0, no end).
    void Initialize(Frame& f, Character& character, Player& player) const override;
    // A knockdown or kill of a target carrying the Reaper's mark (or, for the team hook, the
    // member's mark) applies the mark's reward row to him (or to that member).
    void OnKilled(Frame& f, Character& character, Player& player, lockstep::EntityRef target, Sim::SkillType skillType,
                  bool isPreknockdown) const override;
    void OnKilledAllyTeam(Frame& f, Character& sourceCharacter, Player& sourcePlayer, lockstep::EntityRef own, lockstep::EntityRef target,
                          Sim::SkillType skillType, bool isPreknockdown) const override;
    // Whether the character faces the prey of its ReaperPassiveActive buff within the cone.
    static bool Buff11102_CheckTargetInAngle(Frame& f, const Character& character);
};
// 112
class Gangsi : public Base {
public:
    static constexpr lockstep::FP Q_RushRange = lockstep::FP::FromRaw(131060);     // the view's
    static constexpr lockstep::FP Q_RushTime = lockstep::FP::FromRaw(26212);       // the view's
    static constexpr lockstep::FP Q_ArcAngleShift = lockstep::FP::FromRaw(51435);  // the view's
    // The jump's time at the shortest aim (0.35 s) and at the longest (0.75 s, also the base of
    // its cleanse), and how long the second jump stays available.
    static constexpr lockstep::FP W_MinJumpTime = lockstep::FP::FromRaw(22925);
    static constexpr lockstep::FP W_JumpTime = lockstep::FP::FromRaw(49125);
    static constexpr lockstep::FP W_SecondJumpDuration = lockstep::FP(3);
    static constexpr std::int32_t SkillId_Jump = 11202;
    static constexpr std::int32_t SkillId_SecondJump = 11282;

    // Marks the ready passive's actions as the passive's (SkillType PilotPassive).
    void Initialize(Frame& f, Character& character, Player& player) const override;
    // Spends the ready charge: the entry turns into the charging buff for the passive slot's
    // cooldown, its SubValue coding the kind of the skill started last.
    static void RecastPassive(Frame& f, Character& character, Player& player);
};
// 113
class Mafia : public Base {
public:
    static constexpr std::int32_t Q_ProjectileCount = 7;
    static constexpr lockstep::FP Q_ProejctileAngle = lockstep::FP::FromRaw(753595);  // 11.5 degrees
    static constexpr lockstep::FP Q_AttackTotalTime = lockstep::FP::FromRaw(78636);    // the view's
    static constexpr std::int32_t W_ProjectileCount = 5;
    static constexpr std::int32_t W_ProjectileAngle = 15;                              // degrees
    static constexpr lockstep::FP W_AttackTotalTime = lockstep::FP::FromRaw(29475);    // the view's
    static constexpr lockstep::FP W_SourceKnockbackRange = lockstep::FP(6);            // the view's
    // A consumed marker deals this fraction of the target's maximum HP (rounded up; raw 6550,
    // about 0.0999) and stuns it this long.
    static constexpr lockstep::FP P_Percentage = lockstep::FP::FromRaw(6550);
    static constexpr lockstep::FP P_StunTime = lockstep::FP::One;

    // A hit on a non-object target carrying this Mafia's marker older than 0.5 s consumes it:
    // the extra damage and the stun.
    void OnHit(Frame& f, Character& character, Player& player, DamageInfo& damageInfo) const override;
};
// 114
class Witch : public Base {
public:
    // The broom strikes every BroomAttackInterval and hovers for the last BroomLifeTime of its
    // flight (about 1.779 s); the potion's slowing zone lives SlowZoneLifeTime (about 3.4997 s).
    static constexpr lockstep::FP BroomAttackInterval = lockstep::FP::FromRaw(19659);
    static constexpr lockstep::FP BroomLifeTime = lockstep::FP::FromRaw(116590);
    static constexpr lockstep::FP SlowZoneLifeTime = lockstep::FP::FromRaw(229355);

    // The curse: while WitchPassiveReady is held, a damaging hit of a skill on a target that is
    // no object also applies the event row the buff's Value names to it. The row's own actions
    // never start it again.
    void OnHit(Frame& f, Character& character, Player& player, DamageInfo& damageInfo) const override;
};
// 115
class Kumiho : public Base {
public:
    // The skill-1 combo's stage ids, how long the combo may take from its first stage, and two
    // values of the view.
    static constexpr std::int32_t Q_SkillIdByStack[3] = {11501, 11581, 11591};
    static constexpr lockstep::FP Q_SkillDurationTime = lockstep::FP(4);
    static constexpr lockstep::FP FoxChangeTime = lockstep::FP::FromRaw(45871);
    static constexpr lockstep::FP WKnockbackTime = lockstep::FP::FromRaw(13107);
    // A launched orb's actions, the pause between two launches (0.09 s), its start offset (0.7)
    // and how far a target may be.
    static constexpr std::int32_t PassiveOrbEventId = 1150001;
    static constexpr lockstep::FP PassiveLaunchDelay = lockstep::FP::FromRaw(5895);
    static constexpr lockstep::FP PassiveLaunchOffset = lockstep::FP::FromRaw(45875);
    static constexpr lockstep::FP PassiveTargetRange = lockstep::FP(26);

    // The PilotSkill1 slot takes the stage's id (SetID) and is returned.
    static CharacterSkill& ChangePilotSkill1ByStack(Frame& f, Player& player, std::int32_t stack);
    // The stage's row at the PilotSkill1 slot's grade; null when missing (or stack outside 0..2).
    static const ::SkillTableRow* GetSkillRowByStack(Frame& f, const Player& player, std::int32_t stack);

    // A pilot skill fired while KumihoPassive and the orbit are there wants one orb more.
    void OnSkillFired(Frame& f, Character& character, Player& player, Sim::FireState fireState) const override;
    // Launches one orb at the target chosen among those the robot's skills hit (within 26.0, the
    // nearest, a character before an object), while the launch pause allows it.
    void OnUpdate(Frame& f, Character& character, Player& player) const override;
    // Skill-2 hits apply that row's second event row to her; robot-skill hits queue targets.
    void OnHit(Frame& f, Character& character, Player& player, DamageInfo& damageInfo) const override;
};
// 116
class Saja : public Base {
public:
    // Skill 1's circle activates DrawCastTime after the cast and blasts DrawTime later; skill 2's
    // book opens BookCastTime after the cast and closes (and hits) BookCloseTime after it. The
    // states are the sub-objects' SubValue (as fixed-point 0 and 1.0).
    static constexpr lockstep::FP DrawCastTime = lockstep::FP::FromRaw(13107);   // about 0.2 s
    static constexpr lockstep::FP DrawTime = lockstep::FP::FromRaw(55675);       // about 0.8495 s
    static constexpr std::int32_t DrawCastingReady = 0;
    static constexpr std::int32_t DrawCastingBegin = 1;
    static constexpr lockstep::FP BookCastTime = lockstep::FP::FromRaw(13107);   // about 0.2 s
    static constexpr lockstep::FP BookCloseTime = lockstep::FP::FromRaw(39300);  // about 0.5997 s
    static constexpr lockstep::FP BookHeight = lockstep::FP(4);                  // both boxes' length along the aim
    static constexpr lockstep::FP BookWidth = lockstep::FP::FromRaw(98295);      // the centre strip, about 1.4999
    static constexpr std::int32_t BookCastingReady = 0;
    static constexpr std::int32_t BookCastingBegin = 1;
    // One carried soul: its life, the Value of its buff, the move-speed bonus per soul (about
    // 0.1499 and 0.1199), and the skill id of the soul and speed buffs. At most MaxSouls carried.
    static constexpr lockstep::FP SajaPassiveLifeTime = lockstep::FP(18);
    static constexpr lockstep::FP SajaPassiveHealPercent = lockstep::FP::FromRaw(9825);
    static constexpr lockstep::FP SajaPassiveSpeedUpPercent = lockstep::FP::FromRaw(7860);
    static constexpr std::int32_t SajaPassiveID = 11600;
    static constexpr std::int32_t MaxSouls = 3;
    // The radius of a soul's trigger on the ground (about 0.7496).
    static constexpr lockstep::FP SoulColliderSize = lockstep::FP::FromRaw(49125);

    // The valid SajaPassive_Soul entries of the character's list, from any source; 0 without a list.
    static std::int32_t GetSoulCount(Frame& f, const Character& character);

    // No hooks: the souls, the buffs and the skills are the behaviours of Saja.cpp, which the
    // out-of-line destructor links with this table.
    ~Saja() override;
};
// 117
class Ninja : public Base {
public:
    // A hooked target farther than this breaks the chain.
    static constexpr lockstep::FP Q_MaximumRange = lockstep::FP(17);
    // The hook window and the pull's wait after the hook.
    static constexpr lockstep::FP Q_HookTime = lockstep::FP::FromRaw(229376);  // 3.5 s
    static constexpr lockstep::FP Q_PullReadyTime = lockstep::FP::_0_5;
    // The caltrops: collider radii (about 1.1993 and 1.1494), the ring's final and first
    // distance from the centre, their life and their set-up time (about 0.1499 s).
    static constexpr lockstep::FP TrapActiveRangeSmall = lockstep::FP::FromRaw(78600);
    static constexpr lockstep::FP TrapActiveRangeBig = lockstep::FP::FromRaw(75325);
    static constexpr lockstep::FP TrapDisposalRange = lockstep::FP(4);
    static constexpr lockstep::FP TrapDisposalOffset = lockstep::FP::FromRaw(13107);
    static constexpr lockstep::FP TrapLifeTime = lockstep::FP::FromRaw(163840);  // 2.5 s
    static constexpr lockstep::FP TrapSetupTime = lockstep::FP::FromRaw(9825);
    // The skill-1 slot's ids: the throw and the pull.
    static constexpr std::int32_t SkillId_Throw = 11701;
    static constexpr std::int32_t SkillId_Pull = 11781;

    // With a NinjaSkill1_State buff: its SubValue = status, and the skill-1 slot becomes the pull
    // (status 1) or the throw (status 0); other statuses change no id. Nothing without the buff.
    static void OnNinjaSkillSwitch(Frame& f, Player& player, std::int32_t status);

    // No hooks: the passive, the chain, the caltrops and the skills are the behaviours of
    // Ninja.cpp, which the out-of-line destructor links with this table.
    ~Ninja() override;
};
// 118
class Kunoichi : public Base {
public:
    // Skill 1: three shurikens 100 ms apart over a 15-degree fan; each hit takes about 0.7999 s
    // off the skill's cooldown.
    static constexpr std::int32_t Q_ProjectileCount = 3;
    static constexpr lockstep::FP Q_ProejctileAngle = lockstep::FP(15);
    static constexpr lockstep::FP Q_DecreaseCooldownSeconds = lockstep::FP::FromRaw(52424);
    // Skill 2: the dash chain's window, and per stack its dash time (179, 179, 299 ms on the
    // time line), skill id and effect.
    static constexpr lockstep::FP W_SkillDurationTime = lockstep::FP(4);
    static constexpr lockstep::FP W_RushTimeByStack[3] = {lockstep::FP::FromRaw(11790), lockstep::FP::FromRaw(11790), lockstep::FP::FromRaw(19650)};
    static constexpr std::int32_t W_SkillIdByStack[3] = {11802, 11882, 11892};
    static constexpr std::int32_t W_EffectTypeByStack[3] = {285, 286, 287};
    // The escape fires at or below this fraction of max HP (about 0.2999).
    static constexpr lockstep::FP PassiveActiveHPPercentage = lockstep::FP::FromRaw(19659);

    // Damage while hidden ends the Sneak buffs she gave herself.
    void OnDamaged(Frame& f, Character& character, Player& player, std::int32_t value) const override;
    // The PilotSkill2 slot with the id of the stack's dash (SetID).
    static CharacterSkill& ChangePilotSkill2ByStack(Frame& f, Player& player, std::int32_t stack);
    // The Skill row of the stack's dash at the PilotSkill2 slot's grade; null without it.
    static const ::SkillTableRow* GetSkillRowByStack(Frame& f, const Player& player, std::int32_t stack);
};
// 119
class Humanoid : public Base {
public:
    // The passive: stillness needed before the shield process, and the process's length.
    static constexpr lockstep::FP Passive_PreDelay = lockstep::FP(2);
    static constexpr lockstep::FP Passive_ProcessTime = lockstep::FP::One;
    // Skill 1, the barrage: the landing radius, one missile's blast radius, the zone's delay
    // before it fires, its firing time, the delay between two missiles and from a missile's
    // placement to its blast.
    static constexpr lockstep::FP Q_TotalAOE = lockstep::FP::FromRaw(235908);          // about 3.5997
    static constexpr lockstep::FP Q_Missile_AOE = lockstep::FP::FromRaw(91742);        // about 1.3999
    static constexpr lockstep::FP Q_PreDelay = lockstep::FP::FromRaw(19659);           // about 0.2999 s
    static constexpr lockstep::FP Q_TotalAttackTime = lockstep::FP::FromRaw(144100);   // about 2.1988 s
    static constexpr lockstep::FP Q_DelayBetweenShots = lockstep::FP::FromRaw(7205);   // about 0.1099 s
    static constexpr lockstep::FP Q_DelayBeforeImpact = lockstep::FP::FromRaw(32768);  // 0.5 s
    // How many points a missile draws at most to land farther than 2 x Q_Missile_AOE from the
    // previous one; past that the last draw stands.
    static constexpr std::int32_t Q_MaxPositionTries = 64;
    // Skill 2, the beam: created at W_PreDelay; a second press within W_AttackTime after it
    // jumps the skill clock to W_PreDelay + W_SkipTime; the skill ends at W_PreDelay + W_EndTime.
    static constexpr lockstep::FP W_PreDelay = lockstep::FP::FromRaw(32750);   // about 0.4997 s
    static constexpr lockstep::FP W_AttackTime = lockstep::FP::FromRaw(98304);  // 1.5 s
    static constexpr lockstep::FP W_SkipTime = lockstep::FP::FromRaw(111350);  // about 1.6991 s
    static constexpr lockstep::FP W_EndTime = lockstep::FP::FromRaw(117900);   // about 1.7990 s
    static constexpr lockstep::FP W_Tick = lockstep::FP::FromRaw(9825);        // about 0.1499 s between pulses
    static constexpr lockstep::FP W_Slow_Tick = lockstep::FP::FromRaw(9825);
    static constexpr lockstep::FP W_Slow_ValueIncreaseRate = lockstep::FP::FromRaw(-1965);  // about -0.03 per step
    // The beam ends after this many pulses.
    static constexpr lockstep::FP W_MaxPulses = lockstep::FP(11);

    // The passive's clock: while his shield is not full and he is in the Normal state, 2 s
    // without moving, aiming or a skill start the 1 s process, which then applies the event row
    // the ready buff's Value names to him and charges for the passive's cooldown.
    void OnUpdate(Frame& f, Character& character, Player& player) const override;
    // Damage he deals to a non-object, or takes, restarts the wait.
    void OnHit(Frame& f, Character& character, Player& player, DamageInfo& damage) const override;
    void OnDamaged(Frame& f, Character& character, Player& player, std::int32_t value) const override;
    // Dying during the process starts the charge without the event.
    void OnDead(Frame& f, Character& character, Player& player, lockstep::EntityRef source, Sim::SkillType skillType,
                bool& cancel) const override;
    // A waiting ready buff (SubValue 0) starts its 2 s again.
    static void ResetBuffTimer(Frame& f, Character& character);
    // A missile's point: drawn from the frame's random stream (a full-turn angle, then a distance
    // in [0, radius] from centre) until it lies farther than apart from last, at most
    // Q_MaxPositionTries times; after that the last draw is used, with a warning line.
    static lockstep::FPVector2 DrawMissilePoint(Frame& f, lockstep::FPVector2 centre, lockstep::FPVector2 last, lockstep::FP radius,
                                                lockstep::FP apart);
};
// 120
class Dragonian : public Base {
public:
    // Skill 1: the total spread of the five flames (degrees) and the time between two pulses.
    static constexpr lockstep::FP HellbreathSpread = lockstep::FP(45);
    static constexpr lockstep::FP HellbreathHitInterval = lockstep::FP::FromRaw(16375);  // about 0.2499 s
    // What the odd flames slow down faster than the even ones (per second).
    static constexpr lockstep::FP OddFlameExtraDrag = lockstep::FP(8);

    // Both hide the passive's active display.
    void Initialize(Frame& f, Character& character, Player& player) const override;
    void OnDead(Frame& f, Character& character, Player& player, lockstep::EntityRef source, Sim::SkillType skillType,
                bool& cancel) const override;
    // Danger-zone damage while the active passive is held and enabled loses
    // ceil(first level value x Value) points.
    void OnBeforeDamaged(Frame& f, Character& character, Player& player, DamageInfo& damage) const override;
};
// 121
class RockStar : public Base {
public:
    // Skill 2: an orb's life and the orbit's time; the speed boost keeps this share of its
    // strength every half second.
    static constexpr lockstep::FP OrbLifeTime = lockstep::FP(3);
    static constexpr lockstep::FP SpeedDecayFactor = lockstep::FP::FromRaw(49152);  // 0.75
    // Skill 1: the strike lands this long after it is placed (about 0.6999 s), this wide.
    static constexpr lockstep::FP StrikeDelay = lockstep::FP::FromRaw(45871);
    static constexpr lockstep::FP StrikeRadius = lockstep::FP(3);
    // The shock wave: it gathers for half a second (it spreads once SubTime is above raw 32767),
    // spreads over raw 13107 (0.2 s) to WaveRadius and lives WaveLifeTime from then on.
    static constexpr lockstep::FP WaveGatherTime = lockstep::FP::FromRaw(32767);
    static constexpr lockstep::FP WaveSpreadTime = lockstep::FP::FromRaw(13107);
    static constexpr lockstep::FP WaveMinSpread = lockstep::FP::FromRaw(655);
    static constexpr lockstep::FP WaveRadius = lockstep::FP(12);
    static constexpr lockstep::FP WaveLifeTime = lockstep::FP(3);

    // Gives him the orbit buff (RockStarOrb) when he starts in the Normal state without one.
    void Initialize(Frame& f, Character& character, Player& player) const override;
    // The wave's radius for its spread time: raw SubSize x 786432 / 13107 (12.0 at 0.2 s).
    static lockstep::FP ShockWaveRadius(lockstep::FP spread);
};
// 122
class SnowQueen : public Base {
public:
    // The distance between two successive ice areas along the ice projectile's path (about 3.4997).
    static constexpr lockstep::FP IceAreaHeight = lockstep::FP::FromRaw(229355);

    // The passive: while SnowQueenPassive is held, every Attack action of her pilot skills on a
    // character also applies the event row the buff's Value names to it. The value is left
    // unchanged.
    void OnSkillAffected(Frame& f, Character& character, Player& player, lockstep::EntityRef target, SkillAction action,
                         lockstep::FP& value) const override;
};
// 123
class Siren : public Base {
public:
    // The charm circle's radius as a fraction of the blast radius (about 0.57) and the time in
    // water that readies the passive.
    static constexpr lockstep::FP CharmRadiusRatio = lockstep::FP::FromRaw(37353);
    static constexpr lockstep::FP PassiveChargeTime = lockstep::FP::One;

    // No hooks: the passive (Buff12300), the bubble (Buff12302), the skills and the blast are
    // behaviours of Siren.cpp, which the out-of-line destructor links with this table.
    ~Siren() override;
};
// 124
class Dryad : public Base {
public:
    // The turret (sub-object 12402): search radius, life after building and the lengths of its
    // states (building about 0.2998 s, seeking 0.1 s, aiming 0.2 s, cooldown about 0.5999 s,
    // firing about 0.1999 s: the gap between the two shots of a volley).
    static constexpr std::int32_t TurretFindingTargetRange = 11;
    static constexpr lockstep::FP TurretLifeTime = lockstep::FP(5);
    static constexpr lockstep::FP TurretAnimDuration_Creating = lockstep::FP::FromRaw(19650);
    static constexpr lockstep::FP TurretTargetSeekingInterval = lockstep::FP::FromRaw(6553);
    static constexpr lockstep::FP TurretAimDuration = lockstep::FP::FromRaw(13107);
    static constexpr lockstep::FP TurretFireCooldown = lockstep::FP::FromRaw(39318);
    static constexpr lockstep::FP TurretBurstFireInterval = lockstep::FP::FromRaw(13100);

    // Her death brings every sub-object of hers to the end of its life (LifeTime 0).
    void OnDead(Frame& f, Character& character, Player& player, lockstep::EntityRef killer, Sim::SkillType skillType,
                bool& cancel) const override;
};
// 125
class DarkElf : public Base {
public:
    // Skill 1: the quick fan (Q_ProjectileCount shots Q_ProjectileAngle degrees apart) and, after
    // 0.5 s of aiming, the charged form; the aiming slow carries Q_SkillId.
    static constexpr std::int32_t Q_ProjectileCount = 5;
    static constexpr std::int32_t Q_ProjectileAngle = 15;  // degrees
    static constexpr std::int32_t Q_SkillId = 12501;
    static constexpr std::int32_t Q_ChargedSkillId = 12581;
    static constexpr lockstep::FP AimingSlowValue = lockstep::FP::FromRaw(-9825);  // about -0.1499
    // Skill 2: the dash (also the upper-body turn time) and the time from its end to the exit.
    static constexpr lockstep::FP W_RushTime = lockstep::FP::FromRaw(13107);   // about 0.2 s
    static constexpr lockstep::FP W_AttackTime = lockstep::FP::FromRaw(6553);  // about 0.1 s
    // The passive's cut of every cooldown.
    static constexpr lockstep::FP W_DecreaseCooldownSeconds = lockstep::FP(4);
    static constexpr Sim::SkillType SkillTypes[] = {Sim::SkillType::PilotSkill1, Sim::SkillType::PilotSkill2, Sim::SkillType::RobotSkill1,
                                                    Sim::SkillType::RobotSkill2};

    // While skill 1 is aimed: the slow, and the charged form from 0.5 s; the end of the aim
    // removes the slow and puts the quick form back.
    void OnAiming(Frame& f, Character& character, Player& player, Sim::AimingEventType type, Sim::FireState state) const override;
    // The PilotSkill1 slot holds the charged form (12581) or the quick one (12501).
    static void SwitchPilotSkill1(Frame& f, Player& player, bool isCharged);
    // Every slot of SkillTypes with a skill loses W_DecreaseCooldownSeconds of its cooldown (a
    // charge slot of its charging time, unless it holds its maximum).
    static void ReduceSkillCoolDown(Frame& f, Character& character, Player& player);
};
// 126
class MadDoc : public Base {
public:
    // Whether the MadDocHeatMeter marks her last fired skill as an overheated shot (SubValue 1);
    // value is then the first level value (at her PilotLevel) of the bonus row its Value names
    // (0, with a set-up error, when that row is missing), otherwise 0.
    static bool TryGetOverheating(Frame& f, const Character& character, lockstep::FP& value);

    // No hooks: the heat meter, the explosion, the drone and the skills are behaviours of
    // MadDoc.cpp, which the out-of-line destructor links with this table.
    ~MadDoc() override;
};
// 127
class Goth : public Base {
public:
    // The row key the charging passive gives back to the ready buff's Value: the activation row.
    static constexpr std::int32_t PassiveActivationRow = 1270001;

    // No hooks: the passive cycle, the curse and the cone are behaviours of Goth.cpp, which the
    // out-of-line destructor links with this table.
    ~Goth() override;
};
// 128
class Dokkaebi : public Base {
public:
    // The window of the second cast (buff 12802) and the wisps of skill 1: stepped on within
    // Wisp_Radius, lying Wisp_LifeTime after landing, flying Wisp_MoveTime over their full throw.
    static constexpr lockstep::FP Skill2_Lifetime = lockstep::FP(4);
    static constexpr lockstep::FP Wisp_Radius = lockstep::FP::_0_5;
    static constexpr lockstep::FP Wisp_LifeTime = lockstep::FP(4);
    static constexpr lockstep::FP Wisp_MoveTime = lockstep::FP::_0_5;

    // No hooks: the wisps, the window buff and the skills are the behaviours of Dokkaebi.cpp,
    // which the out-of-line destructor links with this table.
    ~Dokkaebi() override;
};
// 129
class BlackKnight : public Base {
public:
    // Skill 1: the cut at Q_PreDelay (299 ms), the shockwave and the end at the sum of the three
    // (549 ms), launched from the tip of the row's reach with Q_ShockwaveRange to fly.
    static constexpr lockstep::FP Q_PreDelay = lockstep::FP::FromRaw(19650);    // about 0.2998 s
    static constexpr lockstep::FP Q_AttackTime = lockstep::FP::FromRaw(13100);  // about 0.1999 s
    static constexpr lockstep::FP Q_ExtraDelay = lockstep::FP::FromRaw(3275);   // about 0.05 s
    static constexpr lockstep::FP Q_ShockwaveRange = lockstep::FP::FromRaw(45850);  // about 0.6996
    // Skill 2: the strike at W_PreDelay (399 ms), the end W_AttackTime later (499 ms); the inner
    // circle is W_InnerRadius less three player radii.
    static constexpr lockstep::FP W_PreDelay = lockstep::FP::FromRaw(26200);    // about 0.3998 s
    static constexpr lockstep::FP W_AttackTime = lockstep::FP::FromRaw(6550);   // about 0.0999 s
    static constexpr lockstep::FP W_InnerRadius = lockstep::FP(6);

    // Gives her the holder of the struck list (buff 12901) for the whole match.
    void Initialize(Frame& f, Character& character, Player& player) const override;
};
// 130
class Radozozi : public Base {
public:
    // The black hole (sub-object 13001) lives Q_LifeTime and pulls with Q_KnockbackPower; the
    // cosmic ray (sub-object 13002) lives W_LifeTime and strikes W_PreDelay after it is called,
    // its core W_InnerRadius, its ring out to W_OuterRadius.
    static constexpr lockstep::FP Q_LifeTime = lockstep::FP::FromRaw(163750);  // about 2.4986 s
    static constexpr lockstep::FP Q_KnockbackPower = lockstep::FP(10);
    static constexpr lockstep::FP W_LifeTime = lockstep::FP::FromRaw(52400);   // about 0.7996 s
    static constexpr lockstep::FP W_PreDelay = lockstep::FP::FromRaw(26200);   // about 0.3998 s
    static constexpr lockstep::FP W_InnerRadius = lockstep::FP(1);
    static constexpr lockstep::FP W_OuterRadius = lockstep::FP(3);
    // The most catalysts the passive holds, and how many make one step of its bonus.
    static constexpr std::int32_t MaxCatalysts = 30;
    static constexpr std::int32_t CatalystsPerStep = 5;

    // No hooks: the passive, the catalysts and the skills are the behaviours of Radozozi.cpp,
    // which the out-of-line destructor links with this table.
    ~Radozozi() override;
};

// Links the table's object file (see RegisterAbilities).
void AnchorPilots();

}  // namespace Sim::Pilots
