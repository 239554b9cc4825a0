// The cheat system and its commands, sent through the kit's command path in a local match under
// the sync test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/BitStream.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterOps.h"
#include "sim/flow/CheatCommands.h"
#include "sim/flow/LocalMatch.h"
#include "sim/flow/tests/FlowFixture.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using BR = ::BaseRuleType;

class CheatTest : public ::testing::Test {
protected:
    flowtest::MatchAssets assets;
    std::unique_ptr<Sim::LocalMatch> match;

    void SetUp() override {
        using namespace flowtest;
        InstallRuleSets({{1, BR::BattleRoyale, 1}});
        InstallUnitAndConfigRows();
        GameModeTableRow mode;
        mode.ID = 10, mode.RuleSet = 1, mode.Map = 5;
        Install<GameModeTable>({mode});
        MapTableRow map;
        map.ID = 5, map.SceneName = "Test";
        Install<MapTable>({map});
        assets.db.LoadJson(R"({"assets": [{"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition",
                                           "PlayerPositions": [[-6, 2], [7, -3], [0, 8]]}]})");
    }
    void TearDown() override {
        match.reset();
        Tables::Clear();
    }

    void Start(bool cheats = true) {
        Sim::BotMatchSpec spec;
        spec.RuleSetID = 1, spec.Players = 3, spec.Bots = 1, spec.Seed = 5;
        std::vector<std::string> errors;
        std::optional<Sim::RuntimeConfig> config = Sim::MakeBotMatchConfig(spec, assets.db, errors);
        ASSERT_TRUE(config) << (errors.empty() ? "" : errors.front());
        config->EnableCheat = cheats;
        match = std::make_unique<Sim::LocalMatch>(*config, assets.db, Sim::CreateMatchSystems(*config, assets.db), simtest::SmallSettings());
        match->Session().EnableSyncTest(15);
        match->Start();
        Ticks(3);
    }
    void Ticks(int n) {
        for (int t = 0; t < n; ++t) ASSERT_TRUE(match->Tick()) << *match->Session().SyncFailure();
    }
    // Sends the command with player slot 0's input of one tick.
    void Send(const lockstep::DeterministicCommand& command) {
        const auto bytes = match->Context().Commands().Encode(command);
        match->NextInputs()[0].Command = lockstep::Bytes(bytes.begin(), bytes.end());
        Ticks(1);
        match->NextInputs()[0].Command.reset();
    }
    EntityRef PlayerEntity(std::int32_t configIndex) {
        EntityRef found = EntityRef::None;
        match->Frame().FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player* p) {
            if (p->ConfigIndex == configIndex) found = e;
        });
        return found;
    }
    Sim::Player& PlayerOf(EntityRef e) { return *match->Frame().TryGet<Sim::Player>(e); }
};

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
    for (std::int32_t forged : {-1, 3, 1 << 30}) {
        lockstep::BitStream w;
        w.WriteBits(static_cast<std::uint64_t>(r.IdOf<Sim::Flow::CommandCreateItem>()), lockstep::CommandRegistry::kHeaderBits);
        EntityRef e{3, 1};
        w.Serialize(e);
        w.Serialize(forged);
        for (int i = 0; i < 4; ++i) {
            std::int32_t v = 1;
            w.Serialize(v);
        }
        std::string error;
        EXPECT_EQ(r.Decode(w.ToArray(), &error), nullptr) << forged;
        EXPECT_FALSE(error.empty());
    }
}

struct CommandCase {
    const char* Name;
    std::function<std::unique_ptr<lockstep::DeterministicCommand>(EntityRef self)> Make;
    int Times;
    std::function<void(const Sim::Player& before, const Sim::Player& after)> Check;
};

TEST_F(CheatTest, CommandsChangeTheirTarget) {
    using namespace Sim::Flow;
    auto with = [](auto command) {
        return [command](EntityRef self) mutable {
            command.EntityRef = self;
            return std::unique_ptr<lockstep::DeterministicCommand>(std::make_unique<decltype(command)>(command));
        };
    };
    CommandHealKitAdd kits3, kitsNegative;
    kits3.Value = 3, kitsNegative.Value = -5;
    CommandSetShieldLevel shieldBad;
    shieldBad.Value = 9;
    CommandSetSkillGrade grade;
    grade.SkillType = static_cast<std::int32_t>(Sim::SkillType::RobotSkill1), grade.Grade = 3;
    const std::vector<CommandCase> cases = {
        {"skill points", with(CommandPilotSkillAdd{}), 1, [](const Sim::Player&, const Sim::Player& a) { EXPECT_EQ(a.SkillPoints, 8); }},
        {"robot power five times", with(CommandRobotPowerAdd{}), 5,
         [](const Sim::Player& b, const Sim::Player& a) {
             std::int32_t g = b.RobotSkill1.Grade;  // cycles 1 .. 4
             for (int i = 0; i < 5; ++i) g = g % 4 + 1;
             EXPECT_EQ(a.RobotSkill1.Grade, g);
         }},
        {"robot power reset", with(CommandRobotPowerReset{}), 1, [](const Sim::Player&, const Sim::Player& a) { EXPECT_EQ(a.RobotSkill1.Grade, 0); }},
        {"skill grade", with(grade), 1, [](const Sim::Player&, const Sim::Player& a) { EXPECT_EQ(a.RobotSkill1.Grade, 3); }},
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
        const Sim::Player before = PlayerOf(self);
        for (int i = 0; i < c.Times; ++i) Send(*c.Make(self));
        c.Check(before, PlayerOf(self));
        match.reset();
    }
}

struct FrameCase {
    const char* Name;
    std::function<std::unique_ptr<lockstep::DeterministicCommand>(EntityRef self)> Make;
    std::function<void(Sim::Frame& f, EntityRef self)> Check;
};

