// The TCP link of the room client (TcpRoomClient.h).
#include "platform/room/TcpRoomClient.h"

#include <asio.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/base/Log.h"

namespace room {

namespace {

// Runs one TCP connection on an I/O thread of its own and lets the caller's thread talk to it
// without waiting for the network. Outgoing frames and the close request are posted to the
// io_context, so socket, timers and write queue are touched by handlers on that one thread.
// Arrivals go the other way through an inbox under a mutex, which Poll empties. Resolving,
// connecting, reading, writing and pinging form a chain of handlers that each start the next, and
// End breaks it. TcpLink owns the current Connection and replaces it on each Open.
std::int64_t TcpSteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One connection: its I/O thread lives from Open until the connection ends.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The sockets and timers are built on io_, so io_ has to stay declared before them: members
    // are initialised in declaration order.
    explicit Connection(TcpClientSettings s) : settings_(s), socket_(io_), timer_(io_), grace_(io_), resolver_(io_) {}

    void Start(const std::string& host, std::uint16_t port) {
        // Each handler captures self, which keeps the Connection alive while an operation is
        // pending.
        auto self = shared_from_this();
        resolver_.async_resolve(host, std::to_string(port), [self](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
            if (ec) return self->End(DisconnectCause::ExceptionOnConnect);
            asio::async_connect(self->socket_, results, [self](const asio::error_code& ec2, const asio::ip::tcp::endpoint&) {
                if (ec2) return self->End(DisconnectCause::ExceptionOnConnect);
                asio::error_code ignore;
                self->socket_.set_option(asio::ip::tcp::no_delay(true), ignore);
                // Silence is counted from the moment of connecting, not from zero, or the first
                // Tick would already see a time-out.
                self->heard_ = TcpSteadyMicros();
                self->connected_ = true;
                IClientLink::Incoming in;
                in.kind = IClientLink::Incoming::Kind::Opened;
                // Opened enters the inbox before the first Read starts, so the caller meets it
                // ahead of any Message.
                self->Push(std::move(in), 0);
                self->Read();
                self->Flush();
                self->Tick();
            });
        });
        // Started after async_resolve has been queued: io_context::run returns at once when it has
        // no work.
        thread_ = std::thread([self] { self->io_.run(); });
    }

    void Send(Bytes frame) {
        auto self = shared_from_this();
        asio::post(io_, [self, frame = std::move(frame)]() mutable {
            // Frames sent before the connection is up wait in out_, and the connect handler's
            // Flush writes them. Frames posted after the end or behind a bye are dropped.
            if (self->ended_ || self->closing_) return;
            if (!self->Queue(std::move(frame))) return;
            if (self->connected_) self->Flush();
        });
    }

    // Bye, then the connection ends once written or after the grace, whichever comes first (no
    // Closed is reported).
    void Close(DisconnectCause cause) {
        {
            // Done on the caller's thread before the post, so a Poll right after Close finds
            // nothing. From then on Push discards what the I/O thread still delivers.
            std::lock_guard lock(mutex_);
            quiet_ = true;
            inbox_.clear();
            inboxBytes_ = 0;
        }
        auto self = shared_from_this();
        asio::post(io_, [self, cause] {
            if (self->ended_ || self->closing_) return;
            if (self->connected_) {
                self->out_.push_back(EncodeFrame(Message{Op::Bye, {static_cast<std::int32_t>(cause), std::string()}}));
                self->closing_ = true;
                self->grace_.expires_after(std::chrono::microseconds(self->settings_.CloseGraceMicros));
                // End cancels this timer, and the handler then gets an error code. Only a real
                // expiry ends the connection here.
                self->grace_.async_wait([self, cause](const asio::error_code& ec) {
                    if (!ec) self->End(cause);
                });
                self->Flush();
            } else {
                self->End(cause);
            }
        });
    }

