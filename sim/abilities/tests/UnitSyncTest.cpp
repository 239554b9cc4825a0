// The Guardian, the Werewolf, the Succubus and the Hook fight each other under the sync test
// (every tick rolled back and simulated again, check distance 15): their skills, passives,
// buffs and projectiles keep all their state in the frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Input.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace unit_sync_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;

// Plays a 150-tick fight between four fighters; the sync session fails the test at the first tick
// whose re-simulation differs. InstallTables fills the process-wide table slots, AddFighter builds
// each fighter in the first frame, and on every tick Caster starts and advances skills before the
// projectile system runs. The skill ids set in AddFighter must match rows from InstallTables, as
// must the projectile ids those rows name. At the end the last verified frame is checked for
// damage and passives, since a fight in which nothing happens could also pass the rollback check.
const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
});
constexpr std::int32_t kParrotRow = 7, kCharmRow = 8;

using Action = unittest::EventAction;
SkillEventTableRow Event(std::int32_t id, const std::vector<Action>& actions) { return unittest::EventRow(id, actions); }
// The grade id is skill id x 10 + grade: 203014 becomes skill 20301 at grade 4. Sizes and
// distances are raw fixed-point numbers where 65536 is 1, so the cooldown and the minimum distance
// are both 1.
SkillTableRow Skill(std::int32_t gradeId, std::vector<std::int32_t> events, std::int64_t markerSize, std::int64_t distanceMax,
                    std::int32_t projectile = 0) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown.RawFP = 65536;
    r.MarkerSize.RawFP = markerSize;
    r.DistanceMin.RawFP = 65536;
    r.DistanceMax.RawFP = distanceMax;
    r.ProjectileID = projectile;
    r.Event = std::move(events);
    return r;
}

void InstallTables() {
    const std::int64_t one = 65536;
    // Each action is a type, a raw value and a raw duration: {111, 13107, 3 * one} is type 111
    // with about 0.2 and a duration of 3. No skill lists row 2030002; AddFighter passes its id to
    // the Guardian's passive buff instead.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(2030002, {{111, 13107, 3 * one}}),
        Event(2030101, {{1, 40 * one, 0}}), Event(2030102, {{102, 9830, 4 * one}}),
        Event(2030201, {{1, 30 * one, 0}, {165, 26214, 2 * one}}), Event(2030202, {{111, 6553, 3 * one}}),
        Event(1050101, {{1, 50 * one, 0}}), Event(1050102, {{1, 20 * one, 0}}),
        Event(1050201, {{1, 30 * one, 0}}), Event(1050202, {{103, 13107, 2 * one}}),
        Event(1060101, {{1, 20 * one, 0}}), Event(1060102, {{2, 10 * one, 0}}), Event(1060103, {{103, 9830, 2 * one}}),
        Event(1060201, {{1, 30 * one, 0}, {10602, 13107, one}}),
        Event(1070101, {{1, 40 * one, 0}}), Event(1070201, {{1, 30 * one, 0}, {10701, 6553, 2 * one}}),
    });
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
        Skill(203014, {2030101, 2030102}, 2 * one, 3 * one), Skill(203020, {2030201, 2030202}, 3 * one, 3 * one),
        Skill(105011, {1050101, 1050102}, 3 * one / 2, 6 * one), Skill(105021, {1050201, 1050202}, 4 * one, 4 * one),
        Skill(106011, {1060101, 1060102, 1060103}, 60 * one, 4 * one), Skill(106021, {1060201}, one, 8 * one, kCharmRow),
        Skill(107011, {1070101}, one, 8 * one, kParrotRow), Skill(107021, {1070201}, 2 * one, 2 * one),
    });
    ProjectileTableRow parrot;
    parrot.ID = kParrotRow;
    parrot.Type = static_cast<std::int32_t>(Sim::ProjectileType::HookParrot);
    parrot.Size.RawFP = one / 4;
    parrot.LifeTime.RawFP = one;
    parrot.MoveSpeed.RawFP = 8 * one;
    // Starts as a copy of the parrot row, so an edit to the size, life time or speed above changes
    // both projectiles. Speed 8 x life time 1 gives 8, the DistanceMax of the two skills that name
    // them.
    ProjectileTableRow charm = parrot;
    charm.ID = kCharmRow;
    charm.Type = static_cast<std::int32_t>(Sim::ProjectileType::Straight);
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{parrot, charm});
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::ReduceDamage, BT::BonusDamage, BT::MoveSpeedUp, BT::MoveSpeedDown, BT::DelayedLerpMoveSpeedDown,
                    BT::GuardianPassiveReady, BT::GuardianPassiveCharging, BT::GuardianSkill1_State, BT::WerewolfPassiveReady,
                    BT::WerewolfPassiveActive, BT::WerewolfPassiveCharging, BT::SuccubusPassiveReady, BT::SuccubusPassiveCharging,
                    BT::Fascination, BT::HookSkill2_TicktockStack, BT::HookSkill2_AttackState}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
}

