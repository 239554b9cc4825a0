// The room transport of the networked session (RoomTransport.h).
#include "platform/lockstepnet/RoomTransport.h"

#include "platform/base/Log.h"
#include "platform/lockstep/InputMessageCodec.h"

namespace lockstepnet {

// Subscribes in the body, when the members the event handlers use are already initialized.
RoomTransport::RoomTransport(room::IRoomClient& client, std::int32_t inputBytes, std::map<std::int32_t, std::int32_t> seats)
    : client_(client), inputBytes_(inputBytes), seats_(std::move(seats)) {
    subscription_ = client_.AddListener(*this);
}

void RoomTransport::ApplyActors(lockstep::FrameContext& context) const {
    for (const auto& [slot, actor] : seats_) context.SetPlayerActor(slot, actor);
}

// The checks run in order: the client is used only if it is not gone, and buffer_ is filled by the
// encoder before it is raised. Any failure counts as NotSent and is not retried here.
void RoomTransport::Send(const lockstep::InputMessage& message) {
    if (ClientGone() || !lockstep::EncodeInputMessage(message, inputBytes_, buffer_) || !client_.RaiseEvent(kInputEventCode, room::Value(buffer_), room::ReceiverGroup::Others)) {
        ++counters_.NotSent;
        return;
    }
    ++counters_.Sent;
}

void RoomTransport::OnEvent(std::uint8_t code, std::int32_t sender, const room::Value& data) {
    if (code != kInputEventCode) return;
    const room::Bytes* bytes = data.AsBytes();
    if (!bytes) {
        ++counters_.Undecodable;
        rk::Log::Warning("[RoomTransport] input from actor {} dropped: not bytes", sender);
        return;
    }
    // Kept as bytes: decoded straight into the session's message when it asks.
    if (spare_.empty()) {
        inbox_.push_back({sender, *bytes, false});
    } else {
        // Takes over a used buffer so that assign can copy into storage it already has.
        inbox_.push_back({sender, std::move(spare_.back()), false});
        spare_.pop_back();
        inbox_.back().Bytes.assign(bytes->begin(), bytes->end());
    }
}

// The departure is queued behind the inputs that came earlier, so those are still delivered first.
// Actors without a seat are ignored.
void RoomTransport::OnActorLeft(std::int32_t actor, bool inactive) {
    bool plays = false;
    for (const auto& [slot, a] : seats_) plays = plays || a == actor;
    if (!plays) return;
    rk::Log::Info("[RoomTransport] actor {} left the room{}: its slots end", actor, inactive ? " (inactive)" : "");
    inbox_.push_back({actor, {}, true});
}

// Takes departures only from the front of the inbox. With an input followed by a departure it
// returns false until ReceiveInto has taken the input. Slots are appended to players, one for each
// seat of the actor, and the list is not cleared.
bool RoomTransport::TakeLeftPlayers(std::vector<std::int32_t>& players) {
    bool taken = false;
    while (!inbox_.empty() && inbox_.front().Left) {
        const std::int32_t actor = inbox_.front().Sender;
        inbox_.pop_front();
        for (const auto& [slot, a] : seats_)
            if (a == actor) players.push_back(slot);
        taken = true;
    }
    return taken;
}

// An actor may hold several slots, and any of them will do. With seats 0 → 7 and 1 → 9, a message
// for slot 1 from actor 7 counts as WrongSlot, and one from actor 5 as UnknownActor. The message
// is decoded into m before this check, so m may have changed even when the result is false.
bool RoomTransport::Accept(std::int32_t sender, const room::Bytes& bytes, lockstep::InputMessage& m) {
    std::string error;
    if (!lockstep::DecodeInputMessage(bytes, inputBytes_, m, &error)) {
        ++counters_.Undecodable;
        rk::Log::Warning("[RoomTransport] input from actor {} dropped: {}", sender, error);
        return false;
    }
    bool plays = false, known = false;
    for (const auto& [slot, actor] : seats_) {
        if (actor != sender) continue;
        known = true;
        plays = plays || slot == m.Player;
    }
    if (!known || !plays) {
        ++(known ? counters_.WrongSlot : counters_.UnknownActor);
        rk::Log::Warning("[RoomTransport] input for slot {} from actor {} dropped: {}", m.Player, sender,
                         known ? "the actor plays another slot" : "the actor plays no slot");
        return false;
    }
    ++counters_.Received;
    return true;
}

std::optional<lockstep::InputMessage> RoomTransport::Receive() {
    lockstep::InputMessage m;
    if (!ReceiveInto(m)) return std::nullopt;
    return m;
}

// Skips refused messages but stops at a departure, so false does not mean the inbox is empty:
// TakeLeftPlayers has to remove the departure before later inputs can be read. Use out only when
// the result is true.
bool RoomTransport::ReceiveInto(lockstep::InputMessage& out) {
    while (!inbox_.empty() && !inbox_.front().Left) {
        Arrival arrival = std::move(inbox_.front());
        inbox_.pop_front();
        const bool ok = Accept(arrival.Sender, arrival.Bytes, out);
        // The buffer is kept for OnEvent whether or not the message was accepted; the limit of 64
        // bounds what stays allocated after a burst.
        if (spare_.size() < 64) spare_.push_back(std::move(arrival.Bytes));
        if (ok) return true;
    }
    return false;
}

}  // namespace lockstepnet
