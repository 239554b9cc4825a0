/*
 * Keeps a rotating object whose children carry an idle and an end effect per soul, and drives them
 * from the SubValue of buff 11600. OnUpdate turns the object, shows the idle effects below the
 * count and compares that count with currentSoulCount to notice gains and losses. A loss starts
 * SoulEndRoutine, which shows one end effect and hides it after its duration; knockdown and death
 * stop the routines and hide both sets of effects.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Saja.h"

#include "client/Game/Character.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Rendering.h"

void IngamePilotModel_Saja::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    if (!sajaSoulRotation) {
        sajaSoulRotation = InstancePool::FetchUnmanaged(RotationPath, &GetGameObject());
        if (engine::GameObject* rotation = sajaSoulRotation.Get()) {
            if (Effect* e = rotation->GetComponent<Effect>()) e->SourceEntity = Entity();
            // Each child of the rotation holds its idle effect at 0 and its end effect at 1. The
            // loop ends at the smaller of the slot count and the child count, so a slot without a
            // child stays empty.
            for (std::size_t i = 0; i < soulIdleEffects.size() && i < rotation->ChildCount(); ++i) {
                engine::GameObject* soul = rotation->GetChild(i);
                soulIdleEffects[i] = soul->GetChild(0);
                soulEndEffects[i] = soul->GetChild(1);
            }
        }
    }
    character = GetGameObject().GetComponentInParent<Character>(true);
}

void IngamePilotModel_Saja::ForceAlpha() {
    if (Character* c = character.Get()) c->ForceUpdateCurrentAlpha();
}

void IngamePilotModel_Saja::HideAll() {
    for (auto* list : {&soulIdleEffects, &soulEndEffects})
        for (const auto& fx : *list) UnitModelKit::Show(fx.Get(), false);
}

void IngamePilotModel_Saja::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& c) {
    IngamePilotModel::OnUpdate(frame, player, c);
    angle += DegreesPerSecond * static_cast<float>(GetEngine().DeltaTime());
    if (engine::GameObject* rotation = sajaSoulRotation.Get()) {
        if (IngameRobotModel* robot = RobotModel()) rotation->GetTransform().SetPosition(robot->GetTransform().Position());
        rotation->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, angle, 0));
    }
    // A turn takes 3.6 s at 100 degrees a second; the excess is dropped, so 361 becomes 0, not 1.
    if (angle >= 360) angle = 0;
    const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(frame, c, 11600, Entity());
    if (!buff) return;
    const int souls = buff->SubValue;
    for (int i = 0; i < 3; ++i) UnitModelKit::Show(SoulIdle(i), i < souls);
    if (souls > currentSoulCount) {
        currentSoulCount = souls;
        ForceAlpha();
    } else if (souls < currentSoulCount) {
        // Going from 3 souls to 1 passes index 1, a slot whose idle effect the loop above has just
        // hidden.
        StartRoutine(SoulEndRoutine(souls));
        currentSoulCount = souls;
    }
    // Comes after the idle loop so that it overrides what this update has shown. A stopped
    // SoulEndRoutine never reaches its own hide, which is why HideAll has to follow.
    if (player.BattleData.State == Sim::PlayerBattleState::PreKnockdown) {
        StopAllRoutines();
        HideAll();
        currentSoulCount = 0;
    }
    // A handle whose sound has ended is emptied here, so that the last branch can start the loop
    // again while souls remain.
    if (soulRemainSoundObject && !UnitModelKit::IsPlaying(soulRemainSoundObject)) soulRemainSoundObject = {};
    if (souls < 1) {
        soulRemainSoundObject.Stop();
        soulRemainSoundObject = {};
    } else if (!soulRemainSoundObject) {
        soulRemainSoundObject = UnitModelKit::PlayInTransform(UnitModelKit::Clip("Audios/Pilots/sfx_saja_skill00_soul_remain.ogg"), GetGameObject(), true);
    }
}

engine::Routine IngamePilotModel_Saja::SoulEndRoutine(int i) {
    if (i < 0 || i >= 3) co_return;
    engine::GameObject* end = SoulEnd(i);
    UnitModelKit::Show(end, true);
    ForceAlpha();
    UnitModelKit::Play2D(UnitModelKit::Clip("Audios/Pilots/sfx_saja_skill00_soul_disappear.ogg"));
    const engine::ParticleSystem* particles = end ? end->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
    // With no particle system the wait is 0 seconds, so the end effect is not left showing.
    co_await engine::WaitForSeconds(particles ? particles->duration : 0.0);
    UnitModelKit::Show(SoulEnd(i), false);
}

void IngamePilotModel_Saja::OnDead(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& c) {
    IngamePilotModel::OnDead(frame, player, c);
    StopAllRoutines();
    if (sajaSoulRotation) {
        HideAll();
        soulRemainSoundObject.Stop();
        soulRemainSoundObject = {};
    }
    currentSoulCount = 0;
}

void IngamePilotModel_Saja::OnCloned(const engine::CloneMap& map) {
    IngamePilotModel::OnCloned(map);
    sajaSoulRotation = map.Remap(sajaSoulRotation);
    for (auto* list : {&soulIdleEffects, &soulEndEffects})
        for (auto& fx : *list) fx = map.Remap(fx);
    character = map.Remap(character);
}
