/*
 * Checks the RapidFire robot's passive cooldown cut, its eight-shot burst and its dash by calling
 * the robot hook and the skill scripts directly. The fixture builds a bare robot at the origin,
 * and each test fills in the slot or current-skill fields its script reads instead of entering the
 * skill through the normal path. Time is passed to the scripts as a previous and a current
 * millisecond, so a test chooses its own step size: 1 ms for the burst and whole ticks for the
 * dash.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/SkillScript.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace rapid_fire_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

// Eighths are exact in binary fixed point, so the cooldown results can be compared for equality.
// On an 8 s cooldown, one eighth is one second.
FP Eighths(int n) { return FP::FromFraction(n, 8); }

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
});
// Joins the projectile table's row to the burst skill's ProjectileID; the two must agree.
constexpr std::int32_t kShotRow = 7;

struct RapidFireMatch : ::testing::Test {
    // Registration runs once for the whole suite rather than for each test.
    static void SetUpTestSuite() { Sim::RegisterAbilities(); }
    RapidFireMatch() {
        m.db.LoadJson(kPrototypes);
        ProjectileTableRow r;
        r.ID = kShotRow;
        r.Type = static_cast<std::int32_t>(Sim::ProjectileType::Straight);
        r.Size.RawFP = 65536 / 4;
        r.MoveSpeed.RawFP = 12 * 65536;
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{r});
        m.frame->InitializeSystems();
        robot = m.Body(FPVector2{});
        Sim::Character c;
        c.EntityRef = robot;
        c.Team = 1;
        // The buff list has to be allocated before Passive or the cooldown test resolves it.
        c.BuffsPtr = m.f().AllocateList<Sim::CharacterBuff>(8);
        m.f().Add(robot, c);
        Sim::Player p;
        p.EntityRef = robot;
        p.RobotType = Sim::RobotType::RapidFire;
        m.f().Add(robot, p);
    }
    // The table slot is static and outlives the fixture, so it is emptied here rather than left
    // for the next test.
    ~RapidFireMatch() override { Tables::Clear(); }
    combattest::Match m;
    EntityRef robot;
    Sim::Character& C() { return *m.f().Get<Sim::Character>(robot); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(robot); }
    // Puts the buff straight into the list. The cut is in seconds: 1 on an 8 s cooldown lowers the
    // slot's fraction by 1/8.
    void Passive(FP cut) {
        Sim::CharacterBuff b;
        b.Type = Sim::CharacterBuffType::RapidFirePassive;
        b.Value = cut;
        m.f().ResolveList(C().Buffs()).Add(b);
    }
    // Calls the hook once per action and expects the value it is handed to stay 5, since the
    // passive changes cooldowns and not the hit. The value is declared outside the loop, so a
    // change in any of the calls would show.
    void Land(Sim::SkillType type, int actions = 1) {
        Sim::SkillAction a;
        a.SkillType = type;
        FP value = FP(5);
        for (int i = 0; i < actions; ++i) Sim::Robots::Get(Sim::RobotType::RapidFire).OnSkillAffected(m.f(), C(), P(), EntityRef{}, a, value);
        EXPECT_EQ(value, FP(5));
    }
};

TEST_F(RapidFireMatch, SkillOneHitsCutSkillTwosCooldownOncePerAction) {
    struct Case {
        const char* Name;
        bool Buff;
        Sim::SkillType Type;
        int Actions;
        std::int32_t MaxCount, Count;
        FP Cooldown, Charging;  // expected slot fractions afterwards (both start at 1/2 of 8 s)
    };
    // With MaxCount 0 the plain cooldown is cut; a slot holding 1 of 2 charges has its charging
    // cooldown cut instead, and a full slot has neither. Six cuts take 4/8 down to -2/8, so the
    // result is not clamped at zero.
    const Case cases[] = {
        {"plain cooldown", true, Sim::SkillType::RobotSkill1, 1, 0, 0, Eighths(3), Eighths(4)},
        {"two actions cut twice", true, Sim::SkillType::RobotSkill1, 2, 0, 0, Eighths(2), Eighths(4)},
        {"cut past zero leaves it ready", true, Sim::SkillType::RobotSkill1, 6, 0, 0, -Eighths(2), Eighths(4)},
        {"other skills do not count", true, Sim::SkillType::RobotSkill2, 1, 0, 0, Eighths(4), Eighths(4)},
        {"no passive buff", false, Sim::SkillType::RobotSkill1, 1, 0, 0, Eighths(4), Eighths(4)},
        {"charging", true, Sim::SkillType::RobotSkill1, 1, 2, 1, Eighths(4), Eighths(3)},
        {"fully charged", true, Sim::SkillType::RobotSkill1, 1, 2, 2, Eighths(4), Eighths(4)},
    };
    for (const Case& k : cases) {
        m.f().ResolveList(C().Buffs()).Clear();
        if (k.Buff) Passive(FP(1));
        Sim::CharacterSkill& s = P().RobotSkill2;
        // The robot is shared by all rows, so the slot is reset to keep one row's charges out of
        // the next.
        s = {};
        s.ID = 20102;
        s.MaxCount = k.MaxCount;
        s.Count = k.Count;
        s.CooldownTime = s.AutoChargingCooldownTime = FP(8);
        s.Cooldown = s.AutoChargingCooldown = Eighths(4);
        Land(k.Type, k.Actions);
        EXPECT_EQ(s.Cooldown, k.Cooldown) << k.Name;
        EXPECT_EQ(s.AutoChargingCooldown, k.Charging) << k.Name;
        if (k.Actions == 6) {
            EXPECT_TRUE(s.IsReady()) << k.Name;
        }
    }
}

TEST_F(RapidFireMatch, BurstFiresEightShotsFromAlternatingBarrelsAndEnds81MsAfterTheLast) {
    SkillTableRow row;
    row.SkillID = 20101;
    row.ProjectileID = kShotRow;
    C().CurrentSkillID = 20101;
    C().CurrentSkillType = Sim::SkillType::RobotSkill1;
    // Aiming along +y leaves the barrels' sideways offset in X alone, which is what the last loop
    // checks.
    C().CurrentSkillAngle = FP::Zero;  // aim along +y; the left barrel is at -x
    C().CurrentSkillDistance = FP(6);
    const Sim::Skill& skill = *Sim::Skill::Get(20101);
    std::vector<std::int32_t> marks;
    std::vector<EntityRef> shots;
    std::int32_t exitedAt = -1;
    // Windows of 1 ms pin each shot to its exact time; starting from -1 puts time 0 inside the
    // first window. The loop runs on past the skill's end, so a stray late shot would also be
    // recorded.
    for (std::int32_t ms = 0; ms <= 800; ++ms) {
        const int before = m.f().Count<Sim::Projectile>();
        skill.OnUpdate(m.f(), &row, C(), ms - 1, ms);
        if (m.f().Count<Sim::Projectile>() > before) marks.push_back(ms);
        if (exitedAt < 0 && C().CurrentSkillID == 0) exitedAt = ms;
    }
    // Shots come 80 ms apart from 60 ms on, so the eighth is at 60 + 7 * 80 = 620 and the skill
    // ends 81 ms later, at 701.
    EXPECT_EQ(marks, (std::vector<std::int32_t>{60, 140, 220, 300, 380, 460, 540, 620}));
    EXPECT_EQ(exitedAt, 701);
    EXPECT_EQ(P().UpperTargetTime, FP::FromRaw(43230));
    std::vector<FP> xs;
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile* p) {
        EXPECT_EQ(p->ExtraType, Sim::ExtraType::Straight_RapidFire);
        xs.push_back(m.f().Get<lockstep::Transform2D>(e)->Position.X);
    });
    ASSERT_EQ(xs.size(), 8u);
    // Relies on the filter visiting projectiles in firing order: even indexes come from the left
    // barrel, odd ones from the right.
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i % 2 == 0) {
            EXPECT_LT(xs[i], -FP::_0_5) << i;
        } else {
            EXPECT_GT(xs[i], FP::_0_5) << i;
        }
    }
}

TEST_F(RapidFireMatch, DashCoversExactlyDistanceMaxAndKeepsTheLock100MsLonger) {
    SkillTableRow row;
    row.SkillID = 20102;
    row.DistanceMax.RawFP = 3 * 65536;
    C().CurrentSkillID = 20102;
    C().CurrentSkillType = Sim::SkillType::RobotSkill2;
    C().CurrentSkillAngle = FP::Zero;
    const Sim::Skill& skill = *Sim::Skill::Get(20102);
    const std::int64_t fps = m.f().Context().Settings().TicksPerSecond;
    // The tick rate is a divisor below, so the test stops here if it is not positive.
    ASSERT_GT(fps, 0);
    bool lockedAfterDash = false;
    FP reached = FP::Zero;  // the skill's end clears the distance record
    std::int32_t exitedAt = -1;
    std::int32_t previous = -1;
    for (std::int32_t t = 0; t < 30 && exitedAt < 0; ++t) {
        // Whole milliseconds, rounded down: at 30 ticks per second the times would run 0, 33, 66,
        // 100.
        const std::int32_t current = static_cast<std::int32_t>(t * 1000 / fps);
        m.f().SetNumber(100 + t);
        skill.OnUpdate(m.f(), &row, C(), previous, current);
        // Samples the lock in the 100 ms after the dash's 269 ms mark and stays true once the lock
        // has been seen.
        if (current >= 269 && current < 369) lockedAfterDash = lockedAfterDash || C().CurrentSkillPositionLock.Value;
        if (C().TraveledDistanceFromSkill > reached) reached = C().TraveledDistanceFromSkill;
        if (C().CurrentSkillID == 0) exitedAt = current;
        previous = current;
    }
    EXPECT_EQ(reached, FP(3));
    EXPECT_TRUE(lockedAfterDash);
    // A lower bound, because the end is only noticed on a tick. If the skill never ended, exitedAt
    // would still be -1 and fail here.
    EXPECT_GE(exitedAt, 369);
    EXPECT_FALSE(C().CurrentSkillPositionLock.Value);
    // On the 65536 scale this is about 0.27 plus 0.1.
    EXPECT_EQ(P().UpperTargetTime, FP::FromRaw(17685 + 6553));
}

}  // namespace

}  // namespace rapid_fire_test
