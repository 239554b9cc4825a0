// The cheat system and its commands, sent through the kit's command path in a local match under
// the sync test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/BitStream.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Runner.h"
#include "sim/combat/CharacterOps.h"
#include "sim/flow/CheatCommands.h"
#include "sim/flow/LocalMatch.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/RuntimePlayer.h"
#include "sim/flow/DeterministicConfig.h"
#include "sim/model/FrameInput.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/flow/tests/FlowFixture.h"
#include "sim/model/PlayerRecords.h"
#include "tables/BuffTables.h"
#include "tables/NpcTables.h"
#include "tables/SkillTables.h"
#include "tables/UnitTables.h"
#include "sim/enums/EnumTraits.h"

namespace cheat_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using BR = ::BaseRuleType;

// Holds what the cheat tests share. SetUp installs the tables and spawn positions, a test may add
// rows, and Start then builds the match from them; after Start, commands go in through Send. The
// match is given the asset database, so assets is declared first and is destroyed last.
class CheatTest : public ::testing::Test {
protected:
    flowtest::MatchAssets assets;
    std::unique_ptr<Sim::LocalMatch> match;

    void SetUp() override {
        using namespace flowtest;
        InstallRuleSets({{1, BR::BattleRoyale, 1}});
        InstallUnitAndConfigRows();
        GameModeTableRow mode;
        // Links the parts: the mode joins rule set 1 to map 5, and the map's scene name Test is
        // the start of the spawn asset's path below. Changing one of them alone breaks the chain.
        mode.ID = 10, mode.RuleSet = 1, mode.Map = 5;
        Install<GameModeTable>({mode});
        MapTableRow map;
        map.ID = 5, map.SceneName = "Test";
        Install<MapTable>({map});
        assets.db.LoadJson(R"({"assets": [{"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition",
                                           "PlayerPositions": [[-6, 2], [7, -3], [0, 8]]}]})");
    }
    void TearDown() override {
        // The match goes before the tables its systems read.
        match.reset();
        Tables::Clear();
    }

    // Builds a match from whatever tables and assets are installed at that moment, so a test has
    // to add its rows before this call. The same specification and seed are used each time, which
    // makes two matches comparable.
    void Start(bool cheats = true) {
        Sim::BotMatchSpec spec;
        // The three players include the bot: the configuration holds indices 0 to 2, and a player
        // added later gets index 3.
        spec.RuleSetID = 1, spec.Players = 3, spec.Bots = 1, spec.Seed = 5;
        std::vector<std::string> errors;
        std::optional<Sim::RuntimeConfig> config = Sim::MakeBotMatchConfig(spec, assets.db, errors);
        // An ASSERT in a helper leaves just the helper. Tests therefore check the entity they look
        // up afterwards before they use it.
        ASSERT_TRUE(config) << (errors.empty() ? "" : errors.front());
        // Has to be set before the systems are created from the configuration in the next
        // statement.
        config->EnableCheat = cheats;
        match = std::make_unique<Sim::LocalMatch>(*config, assets.db, Sim::CreateMatchSystems(*config, assets.db), simtest::SmallSettings());
        // Switched on before the first tick, so that the start of the match is covered too. A tick
        // whose re-simulation gives another state then makes Tick return false.
        match->Session().EnableSyncTest(15);
        match->Start();
        // Tests look up their player right after Start, so the first ticks are run here.
        Ticks(3);
    }
    void Ticks(int n) {
        // The failure is read only when the assertion fails, as the message is not evaluated
        // otherwise; on success there may be no failure to read.
        for (int t = 0; t < n; ++t) ASSERT_TRUE(match->Tick()) << *match->Session().SyncFailure();
    }
    // Sends the command with player slot 0's input of one tick.
    void Send(const lockstep::DeterministicCommand& command) {
        // Encoding goes through the registry of the match, so a command takes the same way as one
        // sent by a client: to bytes, into an input, and decoded again when the tick runs.
        const auto bytes = match->Context().Commands().Encode(command);
        match->NextInputs()[0].Command = lockstep::Bytes(bytes.begin(), bytes.end());
        Ticks(1);
        // Takes the command out of the input again, so that the following ticks do not repeat it.
        match->NextInputs()[0].Command.reset();
    }
    // Finds a player by its index in the configuration, or returns EntityRef::None. The handle
    // belongs to the current match, so it is looked up again after most restarts.
    EntityRef PlayerEntity(std::int32_t configIndex) {
        EntityRef found = EntityRef::None;
        match->Frame().FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player* p) {
            if (p->ConfigIndex == configIndex) found = e;
        });
        return found;
    }
    // The entity must be a player, as the pointer is not checked. Tests that compare states copy
    // the result before they send anything, because the reference shows the live frame.
    Sim::Player& PlayerOf(EntityRef e) { return *match->Frame().TryGet<Sim::Player>(e); }
};

// A command's id is its place in the order of registration, 0 to 32 for the 33 commands, and the
// id is what the header of an encoded command carries. Adding one in the middle would shift the
// ids after it and change what older bytes mean.
TEST_F(CheatTest, TheCommandsAreRegisteredInTheirFixedOrder) {
    lockstep::CommandRegistry r;
    Sim::Flow::RegisterCheatCommands(r);
    ASSERT_EQ(r.Count(), 33);
    EXPECT_EQ(r.IdOf<Sim::Flow::CommandPilotSkillAdd>(), 0);
    EXPECT_EQ(r.IdOf<Sim::Flow::CommandCreateItem>(), 16);
    EXPECT_EQ(r.IdOf<Sim::Flow::CommandCreateAI>(), 23);
    EXPECT_EQ(r.IdOf<Sim::Flow::CommandSettingGameTest>(), 32);
    EXPECT_EQ(r.NameOf(21), "CommandKillAll");
}

// The entries first make a round trip. Then the same command is written by hand with a count that
// does not match its data, and decoding has to return null with an error text instead of reading
// or allocating by that count.
TEST_F(CheatTest, CreateItemEntriesTravelAndAForgedCountIsRefused) {
    lockstep::CommandRegistry r;
    Sim::Flow::RegisterCheatCommands(r);
    Sim::Flow::CommandCreateItem c;
    c.EntityRef = EntityRef{3, 1};
    c.Entries = {{1, 0}, {2, 3}};
    const auto bytes = r.Encode(c);
    auto back = r.Decode(bytes);
    ASSERT_NE(back, nullptr);
    auto* item = dynamic_cast<Sim::Flow::CommandCreateItem*>(back.get());
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Entries.size(), 2u);
    EXPECT_EQ(item->Entries[1].Type, 2);
    EXPECT_EQ(item->Entries[1].Level, 3);
    // Three ways to be wrong: below zero, one entry more than was written, and so large that two
    // 32-bit numbers per entry would need 8 GiB.
    for (std::int32_t forged : {-1, 3, 1 << 30}) {
        lockstep::BitStream w;
        w.WriteBits(static_cast<std::uint64_t>(r.IdOf<Sim::Flow::CommandCreateItem>()), lockstep::CommandRegistry::kHeaderBits);
        EntityRef e{3, 1};
        w.Serialize(e);
        w.Serialize(forged);
        // Four numbers make two complete entries of type and level, so the count 3 runs out of
        // data in its last entry.
        for (int i = 0; i < 4; ++i) {
            std::int32_t v = 1;
            w.Serialize(v);
        }
        std::string error;
        EXPECT_EQ(r.Decode(w.ToArray(), &error), nullptr) << forged;
        EXPECT_FALSE(error.empty());
    }
}

