/*
 * Picks the angle and magnitude of a tapped skill by the first rule that applies, from the pivot
 * entity through the simulation's target search down to the character's own rotation. It keeps
 * nothing between calls, so the result depends only on the frame and the arguments.
 */
#include "client/Game/UI/AutoAim.h"

#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/SkillTables.h"

namespace AutoAim {

Aim GetAutoAimData(Sim::Frame* f, lockstep::EntityRef followed, Sim::FireState fireState,
                   std::optional<lockstep::FPVector2> nearest) {
    using lockstep::FP;
    if (!f || !followed.IsValid()) return {};
    Sim::Player* player = f->TryGet<Sim::Player>(followed);
    const Sim::Character* character = f->TryGet<Sim::Character>(followed);
    const lockstep::Transform2D* own = f->TryGet<lockstep::Transform2D>(followed);
    if (!player || !character || !own) return {};

    const Sim::CharacterSkill* skill = Sim::GetCharacterSkill(*player, fireState);
    const ::SkillTableRow* row = skill ? Sim::GetRow(*skill) : nullptr;
    if (!row || (row->DistanceMin.RawFP == 0 && row->DistanceMax.RawFP == 0)) return {own->Rotation, FP(1)};

    // The arguments are (-x, y) of the direction from pivot to character. With the pivot at (3, 0)
    // and the character at (0, 0), Atan2(3, 0) is 90 degrees, which points along (-1, 0).
    if (skill->AimingPivotEntity.IsValid())
        if (const auto* pivot = f->TryGet<lockstep::Transform2D>(skill->AimingPivotEntity))
            return {lockstep::FPMath::Atan2(pivot->Position.X - own->Position.X, own->Position.Y - pivot->Position.Y), FP(1)};

    const bool charging = row->ChargingTime.RawFP > 0;
    FP angle, distance;
    if (Sim::TryGetAutoAimData(*f, *character, *row, nearest, angle, distance)) {
        const FP min = FP::FromRaw(row->DistanceMin.RawFP), max = FP::FromRaw(row->DistanceMax.RawFP);
        const FP range = max - min;
        // The test keeps the division from a zero divisor. With distances from 2 to 8, a target at
        // 5 gives 0.5.
        const FP m = range.RawValue >= 1 ? (distance - min) / range : FP(1);
        return {angle, charging ? FP(0) : m};
    }
    return {own->Rotation, charging ? FP(0) : FP(1)};
}

}  // namespace AutoAim
