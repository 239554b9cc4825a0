/*
 * Checks the Humanoid's passive and two skills, first piece by piece in a HumanoidDuel and then in
 * a session that rolls back and simulates again. InstallTables supplies the rows and AddFighter
 * builds a character whose passive is a buff that changes type in place between ready and
 * charging. Play starts a skill and then, each tick, updates the slot, the character and the
 * sub-objects, in that order, because the missile zone and the beam live on as sub-objects. Many
 * expected numbers follow from a tick of raw 2184, slightly less than 1/30 s, which often makes a
 * count one tick longer than round seconds suggest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/Utilities.h"
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace humanoid_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Humanoid = Sim::Pilots::Humanoid;
using Sim::NullableFP;
using unittest::R;

constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
// These ids tie the rows together: the skill rows list the barrage, beam and self events, while
// the shield event is reached through the value of the passive's buff.
constexpr std::int32_t kShieldEvent = 1190002, kBarrageEvent = 1190101, kBeamEvent = 1190201, kSelfEvent = 1190202;
constexpr std::int32_t kMissileHit = 30, kMissileBonus = 10, kBeamHit = 5;

const std::string kPrototypes = unittest::Prototypes({
    unittest::SubObjectPrototype("HumanoidSkill1_Missile_Generator", "1"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/HumanoidSkill1_Missile|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/HumanoidSkill2_LaserBeam|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

using Action = unittest::EventAction;
SkillEventTableRow Event(std::int32_t id, const std::vector<Action>& actions) { return unittest::EventRow(id, actions); }
SkillTableRow Row(std::int32_t gradeId, std::vector<std::int32_t> events, std::int64_t cooldown) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    // The last digit of a grade id is the grade and the rest is the skill: 119011 gives skill
    // 11901, grade 1.
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(cooldown);
    r.MarkerSize = R(kOne);
    r.DistanceMax = R(8 * kOne);
    r.Event = std::move(events);
    return r;
}

// Replaces the static tables as a whole. The duels and the sync test both call it before any
// fighter is added, since AddFighter already sets skills and a buff.
void InstallTables() {
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::HumanoidPassiveReady, BT::HumanoidPassiveCharging, BT::HumanoidSkill2_State, BT::HumanoidCumulativeSlow,
                    BT::MoveSpeedUp, BT::MoveSpeedDown}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
        Row(119011, {kBarrageEvent}, 8 * kOne), Row(119021, {kBeamEvent, kSelfEvent}, 10 * kOne)});
    // The second number of each action is a raw fixed-point value: -13107 is about -0.2 and -19660
    // about -0.3. The shield's kOne / 2 is a share of MaxShield, so 100 gives the 50 the passive
    // test expects.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kShieldEvent, {{161, kOne / 2, 0}}),
        Event(kBarrageEvent, {{1, kMissileHit * kOne, 0}, {104, -13107, kOne}, {1, kMissileBonus * kOne, 0}}),
        Event(kBeamEvent, {{1, kBeamHit * kOne, 0}, {11903, -19660, kOne}}),
        Event(kSelfEvent, {{103, 13107, 3 * kOne}})});
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
}

Sim::Character& C(Sim::Frame& f, EntityRef e) { return *f.Get<Sim::Character>(e); }

// Builds the same fighter for the duels and for the sync test's first frame, so everything it sets
// up must go through the frame it is given.
EntityRef AddFighter(Sim::Frame& f, FPVector2 at, std::int32_t team, bool humanoid) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.MoveSpeed = FP(5);
    // The lists are allocated from the frame, so the character holds references into it and not
    // containers of its own.
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    c.FireAffectedEntitiesPtr = f.AllocateList<EntityRef>(8);
    f.Add(e, c);
    Sim::Health h;
    h.Base = h.Max = h.Current = kHP;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;  // acts on BotData.Input
    // The opponent gets another pilot type, so HumanoidCaster passes it over and only one
    // character casts.
    p.PilotType = humanoid ? Sim::PilotType::Humanoid : Sim::PilotType::Medusa;
    p.PilotLevel = 1;
    p.MaxShield = 100;
    p.PilotPassive.CooldownTime = FP(12);
    f.Add(e, p);
    // The team, skills and buff are set on the components stored in the frame; changing the local
    // c and p after Add would have no effect.
    Sim::SetTeam(f, C(f, e), team);
    if (humanoid) {
        Sim::Player& player = *f.Get<Sim::Player>(e);
        Sim::Set(f, player.PilotSkill1, Sim::SkillType::PilotSkill1, 11901, 1, 1);
        Sim::Set(f, player.PilotSkill2, Sim::SkillType::PilotSkill2, 11902, 1, 1);
        // The buff's value is the id of the shield's event row, not an amount, and its empty time
        // means it does not run out. It is the first buff added here, which Passive() relies on.
        Sim::AddBuff(f, C(f, e), BT::HumanoidPassiveReady, e, NullableFP(), FP(kShieldEvent), 11900, 0, 0)->SkillType =
            Sim::SkillType::PilotPassive;
    }
    return e;
}

// The Humanoid (team 1, at the origin, facing +y) and the characters a duel adds.
struct HumanoidDuel {
    // The member m is already constructed when this body runs. The fighter comes last, after the
    // abilities, tables and team dictionary it needs are in place.
    HumanoidDuel() {
        Sim::RegisterAbilities();
        m.db.LoadJson(kPrototypes);
        InstallTables();
        m.frame->InitializeSystems();
        m.f().Global()->SetTeams(m.f().AllocateDictionary<std::int32_t, Sim::Team>(8));
        m.f().Global()->GameState = Sim::GameState::Playing;
        m.f().SetVerified(true);
        humanoid = AddFighter(m.f(), V(0, 0), 1, true);
    }
    // Tables and the log-once memory outlive the duel, so they are cleared here; the tests that
    // loop over cases build a new duel for each one.
    ~HumanoidDuel() {
        Tables::Clear();
        Sim::Diagnostics::ResetLogOnce();
    }
    combattest::Match m;
    EntityRef humanoid;

    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(humanoid); }
    // Takes the first buff without checking its type, which lets a test follow it from ready to
    // charging. It is valid only while the passive stays first in the list.
    Sim::CharacterBuff& Passive() { return m.f().ResolveList(C(humanoid).Buffs())[0]; }
    std::int32_t HP(EntityRef e) { return m.f().Get<Sim::Health>(e)->Current; }
    const Sim::Pilots::Base& Pilot() { return Sim::Pilots::Get(Sim::PilotType::Humanoid); }
    // Adds 1 for each valid buff of the type, so comparing with 1 catches duplicates as well as a
    // missing buff.
    int Count(EntityRef e, BT type) {
        int n = 0;
        for (auto& b : m.f().ResolveList(C(e).Buffs())) n += b.Type == type && b.IsValid();
        return n;
    }
    std::vector<EntityRef> Subs(Sim::SubObjectType type) {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject* s) {
            // An entity marked for destruction is still in the frame until the destroys are
            // committed, so it has to be left out by hand.
            if (s->Type == type && !m.f().IsDestroyPending(e)) out.push_back(e);
        });
        return out;
    }
    // One tick of the sub-objects, as their system runs them.
    void TickSubObjects() {
        // The references are gathered first because an update can create or destroy sub-objects.
        // Ones created during this pass get their first update on the next tick.
        std::vector<EntityRef> all;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject*) { all.push_back(e); });
        for (const EntityRef e : all) {
            // Fetched anew for each entity, since the update of an earlier one may have removed
            // it.
            Sim::SubObject* s = m.f().TryGet<Sim::SubObject>(e);
            lockstep::Transform2D* t = m.f().TryGet<lockstep::Transform2D>(e);
            if (s && t && !m.f().IsDestroyPending(e)) Sim::SubObjects::Get(s->Type)->OnUpdate(m.f(), e, *s, *t);
        }
        m.f().CommitDestroys();
    }
    // Starts the slot's skill and runs it tick by tick as the player system does (the slot's
    // cooldown, then the skill's clock), then the sub-objects; before(ms) runs ahead of each tick
    // with the tick's millisecond. The millisecond of the tick that ended the skill, -1 when it
    // still plays after limit ticks.
    template <typename Before>
    std::int32_t Play(Sim::CharacterSkill& slot, FP distance, int limit, Before before) {
        Sim::EnterSkill(m.f(), C(humanoid), slot, FP::Zero, distance);
        for (int tick = 0; tick < limit; ++tick) {
            // Worked out before the updates, so it names the moment this tick will reach and can
            // still be returned once the skill has ended.
            const std::int32_t ms = Sim::Utilities::ToMilliseconds(C(humanoid).CurrentSkillTime + m.f().DeltaTime());
            before(ms);
            Sim::Update(m.f(), slot);
            Sim::Update(m.f(), C(humanoid));
            TickSubObjects();
            if (C(humanoid).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
    // Clears the whole input first, so Press(false) releases the button and nothing carries over
    // from the tick before.
    void Press(bool on) {
        Sim::Input& in = P().BotData.Input;
        in = {};
        if (on) {
            in.SetFire(true);
            in.FireState = Sim::FireState::PilotSkill2;
        }
    }
};

struct HumanoidMatch : ::testing::Test, HumanoidDuel {};

// ---- the passive ----

TEST(HumanoidPassive, TwoStillSecondsWithAShieldNotFullStartTheProcessThatNothingBreaks) {
    struct Case {
        const char* Name;
        std::int32_t Shield;
        int MoveFrom, MoveUntil;  // ticks with a velocity; -1: none
        int ProcessAt, ShieldAt;  // the tick the process starts and the one it gives the shield; -1: never
    };
    // The wait starts at 2.0 s: 61 ticks of raw 2184 use it up, the 62nd starts the process;
    // its 1.0 s takes 31 more ticks, the 32nd gives the shield.
    const Case cases[] = {
        {"a full shield never starts", 100, -1, -1, -1, -1},
        {"standing still", 0, -1, -1, 62, 94},
        {"moving at tick 30 restarts the wait (and that tick counts)", 0, 30, 30, 91, 123},
        {"moving during the process does not cancel it", 0, 70, 90, 62, 94},
    };
    // Each case gets its own duel, so no timer or shield is carried over. For the restart at tick
    // 30, ticks 30 to 90 are the 61 that use up the wait, the process starts at 91 and the shield
    // comes at 91 + 32 = 123.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        HumanoidDuel d;
        d.P().Shield = k.Shield;
        d.Passive().SubTime = Humanoid::Passive_PreDelay;
        int processAt = -1, shieldAt = -1;
        for (int tick = 1; tick <= 200; ++tick) {
            // With -1 for both bounds the range never matches, as ticks start at 1.
            d.C(d.humanoid).Velocity = tick >= k.MoveFrom && tick <= k.MoveUntil ? V(1, 0) : FPVector2{};
            d.Pilot().OnUpdate(d.m.f(), d.C(d.humanoid), d.P());
            // SubValue 1 marks the running process. Only the first tick is kept, so the later ones
            // up to 200 do not overwrite it.
            if (processAt < 0 && d.Passive().SubValue == 1) processAt = tick;
            if (shieldAt < 0 && d.Passive().Type == BT::HumanoidPassiveCharging) shieldAt = tick;
        }
        EXPECT_EQ(processAt, k.ProcessAt);
        EXPECT_EQ(shieldAt, k.ShieldAt);
        EXPECT_EQ(d.P().Shield, k.ShieldAt < 0 ? k.Shield : 50);
        if (k.ShieldAt >= 0) {
            // The buff takes the pilot's 12 s CooldownTime. It is still complete at tick 200
            // because this loop runs the pilot's update alone, without the character update that
            // makes buff times run down.
            EXPECT_EQ(d.Passive().Time, NullableFP(FP(12)));
        }
    }
}

TEST(HumanoidPassive, SkillsAimingHitsAndDamageRestartOnlyTheWaitAndDeathSpendsARunningProcess) {
    struct Case {
        const char* Name;
        std::int32_t SubValue;  // 0 waiting, 1 in the process
        int What;               // 0 a skill plays, 1 aiming, 2 a hit dealt, 3 a hit on an object, 4 damage taken, 5 death
        bool Restarted;
        BT After;
    };
    const Case cases[] = {
        {"a playing skill", 0, 0, true, BT::HumanoidPassiveReady},
        {"aiming", 0, 1, true, BT::HumanoidPassiveReady},
        {"a hit he deals", 0, 2, true, BT::HumanoidPassiveReady},
        {"a hit on an object", 0, 3, false, BT::HumanoidPassiveReady},
        {"damage taken", 0, 4, true, BT::HumanoidPassiveReady},
        {"damage taken during the process", 1, 4, false, BT::HumanoidPassiveReady},
        {"death while waiting", 0, 5, false, BT::HumanoidPassiveReady},
        {"death during the process", 1, 5, false, BT::HumanoidPassiveCharging},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        HumanoidDuel d;
        d.Passive().SubValue = k.SubValue;
        // Raw 1000 is less than one tick and far from the full delay, so a restarted wait cannot
        // be confused with one left alone.
        d.Passive().SubTime = FP::FromRaw(1000);
        Sim::Character& c = d.C(d.humanoid);
        bool cancel = false;
        // Cases 2 and 3 make the same OnHit call and differ only in the target type given here.
        Sim::DamageInfo hit(d.humanoid, Sim::SkillType::PilotSkill1, EntityRef{},
                            k.What == 3 ? Sim::CharacterType::Object : Sim::CharacterType{});
        hit.Value = FP(10);
        switch (k.What) {
            case 0: c.CurrentSkillID = 11901; d.Pilot().OnUpdate(d.m.f(), c, d.P()); break;
            case 1: d.P().IsAiming = true; d.Pilot().OnUpdate(d.m.f(), c, d.P()); break;
            case 2:
            case 3: d.Pilot().OnHit(d.m.f(), c, d.P(), hit); break;
            case 4: d.Pilot().OnDamaged(d.m.f(), c, d.P(), 10); break;
            default: d.Pilot().OnDead(d.m.f(), c, d.P(), EntityRef{}, Sim::SkillType::Unknown, cancel); break;
        }
        // The update that restarts the wait also counts its own tick.
        const FP restarted = k.What <= 1 ? Humanoid::Passive_PreDelay - d.m.f().DeltaTime() : Humanoid::Passive_PreDelay;
        // Compares two booleans: whether the timer holds the restarted value, and whether it
        // should.
        EXPECT_EQ(d.Passive().SubTime == restarted, k.Restarted);
        EXPECT_EQ(d.Passive().Type, k.After);
        // None of these events may give the shield, not even a death that turns the passive to
        // charging.
        EXPECT_EQ(d.P().Shield, 0);
    }
}

TEST_F(HumanoidMatch, TheEndOfTheChargeMakesThePassiveReadyAgainWaitingTwoSeconds) {
    Passive().Type = BT::HumanoidPassiveCharging;
    // Raw 100 is less than one tick, so a single update makes the charge run out.
    Passive().Time = NullableFP(FP::FromRaw(100));
    Passive().SubValue = 1;
    Sim::CharacterSystemUpdate(m.f());
    // Asserted and not just expected, because Passive() below indexes the list and would read past
    // an empty one.
    ASSERT_EQ(Count(humanoid, BT::HumanoidPassiveReady), 1);
    EXPECT_FALSE(Passive().Time.HasValue());
    EXPECT_EQ(Passive().SubValue, 0);
    EXPECT_EQ(Passive().SubTime, Humanoid::Passive_PreDelay);
    EXPECT_GT(Passive().EffectId, 0);
}

TEST_F(HumanoidMatch, AMissingShieldRowLogsAndStillCharges) {
    // No event row has this id, so the shield cannot be worked out. The passive still has to move
    // on to charging, or it would try again on each update.
    Passive().Value = FP(1199999);
    Passive().SubValue = 1;
    P().Shield = 10;
    Pilot().OnUpdate(m.f(), C(humanoid), P());
    EXPECT_EQ(Passive().Type, BT::HumanoidPassiveCharging);
    EXPECT_EQ(P().Shield, 10);
}

// ---- skill 1 ----

TEST_F(HumanoidMatch, TheBarrageDropsTwentyMissilesFirstOnTheCentreEachApartFromTheLast) {
    const EntityRef enemy = AddFighter(m.f(), V(0, 4), 2, false);
    // Six ticks of raw 2184 make 199 ms, just short of 200; the seventh reaches 233.
    EXPECT_EQ(Play(P().PilotSkill1, FP(4), 10, [](std::int32_t) {}), 233);  // the tick that reaches 200 ms
    ASSERT_EQ(Subs(Sim::SubObjectType::HumanoidSkill1_Missile_Generator).size(), 1u);
    const FPVector2 centre = V(0, 4);
    std::vector<FPVector2> drops;
    std::vector<EntityRef> seen;
    int zoneTicks = 0;
    // Runs 200 ticks, well past the zone's life, so a missile falling late would still be counted.
    for (int tick = 0; tick < 200; ++tick) {
        TickSubObjects();
        zoneTicks += !Subs(Sim::SubObjectType::HumanoidSkill1_Missile_Generator).empty();
        // A missile can exist for several ticks, so the ones already seen are remembered and each
        // counts once, with the position it had when first seen.
        for (const EntityRef e : Subs(Sim::SubObjectType::HumanoidSkill1_Missile))
            if (std::find(seen.begin(), seen.end(), e) == seen.end()) {
                seen.push_back(e);
                drops.push_back(m.f().Get<lockstep::Transform2D>(e)->Position);
            }
    }
    // A missile comes on the fifth update after the last (raw 7205 is counted down over four
    // ticks and the fifth fires), so 17 of the 20 fall before the zone's life runs out.
    ASSERT_EQ(drops.size(), 17u);
    EXPECT_EQ(drops[0], centre);
    for (std::size_t i = 1; i < drops.size(); ++i) {
        // More than twice the missile's radius between one point and the next means two successive
        // blasts do not overlap. Points further apart in the sequence are not compared.
        EXPECT_GT(FPVector2::Distance(drops[i], drops[i - 1]), Humanoid::Q_Missile_AOE * FP(2)) << i;
        // The extra raw 2 allows for rounding when the point is built from an angle and a
        // distance.
        EXPECT_LE(FPVector2::Distance(drops[i], centre), Humanoid::Q_TotalAOE + FP::FromRaw(2)) << i;
    }
    // The zone lives 2.9988 s: its 90th update ends it, 8 of them during the cast.
    EXPECT_EQ(zoneTicks, 90 - 8);
    // The enemy at the centre takes at least the first missile's two damaging actions.
    EXPECT_LE(HP(enemy), kHP - kMissileHit - kMissileBonus);
    EXPECT_EQ(HP(humanoid), kHP);
}

TEST_F(HumanoidMatch, AMissilePointThatCannotBeApartTakesTheLastOfABoundedNumberOfDraws) {
    // Nothing in a radius of 1 lies farther than 3 from the centre: the draws stop after 64.
    lockstep::RNGSession expected = m.f().RNG();
    // Repeats the draws on a copy of the frame's generator, so the frame's own state is not
    // advanced. The order matters: angle first, then distance. Raw 411774 is about 6.283, a full
    // turn in radians.
    FPVector2 last{};
    for (int i = 0; i < Humanoid::Q_MaxPositionTries; ++i) {
        const FP angle = expected.Next(FP::Zero, FP::FromRaw(411774));
        const FP distance = expected.NextInclusive(FP::Zero, FP::One);
        last = Sim::Utilities::GetUp(angle) * distance;
    }
    const FPVector2 at = Humanoid::DrawMissilePoint(m.f(), FPVector2{}, FPVector2{}, FP::One, FP(3));
    EXPECT_EQ(at, last);
    // Equal states show that exactly this many draws were used, which matching points alone would
    // not prove.
    EXPECT_EQ(m.f().RNG().State, expected.State);
    // A point that can be apart is found at the first draw that is.
    const FPVector2 found = Humanoid::DrawMissilePoint(m.f(), FPVector2{}, FPVector2{}, FP(4), FP::One);
    // With a radius of 4 and a least distance of 1 most draws qualify, so the result is not the
    // fallback.
    EXPECT_GT(FPVector2::Distance(found, FPVector2{}), FP::One);
}

// ---- skill 2 ----

TEST(HumanoidBeam, ASecondPressEndsTheBeamOnlyBetweenHalfASecondAnd1999) {
    struct Case {
        const char* Name;
        std::int32_t PressFrom, PressUntil;  // ms of the ticks with fire held; -1: never
        bool Skipped;
    };
    const Case cases[] = {
        {"never pressed", -1, -1, false},
        {"pressed before 0.5 s only", 100, 480, false},
        {"held from 100 ms: taken once the slot is usable", 100, 5000, true},
        {"pressed at 1.5 s", 1500, 1540, true},
        {"pressed after 1999", 2000, 2300, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        HumanoidDuel d;
        const EntityRef enemy = AddFighter(d.m.f(), V(0, 3), 2, false);
        std::int32_t skippedAt = -1;
        std::int32_t last = 0;
        // The callback runs ahead of each tick's updates, so the button set here is what the skill
        // sees in that tick.
        const std::int32_t end = d.Play(d.P().PilotSkill2, FP(8), 120, [&](std::int32_t ms) {
            d.Press(k.PressFrom >= 0 && ms >= k.PressFrom && ms <= k.PressUntil);
            // Ticks are normally 33 or 34 ms apart. A press that is taken moves the skill's clock
            // ahead, so a gap above 100 ms gives it away, and last is the tick on which that
            // happened.
            if (skippedAt < 0 && ms > last + 100) skippedAt = last;
            last = ms;
            // The tick at 0 ms is left out because the callback runs before the skill's first
            // update, when the buff is not there yet.
            if (ms > 0 && d.C(d.humanoid).CurrentSkillID != 0) {
                EXPECT_EQ(d.Count(d.humanoid, BT::HumanoidSkill2_State), 1) << ms;
            }
        });
        // Play returns -1 if the skill still runs after 120 ticks, about 4 s.
        ASSERT_GT(end, 0);
        if (k.Skipped) {
            // A button held from 100 ms counts only from 500 ms on, so the lower bound is the
            // later of the press and 500.
            EXPECT_GE(skippedAt, k.PressFrom < 500 ? 500 : k.PressFrom);
            EXPECT_LE(skippedAt, 1999);
            EXPECT_LT(end, 2400);
        } else {
            EXPECT_EQ(skippedAt, -1);
            EXPECT_GE(end, 2298);
            EXPECT_LT(end, 2332);
            // A pulse every sixth tick (raw 9825 is counted down over five ticks) from 499 ms
            // to the end: nine.
            EXPECT_EQ(d.HP(enemy), kHP - 9 * kBeamHit);
        }
        // Every end: no beam, no state buff, the speed-up of the cast over, the full cooldown.
        EXPECT_TRUE(d.Subs(Sim::SubObjectType::HumanoidSkill2_LaserBeam).empty());
        EXPECT_EQ(d.Count(d.humanoid, BT::HumanoidSkill2_State), 0);
        // The self event's row carries 3 s while the cast lasts about 2.3 s at most, so the
        // speed-up has to be taken away by the end of the skill.
        EXPECT_EQ(d.Count(d.humanoid, BT::MoveSpeedUp), 0);
        // One means the whole cooldown is left. Play updates the slot before the skill, so a
        // cooldown set on the last tick has not run down yet.
        EXPECT_EQ(d.P().PilotSkill2.Cooldown, FP::One);
        EXPECT_FALSE(d.P().PilotSkill2.IsAimingLock.Value);
        // The slow outlasts the beam, and repeated pulses must leave one buff, not one per pulse.
        EXPECT_EQ(d.Count(enemy, BT::HumanoidCumulativeSlow), 1);
    }
}

TEST_F(HumanoidMatch, TheBeamStopsAtTheFirstWallAndItsSlowGrowsStepByStep) {
    // The test map's wall box on layer 11 stands at (5, 5): a beam aimed at it ends on its face.
    const EntityRef behind = AddFighter(m.f(), V(5, 8), 2, false);
    const FP angle = Sim::Utilities::GetAngle(V(5, 5));
    // The beam is aimed through the Humanoid's rotation, as Create is given a zero position and
    // zero angle.
    m.f().Get<lockstep::Transform2D>(humanoid)->Rotation = angle;
    Sim::SubObjects::Create(m.f(), humanoid, {}, Sim::SubObjectType::HumanoidSkill2_LaserBeam, FPVector2{}, FP::Zero, FP::Zero);
    TickSubObjects();
    const auto beams = Subs(Sim::SubObjectType::HumanoidSkill2_LaserBeam);
    ASSERT_EQ(beams.size(), 1u);
    // After an update the beam's position is its far end, so its distance from the origin is its
    // reach. The wall's centre is about 7.07 away, and a beam ending on the near face stays below
    // that.
    const FP reach = FPVector2::Distance(FPVector2{}, m.f().Get<lockstep::Transform2D>(beams[0])->Position);
    EXPECT_LT(reach, FPVector2::Distance(FPVector2{}, V(5, 5)));
    EXPECT_GT(reach, FP(3));
    EXPECT_EQ(HP(behind), kHP);
    // The beam ends on the update that finds its eleventh pulse done.
    m.f().Get<Sim::SubObject>(beams[0])->SubValue = Humanoid::W_MaxPulses - FP::One;
    m.f().Get<Sim::SubObject>(beams[0])->SubTime = FP::Zero;
    TickSubObjects();
    ASSERT_EQ(Subs(Sim::SubObjectType::HumanoidSkill2_LaserBeam).size(), 1u);
    TickSubObjects();
    EXPECT_TRUE(Subs(Sim::SubObjectType::HumanoidSkill2_LaserBeam).empty());

    // The slow: about -0.03 at its first update, one step more every 0.15 s, never past the data's.
    Sim::CharacterBuff slow;
    slow.Type = BT::HumanoidCumulativeSlow;
    // Value goes in as the full slow, about -0.1, and the first update brings it back to the first
    // step.
    slow.Value = FP::FromRaw(-6553);
    const Sim::Buff& buff = *Sim::Buff::Get(BT::HumanoidCumulativeSlow);
    std::vector<std::int64_t> values;
    for (int tick = 0; tick < 30; ++tick) {
        buff.OnUpdate(m.f(), slow, C(humanoid));
        // Keeps a value only when it differs from the last, which turns 30 ticks into a list of
        // steps.
        if (values.empty() || values.back() != slow.Value.RawValue) values.push_back(slow.Value.RawValue);
    }
    // Each step adds raw -1965. A fourth would make -7860, beyond the full slow, so it stops at
    // -6553.
    EXPECT_EQ(values, (std::vector<std::int64_t>{-1965, -3930, -5895, -6553}));
}

// ---- under the sync test ----

// The Humanoid casts his two skills in turn at an enemy, pressing skill 2 again now and then:
// every tick is rolled back and simulated again (check distance 15).
class HumanoidCaster : public lockstep::SystemBase {
public:
    HumanoidCaster() : SystemBase("Test.HumanoidCaster") {}
    // Runs again for every tick that is simulated again, so each decision must come from the frame
    // alone: the frame number and the components. State kept in a member of this system would not
    // be rolled back and would break the sync.
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        std::vector<EntityRef> fighters;
        f.FilterWithoutCulling<Sim::Character, Sim::Player>().Each([&](EntityRef e, Sim::Character*, Sim::Player*) { fighters.push_back(e); });
        for (const EntityRef e : fighters) {
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            if (!p || !c || p->PilotType != Sim::PilotType::Humanoid) continue;
            const std::int32_t n = f.Number();
            p->BotData.Input = {};
            if (n % 50 >= 30) {
                p->BotData.Input.SetFire(true);
                p->BotData.Input.FireState = Sim::FireState::PilotSkill2;
            }
            // Held at 10, below the maximum of 100, so the passive has a reason to keep starting
            // its process.
            p->Shield = 10;
            Sim::Update(f, p->PilotSkill1);
            Sim::Update(f, p->PilotSkill2);
            // Every 40 ticks a turn comes up: skill 1 at frames 0 and 80, skill 2 at 40 and 120. A
            // turn that falls while a skill still plays is passed over, not made up for.
            if (!Sim::IsSkillPlaying(*c) && n % 40 == 0) {
                Sim::CharacterSkill& slot = (n / 40) % 2 == 0 ? p->PilotSkill1 : p->PilotSkill2;
                slot.Cooldown = FP::Zero;
                Sim::EnterSkill(f, *c, slot, FP::Zero, FP(3));
            }
            // The pointers are fetched again after each update that may have changed the frame, as
            // the character or player could be gone by then.
            if ((c = f.TryGet<Sim::Character>(e)) != nullptr) Sim::Update(f, *c);
            if ((p = f.TryGet<Sim::Player>(e)) != nullptr && (c = f.TryGet<Sim::Character>(e)) != nullptr)
                Sim::Pilots::Get(Sim::PilotType::Humanoid).OnUpdate(f, *c, *p);
        }
    }
};

TEST(HumanoidSync, BarrageBeamAndPassiveKeepTheirStateInTheFrame) {
    Sim::RegisterAbilities();
    InstallTables();
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    // The caster runs ahead of the sub-object system, the same order as in Play.
    systems.push_back(std::make_unique<HumanoidCaster>());
    systems.push_back(std::make_unique<Sim::SubObjectSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    // The fighters are created in this callback, so they belong to the session's first frame and
    // are part of what is rolled back.
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        AddFighter(f, V(0, 0), 1, true);
        AddFighter(f, V(0, 3), 2, false);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    std::int32_t missiles = 0, beams = 0;
    for (int t = 0; t < 240; ++t) {
        // The three inputs stay empty: the fighters have no player reference and act on
        // BotData.Input, which the caster fills.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        auto& f = static_cast<Sim::Frame&>(session.Verified());
        f.FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef, Sim::SubObject* s) {
            // Adds up sightings over all ticks, so one missile counts several times; the checks
            // below only need the sums to be above zero.
            missiles += s->Type == Sim::SubObjectType::HumanoidSkill1_Missile;
            beams += s->Type == Sim::SubObjectType::HumanoidSkill2_LaserBeam;
        });
    }
    // The streamed part is evaluated only when the expectation fails, so an empty result is not
    // dereferenced.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    EXPECT_GT(missiles, 0);
    EXPECT_GT(beams, 0);
    std::int32_t enemyHP = 0;
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    f.FilterWithoutCulling<Sim::Character, Sim::Health>().Each([&](EntityRef, Sim::Character* c, Sim::Health* h) {
        if (c->Team == 2) enemyHP = h->Current;
    });
    // Shows that the casts really hit, so the sync check covered damage and not just idle frames.
    EXPECT_LT(enemyHP, kHP);
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace humanoid_test
