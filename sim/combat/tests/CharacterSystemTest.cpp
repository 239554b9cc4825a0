// The character system's per-tick pass: velocity, in-battle time, knockback decay, buff updates,
// countdown and collection, with behaviours that kill or cleanse the owner mid-pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Consts.h"
#include "sim/model/FrameInput.h"
#include "sim/model/ReactingSystems.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace character_system_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

FP Raw(std::int64_t r) { return FP::FromRaw(r); }
double D(FP v) { return static_cast<double>(v.RawValue) / 65536.0; }
constexpr std::int64_t kTick = 2184;  // one tick at 30 per second

// ---- test behaviours ----
// Types of pilots whose abilities live above this library, so no behaviour of this library
// claims them.
constexpr BT kCounted = BT::MadDocHeatMeter;    // destroy hook recorded; SubValue 1 cancels it
constexpr BT kKiller = BT::MadDocOverheating;   // its update kills the owner on its ninth update
constexpr BT kCleanser = BT::MadDocHeatExplosion;  // its update cleanses the owner
constexpr BT kCleansable = BT::DarkElfPassiveReady;

struct Destroyed {
    BT Type;
    std::int32_t SubValue;
    bool operator==(const Destroyed&) const = default;
};
std::vector<Destroyed> gDestroyed;
std::vector<std::int32_t> gUpdated;  // SubValue of each entry updated, in call order

class CountedBuff : public Sim::Buff {
public:
    void OnDestroy(Sim::Frame&, Sim::CharacterBuff& b, Sim::Character&, bool& cancel) const override {
        gDestroyed.push_back({b.Type, b.SubValue});
        cancel = b.SubValue == 1;
    }
};
RK_REGISTER_BUFF(CountedBuff, kCounted);

void TestUpdate(Sim::Frame& f, Sim::CharacterBuff& b, Sim::Character& owner) {
    gUpdated.push_back(b.SubValue);
    if (b.Type == kKiller) {
        b.SubTime += f.DeltaTime();
        if (b.SubTime >= Raw(9 * kTick)) Sim::OnDamaged(f, owner, b.Source, 100000, Sim::SkillType::Unknown);
    } else if (b.Type == kCleanser) {
        Sim::Cleanse(f, owner);
    }
}

void InstallTables() {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    BuffTableRow r;
    r.Id = static_cast<std::int32_t>(kCleansable);
    r.Cleansable = true;
    r.KnockdownApply = true;
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::vector<BuffTableRow>{r});
}

struct CharacterMatch : combattest::Match {
    explicit CharacterMatch(std::vector<std::unique_ptr<lockstep::SystemBase>> extra = {}) : combattest::Match(std::move(extra)) {
        InstallTables();
        frame->InitializeSystems();
        frame->Global()->SetTeams(frame->AllocateDictionary<std::int32_t, Sim::Team>(8));
        frame->Global()->GameState = Sim::GameState::Playing;
        previous = Sim::GetBuffUpdateHook();
        Sim::SetBuffUpdateHook(&TestUpdate);
        gDestroyed.clear();
        gUpdated.clear();
    }
    ~CharacterMatch() {
        Sim::SetBuffUpdateHook(previous);
        Tables::Clear();
    }

    // A character with a 2D transform and hit points; a player (config index) when player >= 0.
    EntityRef Spawn(int team, std::int32_t hp = 100, int player = -1, FPVector2 at = V(0, 0)) {
        const EntityRef e = frame->Create();
        frame->Add(e, Sim::Character{});
        frame->Add(e, lockstep::Transform2D{at, FP::Zero});
        Sim::Health h;
        h.Base = h.Max = h.Current = hp;
        frame->Add(e, h);
        if (player >= 0) {
            Sim::Player p;
            p.EntityRef = e;
            p.ConfigIndex = player;
            p.PilotLevel = 1;
            frame->Add(e, p);
        }
        Sim::SetTeam(*frame, C(e), team);
        return e;
    }
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    Sim::CharacterBuff* Add(EntityRef e, BT type, std::optional<std::int64_t> timeRaw, std::int32_t subValue = 0, std::int32_t effect = 0) {
        const NullableFP time = timeRaw ? NullableFP(Raw(*timeRaw)) : NullableFP();
        return Sim::AddBuff(*frame, C(e), type, e, time, FP::Zero, 1, subValue, effect);
    }
    std::vector<Sim::CharacterBuff> Buffs(EntityRef e) {
        std::vector<Sim::CharacterBuff> out;
        lockstep::HeapList<Sim::CharacterBuff> list;
        if (frame->TryResolveList(C(e).BuffsPtr, list))
            for (std::int32_t i = 0; i < list.Count(); ++i) out.push_back(list[i]);
        return out;
    }
    // One pass of the match's character system (through the hook the combat rules registered).
    void Tick(int n = 1) {
        auto* system = ctx->Systems().Find<Sim::CharacterSystem>();
        for (int i = 0; i < n; ++i) system->Update(*frame);
    }
    bool EffectInPool(std::int32_t id) {
        bool found = false;
        Sim::ForEach(frame->Global()->Effects, [&](Sim::Effect& e) { found = found || e.ID == id; });
        return found;
    }

