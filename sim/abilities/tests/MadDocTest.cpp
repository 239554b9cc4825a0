/*
 * Checks a pilot's heat meter, shots, drones and jump against small tables built here from raw
 * fixed-point numbers, so that expected values can be worked out by hand. The fixture installs
 * tables and prototypes, sets up the teams, then makes one fighter who holds the meter; its tests
 * call the behaviours directly or step the character update tick by tick. The meter's heat, its
 * SubValue mark and its SubTime clock are the state these steps share. Tables are process-wide and
 * replaced whole by an install, so they must be in place before a behaviour reads them. The last
 * test plays three fighters through a session checked for sync failures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace mad_doc_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;
using unittest::R;

// One in raw fixed point with 16 fraction bits. It is 64 bits wide because ids are stored as
// values too: 1260003 * 65536 is 82,575,556,608, which overflows 32 bits.
constexpr std::int64_t kOne = 65536;
// The passive's rows: the meter, overheating, the explosion (its second duration is the drain
// time), the bonus; the explosion skill's pulse and end; the skills' events.
constexpr std::int32_t kMeterEvent = 1260000, kOverheatEvent = 1260001, kExplosionEvent = 1260002, kBonusEvent = 1260003;
// The explosion skill is given without a grade digit; its table row is 12603 * 10 = 126030, which
// is grade 0.
constexpr std::int32_t kExplosionSkill = 12603, kPulseEvent = 1260300, kEndEvent = 1260301;
constexpr std::int32_t kDroneEvent = 1260101, kLandingEvent = 1260201, kJumpEvent = 1260202;

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/MadDoc_SuicideDrone|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// Types and values run in parallel, one entry per effect of the row, and values and durations are
// raw. Durations may be shorter than types, which the drain cases use to leave out the second one.
SkillEventTableRow Event(std::int32_t id, std::vector<std::int32_t> types, std::vector<std::int64_t> values, std::vector<std::int64_t> durations) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = types;
    r.EffectType = std::vector(types.size(), Enums::Effect{});
    // Each level gets the same values, so the expected numbers don't depend on the level a skill
    // is cast at.
    for (auto& level : r.ValueLevel) {
        level.clear();
        for (std::int64_t v : values) level.push_back(R(v));
    }
    for (std::int64_t d : durations) r.BuffDuration.push_back(R(d));
    return r;
}
// The id and the grade are both cut from the grade id: 126011 gives SkillID 12601 and Grade 1,
// while 126000 gives 12600 and Grade 0. The ids set in MakeFighter have to match these results.
SkillTableRow Skill(std::int32_t gradeId, std::vector<std::int32_t> events, std::int32_t projectile = 0) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(5 * kOne);
    r.MarkerSize = R(3 * kOne);
    r.DistanceMax = R(8 * kOne);
    r.ProjectileID = projectile;
    r.Event = std::move(events);
    return r;
}

// explosionRow: the drain row as the case needs it (none: missing).
void InstallTables(std::optional<SkillEventTableRow> explosionRow, bool secondProjectile = true) {
    // The explosion row is left out of this list because the tests vary it. Values that name
    // another row, such as the bonus event in the meter's row, are ids scaled by kOne like any
    // other value.
    std::vector<SkillEventTableRow> events = {
        Event(kMeterEvent, {12600}, {kBonusEvent * kOne}, {0}),
        Event(kOverheatEvent, {12601}, {0}, {0}),
        Event(kBonusEvent, {1}, {kOne / 2}, {0}),  // +50 %
        Event(kPulseEvent, {1}, {20 * kOne}, {0}),
        Event(kEndEvent, {103}, {kOne / 5}, {2 * kOne}),
        Event(kDroneEvent, {1}, {100 * kOne}, {0}),
        Event(kLandingEvent, {1}, {60 * kOne}, {0}),
        Event(kJumpEvent, {103}, {kOne / 5}, {kOne}),
    };
    // Without the row, skill 126000 still lists its id among its events, so the lookup by the
    // passive finds an id that leads nowhere.
    if (explosionRow) events.push_back(*explosionRow);
    // Assigning the slot swaps the whole table, so a test can call InstallTables again in the
    // middle of a match and the rows of the earlier call are gone.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
        Skill(126000, {kMeterEvent, kOverheatEvent, kExplosionEvent, kBonusEvent}), Skill(kExplosionSkill * 10, {kPulseEvent, kEndEvent}),
        Skill(126011, {kDroneEvent}, 12601), Skill(126021, {kLandingEvent, kJumpEvent})});
    std::vector<ProjectileTableRow> shots;
    // Row 12602 is the overheated shot, found as the skill's ProjectileID + 1. Leaving it out lets
    // a test see what an overheated launch does without it.
    for (std::int32_t id : {12601, 12602}) {
        if (id == 12602 && !secondProjectile) continue;
        ProjectileTableRow p;
        p.ID = id;
        p.Type = id;
        p.Size = R(kOne / 4);
        p.MoveSpeed = R(10 * kOne);
        shots.push_back(p);
    }
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::move(shots));
    std::vector<BuffTableRow> buffs;
    // A row for each buff type that these tests add themselves or expect as an effect of a skill.
    for (BT type : {BT::MadDocHeatMeter, BT::MadDocOverheating, BT::MadDocHeatExplosion, BT::MoveSpeedUp}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
}
// Row 1260002 as the pack has it: a speed-up, then the explosion for 2 s (the drain time).
SkillEventTableRow ExplosionRow(std::vector<std::int64_t> durations) {
    return Event(kExplosionEvent, {103, 12602}, {kOne / 5, kExplosionSkill * kOne}, durations);
}

// Builds a complete fighter on the given team. The teams dictionary has to be set on the frame's
// globals first, as both the fixture and the sync test do.
EntityRef MakeFighter(Sim::Frame& f, FPVector2 at, std::int32_t team) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.MoveSpeed = FP(5);
    // The buff list has to exist before the AddBuff call at the end, which puts the meter into it.
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    f.Add(e, c);
    Sim::Health h;
    // Large next to the hits in the tables, so nobody dies during a case and the exact loss can be
    // read off, as in 100000 - 90.
    h.Base = h.Max = h.Current = 100000;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = Sim::PilotType::MadDoc;
    p.PilotLevel = 1;
    // ID 12601 with grade 1 leads to row 126011, and 12602 to row 126021.
    auto set = [](Sim::CharacterSkill& s, std::int32_t id, Sim::SkillType type) {
        s.ID = id;
        s.Grade = 1;
        s.Level = 1;
        s.Type = type;
        s.CooldownTime = FP(5);
    };
    set(p.PilotSkill1, 12601, Sim::SkillType::PilotSkill1);
    set(p.PilotSkill2, 12602, Sim::SkillType::PilotSkill2);
    f.Add(e, p);
    // From here on the component is fetched from the frame; changing the local c after Add would
    // not be a change to the fighter in the match.
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    // 12600 is the SkillID of row 126000, through which the meter reaches the passive's events; a
    // test later points it at an id without a row. The bonus event's id travels as the buff's
    // value.
    Sim::AddBuff(f, *f.Get<Sim::Character>(e), BT::MadDocHeatMeter, e, NullableFP(), FP(kBonusEvent), 12600, 0, 0);
    return e;
}

// Holds one running match with a single fighter on team 1 at the origin. Tests add enemies and
// mates around her as they need them.
struct MadDocMatch : ::testing::Test {
    static void SetUpTestSuite() { Sim::RegisterAbilities(); }
    // The order matters: prototypes and tables are loaded before the systems start, and the teams
    // dictionary is allocated before MakeFighter puts her on a team.
    MadDocMatch() {
        m.db.LoadJson(kPrototypes);
        InstallTables(ExplosionRow({0, 2 * kOne}));
        m.frame->InitializeSystems();
        m.f().SetVerified(true);
        m.f().Global()->GameState = Sim::GameState::Playing;
        m.f().Global()->SetTeams(m.f().AllocateDictionary<std::int32_t, Sim::Team>(8));
        doc = MakeFighter(m.f(), V(0, 0), 1);
    }
    // Registrations, the log-once memory and the tables live outside the fixture, so they are put
    // back here rather than carried into the next test.
    ~MadDocMatch() override {
        Sim::RegisterAbilities();
        Sim::Diagnostics::ResetLogOnce();
        Tables::Clear();
    }

    combattest::Match m;
    EntityRef doc;

    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    std::int32_t HP(EntityRef e) { return m.f().Get<Sim::Health>(e)->Current; }
    // Looks the meter up anew on each call, so no reference is kept while buffs are added or
    // cleared. She must hold the meter: tests that clear her buffs add it again before they use
    // this.
    Sim::CharacterBuff& Meter() {
        Sim::CharacterBuff* b = nullptr;
        Sim::TryGetBuff(m.f(), C(doc), BT::MadDocHeatMeter, b);
        return *b;
    }
    bool Holds(BT type) { return Sim::IsBuffExists(m.f(), C(doc), type); }
    // Tells the meter about a shot without playing a skill, so heat can be tested apart from
    // launches, cooldowns and timing.
    void Fire(Sim::FireState state) { Sim::Buff::Get(BT::MadDocHeatMeter)->OnSkillFired(m.f(), Meter(), C(doc), nullptr, state); }
    // One pass of the character system: every buff update, count-down and collection.
    void UpdateBuffs() { Sim::CharacterSystemUpdate(m.f()); }
    // Returns copies, which stay readable after the drone itself is destroyed. To act on the live
    // one, look it up again by the EntityRef in the copy.
    std::vector<Sim::SubObject> Drones() {
        std::vector<Sim::SubObject> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef, Sim::SubObject* s) { out.push_back(*s); });
        return out;
    }
};

// ---- the heat meter ----

TEST_F(MadDocMatch, FortyToFiftyFiveIsNotOverheatedTheNextShotIsAndNinetyToOneHundredFiveExplodes) {
    // The steps form a chain, each starting from the heat and buffs the one before it left, so
    // they can't be reordered or run singly.
    struct Step {
        const char* Name;
        Sim::FireState State;
        std::int64_t HeatAfter;
        std::int32_t Overheated;  // the meter's SubValue
        bool Overheating, Explosion;
    };
    Meter().FPSubValue = FP(40);
    // A pilot skill adds 15 and a robot skill 10. The overheated mark follows the heat before the
    // shot: the one fired at 40 is normal although it ends at 55, and the one fired at 55 is the
    // first overheated one.
    const Step steps[] = {
        {"40 -> 55: not overheated, overheating starts", Sim::FireState::PilotSkill1, 55, 0, true, false},
        {"55 -> 65 by a robot skill: overheated", Sim::FireState::RobotSkill1, 65, 1, true, false},
        {"65 -> 80", Sim::FireState::PilotSkill2, 80, 1, true, false},
        {"80 -> 95", Sim::FireState::PilotSkill1, 95, 1, true, false},
        {"95 -> 110 explodes", Sim::FireState::PilotSkill1, 110, 1, false, true},
        {"during the explosion: no heat, not overheated", Sim::FireState::PilotSkill1, 110, 0, false, true},
    };
    for (const Step& s : steps) {
        // Both values are read before the shot because it changes them. The shot from 95 to 110
        // starts the explosion but still counts as fired before it, so it also moves the clock
        // back by half a second; the next one leaves the clock alone.
        const FP before = Meter().SubTime;
        const bool exploding = Holds(BT::MadDocHeatExplosion);
        Fire(s.State);
        EXPECT_EQ(Meter().FPSubValue, FP(static_cast<std::int32_t>(s.HeatAfter))) << s.Name;
        EXPECT_EQ(Meter().SubValue, s.Overheated) << s.Name;
        EXPECT_EQ(Holds(BT::MadDocOverheating), s.Overheating) << s.Name;
        EXPECT_EQ(Holds(BT::MadDocHeatExplosion), s.Explosion) << s.Name;
        EXPECT_EQ(Meter().SubTime, exploding ? before : before - FP::_0_5) << s.Name;  // each shot delays the cooling
    }
    // 90 -> 105 while overheating explodes at once.
    m.f().ResolveList(C(doc).Buffs()).Clear();
    // Clearing the list also removed the explosion left by the last step, during which no heat
    // would be added. The heat is set through the pointer that AddBuff returns.
    Sim::AddBuff(m.f(), C(doc), BT::MadDocHeatMeter, doc, NullableFP(), FP(kBonusEvent), 12600, 0, 0)->FPSubValue = FP(90);
    Sim::AddBuff(m.f(), C(doc), BT::MadDocOverheating, doc, NullableFP(), FP::Zero, 0, 0, 0);
    Fire(Sim::FireState::PilotSkill1);
    EXPECT_EQ(Meter().FPSubValue, FP(105));
    EXPECT_TRUE(Holds(BT::MadDocHeatExplosion));
    EXPECT_FALSE(Holds(BT::MadDocOverheating));
}

// The clock in SubTime gains one tick per update and a step of 1 heat falls due at raw 13107,
// about 0.2 s. A shot sets the clock back by half a second, which may take it below zero.
TEST_F(MadDocMatch, CoolingStepsAreDelayedByEveryShotAndTakenTogether) {
    const FP dt = m.f().DeltaTime();
    Meter().FPSubValue = FP(10);
    Meter().SubTime = FP::FromRaw(6553);  // 0.1 s
    Fire(Sim::FireState::PilotSkill1);     // 25, the clock at -0.4 s
    int updates = 0;
    // The limit of 100 turns a meter that never cools into a failed count instead of an endless
    // loop.
    while (Meter().FPSubValue == FP(25) && updates < 100) {
        UpdateBuffs();
        ++updates;
    }
    EXPECT_EQ(updates, 19);  // 0.6 s: 18 ticks of raw 2184 fall 10 short of raw 39322
    EXPECT_EQ(Meter().FPSubValue, FP(24));
    // Three steps due in one tick go together.
    Meter().SubTime = FP::FromRaw(3 * 13107 - dt.RawValue);
    // This update adds dt and brings the clock to raw 39321, which is exactly three steps of
    // 13107, so the heat falls from 24 to 21 at once.
    UpdateBuffs();
    EXPECT_EQ(Meter().FPSubValue, FP(21));
    // Below 50 overheating ends.
    Sim::AddBuff(m.f(), C(doc), BT::MadDocOverheating, doc, NullableFP(), FP::Zero, 0, 0, 0);
    // The heat is 21 here, well under the limit, so a single update is enough to take the buff
    // away.
    UpdateBuffs();
    EXPECT_FALSE(Holds(BT::MadDocOverheating));
}

// With a drain time of 2 s, 100 heat goes in twenty steps of 0.1 s, 5 at a time, so ten steps
// leave 50. At the normal rate of 1 per 0.2 s, five steps leave 95.
TEST_F(MadDocMatch, TheExplosionDrainsOverItsRowsSecondDurationElseCoolsAtTheNormalRate) {
    struct Case {
        const char* Name;
        std::optional<SkillEventTableRow> Row;
        std::int64_t HeatAfterOneSecond;
    };
    // The three fallback cases differ in what is absent: the whole row, only its second duration,
    // or a usable length in it. A length of 0 can't be divided into steps, so it too gives the
    // normal rate.
    const Case cases[] = {
        {"D = 2 s: 5 every 0.1 s", ExplosionRow({0, 2 * kOne}), 50},
        {"row 1260002 missing", std::nullopt, 95},
        {"no second duration", Event(kExplosionEvent, {12602}, {kExplosionSkill * kOne}, {2 * kOne}), 95},
        {"D = 0", ExplosionRow({0, 0}), 95},
    };
    for (const Case& k : cases) {
        // Keeps what an earlier case has logged from having a say in this one.
        Sim::Diagnostics::ResetLogOnce();
        // The tables have to be swapped before the explosion is added below, so that the buff
        // lives under this case's row from its first update.
        InstallTables(k.Row);
        m.f().ResolveList(C(doc).Buffs()).Clear();
        Sim::AddBuff(m.f(), C(doc), BT::MadDocHeatMeter, doc, NullableFP(), FP(kBonusEvent), 12600, 0, 0)->FPSubValue = FP(100);
        // Its own time is 2 s, so it is still running when the heat is read after about one
        // second.
        Sim::AddBuff(m.f(), C(doc), BT::MadDocHeatExplosion, doc, NullableFP(FP(2)), FP(kExplosionSkill), 0, 0, 0);
        // Thirty ticks would give only raw 65520, just short of the 65535 that five normal steps
        // need, so one more tick is run.
        for (int i = 0; i < 31; ++i) UpdateBuffs();  // 31 x raw 2184 = 1.033 s
        // The tolerance leaves room for raw rounding in the drain steps but not for a missed step,
        // which would be off by at least 1.
        EXPECT_NEAR(static_cast<double>(Meter().FPSubValue.RawValue) / kOne, static_cast<double>(k.HeatAfterOneSecond), 0.01) << k.Name;
    }
}

TEST_F(MadDocMatch, TheExplosionPulsesEnemiesEverySecondAndEndsWhenTheHeatIsGone) {
    // One bystander for each reason to be spared or hit: an enemy in reach at 3, a mate at the
    // same distance, and an enemy out of reach at 8.
    const EntityRef enemy = MakeFighter(m.f(), V(3, 0), 2);
    const EntityRef mate = MakeFighter(m.f(), V(0, 3), 1);
    const EntityRef far = MakeFighter(m.f(), V(0, -8), 2);
    Meter().FPSubValue = FP(100);
    // The buff's time of 5 s is longer than the 2 s drain, so its end below can only come from the
    // heat running out.
    Sim::AddBuff(m.f(), C(doc), BT::MadDocHeatExplosion, doc, NullableFP(FP(5)), FP(kExplosionSkill), 0, 0, 0);
    for (int i = 0; i < 31; ++i) UpdateBuffs();
    EXPECT_EQ(HP(enemy), 100000 - 20);  // one pulse in the first second
    EXPECT_EQ(HP(mate), 100000);
    EXPECT_EQ(HP(far), 100000);
    EXPECT_EQ(HP(doc), 100000);
    // Even with all 40 passes the total is 71 ticks, about 2.4 s, which is still under the buff's
    // own 5 s.
    for (int i = 0; i < 40 && Holds(BT::MadDocHeatExplosion); ++i) UpdateBuffs();
    EXPECT_FALSE(Holds(BT::MadDocHeatExplosion));  // drained in 2 s, then removed
    EXPECT_EQ(Meter().FPSubValue, FP::Zero);
    EXPECT_EQ(HP(enemy), 100000 - 40);
    UpdateBuffs();  // the removed entry is collected: its end row
    EXPECT_TRUE(Sim::IsBuffExists(m.f(), C(doc), BT::MoveSpeedUp));
}

// Broken references must cost only the step that needs them. The heat itself is still added, and
// neither damage nor an end effect appears.
TEST_F(MadDocMatch, RowsThePassiveNamesThatAreMissingSkipTheirStepAndTheHeatStillCounts) {
    const EntityRef enemy = MakeFighter(m.f(), V(3, 0), 2);
    // The meter names a passive skill without a Skill row: 40 -> 55 gives no overheating.
    Meter().SkillID = 12699;
    Meter().FPSubValue = FP(40);
    Fire(Sim::FireState::PilotSkill1);
    EXPECT_EQ(Meter().FPSubValue, FP(55));
    EXPECT_FALSE(Holds(BT::MadDocOverheating));
    // An explosion naming a skill without rows pulses nothing, and its end applies nothing.
    Sim::AddBuff(m.f(), C(doc), BT::MadDocHeatExplosion, doc, NullableFP(FP(1)), FP(12698), 0, 0, 0);
    // 40 ticks are about 1.33 s, past both the buff's 1 s and the moment at which a first pulse
    // would have been due.
    for (int i = 0; i < 40; ++i) UpdateBuffs();
    EXPECT_FALSE(Holds(BT::MadDocHeatExplosion));
    EXPECT_FALSE(Sim::IsBuffExists(m.f(), C(doc), BT::MoveSpeedUp));
    EXPECT_EQ(HP(enemy), 100000);
}

// ---- skill 1 and the drone ----

TEST_F(MadDocMatch, TheLauncherFiresTheSecondRowWhenOverheatedAndAMissingOneLaunchesNothing) {
    // The third case has the overheated mark but no row 12602. It must not fall back to the normal
    // shot, and the skill still has to run to its usual end.
    struct Case {
        const char* Name;
        std::int32_t Overheated;
        bool SecondRow;
        std::int32_t Row;  // 0: none
        FP SubValue;
    };
    const Case cases[] = {
        {"normal", 0, true, 12601, FP::Zero},
        {"overheated", 1, true, 12602, FP::One},
        {"overheated, no ProjectileID + 1", 1, false, 0, FP::Zero},
    };
    for (const Case& k : cases) {
        InstallTables(ExplosionRow({0, 2 * kOne}), k.SecondRow);
        // Sets the overheated mark directly, which is what a shot fired at high heat would have
        // left.
        Meter().SubValue = k.Overheated;
        Sim::EnterSkill(m.f(), C(doc), m.f().Get<Sim::Player>(doc)->PilotSkill1, FP::Zero, FP(6));
        std::int32_t exitAt = -1;
        for (int t = 0; t < 30 && exitAt < 0; ++t) {
            // Worked out before Update because the skill may end inside it. This is the skill time
            // that the coming update reaches.
            const std::int32_t current = Sim::Utilities::ToMilliseconds(C(doc).CurrentSkillTime + m.f().DeltaTime());
            Sim::Update(m.f(), C(doc));
            if (C(doc).CurrentSkillID == 0) exitAt = current;
        }
        // Twelve ticks are raw 26208, which is 399.9 ms, so the mark at 400 is passed on the
        // thirteenth tick, at 433 ms.
        EXPECT_EQ(exitAt, 433) << k.Name;  // the mark 400 (399.9 ms falls one tick short)
        std::vector<Sim::Projectile> shots;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) { shots.push_back(*p); });
        // Must stop the test on a mismatch, since shots[0] is read next.
        ASSERT_EQ(shots.size(), k.Row ? 1u : 0u) << k.Name;
        if (k.Row) {
            EXPECT_EQ(shots[0].ID, k.Row) << k.Name;
            EXPECT_EQ(shots[0].SubValue, k.SubValue) << k.Name;
            // The bonus row: +50 % on an overheated shot.
            EXPECT_EQ(shots[0].Actions[0].Value, FP(k.Overheated ? 150 : 100)) << k.Name;
            // Removes the shot so that the next case counts only its own.
            m.f().Destroy(shots[0].EntityRef);
            m.f().CommitDestroys();
        }
    }
}

// The drone's SubValue tells how it came about: 1 for a normal shot, 2 for an overheated one, and
// 10 more when it sticks to a character, hence 11 and 12. A train leaves no drone at all.
TEST_F(MadDocMatch, ADroneSticksLandsOrIsNotMadeByHowItsShotEnds) {
    const EntityRef enemy = MakeFighter(m.f(), V(0, 3), 2);
    const EntityRef mate = MakeFighter(m.f(), V(2, 3), 1);
    const EntityRef other = MakeFighter(m.f(), V(-2, 3), 3);
    struct Case {
        const char* Name;
        Sim::DestroyCause Cause;  // TimeOut, StaticObject (a wall contact), Character (a hit), Train
        bool Hot;
        std::optional<std::int32_t> DroneSubValue;
    };
    const Case cases[] = {
        {"time out", Sim::DestroyCause::TimeOut, false, 1},
        {"wall, overheated", Sim::DestroyCause::StaticObject, true, 2},
        {"a character hit", Sim::DestroyCause::Character, false, 11},
        {"a character hit, overheated", Sim::DestroyCause::Character, true, 12},
        {"a train", Sim::DestroyCause::Train, false, std::nullopt},
    };
    const Sim::Projectiles::Base& kind = Sim::Projectiles::Get(Sim::ProjectileType::MadDocSkill1_1);
    for (const Case& k : cases) {
        // The damage of 100 is set by hand. The overheated bonus is worked into the action at
        // launch, which is skipped here, so the blast takes 100 in the overheated cases as well.
        const Sim::SkillAction hit{0, 12601, 0, Sim::SkillEventType::Attack, Sim::SkillType::PilotSkill1, FP::Zero, FP(100), FP(100), NullableFP()};
        Sim::Projectile* p = Sim::Projectiles::Create(m.f(), doc, 12601, std::span<const Sim::SkillAction>(&hit, 1), FP::Zero, FP(6), FP::One,
                                                      EntityRef{});
        ASSERT_NE(p, nullptr);
        p->SubValue = k.Hot ? FP::One : FP::Zero;
        // The reference and the position are copied now because the shot is gone before they are
        // compared.
        const EntityRef shot = p->EntityRef;
        auto& t = *m.f().Get<lockstep::Transform2D>(shot);
        const FPVector2 shotAt = t.Position;
        // Wall and character hits go through the trigger handler, so its choice of cause is tested
        // too. A wall is a static contact with a layer and no other entity.
        if (k.Cause == Sim::DestroyCause::StaticObject) {
            lockstep::TriggerInfo2D wall;
            wall.Entity = shot;
            wall.IsStatic = true;
            wall.StaticLayer = 11;
            kind.OnTriggerEnter2D(m.f(), wall, *p);
        } else if (k.Cause == Sim::DestroyCause::Character) {
            lockstep::TriggerInfo2D contact;
            contact.Entity = shot;
            contact.Other = enemy;
            kind.OnTriggerEnter2D(m.f(), contact, *p);
        } else {
            // A time-out and a train have no contact in this test, so the end is reported directly
            // with its cause.
            kind.OnDestroy(m.f(), *p, t, shot, EntityRef{}, k.Cause);
        }
        // Destruction is deferred: the shot goes on existing until the commit.
        m.f().CommitDestroys();
        EXPECT_FALSE(m.f().Exists(shot)) << k.Name;
        EXPECT_EQ(HP(enemy), 100000) << k.Name;  // the shot itself never hurts
        const std::vector<Sim::SubObject> drones = Drones();
        ASSERT_EQ(drones.size(), k.DroneSubValue ? 1u : 0u) << k.Name;
        if (!k.DroneSubValue) continue;
        EXPECT_EQ(drones[0].SubValue, FP(*k.DroneSubValue)) << k.Name;
        const bool stuck = *k.DroneSubValue > 10;
        EXPECT_EQ(drones[0].SubEntityRef1, stuck ? enemy : EntityRef{}) << k.Name;
        // The stuck drone follows its target; it blasts on its 46th update (1.5 s less 45 ticks
        // is raw 24), the enemies within 5 only.
        const EntityRef drone = drones[0].EntityRef;
        const Sim::SubObjects& behaviour = *Sim::SubObjects::Get(Sim::SubObjectType::MadDoc_SuicideDrone);
        // Moves the target away from where it was hit, so that a drone following it can be told
        // from one lying where the shot ended.
        m.f().Get<lockstep::Transform2D>(enemy)->Position = V(0, 4);
        int updates = 0;
        // The components are looked up on each pass, after Exists has confirmed the drone. The
        // limit of 60 leaves room above the expected 46.
        while (m.f().Exists(drone) && updates < 60) {
            behaviour.OnUpdate(m.f(), drone, *m.f().Get<Sim::SubObject>(drone), *m.f().Get<lockstep::Transform2D>(drone));
            ++updates;
            if (updates == 1) {
                EXPECT_EQ(m.f().Get<lockstep::Transform2D>(drone)->Position, stuck ? V(0, 4) : shotAt) << k.Name;
            }
            // Committing within the pass makes Exists turn false right after the blast, so the
            // count includes the tick of the blast and no more.
            m.f().CommitDestroys();
        }
        EXPECT_EQ(updates, 46) << k.Name;
        EXPECT_EQ(HP(enemy), 100000 - 100) << k.Name;
        EXPECT_EQ(HP(other), 100000 - 100) << k.Name;
        EXPECT_EQ(HP(mate), 100000) << k.Name;
        EXPECT_EQ(HP(doc), 100000) << k.Name;
        // Puts back what this case changed, since the fighters are shared by all cases. The mate
        // and the doc take no damage and need no reset.
        for (const EntityRef e : {enemy, other}) m.f().Get<Sim::Health>(e)->Current = 100000;
        m.f().Get<lockstep::Transform2D>(enemy)->Position = V(0, 3);
    }
}

// ---- skill 2 ----

TEST_F(MadDocMatch, TheJumpBuffsHerAt200AndTheLandingHitsEnemiesAt550) {
    // The enemy and the mate stand 2 away on opposite sides and the other enemy at 6, so the
    // landing must tell teams apart as well as distance.
    const EntityRef enemy = MakeFighter(m.f(), V(2, 0), 2);
    const EntityRef mate = MakeFighter(m.f(), V(-2, 0), 1);
    const EntityRef far = MakeFighter(m.f(), V(0, 6), 2);
    Meter().SubValue = 1;  // an overheated jump: the bonus and the second effect
    Sim::EnterSkill(m.f(), C(doc), m.f().Get<Sim::Player>(doc)->PilotSkill2, FP(1), FP(4));
    // -1 means not seen yet. Each variable keeps the time of the first tick at which its event
    // shows.
    std::int32_t exitAt = -1, buffedAt = -1;
    for (int t = 0; t < 30 && exitAt < 0; ++t) {
        const std::int32_t current = Sim::Utilities::ToMilliseconds(C(doc).CurrentSkillTime + m.f().DeltaTime());
        Sim::Update(m.f(), C(doc));
        if (buffedAt < 0 && Sim::IsBuffExists(m.f(), C(doc), BT::MoveSpeedUp)) buffedAt = current;
        // The very first update must already lock her position and turn her to the angle passed to
        // EnterSkill.
        if (t == 0) {
            EXPECT_TRUE(C(doc).CurrentSkillPositionLock);
            EXPECT_EQ(m.f().Get<lockstep::Transform2D>(doc)->Rotation, FP(1));
        }
        if (C(doc).CurrentSkillID == 0) exitAt = current;
    }
    EXPECT_EQ(buffedAt, 233);  // the mark 200 (199.9 ms falls one tick short)
    // Sixteen ticks reach 533 ms and seventeen reach 566 ms, so the landing and the end of the
    // skill come on the seventeenth.
    EXPECT_EQ(exitAt, 566);  // the mark 550
    EXPECT_EQ(HP(enemy), 100000 - 90);  // 60 + 50 %
    EXPECT_EQ(HP(mate), 100000);
    EXPECT_EQ(HP(far), 100000);
    EXPECT_FALSE(C(doc).CurrentSkillPositionLock);
}

// ---- under the sync test ----

class MadDocCaster : public lockstep::SystemBase {
public:
    MadDocCaster() : SystemBase("Test.Caster") {}
    // Decides everything from the frame number and the components and keeps no state of its own,
    // so a tick simulated again makes the same casts.
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        Sim::CharacterSystemUpdate(f);
        // The fighters are gathered before any of them acts, so no skill runs while the filter is
        // being walked.
        std::vector<EntityRef> fighters;
        f.FilterWithoutCulling<Sim::Character, Sim::Player>().Each([&](EntityRef e, Sim::Character*, Sim::Player*) { fighters.push_back(e); });
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            const EntityRef e = fighters[i];
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            if (!c || !p) continue;
            // In every nine ticks fighter 0 may cast on the first, fighter 1 on the second and
            // fighter 2 on the third. A turn that falls within a running skill is skipped.
            if (f.Number() % 9 == static_cast<std::int32_t>(i) && !Sim::IsSkillPlaying(*c)) {
                // Every third window of nine ticks picks the jump and the others the launcher:
                // frames 18 to 26 give 2, frames 27 to 35 give 0 again.
                Sim::CharacterSkill& slot = (f.Number() / 9) % 3 == 2 ? p->PilotSkill2 : p->PilotSkill1;
                const auto* from = f.TryGet<lockstep::Transform2D>(e);
                // Each fighter aims at the next one in the list, and the last at the first.
                const auto* to = f.TryGet<lockstep::Transform2D>(fighters[(i + 1) % fighters.size()]);
                const FP angle = from && to ? Sim::Utilities::GetAngle(to->Position - from->Position) : FP::Zero;
                // The heat first, as the player's use of a skill does, then the skill.
                Sim::CharacterBuff* meter = nullptr;
                if (Sim::TryGetBuff(f, *c, BT::MadDocHeatMeter, meter))
                    Sim::Buff::Get(BT::MadDocHeatMeter)->OnSkillFired(f, *meter, *c, nullptr, slot.Type == Sim::SkillType::PilotSkill1
                                                                                               ? Sim::FireState::PilotSkill1
                                                                                               : Sim::FireState::PilotSkill2);
                // OnSkillFired may add and remove buffs, so the pointers are fetched again and the
                // slot is chosen anew instead of using the reference taken from the old p.
                if ((c = f.TryGet<Sim::Character>(e)) != nullptr && (p = f.TryGet<Sim::Player>(e)) != nullptr)
                    Sim::EnterSkill(f, *c, (f.Number() / 9) % 3 == 2 ? p->PilotSkill2 : p->PilotSkill1, angle, FP(4));
            }
            if ((c = f.TryGet<Sim::Character>(e)) != nullptr) Sim::Update(f, *c);
        }
    }
};

using unittest::Triggers;

// Runs without the fixture, so registration, tables and the clean-up at the end are done by hand.
TEST(MadDocSync, MadDocsOverheatLaunchDronesAndJumpUnderTheSyncTest) {
    Sim::RegisterAbilities();
    InstallTables(ExplosionRow({0, 2 * kOne}));
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<MadDocCaster>());
    systems.push_back(std::make_unique<Triggers>());
    systems.push_back(std::make_unique<Sim::ProjectileSystem>());
    systems.push_back(std::make_unique<Sim::SubObjectSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    // The same preparation as in the fixture, with the dictionary before the fighters. Three
    // different teams make each fighter an enemy of the other two.
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        MakeFighter(f, V(0, 0), 1);
        MakeFighter(f, V(3, 0), 2);
        MakeFighter(f, V(0, 3), 3);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    // 240 ticks are about 8 s. The inputs are empty because the caster system starts the skills,
    // but each of the three players still gets one per tick.
    for (int t = 0; t < 240; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        // The failure is dereferenced only when the assertion fails, as gtest doesn't evaluate the
        // streamed message otherwise.
        ASSERT_FALSE(session.SyncFailure().has_value()) << "tick " << t << ": " << *session.SyncFailure();
    }
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    // Guards against a run that stays in sync merely because nothing happened: at least two of the
    // three must have lost health.
    int hurt = 0;
    f.FilterWithoutCulling<Sim::Health>().Each([&](EntityRef, Sim::Health* h) { hurt += h->Current < h->Max; });
    EXPECT_GE(hurt, 2);
    EXPECT_GT(f.Global()->IncrementSubObjectId, 3);  // drones were made
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace mad_doc_test
