// The client side of the room protocol (RoomClient.h).
#include "platform/room/RoomClient.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace room {

// The switch has no default; a number outside the enum, cast from elsewhere, ends at "Unknown".
// The strings are literals, so callers may keep the pointer.
const char* ToString(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None: return "None";
        case DisconnectCause::ClientLogic: return "ClientLogic";
        case DisconnectCause::ClientTimeout: return "ClientTimeout";
        case DisconnectCause::ServerTimeout: return "ServerTimeout";
        case DisconnectCause::CustomAuthenticationFailed: return "CustomAuthenticationFailed";
        case DisconnectCause::DisconnectByServer: return "DisconnectByServer";
        case DisconnectCause::ExceptionOnConnect: return "ExceptionOnConnect";
        case DisconnectCause::ProtocolError: return "ProtocolError";
    }
    return "Unknown";
}

RoomClient::RoomClient(std::unique_ptr<IClientLink> link) : link_(std::move(link)) {}

RoomClient::~RoomClient() {
    // Closes the link without a callback: listeners get no OnDisconnected when the client is
    // destroyed.
    if (state_ != ClientState::Disconnected) link_->Close(DisconnectCause::ClientLogic);
}

bool RoomClient::Connect(const ConnectSettings& settings) {
    // After Disconnect this stays false until Service has delivered the old connection's
    // OnDisconnected.
    if (state_ != ClientState::Disconnected || pendingDisconnect_) return false;
    if (settings.UserId.empty() || settings.AttemptTimeoutMicros <= 0) return false;
    settings_ = settings;
    // The state changes only once the link has opened, so a failed start leaves the client
    // Disconnected with no callback to wait for.
    if (!link_->Open(settings_)) return false;
    state_ = ClientState::Connecting;
    // One deadline spans connecting and authenticating and is not renewed between them: with 10 s,
    // a link that opens after 7 s leaves 3 s for the answer.
    deadline_ = link_->NowMicros() + settings_.AttemptTimeoutMicros;
    staleJoins_ = 0;
    return true;
}

bool RoomClient::JoinRoom(const std::string& name) {
    // A join right after a leave is allowed: the service takes them in order.
    if (name.empty() || (state_ != ClientState::ConnectedToMaster && state_ != ClientState::Leaving)) return false;
    link_->Send({Op::Join, {name}});
    // Coming from Leaving, the answer to the leave is still on its way; Handle therefore accepts
    // Left while Joining.
    state_ = ClientState::Joining;
    deadline_ = link_->NowMicros() + settings_.AttemptTimeoutMicros;
    return true;
}

bool RoomClient::Rejoin(const std::string& name) {
    // Stricter than JoinRoom: a rejoin has to wait until the leave is confirmed.
    if (name.empty() || state_ != ClientState::ConnectedToMaster) return false;
    link_->Send({Op::Rejoin, {name}});
    state_ = ClientState::Joining;
    deadline_ = link_->NowMicros() + settings_.AttemptTimeoutMicros;
    return true;
}

bool RoomClient::Leave() {
    if (state_ != ClientState::Joined) return false;
    link_->Send({Op::Leave, {}});
    // room_ keeps its contents until Left arrives. No deadline is set, so a leave has no time-out
    // of its own.
    state_ = ClientState::Leaving;
    return true;
}

bool RoomClient::RaiseEvent(std::uint8_t code, const Value& data, ReceiverGroup receivers) {
    if (state_ != ClientState::Joined) return false;
    // Encoded only to measure it; the message carries the value itself. Data of exactly
    // kMaxEventDataBytes still passes.
    Bytes encoded;
    Encode(data, encoded);
    if (encoded.size() > kMaxEventDataBytes) return false;
    link_->Send({Op::RaiseEvent, {static_cast<std::int32_t>(code), static_cast<std::int32_t>(receivers), data}});
    return true;
}

bool RoomClient::SetRoomProperties(const ValueMap& properties) {
    if (state_ != ClientState::Joined || properties.empty() || properties.size() > kMaxProperties) return false;
    // room_ is not touched here. The local copy changes only when the service reports
    // PropertiesChanged.
    link_->Send({Op::SetProperties, {properties}});
    return true;
}

