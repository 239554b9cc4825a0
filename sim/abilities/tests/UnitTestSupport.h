#pragma once
// Small helpers the unit tests share.
#include <cstdint>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/System.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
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

// Each idle player starts its next skill (pilot 1, pilot 2, robot 1, robot 2 in turn, unused ones
// first) at the centre every tenth tick; every playing skill runs one tick; velocities carry the characters.
class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.Caster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        std::vector<lockstep::EntityRef> players;
        f.FilterWithoutCulling<Sim::Player>().Each([&](lockstep::EntityRef e, Sim::Player*) { players.push_back(e); });
        for (const lockstep::EntityRef e : players) {
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            const auto* t = f.TryGet<lockstep::Transform2D>(e);
            if (!c || !p || !t || c->IsDead.Value) continue;
            if (c->CurrentSkillID == 0 && f.Number() % 10 == 0) {
                Sim::CharacterSkill* slots[] = {&p->PilotSkill1, &p->PilotSkill2, &p->RobotSkill1, &p->RobotSkill2};
                // The next slot in turn, preferring one not used yet (slots never cool down here).
                const std::int32_t first = (f.Number() / 10 + e.Index) % 4;
                Sim::CharacterSkill* pick = slots[first];
                for (std::int32_t k = 0; k < 4; ++k) {
                    Sim::CharacterSkill* s = slots[(first + k) % 4];
                    if (s->ID > 0 && s->Cooldown == lockstep::FP::Zero) {
                        pick = s;
                        break;
                    }
                }
                Sim::CharacterSkill& slot = *pick;
                const lockstep::FPVector2 aim = lockstep::FPVector2{} - t->Position;
                if (slot.ID > 0) Sim::EnterSkill(f, *c, slot, Sim::Utilities::GetAngle(aim), lockstep::FP(5));
            }
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) Sim::Update(f, *again);
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) {
                if (auto* tr = f.TryGet<lockstep::Transform2D>(e)) tr->Position += again->Velocity * f.DeltaTime();
                again->Velocity = lockstep::FPVector2{};
            }
        }
    }
};

}  // namespace unittest
