// The shared room model (RoomService.h).
#include "platform/room/RoomService.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace room {

namespace {
// Keeps the rooms, their actors and the sessions, and decides what each message does, while a Host
// does the sending, closing and posting. A session starts with Open, must authenticate through the
// verifier, and may then be in one room at a time; Receive takes its messages and Closed ends it.
// An actor is a user's seat in a room and outlives its session for a while, so that the user can
// take it back. Update ends late authentications and expired seats. Nothing here locks, so the
// calls must come one at a time.
std::string Param(const ValueMap& params, const char* key) {
    for (const auto& [k, v] : params)
        if (k == key && v.AsString()) return *v.AsString();
    return {};
}
}  // namespace

RoomService::RoomService(RoomServiceSettings settings, ITokenVerifier& verifier, Host host)
    : settings_(settings), verifier_(verifier), host_(std::move(host)) {}

// Join does not create rooms, so a name must be opened here first. Opening a name again changes
// the player count and keeps the actors. With 0 players the room is bounded by kMaxActors alone
// and does not start by itself.
void RoomService::OpenRoom(const std::string& name, std::int32_t players) {
    Room& r = rooms_[name];
    r.Name = name;
    r.Players = players;
}

// The time given here starts the AuthMicros limit that Update checks.
void RoomService::Open(SessionId session, std::int64_t nowMicros) { sessions_[session].OpenedAt = nowMicros; }

// Asks the host to close and leaves the session as it is until Closed arrives, so callers return
// right after it.
void RoomService::ProtocolError(SessionId s, const std::string& why) {
    host_.Close(s, DisconnectCause::ProtocolError, why);
}

