// Pilot 109: the avatars (sub-object 10900) that both skills leave behind and that rush the
// nearest enemy with the passive row's second event row, the cutting dash of skill 10901 and the
// delayed strike circle of skill 10902 (sub-object 10902). The scripts and sub-objects register
// from this file, which the pilot table links through the class's destructor.
#include <fmt/format.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/HeapCollections.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/Configs.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/MatchStartChecks.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/ConfigTable.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

namespace {

// Layers 8, 16, 21 and 23 (the bodies skills hit), kinematic and dynamic bodies only.
constexpr std::int32_t kBodies = 6;
// Layers 11, 12 and 13 (the walls), every kind of collider.
constexpr std::int32_t kWallLayers = 0x3800;
constexpr std::int32_t kAllColliders = lockstep::HitAll;

constexpr std::int32_t kDashBeginEffect = 160;
constexpr std::int32_t kDashActiveEffect = 165;
constexpr std::int32_t kDashHitEffect = 124;
constexpr std::int32_t kStrikeBeginEffect = 162;
constexpr std::int32_t kAvatarAppearEffect = 163;
constexpr std::int32_t kAvatarRushEffect = 177;
constexpr std::int32_t kAvatarHitEffect = 178;
constexpr std::int32_t kAvatarEndEffect = 179;
constexpr std::int32_t kAvatarWarningEffect = 180;

// Raw values count in 1/65536, so 52424 is about 0.79993 and 78636 below is about 1.19989, each a
// hair under the rounded figure, while 163840 is exactly 2.5.
constexpr FP kSethStrikeUpperTime = FP::FromRaw(52424);   // 0.8 s
constexpr FP kStrikeAvatarRange = FP::FromRaw(78636);  // 1.2 beyond the circle
constexpr FP kAvatarSearchWidth = FP::FromRaw(163840);  // 2.5
// Multiplied by the tick's delta time and used as the LerpAngle factor, so this is a share of the
// remaining angle per second, not an angular speed.
constexpr FP kAvatarTurnRate = FP(20);
// Bounds both placement loops, so choosing a summon point takes a limited amount of work in a tick
// even when walls surround it.
constexpr std::int32_t kPlacementTries = 20;

// The order is the normal course of an avatar's life. OnUpdate runs one state per tick, and kEnded
// marks an avatar that is already spent although its entity may still receive calls.
constexpr std::int32_t kAppearing = 0, kSearching = 1, kWarning = 2, kRushing = 3, kEnded = 4;

// The match map's physics (its walls), or the entities alone where the asset database lacks the
// map (a summon point then only avoids entity walls; nothing throws in the tick).
lockstep::Physics2D& WallPhysics(Frame& f) {
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    return f.Physics(map ? map->Physics.get() : nullptr);
}

// Tests a circle around the point rather than the point itself, so an avatar gets some room.
// Placement and the rushing avatar's wall contact share this radius: changing it moves both where
// avatars may appear and how close to a wall a rush ends.
bool HitsWall(Frame& f, FPVector2 at) {
    return WallPhysics(f).OverlapAny(lockstep::Shape2D::Circle(Pilots::Seth::SummonsPreCheckRadius), at, FP::Zero, kWallLayers, kAllColliders);
}


// A Config value the avatar divides by: not above 0 (a missing key reads 0) is one error line
// and gives 0, which the caller treats as no movement.
FP PositiveConfig(std::string_view key) {
    // Read in the tick by each rushing avatar, so the error is keyed by the config name to keep a
    // bad value from filling the log.
    const FP value = Configs::Get(key);
    if (value > FP::Zero) return value;
    Diagnostics::LogErrorOnce(fmt::format("Seth.{}", key), fmt::format("[Seth] Config \"{}\" is not above 0: the avatar does not rush", key));
    return FP::Zero;
}

}  // namespace

// ---- the pilot: tuning and the two summon operations ----

