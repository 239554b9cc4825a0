// Pilots 122-124 casting their skills at each other in one match that rolls back and re-simulates
// every tick (check distance 15): the aura, ice shot and ice areas, the curving shot, wave and
// swimmer's passive, the chain bomb and the turret keep every peer's frame the same.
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
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace pilots122_to124_sync_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using combattest::V;

// One whole unit in raw fixed point with 16 fractional bits, so kOne / 5 is 13107 raw, close to
// 0.2.
constexpr std::int64_t kOne = 65536;
using unittest::R;

// The chain bomb's prototype is spelled out by hand with just a transform and a sub-object
// component; no collider is listed for it.
const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    unittest::ProjectilePrototype("CurveProjectile"),
    unittest::SubObjectPrototype("SnowQueen_IceArea", R"({"Type": "Box", "Extents": ["2", "1.75"]})"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Dryad_ChainBomb|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    unittest::SubObjectPrototype("Dryad_Turret", "1"),
});

// Every skill: grade 1, its events ids x 100 + 1 and + 2; the rows each script reads.
void InstallTables() {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    // The table slots are static and shared by the whole process, so what is installed here stays
    // visible to later tests until Tables::Clear runs.
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<BuffTableRow> buffs;
    for (std::int32_t id : {9, 103, 10602, 12200, 12201, 12202, 12299, 12300, 12302, 12400}) {
        BuffTableRow r;
        r.Id = id;
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<SkillTableRow> skills;
    std::vector<SkillEventTableRow> events;
    // Types and values are parallel lists: value i belongs to type i. The same values are written
    // to every level, so the skill's level makes no difference to the numbers, and each type gets
    // a buff duration of one second.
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
    for (std::int32_t id : {12201, 12202, 12301, 12302, 12401, 12402}) {
        SkillTableRow row;
        row.SkillID = id;
        row.Grade = 1;
        row.SkillGradeID = id * 10 + 1;
        row.Cooldown = R(4 * kOne);
        row.MarkerSize = R(3 * kOne);
        row.DistanceMax = R(5 * kOne);
        // The || chain binds tighter than ?:, so the three listed skills get a projectile row with
        // their own id and the other three get 0.
        row.ProjectileID = id == 12202 || id == 12301 || id == 12402 ? id : 0;
        // For skill 12201 this gives events 1220101 and 1220102, the ids that the event calls
        // below have to match.
        row.Event = {id * 100 + 1, id * 100 + 2};
        skills.push_back(row);
    }
    // The value is itself an event id held as a fixed-point number. 1220102 * 65536 is about 80
    // billion, past 32 bits, which is why the values are passed as 64-bit integers.
    event(1220101, {12299}, {1220102 * kOne});  // the aura names its pulse row
    event(1220102, {1}, {30 * kOne});
    event(1220201, {1, 12202}, {40 * kOne, 0});
    event(1220202, {103}, {kOne / 5});
    event(1230101, {1}, {40 * kOne});
    event(1230102, {10602}, {0});
    event(1230201, {1}, {30 * kOne});
    event(1230202, {12302}, {kOne / 2});
    event(1240101, {1, 9}, {40 * kOne, 0});
    event(1240201, {1}, {20 * kOne});
    event(1220002, {12201}, {0});        // the frost mark
    event(1230002, {103}, {kOne / 5});   // the swimmer's boost
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
    // Speed is given in whole units and scaled here, while life is already raw: 14 becomes 14 *
    // 65536, but one second has to be passed as kOne. Two of the rows carry a life time of 0, and
    // the third carries one second.
    auto projectile = [](std::int32_t id, Sim::ProjectileType type, std::int64_t speed, std::int64_t life) {
        ProjectileTableRow r;
        r.ID = id;
        r.Type = static_cast<std::int32_t>(type);
        r.Size.RawFP = kOne / 2;
        r.MoveSpeed.RawFP = speed * kOne;
        r.LifeTime.RawFP = life;
        return r;
    };
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{
        projectile(12202, Sim::ProjectileType::SnowQueen_Projectile, 12, 0), projectile(12301, Sim::ProjectileType::Siren_Projectile, 12, 0),
        projectile(12402, Sim::ProjectileType::DryadTurret_Projectile, 14, kOne)});
}

