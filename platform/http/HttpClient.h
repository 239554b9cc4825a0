#pragma once
// HTTP GET on worker threads, polled from the main thread.
//
//   http::HttpClient client;                       // settings: which hosts may use plain http
//   http::HttpRequest req = client.Get("http://127.0.0.1:8080/doc.json", {});
//   ... each frame: if (req.Done()) { req.Result(), req.Status(), req.Body() }
//
// Every request ends with exactly one result; nothing throws out of a request. The client speaks
// HTTP/1.1 itself over asio (TLS through OpenSSL), so that every limit holds: the connect and
// read time-outs, a deadline for the whole request, a bound on the response head and on the
// body. A request runs on its own worker thread; the handle only reads the shared state (under a lock), so it may be
// polled at any time. Cancel() ends a running request (its socket is shut) with a
// ConnectionError "cancelled". Destroying the client cancels every running request and joins
// its thread. Redirects are followed here, not by the library, so that every hop is checked.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace http {

enum class Result {
    InProgress,
    Success,
    ConnectionError,      // no connection, time-out, refused by the rules, cancelled
    ProtocolError,        // the server answered with an error status (Status() holds it)
    DataProcessingError,  // the body is cut, longer than allowed, or shorter than announced
};

std::string_view ResultName(Result result);

struct RequestOptions {
    std::chrono::milliseconds connectTimeout{10000};
    // The longest wait for the next bytes of the answer.
    std::chrono::milliseconds readTimeout{10000};
    // The whole request, every redirect included: past it the request ends (ConnectionError),
    // however steadily the server trickles bytes.
    std::chrono::milliseconds deadline{30000};
    // Bodies above this are refused (DataProcessingError) as soon as it is known.
    std::uint64_t maxBodyBytes = 1u << 20;  // 1 MiB, the documents' cap
    // The response head (status line and header lines): past either bound, DataProcessingError.
    std::size_t maxHeadBytes = 64 * 1024;
    std::size_t maxHeaderCount = 100;
    int maxRedirects = 5;
    // When set, the body is written to this file (created or truncated) as it arrives, hashed on
    // the way (BodySha256()), and Body() stays empty: a large download is never held in memory.
    // The file holds what arrived, whatever the result; the caller keeps or removes it.
    std::string bodyFile;
};

// The whole-request deadline for a download of `bytes`: 30 s and one more second for every
// 256 KiB, the slowest steady link the content update waits for.
std::chrono::milliseconds DeadlineFor(std::uint64_t bytes);

struct ClientSettings {
    // Hosts that may be reached over plain http (compared case-insensitively). Every other host
    // is https only.
    std::vector<std::string> plainHttpHosts = {"127.0.0.1", "localhost", "::1"};
    // A CA bundle file for https; empty uses the system's default certificate store.
    std::string caCertFile;
};

struct Url {
    std::string scheme;  // "http" or "https"
    std::string host;
    int port = 0;
    std::string target;  // path and query, at least "/"

    bool Https() const { return scheme == "https"; }
    // "scheme://host:port" (IPv6 hosts bracketed).
    std::string Origin() const;
};

// Parses an absolute http(s) URL; no value (and `why`) when it is not one.
std::optional<Url> ParseUrl(std::string_view text, std::string* why = nullptr);
// Resolves a redirect's Location against the URL it came from (absolute, "//host/..." or "/path").
std::optional<Url> ResolveLocation(const Url& from, std::string_view location, std::string* why = nullptr);
// Why a request to `url` is refused by the settings (plain http to a host not allowed), or nothing.
std::optional<std::string> CheckAllowed(const Url& url, const ClientSettings& settings);
// Why a redirect from `from` to `to` is refused (https to http; or the target not allowed).
std::optional<std::string> CheckRedirect(const Url& from, const Url& to, const ClientSettings& settings);

namespace detail {
struct RequestState;
}

// The handle of one request. Cheap to copy; every copy sees the same request.
class HttpRequest {
public:
    HttpRequest() = default;

    bool Valid() const { return state_ != nullptr; }
    bool Done() const;
    Result GetResult() const;
    int Status() const;          // the last HTTP status seen, 0 before any
    std::string Error() const;   // empty on success
    std::string Body() const;    // the body so far (the whole body once done with Success)
    // With RequestOptions::bodyFile: the SHA-256 (lower-case hex) of the bytes written, once done.
    std::string BodySha256() const;
    std::uint64_t Received() const;
    // The announced body length, none when the server did not announce one.
    std::optional<std::uint64_t> Expected() const;
    std::string FinalUrl() const;
    void Cancel();
    // Blocks until done (tests and tools only; the frame loop polls Done()).
    bool Wait(std::chrono::milliseconds timeout) const;

private:
    friend class HttpClient;
    explicit HttpRequest(std::shared_ptr<detail::RequestState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RequestState> state_;
};

class HttpClient {
public:
    explicit HttpClient(ClientSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const ClientSettings& Settings() const { return settings_; }

    // Starts a GET. A bad or refused URL gives a request that is already done with its result.
    HttpRequest Get(std::string_view url, RequestOptions options = {});
    // The same, and `onDone` runs inside Poll() on the polling thread once the request is done.
    HttpRequest Get(std::string_view url, RequestOptions options, std::function<void(const HttpRequest&)> onDone);

    // Main thread, once per frame: runs the completion callbacks of finished requests and joins
    // their threads.
    void Poll();
    // Requests started and not yet reaped by Poll().
    std::size_t Pending() const;

private:
    struct Job {
        HttpRequest request;
        std::function<void(const HttpRequest&)> onDone;
        std::thread thread;
    };
    ClientSettings settings_;
    std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace http
