/*
 * Runs one TCP connection on a private io thread and turns the received bytes into messages.
 * Connect posts StartConnect, which settles the address directly or through a lookup thread;
 * OnResolved then opens the socket, and FinishConnect completes the waiting caller. Received bytes
 * pass from the read handler into a buffer guarded by receiveMutex_, where ServicePass cuts and
 * decodes them on the service thread. Sends are encoded by the caller and queued on the io thread,
 * which owns the socket, the write queue and the connect state, so these need no lock. Dispose
 * ends it all in a fixed order: lookup link, service thread, subscriber, io thread, then the
 * leftover connect.
 */
#include "client/System/Managers/WrappedSocket.h"

#include <asio.hpp>

#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/base/Log.h"
#include "protocol/core/Codec.h"

namespace {
constexpr std::string_view kPrefix = "[NetworkManager.WrappedSocket] ";
}

// The io context is declared first and so destroyed last: the guard, socket and timer all refer to
// it.
struct NetworkManagerWrappedSocket::Net {
    asio::io_context io;
    // Without the guard io.run() would return as soon as no handler is pending, for instance
    // before the first Connect. DrainIo releases it to let the thread end.
    asio::executor_work_guard<asio::io_context::executor_type> work{asio::make_work_guard(io)};
    asio::ip::tcp::socket socket{io};
    asio::steady_timer connectTimer{io};
};

std::shared_ptr<NetworkManagerWrappedSocket> NetworkManagerWrappedSocket::Create(std::string host, std::int32_t port) {
    return Create(std::move(host), port, Options{});
}

std::shared_ptr<NetworkManagerWrappedSocket> NetworkManagerWrappedSocket::Create(std::string host, std::int32_t port,
                                                                                 Options options) {
    // make_shared needs a public constructor; the private Key still keeps outside code from
    // calling it, so a wrapper is owned by a shared_ptr and shared_from_this works.
    return std::make_shared<NetworkManagerWrappedSocket>(Key{}, std::move(host), port, options);
}

NetworkManagerWrappedSocket::NetworkManagerWrappedSocket(Key, std::string host, std::int32_t port, Options options)
    : host_(std::move(host)),
      port_(port),
      options_(options),
      maxFrameLength_(options.maxFrameLength ? options.maxFrameLength
                                             : rk::proto::CurrentCodecOptions().maxFrameLength),
      net_(std::make_unique<Net>()) {
    {
        std::lock_guard lock(lookupLink_->mutex);
        lookupLink_->net = net_.get();
    }
    // Started in the body, once every member is constructed, because the thread uses net_ at once.
    ioThread_ = std::thread([this] {
        // A handler's exception leaves run() but does not stop the context, so calling run() again
        // goes on with the remaining handlers. The normal return comes once the work guard is gone
        // and no handler is left.
        for (;;) {
            try {
                net_->io.run();
                return;
            } catch (const std::exception& e) {
                rk::Log::Error("{}io handler failed (message={})", kPrefix, e.what());
            } catch (...) {
                rk::Log::Error("{}io handler failed", kPrefix);
            }
        }
    });
}

NetworkManagerWrappedSocket::~NetworkManagerWrappedSocket() { Dispose(); }

void NetworkManagerWrappedSocket::SetOnReceived(ReceivedFn onReceived) {
    // Dispose raises disposed_ before it clears the subscriber under this mutex, so a subscriber
    // set late is either refused here or cleared there.
    std::lock_guard lock(receiveMutex_);
    if (Disposed()) return;
    onReceived_ = std::move(onReceived);
}

// --- connect -------------------------------------------------------------------------------

tasks::Task<bool> NetworkManagerWrappedSocket::Connect() {
    auto self = shared_from_this();  // the frame keeps the wrapper while it waits
    if (Connected()) throw std::runtime_error("SocketError: Already connected");
    if (Disposed()) co_return false;
    // The exchange lets one of two overlapping calls through. FinishConnect lowers the flag again,
    // or Dispose when the attempt never finished.
    if (connecting_.exchange(true)) throw std::runtime_error("SocketError: Already connecting");
    auto done = std::make_shared<tasks::CompletionSource<bool>>();
    // connectDone_, the attempt number, the timer and the socket belong to the io thread, so the
    // attempt begins there and not in the caller.
    asio::post(net_->io, [self, done] { self->StartConnect(done); });
    const bool connected = co_await *done;
    // The caller continues some time after the result was set; the connection may have dropped or
    // been disposed of in between, and then no service thread is started.
    if (!connected || Disposed() || !Connected()) co_return false;
    // Bytes that arrived before this thread exists wait in receiveStream_ and are cut by its first
    // pass. The plain `this` holds because StopService joins the thread.
    serviceThread_ = std::thread([this] { ServiceLoop(); });
    co_return true;
}

