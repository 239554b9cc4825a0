/*
 * Runs a test scene in which a robot with its pilot can be shown, turned, moved and made to play
 * its skill triggers with their effects. SetUnit builds the models under a holder object at the
 * start and again on request. OnUpdate then drives everything in a fixed order: time scale, keys,
 * delayed effects, projectile. Play spawns an effect at once or queues it with its delay, and
 * OnUpdate spawns it when the delay has run out. Scene objects are kept in handles that can become
 * empty, so they are fetched and checked before use.
 */
#include "client/Scene/EffectTest/EffectTestSceneController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "client/Game/UnitViewSetters.h"
#include "client/Model/Ingame/Pilots/UnitModelTemplates.h"
#include "client/System/Utilities/Paths.h"
#include "platform/base/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "sim/enums/EnumTraits.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// Returns null when there is no prefab at the path, which callers use to report the missing model
// or effect. The copy is put at its parent's origin, whatever position the prefab was saved with.
engine::GameObject* InstantiateOutsidePool(const std::string& path, engine::GameObject* parent) {
    engine::GameObject* prefab = engine::Engine::Current().GetResources().LoadPrefab(path);
    if (prefab == nullptr) return nullptr;
    engine::GameObject& copy = engine::Instantiate(*prefab, parent);
    copy.GetTransform().SetLocalPosition({0, 0, 0});
    return &copy;
}

void SetTriggerIfPresent(engine::GameObject* model, const char* trigger) {
    engine::Animator* animator = model != nullptr ? model->GetComponent<engine::Animator>() : nullptr;
    // The same trigger is sent to robot and pilot, and a model may lack it, so the animator is
    // asked for the parameter first.
    if (animator != nullptr && animator->ContainsParam(trigger)) animator->SetTrigger(trigger);
}

// The skin when it is one of the unit's, else 0 (the unit's default skin).
std::int32_t OwnSkin(std::int32_t unitId, std::int32_t skinId) {
    // If the Skin table is not loaded, the lookup is skipped and the result is 0. A row that
    // belongs to another unit also gives 0: skin 12 with UnitId 3, asked for unit 5, is refused.
    const auto& skins = Tables::Skin();
    const SkinTableRow* skin = skins ? skins->GetById(skinId) : nullptr;
    return skin != nullptr && skin->UnitId == unitId ? skinId : 0;
}

}  // namespace

// The strings are the parameter names looked up in the models' animators, so they must match those
// exactly.
const char* EffectTestSceneController::TriggerName(Trigger trigger) {
    switch (trigger) {
        case Trigger::PilotSkill1: return "PilotSkill1";
        case Trigger::PilotSkill2: return "PilotSkill2";
        case Trigger::RobotSkill1: return "RobotSkill1";
        case Trigger::RobotSkill2: return "RobotSkill2";
    }
    return "";
}

const EffectTestSceneController::TriggerEffects& EffectTestSceneController::EffectsOf(Trigger trigger) const {
    switch (trigger) {
        case Trigger::PilotSkill1: return PilotSkill1Effects;
        case Trigger::PilotSkill2: return PilotSkill2Effects;
        case Trigger::RobotSkill1: return RobotSkill1Effects;
        case Trigger::RobotSkill2: break;
    }
    // RobotSkill2 leaves the switch to get here, so the function returns a valid reference for
    // whatever value it is given.
    return RobotSkill2Effects;
}

// Removes the models, their effects and the effects still waiting, but keeps the holder object and
// the projectile. It can be called when nothing has been built yet.
void EffectTestSceneController::ClearUnit() {
    for (auto& fx : spawned_)
        if (engine::GameObject* go = fx.Get()) GetEngine().Destroy(go);
    spawned_.clear();
    // Without this, effects queued for the old models would appear on the new ones.
    pending_.clear();
    engine::GameObject* robot = robot_.Get();
    engine::GameObject* pilot = pilot_.Get();
    // A seated pilot hangs below the robot and goes with it. It is destroyed by itself only when
    // there is no robot or it is not part of that robot.
    if (pilot != nullptr && (robot == nullptr || !pilot->IsChildOf(*robot))) GetEngine().Destroy(pilot);
    if (robot != nullptr) GetEngine().Destroy(robot);
    robot_ = nullptr;
    pilot_ = nullptr;
}

