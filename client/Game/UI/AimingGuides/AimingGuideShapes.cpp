/*
 * Turns the aim's angle, distance, size and measured reach into the pose of each guide shape.
 * Lines keep the model at the character and slide head joints along its back axis, arcs scale a
 * model by the distance, and landing spots move the model out to the measured reach. Shapes with
 * extra object references remap them in OnCloned after the base does its own. Where head offsets
 * or arc models come from the template, OnCreate reads them before the first Reposition, which
 * then overwrites positions and scales on each call.
 */
#include "client/Game/UI/AimingGuides/AimingGuideShapes.h"

#include <algorithm>
#include <string>

#include "client/RakmoorsCore/Utilities/Constants.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/model/Consts.h"

namespace {

constexpr float kHeight = Constants::AimingGuideHeight;
const engine::Vector3 kAtHeight{0, kHeight, 0};

float PlayerRadius() { return lockstepview::ToDisplayFloat(Sim::Consts::PlayerRadius); }

// Joints are optional on a template, so a null one is skipped and callers can pass Get()
// unchecked.
void Joint(engine::GameObject* joint, engine::Vector3 localPosition, engine::Vector3 scale) {
    if (!joint) return;
    joint->GetTransform().SetLocalPosition(localPosition);
    joint->GetTransform().SetLocalScale(scale);
}

// A value without an enum name is printed as its number, so the log still identifies it.
std::string TypeText(::AimingGuideType type) {
    const std::string_view name = rk::EnumName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

}  // namespace

// ---- lines --------------------------------------------------------------------------------------

void LineAimingGuide::OnCloned(const engine::CloneMap& map) {
    AimingGuide::OnCloned(map);
    HeadJoint = map.Remap(HeadJoint);
}

void LineAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float, float size,
                                 float rayDistance) {
    // Width goes on x alone; the length comes from the position of the head joint, not from
    // scaling the model.
    PlaceModel(kAtHeight, {size, 1, 1}, &angle);
    // The head ends where the aim stops, never behind the character.
    Joint(HeadJoint.Get(), Back(std::max(PlayerRadius() - size / 2, rayDistance - size)), {1, 1, size});
}

void LineWithMoveAimingGuide::OnCreate() {
    AimingGuide::OnCreate();
    // These are the template's own joint positions, used as offsets per unit of distance. They
    // must be read before the first Reposition, which overwrites the same positions.
    if (engine::GameObject* j = HeadJoint_Move.Get()) headOffset_move = j->GetTransform().LocalPosition();
    if (engine::GameObject* j = HeadJoint_Line.Get()) headOffset_line = j->GetTransform().LocalPosition();
}

void LineWithMoveAimingGuide::OnCloned(const engine::CloneMap& map) {
    AimingGuide::OnCloned(map);
    HeadJoint_Move = map.Remap(HeadJoint_Move);
    HeadJoint_Line = map.Remap(HeadJoint_Line);
}

void LineWithMoveAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float distance,
                                         float size, float rayDistance) {
    PlaceModel(kAtHeight, {size, 1, 1}, &angle);
    const engine::Vector3 head = Back(std::max(PlayerRadius() - size / 2, rayDistance - size));
    // The offset grows with the full distance, while the head follows the measured reach. With
    // reach 5, size 1, distance 5 and an offset of z = -0.2, the joint lands at -4 - 1 = -5.
    Joint(HeadJoint_Move.Get(), head + headOffset_move * distance, {1, 1, size});
    Joint(HeadJoint_Line.Get(), head + headOffset_line * distance, {1, 1, size});
}

void DarkElfAimingGuide::OnCreate() {
    AimingGuide::OnCreate();
    // Kept for the same reason as in LineWithMoveAimingGuide: Reposition replaces this position.
    if (engine::GameObject* j = HeadJoint_Move.Get()) headOffset_move = j->GetTransform().LocalPosition();
}

void DarkElfAimingGuide::OnCloned(const engine::CloneMap& map) {
    AimingGuide::OnCloned(map);
    HeadJoint_Move = map.Remap(HeadJoint_Move);
}

void DarkElfAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float distance, float,
                                    float rayDistance) {
    PlaceModel(kAtHeight, {3, 1, 1}, &angle);
    // The line formula with a fixed size of 3, so 1.5 is half the head and the size argument has
    // no effect. A reach of 7 puts the joint at z = -4 before the offset is added.
    Joint(HeadJoint_Move.Get(), Back(std::max(PlayerRadius() - 1.5f, rayDistance - 3)) + headOffset_move * distance, {1, 1, 3});
}

void DarkElfAimingGuide::DrawMaximumRange(Sim::Frame& frame, float maxDistance, float angle, float) {
    // Passes the maximum as the distance, so the ring shows the whole range even when the current
    // aim is shorter.
    AimingGuide::DrawMaximumRange(frame, maxDistance, angle, maxDistance);
}

