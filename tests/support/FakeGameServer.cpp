#include "tests/support/FakeGameServer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "protocol/core/Codec.h"

namespace rk::testing {

namespace {

void PutLe32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t GetLe32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

std::unique_ptr<IMsg> RecordedFrame::Decode() const {
    std::unique_ptr<IMsg> message;
    rk::proto::CodecError error;
    if (!rk::proto::TryDeserializeFrame(bytes, message, error)) return nullptr;
    return message;
}

struct FakeGameServer::Connection {
    explicit Connection(asio::io_context& io, int index) : socket(io), timer(io), readTimer(io), index(index) {}
    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    asio::steady_timer readTimer;  // the pause of a slow reader
    int index;
    std::array<std::uint8_t, 8192> readBuffer{};
    Bytes pending;                 // received bytes not yet cut into frames
    std::deque<Chunk> writes;      // scripted writes not yet done
    bool writing = false;
    bool open = true;
    std::optional<std::size_t> dropLeft;  // bytes still accepted before the drop
};

FakeGameServer::FakeGameServer() : work_(asio::make_work_guard(io_)), acceptor_(io_) {
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen();
    port_ = acceptor_.local_endpoint().port();
    asio::post(io_, [this] { Accept(); });
    thread_ = std::thread([this] { io_.run(); });
}

FakeGameServer::~FakeGameServer() {
    asio::post(io_, [this] {
        asio::error_code ignored;
        acceptor_.close(ignored);
        if (current_) Close(current_);
        current_.reset();
        io_.stop();
    });
    work_.reset();
    thread_.join();
}

Bytes FakeGameServer::FrameOf(const IMsg& message) {
    Bytes frame;
    rk::proto::CodecError error;
    if (!rk::proto::TrySerialize(message, frame, error))
        throw std::logic_error("FakeGameServer::FrameOf: " + error.ToString());
    return frame;
}

Bytes FakeGameServer::RawFrame(std::int32_t length, std::int32_t msgType, std::span<const std::uint8_t> body) {
    Bytes frame;
    PutLe32(frame, static_cast<std::uint32_t>(length));
    PutLe32(frame, static_cast<std::uint32_t>(msgType));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

Script FakeGameServer::Whole(const IMsg& message) { return Script{Chunk{FrameOf(message), {}}}; }

Script FakeGameServer::Coalesced(std::initializer_list<Bytes> frames) {
    Chunk chunk;
    for (const Bytes& f : frames) chunk.bytes.insert(chunk.bytes.end(), f.begin(), f.end());
    return Script{std::move(chunk)};
}

Script FakeGameServer::Split(const Bytes& bytes, int parts, std::chrono::milliseconds gap) {
    Script script;
    parts = std::max(1, std::min<int>(parts, static_cast<int>(bytes.size())));
    std::size_t at = 0;
    for (int i = 0; i < parts; ++i) {
        const std::size_t end = bytes.size() * static_cast<std::size_t>(i + 1) / static_cast<std::size_t>(parts);
        script.push_back(Chunk{Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(end)),
                               i == 0 ? std::chrono::milliseconds(0) : gap});
        at = end;
    }
    return script;
}

void FakeGameServer::ReplyTo(MsgType requestId, ReplyFn reply) {
    std::lock_guard lock(mutex_);
    replies_[static_cast<std::int32_t>(requestId)] = std::move(reply);
}

void FakeGameServer::ReplyTo(MsgType requestId, const IMsg& reply) {
    Bytes frame = FrameOf(reply);
    ReplyTo(requestId, [frame](const RecordedFrame&) { return Script{Chunk{frame, {}}}; });
}

void FakeGameServer::ClearReply(MsgType requestId) {
    std::lock_guard lock(mutex_);
    replies_.erase(static_cast<std::int32_t>(requestId));
}

void FakeGameServer::Push(Script script) {
    asio::post(io_, [this, script = std::move(script)]() mutable {
        if (current_ && current_->open) Enqueue(current_, std::move(script));
    });
}

void FakeGameServer::SetAcceptDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    acceptDelay_ = delay;
}

void FakeGameServer::SetReadPace(std::optional<ReadPace> pace) {
    std::lock_guard lock(mutex_);
    readPace_ = pace;
}

void FakeGameServer::DropAfterReceived(std::optional<std::size_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        dropAfter_ = bytes;
    }
    asio::post(io_, [this, bytes] {
        if (current_) current_->dropLeft = bytes;
    });
}

