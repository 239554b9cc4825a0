#pragma once
// Sounds and skin lookups shared by the projectile and sub-object views: clips come from the
// pool's resource cache; 3D sounds play through sound objects on the Sfx3D mixer with viewport
// culling; skin-dependent sounds are SkinSound rows looked up with the source player's pilot
// skin, then robot skin, then the plain name, played from "Audios/" + SoundPath + ".ogg".
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/lockstep/Refs.h"
#include "sim/model/PlayerRecords.h"

namespace Sim {
class Frame;
}

namespace ViewSounds {

// The runtime configuration of the entity's player; nothing when it is not a player.
std::optional<Sim::PlayerRecord> PlayerConfig(const Sim::Frame& frame, lockstep::EntityRef entity);
// The clip at the path from the resource cache, or null.
std::shared_ptr<engine::AudioClip> Clip(std::string_view path);
// "Audios/" + SoundPath + ".ogg" of the skin sound row (pilot skin, robot skin, plain); empty
// without a row.
std::string SkinSoundPath(std::int32_t pilotSkin, std::int32_t robotSkin, std::string_view name);
// Plays the path's clip at the position, 3D; nothing without the clip.
SoundObjectRef PlayAt(std::string_view path, engine::Vector3 position);
// Plays the path's clip attached to the object, 3D.
SoundObjectRef PlayAttached(std::string_view path, engine::GameObject& parent, bool loop);
// The source player's skin sound at the position; nothing without a player, row or clip.
void PlaySkinSoundAt(const Sim::Frame& frame, lockstep::EntityRef sourcePlayer, std::string_view name, engine::Vector3 position);
// The model name after the skin's projectile replacement (unchanged without one).
std::string ReplacedProjectile(std::int32_t skinId, const std::string& name);
// The same replacement made in `name` itself (its storage reused): a projectile view names its
// model at every shot.
void ReplaceProjectile(std::int32_t skinId, std::string& name);
// "Prefabs/Projectiles/" + name + ".prefab".
std::string ProjectilePath(std::string_view name);

}  // namespace ViewSounds
