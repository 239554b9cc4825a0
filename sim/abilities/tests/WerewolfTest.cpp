/*
 * Checks the Werewolf's healing passive, the charge while aiming, the rush and the howl by calling
 * the buff behaviours, the pilot hook and the skill scripts directly. The fixture fills the shared
 * table slots and puts Record in the place of action processing, so a skill's hits land in
 * gApplied instead of changing HP. Play advances a skill's clock and collects its SubValue states
 * in observed, while Count reads the recorded hits back per target and event. Both lists grow
 * until cleared, so a test that plays a skill more than once has to empty them between runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Consts.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace werewolf_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using ET = Sim::SkillEventType;
using Sim::NullableFP;
using Werewolf = Sim::Pilots::Werewolf;

FP Raw(std::int64_t r) { return FP::FromRaw(r); }

constexpr std::int32_t kRushEvent = 1050101, kStrikeEvent = 1050102;
constexpr std::int32_t kHowlEnemyEvent = 1050201, kHowlFriendEvent = 1050202;

// The value is passed on as raw, without scaling. An event's id thus comes back unchanged as the
// RawValue of its action, which is what Count compares.
SkillEventTableRow Event(std::int32_t id, std::int32_t type, std::int64_t value) {
    return unittest::EventRow(id, type, value, 0);
}

// Every action the scripts apply, recorded by target and event id (the values tell the events
// apart); none is applied.
struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
// Record is a plain function with no state of its own, so its results are kept at namespace scope.
// The fixture's constructor clears them for each test.
std::vector<Applied> gApplied;
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
// Adds 1 for each record that matches both target and event, so a unit struck by the rush and then
// twice more gives 1 for kRushEvent and 2 for kStrikeEvent.
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

struct WerewolfMatch : ::testing::Test, unittest::UnitMatch {
    WerewolfMatch() {
        // Each event's value is its own id, so that the record tells them apart.
        std::vector<SkillEventTableRow> events;
        for (std::int32_t id : {kRushEvent, kStrikeEvent, kHowlEnemyEvent, kHowlFriendEvent}) events.push_back(Event(id, 1, id));
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        std::vector<BuffTableRow> buffs;
        // MoveSpeedDown is listed beside the three passive states because aiming the first skill
        // puts that slow on the wolf.
        for (BT type : {BT::MoveSpeedDown, BT::WerewolfPassiveReady, BT::WerewolfPassiveActive, BT::WerewolfPassiveCharging}) {
            BuffTableRow r;
            r.Id = static_cast<std::int32_t>(type);
            r.KnockdownApply = true;
            buffs.push_back(r);
        }
        rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
        gApplied.clear();
        // The services are global, like the tables. They are set before a test body runs, so no
        // skill played there reaches the real processing.
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        Open({.Playing = false});
        wolf = Spawn(V(0, 0), 1, true);
        P().PilotType = Sim::PilotType::Werewolf;
        P().PilotPassive.CooldownTime = FP(20);
        rush.SkillGradeID = 105011;
        rush.SkillID = 10501;
        // 3 x 65536 / 2 is raw 98304, a marker size of 1.5.
        rush.MarkerSize.RawFP = 3 * 65536 / 2;
        // The aim is measured between these bounds: a distance of 4 lies halfway from 2 to 6,
        // giving the ratio 0.5 used in the rush cases.
        rush.DistanceMin.RawFP = 2 * 65536;
        rush.DistanceMax.RawFP = 6 * 65536;
        // The order matters: the first event is dealt by the rush itself, the second by the
        // strikes that follow.
        rush.Event = {kRushEvent, kStrikeEvent};
        howl.SkillGradeID = 105021;
        howl.SkillID = 10502;
        howl.MarkerSize.RawFP = 4 * 65536;
        // Again the order decides: enemies get the first event, the wolf and his teammates the
        // second.
        howl.Event = {kHowlEnemyEvent, kHowlFriendEvent};
    }
    EntityRef wolf;
    SkillTableRow rush, howl;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player, std::int32_t hp = 1000) {
        unittest::BodyOptions spec = body;
        spec.Player = player;
        spec.CurrentHP = hp;
        return AddUnit(at, team, spec);
    }
    using UnitMatch::C;
    // Declaring C here would hide the base's C(EntityRef); the using-declaration above keeps both
    // callable.
    Sim::Character& C() { return C(wolf); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(wolf); }
    Sim::Health& H() { return *m.f().Get<Sim::Health>(wolf); }
    Sim::CharacterBuff* Find(BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(), type, b) ? b : nullptr;
    }
    // The passive entry, whatever its state (the list holds only it).
    Sim::CharacterBuff& Passive() { return m.f().ResolveList(C().Buffs())[0]; }
    // One buff update of the passive entry, as the character system runs it.
    void UpdatePassive() {
        // Takes the first entry of the list, so a passive must have been added before, with no
        // other buff ahead of it.
        Sim::CharacterBuff& b = Passive();
        // The behaviour is looked up by the entry's present type. Once an update has turned the
        // ready buff into the active one, the next call runs the active behaviour.
        Sim::Buff::Get(b.Type)->OnUpdate(m.f(), b, C());
    }
    // Takes all pending events off the frame and keeps the paths of the sound events. A second
    // call returns just what was raised in between, so tests also call it with the result ignored
    // to discard older sounds.
    std::vector<std::string> SoundPaths() {
        std::vector<std::string> out;
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == Sim::EventTransformSoundEvent::ID) out.push_back(static_cast<Sim::EventTransformSoundEvent&>(*ev).SoundPath);
        return out;
    }
    // Plays the skill from its start in ticks of 33 ms until it exits (or 2 s); returns the
    // current time of the exit tick, -1 when it did not exit.
    std::int32_t Play(const SkillTableRow& row, FP distance) {
        // A script reads its aim and level from the character, so these fields stand in for
        // entering the skill. They are set on each call because the exit resets CurrentSkillID to
        // 0.
        C().CurrentSkillID = row.SkillID;
        C().CurrentSkillGradeID = row.SkillGradeID;
        C().CurrentSkillType = Sim::SkillType::PilotSkill1;
        C().CurrentSkillLevel = 1;
        C().CurrentSkillAngle = FP::Zero;  // aims along +y
        C().CurrentSkillDistance = distance;
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        // Each update covers the time after previous up to current: -1 to 0, 0 to 33, 33 to 66.
        // Starting at -1 lets a mark at 0 ms fall into the first update.
        for (std::int32_t previous = -1, current = 0; current <= 2000; previous = current, current += 33) {
            skill.OnUpdate(m.f(), &row, C(), previous, current);
            // A zero id is the sign that the script has ended the skill. The check comes before
            // the state is copied, so observed holds states of the running skill only.
            if (C().CurrentSkillID == 0) return current;
            if (const Sim::SubValue* state = m.f().TryGet<Sim::SubValue>(wolf)) observed.push_back(*state);
        }
        return -1;
    }
    std::vector<Sim::SubValue> observed;
};

// ---- the passive ----

TEST_F(WerewolfMatch, PassiveStartsAtOrBelowTheHpFractionInTheNormalState) {
    struct Case {
        const char* Name;
        std::int32_t Hp;
        Sim::PlayerBattleState State;
        bool Starts;
    };
    const Case cases[] = {
        {"300 of 1000 is above 1000 x raw 19659", 300, Sim::PlayerBattleState::Normal, false},
        {"299", 299, Sim::PlayerBattleState::Normal, true},
        {"1", 1, Sim::PlayerBattleState::Normal, true},
        {"knocked down", 100, Sim::PlayerBattleState::Knockdown, false},
        {"pre-knockdown", 100, Sim::PlayerBattleState::PreKnockdown, false},
    };
    for (const Case& k : cases) {
        // Emptying the list makes the buff added next the first entry, which is the one Passive()
        // returns.
        m.f().ResolveList(C().Buffs()).Clear();
        Sim::AddBuff(m.f(), C(), BT::WerewolfPassiveReady, wolf, NullableFP(), Raw(6553), 10500, 0, 0);
        // The limit is 1000 x 19659 / 65536 = 299.97, so 299 starts the passive and 300 does not.
        H().Current = k.Hp;
        P().BattleData.State = k.State;
        SoundPaths();
        UpdatePassive();
        EXPECT_EQ(Passive().Type, k.Starts ? BT::WerewolfPassiveActive : BT::WerewolfPassiveReady) << k.Name;
        if (k.Starts) {
            // The entry begins with SubValue 3, matching the three heals that the next test
            // counts.
            EXPECT_EQ(Passive().SubValue, 3) << k.Name;
            EXPECT_EQ(Passive().Time, NullableFP(FP(20))) << k.Name;
            EXPECT_EQ(SoundPaths(), (std::vector<std::string>{"Pilots/sfx_werewolf_skill00_shoot", "Pilots/sfx_werewolf_skill00_remain"}))
                << k.Name;
        }
    }
}

TEST_F(WerewolfMatch, ActivePassiveHealsThreeTimesASecondApartThenRechargesAndReturns) {
    Sim::AddBuff(m.f(), C(), BT::WerewolfPassiveReady, wolf, NullableFP(), Raw(6553), 10500, 0, 0);  // 0.1 x max HP
    H().Current = 200;
    UpdatePassive();
    ASSERT_EQ(Passive().Type, BT::WerewolfPassiveActive);
    const FP dt = m.f().DeltaTime();
    ASSERT_GT(dt, FP::Zero);
    std::vector<int> healedOn;  // update numbers (1 the first) on which HP rose
    // The loop calls nothing but the buff's own update, so it is the behaviour itself that sets
    // Time to zero when it is done. The limit of 120 keeps a passive that does not end from
    // hanging the test.
    for (int update = 1; update <= 120 && Passive().Time != NullableFP(FP::Zero); ++update) {
        const std::int32_t before = H().Current;
        UpdatePassive();
        if (H().Current > before) {
            // 6553 x 1000 / 65536 is 99.99, and the fraction is dropped.
            EXPECT_EQ(H().Current - before, 99) << update;  // floor(raw 6553 x 1000): 99
            healedOn.push_back(update);
        }
    }
    // The first heal on the first update; then every second: 1 s over ticks of dt.
    const int perSecond = static_cast<int>((FP::One / dt).AsInt());
    ASSERT_EQ(healedOn.size(), 3u);
    EXPECT_EQ(healedOn[0], 1);
    // One tick of slack allows for a rounded dt. With a dt of raw 2184, for example, 30 ticks add
    // up to 65520, just short of 65536, and one more is needed.
    EXPECT_NEAR(healedOn[1] - healedOn[0], perSecond, 1);
    EXPECT_NEAR(healedOn[2] - healedOn[1], perSecond, 1);
    // HP runs 200, 299, 398, 497: the second heal passes the starting limit and the third still
    // comes.
    EXPECT_GT(H().Current, 300);  // healing above 30 % did not stop it
    // The entry's time is up: it turns into the charging buff for the cooldown less two seconds,
    bool cancel = false;
    Sim::Buff::Get(BT::WerewolfPassiveActive)->OnDestroy(m.f(), Passive(), C(), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::WerewolfPassiveCharging);
    // Three heals a second apart span two seconds, so 20 - 2 = 18 keeps the whole cycle at the
    // cooldown of 20.
    EXPECT_EQ(Passive().Time, NullableFP(FP(18)));
    // then back into the ready buff with its lasting effect and the activate sound.
    SoundPaths();
    cancel = false;
    Sim::Buff::Get(BT::WerewolfPassiveCharging)->OnDestroy(m.f(), Passive(), C(), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::WerewolfPassiveReady);
    EXPECT_EQ(Passive().EffectType, 42);
    EXPECT_FALSE(Passive().Time.HasValue());
    // The counter and its timer are back at zero, so a later activation does not inherit the old
    // progress.
    EXPECT_EQ(Passive().SubValue, 0);
    EXPECT_EQ(Passive().SubTime, FP::Zero);
    // The heal fraction stays in Value through all three states, as the entry is rewritten and not
    // created anew.
    EXPECT_EQ(Passive().Value, Raw(6553));
    EXPECT_EQ(SoundPaths(), std::vector<std::string>{"Pilots/sfx_werewolf_skill00_activate"});
}

// ---- skill 1 ----

TEST_F(WerewolfMatch, AimingSlowsAndMarksTheChargeStagesReleaseRemovesTheSlow) {
    const Sim::Pilots::Base& pilot = Sim::Pilots::Get(Sim::PilotType::Werewolf);
    struct Step {
        Sim::AimingEventType Event;
        Sim::FireState State;
        std::int64_t AimingTime;  // raw
        bool Slow;
        std::int32_t Stage;
    };
    const Step steps[] = {
        {Sim::AimingEventType::Aiming, Sim::FireState::PilotSkill1, 0, false, 0},          // no time held yet
        {Sim::AimingEventType::Aiming, Sim::FireState::PilotSkill2, 2184, false, 0},       // another skill
        {Sim::AimingEventType::Aiming, Sim::FireState::PilotSkill1, 2184, true, 0},
        {Sim::AimingEventType::Aiming, Sim::FireState::PilotSkill1, 32767, true, 0},      // just under 0.5 s
        {Sim::AimingEventType::Aiming, Sim::FireState::PilotSkill1, 32768, true, 1},
        {Sim::AimingEventType::Aiming, Sim::FireState::PilotSkill1, 65535, true, 1},
        {Sim::AimingEventType::Aiming, Sim::FireState::PilotSkill1, 65536, true, 2},
        {Sim::AimingEventType::Aiming, Sim::FireState::PilotSkill1, 131072, true, 2},
        {Sim::AimingEventType::AimingEnd, Sim::FireState::None, 131072, false, 0},
    };
    int i = 0;
    // The steps share one wolf and build on each other: the slow added by the third step is the
    // one later steps find and update.
    for (const Step& s : steps) {
        P().AimingTime = Raw(s.AimingTime);
        pilot.OnAiming(m.f(), C(), P(), s.Event, s.State);
        const Sim::CharacterBuff* slow = Find(BT::MoveSpeedDown);
        EXPECT_EQ(slow != nullptr, s.Slow) << i;
        if (slow) {
            // Raw -9825 is about -0.15.
            EXPECT_EQ(slow->Value, Raw(-9825)) << i;
            EXPECT_EQ(slow->SkillID, 10501) << i;
            // SubValue of the slow carries the charge stage: 0 below half a second, 1 from there,
            // 2 from one second on, with no further stage at two seconds.
            EXPECT_EQ(slow->SubValue, s.Stage) << i;
        }
        ++i;
    }
    int slows = 0;
    // After AimingEnd, Find no longer reports the slow, but its entry still stands in the list.
    // Counting the list directly therefore shows that the six slowed steps shared a single entry.
    for (const Sim::CharacterBuff& b : m.f().ResolveList(C().Buffs())) slows += b.Type == BT::MoveSpeedDown;
    EXPECT_EQ(slows, 1);  // one slow for the whole hold
}

TEST_F(WerewolfMatch, RushLengthAndStrikesFollowTheAim) {
    struct Case {
        const char* Name;
        FP Distance;
        bool Target;
        std::int64_t RushTime;  // raw
        std::int32_t Strikes;
        std::int32_t ExitAt;    // current ms of the exit tick
    };
    const Case cases[] = {
        // A target at hand: struck by the rush on the first tick, strikes from 100 ms, 100 apart.
        {"shortest aim", FP(2), true, 15065, 2, 429},       // exit mark 100 + 2 x 100 + 100
        {"middle aim", FP(4), true, 15065 + 8842, 3, 528},  // r = 0.5; 500
        {"longest aim", FP(6), true, 32750, 4, 627},        // 600
        // Nobody reached: the rush stops at its end and the skill exits 100 ms later.
        {"shortest aim, nobody", FP(2), false, 15065, 2, 330},  // 229 + 100
        {"longest aim, nobody", FP(6), false, 32750, 4, 627},   // 499 + 100
    };
    for (const Case& k : cases) {
        gApplied.clear();
        observed.clear();
        // A stale component of an earlier use: every field is written anew.
        Sim::SubValue stale;
        stale.IntValue_3 = 9;
        stale.FPValue_2 = FP(7);
        stale.LongValue_1 = 5000;
        stale.VectorValue_1 = V(3, 3);
        // A finished run removes the component, so the stale one is added again for each case.
        if (!m.f().TryGet<Sim::SubValue>(wolf)) m.f().Add(wolf, stale);
        // The target stands either 1 unit ahead in the rush's path or 9 units away, beyond its
        // reach.
        const EntityRef target = Spawn(k.Target ? V(0, 1) : V(0, 9), 2, true);
        const EntityRef mate = Spawn(V(1, 1), 1, true);  // in the strike box, not struck
        // The same wolf plays all cases, so movement left from the previous rush is cleared first.
        C().Velocity = FPVector2{};
        C().TraveledDistanceFromSkill = FP::Zero;
        const std::int32_t exitAt = Play(rush, k.Distance);
        ASSERT_FALSE(observed.empty()) << k.Name;
        // The state right after the update at 0 ms, which shows how the script set itself up
        // before later updates change it.
        const Sim::SubValue& first = observed.front();
        EXPECT_EQ(first.FPValue_1, Raw(k.RushTime)) << k.Name;
        EXPECT_EQ(first.IntValue_2, k.Strikes) << k.Name;
        EXPECT_EQ(first.IntValue_3, 0) << k.Name;
        EXPECT_EQ(first.FPValue_2, FP::Zero) << k.Name;
        EXPECT_EQ(first.VectorValue_1, FPVector2{}) << k.Name;
        // With a target at hand the first update already leaves the rush for the strikes, so the
        // state reads 2; without one it is still 1.
        EXPECT_EQ(first.IntValue_1, k.Target ? 2 : 1) << k.Name;
        EXPECT_EQ(Count(target, kRushEvent), k.Target ? 1 : 0) << k.Name;
        EXPECT_EQ(Count(target, kStrikeEvent), k.Target ? k.Strikes : 0) << k.Name;
        EXPECT_EQ(Count(mate, kRushEvent) + Count(mate, kStrikeEvent), 0) << k.Name;
        EXPECT_EQ(exitAt, k.ExitAt) << k.Name;
        // The state component must be gone after the exit, or the next use would start from old
        // values.
        EXPECT_EQ(m.f().TryGet<Sim::SubValue>(wolf), nullptr) << k.Name;
        if (k.Target) {
            // For two strikes this is 6553 x 3 = raw 19659, about 0.3 s: 100 ms before the strikes
            // and 100 ms for each.
            EXPECT_EQ(P().UpperTargetTime, Raw(6553) * FP(k.Strikes + 1)) << k.Name;
        } else {
            EXPECT_EQ(P().UpperTargetTime, Raw(k.RushTime)) << k.Name;
            EXPECT_EQ(C().Velocity, FPVector2{}) << k.Name;
        }
        // Left standing, a target at (0, 1) would be struck in the later cases that expect to
        // reach nobody.
        m.f().Destroy(target);
        m.f().Destroy(mate);
    }
}

// ---- skill 2 ----

TEST_F(WerewolfMatch, HowlHurtsEnemiesAndGivesTheFriendlyEventToHimselfAndTeammates) {
    const EntityRef enemy = Spawn(V(2, 0), 2, true);
    const EntityRef mate = Spawn(V(-2, 0), 1, true);
    // Nine units away is outside the howl's marker size of 4, while the other two units stand 2
    // units from the wolf.
    const EntityRef far = Spawn(V(0, 9), 2, true);
    // The howl writes the forced visibility into the Sight component, so the wolf needs one before
    // the skill is played.
    m.f().Add(wolf, Sim::Sight{});
    const std::int32_t exitAt = Play(howl, FP(1));
    // The howl acts on the update at 0 ms or 33 ms and ends on the second, so each unit is reached
    // once.
    EXPECT_EQ(exitAt, 33);
    EXPECT_EQ(Count(enemy, kHowlEnemyEvent), 1);
    EXPECT_EQ(Count(enemy, kHowlFriendEvent), 0);
    EXPECT_EQ(Count(mate, kHowlFriendEvent), 1);
    EXPECT_EQ(Count(mate, kHowlEnemyEvent), 0);
    EXPECT_EQ(Count(wolf, kHowlFriendEvent), 1);
    EXPECT_EQ(Count(wolf, kHowlEnemyEvent), 0);
    EXPECT_EQ(Count(far, kHowlEnemyEvent), 0);
    EXPECT_EQ(m.f().Get<Sim::Sight>(wolf)->ForceVisibleTime, Sim::Consts::ForceVisibleTime);
}

}  // namespace

}  // namespace werewolf_test
