// The NPC monsters' skills: the shield NPC's dash (90101) and shield throw (90102), the robot-power
// NPC's gear shot (90201) and gear drop (90202), the boss's beam (90301), rush (90302) and ground
// slam (90303); the falling gear and the returning shield.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "sim/abilities/NPCs.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/enums/Effect.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using E = Enums::Effect;

namespace {

// Start offsets of the thrown shield and of the gear and beam shots (1.3).
constexpr FP kShieldOffset = FP::FromRaw(32768);
// Raw values count 65536ths: 32768 above is 0.5, and 85196 is just under 1.3.
constexpr FP kShotOffset = FP::FromRaw(85196);

// Holds the actions by value in a fixed buffer, so a list can be returned and kept as a local
// without an allocation.
struct ActionList {
    std::array<SkillAction, kMaxActions> Items{};
    std::int32_t Count = 0;
    // The span covers only the first Count items and points into this object, so the list must
    // outlive it. Callers keep the list in a named local for that reason.
    std::span<const SkillAction> View() const { return std::span<const SkillAction>(Items.data(), static_cast<std::size_t>(Count)); }
};

// The actions of the skill's first event row at the NPC's level (the skill slot's level for a
// character that is no NPC).
ActionList GetActions(Frame& f, const ::SkillTableRow* row, const Character& character) {
    // A missing row or event gives a list with Count 0, whose View is an empty span, so callers
    // need no check of their own.
    ActionList out;
    if (!row) return out;
    const ::SkillEventTableRow* event = SkillEventTableExtension::GetSkillEventRow(row, 0);
    if (!event) return out;
    // The slot's level is only the fallback: when the entity has an NPC component, its Level
    // replaces it.
    std::int32_t level = character.CurrentSkillLevel;
    if (const NPC* npc = f.TryGet<NPC>(character.EntityRef)) level = npc->Level;
    // The call writes the actions into Items and returns how many there are; Count must stay
    // within kMaxActions or View would reach past the array.
    out.Count = SkillScripts::GetSkillActions(f, character, *event, character.CurrentSkillID, level, character.CurrentSkillType,
                                              out.Items);
    return out;
}


void MakeEffect(Frame& f, E type, EntityRef target, FPVector2 position, FP rotation, EntityRef source = EntityRef{}) {
    Utilities::CreateEffect(f, static_cast<std::int32_t>(type), target, position, rotation, FP::Zero, source, false, false);
}

void Sound(Frame& f, const char* path, EntityRef entity) { f.Events().TransformSoundEvent(path, entity); }

// Effect at the character's position, turned to the skill angle.
void EffectOnSelf(Frame& f, E type, const Character& character) {
    MakeEffect(f, type, character.EntityRef, PositionOf(std::as_const(f), character.EntityRef), character.CurrentSkillAngle);
}

// Skill90102 is the one skill here that releases the position lock again while it runs, 300 ms
// after its throw.
void Lock(Character& character) {
    character.CurrentSkillPositionLock = true;
    character.CurrentSkillRotationLock = true;
}

// The rush: velocity along the NPC's facing at distance / time, and on every tick whose number
// is divisible by 3 a box of the attack size that hits each enemy collidable character once.
void Rush(Frame& f, const ::SkillTableRow* row, Character& character, FP boxSize, FP distance, FP time) {
    // The reference is copied because it stays usable after hits have changed the frame, whereas
    // component pointers are looked up again for each target.
    const EntityRef self = character.EntityRef;
    Transform2D* t = f.TryGet<Transform2D>(self);
    if (!t) return;
    // Set on every tick of the rush, before the early return below, so the speed also holds on
    // ticks without a hit test. The shield NPC gets 8.3992 / 1, about 8.4 per second; the boss
    // gets 7.1993 / 0.49995, about 14.4. A zero time gives zero speed instead of a division by
    // zero.
    character.Velocity = Utilities::GetUp(t->Rotation) * (time != FP::Zero ? distance / time : FP::Zero);
    // The number is the frame's, not the rush's own count, so the first hit test can come up to
    // two ticks after the rush begins. A rush starting on tick 100 tests first on 102, then on
    // 105.
    if (f.Number() % 3 != 0) return;
    const FPVector2 position = t->Position;
    // The vector is borrowed scratch memory that QueryEntities fills through the lease; targets is
    // a read-only name for the same vector and must not be used after the lease ends.
    auto targetsLease = rk::ThreadScratch<EntityRef>().Borrow();
    const std::vector<EntityRef>& targets = *targetsLease;
    QueryEntities(f, position, t->Rotation, lockstep::Shape2D::Box({boxSize, boxSize}), Projectiles::kHittableLayerMask,
                  Projectiles::kBodyQueryOptions, *targetsLease);
    const ActionList actions = GetActions(f, row, character);
    for (const EntityRef target : targets) {
        // The rushing NPC can be in its own box, and a target found by the query may be gone by
        // its turn because of an earlier hit.
        if (target == self || !f.Exists(target)) continue;
        // Both characters are fetched anew for each target, since ProcessSkillActions receives the
        // whole frame and a pointer from the previous pass may no longer hold.
        Character* source = f.TryGet<Character>(self);
        Character* hit = f.TryGet<Character>(target);
        if (!source || !hit || !f.Has<Transform2D>(target)) continue;
        if (!IsEnemyTeam(f, *source, target) || !IsCollidable(f, *hit, source)) continue;
        lockstep::HeapList<EntityRef> affected;
        // The list of characters already hit lives on the character, not in this call, because the
        // rush spans many ticks. It is allocated on first need; if the new list cannot be resolved
        // either, the remaining targets are dropped for this tick, as hits could not be
        // remembered.
        if (!f.TryResolveList(source->FireAffectedEntitiesPtr, affected)) {
            source->FireAffectedEntitiesPtr = f.AllocateList<EntityRef>(8);
            if (!f.TryResolveList(source->FireAffectedEntitiesPtr, affected)) return;
        }
        bool already = false;
        // A linear search that stops at the first match. A target inside the box on ticks 102 and
        // 105 is added on 102 and found on 105, so the actions reach it once.
        for (std::int32_t i = 0; i < affected.Count() && !already; ++i) already = affected[i] == target;
        if (already) continue;
        // Recorded before the actions run, so the entry is there whatever the hit does to the
        // target.
        affected.Add(target);
        SkillScripts::ProcessSkillActions(f, *hit, self, actions.View());
        // The actions may have removed the target, and its position can be read only while it
        // exists.
        if (f.Exists(target)) MakeEffect(f, E::Hit_Blunt_Offset, EntityRef{}, PositionOf(std::as_const(f), target), FP::Zero);
    }
}

// A shot of the row's projectile from the character along the skill angle and distance.
Projectile* Shoot(Frame& f, const ::SkillTableRow* row, Character& character, FP offset) {
    // GetActions accepts a null row, but ProjectileID below is read from it. Null therefore means
    // that no shot was made, which Skill90102 uses to end itself.
    if (!row) return nullptr;
    const ActionList actions = GetActions(f, row, character);
    return Projectiles::Create(f, character.EntityRef, row->ProjectileID, actions.View(), character.CurrentSkillAngle,
                               character.CurrentSkillDistance, offset, EntityRef{});
}

// The result can be null, so callers test it before they set LifeTime or SubValue.
SubObject* Place(Frame& f, const Character& character, const ActionList& actions, Sim::SubObjectType type, FPVector2 position) {
    return SubObjects::Create(f, character.EntityRef, actions.View(), type, position, FP::Zero, FP::Zero);
}

}  // namespace

