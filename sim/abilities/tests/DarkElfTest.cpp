/*
 * Tests a pilot's aimed skill, dash and passive, first in a single frame and then under
 * re-simulation. The DarkElfMatch fixture takes the place of the game loop: tests write aiming
 * time, cooldowns and bush indices straight into components, start skills with EnterSkill, and let
 * PlayOut update the character until the skill exits. Shots are read back as copies and are not
 * advanced. The last test hands the same steps to a system, DarkElfCaster, which a session
 * simulates again and compares. Tables and registered abilities are process-wide, so they are
 * installed before use and reset afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace dark_elf_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;
using unittest::R;
using DarkElf = Sim::Pilots::DarkElf;

constexpr std::int64_t kOne = 65536;
double D(FP x) { return static_cast<double>(x.RawValue) / kOne; }
constexpr std::int32_t kFanEvent = 1250101, kChargedEvent = 1258101, kStrikeEvent = 1250201;

constexpr const char* kShotPrototype = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/Projectiles/Projectile|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.25"}, "Layer": 9, "IsTrigger": true}, {"type": "Sim.Projectile"}]}
]})";

SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    for (auto& level : r.ValueLevel) level = {R(40 * kOne)};
    r.BuffDuration = {R(0)};
    return r;
}
// MarkerSize 8 and DistanceMax 9 decide the strike test: a foe 9 away is out of reach, while a
// strike without a target flies to 9.
SkillTableRow Skill(std::int32_t id, std::int32_t event, std::int32_t projectile) {
    SkillTableRow r;
    r.SkillID = id;
    r.Grade = 1;
    r.SkillGradeID = id * 10 + 1;
    r.Cooldown = R(6 * kOne);
    r.MarkerSize = R(8 * kOne);
    r.DistanceMax = R(9 * kOne);
    r.ProjectileID = projectile;
    r.Event = {event};
    return r;
}

// The charged shot has a skill row of its own, 12581, because aiming long enough swaps that id
// into the slot and the skill then starts from it.
void InstallTables() {
    rk::tables::TableSlot<SkillEventTable>::value =
        std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{Event(kFanEvent), Event(kChargedEvent), Event(kStrikeEvent)});
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(
        std::vector<SkillTableRow>{Skill(12501, kFanEvent, 12501), Skill(12581, kChargedEvent, 12581), Skill(12502, kStrikeEvent, 12502)});
    std::vector<ProjectileTableRow> shots;
    for (std::int32_t id : {12501, 12581, 12502}) {
        ProjectileTableRow p;
        p.ID = id;
        p.Type = static_cast<std::int32_t>(Sim::ProjectileType::Straight);
        p.Size = R(kOne / 4);
        p.MoveSpeed = R(15 * kOne);
        shots.push_back(p);
    }
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::move(shots));
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::MoveSpeedDown, BT::DarkElfPassiveReady, BT::DarkElfPassiveCharging, BT::Sneak}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
}

// The DarkElf and whoever she fights, each a player with a character, health and sight.
EntityRef MakeFighter(Sim::Frame& f, FPVector2 at, std::int32_t team) {
    // Later steps lean on earlier ones: the buff list is allocated before the Character is added,
    // and AddBuff comes last because it works on the Character held by the frame, not on the local
    // c.
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.Team = team;
    c.MoveSpeed = FP(5);
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    f.Add(e, c);
    Sim::Health h;
    h.Base = h.Max = h.Current = 100000;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = Sim::PilotType::DarkElf;
    p.PilotLevel = 1;
    auto set = [](Sim::CharacterSkill& s, std::int32_t id, Sim::SkillType type) {
        s.ID = id;
        s.Grade = 1;
        s.Level = 1;
        s.Type = type;
        s.CooldownTime = FP(6);
    };
    set(p.PilotSkill1, 12501, Sim::SkillType::PilotSkill1);
    set(p.PilotSkill2, 12502, Sim::SkillType::PilotSkill2);
    p.PilotPassive.CooldownTime = FP(20);
    f.Add(e, p);
    f.Add(e, Sim::Sight{});
    // As the first buff on the list this becomes entry 0, which Passive() depends on. It has no
    // time and so stays ready until a script changes it.
    Sim::AddBuff(f, *f.Get<Sim::Character>(e), BT::DarkElfPassiveReady, e, NullableFP(), FP::Zero, 12500, 0, 0);
    return e;
}

struct DarkElfMatch : ::testing::Test {
    static void SetUpTestSuite() { Sim::RegisterAbilities(); }
    DarkElfMatch() {
        m.db.LoadJson(kShotPrototype);
        InstallTables();
        m.frame->InitializeSystems();
        m.f().SetVerified(true);
        elf = MakeFighter(m.f(), V(0, 0), 1);
    }
    // Tables, registrations and the log-once record outlive the fixture, so they are reset here
    // for the next test.
    ~DarkElfMatch() override {
        Sim::RegisterAbilities();
        Sim::Diagnostics::ResetLogOnce();
        Tables::Clear();
    }

    combattest::Match m;
    EntityRef elf;

    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(elf); }
    // Fetch this anew after a skill has run, as the reference points into the frame's list; it
    // also assumes that entry 0 is still the passive.
    Sim::CharacterBuff& Passive() { return m.f().ResolveList(C(elf).Buffs())[0]; }
    // Counts the slows that are still in force: an entry with a time of zero has ended even if it
    // is still listed. The expected value of -9825 raw is about -0.15.
    int Slows() {
        int n = 0;
        for (const Sim::CharacterBuff& b : m.f().ResolveList(C(elf).Buffs()))
            n += b.Type == BT::MoveSpeedDown && b.Time != NullableFP(FP::Zero) && b.SkillID == 12501 && b.Value == FP::FromRaw(-9825);
        return n;
    }
    // Does not advance AimingTime; the caller writes it first, as the script decides by the time
    // it finds in the player.
    void Aim(Sim::AimingEventType type) { Sim::Pilots::Get(Sim::PilotType::DarkElf).OnAiming(m.f(), C(elf), P(), type, Sim::FireState::PilotSkill1); }
    // Plays the skill that has started, one tick at a time, until it exits (at most 2 s); the
    // current milliseconds of the exit tick, -1 when it never exits.
    std::int32_t PlayOut(const std::function<void(std::int32_t)>& eachTick = {}) {
        // The time is taken before Update because the exit clears the skill's state. The callback
        // runs after Update, on the exit tick too, so it sees what the tick left behind.
        for (int tick = 0; tick < 60; ++tick) {
            const std::int32_t current = Sim::Utilities::ToMilliseconds(C(elf).CurrentSkillTime + m.f().DeltaTime());
            Sim::Update(m.f(), C(elf));
            if (eachTick) eachTick(current);
            if (C(elf).CurrentSkillID == 0) return current;
        }
        return -1;
    }
    // Copies, so that callers can destroy the shots while looping over the result. Rotation and
    // Position go back to the entity and need it to exist still.
    std::vector<Sim::Projectile> Shots() {
        std::vector<Sim::Projectile> out;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) { out.push_back(*p); });
        return out;
    }
    FP Rotation(const Sim::Projectile& p) { return m.f().Get<lockstep::Transform2D>(p.EntityRef)->Rotation; }
    FPVector2 Position(EntityRef e) { return m.f().Get<lockstep::Transform2D>(e)->Position; }
};

// ---- skill 1 ----

TEST_F(DarkElfMatch, ReleasingBeforeHalfASecondFiresTheFanAfterItTheChargedShot) {
    struct Case {
        const char* Name;
        std::int64_t Hold;  // raw seconds of aiming before the release
        std::int32_t SlotAtRelease;
        std::size_t Shots;
        Sim::ExtraType Extra;
        std::int64_t OffsetRaw;
    };
    // The raw holds are 0.45 * 65536 = 29491 and 0.5 * 65536 = 32768, so the second case sits
    // exactly on the limit and must already give the charged shot. Its offset of 85196 raw is 1.3
    // units, against 1 for the fan.
    const Case cases[] = {
        {"released at 0.45 s", 29491, 12501, 5, Sim::ExtraType::DarkElf_Skill1_1, kOne},
        {"released at 0.5 s", 32768, 12581, 1, Sim::ExtraType::DarkElf_Skill1_2, 85196},
    };
    for (const Case& k : cases) {
        for (const Sim::Projectile& p : Shots()) m.f().Destroy(p.EntityRef);
        m.f().CommitDestroys();
        P().AimingTime = FP::Zero;
        Aim(Sim::AimingEventType::AimingBegin);
        // Steps by one delta time and clamps the last step to land on Hold: with 2184 raw a tick,
        // 13 steps give 28392 and the 14th is cut from 30576 to 29491.
        while (P().AimingTime.RawValue < k.Hold) {
            P().AimingTime = FP::FromRaw(std::min<std::int64_t>(P().AimingTime.RawValue + m.f().DeltaTime().RawValue, k.Hold));
            Aim(Sim::AimingEventType::Aiming);
            EXPECT_EQ(Slows(), 1) << k.Name;  // added once, however long she aims
        }
        ASSERT_EQ(P().PilotSkill1.ID, k.SlotAtRelease) << k.Name;
        // The release: the skill starts with the slot's id, then the aim ends.
        Sim::EnterSkill(m.f(), C(elf), P().PilotSkill1, FP::Zero, FP(6));
        // The order matters: EnterSkill takes the id while the slot still holds 12581, and
        // AimingEnd then puts 12501 back. Ending the aim first would start the fan after a full
        // charge.
        Aim(Sim::AimingEventType::AimingEnd);
        EXPECT_EQ(Slows(), 0) << k.Name;
        EXPECT_EQ(P().PilotSkill1.ID, 12501) << k.Name;
        EXPECT_EQ(C(elf).CurrentSkillID, k.SlotAtRelease) << k.Name;
        // Six delta times of 2184 raw come to 199 ms, short of the exit mark at 200, so the exit
        // falls on the next tick, at 233.
        EXPECT_EQ(PlayOut(), 233) << k.Name;  // the exit mark 200
        EXPECT_EQ(P().PilotSkill1.ID, 12501) << k.Name;
        const std::vector<Sim::Projectile> shots = Shots();
        ASSERT_EQ(shots.size(), k.Shots) << k.Name;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i].ExtraType, k.Extra) << k.Name;
            EXPECT_NEAR(D(Position(shots[i].EntityRef).Magnitude()), D(FP::FromRaw(k.OffsetRaw)), 0.001) << k.Name;  // the start offset
        }
        if (k.Shots == 5) {
            std::vector<std::int64_t> angles;
            // 1143 raw is one degree in radians, rounded down (65536 * pi / 180 = 1143.8), so the
            // five shots spread from -30 to 30 degrees in steps of 15.
            for (const Sim::Projectile& p : shots) angles.push_back(Rotation(p).RawValue);
            EXPECT_EQ(angles, (std::vector<std::int64_t>{-30 * 1143, -15 * 1143, 0, 15 * 1143, 30 * 1143})) << k.Name;
        }
    }
}

// ---- skill 2 and the passive ----

TEST_F(DarkElfMatch, DashMarksFallAt0And199And298AndCoverTheAimExactly) {
    // A component left by an earlier use: every field is written anew at the start.
    Sim::SubValue stale;
    // None of these equals what the start is expected to write, so a field left untouched would
    // fail a check below.
    stale.IntValue_1 = 3;
    stale.IntValue_2 = 9;
    stale.FPValue_1 = FP(9);
    stale.FPValue_3 = FP(2);
    stale.LongValue_1 = 77;
    stale.VectorValue_1 = V(1, 1);
    m.f().Add(elf, stale);
    Sim::EnterSkill(m.f(), C(elf), P().PilotSkill2, FP::Zero, FP(4));
    FP covered;
    std::int32_t stopped = -1, shot = -1;
    const std::int32_t exitAt = PlayOut([&](std::int32_t current) {
        if (const Sim::SubValue* s = m.f().TryGet<Sim::SubValue>(elf)) {
            EXPECT_EQ(s->IntValue_1, 0);
            EXPECT_EQ(s->IntValue_2, 0);
            EXPECT_EQ(s->FPValue_1, FP(4));
            EXPECT_EQ(s->FPValue_3, FP::Zero);
            EXPECT_EQ(s->LongValue_1, 0);
            EXPECT_EQ(s->VectorValue_1, FPVector2{});
        }
        // No movement step runs in this fixture, so the distance covered is summed from the
        // velocity of each tick.
        covered += C(elf).Velocity.Magnitude() * m.f().DeltaTime();
        if (stopped < 0 && C(elf).Velocity == FPVector2{} && current > 0) stopped = current;
        if (shot < 0 && !Shots().empty()) shot = current;
    });
    EXPECT_EQ(shot, 199);
    EXPECT_EQ(stopped, 199);
    EXPECT_EQ(exitAt, 299);  // the exit mark 298
    EXPECT_NEAR(D(covered), 4.0, 0.01);
    EXPECT_EQ(m.f().TryGet<Sim::SubValue>(elf), nullptr);
    EXPECT_FALSE(C(elf).CurrentSkillPositionLock);
}

// When the passive fires, it takes 4 s off: 1.5 s becomes ready, 6 s of 10 becomes 2 and 7 s of 10
// becomes 3. The cases show that it needs a start outside a bush, an end inside one and the ready
// buff together.
TEST_F(DarkElfMatch, ADashFromOpenGroundIntoABushWhileReadyCutsEveryCooldown) {
    struct Case {
        const char* Name;
        std::int16_t StartBush, EndBush;
        bool Ready;
        bool Fires;
    };
    const Case cases[] = {
        {"open ground into a bush", 0, 2, true, true},
        {"bush into another bush", 1, 2, true, false},
        {"open ground to open ground", 0, 0, true, false},
        {"into a bush while charging", 0, 2, false, false},
    };
    for (const Case& k : cases) {
        Sim::CharacterBuff& passive = Passive();
        passive.Type = k.Ready ? BT::DarkElfPassiveReady : BT::DarkElfPassiveCharging;
        passive.Time = k.Ready ? NullableFP() : NullableFP(FP(5));
        Sim::Player& p = P();
        // Cooldown is a fraction of CooldownTime, not seconds: 0.25 of 6 s is 1.5 s.
        p.PilotSkill1.Cooldown = FP::FromRaw(kOne / 4);  // 1.5 s of 6 left: ready at once
        p.PilotSkill2.CooldownTime = FP(10);
        p.RobotSkill1 = p.PilotSkill1;  // a charge slot below its maximum: 3 s to the next charge
        p.RobotSkill1.ID = 20101;
        p.RobotSkill1.MaxCount = 2;
        p.RobotSkill1.Count = 1;
        p.RobotSkill1.AutoChargingCooldownTime = FP(10);
        p.RobotSkill1.AutoChargingCooldown = FP::FromRaw(45875);  // about 7 s
        p.RobotSkill2 = p.RobotSkill1;  // a charge slot at its maximum is left alone
        p.RobotSkill2.ID = 20102;
        p.RobotSkill2.Count = 2;
        // The index is set before the dash starts, because what counts is where it began against
        // where it ends. The callback below changes it once, after the first tick, when the dash
        // is already under way.
        m.f().Get<Sim::Sight>(elf)->BushIndex = k.StartBush;
        Sim::EnterSkill(m.f(), C(elf), P().PilotSkill2, FP::Zero, FP(2));
        P().PilotSkill2.Cooldown = FP::FromRaw(39322);  // the dash's own slot: 6 s of 10 left
        bool moved = false;
        PlayOut([&](std::int32_t) {
            if (!moved) m.f().Get<Sim::Sight>(elf)->BushIndex = k.EndBush;
            moved = true;
        });
        const Sim::Player& after = P();
        if (k.Fires) {
            EXPECT_LE(after.PilotSkill1.Cooldown, FP::Zero) << k.Name;
            EXPECT_NEAR(D(after.PilotSkill2.Cooldown * FP(10)), 2.0, 0.001) << k.Name;
            EXPECT_NEAR(D(after.RobotSkill1.AutoChargingCooldown * FP(10)), 3.0, 0.001) << k.Name;
            EXPECT_EQ(Passive().Type, BT::DarkElfPassiveCharging) << k.Name;
            EXPECT_EQ(Passive().Time, NullableFP(FP(20))) << k.Name;
        } else {
            EXPECT_EQ(after.PilotSkill1.Cooldown, FP::FromRaw(kOne / 4)) << k.Name;
            EXPECT_EQ(after.PilotSkill2.Cooldown, FP::FromRaw(39322)) << k.Name;
            EXPECT_EQ(Passive().Type, k.Ready ? BT::DarkElfPassiveReady : BT::DarkElfPassiveCharging) << k.Name;
        }
        EXPECT_EQ(after.RobotSkill2.AutoChargingCooldown, FP::FromRaw(45875)) << k.Name;
    }
    // The recharge ends: the entry is kept and turns back into the ready buff without a time.
    Sim::CharacterBuff& passive = Passive();
    passive.Type = BT::DarkElfPassiveCharging;
    // Leftovers, so that the checks for 0 prove a reset; the hook is then called directly, as if
    // the time had run out.
    passive.SubValue = 3;
    passive.SubTime = FP(1);
    bool cancel = false;
    Sim::Buff::Get(BT::DarkElfPassiveCharging)->OnDestroy(m.f(), passive, C(elf), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::DarkElfPassiveReady);
    EXPECT_FALSE(Passive().Time.HasValue());
    EXPECT_EQ(Passive().SubValue, 0);
    EXPECT_EQ(Passive().SubTime, FP::Zero);
}

TEST_F(DarkElfMatch, TheStrikeTakesTheNearestVisibleEnemyInRangeElseTheAim) {
    struct Foe {
        FPVector2 At;
        std::int32_t Team;
        bool Object;
        std::int64_t Sneak;  // raw Sneak value; 0 for none
    };
    struct Case {
        const char* Name;
        std::vector<Foe> Foes;
        std::int32_t Chosen;  // index into Foes; -1: along the aim to DistanceMax
    };
    // Distances decide: 9 exceeds MarkerSize 8, and 3 beats 6. A sneaking foe 4 away is hidden
    // with a value of 3 and found with 5. An object 2 away loses to a character 5 away, yet is
    // taken when it is the sole foe.
    const Case cases[] = {
        {"nobody: along the aim", {}, -1},
        {"beyond MarkerSize", {{V(0, -9), 2, false, 0}}, -1},
        {"a teammate is no target", {{V(3, 0), 1, false, 0}}, -1},
        {"the nearer of two enemies", {{V(-6, 0), 2, false, 0}, {V(0, -3), 3, false, 0}}, 1},
        {"behind the wall on layer 11", {{V(7, 7), 2, false, 0}}, -1},
        {"sneaking farther than its value", {{V(-4, 0), 2, false, 3 * kOne}}, -1},
        {"sneaking within its value", {{V(-4, 0), 2, false, 5 * kOne}}, 0},
        {"an object nearer after a character", {{V(-5, 0), 2, false, 0}, {V(0, -2), 2, true, 0}}, 0},
        {"an object before any character", {{V(0, -2), 2, true, 0}}, 0},
    };
    for (const Case& k : cases) {
        std::vector<EntityRef> foes;
        for (const Foe& foe : k.Foes) {
            const EntityRef e = MakeFighter(m.f(), foe.At, foe.Team);
            if (foe.Object) C(e).Type = Sim::CharacterType::Object;
            if (foe.Sneak) Sim::AddBuff(m.f(), C(e), BT::Sneak, e, NullableFP(), FP::FromRaw(foe.Sneak), 0, 0, 0);
            foes.push_back(e);
        }
        m.f().Remove<Sim::Sight>(elf);  // without a sight she sees everyone
        Sim::EnterSkill(m.f(), C(elf), P().PilotSkill2, FP::Zero, FP::Zero);  // aims along +y without moving
        PlayOut();
        const std::vector<Sim::Projectile> shots = Shots();
        ASSERT_EQ(shots.size(), 1u) << k.Name;
        EXPECT_EQ(shots[0].ExtraType, Sim::ExtraType::DarkElf_Skill2) << k.Name;
        // With no target the shot ends 9 units along +y, the row's DistanceMax. The flight time
        // checked below leaves out the first unit, where the shot appears: a foe 3 away gives (3 -
        // 1) / 15 = 0.133 s.
        const FPVector2 to = k.Chosen < 0 ? V(0, 9) : k.Foes[static_cast<std::size_t>(k.Chosen)].At;
        EXPECT_EQ(Rotation(shots[0]), Sim::Utilities::GetAngle(to)) << k.Name;
        // The flight time is the distance at the row's speed (15).
        EXPECT_NEAR(D(shots[0].Time * FP(15)), D(FPVector2::Distance(FPVector2{}, to)) - 1.0, 0.01) << k.Name;
        for (const Sim::Projectile& p : shots) m.f().Destroy(p.EntityRef);
        for (const EntityRef e : foes) m.f().Destroy(e);
        m.f().CommitDestroys();
        m.f().Add(elf, Sim::Sight{});
    }
}

// ---- under the sync test ----

// Every fighter in turn aims skill 1 for a while (charging it every other time), releases it,
// then dashes at the next one; the DarkElfs' scripts, slots and buffs stay the same on every
// re-simulation.
class DarkElfCaster : public lockstep::SystemBase {
public:
    DarkElfCaster() : SystemBase("Test.Caster") {}
    // Keeps no members of its own: the decisions come from the frame's number and components, so a
    // re-simulated tick repeats them exactly. A counter kept in this class would not roll back
    // with the frame and could show up as a sync failure.
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        std::vector<EntityRef> fighters;
        f.FilterWithoutCulling<Sim::Character, Sim::Player>().Each([&](EntityRef e, Sim::Character*, Sim::Player*) { fighters.push_back(e); });
        const auto& elf = Sim::Pilots::Get(Sim::PilotType::DarkElf);
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            const EntityRef e = fighters[i];
            // A cycle of 40 ticks, with each fighter 7 ahead of the one before: at frame 100 the
            // phases are 20, 27 and 34.
            const std::int32_t phase = (f.Number() + static_cast<std::int32_t>(i) * 7) % 40;
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            const auto* from = f.TryGet<lockstep::Transform2D>(e);
            const auto* to = f.TryGet<lockstep::Transform2D>(fighters[(i + 1) % fighters.size()]);
            if (!c || !p || !from || !to) continue;
            const FP angle = Sim::Utilities::GetAngle(to->Position - from->Position);
            // Phase 0 resets the time, so a hold of 10 adds up 9 ticks, 19656 raw, below the 32768
            // for a charged shot, while 18 adds up 17 ticks, 37128 raw, above it.
            const std::int32_t hold = (f.Number() / 40) % 2 == 0 ? 10 : 18;  // ticks
            if (!Sim::IsSkillPlaying(*c) && phase < hold) {
                p->AimingTime = phase == 0 ? FP::Zero : p->AimingTime + f.DeltaTime();
                elf.OnAiming(f, *c, *p, phase == 0 ? Sim::AimingEventType::AimingBegin : Sim::AimingEventType::Aiming, Sim::FireState::PilotSkill1);
            } else if (phase == hold && !Sim::IsSkillPlaying(*c)) {
                // As in the fixture, the skill starts before the aim ends, while the slot still
                // has the charged id.
                Sim::EnterSkill(f, *c, p->PilotSkill1, angle, FP(6));
                elf.OnAiming(f, *c, *p, Sim::AimingEventType::AimingEnd, Sim::FireState::PilotSkill1);
            } else if (phase == 30 && !Sim::IsSkillPlaying(*c)) {
                Sim::EnterSkill(f, *c, p->PilotSkill2, angle, FP(2));
            }
            // The component is looked up again after calls that can change the frame, and a
            // fighter gone by then is passed over.
            if ((c = f.TryGet<Sim::Character>(e)) != nullptr) Sim::Update(f, *c);
            if ((c = f.TryGet<Sim::Character>(e)) != nullptr) {
                if (auto* t = f.TryGet<lockstep::Transform2D>(e)) t->Position += c->Velocity * f.DeltaTime();
                // Switches every 25 frames between open ground and a bush. A dash begun at frame
                // 70 lasts about nine ticks and so starts at 0 and ends at 1, the crossing that
                // the passive looks for.
                if (auto* s = f.TryGet<Sim::Sight>(e)) s->BushIndex = static_cast<std::int16_t>(f.Number() % 50 < 25 ? 0 : 1);
            }
        }
    }
};

TEST(DarkElfSync, DarkElfsAimChargeAndDashUnderTheSyncTest) {
    // A plain test without the fixture, so it installs the tables itself and clears them at the
    // end.
    Sim::RegisterAbilities();
    InstallTables();
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<DarkElfCaster>());
    systems.push_back(std::make_unique<Sim::ProjectileSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kShotPrototype);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        // The fighters are created in the frame that InitFrame fills, on three teams and close
        // enough for a strike: the widest gap is about 4.2 against a MarkerSize of 8.
        MakeFighter(f, V(0, 0), 1);
        MakeFighter(f, V(3, 0), 2);
        MakeFighter(f, V(0, 3), 3);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    for (int t = 0; t < 200; ++t) {
        // Empty inputs for the three players: the fighters have no PlayerRef and take their orders
        // from DarkElfCaster.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        ASSERT_FALSE(session.SyncFailure().has_value()) << "tick " << t << ": " << *session.SyncFailure();
    }
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    // Guards against an empty pass: cooldowns left on both skills prove that fighters did act, so
    // the sync test had something to compare.
    bool charged = false, dashed = false;
    f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef, Sim::Player* p) {
        dashed = dashed || p->PilotSkill2.Cooldown > FP::Zero;
        charged = charged || p->PilotSkill1.Cooldown > FP::Zero;
    });
    EXPECT_TRUE(charged);
    EXPECT_TRUE(dashed);
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace dark_elf_test
