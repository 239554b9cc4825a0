/*
 * Checks the Goth pilot's passive shield, its curse projectile and its cone strike, first one
 * piece at a time and then in a three-fighter session run under the sync test. InstallTables fills
 * the process-wide table slots, MakeFighter builds a fighter whose first buff is the ready
 * passive, and GothMatch joins the two into a match that the single tests drive by hand through
 * UpdatePassive and PlayOut. Both set-ups install the tables before a fighter is made or a skill
 * is entered. The sync test shares the tables and fighters, but GothCaster does the driving there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace goth_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;
using unittest::R;

// Raw values carry 16 fraction bits, so 3 * kOne / 2 is 1.5 and a raw 26214 is just under 0.4.
constexpr std::int64_t kOne = 65536;
// The ready passive carries this row number in its Value; the shield's strength and length come
// from the row it names.
constexpr std::int32_t kActivationRow = 1270001;
constexpr std::int32_t kCurseFirst = 1270101, kCurseAgain = 1270102, kConeEvent = 1270201;

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("CurveProjectile"),
});

SkillEventTableRow Event(std::int32_t id, std::int32_t type, std::int64_t value, std::int64_t duration) {
    return unittest::EventRow(id, type, value, duration);
}
// Skill id and grade are cut out of gradeId: 127011 gives skill 12701, grade 1. MakeFighter sets
// the same ids and grade in the skill slots, so the two places have to agree.
SkillTableRow Skill(std::int32_t gradeId, std::vector<std::int32_t> events, std::int32_t projectile = 0) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(5 * kOne);
    r.MarkerSize = R(90 * kOne);  // the cone's opening, degrees
    r.DistanceMax = R(4 * kOne);
    r.ProjectileID = projectile;
    r.Event = std::move(events);
    return r;
}

// activation: row 1270001 as the case needs it (none: missing).
void InstallTables(std::optional<SkillEventTableRow> activation) {
    std::vector<SkillEventTableRow> events = {
        Event(kCurseFirst, 13, 10 * kOne, 3 * kOne),   // the curse, first stack
        Event(kCurseAgain, 13, 25 * kOne, 3 * kOne),   // the curse on a cursed target
        Event(kConeEvent, 1, 70 * kOne, 0),
    };
    // Without the row, the passive names an id that the table does not hold, and it has to stay
    // ready.
    if (activation) events.push_back(*activation);
    // Each call puts whole new tables in the slots instead of adding to the old ones, so a test
    // can call it again in the middle of a match, as the passive's cases do.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
    // The order of the curse rows counts: a fresh target gets the first one's value, a target
    // already cursed the second one's.
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(
        std::vector<SkillTableRow>{Skill(127011, {kCurseFirst, kCurseAgain}, 12701), Skill(127021, {kConeEvent})});
    ProjectileTableRow curse;
    // The same number as the ProjectileID of skill 127011, which is how the throw is tied to this
    // row.
    curse.ID = 12701;
    curse.Type = static_cast<std::int32_t>(Sim::ProjectileType::GothCurseProjectile);
    curse.Size = R(3 * kOne / 2);
    curse.MoveSpeed = R(12 * kOne);
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{curse});
    std::vector<BuffTableRow> buffs;
    // Covers the three states of the passive, the curse, and the stun that the tests use to set
    // the passive off.
    for (BT type : {BT::GothPassiveReady, BT::GothPassiveActive, BT::GothPassiveCharging, BT::StackableDOT, BT::Stun}) {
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
// The activation row: a 4 s shield of 0.4.
SkillEventTableRow Activation() { return Event(kActivationRow, 12780, 26214, 4 * kOne); }

// Components are filled in as locals and handed to Add, so the calls at the end fetch the stored
// character with f.Get and do not use c. Team and passive come last because they work on that
// stored character.
EntityRef MakeFighter(Sim::Frame& f, FPVector2 at, std::int32_t team) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.MoveSpeed = FP(5);
    // The list has to exist before the AddBuff below, which stores the passive in it.
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    f.Add(e, c);
    Sim::Health h;
    h.Base = h.Max = h.Current = 1000;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    // No player is tied to the fighter: its skills are started by the tests or by GothCaster, not
    // by input.
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = Sim::PilotType::Goth;
    p.PilotLevel = 1;
    auto set = [](Sim::CharacterSkill& s, std::int32_t id, Sim::SkillType type) {
        s.ID = id;
        s.Grade = 1;
        s.Level = 1;
        s.Type = type;
        s.CooldownTime = FP(5);
    };
    set(p.PilotSkill1, 12701, Sim::SkillType::PilotSkill1);
    set(p.PilotSkill2, 12702, Sim::SkillType::PilotSkill2);
    // The recharge after a shield takes its length from here, and the recharge test expects
    // exactly these 12 s.
    p.PilotPassive.CooldownTime = FP(12);
    f.Add(e, p);
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    // Added without a time, so the ready state does not run out by itself. As the first buff added
    // it sits at index 0, which Passive() relies on.
    Sim::AddBuff(f, *f.Get<Sim::Character>(e), BT::GothPassiveReady, e, NullableFP(), FP(kActivationRow), 12700, 0, 0);
    return e;
}

// Holds a match with one Goth at the origin on team 1. The tests call the buff, skill and damage
// code directly and do not step the match, so time passes only where a test makes it pass.
struct GothMatch : ::testing::Test {
    static void SetUpTestSuite() { Sim::RegisterAbilities(); }
    GothMatch() {
        m.db.LoadJson(kPrototypes);
        InstallTables(Activation());
        m.frame->InitializeSystems();
        m.f().SetVerified(true);
        m.f().Global()->GameState = Sim::GameState::Playing;
        // The team dictionary is set before MakeFighter runs, since that puts the fighter on a
        // team through SetTeam.
        m.f().Global()->SetTeams(m.f().AllocateDictionary<std::int32_t, Sim::Team>(8));
        goth = MakeFighter(m.f(), V(0, 0), 1);
    }
    ~GothMatch() override {
        // Registrations, log-once marks and tables live outside the match, so they are put back
        // here and do not leak into the next test.
        Sim::RegisterAbilities();
        Sim::Diagnostics::ResetLogOnce();
        Tables::Clear();
    }

    combattest::Match m;
    EntityRef goth;

    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    std::int32_t HP(EntityRef e) { return m.f().Get<Sim::Health>(e)->Current; }
    // Found by position and not by type, because the Type changes between ready, active and
    // charging while the entry stays the same. A test that clears the list must put the passive
    // back before any other buff.
    Sim::CharacterBuff& Passive() { return m.f().ResolveList(C(goth).Buffs())[0]; }
    // The behaviour is picked by the entry's present type: the call that raises the shield runs
    // the ready state's update, the next call the active state's.
    void UpdatePassive() { Sim::Buff::Get(Passive().Type)->OnUpdate(m.f(), Passive(), C(goth)); }
    Sim::CharacterBuff* Curse(EntityRef target) {
        Sim::CharacterBuff* b = nullptr;
        // Matches the source as well as the type, so a curse counts only if this Goth laid it.
        return Sim::TryGetBuff(m.f(), C(target), BT::StackableDOT, goth, b) ? b : nullptr;
    }
    std::vector<Sim::SoundType> Sounds() {
        std::vector<Sim::SoundType> out;
        // Taking the events empties the queue, so a bare Sounds() call discards what came before
        // and the next call sees only newer sounds. The id is compared before the cast because the
        // queue can hold other kinds of event.
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == Sim::EventTransformSoundEventByType::ID) out.push_back(static_cast<Sim::EventTransformSoundEventByType&>(*ev).SoundType);
        return out;
    }
    // Plays the started skill tick by tick until it exits; the current ms of the exit tick.
    std::int32_t PlayOut() {
        // Sixty ticks is a bound: a skill that does not end gives -1 and fails the comparison
        // instead of looping forever.
        for (int t = 0; t < 60; ++t) {
            // Worked out before Update, because the exit happens inside it. With steps of a
            // thirtieth of a second the eighth tick gives 266 and the tenth 333.
            const std::int32_t current = Sim::Utilities::ToMilliseconds(C(goth).CurrentSkillTime + m.f().DeltaTime());
            Sim::Update(m.f(), C(goth));
            if (C(goth).CurrentSkillID == 0) return current;
        }
        return -1;
    }
};

// ---- the passive ----

TEST_F(GothMatch, HardCrowdControlRaisesTheShieldOfTheActivationRowOnce) {
    struct Case {
        const char* Name;
        std::optional<SkillEventTableRow> Row;
        bool Stunned;
        bool Raised;
    };
    SkillEventTableRow noDuration = Activation();
    // Here the row exists but its duration list is empty, while the nullopt case has no row at
    // all; both must leave the passive ready.
    noDuration.BuffDuration.clear();
    const Case cases[] = {
        {"not under control", Activation(), false, false},
        {"stunned", Activation(), true, true},
        {"stunned, row 1270001 missing", std::nullopt, true, false},
        {"stunned, no first BuffDuration", noDuration, true, false},
    };
    for (const Case& k : cases) {
        InstallTables(k.Row);
        // Cleared and refilled in this order, so that the last case's shield is gone and the new
        // passive is at index 0 again, ahead of the stun.
        m.f().ResolveList(C(goth).Buffs()).Clear();
        Sim::AddBuff(m.f(), C(goth), BT::GothPassiveReady, goth, NullableFP(), FP(kActivationRow), 12700, 0, 0);
        if (k.Stunned) Sim::AddBuff(m.f(), C(goth), BT::Stun, goth, NullableFP(FP(1)), FP::Zero, 0, 0, 0);
        Sounds();
        UpdatePassive();
        EXPECT_EQ(Passive().Type, k.Raised ? BT::GothPassiveActive : BT::GothPassiveReady) << k.Name;
        EXPECT_EQ(Passive().Time.HasValue(), k.Raised) << k.Name;  // never a shield without an end
        if (!k.Raised) continue;
        // The full 4 s, as the update that raises the shield takes nothing off it.
        EXPECT_EQ(Passive().Time, NullableFP(FP(4))) << k.Name;
        EXPECT_EQ(Passive().Value, FP::FromRaw(26214)) << k.Name;
        EXPECT_EQ(Passive().EffectType, 492) << k.Name;
        EXPECT_EQ(Sounds(), std::vector<Sim::SoundType>{Sim::SoundType::Goth_Skill_00_Shoot}) << k.Name;
        // Stunned again while the shield holds: it is not extended.
        Passive().Time = NullableFP(FP(2));
        // This runs the active state's update with the stun still on; had it applied the row
        // again, Time would be back at 4.
        UpdatePassive();
        EXPECT_EQ(Passive().Time, NullableFP(FP(2))) << k.Name;
        EXPECT_TRUE(Passive().IsActiveEffectDisplay) << k.Name;
    }
}

TEST_F(GothMatch, AShieldOfPointFourTakesAHitFromOneHundredToSixty) {
    // The enemy is a Goth with a ready passive too, but nothing stuns it, so it has no shield in
    // the second half.
    const EntityRef enemy = MakeFighter(m.f(), V(3, 0), 2);
    Sim::AddBuff(m.f(), C(goth), BT::Stun, goth, NullableFP(FP(1)), FP::Zero, 0, 0, 0);
    UpdatePassive();
    ASSERT_EQ(Passive().Type, BT::GothPassiveActive);
    Sim::OnDamaged(m.f(), C(goth), enemy, 100, Sim::SkillType::PilotSkill1);
    // 100 * (1 - 0.4) = 60 is taken, which leaves 940.
    EXPECT_EQ(HP(goth), 1000 - 60);
    // Without the shield the same hit takes 100.
    Sim::OnDamaged(m.f(), C(enemy), goth, 100, Sim::SkillType::PilotSkill1);
    EXPECT_EQ(HP(enemy), 1000 - 100);
}

TEST_F(GothMatch, TheShieldsEndRechargesAndTheRechargesEndIsReadyNamingTheActivationRow) {
    // The entry is set by hand to a shield with leftovers. SubValue and SubTime are not zero, so
    // the zeros below prove a reset, and Value holds a strength, so the row number at the end must
    // have been written back.
    Sim::CharacterBuff& b = Passive();
    b.Type = BT::GothPassiveActive;
    b.Value = FP::FromRaw(26214);
    b.SubValue = 4;
    b.SubTime = FP(1);
    bool cancel = false;
    Sim::Buff::Get(BT::GothPassiveActive)->OnDestroy(m.f(), Passive(), C(goth), cancel);
    // A set cancel keeps the entry in the list: the end of one state turns the same buff into the
    // next state.
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::GothPassiveCharging);
    EXPECT_EQ(Passive().Time, NullableFP(FP(12)));
    EXPECT_EQ(Passive().SubValue, 0);
    EXPECT_EQ(Passive().SubTime, FP::Zero);
    // A stun while charging does nothing.
    Sim::AddBuff(m.f(), C(goth), BT::Stun, goth, NullableFP(FP(1)), FP::Zero, 0, 0, 0);
    UpdatePassive();
    EXPECT_EQ(Passive().Type, BT::GothPassiveCharging);
    // Reset first, or the true left by the first OnDestroy would pass the second check by itself.
    cancel = false;
    Sim::Buff::Get(BT::GothPassiveCharging)->OnDestroy(m.f(), Passive(), C(goth), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::GothPassiveReady);
    EXPECT_FALSE(Passive().Time.HasValue());
    EXPECT_EQ(Passive().Value, FP(1270001));
}

// ---- skill 1 ----

TEST_F(GothMatch, TheFirstCurseLeavesOneStackASecondOneTheSecondRowAndTwo) {
    const EntityRef enemy = MakeFighter(m.f(), V(0, 5), 2);
    const EntityRef mate = MakeFighter(m.f(), V(1, 5), 1);
    const Sim::Projectiles::Base& kind = Sim::Projectiles::Get(Sim::ProjectileType::GothCurseProjectile);
    struct Step {
        std::int32_t Stacks;
        FP Value;  // the curse's value: the row it came from
    };
    // 10 and 25 are the values of the two curse rows. Both passes make the same throw; what
    // differs is the curse that the first pass left on the enemy.
    const Step steps[] = {{1, FP(10)}, {2, FP(25)}};
    for (const Step& s : steps) {
        // The skill throws the curse at 200 ms and ends at 300.
        Sim::EnterSkill(m.f(), C(goth), m.f().Get<Sim::Player>(goth)->PilotSkill1, FP::Zero, FP(5));
        EXPECT_EQ(PlayOut(), 333);  // the mark 300 (299.9 ms falls one tick short)
        Sim::Projectile* p = nullptr;
        // Each pass destroys its projectile and commits that, so there is one to find and keeping
        // the last one seen is enough.
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* q) { p = q; });
        ASSERT_NE(p, nullptr);
        // It lands on the enemy (its teammate beside it in the circle, the Goth outside).
        auto& t = *m.f().Get<lockstep::Transform2D>(p->EntityRef);
        t.Position = V(0, 5);
        // The position was written straight into the component, so the frame has to be told before
        // the landing looks for fighters around it.
        m.f().MarkMoved(p->EntityRef);
        // The curse lands by running out of time and with an empty hit entity, so the enemy is
        // reached through the circle and not through a direct hit.
        kind.OnBeforeDestroy(m.f(), *p, t, p->EntityRef, EntityRef{}, Sim::DestroyCause::TimeOut);
        m.f().Destroy(p->EntityRef);
        m.f().CommitDestroys();
        const Sim::CharacterBuff* curse = Curse(enemy);
        ASSERT_NE(curse, nullptr);
        EXPECT_EQ(curse->SubValue, s.Stacks);
        EXPECT_EQ(curse->FPSubValue, FP::_0_5);
        EXPECT_EQ(curse->Value, s.Value);
        EXPECT_EQ(Curse(mate), nullptr);
    }
    int curses = 0;
    // Entries whose time is zero have run out but may still be in the list, so they are left out.
    // One remains, since the second curse raises the stack and does not stand beside the first.
    for (const Sim::CharacterBuff& b : m.f().ResolveList(C(enemy).Buffs())) curses += b.Type == BT::StackableDOT && b.Time != NullableFP(FP::Zero);
    EXPECT_EQ(curses, 1);
    EXPECT_EQ(Curse(goth), nullptr);
}

// ---- skill 2 ----

TEST_F(GothMatch, TheConeStrikesEachCollidableCharacterAheadWithOneHitSoundEach) {
    // Angle 0 aims along +y, and an opening of 90 degrees reaches 45 to each side. (0, 3) is on
    // the axis, and (1, 2) is about 27 degrees off it at distance 2.2, within the reach of 4. The
    // mate at (-1, 2) mirrors the fighter aside, so only its team spares it.
    const EntityRef ahead = MakeFighter(m.f(), V(0, 3), 2);
    const EntityRef aside = MakeFighter(m.f(), V(1, 2), 3);
    const EntityRef behind = MakeFighter(m.f(), V(0, -3), 2);
    const EntityRef mate = MakeFighter(m.f(), V(-1, 2), 1);
    Sounds();
    Sim::EnterSkill(m.f(), C(goth), m.f().Get<Sim::Player>(goth)->PilotSkill2, FP::Zero, FP(4));
    EXPECT_EQ(PlayOut(), 266);  // the mark 250
    EXPECT_EQ(HP(ahead), 1000 - 70);
    EXPECT_EQ(HP(aside), 1000 - 70);
    EXPECT_EQ(HP(behind), 1000);
    EXPECT_EQ(HP(mate), 1000);
    EXPECT_EQ(HP(goth), 1000);
    const std::vector<Sim::SoundType> sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sim::SoundType::Goth_Skill_02_Hit), 2);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sim::SoundType::Goth_Skill_02_Shoot), 1);
}

// ---- under the sync test ----

// Each Goth casts its skills at the next one in turn; every so often one is stunned, which
// raises its shield.
class GothCaster : public lockstep::SystemBase {
public:
    // Keeps no state of its own: its choices come from the frame and the fighter's place in the
    // list, so running a frame again gives the same ones.
    GothCaster() : SystemBase("Test.Caster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        Sim::CharacterSystemUpdate(f);
        // Gathered before the loop, because the loop starts skills and adds buffs, which could
        // change the entities while a filter is still walking them.
        std::vector<EntityRef> fighters;
        f.FilterWithoutCulling<Sim::Character, Sim::Player>().Each([&](EntityRef e, Sim::Character*, Sim::Player*) { fighters.push_back(e); });
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            const EntityRef e = fighters[i];
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            if (!c || !p) continue;
            // With three fighters the stuns fall 15 frames apart: fighter 1 is stunned at frames
            // 15, 60, 105 and so on.
            if (f.Number() % 45 == static_cast<std::int32_t>(i) * 15) Sim::AddBuff(f, *c, BT::Stun, e, NullableFP(FP::_0_5), FP::Zero, 0, 0, 0);
            // The character is looked up again after AddBuff, and once more before Update, so
            // neither step uses a pointer from before the change.
            if ((c = f.TryGet<Sim::Character>(e)) == nullptr) continue;
            // A fighter gets one chance in ten frames and loses it while a skill is still playing.
            if (f.Number() % 10 == static_cast<std::int32_t>(i) && !Sim::IsSkillPlaying(*c)) {
                // The tens alternate the skills: at frame 21 fighter 1 throws the curse (21 / 10 =
                // 2, even), at frame 31 it uses the cone.
                Sim::CharacterSkill& slot = (f.Number() / 10) % 2 == 0 ? p->PilotSkill1 : p->PilotSkill2;
                const auto* from = f.TryGet<lockstep::Transform2D>(e);
                const auto* to = f.TryGet<lockstep::Transform2D>(fighters[(i + 1) % fighters.size()]);
                // The index wraps, so the last fighter aims at the first. If either transform is
                // gone, angle 0 and distance 3 are used.
                const FP angle = from && to ? Sim::Utilities::GetAngle(to->Position - from->Position) : FP::Zero;
                const FP distance = from && to ? FPVector2::Distance(from->Position, to->Position) : FP(3);
                Sim::EnterSkill(f, *c, slot, angle, distance);
            }
            if ((c = f.TryGet<Sim::Character>(e)) != nullptr) Sim::Update(f, *c);
        }
    }
};

TEST(GothSync, GothsCurseStrikeAndShieldUnderTheSyncTest) {
    Sim::RegisterAbilities();
    InstallTables(Activation());
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<GothCaster>());
    systems.push_back(std::make_unique<Sim::ProjectileSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        // Three different teams, so the next fighter in the list is an enemy for each of them.
        MakeFighter(f, V(0, 0), 1);
        MakeFighter(f, V(3, 0), 2);
        MakeFighter(f, V(0, 3), 3);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    for (int t = 0; t < 200; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        // Stops at the first tick that reports a failure, so the message names the earliest one.
        // The dereference in the message is reached only when there is a value.
        ASSERT_FALSE(session.SyncFailure().has_value()) << "tick " << t << ": " << *session.SyncFailure();
    }
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    // A run in which nothing happens would stay in sync too, so these counts make sure that hits,
    // curses and shields took part.
    int hurt = 0, cursed = 0, shielded = 0;
    f.FilterWithoutCulling<Sim::Character, Sim::Health>().Each([&](EntityRef, Sim::Character* c, Sim::Health* h) {
        hurt += h->Current < h->Max;
        for (const Sim::CharacterBuff& b : f.ResolveList(c->Buffs())) {
            cursed += b.Type == BT::StackableDOT;
            // Charging counts as well, because a shield that has ended is in that state: its 4 s
            // are only 120 of the 200 ticks.
            shielded += b.Type == BT::GothPassiveActive || b.Type == BT::GothPassiveCharging;
        }
    });
    EXPECT_GE(hurt, 2);
    EXPECT_GE(cursed, 1);
    EXPECT_GE(shielded, 1);
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace goth_test
