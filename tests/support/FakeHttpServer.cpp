/*
 * Answers GET requests on a loopback port from per-path rules that a test can change while the
 * server runs. One catch-all handler copies the path's rule under the mutex and answers from that
 * copy with the lock released. The setters edit the same rule map, so several faults on one path
 * combine, and the handler's order of checks decides which wins: first failures, delay, redirect,
 * status, then the body. Waits inside an answer go through Pause, which the destructor wakes
 * before it stops the server and joins the thread.
 */
#include "tests/support/FakeHttpServer.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rk::testing {

FakeHttpServer::FakeHttpServer() : server_(std::make_unique<httplib::Server>()) {
    // A connection ends after one request, so a client opens a new one for each.
    server_->set_keep_alive_max_count(1);
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Rule rule;
        std::optional<std::string> fileBody;
        {
            std::lock_guard lock(mutex_);
            // Recorded before any fault applies, so failed, delayed and 404 answers count in
            // RequestCount too.
            requests_.push_back(req.path);
            auto it = rules_.find(req.path);
            if (it != rules_.end()) {
                // Counts down on the stored rule, not on a copy: after FailFirst(path, 2, 503) two
                // requests get 503 and the third goes on. A counted failure skips the delay and
                // the redirect.
                if (it->second.failCount > 0) {
                    --it->second.failCount;
                    res.status = it->second.failStatus;
                    res.set_content("fault", "text/plain");
                    return;
                }
                // The copy lets the lock go before the slow part. Pause locks the same
                // non-recursive mutex, so calling it inside this block would deadlock.
                rule = it->second;
            }
            // A rule without a body still reaches the folders, so a delay, slow body or cut also
            // works on a folder's file.
            if (!rule.body) {
                // The first matching prefix in ServeFolder order decides, even when its folder
                // lacks the file; later folders are not tried.
                for (const auto& [prefix, dir] : folders_) {
                    if (req.path.compare(0, prefix.size(), prefix) != 0) continue;
                    const std::string rest = req.path.substr(prefix.size());
                    if (rest.empty() || rest.find("..") != std::string::npos) break;
                    std::ifstream in(dir / rest, std::ios::binary);
                    if (in) fileBody.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                    break;
                }
            }
        }
        if (rule.delay.count() > 0 && !Pause(rule.delay)) {
            res.status = 503;  // stopping
            return;
        }
        if (rule.redirect) {
            res.status = rule.redirectStatus;
            res.set_header("Location", *rule.redirect);
            return;
        }
        std::optional<std::string> body = rule.body ? rule.body : fileBody;
        // A fixed status hides the body; SetStatus(path, 0) brings it back.
        if (rule.status != 0) {
            res.status = rule.status;
            res.set_content("status " + std::to_string(rule.status), "text/plain");
            return;
        }
        if (!body) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.status = 200;
        if (!rule.cutAfter && rule.slowChunk == 0) {
            res.set_content(*body, rule.contentType);
            return;
        }
        // The provider runs after this handler has returned, so the lambda must share ownership of
        // the bytes.
        auto shared = std::make_shared<std::string>(std::move(*body));
        const std::size_t cut = rule.cutAfter.value_or(shared->size());
        const std::size_t chunk = rule.slowChunk ? rule.slowChunk : shared->size();
        const auto pause = rule.slowPause;
        res.set_content_provider(shared->size(), rule.contentType,
                                 [this, shared, cut, chunk, pause](std::size_t offset, std::size_t length,
                                                                   httplib::DataSink& sink) {
                                     if (offset >= cut) return false;  // closes the connection
                                     // No pause before the first chunk: 10 bytes in chunks of 4
                                     // make two pauses, at offsets 4 and 8.
                                     if (offset > 0 && pause.count() > 0 && !Pause(pause)) return false;
                                     // With 100 bytes, chunks of 4 and a cut at 10, the writes are
                                     // 4, 4 and 2 bytes; the next call, at offset 10, ends the
                                     // connection.
                                     std::size_t n = std::min({length, chunk, cut - offset});
                                     sink.write(shared->data() + offset, n);
                                     return true;
                                 });
    });
    // Binding before the thread starts means port_ is final before another thread runs.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("FakeHttpServer: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing before the loop runs, so a server destroyed at once would never end.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The flag is set under the lock and notified before stop(), so a handler in a long Pause gives up
// at once and the join does not wait out its delay.
FakeHttpServer::~FakeHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

// wait_for returns the predicate's value, true once stopped, hence the negation. The lock is
// released while waiting, so other requests and the setters go on.
bool FakeHttpServer::Pause(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, d, [&] { return stopped_; });
}

std::string FakeHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void FakeHttpServer::Serve(const std::string& path, std::string body, std::string contentType) {
    std::lock_guard lock(mutex_);
    // operator[] keeps an existing rule, so a delay or status set before Serve stays in force.
    rules_[path].body = std::move(body);
    rules_[path].contentType = std::move(contentType);
}

void FakeHttpServer::ServeFolder(const std::string& prefix, std::filesystem::path dir) {
    std::lock_guard lock(mutex_);
    folders_.emplace_back(prefix, std::move(dir));
}

void FakeHttpServer::Remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Drops the body and every fault of the path together; a folder may still answer it.
    rules_.erase(path);
}

void FakeHttpServer::SetStatus(const std::string& path, int status) {
    std::lock_guard lock(mutex_);
    rules_[path].status = status;
}

void FakeHttpServer::SetDelay(const std::string& path, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    rules_[path].delay = delay;
}

void FakeHttpServer::SetSlowBody(const std::string& path, std::size_t chunkBytes, std::chrono::milliseconds pause) {
    std::lock_guard lock(mutex_);
    rules_[path].slowChunk = chunkBytes;
    rules_[path].slowPause = pause;
}

void FakeHttpServer::CutBodyAfter(const std::string& path, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    rules_[path].cutAfter = bytes;
}

void FakeHttpServer::Redirect(const std::string& path, std::string location, int status) {
    std::lock_guard lock(mutex_);
    rules_[path].redirect = std::move(location);
    rules_[path].redirectStatus = status;
}

void FakeHttpServer::FailFirst(const std::string& path, int count, int status) {
    std::lock_guard lock(mutex_);
    // Calling again restarts the countdown.
    rules_[path].failCount = count;
    rules_[path].failStatus = status;
}

std::vector<std::string> FakeHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t FakeHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& p : requests_)
        if (p == path) ++n;
    return n;
}

}  // namespace rk::testing