void FakeGameServer::CloseConnection() {
    asio::post(io_, [this] {
        if (current_) Close(current_);
    });
}

std::vector<RecordedFrame> FakeGameServer::Frames() const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedFrame> copy;
    copy.reserve(frames_.size());
    for (const RecordedFrame& f : frames_) copy.push_back(RecordedFrame{f.connection, f.length, f.msgType, f.bytes});
    return copy;
}

std::vector<Chunk> FakeGameServer::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::size_t FakeGameServer::ReceivedBytes() const {
    std::lock_guard lock(mutex_);
    return receivedBytes_;
}

int FakeGameServer::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool FakeGameServer::CurrentConnectionOpen() const {
    std::lock_guard lock(mutex_);
    return currentOpen_;
}

bool FakeGameServer::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // The condition may call the locked accessors, so it is polled without holding the lock.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(5));
    }
    return true;
}

bool FakeGameServer::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
    return WaitUntil([&] { return Frames().size() >= count; }, timeout);
}

bool FakeGameServer::WaitForConnections(int count, std::chrono::milliseconds timeout) const {
    return WaitUntil([&] { return Connections() >= count; }, timeout);
}

bool FakeGameServer::WaitForClose(std::chrono::milliseconds timeout) const {
    return WaitUntil([&] { return !CurrentConnectionOpen(); }, timeout);
}

void FakeGameServer::Notify() { changed_.notify_all(); }

void FakeGameServer::Accept() {
    acceptor_.async_wait(asio::ip::tcp::acceptor::wait_read, [this](const asio::error_code& ec) {
        if (ec) return;
        std::chrono::milliseconds delay;
        {
            std::lock_guard lock(mutex_);
            delay = acceptDelay_;
        }
        auto timer = std::make_shared<asio::steady_timer>(io_, delay);
        timer->async_wait([this, timer](const asio::error_code& tec) {
            if (tec) return;
            int index;
            {
                std::lock_guard lock(mutex_);
                index = connections_ + 1;
            }
            auto c = std::make_shared<Connection>(io_, index);
            asio::error_code aec;
            acceptor_.accept(c->socket, aec);
            if (aec) {
                if (acceptor_.is_open()) Accept();
                return;
            }
            c->socket.set_option(asio::ip::tcp::no_delay(true), aec);
            if (current_) Close(current_);
            current_ = c;
            {
                std::lock_guard lock(mutex_);
                connections_ = index;
                currentOpen_ = true;
                c->dropLeft = dropAfter_;
            }
            Notify();
            StartRead(c);
            Accept();
        });
    });
}

void FakeGameServer::StartRead(const std::shared_ptr<Connection>& c) {
    std::optional<ReadPace> pace;
    {
        std::lock_guard lock(mutex_);
        pace = readPace_;
    }
    const std::size_t size = pace ? std::clamp<std::size_t>(pace->bytesPerRead, 1, c->readBuffer.size())
                                  : c->readBuffer.size();
    c->socket.async_read_some(asio::buffer(c->readBuffer.data(), size), [this, c, pace](const asio::error_code& ec,
                                                                                        std::size_t n) {
        if (!c->open) return;
        if (ec || n == 0) {
            Close(c);
            return;
        }
        OnBytes(c, std::span<const std::uint8_t>(c->readBuffer.data(), n));
        if (!c->open) return;
        if (!pace || pace->pause.count() <= 0) {
            StartRead(c);
            return;
        }
        c->readTimer.expires_after(pace->pause);
        c->readTimer.async_wait([this, c](const asio::error_code& tec) {
            if (!tec && c->open) StartRead(c);
        });
    });
}

