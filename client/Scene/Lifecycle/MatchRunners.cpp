// The match manager's runners on the default runner of the map scene: the local mode (offline
// matches) over the match set-up of client/Game, and the multiplayer mode over the room's raw
// events (lockstepnet::RoomTransport on the room wrapper's client, slots by actor user id).
#include <map>
#include <stdexcept>

#include "client/Game/GameContent.h"
#include "client/Game/MatchRunnerSetup.h"
#include "client/Scene/Lifecycle/LocalGameStarter.h"
#include "client/Scene/Lifecycle/RestartSceneController.h"
#include "client/System/Managers/MatchManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepnet/RoomTransport.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "sim/combat/RuntimePlayer.h"
#include "sim/flow/CheatCommands.h"
#include "sim/flow/DeterministicConfig.h"
#include "sim/flow/LocalMatch.h"
#include "sim/model/Frame.h"
#include "sim/model/FrameInput.h"
#include "sim/model/Input.h"

namespace {

// A networked match seen from this client: its own slot local (and the bots when it holds the
// first human slot), the others' inputs from the room.
class NetworkMatchSetup final : public lockstepview::RunnerSetup {
public:
    // The configuration is copied to the heap and the rest is built from that copy, so the
    // caller's object need not outlive the start. The player count is taken once and given to both
    // the simulation and the session settings, which keeps the two in step.
    NetworkMatchSetup(const Sim::RuntimeConfig& config, const lockstep::AssetDatabase& assets, std::int32_t mySlot, bool ownsBots)
        : config_(std::make_unique<Sim::RuntimeConfig>(config)) {
        const auto players = static_cast<std::int32_t>(config_->Players.size());
        lockstep::SimulationSettings settings;
        settings.PlayerCount = players;
        ctx_ = Sim::CreateFrameContext(Sim::CreateMatchSystems(*config_, assets), assets, *config_, settings);
        Sim::Flow::RegisterCheatCommands(ctx_->Commands());
        lockstep::SessionSettings session = Sim::DeterministicConfig::Get().ToSessionSettings(players);
        // The slots whose inputs this client supplies. With humans in slots 0 and 1 and bots in 2
        // and 3, the client in slot 0 gets {0, 2, 3} and the client in slot 1 gets {1}, so no bot
        // is fed twice.
        session.LocalPlayers = {mySlot};
        if (ownsBots)
            for (std::int32_t i = 0; i < players; ++i)
                if (config_->Players[static_cast<std::size_t>(i)].IsBot) session.LocalPlayers.push_back(i);
        lockstep::GameCallbacks callbacks;
        callbacks.CreateFrame = Sim::FrameFactory(*config_);
        callbacks.Input = Sim::GameInputCodec();
        // The simulator is given the context by reference, so the context has to exist first and
        // has to outlive it.
        sim_ = std::make_unique<lockstep::Simulator>(*ctx_, session, std::move(callbacks));
    }
    const lockstep::Simulator& GetSimulator() const override { return *sim_; }
    lockstep::FrameContext& Context() { return *ctx_; }
    void Started(lockstep::SessionRunner& session) override {
        // Gives the local players an all-default input before the first real one. The index counts
        // local players, not match slots: with local slots {0, 2, 3} it runs from 0 to 2.
        const auto zero = Sim::Input::ToBytes(Sim::Input{});
        for (std::int32_t i = 0; i < session.LocalPlayerCount(); ++i) session.SetLocalInput(i, zero);
    }

private:
    // Declaration order matters: members are destroyed in reverse, so the simulator goes before
    // the context it refers to, and the configuration goes last.
    std::unique_ptr<Sim::RuntimeConfig> config_;
    std::unique_ptr<lockstep::FrameContext> ctx_;
    std::unique_ptr<lockstep::Simulator> sim_;
};

// The match manager's view of a runner that it does not own. The runner is a component that can
// disappear with its object, so each call fetches it again and has an answer for null.
class DefaultRunnerHandle final : public MatchManager::IGameRunner {
public:
    explicit DefaultRunnerHandle(lockstepview::DefaultRunner& runner) : runner_(&runner) {}
    bool StartTimedOut() const override {
        // A runner that is gone counts as timed out, so a caller waiting for the start does not
        // wait forever. A runner without a session yet has not timed out.
        const auto* r = runner_.Get();
        return r == nullptr || (r->Session() != nullptr && r->Session()->StartTimedOut());
    }
    bool HasVerifiedFrame() const override {
        const auto* r = runner_.Get();
        return r != nullptr && r->VerifiedFrame() != nullptr;
    }
    void Shutdown() override {
        if (auto* r = runner_.Get()) r->Shutdown();
    }
    std::optional<std::pair<std::vector<std::uint8_t>, std::int32_t>> SerializeVerifiedFrame() const override {
        auto* r = runner_.Get();
        // Bytes and number come from the same frame pointer, so they belong together. Without a
        // runner or a verified frame the result is empty.
        lockstep::Frame* frame = r != nullptr ? r->VerifiedFrame() : nullptr;
        if (frame == nullptr) return std::nullopt;
        return std::pair{frame->Snapshot(), frame->Number()};
    }

private:
    engine::Ref<lockstepview::DefaultRunner> runner_;
};

// The map scene's default runner (a new one on its own object when the scene has none).
lockstepview::DefaultRunner& SceneRunner() {
    // A runner is reused when it is idle in both senses: not running and holding no session. One
    // that has stopped but still has its session is passed over.
    engine::Engine& eng = engine::Engine::Current();
    for (auto* runner : eng.FindObjectsOfType<lockstepview::DefaultRunner>(true))
        if (!runner->IsRunning() && runner->Session() == nullptr) return *runner;
    return engine::GameObject::Create("MatchRunner").AddComponent<lockstepview::DefaultRunner>();
}

std::shared_ptr<MatchManager::IGameRunner> StartMatchRunner(const MatchManager::RunnerStartParams& params) {
    // Builds the set-up for the chosen mode and starts it on a scene runner. Any failure leaves as
    // an exception, so a returned handle means that StartRunner succeeded.
    const lockstep::AssetDatabase* assets = GameContent::Assets();
    if (assets == nullptr) throw std::runtime_error("no asset database is loaded");
    lockstepview::DefaultRunner& runner = SceneRunner();
    lockstep::RunnerStartParameters start;
    // Seconds become whole microseconds, with any smaller fraction cut off: 2.5 gives 2,500,000.
    start.StartTimeoutMicros = static_cast<std::int64_t>(params.startTimeoutSeconds * 1'000'000);
    std::unique_ptr<lockstepview::RunnerSetup> setup;
    if (params.local) {
        start.Mode = lockstep::RunnerMode::Local;
        start.FrameData = params.frameData;
        start.InitialFrame = params.initialFrame;
        setup = std::make_unique<MatchRunnerSetup>(params.runtimeConfig, *assets);
    } else {
        if (params.networkClient == nullptr || params.networkClient->Room() == nullptr)
            throw std::runtime_error("the multiplayer start has no room");
        const auto& players = params.runtimeConfig.Players;
        // -1 means not found. The seats map a match slot to the number of the room actor that
        // sends its inputs.
        std::int32_t mySlot = -1, firstHuman = -1;
        std::map<std::int32_t, std::int32_t> seats;
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (players[i].IsBot) continue;
            const auto slot = static_cast<std::int32_t>(i);
            if (firstHuman < 0) firstHuman = slot;
            // The client id is text, so the numeric UID is compared in its decimal form. A human
            // who is not among the room's actors gets no seat here.
            if (std::to_string(players[i].UID) == params.clientId) mySlot = slot;
            for (const room::Actor& a : params.networkClient->Room()->Actors)
                if (a.UserId == std::to_string(players[i].UID)) seats[slot] = a.Number;
        }
        if (mySlot < 0) throw std::runtime_error("the account " + params.clientId + " has no slot in the match");
        // Bots take the seat of the first human, whose client feeds them. With humans in slots 0
        // and 2 seated as actors 1 and 2, a bot in slot 1 gets actor 1. This needs a second pass
        // because a bot can stand in the list before that human. The count check keeps operator[]
        // from inserting a seat 0 for an absent one.
        for (std::size_t i = 0; i < players.size(); ++i)
            if (players[i].IsBot && seats.count(firstHuman) != 0) seats[static_cast<std::int32_t>(i)] = seats[firstHuman];
        // The bots' owner is chosen by the same first-human rule as the seats above; changing one
        // without the other would make the room expect bot inputs from the wrong client.
        auto net = std::make_unique<NetworkMatchSetup>(params.runtimeConfig, *assets, mySlot, mySlot == firstHuman);
        auto transport = std::make_unique<lockstepnet::RoomTransport>(*params.networkClient, net->GetSimulator().Callbacks().Input.SerializedBytes, seats);
        // Has to happen while net still owns the set-up: the move below leaves it null.
        transport->ApplyActors(net->Context());
        start.Mode = lockstep::RunnerMode::Multiplayer;
        start.NetworkClient = std::move(transport);
        setup = std::move(net);
    }
    std::string error;
    if (!runner.StartRunner(std::move(setup), std::move(start), &error)) throw std::runtime_error(error);
    return std::make_shared<DefaultRunnerHandle>(runner);
}

}  // namespace