// One command and its effect on the target player. Make gets the entity late because it exists
// only after Start, and Check compares a copy from before the command with the player after it.
struct CommandCase {
    const char* Name;
    std::function<std::unique_ptr<lockstep::DeterministicCommand>(EntityRef self)> Make;
    int Times;
    std::function<void(const Sim::Player& before, const Sim::Player& after)> Check;
};

TEST_F(CheatTest, CommandsChangeTheirTarget) {
    using namespace Sim::Flow;
    // Wraps a ready command into a maker. The command is captured by value and the lambda is
    // mutable, so the target can be filled in when the maker is called, and each call returns a
    // fresh copy on the heap.
    auto with = [](auto command) {
        return [command](EntityRef self) mutable {
            command.EntityRef = self;
            return std::unique_ptr<lockstep::DeterministicCommand>(std::make_unique<decltype(command)>(command));
        };
    };
    CommandHealKitAdd kits3, kitsNegative;
    // The two values take both sides of the check on the count: 3 is added, -5 leaves the number
    // of kits as it was and does not lower it.
    kits3.Value = 3, kitsNegative.Value = -5;
    CommandSetShieldLevel shieldBad;
    shieldBad.Value = 9;
    const std::vector<CommandCase> cases = {
        {"skill points", with(CommandPilotSkillAdd{}), 1, [](const Sim::Player&, const Sim::Player& a) { EXPECT_EQ(a.SkillPoints, 8); }},
        {"robot power five times", with(CommandRobotPowerAdd{}), 5,
         [](const Sim::Player& b, const Sim::Player& a) {
             // The test repeats the rule step by step from the grade before: starting at 1, five
             // steps give 2, 3, 4, 1, 2. Five steps are more than one full round, so the wrap from
             // 4 to 1 is met from any start in the cycle.
             std::int32_t g = b.RobotSkill1.Grade;  // cycles 1 .. 4
             for (int i = 0; i < 5; ++i) g = g % 4 + 1;
             EXPECT_EQ(a.RobotSkill1.Grade, g);
         }},
        {"robot power reset", with(CommandRobotPowerReset{}), 1, [](const Sim::Player&, const Sim::Player& a) { EXPECT_EQ(a.RobotSkill1.Grade, 0); }},
        {"three heal kits", with(kits3), 1, [](const Sim::Player& b, const Sim::Player& a) { EXPECT_EQ(a.HealKitCount, b.HealKitCount + 3); }},
        {"negative heal-kit count", with(kitsNegative), 1, [](const Sim::Player& b, const Sim::Player& a) { EXPECT_EQ(a.HealKitCount, b.HealKitCount); }},
        {"shield level 9 refused", with(shieldBad), 1, [](const Sim::Player& b, const Sim::Player& a) { EXPECT_EQ(a.ShieldLevel, b.ShieldLevel); }},
        {"shield recovery", with(CommandShieldRecovery{}), 1, [](const Sim::Player&, const Sim::Player& a) { EXPECT_EQ(a.Shield, a.MaxShield); }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        const EntityRef self = PlayerEntity(0);
        ASSERT_NE(self, EntityRef::None);
        // A copy and not a reference, since the commands sent next change the player in the frame.
        const Sim::Player before = PlayerOf(self);
        for (int i = 0; i < c.Times; ++i) Send(*c.Make(self));
        c.Check(before, PlayerOf(self));
        // Drops the match before the next Start, which would otherwise build the new one while the
        // old one is still alive.
        match.reset();
    }
}

// A grade is set only where the skill has a row for it (grade 0 empties the slot): grade 10 of
// skill 20101 would read the row of skill 20102.
TEST_F(CheatTest, SkillGradeNeedsARowOfThatSkill) {
    using namespace flowtest;
    std::vector<RobotTableRow> robots;
    // Gives the skill to each robot type, so the test does not depend on which robot the
    // configuration picks for player 0.
    for (const auto& e : rk::EnumEntries<Sim::RobotType>()) {
        RobotTableRow r;
        r.UnitId = static_cast<std::int32_t>(e.Value);
        r.RobotSkill1 = 20101;
        robots.push_back(r);
    }
    Install<RobotTable>(robots);
    std::vector<SkillTableRow> skills;
    for (std::int32_t grade = 1; grade <= 4; ++grade) {
        SkillTableRow r;
        // The row's key is the skill's id times ten plus the grade: grade 3 gives 201013. Grade 10
        // gives 201020, which already lies in the range of skill 20102, so the key alone cannot
        // tell whether a grade is allowed.
        r.SkillGradeID = 20101 * 10 + grade, r.SkillID = 20101, r.Grade = grade;
        skills.push_back(r);
    }
    Install<SkillTable>(skills);
    Start();
    const EntityRef self = PlayerEntity(0);
    ASSERT_NE(self, EntityRef::None);
    // Makes sure the slot really holds the skill with the rows above; otherwise the refused grades
    // would prove nothing.
    ASSERT_EQ(PlayerOf(self).RobotSkill1.ID, 20101);
    struct Case {
        std::int32_t Grade, After;
    };
    // The cases run in order on one match, so each result builds on the one before: 3 is set, then
    // 10, 5 and -1 are refused and leave 3, then 4 is set and 0 empties the slot.
    for (const Case c : {Case{3, 3}, Case{10, 3}, Case{5, 3}, Case{-1, 3}, Case{4, 4}, Case{0, 0}}) {
        Sim::Flow::CommandSetSkillGrade grade;
        grade.EntityRef = self;
        grade.SkillType = static_cast<std::int32_t>(Sim::SkillType::RobotSkill1), grade.Grade = c.Grade;
        Send(grade);
        EXPECT_EQ(PlayerOf(self).RobotSkill1.Grade, c.After) << "grade " << c.Grade;
    }
}

// Like CommandCase, but the check gets the whole frame, for effects on components, global state,
// singletons and systems. It has no copy from before, so the expected values are absolute.
struct FrameCase {
    const char* Name;
    std::function<std::unique_ptr<lockstep::DeterministicCommand>(EntityRef self)> Make;
    std::function<void(Sim::Frame& f, EntityRef self)> Check;
};

// Moves a command to the heap as its base type. The case lambdas need this, since each of them
// must give the common pointer type that FrameCase::Make returns.
template <typename T>
std::unique_ptr<lockstep::DeterministicCommand> Made(T command) {
    return std::make_unique<T>(std::move(command));
}

TEST_F(CheatTest, CommandsChangeTheFrame) {
    using namespace Sim::Flow;
    // Each case runs in a match of its own, because some effects, such as a system that is
    // switched off, would carry over to the next case. Systems are found by name, so the strings
    // have to match the names the systems report.
    const std::vector<FrameCase> cases = {
        {"teleport", [](EntityRef self) { CommandTeleport c; c.EntityRef = self, c.Position = {FP(4), FP(-3)}; return Made(c); },
         [](Sim::Frame& f, EntityRef self) { EXPECT_EQ(f.TryGet<lockstep::Transform2D>(self)->Position, (lockstep::FPVector2{FP(4), FP(-3)})); }},
        // The test map spans -20 .. 20 on both axes; its border is inside.
        {"teleport onto the border", [](EntityRef self) { CommandTeleport c; c.EntityRef = self, c.Position = {FP(20), FP(-20)}; return Made(c); },
         [](Sim::Frame& f, EntityRef self) { EXPECT_EQ(f.TryGet<lockstep::Transform2D>(self)->Position, (lockstep::FPVector2{FP(20), FP(-20)})); }},
        {"invincible on", [](EntityRef self) { CommandToggleInvincible c; c.EntityRef = self; return Made(c); },
         [](Sim::Frame& f, EntityRef self) {
             Sim::CharacterBuff* b = nullptr;
             // The buff is searched through the character, so the entity must still have its
             // character component at this point.
             EXPECT_TRUE(Sim::TryGetBuff(f, *f.TryGet<Sim::Character>(self), Sim::CharacterBuffType::Invincible, b));
         }},
        {"zero cooldown attached", [](EntityRef self) { CommandAttachComponent c; c.EntityRef = self, c.Value = 0; return Made(c); },
         [](Sim::Frame& f, EntityRef self) {
             // The command's value picks the component: 0 is CheatZeroCooldown and 1 is
             // CheatIgnoreCount, while 7 in the next case attaches neither.
             EXPECT_TRUE(f.Has<Sim::CheatZeroCooldown>(self));
             EXPECT_EQ(f.TryGet<Sim::Player>(self)->PilotSkill1.Cooldown, FP::Zero);
             // Cooldowns that are running are cleared too; the component does not just affect
             // later ones.
             EXPECT_EQ(f.TryGet<Sim::Player>(self)->HealKitCooldown, FP::Zero);
         }},
        {"unknown component", [](EntityRef self) { CommandAttachComponent c; c.EntityRef = self, c.Value = 7; return Made(c); },
         [](Sim::Frame& f, EntityRef self) { EXPECT_FALSE(f.Has<Sim::CheatZeroCooldown>(self) || f.Has<Sim::CheatIgnoreCount>(self)); }},
        {"fast air drop", [](EntityRef) { return Made(CommandFastAirDrop{}); },
         [](Sim::Frame& f, EntityRef) {
             // The notice comes halfway, at 5 of 10, so players are still told before the box
             // drops. The grimoire drop below keeps the same gap of 5, with 3 and 8.
             EXPECT_EQ(f.Global()->AirDropPhase.DropTime, FP(10));
             EXPECT_EQ(f.Global()->AirDropPhase.NoticeTime, FP(5));
         }},
        {"fast grimoire drop", [](EntityRef) { return Made(CommandFastGrimoireDrop{}); },
         [](Sim::Frame& f, EntityRef) {
             EXPECT_EQ(f.Global()->GrimoirePhase.DropTime, FP(8));
             EXPECT_EQ(f.Global()->GrimoirePhase.NoticeTime, FP(3));
         }},
        {"NPCs at once", [](EntityRef) { return Made(CommandCreateNPCImmediately{}); },
         [](Sim::Frame& f, EntityRef) {
             const Sim::NPCCampManager* m = f.TryGetSingleton<Sim::NPCCampManager>();
             // The phase is read through this pointer next, so a missing manager has to end the
             // check here.
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->NPCSpawnPhase, Sim::NPCSpawnPhases::Alerted);
         }},
        {"AI off", [](EntityRef) { return Made(CommandDisableAI{}); },
         [](Sim::Frame& f, EntityRef) { EXPECT_FALSE(f.SystemIsEnabledSelf(f.Context().Systems().IndexOfName("Sim.AIPlayerSystem"))); }},
        {"crate without its row refused", [](EntityRef self) { CommandCreateItemCrate c; c.EntityRef = self, c.Value = 4242; return Made(c); },
         [](Sim::Frame& f, EntityRef) { EXPECT_EQ(f.Count<Sim::ItemCrate>(), 0); }},
        {"NPCs off", [](EntityRef) { return Made(CommandDisableNPC{}); },
         [](Sim::Frame& f, EntityRef) { EXPECT_FALSE(f.SystemIsEnabledSelf(f.Context().Systems().IndexOfName("Sim.NPCMovementSystem"))); }},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        const EntityRef self = PlayerEntity(0);
        ASSERT_NE(self, EntityRef::None);
        Send(*c.Make(self));
        // Two more ticks without the command: the effect has to last, and the re-simulated ticks
        // have to agree on it.
        Ticks(2);
        c.Check(match->Frame(), self);
        match.reset();
    }
}

