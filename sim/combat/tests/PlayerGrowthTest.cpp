// Player growth: knockdown hit points, skill points, power stones, ascension, and the kill bonus.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PlayerGrowth.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/tests/CombatFixture.h"
#include "tables/BuffTables.h"
#include "tables/ConfigTable.h"
#include "tables/GrowthTables.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace player_growth_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using BT = Sim::CharacterBuffType;

FP Raw(std::int64_t r) { return FP::FromRaw(r); }
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// Replaces the whole configuration table, so keys from an earlier call are gone and a test must
// pass every key it needs in one call. Values are raw fixed-point numbers, 65536 for 1. The table
// sits in a global slot that the GrowthMatch destructor clears.
void InstallConfig(std::vector<std::pair<std::string, std::int64_t>> values) {
    std::vector<ConfigTableRow> rows;
    for (auto& [key, raw] : values) {
        ConfigTableRow r;
        r.ID = key;
        r.Value.RawFP = raw;
        rows.push_back(r);
    }
    rk::tables::TableSlot<ConfigTable>::value = std::make_shared<const ConfigTable>(std::move(rows));
}

// A match in the playing state with one rule set installed. The rule set is put in its slot before
// the systems are initialized, and the team dictionary is allocated before the first Spawn, which
// assigns a team.
struct GrowthMatch : combattest::Match {
    GrowthMatch() {
        RuleSetTableRow rs;
        rs.RuleSetID = 1;
        rs.BaseRule = ::BaseRuleType::BattleRoyale;
        rs.PlayerCount = 1;
        // This ID ties the match to the kill bonus rows; the kill bonus test gives its rows the
        // same ID, 1.
        rs.KillBonusID = 1;
        rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
        frame->InitializeSystems();
        frame->Global()->SetTeams(frame->AllocateDictionary<std::int32_t, Sim::Team>(8));
        frame->Global()->GameState = Sim::GameState::Playing;
    }
    // The table slots are global and would otherwise carry this test's rows into the next one.
    ~GrowthMatch() { Tables::Clear(); }

    // A player of the configuration's record index with a character and hit points.
    EntityRef Spawn(int config, std::int32_t hp = 100) {
        // The components go in before SetTeam, which needs the character already stored in the
        // frame. Base, Max and Current hit points start equal, so a test that wants a wounded
        // player lowers Current afterwards. Teams are numbered from 1: configuration index 0 gives
        // team 1.
        const EntityRef e = frame->Create();
        frame->Add(e, Sim::Character{});
        frame->Add(e, lockstep::Transform2D{V(config, 0), FP::Zero});
        Sim::Health h;
        h.Base = h.Max = h.Current = hp;
        frame->Add(e, h);
        Sim::Player p;
        p.EntityRef = e;
        p.ConfigIndex = config;
        p.PilotLevel = 1;
        p.PilotType = Sim::PilotType::Medusa;
        frame->Add(e, p);
        Sim::SetTeam(*frame, C(e), config + 1);
        return e;
    }
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    Sim::Player& P(EntityRef e) { return *frame->Get<Sim::Player>(e); }
    Sim::Health& H(EntityRef e) { return *frame->Get<Sim::Health>(e); }
    // Returns copies in list order. If the character's list cannot be resolved, the result is
    // empty, so a test can compare a player without buffs in the same way as one with them.
    std::vector<Sim::CharacterBuff> Buffs(EntityRef e) {
        std::vector<Sim::CharacterBuff> out;
        lockstep::HeapList<Sim::CharacterBuff> list;
        if (frame->TryResolveList(C(e).BuffsPtr, list))
            for (std::int32_t i = 0; i < list.Count(); ++i) out.push_back(list[i]);
        return out;
    }
    template <typename E>
    std::vector<E> Raised() {
        std::vector<E> out;
        for (auto& ev : frame->TakeEvents())
            if (ev->Id == E::ID) out.push_back(static_cast<E&>(*ev));
        return out;
    }
};

