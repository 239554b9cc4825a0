#pragma once
// The ground guide of the skill the local player aims: a line, an arc, a circle, a landing spot
// or a dash path. `AimingGuide` is the base; the shapes (AimingGuideShapes.h) override
// `Reposition`. The local input fetches one guide at a time from the match pool by the player's
// `AimingGuideType` (AimingGuidePath), calls `InitMeshScaleWithAimModel` once after the fetch,
// and then each frame, after the updates: position, activation, `TryGetRayDistance`,
// `Reposition`, `UpdateStateColor`, `EnableMaximumRange` and, for skills that show their range,
// `DrawMaximumRange`.
//
// Angles are view angles: the simulation's aiming angle negated, in radians. A guide turns its
// model to the world rotation (0, angle * 57.29578 + 180, 0) degrees and places points at
// (sin angle * r, height, cos angle * r), both along the simulation's direction (-sin a, cos a)
// of simulation angle a (the world's x, z are the simulation's x, y).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/Game/UI/AimingGuides/AimingCircleMesh.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"
#include "sim/enums/AimingGuideType.h"

namespace Sim {
class Frame;
struct Player;
struct CharacterSkill;
}  // namespace Sim

class AimingGuide : public engine::Component {
public:
    static constexpr engine::Color defaultColor{0.4745098f, 1, 0.7254902f, 1};
    static constexpr engine::Color disabledColor{1, 0, 0, 1};
    static constexpr engine::Color obstacleDetectedColor{1, 0.5f, 0, 1};
    static constexpr float RangeAlpha = 0.15f;  // the range ring's alpha in SetColor
    static constexpr float DegreesPerRadian = 57.29578f;

    // The visible model (set on the template; an arc guide chooses it at run time).
    engine::Ref<engine::GameObject> AimModel;
    // Set by the local input when it fetches the guide.
    ::AimingGuideType AimingGuideType = ::AimingGuideType::None;
    // The range ring made with the guide (none without its resource).
    engine::Ref<AimingCircleMesh> maximumRangeCircle;
    // The renderers of the model's active hierarchy and the materials that take the state colour.
    std::vector<engine::Ref<engine::Renderer>> meshRenderers;
    std::vector<std::shared_ptr<engine::Material>> materials;

    virtual void InitMeshScaleWithAimModel();
    virtual void DrawMaximumRange(Sim::Frame& frame, float maxDistance, float angle, float distance);
    virtual void SetColor(engine::Color color);
    virtual void UpdateStateColor(bool isEnabled, float targetDistance, float measuredDistance);
    virtual void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle,
                            float distance, float size, float rayDistance);
    // With distance > 0: how far the aim reaches before a wall (the simulation's aiming distance
    // from the source's entity along simulation angle -angle), true. Otherwise 0, false.
    virtual bool TryGetRayDistance(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle,
                                   float distance, float& rayDistance);
    void EnableMaximumRange(bool isEnabled);

protected:
    // The creation step: the range ring under the guide, in the default colour.
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

    // Placement helpers of the shapes: the model at the guide height (or at a point of the
    // ground plane), turned along the aim, scaled.
    void PlaceModel(engine::Vector3 localPosition, engine::Vector3 scale, const float* turnAngle) const;
    static engine::Vector3 Along(float angle, float r);
    // The world rotation of an object turned along a view angle.
    static void Turn(engine::GameObject& object, float angle);
    // A joint's position `m` along the model's back axis (the aim, as the model is turned).
    static engine::Vector3 Back(float m) { return {0, 0, -m}; }
};

// The template path of a guide type (without ".prefab"), "" for none (0, 29 and unknown values).
std::string AimingGuidePath(std::int32_t type);