// A refused teleport leaves the position as it was and logs the reason; the target is not moved to
// the nearest border. Together with the border case above this fixes the limit as inclusive.
TEST_F(CheatTest, ATeleportOutsideTheMapIsRefused) {
    // The first target is the smallest step beyond 20, one raw unit of 1/65536. The last one uses
    // the ends of the 64-bit range, where a check that first subtracts or negates the coordinates
    // would overflow.
    for (const lockstep::FPVector2 to : {lockstep::FPVector2{FP::FromRaw(20 * 65536 + 1), FP(0)}, lockstep::FPVector2{FP(0), FP(-21)},
                                         lockstep::FPVector2{FP::FromRaw(INT64_MIN), FP::FromRaw(INT64_MAX)}}) {
        SCOPED_TRACE(to.X.ToString() + ", " + to.Y.ToString());
        Start();
        const EntityRef self = PlayerEntity(0);
        const lockstep::FPVector2 before = match->Frame().TryGet<lockstep::Transform2D>(self)->Position;
        // Starts to listen after the match is set up, so the text found below comes from the
        // command.
        rk::LogCapture log;
        Sim::Flow::CommandTeleport c;
        c.EntityRef = self, c.Position = to;
        Send(c);
        EXPECT_EQ(match->Frame().TryGet<lockstep::Transform2D>(self)->Position, before);
        EXPECT_TRUE(log.Contains("outside the map"));
        match.reset();
    }
}

