#pragma once
// The shapes of the aiming guides. Each places its model in `Reposition`; "at height" is local
// (0, Constants::AimingGuideHeight, 0), "turned" the world rotation along the aim, a joint "at m"
// sits m along the model's back axis (which points along the aim, the model being turned by
// 180 degrees), and P is the simulation's player radius. The shapes whose aim distance varies
// draw their range ring at the skill's maximum distance; the others at the current one.
#include <map>
#include <string_view>
#include <vector>

#include "client/Game/UI/AimingGuides/AimingGuide.h"

// A line from the character to where the aim stops, its head at the end.
class LineAimingGuide : public AimingGuide {
public:
    engine::Ref<engine::GameObject> HeadJoint;
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// A dash path: placed as the line.
class MoveAimingGuide final : public LineAimingGuide {};

// A line with a dash: two heads, each at the line's end plus its own offset times the distance.
class LineWithMoveAimingGuide final : public AimingGuide {
public:
    engine::Ref<engine::GameObject> HeadJoint_Move, HeadJoint_Line;
    engine::Vector3 headOffset_move, headOffset_line;  // the joints' local positions at creation
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

// A dash of width 3 with a landing circle.
class DarkElfAimingGuide final : public AimingGuide {
public:
    engine::Ref<engine::GameObject> HeadJoint_Move;
    engine::Vector3 headOffset_move;
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;
    void DrawMaximumRange(Sim::Frame& frame, float maxDistance, float angle, float distance) override;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

// A fan with three heads at the aim's end.
class GangsiArcAimingGuide final : public AimingGuide {
public:
    engine::Ref<engine::GameObject> HeadJoint_left, HeadJoint_center, HeadJoint_right;
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// Three parallel heads one unit short of the aim distance.
class GangsiLineAimingGuide final : public AimingGuide {
public:
    engine::Ref<engine::GameObject> HeadJoint_left, HeadJoint_center, HeadJoint_right;
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// A fan of one of the arc angles: the template holds one child per angle, named with the angle's
// digits ("Arc15", ..., "Arc180"); the guide's type picks the model.
class ArcAimingGuide final : public AimingGuide {
public:
    std::vector<engine::Ref<engine::GameObject>> AimModels;
    std::map<::AimingGuideType, engine::Ref<engine::GameObject>> AimModelsByType;
    void InitMeshScaleWithAimModel() override;
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;
    // The number a name's digits spell, or -1 when it holds none.
    static int DigitsOf(std::string_view name);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

// A fan scaled by the aim distance.
class StealthAimingGuide final : public AimingGuide {
public:
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;
};

class DragonianBreathAimingGuide final : public AimingGuide {
public:
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;
};

// A band of the aim's size across and the distance along (flat).
class DragonianWingAimingGuide final : public AimingGuide {
public:
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;
};

// A square of the aim's size, turned.
class FrankLineAimingGuide : public AimingGuide {
public:
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;
};

class FrankMoveAimingGuide final : public FrankLineAimingGuide {};

// A circle of radius size around the character, not turned.
class CircleAimingGuide final : public AimingGuide {
public:
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;
};

// A landing circle where the aim stops, not turned.
class CurveAimingGuide : public AimingGuide {
public:
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;
    void DrawMaximumRange(Sim::Frame& frame, float maxDistance, float angle, float distance) override;
};

// A landing circle whose fixed area marker follows it.
class DryadCannonryAimingGuide final : public CurveAimingGuide {
public:
    engine::Ref<engine::GameObject> FixedAOEMarker;
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// A landing circle with an inner circle of a relative size.
class DualCannonryAimingGuide final : public CurveAimingGuide {
public:
    engine::Ref<engine::GameObject> InnerMarker;
    float InnerCircleRelativeSize = 0.5f;
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// A landing circle, turned.
class BomberCannonryAimingGuide final : public AimingGuide {
public:
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;
    void DrawMaximumRange(Sim::Frame& frame, float maxDistance, float angle, float distance) override;
};

// A landing square, turned.
class SajaSquareAimingGuide final : public AimingGuide {
public:
    void Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle, float distance,
                    float size, float rayDistance) override;
    void DrawMaximumRange(Sim::Frame& frame, float maxDistance, float angle, float distance) override;
};

// The guide templates (every path of AimingGuidePath plus ".prefab") as 2D stand-ins: flat
// meshes on the ground whose materials take the state colour.
void RegisterAimingGuideTemplates();