// Fields are read by index and type without a check, so a message must already have the shape of
// its op. This first switch holds the ops allowed before authentication.
void RoomService::Receive(SessionId s, const Message& m, std::int64_t now) {
    const auto it = sessions_.find(s);
    if (it == sessions_.end()) return;
    Session& session = it->second;
    switch (m.op) {
        case Op::Ping: host_.Send(s, {Op::Pong, {m.fields[0]}}); return;
        case Op::Pong: return;
        // The empty reason keeps the relay from recording an ordinary goodbye.
        case Op::Bye:
            // The client goes: like a lost connection, its actor stays inactive for a rejoin.
            host_.Close(s, DisconnectCause::DisconnectByServer, std::string());
            return;
        case Op::Auth: {
            // Authenticating covers the wait for the verifier, so a second auth cannot start
            // another check beside the first.
            if (session.Authenticating || session.Authenticated) return ProtocolError(s, "a second auth");
            const ValueMap& params = *m.fields[3].AsMap();
            session.Authenticating = true;
            const std::string userId = *m.fields[2].AsString();
            // The user id of the parameters is what the verifier checks; the connection's must agree.
            const std::string paramUser = Param(params, "UserId");
            // A connection as "ann" with the parameter UserId "bob" is refused; without that
            // parameter, or with one that is not a string, "ann" goes on to the verifier.
            if (userId.empty() || (!paramUser.empty() && paramUser != userId)) {
                host_.Send(s, {Op::AuthFailed, {"user id missing or not the one of the parameters"}});
                host_.Close(s, DisconnectCause::CustomAuthenticationFailed, "authentication refused: user id");
                return;
            }
            std::weak_ptr<bool> alive = alive_;
            // The answer can come after the session has closed, so the callback carries the id and
            // not a reference. The result is applied in a posted call, not inside Verify.
            verifier_.Verify(userId, Param(params, "Token"), [this, alive, s, userId](bool ok, std::string reason) {
                host_.Post([this, alive, s, userId, ok, reason = std::move(reason)] {
                    // The posted call can outlive the service; alive must be checked before any
                    // member is used.
                    if (alive.expired()) return;
                    const auto found = sessions_.find(s);
                    // Closed may have erased the session while the verifier worked, and then there
                    // is no one to answer.
                    if (found == sessions_.end() || !found->second.Authenticating) return;
                    Session& session = found->second;
                    session.Authenticating = false;
                    if (!ok) {
                        host_.Send(s, {Op::AuthFailed, {reason.empty() ? std::string("refused") : reason}});
                        host_.Close(s, DisconnectCause::CustomAuthenticationFailed, "authentication of user \"" + userId + "\" refused: " + reason);
                        return;
                    }
                    session.Authenticated = true;
                    session.UserId = userId;
                    host_.Send(s, {Op::AuthOk, {}});
                });
            });
            return;
        }
        default: break;
    }
    if (!session.Authenticated) return ProtocolError(s, std::string(OpName(m.op)) + " before authentication");
    switch (m.op) {
        case Op::Join:
        case Op::Rejoin:
            if (!session.RoomName.empty()) {
                // Answered as a failed join and the connection stays open, unlike a leave or an
                // event outside a room, which closes it.
                host_.Send(s, {Op::JoinFailed, {JoinError::AlreadyInRoom, "already in a room"}});
                return;
            }
            Join(s, session, *m.fields[0].AsString(), m.op == Op::Rejoin);
            return;
        case Op::Leave:
            if (session.RoomName.empty()) return ProtocolError(s, "leave outside a room");
            // Leaves first and answers after: the actor is out of the room by the time ActorLeft
            // goes round, so the leaver gets Left alone.
            LeaveRoom(s, session, false, now);
            host_.Send(s, {Op::Left, {}});
            return;
        case Op::RaiseEvent: {
            if (session.RoomName.empty()) return ProtocolError(s, "event outside a room");
            const std::int32_t code = *m.fields[0].As<std::int32_t>();
            const std::int32_t group = *m.fields[1].As<std::int32_t>();
            if (code < 0 || code > 255) return ProtocolError(s, "event code " + std::to_string(code) + " outside 0 .. 255");
            // The group is cast to ReceiverGroup below, so a number outside its range must stop
            // here.
            if (group < 0 || group > 2) return ProtocolError(s, "receiver group " + std::to_string(group));
            Bytes data;
            // Encoded again just to measure it: the event data has a limit of its own.
            Encode(m.fields[2], data);
            if (data.size() > kMaxEventDataBytes)
                return ProtocolError(s, "event data of " + std::to_string(data.size()) + " bytes, above " + std::to_string(kMaxEventDataBytes));
            Room& room = rooms_[session.RoomName];
            const Message out{Op::Event, {code, session.Actor, m.fields[2]}};
            for (const ActorRec& a : room.Actors) {
                // An inactive actor misses the event; it is not kept for a rejoin.
                if (a.Session == 0) continue;
                const auto g = static_cast<ReceiverGroup>(group);
                if (g == ReceiverGroup::Others && a.Number == session.Actor) continue;
                if (g == ReceiverGroup::MasterClient && a.Number != room.Master) continue;
                host_.Send(a.Session, out);
            }
            // A ready event to the master is also counted here, once per actor. With Players at 2,
            // actor 1 raising it twice leaves one entry, and actor 2 brings the list to 2, which
            // sets IsStarted and tells the whole room.
            if (code == settings_.ReadyCode && static_cast<ReceiverGroup>(group) == ReceiverGroup::MasterClient && room.Players > 0 &&
                std::find(room.Ready.begin(), room.Ready.end(), session.Actor) == room.Ready.end()) {
                room.Ready.push_back(session.Actor);
                if (static_cast<std::int32_t>(room.Ready.size()) >= room.Players && !Value(ValueMap(room.Properties)).Find("IsStarted")) {
                    room.Properties.emplace_back("IsStarted", true);
                    ToRoom(room, {Op::PropertiesChanged, {ValueMap{{"IsStarted", true}}}});
                }
            }
            return;
        }
        case Op::SetProperties: {
            if (session.RoomName.empty()) return ProtocolError(s, "properties outside a room");
            const ValueMap& changed = *m.fields[0].AsMap();
            Room& room = rooms_[session.RoomName];
            // Changes are made on a copy, so a set that breaks the limit leaves the room as it
            // was. With 63 properties stored and a limit of 64, one changed and two new keys give
            // 65 and none of the three is applied.
            ValueMap merged = room.Properties;
            for (const auto& entry : changed) {
                const std::string& key = entry.first;
                auto at = std::find_if(merged.begin(), merged.end(), [&key](const auto& e) { return e.first == key; });
                if (at != merged.end()) at->second = entry.second;
                else merged.emplace_back(entry);
            }
            if (merged.size() > kMaxProperties)
                return ProtocolError(s, "over " + std::to_string(kMaxProperties) + " room properties");
            room.Properties = std::move(merged);
            // Sends just the changed entries, and to the sender as well.
            ToRoom(room, {Op::PropertiesChanged, {changed}});
            return;
        }
        default: return ProtocolError(s, std::string("op ") + OpName(m.op) + " is not for the service");
    }
}