void EffectTestSceneController::SetUnit() {
    ClearUnit();
    UnitModelTemplates::Register();  // the match models of the loaded Skin rows (idempotent)
    // The holder is made once and reused, so a rebuilt unit keeps the position and the turn it
    // had.
    if (!unit_) {
        engine::GameObject& unit = GetGameObject().CreateChild("Unit");
        unit_ = &unit;
        // Positions must not be empty: back() needs an element, and NextPosition divides by the
        // size.
        unit.GetTransform().SetLocalPosition(Positions.back());
    }
    const auto robotId = static_cast<std::int32_t>(RobotType);
    const auto pilotId = static_cast<std::int32_t>(PilotType);
    const std::optional<std::string> robotPath = Paths::RobotIngame(robotId, OwnSkin(robotId, RobotSkin));
    const std::optional<std::string> pilotPath = Paths::PilotIngame(pilotId, OwnSkin(pilotId, PilotSkin));
    if (robotPath) robot_ = InstantiateOutsidePool(*robotPath, unit_.Get());
    // ClearUnit emptied the handle, so it is still empty here both when there was no path and when
    // the prefab failed to load.
    if (!robot_) {
        rk::Log::Warning("[EffectTestSceneController.SetUnit] no robot model for {} (skin {})", rk::EnumToString(RobotType), RobotSkin);
        return;
    }
    engine::GameObject* seat = robot_->Find("pilotSlot_jnt");
    if (seat == nullptr) rk::Log::Warning("[EffectTestSceneController.SetUnit] the robot model of {} has no pilotSlot_jnt", rk::EnumToString(RobotType));
    // Without a seat joint the pilot is attached to the robot's root, so it still moves with the
    // robot and is removed with it.
    if (pilotPath) pilot_ = InstantiateOutsidePool(*pilotPath, seat != nullptr ? seat : robot_.Get());
    if (!pilot_) {
        rk::Log::Warning("[EffectTestSceneController.SetUnit] no pilot model for {} (skin {})", rk::EnumToString(PilotType), PilotSkin);
        return;
    }
    if (auto* setter = pilot_->GetComponent<PilotAnimatorSetter2>()) setter->SetPilotAnimator(RobotType);
}

void EffectTestSceneController::Play(Trigger trigger) {
    const char* name = TriggerName(trigger);
    SetTriggerIfPresent(robot_.Get(), name);
    SetTriggerIfPresent(pilot_.Get(), name);
    for (const EffectTemplate& effect : EffectsOf(trigger)) {
        if (effect.Path.empty()) continue;
        // A delay of 0 or less spawns right away and never enters the queue.
        if (effect.Delay <= 0) Spawn(effect.Path);
        else pending_.push_back({effect.Delay, effect.Path});
    }
}

void EffectTestSceneController::Spawn(const std::string& path) {
    // The holder is the parent, not the robot, so effects follow turns and moves of the unit but
    // not the robot's animated joints.
    engine::GameObject* parent = unit_.Get();
    if (parent == nullptr) return;
    engine::GameObject* fx = InstantiateOutsidePool(path, parent);
    if (fx == nullptr) {
        rk::Log::Warning("[EffectTestSceneController.Spawn] no effect template at {}", path);
        return;
    }
    if (auto* particles = fx->GetComponentInChildren<engine::ParticleSystem>(true)) particles->Play();
    spawned_.emplace_back(fx);
}

std::vector<engine::GameObject*> EffectTestSceneController::SpawnedEffects() const {
    std::vector<engine::GameObject*> out;
    for (const auto& fx : spawned_)
        if (engine::GameObject* go = fx.Get(); go != nullptr && !go->IsPendingDestroy()) out.push_back(go);
    return out;
}

void EffectTestSceneController::FireProjectile() {
    // At most one projectile exists: firing again removes the one in flight. The handle is emptied
    // at once so that a return below does not leave it pointing at the old shot.
    if (engine::GameObject* old = projectile_.Get()) GetEngine().Destroy(old);
    projectile_ = nullptr;
    engine::GameObject* unit = unit_.Get();
    if (unit == nullptr) return;
    engine::GameObject* shot = nullptr;
    if (!ProjectilePath.empty()) {
        // A path that cannot be loaded leaves shot null and falls through to the marker, the same
        // as an empty path.
        if (engine::GameObject* prefab = GetEngine().GetResources().LoadPrefab(ProjectilePath)) shot = &engine::Instantiate(*prefab);
    }
    if (shot == nullptr) {
        // A plain marker: a small dot lying on the ground.
        shot = &GetEngine().CreateObject("TestProjectile");
        engine::GameObject& dot = shot->CreateChild("Dot");
        // Sprites stand upright by default; the quarter turn lays the dot flat for the camera that
        // looks straight down.
        dot.GetTransform().SetLocalEulerAngles({90, 0, 0});
        dot.GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
        auto& sprite = dot.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = GetEngine().GetResources().Has("Art/Fx/Dot.png") ? GetEngine().GetResources().Load<engine::Sprite>("Art/Fx/Dot.png") : nullptr;
        sprite.color = {1, 0.9f, 0.2f, 1};
        sprite.sortingOrder = 20;
    }
    // The shot has no parent, so it starts at the unit's world position and is not affected when
    // the unit turns or moves afterwards.
    shot->GetTransform().SetPosition(unit->GetTransform().Position());
    projectile_ = shot;
}