// Shield NPC, dash: the marker at 0, the rush from 800 to 1800 ms, the end at 1900.
class Skill90101 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        using N = NPCs::ShieldNPC;
        // The 1000 is RushTimeSeconds written in milliseconds. The two must change together, since
        // the speed comes from RushTimeSeconds and the length of the rush from this value.
        constexpr std::int32_t rushEnd = N::RushDelayMilliseconds + 1000;  // RushTimeSeconds
        // The one-off steps go through IsTriggered with the previous and current times, so a step
        // still fires when a tick jumps over its exact millisecond.
        if (IsTriggered(0, previous, current)) {
            Lock(character);
            EffectOnSelf(f, E::Npc_Dash_Marker, character);
            Sound(f, "NPCs/sfx_npc01_skill01_casting", character.EntityRef);
        }
        if (IsTriggered(N::RushDelayMilliseconds, previous, current)) {
            EffectOnSelf(f, E::Npc01_Skill01_Begin, character);
            Sound(f, "NPCs/sfx_npc01_skill01_shoot", character.EntityRef);
        }
        // A plain range test, not a trigger, because Rush has to run on each tick. The end is
        // exclusive: 1799 still rushes, 1800 does not.
        if (current >= N::RushDelayMilliseconds && current < rushEnd)
            Rush(f, row, character, N::RushAttackBoxSize, N::RushDistanceMeter, N::RushTimeSeconds);
        // A tick that reaches 1900 is past the rush range, so no hit was processed in this call
        // and character can be used directly.
        if (IsTriggered(rushEnd + 100, previous, current)) ExitSkill(f, character, Sim::ExitSkillCause::None);
    }
};

