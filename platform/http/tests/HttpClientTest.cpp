#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <asio.hpp>
#include <atomic>
#include <filesystem>
#include <functional>

#include "platform/http/Sha256.h"
#include "tests/support/FakeHttpServer.h"

namespace {

using namespace std::chrono_literals;
using http::Result;
using rk::testing::FakeHttpServer;

// Waits first and polls second, so that the completion is already there for Poll to deliver. A
// wait that times out marks the test as failed but does not stop it.
http::HttpRequest Finish(http::HttpClient& client, http::HttpRequest r) {
    EXPECT_TRUE(r.Wait(20s));
    client.Poll();
    return r;
}

// A port on 127.0.0.1 with nothing listening (bound, then closed).
int RefusedPort() {
    asio::io_context io;
    // Port 0 lets the system pick a free port. The acceptor closes when the function returns,
    // which leaves the number without a listener.
    asio::ip::tcp::acceptor a(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

// A server written by hand for answers the test server cannot give: it accepts connections on
// 127.0.0.1, reads the request and runs `answer` on the socket until that returns.
class RawHttpServer {
public:
    using Answer = std::function<void(asio::ip::tcp::socket&)>;
    // The acceptor is bound and listening before the thread starts, so Url works at once and an
    // early connection waits in the queue. The thread starts in the body, after the members it
    // uses have been initialised.
    explicit RawHttpServer(Answer answer)
        : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), answer_(std::move(answer)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                // A new socket per round: leaving the round destroys it and closes the connection,
                // which ends the answer for the client. Connections are served one after another.
                asio::ip::tcp::socket socket(io_);
                asio::error_code ec;
                acceptor_.accept(socket, ec);
                if (ec || stop_) return;
                std::array<char, 4096> buf{};
                // One read is enough because the bytes are not looked at; the answer does not
                // depend on the request.
                socket.read_some(asio::buffer(buf), ec);
                if (!ec) answer_(socket);
            }
        });
    }
    ~RawHttpServer() {
        // The order matters. The connection below wakes a thread blocked in accept, and `stop_`
        // must already be set by then: otherwise the thread would try to read from `poke`, which
        // stays open and silent while join waits for that same thread. A running answer has to
        // return before join can.
        stop_ = true;
        asio::error_code ec;
        asio::ip::tcp::socket poke(io_);
        poke.connect(acceptor_.local_endpoint(), ec);
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + path; }

