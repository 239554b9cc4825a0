/*
 * Answers the unit models' questions about the match and passes their sounds, effects and HUD
 * changes on to the managers that handle them. Match questions go through the installed
 * IngameModelScene, so InstallScene has to run before they are asked; buff, stun and sight
 * questions go to the simulation's own functions. Between calls only the scene object and a reused
 * path string are kept here. A missing table row, clip or effect controller gives null or an empty
 * reference.
 */
#include "client/Model/Ingame/Robots/UnitModelKit.h"

#include <algorithm>
#include <string>

#include "client/Game/Character.h"
#include "client/Game/EffectController.h"
#include "client/Game/EntityViewExtensions.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchViewHub.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/PlayerOps.h"
#include "tables/BuffTables.h"
#include "tables/SoundTables.h"
#include "tables/Tables.h"

namespace UnitModelKit {

namespace {

// The match hub's answers.
class HubScene final : public IngameModelScene {
public:
    const Sim::Frame* FrameOf(const lockstepview::EntityView& view) const override { return EntityViewExtensions::GetFrame(view); }
    const Sim::Frame* PredictedFrame() const override { return MatchViewHub::Current().PredictedFrame(); }
    bool HasController() const override { return MatchViewHub::Current().HasController(); }
    lockstep::EntityRef CurrentReference() const override { return MatchViewHub::Current().CurrentReference(); }
    bool IsIngamePlaying() const override { return MatchViewHub::Current().IsIngamePlaying(); }
    bool IsLocalPlayer(const Sim::Frame& frame, const Sim::Player& player) const override {
        // A player without a config record counts as not local.
        const auto record = Sim::GetPlayerConfig(frame, player);
        return record && record->UID == IngameController::LocalAccountUID();
    }
    engine::GameObject* PrefabRootOf(engine::GameObject& model) const override {
        Character* character = model.GetComponentInParent<Character>(true);
        return character ? character->PrefabRoot.Get() : nullptr;
    }
};

// Lets a const frame be passed to the Sim lookups below. A call that changed the frame through it
// would alter simulation state from the view, so use it for queries alone.
Sim::Frame& Writable(const Sim::Frame& frame) { return const_cast<Sim::Frame&>(frame); }  // read-only use

}  // namespace

void InstallScene() {
    // A function-local static lives until the program ends, so the installed pointer stays valid,
    // and a repeated call installs the same object again.
    static HubScene scene;
    IngameModelScene::Install(&scene);
}

std::shared_ptr<engine::AudioClip> Clip(std::string_view path) { return InstancePool::GetCachedResource<engine::AudioClip>(path); }

std::shared_ptr<engine::AudioClip> SkinSound(std::int32_t skinId, std::string_view name) {
    const auto& table = Tables::SkinSound();
    const SkinSoundTableRow* row = table ? SkinSoundTableExtension::GetRowWithSkin(*table, skinId, name) : nullptr;
    if (row == nullptr) return nullptr;
    // The clip's path in a kept string: a skin sound is looked up for every shot.
    thread_local std::string path;
    // assign keeps the string's capacity, so repeated lookups rarely allocate. A SoundPath of
    // "Robots/shot" becomes "Audios/Robots/shot.ogg". The buffer is per thread and the next call
    // on that thread overwrites it.
    path.assign("Audios/").append(row->SoundPath.view()).append(".ogg");
    return Clip(path);
}

SoundObjectRef PlayInTransform(const std::shared_ptr<engine::AudioClip>& clip, engine::GameObject& model, bool loop) {
    // The empty reference can go straight to IsPlaying, which answers false, or to StopSource,
    // which does nothing, so callers need no check for a missing clip.
    if (!clip) return {};
    return SoundObject::PlaySoundInTransform(clip, &model, loop, true, MixerType::Sfx3D);
}

SoundObjectRef PlayAtPosition(const std::shared_ptr<engine::AudioClip>& clip, engine::Vector3 position) {
    if (!clip) return {};
    return SoundObject::PlaySoundAtPosition(clip, position, true, MixerType::Sfx3D);
}

engine::AudioSource* Play2D(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool loop) {
    // Without a clip the sound manager isn't even asked for.
    SoundManager* sound = clip ? SoundManager::Instance() : nullptr;
    return sound ? sound->PlayEffect(clip, volume, MixerType::Sfx2D, 0, loop) : nullptr;
}

bool IsPlaying(const SoundObjectRef& sound) {
    SoundObject* s = sound.Get();
    return s != nullptr && s->IsPlaying();
}

void StopSource(const SoundObjectRef& sound) {
    if (SoundObject* s = sound.Get())
        if (engine::AudioSource* source = s->Source.Get()) source->Stop();
}

Effect* CreateEffect(engine::GameObject* parent, Enums::Effect effect, std::optional<std::int32_t> skinId, float angle) {
    EffectController* controller = EffectController::Instance();
    if (!controller) return nullptr;
    return controller->CreateUnmanagedEffect(parent ? &parent->GetTransform() : nullptr, effect, 1, skinId, true, angle);
}

void Show(Effect* effect, bool shown) {
    // The pointer may outlive the effect it names, hence the IsAlive test as well as the null
    // test.
    if (effect && effect->IsAlive()) effect->GetGameObject().SetActive(shown);
}

void Show(engine::GameObject* object, bool shown) {
    // Tests for null alone, so a non-null object must still exist when it is passed in.
    if (object) object->SetActive(shown);
}

engine::GameObject* FetchEffectObject(std::string_view name, std::optional<std::int32_t> skinId, engine::GameObject* parent) {
    const auto& table = Tables::Effect();
    if (!table) return nullptr;
    // The presence of a skin id decides, not its value: an id of 0 still takes the skin lookup,
    // and only nullopt goes by the plain name.
    const EffectTableRow* row = skinId ? EffectTableExtension::GetEffectWithSkin(*table, *skinId, name) : table->GetByName(name);
    return row ? InstancePool::FetchUnmanaged("Prefabs/Effects/" + row->PrefabName, parent) : nullptr;
}

float EffectTime(const Effect* effect) {
    const EffectTableRow* row = effect ? effect->EffectTableData() : nullptr;
    return row ? row->Time : 0.0f;
}

bool IsLocalPlayer(const Sim::Frame& frame, const Sim::Player& player) { return IngameModelScene::Current().IsLocalPlayer(frame, player); }

bool IsCurrentReference(lockstep::EntityRef entity) {
    // A default EntityRef means no entity. Without the first test it would equal the current
    // reference while nothing is followed, and the answer would be true.
    return entity != lockstep::EntityRef{} && entity == IngameModelScene::Current().CurrentReference();
}

bool IsIngamePlaying() { return IngameModelScene::Current().IsIngamePlaying(); }

const Sim::Character* ReferenceCharacter(const Sim::Frame& frame) {
    const lockstep::EntityRef current = IngameModelScene::Current().CurrentReference();
    return current == lockstep::EntityRef{} ? nullptr : frame.TryGet<Sim::Character>(current);
}

const Sim::CharacterBuff* FindBuff(const Sim::Frame& frame, const Sim::Character& character, std::int32_t type) {
    Sim::CharacterBuff* buff = nullptr;
    // The out pointer is used only when the lookup reports success.
    return Sim::TryGetBuff(Writable(frame), character, static_cast<Sim::CharacterBuffType>(type), buff) ? buff : nullptr;
}

const Sim::CharacterBuff* FindBuff(const Sim::Frame& frame, const Sim::Character& character, std::int32_t type,
                                   lockstep::EntityRef source, std::optional<std::int32_t> skillId) {
    Sim::CharacterBuff* buff = nullptr;
    const auto t = static_cast<Sim::CharacterBuffType>(type);
    // A skill id of 0 still filters by skill; only nullopt accepts a buff of this type and source
    // from whichever skill.
    const bool found = skillId ? Sim::TryGetBuff(Writable(frame), character, t, source, *skillId, buff)
                               : Sim::TryGetBuff(Writable(frame), character, t, source, buff);
    return found ? buff : nullptr;
}

float RemainingTime(const Sim::CharacterBuff& buff) { return buff.Time.HasValue() ? Seconds(buff.Time.Value) : 0.0f; }

float RemainingFraction(const Sim::CharacterBuff& buff) {
    const float sub = Seconds(buff.SubTime);
    // With 3 s left and a SubTime of 6 s this gives 0.5. The result is not clamped, so 9 s left
    // would give 1.5; the test keeps a zero SubTime from dividing.
    return sub != 0 ? RemainingTime(buff) / sub : 0.0f;
}

bool Sees(const Sim::Frame& frame, const Sim::Character& viewer, lockstep::EntityRef other) {
    return Sim::IsVisible(Writable(frame), viewer, other);
}

bool IsStunned(const Sim::Frame& frame, const Sim::Character& character) { return Sim::IsStunned(Writable(frame), character); }

void SubTimer(std::int32_t fireState, float amount) {
    // The lambda captures the arguments by reference, so it has to run before this call returns.
    // The other HUD calls below rely on the same.
    HudRegistry::With<ILocalInput>([&](ILocalInput& input) { input.UpdateThumbstickSubTimer(fireState, amount); });
}

void StickSprite(std::int32_t fireState, std::int32_t atlas, std::string_view name) {
    HudRegistry::With<ILocalInput>([&](ILocalInput& input) { input.SetThumbstickSprite(fireState, atlas, name); });
}

void StickFixedSprite(std::int32_t fireState, bool fixed) {
    HudRegistry::With<ILocalInput>([&](ILocalInput& input) { input.SetThumbstickFixedSprite(fireState, fixed); });
}

void StickPowerUpMark(std::int32_t fireState, bool shown) {
    HudRegistry::With<ILocalInput>([&](ILocalInput& input) { input.SetThumbstickPowerUpMark(fireState, shown); });
}

void InitGauge(bool robotGauge, std::int32_t gaugeType, std::string_view titleKey, float maximum) {
    HudRegistry::With<IMiddleGaugePanel>([&](IMiddleGaugePanel& panel) {
        // The test makes this callable every frame: once the gauge is initialised, a later call
        // with another title or maximum changes nothing, and the title text isn't looked up again.
        if (!panel.IsInitialized(robotGauge)) panel.Initialize(robotGauge, gaugeType, Strings::Get(titleKey), maximum);
    });
}

void UpdateGauge(bool robotGauge, float time, float current) {
    // Passes the values on without asking whether the gauge was initialised, so InitGauge belongs
    // before it.
    HudRegistry::With<IMiddleGaugePanel>([&](IMiddleGaugePanel& panel) { panel.UpdateValue(robotGauge, time, current); });
}

bool IsGaugeInitialized(bool robotGauge) {
    // Without a registered panel the answer is false, the same as for a gauge not yet initialised.
    IMiddleGaugePanel* panel = HudRegistry::Service<IMiddleGaugePanel>();
    return panel && panel->IsInitialized(robotGauge);
}

}  // namespace UnitModelKit
