/*
 * Builds a running match around the hub and lets a test steer it by writing the simulation's
 * state. The constructor's order matters: tables and session, assets and match config, the runner,
 * the players' entities, and last the controller, which so finds a started match. A test edits the
 * frame through Frame(), Kill() or SetVerifiedState(), raises events with Deliver(), and lets
 * Steps() carry the change to the controller. The outcome is collected in changes, delivered and
 * the voices' keys.
 */
#pragma once
// The match hub on a headless engine: the hub object (view updater, default runner, controller)
// running a local match of a few players whose frame the test writes by hand (no systems: the
// state stays as written), events delivered as the runner delivers them, the engine stepped at
// 1/30 s, voices and emoticons recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchRunnerSetup.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "platform/lockstepview/Events.h"
#include "sim/combat/CharacterOps.h"
#include "sim/model/SimAssets.h"
#include "tables/Columns.h"
#include "tables/CosmeticsTables.h"
#include "tables/Tables.h"
#include "tests/support/match/MatchHarness.h"

namespace hubtest {

// The session gets this UID, and the default player list puts it first, on team 1. A custom list
// needs it too if the match is to have a local player.
inline constexpr std::int64_t kLocalUID = 10;
// Each emoticon id is used twice, as a table row and as an entry of the session's snapshot, so the
// two must stay in step.
inline constexpr std::int32_t kKillEmoticon = 501;
inline constexpr std::int32_t kVictoryEmoticon = 502;

class RecordingVoices final : public engine::Component, public IVoiceController {
public:
    // Both ways of playing add to this one list in call order, so it does not tell a forced voice
    // from a normal one.
    std::vector<std::string> keys;
    void PlayVoice(std::string_view key) override { keys.emplace_back(key); }
    engine::AudioSource* PlayVoiceForce(std::string_view key) override {
        keys.emplace_back(key);
        // No audio source is made, so a caller gets null.
        return nullptr;
    }
};

struct PlayerSpec {
    std::int64_t UID;
    std::int32_t Team;
};

class HubFixture : public clienttest::CoreFixture {
public:
    using Systems = std::vector<std::unique_ptr<lockstep::SystemBase>>;
    // The order of the players fixes the indices for Entity() and Kill(). By default 0 is the
    // local player, 1 a teammate, and 2 and 3 the other team.
    explicit HubFixture(std::vector<PlayerSpec> players = {{kLocalUID, 1}, {11, 1}, {20, 2}, {21, 2}}, Systems systems = {},
                        std::string extraAssets = {}) {
        harness::InstallTables();
        EmoticonTableRow kill, victory;
        kill.EmoticonID = kKillEmoticon;
        victory.EmoticonID = kVictoryEmoticon;
        const std::vector<EmoticonTableRow> rows = {kill, victory};
        Tables::Load_Seperate(rk::tables::WriteTableFile<EmoticonTableRow>(rows), EmoticonTable::FileName);

        session = SessionData::Instance();
        session->Basic->UID = kLocalUID;
        session->Emoticon->UpdateBySnapshot({{kKillEmoticon, 64}, {kVictoryEmoticon, 128}});
        TarvelManager::Instance()->OnRawEventReceived.Subscribe(
            [this](std::uint8_t code, std::int32_t sender, const room::Value& data) {
                // Data that does not hold a 32-bit integer is recorded as -1.
                delivered.push_back({code, sender, data.As<std::int32_t>().value_or(-1)});
            });

        Sim::RegisterSimulationAssets(db);
        db.LoadJson(harness::AssetDatabaseJson());
        // Added to the same database as the harness assets and before the runner starts, so a
        // derived fixture can create entities from its own prototypes.
        if (!extraAssets.empty()) db.LoadJson(extraAssets);
        Sim::RuntimeConfig config;
        config.Map = db.Get<lockstep::MapAsset>("Resources/DB/Map/Harness")->Ref;
        config.SimulationConfig = db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref;
        config.RuleSetID = harness::kSquadRuleSet;
        for (const PlayerSpec& p : players) {
            Sim::RuntimeConfig::Player record;
            record.UID = p.UID;
            record.Team = p.Team;
            record.PilotType = static_cast<Sim::PilotType>(harness::kPilot);
            record.RobotType = static_cast<Sim::RobotType>(harness::kRobot);
            config.Players.push_back(record);
        }

        voices = &engine::GameObject::Create("Voices").AddComponent<RecordingVoices>();
        // Registered before the controller is created, so that no early voice is missed. The
        // voices object belongs to the engine; the registry is cleared in the destructor.
        HudRegistry::SetService<IVoiceController>(voices, voices);

        hub = &engine::GameObject::Create("IngameController");
        hub->AddComponent<lockstepview::EntityViewUpdater>();
        runner = &hub->AddComponent<lockstepview::DefaultRunner>();
        lockstep::RunnerStartParameters start;
        start.Mode = lockstep::RunnerMode::Local;
        // A constructor cannot use the ASSERT macros, because they return from the function, so a
        // failed start is reported without stopping here.
        EXPECT_TRUE(runner->StartRunner(std::make_unique<MatchRunnerSetup>(config, db, std::move(systems)),
                                        std::move(start)));
        Sim::Frame& f = Frame();
        // By default there are no systems to prepare the global state, so the team dictionary is
        // allocated by hand, ahead of the SetTeam calls.
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>());
        for (std::size_t i = 0; i < players.size(); ++i) {
            const lockstep::EntityRef e = f.Create();
            Sim::Player p;
            // Ties entity i to config.Players[i], which was filled in the same order. By default
            // entity 0 thus leads to the record with UID 10.
            p.ConfigIndex = static_cast<std::int32_t>(i);
            p.EntityRef = e;
            p.PilotType = static_cast<Sim::PilotType>(harness::kPilot);
            f.Add(e, p);
            Sim::Character c;
            c.EntityRef = e;
            f.Add(e, c);
            // Works on the component fetched back from the frame, not on the local c, so the team
            // ends up in the stored state.
            Sim::SetTeam(f, *f.TryGet<Sim::Character>(e), players[i].Team);
            Sim::Health h;
            h.Current = h.Max = 1000;
            f.Add(e, h);
            entities.push_back(e);
        }

