/*
 * Checks the RockStar pilot's three abilities, the orbiting orbs, the passive's shock wave and the
 * delayed strike, first step by step and then under rollback. RockStarDuel holds a match without
 * running systems: a test casts with Cast, reports contacts with Touch and advances the world with
 * Tick. Orb hits add stacks to the passive's ready buff, and the buff update in the next Tick
 * turns three stacks into a wave and a cooldown buff. The last test instead lets a scripted system
 * cast inside a real session and compares the re-simulated frames. The tables are process-wide, so
 * both ways install them first and clear them at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace rock_star_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using RockStar = Sim::Pilots::RockStar;
using Sim::NullableFP;
using unittest::R;

constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
// The strike and orb events are reached through the skill rows. The wave's event has no skill row
// here: its id travels as the value of the RockStarPassiveReady buff.
constexpr std::int32_t kWaveEvent = 1210002, kStrikeEvent = 1210101, kOrbEvent = 1210201;
constexpr std::int32_t kWaveHit = 50, kStrikeHit = 70, kOrbHit = 30;

const std::string kPrototypes = unittest::Prototypes({
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/RockStarPassive_OverPower|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/RockStarSkill1_ThunderStroke|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    unittest::SubObjectPrototype("RockStarSkill2_Orb", "1"),
});

using Action = unittest::EventAction;
SkillEventTableRow Event(std::int32_t id, const std::vector<Action>& actions) { return unittest::EventRow(id, actions); }
// Splits the key the way the slots build it: 121021 is skill 12102 at grade 1. A slot set to
// another grade would look for a key that InstallTables does not add.
SkillTableRow Row(std::int32_t gradeId, std::vector<std::int32_t> events) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(8 * kOne);
    r.MarkerSize = R(kOne);
    r.DistanceMax = R(8 * kOne);
    r.Event = std::move(events);
    return r;
}

void InstallTables() {
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::RockStarOrb, BT::RockStarPassiveReady, BT::RockStarPassiveCharging, BT::RockStarSkill2MoveSpeedUp,
                    BT::DelayedLerpMoveSpeedDown}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    rk::tables::TableSlot<SkillTable>::value =
        std::make_shared<const SkillTable>(std::vector<SkillTableRow>{Row(121011, {kStrikeEvent}), Row(121021, {kOrbEvent})});
    // An action is its type, raw value and raw duration. The strike takes 70 HP and adds type 165
    // with -19661, about -0.3, for 2 seconds; the orb event takes 30 HP and adds type 12102 with
    // 26214, about 0.4, for 3 seconds.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kWaveEvent, {{1, kWaveHit * kOne, 0}}), Event(kStrikeEvent, {{1, kStrikeHit * kOne, 0}, {165, -19661, 2 * kOne}}),
        Event(kOrbEvent, {{1, kOrbHit * kOne, 0}, {12102, 26214, 3 * kOne}})});
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
}

Sim::Character& C(Sim::Frame& f, EntityRef e) { return *f.Get<Sim::Character>(e); }

// Builds a fighter with the components the skills and buffs touch. The teams dictionary must
// already be set on the frame's globals, because SetTeam is called here. With rockstar false the
// fighter gets neither skills nor passive; the sync test uses that form and dresses the pilot
// itself.
EntityRef AddFighter(Sim::Frame& f, FPVector2 at, std::int32_t team, bool rockstar) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.MoveSpeed = FP(5);
    // The buff list and the list of affected entities are allocated from the frame, so their
    // contents are rolled back along with it.
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    c.FireAffectedEntitiesPtr = f.AllocateList<EntityRef>(8);
    f.Add(e, c);
    Sim::Health h;
    h.Base = h.Max = h.Current = kHP;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = rockstar ? Sim::PilotType::RockStar : Sim::PilotType::Medusa;
    p.PilotLevel = 1;
    p.PilotPassive.CooldownTime = FP(10);
    f.Add(e, p);
    Sim::SetTeam(f, C(f, e), team);
    if (rockstar) {
        Sim::Player& player = *f.Get<Sim::Player>(e);
        Sim::Set(f, player.PilotSkill1, Sim::SkillType::PilotSkill1, 12101, 1, 1);
        Sim::Set(f, player.PilotSkill2, Sim::SkillType::PilotSkill2, 12102, 1, 1);
        // The event id 1210002 is stored as a whole fixed-point number. AddBuff has no argument
        // for the skill type here, so it is written through the returned pointer.
        Sim::AddBuff(f, C(f, e), BT::RockStarPassiveReady, e, NullableFP(), FP(kWaveEvent), 12100, 0, 0)->SkillType =
            Sim::SkillType::PilotPassive;
        Sim::Pilots::Get(Sim::PilotType::RockStar).Initialize(f, C(f, e), player);
    }
    return e;
}

// The RockStar (team 1, at the origin) and the characters a duel adds.
struct RockStarDuel {
    // Order matters: abilities, prototypes and tables come before the systems are initialised, and
    // the teams dictionary before AddFighter, which assigns a team at once.
    RockStarDuel() {
        Sim::RegisterAbilities();
        m.db.LoadJson(kPrototypes);
        InstallTables();
        m.frame->InitializeSystems();
        m.f().Global()->SetTeams(m.f().AllocateDictionary<std::int32_t, Sim::Team>(8));
        m.f().Global()->GameState = Sim::GameState::Playing;
        m.f().SetVerified(true);
        rockstar = AddFighter(m.f(), V(0, 0), 1, true);
    }
    // Resets the log-once memory too, so that a message logged in this match can be logged again
    // in the next one.
    ~RockStarDuel() {
        Tables::Clear();
        Sim::Diagnostics::ResetLogOnce();
    }

    combattest::Match m;
    EntityRef rockstar;

    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(rockstar); }
    std::int32_t HP(EntityRef e) { return m.f().Get<Sim::Health>(e)->Current; }
    // Null when the character does not have the buff. The pointer leads into the character's buff
    // list, which a Tick can change, so the tests ask again after ticking.
    Sim::CharacterBuff* Buff(EntityRef e, BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(e), type, b) ? b : nullptr;
    }
    // Leaves out entities waiting for destruction, so an orb that has hit is gone from the result
    // at once and not just after CommitDestroys.
    std::vector<EntityRef> Subs(Sim::SubObjectType type) {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject* s) {
            if (s->Type == type && !m.f().IsDestroyPending(e)) out.push_back(e);
        });
        return out;
    }
    // One tick: the buffs (the orbit among them), then the sub-objects, as their systems run them.
    void Tick() {
        Sim::CharacterSystemUpdate(m.f());
        // Collected after the buff update, then checked again one by one, because the update of
        // one sub-object may destroy another that is still in the list.
        std::vector<EntityRef> all;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject*) { all.push_back(e); });
        for (const EntityRef e : all) {
            Sim::SubObject* s = m.f().TryGet<Sim::SubObject>(e);
            lockstep::Transform2D* t = m.f().TryGet<lockstep::Transform2D>(e);
            if (s && t && !m.f().IsDestroyPending(e)) Sim::SubObjects::Get(s->Type)->OnUpdate(m.f(), e, *s, *t);
        }
        m.f().CommitDestroys();
    }
    // Casts straight ahead (angle zero is +y) and runs the skill's own updates, without buffs or
    // sub-objects. Returns the skill time in milliseconds at the update that ended it, or -1 if it
    // still plays after 30 updates.
    std::int32_t Cast(Sim::CharacterSkill& slot, FP distance) {
        Sim::EnterSkill(m.f(), C(rockstar), slot, FP::Zero, distance);
        for (int tick = 0; tick < 30; ++tick) {
            // Worked out before the update, because the time is wanted for the very update that
            // may end the skill.
            const std::int32_t ms = Sim::Utilities::ToMilliseconds(C(rockstar).CurrentSkillTime + m.f().DeltaTime());
            Sim::Update(m.f(), C(rockstar));
            if (C(rockstar).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
    // An orb touching the character, as the trigger pass reports it.
    void Touch(EntityRef orb, EntityRef other) {
        lockstep::TriggerInfo2D info;
        info.Entity = orb;
        info.Other = other;
        // The orb must still exist, so a test may touch it before CommitDestroys removes it but
        // not after.
        Sim::SubObject& s = *m.f().Get<Sim::SubObject>(orb);
        Sim::SubObjects::Get(s.Type)->OnTriggerEnter2D(m.f(), info, s);
    }
};

struct RockStarMatch : ::testing::Test, RockStarDuel {};

// ---- skill 2 and the passive ----

TEST_F(RockStarMatch, TheCastSetsThreeOrbsCirclingForThreeSecondsAndAFadingBoost) {
    Tick();  // the orbit buff's first update gives him his Sim::Orbit
    ASSERT_NE(m.f().TryGet<Sim::Orbit>(rockstar), nullptr);
    // The skill ends on its seventh update: 7 * 2184 = 15288 raw, which is 233 ms.
    EXPECT_EQ(Cast(P().PilotSkill2, FP(3)), 233);
    EXPECT_EQ(Buff(rockstar, BT::RockStarOrb)->SubTime, RockStar::OrbLifeTime);
    Tick();
    const auto orbs = Subs(Sim::SubObjectType::RockStarSkill2_Orb);
    ASSERT_EQ(orbs.size(), 3u);
    for (const EntityRef orb : orbs) {
        const FP r = FPVector2::Distance(FPVector2{}, m.f().Get<lockstep::Transform2D>(orb)->Position);
        // Raw 294750 is a radius of about 4.4975; the tolerance of 16 raw units leaves room for
        // rounding in the fixed-point rotation.
        EXPECT_LE(std::abs(r.RawValue - 294750), 16);
        EXPECT_EQ(m.f().Get<Sim::SubObject>(orb)->GradeId, 121021);
    }
    // The boost loses a quarter on the first update past half a second (the 17th), then again.
    Sim::CharacterBuff* boost = Buff(rockstar, BT::RockStarSkill2MoveSpeedUp);
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->FPSubValue, RockStar::SpeedDecayFactor);
    std::vector<int> decays;
    // Starts at 2 because the Tick above was the first. The limit of 120 ticks, about 4 seconds,
    // ends the loop even if the orbs stay.
    for (int tick = 2; tick <= 120 && !Subs(Sim::SubObjectType::RockStarSkill2_Orb).empty(); ++tick) {
        const FP before = Buff(rockstar, BT::RockStarSkill2MoveSpeedUp) ? Buff(rockstar, BT::RockStarSkill2MoveSpeedUp)->Value : FP::Zero;
        Tick();
        const Sim::CharacterBuff* b = Buff(rockstar, BT::RockStarSkill2MoveSpeedUp);
        // A buff that has run out is not counted: the step must leave it in place with another
        // value.
        if (b && b->Value != before) decays.push_back(tick);
    }
    ASSERT_GE(decays.size(), 2u);
    EXPECT_EQ(decays[1] - decays[0], 17);
    // After the orbit time the orbs are gone, and the next orbit update forgets them.
    EXPECT_TRUE(Subs(Sim::SubObjectType::RockStarSkill2_Orb).empty());
    // The orbs removed themselves in the sub-object half of the last tick, after the orbit had
    // been updated, so the count needs one more tick to fall to zero.
    Tick();
    EXPECT_EQ(m.f().Get<Sim::Orbit>(rockstar)->CurrentOrbCount, 0);
}

TEST_F(RockStarMatch, OrbsOnOneEnemyBothHitAndStackAndTheThirdStackSetsOffTheWave) {
    // At (4, 0) and (-4, 0) the two stand on opposite sides, but position plays no part here:
    // Touch reports the contacts directly.
    const EntityRef enemy = AddFighter(m.f(), V(4, 0), 2, false);
    const EntityRef ally = AddFighter(m.f(), V(-4, 0), 1, false);
    Tick();
    Cast(P().PilotSkill2, FP(3));
    Tick();
    const auto orbs = Subs(Sim::SubObjectType::RockStarSkill2_Orb);
    ASSERT_EQ(orbs.size(), 3u);
    Touch(orbs[0], ally);  // not an enemy: nothing
    // The same orb as on the ally, so this also shows that touching an ally does not use the orb
    // up.
    Touch(orbs[0], enemy);
    Touch(orbs[1], enemy);
    // Two orbs at 30 each leave 940 HP: a hit from one orb does not shield the enemy from the next
    // in the same tick.
    EXPECT_EQ(HP(enemy), kHP - 2 * kOrbHit);
    EXPECT_EQ(HP(ally), kHP);
    EXPECT_EQ(Buff(rockstar, BT::RockStarPassiveReady)->SubValue, 2);
    m.f().CommitDestroys();
    EXPECT_EQ(Subs(Sim::SubObjectType::RockStarSkill2_Orb).size(), 1u);
    Touch(orbs[2], enemy);
    EXPECT_EQ(Buff(rockstar, BT::RockStarPassiveReady)->SubValue, 3);
    // The third stack alone does not make the wave; it appears when the buffs are updated, which
    // also swaps the ready buff for the charging one.
    Tick();
    EXPECT_EQ(Subs(Sim::SubObjectType::RockStarPassive_OverPower).size(), 1u);
    EXPECT_EQ(Buff(rockstar, BT::RockStarPassiveReady), nullptr);
    ASSERT_NE(Buff(rockstar, BT::RockStarPassiveCharging), nullptr);
    // The passive cooldown of 10 s, its first tick already counted.
    EXPECT_EQ(Buff(rockstar, BT::RockStarPassiveCharging)->Time, NullableFP(FP(10) - m.f().DeltaTime()));
}

TEST_F(RockStarMatch, AnOrbWhoseGradeHasNoRowLogsAndHitsNothing) {
    const EntityRef enemy = AddFighter(m.f(), V(4, 0), 2, false);
    Tick();
    Cast(P().PilotSkill2, FP(3));
    Tick();
    const auto orbs = Subs(Sim::SubObjectType::RockStarSkill2_Orb);
    ASSERT_FALSE(orbs.empty());
    // Skill 12102 at grade 9, for which InstallTables adds no row. With no row there is no damage
    // and no stack on the passive either.
    m.f().Get<Sim::SubObject>(orbs[0])->GradeId = 121029;
    Touch(orbs[0], enemy);
    EXPECT_EQ(HP(enemy), kHP);
    EXPECT_EQ(Buff(rockstar, BT::RockStarPassiveReady)->SubValue, 0);
}

// ---- the shock wave ----

TEST_F(RockStarMatch, TheWaveGathersHalfASecondThenGrowsAboutTwoATickHittingEachEnemyOnce) {
    // Enemies at 1.5, 3.5, ... 11.5 (their edges half a unit nearer) and one at 13.5.
    std::vector<EntityRef> enemies;
    // The formula gives 3 / 2 = 1.5 for the first and 23 / 2 = 11.5 for the sixth. The seventh
    // comes to 27 / 2 + 2 = 15.5, so its near edge at 15.0 lies beyond the reach of the wave.
    for (int k = 0; k < 7; ++k) enemies.push_back(AddFighter(m.f(), FPVector2{FP(3 + 4 * k) / FP(2) + (k == 6 ? FP(2) : FP::Zero), FP::Zero}, 2, false));
    Tick();
    // Sets the three stacks directly, so the wave is tested without casting orbs.
    Buff(rockstar, BT::RockStarPassiveReady)->SubValue = 3;
    Tick();
    ASSERT_EQ(Subs(Sim::SubObjectType::RockStarPassive_OverPower).size(), 1u);
    std::vector<int> hitAt(enemies.size(), -1);
    for (int tick = 1; tick <= 40; ++tick) {
        Tick();
        for (std::size_t k = 0; k < enemies.size(); ++k) {
            // Keeps the first tick on which the enemy is seen hurt; -1 stays for one that was not
            // hit.
            if (HP(enemies[k]) < kHP && hitAt[k] < 0) hitAt[k] = tick;
            EXPECT_GE(HP(enemies[k]), kHP - kWaveHit) << k;  // never twice
        }
    }
    // The wave made, its 16th update spreads (SubTime past raw 32767): radii of about 2.0, 4.0,
    // ... 12.0 on the updates 16 to 21.
    EXPECT_EQ(hitAt, (std::vector<int>{16, 17, 18, 19, 20, 21, -1}));
    EXPECT_EQ(RockStar::ShockWaveRadius(FP::FromRaw(2184)).RawValue, 131041);  // about 2.0 a tick
    EXPECT_EQ(RockStar::ShockWaveRadius(RockStar::WaveSpreadTime), RockStar::WaveRadius);
}

TEST_F(RockStarMatch, AWaveWhoseSourceHasNoOrbitDoesNothingAndStays) {
    const EntityRef enemy = AddFighter(m.f(), V(2, 0), 2, false);
    // The source is a Medusa that was given no Orbit. The RockStar at the centre is its enemy and
    // would be the one hit if the wave spread; 200 ticks are far more than the 21 a working wave
    // needs to reach the last enemy.
    Sim::SubObjects::Create(m.f(), enemy, {}, Sim::SubObjectType::RockStarPassive_OverPower, V(0, 0), FP::Zero, FP::Zero);
    for (int tick = 0; tick < 200; ++tick) Tick();
    EXPECT_EQ(Subs(Sim::SubObjectType::RockStarPassive_OverPower).size(), 1u);
    EXPECT_EQ(HP(rockstar), kHP);
}

// ---- skill 1 ----

TEST(RockStarStrike, LandsAboutSevenTenthsOfASecondLaterOnTheEnemiesThenWithin3) {
    struct Case {
        const char* Name;
        FPVector2 At, MovesTo;
        bool Hit;
    };
    // The strike point is (0, 5). An enemy at (2, 5) is 2 away; one at (4, 5) is 4 away and, with
    // its body radius of 0.5, still 3.5 at the nearest edge.
    const Case cases[] = {
        {"at the point", V(0, 5), V(0, 5), true},
        {"within 3", V(2, 5), V(2, 5), true},
        {"leaves before the strike", V(0, 5), V(0, 10), false},
        {"too far", V(4, 5), V(4, 5), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // A fresh match for each case, so hits and slows do not carry over; its destructor clears
        // the tables before the next one installs them.
        RockStarDuel d;
        const EntityRef enemy = AddFighter(d.m.f(), k.At, 2, false);
        // Ten updates: 10 * 2184 = 21840 raw, which is 333 ms.
        EXPECT_EQ(d.Cast(d.P().PilotSkill1, FP(5)), 333);
        ASSERT_EQ(d.Subs(Sim::SubObjectType::RockStarSkill1_ThunderStroke).size(), 1u);
        // Moved after the cast but before the strike lands, which tells targets picked at the
        // landing from targets picked at the cast.
        d.m.f().Get<lockstep::Transform2D>(enemy)->Position = k.MovesTo;
        int landed = -1;
        for (int tick = 1; tick <= 40 && landed < 0; ++tick) {
            d.Tick();
            if (d.Subs(Sim::SubObjectType::RockStarSkill1_ThunderStroke).empty()) landed = tick;
        }
        // After 21 updates raw 45871 - 45864 = 7 is left, still positive; the 22nd takes it below
        // zero and the 23rd finds it there and blasts.
        EXPECT_EQ(landed, 23);  // raw 45871 counted down by raw 2184 while positive, then the blast
        EXPECT_EQ(d.HP(enemy) < kHP, k.Hit);
        const Sim::CharacterBuff* slow = d.Buff(enemy, BT::DelayedLerpMoveSpeedDown);
        EXPECT_EQ(slow != nullptr, k.Hit);
        if (slow) {
            EXPECT_EQ(slow->SubTime, FP::One);
        }
    }
}

// ---- under the sync test ----

// The RockStar strikes and casts orbs in turn next to an enemy: every tick is rolled back and
// simulated again (check distance 15).
class RockStarCaster : public lockstep::SystemBase {
public:
    RockStarCaster() : SystemBase("Test.RockStarCaster") {}
    // Takes its decisions from the frame number and the components and has no fields of its own,
    // so a tick simulated again repeats them exactly.
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        std::vector<EntityRef> fighters;
        f.FilterWithoutCulling<Sim::Character, Sim::Player>().Each([&](EntityRef e, Sim::Character*, Sim::Player*) { fighters.push_back(e); });
        for (const EntityRef e : fighters) {
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            if (!p || !c || p->PilotType != Sim::PilotType::RockStar) continue;
            const std::int32_t n = f.Number();
            // The buffs are added on the first tick, inside the simulation, because AddFighter was
            // called without the rockstar flag and so gave none.
            if (n == 1) {
                Sim::AddBuff(f, *c, BT::RockStarPassiveReady, e, NullableFP(), FP(kWaveEvent), 12100, 0, 0);
                Sim::AddBuff(f, *c, BT::RockStarOrb, e, NullableFP(), FP::Zero, -1, 0, 0);
            }
            if (!Sim::IsSkillPlaying(*c) && n % 30 == 5) {
                // Tick 5 gives 0 and casts the orbs, tick 35 gives 1 and casts the strike, tick 65
                // the orbs again.
                Sim::CharacterSkill& slot = (n / 30) % 2 == 0 ? p->PilotSkill2 : p->PilotSkill1;
                Sim::EnterSkill(f, *c, slot, FP::Zero, FP(3));
            }
            // Looked up again, since starting the skill may have changed the character's storage
            // or removed it.
            if ((c = f.TryGet<Sim::Character>(e)) != nullptr) Sim::Update(f, *c);
        }
        // Once per tick, after the loop over the fighters; calling it inside would run the buffs
        // several times a tick.
        Sim::CharacterSystemUpdate(f);
    }
};

TEST(RockStarSync, OrbsStrikesAndTheWaveKeepTheirStateInTheFrame) {
    Sim::RegisterAbilities();
    InstallTables();
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<RockStarCaster>());
    systems.push_back(std::make_unique<Sim::SubObjectSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        // Must come before AddFighter, which sets the team.
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        const EntityRef r = AddFighter(f, V(0, 0), 1, false);
        f.Get<Sim::Player>(r)->PilotType = Sim::PilotType::RockStar;
        Sim::Player& p = *f.Get<Sim::Player>(r);
        Sim::Set(f, p.PilotSkill1, Sim::SkillType::PilotSkill1, 12101, 1, 1);
        Sim::Set(f, p.PilotSkill2, Sim::SkillType::PilotSkill2, 12102, 1, 1);
        // A cast at angle zero and distance 3 aims at exactly (0, 3), so the strikes land on this
        // enemy.
        AddFighter(f, V(0, 3), 2, false);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    // Adds up the orbs present on each tick, so an orb is counted many times; the check needs just
    // to know that some reached the verified frame.
    std::int32_t orbs = 0;
    for (int t = 0; t < 240; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        static_cast<Sim::Frame&>(session.Verified()).FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef, Sim::SubObject* s) {
            orbs += s->Type == Sim::SubObjectType::RockStarSkill2_Orb;
        });
    }
    // The message reads the optional, which is valid because gtest evaluates it just when the
    // check fails.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    EXPECT_GT(orbs, 0);
    std::int32_t enemyHP = 0;
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    f.FilterWithoutCulling<Sim::Character, Sim::Health>().Each([&](EntityRef, Sim::Character* c, Sim::Health* h) {
        if (c->Team == 2) enemyHP = h->Current;
    });
    EXPECT_LT(enemyHP, kHP);
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace rock_star_test
