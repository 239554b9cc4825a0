/*
 * Runs single hits, heals and shield changes against a small in-memory match and compares hit
 * points, states, statistics and raised events with worked numbers. Most cases build a
 * DamageMatch, which installs global tables and starts the systems, then spawn entities, attach
 * buffs and call the combat functions directly on its frame. The buff and pilot behaviours
 * registered here act as probes inside the damage walk, reporting through namespace-level globals.
 * Events pile up in the frame until taken, so a case empties them before the step it measures. The
 * last case drives real ticks through a sync-test session instead.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "platform/lockstep/SessionRunner.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterHealing.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/Configs.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/Events.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "tables/BuffTables.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace character_damage_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using BT = Sim::CharacterBuffType;
using State = Sim::PlayerBattleState;
using Sim::NullableFP;

// Rates are written as raw 16.16 fixed point, where 65536 is 1: 32768 is 0.5, 98304 is 1.5 and
// 13107 is just under 0.2.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

// ---- test behaviours ----

// A buff whose entry sets one rate of the damage record, on either side: SubValue 1 raises
// TotalIncreaseRate, 2 MaxReductionRate, 3 AdditiveReductionRate, 4 BonusValue, by Value.
void ApplyRate(const Sim::CharacterBuff& b, Sim::DamageInfo& d) {
    switch (b.SubValue) {
        case 1: d.TotalIncreaseRate += b.Value; break;
        // Reductions of this kind do not add up: entries of 0.3 and 0.5 leave 0.5 in the record,
        // whichever comes first.
        case 2: d.MaxReductionRate = lockstep::FPMath::Max(d.MaxReductionRate, b.Value); break;
        case 3: d.AdditiveReductionRate += b.Value; break;
        case 4: d.BonusValue += b.Value.AsInt(); break;
        // SubValue 5 becomes 0 once it has fired, so a later pass over that entry ends here and
        // leaves the record as it was.
        default: break;
    }
}
// One call of the state hook: which entry was told, the change it was told of, and the state the
// player held at that moment. Stored is what shows whether the hook ran before or after the new
// state was written.
struct StateChange {
    std::int32_t SubValue;
    State Previous, Next, Stored;
    bool operator==(const StateChange&) const = default;
};
// Behaviours are registered once and their hooks are const, so what they see is gathered here; a
// test clears it before the call it observes.
std::vector<StateChange> gStateChanges;

// SubValue 5 on the victim's side: the entry kills its owner with a second hit (once), which
// releases the buff list in the middle of the first hit's buff walk.
class RateBuff : public Sim::Buff {
public:
    void OnDamageTaken(Sim::Frame& f, Sim::CharacterBuff& b, Sim::DamageInfo& d) const override {
        if (b.SubValue == 5) {
            // Must be cleared before the nested hit. That hit walks the same victim's entries,
            // comes to this one again and would otherwise start another hit without end.
            b.SubValue = 0;
            // The death inside this call releases the list that holds b, so b is not touched
            // afterwards and the function returns at once. Even halved by a reduction entry,
            // 100000 is far more than the hit points used here.
            if (Sim::Character* owner = f.TryGet<Sim::Character>(b.Target)) Sim::OnDamaged(f, *owner, b.Source, 100000, Sim::SkillType::Unknown);
            return;
        }
        ApplyRate(b, d);
    }
    // Reads the state from the player itself rather than from the arguments, so the record tells
    // what other code would see while the hook runs.
    void OnChangedBattleState(Sim::Frame&, Sim::CharacterBuff& b, Sim::Character&, Sim::Player& p, State previous, State next) const override {
        gStateChanges.push_back({b.SubValue, previous, next, p.BattleData.State});
    }
    void OnDamageDealt(Sim::Frame&, Sim::CharacterBuff& b, Sim::DamageInfo& d) const override { ApplyRate(b, d); }
};
// An existing buff type borrowed as the key for RateBuff. It also needs a row in the buff table,
// which InstallTables adds, because entries without a row are not told of state changes.
constexpr BT kRate = BT::JumpKnockback;
RK_REGISTER_BUFF(RateBuff, kRate);

// A pilot whose OnDead cancels the death.
class Pilot103 : public Sim::Pilots::Base {
public:
    // Setting cancel is the whole effect: the caller reads it back and leaves the character alive.
    // Spawn gives its players another pilot type, so a test has to switch PilotType to get this
    // behaviour.
    void OnDead(Sim::Frame&, Sim::Character&, Sim::Player&, EntityRef, Sim::SkillType, bool& cancel) const override { cancel = true; }
};
RK_REGISTER_PILOT(Pilot103, Sim::PilotType::Zazivurov);

// Counts calls of the shield-break hook, whose lambda captures nothing. Each new DamageMatch sets
// it back to 0.
int gShieldBreaks = 0;

// ---- tables ----

struct Tuning {
    ::BaseRuleType Rule = ::BaseRuleType::BattleRoyale;
    // Members per team. With 1 a player at zero hit points dies at once; with more, a player with
    // a teammate able to fight is knocked down first.
    std::int32_t PlayerCount = 1;
    std::int32_t KillBonusID = 0;  // with an id: kill-bonus rows of that id, so kills are counted
};

// Fills process-wide table slots, so the rows apply to whatever match is in use until the tables
// are cleared or installed again. Values are picked to make the expected results easy to work out
// by hand.
void InstallTables(const Tuning& t) {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = t.Rule;
    rs.PlayerCount = t.PlayerCount;
    rs.KillBonusID = t.KillBonusID;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    // Without an id no kill-bonus table is installed. Tests that expect an exact list of alerts
    // depend on this, since a counted first kill raises an alert of its own.
    if (t.KillBonusID != 0) {
        std::vector<KillBonusTableRow> bonus;
        for (const auto& [damage, hp] : {std::pair{5, 50}, std::pair{10, 100}}) bonus.push_back({t.KillBonusID, damage, hp});
        rk::tables::TableSlot<KillBonusTable>::value = std::make_shared<const KillBonusTable>(std::move(bonus));
    }
    std::vector<ConfigTableRow> configs;
    // Takes the raw fixed-point number, not the decimal value: 6554 is 6554 / 65536 = 0.10001,
    // slightly above a tenth, which shows later when a shield value is rounded up.
    auto config = [&](std::string key, std::int64_t raw) {
        ConfigTableRow r;
        r.ID = std::move(key);
        r.Value.RawFP = raw;
        configs.push_back(r);
    };
    config("KHP_Buff", 32768);             // knocked players take half
    config("ShieldPoint_Grade1", 6554);    // 0.1
    rk::tables::TableSlot<ConfigTable>::value = std::make_shared<const ConfigTable>(std::move(configs));
    LevelBuffTableRow lv;
    lv.Id = 1;
    lv.LevelDifference = -2;               // a victim two levels below its attacker
    lv.LevelDamage.RawFP = 98304;          // takes 1.5 times
    rk::tables::TableSlot<LevelBuffTable>::value = std::make_shared<const LevelBuffTable>(std::vector<LevelBuffTableRow>{lv});
    std::vector<BuffTableRow> buffs;
    // The types left out matter too: ReduceHealing has no row, which the battle-state test uses as
    // its example of an entry that is not told.
    for (BT type : {BT::RestoreHealthFromKill, BT::NewbieResurrection, BT::ContainerDamaged, kRate}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
}

// A match in play with its tables, systems and hook set up, plus short helpers for the tests.
// Tables and hook are global, so work with one DamageMatch at a time: the destructor of any of
// them clears both for the others.
struct DamageMatch : combattest::Match {
    explicit DamageMatch(const Tuning& t = {}) {
        InstallTables(t);
        // Has to come before the first Spawn, because the character system's reaction to an added
        // character is active only once the systems have started.
        frame->InitializeSystems();
        // SetTeam needs this dictionary, so it exists before any character does. The 8 is a
        // starting size; a later test places ten teams.
        frame->Global()->SetTeams(frame->AllocateDictionary<std::int32_t, Sim::Team>(8));
        frame->Global()->GameState = Sim::GameState::Playing;
        // Team results are raised on verified frames only, so the frame counts as verified unless
        // a test switches it off.
        frame->SetVerified(true);
        gShieldBreaks = 0;
        Sim::Robots::SetGuardianShieldBreakedHook([](Sim::Frame&, Sim::Character&) { ++gShieldBreaks; });
    }
    ~DamageMatch() {
        // The hook and the tables outlive the match, so both are taken away here to keep them from
        // reaching the next test.
        Sim::Robots::SetGuardianShieldBreakedHook(nullptr);
        Tables::Clear();
    }

    // A character of the team with hp hit points; a player (config index) when player >= 0.
    EntityRef Spawn(int team, std::int32_t hp = 100, int player = -1, State state = State::Normal,
                    Sim::CharacterType type = Sim::CharacterType::Normal) {
        const EntityRef e = frame->Create();
        Sim::Character c;
        c.Type = type;
        // Added without an entity reference or buff list; the character system's reaction supplies
        // them. The sync test adds its characters before the systems start and has to fill in both
        // by hand.
        frame->Add(e, c);
        frame->Add(e, lockstep::Transform2D{combattest::V(0, 0), FP::Zero});
        Sim::Health h;
        h.Base = h.Max = h.Current = hp;
        frame->Add(e, h);
        // Without a config index the entity gets no player component at all, so P() must not be
        // used on it until a test adds one.
        if (player >= 0) {
            Sim::Player p;
            p.EntityRef = e;
            p.ConfigIndex = player;
            p.PilotLevel = 1;
            p.PilotType = Sim::PilotType::Medusa;
            // Written straight into the record, so a character can start out knocked or dead
            // without any state hook having run.
            p.BattleData.State = state;
            frame->Add(e, p);
        }
        Sim::SetTeam(*frame, C(e), team);
        return e;
    }
    // These helpers look the component up on each call and dereference it unchecked. Call C or H
    // only while the entity still has the component: a destroyed container loses both.
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    Sim::Health& H(EntityRef e) { return *frame->Get<Sim::Health>(e); }
    Sim::Player& P(EntityRef e) { return *frame->Get<Sim::Player>(e); }
    void Hit(EntityRef victim, EntityRef source, std::int32_t value) {
        Sim::OnDamaged(*frame, C(victim), source, value, Sim::SkillType::Unknown);
    }
    // The entity is its own source, which decides who is credited when an entry deals damage. The
    // empty time leaves the entry valid; a time of zero would make it invalid.
    void Buff(EntityRef e, BT type, FP value, std::int32_t subValue = 0) {
        Sim::AddBuff(*frame, C(e), type, e, NullableFP(), value, 1, subValue, 0);
    }
    // Empties the whole queue and keeps the events of one type; the rest are lost. To check two
    // types raised by the same step, take the events once and sort them in a single loop, as some
    // tests below do.
    template <typename E>
    std::vector<E> Raised() {
        std::vector<E> out;
        for (auto& ev : frame->TakeEvents())
            if (ev->Id == E::ID) out.push_back(static_cast<E&>(*ev));
        return out;
    }
};

// ---- the damage record ----

TEST(DamageInfo, FinalAmountFromTheRates) {
    // The two reductions combine as 1 - (1 - max) x (1 - additive), capped at 0.9, and are taken
    // from 1 plus the increase; the bonus is added as whole points. With 0.6 and 0.5 the reduction
    // is 0.8, so 100 becomes 20.
    struct Case {
        std::int64_t Value, Increase, MaxReduction, Additive;
        std::int32_t Bonus, Final;
    };
    const Case cases[] = {
        {100, 0, 0, 0, 0, 100},
        {100, 13107, 32768, 0, 0, 70},   // just under 70 in FP; the raw 655 makes it 70
        {100, 0, 39322, 32768, 0, 20},   // 1 - 0.4 x 0.5 = 0.8
        {100, 0, 62259, 0, 0, 10},       // 0.95 is capped at 0.9
        {100, 0, 0, 0, 5, 105},
        {-30, 0, 0, 0, 0, -30},          // never clamped: a negative amount heals
    };
    for (const Case& c : cases) {
        Sim::DamageInfo d;
        d.Value = FP(static_cast<int>(c.Value));
        d.TotalIncreaseRate = Raw(c.Increase);
        d.MaxReductionRate = Raw(c.MaxReduction);
        d.AdditiveReductionRate = Raw(c.Additive);
        d.BonusValue = c.Bonus;
        EXPECT_EQ(d.GetCalculatedValue(), c.Final) << c.Value << " " << c.Increase << " " << c.MaxReduction;
    }
    // Without the bias the second case would come to 69.
    EXPECT_EQ(((FP::One + Raw(13107) - Raw(32768)) * FP(100)).AsInt(), 69);
}

// ---- the pipeline ----

TEST(Damage, RatesFromBothSidesLevelScalingAndKnockedVictims) {
    // Each row starts from a hit of 100. Increase 0.2 and reduction 0.5 give 70; the level row
    // multiplies that by 1.5 to 105, while a knocked victim takes half of it, 35. With no source
    // the attacker's increase drops out as well, leaving 100 x 0.5 = 50.
    struct Case {
        const char* Name;
        int AttackerLevel, VictimLevel;
        State VictimState;
        bool FromSource;
        std::int32_t Hp;
    };
    const Case cases[] = {
        {"attacker's increase and victim's reduction", 1, 1, State::Normal, true, 1000 - 70},
        {"two levels below the attacker: x 1.5", 3, 1, State::Normal, true, 1000 - 105},
        {"knocked: x (1 - KHP_Buff), no level scaling", 3, 1, State::Knockdown, true, 1000 - 35},
        {"knocked, no source: no KHP_Buff and no attacker", 1, 1, State::Knockdown, false, 1000 - 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DamageMatch m;
        const EntityRef attacker = m.Spawn(1, 1000, 0);
        const EntityRef victim = m.Spawn(2, 1000, 1, c.VictimState);
        // The level difference is victim minus attacker, here 1 - 3 = -2, which matches the one
        // row in the level table.
        m.P(attacker).PilotLevel = static_cast<std::int16_t>(c.AttackerLevel);
        m.P(victim).PilotLevel = static_cast<std::int16_t>(c.VictimLevel);
        m.Buff(attacker, kRate, Raw(13107), 1);
        m.Buff(victim, kRate, Raw(32768), 2);
        m.Hit(victim, c.FromSource ? attacker : EntityRef{}, 100);
        EXPECT_EQ(m.H(victim).Current, c.Hp);
        // A hit on a knocked player lowers its hit points but leaves the last hit source and both
        // damage totals alone. The player who knocked it down therefore keeps the credit.
        const bool knocked = c.VictimState != State::Normal;
        EXPECT_EQ(m.C(victim).LastHitSource, knocked || !c.FromSource ? EntityRef{} : attacker);
        EXPECT_EQ(m.P(attacker).TotalDamage, knocked ? 0 : 1000 - c.Hp);
        EXPECT_EQ(m.P(victim).TotalTakeDamage, knocked ? 0 : 1000 - c.Hp);
        // A hit with a source puts the victim in battle, with the timer at 5; this holds for a
        // knocked victim too.
        if (c.FromSource) {
            EXPECT_TRUE(m.C(victim).InBattle.Value);
            EXPECT_EQ(m.C(victim).InBattleTime, FP(5));
        }
    }
}

// A hit of 40 on 25 hit points counts as 25 for both sides, so overkill does not inflate the
// totals.
TEST(Damage, StatisticsStopAtTheHitPointsLeftAndOnlyPlayingStatesTakeDamage) {
    DamageMatch m;
    const EntityRef a = m.Spawn(1, 1000, 0);
    const EntityRef v = m.Spawn(2, 25, 1);
    m.Spawn(2, 100, 2);  // keeps team 2 in the match
    m.Hit(v, a, 40);
    EXPECT_EQ(m.P(a).TotalDamage, 25);
    EXPECT_EQ(m.P(v).TotalTakeDamage, 25);
    EXPECT_TRUE(m.C(v).IsDead);

    for (auto state : {Sim::GameState::Ready_1, Sim::GameState::Ready_2, Sim::GameState::Finish, Sim::GameState::Result,
                       Sim::GameState::RoundFinish}) {
        // Building n replaces the tables and hook that m relied on, and destroying it clears them,
        // so m is not used again after this loop.
        DamageMatch n;
        const EntityRef x = n.Spawn(1, 100, 0);
        const EntityRef box = n.Spawn(3, 100, -1, State::Normal, Sim::CharacterType::Object);
        n.f().Global()->GameState = state;
        n.Hit(x, EntityRef{}, 10);
        n.Hit(box, EntityRef{}, 10);
        // Of the five states only RoundFinish still lets a player be hurt; in the others the call
        // leaves the 100 hit points untouched.
        EXPECT_EQ(n.H(x).Current, state == Sim::GameState::RoundFinish ? 90 : 100);
        EXPECT_EQ(n.H(box).Current, 90);  // objects in any state
    }
}

TEST(Damage, ShieldsTakeTheHitFirst) {
    struct Case {
        std::int32_t Shield, ShieldAfter, Hp, Breaks;
    };
    // Each hit is 50. A shield of 30 takes 30 and lets 20 through, leaving 80 hit points; one of
    // 50 takes everything yet still counts as broken because it ends at zero; one of 60 keeps 10
    // and does not break.
    for (const Case& c : {Case{30, 0, 80, 1}, Case{50, 0, 100, 1}, Case{60, 10, 100, 0}}) {
        DamageMatch m;
        const EntityRef v = m.Spawn(1, 100, 0);
        m.P(v).Shield = c.Shield;
        m.Hit(v, EntityRef{}, 50);
        EXPECT_EQ(m.P(v).Shield, c.ShieldAfter) << c.Shield;
        EXPECT_EQ(m.H(v).Current, c.Hp) << c.Shield;
        EXPECT_EQ(gShieldBreaks, c.Breaks) << c.Shield;
    }
}

TEST(Damage, ContainersGetOneDamagedBuffAndBreakAtZero) {
    DamageMatch m;
    const EntityRef box = m.Spawn(9, 100, -1, State::Normal, Sim::CharacterType::Object);
    // The Train component makes this object a train container, so it gets the damaged buff and its
    // end lowers the container count.
    m.f().Add(box, Sim::Train{});
    m.f().Global()->TrainContainerNumber = 3;
    // Leaves 60 of 100, still above half, so no damaged buff yet.
    m.Hit(box, EntityRef{}, 40);
    EXPECT_FALSE(Sim::IsBuffExists(m.f(), m.C(box), BT::ContainerDamaged));
    m.Hit(box, EntityRef{}, 10);  // 50 of 100: half
    m.Hit(box, EntityRef{}, 10);
    std::int32_t damaged = 0;
    // Counts the entries instead of asking whether one exists, since a second buff from the third
    // hit would go unnoticed otherwise.
    for (const auto& b : m.f().ResolveList(m.C(box).Buffs()))
        if (b.Type == BT::ContainerDamaged) ++damaged;
    EXPECT_EQ(damaged, 1);
    m.f().TakeEvents();
    m.Hit(box, EntityRef{}, 100);
    EXPECT_FALSE(m.f().Has<Sim::Character>(box));
    EXPECT_FALSE(m.f().Has<Sim::Health>(box));
    EXPECT_EQ(m.f().Global()->TrainContainerNumber, 2);
    EXPECT_EQ(m.Raised<Sim::EventCharacterDestroyEvent>().size(), 1u);
}

// ---- step 19 ----

enum class Outcome { Knockdown, Death, Nothing };

TEST(Damage, KnockdownOrDeathByRuleSetTeammateAndState) {
    struct Case {
        const char* Name;
        std::int32_t PlayerCount;  // per team: above 1 needs the squad system
        bool Teammate;
        State VictimState;
        Outcome Result;
        bool KillHeal;
    };
    // The kill heal is paid once per victim. It comes with the knockdown, so the later death of a
    // knocked victim with a teammate brings none, while a victim that has no fit teammate pays out
    // on death, even from the knocked state. A victim in pre-knockdown cannot be finished.
    const Case cases[] = {
        {"squad, teammate, normal", 2, true, State::Normal, Outcome::Knockdown, true},
        {"squad, teammate, pre-knockdown", 2, true, State::PreKnockdown, Outcome::Nothing, false},
        {"squad, teammate, knockdown", 2, true, State::Knockdown, Outcome::Death, false},
        {"squad, teammate, already dead (forced)", 2, true, State::Dead, Outcome::Death, false},
        {"squad, alone, pre-knockdown", 2, false, State::PreKnockdown, Outcome::Nothing, false},
        {"squad, alone, normal", 2, false, State::Normal, Outcome::Death, true},
        {"squad, alone, knockdown", 2, false, State::Knockdown, Outcome::Death, true},
        {"solo, teammate, normal", 1, true, State::Normal, Outcome::Death, true},
        {"solo, alone, knockdown", 1, false, State::Knockdown, Outcome::Death, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DamageMatch m(Tuning{::BaseRuleType::BattleRoyale, c.PlayerCount});
        const EntityRef killer = m.Spawn(1, 1000, 0);
        // Leaves room for the heal: 1000 x 13108 / 65536 is just over 200, so a paid heal shows as
        // 700 and an unpaid one as 500.
        m.H(killer).Current = 500;
        m.Buff(killer, BT::RestoreHealthFromKill, Raw(13108));  // 0.2 of 1000
        const EntityRef victim = m.Spawn(2, 10, 1, c.VictimState);
        if (c.Teammate) m.Spawn(2, 100, 2);
        m.Spawn(3, 100, -1);  // a third team keeps the match going
        // Set by hand because hits on a knocked victim do not record their source; those rows
        // would otherwise have nobody to credit.
        m.C(victim).LastHitSource = killer;
        m.Hit(victim, killer, 100);
        const bool dead = m.C(victim).IsDead;
        EXPECT_EQ(dead, c.Result == Outcome::Death);
        const State expected = c.Result == Outcome::Knockdown ? State::PreKnockdown
                               : c.Result == Outcome::Death   ? State::Dead
                                                              : c.VictimState;
        EXPECT_EQ(m.P(victim).BattleData.State, expected);
        EXPECT_EQ(m.H(killer).Current, c.KillHeal ? 700 : 500);
    }
}

// A player whose own hit brings it down (the observer leaving play: a damage over time with
// itself as source) earns nothing for it: no killer hooks, kill count, first-kill alert or kill
// heal. The knockdown or death and its events stay.
TEST(Damage, FallingToItsOwnHitEarnsNoKillCredit) {
    struct Case {
        const char* Name;
        std::int32_t PlayerCount;
        bool OwnHit;
        Outcome Result;
        std::int16_t KillCount;  // the killer's, after the hit
        bool FirstKill;
    };
    const Case cases[] = {
        {"solo, killed by another", 1, false, Outcome::Death, 1, true},
        {"solo, its own hit", 1, true, Outcome::Death, 0, false},
        {"squad, knocked down by another", 2, false, Outcome::Knockdown, 0, false},
        {"squad, knocked down by its own hit", 2, true, Outcome::Knockdown, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DamageMatch m(Tuning{::BaseRuleType::BattleRoyale, c.PlayerCount, 1});
        const EntityRef other = m.Spawn(1, 1000, 0);
        const EntityRef victim = m.Spawn(2, 1000, 1);
        m.Spawn(2, 100, 2);   // a teammate: a knockdown in squads
        m.Spawn(3, 100, -1);  // a third team keeps the match going
        // Both carry the heal buff, so a heal wrongly paid to a victim of its own hit would show
        // up in its hit points.
        for (const EntityRef e : {other, victim}) {
            m.H(e).Current = 500;
            m.Buff(e, BT::RestoreHealthFromKill, Raw(13108));  // 0.2 of 1000
        }
        // Set after the loop, which gave the victim 500. Its own hit of 100 then ends at 10 - 100
        // = -90; a kill heal of 200 would have lifted that to 110.
        m.H(victim).Current = 10;
        const EntityRef killer = c.OwnHit ? victim : other;
        m.f().TakeEvents();
        m.Hit(victim, killer, 100);
        EXPECT_EQ(m.C(victim).IsDead.Value != 0, c.Result == Outcome::Death);
        EXPECT_EQ(m.P(killer).KillCount, c.KillCount);
        EXPECT_EQ(m.f().Global()->CompleteFirstKill.Value != 0, c.FirstKill);
        std::vector<Sim::AlertType> alerts;
        std::size_t destroyed = 0;
        // One pass collects both event types, because taking the events empties the queue.
        for (auto& ev : m.f().TakeEvents()) {
            if (ev->Id == Sim::EventAlertEvent::ID) alerts.push_back(static_cast<Sim::EventAlertEvent&>(*ev).AlertType);
            if (ev->Id == Sim::EventCharacterDestroyEvent::ID) ++destroyed;
        }
        EXPECT_EQ(std::count(alerts.begin(), alerts.end(), Sim::AlertType::FirstKill), c.FirstKill ? 1 : 0);
        EXPECT_EQ(destroyed, c.Result == Outcome::Death ? 1u : 0u);
        if (c.Result == Outcome::Knockdown) {
            EXPECT_EQ(m.P(victim).BattleData.State, State::PreKnockdown);
            // The kill heal: the other killer's 500 + 200; a victim of its own hit stays below 1.
            if (c.OwnHit)
                EXPECT_EQ(m.H(victim).Current, -90);
            else
                EXPECT_EQ(m.H(other).Current, 700);
        }
    }
}

// Two ways to survive a deadly hit in a solo match. The resurrection buff leaves 1 hit point and
// marks itself used with SubValue 1. The cancelling pilot keeps its negative hit points, 10 - 30 =
// -20, and its Normal state, though the down event is still raised once.
TEST(Damage, LastMomentResurrectionAndACancellingDeathHook) {
    DamageMatch m;
    const EntityRef v = m.Spawn(1, 10, 0);
    m.Spawn(2, 10, 1);
    m.Buff(v, BT::NewbieResurrection, FP::Zero);
    m.Hit(v, EntityRef{}, 50);
    EXPECT_EQ(m.H(v).Current, 1);
    EXPECT_FALSE(m.C(v).IsDead);
    Sim::CharacterBuff* newbie = nullptr;
    // Stops the test on failure, as the pointer it fills is dereferenced next.
    ASSERT_TRUE(Sim::TryGetBuff(m.f(), m.C(v), BT::NewbieResurrection, newbie));
    EXPECT_EQ(newbie->SubValue, 1);

    const EntityRef w = m.Spawn(3, 10, 2);
    m.P(w).PilotType = Sim::PilotType::Zazivurov;  // its OnDead cancels
    m.f().TakeEvents();
    m.Hit(w, EntityRef{}, 30);
    EXPECT_FALSE(m.C(w).IsDead);
    EXPECT_EQ(m.H(w).Current, -20);
    EXPECT_EQ(m.P(w).BattleData.State, State::Normal);
    EXPECT_EQ(m.Raised<Sim::EventPlayerDownEvent>().size(), 1u);
}

TEST(Damage, AHookThatKillsInTheBuffWalkEndsTheWalkCleanly) {
    DamageMatch m;
    const EntityRef a = m.Spawn(1, 100, 0);
    const EntityRef v = m.Spawn(2, 100, 1);
    m.Spawn(3, 100, 2);
    // The killing entry sits between two ordinary ones, so whichever way the list is walked, an
    // entry is still waiting when the list is released.
    m.Buff(v, kRate, Raw(32768), 2);
    m.Buff(v, kRate, FP::Zero, 5);  // last: runs first, kills
    m.Buff(v, kRate, Raw(32768), 2);
    m.Hit(v, a, 10);
    EXPECT_TRUE(m.C(v).IsDead);
    EXPECT_EQ(m.C(v).BuffsPtr.Ptr, 0);
    // The killing hit (from the entry's source, the victim) counts its 100; the first hit stops at
    // the dead victim and counts nothing.
    EXPECT_EQ(m.P(v).TotalTakeDamage, 100);
    EXPECT_EQ(m.P(a).TotalDamage, 0);
}

TEST(Damage, KnockdownEventsAndTheKillOfABleedingVictim) {
    DamageMatch m(Tuning{::BaseRuleType::BattleRoyale, 2});
    const EntityRef a = m.Spawn(1, 100, 0), b = m.Spawn(1, 100, 1);
    const EntityRef v = m.Spawn(2, 10, 2), mate = m.Spawn(2, 100, -1);
    // Spawned without a config index, the teammate has no player component, so one is added and
    // linked to its entity by hand. It is the fit teammate that turns the first hit into a
    // knockdown.
    m.f().Add(mate, Sim::Player{});
    m.P(mate).EntityRef = mate;
    m.f().TakeEvents();
    m.Hit(v, a, 20);
    EXPECT_EQ(m.P(v).BattleData.State, State::PreKnockdown);
    m.Hit(v, a, 1);  // pre-knockdown: nothing further
    // Moves the victim on from pre-knockdown without running the ticks in between. Its hit points
    // are reset too, as the first hit left them at -10.
    m.P(v).BattleData.State = State::Knockdown;
    m.H(v).Current = 30;
    m.Hit(v, b, 100);  // b finishes the knocked victim: the kill stays a's
    EXPECT_TRUE(m.C(v).IsDead);
    EXPECT_EQ(m.P(b).TotalDamage, 0);
    const auto destroyed = m.Raised<Sim::EventCharacterDestroyEvent>();
    ASSERT_EQ(destroyed.size(), 1u);
    // The knockdown hit recorded a as the last source, and the finishing hit on the knocked victim
    // did not replace it.
    EXPECT_EQ(destroyed[0].Source, a);
}

TEST(Damage, AKnockdownSpeaksAndLogsWhileATeammateCanFight) {
    DamageMatch m(Tuning{::BaseRuleType::BattleRoyale, 2});
    const EntityRef a = m.Spawn(1, 100, 0);
    const EntityRef v = m.Spawn(2, 10, 1), mate = m.Spawn(2, 100, 2);
    (void)mate;
    m.f().TakeEvents();
    m.Hit(v, a, 20);
    std::vector<std::string> voices;
    std::vector<Sim::KillLogType> logs;
    for (auto& ev : m.f().TakeEvents()) {
        if (ev->Id == Sim::EventPlayVoiceEvent::ID) voices.push_back(static_cast<Sim::EventPlayVoiceEvent&>(*ev).VoiceKey);
        if (ev->Id == Sim::EventKillLogEvent::ID) logs.push_back(static_cast<Sim::EventKillLogEvent&>(*ev).LogType);
    }
    // Comparing whole lists also proves that the knockdown raises one voice line and one log
    // entry, with no death entry beside it. The key begins with the pilot type that Spawn assigns.
    EXPECT_EQ(voices, std::vector<std::string>{"MedusaKnockdown"});
    EXPECT_EQ(logs, std::vector<Sim::KillLogType>{Sim::KillLogType::Knockdown});
}

TEST(Damage, HalfLeftWhenNinePlayersRemain) {
    DamageMatch m;
    std::vector<EntityRef> players;
    // Ten teams of one player each, so a single death leaves nine players and the HalfLeft alert
    // is the sole one expected.
    for (int i = 0; i < 10; ++i) players.push_back(m.Spawn(i + 1, 10, -1));
    for (EntityRef e : players) {
        m.f().Add(e, Sim::Player{});
        m.P(e).EntityRef = e;
    }
    m.f().TakeEvents();
    m.Hit(players[3], players[0], 10);
    std::vector<Sim::AlertType> alerts;
    for (const auto& e : m.Raised<Sim::EventAlertEvent>()) alerts.push_back(e.AlertType);
    EXPECT_EQ(alerts, std::vector<Sim::AlertType>{Sim::AlertType::HalfLeft});
}

// ---- eliminations ----

TEST(Damage, ThreeSoloTeamsEndTheMatchWithRanks) {
    DamageMatch m;
    m.config.Players[2].UID = 0;  // left out of its team's result
    const EntityRef a = m.Spawn(1, 10, 0), b = m.Spawn(2, 10, 1), c = m.Spawn(3, 10, 2);
    // Run once before the first hit so that every team has a starting rank to be updated from.
    m.f().UpdateTeams();  // the ranks at the start
    m.f().TakeEvents();
    m.Hit(c, a, 10);
    auto results = m.Raised<Sim::EventTeamResult>();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Rank, 3);
    EXPECT_EQ(results[0].Team, 3);
    // The result itself is still raised for the team; only the member whose UID is 0 is missing
    // from it.
    EXPECT_TRUE(results[0].UIDs.empty());
    m.Hit(c, a, 10);  // already dead: nothing
    EXPECT_TRUE(m.f().TakeEvents().empty());

    m.f().SetVerified(false);  // a predicted frame: no team result, the rest as verified
    // Leaves one team standing, which ends the match on a predicted frame as well; just the team
    // results are held back.
    m.Hit(b, a, 10);
    EXPECT_TRUE(m.Raised<Sim::EventTeamResult>().empty());
    EXPECT_EQ(m.f().Global()->GameState, Sim::GameState::Finish);
}

TEST(Damage, EliminationsRaiseShowdownAndTheLastTeamsResults) {
    DamageMatch m;
    const EntityRef a = m.Spawn(1, 10, 0), b = m.Spawn(2, 10, 1), c = m.Spawn(3, 10, 2);
    m.f().UpdateTeams();
    m.f().TakeEvents();
    m.Hit(c, a, 10);
    std::vector<Sim::AlertType> alerts;
    for (const auto& e : m.Raised<Sim::EventAlertEvent>()) alerts.push_back(e.AlertType);
    // The first elimination leaves two teams, which is when Showdown is raised.
    EXPECT_EQ(alerts, std::vector<Sim::AlertType>{Sim::AlertType::Showdown});
    m.Hit(b, a, 10);
    std::vector<std::pair<std::int32_t, std::int32_t>> ranks;
    for (const auto& e : m.Raised<Sim::EventTeamResult>()) ranks.emplace_back(e.Rank, e.Team);
    // The beaten team's result comes before the winner's. The extra parentheses keep the commas
    // inside the braces from being read as further macro arguments.
    EXPECT_EQ(ranks, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 2}, {1, 1}}));
    EXPECT_EQ(m.f().Global()->GameState, Sim::GameState::Finish);
}

// In a round battle the last team standing ends the round, not the match: its number goes into the
// winner list, the state becomes RoundFinish and no team results are raised.
TEST(Damage, RoundBattleRecordsTheRoundAndFinishesIt) {
    DamageMatch m(Tuning{::BaseRuleType::RoundBattle, 1});
    const EntityRef round = m.f().Create();
    Sim::RoundData data;
    // The list is allocated before the component is added, so the stored round data already refers
    // to it.
    data.WinnerRecordsPtr = m.f().AllocateList<std::int32_t>(4);
    m.f().Add(round, data);
    const EntityRef a = m.Spawn(1, 10, 0), b = m.Spawn(2, 10, 1);
    m.f().TakeEvents();
    m.Hit(b, a, 10);
    EXPECT_TRUE(m.Raised<Sim::EventTeamResult>().empty());
    const auto winners = m.f().ResolveList(m.f().TryGetSingleton<Sim::RoundData>()->WinnerRecordsPtr);
    ASSERT_EQ(winners.Count(), 1);
    EXPECT_EQ(winners[0], 1);
    EXPECT_EQ(m.f().Global()->GameState, Sim::GameState::RoundFinish);
}

// ---- healing ----

TEST(Healing, MultipliersEventsAndKnockedPlayers) {
    struct Case {
        const char* Name;
        std::vector<std::pair<BT, std::int64_t>> Buffs;
        std::int32_t Healed;
    };
    // The largest reduction is taken from 1, a stone adds 0.2, and the result does not fall below
    // 0.1. So 1 - 0.5 heals 50 of 100, 1 - 0.5 + 0.2 heals 70, and 1 - 1.5 is held at 0.1 and
    // heals 10.
    const Case cases[] = {
        {"reductions 0.3 and 0.5: the largest counts", {{BT::ReduceHealing, 19661}, {BT::ReduceHealing, 32768}}, 50},
        {"with a stone 203", {{BT::ReduceHealing, 19661}, {BT::ReduceHealing, 32768}, {Sim::kPowerStone203, 0}}, 70},
        {"reduction 1.5: the multiplier stays at 0.1", {{BT::ReduceHealing, 98304}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DamageMatch m;
        const EntityRef e = m.Spawn(1, 1000, 0);
        m.H(e).Current = 100;
        for (const auto& [type, value] : c.Buffs) m.Buff(e, type, Raw(value));
        Sim::OnHealed(m.f(), m.C(e), e, 100, Sim::HealCause::Skill);
        EXPECT_EQ(m.H(e).Current, 100 + c.Healed);
    }
    DamageMatch m;
    const EntityRef full = m.Spawn(1, 100, 0);
    m.f().TakeEvents();
    // At full health nothing is restored and no event is raised.
    Sim::OnHealed(m.f(), m.C(full), full, 30, Sim::HealCause::HealKit);
    EXPECT_TRUE(m.Raised<Sim::EventCharacterHealed>().empty());
    EXPECT_EQ(m.H(full).Current, 100);

    const EntityRef knocked = m.Spawn(2, 100, 1, State::Knockdown);
    m.H(knocked).Current = 40;
    // A knocked player gets no hit points back, yet the event is raised with the amount asked for,
    // so its Value does not prove that health rose.
    Sim::OnHealed(m.f(), m.C(knocked), knocked, 30, Sim::HealCause::HealKit);
    const auto healed = m.Raised<Sim::EventCharacterHealed>();
    ASSERT_EQ(healed.size(), 1u);
    EXPECT_EQ(healed[0].Value, 30);
    EXPECT_EQ(healed[0].CurrentHealth, 40);
    EXPECT_EQ(m.H(knocked).Current, 40);
}

TEST(Healing, ShieldMultiplierCountsEveryStoneAndTheKillHealNeedsItsBuff) {
    DamageMatch m;
    const EntityRef e = m.Spawn(1, 1000, 0);
    m.H(e).Current = 100;
    m.Buff(e, Sim::kPowerStone203, FP::Zero);
    m.Buff(e, Sim::kPowerStone203, FP::Zero);
    // Two stones count twice for the shield, 1 + 2 x 0.2 = 1.4, but once for healing, where 100
    // becomes 120.
    EXPECT_EQ(Sim::GetCalculatedShieldRecoveryMultiplier(m.f(), m.C(e)), Raw(65536 + 2 * 13107));
    Sim::OnHealed(m.f(), m.C(e), e, 100, Sim::HealCause::Skill);
    EXPECT_EQ(m.H(e).Current, 220);  // 1.2 for healing
    m.Buff(e, BT::DecreasingShieldRecover, FP(3));
    // The decrease of 3 outweighs the 1.4, and the multiplier stops at zero instead of turning
    // negative.
    EXPECT_EQ(Sim::GetCalculatedShieldRecoveryMultiplier(m.f(), m.C(e)), FP::Zero);

    const EntityRef victim = m.Spawn(2, 10, 1);
    const EntityRef plain = m.Spawn(3, 1000, 2);
    m.H(plain).Current = 500;
    // Taken before the call so that a heal effect created without any health gain would also be
    // caught.
    const std::int32_t effects = m.f().Global()->Effects.InUse();
    Sim::RestoreHealthFromKill(m.f(), m.C(victim), m.C(plain));
    EXPECT_EQ(m.H(plain).Current, 500);
    EXPECT_EQ(m.f().Global()->Effects.InUse(), effects);
}

// ---- player operations ----

TEST(PlayerOps, ShieldChangesAndConfigRecords) {
    DamageMatch m;
    const EntityRef e = m.Spawn(1, 1000, 0);
    Sim::Player& p = m.P(e);
    p.MaxShield = 100;
    p.Shield = 40;
    m.Buff(e, Sim::kPowerStone203, FP::Zero);  // shield recovery x 1.2
    m.f().TakeEvents();
    Sim::OnShieldRecovery(m.f(), m.P(e), e, 20, true);
    EXPECT_EQ(m.P(e).Shield, 64);  // a partial refill: ceil(20 x 1.2)
    auto healed = m.Raised<Sim::EventPlayerShieldHealed>();
    ASSERT_EQ(healed.size(), 1u);
    EXPECT_EQ(healed[0].Value, 24);
    // The number passed is the new shield value, not a difference: 500 is held to the maximum of
    // 100, and the -5 that follows gives 0 rather than 95.
    Sim::OnShieldChange(m.f(), m.P(e), e, 500, 100, Sim::ShieldChangeCause::Skill);  // filled: not scaled
    EXPECT_EQ(m.P(e).Shield, 100);
    Sim::OnShieldChange(m.f(), m.P(e), e, -5, 100, Sim::ShieldChangeCause::Unknown);
    EXPECT_EQ(m.P(e).Shield, 0);
    m.P(e).BattleData.State = State::Knockdown;
    // A knocked player's shield stays as it is, even when a skill asks for more.
    Sim::OnShieldChange(m.f(), m.P(e), e, 50, 100, Sim::ShieldChangeCause::Skill);
    EXPECT_EQ(m.P(e).Shield, 0);

    EXPECT_EQ(Sim::GetPlayerConfig(m.f(), m.P(e))->UID, m.config.Players[0].UID);
    // An index outside the player list, above or below, gives an empty result, so callers must
    // test it before use.
    m.P(e).ConfigIndex = 7;
    EXPECT_FALSE(Sim::GetPlayerConfig(m.f(), m.P(e)).has_value());
    m.P(e).ConfigIndex = -1;
    EXPECT_FALSE(Sim::GetPlayerConfig(m.f(), m.P(e)).has_value());
    EXPECT_EQ(Sim::Configs::GetShieldValue(0, 5000), 0);
    // 6554 x 5000 / 65536 = 500.03, which rounds up to 501.
    EXPECT_EQ(Sim::Configs::GetShieldValue(1, 5000), 501);  // ceil(raw 6554 x 5000)
    // Forgets what has been reported so far; a message already logged by an earlier test would
    // otherwise be held back and the count below would be 0.
    Sim::Diagnostics::ResetLogOnce();
    rk::LogCapture log;
    EXPECT_EQ(Sim::Configs::GetShieldValue(3, 5000), 0);  // a missing key reads 0
    EXPECT_EQ(Sim::Configs::GetShieldValue(3, 5000), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(PlayerOps, BattleStateTeamsAndKnockdown) {
    DamageMatch m;
    const EntityRef a = m.Spawn(1, 100, 0), b = m.Spawn(1, 100, 1, State::Knockdown);
    EXPECT_TRUE(Sim::IsKnockdown(m.P(b)));
    EXPECT_FALSE(Sim::IsKnockdown(m.P(a)));
    // The answer is true when at least one counted member can fight, and the flag decides whether
    // the asking player counts. Without itself, a has just the knocked b, so false; with itself,
    // true.
    EXPECT_FALSE(Sim::CanBattleAllTeamMembers(m.f(), m.P(a), false));
    EXPECT_TRUE(Sim::CanBattleAllTeamMembers(m.f(), m.P(a), true));
    EXPECT_TRUE(Sim::CanBattleAllTeamMembers(m.f(), m.P(b), false));
    Sim::EnterBattleState(m.f(), m.P(a), State::PreKnockdown, NullableFP(FP(1)));
    EXPECT_EQ(m.P(a).BattleData.State, State::PreKnockdown);
    EXPECT_EQ(m.P(a).BattleData.StateTime, NullableFP(FP(1)));
    // Pre-knockdown already counts as unable to fight, so b has nobody left.
    EXPECT_FALSE(Sim::CanBattleAllTeamMembers(m.f(), m.P(b), false));
}

TEST(PlayerOps, EnterBattleStateTellsTheValidEntriesBeforeStoring) {
    DamageMatch m;
    const EntityRef e = m.Spawn(1, 100, 0);
    m.Buff(e, kRate, FP::Zero, 1);
    Sim::AddBuff(m.f(), m.C(e), kRate, e, NullableFP(FP::Zero), FP::Zero, 1, 2, 0);  // not valid: not told
    m.Buff(e, kRate, FP::Zero, 3);
    m.Buff(e, BT::ReduceHealing, FP::Zero, 4);  // no row: not told
    gStateChanges.clear();
    Sim::EnterBattleState(m.f(), m.P(e), State::PreKnockdown, NullableFP(FP(1)));
    // Entries are told from the newest to the oldest, so 3 comes before 1, and both still see
    // Normal stored in the player while they run.
    EXPECT_EQ(gStateChanges, (std::vector<StateChange>{{3, State::Normal, State::PreKnockdown, State::Normal},
                                                       {1, State::Normal, State::PreKnockdown, State::Normal}}));
    EXPECT_EQ(m.P(e).BattleData.State, State::PreKnockdown);
}

// ---- over ticks, with roll-backs ----

// Deals 7 to every living character each tick, from the first one's entity.
struct Bleeding : lockstep::SystemBase {
    Bleeding() : SystemBase("Test.Bleeding") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The entities are collected first because a hit can kill and change what the filter is
        // walking over. Each character is then looked up again, as an earlier hit in the same tick
        // may have removed it.
        std::vector<EntityRef> all;
        f.Filter<Sim::Character>().Each([&](EntityRef e, Sim::Character*) { all.push_back(e); });
        for (EntityRef e : all) {
            if (Sim::Character* c = f.TryGet<Sim::Character>(e)) Sim::OnDamaged(f, *c, all.front(), 7, Sim::SkillType::Unknown);
        }
    }
};

TEST(Damage, BleedingOutPassesTheSyncTest) {
    // This test uses the plain Match, which installs no tables, so it installs them here and
    // clears them itself at the end.
    InstallTables({});
    // The list is built in a lambda called on the spot, because unique pointers cannot be copied
    // out of an initializer list.
    combattest::Match m([] {
        std::vector<std::unique_ptr<lockstep::SystemBase>> s;
        s.push_back(std::make_unique<Bleeding>());
        return s;
    }());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    // Sets up the starting state inside the session's own frame rather than in m, so that the
    // ticks and their roll-backs begin from it.
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        f.Global()->GameState = Sim::GameState::Playing;
        for (int i = 0; i < 3; ++i) {
            const EntityRef e = f.Create();
            Sim::Character c;  // the character system's reaction starts with the systems, after this
            c.EntityRef = e;
            c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
            f.Add(e, c);
            Sim::Health h;
            // Hit points of 40, 70 and 100. At 7 a tick the first falls on its 6th hit (42) and
            // the second on its 10th (70), which leaves one team and ends the match well within
            // the 30 ticks.
            h.Max = h.Current = h.Base = 40 + 30 * i;
            f.Add(e, h);
            Sim::Player p;
            p.EntityRef = e;
            p.ConfigIndex = i;
            f.Add(e, p);
            Sim::SetTeam(f, *f.TryGet<Sim::Character>(e), i + 1);
            Sim::AddBuff(f, *f.TryGet<Sim::Character>(e), BT::ReduceHealing, e, NullableFP(FP(9)), FP::Zero, 1, 0, 0);
        }
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    for (int t = 0; t < 30; ++t) {
        // Every player needs an input for each tick before it is run; these are blank, so the
        // bleeding alone drives the match.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
    }
    // The message is evaluated only when the check fails, which is exactly when the optional holds
    // a value to dereference.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    std::int32_t dead = 0;
    // Counts without culling so that characters left out of the ordinary filter are included.
    f.FilterWithoutCulling<Sim::Character>().Each([&](EntityRef, Sim::Character* c) { dead += c->IsDead ? 1 : 0; });
    EXPECT_GE(dead, 2);
    EXPECT_EQ(f.Global()->GameState, Sim::GameState::Finish);
    Tables::Clear();
}

}  // namespace

}  // namespace character_damage_test
