/*
 * Fetches http and https URLs with GET, giving each accepted request a worker thread that the
 * caller watches through a handle. Get parses and checks the URL, then the worker in Run goes hop
 * by hop: connect, send, read the head, follow a redirect or stream the body into memory or a
 * file. Worker and handles share one RequestState; its mutex guards the plain fields, and its two
 * atomics carry progress and the cancel flag. Failures travel up as an optional Stop until Finish
 * records the outcome. Completion callbacks run inside Poll, on the thread that calls it, so an
 * owner that wants them has to keep calling Poll.
 */
#include "platform/http/HttpClient.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <asio/ssl.hpp>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <limits>

#include "platform/base/Log.h"
#include "platform/http/Sha256.h"

namespace http {

std::string_view ResultName(Result result) {
    switch (result) {
        case Result::InProgress: return "InProgress";
        case Result::Success: return "Success";
        case Result::ConnectionError: return "ConnectionError";
        case Result::ProtocolError: return "ProtocolError";
        case Result::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for the negative values
// that bytes from 0x80 up have where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Stores the reason when the caller asked for one; `why` may be null.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

// Thirty seconds plus one for each full 256 KiB. The division drops the remainder, so 1,000,000
// bytes count as 3 steps and give 33,000 ms, while a size under 256 KiB stays at 30,000 ms.
std::chrono::milliseconds DeadlineFor(std::uint64_t bytes) {
    return std::chrono::milliseconds(30000 + static_cast<std::int64_t>(bytes / (256 * 1024)) * 1000);
}

std::string Url::Origin() const {
    const bool v6 = host.find(':') != std::string::npos;
    return scheme + "://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<Url> ParseUrl(std::string_view text, std::string* why) {
    Url url;
    const std::size_t sep = text.find("://");
    if (sep == std::string_view::npos) {
        Fail(why, "the URL \"" + std::string(text) + "\" has no scheme");
        return std::nullopt;
    }
    url.scheme = Lower(text.substr(0, sep));
    if (url.scheme != "http" && url.scheme != "https") {
        Fail(why, "the scheme \"" + url.scheme + "\" is not http or https");
        return std::nullopt;
    }
    // Run pastes the target and host into the request text as they are, so a CR LF here would end
    // the request line early and start a header line of its own. The cast keeps bytes from 0x80 up
    // from comparing as negative numbers and being refused.
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            Fail(why, "the URL holds a control character or a space");
            return std::nullopt;
        }
    }
    std::string_view rest = text.substr(sep + 3);
    const std::size_t pathStart = rest.find_first_of("/?#");
    // When no path, query or fragment follows, pathStart is npos and the authority is the whole
    // rest.
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view target = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
    if (authority.find('@') != std::string_view::npos) {
        Fail(why, "user information in the URL is not accepted");
        return std::nullopt;
    }
    std::string_view portText;
    // An IPv6 literal has colons of its own, so the brackets mark where the host ends:
    // "[::1]:8080" gives host "::1" and port text "8080". After the ']' nothing but a port may
    // follow.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            Fail(why, "unclosed '[' in the host");
            return std::nullopt;
        }
        url.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                Fail(why, "unexpected text after the host");
                return std::nullopt;
            }
            portText = after.substr(1);
        }
    } else {
        const std::size_t colon = authority.rfind(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (url.host.empty()) {
        Fail(why, "the URL has no host");
        return std::nullopt;
    }
    url.host = Lower(url.host);
    url.port = url.Https() ? 443 : 80;
    // An empty port text, as in "host" or "host:", keeps the scheme's default.
    if (!portText.empty()) {
        int port = 0;
        auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars stops at the first character that is not a digit, so the end pointer has to
        // be checked as well: "80x" parses as 80 but leaves the x. A number too large for int
        // comes back through ec.
        if (ec != std::errc{} || end != portText.data() + portText.size() || port < 1 || port > 65535) {
            Fail(why, "the port \"" + std::string(portText) + "\" is not a number from 1 to 65535");
            return std::nullopt;
        }
        url.port = port;
    }
    // The fragment is never sent.
    const std::size_t hash = target.find('#');
    if (hash != std::string_view::npos) target = target.substr(0, hash);
    url.target = target.empty() ? "/" : std::string(target);
    if (url.target.front() == '?') url.target.insert(url.target.begin(), '/');
    return url;
}

// Turns a Location header into a full URL and sends the result through ParseUrl, so a redirect
// target meets the same rules as a URL given to Get. A location that starts with "//" keeps the
// current scheme, and one that starts with '/' keeps the current origin.
std::optional<Url> ResolveLocation(const Url& from, std::string_view location, std::string* why) {
    if (location.empty()) {
        Fail(why, "the redirect has no Location");
        return std::nullopt;
    }
    if (location.find("://") != std::string_view::npos) return ParseUrl(location, why);
    if (location.substr(0, 2) == "//") return ParseUrl(from.scheme + ":" + std::string(location), why);
    if (location.front() != '/') {
        // Relative to the directory of the current target.
        std::string base = from.target.substr(0, from.target.find('?'));
        // The query was cut first so that a slash inside it is not taken for a directory. Keeping
        // up to and including the last slash turns "/a/b?p=x/y" into "/a/", and the location "c"
        // then gives "/a/c".
        base = base.substr(0, base.rfind('/') + 1);
        return ParseUrl(from.Origin() + base + std::string(location), why);
    }
    return ParseUrl(from.Origin() + std::string(location), why);
}

// Returns nullopt when the URL may be fetched, otherwise the reason for refusing it. The listed
// hosts are lowered here because ParseUrl has already lowered url.host; the port plays no part in
// the comparison.
std::optional<std::string> CheckAllowed(const Url& url, const ClientSettings& settings) {
    if (url.Https()) return std::nullopt;
    for (const std::string& host : settings.plainHttpHosts)
        if (Lower(host) == url.host) return std::nullopt;
    return "plain http to \"" + url.host + "\" is not allowed (https only)";
}

// The step down from https is tested first, so it is refused even when the target host is listed
// in plainHttpHosts. A step from http up to https passes.
std::optional<std::string> CheckRedirect(const Url& from, const Url& to, const ClientSettings& settings) {
    if (from.Https() && !to.Https()) return "a redirect from https to http (" + to.Origin() + ") is refused";
    return CheckAllowed(to, settings);
}

namespace detail {

// Shared by the worker and the handles. The mutex guards the fields above the two atomics;
// `received` and `cancelled` are read without it, so that progress and cancelling do not wait for
// a body copy.
struct RequestState {
    mutable std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    Result result = Result::InProgress;
    int status = 0;
    std::string error;
    std::string body;
    std::string finalUrl;
    std::optional<std::uint64_t> expected;
    std::string bodySha256;
    std::atomic<std::uint64_t> received{0};
    std::atomic<bool> cancelled{false};

    // The first call wins and later ones change nothing, so a result that has been seen as done
    // stays as it is. Result, error and `done` change under one lock, which keeps a reader from
    // seeing `done` with an old result.
    void Finish(Result r, std::string why) {
        {
            std::lock_guard lock(mutex);
            if (done) return;
            result = r;
            error = std::move(why);
            done = true;
        }
        // Notified after the lock is released, so a woken waiter does not run straight into a
        // mutex that is still held.
        doneChanged.notify_all();
    }
};

}  // namespace detail

// A handle without a state counts as done with ConnectionError, so a loop that waits for Done
// ends.
bool HttpRequest::Done() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->done;
}
Result HttpRequest::GetResult() const {
    if (!state_) return Result::ConnectionError;
    std::lock_guard lock(state_->mutex);
    return state_->result;
}
// The status of the current hop: 0 until its head has been parsed, and for a moment a redirect's
// own code while redirects are followed.
int HttpRequest::Status() const {
    if (!state_) return 0;
    std::lock_guard lock(state_->mutex);
    return state_->status;
}
std::string HttpRequest::Error() const {
    if (!state_) return "no request";
    std::lock_guard lock(state_->mutex);
    return state_->error;
}
// Returns a copy taken under the lock. While the request runs this is the part received so far,
// and it stays empty when the body goes to a file.
std::string HttpRequest::Body() const {
    if (!state_) return {};
    std::lock_guard lock(state_->mutex);
    return state_->body;
}
// Filled when a body written to a file has been flushed; a body kept in memory leaves it empty.
std::string HttpRequest::BodySha256() const {
    if (!state_) return {};
    std::lock_guard lock(state_->mutex);
    return state_->bodySha256;
}
std::uint64_t HttpRequest::Received() const { return state_ ? state_->received.load() : 0; }
// The Content-Length of the answer, known before its body is read. It is nullopt until then, and
// stays so when the server announces none.
std::optional<std::uint64_t> HttpRequest::Expected() const {
    if (!state_) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    return state_->expected;
}
std::string HttpRequest::FinalUrl() const {
    if (!state_) return {};
    std::lock_guard lock(state_->mutex);
    return state_->finalUrl;
}
void HttpRequest::Cancel() {
    if (state_) state_->cancelled = true;  // the worker sees it within a slice of its wait
}
// True once the request is done, whatever its result, and false when the timeout passes first. A
// timeout here leaves the request running. The predicate covers spurious wake-ups and a request
// that finished before the call.
bool HttpRequest::Wait(std::chrono::milliseconds timeout) const {
    if (!state_) return true;
    std::unique_lock lock(state_->mutex);
    return state_->doneChanged.wait_for(lock, timeout, [&] { return state_->done; });
}

