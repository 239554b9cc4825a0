/*
 * Picks the robot's skin at start, then turns simulated state into sound on each update and skill
 * events into animator triggers. Initialize must run first, because the entity and frame lookups
 * go through the view it stores. OnUpdate compares water and bush with the stored flags: a change
 * drives the enter sounds, while the loops are settled anew on every call. SetEnterSound and
 * SetLoopSound start and stop the sounds through the reference they are given.
 */
#include "client/Model/Ingame/IngameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

std::shared_ptr<engine::AudioClip> Clip(std::string_view path) { return InstancePool::GetCachedResource<engine::AudioClip>(path); }

// Returns null when the clip or the sound manager is missing. SetLoopSound then finds its
// reference still empty and tries again on its next call.
engine::AudioSource* Play2D(std::string_view path, float volume, bool loop) {
    std::shared_ptr<engine::AudioClip> clip = Clip(path);
    SoundManager* sound = clip ? SoundManager::Instance() : nullptr;
    return sound ? sound->PlayEffect(std::move(clip), volume, MixerType::Sfx2D, 0, loop) : nullptr;
}

}  // namespace

void IngameRobotModel::Initialize(lockstepview::EntityView* view) {
    IngameUnitModel::Initialize(view);
    pilotModel = GetGameObject().GetComponentInChildren<IngamePilotModel>(true);
    const Sim::Frame* frame = ViewFrame();
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(Entity()) : nullptr;
    if (!player) return;
    if (const auto config = Sim::GetPlayerConfig(*frame, *player)) skinId = config->RobotSkin;
    const auto& skins = Tables::Skin();
    const SkinTableRow* skin = skins ? skins->GetById(skinId) : nullptr;
    // The configured skin counts only if the table has it and it belongs to this robot. A skin
    // with UnitId 5 on a robot of type 7 gives way to robot 7's default; without a row for that
    // robot the id stays as it was.
    if (!skin || skin->UnitId != static_cast<std::int32_t>(player->RobotType)) {
        const auto& robots = Tables::Robot();
        if (const RobotTableRow* robot = robots ? (*robots)[static_cast<std::int32_t>(player->RobotType)] : nullptr)
            skinId = robot->DefaultSkinId;
    }
}

bool IngameRobotModel::IsFollowed() const {
    const IngameModelScene& scene = IngameModelScene::Current();
    // The null check matters: before Initialize the model's entity is null, and so is the followed
    // one without a controller, so the two would compare equal.
    return scene.IsIngamePlaying() && Entity() == scene.CurrentReference() && Entity() != lockstep::EntityRef{};
}

void IngameRobotModel::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    const bool followed = IsFollowed();
    // Only a change gets in here, so a robot that becomes followed while already in water plays no
    // enter sound. The effect hook runs for any robot, followed or not.
    if (static_cast<bool>(character.InWater) != inWater) {
        inWater = static_cast<bool>(character.InWater);
        SetWaterEffect(inWater);
        SetEnterSound(inWaterSound_once, WaterEnterSfxPath(), followed && inWater);
    }
    const Sim::Sight* sight = frame.TryGet<Sim::Sight>(Entity());
    const bool bush = sight != nullptr && sight->BushIndex > 0;
    if (bush != inBush) {
        inBush = bush;
        SetEnterSound(inBushSound_once, BushEnterSfxPath(), followed && inBush);
    }
    const bool moving = character.Velocity.Magnitude() > lockstep::FP{};
    SetMovingEffect(moving);
    // Loops are 2D, so they must end once the robot is no longer followed; otherwise they would be
    // heard at full volume from anywhere.
    if (!followed) {
        StopAllLoopSounds();
        return;
    }
    const bool knocked = player.BattleData.State == Sim::PlayerBattleState::Knockdown;
    const float pitch = knocked ? 0.5f : 1.0f;
    SetLoopSound(inWaterSound_loop, WaterMovingSfxPath(), moving && inWater, 1, pitch);
    SetLoopSound(inBushSound_loop, BushMovingSfxPath(), moving && inBush, 1, pitch);
    // Water and bush loops can sound together, but either one silences the land loop. A
    // knocked-down robot moving in water has the water loop at half pitch and the idle loop at
    // normal pitch.
    SetLoopSound(moveSound_loop, MovingSfxPath(), moving && !inWater && !inBush, MovingSfxVolume(), pitch);
    SetLoopSound(knockdownIdleSound_loop, KnockdownIdleSfxPath(), knocked, 1, 1);
}