using unittest::Triggers;

using unittest::Caster;

// Skill ids are derived from the pilot's number, so pilot 122 gets skills 12201 and 12202, the ids
// that InstallTables fills in. Both robot skills get id 0, which leaves the robot out of the
// fight. The body from AddBody must already carry a Character, because the team and the passive
// are set on it after the Player is added.
EntityRef MakePlayer(Sim::Frame& f, FPVector2 at, std::int32_t team, Sim::PilotType pilot, Sim::RobotType robot) {
    const EntityRef e = unittest::AddBody(f, at);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = pilot;
    p.RobotType = robot;
    p.PilotLevel = 1;
    const std::int32_t pid = static_cast<std::int32_t>(pilot), rid = static_cast<std::int32_t>(robot);
    unittest::SetSlot(p.PilotSkill1, pid * 100 + 1, 1, Sim::SkillType::PilotSkill1);
    unittest::SetSlot(p.PilotSkill2, pid * 100 + 2, 1, Sim::SkillType::PilotSkill2);
    unittest::SetSlot(p.RobotSkill1, 0, 1, Sim::SkillType::RobotSkill1);
    unittest::SetSlot(p.RobotSkill2, 0, 1, Sim::SkillType::RobotSkill2);
    (void)rid;
    p.PilotPassive.CooldownTime = FP(3);
    p.RobotPassive.CooldownTime = FP(3);
    f.Add(e, p);
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    Sim::Character& ch = *f.Get<Sim::Character>(e);
    // Two of the passives carry an event row id as their value, 1220002 and 1230002, which must
    // exist in the event table. The third carries a plain fraction: 19661 raw is 0.3.
    const std::pair<BT, FP> passives[] = {{BT::SnowQueenPassive, FP(1220002)}, {BT::SirenPassiveCharging, FP(1230002)},
                                          {BT::DryadPassive, FP::FromRaw(19661)}};
    // Dividing the buff type by 100 gives the pilot it belongs to, so a type from 12200 to 12299
    // matches pilot 122 and a player receives just its own passive.
    for (const auto& [type, value] : passives)
        if (static_cast<std::int32_t>(type) / 100 == pid) Sim::AddBuff(f, ch, type, e, Sim::NullableFP(), value, static_cast<std::int32_t>(type), 1, 0);
    return e;
}

TEST(UnitsSync, Pilots122To124PassTheSyncTest) {
    Sim::RegisterAbilities();
    InstallTables();
    // The first function builds the starting frame and the second inspects the result. The three
    // players stand 2 units from the centre on separate teams, so each is an enemy of the other
    // two and well inside the 5-unit skill distance.
    unittest::RunSyncFight(
        kPrototypes,
        [](Sim::Frame& f) {
            MakePlayer(f, V(0, -2), 1, Sim::PilotType::SnowQueen, Sim::RobotType::RapidFire);
            MakePlayer(f, V(0, 2), 2, Sim::PilotType::Siren, Sim::RobotType::RapidFire);
            MakePlayer(f, V(-2, 0), 3, Sim::PilotType::Dryad, Sim::RobotType::RapidFire);
        },
        [](Sim::Frame& f) {
            EXPECT_GE(unittest::HurtCount(f), 2);
            // Every unit started each of its skills (the slots are never cooled down here).
            f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player* p) {
                // A cooldown above zero is the trace a started skill leaves in its slot, so
                // checking both slots proves that neither skill was skipped during the fight.
                for (const Sim::CharacterSkill* s : {&p->PilotSkill1, &p->PilotSkill2})
                    EXPECT_GT(s->Cooldown, FP::Zero) << "player " << e.Index << " skill " << s->ID;
            });
            EXPECT_GT(f.Global()->IncrementSubObjectId, 6);  // ice areas, chain bombs and turrets were made
        });
    Tables::Clear();
}

}  // namespace

}  // namespace pilots122_to124_sync_test