    Sim::BuffUpdateHook previous = nullptr;
};

// ---- velocity, water, in-battle time ----

TEST(CharacterSystem, InBattleLastsOneSecondAtAnyTickRate) {
    struct Case {
        int TicksPerSecond;
        int TicksInBattle;  // still in battle after this many passes, out after one more
    };
    for (const Case& c : {Case{20, 20}, Case{30, 30}, Case{60, 60}}) {
        SCOPED_TRACE(c.TicksPerSecond);
        CharacterMatch m;
        m.f().Global()->DeltaTime = lockstep::TickDuration(c.TicksPerSecond);
        const EntityRef victim = m.Spawn(1, 1000, 0);
        const EntityRef attacker = m.Spawn(2, 1000, 1);
        Sim::OnDamaged(m.f(), m.C(victim), attacker, 1, Sim::SkillType::Unknown);
        ASSERT_TRUE(m.C(victim).InBattle.Value);
        m.Tick(c.TicksInBattle);
        EXPECT_TRUE(m.C(victim).InBattle.Value);
        EXPECT_GT(m.C(victim).InBattleTime, FP::Zero);
        m.Tick();
        EXPECT_FALSE(m.C(victim).InBattle.Value);
        EXPECT_EQ(m.C(victim).InBattleTime, FP::Zero);
    }
}

TEST(CharacterSystem, VelocityClearedForEveryoneAndTheDeadLeftThere) {
    CharacterMatch m;
    const EntityRef alive = m.Spawn(1);
    const EntityRef dead = m.Spawn(2);
    const EntityRef noBuffList = m.Spawn(3);
    for (EntityRef e : {alive, dead, noBuffList}) {
        m.C(e).Velocity = V(3, 4);
        m.C(e).KnockbackPower = V(2, 0);
        m.C(e).InWater = true;  // the test map has no water
    }
    m.C(dead).IsDead = true;
    m.Add(dead, kCounted, 5 * kTick);
    m.f().FreeCollection(m.C(noBuffList).BuffsPtr);
    m.C(noBuffList).BuffsPtr = {};
    m.Tick();
    for (EntityRef e : {alive, dead, noBuffList}) EXPECT_EQ(m.C(e).Velocity, FPVector2{});
    EXPECT_FALSE(m.C(alive).InWater.Value);
    EXPECT_TRUE(m.C(dead).InWater.Value);                              // left at the velocity
    EXPECT_EQ(m.C(dead).KnockbackPower, V(2, 0));
    EXPECT_EQ(m.Buffs(dead).at(0).Time, NullableFP(Raw(5 * kTick)));  // no countdown either
    EXPECT_FALSE(m.C(noBuffList).InWater.Value);
    EXPECT_EQ(m.C(noBuffList).KnockbackPower, V(2, 0));                // left before the knockback
    EXPECT_LT(m.C(alive).KnockbackPower.Magnitude(), FP(2));
}

// ---- knockback ----

