#pragma once
// The account model's engine with a loopback room service behind the room wrapper. The service
// is a base constructed before (and destroyed after) the engine, so the wrapper's client never
// outlives it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "client/System/Managers/TarvelManager.h"
#include "client/User/BasicStructure.h"
#include "protocol/records/RecordAccess.h"
#include "client/User/tests/UserFixture.h"
#include "platform/room/LoopbackRoomService.h"
#include "platform/room/TokenVerifier.h"

namespace matchtest {

struct LoopbackRoom {
    room::ScriptedVerifier verifier;
    room::LoopbackRoomService service{room::RoomServiceSettings{}, &verifier};
    room::LoopbackRoomClient* lastClient = nullptr;
};

class RoomFixture : public LoopbackRoom, public usertest::UserFixture {
public:
    RoomFixture() {
        session->Basic->UID = 9001;
        session->Basic->Token = "tok-9001";
        service.OpenRoom("match-1", 0);
        service.OpenRoom("match-2", 0);
        TarvelManager::Settings() = TarvelManager::AppSettings{};
        TarvelManager::SetClientFactory([this]() -> std::unique_ptr<room::IRoomClient> {
            auto client = service.CreateClient();
            lastClient = client.get();
            return client;
        });
        tarvel = TarvelManager::Instance();
    }
    ~RoomFixture() override { TarvelManager::SetClientFactory(nullptr); }

    // Steps frames of 1/30 s (real time passes a little for socket clients) until the task ends.
    template <typename T>
    T Await(tasks::Task<T> task, int maxFrames = 300) {
        StepUntil([&] { return task.IsReady(); }, maxFrames);
        EXPECT_TRUE(task.IsReady());
        return task.GetResult();
    }
    // Steps until the condition holds or maxFrames frames have passed; with a real server (socket
    // threads) it also waits out at least 10 s of wall time, so a loaded machine does not fail it.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 300) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; !condition(); ++i) {
            if (i >= maxFrames && (!realTime || std::chrono::steady_clock::now() >= deadline)) break;
            eng.Step(1.0 / 30);
            if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }

    // A second player in the room (serviced by hand).
    std::unique_ptr<room::LoopbackRoomClient> Peer(const std::string& roomName, const std::string& userId = "77") {
        auto peer = service.CreateClient();
        room::ConnectSettings settings;
        settings.Port = 1;
        settings.UserId = userId;
        settings.AuthParameters = {{"UserId", userId}, {"Token", "peer"}};
        EXPECT_TRUE(peer->Connect(settings));
        for (int i = 0; i < 10 && !peer->IsConnectedAndReady(); ++i) peer->Service();
        EXPECT_TRUE(peer->JoinRoom(roomName));
        for (int i = 0; i < 10 && !peer->InRoom(); ++i) peer->Service();
        EXPECT_TRUE(peer->InRoom());
        return peer;
    }

    TarvelManager* tarvel = nullptr;
    bool realTime = false;
};

}  // namespace matchtest