Message RoomService::JoinedMessage(const Room& room, std::int32_t actor) const {
    ValueArray actors;
    // Inactive actors are listed too, with false as their last field.
    for (const ActorRec& a : room.Actors) actors.push_back(ValueArray{a.Number, a.UserId, a.Session != 0});
    return {Op::Joined, {room.Name, actor, room.Master, std::move(actors), room.Properties}};
}

void RoomService::Join(SessionId s, Session& session, const std::string& name, bool rejoin) {
    const auto it = rooms_.find(name);
    if (it == rooms_.end()) {
        host_.Send(s, {Op::JoinFailed, {JoinError::GameDoesNotExist, "no room \"" + name + "\""}});
        return;
    }
    Room& room = it->second;
    // Seats are matched by user id, not by session, which is how a returning user finds the old
    // one.
    auto mine = std::find_if(room.Actors.begin(), room.Actors.end(), [&](const ActorRec& a) { return a.UserId == session.UserId; });
    if (mine != room.Actors.end() && mine->Session != 0) {
        host_.Send(s, {Op::JoinFailed, {JoinError::AlreadyInRoom, "user \"" + session.UserId + "\" is in the room already"}});
        return;
    }
    const auto departed = std::find(room.Departed.begin(), room.Departed.end(), session.UserId);
    // Departed holds users who left or whose seat expired. A rejoin fails for them, while a plain
    // join gives them a new seat and number.
    if (rejoin && mine == room.Actors.end() && departed != room.Departed.end()) {
        host_.Send(s, {Op::JoinFailed, {JoinError::JoinFailedFoundInactiveJoiner, "no inactive actor of user \"" + session.UserId + "\""}});
        return;
    }
    // A rejoin of a user the room never had (a service started again knows no one) joins it.
    if (departed != room.Departed.end()) room.Departed.erase(departed);
    if (mine == room.Actors.end()) {
        // Inactive actors count as well: with Players at 2, one active and one inactive actor, a
        // third user gets GameFull and the inactive one can still return.
        if ((room.Players > 0 && static_cast<std::int32_t>(room.Actors.size()) >= room.Players) || room.Actors.size() >= kMaxActors) {
            host_.Send(s, {Op::JoinFailed, {JoinError::GameFull, "room \"" + name + "\" is full"}});
            return;
        }
        room.Actors.push_back({room.NextActor++, session.UserId, 0, 0});
        // push_back may move the actors, so the iterator has to be taken again.
        mine = room.Actors.end() - 1;
    }
    // A join of a user whose actor is inactive takes it back, as a rejoin does.
    mine->Session = s;
    mine->InactiveUntil = 0;
    session.RoomName = name;
    session.Actor = mine->Number;
    // Kept to see whether this join moves the master: if actor 2 leads while actor 1 is away, the
    // return of 1 makes it master again.
    const std::int32_t before = room.Master;
    UpdateMaster(room);
    // The joiner learns the actors and the master from this message, so the two broadcasts below
    // leave it out.
    host_.Send(s, JoinedMessage(room, session.Actor));
    ToRoom(room, {Op::ActorJoined, {session.Actor, session.UserId}}, s);
    if (room.Master != before) ToRoom(room, {Op::MasterChanged, {room.Master}}, s);
}

