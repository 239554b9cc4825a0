// The room relay over TCP (RoomRelay.h).
#include "platform/room/RoomRelay.h"

#include <asio.hpp>
#include <chrono>
#include <deque>
#include <future>
#include <map>

#include "platform/base/Log.h"

namespace room {

namespace {
// Serves the room protocol over TCP from one thread that runs an asio loop. Bytes read from a
// connection become messages for RoomService, whose answers return through the Host callbacks and
// are framed, queued per connection and written in batches. The connection map, the queues and the
// running room model belong to that loop, so Stop and Actors post their work to it; the counters
// are atomic and the close reasons sit behind a mutex. A connection ends in two ways: Close queues
// a bye and lets the queue drain, Gone shuts the socket at once. OpenRoom comes before Start,
// which launches the thread.
std::int64_t SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

struct RoomRelay::Impl {
    // The handlers of a connection's reads and writes hold a shared_ptr to it, so its buffers
    // outlive its entry in conns; gone tells a late handler that the connection has ended.
    struct Conn {
        explicit Conn(asio::io_context& io) : socket(io) {}
        SessionId id = 0;
        asio::ip::tcp::socket socket;
        FrameReader reader;
        std::array<std::uint8_t, 16384> buffer{};
        std::deque<Bytes> queue;
        // Includes the frames of the write in flight, whose bytes are taken off when its handler
        // runs.
        std::size_t queuedBytes = 0;
        bool writing = false;
        // Once set, Send drops further messages, and Write ends the connection when the queue runs
        // empty.
        bool closing = false;
        bool gone = false;
        std::int64_t lastHeard = 0;
        std::int64_t closeBy = 0;
        std::size_t writingFrames = 0;  // the frames at the queue's front that the write in flight owns
        // The sender's budget: what it raised in the second that began at budgetStart.
        std::int64_t budgetStart = 0;
        std::size_t budgetEvents = 0;
        std::size_t budgetBytes = 0;
    };

    // The service reaches its peers through these three callbacks. The last one posts to the loop,
    // so the function runs later on the relay's thread and not inside the caller.
    Impl(RoomRelay& owner, RelaySettings settings, ITokenVerifier& verifier)
        : owner(owner),
          settings(settings),
          acceptor(io),
          timer(io),
          stopTimer(io),
          service(settings.Service, verifier,
                  RoomService::Host{[this](SessionId id, Message m) { Send(id, m); },
                                    [this](SessionId id, DisconnectCause cause, const std::string& reason) { Close(id, cause, reason); },
                                    [this](std::function<void()> fn) { asio::post(io, std::move(fn)); }}) {}

    void Accept() {
        auto conn = std::make_shared<Conn>(io);
        acceptor.async_accept(conn->socket, [this, conn](const asio::error_code& ec) {
            if (ec) {
                // Closing the acceptor in StopAll aborts the pending accept and ends the chain;
                // after other errors the relay goes on accepting.
                if (ec != asio::error::operation_aborted) Accept();
                return;
            }
            asio::error_code ignore;
            conn->socket.set_option(asio::ip::tcp::no_delay(true), ignore);
            conn->id = nextId++;
            conn->lastHeard = SteadyMicros();
            // Entered before the service hears of the session, because Send and Close look the id
            // up here and ignore one they do not find.
            conns[conn->id] = conn;
            owner.connections_ = conns.size();
            service.Open(conn->id, conn->lastHeard);
            Read(conn);
            Accept();
        });
    }

