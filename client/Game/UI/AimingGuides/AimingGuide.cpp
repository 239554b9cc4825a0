/*
 * Supplies what the guide shapes share: the range ring, the state colour, the wall measurement and
 * the placement of the model. OnCreate hangs a ring under the guide, and InitMeshScaleWithAimModel
 * collects the model's materials, which SetColor needs before it can tint the model.
 * TryGetRayDistance asks the simulation in fixed point how far the aim gets, and its result feeds
 * both the placement and the choice of colour. A missing ring or model is tolerated throughout:
 * the step that needs it is skipped.
 */
#include "client/Game/UI/AimingGuides/AimingGuide.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace {

// Scales in double, so large values lose no float precision, and the cast drops the rest toward
// zero. NaN and infinity become 0 first, because casting them to an integer is undefined.
lockstep::FP ToFixed(float v) {
    if (!std::isfinite(v)) return {};
    return lockstep::FP::FromRaw(static_cast<std::int64_t>(static_cast<double>(v) * lockstep::FP::RawOne));
}

}  // namespace

void AimingGuide::OnCreate() {
    auto prefab = InstancePool::GetCachedResource<engine::Prefab>(AimingCircleMesh::ResourcePath);
    engine::GameObject* source = prefab ? prefab->Template() : nullptr;
    if (!source) return;  // no ring
    engine::GameObject& ring = engine::Instantiate(*source, &GetGameObject());
    maximumRangeCircle = ring.GetComponent<AimingCircleMesh>();
    // This goes straight to the ring with the default colour's alpha of 1; the guide's own
    // SetColor later replaces it with RangeAlpha.
    if (AimingCircleMesh* circle = maximumRangeCircle.Get()) circle->SetColor(defaultColor);
}

void AimingGuide::OnCloned(const engine::CloneMap& map) {
    AimModel = map.Remap(AimModel);
    maximumRangeCircle = map.Remap(maximumRangeCircle);
    for (auto& r : meshRenderers) r = map.Remap(r);
    materials.clear();  // the copy collects its own renderers' materials
}

void AimingGuide::InitMeshScaleWithAimModel() {
    engine::GameObject* model = AimModel.Get();
    if (!model) return;
    // Both lists are emptied first, so a guide fetched again from the pool does not gather its
    // materials twice.
    meshRenderers.clear();
    materials.clear();
    // The false argument leaves out inactive objects, so the wanted model must be switched on
    // before this call or its materials will not take the state colour.
    for (engine::Renderer* renderer : model->GetComponentsInChildren<engine::Renderer>(false)) {
        meshRenderers.emplace_back(renderer);
        // Null materials are dropped here because SetColor dereferences the list without a check.
        for (const auto& m : renderer->Materials())
            if (m) materials.push_back(m);
    }
}

// The base sizes the ring by the last argument and ignores the maximum. Shapes that want the full
// range override this and pass maxDistance in its place.
void AimingGuide::DrawMaximumRange(Sim::Frame&, float, float, float distance) {
    if (AimingCircleMesh* ring = maximumRangeCircle.Get()) ring->SetScale(distance);
}

void AimingGuide::EnableMaximumRange(bool isEnabled) {
    // The comparison skips SetActive when nothing changes, as this is called each frame.
    if (AimingCircleMesh* ring = maximumRangeCircle.Get())
        if (ring->GetGameObject().ActiveSelf() != isEnabled) ring->GetGameObject().SetActive(isEnabled);
}

void AimingGuide::SetColor(engine::Color color) {
    if (AimingCircleMesh* ring = maximumRangeCircle.Get()) ring->SetColor({color.r, color.g, color.b, RangeAlpha});
    for (const auto& m : materials) m->SetColor("_Color", color);
}

// Being disabled wins over the distances. The comparison is exact, so the two distances must be
// the same float to count as unobstructed: 8 against 8 gives the default colour, 8 against 6.5 the
// obstacle colour.
void AimingGuide::UpdateStateColor(bool isEnabled, float targetDistance, float measuredDistance) {
    if (!isEnabled) SetColor(disabledColor);
    else if (targetDistance == measuredDistance) SetColor(defaultColor);
    else SetColor(obstacleDetectedColor);  // something blocks the way
}

void AimingGuide::Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float, float, float, float) {}