void NetworkManagerWrappedSocket::StartConnect(std::shared_ptr<tasks::CompletionSource<bool>> done) {
    connectDone_ = std::move(done);
    if (Disposed()) return;  // Dispose completes the connect
    // Gives this attempt its own number; lookup and connect handlers carry a copy and do nothing
    // once the numbers differ.
    const std::uint64_t attempt = ++connectAttempt_;
    auto self = shared_from_this();
    net_->connectTimer.expires_after(options_.connectTimeout);
    net_->connectTimer.async_wait([self](const asio::error_code& ec) {
        // Cancelling the timer reports an error in ec, but a handler already queued at that moment
        // still arrives without one. The state checks catch that case.
        if (ec || self->Disposed() || self->Connected() || !self->connectDone_) return;
        // A lookup still running is not waited for: its answer finds the attempt over.
        asio::error_code ignored;
        // Closing aborts a connect still running. Its handler runs after this one and finds
        // connectDone_ empty, so the result is set once.
        self->net_->socket.close(ignored);
        rk::Log::Error("SocketError: Connection Timed-out");
        self->FinishConnect(false);
    });
    // Checked before the casts to 16 bits below, which would wrap: 70000 would become port 4464.
    // OnResolved reports the failure at once instead of after the time limit.
    if (port_ < 0 || port_ > 65535) {
        OnResolved(attempt, {}, "port " + std::to_string(port_) + " out of range");
        return;
    }
    asio::error_code notNumeric;
    const asio::ip::address address = asio::ip::make_address(host_, notNumeric);
    if (!notNumeric) {
        OnResolved(attempt, {Endpoint{address.to_string(), static_cast<std::uint16_t>(port_)}}, {});
        return;
    }
    StartLookup(attempt);
}

