#pragma once
// room::IRoomClient: the realtime room client the match uses (docs/room.md). Connect with custom
// authentication, join a room by name (never creates one), rejoin, leave, raise raw events to a
// receiver group, set room properties, disconnect. Every callback runs inside Service(), on the
// caller's thread. Listeners subscribe by an owned subscription (ListenerSubscription): several
// listen at once (the room wrapper and the lock-step transport), each until its subscription ends.
//
// Every started attempt (Connect, JoinRoom, Rejoin) ends with exactly one outcome callback
// within its time-out (AttemptTimeoutMicros, 10 s by default): connect → connected to master,
// custom authentication failed or disconnected; join/rejoin → joined, join failed or
// disconnected. A call out of state returns false and sends nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/room/Value.h"

namespace room {

enum class DisconnectCause : std::int32_t {
    None = 0,
    ClientLogic = 1,
    ClientTimeout = 2,
    ServerTimeout = 3,
    CustomAuthenticationFailed = 4,
    DisconnectByServer = 5,
    ExceptionOnConnect = 6,
    ProtocolError = 7,
};
const char* ToString(DisconnectCause cause);

enum class ReceiverGroup : std::int32_t { All = 0, MasterClient = 1, Others = 2 };

// Join failure codes (JoinFailed).
namespace JoinError {
inline constexpr std::int32_t GameDoesNotExist = 32758;
inline constexpr std::int32_t GameFull = 32765;
inline constexpr std::int32_t JoinFailedFoundInactiveJoiner = 32749;  // rejoin: no inactive actor of the user
inline constexpr std::int32_t AlreadyInRoom = 32750;
inline constexpr std::int32_t TimedOut = 32700;  // no answer within the attempt's time-out (client side)
}  // namespace JoinError

struct ConnectSettings {
    std::string Host = "127.0.0.1";
    std::uint16_t Port = 0;
    std::string AppId;
    std::string Region;
    std::string UserId;
    // Custom authentication parameters ("UserId", "Token").
    std::vector<std::pair<std::string, std::string>> AuthParameters;
    std::int64_t AttemptTimeoutMicros = 10'000'000;
};

struct Actor {
    std::int32_t Number = 0;
    std::string UserId;
    bool Active = true;
};

struct RoomState {
    std::string Name;
    std::vector<Actor> Actors;  // by number
    std::int32_t MasterClientId = 0;
    std::int32_t LocalActor = 0;
    ValueMap Properties;
    const Actor* FindActor(std::int32_t number) const {
        for (const Actor& a : Actors)
            if (a.Number == number) return &a;
        return nullptr;
    }
};

// The callbacks. Each has an empty default, so a listener overrides what it handles.
class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnConnected() {}
    virtual void OnConnectedToMaster() {}
    virtual void OnCustomAuthenticationFailed(const std::string& /*debugMessage*/) {}
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(std::int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    // data is Nil when the event carries none.
    virtual void OnEvent(std::uint8_t /*code*/, std::int32_t /*sender*/, const Value& /*data*/) {}
    virtual void OnRoomPropertiesChanged(const ValueMap& /*changed*/) {}
    virtual void OnActorJoined(std::int32_t /*actor*/) {}
    virtual void OnActorLeft(std::int32_t /*actor*/, bool /*inactive*/) {}
    virtual void OnMasterClientSwitched(std::int32_t /*actor*/) {}
    // Callbacks the game never expects (only the loopback service raises them, for tests).
    virtual void OnRegionListReceived() {}
    virtual void OnCustomAuthenticationResponse(const ValueMap& /*data*/) {}
    virtual void OnFriendListUpdate() {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(std::int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(std::int32_t /*code*/, const std::string& /*message*/) {}
};

class IRoomClient;

// Ends the listener's subscription when it ends (or on Reset). Safe in either order: once the
// client is gone it does nothing.
class ListenerSubscription {
public:
    ListenerSubscription() = default;
    ListenerSubscription(std::weak_ptr<std::vector<RoomListener*>> list, RoomListener* listener) : list_(std::move(list)), listener_(listener) {}
    ListenerSubscription(ListenerSubscription&& o) noexcept : list_(std::move(o.list_)), listener_(o.listener_) { o.listener_ = nullptr; }
    ListenerSubscription& operator=(ListenerSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            list_ = std::move(o.list_);
            listener_ = o.listener_;
            o.listener_ = nullptr;
        }
        return *this;
    }
    ~ListenerSubscription() { Reset(); }
    void Reset();
    bool Active() const { return listener_ && !list_.expired(); }

private:
    std::weak_ptr<std::vector<RoomListener*>> list_;
    RoomListener* listener_ = nullptr;
};

enum class ClientState : std::int32_t { Disconnected, Connecting, Authenticating, ConnectedToMaster, Joining, Joined, Leaving, Disconnecting };

class IRoomClient {
public:
    virtual ~IRoomClient() = default;
    // Starts connecting; false (nothing sent) when a connection exists or runs already, or the
    // settings cannot start one (no host or port, empty user id).
    virtual bool Connect(const ConnectSettings& settings) = 0;
    // Runs the client: sends, receives, checks time-outs and calls the listeners.
    virtual void Service() = 0;
    virtual bool JoinRoom(const std::string& name) = 0;
    virtual bool Rejoin(const std::string& name) = 0;
    virtual bool Leave() = 0;
    virtual bool RaiseEvent(std::uint8_t code, const Value& data, ReceiverGroup receivers) = 0;
    virtual bool SetRoomProperties(const ValueMap& properties) = 0;
    // Closes the connection; OnDisconnected(cause) follows in Service.
    virtual void Disconnect(DisconnectCause cause = DisconnectCause::ClientLogic) = 0;

    virtual ClientState State() const = 0;
    // Connected and ready for operations (authenticated, no attempt running or in a room).
    bool IsConnectedAndReady() const { return State() == ClientState::ConnectedToMaster || State() == ClientState::Joined; }
    bool InRoom() const { return State() == ClientState::Joined; }
    // The current room (null outside one).
    virtual const RoomState* Room() const = 0;
    virtual const std::string& UserId() const = 0;

    ListenerSubscription AddListener(RoomListener& listener) {
        listeners_->push_back(&listener);
        return ListenerSubscription(listeners_, &listener);
    }

protected:
    // Calls fn(listener) for each listener subscribed when the call starts and still subscribed.
    template <typename F>
    void Notify(F&& fn) {
        const std::vector<RoomListener*> now = *listeners_;
        for (RoomListener* l : now) {
            bool still = false;
            for (RoomListener* x : *listeners_) still = still || x == l;
            if (still) fn(*l);
        }
    }
    std::shared_ptr<std::vector<RoomListener*>> listeners_ = std::make_shared<std::vector<RoomListener*>>();
};

inline void ListenerSubscription::Reset() {
    if (auto list = list_.lock()) {
        for (auto it = list->begin(); it != list->end(); ++it)
            if (*it == listener_) {
                list->erase(it);
                break;
            }
    }
    list_.reset();
    listener_ = nullptr;
}

}  // namespace room
