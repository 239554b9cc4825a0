/*
 * Defines the state that entities carry in the simulation: plain structs of integers, fixed-point
 * numbers, entity references, embedded records and handles into the frame heap. The structs hold
 * no pointers to one another; EntityRef values and handles tie them together, and a method
 * resolves these through the frame it is given. When a component leaves, OnRemoved zeroes its
 * handles, so a collection must be freed there or earlier, while its handle is known. Methods that
 * need the frame have their bodies in ComponentOps.cpp; the short inline ones work on the struct's
 * own members.
 */
#pragma once
// The game's 63 component types, each declared once as a field list in layout order (which is
// also frame-serialisation order). Serialiser, hash, handle clearing, the removal hook and the
// prototype fields all derive from that declaration (sim/model/Fields.h, Prototypes.h).
//
// Frame-heap collections are held as handles whose member carries the suffix "Ptr"
// (DropItemsPtr) with an accessor pair named after the field (DropItems(), SetDropItems()).
// Fixed arrays are C arrays in place. Hash seeds are consecutive primes from 157 in
// registration order. Singleton is the registry's flag; a component that holds collection handles
// (directly or in embedded skill slots) gets the removal hook, which only clears its handles
// (it frees nothing).
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/FrameSerializer.h"
#include "platform/lockstep/Heap.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/CombatRecords.h"
#include "sim/model/Fields.h"
#include "sim/model/Records.h"

namespace lockstep {
// A declaration is enough here because the methods below take the frame by reference; the bodies
// that call it stand in ComponentOps.cpp, which includes the full class. CombatRecords.h also
// declares a Frame inside namespace Sim, so an unqualified Frame in that namespace would name the
// other class.
class Frame;
}

namespace Sim {

using rk::fields::NullableFPVector2;

// Members every component has: hash, equality, the serialiser and removal hook in the forms the
// kit's registry takes, and ClearPointers (every collection handle, also inside embedded
// skill slots, set to 0).
#define RK_COMPONENT_BASICS(Type)                                                                    \
    std::int32_t GetHashCode() const { return ::rk::fields::Hash(*this); }                           \
    static void Serialize(Type* c, ::lockstep::FrameSerializer& s) { ::rk::fields::Serialize(*c, s); } \
    void ClearPointers() { ::rk::fields::ClearHandles(*this); }                                      \
    friend bool operator==(const Type&, const Type&) = default
// The form for components whose removal needs nothing beyond zeroing handles. The hook does not
// free the collections behind them, so their owner frees them first; zeroing the handle of a list
// that is still allocated loses the way to it. EntityListHolder and SubObject take
// RK_COMPONENT_BASICS instead and declare their own hook, since a second OnRemoved with the same
// parameters would not compile.
#define RK_COMPONENT_COMMON(Type)                                                                    \
    static void OnRemoved(::lockstep::Frame&, ::lockstep::EntityRef, Type* c) { c->ClearPointers(); } \
    RK_COMPONENT_BASICS(Type)

struct Aggro {
    static constexpr std::int32_t HashSeed = 157;
    static constexpr std::string_view TypeName = "Sim.Aggro";
    static constexpr bool Singleton = false;

    Sim::CharacterType TargetType{};
    lockstep::EntityRef Target;
    lockstep::FP dTime;
    // Nine AggroData records stand in place, 3 here and 6 in TeamSharedData, so the component has
    // a fixed size and needs no heap list for them. The array lengths are part of the frame's
    // layout: changing one changes the serialised bytes and the hash.
    AggroData Data[3];
    AggroData TeamSharedData[6];

    // The data members are listed here once, in the order of declaration. A member added to the
    // struct but left out here would still count in operator==, which is defaulted and compares
    // the members themselves, but not in the hash or the serialiser, so a restored frame would
    // lose it unnoticed. The static constants are not listed, as they are not state.
    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Aggro, TargetType), RK_FIELD(Aggro, Target), RK_FIELD(Aggro, dTime), RK_FIELD(Aggro, Data), RK_FIELD(Aggro, TeamSharedData)};
    }
    RK_COMPONENT_COMMON(Aggro);
};

struct AirDropBox {
    static constexpr std::int32_t HashSeed = 163;
    static constexpr std::string_view TypeName = "Sim.AirDropBox";
    static constexpr bool Singleton = false;

    Sim::AirDropBoxState DropBoxState{};
    std::int32_t Id = 0;
    std::int32_t Phase = 0;
    // This member has the name of its own type. Inside the struct the plain name EntityRef
    // therefore means the member, and the type has to be written lockstep::EntityRef. The same
    // holds for enum members named after their type, such as BoomerangProjectile::ExtraType.
    lockstep::EntityRef EntityRef;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(AirDropBox, DropBoxState), RK_FIELD(AirDropBox, Id), RK_FIELD(AirDropBox, Phase), RK_FIELD(AirDropBox, EntityRef)};
    }
    RK_COMPONENT_COMMON(AirDropBox);
};

// Members are grouped by type, from 16-bit integers up to nullable vectors, not by meaning, so
// what belongs together can stand far apart: PatrolIndex comes first and the patrol positions
// last. A new member goes into its type's group, in the declarations and in Fields() alike, to
// keep the layout order.
struct BehaviorAI {
    static constexpr std::int32_t HashSeed = 167;
    static constexpr std::string_view TypeName = "Sim.BehaviorAI";
    static constexpr bool Singleton = false;

    // With the usual 4-byte alignment of int32, 2 bytes of padding follow this member. operator==
    // compares member by member and so ignores them; a memcmp of two components would not.
    std::int16_t PatrolIndex = 0;
    std::int32_t RerouteToSafeZoneRequestedFrame = 0;
    lockstep::Bool32 IsClamingMove;
    lockstep::EntityRef NearestItem;
    lockstep::EntityRef NearestTargetTeammate;
    lockstep::FP AmountPerTick;
    lockstep::FP ChaseBlockTime;
    lockstep::FP Delta;
    lockstep::FP DodgeBlockTime;
    lockstep::FP ElapsedTime;
    lockstep::FP InputOverrideCoolTime;
    lockstep::FP ReturnToLeaderTimer;
    lockstep::FP StuckedTime;
    lockstep::FP TrainEvasionTime;
    lockstep::FP UnscheduledTime;
    lockstep::FP UntransitionableTime;
    lockstep::FPVector2 LastTraveledDirection;
    lockstep::FPVector2 PreviousPosition;
    // The zero vector stands for no target, which is how HasTarget reads it and what Reset stores.
    // A destination at exactly (0, 0) therefore counts as none; one at (0, 1) is a target.
    lockstep::FPVector2 TargetPosition;
    // Nullable, unlike TargetPosition, so a patrol point at (0, 0) stays distinct from an unset
    // one.
    NullableFPVector2 PatrolPosition1;
    NullableFPVector2 PatrolPosition2;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(BehaviorAI, PatrolIndex), RK_FIELD(BehaviorAI, RerouteToSafeZoneRequestedFrame), RK_FIELD(BehaviorAI, IsClamingMove), RK_FIELD(BehaviorAI, NearestItem), RK_FIELD(BehaviorAI, NearestTargetTeammate), RK_FIELD(BehaviorAI, AmountPerTick), RK_FIELD(BehaviorAI, ChaseBlockTime), RK_FIELD(BehaviorAI, Delta), RK_FIELD(BehaviorAI, DodgeBlockTime), RK_FIELD(BehaviorAI, ElapsedTime), RK_FIELD(BehaviorAI, InputOverrideCoolTime), RK_FIELD(BehaviorAI, ReturnToLeaderTimer), RK_FIELD(BehaviorAI, StuckedTime), RK_FIELD(BehaviorAI, TrainEvasionTime), RK_FIELD(BehaviorAI, UnscheduledTime), RK_FIELD(BehaviorAI, UntransitionableTime), RK_FIELD(BehaviorAI, LastTraveledDirection), RK_FIELD(BehaviorAI, PreviousPosition), RK_FIELD(BehaviorAI, TargetPosition), RK_FIELD(BehaviorAI, PatrolPosition1), RK_FIELD(BehaviorAI, PatrolPosition2)};
    }
    // FromRaw takes units of 1/65536: 25 x 65536 = 1638400, and one more gives 1638401. The value
    // is thus the smallest fixed-point number above 25, so a distance of exactly 25 is still below
    // it.
    static constexpr lockstep::FP ReturnToLeaderDistance = lockstep::FP::FromRaw(1638401);  // about 25.0
    // The FP constructor takes whole units, so this is 5 and not 5/65536. Exchanging the
    // constructor and FromRaw would put a value off by a factor of 65536.
    static constexpr lockstep::FP ReturnToLeaderMaxTime = lockstep::FP(5);
    static constexpr lockstep::FP ChaseBlockAfterChase = lockstep::FP::FromRaw(98304);  // 1.5 s
    // Clears three members: the target, so that HasTarget turns false, and two timers. The other
    // timers, the patrol state and the entity references keep their values, so a ChaseBlockTime
    // still running outlives a Reset.
    void Reset() {
        TargetPosition = {};
        StuckedTime = {};
        ElapsedTime = {};
    }
    bool HasTarget() const { return !(TargetPosition == lockstep::FPVector2{}); }
    // At or below zero rather than equal to zero, because a timer reduced tick by tick can step
    // past it: 0.01 less a tick of 0.05 leaves -0.04, which must count as run out.
    bool IsRepathable() const { return UntransitionableTime <= lockstep::FP(0); }

    RK_COMPONENT_COMMON(BehaviorAI);
};

struct BoomerangProjectile {
    static constexpr std::int32_t HashSeed = 173;
    static constexpr std::string_view TypeName = "Sim.BoomerangProjectile";
    static constexpr bool Singleton = false;