// The items stand in a row centred above the target, 2.5 apart and 3 up. In raw units 2.5 is
// 163840: three items lie at -2.5, 0 and 2.5, two at -1.25 and 1.25. An odd and an even number are
// tried because the centre falls on an item in one case and between two in the other.
TEST_F(CheatTest, CreateItemPlacesARowAboveTheTarget) {
    // The prototype has to be in the database before the command runs, since the item is made from
    // it; the path names the item type.
    assets.db.LoadJson(R"({"assets": [{"kind": "EntityPrototype", "path": "Resources/DB/Items/HealKit|EntityPrototype", "components": [
        {"type": "Transform2D"}, {"type": "Sim.Item", "Level": 0, "Type": 1, "LootingDuration": "0.1"}]}]})");
    for (int n : {3, 2}) {
        SCOPED_TRACE(n);
        Start();
        const EntityRef self = PlayerEntity(0);
        const lockstep::FPVector2 at = match->Frame().TryGet<lockstep::Transform2D>(self)->Position;
        const int before = match->Frame().Count<Sim::Item>();
        Sim::Flow::CommandCreateItem c;
        c.EntityRef = self;
        for (int j = 0; j < n; ++j) c.Entries.push_back({static_cast<std::int32_t>(Sim::ItemType::HealKit), 0});
        Send(c);
        Sim::Flow::CommandCreateItem missing;
        missing.EntityRef = self;
        missing.Entries = {{9999, 0}};  // no prototype: an error line, nothing made
        Send(missing);
        std::vector<std::int64_t> xs;
        match->Frame().FilterWithoutCulling<Sim::Item>().Each([&](EntityRef, Sim::Item* item) {
            // Items without a target position are passed over, so just those that are on their way
            // to a place are measured.
            if (item->TargetPosition.HasValue()) {
                xs.push_back((item->TargetPosition.Value.X - at.X).RawValue);
                EXPECT_EQ(item->TargetPosition.Value.Y - at.Y, FP(3));
            }
        });
        // The count covers the unknown type as well: it adds nothing, so the number grows by
        // exactly the n good entries.
        EXPECT_EQ(match->Frame().Count<Sim::Item>(), before + n);
        // The order in which the filter visits the items is not part of the rule, so the offsets
        // are sorted before they are compared.
        std::sort(xs.begin(), xs.end());
        const std::vector<std::int64_t> want = n == 3 ? std::vector<std::int64_t>{-163840, 0, 163840} : std::vector<std::int64_t>{-81920, 81920};
        EXPECT_EQ(xs, want);
        match.reset();
    }
}

// Compares two matches with the same seed, one with the command and one without. Any trace the
// command left in the state covered by the checksum would make the sums differ.
TEST_F(CheatTest, AnEntityThatNoLongerExistsChangesNothing) {
    std::uint64_t sums[2] = {};
    for (int run = 0; run < 2; ++run) {
        Start();
        Sim::Flow::CommandPilotSkillAdd c;
        c.EntityRef = EntityRef{900, 7};  // no such entity
        // Send runs one tick itself, so the run without the command needs one as well; otherwise
        // the sums would belong to different ticks.
        if (run == 1) Send(c); else Ticks(1);
        Ticks(2);
        sums[run] = match->Frame().CalculateChecksum();
        match.reset();
    }
    EXPECT_EQ(sums[0], sums[1]);
}

TEST_F(CheatTest, WithoutTheCheatSystemNoCommandRuns) {
    // The command is still encoded and sent with the input, but nothing carries it out.
    Start(false);
    const EntityRef self = PlayerEntity(0);
    Sim::Flow::CommandPilotSkillAdd c;
    c.EntityRef = self;
    Send(c);
    // 8 is the value this command sets when cheats are on, so any other value shows that it did
    // not run.
    EXPECT_NE(PlayerOf(self).SkillPoints, 8);
}

TEST_F(CheatTest, IgnoreCountKeepsTheHighestHealKitCount) {
    Start();
    const EntityRef self = PlayerEntity(0);
    Sim::Flow::CommandHealKitAdd kits;
    kits.EntityRef = self, kits.Value = 2;
    Send(kits);
    Sim::Flow::CommandAttachComponent attach;
    // Value 1 picks CheatIgnoreCount; the same number is used again to detach it.
    attach.EntityRef = self, attach.Value = 1;
    Send(attach);
    // Read after the component is attached: attaching must not change the count, and the component
    // has to remember exactly this number as its maximum.
    const std::int16_t kept = PlayerOf(self).HealKitCount;
    EXPECT_GE(kept, 2);
    EXPECT_EQ(match->Frame().TryGet<Sim::CheatIgnoreCount>(self)->MaximumHealKitCount, kept);
    Sim::Flow::CommandDetachComponent detach;
    detach.EntityRef = self, detach.Value = 1;
    Send(detach);
    EXPECT_FALSE(match->Frame().Has<Sim::CheatIgnoreCount>(self));
}

// The meter on a bare frame: the system's signal and tick, at chosen frame numbers.
struct MeterCase {
    const char* Name;
    std::vector<std::pair<std::int32_t, std::int32_t>> Hits;  // frame, value
    // Raw fixed-point values, so the comparison is exact and does not depend on rounding.
    std::int64_t DamagePerSecondRaw, AverageRaw;
};

