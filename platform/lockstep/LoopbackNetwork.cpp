// The in-process network of the tests. Messages are copied into pooled records (assignment keeps
// each record's buffers) and handed to the receiver by swapping with its message, so once the
// pool has grown to the traffic, sending and receiving allocate nothing.
#include <algorithm>

#include "platform/lockstep/Runner.h"

namespace lockstep {

namespace {
void SwapInput(PlayerTickInput& a, PlayerTickInput& b) {
    a.Input.swap(b.Input);
    a.Command.swap(b.Command);
    a.PlayerData.swap(b.PlayerData);
}
// Field by field, so both messages keep buffers (the received one's go back to the pool).
void SwapMessages(InputMessage& a, InputMessage& b) {
    std::swap(a.Tick, b.Tick);
    std::swap(a.Player, b.Player);
    SwapInput(a.Data, b.Data);
    std::swap(a.AckTick, b.AckTick);
    std::swap(a.HasPrevious, b.HasPrevious);
    SwapInput(a.Previous, b.Previous);
    std::swap(a.SenderWall, b.SenderWall);
    std::swap(a.SenderShift, b.SenderShift);
    std::swap(a.EchoPlayer, b.EchoPlayer);
    std::swap(a.EchoWall, b.EchoWall);
    std::swap(a.EchoHold, b.EchoHold);
    std::swap(a.ChecksumTick, b.ChecksumTick);
    std::swap(a.Checksum, b.Checksum);
    std::swap(a.PartsTick, b.PartsTick);
    a.Parts.swap(b.Parts);
}
}  // namespace

// The network holds endpoints by raw pointer and each endpoint points back, so whichever dies
// first must detach from the other. The inbox holds pool indices, not messages.
class LoopbackNetwork::Endpoint : public ITransport {
public:
    Endpoint(LoopbackNetwork* net, std::int32_t id) : net_(net), id_(id) {}
    // Only records from head_ on go back to the pool; ReceiveInto has already returned the earlier
    // ones, and returning one twice would let two messages share it.
    ~Endpoint() override {
        if (!net_) return;
        auto& e = net_->endpoints_;
        e.erase(std::remove(e.begin(), e.end(), this), e.end());
        for (std::size_t i = head_; i < inbox_.size(); ++i) net_->freeRecords_.push_back(inbox_[i]);
    }
    // Loss and jitter are drawn separately for each receiver, in endpoint order, so reordering the
    // draws changes what a given seed produces.
    void Send(const InputMessage& m) override {
        if (!net_) return;
        for (Endpoint* other : net_->endpoints_) {
            if (other == this) continue;
            const std::uint32_t roll = net_->rng_.NextUInt32() % 100;
            // The roll is 0 to 99: a LossPercent of 25 drops rolls 0 to 24, 0 drops none and 100
            // drops all. A lost message takes no record.
            if (static_cast<std::int32_t>(roll) < net_->options_.LossPercent) continue;
            const std::int32_t jitter = net_->options_.JitterSteps > 0 ? net_->rng_.NextInclusive(0, net_->options_.JitterSteps) : 0;
            const std::int32_t record = net_->TakeRecord();
            net_->pool_[static_cast<std::size_t>(record)] = m;
            // Sent at step 10 with delay 3 and jitter up to 2, a message falls due at step 13, 14
            // or 15, so a later one can overtake it.
            net_->inFlight_.push_back({net_->step_ + net_->options_.DelaySteps + jitter, other->id_, record});
        }
    }
    bool ReceiveInto(InputMessage& out) override {
        if (head_ == inbox_.size()) {
            inbox_.clear();
            head_ = 0;
            return false;
        }
        const std::int32_t record = inbox_[head_++];
        SwapMessages(out, net_->pool_[static_cast<std::size_t>(record)]);
        net_->freeRecords_.push_back(record);
        return true;
    }
    std::optional<InputMessage> Receive() override {
        InputMessage m;
        if (!ReceiveInto(m)) return std::nullopt;
        return m;
    }

    LoopbackNetwork* net_;
    std::int32_t id_;
    std::vector<std::int32_t> inbox_;  // records, delivered from head_
    std::size_t head_ = 0;
};

// Endpoints may outlive the network; with the pointer cleared, their destructor and Send return at
// once.
LoopbackNetwork::~LoopbackNetwork() {
    for (Endpoint* e : endpoints_) e->net_ = nullptr;
}

// Hands out an index rather than a reference, because an index stays valid when the pool grows.
std::int32_t LoopbackNetwork::TakeRecord() {
    if (!freeRecords_.empty()) {
        const std::int32_t r = freeRecords_.back();
        freeRecords_.pop_back();
        return r;
    }
    pool_.emplace_back();
    return static_cast<std::int32_t>(pool_.size()) - 1;
}

// The caller owns the endpoint. Ids are not reused, so a message still in flight to a closed
// endpoint cannot reach a newer one.
std::unique_ptr<ITransport> LoopbackNetwork::Connect() {
    auto e = std::make_unique<Endpoint>(this, nextId_++);
    endpoints_.push_back(e.get());
    return e;
}

// Moves one step on, delivers what is due and closes up the rest in place, keeping send order.
// Even a message with no delay waits for the next call.
void LoopbackNetwork::Advance() {
    ++step_;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < inFlight_.size(); ++i) {
        const InFlightMessage m = inFlight_[i];
        if (m.DueStep > step_) {
            inFlight_[keep++] = m;
            continue;
        }
        Endpoint* to = nullptr;
        for (Endpoint* e : endpoints_)
            if (e->id_ == m.To) to = e;
        // If the receiver has gone, the record returns to the pool instead of leaking.
        if (to)
            to->inbox_.push_back(m.Record);
        else
            freeRecords_.push_back(m.Record);
    }
    inFlight_.resize(keep);
}

}  // namespace lockstep
