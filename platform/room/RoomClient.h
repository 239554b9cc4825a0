#pragma once
// The client side of the room protocol over a link (RoomClient: IRoomClient). The link carries
// messages to and from a service: TcpRoomClient's is a socket to a RoomRelay, the loopback
// service's an in-process queue. The state machine, the attempt time-outs and the listeners are
// this class's, so both implementations behave alike.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/room/IRoomClient.h"
#include "platform/room/Wire.h"

namespace room {

class IClientLink {
public:
    struct Incoming {
        enum class Kind { Opened, Message, Closed } kind = Kind::Message;
        Message message;
        DisconnectCause cause = DisconnectCause::None;
        std::string text;
    };
    virtual ~IClientLink() = default;
    // Starts connecting; false when it cannot start. Opened or Closed follows.
    virtual bool Open(const ConnectSettings& settings) = 0;
    virtual void Send(const Message& message) = 0;
    // The next thing from the far side, if any.
    virtual bool Poll(Incoming& out) = 0;
    // Sends bye(cause) and closes (no Closed is reported after it).
    virtual void Close(DisconnectCause cause) = 0;
    virtual std::int64_t NowMicros() const = 0;
};

class RoomClient : public IRoomClient {
public:
    explicit RoomClient(std::unique_ptr<IClientLink> link);
    ~RoomClient() override;

    bool Connect(const ConnectSettings& settings) override;
    void Service() override;
    bool JoinRoom(const std::string& name) override;
    bool Rejoin(const std::string& name) override;
    bool Leave() override;
    bool RaiseEvent(std::uint8_t code, const Value& data, ReceiverGroup receivers) override;
    bool SetRoomProperties(const ValueMap& properties) override;
    void Disconnect(DisconnectCause cause = DisconnectCause::ClientLogic) override;
    ClientState State() const override { return state_; }
    const RoomState* Room() const override { return state_ == ClientState::Joined ? &room_ : nullptr; }
    const std::string& UserId() const override { return settings_.UserId; }

protected:
    // Listeners of the callbacks the game never expects: the loopback service raises them.
    template <typename F>
    void NotifyListeners(F&& fn) { Notify(std::forward<F>(fn)); }
    IClientLink& Link() { return *link_; }

private:
    void Handle(const Message& m);
    void Lost(DisconnectCause cause);
    bool ApplyJoined(const Message& m);

    std::unique_ptr<IClientLink> link_;
    ConnectSettings settings_;
    ClientState state_ = ClientState::Disconnected;
    RoomState room_;
    std::int64_t deadline_ = 0;   // of the running attempt (0: none)
    std::int32_t staleJoins_ = 0; // join answers still to come for attempts that timed out
    std::optional<DisconnectCause> pendingDisconnect_;
};

}  // namespace room
