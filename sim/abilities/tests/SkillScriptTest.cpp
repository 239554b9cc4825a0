/*
 * Checks rules the skill scripts share: when a time line mark fires, which buffs and water block a
 * skill, what a cancel reports, what the cleanse does and when a caster without a player leaves a
 * skill. The tests put characters and buffs into a match's frame by hand and call the Skill
 * objects directly, so no game loop runs. Tables and action services are process-wide, which is
 * why the fixture resets them after a test. The recording lists at file scope are not part of that
 * reset, so the tests that read them clear them first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/Skill30002.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace skill_script_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using BT = Sim::CharacterBuffType;

// The grade id is the skill id times ten plus the grade of 1, so 30002 gives 300021. The tests use
// that number again for the table lookup and for CurrentSkillGradeID, so the two must stay in
// step.
SkillTableRow Row(std::int32_t skillId, bool underwater = false, std::vector<std::int32_t> events = {}) {
    SkillTableRow r;
    r.SkillID = skillId;
    r.Grade = 1;
    r.SkillGradeID = skillId * 10 + 1;
    r.UnderwaterAct = underwater;
    r.Event = std::move(events);
    return r;
}

// Registration runs once for the suite because the tests fetch scripts by id through Skill::Get.
// Tables and services are cleared after each test, so a row or callback installed by one test
// cannot answer in the next.
struct Scripts : ::testing::Test {
    static void SetUpTestSuite() { Sim::RegisterAbilities(); }
    void TearDown() override {
        Tables::Clear();
        Sim::ResetSkillActionServices();
    }
    combattest::Match m;
    // The buff list is allocated before the component is added, so the stored character already
    // points at it.
    EntityRef Spawn() {
        const EntityRef e = m.f().Create();
        Sim::Character c;
        c.EntityRef = e;
        c.BuffsPtr = m.f().AllocateList<Sim::CharacterBuff>(16);
        m.f().Add(e, c);
        return e;
    }
    // Looks the component up again on each call, so the tests need not hold a reference while
    // entities are added or removed.
    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    // Writes straight into the list and bypasses Sim::AddBuff, so Time keeps its default. The
    // availability cases rely on such a buff counting as live.
    void Buff(EntityRef e, BT type) {
        Sim::CharacterBuff b;
        b.Type = type;
        m.f().ResolveList(C(e).Buffs()).Add(b);
    }
};

// A mark fires when it lies after Previous and at or before Current. The open lower end keeps it
// from firing twice over consecutive steps: mark 100 fires from 99 to 100 and not from 100 to 133.
// A step that should hit mark 0 must therefore start below zero, as -34 to 0 does.
TEST(SkillMarks, IsTriggered) {
    struct Case {
        std::int64_t Mark, Previous, Current;
        bool Fires;
    };
    const Case cases[] = {
        {0, -34, 0, true}, {0, 0, 33, false}, {100, 99, 100, true}, {100, 100, 133, false}, {199, 166, 199, true}, {-1, -2, -1, true},
        {5000000000, 4999999999, 5000000000, true},  // 64-bit milliseconds
    };
    for (const Case& k : cases) EXPECT_EQ(Sim::Skill::IsTriggered(k.Mark, k.Previous, k.Current), k.Fires) << k.Mark << " " << k.Previous;
}

// Sends the same row, character and buffs through the default rule and through the cleanse. The
// cleanse stays available under stun, fear, petrification, fascination and frozen, while silence,
// the two mummy states, the kunoichi passive and CanNotSkill still block it.
TEST_F(Scripts, AvailabilityRule) {
    const Sim::Skill base;  // the default rule
    const Sim::Skill& cleanse = *Sim::Skill::Get(30002);
    struct Case {
        const char* Name;
        std::int32_t SkillId;
        bool Underwater, InWater;
        // The order is part of the test: a stun is placed both before and after Frank's state, so
        // a rule that stopped looking at the state which allows the skill would fail.
        std::vector<BT> Buffs;  // first to last
        bool Base, Cleanse;     // the default rule with the row of SkillId, and skill 30002 with the same row
    };
    // A state buff allows one skill id and blocks others, and each buff is judged by itself: with
    // Humanoid's and Frank's states together, 10202 passes Frank's and fails Humanoid's. Water
    // refuses a row without UnderwaterAct, yet the cleanse becomes available there once a stun is
    // present, so for the cleanse the stun outweighs the water.
    const Case cases[] = {
        {"nothing", 10101, false, false, {}, true, true},
        {"a buff that does not decide", 10101, false, false, {BT::Root, BT::MoveSpeedDown}, true, true},
        {"stun", 10101, false, false, {BT::Stun}, false, true},
        {"silence", 10101, false, false, {BT::Silence}, false, false},
        {"fear", 10101, false, false, {BT::Fear}, false, true},
        {"petrification", 10101, false, false, {BT::Petrification}, false, true},
        {"fascination", 10101, false, false, {BT::Fascination}, false, true},
        {"soul ritual", 10101, false, false, {BT::MummyPassiveSoulRitual}, false, false},
        {"animating", 10101, false, false, {BT::MummyPassiveAnimating}, false, false},
        {"kunoichi passive", 10101, false, false, {BT::KunoichiPassiveActive}, false, false},
        {"frozen", 10101, false, false, {BT::Frozen}, false, true},
        {"can-not-skill", 10101, false, false, {BT::CanNotSkill}, false, false},
        {"Frank's state allows 10202", 10202, false, false, {BT::FrankSkill2_State}, true, true},
        {"Frank's state forbids others", 10201, false, false, {BT::FrankSkill2_State}, false, false},
        {"Frank's state and a stun forbid even 10202", 10202, false, false, {BT::Stun, BT::FrankSkill2_State}, false, true},
        {"the stun is found after the state too", 10202, false, false, {BT::FrankSkill2_State, BT::Stun}, false, true},
        {"Humanoid's state allows 11902", 11902, false, false, {BT::HumanoidSkill2_State}, true, true},
        {"Humanoid's state forbids others", 11901, false, false, {BT::HumanoidSkill2_State}, false, false},
        {"Dokkaebi's state allows 12882", 12882, false, false, {BT::DokkaebiSkill2_State}, true, true},
        {"Dokkaebi's state forbids its own base skill", 12802, false, false, {BT::DokkaebiSkill2_State}, false, false},
        {"Defender's guard allows 20702", 20702, false, false, {BT::DefenderGuardModeDmgReduction}, true, true},
        {"Defender's guard forbids others", 20701, false, false, {BT::DefenderGuardModeDmgReduction}, false, false},
        {"two states: each forbids the other's skill", 10202, false, false, {BT::HumanoidSkill2_State, BT::FrankSkill2_State}, false, false},
        {"in water without underwater act", 10101, false, true, {}, false, false},
        {"in water with underwater act", 10101, true, true, {}, true, true},
        {"in water under a stun: only the cleanse", 10101, false, true, {BT::Stun}, false, true},
        {"in water under a silence", 10101, false, true, {BT::Silence}, false, false},
    };
    for (const Case& k : cases) {
        const SkillTableRow row = Row(k.SkillId, k.Underwater);
        // A new character per case keeps the buffs and the water flag of one case out of the next.
        const EntityRef e = Spawn();
        C(e).InWater = k.InWater;
        for (BT b : k.Buffs) Buff(e, b);
        EXPECT_EQ(base.IsAvailable(m.f(), &row, C(e)), k.Base) << k.Name;
        EXPECT_EQ(cleanse.IsAvailable(m.f(), &row, C(e)), k.Cleanse) << k.Name;
        // IsEffectable is expected to stay true even in the cases where the skill is not
        // available, so the two questions are separate.
        EXPECT_TRUE(base.IsEffectable(m.f(), &row, C(e))) << k.Name;
    }
}

// A buff that has run out may still sit in the list, and a character may have no list; neither may
// block a skill.
TEST_F(Scripts, ExpiredBuffsAndAMissingListDecideNothing) {
    const Sim::Skill base;
    const SkillTableRow row = Row(10101);
    const EntityRef e = Spawn();
    Sim::CharacterBuff stun;
    stun.Type = BT::Stun;
    // The same stun with Time left at its default blocks this skill in the availability cases, so
    // the zero alone makes the difference here.
    stun.Time = rk::fields::NullableFP(FP::Zero);  // expired
    m.f().ResolveList(C(e).Buffs()).Add(stun);
    EXPECT_TRUE(base.IsAvailable(m.f(), &row, C(e)));
    const EntityRef bare = m.f().Create();
    m.f().Add(bare, Sim::Character{});
    // The list is freed only if the stored character has one; a null pointer already is the state
    // wanted here.
    if (C(bare).BuffsPtr.Ptr != 0) m.f().FreeCollection(C(bare).BuffsPtr);  // no list at all
    EXPECT_TRUE(base.IsAvailable(m.f(), &row, C(bare)));
}

// ExitSkill clears the current skill fields, so the type in the event has to be taken before that.
// Read afterwards, it could no longer tell listeners which skill was cancelled.
TEST_F(Scripts, DefaultCancelTellsTheSkillTypeBeforeTheFieldsClear) {
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{Row(30002)});
    m.f().SetVerified(true);
    const EntityRef e = Spawn();
    for (Sim::ExitSkillCause cause : {Sim::ExitSkillCause::OwnCancel, Sim::ExitSkillCause::OtherCancel, Sim::ExitSkillCause::None}) {
        // The fields are filled again in each round because the exit of the round before cleared
        // them.
        C(e).CurrentSkillID = 30002;
        C(e).CurrentSkillGradeID = 300021;
        C(e).CurrentSkillType = Sim::SkillType::PilotSkill2;
        // Empties the queue, so the events collected after the exit come from this exit alone.
        m.f().TakeEvents();
        Sim::ExitSkill(m.f(), C(e), cause);
        EXPECT_EQ(C(e).CurrentSkillID, 0);
        std::vector<Sim::EventSkillCancelEvent> cancels;
        for (auto& event : m.f().TakeEvents())
            if (auto* c = dynamic_cast<Sim::EventSkillCancelEvent*>(event.get())) cancels.push_back(*c);
        // An exit with cause None still clears the skill but raises no cancel event.
        if (cause == Sim::ExitSkillCause::None) {
            EXPECT_TRUE(cancels.empty());
            continue;
        }
        ASSERT_EQ(cancels.size(), 1u);
        EXPECT_EQ(cancels[0].EntityRef, e);
        EXPECT_EQ(cancels[0].SkillType, Sim::SkillType::PilotSkill2);
        EXPECT_EQ(cancels[0].Cause, cause);
    }
}

// The actions the cleanse builds and where they go.
struct Applied {
    std::int32_t Target, Source, Count;
};
// These lists sit at file scope because the service callbacks below capture nothing and need
// somewhere to write.
std::vector<Applied> gApplied;
std::vector<std::int32_t> gBuiltFor;  // the event ids asked for

TEST_F(Scripts, CleanseActsAtMarkZeroAndEndsAtOnce) {
    // The row names two events and both have table rows, so if the second one were used as well it
    // would show up in gBuiltFor.
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{Row(30002, false, {3000201, 3000202})});
    SkillEventTableRow first, second;
    first.EventID = 3000201;
    second.EventID = 3000202;
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{first, second});
    BuffTableRow stunRow;
    stunRow.Id = static_cast<std::int32_t>(BT::Stun);
    // The cleanse is expected to remove the stun, and this flag is what marks the stun as
    // cleansable.
    stunRow.Cleansable = true;
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::vector<BuffTableRow>{stunRow});
    Sim::SkillActionServices services;
    // Fills two slots of the span and returns 2. The cleanse must pass on that many actions and
    // not the whole span, which the Count check below verifies.
    services.GetSkillActions = [](Sim::Frame&, const Sim::Character&, const SkillEventTableRow& row, std::int32_t, std::int32_t, Sim::SkillType,
                                  std::span<Sim::SkillAction> out) -> std::int32_t {
        gBuiltFor.push_back(row.EventID);
        out[0].SkillID = 30002;
        out[1].SkillID = 30002;
        return 2;
    };
    services.ProcessSkillActions = [](Sim::Frame&, Sim::Character& target, EntityRef source, std::span<const Sim::SkillAction> actions) {
        gApplied.push_back({target.EntityRef.Index, source.Index, static_cast<std::int32_t>(actions.size())});
    };
    Sim::SetSkillActionServices(services);
    gApplied.clear();
    gBuiltFor.clear();

    const EntityRef e = Spawn();
    Buff(e, BT::Stun);
    const Sim::Skill& cleanse = *Sim::Skill::Get(30002);
    const SkillTableRow* row = Tables::Skill()->GetBySkillGradeID(300021);
    ASSERT_NE(row, nullptr);
    // The end of a skill shows as CurrentSkillID 0, so it has to start at another value.
    C(e).CurrentSkillID = 30002;
    C(e).CurrentSkillGradeID = 300021;
    // This step begins on mark 0 and so is already past it: the stun, the running skill and the
    // record must stay as they were.
    cleanse.OnUpdate(m.f(), row, C(e), 0, 33);  // not the mark
    EXPECT_TRUE(Sim::IsBuffExists(m.f(), C(e), BT::Stun));
    EXPECT_EQ(C(e).CurrentSkillID, 30002);
    EXPECT_TRUE(gApplied.empty());

    // Crossing mark 0 does everything in one call: the stun goes, the actions of event 3000201 are
    // applied by the caster to itself, and the skill ends.
    cleanse.OnUpdate(m.f(), row, C(e), -34, 0);
    EXPECT_FALSE(Sim::IsBuffExists(m.f(), C(e), BT::Stun));
    EXPECT_EQ(gBuiltFor, std::vector<std::int32_t>{3000201});  // the first event row only
    ASSERT_EQ(gApplied.size(), 1u);
    EXPECT_EQ(gApplied[0].Target, e.Index);
    EXPECT_EQ(gApplied[0].Source, e.Index);
    EXPECT_EQ(gApplied[0].Count, 2);
    EXPECT_EQ(C(e).CurrentSkillID, 0);  // ended
}

// With a null row there are no actions to build, but the exit must still happen, or the character
// would remain in the skill.
TEST_F(Scripts, CleanseWithoutEventRowsStillEnds) {
    const EntityRef e = Spawn();
    C(e).CurrentSkillID = 30002;
    gApplied.clear();
    Sim::Skill::Get(30002)->OnUpdate(m.f(), nullptr, C(e), -34, 0);
    EXPECT_EQ(C(e).CurrentSkillID, 0);
    EXPECT_TRUE(gApplied.empty());
}

// A caster without a Sim::Player: the skills whose marks act only for a player play nothing and
// leave at the time line's last mark; the robot 201 scripts, whose aim step alone is a player's,
// play through for any caster.
TEST_F(Scripts, ACasterWithoutAPlayerLeavesEachSkillAtItsTimeLineEnd) {
    struct Case {
        std::int32_t SkillId;
        std::int32_t ExitAt;
        bool Inert;  // nothing else happens: no entity, no buff, no event
    };
    // The two rows with Inert false are checked for their exit time alone.
    const Case cases[] = {
        {11201, 300, true},   {11501, 250, true},   {11581, 250, true},  {11591, 250, true}, {11802, 279, true}, {11882, 279, true},
        {11892, 399, true},   {12002, 500, true},   {12402, 200, true},  {12501, 200, true}, {12901, 549, true}, {12902, 499, true},
        {20802, 1000, true},  {20901, 300, true},   {21101, 500, true},  {20101, 701, false}, {20102, 369, false},
    };
    for (const Case& k : cases) {
        const EntityRef e = Spawn();
        m.f().Add(e, lockstep::Transform2D{});
        // Both counts are taken after the caster and its transform are in place, so a later
        // difference comes from the skill.
        const std::int32_t entities = m.f().EntityCount();
        const std::size_t events = m.f().RaisedEventCount();
        Sim::Character& c = C(e);
        c.CurrentSkillID = k.SkillId;
        c.CurrentSkillGradeID = k.SkillId * 10 + 1;
        c.CurrentSkillLevel = 1;
        const Sim::Skill* skill = Sim::Skill::Get(k.SkillId);
        ASSERT_NE(skill, nullptr) << k.SkillId;
        // The value -1 means the skill has not ended yet. No case expects it, so a script still
        // running after 2000 ms fails the comparison.
        std::int32_t exitAt = -1;
        // One-millisecond steps make the exit time exact: an end mark at 701 is first reached by
        // the step from 700 to 701.
        for (std::int32_t ms = 0; ms <= 2000 && exitAt < 0; ++ms) {
            // The table row is null as well, so the scripts must get by without both the player
            // and the row.
            EXPECT_NO_THROW(skill->OnUpdate(m.f(), nullptr, C(e), ms - 1, ms)) << k.SkillId << " at " << ms;
            if (C(e).CurrentSkillID == 0) exitAt = ms;
        }
        EXPECT_EQ(exitAt, k.ExitAt) << k.SkillId;
        if (k.Inert) {
            EXPECT_EQ(m.f().EntityCount(), entities) << k.SkillId;
            EXPECT_EQ(m.f().ResolveList(C(e).Buffs()).Count(), 0) << k.SkillId;
            EXPECT_EQ(m.f().RaisedEventCount(), events) << k.SkillId;
        }
        m.f().Destroy(e);
        // The removal is completed here, before the next case spawns its caster and takes its
        // counts.
        m.f().CommitDestroys();
    }
}

// The entities of a query's hits into a kept list: the same entities in the same order as the
// returning form (each once, statics left out), whatever the list held before.
TEST(ScriptHelpers, HitEntitiesIntoAKeptListMatchTheReturnedList) {
    const auto entity = [](std::int32_t index) {
        lockstep::Hit2D hit;
        hit.Entity = EntityRef{index, 1};
        return hit;
    };
    lockstep::Hit2D wall;
    wall.IsStatic = true;
    wall.StaticIndex = 3;
    struct Case {
        const char* name;
        std::vector<lockstep::Hit2D> hits;
        std::vector<EntityRef> entities;
    };
    // In the last case 7, 2, 7, wall, 5, 2 becomes 7, 2, 5: a repeat does not move an entity, and
    // the wall leaves no entry.
    const std::vector<Case> cases{
        {"no hits", {}, {}},
        {"statics only", {wall, wall}, {}},
        {"one entity hit twice around a static", {entity(4), wall, entity(4)}, {EntityRef{4, 1}}},
        {"repeats keep the first order", {entity(7), entity(2), entity(7), wall, entity(5), entity(2)},
         {EntityRef{7, 1}, EntityRef{2, 1}, EntityRef{5, 1}}},
    };
    // The list starts with four stale entities and is reused through the cases. A call that
    // appended instead of replacing would fail at the first case, which expects an empty list.
    std::vector<EntityRef> kept{EntityRef{9, 9}, EntityRef{8, 8}, EntityRef{7, 7}, EntityRef{6, 6}};
    for (const Case& c : cases) {
        Sim::HitEntities(c.hits, kept);
        EXPECT_EQ(kept, c.entities) << c.name;
        EXPECT_EQ(Sim::HitEntities(c.hits), c.entities) << c.name;
    }
}

}  // namespace

}  // namespace skill_script_test
