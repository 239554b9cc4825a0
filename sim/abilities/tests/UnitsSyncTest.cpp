// Pilots 102-104 and robot 202 casting their skills at each other in one match that rolls back
// and re-simulates every tick (check distance 15): their scripts, projectiles, sub-objects and
// buffs keep every peer's frame the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Frame.h"
#include "tables/BuffTables.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace units_sync_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using combattest::V;

// Runs three pilots, all in robot 202, through the shared sync fight with its default options: 240
// ticks, the trigger pass, sub-objects and a team dictionary. InstallTables generates skill,
// event, buff and projectile rows from a compact list, and MakePlayer derives slot ids from the
// unit numbers by the same scheme, so the two must change together. Tables have to be installed
// before the fight starts, because placing the players already adds their passive buffs. The
// closing checks show that skills were really used and did damage.
constexpr std::int64_t kOne = 65536;
using unittest::R;

// The two sub-objects written out as JSON have no collider; SubObjectPrototype would always give
// them one and so let the trigger pass see them.
const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    unittest::ProjectilePrototype("CurveProjectile"),
    unittest::ProjectilePrototype("TurtleBomb"),
    unittest::ProjectilePrototype("ClusterProjectile"),
    unittest::ProjectilePrototype("VampireBoomerang"),
    unittest::SubObjectPrototype("ZazivUrov_Trap", "1.8"),
    unittest::SubObjectPrototype("ZazivUrov_Cluster", "1.8"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/VampireBloodZone|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    unittest::SubObjectPrototype("Cannoneer_EMP", "0.5"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/CircularFillingRange|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// Every skill: grade 1, its events ids x 100 + 1 (and + 2), an Attack of 40 and a second action.
void InstallTables() {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<BuffTableRow> buffs;
    for (std::int32_t id : {103, 104, 158, 10200, 10201, 10299, 10300, 10302, 10400, 10401, 20200, 20201}) {
        BuffTableRow r;
        r.Id = id;
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    struct SkillSpec {
        std::int32_t Id, Projectile, Second;  // the second action's type
    };
    // A projectile of 0 means the skill names none; each other number needs a row in the
    // projectile table below. MakePlayer puts 10381 and 10382 in no slot.
    const SkillSpec specs[] = {{10201, 0, 104},     {10202, 0, 104},     {10301, 10301, 1}, {10381, 10301, 1},   {10302, 10302, 103},
                               {10382, 10302, 103}, {10401, 10401, 1},   {10402, 0, 1},     {20201, 20201, 1},   {20202, 0, 158}};
    std::vector<SkillTableRow> skills;
    std::vector<SkillEventTableRow> events;
    // Types and values pair up by position, so both lists need the same length. The values are raw
    // and go into every level alike, and each action gets a duration of 1.
    auto event = [&](std::int32_t id, std::vector<std::int32_t> types, std::vector<std::int64_t> values) {
        SkillEventTableRow e;
        e.EventID = id;
        e.TypeID = types;
        e.EffectType = std::vector(types.size(), Enums::Effect{});
        for (auto& level : e.ValueLevel)
            for (std::int64_t v : values) level.push_back(R(v));
        e.BuffDuration = std::vector(types.size(), R(kOne));
        events.push_back(e);
    };
    for (const SkillSpec& s : specs) {
        SkillTableRow row;
        row.SkillID = s.Id;
        row.Grade = 1;
        // For skill 10201 this gives grade id 102011 and the events 1020101 and 1020102.
        row.SkillGradeID = s.Id * 10 + 1;
        row.Cooldown = R(4 * kOne);
        row.MarkerSize = R(kOne);
        row.DistanceMax = R(5 * kOne);
        row.ProjectileID = s.Projectile;
        row.Event = {s.Id * 100 + 1, s.Id * 100 + 2};
        skills.push_back(row);
        // The second action gets 0.2 whatever its type, so where Second is 1 it is one more
        // attack, of only 0.2.
        event(s.Id * 100 + 1, {1, s.Second}, {40 * kOne, kOne / 5});
        event(s.Id * 100 + 2, {103, 10302}, {kOne / 5, 0});
    }
    event(1020002, {2}, {50 * kOne});   // Frank's passive row
    event(1040002, {2}, {50 * kOne});   // Vampire's drain
    event(2020002, {103}, {kOne / 5});  // the Cannoneer's passive row
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
    // Speed is given in whole units and scaled here, unlike the raw numbers used elsewhere: 10
    // becomes 655360. Every projectile has size 0.5.
    auto projectile = [](std::int32_t id, Sim::ProjectileType type, std::int64_t speed, std::int32_t penetrate) {
        ProjectileTableRow r;
        r.ID = id;
        r.Type = static_cast<std::int32_t>(type);
        r.Size.RawFP = kOne / 2;
        r.MoveSpeed.RawFP = speed * kOne;
        r.PenetrateType = penetrate;
        return r;
    };
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{
        projectile(10301, Sim::ProjectileType::ZazivurovTurtleBomb, 10, 0), projectile(10302, Sim::ProjectileType::ZazivurovCluster, 12, 0),
        projectile(29, Sim::ProjectileType::ZazivurovCluster, 8, 0), projectile(10401, Sim::ProjectileType::VampireBat, 10, 1),
        projectile(20201, Sim::ProjectileType::CurveBySpeed, 14, 0)});
    ConfigTableRow pi;
    pi.ID = "FrankPi";
    pi.Value = R(2 * kOne);
    rk::tables::TableSlot<ConfigTable>::value = std::make_shared<const ConfigTable>(std::vector<ConfigTableRow>{pi});
}

using unittest::Triggers;

using unittest::Caster;

EntityRef MakePlayer(Sim::Frame& f, FPVector2 at, std::int32_t team, Sim::PilotType pilot, Sim::RobotType robot) {
    // The body starts at its full 100000 health, far above the attacks of 40, so fighters should
    // last the whole run and HurtCount can compare with Max.
    const EntityRef e = unittest::AddBody(f, at);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = pilot;
    p.RobotType = robot;
    p.PilotLevel = 1;
    const std::int32_t pid = static_cast<std::int32_t>(pilot), rid = static_cast<std::int32_t>(robot);
    // Pilot 102 gets skills 10201 and 10202. A robot other than 202 would get id 0, an empty slot
    // that the caster does not start.
    unittest::SetSlot(p.PilotSkill1, pid * 100 + 1, 1, Sim::SkillType::PilotSkill1);
    unittest::SetSlot(p.PilotSkill2, pid * 100 + 2, 1, Sim::SkillType::PilotSkill2);
    unittest::SetSlot(p.RobotSkill1, rid == 202 ? 20201 : 0, 1, Sim::SkillType::RobotSkill1);
    unittest::SetSlot(p.RobotSkill2, rid == 202 ? 20202 : 0, 1, Sim::SkillType::RobotSkill2);
    p.PilotPassive.CooldownTime = FP(3);
    p.RobotPassive.CooldownTime = FP(3);
    f.Add(e, p);
    // Needs the character already in the frame and the team dictionary that RunSyncFight sets up
    // before it places the fighters.
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    Sim::Character& ch = *f.Get<Sim::Character>(e);
    const std::pair<BT, std::int32_t> passives[] = {{BT::FrankPassiveReady, 1020002}, {BT::ZazivurovPassive, 0},
                                                    {BT::VampirePassiveReady, 1040002}, {BT::CannoneerPassiveReady, 2020002}};
    for (const auto& [type, eventId] : passives) {
        // Dividing a buff type by 100 gives its unit: 10200 gives 102, a pilot, and 20200 gives
        // 202, the robot. Each player here therefore gets its pilot's passive and the robot's.
        const bool mine = static_cast<std::int32_t>(type) / 100 == pid || static_cast<std::int32_t>(type) / 100 == rid;
        if (mine) Sim::AddBuff(f, ch, type, e, Sim::NullableFP(), FP(eventId), static_cast<std::int32_t>(type), 1, 0);
    }
    return e;
}

TEST(UnitsSync, Pilots102To104AndRobot202PassTheSyncTest) {
    Sim::RegisterAbilities();
    InstallTables();
    unittest::RunSyncFight(
        kPrototypes,
        [](Sim::Frame& f) {
            // The caster aims at the centre from 6 units away, so the two players on the vertical
            // axis fire towards each other, while the third fires across their line.
            MakePlayer(f, V(0, -6), 1, Sim::PilotType::Frank, Sim::RobotType::Cannoneer);
            MakePlayer(f, V(0, 6), 2, Sim::PilotType::Zazivurov, Sim::RobotType::Cannoneer);
            MakePlayer(f, V(-6, 0), 3, Sim::PilotType::Vampire, Sim::RobotType::Cannoneer);
        },
        [](Sim::Frame& f) {
            EXPECT_GE(unittest::HurtCount(f), 2);
            // Every unit started each of its skills (the slots are never cooled down here).
            f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player* p) {
                // A cooldown above zero serves as the mark that a skill was started. The caster
                // relies on it too, preferring slots still at zero, which lets all four get a
                // turn. A system that lowers cooldowns would break both.
                for (const Sim::CharacterSkill* s : {&p->PilotSkill1, &p->PilotSkill2, &p->RobotSkill1, &p->RobotSkill2})
                    EXPECT_GT(s->Cooldown, FP::Zero) << "player " << e.Index << " skill " << s->ID;
            });
            EXPECT_GT(f.Global()->IncrementSubObjectId, 10);  // mines, zones, EMPs and markers were made
        });
    Tables::Clear();
}

}  // namespace

}  // namespace units_sync_test