namespace {

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

using Clock = std::chrono::steady_clock;

// Why an exchange ended early, with the result it gives.
struct Stop {
    Result result;
    std::string why;
};

// One connection of one hop, on the worker thread. Every wait runs the connection's own
// io_context in short slices, so that a cancel, the read time-out and the request's deadline
// end it however the far side behaves.
class Exchange {
public:
    // Keeps references to the state and the options, so both have to outlive the exchange; in Run
    // they do, since each exchange lives for one pass of the hop loop.
    Exchange(detail::RequestState& s, const RequestOptions& o, Clock::time_point deadline)
        : s_(s), options_(o), deadline_(deadline), tcp_(io_) {}

    // Resolves the name, connects and, for https, does the TLS handshake; nullopt means the
    // connection is ready. Each of the three stages gets the full connectTimeout, so with 5 s a
    // connect may take close to 15 s, unless the request's deadline comes first.
    std::optional<Stop> Connect(const Url& url, const ClientSettings& settings) {
        asio::ip::tcp::resolver resolver(io_);
        asio::ip::tcp::resolver::results_type endpoints;
        asio::error_code ec;
        if (auto stop = Wait(
                [&](auto done) {
                    resolver.async_resolve(url.host, std::to_string(url.port), [&, done](const asio::error_code& e, asio::ip::tcp::resolver::results_type r) {
                        endpoints = std::move(r);
                        done(e);
                    });
                },
                options_.connectTimeout, "Connection timed out", [&] { resolver.cancel(); }, ec))
            return stop;
        if (ec) return Stop{Result::ConnectionError, "Connection failed (" + url.host + ": " + ec.message() + ")"};
        // async_connect tries the resolved endpoints one after the other until one accepts; the
        // time limit covers the whole series.
        if (auto stop = Wait([&](auto done) { asio::async_connect(tcp_, endpoints, [done](const asio::error_code& e, const asio::ip::tcp::endpoint&) { done(e); }); },
                             options_.connectTimeout, "Connection timed out", [&] { Close(); }, ec))
            return stop;
        if (ec) return Stop{Result::ConnectionError, "Connection failed (" + ec.message() + ")"};
        // For plain http tls_ stays empty, and that is how WriteAll and ReadSome choose the
        // stream.
        if (!url.Https()) return std::nullopt;
        ssl_.emplace(asio::ssl::context::tls_client);
        // Without verify_peer an OpenSSL client completes the handshake even when the certificate
        // fails verification.
        ssl_->set_verify_mode(asio::ssl::verify_peer);
        // A configured certificate file takes the place of the system's default paths; it is not
        // added to them.
        if (!settings.caCertFile.empty()) ssl_->load_verify_file(settings.caCertFile, ec);
        else ssl_->set_default_verify_paths(ec);
        if (ec) return Stop{Result::ConnectionError, "SSL certificates cannot be loaded (" + ec.message() + ")"};
        // The TLS stream refers to tcp_ and does not own it, so Close on the socket also ends a
        // pending TLS operation.
        tls_.emplace(tcp_, *ssl_);
        // The chain check alone would accept a valid certificate issued for some other host; this
        // callback compares the name as well.
        tls_->set_verify_callback(asio::ssl::host_name_verification(url.host));
        asio::error_code literal;
        asio::ip::make_address(url.host, literal);
        // `literal` holds an error when the host is not an IP address. Just then the name is sent
        // as SNI, which carries DNS names and not address literals.
        if (literal) SSL_set_tlsext_host_name(tls_->native_handle(), url.host.c_str());
        if (auto stop = Wait([&](auto done) { tls_->async_handshake(asio::ssl::stream_base::client, [done](const asio::error_code& e) { done(e); }); },
                             options_.connectTimeout, "SSL connection timed out", [&] { Close(); }, ec))
            return stop;
        if (ec) return Stop{Result::ConnectionError, "SSL connection failed (" + ec.message() + ")"};
        return std::nullopt;
    }

