#include "platform/http/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <condition_variable>

#include "platform/base/Log.h"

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

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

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
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            Fail(why, "the URL holds a control character or a space");
            return std::nullopt;
        }
    }
    std::string_view rest = text.substr(sep + 3);
    const std::size_t pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view target = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
    if (authority.find('@') != std::string_view::npos) {
        Fail(why, "user information in the URL is not accepted");
        return std::nullopt;
    }
    std::string_view portText;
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
    if (!portText.empty()) {
        int port = 0;
        auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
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
        base = base.substr(0, base.rfind('/') + 1);
        return ParseUrl(from.Origin() + base + std::string(location), why);
    }
    return ParseUrl(from.Origin() + std::string(location), why);
}

std::optional<std::string> CheckAllowed(const Url& url, const ClientSettings& settings) {
    if (url.Https()) return std::nullopt;
    for (const std::string& host : settings.plainHttpHosts)
        if (Lower(host) == url.host) return std::nullopt;
    return "plain http to \"" + url.host + "\" is not allowed (https only)";
}

std::optional<std::string> CheckRedirect(const Url& from, const Url& to, const ClientSettings& settings) {
    if (from.Https() && !to.Https()) return "a redirect from https to http (" + to.Origin() + ") is refused";
    return CheckAllowed(to, settings);
}

namespace detail {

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
    std::atomic<std::uint64_t> received{0};
    std::atomic<bool> cancelled{false};
    httplib::ClientImpl* active = nullptr;  // the connection in use, for Cancel()

    void Finish(Result r, std::string why) {
        {
            std::lock_guard lock(mutex);
            if (done) return;
            result = r;
            error = std::move(why);
            done = true;
        }
        doneChanged.notify_all();
    }
};

}  // namespace detail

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
std::string HttpRequest::Body() const {
    if (!state_) return {};
    std::lock_guard lock(state_->mutex);
    return state_->body;
}
std::uint64_t HttpRequest::Received() const { return state_ ? state_->received.load() : 0; }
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
    if (!state_) return;
    state_->cancelled = true;
    std::lock_guard lock(state_->mutex);
    if (state_->active) state_->active->stop();
}
bool HttpRequest::Wait(std::chrono::milliseconds timeout) const {
    if (!state_) return true;
    std::unique_lock lock(state_->mutex);
    return state_->doneChanged.wait_for(lock, timeout, [&] { return state_->done; });
}

