/*
 * Runs the Stealth's slash, passive and sneak against small tables built here, with a fresh duel
 * for each case so that health and buffs never carry over. A duel puts the Stealth at the origin,
 * spawns targets around it and steps a skill script by the millisecond until the script clears the
 * current skill. Results are then read from lost health, buffs and spawned effects. Play drives
 * the script alone, so buff times stand still unless a test runs the character system itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace stealth_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

// 1.0 in raw fixed point.
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
constexpr std::int32_t kSideEvent = 2080101, kCentreEvent = 2080102, kShortSide = 2080103, kShortCentre = 2080104;
constexpr std::int32_t kSneakEvent = 2080201, kPassiveEvent = 2080001;

Real R(std::int64_t raw) { return Real(0, raw); }

// Each pair becomes one action, spread over parallel lists: the same index in TypeID, EffectType,
// every value level and BuffDuration belongs to one action. All actions of an event share the
// duration.
SkillEventTableRow Event(std::int32_t id, std::vector<std::pair<std::int32_t, std::int64_t>> actions, std::int64_t duration = 0) {
    SkillEventTableRow e;
    e.EventID = id;
    for (const auto& [type, value] : actions) {
        e.TypeID.push_back(type);
        e.EffectType.push_back(Enums::Effect{});
        for (auto& level : e.ValueLevel) level.push_back(R(value));
        e.BuffDuration.push_back(R(duration));
    }
    return e;
}

void InstallTables() {
    std::vector<BuffTableRow> buffs;
    // The buff types that the tests below give to the Stealth or look for on it.
    for (BT type : {BT::StealthPassiveReady, BT::StealthPassiveCharging, BT::StealthSkill2_State, BT::Sneak, BT::MoveSpeedDown_NoCommonEffect}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<SkillTableRow> rows;
    auto row = [&](std::int32_t skill, std::int16_t grade, std::vector<std::int32_t> events) {
        SkillTableRow r;
        r.SkillID = skill;
        r.Grade = grade;
        // The grade is the last digit of the key, so skill 20801 with grade 3 is found as 208013
        // and skill 20802 with grade 0 as 208020.
        r.SkillGradeID = skill * 10 + grade;
        r.Cooldown = R(5 * kOne);
        // A reach of 3: targets at distance 2 are hit, the one at distance 4 is not.
        r.DistanceMax = R(3 * kOne);
        r.Event = std::move(events);
        rows.push_back(r);
    };
    // The order matters: the first event belongs to the side arcs and the second to the centre.
    row(20801, 1, {kSideEvent, kCentreEvent});
    row(20801, 4, {kSideEvent, kCentreEvent});
    row(20801, 3, {kShortSide, kShortCentre});  // grades 1-3 use every action of the events
    row(20802, 0, {kSneakEvent});
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(rows));
    // The two-action events total 100 + 70 = 170 in the centre and 50 + 20 = 70 at the sides; the
    // short ones hold the first action only. In the sneak event -13107 raw is about -0.2, and its
    // duration is 5 s.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kSideEvent, {{1, 50 * kOne}, {1, 20 * kOne}}), Event(kCentreEvent, {{1, 100 * kOne}, {1, 70 * kOne}}),
        Event(kShortSide, {{1, 50 * kOne}}), Event(kShortCentre, {{1, 100 * kOne}}),
        Event(kSneakEvent, {{157, 0}, {1001, -13107}}, 5 * kOne), Event(kPassiveEvent, {{1, 10 * kOne}})});
}

// The Stealth (a player of team 1 at the origin, facing +y) and the characters a duel adds.
struct StealthDuel : unittest::UnitMatch {
    StealthDuel() {
        // Spawn copies these options, so they must be complete before the first unit is added.
        // Loss also depends on each unit starting with kHP.
        body.HP = kHP;
        body.MoveSpeed = FP(5);
        body.SetTeam = true;
        body.Dress = [](Sim::Player& p) {
            p.PlayerRef = Sim::kNoPlayerRef;
            p.RobotType = Sim::RobotType::Stealth;
            p.RobotSkill2.ID = 20802;
            // The passive's recharge time, which the passive test finds again as the charging
            // buff's 6 s.
            p.RobotPassive.CooldownTime = FP(6);
        };
        // The rows must be in place before a test calls Play, which looks its row up in the table
        // and uses it without a null check.
        InstallTables();
        Open({.Teams = true});
        stealth = Spawn(V(0, 0), 1, true);
    }
    EntityRef stealth;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = false, Sim::CharacterType type = Sim::CharacterType::Normal) {
        // Works on a copy, so the player flag and type of one unit do not leak into the next.
        unittest::BodyOptions spec = body;
        spec.Player = player;
        spec.Type = type;
        return AddUnit(at, team, spec);
    }
    std::int32_t Loss(EntityRef e) { return kHP - m.f().Get<Sim::Health>(e)->Current; }
    // The pointer leads into the character's live buff data, so look it up again after anything
    // that may add, remove or change buffs.
    Sim::CharacterBuff* Find(EntityRef e, BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(e), type, b) ? b : nullptr;
    }
    std::vector<std::int32_t> Effects() {
        std::vector<std::int32_t> out;
        Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) { out.push_back(e.Type); });
        return out;
    }
    // Plays the row in steps of one millisecond; the exit's millisecond, -1 without one in 2 s.
    std::int32_t Play(std::int32_t gradeId, Sim::SkillType type) {
        // Reads the table at call time, so a test may replace it after the duel has been built.
        const SkillTableRow* row = Tables::Skill()->GetBySkillGradeID(gradeId);
        Sim::Character& c = C(stealth);
        c.CurrentSkillID = row->SkillID;
        c.CurrentSkillGradeID = gradeId;
        c.CurrentSkillType = type;
        c.CurrentSkillLevel = 1;
        c.CurrentSkillAngle = FP::Zero;
        const Sim::Skill& skill = *Sim::Skill::Get(row->SkillID);
        for (std::int32_t ms = 0; ms <= 2000; ++ms) {
            // The first step runs from -1 to 0 so that what is due at 0 ms is not missed. The
            // character is looked up afresh in each step.
            skill.OnUpdate(m.f(), row, C(stealth), ms - 1, ms);
            if (C(stealth).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
};

// ---- skill 1 ----

// The centre arc (40 degrees) takes the second event's actions (100), the side arcs (100 degrees,
// turned about 70 degrees either way) the first event's (50); a character in both is struck
// once, by the centre.
TEST(StealthSlash, TheCentreArcWinsOverTheSides) {
    struct Case {
        const char* Name;
        FPVector2 At;
        std::int32_t Team;
        std::int32_t Loss;
    };
    // Seen from the facing, (-0.61, 2) lies about 17 degrees to the left, close to the 20-degree
    // border between the centre and side arcs, and only the centre's 100 may count there. (1.73,
    // 1) lies 60 degrees off at distance 2, well inside a side arc.
    const Case cases[] = {
        {"ahead", V(0, 2), 2, 100},
        {"in both arcs", FPVector2{FP::FromRaw(-40000), FP(2)}, 2, 100},
        {"left", FPVector2{FP::FromRaw(-113500), FP(1)}, 2, 50},
        {"right", FPVector2{FP::FromRaw(113500), FP(1)}, 2, 50},
        {"behind", V(0, -2), 2, 0},
        {"out of reach", V(0, 4), 2, 0},
        {"an ally ahead", V(0, 2), 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        StealthDuel d;
        const EntityRef other = d.Spawn(k.At, k.Team);
        // Grade 3 points to the single-action events, hence the plain 100 and 50.
        EXPECT_EQ(d.Play(208013, Sim::SkillType::RobotSkill1), 349);
        EXPECT_EQ(d.Loss(other), k.Loss);
        EXPECT_EQ(d.Loss(d.stealth), 0);
    }
}

TEST(StealthSlash, TheHighestGradeSlashesTwiceWithOneActionOfEachEventPerSlash) {
    struct Case {
        const char* Name;
        std::int32_t GradeId;
        std::int32_t Exit;
        std::int32_t CentreLoss, SideLoss;
        std::vector<std::int32_t> SlashEffects;
    };
    // Both grades cost the same health: grade 1 deals 100 + 70 at once, grade 4 deals 100 in the
    // first slash and 70 in the second. Only the exit time and the effects tell them apart. The
    // second slash adds 350 ms, 349 to 699, and must hit targets the first one has already struck.
    const Case cases[] = {
        {"grade 1: one slash with every action", 208011, 349, 170, 70, {337}},
        {"grade 4: two slashes, hitting again", 208014, 699, 170, 70, {337, 338}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        StealthDuel d;
        const EntityRef centre = d.Spawn(V(0, 2), 2);
        const EntityRef side = d.Spawn(FPVector2{FP::FromRaw(113500), FP(1)}, 2);
        EXPECT_EQ(d.Play(k.GradeId, Sim::SkillType::RobotSkill1), k.Exit);
        EXPECT_EQ(d.Loss(centre), k.CentreLoss);
        EXPECT_EQ(d.Loss(side), k.SideLoss);
        std::vector<std::int32_t> slashes;
        // The pool may hold other effects, so only the two slash types are compared, in pool
        // order.
        for (std::int32_t e : d.Effects())
            if (e == 337 || e == 338) slashes.push_back(e);
        EXPECT_EQ(slashes, k.SlashEffects);
    }
}

// A grade-4 row whose events lack a second action: the second slash is skipped (one set-up
// error) and the skill still ends at 699.
TEST(StealthSlash, AHighestGradeRowWithoutSecondActionsSkipsTheSecondSlash) {
    StealthDuel d;
    // Copies the row out before the slot is overwritten, and only after the duel's constructor has
    // installed its own tables.
    std::vector<SkillTableRow> rows{*Tables::Skill()->GetBySkillGradeID(208014)};
    rows[0].Event = {kShortSide, kShortCentre};
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(rows));
    const EntityRef centre = d.Spawn(V(0, 2), 2);
    EXPECT_EQ(d.Play(208014, Sim::SkillType::RobotSkill1), 699);
    // The first slash's centre action alone; a second slash would have added to it.
    EXPECT_EQ(d.Loss(centre), 100);
}

// ---- the passive ----

TEST(StealthPassive, TheSlashAddsTheReadyEventToUnshieldedNormalTargetsThenCharges) {
    struct Case {
        const char* Name;
        bool Player;
        std::int32_t Shield;
        Sim::CharacterType Type;
        bool Affected;
    };
    const Case cases[] = {
        {"a character", false, 0, Sim::CharacterType::Normal, true},
        {"a player without shield", true, 0, Sim::CharacterType::Normal, true},
        {"a player with its shield still up after the slash", true, 500, Sim::CharacterType::Normal, false},
        {"an object", false, 0, Sim::CharacterType::Object, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        StealthDuel d;
        // The ready buff has no duration and carries the event to add in its Value.
        Sim::AddBuff(d.m.f(), d.C(d.stealth), BT::StealthPassiveReady, d.stealth, NullableFP(), FP(kPassiveEvent), 20800, 1, 0);
        const EntityRef target = d.Spawn(V(0, 2), 2, k.Player, k.Type);
        if (k.Player) d.P(target).Shield = k.Shield;
        d.Play(208013, Sim::SkillType::RobotSkill1);
        // Damage is compared only for normal targets without a shield: 100 from the slash + 10
        // from the passive = 110. For the other two cases the buffs alone decide.
        if (k.Shield == 0 && k.Type == Sim::CharacterType::Normal) {
            EXPECT_EQ(d.Loss(target), 100 + (k.Affected ? 10 : 0));
        }
        const Sim::CharacterBuff* charging = d.Find(d.stealth, BT::StealthPassiveCharging);
        EXPECT_EQ(charging != nullptr, k.Affected);
        // Ready and charging exclude each other: a slash that finds no fitting target leaves the
        // passive ready.
        EXPECT_EQ(d.Find(d.stealth, BT::StealthPassiveReady) != nullptr, !k.Affected);
        if (charging) {
            EXPECT_EQ(charging->Time, NullableFP(FP(6)));
            // When the charge runs out the entry stays and is ready again.
            Sim::CharacterBuff copy = *charging;
            bool cancel = false;
            Sim::Buff::Get(BT::StealthPassiveCharging)->OnDestroy(d.m.f(), *d.Find(d.stealth, BT::StealthPassiveCharging), d.C(d.stealth), cancel);
            // Setting cancel keeps the entry from being removed when its time is up.
            EXPECT_TRUE(cancel);
            const Sim::CharacterBuff* ready = d.Find(d.stealth, BT::StealthPassiveReady);
            ASSERT_NE(ready, nullptr);
            EXPECT_FALSE(ready->Time.HasValue());
            // The Value must survive the recharge, or the next slash would not know which event to
            // add.
            EXPECT_EQ(ready->Value, copy.Value);
        }
    }
}

// ---- skill 2 ----

TEST(StealthSneak, AfterASecondItSneaksUntilAnotherSkillOrDamage) {
    struct Case {
        const char* Name;
        int Ending;  // 0 none, 1 skill 1 fired, 2 skill 2 fired, 3 damage
        bool Ends;
    };
    // Firing skill 2 must not end the sneak, since the sneak is that skill's own result.
    const Case cases[] = {{"left alone", 0, false}, {"skill 1", 1, true}, {"skill 2 again", 2, false}, {"damage", 3, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        StealthDuel d;
        EXPECT_EQ(d.Play(208020, Sim::SkillType::RobotSkill2), 1000);
        const Sim::CharacterBuff* state = d.Find(d.stealth, BT::StealthSkill2_State);
        ASSERT_NE(state, nullptr);
        // The event's duration of 5 s, not yet counted down because Play does not advance buffs.
        EXPECT_EQ(state->Time, NullableFP(FP(5)));
        EXPECT_EQ(state->SubTime, FP(5));
        EXPECT_EQ(state->SkillID, 20802);
        ASSERT_NE(d.Find(d.stealth, BT::Sneak), nullptr);
        ASSERT_NE(d.Find(d.stealth, BT::MoveSpeedDown_NoCommonEffect), nullptr);
        const Sim::Robots::Base& hooks = Sim::Robots::Get(Sim::RobotType::Stealth);
        if (k.Ending == 1) hooks.OnSkillFired(d.m.f(), d.C(d.stealth), d.P(d.stealth), Sim::FireState::RobotSkill1);
        if (k.Ending == 2) hooks.OnSkillFired(d.m.f(), d.C(d.stealth), d.P(d.stealth), Sim::FireState::RobotSkill2);
        if (k.Ending == 3) {
            // At (8, 8) the enemy is far beyond the slash's reach; the damage is reported
            // directly, so distance plays no part.
            const EntityRef enemy = d.Spawn(V(8, 8), 2);
            Sim::OnDamaged(d.m.f(), d.C(d.stealth), enemy, 10, Sim::SkillType::RobotSkill1);
        }
        Sim::CharacterSystemUpdate(d.m.f());  // collects the removed state, whose end takes the rest
        EXPECT_EQ(d.Find(d.stealth, BT::StealthSkill2_State) != nullptr, !k.Ends);
        // The slow-down and the sneak buff must go together with the state, or stay with it.
        EXPECT_EQ(d.Find(d.stealth, BT::Sneak) != nullptr, !k.Ends);
        EXPECT_EQ(d.Find(d.stealth, BT::MoveSpeedDown_NoCommonEffect) != nullptr, !k.Ends);
    }
}

}  // namespace

}  // namespace stealth_test