private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    Answer answer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Writes `text` repeatedly (a pause between the writes) until the client goes or the server stops.
RawHttpServer::Answer Endless(std::string first, std::string text, std::chrono::milliseconds pause) {
    // Captures copies, since the server calls the function long after Endless has returned. With
    // an empty `text` and no pause the loop sends nothing more and soon runs out, so the answer is
    // just `first`.
    return [first, text, pause](asio::ip::tcp::socket& socket) {
        asio::error_code ec;
        asio::write(socket, asio::buffer(first), ec);
        for (int i = 0; i < 100000 && !ec; ++i) {
            asio::write(socket, asio::buffer(text), ec);
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
    };
}

TEST(HttpClient, ResultsTable) {
    FakeHttpServer server;
    server.Serve("/ok", "hello");
    server.SetStatus("/missing", 404);
    server.SetStatus("/broken", 500);
    server.Serve("/slow", "late");
    server.SetDelay("/slow", 1500ms);
    server.Serve("/big", std::string(2000, 'x'));
    server.Serve("/cut", std::string(1000, 'c'));
    server.CutBodyAfter("/cut", 100);
    server.Redirect("/loop", "/loop");
    server.Redirect("/hop", "/ok");
    server.Redirect("/away", "http://example.invalid/x");

    // `status` is 0 where the request ends before a response head was accepted. `body` is compared
    // for Success rows, and `errorFragment` is searched for in the error text of the others.
    struct Row {
        const char* name;
        std::string url;
        http::RequestOptions options;
        Result result;
        int status;
        std::string body;
        std::string errorFragment;
    };
    http::RequestOptions shortRead;
    shortRead.readTimeout = 300ms;
    http::RequestOptions smallCap;
    smallCap.maxBodyBytes = 1000;
    const std::string refused = "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/x";
    // A body of one byte every 100 ms: each read is in time, the whole request is not.
    server.Serve("/trickle", std::string(100, 't'));
    // 100 bytes at one per 100 ms would take about 10 s, so the deadline of 700 ms ends the
    // request while the body is still arriving.
    server.SetSlowBody("/trickle", 1, 100ms);
    http::RequestOptions shortDeadline;
    shortDeadline.deadline = 700ms;
    // Each filler line is 1012 bytes, so the head passes 65536 bytes at the 65th line. That is
    // below the limit of 100 header lines, so this row meets the byte limit and not the line
    // limit.
    RawHttpServer endlessHead(Endless("HTTP/1.1 200 OK\r\n", "X-Filler: " + std::string(1000, 'f') + "\r\n", 0ms));
    std::string manyHeaders = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n";
    // With Content-Length these are 151 header lines in less than 2 KiB, so here the line limit is
    // met and not the byte limit.
    for (int i = 0; i < 150; ++i) manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
    RawHttpServer countedHead(Endless(manyHeaders + "\r\nok", "", 0ms));
    RawHttpServer tricklingHead(Endless("HTTP/1.1 200 OK\r\n", "X", 100ms));
    // Two chunks of 5 and 6 bytes, then the closing chunk of size 0. The ";x=1" after the second
    // size is a chunk extension, which must not end up in the body.
    RawHttpServer chunked(Endless("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=1\r\n world\r\n0\r\n\r\n", "", 0ms));
    const std::vector<Row> rows = {
        {"200", server.Url("/ok"), {}, Result::Success, 200, "hello", ""},
        {"404", server.Url("/missing"), {}, Result::ProtocolError, 404, "", "404"},
        {"500", server.Url("/broken"), {}, Result::ProtocolError, 500, "", "500"},
        {"refused port", refused, {}, Result::ConnectionError, 0, "", "Connection"},
        {"read time-out", server.Url("/slow"), shortRead, Result::ConnectionError, 0, "", "Read"},
        {"oversize", server.Url("/big"), smallCap, Result::DataProcessingError, 200, "", "longer than 1000"},
        {"cut body", server.Url("/cut"), {}, Result::DataProcessingError, 200, "", "after 100 bytes of 1000"},
        {"redirect followed", server.Url("/hop"), {}, Result::Success, 200, "hello", ""},
        {"redirect loop", server.Url("/loop"), {}, Result::ConnectionError, 302, "", "more than 5 redirects"},
        {"redirect to a host not allowed plain http", server.Url("/away"), {}, Result::ConnectionError, 302, "",
         "not allowed"},
        {"plain http to a host not allowed", "http://example.invalid/doc", {}, Result::ConnectionError, 0, "",
         "not allowed"},
        {"bad URL", "ftp://127.0.0.1/x", {}, Result::ConnectionError, 0, "", "bad URL"},
        {"no host", "http:///x", {}, Result::ConnectionError, 0, "", "no host"},
        {"bad port", "http://127.0.0.1:99999/x", {}, Result::ConnectionError, 0, "", "port"},
        {"trickling body past the deadline", server.Url("/trickle"), shortDeadline, Result::ConnectionError, 200, "", "deadline of 700 ms"},
        {"trickling head past the deadline", tricklingHead.Url("/x"), shortDeadline, Result::ConnectionError, 0, "", "deadline"},
        {"endless head", endlessHead.Url("/x"), {}, Result::DataProcessingError, 0, "", "head is longer than 65536 bytes"},
        {"too many header lines", countedHead.Url("/x"), {}, Result::DataProcessingError, 0, "", "more than 100 header lines"},
        {"chunked body", chunked.Url("/x"), {}, Result::Success, 200, "hello world", ""},
    };
    // One client serves all rows, so a failed request must leave it usable for the next one.
    http::HttpClient client;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        http::HttpRequest r = Finish(client, client.Get(row.url, row.options));
        EXPECT_TRUE(r.Done());
        EXPECT_EQ(r.GetResult(), row.result) << http::ResultName(r.GetResult()) << " " << r.Error();
        EXPECT_EQ(r.Status(), row.status);
        if (row.result == Result::Success) {
            EXPECT_EQ(r.Body(), row.body);
            EXPECT_EQ(r.Error(), "");
        } else {
            EXPECT_NE(r.Error().find(row.errorFragment), std::string::npos) << r.Error();
        }
    }
    EXPECT_EQ(server.RequestCount("/loop"), 6u);  // the first and five redirects
    // Nothing may stay pending once each request has ended and been polled.
    EXPECT_EQ(client.Pending(), 0u);
}

