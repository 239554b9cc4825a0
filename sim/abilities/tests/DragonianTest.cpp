/*
 * Tests one pilot's passive and two skills against the combat simulation, using small hand-made
 * data tables. A duel helper registers the abilities, fills the process-wide table slots, builds a
 * frame and adds the Dragonian; the tests then add targets, play a skill to its end and step the
 * flames by hand. No projectile system runs in those tests, so a flame moves or pulses just when a
 * test ticks it. The last test instead runs the skills and the projectile system inside a session
 * that rolls back and replays, which shows that their state lives in the frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace dragonian_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;
using unittest::R;

// Table values and raw expectations are fixed point with 16 fractional bits: 65536 is 1.0, 16384
// is 0.25, kOne / 2 is 0.5. Comparing raw values checks results to the last bit.
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
constexpr std::int32_t kPassiveEvent = 1200002, kBreathEvent = 1200101, kSweepEvent = 1200201;
constexpr std::int32_t kFlameHit = 10, kSweepHit = 20;
constexpr std::int32_t kFlameRow = 12001;

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("DoomBreathProjectile"),
});

using Action = unittest::EventAction;
SkillEventTableRow Event(std::int32_t id, const std::vector<Action>& actions) { return unittest::EventRow(id, actions); }
// The id packs skill and grade in decimal: 120011 splits into skill 12001 and grade 1. The skill
// part has to match the id AddFighter puts in the pilot's slot, since that is what links a cast to
// this row. The sweep passes projectile 0 because it launches none.
SkillTableRow Row(std::int32_t gradeId, std::vector<std::int32_t> events, std::int32_t projectile) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(8 * kOne);
    r.MarkerSize = R(2 * kOne);
    r.DistanceMax = R(10 * kOne);
    r.ProjectileID = projectile;
    r.Event = std::move(events);
    return r;
}

// The flame row: speed 6 (the even flames stop after 1 s), life 2 s, pulse radius 2 x 0.5.
void InstallTables(std::int64_t reduction = 16384) {
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::DragonianPassive, BT::DragonianPassiveEffect, BT::Cleanse}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    // Each slot is process-wide and an assignment replaces the whole table, so no row from an
    // earlier test survives here. Whoever calls this has to clear the tables afterwards.
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(
        std::vector<SkillTableRow>{Row(120011, {kBreathEvent}, kFlameRow), Row(120021, {kSweepEvent}, 0)});
    // Only the passive's value varies between tests. The breath's value of 10 is what one flame
    // pulse later takes off a target's HP.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kPassiveEvent, {{100, reduction}}), Event(kBreathEvent, {{1, kFlameHit * kOne}}), Event(kSweepEvent, {{1, kSweepHit * kOne}})});
    ProjectileTableRow flame;
    flame.ID = kFlameRow;
    flame.Type = static_cast<std::int32_t>(Sim::ProjectileType::Dragonian_Breath_Projectile);
    flame.Size.RawFP = kOne / 2;
    flame.MoveSpeed.RawFP = 6 * kOne;
    flame.LifeTime.RawFP = 2 * kOne;
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{flame});
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
}

// Held at namespace scope because IsZone is installed as a callback and receives just the frame
// and the entity to judge.
EntityRef gZoneEntity;
// The validity test matters because gZoneEntity starts out empty and damage without a source
// carries an empty reference too; plain equality would then take that damage for the zone's.
bool IsZone(Sim::Frame&, EntityRef e) { return e.IsValid() && e == gZoneEntity; }

Sim::Character& C(Sim::Frame& f, EntityRef e) { return *f.Get<Sim::Character>(e); }

// Builds a complete combatant by hand: body, character, health and, unless it stands for an
// object, a player. A Dragonian needs player left true, because its skill slots are written
// through the Player component.
EntityRef AddFighter(Sim::Frame& f, FPVector2 at, std::int32_t team, bool dragonian, bool player = true) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.MoveSpeed = FP(5);
    // The lists are allocated from the frame and the character keeps just their handles. The buff
    // list has to exist before the passive is added below.
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    c.FireAffectedEntitiesPtr = f.AllocateList<EntityRef>(8);
    f.Add(e, c);
    Sim::Health h;
    h.Base = h.Max = h.Current = kHP;
    f.Add(e, h);
    if (player) {
        Sim::Player p;
        p.EntityRef = e;
        p.PlayerRef = Sim::kNoPlayerRef;
        p.PilotType = dragonian ? Sim::PilotType::Dragonian : Sim::PilotType::Medusa;
        p.PilotLevel = 1;
        f.Add(e, p);
    }
    // From here on the character is reached through the frame, since the local c was only the
    // source for Add and changes to it would no longer count.
    Sim::SetTeam(f, C(f, e), team);
    if (dragonian) {
        Sim::Player& p = *f.Get<Sim::Player>(e);
        Sim::Set(f, p.PilotSkill1, Sim::SkillType::PilotSkill1, 12001, 1, 1);
        Sim::Set(f, p.PilotSkill2, Sim::SkillType::PilotSkill2, 12002, 1, 1);
        // The buff's value is the passive's event id, not the reduction itself; the share sits in
        // the event row with that id, so InstallTables can change it without touching the fighter.
        // An empty NullableFP gives the buff no set duration.
        Sim::AddBuff(f, C(f, e), BT::DragonianPassive, e, NullableFP(), FP(kPassiveEvent), 12000, 0, 0);
    }
    return e;
}

// The Dragonian (team 1, at the origin) and the characters a duel adds.
struct DragonianDuel {
    // The order matters: prototypes and tables are in place before the systems initialize, and the
    // team dictionary exists before AddFighter assigns a team.
    explicit DragonianDuel(std::int64_t reduction = 16384) {
        Sim::RegisterAbilities();
        m.db.LoadJson(kPrototypes);
        InstallTables(reduction);
        m.frame->InitializeSystems();
        m.f().Global()->SetTeams(m.f().AllocateDictionary<std::int32_t, Sim::Team>(8));
        m.f().Global()->GameState = Sim::GameState::Playing;
        m.f().SetVerified(true);
        dragonian = AddFighter(m.f(), V(0, 0), 1, true);
    }
    // Services, tables and the log-once record outlive the match, so they are reset here;
    // otherwise one test's zone callback or rows would reach the next.
    ~DragonianDuel() {
        Sim::SetMatchServices(Sim::DefaultMatchServices());
        Tables::Clear();
        Sim::Diagnostics::ResetLogOnce();
    }

    combattest::Match m;
    EntityRef dragonian;

    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(dragonian); }
    // Relies on the passive being the first buff added to a fresh list. It is found by position
    // rather than type because its type changes between the resting and the active form.
    Sim::CharacterBuff& Passive() { return m.f().ResolveList(C(dragonian).Buffs())[0]; }
    std::int32_t HP(EntityRef e) { return m.f().Get<Sim::Health>(e)->Current; }
    std::vector<EntityRef> Flames() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile*) {
            // Destruction is deferred until CommitDestroys, so an ended flame can still turn up in
            // the filter and has to be skipped.
            if (!m.f().IsDestroyPending(e)) out.push_back(e);
        });
        return out;
    }
    int Groups() { return m.f().Count<Sim::ProjectileGroup>(); }
    // One tick of the flames, as their system runs them.
    void TickFlames() {
        // Works on a snapshot of the flames and looks each one up again, because updating one
        // flame may end it or another while the loop is still running.
        for (const EntityRef e : Flames()) {
            Sim::Projectile* p = m.f().TryGet<Sim::Projectile>(e);
            lockstep::Transform2D* t = m.f().TryGet<lockstep::Transform2D>(e);
            if (p && t && !m.f().IsDestroyPending(e)) Sim::Projectiles::Get(p->Type).OnUpdate(m.f(), e, *p, *t);
        }
        m.f().CommitDestroys();
        // The frame number has to advance with each tick, as flames sharing a pulse tell by the
        // frame that it has already been dealt.
        m.f().SetNumber(m.f().Number() + 1);
    }
    // Plays the slot's skill to its end (the flames and moves do not run meanwhile).
    std::int32_t Cast(Sim::CharacterSkill& slot, FP angle, FP distance) {
        Sim::EnterSkill(m.f(), C(dragonian), slot, angle, distance);
        for (int tick = 0; tick < 30; ++tick) {
            // Taken before the update, because the skill's end clears its state. The result is the
            // skill time reached by the ending tick: 13 ticks of raw 2184 are raw 28392, or 433
            // ms.
            const std::int32_t ms = Sim::Utilities::ToMilliseconds(C(dragonian).CurrentSkillTime + m.f().DeltaTime());
            Sim::Update(m.f(), C(dragonian));
            if (C(dragonian).CurrentSkillID == 0) return ms;
        }
        // The skill was still playing after 30 ticks, about one second.
        return -1;
    }
};

// Gives TEST_F cases one duel each, while table-driven tests construct a DragonianDuel per row and
// so start every row from fresh state.
struct DragonianMatch : ::testing::Test, DragonianDuel {};

// ---- the passive ----

TEST(DragonianPassive, DangerZoneDamageLosesTheRoundedUpShareWhileTheActiveFormIsHeld) {
    struct Case {
        const char* Name;
        std::int64_t Reduction;  // the event's level value, raw
        bool FromZone, Active, Disabled;
        std::int64_t Damage, After;  // raw
    };
    // The lost share is rounded up to a whole number. 10 x 0.25 is 2.5, which becomes 3 and leaves
    // 7. Raw 19661 lies slightly above 0.3, so 10 times it is raw 196610, two above 3.0; that
    // rounds up to 4 and leaves 6.
    const Case cases[] = {
        {"zone 10 with level 0.25", 16384, true, true, false, 10 * kOne, 7 * kOne},
        {"zone 10 with level 0.3 (ceil 3)", 19661, true, true, false, 10 * kOne, 6 * kOne},
        {"another source", 16384, false, true, false, 10 * kOne, 10 * kOne},
        {"the resting form", 16384, true, false, false, 10 * kOne, 10 * kOne},
        {"the active form disabled by a knockdown", 16384, true, true, true, 10 * kOne, 10 * kOne},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        DragonianDuel d(k.Reduction);
        gZoneEntity = d.m.f().Create();
        Sim::MatchServices services;
        services.IsDangerZoneEntityRef = &IsZone;
        // Installed after the duel is built and taken back by its destructor at the end of each
        // row.
        Sim::SetMatchServices(services);
        // The form is set directly, so this test depends on neither a zone's position nor the code
        // that switches forms.
        if (k.Active) d.Passive().Type = BT::DragonianPassiveEffect;
        d.Passive().DisableByKnockdown = k.Disabled;
        Sim::DamageInfo damage(k.FromZone ? gZoneEntity : EntityRef{}, Sim::SkillType::Unknown, d.dragonian, Sim::CharacterType{});
        damage.Value = FP::FromRaw(k.Damage);
        // The hook is called alone: it edits the damage in place and no HP is involved.
        Sim::Pilots::Get(Sim::PilotType::Dragonian).OnBeforeDamaged(d.m.f(), d.C(d.dragonian), d.P(), damage);
        EXPECT_EQ(damage.Value.RawValue, k.After);
    }
}

TEST_F(DragonianMatch, ThePassiveTakesItsActiveFormOutsideTheSafeCircleAndBackInside) {
    Sim::DangerZone zone;
    zone.Phase = 1;
    zone.LastPhase = 3;
    zone.Position = V(0, 0);
    zone.Radius = FP(5);
    const EntityRef zoneEntity = m.f().Create();
    m.f().Add(zoneEntity, zone);
    std::vector<BT> forms;
    // With a radius of 5 around the origin, the distances 1, 8, about 8.1 and 2 give inside,
    // outside, still outside and inside. The third stop checks that staying out keeps the active
    // form instead of toggling it.
    for (const FPVector2 at : {V(1, 0), V(8, 0), V(8, 1), V(2, 0)}) {
        m.f().Get<lockstep::Transform2D>(dragonian)->Position = at;
        Sim::CharacterSystemUpdate(m.f());
        forms.push_back(Passive().Type);
    }
    EXPECT_EQ(forms, (std::vector<BT>{BT::DragonianPassive, BT::DragonianPassiveEffect, BT::DragonianPassiveEffect, BT::DragonianPassive}));
    // Initialize and death hide the active display.
    Passive().IsActiveEffectDisplay = true;
    Sim::Pilots::Get(Sim::PilotType::Dragonian).Initialize(m.f(), C(dragonian), P());
    EXPECT_FALSE(Passive().IsActiveEffectDisplay.Value);
}

// ---- skill 1 ----

TEST_F(DragonianMatch, FiveFlamesFanOutInOneGroupAndEachPulseHitsACharacterOnce) {
    const EntityRef atMouth = AddFighter(m.f(), V(0, 0) + FPVector2{FP::Zero, FP::FromRaw(45875)}, 2, false);  // 0.7 ahead
    EXPECT_EQ(Cast(P().PilotSkill1, FP::Zero, FP(6)), 433);  // one mark a tick: 400 on the tick after 300
    ASSERT_EQ(Flames().size(), 5u);
    EXPECT_EQ(Groups(), 1);
    std::vector<std::int64_t> angles;
    for (const EntityRef e : Flames()) angles.push_back(m.f().Get<lockstep::Transform2D>(e)->Rotation.RawValue);
    // The flames spread about 0.392 to either side in steps of about 0.196. The positive side is
    // one raw unit smaller, so the list pins the fixed-point results and not an exact mirror
    // image.
    EXPECT_EQ(angles, (std::vector<std::int64_t>{-25718, -12859, 0, 12858, 25717}));
    // The first pulse covers the circle at the Dragonian's position at the cast; the five flames
    // share it and the character is hit once; the other flames skip that frame.
    TickFlames();
    EXPECT_EQ(HP(atMouth), kHP - kFlameHit);
    EXPECT_EQ(HP(dragonian), kHP);
    // A pulse every HellbreathHitInterval (raw 16375, counted down while positive: the ninth
    // update after the first pulse, then every eighth with the carried remainder), each once.
    std::vector<int> hitTicks;
    std::int32_t hp = HP(atMouth);
    for (int tick = 1; tick <= 20; ++tick) {
        // Index 2 is the middle flame, at angle 0. Moving the target onto it before each tick
        // keeps the target in reach, so a tick without damage means that no pulse was due.
        m.f().Get<lockstep::Transform2D>(atMouth)->Position = m.f().Get<lockstep::Transform2D>(Flames()[2])->Position;
        TickFlames();
        if (HP(atMouth) != hp) {
            EXPECT_EQ(hp - HP(atMouth), kFlameHit) << tick;
            hitTicks.push_back(tick);
            hp = HP(atMouth);
        }
    }
    // A tick takes raw 2184 off the countdown. 16375 less 8 x 2184 is -1097, so update 9 pulses
    // and adds 16375, giving 15278; seven more updates bring that to -10, and update 17 pulses.
    EXPECT_EQ(hitTicks, (std::vector<int>{9, 17}));
    // The even flames (Drag = their speed) stop after 1 s, the odd ones earlier.
    for (int tick = 0; tick < 14; ++tick) TickFlames();
    for (const EntityRef e : Flames()) EXPECT_EQ(m.f().Get<Sim::Projectile>(e)->Velocity, FPVector2{});
}

TEST_F(DragonianMatch, FlamesEndOnTimeOutOrAWallAndTheLastOneFreesTheGroup) {
    Cast(P().PilotSkill1, FP::Zero, FP(6));
    const std::vector<EntityRef> flames = Flames();
    ASSERT_EQ(flames.size(), 5u);
    // Counted after the cast, so the group's own collections are included.
    const std::int32_t heapBefore = m.f().Heap().CollectionCount();
    // A wall: the flame ends at once (cause TimeOut) and leaves the group.
    lockstep::TriggerInfo2D wall;
    wall.Entity = flames[0];
    wall.IsStatic = true;
    wall.StaticLayer = 11;
    Sim::Projectiles::Get(Sim::ProjectileType::Dragonian_Breath_Projectile).OnTriggerEnter2D(m.f(), wall, *m.f().Get<Sim::Projectile>(flames[0]));
    m.f().CommitDestroys();
    EXPECT_EQ(Flames().size(), 4u);
    EXPECT_EQ(Groups(), 1);
    // The others run out of time together: the group goes with the last, and the rest of that
    // update finds no group to pulse through.
    for (const EntityRef e : Flames()) m.f().Get<Sim::Projectile>(e)->Time = FP::FromRaw(1);
    for (const EntityRef e : Flames()) m.f().Get<Sim::Projectile>(e)->SubValue = FP::Zero;
    TickFlames();
    EXPECT_TRUE(Flames().empty());
    EXPECT_EQ(Groups(), 0);
    // Two collections have been given back once the group is gone; a smaller drop would mean a
    // leak on the frame's heap.
    EXPECT_EQ(m.f().Heap().CollectionCount(), heapBefore - 2);
}

TEST_F(DragonianMatch, AFlameWhoseSourceIsNoPlayerCharacterDoesNothingAndStays) {
    Cast(P().PilotSkill1, FP::Zero, FP(6));
    m.f().Remove<Sim::Player>(dragonian);
    std::vector<FPVector2> before;
    for (const EntityRef e : Flames()) before.push_back(m.f().Get<lockstep::Transform2D>(e)->Position);
    // 120 ticks are about 4 s, twice the flame's life, so flames that still aged would be gone by
    // now.
    for (int tick = 0; tick < 120; ++tick) TickFlames();
    std::vector<FPVector2> after;
    for (const EntityRef e : Flames()) after.push_back(m.f().Get<lockstep::Transform2D>(e)->Position);
    // Comparing the whole lists also checks the number of flames, not just their places.
    EXPECT_EQ(after, before);
}

// ---- skill 2 ----

TEST(DragonianSweep, EveryoneInTheBoxIsHitAndNormalTargetsShortOfTheLineAreCarriedToIt) {
    struct Case {
        const char* Name;
        FPVector2 At;
        bool Jumping, Object, Cleansed;
        bool Hit, Carried;
    };
    // DistanceMax 10: t = 10 x raw 6553 (about 0.99997), the box from 3t behind to 7t ahead.
    const Case cases[] = {
        {"ahead", V(0, 3), false, false, false, true, true},
        {"behind", V(0, -2), false, false, false, true, true},
        {"beyond the line", V(0, 8), false, false, false, false, false},
        {"beside the box", V(3, 3), false, false, false, false, false},
        {"jumping", V(0, 3), true, false, false, false, false},
        {"an object", V(0, 3), false, true, false, true, false},
        {"cleansed", V(0, 3), false, false, true, true, false},
    };
    // The box reaches along Y from about -3 to 7. So (0, 3) and (0, -2) are inside, (0, 8) lies
    // past the far edge and (3, 3) is too far to the side. Jumping avoids both hit and carry,
    // while an object or a cleansed target takes the hit but stays put.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        DragonianDuel d;
        const EntityRef other = AddFighter(d.m.f(), k.At, 2, false, !k.Object);
        d.C(other).IsJumping = k.Jumping;
        if (k.Object) d.C(other).Type = Sim::CharacterType::Object;
        // The buff's 3 s outlast the cast of about half a second, so it still protects when the
        // sweep lands.
        if (k.Cleansed) Sim::AddBuff(d.m.f(), d.C(other), BT::Cleanse, other, NullableFP(FP(3)), FP::Zero, 30002, 0, 0);
        EXPECT_EQ(d.Cast(d.P().PilotSkill2, FP::Zero, FP(5)), 533);
        EXPECT_EQ(d.HP(other) < kHP, k.Hit);
        // Cast does not run the moves, so a carry that was started is still attached here and can
        // be read.
        const Sim::MovementProcess* move = d.m.f().TryGet<Sim::MovementProcess>(other);
        EXPECT_EQ(move != nullptr, k.Carried);
        if (move) {
            // To the 7t line: 7 x raw 65530 ahead of the Dragonian.
            EXPECT_EQ(move->TargetPosition.Y.RawValue, 7 * 65530);
        }
        // Holds for every row: the position lock taken for the sweep must be released even when
        // nobody was hit.
        EXPECT_FALSE(d.C(d.dragonian).CurrentSkillPositionLock.Value);
    }
}

// ---- under the sync test ----

// The Dragonian breathes and sweeps in turn at an enemy: every tick is rolled back and simulated
// again (check distance 15).
class DragonianCaster : public lockstep::SystemBase {
public:
    DragonianCaster() : SystemBase("Test.DragonianCaster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        std::vector<EntityRef> fighters;
        // Entities are collected first, because playing a skill creates projectiles and moves,
        // which should not happen while the filter is iterating.
        f.FilterWithoutCulling<Sim::Character, Sim::Player>().Each([&](EntityRef e, Sim::Character*, Sim::Player*) { fighters.push_back(e); });
        for (const EntityRef e : fighters) {
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            if (!p || !c || p->PilotType != Sim::PilotType::Dragonian) continue;
            // The choice rests on the frame number and on components alone, so a replayed tick
            // decides the same; a counter kept in this object would not be rolled back.
            const std::int32_t n = f.Number();
            if (!Sim::IsSkillPlaying(*c) && n % 30 == 0) {
                // Frames 0 and 30 breathe, frame 60 sweeps, 90 and 120 breathe again. Both skills
                // end within 16 ticks, so the slot is free every 30.
                Sim::CharacterSkill& slot = (n / 30) % 3 == 2 ? p->PilotSkill2 : p->PilotSkill1;
                Sim::EnterSkill(f, *c, slot, FP::Zero, FP(5));
            }
            // Fetched again because entering the skill may have changed the entity's components.
            if ((c = f.TryGet<Sim::Character>(e)) != nullptr) Sim::Update(f, *c);
        }
    }
};

TEST(DragonianSync, BreathAndSweepKeepTheirStateInTheFrame) {
    Sim::RegisterAbilities();
    InstallTables();
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<DragonianCaster>());
    systems.push_back(std::make_unique<Sim::ProjectileSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    // The fighters are created in the session's first frame, so rollback covers them. The enemy at
    // (0, 3) stands in the sweep's box and on the path of the middle flame.
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        AddFighter(f, V(0, 0), 1, true);
        AddFighter(f, V(0, 3), 2, false);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    std::int32_t flames = 0;
    for (int t = 0; t < 240; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        // Adds up the projectiles alive in each verified frame, so it counts flame-ticks rather
        // than flames; above zero is enough to show that breaths took part.
        flames += static_cast<Sim::Frame&>(session.Verified()).Count<Sim::Projectile>();
    }
    // The message is evaluated only if the expectation fails, so the optional is never
    // dereferenced while empty.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    EXPECT_GT(flames, 0);
    std::int32_t enemyHP = 0;
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    f.FilterWithoutCulling<Sim::Character, Sim::Health>().Each([&](EntityRef, Sim::Character* c, Sim::Health* h) {
        if (c->Team == 2) enemyHP = h->Current;
    });
    EXPECT_LT(enemyHP, kHP);
    // No DragonianDuel is used here, so the process-wide tables have to be cleared by hand.
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace dragonian_test
