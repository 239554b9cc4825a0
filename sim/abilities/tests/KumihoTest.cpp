/*
 * Checks the pilot Kumiho: orbs gained by pilot skills and launched by robot-skill hits, the
 * healing of skill 2, and the three-stage combo of skill 1. KumihoMatch advances a match by hand:
 * Fire and Hit report events straight to the pilot, and a following Tick lets buffs, pilot, skill,
 * projectiles and sub-objects act on them in a fixed order. The last part puts two Kumihos into a
 * lockstep session, where the Caster system takes over the role of Tick's first steps. Both parts
 * read the same static tables, which InstallTables fills and which must be there before a skill or
 * buff is used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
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

namespace kumiho_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using unittest::R;
using BT = Sim::CharacterBuffType;
using Kumiho = Sim::Pilots::Kumiho;

// The raw form of 1.0 with 16 fraction bits, so 2 * kOne in a row reads back as 2.
constexpr std::int64_t kOne = 65536;

// The fox and the curve shot name an extra component that their entities carry besides the plain
// projectile's.
const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    unittest::ProjectilePrototype("CurveProjectile", "0.25", {"Sim.CurveProjectile"}),
    unittest::ProjectilePrototype("KumihoFox", "0.25", {"Sim.KumihoFoxProjectile"}),
    unittest::SubObjectPrototype("Kumiho_Orb", "1.0"),
});

SkillEventTableRow Event(std::int32_t id, std::int32_t type, std::int64_t value) {
    return unittest::EventRow(id, type, value, 0);
}

// The row id holds both keys: 115811 gives skill 11581 and grade 1, and 115000 gives skill 11500
// and grade 0. A new row must follow this pattern, or lookups by skill and grade will miss it.
SkillTableRow Row(std::int32_t gradeId, std::vector<std::int32_t> events, std::int32_t projectile, std::int64_t cooldown) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(cooldown);
    r.MarkerSize = R(kOne);
    r.DistanceMax = R(8 * kOne);
    r.ProjectileID = projectile;
    r.Event = std::move(events);
    return r;
}

// The stages (cooldowns 2, 3 and 9 s) shoot 30 and heal her 5; skill 2 shoots 40 and heals her
// 7; an orb carries 50 (row 1150001). withStage3 false leaves out the third stage's row.
void InstallTables(bool withStage3 = true, bool withOrbEvent = true) {
    // Each call builds whole new tables, so a test may call this again after the fixture's
    // constructor to take a single row away. withOrbEvent false leaves out the event that gives a
    // flying orb its 50.
    std::vector<SkillEventTableRow> events{Event(1150101, 1, 30 * kOne), Event(1150102, 2, 5 * kOne), Event(1150201, 1, 40 * kOne),
                                           Event(1150202, 2, 7 * kOne)};
    if (withOrbEvent) events.push_back(Event(Kumiho::PassiveOrbEventId, 1, 50 * kOne));
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
    // The three stages are separate skills, 11501, 11581 and 11591, that share their two events
    // and their projectile. Only their cooldowns differ, which lets the combo test tell from the
    // slot which stage was played.
    std::vector<SkillTableRow> skills{Row(115000, {0}, 11500, 0), Row(115011, {1150101, 1150102}, 11501, 2 * kOne),
                                      Row(115811, {1150101, 1150102}, 11501, 3 * kOne), Row(115021, {1150201, 1150202}, 11502, 6 * kOne)};
    if (withStage3) skills.push_back(Row(115911, {1150101, 1150102}, 11501, 9 * kOne));
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    auto projectile = [](std::int32_t id, Sim::ProjectileType type) {
        ProjectileTableRow p;
        p.ID = id;
        p.Type = static_cast<std::int32_t>(type);
        p.Size = R(kOne / 2);
        p.LifeTime = R(kOne);
        p.MoveSpeed = R(14 * kOne);
        return p;
    };
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{
        projectile(11500, Sim::ProjectileType::KumihoPassiveOrb), projectile(11501, Sim::ProjectileType::KumihoSpiritOrb),
        projectile(11502, Sim::ProjectileType::KumihoFox)});
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::KumihoPassive, BT::KumihoSkill1_Stack}) {
        BuffTableRow b;
        b.Id = static_cast<std::int32_t>(type);
        b.KnockdownApply = true;
        buffs.push_back(b);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
}

struct KumihoMatch : ::testing::Test, unittest::UnitMatch {
    KumihoMatch() {
        // The support code is told not to add a player, because the constructor adds its own
        // further down with the pilot's type and level filled in.
        body.Player = false;
        body.SetTeam = true;
        m.db.LoadJson(kPrototypes);
        InstallTables();
        Open({.Teams = true});
        kumiho = Spawn(V(0, 0), 1);
        Sim::Player p;
        p.EntityRef = kumiho;
        p.PlayerRef = Sim::kNoPlayerRef;
        p.PilotType = Sim::PilotType::Kumiho;
        p.PilotLevel = 1;
        m.f().Add(kumiho, p);
        // The slots are set through P(), on the component held by the frame, and therefore only
        // after the player was added.
        Sim::Set(m.f(), P().PilotPassive, Sim::SkillType::PilotPassive, 11500, 0, 1);
        Sim::Set(m.f(), P().PilotSkill1, Sim::SkillType::PilotSkill1, 11501, 1, 1);
        Sim::Set(m.f(), P().PilotSkill2, Sim::SkillType::PilotSkill2, 11502, 1, 1);
        // A round starting value for the healing checks: 507 after one skill 2 hit, 515 after
        // three stages.
        m.f().Get<Sim::Health>(kumiho)->Current = 500;
        Sim::AddBuff(m.f(), C(kumiho), BT::KumihoPassive, kumiho, Sim::NullableFP(), FP::Zero, 11500, 1, 0);
        Tick();  // the orbit is made on the buff's first update
    }
    EntityRef kumiho;
    Sim::ProjectileSystem projectiles;
    Sim::SubObjectSystem subObjects;

    // Works on a copy of the shared options, so asking for an object does not change the type of
    // units spawned later.
    EntityRef Spawn(FPVector2 at, std::int32_t team, Sim::CharacterType type = Sim::CharacterType::Normal) {
        unittest::BodyOptions spec = body;
        spec.Type = type;
        return AddUnit(at, team, spec);
    }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(kumiho); }
    // Valid only once the passive has had its first update, which the constructor's closing Tick
    // sees to.
    Sim::Orbit& Orbit() { return *m.f().Get<Sim::Orbit>(kumiho); }
    Sim::CharacterBuff* Buff(BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(kumiho), type, b) ? b : nullptr;
    }
    const Sim::Pilots::Base& pilot() { return Sim::Pilots::Get(Sim::PilotType::Kumiho); }
    // One tick: the characters' buffs, her pilot's update, the playing skill, projectiles and sub-objects.
    void Tick() {
        // The frame number is moved on by hand, since no session runs here. It has to change
        // before the updates so that each of them sees the new tick.
        m.f().SetNumber(m.f().Number() + 1);
        Sim::CharacterSystemUpdate(m.f());
        pilot().OnUpdate(m.f(), C(kumiho), P());
        if (Sim::IsSkillPlaying(C(kumiho))) Sim::Update(m.f(), C(kumiho));
        projectiles.Update(m.f());
        subObjects.Update(m.f());
        // Destroyed entities are committed last, so that after Tick returns a test can ask whether
        // an orb or a shot still exists.
        m.f().CommitDestroys();
    }
    // Only tells the pilot that a skill was fired. No skill is played, so orbs can be earned
    // without any shots in the air.
    void Fire(Sim::FireState state) { pilot().OnSkillFired(m.f(), C(kumiho), P(), state); }
    std::int32_t Orbs() {
        std::int32_t n = 0;
        // A slot counts only if its reference is valid and the entity still exists, so a reference
        // left over from a destroyed orb adds nothing.
        for (EntityRef o : Orbit().Orbs) n += o.IsValid() && m.f().Exists(o);
        return n;
    }
    // Reports a hit to the pilot without dealing damage, so the target's health stays as it was.
    // The target's type goes along, and it is what the choice between characters and objects rests
    // on.
    void Hit(EntityRef target, Sim::SkillType type) {
        Sim::DamageInfo d(kumiho, type, target, C(target).Type);
        pilot().OnHit(m.f(), C(kumiho), P(), d);
    }
    // Returns copies, which stay readable after later ticks have moved or destroyed the
    // projectiles themselves.
    std::vector<Sim::Projectile> Shots(Sim::ProjectileType type) {
        std::vector<Sim::Projectile> out;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) {
            if (p->Type == type) out.push_back(*p);
        });
        return out;
    }
    // Plays the skill-1 slot's current stage to its end.
    void PlayStage() {
        Sim::EnterSkill(m.f(), C(kumiho), P().PilotSkill1, FP::Zero, FP(6));
        // Stops as soon as the skill is over and gives up after 30 ticks, one second, so a stage
        // that never ends cannot hang the test.
        for (int t = 0; t < 30 && Sim::IsSkillPlaying(C(kumiho)); ++t) Tick();
    }
};

// ---- the orbs ----

TEST_F(KumihoMatch, PilotSkillsAddOrbsUpToThreeAndRobotSkillsNone) {
    // The robot skill is fired and ticked alone first; mixed in with the pilot skills, an orb it
    // added by mistake would be hidden by the limit of three.
    Fire(Sim::FireState::RobotSkill1);
    Tick();
    EXPECT_EQ(Orbs(), 0);
    // Six pilot skills are fired before a single Tick, twice the number of orbs that may circle.
    for (int i = 0; i < 3; ++i) {
        Fire(Sim::FireState::PilotSkill1);
        Fire(Sim::FireState::PilotSkill2);
    }
    Tick();
    EXPECT_EQ(Orbs(), 3);
    EXPECT_TRUE(Buff(BT::KumihoPassive)->IsActiveEffectDisplay);
}

TEST_F(KumihoMatch, OneOrbFliesAtTheChosenTargetACharacterBeforeAnObject) {
    struct Case {
        const char* Name;
        bool ObjectFirst;
    };
    // A character 10 to the east and an object 5 to the west: (character, object) takes the
    // nearer object; (object, character) takes the character over the object.
    for (const Case& k : {Case{"character at 10, object at 5", false}, Case{"object at 5, character at 10", true}}) {
        Fire(Sim::FireState::PilotSkill1);
        Fire(Sim::FireState::PilotSkill1);
        Tick();
        ASSERT_EQ(Orbs(), 2) << k.Name;
        const EntityRef character = Spawn(V(10, 0), 2);
        const EntityRef object = Spawn(V(-5, 0), 2, Sim::CharacterType::Object);
        // Both hits land before the next Tick, so the pilot has to settle on one target. The order
        // matters: a later object replaces a character only by being nearer (5 against 10), while
        // a later character replaces an object even from farther away.
        Hit(k.ObjectFirst ? object : character, Sim::SkillType::RobotSkill1);
        Hit(k.ObjectFirst ? character : object, Sim::SkillType::RobotSkill2);
        Tick();
        const std::vector<Sim::Projectile> shots = Shots(Sim::ProjectileType::KumihoPassiveOrb);
        ASSERT_EQ(shots.size(), 1u) << k.Name;
        EXPECT_EQ(shots[0].ExtraType, Sim::ExtraType::Curve_KumihoPassive);
        EXPECT_EQ(shots[0].Actions[0].Value, FP(50));
        // The two targets stand on opposite sides of her, so the sign of the horizontal speed
        // tells which one was chosen.
        if (k.ObjectFirst) {
            EXPECT_GT(shots[0].Velocity.X, FP::Zero) << k.Name;
        } else {
            EXPECT_LT(shots[0].Velocity.X, FP::Zero) << k.Name;
        }
        EXPECT_EQ(Orbs(), 1) << k.Name;
        EXPECT_EQ(Buff(BT::KumihoPassive)->SubTime, Kumiho::PassiveLaunchDelay);
        // The pause: hits are not remembered, no second orb flies.
        Hit(character, Sim::SkillType::RobotSkill1);
        Tick();
        EXPECT_EQ(Shots(Sim::ProjectileType::KumihoPassiveOrb).size(), 1u) << k.Name;
        // Forty ticks outlast the shot's life of 1 s, which is 30 ticks, and let the pause run
        // out, so the second case starts with no old shot to count.
        for (int t = 0; t < 40; ++t) Tick();
        m.f().Destroy(character);
        m.f().Destroy(object);
        m.f().CommitDestroys();
        // One orb is still circling. Setting the count to zero and ticking clears it, and the next
        // case finds exactly the two orbs it fires for.
        Orbit().CurrentOrbCount = 0;
        Tick();
    }
}

TEST_F(KumihoMatch, PilotSkillHitsAndFarTargetsLaunchNothingAndTheOrbClosestToExpiringFlies) {
    Fire(Sim::FireState::PilotSkill1);
    Tick();
    // Fired one tick after the first, so the two orbs differ in age and slot 0 holds the one that
    // will expire sooner.
    Fire(Sim::FireState::PilotSkill1);
    Tick();
    ASSERT_EQ(Orbs(), 2);
    const EntityRef older = Orbit().Orbs[0];
    const EntityRef far = Spawn(V(26, 0), 2), near = Spawn(V(0, 4), 2);
    // Each of these hits fails for one reason only: the near target is hit by a pilot skill, and
    // the far one by a robot skill but from 26 away.
    Hit(near, Sim::SkillType::PilotSkill1);
    Hit(far, Sim::SkillType::RobotSkill1);
    Tick();
    EXPECT_TRUE(Shots(Sim::ProjectileType::KumihoPassiveOrb).empty());
    // The same near target now counts because the hit comes from a robot skill. That an orb flies
    // at once also shows that the two refused hits did not start the pause.
    Hit(near, Sim::SkillType::RobotSkill1);
    Tick();
    EXPECT_EQ(Shots(Sim::ProjectileType::KumihoPassiveOrb).size(), 1u);
    EXPECT_FALSE(m.f().Exists(older));
}

TEST_F(KumihoMatch, WithoutRow1150001TheOrbFliesWithoutActions) {
    InstallTables(true, false);
    Fire(Sim::FireState::PilotSkill2);
    Tick();
    const EntityRef e = Spawn(V(4, 0), 2);
    Hit(e, Sim::SkillType::RobotSkill1);
    Tick();
    const std::vector<Sim::Projectile> shots = Shots(Sim::ProjectileType::KumihoPassiveOrb);
    ASSERT_EQ(shots.size(), 1u);
    // The missing event row does not hold the orb back; it flies with an empty first action.
    EXPECT_EQ(shots[0].Actions[0].EventType, Sim::SkillEventType::None);
}

// ---- skill 2 ----

TEST_F(KumihoMatch, Skill2HitsApplyItsSecondRowToHerEvenWithoutOrbs) {
    const EntityRef e = Spawn(V(4, 0), 2);
    Hit(e, Sim::SkillType::PilotSkill2);
    EXPECT_EQ(m.f().Get<Sim::Health>(kumiho)->Current, 507);
    // A hit by skill 1 must leave the health at 507, which ties the healing of 7 to skill 2 alone.
    Hit(e, Sim::SkillType::PilotSkill1);
    EXPECT_EQ(m.f().Get<Sim::Health>(kumiho)->Current, 507);
}

// ---- skill 1: the combo ----

TEST_F(KumihoMatch, TheComboAdvancesTheSlotThroughItsStagesWithEachStagesCooldown) {
    struct Step {
        std::int32_t NextId;
        std::int64_t CooldownTime;
    };
    // Each entry gives the slot after a stage has been played: the id of the next stage together
    // with the cooldown of the one just finished. The third stage leads back to 11501.
    const Step steps[] = {{11581, 2 * kOne}, {11591, 3 * kOne}, {11501, 9 * kOne}};
    for (const Step& s : steps) {
        // Clears the cooldown left by the stage before, so the next one can be entered without
        // waiting 2 or 3 s.
        P().PilotSkill1.Cooldown = FP::Zero;
        PlayStage();
        EXPECT_EQ(P().PilotSkill1.ID, s.NextId);
        EXPECT_EQ(P().PilotSkill1.CooldownTime, FP::FromRaw(s.CooldownTime));
        EXPECT_EQ(P().PilotSkill1.Cooldown > FP::Zero, true);
    }
    // Completed: the combo buff is gone and its end left the slot alone.
    for (int t = 0; t < 150; ++t) Tick();
    // The 150 ticks are 5 s, longer than the 4 s a combo may wait, so a leftover buff would have
    // ended by now and shown its effect on the slot.
    EXPECT_EQ(Buff(BT::KumihoSkill1_Stack), nullptr);
    EXPECT_EQ(P().PilotSkill1.ID, 11501);
    EXPECT_EQ(P().PilotSkill1.CooldownTime, FP(9));
    EXPECT_EQ(m.f().Get<Sim::Health>(kumiho)->Current, 515);  // each stage healed her 5
}

TEST_F(KumihoMatch, ACombo4SecondsOldFallsBackToTheFirstStageWithTheThirdsCooldown) {
    PlayStage();
    ASSERT_EQ(P().PilotSkill1.ID, 11581);
    // The loop leaves on the very tick that ends the buff, with 5 ticks to spare beyond the 4 s.
    // Ticking on would let the cooldown run before it is compared with exactly one.
    for (int t = 0; t < 4 * 30 + 5 && Buff(BT::KumihoSkill1_Stack); ++t) Tick();
    EXPECT_EQ(Buff(BT::KumihoSkill1_Stack), nullptr);
    EXPECT_EQ(P().PilotSkill1.ID, 11501);
    EXPECT_EQ(P().PilotSkill1.CooldownTime, FP(9));
    // One is the full fraction: the whole 9 s still lie ahead.
    EXPECT_EQ(P().PilotSkill1.Cooldown, FP::One);
}

TEST_F(KumihoMatch, AStageWithoutItsRowEndsAtOnce) {
    InstallTables(false);
    // The slot is put straight onto the third stage, whose row was just left out of the tables, so
    // entering it finds nothing to play.
    Sim::SetID(m.f(), P().PilotSkill1, 11591);
    Sim::EnterSkill(m.f(), C(kumiho), P().PilotSkill1, FP::Zero, FP(6));
    Tick();
    EXPECT_FALSE(Sim::IsSkillPlaying(C(kumiho)));
    EXPECT_TRUE(Shots(Sim::ProjectileType::KumihoSpiritOrb).empty());
}

// ---- two Kumihos under the sync test ----

class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.Caster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        Sim::CharacterSystemUpdate(f);
        std::vector<EntityRef> players;
        // The players are gathered first and handled afterwards, because the skills and hits below
        // change the frame while they run.
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { players.push_back(e); });
        for (std::size_t i = 0; i < players.size(); ++i) {
            const EntityRef e = players[i];
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            if (!c || !p || c->IsDead) continue;
            const Sim::Pilots::Base& pilot = Sim::Pilots::Get(Sim::PilotType::Kumiho);
            pilot.OnUpdate(f, *c, *p);
            const EntityRef other = players[(i + 1) % players.size()];
            // The two players act at different moments: player 0 when the number is a multiple of
            // 15, player 1 seven ticks later. The skill alternates with each block of 15, so tick
            // 30 gives player 0 skill 1 and tick 45 gives it skill 2.
            if (!Sim::IsSkillPlaying(*c) && f.Number() % 15 == static_cast<std::int32_t>(i) * 7) {
                const bool first = (f.Number() / 15) % 2 == 0;
                Sim::CharacterSkill& slot = first ? p->PilotSkill1 : p->PilotSkill2;
                pilot.OnSkillFired(f, *c, *p, first ? Sim::FireState::PilotSkill1 : Sim::FireState::PilotSkill2);
                const FPVector2 from = f.Get<lockstep::Transform2D>(e)->Position;
                const FPVector2 to = f.Get<lockstep::Transform2D>(other)->Position;
                Sim::EnterSkill(f, *c, slot, Sim::Utilities::GetAngle(to - from), FPVector2::Distance(from, to));
            }
            // A robot-skill hit on the other every 20 ticks.
            if (f.Number() % 20 == 3) Sim::OnDamaged(f, *f.Get<Sim::Character>(other), e, 10, Sim::SkillType::RobotSkill1);
            // The character is looked up again instead of using the earlier pointer, since the
            // calls in between may have changed what the frame holds.
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) Sim::Update(f, *again);
        }
    }
};

// Builds by hand what the fixture gets from its support code, using nothing but the frame passed
// in, so the session can call it while it sets up a frame. The buff list must be allocated before
// the passive is added at the end.
void AddKumiho(Sim::Frame& f, FPVector2 at, std::int32_t team) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    f.Add(e, c);
    Sim::Health h;
    // Far more than 240 ticks of fighting can take away, so neither of them dies and both stay
    // active to the last tick.
    h.Base = h.Max = h.Current = 100000;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = Sim::PilotType::Kumiho;
    p.PilotLevel = 1;
    f.Add(e, p);
    Sim::Player& player = *f.Get<Sim::Player>(e);
    Sim::Set(f, player.PilotPassive, Sim::SkillType::PilotPassive, 11500, 0, 1);
    Sim::Set(f, player.PilotSkill1, Sim::SkillType::PilotSkill1, 11501, 1, 1);
    Sim::Set(f, player.PilotSkill2, Sim::SkillType::PilotSkill2, 11502, 1, 1);
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    Sim::AddBuff(f, *f.Get<Sim::Character>(e), BT::KumihoPassive, e, Sim::NullableFP(), FP::Zero, 11500, 1, 0);
}

TEST(KumihoSync, TwoKumihosFightingPassTheSyncTest) {
    // This test has no fixture, so it registers the abilities itself before anything uses them.
    Sim::RegisterAbilities();
    InstallTables();
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    // The systems run in this order every tick: first buffs, pilots and skills, then projectiles,
    // then sub-objects, the same sequence as the fixture's Tick.
    systems.push_back(std::make_unique<Caster>());
    systems.push_back(std::make_unique<Sim::ProjectileSystem>());
    systems.push_back(std::make_unique<Sim::SubObjectSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        // The teams are created before the two pilots, because AddKumiho assigns each of them to a
        // team.
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        AddKumiho(f, V(-3, 0), 1);
        AddKumiho(f, V(3, 0), 2);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks), 2);
    lockstep::LocalSession& session = synced.session;
    for (int t = 0; t < 240; ++t) {
        // Both inputs are left at their defaults; everything that happens comes from the Caster
        // system.
        for (int p = 0; p < 2; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        // Checked after every tick, so a failure names the first tick at which the simulations
        // disagreed.
        ASSERT_FALSE(session.SyncFailure().has_value()) << "tick " << t << ": " << *session.SyncFailure();
    }
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    // Guards against an empty success: two runs in which nothing happened would agree as well.
    EXPECT_GT(f.Global()->IncrementSubObjectId, 2);  // orbs were made
    // The tables are static and would otherwise stay in place for the tests that run after this
    // one.
    Tables::Clear();
}

}  // namespace

}  // namespace kumiho_test