    std::optional<Stop> WriteAll(const std::string& bytes) {
        asio::error_code ec;
        // asio::buffer does not copy, so `bytes` has to stay alive until the handler has run; Wait
        // does not return before that. The limit covers the whole write, not each piece of it.
        auto stop = Wait(
            [&](auto done) {
                auto handler = [done](const asio::error_code& e, std::size_t) { done(e); };
                if (tls_) asio::async_write(*tls_, asio::buffer(bytes), handler);
                else asio::async_write(tcp_, asio::buffer(bytes), handler);
            },
            options_.readTimeout, "Write timed out", [&] { Close(); }, ec);
        if (stop) return stop;
        if (ec) return Stop{Result::ConnectionError, "Write failed (" + ec.message() + ")"};
        return std::nullopt;
    }

    // Some bytes appended to `out`; `eof` at the end of the stream.
    std::optional<Stop> ReadSome(std::string& out, bool& eof) {
        asio::error_code ec;
        std::size_t n = 0;
        // The limit starts anew with each call, so a server that sends a few bytes now and then
        // does not meet the read time-out; the request's deadline ends such a transfer.
        auto stop = Wait(
            [&](auto done) {
                auto handler = [&n, done](const asio::error_code& e, std::size_t k) {
                    n = k;
                    done(e);
                };
                if (tls_) tls_->async_read_some(asio::buffer(chunk_), handler);
                else tcp_.async_read_some(asio::buffer(chunk_), handler);
            },
            options_.readTimeout, "Read timed out (no byte for " + std::to_string(options_.readTimeout.count()) + " ms)", [&] { Close(); }, ec);
        if (stop) return stop;
        // Appended before the error is looked at, so bytes delivered together with an error are
        // kept.
        out.append(chunk_.data(), n);
        // A TLS peer that closes without its closing message is reported as stream_truncated and
        // is treated here like an ordinary end. The callers then compare against Content-Length or
        // look for the last chunk.
        eof = ec == asio::error::eof || ec == asio::ssl::error::stream_truncated;
        if (ec && !eof) return Stop{Result::ConnectionError, "Read failed (" + ec.message() + ")"};
        return std::nullopt;
    }