// The rate is the total damage divided by the time from the first hit to the last plus one second,
// at 30 ticks a second. A single hit is thus measured over 30 / 30 = 1 s, so 50 damage gives 50
// per second and the time is never zero.
TEST(CheatMeter, MeasuresHitsAndStopsFiveSecondsAfterTheLast) {
    const std::vector<MeterCase> cases = {
        // (3 + 30) / 30 s: 200 / 1.1 = 181.82
        {"two hits of 100 three ticks apart", {{10, 100}, {13, 100}}, (FP::FromInt64(200) / (FP::FromInt64(33) / FP::FromInt64(30))).RawValue, FP::FromInt64(100).RawValue},
        {"one hit of 50", {{10, 50}}, FP::FromInt64(50).RawValue, FP::FromInt64(50).RawValue},
        // Two CommandKillAll hits: the total saturates instead of wrapping.
        {"huge hits saturate", {{10, 2000000000}, {11, 2000000000}}, (FP::FromInt64(2147483647) / (FP::FromInt64(31) / FP::FromInt64(30))).RawValue,
         (FP::FromInt64(2147483647) / FP::FromInt64(2)).RawValue},
    };
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
        systems.push_back(std::make_unique<Sim::Flow::CheatSystem>());
        // A borrowed pointer for calling the signal and the tick directly. The object stays where
        // it is when the vector is moved into the context, so the pointer holds as long as the
        // context does.
        auto* cheat = static_cast<Sim::Flow::CheatSystem*>(systems.back().get());
        auto ctx = Sim::CreateFrameContext(std::move(systems), simtest::SmallSettings());
        Sim::Frame f(*ctx);
        f.InitializeSystems();
        const EntityRef e = f.Create();
        f.Add(e, Sim::Player{});
        for (auto [frame, value] : c.Hits) {
            // The number is set before the hit because the meter dates hits by the frame's number.
            // The frames between the hits are skipped, as the measurement depends on numbers and
            // not on how often the system ran.
            f.SetNumber(frame);
            cheat->OnCharacterDamaged(f, e, e, value);
            cheat->Update(f);
        }
        const Sim::CheatDPSTracker t = *f.TryGet<Sim::CheatDPSTracker>(e);
        EXPECT_TRUE(t.IsDamageActivated.Value);
        EXPECT_EQ(t.DamagePerSecond.RawValue, c.DamagePerSecondRaw);
        EXPECT_EQ(t.AverageDamage.RawValue, c.AverageRaw);
        const std::int32_t last = c.Hits.back().first;
        // Five seconds are 150 ticks. With the last hit at 13, the meter is still active at 162
        // and stops at 163.
        f.SetNumber(last + 149);
        cheat->Update(f);
        EXPECT_TRUE(f.TryGet<Sim::CheatDPSTracker>(e)->IsDamageActivated.Value);
        f.SetNumber(last + 150);
        cheat->Update(f);
        const Sim::CheatDPSTracker later = *f.TryGet<Sim::CheatDPSTracker>(e);
        EXPECT_FALSE(later.IsDamageActivated.Value);
        EXPECT_EQ(later.DamagePerSecond, t.DamagePerSecond);  // the last measurement stays
        // The next hit starts from zero.
        cheat->OnCharacterDamaged(f, e, e, 7);
        // A hit after the stop opens a new measurement, so the total is 7 and not the old sum plus
        // 7.
        EXPECT_EQ(f.TryGet<Sim::CheatDPSTracker>(e)->TotalDamage, 7);
        EXPECT_EQ(f.TryGet<Sim::CheatDPSTracker>(e)->TotalHitCount, 1);
    }
    // 181.82 per second in the first case.
    EXPECT_NEAR(static_cast<double>(cases[0].DamagePerSecondRaw) / 65536.0, 181.82, 0.01);  // display-float
}

}  // namespace

namespace {

using lockstep::FPVector2;

// Adds what the creating commands need: prototypes for the NPC and the air-drop box, and rows for
// NPCs, a skill event, a buff and the robots. The helpers collect entities and positions so that
// tests can compare them as plain values.
class CheatCreateTest : public CheatTest {
protected:
    void SetUp() override {
        // The base runs first, since the rows below add to its rule set, map and spawn positions.
        CheatTest::SetUp();
        assets.db.LoadJson(R"({"assets": [
          {"kind": "EntityPrototype", "path": "Resources/DB/NPCs/NPC901|EntityPrototype", "components": [{"type": "Transform2D"},
           {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 8}, {"type": "NavMeshPathfinder"}]},
          {"kind": "EntityPrototype", "path": "Resources/DB/AirDropBox|EntityPrototype", "components": [{"type": "Transform2D"}]}]})");
        std::vector<NPCTableRow> npcs;
        for (std::int32_t id : {3, 9001, 7}) {
            NPCTableRow r;
            r.Id = id, r.NPCType = ::NPCType::ShieldNPC, r.HP = 500;
            // Real takes the raw fixed-point value as its second argument, so 3 << 16 is a speed
            // of 3. The ids 3 and 9001 get zero, which keeps them on their spots while the layout
            // test runs its extra ticks.
            r.MoveSpeed = Real(0.0f, id == 7 ? 3 << 16 : 0);
            npcs.push_back(r);
        }
        flowtest::Install<NPCTable>(npcs);
        SkillEventTableRow hurt;
        hurt.EventID = 777;
        hurt.TypeID = {static_cast<std::int32_t>(Sim::SkillEventType::Attack)};
        // Event 777 is an attack with the value 40, the damage that the meter has to show later.
        // Event 778 is left out on purpose, for the refused case.
        hurt.ValueLevel[0] = {Real(0.0f, 40 << 16)};
        flowtest::Install<SkillEventTable>({hurt});
        BuffTableRow invincible;
        invincible.Id = static_cast<std::int32_t>(Sim::CharacterBuffType::Invincible);
        flowtest::Install<BuffTable>({invincible});
        std::vector<RobotTableRow> robots;
        for (const auto& e : rk::EnumEntries<Sim::RobotType>()) {
            RobotTableRow r;
            r.UnitId = static_cast<std::int32_t>(e.Value);
            // A speed other than zero for each robot. Without it the check that just move type 0
            // stands still could not tell the move types apart.
            r.MoveSpeed = Real(0.0f, 5 << 16);
            robots.push_back(r);
        }
        flowtest::Install<RobotTable>(robots);
    }
    std::vector<EntityRef> Players() {
        std::vector<EntityRef> out;
        match->Frame().FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { out.push_back(e); });
        return out;
    }
    std::vector<std::pair<std::int32_t, FPVector2>> NPCs() {
        std::vector<std::pair<std::int32_t, FPVector2>> out;
        match->Frame().FilterWithoutCulling<Sim::NPC, lockstep::Transform2D>().Each(
            [&](EntityRef, Sim::NPC* n, lockstep::Transform2D* t) { out.push_back({n->ID, t->Position}); });
        // Sorts by id, then x, then y, in raw values, so a test can compare the list with its own
        // and does not depend on the order of the filter.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return std::tuple(a.first, a.second.X.RawValue, a.second.Y.RawValue) < std::tuple(b.first, b.second.X.RawValue, b.second.Y.RawValue);
        });
        return out;
    }
    FPVector2 At(EntityRef e) { return match->Frame().TryGet<lockstep::Transform2D>(e)->Position; }
    // A command for a valid bot on team 7. Just the first pilot skill is switched on, so the other
    // skill slots are expected to be empty.
    static Sim::Flow::CommandCreateAI Bot(EntityRef self, std::int32_t moveType) {
        Sim::Flow::CommandCreateAI c;
        c.EntityRef = self;
        c.PilotType = static_cast<std::int32_t>(Sim::PilotType::Medusa);
        c.RobotType = static_cast<std::int32_t>(Sim::RobotType::RapidFire);
        c.Team = 7;
        c.PilotSkill1Enabled = true;
        c.MoveType = moveType;
        return c;
    }
};

// The offset from the target at which created NPCs, air-drop boxes and bots appear.
const FPVector2 kSix{FP(0), FP(6)};

