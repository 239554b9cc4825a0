#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

FP Raw(std::int64_t r) { return FP::FromRaw(r); }

constexpr std::int32_t kMarkEvent = 1110001, kRewardEvent = 1110002;
constexpr std::int32_t kDashEvent = 1110101, kCircleEvent = 1110102;
constexpr std::int32_t kWraithEvent = 1110201, kSlashEvent = 1110202;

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
std::vector<Applied> gApplied;
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

struct ReaperMatch : ::testing::Test {
    static void SetUpTestSuite() { Sim::RegisterAbilities(); }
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
        slash.Event = {kWraithEvent, kSlashEvent};
        // The skill-1 slot's row (grade 2) sizes the closing circle.
        SkillTableRow slot = dash;
        slot.SkillGradeID = 111012;
        slot.MarkerSize.RawFP = 2 * 65536;
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{dash, slot, slash});
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        m.frame->InitializeSystems();
        m.f().SetVerified(true);
        reaper = Spawn(V(0, 0), 1);
        P().PilotType = Sim::PilotType::Reaper;
        P().PilotPassive.CooldownTime = FP(20);
        P().PilotSkill1.ID = 11101;
        P().PilotSkill1.Grade = 2;
        pilot().Initialize(m.f(), C(), P());
    }
    ~ReaperMatch() override {
        Sim::RegisterAbilities();
        Sim::Diagnostics::ResetLogOnce();
        Tables::Clear();
    }

    combattest::Match m;
    EntityRef reaper;
    SkillTableRow dash, slash;

    static const Sim::Pilots::Base& pilot() { return Sim::Pilots::Get(Sim::PilotType::Reaper); }
    EntityRef Spawn(FPVector2 at, std::int32_t team, std::int32_t hp = 1000) {
        const EntityRef e = m.Body(at);
        Sim::Character c;
        c.EntityRef = e;
        c.Team = team;
        c.BuffsPtr = m.f().AllocateList<Sim::CharacterBuff>(8);
        m.f().Add(e, c);
        Sim::Health h;
        h.Base = h.Max = 1000;
        h.Current = hp;
        m.f().Add(e, h);
        Sim::Player p;
        p.EntityRef = e;
        m.f().Add(e, p);
        return e;
    }
    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    Sim::Character& C() { return C(reaper); }
    Sim::Player& P(EntityRef e) { return *m.f().Get<Sim::Player>(e); }
    Sim::Player& P() { return P(reaper); }
    Sim::CharacterBuff* Find(EntityRef e, BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(e), type, b) ? b : nullptr;
    }
    Sim::CharacterBuff& Speed() { return *Find(reaper, BT::ReaperPassiveMoveSpeedUp); }
    // The passive entry, whatever its state: the second entry (after the move-speed buff).
    Sim::CharacterBuff& Passive() { return m.f().ResolveList(C().Buffs())[1]; }
    void GiveReady() { Sim::AddBuff(m.f(), C(), BT::ReaperPassiveReady, reaper, NullableFP(), FP(kMarkEvent), 11100, 1, 0); }
    void UpdatePassive() {
        Sim::CharacterBuff& b = Passive();
        Sim::Buff::Get(b.Type)->OnUpdate(m.f(), b, C());
    }
    // One search: the accumulator is one tick short of 0.25 s.
    void Search() {
        Passive().SubTime = Raw(16384) - m.f().DeltaTime();
        UpdatePassive();
    }
    void Activate(EntityRef prey) {
        Sim::AddBuff(m.f(), C(), BT::ReaperPassiveActive, reaper, NullableFP(FP(8)), FP::Zero, 11100, 0, 0)->Target = prey;
    }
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
        C().CurrentSkillID = row.SkillID;
        C().CurrentSkillGradeID = row.SkillGradeID;
        C().CurrentSkillType = Sim::SkillType::PilotSkill1;
        C().CurrentSkillLevel = 1;
        C().CurrentSkillAngle = FP::Zero;  // along +y
        C().CurrentSkillDistance = FP(7);
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        for (std::int32_t previous = -1, current = 0; current <= 2000; previous = current, ++current) {
            skill.OnUpdate(m.f(), &row, C(), previous, current);
            if (C().CurrentSkillID == 0) return current;
            if (const auto* marks = m.f().TryGet<Sim::TimeCheckProcess>(reaper); marks && current == 0) firstMarks = *marks;
        }
        return -1;
    }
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
        m.f().ResolveList(C().Buffs()).Clear();
        pilot().Initialize(m.f(), C(), P());
        GiveReady();
        gApplied.clear();
        const EntityRef e = Spawn(k.At, k.Team, k.Hp);
        P(e).Shield = k.Shield;
        P(e).BattleData.State = k.State;
        Search();
        EXPECT_EQ(Passive().Type, k.Prey ? BT::ReaperPassiveActive : BT::ReaperPassiveReady) << k.Name;
        EXPECT_EQ(Count(e, kMarkEvent), k.Prey ? 1 : 0) << k.Name;
        if (k.Prey) {
            EXPECT_EQ(Passive().Target, e) << k.Name;
            EXPECT_EQ(Passive().Time, NullableFP(FP(8))) << k.Name;
        }
        m.f().Destroy(e);
    }
}

