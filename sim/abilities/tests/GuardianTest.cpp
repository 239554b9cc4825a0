/*
 * Plays the Guardian robot's passive and its two skills against placed targets and checks who was
 * hit, which buffs appear and which sounds are raised. The fixture builds its own event, buff and
 * skill rows and installs Record as the action processing, so what the scripts apply is written to
 * gApplied, where Count reads it. Attacks end there, while other actions go on to
 * Sim::ProcessSkillActions and show up as buffs. Play steps a skill script directly from tick to
 * tick. gApplied and the tables outlive a single test, so the fixture and the case loops reset
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace guardian_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using ET = Sim::SkillEventType;
using Sim::NullableFP;

FP Raw(std::int64_t r) { return FP::FromRaw(r); }

// Event ids of the fixture's rows.
constexpr std::int32_t kPassiveEvent = 2030001, kPassiveBuffEvent = 2030002;
// For both skills the first id is the row for whatever is hit and the second is the Guardian's own
// gain.
constexpr std::int32_t kSwingEvent = 2030101, kSwingRewardEvent = 2030102;
constexpr std::int32_t kSlamEvent = 2030201, kSlamBonusEvent = 2030202;

// One entry of an event row; a row can hold several, as the slam's does with its attack and its
// slow.
struct Entry {
    std::int32_t Type;
    std::int64_t Value;     // raw, every level
    std::int64_t Duration;  // raw; 0 for none
};
// The row keeps its entries as parallel lists, so each pass pushes one element to every list.
// Leaving out a duration of 0 would shift the durations of later entries.
SkillEventTableRow Event(std::int32_t id, std::vector<Entry> entries) {
    SkillEventTableRow r;
    r.EventID = id;
    for (const Entry& e : entries) {
        r.TypeID.push_back(e.Type);
        r.EffectType.push_back(Enums::Effect{});
        // The same value goes in at each level, so the skill level that Play sets does not change
        // the expected numbers.
        for (auto& level : r.ValueLevel) level.push_back(Real(0, e.Value));
        r.BuffDuration.push_back(Real(0, e.Duration));
    }
    return r;
}

// What reached whom: every action the scripts apply. Attacks are recorded only (the fixture
// has no damage rules set up); every other action is applied as the match would.
struct Applied {
    EntityRef Target;
    ET Type;
    FP Value;
    FP RawValue;
};
// Global because Record is a free function and has no fixture to write to.
std::vector<Applied> gApplied;
// Called with each batch once the fixture has set it in the services. An action is written down
// before it is sorted, so Count also sees the attacks that go no further.
void Record(Sim::Frame& f, Sim::Character& target, EntityRef source, std::span<const Sim::SkillAction> actions) {
    std::vector<Sim::SkillAction> rest;
    for (const Sim::SkillAction& a : actions) {
        gApplied.push_back({target.EntityRef, a.EventType, a.Value, a.RawValue});
        if (a.EventType != ET::Attack) rest.push_back(a);
    }
    if (!rest.empty()) Sim::ProcessSkillActions(f, target, source, std::span<const Sim::SkillAction>(rest));
}

struct GuardianMatch : ::testing::Test, unittest::UnitMatch {
    GuardianMatch() {
        // In 16-bit fractions 13107 is 0.2, 9830 is 0.15 and 6553 is 0.1. The first row's value is
        // itself an event id: it names the row that holds the passive's buff.
        std::vector<SkillEventTableRow> events{
            Event(kPassiveEvent, {{20300, kPassiveBuffEvent * 65536LL, 0}}),
            Event(kPassiveBuffEvent, {{111, 13107, 3 * 65536}}),  // ReduceDamage 0.2 for 3 s
            Event(kSwingEvent, {{1, 100 * 65536LL, 0}}),
            Event(kSwingRewardEvent, {{102, 9830, 4 * 65536}}),  // BonusDamage 0.15 for 4 s
            Event(kSlamEvent, {{1, 50 * 65536LL, 0}, {165, 26214, 2 * 65536}}),
            Event(kSlamBonusEvent, {{111, 6553, 3 * 65536}}),
        };
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        std::vector<BuffTableRow> buffs;
        // One row for each buff that the passive and the two skills put on in these tests.
        for (BT type : {BT::ReduceDamage, BT::BonusDamage, BT::DelayedLerpMoveSpeedDown, BT::GuardianPassiveReady, BT::GuardianPassiveCharging,
                        BT::GuardianSkill1_State}) {
            BuffTableRow r;
            r.Id = static_cast<std::int32_t>(type);
            r.KnockdownApply = true;
            buffs.push_back(r);
        }
        rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
        // Drops what an earlier test recorded before this one starts to count.
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        Open({.Playing = false});
        guardian = Spawn(V(0, 0), 1, true);
        P().RobotType = Sim::RobotType::Guardian;
        // The shield break test expects these 10 s as the Time of the charging buff.
        P().RobotPassive.CooldownTime = FP(10);
        swing.SkillGradeID = 203014;
        swing.SkillID = 20301;
        // The swings cover a rectangle along the aim: (0, 2) lies inside it, (0, 8) is past its
        // length of 3 and (2, 1) is off to its side.
        swing.MarkerSize.RawFP = 2 * 65536;
        swing.DistanceMax.RawFP = 3 * 65536;
        swing.Event = {kSwingEvent, kSwingRewardEvent};
        slam.SkillGradeID = 203020;
        slam.SkillID = 20302;
        // The slam reaches around the Guardian: targets up to 2 away are hit, the one at distance
        // 6 is not.
        slam.MarkerSize.RawFP = 3 * 65536;
        slam.Event = {kSlamEvent, kSlamBonusEvent};
    }
    ~GuardianMatch() override {
        Sim::RegisterAbilities();  // the match's own action rules again
        Sim::Diagnostics::ResetLogOnce();
        Tables::Clear();
    }

    EntityRef guardian;
    SkillTableRow swing, slam;

    enum class Kind { Player, NPC, Crate };
    // player decides whether the body gets a Player component, and kind decides its layer and
    // character type. An NPC is a Normal character with an NPC component and no Player; a crate is
    // an Object, the type that earns the Guardian no reward and no bonus.
    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player, Kind kind = Kind::Player) {
        // A copy of the match's options, so a crate's layer and type do not carry over to the next
        // body.
        unittest::BodyOptions spec = body;
        spec.Player = player;
        spec.Layer = kind == Kind::Crate ? 23 : 8;
        spec.Type = kind == Kind::Crate ? Sim::CharacterType::Object : Sim::CharacterType::Normal;
        const EntityRef e = AddUnit(at, team, spec);
        if (!player && kind == Kind::NPC) m.f().Add(e, Sim::NPC{});
        return e;
    }
    // Fighters get team 2 and crates team 0, both different from the Guardian's team 1.
    EntityRef Target(FPVector2 at, Kind kind = Kind::Player) { return Spawn(at, kind == Kind::Crate ? 0 : 2, kind == Kind::Player, kind); }
    using UnitMatch::C;
    // Declaring this overload would hide UnitMatch's C(EntityRef) in this class, which is why the
    // using line above is needed.
    Sim::Character& C() { return C(guardian); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(guardian); }
    void MoveTo(EntityRef e, FPVector2 at) {
        // Position is written directly, so MarkMoved has to follow for the frame to learn of the
        // move.
        m.f().Get<lockstep::Transform2D>(e)->Position = at;
        m.f().MarkMoved(e);
    }
    const Sim::CharacterBuff* Find(EntityRef e, BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(e), type, b) ? b : nullptr;
    }
    // Counts recorded actions, not lost health: a target struck by both swings gives 2 even though
    // attacks are not applied.
    int Count(EntityRef target, ET type) const {
        int n = 0;
        for (const Applied& a : gApplied) n += a.Target == target && a.Type == type;
        return n;
    }
    // Empties the event queue as it reads, so the tests call it once to drop the sounds of the
    // set-up and again to check the new ones.
    std::vector<Sim::SoundType> Sounds() {
        std::vector<Sim::SoundType> out;
        for (auto& ev : m.f().TakeEvents())
            if (ev->Id == Sim::EventTransformSoundEventByType::ID) out.push_back(static_cast<Sim::EventTransformSoundEventByType&>(*ev).SoundType);
        return out;
    }
    void Ready(std::int32_t eventId) {
        // Has no time, so it waits for a shield break. Its Value names the row whose buff the
        // break will give, which lets a case name a row that does not exist.
        Sim::AddBuff(m.f(), C(), BT::GuardianPassiveReady, guardian, NullableFP(), FP(eventId), 20300, 0, 0);
    }
    // Plays the skill from its start to `until` ms in ticks of 33 ms; at(ms) runs before each tick.
    void Play(const SkillTableRow& row, std::int32_t gradeId, Sim::SkillType type, std::int32_t until,
              const std::function<void(std::int32_t)>& at = {}) {
        // The skill fields are set directly, without EnterSkill, so gradeId may differ from the
        // grade of the row: the swing test plays one row as four grades.
        C().CurrentSkillID = row.SkillID;
        C().CurrentSkillGradeID = gradeId;
        C().CurrentSkillType = type;
        C().CurrentSkillLevel = 1;
        C().CurrentSkillAngle = FP::Zero;  // aims along +y
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        // The script gets the window from previous to current, and -1 at the start lets a mark at
        // 0 fall inside the first one. The loop goes on while previous is below until, so the tick
        // that crosses it still runs: with 800 the last one possible is 792 to 825. A skill that
        // exits earlier ends the loop by clearing its id.
        for (std::int32_t previous = -1, current = 0; previous < until && C().CurrentSkillID != 0; previous = current, current += 33) {
            // At ms 0 the script has not run yet, which is why the callers look for its effects
            // only from ms > 0.
            if (at) at(current);
            skill.OnUpdate(m.f(), &row, C(), previous, current);
        }
    }
};

// ---- the passive ----

TEST_F(GuardianMatch, ShieldBreakPutsTheEventsBuffOnAndRecharges) {
    struct Case {
        const char* Name;
        BT Start;              // the passive entry at the start; None: no passive (another robot)
        std::int32_t EventId;  // the ready buff's Value
        bool OldBuff;          // a ReduceDamage of the passive from itself is already on
        int ReduceDamage;      // valid ReduceDamage entries afterwards
        BT End;
        std::vector<Sim::SoundType> Sounds;
    };
    const Case cases[] = {
        {"ready", BT::GuardianPassiveReady, kPassiveBuffEvent, false, 1, BT::GuardianPassiveCharging, {Sim::SoundType::Guardian_Skill_00_Shoot}},
        {"the buff is put on anew", BT::GuardianPassiveReady, kPassiveBuffEvent, true, 1, BT::GuardianPassiveCharging,
         {Sim::SoundType::Guardian_Skill_00_Shoot}},
        {"charging does nothing", BT::GuardianPassiveCharging, kPassiveBuffEvent, false, 0, BT::GuardianPassiveCharging, {}},
        {"no passive, no Guardian logic", BT::None, kPassiveBuffEvent, false, 0, BT::None, {}},
        // The data lacks the event row: nothing is given, the passive still recharges.
        {"missing event row", BT::GuardianPassiveReady, 2039999, false, 0, BT::GuardianPassiveCharging, {Sim::SoundType::Guardian_Skill_00_Shoot}},
    };
    for (const Case& k : cases) {
        Sim::RemoveAllBuffs(m.f(), C());
        m.f().ResolveList(C().Buffs()).Clear();
        if (k.OldBuff) Sim::AddBuff(m.f(), C(), BT::ReduceDamage, guardian, NullableFP(FP(1)), FP::One, 20300, 0, 0);
        if (k.Start != BT::None) {
            Ready(k.EventId);
            m.f().ResolveList(C().Buffs())[0].Type = k.Start;
        }
        Sounds();
        Sim::Robots::Guardian::OnShieldBreaked(m.f(), C());
        int reduce = 0;
        for (const Sim::CharacterBuff& b : m.f().ResolveList(C().Buffs())) {
            // Entries that are no longer valid can still be in the list, so only the live ones are
            // counted.
            if (b.IsValid() && b.Type == BT::ReduceDamage) {
                ++reduce;
                EXPECT_EQ(b.Value, Raw(13107)) << k.Name;
                EXPECT_EQ(b.Time, NullableFP(FP(3))) << k.Name;
                EXPECT_EQ(b.Source, guardian) << k.Name;
                EXPECT_EQ(b.SkillID, 20300) << k.Name;
            }
        }
        EXPECT_EQ(reduce, k.ReduceDamage) << k.Name;
        if (k.End != BT::None) {
            const Sim::CharacterBuff* passive = Find(guardian, k.End);
            ASSERT_NE(passive, nullptr) << k.Name;
            // The event id stays in Value through the recharge, so the buff can name the same row
            // when it is ready again.
            EXPECT_EQ(passive->Value, FP(k.EventId)) << k.Name;
            // Only a break of a ready passive sets the recharge time. In the charging case the
            // entry came from Ready() without a time, and the break must leave it alone.
            if (k.Start == BT::GuardianPassiveReady) {
                EXPECT_EQ(passive->Time, NullableFP(FP(10))) << k.Name;
            }
        }
        // The whole list is compared, so an extra sound fails too, and a passive that is charging
        // or absent must stay silent.
        EXPECT_EQ(Sounds(), k.Sounds) << k.Name;
    }
}

TEST_F(GuardianMatch, ChargeEndKeepsTheEntryAndTurnsItBackIntoTheReadyBuff) {
    Ready(kPassiveBuffEvent);
    // The break produces the charging entry, so the test starts from the state that the passive
    // itself leaves behind.
    Sim::Robots::Guardian::OnShieldBreaked(m.f(), C());
    Sim::CharacterBuff* charging = nullptr;
    ASSERT_TRUE(Sim::TryGetBuff(m.f(), C(), BT::GuardianPassiveCharging, charging));
    // Leftovers that are not zero, so that the zeros below prove a reset.
    charging->SubTime = FP(2);
    charging->SubValue = 7;
    Sounds();
    bool cancel = false;
    Sim::Buff::Get(BT::GuardianPassiveCharging)->OnDestroy(m.f(), *charging, C(), cancel);
    // Because the removal is cancelled, charging still points at a living entry and its new type
    // can be read through it.
    EXPECT_TRUE(cancel);
    EXPECT_EQ(charging->Type, BT::GuardianPassiveReady);
    EXPECT_FALSE(charging->Time.HasValue());
    EXPECT_EQ(charging->SubTime, FP::Zero);
    EXPECT_EQ(charging->SubValue, 0);
    EXPECT_EQ(charging->Value, FP(kPassiveBuffEvent));
    EXPECT_EQ(Sounds(), std::vector<Sim::SoundType>{Sim::SoundType::Guardian_Skill_00_Activate});
    // Ready again: the next break gives the buff once more.
    Sim::Robots::Guardian::OnShieldBreaked(m.f(), C());
    EXPECT_NE(Find(guardian, BT::GuardianPassiveCharging), nullptr);
}

// ---- skill 1 ----

TEST_F(GuardianMatch, SwingsHitTwiceAndTheHighestGradeRewardsTwoFighterHits) {
    struct Case {
        const char* Name;
        std::int32_t GradeId;
        Kind Target;
        FPVector2 First, Second;  // where the target stands at the first and the second swing
        int Hits;
        bool Reward;
    };
    const FPVector2 in = V(0, 2), out = V(0, 8);
    // The reward needs three things together: grade 4, a hit by both swings, and a target that is
    // a player or an NPC. A case that lacks one of them gets none. Grade 203015 hits nothing, yet
    // the state buff must still come and go and the skill must still end.
    const Case cases[] = {
        {"grade 4, a player twice", 203014, Kind::Player, in, in, 2, true},
        {"grade 4, an NPC twice", 203014, Kind::NPC, in, in, 2, true},
        {"grade 4, a crate twice", 203014, Kind::Crate, in, in, 2, false},
        {"grade 4, only the first swing", 203014, Kind::Player, in, out, 1, false},
        {"grade 4, only the second swing", 203014, Kind::Player, out, in, 1, false},
        {"grade 3", 203013, Kind::Player, in, in, 2, false},
        {"grade 1", 203011, Kind::Player, in, in, 2, false},
        {"no such grade", 203015, Kind::Player, in, in, 0, false},
        {"beside the rectangle", 203014, Kind::Player, V(2, 1), V(2, 1), 0, false},
    };
    for (const Case& k : cases) {
        gApplied.clear();
        const EntityRef target = Target(k.First, k.Target);
        bool stateSeen = false;
        Play(swing, k.GradeId, Sim::SkillType::RobotSkill1, 800, [&](std::int32_t ms) {
            // Ticks fall at 330 and 363, so the one at 330 finds the target at First and the move
            // comes just ahead of the one at 363.
            if (ms > 340) MoveTo(target, k.Second);  // after the tick of the first swing
            if (ms > 0 && Find(guardian, BT::GuardianSkill1_State)) stateSeen = true;
        });
        EXPECT_EQ(Count(target, ET::Attack), k.Hits) << k.Name;
        EXPECT_EQ(Count(guardian, ET::Attack), 0) << k.Name;
        EXPECT_EQ(Find(guardian, BT::BonusDamage) != nullptr, k.Reward) << k.Name;
        // Two hits bring one reward, not two; 102 is the type in the swing's reward row.
        EXPECT_EQ(Count(guardian, static_cast<ET>(102)), k.Reward ? 1 : 0) << k.Name;
        EXPECT_TRUE(stateSeen) << k.Name;
        EXPECT_EQ(Find(guardian, BT::GuardianSkill1_State), nullptr) << k.Name;
        EXPECT_EQ(C().CurrentSkillID, 0) << k.Name;
        // Left on, this buff would be found by the next case and taken for its own reward.
        Sim::RemoveBuff(m.f(), C(), BT::BonusDamage);
        m.f().Destroy(target);
    }
    // Compared raw because it is not a round value: 65500 / 65536 is about 0.9995.
    EXPECT_EQ(P().UpperTargetTime, Raw(65500));
}

TEST_F(GuardianMatch, SwingCancelledBetweenTheSwingsRemovesTheStateBuff) {
    const EntityRef target = Target(V(0, 2));
    // Stops between the swings: the first has hit by the tick at 330, and the last tick played, at
    // 429, is still before the second. That gives the single attack counted at the end.
    Play(swing, 203014, Sim::SkillType::RobotSkill1, 400);
    ASSERT_NE(Find(guardian, BT::GuardianSkill1_State), nullptr);
    EXPECT_EQ(Find(guardian, BT::GuardianSkill1_State)->Value, FP::One);
    // A cancelled skill does not reach its last tick, so the exit itself has to take the state
    // buff off.
    Sim::ExitSkill(m.f(), C(), Sim::ExitSkillCause::OtherCancel);
    EXPECT_EQ(Find(guardian, BT::GuardianSkill1_State), nullptr);
    EXPECT_EQ(Count(target, ET::Attack), 1);
}

TEST_F(GuardianMatch, SwingWithoutItsEventRowsHitsNothingAndStillEnds) {
    SkillTableRow bare = swing;
    // Id 0 has no row in the table and there is no second id at all, so both the hit and the
    // reward lack their data.
    bare.Event = {0};
    Target(V(0, 2));
    Play(bare, 203014, Sim::SkillType::RobotSkill1, 800);
    EXPECT_TRUE(gApplied.empty());
    EXPECT_EQ(Find(guardian, BT::BonusDamage), nullptr);
    EXPECT_EQ(C().CurrentSkillID, 0);
}

// ---- skill 2 ----

TEST_F(GuardianMatch, SlamScalesTheSelfBonusByTheNormalCharactersHitUpToThree) {
    struct Case {
        const char* Name;
        int Players, Crates;
        int Scale;  // 0: no bonus
    };
    // The scale is the number of normal characters hit, capped at 3: five players still give 3,
    // and two crates beside one player add nothing. At 0 there must be no bonus buff at all, not
    // one with the value 0.
    const Case cases[] = {
        {"one player", 1, 0, 1},      {"two players", 2, 0, 2},     {"three players", 3, 0, 3},
        {"five players", 5, 0, 3},    {"only crates", 0, 2, 0},     {"a player and crates", 1, 2, 1},
        {"nobody", 0, 0, 0},
    };
    // All seven spots are at most 2 from the Guardian. Players take them from the front and crates
    // follow, so a case can place no more than seven bodies.
    const FPVector2 spots[] = {V(1, 0), V(-1, 0), V(0, 1), V(0, -1), V(2, 0), V(-2, 0), V(0, 2)};
    for (const Case& k : cases) {
        gApplied.clear();
        std::vector<EntityRef> hit;
        int spot = 0;
        for (int i = 0; i < k.Players; ++i) hit.push_back(Target(spots[spot++]));
        for (int i = 0; i < k.Crates; ++i) hit.push_back(Target(spots[spot++], Kind::Crate));
        const EntityRef far = Target(V(0, 6));
        Sounds();
        Play(slam, 203020, Sim::SkillType::RobotSkill2, 450, [&](std::int32_t ms) {
            // The tick at 0 sets the lock, and it must hold up to the check at 429. The next tick,
            // at 462, is past 450, and by then the skill has to be over.
            if (ms > 0 && ms < 450) {
                EXPECT_TRUE(C().CurrentSkillPositionLock.Value) << k.Name;
            }
        });
        // Crates are in this list too: they take the attack and the slow like players and are left
        // out only of the scale.
        for (const EntityRef e : hit) {
            EXPECT_EQ(Count(e, ET::Attack), 1) << k.Name;
            const Sim::CharacterBuff* slow = Find(e, BT::DelayedLerpMoveSpeedDown);
            ASSERT_NE(slow, nullptr) << k.Name;
            EXPECT_EQ(slow->SubTime, FP::One) << k.Name;
        }
        EXPECT_EQ(Count(far, ET::Attack), 0) << k.Name;
        const Sim::CharacterBuff* bonus = Find(guardian, BT::ReduceDamage);
        if (k.Scale == 0) {
            EXPECT_EQ(bonus, nullptr) << k.Name;
        } else {
            ASSERT_NE(bonus, nullptr) << k.Name;
            // Three hits give 6553 * 3 = 19659 raw, about 0.3.
            EXPECT_EQ(bonus->Value, Raw(6553) * FP(k.Scale)) << k.Name;
            // The scaled amount has to be in the RawValue of the applied action as well, not only
            // in the buff that results from it.
            for (const Applied& a : gApplied)
                if (a.Target == guardian) {
                    EXPECT_EQ(a.RawValue, Raw(6553) * FP(k.Scale)) << k.Name;
                }
        }
        // One sound for the whole slam, however many targets it hits and even when it hits none.
        EXPECT_EQ(Sounds(), std::vector<Sim::SoundType>{Sim::SoundType::Guardian_Skill_02_Shoot}) << k.Name;
        EXPECT_EQ(C().CurrentSkillID, 0) << k.Name;
        // Taken off so that a following case with scale 0 does not find the bonus of this one.
        Sim::RemoveBuff(m.f(), C(), BT::ReduceDamage);
        for (const EntityRef e : hit) m.f().Destroy(e);
        m.f().Destroy(far);
    }
    // 29475 / 65536 is about 0.4498, just under 0.45.
    EXPECT_EQ(P().UpperTargetTime, Raw(29475));
}

}  // namespace

}  // namespace guardian_test