// Captures the information lines written while it lives.
struct InfoLines {
    // The sink installed here holds a pointer to this object, so the object must stay where it was
    // built until its destructor has put the former sink back. Lines of other levels are dropped
    // while it lives.
    std::vector<std::string> Lines;
    rk::Log::Sink previous;
    rk::LogLevel level;
    // The level is saved first and then set to Info, so that information lines reach the sink
    // whatever level was in force.
    InfoLines() : level(rk::Log::Level()) {
        rk::Log::SetLevel(rk::LogLevel::Info);
        previous = rk::Log::SetSink([this](rk::LogLevel l, std::string_view text) {
            if (l == rk::LogLevel::Info) Lines.emplace_back(text);
        });
    }
    ~InfoLines() {
        // The former sink returns before Lines is destroyed, so a later log line cannot be written
        // into a dead vector.
        rk::Log::SetSink(previous);
        rk::Log::SetLevel(level);
    }
};

// ---- knockdown hit points ----

TEST(PlayerGrowth, KnockdownHitPoints) {
    struct Case {
        std::int64_t Default, PerLevel;  // raw
        std::int16_t Level;
        std::int32_t Expected;
    };
    // The value is KHP_Default times (1 + KHP_Lv) to the power of (level - 1), cut to a whole
    // number at the end. With 100 and 0.5, level 3 gives 100 x 1.5 x 1.5 = 225. With 1000 and 1.0,
    // level 22 gives 1000 x 2^21 = 2097152000, which still fits, and level 23 would give twice
    // that and is held at the 32-bit maximum. A negative default saturates at the minimum, and a
    // default of 0 stays 0 at the highest level.
    const Case cases[] = {
        {100 << 16, 32768, 1, 100},
        {100 << 16, 32768, 2, 150},
        {100 << 16, 32768, 3, 225},
        {100 << 16, 32768, 0, 100},                 // below level 1: KHP_Default itself
        {100 << 16, 32768, -3, 100},
        {6602752, 32768, 1, 100},                   // 100.75: the whole part
        {6602752, 32768, 2, 151},                   // floor(151.125)
        {100 << 16, -65536, 3, 0},                  // a growth of 0 stays 0
        {1000 << 16, 65536, 21, 1048576000},        // results that fit are unchanged
        {1000 << 16, 65536, 22, 2097152000},
        {1000 << 16, 65536, 23, kMax32},            // past the 32-bit range: saturated
        {100 << 16, 32768, 32767, kMax32},          // a level from damaged configuration
        {-(100 << 16), 65536, 32767, kMin32},
        {0, 65536, 32767, 0},
    };
    GrowthMatch m;
    const EntityRef e = m.Spawn(0);
    for (const Case& c : cases) {
        // The table is replaced for each case while the player stays the same, so the expected
        // values hold only if the function looks up both keys at each call.
        InstallConfig({{"KHP_Default", c.Default}, {"KHP_Lv", c.PerLevel}});
        m.P(e).PilotLevel = c.Level;
        EXPECT_EQ(Sim::GetKnockdownHitPoint(m.P(e)), c.Expected) << c.Default << " x " << c.PerLevel << " at " << c.Level;
    }
}

// ---- skill points ----