TEST_F(ReaperMatch, SearchRunsEveryQuarterSecondAndTheLaterOfEqualCandidatesWins) {
    GiveReady();
    const EntityRef first = Spawn(V(3, 0), 2, 100);
    const EntityRef second = Spawn(V(-3, 0), 3, 100);
    int updates = 0;
    while (Passive().Type == BT::ReaperPassiveReady && updates < 30) {
        UpdatePassive();
        ++updates;
    }
    // 0.25 s over ticks of 1/30 s: the eighth update searches.
    EXPECT_EQ(updates, 8);
    EXPECT_EQ(Passive().Target, second);
    EXPECT_EQ(Count(first, kMarkEvent), 0);
}

TEST_F(ReaperMatch, AReadyBuffNamingNoEventRowMarksNobodyAndStaysReady) {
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
        ASSERT_EQ(Speed().Value, Raw(19659)) << k.Name;
        if (k.How == 0) C(prey).IsDead = true;
        if (k.How == 1) P(prey).BattleData.State = Sim::PlayerBattleState::Knockdown;
        if (k.How == 2) {
            m.f().Destroy(prey);
            m.f().CommitDestroys();
        }
        if (k.How == 3) m.f().Remove<Sim::Character>(prey);
        UpdatePassive();
        EXPECT_EQ(Passive().Type, BT::ReaperPassiveCharging) << k.Name;
        EXPECT_EQ(Passive().Time, NullableFP(FP(20))) << k.Name;
        EXPECT_EQ(Speed().Value, FP::Zero) << k.Name;
        if (k.How != 2) m.f().Destroy(prey);
    }
}

TEST_F(ReaperMatch, TheMarkRunsOutThenTheChargeComesBackReady) {
    const EntityRef prey = Spawn(V(0, 5), 2, 100);
    Activate(prey);
    Sim::AddBuff(m.f(), C(prey), BT::ReaperMarker, reaper, NullableFP(FP(8)), FP(kRewardEvent), 11100, 1, 0);
    UpdatePassive();
    bool cancel = false;
    Sim::Buff::Get(BT::ReaperPassiveActive)->OnDestroy(m.f(), Passive(), C(), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::ReaperPassiveCharging);
    EXPECT_EQ(Passive().Time, NullableFP(FP(20)));
    EXPECT_EQ(Speed().Value, FP::Zero);
    EXPECT_EQ(Find(prey, BT::ReaperMarker), nullptr);
    Sounds();
    cancel = false;
    Sim::Buff::Get(BT::ReaperPassiveCharging)->OnDestroy(m.f(), Passive(), C(), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::ReaperPassiveReady);
    EXPECT_FALSE(Passive().Time.HasValue());
    EXPECT_GT(Passive().EffectId, 0);  // the idle effect
    EXPECT_FALSE(Passive().DisableByKnockdown);
    EXPECT_EQ(Sounds(), std::vector<Sim::SoundType>{Sim::SoundType::Reaper_Skill_00_Activate});
}