// Every 12 ticks each fighter not playing a skill aims at the next one and starts one of its two
// skills in turn; then every fighter's skill time line runs, as the player system does.
class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.Caster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // Entities are gathered before any skill runs, so components a skill adds or removes
        // cannot disturb the filter's walk. The list is local and the class has no fields of its
        // own: a re-run tick decides from the frame alone and so repeats its choices.
        std::vector<EntityRef> fighters;
        f.FilterWithoutCulling<Sim::Character, Sim::Player>().Each([&](EntityRef e, Sim::Character*, Sim::Player*) { fighters.push_back(e); });
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            Sim::Character* c = f.TryGet<Sim::Character>(fighters[i]);
            Sim::Player* p = f.TryGet<Sim::Player>(fighters[i]);
            if (!c || !p || c->IsDead) continue;
            // The index staggers the starts: fighter 0 gets its turn on ticks 12, 24 and so on,
            // fighter 1 on 13 and 25. A fighter still playing a skill loses that turn and waits 12
            // more ticks.
            if (f.Number() % 12 == static_cast<std::int32_t>(i) && !Sim::IsSkillPlaying(*c)) {
                const bool robot = p->RobotType == Sim::RobotType::Guardian;
                // Ticks 12 to 23 give 1, the second skill; ticks 24 to 35 give 2, the first one
                // again.
                const bool second = (f.Number() / 12) % 2 == 1;
                Sim::CharacterSkill& slot = robot ? (second ? p->RobotSkill2 : p->RobotSkill1) : (second ? p->PilotSkill2 : p->PilotSkill1);
                // The last fighter wraps round to the first. The target may already be dead, as
                // only the caster is checked for that.
                const EntityRef next = fighters[(i + 1) % fighters.size()];
                const auto* from = f.TryGet<lockstep::Transform2D>(fighters[i]);
                const auto* to = f.TryGet<lockstep::Transform2D>(next);
                const FP angle = from && to ? Sim::Utilities::GetAngle(to->Position - from->Position) : FP::Zero;
                const FP distance = from && to ? FPVector2::Distance(from->Position, to->Position) : FP(2);
                if (slot.ID > 0) Sim::EnterSkill(f, *c, slot, angle, distance);
            }
            // Fetched again because EnterSkill may have changed the entity's components. A skill
            // started above thus gets its first update in the same tick.
            if ((c = f.TryGet<Sim::Character>(fighters[i])) != nullptr) Sim::Update(f, *c);
        }
    }
};

