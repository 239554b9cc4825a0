// The fake game server's named sample account (tests/support/scripts/named-account.json, the
// account that `rakmoor client --server` and the start-up road tests play): its login and the
// lobby's requests fill the account model.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/System/Managers/NetworkManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/BattleLogStructure.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/EventStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/MailStructure.h"
#include "client/User/MissionStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/ShopStructure.h"
#include "client/User/TeamStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "protocol/C2G/Catalogue.h"
#include "tables/EventTables.h"
#include "tables/ShopTables.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/ScriptedGameServer.h"

namespace usertest {
namespace named_account_test {
namespace {

using namespace std::chrono_literals;

class NamedAccount : public LobbyFixture {
protected:
    NamedAccount() {
        C2G::LinkCatalogue();
        rk::testing::InstallScript(server, rk::testing::GameScript::Load(rk::testing::SampleScriptsDir() / "named-account.json"));
    }
    bool StepUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            eng.Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    template <typename T>
    T Await(tasks::Task<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsReady(); }));
        return task.GetResult();
    }
    rk::testing::FakeGameServer server;
};

TEST_F(NamedAccount, LoginAndLobbyRequestsFillTheModel) {
    ShopTableRow product;
    product.ShopID = 101;
    product.BuyLimitCount = 1;
    product.Type = 2;
    Load<ShopTable>({product});

    NetworkManager* net = NetworkManager::Instance();
    ASSERT_TRUE(Await(net->Connect("127.0.0.1", server.Port())));
    ASSERT_EQ(Await(net->SendAndReceive<C2G::LoginRes>(C2G::LoginReq{})).errorCode, MsgErrorCode::Success);

    EXPECT_EQ(session->Basic->UID, 7001);
    EXPECT_TRUE(session->Team->IsLookingForTeam);
    // Pass missions of three days: two today, one to claim yesterday, one done the day before.
    EXPECT_EQ(session->Mission->GetGroup(MissionType::RakmoorPass)->Missions().size(), 4u);
    EXPECT_EQ(session->BattlePass->CurrentSeasonProgression->SeasonMasterId, 1);
    EXPECT_EQ(session->BattlePass->CurrentSeasonProgression->PassPoint, 130);
    EXPECT_EQ(session->Shop->GetProductBuyCount(101), 1);
    EXPECT_EQ(session->RankGame->RankGameSeasonInfo.seasonMasterID, 1);
    EXPECT_EQ(session->RankGame->RankGameSeasonInfo.curPoint, 240);
    EXPECT_EQ(session->BattlePass->PreviousSeasonProgression->SeasonMasterId, 9);
    EXPECT_EQ(session->RankGame->RankGameSeasonInfo.killCount, 35);
    EXPECT_EQ(session->RankGame->RankGameWeekMissionList.size(), 3u);

    // The friend lists the lobby asks for after the login: three friends beside the own entry,
    // one request.
    ASSERT_TRUE(StepUntil([&] { return session->Friend->Friends.size() == 4 && session->Friend->ReceivedRequests.size() == 1; }));
    EXPECT_EQ(session->Friend->FriendsExceptMe().size(), 3u);
    EXPECT_EQ(session->Friend->ReceivedRequests.at(0).PlayerUID, 7201);

    // The party, the mails and the battle log as the lobby's screens ask for them.
    session->Team->RequestTeamFullInfo();
    ASSERT_TRUE(StepUntil([&] { return session->Team->IsInitialized; }));
    EXPECT_EQ(session->Team->TeamCode(), "ARI7P");
    EXPECT_TRUE(session->Team->IsInMyTeam(7101));
    session->Mail->Refresh();
    ASSERT_TRUE(StepUntil([&] { return session->Mail->Entries.size() == 3; }));
    EXPECT_EQ(session->Mail->Entries.at(0).MailID, 9001);
    const C2G::QueryBattleHistoryRes log = Await(session->BattleLog->Refresh());
    EXPECT_EQ(log.errorCode, MsgErrorCode::Success);
    ASSERT_EQ(session->BattleLog->Entries.size(), 4u);  // the first match, then solo, duo and ranked boards
    EXPECT_EQ(session->BattleLog->Entries.at(0).playerBattleHistoryMap->size(), 2u);
}

}  // namespace
}  // namespace named_account_test
}  // namespace usertest