    Sim::ExtraType ExtraType{};
    lockstep::Bool32 TurnWhenHitStatic;
    lockstep::FP LifeTime;
    lockstep::FP MoveSpeed;
    lockstep::FP Offset;
    lockstep::FP RotateSpeed;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(BoomerangProjectile, ExtraType), RK_FIELD(BoomerangProjectile, TurnWhenHitStatic), RK_FIELD(BoomerangProjectile, LifeTime), RK_FIELD(BoomerangProjectile, MoveSpeed), RK_FIELD(BoomerangProjectile, Offset), RK_FIELD(BoomerangProjectile, RotateSpeed)};
    }
    RK_COMPONENT_COMMON(BoomerangProjectile);
};

struct BounceBomb {
    static constexpr std::int32_t HashSeed = 179;
    static constexpr std::string_view TypeName = "Sim.BounceBomb";
    static constexpr bool Singleton = false;

    std::int32_t BounceCount = 0;
    lockstep::FP Distance;
    lockstep::FP LifeTime;
    lockstep::FP Radius;
    lockstep::FP SecondDistance;
    lockstep::FP ThirdDistance;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(BounceBomb, BounceCount), RK_FIELD(BounceBomb, Distance), RK_FIELD(BounceBomb, LifeTime), RK_FIELD(BounceBomb, Radius), RK_FIELD(BounceBomb, SecondDistance), RK_FIELD(BounceBomb, ThirdDistance)};
    }
    RK_COMPONENT_COMMON(BounceBomb);
};

struct BulletSponge {
    static constexpr std::int32_t HashSeed = 181;
    static constexpr std::string_view TypeName = "Sim.BulletSponge";
    static constexpr bool Singleton = false;

    // A reference does not keep its entity alive, and the entity may be gone by the time it is
    // used. Code that follows it goes through a lookup such as TryGet and checks the pointer, as
    // ItemEntityStockPool::Push does.
    lockstep::EntityRef referenceColliderEntity;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(BulletSponge, referenceColliderEntity)};
    }
    RK_COMPONENT_COMMON(BulletSponge);
};

struct Character {
    static constexpr std::int32_t HashSeed = 191;
    static constexpr std::string_view TypeName = "Sim.Character";
    static constexpr bool Singleton = false;

    std::int16_t CurrentSkillLevel = 0;
    std::int16_t Team = 0;
    Sim::CharacterType Type{};
    std::int32_t CurrentSkillGradeID = 0;
    std::int32_t CurrentSkillID = 0;
    std::int32_t MoveSkillBeginFrame = 0;
    lockstep::Bool32 CurrentSkillPositionLock;
    lockstep::Bool32 CurrentSkillRotationLock;
    lockstep::Bool32 CurrentSkillVisibleWhilePlaying;
    lockstep::Bool32 HealKitLock;
    lockstep::Bool32 InBattle;
    lockstep::Bool32 InWater;
    lockstep::Bool32 IsDead;
    // JumpStartPosition is a plain vector and cannot tell unset from (0, 0), so this flag carries
    // that answer; the two have to be written together.
    lockstep::Bool32 IsJumpStartPositionSet;
    lockstep::Bool32 IsJumping;
    lockstep::Bool32 LootingLock;
    lockstep::Bool32 RotationLock;
    // A handle into the frame heap, not the list itself. The entries are CharacterBuff records and
    // are reached by resolving the handle through the frame. A copy of the component copies the
    // handle, so both copies then refer to the same list, and freeing it through one affects the
    // other.
    lockstep::ListPtr<CharacterBuff> BuffsPtr;
    lockstep::ListPtr<lockstep::EntityRef> FireAffectedEntitiesPtr;
    Sim::SkillType CurrentSkillType{};
    lockstep::EntityRef EntityRef;
    lockstep::EntityRef LastHitSource;
    lockstep::FP CurrentSkillAngle;
    lockstep::FP CurrentSkillDistance;
    lockstep::FP CurrentSkillTime;
    lockstep::FP InBattleTime;
    lockstep::FP MoveSpeed;
    lockstep::FP TraveledDistanceFromSkill;
    lockstep::FPVector2 JumpStartPosition;
    lockstep::FPVector2 KnockbackPower;
    lockstep::FPVector2 KnockbackPowerCalculated;
    lockstep::FPVector2 Velocity;

    lockstep::ListPtr<CharacterBuff> Buffs() const { return BuffsPtr; }
    // Stores the handle and does nothing else: a list that was held before is not freed. The
    // caller frees the old one first or keeps its handle elsewhere. The other Set accessors in
    // this file that take a handle work the same way.
    void SetBuffs(lockstep::ListPtr<CharacterBuff> handle) { BuffsPtr = handle; }
    lockstep::ListPtr<lockstep::EntityRef> FireAffectedEntities() const { return FireAffectedEntitiesPtr; }
    void SetFireAffectedEntities(lockstep::ListPtr<lockstep::EntityRef> handle) { FireAffectedEntitiesPtr = handle; }

    // The character's rules (team, visibility, buff queries and operations, crowd control,
    // collision, multipliers, set-up, auto-aim, leaving a skill) are free functions of the combat
    // library taking the character (sim/combat/CharacterOps.h, CharacterBuffs.h).

    // The most entries a buff list holds (entries marked removed but not collected count).
    static constexpr std::int32_t MaxBuffCount = 16;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Character, CurrentSkillLevel), RK_FIELD(Character, Team), RK_FIELD(Character, Type), RK_FIELD(Character, CurrentSkillGradeID), RK_FIELD(Character, CurrentSkillID), RK_FIELD(Character, MoveSkillBeginFrame), RK_FIELD(Character, CurrentSkillPositionLock), RK_FIELD(Character, CurrentSkillRotationLock), RK_FIELD(Character, CurrentSkillVisibleWhilePlaying), RK_FIELD(Character, HealKitLock), RK_FIELD(Character, InBattle), RK_FIELD(Character, InWater), RK_FIELD(Character, IsDead), RK_FIELD(Character, IsJumpStartPositionSet), RK_FIELD(Character, IsJumping), RK_FIELD(Character, LootingLock), RK_FIELD(Character, RotationLock), RK_FIELD(Character, BuffsPtr), RK_FIELD(Character, FireAffectedEntitiesPtr), RK_FIELD(Character, CurrentSkillType), RK_FIELD(Character, EntityRef), RK_FIELD(Character, LastHitSource), RK_FIELD(Character, CurrentSkillAngle), RK_FIELD(Character, CurrentSkillDistance), RK_FIELD(Character, CurrentSkillTime), RK_FIELD(Character, InBattleTime), RK_FIELD(Character, MoveSpeed), RK_FIELD(Character, TraveledDistanceFromSkill), RK_FIELD(Character, JumpStartPosition), RK_FIELD(Character, KnockbackPower), RK_FIELD(Character, KnockbackPowerCalculated), RK_FIELD(Character, Velocity)};
    }
    RK_COMPONENT_COMMON(Character);
};

struct CharacterRespawn {
    static constexpr std::int32_t HashSeed = 193;
    static constexpr std::string_view TypeName = "Sim.CharacterRespawn";
    static constexpr bool Singleton = false;

    lockstep::FP RemainTime;
    lockstep::FPVector2 TargetPosition;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(CharacterRespawn, RemainTime), RK_FIELD(CharacterRespawn, TargetPosition)};
    }
    // Being static, this takes no room in the component and is neither hashed nor serialised. It
    // still shapes the simulation once it is used, so peers running in lockstep must be built with
    // the same number.
    static constexpr lockstep::FP InitialRemainTime = lockstep::FP(2);
    static constexpr lockstep::FPVector2 PlayerTargetPosition{lockstep::FP(0), lockstep::FP(-12)};

    RK_COMPONENT_COMMON(CharacterRespawn);
};

struct CheatDPSTracker {
    static constexpr std::int32_t HashSeed = 197;
    static constexpr std::string_view TypeName = "Sim.CheatDPSTracker";
    static constexpr bool Singleton = false;

    std::int32_t FirstHitFrame = 0;
    std::int32_t LatestHitFrame = 0;
    std::int32_t TotalDamage = 0;
    std::int32_t TotalHitCount = 0;
    lockstep::Bool32 IsDamageActivated;
    // Integer totals have to be converted before they are divided, or the fraction is lost: 10
    // damage over 4 hits gives 2 in integers but 2.5 once the numerator is an FP.
    lockstep::FP AverageDamage;
    lockstep::FP DamagePerSecond;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(CheatDPSTracker, FirstHitFrame), RK_FIELD(CheatDPSTracker, LatestHitFrame), RK_FIELD(CheatDPSTracker, TotalDamage), RK_FIELD(CheatDPSTracker, TotalHitCount), RK_FIELD(CheatDPSTracker, IsDamageActivated), RK_FIELD(CheatDPSTracker, AverageDamage), RK_FIELD(CheatDPSTracker, DamagePerSecond)};
    }
    RK_COMPONENT_COMMON(CheatDPSTracker);
};

struct CheatIgnoreCount {
    static constexpr std::int32_t HashSeed = 199;
    static constexpr std::string_view TypeName = "Sim.CheatIgnoreCount";
    static constexpr bool Singleton = false;

    std::int16_t MaximumHealKitCount = 0;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(CheatIgnoreCount, MaximumHealKitCount)};
    }
    RK_COMPONENT_COMMON(CheatIgnoreCount);
};

// A tag: there are no fields, so its presence on an entity is the whole information. Two of them
// compare equal, and since Fields() is empty, the hash and the serialiser find no member to visit.
struct CheatZeroCooldown {
    static constexpr std::int32_t HashSeed = 211;
    static constexpr std::string_view TypeName = "Sim.CheatZeroCooldown";
    static constexpr bool Singleton = false;


    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_COMPONENT_COMMON(CheatZeroCooldown);
};

