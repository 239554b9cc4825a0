#pragma once
// The simulation's enumerations. Their numbers are contracts: they are stored in frames, inputs
// and the runtime configuration, travel in view events, equal table row ids and key behaviour
// registries. Several member names are used as text (keys, paths), so they are spelled exactly.
// Every enumeration is signed 32-bit except FireState (unsigned 8-bit). Each is declared once
// as an X-list; the name table and lookups (sim/enums/EnumTraits.h) derive from it.
#include <cstdint>

#include "sim/enums/CharacterBuffType.h"
#include "sim/enums/EnumTraits.h"
#include "sim/enums/SoundType.h"

namespace Sim {

// Phase of a player's aim (Player.AimingEventType).
#define RK_SIM_AIMINGEVENTTYPE(X) \
    X(AimingBegin, 0)             \
    X(Aiming, 1)                  \
    X(AimingEnd, 2)
RK_DEFINE_ENUM(AimingEventType, std::int32_t, RK_SIM_AIMINGEVENTTYPE)

// State of an air-drop box (AirDropBox.DropBoxState, view event AirDropBoxChangedState).
#define RK_SIM_AIRDROPBOXSTATE(X) \
    X(KeepInStock, 0)             \
    X(Ready, 1)                   \
    X(Dropped, 2)                 \
    X(Destroy, 3)
RK_DEFINE_ENUM(AirDropBoxState, std::int32_t, RK_SIM_AIRDROPBOXSTATE)

// State of the current air-drop phase in the globals block.
#define RK_SIM_AIRDROPPHASESTATE(X) \
    X(StandBy, 0)                   \
    X(Notified, 1)                  \
    X(Ended, 2)
RK_DEFINE_ENUM(AirDropPhaseState, std::int32_t, RK_SIM_AIRDROPPHASESTATE)

// Kind of alert shown to players (view event AlertEvent). MultiKills3..6 are also voice
// keys, and "Alert_" + name is their text key.
#define RK_SIM_ALERTTYPE(X) \
    X(NPCCreate, 0)         \
    X(DropShield, 1)        \
    X(DropRobotPower, 2)    \
    X(DropPilotPower, 3)    \
    X(PickShield, 4)        \
    X(PickRobotPower, 5)    \
    X(PickPilotPower, 6)    \
    X(PickPlayerSearch, 7)  \
    X(FirstKill, 8)         \
    X(MultiKills3, 9)       \
    X(MultiKills4, 10)      \
    X(MultiKills5, 11)      \
    X(MultiKills6, 12)      \
    X(HalfLeft, 13)         \
    X(Showdown, 14)         \
    X(PickGrimoire, 15)
RK_DEFINE_ENUM(AlertType, std::int32_t, RK_SIM_ALERTTYPE)

// Kind of the view event CharacterEvent.
#define RK_SIM_CHARACTEREVENTTYPE(X) \
    X(UseHealKit, 0)                 \
    X(DangerZoneHurt, 1)             \
    X(DangerZoneHurtLastPhase, 2)    \
    X(CreateContainer, 3)            \
    X(DestroyContainer, 4)
RK_DEFINE_ENUM(CharacterEventType, std::int32_t, RK_SIM_CHARACTEREVENTTYPE)

// Kind of a character. Knockback and pulls move only Normal characters.
#define RK_SIM_CHARACTERTYPE(X) \
    X(Normal, 0)                \
    X(Object, 1)
RK_DEFINE_ENUM(CharacterType, std::int32_t, RK_SIM_CHARACTERTYPE)

// Why a projectile is destroyed (passed to the projectile behaviours' destroy hooks).
#define RK_SIM_DESTROYCAUSE(X) \
    X(StaticObject, 0)         \
    X(Character, 1)            \
    X(Train, 2)                \
    X(TutorialDoor, 3)         \
    X(TimeOut, 4)
RK_DEFINE_ENUM(DestroyCause, std::int32_t, RK_SIM_DESTROYCAUSE)

// Why a running skill ended early (view event SkillCancelEvent).
#define RK_SIM_EXITSKILLCAUSE(X) \
    X(None, 0)                   \
    X(OwnCancel, 1)              \
    X(OtherCancel, 2)
RK_DEFINE_ENUM(ExitSkillCause, std::int32_t, RK_SIM_EXITSKILLCAUSE)

// Variant of a projectile within its ProjectileType.
#define RK_SIM_EXTRATYPE(X)       \
    X(None, 0)                    \
    X(Boomerang, 1)               \
    X(Boomerang_GoingBack, 2)     \
    X(Zazivurov_Cluster, 3)       \
    X(Zazivurov_Trap, 4)          \
    X(Straight_RapidFire, 5)      \
    X(Straight_Sharpshooter, 6)   \
    X(Straight_Speedster, 7)      \
    X(Straight_Marine_Skill2, 8)  \
    X(Straight_Kumiho_Skill1, 9)  \
    X(Straight_Kumiho_Skill2, 10) \
    X(Straight_Medic_Skill1, 11)  \
    X(Ninja_Caltrop, 12)          \
    X(Curve_Cannoneer, 13)        \
    X(Curve_KumihoPassive, 14)    \
    X(Curve_GothSkill1, 15)       \
    X(VampireBat_Direct, 16)      \
    X(VampireBat_Wait, 17)        \
    X(VampireBat_Redirect, 18)    \
    X(DarkElf_Skill1_1, 19)       \
    X(DarkElf_Skill1_2, 20)       \
    X(DarkElf_Skill2, 21)         \
    X(J3FF_Skill1, 22)
RK_DEFINE_ENUM(ExtraType, std::int32_t, RK_SIM_EXTRATYPE)

// Which skill the input fires (Input.FireState, Player.AimingFireState); one byte wide.
// Its numbering of the six skills differs from SkillType and PlayerEventType. A byte that
// names no skill slot (3, 6 and 7..255 reach us from peers) is treated as None: see
// FireStateSlot() in sim/model/Input.h.
#define RK_SIM_FIRESTATE(X) \
    X(None, 0)              \
    X(RobotSkill1, 1)       \
    X(RobotSkill2, 2)       \
    X(RobotPassive, 3)      \
    X(PilotSkill1, 4)       \
    X(PilotSkill2, 5)       \
    X(PilotPassive, 6)
RK_DEFINE_ENUM(FireState, std::uint8_t, RK_SIM_FIRESTATE)

// Mode of play. Experience (-1) is the only negative member of any simulation enumeration.
#define RK_SIM_GAMEMODE(X) \
    X(Experience, -1)      \
    X(Tutorial, 0)         \
    X(Solo, 1)             \
    X(Duo, 2)              \
    X(Squad, 3)
RK_DEFINE_ENUM(GameMode, std::int32_t, RK_SIM_GAMEMODE)

// Phase of the match (globals block, view event GameStateChangedEvent).
#define RK_SIM_GAMESTATE(X) \
    X(Ready_1, 0)           \
    X(Ready_2, 1)           \
    X(Playing, 2)           \
    X(RoundFinish, 3)       \
    X(Finish, 4)            \
    X(Result, 5)
RK_DEFINE_ENUM(GameState, std::int32_t, RK_SIM_GAMESTATE)

// Source of a heal.
#define RK_SIM_HEALCAUSE(X) \
    X(Skill, 0)             \
    X(HealKit, 1)
RK_DEFINE_ENUM(HealCause, std::int32_t, RK_SIM_HEALCAUSE)

// Appearance kind of an item crate (ItemCrateAppearance.type).
#define RK_SIM_ITEMCRATETYPE(X) \
    X(Invisible, 0)             \
    X(FieldDrop, 1)             \
    X(TrainContainer, 2)        \
    X(AirDrop, 3)
RK_DEFINE_ENUM(ItemCrateType, std::int32_t, RK_SIM_ITEMCRATETYPE)

// Kind of a pick-up item. Not contiguous: 105 and 999 follow 6. The name is part of the
// item's entity prototype path.
#define RK_SIM_ITEMTYPE(X) \
    X(None, 0)             \
    X(RobotPower, 1)       \
    X(Shield, 2)           \
    X(PilotSkillPoint, 3)  \
    X(HealKit, 4)          \
    X(SpeedUp, 5)          \
    X(PlayerSearch, 6)     \
    X(HealKitBox, 105)     \
    X(Grimoire, 999)
RK_DEFINE_ENUM(ItemType, std::int32_t, RK_SIM_ITEMTYPE)

// Kind of the view event KillLogEvent.
#define RK_SIM_KILLLOGTYPE(X) \
    X(Kill, 0)                \
    X(Knockdown, 1)
RK_DEFINE_ENUM(KillLogType, std::int32_t, RK_SIM_KILLLOGTYPE)

// Target kind of a forced movement (MovementProcess.MoveTo).
#define RK_SIM_MOVETO(X) \
    X(Entity, 0)         \
    X(Position, 1)
RK_DEFINE_ENUM(MoveTo, std::int32_t, RK_SIM_MOVETO)

// Kind of a forced movement (MovementProcess.MovementType).
#define RK_SIM_MOVEMENTTYPE(X) \
    X(MoveToEntity, 0)         \
    X(MoveToPosition, 1)
RK_DEFINE_ENUM(MovementType, std::int32_t, RK_SIM_MOVEMENTTYPE)

// Kind of the view event NPCExtraEvent.
#define RK_SIM_NPCEXTRAEVENT(X) \
    X(ShieldCreate, 0)          \
    X(ShieldDestroy, 1)
RK_DEFINE_ENUM(NPCExtraEvent, std::int32_t, RK_SIM_NPCEXTRAEVENT)

// Patrol tactics of an NPC.
#define RK_SIM_NPCPATROLTACTICS(X) \
    X(Manual, 0)                   \
    X(Evasive, 1)                  \
    X(Aggressive, 2)
RK_DEFINE_ENUM(NPCPatrolTactics, std::int32_t, RK_SIM_NPCPATROLTACTICS)

// Spawn phase of the NPC camps.
#define RK_SIM_NPCSPAWNPHASES(X) \
    X(None, 0)                   \
    X(Waiting, 1)                \
    X(Alerted, 2)
RK_DEFINE_ENUM(NPCSpawnPhases, std::int32_t, RK_SIM_NPCSPAWNPHASES)

// Behaviour state of an NPC.
#define RK_SIM_NPCSTATE(X) \
    X(None, 0)             \
    X(Creating, 1)         \
    X(Roaming, 2)          \
    X(Following, 3)        \
    X(Evading, 4)          \
    X(Action, 5)           \
    X(BackToSpawnPoint, 6)
RK_DEFINE_ENUM(NPCState, std::int32_t, RK_SIM_NPCSTATE)

// Weapon of a placed NPC.
#define RK_SIM_NPCWEAPON(X) \
    X(None, 0)              \
    X(Gear, 1)              \
    X(Shield, 2)
RK_DEFINE_ENUM(NPCWeapon, std::int32_t, RK_SIM_NPCWEAPON)

// State carried by the view event ParrotEvent.
#define RK_SIM_PARROTSTATE(X) \
    X(Idle, 0)                \
    X(Dash, 1)                \
    X(Attack, 2)
RK_DEFINE_ENUM(ParrotState, std::int32_t, RK_SIM_PARROTSTATE)

// Patrol pattern of an NPC.
#define RK_SIM_PATROLPATTERN(X) \
    X(None, 0)                  \
    X(MoveAndForget, 1)         \
    X(AreaRoam, 2)              \
    X(BackAndForth, 3)          \
    X(Cyclic, 4)
RK_DEFINE_ENUM(PatrolPattern, std::int32_t, RK_SIM_PATROLPATTERN)

// What a projectile passes through (the projectile table's PenetrateType column, an Int32):
// None: destroyed by the first character hit and by static obstacles; Character: passes
// characters; All: passes characters and static obstacles.
#define RK_SIM_PENETRATETYPE(X) \
    X(None, 0)                  \
    X(Character, 1)             \
    X(All, 2)
RK_DEFINE_ENUM(PenetrateType, std::int32_t, RK_SIM_PENETRATETYPE)

// Pilot of a player: the ids of the pilot table and the keys of the pilot behaviours. The
// member name begins the pilot's voice and text keys.
#define RK_SIM_PILOTTYPE(X) \
    X(Medusa, 101)          \
    X(Frank, 102)           \
    X(Zazivurov, 103)       \
    X(Vampire, 104)         \
    X(Werewolf, 105)        \
    X(Succubus, 106)        \
    X(Hook, 107)            \
    X(Mummy, 108)           \
    X(Seth, 109)            \
    X(Minotaur, 110)        \
    X(Reaper, 111)          \
    X(Gangsi, 112)          \
    X(Mafia, 113)           \
    X(Witch, 114)           \
    X(Kumiho, 115)          \
    X(Saja, 116)            \
    X(Ninja, 117)           \
    X(Kunoichi, 118)        \
    X(Humanoid, 119)        \
    X(Dragonian, 120)       \
    X(RockStar, 121)        \
    X(SnowQueen, 122)       \
    X(Siren, 123)           \
    X(Dryad, 124)           \
    X(DarkElf, 125)         \
    X(MadDoc, 126)          \
    X(Goth, 127)            \
    X(Dokkaebi, 128)        \
    X(BlackKnight, 129)     \
    X(Radozozi, 130)
RK_DEFINE_ENUM(PilotType, std::int32_t, RK_SIM_PILOTTYPE)

// Kind of the view event PlayerActionEvent.
#define RK_SIM_PLAYERACTIONTYPE(X)           \
    X(MummyPassiveSoulRitualReady, 0)        \
    X(MummyPassiveSoulRitualSuccess, 1)      \
    X(MummyBandageHitSuccess, 2)             \
    X(MummySkill1Begin, 3)                   \
    X(MummySkill1End, 4)                     \
    X(MinotaurSwingBegin, 5)                 \
    X(MinotaurSwingEnd, 6)                   \
    X(MinotaurEnforceReady, 7)               \
    X(MinotaurEnforceBegin, 8)               \
    X(MinotaurEnforceEnd, 9)                 \
    X(MinotaurCalmBegin, 10)                 \
    X(MinotaurCalmEnd, 11)                   \
    X(WerewolfRushAttack, 12)                \
    X(FrankSkill2Begin, 13)                  \
    X(FrankSkill2Break, 14)                  \
    X(NinjaSkill1HitSuccess, 15)             \
    X(NinjaSkill1PullEndFromRangeExceed, 16) \
    X(NinjaSkill1PullEndFromPull, 17)        \
    X(NinjaSkill1PullEndFromOtherCause, 18)  \
    X(NinjaPassiveDetected, 19)              \
    X(KumihoSkill1Shoot, 20)                 \
    X(KumihoFoxChange, 21)                   \
    X(SajaSoulDestroy, 22)                   \
    X(HumanoidPassiveActivated, 23)          \
    X(HumanoidSkill2Begin, 24)               \
    X(HumanoidSkill2End, 25)
RK_DEFINE_ENUM(PlayerActionType, std::int32_t, RK_SIM_PLAYERACTIONTYPE)

// Battle state of a player (BattleData.State).
#define RK_SIM_PLAYERBATTLESTATE(X) \
    X(Normal, 0)                    \
    X(PreKnockdown, 1)              \
    X(Knockdown, 2)                 \
    X(Dead, 3)
RK_DEFINE_ENUM(PlayerBattleState, std::int32_t, RK_SIM_PLAYERBATTLESTATE)

// Kind of the view event PlayerDelayedPositionSoundEvent.
#define RK_SIM_PLAYERDELAYEDPOSITIONSOUNDTYPE(X) \
    X(NinjaPassiveLogDisappear, 0)               \
    X(NinjaSkill2CaltropDisappear, 1)
RK_DEFINE_ENUM(PlayerDelayedPositionSoundType, std::int32_t, RK_SIM_PLAYERDELAYEDPOSITIONSOUNDTYPE)

// Kind of the view event PlayerEvent.
#define RK_SIM_PLAYEREVENTTYPE(X) \
    X(RobotSkill1, 0)             \
    X(RobotSkill2, 1)             \
    X(PilotSkill1, 2)             \
    X(PilotSkill2, 3)             \
    X(UseHealKit, 4)              \
    X(ExtraEvent_1, 5)
RK_DEFINE_ENUM(PlayerEventType, std::int32_t, RK_SIM_PLAYEREVENTTYPE)

// Kind of a projectile. 0..6 are the general motion kinds, the rest are named after the skill
// that fires them; a type without a behaviour of its own behaves as Straight.
#define RK_SIM_PROJECTILETYPE(X)          \
    X(Straight, 0)                        \
    X(Homing, 1)                          \
    X(CurveByLifeTime, 2)                 \
    X(CurveBySpeed, 3)                    \
    X(InstallationCurve, 4)               \
    X(StraightBoomerang, 5)               \
    X(DraggingProjectile, 6)              \
    X(ZazivurovTurtleBomb, 10301)         \
    X(ZazivurovCluster, 10302)            \
    X(VampireBat, 10401)                  \
    X(HookParrot, 10701)                  \
    X(MummyBandage, 10802)                \
    X(GangsiSkill1, 11201)                \
    X(MafiaSkill2_Projectile, 11302)      \
    X(WitchBroom, 11401)                  \
    X(WitchPotion, 11402)                 \
    X(KumihoPassiveOrb, 11500)            \
    X(KumihoSpiritOrb, 11501)             \
    X(KumihoFox, 11502)                   \
    X(NinjaKusarigama, 11701)             \
    X(NinjaCaltrop, 11702)                \
    X(KunoichiShuriken, 11801)            \
    X(Dragonian_Breath_Projectile, 12001) \
    X(SnowQueen_Projectile, 12202)        \
    X(Siren_Projectile, 12301)            \
    X(DryadTurret_Projectile, 12402)      \
    X(MadDocSkill1_1, 12601)              \
    X(MadDocSkill1_2, 12602)              \
    X(GothCurseProjectile, 12701)         \
    X(BlackKnightProjectile, 12901)       \
    X(Sharpshooter_Projectile, 20602)     \
    X(NPCShield, 90302)
RK_DEFINE_ENUM(ProjectileType, std::int32_t, RK_SIM_PROJECTILETYPE)

// Robot of a player: the ids of the robot table and the keys of the robot behaviours. There
// is no 210. The member name equals the robot table's PrefabName.
#define RK_SIM_ROBOTTYPE(X) \
    X(RapidFire, 201)       \
    X(Cannoneer, 202)       \
    X(Guardian, 203)        \
    X(Speedster, 204)       \
    X(Marine, 205)          \
    X(Sharpshooter, 206)    \
    X(Defender, 207)        \
    X(Stealth, 208)         \
    X(Medic, 209)           \
    X(J3FF, 211)
RK_DEFINE_ENUM(RobotType, std::int32_t, RK_SIM_ROBOTTYPE)

// State of the round cycle (RoundData.State).
#define RK_SIM_ROUNDSTATE(X) \
    X(Setup, 0)              \
    X(Prepared, 1)           \
    X(InProgress, 2)         \
    X(Finalizing, 3)         \
    X(Break, 4)              \
    X(MatchFinished, 5)
RK_DEFINE_ENUM(RoundState, std::int32_t, RK_SIM_ROUNDSTATE)

// Source of a change of a player's shield.
#define RK_SIM_SHIELDCHANGECAUSE(X) \
    X(Unknown, 0)                   \
    X(Skill, 1)                     \
    X(ItemPick, 2)                  \
    X(KillBonus, 3)
RK_DEFINE_ENUM(ShieldChangeCause, std::int32_t, RK_SIM_SHIELDCHANGECAUSE)

// Action kind of a skill action (SkillAction.EventType). Shares one number space with
// CharacterBuffType: 9, 113, 10401, 10701, 10800, 10801, 10802 and 12202 are buff numbers too,
// and the number, not the enumeration, decides how an action is handled.
#define RK_SIM_SKILLEVENTTYPE(X)           \
    X(None, 0)                             \
    X(Attack, 1)                           \
    X(Heal, 2)                             \
    X(Lay, 3)                              \
    X(SourcePercentHeal, 5)                \
    X(SourceAttackDamagePercentHeal, 8)    \
    X(Root, 9)                             \
    X(HPPercentAttack, 10)                 \
    X(LerpMoveSpeedDown, 113)              \
    X(Knockback, 152)                      \
    X(PullViaKnockback, 155)               \
    X(SourcePercentShieldHeal, 159)        \
    X(SourcePercentCurrentShieldHeal, 161) \
    X(TargetPercentHeal, 166)              \
    X(SourceHeal, 10401)                   \
    X(WerewolfMarkerActive, 10511)         \
    X(HookSkill2_TicktockStack, 10701)     \
    X(MummyPassive, 10800)                 \
    X(MummySkill1, 10801)                  \
    X(MummyPassiveSoulRitual, 10802)       \
    X(FrozenActive, 12202)
RK_DEFINE_ENUM(SkillEventType, std::int32_t, RK_SIM_SKILLEVENTTYPE)

// Kind of a skill slot.
#define RK_SIM_SKILLTYPE(X) \
    X(Unknown, 0)           \
    X(NPCAttack, 1)         \
    X(RobotPassive, 2)      \
    X(PilotPassive, 3)      \
    X(RobotSkill1, 4)       \
    X(RobotSkill2, 5)       \
    X(PilotSkill1, 6)       \
    X(PilotSkill2, 7)
RK_DEFINE_ENUM(SkillType, std::int32_t, RK_SIM_SKILLTYPE)

// Kind of a sub-object; the member name is part of its entity prototype path.
#define RK_SIM_SUBOBJECTTYPE(X)                 \
    X(None, 0)                                  \
    X(CircularFillingRange, 8)                  \
    X(ZazivUrov_Cluster, 10)                    \
    X(ZazivUrov_Trap, 11)                       \
    X(TargetPlaceHolder, 12)                    \
    X(MedusaPoisonZone, 10102)                  \
    X(VampireBloodZone, 10402)                  \
    X(MummySkill2_Bandage, 10802)               \
    X(SethAvatar, 10900)                        \
    X(SethWZone, 10902)                         \
    X(WitchSlowZone, 11402)                     \
    X(Kumiho_Orb, 11500)                        \
    X(Kumiho_Fox, 11501)                        \
    X(Saja_Soul, 11600)                         \
    X(Saja_Draw, 11601)                         \
    X(Saja_Book, 11602)                         \
    X(NinjaSkill1_Kusarigama, 11701)            \
    X(NinjaSkill2_Caltrop, 11702)               \
    X(HumanoidSkill2_LaserBeam, 11902)          \
    X(RockStarPassive_OverPower, 12100)         \
    X(RockStarSkill1_ThunderStroke, 12101)      \
    X(RockStarSkill2_Orb, 12102)                \
    X(SnowQueen_IceArea, 12202)                 \
    X(Dryad_ChainBomb, 12401)                   \
    X(Dryad_Turret, 12402)                      \
    X(MadDoc_SuicideDrone, 12601)               \
    X(Dokkaebi_Wisp, 12802)                     \
    X(Radozozi_Catalyst, 13000)                 \
    X(Radozozi_BlackHole, 13001)                \
    X(Radozozi_CosmicRay, 13002)                \
    X(Cannoneer_EMP, 20202)                     \
    X(J3FF_BuffField, 21102)                    \
    X(NPCDropDownGear, 90202)                   \
    X(HumanoidSkill1_Missile_Generator, 119011) \
    X(HumanoidSkill1_Missile, 119012)
RK_DEFINE_ENUM(SubObjectType, std::int32_t, RK_SIM_SUBOBJECTTYPE)

// Relation of a character to the local player (markers, kill log).
#define RK_SIM_TEAMTYPE(X) \
    X(None, 0)             \
    X(Own, 1)              \
    X(Ally, 2)             \
    X(Enemy, 3)
RK_DEFINE_ENUM(TeamType, std::int32_t, RK_SIM_TEAMTYPE)

// State of the train (globals block).
#define RK_SIM_TRAINSTATE(X) \
    X(None, 0)               \
    X(Wait, 1)               \
    X(Accelerate, 2)         \
    X(Cruise, 3)             \
    X(Decelerate, 4)
RK_DEFINE_ENUM(TrainState, std::int32_t, RK_SIM_TRAINSTATE)

// Car of a train (Train.Type).
#define RK_SIM_TRAINTYPE(X) \
    X(Head, 0)              \
    X(Normal, 1)
RK_DEFINE_ENUM(TrainType, std::int32_t, RK_SIM_TRAINTYPE)

// State of the grimoire transfer zone (GrimoireTransferZone.State, view event
// GrimoireStateChanged).
#define RK_SIM_TRANSFERZONESTATE(X) \
    X(BeforeAnnounce, 0)            \
    X(BeforeDeployment, 1)          \
    X(ReadyToProcess, 2)            \
    X(InProcess, 3)                 \
    X(Paused, 4)                    \
    X(Complete, 5)
RK_DEFINE_ENUM(TransferZoneState, std::int32_t, RK_SIM_TRANSFERZONESTATE)

// Whom a sub-object affects. Not a flags type, but the members are single bits and
// SubObject.TriggerGroup (an int32) holds combinations: 3 is Myself|Ally. The source itself
// needs Myself and Ally.
#define RK_SIM_TRIGGERGROUP(X) \
    X(None, 0)                 \
    X(Myself, 1)               \
    X(Ally, 2)                 \
    X(Enemy, 4)
RK_DEFINE_ENUM(TriggerGroup, std::int32_t, RK_SIM_TRIGGERGROUP)

// Step of the tutorial match (TutorialData stores it as a 16-bit integer).
#define RK_SIM_TUTORIALSTEP(X) \
    X(Ready, 0)                \
    X(Move, 1)                 \
    X(ItemLoot, 2)             \
    X(PowerUp, 3)              \
    X(KillMobNPC, 4)           \
    X(End, 5)
RK_DEFINE_ENUM(TutorialStep, std::int32_t, RK_SIM_TUTORIALSTEP)

// Kind of a point of the railway (RailwayPositionSpec.PositionType). Nested in RailwayPositionSpec, which
// aliases it as RailwayPositionSpec::PositionType.
#define RK_SIM_RAILWAYPOSITIONSPEC_POSITIONTYPE(X) \
    X(Normal, 0)                                   \
    X(Station, 1)
RK_DEFINE_ENUM(RailwayPositionSpec_PositionType, std::int32_t, RK_SIM_RAILWAYPOSITIONSPEC_POSITIONTYPE)

// Which cheat component a cheat command attaches to or detaches from a player:
// ZeroCooldown is CheatZeroCooldown, IgnoreCount is CheatIgnoreCount. CheatSystem aliases it
// as CheatSystem::Components.
#define RK_SIM_CHEATSYSTEM_COMPONENTS(X) \
    X(ZeroCooldown, 0)                   \
    X(IgnoreCount, 1)
RK_DEFINE_ENUM(CheatSystem_Components, std::int32_t, RK_SIM_CHEATSYSTEM_COMPONENTS)

}  // namespace Sim
