/*
 * Runs lists of skill actions against small matches and checks the health, shields, buffs,
 * knockback and events that result. ActionMatch installs hand-made tables, Spawn places a source
 * and a target, Act builds actions directly, and Process applies them in order through
 * ProcessSkillActions. Further tests build the actions from table rows with GetSkillActions and
 * follow a skill from EnterSkill through Update to ExitSkill, where scripts registered here log
 * what they are given. The last test joins these steps in a system and runs it in a session that
 * rolls back and compares.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "platform/lockstep/SessionRunner.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Events.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace skill_actions_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using ET = Sim::SkillEventType;
using Sim::NullableFP;
using Sim::NullableFPVector2;

FP Raw(std::int64_t r) { return FP::FromRaw(r); }
// Table cells hold a Real with the raw fixed-point number, so R(65536) reaches the simulation as
// 1.0 and R(2 * 65536) as 2.0.
Real R(std::int64_t raw) {
    Real r;
    r.RawFP = raw;
    return r;
}

// ---- behaviours of the source ----
// The robot adds 10 to every value it affects, then the pilot doubles it: (v + 10) x 2 shows
// the order.
class Robot202 : public Sim::Robots::Base {
public:
    // The hook changes the value in place before the action uses it. For an Attack of 50 robot
    // then pilot gives (50 + 10) x 2 = 120; the other order would give 110, so the damage tells
    // them apart.
    void OnSkillAffected(Sim::Frame&, Sim::Character&, Sim::Player&, EntityRef, Sim::SkillAction, FP& value) const override {
        value += FP(10);
    }
};
// The registration holds for the whole test program. Spawn therefore gives its players other robot
// and pilot types, and a test that wants these hooks sets them itself.
RK_REGISTER_ROBOT(Robot202, Sim::RobotType::Cannoneer);
class Pilot104 : public Sim::Pilots::Base {
public:
    void OnSkillAffected(Sim::Frame&, Sim::Character&, Sim::Player&, EntityRef, Sim::SkillAction, FP& value) const override {
        value *= FP(2);
    }
};
RK_REGISTER_PILOT(Pilot104, Sim::PilotType::Vampire);

// ---- a skill script that logs what it sees ----
constexpr std::int32_t kSkill = 9501;      // rows 95011 (Cooldown 2, visible) and 95010
constexpr std::int32_t kRowless = 9502;    // no row at all
struct Seen {
    std::int32_t Previous, Current;
    bool Row;
    // Lets EXPECT_EQ compare whole vectors of log entries, including their number and order.
    bool operator==(const Seen&) const = default;
};
// The script is reached through the registry and its OnUpdate is const, so it logs into a variable
// outside the class. The ActionMatch constructor empties it.
std::vector<Seen> gSeen;
class Skill9501 : public Sim::Skill {
public:
    void OnUpdate(Sim::Frame&, const ::SkillTableRow* row, Sim::Character&, std::int32_t previous, std::int32_t current) const override {
        // Keeps just the fact that there was a row. The pointer itself leads into a table that
        // Tables::Clear drops.
        gSeen.push_back({previous, current, row != nullptr});
    }
};
RK_REGISTER_SKILL(Skill9501, kSkill);
// Inherits the logging, so the same log shows what a script gets when its skill has no row.
class Skill9502 : public Skill9501 {};
RK_REGISTER_SKILL(Skill9502, kRowless);
// A script that removes its own character on its first update.
constexpr std::int32_t kSelfDestroying = 9503;
class Skill9503 : public Sim::Skill {
public:
    void OnUpdate(Sim::Frame& f, const ::SkillTableRow*, Sim::Character& c, std::int32_t, std::int32_t) const override {
        // After this line the reference c no longer names a living component, and the caller of
        // the script has to cope with that.
        f.Remove<Sim::Character>(c.EntityRef);
    }
};
RK_REGISTER_SKILL(Skill9503, kSelfDestroying);

// ---- tables ----

constexpr std::int32_t kEvent = 77001;

void InstallTables(std::int32_t playerCount = 1) {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = playerCount;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<BuffTableRow> buffs;
    // Through an action a buff type takes hold only if it has a row here. Silence is left out on
    // purpose, as one case below expects it to do nothing.
    for (BT type : {BT::Stun, BT::Root, BT::Fascination, BT::MoveSpeedUp, BT::Cleanse, BT::ReduceKnockback}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        // Root and Stun alone can be refused by Cleanse; the Cleanse case below relies on that for
        // Root.
        r.Cleansable = type == BT::Root || type == BT::Stun;
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<SkillTableRow> skills;
    for (int grade : {0, 1}) {
        SkillTableRow s;
        s.SkillID = kSkill;
        s.Grade = grade;
        // The row ID is the skill ID with the grade as its last digit: 9501 * 10 + 1 = 95011.
        // Grade 0 has neither a cooldown nor visibility, which gives the tests a contrast within
        // one skill.
        s.SkillGradeID = kSkill * 10 + grade;
        s.Cooldown = R(grade == 1 ? 2 * 65536 : 0);
        s.VisibleWhilePlaying = grade == 1;
        // Slot 0 leads to the event row built below. Slot 1 holds 0, which leads to no row and so
        // to no actions.
        s.Event = {kEvent, 0};
        skills.push_back(s);
    }
    SkillTableRow destroying;
    destroying.SkillID = kSelfDestroying;
    destroying.Grade = 1;
    destroying.SkillGradeID = kSelfDestroying * 10 + 1;
    skills.push_back(destroying);
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    // Attack (10 at level 1, 30 at level 3), nothing, Stun for 2 s (value 1, 3).
    SkillEventTableRow e;
    e.EventID = kEvent;
    // The columns are parallel: entry i of TypeID, EffectType, each ValueLevel and BuffDuration
    // describe one action. The 0 in the middle makes none, so the Stun becomes the second action
    // while its values stay at index 2.
    e.TypeID = {1, 0, 151};
    e.EffectType = {static_cast<Enums::Effect>(5), Enums::Effect{}, static_cast<Enums::Effect>(7)};
    // Levels count from 1 and the array from 0, so level 3 is ValueLevel[2].
    e.ValueLevel[0] = {R(10 * 65536), R(0), R(65536)};
    e.ValueLevel[2] = {R(30 * 65536), R(0), R(3 * 65536)};
    // Fills the levels not set above with zeros, so they count as complete columns that do
    // nothing. Missing columns have their own check with shortRow.
    for (std::size_t l = 0; l < e.ValueLevel.size(); ++l)
        if (e.ValueLevel[l].empty()) e.ValueLevel[l] = {R(0), R(0), R(0)};
    // A duration of 0 turns into an empty BuffDuration, so the Attack carries none and the Stun
    // carries 2 seconds.
    e.BuffDuration = {R(0), R(0), R(2 * 65536)};
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{e});
}

struct ActionMatch : combattest::Match {
    explicit ActionMatch(std::int32_t playerCount = 1) {
        // The tables are in place before the systems start, and the team dictionary before the
        // first Spawn, which calls SetTeam.
        InstallTables(playerCount);
        frame->InitializeSystems();
        frame->Global()->SetTeams(frame->AllocateDictionary<std::int32_t, Sim::Team>(8));
        frame->Global()->GameState = Sim::GameState::Playing;
        frame->SetVerified(true);
        gSeen.clear();
    }
    // Tables sit in static slots; without this the rows would reach the tests that follow.
    ~ActionMatch() { Tables::Clear(); }

    // A character of the team with hit points current of max at position; a player (config
    // index) when player >= 0.
    EntityRef Spawn(int team, std::int32_t current, std::int32_t max, int player = -1,
                    Sim::CharacterType type = Sim::CharacterType::Normal, FPVector2 at = {}) {
        const EntityRef e = frame->Create();
        Sim::Character c;
        c.Type = type;
        frame->Add(e, c);
        frame->Add(e, lockstep::Transform2D{at, FP::Zero});
        Sim::Health h;
        // Base and Max are equal, so percent heals work on the number passed as max.
        h.Base = h.Max = max;
        h.Current = current;
        frame->Add(e, h);
        if (player >= 0) {
            Sim::Player p;
            p.EntityRef = e;
            p.ConfigIndex = player;
            p.PilotLevel = 1;
            // Neither of these types belongs to the two hooks registered above, so action values
            // arrive unchanged unless a test switches the types.
            p.PilotType = Sim::PilotType::Frank;
            p.RobotType = Sim::RobotType::RapidFire;
            p.MaxShield = 200;
            frame->Add(e, p);
        }
        // Last, because SetTeam needs the character that is stored in the frame; c above is a
        // local that was passed to Add.
        Sim::SetTeam(*frame, C(e), team);
        return e;
    }
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    Sim::Health& H(EntityRef e) { return *frame->Get<Sim::Health>(e); }
    Sim::Player& P(EntityRef e) { return *frame->Get<Sim::Player>(e); }
    // Goes straight to AddBuff with the entity as its own source. Types without a buff row, such
    // as Invincible or IgnoreKnockback, take hold this way too. An empty time sets no end, while a
    // time of 0 gives a buff that is already expired.
    void Buff(EntityRef e, BT type, FP value = FP::Zero, std::int32_t subValue = 0, NullableFP time = NullableFP()) {
        Sim::AddBuff(*frame, C(e), type, e, time, value, 1, subValue, 0);
    }
    std::int32_t ValidCount(EntityRef e, BT type) {
        std::int32_t n = 0;
        lockstep::HeapList<Sim::CharacterBuff> list;
        if (!frame->TryResolveList(C(e).Buffs(), list)) return 0;
        // The list may still hold expired entries, so the type alone is not enough to count a
        // buff.
        for (const auto& b : list) n += b.IsValid() && b.Type == type ? 1 : 0;
        return n;
    }
    void Process(EntityRef target, EntityRef source, const std::vector<Sim::SkillAction>& actions) {
        Sim::ProcessSkillActions(*frame, C(target), source, actions);
    }
    template <typename E>
    std::size_t Count() {
        std::size_t n = 0;
        for (auto& ev : frame->TakeEvents()) n += ev->Id == E::ID ? 1 : 0;
        return n;
    }
};

// RawValue stays 0 unless it is given, which matters for targets with a Train, as they read the
// raw value. SkillID 42 is a mark that a test can find again on the buff.
Sim::SkillAction Act(ET type, FP value, NullableFP duration = NullableFP(), FP raw = FP::Zero, FP angle = FP::Zero) {
    Sim::SkillAction a;
    a.EventType = type;
    a.Value = value;
    a.RawValue = raw;
    a.BuffDuration = duration;
    a.CastAngle = angle;
    a.SkillID = 42;
    a.EffectType = 0;
    return a;
}
Sim::SkillAction Act(BT type, FP value, NullableFP duration = NullableFP(FP(2))) {
    // Event types and buff types share one range of numbers, so a buff action is the buff's number
    // cast to an event type.
    return Act(static_cast<ET>(static_cast<std::int32_t>(type)), value, duration);
}

// ---- one row per handled event type ----

TEST(SkillActions, EachEventTypeActsOnTheTargetOrTheSource) {
    // The target has 600 of 1000, the source (a player) 100 of 1000 and a shield of 0 of 200.
    struct Case {
        const char* Name;
        std::vector<Sim::SkillAction> Actions;
        std::function<void(ActionMatch&, EntityRef target, EntityRef source)> Check;
        // Optional setup that runs after both entities are spawned and before the actions.
        std::function<void(ActionMatch&, EntityRef target, EntityRef source)> Before = nullptr;
    };
    const FP q = Raw(16384);  // 0.25
    const FP h = FP::_0_5;
    const Case cases[] = {
        {"Attack: damage by the rounded-up value", {Act(ET::Attack, Raw(49 * 65536 + 1))},
         [](ActionMatch& m, EntityRef t, EntityRef) { EXPECT_EQ(m.H(t).Current, 550); }},
        {"Heal", {Act(ET::Heal, FP(50))}, [](ActionMatch& m, EntityRef t, EntityRef) { EXPECT_EQ(m.H(t).Current, 650); }},
        {"SourcePercentHeal: the source by its own Max", {Act(ET::SourcePercentHeal, q)},
         [](ActionMatch& m, EntityRef t, EntityRef s) {
             // 0.25 of the source's own 1000 is 250, added to its 100. The target is checked as
             // well, since the heal must not reach it.
             EXPECT_EQ(m.H(s).Current, 350);
             EXPECT_EQ(m.H(t).Current, 600);
         }},
        {"SourceAttackDamagePercentHeal after Attack 50: 25", {Act(ET::Attack, FP(50)), Act(ET::SourceAttackDamagePercentHeal, h)},
         [](ActionMatch& m, EntityRef t, EntityRef s) {
             // The heal takes half of the damage dealt by the attack earlier in the same list: 50
             // x 0.5 = 25. The order of the two actions therefore counts.
             EXPECT_EQ(m.H(t).Current, 550);
             EXPECT_EQ(m.H(s).Current, 125);
         }},
        {"SourceAttackDamagePercentHeal after HPPercentAttack 0.25 of 1000: 125",
         {Act(ET::HPPercentAttack, q), Act(ET::SourceAttackDamagePercentHeal, h)},
         [](ActionMatch& m, EntityRef t, EntityRef s) {
             // The percent attack takes 0.25 of the target's Max, not of its current 600, which
             // gives 250 damage; half of that heals the source.
             EXPECT_EQ(m.H(t).Current, 350);
             EXPECT_EQ(m.H(s).Current, 225);
         }},
        {"SourceAttackDamagePercentHeal without an attack: nothing", {Act(ET::SourceAttackDamagePercentHeal, h)},
         [](ActionMatch& m, EntityRef, EntityRef s) { EXPECT_EQ(m.H(s).Current, 100); }},
        {"LerpMoveSpeedDown: the fading slow's start", {Act(ET::LerpMoveSpeedDown, Raw(-19661), NullableFP(FP(2)))},
         [](ActionMatch& m, EntityRef t, EntityRef s) {
             Sim::CharacterBuff* b = nullptr;
             ASSERT_TRUE(Sim::TryGetBuff(m.f(), m.C(t), BT::LerpMoveSpeedDown, s, b));
             // The buff keeps its full duration in SubTime and its first value in FPSubValue
             // besides the value in force, so both starting numbers remain known as the slow
             // fades.
             EXPECT_EQ(b->SubTime, FP(2));
             EXPECT_EQ(b->FPSubValue, Raw(-19661));
             EXPECT_EQ(b->Value, Raw(-19661));
             EXPECT_EQ(b->SkillID, 42);
         }},
        {"Knockback along the cast angle, x 10", {Act(ET::Knockback, FP(3))},
         [](ActionMatch& m, EntityRef t, EntityRef) { EXPECT_EQ(m.C(t).KnockbackPower, FPVector2(FP::Zero, FP(30))); }},
        {"PullViaKnockback along the source's skill angle", {Act(ET::PullViaKnockback, FP(2))},
         [](ActionMatch& m, EntityRef t, EntityRef) {
             // At angle pi / 2 a push would point along +X; the pull reverses it and has the same
             // factor of 10, so 2 becomes -20 on X. The tolerance of 200 raw, about 0.003, allows
             // for rounding in the fixed-point trigonometry.
             const FPVector2 k = m.C(t).KnockbackPower;
             EXPECT_NEAR(static_cast<double>(k.X.RawValue), -20.0 * 65536, 200.0);
             EXPECT_NEAR(static_cast<double>(k.Y.RawValue), 0.0, 200.0);
         },
         [](ActionMatch& m, EntityRef, EntityRef s) { m.C(s).CurrentSkillAngle = FP::PiHalf; }},
        {"SourcePercentShieldHeal: the source's shield by its Max", {Act(ET::SourcePercentShieldHeal, Raw(6554))},
         [](ActionMatch& m, EntityRef, EntityRef s) { EXPECT_EQ(m.P(s).Shield, 101); }},
        {"SourcePercentCurrentShieldHeal: by its MaxShield", {Act(ET::SourcePercentCurrentShieldHeal, h)},
         [](ActionMatch& m, EntityRef, EntityRef s) { EXPECT_EQ(m.P(s).Shield, 100); }},
        {"TargetPercentHeal: the target by the source's Max", {Act(ET::TargetPercentHeal, Raw(6554))},
         [](ActionMatch& m, EntityRef t, EntityRef) { EXPECT_EQ(m.H(t).Current, 701); }},
        {"SourceHeal", {Act(ET::SourceHeal, FP(30))}, [](ActionMatch& m, EntityRef, EntityRef s) { EXPECT_EQ(m.H(s).Current, 130); }},
        {"WerewolfMarkerActive on a marked target", {Act(ET::WerewolfMarkerActive, Raw(13107), NullableFP(FP(1)))},
         [](ActionMatch& m, EntityRef t, EntityRef s) {
             // The action uses up the mark on the target and speeds up the source, not the target.
             EXPECT_EQ(m.ValidCount(t, BT::WerewolfMark), 0);
             EXPECT_EQ(m.ValidCount(s, BT::MoveSpeedUp), 1);
             const auto& pool = m.f().Global()->Effects;
             bool hit = false;
             // Searches the used part of the pool instead of one fixed index, so the check does
             // not depend on what else has added an effect.
             for (std::int32_t i = 0; i < pool.InUse(); ++i)
                 hit |= pool.At(i).Type == 43 && pool.At(i).TargetEntity == t && pool.At(i).SourceEntity == s;
             EXPECT_TRUE(hit);
         },
         [](ActionMatch& m, EntityRef t, EntityRef) { m.Buff(t, BT::WerewolfMark); }},
        {"WerewolfMarkerActive without the mark: nothing", {Act(ET::WerewolfMarkerActive, Raw(13107), NullableFP(FP(1)))},
         [](ActionMatch& m, EntityRef, EntityRef s) { EXPECT_EQ(m.ValidCount(s, BT::MoveSpeedUp), 0); }},
        {"HookSkill2_TicktockStack: the first action adds the stack", {Act(ET::HookSkill2_TicktockStack, FP(1), NullableFP(FP(4)))},
         [](ActionMatch& m, EntityRef t, EntityRef) {
             Sim::CharacterBuff* b = nullptr;
             ASSERT_TRUE(Sim::TryGetBuff(m.f(), m.C(t), BT::HookSkill2_TicktockStack, b));
             EXPECT_EQ(b->SubValue, 0);
             EXPECT_EQ(b->Time, NullableFP(FP(4)));
             EXPECT_EQ(m.ValidCount(t, BT::HookSkill2_AttackState), 0);
         }},
        {"HookSkill2_TicktockStack: the second delays it and sets the attack state",
         {Act(ET::HookSkill2_TicktockStack, FP(1), NullableFP(FP(4))), Act(ET::HookSkill2_TicktockStack, FP(1), NullableFP(FP(4)))},
         [](ActionMatch& m, EntityRef t, EntityRef) {
             Sim::CharacterBuff* b = nullptr;
             ASSERT_TRUE(Sim::TryGetBuff(m.f(), m.C(t), BT::HookSkill2_TicktockStack, b));
             EXPECT_EQ(b->SubValue, 1);
             EXPECT_EQ(b->Time, NullableFP(Sim::Pilots::kHookWDelayTime));
             ASSERT_TRUE(Sim::TryGetBuff(m.f(), m.C(t), BT::HookSkill2_AttackState, b));
             // 53734 raw, about 0.82 seconds.
             EXPECT_EQ(b->Time, NullableFP(Raw(52424 + 1310)));
         }},
        {"a buff type with a row (Stun)", {Act(BT::Stun, FP(1))},
         [](ActionMatch& m, EntityRef t, EntityRef) { EXPECT_EQ(m.ValidCount(t, BT::Stun), 1); }},
        {"Root: a number of both kinds follows the buff rule", {Act(BT::Root, FP(1))},
         [](ActionMatch& m, EntityRef t, EntityRef) { EXPECT_EQ(m.ValidCount(t, BT::Root), 1); }},
        {"a buff type without a row: nothing", {Act(BT::Silence, FP(1))},
         [](ActionMatch& m, EntityRef t, EntityRef) { EXPECT_EQ(m.ValidCount(t, BT::Silence), 0); }},
        {"EventType 0 is passed over", {Act(ET::None, FP(50)), Act(ET::Heal, FP(5))},
         [](ActionMatch& m, EntityRef t, EntityRef) { EXPECT_EQ(m.H(t).Current, 605); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row gets its own match, so health, buffs and effects start anew. The source is
        // player 0 on team 1, the target is on team 2 and has no player.
        ActionMatch m;
        const EntityRef source = m.Spawn(1, 100, 1000, 0);
        const EntityRef target = m.Spawn(2, 600, 1000);
        if (c.Before) c.Before(m, target, source);
        m.Process(target, source, c.Actions);
        c.Check(m, target, source);
    }
}

TEST(SkillActions, TheTickingStacksFirstHitDropsAShieldNearAFightingSource) {
    struct Case {
        const char* Name;
        bool TargetIsPlayer;
        Sim::PlayerBattleState SourceState;
        std::size_t Sounds;
    };
    const Case cases[] = {
        {"a player hit by a fighting source", true, Sim::PlayerBattleState::Normal, 1},
        {"a target that is no player", false, Sim::PlayerBattleState::Normal, 0},
        {"a knocked-down source", true, Sim::PlayerBattleState::Knockdown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ActionMatch m;
        // The source stands at (2, 0) and the target at the origin, so the sound's position shows
        // which of the two the drop is placed by.
        const EntityRef source = m.Spawn(1, 100, 1000, 0, Sim::CharacterType::Normal, combattest::V(2, 0));
        m.P(source).BattleData.State = c.SourceState;
        const EntityRef target = m.Spawn(2, 600, 1000, c.TargetIsPlayer ? 1 : -1);
        // A copy of the generator from before the hits, to be compared once they are done.
        const auto rng = m.f().Global()->RngSession;
        m.f().TakeEvents();
        const auto hit = Act(ET::HookSkill2_TicktockStack, FP(1), NullableFP(FP(4)));
        // The first action creates the stack, the second is the first hit on it and drops the
        // item, the third is a later hit. The sub value counts the hits after the first action and
        // ends at 2.
        m.Process(target, source, {hit, hit, hit});
        std::vector<Sim::EventPositionSoundEvent> sounds;
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == Sim::EventPositionSoundEvent::ID) sounds.push_back(static_cast<Sim::EventPositionSoundEvent&>(*ev));
        ASSERT_EQ(sounds.size(), c.Sounds);  // the first hit on the stack only
        // Rows without a drop end here; the checks below read sounds[0], which they do not have.
        if (c.Sounds == 0) continue;
        EXPECT_EQ(sounds[0].SoundPath, "Pilots/sfx_hook_skill02_itemdrop");
        EXPECT_EQ(sounds[0].Position, NullableFPVector2(combattest::V(2, 0)));
        EXPECT_FALSE(m.f().Global()->RngSession == rng);  // one draw for the direction
        Sim::CharacterBuff* b = nullptr;
        ASSERT_TRUE(Sim::TryGetBuff(m.f(), m.C(target), BT::HookSkill2_TicktockStack, b));
        EXPECT_EQ(b->SubValue, 2);
        EXPECT_EQ(b->Time, NullableFP(FP(4)));  // later hits renew the stack's time
    }
}

TEST(SkillActions, TheSourcesRobotThenPilotChangeEachValue) {
    ActionMatch m;
    const EntityRef source = m.Spawn(1, 100, 1000, 0);
    // Switched after Spawn, which shows that the hooks are chosen by the types the player has when
    // the actions are processed.
    m.P(source).RobotType = Sim::RobotType::Cannoneer;
    m.P(source).PilotType = Sim::PilotType::Vampire;
    const EntityRef target = m.Spawn(2, 600, 1000);
    m.Process(target, source, {Act(ET::Attack, FP(50))});
    EXPECT_EQ(m.H(target).Current, 600 - 120);  // (50 + 10) x 2
    // A source without a player: no hooks.
    const EntityRef plain = m.Spawn(1, 100, 1000);
    m.Process(target, plain, {Act(ET::Attack, FP(50))});
    EXPECT_EQ(m.H(target).Current, 480 - 50);
}

TEST(SkillActions, ATrainContainerTakesRawValuesAndGivesNoSourceHeals) {
    ActionMatch m;
    const EntityRef source = m.Spawn(1, 100, 1000, 0);
    const EntityRef train = m.Spawn(0, 1000, 1000, -1, Sim::CharacterType::Object);
    m.f().Add(train, Sim::Train{});
    // For the attack and for type 8, Value and RawValue differ so that the result tells which one
    // was read. Using Value would leave the train at 950 and heal the source by 50 x 3 = 150
    // instead of 5.
    m.Process(train, source,
              {Act(ET::Attack, FP(50), NullableFP(), FP(10)), Act(ET::SourcePercentHeal, FP::One, NullableFP(), FP::One),
               Act(ET::SourceAttackDamagePercentHeal, FP(3), NullableFP(), FP::_0_5),
               Act(ET::SourceHeal, FP(40), NullableFP(), FP(40)), Act(ET::Knockback, FP(3), NullableFP(), FP(3))});
    EXPECT_EQ(m.H(train).Current, 990);            // raw 10, not 50
    EXPECT_EQ(m.H(source).Current, 105);           // only type 8: raw 10 x raw 0.5
    EXPECT_EQ(m.C(train).KnockbackPower, FPVector2{});  // objects are never knocked back
}

TEST(SkillActions, AnActionThatDestroysTheTargetEndsTheList) {
    ActionMatch m;
    const EntityRef source = m.Spawn(1, 100, 1000, 0);
    const EntityRef box = m.Spawn(0, 30, 30, -1, Sim::CharacterType::Object);
    // The Train makes the box read raw values, which is why the attack passes 100 twice: with a
    // RawValue of 0 it would not be destroyed.
    m.f().Add(box, Sim::Train{});
    m.Process(box, source, {Act(ET::Attack, FP(100), NullableFP(), FP(100)), Act(ET::Heal, FP(5), NullableFP(), FP(5)),
                            Act(BT::Stun, FP(1)), Act(ET::Knockback, FP(3))});
    // The attack removes the character that ProcessSkillActions was given by reference. The heal,
    // the stun and the knockback that follow must not touch it any more.
    EXPECT_FALSE(m.f().Has<Sim::Character>(box));
    EXPECT_FALSE(m.f().Has<Sim::Health>(box));
}

TEST(SkillActions, RefusalsAndTargetsOutOfReach) {
    struct Case {
        const char* Name;
        std::function<void(ActionMatch&, EntityRef)> Setup;
        std::int32_t Current;  // after [Root, Heal 50, Attack 20]
        std::size_t Invincibled, Immuned;
        std::int32_t Roots;
    };
    // Where all three actions apply, health ends at 600 + 50 - 20 = 630; where the list is refused
    // it stays 600. The Root separates the cases further: under Cleanse it is refused alone, with
    // its own event, and the other two still count.
    const Case cases[] = {
        {"plain", [](ActionMatch&, EntityRef) {}, 630, 0, 0, 1},
        {"Invincible refuses the whole list, heals too, with one event",
         [](ActionMatch& m, EntityRef t) { m.Buff(t, BT::Invincible); }, 600, 1, 0, 0},
        {"Cleanse makes the cleansable Root immune; the rest applies", [](ActionMatch& m, EntityRef t) { m.Buff(t, BT::Cleanse); }, 630,
         0, 1, 0},
        {"dead", [](ActionMatch& m, EntityRef t) { m.C(t).IsDead = true; }, 600, 0, 0, 0},
        {"KunoichiPassiveActive", [](ActionMatch& m, EntityRef t) { m.Buff(t, BT::KunoichiPassiveActive); }, 600, 0, 0, 0},
        {"ReaperWraithForm", [](ActionMatch& m, EntityRef t) { m.Buff(t, BT::ReaperWraithForm); }, 600, 0, 0, 0},
        {"NewbieResurrection protecting", [](ActionMatch& m, EntityRef t) { m.Buff(t, BT::NewbieResurrection, FP::Zero, 1); }, 600, 0, 0,
         0},
        {"NewbieResurrection not protecting", [](ActionMatch& m, EntityRef t) { m.Buff(t, BT::NewbieResurrection, FP::Zero, 0); }, 630,
         0, 0, 1},
        {"an expired Invincible counts for nothing",
         [](ActionMatch& m, EntityRef t) { m.Buff(t, BT::Invincible, FP::Zero, 0, NullableFP(FP::Zero)); }, 630, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ActionMatch m;
        const EntityRef source = m.Spawn(1, 100, 1000, 0);
        const EntityRef target = m.Spawn(2, 600, 1000);
        c.Setup(m, target);
        m.f().TakeEvents();
        m.Process(target, source, {Act(BT::Root, FP(1)), Act(ET::Heal, FP(50)), Act(ET::Attack, FP(20))});
        // Both kinds are counted in one pass, because TakeEvents empties the queue and a second
        // call would find nothing.
        std::size_t invincibled = 0, immuned = 0;
        for (auto& ev : m.f().TakeEvents()) {
            invincibled += ev->Id == Sim::EventCharacterInvincibled::ID ? 1 : 0;
            immuned += ev->Id == Sim::EventCharacterImmuned::ID ? 1 : 0;
        }
        EXPECT_EQ(m.H(target).Current, c.Current);
        EXPECT_EQ(invincibled, c.Invincibled);
        EXPECT_EQ(immuned, c.Immuned);
        EXPECT_EQ(m.ValidCount(target, BT::Root), c.Roots);
    }
}

TEST(SkillActions, ATargetWithoutHealthEndsTheList) {
    ActionMatch m;
    const EntityRef source = m.Spawn(1, 100, 1000, 0);
    const EntityRef target = m.Spawn(2, 600, 1000);
    m.f().Remove<Sim::Health>(target);
    m.Process(target, source, {Act(BT::Stun, FP(1)), Act(ET::SourceHeal, FP(30))});
    EXPECT_EQ(m.ValidCount(target, BT::Stun), 0);
    // SourceHeal concerns the source alone and would still have been possible. That it has no
    // effect shows that the list ends at the missing Health instead of skipping single actions.
    EXPECT_EQ(m.H(source).Current, 100);
}

TEST(SkillActions, SourcesWithoutTheNeededPartsAreSkipped) {
    ActionMatch m;
    const EntityRef target = m.Spawn(2, 600, 1000);
    const EntityRef nobody = m.f().Create();  // no character, player or health
    m.Process(target, nobody,
              {Act(ET::PullViaKnockback, FP(2)), Act(ET::SourcePercentHeal, FP::One), Act(ET::SourcePercentShieldHeal, FP::One),
               Act(ET::SourcePercentCurrentShieldHeal, FP::One), Act(ET::TargetPercentHeal, FP::One), Act(ET::SourceHeal, FP(5)),
               Act(ET::WerewolfMarkerActive, FP::One), Act(ET::Attack, FP(7))});
    EXPECT_EQ(m.C(target).KnockbackPower, FPVector2{});
    // The attack stands last on purpose: 600 - 7 = 593 proves that each action before it was
    // skipped without ending the list.
    EXPECT_EQ(m.H(target).Current, 593);  // only the attack
}

// ---- knockback ----

TEST(SkillActions, KnockbackPower) {
    struct Case {
        const char* Name;
        BT Buff;  // None-like 0: no buff
        Sim::CharacterType Type;
        FP Length;
    };
    const Case cases[] = {
        {"plain 3.0", static_cast<BT>(0), Sim::CharacterType::Normal, FP(30)},
        {"ReduceKnockback: 3.0 becomes 7.5", BT::ReduceKnockback, Sim::CharacterType::Normal, Raw(491520)},
        {"IgnoreKnockback", BT::IgnoreKnockback, Sim::CharacterType::Normal, FP::Zero},
        {"Cleanse", BT::Cleanse, Sim::CharacterType::Normal, FP::Zero},
        {"an object", static_cast<BT>(0), Sim::CharacterType::Object, FP::Zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ActionMatch m;
        const EntityRef source = m.Spawn(1, 100, 1000, 0);
        const EntityRef target = m.Spawn(2, 600, 1000, -1, c.Type);
        // Type 0 stands for a row without a buff.
        if (static_cast<std::int32_t>(c.Buff) != 0) m.Buff(target, c.Buff);
        m.Process(target, source, {Act(ET::Knockback, FP(3), NullableFP(), FP::Zero, FP::Pi)});
        const FP length = m.C(target).KnockbackPower.Magnitude();
        // The length comes from sine, cosine and a root, so it may miss the exact value by a few
        // raw units; 64 is about 0.001.
        EXPECT_NEAR(static_cast<double>(length.RawValue), static_cast<double>(c.Length.RawValue), 64.0);
        // A zero vector has no direction, so the sign of Y is checked only where a push is left.
        if (c.Length > FP::Zero) {
            EXPECT_LT(m.C(target).KnockbackPower.Y, FP::Zero);  // angle pi points down
        }
    }
    ActionMatch m;
    const EntityRef e = m.Spawn(2, 600, 1000);
    m.Buff(e, BT::ReduceKnockback);
    // The function returns the power before the factor of 10: a quarter of 3 is 0.75, or 49152
    // raw. The table above sees the same reduction as 7.5.
    EXPECT_EQ(Sim::GetCalculatedKnockbackPower(m.f(), m.C(e), FP(3)), Raw(49152));
}

// ---- building actions ----

TEST(SkillActions, GetSkillActionsFromAnEventRow) {
    ActionMatch m;
    const EntityRef e = m.Spawn(1, 100, 100);
    // An odd angle that no default would produce, so finding it in CastAngle proves that it was
    // taken from the character.
    m.C(e).CurrentSkillAngle = Raw(1234);
    const SkillEventTableRow* row = (*Tables::SkillEvent())[kEvent];
    ASSERT_NE(row, nullptr);
    const auto actions = Sim::GetSkillActions(m.C(e), row, 900, 3, Sim::SkillType::PilotSkill1);
    ASSERT_EQ(actions.size(), 2u);  // the 0 entry makes none
    EXPECT_EQ(actions[0].EventType, ET::Attack);
    EXPECT_EQ(actions[0].EffectType, 5);
    // RawValue comes from the level 1 column, 10, whatever level is asked for; Value comes from
    // the level 3 column, 30.
    EXPECT_EQ(actions[0].RawValue, FP(10));
    EXPECT_EQ(actions[0].Value, FP(30));
    EXPECT_FALSE(actions[0].BuffDuration.HasValue());
    EXPECT_EQ(actions[0].CastAngle, Raw(1234));
    EXPECT_EQ(actions[0].SkillID, 900);
    EXPECT_EQ(actions[0].SkillType, Sim::SkillType::PilotSkill1);
    EXPECT_EQ(static_cast<std::int32_t>(actions[1].EventType), 151);
    EXPECT_EQ(actions[1].Value, FP(3));
    EXPECT_EQ(actions[1].BuffDuration, NullableFP(FP(2)));
    EXPECT_EQ(Sim::GetSkillActions(m.C(e), row, 900, 0, Sim::SkillType::PilotSkill1)[0].Value, FP(10));  // level 0 reads level 1

    // Missing data gives no action, or 0 for the entries a short column lacks.
    EXPECT_TRUE(Sim::GetSkillActions(m.C(e), nullptr, 900, 1, Sim::SkillType::PilotSkill1).empty());
    // A level past the last column gives an empty list, the same as a negative one. Only 0 is read
    // as level 1.
    EXPECT_TRUE(Sim::GetSkillActions(m.C(e), row, 900, 21, Sim::SkillType::PilotSkill1).empty());
    EXPECT_TRUE(Sim::GetSkillActions(m.C(e), row, 900, -1, Sim::SkillType::PilotSkill1).empty());
    SkillEventTableRow shortRow;
    shortRow.EventID = 5;
    // Two types but a single value, and no effect or duration columns. The first action finds its
    // raw 1.0 while level 2 has nothing for it, so its Value is 0; the second finds nothing
    // anywhere and is still made.
    shortRow.TypeID = {1, 2};
    shortRow.ValueLevel[0] = {R(65536)};
    const auto partial = Sim::GetSkillActions(m.C(e), &shortRow, 1, 2, Sim::SkillType::Unknown);
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_EQ(partial[0].RawValue, FP::One);
    EXPECT_EQ(partial[0].Value, FP::Zero);
    EXPECT_EQ(partial[1].RawValue, FP::Zero);
    EXPECT_EQ(partial[1].EffectType, 0);
    EXPECT_FALSE(partial[1].BuffDuration.HasValue());
}

TEST(SkillActions, GetSkillActionsFromASlot) {
    ActionMatch m;
    const EntityRef e = m.Spawn(1, 100, 100);
    Sim::CharacterSkill slot;
    slot.ID = kSkill;
    slot.Grade = 1;
    slot.Level = 3;
    slot.Type = Sim::SkillType::RobotSkill2;
    // The slot's ID and Grade find the skill row, the last argument picks an entry of its Event
    // list, and that leads to the event row. A gap at any of these steps gives an empty list, as
    // the checks below go through one by one.
    const auto actions = Sim::GetSkillActions(m.C(e), slot, 0);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].SkillID, kSkill);
    EXPECT_EQ(actions[0].Value, FP(30));
    EXPECT_EQ(actions[0].SkillType, Sim::SkillType::RobotSkill2);
    EXPECT_TRUE(Sim::GetSkillActions(m.C(e), slot, 1).empty());   // Event 0: no event row
    EXPECT_TRUE(Sim::GetSkillActions(m.C(e), slot, 2).empty());   // past the Event list
    EXPECT_TRUE(Sim::GetSkillActions(m.C(e), slot, -1).empty());
    slot.Grade = 3;                                               // no row 95013, and no fallback
    EXPECT_TRUE(Sim::GetSkillActions(m.C(e), slot, 0).empty());
    slot.ID = kRowless;
    slot.Grade = 0;
    EXPECT_TRUE(Sim::GetSkillActions(m.C(e), slot, 0).empty());

    std::vector<Sim::SkillAction> none;
    // The added action copies its skill ID and skill type from the actions already there. An empty
    // list has nothing to copy from and stays empty.
    Sim::AddBuffToSkillActions(none, BT::Stun, NullableFP(FP(1)), FP::One, 3);
    EXPECT_TRUE(none.empty());
    slot.ID = kSkill;
    slot.Grade = 1;
    auto list = Sim::GetSkillActions(m.C(e), slot, 0);
    Sim::AddBuffToSkillActions(list, BT::Root, NullableFP(FP(1)), FP::_0_5, 3);
    ASSERT_EQ(list.size(), 3u);
    // 9 is the number of Root, used as an event type.
    EXPECT_EQ(static_cast<std::int32_t>(list[2].EventType), 9);
    EXPECT_EQ(list[2].SkillID, kSkill);
    EXPECT_EQ(list[2].SkillType, Sim::SkillType::RobotSkill2);
    EXPECT_EQ(list[2].EffectType, 3);
    EXPECT_EQ(list[2].Value, FP::_0_5);
    EXPECT_EQ(list[2].RawValue, FP::Zero);
    EXPECT_EQ(list[2].CastAngle, FP::Zero);
    EXPECT_EQ(list[2].BuffDuration, NullableFP(FP(1)));
}

// ---- the skill time line ----

TEST(SkillActions, EnterSkillAndTheFirstUpdatesCoverTimeZero) {
    ActionMatch m;
    const EntityRef e = m.Spawn(1, 100, 100);
    const FP dt = m.f().DeltaTime();
    ASSERT_EQ(dt, Raw(2184));
    m.C(e).FireAffectedEntitiesPtr = m.f().AllocateList<EntityRef>(8);
    // An entry from before, so that the empty list checked below proves that EnterSkill clears it.
    m.f().ResolveList(m.C(e).FireAffectedEntities()).Add(e);
    Sim::CharacterSkill slot;
    slot.ID = kSkill;
    slot.Grade = 1;
    slot.Level = 2;
    slot.Type = Sim::SkillType::PilotSkill2;
    Sim::EnterSkill(m.f(), m.C(e), slot, Raw(777), FP(4));
    const Sim::Character& c = m.C(e);
    EXPECT_TRUE(Sim::IsSkillPlaying(c));
    EXPECT_EQ(c.CurrentSkillID, kSkill);
    EXPECT_EQ(c.CurrentSkillGradeID, kSkill * 10 + 1);
    EXPECT_EQ(c.CurrentSkillLevel, 2);
    EXPECT_EQ(c.CurrentSkillType, Sim::SkillType::PilotSkill2);
    EXPECT_EQ(c.CurrentSkillAngle, Raw(777));
    EXPECT_EQ(c.CurrentSkillDistance, FP(4));
    // Time starts one tick before 0, so the first Update lands exactly on 0 and the script also
    // gets the step that leads there.
    EXPECT_EQ(c.CurrentSkillTime, -dt);
    EXPECT_TRUE(c.CurrentSkillVisibleWhilePlaying.Value);
    // The slot is set to 1, not to the row's Cooldown of 2. The row decides only whether it is
    // set: further down a Cooldown of 0 leaves the slot alone.
    EXPECT_EQ(slot.Cooldown, FP::One);
    EXPECT_EQ(m.f().ResolveList(c.FireAffectedEntities()).Count(), 0);

    Sim::Update(m.f(), m.C(e));
    Sim::Update(m.f(), m.C(e));
    // Milliseconds are rounded down: 2184 raw is 33.3 ms, so -dt becomes -34 and dt becomes 33. A
    // script that acts when previous < t <= current meets 0 in the first step and not in the
    // second.
    EXPECT_EQ(gSeen, (std::vector<Seen>{{-34, 0, true}, {0, 33, true}}));  // an action at 0 ms fires once
    EXPECT_EQ(m.C(e).CurrentSkillTime, dt);

    // A grade-0 row with Cooldown 0 keeps the cooldown; nothing plays: Update does nothing.
    Sim::ExitSkill(m.f(), m.C(e), Sim::ExitSkillCause::None);
    gSeen.clear();
    Sim::Update(m.f(), m.C(e));
    EXPECT_TRUE(gSeen.empty());
    slot.Grade = 0;
    // A value EnterSkill would not set by itself, so finding it again proves the slot was left
    // untouched.
    slot.Cooldown = Raw(-100);
    Sim::EnterSkill(m.f(), m.C(e), slot, FP::Zero, FP::Zero);
    EXPECT_EQ(slot.Cooldown, Raw(-100));
    EXPECT_FALSE(m.C(e).CurrentSkillVisibleWhilePlaying.Value);
}

TEST(SkillActions, ASkillWithoutItsRowIsNotVisibleKeepsItsCooldownAndGivesTheScriptNoRow) {
    ActionMatch m;
    const EntityRef e = m.Spawn(1, 100, 100);
    // Set to true first, so the false below must have been written by EnterSkill and is not a
    // leftover.
    m.C(e).CurrentSkillVisibleWhilePlaying = true;
    Sim::CharacterSkill slot;
    slot.ID = kRowless;
    slot.Grade = 1;
    slot.Cooldown = Raw(-5);
    Sim::EnterSkill(m.f(), m.C(e), slot, FP::Zero, FP::Zero);
    EXPECT_FALSE(m.C(e).CurrentSkillVisibleWhilePlaying.Value);
    EXPECT_EQ(slot.Cooldown, Raw(-5));
    Sim::Update(m.f(), m.C(e));
    // The time line runs as usual without a row; the script just gets a null row and has to allow
    // for it.
    EXPECT_EQ(gSeen, (std::vector<Seen>{{-34, 0, false}}));
}

TEST(SkillActions, AScriptThatRemovesItsCharacterEndsTheUpdate) {
    ActionMatch m;
    const EntityRef e = m.Spawn(1, 100, 100);
    Sim::CharacterSkill slot;
    slot.ID = kSelfDestroying;
    slot.Grade = 1;
    Sim::EnterSkill(m.f(), m.C(e), slot, FP::Zero, FP::Zero);
    // The script removes the character in the middle of this call. Update must then stop without
    // using its reference again, and the check finds no character.
    Sim::Update(m.f(), m.C(e));
    EXPECT_FALSE(m.f().Has<Sim::Character>(e));
}

// ---- over ticks, with roll-backs ----

// Each tick every living character that plays no skill enters kSkill; every playing one updates,
// and at the skill's 0 ms its event row's actions hit every other living character (Attack 30 at
// level 3, then a 2 s Stun); a skill ends after 0.2 s.
struct SkillLoop : lockstep::SystemBase {
    SkillLoop() : SystemBase("Test.SkillLoop") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        std::vector<EntityRef> all;
        // The entities are collected first because the hits and scripts further down can remove
        // characters, which must not happen while the filter is being walked.
        f.Filter<Sim::Character>().Each([&](EntityRef e, Sim::Character*) { all.push_back(e); });
        for (EntityRef e : all) {
            // Looked up anew for each entity, as an earlier one in the same tick may have killed
            // or removed it.
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            if (!c || c->IsDead) continue;
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            if (!p) continue;
            if (!Sim::IsSkillPlaying(*c)) {
                Sim::EnterSkill(f, *c, p->RobotSkill1, FP(e.Index), FP(2));
                // The actions hit in the tick that enters the skill. The continue below leaves the
                // first Update to the next tick.
                const auto actions = Sim::GetSkillActions(*c, p->RobotSkill1, 0);
                for (EntityRef other : all) {
                    Sim::Character* oc = f.TryGet<Sim::Character>(other);
                    if (other != e && oc) Sim::ProcessSkillActions(f, *oc, e, actions);
                }
                continue;
            }
            Sim::Update(f, *c);
            // The script may have removed the character, so the pointer from before Update is not
            // used again.
            c = f.TryGet<Sim::Character>(e);
            // 13107 raw is about 0.2 seconds. The first Update gives 0 and each further one adds
            // 2184: the seventh reaches 13104, still 3 short, so the skill ends with the eighth at
            // 15288.
            if (c && c->CurrentSkillTime >= FP::FromRaw(13107)) Sim::ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

TEST(SkillActions, SkillsOverTicksPassTheSyncTest) {
    InstallTables(1);
    // The vector is built in a lambda because unique_ptr cannot be copied, which rules out an
    // initializer list.
    combattest::Match m([] {
        std::vector<std::unique_ptr<lockstep::SystemBase>> s;
        s.push_back(std::make_unique<SkillLoop>());
        return s;
    }());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    // The session creates its own frames, so the starting state is built in this callback and not
    // on the frame of m.
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        f.Global()->GameState = Sim::GameState::Playing;
        for (int i = 0; i < 3; ++i) {
            const EntityRef e = f.Create();
            Sim::Character c;
            c.EntityRef = e;
            // Both lists are allocated before Add, since later changes to the local c would not
            // reach the frame.
            c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
            c.FireAffectedEntitiesPtr = f.AllocateList<EntityRef>(8);
            f.Add(e, c);
            f.Add(e, lockstep::Transform2D{combattest::V(i * 3, 0), FP::Zero});
            Sim::Health h;
            // Different health, 200, 300 and 400, lets the characters run out at different times,
            // so the ticks cover living and dead ones side by side.
            h.Max = h.Current = h.Base = 200 + 100 * i;
            f.Add(e, h);
            Sim::Player p;
            p.EntityRef = e;
            p.ConfigIndex = i;
            // Grade 1 and level 3: the row with an event and its 30 damage. The slot is filled
            // before the player is added to the frame.
            Sim::Set(f, p.RobotSkill1, Sim::SkillType::RobotSkill1, kSkill, 1, 3);
            f.Add(e, p);
            Sim::SetTeam(f, *f.TryGet<Sim::Character>(e), i + 1);
        }
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    for (int t = 0; t < 40; ++t) {
        // Empty input for all three players, set before each tick; the skills come from SkillLoop
        // and need no buttons.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
    }
    // The streamed text is evaluated only when the check fails, so the optional is not read while
    // it is empty.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    std::int32_t dead = 0, hurt = 0;
    f.FilterWithoutCulling<Sim::Character>().Each([&](EntityRef e, Sim::Character* c) {
        dead += c->IsDead ? 1 : 0;
        const Sim::Health* h = f.TryGet<Sim::Health>(e);
        hurt += h && h->Current < h->Max ? 1 : 0;
    });
    // A run in which no skill hit anyone would agree with itself as well. This makes sure that the
    // ticks compared above really changed health.
    EXPECT_GE(dead + hurt, 2);
    // Done by hand because this test uses the plain Match and not ActionMatch, whose destructor
    // would do it.
    Tables::Clear();
}

}  // namespace

}  // namespace skill_actions_test