std::vector<NetworkManagerWrappedSocket::Endpoint> NetworkManagerWrappedSocket::SystemResolve(const std::string& host,
                                                                                              std::uint16_t port,
                                                                                              std::string& error) {
    // A private context for a blocking call: nothing here touches the wrapper, which may be gone
    // before the resolver answers.
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    asio::error_code ec;
    const auto results = resolver.resolve(host, std::to_string(port), ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    std::vector<Endpoint> endpoints;
    for (const auto& entry : results)
        endpoints.push_back(Endpoint{entry.endpoint().address().to_string(), entry.endpoint().port()});
    return endpoints;
}

void NetworkManagerWrappedSocket::StartLookup(std::uint64_t attempt) {
    // getaddrinfo cannot be cancelled, so the lookup gets a thread that nobody joins: the io
    // thread stays free for the time limit and Dispose never waits for a slow name server. The
    // thread holds only the shared link, the lookup function and copies of its arguments; it posts
    // its answer while the wrapper still takes answers and otherwise drops it.
    ResolveFn resolve = options_.resolve ? options_.resolve : ResolveFn(&NetworkManagerWrappedSocket::SystemResolve);
    // A weak reference, so a slow lookup does not prolong the wrapper's life.
    std::weak_ptr<NetworkManagerWrappedSocket> weak = weak_from_this();
    try {
        std::thread([link = lookupLink_, weak, resolve = std::move(resolve), host = host_,
                     port = static_cast<std::uint16_t>(port_), attempt] {
            std::string error;
            std::vector<Endpoint> endpoints;
            try {
                endpoints = resolve(host, port, error);
            } catch (const std::exception& e) {
                endpoints.clear();
                error = e.what();
            } catch (...) {
                endpoints.clear();
                error = "the lookup failed";
            }
            // An empty answer always leaves with a reason, so the failure logged later says
            // something.
            if (endpoints.empty() && error.empty()) error = "no address for " + host;
            // Held across the post: Dispose clears `net` under the same mutex before the io
            // context is drained, so the context cannot vanish between the test and the post.
            std::lock_guard lock(link->mutex);
            if (link->net == nullptr) return;  // disposed: nobody waits for the answer
            asio::post(link->net->io, [weak, attempt, endpoints = std::move(endpoints), error = std::move(error)] {
                if (auto self = weak.lock()) self->OnResolved(attempt, endpoints, error);
            });
        }).detach();
    } catch (const std::system_error& e) {
        // The thread could not be started. StartLookup already runs on the io thread, so the
        // attempt can be failed directly.
        OnResolved(attempt, {}, e.what());
    }
}

// Common end of the bad-port, numeric-address and lookup routes; runs on the io thread and needs
// connectDone_ set by StartConnect.
void NetworkManagerWrappedSocket::OnResolved(std::uint64_t attempt, const std::vector<Endpoint>& answer,
                                             const std::string& error) {
    // An answer after the time limit or after a later attempt began is dropped.
    if (Disposed() || !connectDone_ || attempt != connectAttempt_) return;
    std::vector<asio::ip::tcp::endpoint> endpoints;
    for (const Endpoint& e : answer) {
        asio::error_code notNumeric;
        const asio::ip::address address = asio::ip::make_address(e.address, notNumeric);
        if (notNumeric)
            rk::Log::Warning("{}Connect: skipping an address that is not numeric (address={})", kPrefix, e.address);
        else
            endpoints.emplace_back(address, e.port);
    }
    // The lookup's own error comes first. Without one, an answer whose addresses were all skipped
    // also counts as a failure; one usable address among several is enough to go on.
    const std::string failure =
        !error.empty() ? error : endpoints.empty() ? "no usable address for " + host_ : std::string();
    if (!failure.empty()) {
        rk::Log::Error("{}Connect error (message={})", kPrefix, failure);
        // Ends the wait now: with no address to try, nothing is gained by letting the time limit
        // run out.
        net_->connectTimer.cancel();
        FinishConnect(false);
        return;
    }
    auto self = shared_from_this();
    // Tries the endpoints in the order of the answer until one accepts; the handler's `self` keeps
    // the wrapper and its socket alive meanwhile.
    asio::async_connect(net_->socket, endpoints, [self, attempt](const asio::error_code& cec, const asio::ip::tcp::endpoint&) {
        if (self->Disposed() || !self->connectDone_ || attempt != self->connectAttempt_) return;
        if (cec || !self->net_->socket.is_open()) {
            // Refused or failed: the time limit decides the outcome.
            rk::Log::Error("Socket Connection Failed.");
            return;
        }
        asio::error_code ignored;
        // Turns off Nagle's algorithm, so small frames are not held back to be merged. A failure
        // is ignored, since the connection works without the option.
        self->net_->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        rk::Log::Info("Socket Connection Completed.");
        self->net_->connectTimer.cancel();
        // Must come before the next two calls: BeginReceive arms nothing while Connected() is
        // false, and Connect checks it again after the result.
        self->connected_.store(true, std::memory_order_release);
        self->BeginReceive();
        self->FinishConnect(true);
    });
}

void NetworkManagerWrappedSocket::FinishConnect(bool connected) {
    // Emptying connectDone_ marks the attempt as over for the timer, lookup and connect handlers
    // that may still come.
    auto done = std::exchange(connectDone_, nullptr);
    // Lowered before the result is set, so a resumed caller does not find an attempt still marked
    // as running.
    connecting_.store(false);
    if (done) done->TrySetResult(connected);
}

// --- receiving -----------------------------------------------------------------------------

void NetworkManagerWrappedSocket::BeginReceive() {
    {
        std::lock_guard lock(receiveMutex_);
        if (Disposed() || !Connected() || !closeReason_.empty()) return;
        // A read is armed only while the buffer holds at most one frame's worth, so it never
        // grows past the frame bound plus one read.
        if (receiveStream_.size() > maxFrameLength_) {
            // Tells ServicePass to restart reading once it has made room. With a bound of 100, a
            // buffer of 100 bytes still gets a read and may reach 4196; at 101 reading pauses.
            readPaused_ = true;
            return;
        }
    }
    auto self = shared_from_this();
    // One read is outstanding at a time, because all reads share readBuffer_; the next is armed
    // after its bytes have been copied out.
    net_->socket.async_read_some(asio::buffer(readBuffer_),
                            [self](const asio::error_code& ec, std::size_t n) { self->OnSocketReceived(ec, n); });
}

void NetworkManagerWrappedSocket::OnSocketReceived(const asio::error_code& ec, std::size_t bytesRead) {
    if (Disposed()) return;
    try {
        // The side that closed the socket has already updated the state, so there is nothing to
        // log or change.
        if (ec == asio::error::operation_aborted) return;  // closed by this side
        if (ec || bytesRead == 0 || !Connected()) {
            if (ec && ec != asio::error::eof)
                rk::Log::Error("{}OnSocketReceived(): Exception raised (message={})", kPrefix, ec.message());
            else
                rk::Log::Warning("[{}.{}] OnSocketReceived(): Socket is disconnected (bytesRead={})", "NetworkManager",
                                 "WrappedSocket", bytesRead);
            // No further read is armed, yet closeReason_ stays empty: whole frames already
            // buffered are still decoded and delivered by later service passes.
            connected_.store(false, std::memory_order_release);
            return;
        }
        {
            std::lock_guard lock(receiveMutex_);
            receiveStream_.insert(receiveStream_.end(), readBuffer_.begin(),
                                  readBuffer_.begin() + static_cast<std::ptrdiff_t>(bytesRead));
            if (receiveStream_.size() > highWater_) highWater_ = receiveStream_.size();
        }
        BeginReceive();
    } catch (const std::exception& e) {
        rk::Log::Error("{}OnSocketReceived(): Exception raised (message={})", kPrefix, e.what());
        if (Connected()) BeginReceive();
    }
}

bool NetworkManagerWrappedSocket::FeedForTest(std::span<const std::uint8_t> bytes) {
    {
        std::lock_guard lock(receiveMutex_);
        // The same fullness test as BeginReceive, plus the size limit of a real read, so tests
        // meet the same buffer bound as the socket.
        if (!closeReason_.empty() || receiveStream_.size() > maxFrameLength_ || bytes.size() > ReadSize) return false;
        receiveStream_.insert(receiveStream_.end(), bytes.begin(), bytes.end());
        if (receiveStream_.size() > highWater_) highWater_ = receiveStream_.size();
    }
    ServicePass();
    return true;
}

// --- the service thread --------------------------------------------------------------------

void NetworkManagerWrappedSocket::ServiceLoop() {
    std::unique_lock lock(serviceMutex_);
    while (!serviceStop_) {
        // Unlocked during the pass, so StopService can set its flag without waiting for the
        // decoding.
        lock.unlock();
        ServicePass();
        lock.lock();
        // The flag ends the wait early. The period counts from the end of a pass, so passes are at
        // least that far apart plus their own running time, unless stopped.
        serviceWake_.wait_for(lock, options_.servicePeriod, [this] { return serviceStop_; });
    }
}

void NetworkManagerWrappedSocket::ServicePass() {
    std::string refused;
    bool resumeRead = false;
    {
        // Held for the whole pass, the subscriber's call included. The mutex is not recursive, so
        // a subscriber that calls SetOnReceived, CloseReason or Close on this wrapper would block
        // on its own lock.
        std::lock_guard lock(receiveMutex_);
        if (!closeReason_.empty()) return;
        const std::span<const std::uint8_t> buffered(receiveStream_);
        std::size_t at = 0;
        // The length counts its own 4 bytes. With 30 bytes holding two frames of 12, `at` reaches
        // 24; if the next length reads 20, the 6 bytes left stay for a later pass.
        while (buffered.size() - at >= 4) {
            std::uint32_t length = 0;
            rk::proto::CodecError error;
            if (!rk::proto::ReadFrameLength(buffered.subspan(at), length, error, {maxFrameLength_})) {
                rk::Log::Error("{}Service(): refused frame ({}); closing the connection", kPrefix, error.what);
                // Without a believable length the start of the next frame cannot be found, so the
                // stream is given up instead of skipped.
                refused = "bad frame length";
                break;
            }
            if (buffered.size() - at < length) break;
            std::unique_ptr<IMsg> message;
            if (!rk::proto::TryDeserialize(buffered, at + 4, length - 4, message, error)) {
                if (error.kind != rk::proto::CodecErrorKind::UnknownId) {
                    // The body's bytes are never logged: they may carry secrets.
                    rk::Log::Error("{}Service(): undecodable frame (msgType={}, length={}, error={} at byte {}: {}); "
                                   "closing the connection",
                                   kPrefix, static_cast<std::int32_t>(error.msgType), length,
                                   rk::proto::CodecErrorKindName(error.kind), error.offset, error.what);
                    refused = "undecodable frame";
                    break;
                }
                // A frame of an unknown id is skipped silently; the length keeps the stream aligned.
            } else if (message && onReceived_) {
                // A throwing subscriber loses that one message; the frame still counts as consumed
                // and the next one follows.
                try {
                    onReceived_(std::move(message));
                } catch (const std::exception& e) {
                    rk::Log::Error("{}Service(): OnReceived failed (message={})", kPrefix, e.what());
                } catch (...) {
                    rk::Log::Error("{}Service(): OnReceived failed", kPrefix);
                }
            }
            // Also reached for unknown ids and when there is no subscriber: those frames are
            // dropped, not kept for later.
            at += length;
        }
        if (!refused.empty()) {
            // Set under the lock, so no later pass cuts frames and BeginReceive arms no read.
            // Frames ahead of the refused one have already been delivered.
            closeReason_ = refused;
            receiveStream_.clear();
            receiveStream_.shrink_to_fit();
        } else {
            // Removes all consumed frames in one go, so the unread tail moves once per pass and
            // not once per frame.
            receiveStream_.erase(receiveStream_.begin(), receiveStream_.begin() + static_cast<std::ptrdiff_t>(at));
            // Reading cannot stay paused for good: a buffer above the bound holds at least one
            // whole frame of accepted length, so a pass either consumes it or refuses the stream.
            if (readPaused_ && receiveStream_.size() <= maxFrameLength_) {
                readPaused_ = false;
                resumeRead = true;
            }
        }
    }
    if (!refused.empty()) {
        // Outside the scope above, because CloseConnection takes receiveMutex_ itself.
        CloseConnection(refused);
    } else if (resumeRead && !Disposed()) {
        // The read is armed on the io thread, which owns the socket and readBuffer_. lock() gives
        // null when the wrapper is already being destroyed, where shared_from_this would throw.
        if (auto self = weak_from_this().lock()) asio::post(net_->io, [self] { self->BeginReceive(); });
    }
}

// --- sending -------------------------------------------------------------------------------

bool NetworkManagerWrappedSocket::TrySerialize(const IMsg& message, std::vector<std::uint8_t>& bytes) {
    rk::proto::CodecError error;
    if (rk::proto::TrySerialize(message, bytes, error)) return true;
    // Drops whatever the encoder wrote before failing, so false always comes with no bytes.
    bytes.clear();
    if (error.kind == rk::proto::CodecErrorKind::UnknownId)
        rk::Log::Error("[{}.{}] Non-serializable message type (msgType={})", "NetworkManager", "WrappedSocket",
                       static_cast<std::int32_t>(message.msgType));
    else
        rk::Log::Error("{}TrySerialize(): {}", kPrefix, error.ToString());
    return false;
}

bool NetworkManagerWrappedSocket::TryDeserialize(std::span<const std::uint8_t> bytes, std::size_t offset,
                                                 std::size_t size, std::unique_ptr<IMsg>& message) {
    rk::proto::CodecError error;
    // A decode that succeeds without producing a message also counts as false, so true guarantees
    // a non-null `message`.
    return rk::proto::TryDeserialize(bytes, offset, size, message, error) && message != nullptr;
}

tasks::Task<bool> NetworkManagerWrappedSocket::Send(const IMsg& message) {
    auto self = shared_from_this();
    if (!Connected()) co_return false;
    // `message` is read only here, before the first wait.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!TrySerialize(message, *bytes)) co_return false;
    // Shared and read-only from here on: the queue and the write handler both hold the frame,
    // since async_write needs its bytes until it completes.
    std::shared_ptr<const std::vector<std::uint8_t>> frame = std::move(bytes);
    auto done = std::make_shared<tasks::CompletionSource<bool>>();
    // Handlers posted in call order run in that order on the single io thread, which gives the
    // frames their order on the wire.
    asio::post(net_->io, [self, frame, done] {
        // Checked again, because the connection may have gone down between the call and this
        // handler.
        if (self->Disposed() || !self->Connected()) {
            done->TrySetResult(false);
            return;
        }
        self->writes_.push_back(PendingWrite{frame, done});
        // With a write under way, its handler takes the next frame from the queue; starting one
        // here would overlap it.
        if (!self->writing_) self->WriteNext();
    });
    co_return co_await *done;
}

void NetworkManagerWrappedSocket::WriteNext() {
    if (writes_.empty()) {
        writing_ = false;
        return;
    }
    // One write at a time: async_write is a series of partial writes, and a second one started
    // meanwhile would put its bytes between them.
    writing_ = true;
    auto self = shared_from_this();
    const auto frame = writes_.front().frame;
    asio::async_write(net_->socket, asio::buffer(*frame), [self, frame](const asio::error_code& ec, std::size_t) {
        // Still this write's frame: new ones are added at the back, and the front is removed only
        // when its write ends.
        PendingWrite written = std::move(self->writes_.front());
        self->writes_.pop_front();
        if (ec) {
            // The whole frame or an error: a partial write never counts as sent.
            if (ec != asio::error::operation_aborted) rk::Log::Error("{}Send error (message={})", kPrefix, ec.message());
            // Marks the connection down before the result is set, so a caller resumed by false
            // already sees Connected() as false.
            self->CloseConnection("write failed");
            written.done->TrySetResult(false);
            self->FailWrites();
            return;
        }
        written.done->TrySetResult(true);
        self->WriteNext();
    });
}

void NetworkManagerWrappedSocket::FailWrites() {
    writing_ = false;
    std::deque<PendingWrite> pending;
    // The queue is emptied before any Send is completed. At Dispose, closing the socket aborts the
    // current write, and its handler comes here for the frames behind it.
    pending.swap(writes_);
    for (PendingWrite& w : pending) w.done->TrySetResult(false);
}

// --- closing -------------------------------------------------------------------------------

void NetworkManagerWrappedSocket::CloseConnection(std::string reason) {
    connected_.store(false, std::memory_order_release);
    {
        std::lock_guard lock(receiveMutex_);
        // The first reason wins: after "bad frame length", a later Close does not replace it with
        // "closed".
        if (closeReason_.empty()) closeReason_ = std::move(reason);
    }
    if (Disposed()) return;  // Dispose closes the socket itself
    auto self = weak_from_this().lock();
    if (!self) return;  // being destroyed: its Dispose closes the socket
    // The socket is not thread-safe, so it is closed on its own thread; pending reads and writes
    // then end with operation_aborted.
    asio::post(net_->io, [self] {
        asio::error_code ignored;
        self->net_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        self->net_->socket.close(ignored);
    });
}

void NetworkManagerWrappedSocket::StopService() {
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the loop's test
        // and its wait, where it would be lost for a whole period.
        std::lock_guard lock(serviceMutex_);
        serviceStop_ = true;
    }
    serviceWake_.notify_all();
    // False when no connect ever succeeded or the thread was already joined, so Close followed by
    // Dispose works.
    if (serviceThread_.joinable()) {
        // A thread cannot join itself.
        if (serviceThread_.get_id() == std::this_thread::get_id())
            serviceThread_.detach();
        else
            serviceThread_.join();
    }
}

