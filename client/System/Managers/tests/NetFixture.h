#pragma once
// A fresh engine with the service root, a fake game server, and helpers that step the frame
// loop while real time passes for the sockets.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/tests/TestMessages.h"
#include "tests/support/FakeGameServer.h"

namespace nettest {

using namespace std::chrono_literals;
using rk::testing::FakeGameServer;

class NetFixture : public clienttest::CoreFixture {
protected:
    // Steps frames of `dt` stepped seconds (sleeping 1 ms of real time each) until the
    // condition holds or `timeout` of real time has passed.
    bool StepUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s,
                   double dt = 0.02) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            eng.Step(dt);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Steps frames until the server has recorded `count` frames.
    bool StepUntilFrames(std::size_t count, double dt = 0.02) {
        return StepUntil([&] { return server.Frames().size() >= count; }, 5s, dt);
    }
    template <typename T>
    bool Finish(const tasks::Task<T>& task, std::chrono::milliseconds timeout = 5s, double dt = 0.02) {
        return StepUntil([&] { return task.IsReady(); }, timeout, dt);
    }
    // The manager, connected to the fake server.
    NetworkManager& Connected() {
        NetworkManager* net = NetworkManager::Instance();
        EXPECT_NE(net, nullptr);
        const int before = server.Connections();
        auto connect = net->Connect("127.0.0.1", server.Port());
        EXPECT_TRUE(Finish(connect));
        EXPECT_TRUE(connect.GetResult());
        EXPECT_TRUE(server.WaitForConnections(before + 1));
        return *net;
    }

    static TestNet::SelectRobotReq Request(int id) {
        TestNet::SelectRobotReq r;
        r.robotMasterID = id;
        return r;
    }
    static TestNet::SelectRobotRes Reply(int id) {
        TestNet::SelectRobotRes r;
        r.selectedRobotMasterID = id;
        return r;
    }

    FakeGameServer server;
};

// A scene component that records what its handlers receive.
class Listener : public engine::Component {
public:
    std::vector<int> seen;
    std::vector<std::string>* order = nullptr;
    void OnReply(const TestNet::SelectRobotRes& r) {
        seen.push_back(r.selectedRobotMasterID);
        if (order) order->push_back("persistent " + std::to_string(r.selectedRobotMasterID));
    }
    void OnReplyAgain(const TestNet::SelectRobotRes& r) { seen.push_back(1000 + r.selectedRobotMasterID); }
};

}  // namespace nettest
