// The scripted mode: a script's reply and push come back in order for each request of the named
// class, and a script that does not fit is refused whole with its reason.
// The classes declared in this file are filed in the registry.
#ifndef RK_PROTO_FILING
#define RK_PROTO_FILING 1
#endif
#include <gtest/gtest.h>

#include <asio.hpp>

#include "protocol/core/Protocol.h"
#include "tests/support/ScriptedGameServer.h"

namespace scripted_game_server_test {
namespace ScriptTest {
#define RK_SCRIPTTEST_ASKREQ(X) X(1, n, int32)
RK_MESSAGE(ScriptTest, AskReq, IMsg, CtoG_LogoutReq, RK_SCRIPTTEST_ASKREQ);
#define RK_SCRIPTTEST_ASKRES(X) X(2, text, string)
RK_MESSAGE(ScriptTest, AskRes, IResMsg, CtoG_LogoutRes, RK_SCRIPTTEST_ASKRES);
#define RK_SCRIPTTEST_TOLDSIG(X) X(1, value, int64)
// The errorCode used below is in none of these field lists; AskRes gets it from IResMsg.
RK_MESSAGE(ScriptTest, ToldSig, IMsg, CtoG_DisconnectSig, RK_SCRIPTTEST_TOLDSIG);
}  // namespace ScriptTest

namespace {

using namespace std::chrono_literals;
using rk::testing::Bytes;
using rk::testing::FakeGameServer;
using rk::testing::GameScript;

TEST(ScriptedGameServer, AnswersEachRequestWithItsReplyThenItsPushes) {
    // One request class is given two steps. The list order is the sending order, and the second
    // step adds a 30 ms delay.
    const GameScript script = GameScript::Parse(R"({"description": "x", "replies": {
        "ScriptTest.AskReq": [{"message": "ScriptTest.AskRes", "body": {"text": "hi", "errorCode": 163}},
                              {"message": "ScriptTest.ToldSig", "delayMs": 30, "body": {"value": 9}}]}})");
    FakeGameServer server;
    // Installed before the client connects, so the first request already finds its script.
    rk::testing::InstallScript(server, script);
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
    ScriptTest::AskReq ask;
    ask.n = 1;
    asio::write(socket, asio::buffer(FakeGameServer::FrameOf(ask)));

    ScriptTest::AskRes res;
    res.text = "hi";
    res.errorCode = static_cast<MsgErrorCode>(163);
    ScriptTest::ToldSig told;
    told.value = 9;
    // The expected bytes are built from typed messages holding the same values as the JSON. One
    // comparison therefore checks the field conversion, the framing and the order of reply and
    // push.
    const Bytes expected = FakeGameServer::Coalesced({FakeGameServer::FrameOf(res), FakeGameServer::FrameOf(told)})[0].bytes;
    Bytes got(expected.size());
    // Returns only when both frames are complete, however the stream was cut, and throws if the
    // connection closes early.
    asio::read(socket, asio::buffer(got));
    EXPECT_EQ(got, expected);
    ASSERT_TRUE(server.WaitUntil([&] { return server.Written().size() == 2; }, 2s));
    const auto written = server.Written();
    // Index 0 is the reply and 1 the push. This checks the delay recorded with the write, not the
    // time that passed.
    EXPECT_EQ(written[1].delay, 30ms);
}

TEST(ScriptedGameServer, RefusesAScriptThatDoesNotFit) {
    // Each script breaks one rule, and its reason is a piece of the expected message that names
    // the culprit. The key 99999999999 exceeds the 32-bit maximum of 2147483647 and must be
    // refused for its range, not as an unknown class name.
    const struct {
        const char* script;
        const char* reason;
    } cases[] = {
        {"[1]", "not an object"},
        {"{\"replies\": {\"No.SuchReq\": []}}", "no message class named 'No.SuchReq'"},
        {"{\"replies\": {\"ScriptTest.AskReq\": [{\"message\": \"No.Such\"}]}}", "no message class named 'No.Such'"},
        {"{\"replies\": {\"ScriptTest.AskReq\": [{\"message\": \"ScriptTest.AskRes\", \"body\": {\"nope\": 1}}]}}",
         "has no member 'nope'"},
        {"{\"replies\": {\"ScriptTest.AskReq\": [{\"message\": \"ScriptTest.AskRes\", \"delayMs\": -5}]}}", "delayMs"},
        {"{\"replies\": {\"ScriptTest.AskReq\": [{\"body\": {}}]}}", "\"message\""},
        {"{\"replys\": {}}", "unknown member 'replys'"},
        {"{\"replies\": {\"99999999999\": []}}", "out of range"},
        {"not json", "not JSON"},
    };
    for (const auto& c : cases) {
        try {
            (void)GameScript::Parse(c.script);
            // Reached only when Parse returns normally. The failure is not fatal, so the remaining
            // scripts are still tried.
            ADD_FAILURE() << c.script << " was accepted";
        } catch (const std::invalid_argument& e) {
            // Matches part of the text, so the wording around the reason may change freely. An
            // exception of a type not derived from std::invalid_argument leaves the loop and fails
            // the whole test.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.script << ": " << e.what();
        }
    }
}

}  // namespace

}  // namespace scripted_game_server_test