TEST(CharacterSystem, KnockbackOfSevenAndAHalfIsGoneInAboutASixthOfASecond) {
    CharacterMatch m;
    const EntityRef e = m.Spawn(1);
    m.C(e).KnockbackPower = FPVector2(Raw(491520), FP::Zero);  // 7.5
    // The square root of the length falls by 16 x dt (raw 34944) per tick: 2.7386 at the start.
    const double kRoot0 = 2.738613;
    int ticks = 0;
    while (m.C(e).KnockbackPower != FPVector2{} && ticks < 30) {
        const FP before = m.C(e).KnockbackPower.Magnitude();
        m.Tick();
        ++ticks;
        const FP after = m.C(e).KnockbackPower.Magnitude();
        // The movement applies the mean of the impulse before and after the tick.
        EXPECT_NEAR(D(m.C(e).KnockbackPowerCalculated.Magnitude()), D((before + after) * FP::_0_5), 0.0005);
        if (after > FP::Zero) {
            const double root = kRoot0 - ticks * (34944.0 / 65536.0);
            EXPECT_NEAR(D(after), root * root, 0.002) << "tick " << ticks;
        }
    }
    // 2.7386 / 0.5332 = 5.1 ticks (0.17 s): the sixth pass ends it.
    EXPECT_EQ(ticks, 6);
    // A length below raw 1 moves nothing and is kept.
    m.C(e).KnockbackPower = FPVector2(FP::Zero, FP::Zero);
    m.Tick();
    EXPECT_EQ(m.C(e).KnockbackPowerCalculated, FPVector2{});
}

// ---- buff countdown and collection ----

TEST(CharacterSystem, EntriesCountDownAndAreCollected) {
    struct Case {
        const char* Name;
        std::optional<std::int64_t> Time;  // raw
        std::int32_t SubValue;              // 1: the destroy hook cancels
        bool Disabled;                      // suspended by a knockdown
        int CollectedAtPass;                // 0: never within 6 passes
        int Destroys;                       // destroy hook runs within 6 passes
    };
    const Case cases[] = {
        {"exactly three ticks", 3 * kTick, 0, false, 3, 1},
        {"three ticks and raw 1", 3 * kTick + 1, 0, false, 4, 1},
        {"no time limit", std::nullopt, 0, false, 0, 0},
        {"marked removed", 0, 0, false, 1, 1},
        {"suspended, still counting", 2 * kTick, 0, true, 2, 1},
        {"cancelled at collection: kept with no time", 2 * kTick, 1, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CharacterMatch m;
        const EntityRef e = m.Spawn(1);
        Sim::CharacterBuff* b = m.Add(e, kCounted, c.Time, c.SubValue, 7);
        ASSERT_NE(b, nullptr);
        b->DisableByKnockdown = c.Disabled;
        const std::int16_t effect = b->EffectId;
        ASSERT_TRUE(m.EffectInPool(effect));
        int collected = 0;
        for (int pass = 1; pass <= 6 && collected == 0; ++pass) {
            m.Tick();
            if (m.Buffs(e).empty()) collected = pass;
        }
        EXPECT_EQ(collected, c.CollectedAtPass);
        EXPECT_EQ(static_cast<int>(gDestroyed.size()), c.Destroys);
        EXPECT_EQ(m.EffectInPool(effect), collected == 0);
        // The per-tick behaviour runs for enabled entries only, valid or not.
        EXPECT_EQ(gUpdated.empty(), c.Disabled);
        if (collected == 0) {
            ASSERT_EQ(m.Buffs(e).size(), 1u);
            EXPECT_EQ(m.Buffs(e)[0].Time.HasValue(), c.Time.has_value() && c.SubValue != 1);
        }
    }
}

TEST(CharacterSystem, EveryEntryOnePassLastToFirst) {
    CharacterMatch m;
    const EntityRef e = m.Spawn(1);
    for (std::int32_t i = 0; i < 4; ++i) m.Add(e, kCounted, (i + 1) * kTick, 10 + i);
    m.Tick();
    EXPECT_EQ(gUpdated, (std::vector<std::int32_t>{13, 12, 11, 10}));
    EXPECT_EQ(gDestroyed, (std::vector<Destroyed>{{kCounted, 10}}));
    ASSERT_EQ(m.Buffs(e).size(), 3u);
    EXPECT_EQ(m.Buffs(e)[0].SubValue, 11);
    EXPECT_EQ(m.Buffs(e)[0].Time, NullableFP(Raw(kTick)));
}

// ---- behaviours that change the list mid-pass ----

TEST(CharacterSystem, AnUpdateThatKillsTheOwnerEndsItsPass) {
    CharacterMatch m;
    const EntityRef victim = m.Spawn(1, 50);
    const EntityRef other = m.Spawn(2);
    m.Add(victim, kCounted, 30 * kTick, 1, 7);
    Sim::CharacterBuff* killer = m.Add(victim, kKiller, std::nullopt, 2, 8);
    const std::int16_t killerEffect = killer->EffectId;
    m.Add(victim, kCounted, 30 * kTick, 3, 9);
    m.Add(other, kCounted, 30 * kTick, 4);
    m.Tick(8);
    ASSERT_FALSE(m.C(victim).IsDead.Value);
    gUpdated.clear();
    m.Tick();
    EXPECT_TRUE(m.C(victim).IsDead.Value);
    EXPECT_EQ(m.C(victim).BuffsPtr.Ptr, 0);
    EXPECT_FALSE(m.EffectInPool(killerEffect));
    // The entry below the killer was not reached; the next character's pass went on.
    EXPECT_EQ(gUpdated, (std::vector<std::int32_t>{3, 2, 4}));
    m.Tick();
    EXPECT_EQ(m.C(victim).Velocity, FPVector2{});
}

TEST(CharacterSystem, AnUpdateThatCleansesPassesOverTheEntriesTakenOut) {
    CharacterMatch m;
    const EntityRef e = m.Spawn(1);
    m.Add(e, kCleansable, 10 * kTick, 1);
    m.Add(e, kCounted, 10 * kTick, 2);
    m.Add(e, kCleanser, 10 * kTick, 3);
    m.Add(e, kCleansable, 10 * kTick, 4);
    m.Add(e, kCounted, 10 * kTick, 5);
    m.Tick();
    // 5 and 4 first; the cleanser takes out 4 (above it) and 1 (below it); then 2.
    EXPECT_EQ(gUpdated, (std::vector<std::int32_t>{5, 4, 3, 2}));
    const auto left = m.Buffs(e);
    ASSERT_EQ(left.size(), 3u);
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].SubValue, std::vector<std::int32_t>({2, 3, 5})[i]);
        EXPECT_EQ(left[i].Time, NullableFP(Raw(9 * kTick))) << i;  // each counted down once
    }
}