void RoomClient::Disconnect(DisconnectCause cause) {
    // The first cause wins: a second call before the next Service is ignored.
    if (state_ == ClientState::Disconnected || pendingDisconnect_) return;
    link_->Close(cause);
    state_ = ClientState::Disconnecting;
    // The link is closed already, but listeners hear of it in Service. Until then this value also
    // stops Service from polling further messages.
    pendingDisconnect_ = cause;
}

void RoomClient::Lost(DisconnectCause cause) {
    // Makes the end of a connection a single event: once Disconnected, further calls do nothing,
    // so OnDisconnected is raised once.
    if (state_ == ClientState::Disconnected) return;
    link_->Close(cause);
    // State, deadline and room are reset before the listeners run, so a listener may call Connect
    // from OnDisconnected and its new state and deadline are not overwritten.
    state_ = ClientState::Disconnected;
    deadline_ = 0;
    room_ = {};
    Notify([&](RoomListener& l) { l.OnDisconnected(cause); });
}

void RoomClient::Service() {
    if (pendingDisconnect_) {
        const DisconnectCause cause = *pendingDisconnect_;
        // Cleared before Lost notifies, because Connect refuses while it is set and a listener may
        // want to reconnect from the callback.
        pendingDisconnect_.reset();
        state_ = ClientState::Disconnecting;
        Lost(cause);
        return;
    }
    IClientLink::Incoming in;
    // Only what has arrived when the service call starts: a flood cannot keep it running.
    for (int n = 0; n < 4096 && state_ != ClientState::Disconnected && !pendingDisconnect_ && link_->Poll(in); ++n) {
        // The loop conditions are tested again after each message, since a callback may have
        // disconnected. Messages beyond 4096 stay in the link for the next call.
        switch (in.kind) {
            case IClientLink::Incoming::Kind::Opened:
                // An Opened in another state is ignored, so the credentials are sent once per
                // attempt.
                if (state_ != ClientState::Connecting) break;
                state_ = ClientState::Authenticating;
                {
                    ValueMap params;
                    for (const auto& [k, v] : settings_.AuthParameters) params.emplace_back(k, v);
                    // Sent before OnConnected is raised, so nothing a listener does there can come
                    // ahead of the authentication.
                    link_->Send({Op::Auth, {settings_.AppId, settings_.Region, settings_.UserId, std::move(params)}});
                }
                Notify([](RoomListener& l) { l.OnConnected(); });
                break;
            case IClientLink::Incoming::Kind::Closed: Lost(in.cause); break;
            case IClientLink::Incoming::Kind::Message: Handle(in.message); break;
        }
    }
    if (pendingDisconnect_ || state_ == ClientState::Disconnected) return;
    // Checked after the messages, so an answer that has already arrived wins over a deadline that
    // passed in the same call. Reaching the deadline exactly counts as late.
    if (deadline_ != 0 && link_->NowMicros() >= deadline_) {
        if (state_ == ClientState::Connecting || state_ == ClientState::Authenticating) {
            Lost(DisconnectCause::ClientTimeout);
        } else if (state_ == ClientState::Joining) {
            // A late join ends the attempt and not the connection; listeners get OnJoinRoomFailed
            // with code 32700.
            state_ = ClientState::ConnectedToMaster;
            deadline_ = 0;
            ++staleJoins_;
            Notify([](RoomListener& l) { l.OnJoinRoomFailed(JoinError::TimedOut, "no answer to the join in time"); });
        } else if (state_ == ClientState::Disconnecting) {
            // Reached after AuthFailed when neither a Bye nor a Closed came within the second. A
            // Disconnect by the caller does not get here, because pendingDisconnect_ returns
            // above.
            Lost(DisconnectCause::CustomAuthenticationFailed);
        } else {
            deadline_ = 0;
        }
    }
}

