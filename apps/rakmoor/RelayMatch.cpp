// One seat of a networked match through a room relay (RelayMatch.h).
#include "apps/rakmoor/RelayMatch.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

#include "platform/lockstepnet/RoomTransport.h"
#include "platform/room/TcpRoomClient.h"
#include "sim/combat/RuntimePlayer.h"
#include "sim/flow/CheatCommands.h"
#include "sim/flow/DeterministicConfig.h"
#include "sim/flow/LocalMatch.h"
#include "sim/model/Frame.h"
#include "sim/model/FrameInput.h"
#include "sim/model/Input.h"

namespace rk::app {

namespace {

using Clock = std::chrono::steady_clock;
// Event code with which a seat tells the master that it is ready.
constexpr std::uint8_t kReadyCode = 4;

// Services the client until pred holds, the client drops, or the time runs out.
bool Wait(room::IRoomClient& client, std::chrono::milliseconds limit, const std::function<bool()>& pred) {
    // A monotonic clock keeps the limit right when the system time is changed.
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        client.Service();
        // Tested straight after Service, so it sees what that call brought in, and before the
        // disconnect check, so a condition that already holds counts even if the connection has
        // just dropped.
        if (pred()) return true;
        if (client.State() == room::ClientState::Disconnected) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

int Fail(const char* what) {
    std::fprintf(stderr, "rakmoor match: %s\n", what);
    return 5;
}

}  // namespace

// Runs in stages, each with its own time limit: connect, join, wait for all human seats, report
// ready, wait for the start, then tick the session until a checksum is taken. A stage that fails
// returns at once through Fail. The simulation is built only after the room has started, because
// the transport needs the finished table from slots to actors.
int RunRelayMatch(const RelayMatchOptions& o, const Sim::RuntimeConfig& config, const lockstep::AssetDatabase& db) {
    std::vector<std::int32_t> humans, bots;
    // Slots are indexes into the player list, while seats count humans only. With human, bot,
    // human the humans are slots 0 and 2, so seat 1 plays slot 2.
    for (std::size_t i = 0; i < config.Players.size(); ++i) (config.Players[i].IsBot ? bots : humans).push_back(static_cast<std::int32_t>(i));
    if (o.Seat < 0 || o.Seat >= static_cast<std::int32_t>(humans.size())) {
        std::fprintf(stderr, "rakmoor match: --seat %d: the match has %zu human seats (0 .. %zu)\n", o.Seat, humans.size(), humans.size() - 1);
        return 1;
    }
    const std::int32_t mySlot = humans[static_cast<std::size_t>(o.Seat)];
    // The other processes find this seat's actor by comparing this same text with the user ids in
    // the room.
    const std::string myUser = std::to_string(config.Players[static_cast<std::size_t>(mySlot)].UID);

    room::TcpRoomClient client;
    room::ConnectSettings settings;
    settings.Host = o.Host;
    settings.Port = o.Port;
    settings.AppId = "rakmoor";
    settings.UserId = myUser;
    settings.AuthParameters = {{"UserId", myUser}, {"Token", "local"}};
    if (!client.Connect(settings)) return Fail("the room client does not start");
    if (!Wait(client, std::chrono::seconds(12), [&] { return client.IsConnectedAndReady(); })) return Fail("no connection to the relay");
    if (!client.JoinRoom(o.Room) || !Wait(client, std::chrono::seconds(12), [&] { return client.InRoom(); }))
        return Fail("the room cannot be joined (is it open on the relay?)");
    std::printf("seat %d (slot %d, UID %s) is actor %d in room %s\n", o.Seat, mySlot, myUser.c_str(), client.Room()->LocalActor, o.Room.c_str());
    std::fflush(stdout);

    // Every human seat present: slot -> actor by user id; the bots go with seat 0.
    std::map<std::int32_t, std::int32_t> seats;
    const bool everyone = Wait(client, std::chrono::seconds(60), [&] {
        // Rebuilt on every poll, so an actor that has gone inactive since the last look no longer
        // counts as present.
        seats.clear();
        for (std::int32_t slot : humans)
            for (const room::Actor& a : client.Room()->Actors)
                if (a.Active && a.UserId == std::to_string(config.Players[static_cast<std::size_t>(slot)].UID)) seats[slot] = a.Number;
        return seats.size() == humans.size();
    });
    if (!everyone) return Fail("not every seat joined the room within 60 s");
    // Bot slots share the actor of the first human slot, which is seat 0. This must agree with the
    // local players chosen below, where seat 0 alone adds the bots.
    for (std::int32_t slot : bots) seats[slot] = seats[humans[0]];

    // Ready to the master; the relay sets "IsStarted" once every seat is ready.
    client.RaiseEvent(kReadyCode, room::Value(config.Players[static_cast<std::size_t>(mySlot)].UID), room::ReceiverGroup::MasterClient);
    const bool started = Wait(client, std::chrono::seconds(30), [&] {
        if (!client.Room()) return false;
        const room::Value properties(client.Room()->Properties);  // Find points into it
        const room::Value* v = properties.Find("IsStarted");
        // A missing property counts as not started, and so does one that is not a true boolean.
        return v && v->As<bool>() == true;
    });
    if (!started) return Fail("the room did not start within 30 s");

    // The match's session, with this seat's slots local.
    const auto players = static_cast<std::int32_t>(config.Players.size());
    // The systems, the frame context and the frame factory are all given this one local copy,
    // which lasts until the function returns.
    Sim::RuntimeConfig kept = config;
    lockstep::SimulationSettings sim;
    sim.PlayerCount = players;
    auto ctx = Sim::CreateFrameContext(Sim::CreateMatchSystems(kept, db), db, kept, sim);
    Sim::Flow::RegisterCheatCommands(ctx->Commands());
    lockstep::SessionSettings session = Sim::DeterministicConfig::Get().ToSessionSettings(players);
    session.LocalPlayers = {mySlot};
    // Done before the simulator is given the settings. The input callback below walks the same
    // list, so each slot listed here gets its input from this process.
    if (o.Seat == 0) session.LocalPlayers.insert(session.LocalPlayers.end(), bots.begin(), bots.end());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(kept);
    callbacks.Input = Sim::GameInputCodec();
    lockstep::Simulator simulator(*ctx, session, std::move(callbacks));
    auto transport = std::make_unique<lockstepnet::RoomTransport>(client, simulator.Callbacks().Input.SerializedBytes, seats);
    // Ownership moves into the session two steps on; this plain pointer stays for the dropped
    // message count printed at the end.
    lockstepnet::RoomTransport* link = transport.get();
    link->ApplyActors(*ctx);
    lockstep::NetworkSession net(simulator, std::move(transport));
    const auto zero = Sim::Input::ToBytes(Sim::Input{});
    bool dataSent = false;
    // Set before Start so that the first poll finds it. Each local slot sends neutral input, as no
    // one plays here. The player data goes out once, for this seat's own slot and not for the
    // bots. The captures are references, so the locals must outlive the session's ticking.
    net.PollLocalInput = [&](std::int32_t) {
        for (std::int32_t p : session.LocalPlayers) net.SetLocalInput(p, zero);
        if (!dataSent) {
            const auto data = Sim::RuntimePlayer::ToBytes({config.Players[static_cast<std::size_t>(mySlot)].UID});
            net.SetLocalPlayerData(mySlot, data);
            dataSent = true;
        }
    };
    net.Start();

    // A speed below 1 counts as 1. Speed 1 gives 30 ticks a second and speed 4 gives 120.
    lockstep::TickAccumulator clock(30 * std::max(o.Speed, 1));
    auto last = Clock::now();
    std::optional<std::uint64_t> checksum;
    std::int32_t checksumTick = o.Ticks;
    std::optional<Clock::time_point> doneAt;
    const auto started_at = Clock::now();
    while (true) {
        const auto now = Clock::now();
        const std::int32_t due = clock.Add(std::chrono::duration_cast<std::chrono::microseconds>(now - last).count());
        last = now;
        // A pass may owe no tick or several: 100 ms at 30 ticks a second are worth 3. The client
        // is serviced before each one, so a tick works with the messages that have arrived by
        // then.
        for (std::int32_t i = 0; i < due; ++i) {
            client.Service();
            net.Tick();
        }
        if (client.State() == room::ClientState::Disconnected) return Fail("the relay connection was lost");
        const std::int32_t verified = net.Verified().Number();
        if (o.LeaveAt > 0 && verified >= o.LeaveAt) {
            // Gone without a leave, as a closed window: the relay keeps the actor inactive.
            std::printf("seat %d left at tick %d\n", o.Seat, verified);
            std::fflush(stdout);
            client.Disconnect();
            client.Service();
            return 0;
        }
        // Stands before the tick limit check, so the result wins when both become true in the same
        // pass. Once a checksum is held neither branch runs again.
        if (!checksum && static_cast<Sim::Frame&>(net.Verified()).Global()->GameState == Sim::GameState::Result) {
            // The match is over: the last 30th tick's checksum (every peer keeps it).
            std::printf("result at tick %d\n", verified);
            // Integer division rounds down to a multiple of 30: verified tick 1234 gives 41 * 30 =
            // 1230.
            checksumTick = verified / 30 * 30;
            checksum = net.VerifiedChecksum(checksumTick);
            if (!checksum) return Fail("the verified checksum of the last 30th tick was not kept");
            doneAt = now;
        }
        if (!checksum && verified >= o.Ticks) {
            checksum = net.VerifiedChecksum(o.Ticks);
            if (!checksum) return Fail("the verified checksum of the last tick was not kept");
            doneAt = now;
        }
        // A second more, so the peers get every input they still wait for.
        if (doneAt && now - *doneAt >= std::chrono::seconds(1)) break;
        if (net.StartTimedOut() && !net.HasVerifiedFrame()) return Fail("no input from the other seats (start timed out)");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_at).count();
    // The verified number can exceed the checksum tick, since the session went on ticking for the
    // extra second.
    std::printf("ticks %d, verified %d, rollbacks %" PRId64 ", dropped messages %" PRId64 ", %" PRId64 " ms\n", checksumTick, net.Verified().Number(),
                static_cast<std::int64_t>(net.Rollbacks()), link->Dropped(), static_cast<std::int64_t>(micros / 1000));
    // Always set here: the loop breaks only once doneAt is set, and that happens only after a
    // checksum was obtained.
    std::printf("checksum %016" PRIx64 "\n", *checksum);
    std::fflush(stdout);
    client.Leave();
    // The outcome is ignored on purpose of ending: after half a second the client disconnects
    // whether or not the leave went through.
    Wait(client, std::chrono::milliseconds(500), [&] { return !client.InRoom(); });
    client.Disconnect();
    client.Service();
    // Looked at last, so the checksum line is printed even when the peers disagree and the outputs
    // can be compared.
    if (net.Desync()) {
        std::fprintf(stderr, "rakmoor match: %s\n", net.Desync()->Text.c_str());
        return 6;
    }
    return 0;
}

}  // namespace rk::app