void IngameRobotModel::OnDead(const Sim::Frame&, const Sim::Player&, const Sim::Character&) { StopAllLoopSounds(); }

void IngameRobotModel::OnPlayerEvent(Sim::PlayerEventType eventType, engine::Vector3 position, float angle) {
    if (!GetGameObject().ActiveInHierarchy()) return;
    if (eventType == Sim::PlayerEventType::RobotSkill1) OnPlayerEventRobotSkill1(position, angle);
    else if (eventType == Sim::PlayerEventType::RobotSkill2) OnPlayerEventRobotSkill2(position, angle);
}

void IngameRobotModel::OnPlayerEventRobotSkill1(engine::Vector3, float) {
    if (engine::Animator* a = Animator()) a->SetTrigger("RobotSkill1");
    // The grade is stored when the skill is used, so IsDiamondGrade speaks of the last skill 1
    // seen here.
    if (const Sim::Frame* frame = ViewFrame())
        if (const Sim::Player* player = frame->TryGet<Sim::Player>(Entity())) skill1Grade = player->RobotSkill1.Grade;
}

void IngameRobotModel::OnPlayerEventRobotSkill2(engine::Vector3, float) {
    if (engine::Animator* a = Animator()) a->SetTrigger("RobotSkill2");
}

void IngameRobotModel::SetEnterSound(engine::Ref<engine::AudioSource>& source, std::string_view path, bool isIn) {
    if (isIn && !source) {
        source = Play2D(path, 1, false);
    } else if (!isIn && source) {
        source->Stop();
        source = nullptr;
    }
}

void IngameRobotModel::SetLoopSound(engine::Ref<engine::AudioSource>& source, std::string_view path, bool isPlaying, float volume,
                                    float pitch) {
    if (isPlaying) {
        // Path and volume matter only when a loop starts. Pitch is applied on every call, so a
        // knockdown also slows a loop that is already running.
        if (!source) source = Play2D(path, volume, true);
        if (engine::AudioSource* s = source.Get()) {
            if (!s->IsPlaying()) s->Play();
            s->pitch = pitch;
        }
    } else if (source) {
        if (SoundManager* sound = SoundManager::Instance()) sound->StopLoopSound(source.Get());
        else source->Stop();
        source = nullptr;
    }
}

void IngameRobotModel::StopAllLoopSounds() {
    SetLoopSound(inWaterSound_loop, {}, false, 1, 1);
    SetLoopSound(inBushSound_loop, {}, false, 1, 1);
    SetLoopSound(moveSound_loop, {}, false, 1, 1);
    SetLoopSound(knockdownIdleSound_loop, {}, false, 1, 1);
}

void IngameRobotModel::SetWaterSfx(std::string_view enterSfxPath, std::string_view movingSfxPath) {
    // "Game/sfx_water_in_1" becomes "Audios/Game/sfx_water_in_1.ogg". A loop already running keeps
    // its clip until it is stopped and started again.
    waterEnterSfxPath = "Audios/" + std::string(enterSfxPath) + ".ogg";
    waterMovingSfxPath = "Audios/" + std::string(movingSfxPath) + ".ogg";
}

void IngameRobotModel::OnCloned(const engine::CloneMap& map) {
    IngameUnitModel::OnCloned(map);
    pilotModel = map.Remap(pilotModel);
    inWaterSound_once = map.Remap(inWaterSound_once);
    inBushSound_once = map.Remap(inBushSound_once);
    inWaterSound_loop = map.Remap(inWaterSound_loop);
    inBushSound_loop = map.Remap(inBushSound_loop);
    moveSound_loop = map.Remap(moveSound_loop);
    knockdownIdleSound_loop = map.Remap(knockdownIdleSound_loop);
}