namespace Pilots {

// Defined here and not in the header because the reference to this destructor is what links this
// file. Without it the static registrations at the end of the file could be left out of the
// program, and both skills and sub-objects would have no code.
Seth::~Seth() = default;

// These four are functions and not constants because their values come from the config table. The
// other tuning values of the class are used as plain constants.
FP Seth::W_CastingTime() { return Configs::Get("SethSkill2Delay"); }
FP Seth::SummonColliderRadius() { return Configs::Get("SethPassiveAttackRadius"); }
FP Seth::SummonsRushTime() { return Configs::Get("SethPassiveRushTime"); }
FP Seth::SummonsRushRange() { return Configs::Get("SethPassiveRushRange"); }

// Takes the actions from event index 1 of the passive skill stored in Player, which is why a
// caster without a Player gets no avatar. The position is the wanted point and maxDistance the
// largest random offset from it; the dash passes Seth's own position, the strike passes the
// circle's centre.
void Seth::CreateSethAvatar(Frame& f, Character& character, FPVector2 position, FP maxDistance) {
    const EntityRef self = character.EntityRef;
    const Player* player = f.TryGet<Player>(self);
    if (!player) return;
    const std::vector<SkillAction> actions = GetSkillActions(character, player->PilotPassive, 1);
    const FPVector2 at = GetSethAvaterCreatePosition(f, PositionOf(f, self), position, maxDistance);
    (void)SubObjects::Create(f, self, actions, Sim::SubObjectType::SethAvatar, at, FP::Zero, FP::Zero);
}

// Chooses between two searches: a random offset around a usable point, or a walk back towards the
// caster from a point that touches a wall.
FPVector2 Seth::GetSethAvaterCreatePosition(Frame& f, FPVector2 sourcePosition, FPVector2 summonsPosition, FP maxDistance) {
    // The equality test matters for the dash, which asks for an avatar at Seth's own position. If
    // he stands against a wall there, the walk back below would have no direction to follow, so
    // that case also takes the random search.
    if (!HitsWall(f, summonsPosition) || sourcePosition == summonsPosition) {
        for (std::int32_t i = 0; i < kPlacementTries; ++i) {
            // Each try draws two numbers from the frame's generator, first the angle and then the
            // distance. The order and number of draws are part of the simulation state: changing
            // either shifts the later random results of the match, and peers running different
            // code would drift apart.
            const FP angle = f.RNG().Next(FP::Zero, FP::Pi);
            const FP r = f.RNG().Next(FP::Zero, maxDistance);
            const FPVector2 offset = Utilities::GetUp(angle) * r;
            const FPVector2 candidate = summonsPosition + offset;
            const bool free = !HitsWall(f, candidate);
            const bool clearLine = !WallPhysics(f).Raycast(summonsPosition, offset.Normalized(), r, kWallLayers, kAllColliders).has_value();
            if (free || clearLine) return candidate;
        }
        // No try was accepted, so the wanted point itself is used and the caller still gets a
        // position.
        return summonsPosition;
    }
    // A unit vector, so each step below moves one unit towards the caster. With Seth at (0, 0), a
    // wanted point of (0, 5) and walls touching the circle at 5 and 4 but not at 3, the loop tests
    // 5, 4 and 3 and gives (0, 3).
    const FPVector2 towardsSeth = (summonsPosition - sourcePosition).Normalized();
    FPVector2 point = summonsPosition;
    for (std::int32_t i = 0; i < kPlacementTries; ++i) {
        if (!HitsWall(f, point)) break;
        point = point - towardsSeth;
    }
    return point;
}

}  // namespace Pilots

// ---- skill 1: the dash ----

