/*
 * Checks a robot's passive and two skills by calling their scripts directly against small
 * in-memory tables and prototypes. CannonDuel loads those tables, opens a match and spawns the
 * robot with its ready buff. Cast then plays a skill by updating the character alone, while Tick
 * updates the spawned sub-objects alone, so a test chooses which side of the simulation moves.
 * Damage, buffs, events and colliders are read back from the frame. The table slots are shared
 * statics, so the fixture fills them before its match opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace cannoneer_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Cannon = Sim::Robots::Cannoneer;
using combattest::V;

// Raw fixed-point value of 1.0, with 16 fractional bits: 30 * kOne is 1966080 raw, which reads as
// 30.
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
using unittest::R;

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("CurveProjectile"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Cannoneer_EMP|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 9, "IsTrigger": false}, {"type": "Sim.SubObject"}]})",
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/CircularFillingRange|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// Events: the passive's row (Attack 30 on the robot's owner, from the attacker: a damage that
// comes back through the damage hooks), the shell's Attack 80, the EMP's Attack 150 and Silence.
constexpr std::int32_t kPassiveEvent = 2020002, kShellEvent = 2020101, kEmpEvent = 2020201;

// Builds a row from parallel lists: entry i of types, values and durations describes one effect,
// so callers pass lists of equal length. Each level gets the same values, so the skill's level
// does not alter the result.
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

// Replaces the shared table slots with new immutable tables, dropping what an earlier test put
// there. The ids must agree across them: skill 20202 names event 2020201 and projectile 20201, and
// both need rows here.
void InstallTables() {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::CannoneerPassiveReady, BT::CannoneerPassiveCharging, BT::Silence, BT::Cleanse}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<SkillTableRow> skills;
    for (std::int32_t id : {20201, 20202}) {
        SkillTableRow s;
        s.SkillID = id;
        s.Grade = 1;
        s.SkillGradeID = id * 10 + 1;
        s.ProjectileID = 20201;
        s.Event = {id == 20201 ? kShellEvent : kEmpEvent};
        skills.push_back(s);
    }
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kPassiveEvent, {1}, {30 * kOne}, {0}), Event(kShellEvent, {1}, {80 * kOne}, {0}),
        Event(kEmpEvent, {1, 158}, {150 * kOne, kOne}, {0, 0})});
    ProjectileTableRow shell;
    shell.ID = 20201;
    shell.Type = static_cast<std::int32_t>(Sim::ProjectileType::CurveBySpeed);
    shell.Size.RawFP = kOne;
    shell.MoveSpeed.RawFP = 12 * kOne;
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{shell});
}

// The Cannoneer (team 1 at (-8, -8), facing +y) with its ready buff.
struct CannonDuel : unittest::UnitMatch {
    // Prototypes and tables are in place before Open, and body is filled in before the first
    // Spawn.
    CannonDuel() {
        body.HP = kHP;
        body.SetTeam = true;
        body.Dress = [](Sim::Player& p) {
            p.PlayerRef = Sim::kNoPlayerRef;
            p.RobotType = Sim::RobotType::Cannoneer;
            p.PilotType = Sim::PilotType::Medusa;
            p.PilotLevel = 1;
            p.RobotPassive.CooldownTime = FP(12);
        };
        m.db.LoadJson(kPrototypes);
        InstallTables();
        Open({.Teams = true});
        cannon = Spawn(V(-8, -8), 1, true);
        // The null time means that the ready buff has no time to run out, and the id of the
        // passive's event row travels in the buff's value.
        Sim::CharacterBuff* b = Sim::AddBuff(m.f(), C(cannon), BT::CannoneerPassiveReady, cannon, Sim::NullableFP(), FP(kPassiveEvent), 20200, 1, 0);
        b->SkillType = Sim::SkillType::RobotPassive;
    }
    EntityRef cannon;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = false) { return AddUnit(at, team, player); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(cannon); }
    // Returns a snapshot, so that updates may create or destroy sub-objects without disturbing an
    // iteration in progress.
    std::vector<EntityRef> Subs() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject*) { out.push_back(e); });
        return out;
    }
    void Tick() {
        for (const EntityRef e : Subs()) {
            Sim::SubObject* s = m.f().TryGet<Sim::SubObject>(e);
            lockstep::Transform2D* t = m.f().TryGet<lockstep::Transform2D>(e);
            // An earlier update in this pass may have marked a later entry of the snapshot for
            // destruction, so the check comes just before each update.
            if (s && t && !m.f().IsDestroyPending(e)) Sim::SubObjects::Get(s->Type)->OnUpdate(m.f(), e, *s, *t);
        }
        m.f().CommitDestroys();
    }
    // Plays the skill through its marks (30 ticks at most).
    void Cast(std::int32_t skill, FP distance) {
        // A slot built by hand, apart from the player's own slots. Angle zero means +y, so a
        // distance of 6 from (-8, -8) aims at (-8, -2).
        Sim::CharacterSkill slot;
        slot.ID = skill;
        slot.Grade = 1;
        slot.Level = 1;
        slot.Type = skill == 20201 ? Sim::SkillType::RobotSkill1 : Sim::SkillType::RobotSkill2;
        Sim::EnterSkill(m.f(), C(cannon), slot, FP::Zero, distance);
        for (int t = 0; t < 30 && C(cannon).CurrentSkillID != 0; ++t) Sim::Update(m.f(), C(cannon));
    }
    bool Silenced(EntityRef e) { return Sim::IsBuffExists(m.f(), C(e), BT::Silence); }
};

// ---- the passive ----

TEST(Cannoneer, TheFirstHitTakenRunsTheRowOnceFromTheAttackerThenThePassiveCharges) {
    struct Case {
        const char* Name;
        bool Ready;
        Sim::PlayerBattleState State;
        std::int32_t HPAfter;  // a hit of 100 (none for the knocked-down owner); the row adds 30 once
        BT BuffAfter;
    };
    // From 1000 HP the ready case ends at 1000 - 100 - 30 = 870 and the charging case at 900. The
    // hook called alone deals no hit, so if the row ran for the knocked-down owner it would show
    // as 970.
    const Case cases[] = {
        {"ready: the row runs once, even though it damages (no re-entry)", true, Sim::PlayerBattleState::Normal, kHP - 130,
         BT::CannoneerPassiveCharging},
        {"charging: nothing", false, Sim::PlayerBattleState::Normal, kHP - 100, BT::CannoneerPassiveCharging},
        {"knocked down: nothing", true, Sim::PlayerBattleState::PreKnockdown, kHP, BT::CannoneerPassiveReady},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        CannonDuel d;
        const EntityRef attacker = d.Spawn(V(0, 0), 2);
        Sim::CharacterBuff* b = nullptr;
        Sim::TryGetBuff(d.m.f(), d.C(d.cannon), BT::CannoneerPassiveReady, b);
        if (!k.Ready) {
            b->Type = BT::CannoneerPassiveCharging;
            b->Time = Sim::NullableFP(FP(5));
        }
        if (k.State != Sim::PlayerBattleState::Normal) {
            // A knocked-down owner: the hook alone (the damage rules would drain knockdown points).
            Sim::DamageInfo info;
            info.Source = attacker;
            d.P().BattleData.State = k.State;
            Sim::Robots::Get(Sim::RobotType::Cannoneer).OnBeforeDamaged(d.m.f(), d.C(d.cannon), d.P(), info);
        } else {
            // The row's 30 passes through the same hook, so the buff has to be charging by then: a
            // second run would leave 840.
            Sim::OnDamaged(d.m.f(), d.C(d.cannon), attacker, 100, Sim::SkillType::RobotSkill1);
        }
        EXPECT_EQ(d.HP(d.cannon), k.HPAfter);
        Sim::CharacterBuff* after = nullptr;
        ASSERT_TRUE(Sim::TryGetBuff(d.m.f(), d.C(d.cannon), k.BuffAfter, after));
        if (k.Ready && k.BuffAfter == BT::CannoneerPassiveCharging) {
            EXPECT_EQ(after->Time.Value, FP(12));
        }
    }
}

// Calls the buff's own end hook instead of letting time run out. Setting cancel tells the caller
// to keep the entry, which the hook has rewritten in place as the ready buff.
TEST(Cannoneer, TheChargingBuffTurnsBackIntoTheReadyBuffWithItsSound) {
    CannonDuel d;
    Sim::CharacterBuff* b = nullptr;
    Sim::TryGetBuff(d.m.f(), d.C(d.cannon), BT::CannoneerPassiveReady, b);
    b->Type = BT::CannoneerPassiveCharging;
    b->Time = Sim::NullableFP(FP(3));
    // A leftover value, so that the check for 0 proves a reset.
    b->SubValue = 4;
    // Drains the events of the setup, so that the count below holds those of OnDestroy alone.
    d.m.f().TakeEvents();
    bool cancel = false;
    Sim::Buff::Get(BT::CannoneerPassiveCharging)->OnDestroy(d.m.f(), *b, d.C(d.cannon), cancel);
    EXPECT_TRUE(cancel);
    ASSERT_TRUE(Sim::TryGetBuff(d.m.f(), d.C(d.cannon), BT::CannoneerPassiveReady, b));
    EXPECT_FALSE(b->Time.HasValue());
    EXPECT_EQ(b->SubValue, 0);
    int sounds = 0;
    for (auto& ev : d.m.f().TakeEvents())
        if (ev->Id == Sim::EventTransformSoundEventByType::ID)
            sounds += static_cast<Sim::EventTransformSoundEventByType&>(*ev).SoundType == Sim::SoundType::Cannoneer_Skill_00_Activate;
    EXPECT_EQ(sounds, 1);
}

// ---- skill 1 ----

TEST(Cannoneer, TheShellIsFiredAt30MsAsACannoneerCurve) {
    // Cast updates the character and runs no projectile step, so what was fired is still there to
    // be read. Comparing whole vectors checks the count and the kind together.
    CannonDuel d;
    d.Cast(20201, FP(6));
    std::vector<Sim::ExtraType> shells;
    d.m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) { shells.push_back(p->ExtraType); });
    EXPECT_EQ(shells, (std::vector<Sim::ExtraType>{Sim::ExtraType::Curve_Cannoneer}));
    EXPECT_EQ(d.C(d.cannon).CurrentSkillID, 0);
}

// ---- skill 2 ----

TEST(Cannoneer, TheEmpLandsWithItsMarkerBlastsTheEnemiesInsideAndSilencesTheFieldUntilItEnds) {
    CannonDuel d;
    // Measured from the impact at (-8, -2): inside is at the centre, outside is 8 away, beyond the
    // field's radius of 4, and friendly is 1 away but on the caster's team.
    const EntityRef inside = d.Spawn(V(-8, -2), 2);
    const EntityRef outside = d.Spawn(V(-8, 6), 2);
    const EntityRef friendly = d.Spawn(V(-7, -2), 1);
    d.Cast(20202, FP(6));  // the EMP at (-8, -2)
    const std::vector<EntityRef> subs = d.Subs();
    ASSERT_EQ(subs.size(), 2u);
    // Relies on the filter visiting the EMP before its marker; the type check that follows catches
    // a changed order.
    const EntityRef emp = subs[0], marker = subs[1];
    ASSERT_EQ(d.m.f().Get<Sim::SubObject>(emp)->Type, Sim::SubObjectType::Cannoneer_EMP);
    EXPECT_EQ(d.m.f().Get<Sim::SubObject>(marker)->SubValue, FP(8));
    EXPECT_TRUE(d.m.f().Get<lockstep::PhysicsCollider2D>(emp)->Disabled.Value);  // nothing enters in flight
    int landedAt = -1, markerGoneAt = -1;
    for (int t = 1; t <= 20; ++t) {
        d.Tick();
        // The EMP's SubValue becomes 2 on landing. Flight takes 17 ticks because 16 * 2184 = 34944
        // falls short of 35370 and 17 * 2184 = 37128 passes it. The comparisons with 0 keep the
        // first tick found.
        if (landedAt < 0 && d.m.f().Get<Sim::SubObject>(emp)->SubValue == FP(2)) landedAt = t;
        if (markerGoneAt < 0 && !d.m.f().Exists(marker)) markerGoneAt = t;
    }
    EXPECT_EQ(landedAt, 17);  // raw 35370 of flight at 2184 a tick
    EXPECT_EQ(markerGoneAt, landedAt);
    EXPECT_EQ(d.HP(inside), kHP - 150);
    EXPECT_EQ(d.HP(outside), kHP);
    EXPECT_EQ(d.HP(friendly), kHP);
    const lockstep::PhysicsCollider2D& field = *d.m.f().Get<lockstep::PhysicsCollider2D>(emp);
    EXPECT_FALSE(field.Disabled.Value);
    EXPECT_TRUE(field.IsTrigger.Value);
    EXPECT_EQ(field.Shape.Radius, FP(4));
    // The field silences whoever enters for its remaining life, puts a removed silence back,
    // and takes it away on leaving.
    auto contact = [&](EntityRef other, bool enter) {
        // No physics step runs, so contacts are delivered by hand. This is why outside can enter
        // the field below although it stands 8 away.
        lockstep::TriggerInfo2D info;
        info.Entity = emp;
        info.Other = other;
        Sim::SubObject& s = *d.m.f().Get<Sim::SubObject>(emp);
        const Sim::SubObjects& b = *Sim::SubObjects::Get(s.Type);
        enter ? b.OnTriggerEnter2D(d.m.f(), info, s) : b.OnTriggerExit2D(d.m.f(), info, s);
    };
    contact(inside, true);
    contact(outside, true);
    contact(friendly, true);
    EXPECT_TRUE(d.Silenced(inside));
    EXPECT_TRUE(d.Silenced(outside));
    EXPECT_FALSE(d.Silenced(friendly));
    Sim::CharacterBuff* silence = nullptr;
    ASSERT_TRUE(Sim::TryGetBuff(d.m.f(), d.C(inside), BT::Silence, silence));
    EXPECT_EQ(silence->Time.Value, d.m.f().Get<Sim::SubObject>(emp)->LifeTime);
    Sim::RemoveBuff(d.m.f(), d.C(inside), BT::Silence);
    // The field keeps track of who is inside, so its next update restores a silence that something
    // else removed.
    d.Tick();
    EXPECT_TRUE(d.Silenced(inside));  // put back
    contact(outside, false);
    EXPECT_FALSE(d.Silenced(outside));
    // The field ends (raw 98295 after landing): whoever is still inside loses the silence.
    for (int t = 0; t < 60 && d.m.f().Exists(emp); ++t) d.Tick();
    // 45 * 2184 = 98280 falls just short of 98295, so the field lasts about 46 ticks, a few of
    // which have passed already; 60 more are enough. Tick updates no character buffs, so the
    // silence goes through the field's own ending and not because its time ran out.
    EXPECT_FALSE(d.m.f().Exists(emp));
    EXPECT_FALSE(d.Silenced(inside));
}

}  // namespace

}  // namespace cannoneer_test