void GangsiArcAimingGuide::OnCloned(const engine::CloneMap& map) {
    AimingGuide::OnCloned(map);
    HeadJoint_left = map.Remap(HeadJoint_left);
    HeadJoint_center = map.Remap(HeadJoint_center);
    HeadJoint_right = map.Remap(HeadJoint_right);
}

void GangsiArcAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float distance,
                                      float size, float rayDistance) {
    PlaceModel(kAtHeight, {distance, 1, distance}, &angle);
    const engine::Vector3 head = Back(std::max(PlayerRadius() - size / 2, rayDistance - size));
    // The three joints get the same local position and scale and keep their rotation, so any
    // spread between them comes from the template.
    for (engine::GameObject* j : {HeadJoint_left.Get(), HeadJoint_center.Get(), HeadJoint_right.Get()}) Joint(j, head, {1, 1, size});
}

void GangsiLineAimingGuide::OnCloned(const engine::CloneMap& map) {
    AimingGuide::OnCloned(map);
    HeadJoint_left = map.Remap(HeadJoint_left);
    HeadJoint_center = map.Remap(HeadJoint_center);
    HeadJoint_right = map.Remap(HeadJoint_right);
}

void GangsiLineAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float distance, float,
                                       float) {
    // PlaceModel is not used because it would also set a scale, and this model keeps the one it
    // has.
    if (engine::GameObject* model = AimModel.Get()) {
        model->GetTransform().SetLocalPosition(kAtHeight);
        Turn(*model, angle);
    }
    // The line formula with size 1, but based on the aimed distance: walls do not shorten this
    // guide. A distance of 6 gives z = -5.
    const engine::Vector3 head = Back(std::max(PlayerRadius() - 0.5f, distance - 1));
    for (engine::GameObject* j : {HeadJoint_left.Get(), HeadJoint_center.Get(), HeadJoint_right.Get()}) Joint(j, head, {1, 1, 1});
    // Clearing the local rotation lines the side heads up with their parents, whatever rotation
    // they had before.
    for (engine::GameObject* j : {HeadJoint_left.Get(), HeadJoint_right.Get()})
        if (j) j->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
}

// ---- arcs ---------------------------------------------------------------------------------------

int ArcAimingGuide::DigitsOf(std::string_view name) {
    // -1 means that no digit was seen, which keeps a name without digits apart from one that says
    // 0.
    int value = -1;
    for (char c : name) {
        if (c < '0' || c > '9') continue;
        // Digits are joined wherever they stand in the name: "Arc105" goes 1, 10, 105.
        value = (value < 0 ? 0 : value) * 10 + (c - '0');
        // Stopping here also prevents overflow: the value is at most 100000 before the next digit,
        // so it cannot pass 1000009.
        if (value > 100000) return -1;  // no arc angle
    }
    return value;
}

void ArcAimingGuide::OnCreate() {
    AimingGuide::OnCreate();
    AimModels.clear();
    AimModelsByType.clear();
    // The ring made by the base step is a child of the guide too, so it enters this list along
    // with the models.
    for (engine::GameObject* child : GetGameObject().Children()) AimModels.emplace_back(child);
    for (const auto& entry : rk::EnumEntries<::AimingGuideType>()) {
        // The prefix test leaves out types such as GangsiArc and StealthRobotArc, which have
        // templates of their own.
        if (!entry.Name.starts_with("Arc")) continue;
        const int angle = DigitsOf(entry.Name);
        for (const auto& child : AimModels)
            if (engine::GameObject* c = child.Get(); c && DigitsOf(c->Name()) == angle) {
                AimModelsByType.emplace(entry.Value, child);
                break;
            }
        if (!AimModelsByType.contains(entry.Value))
            rk::Log::Warning("{}the template has no model for {}: that arc shows no guide", rk::Log::Prefix("ArcAimingGuide", "OnCreate"),
                             entry.Name);
    }
}

void ArcAimingGuide::OnCloned(const engine::CloneMap& map) {
    AimingGuide::OnCloned(map);
    // The copied references would still point at the source's children, and switching those would
    // affect the wrong guide.
    AimModels.clear();  // collected again when the copy is created
    AimModelsByType.clear();
}

void ArcAimingGuide::InitMeshScaleWithAimModel() {
    // AimingGuideType must be set before this call, since it selects the model.
    auto it = AimModelsByType.find(AimingGuideType);
    if (it == AimModelsByType.end() || !it->second) {
        rk::Log::Warning("Not found arc aiming model : ({})", TypeText(AimingGuideType));
        return;
    }
    AimModel = it->second;
    // The chosen model has to be active before the base call, which collects renderers from active
    // objects. The ring is switched off here with the unused models, until
    // EnableMaximumRange(true) shows it again.
    for (const auto& child : AimModels)
        if (engine::GameObject* c = child.Get()) c->SetActive(c == AimModel.Get());
    AimingGuide::InitMeshScaleWithAimModel();
}

void ArcAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float distance, float, float) {
    // Equal scales on x and z lengthen the arc without changing its opening angle. The aimed
    // distance is used, so a wall does not shorten the arc.
    PlaceModel(kAtHeight, {distance, 1, distance}, &angle);
}

void StealthAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float distance, float,
                                    float) {
    PlaceModel(kAtHeight, {distance, 1, distance}, &angle);
}

void DragonianBreathAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float distance,
                                            float, float) {
    PlaceModel(kAtHeight, {distance, 1, distance}, &angle);
}

void DragonianWingAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float distance,
                                          float size, float) {
    // Width and length are scaled separately: size 2 and distance 6 stretch x by 2 and z by 6. The
    // zero on y flattens the model.
    PlaceModel(kAtHeight, {size, 0, distance}, &angle);
}

void FrankLineAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float, float size,
                                      float) {
    // Length follows size as well as width, so neither the aimed distance nor a wall changes this
    // guide.
    PlaceModel(kAtHeight, {size, 1, size}, &angle);
}

// ---- circles and landing spots ------------------------------------------------------------------

void CircleAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float, float, float size, float) {
    // Here size is a radius and the scale a diameter: size 1.5 gives a scale of 3. The circle
    // stays around the character, so it needs no turn.
    PlaceModel(kAtHeight, {2 * size, 1, 2 * size}, nullptr);
}

void CurveAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float, float size,
                                  float rayDistance) {
    // The spot is placed at the measured reach, so it stops where the aim is blocked. Angle 0,
    // reach 6 and size 2 put it at (0, height, 6) with a scale of 4.
    PlaceModel(Along(angle, rayDistance), {2 * size, 1, 2 * size}, nullptr);
}

void CurveAimingGuide::DrawMaximumRange(Sim::Frame& frame, float maxDistance, float angle, float) {
    // The landing spot moves within the range, so the ring is drawn at the maximum rather than at
    // the current distance.
    AimingGuide::DrawMaximumRange(frame, maxDistance, angle, maxDistance);
}

void DryadCannonryAimingGuide::OnCloned(const engine::CloneMap& map) {
    CurveAimingGuide::OnCloned(map);
    FixedAOEMarker = map.Remap(FixedAOEMarker);
}

void DryadCannonryAimingGuide::Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle,
                                          float distance, float size, float rayDistance) {
    // The base must run first: the marker copies the position it sets, and would otherwise trail
    // one call behind.
    CurveAimingGuide::Reposition(frame, source, skill, angle, distance, size, rayDistance);
    // Local positions are copied, so the two coincide when marker and model share the same parent
    // space.
    if (engine::GameObject* marker = FixedAOEMarker.Get())
        if (engine::GameObject* model = AimModel.Get()) marker->GetTransform().SetLocalPosition(model->GetTransform().LocalPosition());
}

void DualCannonryAimingGuide::OnCloned(const engine::CloneMap& map) {
    CurveAimingGuide::OnCloned(map);
    InnerMarker = map.Remap(InnerMarker);
}

void DualCannonryAimingGuide::Reposition(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle,
                                         float distance, float size, float rayDistance) {
    CurveAimingGuide::Reposition(frame, source, skill, angle, distance, size, rayDistance);
    const float r = InnerCircleRelativeSize;
    // This local scale leaves out size. Under a model already scaled to 2 * size, a ratio of 0.5
    // gives an inner circle half as wide as the outer one.
    if (engine::GameObject* inner = InnerMarker.Get()) inner->GetTransform().SetLocalScale({r, r, r});
}

void BomberCannonryAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float, float size,
                                           float rayDistance) {
    // Placed like the curve's landing spot, but turned with the aim, since this model is given a
    // direction.
    PlaceModel(Along(angle, rayDistance), {2 * size, 1, 2 * size}, &angle);
}

void BomberCannonryAimingGuide::DrawMaximumRange(Sim::Frame& frame, float maxDistance, float angle, float) {
    AimingGuide::DrawMaximumRange(frame, maxDistance, angle, maxDistance);
}

void SajaSquareAimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float, float size,
                                       float rayDistance) {
    // Here size is the full side, not a radius, so it is not doubled: size 3 gives a scale of 3,
    // where a circle would get 6.
    PlaceModel(Along(angle, rayDistance), {size, 1, size}, &angle);
}

void SajaSquareAimingGuide::DrawMaximumRange(Sim::Frame& frame, float maxDistance, float angle, float) {
    AimingGuide::DrawMaximumRange(frame, maxDistance, angle, maxDistance);
}
