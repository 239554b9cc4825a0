/*
 * Runs one pilot's passive and two skills in a small simulated match and checks hits, clocks,
 * cooldowns and buffs to the exact tick and fixed-point value. InstallTables fills static table
 * slots with a few rows; FrankDuel then opens a match on them and spawns Frank. FrankMatch offers
 * that duel as a fixture, while the charge tests build their own. Play is the clock of the skill
 * tests: it enters a skill and steps slot, character and position, with callbacks around each tick
 * that write input and take samples. The last test needs no match and calls a registered start
 * check directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterHealing.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/MatchStartChecks.h"
#include "tables/BuffTables.h"
#include "tables/ConfigTable.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace frank_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Frank = Sim::Pilots::Frank;
using combattest::V;

using unittest::R;
// 1.0 as a raw fixed-point number. A product with it is raw too, so 6 * kOne is 6.0 and kOne / 2
// is 0.5.
constexpr std::int64_t kOne = 65536;

// Event rows: the passive's (a MoveSpeedUp of 1.0 for 2 s on Frank), skill 1's circle (Attack 100) and box
// (Attack 10), skill 2's contact (Attack 50).
constexpr std::int32_t kPassiveEvent = 1020002, kCircleEvent = 1020101, kBoxEvent = 1020102, kChargeEvent = 1020201;
constexpr std::int32_t kHP = 1000;

// Takes value and duration in whole units and scales both to raw: the passive's value 1 and
// duration 2 become 65536 and 131072. The type is 1 for an attack or else the number of a buff
// type.
SkillEventTableRow Event(std::int32_t id, std::int32_t type, std::int64_t value, std::int64_t duration = 0) {
    return unittest::EventRow(id, type, value * kOne, duration * kOne);
}

// Replaces the four slots as a whole, so a second call drops the rows of the first. The slots are
// static, so the rows outlive the caller. frankPiRaw goes into the table unscaled, which lets a
// test install 0 or a negative number.
void InstallTables(std::int64_t frankPiRaw = 2 * kOne, bool withBoxEvent = true) {
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::FrankPassiveReady, BT::FrankPassiveCharging, BT::FrankSkill2_State, BT::MoveSpeedUp, BT::Stun, BT::Root}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        // Stun and Root alone are cleansable here, so a cleanse can remove the passive test's stun
        // without touching the passive's own entry or the speed-up.
        r.Cleansable = type == BT::Stun || type == BT::Root;
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    SkillTableRow s1;
    s1.SkillID = 10201;
    s1.Grade = 1;
    s1.SkillGradeID = 102011;
    s1.Cooldown = R(6 * kOne);
    s1.MarkerSize = R(kOne);
    s1.DistanceMax = R(6 * kOne);
    // The strike uses its rows by position, circle first and box second. Without the second entry
    // the list is too short for the box, although the box's row itself stays in the event table.
    s1.Event = withBoxEvent ? std::vector<std::int32_t>{kCircleEvent, kBoxEvent} : std::vector<std::int32_t>{kCircleEvent};
    SkillTableRow s2;
    s2.SkillID = 10202;
    s2.Grade = 1;
    s2.SkillGradeID = 102021;
    s2.Cooldown = R(10 * kOne);
    s2.MarkerSize = R(kOne / 2);
    s2.Event = {kChargeEvent};
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{s1, s2});
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kPassiveEvent, static_cast<std::int32_t>(BT::MoveSpeedUp), 1, 2), Event(kCircleEvent, 1, 100),
        Event(kBoxEvent, 1, 10), Event(kChargeEvent, 1, 50)});
    ConfigTableRow pi;
    pi.ID = "FrankPi";
    pi.Value = R(frankPiRaw);
    rk::tables::TableSlot<ConfigTable>::value = std::make_shared<const ConfigTable>(std::vector<ConfigTableRow>{pi});
}

// Frank (a player of team 1 at (0, -4), facing +y) and the characters a duel adds.
struct FrankDuel : unittest::UnitMatch {
    // Spawn passes on just place, team and the player flag, so the rest of a unit has to be in
    // body before the first Spawn. The tables likewise go in before the match opens.
    explicit FrankDuel(std::int64_t frankPiRaw = 2 * kOne, bool withBoxEvent = true) {
        body.HP = kHP;
        body.FireList = true;
        body.MoveSpeed = FP(5);
        body.SetTeam = true;
        body.Dress = [](Sim::Player& p) {
            p.PlayerRef = Sim::kNoPlayerRef;  // acts on BotData.Input
            p.PilotType = Sim::PilotType::Frank;
            p.PilotLevel = 1;
            p.MaxShield = 500;
            // Comes back as the Time of the charging entry, 20 s, in the passive test.
            p.PilotPassive.CooldownTime = FP(20);
            p.PilotSkill2.ID = 10202;
            p.PilotSkill2.Grade = 1;
            p.PilotSkill2.Level = 1;
            p.PilotSkill2.Type = Sim::SkillType::PilotSkill2;
            // The slot's Cooldown is a fraction of this time: 1 s after the start it reads (10 -
            // 1) / 10 = 0.9.
            p.PilotSkill2.CooldownTime = FP(10);
        };
        InstallTables(frankPiRaw, withBoxEvent);
        Open({.Teams = true});
        frank = Spawn(V(0, -4), 1, true);
    }
    EntityRef frank;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = false) { return AddUnit(at, team, player); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(frank); }
    lockstep::Transform2D& T(EntityRef e) { return *m.f().Get<lockstep::Transform2D>(e); }
    // Returns the first valid entry of the type, or nullptr. The pointer leads into the frame's
    // own list, so a write through it changes the buff itself, as the passive test does when it
    // swaps the type.
    Sim::CharacterBuff* Find(BT type) {
        for (auto& b : m.f().ResolveList(C(frank).Buffs()))
            if (b.Type == type && b.IsValid()) return &b;
        return nullptr;
    }
    // The ready entry has no end time and keeps the event row's id in its Value; a heal kit runs
    // the row named there. 10200 is the skill id under which the tests later look for the
    // resulting speed-up.
    void GiveReadyBuff(std::int32_t eventId) {
        Sim::AddBuff(m.f(), C(frank), BT::FrankPassiveReady, frank, Sim::NullableFP(), FP(eventId), 10200, 0, 0)->SkillType =
            Sim::SkillType::PilotPassive;
    }
    // Starts the slot's skill at the angle and runs it tick by tick, at most limit ticks, as the
    // player system does (the slot's cooldown, then the skill's clock), and moves Frank by his
    // velocity. before(ms) runs ahead of
    // each tick with the tick's millisecond (the clock's value at its end), after(ms) behind it.
    // Returns the millisecond of the tick that ended the skill, -1 when it still plays.
    template <typename Before, typename After>
    std::int32_t Play(Sim::CharacterSkill& slot, FP angle, int limit, Before before, After after) {
        Sim::EnterSkill(m.f(), C(frank), slot, angle, FP(3));
        for (int tick = 0; tick < limit; ++tick) {
            // Worked out before the update because a skip moves the clock: a tick that starts at
            // 599 ms and skips still reports 633, not the time it jumped to.
            const std::int32_t ms = Sim::Utilities::ToMilliseconds(C(frank).CurrentSkillTime + m.f().DeltaTime());
            before(ms);
            // The slot goes first, so a cooldown that the skill sets in this tick is not counted
            // down until the next one. In the other order the exact fractions the tests expect
            // would come out one tick lower.
            Sim::Update(m.f(), slot);
            Sim::Update(m.f(), C(frank));
            // The physics step: the velocity carries Frank for the tick, then is spent.
            T(frank).Position = T(frank).Position + C(frank).Velocity * m.f().DeltaTime();
            // Without this reset, a tick in which the skill sets no velocity would carry Frank on
            // with the previous one.
            C(frank).Velocity = FPVector2{};
            after(ms);
            // An ended skill leaves CurrentSkillID at 0. Testing it after the callback lets
            // after(ms) see the final tick as well.
            if (C(frank).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
    // Takes the pending events and counts those of type E. Events of other types are used up with
    // them, so a second count over the same stretch finds nothing.
    template <typename E>
    int Count() {
        int n = 0;
        for (auto& ev : m.f().TakeEvents()) n += ev->Id == E::ID ? 1 : 0;
        return n;
    }
};

// gtest builds a new fixture for each TEST_F, so each of these tests gets its own match and newly
// installed tables.
struct FrankMatch : ::testing::Test, FrankDuel {};

// ---- the passive ----

TEST_F(FrankMatch, HealKitHealsTurnTheReadyBuffIntoTheChargingOneCleanseAndRunTheNamedRow) {
    struct Case {
        const char* Name;
        Sim::HealCause Cause;
        bool Ready;
        std::int32_t Event;
        BT After;            // the passive entry's type afterwards
        bool Cleansed;
        bool SpeedUp;  // the named row's MoveSpeedUp (of skill 10200) on Frank
    };
    const Case cases[] = {
        {"a heal kit fires the passive", Sim::HealCause::HealKit, true, kPassiveEvent, BT::FrankPassiveCharging, true, true},
        {"a skill heal does not", Sim::HealCause::Skill, true, kPassiveEvent, BT::FrankPassiveReady, false, false},
        {"while charging nothing more", Sim::HealCause::HealKit, false, kPassiveEvent, BT::FrankPassiveCharging, false, false},
        {"a Value naming no row: charging and cleansed, no actions", Sim::HealCause::HealKit, true, 999, BT::FrankPassiveCharging, true, false},
    };
    for (const Case& k : cases) {
        // The cases share one match, so buffs and health are set back first. Otherwise an entry
        // left charging by one case would decide the next.
        m.f().ResolveList(C(frank).Buffs()).Clear();
        m.f().Get<Sim::Health>(frank)->Current = 500;
        GiveReadyBuff(k.Event);
        // Retypes the entry in place and gives it no time, which is why the 20 s check below is
        // limited to cases that began ready.
        if (!k.Ready) Find(BT::FrankPassiveReady)->Type = BT::FrankPassiveCharging;
        // The stun is the probe for the cleanse: its 5 s are far from over, so if it is missing
        // after the heal, the passive removed it.
        Sim::AddBuff(m.f(), C(frank), BT::Stun, frank, Sim::NullableFP(FP(5)), FP::Zero, 1, 0, 0);
        Sim::OnHealed(m.f(), C(frank), frank, 100, k.Cause);
        const Sim::CharacterBuff* passive = Find(k.After);
        ASSERT_NE(passive, nullptr) << k.Name;
        if (k.After == BT::FrankPassiveCharging && k.Ready) {
            ASSERT_TRUE(passive->Time.HasValue()) << k.Name;
            EXPECT_EQ(passive->Time.Value, FP(20)) << k.Name;
        }
        EXPECT_EQ(Find(BT::Stun) == nullptr, k.Cleansed) << k.Name;
        EXPECT_EQ(Sim::IsBuffExists(m.f(), C(frank), BT::MoveSpeedUp, 10200), k.SpeedUp) << k.Name;
        // 500 + 100: the heal itself lands in each case, whether or not the passive answers it.
        EXPECT_EQ(HP(frank), 600) << k.Name;
    }
}

TEST_F(FrankMatch, TheChargingBuffTurnsBackIntoTheReadyBuffWhenItRunsOut) {
    GiveReadyBuff(kPassiveEvent);
    m.f().Get<Sim::Health>(frank)->Current = 500;
    Sim::OnHealed(m.f(), C(frank), frank, 100, Sim::HealCause::HealKit);
    Sim::CharacterBuff* charging = Find(BT::FrankPassiveCharging);
    ASSERT_NE(charging, nullptr);
    // Discards the events of the heal, so that the count at the end covers only the change back to
    // ready.
    m.f().TakeEvents();
    bool cancel = false;
    // Called by hand instead of letting 20 s run out. The behaviour sets cancel to stop the
    // removal, because the ready buff takes over from the charging one.
    Sim::Buff::Get(BT::FrankPassiveCharging)->OnDestroy(m.f(), *charging, C(frank), cancel);
    EXPECT_TRUE(cancel);
    const Sim::CharacterBuff* ready = Find(BT::FrankPassiveReady);
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(ready->Time.HasValue());
    EXPECT_EQ(ready->Value, FP(kPassiveEvent));  // the next heal kit runs the same row
    EXPECT_GT(ready->EffectId, 0);
    EXPECT_EQ(Count<Sim::EventTransformSoundEventByType>(), 1);
}

// ---- skill 1 ----

TEST_F(FrankMatch, StrikeHitsTheCircleAt300AndTheBoxAt450AndEndsAt780) {
    // Frank at (0, -4) faces +y. The circle (radius 1) is centred at (0, -3); the box covers
    // x in [-1, 1], y in [-4, 2].
    const EntityRef both = Spawn(V(0, -3), 2);  // inside both shapes: both rows
    // The targets tell the shapes apart. This one is 3 units from the circle's centre, outside its
    // radius of 1, but inside the box. The next stands 3 units behind Frank, and the teammate
    // stands inside the box and must still be spared.
    const EntityRef boxOnly = Spawn(V(0, 0), 2);
    const EntityRef behind = Spawn(V(0, -7), 2);
    const EntityRef teammate = Spawn(V(0, -2), 1);
    Sim::CharacterSkill slot;
    slot.ID = 10201;
    slot.Grade = 1;
    slot.Level = 1;
    slot.Type = Sim::SkillType::PilotSkill1;
    std::vector<std::int32_t> hitBoth, hitBox;
    int a = 0, b = 0;
    const std::int32_t ended = Play(
        slot, FP::Zero, 40,
        [&](std::int32_t) {
            // Health as the tick begins. A drop seen in the callback after the tick dates the hit
            // to that tick.
            a = HP(both);
            b = HP(boxOnly);
        },
        [&](std::int32_t ms) {
            if (HP(both) < a) hitBoth.push_back(ms);
            if (HP(boxOnly) < b) hitBox.push_back(ms);
            if (ms == 0) {
                EXPECT_TRUE(C(frank).CurrentSkillPositionLock.Value);
            }
        });
    // 30 ticks a second: the ticks ending at 333, 466 and 799 ms pass the marks.
    EXPECT_EQ(hitBoth, (std::vector<std::int32_t>{333, 466}));
    EXPECT_EQ(hitBox, (std::vector<std::int32_t>{466}));
    EXPECT_EQ(ended, 799);
    // 100 from the circle plus 10 from the box, each once. If a mark fired again on a later tick,
    // the loss would be larger.
    EXPECT_EQ(HP(both), kHP - 110);
    EXPECT_EQ(HP(boxOnly), kHP - 10);
    EXPECT_EQ(HP(behind), kHP);
    EXPECT_EQ(HP(teammate), kHP);
    EXPECT_EQ(P().UpperTargetTime, FP::FromRaw(57640));
    EXPECT_FALSE(C(frank).CurrentSkillPositionLock.Value);
}

TEST_F(FrankMatch, AStrikeWithoutItsSecondEventRowSkipsTheBoxAndStillEnds) {
    // Swaps the tables after the fixture has opened the match. The strike uses the rows in place
    // when it plays, so it finds the circle alone.
    InstallTables(2 * kOne, false);
    const EntityRef boxOnly = Spawn(V(0, 0), 2);
    Sim::CharacterSkill slot;
    slot.ID = 10201;
    slot.Grade = 1;
    slot.Level = 1;
    slot.Type = Sim::SkillType::PilotSkill1;
    EXPECT_EQ(Play(slot, FP::Zero, 40, [](std::int32_t) {}, [](std::int32_t) {}), 799);
    EXPECT_EQ(HP(boxOnly), kHP);
}

// ---- skill 2 ----

Sim::CharacterSkill& ChargeSlot(FrankDuel& d) { return d.P().PilotSkill2; }

// The skill time and slot cooldown of one charge, tick by tick.
struct ChargeRun {
    std::int32_t SkipAt = -1;   // the tick (its millisecond) whose clock jumped to WSkipTime
    FP SkippedFrom;             // the skill time when it jumped
    FP CooldownAfterSkip;       // the slot's fraction after that tick
    std::int32_t EndedAt = -1;
};

// A skip moves the clock forward and lets the rest of the charge play, so the skipping cases all
// end at 3614 however early the jump came. Ticks end at 599 and 633, so a press from 600 ms is
// first seen in the tick to 633. A key held from 100 ms waits for the half second, which falls
// between the ticks to 499 and 533.
TEST(FrankCharge, SkipsTo2point9484OnTheFirstHitOrASecondPressAndEnds3600MsAfterTheSkip) {
    struct Case {
        const char* Name;
        bool Enemy;                 // an enemy 3 units ahead
        std::int32_t PressFrom;     // the skill key held from this millisecond on (-1: never)
        std::int32_t SkipAt;        // expected
        std::int32_t EndedAt;
        std::int32_t EnemyHP;
    };
    // 30 ticks a second: tick k ends at floor(k x 2184 x 1000 / 65536) ms. After a skip the clock
    // reads WSkipTime + one tick and reaches 3600 ms twenty ticks later, at 3614 ms.
    const Case cases[] = {
        {"no contact: the whole charge", false, -1, -1, 3632, kHP},
        {"the first contact skips, the target is struck once", true, -1, -2, 3614, kHP - 50},
        {"a press after the half second skips", false, 600, 633, 3614, kHP},
        {"a press held from 100 ms skips once the half second has run", false, 100, 533, 3614, kHP},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // A new duel for each case, so health, buffs, cooldown and position carry nothing over.
        FrankDuel d;
        // In the cases without contact the enemy stands at (8, -8), well off Frank's path along
        // +y, and its full health shows that the charge struck nothing there.
        const EntityRef enemy = k.Enemy ? d.Spawn(V(0, -1), 2) : d.Spawn(V(8, -8), 2);
        ChargeRun run;
        FP before;
        run.EndedAt = d.Play(
            ChargeSlot(d), FP::Zero, 200,
            [&](std::int32_t ms) {
                before = d.C(d.frank).CurrentSkillTime;
                Sim::Input& in = d.P().BotData.Input;
                in = {};
                // The input is cleared ahead of each tick and set again while the key counts as
                // held, so a case with PressFrom -1 sends no press at all.
                if (k.PressFrom >= 0 && ms >= k.PressFrom) {
                    in.SetFire(true);
                    in.FireState = Sim::FireState::PilotSkill2;
                }
            },
            [&](std::int32_t ms) {
                // The jump is recognised by the clock alone, which reads exactly WSkipTime plus
                // one tick after the tick that skips. The guard keeps the first such tick.
                if (run.SkipAt < 0 && d.C(d.frank).CurrentSkillTime == Frank::WSkipTime + d.m.f().DeltaTime()) {
                    run.SkipAt = ms;
                    run.SkippedFrom = before;
                    run.CooldownAfterSkip = ChargeSlot(d).Cooldown;
                }
            });
        // -2 marks a skip whose tick is not pinned down, because it depends on when the charge
        // reaches the enemy 3 units ahead. Any tick from after 0 to before 1000 ms will do.
        if (k.SkipAt == -2) {
            EXPECT_GT(run.SkipAt, 0);  // somewhere on the way
            EXPECT_LT(run.SkipAt, 1000);
        } else {
            EXPECT_EQ(run.SkipAt, k.SkipAt);
        }
        // The jump itself does not count as time served. The press from 600 ms skips from a clock
        // of 18 ticks, 0.59985 s, which leaves about 0.94 of the cooldown, not the 0.705 that
        // 2.9484 s would leave.
        if (run.SkipAt > 0) {
            // The cooldown counts from the charge's start.
            EXPECT_EQ(run.CooldownAfterSkip, (FP(10) - run.SkippedFrom) / FP(10));
        }
        EXPECT_EQ(run.EndedAt, k.EndedAt);
        EXPECT_EQ(d.HP(enemy), k.EnemyHP);
        EXPECT_FALSE(Sim::IsBuffExists(d.m.f(), d.C(d.frank), BT::FrankSkill2_State));
        EXPECT_FALSE(Sim::IsBuffExists(d.m.f(), d.C(d.frank), BT::MoveSpeedUp));
        EXPECT_FALSE(ChargeSlot(d).IsAimingLock.Value);
    }
}

TEST(FrankCharge, TheSpeedUpRampsFromWSpeedMinToWSpeedMaxAndTheCooldownCountsFromTheStart) {
    FrankDuel d;
    std::vector<FP> speedUps;
    FP cooldownAt3000 = FP::Zero;
    std::int32_t ended = d.Play(
        ChargeSlot(d), FP::Zero, 200, [](std::int32_t) {},
        [&](std::int32_t ms) {
            Sim::CharacterBuff* b = d.Find(BT::MoveSpeedUp);
            // A tick works from the clock it starts with. The samples at 1832 and 1866 are
            // neighbouring ticks around the end of the ramp: the first still uses 54 ticks, about
            // 1799 ms, and the second is past it.
            if (b && (ms == 0 || ms == 899 || ms == 1832 || ms == 1866 || ms == 2999)) speedUps.push_back(b->Value);
            // The tick ending at 2999 has not reached the 3000 ms mark, so the cooldown is read
            // one tick later. (10 - 2.99927) / 10 gives about 0.70007.
            if (ms == 3032) cooldownAt3000 = ChargeSlot(d).Cooldown;
        });
    EXPECT_EQ(ended, 3632);
    ASSERT_EQ(speedUps.size(), 5u);
    EXPECT_EQ(speedUps[0], Frank::WSpeedMin);
    EXPECT_GT(speedUps[1], Frank::WSpeedMin);
    EXPECT_LT(speedUps[2], Frank::WSpeedMax);  // a clock of 54 ticks is just short of 1.7998 s
    EXPECT_EQ(speedUps[3], Frank::WSpeedMax);
    EXPECT_EQ(speedUps[4], Frank::WSpeedMax);
    // Set at the 3000 ms mark (the tick ending at 3032 ms, clock 90 ticks) from the start.
    EXPECT_EQ(cooldownAt3000, (FP(10) - FP::FromRaw(90 * 2184)) / FP(10));
    // Straight along +y the whole way, never turned.
    EXPECT_EQ(d.T(d.frank).Rotation, FP::Zero);
    EXPECT_EQ(d.T(d.frank).Position.X, FP::Zero);
    EXPECT_GT(d.T(d.frank).Position.Y, FP(10));
}

TEST(FrankCharge, SteersAtPiOverFrankPiPerSecondUnlessRootedOrFrankPiIsNotPositive) {
    struct Case {
        const char* Name;
        std::int64_t FrankPiRaw;
        bool Rooted;
        FP TurnPerTick;  // expected
    };
    // One tick in raw units: 65536 / 30 rounded down, slightly less than a thirtieth of a second.
    // The expected turns divide Pi first and multiply by dt after, since rounding in fixed point
    // makes the order matter for an exact comparison.
    const FP dt = FP::FromRaw(2184);
    const Case cases[] = {
        {"pi / 2 a second", 2 * kOne, false, -((FP::Pi / FP(2)) * dt)},
        {"pi / 4 a second", 4 * kOne, false, -((FP::Pi / FP(4)) * dt)},
        {"rooted: straight on", 2 * kOne, true, FP::Zero},
        {"FrankPi 0: no turning (the match-start check refuses it)", 0, false, FP::Zero},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        FrankDuel d(k.FrankPiRaw);
        // The root has to outlast the three ticks played below, and 5 s does so easily.
        if (k.Rooted) Sim::AddBuff(d.m.f(), d.C(d.frank), BT::Root, d.frank, Sim::NullableFP(FP(5)), FP::Zero, 1, 0, 0);
        std::vector<FP> rotations;
        d.Play(
            ChargeSlot(d), FP::Zero, 3,
            [&](std::int32_t) { d.P().BotData.Input.SetMovementVector(FPVector2{FP(1), FP::Zero}); },  // steer toward +x
            [&](std::int32_t) { rotations.push_back(d.T(d.frank).Rotation); });
        ASSERT_EQ(rotations.size(), 3u);
        // From facing +y, steering toward +x turns clockwise, the negative direction. With FrankPi
        // 2 a tick turns about -0.052 rad. Three of them make -0.157, far short of the quarter
        // turn to +x, so each tick takes its full step.
        EXPECT_EQ(rotations[0], k.TurnPerTick);
        EXPECT_EQ(rotations[2], k.TurnPerTick * FP(3));
    }
}

TEST(FrankCharge, WaterCancelsTheChargeAndSetsTheCooldownFromTheStart) {
    FrankDuel d;
    // Tick 30 ends at 999 ms, so the water first counts in the tick to 1033. That tick starts from
    // a clock of 30 ticks, the time the cooldown below is measured with.
    std::int32_t ended = d.Play(
        ChargeSlot(d), FP::Zero, 200,
        [&](std::int32_t ms) { d.C(d.frank).InWater = ms >= 1000; }, [](std::int32_t) {});
    EXPECT_EQ(ended, 1033);
    // Cancelled at a clock of 30 ticks: 10 s of cooldown from the start.
    EXPECT_EQ(ChargeSlot(d).Cooldown, (FP(10) - FP::FromRaw(30 * 2184)) / FP(10));
    EXPECT_FALSE(Sim::IsBuffExists(d.m.f(), d.C(d.frank), BT::FrankSkill2_State));
}

TEST(FrankCharge, TheMatchStartCheckRefusesFrankPiNotAbovePilot102) {
    // Registration comes before the lookup by name. The assertion after the loop stops the test
    // before it would call through a null pointer.
    Sim::RegisterAbilities();
    Sim::MatchStartCheck check = nullptr;
    for (const auto& c : Sim::RegisteredMatchStartChecks())
        if (c.Name == "abilities.pilot102") check = c.Check;
    ASSERT_NE(check, nullptr);
    struct Case {
        std::int64_t FrankPiRaw;
        Sim::PilotType Pilot;
        bool Refused;
    };
    // FrankPi divides the turn rate, so 0 and negative values are refused, but only for a match
    // with Frank in it: the same 0 passes with Medusa.
    const Case cases[] = {{2 * kOne, Sim::PilotType::Frank, false},
                          {0, Sim::PilotType::Frank, true},
                          {-kOne, Sim::PilotType::Frank, true},
                          {0, Sim::PilotType::Medusa, false}};
    lockstep::AssetDatabase db;
    for (const Case& k : cases) {
        InstallTables(k.FrankPiRaw);
        Sim::RuntimeConfig config;
        Sim::RuntimeConfig::Player p;
        p.PilotType = k.Pilot;
        config.Players.push_back(p);
        std::vector<std::string> errors;
        const Tables tables;
        check(config, tables, db, errors);
        EXPECT_EQ(errors.size(), k.Refused ? 1u : 0u) << k.FrankPiRaw;
    }
    // No duel owns the tables in this test and the slots are static, so the last case's rows are
    // dropped here.
    Tables::Clear();
}

}  // namespace

}  // namespace frank_test
