#include "sim/combat/PhysicsUtilities.h"

#include <stdexcept>

#include "platform/lockstep/Assets.h"
#include "sim/model/SimAssets.h"

namespace Sim::Utilities {

std::vector<lockstep::Hit2D> SkillOverlapShape(Frame& f, lockstep::FPVector2 position, lockstep::FP rotation,
                                               const lockstep::Shape2D& shape, std::int32_t layerMask, std::int32_t queryOptions) {
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    if (!map) {
        throw std::logic_error("[Utilities.SkillOverlapShape] map " + AssetRefText(f.Global()->Map) +
                               " is not in the match's asset database");
    }
    lockstep::Physics2D physics(f, map->Physics.get());
    return physics.Overlap(shape, position, rotation, layerMask, queryOptions);
}

}  // namespace Sim::Utilities