void RoomService::LeaveRoom(SessionId s, Session& session, bool inactive, std::int64_t now) {
    // The room must be looked up before the session's RoomName is cleared below.
    Room& room = rooms_[session.RoomName];
    const std::int32_t actor = session.Actor;
    session.RoomName.clear();
    session.Actor = 0;
    auto it = std::find_if(room.Actors.begin(), room.Actors.end(), [&](const ActorRec& a) { return a.Number == actor; });
    if (it == room.Actors.end()) return;
    // A lost connection keeps the seat, the number and the ready mark until InactiveUntil; a real
    // leave gives up all three and notes the user as departed.
    if (inactive) {
        it->Session = 0;
        it->InactiveUntil = now + settings_.InactiveMicros;
    } else {
        room.Departed.push_back(it->UserId);
        room.Actors.erase(it);
        room.Ready.erase(std::remove(room.Ready.begin(), room.Ready.end(), actor), room.Ready.end());
    }
    (void)s;
    const std::int32_t before = room.Master;
    UpdateMaster(room);
    // The flag tells the two cases apart. A lost actor that does not return is reported twice:
    // with true now, and with false when Update removes it.
    ToRoom(room, {Op::ActorLeft, {actor, inactive}});
    if (room.Master != before && room.Master != 0) ToRoom(room, {Op::MasterChanged, {room.Master}});
}

// May be called more than once for a session, as the relay can post it twice; an unknown id is
// ignored.
void RoomService::Closed(SessionId s, std::int64_t now) {
    const auto it = sessions_.find(s);
    if (it == sessions_.end()) return;
    if (!it->second.RoomName.empty()) LeaveRoom(s, it->second, true, now);
    sessions_.erase(it);
}

void RoomService::Update(std::int64_t now) {
    // Gathered first, so the host's Close is not called while the sessions are walked. A session
    // still waiting for the verifier counts as late too.
    std::vector<SessionId> late;
    for (const auto& [id, session] : sessions_)
        if (!session.Authenticated && now - session.OpenedAt >= settings_.AuthMicros) late.push_back(id);
    for (SessionId id : late) host_.Close(id, DisconnectCause::DisconnectByServer, "no authentication within " + std::to_string(settings_.AuthMicros / 1000) + " ms");
    for (auto& [name, room] : rooms_) {
        for (auto it = room.Actors.begin(); it != room.Actors.end();) {
            // With InactiveMicros at 10'000'000, an actor lost at 3'000'000 goes in the first
            // Update at 13'000'000 or later.
            if (it->Session == 0 && now >= it->InactiveUntil) {
                const std::int32_t actor = it->Number;
                room.Ready.erase(std::remove(room.Ready.begin(), room.Ready.end(), actor), room.Ready.end());
                room.Departed.push_back(it->UserId);
                // erase gives the next actor, so the loop does not advance here. The master needs
                // no new choice, as an inactive actor is no candidate.
                it = room.Actors.erase(it);
                ToRoom(room, {Op::ActorLeft, {actor, false}});
            } else {
                ++it;
            }
        }
    }
}

// Picks the lowest number among actors with a session: with 1 inactive and 2 and 3 active, the
// master is 2.
void RoomService::UpdateMaster(Room& room) {
    std::int32_t master = 0;
    for (const ActorRec& a : room.Actors)
        if (a.Session != 0 && (master == 0 || a.Number < master)) master = a.Number;
    // With no active actor the master stays as it was until someone is back.
    if (master != 0) room.Master = master;
}

// Walks the actors while sending, so the host's Send must not change the room before it returns;
// the relay posts its Closed for that reason.
void RoomService::ToRoom(Room& room, const Message& m, SessionId except) {
    for (const ActorRec& a : room.Actors)
        if (a.Session != 0 && a.Session != except) host_.Send(a.Session, m);
}

// Returns copies, inactive actors included with false, and an empty list for an unknown room.
std::vector<RoomService::ActorInfo> RoomService::Actors(const std::string& name) const {
    std::vector<ActorInfo> out;
    if (const auto it = rooms_.find(name); it != rooms_.end())
        for (const ActorRec& a : it->second.Actors) out.push_back({a.Number, a.UserId, a.Session != 0});
    return out;
}

// Gives 0 for an unknown room and for one that no one has joined yet.
std::int32_t RoomService::Master(const std::string& name) const {
    const auto it = rooms_.find(name);
    return it == rooms_.end() ? 0 : it->second.Master;
}

}  // namespace room
