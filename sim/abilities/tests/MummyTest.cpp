/*
 * Checks the Mummy pilot's ritual, whirlwind and bandage pull by calling skill, buff and pilot
 * hooks by hand in a small match. The fixture fills the global table slots, opens the match, then
 * spawns an enemy and a Mummy holding her passive. A lethal blow swaps that passive for timed
 * buffs, and the tests end each one through its destroy hook to reach the next stage. Tests that
 * change the skill rows must publish them again before the code under test reads them. The
 * whirlwind tests replace the action service with a recorder, so hits are counted from a global
 * list and not from lost HP.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveToPosition.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/MatchStartChecks.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace mummy_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;
using Mummy = Sim::Pilots::Mummy;

// Raw values are 1/65536 units, so Raw(32768) is 0.5 and Raw(2184), one update, is about 0.0333 s.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

constexpr std::int32_t kPassiveGive = 1080001, kRitualEvent = 1080002;
constexpr std::int32_t kPulseEvent = 1080101, kBlastEvent = 1080102;

// One action of type with value (raw) and duration (raw; 0: none).
SkillEventTableRow Event(std::int32_t id, std::int32_t type, std::int64_t value, std::int64_t duration) {
    return unittest::EventRow(id, type, value, duration);
}

// The event list's order matters: the passive's row holds its ritual event second, and the start
// check test counts an error when that second entry is absent or has no event row.
SkillTableRow Row(std::int32_t gradeId, std::int32_t skillId, std::vector<std::int32_t> events, std::int64_t marker) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = skillId;
    r.MarkerSize.RawFP = marker;
    r.Event = std::move(events);
    return r;
}

struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
// Global because Record is a free function with no fixture to write to. It outlives a test, so
// UseRecorder empties it before recording.
std::vector<Applied> gApplied;
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
// Adds up the comparisons as 0 or 1. The pulse and blast events carry their own ids as raw values,
// which is how a recorded value tells one from the other.
int Count(EntityRef target, std::int64_t value) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == value;
    return n;
}

// The constructor's order matters: tables are in their slots before Open, and Open runs before
// units are spawned.
struct MummyMatch : ::testing::Test, unittest::UnitMatch {
    MummyMatch() {
        // Set before the first Spawn, because Spawn copies body for each unit.
        body.BuffRoom = 16;
        // The ritual restores 0.5 of max HP and lasts 4 s; the whirlwind lasts 3 s.
        events = {Event(kPassiveGive, 10800, 0, 0), Event(kRitualEvent, 10802, 32768, 4 * 65536),
                  Event(kPulseEvent, 1, kPulseEvent, 3 * 65536), Event(kBlastEvent, 1, kBlastEvent, 0)};
        LoadEvents();
        // Tests use these by index: skills[0] is the passive's row, whose events some cases
        // rewrite, and skills[1] is the whirlwind's row, handed straight to OnUpdate.
        skills = {Row(108001, 10800, {kPassiveGive, kRitualEvent}, 0), Row(108011, 10801, {kPulseEvent, kBlastEvent}, 3 * 65536)};
        LoadSkills();
        std::vector<BuffTableRow> buffs;
        for (BT type : {BT::MummyPassive, BT::MummyPassiveCharging, BT::MummyPassiveSoulRitual, BT::MummyPassiveSoulRitualSuccess,
                        BT::MummySkill1, BT::MummyPassiveAnimating, BT::MoveSpeedDown}) {
            BuffTableRow r;
            r.Id = static_cast<std::int32_t>(type);
            r.KnockdownApply = true;
            buffs.push_back(r);
        }
        rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
        Open();
        // Team 2 at distance 2, inside the 3 units of the whirlwind row's marker size.
        enemy = Spawn(V(0, 2), 2);
        NewMummy();
    }
    // A Mummy at (0, 0) holding her passive.
    void NewMummy() {
        // Points mummy at a new entity, so C(), P(), H() and Find() follow it from here on. The
        // earlier Mummy is not destroyed here, so cases that call this again leave her in the
        // match.
        mummy = Spawn(V(0, 0), 1, Sim::PilotType::Mummy);
        P().PilotPassive.ID = 10800;
        P().PilotPassive.Level = 1;
        P().PilotPassive.Type = Sim::SkillType::PilotPassive;
        P().PilotSkill1.ID = 10801;
        P().PilotSkill1.Grade = 1;
        P().PilotLevel = 1;
        // Runs once the skill ids and levels are set on the player, and before the passive buff is
        // added.
        pilot().Initialize(m.f(), C(), P());
        // An empty time is passed here, unlike the timed buffs that the lethal blow puts in its
        // place.
        Sim::AddBuff(m.f(), C(), BT::MummyPassive, mummy, NullableFP(), FP::Zero, 10800, 0, 0);
    }
    void LoadEvents() { rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(events); }
    // A case that edits skills calls this again to publish a new table.
    void LoadSkills() { rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(skills); }
    // Installs a services object with just the processing hook set, so actions are still built by
    // whatever stands behind the defaults but end up in gApplied.
    void UseRecorder() {
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
    }

    std::vector<SkillEventTableRow> events;
    std::vector<SkillTableRow> skills;
    EntityRef mummy, enemy;

    const Sim::Pilots::Base& pilot() { return Sim::Pilots::Get(Sim::PilotType::Mummy); }
    // Works on a copy of body, so the Dress callback, which holds the pilot type by value, does
    // not carry over to the next unit.
    EntityRef Spawn(FPVector2 at, std::int32_t team, Sim::PilotType type = Sim::PilotType::Medusa) {
        unittest::BodyOptions spec = body;
        spec.Dress = [type](Sim::Player& p) { p.PilotType = type; };
        return AddUnit(at, team, spec);
    }
    using UnitMatch::C;
    // An overload in this struct would hide the inherited C(EntityRef), which is why the using
    // declaration stands above it.
    Sim::Character& C() { return C(mummy); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(mummy); }
    Sim::Health& H() { return *m.f().Get<Sim::Health>(mummy); }
    // Turns "not found" into null, so tests can check a buff's absence and its fields through one
    // call.
    Sim::CharacterBuff* Find(BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(), type, b) ? b : nullptr;
    }
    std::int32_t Layer() { return m.f().Get<lockstep::PhysicsCollider2D>(mummy)->Layer; }
    // The lethal blow from the enemy; whether the death was cancelled.
    bool LethalBlow() {
        // Starts false, so a true result can come only from the OnDead hook.
        bool cancel = false;
        pilot().OnDead(m.f(), C(), P(), enemy, Sim::SkillType::RobotSkill1, cancel);
        return cancel;
    }
    // Ends a buff as the character system does when its time is up: destroy hook, then removed.
    void Expire(BT type) {
        Sim::CharacterBuff* b = Find(type);
        // A fatal assertion in a void helper leaves just the helper; the calling test goes on
        // after it.
        ASSERT_NE(b, nullptr) << static_cast<int>(type);
        b->Time = NullableFP(FP::Zero);
        bool cancel = false;
        Sim::Buff::Get(type)->OnDestroy(m.f(), *b, C(), cancel);
    }
    // One update of the valid entries of type, last to first.
    void Update(BT type) {
        // The count is taken once and the index runs down, so buffs appended by an update are not
        // visited in this pass. The list is resolved again on each step because OnUpdate may add
        // or remove entries and so change the storage.
        auto list = m.f().ResolveList(C().Buffs());
        for (std::int32_t i = list.Count() - 1; i >= 0; --i) {
            list = m.f().ResolveList(C().Buffs());
            if (list[i].Type != type || !list[i].IsValid()) continue;
            Sim::Buff::Get(type)->OnUpdate(m.f(), list[i], C());
        }
    }
};

// ---- the ritual ----

TEST_F(MummyMatch, TheFirstLethalBlowStartsTheRitualAtZeroHp) {
    // True means the death was cancelled: the ritual holds her at 0 HP without her counting as
    // dead.
    EXPECT_TRUE(LethalBlow());
    EXPECT_EQ(H().Current, 0);
    EXPECT_EQ(Layer(), 19);
    EXPECT_EQ(Find(BT::MummyPassive), nullptr);
    ASSERT_NE(Find(BT::MummyPassiveAnimating), nullptr);
    // The killer is kept as the buff's source; the failing ritual test expects the same entity as
    // LastHitSource.
    EXPECT_EQ(Find(BT::MummyPassiveAnimating)->Source, enemy);
    EXPECT_EQ(Find(BT::MummyPassiveAnimating)->Time, NullableFP(FP(5)));
    ASSERT_NE(Find(BT::MummyPassiveCharging), nullptr);
    EXPECT_EQ(Find(BT::MummyPassiveCharging)->Time, NullableFP(FP::One));
    // With this flag off, a whirlwind that ends now gives no blast; the ritual's own whirlwind
    // turns it on again.
    EXPECT_FALSE(m.f().Get<Sim::MummyComponent>(mummy)->Skill1_EnableLastAttack.Value);
    // Another blow while the animation holds only sets HP 0 again.
    H().Current = 7;
    // The passive is already gone, so it is the animation buff that cancels this death. Starting
    // from 7 HP proves that the hook writes 0 and does not merely leave it.
    EXPECT_TRUE(LethalBlow());
    EXPECT_EQ(H().Current, 0);
    // Without the passive (and no animation) she dies.
    Sim::RemoveBuff(m.f(), C(), BT::MummyPassiveAnimating);
    EXPECT_FALSE(LethalBlow());
}

// Runs one Mummy through three kills that differ only in the skill type reported to OnKilled.
TEST_F(MummyMatch, TheRitualSucceedsOnlyByAPilotSkill1Kill) {
    struct Case {
        const char* Name;
        Sim::SkillType Kill;
        bool Saved;
    };
    const Case cases[] = {
        {"pilot skill 1", Sim::SkillType::PilotSkill1, true},
        {"pilot skill 2", Sim::SkillType::PilotSkill2, false},
        {"robot skill 1", Sim::SkillType::RobotSkill1, false},
    };
    for (const Case& k : cases) {
        // The same Mummy serves each case, so buffs, HP and the dead flag are put back by hand;
        // otherwise an unsaved case would hand its ritual buff to the next.
        m.f().ResolveList(C().Buffs()).Clear();
        Sim::AddBuff(m.f(), C(), BT::MummyPassive, mummy, NullableFP(), FP::Zero, 10800, 0, 0);
        H().Current = 1000;
        C().IsDead = false;
        ASSERT_TRUE(LethalBlow()) << k.Name;
        // The end of the charging buff is what starts the ritual buff and moves her from layer 19
        // to 8.
        Expire(BT::MummyPassiveCharging);
        EXPECT_EQ(Layer(), 8) << k.Name;
        Sim::CharacterBuff* ritual = Find(BT::MummyPassiveSoulRitual);
        ASSERT_NE(ritual, nullptr) << k.Name;
        // 0.1 s is 6553.6 raw, cut to 6553, so the whole time is 262144 + 6553 = 268697 raw.
        EXPECT_EQ(ritual->Time, NullableFP(FP(4) + Raw(6553))) << k.Name;  // the row's 4 s and 0.1 s more
        EXPECT_EQ(ritual->Value, Raw(32768)) << k.Name;
        pilot().OnKilled(m.f(), C(), P(), enemy, k.Kill, false);
        // Compares two bools: the ritual buff must be gone exactly when the kill saves her.
        EXPECT_EQ(Find(BT::MummyPassiveSoulRitual) == nullptr, k.Saved) << k.Name;
        if (!k.Saved) continue;
        Sim::CharacterBuff* success = Find(BT::MummyPassiveSoulRitualSuccess);
        ASSERT_NE(success, nullptr) << k.Name;
        // Raw 117954 is about 1.8 s. HP stays 0 for that time and comes back when this buff ends.
        EXPECT_EQ(success->Time, NullableFP(Raw(117954))) << k.Name;
        EXPECT_EQ(H().Current, 0) << k.Name;
        Expire(BT::MummyPassiveSoulRitualSuccess);
        EXPECT_EQ(H().Current, 500) << k.Name;  // ceil(1000 x 0.5)
        EXPECT_EQ(Find(BT::MummyPassiveAnimating), nullptr) << k.Name;
        EXPECT_FALSE(C().IsDead.Value) << k.Name;
    }
}

// Covers two ways to die: the ritual buff running out, and the charging buff ending with no ritual
// event to start from.
TEST_F(MummyMatch, TheRitualFailsWithTheBlowersKillAndAtOnceWithoutItsRow) {
    struct Case {
        const char* Name;
        bool RitualRow;
    };
    for (const Case k : {Case{"ritual ends unsaved", true}, Case{"no ritual row", false}}) {
        skills[0].Event = k.RitualRow ? std::vector<std::int32_t>{kPassiveGive, kRitualEvent} : std::vector<std::int32_t>{kPassiveGive};
        LoadSkills();
        // A new Mummy for each case, since the one before has died and lost her passive. She is
        // made after LoadSkills, so her Initialize already runs with the changed row.
        NewMummy();
        ASSERT_TRUE(LethalBlow()) << k.Name;
        Expire(BT::MummyPassiveCharging);
        if (k.RitualRow) {
            ASSERT_NE(Find(BT::MummyPassiveSoulRitual), nullptr) << k.Name;
            EXPECT_EQ(H().Current, 0) << k.Name;
            Expire(BT::MummyPassiveSoulRitual);
        }
        // With no ritual row this holds straight after the charging buff ends, as the block above
        // is skipped.
        EXPECT_TRUE(C().IsDead.Value) << k.Name;
        EXPECT_EQ(C().LastHitSource, enemy) << k.Name;
    }
}

TEST_F(MummyMatch, TheStartCheckAsksForTheRitualRowWhenPilot108Plays) {
    PilotTableRow row;
    row.UnitId = 108;
    row.RakmoorPassive = 10800;
    // Ties pilot 108 to passive 10800, whose row is skills[0], the one the cases rewrite.
    rk::tables::TableSlot<PilotTable>::value = std::make_shared<const PilotTable>(std::vector<PilotTableRow>{row});
    Sim::MatchStartCheck check = nullptr;
    // Looks the check up by its registered name; check stays null, and the next assertion stops
    // the test, if none has it.
    for (const auto& c : Sim::RegisteredMatchStartChecks())
        if (c.Name == "abilities.pilot108") check = c.Check;
    ASSERT_NE(check, nullptr);
    struct Case {
        const char* Name;
        Sim::PilotType Pilot;
        std::vector<std::int32_t> Events;
        std::size_t Errors;
    };
    // Event 1089999 has no row, so it counts the same as having no second event: one error. Medusa
    // gets the incomplete row too and yields none, because the check concerns matches in which the
    // Mummy plays.
    const Case cases[] = {
        {"both rows", Sim::PilotType::Mummy, {kPassiveGive, kRitualEvent}, 0},
        {"no second row", Sim::PilotType::Mummy, {kPassiveGive}, 1},
        {"second row missing", Sim::PilotType::Mummy, {kPassiveGive, 1089999}, 1},
        {"another pilot", Sim::PilotType::Medusa, {kPassiveGive}, 0},
    };
    for (const Case& k : cases) {
        skills[0].Event = k.Events;
        LoadSkills();
        Sim::RuntimeConfig config;
        config.Players.resize(1);
        config.Players[0].PilotType = k.Pilot;
        std::vector<std::string> errors;
        check(config, Tables{}, m.db, errors);
        EXPECT_EQ(errors.size(), k.Errors) << k.Name;
    }
}

// ---- skill 1 ----

TEST_F(MummyMatch, TheWhirlwindPulsesEveryHalfSecondSlowsAndEndsInABlast) {
    UseRecorder();
    const Sim::Skill& skill = *Sim::Skill::Get(10801);
    // OnUpdate is called directly, not by way of entering the skill, so the character's current
    // skill fields are filled in by hand.
    C().CurrentSkillID = 10801;
    C().CurrentSkillGradeID = 108011;
    C().CurrentSkillLevel = 1;
    C().CurrentSkillType = Sim::SkillType::PilotSkill1;
    skill.OnUpdate(m.f(), &skills[1], C(), -34, 0);
    EXPECT_EQ(C().CurrentSkillID, 0);  // the cast ends at once
    Sim::CharacterBuff* whirl = Find(BT::MummySkill1);
    ASSERT_NE(whirl, nullptr);
    EXPECT_EQ(whirl->Time, NullableFP(FP(3)));
    EXPECT_EQ(whirl->FPSubValue, FP::One);
    // A cast whirlwind carries the default mark; one started by the ritual carries
    // Skill1SubValue_FromPassive.
    EXPECT_EQ(whirl->SubValue, Mummy::Skill1SubValue_Default);
    // The buff's updates: pulses when more than raw 32767 has gathered, the first on update 16.
    const FP dt = m.f().DeltaTime();
    // The pulse numbers below rest on this step: 15 updates gather 32760, not yet above 32767, and
    // the 16th makes 34944. Taking off 32768 leaves 2176, and 15 more updates reach 34936, hence
    // update 31; starting again from zero would give 32.
    ASSERT_EQ(dt, Raw(2184));
    std::vector<int> pulses;
    FP slow;
    // 90 updates are 196560 raw, 48 short of the buff's 3 s, so the loop stays within its
    // lifetime.
    for (int update = 1; update <= 90; ++update) {
        C().CurrentSkillID = 10801;  // the skill's id and level the actions are built with
        // A pulse shows as growth of the enemy's count during this one update.
        const int before = Count(enemy, kPulseEvent);
        Update(BT::MummySkill1);
        if (Count(enemy, kPulseEvent) > before) pulses.push_back(update);
        Sim::CharacterBuff* s = nullptr;
        // Keeps the latest slow, so after the loop the variable holds its strongest reading or the
        // last one before it went.
        if (Sim::TryGetBuff(m.f(), C(), BT::MoveSpeedDown, mummy, s)) slow = s->Value;
    }
    // Also guards the indexing below. Pulses half a second apart fit five times into the loop; a
    // sixth would need 196608 raw.
    ASSERT_GE(pulses.size(), 5u);
    EXPECT_EQ(pulses[0], 16);
    EXPECT_EQ(pulses[1], 31);  // 0.5 s later, raw 32768 = 15 updates of 2184 and a little
    // The slow is negative and grows downwards: it must have passed about -0.38 without going
    // below SlowSpeedMax.
    EXPECT_LT(slow, Raw(-25000));
    EXPECT_GE(slow, Mummy::SlowSpeedMax);
    // The end: the slow goes, the blast hits the enemy.
    Expire(BT::MummySkill1);
    EXPECT_EQ(Count(enemy, kBlastEvent), 1);
    Sim::CharacterBuff* s = nullptr;
    EXPECT_FALSE(Sim::TryGetBuff(m.f(), C(), BT::MoveSpeedDown, mummy, s));
}

TEST_F(MummyMatch, TheRitualsStartEndsAWhirlwindWithoutTheBlastAndTheRitualStartsItsOwn) {
    UseRecorder();
    C().CurrentSkillID = 10801;
    C().CurrentSkillGradeID = 108011;
    C().CurrentSkillLevel = 1;
    Sim::Skill::Get(10801)->OnUpdate(m.f(), &skills[1], C(), -34, 0);
    ASSERT_NE(Find(BT::MummySkill1), nullptr);
    ASSERT_TRUE(LethalBlow());
    // Find no longer sees the buff, though its entry may still sit in the list, which is why the
    // loop below walks the raw list.
    EXPECT_EQ(Find(BT::MummySkill1), nullptr);
    // The removed whirlwind's end (as the character system collects it) fires no blast.
    auto list = m.f().ResolveList(C().Buffs());
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        if (list[i].Type != BT::MummySkill1) continue;
        bool cancel = false;
        Sim::Buff::Get(BT::MummySkill1)->OnDestroy(m.f(), list[i], C(), cancel);
    }
    // The destroy hook ran as it does for a normal end, but the lethal blow had switched the last
    // attack off.
    EXPECT_EQ(Count(enemy, kBlastEvent), 0);
    // The ritual buff's first update starts a whirlwind of its own, with the blast enabled again.
    Sim::AddBuff(m.f(), C(), BT::MummyPassiveSoulRitual, mummy, NullableFP(FP(4)), Raw(32768), 10800, 0, 0);
    // The ritual buff is added directly here, skipping the charging stage, so this is its first
    // update.
    Update(BT::MummyPassiveSoulRitual);
    ASSERT_NE(Find(BT::MummySkill1), nullptr);
    EXPECT_EQ(Find(BT::MummySkill1)->SubValue, Mummy::Skill1SubValue_FromPassive);
    EXPECT_TRUE(m.f().Get<Sim::MummyComponent>(mummy)->Skill1_EnableLastAttack.Value);
    // One update of 2184 raw has been counted; the second update below must not start another
    // whirlwind.
    EXPECT_EQ(Find(BT::MummyPassiveSoulRitual)->SubTime, Raw(2184));
    Update(BT::MummyPassiveSoulRitual);
    int whirls = 0;
    // Counts valid entries alone, since the whirlwind ended by the lethal blow may still be
    // listed.
    for (const Sim::CharacterBuff& b : m.f().ResolveList(C().Buffs())) whirls += b.Type == BT::MummySkill1 && b.IsValid();
    EXPECT_EQ(whirls, 1);
}

// ---- skill 2 ----

TEST_F(MummyMatch, ABandageHitPullsHerShortOfTheTargetUnlessTheRitualAnimates) {
    struct Case {
        const char* Name;
        bool Wall, Animating;
        std::int64_t StopY;  // raw; -1: no pull
    };
    // The pull stops 1.5 units short of a character (98304 raw, so at Y 2.5) and 0.75 short of a
    // wall (49152 raw, so at Y 3.25).
    const Case cases[] = {
        {"character", false, false, 4 * 65536 - 98304},
        {"wall", true, false, 4 * 65536 - 49152},
        {"character while animating", false, true, -1},
    };
    // A navigation mesh round the fight: the pull's ends are kept on it.
    m.db.LoadJson(R"({"assets": [{"kind": "NavMesh", "path": "Resources/DB/Map/MummyMesh",
        "vertices": [[-50, -50], [50, -50], [50, 50], [-50, 50]], "triangles": [[0, 1, 2, 0], [0, 2, 3, 0]]}]})");
    // Must be set before the first pull, because the pull's ends are fitted to this mesh.
    m.f().Global()->NavMeshRef = m.db.Get<lockstep::NavMeshAsset>("Resources/DB/Map/MummyMesh")->Ref;
    for (const Case& k : cases) {
        NewMummy();
        const EntityRef target = Spawn(V(0, 4), 2);
        if (k.Animating) Sim::AddBuff(m.f(), C(), BT::MummyPassiveAnimating, enemy, NullableFP(FP(5)), FP::Zero, -1, 0, 0);
        if (k.Wall) {
            // A wall has no entity to be affected, so the hit point goes in directly; the
            // character case takes the longer way through OnSkillAffected with a skill 2 attack.
            Mummy::OnHitBandageTarget(m.f(), C(), P(), V(0, 4), true);
        } else {
            Sim::SkillAction attack;
            attack.EventType = Sim::SkillEventType::Attack;
            attack.SkillType = Sim::SkillType::PilotSkill2;
            FP value = FP(10);
            pilot().OnSkillAffected(m.f(), C(), P(), target, attack, value);
        }
        const Sim::MovementProcess* process = m.f().TryGet<Sim::MovementProcess>(mummy);
        // No movement process and no CanNotSkill buff is what "no pull" means here; the two must
        // agree.
        EXPECT_EQ(process != nullptr, k.StopY >= 0) << k.Name;
        Sim::CharacterBuff* lock = nullptr;
        EXPECT_EQ(Sim::TryGetBuff(m.f(), C(), BT::CanNotSkill, mummy, -1, lock), k.StopY >= 0) << k.Name;
        if (!process) continue;
        EXPECT_EQ(process->TargetPosition, (FPVector2{FP::Zero, Raw(k.StopY)})) << k.Name;
        EXPECT_EQ(process->Speed, FP(30)) << k.Name;
        EXPECT_EQ(Layer(), 21) << k.Name;
        // The skill is made to last as long as the pull takes.
        EXPECT_EQ(P().UpperTargetTime, process->MoveTime) << k.Name;
        // Arrival: no lock, the skill ends.
        C().CurrentSkillID = 10802;
        // Copied so that the hook's argument stays valid even if the component is changed or
        // removed on arrival.
        Sim::MovementProcess copy = *process;
        pilot().OnArriveAtTarget(m.f(), copy);
        EXPECT_FALSE(Sim::TryGetBuff(m.f(), C(), BT::CanNotSkill, mummy, -1, lock)) << k.Name;
        EXPECT_EQ(C().CurrentSkillID, 0) << k.Name;
    }
}

TEST_F(MummyMatch, ABandageThatCannotBeMadeEndsTheSkillAtOnce) {
    // A local row handed to OnUpdate by pointer; it is not put in the skill table.
    SkillTableRow throwRow = Row(108021, 10802, {kPulseEvent}, 65536);
    throwRow.ProjectileID = 10802;  // no Projectile row
    C().CurrentSkillID = 10802;
    C().CurrentSkillGradeID = 108021;
    C().CurrentSkillLevel = 1;
    C().CurrentSkillType = Sim::SkillType::PilotSkill2;
    const Sim::Skill& skill = *Sim::Skill::Get(10802);
    skill.OnUpdate(m.f(), &throwRow, C(), -34, 0);
    EXPECT_EQ(C().CurrentSkillID, 10802);
    // Raw 19659 is just under 0.3 s. The next call's pair, 299 and 333, straddles that moment, and
    // there the throw finds no projectile row and the skill ends.
    EXPECT_EQ(P().UpperTargetTime, Raw(19659));
    skill.OnUpdate(m.f(), &throwRow, C(), 299, 333);
    EXPECT_EQ(C().CurrentSkillID, 0);
}

}  // namespace

}  // namespace mummy_test
