#pragma once
// Small helpers the unit tests share.
#include <cstdint>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/System.h"
#include "sim/model/Frame.h"
#include "tables/Real.h"

namespace unittest {

// A table number from its raw fixed-point value.
inline Real R(std::int64_t raw) {
    Real r;
    r.RawFP = raw;
    return r;
}

// The physics pass that raises trigger contacts (projectiles, sub-objects) each tick of a fight.
class Triggers : public lockstep::SystemBase {
public:
    Triggers() : SystemBase("Test.Triggers") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
        lockstep::PhysicsSystem2D pass(map ? map->Physics.get() : nullptr, [](lockstep::Frame& fr) -> lockstep::PhysicsState2D* {
            return &static_cast<Sim::Frame&>(fr).Global()->PhysicsState2D;
        });
        pass.Update(f);
    }
};

}  // namespace unittest