TEST(PlayerGrowth, UpgradeSkillSpendsAPointOnTheLowerPilotSkill) {
    struct Case {
        std::int16_t Grade1, Grade2, Points;
        std::int16_t After1, After2, PointsAfter;
    };
    // Grades stop at 4. The lower skill gains the grade and one point is paid for it; when nothing
    // can be raised the point stays. A negative number of points counts as none and is not
    // changed.
    const Case cases[] = {
        {2, 2, 1, 3, 2, 0},  // a tie goes to the first
        {4, 3, 1, 4, 4, 0},
        {3, 4, 2, 4, 4, 1},
        {1, 0, 1, 1, 1, 0},
        {4, 4, 1, 4, 4, 1},  // both at the most: the point is kept
        {2, 2, 0, 2, 2, 0},  // no point
        {2, 2, -1, 2, 2, -1},
    };
    GrowthMatch m;
    const EntityRef e = m.Spawn(0);
    for (const Case& c : cases) {
        Sim::Player& p = m.P(e);
        p.PilotSkill1.Grade = c.Grade1;
        p.PilotSkill2.Grade = c.Grade2;
        p.SkillPoints = c.Points;
        // A copy of the random state from before the call. In lockstep play the machines must draw
        // the same numbers in the same order, so an extra draw matters even if its result is
        // thrown away.
        const lockstep::RNGSession rng = m.f().Global()->RngSession;
        Sim::UpgradeSkill(m.f(), p);
        EXPECT_EQ(p.PilotSkill1.Grade, c.After1) << c.Grade1 << "," << c.Grade2;
        EXPECT_EQ(p.PilotSkill2.Grade, c.After2) << c.Grade1 << "," << c.Grade2;
        EXPECT_EQ(p.SkillPoints, c.PointsAfter);
        EXPECT_TRUE(m.f().Global()->RngSession == rng);  // no draw unless both are at grade 0
    }
}

TEST(PlayerGrowth, UpgradeSkillFromNothingDrawsWhichOne) {
    GrowthMatch m;
    const EntityRef e = m.Spawn(0);
    int second = 0;
    for (int i = 0; i < 24; ++i) {
        Sim::Player& p = m.P(e);
        p.PilotSkill1.Grade = p.PilotSkill2.Grade = 0;
        p.SkillPoints = 1;
        // The draw is made on a copy first, which both predicts the choice and moves the copy on
        // by one step. The match's state must equal the copy after the call, so a second draw or
        // another kind of draw would show.
        lockstep::RNGSession expected = m.f().Global()->RngSession;
        const bool pickSecond = expected.NextInclusive(0, 1) == 1;  // one inclusive draw, 1 for the second
        Sim::UpgradeSkill(m.f(), p);
        EXPECT_TRUE(m.f().Global()->RngSession == expected);
        EXPECT_EQ(p.PilotSkill1.Grade, pickSecond ? 0 : 1);
        EXPECT_EQ(p.PilotSkill2.Grade, pickSecond ? 1 : 0);
        EXPECT_EQ(p.SkillPoints, 0);
        second += pickSecond ? 1 : 0;
    }
    // The random state carries over from round to round, so the 24 draws follow one another in the
    // sequence. A choice stuck on one skill would give 0 or 24 here.
    EXPECT_GT(second, 0);
    EXPECT_LT(second, 24);
}

// ---- power stones ----