// Shares Distance, LifeTime, Radius and RemainTime with CurveProjectile and adds Angle, but the
// two have no common base. Code for one does not accept the other, and a member added to one has
// to be carried over by hand if both need it.
struct ClusterProjectile {
    static constexpr std::int32_t HashSeed = 223;
    static constexpr std::string_view TypeName = "Sim.ClusterProjectile";
    static constexpr bool Singleton = false;

    lockstep::FP Angle;
    lockstep::FP Distance;
    lockstep::FP LifeTime;
    lockstep::FP Radius;
    lockstep::FP RemainTime;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(ClusterProjectile, Angle), RK_FIELD(ClusterProjectile, Distance), RK_FIELD(ClusterProjectile, LifeTime), RK_FIELD(ClusterProjectile, Radius), RK_FIELD(ClusterProjectile, RemainTime)};
    }
    RK_COMPONENT_COMMON(ClusterProjectile);
};

struct CurveProjectile {
    static constexpr std::int32_t HashSeed = 227;
    static constexpr std::string_view TypeName = "Sim.CurveProjectile";
    static constexpr bool Singleton = false;

    lockstep::FP Distance;
    lockstep::FP LifeTime;
    lockstep::FP Radius;
    lockstep::FP RemainTime;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(CurveProjectile, Distance), RK_FIELD(CurveProjectile, LifeTime), RK_FIELD(CurveProjectile, Radius), RK_FIELD(CurveProjectile, RemainTime)};
    }
    RK_COMPONENT_COMMON(CurveProjectile);
};

struct DangerZone {
    static constexpr std::int32_t HashSeed = 229;
    static constexpr std::string_view TypeName = "Sim.DangerZone";
    // Marks a type that exists once in a frame, so code can ask for it without knowing the entity.
    // RoundData, TutorialData, NPCCampManager and NPCEntityStockManager carry the same flag.
    static constexpr bool Singleton = true;

    std::int32_t Id = 0;
    std::int32_t LastPhase = 0;
    std::int32_t Phase = 0;
    lockstep::Bool32 IsFinished;
    lockstep::EntityRef EntityRef;
    lockstep::FP Damage;
    lockstep::FP PhaseEndTime;
    lockstep::FP PhaseRateTick;
    lockstep::FP PhaseStartTime;
    // IsInDangerZone measures against this member alone, so RadiusStart and RadiusEnd have no
    // effect on it until Radius itself is updated; those two serve IsClosing. Going from 30 to 20
    // the zone is closing, going from 20 to 20 it is not.
    lockstep::FP Radius;
    lockstep::FP RadiusEnd;
    lockstep::FP RadiusStart;
    lockstep::FP Tick;
    lockstep::FPVector2 Position;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(DangerZone, Id), RK_FIELD(DangerZone, LastPhase), RK_FIELD(DangerZone, Phase), RK_FIELD(DangerZone, IsFinished), RK_FIELD(DangerZone, EntityRef), RK_FIELD(DangerZone, Damage), RK_FIELD(DangerZone, PhaseEndTime), RK_FIELD(DangerZone, PhaseRateTick), RK_FIELD(DangerZone, PhaseStartTime), RK_FIELD(DangerZone, Radius), RK_FIELD(DangerZone, RadiusEnd), RK_FIELD(DangerZone, RadiusStart), RK_FIELD(DangerZone, Tick), RK_FIELD(DangerZone, Position)};
    }
    // The end radius is below the start radius.
    bool IsClosing() const { return RadiusEnd < RadiusStart; }
    // Tests for equality, so a Phase past LastPhase would not count as the last one. With both at
    // their default 0 it is true, which makes a new component report the last phase until
    // LastPhase is set.
    bool IsLastPhase() const { return Phase == LastPhase; }
    // True while Phase is negative; otherwise when the position is farther from the centre than
    // Radius (a point on the circle is safe).
    bool IsInDangerZone(lockstep::FPVector2 position) const {
        // The phase test comes first and saves the distance when it decides. With Position (0, 0)
        // and Radius 10, the point (6, 8) lies at distance 10 and is outside the danger, since 10
        // > 10 is false, while (6, 9) lies at about 10.8 and is in it. With Radius 0 the centre
        // itself is still spared.
        return Phase < 0 || lockstep::FPVector2::Distance(Position, position) > Radius;
    }

    RK_COMPONENT_COMMON(DangerZone);
};

// A tag without fields, like CheatZeroCooldown. DangerZone::IsInDangerZone does not look for it:
// that method takes a position and not an entity, so code that applies the zone to an entity has
// to test for this component itself.
struct DangerZoneImmunity {
    static constexpr std::int32_t HashSeed = 233;
    static constexpr std::string_view TypeName = "Sim.DangerZoneImmunity";
    static constexpr bool Singleton = false;


    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_COMPONENT_COMMON(DangerZoneImmunity);
};

struct DoomBreathProjectile {
    static constexpr std::int32_t HashSeed = 239;
    static constexpr std::string_view TypeName = "Sim.DoomBreathProjectile";
    static constexpr bool Singleton = false;

    std::int32_t TriggeredFrameNumber = 0;
    lockstep::FP Drag;
    lockstep::FPVector2 TriggeredPosition;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(DoomBreathProjectile, TriggeredFrameNumber), RK_FIELD(DoomBreathProjectile, Drag), RK_FIELD(DoomBreathProjectile, TriggeredPosition)};
    }
    RK_COMPONENT_COMMON(DoomBreathProjectile);
};

struct DryadTurret {
    static constexpr std::int32_t HashSeed = 241;
    static constexpr std::string_view TypeName = "Sim.DryadTurret";
    static constexpr bool Singleton = false;

    // A bare integer rather than an enum, as in SethAvatar::State and the StateValue members of
    // some projectile types. The compiler cannot check the values, so the code that writes it and
    // the code that reads it have to agree on the numbers, and 0 is what a new component starts
    // with.
    std::int32_t State = 0;
    std::int32_t SubValue = 0;
    lockstep::FP Gauge;
    lockstep::FPVector2 TargetPosition;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(DryadTurret, State), RK_FIELD(DryadTurret, SubValue), RK_FIELD(DryadTurret, Gauge), RK_FIELD(DryadTurret, TargetPosition)};
    }
    RK_COMPONENT_COMMON(DryadTurret);
};

struct EntityListHolder {
    static constexpr std::int32_t HashSeed = 251;
    static constexpr std::string_view TypeName = "Sim.EntityListHolder";
    static constexpr bool Singleton = false;

    // The holder owns this list, as its removal hook gives it back to the heap. A handle to it
    // stored elsewhere is invalid from then on, and a list put in with SetEntities must not have a
    // second owner, or both would free it.
    lockstep::ListPtr<lockstep::EntityRef> EntitiesPtr;

    lockstep::ListPtr<lockstep::EntityRef> Entities() const { return EntitiesPtr; }
    void SetEntities(lockstep::ListPtr<lockstep::EntityRef> handle) { EntitiesPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(EntityListHolder, EntitiesPtr)};
    }
    // The list goes back to the heap whenever the component leaves (its removal, the entity's
    // destruction), not only when its owner's rules remove it, so it never outlives the holder.
    // Freeing clears the handle, so a list freed first is not freed twice.
    static void OnRemoved(::lockstep::Frame& f, ::lockstep::EntityRef, EntityListHolder* c);  // ComponentOps.cpp
    // The BASICS form, because the COMMON one would define OnRemoved a second time, with a body
    // that frees nothing.
    RK_COMPONENT_BASICS(EntityListHolder);
};

struct Health {
    static constexpr std::int32_t HashSeed = 269;
    static constexpr std::string_view TypeName = "Sim.Health";
    static constexpr bool Singleton = false;

    std::int32_t Base = 0;
    // Neither limit is enforced here: the struct accepts a Current above Max or below 0. Code that
    // changes Current has to clamp it, and code that lowers Max has to look at Current too; with
    // Max going from 100 to 80, a Current of 95 would otherwise stay at 95.
    std::int32_t Current = 0;
    std::int32_t Max = 0;
    lockstep::Bool32 ShowOverHeadUi;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Health, Base), RK_FIELD(Health, Current), RK_FIELD(Health, Max), RK_FIELD(Health, ShowOverHeadUi)};
    }
    RK_COMPONENT_COMMON(Health);
};

struct HomingProjectile {
    static constexpr std::int32_t HashSeed = 271;
    static constexpr std::string_view TypeName = "Sim.HomingProjectile";
    static constexpr bool Singleton = false;

    lockstep::EntityRef Target;
    lockstep::FP MoveSpeed;
    lockstep::FP RotateSpeed;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(HomingProjectile, Target), RK_FIELD(HomingProjectile, MoveSpeed), RK_FIELD(HomingProjectile, RotateSpeed)};
    }
    RK_COMPONENT_COMMON(HomingProjectile);
};

struct HookParrotProjectile {
    static constexpr std::int32_t HashSeed = 277;
    static constexpr std::string_view TypeName = "Sim.HookParrotProjectile";
    static constexpr bool Singleton = false;

    std::int32_t StateValue = 0;
    lockstep::EntityRef PickedItemEntityRef;
    lockstep::FP ReturnMoveSpeed;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(HookParrotProjectile, StateValue), RK_FIELD(HookParrotProjectile, PickedItemEntityRef), RK_FIELD(HookParrotProjectile, ReturnMoveSpeed)};
    }
    RK_COMPONENT_COMMON(HookParrotProjectile);
};

struct Item {
    static constexpr std::int32_t HashSeed = 281;
    static constexpr std::string_view TypeName = "Sim.Item";
    static constexpr bool Singleton = false;

