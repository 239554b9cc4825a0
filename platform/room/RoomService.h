#pragma once
// The shared room model: the service side of the room protocol, which both the in-process
// LoopbackRoomService and the TCP RoomRelay run (docs/room.md). It knows sessions (one per
// connection), their authentication through an ITokenVerifier, rooms opened by name with an
// expected number of players, actors numbered from 1 per room, the master (lowest active
// actor), room properties, raw events stamped with the sender, inactive actors kept for a
// while after a drop and taken back by a rejoin of their UserId, and "IsStarted".
// Single-threaded: the host calls it from one thread and gives it a way to get back to that
// thread (post) for the verifier's answers.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/room/IRoomClient.h"
#include "platform/room/TokenVerifier.h"
#include "platform/room/Wire.h"

namespace room {

using SessionId = std::uint64_t;

struct RoomServiceSettings {
    std::int64_t InactiveMicros = 60'000'000;  // a dropped actor is kept this long
    std::int64_t AuthMicros = 5'000'000;       // a session must authenticate within this
    std::int32_t ReadyCode = 4;
};

class RoomService {
public:
    struct Host {
        std::function<void(SessionId, Message)> Send;
        // Sends bye(cause, reason) and closes the session's connection. The reason is logged.
        std::function<void(SessionId, DisconnectCause, const std::string& reason)> Close;
        // Runs fn on the service's thread later.
        std::function<void(std::function<void()>)> Post;
    };
    RoomService(RoomServiceSettings settings, ITokenVerifier& verifier, Host host);

    // Opens a room (players 0: no limit, and no "IsStarted").
    void OpenRoom(const std::string& name, std::int32_t players);

    void Open(SessionId session, std::int64_t nowMicros);
    // A message from the session, whose fields CheckFields accepted.
    void Receive(SessionId session, const Message& message, std::int64_t nowMicros);
    // The session's connection is gone (its actor turns inactive).
    void Closed(SessionId session, std::int64_t nowMicros);
    // Time-outs: sessions without authentication, inactive actors past their time.
    void Update(std::int64_t nowMicros);

    struct ActorInfo {
        std::int32_t Number;
        std::string UserId;
        bool Active;
    };
    // For tests and the server's status lines.
    std::vector<ActorInfo> Actors(const std::string& room) const;
    std::int32_t Master(const std::string& room) const;
    std::size_t Sessions() const { return sessions_.size(); }

private:
    struct ActorRec {
        std::int32_t Number;
        std::string UserId;
        SessionId Session = 0;  // 0: inactive
        std::int64_t InactiveUntil = 0;
    };
    struct Room {
        std::string Name;
        std::int32_t Players = 0;
        std::int32_t NextActor = 1;
        std::int32_t Master = 0;
        std::vector<ActorRec> Actors;
        std::vector<std::string> Departed;  // users whose actor was removed (left, or inactive too long)
        ValueMap Properties;
        std::vector<std::int32_t> Ready;
    };
    struct Session {
        std::int64_t OpenedAt = 0;
        bool Authenticating = false;
        bool Authenticated = false;
        std::string UserId;
        std::string RoomName;  // empty: not in a room
        std::int32_t Actor = 0;
    };
    void ProtocolError(SessionId s, const std::string& why);
    void Join(SessionId s, Session& session, const std::string& name, bool rejoin);
    void LeaveRoom(SessionId s, Session& session, bool inactive, std::int64_t now);
    void UpdateMaster(Room& room);
    void ToRoom(Room& room, const Message& m, SessionId except = 0);
    Message JoinedMessage(const Room& room, std::int32_t actor) const;

    RoomServiceSettings settings_;
    ITokenVerifier& verifier_;
    Host host_;
    std::map<SessionId, Session> sessions_;
    std::map<std::string, Room> rooms_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace room