    void Read(const std::shared_ptr<Conn>& conn) {
        conn->socket.async_read_some(asio::buffer(conn->buffer), [this, conn](const asio::error_code& ec, std::size_t n) {
            if (conn->gone) return;
            if (ec) return Gone(conn);
            if (conn->closing) return Read(conn);  // drain until the peer goes or the close time passes
            conn->lastHeard = SteadyMicros();
            if (!conn->reader.Feed(std::span(conn->buffer.data(), n))) return Close(conn->id, DisconnectCause::ProtocolError, conn->reader.Error());
            Message m;
            // Next takes a frame out of the reader, so the drop in Buffered is that frame's size:
            // 300 bytes before and 260 after charge 40 to the budget.
            std::size_t before = conn->reader.Buffered();
            // Receive may close this connection; the frames behind the one that caused it are then
            // not handled.
            while (!conn->closing && conn->reader.Next(m)) {
                const std::size_t after = conn->reader.Buffered();
                if ((m.op == Op::RaiseEvent || m.op == Op::SetProperties) && !Spend(*conn, before - after)) return;
                before = after;
                service.Receive(conn->id, m, conn->lastHeard);
            }
            // Next gives false for an incomplete frame as well as for a broken one, and Failed
            // tells them apart. The good frames ahead of a broken one have been handled by now.
            if (!conn->closing && conn->reader.Failed()) return Close(conn->id, DisconnectCause::ProtocolError, conn->reader.Error());
            Read(conn);
        });
    }

    // Charges a fanned-out frame to its sender; false (and the sender closed) past the budget.
    bool Spend(Conn& conn, std::size_t bytes) {
        // The window is fixed, not sliding: it restarts at the first charged frame that comes a
        // second or more after the last start. With MaxEventsPerSecond at 2000, the 2001st charge
        // inside one window closes the sender.
        if (conn.lastHeard - conn.budgetStart >= 1'000'000) {
            conn.budgetStart = conn.lastHeard;
            conn.budgetEvents = 0;
            conn.budgetBytes = 0;
        }
        ++conn.budgetEvents;
        conn.budgetBytes += bytes;
        if (conn.budgetEvents > settings.MaxEventsPerSecond) {
            Close(conn.id, DisconnectCause::ProtocolError, "over " + std::to_string(settings.MaxEventsPerSecond) + " events in a second");
            return false;
        }
        if (conn.budgetBytes > settings.MaxEventBytesPerSecond) {
            Close(conn.id, DisconnectCause::ProtocolError, "over " + std::to_string(settings.MaxEventBytesPerSecond) + " event bytes in a second");
            return false;
        }
        return true;
    }

    void Send(SessionId id, const Message& m) {
        const auto it = conns.find(id);
        // Nothing is sent to a closing connection, so the bye stays the last frame in its queue.
        if (it == conns.end() || it->second->closing) return;
        const std::shared_ptr<Conn> conn = it->second;  // Queue may end it, which erases the entry
        Queue(conn, EncodeFrame(m));
    }

    void Queue(const std::shared_ptr<Conn>& conn, Bytes frame) {
        conn->queuedBytes += frame.size();
        owner.queued_ += frame.size();
        conn->queue.push_back(std::move(frame));
        // With the bound at 1'048'576, a peer with 1'048'000 bytes waiting is dropped by a frame
        // of 1'000, without a bye, since it would not read one in time either. A closing
        // connection is exempt, which lets StopAll queue its bye past the bound.
        if (conn->queuedBytes > settings.MaxQueuedBytes && !conn->closing) {
            Record(conn->id, "over " + std::to_string(settings.MaxQueuedBytes) + " bytes queued for a slow reader");
            return Gone(conn);
        }
        Write(conn);
    }

    void Write(const std::shared_ptr<Conn>& conn) {
        // One write at a time, as the bytes of two async_write calls on a socket could mix. Frames
        // queued meanwhile go out when the handler calls Write again.
        if (conn->writing || conn->gone) return;
        if (conn->queue.empty()) {
            if (conn->closing) Gone(conn);
            return;
        }
        // Everything that waits goes out in one write (the deque keeps the frames in place while
        // more are queued behind them).
        conn->writing = true;
        // Counted now because the queue can grow during the write; the handler must take off just
        // the frames that were sent.
        conn->writingFrames = conn->queue.size();
        std::vector<asio::const_buffer> buffers;
        buffers.reserve(conn->writingFrames);
        for (const Bytes& frame : conn->queue) buffers.push_back(asio::buffer(frame));
        asio::async_write(conn->socket, buffers, [this, conn](const asio::error_code& ec, std::size_t) {
            conn->writing = false;
            // Gone has already taken the bytes off both counters and left the frames for this
            // handler to release, so they must not be subtracted again.
            if (conn->gone) {
                conn->queue.clear();
                return;
            }
            for (std::size_t i = 0; i < conn->writingFrames; ++i) {
                const std::size_t n = conn->queue.front().size();
                conn->queuedBytes -= n;
                owner.queued_ -= n;
                conn->queue.pop_front();
            }
            conn->writingFrames = 0;
            if (ec) return Gone(conn);
            Write(conn);
        });
    }

