/*
 * Drives the Reaper pilot's passive, two skills and kill rewards by direct calls, then lets three
 * such fighters battle under a rollback session. The fixture installs small tables and replaces
 * the action service with a recorder, so its tests assert which event reached which target and not
 * what the event does. The passive is one buff entry that goes from ready to active to charging
 * and back, and tests read it at a fixed place in the buff list. The sync test uses none of that
 * fixture: it registers the abilities, fills the tables with working values and lets a small
 * system cast the skills in turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace reaper_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

// Builds a fixed-point number from its raw form, where 65536 is 1. Bounds are tested in raw units
// because one unit decides them: 16384 is exactly 0.25, and 68579 and 68580 fall on different
// sides of the cone's edge.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

constexpr std::int32_t kMarkEvent = 1110001, kRewardEvent = 1110002;
constexpr std::int32_t kDashEvent = 1110101, kCircleEvent = 1110102;
constexpr std::int32_t kWraithEvent = 1110201, kSlashEvent = 1110202;

// The id goes into the raw part of the value at each level, so an applied action can be traced to
// its row whatever the skill level. Event 1110101 produces actions whose value is raw 1110101, and
// that is the number Count compares with.
SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    for (auto& level : r.ValueLevel) level = {Real(0, id)};
    r.BuffDuration = {Real(0, 0)};
    return r;
}

// Every action applied, by target and value (each event's value is its own id); none applied.
struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
// Global because Record is installed as a plain function and has no fixture to write to. It
// outlives a test, so the fixture's constructor clears it, and tests that count anew within one
// body clear it themselves.
std::vector<Applied> gApplied;
// Takes the place of the service that carries out skill actions. Since nothing is applied, targets
// keep their HP and get no buffs from events: a search can record the mark event on its prey, but
// a test that needs a ReaperMarker on it must add the buff itself.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
// Counts applications, not distinct targets, so a double hit shows up as 2. Both the target and
// the event must match.
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

// One Reaper at the origin on team 1, in a match that is opened but not playing. Time passes only
// as far as a test calls the update and destroy hooks itself.
struct ReaperMatch : ::testing::Test, unittest::UnitMatch {
    ReaperMatch() {
        std::vector<SkillEventTableRow> events;
        for (std::int32_t id : {kMarkEvent, kRewardEvent, kDashEvent, kCircleEvent, kWraithEvent, kSlashEvent}) events.push_back(Event(id));
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        dash.SkillGradeID = 111011;
        dash.SkillID = 11101;
        dash.MarkerSize.RawFP = 65536;  // the dash box: 1 x 1
        dash.Event = {kDashEvent, kCircleEvent};
        slash.SkillGradeID = 111021;
        slash.SkillID = 11102;
        slash.MarkerSize.RawFP = 90 * 65536;
        slash.DistanceMax.RawFP = 3 * 65536;
        // Both events sit in one list, and their order matters: the first is the one applied to
        // the Reaper himself, the second is the arc's hit.
        slash.Event = {kWraithEvent, kSlashEvent};
        // The skill-1 slot's row (grade 2) sizes the closing circle.
        SkillTableRow slot = dash;
        // Copied from the dash row after its events are set, so it shares skill 11101 and both
        // events and differs only in grade and size. The dash is played with the grade 1 row (size
        // 1) while the slot holds grade 2 (size 2), which lets a test tell which of the two rows a
        // hit area was taken from.
        slot.SkillGradeID = 111012;
        slot.MarkerSize.RawFP = 2 * 65536;
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{dash, slot, slash});
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        Open({.Playing = false});
        reaper = Spawn(V(0, 0), 1);
        P().PilotType = Sim::PilotType::Reaper;
        // The charging state lasts this long: the recharge tests expect a time of exactly 20 on
        // the entry.
        P().PilotPassive.CooldownTime = FP(20);
        P().PilotSkill1.ID = 11101;
        P().PilotSkill1.Grade = 2;
        // Comes last, when the Reaper has his pilot type, cooldown and skill slot. It puts the
        // move-speed buff into the list, which both Speed and Passive count on.
        pilot().Initialize(m.f(), C(), P());
    }
    EntityRef reaper;
    SkillTableRow dash, slash;

    static const Sim::Pilots::Base& pilot() { return Sim::Pilots::Get(Sim::PilotType::Reaper); }
    // Works on a copy of the shared body options, so the HP given here does not carry over to the
    // next unit. The maximum stays as it is, and with it the 60 percent bound for prey.
    EntityRef Spawn(FPVector2 at, std::int32_t team, std::int32_t hp = 1000) {
        unittest::BodyOptions spec = body;
        spec.CurrentHP = hp;
        return AddUnit(at, team, spec);
    }
    using UnitMatch::C;
    Sim::Character& C() { return C(reaper); }
    using UnitMatch::P;
    Sim::Player& P() { return P(reaper); }
    // Returns null when the character does not carry the buff, which tests use to show that a mark
    // has been removed.
    Sim::CharacterBuff* Find(EntityRef e, BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(e), type, b) ? b : nullptr;
    }
    // Dereferences without a check, so the move-speed buff must be there: after the buff list is
    // cleared, Initialize has to run before this is called.
    Sim::CharacterBuff& Speed() { return *Find(reaper, BT::ReaperPassiveMoveSpeedUp); }
    // The passive entry, whatever its state: the second entry (after the move-speed buff).
    Sim::CharacterBuff& Passive() { return m.f().ResolveList(C().Buffs())[1]; }
    // The buff has no duration, so it waits until prey is found. Its value holds the number of the
    // event to apply to that prey as a whole number, FP(1110001), unlike the event rows, which
    // hold their ids in raw form.
    void GiveReady() { Sim::AddBuff(m.f(), C(), BT::ReaperPassiveReady, reaper, NullableFP(), FP(kMarkEvent), 11100, 1, 0); }
    // Looks the behaviour up by the entry's present type, so after a change of state the next call
    // runs the new state's update without the test having to know which one it is.
    void UpdatePassive() {
        Sim::CharacterBuff& b = Passive();
        Sim::Buff::Get(b.Type)->OnUpdate(m.f(), b, C());
    }
    // One search: the accumulator is one tick short of 0.25 s.
    void Search() {
        // With ticks of 1/30 s this leaves about 0.217 s on the accumulator, and the one update
        // that follows brings it to 0.25 s. A test gets one search this way without seven idle
        // updates before it.
        Passive().SubTime = Raw(16384) - m.f().DeltaTime();
        UpdatePassive();
    }
    // Skips the ready state and the search, so no mark is recorded or placed. Call it right after
    // Initialize with no ready buff added, or the active entry will not be the second in the list
    // that Passive reads. The prey is set on the new entry afterwards, since AddBuff is not given
    // it.
    void Activate(EntityRef prey) {
        Sim::AddBuff(m.f(), C(), BT::ReaperPassiveActive, reaper, NullableFP(FP(8)), FP::Zero, 11100, 0, 0)->Target = prey;
    }
    // Takes the events out of the frame, so a second call returns only what was raised in between.
    // Tests call it and drop the result to discard sounds from their setup. The id is compared
    // before the cast, which is what makes the static cast valid.
    std::vector<Sim::SoundType> Sounds() {
        std::vector<Sim::SoundType> out;
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == Sim::EventTransformSoundEventByType::ID) out.push_back(static_cast<Sim::EventTransformSoundEventByType&>(*ev).SoundType);
        return out;
    }
    void SetRotation(FP angle) { m.f().Get<lockstep::Transform2D>(reaper)->Rotation = angle; }
    // Plays the skill in ticks of one millisecond until it exits (or 2 s); the exit's current
    // time, -1 when it did not exit.
    std::int32_t Play(const SkillTableRow& row) {
        // Puts the character into the state of a skill in progress without entering it through the
        // slot, so no cooldown or entry check takes part. The skill signals its end by setting
        // CurrentSkillID to 0.
        C().CurrentSkillID = row.SkillID;
        C().CurrentSkillGradeID = row.SkillGradeID;
        C().CurrentSkillType = Sim::SkillType::PilotSkill1;
        C().CurrentSkillLevel = 1;
        C().CurrentSkillAngle = FP::Zero;  // along +y
        C().CurrentSkillDistance = FP(7);
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        // The first call runs from -1 to 0, so a step due at 0 ms lies within it. Steps of 1 ms
        // make the returned time exact: a result of 699 means that the update from 698 to 699
        // ended the skill. Only the skill's update is called; no system or buff runs in between.
        for (std::int32_t previous = -1, current = 0; current <= 2000; previous = current, ++current) {
            skill.OnUpdate(m.f(), &row, C(), previous, current);
            if (C().CurrentSkillID == 0) return current;
            // The skill removes this component when it exits, so the time marks are copied after
            // the first update, while they can still be read.
            if (const auto* marks = m.f().TryGet<Sim::TimeCheckProcess>(reaper); marks && current == 0) firstMarks = *marks;
        }
        return -1;
    }
    // The time marks as they stood after the first update of the latest Play. A play that writes
    // no such component leaves the earlier values here.
    Sim::TimeCheckProcess firstMarks;
};

// ---- the passive ----

TEST_F(ReaperMatch, PreyIsANearLowUnshieldedNormalEnemyPlayer) {
    struct Case {
        const char* Name;
        FPVector2 At;
        std::int32_t Team, Hp, Shield;
        Sim::PlayerBattleState State;
        bool Prey;
    };
    // Apart from the first, each case breaks one condition for prey. The last four have only 100
    // HP, so it cannot be their health that rules them out.
    const Case cases[] = {
        // 1000 x raw 39318 is 599.945: 599 is prey, 600 is not.
        {"599 HP at 14.0", V(14, 0), 2, 599, 0, Sim::PlayerBattleState::Normal, true},
        {"600 HP at 14.0", V(14, 0), 2, 600, 0, Sim::PlayerBattleState::Normal, false},
        {"beyond 14.0", V(0, 15), 2, 100, 0, Sim::PlayerBattleState::Normal, false},
        {"shielded", V(3, 0), 2, 100, 1, Sim::PlayerBattleState::Normal, false},
        {"knocked down", V(3, 0), 2, 100, 0, Sim::PlayerBattleState::Knockdown, false},
        {"teammate", V(3, 0), 1, 100, 0, Sim::PlayerBattleState::Normal, false},
    };
    for (const Case& k : cases) {
        // Each case starts from an empty list filled in the same order, move-speed buff first and
        // ready buff second. Without the clear, the passive of the previous case would still be
        // the second entry.
        m.f().ResolveList(C().Buffs()).Clear();
        pilot().Initialize(m.f(), C(), P());
        GiveReady();
        gApplied.clear();
        const EntityRef e = Spawn(k.At, k.Team, k.Hp);
        // Shield and battle state are set after the spawn and before the search, because the
        // search reads them in its single update.
        P(e).Shield = k.Shield;
        P(e).BattleData.State = k.State;
        Search();
        EXPECT_EQ(Passive().Type, k.Prey ? BT::ReaperPassiveActive : BT::ReaperPassiveReady) << k.Name;
        EXPECT_EQ(Count(e, kMarkEvent), k.Prey ? 1 : 0) << k.Name;
        if (k.Prey) {
            EXPECT_EQ(Passive().Target, e) << k.Name;
            EXPECT_EQ(Passive().Time, NullableFP(FP(8))) << k.Name;
        }
        // Removes this case's unit, so that a later search cannot pick it in place of its own
        // candidate.
        m.f().Destroy(e);
    }
}

TEST_F(ReaperMatch, SearchRunsEveryQuarterSecondAndTheLaterOfEqualCandidatesWins) {
    GiveReady();
    // Both candidates are 3 away with 100 HP, so neither distance nor health separates them; the
    // one spawned later has to win. Such a fixed choice matters in a simulation that is run again
    // from the same state.
    const EntityRef first = Spawn(V(3, 0), 2, 100);
    const EntityRef second = Spawn(V(-3, 0), 3, 100);
    int updates = 0;
    // The limit of 30 stops the loop if no search ever succeeds, and the count below then fails
    // instead of the test hanging.
    while (Passive().Type == BT::ReaperPassiveReady && updates < 30) {
        UpdatePassive();
        ++updates;
    }
    // 0.25 s over ticks of 1/30 s: the eighth update searches.
    EXPECT_EQ(updates, 8);
    // Seven ticks make about 0.233 s, still short of the interval; the eighth makes about 0.267 s.
    EXPECT_EQ(Passive().Target, second);
    EXPECT_EQ(Count(first, kMarkEvent), 0);
}

TEST_F(ReaperMatch, AReadyBuffNamingNoEventRowMarksNobodyAndStaysReady) {
    // The event table holds six rows and none has the id 999. The enemy is valid prey in every
    // other way, so only the absent row keeps the buff in its ready state.
    Sim::AddBuff(m.f(), C(), BT::ReaperPassiveReady, reaper, NullableFP(), FP(999), 11100, 1, 0);
    const EntityRef e = Spawn(V(3, 0), 2, 100);
    Search();
    EXPECT_EQ(Passive().Type, BT::ReaperPassiveReady);
    EXPECT_TRUE(gApplied.empty());
    EXPECT_EQ(Count(e, kMarkEvent), 0);
}

TEST_F(ReaperMatch, FacingThePreyWithinTheConeSpeedsHimUp) {
    const EntityRef prey = Spawn(V(0, 5), 2, 100);
    Activate(prey);
    struct Case {
        std::int64_t Rotation;  // raw
        bool Bonus;
    };
    // The cone's half angle is 120 x raw 1143 / 2 = raw 68580, not included.
    const Case cases[] = {{0, true}, {68579, true}, {-68579, true}, {68580, false}, {205887, false}};
    for (const Case& k : cases) {
        SetRotation(Raw(k.Rotation));
        UpdatePassive();
        // The bonus is raw 19659, about 0.3. The update rewrites it each time: it drops to zero
        // when the Reaper turns away, while the passive stays active.
        EXPECT_EQ(Speed().Value, k.Bonus ? Raw(19659) : FP::Zero) << k.Rotation;
        EXPECT_EQ(Sim::Pilots::Reaper::Buff11102_CheckTargetInAngle(m.f(), C()), k.Bonus) << k.Rotation;
        EXPECT_EQ(Passive().Type, BT::ReaperPassiveActive) << k.Rotation;
    }
}

TEST_F(ReaperMatch, ADownDeadOrVanishedPreyStartsTheRecharge) {
    struct Case {
        const char* Name;
        int How;  // 0 dead, 1 knocked down, 2 entity gone, 3 character gone
    };
    const Case cases[] = {{"dead", 0}, {"knocked down", 1}, {"entity gone", 2}, {"character gone", 3}};
    for (const Case& k : cases) {
        m.f().ResolveList(C().Buffs()).Clear();
        pilot().Initialize(m.f(), C(), P());
        const EntityRef prey = Spawn(V(0, 5), 2, 100);
        Activate(prey);
        SetRotation(FP::Zero);
        UpdatePassive();
        // The bonus must be seen first; otherwise the zero expected after the loss of the prey
        // would prove nothing.
        ASSERT_EQ(Speed().Value, Raw(19659)) << k.Name;
        if (k.How == 0) C(prey).IsDead = true;
        if (k.How == 1) P(prey).BattleData.State = Sim::PlayerBattleState::Knockdown;
        // The destroy is committed at once, so the update meets a reference to an entity that is
        // gone. In the next case the entity remains and only its character is removed, so a check
        // for the entity alone would not cover both.
        if (k.How == 2) {
            m.f().Destroy(prey);
            m.f().CommitDestroys();
        }
        if (k.How == 3) m.f().Remove<Sim::Character>(prey);
        UpdatePassive();
        EXPECT_EQ(Passive().Type, BT::ReaperPassiveCharging) << k.Name;
        EXPECT_EQ(Passive().Time, NullableFP(FP(20))) << k.Name;
        EXPECT_EQ(Speed().Value, FP::Zero) << k.Name;
        // In the case where the entity is gone it has been destroyed already; the other three
        // still have to remove it.
        if (k.How != 2) m.f().Destroy(prey);
    }
}

TEST_F(ReaperMatch, TheMarkRunsOutThenTheChargeComesBackReady) {
    const EntityRef prey = Spawn(V(0, 5), 2, 100);
    Activate(prey);
    Sim::AddBuff(m.f(), C(prey), BT::ReaperMarker, reaper, NullableFP(FP(8)), FP(kRewardEvent), 11100, 1, 0);
    UpdatePassive();
    bool cancel = false;
    // Called as if the buff's time had run out. Setting cancel keeps the entry from being removed,
    // because it has just been turned into the next state in its place; if it were not set, the
    // passive would vanish from the list after its first mark.
    Sim::Buff::Get(BT::ReaperPassiveActive)->OnDestroy(m.f(), Passive(), C(), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::ReaperPassiveCharging);
    EXPECT_EQ(Passive().Time, NullableFP(FP(20)));
    EXPECT_EQ(Speed().Value, FP::Zero);
    EXPECT_EQ(Find(prey, BT::ReaperMarker), nullptr);
    // Discards the sounds raised so far, so that the final check sees only those of the change
    // from charging to ready.
    Sounds();
    cancel = false;
    Sim::Buff::Get(BT::ReaperPassiveCharging)->OnDestroy(m.f(), Passive(), C(), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::ReaperPassiveReady);
    // Having no time is not the same as a time of zero: the ready state does not run out, it ends
    // when prey is found.
    EXPECT_FALSE(Passive().Time.HasValue());
    EXPECT_GT(Passive().EffectId, 0);  // the idle effect
    EXPECT_FALSE(Passive().DisableByKnockdown);
    EXPECT_EQ(Sounds(), std::vector<Sim::SoundType>{Sim::SoundType::Reaper_Skill_00_Activate});
}

TEST_F(ReaperMatch, AMarkedKillPaysTheMarksRewardToTheMarksOwner) {
    const EntityRef prey = Spawn(V(0, 5), 2, 0);
    const EntityRef other = Spawn(V(0, 6), 2, 0);
    const EntityRef mate = Spawn(V(1, 0), 1);
    // The reward's event number travels in the mark's value and the mark's source says who is to
    // be paid. The prey is marked by the Reaper, the other enemy by his teammate.
    Sim::AddBuff(m.f(), C(prey), BT::ReaperMarker, reaper, NullableFP(FP(8)), FP(kRewardEvent), 11100, 1, 0);
    Sim::AddBuff(m.f(), C(other), BT::ReaperMarker, mate, NullableFP(FP(8)), FP(kRewardEvent), 11100, 1, 0);
    Sounds();
    // The last argument tells a knockdown from a kill. Paying does not use up the mark: the same
    // prey is passed again below and pays a second time.
    pilot().OnKilled(m.f(), C(), P(), prey, Sim::SkillType::PilotSkill1, false);
    EXPECT_EQ(Count(reaper, kRewardEvent), 1);
    EXPECT_EQ(Sounds(), std::vector<Sim::SoundType>{Sim::SoundType::Reaper_Skill_00_Heal});
    // A knockdown pays as well; a target marked by someone else pays nothing.
    pilot().OnKilled(m.f(), C(), P(), prey, Sim::SkillType::PilotSkill1, true);
    pilot().OnKilled(m.f(), C(), P(), other, Sim::SkillType::PilotSkill1, false);
    EXPECT_EQ(Count(reaper, kRewardEvent), 2);
    // The team hook pays the member whose mark the target carries.
    pilot().OnKilledAllyTeam(m.f(), C(), P(), mate, other, Sim::SkillType::PilotSkill1, false);
    // The teammate makes this kill, but the mark on the prey is the Reaper's. Neither is paid, so
    // both counts stay as they were.
    pilot().OnKilledAllyTeam(m.f(), C(), P(), mate, prey, Sim::SkillType::PilotSkill1, false);
    EXPECT_EQ(Count(mate, kRewardEvent), 1);
    EXPECT_EQ(Count(reaper, kRewardEvent), 2);
}

// ---- skill 1 ----

TEST_F(ReaperMatch, DashEndsAt699799Or899ByThePassive) {
    struct Case {
        const char* Name;
        int Passive;  // 0 none, 1 active and facing the prey, 2 active, prey behind
        std::int64_t T1;
        std::int32_t ExitAt;
    };
    // Facing the prey shortens the first mark to 0.8 of its length: 16375 x 0.8 = 13100. An active
    // passive brings the end forward even with the prey behind, from 899 to 799; facing it brings
    // it to 699.
    const Case cases[] = {{"no mark", 0, 16375, 899}, {"facing the prey", 1, 13100, 699}, {"prey behind", 2, 16375, 799}};
    for (const Case& k : cases) {
        m.f().ResolveList(C().Buffs()).Clear();
        pilot().Initialize(m.f(), C(), P());
        // A component left by an earlier use: every field is written anew.
        Sim::TimeCheckProcess stale;
        stale.Time_5 = FP(7);
        m.f().Add(reaper, stale);
        const EntityRef prey = Spawn(k.Passive == 2 ? V(0, -9) : V(0, 9), 2, 100);
        if (k.Passive) Activate(prey);
        // Set away from the skill's angle on purpose. At 2 radians the prey ahead lies outside the
        // cone, so the short first mark shows that the facing is judged along the skill's
        // direction, and the rotation must be 0 at the end.
        SetRotation(FP(2));
        EXPECT_EQ(Play(dash), k.ExitAt) << k.Name;
        EXPECT_EQ(firstMarks.Time_1, Raw(k.T1)) << k.Name;
        EXPECT_EQ(firstMarks.Time_5, FP::Zero) << k.Name;
        // Raw 6553 is about 0.1 s, so the upper target time lies that much after the second mark.
        EXPECT_EQ(P().UpperTargetTime, firstMarks.Time_2 + Raw(6553)) << k.Name;
        EXPECT_EQ(m.f().TryGet<Sim::TimeCheckProcess>(reaper), nullptr) << k.Name;
        EXPECT_FALSE(C().IsJumping) << k.Name;
        EXPECT_FALSE(C().CurrentSkillPositionLock) << k.Name;
        EXPECT_EQ(m.f().Get<lockstep::Transform2D>(reaper)->Rotation, FP::Zero) << k.Name;
        const auto* move = m.f().TryGet<Sim::MovementProcess>(reaper);
        ASSERT_NE(move, nullptr) << k.Name;
        EXPECT_EQ(move->TargetPosition, (FPVector2{FP::Zero, Raw(458710)})) << k.Name;  // Q_RushRange, raw 458710
        // The movement component outlasts the skill. It is removed here so that the next case has
        // to create its own.
        m.f().Remove<Sim::MovementProcess>(reaper);
        m.f().Destroy(prey);
    }
}

TEST_F(ReaperMatch, DashHitsEachOnceAndTheClosingCircleHitsThemAgain) {
    // Raw 52429 is about 0.8 ahead of the Reaper. The one at 2.0 to the side is reached only if
    // the circle takes its size from the slot's row, 2, and not from the played row, 1.
    const EntityRef near = Spawn(FPVector2{FP::Zero, Raw(52429)}, 2);  // in the dash box and the circle
    const EntityRef ring = Spawn(V(2, 0), 2);   // in the circle (the slot's row: 2.0) only
    const EntityRef mate = Spawn(V(-1, 0), 1);  // a teammate: never
    EXPECT_EQ(Play(dash), 899);
    // The target stays inside the box over many updates of 1 ms, so a count of 1 shows that those
    // already hit are remembered. The circle does not share that memory, or it would leave this
    // target out.
    EXPECT_EQ(Count(near, kDashEvent), 1);
    EXPECT_EQ(Count(near, kCircleEvent), 1);
    EXPECT_EQ(Count(ring, kDashEvent), 0);
    EXPECT_EQ(Count(ring, kCircleEvent), 1);
    EXPECT_EQ(Count(mate, kDashEvent) + Count(mate, kCircleEvent), 0);
}

TEST_F(ReaperMatch, ADashRowWithoutItsCircleEventStillEnds) {
    // Changes only the fixture's own row, which Play hands to the skill; the table was filled with
    // copies and still lists both events. The zero circle hits below show that the events are read
    // from the row passed in.
    dash.Event = {kDashEvent};
    const EntityRef near = Spawn(FPVector2{FP::Zero, Raw(52429)}, 2);
    EXPECT_EQ(Play(dash), 899);
    EXPECT_EQ(Count(near, kDashEvent), 1);
    EXPECT_EQ(Count(near, kCircleEvent), 0);
}

// ---- skill 2 ----

TEST_F(ReaperMatch, WraithFormAtOnceTheArcAt499TheEndAt699) {
    // Both stand 2 away, within the reach of 3, so only the direction of the slash can separate
    // them.
    const EntityRef front = Spawn(V(0, 2), 2);
    const EntityRef behind = Spawn(V(0, -2), 2);
    EXPECT_EQ(Play(slash), 699);
    EXPECT_EQ(Count(reaper, kWraithEvent), 1);
    EXPECT_EQ(Count(front, kSlashEvent), 1);
    EXPECT_EQ(Count(behind, kSlashEvent), 0);
    // Without its second event row the slash hits nobody; the skill still ends.
    gApplied.clear();
    slash.Event = {kWraithEvent};
    EXPECT_EQ(Play(slash), 699);
    EXPECT_EQ(Count(front, kSlashEvent), 0);
}

// ---- under the sync test ----

// Two Reapers on Speedsters fight a third: every 12 ticks each one not playing a skill aims at
// the next and starts its pilot skill 1, pilot skill 2, robot skill 1 and robot skill 2 in turn;
// every tick rolled back and simulated again (check distance 15).
constexpr const char* kShotPrototype = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/Projectiles/Projectile|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.25"}, "Layer": 9, "IsTrigger": true}, {"type": "Sim.Projectile"}]}
]})";

// Unlike Event, this takes a real type, value and duration, the last two in raw units: 150 * one
// is a value of 150, and one / 2 lasts half a second.
SkillEventTableRow SyncEvent(std::int32_t id, std::int32_t type, std::int64_t value, std::int64_t duration) {
    SkillEventTableRow r = Event(id);
    r.TypeID = {type};
    for (auto& level : r.ValueLevel) level = {Real(0, value)};
    r.BuffDuration = {Real(0, duration)};
    return r;
}
// The grade id carries the skill's id and its grade in the last digit: 204011 gives skill 20401 at
// grade 1, and 204020 gives skill 20402 at grade 0.
SkillTableRow SyncSkill(std::int32_t gradeId, std::vector<std::int32_t> events, std::int64_t markerSize, std::int64_t distanceMax,
                        std::int32_t projectile = 0) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown.RawFP = 65536;
    r.MarkerSize.RawFP = markerSize;
    r.DistanceMax.RawFP = distanceMax;
    r.ProjectileID = projectile;
    r.Event = std::move(events);
    return r;
}

// Fills the slots with rows that really take effect. They form a chain by number: the ready buff
// names event 1110002, whose value is the whole number 1110003, which is the event with a value of
// 200.
void InstallSyncTables() {
    const std::int64_t one = 65536;
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        SyncEvent(1110002, 11104, 1110003 * one, 8 * one), SyncEvent(1110003, 2, 200 * one, 0),
        SyncEvent(1110101, 1, 150 * one, 0), SyncEvent(1110102, 1, 200 * one, 0),
        SyncEvent(1110201, 11103, 0, one / 2), SyncEvent(1110202, 1, 250 * one, 0),
        SyncEvent(2040002, 2, 50 * one, 0), SyncEvent(2040101, 1, 60 * one, 0), SyncEvent(2040201, 111, 19660, 2 * one),
    });
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
        SyncSkill(111011, {1110101, 1110102}, 2 * one, 7 * one), SyncSkill(111021, {1110201, 1110202}, 90 * one, 4 * one),
        SyncSkill(204011, {2040101}, one, 6 * one, 20401), SyncSkill(204020, {2040201}, one, 4 * one),
    });
    ProjectileTableRow shot;
    shot.ID = 20401;
    shot.Type = static_cast<std::int32_t>(Sim::ProjectileType::Straight);
    shot.Size.RawFP = one / 4;
    shot.MoveSpeed.RawFP = 14 * one;
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{shot});
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::ReaperPassiveReady, BT::ReaperPassiveActive, BT::ReaperPassiveCharging, BT::ReaperMarker, BT::ReaperWraithForm,
                    BT::ReaperPassiveMoveSpeedUp, BT::SpeedsterPassive, BT::SpeedsterPassiveEffect2, BT::SpeedsterSkill2, BT::MoveSpeedUp}) {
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

// Keeps no state of its own. What it decides follows from the frame's number and components,
// because ticks are rolled back and run again: a counter kept in this object would not be rolled
// back with the frame, and the second run would cast differently.
class SyncCaster : public lockstep::SystemBase {
public:
    SyncCaster() : SystemBase("Test.Caster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        std::vector<EntityRef> fighters;
        // The entities are collected before any skill starts, so the work below, which may change
        // components, does not happen inside the filter's iteration.
        f.FilterWithoutCulling<Sim::Character, Sim::Player>().Each([&](EntityRef e, Sim::Character*, Sim::Player*) { fighters.push_back(e); });
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            Sim::Character* c = f.TryGet<Sim::Character>(fighters[i]);
            Sim::Player* p = f.TryGet<Sim::Player>(fighters[i]);
            if (!c || !p || c->IsDead) continue;
            // The fighters take their turns on consecutive ticks. On tick 25, 25 % 12 = 1 picks
            // the second fighter and 25 / 12 = 2 picks the third slot, robot skill 1. A fighter
            // still playing a skill at his turn loses it and waits for the next block of 12.
            if (f.Number() % 12 == static_cast<std::int32_t>(i) && !Sim::IsSkillPlaying(*c)) {
                Sim::CharacterSkill* slots[] = {&p->PilotSkill1, &p->PilotSkill2, &p->RobotSkill1, &p->RobotSkill2};
                Sim::CharacterSkill& slot = *slots[(f.Number() / 12) % 4];
                const EntityRef next = fighters[(i + 1) % fighters.size()];
                const auto* from = f.TryGet<lockstep::Transform2D>(fighters[i]);
                const auto* to = f.TryGet<lockstep::Transform2D>(next);
                const FP angle = from && to ? Sim::Utilities::GetAngle(to->Position - from->Position) : FP::Zero;
                const FP distance = from && to ? FPVector2::Distance(from->Position, to->Position) : FP(2);
                if (slot.ID > 0) Sim::EnterSkill(f, *c, slot, angle, distance);
            }
            // Fetched again, since entering a skill may have changed the fighter's components and
            // the earlier pointer may no longer hold. The update runs on every tick, not only on
            // the fighter's turn.
            if ((c = f.TryGet<Sim::Character>(fighters[i])) != nullptr) Sim::Update(f, *c);
        }
    }
};

void AddSyncFighter(Sim::Frame& f, FPVector2 at, std::int32_t team) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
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
    h.Base = h.Max = 3000;
    // 1000 of 3000 is below the bound of about 1799.8 that the prey rule gives here.
    h.Current = 1000;  // a third: prey from the start
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PilotType = Sim::PilotType::Reaper;
    p.RobotType = Sim::RobotType::Speedster;
    f.Add(e, p);
    // From here on the components in the frame are changed, not the local values they were added
    // from.
    Sim::Player& player = *f.Get<Sim::Player>(e);
    Sim::Character& character = *f.Get<Sim::Character>(e);
    Sim::Set(f, player.PilotSkill1, Sim::SkillType::PilotSkill1, 11101, 1, 1);
    Sim::Set(f, player.PilotSkill2, Sim::SkillType::PilotSkill2, 11102, 1, 1);
    Sim::Set(f, player.RobotSkill1, Sim::SkillType::RobotSkill1, 20401, 1, 1);
    Sim::Set(f, player.RobotSkill2, Sim::SkillType::RobotSkill2, 20402, 0, 1);
    // Two seconds instead of the unit tests' twenty, so that a recharge can end within the run.
    player.PilotPassive.CooldownTime = FP(2);
    // Here the buffs are added before Initialize, so the passive is not the second entry as it is
    // in the fixture; the final check therefore searches the whole list.
    Sim::AddBuff(f, character, BT::ReaperPassiveReady, e, NullableFP(), FP(1110002), 11100, 1, 0);
    Sim::AddBuff(f, character, BT::SpeedsterPassive, e, NullableFP(), FP(2040002), 20400, 1, 0);
    Sim::AddBuff(f, character, BT::SpeedsterPassiveEffect2, e, NullableFP(), FP::FromRaw(19660), 20400, 0, 0);
    Sim::Pilots::Get(Sim::PilotType::Reaper).Initialize(f, character, player);
}

TEST(ReaperSync, ReapersOnSpeedstersFightUnderTheSyncTest) {
    Sim::RegisterAbilities();
    InstallSyncTables();
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<SyncCaster>());
    systems.push_back(std::make_unique<Sim::ProjectileSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kShotPrototype);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        AddSyncFighter(f, V(0, 0), 1);
        AddSyncFighter(f, V(2, 0), 2);
        AddSyncFighter(f, V(0, 2), 3);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    // A full round of the four skills takes 48 ticks, so 150 ticks hold a little over three. The
    // inputs are empty: the caster alone makes the fighters act.
    for (int t = 0; t < 150; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
    }
    // The message is evaluated only when the expectation fails, which is just when there is a
    // failure to dereference.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    int hurt = 0;
    f.FilterWithoutCulling<Sim::Character, Sim::Health>().Each([&](EntityRef, Sim::Character* c, Sim::Health* h) {
        // Counts fighters below their starting 1000 HP or dead. One who was hit and then healed to
        // 1000 or more does not count.
        hurt += h->Current < 1000 || c->IsDead;
    });
    EXPECT_GE(hurt, 2);
    // The hunt went round: a mark was placed (the passive is active or recharging).
    bool hunted = false;
    f.FilterWithoutCulling<Sim::Character>().Each([&](EntityRef, Sim::Character* c) {
        for (const Sim::CharacterBuff& b : f.ResolveList(c->Buffs()))
            hunted = hunted || b.Type == BT::ReaperPassiveActive || b.Type == BT::ReaperPassiveCharging;
    });
    EXPECT_TRUE(hunted);
    // The table slots are static, so the rows put in for this test would otherwise stay for the
    // tests that run after it.
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace reaper_test