    // Closing makes a pending operation complete with an error, which is why Connect, WriteAll and
    // ReadSome use this as their abort step. The errors are ignored because the socket may not be
    // connected at that point.
    void Close() {
        asio::error_code ignore;
        tcp_.shutdown(asio::ip::tcp::socket::shutdown_both, ignore);
        tcp_.close(ignore);
    }

private:
    // Starts `start(done)` and runs the loop until done is called, the wait passes `limit`, the
    // request's deadline passes or the request is cancelled (then `abort` ends the operation
    // and its handler still runs before this returns).
    template <typename Start, typename Abort>
    std::optional<Stop> Wait(Start start, std::chrono::milliseconds limit, const std::string& timedOut, Abort abort, asio::error_code& ec) {
        bool finished = false;
        // The handler writes to locals of this function and of its caller. No path may therefore
        // leave Wait before it has run, or it would later write into a dead stack frame.
        start([&finished, &ec](const asio::error_code& e) {
            finished = true;
            ec = e;
        });
        // An earlier Wait may have left the loop stopped for lack of work, and a stopped
        // io_context returns at once without running handlers.
        io_.restart();
        const Clock::time_point until = std::min(Clock::now() + limit, deadline_);
        std::optional<Stop> stop;
        while (!finished) {
            const Clock::time_point now = Clock::now();
            // The order decides which reason is reported. When the deadline falls before the
            // step's own limit, `until` equals deadline_ and the deadline's text is chosen. Run
            // recognises the cancel and deadline texts by their wording.
            if (s_.cancelled) stop = Stop{Result::ConnectionError, "cancelled"};
            else if (now >= deadline_) stop = Stop{Result::ConnectionError, "the request took longer than its deadline of " + std::to_string(options_.deadline.count()) + " ms"};
            else if (now >= until) stop = Stop{Result::ConnectionError, timedOut};
            if (stop) {
                // The abort makes the operation complete early, and the loop then runs until its
                // handler has been called. The stop is returned even if the operation happened to
                // succeed in the meantime.
                abort();
                io_.restart();
                while (!finished && io_.run_one() > 0) {
                }
                return stop;
            }
            // `until - now` is positive here because the checks above have passed. The slice of at
            // most 20 ms sets how soon a cancel is noticed.
            io_.run_one_for(std::min<Clock::duration>(until - now, std::chrono::milliseconds(20)));
            if (io_.stopped()) io_.restart();
        }
        return std::nullopt;
    }

