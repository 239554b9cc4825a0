/*
 * Exercises a player's skill slots, the source of its input, the firing of skills and the
 * observer's buff by calling the Sim functions directly, without ticking the match. Tests that
 * need a world build a PlayerMatch, which installs small tables and starts in Playing; they then
 * spawn players by record index, arrange slots or input and make the call under test. Results are
 * read back from the components, from the events taken off the frame and from gFired, the log
 * written by the robot and pilot hooks. The log and the tables are global, so PlayerMatch clears
 * the log when it is built and the tables when it is destroyed; two matches must not overlap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/ObserverMode.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Events.h"
#include "sim/model/FrameInput.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace player_skills_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using FS = Sim::FireState;
using Sim::NullableFP;

// Fixed-point values carry 16 fractional bits, so raw 65536 is 1.0 and Raw(1000) is about 0.015.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }
// Table rows hold a Real instead of an FP, filled through its raw number on the same scale: R(3 *
// 65536) is 3.
Real R(std::int64_t raw) {
    Real r;
    r.RawFP = raw;
    return r;
}

// InstallTables adds rows for the first two ids; the third stays out of the table so that a slot
// can carry an id whose lookup fails.
constexpr std::int32_t kAimed = 9601;    // Cooldown 1, a ray aim stopped by every wall
constexpr std::int32_t kCharged = 9602;  // two charges, no cooldown
constexpr std::int32_t kRowless = 9603;  // no row

// Robot and pilot hooks that log the fire state they see, in call order.
std::vector<std::string> gFired;
// Registered for the robot type that Spawn gives its players, so a fired skill leaves one line
// here and one from the pilot hook.
class Robot205 : public Sim::Robots::Base {
public:
    void OnSkillFired(Sim::Frame&, Sim::Character&, Sim::Player&, FS state) const override {
        gFired.push_back("robot " + std::to_string(static_cast<int>(state)));
    }
};
RK_REGISTER_ROBOT(Robot205, Sim::RobotType::Marine);
class Pilot105 : public Sim::Pilots::Base {
public:
    // The suffix appears if the character already plays a skill when the hook runs. A plain "pilot
    // 4" therefore shows that the hooks are called before the skill starts.
    void OnSkillFired(Sim::Frame&, Sim::Character& c, Sim::Player&, FS state) const override {
        gFired.push_back("pilot " + std::to_string(static_cast<int>(state)) + (Sim::IsSkillPlaying(c) ? " playing" : ""));
    }
};
RK_REGISTER_PILOT(Pilot105, Sim::PilotType::Werewolf);

// Replaces the process-wide rule set and skill tables with the few rows these tests read. The
// player count is a parameter because the observer tests need both a solo rule set (1) and a team
// one (2).
void InstallTables(std::int32_t playerCount) {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = playerCount;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    SkillTableRow aimed;
    aimed.SkillID = kAimed;
    aimed.Grade = 1;
    // The grade id is built as ten times the skill id plus the grade, so skill 9601 at grade 1
    // gets 96011.
    aimed.SkillGradeID = kAimed * 10 + 1;
    aimed.Cooldown = R(65536);
    aimed.Count = 1;
    SkillTableRow charged;
    charged.SkillID = kCharged;
    charged.Grade = 1;
    charged.SkillGradeID = kCharged * 10 + 1;
    // Two charges and a recharge time of 3, with Cooldown left at its default. The charge test
    // relies on that: after a use the slot's Cooldown must still be zero.
    charged.Count = 2;
    charged.AutoChargeCooldown = R(3 * 65536);
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{aimed, charged});
}

// A verified frame in the Playing state with its systems initialised. The tables go in first, so
// the systems start with them in place.
struct PlayerMatch : combattest::Match {
    explicit PlayerMatch(std::int32_t playerCount = 1) {
        InstallTables(playerCount);
        frame->InitializeSystems();
        // Spawn puts each character in a team through SetTeam, so the dictionary has to exist
        // before the first player is spawned.
        frame->Global()->SetTeams(frame->AllocateDictionary<std::int32_t, Sim::Team>(8));
        frame->Global()->GameState = Sim::GameState::Playing;
        frame->SetVerified(true);
        // The log outlives a match; without this, hook calls of one case would be counted in the
        // next.
        gFired.clear();
    }
    ~PlayerMatch() { Tables::Clear(); }

    // The player of configuration record index (and input slot index) at position, teams by
    // record.
    EntityRef Spawn(int index, FPVector2 at = {}, int team = 0) {
        const EntityRef e = frame->Create();
        frame->Add(e, Sim::Character{});
        // The rotation is a small marker value, distinct from every input angle used here, so the
        // RotationLock check can tell the body's angle from the input's.
        frame->Add(e, lockstep::Transform2D{at, Raw(1000)});
        Sim::Health h;
        h.Base = h.Max = h.Current = 100;
        frame->Add(e, h);
        Sim::Player p;
        p.EntityRef = e;
        p.ConfigIndex = index;
        p.PlayerRef = lockstep::PlayerRef(index);
        p.PilotType = Sim::PilotType::Werewolf;
        p.RobotType = Sim::RobotType::Marine;
        // The bot's own input gets an angle that no slot input here uses, so the result of
        // GetInput shows which source it picked: -8000 for the bot's, 4000 for the slot's.
        p.BotData.Input.SetFireAngle(Raw(-8000));
        frame->Add(e, p);
        // Team 0 asks for a team of one's own, index + 1: players 0, 1 and 2 land in teams 1, 2
        // and 3.
        Sim::SetTeam(*frame, C(e), team != 0 ? team : index + 1);
        return e;
    }
    // Looks the component up on each call and dereferences it unchecked, so the entity must still
    // have a Character. After a test removes it, ask Has first.
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    Sim::Player& P(EntityRef e) { return *frame->Get<Sim::Player>(e); }
    // Writes the frame's input slot and not BotData, so a player sees it only when GetInput picks
    // that slot.
    void SlotInput(int slot, FP fireAngle) {
        Sim::Input in;
        in.SetFireAngle(fireAngle);
        Sim::SetPlayerInput(*frame, slot, in);
    }
    // Takes the pending events off the frame, keeps copies of the player events and drops the
    // rest. A second call returns just what was raised since, so call it once per action. The
    // downcast is valid because the Id is compared first.
    std::vector<Sim::EventPlayerEvent> PlayerEvents() {
        std::vector<Sim::EventPlayerEvent> out;
        for (auto& ev : frame->TakeEvents())
            if (ev->Id == Sim::EventPlayerEvent::ID) out.push_back(static_cast<Sim::EventPlayerEvent&>(*ev));
        return out;
    }
};

// ---- slot access ----

TEST(PlayerSkills, SlotsByFireStateAndSkillType) {
    Sim::Player p;
    struct Case {
        FS State;
        Sim::CharacterSkill* Slot;
        Sim::PlayerEventType Event;
    };
    // Slots are compared by address: the lookup must return the player's own slot, not a copy,
    // since callers change it in place. Passives, None and a number outside the enum give null and
    // an event of 0.
    const Case byState[] = {
        {FS::RobotSkill1, &p.RobotSkill1, Sim::PlayerEventType::RobotSkill1},
        {FS::RobotSkill2, &p.RobotSkill2, Sim::PlayerEventType::RobotSkill2},
        {FS::PilotSkill1, &p.PilotSkill1, Sim::PlayerEventType::PilotSkill1},
        {FS::PilotSkill2, &p.PilotSkill2, Sim::PlayerEventType::PilotSkill2},
        {FS::None, nullptr, static_cast<Sim::PlayerEventType>(0)},
        {FS::RobotPassive, nullptr, static_cast<Sim::PlayerEventType>(0)},
        {FS::PilotPassive, nullptr, static_cast<Sim::PlayerEventType>(0)},
        {static_cast<FS>(200), nullptr, static_cast<Sim::PlayerEventType>(0)},
    };
    for (const Case& c : byState) {
        SCOPED_TRACE(static_cast<int>(c.State));
        // Starts from an event no case expects, so a lookup that leaves the out parameter
        // untouched fails, also where the slot is null.
        Sim::PlayerEventType event = Sim::PlayerEventType::ExtraEvent_1;
        EXPECT_EQ(Sim::GetCharacterSkill(p, c.State, event), c.Slot);
        EXPECT_EQ(event, c.Event);
        EXPECT_EQ(Sim::GetCharacterSkill(p, c.State), c.Slot);
    }
    // Asked by skill type, the passives do have slots, although the lookup by fire state refuses
    // them.
    EXPECT_EQ(Sim::GetCharacterSkill(p, Sim::SkillType::RobotPassive), &p.RobotPassive);
    EXPECT_EQ(Sim::GetCharacterSkill(p, Sim::SkillType::PilotPassive), &p.PilotPassive);
    EXPECT_EQ(Sim::GetCharacterSkill(p, Sim::SkillType::PilotSkill2), &p.PilotSkill2);
    EXPECT_EQ(Sim::GetCharacterSkill(p, Sim::SkillType::NPCAttack), nullptr);
    EXPECT_EQ(Sim::GetCharacterSkill(p, Sim::SkillType::Unknown), nullptr);
}

// A slot is ready with an id, no cooldown left and, for a charge slot, a charge.
void MakeReady(Sim::CharacterSkill& slot, bool ready) {
    // The id needs no row in the tables: IsReadyAny receives just the player, so it judges by the
    // slot's own fields.
    slot.ID = ready ? 10501 : 0;
    slot.Cooldown = FP::Zero;
}

TEST(PlayerSkills, IsReadyAnyAsksTheFourActiveSlots) {
    Sim::Player p;
    EXPECT_FALSE(Sim::IsReadyAny(p));
    MakeReady(p.PilotPassive, true);  // a passive does not count
    EXPECT_FALSE(Sim::IsReadyAny(p));
    // Member pointers let the loop make one active slot ready on a fresh player each time, so
    // leaving out any of the four fails on its own.
    for (Sim::CharacterSkill Sim::Player::*slot : {&Sim::Player::RobotSkill1, &Sim::Player::RobotSkill2, &Sim::Player::PilotSkill1, &Sim::Player::PilotSkill2}) {
        Sim::Player q;
        MakeReady(q.*slot, true);
        EXPECT_TRUE(Sim::IsReadyAny(q));
        (q.*slot).Cooldown = FP::One;  // cooling down
        EXPECT_FALSE(Sim::IsReadyAny(q));
    }
}

TEST(PlayerSkills, AimingAndChargingMotionHints) {
    struct Case {
        const char* Name;
        bool Aiming;                       // IsAiming
        Sim::AimingEventType Event;        // AimingEventType
        FS AimingState;                    // AimingFireState
        bool Ready;                        // PilotSkill1 ready
        bool Pivot;                        // PilotSkill1 has an AimingPivotEntity
        bool Playing;                      // the character plays a skill
        std::int64_t AimingTimeRaw;
        FS Asked;
        bool AimingMotion, ChargingMotion;
    };
    // Both hints need a ready slot and an asked state equal to AimingFireState. Beyond that, the
    // aiming motion wants IsAiming, no pivot and no playing skill, while the charging motion wants
    // an event type of Aiming and an aiming time above 0. So "aiming from a pivot" gives false and
    // true, and "no aiming time yet" gives true and false.
    const Case cases[] = {
        {"aiming a ready slot", true, Sim::AimingEventType::Aiming, FS::PilotSkill1, true, false, false, 100, FS::PilotSkill1, true, true},
        {"another fire state asked", true, Sim::AimingEventType::Aiming, FS::PilotSkill1, true, false, false, 100, FS::PilotSkill2, false, false},
        {"the slot is not ready", true, Sim::AimingEventType::Aiming, FS::PilotSkill1, false, false, false, 100, FS::PilotSkill1, false, false},
        {"aiming from a pivot", true, Sim::AimingEventType::Aiming, FS::PilotSkill1, true, true, false, 100, FS::PilotSkill1, false, true},
        {"a skill plays", true, Sim::AimingEventType::Aiming, FS::PilotSkill1, true, false, true, 100, FS::PilotSkill1, false, true},
        {"not aiming", false, Sim::AimingEventType::Aiming, FS::PilotSkill1, true, false, false, 100, FS::PilotSkill1, false, true},
        {"no aiming time yet", true, Sim::AimingEventType::Aiming, FS::PilotSkill1, true, false, false, 0, FS::PilotSkill1, true, false},
        {"aiming ended", true, Sim::AimingEventType::AimingEnd, FS::PilotSkill1, true, false, false, 100, FS::PilotSkill1, true, false},
        {"a fire state without a slot", true, Sim::AimingEventType::Aiming, FS::PilotPassive, true, false, false, 100, FS::PilotPassive, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayerMatch m;
        const EntityRef e = m.Spawn(0);
        Sim::Player& p = m.P(e);
        p.IsAiming = c.Aiming;
        p.AimingEventType = c.Event;
        p.AimingFireState = c.AimingState;
        p.AimingTime = Raw(c.AimingTimeRaw);
        MakeReady(p.PilotSkill1, c.Ready);
        // The case needs a pivot that is set, no matter which, so the player's own entity serves.
        if (c.Pivot) p.PilotSkill1.AimingPivotEntity = e;
        // Writing the id directly marks a skill as playing without UseSkill, which would put the
        // slot on cooldown and spoil the Ready column.
        m.C(e).CurrentSkillID = c.Playing ? 10502 : 0;
        EXPECT_EQ(Sim::AllowAimingMotion(m.f(), m.P(e), c.Asked), c.AimingMotion);
        EXPECT_EQ(Sim::AllowChargingMotion(m.P(e), c.Asked), c.ChargingMotion);
    }
    // A player without a character plays no skill.
    Sim::Player alone;
    // This player is not added to the frame and its EntityRef stays at the default, so the lookup
    // of its character finds nothing; that must count as not playing rather than withhold the
    // hint.
    alone.IsAiming = true;
    alone.AimingFireState = FS::RobotSkill1;
    MakeReady(alone.RobotSkill1, true);
    PlayerMatch m;
    EXPECT_TRUE(Sim::AllowAimingMotion(m.f(), alone, FS::RobotSkill1));
}

// ---- input ----

TEST(PlayerSkills, GetInputPicksTheSlotOrTheBotsOwnInput) {
    struct Case {
        const char* Name;
        std::function<void(PlayerMatch&, EntityRef)> Setup;
        bool Bot;
    };
    // Each bot case breaks one link between the player and its slot. The last case breaks none:
    // record 9 cannot be looked up, so nothing marks the player as a bot and the slot's 4000 is
    // returned.
    const Case cases[] = {
        {"a present human reads its slot", [](PlayerMatch&, EntityRef) {}, false},
        {"not present this tick",
         [](PlayerMatch& m, EntityRef) { m.f().SetPlayerInputFlags(lockstep::PlayerRef(1), lockstep::Frame::PlayerNotPresent); }, true},
        {"no player reference yet", [](PlayerMatch& m, EntityRef e) { m.P(e).PlayerRef = Sim::kNoPlayerRef; }, true},
        {"a reference past the input slots", [](PlayerMatch& m, EntityRef e) { m.P(e).PlayerRef = lockstep::PlayerRef(18); }, true},
        {"a bot's record", [](PlayerMatch& m, EntityRef) { m.config.Players[1].IsBot = true; }, true},
        {"a record outside the configuration is no bot's", [](PlayerMatch& m, EntityRef e) { m.P(e).ConfigIndex = 9; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayerMatch m;
        const EntityRef e = m.Spawn(1);
        m.SlotInput(1, Raw(4000));
        // Runs after the spawn and the slot input, so each case changes one thing in a player that
        // would otherwise read its slot.
        c.Setup(m, e);
        EXPECT_EQ(Sim::GetInput(m.f(), m.P(e)).FireAngle(), c.Bot ? Raw(-8000) : Raw(4000));
    }
}

// ---- firing ----

TEST(PlayerSkills, UseSkillFiresOnlyAReadySlotWithItsRow) {
    struct Case {
        const char* Name;
        FS State;
        std::function<void(PlayerMatch&, EntityRef)> Setup;
        bool Fires;
    };
    // Fills robot skill 2 at grade 1, level 1; id 0 leaves it empty. The cooldown is written after
    // Set so that UseSkill meets the value the case asks for.
    const auto slot = [](PlayerMatch& m, EntityRef e, std::int32_t id, FP cooldown = FP::Zero) {
        Sim::Set(m.f(), m.P(e).RobotSkill2, Sim::SkillType::RobotSkill2, id, 1, 1);
        m.P(e).RobotSkill2.Cooldown = cooldown;
    };
    const Case cases[] = {
        {"ready", FS::RobotSkill2, [&](PlayerMatch& m, EntityRef e) { slot(m, e, kAimed); }, true},
        {"cooling down", FS::RobotSkill2, [&](PlayerMatch& m, EntityRef e) { slot(m, e, kAimed, FP::_0_5); }, false},
        {"an empty slot", FS::RobotSkill2, [&](PlayerMatch& m, EntityRef e) { slot(m, e, 0); }, false},
        {"a slot without its row", FS::RobotSkill2, [&](PlayerMatch& m, EntityRef e) { slot(m, e, kRowless); }, false},
        {"the robot passive has no fireable slot", FS::RobotPassive, [&](PlayerMatch& m, EntityRef e) { slot(m, e, kAimed); }, false},
        {"a fire state that is no member", static_cast<FS>(7), [&](PlayerMatch& m, EntityRef e) { slot(m, e, kAimed); }, false},
        {"without a character", FS::RobotSkill2,
         [&](PlayerMatch& m, EntityRef e) {
             slot(m, e, kAimed);
             // The slot is filled first, so the missing character is the sole reason for the
             // refusal.
             m.f().Remove<Sim::Character>(e);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayerMatch m;
        const EntityRef e = m.Spawn(0);
        c.Setup(m, e);
        // A copy taken after Setup, because a fired skill changes the slot in place; a refused one
        // must leave cooldown and count as they were.
        const Sim::CharacterSkill before = m.P(e).RobotSkill2;
        // Drops events raised by the set-up, so the count below belongs to UseSkill alone.
        m.f().TakeEvents();
        Sim::UseSkill(m.f(), m.P(e), c.State);
        const auto events = m.PlayerEvents();
        EXPECT_EQ(events.size(), c.Fires ? 1u : 0u);
        // One line from the robot hook and one from the pilot hook; a refused skill must reach
        // neither.
        EXPECT_EQ(gFired.size(), c.Fires ? 2u : 0u);
        if (c.Fires) {
            EXPECT_EQ(m.C(e).CurrentSkillID, kAimed);
            // The cooldown comes from the row, raw 65536, which is 1.
            EXPECT_EQ(m.P(e).RobotSkill2.Cooldown, FP::One);
            EXPECT_EQ(events[0].EventType, Sim::PlayerEventType::RobotSkill2);
        } else {
            if (m.f().Has<Sim::Character>(e)) {
                EXPECT_FALSE(Sim::IsSkillPlaying(m.C(e)));
            }
            EXPECT_EQ(m.P(e).RobotSkill2.Cooldown, before.Cooldown);
            EXPECT_EQ(m.P(e).RobotSkill2.Count, before.Count);
        }
    }
}

TEST(PlayerSkills, UseSkillAimsAndTellsTheRobotThenThePilot) {
    PlayerMatch m;
    const EntityRef e = m.Spawn(0, combattest::V(0, 5));  // the wall box spans x 4..6 at y 5
    Sim::Set(m.f(), m.P(e).PilotSkill1, Sim::SkillType::PilotSkill1, kAimed, 1, 2);
    // Angle 0 points along +y and negative angles turn clockwise, so minus a quarter turn faces
    // +x, straight at the wall.
    m.SlotInput(0, -FP::PiHalf);  // along +x
    m.P(e).AimingDistance = FP(10);
    m.f().TakeEvents();
    Sim::UseSkill(m.f(), m.P(e), FS::PilotSkill1);
    EXPECT_EQ(gFired, (std::vector<std::string>{"robot 4", "pilot 4"}));  // before the skill starts
    const Sim::Character& c = m.C(e);
    // Passing the expected angle through an Input too keeps the comparison exact, whatever the
    // encoding does to the value.
    Sim::Input along;
    along.SetFireAngle(-FP::PiHalf);
    EXPECT_EQ(c.CurrentSkillAngle, along.FireAngle());  // the input's angle, not the body's
    // The ray starts at x 0 and meets the wall at x 4, so 4 replaces the 10 asked for. The
    // tolerance of 700 raw is about 0.01 units for fixed-point error.
    EXPECT_NEAR(static_cast<double>(c.CurrentSkillDistance.RawValue), 4.0 * 65536, 700.0);  // cut by the wall
    EXPECT_EQ(c.CurrentSkillLevel, 2);
    const auto events = m.PlayerEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Source, e);
    EXPECT_EQ(events[0].EventType, Sim::PlayerEventType::PilotSkill1);
    EXPECT_EQ(events[0].Position, combattest::V(0, 5));
    EXPECT_EQ(events[0].Rotation, c.CurrentSkillAngle);

    // Under RotationLock the body's rotation counts; an aiming distance of 0 skips the wall test.
    Sim::ExitSkill(m.f(), m.C(e), Sim::ExitSkillCause::None);
    // The first use left the slot cooling down, which alone would refuse the second; with the
    // skill exited as well, the values checked below come from the second use.
    m.P(e).PilotSkill1.Cooldown = FP::Zero;
    m.C(e).RotationLock = true;
    m.P(e).AimingDistance = FP::Zero;
    Sim::UseSkill(m.f(), m.P(e), FS::PilotSkill1);
    // Raw 1000 is the rotation set by Spawn. The input slot still holds the +x angle, so the two
    // sources cannot be confused.
    EXPECT_EQ(m.C(e).CurrentSkillAngle, Raw(1000));
    EXPECT_EQ(m.C(e).CurrentSkillDistance, FP::Zero);
}

TEST(PlayerSkills, AChargeSkillSpendsOneChargePerUse) {
    PlayerMatch m;
    const EntityRef e = m.Spawn(0);
    Sim::Set(m.f(), m.P(e).RobotSkill1, Sim::SkillType::RobotSkill1, kCharged, 1, 1);
    // One charge instead of the row's two: the first use takes the count to 0 and the second must
    // be refused.
    m.P(e).RobotSkill1.Count = 1;
    Sim::UseSkill(m.f(), m.P(e), FS::RobotSkill1);
    EXPECT_EQ(m.P(e).RobotSkill1.Count, 0);
    EXPECT_EQ(m.P(e).RobotSkill1.Cooldown, FP::Zero);  // the row has no cooldown
    // Without this the first use would still be playing, and the check after the refused use could
    // not tell the two apart.
    Sim::ExitSkill(m.f(), m.C(e), Sim::ExitSkillCause::None);
    m.f().TakeEvents();
    Sim::UseSkill(m.f(), m.P(e), FS::RobotSkill1);  // no charge left
    // A refused use must leave the count at 0 and not take it to -1.
    EXPECT_EQ(m.P(e).RobotSkill1.Count, 0);
    EXPECT_FALSE(Sim::IsSkillPlaying(m.C(e)));
    EXPECT_TRUE(m.PlayerEvents().empty());
}

// ---- the observer ----

TEST(ObserverMode, TheObserverAndInTeamRuleSetsItsNextTeammateTakeTheDot) {
    struct Case {
        const char* Name;
        std::int32_t PlayerCount;
        std::vector<int> Teams;
        std::int64_t Observer;
        std::vector<bool> Dot;
    };
    // Record UIDs here are 1000 plus the index, so 1001 is player 1 and 7 matches nobody. The
    // teammate search runs forward from the observer without wrapping: with teams 1, 2, 1 and
    // observer 0 it skips player 1 and takes player 2; with teams 1, 1, 2 and observer 1, player 0
    // shares the team but comes earlier and gets nothing.
    const Case cases[] = {
        {"solo: the observer only", 1, {1, 1, 2}, 1000, {true, false, false}},
        {"team: the observer and its next teammate", 2, {1, 2, 1}, 1000, {true, false, true}},
        {"team: a teammate before the observer gets nothing", 2, {1, 1, 2}, 1001, {false, true, false}},
        {"no player is the observer", 2, {1, 1, 2}, 7, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayerMatch m(c.PlayerCount);
        m.config.ObserverUID = c.Observer;
        std::vector<EntityRef> players;
        for (int i = 0; i < 3; ++i) players.push_back(m.Spawn(i, {}, c.Teams[static_cast<std::size_t>(i)]));
        Sim::Utilities::SetObserverMode(m.f());
        for (std::size_t i = 0; i < players.size(); ++i) {
            Sim::CharacterBuff* dot = nullptr;
            const bool has = Sim::TryGetBuff(m.f(), m.C(players[i]), BT::DOTAttack, dot);
            EXPECT_EQ(has, c.Dot[i]) << "player " << i;
            // Without the buff there is nothing for dot to point at, so the field checks are
            // skipped.
            if (!has) continue;
            EXPECT_EQ(dot->Source, players[i]);
            EXPECT_EQ(dot->Time, NullableFP(FP(5)));
            // Raw 65536000 is 1000, ten times the health Spawn gives.
            EXPECT_EQ(dot->Value, Raw(65536000));
            EXPECT_EQ(dot->SkillID, -1);
        }
    }
}

TEST(ObserverMode, EnteringPlayingWithAnObserverTakesItOutOfPlay) {
    PlayerMatch m;
    m.config.ObserverUID = 1001;
    const EntityRef a = m.Spawn(0);
    const EntityRef b = m.Spawn(1);
    // Goes through the state change instead of SetObserverMode, so it checks that entering Playing
    // applies the mode by itself. The rule set is solo and each player has its own team, so b
    // alone is marked.
    Sim::Utilities::GameStateChange(m.f(), Sim::GameState::Playing);
    EXPECT_FALSE(Sim::IsBuffExists(m.f(), m.C(a), BT::DOTAttack));
    EXPECT_TRUE(Sim::IsBuffExists(m.f(), m.C(b), BT::DOTAttack));
}

}  // namespace

}  // namespace player_skills_test