    void Record(SessionId id, const std::string& reason) {
        rk::Log::Warning("[RoomRelay] connection {} closed: {}", id, reason);
        // The reasons are added on the relay's thread and read by callers of CloseReasons on
        // theirs.
        std::lock_guard lock(owner.mutex_);
        owner.reasons_.push_back(reason);
    }

    // Says bye, then closes once the queue is written (or after a second).
    void Close(SessionId id, DisconnectCause cause, const std::string& reason) {
        const auto it = conns.find(id);
        if (it == conns.end() || it->second->closing) return;
        const std::shared_ptr<Conn> conn = it->second;
        if (!reason.empty()) Record(id, reason);
        // Queued before closing is set, so the bye still counts against MaxQueuedBytes. If that
        // ends the connection here, the Write below returns at once and the second Closed finds no
        // session.
        Queue(conn, EncodeFrame(Message{Op::Bye, {static_cast<std::int32_t>(cause), reason}}));
        conn->closing = true;
        conn->closeBy = SteadyMicros() + 1'000'000;
        // Posted because the service itself calls Close while it still uses the session that
        // Closed erases. The actor turns inactive without waiting for the bye to be written.
        asio::post(io, [this, id] { service.Closed(id, SteadyMicros()); });
        Write(conn);
    }

    // The connection ends now.
    void Gone(const std::shared_ptr<Conn>& conn) {
        // Reads, writes, the queue bound and the timers can all end a connection, so a repeated
        // call must do nothing.
        if (conn->gone) return;
        conn->gone = true;
        asio::error_code ignore;
        conn->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignore);
        conn->socket.close(ignore);
        owner.queued_ -= conn->queuedBytes;
        conn->queuedBytes = 0;
        // A write in flight still owns the front buffer until its handler runs.
        if (!conn->writing) conn->queue.clear();
        // The id is kept for the posted Closed. A closing connection posts none here: Close has
        // done so already, or the relay is stopping.
        const SessionId id = conn->id;
        conns.erase(id);
        owner.connections_ = conns.size();
        // Later, not now: the room model may be walking its actors (a send that found a slow reader).
        if (!conn->closing) asio::post(io, [this, id] { service.Closed(id, SteadyMicros()); });
        if (stopping && conns.empty()) io.stop();
    }

    void Tick() {
        timer.expires_after(std::chrono::microseconds(settings.CheckMicros));
        timer.async_wait([this](const asio::error_code& ec) {
            if (ec) return;
            const std::int64_t now = SteadyMicros();
            service.Update(now);
            // Gone erases from conns and Close can lead to Gone, so the connections are gathered
            // first and the map is not changed while it is walked.
            std::vector<std::shared_ptr<Conn>> silent, overdue;
            for (auto& [id, c] : conns) {
                if (c->closing && now >= c->closeBy) overdue.push_back(c);
                else if (!c->closing && now - c->lastHeard >= settings.SilenceMicros) silent.push_back(c);
            }
            for (auto& c : overdue) Gone(c);
            // With SilenceMicros at 10'000'000 and a check about every 100'000, a peer is closed
            // roughly 10 to 10.1 seconds after its last bytes, with the reason "silent for 10000
            // ms".
            for (auto& c : silent) Close(c->id, DisconnectCause::ServerTimeout, "silent for " + std::to_string(settings.SilenceMicros / 1000) + " ms");
            Tick();
        });
    }

