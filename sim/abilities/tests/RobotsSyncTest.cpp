// Robots 205, 206, 208, 209 and 211 casting their skills at each other in one match that rolls
// back and re-simulates every tick (check distance 15): their scripts, projectiles, sub-objects
// and buffs keep every peer's frame the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Frame.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace robots_sync_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using combattest::V;
using unittest::R;

// One in raw fixed point with 16 fractional bits: 40 * kOne is 40.0 and kOne / 5 is 13107, a hair
// under 0.2. Its 64-bit type matters for 2080101 * kOne, which would overflow 32 bits.
constexpr std::int64_t kOne = 65536;

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    unittest::ProjectilePrototype("SharpshooterProjectile"),
    unittest::SubObjectPrototype("J3FF_BuffField", "0.5"),
});

// One robot of the match: its skills (grade 1 unless given), their events' actions and the
// passive buff it starts with.
struct RobotSpec {
    Sim::RobotType Type;
    std::int32_t Grade1;  // grade of skill 1
    std::vector<std::pair<std::int32_t, std::int64_t>> Skill1, Skill2;  // (type, raw value) of event 1
    std::int32_t Projectile1, Projectile2;
    Sim::ProjectileType Kind;  // of their projectiles
    BT Passive;
    // Raw, like the values in Skill1 and Skill2: MakeRobot hands it to FP::FromRaw, so it must
    // already be scaled by kOne.
    std::int64_t PassiveValue;
};

// InstallTables and MakeRobot both work from this list, so rows and slots agree on ids and grades.
// A projectile id of 0 means the skill has none. For a type numbered 208, Stealth's passive value
// is the id of its first skill's first event: 208 * 100 + 1 = 20801, then 20801 * 100 + 1 =
// 2080101.
std::vector<RobotSpec> Robots() {
    return {
        {Sim::RobotType::Marine, 1, {{1, 40 * kOne}, {20501, 5 * kOne}}, {{1, 30 * kOne}}, 0, 20502, Sim::ProjectileType::Straight,
         BT::MarinePassive, kOne / 5},
        {Sim::RobotType::Sharpshooter, 1, {{1, 40 * kOne}}, {{20602, 2 * kOne}}, 20601, 0, Sim::ProjectileType::Sharpshooter_Projectile,
         BT::SharpshooterPassive, kOne / 5},
        {Sim::RobotType::Stealth, 4, {{1, 30 * kOne}, {1, 20 * kOne}}, {{157, 0}, {1001, -kOne / 5}}, 0, 0, Sim::ProjectileType::Straight,
         BT::StealthPassiveReady, 2080101 * kOne},
        {Sim::RobotType::Medic, 4, {{1, 40 * kOne}}, {{103, kOne / 5}}, 20901, 0, Sim::ProjectileType::Straight, BT::MedicPassive, 0},
        {Sim::RobotType::J3FF, 1, {{1, 30 * kOne}}, {{103, kOne / 5}, {111, kOne / 5}}, 54, 0, Sim::ProjectileType::Straight, BT::J3FFPassive,
         kOne},
    };
}

// Fills the process-wide table slots from Robots(). Skill 20801 at grade 4, for example, gets the
// key 208014 and the events 2080101 and 2080102.
void InstallTables() {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<BuffTableRow> buffs;
    // Apart from type 1, the action types used in Robots() all have a row here: 103, 111, 157,
    // 1001, 20501 and 20602. A new buff action there needs its id added to this list.
    for (std::int32_t id : {103, 104, 111, 157, 1001, 20500, 20501, 20600, 20602, 20800, 20801, 20802, 20900, 21100}) {
        BuffTableRow r;
        r.Id = id;
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<SkillTableRow> skills;
    std::vector<SkillEventTableRow> events;
    std::vector<ProjectileTableRow> projectiles;
    // The columns are parallel: the same index in TypeID, EffectType, ValueLevel and BuffDuration
    // makes up one action, so a pass has to push to all four. Every level gets the same value, so
    // a skill's level does not change the numbers.
    auto event = [&](std::int32_t id, const std::vector<std::pair<std::int32_t, std::int64_t>>& actions) {
        SkillEventTableRow e;
        e.EventID = id;
        for (const auto& [type, value] : actions) {
            e.TypeID.push_back(type);
            e.EffectType.push_back(Enums::Effect{});
            for (auto& level : e.ValueLevel) level.push_back(R(value));
            e.BuffDuration.push_back(R(2 * kOne));
        }
        events.push_back(e);
    };
    auto skill = [&](std::int32_t id, std::int32_t grade, std::int32_t projectile, Sim::ProjectileType kind,
                     const std::vector<std::pair<std::int32_t, std::int64_t>>& actions) {
        SkillTableRow row;
        row.SkillID = id;
        row.Grade = static_cast<std::int16_t>(grade);
        row.SkillGradeID = id * 10 + grade;
        // Must stay above zero: Caster and the final check both read a cooldown of exactly zero as
        // a skill that was not started.
        row.Cooldown = R(4 * kOne);
        row.MarkerSize = R(2 * kOne);
        // The Caster casts at distance 4, inside this range of 2 to 5.
        row.DistanceMin = R(2 * kOne);
        row.DistanceMax = R(5 * kOne);
        row.ProjectileID = projectile;
        row.Event = {id * 100 + 1, id * 100 + 2};
        skills.push_back(row);
        // Both events of a skill carry the same actions, so a script that applies the second one
        // finds the same effects as under the first.
        event(id * 100 + 1, actions);
        event(id * 100 + 2, actions);
        if (projectile > 0) {
            ProjectileTableRow p;
            p.ID = projectile;
            p.Type = static_cast<std::int32_t>(kind);
            p.Size.RawFP = kOne / 2;
            p.MoveSpeed.RawFP = 12 * kOne;
            // Half a second at 12 units a second carries a projectile about 6 units, enough to
            // reach the centre from the farthest places of the ring, 5 units out.
            p.LifeTime.RawFP = kOne / 2;
            projectiles.push_back(p);
        }
    };
    for (const RobotSpec& r : Robots()) {
        const std::int32_t id = static_cast<std::int32_t>(r.Type);
        skill(id * 100 + 1, r.Grade1, r.Projectile1, r.Kind, r.Skill1);
        skill(id * 100 + 2, 1, r.Projectile2, r.Kind, r.Skill2);
    }
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::move(projectiles));
}

