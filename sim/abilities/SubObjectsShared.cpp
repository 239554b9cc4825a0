// The shared sub-object kinds (SubObjectsShared.h).
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SubObjectsShared.h"

#include <vector>

#include "sim/abilities/Pilots.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;

namespace {

// Layers 8, 16, 21 and 23: the bodies that skills hit.
// Kinematic and dynamic bodies.
constexpr std::int32_t kBodies = 6;
constexpr std::int32_t kBlastEffect = 241;
constexpr std::int32_t kBlastHitEffect = 202;
// The value 2 in fixed point, kept in SubValue as a phase mark: 0 while the bomb sets up, 2 once
// it is armed.
constexpr FP kArmed = FP::FromRaw(2 * 65536);

// The countdown; true when the life time has run out (below 0).
bool CountDown(Frame& f, SubObject& subObject) {
    // With 0.05 left and ticks of 0.02 the life time goes to 0.03, 0.01 and -0.01, and the third
    // call returns true. A life time of exactly 0 is neither lowered nor reported, so such a
    // sub-object has no time limit here.
    if (subObject.LifeTime > FP::Zero) subObject.LifeTime = subObject.LifeTime - f.DeltaTime();
    return subObject.LifeTime < FP::Zero;
}

}  // namespace

void SubObjects8::OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D&) const {
    if (CountDown(f, subObject)) f.Destroy(entity);
}

void ZazivurovBlast::OnCreate(Frame&, EntityRef, SubObject& subObject, lockstep::Transform2D&) const {
    // The base OnCreate is not called, so the enemies-only group is set here again.
    subObject.TriggerGroup = 4;
    subObject.LifeTime = Pilots::Zazivurov::TrapLifeTime;
}

// Runs in two phases, setting up and then armed, both timed in SubTime. LifeTime runs beside them
// as an upper limit, and GetTuning gives each bomb type its own times, range and sound.
void ZazivurovBlast::OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const {
    const Tuning tuning = GetTuning();
    const FP dt = f.DeltaTime();
    if (subObject.LifeTime > FP::Zero) subObject.LifeTime = subObject.LifeTime - dt;
    if (subObject.SubValue == FP::Zero) {
        subObject.SubTime = subObject.SubTime + dt;
        if (subObject.SubTime >= tuning.SetupTime) {
            // The clock restarts for the armed phase. The next block runs in the same tick, so
            // that phase has already counted one tick when this one ends.
            subObject.SubTime = FP::Zero;
            subObject.SubValue = kArmed;
        }
    }
    if (subObject.SubValue == kArmed) {
        subObject.SubTime = subObject.SubTime + dt;
        // Without a source character the bomb does not blow, as there would be no team to tell
        // enemies by. It then stays until its life time runs out.
        if (subObject.SubTime >= tuning.ActiveTime && f.Has<Character>(subObject.Source)) {
            OnAction(f, entity, subObject, transform);
            f.Destroy(entity);
        }
    }
    // Unlike CountDown, this also ends the bomb at exactly 0.
    if (subObject.LifeTime <= FP::Zero) f.Destroy(entity);
}

void ZazivurovBlast::OnAction(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const {
    const Tuning tuning = GetTuning();
    const lockstep::FPVector2 position = transform.Position;
    FP radius = FP::Zero;
    // Only an armed bomb gets its range and the blast effect. Called in any other phase, the query
    // runs with a radius of 0, while the sound is still played.
    if (subObject.SubValue == kArmed) {
        radius = tuning.Range;
        Utilities::CreateEffect(f, kBlastEffect, EntityRef::None, position, FP::Zero, FP::Zero, subObject.Source, false, false);
    }
    const std::vector<lockstep::Hit2D> hits =
        Utilities::SkillOverlapShape(f, position, FP::Zero, lockstep::Shape2D::Circle(radius), Projectiles::kHittableLayerMask, kBodies);
    f.Events().PositionSoundEventByType(tuning.Sound, entity, NullableFPVector2(position));
    const EntityRef source = subObject.Source;
    // Source and actions are copied before the loop, since processing a hit may move or remove the
    // sub-object's component. All three slots are passed on, filled or not.
    const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
    for (const lockstep::Hit2D& hit : hits) {
        if (!hit.Entity.IsValid()) continue;
        Character* target = f.TryGet<Character>(hit.Entity);
        if (!target || !f.Has<lockstep::Transform2D>(hit.Entity)) continue;
        // Fetched for each hit, because the actions on an earlier one may have removed the
        // source's character.
        const Character* sourceCharacter = f.TryGet<Character>(source);
        if (!sourceCharacter) continue;
        if (!IsEnemyTeam(*sourceCharacter, target->Team) || hit.Entity == source) continue;
        SkillScripts::ProcessSkillActions(f, *target, source, actions);
        // The position is read after the actions, so the hit effect appears where the target is
        // now, and not at all if its transform has gone.
        if (const lockstep::Transform2D* at = f.TryGet<lockstep::Transform2D>(hit.Entity))
            Utilities::CreateEffect(f, kBlastHitEffect, EntityRef::None, at->Position, FP::Zero, FP::Zero, EntityRef::None, false, false);
    }
}

// The small bomb: same course as SubObjects11, but with the cluster bomb's range, times and sound.
ZazivurovBlast::Tuning SubObjects10::GetTuning() const {
    return {Pilots::Zazivurov::ClusterBombRange, Pilots::Zazivurov::ClusterBombSetupTime, Pilots::Zazivurov::ClusterBombActiveTime,
            Sim::SoundType::Zazivurov_Skill_01_Blow_Small};
}

ZazivurovBlast::Tuning SubObjects11::GetTuning() const {
    return {Pilots::Zazivurov::TrapBombRange, Pilots::Zazivurov::TrapSetupTime, Pilots::Zazivurov::TrapActiveTime,
            Sim::SoundType::Zazivurov_Skill_02_Blow};
}

void SubObjects13::OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const {
    if (!CountDown(f, subObject)) return;
    // The hook runs before the entity is destroyed, so it can still read the sub-object and its
    // transform.
    OnBeforeDestroyByLifeTime(f, entity, subObject, transform);
    f.Destroy(entity);
}

void SubObjects100::OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D&) const {
    // The countdown stands first so that it runs every tick. The sub-object also ends early once
    // SubEntityRef1 is not valid, so that reference has to be set before the first update.
    if (CountDown(f, subObject) || !subObject.SubEntityRef1.IsValid()) f.Destroy(entity);
}

// The number in the class name is the key, which has to match the SubObjectType value that Create
// stores.
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects8);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects10);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects11);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects12);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects13);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects100);

// Does nothing when called. A reference to it from elsewhere is enough for a linker to keep this
// object file from a static library, and with it the registrations above.
void AnchorSharedSubObjects() {}

}  // namespace Sim
