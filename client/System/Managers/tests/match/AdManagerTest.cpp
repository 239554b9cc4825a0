// Ads on the scripted ads kit, with the game-server connection on the fake game server: which
// accounts may see an ad, load then show, an ad still loading, an early close, a connection that
// comes back (or not) within 8 s of the close, and load and show failures.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Managers/AdManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "platform/ads/ScriptedAdKit.h"
#include "protocol/C2G/Login.h"
#include "tests/support/FakeGameServer.h"

namespace ad_manager_test {
namespace {

using namespace std::chrono_literals;
using Outcome = ads::ScriptedAdKit::LoadOutcome;
using Behaviour = ads::ScriptedAdKit::ShowBehaviour;

class Ads : public clienttest::CoreFixture {
protected:
    Ads() {
        SessionManager::UseClock(std::make_shared<HeartBeater::ManualClock>());
        AdManager::UseKit(kit);
        AdManager::SetAdShopSource([this] { return shop; });
        AdManager::SetFailPopup([this] { ++failPopups; });
        net = NetworkManager::Instance();
        session = SessionManager::Instance();
        auto connect = net->Connect("127.0.0.1", server.Port());
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!connect.IsReady() && std::chrono::steady_clock::now() < until) {
            eng.Step(0);
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(connect.IsReady() && connect.GetResult());
        SetLive(true);
        manager = AdManager::Instance();
    }
    ~Ads() override {
        SessionManager::UseClock(nullptr);
        AdManager::UseKit(nullptr);
        AdManager::SetAdShopSource(nullptr);
        AdManager::SetFailPopup(nullptr);
    }
    // The session Authenticated (a login reply) or not (the session ended, the reconnection
    // still running).
    void SetLive(bool live) {
        if (live) {
            net->ManualDispatch<C2G::LoginRes>(C2G::LoginRes{});
        } else {
            session->OnDisconnect(DisconnectReason::ByClient, false);
        }
    }
    // Frames of 50 ms game time; the kit's reports arrive through the manager's update.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) eng.Step(0.05);
    }
    int Loads() const {
        int n = 0;
        for (const auto& call : kit->Calls()) n += call.rfind("Load", 0) == 0;
        return n;
    }
    void Show() {
        manager->RequestShowRewardedAd([this] { ++successes; }, [this] { ++failures; });
    }

    std::shared_ptr<ads::ScriptedAdKit> kit = std::make_shared<ads::ScriptedAdKit>();
    AdManager::AdShop shop{{501, 502}, {{501, 0}, {502, 1}}};
    rk::testing::FakeGameServer server;
    NetworkManager* net = nullptr;
    SessionManager* session = nullptr;
    AdManager* manager = nullptr;
    int failPopups = 0;
    int successes = 0;
    int failures = 0;
};

TEST(AdShop, RewardsRemainWhenOneAdProductHasPurchasesLeft) {
    struct Row {
        AdManager::AdShop shop;
        bool remain;
    } rows[] = {
        {{{}, {{501, 3}}}, false},                    // no ad product ids
        {{{501}, {{501, 0}}}, false},                 // none left
        {{{501}, {}}, false},                         // no history for the id
        {{{501}, {{777, 2}}}, false},                 // purchases left of another product
        {{{501, 502}, {{501, 0}, {502, 1}}}, true},
    };
    for (const Row& row : rows) EXPECT_EQ(AdManager::IsRewardsRemain(row.shop), row.remain);
}

TEST_F(Ads, WithoutAnAdProductLeftTheAdButtonDoesNothing) {
    shop.remaining = {{501, 0}, {502, 0}};
    Show();
    manager->RequestLoadRewardedAd(true);
    Run(1);
    EXPECT_EQ(Loads(), 0);
    EXPECT_EQ(manager->GetAdType(), AdManager::AdType::Ad_None);
    EXPECT_EQ(successes + failures + failPopups, 0);
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
}

TEST_F(Ads, APreloadedAdIsShownAndTheEarnedRewardReportedOnceTheConnectionIsLive) {
    manager->RequestLoadRewardedAd(false);
    Run(0.05);
    ASSERT_TRUE(manager->RewardedAd());
    EXPECT_EQ(Loads(), 1);
    Show();
    EXPECT_TRUE(manager->IsBlock());
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 1);
    Run(0.05);  // reward, then close
    EXPECT_TRUE(manager->IsRewarded());
    EXPECT_EQ(Loads(), 2);  // the next ad is preloaded at the close
    EXPECT_TRUE(manager->IsBlock());  // until 0.1 s after the close
    Run(0.15);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures + failPopups, 0);
    EXPECT_FALSE(manager->IsBlock());
    EXPECT_EQ(manager->GetAdType(), AdManager::AdType::Ad_None);
    Run(0.1);
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
    Show();  // a second request may run now
    EXPECT_EQ(manager->GetAdType(), AdManager::AdType::Ad_Rewarded);
}