    detail::RequestState& s_;
    const RequestOptions& options_;
    Clock::time_point deadline_;
    // Members are destroyed in reverse order, so io_ has to stay declared before the socket that
    // uses it, and tcp_ and ssl_ before the TLS stream built on them.
    asio::io_context io_;
    asio::ip::tcp::socket tcp_;
    std::optional<asio::ssl::context> ssl_;
    std::optional<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
    std::array<char, 16384> chunk_{};
};

// Headers keep their order and their duplicates. Find ignores case and returns the first match, as
// a pointer into the vector that holds until the vector changes.
struct Head {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    const std::string* Find(std::string_view name) const {
        for (const auto& [k, v] : headers)
            if (Lower(k) == Lower(name)) return &v;
        return nullptr;
    }
};

std::string TrimSpaces(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
    return std::string(v);
}

// The status line and header lines of `text` (without the blank line).
std::optional<Stop> ParseHead(std::string_view text, const RequestOptions& o, Head& head) {
    std::size_t pos = text.find("\r\n");
    const std::string_view statusLine = text.substr(0, pos);
    // In "HTTP/1.1 200" the space is at index 8 and the code at 9 to 11, which makes 12 characters
    // the shortest valid line. The size test comes first so that the indexing stays in range. The
    // minor version is not checked.
    if (statusLine.size() < 12 || statusLine.substr(0, 7) != "HTTP/1." || statusLine[8] != ' ')
        return Stop{Result::ConnectionError, "the answer is not HTTP/1.x"};
    int status = 0;
    auto [end, ec] = std::from_chars(statusLine.data() + 9, statusLine.data() + 12, status);
    // The three characters must be digits to the last one. The lower bound also refuses "099" and
    // a negative value such as "-12", which from_chars would accept for an int.
    if (ec != std::errc{} || end != statusLine.data() + 12 || status < 100)
        return Stop{Result::ConnectionError, "the answer's status line is malformed"};
    head.status = status;
    // `pos` is the CRLF before the next line. For the last line the search gives npos, so the line
    // runs to the end of the text and the loop stops after it.
    while (pos != std::string_view::npos) {
        const std::size_t start = pos + 2;
        pos = text.find("\r\n", start);
        const std::string_view line = text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
        if (line.empty()) continue;
        if (head.headers.size() >= o.maxHeaderCount)
            return Stop{Result::DataProcessingError, "the response head has more than " + std::to_string(o.maxHeaderCount) + " header lines"};
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return Stop{Result::DataProcessingError, "a malformed header line in the response head"};
        head.headers.emplace_back(std::string(line.substr(0, colon)), TrimSpaces(line.substr(colon + 1)));
    }
    return std::nullopt;
}

// The whole text has to be a number that fits 64 bits. "12a" is refused in base 10 and is 298 in
// base 16; an empty text, a sign and a "0x" prefix are refused too.
std::optional<std::uint64_t> ParseNumber(std::string_view text, int base = 10) {
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, base);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Where the body goes: memory, or the request's file (hashed on the way).
class BodySink {
public:
    BodySink(detail::RequestState& s, const RequestOptions& o) : s_(s), o_(o) {}
    // Closes the file when Run leaves early with an error. After Finish the pointer is null and
    // nothing is closed twice.
    ~BodySink() {
        if (file_) std::fclose(file_);
    }
    bool Open(std::string& why) {
        if (o_.bodyFile.empty()) return true;
        // "wb" empties an existing file. Run opens the sink after the status and the announced
        // length have been accepted, so a redirect or an HTTP error leaves an existing file
        // untouched.
        file_ = std::fopen(o_.bodyFile.c_str(), "wb");
        if (!file_) why = "cannot write " + o_.bodyFile;
        return file_ != nullptr;
    }
    // False with the stop when the body goes past its bound or cannot be written.
    std::optional<Stop> Add(std::string_view bytes) {
        // Tested before anything is stored: with a bound of 100 and 90 bytes received, a piece of
        // 11 is refused whole.
        if (received_ + bytes.size() > o_.maxBodyBytes)
            return Stop{Result::DataProcessingError, "the body is longer than " + std::to_string(o_.maxBodyBytes) + " bytes"};
        if (file_) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
                return Stop{Result::DataProcessingError, "cannot write " + o_.bodyFile};
            sha_.Update(bytes.data(), bytes.size());
        } else {
            // Body() may be copying the string on another thread at this moment.
            std::lock_guard lock(s_.mutex);
            s_.body.append(bytes);
        }
        received_ += bytes.size();
        s_.received = received_;
        return std::nullopt;
    }
    std::optional<Stop> Finish() {
        if (!file_) return std::nullopt;
        // Writes are buffered, so a full disk may show up as late as this flush; the hash is
        // published after it has succeeded.
        const bool ok = std::fflush(file_) == 0;
        std::fclose(file_);
        file_ = nullptr;
        if (!ok) return Stop{Result::DataProcessingError, "cannot write " + o_.bodyFile};
        std::lock_guard lock(s_.mutex);
        s_.bodySha256 = sha_.FinishHex();
        return std::nullopt;
    }
    std::uint64_t Received() const { return received_; }

private:
    detail::RequestState& s_;
    const RequestOptions& o_;
    std::FILE* file_ = nullptr;
    Sha256 sha_;
    std::uint64_t received_ = 0;
};