namespace {

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// One request, on its worker thread: every hop, every check, exactly one Finish.
void Run(detail::RequestState& s, Url url, const RequestOptions& options, const ClientSettings& settings) {
    for (int hop = 0;; ++hop) {
        if (s.cancelled) return s.Finish(Result::ConnectionError, "cancelled");
        std::unique_ptr<httplib::ClientImpl> cli;
        if (url.Https()) {
            auto ssl = std::make_unique<httplib::SSLClient>(url.host, url.port);
            ssl->enable_server_certificate_verification(true);
            if (!settings.caCertFile.empty()) ssl->set_ca_cert_path(settings.caCertFile.c_str());
            cli = std::move(ssl);
        } else {
            cli = std::make_unique<httplib::ClientImpl>(url.host, url.port);
        }
        cli->set_connection_timeout(options.connectTimeout);
        cli->set_read_timeout(options.readTimeout);
        cli->set_write_timeout(options.readTimeout);
        cli->set_follow_location(false);
        cli->set_keep_alive(false);
        cli->set_decompress(false);  // the body's bytes are the wire's bytes; no Accept-Encoding
        {
            std::lock_guard lock(s.mutex);
            s.active = cli.get();
            s.finalUrl = url.Origin() + url.target;
            s.body.clear();
            s.expected.reset();
            s.status = 0;
        }
        s.received = 0;
        if (s.cancelled) {
            std::lock_guard lock(s.mutex);
            s.active = nullptr;
            break;
        }

        int status = 0;
        std::string location;
        bool redirect = false;
        bool tooBig = false;
        std::optional<std::uint64_t> expected;
        std::string body;
        httplib::Result res = cli->Get(
            url.target, httplib::Headers{},
            [&](const httplib::Response& r) {
                status = r.status;
                {
                    std::lock_guard lock(s.mutex);
                    s.status = r.status;
                }
                if (IsRedirect(r.status) && r.has_header("Location")) {
                    redirect = true;
                    location = r.get_header_value("Location");
                    return false;  // the redirect's own body is not read
                }
                if (r.has_header("Content-Length")) {
                    const std::string text = r.get_header_value("Content-Length");
                    std::uint64_t n = 0;
                    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
                    if (ec == std::errc{} && end == text.data() + text.size()) {
                        expected = n;
                        std::lock_guard lock(s.mutex);
                        s.expected = n;
                    }
                    if (expected && *expected > options.maxBodyBytes) {
                        tooBig = true;
                        return false;
                    }
                }
                return !s.cancelled.load();
            },
            [&](const char* data, std::size_t length) {
                if (s.cancelled) return false;
                if (body.size() + length > options.maxBodyBytes) {
                    tooBig = true;
                    return false;
                }
                body.append(data, length);
                s.received = body.size();
                return true;
            });
        {
            std::lock_guard lock(s.mutex);
            s.active = nullptr;
            s.body = body;
        }
        if (redirect) {
            if (hop >= options.maxRedirects)
                return s.Finish(Result::ConnectionError,
                                "more than " + std::to_string(options.maxRedirects) + " redirects");
            std::string why;
            auto next = ResolveLocation(url, location, &why);
            if (!next) return s.Finish(Result::ConnectionError, "bad redirect: " + why);
            if (auto refused = CheckRedirect(url, *next, settings)) return s.Finish(Result::ConnectionError, *refused);
            url = *next;
            continue;
        }
        if (s.cancelled) return s.Finish(Result::ConnectionError, "cancelled");
        if (tooBig)
            return s.Finish(Result::DataProcessingError,
                            "the body is longer than " + std::to_string(options.maxBodyBytes) + " bytes");
        if (!res) {
            if (status != 0) {
                // The head arrived, the body did not: cut, or stalled past the read time-out.
                std::string why = "reading the body failed (" + httplib::to_string(res.error()) + ") after " +
                                  std::to_string(body.size()) + " bytes";
                if (expected) why += " of " + std::to_string(*expected);
                return s.Finish(Result::DataProcessingError, why);
            }
            return s.Finish(Result::ConnectionError, httplib::to_string(res.error()));
        }
        if (status >= 400 || status < 200 || IsRedirect(status))
            return s.Finish(Result::ProtocolError, "HTTP status " + std::to_string(status));
        if (expected && *expected != body.size())
            return s.Finish(Result::DataProcessingError, "the body has " + std::to_string(body.size()) +
                                                              " bytes, announced " + std::to_string(*expected));
        return s.Finish(Result::Success, "");
    }
    s.Finish(Result::ConnectionError, "cancelled");
}

}  // namespace

HttpClient::HttpClient(ClientSettings settings) : settings_(std::move(settings)) {}

HttpClient::~HttpClient() {
    for (auto& job : jobs_) job->request.Cancel();
    for (auto& job : jobs_)
        if (job->thread.joinable()) job->thread.join();
}

HttpRequest HttpClient::Get(std::string_view url, RequestOptions options) { return Get(url, options, nullptr); }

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
        job->thread = std::thread([state, u = *parsed, options, settings = settings_] {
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
        if (job->thread.joinable()) job->thread.join();
        if (job->onDone) {
            try {
                job->onDone(job->request);
            } catch (const std::exception& e) {
                rk::Log::Error("{}a completion callback raised: {}", rk::Log::Prefix("HttpClient", "Poll"), e.what());
            }
        }
    }
}

std::size_t HttpClient::Pending() const { return jobs_.size(); }

}  // namespace http