void FakeGameServer::OnBytes(const std::shared_ptr<Connection>& c, std::span<const std::uint8_t> bytes) {
    bool drop = false;
    if (c->dropLeft) {
        if (bytes.size() >= *c->dropLeft) {
            bytes = bytes.first(*c->dropLeft);
            drop = true;
        }
        *c->dropLeft -= bytes.size();
    }
    c->pending.insert(c->pending.end(), bytes.begin(), bytes.end());
    std::vector<Script> answers;
    bool garbage = false;
    {
        std::lock_guard lock(mutex_);
        receivedBytes_ += bytes.size();
        std::size_t at = 0;
        const std::uint32_t bound = rk::proto::CurrentCodecOptions().maxFrameLength;
        while (c->pending.size() - at >= 8) {
            const std::uint32_t length = GetLe32(c->pending.data() + at);
            if (length < 8 || length > bound) {
                garbage = true;
                break;
            }
            if (c->pending.size() - at < length) break;
            RecordedFrame frame;
            frame.connection = c->index;
            frame.length = static_cast<std::int32_t>(length);
            frame.msgType = static_cast<MsgType>(static_cast<std::int32_t>(GetLe32(c->pending.data() + at + 4)));
            frame.bytes.assign(c->pending.begin() + static_cast<std::ptrdiff_t>(at),
                               c->pending.begin() + static_cast<std::ptrdiff_t>(at + length));
            at += length;
            auto reply = replies_.find(static_cast<std::int32_t>(frame.msgType));
            if (reply != replies_.end() && reply->second && !drop) answers.push_back(reply->second(frame));
            frames_.push_back(std::move(frame));
        }
        c->pending.erase(c->pending.begin(), c->pending.begin() + static_cast<std::ptrdiff_t>(at));
    }
    Notify();
    if (drop || garbage) {
        Close(c);
        return;
    }
    for (Script& s : answers) Enqueue(c, std::move(s));
}

void FakeGameServer::Enqueue(const std::shared_ptr<Connection>& c, Script script) {
    for (Chunk& chunk : script) c->writes.push_back(std::move(chunk));
    if (!c->writing) WriteNext(c);
}

void FakeGameServer::WriteNext(const std::shared_ptr<Connection>& c) {
    if (!c->open || c->writes.empty()) {
        c->writing = false;
        return;
    }
    c->writing = true;
    auto write = [this, c] {
        if (!c->open || c->writes.empty()) {
            c->writing = false;
            return;
        }
        auto chunk = std::make_shared<Chunk>(std::move(c->writes.front()));
        c->writes.pop_front();
        asio::async_write(c->socket, asio::buffer(chunk->bytes), [this, c, chunk](const asio::error_code& ec, std::size_t) {
            if (ec) {
                Close(c);
                return;
            }
            {
                std::lock_guard lock(mutex_);
                written_.push_back(*chunk);
            }
            Notify();
            WriteNext(c);
        });
    };
    const auto delay = c->writes.front().delay;
    if (delay.count() <= 0) {
        write();
        return;
    }
    c->timer.expires_after(delay);
    c->timer.async_wait([c, write](const asio::error_code& ec) {
        if (ec) {
            c->writing = false;
            return;
        }
        write();
    });
}

void FakeGameServer::Close(const std::shared_ptr<Connection>& c) {
    if (!c->open) return;
    c->open = false;
    c->writes.clear();
    asio::error_code ignored;
    c->timer.cancel();
    c->readTimer.cancel();
    c->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    c->socket.close(ignored);
    {
        std::lock_guard lock(mutex_);
        if (c == current_) currentOpen_ = false;
    }
    Notify();
}

}  // namespace rk::testing
