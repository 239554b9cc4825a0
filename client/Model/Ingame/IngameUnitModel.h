#pragma once
// The script on the model object of one robot or one pilot in a match. The player view is its
// only caller: it initialises the model once, then calls it every engine frame and on each player
// event (the pilot model before the robot model). The base does nothing beyond keeping the entity
// view and switching its animator with the object; the unit classes override the operations.
#include <cstdint>

#include "platform/engine/Animator.h"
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

class IngameUnitModel : public engine::Component {
public:
    // The animator on the model's own object, looked up at first use and kept.
    engine::Animator* Animator();
    std::int32_t SkinId() const { return skinId; }
    lockstepview::EntityView* GetEntityView() const { return entityView.Get(); }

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

// The pilot's model (seated under its robot's joint "pilotSlot_jnt").
class IngamePilotModel : public IngameUnitModel {};

// The robot's model.
class IngameRobotModel : public IngameUnitModel {};
