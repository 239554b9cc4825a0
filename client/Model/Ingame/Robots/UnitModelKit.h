#pragma once
// What the unit models share: the match scene's answers (installed from the match hub), skin
// sounds and their three ways of playing, skin effects, the local player and the followed
// entity, and the HUD calls of the local player's sticks and gauges.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "client/Game/Effect/Effect.h"
#include "client/Game/HudInterfaces.h"
#include "client/Model/Ingame/IngameUnitModel.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/enums/Effect.h"
#include "sim/model/CombatRecords.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace UnitModelKit {

// Installs the match hub's answers for the unit models (idempotent); the match scene calls it
// before it builds player views.
void InstallScene();

// ---- sounds ----
// "Audios/" + the SoundPath of the skin's row (name + "_Skin" + id, else name) + ".ogg"; null
// when there is no row or no clip.
std::shared_ptr<engine::AudioClip> SkinSound(std::int32_t skinId, std::string_view name);
std::shared_ptr<engine::AudioClip> Clip(std::string_view path);
// A 3D sound following the model (culled, mixer Sfx3D).
SoundObjectRef PlayInTransform(const std::shared_ptr<engine::AudioClip>& clip, engine::GameObject& model, bool loop = false);
// A 3D one-shot at a world position (culled, Sfx3D).
SoundObjectRef PlayAtPosition(const std::shared_ptr<engine::AudioClip>& clip, engine::Vector3 position);
// A 2D sound (mixer Sfx2D, no delay); null without a clip or a sound manager.
engine::AudioSource* Play2D(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1, bool loop = false);
// Whether a held 3D sound still plays (a finished one went back to its pool).
bool IsPlaying(const SoundObjectRef& sound);
// Stops the sound object's audio source only (the object stays with the holder).
void StopSource(const SoundObjectRef& sound);

// ---- effects ----
// A client-only effect under parent (scale 1, bone detection on, angle 0), owned by the caller;
// null without an effect controller or row.
Effect* CreateEffect(engine::GameObject* parent, Enums::Effect effect, std::optional<std::int32_t> skinId, float angle = 0);
void Show(Effect* effect, bool shown);
void Show(engine::GameObject* object, bool shown);
// "Prefabs/Effects/" + the PrefabName of the effect row (the skin's row first when skinId is
// set), fetched unpooled under parent; null when there is none.
engine::GameObject* FetchEffectObject(std::string_view name, std::optional<std::int32_t> skinId, engine::GameObject* parent);
// The effect row's Time (seconds), or 0.
float EffectTime(const Effect* effect);

// ---- the match ----
bool IsLocalPlayer(const Sim::Frame& frame, const Sim::Player& player);
bool IsCurrentReference(lockstep::EntityRef entity);
bool IsIngamePlaying();
// The followed entity's character in the frame, or null.
const Sim::Character* ReferenceCharacter(const Sim::Frame& frame);
// The last buff of the type on the character (any source), or null.
const Sim::CharacterBuff* FindBuff(const Sim::Frame& frame, const Sim::Character& character, std::int32_t type);
// The last valid buff of the type from that source (and skill id, when given), or null.
const Sim::CharacterBuff* FindBuff(const Sim::Frame& frame, const Sim::Character& character, std::int32_t type,
                                   lockstep::EntityRef source, std::optional<std::int32_t> skillId = std::nullopt);
// A buff's remaining time in seconds (0 without one).
float RemainingTime(const Sim::CharacterBuff& buff);
// Remaining time over SubTime (0 when SubTime is 0).
float RemainingFraction(const Sim::CharacterBuff& buff);
inline float Seconds(lockstep::FP v) { return lockstepview::ToDisplayFloat(v); }
// The character sees the other entity (its sight answers; without one, everything).
bool Sees(const Sim::Frame& frame, const Sim::Character& viewer, lockstep::EntityRef other);
bool IsStunned(const Sim::Frame& frame, const Sim::Character& character);

// ---- HUD of the local player ----
// Fire states of the sticks.
inline constexpr std::int32_t RobotSkill2Stick = 2, PilotSkill1Stick = 4, PilotSkill2Stick = 5;
void SubTimer(std::int32_t fireState, float amount);
// The stick's sprite from an atlas (UI_Ingame 4, UI_SkillIcon 6); nothing while it is fixed.
void StickSprite(std::int32_t fireState, std::int32_t atlas, std::string_view name);
void StickFixedSprite(std::int32_t fireState, bool fixed);
void StickPowerUpMark(std::int32_t fireState, bool shown);

}  // namespace UnitModelKit

namespace UnitModelKit {
// The middle gauge (pilot or robot) of the local player: initialised once (Increase 0,
// Decrease 1; the title is the text of a key), then updated each frame it shows.
void InitGauge(bool robotGauge, std::int32_t gaugeType, std::string_view titleKey, float maximum);
void UpdateGauge(bool robotGauge, float time, float current);
bool IsGaugeInitialized(bool robotGauge);
}  // namespace UnitModelKit