TEST(PlayerGrowth, PowerStones) {
    struct Case {
        const char* Name;
        std::optional<std::vector<std::int32_t>> Stones;
        int ConfigIndex;
        std::vector<std::int32_t> BuffTypes;
        std::int64_t CooldownRaw;  // HealKitCooldownTime after, from 5.0
        std::int16_t Points, Kits;
    };
    // A stone's buff type is 2000000 plus its number, and buffs are added in slot order, repeats
    // included. Stone 204 also takes 2 off the heal kit cooldown: two of them bring 5 down to 1,
    // one brings it to 3. Stone 302 gives a skill point and a heal kit instead of a buff. A 0 is
    // an empty slot and is skipped without ending the walk.
    const Case cases[] = {
        {"[204, 204]", std::vector<std::int32_t>{204, 204}, 0, {2000204, 2000204}, 1 << 16, 0, 0},
        {"302: a point and a kit, no buff", std::vector<std::int32_t>{302}, 0, {}, 5 << 16, 1, 1},
        {"in order", std::vector<std::int32_t>{203, 302, 101}, 0, {2000203, 2000101}, 5 << 16, 1, 1},
        {"the default three empty slots", std::vector<std::int32_t>{0, 0, 0}, 0, {}, 5 << 16, 0, 0},
        {"an empty slot between stones", std::vector<std::int32_t>{204, 0, 101}, 0, {2000204, 2000101}, 3 << 16, 0, 0},
        {"no stone list", std::nullopt, 0, {}, 5 << 16, 0, 0},
        {"outside the configuration", std::vector<std::int32_t>{204}, 7, {}, 5 << 16, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GrowthMatch m;
        m.config.Players[0].PowerStones = c.Stones;
        const EntityRef e = m.Spawn(0);
        // The index is changed only after Spawn, so the player is otherwise the same in each case.
        // With 7 there is no matching configuration record, and the stones of record 0 must not be
        // used in its place.
        m.P(e).ConfigIndex = c.ConfigIndex;
        m.P(e).HealKitCooldownTime = FP(5);
        Sim::ApplyPowerStoneBuffs(m.f(), m.P(e));
        std::vector<std::int32_t> types;
        for (const auto& b : m.Buffs(e)) {
            types.push_back(static_cast<std::int32_t>(b.Type));
            // Stone buffs have no end time, carry no value and belong to no skill (-1); the player
            // is their source.
            EXPECT_FALSE(b.Time.HasValue());
            EXPECT_EQ(b.Value, FP::Zero);
            EXPECT_EQ(b.SkillID, -1);
            EXPECT_EQ(b.Source, e);
        }
        EXPECT_EQ(types, c.BuffTypes);
        EXPECT_EQ(m.P(e).HealKitCooldownTime, Raw(c.CooldownRaw));
        EXPECT_EQ(m.P(e).SkillPoints, c.Points);
        EXPECT_EQ(m.P(e).HealKitCount, c.Kits);
    }
}

// ---- ascension ----

void InstallAscension() {
    // Only Medusa gets a pilot row, and it points to group 2. The rows of the two groups are mixed
    // and the types are out of order, so a test can tell whether rows are picked by group and in
    // table order rather than by type.
    PilotTableRow pilot;
    pilot.UnitId = static_cast<std::int32_t>(Sim::PilotType::Medusa);
    pilot.AscensionGroupId = 2;
    rk::tables::TableSlot<PilotTable>::value = std::make_shared<const PilotTable>(std::vector<PilotTableRow>{pilot});
    std::vector<AscensionGroupTableRow> rows;
    const std::int32_t spec[][3] = {{2, 1, 5}, {1, 2, 30}, {2, 3, 10}, {2, 1001, 0}, {2, 2, 20}, {2, 7, 40}, {2, 1003, 0}};
    for (const auto& [group, type, value] : spec) {
        AscensionGroupTableRow r;
        r.Group = group;
        r.AscensionTypeId = type;
        r.Value = value;
        rows.push_back(r);
    }
    rk::tables::TableSlot<AscensionGroupTable>::value = std::make_shared<const AscensionGroupTable>(std::move(rows));
}

TEST(PlayerGrowth, AscensionBuffs) {
    struct Buff {
        std::int32_t Type;
        std::int64_t ValueRaw;
        bool operator==(const Buff&) const = default;
    };
    struct Case {
        const char* Name;
        bool Super;
        std::int32_t Level;
        Sim::PilotType Pilot;
        std::vector<Buff> Buffs;
        const char* Log;  // part of the information line; null: none
    };
    // The level is the number of the group's rows that count, taken in table order. Types 1, 2 and
    // 3 become buffs 1000006, 1000007 and 1000008 with the percentage as a fraction: 5 % is 3276.8
    // in raw units, cut to 3276. Types 1001 and 1003 share buff 1000005, whose value is the type
    // number, so the later one replaces the earlier. The buffs come out in a fixed order with the
    // visual last, although type 2 stands after 1001 in the table. Type 7 adds no buff.
    const Case cases[] = {
        {"level 3: the group's first three rows", true, 3, Sim::PilotType::Medusa, {{1000006, 3276}, {1000008, 6553}, {1000005, 1001 << 16}},
         "AscensionLevel: 3, increaseDamageValue: "},
        {"a level above the rows: all of them, the last visual wins", true, 9, Sim::PilotType::Medusa,
         {{1000006, 3276}, {1000007, 13107}, {1000008, 6553}, {1000005, 1003 << 16}}, "AscensionLevel: 9"},
        {"level 0: no buff, still logged", true, 0, Sim::PilotType::Medusa, {}, "AscensionLevel: 0"},
        {"not a super pilot", false, 3, Sim::PilotType::Medusa, {}, nullptr},
        {"negative level", true, -1, Sim::PilotType::Medusa, {}, nullptr},
        {"pilot without a row: group 1", true, 1, Sim::PilotType::Frank, {{1000007, 19660}}, "Unable to find pilot for Frank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GrowthMatch m;
        InstallAscension();
        m.config.Players[0].IsSuperRakmoor = c.Super;
        m.config.Players[0].AscensionLevel = c.Level;
        const EntityRef e = m.Spawn(0);
        // Spawn always makes a Medusa, so the type is replaced here, before the buffs are applied.
        // Frank has no pilot row and falls back to group 1, whose single row of 30 % gives raw
        // 19660.
        m.P(e).PilotType = c.Pilot;
        // The capture starts after the player is set up, so it holds only what the call under test
        // writes.
        const InfoLines log;
        Sim::ApplyAscensionBuffs(m.f(), m.P(e));
        std::vector<Buff> buffs;
        for (const auto& b : m.Buffs(e)) {
            buffs.push_back({static_cast<std::int32_t>(b.Type), b.Value.RawValue});
            EXPECT_FALSE(b.Time.HasValue());
            EXPECT_EQ(b.SkillID, -1);
            EXPECT_EQ(b.Source, e);
        }
        EXPECT_EQ(buffs, c.Buffs);
        bool logged = false;
        for (const auto& line : log.Lines) logged = logged || (c.Log && line.find(c.Log) != std::string::npos);
        EXPECT_EQ(logged, c.Log != nullptr);
        if (!c.Log) {
            // A case without an expected line must write no information line whatsoever, not
            // merely lack a certain text.
            EXPECT_TRUE(log.Lines.empty());
        }
    }
}

// ---- the kill bonus ----

TEST(PlayerGrowth, KillBonusStacksHitPointsAndShield) {
    struct Case {
        const char* Name;
        bool FirstKillDone;
        std::int16_t KillBonus, KillCount;
        std::int32_t Current;  // of Max 100, Base 100
        std::int16_t BonusAfter;
        std::int32_t MaxAfter, CurrentAfter, MaxShieldAfter, ShieldAfter;
        std::vector<Sim::AlertType> Alerts;
        std::size_t PowerUps;
        std::int64_t DamageRaw;  // of the kill-bonus damage buff; -1: none
    };
    // With one stack, row 1 gives Max 100 + floor(100 x 50 x raw 655) = 149, since 655 is slightly
    // less than a hundredth. Half health becomes 74.5 and is cut to 74, while half of the shield
    // of 15 is 7.5 and becomes 8. Stacks stop at 5, so the first kill adds only one to 4, and a
    // stack count beyond the three rows uses the last row: 15 x 655 = 9825. The third kill raises
    // MultiKills3.
    const Case cases[] = {
        // Two stacks: row 2 (+100 %, +10 %): Max 100 + floor(100 x 100 x raw 655) = 199; half
        // health stays half (truncated); the shield 5 of 10 stays half of the new 20.
        {"the match's first kill counts twice", false, 0, 0, 50, 2, 199, 99, 20, 10, {Sim::AlertType::FirstKill}, 1, 6550},
        {"a later kill counts once", true, 0, 0, 50, 1, 149, 74, 15, 8, {}, 1, 3275},
        {"at 4 stacks the first kill gains one; full health goes to the new Max", false, 4, 0, 100, 5, 249, 249, 25, 13,
         {Sim::AlertType::FirstKill}, 1, 9825},
        {"at 5 stacks: counted and alerted, nothing else", true, 5, 2, 50, 5, 100, 50, 10, 5, {Sim::AlertType::MultiKills3}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GrowthMatch m;
        // With shield level 1 the new maximum shield matches a tenth of the new Max: 14.9 gives
        // 15, 19.9 gives 20 and 24.9 gives 25.
        InstallConfig({{"ShieldPoint_Grade1", 6554}});  // 0.1
        std::vector<KillBonusTableRow> rows;
        // The pairs are damage and hit points in percent, and the row's position is its stack
        // count.
        for (const auto& [damage, hp] : {std::pair{5, 50}, std::pair{10, 100}, std::pair{15, 150}}) rows.push_back({1, damage, hp});
        rk::tables::TableSlot<KillBonusTable>::value = std::make_shared<const KillBonusTable>(std::move(rows));
        m.f().Global()->CompleteFirstKill = c.FirstKillDone;
        const EntityRef e = m.Spawn(0);
        Sim::Player& p = m.P(e);
        // The stacks are set without the buff and hit points that go with them. In the case that
        // starts at 5, the unchanged Max of 100 and the missing damage buff therefore show that
        // nothing was worked out again.
        p.KillBonus = c.KillBonus;
        p.KillCount = c.KillCount;
        p.ShieldLevel = 1;
        p.MaxShield = 10;
        p.Shield = 5;
        m.H(e).Current = c.Current;
        // Drops the events raised while the player was set up, so the counts below come from
        // OnKilled alone.
        m.f().TakeEvents();

        Sim::OnKilled(m.f(), m.P(e));
        EXPECT_EQ(m.P(e).KillCount, c.KillCount + 1);
        EXPECT_EQ(m.P(e).KillBonus, c.BonusAfter);
        // The mark is set after a kill in each case, whether this kill was the first or not.
        EXPECT_TRUE(m.f().Global()->CompleteFirstKill.Value);
        EXPECT_EQ(m.H(e).Max, c.MaxAfter);
        EXPECT_EQ(m.H(e).Current, c.CurrentAfter);
        EXPECT_EQ(m.P(e).MaxShield, c.MaxShieldAfter);
        EXPECT_EQ(m.P(e).Shield, c.ShieldAfter);
        Sim::CharacterBuff* bonus = nullptr;
        const bool hasBonus = Sim::TryGetBuff(m.f(), m.C(e), BT::BonusDamageByKillBonus, bonus);
        EXPECT_EQ(hasBonus, c.DamageRaw >= 0);
        if (hasBonus) {
            EXPECT_EQ(bonus->Value, Raw(c.DamageRaw));
        }

        std::vector<Sim::AlertType> alerts;
        std::size_t powerUps = 0;
        std::int32_t healed = 0;
        for (auto& ev : m.f().TakeEvents()) {
            if (ev->Id == Sim::EventAlertEvent::ID) alerts.push_back(static_cast<Sim::EventAlertEvent&>(*ev).AlertType);
            if (ev->Id == Sim::EventPowerUp::ID) ++powerUps;
            if (ev->Id == Sim::EventCharacterHealed::ID) healed += static_cast<Sim::EventCharacterHealed&>(*ev).Value;
        }
        EXPECT_EQ(alerts, c.Alerts);
        EXPECT_EQ(powerUps, c.PowerUps);
        // The healing events add up to the gain in shield and health together. In the first case
        // that is (10 + 99) - (50 + 5) = 54.
        EXPECT_EQ(healed, c.PowerUps ? (c.ShieldAfter + c.CurrentAfter) - (c.Current + 5) : 0);
    }
}

}  // namespace

}  // namespace player_growth_test