TEST_F(CheatCreateTest, SkillActionsAndEventsActOnTheTarget) {
    Start();
    EntityRef self = PlayerEntity(0);
    Sim::Flow::CommandPerformSkillAction action;
    action.EntityRef = self;
    action.EventType = static_cast<std::int32_t>(Sim::CharacterBuffType::Invincible);
    action.Duration = FP(10);
    Send(action);
    Sim::CharacterBuff* buff = nullptr;
    ASSERT_TRUE(Sim::TryGetBuff(match->Frame(), *match->Frame().TryGet<Sim::Character>(self), Sim::CharacterBuffType::Invincible, buff));
    // The target is also recorded as the source of the buff, as the command names no other entity.
    EXPECT_EQ(buff->Source, self);
    match.reset();

    for (const std::int32_t id : {777, 778}) {
        SCOPED_TRACE(id);
        Start();
        match->Frame().Global()->GameState = Sim::GameState::Playing;  // characters take damage in Playing only
        // Looked up again, because this is a new match and the earlier handle belonged to the one
        // before.
        self = PlayerEntity(0);
        rk::LogCapture log;
        Sim::Flow::CommandPerformSkillEvent event;
        event.EntityRef = self, event.Value = id;
        Send(event);
        // The target's own damage meter counts the hit: 40, from the target itself.
        const Sim::CheatDPSTracker* meter = match->Frame().TryGet<Sim::CheatDPSTracker>(self);
        // The meter is there even in the run without a hit, so the case of event 778 can read a
        // count of zero instead of finding no component.
        ASSERT_NE(meter, nullptr);
        if (id == 777) {
            EXPECT_EQ(meter->TotalDamage, 40);
            EXPECT_EQ(meter->TotalHitCount, 1);
        } else {
            EXPECT_EQ(meter->TotalHitCount, 0);
            EXPECT_TRUE(log.Contains("no SkillEvent row 778"));
        }
        match.reset();
    }
}

TEST_F(CheatCreateTest, NPCsAppearAboveTheTargetOrOnTheTestLayout) {
    Start();
    const EntityRef self = PlayerEntity(0);
    const FPVector2 at = At(self);
    Sim::Flow::CommandCreateNPC npc;
    npc.EntityRef = self, npc.Value = 7;
    Send(npc);
    Sim::Flow::CommandCreateNPC missing;
    missing.EntityRef = self, missing.Value = 4444;  // no row: nothing
    Send(missing);
    auto made = NPCs();
    // One NPC from two commands: the id without a row adds nothing.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].second, at + kSix);
    match->Frame().FilterWithoutCulling<Sim::NPC>().Each([&](EntityRef, Sim::NPC* n) { EXPECT_EQ(n->State, Sim::NPCState::Creating); });
    match.reset();

    Start();
    Send(Sim::Flow::CommandSettingGameTest{});
    Ticks(3);
    // The expected list is written in the order in which NPCs() sorts: id 3 first, then id 9001 by
    // x and then y. The second group is a grid of three by three, with x at 22, 26 and 30.
    std::vector<std::pair<std::int32_t, FPVector2>> want = {{3, {FP(-25), FP(25)}}};
    for (int i = 0; i < 3; ++i)
        for (int y : {20, 24, 28}) want.push_back({9001, {FP(22 + 4 * i), FP(y)}});
    EXPECT_EQ(NPCs(), want);
    match->Frame().FilterWithoutCulling<Sim::NPC, lockstep::Transform2D>().Each(
        [&](EntityRef, Sim::NPC*, lockstep::Transform2D* t) { EXPECT_EQ(t->Rotation, FP::FromRaw(205887)); });
}

// The box needs a rule set with at least two air-drop phases. With one phase the command makes
// nothing, and the match has to go on without harm.
TEST_F(CheatCreateTest, AnAirDropBoxLandsAboveTheTargetOnlyWithTwoPhases) {
    for (const int phases : {2, 1}) {
        SCOPED_TRACE(phases);
        // Replaces the rule set from SetUp by one that names an air-drop table. Both tables have
        // to be in place before Start.
        flowtest::InstallRuleSets({{1, BR::BattleRoyale, 1, 0, flowtest::kAirDrop}});
        AirDropPhaseTableRow row;
        row.ID = flowtest::kAirDrop, row.NoticeTime = 500, row.DropTime = 600;
        // Repeats one row, so the two runs differ in the number of phases and in nothing else.
        flowtest::Install<AirDropPhaseTable>(std::vector<AirDropPhaseTableRow>(static_cast<std::size_t>(phases), row));
        Start();
        const EntityRef self = PlayerEntity(0);
        const FPVector2 at = At(self);
        Sim::Flow::CommandCreateAirDropBox c;
        c.EntityRef = self;
        Send(c);
        std::vector<EntityRef> landed;
        match->Frame().FilterWithoutCulling<Sim::AirDropBox>().Each([&](EntityRef e, Sim::AirDropBox* b) {
            // Gathers the boxes that carry the phase number -101, so a box with another phase
            // number would not be counted.
            if (b->Phase == -101) landed.push_back(e);
        });
        if (phases == 1) {
            EXPECT_TRUE(landed.empty());
        } else {
            ASSERT_EQ(landed.size(), 1u);
            const Sim::Frame& f = match->Frame();
            EXPECT_EQ(f.TryGet<Sim::AirDropBox>(landed[0])->DropBoxState, Sim::AirDropBoxState::Dropped);
            EXPECT_EQ(f.TryGet<lockstep::Transform2D>(landed[0])->Position, at + kSix);
            EXPECT_EQ(f.TryGet<Sim::Character>(landed[0])->Type, Sim::CharacterType::Object);
            EXPECT_TRUE(f.TryGet<Sim::Health>(landed[0])->ShowOverHeadUi.Value);
        }
        // The box then lives through more ticks, and Ticks fails if one of them is re-simulated
        // with another result.
        Ticks(20);
        match.reset();
    }
}

// The added bot's record is frame state: the sync test re-simulates the command's tick after
// every rollback, and the bot is made once, from a record the runtime configuration never holds.
struct MoveCase {
    std::int32_t MoveType;
    // Tells whether patrol points are expected at all; First and Second are compared only if it is
    // true.
    bool Patrols;
    FPVector2 First, Second;  // from the start
};

