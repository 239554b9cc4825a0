/*
 * Puts buff entries on characters, runs a buff pass over them tick by tick and compares health,
 * entry fields and raised events with numbers worked out in raw fixed point, where 65536 is 1.0
 * and a tick is raw 2184. BuffMatch fills the process-wide tables and the frame's globals and
 * takes the tables down again afterwards. Its Tick runs BuffPass directly on the frame, while the
 * closing test runs the same pass as a system in a session with roll-backs. Events pile up in the
 * frame until they are taken, so tests that look at them first drain what their set-up raised.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "platform/lockstep/SessionRunner.h"
#include "sim/combat/BuffBehaviours.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SubObjectCreate.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/Input.h"
#include "tables/BuffTables.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace buff_behaviours_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using State = Sim::PlayerBattleState;
using Sim::NullableFP;

// Raw values keep the expectations exact: Raw(-32768) is -0.5 with no rounding on the way in.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }
// Power stones have buff types of 2000000 plus their id, so Stone(103) is type 2000103, the form
// in which the registry test lists them.
BT Stone(std::int32_t id) { return static_cast<BT>(2000000 + id); }

constexpr std::int32_t kRobotMoveSpeedRaw = 393216;  // 6.0

// ---- tables ----

void InstallTables() {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    // The slots belong to the process, not to a match, so an install replaces whatever an earlier
    // test left there.
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<ConfigTableRow> configs;
    auto config = [&](std::string key, std::int64_t raw) {
        ConfigTableRow r;
        r.ID = std::move(key);
        r.Value.RawFP = raw;
        configs.push_back(r);
    };
    config("KHP_Buff", 32768);
    // The fixed amount that a hit from the train head does to a beginner: 925 health becomes 918
    // in the train head test.
    config("BeginnerMode_Train_Head_Damage", 7 * 65536);
    // The two rates turn a hit of 100 into 75 when the beginner takes it and into 150 when the
    // beginner deals it.
    config("BeginnerMode_Damage_Take_Reduce_Rate", 16384);   // 0.25
    config("BeginnerMode_Damage_Deal_Increase_Rate", 32768); // 0.5
    rk::tables::TableSlot<ConfigTable>::value = std::make_shared<const ConfigTable>(std::move(configs));
    std::vector<BuffTableRow> buffs;
    auto buff = [&](BT type, bool cleansable, std::int32_t knockdownRemove, bool knockdownApply) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.Cleansable = cleansable;
        r.KnockdownRemove = knockdownRemove;
        r.KnockdownApply = knockdownApply;
        buffs.push_back(r);
    };
    // The flags matter to the tests: Stun and DOTAttack must be cleansable to disappear in the
    // resurrection and cleanse tests. MoveSpeedUp has no row and is expected to outlast a cleanse.
    buff(BT::Stun, true, 1, false);
    buff(BT::DOTAttack, true, 0, false);
    buff(BT::Sneak, false, 0, true);
    // Sneak and CanNotSkill are the two rows with KnockdownApply set, and they are the two entries
    // the resurrection test looks for on the fallen player.
    buff(BT::CanNotSkill, true, 0, true);
    buff(BT::NewbieResurrection, false, 2, false);
    buff(BT::OrbitBase, false, 0, false);
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    RobotTableRow robot;
    robot.UnitId = static_cast<std::int32_t>(Sim::RobotType::RapidFire);
    robot.MoveSpeed.RawFP = kRobotMoveSpeedRaw;
    rk::tables::TableSlot<RobotTable>::value = std::make_shared<const RobotTable>(std::vector<RobotTableRow>{robot});
}

// The character system's buff pass, as a test stand-in: every character's enabled entries, last
// to first, get OnUpdate; timed entries count down and, when they run out, get OnDestroy and go
// unless it cancels. A released list ends the character.
void BuffPass(Sim::Frame& f) {
    // Entities are gathered before any behaviour runs, because a behaviour can kill characters,
    // destroy entities or make new ones, and the filter must not be walked while that happens.
    // Hence the fresh lookup of the character below.
    std::vector<EntityRef> all;
    f.FilterWithoutCulling<Sim::Character>().Each([&](EntityRef e, Sim::Character*) { all.push_back(e); });
    const FP dt = f.DeltaTime();
    for (EntityRef e : all) {
        Sim::Character* c = f.TryGet<Sim::Character>(e);
        lockstep::HeapList<Sim::CharacterBuff> list;
        if (!c || !f.TryResolveList(c->BuffsPtr, list)) continue;
        // Last to first, so that removing an entry moves only entries the loop has already
        // visited.
        for (std::int32_t i = list.Count() - 1; i >= 0; --i) {
            const Sim::BuffEntryRef ref(f, *c, i);
            Sim::CharacterBuff* b = ref.Get(f);
            if (b && b->Enabled()) {
                if (const Sim::Buff* behaviour = Sim::Buff::Get(b->Type)) behaviour->OnUpdate(f, *b, *c);
            }
            // OnUpdate may have killed the owner and freed its list, which leaves c, b and list
            // stale. They are taken again through ref, and the loop ends for this character when
            // the owner or the list is gone.
            c = ref.Owner(f);
            if (!c || !ref.TryGetList(f, list)) break;
            b = ref.Get(f);
            // Two cases leave here without a countdown: the entry was removed during its own
            // update, or it has no time and lasts until something removes it.
            if (!b || !b->Time.HasValue()) {
                // The clamp covers updates that removed several entries. With index 2 and one
                // entry left, min gives 1 and the loop's decrement goes on at 0 instead of reading
                // past the end.
                i = std::min(ref.Index(), list.Count());
                continue;
            }
            const FP t = b->Time.Value - dt;
            // Time left of zero or less ends the entry. Five seconds are raw 327680; 150 ticks of
            // 2184 leave 80, so the entry ends on tick 151.
            if (t >= FP::Epsilon) {
                b->Time = NullableFP(t);
                continue;
            }
            // Cleared before the hook runs, so an entry whose OnDestroy cancels stays in the list
            // without a time unless the hook gives it one. A stone coming off its cooldown is
            // found in that state.
            b->Time = NullableFP();
            bool cancel = false;
            if (const Sim::Buff* behaviour = Sim::Buff::Get(b->Type)) behaviour->OnDestroy(f, *b, *c, cancel);
            c = ref.Owner(f);
            if (!c || !ref.TryGetList(f, list)) break;
            // The hook may itself have removed the entry, so a cancel flag of false is not enough
            // to go on.
            if (!cancel && ref.Get(f)) {
                // The effect goes first, since its id is read from the entry that the next line
                // removes.
                Sim::RemoveEffectById(f.Global()->Effects, ref.Get(f)->EffectId);
                Sim::RemoveBuffAt(f, list, ref.Index());
            }
            i = std::min(ref.Index(), list.Count());
        }
    }
}

struct BuffTicker : lockstep::SystemBase {
    BuffTicker() : SystemBase("Test.BuffTicker") {}
    // The cast relies on the session making its frames with Sim::FrameFactory, as the sync test
    // sets up.
    void Update(lockstep::Frame& frame) override { BuffPass(static_cast<Sim::Frame&>(frame)); }
};

// A match with tables, teams and a running game. Tests spawn characters into it, add entries and
// step it with Tick.
struct BuffMatch : combattest::Match {
    BuffMatch() {
        // The tables go in before the systems are initialised and before any buff is added, so
        // whatever reads a row finds it.
        InstallTables();
        frame->InitializeSystems();
        frame->Global()->SetTeams(frame->AllocateDictionary<std::int32_t, Sim::Team>(8));
        frame->Global()->GameState = Sim::GameState::Playing;
        frame->SetVerified(true);
    }
    ~BuffMatch() {
        // The hook is process-wide too. One orbit test installs a hook that returns null, and if
        // it stayed, later tests would get no orbs.
        Sim::SetSubObjectCreateHook(nullptr);
        Tables::Clear();
    }

    // Makes a character with full health, a transform and, on request, a player part. Every player
    // gets ConfigIndex 0, which is enough here because no test spawns more than one player in a
    // match.
    EntityRef Spawn(int team, std::int32_t hp = 100, FPVector2 at = {}, bool player = false,
                    Sim::CharacterType type = Sim::CharacterType::Normal) {
        const EntityRef e = frame->Create();
        Sim::Character c;
        c.Type = type;
        frame->Add(e, c);
        frame->Add(e, lockstep::Transform2D{at, FP::Zero});
        Sim::Health h;
        h.Base = h.Max = h.Current = hp;
        frame->Add(e, h);
        if (player) {
            Sim::Player p;
            p.EntityRef = e;
            p.ConfigIndex = 0;
            p.PilotLevel = 1;
            p.RobotType = Sim::RobotType::RapidFire;
            frame->Add(e, p);
        }
        // Comes last and works on the stored Character through C(e), not on the local c that was
        // handed to Add.
        Sim::SetTeam(*frame, C(e), team);
        return e;
    }
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    Sim::Health& H(EntityRef e) { return *frame->Get<Sim::Health>(e); }
    // The returned pointer leads into the owner's list, so tests set extra fields on it straight
    // away and use Find after ticks or further adds.
    Sim::CharacterBuff* Add(EntityRef owner, BT type, EntityRef source, NullableFP time, FP value, std::int32_t skillId = 1) {
        return Sim::AddBuff(*frame, C(owner), type, source, time, value, skillId, 0, 0);
    }
    // Walks the whole list without stopping, so with several entries of a type the last one is
    // returned. Null covers a missing character, a freed list and an absent entry alike.
    Sim::CharacterBuff* Find(EntityRef e, BT type) {
        Sim::CharacterBuff* out = nullptr;
        lockstep::HeapList<Sim::CharacterBuff> list;
        const Sim::Character* c = frame->TryGet<Sim::Character>(e);
        if (!c || !frame->TryResolveList(c->BuffsPtr, list)) return nullptr;
        for (std::int32_t i = 0; i < list.Count(); ++i)
            if (list[i].Type == type) out = list.GetPointer(i);
        return out;
    }
    // Destroys are committed after the pass, so entities destroyed by a behaviour are gone when
    // the test looks. The frame number is not touched here.
    void Tick() {
        BuffPass(*frame);
        frame->CommitDestroys();
    }
    void Hit(EntityRef victim, EntityRef source, std::int32_t value) {
        Sim::OnDamaged(*frame, C(victim), source, value, Sim::SkillType::Unknown);
    }
    template <typename E>
    std::vector<E> Raised() {
        std::vector<E> out;
        // TakeEvents empties the frame's queue, so events of other types are lost with this call.
        // A test that needs two types from the same tick has to take the events once and sort them
        // itself.
        for (auto& ev : frame->TakeEvents())
            if (ev->Id == E::ID) out.push_back(static_cast<E&>(*ev));
        return out;
    }
};

// ---- registry ----

TEST(BuffBehaviours, EverySharedTypeHasItsBehaviour) {
    // The types are written as plain numbers, so a behaviour registered under a changed number
    // makes the loop fail even if the enum moved with it.
    for (std::int32_t type : {4, 6, 7, 12, 13, 102, 103, 111, 112, 113, 157, 162, 163, 164, 165, 167, 1000000, 1000004, 1000005, 1000006,
                              1000007, 1010000, 1010002, 1010003, 2000, 2000101, 2000102, 2000103, 2000104, 2000201, 2000202, 2000301,
                              2000303, 2000304}) {
        EXPECT_NE(Sim::Buff::Get(type), nullptr) << type;
    }
    EXPECT_EQ(Sim::Buff::Get(2000203), nullptr);  // stone 203 is read by the healing rules only
    // The loop above would accept any class under a number; the cast checks that the orbit entry
    // is served by the orbit class.
    EXPECT_NE(dynamic_cast<const Sim::Buff2000*>(Sim::Buff::Get(BT::OrbitBase)), nullptr);
}

// ---- damage over time ----

TEST(BuffBehaviours, DamageOverTimeByTicks) {
    struct Case {
        const char* Name;
        BT Type;
        std::int64_t ValueRaw, FPSubValueRaw, TimeRaw;  // TimeRaw 0: no time
        std::int32_t Ticks;
        // Ticks count from 1. Half a second is raw 32768 and 15 ticks give 32760, so the first hit
        // falls on tick 16. The overshoot of 2176 carries over, so the next needs 15 more ticks
        // and falls on 31.
        std::vector<std::int32_t> HitTicks;
        std::int32_t Amount;
    };
    const Case cases[] = {
        // 10 every 0.5 s from 0.5 s on: 1.2 s holds two (ticks 16 and 31 at 30 per second).
        {"DOTAttack 10 for 1.2 s", BT::DOTAttack, 10 * 65536, 0, 78643, 60, {16, 31}, 10},
        {"DOTAttack 3.2 rounds up", BT::DOTAttack, 209715, 0, 0, 16, {16}, 4},
        // About 1 % of 1000 (raw 655 makes 9.99), rounded up, every 0.5 s.
        {"PercentDOTAttack", BT::PercentDOTAttack, 655, 0, 0, 31, {16, 31}, 10},
        // From the first update on, every 0.4 s (raw 26214: 12 ticks of 2184 fall raw 6 short,
        // so the next comes after 12 more).
        {"PercentDOT", BT::PercentDOT, 655, 0, 0, 25, {1, 13, 25}, 10},
        // The interval is FPSubValue, at least 0.1 s (raw 6553: 3 ticks fall raw 1 short, so 4;
        // the overshoot carries, so the next after 3).
        {"StackableDOT interval 0", BT::StackableDOT, 2 * 65536, 0, 0, 9, {1, 5, 8}, 2},
        {"StackableDOT interval 0.2", BT::StackableDOT, 2 * 65536, 13107, 0, 15, {1, 8, 14}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BuffMatch m;
        // With 1000 health the percent rows come to 10 a hit, and three hits at most leave the
        // victim alive for the whole case.
        const EntityRef victim = m.Spawn(1, 1000);
        const EntityRef source = m.Spawn(2);
        Sim::CharacterBuff* b = m.Add(victim, c.Type, source, c.TimeRaw ? NullableFP(Raw(c.TimeRaw)) : NullableFP(), Raw(c.ValueRaw));
        ASSERT_NE(b, nullptr);
        // The Add helper has no parameter for the interval, so it is written into the entry before
        // the first tick.
        b->FPSubValue = Raw(c.FPSubValueRaw);
        m.frame->TakeEvents();
        std::vector<std::int32_t> hitTicks;
        for (std::int32_t t = 1; t <= c.Ticks; ++t) {
            m.Tick();
            for (const auto& d : m.Raised<Sim::EventCharacterDamaged>()) {
                hitTicks.push_back(t);
                EXPECT_EQ(d.Value, c.Amount);
                EXPECT_EQ(d.Source, source);
            }
        }
        EXPECT_EQ(hitTicks, c.HitTicks);
        // 1.2 s is raw 78643: 36 ticks leave 19, so the entry goes on tick 37, before the third
        // hit that would be due on tick 46.
        if (c.TimeRaw) {
            EXPECT_EQ(m.Find(victim, c.Type), nullptr);  // collected when its time ran out
        }
    }
}

TEST(BuffBehaviours, PercentKindsWaitWithoutHitPoints) {
    BuffMatch m;
    // A character without a Health component: there is no maximum to take a percentage of.
    const EntityRef noHealth = m.frame->Create();
    m.frame->Add(noHealth, Sim::Character{});
    ASSERT_NE(m.Add(noHealth, BT::PercentDOTAttack, noHealth, NullableFP(), Raw(6554)), nullptr);
    ASSERT_NE(m.Add(noHealth, BT::PercentDOT, noHealth, NullableFP(), Raw(6554)), nullptr);
    m.Tick();
    // The clocks must stand still, not run on and pile up due hits. The two kinds wait at
    // different values, 0 for PercentDOTAttack and -1 for PercentDOT.
    EXPECT_EQ(m.Find(noHealth, BT::PercentDOTAttack)->SubTime, FP::Zero);
    EXPECT_EQ(m.Find(noHealth, BT::PercentDOT)->SubTime, FP::MinusOne);
}

// A damage-over-time tick that kills its owner frees the list under the behaviour; the behaviour
// and the pass stop without touching it (run under the sanitizers).
TEST(BuffBehaviours, DamageOverTimeKillingItsOwnerStopsCleanly) {
    for (BT type : {BT::DOTAttack, BT::PercentDOTAttack, BT::PercentDOT, BT::StackableDOT}) {
        // The two kinds of character end differently: a normal one stays as a dead character with
        // its list released, an object loses the Character component itself.
        for (Sim::CharacterType kind : {Sim::CharacterType::Normal, Sim::CharacterType::Object}) {
            SCOPED_TRACE(static_cast<int>(type) * 10 + static_cast<int>(kind));
            BuffMatch m;
            // Five health against a value of 200 is deadly for the flat and the percent kinds
            // alike: 200 flat, or 200 times the maximum of 5.
            const EntityRef victim = m.Spawn(1, 5, {}, false, kind);
            const EntityRef source = m.Spawn(2);
            Sim::CharacterBuff* b = m.Add(victim, type, source, NullableFP(), FP(200));
            ASSERT_NE(b, nullptr);
            // Several ticks due at once: the first one kills (StackableDOT counts down).
            b->SubTime = type == BT::StackableDOT ? FP(-3) : FP(3);
            // A second entry makes the list longer than the damage entry alone. The pass visits it
            // first and the damage entry after it, so the list is freed in the middle of the pass.
            m.Add(victim, BT::MoveSpeedUp, source, NullableFP(FP(5)), FP::One);
            // The first tick kills; the other two check that the pass skips a character whose list
            // or component is gone.
            for (int t = 0; t < 3; ++t) m.Tick();
            if (kind == Sim::CharacterType::Object) {
                EXPECT_FALSE(m.frame->Has<Sim::Character>(victim));  // an object loses its character
            } else {
                EXPECT_TRUE(m.C(victim).IsDead);
                EXPECT_EQ(m.C(victim).BuffsPtr.Ptr, 0);
            }
        }
    }
}

// A hit of the DOT runs the victim's damage hooks; one of them cleanses the DOT away. The DOT's
// update takes its entry again after the hit and stops instead of writing the entry that took
// its place.
class CleanseOnHit : public Sim::Buff {
public:
    void OnDamageTaken(Sim::Frame& f, Sim::CharacterBuff& b, Sim::DamageInfo&) const override {
        // The hook receives the entry but not its character, so the owner is looked up through
        // Target. The cleanse removes other entries of the same list while the hit is still being
        // worked out.
        if (Sim::Character* owner = f.TryGet<Sim::Character>(b.Target)) Sim::Cleanse(f, *owner);
    }
};
// Registration holds for the whole test binary, so Detecting has this behaviour in any test that
// adds it.
RK_REGISTER_BUFF(CleanseOnHit, BT::Detecting);

TEST(BuffBehaviours, DamageOverTimeCleansedByItsOwnHitStops) {
    BuffMatch m;
    const EntityRef victim = m.Spawn(1, 1000);
    const EntityRef source = m.Spawn(2);
    // Order in the list: this entry at 0, the DOT at 1, the speed-up at 2. After the cleanse the
    // speed-up stands at 1, where the DOT was.
    m.Add(victim, BT::Detecting, victim, NullableFP(), FP::Zero);
    Sim::CharacterBuff* dot = m.Add(victim, BT::DOTAttack, source, NullableFP(), FP(10));
    dot->SubTime = FP(3);  // six hits due at once
    m.Add(victim, BT::MoveSpeedUp, source, NullableFP(FP(5)), FP::One);  // moves into the DOT's place
    m.Tick();
    EXPECT_EQ(m.H(victim).Current, 990);  // one hit, then the DOT was gone
    EXPECT_EQ(m.Find(victim, BT::DOTAttack), nullptr);
    // Had the DOT written its clock back by index after the hit, the value would have landed in
    // this entry.
    EXPECT_EQ(m.Find(victim, BT::MoveSpeedUp)->SubTime, FP::Zero);
}

// The newbie resurrection cleanses inside its own update: the DOT that brought its owner down
// goes, and the entry is taken again afterwards.
TEST(BuffBehaviours, NewbieResurrectionCleansesTheDamageThatTriggeredIt) {
    BuffMatch m;
    const EntityRef victim = m.Spawn(1, 1000, {}, true);
    const EntityRef source = m.Spawn(2);
    // Added before the DOT and so visited after it. In a single tick the DOT brings the player
    // down to 1 health, then this entry's update cleanses it and moves on to phase 2.
    m.Add(victim, BT::NewbieResurrection, victim, NullableFP(), FP::Zero);
    Sim::CharacterBuff* dot = m.Add(victim, BT::DOTAttack, source, NullableFP(), FP(5000));
    dot->SubTime = FP(2);
    m.Tick();
    EXPECT_EQ(m.H(victim).Current, 1);
    EXPECT_FALSE(m.C(victim).IsDead);
    EXPECT_EQ(m.Find(victim, BT::DOTAttack), nullptr);
    EXPECT_EQ(m.Find(victim, BT::NewbieResurrection)->SubValue, 2);
}

// ---- rates ----

TEST(BuffBehaviours, DamageRatesOnOneHitOf100) {
    struct Case {
        const char* Name;
        BT Type;
        // Chooses which side carries the entry. The other side has none, so one rate alone shapes
        // the hit.
        bool OnVictim;
        std::int64_t ValueRaw;
        std::int32_t Final;
    };
    // Where ValueRaw is set, it is the rate: 19661 is 0.3 and takes 30 off 100, 13107 is 0.2 and
    // adds 20. Where it is 0, the amount does not come from the entry; BeginnerMode takes its
    // rates from the configuration table.
    const Case cases[] = {
        {"ReducePower on the attacker", BT::ReducePower, false, 19661, 70},
        {"BonusDamage", BT::BonusDamage, false, 13107, 120},
        {"ReduceDamage", BT::ReduceDamage, true, 32768, 50},
        {"Invincible", BT::Invincible, true, 0, 0},
        {"OwnGrimoire", BT::OwnGrimoire, true, 0, 80},
        {"AscensionIncreaseDamage", BT::AscensionIncreaseDamage, false, 6554, 110},
        {"AscensionDamageReduction", BT::AscensionDamageReduction, true, 6554, 90},
        {"BonusDamageByKillBonus", BT::BonusDamageByKillBonus, false, 3277, 105},
        {"BeginnerMode taken", BT::BeginnerMode, true, 0, 75},
        {"BeginnerMode dealt", BT::BeginnerMode, false, 0, 150},
        {"stone 102: 0.003 of the target's 1000", Stone(102), false, 0, 103},  // 2.99 + raw 655
        {"stone 103 at full health: nothing", Stone(103), false, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BuffMatch m;
        const EntityRef victim = m.Spawn(1, 1000);
        const EntityRef attacker = m.Spawn(2, 1000, {}, true);
        const EntityRef holder = c.OnVictim ? victim : attacker;
        ASSERT_NE(m.Add(holder, c.Type, holder, NullableFP(), Raw(c.ValueRaw)), nullptr);
        m.Hit(victim, attacker, 100);
        EXPECT_EQ(1000 - m.H(victim).Current, c.Final);
    }
}

TEST(BuffBehaviours, BeginnerModeAgainstTheTrainHeadAndInvincibleKeepsTheBonus) {
    BuffMatch m;
    const EntityRef victim = m.Spawn(1, 1000);
    const EntityRef train = m.Spawn(2, 1000);
    m.Add(victim, BT::BeginnerMode, victim, NullableFP(), FP::Zero);
    m.Hit(victim, train, 100);
    EXPECT_EQ(m.H(victim).Current, 925);  // no train head: reduced by a quarter
    // Set after the first hit, so the same attacker is tried once as an ordinary character and
    // once as the train head.
    m.frame->Global()->TrainHead = train;
    m.Hit(victim, train, 100);
    // 925 less 7. The quarter is not taken off the configured amount as well, which would leave a
    // smaller loss.
    EXPECT_EQ(m.H(victim).Current, 918);  // the configured 7

    // Invincible: the record's value goes, a flat bonus added afterwards stays.
    Sim::DamageInfo d;
    d.Value = FP(100);
    d.BonusValue = 5;
    Sim::CharacterBuff entry;
    // The hook is called directly on a hand-made record, which allows a bonus to be set beside the
    // value. The entry may stay blank.
    Sim::Buff::Get(BT::Invincible)->OnDamageTaken(*m.frame, entry, d);
    EXPECT_EQ(d.GetCalculatedValue(), 5);
}

// Without the configuration keys the beginner rates read 0 (one error line each): the hit
// passes unchanged instead of throwing in the tick.
TEST(BuffBehaviours, BeginnerModeWithoutItsKeysChangesNothing) {
    BuffMatch m;
    // Replaces the table that the BuffMatch constructor has just installed; the destructor clears
    // it like the other one.
    rk::tables::TableSlot<ConfigTable>::value = std::make_shared<const ConfigTable>(std::vector<ConfigTableRow>{});
    const EntityRef victim = m.Spawn(1, 1000);
    const EntityRef attacker = m.Spawn(2, 1000);
    m.Add(victim, BT::BeginnerMode, victim, NullableFP(), FP::Zero);
    // Both sides are beginners, so both the dealing and the taking rate are read on the same hit.
    m.Add(attacker, BT::BeginnerMode, attacker, NullableFP(), FP::Zero);
    m.Hit(victim, attacker, 100);
    EXPECT_EQ(m.H(victim).Current, 900);
    m.frame->Global()->TrainHead = attacker;
    m.Hit(victim, attacker, 100);
    EXPECT_EQ(m.H(victim).Current, 900);  // the train head's configured amount reads 0
}

TEST(BuffBehaviours, StoneLowHealthBonusAndDistanceReductions) {
    {
        BuffMatch m;
        const EntityRef victim = m.Spawn(1, 1000);
        const EntityRef attacker = m.Spawn(2, 100, {}, true);
        m.Add(attacker, Stone(103), attacker, NullableFP(), FP::Zero);
        // The shield counts in the divisor: 100 health plus 100 shield make 200. Without it, 60
        // health would be 0.6 and far above the limit.
        m.frame->Get<Sim::Player>(attacker)->MaxShield = 100;
        m.H(attacker).Current = 60;  // 60 / 200 = 0.3: at the criterion
        m.Hit(victim, attacker, 100);
        // At the limit the bonus still applies: 100 becomes 125. One point of health more, 61 of
        // 200, is 0.305 and brings no bonus.
        EXPECT_EQ(m.H(victim).Current, 875);
        m.H(attacker).Current = 61;
        m.Hit(victim, attacker, 100);
        EXPECT_EQ(m.H(victim).Current, 775);
    }
    struct Case {
        std::int32_t Stone, Distance, Final;
    };
    // Both sides of each limit are tried: stone 303 takes 12 off at distance 12 and nothing at 11,
    // stone 304 takes 7 off at distance 4 and nothing at 5.
    for (const Case c : {Case{303, 11, 100}, Case{303, 12, 88}, Case{304, 4, 93}, Case{304, 5, 100}}) {
        SCOPED_TRACE(c.Stone * 100 + c.Distance);
        BuffMatch m;
        const EntityRef victim = m.Spawn(1, 1000);
        // The victim stands at the origin, so the y coordinate is the distance.
        const EntityRef attacker = m.Spawn(2, 1000, combattest::V(0, c.Distance));
        m.Add(victim, Stone(c.Stone), victim, NullableFP(), FP::Zero);
        m.Hit(victim, attacker, 100);
        EXPECT_EQ(1000 - m.H(victim).Current, c.Final);
    }
}

// ---- slows and speed-ups ----

TEST(BuffBehaviours, FadingSlowsByRemainingTime) {
    struct Case {
        BT Type;
        // Time is what is left of the entry and SubTime the length of the fade. The slow is scaled
        // by Time over SubTime and never beyond the full slow: one second left of two gives
        // -16384, half of -32768.
        std::int64_t TimeRaw, SubTimeRaw;
        std::int64_t ExpectedRaw;
    };
    // A slow of -0.5 (FPSubValue holds the full slow for 113).
    const Case cases[] = {
        {BT::LerpMoveSpeedDown, 2 * 65536, 2 * 65536, -32768},  // nothing has passed
        {BT::LerpMoveSpeedDown, 65536, 2 * 65536, -16384},      // half way
        {BT::LerpMoveSpeedDown, 65536, 0, -32768},              // no duration: t = 0
        {BT::DelayedLerpMoveSpeedDown, 3 * 65536, 65536, -32768},  // more than SubTime left: kept
        {BT::DelayedLerpMoveSpeedDown, 32768, 65536, -16384},      // half of the last second left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Type) * 1000 + c.TimeRaw / 16384);
        BuffMatch m;
        Sim::CharacterBuff entry;
        entry.Type = c.Type;
        // Both fields hold the slow because the two types read it from different places.
        entry.Value = Raw(-32768);
        entry.FPSubValue = Raw(-32768);
        entry.SubTime = Raw(c.SubTimeRaw);
        entry.Time = NullableFP(Raw(c.TimeRaw));
        // The entry is a local that belongs to no list, so this checks one update by itself, with
        // no countdown by the pass.
        Sim::Buff::Get(c.Type)->OnUpdate(*m.frame, entry, m.C(m.Spawn(1)));
        EXPECT_EQ(entry.Value, Raw(c.ExpectedRaw));
    }
}

// The delayed slow fades once and ends: each tick works from the kept slow, so the value falls
// linearly to 0 instead of shrinking again and again.
TEST(BuffBehaviours, DelayedSlowFadesLinearlyOverTicks) {
    BuffMatch m;
    const EntityRef e = m.Spawn(1);
    Sim::CharacterBuff* b = m.Add(e, BT::DelayedLerpMoveSpeedDown, e, NullableFP(FP(2)), Raw(-32768));
    // The entry lasts two seconds and the fade takes up the last one.
    b->SubTime = FP::One;
    std::vector<std::int64_t> at;
    for (int t = 1; t <= 62; ++t) {
        m.Tick();
        // The value read after tick t was worked out before that tick's countdown, from t - 1
        // ticks. After 44 of them, 131072 - 96096 = 34976 is left, and half of it gives -17488.
        if (const Sim::CharacterBuff* x = m.Find(e, BT::DelayedLerpMoveSpeedDown); x && t % 15 == 0) at.push_back(x->Value.RawValue);
    }
    // Ticks 15 and 30: more than one second left, the full slow; 45: raw 34976 left, so
    // 34976 / 65536 of it; 60: raw 2216 left. Collected at tick 62.
    EXPECT_EQ(at, (std::vector<std::int64_t>{-32768, -32768, -17488, -1108}));
    EXPECT_EQ(m.Find(e, BT::DelayedLerpMoveSpeedDown), nullptr);
}

TEST(BuffBehaviours, FearRunsAwayFromItsSourceOrHoldsStill) {
    struct Case {
        const char* Name;
        bool SourceExists;
        FPVector2 SourceAt;
        FPVector2 Direction;
    };
    const Case cases[] = {
        {"source below", true, combattest::V(0, -3), combattest::V(0, 1)},
        {"source right", true, combattest::V(3, 0), combattest::V(-1, 0)},
        {"source gone", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BuffMatch m;
        const EntityRef e = m.Spawn(1);
        m.C(e).MoveSpeed = FP(5);
        EntityRef source = m.Spawn(2, 100, c.SourceAt);
        if (!c.SourceExists) {
            // The destroy is committed before the buff is added, so the entry's source is a
            // reference to an entity that no longer exists.
            m.frame->Destroy(source);
            m.frame->CommitDestroys();
        }
        m.Add(e, BT::Fear, source, NullableFP(FP(1)), FP::Zero);
        // A velocity the behaviour would not produce. Holding still must therefore write zero;
        // leaving the old value in place fails the test.
        m.C(e).Velocity = combattest::V(9, 9);
        m.Tick();
        const Sim::CharacterBuff* fear = m.Find(e, BT::Fear);
        // SubValue tells the two modes apart: 1 runs from the source, 2 stands still.
        EXPECT_EQ(fear->SubValue, c.SourceExists ? 1 : 2);
        // ((1.0 x 0.1) x 8) x 5 = raw 262120 along the direction away from the source.
        const FP speed = c.SourceExists ? Raw(262120) : FP::Zero;
        // A tenth is raw 6553, so the speed comes out raw 24 short of 4.0. The tolerance of 8
        // leaves room for rounding in the direction.
        EXPECT_NEAR(m.C(e).Velocity.X.RawValue, (c.Direction.X * speed).RawValue, 8);
        EXPECT_NEAR(m.C(e).Velocity.Y.RawValue, (c.Direction.Y * speed).RawValue, 8);
        if (c.SourceExists) {
            // The run direction is kept as an angle in the entry, and the character is turned to
            // the same angle.
            EXPECT_EQ(m.frame->Get<lockstep::Transform2D>(e)->Rotation, fear->FPSubValue);
        }
    }
}

TEST(BuffBehaviours, PlayerSearchScansEveryTwoSecondsAndAtTheEnd) {
    BuffMatch m;
    const EntityRef e = m.Spawn(1);
    m.Add(e, BT::PlayerSearch, e, NullableFP(FP(5)), FP::Zero);
    m.frame->TakeEvents();
    // The first gap is 61 ticks, the second 60: 61 ticks of 2184 overshoot two seconds by raw
    // 2152, which counts towards the next scan.
    std::vector<std::pair<int, std::string>> scans;
    // Runs past tick 151, where the entry ends, so a scan raised after the last one would show up
    // in the list.
    for (int t = 1; t <= 160; ++t) {
        m.Tick();
        for (const auto& s : m.Raised<Sim::EventPlayerSearchEvent>()) {
            // The flags are optional parts of one event type; an event with neither set is an
            // ordinary scan in between.
            scans.emplace_back(t, s.isFirstScan.Value ? "first" : s.isLastScan.Value ? "last" : "scan");
            EXPECT_EQ(s.Source, e);
        }
    }
    // 2.0 s needs 61 updates of raw 2184 after the one that starts; the entry goes at 5 s.
    EXPECT_EQ(scans, (std::vector<std::pair<int, std::string>>{{1, "first"}, {62, "scan"}, {122, "scan"}, {151, "last"}}));
}

// ---- newbie resurrection ----

TEST(BuffBehaviours, NewbieResurrectionPhases) {
    BuffMatch m;
    const EntityRef e = m.Spawn(1, 100, {}, true);
    const EntityRef attacker = m.Spawn(2, 100);
    Sim::Sight sight;
    sight.ForceVisibleTime = FP(3);
    m.frame->Add(attacker, sight);
    m.frame->Get<Sim::Player>(e)->MaxShield = 40;
    // A speed other than zero, so that the zero found after the first phase can only have been
    // written.
    m.C(e).MoveSpeed = FP(6);
    // Source and skill id are chosen to differ from the owner and from the helper's default, which
    // shows below what the follow-up entries take over from this one.
    m.Add(e, BT::NewbieResurrection, attacker, NullableFP(), FP::Zero, 77);
    m.Add(e, BT::Stun, attacker, NullableFP(FP(10)), FP::Zero);  // cleansable
    m.Hit(e, attacker, 500);
    // The hit of 500 would kill a player with 100 health. The entry holds it at 1 and marks itself
    // triggered with SubValue 1; the rest happens in its next update.
    ASSERT_EQ(m.H(e).Current, 1);
    ASSERT_EQ(m.Find(e, BT::NewbieResurrection)->SubValue, 1);
    m.frame->TakeEvents();

    m.Tick();  // phase 1, then the first tick of phase 2
    const Sim::CharacterBuff* newbie = m.Find(e, BT::NewbieResurrection);
    EXPECT_EQ(newbie->SubValue, 2);
    // One update passes through both phases: the first sets two seconds and the second at once
    // counts one tick off them.
    EXPECT_EQ(newbie->SubTime, FP(2) - m.frame->DeltaTime());
    EXPECT_EQ(m.C(e).MoveSpeed, FP::Zero);
    // The stun had ten seconds, so its absence comes from the cleanse and not from running out.
    EXPECT_EQ(m.Find(e, BT::Stun), nullptr);
    EXPECT_EQ(m.frame->Get<Sim::Sight>(attacker)->ForceVisibleTime, FP::Zero);
    for (BT type : {BT::Sneak, BT::CanNotSkill}) {
        const Sim::CharacterBuff* b = m.Find(e, type);
        ASSERT_NE(b, nullptr);
        // The applied entries name the fallen player as their source, not the attacker who is the
        // source of the resurrection entry, but they keep its skill id.
        EXPECT_EQ(b->Source, e);
        EXPECT_EQ(b->SkillID, 77);
    }
    auto steps = m.Raised<Sim::EventNewbieResurrection>();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].Step, 1);
    // While waiting, the player cannot be collided with; this is undone with the resurrection
    // below.
    EXPECT_FALSE(Sim::IsCollidable(*m.frame, m.C(e), nullptr));

    // 2.0 s: 60 more ticks still count down (the last leaves raw -2152), the next one resurrects.
    int resurrectedAt = 0;
    // The loop stops at the first step 2 event. Its upper end of 70 keeps a resurrection that
    // never comes from hanging the test; resurrectedAt then stays 0.
    for (int t = 2; t <= 70 && !resurrectedAt; ++t) {
        m.Tick();
        for (const auto& s : m.Raised<Sim::EventNewbieResurrection>()) {
            if (s.Step == 2) resurrectedAt = t;
        }
    }
    EXPECT_EQ(resurrectedAt, 62);
    // Health and shield are filled to their maxima, 100 and 40, not to what they were before the
    // hit.
    EXPECT_EQ(m.H(e).Current, 100);
    EXPECT_EQ(m.frame->Get<Sim::Player>(e)->Shield, 40);
    // No danger zone: the robot's speed comes back all the same.
    EXPECT_EQ(m.C(e).MoveSpeed, Raw(kRobotMoveSpeedRaw));
    // The entry stays in the list and goes back to its idle value 0, which lets the next deadly
    // hit trigger it again.
    EXPECT_EQ(m.Find(e, BT::NewbieResurrection)->SubValue, 0);
    EXPECT_TRUE(Sim::IsCollidable(*m.frame, m.C(e), nullptr));
    // It can trigger again.
    m.Hit(e, attacker, 500);
    EXPECT_EQ(m.H(e).Current, 1);
    EXPECT_EQ(m.Find(e, BT::NewbieResurrection)->SubValue, 1);
}

// ---- orbits ----

struct OrbitMatch : BuffMatch {
    EntityRef owner;
    OrbitMatch() {
        // Away from the origin, so orbs placed around the world's centre instead of around the
        // owner would fail the distance check.
        owner = Spawn(1, 100, combattest::V(10, 0));
        Add(owner, BT::OrbitBase, owner, NullableFP(), FP::One, 11501);
    }
    // Looked up again on every use. Before the first Tick, and after the orbit has gone, this is
    // null.
    Sim::Orbit* O() { return frame->TryGet<Sim::Orbit>(owner); }
};

TEST(BuffBehaviours, OrbitFromZeroToTwoAndOneDestroyedOutside) {
    OrbitMatch m;
    m.Tick();  // the first update sets the orbit up
    ASSERT_NE(m.O(), nullptr);
    EXPECT_EQ(m.O()->MaxOrbSlot, 3);
    EXPECT_EQ(m.O()->SkillId, 11501);
    EXPECT_EQ(m.O()->CurrentOrbCount, 0);
    EXPECT_EQ(m.O()->Source, m.owner);
    EXPECT_EQ(m.O()->OrbitalRadius, FP(4));
    EXPECT_NE(m.O()->TargetEntitiesPtr.Ptr, 0);

    // CurrentOrbCount is the number wanted. Writing it makes nothing by itself; the next update
    // creates or destroys orbs to match.
    m.O()->CurrentOrbCount = 2;
    m.Tick();
    // Copied references stay usable after the slots change, which the checks below need.
    const EntityRef a = m.O()->Orbs[0], b = m.O()->Orbs[1];
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    EXPECT_FALSE(m.O()->Orbs[2].IsValid());
    // Angle carries the slot number here, 0 and 1, not an angle in degrees.
    EXPECT_EQ(m.frame->Get<Sim::SubObject>(a)->Angle, FP(0));
    EXPECT_EQ(m.frame->Get<Sim::SubObject>(b)->Angle, FP(1));
    EXPECT_EQ(m.frame->Get<Sim::SubObject>(a)->Type, Sim::SubObjectType::Kumiho_Orb);
    // On the circle of radius 4 around the owner, 120 degrees apart.
    for (EntityRef orb : {a, b}) {
        const FP d = FPVector2::Distance(m.frame->Get<lockstep::Transform2D>(orb)->Position, combattest::V(10, 0));
        EXPECT_NEAR(d.RawValue, FP(4).RawValue, 64);
    }
    // Two points 120 degrees apart on a circle of radius 4 are 2 x 4 x sin 60 = 6.928 apart, raw
    // 454047.
    EXPECT_NEAR(FPVector2::Distance(m.frame->Get<lockstep::Transform2D>(a)->Position, m.frame->Get<lockstep::Transform2D>(b)->Position).RawValue,
                Raw(454047).RawValue, 400);  // 4 x sqrt 3

    m.frame->Destroy(a);
    m.frame->CommitDestroys();
    m.Tick();
    // An orb lost from outside lowers the wanted count instead of being replaced. Its slot stays
    // empty and the other orb keeps slot 1.
    EXPECT_EQ(m.O()->CurrentOrbCount, 1);
    EXPECT_FALSE(m.O()->Orbs[0].IsValid());
    EXPECT_EQ(m.O()->Orbs[1], b);
    EXPECT_EQ(m.frame->Count<Sim::SubObject>(), 1);

    // Fewer wanted: the first filled slot's orb goes.
    m.O()->CurrentOrbCount = 0;
    m.Tick();
    EXPECT_FALSE(m.O()->Orbs[1].IsValid());
    EXPECT_EQ(m.frame->Count<Sim::SubObject>(), 0);
}

TEST(BuffBehaviours, OrbitCountsOutsideTheSlotsAreClamped) {
    struct Case {
        std::int32_t MaxOrbSlot, Wanted, Orbs, MaxAfter, WantedAfter;
    };
    // A negative wish becomes 0 and one above the slots is cut to their number. A slot count of 7
    // is cut to 4 and a negative one to 0. With no slots, the wish stays as written: {-2, 2} ends
    // as 0 slots and 2 wanted.
    for (const Case c : {Case{3, -5, 0, 3, 0}, Case{3, 9, 3, 3, 3}, Case{7, 9, 4, 4, 4}, Case{-2, 2, 0, 0, 2}, Case{0, 3, 0, 0, 3}}) {
        SCOPED_TRACE(c.MaxOrbSlot * 100 + c.Wanted);
        OrbitMatch m;
        // The first update writes the usual 3 slots, so the case's numbers can be set only after
        // it.
        m.Tick();
        m.O()->MaxOrbSlot = c.MaxOrbSlot;
        m.O()->CurrentOrbCount = c.Wanted;
        m.Tick();
        EXPECT_EQ(m.frame->Count<Sim::SubObject>(), c.Orbs);
        EXPECT_EQ(m.O()->MaxOrbSlot, c.MaxAfter);
        EXPECT_EQ(m.O()->CurrentOrbCount, c.WantedAfter);
    }
}

TEST(BuffBehaviours, OrbitStopsWhenNoOrbCanBeMade) {
    OrbitMatch m;
    m.Tick();
    // A lambda without captures converts to the plain function pointer the hook needs. The
    // destructor of BuffMatch takes it out again.
    Sim::SetSubObjectCreateHook([](Sim::Frame&, EntityRef, std::span<const Sim::SkillAction>, Sim::SubObjectType, FPVector2, FP,
                                      FP) -> Sim::SubObject* { return nullptr; });
    m.O()->CurrentOrbCount = 2;
    // The wanted count cannot be reached while creation gives null, so an update that kept trying
    // until it was would never end.
    m.Tick();  // returns instead of counting on
    EXPECT_EQ(m.frame->Count<Sim::SubObject>(), 0);
    EXPECT_FALSE(m.O()->Orbs[0].IsValid());
}

TEST(BuffBehaviours, OrbitGoesWithItsEntryAndOnKnockdown) {
    for (bool knockdown : {false, true}) {
        SCOPED_TRACE(knockdown);
        BuffMatch m;
        const EntityRef owner = m.Spawn(1, 100, {}, true);
        m.Add(owner, BT::OrbitBase, owner, NullableFP(), FP::One);
        m.Tick();
        m.frame->Get<Sim::Orbit>(owner)->CurrentOrbCount = 3;
        m.Tick();
        ASSERT_EQ(m.frame->Count<Sim::SubObject>(), 3);
        // The count is also available through the character, and it must read 0, not fail, once
        // the orbit is gone.
        EXPECT_EQ(Sim::Buff2000::GetOrbCount(*m.frame, m.C(owner)), 3);
        if (knockdown) {
            // Two ways to end the orbit, by the owner's knockdown and by removing the entry, must
            // leave the same state.
            Sim::EnterBattleState(*m.frame, *m.frame->Get<Sim::Player>(owner), State::PreKnockdown, NullableFP(FP(1)));
        } else {
            Sim::RemoveBuff(*m.frame, m.C(owner), BT::OrbitBase, owner);
        }
        // No Tick here: the orbit and its orbs must have been marked for destruction by the calls
        // above, not by a later update of the entry.
        m.frame->CommitDestroys();
        EXPECT_FALSE(m.frame->Has<Sim::Orbit>(owner));
        EXPECT_EQ(m.frame->Count<Sim::SubObject>(), 0);
        EXPECT_EQ(Sim::Buff2000::GetOrbCount(*m.frame, m.C(owner)), 0);
        // In both cases the entry itself is still in the list, with its value set to 0.
        EXPECT_EQ(m.Find(owner, BT::OrbitBase)->Value, FP::Zero);
    }
}

// ---- power stones ----

TEST(BuffBehaviours, StoneCooldownsOverTicks) {
    struct Case {
        std::int32_t Stone;
        std::int32_t Boosted;        // damage of a boosted hit of 100 (attacker and victim at 1000)
        std::int32_t CooldownTicks;  // ticks until the next boost
    };
    // 8.0 s and 10.0 s at raw 2184 a tick: 240 and 300 ticks leave raw 128 and 160, one more goes.
    for (const Case c : {Case{101, 112, 241}, Case{104, 170, 301}}) {
        SCOPED_TRACE(c.Stone);
        BuffMatch m;
        const EntityRef victim = m.Spawn(1, 100000);
        const EntityRef crate = m.Spawn(3, 100000, {}, false, Sim::CharacterType::Object);
        const EntityRef attacker = m.Spawn(2, 1000);
        m.Add(attacker, Stone(c.Stone), attacker, NullableFP(), FP::Zero);
        // Returns the health lost, so hits can be compared although the target's health keeps
        // falling.
        auto hit = [&](EntityRef target) {
            const std::int32_t before = m.H(target).Current;
            m.Hit(target, attacker, 100);
            return before - m.H(target).Current;
        };
        // Comes first on purpose: if the crate started the cooldown, the next hit would not be
        // boosted.
        EXPECT_EQ(hit(crate), 100);  // objects neither use nor start the cooldown
        EXPECT_EQ(hit(victim), c.Boosted);
        EXPECT_EQ(hit(victim), 100);
        Sim::RemoveBuff(*m.frame, m.C(attacker), Stone(c.Stone), attacker);  // the hook cancels: kept as it is
        ASSERT_TRUE(m.Find(attacker, Stone(c.Stone))->Time.HasValue());
        // One tick short of the full cooldown. For stone 101 that is 240 ticks, which leave raw
        // 128 of 524288, so the next hit is still plain.
        for (int t = 1; t < c.CooldownTicks; ++t) m.Tick();
        EXPECT_EQ(hit(victim), 100);
        m.Tick();
        const Sim::CharacterBuff* stone = m.Find(attacker, Stone(c.Stone));
        ASSERT_NE(stone, nullptr);  // back with no time
        EXPECT_FALSE(stone->Time.HasValue());
        EXPECT_EQ(hit(victim), c.Boosted);
    }
}

TEST(BuffBehaviours, StoneSpeedUpOnHitHealsAndSpeedsUp) {
    BuffMatch m;
    const EntityRef victim = m.Spawn(1, 1000);
    const EntityRef attacker = m.Spawn(2, 1000);
    // Below the maximum, so the heal has room to show.
    m.H(attacker).Current = 500;
    m.Add(attacker, BT::SpeedUpOnHit, attacker, NullableFP(), FP::Zero);
    m.Add(attacker, BT::RestoreHealthFromKill, attacker, NullableFP(), FP::Zero);
    m.Add(attacker, BT::SpeedUpTillGetHit, attacker, NullableFP(), FP::Zero);
    // The first update fills in the values of the two other stones; they were added with zero.
    m.Tick();
    EXPECT_EQ(m.Find(attacker, BT::RestoreHealthFromKill)->Value, Raw(13107));
    EXPECT_EQ(m.Find(attacker, BT::SpeedUpTillGetHit)->Value, Raw(22937));
    // Measured after that tick, so it already contains the bonus of SpeedUpTillGetHit and the
    // difference below is the new speed-up alone.
    const FP base = Sim::GetMoveSpeedMultiplier(*m.frame, m.C(attacker));
    m.Hit(victim, attacker, 10);
    EXPECT_EQ(m.H(attacker).Current, 549);  // floor(1000 x raw 3276)
    const Sim::CharacterBuff* s = m.Find(attacker, BT::SpeedUpOnHit);
    EXPECT_EQ(s->Value, Raw(13107));
    // The entry's time is the cooldown of ten seconds. The speed-up is shorter and ends within it,
    // so the value drops to 0 while the entry stays.
    EXPECT_EQ(s->Time, NullableFP(FP(10)));
    EXPECT_EQ(Sim::GetMoveSpeedMultiplier(*m.frame, m.C(attacker)), base + Raw(13107));
    m.Hit(victim, attacker, 10);
    EXPECT_EQ(m.H(attacker).Current, 549);  // cooling down
    for (int t = 0; t < 62; ++t) m.Tick();  // 2 s of speed
    EXPECT_EQ(m.Find(attacker, BT::SpeedUpOnHit)->Value, FP::Zero);

    // The first hit taken, even one reduced to nothing, ends SpeedUpTillGetHit.
    m.Add(attacker, BT::Invincible, attacker, NullableFP(), FP::Zero);
    m.Hit(attacker, victim, 50);
    // The entry is looked for after one more update, not straight after the hit.
    m.Tick();
    EXPECT_EQ(m.Find(attacker, BT::SpeedUpTillGetHit), nullptr);
}

// ---- view-only ends ----

TEST(BuffBehaviours, StealthEndsAndParrotLeaves) {
    BuffMatch m;
    const EntityRef e = m.Spawn(1, 100, combattest::V(2, 3));
    const EntityRef hook = m.Spawn(2);
    // Three entries of one type that differ in skill id. Together they must raise one sound event
    // of each kind, so the id decides what an ending Sneak raises.
    m.Add(e, BT::Sneak, e, NullableFP(FP::One), FP::Zero, 20802);
    m.Add(e, BT::Sneak, e, NullableFP(FP::One), FP::Zero, 11800);
    m.Add(e, BT::Sneak, e, NullableFP(FP::One), FP::Zero, 5);
    m.Add(e, BT::DOTAttack, hook, NullableFP(FP::One), FP::Zero, 10701);
    m.frame->TakeEvents();
    // The entries still have their full second, so the events come from the removal and not from a
    // countdown.
    Sim::RemoveAllBuffs(*m.frame, m.C(e));
    // Taken once and sorted by id, because Raised would throw the other event types away.
    auto events = m.frame->TakeEvents();
    int sounds = 0, soundsByType = 0, parrots = 0;
    for (auto& ev : events) {
        if (ev->Id == Sim::EventTransformSoundEvent::ID) ++sounds;
        if (ev->Id == Sim::EventTransformSoundEventByType::ID) ++soundsByType;
        if (ev->Id == Sim::EventParrotEvent::ID) {
            ++parrots;
            // The event names the source of the entry, not the character that carried it.
            EXPECT_EQ(static_cast<Sim::EventParrotEvent&>(*ev).EntityRef, hook);
        }
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(soundsByType, 1);
    EXPECT_EQ(parrots, 1);
}

// ---- over ticks in a session with roll-backs ----

struct MixedInit {
    static void Init(lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The session makes and fills its own frames, so the set-up that BuffMatch does for its
        // frame is repeated here.
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        f.Global()->GameState = Sim::GameState::Playing;
        for (int i = 0; i < 3; ++i) {
            const EntityRef e = f.Create();
            Sim::Character c;
            c.EntityRef = e;
            c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
            c.MoveSpeed = FP(5);
            f.Add(e, c);
            f.Add(e, lockstep::Transform2D{combattest::V(4 * i, 0), FP::Zero});
            Sim::Health h;
            // The three have 60, 160 and 260 health, so the entries below bring a and b down
            // within the run.
            h.Max = h.Current = h.Base = 60 + 100 * i;
            f.Add(e, h);
            Sim::Player p;
            p.EntityRef = e;
            // A different index for each player, matching the three inputs the test sets.
            p.ConfigIndex = i;
            p.RobotType = Sim::RobotType::RapidFire;
            f.Add(e, p);
            Sim::SetTeam(f, *f.TryGet<Sim::Character>(e), i + 1);
        }
        // Looks the character up anew for each entry, so no reference is held while entries are
        // being added.
        auto c = [&](int i) -> Sim::Character& { return *f.TryGet<Sim::Character>(f.EntityAt(i)); };
        const EntityRef a = f.EntityAt(0), b = f.EntityAt(1), d = f.EntityAt(2);
        // Seven hits of 9 use up 60 health. They come every half second from tick 16 on, the
        // seventh at about tick 106, well inside the 150 ticks.
        Sim::AddBuff(f, c(0), BT::DOTAttack, b, NullableFP(), FP(9), 1, 0, 0);            // kills a after a few seconds
        Sim::AddBuff(f, c(0), BT::OrbitBase, a, NullableFP(), FP::One, 1, 0, 0);
        Sim::AddBuff(f, c(1), BT::NewbieResurrection, b, NullableFP(), FP::Zero, 1, 0, 0);
        // Hits of 20 against 160 health, so eight of them are enough, and the newbie entry added
        // just before must catch the last.
        Sim::AddBuff(f, c(1), BT::StackableDOT, d, NullableFP(FP(3)), FP(20), 1, 0, 0);   // brings b down once
        Sim::AddBuff(f, c(2), BT::Fear, a, NullableFP(FP(1)), FP::Zero, 1, 0, 0);
        Sim::AddBuff(f, c(2), Stone(101), d, NullableFP(), FP::Zero, -1, 0, 0);
        Sim::AddBuff(f, c(2), BT::PercentDOT, a, NullableFP(FP(2)), Raw(3277), 1, 0, 0);
    }
};

// Asks a for two orbs once the orbit exists and lets d hit b every second.
struct MixedScript : lockstep::SystemBase {
    MixedScript() : SystemBase("Test.MixedScript") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The wish is written every tick, and skipped before the orbit exists and after it has
        // gone.
        if (Sim::Orbit* o = f.TryGet<Sim::Orbit>(f.EntityAt(0))) o->CurrentOrbCount = 2;
        // Depends on the frame number and the frame's state and keeps nothing in the system, so a
        // tick simulated again after a roll-back does the same.
        if (f.Number() % 30 == 0) {
            if (Sim::Character* b = f.TryGet<Sim::Character>(f.EntityAt(1))) Sim::OnDamaged(f, *b, f.EntityAt(2), 5, Sim::SkillType::Unknown);
        }
    }
};

TEST(BuffBehaviours, MixedBehavioursPassTheSyncTest) {
    // This test uses the plain Match, so it installs the tables itself and clears them at the end.
    InstallTables();
    // Built in a lambda because a vector of unique_ptr cannot be filled from an initialiser list,
    // which would copy. The script runs before the ticker.
    combattest::Match m([] {
        std::vector<std::unique_ptr<lockstep::SystemBase>> s;
        s.push_back(std::make_unique<MixedScript>());
        s.push_back(std::make_unique<BuffTicker>());
        return s;
    }());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = &MixedInit::Init;
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    for (int t = 0; t < 150; ++t) {
        // All three players get an empty input before each tick; what happens comes from the
        // script and the entries.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
    }
    // The message is evaluated only when the check fails, so the dereference happens only when
    // there is a failure to print.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    // Checked on the verified frame, the one whose ticks are final.
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    EXPECT_TRUE(f.TryGet<Sim::Character>(f.EntityAt(0))->IsDead);  // the DOT killed a: its orbs went with the list
    EXPECT_FALSE(f.TryGet<Sim::Character>(f.EntityAt(1))->IsDead);  // held up by its newbie entry
    EXPECT_EQ(f.Count<Sim::SubObject>(), 0);
    Tables::Clear();
}

}  // namespace

}  // namespace buff_behaviours_test
