/*
 * Plays Hook's two skills against hand-made table rows in a small match and checks what they leave
 * behind: parrot states and events, cooldown, item positions, recorded hits and health. The
 * HookMatch fixture fills the static table slots, installs Record as the handler of skill actions
 * and spawns Hook, so hits by the parrot or the strike end up in gApplied and cost no health.
 * Tests step a skill by passing OnUpdate a previous and a current millisecond, and step the parrot
 * with Fly. The last test runs the whole character update instead and reads health directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace hook_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

// Raw values count 1/65536 of a unit: Raw(52428) is just under 0.8 and Raw(6553) just under 0.1.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
});
constexpr std::int32_t kParrotRow = 7;
constexpr std::int32_t kParrotEvent = 1070101, kStrikeEvent = 1070201;

SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    // Every level gets the same value, made from the event's own id, so the level a skill is cast
    // at makes no difference.
    for (auto& level : r.ValueLevel) level = {Real(0, id)};
    r.BuffDuration = {Real(0, 0)};
    return r;
}

struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
// File-wide because Record is handed over as a plain function and has no fixture to write to. The
// fixture's constructor empties it; without that, hits of an earlier test would be counted again.
std::vector<Applied> gApplied;
// Adds one entry per action that is not None and changes nothing on the target.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions)
        if (a.EventType != Sim::SkillEventType::None) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}

struct HookMatch : ::testing::Test, unittest::UnitMatch {
    HookMatch() {
        m.db.LoadJson(kPrototypes);
        // The slots are static and each assignment replaces the whole table, so the two events
        // here are the only ones a skill can look up.
        rk::tables::TableSlot<SkillEventTable>::value =
            std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{Event(kParrotEvent), Event(kStrikeEvent)});
        ProjectileTableRow p;
        p.ID = kParrotRow;
        p.Type = static_cast<std::int32_t>(Sim::ProjectileType::HookParrot);
        // A quarter of a unit in size, one second of life and a speed of 6; the parrot test
        // expects a return speed of 12, twice this MoveSpeed.
        p.Size.RawFP = 65536 / 4;
        p.LifeTime.RawFP = 65536;
        p.MoveSpeed.RawFP = 6 * 65536;
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{p});
        std::vector<BuffTableRow> buffs;
        for (BT type : {BT::HookSkill2_TicktockStack, BT::HookSkill2_AttackState}) {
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
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        Sim::Projectiles::SetProcessSkillActionsHook(&Record);
        Open();
        hook = Spawn(V(0, 0), 1, true);
        P().PilotType = Sim::PilotType::Hook;
        P().RobotSkill1.Grade = 1;
        // Cooldown holds the fraction of CooldownTime that is left, not seconds, so taking 4 s off
        // a 10 s cooldown lowers it by 0.4.
        P().PilotSkill1.CooldownTime = FP(10);
        P().PilotSkill1.Cooldown = Raw(52428);  // 0.8 of 10 s left
        parrot.SkillGradeID = 107011;
        parrot.SkillID = 10701;
        parrot.ProjectileID = kParrotRow;
        parrot.Event = {kParrotEvent};
        strike.SkillGradeID = 107021;
        strike.SkillID = 10702;
        strike.MarkerSize.RawFP = 2 * 65536;
        // The strike test places its targets by this value: twice 2 is 4, so the enemy at 3 is hit
        // and the one at 5 is not.
        strike.DistanceMax.RawFP = 2 * 65536;
        strike.Event = {kStrikeEvent};
    }
    EntityRef hook;
    SkillTableRow parrot, strike;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player, Sim::CharacterType type = Sim::CharacterType::Normal) {
        unittest::BodyOptions spec = body;
        spec.Player = player;
        spec.Type = type;
        return AddUnit(at, team, spec);
    }
    EntityRef Item(FPVector2 at, std::int16_t level) {
        const EntityRef e = m.Body(at, 14);
        Sim::Item item;
        item.EntityRef = e;
        item.Type = Sim::ItemType::RobotPower;
        item.Level = level;
        // Starts with a target set, because the parrot test checks that picking the item up clears
        // it.
        item.TargetPosition = Sim::NullableFPVector2(V(9, 9));
        m.f().Add(e, item);
        return e;
    }
    using UnitMatch::C;
    // This overload would hide the base's C(entity) if the using-declaration above did not bring
    // it back in.
    Sim::Character& C() { return C(hook); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(hook); }
    FPVector2 At(EntityRef e) { return m.f().Get<lockstep::Transform2D>(e)->Position; }

    void Play(const SkillTableRow& row, Sim::SkillType type, std::int32_t ms) {
        C().CurrentSkillID = row.SkillID;
        C().CurrentSkillGradeID = row.SkillGradeID;
        C().CurrentSkillType = type;
        C().CurrentSkillLevel = 1;
        C().CurrentSkillAngle = FP::Zero;  // along +y
        C().CurrentSkillDistance = FP(6);
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        // Starting at previous = -1 makes the first update cover millisecond 0, so Play with ms =
        // 0 runs exactly one update. The loop also ends early once the skill clears
        // CurrentSkillID.
        for (std::int32_t previous = -1, current = 0; previous < ms && C().CurrentSkillID != 0; previous = current, current += 33)
            skill.OnUpdate(m.f(), &row, C(), previous, current);
    }
    // Gives an invalid reference when no projectile exists. With several it would give the last
    // one visited, so a test should keep one in flight at a time.
    EntityRef Parrot() {
        EntityRef found;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile*) { found = e; });
        return found;
    }
    // One projectile-system pass over the parrot; false once it is gone.
    bool Fly() {
        const EntityRef e = Parrot();
        if (!e.IsValid()) return false;
        Sim::Projectile& p = *m.f().Get<Sim::Projectile>(e);
        Sim::Projectiles::Get(p.Type).OnUpdate(m.f(), e, p, *m.f().Get<lockstep::Transform2D>(e));
        // Looks the parrot up afresh, since the update may have ended it; p must not be used after
        // that call.
        return Parrot().IsValid();
    }
    std::vector<Sim::ParrotState> ParrotEvents() {
        std::vector<Sim::ParrotState> out;
        // Takes the whole queue: events of other kinds are dropped, and a second call reports only
        // what came after the first. The id check is what makes the cast valid.
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == Sim::EventParrotEvent::ID) out.push_back(static_cast<Sim::EventParrotEvent&>(*ev).State);
        return out;
    }
};

// ---- skill 1 and the parrot ----

TEST_F(HookMatch, ParrotFetchesAUsefulItemAndCutsSkillOnesCooldownOnArrival) {
    struct Case {
        const char* Name;
        std::int16_t ItemLevel;  // RobotPower above the robot's grade 1 is useful
        int Gone;                // 0: nothing happens; 1: Hook leaves; 2: the item is looted while carried
        bool Brings;
        std::vector<Sim::ParrotState> Events;  // after the Dash of the cast
    };
    const Case cases[] = {
        {"useful item", 2, 0, true, {Sim::ParrotState::Idle}},
        {"useless item: flies on to its time", 1, 0, false, {Sim::ParrotState::Idle}},
        {"Hook leaves while it carries", 2, 1, false, {}},
        {"the item is looted while it carries", 2, 2, false, {Sim::ParrotState::Idle}},
    };
    for (const Case& k : cases) {
        // The case in which Hook leaves destroys him, so the case after it needs a new one with
        // the values its cast relies on.
        if (!m.f().Has<Sim::Character>(hook)) {
            hook = Spawn(V(0, 0), 1, true);
            P().RobotSkill1.Grade = 1;
            P().PilotSkill1.CooldownTime = FP(10);
        }
        // A delivery in an earlier case has lowered the cooldown, so each case puts it back.
        P().PilotSkill1.Cooldown = Raw(52428);
        const EntityRef item = Item(V(0, 2), k.ItemLevel);
        // Discards events from the setup or the case before; the comparison below expects the Dash
        // alone.
        m.f().TakeEvents();
        Play(parrot, Sim::SkillType::PilotSkill1, 0);
        EXPECT_EQ(ParrotEvents(), std::vector<Sim::ParrotState>{Sim::ParrotState::Dash}) << k.Name;
        const EntityRef bird = Parrot();
        ASSERT_TRUE(bird.IsValid()) << k.Name;
        EXPECT_EQ(At(bird), V(0, 0) + FPVector2(FP::Zero, FP::_0_5)) << k.Name;
        EXPECT_EQ(m.f().Get<Sim::HookParrotProjectile>(bird)->ReturnMoveSpeed, FP(12)) << k.Name;
        bool picked = false;
        int passes = 0, pickedOn = 0;
        // The bound keeps a parrot that never ends from hanging the test.
        while (Fly() && passes < 100) {
            ++passes;
            const Sim::HookParrotProjectile* state = m.f().TryGet<Sim::HookParrotProjectile>(bird);
            if (!picked && state && state->StateValue == 1) {
                picked = true;
                pickedOn = passes;
                EXPECT_EQ(state->PickedItemEntityRef, item) << k.Name;
                EXPECT_FALSE(m.f().Get<Sim::Item>(item)->TargetPosition.HasValue()) << k.Name;
                if (k.Gone == 1) {
                    m.f().Destroy(hook);
                    m.f().CommitDestroys();
                }
                // Moving the item far away plays the part of another character looting it.
                if (k.Gone == 2) m.f().Get<lockstep::Transform2D>(item)->Position = V(-6000, 0);
            }
            // The pass that picks the item up is left out: the position is compared from the next
            // pass on, once the parrot has moved the item with it.
            if (picked && k.Gone == 0 && state->StateValue == 1 && passes > pickedOn) {
                EXPECT_EQ(At(item), At(bird)) << k.Name;  // carried along
            }
        }
        EXPECT_EQ(picked, k.ItemLevel == 2) << k.Name;
        EXPECT_EQ(ParrotEvents(), k.Events) << k.Name;
        if (m.f().Has<Sim::Player>(hook)) {
            // A delivery takes 4 of the 10 s off: raw 52428 - 26214 = 26214, about 0.4. In the
            // other cases the cooldown stays untouched.
            EXPECT_EQ(P().PilotSkill1.Cooldown, k.Brings ? Raw(52428) - FP(4) / FP(10) : Raw(52428)) << k.Name;
        }
        if (k.Brings) {
            EXPECT_LE(FPVector2::Distance(At(item), V(0, 0)), Raw(6553)) << k.Name;  // left beside Hook
        }
        // Left in place, this item could be found by the next case's parrot.
        m.f().Destroy(item);
        m.f().CommitDestroys();
    }
}

TEST_F(HookMatch, ParrotStrikingACharacterOnItsWayBackEndsAndLeavesTheItem) {
    const EntityRef item = Item(V(0, 2), 2);
    const EntityRef enemy = Spawn(V(0, 1), 2, true);
    Play(parrot, Sim::SkillType::PilotSkill1, 0);
    const EntityRef bird = Parrot();
    while (m.f().Get<Sim::HookParrotProjectile>(bird)->StateValue == 0) ASSERT_TRUE(Fly());
    // One pass beyond the pick-up, so the item is already being carried when the contact comes.
    Fly();
    const FPVector2 left = At(item);
    m.f().TakeEvents();
    // The contact is built by hand and given straight to the parrot's handler, so the test does
    // not depend on the physics step finding the overlap.
    lockstep::TriggerInfo2D contact;
    contact.Entity = bird;
    contact.Other = enemy;
    Sim::Projectile& p = *m.f().Get<Sim::Projectile>(bird);
    Sim::Projectiles::Get(p.Type).OnTriggerEnter2D(m.f(), contact, p);
    EXPECT_FALSE(Parrot().IsValid());
    EXPECT_EQ(ParrotEvents(), std::vector<Sim::ParrotState>{Sim::ParrotState::Attack});
    EXPECT_EQ(gApplied.size(), 1u);
    EXPECT_EQ(At(item), left);
    // The fetch was broken off, so no 4 s are taken off.
    EXPECT_EQ(P().PilotSkill1.Cooldown, Raw(52428));
}

// ---- skill 2 ----

TEST_F(HookMatch, DashCoversItsLengthAndTheStrikeSparesHooksTeam) {
    const EntityRef enemy = Spawn(V(0, 3), 2, true);
    const EntityRef far = Spawn(V(0, 5), 2, true);  // past twice DistanceMax
    const EntityRef mate = Spawn(V(0, 2), 1, true);
    // An Object on Hook's own team must be spared like his mate, while the crate of team 0 is hit.
    const EntityRef ownCrate = Spawn(V(0, 1), 1, false, Sim::CharacterType::Object);
    const EntityRef crate = Spawn(V(1, 1), 0, false, Sim::CharacterType::Object);
    FP travelled = FP::Zero;
    C().TraveledDistanceFromSkill = FP::Zero;
    C().CurrentSkillID = 10702;
    C().CurrentSkillGradeID = 107021;
    C().CurrentSkillType = Sim::SkillType::PilotSkill2;
    C().CurrentSkillAngle = FP::Zero;
    const Sim::Skill& skill = *Sim::Skill::Get(10702);
    std::int32_t exitAt = -1;
    bool stoppedAt120 = false;
    // Ends when the skill clears its id; the 600 ms limit leaves exitAt at -1 for a skill that
    // never does.
    for (std::int32_t previous = -1, current = 0, tick = 0; current <= 600 && exitAt < 0; previous = current, current += 33, ++tick) {
        // Each update gets its own frame number, as in a running match.
        m.f().SetNumber(100 + tick);
        skill.OnUpdate(m.f(), &strike, C(), previous, current);
        // Keeps the largest distance seen, so a reset when the skill ends does not lose it.
        if (C().TraveledDistanceFromSkill > travelled) travelled = C().TraveledDistanceFromSkill;
        // True for one update only, the step from 99 to 132 ms.
        if (previous < 120 && current >= 120) stoppedAt120 = C().Velocity == FPVector2{};
        if (C().CurrentSkillID == 0) exitAt = current;
    }
    // Raw 235908 is just under 3.6 units.
    EXPECT_EQ(travelled, Raw(235908));
    EXPECT_TRUE(stoppedAt120);
    // 429 is 13 steps of 33 ms.
    EXPECT_EQ(exitAt, 429);
    auto count = [&](EntityRef e) {
        int n = 0;
        for (const Applied& a : gApplied) n += a.Target == e;
        return n;
    };
    EXPECT_EQ(count(enemy), 1);
    EXPECT_EQ(count(crate), 1);
    EXPECT_EQ(count(far), 0);
    EXPECT_EQ(count(mate), 0);
    EXPECT_EQ(count(ownCrate), 0);
    EXPECT_EQ(P().UpperTargetTime, Raw(32750));
}

TEST_F(HookMatch, TheBlowLandsOnTheAttackStatesLastUpdate) {
    // 0.1 of max HP: ceil(1000 x raw 6553) = 100.
    const EntityRef target = Spawn(V(3, 0), 2, true);
    // The duration comes to raw 52424; after 24 updates 8 raw are left, which the 25th uses up.
    Sim::AddBuff(m.f(), C(target), BT::HookSkill2_AttackState, hook, NullableFP(Sim::Pilots::Hook::WDelayTime + Raw(1310)), Raw(6553), 10702,
                 0, 0);
    std::vector<int> blows;
    int blowOn = -1, expiredOn = -1;
    // Runs five updates past the expected one, so a second blow would show up in blows.
    for (int update = 1; update <= 30; ++update) {
        const std::int32_t before = m.f().Get<Sim::Health>(target)->Current;
        Sim::CharacterSystemUpdate(m.f());
        if (m.f().Get<Sim::Health>(target)->Current < before) {
            blows.push_back(before - m.f().Get<Sim::Health>(target)->Current);
            blowOn = update;
        }
        Sim::CharacterBuff* state = nullptr;
        if (expiredOn < 0 && !Sim::TryGetBuff(m.f(), C(target), BT::HookSkill2_AttackState, state)) expiredOn = update;
    }
    // 24 x 2184 = 52416 < 52424: the 25th pass, on which the state also runs out.
    ASSERT_EQ(blows, std::vector<int>{100});
    EXPECT_EQ(blowOn, 25);
    EXPECT_EQ(expiredOn, 25);
}

}  // namespace

}  // namespace hook_test
