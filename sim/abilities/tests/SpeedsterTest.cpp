/*
 * Checks the Speedster's passive and its two skills in a match frame holding one character that is
 * also a player. The fixture fills static table slots and swaps the processing of skill actions
 * for a recorder, so the tests count applied events instead of watching damage. Passive tests call
 * the robot's hooks directly or through the pick-up rule, while skill tests step a script
 * millisecond by millisecond and note when shots, buff and exit happen. Recorded actions pile up
 * in a global list until it is cleared, whereas each count of the shoot sounds drains the frame's
 * events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace speedster_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

FP Eighths(int n) { return FP::FromFraction(n, 8); }

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
});
constexpr std::int32_t kShotRow = 20401;
constexpr std::int32_t kPassiveEvent = 2040002, kShotEvent = 2040110, kBoostEvent = 2040201;

// The event's ID becomes the raw value of its single action at every level, so a recorded action
// can be traced back to its event whatever the skill level. The duration is raw fixed point as
// well, 65536 to the second.
SkillEventTableRow Event(std::int32_t id, std::int64_t durationRaw) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    for (auto& level : r.ValueLevel) level = {Real(0, id)};
    r.BuffDuration = {Real(0, durationRaw)};
    return r;
}

struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
std::vector<Applied> gApplied;
// Takes the place of the action processing: no health or buff changes here, each action only
// leaves its target and raw value behind.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

struct SpeedsterMatch : ::testing::Test {
    static void SetUpTestSuite() { Sim::RegisterAbilities(); }
    SpeedsterMatch() {
        m.db.LoadJson(kPrototypes);
        ProjectileTableRow r;
        r.ID = kShotRow;
        r.Type = static_cast<std::int32_t>(Sim::ProjectileType::Straight);
        // Raw fixed point: 65536 / 4 = 16384 is a size of 0.25, and the speed below is 14 units.
        r.Size.RawFP = 65536 / 4;
        r.MoveSpeed.RawFP = 14 * 65536;
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{r});
        std::vector<SkillEventTableRow> events{Event(kPassiveEvent, 0), Event(kShotEvent, 0), Event(kBoostEvent, 2 * 65536)};
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        // The list is global, so records of the previous test would otherwise be counted in this
        // one.
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        // Installed for the whole process, not for this match alone; from here on applied actions
        // end up in gApplied.
        Sim::SetSkillActionServices(services);
        m.frame->InitializeSystems();
        robot = m.Body(FPVector2{});
        Sim::Character c;
        c.EntityRef = robot;
        c.Team = 1;
        c.BuffsPtr = m.f().AllocateList<Sim::CharacterBuff>(8);
        m.f().Add(robot, c);
        Sim::Health h;
        h.Base = h.Max = h.Current = 1000;
        m.f().Add(robot, h);
        Sim::Player p;
        p.EntityRef = robot;
        p.RobotType = Sim::RobotType::Speedster;
        m.f().Add(robot, p);
    }
    ~SpeedsterMatch() override {
        Sim::RegisterAbilities();
        Sim::Diagnostics::ResetLogOnce();
        // The table slots are static and would carry this fixture's rows into later tests of the
        // same process.
        Tables::Clear();
    }
    combattest::Match m;
    EntityRef robot;
    Sim::Character& C() { return *m.f().Get<Sim::Character>(robot); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(robot); }
    static const Sim::Robots::Base& robotHooks() { return Sim::Robots::Get(Sim::RobotType::Speedster); }
    // The buff's Value names the event as a whole number, FP(event), unlike the recorded action
    // values, which carry the ID in their raw bits. The empty NullableFP gives the buff no
    // duration.
    void GivePassive(std::int32_t event) {
        Sim::AddBuff(m.f(), C(), BT::SpeedsterPassive, robot, NullableFP(), FP(event), 20400, 1, 0);
    }
    int Shoots() {
        int n = 0;
        // Taking the events empties the queue, so each call counts only the sounds since the call
        // before.
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == Sim::EventTransformSoundEventByType::ID)
                n += static_cast<Sim::EventTransformSoundEventByType&>(*ev).SoundType == Sim::SoundType::Speedster_Skill_00_Shoot;
        return n;
    }
    // Plays the skill in ticks of one millisecond; the exit's current time, -1 without one.
    std::int32_t Play(const SkillTableRow& row, Sim::SkillType type, std::vector<std::int32_t>* shotMarks = nullptr) {
        // Puts the character into the state of a running skill. CurrentSkillID doubles as the exit
        // sign, since the script sets it to 0 when it ends.
        C().CurrentSkillID = row.SkillID;
        C().CurrentSkillGradeID = row.SkillGradeID;
        C().CurrentSkillType = type;
        C().CurrentSkillLevel = 1;
        C().CurrentSkillAngle = FP::Zero;  // along +y; the left barrel is at -x
        C().CurrentSkillDistance = FP(6);
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        for (std::int32_t ms = 0; ms <= 1000; ++ms) {
            const int before = m.f().Count<Sim::Projectile>();
            // The script gets the previous and the current time. Starting with -1 and 0 lets
            // something due at 0 ms fall inside the first step.
            skill.OnUpdate(m.f(), &row, C(), ms - 1, ms);
            // Notes the millisecond once, even if several projectiles appear in it, and does so
            // before the exit test, so a shot in the last step still counts.
            if (shotMarks && m.f().Count<Sim::Projectile>() > before) shotMarks->push_back(ms);
            if (C().CurrentSkillID == 0) return ms;
            // Samples the buff one step before 50 ms, to show that it was not there too early.
            if (ms == 49) boostBefore = FindBoost() != nullptr;
        }
        return -1;
    }
    Sim::CharacterBuff* FindBoost() {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(), BT::SpeedsterSkill2, b) ? b : nullptr;
    }
    bool boostBefore = false;
};

// ---- the passive ----

TEST_F(SpeedsterMatch, EveryPickUpAndEveryKillOrKnockdownRunsThePassiveEventOnce) {
    GivePassive(kPassiveEvent);
    // Through the combat rules' pick-up, for items of every kind.
    for (Sim::ItemType type : {Sim::ItemType::HealKit, Sim::ItemType::Shield, Sim::ItemType::Grimoire}) Sim::OnGetItem(m.f(), P(), type, 1);
    EXPECT_EQ(Count(robot, kPassiveEvent), 3);
    EXPECT_EQ(Shoots(), 3);
    // The hook runs once with each value of its last flag, and both must apply the event: 3
    // pick-ups + 2 = 5 records. The sounds were drained above, so only 2 are new.
    robotHooks().OnKilled(m.f(), C(), P(), EntityRef{}, Sim::SkillType::RobotSkill1, true);
    robotHooks().OnKilled(m.f(), C(), P(), EntityRef{}, Sim::SkillType::RobotSkill1, false);
    EXPECT_EQ(Count(robot, kPassiveEvent), 5);
    EXPECT_EQ(Shoots(), 2);
}

TEST_F(SpeedsterMatch, WithoutThePassiveBuffOrItsEventRowNothingIsApplied) {
    Sim::Robots::Speedster::OnGetItem(m.f(), C());
    robotHooks().OnKilled(m.f(), C(), P(), EntityRef{}, Sim::SkillType::RobotSkill1, false);
    EXPECT_TRUE(gApplied.empty());
    EXPECT_EQ(Shoots(), 0);
    // A Value that names no event row: one error line, nothing applied.
    GivePassive(999);
    Sim::Robots::Speedster::OnGetItem(m.f(), C());
    EXPECT_TRUE(gApplied.empty());
}

TEST_F(SpeedsterMatch, UpdateShowsThePassiveEffectBuff) {
    Sim::AddBuff(m.f(), C(), BT::SpeedsterPassiveEffect, robot, NullableFP(FP(2)), FP::Zero, 20400, 0, 0);
    robotHooks().OnUpdate(m.f(), C(), P());
    Sim::CharacterBuff* b = nullptr;
    // Must be an ASSERT, because b stays null when the buff is missing and is read next.
    ASSERT_TRUE(Sim::TryGetBuff(m.f(), C(), BT::SpeedsterPassiveEffect, b));
    EXPECT_TRUE(b->IsActiveEffectDisplay);
}

TEST_F(SpeedsterMatch, SkillOneActionsCutSkillTwosCooldown) {
    struct Case {
        const char* Name;
        Sim::SkillType Type;
        std::int32_t MaxCount, Count;
        FP Cooldown, Charging;  // slot fractions afterwards (both start at 1/2 of 8 s)
    };
    // The buff's value of 1 is a cut in seconds: on a cooldown of 8 s that is 1/8 of the slot, so
    // 4/8 becomes 3/8. A slot with MaxCount above 0 has its charging fraction cut instead, and not
    // once Count has reached MaxCount. Skill 2's own hits cut nothing.
    const Case cases[] = {
        {"plain cooldown", Sim::SkillType::RobotSkill1, 0, 0, Eighths(3), Eighths(4)},
        {"skill 2's own hits", Sim::SkillType::RobotSkill2, 0, 0, Eighths(4), Eighths(4)},
        {"charging", Sim::SkillType::RobotSkill1, 2, 1, Eighths(4), Eighths(3)},
        {"fully charged", Sim::SkillType::RobotSkill1, 2, 2, Eighths(4), Eighths(4)},
    };
    Sim::AddBuff(m.f(), C(), BT::SpeedsterPassiveEffect2, robot, NullableFP(), FP(1), 20400, 0, 0);
    for (const Case& k : cases) {
        Sim::CharacterSkill& s = P().RobotSkill2;
        // Wipes what the previous case left, as all cases share the player's one slot.
        s = {};
        s.ID = 20402;
        s.MaxCount = k.MaxCount;
        s.Count = k.Count;
        s.CooldownTime = s.AutoChargingCooldownTime = FP(8);
        s.Cooldown = s.AutoChargingCooldown = Eighths(4);
        Sim::SkillAction a;
        a.SkillType = k.Type;
        FP value = FP(5);
        robotHooks().OnSkillAffected(m.f(), C(), P(), EntityRef{}, a, value);
        // The hook receives the value by reference, and the cut must leave it alone.
        EXPECT_EQ(value, FP(5)) << k.Name;
        EXPECT_EQ(s.Cooldown, k.Cooldown) << k.Name;
        EXPECT_EQ(s.AutoChargingCooldown, k.Charging) << k.Name;
    }
}

// ---- skills ----

TEST_F(SpeedsterMatch, SkillOneFiresTwoShots100MsApartLeftThenRightAndEndsAt351) {
    SkillTableRow row;
    row.SkillID = 20401;
    row.SkillGradeID = 204011;
    row.ProjectileID = kShotRow;
    row.Event = {kShotEvent};
    std::vector<std::int32_t> marks;
    EXPECT_EQ(Play(row, Sim::SkillType::RobotSkill1, &marks), 351);
    EXPECT_EQ(marks, (std::vector<std::int32_t>{0, 100}));
    // 22925 / 65536 is just under 0.35 s.
    EXPECT_EQ(P().UpperTargetTime, FP::FromRaw(22925));
    std::vector<FP> xs;
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile* p) {
        EXPECT_EQ(p->ExtraType, Sim::ExtraType::Straight_Speedster);
        EXPECT_EQ(p->Actions[0].Value.RawValue, kShotEvent);
        xs.push_back(m.f().Get<lockstep::Transform2D>(e)->Position.X);
    });
    ASSERT_EQ(xs.size(), 2u);
    // 26214 / 65536 is 0.4, so the shots start 0.4 to the left and then 0.4 to the right. Play
    // runs no system that could move them, so these are still the spawn positions.
    EXPECT_EQ(xs[0], -FP::FromRaw(26214));
    EXPECT_EQ(xs[1], FP::FromRaw(26214));
}

TEST_F(SpeedsterMatch, SkillTwoBuffsAt50ForTheFirstActionsDurationAndEndsAt100) {
    SkillTableRow row;
    row.SkillID = 20402;
    row.SkillGradeID = 204020;
    row.Event = {kBoostEvent};
    EXPECT_EQ(Play(row, Sim::SkillType::RobotSkill2), 100);
    EXPECT_FALSE(boostBefore);
    const Sim::CharacterBuff* boost = FindBoost();
    ASSERT_NE(boost, nullptr);
    // Both times come from the event's BuffDuration, 2 * 65536 raw = 2 s.
    EXPECT_EQ(boost->Time, NullableFP(FP(2)));
    EXPECT_EQ(boost->SubTime, FP(2));
    EXPECT_EQ(boost->SkillID, -1);
    EXPECT_EQ(Count(robot, kBoostEvent), 1);
    // Without an event row the step is skipped and the skill still ends.
    Sim::RemoveBuff(m.f(), C(), BT::SpeedsterSkill2);
    // The removed buff and the cleared list make the checks below see only the second run.
    gApplied.clear();
    row.Event = {};
    EXPECT_EQ(Play(row, Sim::SkillType::RobotSkill2), 100);
    EXPECT_EQ(FindBoost(), nullptr);
    EXPECT_TRUE(gApplied.empty());
}

}  // namespace

}  // namespace speedster_test