// A dash of Q_RushRange in Q_RushTime along the aim that strikes each collidable character once
// (queried on frames whose number mod 3 is 1), then an avatar near the landing point at 299 ms
// and the end at 399 ms.
class Skill10901 final : public Skill {
public:
    // The blocks run in time line order: start, dash, landing, end. After the start, each step
    // looks up Character again by entity and does nothing when it is gone, because earlier steps
    // apply actions and create entities.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // The landing mark follows Q_RushTime, but the end mark of 399 below is a fixed number. A
        // rush time longer than that would put the landing after the exit, so the two must be
        // changed together.
        const std::int32_t rushMs = Utilities::ToMilliseconds(Pilots::Seth::Q_RushTime);
        if (IsTriggered(0, previous, current)) {
            // A caster without a Player skips just this block: it still dashes and strikes, but
            // leaves no avatar, since CreateSethAvatar needs the Player too.
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = Pilots::Seth::Q_RushTime;
            }
            Utilities::CreateEffect(f, kDashBeginEffect, EntityRef{}, PositionOf(f, self), FP::Zero, FP::Zero, self, false, false);
            Utilities::CreateEffect(f, kDashActiveEffect, self, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
        }
        // Strictly less, so the tick that reaches the landing mark no longer sets a dash velocity.
        // With a mark of 299, a tick ending at 266 still dashes and one ending at 300 goes
        // straight to the landing.
        if (current < rushMs) Dash(f, row, self);
        if (IsTriggered(rushMs, previous, current)) {
            // Wanted point and source are both Seth's position, which selects the random search
            // around him.
            if (Character* c = f.TryGet<Character>(self)) Pilots::Seth::CreateSethAvatar(f, *c, PositionOf(f, self), Pilots::Seth::SummonsCreateRangeByQ);
            if (Character* c = f.TryGet<Character>(self)) {
                // Dash wrote the velocity on earlier ticks; without this reset Seth would carry
                // that speed past the landing.
                c->Velocity = FPVector2{};
                c->CurrentSkillPositionLock = true;
            }
        }
        if (IsTriggered(399, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    // Sets the velocity for this tick and, on query frames, strikes what the box around Seth
    // overlaps. Who was struck is kept in a list on Seth's Character, so it lasts from one query
    // to the next.
    static void Dash(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        FP speed = Pilots::Seth::Q_RushRange / Pilots::Seth::Q_RushTime;
        Utilities::TryCorrectMoveSpeedError(f, c, Pilots::Seth::Q_RushRange, speed);
        const FP angle = c->CurrentSkillAngle;
        c->Velocity = Utilities::GetUp(angle) * speed;
        // Placed after the velocity is written, so the movement is refreshed on each dash tick
        // while the costlier query runs on frames 1, 4, 7 and so on.
        if (f.Number() % 3 != 1) return;
        // The table holds the full marker size: raw 131072 is 2.0 and gives a half of 1.0 on both
        // axes. A missing row gives a box of size zero.
        const FP half = row ? FP::FromRaw(row->MarkerSize.RawFP / 2) : FP::Zero;
        std::array<SkillAction, kMaxActions> buffer{};
        const std::int32_t n = SkillScripts::EventActions("Seth", f, row, *c, 0, buffer);
        // Copies the first n actions; unlike Span in ScriptHelpers.h nothing clamps n here, so
        // EventActions must return a count between 0 and kMaxActions.
        const std::vector<SkillAction> actions(buffer.begin(), buffer.begin() + n);
        const std::vector<lockstep::Hit2D> hits = Utilities::SkillOverlapShape(f, PositionOf(f, self), angle, lockstep::Shape2D::Box({half, half}),
                                                                               Projectiles::kHittableLayerMask, kBodies);
        for (const lockstep::Hit2D& hit : hits) {
            const EntityRef e = hit.Entity;
            if (!e.IsValid() || e == self) continue;
            // Looked up anew for each hit, because the actions applied to the previous one may
            // have changed or removed either character.
            Character* seth = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            // There is no team test of its own here, unlike in the strike circle: whom the dash
            // can strike is left to IsCollidable, which receives Seth as the other party.
            if (!seth || !target || !IsCollidable(f, *target, seth)) continue;
            lockstep::HeapList<EntityRef> affected;
            // The list is allocated on the first hit that needs it, and later queries resolve the
            // same one. A target struck on frame 4 is therefore skipped on frame 7, and one that
            // appears twice in a single query is struck once.
            if (!f.TryResolveList(seth->FireAffectedEntities(), affected)) {
                seth->SetFireAffectedEntities(f.AllocateList<EntityRef>(8));
                affected = f.ResolveList(seth->FireAffectedEntities());
            }
            if (affected.Contains(e)) continue;
            SkillScripts::ProcessSkillActions(f, *target, self, actions);
            Utilities::CreateEffect(f, kDashHitEffect, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, self, false, false);
            // Seth and his list are resolved again before adding, since the actions just applied
            // may have affected him as well. If either is gone, the target is not recorded.
            if (Character* again = f.TryGet<Character>(self); again && f.TryResolveList(again->FireAffectedEntities(), affected)) affected.Add(e);
        }
    }
};

// ---- skill 2: the delayed strike ----

// The cast at 0 ms, the strike circle at the aimed point at 200 ms (it strikes after
// "SethSkill2Delay"), the end at 300 ms.
class Skill10902 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kSethStrikeUpperTime;
            }
            // The aimed point is Seth's position plus the aim direction times the aimed distance,
            // so a distance of 3 puts the effect three units from him.
            const FPVector2 point = PositionOf(f, self) + Utilities::GetUp(character.CurrentSkillAngle) * character.CurrentSkillDistance;
            Utilities::CreateEffect(f, kStrikeBeginEffect, EntityRef{}, point, FP::Zero, FP::Zero, self, false, false);
            f.Events().PositionSoundEventByType(Sim::SoundType::Seth_Skill_02_Casting, self, point);
        }
        if (IsTriggered(200, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) {
                // Worked out from where Seth stands at this mark; the point of the 0 ms mark is
                // not stored.
                const FPVector2 point = PositionOf(f, self) + Utilities::GetUp(c->CurrentSkillAngle) * c->CurrentSkillDistance;
                std::array<SkillAction, kMaxActions> buffer{};
                const std::int32_t n = SkillScripts::EventActions("Seth", f, row, *c, 0, buffer);
                // The whole marker size becomes the circle's radius, whereas the dash halves it.
                // The same raw 131072 gives a radius of 2.0 here.
                const FP size = row ? FP::FromRaw(row->MarkerSize.RawFP) : FP::Zero;
                if (SubObject* zone = SubObjects::Create(f, self, std::span<const SkillAction>(buffer.data(), static_cast<std::size_t>(n)),
                                                         Sim::SubObjectType::SethWZone, point, FP::Zero, FP::Zero)) {
                    // Set after Create, so these values replace whatever creation left in the two
                    // fields. The countdown starts at this mark: with a delay of 0.5 s the strike
                    // comes about 700 ms after the cast, when the skill itself has already ended
                    // at 300 ms.
                    zone->LifeTime = Pilots::Seth::W_CastingTime();
                    zone->SubSize = size;
                }
            }
        }
        if (IsTriggered(300, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// The strike circle (10902): counts its life down while it is above 0 and strikes once it falls
// below 0 (a life of exactly 0 never strikes); the base OnCreate (enemies).
class SubObjects10902 final : public SubObjects {
public:
    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        if (subObject.LifeTime > FP::Zero) subObject.LifeTime = subObject.LifeTime - f.DeltaTime();
        if (subObject.LifeTime >= FP::Zero) return;
        // Must come before Destroy, because OnAction still reads the sub-object and its transform.
        OnAction(f, entity, subObject, transform);
        f.Destroy(entity);
    }

    // Every enemy in the circle gets the actions; the shoot sound once when any was hit; then an
    // avatar near the circle and half a second of forced sight on Seth, hit or not.
    void OnAction(Frame& f, EntityRef, SubObject& subObject, lockstep::Transform2D& transform) const override {
        // Source, position, size and actions are copied first, so nothing below reads the
        // sub-object or transform again once actions have been applied or the avatar has been
        // created.
        const EntityRef source = subObject.Source;
        const FPVector2 at = transform.Position;
        const FP size = subObject.SubSize;
        const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        const std::vector<lockstep::Hit2D> hits =
            Utilities::SkillOverlapShape(f, at, FP::Zero, lockstep::Shape2D::Circle(size), Projectiles::kHittableLayerMask, kBodies);
        bool hit = false;
        for (const lockstep::Hit2D& h : hits) {
            if (!h.Entity.IsValid() || h.Entity == source) continue;
            const Character* sourceCharacter = f.TryGet<Character>(source);
            Character* target = f.TryGet<Character>(h.Entity);
            // The null tests come first because the team test dereferences both characters. If
            // Seth's Character is gone, no target is struck.
            if (!sourceCharacter || !target || !IsEnemyTeam(*sourceCharacter, target->Team) || !IsCollidable(f, *target, sourceCharacter)) continue;
            SkillScripts::ProcessSkillActions(f, *target, source, std::span<const SkillAction>(actions));
            hit = true;
        }
        if (hit) f.Events().PositionSoundEventByType(Sim::SoundType::Seth_Skill_02_Shoot, source, at);
        // The offset limit is the circle's radius plus about 1.2: a radius of 2 lets the avatar
        // appear up to about 3.2 from the centre.
        if (Character* seth = f.TryGet<Character>(source)) Pilots::Seth::CreateSethAvatar(f, *seth, at, size + kStrikeAvatarRange);
        if (Sight* sight = f.TryGet<Sight>(source)) sight->ForceVisibleTime = Consts::ForceVisibleTime;
    }
};

// The avatar (10900): appears (0), searches (1), warns (2), rushes (3) and ends (4) in its
// Sim::SethAvatar; its trigger is off until the rush.
class SubObjects10900 final : public SubObjects {
public:
    // The base OnCreate runs first so that the life, rotation and collider set here are the ones
    // that remain.
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        const EntityRef self = subObject.EntityRef;
        const EntityRef owner = subObject.Source;
        subObject.LifeTime = Pilots::Seth::SummonsLifeTime;
        transform.Rotation = FP::Pi;  // facing down
        const FPVector2 at = transform.Position;
        if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(self)) {
            // Radius zero and disabled until the warning ends, so an appearing, searching or
            // warning avatar touches nothing. It is a trigger, so contacts reach OnTriggerEnter2D
            // during the rush.
            collider->Shape = lockstep::Shape2D::Circle(FP::Zero);
            collider->IsTrigger = true;
            collider->Disabled = true;
            f.MarkMoved(self);
        }
        // Holds the state and target that OnUpdate and OnTriggerEnter2D work on; both return at
        // once without it. The effect after it uses copied values and no component reference.
        f.Add(self, SethAvatar{});
        Utilities::CreateEffect(f, kAvatarAppearEffect, EntityRef{}, at, FP::Zero, FP::Zero, owner, false, false);
    }

    // A state machine that runs one case per tick, so a change of state takes effect on the next
    // tick. SubTime is the stopwatch of the current state and is set to zero at each change up to
    // the rush, while LifeTime runs on through all of them.
    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SethAvatar* avatar = f.TryGet<SethAvatar>(entity);
        if (!avatar) return;
        const FP dt = f.DeltaTime();
        const EntityRef owner = subObject.Source;
        if (subObject.LifeTime > FP::Zero) subObject.LifeTime = subObject.LifeTime - dt;
        switch (avatar->State) {
            case kAppearing:
                subObject.SubTime = subObject.SubTime + dt;
                if (subObject.SubTime > Pilots::Seth::SummonsCreateTime) {
                    avatar->State = kSearching;
                    subObject.SubTime = FP::Zero;
                }
                break;
            case kSearching: {
                const Character* sourceCharacter = f.TryGet<Character>(owner);
                FPVector2 enemy;
                const FP range = Pilots::Seth::SummonsRushRange();
                // Looks slightly further than the rush goes: with a range of 5 and a check radius
                // of 0.5, an enemy 5.4 away still starts an attack.
                if (sourceCharacter &&
                    Utilities::TryGetNearestEnemyPositionWithWall(f, transform, *sourceCharacter, range + Pilots::Seth::SummonsPreCheckRadius,
                                                                  kAvatarSearchWidth, enemy)) {
                    const FP angle = Utilities::GetAngle(enemy - transform.Position);
                    avatar = f.TryGet<SethAvatar>(entity);
                    avatar->State = kWarning;
                    // The target lies at the full rush range in the enemy's direction, not on the
                    // enemy. From (0, 0) with a range of 5, an enemy at (0, 2) gives (0, 5), so
                    // the rush carries on past it. It is fixed now, so an enemy that moves during
                    // the warning can step out of the way.
                    avatar->TargetPosition = transform.Position + Utilities::GetUp(angle) * range;
                    subObject.SubTime = FP::Zero;
                    Utilities::CreateEffect(f, kAvatarWarningEffect, EntityRef{}, transform.Position, angle, FP::Zero, owner, false, false);
                }
                break;
            }
            case kWarning: {
                subObject.SubTime = subObject.SubTime + dt;
                if (subObject.SubTime > Pilots::Seth::SummonsAttackWarningTime) {
                    avatar->State = kRushing;
                    subObject.SubTime = FP::Zero;
                    if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(entity)) {
                        // The collider gets its real radius and is enabled together with the
                        // change to kRushing, the one state in which OnTriggerEnter2D acts.
                        collider->Disabled = false;
                        collider->Shape = lockstep::Shape2D::Circle(Pilots::Seth::SummonColliderRadius());
                    }
                    f.MarkMoved(entity);
                    Utilities::CreateEffect(f, kAvatarRushEffect, entity, transform.Position, transform.Rotation, FP::Zero, owner, false, false);
                }
                // Outside the timer test, so the avatar turns on each warning tick including the
                // last. With a tick of 1/30 s the factor is 20/30, which takes a remaining 90
                // degrees down to 30. The rush steers by TargetPosition and does not change the
                // rotation.
                const FP wanted = Utilities::GetAngle(f.Get<SethAvatar>(entity)->TargetPosition - transform.Position);
                transform.Rotation = lockstep::FPMath::LerpAngle(transform.Rotation, wanted, dt * kAvatarTurnRate);
                f.MarkMoved(entity);
                break;
            }
            case kRushing: {
                subObject.SubTime = subObject.SubTime + dt;
                const FP rushTime = PositiveConfig("SethPassiveRushTime");
                // A rush time of 0 gives speed 0 instead of a division by zero, and since SubTime
                // is then already above 0, the avatar ends on its first rushing tick. Otherwise a
                // range of 6 in 0.3 s is 20 units a second.
                const FP speed = rushTime > FP::Zero ? Pilots::Seth::SummonsRushRange() / rushTime : FP::Zero;
                subObject.Velocity = (avatar->TargetPosition - transform.Position).Normalized() * speed;
                transform.Position += subObject.Velocity * dt;
                f.MarkMoved(entity);
                if (subObject.SubTime > rushTime) {
                    End(f, entity, subObject, transform.Position);
                    // Leaving here matters: End has set kEnded, which the life test below does not
                    // exclude, so an avatar whose life had also run out would be ended a second
                    // time with a second effect.
                    return;
                }
                break;
            }
            default: return;
        }
        // Read after the switch, so an avatar that found an enemy on this very tick already counts
        // as warning and outlives its LifeTime. A warning or rushing avatar finishes its attack;
        // an appearing or searching one ends here.
        const std::int32_t state = f.Get<SethAvatar>(entity)->State;
        if (subObject.LifeTime <= FP::Zero && state != kWarning && state != kRushing) End(f, entity, subObject, transform.Position);
    }

    // While rushing: a wall (a static contact with a wall within the free-space radius) ends the
    // avatar; the first collidable character other than Seth gets its actions and ends it.
    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, SubObject& subObject) const override {
        const EntityRef self = info.Entity;
        SethAvatar* avatar = f.TryGet<SethAvatar>(self);
        if (!avatar || avatar->State != kRushing) return;
        const auto* transform = f.TryGet<lockstep::Transform2D>(self);
        if (!transform) return;
        // Position and rotation are copied before any actions apply, and the effects below use the
        // copies.
        const FPVector2 at = transform->Position;
        const FP rotation = transform->Rotation;
        if (info.IsStatic) {
            // A static contact that is not near a wall layer is ignored and the rush goes on.
            if (HitsWall(f, at)) {
                avatar->State = kEnded;
                f.Destroy(self);
            }
            return;
        }
        const EntityRef owner = subObject.Source;
        const Character* sourceCharacter = f.TryGet<Character>(owner);
        Character* target = f.TryGet<Character>(info.Other);
        if (!target || info.Other == owner || !IsCollidable(f, *target, sourceCharacter)) return;
        // Ended before the actions apply, so a second contact of this tick finds it spent.
        avatar->State = kEnded;
        const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        SkillScripts::ProcessSkillActions(f, *target, owner, std::span<const SkillAction>(actions));
        Utilities::CreateEffect(f, kAvatarHitEffect, EntityRef{}, at, rotation, FP::Zero, owner, false, false);
        Utilities::CreateEffect(f, kAvatarEndEffect, EntityRef{}, at, FP::Zero, FP::Zero, owner, false, false);
        f.Destroy(self);
    }