TEST_F(Ads, AnAdStillLoadingIsShownWhenItArrivesWithoutASecondLoad) {
    kit->HoldLoads(true);
    manager->RequestLoadRewardedAd(false);
    Show();
    Run(0.5);
    EXPECT_EQ(Loads(), 1);
    EXPECT_TRUE(manager->IsLoadingRewardedAd());
    kit->ReleaseLoads();
    kit->HoldLoads(false);
    Run(0.5);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Loads(), 2);  // the one shown and the preload after its close
}

TEST_F(Ads, ARequestWithoutALoadedAdLoadsOneAndShowsIt) {
    Show();
    Run(0.5);
    EXPECT_EQ(successes, 1);
}

TEST_F(Ads, AnAdClosedBeforeItsRewardFailsFiveSecondsAfterTheConnectionIsLive) {
    kit->ScriptLoad(Outcome::Fill(Behaviour::NoReward));
    Show();
    Run(0.2);  // loaded, shown, closed; the retry finds the connection live
    Run(4.8);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(manager->GetAdType() == AdManager::AdType::Ad_Rewarded);
    Run(0.2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(failPopups, 1);
    EXPECT_EQ(successes, 0);
}

TEST_F(Ads, TheOutcomeWaitsForAConnectionBackWithinEightSecondsOfTheClose) {
    struct Row {
        double backAfter;  // seconds after the close; < 0: never
        int successes;
        int failures;
    } rows[] = {{6.0, 1, 0}, {-1, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.backAfter);
        successes = failures = failPopups = 0;
        SetLive(false);
        Show();
        Run(0.05);  // shown: reward, close
        Run(row.backAfter > 0 ? row.backAfter : 7.9);
        EXPECT_EQ(successes + failures, 0);
        if (row.backAfter > 0) SetLive(true);
        Run(0.5);
        EXPECT_EQ(successes, row.successes);
        EXPECT_EQ(failures, row.failures);  // an earned reward fails too without a connection
        EXPECT_EQ(failPopups, row.failures);
        SetLive(true);
        Run(0.2);
    }
}

TEST_F(Ads, LoadAndShowFailuresShowTheFailPopup) {
    // The lobby's preload: no request is waiting, the popup shows all the same.
    kit->ScriptLoad(Outcome::NoFill());
    manager->RequestLoadRewardedAd(false);
    Run(0.05);
    EXPECT_EQ(failPopups, 1);
    EXPECT_FALSE(manager->RewardedAd());
    // A request whose load fails: the popup and the fail callback, the blocker down.
    kit->ScriptLoad(Outcome::Error(ads::ErrorCodes::Network, "offline"));
    Show();
    Run(0.1);
    EXPECT_EQ(failPopups, 2);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(manager->IsBlock());
    // An ad that cannot be presented never closes: the request fails instead of blocking.
    kit->ScriptLoad(Outcome::Fill(Behaviour::ShowFails));
    Show();
    Run(0.2);
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(manager->IsBlock());
    Run(0.1);
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
}

}  // namespace

}  // namespace ad_manager_test
