/*
 * Fetches from a local HTTP server with HttpClient to check folder files, fixed bodies, counted
 * failures and a delayed answer. Each test sets up its paths before requesting them through Url,
 * and the first then compares the server's request log with what was fetched.
 */
#include "tests/support/FakeHttpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/http/HttpClient.h"

namespace fake_http_server_test {
namespace {

using namespace std::chrono_literals;

http::HttpRequest Fetch(http::HttpClient& client, const std::string& url) {
    http::HttpRequest r = client.Get(url);
    EXPECT_TRUE(r.Wait(10s));
    return r;
}

TEST(FakeHttpServer, FoldersFaultsAndRecordedRequests) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("rk_fake_http_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sub");
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is served.
    std::ofstream(dir / "sub" / "a.txt") << "from the folder";
    rk::testing::FakeHttpServer server;
    server.ServeFolder("/files/", dir);
    server.Serve("/flaky", "fine");
    server.FailFirst("/flaky", 2, 503);
    http::HttpClient client;

    EXPECT_EQ(Fetch(client, server.Url("/files/sub/a.txt")).Body(), "from the folder");
    EXPECT_EQ(Fetch(client, server.Url("/files/sub/none.txt")).Status(), 404);
    EXPECT_EQ(Fetch(client, server.Url("/files/../etc/passwd")).Status(), 404);
    EXPECT_EQ(Fetch(client, server.Url("/flaky")).Status(), 503);
    EXPECT_EQ(Fetch(client, server.Url("/flaky")).Status(), 503);
    http::HttpRequest third = Fetch(client, server.Url("/flaky"));
    EXPECT_EQ(third.GetResult(), http::Result::Success);
    EXPECT_EQ(third.Body(), "fine");
    // Failed answers count too: two 503s and one success make 3.
    EXPECT_EQ(server.RequestCount("/flaky"), 3u);
    EXPECT_EQ(server.Requests().front(), "/files/sub/a.txt");
    std::filesystem::remove_all(dir);
}

TEST(FakeHttpServer, StopsPromptlyWithAPendingDelay) {
    // Held by pointer so that the server can be destroyed while the client and its request are
    // still alive.
    auto server = std::make_unique<rk::testing::FakeHttpServer>();
    server->Serve("/wait", "x");
    server->SetDelay("/wait", 30s);
    http::HttpClient client;
    http::HttpRequest r = client.Get(server->Url("/wait"));
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    server.reset();
    // Far below the 30 s delay, so a destructor that sat the delay out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(r.Wait(10s));
    EXPECT_NE(r.GetResult(), http::Result::Success);
}

}  // namespace

}  // namespace fake_http_server_test
