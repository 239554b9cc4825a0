/*
 * Runs the Black Knight's passive, cut, shockwave and circle skill against small hand-made tables
 * and compares hit points, projectiles and heap collections with worked numbers. The fixture fills
 * the tables, opens the match and sets up one knight; the tests then add targets and play a skill
 * tick by tick through Cast. The cut and its shockwave share a list of struck entities kept in a
 * component on the knight. That list first appears when the buffs update, so a test that needs the
 * cut to land runs CharacterSystemUpdate beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lockstep/HeapCollections.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace black_knight_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using unittest::R;

constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kCutEvent = 1290101, kWaveEvent = 1290102, kCoreEvent = 1290201, kRingEvent = 1290202;
constexpr std::int32_t kWaveRow = 12901;

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
});

// Puts the same value, in whole units, into each level, so the skill level does not affect the
// expected damage.
SkillEventTableRow Attack(std::int32_t id, std::int64_t value) {
    SkillEventTableRow e;
    e.EventID = id;
    e.TypeID = {1};
    e.EffectType = {Enums::Effect::None};
    for (auto& level : e.ValueLevel) level = {R(value * kOne)};
    e.BuffDuration = {R(0)};
    return e;
}

// Marker and distance are raw values, so callers multiply by kOne; the cooldown is fixed at 8. The
// grade id is built as id x 10 + 1, for example 129011 for 12901.
SkillTableRow Skill(std::int32_t id, std::vector<std::int32_t> events, std::int64_t marker, std::int64_t distance) {
    SkillTableRow r;
    r.SkillID = id;
    r.Grade = 1;
    r.SkillGradeID = id * 10 + 1;
    r.Event = std::move(events);
    r.Cooldown = R(8 * kOne);
    r.MarkerSize = R(marker);
    r.DistanceMax = R(distance);
    return r;
}

// The tables and prototypes are in place before Open, and the knight is spawned and given her
// skills before Initialize. TableSlot values are static, so each test's constructor sets them
// again.
struct BlackKnightMatch : ::testing::Test, unittest::UnitMatch {
    BlackKnightMatch() {
        body.BuffRoom = 16;
        body.Dress = [](Sim::Player& p) { p.PilotLevel = 1; };
        m.db.LoadJson(kPrototypes);
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
            Attack(kCutEvent, 10), Attack(kWaveEvent, 20), Attack(kCoreEvent, 30), Attack(kRingEvent, 40)});
        SkillTableRow cut = Skill(12901, {kCutEvent, kWaveEvent}, kOne, 4 * kOne);
        cut.ProjectileID = kWaveRow;
        rk::tables::TableSlot<SkillTable>::value =
            std::make_shared<const SkillTable>(std::vector<SkillTableRow>{cut, Skill(12902, {kCoreEvent, kRingEvent}, 6 * kOne, 0)});
        ProjectileTableRow wave;
        wave.ID = kWaveRow;
        wave.Type = static_cast<std::int32_t>(Sim::ProjectileType::BlackKnightProjectile);
        wave.Size = R(kOne / 2);
        wave.MoveSpeed = R(10 * kOne);
        wave.PenetrateType = 1;
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{wave});
        BuffTableRow holderRow;
        holderRow.Id = static_cast<std::int32_t>(BT::BlackKnightSkill1ListHolder);
        holderRow.KnockdownRemove = 2;
        rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::vector<BuffTableRow>{holderRow});
        Open();
        // With 1600 hit points a sixteenth is exactly 100, which keeps the passive's numbers
        // whole.
        knight = Spawn(V(0, 0), 1, 1600);
        Sim::Player& p = *m.f().Get<Sim::Player>(knight);
        p.PilotType = Sim::PilotType::BlackKnight;
        Sim::Set(m.f(), p.PilotSkill1, Sim::SkillType::PilotSkill1, 12901, 1, 1);
        Sim::Set(m.f(), p.PilotSkill2, Sim::SkillType::PilotSkill2, 12902, 1, 1);
        Sim::Pilots::Get(Sim::PilotType::BlackKnight).Initialize(m.f(), C(knight), p);
    }
    EntityRef knight;

    EntityRef Spawn(FPVector2 at, std::int32_t team, std::int32_t hp = 1000) {
        // Works on a copy, so the hit points asked for do not carry over to the next unit.
        unittest::BodyOptions spec = body;
        spec.HP = hp;
        return AddUnit(at, team, spec);
    }
    // Starts the slot's skill toward `at` and plays it, the buffs running each tick, until it
    // ends; the milliseconds of the ticks on which a projectile was made and the one it ended on.
    std::int32_t Cast(Sim::CharacterSkill& slot, FPVector2 at, std::vector<std::int32_t>* shots = nullptr) {
        const FPVector2 aim = at - m.f().Get<lockstep::Transform2D>(knight)->Position;
        Sim::EnterSkill(m.f(), C(knight), slot, Sim::Utilities::GetAngle(aim), aim.Magnitude());
        // Gives up after 60 ticks and returns -1, so a skill that never ends fails the comparison
        // instead of hanging the test.
        for (int t = 0; t < 60; ++t) {
            // Worked out before Update, because that call may end the skill. One tick is added
            // since this is the time the update will reach.
            const std::int32_t ms = Sim::Utilities::ToMilliseconds(C(knight).CurrentSkillTime + m.f().DeltaTime());
            const int before = m.f().Count<Sim::Projectile>();
            Sim::Update(m.f(), C(knight));
            // Compares counts, so several projectiles made on one tick add a single entry.
            if (shots && m.f().Count<Sim::Projectile>() > before) shots->push_back(ms);
            if (C(knight).CurrentSkillID == 0) return ms;
            Sim::CharacterSystemUpdate(m.f());
        }
        return -1;
    }
    lockstep::ListPtr<EntityRef> List() {
        const Sim::EntityListHolder* holder = m.f().TryGet<Sim::EntityListHolder>(knight);
        return holder ? holder->EntitiesPtr : lockstep::ListPtr<EntityRef>{};
    }
};

TEST_F(BlackKnightMatch, ThePassiveTakesASixteenthOfMaxHpOffEveryHitLeavingAtLeastOne) {
    Sim::AddBuff(m.f(), C(knight), BT::BlackKnightPassive, knight, Sim::NullableFP(), FP::FromRaw(4096), 12900, 0, 0);  // 0.0625
    struct Case {
        std::int32_t Hit, Left;
    };
    // Each hit loses 100 and is then held at 1 or more: 150 leaves 50, 100 would leave 0 and gives
    // 1, and even a hit of 0 comes out as 1.
    const Case cases[] = {{150, 50}, {60, 1}, {100, 1}, {0, 1}, {101, 1}, {1100, 1000}};
    const Sim::Buff& passive = *Sim::Buff::Get(BT::BlackKnightPassive);
    Sim::CharacterBuff entry;
    ASSERT_TRUE(Sim::IsBuffExists(m.f(), C(knight), BT::BlackKnightPassive));
    entry.Type = BT::BlackKnightPassive;
    entry.Source = knight;
    entry.Value = FP::FromRaw(4096);
    for (const Case& k : cases) {
        Sim::DamageInfo damage(EntityRef{}, Sim::SkillType::Unknown, knight, Sim::CharacterType{});
        damage.Value = FP(k.Hit);
        // Calls the buff's hook directly with a hand-made entry, so the knight's own hit points
        // are untouched until OnDamaged below.
        passive.OnDamageTaken(m.f(), entry, damage);
        EXPECT_EQ(damage.Value, FP(k.Left)) << k.Hit;
    }
    // Through the damage rules: a 150-point hit costs her 50.
    const EntityRef enemy = Spawn(V(3, 0), 2);
    Sim::OnDamaged(m.f(), C(knight), enemy, 150, Sim::SkillType::PilotSkill1);
    EXPECT_EQ(HP(knight), 1550);
}

TEST_F(BlackKnightMatch, TheListIsMadeOnTheHoldersUpdateTakenOffOnPreknockdownAndNeverLeaks) {
    // Other lists already live on the heap, so the checks compare with this count and not with
    // zero.
    const std::int32_t baseline = m.f().Heap().CollectionCount();
    EXPECT_TRUE(Sim::IsBuffExists(m.f(), C(knight), BT::BlackKnightSkill1ListHolder));
    EXPECT_FALSE(m.f().Has<Sim::EntityListHolder>(knight));
    Sim::CharacterSystemUpdate(m.f());
    ASSERT_TRUE(m.f().Has<Sim::EntityListHolder>(knight));
    EXPECT_EQ(m.f().ResolveList(List()).Count(), 0);
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline + 1);
    // A second set-up adds no second holder.
    Sim::Pilots::Get(Sim::PilotType::BlackKnight).Initialize(m.f(), C(knight), P(knight));
    int holders = 0;
    for (const Sim::CharacterBuff& b : m.f().ResolveList(C(knight).Buffs())) holders += b.Type == BT::BlackKnightSkill1ListHolder;
    EXPECT_EQ(holders, 1);

    // Going down takes the component off and frees its list; the next update makes a new one.
    m.f().ResolveList(List()).Add(knight);
    // Takes the first buff as the holder, which holds while Initialize's holder is first in her
    // list. The entry added just above makes the later count of 0 prove that the list is new.
    Sim::CharacterBuff& holder = m.f().ResolveList(C(knight).Buffs())[0];
    Sim::Buff::Get(BT::BlackKnightSkill1ListHolder)
        ->OnChangedBattleState(m.f(), holder, C(knight), P(knight), Sim::PlayerBattleState::Normal, Sim::PlayerBattleState::PreKnockdown);
    EXPECT_FALSE(m.f().Has<Sim::EntityListHolder>(knight));
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline);
    Sim::CharacterSystemUpdate(m.f());
    ASSERT_TRUE(m.f().Has<Sim::EntityListHolder>(knight));
    EXPECT_EQ(m.f().ResolveList(List()).Count(), 0);

    // Taken off any other way (a plain removal, the entity's end), the list goes back too.
    m.f().Remove<Sim::EntityListHolder>(knight);
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline);
    const EntityRef other = m.f().Create();
    Sim::EntityListHolder held;
    held.EntitiesPtr = m.f().AllocateList<EntityRef>(8);
    m.f().Add(other, held);
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline + 1);
    m.f().Destroy(other);
    // The entity's end is carried out by this commit, so the count is compared after it.
    m.f().CommitDestroys();
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline);
}

TEST_F(BlackKnightMatch, TheCutStrikesItsBoxAndTheShockwaveFromTheTipSparesWhomItStruck) {
    Sim::CharacterSystemUpdate(m.f());  // the list
    // Box: half-extents (1, 2) centred 1 ahead; the tip of the 4.0 reach at (0, 4).
    const EntityRef near = Spawn(V(0, 2), 2), far = Spawn(V(0, 5), 3), ally = Spawn(V(0, 1), 1);
    std::vector<std::int32_t> shots;
    // The tick holding 549 ms (533 < 549 <= 566) fires the shockwave and ends the skill.
    EXPECT_EQ(Cast(P(knight).PilotSkill1, V(0, 4), &shots), 566);
    EXPECT_EQ(shots, std::vector<std::int32_t>{566});
    EXPECT_EQ(HP(near), 990);
    EXPECT_EQ(HP(far), 1000);
    EXPECT_EQ(HP(ally), 1000);
    // One entry, the struck enemy: the ally in front of her was neither hurt nor listed.
    EXPECT_EQ(m.f().ResolveList(List()).Count(), 1);
    Sim::Projectile* wave = nullptr;
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) { wave = p; });
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(m.f().Get<lockstep::Transform2D>(wave->EntityRef)->Position, V(0, 4));
    EXPECT_EQ(wave->Actions[0].Value, FP(20));
    const Sim::Projectiles::Base& kind = Sim::Projectiles::Get(Sim::ProjectileType::BlackKnightProjectile);
    // The hook is called directly instead of letting the wave fly. The near enemy is on the list
    // and stays at 990, while the far one loses the wave's 20 and drops to 980.
    kind.OnProcessSkillActions(m.f(), *wave, C(near));
    kind.OnProcessSkillActions(m.f(), *wave, C(far));
    EXPECT_EQ(HP(near), 990);
    EXPECT_EQ(HP(far), 980);
    // The next cut empties the list first.
    m.f().Get<lockstep::Transform2D>(near)->Position = V(10, -10);
    m.f().MarkMoved(near);
    Cast(P(knight).PilotSkill1, V(0, 4));
    EXPECT_EQ(m.f().ResolveList(List()).Count(), 0);
}

TEST_F(BlackKnightMatch, ACutWithoutItsListEndsTheSkillAtOnce) {
    const EntityRef near = Spawn(V(0, 2), 2);
    m.f().ResolveList(C(knight).Buffs()).Clear();  // no holder: no list is ever made
    // The skill ends on the tick that reaches 299, well before the shockwave at 549, so there is
    // neither damage nor a projectile.
    EXPECT_EQ(Cast(P(knight).PilotSkill1, V(0, 4)), 299);
    EXPECT_EQ(HP(near), 1000);
    EXPECT_EQ(m.f().Count<Sim::Projectile>(), 0);
}

TEST_F(BlackKnightMatch, TheCircleGivesTheCoreTheFirstRowAndTheRingTheSecond) {
    // MarkerSize 6.0; the core is 6 - 3 x raw 49125 = 3.7512. Bodies of radius 0.5 count by overlap.
    const EntityRef at3 = Spawn(V(3, 0), 2), at5 = Spawn(V(0, -5), 3), at4 = Spawn(V(-4, 0), 2), ally = Spawn(V(0, 3), 1);
    const EntityRef outside = Spawn(V(7, 0), 2);
    EXPECT_EQ(Cast(P(knight).PilotSkill2, V(0, 1)), 499);
    EXPECT_EQ(HP(at3), 970);
    EXPECT_EQ(HP(at4), 970);  // 3.5 to its edge: inside the core
    EXPECT_EQ(HP(at5), 960);
    EXPECT_EQ(HP(ally), 1000);
    EXPECT_EQ(HP(outside), 1000);
}

}  // namespace

}  // namespace black_knight_test
