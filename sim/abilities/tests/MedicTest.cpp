/*
 * Checks the Medic's cooldown passive, its aiming hook and its two skills. The MedicDuel fixture
 * installs the static tables, loads the projectile prototype, opens a match with teams and spawns
 * a Medic that holds its passive. Play then drives a skill's OnUpdate one millisecond at a time
 * until the skill clears CurrentSkillID, and its callback lets a test observe the state between
 * steps. Table-driven tests here share one match across their cases, so the order of the cases and
 * the values reset at the top of each loop matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace medic_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
// These ids join the tables: a skill row lists them in Event, and the event table has to hold a
// row with the same id.
constexpr std::int32_t kShotEvent = 2090101, kPulseEvent = 2090201;
constexpr std::int32_t kShotRow = 20901;

Real R(std::int64_t raw) { return Real(0, raw); }

// InstallTables supplies the shot's numbers, but the entity itself is made from a prototype, so
// the fixture loads this text before it plays the shot.
const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
});

void InstallTables() {
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::MedicPassive, BT::MoveSpeedUp}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    SkillTableRow shot;
    shot.SkillID = 20901;
    shot.Grade = 1;
    shot.SkillGradeID = 209011;
    shot.Cooldown = R(5 * kOne);
    shot.DistanceMax = R(12 * kOne);
    // Key into the projectile table. It happens to equal the shot's SkillID, but the two are
    // looked up in different tables.
    shot.ProjectileID = kShotRow;
    shot.Event = {kShotEvent};
    SkillTableRow pulse;
    pulse.SkillID = 20902;
    pulse.Grade = 0;
    pulse.SkillGradeID = 209020;
    pulse.Cooldown = R(14 * kOne);
    pulse.MarkerSize = R(4 * kOne);
    pulse.Event = {kPulseEvent};
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{shot, pulse});
    // Builds an event row with one effect and the same value at every level, so results don't
    // depend on CurrentSkillLevel. Value and duration are raw fixed-point numbers.
    auto event = [](std::int32_t id, std::int32_t type, std::int64_t value, std::int64_t duration) {
        SkillEventTableRow e;
        e.EventID = id;
        e.TypeID = {type};
        e.EffectType = {Enums::Effect{}};
        for (auto& level : e.ValueLevel) level = {R(value)};
        e.BuffDuration = {R(duration)};
        return e;
    };
    // The shot deals 100 at once. The pulse gives kOne / 5, about 0.2, for 2 seconds, and shows up
    // as MoveSpeedUp in the pulse test.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(
        std::vector<SkillEventTableRow>{event(kShotEvent, 1, 100 * kOne, 0), event(kPulseEvent, 103, kOne / 5, 2 * kOne)});
    ProjectileTableRow p;
    p.ID = kShotRow;
    p.Type = static_cast<std::int32_t>(Sim::ProjectileType::Straight);
    p.Size.RawFP = kOne / 4;
    p.MoveSpeed.RawFP = 15 * kOne;
    // Half a second. The shot test expects exactly this as the projectile's Time, so the two must
    // change together.
    p.LifeTime.RawFP = kOne / 2;
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{p});
}

// The Medic (a player of team 1 at the origin, facing +y, holding its passive; skill 2 at half of
// its 10 s cooldown) and the characters a duel adds.
struct MedicDuel : ::testing::Test, unittest::UnitMatch {
    MedicDuel() {
        body.HP = kHP;
        body.MoveSpeed = FP(5);
        body.SetTeam = true;
        body.Dress = [](Sim::Player& p) {
            p.PlayerRef = Sim::kNoPlayerRef;
            p.RobotType = Sim::RobotType::Medic;
            p.RobotSkill1.ID = 20901;
            p.RobotSkill1.Grade = 1;
            p.RobotSkill2.ID = 20902;
            // The slot keeps its cooldown as a fraction of CooldownTime: 0.5 of 10 leaves 5
            // seconds, the starting point of the cooldown cases.
            p.RobotSkill2.CooldownTime = FP(10);
            p.RobotSkill2.Cooldown = FP::_0_5;
        };
        InstallTables();
        m.db.LoadJson(kPrototypes);
        Open({.Teams = true});
        medic = Spawn(V(0, 0), 1, true);
        // The passive needs a live character to hold it, so it is added after Spawn, with no time
        // limit.
        Sim::AddBuff(m.f(), C(medic), BT::MedicPassive, medic, NullableFP(), FP::Zero, 20900, 0, 0);
    }
    EntityRef medic;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = false) { return AddUnit(at, team, player); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(medic); }
    // Counts from kHP, which holds for units spawned with the fixture's body options. The entity
    // must still have its Health, as the result of Get is used unchecked.
    std::int32_t Loss(EntityRef e) { return kHP - m.f().Get<Sim::Health>(e)->Current; }
    // Turns the stored fraction back into seconds, for example 0.5 * 10 = 5. The multiplication
    // brings small rounding errors with it.
    FP Skill2Left() { return P().RobotSkill2.Cooldown * P().RobotSkill2.CooldownTime; }
    // Plays the row in steps of one millisecond; before(ms) runs ahead of each step. The exit's
    // millisecond, -1 without one in 1 s.
    template <typename Before>
    std::int32_t Play(std::int32_t gradeId, Sim::SkillType type, Before before) {
        const SkillTableRow* row = Tables::Skill()->GetBySkillGradeID(gradeId);
        Sim::Character& c = C(medic);
        // The skill comes from the row, but the slot type comes from the caller, so a test can
        // play skill 1's row as if the second slot had fired it.
        c.CurrentSkillID = row->SkillID;
        c.CurrentSkillGradeID = gradeId;
        c.CurrentSkillType = type;
        c.CurrentSkillLevel = 1;
        // -102944 / 65536 is about -1.5708, a quarter turn away from angle zero, which points to
        // +y.
        c.CurrentSkillAngle = FP::FromRaw(-102944);  // towards +x
        const Sim::Skill& skill = *Sim::Skill::Get(row->SkillID);
        for (std::int32_t ms = 0; ms <= 1000; ++ms) {
            before(ms);
            // The step covers ms - 1 to ms and runs after the callback. Something a test first
            // notices in before(ms) was therefore done by step ms - 1.
            skill.OnUpdate(m.f(), row, C(medic), ms - 1, ms);
            if (C(medic).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
};

// ---- the passive ----

// The shot's actions are skill 1's whatever slot fired them; each target they damage cuts skill
// 2's cooldown once.
TEST_F(MedicDuel, TwoDamagedTargetsCutTheCooldownTwice) {
    struct Case {
        const char* Name;
        std::int16_t Grade;
        bool Passive;
        std::int32_t Targets;
        FP Left;  // of skill 2's 5 s
    };
    // One target takes a second off at grade 1, so two leave 5 - 2 = 3. At grade 4 each takes two,
    // leaving 5 - 4 = 1. The row without the passive has to stay last, because the loop removes
    // the buff and never gives it back.
    const Case cases[] = {
        {"one target", 1, true, 1, FP(4)},
        {"two targets", 1, true, 2, FP(3)},
        {"two targets at grade 4", 4, true, 2, FP(1)},
        {"without the passive", 1, false, 2, FP(5)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // The cases share one Medic, so grade and cooldown are set again before each of them.
        P().RobotSkill1.Grade = k.Grade;
        P().RobotSkill2.Cooldown = FP::_0_5;
        if (!k.Passive) Sim::RemoveBuff(m.f(), C(medic), BT::MedicPassive);
        // Played from the skill-2 slot: the actions still say skill 1.
        std::vector<Sim::SkillAction> actions;
        Play(209011, Sim::SkillType::RobotSkill2, [&](std::int32_t ms) {
            // The shot leaves in step 100, so 101 is the first callback that can find it.
            if (ms != 101) return;
            m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) {
                // Takes a copy of the first action of the first projectile met. One is enough, as
                // the shot's row lists a single event.
                if (actions.empty()) actions.assign(std::begin(p->Actions), std::begin(p->Actions) + 1);
            });
        });
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].SkillType, Sim::SkillType::RobotSkill1);
        // The targets stand at y = 30, far from the shot's line along +x. The copied actions are
        // applied to them by hand, so the projectile's flight plays no part in the count.
        for (std::int32_t i = 0; i < k.Targets; ++i) {
            const EntityRef target = Spawn(V(3 + 3 * i, 30), 2);
            Sim::ProcessSkillActions(m.f(), C(target), medic, actions);
            EXPECT_EQ(Loss(target), 100);
        }
        // (The slot keeps a fraction of its 10 s: a few raw units of rounding.)
        EXPECT_NEAR(static_cast<double>(Skill2Left().RawValue), static_cast<double>(k.Left.RawValue), 16.0);
        // Damage of another slot never counts.
        const EntityRef other = Spawn(V(-3, 30), 2);
        const FP before = Skill2Left();
        // Goes straight to the damage hook with the Medic as source and skill 2 as the slot, so
        // the slot is the one thing that can keep the cooldown unchanged while the passive is
        // held.
        Sim::OnDamaged(m.f(), C(other), medic, 10, Sim::SkillType::RobotSkill2);
        EXPECT_EQ(Skill2Left(), before);
    }
}

// ---- aiming ----

TEST_F(MedicDuel, AimingSkillOneTurnsTheRobotAndAnythingElseFreesIt) {
    using A = Sim::AimingEventType;
    using F = Sim::FireState;
    struct Step {
        const char* Name;
        A Event;
        F State;
        bool Locked;
    };
    // The steps run in order on one Medic, and each starts with the lock the step before left. The
    // release and the new aim both follow a locked step, so they prove that the lock is taken off
    // and not merely absent.
    const Step steps[] = {
        {"skill 1 aimed", A::Aiming, F::RobotSkill1, true},
        {"released", A::AimingEnd, F::RobotSkill1, false},
        {"skill 1 again", A::Aiming, F::RobotSkill1, true},
        {"a new aim begins", A::AimingBegin, F::RobotSkill1, false},
        {"skill 2 aimed", A::Aiming, F::RobotSkill2, false},
        {"a pilot skill aimed", A::Aiming, F::PilotSkill1, false},
    };
    const Sim::Robots::Base& hooks = Sim::Robots::Get(Sim::RobotType::Medic);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        // Angles and rotation start from known, different values in each step: 1, 2 and 0.
        // RotationLock and UpperTargetTime are left alone on purpose of the sequence.
        P().AimingAngle = FP::One;
        P().UpperAngle = FP(2);
        m.f().Get<lockstep::Transform2D>(medic)->Rotation = FP::Zero;
        hooks.OnAiming(m.f(), C(medic), P(), s.Event, s.State);
        EXPECT_EQ(C(medic).RotationLock.Value, s.Locked);
        // While locked, the body takes the aiming angle of 1. Otherwise it must stay at the 0 set
        // above.
        EXPECT_EQ(m.f().Get<lockstep::Transform2D>(medic)->Rotation, s.Locked ? FP::One : FP::Zero);
        // Not reset in the loop, so the zero expected after a locked step shows that the hook
        // clears the time as well.
        EXPECT_EQ(P().UpperTargetTime, s.Locked ? FP::One : FP::Zero);
        EXPECT_EQ(P().UpperAngle, s.Locked ? FP::Zero : FP(2));
    }
}

// ---- skills ----

TEST_F(MedicDuel, SkillOneShootsAt100WithoutADistanceAndEndsAt300) {
    bool locked = true;
    std::int32_t firedAt = -1;
    const std::int32_t exit = Play(209011, Sim::SkillType::RobotSkill1, [&](std::int32_t ms) {
        // Samples 1 to 299 show the state after steps 0 to 298, so the lock must be there from the
        // first step. Callback 0 is skipped because no step has run yet.
        if (ms >= 1 && ms < 300 && !C(medic).RotationLock.Value) locked = false;
        // Records ms - 1, since the projectile is first counted one callback after the step that
        // made it.
        if (firedAt < 0 && m.f().Count<Sim::Projectile>() > 0) firedAt = ms - 1;
    });
    EXPECT_EQ(exit, 300);
    EXPECT_EQ(firedAt, 100);
    EXPECT_TRUE(locked);
    EXPECT_FALSE(C(medic).RotationLock.Value);
    EXPECT_EQ(m.f().Get<lockstep::Transform2D>(medic)->Rotation, FP::FromRaw(-102944));
    // This loop would check nothing if no projectile existed. The firedAt check above rules that
    // out.
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile* p) {
        EXPECT_EQ(p->ExtraType, Sim::ExtraType::Straight_Medic_Skill1);
        EXPECT_EQ(p->Time, FP::_0_5);  // the row's life time: no distance was given
        // Play drives the skill alone and no projectile movement, so 200 ms after the shot the
        // position is still the one it was created at.
        EXPECT_EQ(m.f().Get<lockstep::Transform2D>(e)->Position, V(0, 0));  // no offset
    });
}

TEST_F(MedicDuel, ThePulseReachesTheMedicAndItsAlliesInRangeOnly) {
    // The pulse's MarkerSize is 4: the ally at 3 is inside and the one at 6 outside. The enemy is
    // also at distance 3, so its team is what excludes it.
    const EntityRef ally = Spawn(V(3, 0), 1);
    const EntityRef farAlly = Spawn(V(6, 0), 1);
    const EntityRef enemy = Spawn(V(0, 3), 2);
    bool lockedWhilePlaying = true;
    const std::int32_t exit = Play(209020, Sim::SkillType::RobotSkill2, [&](std::int32_t ms) {
        // Both locks must hold at every sample; losing either one counts as a failure.
        if (ms >= 1 && ms < 400 && !(C(medic).CurrentSkillPositionLock.Value && C(medic).CurrentSkillRotationLock.Value)) lockedWhilePlaying = false;
    });
    EXPECT_EQ(exit, 400);
    EXPECT_TRUE(lockedWhilePlaying);
    auto speedy = [&](EntityRef e) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(e), BT::MoveSpeedUp, b);
    };
    EXPECT_TRUE(speedy(medic));
    EXPECT_TRUE(speedy(ally));
    EXPECT_FALSE(speedy(farAlly));
    EXPECT_FALSE(speedy(enemy));
    std::vector<std::int32_t> effects;
    Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) { effects.push_back(e.Type); });
    // The list also fixes the order. Two characters receive the speed buff, and two effects of
    // type 8 follow the first one.
    EXPECT_EQ(effects, (std::vector<std::int32_t>{429, 8, 8}));
}

TEST_F(MedicDuel, ThePulseOfACharacterWithoutATransformEndsAtOnce) {
    m.f().Remove<lockstep::Transform2D>(medic);
    // Exit 0 means the very first step ended the skill, well before the usual 400, and -1 would
    // mean it never ended.
    EXPECT_EQ(Play(209020, Sim::SkillType::RobotSkill2, [](std::int32_t) {}), 0);
}

}  // namespace

}  // namespace medic_test
