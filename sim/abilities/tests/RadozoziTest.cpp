/*
 * Exercises Radozozi's catalyst drops and pickups, passive damage bonus, black hole and cosmic ray
 * against small hand-built tables, so that each hit can be read off as a round health loss. The
 * fixture fills the tables and prototypes, opens the match, then spawns one Radozozi at the origin
 * with both pilot skills and the passive. Catalyst tests call the system's or the sub-object's
 * handlers directly, while skill tests cast first and then advance the spawned sub-object by hand,
 * one update at a time. Destruction is deferred, so a sub-object counts as gone only after
 * CommitDestroys. The number of catalysts held lives in the passive buff's SubValue, which a
 * pickup raises and the damage hook reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/RadozoziCatalystSystem.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/SkillScript.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace radozozi_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using unittest::R;

// Raw fixed-point 1.0, with 16 fractional bits; 3 * kOne is therefore 3.0 and a raw 6553 is just
// under 0.1.
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHoleEvent = 1300101, kCoreEvent = 1300201, kRingEvent = 1300202;

// The hole and ray prototypes list no collider, so the skill tests look for their hits during the
// sub-object's own update and raise no trigger contact for them.
const std::string kPrototypes = unittest::Prototypes({
    unittest::SubObjectPrototype("Radozozi_Catalyst", "0.5"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Radozozi_BlackHole|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Radozozi_CosmicRay|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// Takes a whole number and scales it itself, unlike Skill's marker, which arrives already raw.
// Every level gets the same value, so Attack(kHoleEvent, 10) means 10.0 whatever the skill level.
SkillEventTableRow Attack(std::int32_t id, std::int64_t value) {
    SkillEventTableRow e;
    e.EventID = id;
    e.TypeID = {1};
    e.EffectType = {Enums::Effect::None};
    for (auto& level : e.ValueLevel) level = {R(value * kOne)};
    e.BuffDuration = {R(0)};
    return e;
}

// The order of the events matters: the cosmic ray's core row comes first and its ring row second,
// and leaving out the second is how a later test removes the ring strike.
SkillTableRow Skill(std::int32_t id, std::vector<std::int32_t> events, std::int64_t marker) {
    SkillTableRow r;
    r.SkillID = id;
    r.Grade = 1;
    // Grade 1 is appended as the last digit, so skill 13001 gets grade ID 130011.
    r.SkillGradeID = id * 10 + 1;
    r.Event = std::move(events);
    r.Cooldown = R(8 * kOne);
    r.MarkerSize = R(marker);
    r.DistanceMax = R(8 * kOne);
    return r;
}

struct RadozoziMatch : ::testing::Test, unittest::UnitMatch {
    RadozoziMatch() {
        // Must be set before the first Spawn, because Spawn copies body for each unit it adds.
        body.BuffRoom = 16;
        m.db.LoadJson(kPrototypes);
        // Health losses follow from these values: 10 for each pulse of the hole, 30 for the ray's
        // core and 40 for its ring.
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(
            std::vector<SkillEventTableRow>{Attack(kHoleEvent, 10), Attack(kCoreEvent, 30), Attack(kRingEvent, 40)});
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(
            std::vector<SkillTableRow>{Skill(13001, {kHoleEvent}, 3 * kOne), Skill(13002, {kCoreEvent, kRingEvent}, 3 * kOne)});
        Open();
        radozozi = Spawn(V(0, 0), 1, Sim::PilotType::Radozozi);
        Sim::Player& p = P(radozozi);
        // The skill IDs given to the slots have to match rows in the table built above.
        Sim::Set(m.f(), p.PilotSkill1, Sim::SkillType::PilotSkill1, 13001, 1, 1);
        Sim::Set(m.f(), p.PilotSkill2, Sim::SkillType::PilotSkill2, 13002, 1, 1);
        // The raw 6553 is the bonus for each full five catalysts, about 0.1; the damage test
        // multiplies this same number.
        Sim::AddBuff(m.f(), C(radozozi), BT::RadozoziPassive, radozozi, Sim::NullableFP(), FP::FromRaw(6553), 13000, 0, 0);
    }
    EntityRef radozozi;

    // Adds a unit without the Radozozi passive even when that pilot is asked for; a caller that
    // needs the buff adds it afterwards. The default pilot serves as the one who must neither drop
    // nor collect catalysts.
    EntityRef Spawn(FPVector2 at, std::int32_t team, Sim::PilotType pilot = Sim::PilotType::Medusa) {
        unittest::BodyOptions spec = body;
        spec.Dress = [pilot](Sim::Player& p) {
            p.PilotLevel = 1;
            p.PilotType = pilot;
        };
        return AddUnit(at, team, spec);
    }
    // The entity must already hold the passive. The expectation does not stop the test and the
    // result is dereferenced either way, so callers that may pass a unit without the buff check
    // IsBuffExists first.
    Sim::CharacterBuff& Passive(EntityRef e) {
        Sim::CharacterBuff* b = nullptr;
        EXPECT_TRUE(Sim::TryGetBuff(m.f(), C(e), BT::RadozoziPassive, b));
        return *b;
    }
    // Gathers matches in the order the filter visits them. The catalyst tests take back() as the
    // one just created, so they rely on newer entities being visited later.
    std::vector<EntityRef> Of(Sim::SubObjectType type) {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject* s) {
            if (s->Type == type) out.push_back(e);
        });
        return out;
    }
    // One update of a sub-object's own behaviour; false once it is gone.
    bool Step(EntityRef sub) {
        // The sub-object must still exist on entry, since both lookups are dereferenced; stop
        // stepping once this has returned false.
        Sim::SubObject& s = *m.f().Get<Sim::SubObject>(sub);
        Sim::SubObjects::Get(s.Type)->OnUpdate(m.f(), sub, s, *m.f().Get<lockstep::Transform2D>(sub));
        // Without this commit, a sub-object that destroyed itself in OnUpdate would still be
        // reported as existing.
        m.f().CommitDestroys();
        return m.f().Exists(sub);
    }
    // Starts the slot's skill at `at` and plays it to its end.
    void Cast(Sim::CharacterSkill& slot, FPVector2 at) {
        // The skill takes an angle and a distance from the caster, not a point, so the target is
        // first made relative to her position. From the origin, a cast at (0, 5) gives a distance
        // of 5.
        const FPVector2 aim = at - m.f().Get<lockstep::Transform2D>(radozozi)->Position;
        Sim::EnterSkill(m.f(), C(radozozi), slot, Sim::Utilities::GetAngle(aim), aim.Magnitude());
        // A cleared CurrentSkillID marks the end of the skill. The limit of 30 updates keeps a
        // skill that never ends from hanging the test.
        for (int t = 0; t < 30 && C(radozozi).CurrentSkillID != 0; ++t) Sim::Update(m.f(), C(radozozi));
    }
};

TEST_F(RadozoziMatch, KillsOfNPCsAndBrokenCratesOfARadozoziDropCatalysts) {
    const EntityRef other = Spawn(V(-6, 0), 2);
    auto npc = [&](FPVector2 at) {
        const EntityRef e = m.Body(at, 16);
        m.f().Add(e, Sim::NPC{});
        return e;
    };
    // Built with the same body argument, 23, as the crates below, so the Train component is all
    // that tells the two apart.
    auto train = [&](FPVector2 at) {
        const EntityRef e = m.Body(at, 23);
        m.f().Add(e, Sim::Train{});
        return e;
    };
    struct Case {
        const char* Name;
        bool Crate;  // OnItemCrateDestroyed, else OnCharacterDestroy
        EntityRef Source, Target;
        bool Drops;
    };
    // All targets are spawned here, before the first handler runs, so every case shares one
    // populated match.
    const Case cases[] = {
        {"her NPC kill", false, radozozi, npc(V(3, 3)), true},
        {"another pilot's NPC kill", false, other, npc(V(3, -3)), false},
        {"her kill of a player", false, radozozi, Spawn(V(-3, 3), 3), false},
        {"a crate she breaks", true, radozozi, m.Body(V(-3, -3), 23), true},
        {"a crate another pilot breaks", true, other, m.Body(V(6, 6), 23), false},
        {"a train car she breaks", true, radozozi, train(V(6, -6)), false},
    };
    Sim::RadozoziCatalystSystem system;
    for (const Case& k : cases) {
        // Catalysts from earlier cases stay in the match, so each case compares against its own
        // starting count: the first goes from 0 to 1 and the crate she breaks from 1 to 2.
        const std::size_t before = Of(Sim::SubObjectType::Radozozi_Catalyst).size();
        if (k.Crate) {
            system.OnItemCrateDestroyed(m.f(), k.Source, k.Target);
        } else {
            system.OnCharacterDestroy(m.f(), k.Source, k.Target);
        }
        const std::vector<EntityRef> catalysts = Of(Sim::SubObjectType::Radozozi_Catalyst);
        ASSERT_EQ(catalysts.size(), before + (k.Drops ? 1 : 0)) << k.Name;
        // Without a drop, back() would return an earlier case's catalyst and the checks below
        // would test the wrong one.
        if (!k.Drops) continue;
        const EntityRef made = catalysts.back();
        EXPECT_EQ(m.f().Get<lockstep::Transform2D>(made)->Position, m.f().Get<lockstep::Transform2D>(k.Target)->Position) << k.Name;
        // The catalyst carries no owner, which fits the rule that any Radozozi with the passive
        // may pick it up.
        EXPECT_FALSE(m.f().Get<Sim::SubObject>(made)->Source.IsValid()) << k.Name;
        EXPECT_EQ(m.f().Get<lockstep::PhysicsCollider2D>(made)->Shape.Radius, FP::FromRaw(49125)) << k.Name;
    }
}

TEST_F(RadozoziMatch, AnyRadozoziInNormalStateWithRoomCollectsACatalyst) {
    const EntityRef second = Spawn(V(4, 0), 2, Sim::PilotType::Radozozi);
    Sim::AddBuff(m.f(), C(second), BT::RadozoziPassive, second, Sim::NullableFP(), FP::FromRaw(6553), 13000, 0, 0);
    const EntityRef medusa = Spawn(V(-4, 0), 2);
    const EntityRef bare = Spawn(V(8, 0), 3, Sim::PilotType::Radozozi);  // no passive
    struct Case {
        const char* Name;
        EntityRef Toucher;
        Sim::PlayerBattleState State;
        std::int32_t Held;
        bool Collected;
    };
    // Each refusal changes one condition: pilot, battle state, the limit of 30 held, or the
    // missing passive.
    const Case cases[] = {
        {"the one whose kill dropped it", radozozi, Sim::PlayerBattleState::Normal, 0, true},
        {"another Radozozi", second, Sim::PlayerBattleState::Normal, 4, true},
        {"another pilot", medusa, Sim::PlayerBattleState::Normal, 0, false},
        {"a knocked-down Radozozi", radozozi, Sim::PlayerBattleState::Knockdown, 0, false},
        {"a Radozozi holding 30", radozozi, Sim::PlayerBattleState::Normal, 30, false},
        {"a Radozozi without the passive", bare, Sim::PlayerBattleState::Normal, 0, false},
    };
    for (const Case& k : cases) {
        Sim::RadozoziCatalystSystem::CreateCatalyst(m.f(), V(0, 5));
        const EntityRef catalyst = Of(Sim::SubObjectType::Radozozi_Catalyst).back();
        P(k.Toucher).BattleData.State = k.State;
        if (Sim::IsBuffExists(m.f(), C(k.Toucher), BT::RadozoziPassive)) Passive(k.Toucher).SubValue = k.Held;
        // The contact is built by hand with the catalyst as Entity and the toucher as Other, so no
        // physics step or real overlap is needed.
        lockstep::TriggerInfo2D contact;
        contact.Entity = catalyst;
        contact.Other = k.Toucher;
        // A new capture for each case keeps an earlier case's pickup line from satisfying this
        // one.
        rk::LogCapture log;
        Sim::SubObjects::Get(Sim::SubObjectType::Radozozi_Catalyst)->OnTriggerEnter2D(m.f(), contact, *m.f().Get<Sim::SubObject>(catalyst));
        m.f().CommitDestroys();
        EXPECT_EQ(!m.f().Exists(catalyst), k.Collected) << k.Name;
        if (Sim::IsBuffExists(m.f(), C(k.Toucher), BT::RadozoziPassive)) {
            EXPECT_EQ(Passive(k.Toucher).SubValue, k.Held + (k.Collected ? 1 : 0)) << k.Name;
        }
        // The line reports the count after the pickup: a holder of 4 logs a value of 5.
        EXPECT_EQ(log.Contains("[RadozoziPassive] Value == " + std::to_string(k.Held + 1)), k.Collected) << k.Name;
        // The same Radozozi appears in several rows, so the knocked-down state must not leak into
        // the next one.
        P(k.Toucher).BattleData.State = Sim::PlayerBattleState::Normal;
        // A refused catalyst is removed by hand so that none is left over when the next case looks
        // up its own.
        if (m.f().Exists(catalyst)) m.f().Destroy(catalyst);
        m.f().CommitDestroys();
    }
}

TEST_F(RadozoziMatch, TwoRadozoziTouchingOneCatalystInOneTickOnlyTheFirstCollects) {
    const EntityRef second = Spawn(V(0, 6), 2, Sim::PilotType::Radozozi);
    Sim::AddBuff(m.f(), C(second), BT::RadozoziPassive, second, Sim::NullableFP(), FP::FromRaw(6553), 13000, 0, 0);
    Passive(radozozi).SubValue = 0;
    Sim::RadozoziCatalystSystem::CreateCatalyst(m.f(), V(0, 5));
    const EntityRef catalyst = Of(Sim::SubObjectType::Radozozi_Catalyst).back();
    const Sim::SubObjects& kind = *Sim::SubObjects::Get(Sim::SubObjectType::Radozozi_Catalyst);
    rk::LogCapture log;
    // Both touches arrive before any commit, so the catalyst is still in the frame for the second
    // one. The handler itself has to recognise that it has been taken; existence alone would let
    // both collect.
    for (const EntityRef toucher : {radozozi, second}) {
        lockstep::TriggerInfo2D contact;
        contact.Entity = catalyst;
        contact.Other = toucher;
        kind.OnTriggerEnter2D(m.f(), contact, *m.f().Get<Sim::SubObject>(catalyst));
    }
    m.f().CommitDestroys();
    EXPECT_FALSE(m.f().Exists(catalyst));
    EXPECT_EQ(Passive(radozozi).SubValue, 1);
    EXPECT_EQ(Passive(second).SubValue, 0);
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const rk::LogCapture::Line& l) { return l.text.find("[RadozoziPassive] Value ==") != std::string::npos; }),
              1);
}

TEST_F(RadozoziMatch, EveryFiveCatalystsAddTheValueToAllHerDamage) {
    struct Case {
        std::int32_t Held;
        std::int32_t Steps;
    };
    // Steps are Held / 5 rounded down: 9 gives 1, 29 gives 5 and 30 gives 6.
    const Case cases[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {29, 5}, {30, 6}};
    const Sim::Buff& passive = *Sim::Buff::Get(BT::RadozoziPassive);
    for (const Case& k : cases) {
        Sim::CharacterBuff& entry = Passive(radozozi);
        entry.SubValue = k.Held;
        Sim::DamageInfo damage(radozozi, Sim::SkillType::PilotSkill1, EntityRef{}, Sim::CharacterType{});
        // Starting from a non-zero rate shows that the bonus is added rather than assigned. With
        // 10 held, the result is 100 + 2 * 6553 = 13206 raw.
        damage.TotalIncreaseRate = FP::FromRaw(100);
        passive.OnDamageDealt(m.f(), entry, damage);
        EXPECT_EQ(damage.TotalIncreaseRate, FP::FromRaw(100 + 6553 * k.Steps)) << k.Held;
    }
}

TEST_F(RadozoziMatch, TheBlackHolePullsAndHitsNineTimesAndEndsOnItsSeventyFifthUpdate) {
    // The hole opens at (0, 5) with size 3. The enemy and the ally both stand 2 away, so only
    // their team separates them, while the third unit is 5 away and out of reach.
    const EntityRef enemy = Spawn(V(2, 5), 2), ally = Spawn(V(-2, 5), 1), outside = Spawn(V(0, 10), 3);
    Cast(P(radozozi).PilotSkill1, V(0, 5));
    const std::vector<EntityRef> holes = Of(Sim::SubObjectType::Radozozi_BlackHole);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(m.f().Get<Sim::SubObject>(holes[0])->SubSize, FP(3));
    std::vector<int> pulses;
    int updates = 0;
    std::int32_t hp = HP(enemy);
    while (updates < 100) {
        // Counted before the step, so the update that destroys the hole is included in the total.
        ++updates;
        const bool alive = Step(holes[0]);
        if (HP(enemy) < hp) {
            pulses.push_back(updates);
            hp = HP(enemy);
            // Pulled toward the centre (the knockback the character system then applies).
            const FPVector2 pull = C(enemy).KnockbackPower;
            EXPECT_LT(pull.X, FP::Zero) << updates;
            EXPECT_EQ(pull.Y, FP::Zero) << updates;
            // Cleared so that the next pulse has to set the pull again. Only the hole is being
            // stepped here, so the enemy stays at its place and each pull points along -x.
            C(enemy).KnockbackPower = FPVector2{};
        }
        if (!alive) break;
    }
    // A pulse lands on every eighth update, the ninth on 72; the hole then lasts three more
    // updates without hitting. Nine hits of 10 take the enemy from 1000 to 910.
    EXPECT_EQ(pulses, (std::vector<int>{8, 16, 24, 32, 40, 48, 56, 64, 72}));
    EXPECT_EQ(updates, 75);
    EXPECT_EQ(HP(enemy), 910);
    EXPECT_EQ(HP(ally), 1000);
    EXPECT_EQ(HP(outside), 1000);
}

TEST_F(RadozoziMatch, TheCosmicRayStrikesItsCoreAndRingOnceWithTheSlotsRowsAndTheCurrentSkillFields) {
    // The ray lands on the first enemy, and the second stands 2 away in the ring. The ally is
    // equally far out on the other side, so its team alone spares it.
    const EntityRef core = Spawn(V(0, 6), 2), ring = Spawn(V(2, 6), 3), ally = Spawn(V(-2, 6), 1);
    Cast(P(radozozi).PilotSkill2, V(0, 6));
    EXPECT_EQ(C(radozozi).CurrentSkillID, 0);  // the skill has ended by the strike
    const std::vector<EntityRef> rays = Of(Sim::SubObjectType::Radozozi_CosmicRay);
    ASSERT_EQ(rays.size(), 1u);
    int struckOn = 0, updates = 0;
    while (updates < 100) {
        ++updates;
        const bool alive = Step(rays[0]);
        // Latches the first update on which the core enemy has lost health; later updates leave it
        // alone.
        if (struckOn == 0 && HP(core) < 1000) struckOn = updates;
        if (!alive) break;
    }
    EXPECT_EQ(struckOn, 12);
    EXPECT_EQ(updates, 24);
    // Core and ring do not overlap: 1000 - 30 = 970, where taking both rows would leave 930.
    EXPECT_EQ(HP(core), 970);  // the core row only
    EXPECT_EQ(HP(ring), 960);
    EXPECT_EQ(HP(ally), 1000);
}

TEST_F(RadozoziMatch, ACosmicRayWhoseSlotRowLacksTheRingRowStrikesOnlyItsCore) {
    // Replaces the fixture's table before the cast, leaving the ray's skill with a core row and no
    // second event.
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(
        std::vector<SkillTableRow>{Skill(13001, {kHoleEvent}, 3 * kOne), Skill(13002, {kCoreEvent}, 3 * kOne)});
    const EntityRef core = Spawn(V(0, 6), 2), ring = Spawn(V(2, 6), 3);
    Cast(P(radozozi).PilotSkill2, V(0, 6));
    const EntityRef ray = Of(Sim::SubObjectType::Radozozi_CosmicRay).at(0);
    rk::LogCapture log;
    // Runs until the ray destroys itself, so a missing ring row must not keep it from finishing.
    while (Step(ray)) {
    }
    // Events are counted from 1 in this message, so event 2 is the ring row.
    EXPECT_TRUE(log.Contains("has no event 2"));
    EXPECT_EQ(HP(core), 970);
    EXPECT_EQ(HP(ring), 1000);
}

}  // namespace

}  // namespace radozozi_test