    bool Poll(IClientLink::Incoming& out) {
        std::lock_guard lock(mutex_);
        if (inbox_.empty()) return false;
        out = std::move(inbox_.front().in);
        inboxBytes_ -= inbox_.front().bytes;
        inbox_.pop_front();
        return true;
    }

    void Join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    // False when the inbox would pass its bound: what waits is dropped, the connection ends.
    bool Push(IClientLink::Incoming in, std::size_t bytes) {
        // The mutex is shared with Poll and Close on the caller's thread. Once quiet_ is set, an
        // arrival is dropped but reported as taken, so it does not count as an overflow.
        std::lock_guard lock(mutex_);
        if (quiet_) return true;
        if (inboxBytes_ + bytes > settings_.MaxInboxBytes) {
            inbox_.clear();
            inboxBytes_ = 0;
            return false;
        }
        inboxBytes_ += bytes;
        inbox_.push_back({std::move(in), bytes});
        return true;
    }

    // Runs on the I/O thread. False means End has already run, so the caller must stop and not
    // flush or rearm anything.
    bool Queue(Bytes frame) {
        if (outBytes_ + frame.size() > settings_.MaxOutboxBytes) {
            rk::Log::Warning("[TcpRoomClient] over {} bytes wait to be written: the relay does not read", settings_.MaxOutboxBytes);
            End(DisconnectCause::ProtocolError);
            return false;
        }
        outBytes_ += frame.size();
        out_.push_back(std::move(frame));
        return true;
    }

    void End(DisconnectCause cause) {
        if (ended_) return;
        // Set first, so that handlers woken by the cancellations below, and a second End, do
        // nothing. With no handler rearming itself the io_context runs out of work, run returns
        // and Join can finish.
        ended_ = true;
        asio::error_code ignore;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignore);
        socket_.close(ignore);
        timer_.cancel();
        grace_.cancel();
        resolver_.cancel();
        IClientLink::Incoming in;
        in.kind = IClientLink::Incoming::Kind::Closed;
        in.cause = cause;
        // Closed is charged 0 bytes, so it gets in even when the inbox stands exactly at its
        // bound.
        Push(std::move(in), 0);
    }

    void Read() {
        auto self = shared_from_this();
        socket_.async_read_some(asio::buffer(buffer_), [self](const asio::error_code& ec, std::size_t n) {
            if (self->ended_) return;
            if (ec) return self->End(DisconnectCause::DisconnectByServer);
            // Any bytes count as a sign of life, even part of a frame.
            self->heard_ = TcpSteadyMicros();
            self->reader_.Feed(std::span(self->buffer_.data(), n));
            IClientLink::Incoming in;
            in.kind = IClientLink::Incoming::Kind::Message;
            std::size_t before = self->reader_.Buffered();
            while (self->reader_.Next(in.message)) {
                const bool bye = in.message.op == Op::Bye;
                const std::size_t after = self->reader_.Buffered();
                // A message is charged by how far Buffered() fell while it was taken: from 100 to
                // 60 charges 40 bytes. It is pushed as a copy because in is reused by the loop.
                if (!self->Push(in, before - after)) {
                    rk::Log::Warning("[TcpRoomClient] over {} bytes received and not serviced", self->settings_.MaxInboxBytes);
                    return self->End(DisconnectCause::ProtocolError);
                }
                before = after;
                if (bye) return self->End(DisconnectCause::DisconnectByServer);  // the bye carries the cause
            }
            // Checked after the loop, so messages decoded ahead of the unreadable frame are still
            // delivered before Closed.
            if (self->reader_.Failed()) return self->End(DisconnectCause::ProtocolError);
            self->Read();
        });
    }

