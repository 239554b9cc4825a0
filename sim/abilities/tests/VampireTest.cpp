/*
 * Drives the Vampire pilot's passive, bat and zone through direct calls instead of a running match
 * loop. VampDuel overwrites the shared table slots, opens a match and places a Vampire with her
 * ready buff at (-8, -8). Cast then takes a skill through enter, one update and exit, which
 * creates the bats and zones, and Tick steps those entities and moves the frame number on. Cast
 * itself does not advance the frame. Tick delivers no physics contacts, so the test of hits and
 * walls hands trigger events to the projectile by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SubObjects.h"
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

namespace vampire_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Vamp = Sim::Pilots::Vampire;
using combattest::V;

// Raw value of 1.0: with 16 fractional bits, raw 32768 is 0.5 and raw 655360 is 10.
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
using unittest::R;

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("VampireBoomerang"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/VampireBloodZone|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// Events: the drain (Heal 100), the bat's and the zone's Attack 60 and 200.
constexpr std::int32_t kDrainEvent = 1040002, kBatEvent = 1040101, kZoneEvent = 1040201;

// Takes the value in whole units and scales it to raw, so 60 is stored as 60 x 65536 = 3932160.
SkillEventTableRow Event(std::int32_t id, std::int32_t type, std::int64_t value) {
    return unittest::EventRow(id, type, value * kOne, 0);
}

// Replaces the tables in static slots, which outlive a VampDuel. The constructor installs the full
// set again, so a test does not depend on rows left behind by another.
void InstallTables() {
    std::vector<BuffTableRow> buffs;
    // Both states of the passive need a row, since one buff entry changes from one type to the
    // other and back.
    for (BT type : {BT::VampirePassiveReady, BT::VampirePassiveCharging}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<SkillTableRow> skills;
    for (std::int32_t id : {10401, 10402}) {
        SkillTableRow s;
        s.SkillID = id;
        s.Grade = 1;
        // The grade is appended to the skill id: 10401 gives 104011 and 10402 gives 104021.
        s.SkillGradeID = id * 10 + 1;
        s.ProjectileID = 10401;
        s.MarkerSize = R(2 * kOne);
        s.Event = {id == 10401 ? kBatEvent : kZoneEvent};
        skills.push_back(s);
    }
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(
        std::vector<SkillEventTableRow>{Event(kDrainEvent, 2, 100), Event(kBatEvent, 1, 60), Event(kZoneEvent, 1, 200)});
    ProjectileTableRow bat;
    bat.ID = 10401;
    bat.Type = static_cast<std::int32_t>(Sim::ProjectileType::VampireBat);
    bat.Size.RawFP = kOne / 2;
    // The flight test's expected hover tick and position are worked out from this speed, so a
    // change here moves them.
    bat.MoveSpeed.RawFP = 10 * kOne;
    bat.PenetrateType = 1;  // through characters
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{bat});
}

// Vampire (team 1 at (-8, -8), facing +y) with her ready buff.
struct VampDuel : unittest::UnitMatch {
    VampDuel() {
        body.HP = kHP;
        body.SetTeam = true;
        m.db.LoadJson(kPrototypes);
        InstallTables();
        Open({.Teams = true, .Verified = false});
        vamp = Spawn(V(-8, -8), 1, true);
        // Value carries the id of the drain event, not an amount: the 100 HP come from that
        // event's row. The empty NullableFP leaves the ready buff without a time limit.
        Sim::AddBuff(m.f(), C(vamp), BT::VampirePassiveReady, vamp, Sim::NullableFP(), FP(kDrainEvent), 10400, 0, 0)->SkillType =
            Sim::SkillType::PilotPassive;
    }
    EntityRef vamp;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = false) {
        unittest::BodyOptions spec = body;
        spec.Player = player;
        // The team picks the pilot: a player on team 1 is set up as a Vampire, on another team as
        // a Medusa. The cooldown of 15 is the default that the passive's cases overwrite.
        spec.Dress = [team](Sim::Player& p) {
            p.PlayerRef = Sim::kNoPlayerRef;
            p.PilotType = team == 1 ? Sim::PilotType::Vampire : Sim::PilotType::Medusa;
            p.PilotLevel = 1;
            p.PilotPassive.CooldownTime = FP(15);
        };
        return AddUnit(at, team, spec);
    }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(vamp); }
    std::vector<EntityRef> Bats() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile*) { out.push_back(e); });
        return out;
    }
    std::vector<EntityRef> Zones() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject*) { out.push_back(e); });
        return out;
    }
    // One tick of the projectile and sub-object systems.
    void Tick() {
        // Bats() is evaluated once, so the loop walks a snapshot and an update may create or
        // destroy entities without disturbing it. The null checks cover an entity that lost its
        // components on the way.
        for (const EntityRef e : Bats()) {
            Sim::Projectile* p = m.f().TryGet<Sim::Projectile>(e);
            lockstep::Transform2D* t = m.f().TryGet<lockstep::Transform2D>(e);
            if (p && t) Sim::Projectiles::Get(p->Type).OnUpdate(m.f(), e, *p, *t);
        }
        // The zones are gathered after the bats have moved, so a zone's update sees the bats'
        // positions of this tick.
        for (const EntityRef e : Zones()) {
            Sim::SubObject* s = m.f().TryGet<Sim::SubObject>(e);
            lockstep::Transform2D* t = m.f().TryGet<lockstep::Transform2D>(e);
            if (s && t) Sim::SubObjects::Get(s->Type)->OnUpdate(m.f(), e, *s, *t);
        }
        // Destroys take effect here, after both passes. Tests that look for a vanished bat or zone
        // after Tick rely on that.
        m.f().CommitDestroys();
        m.f().SetNumber(m.f().Number() + 1);
    }
    // Angle 0 points along +y and a positive angle turns towards -x. From (-8, -8), angle 0 with
    // distance 12 therefore aims at (-8, 4).
    void Cast(std::int32_t skill, FP angle, FP distance) {
        Sim::CharacterSkill slot;
        slot.ID = skill;
        slot.Grade = 1;
        slot.Level = 1;
        slot.Type = skill == 10401 ? Sim::SkillType::PilotSkill1 : Sim::SkillType::PilotSkill2;
        Sim::EnterSkill(m.f(), C(vamp), slot, angle, distance);
        Sim::Update(m.f(), C(vamp));  // the mark 0
        Sim::ExitSkill(m.f(), C(vamp), Sim::ExitSkillCause::None);
        m.f().CommitDestroys();
    }
    Sim::VampireBatProjectile& Bat(EntityRef e) { return *m.f().Get<Sim::VampireBatProjectile>(e); }
    bool ColliderOn(EntityRef e) { return !m.f().Get<lockstep::PhysicsCollider2D>(e)->Disabled.Value; }
};

// ---- the passive ----

TEST(Vampire, APilotSkillHitOnAPlayerOrNpcWhileHurtDrainsOnceThenThePassiveCharges) {
    struct Case {
        const char* Name;
        std::int32_t HP;
        Sim::SkillType Type;
        bool TargetIsPlayer;
        std::int32_t Event;
        std::int64_t Cooldown;
        std::int32_t HPAfter;  // expected
        BT BuffAfter;
    };
    const Case cases[] = {
        {"hurt, skill 1 on a player", 500, Sim::SkillType::PilotSkill1, true, kDrainEvent, 15, 600, BT::VampirePassiveCharging},
        {"hurt, skill 2 on a player", 500, Sim::SkillType::PilotSkill2, true, kDrainEvent, 15, 600, BT::VampirePassiveCharging},
        {"full HP: never", kHP, Sim::SkillType::PilotSkill1, true, kDrainEvent, 15, kHP, BT::VampirePassiveReady},
        {"a robot skill: never", 500, Sim::SkillType::RobotSkill1, true, kDrainEvent, 15, 500, BT::VampirePassiveReady},
        {"an object target: never", 500, Sim::SkillType::PilotSkill1, false, kDrainEvent, 15, 500, BT::VampirePassiveReady},
        {"no passive cooldown: drains and stays ready", 500, Sim::SkillType::PilotSkill1, true, kDrainEvent, 0, 600, BT::VampirePassiveReady},
        {"a Value naming no row: no drain, still charges", 500, Sim::SkillType::PilotSkill1, true, 999, 15, 500, BT::VampirePassiveCharging},
    };
    // A new VampDuel for each case restores HP, buffs and cooldown, so a passive spent in one case
    // does not carry over to the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        VampDuel d;
        d.m.f().Get<Sim::Health>(d.vamp)->Current = k.HP;
        d.P().PilotPassive.CooldownTime = FP(static_cast<int>(k.Cooldown));
        Sim::CharacterBuff* ready = nullptr;
        Sim::TryGetBuff(d.m.f(), d.C(d.vamp), BT::VampirePassiveReady, ready);
        // Overwriting Value lets a case point the drain at id 999, which has no event row. The
        // buff must exist here; the constructor added it.
        ready->Value = FP(k.Event);
        const EntityRef target = d.Spawn(V(0, 0), 2, k.TargetIsPlayer);
        Sim::SkillAction a;
        a.EventType = Sim::SkillEventType::Attack;
        a.SkillType = k.Type;
        a.Value = FP(10);
        FP value = a.Value;
        // The hook is called alone, so the attack of 10 is not dealt and any HP change of the
        // vampire comes from the drain: 500 + 100 = 600. The value goes in by reference and must
        // come back as 10, because the passive does not alter the hit.
        Sim::Pilots::Get(Sim::PilotType::Vampire).OnSkillAffected(d.m.f(), d.C(d.vamp), d.P(), target, a, value);
        EXPECT_EQ(value, FP(10));
        EXPECT_EQ(d.HP(d.vamp), k.HPAfter);
        Sim::CharacterBuff* after = nullptr;
        ASSERT_TRUE(Sim::TryGetBuff(d.m.f(), d.C(d.vamp), k.BuffAfter, after));
        if (k.BuffAfter == BT::VampirePassiveCharging) {
            EXPECT_EQ(after->Time.Value, FP(15));
        }
    }
}

TEST(Vampire, TheChargingBuffTurnsBackIntoTheReadyBuff) {
    VampDuel d;
    Sim::CharacterBuff* b = nullptr;
    Sim::TryGetBuff(d.m.f(), d.C(d.vamp), BT::VampirePassiveReady, b);
    // The entry is turned into the charging buff in place. It keeps its Value, which is how the
    // drain event is still known when the ready buff returns.
    b->Type = BT::VampirePassiveCharging;
    b->Time = Sim::NullableFP(FP(3));
    bool cancel = false;
    // A true cancel tells the caller to keep the entry: the expiring buff is rewritten as the
    // ready buff rather than removed.
    Sim::Buff::Get(BT::VampirePassiveCharging)->OnDestroy(d.m.f(), *b, d.C(d.vamp), cancel);
    EXPECT_TRUE(cancel);
    ASSERT_TRUE(Sim::TryGetBuff(d.m.f(), d.C(d.vamp), BT::VampirePassiveReady, b));
    EXPECT_FALSE(b->Time.HasValue());
    EXPECT_EQ(b->Value, FP(kDrainEvent));
}

// ---- the bat ----

TEST(Vampire, ABatFliesHoversSevenSecondsHarmlessThenVanishes) {
    VampDuel d;
    d.Cast(10401, FP::Zero, FP(6));
    ASSERT_EQ(d.Bats().size(), 1u);
    const EntityRef bat = d.Bats().front();
    EXPECT_EQ(d.m.f().Get<Sim::Projectile>(bat)->ExtraType, Sim::ExtraType::VampireBat_Direct);
    int hoverFrom = -1, goneAt = -1;
    // The bound of 400 ticks ends the loop if the bat stays; the expected end is tick index 16 +
    // 211 = 227.
    for (int t = 0; t < 400 && goneAt < 0; ++t) {
        d.Tick();
        if (!d.m.f().TryGet<Sim::Projectile>(bat)) {
            goneAt = t;
        } else if (hoverFrom < 0 && d.m.f().Get<Sim::Projectile>(bat)->ExtraType == Sim::ExtraType::VampireBat_Wait) {
            hoverFrom = t;
            // A hovering bat does no harm because its collider is switched off, so it can touch
            // nobody.
            EXPECT_FALSE(d.ColliderOn(bat));
            // 6 less the start offset of 0.5 at 10 a second: 0.55 s, so about 5.5 units ahead.
            EXPECT_NEAR(static_cast<double>(d.m.f().Get<lockstep::Transform2D>(bat)->Position.Y.RawValue), -2.0 * kOne, kOne / 3);
        }
    }
    // 0.55 s at 30 ticks a second is 16.5 ticks, so the 17th update ends the flight, which is
    // index 16 as t starts at 0.
    EXPECT_EQ(hoverFrom, 16);             // 0.55 s of flight
    EXPECT_EQ(goneAt - hoverFrom, 7 * 30 + 1);  // 7 s of hovering
}

TEST(Vampire, AZoneRecallsTheBatsToPlacesAroundItAndBurstsOnceOnEnemiesInside) {
    VampDuel d;
    const EntityRef enemy = d.Spawn(V(-8, 4), 2);
    const EntityRef friendly = d.Spawn(V(-7, 4), 1);
    d.Cast(10401, FP::Zero, FP(3));
    d.Cast(10401, FP::PiHalf, FP(3));  // toward -x
    d.Cast(10401, -FP::PiHalf, FP(3));
    // 3 less the start offset of 0.5 is 2.5 units, or 0.25 s at speed 10: 7.5 ticks. Twelve are
    // enough, and far fewer than the 7 s after which a hovering bat vanishes.
    for (int t = 0; t < 12; ++t) d.Tick();  // all three hover
    for (const EntityRef b : d.Bats()) EXPECT_EQ(d.m.f().Get<Sim::Projectile>(b)->ExtraType, Sim::ExtraType::VampireBat_Wait);
    d.Cast(10402, FP::Zero, FP(12));  // the zone at (-8, 4)
    const std::vector<EntityRef> bats = d.Bats();
    ASSERT_EQ(bats.size(), 3u);
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(d.m.f().Get<Sim::Projectile>(bats[j])->ExtraType, Sim::ExtraType::VampireBat_Redirect);
        EXPECT_EQ(d.Bat(bats[j]).StateValue, Vamp::BatState_RedirectMove);
        // The recall switches the colliders back on, so the bats can strike again on the way.
        EXPECT_TRUE(d.ColliderOn(bats[j]));
        // 0.5 from the centre at 120 degrees spacing.
        const FPVector2 offset = d.Bat(bats[j]).TargetPosition - V(-8, 4);
        // The radius is compared with a tolerance of 64 raw, about 0.001, because the offsets come
        // from fixed-point trigonometry.
        EXPECT_NEAR(static_cast<double>(offset.Magnitude().RawValue), kOne / 2.0, 64.0);
    }
    EXPECT_EQ(d.Bat(bats[0]).TargetPosition, (V(-8, 4) + FPVector2{FP::Zero, FP::_0_5}));
    // A second zone recalls no new bat, so it retargets none.
    const FPVector2 kept = d.Bat(bats[1]).TargetPosition;
    // This zone lands at (-8, -6), 10 units from the enemy. The bats are still on their way to the
    // first zone and must keep their places there.
    d.Cast(10402, FP::Zero, FP(2));
    EXPECT_EQ(d.Bat(bats[1]).TargetPosition, kept);
    // The first zone bursts on its 19th update (raw 40610 runs out): the enemy takes 200 once,
    // the teammate nothing. The bats arrive and wait.
    int burstAt = -1;
    for (int t = 0; t < 40; ++t) {
        const int before = d.HP(enemy);
        d.Tick();
        // Three bats at 60 each would take 180 at most, so a fall of 200 or more within one tick
        // points to the zone. The + 1 makes the count start at 1.
        if (d.HP(enemy) <= before - 200 && burstAt < 0) burstAt = t + 1;
    }
    // Raw 40610 is about 0.62 s, or 18.6 ticks at 30 a second, hence the 19th update.
    EXPECT_EQ(burstAt, 19);
    EXPECT_EQ(d.HP(friendly), kHP);
    EXPECT_TRUE(d.Zones().empty());
    for (const EntityRef b : bats) {
        EXPECT_EQ(d.m.f().Get<Sim::Projectile>(b)->ExtraType, Sim::ExtraType::VampireBat_Wait);
        EXPECT_EQ(d.Bat(b).StateValue, Vamp::BatState_RedirectWait);
        EXPECT_FALSE(d.ColliderOn(b));
    }
}

TEST(Vampire, ARecalledBatHitsAgainAndEndsAtAWallWhileAFirstFlightStopsThere) {
    VampDuel d;
    const EntityRef enemy = d.Spawn(V(0, 0), 2);
    d.Cast(10401, FP::Zero, FP(6));
    const EntityRef bat = d.Bats().front();
    // Delivers one contact to the bat as physics would. A wall is a static contact without an
    // entity, while a unit is passed in Other. The projectile is fetched anew for each contact and
    // must still exist.
    auto touch = [&](EntityRef other, bool wall) {
        lockstep::TriggerInfo2D info;
        info.Entity = bat;
        info.Other = wall ? EntityRef{} : other;
        info.IsStatic = wall;
        info.StaticLayer = 11;
        Sim::Projectile& p = *d.m.f().Get<Sim::Projectile>(bat);
        Sim::Projectiles::Get(p.Type).OnTriggerEnter2D(d.m.f(), info, p);
    };
    touch(enemy, false);
    touch(enemy, false);  // a penetrating bat strikes a target once per flight
    EXPECT_EQ(d.HP(enemy), kHP - 60);
    touch(EntityRef{}, true);  // the first flight stops at the wall
    // The bat must outlive its first wall, and the next line dereferences it, so this check has to
    // stop the test on failure.
    ASSERT_NE(d.m.f().TryGet<Sim::Projectile>(bat), nullptr);
    EXPECT_EQ(d.m.f().Get<Sim::Projectile>(bat)->Velocity, (FPVector2{}));
    for (int t = 0; t < 20; ++t) d.Tick();  // hovering at the wall
    d.Cast(10402, FP::Zero, FP(8));
    touch(enemy, false);  // the recall's fresh hit list
    // Two strikes of 60 leave 880. The zone's 200 is not in the sum because no Tick runs after the
    // zone is cast.
    EXPECT_EQ(d.HP(enemy), kHP - 120);
    touch(EntityRef{}, true);
    // The bat is still present but marked: nothing has committed the destroys since the contact.
    EXPECT_TRUE(d.m.f().IsDestroyPending(bat));
}

}  // namespace

}  // namespace vampire_test
