// Server data the lobby cannot show: an offer without a catalogue row, an unknown reward item,
// an empty trophy road, an ended package; and the side widgets' own rules (the grimoire
// counter, the linked-account button). Each gets a logged or defined answer, never a crash.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/EncouragePackageButton.h"
#include "client/Lobby/LobbyTrophyGauge.h"
#include "client/Lobby/LobbyWidgets.h"
#include "client/User/BasicStructure.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/ShopStructure.h"
#include "client/User/TimeStructure.h"
#include "protocol/C2G/LinkedAccount.h"
#include "tables/ShopTables.h"
#include "tables/TrophyTables.h"

namespace lobbytest {
namespace {

class BadDataTest : public LobbyTest {};

TEST_F(BadDataTest, UnshowableServerDataIsLoggedAndLeftOut) {
    usertest::Load<ConditionalShopTable>({});
    usertest::Load<TrophyLeagueTable>({});
    C2G::LoginRes res = Login();
    auto& info = rk::proto::EnsurePresent(res.playerInfo);
    C2G::PConditionalShopInfo offer;
    offer.shopMasterID = 999;  // no catalogue row
    offer.endDateTime = DeviceTime(600);
    rk::proto::EnsurePresent(info.conditionalShopInfos).emplace_back(offer);
    C2G::PConditionalInAppPackageInfo ended;
    ended.shopMasterID = 5;
    ended.endDateTime = DeviceTime(-5);
    rk::proto::EnsurePresent(info.conditionalPackageInfos).emplace_back(ended);
    Dispatch(res);
    rk::LogCapture log(rk::LogLevel::Warning);
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    // The offer without a row: the button cycles on, opening nothing.
    EXPECT_TRUE(log.Contains("no conditional shop row 999"));
    EXPECT_EQ(lobby->conditionalShopId, 0);
    lobby->ShowConditionalShopPopup();
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    // The ended package: no package button.
    EXPECT_FALSE(lobby->EncouragePackageButton->GetGameObject().ActiveSelf());
    // An empty trophy road: the gauge rests full, the animation ends at once.
    LobbyTrophyGauge* gauge = lobby->Gauge();
    ASSERT_NE(gauge, nullptr);
    EXPECT_FLOAT_EQ(gauge->TrophyGauge->FillAmount(), 1);
    session->LobbyReward->Trophy = 30;
    gauge->StartRoutine(gauge->GaugeProcess(), "gauge");
    EXPECT_EQ(gauge->RunningRoutineCount(), 0u);
    // An unknown reward item: logged, the slot shows nothing of it.
    engine::GameObject& slotGo = eng.CreateObject("Slot");
    auto& slot = slotGo.AddComponent<ItemReward>();
    slot.SetData(123456, 3);
    EXPECT_TRUE(log.Contains("[ItemReward.SetData] item 123456"));
    EXPECT_EQ(slot.DisplayData(), nullptr);
    slot.SetState(ItemReward::ClaimableState::BeenClaimed);
    EXPECT_EQ(slot.State(), ItemReward::ClaimableState::BeenClaimed);
}

TEST_F(BadDataTest, GrimoireCounterAndLinkedAccountButton) {
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    struct Case {
        int amount;
        bool shown;
        const char* text;
    };
    for (const Case c : {Case{0, false, "0"}, Case{1, true, "1"}, Case{-4, false, "-4"}}) {
        SCOPED_TRACE(c.amount);
        C2G::ChangeDunmothCurrencySig sig;
        rk::proto::EnsurePresent(sig.dunmothCurrencyInfo).Grimoire = c.amount;
        Dispatch(sig);
        lobby->UpdateGrimoireAmount();
        EXPECT_EQ(lobby->GrimoireAmountGroup->ActiveSelf(), c.shown);
        EXPECT_EQ(lobby->GrimoireAmountText->GetText(), c.text);
    }
    for (const char* id : {"", "dm-1"}) {
        session->Basic->DunmothId = id;
        lobby->UpdateDunmothConnectOnlyButton();
        EXPECT_EQ(lobby->DunmothConnectOnlyButton->GetGameObject().ActiveSelf(), std::string(id).empty());
    }
}

}  // namespace
}  // namespace lobbytest