// Reads the body after the head: `buffered` holds the bytes that came with it.
std::optional<Stop> ReadBody(Exchange& x, const Head& head, std::string buffered, BodySink& sink) {
    const std::string* te = head.Find("Transfer-Encoding");
    bool eof = false;
    // Chunked framing takes precedence over Content-Length for finding the end of the body. Run
    // still compares the total with the announced length when both headers are present.
    if (te && Lower(*te).find("chunked") != std::string::npos) {
        for (;;) {
            std::size_t line;
            while ((line = buffered.find("\r\n")) == std::string::npos) {
                // Bounds a size line that does not end. The search for CRLF comes before this test
                // and the end-of-stream test, so data already buffered is used first.
                if (buffered.size() > 1024) return Stop{Result::DataProcessingError, "a malformed chunk size"};
                if (eof) return Stop{Result::DataProcessingError, "the chunked body is cut"};
                if (auto stop = x.ReadSome(buffered, eof)) return stop;
            }
            std::string_view sizeText = std::string_view(buffered).substr(0, line);
            // A chunk size may carry extensions after a semicolon: "1a;name=x" is cut to "1a",
            // which is 26 bytes.
            sizeText = sizeText.substr(0, sizeText.find(';'));
            const auto size = ParseNumber(TrimSpaces(sizeText), 16);
            if (!size) return Stop{Result::DataProcessingError, "a malformed chunk size"};
            buffered.erase(0, line + 2);
            if (*size == 0) return std::nullopt;  // trailers are not read: the connection closes
            if (sink.Received() + *size > 0 && *size > std::numeric_limits<std::uint64_t>::max() - sink.Received())
                return Stop{Result::DataProcessingError, "a malformed chunk size"};
            std::uint64_t left = *size;
            while (left > 0) {
                if (buffered.empty()) {
                    if (eof) return Stop{Result::DataProcessingError, "the chunked body is cut"};
                    if (auto stop = x.ReadSome(buffered, eof)) return stop;
                    continue;
                }
                // A chunk can arrive in several reads, and one read can hold several chunks. For a
                // chunk of 10 with 4 bytes buffered, 4 are taken and 6 remain to be read; bytes
                // past the chunk stay in `buffered` for the next size line.
                const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffered.size()));
                if (auto stop = sink.Add(std::string_view(buffered).substr(0, take))) return stop;
                buffered.erase(0, take);
                left -= take;
            }
            // The CRLF after the data can be split across two reads, so both bytes are awaited
            // before comparing.
            while (buffered.size() < 2) {
                if (eof) return Stop{Result::DataProcessingError, "the chunked body is cut"};
                if (auto stop = x.ReadSome(buffered, eof)) return stop;
            }
            if (buffered.compare(0, 2, "\r\n") != 0) return Stop{Result::DataProcessingError, "a chunk does not end with CRLF"};
            buffered.erase(0, 2);
        }
    }
    std::optional<std::uint64_t> length;
    // Run has already refused a Content-Length that does not parse, so an empty `length` means
    // that the header is absent and the body lasts until the connection closes.
    if (const std::string* cl = head.Find("Content-Length")) length = ParseNumber(*cl);
    for (;;) {
        // Bytes past the announced length are dropped: with a length of 5 and 8 bytes buffered, 5
        // are kept. The subtraction cannot wrap, since this cut keeps the total at or below the
        // length.
        if (length && buffered.size() > *length - sink.Received()) buffered.resize(static_cast<std::size_t>(*length - sink.Received()));
        if (!buffered.empty()) {
            if (auto stop = sink.Add(buffered)) return stop;
            buffered.clear();
        }
        // Tested before reading, so a body of length 0, or one that came whole with the head, does
        // not wait for more bytes.
        if (length && sink.Received() == *length) return std::nullopt;
        if (eof) return std::nullopt;  // the caller compares with the announced length
        if (auto stop = x.ReadSome(buffered, eof)) return stop;
    }
}

