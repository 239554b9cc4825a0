/*
 * Tests Dokkaebi's two pilot skills and the wisps her cone throws, in a match with small hand-made
 * tables. Cast enters a skill and Run advances the character, the character system and the second
 * slot, while a wisp's own behaviour is advanced separately through Step. Flight, collection and
 * lifetime can thus be checked apart from the skill that made the wisp. The second skill rewrites
 * its slot between ids 12802 and 12882, and the later tests follow that change through its
 * cooldown. Expected tick counts rest on a tick of raw 2184, slightly less than 1/30 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lockstep/HeapCollections.h"
#include "platform/lockstep/Random.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace dokkaebi_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using unittest::R;

constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kPassiveEvent = 1280002, kConeEvent = 1280101, kFirstCastEvent = 1280201;
constexpr std::int32_t kRingEvent = 1288201, kCoreEvent = 1288202;

// The wisp's prototype carries the two components that Position, S and Step look up on it. The
// fixture loads it before it opens the match.
const std::string kPrototypes = unittest::Prototypes({
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Dokkaebi_Wisp|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// Each action adds one element to every list of the row, so equal indexes belong together. All
// levels get the same value, and all actions of an event share one duration.
SkillEventTableRow Event(std::int32_t id, std::vector<std::pair<std::int32_t, std::int64_t>> actions, std::int64_t duration) {
    SkillEventTableRow e;
    e.EventID = id;
    for (const auto& [type, value] : actions) {
        e.TypeID.push_back(type);
        e.EffectType.push_back(Enums::Effect::None);
        for (auto& level : e.ValueLevel) level.push_back(R(value));
        e.BuffDuration.push_back(R(duration));
    }
    return e;
}

// The grade is fixed at 1, so the key is the id followed by a 1: 12801 becomes 128011. The slots
// must be set with grade 1 to match.
SkillTableRow Skill(std::int32_t id, std::vector<std::int32_t> events, std::int64_t cooldown, std::int64_t marker, std::int64_t distance) {
    SkillTableRow r;
    r.SkillID = id;
    r.Grade = 1;
    r.SkillGradeID = id * 10 + 1;
    r.Event = std::move(events);
    r.Cooldown = R(cooldown);
    r.MarkerSize = R(marker);
    r.DistanceMax = R(distance);
    return r;
}

// The values are chosen so that a result shows which row was applied: 10 for the cone, 30 for the
// ring and 70 for the core. The order of the two events of 12882 matters, as the ring is the first
// and the core the second.
void InstallTables() {
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kPassiveEvent, {{102, kOne / 10}, {103, kOne / 10}}, 3 * kOne), Event(kConeEvent, {{1, 10 * kOne}}, 0),
        Event(kFirstCastEvent, {{103, kOne / 5}}, 4 * kOne), Event(kRingEvent, {{1, 30 * kOne}}, 0), Event(kCoreEvent, {{1, 70 * kOne}}, 0)});
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
        Skill(12801, {kConeEvent}, 6 * kOne, 90 * kOne, 4 * kOne), Skill(12802, {kFirstCastEvent}, 10 * kOne, 0, 0),
        Skill(12882, {kRingEvent, kCoreEvent}, 8 * kOne, 4 * kOne, 8 * kOne)});
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::BonusDamage, BT::MoveSpeedUp, BT::Stun, BT::DokkaebiPassive, BT::DokkaebiSkill2_State}) {
        BuffTableRow b;
        b.Id = static_cast<std::int32_t>(type);
        buffs.push_back(b);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
}

struct DokkaebiMatch : ::testing::Test, unittest::UnitMatch {
    // The prototype and the tables are in place before the match opens. Every unit is spawned as a
    // player, but only Dokkaebi gets the pilot type and the two skill slots.
    DokkaebiMatch() {
        body.BuffRoom = 16;
        body.FireList = true;
        body.Dress = [](Sim::Player& p) { p.PilotLevel = 1; };
        m.db.LoadJson(kPrototypes);
        InstallTables();
        Open();
        dokkaebi = Spawn(V(0, 0), 1);
        Sim::Player& p = P(dokkaebi);
        p.PilotType = Sim::PilotType::Dokkaebi;
        Sim::Set(m.f(), p.PilotSkill1, Sim::SkillType::PilotSkill1, 12801, 1, 1);
        Sim::Set(m.f(), p.PilotSkill2, Sim::SkillType::PilotSkill2, 12802, 1, 1);
    }
    EntityRef dokkaebi;

    EntityRef Spawn(FPVector2 at, std::int32_t team) { return AddUnit(at, team, true); }
    FPVector2 Position(EntityRef e) { return m.f().Get<lockstep::Transform2D>(e)->Position; }

    // Starts the slot's skill toward `at` and plays it for `ticks` ticks (the character system
    // and the slot's cooldown run too).
    void Cast(Sim::CharacterSkill& slot, FPVector2 at, int ticks) {
        const FPVector2 aim = at - Position(dokkaebi);
        // Enters the skill directly, without asking whether the slot is usable; a test that cares
        // about that checks IsTotallyUsable itself. The angle and distance are measured from where
        // she stands now.
        Sim::EnterSkill(m.f(), C(dokkaebi), slot, Sim::Utilities::GetAngle(aim), aim.Magnitude());
        Run(ticks);
    }
    // The slot's cooldown runs last, so a cooldown that is set during a tick loses its first step
    // in that same tick. Only PilotSkill2 is advanced; the cooldown of PilotSkill1 stands still.
    void Run(int ticks) {
        for (int t = 0; t < ticks; ++t) {
            Sim::Update(m.f(), C(dokkaebi));
            Sim::CharacterSystemUpdate(m.f());
            Sim::Update(m.f(), P(dokkaebi).PilotSkill2);
        }
    }
    // Returns the wisps in the order of the frame's filter, which the cone test compares with the
    // order of the hits.
    std::vector<EntityRef> Wisps() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject* s) {
            if (s->Type == Sim::SubObjectType::Dokkaebi_Wisp) out.push_back(e);
        });
        return out;
    }
    Sim::SubObject& S(EntityRef e) { return *m.f().Get<Sim::SubObject>(e); }
    // One update of the wisp's own behaviour.
    void Step(EntityRef wisp) {
        // The wisp must exist when this is called. Destroys are committed straight after the
        // update, so a wisp that removed itself no longer exists when Step returns.
        Sim::SubObjects::Get(Sim::SubObjectType::Dokkaebi_Wisp)->OnUpdate(m.f(), wisp, S(wisp), *m.f().Get<lockstep::Transform2D>(wisp));
        m.f().CommitDestroys();
    }
    int Count(EntityRef e, BT type) {
        int n = 0;
        for (const Sim::CharacterBuff& b : m.f().ResolveList(C(e).Buffs())) n += b.Type == type && b.IsValid();
        return n;
    }
};

TEST_F(DokkaebiMatch, TheConeThrowsOneWispPerStruckCharacterDrawingAngleThenDistanceInHitOrder) {
    const EntityRef enemies[] = {Spawn(V(-1, 3), 2), Spawn(V(0, 3), 3), Spawn(V(1, 3), 2)};
    const EntityRef ally = Spawn(V(0, 2), 1);
    // The draws the three wisps take, in order: an angle in [-90, 89], then a throw in [3, 5].
    lockstep::RNGSession expected = m.f().RNG();
    std::vector<std::int32_t> throws;
    for (int i = 0; i < 3; ++i) {
        (void)expected.NextInclusive(-90, 89);
        throws.push_back(expected.NextInclusive(3, 5));
    }
    // The first tick stands at 0 ms, so the 13th is at 12 steps, or 399 ms, and the 14th at 433 is
    // the first one past 400.
    Cast(P(dokkaebi).PilotSkill1, V(0, 3), 13);  // up to 399 ms: nothing struck yet
    EXPECT_TRUE(Wisps().empty());
    Run(1);  // 433 ms: the strike
    for (EntityRef e : enemies) EXPECT_EQ(HP(e), 990) << e.Index;
    EXPECT_EQ(HP(ally), 1000);
    const std::vector<EntityRef> wisps = Wisps();
    ASSERT_EQ(wisps.size(), 3u);
    for (std::size_t i = 0; i < wisps.size(); ++i) {
        EXPECT_EQ(S(wisps[i]).SubValue, FP(throws[i])) << i;
        EXPECT_EQ(S(wisps[i]).Source, dokkaebi);
        EXPECT_EQ(S(wisps[i]).TriggerGroup, 4);
        EXPECT_EQ(S(wisps[i]).LifeTime, Sim::Pilots::Dokkaebi::Wisp_LifeTime);
        // Thrown from where its character stood, within half a turn of the way back to her.
        EXPECT_LE((S(wisps[i]).Velocity - Position(enemies[i])).Magnitude(), FP(throws[i]) + FP::FromRaw(64)) << i;
        // Velocity holds the point where the wisp will land, not a speed. The enemies stand at y =
        // 3 and the throw turns at most 90 degrees from -y, so the point cannot lie above 3. Raw
        // 64, about 0.001, allows for rounding.
        EXPECT_LE(S(wisps[i]).Velocity.Y, FP(3) + FP::FromRaw(64)) << i;
    }
    // Equal generators mean that the cone took exactly these six draws, two for each wisp. The
    // ally in the cone took none.
    EXPECT_EQ(m.f().RNG(), expected);
    // The three ticks stand at 466, 499 and 533 ms, so only the last one is past 500.
    Run(3);  // 500 ms: the end
    EXPECT_EQ(C(dokkaebi).CurrentSkillID, 0);
}

TEST_F(DokkaebiMatch, AWallAtOneAndAHalfLandsAThrowOfThreeOnTheWallPointAfterAQuarterSecond) {
    // A seed whose second draw is a throw of 3; the wall stands 1.5 units along the drawn angle.
    const EntityRef enemy = Spawn(V(0, 3), 2);
    std::int32_t angle = 0;
    // Tries seeds in turn until one fits. The probe has used up its draws by then, so the frame
    // gets a new session with the same seed, and the cast draws the same angle and the throw of 3.
    for (std::int32_t seed = 1;; ++seed) {
        lockstep::RNGSession probe(seed);
        angle = probe.NextInclusive(-90, 89);
        if (probe.NextInclusive(3, 5) == 3) {
            m.f().RNG() = lockstep::RNGSession(seed);
            break;
        }
    }
    // Raw 1143 is about pi/180 and turns the drawn degrees into radians. The unturned direction is
    // -y, from the enemy back to her.
    const FPVector2 back = FPVector2::Rotate(FPVector2(FP::Zero, FP::MinusOne), FP(angle) * FP::FromRaw(1143));
    // Raw 98304 is 1.5, half of the throw of 3. The wall's centre lies another 0.5 along the same
    // line, so its surface touches this point.
    const FPVector2 wallPoint = V(0, 3) + back * FP::FromRaw(98304);
    m.Body(wallPoint + back * FP::_0_5, 11);  // a round wall of radius 0.5
    Cast(P(dokkaebi).PilotSkill1, V(0, 3), 14);
    const std::vector<EntityRef> wisps = Wisps();
    ASSERT_EQ(wisps.size(), 1u);
    const EntityRef wisp = wisps[0];
    EXPECT_LE((S(wisp).Velocity - wallPoint).Magnitude(), FP::FromRaw(64));
    EXPECT_NEAR(static_cast<double>(S(wisp).SubTime.RawValue), 16384.0, 16.0);  // 0.5 x 1.5 / 3 s
    // 6 units a second: 7 ticks are 1.4 units, the 8th (0.2667 s) reaches the wall.
    for (int t = 0; t < 7; ++t) Step(wisp);
    EXPECT_GT(S(wisp).SubTime, FP::Zero);
    EXPECT_GT((Position(wisp) - S(wisp).Velocity).Magnitude(), FP::Zero);
    Step(wisp);
    EXPECT_LE(S(wisp).SubTime, FP::Zero);
    // Exact equality holds because the last step puts the wisp on the landing point; eight full
    // steps would have carried it about 1.6 units, past the 1.5.
    EXPECT_EQ(Position(wisp), S(wisp).Velocity);
    EXPECT_EQ(S(wisp).LifeTime, Sim::Pilots::Dokkaebi::Wisp_LifeTime);  // it starts lying on the next update
    (void)enemy;
}

// When she and an enemy stand on the same wisp, the one who comes first in entity order decides,
// so a case can end with the wisp destroyed but not collected.
TEST_F(DokkaebiMatch, TreadingOnAWisp) {
    struct Case {
        const char* Name;
        bool Flying, HerOn, EnemyOn, AllyOn;
        bool EnemyFirst;  // the enemy comes first in hit order (entity order)
        Sim::PlayerBattleState HerState;
        bool Collected, Destroyed;
    };
    using S = Sim::PlayerBattleState;
    const Case cases[] = {
        {"she collects it", false, true, false, false, false, S::Normal, true, true},
        {"not while it flies", true, true, false, false, false, S::Normal, false, false},
        {"not while she is knocked down", false, true, false, false, false, S::Knockdown, false, false},
        {"an enemy player destroys it", false, false, true, false, false, S::Normal, false, true},
        {"a teammate passes over it", false, false, false, true, false, S::Normal, false, false},
        {"she before the enemy", false, true, true, false, false, S::Normal, true, true},
        {"the enemy before her", false, true, true, false, true, S::Normal, false, true},
    };
    std::int32_t parked = 0;
    for (const Case& k : cases) {
        // Each case has its own place, 4 units from the last, and units that should not touch the
        // wisp wait 30 units away at y = 15.
        const FPVector2 spot = V(-15 + 4 * parked, -15);
        const FPVector2 off = V(-15 + 4 * parked, 15);
        ++parked;
        EntityRef enemy;
        // Entity order follows the order of spawning, so the enemy is created either before or
        // after her, as the case asks.
        if (k.EnemyFirst) enemy = Spawn(k.EnemyOn ? spot : off, 2);
        const EntityRef her = Spawn(k.HerOn ? spot : off, 1);
        if (!k.EnemyFirst) enemy = Spawn(k.EnemyOn ? spot : off, 2);
        const EntityRef ally = Spawn(k.AllyOn ? spot : off, 1);
        (void)ally;
        // The passive's value is the id of an event row. Collecting reads the bonuses from that
        // row: 0.1 for each of the two, lasting 3 s.
        Sim::AddBuff(m.f(), C(her), BT::DokkaebiPassive, her, Sim::NullableFP(), FP(kPassiveEvent), 12800, 0, 0);
        // An earlier collection's bonus, one second left.
        Sim::AddBuff(m.f(), C(her), BT::BonusDamage, her, Sim::NullableFP(FP(1)), FP::FromRaw(6553), 12800, 0, 0);
        P(her).BattleData.State = k.HerState;
        Sim::SubObject* made = Sim::SubObjects::Create(m.f(), her, {}, Sim::SubObjectType::Dokkaebi_Wisp, spot, FP::Zero, FP::Zero);
        ASSERT_NE(made, nullptr);
        // The landing point is the wisp's own position, so a flying one stays on the spot too.
        // SubTime is the flight time left: 1 s in the flying case, 0 for a wisp that already lies
        // there.
        made->Velocity = spot;
        made->SubTime = k.Flying ? FP(1) : FP::Zero;
        made->SubValue = FP(3);
        // Kept before Step, which may destroy the wisp and leave the pointer unusable.
        const EntityRef wisp = made->EntityRef;
        Step(wisp);
        EXPECT_EQ(!m.f().Exists(wisp), k.Destroyed) << k.Name;
        EXPECT_EQ(Count(her, BT::BonusDamage), 1) << k.Name;  // renewed, never stacked
        EXPECT_EQ(Count(her, BT::MoveSpeedUp), k.Collected ? 1 : 0) << k.Name;
        Sim::CharacterBuff* bonus = nullptr;
        ASSERT_TRUE(Sim::TryGetBuff(m.f(), C(her), BT::BonusDamage, bonus)) << k.Name;
        // Step does not run the buff clocks, so the time is exactly the new 3 s or the old 1 s.
        EXPECT_EQ(bonus->Time.Value, FP(k.Collected ? 3 : 1)) << k.Name;
        if (m.f().Exists(wisp)) m.f().Destroy(wisp);
        m.f().CommitDestroys();
        for (EntityRef e : {her, enemy, ally}) m.f().Get<lockstep::Transform2D>(e)->Position = V(18, 18);
        // The positions are written directly into the components, so the frame has to be told that
        // these units moved.
        for (EntityRef e : {her, enemy, ally}) m.f().MarkMoved(e);
    }
}

TEST_F(DokkaebiMatch, AWispLiesFourSecondsAfterLanding) {
    // Placed well away from her at the origin, so the wisp ends by its lifetime and not by being
    // collected.
    Sim::SubObject* made = Sim::SubObjects::Create(m.f(), dokkaebi, {}, Sim::SubObjectType::Dokkaebi_Wisp, V(8, -8), FP::Zero, FP::Zero);
    ASSERT_NE(made, nullptr);
    const EntityRef wisp = made->EntityRef;
    int updates = 0;
    // The limit of 200 stops the loop if the wisp never ends; the check below then fails instead
    // of the test hanging.
    while (m.f().Exists(wisp) && updates < 200) {
        Step(wisp);
        ++updates;
    }
    EXPECT_EQ(updates, 122);  // 4 s are 121 ticks of raw 2184 counted down, then the end
}

// The slot is a reference to the stored one, so its ID changes under the test: 12802 at first,
// 12882 while the window is open, and 12802 again after the second cast.
TEST_F(DokkaebiMatch, TheSecondCastAndTheWindow) {
    Sim::CharacterSkill& slot = P(dokkaebi).PilotSkill2;
    const EntityRef core = Spawn(V(0, 6), 2), ring = Spawn(V(0, 9), 3), ally = Spawn(V(1, 6), 1);
    // The first cast: the self speed-up and the window at 200 ms, then the slot holds 12882.
    Cast(slot, V(0, 6), 8);  // to 233 ms
    EXPECT_EQ(slot.ID, 12882);
    EXPECT_EQ(Count(dokkaebi, BT::DokkaebiSkill2_State), 1);
    EXPECT_EQ(Count(dokkaebi, BT::MoveSpeedUp), 1);
    EXPECT_FALSE(Sim::IsTotallyUsable(m.f(), P(dokkaebi).PilotSkill1, C(dokkaebi)));  // the window allows only 12882
    Run(3);
    EXPECT_EQ(C(dokkaebi).CurrentSkillID, 0);  // 333 ms: the first cast ends
    // 0.5 s of an 8 s cooldown is raw 4096 of the slot, 273 a tick: the mark's own tick and 15
    // more (0.4999 s) make it usable.
    int ticks = 3;
    while (!Sim::IsTotallyUsable(m.f(), slot, C(dokkaebi)) && ticks < 60) {
        Run(1);
        ++ticks;
    }
    EXPECT_EQ(ticks, 15);

    // The second cast: the core circle (half of MarkerSize 4) takes the second row only, the
    // ring the first; the end takes the window and the speed-up off and gives the slot back
    // without a new cooldown.
    Cast(slot, V(0, 6), 11);  // to 333 ms
    // The enemy at the centre loses 70 and not 70 + 30. The other one stands 3 units away, outside
    // the core's 2 but within the ring's 4, and loses 30.
    EXPECT_EQ(HP(core), 930);
    EXPECT_EQ(HP(ring), 970);
    EXPECT_EQ(HP(ally), 1000);
    const FP running = slot.Cooldown;
    EXPECT_GT(running, FP::Zero);
    Run(6);  // to 533 ms: the end, and the window collected in the same tick
    EXPECT_EQ(C(dokkaebi).CurrentSkillID, 0);
    EXPECT_FALSE(C(dokkaebi).CurrentSkillPositionLock.Value);
    EXPECT_EQ(Count(dokkaebi, BT::DokkaebiSkill2_State), 0);
    EXPECT_EQ(Count(dokkaebi, BT::MoveSpeedUp), 0);
    EXPECT_EQ(slot.ID, 12802);
    // Lower than before but above zero: the cooldown kept running through the end of the cast and
    // was not started again.
    EXPECT_LT(slot.Cooldown, running);
    EXPECT_GT(slot.Cooldown, FP::Zero);
}

TEST_F(DokkaebiMatch, AWindowThatRunsOutReturnsTheSlotOnItsFullCooldownWhenItWasUsable) {
    struct Case {
        const char* Name;
        bool Stunned;
        bool FullCooldown;
    };
    const Case cases[] = {{"usable at the end", false, true}, {"stunned at the end", true, false}};
    Sim::CharacterSkill& slot = P(dokkaebi).PilotSkill2;
    for (const Case& k : cases) {
        // Both cases use the same slot, so its id and cooldown are reset first; the case before it
        // may have left the full 10 s running.
        Sim::Set(m.f(), slot, Sim::SkillType::PilotSkill2, 12802, 1, 1);
        slot.Cooldown = FP::Zero;
        Cast(slot, V(0, 4), 11);  // the first cast and its end
        ASSERT_EQ(slot.ID, 12882) << k.Name;
        // The stun lasts 10 s, longer than what is left of the 4 s window, so she is still stunned
        // when the window closes.
        if (k.Stunned) Sim::AddBuff(m.f(), C(dokkaebi), BT::Stun, dokkaebi, Sim::NullableFP(FP(10)), FP::Zero, 0, 0, 0);
        int ticks = 0;
        while (slot.ID == 12882 && ticks < 200) {
            Run(1);
            ++ticks;
        }
        EXPECT_EQ(slot.ID, 12802) << k.Name;
        // The 11 ticks of the cast and these 117 make 128. From the 8th to the 128th, both
        // included, are 121 ticks of raw 2184, the first count that covers 4 s; 120 would fall
        // just short.
        EXPECT_EQ(ticks, 117) << k.Name;  // 4 s from the 200 ms mark (the 8th tick): the 128th
        if (k.FullCooldown) {
            EXPECT_EQ(slot.CooldownTime, FP(10)) << k.Name;
            // The window closes in the character system and the slot is updated after it in the
            // same tick, so one step of the 10 s is already gone: 65536 - 218 raw.
            EXPECT_EQ(slot.Cooldown, FP::One - m.f().DeltaTime() / FP(10)) << k.Name;  // and one tick of it
        } else {
            // Stunned, she could not have used the second cast, so the slot comes back ready
            // instead of on a cooldown.
            EXPECT_LE(slot.Cooldown, FP::Zero) << k.Name;
        }
        Sim::RemoveBuff(m.f(), C(dokkaebi), BT::Stun);
        Run(1);
    }
}

TEST_F(DokkaebiMatch, APassiveValueNamingNoRowIsASetUpErrorAndRenewsNothing) {
    // The id 1280009 is in no event row, so there are no bonuses to read. The wisp must still be
    // used up, so a wrong value does not leave it lying under her.
    Sim::AddBuff(m.f(), C(dokkaebi), BT::DokkaebiPassive, dokkaebi, Sim::NullableFP(), FP(1280009), 12800, 0, 0);
    Sim::SubObject* made = Sim::SubObjects::Create(m.f(), dokkaebi, {}, Sim::SubObjectType::Dokkaebi_Wisp, V(0, 0), FP::Zero, FP::Zero);
    ASSERT_NE(made, nullptr);
    const EntityRef wisp = made->EntityRef;
    Step(wisp);
    EXPECT_FALSE(m.f().Exists(wisp));  // still collected
    EXPECT_EQ(Count(dokkaebi, BT::BonusDamage), 0);
    EXPECT_EQ(Count(dokkaebi, BT::MoveSpeedUp), 0);
}

}  // namespace

}  // namespace dokkaebi_test