void AddFighter(Sim::Frame& f, FPVector2 at, std::int32_t team, Sim::PilotType pilot, Sim::RobotType robot) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.Team = team;
    c.MoveSpeed = FP(4);
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    f.Add(e, c);
    Sim::Health h;
    h.Base = h.Max = 3000;
    h.Current = 1000;  // a third: the first blows bring the passives into play
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PilotType = pilot;
    p.RobotType = robot;
    p.Shield = p.MaxShield = 60;
    f.Add(e, p);
    // From here on the components stored in the frame are changed, not the locals above, and
    // AddBuff finds the buff list already allocated.
    Sim::Player& player = *f.Get<Sim::Player>(e);
    Sim::Character& character = *f.Get<Sim::Character>(e);
    const std::int32_t unit = robot == Sim::RobotType::Guardian ? 203 : static_cast<std::int32_t>(pilot);
    if (robot == Sim::RobotType::Guardian) {
        Sim::Set(f, player.RobotSkill1, Sim::SkillType::RobotSkill1, 20301, 4, 1);
        Sim::Set(f, player.RobotSkill2, Sim::SkillType::RobotSkill2, 20302, 0, 1);
        player.RobotPassive.CooldownTime = FP(2);
        // The passive starts out ready, with no duration given. 2030002 is an event row id carried
        // as a whole fixed-point number, not an amount.
        Sim::AddBuff(f, character, BT::GuardianPassiveReady, e, Sim::NullableFP(), FP(2030002), 20300, 0, 0);
    } else {
        Sim::Set(f, player.PilotSkill1, Sim::SkillType::PilotSkill1, unit * 100 + 1, 1, 1);
        Sim::Set(f, player.PilotSkill2, Sim::SkillType::PilotSkill2, unit * 100 + 2, 1, 1);
        player.PilotPassive.CooldownTime = FP(3);
        // Any pilot other than the Werewolf and the Succubus falls through to the Hook's passive,
        // so a new unit needs its own case here.
        const BT ready = pilot == Sim::PilotType::Werewolf ? BT::WerewolfPassiveReady
                         : pilot == Sim::PilotType::Succubus ? BT::SuccubusPassiveReady
                                                             : BT::HookPassiveReady;
        Sim::AddBuff(f, character, ready, e, Sim::NullableFP(), FP::FromRaw(6553), unit * 100, 0, 0);
    }
}

TEST(UnitSync, FourUnitsFightUnderTheSyncTest) {
    Sim::RegisterAbilities();
    InstallTables();
    unittest::SyncFightOptions options;
    options.Ticks = 150;
    // No team dictionary is needed because AddFighter writes the character's Team field directly.
    // The caster has to be replaced too: the shared one aims at the centre, not at the next
    // fighter.
    options.Triggers = options.SubObjects = options.Teams = false;
    options.MakeCaster = [] { return std::make_unique<Caster>(); };
    // A failed ASSERT inside leaves only RunSyncFight: the checks below are then skipped, but the
    // clean-up after the call still runs.
    unittest::RunSyncFight(
        kPrototypes,
        [](Sim::Frame& f) {
            AddFighter(f, V(0, 0), 1, Sim::PilotType::Medusa, Sim::RobotType::Guardian);
            AddFighter(f, V(2, 0), 2, Sim::PilotType::Werewolf, Sim::RobotType::RapidFire);
            AddFighter(f, V(0, 2), 3, Sim::PilotType::Succubus, Sim::RobotType::RapidFire);
            AddFighter(f, V(2, 2), 4, Sim::PilotType::Hook, Sim::RobotType::RapidFire);
        },
        [](Sim::Frame& f) {
            // The fight happened: the fighters took damage (they start at a third of their HP).
            int hurt = 0;
            f.FilterWithoutCulling<Sim::Character, Sim::Health>().Each([&](EntityRef, Sim::Character* c, Sim::Health* h) {
                // Compared with the starting 1000, not with Max: the shared HurtCount would count
                // all four from the start, as they begin at 1000 of 3000. A fighter healed back to
                // 1000 or more is not counted.
                hurt += h->Current < 1000 || c->IsDead;
            });
            EXPECT_GE(hurt, 3);
            // and the passives went round: the Guardian's shield broke (its buff is on), the Werewolf
            // healed and the Succubus cast, both now recharging.
            auto holds = [&](BT type) {
                bool found = false;
                f.FilterWithoutCulling<Sim::Character>().Each([&](EntityRef, Sim::Character* c) {
                    // Looks through the buffs of all characters, whoever holds them, and only in
                    // the last frame: a buff that ran out earlier is not found, so changing the
                    // tick count or a duration can change the result.
                    for (const Sim::CharacterBuff& b : f.ResolveList(c->Buffs())) found = found || b.Type == type;
                });
                return found;
            };
            EXPECT_TRUE(holds(BT::ReduceDamage));
            EXPECT_TRUE(holds(BT::WerewolfPassiveCharging) || holds(BT::WerewolfPassiveActive));
            EXPECT_TRUE(holds(BT::SuccubusPassiveCharging));
            EXPECT_TRUE(holds(BT::HookSkill2_TicktockStack));
        },
        std::move(options));
    // The table slots outlive the test, so they are emptied for whatever test runs next in this
    // process.
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace unit_sync_test
