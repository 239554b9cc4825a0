/*
 * Tests the Defender's two robot skills in a small match where he stands at the origin and each
 * test places the other units. InstallTables fills static table slots, DefenderDuel opens the
 * match and spawns him, and Play enters a skill and advances it tick by tick until it ends or the
 * limit is reached. Results are read from hit points, buffs, slot cooldowns and the events queued
 * in the frame. The last test drives the same skills through DefenderCaster inside a rollback
 * session. The tables must be in place before a skill is entered, since the rows are found there
 * by id.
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
#include "sim/combat/EffectPool.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "sim/combat/MoveUtilities.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace defender_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

// Raw fixed-point numbers carry 16 fraction bits, so 65536 is 1.0 and a cooldown of 14 * kOne is
// 14 s.
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
constexpr std::int32_t kStrikeEvent = 2070101, kGuardEvent = 2070201;
constexpr std::int64_t kGuardRate = 32768;  // 0.5
constexpr std::int64_t kGuardCooldown = 14 * kOne;

// Takes a raw value, not a whole number: R(2 * kOne) is 2.0, while R(2) would be 2/65536.
Real R(std::int64_t raw) { return Real(0, raw); }

// The row's lists run in parallel: index i of TypeID, EffectType, each ValueLevel list and
// BuffDuration describes the same entry, so every pass must push to all of them. The value is the
// same at every skill level, which keeps the results independent of the slot's level.
SkillEventTableRow Event(std::int32_t id, std::vector<std::pair<std::int32_t, std::int64_t>> entries, std::int64_t duration) {
    SkillEventTableRow r;
    r.EventID = id;
    for (const auto& [type, value] : entries) {
        r.TypeID.push_back(type);
        r.EffectType.push_back(Enums::Effect{});
        for (auto& level : r.ValueLevel) level.push_back(R(value));
        r.BuffDuration.push_back(R(duration));
    }
    return r;
}

// Skill id and grade are packed into one key, so 20701 at grade 4 becomes 207014. This stays
// unambiguous only while the grade is a single digit.
SkillTableRow Row(std::int32_t skillId, std::int32_t grade, std::vector<std::int32_t> events, std::int64_t cooldown) {
    SkillTableRow r;
    r.SkillID = skillId;
    r.Grade = grade;
    r.SkillGradeID = skillId * 10 + grade;
    r.Cooldown = R(cooldown);
    r.MarkerSize = R(2 * kOne);
    r.DistanceMax = R(3 * kOne);
    r.Event = std::move(events);
    return r;
}

// Replaces the contents of three static slots, so whatever an earlier test installed is gone after
// the call. The guard event row is stored under kGuardEvent whatever the argument is; another id
// therefore gives a skill row that points at no event.
void InstallTables(std::int32_t guardEvent) {
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::DefenderGuardModeDmgReduction, BT::MoveSpeedDown_IgnoreCleanse, BT::ReduceDamage, BT::Stun}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<SkillTableRow> rows;
    // The four grades differ only in their key and share one event, so a difference between grades
    // in a test comes from the skill's code and not from its data.
    for (std::int32_t grade = 1; grade <= 4; ++grade) rows.push_back(Row(20701, grade, {kStrikeEvent}, 5 * kOne));
    rows.push_back(Row(20702, 0, {guardEvent}, kGuardCooldown));
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(rows));
    // The strike's value is 100. The guard's entries are 0.5 and raw -19661, about -0.3, both for
    // 8 s. That is longer than the 90 ticks of the longest Play call, so the guard buffs do not
    // run out by themselves there.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kStrikeEvent, {{1, 100 * kOne}}, 0),
        Event(kGuardEvent, {{20702, kGuardRate}, {105, -19661}}, 8 * kOne)});
}

// The Defender (a player of team 1 at the origin, facing +y) and the characters a duel adds;
// the guard event is the data's own unless guardEvent says otherwise.
struct DefenderDuel : unittest::UnitMatch {
    explicit DefenderDuel(std::int32_t guardEvent = kGuardEvent) {
        body.HP = kHP;
        body.FireList = true;
        body.MoveSpeed = FP(5);
        body.SetTeam = true;
        body.Dress = [](Sim::Player& p) {
            p.PlayerRef = Sim::kNoPlayerRef;  // acts on BotData.Input
            p.RobotType = Sim::RobotType::Defender;
            // The slots are filled by hand rather than from the skill rows, so the cooldown times
            // of 5 and 14 must agree with the rows in InstallTables; ExpectCleanedUp compares
            // against the 14.
            p.RobotSkill1.ID = 20701;
            p.RobotSkill1.Grade = 4;
            p.RobotSkill1.Level = 1;
            p.RobotSkill1.Type = Sim::SkillType::RobotSkill1;
            p.RobotSkill1.CooldownTime = FP(5);
            p.RobotSkill2.ID = 20702;
            p.RobotSkill2.Grade = 0;
            p.RobotSkill2.Level = 1;
            p.RobotSkill2.Type = Sim::SkillType::RobotSkill2;
            p.RobotSkill2.CooldownTime = FP(14);
        };
        // The order matters: body and the tables are ready first, then the match opens, and the
        // Defender is added last with the skill ids that the tables hold.
        InstallTables(guardEvent);
        Open({.Teams = true});
        defender = Spawn(V(0, 0), 1, true);
    }
    EntityRef defender;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = false) { return AddUnit(at, team, player); }
    // Looks the component up in the frame on each call instead of keeping a pointer from one step
    // to the next. The entity must exist and have a Player.
    Sim::Player& P() { return *m.f().Get<Sim::Player>(defender); }
    int Count(BT type) {
        int n = 0;
        // The list can hold entries that are no longer valid, so matching the type alone would
        // count buffs that have already ended.
        for (auto& b : m.f().ResolveList(C(defender).Buffs())) n += b.Type == type && b.IsValid();
        return n;
    }
    // Starts the slot's skill and runs it tick by tick, at most limit ticks, as the player system
    // does (the slot's cooldown, then the skill's clock); before(ms) runs ahead of each tick with
    // the tick's millisecond. Returns the millisecond of the tick that ended the skill, -1 when
    // it still plays.
    template <typename Before>
    std::int32_t Play(Sim::CharacterSkill& slot, FP angle, int limit, Before before) {
        Sim::EnterSkill(m.f(), C(defender), slot, angle, FP(3));
        for (int tick = 0; tick < limit; ++tick) {
            // Read before the update, this is the time the coming tick will stand at, the first
            // one being 0 ms. The value is cut to whole milliseconds: with a tick of raw 2184, 15
            // steps are 499 ms and 16 are 533 ms.
            const std::int32_t ms = Sim::Utilities::ToMilliseconds(C(defender).CurrentSkillTime + m.f().DeltaTime());
            before(ms);
            // The slot's cooldown runs ahead of the character. A cooldown set by the skill's end
            // in this tick is therefore still untouched when Play returns.
            Sim::Update(m.f(), slot);
            Sim::Update(m.f(), C(defender));
            // An id of 0 means that no skill is playing. The check follows both updates, so the
            // returned millisecond belongs to the tick in which the skill ended.
            if (C(defender).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
    std::int32_t Play(Sim::CharacterSkill& slot, int limit) {
        return Play(slot, FP::Zero, limit, [](std::int32_t) {});
    }
    // Clears the whole input first, so calling it with false releases the button. The input stays
    // as it is until the next call, which is why a test that presses for a while calls it on every
    // tick.
    void Press(bool on) {
        Sim::Input& in = P().BotData.Input;
        in = {};
        if (on) {
            in.SetFire(true);
            in.FireState = Sim::FireState::RobotSkill2;
        }
    }
    std::vector<Sim::ExitSkillCause> Cancels() {
        std::vector<Sim::ExitSkillCause> out;
        // Taking the events empties the queue, so a second call reports only what was raised since
        // the first. Events of other kinds are dropped along the way.
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == Sim::EventSkillCancelEvent::ID) {
                auto& c = static_cast<Sim::EventSkillCancelEvent&>(*ev);
                EXPECT_EQ(c.SkillType, Sim::SkillType::RobotSkill2);
                out.push_back(c.Cause);
            }
        return out;
    }
    // What every end of guard mode leaves: no guard buffs, the row's full cooldown.
    void ExpectCleanedUp() {
        EXPECT_EQ(Count(BT::DefenderGuardModeDmgReduction), 0);
        EXPECT_EQ(Count(BT::MoveSpeedDown_IgnoreCleanse), 0);
        EXPECT_EQ(P().RobotSkill2.CooldownTime, FP::FromRaw(kGuardCooldown));
        // The slot's Cooldown is a fraction of CooldownTime, with 1 meaning that all of it is
        // left. Exactly 1 holds only if no slot update has run since the skill ended, so call this
        // straight after Play or ExitSkill.
        EXPECT_EQ(P().RobotSkill2.Cooldown, FP::One);
        EXPECT_EQ(C(defender).CurrentSkillID, 0);
    }
};

// Opens a fresh match with the regular guard event for each TEST_F. Tests that need several
// matches or another event build a DefenderDuel themselves.
struct DefenderMatch : ::testing::Test, DefenderDuel {};

// ---- skill 1 ----

TEST(DefenderStrike, HitsTheCollidableCharactersInTheRectangleAhead) {
    struct Case {
        const char* Name;
        FPVector2 At;
        std::int32_t Team;
        FP Angle;
        bool Hit;
    };
    const FP right = FP::FromRaw(-102944);  // -pi/2: the up vector turned to +x
    const Case cases[] = {
        {"ahead", V(0, 2), 2, FP::Zero, true},
        {"at the far end", FPVector2{FP::Zero, FP::FromRaw(190000)}, 2, FP::Zero, true},
        {"past the far end", V(0, 4), 2, FP::Zero, false},
        {"beside", V(2, 1), 2, FP::Zero, false},
        {"behind", V(0, -2), 2, FP::Zero, false},
        {"an ally ahead", V(0, 2), 1, FP::Zero, false},
        {"turned to the right", V(2, 0), 2, right, true},
        {"turned away", V(0, 2), 2, right, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // A new match per case keeps damage, cooldowns and rotation from carrying over into the
        // next one.
        DefenderDuel d;
        const EntityRef other = d.Spawn(k.At, k.Team);
        bool lockedWhilePlaying = true;
        const std::int32_t end = d.Play(d.P().RobotSkill1, k.Angle, 30, [&](std::int32_t ms) {
            // The callback sees the state left by the previous tick, so 0 ms is skipped: no update
            // has run by then.
            if (ms > 0 && ms < 300 && !d.C(d.defender).CurrentSkillRotationLock.Value) lockedWhilePlaying = false;
        });
        // The strike ends on the first tick at or past 300 ms. Nine steps of raw 2184 reach only
        // 299 ms and the tenth reaches 333, hence the range instead of a single value.
        EXPECT_GE(end, 300);
        EXPECT_LT(end, 334);
        EXPECT_TRUE(lockedWhilePlaying);
        EXPECT_FALSE(d.C(d.defender).CurrentSkillRotationLock.Value);
        EXPECT_EQ(d.HP(other) < kHP, k.Hit);
        EXPECT_EQ(d.HP(d.defender), kHP);
        EXPECT_EQ(d.P().UpperTargetTime, FP::FromRaw(43230));
        EXPECT_EQ(d.P().UpperTargetAngle, k.Angle);
    }
}

TEST(DefenderStrike, TheHighestGradeShowsItsOwnStrikeEffect) {
    struct Case {
        std::int16_t Grade;
        std::int32_t Effect;
    };
    // Grades 1 and 3 share an effect and grade 4 has its own, so the cases cover both sides of the
    // change.
    for (const Case& k : {Case{1, 334}, Case{3, 334}, Case{4, 335}}) {
        SCOPED_TRACE(k.Grade);
        DefenderDuel d;
        d.P().RobotSkill1.Grade = k.Grade;
        d.Spawn(V(0, 2), 2);
        d.Play(d.P().RobotSkill1, 30);
        std::vector<std::int32_t> types;
        Sim::ForEach(d.m.f().Global()->Effects, [&](Sim::Effect& e) {
            types.push_back(e.Type);
            if (e.Type == k.Effect) {
                EXPECT_EQ(e.SourceEntity, d.defender);
            }
        });
        // Comparing the whole list fixes the number and the order of the effects as well: the
        // strike's own one comes first, then type 118, and nothing else may be added.
        EXPECT_EQ(types, (std::vector<std::int32_t>{k.Effect, 118}));
    }
}

// ---- skill 2 ----

TEST(DefenderGuard, ASecondPressEndsGuardModeOnlyAfterTheHalfSecond) {
    struct Case {
        const char* Name;
        std::int32_t PressFrom, PressUntil;  // ms of the ticks with fire held; -1: never
        std::int32_t EndsAt;                 // -1: still plays after 3 s
    };
    const Case cases[] = {
        {"never pressed", -1, -1, -1},
        {"a press within the half second does nothing", 100, 400, -1},
        {"held from 100 ms: ends once the lock has run out", 100, 5000, 533},
        {"pressed at 1 s", 1000, 1100, 1033},
        {"pressed at 2.5 s", 2500, 2600, 2532},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        DefenderDuel d;
        bool guardedUntilEnd = true;
        // The 90 ticks reach 2965 ms, so -1 means that guard mode outlasted the test and not that
        // it can never end.
        const std::int32_t end = d.Play(d.P().RobotSkill2, FP::Zero, 90, [&](std::int32_t ms) {
            d.Press(k.PressFrom >= 0 && ms >= k.PressFrom && ms <= k.PressUntil);
            // Both buffs must be there exactly once on each tick while the skill plays. The 0 ms
            // call comes before the first update and is left out.
            if (ms > 0 && d.C(d.defender).CurrentSkillID != 0 &&
                (d.Count(BT::DefenderGuardModeDmgReduction) != 1 || d.Count(BT::MoveSpeedDown_IgnoreCleanse) != 1))
                guardedUntilEnd = false;
        });
        EXPECT_EQ(end, k.EndsAt);
        EXPECT_TRUE(guardedUntilEnd);
        if (k.EndsAt < 0) {
            // While guard mode plays, the slot's CooldownTime holds the short lock instead of the
            // row's 14 s. The end puts the row's value back, which ExpectCleanedUp checks in the
            // other branch.
            EXPECT_EQ(d.P().RobotSkill2.CooldownTime, Sim::Robots::Defender::GuardModeDisableCooldown);
            EXPECT_TRUE(d.Cancels().empty());
        } else {
            d.ExpectCleanedUp();
            EXPECT_EQ(d.Cancels(), std::vector<Sim::ExitSkillCause>{Sim::ExitSkillCause::OwnCancel});
        }
    }
}

TEST_F(DefenderMatch, GuardModeStartsWithTheEventsBuffsAndTheShortLock) {
    std::int32_t events = 0;
    // One tick is enough: the buffs, the player event and the short lock must all be there after
    // the 0 ms update.
    Play(P().RobotSkill2, FP::Zero, 1, [](std::int32_t) {});
    for (auto& ev : m.f().TakeEvents())
        if (ev->Id == Sim::EventPlayerEvent::ID) {
            EXPECT_EQ(static_cast<Sim::EventPlayerEvent&>(*ev).EventType, Sim::PlayerEventType::RobotSkill2);
            ++events;
        }
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Count(BT::DefenderGuardModeDmgReduction), 1);
    EXPECT_EQ(Count(BT::MoveSpeedDown_IgnoreCleanse), 1);
    EXPECT_EQ(P().RobotSkill2.CooldownTime, Sim::Robots::Defender::GuardModeDisableCooldown);
    // While it plays, only skill 2 is available.
    const Sim::Skill* strike = Sim::Skill::Get(20701);
    const Sim::Skill* guard = Sim::Skill::Get(20702);
    EXPECT_FALSE(strike->IsAvailable(m.f(), Sim::GetRow(P().RobotSkill1), C(defender)));
    // Guard must stay available during its own play, or the second press that ends it could not be
    // accepted.
    EXPECT_TRUE(guard->IsAvailable(m.f(), Sim::GetRow(P().RobotSkill2), C(defender)));
}

TEST_F(DefenderMatch, LosingTheGuardBuffEndsGuardModeOnTheNextTickWithTheCleanUp) {
    std::int32_t removedAt = -1;
    const std::int32_t end = Play(P().RobotSkill2, FP::Zero, 60, [&](std::int32_t ms) {
        // Removes the buff once, ahead of the first tick at or past 1000 ms, which is the one at
        // 1033. The update of that same tick finds it missing, so the end carries the same
        // millisecond.
        if (ms < 1000 || removedAt >= 0) return;
        Sim::RemoveBuff(m.f(), C(defender), BT::DefenderGuardModeDmgReduction);
        removedAt = ms;
    });
    // Without this check the next one would pass if nothing happened at all, because both values
    // would be -1.
    EXPECT_GE(removedAt, 1000);
    EXPECT_EQ(end, removedAt);
    ExpectCleanedUp();
    EXPECT_EQ(Cancels(), std::vector<Sim::ExitSkillCause>{Sim::ExitSkillCause::OwnCancel});
}

TEST_F(DefenderMatch, ACancelRunsTheSameCleanUpAndStillRaisesTheOwnCancel) {
    ASSERT_EQ(Play(P().RobotSkill2, 10), -1);
    // A slow from someone else goes too: the exit removes them whatever their source.
    const EntityRef other = Spawn(V(5, 5), 2);
    Sim::AddBuff(m.f(), C(defender), BT::MoveSpeedDown_IgnoreCleanse, other, NullableFP(FP(3)), FP::FromRaw(-6553), 1, 0, 0);
    // Called only to empty the event queue, so that the list compared below holds nothing but what
    // ExitSkill raises.
    Cancels();
    Sim::ExitSkill(m.f(), C(defender), Sim::ExitSkillCause::OtherCancel);
    ExpectCleanedUp();
    // The order is part of the check: the cause given to ExitSkill is reported first and the
    // skill's own cancel follows from its clean-up.
    EXPECT_EQ(Cancels(), (std::vector<Sim::ExitSkillCause>{Sim::ExitSkillCause::OtherCancel, Sim::ExitSkillCause::OwnCancel}));
}

TEST(DefenderGuard, WithoutItsEventRowGuardModeEndsAtOnce) {
    // The id has no row in the event table, so guard mode has no buffs to give and ends on its
    // first tick, at 0 ms. It still leaves the full cooldown and raises the cancel.
    DefenderDuel d(2079999);
    EXPECT_EQ(d.Play(d.P().RobotSkill2, 30), 0);
    d.ExpectCleanedUp();
    EXPECT_EQ(d.Cancels(), std::vector<Sim::ExitSkillCause>{Sim::ExitSkillCause::OwnCancel});
}

// The hook keeps the larger of the two rates. A cap of raw 13107, about 0.2, rises to the guard's
// 0.5, while one of raw 45875, about 0.7, stays. The hook is called directly on a local buff, so
// no skill has to play.
TEST_F(DefenderMatch, TheGuardReductionNeverLowersAHigherCap) {
    struct Case {
        const char* Name;
        std::int64_t Before, Guard, After;
    };
    const Case cases[] = {
        {"none before", 0, kGuardRate, kGuardRate},
        {"a lower one before", 13107, kGuardRate, kGuardRate},
        {"a higher one before", 45875, kGuardRate, 45875},
    };
    const Sim::Buff* buff = Sim::Buff::Get(BT::DefenderGuardModeDmgReduction);
    ASSERT_NE(buff, nullptr);
    for (const Case& k : cases) {
        Sim::DamageInfo info;
        info.MaxReductionRate = FP::FromRaw(k.Before);
        Sim::CharacterBuff b;
        b.Type = BT::DefenderGuardModeDmgReduction;
        b.Value = FP::FromRaw(k.Guard);
        buff->OnDamageTaken(m.f(), b, info);
        EXPECT_EQ(info.MaxReductionRate, FP::FromRaw(k.After)) << k.Name;
    }
}

// ---- under the sync test ----

// The Defender strikes and guards in turn, pressing skill 2 again now and then, next to an enemy:
// every tick is rolled back and simulated again (check distance 15).
class DefenderCaster : public lockstep::SystemBase {
public:
    DefenderCaster() : SystemBase("Test.DefenderCaster") {}
    // Everything it decides comes from the frame's number and components, and the class has no
    // fields. A tick that is simulated again therefore makes the same choices, which the sync
    // check relies on.
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.FilterWithoutCulling<Sim::Character, Sim::Player>().Each([&](EntityRef e, Sim::Character*, Sim::Player*) {
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            if (!p || !c || p->RobotType != Sim::RobotType::Defender) return;
            const std::int32_t n = f.Number();
            p->BotData.Input = {};
            // Fire is held for 15 frames out of every 40. A guard entered on frame 15 stands at
            // 533 ms on frame 31, inside the held span from 25 to 39, so the press can end it.
            if (n % 40 >= 25) {
                p->BotData.Input.SetFire(true);
                p->BotData.Input.FireState = Sim::FireState::RobotSkill2;
            }
            // Cooldowns run on every tick, also while a skill plays, and ahead of the character's
            // update as in Play.
            Sim::Update(f, p->RobotSkill1);
            Sim::Update(f, p->RobotSkill2);
            if (!Sim::IsSkillPlaying(*c)) {
                // Frames 0 to 14 of every 30 offer the strike and the rest offer guard. If the
                // chosen slot is still cooling down, nothing is entered on that frame.
                Sim::CharacterSkill& slot = n % 30 < 15 ? p->RobotSkill1 : p->RobotSkill2;
                if (slot.IsReady()) Sim::EnterSkill(f, *c, slot, FP::Zero, FP(3));
            }
            // The character is looked up again after the calls above instead of reusing the
            // earlier pointer, and the update is skipped if it is no longer there.
            if ((c = f.TryGet<Sim::Character>(e)) != nullptr) Sim::Update(f, *c);
        });
    }
};

// A sync check passes easily when nothing happens, so the test also demands that guard mode was
// seen, that it ended, and that the enemy lost hit points.
TEST(DefenderSync, StrikeAndGuardKeepTheirStateInTheFrame) {
    Sim::RegisterAbilities();
    InstallTables(kGuardEvent);
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<DefenderCaster>());
    combattest::Match m(std::move(systems));
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        for (std::int32_t team : {1, 2}) {
            const EntityRef e = f.Create();
            f.Add(e, lockstep::Transform2D{team == 1 ? V(0, 0) : V(0, 2), FP::Zero});
            lockstep::PhysicsCollider2D collider;
            collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
            collider.Layer = 8;
            f.Add(e, collider);
            Sim::Character c;
            c.EntityRef = e;
            c.Team = team;
            c.MoveSpeed = FP(4);
            c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
            f.Add(e, c);
            Sim::Health h;
            // Far more than the strike's value of 100 can take away in 240 ticks, so the enemy
            // stays a target until the end.
            h.Base = h.Max = h.Current = 100000;
            f.Add(e, h);
            Sim::Player p;
            p.EntityRef = e;
            p.PlayerRef = Sim::kNoPlayerRef;
            p.RobotType = team == 1 ? Sim::RobotType::Defender : Sim::RobotType::RapidFire;
            f.Add(e, p);
            // Only the Defender gets skills. The enemy has another robot type, so DefenderCaster
            // passes over it.
            if (team != 1) continue;
            // The slots are set on the component stored in the frame, after Add, and not on the
            // local p.
            Sim::Player& player = *f.Get<Sim::Player>(e);
            Sim::Set(f, player.RobotSkill1, Sim::SkillType::RobotSkill1, 20701, 4, 1);
            Sim::Set(f, player.RobotSkill2, Sim::SkillType::RobotSkill2, 20702, 0, 1);
        }
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    std::int32_t guardTicks = 0, guardEnds = 0;
    bool guarding = false;
    for (int t = 0; t < 240; ++t) {
        // The session gets empty inputs for its three players; the button presses come from
        // DefenderCaster, which writes BotData.Input itself.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        auto& f = static_cast<Sim::Frame&>(session.Verified());
        bool now = false;
        f.FilterWithoutCulling<Sim::Character, Sim::Player>().Each([&](EntityRef, Sim::Character* c, Sim::Player*) {
            now = now || c->CurrentSkillID == 20702;
        });
        guardTicks += now;
        // Counts the change from playing to not playing, so one guard adds 1 here however many
        // ticks it lasted.
        guardEnds += guarding && !now;
        guarding = now;
    }
    // The streamed part is evaluated only when the check fails, so the optional is read only when
    // it holds a failure.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    EXPECT_GT(guardTicks, 0);
    EXPECT_GT(guardEnds, 0);
    std::int32_t enemyHP = 0;
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    f.FilterWithoutCulling<Sim::Character, Sim::Health>().Each([&](EntityRef, Sim::Character* c, Sim::Health* h) {
        if (c->Team == 2) enemyHP = h->Current;
    });
    EXPECT_LT(enemyHP, 100000);
    // The tables sit in static slots that outlive this test, so they are cleared at the end, and
    // the abilities are registered again after that.
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace defender_test
