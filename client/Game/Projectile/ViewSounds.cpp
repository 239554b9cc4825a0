/*
 * Turns a player's skins into sound and model paths and starts the sounds. The steps chain through
 * empty values: no row gives an empty path, an empty path gives a null clip, and a null clip plays
 * nothing and returns an empty reference, so callers need no checks in between.
 */
#include "client/Game/Projectile/ViewSounds.h"

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/SoundTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace ViewSounds {

std::optional<Sim::PlayerRecord> PlayerConfig(const Sim::Frame& frame, lockstep::EntityRef entity) {
    const Sim::Player* player = frame.TryGet<Sim::Player>(entity);
    if (player == nullptr) return std::nullopt;
    return Sim::GetPlayerConfig(frame, *player);
}

std::shared_ptr<engine::AudioClip> Clip(std::string_view path) {
    if (path.empty()) return nullptr;
    return InstancePool::GetCachedResource<engine::AudioClip>(path);
}

std::string SkinSoundPath(std::int32_t pilotSkin, std::int32_t robotSkin, std::string_view name) {
    const auto& table = Tables::SkinSound();
    if (!table) return {};
    const SkinSoundTableRow* row = SkinSoundTableExtension::GetRowWithSkin(*table, pilotSkin, robotSkin, name);
    if (row == nullptr || row->SoundPath.empty()) return {};
    return "Audios/" + row->SoundPath + ".ogg";
}

SoundObjectRef PlayAt(std::string_view path, engine::Vector3 position) {
    auto clip = Clip(path);
    if (!clip) return {};
    return SoundObject::PlaySoundAtPosition(std::move(clip), position, true, MixerType::Sfx3D);
}

SoundObjectRef PlayAttached(std::string_view path, engine::GameObject& parent, bool loop) {
    auto clip = Clip(path);
    if (!clip) return {};
    return SoundObject::PlaySoundInTransform(std::move(clip), &parent, loop, true, MixerType::Sfx3D);
}

// A source that isn't a player, such as an NPC, has no record and so no skins to look up; it stays
// silent, even where a plain row exists.
void PlaySkinSoundAt(const Sim::Frame& frame, lockstep::EntityRef sourcePlayer, std::string_view name, engine::Vector3 position) {
    const auto config = PlayerConfig(frame, sourcePlayer);
    if (!config) return;
    PlayAt(SkinSoundPath(config->PilotSkin, config->RobotSkin, name), position);
}

std::string ReplacedProjectile(std::int32_t skinId, const std::string& name) {
    const auto& skins = Tables::Skin();
    std::string replaced;
    if (skins && SkinTableExtension::TryGetReplacedProjectile(*skins, skinId, name, replaced)) return replaced;
    return name;
}

void ReplaceProjectile(std::int32_t skinId, std::string& name) {
    const auto& skins = Tables::Skin();
    // The lookup reads name while it writes its result, so it gets a separate buffer and name is
    // assigned afterwards. The static buffer keeps its capacity between calls; it is shared, so
    // calls must not overlap on two threads.
    static std::string replaced;  // kept between shots
    if (skins && SkinTableExtension::TryGetReplacedProjectile(*skins, skinId, name, replaced)) name.assign(replaced);
}

std::string ProjectilePath(std::string_view name) { return "Prefabs/Projectiles/" + std::string(name) + ".prefab"; }

}  // namespace ViewSounds
