/*
 * Drives the Ninja's abilities by hand, one callback at a time, and checks what they leave in the
 * simulation frame. The fixture fills the tables with small rows and installs a recorder that
 * notes each applied action under an id of its own. Tests start a skill, step its time line in
 * milliseconds, then fire the contact, update or destroy callback that would follow. Skill 1 links
 * several of them: the throw makes a sickle, its contact makes a chain, and the chain turns the
 * skill slot into the pull until it ends. The last test drops the recorder and lets three Ninjas
 * fight through real systems in a sync-test session.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/EffectPool.h"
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

namespace ninja_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Ninja = Sim::Pilots::Ninja;
using Sim::NullableFP;
using unittest::R;

// 1.0 in the raw fixed-point scale (16 fraction bits): kOne / 4 is 0.25, and 17 * kOne + 1 is the
// smallest value above 17.0.
constexpr std::int64_t kOne = 65536;
// These ids also serve as the raw values of their events, so they must stay distinct: Count tells
// events apart by value alone.
constexpr std::int32_t kSickleEvent = 1170101, kPullEvent1 = 1178101, kPullEvent2 = 1178102, kCaltropEvent = 1170201;
constexpr std::int32_t kSickleRow = 11701, kBundleRow = 11702;

// The chain's prototype has only a Transform2D and a SubObject. With no collider it does its work
// in updates, while the caltrop tests read a PhysicsCollider2D from theirs.
const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    unittest::ProjectilePrototype("CurveProjectile"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/NinjaSkill1_Kusarigama|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    unittest::SubObjectPrototype("NinjaSkill2_Caltrop", "1"),
});

// Puts the id in as the raw value at every level, so a recorded action names its event whatever
// level the skill is played at.
SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    for (auto& level : r.ValueLevel) level = {R(id)};
    r.BuffDuration = {R(0)};
    return r;
}

// Takes the skill id and grade out of the grade id: 117011 gives SkillID 11701 and Grade 1. The
// cooldown is raw, so 8 * kOne means 8 seconds. A projectile of 0 is used for the pull, which
// launches nothing.
SkillTableRow Skill(std::int32_t gradeId, std::vector<std::int32_t> events, std::int32_t projectile, std::int64_t cooldown) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(cooldown);
    r.DistanceMax = R(10 * kOne);
    r.ProjectileID = projectile;
    r.Event = std::move(events);
    return r;
}

// Speed and life are raw and together set the reach: 20 units a second for 0.5 s carries the
// sickle 10 units, the same as the DistanceMax that Skill gives every row.
ProjectileTableRow Shot(std::int32_t id, Sim::ProjectileType type, std::int64_t speed, std::int64_t life) {
    ProjectileTableRow r;
    r.ID = id;
    r.Type = static_cast<std::int32_t>(type);
    r.Size = R(kOne / 4);
    r.MoveSpeed = R(speed);
    r.LifeTime = R(life);
    r.HitEffect = "Hit_Slash_Offset";
    return r;
}

// Every action applied, by target and value (each event's value is its own id).
struct Applied {
    EntityRef Target, Source;
    std::int64_t Value;
};
// Global because the hooks are plain function pointers with no room for a fixture pointer. The
// fixture's constructor empties it, so each test counts from zero.
std::vector<Applied> gApplied;
// Stands in for the real action processing: it notes the hit and changes nothing on the target, so
// no unit loses health through it.
void Record(Sim::Frame&, Sim::Character& target, EntityRef source, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, source, a.Value.RawValue});
}
// Source is not compared, so a hit by anyone on this target counts.
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

// One Ninja at the origin on team 1, with both skills set and both buffs in place. Nothing ticks
// by itself here: projectiles stay where they were made and chains stay as they are until a test
// calls the matching callback.
struct NinjaMatch : ::testing::Test, unittest::UnitMatch {
    NinjaMatch() {
        m.db.LoadJson(kPrototypes);
        std::vector<SkillEventTableRow> events;
        for (std::int32_t id : {kSickleEvent, kPullEvent1, kPullEvent2, kCaltropEvent}) events.push_back(Event(id));
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        throwRow = Skill(117011, {kSickleEvent}, kSickleRow, 8 * kOne);
        pullRow = Skill(117811, {kPullEvent1, kPullEvent2}, 0, 2 * kOne);
        caltrops = Skill(117021, {kCaltropEvent}, kBundleRow, 10 * kOne);
        // The table gets copies of the three rows. A test may therefore edit the member row it
        // hands to Play while the table keeps the unedited one.
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{throwRow, pullRow, caltrops});
        // The sickle: 20 units a second for 0.5 s; the bundle lobbed at 10 units a second.
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{
            Shot(kSickleRow, Sim::ProjectileType::NinjaKusarigama, 20 * kOne, kOne / 2),
            Shot(kBundleRow, Sim::ProjectileType::InstallationCurve, 10 * kOne, 0)});
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        // Projectiles reach action processing through a hook of their own, so Record has to be
        // installed in both places for sickle hits to be counted.
        Sim::Projectiles::SetProcessSkillActionsHook(&Record);
        Open({.Playing = false});
        ninja = Spawn(V(0, 0), 1);
        P(ninja).PilotType = Sim::PilotType::Ninja;
        Sim::Set(m.f(), P(ninja).PilotSkill1, Sim::SkillType::PilotSkill1, 11701, 1, 1);
        Sim::Set(m.f(), P(ninja).PilotSkill2, Sim::SkillType::PilotSkill2, 11702, 1, 1);
        // The order of the two buffs matters: the passive becomes entry 0 of the list and the
        // state entry 1, and the passive's test addresses them by index. An empty NullableFP means
        // no end time.
        Sim::AddBuff(m.f(), C(ninja), BT::NinjaPassive, ninja, NullableFP(), FP::FromRaw(13107), 11700, 0, 0);
        Sim::AddBuff(m.f(), C(ninja), BT::NinjaSkill1_State, ninja, NullableFP(), FP::Zero, -1, 0, 0);
    }
    EntityRef ninja;
    SkillTableRow throwRow, pullRow, caltrops;

    EntityRef Spawn(FPVector2 at, std::int32_t team) { return AddUnit(at, team, true); }
    // The returned reference points at the stored buff, so the state entry must be present when
    // this is called.
    Sim::CharacterBuff& State() {
        Sim::CharacterBuff* b = nullptr;
        EXPECT_TRUE(Sim::TryGetBuff(m.f(), C(ninja), BT::NinjaSkill1_State, b));
        return *b;
    }
    // Writes the current-skill fields straight into the character and so passes by the slot and
    // its cooldown. That lets a test throw again while the slot holds the pull.
    void Start(const SkillTableRow& row, FP angle, FP distance) {
        Sim::Character& c = C(ninja);
        c.CurrentSkillID = row.SkillID;
        c.CurrentSkillGradeID = row.SkillGradeID;
        c.CurrentSkillType = row.SkillID == 11702 ? Sim::SkillType::PilotSkill2 : Sim::SkillType::PilotSkill1;
        c.CurrentSkillLevel = 1;
        c.CurrentSkillAngle = angle;
        c.CurrentSkillDistance = distance;
    }
    // Plays the skill in ticks of one millisecond from `from` until it exits or `to`; the exit's
    // current time, -1 when it did not exit.
    std::int32_t Play(const SkillTableRow& row, std::int32_t from = 0, std::int32_t to = 1000) {
        // The time line is found by skill id but works on the row passed in, which is how an
        // edited row takes effect.
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        for (std::int32_t ms = from; ms <= to; ++ms) {
            // Each step covers the span from ms - 1 to ms. The first call passes -1 and 0, so a
            // mark at 0 ms is crossed too, and a mark at 150 is crossed when ms is 150.
            skill.OnUpdate(m.f(), &row, C(ninja), ms - 1, ms);
            if (C(ninja).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
    // Leaves out entities waiting to be destroyed: they stay in the frame until CommitDestroys and
    // would otherwise be counted as live. The order found is kept, and the caltrop test takes the
    // first entry as the centre.
    std::vector<EntityRef> All(Sim::SubObjectType type) {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject* s) {
            if (s->Type == type && !m.f().IsDestroyPending(e)) out.push_back(e);
        });
        return out;
    }
    // Gives an invalid reference when no live sickle exists, which tests use to check that it is
    // gone.
    EntityRef Sickle() {
        EntityRef out;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile* p) {
            if (p->ID == kSickleRow && !m.f().IsDestroyPending(e)) out = e;
        });
        return out;
    }
    // Calls the projectile's own trigger handler as if physics had reported the contact, so the
    // distance between the two entities plays no part in getting the call made.
    void Contact(EntityRef projectile, EntityRef other) {
        lockstep::TriggerInfo2D info;
        info.Entity = projectile;
        info.Other = other;
        Sim::Projectile& p = *m.f().Get<Sim::Projectile>(projectile);
        Sim::Projectiles::Get(p.Type).OnTriggerEnter2D(m.f(), info, p);
    }
    // Throws the sickle along +y and hooks target with it.
    EntityRef Hook(EntityRef target) {
        Start(throwRow, FP::Zero, FP(10));
        // The sickle appears at 150 ms, so playing stops right there. -1 is expected because the
        // throw goes on until the sickle hits or runs out.
        EXPECT_EQ(Play(throwRow, 0, 150), -1);
        const EntityRef sickle = Sickle();
        EXPECT_TRUE(sickle.IsValid());
        Contact(sickle, target);
        const std::vector<EntityRef> chains = All(Sim::SubObjectType::NinjaSkill1_Kusarigama);
        EXPECT_EQ(chains.size(), 1u);
        // An invalid reference tells the caller that no hook took place; callers assert on it
        // before they use the chain.
        return chains.empty() ? EntityRef{} : chains[0];
    }
    void UpdateChain(EntityRef chain) {
        Sim::SubObjects::Get(Sim::SubObjectType::NinjaSkill1_Kusarigama)
            ->OnUpdate(m.f(), chain, *m.f().Get<Sim::SubObject>(chain), *m.f().Get<lockstep::Transform2D>(chain));
    }
    // Returns copies, so a list taken before an update can be compared with one taken after it.
    std::vector<Sim::Effect> Effects() {
        std::vector<Sim::Effect> out;
        Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) { out.push_back(e); });
        return out;
    }
    // Takes the events off the frame while counting, so one batch can be counted for one type
    // only. Tests that care about a single step discard the earlier events first.
    int Actions(Sim::PlayerActionType type) {
        int n = 0;
        for (auto& ev : m.f().TakeEvents())
            if (auto* a = dynamic_cast<Sim::EventPlayerActionEvent*>(ev.get())) n += a->Source == ninja && a->EventType == type;
        return n;
    }
};

// ---- the passive ----

TEST_F(NinjaMatch, ThePassiveKeepsTheSkillOneStateAndShowsItselfInABushOnly) {
    lockstep::HeapList<Sim::CharacterBuff> buffs = m.f().ResolveList(C(ninja).Buffs());
    // With the state entry gone, the passive's update has to put it back, which the end of the
    // test checks.
    buffs.RemoveAt(1);  // the state entry
    m.f().Add(ninja, Sim::Sight{});
    struct Case {
        std::int32_t Bush;
        Sim::PlayerBattleState State;
        bool Shown;
    };
    // The buff shows only in a bush and while not knocked down: bush 0 hides it, bush 1 shows it,
    // and bush 2 with Knockdown hides it again.
    const Case cases[] = {{0, Sim::PlayerBattleState::Normal, false}, {1, Sim::PlayerBattleState::Normal, true},
                          {2, Sim::PlayerBattleState::Knockdown, false}};
    for (const Case& k : cases) {
        m.f().Get<Sim::Sight>(ninja)->BushIndex = k.Bush;
        P(ninja).BattleData.State = k.State;
        Sim::CharacterBuff& passive = m.f().ResolveList(C(ninja).Buffs())[0];
        Sim::Buff::Get(BT::NinjaPassive)->OnUpdate(m.f(), passive, C(ninja));
        // Resolved anew after the update, since the first update adds an entry to this same list.
        const Sim::CharacterBuff& after = m.f().ResolveList(C(ninja).Buffs())[0];
        EXPECT_EQ(after.UseCommonEffect.Value, k.Shown) << k.Bush;
        EXPECT_EQ(after.IsActiveEffectDisplay.Value, k.Shown) << k.Bush;
    }
    // One state entry, added by the first update: the Ninja's, no end, value 0, skill id -1.
    ASSERT_EQ(m.f().ResolveList(C(ninja).Buffs()).Count(), 2);
    // Three updates ran and the list holds two entries, so the state is added when absent and not
    // once per update.
    const Sim::CharacterBuff& state = m.f().ResolveList(C(ninja).Buffs())[1];
    EXPECT_EQ(state.Type, BT::NinjaSkill1_State);
    EXPECT_EQ(state.Source, ninja);
    EXPECT_FALSE(state.Time.HasValue());
    EXPECT_EQ(state.SkillID, -1);
}

// ---- skill 1: the throw ----

TEST_F(NinjaMatch, TheSickleFliesAt150MsAndItsRunningOutEndsTheSkillWithEffect256) {
    Start(throwRow, FP::Zero, FP(10));
    EXPECT_EQ(Play(throwRow, 0, 1000), -1);  // no exit mark: the sickle ends the skill
    EXPECT_TRUE(C(ninja).CurrentSkillPositionLock);
    const EntityRef sickle = Sickle();
    ASSERT_TRUE(sickle.IsValid());
    const Sim::Projectile& p = *m.f().Get<Sim::Projectile>(sickle);
    // Half a unit ahead of the Ninja along +y, the direction of angle zero. It is still there
    // after 1000 ms of skill time because only the skill was stepped, not the projectile.
    EXPECT_EQ(m.f().Get<lockstep::Transform2D>(sickle)->Position, (FPVector2{FP::Zero, FP::_0_5}));
    EXPECT_EQ(p.Actions[0].Value.RawValue, kSickleEvent);
    EXPECT_EQ(P(ninja).UpperTargetTime, p.Time);
    // Running out: the Ninja's skill ends, whatever he plays then.
    C(ninja).CurrentSkillID = 11702;
    auto& t = *m.f().Get<lockstep::Transform2D>(sickle);
    // OnBeforeDestroy is called directly with TimeOut, so the half second of flight need not be
    // simulated.
    Sim::Projectile& live = *m.f().Get<Sim::Projectile>(sickle);
    Sim::Projectiles::Get(live.Type).OnBeforeDestroy(m.f(), live, t, sickle, EntityRef{}, Sim::DestroyCause::TimeOut);
    EXPECT_EQ(C(ninja).CurrentSkillID, 0);
    ASSERT_FALSE(Effects().empty());
    EXPECT_EQ(Effects().back().Type, 256);
    EXPECT_EQ(Effects().back().TargetEntity, ninja);
}

TEST_F(NinjaMatch, AThrowWithoutASickleEndsAt150) {
    // Only the member row changes. At 150 ms the lookup of 4040 finds nothing, so no sickle is
    // left to end the throw later and the skill must end itself on that step.
    throwRow.ProjectileID = 4040;  // no such projectile row
    rk::LogCapture log;
    Start(throwRow, FP::Zero, FP(10));
    EXPECT_EQ(Play(throwRow), 150);
    EXPECT_FALSE(Sickle().IsValid());
    EXPECT_TRUE(log.Contains("4040"));
}

TEST_F(NinjaMatch, AHookEndsTheThrowAndMakesThePullReadyHalfASecondLater) {
    const EntityRef enemy = Spawn(V(0, 3), 2);
    const EntityRef chain = Hook(enemy);
    ASSERT_TRUE(chain.IsValid());
    EXPECT_EQ(C(ninja).CurrentSkillID, 0);
    EXPECT_FALSE(Sickle().IsValid());
    EXPECT_EQ(Count(enemy, kSickleEvent), 1);
    const Sim::SubObject& s = *m.f().Get<Sim::SubObject>(chain);
    EXPECT_EQ(s.SubEntityRef1, enemy);
    EXPECT_EQ(s.Source, ninja);
    // 229376 / 65536 = 3.5 seconds in which the pull can be used.
    EXPECT_EQ(s.LifeTime, FP::FromRaw(229376));
    // 1 while a target is hooked; the chain's clean-up sets it back to 0.
    EXPECT_EQ(State().SubValue, 1);
    const Sim::CharacterSkill& slot = P(ninja).PilotSkill1;
    EXPECT_EQ(slot.ID, 11781);
    EXPECT_EQ(slot.CooldownTime, FP(2));  // the pull's row
    // Cooldown is the remaining share of CooldownTime, not seconds: 0.25 of the pull's 2 seconds
    // leaves 0.5 seconds to wait.
    EXPECT_EQ(slot.Cooldown * slot.CooldownTime, FP::_0_5);
    EXPECT_EQ(slot.AimingPivotEntity, enemy);
    EXPECT_EQ(Actions(Sim::PlayerActionType::NinjaSkill1HitSuccess), 1);
    // A teammate is passed through.
    Start(throwRow, FP::Zero, FP(10));
    Play(throwRow, 0, 150);
    const EntityRef mate = Spawn(V(0, 2), 1);
    Contact(Sickle(), mate);
    EXPECT_TRUE(Sickle().IsValid());
    EXPECT_EQ(Count(mate, kSickleEvent), 0);
    // The new throw destroyed the old chain at 150 ms, without its clean-up.
    EXPECT_TRUE(All(Sim::SubObjectType::NinjaSkill1_Kusarigama).empty());
    // The slot still holds the pull, which shows that replacing a chain does not turn the slot
    // back to the throw as a breaking chain does.
    EXPECT_EQ(P(ninja).PilotSkill1.ID, 11781);
}

// ---- the chain ----

TEST_F(NinjaMatch, TheChainBreaksBeyond17AndWhenTheHookNoLongerHolds) {
    struct Case {
        const char* Name;
        int How;
        std::int32_t Effect;  // 0: none
        bool Holds;
    };
    // How: 0 at 17.0, 1 just beyond, 2 invincible, 3 wraith form, 4 the window ran out, 5 pulling
    // after the window, 6 the target died, 7 the Ninja knocked down, 8 the target in
    // PreKnockdown, 9 an NPC target in PreKnockdown.
    const Case cases[] = {
        {"at 17.0", 0, 0, true},           {"beyond 17.0", 1, 258, false},  {"invincible", 2, 259, false},
        {"wraith form", 3, 259, false},     {"window over", 4, 259, false},  {"pulling after the window", 5, 0, true},
        {"target dead", 6, 0, false},       {"Ninja down", 7, 0, false},     {"target going down", 8, 0, false},
        {"an NPC never counts as down", 9, 0, true},
    };
    for (const Case& k : cases) {
        const EntityRef enemy = Spawn(V(0, 3), 2);
        if (k.How == 9) m.f().Add(enemy, Sim::NPC{});
        const EntityRef chain = Hook(enemy);
        ASSERT_TRUE(chain.IsValid()) << k.Name;
        auto& at = m.f().Get<lockstep::Transform2D>(enemy)->Position;
        // The limit is exact: 17.0 still holds, while one raw step more, 1114113 against 1114112,
        // breaks the chain. The other cases use 5, well inside the range.
        at = FPVector2{FP::Zero, k.How == 1 ? FP::FromRaw(17 * kOne + 1) : FP(k.How == 0 ? 17 : 5)};
        if (k.How == 2) Sim::AddBuff(m.f(), C(enemy), BT::Invincible, enemy, NullableFP(FP(1)), FP::Zero, 0, 0, 0);
        if (k.How == 3) Sim::AddBuff(m.f(), C(enemy), BT::ReaperWraithForm, enemy, NullableFP(FP(1)), FP::Zero, 0, 0, 0);
        // One raw step of life is less than a tick, so the next update uses it up.
        if (k.How == 4 || k.How == 5) m.f().Get<Sim::SubObject>(chain)->LifeTime = FP::FromRaw(1);
        // SubValue 1 marks a chain whose pull is under way. Such a chain outlives its window, so a
        // pull begun in time is not cut off.
        if (k.How == 5) m.f().Get<Sim::SubObject>(chain)->SubValue = FP::One;
        if (k.How == 6) C(enemy).IsDead = true;
        if (k.How == 7) P(ninja).BattleData.State = Sim::PlayerBattleState::Knockdown;
        if (k.How == 8 || k.How == 9) P(enemy).BattleData.State = Sim::PlayerBattleState::PreKnockdown;
        // Effects of earlier cases stay in the pool, so each case checks how many were added and
        // not the total.
        const std::size_t effects = Effects().size();
        (void)m.f().TakeEvents();
        UpdateChain(chain);
        EXPECT_EQ(m.f().IsDestroyPending(chain), !k.Holds) << k.Name;
        if (k.Holds) {
            EXPECT_EQ(m.f().Get<lockstep::Transform2D>(chain)->Position, at) << k.Name;
        }
        const std::vector<Sim::Effect> now = Effects();
        ASSERT_EQ(now.size(), effects + (k.Effect ? 1 : 0)) << k.Name;
        if (k.Effect) {
            EXPECT_EQ(now.back().Type, k.Effect) << k.Name;
            // Effect 258, for breaking by distance, appears at the Ninja. Effect 259 appears
            // halfway along the chain: with the target at y = 5 that is (0, 2.5).
            EXPECT_EQ(now.back().Position, (k.Effect == 258 ? V(0, 0) : FPVector2{FP::Zero, at.Y / FP(2)})) << k.Name;
            EXPECT_TRUE(now.back().KeepOnParentDestroyed.Value) << k.Name;
        }
        if (!k.Holds) {
            // The clean-up: the throw again on its full cooldown, nothing aimed at.
            const Sim::CharacterSkill& slot = P(ninja).PilotSkill1;
            EXPECT_EQ(slot.ID, 11701) << k.Name;
            EXPECT_EQ(slot.Cooldown, FP::One) << k.Name;
            EXPECT_FALSE(slot.AimingPivotEntity.IsValid()) << k.Name;
            EXPECT_EQ(State().SubValue, 0) << k.Name;
        }
        // Resets for the next case. Broken chains go first, then any chain that held, then the
        // enemy. The slot is set back to the throw by hand because a case that holds leaves it on
        // the pull.
        m.f().CommitDestroys();
        for (EntityRef c : All(Sim::SubObjectType::NinjaSkill1_Kusarigama)) m.f().Destroy(c);
        m.f().Destroy(enemy);
        m.f().CommitDestroys();
        P(ninja).BattleData.State = Sim::PlayerBattleState::Normal;
        Sim::SetID(m.f(), P(ninja).PilotSkill1, 11701);
    }
}

TEST_F(NinjaMatch, AChainWhoseNinjaLostHisPlayerIsOnlyDestroyed) {
    const EntityRef enemy = Spawn(V(0, 3), 2);
    const EntityRef chain = Hook(enemy);
    // Without the Player component there is no slot to turn back to the throw, so the pending
    // destroy is all there is to check.
    m.f().Remove<Sim::Player>(ninja);
    UpdateChain(chain);
    EXPECT_TRUE(m.f().IsDestroyPending(chain));
}

// ---- the pull ----

TEST_F(NinjaMatch, ThePullAppliesBothEventsAndItsEndDestroysTheChain) {
    const EntityRef enemy = Spawn(V(0, 3), 2);
    const EntityRef chain = Hook(enemy);
    Sim::AddBuff(m.f(), C(enemy), BT::JumpKnockback, ninja, NullableFP(FP::_0_5), FP::Zero, 0, 0, 0);
    (void)m.f().TakeEvents();
    Start(pullRow, FP::Zero, FP(3));
    // The pull runs its time line to the end and exits at 200 ms, unlike the throw, which has no
    // exit mark.
    EXPECT_EQ(Play(pullRow), 200);
    EXPECT_EQ(Count(enemy, kPullEvent1), 1);
    EXPECT_EQ(Count(enemy, kPullEvent2), 1);
    EXPECT_TRUE(m.f().IsDestroyPending(chain));
    // The destroy is only pending, so the component can still be read. The 1 is the pulling mark
    // that keeps a chain alive past its window.
    EXPECT_EQ(m.f().Get<Sim::SubObject>(chain)->SubValue, FP::One);
    EXPECT_EQ(Actions(Sim::PlayerActionType::NinjaSkill1PullEndFromPull), 1);
    EXPECT_EQ(P(ninja).PilotSkill1.ID, 11701);
    EXPECT_FALSE(P(ninja).PilotSkill1.AimingPivotEntity.IsValid());
    Sim::CharacterBuff* jump = nullptr;
    ASSERT_TRUE(Sim::TryGetBuff(m.f(), C(enemy), BT::JumpKnockback, jump));
    EXPECT_EQ(jump->SubTime, FP::_0_5);
    bool active = false;
    // Searches all effects and not just the last one, so effects added before or after it do not
    // matter.
    for (const Sim::Effect& e : Effects()) active = active || (e.Type == 260 && e.TargetEntity == enemy && e.SourceEntity == ninja);
    EXPECT_TRUE(active);
}

TEST_F(NinjaMatch, APullWithoutAChainEndsAtOnce) {
    const EntityRef enemy = Spawn(V(0, 3), 2);
    const EntityRef chain = Hook(enemy);
    // The chain is taken out through the frame, not by its own update, so the pull starts with
    // nothing to pull.
    m.f().Destroy(chain);
    m.f().CommitDestroys();
    Start(pullRow, FP::Zero, FP(3));
    // Ends on the very first step, before either event is applied, and the slot goes back to the
    // throw.
    EXPECT_EQ(Play(pullRow), 0);
    EXPECT_EQ(Count(enemy, kPullEvent1) + Count(enemy, kPullEvent2), 0);
    EXPECT_EQ(P(ninja).PilotSkill1.ID, 11701);
}

// ---- skill 2: the caltrops ----

TEST_F(NinjaMatch, TheBundleLandsSevenCaltropsThatArmOnTheirFifthUpdateAndLast75) {
    Start(caltrops, FP::Zero, FP(5));
    EXPECT_EQ(Play(caltrops), 300);
    Sim::Projectile* bundle = nullptr;
    // The caltrop throw makes the only projectile in this test, so whichever one the filter finds
    // is the bundle.
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) { bundle = p; });
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->ExtraType, Sim::ExtraType::Ninja_Caltrop);
    // It lands (the curve's time up) at the aimed point.
    const EntityRef b = bundle->EntityRef;
    auto& t = *m.f().Get<lockstep::Transform2D>(b);
    Sim::Projectiles::Get(Sim::ProjectileType::InstallationCurve).OnBeforeDestroy(m.f(), *bundle, t, b, EntityRef{}, Sim::DestroyCause::TimeOut);
    std::vector<EntityRef> all = All(Sim::SubObjectType::NinjaSkill2_Caltrop);
    ASSERT_EQ(all.size(), 7u);
    // The centre is created first and the ring of six follows, so index 0 is the centre and 1 to 6
    // are the ring.
    const EntityRef centre = all[0];
    const FPVector2 c = m.f().Get<lockstep::Transform2D>(centre)->Position;
    const Sim::SubObjects& kind = *Sim::SubObjects::Get(Sim::SubObjectType::NinjaSkill2_Caltrop);
    int armedAt = -1, endedAt = -1;
    // The limit of 100 only stops the loop if the centre never ends; the expected end comes well
    // before it.
    for (int update = 1; update < 100 && endedAt < 0; ++update) {
        for (EntityRef e : all)
            if (m.f().Exists(e)) kind.OnUpdate(m.f(), e, *m.f().Get<Sim::SubObject>(e), *m.f().Get<lockstep::Transform2D>(e));
        if (armedAt < 0 && m.f().Get<Sim::SubObject>(all[1])->SubValue == FP::One) {
            armedAt = update;
            for (EntityRef e : all) {
                EXPECT_EQ(m.f().Get<Sim::SubObject>(e)->SubValue, FP::One);  // centre and ring arm together
                EXPECT_FALSE(m.f().Get<lockstep::PhysicsCollider2D>(e)->Disabled.Value);
            }
            for (std::size_t i = 1; i < all.size(); ++i) {
                const FP d = FPVector2::Distance(c, m.f().Get<lockstep::Transform2D>(all[i])->Position);
                // 8 raw steps are about 0.0001 of a unit, enough for rounding in the direction
                // vector but not for an error in the flight itself.
                EXPECT_LE((d - FP(4)).RawValue, 8) << i;  // flown out to 4.0 (the unit vector rounds)
                EXPECT_GE((d - FP(4)).RawValue, -8) << i;
            }
        }
        // Committed inside the loop so that an ended centre stops existing in the same round,
        // which makes endedAt the number of the update that ended it.
        m.f().CommitDestroys();
        if (!m.f().Exists(centre)) endedAt = update;
    }
    // Four ticks give 4 * 2184 = 8736, still short of 9825; the fifth gives 10920 and arms them.
    EXPECT_EQ(armedAt, 5);   // raw 9825 of set-up over ticks of raw 2184
    // 2.5 s is raw 163840. After 75 ticks 163800 is used and 40 is left, so it takes update 76 to
    // end the centre.
    EXPECT_EQ(endedAt, 76);  // 2.5 s of life
}

TEST_F(NinjaMatch, AnArmedCaltropTakesTheFirstEnemyOnlyAndAWallEndsItWithoutAHit) {
    const EntityRef enemy = Spawn(V(3, 0), 2), second = Spawn(V(3, 1), 3), mate = Spawn(V(2, 0), 1);
    Sim::SkillAction hit;
    hit.EventType = Sim::SkillEventType::Attack;
    // Carries the event id as its raw value, as the table rows do, so Count works on it too.
    hit.Value.RawValue = kCaltropEvent;
    const Sim::SkillAction actions[] = {hit};
    const Sim::SubObjects& kind = *Sim::SubObjects::Get(Sim::SubObjectType::NinjaSkill2_Caltrop);
    auto make = [&]() {
        Sim::SubObject* s = Sim::SubObjects::Create(m.f(), ninja, actions, Sim::SubObjectType::NinjaSkill2_Caltrop, V(3, 0), FP::Zero, FP::Zero);
        EXPECT_TRUE(m.f().Get<lockstep::PhysicsCollider2D>(s->EntityRef)->Disabled.Value);  // set-up: no contacts
        return s->EntityRef;
    };
    // A wall contact names no entity: IsStatic and the layer identify it, and Other is an invalid
    // reference.
    auto touch = [&](EntityRef caltrop, EntityRef other, bool wall = false) {
        lockstep::TriggerInfo2D info;
        info.Entity = caltrop;
        info.Other = other;
        info.IsStatic = wall;
        info.StaticLayer = wall ? 11 : 0;
        kind.OnTriggerEnter2D(m.f(), info, *m.f().Get<Sim::SubObject>(caltrop));
    };
    const EntityRef caltrop = make();
    touch(caltrop, enemy);  // not armed yet
    EXPECT_EQ(Count(enemy, kCaltropEvent), 0);
    // Arms the caltrop directly instead of running its five set-up updates.
    m.f().Get<Sim::SubObject>(caltrop)->SubValue = FP::One;
    // Neither a teammate nor the owner sets it off, so it must still be there for the enemy.
    touch(caltrop, mate);
    touch(caltrop, ninja);
    EXPECT_FALSE(m.f().IsDestroyPending(caltrop));
    touch(caltrop, enemy);
    touch(caltrop, second);  // the same tick: already gone
    EXPECT_EQ(Count(enemy, kCaltropEvent), 1);
    EXPECT_EQ(Count(second, kCaltropEvent), 0);
    EXPECT_TRUE(m.f().IsDestroyPending(caltrop));
    const EntityRef walled = make();
    m.f().Get<Sim::SubObject>(walled)->SubValue = FP::One;
    touch(walled, EntityRef{}, true);
    EXPECT_TRUE(m.f().IsDestroyPending(walled));
    // Counts over all targets: the total stays at the one hit from the first caltrop, so the one
    // that met the wall applied nothing.
    int hits = 0;
    for (const Applied& a : gApplied) hits += a.Value == kCaltropEvent;
    EXPECT_EQ(hits, 1);
}

TEST_F(NinjaMatch, ARingCaltropWhoseCentreIsGoneStandsStillAndSkipsItsEndCheck) {
    const Sim::SubObjects& kind = *Sim::SubObjects::Get(Sim::SubObjectType::NinjaSkill2_Caltrop);
    Sim::SubObject* centre = Sim::SubObjects::Create(m.f(), ninja, {}, Sim::SubObjectType::NinjaSkill2_Caltrop, V(0, 5), FP::Zero, FP::Zero);
    const EntityRef c = centre->EntityRef;
    Sim::SubObject* ring = Sim::SubObjects::Create(m.f(), ninja, {}, Sim::SubObjectType::NinjaSkill2_Caltrop, V(1, 5), FP::Zero, FP::Zero);
    ring->SubSize = FP(4);
    // The ring caltrop is tied to its centre by SubEntityRef1, with SubSize as the distance to fly
    // out. Its centre is then destroyed, leaving a reference that no longer resolves.
    ring->SubEntityRef1 = c;
    const EntityRef r = ring->EntityRef;
    m.f().Destroy(c);
    m.f().CommitDestroys();
    // One raw step of life would end it on the first update if the end check ran. Surviving ten
    // updates shows that it is skipped, and SubValue at zero shows that it does not arm either.
    m.f().Get<Sim::SubObject>(r)->LifeTime = FP::FromRaw(1);
    for (int i = 0; i < 10; ++i) kind.OnUpdate(m.f(), r, *m.f().Get<Sim::SubObject>(r), *m.f().Get<lockstep::Transform2D>(r));
    EXPECT_FALSE(m.f().IsDestroyPending(r));
    EXPECT_EQ(m.f().Get<lockstep::Transform2D>(r)->Position, V(1, 5));
    EXPECT_EQ(m.f().Get<Sim::SubObject>(r)->SubValue, FP::Zero);
}

// ---- under the sync test ----

using unittest::Triggers;

// Every idle Ninja throws, pulls when he can, or lobs caltrops at the next one every eighth
// tick; skill time lines, cooldowns and buffs run every tick.
class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.Caster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // Collected before acting, because entering skills and updating characters changes the
        // frame and should not happen inside the filter's walk.
        std::vector<EntityRef> players;
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { players.push_back(e); });
        for (std::size_t i = 0; i < players.size(); ++i) {
            const EntityRef e = players[i];
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            if (!c || !p || c->IsDead.Value) continue;
            for (Sim::CharacterSkill* s : {&p->PilotSkill1, &p->PilotSkill2}) Sim::Update(f, *s);
            // The index staggers the casts: player 0 may act on ticks 0, 8, 16, player 1 on 1, 9,
            // 17, and player 2 on 2, 10, 18.
            if (c->CurrentSkillID == 0 && f.Number() % 8 == static_cast<std::int32_t>(i)) {
                // The first slot holds the throw or, after a hook, the pull, so one test covers
                // both. Caltrops are the fallback, and their own readiness is checked before
                // entering.
                Sim::CharacterSkill& slot = p->PilotSkill1.IsReady() ? p->PilotSkill1 : p->PilotSkill2;
                const EntityRef next = players[(i + 1) % players.size()];
                const FPVector2 to = f.Get<lockstep::Transform2D>(next)->Position - f.Get<lockstep::Transform2D>(e)->Position;
                if (slot.IsReady()) Sim::EnterSkill(f, *c, slot, Sim::Utilities::GetAngle(to), to.Magnitude());
            }
            // Looked up again because entering a skill may have changed the frame since c was
            // fetched.
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) Sim::Update(f, *again);
        }
        Sim::CharacterSystemUpdate(f);
    }
};

// Builds a Ninja from bare components for the session's first frame. Only the passive is added:
// its first update supplies the skill 1 state entry that the fixture adds by hand.
EntityRef MakeNinja(Sim::Frame& f, FPVector2 at, std::int32_t team) {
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
    // Large beside the event values of 20 to 80 used in the sync test, which looks for lost health
    // and not for deaths.
    h.Base = h.Max = h.Current = 100000;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = Sim::PilotType::Ninja;
    p.PilotLevel = 1;
    f.Add(e, p);
    // Add stored the component, so the slots must be set on the one in the frame; changes to the
    // local p would no longer reach it.
    Sim::Player& player = *f.Get<Sim::Player>(e);
    Sim::Set(f, player.PilotSkill1, Sim::SkillType::PilotSkill1, 11701, 1, 1);
    Sim::Set(f, player.PilotSkill2, Sim::SkillType::PilotSkill2, 11702, 1, 1);
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    Sim::AddBuff(f, *f.Get<Sim::Character>(e), BT::NinjaPassive, e, NullableFP(), FP::FromRaw(13107), 11700, 0, 0);
    return e;
}

TEST(NinjaSync, NinjasHookPullAndLayCaltropsUnderTheSyncTest) {
    // The fixture leaves Record installed, which only notes hits. This test needs health to fall,
    // so the abilities are registered again first.
    Sim::RegisterAbilities();
    const std::int64_t one = kOne;
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    // Replaces the id used as a value by a real amount, so 80 * one is 80.0.
    auto event = [](std::int32_t id, std::int32_t type, std::int64_t value) {
        SkillEventTableRow e = Event(id);
        e.TypeID = {type};
        for (auto& level : e.ValueLevel) level = {R(value)};
        return e;
    };
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        event(kSickleEvent, 1, 80 * one), event(kPullEvent1, 1, 40 * one), event(kPullEvent2, 1, 20 * one), event(kCaltropEvent, 1, 60 * one)});
    // Cooldowns are shorter than in the fixture, 2 s for the throw instead of 8, so more casts fit
    // into the 240 ticks.
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
        Skill(117011, {kSickleEvent}, kSickleRow, 2 * one), Skill(117811, {kPullEvent1, kPullEvent2}, 0, one),
        Skill(117021, {kCaltropEvent}, kBundleRow, 2 * one)});
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{
        Shot(kSickleRow, Sim::ProjectileType::NinjaKusarigama, 20 * one, one / 2), Shot(kBundleRow, Sim::ProjectileType::InstallationCurve, 10 * one, 0)});
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::NinjaPassive, BT::NinjaSkill1_State}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    // The caster comes first in the list, followed by trigger handling, projectiles and then
    // sub-objects.
    systems.push_back(std::make_unique<Caster>());
    systems.push_back(std::make_unique<Triggers>());
    systems.push_back(std::make_unique<Sim::ProjectileSystem>());
    systems.push_back(std::make_unique<Sim::SubObjectSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    // The starting state is set up inside the callback because the session owns its frames and no
    // frame is at hand here.
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        // Each Ninja aims at the next one: the first pair is 8 units apart and the other two pairs
        // about 5.7, all within the sickle's reach of 10.
        MakeNinja(f, V(0, -4), 1);
        MakeNinja(f, V(0, 4), 2);
        MakeNinja(f, V(-4, 0), 3);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    for (int t = 0; t < 240; ++t) {
        // The inputs are blank for all three players; every cast comes from Caster, which depends
        // on the frame alone.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        // Checked after each tick, so a mismatch stops the run and is reported with its tick
        // number.
        ASSERT_FALSE(session.SyncFailure().has_value()) << "tick " << t << ": " << *session.SyncFailure();
    }
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    // A run in which nothing happens would stay in sync as well, so at least two of the three must
    // have lost health for the result to mean anything.
    int hurt = 0;
    f.FilterWithoutCulling<Sim::Health>().Each([&](EntityRef, Sim::Health* h) { hurt += h->Current < h->Max ? 1 : 0; });
    EXPECT_GE(hurt, 2);
    EXPECT_GT(f.Global()->IncrementSubObjectId, 7);  // chains and caltrops were made
    // Empties the global table slots so that this test's rows do not carry over into the next
    // test.
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace ninja_test