void NetworkManagerWrappedSocket::Close() {
    // Stopping the service first means no message is raised after Close returns. The io thread
    // keeps running until Dispose.
    StopService();
    CloseConnection("closed");
}

void NetworkManagerWrappedSocket::DrainIo() {
    // Posted before the guard is released, so run() still has this to do. The closed socket and
    // cancelled timer complete their pending handlers, after which run() returns.
    asio::post(net_->io, [this] {
        asio::error_code ignored;
        net_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        net_->socket.close(ignored);
        net_->connectTimer.cancel();
    });
    net_->work.reset();
    if (ioThread_.joinable()) {
        if (ioThread_.get_id() == std::this_thread::get_id())
            ioThread_.detach();  // dropped inside its own handler: nothing may wait for it
        else
            ioThread_.join();
    }
}

void NetworkManagerWrappedSocket::Dispose() {
    // The destructor calls this again, so all but the first call must do nothing.
    if (disposed_.exchange(true)) return;
    connected_.store(false, std::memory_order_release);
    {
        // From here a lookup still running posts nothing: the io thread may end without it.
        std::lock_guard lock(lookupLink_->mutex);
        lookupLink_->net = nullptr;
    }
    // The service thread raises OnReceived: it stops before the subscriber is cleared.
    StopService();
    {
        std::lock_guard lock(receiveMutex_);
        onReceived_ = nullptr;
    }
    DrainIo();  // every pending handler has run (and returned at once) when this returns
    // A Connect still waiting ends at the next main-loop pass: resumed here, its caller would run
    // inside the owner's Disconnect, before the owner has released its queue.
    if (auto done = std::exchange(connectDone_, nullptr))
        tasks::Scheduler::Main().Post([done] { done->TrySetResult(false); });
    // The abandoned attempt did not pass through FinishConnect, so its flag is lowered here.
    connecting_.store(false);
    std::lock_guard lock(receiveMutex_);
    receiveStream_.clear();
    receiveStream_.shrink_to_fit();
}

std::size_t NetworkManagerWrappedSocket::ReceiveBufferHighWater() const {
    std::lock_guard lock(receiveMutex_);
    return highWater_;
}

std::string NetworkManagerWrappedSocket::CloseReason() const {
    std::lock_guard lock(receiveMutex_);
    return closeReason_;
}