// A large body written to a file: hashed on the way, never held in memory.
TEST(HttpClient, BodyFileKeepsPeakMemoryBounded) {
    constexpr std::size_t kBytes = 48u << 20;
    // Declared before `server`, whose thread reads it by reference, so it is destroyed after that
    // thread has been joined.
    std::string body(kBytes, '\0');
    // A varying pattern, so that lost or reordered pieces would change the digest, which a body of
    // equal bytes could hide.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7919 >> 8);
    const std::string digest = http::Sha256Hex(body);
    // Served from the one copy (the test server would copy the body per request).
    RawHttpServer server([&body](asio::ip::tcp::socket& socket) {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        asio::error_code ec;
        asio::write(socket, asio::buffer(head), ec);
        asio::write(socket, asio::buffer(body), ec);
    });
    const std::string path = ::testing::TempDir() + "http-body-file.bin";
    http::RequestOptions options;
    // The limit equals the body's size, which shows that a body of exactly the maximum is
    // accepted.
    options.maxBodyBytes = kBytes;
    options.bodyFile = path;
    http::HttpClient client;
    // The body is already in memory here and counts in this first peak. The peak cannot fall, so
    // the difference is what the download itself added, and the bound of 16 MiB is a third of the
    // 48 MiB body.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    http::HttpRequest r = Finish(client, client.Get(server.Url("/bundle"), options));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    ASSERT_EQ(r.GetResult(), Result::Success) << r.Error();
    EXPECT_EQ(r.Body(), "");
    EXPECT_EQ(r.Received(), kBytes);
    EXPECT_EQ(r.BodySha256(), digest);
    EXPECT_EQ(std::filesystem::file_size(path), kBytes);
    // ru_maxrss is the peak in KiB: the download adds far less than the body's size.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024);
    std::filesystem::remove(path);
}

TEST(HttpClient, ProgressAndCompletionCallbackOnPoll) {
    FakeHttpServer server;
    server.Serve("/file", std::string(4000, 'a'));
    // Four pieces of 1000 bytes, 100 ms apart, leave time for the loop below, which looks about
    // every 10 ms, to see a count between 0 and 4000.
    server.SetSlowBody("/file", 1000, 100ms);
    http::HttpClient client;
    int calls = 0;
    http::HttpRequest r = client.Get(server.Url("/file"), {}, [&](const http::HttpRequest& done) {
        ++calls;
        EXPECT_EQ(done.GetResult(), Result::Success);
    });
    std::vector<std::uint64_t> seen;
    // Waits without calling Poll: the transfer moves on by itself, and Done turns true before the
    // callback has run.
    while (!r.Done()) {
        seen.push_back(r.Received());
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(calls, 0);  // only Poll runs callbacks
    client.Poll();
    // The second Poll must not run the callback again, so `calls` stays at 1.
    client.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.Received(), 4000u);
    EXPECT_EQ(r.Expected(), std::optional<std::uint64_t>(4000));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](auto n) { return n > 0 && n < 4000; }), 0);
}