// Shield NPC, shield throw: the shield leaves at 699 ms; the skill ends with the shield
// projectile, and its end (for any cause) brings the shield back.
class Skill90102 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        // The delay of 0.6999 s is cut to 699 ms, so the position lock below is released at 999.
        const std::int32_t throwAt = Utilities::ToMilliseconds(NPCs::ShieldNPC::ShieldThrowDelay);
        if (IsTriggered(0, previous, current)) Lock(character);
        if (IsTriggered(throwAt, previous, current)) {
            // Copied before the shot, which may change the frame; after it the character is looked
            // up again through this reference.
            const EntityRef self = character.EntityRef;
            Sound(f, "NPCs/sfx_npc01_skill02_shoot", self);
            f.Events().NPCExtraEvent(self, Sim::NPCExtraEvent::ShieldDestroy);
            // Without its shield the throw would never end: a shot that cannot be made ends it.
            if (!Shoot(f, row, character, kShieldOffset)) {
                // There is no timed end in this skill: normally NPC_Shield::OnBeforeDestroy ends
                // it, which needs a projectile. The return skips the unlock below, since the skill
                // is already over.
                if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
                return;
            }
        }
        // Only the position is released while the shield is still out; the rotation lock stays
        // set.
        if (IsTriggered(throwAt + 300, previous, current)) character.CurrentSkillPositionLock = false;
    }
    // The event is sent without checking whether the shield had left, so an exit before 699 ms
    // raises ShieldCreate with no ShieldDestroy before it.
    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        f.Events().NPCExtraEvent(character.EntityRef, Sim::NPCExtraEvent::ShieldCreate);
    }
};

// Robot-power NPC, gear shot at 600 ms, end at 700.
class Skill90201 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        constexpr std::int32_t shot = NPCs::RobotPowerNPC::GearProjectileDelayMilliseconds;
        if (IsTriggered(shot, previous, current)) {
            const EntityRef self = character.EntityRef;
            // The result can be ignored here, unlike in Skill90102: the end is timed, so the skill
            // finishes at 700 even without a projectile.
            Shoot(f, row, character, kShotOffset);
            Sound(f, "NPCs/sfx_npc02_skill01_shoot", self);
        }
        // One long tick can cover both 600 and 700, so the character is fetched again after the
        // shot.
        if (IsTriggered(shot + 100, previous, current))
            if (Character* c = f.TryGet<Character>(character.EntityRef)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};