    void Flush() {
        // One async_write at a time: overlapping writes on a socket could mix their bytes. The
        // write handler calls Flush again for the next frame.
        if (writing_ || ended_) return;
        if (out_.empty()) {
            if (closing_) End(DisconnectCause::ClientLogic);
            return;
        }
        writing_ = true;
        auto self = shared_from_this();
        // The buffer points into out_.front(), so the frame stays there until the handler pops it.
        // Appending to a deque leaves references to its elements valid.
        asio::async_write(socket_, asio::buffer(out_.front()), [self](const asio::error_code& ec, std::size_t) {
            self->writing_ = false;
            if (self->ended_) return;
            self->outBytes_ -= self->out_.front().size();
            self->out_.pop_front();
            if (ec) return self->End(DisconnectCause::DisconnectByServer);
            self->Flush();
        });
    }

    void Tick() {
        auto self = shared_from_this();
        timer_.expires_after(std::chrono::microseconds(settings_.PingMicros));
        timer_.async_wait([self](const asio::error_code& ec) {
            if (ec || self->ended_) return;
            // Silence is looked at once per tick only. With a 1 s ping and a 10 s limit, the loss
            // is noticed between about 10 and 11 s after the last byte.
            if (TcpSteadyMicros() - self->heard_ >= self->settings_.SilenceMicros) return self->End(DisconnectCause::ServerTimeout);
            if (!self->Queue(EncodeFrame(Message{Op::Ping, {++self->pings_}}))) return;
            self->Flush();
            self->Tick();
        });
    }

    TcpClientSettings settings_;
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    asio::steady_timer timer_;
    asio::steady_timer grace_;
    asio::ip::tcp::resolver resolver_;
    std::thread thread_;
    std::array<std::uint8_t, 16384> buffer_{};
    FrameReader reader_;
    std::deque<Bytes> out_;
    std::size_t outBytes_ = 0;
    bool writing_ = false, connected_ = false, closing_ = false, ended_ = false;
    std::int64_t heard_ = 0;
    std::int32_t pings_ = 0;
    // Guards inbox_, inboxBytes_ and quiet_, the state both threads use. The connection flags and
    // the write queue belong to the I/O thread and need no lock.
    std::mutex mutex_;
    struct Arrival {
        IClientLink::Incoming in;
        std::size_t bytes;
    };
    std::deque<Arrival> inbox_;
    std::size_t inboxBytes_ = 0;
    bool quiet_ = false;
};

class TcpLink : public IClientLink {
public:
    explicit TcpLink(TcpClientSettings s) : settings_(s) {}
    ~TcpLink() override { Finish(); }
    bool Open(const ConnectSettings& settings) override {
        // Refused settings leave the current connection as it is. True only means the attempt has
        // begun: its outcome arrives through Poll as Opened or Closed.
        if (settings.Host.empty() || settings.Port == 0) return false;
        Finish();
        conn_ = std::make_shared<Connection>(settings_);
        conn_->Start(settings.Host, settings.Port);
        return true;
    }
    void Send(const Message& m) override {
        // The frame is encoded on the caller's thread, so only finished bytes cross to the I/O
        // thread.
        if (conn_) conn_->Send(EncodeFrame(m));
    }
    bool Poll(Incoming& out) override { return conn_ && conn_->Poll(out); }
    void Close(DisconnectCause cause) override {
        if (conn_) conn_->Close(cause);
    }
    std::int64_t NowMicros() const override { return TcpSteadyMicros(); }

private:
    // Close has to come before Join, since the thread runs until the connection ends. The caller
    // may be held here while the bye is written, up to the grace time.
    void Finish() {
        if (!conn_) return;
        conn_->Close(DisconnectCause::ClientLogic);
        conn_->Join();
        conn_.reset();
    }
    TcpClientSettings settings_;
    std::shared_ptr<Connection> conn_;
};

}  // namespace

std::unique_ptr<IClientLink> MakeTcpLink(TcpClientSettings settings) { return std::make_unique<TcpLink>(settings); }

TcpRoomClient::TcpRoomClient(TcpClientSettings settings) : RoomClient(MakeTcpLink(settings)) {}

}  // namespace room
