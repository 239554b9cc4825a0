// The in-process room service (LoopbackRoomService.h).
#include "platform/room/LoopbackRoomService.h"

#include "platform/base/Log.h"

namespace room {

namespace {
// Through the wire form and back: what the far side would read.
bool ThroughWire(const Message& m, Message& out, std::string* error) {
    // A new reader for each message means no bytes of an earlier frame can mix into this one. The
    // reader's error text is copied out only when the caller passed somewhere to put it.
    FrameReader reader;
    reader.Feed(EncodeFrame(m));
    if (reader.Next(out)) return true;
    if (error) *error = reader.Error();
    return false;
}
}  // namespace

// One client's end of the queue. It keeps no state but its id: the inbox and the open flag live in
// the service's endpoints_ under that id. RoomClient's destructor may call Close, which reaches
// into the service, so the service must outlive its clients.
class LoopbackLink : public IClientLink {
public:
    LoopbackLink(LoopbackRoomService& s, std::uint64_t id) : s_(s), id_(id) {}
    bool Open(const ConnectSettings&) override {
        // Refused before anything changes, so RoomClient::Connect returns false and stays
        // Disconnected.
        if (s_.refuseConnect_) return false;
        auto& e = s_.endpoints_[id_];
        // A Closed entry can be left from the last connection: after a Bye the client stops
        // polling, and its Close returns early because the service had already ended the endpoint.
        // Without the clear, the new connection would read it and end.
        e.Inbox.clear();
        e.Open = true;
        s_.service_.Open(id_, s_.now_);
        IClientLink::Incoming in;
        in.kind = Incoming::Kind::Opened;
        // Open must be set by now, since Deliver drops whatever is meant for a closed endpoint.
        s_.Deliver(id_, std::move(in));
        return true;
    }
    void Send(const Message& m) override {
        const auto it = s_.endpoints_.find(id_);
        if (it == s_.endpoints_.end() || !it->second.Open) return;
        s_.FromClient(id_, m);
        // Work the model put off while receiving runs before Send returns, unless a RunPending
        // further up the stack is going to run it.
        s_.RunPending();
    }
    bool Poll(Incoming& out) override {
        s_.RunPending();
        const auto it = s_.endpoints_.find(id_);
        // Only the front counts, so order holds even if the delay is lowered in between. Queued at
        // 100 with a delay of 50, an entry is due at 150: held at 149, handed out at 150. Open is
        // not tested, so a Bye and Closed queued before the end are still read.
        if (it == s_.endpoints_.end() || it->second.Inbox.empty() || it->second.Inbox.front().Due > s_.now_) return false;
        out = std::move(it->second.Inbox.front().In);
        it->second.Inbox.pop_front();
        return true;
    }
    void Close(DisconnectCause) override {
        const auto it = s_.endpoints_.find(id_);
        if (it == s_.endpoints_.end() || !it->second.Open) return;
        // Marked closed before the model hears of it, so anything it sends to this id in response
        // is dropped by Deliver.
        it->second.Open = false;
        it->second.Inbox.clear();
        s_.service_.Closed(id_, s_.now_);
        s_.RunPending();
    }
    std::int64_t NowMicros() const override { return s_.now_; }

private:
    LoopbackRoomService& s_;
    std::uint64_t id_;
};

LoopbackRoomClient::LoopbackRoomClient(LoopbackRoomService& service, std::uint64_t id)
    : RoomClient(std::make_unique<LoopbackLink>(service, id)), id_(id) {}

void LoopbackRoomClient::Service() {
    RoomClient::Service();
    std::vector<UnexpectedCallback> raise;
    // Swapped out first, so a callback that calls RaiseUnexpected adds to the next Service and
    // does not disturb this loop.
    raise.swap(unexpected_);
    for (UnexpectedCallback u : raise) {
        NotifyListeners([u](RoomListener& l) {
            switch (u) {
                case UnexpectedCallback::RegionListReceived: l.OnRegionListReceived(); break;
                case UnexpectedCallback::CustomAuthenticationResponse: l.OnCustomAuthenticationResponse({}); break;
                case UnexpectedCallback::FriendListUpdate: l.OnFriendListUpdate(); break;
                case UnexpectedCallback::CreatedRoom: l.OnCreatedRoom(); break;
                case UnexpectedCallback::CreateRoomFailed: l.OnCreateRoomFailed(32766, "create failed"); break;
                case UnexpectedCallback::JoinRandomFailed: l.OnJoinRandomFailed(32760, "no match found"); break;
            }
        });
    }
}

// acceptAll_ is declared before service_ and so exists when service_ takes it. The queues and
// endpoints_ are declared after service_, so the host functions may only be called once
// construction is over. They capture this, which stays valid because the service cannot be copied
// or moved.
LoopbackRoomService::LoopbackRoomService(RoomServiceSettings settings, ITokenVerifier* verifier)
    : service_(settings, verifier ? *verifier : acceptAll_,
               RoomService::Host{
                   [this](SessionId id, Message m) {
                       IClientLink::Incoming in;
                       in.kind = IClientLink::Incoming::Kind::Message;
                       in.message = std::move(m);
                       Deliver(id, std::move(in));
                   },
                   [this](SessionId id, DisconnectCause cause, const std::string& reason) {
                       if (!reason.empty()) {
                           rk::Log::Warning("[RoomRelay] connection {} closed: {}", id, reason);
                           reasons_.push_back(reason);
                       }
                       IClientLink::Incoming bye;
                       bye.kind = IClientLink::Incoming::Kind::Message;
                       bye.message = {Op::Bye, {static_cast<std::int32_t>(cause), reason}};
                       Deliver(id, std::move(bye));
                       // The model is still on the stack here, so its Closed call waits for
                       // RunPending. The Bye is already queued and thus reaches the client ahead
                       // of the Closed entry.
                       closing_.push_back(id);
                   },
                   [this](std::function<void()> fn) { pending_.push_back(std::move(fn)); }}) {}

LoopbackRoomService::~LoopbackRoomService() = default;

std::unique_ptr<LoopbackRoomClient> LoopbackRoomService::CreateClient() {
    const std::uint64_t id = nextId_++;
    // Creates the entry, not yet open: until the client connects, Send, Deliver and Drop do
    // nothing for this id.
    endpoints_[id];
    return std::make_unique<LoopbackRoomClient>(*this, id);
}

void LoopbackRoomService::Deliver(std::uint64_t id, IClientLink::Incoming in) {
    const auto it = endpoints_.find(id);
    if (it == endpoints_.end() || !it->second.Open) return;
    if (in.kind == IClientLink::Incoming::Kind::Message) {
        Message read;
        std::string error;
        if (!ThroughWire(in.message, read, &error)) {
            // A message that cannot be read back becomes a lost connection for the client. The
            // endpoint stays open until the client handles this and closes its link.
            in.kind = IClientLink::Incoming::Kind::Closed;
            in.cause = DisconnectCause::ProtocolError;
        } else {
            in.message = std::move(read);
        }
    }
    // The due time is fixed here, so a later SetDelayMicros changes only messages queued after it.
    it->second.Inbox.push_back({now_ + delay_, std::move(in)});
}

bool LoopbackRoomService::FromClient(std::uint64_t id, const Message& m) {
    // Dropped before the model sees it, so a silent service changes no rooms either.
    if (silent_) return false;
    Message read;
    std::string error;
    if (!ThroughWire(m, read, &error)) {
        reasons_.push_back(error);
        return false;
    }
    // Answered here without telling the model. A set fail code wins and covers both operations:
    // with 32765, Join and Rejoin both get 32765. With refuseRejoin_ alone, Rejoin gets 32749 and
    // Join goes on to the model.
    if ((read.op == Op::Join || read.op == Op::Rejoin) && (failJoinCode_ != 0 || (read.op == Op::Rejoin && refuseRejoin_))) {
        IClientLink::Incoming in;
        in.kind = IClientLink::Incoming::Kind::Message;
        in.message = {Op::JoinFailed, {failJoinCode_ != 0 ? failJoinCode_ : JoinError::JoinFailedFoundInactiveJoiner,
                                       failJoinCode_ != 0 ? failJoinText_ : std::string("rejoin refused by the test")}};
        Deliver(id, std::move(in));
        return true;
    }
    service_.Receive(id, read, now_);
    return true;
}

void LoopbackRoomService::RunPending() {
    // A nested call returns at once; the outer loop tests both queues again and picks up what was
    // added.
    if (running_) return;
    running_ = true;
    while (!pending_.empty() || !closing_.empty()) {
        std::vector<std::function<void()>> tasks;
        // Tasks may queue more tasks while they run, so the loop walks a private copy and leaves
        // additions for the next round.
        tasks.swap(pending_);
        for (auto& t : tasks) t();
        std::vector<std::uint64_t> closing;
        closing.swap(closing_);
        for (std::uint64_t id : closing) {
            service_.Closed(id, now_);
            // The bye is delivered; the connection then ends.
            IClientLink::Incoming closed;
            closed.kind = IClientLink::Incoming::Kind::Closed;
            closed.cause = DisconnectCause::DisconnectByServer;
            auto it = endpoints_.find(id);
            // A client that closed its own side in the meantime gets no Closed entry.
            if (it != endpoints_.end() && it->second.Open) {
                it->second.Inbox.push_back({now_ + delay_, std::move(closed)});
                it->second.Open = false;
            }
        }
    }
    running_ = false;
}

void LoopbackRoomService::AdvanceMicros(std::int64_t micros) {
    // The clock moves first, so the model's update and all that it queues carry the new time.
    // Clients notice at their next Service.
    now_ += micros;
    service_.Update(now_);
    RunPending();
}

void LoopbackRoomService::Drop(const LoopbackRoomClient& client) {
    const auto it = endpoints_.find(client.Id());
    if (it == endpoints_.end() || !it->second.Open) return;
    // Unlike Close, the inbox is kept: messages queued before the loss still arrive, then the
    // Closed entry.
    it->second.Open = false;
    service_.Closed(client.Id(), now_);
    IClientLink::Incoming closed;
    closed.kind = IClientLink::Incoming::Kind::Closed;
    closed.cause = DisconnectCause::ServerTimeout;
    it->second.Inbox.push_back({now_ + delay_, std::move(closed)});
    RunPending();
}

}  // namespace room
