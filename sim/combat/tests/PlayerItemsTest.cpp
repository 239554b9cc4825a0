/*
 * Checks pickups, heal kits, shields, buff boxes, forced death and the bots' search for loot
 * against a small hand-made match. A test builds an ItemMatch, which fills the static table slots
 * and sets up the frame, then spawns players, changes their components directly, calls one Sim
 * function and reads back components, events or buffs. Events gather in a queue that is taken as a
 * whole, so the tests take it once beforehand to drop what the setup raised. The tables, the
 * Speedster hook and its counter are shared by the process, so the tests keep one ItemMatch alive
 * at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Events.h"
#include "tables/BuffTables.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/NpcTables.h"
#include "tables/Tables.h"

namespace player_items_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using BT = Sim::CharacterBuffType;
using IT = Sim::ItemType;
using State = Sim::PlayerBattleState;
using Sim::NullableFP;

// Raw values count in steps of 1/65536: a duration written as 5 * 65536 is read back below as
// FP(5).
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

// Rule set 1 (squads of 3, buff boxes of group 1: a speed-up of 0.3 for 5 s and a player search
// for 8 s); heal kits restore a quarter; shields of grade n are n/8 of the hit points; bot
// difficulty 1 heals, 2 does not.
void InstallTables() {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 3;
    rs.BuffBoxID = 1;
    // The slot is a static that owns the table through a shared_ptr to const, so a later test
    // replaces the whole table and does not edit its rows.
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});

    std::vector<ConfigTableRow> configs;
    auto config = [&](std::string key, std::int64_t raw) {
        ConfigTableRow r;
        r.ID = std::move(key);
        r.Value.RawFP = raw;
        configs.push_back(r);
    };
    // 16384 / 65536 is 0.25, so a player with 800 hit points heals 200.
    config("HealPack_RecoveryRate", 16384);
    // One row for each grade: grade 2 gives 16384, or 0.25, which is 200 of 800 hit points; grade
    // 4 gives 32768, or 0.5, which is 400.
    for (int grade = 1; grade <= 4; ++grade) config("ShieldPoint_Grade" + std::to_string(grade), 8192 * grade);
    rk::tables::TableSlot<ConfigTable>::value = std::make_shared<const ConfigTable>(std::move(configs));

    std::vector<BuffBoxTableRow> boxes;
    auto box = [&](std::int32_t id, BT type, std::int64_t duration, std::int64_t value) {
        BuffBoxTableRow r;
        r.ID = id;
        r.BuffType = static_cast<std::int32_t>(type);
        r.BuffDuration.RawFP = duration;
        r.BuffValue.RawFP = value;
        boxes.push_back(r);
    };
    // 0.3 has no exact fixed-point form: 0.3 * 65536 is 19660.8, rounded up to 19661. The buff box
    // test therefore compares raw values.
    box(1, BT::MoveSpeedUp, 5 * 65536, 19661);
    box(1, BT::PlayerSearch, 8 * 65536, 0);
    box(2, BT::CameraViewScale, 65536, 65536);  // another rule set's box
    rk::tables::TableSlot<BuffBoxTable>::value = std::make_shared<const BuffBoxTable>(std::move(boxes));

    // Raw 32768 is 0.5. The second row leaves HealHP at its default, and the looting test picks it
    // as the difficulty on which a hurt bot ignores a kit it has no room for.
    std::vector<AiDifficultyTableRow> difficulties(2);
    difficulties[0].Id = 1;
    difficulties[0].HealHP.RawFP = 32768;
    difficulties[1].Id = 2;
    rk::tables::TableSlot<AiDifficultyTable>::value = std::make_shared<const AiDifficultyTable>(std::move(difficulties));
}

// Lives outside the fixture because the hook's lambda captures nothing; it keeps its value between
// matches, so the constructor sets it back to 0.
int gSpeedsterItems = 0;

// Adds tables, a playing game state and shortcuts to the base match. The base is built first, so
// frame and config exist when this constructor runs, and it is destroyed last, after the tables
// and the hook are gone. Two of these alive at once would disturb each other, as the first to be
// destroyed unsets the hook for both.
struct ItemMatch : combattest::Match {
    ItemMatch() {
        InstallTables();
        frame->InitializeSystems();
        // The dictionary has to be there before the first Spawn, which puts its player into a team
        // through SetTeam.
        frame->Global()->SetTeams(frame->AllocateDictionary<std::int32_t, Sim::Team>(8));
        frame->Global()->GameState = Sim::GameState::Playing;
        frame->Global()->AIDifficultyRow = 1;
        gSpeedsterItems = 0;
        Sim::Robots::SetSpeedsterGetItemHook([](Sim::Frame&, Sim::Character&) { ++gSpeedsterItems; });
    }
    ~ItemMatch() {
        Sim::Robots::SetSpeedsterGetItemHook(nullptr);
        Tables::Clear();
    }

    // A player of the team at the position with hp hit points (config index: the first three
    // players have records, later ones count as humans without one).
    EntityRef Spawn(int team, combattest::FPVector2 at = combattest::V(0, 0), std::int32_t hp = 800, int configIndex = 0) {
        const EntityRef e = Body(at);
        Sim::Character c;
        frame->Add(e, c);
        Sim::Health h;
        // Players start at full health; a test that needs a hurt one lowers Current afterwards and
        // leaves Max alone.
        h.Base = h.Max = h.Current = hp;
        frame->Add(e, h);
        Sim::Player p;
        p.EntityRef = e;
        // Links the player to config.Players, where the tests set IsBot. The default of 0 suits a
        // single player; tests with several pass a different index for each.
        p.ConfigIndex = configIndex;
        p.PilotLevel = 1;
        p.HealKitCooldownTime = FP(5);
        frame->Add(e, p);
        // Comes after the Character was added, since C(e) dereferences the looked-up pointer
        // without a check.
        Sim::SetTeam(*frame, C(e), team);
        return e;
    }
    // An item on the items' layer.
    EntityRef Drop(IT type, std::int16_t level, combattest::FPVector2 at, std::int32_t layer = 14) {
        const EntityRef e = Body(at, layer);
        Sim::Item item;
        item.Type = type;
        item.Level = level;
        item.EntityRef = e;
        frame->Add(e, item);
        return e;
    }
    // These three look the component up again on each call and don't test for null. Once a test
    // has removed Health, H(e) must not be called for that entity; P(e) and C(e) still work.
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    Sim::Health& H(EntityRef e) { return *frame->Get<Sim::Health>(e); }
    Sim::Player& P(EntityRef e) { return *frame->Get<Sim::Player>(e); }
    // Applies a pickup by type and level alone, so no item entity has to lie on the ground.
    void Get(EntityRef e, IT type, std::int32_t level) { Sim::OnGetItem(*frame, P(e), type, level); }
    // Takes the whole queue and keeps copies of the events of type E; the others are lost. A test
    // that needs two event types from one action has to take the events once and loop over them
    // itself. The Id check is what makes the static_cast valid.
    template <typename E>
    std::vector<E> Raised() {
        std::vector<E> out;
        for (auto& ev : frame->TakeEvents())
            if (ev->Id == E::ID) out.push_back(static_cast<E&>(*ev));
        return out;
    }
    std::vector<Sim::AlertType> Alerts() {
        std::vector<Sim::AlertType> out;
        for (const auto& a : Raised<Sim::EventAlertEvent>()) out.push_back(a.AlertType);
        return out;
    }
    // The valid buffs of the character as (type, source, skill id).
    struct BuffSeen {
        BT Type;
        EntityRef Source;
        std::int32_t SkillId;
        bool operator==(const BuffSeen&) const = default;
    };
    // Keeps the list's order, which the tests compare too, and leaves out entries that are no
    // longer valid. A character whose list can't be resolved gives an empty result, just like one
    // without buffs.
    std::vector<BuffSeen> ValidBuffs(EntityRef e) {
        std::vector<BuffSeen> out;
        lockstep::HeapList<Sim::CharacterBuff> buffs;
        if (!frame->TryResolveList(C(e).BuffsPtr, buffs)) return out;
        for (std::int32_t i = 0; i < buffs.Count(); ++i)
            if (buffs[i].IsValid()) out.push_back({buffs[i].Type, buffs[i].Source, buffs[i].SkillID});
        return out;
    }
};

// ---- heal kits ----

TEST(HealKit, WhoMayUseOne) {
    struct Case {
        const char* Name;
        std::int16_t Kits;
        std::int32_t Current;
        bool Lock, Usable;
    };
    const Case cases[] = {
        {"hurt with a kit", 1, 400, false, true},
        {"no kit", 0, 400, false, false},
        {"full health", 1, 800, false, false},
        {"at 0 hit points", 1, 0, false, false},
        {"heal kits locked", 1, 400, true, false},
    };
    // The later rows differ from the first, usable one in a single value, so a failure points at
    // one condition. Each row gets a fresh match, destroyed before the next is built.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ItemMatch m;
        const EntityRef e = m.Spawn(1);
        m.P(e).HealKitCount = c.Kits;
        m.H(e).Current = c.Current;
        m.C(e).HealKitLock = c.Lock;
        EXPECT_EQ(Sim::CanUseHealKit(m.f(), m.P(e)), c.Usable);
    }
    ItemMatch m;
    const EntityRef e = m.Spawn(1);
    // A player without a Health component is refused, not treated as an error, even with a kit in
    // hand.
    m.f().Remove<Sim::Health>(e);
    m.P(e).HealKitCount = 1;
    EXPECT_FALSE(Sim::CanUseHealKit(m.f(), m.P(e)));
    EXPECT_EQ(Sim::GetHealKitMaxCount(m.P(e)), 2);
    // The cap is worked out from the robot type at the time of the call: changing the type lifts
    // it from 2 to 3 with nothing else updated.
    m.P(e).RobotType = Sim::RobotType::Medic;
    EXPECT_EQ(Sim::GetHealKitMaxCount(m.P(e)), 3);
}

// The quarter is taken from Max, not Current: at 400 of 800 the kit gives 200, not 100. At 700 the
// sum of 900 is cut to 800, and the event reports the 100 really gained. The cooldown is copied
// from the player's own HealKitCooldownTime, hence the row with 3 s.
TEST(HealKit, TheKitOfStone302HealsAQuarterAndStartsTheCooldown) {
    struct Case {
        const char* Name;
        std::int16_t Kits;
        std::int32_t Current;
        FP CooldownTime;
        std::int16_t KitsLeft;
        std::int32_t Healed, After;
    };
    const Case cases[] = {
        {"the one kit stone 302 gives", 1, 400, FP(5), 0, 200, 600},
        {"three kits leave two; stone 204's 3 s", 3, 400, FP(3), 2, 200, 600},
        {"a quarter capped at Max", 1, 700, FP(5), 0, 100, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ItemMatch m;
        const EntityRef e = m.Spawn(1, combattest::V(2, 3));
        Sim::Player& p = m.P(e);
        p.HealKitCount = c.Kits;
        p.HealKitCooldownTime = c.CooldownTime;
        m.H(e).Current = c.Current;
        ASSERT_TRUE(Sim::CanUseHealKit(m.f(), p));
        // Drops what the setup raised, so that the events taken below belong to the kit.
        m.f().TakeEvents();
        Sim::UseHealKit(m.f(), m.P(e));
        EXPECT_EQ(m.P(e).HealKitCount, c.KitsLeft);
        EXPECT_EQ(m.P(e).UsedHealkitCount, 1);
        EXPECT_EQ(m.P(e).HealKitCooldown, c.CooldownTime);
        EXPECT_EQ(m.H(e).Current, c.After);
        // Taken once into a variable because two event types are looked for; a second take would
        // miss what the first removed.
        const auto events = m.f().TakeEvents();
        bool healed = false, itemState = false;
        for (const auto& ev : events) {
            if (ev->Id == Sim::EventCharacterHealed::ID) {
                healed = true;
                EXPECT_EQ(static_cast<Sim::EventCharacterHealed&>(*ev).Value, c.Healed);
            }
            itemState = itemState || ev->Id == Sim::EventUpdateItemState::ID;
        }
        EXPECT_TRUE(healed);
        EXPECT_TRUE(itemState);
        const Sim::EffectPool& pool = m.f().Global()->Effects;
        ASSERT_EQ(pool.Count, 1);
        // The entry is found through StartIndex, as the pool's first entry need not stand at index
        // 0.
        const Sim::Effect& effect = pool.Effects[pool.StartIndex];
        EXPECT_EQ(effect.Type, 8);
        EXPECT_EQ(effect.TargetEntity, e);
        EXPECT_EQ(effect.Position, combattest::V(2, 3));
        EXPECT_FALSE(effect.IsBuffEffect.Value);
    }
}

// ---- ForceDead ----

TEST(ForceDead, RunsTheDeathRulesWithAndWithoutTeammates) {
    // Both runs expect Dead: a living teammate does not turn the forced death into a knockdown.
    for (bool teammate : {false, true}) {
        SCOPED_TRACE(teammate ? "a teammate lives" : "alone");
        ItemMatch m;
        const EntityRef e = m.Spawn(1);
        if (teammate) m.Spawn(1, combattest::V(3, 0), 800, 1);
        m.Spawn(2, combattest::V(6, 0), 800, 2);  // keeps the match going
        // The shield is there to show that it does not absorb a forced death.
        m.P(e).Shield = 50;
        Sim::ForceDead(m.f(), m.P(e));
        EXPECT_TRUE(m.C(e).IsDead.Value);
        EXPECT_EQ(m.P(e).BattleData.State, State::Dead);
        EXPECT_FALSE(m.f().Has<Sim::Health>(e));  // no round system: the death removes it
    }
    // Without hit points nothing changes.
    ItemMatch m;
    const EntityRef e = m.Spawn(1);
    m.f().Remove<Sim::Health>(e);
    Sim::ForceDead(m.f(), m.P(e));
    EXPECT_EQ(m.P(e).BattleData.State, State::Normal);
    EXPECT_FALSE(m.C(e).IsDead.Value);
}

// ---- items ----

TEST(Items, ShieldPickups) {
    // Hit points 800: grade n gives 100 n.
    struct Case {
        const char* Name;
        std::int16_t Level;
        std::int32_t Shield, MaxShield;
        std::int32_t ItemLevel;
        bool Recovery;  // an IncreasingShieldRecover of 0.5
        State BattleState;
        std::int16_t NewLevel;
        std::int32_t NewShield, NewMax, Healed;  // Healed -1: no PlayerShieldHealed
        bool Alert;
    };
    const Case cases[] = {
        {"a level-2 refill at level 3 keeps capacity and level", 3, 0, 300, 2, false, State::Normal, 3, 200, 300, 200, false},
        {"a refill that would pass the capacity is clamped, not scaled", 3, 150, 300, 2, true, State::Normal, 3, 300, 300, 150, false},
        {"a partial refill is scaled by the recovery multiplier", 3, 0, 300, 1, true, State::Normal, 3, 150, 300, 150, false},
        {"a level-4 shield at level 1: new capacity, unscaled", 1, 50, 100, 4, true, State::Normal, 4, 400, 400, 350, true},
        {"knocked down: the level is taken, the shield never changes", 1, 50, 100, 4, false, State::Knockdown, 4, 50, 100, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ItemMatch m;
        const EntityRef e = m.Spawn(1);
        Sim::Player& p = m.P(e);
        p.ShieldLevel = c.Level;
        p.Shield = c.Shield;
        p.MaxShield = c.MaxShield;
        p.BattleData.State = c.BattleState;
        // The empty NullableFP gives the buff no duration; 0.5 is its value, which makes the
        // multiplier 1.5.
        if (c.Recovery) Sim::AddBuff(m.f(), m.C(e), BT::IncreasingShieldRecover, e, NullableFP(), FP::_0_5, 1, 0, 0);
        m.f().TakeEvents();
        m.Get(e, IT::Shield, c.ItemLevel);
        EXPECT_EQ(m.P(e).ShieldLevel, c.NewLevel);
        EXPECT_EQ(m.P(e).Shield, c.NewShield);
        EXPECT_EQ(m.P(e).MaxShield, c.NewMax);
        // Counted under the item's level, not the shield's, and also when the player is knocked
        // down and the shield itself stays as it was.
        EXPECT_EQ(m.P(e).ShieldCount[c.ItemLevel - 1], 1);
        const auto events = m.f().TakeEvents();
        // Starts at -1 and not 0, so a missing event can be told from one that reports a heal of
        // 0.
        std::int32_t healed = -1;
        bool alert = false;
        for (const auto& ev : events) {
            if (ev->Id == Sim::EventPlayerShieldHealed::ID) healed = static_cast<Sim::EventPlayerShieldHealed&>(*ev).Value;
            if (ev->Id == Sim::EventAlertEvent::ID) alert = static_cast<Sim::EventAlertEvent&>(*ev).AlertType == Sim::AlertType::PickShield;
        }
        EXPECT_EQ(healed, c.Healed);
        EXPECT_EQ(alert, c.Alert);
    }
}

// The counters have four slots indexed by level - 1, so level 0 would land on -1 and level 5 on 4,
// both outside the array. Such levels must skip the counting while the pickup itself still takes
// effect.
TEST(Items, LevelsOutsideOneToFourApplyButAreNotCounted) {
    for (std::int32_t level : {0, 5, -1, 32767}) {
        SCOPED_TRACE(level);
        ItemMatch m;
        const EntityRef e = m.Spawn(1);
        m.P(e).ShieldLevel = 1;
        m.P(e).Shield = 50;
        m.P(e).MaxShield = 100;
        m.Get(e, IT::RobotPower, level);
        m.Get(e, IT::Shield, level);
        const Sim::Player& p = m.P(e);
        EXPECT_EQ(p.RobotSkill1.Grade, level);  // the grade takes the item's level as it is
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(p.RobotPowerCount[i], 0);
            EXPECT_EQ(p.ShieldCount[i], 0);
        }
        // Holds for 0 and -1. For 5 and 32767, which are above the current level, the resulting
        // shield is not checked here.
        if (level < 1) {  // no level above 1: a refill of 0
            EXPECT_EQ(p.ShieldLevel, 1);
            EXPECT_EQ(p.Shield, 50);
        }
    }
}

// One player goes through the pickups in sequence, so the counts build up: the hook's 4 calls
// stand for the four pickups before it is first checked.
TEST(Items, OtherPickups) {
    ItemMatch m;
    m.config.Players[0].IsBot = true;
    const EntityRef e = m.Spawn(1);
    // Serves just as the entity to follow; Get never sees it, so the bot drops its target because
    // of the pickup and not because the item vanished.
    const EntityRef kit = m.Drop(IT::HealKit, 1, combattest::V(4, 0));
    Sim::Player& p = m.P(e);
    p.RobotType = Sim::RobotType::Speedster;
    p.HealKitCount = 2;
    p.BotData.FollowEntity = kit;
    m.f().TakeEvents();

    m.Get(e, IT::HealKit, 1);
    EXPECT_EQ(m.P(e).HealKitCount, 3);  // past the cap of 2: pickups are not capped
    EXPECT_EQ(m.P(e).TotalGetHealKit, 1);
    EXPECT_EQ(m.P(e).BotData.FollowEntity, EntityRef{});  // a bot stops following the item

    // Level and number of pickups go to different fields: one item of level 3 adds 3 skill points
    // but raises BugerCount by 1.
    m.Get(e, IT::PilotSkillPoint, 3);
    EXPECT_EQ(m.P(e).SkillPoints, 3);
    EXPECT_EQ(m.P(e).BugerCount, 1);

    m.Get(e, IT::RobotPower, 4);
    EXPECT_EQ(m.P(e).RobotSkill1.Grade, 4);
    EXPECT_EQ(m.P(e).RobotPowerCount[3], 1);

    m.Get(e, IT::Grimoire, 1);
    EXPECT_EQ(m.P(e).GrimoireInHand, 1);
    // The buff names its owner as source and carries skill id -1, unlike the box buffs below,
    // which carry -2.
    EXPECT_EQ(m.ValidBuffs(e), (std::vector<ItemMatch::BuffSeen>{{BT::OwnGrimoire, e, -1}}));
    // The events were last cleared before the heal kit, so this also shows that neither the kit
    // nor the skill point raises an alert.
    EXPECT_EQ(m.Alerts(), (std::vector<Sim::AlertType>{Sim::AlertType::PickRobotPower, Sim::AlertType::PickGrimoire}));
    EXPECT_EQ(gSpeedsterItems, 4);

    // A shield without hit points ends the pickup before the Speedster hook; a human's followed
    // entity stays.
    m.config.Players[0].IsBot = false;
    m.P(e).BotData.FollowEntity = kit;
    m.f().Remove<Sim::Health>(e);
    m.Get(e, IT::Shield, 2);
    EXPECT_EQ(m.P(e).ShieldCount[1], 0);
    EXPECT_EQ(gSpeedsterItems, 4);
    // A type with no effect of its own still reaches the hook, which shows that the count stayed
    // at 4 because the shield pickup ended early.
    m.Get(e, IT::None, 1);
    EXPECT_EQ(gSpeedsterItems, 5);
    EXPECT_EQ(m.P(e).BotData.FollowEntity, kit);
}

TEST(Items, WhatIsFascinating) {
    struct Case {
        const char* Name;
        IT Type;
        std::int32_t Level;
        bool Expected;
    };
    // The player: robot power grade 2, skills 3 + 2 with 2 points, shield 100 of 100 at level 2,
    // 2 heal kits.
    const Case cases[] = {
        {"a higher robot power", IT::RobotPower, 3, true},
        {"the same robot power", IT::RobotPower, 2, false},
        {"a shield at a full shield, same level", IT::Shield, 2, false},
        {"a shield at a full shield, higher level", IT::Shield, 3, true},
        {"a skill point with 7 of 8", IT::PilotSkillPoint, 1, true},
        {"a heal kit at the cap", IT::HealKit, 1, false},
        {"a speed-up", IT::SpeedUp, 1, true},
        {"a heal-kit box", IT::HealKitBox, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ItemMatch m;
        const EntityRef e = m.Spawn(1);
        Sim::Player& p = m.P(e);
        p.RobotSkill1.Grade = 2;
        p.PilotSkill1.Grade = 3;
        p.PilotSkill2.Grade = 2;
        // Grades and unspent points count together: 3 + 2 + 2 = 7, one short of the limit of 8.
        p.SkillPoints = 2;
        p.Shield = p.MaxShield = 100;
        p.ShieldLevel = 2;
        p.HealKitCount = 2;
        EXPECT_EQ(Sim::IsFascinatingItem(m.f(), p, c.Type, c.Level), c.Expected);
    }
    ItemMatch m;
    const EntityRef e = m.Spawn(1);
    Sim::Player& p = m.P(e);
    p.Shield = 99;
    p.MaxShield = 100;
    p.ShieldLevel = 4;
    EXPECT_TRUE(Sim::IsFascinatingItem(m.f(), p, IT::Shield, 1));  // not full: any shield helps
    // 4 + 3 + 1 = 8 reaches the limit, so another point is of no use.
    p.PilotSkill1.Grade = 4;
    p.PilotSkill2.Grade = 3;
    p.SkillPoints = 1;
    EXPECT_FALSE(Sim::IsFascinatingItem(m.f(), p, IT::PilotSkillPoint, 1));
    // Two kits were the cap in the table above; a Medic may hold three, so the same count now
    // leaves room.
    p.RobotType = Sim::RobotType::Medic;
    p.HealKitCount = 2;
    EXPECT_TRUE(Sim::IsFascinatingItem(m.f(), p, IT::HealKit, 1));
}

// ---- buff boxes ----

TEST(BuffBox, APlayerSearchBoxReplacesTheTeamsBoxBuffs) {
    ItemMatch m;
    const EntityRef a = m.Spawn(1, combattest::V(0, 0), 800, 0);
    const EntityRef b = m.Spawn(1, combattest::V(2, 0), 800, 1);
    const EntityRef dead = m.Spawn(1, combattest::V(4, 0), 800, 2);
    const EntityRef enemy = m.Spawn(2, combattest::V(6, 0), 800, 3);
    m.Get(b, IT::SpeedUp, 1);  // b's team gets the speed-up box
    Sim::AddBuff(m.f(), m.C(b), BT::BonusDamage, b, NullableFP(), FP::One, 7, 0, 0);  // not a box buff
    m.Get(enemy, IT::SpeedUp, 1);
    // Sets just the flag, after the speed-up was handed out, so the dead teammate still has a box
    // buff that the next box could wrongly replace.
    m.C(dead).IsDead = true;
    m.f().TakeEvents();

    m.Get(a, IT::PlayerSearch, 1);
    using Seen = std::vector<ItemMatch::BuffSeen>;
    EXPECT_EQ(m.ValidBuffs(a), (Seen{{BT::PlayerSearch, a, -2}}));
    // The speed-up is gone although b didn't pick up the second box, while the damage buff with id
    // 7 survives. Each receiver is the source of its own buff: b here, not the a who picked the
    // box up.
    EXPECT_EQ(m.ValidBuffs(b), (Seen{{BT::BonusDamage, b, 7}, {BT::PlayerSearch, b, -2}}));
    EXPECT_EQ(m.ValidBuffs(dead), (Seen{{BT::MoveSpeedUp, dead, -2}}));  // its speed-up from before it died
    EXPECT_EQ(m.ValidBuffs(enemy), (Seen{{BT::MoveSpeedUp, enemy, -2}}));
    // Two living teammates got the buff, but the pickup raises one alert.
    EXPECT_EQ(m.Alerts(), (std::vector<Sim::AlertType>{Sim::AlertType::PickPlayerSearch}));

    Sim::CharacterBuff* search = nullptr;
    ASSERT_TRUE(Sim::TryGetBuff(m.f(), m.C(b), BT::PlayerSearch, search));
    ASSERT_TRUE(search->Time.HasValue());
    EXPECT_EQ(search->Time.Value, FP(8));
    Sim::CharacterBuff* speed = nullptr;
    ASSERT_TRUE(Sim::TryGetBuff(m.f(), m.C(enemy), BT::MoveSpeedUp, speed));
    EXPECT_EQ(speed->Value, Raw(19661));
    EXPECT_EQ(speed->Time.Value, FP(5));
}

TEST(BuffBox, ATypeWithoutARowOnlyWarns) {
    ItemMatch m;
    const EntityRef a = m.Spawn(1);
    // Has to exist before the call, as it collects the lines logged during its lifetime.
    rk::LogCapture log(rk::LogLevel::Warning);
    // The row exists, but in group 2, while the rule set points to group 1. The lookup must match
    // the group as well as the type.
    Sim::OnGetBuffBox(m.f(), m.P(a), BT::CameraViewScale);  // a row of another rule set's group
    EXPECT_TRUE(m.ValidBuffs(a).empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("[OnGetBuffBox] Unable to find any row with type of CameraViewScale"));
}

// ---- bot looting ----

TEST(Looting, FindNeareastItem) {
    struct Placed {
        IT Type;
        std::int16_t Level;
        int X, Y;
        std::int32_t Layer = 14;
    };
    // The score is weight / distance: the shield's 6 / 1 = 6 beats the kit's 10 / 5 = 2, and a kit
    // 4 away still scores 10 / 4 = 2.5, more than a skill point 1 away. The defaults describe a
    // human at full health without kits, so a row names just what differs.
    struct Case {
        const char* Name;
        std::vector<Placed> Items;
        int Expected;  // index into Items, -1 for none
        bool Bot = false;
        std::int32_t Current = 800;
        std::int32_t Difficulty = 1;
        std::int16_t Kits = 0;
    };
    const Case cases[] = {
        {"same weight and distance: the first hit", {{IT::HealKit, 1, 4, 0}, {IT::HealKit, 1, -4, 0}}, 0},
        {"same weight and distance, other order", {{IT::SpeedUp, 1, 0, -4}, {IT::SpeedUp, 1, 0, 4}}, 0},
        {"weight over distance: a shield 6 / 1 beats a heal kit 10 / 5", {{IT::HealKit, 1, 5, 0}, {IT::Shield, 1, 0, 1}}, -2},
        {"a farther heavier item wins by score", {{IT::PilotSkillPoint, 1, 1, 0}, {IT::HealKit, 1, 4, 0}}, 1},
        {"weight 0 is never chosen", {{IT::HealKitBox, 1, 1, 0}}, -1},
        {"outside the box (x 19)", {{IT::HealKit, 1, 19, 0}}, -1},
        {"inside the box (x 17, y 12)", {{IT::HealKit, 1, 17, 12}}, 0},
        {"not on the items' layer", {{IT::HealKit, 1, 2, 0, 8}}, -1},
        {"robot power the player already has", {{IT::RobotPower, 1, 2, 0}, {IT::RobotPower, 2, 8, 0}}, 1},
        {"a heal kit at the cap: a human passes it by", {{IT::HealKit, 1, 2, 0}}, -1, false, 400, 1, 2},
        {"a hurt bot on a healing difficulty walks to it", {{IT::HealKit, 1, 2, 0}}, 0, true, 400, 1, 2},
        {"a bot at full health does not", {{IT::HealKit, 1, 2, 0}}, -1, true, 800, 1, 2},
        {"a hurt bot on a difficulty without healing does not", {{IT::HealKit, 1, 2, 0}}, -1, true, 400, 2, 2},
        {"on the item itself (distance 0 counts as 0.01)", {{IT::SpeedUp, 1, 0, 0}, {IT::HealKit, 1, 1, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ItemMatch m;
        m.config.Players[0].IsBot = c.Bot;
        m.f().Global()->AIDifficultyRow = c.Difficulty;
        const EntityRef e = m.Spawn(1);
        Sim::Player& p = m.P(e);
        // Needed by the robot power row: the level 1 item 2 away is no gain over grade 1, so the
        // level 2 item 8 away is chosen.
        p.RobotSkill1.Grade = 1;
        p.HealKitCount = c.Kits;
        m.H(e).Current = c.Current;
        std::vector<EntityRef> items;
        // Dropped in the row's order, which decides the rows with equal scores.
        for (const Placed& it : c.Items) items.push_back(m.Drop(it.Type, it.Level, combattest::V(it.X, it.Y), it.Layer));
        // Starts out as a real item and not as an empty reference, so the rows that find nothing
        // prove that the search resets its output.
        EntityRef found{items.empty() ? EntityRef{} : items[0]};
        const bool ok = Sim::FindNeareastItem(m.f(), m.P(e), found);
        if (c.Expected == -2) {  // the second item
            EXPECT_TRUE(ok);
            EXPECT_EQ(found, items[1]);
        } else if (c.Expected < 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(found, EntityRef{});
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(found, items[static_cast<std::size_t>(c.Expected)]);
        }
    }
}

TEST(Looting, ItemsInTheDangerZoneAreSkipped) {
    ItemMatch m;
    const EntityRef e = m.Spawn(1);
    m.Drop(IT::HealKit, 1, combattest::V(-2, 0));
    const EntityRef far = m.Drop(IT::SpeedUp, 1, combattest::V(6, 0));
    m.P(e).HealKitCount = 0;
    Sim::DangerZone zone;
    zone.Phase = 1;
    zone.LastPhase = 3;
    // The circle lies around the speed-up. The player, 6 from the centre with a radius of 5,
    // stands outside it as well, and that does not stop the search.
    zone.Position = combattest::V(6, 0);
    zone.Radius = FP(5);  // the nearer kit, 8 from the centre, is outside the safe circle
    m.f().Add(m.f().Create(), zone);
    EntityRef found;
    ASSERT_TRUE(Sim::FindNeareastItem(m.f(), m.P(e), found));
    EXPECT_EQ(found, far);
}

TEST(Looting, ClearLootingEmptiesTheDictionary) {
    ItemMatch m;
    const EntityRef e = m.Spawn(1);
    Sim::ClearLooting(m.f(), m.P(e));  // no dictionary: nothing
    m.P(e).SetLooting(m.f().AllocateDictionary<EntityRef, FP>(4));
    // The entries' values don't matter to the test; two are added so that removing just one would
    // be noticed.
    auto looting = m.f().ResolveDictionary(m.P(e).Looting());
    looting.Add(m.Drop(IT::HealKit, 1, combattest::V(1, 0)), FP::_0_5);
    looting.Add(m.Drop(IT::SpeedUp, 1, combattest::V(2, 0)), FP::One);
    Sim::ClearLooting(m.f(), m.P(e));
    // Resolved again through the player: the dictionary stays allocated and usable, and only its
    // entries are gone.
    EXPECT_EQ(m.f().ResolveDictionary(m.P(e).Looting()).Count(), 0);
}

TEST(Team, GetLatestRank) {
    ItemMatch m;
    const EntityRef a = m.Spawn(1), b = m.Spawn(2, combattest::V(3, 0), 800, 1);
    Sim::Team* team = nullptr;
    ASSERT_TRUE(Sim::TryGetTeam(m.f(), m.C(b), team));
    // Only b's team gets a rank, so 0 for a and 4 for b show that each player is matched to their
    // own team.
    team->Rank = 4;
    EXPECT_EQ(Sim::GetLatestRank(m.f(), m.P(a)), 0);
    EXPECT_EQ(Sim::GetLatestRank(m.f(), m.P(b)), 4);
    m.C(a).Team = 3;  // the rank follows the membership lists, not the team number
    EXPECT_EQ(Sim::GetLatestRank(m.f(), m.P(a)), 0);
}

}  // namespace

}  // namespace player_items_test
