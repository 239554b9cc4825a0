/*
 * Exercises a character's skill slot from table row to aiming distance, comparing fixed-point
 * results in raw units where 65536 is one. Tests fill a local CharacterSkill, pass it to the Sim
 * functions that build, tick, query or aim it, and check the fields or the answer. Those that need
 * a frame build a SkillMatch, a small simulation loaded from generated JSON. Skill rows sit in a
 * static table slot that Install replaces and the SkillSlot fixture clears after a test. Script
 * behaviour comes from three small skills registered by id, one of which reports its calls through
 * the global gLog.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/tests/SimModelFixture.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace character_skill_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;

constexpr const char* kMapPath = "Resources/DB/Map/SkillSlotTest";
// One thirtieth of 65536, cut from 2184.53 to a whole raw unit. Thirty ticks therefore add up to
// 65520, 16 short of one second, which is why the one-second cases below need 31.
constexpr std::int64_t kTick = 2184;  // the frame's delta time, raw

// Lets a case state single raw steps, such as 1 unit of cooldown left, that whole-number FP values
// cannot express.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

// A wall box centred on (x, y) with half extents (hx, hy) on a physics layer.
struct Wall {
    const char *X, *Y, *HX, *HY;  // decimal text
    // The ray cases below treat layer 11 as the high wall, which stops an aim with
    // MarkerWallType::None, so a wall given without a layer blocks such aims.
    int Layer = 11;
};

// Wraps the number as a JSON string, so fractions such as 0.25 reach the loader as decimal text.
// Nothing is escaped: the argument must be a plain decimal.
std::string Num(const char* v) { return std::string("\"") + v + "\""; }

// Builds the asset document that SkillMatch loads: one simulation config and one map under
// kMapPath whose static colliders are the given walls. No walls gives an empty array, still a
// valid map.
std::string MapDoc(const std::vector<Wall>& walls) {
    std::string colliders = "[";
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const Wall& w = walls[i];
        if (i) colliders += ", ";
        colliders += R"({"Shape": {"Type": "Box", "Extents": [)" + Num(w.HX) + ", " + Num(w.HY) + R"(]}, "Position": [)" + Num(w.X) +
                     ", " + Num(w.Y) + R"(], "Layer": )" + std::to_string(w.Layer) + "}";
    }
    colliders += "]";
    return std::string(R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 128},
  {"kind": "Map", "path": ")") +
           kMapPath + R"(", "worldSize": 100, "staticColliders": )" + colliders + R"(}
]})";
}

// A complete simulation for one test. The frame is created from the context, and the context from
// the database and config, so the members are declared in that order: destruction runs backwards
// and takes the frame down first.
struct SkillMatch {
    lockstep::AssetDatabase db;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;

    explicit SkillMatch(const std::vector<Wall>& walls = {}) {
        db.LoadJson(MapDoc(walls));
        // Both lookups are dereferenced at once, so the load must come first and the two paths
        // must match those written by MapDoc.
        config = simtest::ThreePlayerConfig(db.Get<lockstep::MapAsset>(kMapPath)->Ref,
                                            db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref);
        ctx = Sim::CreateFrameContext(simtest::ReactingSystems(false), db, config, simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        // Has to run before Spawn, because the buff list of a new character comes from the
        // character system.
        frame->InitializeSystems();
    }
    Sim::Frame& f() { return *frame; }

    // A character with its buff list (from the character system).
    EntityRef Spawn() {
        const EntityRef e = frame->Create();
        frame->Add(e, Sim::Character{});
        return e;
    }
    // Dereferences the lookup directly, so the entity must carry a Character, as those from Spawn
    // do.
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    // Appends a buff straight to the character's list. Without a time the Time field keeps its
    // default, which the availability cases read as no limit; a time of 0 is different and counts
    // as expired.
    void AddBuff(EntityRef e, BT type, std::optional<FP> time = std::nullopt) {
        Sim::CharacterBuff b;
        b.Type = type;
        if (time) b.Time = rk::fields::NullableFP(*time);
        frame->ResolveList(C(e).Buffs()).Add(b);
    }
    // Steps the slot alone: the frame is not advanced, so the n updates use the same delta time.
    void Ticks(Sim::CharacterSkill& slot, int n) {
        for (int i = 0; i < n; ++i) Sim::Update(f(), slot);
    }
};

// Makes a row whose key follows the slot's own rule, id x 10 + grade: id 500 and grade 2 give
// 5002. The defaults describe a plain skill with one charge, a one-second cooldown and no
// recharge. Cooldown and autoCharge are raw values.
SkillTableRow Row(std::int32_t id, std::int32_t grade, std::int32_t count = 1, std::int64_t cooldown = 65536, std::int64_t autoCharge = 0) {
    SkillTableRow r;
    r.SkillID = id;
    r.Grade = grade;
    r.SkillGradeID = id * 10 + grade;
    r.Count = count;
    r.Cooldown.RawFP = cooldown;
    r.AutoChargeCooldown.RawFP = autoCharge;
    return r;
}

// Replaces the whole table instead of adding to it, so rows of an earlier call are gone and row
// pointers taken from the old table should not be kept.
void Install(std::vector<SkillTableRow> rows) {
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(rows));
}

// The table slot is static and outlives a test, so tests that install rows use this fixture:
// without the clearing, a later test could find rows it did not ask for.
class SkillSlot : public ::testing::Test {
protected:
    void TearDown() override { Tables::Clear(); }
};

// ---- skill scripts used by the tests ----

// Every call of the scripts below, for the order and row checks.
struct ScriptLog {
    int Effectable = 0, Available = 0;
    // The marker differs from nullptr because nullptr is a real result here: it means the script
    // was handed a missing row. It may be compared but not dereferenced.
    const SkillTableRow* Row = reinterpret_cast<const SkillTableRow*>(1);  // not yet called
    // Both answers start as yes, so assigning a fresh ScriptLog gives a script that lets the skill
    // through.
    bool EffectableAnswer = true, AvailableAnswer = true;
};
// Global because the registry hands out one shared script object and its methods are const,
// leaving it no place for per-test state. Tests reset it with gLog = {} before they read it.
ScriptLog gLog;

// Keeps the base answers.
class Skill9100 : public Sim::Skill {};
// Registered at namespace scope, ahead of the test bodies: once the scripts are built, the
// registry refuses further keys, as GetAndRegister checks.
RK_REGISTER_SKILL(Skill9100, 9100);

// Vetoes the skill.
class Skill9200 : public Sim::Skill {
public:
    // Only the availability answer is overridden. IsEffectable keeps the base yes, so
    // IsTotallyUsable gets as far as this veto.
    bool IsAvailable(Sim::Frame&, const SkillTableRow*, const Sim::Character&) const override { return false; }
};
RK_REGISTER_SKILL(Skill9200, 9200);

// Records its calls and answers as told.
class Skill9300 : public Sim::Skill {
public:
    // Replaces the base answer, so the result depends on gLog alone. The call is counted before
    // answering, so a no is counted too.
    bool IsEffectable(Sim::Frame&, const SkillTableRow* row, const Sim::Character&) const override {
        ++gLog.Effectable;
        gLog.Row = row;
        return gLog.EffectableAnswer;
    }
    // Shares gLog.Row with IsEffectable; after both have run, the field holds the row of the later
    // call.
    bool IsAvailable(Sim::Frame&, const SkillTableRow* row, const Sim::Character&) const override {
        ++gLog.Available;
        gLog.Row = row;
        return gLog.AvailableAnswer;
    }
};
RK_REGISTER_SKILL(Skill9300, 9300);

// ---- keys and rows ----

TEST(SkillSlotKeys, GradeIds) {
    struct Case {
        // The three expected keys come from one rule, id x 10 + grade, and differ in the grade
        // used: the slot's own, the slot's own or 1 if that is not positive, and the asked grade
        // if positive, otherwise the fallback. For 1071 at grade -2 with 5 asked: 10710 - 2 =
        // 10708, then 10711, then 10715. In the last case 2147483647 x 10 + 1 is 9 short of five
        // times 2^32, hence -9.
        std::int32_t Id;
        std::int16_t Grade;
        std::int32_t Asked;  // GetGradeID's argument
        std::int32_t GradeID, WithFallback, ForAsked;
    };
    const Case cases[] = {
        {1071, 0, 0, 10710, 10711, 10711},    // grade 0 falls back to grade 1
        {1071, 1, -1, 10711, 10711, 10711},   // no grade asked: the fallback key
        {1071, 3, 2, 10713, 10713, 10712},    // an asked grade wins
        {1071, -2, 5, 10708, 10711, 10715},   // a negative grade counts from the id's key
        {0, 0, 1, 0, 1, 1},                   // an empty slot
        {2147483647, 1, 1, -9, -9, -9},       // the key wraps at 32 bits instead of overflowing
    };
    for (const Case& k : cases) {
        Sim::CharacterSkill s;
        s.ID = k.Id;
        s.Grade = k.Grade;
        EXPECT_EQ(s.GradeID(), k.GradeID) << k.Id << " " << k.Grade;
        EXPECT_EQ(s.GradeIDWithFallback(), k.WithFallback) << k.Id << " " << k.Grade;
        EXPECT_EQ(s.GetGradeID(k.Asked), k.ForAsked) << k.Id << " " << k.Grade << " " << k.Asked;
    }
}

TEST_F(SkillSlot, RowLookupsAndTheirFallback) {
    // Skill 600 has a grade-0 row and skill 500 does not, which separates the two steps of the
    // fallback lookup: the slot's own key first, the grade-1 key after it fails.
    Install({Row(500, 1), Row(500, 2), Row(600, 0)});
    // A reference into the installed table, not to be used after the Tables::Clear further down.
    const auto& table = *Tables::Skill();
    struct Case {
        std::int32_t Id;
        std::int16_t Grade;
        std::int32_t Row, Fallback;  // grade ids of the rows found; 0: none
    };
    const Case cases[] = {
        {500, 0, 0, 5001},     // grade 0 has no row: the grade-1 row
        {500, 2, 5002, 5002},  // its own row
        {500, 3, 0, 0},        // the fallback key is the same missing key
        {600, 0, 6000, 6000},  // a grade-0 row is taken as it is
        {0, 0, 0, 0},          // an empty slot
    };
    for (const Case& k : cases) {
        Sim::CharacterSkill s;
        s.ID = k.Id;
        s.Grade = k.Grade;
        const SkillTableRow* row = Sim::GetRow(s);
        const SkillTableRow* fallback = Sim::GetRowWithFallback(s);
        // Null is mapped to 0 so that one number can express found and not found; no installed row
        // has key 0.
        EXPECT_EQ(row ? row->SkillGradeID : 0, k.Row) << k.Id << " " << k.Grade;
        EXPECT_EQ(fallback ? fallback->SkillGradeID : 0, k.Fallback) << k.Id << " " << k.Grade;
    }
    // With a key: that key alone.
    EXPECT_EQ(Sim::GetRowWithFallback(5002), table.GetBySkillGradeID(5002));
    // Skill 500 does have a grade-1 row, but a bare key carries no grade to replace, so 5000 finds
    // nothing.
    EXPECT_EQ(Sim::GetRowWithFallback(5000), nullptr);
    // Before the table loads nothing is found and nothing fails.
    Tables::Clear();
    Sim::CharacterSkill s;
    s.ID = 500;
    s.Grade = 1;
    EXPECT_EQ(Sim::GetRow(s), nullptr);
    EXPECT_EQ(Sim::GetRowWithFallback(s), nullptr);
}

// ---- building the slot ----

TEST_F(SkillSlot, SetTakesTheSpecFromTheRow) {
    struct Case {
        // The first three fields go into the row, the last two are expected on the slot. UseCount
        // turns on from a capacity of 2, and with it off the recharge time is stored as 0 even
        // when the row has one.
        std::int32_t Count;
        std::int64_t Cooldown, AutoCharge;
        bool UseCount;
        std::int64_t AutoChargeTime;
    };
    const Case cases[] = {
        {1, 196608, 131072, false, 0},       // one charge: no charging, whatever the column says
        {0, 32768, 0, false, 0},             // no charges at all
        {3, 45875, 131072, true, 131072},    // a charge skill
        {2, 0, 98304, true, 98304},
    };
    for (const Case& k : cases) {
        Install({Row(700, 1, k.Count, k.Cooldown, k.AutoCharge)});
        SkillMatch m;
        Sim::CharacterSkill s;
        // Odd starting values make a stray write visible: charges and both running timers are the
        // slot's progress, not part of the spec the row supplies.
        s.Count = 2;  // never touched by the row settings
        s.Cooldown = Raw(777);
        s.AutoChargingCooldown = Raw(888);
        // The last three arguments are id, grade and level. The level is stored on the slot and
        // takes no part in the row key.
        Sim::Set(m.f(), s, Sim::SkillType::PilotSkill1, 700, 1, 3);
        EXPECT_EQ(s.Type, Sim::SkillType::PilotSkill1);
        EXPECT_EQ(s.ID, 700);
        EXPECT_EQ(s.Grade, 1);
        EXPECT_EQ(s.Level, 3);
        EXPECT_EQ(s.MaxCount, k.Count);
        EXPECT_EQ(static_cast<bool>(s.UseCount), k.UseCount) << k.Count;
        EXPECT_EQ(s.AutoChargingCooldownTime.RawValue, k.AutoChargeTime) << k.Count;
        EXPECT_EQ(s.CooldownTime.RawValue, k.Cooldown);
        EXPECT_EQ(s.Count, 2);
        EXPECT_EQ(s.Cooldown.RawValue, 777);
        EXPECT_EQ(s.AutoChargingCooldown.RawValue, 888);
    }
}

TEST_F(SkillSlot, AGradeChangeKeepsTheCooldownTimeAndAnIdChangeTakesTheNewOne) {
    // The cooldowns are 1, 2, 3 and 5 seconds, so the value of CooldownTime tells which row it was
    // taken from.
    Install({Row(700, 1, 1, 65536), Row(700, 2, 3, 131072, 98304), Row(700, 3, 1, 196608), Row(800, 1, 1, 327680)});
    SkillMatch m;
    Sim::CharacterSkill s;
    Sim::Set(m.f(), s, Sim::SkillType::RobotSkill1, 700, 1, 1);
    EXPECT_EQ(s.CooldownTime, FP(1));

    Sim::SetGrade(m.f(), s, 2);  // the charges follow the row, the cooldown length does not
    EXPECT_EQ(s.Grade, 2);
    EXPECT_EQ(s.CooldownTime, FP(1));
    EXPECT_EQ(s.MaxCount, 3);
    EXPECT_TRUE(s.UseCount);
    EXPECT_EQ(s.AutoChargingCooldownTime.RawValue, 98304);

    // Moves from grade 2 to 3, whose row has a single charge: UseCount goes off and the recharge
    // time falls back to zero, while the cooldown stays at 1 instead of the row's 3.
    Sim::Upgrade(m.f(), s);
    EXPECT_EQ(s.Grade, 3);
    EXPECT_EQ(s.CooldownTime, FP(1));
    EXPECT_FALSE(s.UseCount);
    EXPECT_EQ(s.AutoChargingCooldownTime, FP::Zero);

    Sim::SetID(m.f(), s, 80);  // grade 3 of skill 80 has no row: the slot keeps its settings
    EXPECT_EQ(s.ID, 80);
    EXPECT_EQ(s.CooldownTime, FP(1));
    // The grade goes first: the only row of skill 800 is grade 1, so setting the id while still at
    // grade 3 would look for 8003, find nothing and leave the cooldown at 1.
    Sim::SetGrade(m.f(), s, 1);
    Sim::SetID(m.f(), s, 800);
    EXPECT_EQ(s.CooldownTime, FP(5));

    // Just a value to compare; no such entity is created in the match.
    const EntityRef pivot{3, 1};
    // A length no row has, so the 5 expected below must have been read again from the row of skill
    // 800.
    s.CooldownTime = FP(9);
    Sim::SetAimingPivotEntity(m.f(), s, pivot);  // also refreshes the cooldown length
    EXPECT_EQ(s.AimingPivotEntity, pivot);
    EXPECT_EQ(s.CooldownTime, FP(5));
}

TEST_F(SkillSlot, AMissingRowKeepsThePreviousSpec) {
    Install({Row(700, 1, 3, 131072, 98304)});
    SkillMatch m;
    Sim::CharacterSkill s;
    Sim::Set(m.f(), s, Sim::SkillType::RobotSkill1, 700, 1, 1);
    const Sim::CharacterSkill before = s;
    // Key 7011 has no row. Type, id and level are written all the same, while capacity, UseCount
    // and both time lengths stay as row 7001 set them.
    Sim::Set(m.f(), s, Sim::SkillType::RobotSkill2, 701, 1, 2);
    // Comparing whole slots also catches a change in a field this test does not name.
    Sim::CharacterSkill expected = before;
    expected.Type = Sim::SkillType::RobotSkill2;
    expected.ID = 701;
    expected.Level = 2;
    EXPECT_EQ(s, expected);
    // Without the table at all, likewise.
    Tables::Clear();
    Sim::UpdateSpec(m.f(), s, true);
    EXPECT_EQ(s, expected);
}

TEST_F(SkillSlot, AnEmptySlotClearsItsTimers) {
    Install({Row(700, 1, 3, 131072, 98304)});
    SkillMatch m;
    // Zero and negative ids both count as empty. This differs from a positive id without a row,
    // which keeps its old spec and timers.
    for (std::int32_t id : {0, -5}) {
        Sim::CharacterSkill s;
        // Starts from a real charge skill, so that there are non-zero times and a set UseCount to
        // clear.
        Sim::Set(m.f(), s, Sim::SkillType::RobotSkill1, 700, 1, 1);
        s.Cooldown = FP::One;
        s.AutoChargingCooldown = FP::_0_5;
        s.Count = 2;
        Sim::SetID(m.f(), s, id);
        EXPECT_EQ(s.Cooldown, FP::Zero);
        EXPECT_FALSE(s.UseCount);
        EXPECT_EQ(s.CooldownTime, FP::Zero);
        EXPECT_EQ(s.AutoChargingCooldown, FP::Zero);
        EXPECT_EQ(s.AutoChargingCooldownTime, FP::Zero);
        EXPECT_EQ(s.MaxCount, 3);  // capacity and charges are left as they were
        EXPECT_EQ(s.Count, 2);
        // The cooldown is zero by now, yet the slot is not ready, because readiness also needs a
        // positive id.
        EXPECT_FALSE(s.IsReady());
    }
}

// ---- readiness ----

TEST(SkillSlotReady, IsReady) {
    // Ready means three things together: a positive id, a cooldown at or below zero, and, with
    // UseCount on, at least one charge. Id 5 with 3 charges but raw 100 of cooldown left fails the
    // second and is not ready.
    struct Case {
        const char* Name;
        std::int32_t Id;
        std::int64_t Cooldown;
        bool UseCount;
        std::int16_t Count;
        bool Ready;
    };
    const Case cases[] = {
        {"cooldown run out", 5, 0, false, 0, true},
        {"cooldown below zero", 5, -4000, false, 0, true},
        {"raw 1 of cooldown left", 5, 1, false, 0, false},
        {"empty slot at zero cooldown", 0, 0, false, 0, false},
        {"empty slot below zero", 0, -65536, false, 5, false},
        {"negative id", -3, 0, false, 0, false},
        {"charge slot without a charge", 5, 0, true, 0, false},
        {"charge slot with a charge", 5, 0, true, 1, true},
        {"charge slot with negative charges", 5, 0, true, -1, false},
        {"charges do not matter without UseCount", 5, 0, false, -1, true},
        {"a charge does not skip the cooldown", 5, 100, true, 3, false},
    };
    for (const Case& k : cases) {
        Sim::CharacterSkill s;
        s.ID = k.Id;
        s.Cooldown = Raw(k.Cooldown);
        s.UseCount = k.UseCount;
        s.Count = k.Count;
        EXPECT_EQ(s.IsReady(), k.Ready) << k.Name;
    }
}

TEST(SkillSlotReady, IsMaxAutoChargingCount) {
    Sim::CharacterSkill s;
    s.MaxCount = 3;
    for (int count : {0, 2}) {
        s.Count = static_cast<std::int16_t>(count);
        EXPECT_FALSE(s.IsMaxAutoChargingCount()) << count;
    }
    // Holding more charges than the capacity also counts as full, so the test is at least
    // MaxCount, not equal to it.
    for (int count : {3, 4}) {
        s.Count = static_cast<std::int16_t>(count);
        EXPECT_TRUE(s.IsMaxAutoChargingCount()) << count;
    }
}

// ---- cooldown and recharge per tick ----

TEST_F(SkillSlot, CooldownProgressPerTick) {
    SkillMatch m;
    // The expected numbers below are worked out from this delta time, so the test stops here if it
    // differs.
    ASSERT_EQ(m.f().DeltaTime().RawValue, kTick);
    // Cooldown is a fraction that runs from 1 down, not a time in seconds. A tick takes off delta
    // time / CooldownTime: 2184 for one second, 2184 / 3 = 728 for three, and for raw 45875 the
    // quotient 3120.01 cut to 3120. With a length of zero or less, or an empty slot, there is no
    // division and the value is set to 0.
    struct Case {
        const char* Name;
        std::int32_t Id;
        std::int64_t CooldownTime, Cooldown, After;
    };
    const Case cases[] = {
        {"one second", 5, 65536, 65536, 65536 - 2184},
        {"three seconds", 5, 196608, 65536, 65536 - 728},
        {"0.7 seconds, quotient truncated", 5, 45875, 65536, 65536 - 3120},
        {"keeps falling below zero", 5, 65536, 0, -2184},
        {"no cooldown time: held at zero", 5, 0, 40000, 0},
        {"cooldown time below raw 1", 5, -65536, -500, 0},
        {"cooldown time raw 1 still runs", 5, 1, 0, -(kTick << 16)},
        {"empty slot: held at zero", 0, 65536, 40000, 0},
    };
    for (const Case& k : cases) {
        Sim::CharacterSkill s;
        s.ID = k.Id;
        s.CooldownTime = Raw(k.CooldownTime);
        s.Cooldown = Raw(k.Cooldown);
        Sim::Update(m.f(), s);
        EXPECT_EQ(s.Cooldown.RawValue, k.After) << k.Name;
    }
}

TEST_F(SkillSlot, AOneSecondCooldownIsReadyAfter31Ticks) {
    SkillMatch m;
    Sim::CharacterSkill s;
    s.ID = 5;
    s.CooldownTime = FP::One;
    s.Cooldown = FP::One;  // just used
    m.Ticks(s, 30);        // 30 x 2184 = 65520: raw 16 left
    EXPECT_EQ(s.Cooldown.RawValue, 16);
    EXPECT_FALSE(s.IsReady());
    // The 31st tick takes 16 to -2168. Readiness accepts values below zero, so the cooldown need
    // not land exactly on it.
    m.Ticks(s, 1);
    EXPECT_TRUE(s.IsReady());
}

TEST_F(SkillSlot, ChargesRegained) {
    SkillMatch m;
    // raw 17472 gives a step of exactly 8192 per tick: eight ticks land on 0.
    constexpr std::int64_t kEightTicks = 17472;
    // The charge progress falls from 1 by delta time / ChargeTime per tick. On reaching zero or
    // less it adds one charge and restarts at 65536, whatever the overshoot: raw 100 minus 8192
    // gives one charge and 65536, not 57444.
    struct Case {
        const char* Name;
        std::int32_t Id;
        bool UseCount;
        std::int16_t Count, MaxCount;
        std::int64_t ChargeTime, CooldownTime, Progress;
        int Ticks;
        std::int16_t CountAfter;
        std::int64_t ProgressAfter;
    };
    // In the capacity case three charges take 24 of the 40 ticks, and the other 16 change nothing
    // because a full slot freezes its progress. That is also why 30000 survives in the full and
    // over-capacity cases.
    const Case cases[] = {
        {"seven ticks leave one step", 5, true, 0, 3, kEightTicks, 65536, 65536, 7, 0, 8192},
        {"landing exactly on zero adds a charge", 5, true, 0, 3, kEightTicks, 65536, 65536, 8, 1, 65536},
        {"the overshoot is dropped", 5, true, 1, 3, kEightTicks, 65536, 100, 1, 2, 65536},
        {"one charge per tick at most", 5, true, 0, 3, 1, 65536, 100, 1, 1, 65536},
        {"charging stops at the capacity", 5, true, 0, 3, kEightTicks, 65536, 65536, 40, 3, 65536},
        {"a full slot does not charge", 5, true, 3, 3, kEightTicks, 65536, 30000, 4, 3, 30000},
        {"over capacity does not charge", 5, true, 4, 3, kEightTicks, 65536, 30000, 4, 4, 30000},
        {"one second of ticks brings one charge", 5, true, 0, 3, 65536, 65536, 65536, 31, 1, 65536},
        {"thirty ticks are not a second", 5, true, 0, 3, 65536, 65536, 65536, 30, 0, 16},
        {"no charges without UseCount", 5, false, 0, 3, kEightTicks, 65536, 65536, 8, 0, 65536},
        {"no charge time", 5, true, 0, 3, 0, 65536, 65536, 8, 0, 65536},
        {"negative charge time", 5, true, 0, 3, -65536, 65536, 65536, 8, 0, 65536},
        {"no cooldown time: no recharge either", 5, true, 0, 3, kEightTicks, 0, 65536, 8, 0, 65536},
        {"an empty slot does not charge", 0, true, 0, 3, kEightTicks, 65536, 65536, 8, 0, 65536},
        {"a fresh slot's zero progress gives a charge at once", 5, true, 0, 3, kEightTicks, 65536, 0, 1, 1, 65536},
    };
    for (const Case& k : cases) {
        Sim::CharacterSkill s;
        s.ID = k.Id;
        s.UseCount = k.UseCount;
        s.Count = k.Count;
        s.MaxCount = k.MaxCount;
        s.AutoChargingCooldownTime = Raw(k.ChargeTime);
        s.CooldownTime = Raw(k.CooldownTime);
        s.AutoChargingCooldown = Raw(k.Progress);
        m.Ticks(s, k.Ticks);
        EXPECT_EQ(s.Count, k.CountAfter) << k.Name;
        EXPECT_EQ(s.AutoChargingCooldown.RawValue, k.ProgressAfter) << k.Name;
    }
}

TEST_F(SkillSlot, AChargeSkillFromTheTable) {
    Install({Row(900, 1, 3, 32768, 65536)});  // three charges, half a second apart in use, one per second
    SkillMatch m;
    Sim::CharacterSkill s;
    Sim::Set(m.f(), s, Sim::SkillType::RobotSkill1, 900, 1, 1);
    // Set leaves the progress alone, and a fresh slot has it at zero, which would hand out a
    // charge on the first tick. Starting at one makes the first charge take its full second.
    s.AutoChargingCooldown = FP::One;
    EXPECT_FALSE(s.IsReady());  // Cooldown is 0, but no charge is held
    m.Ticks(s, 31);
    EXPECT_EQ(s.Count, 1);
    EXPECT_TRUE(s.IsReady());
    // The two missing charges need 62 of these 124 ticks; the rest run on a full slot and must not
    // push it past three.
    m.Ticks(s, 31 * 4);
    EXPECT_EQ(s.Count, 3);
    EXPECT_TRUE(s.IsMaxAutoChargingCount());
}

// ---- script adjustments ----

TEST(SkillSlotAdjust, CooldownByTime) {
    // Both functions turn a time into a fraction of the cooldown length; one subtracts it, the
    // other stores it. With 0.5 s of 2 s the fraction is 0.25, raw 16384, so from 65536 the
    // results are 49152 and 16384. The result is not clamped, so a negative one is kept. A zero
    // divisor leaves the value as it was.
    struct Case {
        const char* Name;
        std::int64_t Divisor, Start, Time;
        std::int64_t Decreased, Set;  // Cooldown after DecreaseCooldownByTime, after SetCooldownByTime
    };
    const Case cases[] = {
        {"half a second off two seconds", 131072, 65536, 32768, 65536 - 16384, 16384},
        {"a third, truncated", 196608, 65536, 65536, 65536 - 21845, 21845},
        {"a negative time adds cooldown", 131072, 0, -65536, 32768, -32768},
        {"a negative divisor is used", -131072, 0, 65536, 32768, -32768},
        {"zero divisor: ignored", 0, 12345, 65536, 12345, 12345},
    };
    for (const Case& k : cases) {
        Sim::CharacterSkill s;
        s.CooldownTime = Raw(k.Divisor);
        s.Cooldown = Raw(k.Start);
        s.DecreaseCooldownByTime(Raw(k.Time));
        EXPECT_EQ(s.Cooldown.RawValue, k.Decreased) << k.Name;
        // Back to the start value, since the decrease above has changed it; the zero-divisor case
        // then shows that setting leaves it alone too.
        s.Cooldown = Raw(k.Start);
        s.SetCooldownByTime(Raw(k.Time));
        EXPECT_EQ(s.Cooldown.RawValue, k.Set) << k.Name;

        Sim::CharacterSkill c;
        c.AutoChargingCooldownTime = Raw(k.Divisor);
        c.AutoChargingCooldown = Raw(k.Start);
        // Dividing by this instead of AutoChargingCooldownTime would give a different fraction and
        // fail the check.
        c.CooldownTime = FP(7);  // not the divisor of the charge progress
        c.SetAutoChargingCooldownByTime(Raw(k.Time));
        EXPECT_EQ(c.AutoChargingCooldown.RawValue, k.Set) << k.Name;
        EXPECT_EQ(c.Cooldown, FP::Zero) << k.Name;
    }
}

// ---- script veto ----

TEST(SkillScriptRegistry, GetAndRegister) {
    // The lookups stay ahead of the AddKey calls below, whose refusal depends on the scripts being
    // built already.
    const Sim::Skill* base = Sim::Skill::Get(9100);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(Sim::Skill::Get(9100), base);  // one shared instance
    EXPECT_NE(Sim::Skill::Get(9200), nullptr);
    EXPECT_EQ(Sim::Skill::Get(9101), nullptr);
    EXPECT_EQ(Sim::Skill::Get(0), nullptr);
    // Once the scripts are built a late registration is refused, and so is a null factory.
    EXPECT_FALSE(Sim::Utilities::BehaviourTable<Sim::Skill>::AddKey(9400, "Skill9100", +[]() -> std::unique_ptr<Sim::Skill> { return std::make_unique<Skill9100>(); }));
    // The refused key leaves no entry behind, so the id still has no script.
    EXPECT_EQ(Sim::Skill::Get(9400), nullptr);
    EXPECT_FALSE(Sim::Utilities::BehaviourTable<Sim::Skill>::AddKey(9500, "Skill9500", nullptr));
}

TEST_F(SkillSlot, AvailabilityWithAndWithoutAScript) {
    // Grades 1 and 2 of skill 9100 share a script and differ in UnderwaterAct, so water cases can
    // switch the row by grade alone. Skill 4242 has a row but no script; 4343 and grade 3 of 9100
    // have no row.
    SkillTableRow dry = Row(9100, 1), wet = Row(9100, 2), vetoDry = Row(9200, 1), plainDry = Row(4242, 1);
    wet.UnderwaterAct = true;
    Install({dry, wet, vetoDry, plainDry});
    struct Buff {
        BT Type;
        std::optional<std::int64_t> Time;  // none: no time limit
    };
    struct Case {
        const char* Name;
        std::int32_t Id;
        std::int16_t Grade;
        bool InWater;
        std::vector<Buff> Buffs;
        bool Available;
    };
    // Without a script the answer is yes, with water and buffs not consulted. The base script
    // refuses in water unless the row has UnderwaterAct, and a missing row counts as not having
    // it; on land the missing row does no harm. A forbidding buff refuses whatever the row says,
    // as long as it has not expired.
    const Case cases[] = {
        {"no script: always allowed", 4242, 1, true, {{BT::Stun, {}}, {BT::Silence, {}}}, true},
        {"no script and no row", 4343, 1, true, {{BT::CanNotSkill, {}}}, true},
        {"base script on land", 9100, 1, false, {}, true},
        {"base script in water", 9100, 1, true, {}, false},
        {"base script in water, row acts under water", 9100, 2, true, {}, true},
        {"base script in water without a row", 9100, 3, true, {}, false},
        {"base script on land without a row", 9100, 3, false, {}, true},
        {"stun", 9100, 1, false, {{BT::Stun, {}}}, false},
        {"silence", 9100, 1, false, {{BT::Silence, {}}}, false},
        {"fear", 9100, 1, false, {{BT::Fear, {}}}, false},
        {"can-not-skill", 9100, 1, false, {{BT::CanNotSkill, {}}}, false},
        {"a timed stun with time left", 9100, 1, false, {{BT::Stun, 100}}, false},
        {"an expired stun", 9100, 1, false, {{BT::Stun, 0}}, true},
        {"a root does not forbid skills", 9100, 1, false, {{BT::Root, {}}, {BT::MoveSpeedDown, {}}}, true},
        {"a petrification forbids skills", 9100, 1, false, {{BT::Petrification, {}}}, false},
        {"so does a freeze", 9100, 1, false, {{BT::Frozen, {}}}, false},
        {"a skill state allows only its own skill", 9100, 1, false, {{BT::FrankSkill2_State, {}}}, false},
        {"the under-water row does not lift a silence", 9100, 2, true, {{BT::Silence, {}}}, false},
        {"a vetoing script", 9200, 1, false, {}, false},
    };
    for (const Case& k : cases) {
        // A new match per case keeps buffs and the water flag from carrying over to the next one.
        SkillMatch m;
        const EntityRef e = m.Spawn();
        m.C(e).InWater = k.InWater;
        for (const Buff& b : k.Buffs) m.AddBuff(e, b.Type, b.Time ? std::optional<FP>(Raw(*b.Time)) : std::nullopt);
        Sim::CharacterSkill s;
        s.ID = k.Id;
        s.Grade = k.Grade;
        EXPECT_EQ(Sim::IsAvailable(m.f(), s, m.C(e)), k.Available) << k.Name;
        EXPECT_TRUE(Sim::IsEffectable(m.f(), s, m.C(e))) << k.Name;  // no script here vetoes the effect
        // Equal to availability here because the other conditions hold: the ids are positive, the
        // cooldown is zero, UseCount is off and the effect check has just said yes.
        EXPECT_EQ(Sim::IsTotallyUsable(m.f(), s, m.C(e)), k.Available) << k.Name;
    }
}

TEST_F(SkillSlot, TheScriptGetsTheSlotsOwnRowWithoutFallback) {
    Install({Row(9300, 1)});
    SkillMatch m;
    const EntityRef e = m.Spawn();
    Sim::CharacterSkill s;
    s.ID = 9300;
    s.Grade = 1;
    gLog = {};
    EXPECT_TRUE(Sim::IsEffectable(m.f(), s, m.C(e)));
    // Compares pointers, so the script must be handed the row stored in the table, not a copy of
    // it.
    EXPECT_EQ(gLog.Row, Tables::Skill()->GetBySkillGradeID(93001));
    s.Grade = 0;  // GetRowWithFallback would find grade 1; the script is handed the missing row
    EXPECT_TRUE(Sim::IsAvailable(m.f(), s, m.C(e)));
    // The earlier call left the address of row 93001 in the log, so null can only come from this
    // second call.
    EXPECT_EQ(gLog.Row, nullptr);
}

TEST_F(SkillSlot, IsTotallyUsableStopsAtTheFirstNo) {
    Install({Row(9300, 1)});
    SkillMatch m;
    const EntityRef e = m.Spawn();
    struct Case {
        // The call counts show the order of the questions: readiness, then IsEffectable, then
        // IsAvailable, stopping at the first no. The result alone could not tell which check had
        // refused.
        const char* Name;
        std::int64_t Cooldown;
        bool Effectable, Available;
        bool Usable;
        int EffectableCalls, AvailableCalls;
    };
    const Case cases[] = {
        {"not ready: no script asked", 100, true, true, false, 0, 0},
        {"not effectable: availability not asked", 0, false, true, false, 1, 0},
        {"not available", 0, true, false, false, 1, 1},
        {"usable", 0, true, true, true, 1, 1},
    };
    for (const Case& k : cases) {
        // Reset inside the loop, so the counts belong to a single case.
        gLog = {};
        gLog.EffectableAnswer = k.Effectable;
        gLog.AvailableAnswer = k.Available;
        Sim::CharacterSkill s;
        s.ID = 9300;
        s.Grade = 1;
        s.Cooldown = Raw(k.Cooldown);
        EXPECT_EQ(Sim::IsTotallyUsable(m.f(), s, m.C(e)), k.Usable) << k.Name;
        EXPECT_EQ(gLog.Effectable, k.EffectableCalls) << k.Name;
        EXPECT_EQ(gLog.Available, k.AvailableCalls) << k.Name;
    }
}

// ---- aiming distance ----

SkillTableRow AimRow(RaycastType raycast, MarkerWallType walls, std::int64_t markerSize = 0) {
    // Id 300 and grade 1 must match the slot that Aim builds, which finds this row by key 3001.
    SkillTableRow r = Row(300, 1);
    r.RaycastType = raycast;
    r.MarkerWallType = walls;
    r.MarkerSize.RawFP = markerSize;
    return r;
}

// Aims from a position with a slot made on the spot; no character is needed. The result is the
// given distance, shortened where a wall stops the aim.
FP Aim(SkillMatch& m, FPVector2 position, FP angle, FP distance) {
    Sim::CharacterSkill s;
    s.ID = 300;
    s.Grade = 1;
    return Sim::GetAimingDistance(m.f(), s, position, angle, distance);
}

TEST_F(SkillSlot, RayAimsStopAtTheWallsAboveTheMarker) {
    // A wall across the up direction whose near face is at y = 5, on each layer in turn.
    struct Case {
        const char* Name;
        int Layer;
        MarkerWallType Walls;
        std::int64_t Expected;
    };
    // In these cases layer 11 is the high wall, 12 the middle one, 13 the low one and 16 an
    // obstacle. None is stopped by the four of them, Low passes 13 and 16, Middle passes 12 but
    // not 11, and High passes even 11.
    const Case cases[] = {
        {"high wall, None", 11, MarkerWallType::None, 5 * 65536},
        {"middle wall, None", 12, MarkerWallType::None, 5 * 65536},
        {"low wall, None", 13, MarkerWallType::None, 5 * 65536},
        {"obstacle, None", 16, MarkerWallType::None, 5 * 65536},
        {"another layer is not a wall", 14, MarkerWallType::None, 10 * 65536},
        {"low wall, Low passes over it", 13, MarkerWallType::Low, 10 * 65536},
        {"obstacle, Low", 16, MarkerWallType::Low, 10 * 65536},
        {"middle wall, Low", 12, MarkerWallType::Low, 5 * 65536},
        {"middle wall, Middle", 12, MarkerWallType::Middle, 10 * 65536},
        {"high wall, Middle", 11, MarkerWallType::Middle, 5 * 65536},
        {"high wall, High: nothing can be hit", 11, MarkerWallType::High, 10 * 65536},
    };
    for (const Case& k : cases) {
        Install({AimRow(RaycastType::Ray, k.Walls)});
        // Centre 6 less half extent 1 puts the near face at 5, half of the distance asked, so a
        // hit and a miss are easy to tell apart.
        SkillMatch m({{"0", "6", "3", "1", k.Layer}});
        EXPECT_EQ(Aim(m, {}, FP::Zero, FP(10)).RawValue, k.Expected) << k.Name;
    }
}

TEST_F(SkillSlot, RayAimsFollowTheAngle) {
    Install({AimRow(RaycastType::Ray, MarkerWallType::None)});
    SkillMatch m({{"-5", "0", "1", "3"}});  // a wall to the left, near face at x = -4
    // GetUp(pi / 2) is (-1, 0) up to the kit's rounding: within a few raw units.
    EXPECT_NEAR(static_cast<double>(Aim(m, {}, FP::PiHalf, FP(10)).RawValue), 4 * 65536, 8);
    // An aim that hits nothing returns the distance as given, so exact equality is right here,
    // while a hit carries rounding.
    EXPECT_EQ(Aim(m, {}, -FP::PiHalf, FP(10)), FP(10));  // to the right: free
    EXPECT_EQ(Aim(m, {}, FP::PiHalf, FP(3)), FP(3));     // too short to reach it
    // Starting at x = -2 leaves 2 units to the face at -4: the result is measured from the start
    // position, not from the origin.
    EXPECT_NEAR(static_cast<double>(Aim(m, FPVector2(FP(-2), FP::Zero), FP::PiHalf, FP(10)).RawValue), 2 * 65536, 8);
}

TEST_F(SkillSlot, BoxAimsStartingInsideAWallAreBlocked) {
    // Marker 4 wide: the Box segment reaches 2 to each side, the HalfBox segment 1. A wall at
    // x 1.5 .. 2 along the whole aim touches the one but not the other; a wall across the aim
    // has its near face at y = 6.
    const std::vector<Wall> side = {{"1.75", "5", "0.25", "10"}};
    // The front wall reaches 1.2 to each side: wide enough for the half box, which spans 1, and
    // clear of the side wall that begins at 1.5.
    const std::vector<Wall> sideAndFront = {{"1.75", "5", "0.25", "10"}, {"0", "7", "1.2", "1"}};
    const std::vector<Wall> front = {{"0", "7", "3", "1"}};
    struct Case {
        const char* Name;
        RaycastType Type;
        const std::vector<Wall>* Walls;
        std::int64_t Expected;
    };
    // The side wall runs from y = -5 to 15, so it lies beside the start point itself. The box,
    // reaching out to 2, already overlaps it and gets 0, while the half box ends at 1 and goes the
    // full 10.
    const Case cases[] = {
        {"box starting in a wall", RaycastType::Box, &side, 0},
        {"half box in the same place sweeps past it", RaycastType::HalfBox, &side, 10 * 65536},
        {"half box in the same place meets the wall ahead", RaycastType::HalfBox, &sideAndFront, 6 * 65536},
        {"box with a wall ahead", RaycastType::Box, &front, 6 * 65536},
        {"half box with a wall ahead", RaycastType::HalfBox, &front, 6 * 65536},
        {"box in the open", RaycastType::Box, nullptr, 10 * 65536},
    };
    for (const Case& k : cases) {
        Install({AimRow(k.Type, MarkerWallType::None, 4 * 65536)});
        // A null Walls stands for a map without walls.
        SkillMatch m(k.Walls ? *k.Walls : std::vector<Wall>{});
        // distance x the cast's fraction: within a few raw units of the exact value.
        EXPECT_NEAR(static_cast<double>(Aim(m, {}, FP::Zero, FP(10)).RawValue), static_cast<double>(k.Expected), 8) << k.Name;
    }
}

TEST_F(SkillSlot, ArcAimsTakeTheFirstEdgeThatHits) {
    // Opening 90 degrees: edges at 45 degrees to each side of up. Edge A (angle + 45 degrees)
    // points up and to the left, edge C up and to the right.
    Install({AimRow(RaycastType::Arc, MarkerWallType::None, 90 * 65536)});
    struct Case {
        const char* Name;
        std::vector<Wall> Walls;
        // The first hit in the order edge A, centre, edge C, chord decides, even if a later one is
        // nearer. In the second case edge A meets the corner (-5, 5), 7.07 out, and the centre
        // wall at 3 is not used; in the third the centre gives 3 although edge C is blocked too.
        double Expected;  // in units
        double Tolerance;
    };
    const Case cases[] = {
        {"open", {}, 10, 0},
        // A wall on edge A about 7.07 out and one on the centre ray 3 out: edge A decides.
        {"edge A before a nearer centre hit", {{"-5.5", "5.5", "0.5", "0.5"}, {"0", "3.5", "0.5", "0.5"}}, 5 * 1.41421356, 0.01},
        {"the centre when edge A is free", {{"0", "3.5", "0.5", "0.5"}, {"5.5", "5.5", "0.5", "0.5"}}, 3, 0.001},
        {"edge C last", {{"4.5", "4.5", "0.5", "0.5"}}, 4 * 1.41421356, 0.01},
        // Only the chord between the ends (y = 7.07) meets this wall: the aim stops at the chord,
        // distance x cos(half opening) out.
        {"chord hit", {{"3", "7.07", "0.3", "0.3"}}, 7.0710678, 0.01},
    };
    for (const Case& k : cases) {
        SkillMatch m(k.Walls);
        const FP d = Aim(m, {}, FP::Zero, FP(10));
        // Converted from raw to units to match Expected. The open case has tolerance 0, so there
        // the distance must come back exactly.
        EXPECT_NEAR(static_cast<double>(d.RawValue) / 65536.0, k.Expected, k.Tolerance) << k.Name;
    }
}

TEST_F(SkillSlot, AimsWithoutRowOrOfUnknownKindKeepTheDistance) {
    // The near face is at y = 2, so a ray cast would return 2; getting 10 back shows that the wall
    // had no say.
    SkillMatch m({{"0", "3", "3", "1"}});
    Install({AimRow(static_cast<RaycastType>(7), MarkerWallType::None)});
    EXPECT_EQ(Aim(m, {}, FP::Zero, FP(10)), FP(10));
    // An installed but empty table, unlike the cleared one in the lookup tests; here too the slot
    // finds no row.
    Install({});  // the slot has no row
    EXPECT_EQ(Aim(m, {}, FP::Zero, FP(10)), FP(10));
    // A frame whose map is not in the asset database cannot see its walls.
    Install({AimRow(RaycastType::Ray, MarkerWallType::None)});
    // Changes the live frame's map reference, so this stays the last step: further ray aims in
    // this match would throw as well.
    m.f().Global()->Map = lockstep::AssetRef{};
    EXPECT_THROW(Aim(m, {}, FP::Zero, FP(10)), std::logic_error);
}

}  // namespace

}  // namespace character_skill_test