// ---- over ticks, with roll-backs ----

TEST(CharacterSystem, PassesTheSyncTest) {
    InstallTables();
    const Sim::BuffUpdateHook previous = Sim::GetBuffUpdateHook();
    Sim::SetBuffUpdateHook(&TestUpdate);
    combattest::Match m;
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.Input = Sim::GameInputCodec();
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        f.Global()->GameState = Sim::GameState::Playing;
        for (int i = 0; i < 3; ++i) {
            const EntityRef e = f.Create();
            Sim::Character c;  // the character system's reaction starts with the systems, after this
            c.EntityRef = e;
            c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
            c.KnockbackPower = V(3 + i, 1);
            c.InBattle = true;
            c.InBattleTime = FP(i + 1);
            f.Add(e, c);
            f.Add(e, lockstep::Transform2D{V(i * 2, 0), FP::Zero});
            Sim::Health h;
            h.Max = h.Current = h.Base = 100;
            f.Add(e, h);
            Sim::SetTeam(f, *f.TryGet<Sim::Character>(e), i + 1);
            Sim::Character& ch = *f.TryGet<Sim::Character>(e);
            for (int k = 0; k < 3; ++k) Sim::AddBuff(f, ch, kCounted, e, NullableFP(FP(k + i + 1) / FP(3)), FP::Zero, 1, k, 5);
            if (i == 1) Sim::AddBuff(f, ch, kKiller, e, NullableFP(), FP::Zero, 1, 9, 6);
        }
    };
    lockstep::SessionSettings settings;
    settings.PlayerCount = 3;
    lockstep::Simulator sim(*m.ctx, settings, callbacks);
    lockstep::LocalSession session(sim);
    session.EnableSyncTest(15);
    session.Start();
    for (int t = 0; t < 45; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
    }
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    std::int32_t dead = 0, inBattle = 0, buffLists = 0;
    f.FilterWithoutCulling<Sim::Character>().Each([&](EntityRef, Sim::Character* c) {
        dead += c->IsDead ? 1 : 0;
        inBattle += !c->IsDead && c->InBattle ? 1 : 0;  // the dead are left as they were
        buffLists += c->BuffsPtr.Ptr != 0 ? 1 : 0;
    });
    EXPECT_EQ(dead, 1);       // the killer entry's owner
    EXPECT_EQ(inBattle, 0);   // 3 s at most, counted on the living
    EXPECT_EQ(buffLists, 2);
    Sim::SetBuffUpdateHook(previous);
    Tables::Clear();
}

}  // namespace

}  // namespace character_system_test
