#pragma once
// The room service in process, for tests and offline tools: the shared room model
// (RoomService) behind clients (RoomClient) whose link is a queue. Every message still goes
// through the wire form (frames encoded and read back), so the loopback behaves as the relay
// does. Time is the service's own clock, moved by AdvanceMicros. Tests steer the far side:
// refuse to start connections, refuse authentication (through the verifier), fail joins or
// rejoins, answer late or never, drop a connection, raise any callback.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/room/RoomClient.h"
#include "platform/room/RoomService.h"

namespace room {

class LoopbackRoomService;

// The callbacks the game never expects, which only the loopback raises (RaiseUnexpected).
enum class UnexpectedCallback { RegionListReceived, CustomAuthenticationResponse, FriendListUpdate, CreatedRoom, CreateRoomFailed, JoinRandomFailed };

class LoopbackRoomClient : public RoomClient {
public:
    LoopbackRoomClient(LoopbackRoomService& service, std::uint64_t id);
    void Service() override;
    // Delivered in the next Service.
    void RaiseUnexpected(UnexpectedCallback which) { unexpected_.push_back(which); }
    std::uint64_t Id() const { return id_; }

private:
    std::uint64_t id_;
    std::vector<UnexpectedCallback> unexpected_;
};

class LoopbackRoomService {
public:
    // Without a verifier every user is accepted.
    explicit LoopbackRoomService(RoomServiceSettings settings = {}, ITokenVerifier* verifier = nullptr);
    ~LoopbackRoomService();
    LoopbackRoomService(const LoopbackRoomService&) = delete;
    LoopbackRoomService& operator=(const LoopbackRoomService&) = delete;

    void OpenRoom(const std::string& name, std::int32_t players) { service_.OpenRoom(name, players); }
    std::unique_ptr<LoopbackRoomClient> CreateClient();

    std::int64_t NowMicros() const { return now_; }
    void AdvanceMicros(std::int64_t micros);

    // Steering.
    void SetRefuseConnect(bool refuse) { refuseConnect_ = refuse; }
    // The next joins (and rejoins) fail with this code and text; 0 stops it.
    void SetFailJoins(std::int32_t code, std::string text = "join failed by the test") { failJoinCode_ = code; failJoinText_ = std::move(text); }
    void SetRefuseRejoin(bool refuse) { refuseRejoin_ = refuse; }
    // Messages to clients arrive this much later.
    void SetDelayMicros(std::int64_t micros) { delay_ = micros; }
    // The service takes messages but answers nothing (attempts end by their time-out).
    void SetSilent(bool silent) { silent_ = silent; }
    // The client's connection is lost (both sides see it).
    void Drop(const LoopbackRoomClient& client);

    RoomService& Model() { return service_; }
    const std::vector<std::string>& CloseReasons() const { return reasons_; }

private:
    friend class LoopbackLink;
    struct Queued {
        std::int64_t Due;
        IClientLink::Incoming In;
    };
    struct Endpoint {
        std::deque<Queued> Inbox;
        bool Open = false;
    };
    void Deliver(std::uint64_t id, IClientLink::Incoming in);
    void RunPending();
    bool FromClient(std::uint64_t id, const Message& m);

    AcceptAllVerifier acceptAll_;
    RoomService service_;
    std::int64_t now_ = 0;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, Endpoint> endpoints_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::uint64_t> closing_;
    std::vector<std::string> reasons_;
    bool refuseConnect_ = false, refuseRejoin_ = false, silent_ = false;
    std::int32_t failJoinCode_ = 0;
    std::string failJoinText_;
    std::int64_t delay_ = 0;
    bool running_ = false;
};

}  // namespace room
