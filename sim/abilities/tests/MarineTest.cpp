/*
 * Checks the Marine's strike, its damage-over-time buff and its water passive in small staged
 * matches. A test builds a MarineDuel, whose constructor fills the static tables and spawns the
 * Marine, and then adds other characters with Spawn. The strike tests drive the skill's OnUpdate
 * one millisecond at a time through PlayStrike, the damage-over-time tests run whole ticks with
 * CharacterSystemUpdate, and the passive test calls the buff's hook directly. The duel is a local
 * object, so the table-driven tests make a new one for each case and no character or buff carries
 * over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace marine_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

// Raw fixed-point value of 1: table numbers and FP::FromRaw count in 1/65536, so 100 * kOne means
// 100.
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
constexpr std::int32_t kStrikeEvent = 2050101;
// A probe type whose damage hook cleanses its holder (a reaction to the damage that takes the
// damage-over-time entry away in the middle of its walk).
constexpr auto kCleanseOnHit = static_cast<BT>(2059901);

Real R(std::int64_t raw) { return Real(0, raw); }

class CleanseOnHit : public Sim::Buff {
public:
    void OnDamageTaken(Sim::Frame& f, Sim::CharacterBuff&, Sim::DamageInfo& damage) const override {
        // The holder is looked up from the damage, and a target without a Character is left alone.
        // Cleanse runs inside the damage call, so the caller's own buff entry may be gone when the
        // call returns.
        if (Sim::Character* owner = f.TryGet<Sim::Character>(damage.Target)) Sim::Cleanse(f, *owner);
    }
};
// The number must stay equal to kCleanseOnHit: the test adds the buff by that constant, and this
// registration is what ties the class to it.
RK_REGISTER_BUFF(CleanseOnHit, 2059901);

void InstallTables() {
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::MarinePassive, BT::MarineDOTAttack, BT::MoveSpeedUp}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        // The damage-over-time row alone can be cleansed. The cleanse test relies on this: Cleanse
        // has to take that entry and leave MoveSpeedUp in the list.
        r.Cleansable = type == BT::MarineDOTAttack;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<SkillTableRow> rows;
    // The four grades get the same numbers, so the later window of grade 4 comes from the skill's
    // code and not from the table.
    for (std::int16_t grade = 1; grade <= 4; ++grade) {
        SkillTableRow r;
        r.SkillID = 20501;
        r.Grade = grade;
        // PlayStrike rebuilds this key with the same formula, for example 205014 for grade 4, so
        // the two must change together.
        r.SkillGradeID = 20501 * 10 + grade;
        r.Cooldown = R(5 * kOne);
        r.MarkerSize = R(2 * kOne);
        r.DistanceMin = R(2 * kOne);
        r.DistanceMax = R(3 * kOne);
        r.Event = {kStrikeEvent};
        rows.push_back(r);
    }
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(rows));
    SkillEventTableRow strike;
    strike.EventID = kStrikeEvent;
    strike.TypeID = {1};
    strike.EffectType = {Enums::Effect{}};
    // Every level carries the same value, so a strike costs 100 health whatever CurrentSkillLevel
    // is.
    for (auto& level : strike.ValueLevel) level = {R(100 * kOne)};
    strike.BuffDuration = {R(0)};
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{strike});
}

// The Marine (a player of team 1 at the origin, facing +y) and the characters a duel adds.
struct MarineDuel : unittest::UnitMatch {
    MarineDuel() {
        // The options in body have to be complete before Spawn runs at the end of this
        // constructor, because Spawn copies them for the new unit.
        body.FireList = true;
        body.MoveSpeed = FP(5);
        body.SetTeam = true;
        body.Dress = [](Sim::Player& p) {
            p.PlayerRef = Sim::kNoPlayerRef;
            p.RobotType = Sim::RobotType::Marine;
        };
        InstallTables();
        Open({.Teams = true});
        marine = Spawn(V(0, 0), 1, true);
    }
    EntityRef marine;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = false, std::int32_t hp = kHP) {
        // Works on a copy, so the player flag and health of one unit don't leak into the next one.
        unittest::BodyOptions spec = body;
        spec.Player = player;
        spec.HP = hp;
        return AddUnit(at, team, spec);
    }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(marine); }
    void Place(EntityRef e, FPVector2 at) {
        // The position is written straight into the component, so the frame has to be told of the
        // move separately with MarkMoved.
        m.f().Get<lockstep::Transform2D>(e)->Position = at;
        m.f().MarkMoved(e);
    }
    // Starts skill 1 at the grade and plays it in steps of one millisecond, calling each(ms)
    // before each step; the millisecond of the exit, -1 without one within 1 s.
    template <typename Each>
    std::int32_t PlayStrike(std::int16_t grade, Each each) {
        const SkillTableRow* row = Tables::Skill()->GetBySkillGradeID(20501 * 10 + grade);
        Sim::Character& c = C(marine);
        // Sets by hand the state of a cast in progress, so no input or cooldown is involved.
        // CurrentSkillID must not be 0 here, since 0 is how the loop below recognises the exit.
        c.CurrentSkillID = 20501;
        c.CurrentSkillGradeID = row->SkillGradeID;
        c.CurrentSkillType = Sim::SkillType::RobotSkill1;
        c.CurrentSkillLevel = 1;
        c.CurrentSkillAngle = FP::Zero;
        const Sim::Skill& skill = *Sim::Skill::Get(20501);
        for (std::int32_t ms = 0; ms <= 1000; ++ms) {
            each(ms);
            // One step covers the time from ms - 1 to ms, so the first call gets -1 and 0. The
            // callback has already run, so what it moves is seen by this very step, and what it
            // reads was left by the step before.
            skill.OnUpdate(m.f(), row, C(marine), ms - 1, ms);
            if (C(marine).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
    Sim::CharacterBuff* Dot(EntityRef holder) {
        Sim::CharacterBuff* b = nullptr;
        // Null when the holder has no such entry. Tests ask again after an update instead of
        // keeping the pointer, because the update may have removed or shifted entries.
        return Sim::TryGetBuff(m.f(), C(holder), BT::MarineDOTAttack, b) ? b : nullptr;
    }
};

// ---- skill 1 ----

// A character stepped into the strike's rectangle for one millisecond only is struck exactly
// when that millisecond lies in the window: 169-569 ms at grades 1-3, 249-649 ms at grade 4.
TEST(MarineStrike, StrikesFromTheLungesEndUntilTheWindowCloses) {
    struct Case {
        std::int16_t Grade;
        std::int32_t At;
        bool Struck;
    };
    // The rows sit on both sides of each edge: at grade 1, 168 misses and 169 hits, 569 hits and
    // 570 misses. Grade 4 shifts both edges by 80 ms and keeps the window's length.
    const Case cases[] = {
        {1, 168, false}, {1, 169, true}, {1, 400, true}, {1, 569, true}, {1, 570, false},
        {3, 169, true},  {3, 569, true}, {4, 248, false}, {4, 249, true}, {4, 649, true}, {4, 650, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << k.Grade << " at " << k.At);
        MarineDuel d;
        const EntityRef enemy = d.Spawn(V(20, 0), 2);
        // The enemy waits at (20, 0), out of reach, and stands at (0, 2) for one step only. A hit
        // therefore proves that this single millisecond was inside the window.
        const std::int32_t exit = d.PlayStrike(k.Grade, [&](std::int32_t ms) { d.Place(enemy, ms == k.At ? V(0, 2) : V(20, 0)); });
        // The exit comes 10 ms after the last striking millisecond: 569 gives 579 and 649 gives
        // 659.
        EXPECT_EQ(exit, k.Grade == 4 ? 659 : 579);
        EXPECT_EQ(d.HP(enemy), k.Struck ? kHP - 100 : kHP);
    }
}

TEST(MarineStrike, EachCharacterIsStruckOnceAndOnlyCollidableOnes) {
    MarineDuel d;
    const EntityRef enemy = d.Spawn(V(0, 2), 2);
    // Stands close to the enemy and inside the strike's reach, so its team is what spares it. The
    // next two are enemies spared by their place, one to the side and one behind.
    const EntityRef ally = d.Spawn(FPVector2{FP::_0_5, FP(2)}, 1);
    const EntityRef aside = d.Spawn(V(3, 2), 2);
    const EntityRef behind = d.Spawn(V(0, -2), 2);
    d.PlayStrike(1, [](std::int32_t) {});
    // The enemy stays in the rectangle for the whole window of 401 steps and still loses 100 once,
    // so the skill must remember whom it has struck.
    EXPECT_EQ(d.HP(enemy), kHP - 100);
    EXPECT_EQ(d.HP(ally), kHP);
    EXPECT_EQ(d.HP(aside), kHP);
    EXPECT_EQ(d.HP(behind), kHP);
    std::vector<std::int32_t> effects;
    Sim::ForEach(d.m.f().Global()->Effects, [&](Sim::Effect& e) { effects.push_back(e.Type); });
    EXPECT_EQ(effects, (std::vector<std::int32_t>{148, 124}));
    EXPECT_TRUE(d.C(d.marine).CurrentSkillPositionLock.Value == false);
    EXPECT_EQ(d.P().UpperTargetTime, FP::FromRaw(39300));
}

// The lunge runs DistanceMin in the lunge time along the aim and stops at once when another
// collidable character touches the Marine; the strike comes on time either way.
TEST(MarineStrike, TheLungeStopsAtTheFirstBodyInTheWay) {
    struct Case {
        const char* Name;
        std::int32_t Team;  // of the body beside the Marine; 0: none
        bool Stopped;
    };
    const Case cases[] = {{"nothing in the way", 0, false}, {"an enemy", 2, true}, {"an ally", 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        MarineDuel d;
        EntityRef body;
        // 60000 raw is about 0.92 units straight ahead, near enough to touch the Marine from the
        // start.
        if (k.Team != 0) body = d.Spawn(FPVector2{FP::Zero, FP::FromRaw(60000)}, k.Team);
        std::vector<FPVector2> velocities;
        bool lockedWhileLunging = true;
        d.PlayStrike(1, [&](std::int32_t ms) {
            // The callback sees the velocity the previous step left, so samples 1 to 169 belong to
            // steps 0 to 168, the lunge before the first striking step. That makes 169 samples.
            if (ms >= 1 && ms <= 169) velocities.push_back(d.C(d.marine).Velocity);
            if (ms >= 1 && ms < 579 && !d.C(d.marine).CurrentSkillPositionLock.Value) lockedWhileLunging = false;
        });
        ASSERT_EQ(velocities.size(), 169u);
        // The expected speed is DistanceMin (2) over the lunge time, passed through the same
        // correction helper. Leaving the correction out could miss the exact comparison below by a
        // few raw units.
        FP speed = FP(2) / Sim::Robots::Marine::Q_MoveTimeNormal;
        Sim::Utilities::TryCorrectMoveSpeedError(d.m.f(), &d.C(d.marine), FP(2), speed);
        const FPVector2 expected = k.Stopped ? FPVector2{} : FPVector2{FP::Zero, speed};
        // The comparison covers the first sample too, so a blocked Marine must have no velocity
        // from step 0 on, not just after a short move.
        for (const FPVector2& v : velocities) EXPECT_EQ(v, expected);
        EXPECT_TRUE(lockedWhileLunging);
        if (k.Team == 2) {
            EXPECT_EQ(d.HP(body), kHP - 100);  // struck on time all the same
        }
    }
}

// ---- the damage over time ----

TEST(MarineDot, FiveStepsFirstOnTheFirstUpdateThenEveryTenthOfASecond) {
    struct Case {
        const char* Name;
        std::int64_t SubTimeBefore;  // raw SubTime of the entry before the update
        std::int32_t StepsBefore;
        std::int32_t Steps;  // dealt by this update
    };
    // The rows fit a clock that gains a tick of 2184 raw, deals a step while it is not negative
    // and pays 6553 for each. From 0 it reaches 2184, deals one step and ends at -4369. From -4369
    // it reaches -2185 and deals none. From 13106 it reaches 15290 and deals three.
    const Case cases[] = {
        {"first update", 0, 0, 1},
        {"between steps", -4369, 1, 0},
        {"due again", -2184, 1, 1},
        {"a long tick covers three", 2 * 6553, 0, 3},
        {"never past five", 100 * kOne, 1, 4},
        {"all five done", 100 * kOne, 5, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        MarineDuel d;
        const EntityRef victim = d.Spawn(V(3, 3), 2);
        // The value is one raw unit below 10, so a loss of 10 per step shows rounding up. Cutting
        // the fraction off would give 9.
        Sim::CharacterBuff* dot = Sim::AddBuff(d.m.f(), d.C(victim), BT::MarineDOTAttack, d.marine, NullableFP(FP(2)), FP::FromRaw(10 * kOne - 1),
                                               20501, 0, 0);
        ASSERT_NE(dot, nullptr);
        dot->SubTime = FP::FromRaw(k.SubTimeBefore);
        dot->SubValue = k.StepsBefore;
        Sim::CharacterSystemUpdate(d.m.f());
        EXPECT_EQ(d.HP(victim), kHP - 10 * k.Steps);  // ceil of just under 10
        // The entry must outlast its fifth step: it stays in the list until its own time runs out,
        // with SubValue telling that nothing is left to deal.
        ASSERT_NE(d.Dot(victim), nullptr);
        EXPECT_EQ(d.Dot(victim)->SubValue, k.StepsBefore + k.Steps);
    }
}

TEST(MarineDot, OverItsLifeTheStepsLandEveryThirdTick) {
    MarineDuel d;
    const EntityRef victim = d.Spawn(V(3, 3), 2);
    Sim::AddBuff(d.m.f(), d.C(victim), BT::MarineDOTAttack, d.marine, NullableFP(FP(1)), FP(10), 20501, 0, 0);
    std::vector<int> stepTicks;
    for (int tick = 0; tick < 30; ++tick) {
        // Health is compared around each update, so the recorded numbers are the ticks on which a
        // step landed.
        const std::int32_t before = d.HP(victim);
        Sim::CharacterSystemUpdate(d.m.f());
        if (d.HP(victim) < before) stepTicks.push_back(tick);
    }
    // A step is slightly longer than three ticks' worth of clock only by one raw unit (6553
    // against 6552), and the first update leaves enough in hand to keep the rhythm at exactly
    // three ticks for five steps.
    EXPECT_EQ(stepTicks, (std::vector<int>{0, 3, 6, 9, 12}));
    EXPECT_EQ(d.HP(victim), kHP - 50);
    EXPECT_EQ(d.m.f().Get<Sim::Character>(victim)->LastHitSource, d.marine);
}

// A step may end the walk: it kills the holder (death releases the list), or a reaction to the
// damage takes the entry away. The walk takes the entry again after each step and stops.
TEST(MarineDot, AStepThatKillsTheHolderOrTakesTheEntryAwayEndsTheWalk) {
    {
        SCOPED_TRACE("the second step kills");
        MarineDuel d;
        // With 15 health the first step leaves 5 and the second kills, while three more steps are
        // still due.
        const EntityRef victim = d.Spawn(V(3, 3), 2, false, 15);
        Sim::CharacterBuff* dot = Sim::AddBuff(d.m.f(), d.C(victim), BT::MarineDOTAttack, d.marine, NullableFP(FP(2)), FP(10), 20501, 0, 0);
        dot->SubTime = FP(1);  // all five due at once
        Sim::CharacterSystemUpdate(d.m.f());
        // Applies the destroys queued during the update, so the checks below see the settled
        // state.
        d.m.f().CommitDestroys();
        // Death released the list (and took the health away): the walk stopped there.
        const Sim::Character* c = d.m.f().TryGet<Sim::Character>(victim);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsDead.Value);
        // A zero handle means the buff list was given back. A walk that went on to a third step
        // would be working on an entry of that released list.
        EXPECT_EQ(c->BuffsPtr.Ptr, 0);
        EXPECT_EQ(d.m.f().TryGet<Sim::Health>(victim), nullptr);
    }
    {
        SCOPED_TRACE("the first step cleanses the entry away");
        MarineDuel d;
        const EntityRef victim = d.Spawn(V(3, 3), 2);
        // The probe reacts to the first step's damage. Its source is the victim itself, and it has
        // no time limit, so it is still there when the step lands.
        Sim::AddBuff(d.m.f(), d.C(victim), kCleanseOnHit, victim, NullableFP(), FP::Zero, 1, 0, 0);
        Sim::CharacterBuff* dot = Sim::AddBuff(d.m.f(), d.C(victim), BT::MarineDOTAttack, d.marine, NullableFP(FP(2)), FP(10), 20501, 0, 0);
        dot->SubTime = FP(1);
        // An entry after it moves into its place when it is taken out.
        Sim::AddBuff(d.m.f(), d.C(victim), BT::MoveSpeedUp, d.marine, NullableFP(FP(5)), FP::One, 1, 0, 0);
        Sim::CharacterSystemUpdate(d.m.f());
        // One step of 10 landed although five were due: the entry was gone before the second.
        EXPECT_EQ(d.HP(victim), kHP - 10);
        EXPECT_EQ(d.Dot(victim), nullptr);
        Sim::CharacterBuff* speed = nullptr;
        ASSERT_TRUE(Sim::TryGetBuff(d.m.f(), d.C(victim), BT::MoveSpeedUp, speed));
        // MoveSpeedUp now sits where the removed entry was. A walk that kept its old pointer would
        // have written its step count and clock into this entry, so both must still be zero.
        EXPECT_EQ(speed->SubValue, 0);
        EXPECT_EQ(speed->SubTime, FP::Zero);
    }
}

// ---- the water passive ----

TEST(MarinePassive, ShowsAndSpeedsUpOnlyInWater) {
    struct Case {
        const char* Name;
        bool InWater;
        std::int64_t Value;
        bool Shown;
        FP Speed;
    };
    // 13107 raw is about 0.2, so the expected multipliers are about 1.2 in water, 1 on land and
    // 0.8 in water without a bonus. The last row shows that the icon depends on the bonus as well
    // as on the water.
    const Case cases[] = {{"in water", true, 13107, true, FP::One + FP::FromRaw(13107)},
                          {"on land", false, 13107, false, FP::One},
                          {"no bonus in water: slowed like anyone", true, 0, false, FP::One - FP::FromRaw(13107)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        MarineDuel d;
        Sim::AddBuff(d.m.f(), d.C(d.marine), BT::MarinePassive, d.marine, NullableFP(), FP::FromRaw(k.Value), 20500, 0, 0);
        d.C(d.marine).InWater = k.InWater;
        Sim::CharacterBuff* b = nullptr;
        ASSERT_TRUE(Sim::TryGetBuff(d.m.f(), d.C(d.marine), BT::MarinePassive, b));
        // The hook is called directly after InWater is set, because it is what turns the water
        // state into the display flag checked below.
        Sim::Buff::Get(BT::MarinePassive)->OnUpdate(d.m.f(), *b, d.C(d.marine));
        EXPECT_TRUE(b->UseCommonEffect.Value);
        EXPECT_EQ(b->IsActiveEffectDisplay.Value, k.Shown);
        EXPECT_EQ(Sim::GetMoveSpeedMultiplier(d.m.f(), d.C(d.marine)), k.Speed);
    }
}

}  // namespace

}  // namespace marine_test