    std::int16_t Level = 0;
    Sim::ItemType Type{};
    lockstep::EntityRef EntityRef;
    lockstep::FP LootingDuration;
    // Empty means that no target is set. ItemEntityStockPool::Push writes StockPosition here
    // together with the transform's position, so a parked item keeps no old destination on the
    // map. Pop changes neither value, so the caller has to place the item anew after taking it
    // out.
    NullableFPVector2 TargetPosition;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Item, Level), RK_FIELD(Item, Type), RK_FIELD(Item, EntityRef), RK_FIELD(Item, LootingDuration), RK_FIELD(Item, TargetPosition)};
    }
    RK_COMPONENT_COMMON(Item);
};

struct ItemCrate {
    static constexpr std::int32_t HashSeed = 283;
    static constexpr std::string_view TypeName = "Sim.ItemCrate";
    static constexpr bool Singleton = false;

    std::int32_t Id = 0;
    std::int32_t ItemDropEventId = 0;
    // The hook of this type zeroes the handle without freeing the list, in contrast to
    // EntityListHolder. Whoever takes the component or its entity away has to free the list before
    // that. NPC::DropItemsPtr holds the same element type under the same rule.
    lockstep::ListPtr<ItemIdentifier> DropItemsPtr;

    lockstep::ListPtr<ItemIdentifier> DropItems() const { return DropItemsPtr; }
    void SetDropItems(lockstep::ListPtr<ItemIdentifier> handle) { DropItemsPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(ItemCrate, Id), RK_FIELD(ItemCrate, ItemDropEventId), RK_FIELD(ItemCrate, DropItemsPtr)};
    }
    RK_COMPONENT_COMMON(ItemCrate);
};

struct ItemCrateAppearance {
    static constexpr std::int32_t HashSeed = 293;
    static constexpr std::string_view TypeName = "Sim.ItemCrateAppearance";
    static constexpr bool Singleton = false;

    std::int32_t objectType = 0;
    Sim::ItemCrateType type{};

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(ItemCrateAppearance, objectType), RK_FIELD(ItemCrateAppearance, type)};
    }
    RK_COMPONENT_COMMON(ItemCrateAppearance);
};

struct ItemCrateWreckage {
    static constexpr std::int32_t HashSeed = 307;
    static constexpr std::string_view TypeName = "Sim.ItemCrateWreckage";
    static constexpr bool Singleton = false;

    std::int32_t ItemCrateId = 0;
    lockstep::ListPtr<std::int32_t> RegenPhasesPtr;

    lockstep::ListPtr<std::int32_t> RegenPhases() const { return RegenPhasesPtr; }
    void SetRegenPhases(lockstep::ListPtr<std::int32_t> handle) { RegenPhasesPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(ItemCrateWreckage, ItemCrateId), RK_FIELD(ItemCrateWreckage, RegenPhasesPtr)};
    }
    RK_COMPONENT_COMMON(ItemCrateWreckage);
};

// A stack of parked item entities. Push moves an item away and appends it, Pop takes the newest
// off again, and neither destroys or creates an entity, so an item can be used again with its
// components in place. The methods look the list up on each call: a handle that does not resolve
// is treated as an empty pool, and Push then starts a new list.
struct ItemEntityStockPool {
    static constexpr std::int32_t HashSeed = 311;
    static constexpr std::string_view TypeName = "Sim.ItemEntityStockPool";
    static constexpr bool Singleton = false;

    lockstep::ListPtr<lockstep::EntityRef> stockEntitiesPtr;
    // One identifier for the pool as a whole. Push does not compare an item's type or level with
    // it, so the caller has to pick the pool that fits the item.
    Sim::ItemIdentifier ItemIdentifier;

    lockstep::ListPtr<lockstep::EntityRef> stockEntities() const { return stockEntitiesPtr; }
    void SetStockEntities(lockstep::ListPtr<lockstep::EntityRef> handle) { stockEntitiesPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(ItemEntityStockPool, stockEntitiesPtr), RK_FIELD(ItemEntityStockPool, ItemIdentifier)};
    }
    // Where parked items wait, off the map.
    static constexpr lockstep::FPVector2 StockPosition{lockstep::FP(-10000), lockstep::FP(-10000)};
    // Passed to AllocateList when Push creates the list. It is the size to start with; Push itself
    // checks no upper bound and hands on the result of Add.
    static constexpr std::int32_t InitialCapacity = 8;
    // No parked item (also when there is no list).
    bool IsEmpty(lockstep::Frame& frame) const;
    // Removes and returns the last parked item (the caller checks IsEmpty first; none when empty).
    lockstep::EntityRef Pop(lockstep::Frame& frame);
    // Parks an item entity: only one with a 2D transform and a Sim::Item, which moves to
    // StockPosition (its TargetPosition too) and is appended. False when refused.
    bool Push(lockstep::Frame& frame, lockstep::EntityRef entity);

    RK_COMPONENT_COMMON(ItemEntityStockPool);
};

struct Killmarker {
    static constexpr std::int32_t HashSeed = 313;
    static constexpr std::string_view TypeName = "Sim.Killmarker";
    static constexpr bool Singleton = false;

    std::int32_t Id = 0;
    lockstep::Bool32 IsInWater;
    lockstep::Bool32 IsInitialized;
    lockstep::EntityRef Source;
    lockstep::FP CreatedTime;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Killmarker, Id), RK_FIELD(Killmarker, IsInWater), RK_FIELD(Killmarker, IsInitialized), RK_FIELD(Killmarker, Source), RK_FIELD(Killmarker, CreatedTime)};
    }
    RK_COMPONENT_COMMON(Killmarker);
};

struct KumihoFoxProjectile {
    static constexpr std::int32_t HashSeed = 317;
    static constexpr std::string_view TypeName = "Sim.KumihoFoxProjectile";
    static constexpr bool Singleton = false;

    std::int32_t StateValue = 0;
    lockstep::FP Angle;
    lockstep::FP SubTime;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(KumihoFoxProjectile, StateValue), RK_FIELD(KumihoFoxProjectile, Angle), RK_FIELD(KumihoFoxProjectile, SubTime)};
    }
    RK_COMPONENT_COMMON(KumihoFoxProjectile);
};

struct Leader {
    static constexpr std::int32_t HashSeed = 331;
    static constexpr std::string_view TypeName = "Sim.Leader";
    static constexpr bool Singleton = false;

    lockstep::FP ElapsedTime;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Leader, ElapsedTime)};
    }
    RK_COMPONENT_COMMON(Leader);
};

struct MovementProcess {
    static constexpr std::int32_t HashSeed = 337;
    static constexpr std::string_view TypeName = "Sim.MovementProcess";
    static constexpr bool Singleton = false;

    std::int32_t RestoredLayer = 0;
    Sim::MovementType MovementType{};
    Sim::MoveTo MoveTo{};
    lockstep::Bool32 IgnoreIsMoveable;
    lockstep::Bool32 IsDistanceFixed;
    lockstep::EntityRef Source;
    lockstep::EntityRef Target;
    lockstep::FP MoveAngle;
    lockstep::FP MoveTick;
    lockstep::FP MoveTime;
    lockstep::FP Speed;
    // Source and target exist twice, as entities and as positions. A stored position does not
    // follow its entity when that moves, so code that wants the current place looks up the
    // transform, as NPC::SetState does for Roaming.
    lockstep::FPVector2 SourcePosition;
    lockstep::FPVector2 TargetPosition;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(MovementProcess, RestoredLayer), RK_FIELD(MovementProcess, MovementType), RK_FIELD(MovementProcess, MoveTo), RK_FIELD(MovementProcess, IgnoreIsMoveable), RK_FIELD(MovementProcess, IsDistanceFixed), RK_FIELD(MovementProcess, Source), RK_FIELD(MovementProcess, Target), RK_FIELD(MovementProcess, MoveAngle), RK_FIELD(MovementProcess, MoveTick), RK_FIELD(MovementProcess, MoveTime), RK_FIELD(MovementProcess, Speed), RK_FIELD(MovementProcess, SourcePosition), RK_FIELD(MovementProcess, TargetPosition)};
    }
    RK_COMPONENT_COMMON(MovementProcess);
};

struct MummyComponent {
    static constexpr std::int32_t HashSeed = 347;
    static constexpr std::string_view TypeName = "Sim.MummyComponent";
    static constexpr bool Singleton = false;

    lockstep::Bool32 Skill1_EnableLastAttack;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(MummyComponent, Skill1_EnableLastAttack)};
    }
    RK_COMPONENT_COMMON(MummyComponent);
};

struct NPC {
    static constexpr std::int32_t HashSeed = 349;
    static constexpr std::string_view TypeName = "Sim.NPC";
    static constexpr bool Singleton = false;

    std::int16_t Level = 0;
    std::int16_t SpawnIndex = 0;
    std::int32_t ID = 0;
    std::int32_t ItemDropEventId = 0;
    std::int32_t Type = 0;
    std::int32_t WeaponGrade = 0;
    std::int32_t WeaponType = 0;
    // To be changed through SetState, which also resets ActionTime and prepares what the new state
    // needs. Writing this member directly would leave ActionTime counting from the old state and
    // TargetPosition at the old goal.
    Sim::NPCState State{};
    // SetState turns this on when Following begins and does not turn it off for another state, so
    // a reader outside Following may see the value left by an earlier follow.
    lockstep::Bool32 IsFolloweeVisible;
    lockstep::ListPtr<ItemIdentifier> DropItemsPtr;
    lockstep::EntityRef Camp;
    // SetState looks up the transform through this member, so it must refer to the NPC's own
    // entity before the state is set to Roaming.
    lockstep::EntityRef EntityRef;
    lockstep::EntityRef FollowEntity;
    // Restarts at 0 on a real state change, so it can tell how long the NPC has been in State,
    // even if SetState is called with the same state in each tick.
    lockstep::FP ActionTime;
    lockstep::FP ChaseRange;
    lockstep::FP GlobalCoolTime;
    lockstep::FP PatrolRange;
    lockstep::FP SearchRange;
    lockstep::FPVector2 CenterPosition;
    lockstep::FPVector2 TargetPosition;
    // Three slots embedded by value. One left at its defaults has ID 0, which counts as empty, and
    // IsReady is false for it, so an NPC with fewer skills needs no extra flag. A slot with ID 105
    // and Grade 2 has the table key 105 x 10 + 2 = 1052. Each slot holds a list handle of its own,
    // which ClearPointers reaches too.
    CharacterSkill Skill1;
    CharacterSkill Skill2;
    CharacterSkill Skill3;