// Types 2, 3 and 4 patrol along x, along y and along the diagonal, between two points around the
// start. Type 0 stands still, and types 1 and 5 move without patrol points.
TEST_F(CheatCreateTest, CreateAIAddsOneBotWhoseRecordLivesInTheFrame) {
    const std::vector<MoveCase> cases = {
        {0, false, {}, {}},
        {1, false, {}, {}},
        {2, true, {FP(-8), FP(0)}, {FP(8), FP(0)}},
        {3, true, {FP(0), FP(8)}, {FP(0), FP(-8)}},
        {4, true, {FP(-5), FP(-5)}, {FP(5), FP(5)}},
        {5, false, {}, {}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.MoveType);
        Start();
        const EntityRef self = PlayerEntity(0);
        // Taken before the command is sent, because the bot's place follows from where the target
        // stands at that time.
        const FPVector2 start = At(self) + kSix;
        Send(Bot(self, c.MoveType));
        // The configured players have the indices 0 to 2, so the added bot is number 3.
        const EntityRef bot = PlayerEntity(3);
        ASSERT_NE(bot, EntityRef::None);
        // This reference and the component pointers below are used only up to the later ticks;
        // after those the frame is asked for again.
        Sim::Frame& f = match->Frame();
        const std::optional<Sim::PlayerRecord> record = Sim::GetPlayerConfig(f, *f.TryGet<Sim::Player>(bot));
        ASSERT_TRUE(record.has_value());
        EXPECT_TRUE(record->IsBot);
        EXPECT_EQ(record->UID, -1);
        EXPECT_EQ(record->Team, 7);
        EXPECT_EQ(record->StartPosition, start);
        EXPECT_EQ(record->PilotType, Sim::PilotType::Medusa);
        EXPECT_EQ(f.TryGet<Sim::Character>(bot)->Team, 7);
        // The record and the entity have to agree: the place and the team are checked in both.
        EXPECT_EQ(At(bot), start);
        EXPECT_EQ(f.TryGet<lockstep::Transform2D>(bot)->Rotation, FP::FromRaw(205887));
        EXPECT_TRUE(f.TryGet<Sim::Character>(bot)->RotationLock.Value);
        EXPECT_EQ(f.TryGet<Sim::Character>(bot)->MoveSpeed == FP::Zero, c.MoveType == 0);
        const Sim::Player& p = *f.TryGet<Sim::Player>(bot);
        EXPECT_EQ(p.PilotSkill2.ID, 0);
        EXPECT_EQ(p.RobotSkill1.ID, 0);
        EXPECT_EQ(p.RobotSkill2.ID, 0);
        const Sim::BehaviorAI* ai = f.TryGet<Sim::BehaviorAI>(bot);
        ASSERT_NE(ai, nullptr);
        // Type 5 also starts with index 1 although it has no patrol points, so the index alone
        // does not show whether a bot patrols.
        EXPECT_EQ(ai->PatrolIndex, c.MoveType >= 2 ? 1 : 0);
        EXPECT_EQ(ai->PatrolPosition1.HasValue(), c.Patrols);
        if (c.Patrols) {
            EXPECT_EQ(ai->PatrolPosition1.Value, start + c.First);
            EXPECT_EQ(ai->PatrolPosition2.Value, start + c.Second);
        }
        Ticks(30);  // every tick rolled back and re-simulated: still one bot
        EXPECT_EQ(Players().size(), 4u);
        EXPECT_EQ(Sim::PlayerRecordCount(match->Frame()), 4);
        // The configuration still has three players: the fourth exists in the frame alone, which
        // is why a rollback can remove it and make it again.
        EXPECT_EQ(match->Config().Players.size(), 3u);
        match.reset();
    }
}

TEST_F(CheatCreateTest, AMatchHoldsAtMostEighteenPlayers) {
    Start();
    const EntityRef self = PlayerEntity(0);
    rk::LogCapture log;
    // Three players and sixteen commands would make 19. The first fifteen fill the match to 18,
    // and the last one is refused with a log line.
    for (int i = 0; i < 16; ++i) Send(Bot(self, 0));
    EXPECT_EQ(Players().size(), 18u);
    EXPECT_EQ(Sim::PlayerRecordCount(match->Frame()), 18);
    EXPECT_TRUE(log.Contains("at most 18 players"));
    // Built with the handle from the first match. The second match comes from the same
    // specification and seed, so the handle is used there again.
    Sim::Flow::CommandCreateAI unknown = Bot(self, 0);
    unknown.PilotType = 4321;  // no Pilot row
    match.reset();
    Start();
    Send(unknown);
    // A pilot without a row is refused before anything is made, so the three players of the
    // configuration remain.
    EXPECT_EQ(Players().size(), 3u);
    EXPECT_TRUE(log.Contains("pilot 4321 or robot 201 has no row"));
}

// A command that cannot make the player keeps no record: it neither counts toward the 18 nor
// shifts the index of the next bot. Run on the frame directly, the frame filled to leave the
// given number of free entities (the record takes one, the player another).
TEST_F(CheatCreateTest, ABotThatCannotBeMadeLeavesNoRecord) {
    struct Case {
        const char* Name;
        std::int32_t Free;
        const char* Error;
    };
    // With no free entity the record itself cannot be made. With one, the record takes it and the
    // player finds none, so the record has to be taken back.
    const Case cases[] = {
        {"no room for the record", 0, "no free entity for its record"},
        {"room for the record only", 1, "no player could be made from its record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        Sim::Frame& f = match->Frame();
        const EntityRef self = PlayerEntity(0);
        std::vector<EntityRef> fillers;
        {
            // Keeps whatever is logged while the frame is being filled away from the capture that
            // is checked below.
            rk::LogCapture quiet;
            while (f.EntityCount() < f.EntityCapacity() - c.Free) fillers.push_back(f.Create());
        }
        rk::LogCapture log;
        // Runs without Send and without a tick. The fillers come from no input, so a re-simulated
        // tick would not have them and the frame would no longer be full.
        Bot(self, 0).Execute(f);
        EXPECT_TRUE(log.Contains(c.Error));
        EXPECT_EQ(Sim::PlayerRecordCount(f), 3);
        EXPECT_FALSE(Sim::GetPlayerRecord(f, 3).has_value());
        // Entities are removed when the destroys are committed, so the count is correct only after
        // this call.
        f.CommitDestroys();
        EXPECT_EQ(f.EntityCount(), f.EntityCapacity() - c.Free);  // nothing else is left behind
        // With room again, the next bot takes the index the refused one would have had.
        for (const EntityRef e : fillers) f.Destroy(e);
        f.CommitDestroys();
        Bot(self, 0).Execute(f);
        // The new bot gets index 3: the refused attempt neither raised the count nor used up the
        // number.
        EXPECT_EQ(Sim::PlayerRecordCount(f), 4);
        EXPECT_NE(PlayerEntity(3), EntityRef::None);
        match.reset();
    }
    // Only the last added record can be taken back.
    Start();
    Send(Bot(PlayerEntity(0), 0));
    Send(Bot(PlayerEntity(0), 0));
    Sim::Frame& f = match->Frame();
    // The two bots hold the indices 3 and 4. All the others fail: a negative one, configured
    // players, the bot that is not last, and one past the end. Taking a record from the middle
    // would shift the indices after it.
    for (const std::int32_t index : {-1, 0, 2, 3, 5}) EXPECT_FALSE(Sim::RemoveLastPlayerRecord(f, index)) << index;
    EXPECT_TRUE(Sim::RemoveLastPlayerRecord(f, 4));
    EXPECT_EQ(Sim::PlayerRecordCount(f), 4);
}

// Follows the record through the ways a frame can travel: snapshot and restore, and a plain copy.
// In both, the receiving frame starts from a configuration with three players, so record 3 can
// only come from the frame's state.
TEST_F(CheatCreateTest, ASnapshotCarriesTheAddedBot) {
    Start();
    Send(Bot(PlayerEntity(0), 2));
    Ticks(5);
    Sim::Frame& f = match->Frame();
    const std::vector<std::uint8_t> bytes = f.Snapshot();
    // A late joiner: its configuration lacks the record, its frame comes from the snapshot.
    Sim::Frame joined(match->Context(), &match->Config());
    std::string error;
    ASSERT_TRUE(joined.Restore(bytes, &error)) << error;
    // Compared before the calls below, which create a player in the restored frame and so change
    // its state.
    EXPECT_EQ(joined.CalculateChecksum(), f.CalculateChecksum());
    const std::optional<Sim::PlayerRecord> record = Sim::GetPlayerRecord(joined, 3);
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->IsBot);
    EXPECT_EQ(record->Team, 7);
    // The rules that re-create a player from its record (a respawn) find it there too.
    Sim::Player* again = Sim::PlayerSystem::CreateBasePlayer(joined, 3);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(joined.Has<Sim::BehaviorAI>(again->EntityRef));
    // There is no record 4, so null is returned and nothing is made.
    EXPECT_EQ(Sim::PlayerSystem::CreateBasePlayer(joined, 4), nullptr);
    // A copy carries it as well.
    Sim::Frame copy(match->Context(), &match->Config());
    copy.CopyFrom(f);
    EXPECT_EQ(Sim::GetPlayerRecord(copy, 3)->StartPosition, record->StartPosition);
}

