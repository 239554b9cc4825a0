// The room relay's latency: an encoded lock-step input goes client A → relay → client B, which
// raises it back, → relay → client A, on 127.0.0.1; against a bare TCP echo of the same bytes
// (one blocking socket to an echo thread) measured in the same run. Reported per round trip:
// relay_us, echo_us and their ratio.
#include <benchmark/benchmark.h>

#include <asio.hpp>
#include <chrono>
#include <thread>

#include "platform/base/Log.h"
#include "platform/lockstep/InputMessageCodec.h"
#include "platform/lockstepnet/RoomTransport.h"
#include "platform/room/RoomRelay.h"
#include "platform/room/TcpRoomClient.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Echo : room::RoomListener {
    room::IRoomClient* client = nullptr;
    bool back = false;
    bool bounce = false;
    void OnEvent(std::uint8_t code, std::int32_t, const room::Value& data) override {
        if (code != lockstepnet::kInputEventCode) return;
        if (bounce) client->RaiseEvent(code, data, room::ReceiverGroup::Others);
        else back = true;
    }
};

bool Until(room::IRoomClient& a, room::IRoomClient& b, const std::function<bool()>& pred) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
        a.Service();
        b.Service();
        if (pred()) return true;
    }
    return false;
}

void BM_RoomRelayRoundTripVsTcpEcho(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Warning);
    room::AcceptAllVerifier verifier;
    room::RoomRelay relay({}, verifier);
    relay.OpenRoom("R", 2);
    relay.Start();
    room::TcpRoomClient a, b;
    Echo onA, onB;
    onA.client = &a;
    onB.client = &b;
    onB.bounce = true;
    auto subA = a.AddListener(onA);
    auto subB = b.AddListener(onB);
    for (room::TcpRoomClient* c : {&a, &b}) {
        room::ConnectSettings s;
        s.Port = relay.Port();
        s.UserId = c == &a ? "1" : "2";
        c->Connect(s);
        Until(a, b, [&] { return c->IsConnectedAndReady(); });
        c->JoinRoom("R");
        Until(a, b, [&] { return c->InRoom(); });
    }
    // A typical message: a 7-byte input with the previous tick's input, clocks and a checksum.
    lockstep::InputMessage m;
    m.Tick = 120;
    m.Data.Input = lockstep::Bytes(7, 3);
    m.HasPrevious = true;
    m.Previous.Input = lockstep::Bytes(7, 2);
    m.ChecksumTick = 120;
    m.Checksum = 0x1234567890ABCDEFull;
    lockstep::Bytes bytes;
    lockstep::EncodeInputMessage(m, 7, bytes);
    const room::Value payload(bytes);
    const room::Bytes frame = room::EncodeFrame(room::Message{room::Op::RaiseEvent, {100, 2, payload}});

    // The bare echo: a thread that writes back what it reads.
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    std::thread echo([&] {
        asio::ip::tcp::socket s(io);
        acceptor.accept(s);
        s.set_option(asio::ip::tcp::no_delay(true));
        std::array<std::uint8_t, 4096> buf{};
        asio::error_code ec;
        while (true) {
            const std::size_t n = s.read_some(asio::buffer(buf), ec);
            if (ec) break;
            asio::write(s, asio::buffer(buf.data(), n), ec);
            if (ec) break;
        }
    });
    asio::ip::tcp::socket raw(io);
    raw.connect(acceptor.local_endpoint());
    raw.set_option(asio::ip::tcp::no_delay(true));

    std::int64_t relayNanos = 0, echoNanos = 0, rounds = 0;
    std::vector<std::uint8_t> in(frame.size());
    for (auto _ : state) {
        auto t0 = Clock::now();
        onA.back = false;
        a.RaiseEvent(lockstepnet::kInputEventCode, payload, room::ReceiverGroup::Others);
        if (!Until(a, b, [&] { return onA.back; })) {
            state.SkipWithError("the relay round trip did not come back");
            break;
        }
        auto t1 = Clock::now();
        // Echo of the same bytes, twice (the relay path crosses the network four times).
        for (int k = 0; k < 2; ++k) {
            asio::write(raw, asio::buffer(frame));
            asio::read(raw, asio::buffer(in));
        }
        auto t2 = Clock::now();
        relayNanos += std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
        echoNanos += std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count();
        ++rounds;
    }
    raw.close();
    echo.join();
    if (rounds > 0) {
        state.counters["relay_us"] = static_cast<double>(relayNanos) / rounds / 1000.0;
        state.counters["echo_us"] = static_cast<double>(echoNanos) / rounds / 1000.0;
        state.counters["ratio"] = echoNanos > 0 ? static_cast<double>(relayNanos) / static_cast<double>(echoNanos) : 0.0;
    }
}
BENCHMARK(BM_RoomRelayRoundTripVsTcpEcho)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
