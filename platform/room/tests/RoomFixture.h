/*
 * Runs the same test calls against either of two room backends and records what each client
 * reports back. A Far subclass owns the backend and hands out clients and connect settings, while
 * a Recorder turns a client's callbacks into text lines a test can search. Tests open rooms, call
 * Start, then connect clients with Settings. Nothing moves on by itself in a test body: Until
 * services the clients, checks a condition and calls Pass, over and over.
 */
#pragma once
// The two room implementations behind one face, so each behaviour row runs on both: the
// in-process loopback (virtual time) and the TCP relay on 127.0.0.1 (real time, short limits).
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/room/LoopbackRoomService.h"
#include "platform/room/RoomRelay.h"
#include "platform/room/TcpRoomClient.h"

namespace roomtest {

using namespace room;

// What a client's listeners saw, one line per callback.
class Recorder : public RoomListener {
public:
    // sub_ is the last member, so lines and data exist before the first callback can arrive, and
    // the subscription ends before they are destroyed.
    explicit Recorder(IRoomClient& c) : sub_(c.AddListener(*this)) {}
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, Value>> data;
    // The data of the first event whose line starts with prefix (Nil-holding pointer when none).
    const Value* DataOf(const std::string& prefix) const {
        // nullptr means no such event was seen, while an event sent with Nil gives a valid pointer
        // to a Nil value. The pointer leads into data, so a later event may invalidate it when the
        // vector grows.
        for (const auto& [l, d] : data)
            if (l.rfind(prefix, 0) == 0) return &d;
        return nullptr;
    }
    // Compares whole lines: "actor left 2" is not satisfied by "actor left 2 inactive". Use Count
    // to match both.
    bool Has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    // Matches by prefix, so "event 1" would also count "event 10 from 2". Add " from N" where
    // codes could share their first digits.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    void OnConnectedToMaster() override { lines.push_back("master"); }
    void OnCustomAuthenticationFailed(const std::string&) override { lines.push_back("auth failed"); }
    void OnDisconnected(DisconnectCause c) override { lines.push_back(std::string("disconnected ") + ToString(c)); }
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnJoinRoomFailed(std::int32_t code, const std::string&) override { lines.push_back("join failed " + std::to_string(code)); }
    void OnLeftRoom() override { lines.push_back("left"); }
    void OnEvent(std::uint8_t code, std::int32_t sender, const Value& d) override {
        lines.push_back("event " + std::to_string(code) + " from " + std::to_string(sender));
        data.emplace_back(lines.back(), d);
    }
    void OnRoomPropertiesChanged(const ValueMap&) override { lines.push_back("properties"); }
    void OnActorJoined(std::int32_t a) override { lines.push_back("actor joined " + std::to_string(a)); }
    void OnActorLeft(std::int32_t a, bool inactive) override { lines.push_back("actor left " + std::to_string(a) + (inactive ? " inactive" : "")); }
    void OnMasterClientSwitched(std::int32_t a) override { lines.push_back("master is " + std::to_string(a)); }

private:
    ListenerSubscription sub_;
};

// Both backends get this value. It is kept to 0.6 s because the TCP rows wait through it in real
// time.
inline constexpr std::int64_t kInactiveMicros = 600'000;
inline constexpr std::int64_t kAttemptMicros = 1'500'000;

class Far {
public:
    virtual ~Far() = default;
    virtual void OpenRoom(const std::string& name, std::int32_t players) = 0;
    virtual void Start() = 0;
    virtual std::unique_ptr<IRoomClient> Client() = 0;
    virtual ConnectSettings Settings(const std::string& user, const std::string& token = "t") = 0;
    // Lets time pass: virtual time on the loopback, a short sleep on TCP.
    virtual void Pass(std::int64_t micros) = 0;
    virtual std::vector<RoomService::ActorInfo> Actors(const std::string& room) = 0;
    // Stops answering: the loopback goes silent, the relay stops.
    virtual void Stop() = 0;
    // Lives in the base class, so it is constructed before the service or relay that is given its
    // address, and destroyed after it.
    ScriptedVerifier verifier;
};

class LoopbackFar : public Far {
public:
    LoopbackFar() : service_(ServiceConfig(), &verifier) {}
    void OpenRoom(const std::string& name, std::int32_t players) override { service_.OpenRoom(name, players); }
    void Start() override {}
    std::unique_ptr<IRoomClient> Client() override { return service_.CreateClient(); }
    ConnectSettings Settings(const std::string& user, const std::string& token = "t") override {
        ConnectSettings s;
        s.AppId = "app";
        s.UserId = user;
        s.AuthParameters = {{"UserId", user}, {"Token", token}};
        s.AttemptTimeoutMicros = kAttemptMicros;
        return s;
    }
    void Pass(std::int64_t micros) override { service_.AdvanceMicros(micros); }
    std::vector<RoomService::ActorInfo> Actors(const std::string& room) override { return service_.Model().Actors(room); }
    void Stop() override { service_.SetSilent(true); }
    LoopbackRoomService& Service() { return service_; }

private:
    // Static because it runs in the constructor's initialiser list, before service_ exists.
    static RoomServiceSettings ServiceConfig() {
        RoomServiceSettings s;
        s.InactiveMicros = kInactiveMicros;
        return s;
    }
    LoopbackRoomService service_;
};

class TcpFar : public Far {
public:
    explicit TcpFar(RelaySettings settings = RelayConfig()) : relay_(settings, verifier) {}
    void OpenRoom(const std::string& name, std::int32_t players) override { relay_.OpenRoom(name, players); }
    void Start() override { relay_.Start(); }
    std::unique_ptr<IRoomClient> Client() override {
        TcpClientSettings s;
        // Ten pings fit into one silence limit, so a single late ping does not come near it.
        s.PingMicros = 100'000;
        s.SilenceMicros = 1'000'000;
        return std::make_unique<TcpRoomClient>(s);
    }
    ConnectSettings Settings(const std::string& user, const std::string& token = "t") override {
        ConnectSettings s;
        // Asked from the relay on each call instead of being a constant, so call Start before the
        // first Settings, as the table's SetUp does.
        s.Port = relay_.Port();
        s.AppId = "app";
        s.UserId = user;
        s.AuthParameters = {{"UserId", user}, {"Token", token}};
        s.AttemptTimeoutMicros = kAttemptMicros;
        return s;
    }
    void Pass(std::int64_t micros) override { std::this_thread::sleep_for(std::chrono::microseconds(micros)); }
    std::vector<RoomService::ActorInfo> Actors(const std::string& room) override { return relay_.Actors(room); }
    void Stop() override { relay_.Stop(); }
    RoomRelay& Relay() { return relay_; }

    static RelaySettings RelayConfig() {
        RelaySettings s;
        s.Service.InactiveMicros = kInactiveMicros;
        s.Service.AuthMicros = 400'000;
        s.SilenceMicros = 500'000;
        s.CheckMicros = 20'000;
        return s;
    }

private:
    RoomRelay relay_;
};

// Services the clients and lets time pass until pred holds; false after `micros` of time.
inline bool Until(Far& far, const std::vector<IRoomClient*>& clients, const std::function<bool()>& pred, std::int64_t micros = 3'000'000) {
    // Time is counted in 2 ms steps: the default 3'000'000 gives 1501 rounds. On TCP only the
    // requested sleep is counted, so the real wait can be longer. A predicate that just returns
    // false turns this into a plain wait that keeps the clients serviced.
    for (std::int64_t t = 0; t <= micros; t += 2'000) {
        for (IRoomClient* c : clients) c->Service();
        if (pred()) return true;
        far.Pass(2'000);
    }
    // The last Pass may have brought something in, so the clients are serviced and the predicate
    // asked once more.
    for (IRoomClient* c : clients) c->Service();
    return pred();
}

}  // namespace roomtest