    lockstep::ListPtr<ItemIdentifier> DropItems() const { return DropItemsPtr; }
    void SetDropItems(lockstep::ListPtr<ItemIdentifier> handle) { DropItemsPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(NPC, Level), RK_FIELD(NPC, SpawnIndex), RK_FIELD(NPC, ID), RK_FIELD(NPC, ItemDropEventId), RK_FIELD(NPC, Type), RK_FIELD(NPC, WeaponGrade), RK_FIELD(NPC, WeaponType), RK_FIELD(NPC, State), RK_FIELD(NPC, IsFolloweeVisible), RK_FIELD(NPC, DropItemsPtr), RK_FIELD(NPC, Camp), RK_FIELD(NPC, EntityRef), RK_FIELD(NPC, FollowEntity), RK_FIELD(NPC, ActionTime), RK_FIELD(NPC, ChaseRange), RK_FIELD(NPC, GlobalCoolTime), RK_FIELD(NPC, PatrolRange), RK_FIELD(NPC, SearchRange), RK_FIELD(NPC, CenterPosition), RK_FIELD(NPC, TargetPosition), RK_FIELD(NPC, Skill1), RK_FIELD(NPC, Skill2), RK_FIELD(NPC, Skill3)};
    }
    // Changes the state: nothing when unchanged; else ActionTime 0, then BackToSpawnPoint heads for
    // CenterPosition, Following sets IsFolloweeVisible, Roaming heads for the entity's position.
    void SetState(lockstep::Frame& frame, Sim::NPCState state);

    RK_COMPONENT_COMMON(NPC);
};

struct NPCCamp {
    static constexpr std::int32_t HashSeed = 353;
    static constexpr std::string_view TypeName = "Sim.NPCCamp";
    static constexpr bool Singleton = false;

    std::int32_t BatchId = 0;
    lockstep::EntityRef NpcEntity;
    lockstep::FPVector2 Position;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(NPCCamp, BatchId), RK_FIELD(NPCCamp, NpcEntity), RK_FIELD(NPCCamp, Position)};
    }
    RK_COMPONENT_COMMON(NPCCamp);
};

struct NPCCampManager {
    static constexpr std::int32_t HashSeed = 359;
    static constexpr std::string_view TypeName = "Sim.NPCCampManager";
    static constexpr bool Singleton = true;

    Sim::NPCSpawnPhases NPCSpawnPhase{};
    lockstep::ListPtr<lockstep::EntityRef> activeNPCCampsPtr;
    lockstep::FP NPCSpawnPhaseTime;

    lockstep::ListPtr<lockstep::EntityRef> activeNPCCamps() const { return activeNPCCampsPtr; }
    void SetActiveNPCCamps(lockstep::ListPtr<lockstep::EntityRef> handle) { activeNPCCampsPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(NPCCampManager, NPCSpawnPhase), RK_FIELD(NPCCampManager, activeNPCCampsPtr), RK_FIELD(NPCCampManager, NPCSpawnPhaseTime)};
    }
    // 1310720 / 65536 = 20 exactly. With AlertedTime the two waits add up to 20 + 3 = 23 s from
    // the start of waiting to the spawn. NPCSpawnPhaseTime is state and travels with the frame;
    // these limits are constants and do not.
    static constexpr lockstep::FP WaitingTime = lockstep::FP::FromRaw(1310720);  // 20 s before the alert
    static constexpr lockstep::FP AlertedTime = lockstep::FP(3);                 // then 3 s to the spawn

    RK_COMPONENT_COMMON(NPCCampManager);
};

struct NPCEntityStockContainer {
    static constexpr std::int32_t HashSeed = 367;
    static constexpr std::string_view TypeName = "Sim.NPCEntityStockContainer";
    static constexpr bool Singleton = false;

    lockstep::ListPtr<lockstep::EntityRef> StocksPtr;

    lockstep::ListPtr<lockstep::EntityRef> Stocks() const { return StocksPtr; }
    void SetStocks(lockstep::ListPtr<lockstep::EntityRef> handle) { StocksPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(NPCEntityStockContainer, StocksPtr)};
    }
    RK_COMPONENT_COMMON(NPCEntityStockContainer);
};

struct NPCEntityStockManager {
    static constexpr std::int32_t HashSeed = 373;
    static constexpr std::string_view TypeName = "Sim.NPCEntityStockManager";
    static constexpr bool Singleton = true;

    lockstep::DictionaryPtr<std::int32_t, lockstep::EntityRef> StockContainersPtr;

    lockstep::DictionaryPtr<std::int32_t, lockstep::EntityRef> StockContainers() const { return StockContainersPtr; }
    void SetStockContainers(lockstep::DictionaryPtr<std::int32_t, lockstep::EntityRef> handle) { StockContainersPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(NPCEntityStockManager, StockContainersPtr)};
    }
    RK_COMPONENT_COMMON(NPCEntityStockManager);
};

struct NPCPlaceHolder {
    static constexpr std::int32_t HashSeed = 379;
    static constexpr std::string_view TypeName = "Sim.NPCPlaceHolder";
    static constexpr bool Singleton = false;

    std::int32_t NPCID = 0;
    std::int32_t WeaponGrade = 0;
    Sim::NPCPatrolTactics InitialTactics{};
    // An enum here but a plain int32 in NPC::WeaponType, so passing the value on takes a
    // conversion; WeaponGrade is an int32 in both.
    Sim::NPCWeapon WeaponType{};
    Sim::PatrolPattern InitialPatrolPattern{};
    lockstep::Bool32 RotationLock;
    lockstep::Bool32 UsePatrolAI;
    // PatrolRoute::WaypointsPtr has the same type. Handing the handle over makes both components
    // refer to one list, and freeing it through one leaves the other with a handle to a freed
    // list. So either the points are copied into a new list, or ownership moves and this handle is
    // set to 0.
    lockstep::ListPtr<lockstep::FPVector2> PatrolWaypointsPtr;

    lockstep::ListPtr<lockstep::FPVector2> PatrolWaypoints() const { return PatrolWaypointsPtr; }
    void SetPatrolWaypoints(lockstep::ListPtr<lockstep::FPVector2> handle) { PatrolWaypointsPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(NPCPlaceHolder, NPCID), RK_FIELD(NPCPlaceHolder, WeaponGrade), RK_FIELD(NPCPlaceHolder, InitialTactics), RK_FIELD(NPCPlaceHolder, WeaponType), RK_FIELD(NPCPlaceHolder, InitialPatrolPattern), RK_FIELD(NPCPlaceHolder, RotationLock), RK_FIELD(NPCPlaceHolder, UsePatrolAI), RK_FIELD(NPCPlaceHolder, PatrolWaypointsPtr)};
    }
    RK_COMPONENT_COMMON(NPCPlaceHolder);
};

struct NextTutorialStepArea {
    static constexpr std::int32_t HashSeed = 383;
    static constexpr std::string_view TypeName = "Sim.NextTutorialStepArea";
    static constexpr bool Singleton = false;

    Sim::TutorialStep WorkTutorialStep{};
    lockstep::EntityRef EntityRef;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(NextTutorialStepArea, WorkTutorialStep), RK_FIELD(NextTutorialStepArea, EntityRef)};
    }
    RK_COMPONENT_COMMON(NextTutorialStepArea);
};

struct Orbit {
    static constexpr std::int32_t HashSeed = 389;
    static constexpr std::string_view TypeName = "Sim.Orbit";
    static constexpr bool Singleton = false;

    std::int32_t CurrentOrbCount = 0;
    std::int32_t MaxOrbSlot = 0;
    std::int32_t SkillId = 0;
    lockstep::Bool32 IsTrigger;
    lockstep::ListPtr<lockstep::EntityRef> TargetEntitiesPtr;
    // Four places in the component itself. MaxSlots below has the same number, but the array is
    // declared with the literal, so both have to change together. MaxOrbSlot and CurrentOrbCount
    // are plain integers which nothing here limits to 4, so an index derived from them has to be
    // checked against MaxSlots.
    lockstep::EntityRef Orbs[4];
    lockstep::EntityRef Source;
    lockstep::FP ColliderRadius;
    lockstep::FP OrbitalRadius;
    lockstep::FP OrbitalSpeed;
    lockstep::FP StartingAngle;

    lockstep::ListPtr<lockstep::EntityRef> TargetEntities() const { return TargetEntitiesPtr; }
    void SetTargetEntities(lockstep::ListPtr<lockstep::EntityRef> handle) { TargetEntitiesPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Orbit, CurrentOrbCount), RK_FIELD(Orbit, MaxOrbSlot), RK_FIELD(Orbit, SkillId), RK_FIELD(Orbit, IsTrigger), RK_FIELD(Orbit, TargetEntitiesPtr), RK_FIELD(Orbit, Orbs), RK_FIELD(Orbit, Source), RK_FIELD(Orbit, ColliderRadius), RK_FIELD(Orbit, OrbitalRadius), RK_FIELD(Orbit, OrbitalSpeed), RK_FIELD(Orbit, StartingAngle)};
    }
    static constexpr std::int32_t MaxSlots = 4;

    RK_COMPONENT_COMMON(Orbit);
};