// Two peers of one match over the kit's loopback, the network eight ticks one way: peer 0 sends
// CommandCreateAI, peer 1 first predicts that tick without it and re-simulates it once the
// command arrives. Both end with the one bot and agree on every checksum they exchange.
TEST_F(CheatCreateTest, ABotMadeInANetworkedSessionIsTheSameOnEveryPeer) {
    Sim::BotMatchSpec spec;
    spec.RuleSetID = 1, spec.Players = 2, spec.Bots = 0, spec.Seed = 9;
    std::vector<std::string> errors;
    std::optional<Sim::RuntimeConfig> config = Sim::MakeBotMatchConfig(spec, assets.db, errors);
    ASSERT_TRUE(config) << (errors.empty() ? "" : errors.front());
    config->EnableCheat = true;
    // Each part refers to the one before it: the simulator to the context, the session to the
    // simulator. Members are destroyed in reverse order, so the session goes first and the context
    // last.
    struct Peer {
        std::unique_ptr<lockstep::FrameContext> ctx;
        std::unique_ptr<lockstep::Simulator> sim;
        std::unique_ptr<lockstep::NetworkSession> session;
    };
    lockstep::LoopbackNetwork net({8, 0, 0, 3});
    std::vector<Peer> peers(2);
    for (std::int32_t p = 0; p < 2; ++p) {
        Peer& peer = peers[static_cast<std::size_t>(p)];
        lockstep::SimulationSettings settings = simtest::SmallSettings();
        settings.PlayerCount = 2;
        // Each peer gets its own systems and context; what they share is the configuration, the
        // assets and the network. Agreement therefore has to come from the inputs they exchange.
        peer.ctx = Sim::CreateFrameContext(Sim::CreateMatchSystems(*config, assets.db), assets.db, *config, settings);
        // The contexts are built by hand here, so the commands are registered by hand too, in the
        // same order on both peers, because ids and not names travel over the network.
        Sim::Flow::RegisterCheatCommands(peer.ctx->Commands());
        lockstep::SessionSettings session = Sim::DeterministicConfig::Get().ToSessionSettings(2);
        // Peer p supplies the input of slot p and waits for the other slot's input from the
        // network.
        session.LocalPlayers = {p};
        lockstep::GameCallbacks callbacks;
        callbacks.CreateFrame = Sim::FrameFactory(*config);
        callbacks.Input = Sim::GameInputCodec();
        peer.sim = std::make_unique<lockstep::Simulator>(*peer.ctx, session, std::move(callbacks));
        peer.session = std::make_unique<lockstep::NetworkSession>(*peer.sim, net.Connect());
    }
    // The sessions start after both peers are connected, so neither sends to a network the other
    // has not joined.
    for (Peer& peer : peers) peer.session->Start();
    const auto zero = Sim::Input::ToBytes(Sim::Input{});
    bool sent = false;
    for (std::int32_t t = 1; t <= 240; ++t) {
        net.Advance();
        for (std::int32_t p = 0; p < 2; ++p) {
            lockstep::NetworkSession& s = *peers[static_cast<std::size_t>(p)].session;
            s.SetLocalInput(p, zero);
            if (t == 1) {
                // Sent once, on the first tick: each player names the configuration entry it
                // belongs to by its UID.
                const auto data = Sim::RuntimePlayer::ToBytes({config->Players[static_cast<std::size_t>(p)].UID});
                s.SetLocalPlayerData(p, data);
            }
            // Waits until the players exist and the match is well under way, and then sends the
            // command a single time. The number is that of the predicted frame, which runs ahead
            // of the verified one while inputs are on their way.
            if (p == 0 && !sent && s.Predicted().Number() >= 60) {
                EntityRef self = EntityRef::None;
                static_cast<Sim::Frame&>(s.Predicted()).FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player* pl) {
                    if (pl->ConfigIndex == 0) self = e;
                });
                ASSERT_NE(self, EntityRef::None);
                // Set before Tick, so the command goes out together with the input of this step.
                ASSERT_TRUE(s.SetLocalCommand(0, Bot(self, 2)));
                sent = true;
            }
            s.Tick();
        }
    }
    ASSERT_TRUE(sent);
    for (std::int32_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        lockstep::NetworkSession& s = *peers[static_cast<std::size_t>(p)].session;
        EXPECT_FALSE(s.Desync().has_value());
        EXPECT_GT(s.Verified().Number(), 150);
        // The verified frame is read and not the predicted one: it rests on inputs that have
        // arrived from both peers. The factory in the callbacks made it, so the cast to Sim::Frame
        // holds.
        auto& f = static_cast<Sim::Frame&>(s.Verified());
        std::int32_t players = 0;
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef, Sim::Player*) { ++players; });
        // Two configured players and one bot. A bot made once in prediction and again in
        // re-simulation would give more.
        EXPECT_EQ(players, 3);
        EXPECT_EQ(Sim::PlayerRecordCount(f), 3);
    }
    // Proves that peer 1 really had to roll back. Without a rollback the test would pass and say
    // nothing about re-simulating.
    EXPECT_GT(peers[1].session->Rollbacks(), 0);
    // The same verified ticks carry the same checksums on both peers.
    std::int32_t compared = 0;
    for (std::int32_t tick = 30; tick <= 150; tick += 30) {
        const auto a = peers[0].session->VerifiedChecksum(tick), b = peers[1].session->VerifiedChecksum(tick);
        // A checksum may not be available on both peers for a tick; such a tick is skipped and not
        // counted.
        if (!a || !b) continue;
        EXPECT_EQ(*a, *b) << tick;
        ++compared;
    }
    // At least one tick must have been compared, or the loop above would pass without checking
    // anything.
    EXPECT_GT(compared, 0);
}

}  // namespace

}  // namespace cheat_test
