#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include "platform/http/Sha256.h"
#include "tests/support/FakeHttpServer.h"

namespace {

using namespace std::chrono_literals;
using http::Result;
using rk::testing::FakeHttpServer;

http::HttpRequest Finish(http::HttpClient& client, http::HttpRequest r) {
    EXPECT_TRUE(r.Wait(20s));
    client.Poll();
    return r;
}

// A port on 127.0.0.1 with nothing listening (bound, then closed).
int RefusedPort() {
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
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
    };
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
    EXPECT_EQ(client.Pending(), 0u);
}

TEST(HttpClient, ProgressAndCompletionCallbackOnPoll) {
    FakeHttpServer server;
    server.Serve("/file", std::string(4000, 'a'));
    server.SetSlowBody("/file", 1000, 100ms);
    http::HttpClient client;
    int calls = 0;
    http::HttpRequest r = client.Get(server.Url("/file"), {}, [&](const http::HttpRequest& done) {
        ++calls;
        EXPECT_EQ(done.GetResult(), Result::Success);
    });
    std::vector<std::uint64_t> seen;
    while (!r.Done()) {
        seen.push_back(r.Received());
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(calls, 0);  // only Poll runs callbacks
    client.Poll();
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
    http::HttpRequest kept;
    {
        http::HttpClient client;
        http::HttpRequest r = client.Get(server.Url("/stall"));
        std::this_thread::sleep_for(100ms);
        r.Cancel();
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
    EXPECT_EQ(http::ResolveLocation(secure, "c.json")->target, "/a/c.json");
    EXPECT_EQ(http::ResolveLocation(secure, "//other.example.com/x")->Origin(), "https://other.example.com:443");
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
    http::Sha256 sha;
    sha.Update("a", 1);
    sha.Update("bc", 2);
    EXPECT_EQ(sha.FinishHex(), http::Sha256Hex("abc"));
    EXPECT_TRUE(http::IsSha256Hex(http::Sha256Hex("x")));
    EXPECT_FALSE(http::IsSha256Hex("ABC"));
}

}  // namespace