struct PatrolRoute {
    static constexpr std::int32_t HashSeed = 397;
    static constexpr std::string_view TypeName = "Sim.PatrolRoute";
    static constexpr bool Singleton = false;

    // NextWaypointIndex adds 1 to this: with 4 waypoints, 2 gives 3. It tests nothing but whether
    // the count is above 1, so keeping this member in range is up to the code that sets it. For
    // one waypoint the answer is 0, and also for none, so an empty list needs a check of its own.
    std::int16_t LastWayPointIndex = 0;
    Sim::NPCPatrolTactics Tactics{};
    Sim::PatrolPattern Pattern{};
    lockstep::ListPtr<lockstep::FPVector2> WaypointsPtr;
    lockstep::FP SqrThreshold;

    lockstep::ListPtr<lockstep::FPVector2> Waypoints() const { return WaypointsPtr; }
    void SetWaypoints(lockstep::ListPtr<lockstep::FPVector2> handle) { WaypointsPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(PatrolRoute, LastWayPointIndex), RK_FIELD(PatrolRoute, Tactics), RK_FIELD(PatrolRoute, Pattern), RK_FIELD(PatrolRoute, WaypointsPtr), RK_FIELD(PatrolRoute, SqrThreshold)};
    }
    static constexpr lockstep::FP DefaultSqrThreshold = lockstep::FP::One;  // set when added
    static constexpr std::int32_t WaypointCapacity = 8;
    // The waypoint to head for: LastWayPointIndex + 1 with more than one waypoint, else 0.
    std::int32_t NextWaypointIndex(std::int32_t waypointCount) const { return waypointCount > 1 ? LastWayPointIndex + 1 : 0; }

    RK_COMPONENT_COMMON(PatrolRoute);
};

struct Player {
    static constexpr std::int32_t HashSeed = 401;
    static constexpr std::string_view TypeName = "Sim.Player";
    static constexpr bool Singleton = false;

    Sim::FireState AimingFireState{};
    // The counters are 16-bit integers and hold at most 32767. Arithmetic on them happens in int,
    // and storing a larger result wraps: 32767 + 1 becomes -32768. The damage totals further down
    // are 32 bits wide and leave room for larger sums.
    std::int16_t BugerCount = 0;
    std::int16_t GrimoireInHand = 0;
    std::int16_t HealKitCount = 0;
    std::int16_t KillBonus = 0;
    std::int16_t KillCount = 0;
    std::int16_t PilotLevel = 0;
    // The braces zero the three counts; without them a Player created as a local variable would
    // hold undefined numbers here, and peers could hash different frames. The index runs from 0 to
    // 2, in the two arrays below from 0 to 3.
    std::int16_t PowerStones[3]{};
    std::int16_t RobotPowerCount[4]{};
    std::int16_t ShieldCount[4]{};
    std::int16_t ShieldLevel = 0;
    std::int16_t SkillPoints = 0;
    std::int16_t TotalGetGrimoire = 0;
    std::int16_t TotalGetHealKit = 0;
    std::int16_t UsedHealkitCount = 0;
    Sim::AimingEventType AimingEventType{};
    std::int32_t AimingGuideType = 0;
    std::int32_t ConfigIndex = 0;
    std::int32_t MaxShield = 0;
    // Not clamped by the struct, as with Health::Current: keeping it between 0 and MaxShield is up
    // to the code that writes it.
    std::int32_t Shield = 0;
    std::int32_t TotalDamage = 0;
    std::int32_t TotalTakeDamage = 0;
    Sim::PilotType PilotType{};
    lockstep::PlayerRef PlayerRef;
    lockstep::Bool32 IsAiming;
    // Keyed by entity, so it holds at most one value for an entity, and several entities can have
    // a value at the same time. The hook of this type zeroes the handle without freeing, so the
    // dictionary has to be freed before the component leaves.
    lockstep::DictionaryPtr<lockstep::EntityRef, lockstep::FP> LootingPtr;
    Sim::RobotType RobotType{};
    lockstep::EntityRef EntityRef;
    lockstep::FP AimingAngle;
    lockstep::FP AimingDistance;
    lockstep::FP AimingGuideSize;
    lockstep::FP AimingTime;
    lockstep::FP HealKitCooldown;
    lockstep::FP HealKitCooldownTime;
    lockstep::FP UpperAngle;
    lockstep::FP UpperRelativeAngle;
    lockstep::FP UpperTargetAngle;
    lockstep::FP UpperTargetTime;
    Sim::BattleData BattleData;
    Sim::BotData BotData;
    // Six slots of the same type, named and not indexed, so a rule for the whole set has to list
    // them one by one. ClearPointers goes into each and zeroes its AffectedEntitiesPtr, besides
    // LootingPtr; a slot added later is covered once it stands in Fields().
    CharacterSkill PilotPassive;
    CharacterSkill PilotSkill1;
    CharacterSkill PilotSkill2;
    CharacterSkill RobotPassive;
    CharacterSkill RobotSkill1;
    CharacterSkill RobotSkill2;

    lockstep::DictionaryPtr<lockstep::EntityRef, lockstep::FP> Looting() const { return LootingPtr; }
    void SetLooting(lockstep::DictionaryPtr<lockstep::EntityRef, lockstep::FP> handle) { LootingPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Player, AimingFireState), RK_FIELD(Player, BugerCount), RK_FIELD(Player, GrimoireInHand), RK_FIELD(Player, HealKitCount), RK_FIELD(Player, KillBonus), RK_FIELD(Player, KillCount), RK_FIELD(Player, PilotLevel), RK_FIELD(Player, PowerStones), RK_FIELD(Player, RobotPowerCount), RK_FIELD(Player, ShieldCount), RK_FIELD(Player, ShieldLevel), RK_FIELD(Player, SkillPoints), RK_FIELD(Player, TotalGetGrimoire), RK_FIELD(Player, TotalGetHealKit), RK_FIELD(Player, UsedHealkitCount), RK_FIELD(Player, AimingEventType), RK_FIELD(Player, AimingGuideType), RK_FIELD(Player, ConfigIndex), RK_FIELD(Player, MaxShield), RK_FIELD(Player, Shield), RK_FIELD(Player, TotalDamage), RK_FIELD(Player, TotalTakeDamage), RK_FIELD(Player, PilotType), RK_FIELD(Player, PlayerRef), RK_FIELD(Player, IsAiming), RK_FIELD(Player, LootingPtr), RK_FIELD(Player, RobotType), RK_FIELD(Player, EntityRef), RK_FIELD(Player, AimingAngle), RK_FIELD(Player, AimingDistance), RK_FIELD(Player, AimingGuideSize), RK_FIELD(Player, AimingTime), RK_FIELD(Player, HealKitCooldown), RK_FIELD(Player, HealKitCooldownTime), RK_FIELD(Player, UpperAngle), RK_FIELD(Player, UpperRelativeAngle), RK_FIELD(Player, UpperTargetAngle), RK_FIELD(Player, UpperTargetTime), RK_FIELD(Player, BattleData), RK_FIELD(Player, BotData), RK_FIELD(Player, PilotPassive), RK_FIELD(Player, PilotSkill1), RK_FIELD(Player, PilotSkill2), RK_FIELD(Player, RobotPassive), RK_FIELD(Player, RobotSkill1), RK_FIELD(Player, RobotSkill2)};
    }
    RK_COMPONENT_COMMON(Player);
};

struct Projectile {
    static constexpr std::int32_t HashSeed = 409;
    static constexpr std::string_view TypeName = "Sim.Projectile";
    static constexpr bool Singleton = false;

    Sim::ExtraType ExtraType{};
    std::int32_t ID = 0;
    Sim::ProjectileType Type{};
    // Fixed room for five references, the same number as in SubObject. There is no count member,
    // so an unused place has to be recognised by its value.
    lockstep::EntityRef Entities[5];
    lockstep::EntityRef EntityRef;
    lockstep::EntityRef Source;
    lockstep::FP SubValue;
    lockstep::FP Time;
    lockstep::FPVector2 Velocity;
    // Three records stored by value. C arrays cannot be assigned as a whole, so copying them into
    // another component goes element by element, while copying the entire Projectile takes them
    // along. SnowQueenProjectile and SubObject have an array of the same type and length, so
    // entries can pass between them unchanged.
    SkillAction Actions[3];

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Projectile, ExtraType), RK_FIELD(Projectile, ID), RK_FIELD(Projectile, Type), RK_FIELD(Projectile, Entities), RK_FIELD(Projectile, EntityRef), RK_FIELD(Projectile, Source), RK_FIELD(Projectile, SubValue), RK_FIELD(Projectile, Time), RK_FIELD(Projectile, Velocity), RK_FIELD(Projectile, Actions)};
    }
    RK_COMPONENT_COMMON(Projectile);
};

struct ProjectileGroup {
    static constexpr std::int32_t HashSeed = 419;
    static constexpr std::string_view TypeName = "Sim.ProjectileGroup";
    static constexpr bool Singleton = false;

    // A hash set, so an entity is in it at most once and a second hit by the same group can be
    // recognised by a lookup instead of a walk through a list.
    lockstep::HashSetPtr<lockstep::EntityRef> AffectedEntitiesPtr;
    lockstep::ListPtr<lockstep::EntityRef> ProjectilesEntitiesPtr;
    lockstep::EntityRef Entity;