bool RoomClient::ApplyJoined(const Message& m) {
    // Built in a local and moved into room_ at the end, so a rejected message leaves the current
    // room as it was. The five outer fields are read unchecked and must already have the right
    // number and kinds.
    RoomState r;
    r.Name = *m.fields[0].AsString();
    r.LocalActor = *m.fields[1].As<std::int32_t>();
    r.MasterClientId = *m.fields[2].As<std::int32_t>();
    const ValueArray& actors = *m.fields[3].AsArray();
    if (actors.size() > kMaxActors || m.fields[4].AsMap()->size() > kMaxProperties) return false;
    for (const Value& a : actors) {
        const ValueArray* f = a.AsArray();
        // Each actor must be an array of number, user id and active flag, such as {2, "u2", true}.
        // One malformed entry rejects the whole message.
        if (!f || f->size() != 3 || !(*f)[0].As<std::int32_t>() || !(*f)[1].AsString() || !(*f)[2].As<bool>()) return false;
        r.Actors.push_back({*(*f)[0].As<std::int32_t>(), *(*f)[1].AsString(), *(*f)[2].As<bool>()});
    }
    r.Properties = *m.fields[4].AsMap();
    // The local actor must be in the list: number 3 with actors 1 and 2 is rejected.
    if (!r.FindActor(r.LocalActor)) return false;
    room_ = std::move(r);
    return true;
}

