#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/base/Log.h"
#include "platform/pelk/LocalKit.h"
#include "platform/pelk/ScriptedKit.h"

namespace {

namespace fs = std::filesystem;
using pelk::Codes::InvalidArgument;
using pelk::Codes::NotInitialized;

class LocalKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rk_pelk_" + std::to_string(std::random_device{}()));
    }
    void TearDown() override { fs::remove_all(dir_); }
    pelk::LocalKit Kit() { return pelk::LocalKit({dir_}); }
    static pelk::PlayerInfo SignIn(pelk::IKit& kit) {
        std::optional<pelk::PlayerInfo> got;
        int calls = 0;
        kit.SignInAutomatically([&](const pelk::Result& r, const std::optional<pelk::PlayerInfo>& p) {
            ++calls;
            EXPECT_TRUE(r.IsSuccess()) << r.message;
            got = p;
        });
        EXPECT_EQ(calls, 0);  // only Pump delivers
        kit.Pump();
        kit.Pump();
        EXPECT_EQ(calls, 1);
        return got.value_or(pelk::PlayerInfo{});
    }
    std::vector<std::string> AnalyticsLines() const {
        std::ifstream in(dir_ / "pelk-analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    fs::path dir_;
};

TEST_F(LocalKitTest, OneGuestForTwoKitsOnOneFolderAndANewTokenEachSignIn) {
    auto first = Kit();
    ASSERT_TRUE(first.Initialize().IsSuccess());
    const pelk::PlayerInfo a = SignIn(first);
    const pelk::PlayerInfo a2 = SignIn(first);
    auto second = Kit();
    ASSERT_TRUE(second.Initialize().IsSuccess());
    const pelk::PlayerInfo b = SignIn(second);
    EXPECT_GT(a.playerId, 0);
    EXPECT_EQ(a.deviceId.size(), 32u);
    EXPECT_EQ(a.playerId, b.playerId);
    EXPECT_EQ(a.deviceId, b.deviceId);
    EXPECT_EQ(a.playerId, a2.playerId);
    EXPECT_NE(a.token, a2.token);
    EXPECT_NE(a.token, b.token);
    EXPECT_TRUE(a.providers.empty());  // a guest
    ASSERT_TRUE(second.CurrentPlayer());
    EXPECT_EQ(second.CurrentPlayer()->token, b.token);
}

TEST_F(LocalKitTest, EveryAnalyticsLineParsesAndKeepsThePairOrder) {
    auto kit = Kit();
    ASSERT_TRUE(kit.Initialize().IsSuccess());
    EXPECT_TRUE(kit.SendEvent("account_login_complete").IsSuccess());
    EXPECT_TRUE(kit.SendAnalyticsLog({{"category", std::string("rakm_client_beginner")},
                                      {"step", std::int32_t{1}},
                                      {"first", true}})
                    .IsSuccess());
    EXPECT_TRUE(kit.SendUserEntryFunnelsLog("700", "").IsSuccess());
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 3u);
    std::vector<nlohmann::json> docs;
    for (const auto& line : lines) {
        auto doc = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << line;
        ASSERT_TRUE(doc.is_object());
        docs.push_back(doc);
    }
    EXPECT_EQ(docs[0]["name"], "account_login_complete");
    EXPECT_EQ(docs[1]["values"], nlohmann::json::parse(R"([["category","rakm_client_beginner"],["step",1],["first",true]])"));
    EXPECT_EQ(docs[2]["track"], "700");
}

TEST_F(LocalKitTest, BadInputFailsAndWritesNothing) {
    auto kit = Kit();
    // Before Initialize: every call fails, callbacks too.
    EXPECT_EQ(kit.SendEvent("x").code, NotInitialized);
    EXPECT_EQ(kit.SetCertificationKey("k").code, NotInitialized);
    pelk::Result delivered = pelk::Result::Ok();
    kit.SignInAutomatically([&](const pelk::Result& r, const auto& p) {
        delivered = r;
        EXPECT_FALSE(p);
    });
    kit.Pump();
    EXPECT_EQ(delivered.code, NotInitialized);
    EXPECT_EQ(delivered.Name(), "LOCAL_NOT_INITIALIZED");
    EXPECT_FALSE(fs::exists(dir_ / "pelk-device.json"));

    ASSERT_TRUE(kit.Initialize().IsSuccess());
    struct Row {
        const char* name;
        pelk::LogValues values;
    };
    const std::vector<Row> rows = {
        {"no values", {}},
        {"a 64-bit integer", {{"a", std::string("x")}, {"n", std::int64_t{5}}}},
        {"a double", {{"d", 1.5}}},
        {"a null", {{"z", std::monostate{}}}},
        {"an empty key", {{"", std::string("x")}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kit.SendAnalyticsLog(row.values).code, InvalidArgument);
    }
    EXPECT_NE(kit.SendAnalyticsLog({{"d", 1.5}}).message.find("Type not supported: Double"), std::string::npos);
    EXPECT_EQ(kit.SendEvent("").code, InvalidArgument);
    EXPECT_FALSE(fs::exists(dir_ / "pelk-analytics.jsonl"));

    pelk::Result push = pelk::Result::Ok();
    kit.RegisterLocalPush({1, "t", "m", -1, "1", ""}, [&](const pelk::Result& r) { push = r; });
    kit.Pump();
    EXPECT_EQ(push.code, InvalidArgument);
    EXPECT_TRUE(kit.LocalPushes().empty());
    kit.RegisterLocalPush({2, "t", "m", 60, "1", ""}, nullptr);
    EXPECT_EQ(kit.LocalPushes().size(), 1u);
    EXPECT_EQ(kit.Records().back(), "push 2 after 60 s: t");
}

TEST_F(LocalKitTest, DamagedDeviceStoreIsNotReplaced) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "pelk-device.json") << "{\"deviceId\": 12}";
    auto kit = Kit();
    ASSERT_TRUE(kit.Initialize().IsSuccess());
    pelk::Result r = pelk::Result::Ok();
    kit.SignInAutomatically([&](const pelk::Result& got, const auto&) { r = got; });
    kit.Pump();
    EXPECT_EQ(r.code, pelk::Codes::StorageError);
    std::ifstream in(dir_ / "pelk-device.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"deviceId\": 12}");
}