    lockstep::HashSetPtr<lockstep::EntityRef> AffectedEntities() const { return AffectedEntitiesPtr; }
    void SetAffectedEntities(lockstep::HashSetPtr<lockstep::EntityRef> handle) { AffectedEntitiesPtr = handle; }
    lockstep::ListPtr<lockstep::EntityRef> ProjectilesEntities() const { return ProjectilesEntitiesPtr; }
    void SetProjectilesEntities(lockstep::ListPtr<lockstep::EntityRef> handle) { ProjectilesEntitiesPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(ProjectileGroup, AffectedEntitiesPtr), RK_FIELD(ProjectileGroup, ProjectilesEntitiesPtr), RK_FIELD(ProjectileGroup, Entity)};
    }
    RK_COMPONENT_COMMON(ProjectileGroup);
};

struct ProjectileGroupFollower {
    static constexpr std::int32_t HashSeed = 421;
    static constexpr std::string_view TypeName = "Sim.ProjectileGroupFollower";
    static constexpr bool Singleton = false;

    // Leads from an entity to its group, while ProjectileGroup::ProjectilesEntitiesPtr leads from
    // the group to entities. The group may be gone before its followers, so code that follows this
    // reference has to check that the lookup succeeded.
    lockstep::EntityRef GroupEntity;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(ProjectileGroupFollower, GroupEntity)};
    }
    RK_COMPONENT_COMMON(ProjectileGroupFollower);
};

// Six SkillAction records beside the three in Projectile, 3 + 6 = 9 for an entity that has both
// components. Being separate, they take up room just where this component is added, so code that
// reads them first checks that it is there.
struct ProjectileSkillActionExt {
    static constexpr std::int32_t HashSeed = 431;
    static constexpr std::string_view TypeName = "Sim.ProjectileSkillActionExt";
    static constexpr bool Singleton = false;

    SkillAction Actions_1[3];
    SkillAction Actions_2[3];

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(ProjectileSkillActionExt, Actions_1), RK_FIELD(ProjectileSkillActionExt, Actions_2)};
    }
    RK_COMPONENT_COMMON(ProjectileSkillActionExt);
};

struct RoundData {
    static constexpr std::int32_t HashSeed = 433;
    static constexpr std::string_view TypeName = "Sim.RoundData";
    static constexpr bool Singleton = true;

    std::int32_t CurrentRound = 0;
    std::int32_t RequiredPointCount = 0;
    std::int32_t TotalRoundCount = 0;
    // Both lists of this struct hold int32, so the compiler does not notice if their handles are
    // exchanged; SetCandidateZoneIds and SetWinnerRecords take the same type.
    lockstep::ListPtr<std::int32_t> CandidateZoneIdsPtr;
    lockstep::ListPtr<std::int32_t> WinnerRecordsPtr;
    Sim::RoundState State{};
    lockstep::FP BreakTime;
    lockstep::FP ElapsedTime;

    lockstep::ListPtr<std::int32_t> CandidateZoneIds() const { return CandidateZoneIdsPtr; }
    void SetCandidateZoneIds(lockstep::ListPtr<std::int32_t> handle) { CandidateZoneIdsPtr = handle; }
    lockstep::ListPtr<std::int32_t> WinnerRecords() const { return WinnerRecordsPtr; }
    void SetWinnerRecords(lockstep::ListPtr<std::int32_t> handle) { WinnerRecordsPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(RoundData, CurrentRound), RK_FIELD(RoundData, RequiredPointCount), RK_FIELD(RoundData, TotalRoundCount), RK_FIELD(RoundData, CandidateZoneIdsPtr), RK_FIELD(RoundData, WinnerRecordsPtr), RK_FIELD(RoundData, State), RK_FIELD(RoundData, BreakTime), RK_FIELD(RoundData, ElapsedTime)};
    }
    // Values of a new round cycle.
    static constexpr std::int32_t SetupRequiredPointCount = 3;
    // 3 of 5 is the smallest majority: 3 + 3 is more than 5, so if a round yields one point, two
    // sides cannot both reach 3. A new total needs SetupRequiredPointCount adjusted with it, for
    // example 4 for 7 rounds.
    static constexpr std::int32_t SetupTotalRoundCount = 5;
    // 3.99 x 65536 = 261488.64, rounded to 261489.
    static constexpr lockstep::FP SetupBreakTime = lockstep::FP::FromRaw(261489);  // about 3.99 s
    static constexpr std::int32_t ListCapacity = 8;

    RK_COMPONENT_COMMON(RoundData);
};

struct SethAvatar {
    static constexpr std::int32_t HashSeed = 439;
    static constexpr std::string_view TypeName = "Sim.SethAvatar";
    static constexpr bool Singleton = false;

    std::int32_t State = 0;
    lockstep::FPVector2 TargetPosition;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(SethAvatar, State), RK_FIELD(SethAvatar, TargetPosition)};
    }
    RK_COMPONENT_COMMON(SethAvatar);
};

struct Sight {
    static constexpr std::int32_t HashSeed = 443;
    static constexpr std::string_view TypeName = "Sim.Sight";
    static constexpr bool Singleton = false;

    std::int16_t BushIndex = 0;
    // The set holds references to entities, which may leave the frame while still listed here, so
    // a stale entry has to be expected when walking it. Nothing in this struct takes such entries
    // out.
    lockstep::HashSetPtr<lockstep::EntityRef> VisiblesPtr;
    lockstep::EntityRef EntityRef;
    lockstep::EntityRef Host;
    lockstep::FP ForceVisibleTime;

    lockstep::HashSetPtr<lockstep::EntityRef> Visibles() const { return VisiblesPtr; }
    void SetVisibles(lockstep::HashSetPtr<lockstep::EntityRef> handle) { VisiblesPtr = handle; }

    // Whether the sight sees another entity: Sim::IsVisible (sim/combat/CharacterOps.h).

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Sight, BushIndex), RK_FIELD(Sight, VisiblesPtr), RK_FIELD(Sight, EntityRef), RK_FIELD(Sight, Host), RK_FIELD(Sight, ForceVisibleTime)};
    }
    RK_COMPONENT_COMMON(Sight);
};

struct SnowQueenProjectile {
    static constexpr std::int32_t HashSeed = 449;
    static constexpr std::string_view TypeName = "Sim.SnowQueenProjectile";
    static constexpr bool Singleton = false;

    std::int32_t ZoneCount = 0;
    lockstep::FP Time;
    lockstep::FP ZoneCreateGapTime;
    lockstep::FP ZoneCreateTime;
    lockstep::FPVector2 OriginPosition;
    SkillAction Actions[3];

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(SnowQueenProjectile, ZoneCount), RK_FIELD(SnowQueenProjectile, Time), RK_FIELD(SnowQueenProjectile, ZoneCreateGapTime), RK_FIELD(SnowQueenProjectile, ZoneCreateTime), RK_FIELD(SnowQueenProjectile, OriginPosition), RK_FIELD(SnowQueenProjectile, Actions)};
    }
    RK_COMPONENT_COMMON(SnowQueenProjectile);
};

struct SubObject {
    static constexpr std::int32_t HashSeed = 457;
    static constexpr std::string_view TypeName = "Sim.SubObject";
    static constexpr bool Singleton = false;

    std::int32_t GradeId = 0;
    std::int32_t Id = 0;
    std::int32_t TriggerGroup = 0;
    // Owned by this component, like EntityListHolder::EntitiesPtr. A handle of 0 is taken as no
    // list, so a sub-object without triggered entities needs none allocated.
    lockstep::ListPtr<lockstep::EntityRef> TriggeredEntitiesPtr;
    Sim::SubObjectType Type{};
    lockstep::EntityRef Entities[5];
    lockstep::EntityRef EntityRef;
    lockstep::EntityRef Source;
    lockstep::EntityRef SubEntityRef1;
    lockstep::FP Angle;
    lockstep::FP LifeTime;
    lockstep::FP SubSize;
    lockstep::FP SubTime;
    // SubValue is also the name of a component type declared below. Inside this struct the plain
    // name means this member, so the type would have to be written Sim::SubValue here.
    lockstep::FP SubValue;
    lockstep::FPVector2 Velocity;
    SkillAction Actions[3];

    lockstep::ListPtr<lockstep::EntityRef> TriggeredEntities() const { return TriggeredEntitiesPtr; }
    void SetTriggeredEntities(lockstep::ListPtr<lockstep::EntityRef> handle) { TriggeredEntitiesPtr = handle; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(SubObject, GradeId), RK_FIELD(SubObject, Id), RK_FIELD(SubObject, TriggerGroup), RK_FIELD(SubObject, TriggeredEntitiesPtr), RK_FIELD(SubObject, Type), RK_FIELD(SubObject, Entities), RK_FIELD(SubObject, EntityRef), RK_FIELD(SubObject, Source), RK_FIELD(SubObject, SubEntityRef1), RK_FIELD(SubObject, Angle), RK_FIELD(SubObject, LifeTime), RK_FIELD(SubObject, SubSize), RK_FIELD(SubObject, SubTime), RK_FIELD(SubObject, SubValue), RK_FIELD(SubObject, Velocity), RK_FIELD(SubObject, Actions)};
    }
    // Unlike the other components, a sub-object gives its trigger list back to the heap when it
    // leaves: it can leave while its system is off (before Playing, in a new-round wipe), and
    // nothing else would free the list then. Freeing clears the handle, so a list the system
    // freed first is not freed twice.
    static void OnRemoved(::lockstep::Frame& f, ::lockstep::EntityRef, SubObject* c);  // ComponentOps.cpp
    RK_COMPONENT_BASICS(SubObject);
};

// Loose storage: the member names give a type and a number but no meaning, so the code that adds
// the component decides what the values stand for. An entity has one component of a type, so two
// users on the same entity would overwrite each other's values.
struct SubValue {
    static constexpr std::int32_t HashSeed = 461;
    static constexpr std::string_view TypeName = "Sim.SubValue";
    static constexpr bool Singleton = false;