bool AimingGuide::TryGetRayDistance(Sim::Frame& frame, const Sim::Player& source, const Sim::CharacterSkill& skill, float angle,
                                    float distance, float& rayDistance) {
    // Set before the early returns, so a false result leaves 0 in the output.
    rayDistance = 0;
    // Written as a negated comparison so that NaN is rejected together with zero and negative
    // distances.
    if (!(distance > 0)) return false;
    const lockstep::Transform2D* at = frame.TryGet<lockstep::Transform2D>(source.EntityRef);
    if (!at) return false;
    lockstep::FP reach;
    try {
        // The view angle is negated back into the simulation's angle; without the sign the ray
        // would be measured on the mirrored side.
        reach = Sim::GetAimingDistance(frame, skill, at->Position, ToFixed(-angle), ToFixed(distance));
    } catch (const std::logic_error& e) {
        // A match without its map's walls: nothing is measured, the guide shows the whole aim.
        static bool logged = false;
        // The flag is static and therefore shared by the guides: the warning appears once per run,
        // not once per frame.
        if (!logged) rk::Log::Warning("{}{}", rk::Log::Prefix("AimingGuide", "TryGetRayDistance"), e.what());
        logged = true;
        reach = ToFixed(distance);
    }
    rayDistance = lockstepview::ToDisplayFloat(reach);
    return true;
}

// ---- placement helpers --------------------------------------------------------------------------

engine::Vector3 AimingGuide::Along(float angle, float r) {
    // Sine goes to x and cosine to z, so angle 0 points along +z: r = 4 gives (0, height, 4), and
    // a quarter turn gives (4, height, 0).
    return {std::sin(angle) * r, Constants::AimingGuideHeight, std::cos(angle) * r};
}

void AimingGuide::Turn(engine::GameObject& object, float angle) {
    // The extra 180 degrees makes the model's local -z face the aim, which is why Back() uses
    // negative z. This is a world rotation while Along() yields a local position, so the two agree
    // as long as the guide itself is not rotated.
    object.GetTransform().SetEulerAngles({0, angle * DegreesPerRadian + 180, 0});
}

// A null turnAngle leaves the rotation as it is, which suits round models. Callers pass the
// address of their angle to have the model turned.
void AimingGuide::PlaceModel(engine::Vector3 localPosition, engine::Vector3 scale, const float* turnAngle) const {
    engine::GameObject* model = AimModel.Get();
    if (!model) return;
    model->GetTransform().SetLocalPosition(localPosition);
    if (turnAngle) Turn(*model, *turnAngle);
    model->GetTransform().SetLocalScale(scale);
}

// ---- template paths -----------------------------------------------------------------------------

std::string AimingGuidePath(std::int32_t type) {
    using T = ::AimingGuideType;
    const char* name = nullptr;
    switch (static_cast<T>(type)) {
        case T::Line: name = "LineAimingGuide"; break;
        case T::Circle: name = "CircleAimingGuide"; break;
        case T::Cannonry: name = "CurveAimingGuide"; break;
        // The plain arcs share one template; ArcAimingGuide then picks the child model whose name
        // carries the angle. Arc60 and Arc90 thus return the same path.
        case T::Arc15:
        case T::Arc30:
        case T::Arc45:
        case T::Arc60:
        case T::Arc75:
        case T::Arc90:
        case T::Arc105:
        case T::Arc120:
        case T::Arc180:
        case T::Arc18:
        case T::Arc66:
        case T::Arc140:
        case T::Arc25: name = "ArcAimingGuide"; break;
        case T::Move: name = "MoveAimingGuide"; break;
        case T::BomberCannonry: name = "BomberCannonryAimingGuide"; break;
        case T::FrankLine: name = "FrankLineAimingGuide"; break;
        case T::FrankMove: name = "FrankMoveAimingGuide"; break;
        case T::ReaperMove: name = "ReaperMoveAimingGuide"; break;
        case T::GangsiArc: name = "GangsiAimingGuide"; break;
        case T::SajaSquare: name = "SajaSquareAimingGuide"; break;
        case T::NinjaPull: name = "NinjaPullAimingGuide"; break;
        case T::DragonianBreath: name = "DragonianBreathAimingGuide"; break;
        case T::DragonianWing: name = "DragonianWingAimingGuide"; break;
        case T::WitchLine: name = "WitchLineAimingGuide"; break;
        case T::StealthRobotArc: name = "StealthAimingGuide"; break;
        case T::SirenDualCannonry: name = "SirenDualCannonryAimingGuide"; break;
        case T::DryadCannonry: name = "DryadCannonryAimingGuide"; break;
        case T::HookLineWithMove: name = "HookLineWithMoveAimingGuide"; break;
        case T::MarineLineWithMove: name = "MarineLineWithMoveAimingGuide"; break;
        case T::MarineLineWithMove_Diamond: name = "MarineLineWithMove_DiamondAimingGuide"; break;
        case T::GangsiLine: name = "GangsiLineAimingGuide"; break;
        case T::DualCircle: name = "DualCircleAimingGuide"; break;
        case T::DarkElfMoveCircle: name = "DarkElfAimingGuide"; break;
        case T::BlackKnightLine: name = "BlackKnightLineAimingGuide"; break;
        case T::BlackKnightCircle: name = "BlackKnightCircleAimingGuide"; break;
        default: break;  // None, MadDocMoveCircle and unknown values: no guide
    }
    // A type without a name yields an empty string rather than the bare folder, so callers can
    // test for "no guide" with empty().
    return name ? std::string("Prefabs/AimingGuide/") + name : std::string();
}