void InstallMatchRunnerFactory() {
    MatchManager::SetRunnerFactory(&StartMatchRunner);
    RestartSceneController::ShutdownAllRunners = [] { lockstepview::DefaultRunner::ShutdownAll(); };
    // The static local subscribes once, however often the function is called, and keeps the
    // subscription alive until the process ends.
    static lockstepview::Subscription started = lockstepview::DefaultRunner::GameStarted.Subscribe([](lockstepview::DefaultRunner& runner, lockstep::Frame&) {
        if (!MatchManager::Exists()) return;
        if (runner.GetGameObject().GetComponent<LocalGameStarter>() != nullptr) return;  // the offline start sends its own
        lockstep::SessionRunner* session = runner.Session();
        if (session == nullptr) return;
        // The hook holds a bare session pointer, so it is set just for the game-start call below
        // and cleared right after. Left in place, it could be called once the session is gone.
        MatchManager::SendRuntimePlayer = [session](std::int32_t index, std::int64_t uid) {
            session->SetPlayerData(index, Sim::RuntimePlayer::ToBytes({uid}));
        };
        // Only the account's own slot is sent: bots carry no player data.
        MatchManager::Instance()->OnOskamirGameStart(1);
        MatchManager::SendRuntimePlayer = nullptr;
    });
}