        controller = &hub->AddComponent<IngameController>();
        // Makes random choices predictable: pick 0 takes the first entry, and pick 5 with a count
        // of 4 gives 1. The count must be above zero.
        controller->RandomIndex = [this](std::int32_t count) { return pick % count; };
        // Subscribed after the controller is added, so a state set while it was being created is
        // not in the list.
        controller->OnLocalGameStateChanged.Subscribe([this](IngameController::GameState s) { changes.push_back(s); });
    }
    ~HubFixture() override {
        // The body runs before the members are destroyed, so the asset database is still there
        // while the runners shut down.
        lockstepview::DefaultRunner::ShutdownAll();
        lockstepview::Events::Clear();
        HudRegistry::Clear();
        IngameController::ClearLootingStates();
        harness::ClearTables();
        Tables::Clear();
    }

    // Valid only once the runner has started. The verified frame is returned for writing, which is
    // how a test changes the match.
    Sim::Frame& Frame() { return *static_cast<Sim::Frame*>(runner->VerifiedFrame()); }
    lockstep::EntityRef Entity(std::size_t i) const { return entities[i]; }
    // Delivers an event as the runner does (between engine frames).
    template <typename E>
    void Deliver(E event) {
        event.Id = E::ID;  // as the frame that raises it sets it
        // The event is a copy, so the caller's own object keeps its old id and tick and can be
        // delivered again.
        event.Tick = Frame().Number();
        lockstepview::Events::Deliver(event, *runner);
    }
    void Kill(std::size_t i) {
        // The dead flag and the battle state are stored separately, and without systems nothing
        // keeps them in step, so both are written. Health stays at 1000 and no event is delivered.
        Frame().TryGet<Sim::Character>(Entity(i))->IsDead = true;
        Frame().TryGet<Sim::Player>(Entity(i))->BattleData.State = Sim::PlayerBattleState::Dead;
    }
    void SetVerifiedState(Sim::GameState s) { Frame().Global()->GameState = s; }
    void Steps(int n) { Frames(n, 1.0 / 30); }
    // Ready_1 -> Playing, following the local player.
    void StartPlaying() {
        SetVerifiedState(Sim::GameState::Playing);
        Steps(1);
        // On failure this returns from the helper only, not from the test, and the list of changes
        // is left uncleared. On success a test sees only the changes made after Playing.
        ASSERT_EQ(controller->LocalGameState(), IngameController::GameState::Playing);
        changes.clear();
    }

    struct Delivery {
        std::uint8_t code;
        std::int32_t sender;
        std::int32_t value;
        bool operator==(const Delivery&) const = default;
    };

    lockstep::AssetDatabase db;
    SessionData* session = nullptr;
    engine::GameObject* hub = nullptr;
    lockstepview::DefaultRunner* runner = nullptr;
    IngameController* controller = nullptr;
    RecordingVoices* voices = nullptr;
    std::vector<lockstep::EntityRef> entities;
    std::vector<IngameController::GameState> changes;
    std::vector<Delivery> delivered;
    std::int32_t pick = 0;
};

}  // namespace hubtest
