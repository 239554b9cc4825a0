#pragma once
// The scripts on the model objects of one robot and one pilot in a match. The player view is
// their only caller: it initialises the models once (robot first), then calls them every engine
// frame and on each player event, the pilot model before the robot model. The unit classes
// (client/Model/Ingame/Pilots, client/Model/Ingame/Robots) override the operations.
//
// What the models ask of the match scene (frames, the followed entity, the local player, the
// character view's anchor) comes through IngameModelScene: the match scene installs its answers
// (client/Game sits above this library); without them a model finds no frame and follows no one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstepview/EntityView.h"
#include "sim/enums/SimEnums.h"

namespace Sim {
class Frame;
struct Player;
struct Character;
}  // namespace Sim

// The match scene's answers to the unit models.
class IngameModelScene {
public:
    virtual ~IngameModelScene() = default;
    // The frame the entity view reads (verified or predicted by its binding), or null.
    virtual const Sim::Frame* FrameOf(const lockstepview::EntityView& view) const = 0;
    // The predicted frame of the default runner, or null.
    virtual const Sim::Frame* PredictedFrame() const = 0;
    virtual bool HasController() const = 0;
    // The followed entity (the null entity without a controller).
    virtual lockstep::EntityRef CurrentReference() const = 0;
    virtual bool IsIngamePlaying() const = 0;
    // The player's runtime-config UID is the signed-in account's.
    virtual bool IsLocalPlayer(const Sim::Frame& frame, const Sim::Player& player) const = 0;
    // The PrefabRoot object of the character view among the model's parents, or null.
    virtual engine::GameObject* PrefabRootOf(engine::GameObject& model) const = 0;

    // The installed answers, else answers of an empty scene.
    static IngameModelScene& Current();
    // Installs answers (null: back to the empty scene).
    static void Install(IngameModelScene* scene);
};

class IngameRobotModel;
class IngamePilotModel;

class IngameUnitModel : public engine::Component {
public:
    // The animator on the model's own object, looked up at first use and kept.
    engine::Animator* Animator();
    std::int32_t SkinId() const { return skinId; }
    lockstepview::EntityView* GetEntityView() const { return entityView.Get(); }
    // The model's entity (the null entity before Initialize).
    lockstep::EntityRef Entity() const;
    // The frame the model's entity view reads, or null.
    const Sim::Frame* ViewFrame() const;

    virtual void Initialize(lockstepview::EntityView* view) { entityView = view; }
    virtual void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
        (void)frame, (void)player, (void)character;
    }
    virtual void OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) {
        (void)entity, (void)type, (void)cause;
    }
    virtual void OnDead(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
        (void)frame, (void)player, (void)character;
    }
    virtual void OnPlayerEvent(Sim::PlayerEventType eventType, engine::Vector3 position, float angle) {
        (void)eventType, (void)position, (void)angle;
    }

protected:
    // The engine's per-frame hook keeps its name beside the player view's OnUpdate(frame, ...).
    using engine::Component::OnUpdate;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

    engine::Ref<lockstepview::EntityView> entityView;
    engine::Ref<engine::Animator> animator;
    std::int32_t skinId = 0;
};

// The pilot's model, seated under its robot's joint "pilotSlot_jnt". It plays the pilot's
// animations in step with the robot (four sync rules, all at the robot's layer-0 normalised
// time) and turns player events into animator triggers.
class IngamePilotModel : public IngameUnitModel {
public:
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) override;
    void OnPlayerEvent(Sim::PlayerEventType eventType, engine::Vector3 position, float angle) override;
    virtual void OnPlayerActionEvent(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character,
                                     Sim::PlayerActionType type) {
        (void)frame, (void)player, (void)character, (void)type;
    }
    virtual void OnPlayerEventPilotSkill1(engine::Vector3 position, float angle);
    virtual void OnPlayerEventPilotSkill2(engine::Vector3 position, float angle);
    virtual void OnPlayerExtraEvent1(engine::Vector3 position, float angle);
    // The pilot's trigger named by the robot model (nothing without one).
    void OnPlayerEventRobotSkill1(engine::Vector3 position, float angle);
    void OnPlayerEventRobotSkill2(engine::Vector3 position, float angle);

    IngameRobotModel* RobotModel() const { return robotModel.Get(); }
    engine::GameObject* PrefabRoot() const { return prefabRoot.Get(); }