// Robot-power NPC, gear drop: the range marker and the falling gear at 500 ms where the skill
// aims, the end at 999 (the gear's fall time plus 100).
class Skill90202 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        using N = NPCs::RobotPowerNPC;
        if (IsTriggered(0, previous, current)) {
            // Only the position is locked, not the rotation.
            character.CurrentSkillPositionLock = true;
            MakeEffect(f, E::Npc02_Skill02_Begin, character.EntityRef, PositionOf(std::as_const(f), character.EntityRef), FP::Zero);
            Sound(f, "NPCs/sfx_npc02_skill02_casting", character.EntityRef);
        }
        if (IsTriggered(500, previous, current)) {
            // The landing point is worked out at 500 ms from the angle and distance of that
            // moment, not those at the start. From (2, 1) with an up direction of (0, 1) and a
            // distance of 4 it is (2, 5).
            const FPVector2 p = PositionOf(std::as_const(f), character.EntityRef) + Utilities::GetUp(character.CurrentSkillAngle) * character.CurrentSkillDistance;
            const ActionList actions = GetActions(f, row, character);
            if (SubObject* marker = Place(f, character, actions, Sim::SubObjectType::CircularFillingRange, p)) {
                // The same time as the gear's fall, so the marker on the ground runs out as the
                // gear lands.
                marker->LifeTime = N::DropDownGearTime;
                // The marker takes a diameter, 3 * 2 = 6, while the gear below takes the radius 3
                // that its landing query uses. Both describe the same circle.
                marker->SubValue = N::DropDownGearRangeMeter * FP(2);
            }
            // Only the radius is set, because SubObjects90202::OnCreate gives the gear its
            // LifeTime.
            if (SubObject* gear = Place(f, character, actions, Sim::SubObjectType::NPCDropDownGear, p)) gear->SubValue = N::DropDownGearRangeMeter;
        }
        // Counted from the start of the skill: 899 + 100 = 999. The gear placed at 500 lands near
        // 1399, after the skill has ended, so its landing relies on the source and actions kept in
        // the sub-object and not on the running skill.
        if (IsTriggered(Utilities::ToMilliseconds(N::DropDownGearTime) + 100, previous, current))
            if (Character* c = f.TryGet<Character>(character.EntityRef)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};

// Boss, beam: the markers at 0, the shot at 600 ms, the end at 900.
class Skill90301 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        if (IsTriggered(0, previous, current)) {
            // The markers take the skill angle now and the shot reads it again at 600, so they
            // agree only while the angle stays the same in between.
            Lock(character);
            EffectOnSelf(f, E::Boss_Laser_Marker, character);
            EffectOnSelf(f, E::Boss01_Skill01_Begin, character);
        }
        if (IsTriggered(600, previous, current)) {
            const EntityRef self = character.EntityRef;
            Shoot(f, row, character, kShotOffset);
            Sound(f, "NPCs/sfx_npc03_skill01_shoot", self);
        }
        // Fetched again because the shot at 600 may run in the same call when a tick is long.
        if (IsTriggered(900, previous, current))
            if (Character* c = f.TryGet<Character>(character.EntityRef)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};

// Boss, rush: the marker at 0, the rush from 800 to 1299 ms, standing until the end at 2199.
class Skill90302 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        using N = NPCs::BossNPC;
        // 0.49995 s is cut to 499 ms, so the rush range is 800 to 1298 inclusive.
        const std::int32_t rushTime = Utilities::ToMilliseconds(N::RushTimeSeconds);
        const std::int32_t rushEnd = N::RushDelayMilliseconds + rushTime;
        if (IsTriggered(0, previous, current)) {
            Lock(character);
            EffectOnSelf(f, E::Boss_Dash_Marker, character);
            Sound(f, "NPCs/sfx_npc03_skill02_casting", character.EntityRef);
        }
        if (IsTriggered(N::RushDelayMilliseconds, previous, current)) {
            EffectOnSelf(f, E::Boss01_Skill02_Begin, character);
            Sound(f, "NPCs/sfx_npc03_skill02_shoot", character.EntityRef);
        }
        if (current >= N::RushDelayMilliseconds && current < rushEnd)
            Rush(f, row, character, N::RushAttackBoxSize, N::RushDistanceMeter, N::RushTimeSeconds);
        // 2 * 800 + 499 + 100 = 2199, which leaves 900 ms between the end of the rush and the end
        // of the skill.
        if (IsTriggered(2 * N::RushDelayMilliseconds + rushTime + 100, previous, current))
            if (Character* c = f.TryGet<Character>(character.EntityRef)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};