template <typename T>
std::unique_ptr<lockstep::DeterministicCommand> Made(T command) {
    return std::make_unique<T>(std::move(command));
}

TEST_F(CheatTest, CommandsChangeTheFrame) {
    using namespace Sim::Flow;
    const std::vector<FrameCase> cases = {
        {"teleport", [](EntityRef self) { CommandTeleport c; c.EntityRef = self, c.Position = {FP(4), FP(-3)}; return Made(c); },
         [](Sim::Frame& f, EntityRef self) { EXPECT_EQ(f.TryGet<lockstep::Transform2D>(self)->Position, (lockstep::FPVector2{FP(4), FP(-3)})); }},
        {"invincible on", [](EntityRef self) { CommandToggleInvincible c; c.EntityRef = self; return Made(c); },
         [](Sim::Frame& f, EntityRef self) {
             Sim::CharacterBuff* b = nullptr;
             EXPECT_TRUE(Sim::TryGetBuff(f, *f.TryGet<Sim::Character>(self), Sim::CharacterBuffType::Invincible, b));
         }},
        {"zero cooldown attached", [](EntityRef self) { CommandAttachComponent c; c.EntityRef = self, c.Value = 0; return Made(c); },
         [](Sim::Frame& f, EntityRef self) {
             EXPECT_TRUE(f.Has<Sim::CheatZeroCooldown>(self));
             EXPECT_EQ(f.TryGet<Sim::Player>(self)->PilotSkill1.Cooldown, FP::Zero);
             EXPECT_EQ(f.TryGet<Sim::Player>(self)->HealKitCooldown, FP::Zero);
         }},
        {"unknown component", [](EntityRef self) { CommandAttachComponent c; c.EntityRef = self, c.Value = 7; return Made(c); },
         [](Sim::Frame& f, EntityRef self) { EXPECT_FALSE(f.Has<Sim::CheatZeroCooldown>(self) || f.Has<Sim::CheatIgnoreCount>(self)); }},
        {"fast air drop", [](EntityRef) { return Made(CommandFastAirDrop{}); },
         [](Sim::Frame& f, EntityRef) {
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
        Ticks(2);
        c.Check(match->Frame(), self);
        match.reset();
    }
}

TEST_F(CheatTest, CreateItemPlacesARowAboveTheTarget) {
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
            if (item->TargetPosition.HasValue()) {
                xs.push_back((item->TargetPosition.Value.X - at.X).RawValue);
                EXPECT_EQ(item->TargetPosition.Value.Y - at.Y, FP(3));
            }
        });
        EXPECT_EQ(match->Frame().Count<Sim::Item>(), before + n);
        std::sort(xs.begin(), xs.end());
        const std::vector<std::int64_t> want = n == 3 ? std::vector<std::int64_t>{-163840, 0, 163840} : std::vector<std::int64_t>{-81920, 81920};
        EXPECT_EQ(xs, want);
        match.reset();
    }
}

TEST_F(CheatTest, AnEntityThatNoLongerExistsChangesNothing) {
    std::uint64_t sums[2] = {};
    for (int run = 0; run < 2; ++run) {
        Start();
        Sim::Flow::CommandPilotSkillAdd c;
        c.EntityRef = EntityRef{900, 7};  // no such entity
        if (run == 1) Send(c); else Ticks(1);
        Ticks(2);
        sums[run] = match->Frame().CalculateChecksum();
        match.reset();
    }
    EXPECT_EQ(sums[0], sums[1]);
}

TEST_F(CheatTest, WithoutTheCheatSystemNoCommandRuns) {
    Start(false);
    const EntityRef self = PlayerEntity(0);
    Sim::Flow::CommandPilotSkillAdd c;
    c.EntityRef = self;
    Send(c);
    EXPECT_NE(PlayerOf(self).SkillPoints, 8);
}

TEST_F(CheatTest, IgnoreCountKeepsTheHighestHealKitCount) {
    Start();
    const EntityRef self = PlayerEntity(0);
    Sim::Flow::CommandHealKitAdd kits;
    kits.EntityRef = self, kits.Value = 2;
    Send(kits);
    Sim::Flow::CommandAttachComponent attach;
    attach.EntityRef = self, attach.Value = 1;
    Send(attach);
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
    std::int64_t DamagePerSecondRaw, AverageRaw;
};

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
        auto* cheat = static_cast<Sim::Flow::CheatSystem*>(systems.back().get());
        auto ctx = Sim::CreateFrameContext(std::move(systems), simtest::SmallSettings());
        Sim::Frame f(*ctx);
        f.InitializeSystems();
        const EntityRef e = f.Create();
        f.Add(e, Sim::Player{});
        for (auto [frame, value] : c.Hits) {
            f.SetNumber(frame);
            cheat->OnCharacterDamaged(f, e, e, value);
            cheat->Update(f);
        }
        const Sim::CheatDPSTracker t = *f.TryGet<Sim::CheatDPSTracker>(e);
        EXPECT_TRUE(t.IsDamageActivated.Value);
        EXPECT_EQ(t.DamagePerSecond.RawValue, c.DamagePerSecondRaw);
        EXPECT_EQ(t.AverageDamage.RawValue, c.AverageRaw);
        const std::int32_t last = c.Hits.back().first;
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
        EXPECT_EQ(f.TryGet<Sim::CheatDPSTracker>(e)->TotalDamage, 7);
        EXPECT_EQ(f.TryGet<Sim::CheatDPSTracker>(e)->TotalHitCount, 1);
    }
    // 181.82 per second in the first case.
    EXPECT_NEAR(static_cast<double>(cases[0].DamagePerSecondRaw) / 65536.0, 181.82, 0.01);  // display-float
}

}  // namespace
