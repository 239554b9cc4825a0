#pragma once
// A local HTTP server for tests (cpp-httplib on 127.0.0.1, an ephemeral port, its own thread).
//
//   rk::testing::FakeHttpServer server;
//   server.Serve("/doc.json", R"({"a":1})");
//   server.ServeFolder("/bundle/", dir);                 // files below dir
//   server.CutBodyAfter("/big.bin", 10);                 // full Content-Length, 10 bytes, close
//   http::HttpRequest r = client.Get(server.Url("/doc.json"));
//
// Faults per path: a delay before the answer, a slow body (chunks with a pause between them), a
// fixed status (404, 500, ...), a body cut after N bytes under the whole Content-Length, a
// redirect, and a status for the first N requests before the path answers normally. Every
// request's path is recorded. Every call is thread-safe; pauses end early when the server stops.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace rk::testing {

class FakeHttpServer {
public:
    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path) const;

    // A fixed body at a path (status 200).
    void Serve(const std::string& path, std::string body, std::string contentType = "application/octet-stream");
    // Paths starting with `prefix` map to files below `dir` (a path climbing out is a 404).
    void ServeFolder(const std::string& prefix, std::filesystem::path dir);
    void Remove(const std::string& path);

    void SetStatus(const std::string& path, int status);
    void SetDelay(const std::string& path, std::chrono::milliseconds delay);
    void SetSlowBody(const std::string& path, std::size_t chunkBytes, std::chrono::milliseconds pause);
    void CutBodyAfter(const std::string& path, std::size_t bytes);
    void Redirect(const std::string& path, std::string location, int status = 302);
    void FailFirst(const std::string& path, int count, int status = 500);

    // The paths of the requests received, in order.
    std::vector<std::string> Requests() const;
    std::size_t RequestCount(const std::string& path) const;

private:
    struct Rule {
        std::optional<std::string> body;
        std::string contentType = "application/octet-stream";
        int status = 0;  // 0: normal
        std::chrono::milliseconds delay{0};
        std::size_t slowChunk = 0;
        std::chrono::milliseconds slowPause{0};
        std::optional<std::size_t> cutAfter;
        std::optional<std::string> redirect;
        int redirectStatus = 302;
        int failCount = 0;
        int failStatus = 500;
    };
    // Waits up to `d`; false when the server stops first.
    bool Pause(std::chrono::milliseconds d);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, Rule> rules_;
    std::vector<std::pair<std::string, std::filesystem::path>> folders_;
    std::vector<std::string> requests_;
};

}  // namespace rk::testing