// Boss, ground slam: the range marker at 0, the warning at 1049 ms, the slam within DistanceMin
// at 1199, the end at 1399.
class Skill90303 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        using N = NPCs::BossNPC;
        const EntityRef self = character.EntityRef;
        // The table stores the radius as a raw fixed-point number. Without a row it is zero, which
        // shrinks both the marker and the slam's circle to nothing.
        const FP r = row ? FP::FromRaw(row->DistanceMin.RawFP) : FP::Zero;
        const std::int32_t slam = Utilities::ToMilliseconds(N::HitGroundAttackTime);
        if (IsTriggered(0, previous, current)) {
            Lock(character);
            const ActionList actions = GetActions(f, row, character);
            // The marker is sized and timed from the same values as the slam: a radius of 4 gives
            // a SubValue of 8, and its LifeTime runs out at the slam. A change to one side must be
            // made to the other.
            if (SubObject* marker = Place(f, character, actions, Sim::SubObjectType::CircularFillingRange, PositionOf(std::as_const(f), self))) {
                marker->SubValue = r * FP(2);
                marker->LifeTime = N::HitGroundAttackTime;
            }
            Sound(f, "NPCs/sfx_npc03_skill03_casting", self);
        }
        if (IsTriggered(slam - 150, previous, current)) MakeEffect(f, E::Boss01_Skill03_Begin, self, PositionOf(std::as_const(f), self), FP::Zero, self);
        if (IsTriggered(slam, previous, current)) {
            // The actions are read anew at the slam; the list built at 0 was only for the marker
            // and ended with that call.
            const ActionList actions = GetActions(f, row, character);
            auto targetsLease = rk::ThreadScratch<EntityRef>().Borrow();
            const std::vector<EntityRef>& targets = *targetsLease;
            // The circle is centred on the boss's position at the slam, while the marker was
            // placed at its position at 0.
            QueryEntities(f, PositionOf(std::as_const(f), self), FP::Zero, lockstep::Shape2D::Circle(r), Projectiles::kHittableLayerMask,
                          Projectiles::kBodyQueryOptions, *targetsLease);
            for (const EntityRef target : targets) {
                if (target == self || !f.Exists(target)) continue;
                // The boss is fetched for each target, since an earlier hit may have changed the
                // frame. It may be null, and is then passed on to IsCollidable as such. This loop
                // does not compare teams itself, as Rush does.
                Character* boss = f.TryGet<Character>(self);
                Character* hit = f.TryGet<Character>(target);
                if (!hit || !f.Has<Transform2D>(target) || !IsCollidable(f, *hit, boss)) continue;
                SkillScripts::ProcessSkillActions(f, *hit, self, actions.View());
                if (f.Exists(target)) MakeEffect(f, E::Hit_Blunt_Offset, EntityRef{}, PositionOf(std::as_const(f), target), FP::Zero);
            }
            // Outside the loop, so it plays once per slam, also when nobody was hit.
            Sound(f, "NPCs/sfx_npc03_skill03_shoot", self);
        }
        if (IsTriggered(slam + 200, previous, current))
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};

RK_REGISTER_SKILL(Skill90101, 90101);
// The id has to match the 90102 that NPC_Shield::OnBeforeDestroy compares with CurrentSkillID;
// otherwise the returning shield would not end the throw.
RK_REGISTER_SKILL(Skill90102, 90102);
RK_REGISTER_SKILL(Skill90201, 90201);
RK_REGISTER_SKILL(Skill90202, 90202);
RK_REGISTER_SKILL(Skill90301, 90301);
RK_REGISTER_SKILL(Skill90302, 90302);
RK_REGISTER_SKILL(Skill90303, 90303);

// ---- the falling gear ----

void SubObjects90202::OnCreate(Frame& f, EntityRef source, SubObject& subObject, Transform2D& transform) const {
    // The base runs first so that the LifeTime set after it is the one that stays.
    SubObjects::OnCreate(f, source, subObject, transform);
    subObject.LifeTime = NPCs::RobotPowerNPC::DropDownGearTime;
}

