/*
 * Tests for the Seth pilot: the dash, the delayed strike, the avatars both leave behind, a
 * match-start check and a three-player sync run. The SethMatch tests drive one frame by hand: Cast
 * starts a skill, Tick advances it, and Record stands in for the action service, so hits are read
 * from gApplied. The expected tick counts follow from a step of 2184 raw, about a thirtieth of a
 * second. Rows and Config values go through process-wide table slots, so each test installs what
 * it needs before it casts. The sync test instead runs real systems in a session, with Caster
 * choosing the skills.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Consts.h"
#include "sim/model/Events.h"
#include "sim/model/Input.h"
#include "sim/model/MatchStartChecks.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace seth_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using unittest::R;
using Seth = Sim::Pilots::Seth;

// 1.0 as a raw fixed-point number. Raw values in these tests are fractions of it: kOne / 2 is 0.5,
// and 26214 is 0.4 rounded down (0.4 x 65536 = 26214.4).
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kAvatarEvent = 1090002, kDashEvent = 1090101, kStrikeEvent = 1090201;

// The strike circle's prototype has just a transform and a SubObject, with no collider, so it
// cannot meet its targets through trigger contacts as the avatar does.
const std::string kPrototypes = unittest::Prototypes({
    unittest::SubObjectPrototype("SethAvatar", "0.5"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/SethWZone|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// The id is stored as the raw value at every level, so whichever level a skill reads, the recorded
// action still tells which event row it came from.
SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    for (auto& level : r.ValueLevel) level = {R(id)};
    r.BuffDuration = {R(0)};
    return r;
}

// The grade id carries both keys: 109011 gives skill 10901 at grade 1, and 109000 gives skill
// 10900 at grade 0. These must agree with the ids and grades passed to Sim::Set, or the slots find
// no row.
SkillTableRow Row(std::int32_t gradeId, std::vector<std::int32_t> events, std::int64_t markerSize) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(4 * kOne);
    r.MarkerSize = R(markerSize);
    r.DistanceMax = R(6 * kOne);
    r.Event = std::move(events);
    return r;
}

ConfigTableRow Config(const char* key, std::int64_t raw) {
    ConfigTableRow c;
    c.ID = key;
    c.Value = R(raw);
    return c;
}

// The rows of the three skills, the avatar's second passive row, and the Config values: a 0.5 s
// strike delay, a rush of 6.0 in 0.4 s with a hit radius of 1.0.
void InstallTables(std::int64_t rushTimeRaw = 26214, bool withPassiveRow = true) {
    // Each slot gets a whole new table, so a test can call this again after the fixture has run
    // and the rows left out are really gone.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(
        std::vector<SkillEventTableRow>{Event(kAvatarEvent), Event(kDashEvent), Event(kStrikeEvent)});
    std::vector<SkillTableRow> skills{Row(109011, {kDashEvent}, kOne), Row(109021, {kStrikeEvent}, 2 * kOne)};
    // The passive row's first event is 0 and the avatar's event sits at index 1, which is the
    // index Avatar() asks GetSkillActions for.
    if (withPassiveRow) skills.push_back(Row(109000, {0, kAvatarEvent}, kOne));
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    rk::tables::TableSlot<ConfigTable>::value = std::make_shared<const ConfigTable>(std::vector<ConfigTableRow>{
        Config("SethSkill2Delay", kOne / 2), Config("SethPassiveAttackRadius", kOne), Config("SethPassiveRushRange", 6 * kOne),
        Config("SethPassiveRushTime", rushTimeRaw)});
}

// Every action applied, by target and value (each event's value is its own id).
struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
std::vector<Applied> gApplied;
// Only writes down what would be applied; health is not touched here. The list is a global because
// this plain function has no fixture to reach, and it keeps its entries from test to test until
// someone clears it.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
// Target and event must both match. The comparison with the raw value works because Event stores
// the id unscaled.
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

struct SethMatch : ::testing::Test, unittest::UnitMatch {
    SethMatch() {
        body.FireList = true;
        body.SetTeam = true;
        m.db.LoadJson(kPrototypes);
        InstallTables();
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        Open({.Teams = true, .Playing = false});
        seth = Spawn(V(0, 0), 1);
        Sim::Player p;
        p.EntityRef = seth;
        p.PilotType = Sim::PilotType::Seth;
        // The component is added first and the skill slots are filled through P() afterwards, so
        // that Set works on the component held by the frame and not on the local p.
        m.f().Add(seth, p);
        Sim::Set(m.f(), P().PilotPassive, Sim::SkillType::PilotPassive, 10900, 0, 1);
        Sim::Set(m.f(), P().PilotSkill1, Sim::SkillType::PilotSkill1, 10901, 1, 1);
        Sim::Set(m.f(), P().PilotSkill2, Sim::SkillType::PilotSkill2, 10902, 1, 1);
    }
    EntityRef seth;
    Sim::SubObjectSystem subObjects;

    EntityRef Spawn(FPVector2 at, std::int32_t team) { return AddUnit(at, team, false); }
    using UnitMatch::C;
    // A C() declared here hides the base's C(entity), which is why the using-declaration above is
    // needed. C() and P() look the component up anew at each call and dereference it, so Seth must
    // still exist.
    Sim::Character& C() { return C(seth); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(seth); }
    FPVector2 At(EntityRef e) { return m.f().Get<lockstep::Transform2D>(e)->Position; }
    std::vector<EntityRef> OfType(Sim::SubObjectType type) {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject* s) {
            if (s->Type == type) out.push_back(e);
        });
        return out;
    }
    // One tick: the playing skill, the character's velocity, then the sub-objects.
    void Tick() {
        // The number goes up before the skill runs, so a skill cast at frame N plays its first
        // tick as frame N + 1.
        m.f().SetNumber(m.f().Number() + 1);
        if (Sim::IsSkillPlaying(C())) Sim::Update(m.f(), C());
        auto* t = m.f().Get<lockstep::Transform2D>(seth);
        t->Position += C().Velocity * m.f().DeltaTime();
        m.f().MarkMoved(seth);
        // Sub-objects run after the skill, so one created by this tick's skill gets its first
        // update in the same tick. Destroys are committed last: a spent avatar is only pending
        // until then, and Exists turns false once the tick is over.
        subObjects.Update(m.f());
        m.f().CommitDestroys();
    }
    // Starts the slot's skill at angle and distance.
    void Cast(Sim::CharacterSkill& slot, FP angle, FP distance) { Sim::EnterSkill(m.f(), C(), slot, angle, distance); }
    // Taking the events also empties what has queued up so far. The strike test calls this once
    // and drops the result, so that its later count covers just the sounds of the strike itself.
    std::vector<Sim::SoundType> PositionSounds() {
        std::vector<Sim::SoundType> out;
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == Sim::EventPositionSoundEventByType::ID) out.push_back(static_cast<Sim::EventPositionSoundEventByType&>(*ev).SoundType);
        return out;
    }
    // An avatar of Seth placed exactly at the point (the placement's draws are its own test).
    EntityRef Avatar(FPVector2 at) {
        // Index 1 picks the passive row's second event, so a hit by this avatar is recorded as
        // kAvatarEvent.
        const std::vector<Sim::SkillAction> actions = Sim::GetSkillActions(C(), P().PilotPassive, 1);
        return Sim::SubObjects::Create(m.f(), seth, actions, Sim::SubObjectType::SethAvatar, at, FP::Zero, FP::Zero)->EntityRef;
    }
    // The states as the tests walk through them: 0 appearing, 1 searching, 2 warning, 3 rushing.
    std::int32_t State(EntityRef avatar) { return m.f().Get<Sim::SethAvatar>(avatar)->State; }
    // Calls the avatar's trigger handler directly, since the fixture's Tick runs no physics
    // contacts. The avatar must still have its SubObject, so a second call works only before the
    // destroy is committed.
    void Touch(EntityRef avatar, EntityRef other) {
        lockstep::TriggerInfo2D info;
        info.Entity = avatar;
        info.Other = other;
        Sim::SubObjects::Get(Sim::SubObjectType::SethAvatar)->OnTriggerEnter2D(m.f(), info, *m.f().Get<Sim::SubObject>(avatar));
    }
};

// ---- skill 1: the dash ----

TEST_F(SethMatch, DashStrikesOnlyOnFramesOneModThreeAndEachTargetOnce) {
    struct Case {
        std::int32_t FirstFrame;  // the frame number of the dash's first tick
        bool Hit;
    };
    // The target at 0.5 ahead is inside the 1 x 1 box on the dash's first two ticks only.
    const Case cases[] = {{1, true}, {3, true}, {2, false}};
    // With the target in reach for two ticks, a start at frame 1 plays frames 1 and 2 and hits on
    // 1; a start at 3 plays 3 and 4 and hits on 4; a start at 2 plays 2 and 3, neither of which is
    // 1 mod 3, so it misses.
    for (const Case& k : cases) {
        gApplied.clear();
        m.f().Get<lockstep::Transform2D>(seth)->Position = V(0, 0);
        const EntityRef target = Spawn(FPVector2{FP::Zero, FP::_0_5}, 2);
        m.f().SetNumber(k.FirstFrame - 1);
        // The frame number can go backwards from one case to the next, so a begin frame from the
        // earlier case is cleared along with it.
        C().MoveSkillBeginFrame = 0;
        Cast(P().PilotSkill1, FP::Zero, FP(8));
        for (int t = 0; t < 9 && Sim::IsSkillPlaying(C()); ++t) Tick();
        EXPECT_EQ(Count(target, kDashEvent), k.Hit ? 1 : 0) << k.FirstFrame;
        while (Sim::IsSkillPlaying(C())) Tick();
        // Each case ends by removing its target and the avatar its dash summoned, so neither takes
        // part in the next one.
        m.f().Destroy(target);
        for (EntityRef a : OfType(Sim::SubObjectType::SethAvatar)) m.f().Destroy(a);
    }
}

TEST_F(SethMatch, DashCoversEightUnitsThenSummonsAnAvatarAndEndsAt399) {
    const EntityRef enemy = Spawn(V(0, 3), 2);
    Cast(P().PilotSkill1, FP::Zero, FP(8));
    std::int32_t ticks = 0, summonedOn = 0;
    while (Sim::IsSkillPlaying(C()) && ticks < 30) {
        Tick();
        ++ticks;
        if (summonedOn == 0 && !OfType(Sim::SubObjectType::SethAvatar).empty()) summonedOn = ticks;
    }
    // The first tick plays 0 ms; 299 ms is on the 10th (9 x 2184 raw is 299.9 ms), 399 on the
    // 13th (12 x 2184 is 399.9 ms).
    EXPECT_EQ(summonedOn, 10);
    EXPECT_EQ(ticks, 13);
    // The enemy stands in the dash's path at 3 of its 8 units and may be inside the box on more
    // than one striking frame, yet it is hit once.
    EXPECT_EQ(Count(enemy, kDashEvent), 1);
    EXPECT_NEAR(At(seth).Y.RawValue, 8 * kOne, kOne / 100);
    EXPECT_EQ(C().Velocity, FPVector2{});
    const std::vector<EntityRef> avatars = OfType(Sim::SubObjectType::SethAvatar);
    ASSERT_EQ(avatars.size(), 1u);
    // The avatar was made on tick 10 and is measured against where Seth stands after tick 13. It
    // is then in its fourth update, still appearing. The slack of 2184 raw is about 0.033 units.
    EXPECT_LE(FPVector2::Distance(At(avatars[0]), At(seth)), Seth::SummonsCreateRangeByQ + FP::FromRaw(2184));
    // The avatar carries the passive row's second event row.
    EXPECT_EQ(m.f().Get<Sim::SubObject>(avatars[0])->Actions[0].Value.RawValue, kAvatarEvent);
}

TEST_F(SethMatch, DashWithoutItsEventRowStrikesNobodyAndStillEnds) {
    // The table is swapped after the fixture has set the slots. The dash row stays but lists no
    // events, and the passive row is gone too, so neither the dash nor its avatar has an action to
    // apply. The length must not change: still 13 ticks.
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{Row(109011, {}, kOne)});
    const EntityRef enemy = Spawn(V(0, 1), 2);
    Cast(P().PilotSkill1, FP::Zero, FP(8));
    int ticks = 0;
    while (Sim::IsSkillPlaying(C()) && ticks < 30) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 13);
    EXPECT_EQ(Count(enemy, kDashEvent), 0);
    EXPECT_TRUE(gApplied.empty());
}

// ---- where avatars appear ----

TEST_F(SethMatch, AvatarOnOpenGroundLandsAtARandomPointWithinReach) {
    // The second start is the wanted point itself, so there is no direction from one to the other;
    // the placement must still give a point within reach.
    for (const FPVector2 from : {V(0, 0), V(-5, -5)}) {
        const FPVector2 wanted = V(-5, -5);
        const FPVector2 at = Seth::GetSethAvaterCreatePosition(m.f(), from, wanted, Seth::SummonsCreateRangeByQ);
        EXPECT_NE(at, wanted);
        EXPECT_LE(FPVector2::Distance(at, wanted), Seth::SummonsCreateRangeByQ + FP::FromRaw(64));
        EXPECT_LE(at.X, wanted.X);  // the draw's angle lies in [0, pi): up turned to the left side
    }
}

TEST_F(SethMatch, AvatarInsideAWallWalksBackTowardsSethOneUnitAStep) {
    // The test map's wall covers (4, 4) to (6, 6): from its centre two steps towards (0, 0) clear
    // the 0.5 test circle.
    const FPVector2 at = Seth::GetSethAvaterCreatePosition(m.f(), V(0, 0), V(5, 5), Seth::SummonsCreateRangeByQ);
    // Each step is about 0.707 on both axes. One step from (5, 5) gives (4.29, 4.29), still inside
    // the wall. Two give (3.59, 3.59), about 0.59 from the corner at (4, 4) and so clear of the
    // 0.5 circle. The result is compared exactly because no random offset is added here.
    const FPVector2 d = V(5, 5).Normalized();
    EXPECT_EQ(at, V(5, 5) - d - d);
}

// ---- the avatar ----

TEST_F(SethMatch, AvatarAppearsSearchesWarnsThenRushesItsFirstEnemy) {
    const EntityRef enemy = Spawn(V(4, 0), 2);
    const EntityRef avatar = Avatar(V(0, -2));
    EXPECT_TRUE(m.f().Get<lockstep::PhysicsCollider2D>(avatar)->Disabled);
    int ticks = 0;
    // 0.3 s: SubTime passes raw 19659 on the 10th update; the search finds the enemy on the 11th.
    while (State(avatar) == 0) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 10);
    Tick();
    EXPECT_EQ(State(avatar), 2);
    const FPVector2 target = m.f().Get<Sim::SethAvatar>(avatar)->TargetPosition;
    // The target is a full rush range of 6.0 from the avatar, though the enemy is only about 4.47
    // away: the rush is aimed past its prey, not at it. The 64 raw allow for fixed-point rounding.
    EXPECT_NEAR(FPVector2::Distance(target, V(0, -2)).RawValue, 6 * kOne, 64);
    // 0.65 s of warning: raw 42575 is passed on the 20th update.
    ticks = 0;
    while (State(avatar) == 2) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 20);
    // The collider stays disabled until the rush begins and then takes its radius of 1.0 from
    // SethPassiveAttackRadius, so contacts count only while the avatar rushes.
    EXPECT_FALSE(m.f().Get<lockstep::PhysicsCollider2D>(avatar)->Disabled);
    EXPECT_EQ(m.f().Get<lockstep::PhysicsCollider2D>(avatar)->Shape.Radius, FP::One);
    // Seth and a teammate are passed; the enemy ends it with the passive row.
    const EntityRef friendly = Spawn(V(1, 0), 1);
    Touch(avatar, seth);
    Touch(avatar, friendly);
    EXPECT_TRUE(gApplied.empty());
    Touch(avatar, enemy);
    Touch(avatar, enemy);  // a second contact in the same tick finds it spent
    EXPECT_EQ(Count(enemy, kAvatarEvent), 1);
    EXPECT_TRUE(m.f().IsDestroyPending(avatar));
}

TEST_F(SethMatch, ARushEndsAfterTheRushTimeAndAnAvatarWithoutPreyAfterItsLife) {
    const EntityRef avatar = Avatar(V(0, 0));
    auto& a = *m.f().Get<Sim::SethAvatar>(avatar);
    // Put straight into the rush with a target 6.0 away, so the count below starts with the first
    // rushing update and leaves out appearing and warning.
    a.State = 3;
    a.TargetPosition = V(0, 6);
    int ticks = 0;
    while (m.f().Exists(avatar) && ticks < 40) {
        Tick();
        ++ticks;
    }
    // 0.4 s = raw 26214: passed on the 13th update (12 x 2184 = 26208), 15 units a second.
    EXPECT_EQ(ticks, 13);

    // No enemy is ever spawned in this test, so the search finds nothing and the life alone ends
    // this avatar.
    const EntityRef idle = Avatar(V(-8, -8));
    ticks = 0;
    while (m.f().Exists(idle) && ticks < 400) {
        Tick();
        ++ticks;
    }
    // 6 s of life: 180 ticks of 2184 fall short by 48 raw (393120 < 393216); 181 reach 0.
    EXPECT_EQ(ticks, 181);
}

TEST_F(SethMatch, AWarningAvatarFinishesItsRushAfterItsLifeIsOver) {
    (void)Spawn(V(3, 0), 2);
    const EntityRef avatar = Avatar(V(0, 0));
    // Searching with a life that runs out on this update: it finds the enemy and warns.
    m.f().Get<Sim::SubObject>(avatar)->LifeTime = FP::FromRaw(1);
    m.f().Get<Sim::SethAvatar>(avatar)->State = 1;
    // The first tick takes the life from 1 to below zero and finds the enemy in the same update.
    // The second shows that an avatar already warning is not removed for its spent life.
    Tick();
    Tick();
    ASSERT_TRUE(m.f().Exists(avatar));
    EXPECT_EQ(State(avatar), 2);
}

// ---- skill 2: the delayed strike ----

TEST_F(SethMatch, StrikeHitsEnemiesInTheCircleAfterTheDelayThenSummonsAndReveals) {
    m.f().Add(seth, Sim::Sight{});
    // The strike lands at (0, 5), on top of the first enemy. The teammate is 1 unit from it and
    // must be spared for its team; the last enemy is 4 units away and must be spared for its
    // distance.
    const EntityRef enemy = Spawn(V(0, 5), 2);
    const EntityRef friendly = Spawn(V(1, 5), 1);
    const EntityRef far = Spawn(V(0, 9), 2);
    Cast(P().PilotSkill2, FP::Zero, FP(5));
    std::int32_t ticks = 0;
    while (OfType(Sim::SubObjectType::SethWZone).empty()) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 8);  // 200 ms: the 8th tick (the first plays 0 ms; 6 x 2184 raw is 199.9 ms)
    const EntityRef zone = OfType(Sim::SubObjectType::SethWZone)[0];
    EXPECT_EQ(At(zone), V(0, 5));
    (void)PositionSounds();
    // 0.5 s = raw 32768 of life: still raw 8 after 15 updates, below 0 on the 16th. The update
    // of the tick that made it already counted once.
    ticks = 1;
    while (m.f().Exists(zone) && ticks < 40) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 16);
    EXPECT_EQ(Count(enemy, kStrikeEvent), 1);
    EXPECT_EQ(Count(friendly, kStrikeEvent), 0);
    EXPECT_EQ(Count(far, kStrikeEvent), 0);
    const std::vector<Sim::SoundType> sounds = PositionSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sim::SoundType::Seth_Skill_02_Shoot), 1);
    EXPECT_EQ(OfType(Sim::SubObjectType::SethAvatar).size(), 1u);
    EXPECT_EQ(m.f().Get<Sim::Sight>(seth)->ForceVisibleTime, Sim::Consts::ForceVisibleTime);
}

TEST_F(SethMatch, AStrikeOnNobodySummonsAndRevealsWithoutTheShootSound) {
    m.f().Add(seth, Sim::Sight{});
    Cast(P().PilotSkill2, FP::Zero, FP(5));
    // Thirty ticks are enough: the circle is made on tick 8 and its 16th update falls on tick 23.
    // The avatar it leaves has then had 8 updates, far from the end of its 6 s life.
    for (int t = 0; t < 30; ++t) Tick();
    EXPECT_TRUE(OfType(Sim::SubObjectType::SethWZone).empty());
    EXPECT_EQ(OfType(Sim::SubObjectType::SethAvatar).size(), 1u);
    EXPECT_EQ(m.f().Get<Sim::Sight>(seth)->ForceVisibleTime, Sim::Consts::ForceVisibleTime);
    const std::vector<Sim::SoundType> sounds = PositionSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sim::SoundType::Seth_Skill_02_Shoot), 0);
}

TEST_F(SethMatch, ACircleWithALifeOfExactlyZeroNeverStrikes) {
    // Zero is not treated as a life that has run out. A circle of 0.5 s is gone after 16 updates;
    // this one is still there after 60, without a strike or an avatar.
    const EntityRef zone = Sim::SubObjects::Create(m.f(), seth, {}, Sim::SubObjectType::SethWZone, V(0, 3), FP::Zero, FP::Zero)->EntityRef;
    for (int t = 0; t < 60; ++t) Tick();
    EXPECT_TRUE(m.f().Exists(zone));
    EXPECT_TRUE(OfType(Sim::SubObjectType::SethAvatar).empty());
}

TEST_F(SethMatch, WithoutThePassiveRowTheAvatarCarriesNoActions) {
    InstallTables(26214, false);
    const EntityRef enemy = Spawn(V(1, 0), 2);
    Seth::CreateSethAvatar(m.f(), C(), V(0, 0), FP::Zero);
    const std::vector<EntityRef> avatars = OfType(Sim::SubObjectType::SethAvatar);
    ASSERT_EQ(avatars.size(), 1u);
    // Forced into the rush so that a single contact decides it. An avatar without actions is still
    // created and still spent by its first enemy; it just applies nothing.
    m.f().Get<Sim::SethAvatar>(avatars[0])->State = 3;
    Touch(avatars[0], enemy);
    EXPECT_EQ(Count(enemy, kAvatarEvent), 0);
    EXPECT_TRUE(m.f().IsDestroyPending(avatars[0]));
}

// ---- the match-start check ----

TEST(SethStartCheck, RefusesARushTimeNotAboveZeroWhenPilot109Plays) {
    Sim::RegisterAbilities();
    Sim::MatchStartCheck check = nullptr;
    for (const auto& c : Sim::RegisteredMatchStartChecks())
        if (c.Name == "abilities.pilot109") check = c.Check;
    // The check is found by its registered name. Without this stop, a missing registration would
    // lead to a call through a null pointer below.
    ASSERT_NE(check, nullptr);
    struct Case {
        std::int64_t RushTimeRaw;
        Sim::PilotType Pilot;
        bool Refused;
    };
    // A rush time of zero or below gives exactly one error when Seth is among the players. The
    // last case has the same zero but only Medusa playing, and it must pass: the value matters
    // only to a match that uses it.
    const Case cases[] = {{26214, Sim::PilotType::Seth, false},
                          {0, Sim::PilotType::Seth, true},
                          {-kOne, Sim::PilotType::Seth, true},
                          {0, Sim::PilotType::Medusa, false}};
    lockstep::AssetDatabase db;
    for (const Case& k : cases) {
        InstallTables(k.RushTimeRaw);
        Sim::RuntimeConfig config;
        Sim::RuntimeConfig::Player p;
        p.PilotType = k.Pilot;
        config.Players.push_back(p);
        std::vector<std::string> errors;
        const Tables tables;
        check(config, tables, db, errors);
        EXPECT_EQ(errors.size(), k.Refused ? 1u : 0u) << k.RushTimeRaw;
    }
    // The slots outlive the test, so they are emptied here instead of leaving the last case's zero
    // rush time to whichever test comes next.
    Tables::Clear();
}

// ---- three Seths under the sync test ----

using unittest::Triggers;

// Each idle Seth casts skill 1 or 2 at the next one in turn; every playing skill runs one tick
// and velocities carry the characters.
class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.Caster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The players are gathered first, so the index gives each one a fixed turn and a fixed
        // target, and skills that create entities do not run inside the filter's walk.
        std::vector<EntityRef> players;
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { players.push_back(e); });
        for (std::size_t i = 0; i < players.size(); ++i) {
            const EntityRef e = players[i];
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            if (!c || !p || c->IsDead) continue;
            // Player i gets its turn when the frame number is i x 5 within each 20, so this serves
            // at most four players. The skill alternates by block of 20: at frame 25, player 1 is
            // due (25 % 20 = 5) and 25 / 20 = 1 picks skill 1, aimed at player 2. A Seth still
            // busy on its turn waits for the next block.
            if (!Sim::IsSkillPlaying(*c) && f.Number() % 20 == static_cast<std::int32_t>(i) * 5) {
                Sim::CharacterSkill& slot = (f.Number() / 20) % 2 == 0 ? p->PilotSkill2 : p->PilotSkill1;
                const FPVector2 from = f.Get<lockstep::Transform2D>(e)->Position;
                const FPVector2 to = f.Get<lockstep::Transform2D>(players[(i + 1) % players.size()])->Position;
                Sim::EnterSkill(f, *c, slot, Sim::Utilities::GetAngle(to - from), FPVector2::Distance(from, to));
            }
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) Sim::Update(f, *again);
            // Looked up again after the skill has run, instead of trusting a pointer from before a
            // call that can create entities or change components.
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) {
                if (auto* t = f.TryGet<lockstep::Transform2D>(e)) t->Position += again->Velocity * f.DeltaTime();
                // Cleared after it has been applied, so a velocity carries a character for one
                // tick and the skill has to set it again. The fixture's Tick leaves it standing.
                again->Velocity = FPVector2{};
                f.MarkMoved(e);
            }
        }
    }
};

EntityRef AddSeth(Sim::Frame& f, FPVector2 at, std::int32_t team) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.MoveSpeed = FP(5);
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    c.FireAffectedEntitiesPtr = f.AllocateList<EntityRef>(8);
    f.Add(e, c);
    Sim::Health h;
    // Base, Max and Current start equal, so at the end of the sync test Current below Max means
    // that this Seth was hurt.
    h.Base = h.Max = h.Current = 100000;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = Sim::PilotType::Seth;
    f.Add(e, p);
    // From here on the work is on the components stored in the frame, not on the locals they were
    // added from.
    Sim::Player& player = *f.Get<Sim::Player>(e);
    Sim::Set(f, player.PilotPassive, Sim::SkillType::PilotPassive, 10900, 0, 1);
    Sim::Set(f, player.PilotSkill1, Sim::SkillType::PilotSkill1, 10901, 1, 1);
    Sim::Set(f, player.PilotSkill2, Sim::SkillType::PilotSkill2, 10902, 1, 1);
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    return e;
}

TEST(SethSync, ThreeSethsCastingAtEachOtherPassTheSyncTest) {
    Sim::RegisterAbilities();
    InstallTables();
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    // The order follows the fixture's Tick: skills and movement first, then contacts, then the
    // sub-objects' updates.
    systems.push_back(std::make_unique<Caster>());
    systems.push_back(std::make_unique<Triggers>());
    systems.push_back(std::make_unique<Sim::SubObjectSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The game state and the team dictionary are set before the first AddSeth, because AddSeth
        // puts its character into a team.
        f.Global()->GameState = Sim::GameState::Playing;
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        AddSeth(f, V(-4, -4), 1);
        AddSeth(f, V(4, -4), 2);
        AddSeth(f, V(0, 3), 3);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    // 240 ticks span twelve blocks of 20 frames, so each Seth has several turns with either skill.
    // The inputs are all empty, as the casts come from Caster.
    for (int t = 0; t < 240; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        // The message dereferences the failure, which is fine because the streamed part is
        // evaluated only when the assertion fails, and then there is a value.
        ASSERT_FALSE(session.SyncFailure().has_value()) << "tick " << t << ": " << *session.SyncFailure();
    }
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    std::int32_t hurt = 0;
    f.FilterWithoutCulling<Sim::Health>().Each([&](EntityRef, Sim::Health* h) { hurt += h->Current < h->Max ? 1 : 0; });
    // Agreement alone would also hold for a run in which nothing happened, so the test asks for at
    // least two hurt Seths and more than six sub-object ids handed out.
    EXPECT_GE(hurt, 2);
    EXPECT_GT(f.Global()->IncrementSubObjectId, 6);  // circles and avatars were made
    Tables::Clear();
}

}  // namespace

}  // namespace seth_test
