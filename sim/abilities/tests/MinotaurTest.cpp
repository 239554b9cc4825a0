/*
 * Drives one Minotaur pilot through his gauge, his enforced skill rows and his two skills, and
 * checks the results tick by tick. A fixture installs small event, skill and buff tables and a
 * logging action service, then spawns the unit with his passive buff. Gauge tests write the state
 * directly and run buff updates by hand, while skill tests step the full character update until
 * the skill exits. Hits are read back from a global log of applied actions, where each value
 * encodes the event it came from, so a test can tell which row served and whom it reached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace minotaur_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;
using Minotaur = Sim::Pilots::Minotaur;

FP Raw(std::int64_t r) { return FP::FromRaw(r); }

// Event rows: each action's value is its own event id (plus its place), so that the record
// tells them apart.
constexpr std::int32_t kPassiveGive = 1100001, kEnforceBuff = 1100002;
constexpr std::int32_t kChargeEvent = 1100101, kSwingEvent = 1100201;
constexpr std::int32_t kChargeEnforced = 1108101, kSwingEnforced = 1108201;

// Builds an event row whose per-action lists all have the length of types, so that one index reads
// the same action in each. Every level holds the same values, so the skill level a test plays at
// does not change what is logged.
SkillEventTableRow Event(std::int32_t id, std::vector<std::int32_t> types) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = types;
    for (std::size_t i = 0; i < types.size(); ++i) r.EffectType.push_back(Enums::Effect{});
    for (auto& level : r.ValueLevel) {
        level.clear();
        // Multiplying by ten keeps neighbouring ids apart: event 1100101 with two actions gives
        // raw values 11001010 and 11001011, and the next id starts at 11001020. An event with more
        // than ten actions would run into the next one's values.
        for (std::size_t i = 0; i < types.size(); ++i) level.push_back(Real(0, id * 10 + static_cast<std::int64_t>(i)));
    }
    for (std::size_t i = 0; i < types.size(); ++i) r.BuffDuration.push_back(Real(0, 0));
    return r;
}

// marker and distance are raw fixed-point numbers with 16 fraction bits, so callers pass 2 * 65536
// for 2.0. The events are moved into the row.
SkillTableRow Row(std::int32_t gradeId, std::int32_t skillId, std::vector<std::int32_t> events, std::int64_t marker, std::int64_t distance) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = skillId;
    r.MarkerSize.RawFP = marker;
    r.DistanceMax.RawFP = distance;
    r.Event = std::move(events);
    return r;
}

// One logged action on one target. Value is the raw fixed-point value, to be compared with event
// id * 10 + place.
struct Applied {
    EntityRef Target;
    std::int32_t Type;
    std::int64_t Value;
};
// Global because the service hook is a plain function without state of its own. It outlives a
// single test, so the fixture's constructor clears it, and tests that loop over cases clear it
// again for each case.
std::vector<Applied> gApplied;
// Only logs: actions sent through this hook change nothing on the target. A stun therefore shows
// up in gApplied and never as a buff on the unit.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, static_cast<std::int32_t>(a.EventType), a.Value.RawValue});
}
// Matches on the value alone, whatever the action's type. Asking for event * 10 counts an event's
// first action and event * 10 + 1 its second.
int Count(EntityRef target, std::int64_t value) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == value;
    return n;
}
// Matches on the type alone, for actions such as the appended stuns that are told apart by what
// they are and not by an event's value.
int CountType(EntityRef target, BT type) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Type == static_cast<std::int32_t>(type);
    return n;
}

// Built anew by the test framework for each test, so a test may replace the skill table or change
// the pilot and the next one still starts from the tables set here.
struct MinotaurMatch : ::testing::Test, unittest::UnitMatch {
    MinotaurMatch() {
        std::vector<SkillEventTableRow> events = {Event(kPassiveGive, {11000}), Event(kEnforceBuff, {1}),
                                                  Event(kChargeEvent, {1, 2}),  Event(kSwingEvent, {1}),
                                                  Event(kChargeEnforced, {1, 2}), Event(kSwingEnforced, {1})};
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        // Skill 1: a box of side 2 and a rush of 6; skill 2: an arc of 90 degrees, radius 3.
        std::vector<SkillTableRow> skills = {
            Row(110001, 11000, {kPassiveGive, kEnforceBuff}, 0, 0),
            Row(110011, 11001, {kChargeEvent}, 2 * 65536, 6 * 65536),
            Row(110021, 11002, {kSwingEvent}, 90 * 65536, 3 * 65536),
            Row(110811, 11081, {kChargeEnforced}, 2 * 65536, 6 * 65536),
            Row(110821, 11082, {kSwingEnforced}, 90 * 65536, 3 * 65536),
        };
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
        std::vector<BuffTableRow> buffs;
        for (BT type : {BT::MinotaurPassive, BT::MinotaurPassiveInBattle, BT::MinotaurPassiveCalmState, BT::IgnoreKnockback, BT::Stun,
                        BT::Cleanse}) {
            BuffTableRow r;
            r.Id = static_cast<std::int32_t>(type);
            r.KnockdownApply = true;
            buffs.push_back(r);
        }
        rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
        gApplied.clear();
        // The service is installed before the match opens and the unit spawns, so no action in a
        // test can go past the log.
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        Open({.Playing = false});
        mino = Spawn(V(0, 0), 1, Sim::PilotType::Minotaur);
        for (Sim::CharacterSkill* slot : {&P().PilotPassive, &P().PilotSkill1, &P().PilotSkill2}) slot->Grade = 1;
        P().PilotPassive.ID = 11000;
        P().PilotSkill1.ID = 11001;
        P().PilotSkill2.ID = 11002;
        P().PilotLevel = 1;
        // Gauge() dereferences this buff without a check, so it has to exist before a test touches
        // the gauge.
        Sim::AddBuff(m.f(), C(), BT::MinotaurPassive, mino, NullableFP(), FP::Zero, 11000, 0, 0);
    }
    EntityRef mino;

    // Targets default to another pilot than Minotaur, because a Minotaur who is charging himself
    // is treated differently by the charge; tests ask for one explicitly. The body options are
    // copied, so the fixture's own stay unchanged.
    EntityRef Spawn(FPVector2 at, std::int32_t team, Sim::PilotType pilot = Sim::PilotType::Medusa) {
        unittest::BodyOptions spec = body;
        spec.Dress = [pilot](Sim::Player& p) { p.PilotType = pilot; };
        return AddUnit(at, team, spec);
    }
    using UnitMatch::C;
    Sim::Character& C() { return C(mino); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(mino); }
    // Gives null when the unit lacks the buff, which the tests use to check absence as well as
    // presence.
    Sim::CharacterBuff* Find(BT type, EntityRef on) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(on), type, b) ? b : nullptr;
    }
    Sim::CharacterBuff* Find(BT type) { return Find(type, mino); }
    Sim::CharacterBuff& Gauge() { return *Find(BT::MinotaurPassive); }
    // One update of every valid buff of his, last to first, as the character system runs them.
    void UpdateBuffs() {
        auto list = m.f().ResolveList(C().Buffs());
        for (std::int32_t i = list.Count() - 1; i >= 0; --i) {
            // Resolved again on each pass because a behaviour may add buffs to this list while it
            // runs, as the passive does with its calm buff.
            list = m.f().ResolveList(C().Buffs());
            Sim::CharacterBuff& b = list[i];
            if (!b.IsValid()) continue;
            if (const Sim::Buff* behaviour = Sim::Buff::Get(b.Type)) behaviour->OnUpdate(m.f(), b, C());
        }
    }
    // Takes the events raised so far and keeps only the player actions, in order. A test that
    // compares the whole list first calls this once to discard what its own preparation raised.
    std::vector<Sim::PlayerActionType> Actions() {
        std::vector<Sim::PlayerActionType> out;
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == Sim::EventPlayerActionEvent::ID) out.push_back(static_cast<Sim::EventPlayerActionEvent&>(*ev).EventType);
        return out;
    }
    void Hit() { Minotaur::EnterIntoBattle(m.f(), C()); }
    // Writes the fields directly, so no transition runs: no event is raised and no accompanying
    // buff is added. A test that needs the calm buff has to run an update after this.
    void SetGauge(std::int32_t state, FP value, FP subTime = FP::Zero) {
        Gauge().SubValue = state;
        Gauge().Value = value;
        Gauge().SubTime = subTime;
    }
    // Plays the skill from its start in ticks of dt until it exits (or 3 s); the current ms of
    // the exit tick, -1 when it did not exit. `during` runs after each tick.
    template <typename During>
    std::int32_t Play(std::int32_t skillId, std::int32_t gradeId, Sim::SkillType type, During during) {
        C().CurrentSkillID = skillId;
        C().CurrentSkillGradeID = gradeId;
        C().CurrentSkillType = type;
        C().CurrentSkillLevel = 1;
        C().CurrentSkillAngle = FP::Zero;  // aims along +y
        // One tick before zero, so that the first update lands exactly on time 0 and marks at the
        // very start are not skipped.
        C().CurrentSkillTime = -m.f().DeltaTime();
        lockstep::HeapList<EntityRef> affected;
        // A unit listed here from an earlier play would otherwise be able to count as already hit,
        // and tests play the same skill more than once on one character.
        if (m.f().TryResolveList(C().FireAffectedEntities(), affected)) affected.Clear();
        while (C().CurrentSkillTime < FP(3)) {
            // Worked out ahead of the update, so the exit tick is reported with its own time
            // whatever the exit does to the skill's fields.
            const std::int32_t current = Sim::Utilities::ToMilliseconds(C().CurrentSkillTime + m.f().DeltaTime());
            Sim::Update(m.f(), C());
            // A cleared skill id is the sign of the exit. The callback is skipped on that tick, so
            // it only sees ticks on which the skill still plays.
            if (C().CurrentSkillID == 0) return current;
            during(current);
        }
        return -1;
    }
    std::int32_t Play(std::int32_t skillId, std::int32_t gradeId, Sim::SkillType type) {
        return Play(skillId, gradeId, type, [](std::int32_t) {});
    }
    // The exit tick of a mark: the first tick whose current ms reaches it.
    std::int32_t TickOf(std::int32_t mark) {
        // Adds up ticks just as the skill clock does, so rounding builds up the same way on both
        // sides; a multiplication could differ by a millisecond. At 30 ticks a second, mark 899
        // falls on the 27th step, near 900 ms. The loop has no bound and relies on a positive tick
        // length.
        for (FP t = FP::Zero;; t += m.f().DeltaTime())
            if (Sim::Utilities::ToMilliseconds(t) >= mark) return Sim::Utilities::ToMilliseconds(t);
    }
};

// ---- the gauge ----

TEST_F(MinotaurMatch, OneHitChargesThirtyOrThirtyThreeByTheAccumulatorLeftBefore) {
    struct Case {
        const char* Name;
        // A negative value means that no in-battle buff is there before the hit under test.
        std::int64_t LeftOver;  // raw SubTime of a kept in-battle buff
        std::int32_t Gauge;
    };
    const Case cases[] = {
        {"fresh buff", -1, 30},
        {"nothing left", 0, 30},
        {"a little left", 3000, 33},
    };
    for (const Case& k : cases) {
        SetGauge(Minotaur::Passive_State_Charging, FP::Zero);
        Sim::RemoveBuff(m.f(), C(), BT::MinotaurPassiveInBattle);
        // The first hit creates the buff and the accumulator is then planted in it. The second hit
        // sets the time back to 5 s but keeps the accumulator, and a leftover of 3000 is enough
        // for one more gain of 3: 33 instead of 30.
        if (k.LeftOver >= 0) {
            Hit();
            Find(BT::MinotaurPassiveInBattle)->SubTime = Raw(k.LeftOver);
        }
        Hit();
        ASSERT_NE(Find(BT::MinotaurPassiveInBattle), nullptr) << k.Name;
        EXPECT_EQ(Find(BT::MinotaurPassiveInBattle)->Time, NullableFP(FP(5))) << k.Name;
        for (int i = 0; i < 90; ++i) UpdateBuffs();
        EXPECT_EQ(Gauge().Value, FP(k.Gauge)) << k.Name;
        EXPECT_EQ(Gauge().SubValue, Minotaur::Passive_State_Charging) << k.Name;
    }
}

// The gauge gains 3 at a time, so it passes 100 at the 34th gain with 102 and is cut to 100.
// Holding a skill id during the first 200 updates separates being full from turning Ready.
TEST_F(MinotaurMatch, HitsLessThanTheWindowApartKeepChargingAndAFullGaugeTurnsReadyOnlyWithoutASkill) {
    Hit();
    std::int32_t updates = 0;
    while (Gauge().SubValue == Minotaur::Passive_State_Charging && updates < 400) {
        if (updates % 30 == 0) Hit();  // every second
        // Updates 0 to 199 see a skill and update 200 is the first without one. The counter is
        // raised after that update, hence the expected 201. Only the id is set; no skill is
        // actually run.
        C().CurrentSkillID = updates < 200 ? 11002 : 0;
        UpdateBuffs();
        ++updates;
    }
    // Full long before the 200th update, but Ready only once no skill plays.
    EXPECT_EQ(updates, 201);
    EXPECT_EQ(Gauge().SubValue, Minotaur::Passive_State_Ready);
    EXPECT_EQ(Gauge().Value, FP(100));  // 102 clamped
    EXPECT_EQ(Gauge().SubTime, FP(6));
    EXPECT_NE(Find(BT::MinotaurPassiveCalmState), nullptr);
    const auto actions = Actions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), Sim::PlayerActionType::MinotaurEnforceReady), 1);
}

// Each case puts the gauge back to Ready, because an enforced case leaves it Activated. The robot
// skill must leave the state alone and apply nothing.
TEST_F(MinotaurMatch, ReadyEnforcesOnAPilotSkillOrAfterSixSeconds) {
    struct Case {
        const char* Name;
        Sim::FireState Fire;
        bool Enforced;
    };
    const Case cases[] = {
        {"pilot skill 1", Sim::FireState::PilotSkill1, true},
        {"pilot skill 2", Sim::FireState::PilotSkill2, true},
        {"robot skill 1", Sim::FireState::RobotSkill1, false},
    };
    const Sim::Pilots::Base& pilot = Sim::Pilots::Get(Sim::PilotType::Minotaur);
    for (const Case& k : cases) {
        gApplied.clear();
        SetGauge(Minotaur::Passive_State_Ready, FP(100), FP(6));
        pilot.OnSkillFired(m.f(), C(), P(), k.Fire);
        EXPECT_EQ(Minotaur::IsEnforced(m.f(), P(), C()), k.Enforced) << k.Name;
        EXPECT_EQ(Count(mino, kEnforceBuff * 10LL), k.Enforced ? 1 : 0) << k.Name;
    }
    // The wait runs out: 6 s of updates.
    gApplied.clear();
    SetGauge(Minotaur::Passive_State_Ready, FP(100), FP(6));
    int updates = 0;
    while (!Minotaur::IsEnforced(m.f(), P(), C()) && updates < 400) {
        UpdateBuffs();
        ++updates;
    }
    // 6 s at 30 updates a second are 180. A thirtieth is not exact in fixed point, so the
    // countdown may end one update to either side.
    EXPECT_NEAR(updates, 180, 1);
    EXPECT_EQ(Count(mino, kEnforceBuff * 10LL), 1);
    EXPECT_EQ(Gauge().Value, FP(100));
    // Another pilot's player is never enforced.
    P().PilotType = Sim::PilotType::Medusa;
    // The gauge is still Activated here, so the false result comes from the pilot type alone.
    EXPECT_FALSE(Minotaur::IsEnforced(m.f(), P(), C()));
}

TEST_F(MinotaurMatch, EnforcedDrainsInThirtySixStepsWaitsForTheSkillThenCalms) {
    // Pins the size of one drain step: 100 / 7 is raw 936228, and times 13107 (about 0.2) it is
    // cut to 187242. 35 steps take 6553470 of 6553600, so 130 raw units remain and a 36th step is
    // needed to reach zero.
    EXPECT_EQ(Raw(6553600) / FP(7) * Raw(13107), Raw(187242));
    SetGauge(Minotaur::Passive_State_Activated, FP(100));
    UpdateBuffs();  // adds the calm buff
    // The update above may already have moved the drain on, so the gauge is refilled to count
    // steps from a full 100.
    SetGauge(Minotaur::Passive_State_Activated, FP(100));
    // Discards the events raised so far, so that the list at the end can be compared as a whole.
    Actions();
    int steps = 0;
    FP last = Gauge().Value;
    // With a skill id set, the emptied gauge has to stay Activated. Clearing the id further down
    // is what lets it go on to CoolDown.
    C().CurrentSkillID = 11001;
    for (int i = 0; i < 400 && Gauge().Value > FP::Zero; ++i) {
        UpdateBuffs();
        if (Gauge().Value < last) {
            if (Gauge().Value > FP::Zero) {
                EXPECT_EQ(last - Gauge().Value, Raw(187242)) << steps;  // the last clamps at 0
            }
            ++steps;
        }
        last = Gauge().Value;
    }
    EXPECT_EQ(steps, 36);
    // A skill plays: the state waits.
    UpdateBuffs();
    EXPECT_EQ(Gauge().SubValue, Minotaur::Passive_State_Activated);
    C().CurrentSkillID = 0;
    UpdateBuffs();
    EXPECT_EQ(Gauge().SubValue, Minotaur::Passive_State_CoolDown);
    EXPECT_EQ(Gauge().SubTime, FP(3));
    EXPECT_EQ(Find(BT::MinotaurPassiveCalmState)->Time, NullableFP(FP(3)));
    int calm = 0;
    while (Gauge().SubValue == Minotaur::Passive_State_CoolDown && calm < 400) {
        UpdateBuffs();
        ++calm;
    }
    EXPECT_NEAR(calm, 90, 1);
    EXPECT_EQ(Gauge().SubTime, FP::Zero);
    EXPECT_EQ(Actions(), (std::vector<Sim::PlayerActionType>{Sim::PlayerActionType::MinotaurCalmBegin,
                                                              Sim::PlayerActionType::MinotaurCalmEnd}));
}

TEST_F(MinotaurMatch, LeavingTheNormalStateEmptiesTheGaugeAndAKnockdownEndsTheEnforce) {
    // Has to come before the gauge is set: a hit puts him in battle only while Charging, and the
    // in-battle buff must exist for its removal to prove anything.
    Hit();
    SetGauge(Minotaur::Passive_State_Activated, FP(50), FP::FromRaw(100));
    const Sim::Buff* gauge = Sim::Buff::Get(BT::MinotaurPassive);
    gauge->OnChangedBattleState(m.f(), Gauge(), C(), P(), Sim::PlayerBattleState::Normal, Sim::PlayerBattleState::PreKnockdown);
    EXPECT_EQ(Gauge().SubValue, Minotaur::Passive_State_Charging);
    EXPECT_EQ(Gauge().Value, FP::Zero);
    EXPECT_EQ(Find(BT::MinotaurPassiveInBattle), nullptr);
    EXPECT_EQ(Actions(), std::vector<Sim::PlayerActionType>{Sim::PlayerActionType::MinotaurEnforceEnd});
    SetGauge(Minotaur::Passive_State_Ready, FP(100), FP(2));
    P().BattleData.State = Sim::PlayerBattleState::Knockdown;
    UpdateBuffs();
    EXPECT_EQ(Gauge().SubValue, Minotaur::Passive_State_Charging);
    EXPECT_EQ(Gauge().Value, FP::Zero);
    EXPECT_EQ(Gauge().SubTime, FP::Zero);
    // A hit taken outside Charging does not put him in battle.
    P().BattleData.State = Sim::PlayerBattleState::Normal;
    SetGauge(Minotaur::Passive_State_CoolDown, FP::Zero, FP(2));
    Hit();
    EXPECT_EQ(Find(BT::MinotaurPassiveInBattle), nullptr);
}

// ---- the enforced rows ----

TEST_F(MinotaurMatch, EnforcedRowsByFireStateAndGrade) {
    // Grade ids are built as skill id * 10 + grade: 11081 at grade 2 is 110812. The enforced row
    // of skill 2 exists for grade 2 only, so grade 3 finds none although its normal row 110023 is
    // there. Robot skills keep their own rows.
    std::vector<SkillTableRow> skills = {Row(110011, 11001, {}, 0, 0), Row(110812, 11081, {}, 0, 0), Row(110822, 11082, {}, 0, 0),
                                         Row(110023, 11002, {}, 0, 0), Row(201011, 20101, {}, 0, 0)};
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    struct Case {
        Sim::FireState Fire;
        std::int32_t Id, Grade;
        std::int32_t Row;  // 0: none
    };
    const Case cases[] = {
        {Sim::FireState::PilotSkill1, 11001, 2, 110812}, {Sim::FireState::PilotSkill2, 11002, 2, 110822},
        {Sim::FireState::PilotSkill2, 11002, 3, 0},      {Sim::FireState::RobotSkill1, 20101, 1, 201011},
        {Sim::FireState::RobotSkill1, 20101, 4, 0},
    };
    for (const Case& k : cases) {
        Sim::CharacterSkill slot;
        slot.ID = k.Id;
        slot.Grade = static_cast<std::int16_t>(k.Grade);
        const SkillTableRow* row = Minotaur::GetEnforcedSkillRow(m.f(), C(), k.Fire, 99, slot);
        EXPECT_EQ(row ? row->SkillGradeID : 0, k.Row) << k.Id << " grade " << k.Grade;
    }
    // The aiming step's hook: nothing unless enforced; a missing row falls back to the slot's own.
    const auto hook = Sim::GetPlayerSystemSteps().EnforcedSkillRow;
    P().PilotSkill1.Grade = 2;
    P().PilotSkill2.Grade = 3;
    // Row 110812 is in the table, so the null here is due to the gauge not being Activated.
    EXPECT_EQ(hook(m.f(), P(), C(), Sim::FireState::PilotSkill1, P().PilotSkill1), nullptr);
    SetGauge(Minotaur::Passive_State_Activated, FP(100));
    ASSERT_NE(hook(m.f(), P(), C(), Sim::FireState::PilotSkill1, P().PilotSkill1), nullptr);
    EXPECT_EQ(hook(m.f(), P(), C(), Sim::FireState::PilotSkill1, P().PilotSkill1)->SkillGradeID, 110812);
    EXPECT_EQ(hook(m.f(), P(), C(), Sim::FireState::PilotSkill2, P().PilotSkill2), nullptr);
}

// ---- skill 1 ----

TEST_F(MinotaurMatch, ChargeRushesStunsAndCarriesTargetsAndExitsByItsTimeLine) {
    struct Case {
        const char* Name;
        bool Enforced;
        std::int32_t Travel;  // ms
    };
    const Case cases[] = {{"normal", false, 749}, {"enforced", true, 449}};
    for (const Case& k : cases) {
        gApplied.clear();
        SetGauge(k.Enforced ? Minotaur::Passive_State_Activated : Minotaur::Passive_State_Charging, FP(100));
        // The previous case moved him up the field, so his place and the rush's progress are
        // reset; otherwise the next rush would start away from its targets.
        m.f().Get<lockstep::Transform2D>(mino)->Position = V(0, 0);
        C().TraveledDistanceFromSkill = FP::Zero;
        C().MoveSkillBeginFrame = 0;
        // The spawn order matters to the stun counts below: the enemy is hit first, then the
        // cleansed unit, then the rival.
        const EntityRef enemy = Spawn(V(0, 1), 2);
        const EntityRef cleansed = Spawn(V(0, 1), 2);
        Sim::AddBuff(m.f(), C(cleansed), BT::Cleanse, cleansed, NullableFP(), FP::Zero, -1, 0, 0);
        const EntityRef rival = Spawn(V(0, 1), 2, Sim::PilotType::Minotaur);
        C(rival).CurrentSkillID = 11001;
        const EntityRef mate = Spawn(V(0, 1), 1);
        FPVector2 rushVelocity{};
        bool lockedBeforeRush = false;
        const std::int32_t exitAt = Play(11001, 110011, Sim::SkillType::PilotSkill1, [&](std::int32_t current) {
            if (current < 350) lockedBeforeRush = lockedBeforeRush || C().CurrentSkillPositionLock.Value;
            if (current > 350 && current < 350 + k.Travel) {
                rushVelocity = C().Velocity;
                EXPECT_EQ(C(enemy).Velocity, C().Velocity) << k.Name << " " << current;
                EXPECT_EQ(C(cleansed).Velocity, FPVector2{}) << k.Name;
                EXPECT_EQ(C(rival).Velocity, FPVector2{}) << k.Name;
            }
        });
        EXPECT_TRUE(lockedBeforeRush) << k.Name;
        EXPECT_EQ(exitAt, TickOf(450 + k.Travel)) << k.Name;
        EXPECT_GT(rushVelocity.Y, FP::Zero) << k.Name;
        const std::int32_t event = k.Enforced ? kChargeEnforced : kChargeEvent;
        // The first action of event 0 on each target once, with the stun for all but the rival.
        for (EntityRef e : {enemy, cleansed, rival}) EXPECT_EQ(Count(e, event * 10LL), 1) << k.Name;
        EXPECT_EQ(Count(enemy, event * 10LL + 1), 0) << k.Name;
        // The appended stuns stay in the tick's list: later targets of the same tick get them
        // again, the charging rival (hit last) too.
        EXPECT_EQ(CountType(enemy, BT::Stun), 1) << k.Name;
        // The list holds one stun when the enemy is hit and two when the cleansed unit is. The
        // rival adds none but receives both.
        EXPECT_EQ(CountType(cleansed, BT::Stun), 2) << k.Name;
        EXPECT_EQ(CountType(rival, BT::Stun), 2) << k.Name;
        EXPECT_EQ(Count(mate, event * 10LL), 0) << k.Name;
        // Enforced, the second action of event 0 goes to himself at the start.
        EXPECT_EQ(Count(mino, event * 10LL + 1), k.Enforced ? 1 : 0) << k.Name;
        EXPECT_EQ(Find(BT::IgnoreKnockback), nullptr) << k.Name;
        EXPECT_EQ(C().Velocity, FPVector2{}) << k.Name;
        // Units left alive would stand in the way of the next case and take hits of their own.
        for (EntityRef e : {enemy, cleansed, rival, mate}) m.f().Destroy(e);
    }
}

TEST_F(MinotaurMatch, EnforcedDuringTheChargeEndsItOnTheNextTickAndMissingRowsFallBack) {
    // The wait runs out mid-rush: the exit mark (1199) moves to 899, behind the clock.
    SetGauge(Minotaur::Passive_State_Charging, FP(100));
    const std::int32_t exitAt = Play(11001, 110011, Sim::SkillType::PilotSkill1, [&](std::int32_t current) {
        // The callback runs after the tick's update, so a switch made near 966 ms can take effect
        // only on the following tick, near 999 ms. The bounds below allow for just that.
        if (current >= 950 && Gauge().SubValue == Minotaur::Passive_State_Charging) SetGauge(Minotaur::Passive_State_Activated, FP(100));
    });
    EXPECT_GT(exitAt, 950);
    EXPECT_LT(exitAt, 1000);
    // No enforced row for grade 1: the playing row's events serve.
    std::vector<SkillTableRow> skills = {Row(110011, 11001, {kChargeEvent}, 2 * 65536, 6 * 65536)};
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    gApplied.clear();
    SetGauge(Minotaur::Passive_State_Activated, FP(100));
    const EntityRef enemy = Spawn(V(0, 1), 2);
    m.f().Get<lockstep::Transform2D>(mino)->Position = V(0, 0);
    C().TraveledDistanceFromSkill = FP::Zero;
    // The exit is still the enforced one although the row is the normal one: timing follows the
    // gauge, while events follow whichever row was found.
    EXPECT_EQ(Play(11001, 110011, Sim::SkillType::PilotSkill1), TickOf(899));
    EXPECT_EQ(Count(enemy, kChargeEvent * 10LL), 1);
    EXPECT_EQ(Count(mino, kChargeEvent * 10LL + 1), 1);
}

// The rival is spawned first and so is hit before any stun has been appended. That shows he adds
// none himself, whereas a rival hit last still receives those of earlier targets.
TEST_F(MinotaurMatch, AChargingMinotaurMetFirstIsNeitherStunnedNorCarried) {
    const EntityRef rival = Spawn(V(0, 1), 2, Sim::PilotType::Minotaur);
    C(rival).CurrentSkillID = 11001;
    const EntityRef enemy = Spawn(V(0, 1), 2);
    Play(11001, 110011, Sim::SkillType::PilotSkill1, [&](std::int32_t current) {
        if (current > 350 && current < 1099) {
            EXPECT_EQ(C(rival).Velocity, FPVector2{}) << current;
        }
    });
    EXPECT_EQ(Count(rival, kChargeEvent * 10LL), 1);
    EXPECT_EQ(CountType(rival, BT::Stun), 0);
    EXPECT_EQ(CountType(rival, BT::IgnoreKnockback), 0);
    EXPECT_EQ(CountType(enemy, BT::Stun), 1);
}

// ---- skill 2 ----

TEST_F(MinotaurMatch, SwingHitsTheArcAtItsMarkAndExits) {
    struct Case {
        const char* Name;
        bool Enforced;
        std::int32_t Before, Exit;
    };
    const Case cases[] = {{"normal", false, 949, 1148}, {"enforced", true, 199, 398}};
    for (const Case& k : cases) {
        gApplied.clear();
        SetGauge(k.Enforced ? Minotaur::Passive_State_Activated : Minotaur::Passive_State_Charging, FP(100));
        const EntityRef front = Spawn(V(0, 2), 2);
        const EntityRef behind = Spawn(V(0, -2), 2);
        // Inside the arc on purpose: about 2.24 away with a reach of 3, and about 27 degrees off
        // the aim with 45 allowed to each side. Only his team keeps him from being hit.
        const EntityRef mate = Spawn(V(1, 2), 1);
        std::int32_t hitAt = -1;
        const std::int32_t event = k.Enforced ? kSwingEnforced : kSwingEvent;
        const std::int32_t exitAt = Play(11002, 110021, Sim::SkillType::PilotSkill2, [&](std::int32_t current) {
            // Keeps the first tick that shows the hit. The count of one checked after the play
            // then proves that later ticks did not hit again.
            if (hitAt < 0 && Count(front, event * 10LL) > 0) hitAt = current;
        });
        EXPECT_EQ(hitAt, TickOf(k.Before)) << k.Name;
        EXPECT_EQ(exitAt, TickOf(k.Exit)) << k.Name;
        EXPECT_EQ(Count(front, event * 10LL), 1) << k.Name;
        EXPECT_EQ(Count(behind, event * 10LL) + Count(mate, event * 10LL), 0) << k.Name;
        // The first term is the hit mark in raw seconds: 13107 / 65536 s is cut to 199 ms and
        // 62225 / 65536 s to 949 ms. The other two terms are the same in both cases.
        EXPECT_EQ(P().UpperTargetTime, Raw(k.Enforced ? 13107 + 6553 + 42575 : 62225 + 6553 + 42575)) << k.Name;
        for (EntityRef e : {front, behind, mate}) m.f().Destroy(e);
    }
}

}  // namespace

}  // namespace minotaur_test