// One request, on its worker thread: every hop, every check, exactly one Finish.
void Run(detail::RequestState& s, Url url, const RequestOptions& options, const ClientSettings& settings) {
    // Fixed once before the first hop, so redirects share one deadline and do not extend it.
    const Clock::time_point deadline = Clock::now() + options.deadline;
    for (int hop = 0;; ++hop) {
        if (s.cancelled) return s.Finish(Result::ConnectionError, "cancelled");
        {
            // Clears what the previous hop left, so that a redirect's status is not taken for the
            // next server's.
            std::lock_guard lock(s.mutex);
            s.finalUrl = url.Origin() + url.target;
            s.body.clear();
            s.expected.reset();
            s.status = 0;
        }
        s.received = 0;
        // A new connection for each hop, closed when the pass ends; this matches the "Connection:
        // close" in the request.
        Exchange x(s, options, deadline);
        if (auto stop = x.Connect(url, settings)) return s.Finish(stop->result, stop->why);
        const bool v6 = url.host.find(':') != std::string::npos;
        std::string host = v6 ? "[" + url.host + "]" : url.host;
        // The port goes into the Host header when it is not the scheme's default:
        // "example.com:8080", but plain "example.com" for https on 443.
        if (url.port != (url.Https() ? 443 : 80)) host += ":" + std::to_string(url.port);
        // "identity" asks for uncompressed bytes, since nothing here decompresses. "Connection:
        // close" lets the end of the stream mark the end of a body without a length.
        const std::string request = "GET " + url.target + " HTTP/1.1\r\nHost: " + host +
                                    "\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n";
        if (auto stop = x.WriteAll(request)) return s.Finish(stop->result, stop->why);

        // The head, bounded before it is parsed.
        std::string buffered;
        std::size_t end = std::string::npos;
        bool eof = false;
        while ((end = buffered.find("\r\n\r\n")) == std::string::npos) {
            if (buffered.size() > options.maxHeadBytes)
                return s.Finish(Result::DataProcessingError, "the response head is longer than " + std::to_string(options.maxHeadBytes) + " bytes");
            if (eof) return s.Finish(Result::ConnectionError, buffered.empty() ? "the server closed the connection without an answer" : "the response head is cut");
            if (auto stop = x.ReadSome(buffered, eof)) return s.Finish(stop->result, stop->why);
        }
        // One read may bring up to 16384 bytes, so the blank line can turn up beyond the bound
        // before the test in the loop has run. With a bound of 8000, a first read holding a head
        // of 11000 bytes is caught here.
        if (end > options.maxHeadBytes)
            return s.Finish(Result::DataProcessingError, "the response head is longer than " + std::to_string(options.maxHeadBytes) + " bytes");
        Head head;
        if (auto stop = ParseHead(std::string_view(buffered).substr(0, end), options, head)) return s.Finish(stop->result, stop->why);
        // Skips the four bytes of the blank line; what remains is the start of the body. ParseHead
        // has copied its strings, so the erase does not affect `head`.
        buffered.erase(0, end + 4);
        {
            std::lock_guard lock(s.mutex);
            s.status = head.status;
        }
        // A redirect status without a Location falls through to the status check below and ends as
        // ProtocolError.
        if (IsRedirect(head.status) && head.Find("Location")) {
            // The redirect's own body is not read.
            if (hop >= options.maxRedirects)
                return s.Finish(Result::ConnectionError, "more than " + std::to_string(options.maxRedirects) + " redirects");
            std::string why;
            auto next = ResolveLocation(url, *head.Find("Location"), &why);
            if (!next) return s.Finish(Result::ConnectionError, "bad redirect: " + why);
            if (auto refused = CheckRedirect(url, *next, settings)) return s.Finish(Result::ConnectionError, *refused);
            url = *next;
            continue;
        }
        if (head.status >= 400 || head.status < 200 || IsRedirect(head.status))
            return s.Finish(Result::ProtocolError, "HTTP status " + std::to_string(head.status));
        std::optional<std::uint64_t> expected;
        if (const std::string* cl = head.Find("Content-Length")) {
            expected = ParseNumber(*cl);
            if (!expected) return s.Finish(Result::DataProcessingError, "the Content-Length \"" + *cl + "\" is not a number");
            std::lock_guard lock(s.mutex);
            // Published before the body is read, so a caller can show Received() against
            // Expected() meanwhile.
            s.expected = expected;
        }
        if (expected && *expected > options.maxBodyBytes)
            return s.Finish(Result::DataProcessingError, "the body is longer than " + std::to_string(options.maxBodyBytes) + " bytes");
        BodySink sink(s, options);
        std::string why;
        if (!sink.Open(why)) return s.Finish(Result::DataProcessingError, why);
        // A 204 has no body; without a length ReadBody would wait for the connection to close.
        if (head.status != 204) {
            if (auto stop = ReadBody(x, head, std::move(buffered), sink)) {
                // Once the head has arrived, a lost or stalled connection counts as
                // DataProcessingError. A cancel and the deadline keep ConnectionError and are told
                // apart by their text, so these strings have to match the ones made in
                // Exchange::Wait.
                if (stop->result == Result::ConnectionError && stop->why != "cancelled" && stop->why.rfind("the request took", 0) != 0) {
                    // The head arrived, the body did not: cut, or stalled past the read time-out.
                    std::string text = "reading the body failed (" + stop->why + ") after " + std::to_string(sink.Received()) + " bytes";
                    if (expected) text += " of " + std::to_string(*expected);
                    return s.Finish(Result::DataProcessingError, text);
                }
                return s.Finish(stop->result, stop->why);
            }
        }
        if (auto stop = sink.Finish()) return s.Finish(stop->result, stop->why);
        // ReadBody returns without a stop when the stream ends before the announced length, and
        // that case is caught here.
        if (expected && *expected != sink.Received()) {
            if (sink.Received() < *expected)
                return s.Finish(Result::DataProcessingError, "reading the body failed (the connection closed) after " + std::to_string(sink.Received()) +
                                                                  " bytes of " + std::to_string(*expected));
            // More bytes than announced can come from a chunked body that also had a
            // Content-Length; the plain path cuts the surplus.
            return s.Finish(Result::DataProcessingError, "the body has " + std::to_string(sink.Received()) + " bytes, announced " + std::to_string(*expected));
        }
        return s.Finish(Result::Success, "");
    }
}

}  // namespace