using unittest::Triggers;

// Each idle robot starts skill 1 or skill 2 (an unused one first, else by turn) towards the centre every tenth tick; every
// playing skill runs one tick; velocities carry the characters.
class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.RobotCaster") {}
    // Decides from the frame alone (tick number, entity index, cooldowns) and keeps nothing in the
    // object, so a tick simulated again makes the same choices.
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The players are gathered first, so that skills which add or remove entities do not run
        // inside the filter's own walk. The components are then looked up per player, and again
        // after a skill step, because a robot may be gone by then.
        std::vector<EntityRef> players;
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { players.push_back(e); });
        for (const EntityRef e : players) {
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            const auto* t = f.TryGet<lockstep::Transform2D>(e);
            if (!c || !p || !t || c->IsDead.Value) continue;
            if (c->CurrentSkillID == 0 && f.Number() % 10 == 0) {
                // A slot not used yet first (slots never cool down here), else by turn.
                const bool first = p->RobotSkill1.Cooldown == FP::Zero ||
                                   (p->RobotSkill2.Cooldown != FP::Zero && (f.Number() / 10 + e.Index) % 2 == 0);
                // With both slots used, tick 30 and index 3 give (3 + 3) % 2 = 0, skill 1; at tick
                // 40 the sum is 7 and skill 2 follows. With only skill 1 used, the first half of
                // the test fails, the second half finds a zero cooldown, and skill 2 is taken.
                Sim::CharacterSkill& slot = first ? p->RobotSkill1 : p->RobotSkill2;
                const FPVector2 aim = FPVector2{} - t->Position;
                if (slot.ID > 0) Sim::EnterSkill(f, *c, slot, Sim::Utilities::GetAngle(aim), FP(4));
            }
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) Sim::Update(f, *again);
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) {
                if (auto* tr = f.TryGet<lockstep::Transform2D>(e)) tr->Position += again->Velocity * f.DeltaTime();
                // Cleared once applied, so a velocity set by a skill moves the character for that
                // tick and does not add up over later ones.
                again->Velocity = FPVector2{};
            }
        }
    }
};

// Adds the body first, then the player with its slots already filled, and last the team and the
// passive buff, which both need the character component to be in the frame.
EntityRef MakeRobot(Sim::Frame& f, FPVector2 at, std::int32_t team, const RobotSpec& spec) {
    const EntityRef e = unittest::AddBody(f, at);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.RobotType = spec.Type;
    p.PilotLevel = 1;
    const std::int32_t id = static_cast<std::int32_t>(spec.Type);
    unittest::SetSlot(p.RobotSkill1, id * 100 + 1, spec.Grade1, Sim::SkillType::RobotSkill1);
    unittest::SetSlot(p.RobotSkill2, id * 100 + 2, 1, Sim::SkillType::RobotSkill2);
    p.RobotPassive.CooldownTime = FP(3);
    f.Add(e, p);
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    // The robot is the source of its own passive, which gets no duration; its skill id ends in 00,
    // such as 20500 beside the skills 20501 and 20502.
    Sim::AddBuff(f, *f.Get<Sim::Character>(e), spec.Passive, e, Sim::NullableFP(), FP::FromRaw(spec.PassiveValue), id * 100, 1, 0);
    return e;
}

TEST(RobotsSync, TheRobotsPassTheSyncTest) {
    Sim::RegisterAbilities();
    // The tables have to be in place before the fight starts, since MakeRobot and the Caster use
    // skills whose ids refer to them.
    InstallTables();
    unittest::SyncFightOptions options;
    options.MakeCaster = [] { return std::make_unique<Caster>(); };
    unittest::RunSyncFight(
        kPrototypes,
        [](Sim::Frame& f) {
            const std::vector<RobotSpec> robots = Robots();
            // Two of each robot, on a ring around the centre, every one its own team.
            const FPVector2 ring[] = {V(0, -3), V(0, 3), V(-3, 0), V(3, 0), V(-2, -2), V(2, 2), V(-2, 2), V(2, -2), V(0, -5), V(0, 5)};
            // Counts robots, not specs: five specs placed twice give k from 0 to 9, one for each
            // place of the ring. The second Sharpshooter is k = 3, so it stands at (3, 0) in team
            // 4.
            std::int32_t k = 0;
            for (const RobotSpec& r : robots)
                for (int twice = 0; twice < 2; ++twice, ++k) MakeRobot(f, ring[k % 10], k + 1, r);
        },
        [](Sim::Frame& f) {
            EXPECT_GE(unittest::HurtCount(f), 2);
            // Every robot started both of its skills (a start leaves a cooldown, which the Medic's
            // passive may cut below zero).
            f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player* p) {
                for (const Sim::CharacterSkill* s : {&p->RobotSkill1, &p->RobotSkill2})
                    EXPECT_NE(s->Cooldown, FP::Zero) << "player " << e.Index << " skill " << s->ID;
            });
        },
        std::move(options));
    // The table slots are static, so rows left behind would be seen by the next test in the
    // process.
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace robots_sync_test