void EffectTestSceneController::Turn(float degrees) {
    // Adding 360 before the remainder keeps the angle in 0 to 360 for turns down to -360, as fmod
    // keeps the sign of its first argument. From 0, a turn of -45 gives 315; from 350, a turn of
    // 20 gives 730, which becomes 10.
    yaw_ = std::fmod(yaw_ + degrees + 360.0f, 360.0f);
    if (engine::GameObject* unit = unit_.Get()) unit->GetTransform().SetLocalEulerAngles({0, yaw_, 0});
}

void EffectTestSceneController::NextPosition() {
    if (engine::GameObject* unit = unit_.Get()) unit->GetTransform().SetLocalPosition(Positions[nextPosition_]);
    // The index names the place for the next call and wraps around: with three places it goes 0,
    // 1, 2, 0. It advances even when there is no unit to move.
    nextPosition_ = (nextPosition_ + 1) % Positions.size();
}

void EffectTestSceneController::OnStart() { SetUnit(); }

void EffectTestSceneController::OnUpdate() {
    // Set in every frame, so a changed TimeScale takes effect at once; negative values count as 0,
    // a standstill.
    engine::Time::SetTimeScale(std::max(0.0f, TimeScale));

    engine::Input& input = GetEngine().GetInput();
    using K = engine::KeyCode;
    const std::pair<K, Trigger> keys[] = {{K::Alpha1, Trigger::PilotSkill1}, {K::Alpha2, Trigger::PilotSkill2}, {K::Alpha3, Trigger::RobotSkill1},
                                          {K::Alpha4, Trigger::RobotSkill2}};
    // The keys are tested independently, so several pressed in one frame all act, in this order.
    for (const auto& [key, trigger] : keys)
        if (input.GetKeyDown(key)) Play(trigger);
    if (input.GetKeyDown(K::Space)) FireProjectile();
    if (input.GetKeyDown(K::LeftArrow)) TurnLeft();
    if (input.GetKeyDown(K::RightArrow)) TurnRight();
    if (input.GetKeyDown(K::P)) NextPosition();
    // Handled last, so a rebuild also discards effects that a skill key spawned or queued in the
    // same frame.
    if (input.GetKeyDown(K::R)) SetUnit();

    // Effects whose delay has passed, in the order they were asked for.
    const auto dt = static_cast<float>(engine::Time::DeltaTime());
    std::vector<std::string> due;
    for (Pending& p : pending_) {
        // An effect queued by a key above is already counted down in this same pass. With a delay
        // of 0.5 and frames of 0.25 it is at 0.25 now and due in the next frame.
        p.remaining -= dt;
        if (p.remaining <= 0) due.push_back(p.path);
    }
    // Uses the same test as the loop above, so exactly the entries copied to due are removed and
    // none is spawned twice or lost.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.remaining <= 0; }), pending_.end());
    for (const std::string& path : due) Spawn(path);

    // The projectile moves a fixed step a frame and ends once it is near its end point.
    if (engine::GameObject* shot = projectile_.Get()) {
        const engine::Vector3 at = shot->GetTransform().Position();
        const engine::Vector3 to = ProjectileEnd - at;
        const float distance = to.Magnitude();
        // Checked before the division by distance below, which is reached only when the shot is
        // still farther away than ArrivalDistance.
        if (distance <= ArrivalDistance) {
            GetEngine().Destroy(shot);
            projectile_ = nullptr;
        } else {
            // The last step is cut to what is left so the shot cannot fly past its end: with a
            // speed of 0.5 and 0.3 to go it moves 0.3, and the next frame removes it.
            const float step = std::min(ProjectileSpeed, distance);
            shot->GetTransform().SetPosition(at + to * (step / distance));
        }
    }
}

void EffectTestSceneController::OnDestroy() {
    // While the engine shuts down there is no next scene to prepare, so nothing is destroyed or
    // reset here.
    if (GetEngine().IsShuttingDown()) return;
    // The projectile is not a child of this object and would not go with it, unlike the unit with
    // its models and effects.
    if (engine::GameObject* shot = projectile_.Get()) GetEngine().Destroy(shot);
    projectile_ = nullptr;
    GetEngine().SetTimeScale(1);  // the next scene runs at normal speed
}

void RegisterEffectTestScene() {
    // Only stores the builder under the scene's name; the objects are made when that scene is
    // loaded.
    engine::RegisterScene("EffectTest", [](engine::Scene) {
        // The match's view from above: screen up is +z.
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 20, 0});
        // Pitched by 90 degrees to look straight down from a height of 20, which is why the marker
        // dot is laid flat.
        camera.GetTransform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
        auto& cam = camera.AddComponent<engine::Camera>();
        cam.orthographic = true;
        cam.orthographicSize = 8;
        cam.backgroundColor = engine::Color::FromBytes(40, 44, 56);
        engine::GameObject::Create("EffectTest").AddComponent<EffectTestSceneController>();
    });
}
