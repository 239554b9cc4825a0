#pragma once
// A developer tool (built only with RK_DEVELOPER_TOOLS): the scene "EffectTest" previews skill
// effects outside a match. It builds a robot and its pilot from the chosen PilotType and RobotType
// (the match models, instantiated outside the object pool, the pilot under the robot's
// "pilotSlot_jnt"), plays a skill trigger on both animators together with up to three effect
// templates of that trigger, each after its own delay, flies a test projectile, turns the unit
// and steps it through three places. Keys: 1 to 4 the triggers, Space the projectile, Left and
// Right turn, P the next place, R builds the unit again. The operations are public so that a
// developer panel or a test can call them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "sim/enums/SimEnums.h"

class EffectTestSceneController final : public engine::Component {
public:
    // An effect template played with a trigger: its resource path (empty: an unused slot) and
    // its delay in scaled seconds after the trigger.
    struct EffectTemplate {
        std::string Path;
        float Delay = 0;
    };
    static constexpr std::size_t MaxEffectsPerTrigger = 3;
    using TriggerEffects = std::array<EffectTemplate, MaxEffectsPerTrigger>;
    enum class Trigger { PilotSkill1, PilotSkill2, RobotSkill1, RobotSkill2 };
    static const char* TriggerName(Trigger trigger);

    static constexpr float TurnStep = 25;            // degrees per press
    static constexpr float ArrivalDistance = 0.5f;   // the projectile ends within this of its end point
    static constexpr std::array<engine::Vector3, 3> Positions{{{10, 1, 0}, {-10, 1, 0}, {0, 1, 0}}};

    Sim::PilotType PilotType = Sim::PilotType::Medusa;
    Sim::RobotType RobotType = Sim::RobotType::RapidFire;
    std::int32_t PilotSkin = 0;  // 0, or a skin that is not the unit's: the unit's default skin
    std::int32_t RobotSkin = 0;
    TriggerEffects PilotSkill1Effects, PilotSkill2Effects, RobotSkill1Effects, RobotSkill2Effects;
    // The test projectile: its template (empty or missing: a plain marker), flown from the unit
    // to ProjectileEnd (world) by ProjectileSpeed units a frame.
    std::string ProjectilePath;
    engine::Vector3 ProjectileEnd{0, 1, 10};
    float ProjectileSpeed = 0.25f;
    // Applied to the engine's clock every frame (and 1 again when the controller goes).
    float TimeScale = 1;

    // Builds the robot and the pilot again (the earlier ones and their effects go).
    void SetUnit();
    // The trigger on both animators (where they have it) and its effects after their delays.
    void Play(Trigger trigger);
    void FireProjectile();
    void TurnLeft() { Turn(-TurnStep); }
    void TurnRight() { Turn(TurnStep); }
    // The unit's next local position of Positions, in turn.
    void NextPosition();

    float Yaw() const { return yaw_; }
    engine::GameObject* Unit() const { return unit_.Get(); }
    engine::GameObject* RobotModel() const { return robot_.Get(); }
    engine::GameObject* PilotModel() const { return pilot_.Get(); }
    engine::GameObject* Projectile() const { return projectile_.Get(); }
    // The effects spawned so far that still exist, oldest first.
    std::vector<engine::GameObject*> SpawnedEffects() const;
    std::size_t PendingEffects() const { return pending_.size(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Pending {
        float remaining;
        std::string path;
    };
    const TriggerEffects& EffectsOf(Trigger trigger) const;
    void Turn(float degrees);
    void Spawn(const std::string& path);
    void ClearUnit();

    engine::Ref<engine::GameObject> unit_, robot_, pilot_, projectile_;
    std::vector<engine::Ref<engine::GameObject>> spawned_;
    std::vector<Pending> pending_;
    std::size_t nextPosition_ = 0;
    float yaw_ = 0;
};

// Registers the scene "EffectTest".
void RegisterEffectTestScene();
