// The client channel's own login classes over the connection and the fake server: the frame on
// the wire, the reply, the client-made reply's absent records, and no token in a Trace log.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Managers/NetworkManager.h"
#include "platform/base/Log.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/C2G/Login.h"
#include "tests/support/FakeGameServer.h"

namespace {

using namespace std::chrono_literals;
using rk::testing::FakeGameServer;

class C2GLogin : public clienttest::CoreFixture {
protected:
    C2GLogin() { C2G::LinkCatalogue(); }
    template <typename T>
    bool Finish(const tasks::Task<T>& task, double dt = 0.02) {
        // The limit is 5 s of real time, while each pass moves the engine by dt (20 ms by default)
        // and sleeps about 1 ms. Engine time therefore usually runs well ahead of the sockets'
        // time.
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!task.IsReady() && std::chrono::steady_clock::now() < until) {
            eng.Step(dt);
            std::this_thread::sleep_for(1ms);
        }
        return task.IsReady();
    }
    FakeGameServer server;
};

TEST_F(C2GLogin, LoginTradesRealFramesAndLogsNoToken) {
    // Starts before the connect, so the search below covers the whole exchange.
    rk::LogCapture log(rk::LogLevel::Trace);
    C2G::LoginRes res;
    res.token = "session-TOKEN-77";
    res.countryCode = "KR";
    server.ReplyTo(MsgType::CtoG_LoginReq, res);
    NetworkManager* net = NetworkManager::Instance();
    auto connect = net->Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(Finish(connect));
    ASSERT_TRUE(connect.GetResult());

    C2G::LoginReq req;
    req.accessToken = "access-TOKEN-88";
    req.DID = "device";
    auto login = net->SendAndReceive<C2G::LoginRes>(req);
    ASSERT_TRUE(Finish(login));
    const C2G::LoginRes got = login.GetResult();
    // The caller gets the token unchanged; only the log leaves it out.
    EXPECT_EQ(got, res);
    ASSERT_EQ(server.Frames().size(), 1u);
    EXPECT_EQ(server.Frames()[0].bytes, FakeGameServer::FrameOf(req));
    // Both secrets contain the upper-case word, so one search covers request and reply, and a
    // field name such as accessToken does not match it.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("TOKEN"), std::string::npos) << line.text;
    // Shows that the reply was logged at all; otherwise the search above would pass on an empty
    // log.
    EXPECT_TRUE(log.Contains("C2G.LoginRes"));
}

TEST_F(C2GLogin, ClientMadeReplyCarriesNoRecords) {
    NetworkManager* net = NetworkManager::Instance();
    // Nothing has connected here, so the reply is made by the client and carries an error code.
    auto login = net->SendAndReceive<C2G::LoginRes>(C2G::LoginReq{});
    net->Disconnect();
    ASSERT_TRUE(Finish(login));
    const C2G::LoginRes got = login.GetResult();
    EXPECT_EQ(got.errorCode, MsgErrorCode::ClientErrorSendFailed);
    EXPECT_FALSE(got.playerInfo.has_value());
    EXPECT_FALSE(got.reconnectionInfo.has_value());
    // The text field is present but empty, while the records above are absent altogether.
    EXPECT_EQ(got.token, std::optional<std::string>(""));
}

}  // namespace
