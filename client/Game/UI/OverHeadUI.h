#pragma once
// The display that hangs over a character on screen ("Prefabs/Game/OverHeadUI"): the HP gauge
// for objects and monsters, and for players the player group as well. It lives under the
// match's 3D-UI root, follows its target's screen point after each frame's updates and never
// writes the simulation. The Character view attaches it (IOverHeadUI, from the in-match pool).
#include "client/Game/HudInterfaces.h"
#include "client/Game/UI/Gauges.h"
#include "client/Game/UI/PlayerExclusiveOverHeadUIGroup.h"
#include "platform/engine/Component.h"

// A marker in a character model whose local y is the display's height above the model.
class OverHeadUIPlaceHolder final : public engine::Component {
public:
    engine::Vector2 Offset() const {
        const engine::Vector3 p = GetTransform().LocalPosition();
        return {p.x, p.y};
    }
};

// Following a world transform at its screen point: snapped, or critically damped over
// SmoothTime with the frame's delta time.
struct ScreenFollow {
    static constexpr float SmoothTime = 0.05f;
    engine::Vector3 velocity;
    lockstep::EntityRef reference;
    bool referenceSeen = false;
    // Moves `self` to the target's screen point (nothing without a target or a main camera).
    void Follow(engine::Transform& self, const engine::Transform* target, bool smooth);
};

class OverHeadUI final : public engine::Component, public IOverHeadUI {
public:
    static constexpr const char* Path = "Prefabs/Game/OverHeadUI";
    static constexpr float PlayerHandleX = 25;
    static constexpr float OwnScale = 1.2f;

    engine::Ref<PlayerExclusiveOverHeadUIGroup> Group;
    engine::Ref<engine::GameObject> Handle;
    bool SmoothFollowing = true;
    engine::Ref<HPGauge> HpGauge;
    engine::Ref<engine::Transform> FollowObject;

    engine::GameObject& Object() override { return GetGameObject(); }
    void Initialize(engine::Transform& followObject, float offsetY, bool isPlayerExclusiveUI) override;
    void UpdateData(const lockstep::Frame& frame, lockstep::EntityRef character) override;
    void SetVisible(bool visible) override;
    void SetInBush(bool inBush) override;
    void OnHit() override;
    void CleanUpBeforeRelease() override;
    bool IsSmoothFollowing() const override { return SmoothFollowing; }
    void SetSmoothFollowing(bool smooth) override { SmoothFollowing = smooth; }
    void ShowNoticeImage(PlayerExclusiveOverHeadUIGroup::NoticeType type);
    void SetGaugeSprite(HPGauge::HealthType type);

    // Snaps to the follow target's screen point.
    void Snap();

    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void SetGaugeCommon(const Sim::Frame& frame, lockstep::EntityRef entity, const Sim::Character& character);
    void SetTeam(const Sim::Frame& frame, const Sim::Character& character, lockstep::EntityRef entity);
    ScreenFollow follow_;
};

// The type and scale of a display by the followed entity: Own (scale 1.2) for the current
// reference itself, Enemy when there is no followed character or its team is an enemy, else
// Team. False without a current reference (nothing changes then).
bool OverHeadTeamType(const Sim::Frame& frame, lockstep::EntityRef entity, const Sim::Character& character,
                      HPGauge::HealthType& type, float& scale);