TEST(HttpClient, CancelAndDestructionEndRunningRequests) {
    FakeHttpServer server;
    server.Serve("/stall", "x");
    server.SetDelay("/stall", 5000ms);
    // Declared outside the block so that the handle outlives its client; its result must still be
    // readable afterwards.
    http::HttpRequest kept;
    {
        http::HttpClient client;
        http::HttpRequest r = client.Get(server.Url("/stall"));
        std::this_thread::sleep_for(100ms);
        r.Cancel();
        // The server holds its answer for 5 s, so a wait that succeeds within 3 s shows that
        // Cancel ended the request.
        ASSERT_TRUE(r.Wait(3s));
        EXPECT_EQ(r.GetResult(), Result::ConnectionError);
        EXPECT_NE(r.Error().find("cancel"), std::string::npos) << r.Error();
        kept = client.Get(server.Url("/stall"));
        std::this_thread::sleep_for(50ms);
        // the client ends here: the running request is cancelled and joined
    }
    EXPECT_TRUE(kept.Done());
    EXPECT_EQ(kept.GetResult(), Result::ConnectionError);
}

TEST(HttpClient, UrlAndRedirectRules) {
    std::string why;
    // Scheme and host come back in lower case, the query stays in the target and the fragment is
    // dropped.
    auto u = http::ParseUrl("HTTPS://Example.com:8443/a/b?q=1#frag", &why);
    ASSERT_TRUE(u) << why;
    EXPECT_EQ(u->scheme, "https");
    EXPECT_EQ(u->host, "example.com");
    EXPECT_EQ(u->port, 8443);
    EXPECT_EQ(u->target, "/a/b?q=1");
    EXPECT_EQ(http::ParseUrl("http://[::1]/x")->host, "::1");
    EXPECT_FALSE(http::ParseUrl("http://user@host/x"));
    EXPECT_FALSE(http::ParseUrl("http://host/a b"));

    http::ClientSettings settings;
    const http::Url secure = *http::ParseUrl("https://cdn.example.com/a/b.json");
    // A relative location replaces the last segment of the path, so "c.json" against /a/b.json
    // gives /a/c.json. One that starts with "//" keeps only the scheme, and Origin writes out the
    // default port.
    EXPECT_EQ(http::ResolveLocation(secure, "c.json")->target, "/a/c.json");
    EXPECT_EQ(http::ResolveLocation(secure, "//other.example.com/x")->Origin(), "https://other.example.com:443");
    // CheckRedirect and CheckAllowed return the reason for a refusal, so an empty result,
    // EXPECT_FALSE below, means allowed.
    auto down = http::CheckRedirect(secure, *http::ParseUrl("http://127.0.0.1/x"), settings);
    ASSERT_TRUE(down);  // https to http is refused even to an allowed host
    EXPECT_NE(down->find("https to http"), std::string::npos);
    EXPECT_FALSE(http::CheckRedirect(secure, *http::ParseUrl("https://other.example.com/x"), settings));
    EXPECT_TRUE(http::CheckAllowed(*http::ParseUrl("http://cdn.example.com/x"), settings));
    EXPECT_FALSE(http::CheckAllowed(*http::ParseUrl("http://LOCALHOST:8/x"), settings));
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(http::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(http::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // How the input is split between Update calls must not change the digest: "a" and "bc" give
    // that of "abc".
    http::Sha256 sha;
    sha.Update("a", 1);
    sha.Update("bc", 2);
    EXPECT_EQ(sha.FinishHex(), http::Sha256Hex("abc"));
    EXPECT_TRUE(http::IsSha256Hex(http::Sha256Hex("x")));
    EXPECT_FALSE(http::IsSha256Hex("ABC"));
}

}  // namespace
