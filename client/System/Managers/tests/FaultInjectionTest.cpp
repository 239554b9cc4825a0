// The client sends bursts of requests while the server drops connections part-way through a
// frame, splits its replies and writes garbage: nothing crashes or hangs, every waiter
// completes, and what the server received is what the client wrote, in order, up to each drop.
#include <gtest/gtest.h>

#include <map>

#include "client/System/Managers/tests/NetFixture.h"

namespace nettest {
namespace {

class FaultInjection : public NetFixture {};

TEST_F(FaultInjection, EveryWaiterCompletesAndTheWireHoldsWhatWasWrittenUpToEachDrop) {
    server.ReplyTo(MsgType::CtoG_SelectRobotReq, [](const rk::testing::RecordedFrame& f) {
        auto request = f.Decode();
        const int id = request ? dynamic_cast<TestNet::SelectRobotReq&>(*request).robotMasterID : -1;
        return FakeGameServer::Split(FakeGameServer::FrameOf(Reply(id)), 1 + id % 3, std::chrono::milliseconds(id % 4));
    });
    const std::size_t frameSize = FakeGameServer::FrameOf(Request(100)).size();
    struct Round {
        std::optional<std::size_t> dropAfter;
        bool garbage;
    } rounds[] = {
        {std::nullopt, false}, {frameSize * 3 + 5, false}, {frameSize / 2, false},
        {frameSize * 7, true}, {std::nullopt, true},        {1, false},
    };
    std::vector<tasks::Task<TestNet::SelectRobotRes>> waiters;
    int next = 100;
    for (const Round& round : rounds) {
        server.DropAfterReceived(round.dropAfter);
        NetworkManager& net = Connected();
        if (round.garbage) server.Push(rk::testing::Script{{FakeGameServer::RawFrame(3, 1, {}), std::chrono::milliseconds(3)}});
        for (int i = 0; i < 12; ++i) {
            waiters.push_back(net.SendAndReceive<TestNet::SelectRobotRes>(Request(next++)));
            if (i % 4 == 0) net.SendForget(Request(next++));
            eng.Step(0.01);
        }
        ASSERT_TRUE(StepUntil(
            [&] {
                for (const auto& w : waiters)
                    if (!w.IsReady()) return false;
                return true;
            },
            10s, 0.25))
            << "a waiter did not complete";
        net.Disconnect();
    }
    for (const auto& w : waiters) {
        const auto code = w.GetResult().errorCode;
        EXPECT_TRUE(code == MsgErrorCode::Success || code == MsgErrorCode::ClientErrorSendTimeout ||
                    code == MsgErrorCode::ClientErrorSendFailed);
    }
    // Frames arrive whole, in queue order, each equal to the frame of its request.
    const auto frames = server.Frames();
    ASSERT_FALSE(frames.empty());
    int last = 0;
    std::map<int, int> perConnection;
    for (const auto& f : frames) {
        auto message = f.Decode();
        ASSERT_NE(message, nullptr);
        const int id = dynamic_cast<TestNet::SelectRobotReq&>(*message).robotMasterID;
        EXPECT_GT(id, last);
        last = id;
        EXPECT_EQ(f.bytes, FakeGameServer::FrameOf(Request(id)));
        ++perConnection[f.connection];
    }
    EXPECT_EQ(perConnection[1], 15) << "the round without faults carries every frame";
    EXPECT_EQ(perConnection[3], 0) << "a drop inside the first frame records none";
}

}  // namespace
}  // namespace nettest
