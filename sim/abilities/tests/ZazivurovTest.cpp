/*
 * Checks Zazivurov's kit on small matches: the counter that enhances every third skill use, the
 * ring of mines and the traps they turn into, and the turtle bomb with its clusters. The fixture
 * plays a skill tick by tick without moving projectiles and offers a separate step that moves
 * them, so throwing and flying can be examined apart. Skill slots are passed by value, which lets
 * a test play the enhanced ids without working the counter up first. The final tests drop or
 * change table rows and check that the skills still finish. Each fixture reinstalls the global
 * tables when built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace zazivurov_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Zaz = Sim::Pilots::Zazivurov;
using combattest::V;

constexpr std::int64_t kOne = 65536;
// Starting hit points of every unit here. The bomb's 100 leaves 900, so a hit and a miss are easy
// to tell apart and nobody dies.
constexpr std::int32_t kHP = 1000;
using unittest::R;

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("TurtleBomb"),
    unittest::ProjectilePrototype("ClusterProjectile"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/ZazivUrov_Trap|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/ZazivUrov_Cluster|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// Events: the bomb's and the mines' Attack 100; the self row of skill 2: MoveSpeedUp 0.2 for 3 s
// and the effect buff for 2.5 s.
constexpr std::int32_t kBombEvent = 1030101, kMineEvent = 1030201, kSelfEvent = 1030202;
// Ids of projectile rows. They have the same numbers as the two normal skills but live in another
// table, so a 10301 must be read by the field it is assigned to.
constexpr std::int32_t kBombRow = 10301, kMineRow = 10302;

// The three lists run in parallel: entry i of types, values and durations together describe one
// action. The values are copied into every level, so the level of a slot does not change a result.
SkillEventTableRow Event(std::int32_t id, std::vector<std::int32_t> types, std::vector<std::int64_t> values, std::vector<std::int64_t> durations) {
    SkillEventTableRow e;
    e.EventID = id;
    e.TypeID = types;
    e.EffectType = std::vector(types.size(), Enums::Effect{});
    for (auto& level : e.ValueLevel)
        for (std::int64_t v : values) level.push_back(R(v));
    for (std::int64_t d : durations) e.BuffDuration.push_back(R(d));
    return e;
}

void InstallTables() {
    std::vector<BuffTableRow> buffs;
    // Rows for the passive, the effect buff and the speed-up, the buffs these tests add or look
    // for.
    for (BT type : {BT::ZazivurovPassive, BT::ZazivurovSkill2Effect, BT::MoveSpeedUp}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<SkillTableRow> skills;
    // Normal and enhanced ids of both skills. The last digit tells them apart: 10301 and 10381 end
    // in 1 and are bombs, 10302 and 10382 end in 2 and are mines. The grade id appends the grade,
    // 10301 giving 103011.
    for (std::int32_t id : {10301, 10381, 10302, 10382}) {
        SkillTableRow s;
        s.SkillID = id;
        s.Grade = 1;
        s.SkillGradeID = id * 10 + 1;
        s.Cooldown = R(8 * kOne);
        const bool bomb = id % 10 == 1;
        s.ProjectileID = bomb ? kBombRow : kMineRow;
        // For the mines the order matters to a reader: the attack the mines carry comes first, the
        // row for the caster herself second.
        s.Event = bomb ? std::vector<std::int32_t>{kBombEvent} : std::vector<std::int32_t>{kMineEvent, kSelfEvent};
        skills.push_back(s);
    }
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    // The self row holds two actions, and the second one's 2.5 s is the time the effect buff must
    // take over. Its type 10302 is an event type here, not the skill with that number.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kBombEvent, {1}, {100 * kOne}, {0}), Event(kMineEvent, {1}, {100 * kOne}, {0}),
        Event(kSelfEvent, {103, 10302}, {kOne / 5, 0}, {3 * kOne, 5 * kOne / 2})});
    // Speed is given in whole units a second and scaled to raw here; the size is 0.5 for every
    // row.
    auto projectile = [](std::int32_t id, Sim::ProjectileType type, std::int64_t speed) {
        ProjectileTableRow r;
        r.ID = id;
        r.Type = static_cast<std::int32_t>(type);
        r.Size.RawFP = kOne / 2;
        r.MoveSpeed.RawFP = speed * kOne;
        return r;
    };
    // Row 29 belongs to no skill row. It is the projectile of the clusters that an enhanced bomb
    // splits into.
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{
        projectile(kBombRow, Sim::ProjectileType::ZazivurovTurtleBomb, 10), projectile(kMineRow, Sim::ProjectileType::ZazivurovCluster, 12),
        projectile(29, Sim::ProjectileType::ZazivurovCluster, 8)});
}

// Zazivurov (team 1 at (-6, -8), facing +y) with her passive counter.
struct ZazDuel : unittest::UnitMatch {
    // The dress function has to be set before Spawn, as the player is created with it, and the
    // tables have to be in place before the match opens.
    ZazDuel() {
        body.HP = kHP;
        body.Dress = [](Sim::Player& p) {
            p.PlayerRef = Sim::kNoPlayerRef;
            p.PilotType = Sim::PilotType::Zazivurov;
            // Fills both slots alike with the normal ids. Only the skill type differs, so it is
            // set separately after the loop.
            for (auto [slot, id] : {std::pair{&p.PilotSkill1, 10301}, std::pair{&p.PilotSkill2, 10302}}) {
                slot->ID = id;
                slot->Grade = 1;
                slot->Level = 1;
                slot->CooldownTime = FP(8);
            }
            p.PilotSkill1.Type = Sim::SkillType::PilotSkill1;
            p.PilotSkill2.Type = Sim::SkillType::PilotSkill2;
        };
        m.db.LoadJson(kPrototypes);
        InstallTables();
        Open({.Teams = true, .Verified = false});
        zaz = Spawn(V(-6, -8), 1, true);
    }
    EntityRef zaz;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = false) {
        // The unit is created with team 0 and gets its real team at the end of this function,
        // after the passive.
        const EntityRef e = AddUnit(at, 0, player);  // the passive comes before the team
        // The display flag starts switched on, so that the first test can see Initialize switch it
        // off.
        if (player) Sim::AddBuff(m.f(), C(e), BT::ZazivurovPassive, e, Sim::NullableFP(), FP::Zero, 10300, 0, 0)->IsActiveEffectDisplay = true;
        Sim::SetTeam(m.f(), C(e), team);
        return e;
    }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(zaz); }
    // Needs the passive on the unit, which Spawn gives to every player. It looks the buff up on
    // each call, so a check sees the present counter.
    Sim::CharacterBuff& Passive() {
        Sim::CharacterBuff* b = nullptr;
        Sim::TryGetBuff(m.f(), C(zaz), BT::ZazivurovPassive, b);
        return *b;
    }
    // Returns a list of references taken at this moment. Callers can then update or destroy
    // projectiles without disturbing a running filter.
    std::vector<EntityRef> Projectiles() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile*) { out.push_back(e); });
        return out;
    }
    std::vector<EntityRef> SubObjects() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject*) { out.push_back(e); });
        return out;
    }
    // One tick of the projectile system.
    void MoveProjectiles() {
        // Walks a list taken beforehand, so clusters born from a bomb in this step wait for the
        // next one before they move.
        for (const EntityRef e : Projectiles()) {
            // An earlier update in the same step may have taken something away, so both components
            // are checked and not assumed.
            Sim::Projectile* p = m.f().TryGet<Sim::Projectile>(e);
            lockstep::Transform2D* t = m.f().TryGet<lockstep::Transform2D>(e);
            if (p && t) Sim::Projectiles::Get(p->Type).OnUpdate(m.f(), e, *p, *t);
        }
        // Commits after all updates. Until then, the end of a bomb or a mine is not relied on by
        // the callers that count projectiles.
        m.f().CommitDestroys();
    }
    // Plays the skill of the slot from its start; after(ms) runs behind every tick. Returns the
    // millisecond of the tick that ended it (-1: still playing after limit ticks).
    template <typename After>
    std::int32_t Play(Sim::CharacterSkill slot, FP angle, FP distance, int limit, After after) {
        // The slot is a copy, so the id being played stays as it was even when the counter swaps
        // the player's own slots during the skill.
        Sim::EnterSkill(m.f(), C(zaz), slot, angle, distance);
        for (int tick = 0; tick < limit; ++tick) {
            // Worked out before the update, because the last update ends the skill and its time
            // can no longer be read afterwards. The first tick gives 2184 raw, or 33 ms.
            const std::int32_t ms = Sim::Utilities::ToMilliseconds(C(zaz).CurrentSkillTime + m.f().DeltaTime());
            Sim::Update(m.f(), C(zaz));
            after(ms);
            // A current skill id of 0 marks the end. The callback has already run by then, so it
            // sees the final tick too.
            if (C(zaz).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
};

// ---- the passive ----

TEST(Zazivurov, EveryThirdUseOfEitherSkillIsEnhancedAndTheEnhancedUseRestoresTheNormalIds) {
    ZazDuel d;
    // Initialize must switch the display off, because nothing is enhanced at the start.
    Zaz().Initialize(d.m.f(), d.C(d.zaz), d.P());
    EXPECT_FALSE(d.Passive().IsActiveEffectDisplay.Value);
    d.P().PilotSkill1.Cooldown = FP::_0_5;  // a running cooldown survives the swaps
    // The state expected after each counted use. The ids swap after the second use, so it is the
    // third that is played enhanced, and counting that one sets the counter back to 0.
    struct Step {
        std::int32_t Counter, Skill1, Skill2;
        bool Display;
    };
    const Step steps[] = {{1, 10301, 10302, false}, {2, 10381, 10382, true}, {0, 10301, 10302, false}, {1, 10301, 10302, false}};
    for (const Step& s : steps) {
        Zaz::OnZazivurovSkillSwitch(d.m.f(), d.C(d.zaz), d.P());
        EXPECT_EQ(d.Passive().SubValue, s.Counter);
        EXPECT_EQ(d.P().PilotSkill1.ID, s.Skill1);
        EXPECT_EQ(d.P().PilotSkill2.ID, s.Skill2);
        EXPECT_EQ(d.Passive().IsActiveEffectDisplay.Value, s.Display);
        // The swap changes the id in place. If it rebuilt the slot, the half second left on the
        // cooldown would be lost.
        EXPECT_EQ(d.P().PilotSkill1.Cooldown, FP::_0_5);
    }
}

TEST(Zazivurov, TheSkillsCountAt150And0MsSoTheThirdUseIsEnhanced) {
    ZazDuel d;
    // Skill 1, then skill 2: the slots now hold the enhanced ids; the third (skill 1) restores.
    d.Play(d.P().PilotSkill1, FP::Zero, FP(4), 10, [](std::int32_t) {});
    EXPECT_EQ(d.Passive().SubValue, 1);
    // Skill 2 needs 40 ticks to end, so the limit is 60 here, while 10 are enough for the bomb.
    d.Play(d.P().PilotSkill2, FP::Zero, FP(4), 60, [](std::int32_t) {});
    EXPECT_EQ(d.P().PilotSkill1.ID, 10381);
    // The slot is copied when the call is made and holds 10381 at that time. The player's own slot
    // goes back to 10301 while the skill plays.
    d.Play(d.P().PilotSkill1, FP::Zero, FP(4), 10, [](std::int32_t) {});
    EXPECT_EQ(d.Passive().SubValue, 0);
    EXPECT_EQ(d.P().PilotSkill1.ID, 10301);
    // The third bomb is the enhanced one, its actions of skill 10301.
    std::vector<FP> subValues;
    std::vector<std::int32_t> skillIds;
    for (const EntityRef e : d.Projectiles()) {
        const Sim::Projectile& p = *d.m.f().Get<Sim::Projectile>(e);
        // Mines lie in the same list and are skipped. Both bombs are still there because nothing
        // in this test moves projectiles.
        if (p.Type != Sim::ProjectileType::ZazivurovTurtleBomb) continue;
        subValues.push_back(p.SubValue);
        skillIds.push_back(p.Actions[0].SkillID);
    }
    // SubValue is the bomb's mark for being enhanced: 0 for the first throw, 1 for the third use.
    // The skill id in the actions cannot serve for that, since both bombs carry 10301.
    EXPECT_EQ(subValues, (std::vector<FP>{FP::Zero, FP::One}));
    EXPECT_EQ(skillIds, (std::vector<std::int32_t>{10301, 10301}));
}

// ---- skill 2 ----

TEST(Zazivurov, MinesFallOnTheirRingAndTheSkillEndsAfterTheLast) {
    struct Case {
        std::int32_t Skill, Count, Interval, End;  // End: the tick that passes the exit mark (1330, 1328)
    };
    // The exit mark is count x interval: 10 x 133 = 1330 and 16 x 83 = 1328. Both fall between
    // tick 39 (1299 ms) and tick 40 (40 x 2184 = 87360 raw, 1333 ms), so the two skills end on the
    // same tick.
    const Case cases[] = {{10302, 10, 133, 1333}, {10382, 16, 83, 1333}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Skill);
        ZazDuel d;
        // Changing the id in a copy plays the enhanced skill directly, without two uses before it.
        Sim::CharacterSkill slot = d.P().PilotSkill2;
        slot.ID = k.Skill;
        std::vector<std::int32_t> placedAt;
        std::size_t seen = 0;
        // Nothing moves or ends during Play, so the number of projectiles can only grow, and each
        // increase is a mine placed in this tick.
        const std::int32_t ended = d.Play(slot, FP::Zero, FP(4), 60, [&](std::int32_t ms) {
            const std::size_t now = d.Projectiles().size();
            for (; seen < now; ++seen) placedAt.push_back(ms);
        });
        EXPECT_EQ(ended, k.End);
        ASSERT_EQ(placedAt.size(), static_cast<std::size_t>(k.Count));
        const std::vector<EntityRef> mines = d.Projectiles();
        // Both variants spread from 3.0 to about 5.7: nine steps of 0.3 or fifteen of 0.18. The
        // expected value adds up in finer units and shifts down once at the end, so the rounding
        // of a step does not pile up with i.
        for (std::int32_t i = 0; i < k.Count; ++i) {
            // The tick that passes mark i x interval.
            EXPECT_GE(placedAt[i], i * k.Interval);
            // Ticks are a little over 33 ms apart, so the first one at or past a mark is less than
            // 34 ms late. Mark 133, for example, is met by tick 4 at exactly 133 ms.
            EXPECT_LT(placedAt[i], i * k.Interval + 34);
            const Sim::Projectile& p = *d.m.f().Get<Sim::Projectile>(mines[i]);
            const Sim::ClusterProjectile& c = *d.m.f().Get<Sim::ClusterProjectile>(mines[i]);
            EXPECT_EQ(p.ExtraType, Sim::ExtraType::Zazivurov_Trap);
            EXPECT_EQ(p.Actions[0].SkillID, k.Skill);  // the enhanced skill keeps its own id
            // Distance 3.0 + step x i, less the start offset of 1.0.
            EXPECT_EQ(c.Distance, FP::FromRaw(((static_cast<std::int64_t>(i) * (k.Skill == 10302 ? 1288486912 : 772667475) + 12884869120) >> 16)) - FP::One);
            // The angle is checked by its form, not its value: a whole number of degrees from 0 up
            // to but not including 360.
            EXPECT_GE(c.Angle, FP::Zero);
            EXPECT_LT(c.Angle, FP(360));
            EXPECT_EQ(c.Angle, FP(c.Angle.AsInt()));
        }
        // The self row: the speed-up and the effect buff, whose SubTime is the second action's duration.
        Sim::CharacterBuff* effect = nullptr;
        // The caster's own buffs must still be there when the last mine has been placed.
        ASSERT_TRUE(Sim::TryGetBuff(d.m.f(), d.C(d.zaz), BT::ZazivurovSkill2Effect, effect));
        EXPECT_EQ(effect->SubTime, FP::FromRaw(5 * kOne / 2));
        EXPECT_TRUE(Sim::IsBuffExists(d.m.f(), d.C(d.zaz), BT::MoveSpeedUp));
    }
}

TEST(Zazivurov, MineAnglesFollowTheTwoRings) {
    // Degrees x raw 1143, rounded down.
    ZazDuel d;
    Sim::CharacterSkill slot = d.P().PilotSkill2;
    std::vector<FP> rotations;
    d.Play(slot, FP::Zero, FP(4), 60, [](std::int32_t) {});
    for (const EntityRef e : d.Projectiles()) rotations.push_back(d.m.f().Get<lockstep::Transform2D>(e)->Rotation);
    // 1143 raw is one degree in radians, 65536 x pi / 180 rounded down. The first five mines stand
    // 72 degrees apart; the sixth is at -396, a full turn and half a step further, so the second
    // ring fills the gaps of the first.
    const std::int64_t degrees[] = {0, -72, -144, -216, -288, -396, -468, -540, -612, -684};
    ASSERT_EQ(rotations.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(rotations[i].RawValue, degrees[i] * 1143) << i;

    // A new match, because the first one's ten mines would be counted along with these.
    ZazDuel e;
    slot = e.P().PilotSkill2;
    slot.ID = 10382;
    rotations.clear();
    e.Play(slot, FP::Zero, FP(4), 60, [](std::int32_t) {});
    for (const EntityRef x : e.Projectiles()) rotations.push_back(e.m.f().Get<lockstep::Transform2D>(x)->Rotation);
    ASSERT_EQ(rotations.size(), 16u);
    // The enhanced rings have eight mines 45 degrees apart: the eighth is at 7 x 45 = 315. The
    // next ring starts half a step on, at 360 + 22.5 = 382.5, which brings in the half raw units
    // that test the rounding.
    EXPECT_EQ(rotations[7].RawValue, -315 * 1143);
    EXPECT_EQ(rotations[8].RawValue, -437198);   // -382.5 x 1143 = -437197.5, rounded down
    EXPECT_EQ(rotations[15].RawValue, -797243);  // -697.5 x 1143 = -797242.5
}

// ---- the mines land ----

TEST(Zazivurov, AMineBecomesATrapWhereItLandsAndOnlyForAPlayer) {
    for (const bool player : {true, false}) {
        SCOPED_TRACE(player);
        ZazDuel d;
        // Takes away the Player component and leaves the character, which can still play the
        // skill. The slot is therefore built by hand, as P() would find no player to read it from.
        if (!player) d.m.f().Remove<Sim::Player>(d.zaz);
        Sim::CharacterSkill slot;
        slot.ID = 10302;
        slot.Grade = 1;
        slot.Level = 1;
        slot.Type = Sim::SkillType::PilotSkill2;
        // Two ticks reach about 66 ms: past the mark of the first mine at 0 and short of the
        // second at 133.
        d.Play(slot, FP::Zero, FP(4), 2, [](std::int32_t) {});  // the first mine only
        ASSERT_EQ(d.Projectiles().size(), 1u);
        const EntityRef mine = d.Projectiles().front();
        // Read before the flight, because the mine is gone once it has landed and the trap must
        // have taken over this value.
        const FP angle = d.m.f().Get<Sim::ClusterProjectile>(mine)->Angle;
        // The first mine has 2 units to fly at 12 a second, about 5 moves, so 30 leave plenty of
        // room.
        for (int t = 0; t < 30 && !d.Projectiles().empty(); ++t) d.MoveProjectiles();
        EXPECT_TRUE(d.Projectiles().empty());
        const std::vector<EntityRef> subs = d.SubObjects();
        if (!player) {
            // The mine still ends its flight without a Player on its owner; it just leaves nothing
            // behind.
            EXPECT_TRUE(subs.empty());
            continue;
        }
        ASSERT_EQ(subs.size(), 1u);
        const Sim::SubObject& s = *d.m.f().Get<Sim::SubObject>(subs[0]);
        EXPECT_EQ(s.Type, Sim::SubObjectType::ZazivUrov_Trap);
        EXPECT_EQ(s.Angle, angle);
        EXPECT_EQ(s.Actions[0].SkillID, 10302);
        // 3 units ahead of her, where the flight ended.
        const FPVector2 at = d.m.f().Get<lockstep::Transform2D>(subs[0])->Position;
        // She stands at y = -8 and the first mine lands 3 ahead, at -5. A quarter of a unit is
        // allowed because the flight advances in whole ticks.
        EXPECT_NEAR(static_cast<double>(at.Y.RawValue), -5.0 * kOne, kOne / 4);
    }
}

// ---- the turtle bomb ----

struct BombRun {
    // Stays at -1 if the bomb outlives the 200 moves, which then fails the checks on the tick.
    std::int32_t ExplodedAt = -1;  // the projectile tick (from the throw) that ended the bomb
    std::int32_t EnemyHP = kHP;
    std::vector<EntityRef> Clusters;
};

BombRun Throw(ZazDuel& d, bool enhanced, FPVector2 enemyAt, FP distance) {
    const EntityRef enemy = d.Spawn(enemyAt, 2);
    Sim::CharacterSkill slot = d.P().PilotSkill1;
    // Overrides the id in the copied slot, so one call can throw either bomb whatever the counter
    // says.
    slot.ID = enhanced ? 10381 : 10301;
    // The skill plays to its end first and the bomb does not move meanwhile, so the count below
    // starts at the bomb's first move.
    d.Play(slot, FP::Zero, distance, 10, [](std::int32_t) {});
    BombRun run;
    for (int t = 0; t < 200; ++t) {
        // Looks for the bomb before moving, so t is the number of moves made when it is found
        // gone. Clusters may already be flying then and must not be mistaken for it.
        bool bomb = false;
        for (const EntityRef e : d.Projectiles())
            bomb = bomb || d.m.f().Get<Sim::Projectile>(e)->Type == Sim::ProjectileType::ZazivurovTurtleBomb;
        if (!bomb) {
            run.ExplodedAt = t;
            break;
        }
        d.MoveProjectiles();
    }
    run.EnemyHP = d.m.f().Get<Sim::Health>(enemy)->Current;
    // With the bomb gone, whatever projectiles remain are its clusters. They have not moved yet,
    // so their starting values can be checked.
    run.Clusters = d.Projectiles();
    return run;
}

TEST(Zazivurov, TheBombFliesUntouchedToItsPointThenBlowsUpOnTheFirstEnemyOrSixUnitsPast) {
    // Thrown from (-6, -8) along +y at 10 a second with offset 0.5: flight 3.5 units (0.35 s).
    {
        ZazDuel d;  // an enemy at the aimed point is hit once the bomb is armed
        const BombRun run = Throw(d, false, V(-6, -4), FP(4));
        // 3.5 units at 10 a second take 0.35 s, and ten moves cover just 0.333 s. The eleventh is
        // the first that can hit.
        EXPECT_GT(run.ExplodedAt, 10);  // not before the bomb is armed
        EXPECT_EQ(run.EnemyHP, kHP - 100);
        EXPECT_TRUE(run.Clusters.empty());  // a normal bomb makes none
    }
    struct Case {
        const char* Name;
        FPVector2 Enemy;
        FP Distance;
        // Each move covers a third of a unit, so aiming 2 units further costs 6 more moves: 24
        // becomes 30.
        std::int32_t ExplodedAt;  // the projectile tick: 6 units past the aimed point, from 0.5 ahead
    };
    const Case cases[] = {
        {"nobody near: 8 units from the origin", V(8, 8), FP(2), 24},
        {"an enemy passed over in flight is never hit: 10 units", V(-6, -6), FP(4), 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        ZazDuel d;
        const BombRun run = Throw(d, false, k.Enemy, k.Distance);
        // The second enemy stands on the flight path, 2 units ahead with the aim at 4. Full hit
        // points show that the bomb does not strike while still unarmed.
        EXPECT_EQ(run.EnemyHP, kHP);
        EXPECT_EQ(run.ExplodedAt, k.ExplodedAt);
    }
}

TEST(Zazivurov, AnEnhancedBombSplitsIntoThreeClustersAt120DegreesWithSevenTenthsOfItsValues) {
    ZazDuel d;
    const BombRun run = Throw(d, true, V(-6, -4), FP(4));
    // The enhanced bomb itself hits no harder than the normal one; what it adds are the clusters.
    EXPECT_EQ(run.EnemyHP, kHP - 100);
    ASSERT_EQ(run.Clusters.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Sim::Projectile& p = *d.m.f().Get<Sim::Projectile>(run.Clusters[i]);
        EXPECT_EQ(p.ID, 29);
        EXPECT_EQ(p.ExtraType, Sim::ExtraType::Zazivurov_Cluster);
        // Raw 137160 is 120 x 1143, so the three head out at 0, 120 and 240 degrees.
        EXPECT_EQ(d.m.f().Get<lockstep::Transform2D>(run.Clusters[i])->Rotation, FP::FromRaw(137160) * FP(static_cast<int>(i)));
        // ((100 x 6553) >> 16) x 7 in raw: 69.994.
        EXPECT_EQ(p.Actions[0].Value, FP::FromRaw(((100 * kOne * 6553) >> 16) * 7));
        // 3.5997 at 8 a second, less 0.5 / the bomb row's speed of 10.
        EXPECT_EQ(p.Time, FP::FromRaw(235908) / FP(8) - FP::_0_5 / FP(10));
    }
    // Each lands as a cluster mine.
    for (int t = 0; t < 30 && !d.Projectiles().empty(); ++t) d.MoveProjectiles();
    const std::vector<EntityRef> subs = d.SubObjects();
    // The clusters fly about 0.4 s, some 12 moves, so all three have landed well within the 30
    // allowed.
    ASSERT_EQ(subs.size(), 3u);
    for (const EntityRef s : subs) EXPECT_EQ(d.m.f().Get<Sim::SubObject>(s)->Type, Sim::SubObjectType::ZazivUrov_Cluster);
}

}  // namespace

namespace {

TEST(Zazivurov, TheEffectBuffEndsWithTheSpeedUp) {
    ZazDuel d;
    Sim::AddBuff(d.m.f(), d.C(d.zaz), BT::MoveSpeedUp, d.zaz, Sim::NullableFP(FP(3)), FP::_0_5, 10302, 0, 0);
    Sim::CharacterBuff* effect = Sim::AddBuff(d.m.f(), d.C(d.zaz), BT::ZazivurovSkill2Effect, d.zaz, Sim::NullableFP(FP(3)), FP::Zero, 10302, 0, 0);
    // Calls the buff's behaviour directly instead of running a system, so nothing but this one
    // update can end the effect.
    const Sim::Buff& behaviour = *Sim::Buff::Get(BT::ZazivurovSkill2Effect);
    behaviour.OnUpdate(d.m.f(), *effect, d.C(d.zaz));
    // As long as the speed-up has time left, the effect stays.
    EXPECT_TRUE(Sim::IsBuffExists(d.m.f(), d.C(d.zaz), BT::ZazivurovSkill2Effect));
    Sim::CharacterBuff* speedUp = nullptr;
    ASSERT_TRUE(Sim::TryGetBuff(d.m.f(), d.C(d.zaz), BT::MoveSpeedUp, speedUp));
    speedUp->Time = Sim::NullableFP(FP::Zero);  // the speed-up has run out
    // The effect is looked up again before the second update. The speed-up is still in the list
    // with its time at zero, and that alone is enough to end the effect although its own 3 s have
    // not run down.
    Sim::TryGetBuff(d.m.f(), d.C(d.zaz), BT::ZazivurovSkill2Effect, effect);
    behaviour.OnUpdate(d.m.f(), *effect, d.C(d.zaz));
    EXPECT_FALSE(Sim::IsBuffExists(d.m.f(), d.C(d.zaz), BT::ZazivurovSkill2Effect));
}

TEST(Zazivurov, MissingRowsSkipTheirStepAndTheSkillsStillEnd) {
    {
        // No row 29: the enhanced bomb blows up without clusters.
        ZazDuel d;
        // Installed tables are constant and shared, so the rows are copied, changed and installed
        // as a new table. This must come after the fixture is built, since its constructor puts
        // the full set back.
        std::vector<ProjectileTableRow> rows;
        for (const auto& r : Tables::Projectile()->Rows())
            if (r.ID != 29) rows.push_back(r);
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::move(rows));
        const BombRun run = Throw(d, true, V(-6, -4), FP(4));
        // The blast does not depend on the cluster row: the hit still lands and just the split is
        // left out.
        EXPECT_EQ(run.EnemyHP, kHP - 100);
        EXPECT_TRUE(run.Clusters.empty());
    }
    {
        // Skill 2's projectile is no cluster projectile, and its self row is gone: the mines fly
        // without an angle, nobody gets a buff, the skill ends at its mark.
        ZazDuel d;
        std::vector<SkillTableRow> skills = Tables::Skill()->Rows();
        for (auto& s : skills)
            if (s.SkillID == 10302) {
                // Here 10301 is the bomb's projectile row, so the mines come from a prototype
                // without the cluster part. Dropping the second event also removes the caster's
                // buffs.
                s.ProjectileID = 10301;
                s.Event = {kMineEvent};
            }
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
        // The timing comes from the skill and not from its rows, so all ten mines are placed and
        // the end stays at 1333 ms.
        EXPECT_EQ(d.Play(d.P().PilotSkill2, FP::Zero, FP(4), 60, [](std::int32_t) {}), 1333);
        EXPECT_EQ(d.Projectiles().size(), 10u);
        EXPECT_FALSE(Sim::IsBuffExists(d.m.f(), d.C(d.zaz), BT::MoveSpeedUp));
        EXPECT_EQ(d.Passive().SubValue, 1);  // the use still counts
    }
    {
        // A self row of one action (the effect buff alone): no second action to time it by.
        ZazDuel d;
        std::vector<SkillEventTableRow> events = Tables::SkillEvent()->Rows();
        // Swaps the two-action row for one with the effect buff alone, lasting 2 s.
        for (auto& e : events)
            if (e.EventID == kSelfEvent) e = Event(kSelfEvent, {10302}, {0}, {2 * kOne});
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        EXPECT_EQ(d.Play(d.P().PilotSkill2, FP::Zero, FP(4), 60, [](std::int32_t) {}), 1333);
        Sim::CharacterBuff* effect = nullptr;
        ASSERT_TRUE(Sim::TryGetBuff(d.m.f(), d.C(d.zaz), BT::ZazivurovSkill2Effect, effect));
        // Without a second action there is no duration to take over, so SubTime stays zero. It
        // must not fall back to the 2 s of the first action.
        EXPECT_EQ(effect->SubTime, FP::Zero);
    }
}

}  // namespace

}  // namespace zazivurov_test