    std::int32_t IntValue_1 = 0;
    std::int32_t IntValue_2 = 0;
    std::int32_t IntValue_3 = 0;
    lockstep::FP FPValue_1;
    lockstep::FP FPValue_2;
    lockstep::FP FPValue_3;
    std::int64_t LongValue_1 = 0;
    lockstep::FPVector2 VectorValue_1;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(SubValue, IntValue_1), RK_FIELD(SubValue, IntValue_2), RK_FIELD(SubValue, IntValue_3), RK_FIELD(SubValue, FPValue_1), RK_FIELD(SubValue, FPValue_2), RK_FIELD(SubValue, FPValue_3), RK_FIELD(SubValue, LongValue_1), RK_FIELD(SubValue, VectorValue_1)};
    }
    RK_COMPONENT_COMMON(SubValue);
};

struct TimeCheckProcess {
    static constexpr std::int32_t HashSeed = 463;
    static constexpr std::string_view TypeName = "Sim.TimeCheckProcess";
    static constexpr bool Singleton = false;

    lockstep::FP Time_1;
    lockstep::FP Time_2;
    lockstep::FP Time_3;
    lockstep::FP Time_4;
    lockstep::FP Time_5;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(TimeCheckProcess, Time_1), RK_FIELD(TimeCheckProcess, Time_2), RK_FIELD(TimeCheckProcess, Time_3), RK_FIELD(TimeCheckProcess, Time_4), RK_FIELD(TimeCheckProcess, Time_5)};
    }
    RK_COMPONENT_COMMON(TimeCheckProcess);
};

struct Train {
    static constexpr std::int32_t HashSeed = 467;
    static constexpr std::string_view TypeName = "Sim.Train";
    static constexpr bool Singleton = false;

    std::int16_t Index = 0;
    Sim::TrainType Type{};
    // Index 0 gives offset 0 and, as CarSpacing is negative, later cars have smaller offsets. For
    // Index 3 it is 3 x -786360 = -2359080 raw, about -35.9967.
    lockstep::FP Offset;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Train, Index), RK_FIELD(Train, Type), RK_FIELD(Train, Offset)};
    }
    // Offset of car Index along the railway: Index x CarSpacing.
    static constexpr lockstep::FP CarSpacing = lockstep::FP::FromRaw(-786360);  // about -11.9989
    static constexpr std::int32_t CarCount = 4;

    RK_COMPONENT_COMMON(Train);
};

struct TurtleBomb {
    static constexpr std::int32_t HashSeed = 479;
    static constexpr std::string_view TypeName = "Sim.TurtleBomb";
    static constexpr bool Singleton = false;

    std::int16_t SkillLevel = 0;
    std::int32_t BounceCount = 0;
    lockstep::FP Distance;
    lockstep::FP LifeTime;
    lockstep::FP Radius;
    lockstep::FPVector2 Origin;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(TurtleBomb, SkillLevel), RK_FIELD(TurtleBomb, BounceCount), RK_FIELD(TurtleBomb, Distance), RK_FIELD(TurtleBomb, LifeTime), RK_FIELD(TurtleBomb, Radius), RK_FIELD(TurtleBomb, Origin)};
    }
    RK_COMPONENT_COMMON(TurtleBomb);
};

struct TutorialAIPlayerPlaceHolder {
    static constexpr std::int32_t HashSeed = 487;
    static constexpr std::string_view TypeName = "Sim.TutorialAIPlayerPlaceHolder";
    static constexpr bool Singleton = false;

    std::int32_t PilotSkill1Level = 0;
    std::int32_t PilotSkill2Level = 0;
    std::int32_t RobotPowerLevel = 0;
    // An int32 here and an int16 in Player::ShieldLevel. A value above 32767 would change on the
    // way, 40000 turning into -25536, so levels entered here have to stay in the smaller range.
    std::int32_t ShieldLevel = 0;
    Sim::PilotType PilotType{};
    Sim::RobotType RobotType{};

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(TutorialAIPlayerPlaceHolder, PilotSkill1Level), RK_FIELD(TutorialAIPlayerPlaceHolder, PilotSkill2Level), RK_FIELD(TutorialAIPlayerPlaceHolder, RobotPowerLevel), RK_FIELD(TutorialAIPlayerPlaceHolder, ShieldLevel), RK_FIELD(TutorialAIPlayerPlaceHolder, PilotType), RK_FIELD(TutorialAIPlayerPlaceHolder, RobotType)};
    }
    RK_COMPONENT_COMMON(TutorialAIPlayerPlaceHolder);
};

struct TutorialBossDestination {
    static constexpr std::int32_t HashSeed = 491;
    static constexpr std::string_view TypeName = "Sim.TutorialBossDestination";
    static constexpr bool Singleton = false;

    // Nothing here keeps the numbers of two destinations apart, so code that picks the next one by
    // Order needs a rule for equal numbers, and the same rule on each peer.
    std::int32_t Order = 0;
    lockstep::Bool32 IsArrived;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(TutorialBossDestination, Order), RK_FIELD(TutorialBossDestination, IsArrived)};
    }
    RK_COMPONENT_COMMON(TutorialBossDestination);
};

struct TutorialBushDestination {
    static constexpr std::int32_t HashSeed = 499;
    static constexpr std::string_view TypeName = "Sim.TutorialBushDestination";
    static constexpr bool Singleton = false;


    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_COMPONENT_COMMON(TutorialBushDestination);
};

struct TutorialData {
    static constexpr std::int32_t HashSeed = 503;
    static constexpr std::string_view TypeName = "Sim.TutorialData";
    static constexpr bool Singleton = true;

    // A 16-bit integer, while NextTutorialStepArea and TutorialWayBlocker hold their step as the
    // enum Sim::TutorialStep, so comparing them may take a cast. The member also hides the enum's
    // plain name inside this struct.
    std::int16_t TutorialStep = 0;
    lockstep::FP TutorialStepTime;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(TutorialData, TutorialStep), RK_FIELD(TutorialData, TutorialStepTime)};
    }
    RK_COMPONENT_COMMON(TutorialData);
};

struct TutorialItemObjectPlaceHolder {
    static constexpr std::int32_t HashSeed = 509;
    static constexpr std::string_view TypeName = "Sim.TutorialItemObjectPlaceHolder";
    static constexpr bool Singleton = false;

    Sim::ItemType ItemType{};

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(TutorialItemObjectPlaceHolder, ItemType)};
    }
    RK_COMPONENT_COMMON(TutorialItemObjectPlaceHolder);
};

struct TutorialWayBlocker {
    static constexpr std::int32_t HashSeed = 521;
    static constexpr std::string_view TypeName = "Sim.TutorialWayBlocker";
    static constexpr bool Singleton = false;

    Sim::TutorialStep ActiveStep{};
    // The removal hook zeroes collection handles and does not follow entity references, so the
    // linked entity stays when this component leaves. Code that removes the blocker has to deal
    // with it as well if it should go too.
    lockstep::EntityRef LinkedBulletSponge;
    lockstep::FP DestroyTimer;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(TutorialWayBlocker, ActiveStep), RK_FIELD(TutorialWayBlocker, LinkedBulletSponge), RK_FIELD(TutorialWayBlocker, DestroyTimer)};
    }
    RK_COMPONENT_COMMON(TutorialWayBlocker);
};

struct VampireBatProjectile {
    static constexpr std::int32_t HashSeed = 523;
    static constexpr std::string_view TypeName = "Sim.VampireBatProjectile";
    static constexpr bool Singleton = false;

    std::int32_t ColliderEnabledFrame = 0;
    std::int32_t StateValue = 0;
    lockstep::Bool32 IsInitialLifeTimeEnd;
    lockstep::FP MoveSpeed;
    lockstep::FPVector2 TargetPosition;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(VampireBatProjectile, ColliderEnabledFrame), RK_FIELD(VampireBatProjectile, StateValue), RK_FIELD(VampireBatProjectile, IsInitialLifeTimeEnd), RK_FIELD(VampireBatProjectile, MoveSpeed), RK_FIELD(VampireBatProjectile, TargetPosition)};
    }
    RK_COMPONENT_COMMON(VampireBatProjectile);
};

// The 63 components in registration order.
using AllComponents = std::tuple<
    Aggro, AirDropBox, BehaviorAI, BoomerangProjectile, BounceBomb, BulletSponge, Character, CharacterRespawn, CheatDPSTracker, CheatIgnoreCount, CheatZeroCooldown, ClusterProjectile, CurveProjectile, DangerZone, DangerZoneImmunity, DoomBreathProjectile, DryadTurret, EntityListHolder, GrimoireSpawnIndicator, GrimoireTransferZone, Health, HomingProjectile, HookParrotProjectile, Item, ItemCrate, ItemCrateAppearance, ItemCrateWreckage, ItemEntityStockPool, Killmarker, KumihoFoxProjectile, Leader, MovementProcess, MummyComponent, NPC, NPCCamp, NPCCampManager, NPCEntityStockContainer, NPCEntityStockManager, NPCPlaceHolder, NextTutorialStepArea, Orbit, PatrolRoute, Player, Projectile, ProjectileGroup, ProjectileGroupFollower, ProjectileSkillActionExt, RoundData, SethAvatar, Sight, SnowQueenProjectile, SubObject, SubValue, TimeCheckProcess, Train, TurtleBomb, TutorialAIPlayerPlaceHolder, TutorialBossDestination, TutorialBushDestination, TutorialData, TutorialItemObjectPlaceHolder, TutorialWayBlocker, VampireBatProjectile>;

}  // namespace Sim
