/*
 * Checks the Sharpshooter's distance bonus, aiming slow, two skills and shot effects by calling
 * the game's hooks directly on a small match. The fixture's constructor installs tables and
 * prototypes, opens the match and gives the shooter its passive; gtest builds a new fixture for
 * each test. A test sets fields and buffs by hand, calls a hook or steps a skill through Play,
 * then reads back health, buffs, pooled effects or raised events. Several cases share one shooter,
 * so leftovers that would disturb the next case are cleared first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace sharpshooter_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

// 1.0 in raw fixed point with 16 fraction bits, so kOne / 4 is 0.25.
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
constexpr std::int32_t kShotEvent = 2060101, kBuffEvent = 2060201;
constexpr std::int32_t kShotRow = 20601;

// Takes raw units: R(5 * kOne) is five, R(5) is 5/65536.
Real R(std::int64_t raw) { return Real(0, raw); }

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("SharpshooterProjectile"),
});

// Fills static table slots that outlive a test, so the constructor calls this for every fixture
// instead of relying on what an earlier test left there.
void InstallTables() {
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::SharpshooterPassive, BT::SharpshooterSkill2, BT::MoveSpeedDown}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    // Play finds this row by SkillGradeID 206011. The one-second ChargingTime is the span over
    // which the aiming slow grows.
    SkillTableRow shot;
    shot.SkillID = 20601;
    shot.Grade = 1;
    shot.SkillGradeID = 206011;
    shot.Cooldown = R(5 * kOne);
    shot.ChargingTime = R(kOne);
    shot.DistanceMax = R(12 * kOne);
    shot.ProjectileID = kShotRow;
    shot.Event = {kShotEvent};
    SkillTableRow boost;
    boost.SkillID = 20602;
    boost.Grade = 0;
    boost.SkillGradeID = 206020;
    boost.Cooldown = R(14 * kOne);
    boost.Event = {kBuffEvent};
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{shot, boost});
    // Writes one value into all level slots, so the level set in Play does not change the outcome.
    auto event = [](std::int32_t id, std::int32_t type, std::int64_t value, std::int64_t duration) {
        SkillEventTableRow e;
        e.EventID = id;
        e.TypeID = {type};
        e.EffectType = {Enums::Effect{}};
        for (auto& level : e.ValueLevel) level = {R(value)};
        e.BuffDuration = {R(duration)};
        return e;
    };
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(
        std::vector<SkillEventTableRow>{event(kShotEvent, 1, 100 * kOne, 0), event(kBuffEvent, 20602, 2 * kOne, 3 * kOne)});
    ProjectileTableRow p;
    p.ID = kShotRow;
    p.Type = static_cast<std::int32_t>(Sim::ProjectileType::Sharpshooter_Projectile);
    p.Size.RawFP = kOne / 4;
    p.MoveSpeed.RawFP = 20 * kOne;
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{p});
}

// The Sharpshooter (a player of team 1 at the origin, facing +y, holding its passive of +0.2) and
// the characters a duel adds.
struct SharpshooterDuel : ::testing::Test, unittest::UnitMatch {
    SharpshooterDuel() {
        body.HP = kHP;
        body.MoveSpeed = FP(5);
        body.SetTeam = true;
        body.Dress = [](Sim::Player& p) {
            p.PlayerRef = Sim::kNoPlayerRef;
            p.RobotType = Sim::RobotType::Sharpshooter;
            p.RobotSkill1.ID = 20601;
            p.RobotSkill1.Grade = 1;
            p.RobotSkill1.Level = 1;
            p.RobotSkill1.Type = Sim::SkillType::RobotSkill1;
        };
        InstallTables();
        m.db.LoadJson(kPrototypes);
        Open({.Teams = true});
        shooter = Spawn(V(0, 0), 1, true);
        // No duration, so the passive does not expire. Raw 13107 is 0.2 rounded down (0.2 * 65536
        // = 13107.2).
        Sim::AddBuff(m.f(), C(shooter), BT::SharpshooterPassive, shooter, NullableFP(), FP::FromRaw(13107), 20600, 0, 0);
    }
    EntityRef shooter;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = false) { return AddUnit(at, team, player); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(shooter); }
    Sim::CharacterBuff* Find(EntityRef e, BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(e), type, b) ? b : nullptr;
    }
    std::vector<std::int32_t> Effects() {
        std::vector<std::int32_t> out;
        Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) { out.push_back(e.Type); });
        return out;
    }
    // TakeEvents empties the queue, so events of other types are dropped too and a second call
    // will not see the same ones. The Id test makes the downcast valid.
    template <typename E>
    std::vector<E> Raised() {
        std::vector<E> out;
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == E::ID) out.push_back(static_cast<E&>(*ev));
        return out;
    }
    // Plays the skill in steps of one millisecond; the exit's millisecond, -1 without one.
    std::int32_t Play(std::int32_t gradeId, Sim::SkillType type, std::vector<std::int32_t>* shots = nullptr) {
        const SkillTableRow* row = Tables::Skill()->GetBySkillGradeID(gradeId);
        Sim::Character& c = C(shooter);
        c.CurrentSkillID = row->SkillID;
        c.CurrentSkillGradeID = gradeId;
        c.CurrentSkillType = type;
        c.CurrentSkillLevel = 1;
        c.CurrentSkillAngle = FP::Zero;
        c.CurrentSkillDistance = FP(12);
        const Sim::Skill& skill = *Sim::Skill::Get(row->SkillID);
        for (std::int32_t ms = 0; ms <= 1000; ++ms) {
            const int before = m.f().Count<Sim::Projectile>();
            skill.OnUpdate(m.f(), row, C(shooter), ms - 1, ms);
            // Checked before the exit so that a shot in the final step is recorded too.
            if (shots && m.f().Count<Sim::Projectile>() > before) shots->push_back(ms);
            if (C(shooter).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
};

// ---- the passive ----

TEST_F(SharpshooterDuel, TheBonusNeedsTenUnitsAndSkillTwoMultipliesIt) {
    // Loss comes from a hit of 100: with the bonus 100 * (1 + 0.2) = 120, under skill 2 100 * (1 +
    // 0.2 * 2) = 140. Raw 654704 is 9.99 rounded down, just short of the limit; 10 * kOne lies on
    // it and counts.
    struct Case {
        const char* Name;
        std::int64_t DistanceRaw;
        Sim::SkillType Type;
        bool Enforced;
        std::int32_t Loss;
        bool Cue;
    };
    const Case cases[] = {
        {"9.99 away", 654704, Sim::SkillType::RobotSkill1, false, 100, false},
        {"exactly 10.0", 10 * kOne, Sim::SkillType::RobotSkill1, false, 120, true},
        {"far", 30 * kOne, Sim::SkillType::RobotSkill2, false, 120, true},
        {"a pilot skill", 10 * kOne, Sim::SkillType::PilotSkill1, false, 120, true},
        {"no skill: the bonus, no cue", 10 * kOne, Sim::SkillType::Unknown, false, 120, false},
        {"skill 2 multiplies (x 2)", 10 * kOne, Sim::SkillType::RobotSkill1, true, 140, true},
        {"skill 2 and too near", 654704, Sim::SkillType::RobotSkill1, true, 100, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // A new victim per case starts at full health, so its loss belongs to this hit alone. It
        // stands on the y axis, which makes its distance exactly DistanceRaw.
        const EntityRef victim = Spawn(FPVector2{FP::Zero, FP::FromRaw(k.DistanceRaw)}, 2);
        Sim::RemoveBuff(m.f(), C(shooter), BT::SharpshooterSkill2);
        if (k.Enforced) Sim::AddBuff(m.f(), C(shooter), BT::SharpshooterSkill2, shooter, NullableFP(FP(3)), FP(2), 20602, 0, 0);
        m.f().Global()->Effects = {};
        Sim::OnDamaged(m.f(), C(victim), shooter, 100, k.Type);
        EXPECT_EQ(kHP - HP(victim), k.Loss);
        const std::vector<std::int32_t> effects = Effects();
        EXPECT_EQ(std::count(effects.begin(), effects.end(), 330), k.Cue ? 1 : 0);
        // The old victim stays in the match, so it is moved off the axis where the next one
        // spawns.
        m.f().Get<lockstep::Transform2D>(victim)->Position = V(60, 60);
        m.f().MarkMoved(victim);
    }
}

// ---- the aiming slow ----

TEST_F(SharpshooterDuel, AimingSkillOneSlowsFromATenthToFourTenthsOverTheChargingTime) {
    using A = Sim::AimingEventType;
    using F = Sim::FireState;
    // The steps run in order on one shooter and build on each other: "again" puts the slow back so
    // that the AimingBegin after it has one to remove.
    struct Step {
        const char* Name;
        A Event;
        F State;
        std::int64_t AimingTime;
        std::int64_t Slow;  // raw Value of the slow afterwards; 1: no slow
    };
    // Past time 0 the slow is -0.1 - 0.3 * min(AimingTime / ChargingTime, 1). Raw 2184 is about
    // 1/30 s and gives -6553 - 655 = -7208. Half a second gives -6553 - 9829 - 1 = -16383, the
    // extra 1 because -9829.5 rounds down. Three seconds are capped at -6553 - 19659 = -26212.
    const Step steps[] = {
        {"skill 2's aim adds nothing", A::Aiming, F::RobotSkill2, kOne / 2, 1},
        {"a pilot skill's aim adds nothing", A::Aiming, F::PilotSkill1, kOne / 2, 1},
        {"first aiming tick: no slow yet", A::Aiming, F::RobotSkill1, 0, 1},
        {"second tick", A::Aiming, F::RobotSkill1, 2184, -6553 + (-19659 * 2184 / kOne)},
        {"half the charging time", A::Aiming, F::RobotSkill1, kOne / 2, -6553 - 19659 / 2 - 1},
        {"past the charging time", A::Aiming, F::RobotSkill1, 3 * kOne, -26212},
        {"the aim ends", A::AimingEnd, F::RobotSkill1, 0, 1},
        {"again", A::Aiming, F::RobotSkill1, kOne, -26212},
        {"a new skill-1 aim", A::AimingBegin, F::RobotSkill1, 0, 1},
    };
    const Sim::Robots::Base& hooks = Sim::Robots::Get(Sim::RobotType::Sharpshooter);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        P().AimingTime = FP::FromRaw(s.AimingTime);
        hooks.OnAiming(m.f(), C(shooter), P(), s.Event, s.State);
        Sim::CharacterBuff* slow = nullptr;
        // Matching source and skill id as well as type keeps a slow from elsewhere from passing
        // for this one.
        const bool has = Sim::TryGetBuff(m.f(), C(shooter), BT::MoveSpeedDown, shooter, 20601, slow);
        EXPECT_EQ(has, s.Slow != 1);
        if (has && s.Slow != 1) {
            EXPECT_NEAR(static_cast<double>(slow->Value.RawValue), static_cast<double>(s.Slow), 1.0);
            // Without a time limit the slow stays until an aiming event takes it away.
            EXPECT_FALSE(slow->Time.HasValue());
        }
    }
}

// ---- skills ----

TEST_F(SharpshooterDuel, SkillOneFiresAt30AndEndsAt400WithTheEnforcedSoundUnderSkillTwo) {
    // The shot of the first pass is still in the match during the second, which is why two
    // projectiles are counted at the end.
    for (bool enforced : {false, true}) {
        SCOPED_TRACE(enforced);
        Sim::RemoveBuff(m.f(), C(shooter), BT::SharpshooterSkill2);
        if (enforced) Sim::AddBuff(m.f(), C(shooter), BT::SharpshooterSkill2, shooter, NullableFP(FP(3)), FP(2), 20602, 0, 0);
        // Drops events raised while the buffs were set up, so the sounds below come from Play.
        m.f().TakeEvents();
        std::vector<std::int32_t> shots;
        EXPECT_EQ(Play(206011, Sim::SkillType::RobotSkill1, &shots), 400);
        EXPECT_EQ(shots, std::vector<std::int32_t>{30});
        // Raw 26200 is 0.3998 s, just under the 400 ms at which the skill ends.
        EXPECT_EQ(P().UpperTargetTime, FP::FromRaw(26200));
        std::vector<Sim::SoundType> sounds;
        for (const auto& ev : Raised<Sim::EventTransformSoundEventByType>()) sounds.push_back(ev.SoundType);
        // Comparing with a one-element list also shows that the enforced sound replaces the normal
        // one instead of joining it.
        EXPECT_EQ(sounds, std::vector<Sim::SoundType>{enforced ? Sim::SoundType::Sharpshooter_Skill_02_Shoot_Enforced
                                                               : Sim::SoundType::Sharpshooter_Skill_01_Shoot});
    }
    int n = 0;
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) {
        EXPECT_EQ(p->ExtraType, Sim::ExtraType::Straight_Sharpshooter);
        ++n;
    });
    EXPECT_EQ(n, 2);
}

TEST_F(SharpshooterDuel, SkillTwoBuffsItselfAtOnceAndItsEndSounds) {
    // An exit at 0 means that the first step both adds the buff and ends the skill.
    EXPECT_EQ(Play(206020, Sim::SkillType::RobotSkill2), 0);
    Sim::CharacterBuff* b = Find(shooter, BT::SharpshooterSkill2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Value, FP(2));
    EXPECT_EQ(b->Time, NullableFP(FP(3)));
    EXPECT_EQ(b->SubTime, FP(3));
    m.f().TakeEvents();
    bool cancel = false;
    // Calling the end hook directly avoids waiting out the buff's three seconds. The hook could
    // set cancel, and must leave it false here.
    Sim::Buff::Get(BT::SharpshooterSkill2)->OnDestroy(m.f(), *b, C(shooter), cancel);
    EXPECT_FALSE(cancel);
    const auto sounds = Raised<Sim::EventPositionSoundEvent>();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].SoundPath, "Robots/sfx_sharpshooter_skill02_end");
}

// ---- the shot's looks ----

TEST_F(SharpshooterDuel, TheShotsHitAndEndLooksFollowSkillTwo) {
    // Skill 2 adds hit effect 329 and turns the end effect from 326 into 327. The end effect
    // appears on a timeout but not when a character stopped the shot, so a plain hit leaves the
    // list empty.
    struct Case {
        bool Enforced;
        Sim::DestroyCause Cause;
        std::vector<std::int32_t> Effects;  // the hit effect, then the end
    };
    const Case cases[] = {
        {false, Sim::DestroyCause::TimeOut, {326}},
        {true, Sim::DestroyCause::TimeOut, {329, 327}},
        {false, Sim::DestroyCause::Character, {}},
        {true, Sim::DestroyCause::Character, {329}},
    };
    const Sim::Projectiles::Base& kind = Sim::Projectiles::Get(Sim::ProjectileType::Sharpshooter_Projectile);
    const ProjectileTableRow& row = *(*rk::tables::TableSlot<ProjectileTable>::value)[kShotRow];
    const EntityRef victim = Spawn(V(0, 5), 2);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.Enforced << " " << static_cast<int>(k.Cause));
        Sim::RemoveBuff(m.f(), C(shooter), BT::SharpshooterSkill2);
        if (k.Enforced) Sim::AddBuff(m.f(), C(shooter), BT::SharpshooterSkill2, shooter, NullableFP(FP(3)), FP(2), 20602, 0, 0);
        m.f().Global()->Effects = {};
        // A local projectile is enough, since the hooks are handed it directly. Source ties it to
        // the shooter, whose buff decides the effects.
        Sim::Projectile p;
        p.Source = shooter;
        p.ID = kShotRow;
        p.Velocity = V(0, 20);
        lockstep::Transform2D t{V(0, 5), FP::Zero};
        kind.OnSetHitEffect(m.f(), p, row, victim, V(0, 5));
        kind.OnBeforeDestroy(m.f(), p, t, EntityRef{}, EntityRef{}, k.Cause);
        EXPECT_EQ(Effects(), k.Effects);
    }
}

}  // namespace

}  // namespace sharpshooter_test
