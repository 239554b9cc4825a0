/*
 * Tests a pilot's two shooting skills and the passive that marks enemies, by stepping skill
 * scripts one millisecond at a time and calling the projectile and pilot behaviours directly. The
 * fixture replaces the service that applies skill actions with a recorder, so actions land in a
 * global list instead of changing the target. Each event's value is its own id, which lets a test
 * tell from that list which event reached whom. The recorder and tables must be in place before a
 * skill is played, and the list is emptied before it is read for a new case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/model/DamageInfo.h"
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

namespace mafia_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

constexpr std::int32_t kMarkEvent = 1130002, kShotEvent = 1130101, kPelletEvent = 1130201;
constexpr std::int32_t kPelletRow = 11302;

SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    // The id is stored as the raw value, so Count can compare RawValue with an event id without
    // any scaling.
    for (auto& level : r.ValueLevel) level = {Real(0, id)};
    r.BuffDuration = {Real(0, 0)};
    return r;
}

// Every action applied, by target and value (each event's value is its own id); none applied.
struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
// Global because Record is a free function and can't reach the fixture.
std::vector<Applied> gApplied;
// Only takes notes and leaves the target alone, so a change of health seen in a test comes from
// somewhere other than these actions.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

constexpr const char* kShotPrototype = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/Projectiles/Projectile|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.25"}, "Layer": 9, "IsTrigger": true}, {"type": "Sim.Projectile"}]}
]})";

// The pilot stands at the origin on team 1 with the ready passive as her first buff. Two skill
// rows are kept here and passed to the scripts directly, without a skill table.
struct MafiaMatch : ::testing::Test, unittest::UnitMatch {
    MafiaMatch() {
        m.db.LoadJson(kShotPrototype);
        std::vector<SkillEventTableRow> events;
        for (std::int32_t id : {kMarkEvent, kShotEvent, kPelletEvent}) events.push_back(Event(id));
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        ProjectileTableRow pellet;
        pellet.ID = kPelletRow;
        pellet.Type = static_cast<std::int32_t>(Sim::ProjectileType::MafiaSkill2_Projectile);
        pellet.Size.RawFP = 65536 / 4;
        pellet.MoveSpeed.RawFP = 10 * 65536;
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{pellet});
        volley.SkillGradeID = 113011;
        volley.SkillID = 11301;
        volley.ProjectileID = kPelletRow;
        volley.Event = {kShotEvent};
        // Copied from the volley and then changed in id and event, so both skills launch the same
        // projectile row.
        spread = volley;
        spread.SkillGradeID = 113021;
        spread.SkillID = 11302;
        spread.Event = {kPelletEvent};
        // The list outlives the fixture and may still hold entries from the test before.
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        Open({.Playing = false});
        mafia = Spawn(V(0, 0), 1);
        // The recharge time that a later test expects to find on the charging buff.
        m.f().Get<Sim::Player>(mafia)->PilotPassive.CooldownTime = FP(20);
        Sim::AddBuff(m.f(), C(mafia), BT::MafiaPassiveReady, mafia, NullableFP(), FP(kMarkEvent), 11300, 0, 0);
    }
    EntityRef mafia;
    SkillTableRow volley, spread;

    EntityRef Spawn(FPVector2 at, std::int32_t team) { return AddUnit(at, team, true); }
    // Relies on the passive being the first entry in the list: it is added in the constructor,
    // before anything else a test might give her.
    Sim::CharacterBuff& Passive() { return m.f().ResolveList(C(mafia).Buffs())[0]; }
    // Plays a skill to its end and returns the millisecond at which it ended, or -1 if it still
    // runs after 2000. One entry is appended to marks per new shot, so several shots in one update
    // give equal entries; marks is not cleared.
    std::int32_t Play(const SkillTableRow& row, std::vector<std::int32_t>* marks) {
        C(mafia).CurrentSkillID = row.SkillID;
        C(mafia).CurrentSkillGradeID = row.SkillGradeID;
        C(mafia).CurrentSkillType = Sim::SkillType::PilotSkill1;
        C(mafia).CurrentSkillAngle = FP::Zero;
        C(mafia).CurrentSkillDistance = FP(6);
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        for (std::int32_t ms = 0; ms <= 2000; ++ms) {
            const int before = m.f().Count<Sim::Projectile>();
            // The first step goes from -1 to 0, so that a mark at 0 is crossed like any other.
            skill.OnUpdate(m.f(), &row, C(mafia), ms - 1, ms);
            for (int k = before; k < m.f().Count<Sim::Projectile>(); ++k) marks->push_back(ms);
            if (C(mafia).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
    // The pointers lead into the frame, so they are for use before the shots' destruction is
    // committed.
    std::vector<Sim::Projectile*> Shots() {
        std::vector<Sim::Projectile*> out;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) { out.push_back(p); });
        return out;
    }
};

TEST_F(MafiaMatch, VolleyFiresSevenShots100ApartAndSpreadFivePellets) {
    std::vector<std::int32_t> marks;
    EXPECT_EQ(Play(volley, &marks), 801);
    EXPECT_EQ(marks, (std::vector<std::int32_t>{0, 100, 200, 300, 400, 500, 600}));
    std::vector<FP> angles;
    for (Sim::Projectile* p : Shots()) angles.push_back(m.f().Get<lockstep::Transform2D>(p->EntityRef)->Rotation);
    const FP q = FP::FromRaw(13143);  // 11.5 x raw 1143
    // The directions repeat in a cycle of four: middle, one side, middle, other side. Seven shots
    // therefore end on the middle.
    EXPECT_EQ(angles, (std::vector<FP>{FP::Zero, -q, FP::Zero, q, FP::Zero, -q, FP::Zero}));
    marks.clear();
    // The volley's shots are still in the frame, but Play counts only what each update adds.
    EXPECT_EQ(Play(spread, &marks), 701);
    EXPECT_EQ(marks, (std::vector<std::int32_t>(5, 150)));
}

// Five pellets are ended by hand, one after another. The passive has to wait for the last, even
// though in round 1 the second has already marked the enemy.
TEST_F(MafiaMatch, TheFifthPelletsEndStartsTheRechargeOnlyWhenOneMarked) {
    const Sim::Projectiles::Base& kind = Sim::Projectiles::Get(Sim::ProjectileType::MafiaSkill2_Projectile);
    const EntityRef enemy = Spawn(V(0, 3), 2);
    std::vector<std::int32_t> marks;
    for (int round = 0; round < 2; ++round) {
        Play(spread, &marks);
        std::vector<Sim::Projectile*> pellets = Shots();
        ASSERT_EQ(pellets.size(), 5u);
        for (std::size_t i = 0; i < pellets.size(); ++i) {
            // Round 0: every pellet times out; round 1: the second one ends on the enemy.
            const bool onEnemy = round == 1 && i == 1;
            auto& t = *m.f().Get<lockstep::Transform2D>(pellets[i]->EntityRef);
            kind.OnBeforeDestroy(m.f(), *pellets[i], t, pellets[i]->EntityRef, onEnemy ? enemy : EntityRef{},
                                 onEnemy ? Sim::DestroyCause::Character : Sim::DestroyCause::TimeOut);
            if (i < 4) {
                // Still ready after each of the first four, marked or not; a recharge started here
                // would come too early.
                EXPECT_EQ(Passive().Type, BT::MafiaPassiveReady) << round << " " << i;
            }
            m.f().Destroy(pellets[i]->EntityRef);
        }
        // Clears this round's pellets away so that Shots finds exactly five in the next.
        m.f().CommitDestroys();
        EXPECT_EQ(Passive().Type, round == 0 ? BT::MafiaPassiveReady : BT::MafiaPassiveCharging) << round;
        // Back at 0 after both rounds, so the second starts from the same state as the first.
        EXPECT_EQ(Passive().SubValue, 0) << round;
    }
    EXPECT_EQ(Count(enemy, kMarkEvent), 1);
    EXPECT_EQ(Passive().Time, NullableFP(FP(20)));
}

TEST_F(MafiaMatch, AMarkerOlderThanHalfASecondIsConsumedForATenthOfMaxHpAndAStun) {
    // The fixture opens the match in a state other than playing, so this test switches it over
    // itself.
    m.f().Global()->GameState = Sim::GameState::Playing;
    const EntityRef enemy = Spawn(V(0, 3), 2);
    struct Case {
        const char* Name;
        std::int64_t Age;  // raw
        bool Object;
        bool Consumed;
    };
    // Half a second is raw 32768, and the limit itself doesn't count: one raw unit more is the
    // first age that does. The last case is old enough and fails only because of its target type.
    const Case cases[] = {
        {"0.5 s is not older", 32768, false, false},
        {"older", 32769, false, true},
        {"an object target", 65536, true, false},
    };
    for (const Case& k : cases) {
        // The first case leaves its marker in place, which would otherwise still be there for the
        // second.
        m.f().ResolveList(C(enemy).Buffs()).Clear();
        m.f().Get<Sim::Health>(enemy)->Current = 1000;
        gApplied.clear();
        // The marker has 5 s to live, so its age is set through SubTime and not by letting time
        // pass.
        Sim::AddBuff(m.f(), C(enemy), BT::MafiaPassiveMarker, mafia, NullableFP(FP(5)), FP::Zero, 11300, 0, 0)->SubTime = FP::FromRaw(k.Age);
        Sim::DamageInfo hit(mafia, Sim::SkillType::PilotSkill1, enemy, k.Object ? Sim::CharacterType::Object : Sim::CharacterType{});
        Sim::Pilots::Get(Sim::PilotType::Mafia).OnHit(m.f(), C(mafia), *m.f().Get<Sim::Player>(mafia), hit);
        Sim::CharacterBuff* marker = nullptr;
        EXPECT_EQ(Sim::TryGetBuff(m.f(), C(enemy), BT::MafiaPassiveMarker, marker), !k.Consumed) << k.Name;
        // 1,000 x raw 6550 is 99.945, rounded up.
        EXPECT_EQ(m.f().Get<Sim::Health>(enemy)->Current, k.Consumed ? 900 : 1000) << k.Name;
        // The single recorded action is separate from the health loss above, as the recorder never
        // touches health.
        EXPECT_EQ(gApplied.size(), k.Consumed ? 1u : 0u) << k.Name;
    }
}

}  // namespace

}  // namespace mafia_test
