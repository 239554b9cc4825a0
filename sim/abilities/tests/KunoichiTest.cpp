/*
 * Exercises the Kunoichi's escape, shurikens and chained dashes, first by stepping one skill or
 * buff at a time and then in a three-way fight under rollback. The fixture fills the static table
 * slots, spawns one character and calls the skill scripts directly, so exit times can be checked
 * to the millisecond. Tests that ask which event reached whom call Recorded, which swaps action
 * processing for a global log, so those actions are noted but not applied. Event rows carry their
 * own id as their value, which links a logged action back to its row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SkillScripts.h"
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
#include "sim/model/Events.h"
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace kunoichi_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Kunoichi = Sim::Pilots::Kunoichi;
using Sim::NullableFP;
using unittest::R;

// Raw value of 1.0 in fixed point with 16 fractional bits. Table rows are written in raw units, so
// a cooldown of 6 * kOne = 393216 is the same 6 s as FP(6).
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kEscapeEvent = 1180002, kShurikenEvent = 1180101, kDashEvent = 1180201;
constexpr std::int32_t kShurikenRow = 11801;

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
});

// Builds a row whose per-type lists all have the length of types, so an index into TypeID is valid
// in the others too. The value at every level is the row's own id in raw units: row 1180201 gives
// actions whose raw Value is 1180201, which is what Count looks for.
SkillEventTableRow Event(std::int32_t id, std::vector<std::int32_t> types, std::int64_t duration) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = types;
    r.EffectType = std::vector(types.size(), Enums::Effect{});
    for (auto& level : r.ValueLevel) level = std::vector(types.size(), R(id));
    r.BuffDuration = std::vector(types.size(), R(duration));
    return r;
}

// The grade id packs the skill id and a one-digit grade: 118011 splits into skill 11801 and grade
// 1. Play builds the same id in the other direction, so a grade above 9 would break both.
SkillTableRow Skill(std::int32_t gradeId, std::vector<std::int32_t> events, std::int64_t cooldown, std::int32_t projectile = 0) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(cooldown);
    r.MarkerSize = R(2 * kOne);
    r.DistanceMax = R(6 * kOne);
    r.ProjectileID = projectile;
    r.Event = std::move(events);
    return r;
}

// One logged action. Value is kept raw so that it can be compared with an event id without any
// conversion.
struct Applied {
    EntityRef Target, Source;
    std::int64_t Value;
    std::int32_t SkillID;
};
// Global because the services hook is a plain function with no fixture to write into. It outlives
// a single test, so Recorded empties it before use.
std::vector<Applied> gApplied;
// Stands in for the real action processing: it notes each action and applies nothing, so targets
// keep their health and buffs from these actions.
void Record(Sim::Frame&, Sim::Character& target, EntityRef source, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, source, a.Value.RawValue, a.SkillID});
}
// Matches on target and event, not on source or skill. The three dash rows share kDashEvent, so
// hits of one dash can be told from those of the next just by counting between the two plays.
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

// GoogleTest constructs this anew for each test, but the table slots are static, so the
// constructor writes all of its rows again and no test depends on rows left by an earlier one.
struct KunoichiMatch : ::testing::Test, unittest::UnitMatch {
    KunoichiMatch() {
        body.FireList = true;
        m.db.LoadJson(kPrototypes);
        // The escape row has two types and so produces two actions, the number the level-one test
        // expects; its 3 s is the duration given to both.
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
            Event(kEscapeEvent, {157, 11802}, 3 * kOne), Event(kShurikenEvent, {1}, 0), Event(kDashEvent, {1}, 0)});
        // The four cooldowns differ (6, 1, 2 and 9 s), so a slot's CooldownTime shows which row it
        // was taken from. The dash tests rely on this to tell the third dash's 9 s from the first
        // one's 1 s.
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
            Skill(118011, {kShurikenEvent}, 6 * kOne, kShurikenRow), Skill(118021, {kDashEvent}, kOne),
            Skill(118821, {kDashEvent}, 2 * kOne), Skill(118921, {kDashEvent}, 9 * kOne)});
        ProjectileTableRow shuriken;
        shuriken.ID = kShurikenRow;
        shuriken.Type = static_cast<std::int32_t>(Sim::ProjectileType::KunoichiShuriken);
        shuriken.Size = R(kOne / 4);
        shuriken.MoveSpeed = R(16 * kOne);
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{shuriken});
        std::vector<BuffTableRow> buffs;
        for (BT type : {BT::Sneak, BT::CanNotSkill, BT::KunoichiPassiveReady, BT::KunoichiPassiveActive, BT::KunoichiSkill2_Stack, BT::MoveSpeedDown}) {
            BuffTableRow r;
            r.Id = static_cast<std::int32_t>(type);
            // The slow is the one cleansable type here, so when the escape removes it the test
            // knows that cleansing took place, while the Kunoichi's own buffs are not open to it.
            r.Cleansable = type == BT::MoveSpeedDown;
            buffs.push_back(r);
        }
        rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
        Open({.Playing = false});
        kunoichi = Spawn(V(0, 0), 1);
        P(kunoichi).PilotType = Sim::PilotType::Kunoichi;
        Sim::Set(m.f(), P(kunoichi).PilotSkill1, Sim::SkillType::PilotSkill1, 11801, 1, 1);
        Sim::Set(m.f(), P(kunoichi).PilotSkill2, Sim::SkillType::PilotSkill2, 11802, 1, 1);
    }
    // Call this before the skill or buff under test runs, since only later actions reach the log.
    // The services object is a new one with just the action hook set.
    void Recorded() {
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
    }

    EntityRef kunoichi;

    EntityRef Spawn(FPVector2 at, std::int32_t team) { return AddUnit(at, team, true); }
    // Gives null when the buff is not there. It does not look at who gave the buff; where two
    // givers matter, use the TryGetBuff overload that takes a source, as the sneak test does.
    Sim::CharacterBuff* Find(BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(kunoichi), type, b) ? b : nullptr;
    }
    // Writes the current-skill fields directly instead of going through EnterSkill, so neither
    // cooldown nor availability is checked. That lets the chain test play the next dash while the
    // slot still shows a full cooldown. Any id other than 11801 counts as slot 2, which covers
    // 11802, 11882 and 11892.
    void Start(std::int32_t skillId, std::int32_t gradeId, FP angle) {
        Sim::Character& c = C(kunoichi);
        c.CurrentSkillID = skillId;
        c.CurrentSkillGradeID = gradeId;
        c.CurrentSkillType = skillId == 11801 ? Sim::SkillType::PilotSkill1 : Sim::SkillType::PilotSkill2;
        c.CurrentSkillLevel = 1;
        c.CurrentSkillAngle = angle;
        c.CurrentSkillDistance = FP(6);
    }
    // Plays the slot's skill in ticks of one millisecond (the frame number odd on every tick
    // when `odd`, else even) until it exits; the exit's current time, -1 when it did not.
    std::int32_t Play(std::int32_t skillId, bool odd = true) {
        // Grade 1 is used whatever grade the slot holds. The missing-row test depends on this: it
        // sets the slot to grade 3, yet the script still receives the existing row 118021.
        const std::int32_t gradeId = skillId * 10 + 1;
        Start(skillId, gradeId, FP::Zero);
        const auto& skills = Tables::Skill();
        const SkillTableRow* row = skills->GetBySkillGradeID(gradeId);
        const Sim::Skill& skill = *Sim::Skill::Get(skillId);
        // Set once and not advanced, so the whole play runs on frames of one parity. A skill that
        // acts on odd frames then acts either on every tick or on none.
        m.f().SetNumber(odd ? 1 : 2);
        // Each call gets the previous and the current time, starting with -1 and 0, so the steps
        // join without a gap. Only the skill script runs here; buffs are not walked, and a dash
        // window therefore keeps its full time during a play.
        for (std::int32_t ms = 0; ms <= 1000; ++ms) {
            skill.OnUpdate(m.f(), row, C(kunoichi), ms - 1, ms);
            if (C(kunoichi).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
};

// ---- the escape ----

TEST_F(KunoichiMatch, TheEscapeFiresOnceAt299Of1000AndNotAt300) {
    // The two values sit on either side of the limit: 300 must leave everything as it was and 299
    // must fire. The order matters, because the sneak count after the loop reads the buffs left by
    // the 299 round.
    for (const std::int32_t hp : {300, 299}) {
        // The ready buff has no time limit and carries the event id as a whole number in its
        // value, FP(1180002), unlike the raw units used in the table rows.
        Sim::AddBuff(m.f(), C(kunoichi), BT::KunoichiPassiveReady, kunoichi, NullableFP(), FP(kEscapeEvent), 11800, 0, 0)->SkillType =
            Sim::SkillType::PilotPassive;
        Sim::AddBuff(m.f(), C(kunoichi), BT::MoveSpeedDown, kunoichi, NullableFP(FP(5)), -FP::_0_5, 0, 0, 0);
        m.f().Get<Sim::Health>(kunoichi)->Current = hp;
        // The character system's walk: the escape ends its own entry while it is walked.
        Sim::CharacterSystemUpdate(m.f());
        // By the second update the ready entry is spent, so this walk would show an escape that
        // could repeat.
        Sim::CharacterSystemUpdate(m.f());
        const bool fired = hp == 299;
        EXPECT_EQ(Find(BT::KunoichiPassiveReady) == nullptr, fired) << hp;
        EXPECT_EQ(Find(BT::Sneak) != nullptr, fired) << hp;
        EXPECT_EQ(Find(BT::KunoichiPassiveActive) != nullptr, fired) << hp;
        EXPECT_EQ(Find(BT::MoveSpeedDown) == nullptr, fired) << hp;  // cleansed
        if (!fired) {
            // Without this the 299 round would start with a second ready buff and a second slow
            // still in the list.
            m.f().ResolveList(C(kunoichi).Buffs()).Clear();
            continue;
        }
        Sim::CharacterBuff* block = Find(BT::CanNotSkill);
        ASSERT_NE(block, nullptr);
        // The skill block must last exactly as long as the sneak. Comparing the two times with
        // each other keeps the check independent of how much the two updates have already counted
        // down.
        EXPECT_EQ(block->Time, Find(BT::Sneak)->Time);
        EXPECT_EQ(block->SkillID, 11800);
        EXPECT_EQ(Find(BT::Sneak)->SkillID, 11800);
        EXPECT_FALSE(Sim::Skill::Get(11801)->IsAvailable(m.f(), nullptr, C(kunoichi)));
    }
    // Fired once: no ready buff is left to fire again.
    const std::int32_t sneaks = [&] {
        int n = 0;
        // Ended entries can still sit in the list, so only valid ones count. Find could not answer
        // this, as it reports a single entry.
        for (const Sim::CharacterBuff& b : m.f().ResolveList(C(kunoichi).Buffs())) n += b.Type == BT::Sneak && b.IsValid();
        return n;
    }();
    EXPECT_EQ(sneaks, 1);
}

TEST_F(KunoichiMatch, TheEscapeIsBuiltAtLevelOneAndAMissingRowIsASetUpError) {
    Recorded();
    Sim::CharacterBuff* ready = Sim::AddBuff(m.f(), C(kunoichi), BT::KunoichiPassiveReady, kunoichi, NullableFP(), FP(kEscapeEvent), 11800, 0, 0);
    ready->SkillType = Sim::SkillType::PilotPassive;
    // Well below the limit, and it stays at 100 for the second half as well, so there the missing
    // event row is the one thing that keeps actions from being produced.
    m.f().Get<Sim::Health>(kunoichi)->Current = 100;
    Sim::Buff::Get(BT::KunoichiPassiveReady)->OnUpdate(m.f(), m.f().ResolveList(C(kunoichi).Buffs())[0], C(kunoichi));
    ASSERT_EQ(gApplied.size(), 2u);
    EXPECT_EQ(gApplied[0].Target, kunoichi);
    EXPECT_EQ(gApplied[0].SkillID, 11800);
    // The next call takes element 0 of the list, which must be the newly added buff and not a
    // leftover from the first half.
    m.f().ResolveList(C(kunoichi).Buffs()).Clear();
    gApplied.clear();
    rk::LogCapture log;
    Sim::AddBuff(m.f(), C(kunoichi), BT::KunoichiPassiveReady, kunoichi, NullableFP(), FP(4040), 11800, 0, 0);
    Sim::Buff::Get(BT::KunoichiPassiveReady)->OnUpdate(m.f(), m.f().ResolveList(C(kunoichi).Buffs())[0], C(kunoichi));
    EXPECT_TRUE(log.Contains("KunoichiPassiveReady names the event row 4040, which does not exist"));
    EXPECT_TRUE(gApplied.empty());
    EXPECT_EQ(Find(BT::KunoichiPassiveReady), nullptr);  // spent all the same
}

TEST_F(KunoichiMatch, DamageWhileHiddenEndsOnlyTheSneakSheGaveHerself) {
    const EntityRef other = Spawn(V(5, 0), 2);
    // Two sneaks of the same type stand side by side and differ in their source: one from herself,
    // one from another character. The lookups below pass the source to keep them apart.
    Sim::AddBuff(m.f(), C(kunoichi), BT::Sneak, kunoichi, NullableFP(FP(3)), FP::Zero, 11800, 0, 0);
    Sim::AddBuff(m.f(), C(kunoichi), BT::Sneak, other, NullableFP(FP(3)), FP::Zero, 0, 0, 0);
    const Sim::Pilots::Base& pilot = Sim::Pilots::Get(Sim::PilotType::Kunoichi);
    // Zero damage must not reveal her; the same call with 10 does.
    pilot.OnDamaged(m.f(), C(kunoichi), P(kunoichi), 0);
    Sim::CharacterBuff* mine = nullptr;
    EXPECT_TRUE(Sim::TryGetBuff(m.f(), C(kunoichi), BT::Sneak, kunoichi, mine));
    pilot.OnDamaged(m.f(), C(kunoichi), P(kunoichi), 10);
    EXPECT_FALSE(Sim::TryGetBuff(m.f(), C(kunoichi), BT::Sneak, kunoichi, mine));
    EXPECT_TRUE(Sim::TryGetBuff(m.f(), C(kunoichi), BT::Sneak, other, mine));
}

// ---- skill 1 ----

TEST_F(KunoichiMatch, ThreeShurikensAFanApartAndEachHitCutsTheCooldown) {
    Recorded();
    EXPECT_EQ(Play(11801), 301);
    std::vector<Sim::Projectile*> shots;
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) { shots.push_back(p); });
    ASSERT_EQ(shots.size(), 3u);
    std::vector<std::int64_t> angles;
    for (Sim::Projectile* p : shots) angles.push_back(m.f().Get<lockstep::Transform2D>(p->EntityRef)->Rotation.RawValue);
    // Compared exactly and in the order the filter visits the shots. The skill was started at
    // angle zero, so the middle shot is 0; the outer two differ in size by one raw unit and are
    // not exact mirror images.
    EXPECT_EQ(angles, (std::vector<std::int64_t>{-8572, 0, 8573}));
    Sim::CharacterSkill& slot = P(kunoichi).PilotSkill1;
    slot.CooldownTime = FP(6);
    // Cooldown is the fraction still left and CooldownTime the full length in seconds, so 1 and 6
    // mean that all 6 s remain.
    slot.Cooldown = FP::One;
    const Sim::Projectiles::Base& kind = Sim::Projectiles::Get(Sim::ProjectileType::KunoichiShuriken);
    // Character comes last because it is the cause that changes the cooldown; the two before it
    // must leave the fraction at exactly 1.
    const Sim::DestroyCause causes[] = {Sim::DestroyCause::TimeOut, Sim::DestroyCause::StaticObject, Sim::DestroyCause::Character};
    for (const Sim::DestroyCause cause : causes) {
        for (Sim::Projectile* p : shots) {
            auto& t = *m.f().Get<lockstep::Transform2D>(p->EntityRef);
            // The hook is called on its own and the shots are not destroyed, so the same three can
            // go through all three causes.
            kind.OnBeforeDestroy(m.f(), *p, t, p->EntityRef, EntityRef{}, cause);
        }
        if (cause != Sim::DestroyCause::Character) {
            EXPECT_EQ(slot.Cooldown, FP::One);
        }
    }
    // Three hits: 6 s less 3 x raw 52424 (about 2.4 s).
    const std::int64_t left = (slot.Cooldown * slot.CooldownTime).RawValue;
    // 393216 - 3 * 52424 = 235944 raw, about 3.6 s left. The product of fraction and length
    // rounds, hence the margin of 16 on each side.
    EXPECT_LE(left, 6 * kOne - 3 * 52424 + 16);  // the cooldown is a fraction: a few raw units of rounding
    EXPECT_GE(left, 6 * kOne - 3 * 52424 - 16);
    int ends = 0;
    Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) { ends += e.Type == 284; });
    // Three shots times three causes: the end effect appears for a timeout or a wall as well as
    // for a hit.
    EXPECT_EQ(ends, 9);
}

// ---- skill 2 ----

TEST_F(KunoichiMatch, ThreeDashesChainWithinTheWindowAndTheThirdClosesIt) {
    Recorded();
    struct Step {
        std::int32_t Skill, ExitAt, NextSlot;
        FP CooldownTime;
    };
    // Each dash moves the slot on to the next skill but leaves its own row's cooldown: 1 s, then 2
    // s, then 9 s. After the third, the slot is back at 11802 and still holds 9 s, not the 1 s of
    // row 118021.
    const Step steps[] = {{11802, 279, 11882, FP(1)}, {11882, 279, 11892, FP(2)}, {11892, 399, 11802, FP(9)}};
    for (const Step& s : steps) {
        EXPECT_EQ(P(kunoichi).PilotSkill2.ID, s.Skill);
        EXPECT_EQ(Play(s.Skill), s.ExitAt) << s.Skill;
        EXPECT_EQ(P(kunoichi).PilotSkill2.ID, s.NextSlot) << s.Skill;
        EXPECT_EQ(P(kunoichi).PilotSkill2.CooldownTime, s.CooldownTime) << s.Skill;
        EXPECT_EQ(P(kunoichi).PilotSkill2.Cooldown, FP::One) << s.Skill;
        EXPECT_EQ(C(kunoichi).Velocity, FPVector2{}) << s.Skill;
    }
    // The third dash's end closed the chain: the stack entry is ended with SubValue 1.
    Sim::CharacterBuff* stack = nullptr;
    EXPECT_FALSE(Sim::TryGetBuff(m.f(), C(kunoichi), BT::KunoichiSkill2_Stack, stack));
    Sim::CharacterSystemUpdate(m.f());
    EXPECT_EQ(P(kunoichi).PilotSkill2.CooldownTime, FP(9));
}

TEST_F(KunoichiMatch, AWindowThatRunsOutResetsTheSlotToTheFirstDashOnTheThirdRowsCooldown) {
    Recorded();
    EXPECT_EQ(Play(11802), 279);
    ASSERT_EQ(P(kunoichi).PilotSkill2.ID, 11882);
    Sim::CharacterBuff* stack = Find(BT::KunoichiSkill2_Stack);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->Value, FP::One);
    EXPECT_EQ(stack->Time, NullableFP(FP(4)));
    // One raw unit is the smallest time above zero, so a single system update is enough to run the
    // window out.
    stack->Time = NullableFP(FP::FromRaw(1));
    Sim::CharacterSystemUpdate(m.f());
    EXPECT_EQ(Find(BT::KunoichiSkill2_Stack), nullptr);
    EXPECT_EQ(P(kunoichi).PilotSkill2.ID, 11802);
    EXPECT_EQ(P(kunoichi).PilotSkill2.Cooldown, FP::One);
    // Only the first dash was used, whose own cooldown is 1 s, yet letting the window lapse costs
    // the third row's 9 s.
    EXPECT_EQ(P(kunoichi).PilotSkill2.CooldownTime, FP(9));
}

TEST_F(KunoichiMatch, TheDashHitsOnOddFramesOnlyEachCharacterOncePerDash) {
    Recorded();
    const EntityRef enemy = Spawn(V(0, 1), 2), mate = Spawn(V(1, 0), 1);
    EXPECT_EQ(Play(11802, false), 279);
    EXPECT_EQ(Count(enemy, kDashEvent), 0);  // even frames: no query
    // The second dash starts with an empty affected list, so nothing noted during the first one
    // can influence its hit count.
    C(kunoichi).SetFireAffectedEntities(m.f().AllocateList<EntityRef>(8));
    EXPECT_EQ(Play(11882, true), 279);
    EXPECT_EQ(Count(enemy, kDashEvent), 1);  // many odd ticks, one hit
    EXPECT_EQ(Count(mate, kDashEvent), 0);
    EXPECT_EQ(Count(kunoichi, kDashEvent), 0);
}

TEST_F(KunoichiMatch, ADashWithoutItsStackRowIsASetUpErrorAndStillEnds) {
    Recorded();
    // The stack row is looked up with the slot's grade: 11802 * 10 + 3 = 118023, the id the log
    // message must name.
    P(kunoichi).PilotSkill2.Grade = 3;  // no row 118023
    const EntityRef enemy = Spawn(V(0, 1), 2);
    rk::LogCapture log;
    EXPECT_EQ(Play(11802), 279);
    EXPECT_TRUE(log.Contains("Skill row 118023 is missing; the step is skipped"));
    EXPECT_EQ(Count(enemy, kDashEvent), 0);
    EXPECT_EQ(C(kunoichi).Velocity, FPVector2{});
}

// ---- under the sync test ----

// Kunoichis with little health throw and dash at each other every ninth tick; the character
// system runs their buffs (escapes, dash windows). Every tick rolled back and simulated again.
class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.Caster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The refs are gathered before any skill runs, so entities created or removed by the
        // skills do not disturb the filter walk. The system keeps no state of its own; everything
        // comes from the frame, as a repeated simulation needs.
        std::vector<EntityRef> players;
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { players.push_back(e); });
        for (std::size_t i = 0; i < players.size(); ++i) {
            const EntityRef e = players[i];
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            if (!c || !p || c->IsDead.Value) continue;
            for (Sim::CharacterSkill* s : {&p->PilotSkill1, &p->PilotSkill2}) Sim::Update(f, *s);
            // Spreads the casts over a cycle of nine ticks: player 0 may act on frames 0, 9, 18,
            // player 1 on 1, 10, 19, and so on. The dash is preferred and the shurikens fill in
            // while it cools down.
            if (c->CurrentSkillID == 0 && f.Number() % 9 == static_cast<std::int32_t>(i)) {
                Sim::CharacterSkill& slot = p->PilotSkill2.IsReady() ? p->PilotSkill2 : p->PilotSkill1;
                // Aims at the next player in a ring, so the last one targets the first.
                const EntityRef next = players[(i + 1) % players.size()];
                const FPVector2 to = f.Get<lockstep::Transform2D>(next)->Position - f.Get<lockstep::Transform2D>(e)->Position;
                if (slot.IsReady() && Sim::IsAvailable(f, slot, *c)) Sim::EnterSkill(f, *c, slot, Sim::Utilities::GetAngle(to), to.Magnitude());
            }
            // Entering or updating a skill may cost the character its component, so it is fetched
            // again and checked each time instead of trusting c.
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) Sim::Update(f, *again);
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) {
                if (auto* tr = f.TryGet<lockstep::Transform2D>(e)) tr->Position += again->Velocity * f.DeltaTime();
                // Velocity counts for one tick only. Left standing, it would go on moving the
                // character after the skill stopped setting it.
                again->Velocity = FPVector2{};
            }
        }
        Sim::CharacterSystemUpdate(f);
    }
};

using unittest::Triggers;

EntityRef MakeKunoichi(Sim::Frame& f, FPVector2 at, std::int32_t team) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.MoveSpeed = FP(5);
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    c.FireAffectedEntitiesPtr = f.AllocateList<EntityRef>(8);
    f.Add(e, c);
    Sim::Health h;
    h.Base = h.Max = 1000;
    // Starts 120 above the limit of 300 found in the escape test, so she has to lose health in the
    // fight before the escape can fire.
    h.Current = 420;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    // Bound to no player: the session's inputs are empty and Caster makes every decision.
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = Sim::PilotType::Kunoichi;
    p.PilotLevel = 1;
    f.Add(e, p);
    Sim::Player& player = *f.Get<Sim::Player>(e);
    Sim::Set(f, player.PilotSkill1, Sim::SkillType::PilotSkill1, 11801, 1, 1);
    Sim::Set(f, player.PilotSkill2, Sim::SkillType::PilotSkill2, 11802, 1, 1);
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    Sim::AddBuff(f, *f.Get<Sim::Character>(e), BT::KunoichiPassiveReady, e, NullableFP(), FP(kEscapeEvent), 11800, 0, 0);
    return e;
}

TEST(KunoichiSync, KunoichisThrowDashAndEscapeUnderTheSyncTest) {
    Sim::RegisterAbilities();
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    SkillEventTableRow shuriken = Event(kShurikenEvent, {1}, 0), dash = Event(kDashEvent, {1}, 0);
    // Replaces the id marker with chosen amounts, 30 for a shuriken and 40 for a dash, because
    // here the values are meant to act on health and are not looked up in the log.
    for (auto& level : shuriken.ValueLevel) level = {R(30 * kOne)};
    for (auto& level : dash.ValueLevel) level = {R(40 * kOne)};
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kEscapeEvent, {157, 11802}, 2 * kOne), shuriken, dash});
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
        Skill(118011, {kShurikenEvent}, 2 * kOne, kShurikenRow), Skill(118021, {kDashEvent}, kOne / 2), Skill(118821, {kDashEvent}, kOne / 2),
        Skill(118921, {kDashEvent}, 3 * kOne)});
    ProjectileTableRow row;
    row.ID = kShurikenRow;
    row.Type = static_cast<std::int32_t>(Sim::ProjectileType::KunoichiShuriken);
    row.Size = R(kOne / 2);
    row.MoveSpeed = R(16 * kOne);
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{row});
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::Sneak, BT::CanNotSkill, BT::KunoichiPassiveReady, BT::KunoichiPassiveActive, BT::KunoichiSkill2_Stack}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<Caster>());
    systems.push_back(std::make_unique<Triggers>());
    systems.push_back(std::make_unique<Sim::ProjectileSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        // The team dictionary is in place before MakeKunoichi, which assigns each character to a
        // team.
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        MakeKunoichi(f, V(0, -3), 1);
        MakeKunoichi(f, V(0, 3), 2);
        MakeKunoichi(f, V(-3, 0), 3);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    for (int t = 0; t < 240; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        // Checked every tick so that the first diverging one is reported. The message is only
        // evaluated when the assertion fails, so the optional is not dereferenced while empty.
        ASSERT_FALSE(session.SyncFailure().has_value()) << "tick " << t << ": " << *session.SyncFailure();
    }
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    int escaped = 0;
    f.FilterWithoutCulling<Sim::Character>().Each([&](EntityRef, Sim::Character* c) {
        Sim::CharacterBuff* ready = nullptr;
        escaped += Sim::TryGetBuff(f, *c, BT::KunoichiPassiveReady, ready) ? 0 : 1;
    });
    // Guards against an uneventful run: three idle characters would also stay in sync. A character
    // still present without its ready buff counts as escaped.
    EXPECT_GE(escaped, 1);
    // The slots are static, so the rows set above would otherwise remain after this test.
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace kunoichi_test