protected:
    void OnCloned(const engine::CloneMap& map) override;
    // The four sync rules (the members that override OnUpdate run it first).
    void SyncWithRobot();
    void Trigger(std::string_view name);

    engine::Ref<IngameRobotModel> robotModel;
    engine::Ref<engine::GameObject> prefabRoot;
};

// The robot's model: its skill triggers, the sounds of moving on land, through water and
// bushes (for the followed robot only), the knocked-down idle loop.
class IngameRobotModel : public IngameUnitModel {
public:
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnDead(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerEvent(Sim::PlayerEventType eventType, engine::Vector3 position, float angle) override;

    virtual std::string_view Trigger_RobotSkill1() const { return "RobotSkill1"; }
    virtual std::string_view Trigger_RobotSkill2() const { return "RobotSkill2"; }
    virtual const std::string& WaterEnterSfxPath() const { return waterEnterSfxPath; }
    virtual const std::string& WaterMovingSfxPath() const { return waterMovingSfxPath; }
    virtual std::string_view BushEnterSfxPath() const { return "Audios/Game/sfx_bush_in_1.ogg"; }
    virtual std::string_view BushMovingSfxPath() const { return "Audios/Game/sfx_bush_move_1.ogg"; }
    virtual std::string_view MovingSfxPath() const { return "Audios/Game/sfx_rapidfire_move_1.ogg"; }
    virtual float MovingSfxVolume() const { return 1.0f; }
    virtual std::string_view KnockdownIdleSfxPath() const { return "Audios/Game/sfx_knockdown_idle.ogg"; }
    virtual void SetWaterEffect(bool inWater) { (void)inWater; }
    virtual void SetMovingEffect(bool isMoving) { (void)isMoving; }
    virtual void OnPlayerEventRobotSkill1(engine::Vector3 position, float angle);
    virtual void OnPlayerEventRobotSkill2(engine::Vector3 position, float angle);
    // The pilot's sync reads a third layer ("AimingWalk") only on a robot that has one.
    virtual bool HasAimingWalkLayer() const { return false; }

    // A 2D one-shot held while isIn; stopped and forgotten when not.
    static void SetEnterSound(engine::Ref<engine::AudioSource>& source, std::string_view path, bool isIn);
    // A 2D loop held while isPlaying (restarted when it stopped, its pitch set every frame).
    static void SetLoopSound(engine::Ref<engine::AudioSource>& source, std::string_view path, bool isPlaying, float volume, float pitch);
    void StopAllLoopSounds();
    // Water sounds of a skin: "Audios/" + name + ".ogg".
    void SetWaterSfx(std::string_view enterSfxPath, std::string_view movingSfxPath);

    IngamePilotModel* PilotModel() const { return pilotModel.Get(); }
    std::int32_t Skill1Grade() const { return skill1Grade; }
    bool IsDiamondGrade() const { return skill1Grade == 4; }
    // Followed: the match is playing and the model's entity is the followed one.
    bool IsFollowed() const;

    // The running sounds (tests and members read them).
    engine::Ref<engine::AudioSource> inWaterSound_once, inBushSound_once;
    engine::Ref<engine::AudioSource> inWaterSound_loop, inBushSound_loop, moveSound_loop, knockdownIdleSound_loop;

protected:
    void OnCloned(const engine::CloneMap& map) override;

    engine::Ref<IngamePilotModel> pilotModel;
    bool inWater = false, inBush = false;
    std::string waterEnterSfxPath = "Audios/Game/sfx_water_in_1.ogg";
    std::string waterMovingSfxPath = "Audios/Game/sfx_water_move_1.ogg";
    std::int32_t skill1Grade = 0;
};
