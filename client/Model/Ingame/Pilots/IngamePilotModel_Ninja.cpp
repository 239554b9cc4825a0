/*
 * Drives the look and sound of the followed Ninja from the phase in the SubValue of buff 11701: 0
 * before the throw, 1 while the pull is possible. Initialize builds the passive effect and the
 * range circle, and OnUpdate decides anew each time which sounds, gauge and circle belong to the
 * phase. The phase and the pull object come from the predicted frame, while sight and the passive
 * buff come from the frame passed in. The disappear sound runs separately, on the global routine
 * host.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Ninja.h"

#include "client/RakmoorsCore/CoroutineUtility.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/lockstepview/Events.h"
#include "sim/abilities/Pilots.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/combat/SkillActions.h"

namespace {
// SkillBuff and PullSubObject have the same number but are compared with different things, a buff
// and a sub-object's type.
constexpr std::int32_t SkillBuff = 11701, PassiveBuff = 11700, PullSubObject = 11701;

// The reference must be emptied too, since an empty one is what makes OnUpdate start the sound
// again.
void StopAndClear(engine::Ref<engine::AudioSource>& sound) {
    if (engine::AudioSource* s = sound.Get()) s->Stop();
    sound = {};
}
}  // namespace

void IngamePilotModel_Ninja::OnCreate() {
    // Delivered also while the model is inactive; every Ninja answers every such event.
    soundEvents = lockstepview::Events::Subscribe<Sim::EventPlayerDelayedPositionSoundEvent>(
        *this, [this](const Sim::EventPlayerDelayedPositionSoundEvent& e) { OnPlayerSoundEvent(e); });
}

void IngamePilotModel_Ninja::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    // Made again at each initialisation: the earlier ones go first.
    if (Effect* old = effectPassiveActive.Get()) old->EffectDestroy();
    if (engine::GameObject* old = skill1MaximumRangeCircleObject.Get()) engine::Destroy(old);
    // A plain pointer into the circle just destroyed, so it has to be cleared with it.
    skill1MaximumRangeIndicator = nullptr;
    // Attached to the entity view's object, unlike the circle below, which goes under PrefabRoot.
    effectPassiveActive = UnitModelKit::CreateEffect(view ? &view->GetGameObject() : nullptr, Enums::Effect::Ninja_Skill_03_Idle, skinId);
    if (Effect* e = effectPassiveActive.Get()) {
        e->GetTransform().SetLocalPosition({});
        e->GetTransform().SetLocalRotation(engine::Quaternion{});
    }
    skill1MaximumRangeCircleObject = InstancePool::FetchUnmanaged(RangeIndicatorPath, PrefabRoot());
    if (engine::GameObject* circle = skill1MaximumRangeCircleObject.Get()) {
        circle->GetTransform().SetLocalPosition({});
        skill1MaximumRangeIndicator = HudRegistry::FindInChildren<IAimingCircleMesh>(*circle);
        if (IAimingCircleMesh* mesh = skill1MaximumRangeIndicator) {
            // The circle is scaled by the skill's maximum range, so a change of that constant also
            // changes what is drawn.
            mesh->SetScale(UnitModelKit::Seconds(Sim::Pilots::Ninja::Q_MaximumRange));
            engine::Color color = mesh->OutlineColor();
            // Keeps the outline's colour and changes just its opacity.
            color.a = 0.15f;
            mesh->SetColor(color);
        }
    }
    // Hidden from the start; OnUpdate shows it in phase 1.
    ShowIndicator(false);
}

void IngamePilotModel_Ninja::ShowIndicator(bool shown) {
    // Both are tested because the indicator is a plain pointer that is usable only while the
    // circle object exists.
    if (skill1MaximumRangeIndicator && skill1MaximumRangeCircleObject) UnitModelKit::Show(&skill1MaximumRangeIndicator->Object(), shown);
}

void IngamePilotModel_Ninja::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    const Sim::Character* reference = UnitModelKit::ReferenceCharacter(frame);
    // Compares addresses, not values: only the model whose character is the followed one in this
    // very frame goes on.
    if (reference != &character) return;
    const Sim::Frame* predicted = IngameModelScene::Current().PredictedFrame();
    const Sim::Character* predictedSelf = predicted ? predicted->TryGet<Sim::Character>(Entity()) : nullptr;
    const Sim::CharacterBuff* buff = predictedSelf ? UnitModelKit::FindBuff(*predicted, *predictedSelf, SkillBuff) : nullptr;
    if (!buff) return;
    const bool visible = UnitModelKit::Sees(frame, *reference, Entity());
    const std::int32_t phase = buff->SubValue;
    // Charging needs the motion to be allowed for skill 1 and no skill to be playing at that
    // moment.
    const bool charging = Sim::AllowChargingMotion(player, Sim::FireState::PilotSkill1) && !Sim::IsSkillPlaying(*reference);
    const Sim::Sight* sight = frame.TryGet<Sim::Sight>(Entity());
    // Without a Sight component the index is 0, which the passive test below treats as not in a
    // bush.
    const int bush = sight ? sight->BushIndex : 0;
    const bool playing = UnitModelKit::IsIngamePlaying();

    if (phase == 0 && visible && charging && playing) {
        // An empty reference starts the sound; one that has passed ThrowPieceSeconds is stopped,
        // so a long charge is heard as repeated opening pieces.
        if (!skill1BeforeThrowingRemainAudioSource) {
            skill1BeforeThrowingRemainAudioSource = UnitModelKit::Play2D(UnitModelKit::SkinSound(skinId, "Ninja_Skill_01_Casting"));
        } else if (skill1BeforeThrowingRemainAudioSource->Time() > ThrowPieceSeconds) {
            skill1BeforeThrowingRemainAudioSource->Stop();  // the sound manager discards it; a new piece starts later
        }
    } else {
        // Any one of the four conditions failing ends the charge sound at once.
        StopAndClear(skill1BeforeThrowingRemainAudioSource);
    }

    // Hidden first on each pass and shown again only in the phase 1 branch, so no other branch has
    // to hide it.
    ShowIndicator(false);
    float time = 0;
    if (predicted) {
        const lockstep::EntityRef self = Entity();
        bool found = false;
        predicted->Filter<Sim::SubObject>().Each([&](lockstep::EntityRef, const Sim::SubObject* s) {
            // Each offers no early exit here, so found makes the remaining objects fall through
            // and the first match wins. The source test leaves out other players' pull objects.
            if (found || static_cast<std::int32_t>(s->Type) != PullSubObject || s->Source != self) return;
            found = true;
            time = UnitModelKit::Seconds(s->LifeTime);
        });
    }
    // time is the pull object's remaining life, or 0 if none was found. The gauge and circle are
    // for the local player; the sound plays for anyone following this character.
    if (visible && phase == 1 && playing) {
        if (UnitModelKit::IsLocalPlayer(frame, player)) {
            UnitModelKit::InitGauge(false, 1, "SkillName_11701", 3.5f);
            UnitModelKit::UpdateGauge(false, time, time);
            ShowIndicator(true);
        }
        if (!skill1BeforePullingRemainAudioSource)
            skill1BeforePullingRemainAudioSource = UnitModelKit::Play2D(UnitModelKit::SkinSound(skinId, "Ninja_Skill_01_Remain"));
    } else {
        StopAndClear(skill1BeforePullingRemainAudioSource);
    }

    // All four must hold: in a bush, visible, carrying the passive buff and in the normal battle
    // state.
    const bool passive = bush >= 1 && visible && UnitModelKit::FindBuff(frame, character, PassiveBuff) &&
                         player.BattleData.State == Sim::PlayerBattleState::Normal;
    UnitModelKit::Show(effectPassiveActive.Get(), passive);
    // This sets the world rotation, not the local one, so the effect does not turn with its
    // parent.
    if (passive) effectPassiveActive->GetTransform().SetRotation(engine::Quaternion{});

    // Lets go of a finished sound, so the reference stands for one that is still playing.
    if (skill2EndSoundObject && !UnitModelKit::IsPlaying(skill2EndSoundObject)) skill2EndSoundObject = {};
}

void IngamePilotModel_Ninja::OnPlayerEventPilotSkill1(engine::Vector3, float) {
    const Sim::Frame* frame = ViewFrame();
    const Sim::Character* character = frame ? frame->TryGet<Sim::Character>(Entity()) : nullptr;
    const Sim::CharacterBuff* buff = character ? UnitModelKit::FindBuff(*frame, *character, SkillBuff) : nullptr;
    // The phase picks the animation: SubValue 0 sets "PilotSkill1", 1 sets "PilotSkill1_Pull".
    // Without the buff nothing is triggered.
    if (buff) Trigger(buff->SubValue != 0 ? "PilotSkill1_Pull" : "PilotSkill1");
}

void IngamePilotModel_Ninja::OnPlayerSoundEvent(const Sim::EventPlayerDelayedPositionSoundEvent& e) {
    if (e.EventType != Sim::PlayerDelayedPositionSoundType::NinjaSkill2CaltropDisappear) return;
    // The flat simulation Y becomes z, and the height is 0.
    const engine::Vector3 position{UnitModelKit::Seconds(e.Position.X), 0, UnitModelKit::Seconds(e.Position.Y)};
    // Runs on the global host with a copy of the skin id, so the sound still comes if the model is
    // destroyed during the delay.
    RoutineHost::Start(DelayedSound(engine::Ref<IngamePilotModel_Ninja>(this), skinId, UnitModelKit::Seconds(e.DelayTime), position));
}

engine::Routine IngamePilotModel_Ninja::DelayedSound(engine::Ref<IngamePilotModel_Ninja> model, std::int32_t skinId, float delay,
                                                     engine::Vector3 position) {
    // A delay of 0 or less plays the sound without waiting.
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    IngamePilotModel_Ninja* self = model.Get();
    if (!self) {  // the model is gone: the sound plays, nobody holds it
        UnitModelKit::PlayAtPosition(UnitModelKit::SkinSound(skinId, "Ninja_Skill_02_Disappear"), position);
        co_return;
    }
    // While the model's last disappear sound is playing, another one is dropped, so caltrops that
    // vanish together are heard once.
    if (UnitModelKit::IsPlaying(self->skill2EndSoundObject)) co_return;
    self->skill2EndSoundObject = UnitModelKit::PlayAtPosition(UnitModelKit::SkinSound(skinId, "Ninja_Skill_02_Disappear"), position);
}

void IngamePilotModel_Ninja::OnCloned(const engine::CloneMap& map) {
    IngamePilotModel::OnCloned(map);
    // A clone starts with references to the source's objects; Remap turns them to the clone's own
    // copies, so the two do not control each other's effects.
    effectPassiveActive = map.Remap(effectPassiveActive);
    skill1MaximumRangeCircleObject = map.Remap(skill1MaximumRangeCircleObject);
    // The map is not applied to this plain pointer. It stays null, and ShowIndicator does nothing,
    // until Initialize finds the clone's indicator.
    skill1MaximumRangeIndicator = nullptr;
}
