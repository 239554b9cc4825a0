/*
 * Checks the pilot Medusa: a passive that poisons enemies hit by robot skills and then recharges,
 * a thrown shot, and a poison zone. MedusaMatch builds the match, gives Medusa her Player
 * component and offers helpers that read her buffs, effects and sounds. The passive tests either
 * send a hit through the whole action path with Land or call the pilot's hook directly, and the
 * skill tests step OnUpdate by the millisecond. ZoneMatch replaces the global skill-action service
 * with a recorder and drives a zone tick by tick; the base destructor puts the real service back.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace medusa_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;

// The zone's prototype has just a transform and a SubObject, the two components that Run hands to
// the zone's update.
const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/MedusaPoisonZone|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// This id also travels as the passive's buff Value, so that Value names an event row and is not an
// amount.
constexpr std::int32_t kPoisonEvent = 1010002;
constexpr std::int32_t kShotEvent = 1010101;
constexpr std::int32_t kZoneEvent = 1010201;
constexpr std::int32_t kShotRow = 10101;
// Copied into the poison as its SkillID. Poison looks for this id, so it does not mistake another
// damage-over-time entry for Medusa's.
constexpr std::int32_t kPassiveSkill = 10100;

Real Raw(std::int64_t raw) {
    Real r;
    r.RawFP = raw;
    return r;
}

SkillEventTableRow Event(std::int32_t id, std::int32_t type, std::int64_t value, std::int64_t duration) {
    return unittest::EventRow(id, type, value, duration);
}

void InstallTables() {
    // 655 raw is 1 % of 65536 with the fraction cut off, which is why the poison's Value is later
    // compared with raw 655. The two attacks deal 100 and 40.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kPoisonEvent, static_cast<std::int32_t>(BT::PercentDOTAttack), 655, 2 * 65536),  // 1 % of max HP per half second, 2 s
        Event(kShotEvent, static_cast<std::int32_t>(Sim::SkillEventType::Attack), 100 * 65536, 0),
        Event(kZoneEvent, static_cast<std::int32_t>(Sim::SkillEventType::Attack), 40 * 65536, 0)});
    std::vector<BuffTableRow> buffs;
    // Rows are needed for the poison, for the slow that RobotHit carries, and for the two states
    // the passive switches between.
    for (BT type : {BT::PercentDOTAttack, BT::MoveSpeedDown, BT::MedusaPassiveReady, BT::MedusaPassiveCharging}) {
        BuffTableRow b;
        b.Id = static_cast<std::int32_t>(type);
        buffs.push_back(b);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    ProjectileTableRow shot;
    shot.ID = kShotRow;
    shot.Type = static_cast<std::int32_t>(Sim::ProjectileType::Straight);
    shot.Size = Raw(65536 / 4);
    shot.MoveSpeed = Raw(12 * 65536);
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{shot});
}

// A robot-skill-1 hit as a projectile of the robot carries it: a short slow.
Sim::SkillAction RobotHit(Sim::SkillType type = Sim::SkillType::RobotSkill1) {
    Sim::SkillAction a;
    // A buff is applied by an action whose event type holds the buff type's number, hence the cast
    // through an integer.
    a.EventType = static_cast<Sim::SkillEventType>(static_cast<std::int32_t>(BT::MoveSpeedDown));
    a.SkillID = 20101;
    a.SkillType = type;
    a.Value = -FP::_0_5;
    a.BuffDuration = Sim::NullableFP(FP(1));
    return a;
}

struct MedusaMatch : ::testing::Test {
    MedusaMatch() {
        // Registration comes first, since the tests below fetch pilots, skills and sub-objects by
        // type or id.
        Sim::RegisterAbilities();
        m.db.LoadJson(kPrototypes);
        InstallTables();
        m.frame->InitializeSystems();
        m.f().SetVerified(true);
        // The character has to exist before the Player component can be built, because the Player
        // stores its EntityRef.
        medusa = Unit(V(0, 0), 1);
        Sim::Player p;
        p.EntityRef = medusa;
        p.PilotType = Sim::PilotType::Medusa;
        p.RobotType = Sim::RobotType::RapidFire;
        p.PilotLevel = 1;
        // This one second is the recharge time of the passive. The recharge test counts its ticks
        // against it.
        p.PilotPassive.CooldownTime = FP(1);
        m.f().Add(medusa, p);
    }
    ~MedusaMatch() override {
        // The tables are static and outlive the fixture, so they are emptied here. This destructor
        // also runs after a ZoneMatch, whose replaced service would otherwise stay in place for
        // later tests.
        Tables::Clear();
        Sim::RegisterAbilities();  // the real skill-action services again, after a recorder
    }

    combattest::Match m;
    EntityRef medusa;

    EntityRef Unit(FPVector2 at, std::int16_t team) {
        const EntityRef e = m.Body(at);
        Sim::Character c;
        c.EntityRef = e;
        c.Team = team;
        // The buff list is allocated before the component is added, so the character has a usable
        // list from the start. Buffs and the passive both depend on it.
        c.BuffsPtr = m.f().AllocateList<Sim::CharacterBuff>(8);
        m.f().Add(e, c);
        Sim::Health h;
        h.Base = h.Current = h.Max = 1000;
        m.f().Add(e, h);
        return e;
    }
    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(medusa); }
    lockstep::HeapList<Sim::CharacterBuff> Buffs(EntityRef e) { return m.f().ResolveList(C(e).Buffs()); }
    // The passive's one entry, as player creation gives it.
    void GiveReady(FP value = FP(kPoisonEvent), BT type = BT::MedusaPassiveReady) {
        // Writes the entry directly into the list instead of going through AddBuff, so the test
        // decides every field and no start-up reaction of the buff is involved.
        Sim::CharacterBuff b;
        b.Type = type;
        b.Value = value;
        b.SkillID = kPassiveSkill;
        b.Source = b.Target = medusa;
        b.UseCommonEffect = true;
        Buffs(medusa).Add(b);
    }
    // Assumes that GiveReady has run and that the passive is the first entry. Medusa's list must
    // not be empty here.
    Sim::CharacterBuff& Passive() { return *Buffs(medusa).GetPointer(0); }
    // The poison Medusa put on e, or null.
    Sim::CharacterBuff* Poison(EntityRef e) {
        Sim::CharacterBuff* dot = nullptr;
        // Matches type, source and skill id together. The character must exist, as C uses the
        // component unchecked.
        return Sim::TryGetBuff(m.f(), C(e), BT::PercentDOTAttack, medusa, kPassiveSkill, dot) ? dot : nullptr;
    }
    void Land(EntityRef target, Sim::SkillAction action) {
        // The full path of a hit: the actions are processed with Medusa as source, which applies
        // the slow and also reaches her pilot hook.
        Sim::SkillScripts::ProcessSkillActions(m.f(), C(target), medusa, std::span<const Sim::SkillAction>(&action, 1));
    }
    int Sounds(Sim::SoundType type) {
        int n = 0;
        // Taking the events empties the queue, so a second call counts only what came later. Tests
        // take and drop old events before the part they want to measure.
        for (auto& event : m.f().TakeEvents())
            if (auto* s = dynamic_cast<Sim::EventTransformSoundEventByType*>(event.get())) n += s->SoundType == type && s->EntityRef == medusa;
        return n;
    }
    std::vector<Sim::Effect> Effects() {
        std::vector<Sim::Effect> out;
        // Copies the effects in pool order, so the returned list can be compared before and after
        // a call.
        Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) { out.push_back(e); });
        return out;
    }
};

TEST_F(MedusaMatch, OneRobotAttackPoisonsEveryEnemyItHitsInTheTickThenRecharges) {
    GiveReady();
    // Two enemies are on team 2 and one on team 3: any team other than Medusa's own counts as
    // hostile here.
    const EntityRef enemies[] = {Unit(V(2, 0), 2), Unit(V(3, 0), 2), Unit(V(4, 0), 3)};
    // All three hits land before the next update, so they share one charge.
    for (EntityRef e : enemies) Land(e, RobotHit());
    for (EntityRef e : enemies) {
        Sim::CharacterBuff* dot = Poison(e);
        ASSERT_NE(dot, nullptr) << e.Index;
        EXPECT_FALSE(dot->UseCommonEffect.Value);
        EXPECT_EQ(dot->Value, FP::FromRaw(655));
        EXPECT_TRUE(Sim::IsBuffExists(m.f(), C(e), BT::MoveSpeedDown));  // the hit itself still lands
    }
    // Hitting does not switch the buff at once. It stays ready and counts its poisoned targets in
    // SubValue, which is what lets the second and third enemy be poisoned too.
    EXPECT_EQ(Passive().Type, BT::MedusaPassiveReady);
    EXPECT_EQ(Passive().SubValue, 3);

    // The buff's next update starts the recharge: the same entry, for the passive slot's cooldown.
    const FP dt = m.f().DeltaTime();
    Sim::CharacterSystemUpdate(m.f());
    ASSERT_EQ(Buffs(medusa).Count(), 1);
    EXPECT_EQ(Passive().Type, BT::MedusaPassiveCharging);
    EXPECT_EQ(Passive().SubValue, 0);
    // The event id has to survive the switch to charging, because the same entry becomes the ready
    // buff again and needs it for the next poison.
    EXPECT_EQ(Passive().Value, FP(kPoisonEvent));
    EXPECT_EQ(Passive().SkillID, kPassiveSkill);
    ASSERT_TRUE(Passive().Time.HasValue());
    // The update that starts the recharge already takes one tick off it, hence 1 - dt and not 1.
    EXPECT_EQ(Passive().Time.Value, FP(1) - dt);

    // While it charges, robot hits are plain hits.
    const EntityRef late = Unit(V(5, 0), 2);
    Land(late, RobotHit());
    EXPECT_EQ(Poison(late), nullptr);
    EXPECT_EQ(Passive().SubValue, 0);

    // When the cooldown has run out the entry is the ready buff again, with its aura and sound.
    (void)m.f().TakeEvents();
    // Starts at 1 because the update that began the recharge has already used a tick. The limit of
    // 100 ends the loop if the buff never comes back.
    int ticks = 1;
    while (Passive().Type == BT::MedusaPassiveCharging && ticks < 100) {
        Sim::CharacterSystemUpdate(m.f());
        ++ticks;
    }
    // Together the two checks name the first tick at which a full second has passed. With a tick
    // of 2184 raw, 30 ticks give 65520, just short of 65536, so it takes 31.
    EXPECT_GE(dt * FP(ticks), FP(1));
    EXPECT_LT(dt * FP(ticks - 1), FP(1));
    ASSERT_EQ(Buffs(medusa).Count(), 1);
    EXPECT_EQ(Passive().Type, BT::MedusaPassiveReady);
    EXPECT_FALSE(Passive().Time.HasValue());
    EXPECT_EQ(Passive().EffectType, 25);
    EXPECT_EQ(Passive().SubValue, 0);
    EXPECT_EQ(Passive().Value, FP(kPoisonEvent));
    EXPECT_EQ(Sounds(Sim::SoundType::Medusa_Skill_00_Activate), 1);
    // The same enemy that was hit without effect during the recharge is now poisoned, this time by
    // robot skill 2.
    Land(late, RobotHit(Sim::SkillType::RobotSkill2));
    EXPECT_NE(Poison(late), nullptr);
}

TEST_F(MedusaMatch, OnlyRobotSkillHitsOnEnemyCharactersPoisonAndSpendTheCharge) {
    const EntityRef enemy = Unit(V(2, 0), 2), ally = Unit(V(-2, 0), 1);
    // Land can't be used on this entity, as it would look up a Character that isn't there. That is
    // one reason why this test calls the hook directly.
    const EntityRef bare = m.Body(V(0, 3));  // no character
    struct Case {
        const char* Name;
        EntityRef Target;
        Sim::SkillType Type;
        FP Value;  // the ready buff's Value
        BT Buff;
        bool Poisoned;
    };
    const FP poison = FP(kPoisonEvent);
    // The first two rows poison. Each later row changes one condition: the target, the slot, the
    // passive's state or the event id it names. 1010009 is not in the event table, so there is
    // nothing to apply.
    const Case cases[] = {
        {"robot skill 1 on an enemy", enemy, Sim::SkillType::RobotSkill1, poison, BT::MedusaPassiveReady, true},
        {"robot skill 2 on an enemy", enemy, Sim::SkillType::RobotSkill2, poison, BT::MedusaPassiveReady, true},
        {"on herself", medusa, Sim::SkillType::RobotSkill1, poison, BT::MedusaPassiveReady, false},
        {"on a teammate", ally, Sim::SkillType::RobotSkill1, poison, BT::MedusaPassiveReady, false},
        {"on an entity without a character", bare, Sim::SkillType::RobotSkill1, poison, BT::MedusaPassiveReady, false},
        {"a pilot-skill-1 action", enemy, Sim::SkillType::PilotSkill1, poison, BT::MedusaPassiveReady, false},
        {"while charging", enemy, Sim::SkillType::RobotSkill1, poison, BT::MedusaPassiveCharging, false},
        {"a Value naming no event row", enemy, Sim::SkillType::RobotSkill1, FP(1010009), BT::MedusaPassiveReady, false},
    };
    const Sim::Pilots::Base& pilot = Sim::Pilots::Get(Sim::PilotType::Medusa);
    for (const Case& k : cases) {
        // The cases share their characters, so poison and counts from the case before are cleared
        // and a new passive is added.
        Buffs(medusa).Clear();
        Buffs(enemy).Clear();
        Buffs(ally).Clear();
        GiveReady(k.Value, k.Buff);
        Sim::SkillAction action = RobotHit(k.Type);
        // The hook takes the value by reference and could change the hit. The 7 is an arbitrary
        // marker that must come back unchanged in every case.
        FP value = FP(7);
        pilot.OnSkillAffected(m.f(), C(medusa), P(), k.Target, action, value);
        EXPECT_EQ(value, FP(7)) << k.Name;
        // The Character check has to come first, because Poison would use a missing component for
        // the bare entity.
        const bool poisoned = m.f().Has<Sim::Character>(k.Target) && Poison(k.Target) != nullptr;
        EXPECT_EQ(poisoned, k.Poisoned) << k.Name;
        // A refused hit must leave the count at 0, since a count above 0 is what the next update
        // turns into a recharge.
        EXPECT_EQ(Passive().SubValue, k.Poisoned ? 1 : 0) << k.Name;
        EXPECT_EQ(Passive().Type, k.Buff) << k.Name;
    }
}

TEST_F(MedusaMatch, ZoneActionsMarkTheirTargetWithEffect24) {
    GiveReady();
    const EntityRef enemy = Unit(V(3, 4), 2);
    Sim::SkillAction action = RobotHit(Sim::SkillType::PilotSkill2);
    FP value = FP(1);
    // The size is taken before the call, so the check proves that exactly one effect was added and
    // that it is the last in the list.
    const std::size_t before = Effects().size();
    Sim::Pilots::Get(Sim::PilotType::Medusa).OnSkillAffected(m.f(), C(medusa), P(), enemy, action, value);
    const std::vector<Sim::Effect> effects = Effects();
    ASSERT_EQ(effects.size(), before + 1);
    EXPECT_EQ(effects.back().Type, 24);
    EXPECT_EQ(effects.back().TargetEntity, enemy);
    EXPECT_EQ(effects.back().SourceEntity, medusa);
    EXPECT_EQ(effects.back().Position, V(3, 4));
    // The passive is ready here, so the missing poison is due to the action's slot: pilot skill 2
    // marks its target but does not spend the charge.
    EXPECT_EQ(Poison(enemy), nullptr);
    EXPECT_EQ(Passive().SubValue, 0);
}

TEST_F(MedusaMatch, SkillOneThrowsItsShotAt500MsAndEndsAt750) {
    SkillTableRow row;
    row.SkillID = 10101;
    // The row is built here and passed to OnUpdate by pointer, so no skill table is needed. The
    // projectile id still has to match the row in the projectile table.
    row.ProjectileID = kShotRow;
    row.Event = {kShotEvent};
    Sim::Character& c = C(medusa);
    c.CurrentSkillID = 10101;
    c.CurrentSkillLevel = 1;
    c.CurrentSkillType = Sim::SkillType::PilotSkill1;
    c.CurrentSkillAngle = FP::Zero;  // along +y
    c.CurrentSkillDistance = FP(6);
    const Sim::Skill& skill = *Sim::Skill::Get(10101);
    std::vector<std::int32_t> shots;
    std::int32_t exitedAt = -1;
    for (std::int32_t ms = 0; ms <= 800 && exitedAt < 0; ++ms) {
        // Counting before and after each step gives the exact millisecond of the shot, and would
        // also reveal a second one.
        const int before = m.f().Count<Sim::Projectile>();
        skill.OnUpdate(m.f(), &row, C(medusa), ms - 1, ms);
        if (m.f().Count<Sim::Projectile>() > before) shots.push_back(ms);
        if (C(medusa).CurrentSkillID == 0) exitedAt = ms;
    }
    EXPECT_EQ(shots, std::vector<std::int32_t>{500});
    EXPECT_EQ(exitedAt, 750);
    EXPECT_EQ(P().UpperTargetTime, FP::FromRaw(62225));
    std::vector<std::int32_t> cast;
    for (const Sim::Effect& e : Effects()) cast.push_back(e.Type);
    // The order matters as well: 22 comes before 26 in the pool.
    EXPECT_EQ(cast, (std::vector<std::int32_t>{22, 26}));
    int found = 0;
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile* p) {
        ++found;
        EXPECT_EQ(p->ID, kShotRow);
        EXPECT_EQ(p->Source, medusa);
        EXPECT_EQ(p->Actions[0].EventType, Sim::SkillEventType::Attack);
        EXPECT_EQ(p->Actions[0].SkillID, 10101);
        EXPECT_EQ(p->Actions[0].SkillType, Sim::SkillType::PilotSkill1);
        // The shot starts half a unit ahead of Medusa along the aim. Only the skill is stepped, so
        // the projectile has not moved since.
        EXPECT_EQ(m.f().Get<lockstep::Transform2D>(e)->Position, FPVector2(FP::Zero, FP::_0_5));
    });
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Sounds(Sim::SoundType::Medusa_Skill_01_Casting), 1);
}

TEST_F(MedusaMatch, SkillTwoDropsTheZoneAtTheAimedPointAndEndsAt200Ms) {
    SkillTableRow row;
    row.SkillID = 10102;
    row.Event = {kZoneEvent};
    // 5 * 65536 / 2 is 2.5 in raw units. The zone is expected to take this marker size as its
    // SubSize.
    row.MarkerSize = Raw(5 * 65536 / 2);
    Sim::Character& c = C(medusa);
    c.CurrentSkillID = 10102;
    c.CurrentSkillLevel = 1;
    c.CurrentSkillType = Sim::SkillType::PilotSkill2;
    c.CurrentSkillAngle = FP::Zero;
    // Distance 4 at angle zero, which points to +y, puts the zone at (0, 4).
    c.CurrentSkillDistance = FP(4);
    const Sim::Skill& skill = *Sim::Skill::Get(10102);
    std::int32_t exitedAt = -1;
    for (std::int32_t ms = 0; ms <= 300 && exitedAt < 0; ++ms) {
        skill.OnUpdate(m.f(), &row, C(medusa), ms - 1, ms);
        if (C(medusa).CurrentSkillID == 0) exitedAt = ms;
    }
    EXPECT_EQ(exitedAt, 200);
    EXPECT_EQ(P().UpperTargetTime, FP::FromRaw(68775));
    int zones = 0;
    m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject* s) {
        ++zones;
        EXPECT_EQ(s->Type, Sim::SubObjectType::MedusaPoisonZone);
        EXPECT_EQ(s->Source, medusa);
        EXPECT_EQ(s->SubSize, FP::FromRaw(5 * 65536 / 2));
        // The loop steps the skill and not the zone, so the life time is still complete.
        EXPECT_EQ(s->LifeTime, Sim::Pilots::Medusa::PoisonZoneLifeTime);
        EXPECT_EQ(s->Actions[0].EventType, Sim::SkillEventType::Attack);
        EXPECT_EQ(s->Actions[0].SkillType, Sim::SkillType::PilotSkill2);
        EXPECT_EQ(m.f().Get<lockstep::Transform2D>(e)->Position, V(0, 4));
    });
    EXPECT_EQ(zones, 1);
    EXPECT_EQ(Sounds(Sim::SoundType::Medusa_Skill_02_Casting), 1);
}

// Every application of the zone's actions: tick and target.
std::vector<std::pair<int, std::int32_t>> gPulses;
// The recorder captures nothing, so the current tick and the pulse list are kept in globals. Run
// sets the tick before it updates the zone.
int gTick = 0;

struct ZoneMatch : MedusaMatch {
    ZoneMatch() {
        // The list outlives a test, so what an earlier one recorded is dropped first.
        gPulses.clear();
        Sim::SkillActionServices services;
        // Records whom the zone would hit instead of applying damage, so the targets keep their
        // health. The base constructor has already registered the real services, and
        // SetSkillActionServices below replaces them.
        services.ProcessSkillActions = [](Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
            EXPECT_EQ(actions[0].EventType, Sim::SkillEventType::Attack);
            gPulses.emplace_back(gTick, target.EntityRef.Index);
        };
        Sim::SetSkillActionServices(services);
    }
    EntityRef Drop(FPVector2 at) {
        Sim::SkillAction attack;
        attack.EventType = Sim::SkillEventType::Attack;
        const Sim::SkillAction actions[] = {attack};
        Sim::SubObject* zone = Sim::SubObjects::Create(m.f(), medusa, actions, Sim::SubObjectType::MedusaPoisonZone, at, FP::Zero, FP::Zero);
        EXPECT_NE(zone, nullptr);
        // Set after creation, so these tests choose a radius of 2 themselves. LifeTime is left as
        // Create filled it in.
        zone->SubSize = FP(2);
        return zone->EntityRef;
    }
    // Drives the zone tick by tick until it is gone; the tick it went.
    int Run(EntityRef zone) {
        const Sim::SubObjects& kind = *Sim::SubObjects::Get(Sim::SubObjectType::MedusaPoisonZone);
        for (gTick = 1; gTick < 200; ++gTick) {
            // The components are fetched anew each tick, and the zone must still exist at this
            // point, which the check at the end of the loop ensures.
            kind.OnUpdate(m.f(), zone, *m.f().Get<Sim::SubObject>(zone), *m.f().Get<lockstep::Transform2D>(zone));
            // A destroy takes effect when it is committed, so without this call Exists would not
            // show the end of the zone on the tick it happened.
            m.f().CommitDestroys();
            if (!m.f().Exists(zone)) return gTick;
        }
        return -1;
    }
};

TEST_F(ZoneMatch, PulsesOnEveryEnemyInsideAtArmingAndThenEvery19Ticks) {
    // The pulse ticks and the expiry below are counted in ticks of this length, so a different
    // tick rate fails here first, with a clear cause.
    ASSERT_EQ(m.f().DeltaTime(), FP::FromRaw(2184));
    // With a radius of 2, the enemy at 5 is out of reach. The ally and Medusa stand inside and
    // must be missing from the pulses because of their team.
    const EntityRef inside = Unit(V(1, 0), 2), other = Unit(V(0, -1), 3), outside = Unit(V(5, 0), 2), ally = Unit(V(-1, 0), 1);
    (void)outside;
    (void)ally;
    const EntityRef zone = Drop(V(0, 0));  // Medusa stands in it too
    (void)m.f().TakeEvents();
    // Tick 106 being the first below zero puts the life time between 105 and 106 ticks of 2184
    // raw, about 3.5 seconds.
    EXPECT_EQ(Run(zone), 106);  // the first tick with LifeTime below 0
    std::vector<std::pair<int, std::int32_t>> expected;
    // The first pulse comes at tick 14 and the others 19 apart: 33, 52, 71 and 90. The next would
    // be 109, after the zone is gone. Within a tick the targets follow in the order they were
    // created.
    for (int tick : {14, 33, 52, 71, 90})
        for (EntityRef e : {inside, other}) expected.emplace_back(tick, e.Index);
    EXPECT_EQ(gPulses, expected);
    int hitSounds = 0;
    for (auto& event : m.f().TakeEvents())
        if (auto* s = dynamic_cast<Sim::EventTransformSoundEventByType*>(event.get()))
            hitSounds += s->SoundType == Sim::SoundType::Medusa_Skill_02_Hit && s->EntityRef == medusa;
    // One hit sound for each target of each pulse: 5 pulses on 2 enemies make 10.
    EXPECT_EQ(hitSounds, 10);
}

TEST_F(ZoneMatch, AZoneWhoseSourceIsNoLongerACharacterAppliesNothingAndStillExpires) {
    (void)Unit(V(1, 0), 2);
    const EntityRef zone = Drop(V(0, 0));
    // The entity itself remains and loses just its Character, so the zone still has a source to
    // refer to but no team to compare its targets with.
    m.f().Remove<Sim::Character>(medusa);
    // The same tick as with a living source: expiry does not depend on the pulses.
    EXPECT_EQ(Run(zone), 106);
    EXPECT_TRUE(gPulses.empty());
}

}  // namespace

}  // namespace medusa_test