void SubObjects90202::OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, Transform2D& transform) const {
    // The tick that brings the time to zero or below goes on to the landing in the same call. With
    // 0.05 left and ticks of 0.03, the first leaves 0.02 and returns; the second leaves -0.01 and
    // lands.
    if (subObject.LifeTime > FP::Zero) {
        subObject.LifeTime = subObject.LifeTime - f.DeltaTime();
        if (subObject.LifeTime > FP::Zero) return;
    }
    // A gear whose NPC has died lands without effect.
    if (const Character* source = f.TryGet<Character>(subObject.Source); source && !source->IsDead) OnAction(f, entity, subObject, transform);
    // OnAction may have removed the gear, so it is looked up again instead of using subObject.
    // This step also runs when the landing was skipped, so a dead NPC's gear still goes away.
    if (SubObject* still = f.TryGet<SubObject>(entity)) OnDestroy(f, *still);
}

void SubObjects90202::OnAction(Frame& f, EntityRef, SubObject& subObject, Transform2D& transform) const {
    // Position, source and actions are copied out before the loop, because processing a hit may
    // change the frame behind the references passed in.
    const FPVector2 position = transform.Position;
    const EntityRef source = subObject.Source;
    // No count is used here: the three slots are handed on whether or not the skill filled them.
    const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
    auto targetsLease = rk::ThreadScratch<EntityRef>().Borrow();
    const std::vector<EntityRef>& targets = *targetsLease;
    // SubValue is the radius, set by Skill90202 right after the gear was placed.
    QueryEntities(f, position, FP::Zero, lockstep::Shape2D::Circle(subObject.SubValue), Projectiles::kHittableLayerMask,
                  Projectiles::kBodyQueryOptions, *targetsLease);
    for (const EntityRef target : targets) {
        if (target == source || !f.Exists(target)) continue;
        Character* hit = f.TryGet<Character>(target);
        // Teams are compared by entity, so the source's Character is not needed inside the loop.
        if (!hit || !f.Has<Transform2D>(target) || Utilities::IsTeam(f, source, target)) continue;
        SkillScripts::ProcessSkillActions(f, *hit, source, std::span<const SkillAction>(actions));
        if (f.Exists(target)) MakeEffect(f, E::Hit_Blunt_Offset, EntityRef{}, PositionOf(std::as_const(f), target), FP::Zero, target);
    }
    // Tied to the landing point and not to an entity, and sent once even if the gear hit nobody.
    f.Events().PositionSoundEvent("NPCs/sfx_npc02_skill02_shoot", NullableFPVector2(position));
    MakeEffect(f, E::Npc02_Skill02_Active, source, position, FP::Zero, source);
}

// Connects the sub-object type that Skill90202 places with the methods above.
RK_REGISTER_BEHAVIOUR_AS(SubObjects, SubObjects90202, Sim::SubObjectType::NPCDropDownGear);

// ---- the returning shield ----

namespace Projectiles {

void NPC_Shield::OnBeforeDestroy(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef entity, EntityRef other,
                                 Sim::DestroyCause cause) const {
    // Copied first, because ExitSkill may change the frame and the projectile reference should not
    // be read after it.
    const EntityRef source = projectile.Source;
    // The skill id is checked so that an NPC that has moved on to another skill does not have that
    // one cut short. Ending 90102 leads to its OnExit, which sends ShieldCreate.
    if (Character* c = f.TryGet<Character>(source); c && c->CurrentSkillID == 90102) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    // The projectile is looked up again after ExitSkill, and the base's own handling runs only if
    // it still exists.
    if (Projectile* p = f.TryGet<Projectile>(entity)) StraightBoomerangProjectile::OnBeforeDestroy(f, *p, transform, entity, other, cause);
}

}  // namespace Projectiles

RK_REGISTER_PROJECTILE(Projectiles::NPC_Shield, Sim::ProjectileType::NPCShield);

// The body can be empty: a reference to this function is enough for the linker to take in this
// object file, and with it the registrations above, which no other code calls by name.
void AnchorNPCSkills() {}

}  // namespace Sim
