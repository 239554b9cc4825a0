/*
 * Presents the enforced state in two ways. When a skill is cast, Cast asks IsEnforced and picks
 * the trigger and the sound. Between casts, action events of the followed character move the view
 * through ready, active and calm, switching icons, the passive effect and the two loops. The
 * effects are made hidden in Initialize and later only shown or hidden; the loops are made on
 * first use and then kept.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Minotaur.h"

#include "sim/abilities/Pilots.h"

void IngamePilotModel_Minotaur::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    weaponChargingEffect = UnitModelKit::CreateEffect(PrefabRoot(), Enums::Effect::Minotaur_Skill02_Idle, skinId);
    if (Effect* e = weaponChargingEffect.Get()) {
        // Places the effect exactly on its parent, without an offset or a turn of its own.
        e->GetTransform().SetLocalPosition({});
        e->GetTransform().SetLocalRotation(engine::Quaternion{});
    }
    UnitModelKit::Show(weaponChargingEffect.Get(), false);
    passiveIdleEffect = UnitModelKit::CreateEffect(PrefabRoot(), Enums::Effect::Minotaur_Skill03_Idle, skinId);
    UnitModelKit::Show(passiveIdleEffect.Get(), false);
    // Drops loops held from an earlier initialisation, so that HoldLoop makes new ones.
    enforcedActiveLoopSound = {};
    enforcedReadyLoopSound = {};
}

// Having the buff is not enough: its SubValue must be the activated state. With no predicted
// frame, character or buff the answer is false, and the normal variants are used.
bool IngamePilotModel_Minotaur::IsEnforced() const {
    const Sim::Frame* predicted = IngameModelScene::Current().PredictedFrame();
    const Sim::Character* character = predicted ? predicted->TryGet<Sim::Character>(Entity()) : nullptr;
    const Sim::CharacterBuff* buff = character ? UnitModelKit::FindBuff(*predicted, *character, 11000) : nullptr;
    return buff && buff->SubValue == Sim::Pilots::Minotaur::Passive_State_Activated;
}

void IngamePilotModel_Minotaur::Cast(std::string_view normalTrigger, std::string_view enforcedTrigger, std::string_view normalSound,
                                     std::string_view enforcedSound) {
    // Read once, so that the trigger and the sound cannot come from different states.
    const bool enforced = IsEnforced();
    Trigger(enforced ? enforcedTrigger : normalTrigger);
    UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, enforced ? enforcedSound : normalSound), GetGameObject());
}

void IngamePilotModel_Minotaur::OnPlayerEventPilotSkill1(engine::Vector3, float) {
    Cast("PilotSkill1", "PilotSkill1_Enforced", "Minotaur_Skill_01_Casting1", "Minotaur_Skill_01_Casting2");
}

void IngamePilotModel_Minotaur::OnPlayerEventPilotSkill2(engine::Vector3, float) {
    Cast("PilotSkill2", "PilotSkill2_Enforced", "Minotaur_Skill_02_Casting1", "Minotaur_Skill_02_Casting2");
}

void IngamePilotModel_Minotaur::OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) {
    IngamePilotModel::OnSkillCancel(entity, type, cause);
    // Hides the charging effect, as a cancelled swing may not be followed by MinotaurSwingEnd.
    if (type == Sim::SkillType::PilotSkill2) UnitModelKit::Show(weaponChargingEffect.Get(), false);
}

void IngamePilotModel_Minotaur::StickIcons(bool enforced) {
    const Sim::Frame* frame = ViewFrame();
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(Entity()) : nullptr;
    // Other players' models must not change the sticks, which show the local player's skills.
    if (!player || !UnitModelKit::IsLocalPlayer(*frame, *player)) return;
    UnitModelKit::StickSprite(UnitModelKit::PilotSkill1Stick, 6, enforced ? "Skill_110_01_2" : "Skill_110_01_1");
    UnitModelKit::StickSprite(UnitModelKit::PilotSkill2Stick, 6, enforced ? "Skill_110_02_2" : "Skill_110_02_1");
}

// A held loop stays with the model: it is replayed through its audio source.
void IngamePilotModel_Minotaur::HoldLoop(SoundObjectRef& loop, std::string_view sound) {
    // Three cases: an empty reference starts a new looping sound, a stopped source is played
    // again, and a playing one is left alone. Repeated events therefore do not stack loops.
    if (!loop) {
        loop = UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, sound), GetGameObject(), true);
    } else if (engine::AudioSource* source = loop->Source.Get(); source && !source->IsPlaying()) {
        source->Play();
    }
}

void IngamePilotModel_Minotaur::OnPlayerActionEvent(const Sim::Frame&, const Sim::Player&, const Sim::Character&, Sim::PlayerActionType type) {
    // Covers every case below: a character that is not followed gets no effects, sounds or icons
    // from these events.
    if (!UnitModelKit::IsCurrentReference(Entity())) return;
    // Stops the source but keeps the reference, which HoldLoop needs in order to replay it. An
    // empty or already silent loop is skipped.
    auto stopSource = [](SoundObjectRef& loop) {
        if (SoundObject* s = loop.Get(); s && s->Source && s->Source->IsPlaying()) s->Source->Stop();
    };
    switch (type) {
        case Sim::PlayerActionType::MinotaurSwingBegin: UnitModelKit::Show(weaponChargingEffect.Get(), true); break;
        case Sim::PlayerActionType::MinotaurSwingEnd: UnitModelKit::Show(weaponChargingEffect.Get(), false); break;
        case Sim::PlayerActionType::MinotaurEnforceReady:
            StickIcons(true);
            HoldLoop(enforcedReadyLoopSound, "Minotaur_Skill_00_Ready");
            break;
        case Sim::PlayerActionType::MinotaurEnforceBegin:
            // Set here as well, so the icons are right even if no ready event came before.
            StickIcons(true);
            UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Minotaur_Skill_00_Shoot"), GetGameObject());
            // The ready loop has to end before the active loop takes over, or both would sound
            // together.
            stopSource(enforcedReadyLoopSound);
            HoldLoop(enforcedActiveLoopSound, "Minotaur_Skill_00_Remain");
            UnitModelKit::Show(passiveIdleEffect.Get(), true);
            break;
        // Both events lead back to the normal look. Both loops are stopped because the state may
        // be left from ready or from active.
        case Sim::PlayerActionType::MinotaurEnforceEnd:
        case Sim::PlayerActionType::MinotaurCalmBegin:
            UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Minotaur_Skill_00_End"), GetGameObject());
            stopSource(enforcedReadyLoopSound);
            stopSource(enforcedActiveLoopSound);
            UnitModelKit::Show(passiveIdleEffect.Get(), false);
            StickIcons(false);
            break;
        default: break;
    }
}