    // A last bye to each connection, written while the peers take it; after the grace every
    // connection still open is closed. The thread's loop ends with the last connection.
    void StopAll() {
        stopping = true;
        asio::error_code ignore;
        acceptor.close(ignore);
        timer.cancel();
        std::vector<std::shared_ptr<Conn>> all;
        for (auto& [id, c] : conns) all.push_back(c);
        for (auto& c : all) {
            if (c->gone || c->closing) continue;
            // Set before Queue, unlike in Close, so that even a slow reader gets its bye queued;
            // the connection then ends when its queue is written.
            c->closing = true;
            Queue(c, EncodeFrame(Message{Op::Bye, {static_cast<std::int32_t>(DisconnectCause::DisconnectByServer), "relay stopped"}}));
        }
        // With no connection left, no call of Gone would come to stop the loop.
        if (conns.empty()) return io.stop();
        stopTimer.expires_after(std::chrono::microseconds(settings.StopGraceMicros));
        // Reached when some peer has not taken its bye within the grace; if the last connection
        // ends sooner, Gone stops the loop first.
        stopTimer.async_wait([this](const asio::error_code&) {
            std::vector<std::shared_ptr<Conn>> left;
            for (auto& [id, c] : conns) left.push_back(c);
            for (auto& c : left) Gone(c);
            io.stop();
        });
    }

    RoomRelay& owner;
    RelaySettings settings;
    // Declared ahead of the acceptor, the timers and the service, which are built on it or post to
    // it; members are initialised in the order of declaration.
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor;
    asio::steady_timer timer;
    asio::steady_timer stopTimer;
    bool stopping = false;
    RoomService service;
    std::map<SessionId, std::shared_ptr<Conn>> conns;
    // Starts at 1 because the room model uses session 0 for an actor without a connection.
    SessionId nextId = 1;
    std::thread thread;
};

RoomRelay::RoomRelay(RelaySettings settings, ITokenVerifier& verifier) : impl_(std::make_unique<Impl>(*this, settings, verifier)) {}

// The thread must be joined before the members go: its handlers use them, and destroying a
// joinable std::thread ends the program.
RoomRelay::~RoomRelay() { Stop(); }

// Touches the room model on the caller's thread without a lock, hence the rule that it comes
// before Start.
void RoomRelay::OpenRoom(const std::string& name, std::int32_t players) { impl_->service.OpenRoom(name, players); }

bool RoomRelay::Start(std::string* error) {
    if (impl_->thread.joinable()) return false;
    try {
        const asio::ip::tcp::endpoint ep(asio::ip::make_address(impl_->settings.Address), impl_->settings.Port);
        impl_->acceptor.open(ep.protocol());
        impl_->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
        impl_->acceptor.bind(ep);
        impl_->acceptor.listen();
        // Read back from the socket because with Port 0 the system picks the number.
        port_ = impl_->acceptor.local_endpoint().port();
    } catch (const std::exception& e) {
        if (error) *error = std::string("cannot listen on ") + impl_->settings.Address + ":" + std::to_string(impl_->settings.Port) + ": " + e.what();
        asio::error_code ignore;
        // Leaves the acceptor closed, so a later Start can open it again.
        impl_->acceptor.close(ignore);
        return false;
    }
    // The first accept and the first tick are set up before the thread exists: nothing runs beside
    // them yet, and run would return at once if it found no work.
    impl_->Accept();
    impl_->Tick();
    impl_->thread = std::thread([this] { impl_->io.run(); });
    return true;
}

void RoomRelay::Stop() {
    if (!impl_->thread.joinable()) return;
    // StopAll walks the connections, so it has to run on the loop's thread. After the join a
    // second Stop finds no joinable thread and returns.
    asio::post(impl_->io, [this] { impl_->StopAll(); });
    impl_->thread.join();
}

std::vector<std::string> RoomRelay::CloseReasons() const {
    std::lock_guard lock(mutex_);
    return reasons_;
}

std::vector<RoomService::ActorInfo> RoomRelay::Actors(const std::string& room) const {
    // Without a running thread nothing else uses the model, and a posted call would not be run.
    if (!impl_->thread.joinable()) return impl_->service.Actors(room);
    std::promise<std::vector<RoomService::ActorInfo>> p;
    auto f = p.get_future();
    // Capturing by reference works because the caller waits in get until the value is set. Called
    // on the relay's own thread, this would wait for itself.
    asio::post(impl_->io, [&] { p.set_value(impl_->service.Actors(room)); });
    return f.get();
}

}  // namespace room