HttpClient::HttpClient(ClientSettings settings) : settings_(std::move(settings)) {}

// Cancels the requests before joining the first thread, so that they wind down side by side
// instead of one after another. Callbacks not yet delivered by Poll are not called.
HttpClient::~HttpClient() {
    for (auto& job : jobs_) job->request.Cancel();
    for (auto& job : jobs_)
        if (job->thread.joinable()) job->thread.join();
}

HttpRequest HttpClient::Get(std::string_view url, RequestOptions options) { return Get(url, options, nullptr); }

// A URL that fails the checks finishes its state at once and starts no thread. Its job is queued
// all the same, so the callback comes from Poll as for other requests and not from inside Get.
HttpRequest HttpClient::Get(std::string_view url, RequestOptions options,
                            std::function<void(const HttpRequest&)> onDone) {
    auto state = std::make_shared<detail::RequestState>();
    HttpRequest request(state);
    auto job = std::make_unique<Job>();
    job->request = request;
    job->onDone = std::move(onDone);
    std::string why;
    auto parsed = ParseUrl(url, &why);
    if (!parsed) {
        state->Finish(Result::ConnectionError, "bad URL: " + why);
    } else if (auto refused = CheckAllowed(*parsed, settings_)) {
        state->Finish(Result::ConnectionError, *refused);
    } else {
        // Captured by value because Run keeps references to the options and settings; the copies
        // live in the thread's own function object, and the shared pointer keeps the state alive
        // even if the handles are gone.
        job->thread = std::thread([state, u = *parsed, options, settings = settings_] {
            // An exception that leaves a thread's function ends the whole process, so it becomes a
            // failed result here.
            try {
                Run(*state, u, options, settings);
            } catch (const std::exception& e) {
                state->Finish(Result::ConnectionError, std::string("request failed: ") + e.what());
            }
        });
    }
    if (request.Done() && !request.Error().empty()) {
        // The query is left out of the log: it may carry a token.
        const std::string_view shown = url.substr(0, url.find('?'));
        rk::Log::Warning("{}{}: {}", rk::Log::Prefix("HttpClient", "Get"), std::string(shown), request.Error());
    }
    // jobs_ has no lock, so Get, Poll and Pending have to be called from one thread or be
    // serialised by the caller.
    jobs_.push_back(std::move(job));
    return request;
}

void HttpClient::Poll() {
    // Callbacks may start new requests, so finished jobs are taken out first.
    std::vector<std::unique_ptr<Job>> finished;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if ((*it)->request.Done()) {
            finished.push_back(std::move(*it));
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& job : finished) {
        // The result is already set, so the worker has next to nothing left to do and the join is
        // short. A refused URL has no thread to join.
        if (job->thread.joinable()) job->thread.join();
        if (job->onDone) {
            // Caught for each job, so that a callback that throws does not keep the remaining ones
            // from being called.
            try {
                job->onDone(job->request);
            } catch (const std::exception& e) {
                rk::Log::Error("{}a completion callback raised: {}", rk::Log::Prefix("HttpClient", "Poll"), e.what());
            }
        }
    }
}

// Counts the requests Poll has not yet taken out, including finished ones whose callback is still
// to come.
std::size_t HttpClient::Pending() const { return jobs_.size(); }

}  // namespace http