TEST_F(ReaperMatch, AMarkedKillPaysTheMarksRewardToTheMarksOwner) {
    const EntityRef prey = Spawn(V(0, 5), 2, 0);
    const EntityRef other = Spawn(V(0, 6), 2, 0);
    const EntityRef mate = Spawn(V(1, 0), 1);
    Sim::AddBuff(m.f(), C(prey), BT::ReaperMarker, reaper, NullableFP(FP(8)), FP(kRewardEvent), 11100, 1, 0);
    Sim::AddBuff(m.f(), C(other), BT::ReaperMarker, mate, NullableFP(FP(8)), FP(kRewardEvent), 11100, 1, 0);
    Sounds();
    pilot().OnKilled(m.f(), C(), P(), prey, Sim::SkillType::PilotSkill1, false);
    EXPECT_EQ(Count(reaper, kRewardEvent), 1);
    EXPECT_EQ(Sounds(), std::vector<Sim::SoundType>{Sim::SoundType::Reaper_Skill_00_Heal});
    // A knockdown pays as well; a target marked by someone else pays nothing.
    pilot().OnKilled(m.f(), C(), P(), prey, Sim::SkillType::PilotSkill1, true);
    pilot().OnKilled(m.f(), C(), P(), other, Sim::SkillType::PilotSkill1, false);
    EXPECT_EQ(Count(reaper, kRewardEvent), 2);
    // The team hook pays the member whose mark the target carries.
    pilot().OnKilledAllyTeam(m.f(), C(), P(), mate, other, Sim::SkillType::PilotSkill1, false);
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
        SetRotation(FP(2));
        EXPECT_EQ(Play(dash), k.ExitAt) << k.Name;
        EXPECT_EQ(firstMarks.Time_1, Raw(k.T1)) << k.Name;
        EXPECT_EQ(firstMarks.Time_5, FP::Zero) << k.Name;
        EXPECT_EQ(P().UpperTargetTime, firstMarks.Time_2 + Raw(6553)) << k.Name;
        EXPECT_EQ(m.f().TryGet<Sim::TimeCheckProcess>(reaper), nullptr) << k.Name;
        EXPECT_FALSE(C().IsJumping) << k.Name;
        EXPECT_FALSE(C().CurrentSkillPositionLock) << k.Name;
        EXPECT_EQ(m.f().Get<lockstep::Transform2D>(reaper)->Rotation, FP::Zero) << k.Name;
        const auto* move = m.f().TryGet<Sim::MovementProcess>(reaper);
        ASSERT_NE(move, nullptr) << k.Name;
        EXPECT_EQ(move->TargetPosition, (FPVector2{FP::Zero, Raw(458710)})) << k.Name;  // Q_RushRange, raw 458710
        m.f().Remove<Sim::MovementProcess>(reaper);
        m.f().Destroy(prey);
    }
}

TEST_F(ReaperMatch, DashHitsEachOnceAndTheClosingCircleHitsThemAgain) {
    const EntityRef near = Spawn(FPVector2{FP::Zero, Raw(52429)}, 2);  // in the dash box and the circle
    const EntityRef ring = Spawn(V(2, 0), 2);   // in the circle (the slot's row: 2.0) only
    const EntityRef mate = Spawn(V(-1, 0), 1);  // a teammate: never
    EXPECT_EQ(Play(dash), 899);
    EXPECT_EQ(Count(near, kDashEvent), 1);
    EXPECT_EQ(Count(near, kCircleEvent), 1);
    EXPECT_EQ(Count(ring, kDashEvent), 0);
    EXPECT_EQ(Count(ring, kCircleEvent), 1);
    EXPECT_EQ(Count(mate, kDashEvent) + Count(mate, kCircleEvent), 0);
}

TEST_F(ReaperMatch, ADashRowWithoutItsCircleEventStillEnds) {
    dash.Event = {kDashEvent};
    const EntityRef near = Spawn(FPVector2{FP::Zero, Raw(52429)}, 2);
    EXPECT_EQ(Play(dash), 899);
    EXPECT_EQ(Count(near, kDashEvent), 1);
    EXPECT_EQ(Count(near, kCircleEvent), 0);
}

// ---- skill 2 ----

TEST_F(ReaperMatch, WraithFormAtOnceTheArcAt499TheEndAt699) {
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

}  // namespace