private:
    // The common end for a finished rush and a spent life. The state is set first, so a trigger
    // call that still arrives for this entity finds it no longer rushing; the source is read
    // before the entity is destroyed.
    static void End(Frame& f, EntityRef entity, const SubObject& subObject, FPVector2 at) {
        if (SethAvatar* avatar = f.TryGet<SethAvatar>(entity)) avatar->State = kEnded;
        Utilities::CreateEffect(f, kAvatarEndEffect, EntityRef{}, at, FP::Zero, FP::Zero, subObject.Source, false, false);
        f.Destroy(entity);
    }
};

// The number is the table id each class answers to. 10902 appears as a skill and as a sub-object;
// the two are registered as different kinds and do not clash.
RK_REGISTER_SKILL(Skill10901, 10901);
RK_REGISTER_SKILL(Skill10902, 10902);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects10900);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects10902);

// ---- the match-start check: the avatar's rush divides by SethPassiveRushTime ----

namespace {

// Adds an error when a player in the match uses this pilot and the configured rush time is 0 or
// negative. Matches without the pilot are not checked.
void CheckSethRushTime(const RuntimeConfig& config, const Tables&, const lockstep::AssetDatabase&, std::vector<std::string>& errors) {
    bool plays = false;
    for (const RuntimeConfig::Player& p : config.Players) plays = plays || p.PilotType == Sim::PilotType::Seth;
    if (!plays) return;
    const auto& table = Tables::Config();
    const ::ConfigTableRow* row = table ? (*table)["SethPassiveRushTime"] : nullptr;
    // A missing table or key adds no error here; PositiveConfig handles that case during the
    // match. The test is on the raw value, so the smallest positive one, raw 1, passes.
    if (row && row->Value.RawFP <= 0)
        errors.push_back(fmt::format(
            "Config key \"SethPassiveRushTime\" is {} raw: pilot 109's avatars rush SethPassiveRushRange / SethPassiveRushTime a second, so it "
            "must be above 0",
            row->Value.RawFP));
}

// The comma expression registers the check while static objects are initialised and then yields
// true; the variable exists just to give that call a place to run.
[[maybe_unused]] const bool gCheckRegistered = (RegisterMatchStartCheck("abilities.pilot109", &CheckSethRushTime), true);

}  // namespace

}  // namespace Sim