TEST_F(LocalKitTest, TheCertificationKeyIsNeverLogged) {
    rk::LogCapture log;
    auto kit = Kit();
    ASSERT_TRUE(kit.Initialize().IsSuccess());
    const std::string key(149, 'K');
    EXPECT_TRUE(kit.SetCertificationKey(key).IsSuccess());
    EXPECT_TRUE(kit.HasCertificationKey());
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("KKKK"), std::string::npos) << line.text;
}

TEST(ScriptedKit, ScriptedResultsHeldCallbacksAndRecordedCalls) {
    pelk::ScriptedKit kit;
    kit.player.playerId = 42;
    kit.player.providers = {{pelk::Providers::Google, "g-1", "a@example.com"}};
    kit.Script("SignInAutomatically", pelk::Result::Failure(pelk::Codes::NoSession));
    std::vector<std::int32_t> codes;
    auto record = [&](const pelk::Result& r, const std::optional<pelk::PlayerInfo>&) { codes.push_back(r.code); };
    kit.SignInAutomatically(record);
    kit.Hold("ShowSignInScreen");
    kit.ShowSignInScreen(record);
    kit.Pump();
    EXPECT_EQ(codes, (std::vector<std::int32_t>{pelk::Codes::NoSession}));
    EXPECT_EQ(kit.HeldCount("ShowSignInScreen"), 1u);
    kit.Release("ShowSignInScreen");
    kit.Pump();
    EXPECT_EQ(codes, (std::vector<std::int32_t>{pelk::Codes::NoSession, 0}));
    ASSERT_TRUE(kit.CurrentPlayer());
    EXPECT_EQ(kit.CurrentPlayer()->playerId, 42);
    EXPECT_EQ(kit.Pump(), 0u);  // each callback exactly once

    EXPECT_TRUE(kit.SetCertificationKey("secret-key").IsSuccess());
    EXPECT_TRUE(kit.SendAnalyticsLog({{"step", std::int32_t{1}}}).IsSuccess());
    EXPECT_EQ(kit.CallNames(), (std::vector<std::string>{"SignInAutomatically", "ShowSignInScreen",
                                                         "SetCertificationKey", "SendAnalyticsLog"}));
    EXPECT_EQ(kit.Calls()[2].detail, "10 characters");
    EXPECT_EQ(kit.Calls()[3].detail, "step=1");

    std::vector<pelk::ViewEvent> events;
    kit.ShowBannerPromotion(false, [&](const pelk::Result&, pelk::ViewEvent e) { events.push_back(e); });
    kit.Pump();
    EXPECT_EQ(events, (std::vector<pelk::ViewEvent>{pelk::ViewEvent::Opened, pelk::ViewEvent::Closed}));
}

TEST(CallbackQueue, CallbacksQueuedDuringPumpWaitForTheNext) {
    pelk::CallbackQueue q;
    std::vector<int> order;
    q.Post([&] {
        order.push_back(1);
        q.Post([&] { order.push_back(3); });
    });
    q.Post([&] { order.push_back(2); });
    EXPECT_EQ(q.Pump(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(q.Pump(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Result, NamesAndCodes) {
    EXPECT_EQ(pelk::Result::Failure(pelk::Codes::AlreadySignedIn).Name(), "AUTH_ALREADY_SIGNED_IN");
    EXPECT_EQ(pelk::Result::Failure(-5).Name(), "-5");
    EXPECT_TRUE(pelk::Result::Failure(1, "", true).NeedsExit());
    EXPECT_TRUE(pelk::Result::Ok().IsSuccess());
}

}  // namespace