// Updates the state and room_ first and notifies last, so listeners see the new situation. An
// answer that does not fit the state ends the connection with ProtocolError, while room news
// outside a room is ignored.
void RoomClient::Handle(const Message& m) {
    const bool inRoom = state_ == ClientState::Joined;
    switch (m.op) {
        case Op::AuthOk:
            if (state_ != ClientState::Authenticating) return Lost(DisconnectCause::ProtocolError);
            state_ = ClientState::ConnectedToMaster;
            // Must come before the callback: a listener may join from OnConnectedToMaster, and
            // clearing afterwards would wipe that join's deadline.
            deadline_ = 0;
            Notify([](RoomListener& l) { l.OnConnectedToMaster(); });
            return;
        case Op::AuthFailed: {
            if (state_ != ClientState::Authenticating) return Lost(DisconnectCause::ProtocolError);
            const std::string text = *m.fields[0].AsString();
            // The outcome of the attempt; the relay closes the connection with the cause next (or,
            // should it not, the client does so a second later).
            state_ = ClientState::Disconnecting;
            // Replaces what was left of the connect deadline; Service acts on it if the relay
            // stays quiet.
            deadline_ = link_->NowMicros() + 1'000'000;
            Notify([&](RoomListener& l) { l.OnCustomAuthenticationFailed(text); });
            return;
        }
        case Op::Joined:
        case Op::JoinFailed:
            if (staleJoins_ > 0 && state_ != ClientState::Joining) {
                // The answer to a join that timed out: leave the room the service put us in.
                --staleJoins_;
                if (m.op == Op::Joined) link_->Send({Op::Leave, {}});
                return;
            }
            if (state_ != ClientState::Joining) return Lost(DisconnectCause::ProtocolError);
            deadline_ = 0;
            if (m.op == Op::Joined) {
                // Content that fails the checks ends the connection before any listener hears of a
                // join.
                if (!ApplyJoined(m)) return Lost(DisconnectCause::ProtocolError);
                state_ = ClientState::Joined;
                Notify([](RoomListener& l) { l.OnJoinedRoom(); });
            } else {
                // Back to ConnectedToMaster before the callback, so a listener can try another
                // join from it.
                state_ = ClientState::ConnectedToMaster;
                const std::int32_t code = *m.fields[0].As<std::int32_t>();
                const std::string text = *m.fields[1].AsString();
                Notify([&](RoomListener& l) { l.OnJoinRoomFailed(code, text); });
            }
            return;
        case Op::Left:
            if (staleJoins_ > 0 && state_ != ClientState::Leaving) return;
            // After Leave and then JoinRoom the state is already Joining and stays so: the old
            // room is cleared and OnLeftRoom raised while the join's own answer is still awaited.
            if (state_ == ClientState::Leaving) state_ = ClientState::ConnectedToMaster;
            else if (state_ != ClientState::Joining) return Lost(DisconnectCause::ProtocolError);
            room_ = {};
            Notify([](RoomListener& l) { l.OnLeftRoom(); });
            return;
        case Op::Event: {
            if (!inRoom) return;  // sent before the service took our leave
            const std::int32_t code = *m.fields[0].As<std::int32_t>();
            // The wire carries a 32-bit number but listeners get a byte; without the check, 256
            // would arrive as event 0.
            if (code < 0 || code > 255) return Lost(DisconnectCause::ProtocolError);
            const std::int32_t sender = *m.fields[1].As<std::int32_t>();
            // The data refers into the message, which Service reuses for the next one, so a
            // listener that wants to keep it must copy it.
            Notify([&](RoomListener& l) { l.OnEvent(static_cast<std::uint8_t>(code), sender, m.fields[2]); });
            return;
        }
        case Op::PropertiesChanged: {
            if (!inRoom) return;
            const ValueMap& changed = *m.fields[0].AsMap();
            // The message holds only changes: known keys are overwritten, new ones appended, the
            // rest left alone. {a:1, b:2} with {b:3, c:4} becomes {a:1, b:3, c:4}.
            for (const auto& [k, v] : changed) {
                bool found = false;
                for (auto& e : room_.Properties)
                    if (e.first == k) {
                        e.second = v;
                        found = true;
                    }
                if (!found) room_.Properties.emplace_back(k, v);
            }
            // The service holds at most kMaxProperties: more is a far side gone wrong.
            if (room_.Properties.size() > kMaxProperties) return Lost(DisconnectCause::ProtocolError);
            Notify([&](RoomListener& l) { l.OnRoomPropertiesChanged(changed); });
            return;
        }
        case Op::ActorJoined: {
            if (!inRoom) return;
            const std::int32_t n = *m.fields[0].As<std::int32_t>();
            bool found = false;
            for (Actor& a : room_.Actors)
                if (a.Number == n) {
                    // An actor that left as inactive still has its entry, so its return only sets
                    // the flag and keeps the stored user id.
                    a.Active = true;
                    found = true;
                }
            if (!found) {
                if (room_.Actors.size() >= kMaxActors) return Lost(DisconnectCause::ProtocolError);
                room_.Actors.push_back({n, *m.fields[1].AsString(), true});
                // Restores the order by number: 2 joining 1 and 3 gives 1, 2, 3.
                std::sort(room_.Actors.begin(), room_.Actors.end(), [](const Actor& a, const Actor& b) { return a.Number < b.Number; });
            }
            Notify([&](RoomListener& l) { l.OnActorJoined(n); });
            return;
        }
        case Op::ActorLeft: {
            if (!inRoom) return;
            const std::int32_t n = *m.fields[0].As<std::int32_t>();
            const bool inactive = *m.fields[1].As<bool>();
            for (auto it = room_.Actors.begin(); it != room_.Actors.end(); ++it)
                if (it->Number == n) {
                    // An inactive actor keeps its place for a return through ActorJoined; one that
                    // left for good is removed.
                    if (inactive) it->Active = false;
                    else room_.Actors.erase(it);
                    // Needed after the erase, which invalidates the iterator.
                    break;
                }
            Notify([&](RoomListener& l) { l.OnActorLeft(n, inactive); });
            return;
        }
        case Op::MasterChanged: {
            if (!inRoom) return;
            room_.MasterClientId = *m.fields[0].As<std::int32_t>();
            // A copy, so each listener gets the same number even if a callback changes room_.
            const std::int32_t n = room_.MasterClientId;
            Notify([&](RoomListener& l) { l.OnMasterClientSwitched(n); });
            return;
        }
        // Answered in whatever state the client is, with the ping's own field sent back.
        case Op::Ping: link_->Send({Op::Pong, {m.fields[0]}}); return;
        case Op::Pong: return;
        case Op::Bye: {
            const std::int32_t c = *m.fields[0].As<std::int32_t>();
            // 1 to 7 are the causes of DisconnectCause other than None. 4 becomes
            // CustomAuthenticationFailed; 0 or 9 is reported as DisconnectByServer.
            const bool known = c >= 1 && c <= 7;
            return Lost(known ? static_cast<DisconnectCause>(c) : DisconnectCause::DisconnectByServer);
        }
        // Any other operation is not one the client accepts from the service, so the connection
        // ends.
        default: return Lost(DisconnectCause::ProtocolError);
    }
}

}  // namespace room
