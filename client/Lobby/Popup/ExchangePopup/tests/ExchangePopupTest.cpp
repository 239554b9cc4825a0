// The power-shot exchange popup (the own record's shots on both sides, the request with the
// collectible key, closed at once) and the selectable power-shot popup's rule and clean-up.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/ExchangePopup/ExchangePopup.h"
#include "client/Lobby/Popup/SelectablePowershotPopup/SelectablePowershotPopup.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/User/PilotStructure.h"
#include "protocol/C2G/UnitUpgrade.h"

namespace lobbytest {
namespace {

// Serves both power-shot popups: it registers their prefabs and lets a test write pilot records
// directly into the session.
class ExchangePopupTest : public LobbyTest {
protected:
    ExchangePopupTest() {
        // The lambda runs on the first construction only, so later tests in the same process do
        // not register the prefabs again.
        static const bool registered = [] {
            RegisterExchangePopup();
            RegisterSelectablePowershotPopup();
            return true;
        }();
        (void)registered;
    }
    // Replaces the record if the pilot already has one and adds it otherwise. Repeated calls with
    // one id therefore never leave duplicates, which the loop below relies on when it changes the
    // shots of pilot 101.
    void Pilot(int id, int level, int point) {
        PilotData p(id);
        p.Lv = level;
        p.Point = point;
        if (PilotData* e = session->Pilot->TryGet(id))
            *e = p;
        else
            session->Pilot->Entries.push_back(p);
    }
};

TEST_F(ExchangePopupTest, ShowsTheShotsSendsAndCloses) {
    Connect();
    ASSERT_NE(LoadLobby(), nullptr);
    // The first pass has no shots and an empty key, the second has 35 shots and a key, so one loop
    // covers both forms of the request.
    for (int shots : {0, 35}) {
        Pilot(101, 10, shots);
        auto* popup = dynamic_cast<ExchangePopup*>(LobbyPages::OpenPopup(ExchangePopup::ResourcePath));
        ASSERT_NE(popup, nullptr);
        popup->Setup(101, shots == 0 ? "" : "nft-3");
        EXPECT_EQ(popup->PowershotText->GetText(), std::to_string(shots));
        EXPECT_EQ(popup->PowerStoneDustText->GetText(), std::to_string(shots));
        popup->ExchangeButton->onClick.Invoke();
        // Checked straight after the tap with no frame stepped in between, which proves that the
        // popup does not wait for an answer.
        EXPECT_EQ(popup->Result(), PopupBase::ResultType::Discard);
    }
    // Requests from both passes are counted together, in the order sent: index 0 is the pass with
    // 0 shots, index 1 the one with 35.
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::PilotExchangePowetshotReq>().size() == 2; }));
    const auto sent = Received<C2G::PilotExchangePowetshotReq>();
    EXPECT_EQ(sent[0].pilotMasterID, 101);
    EXPECT_EQ(rk::proto::OrDefault(sent[1].nftKeyId), "nft-3");
}

TEST_F(ExchangePopupTest, ValidPilotsAndClearList) {
    // A row's goal is the level it leads to, so its pieces are spent once a pilot has reached that
    // level.
    auto upgrade = [](int goal, int pieces) {
        PilotUpgradeTableRow r;
        r.GoalLv = goal;
        r.PiecesPilot = pieces;
        return r;
    };
    usertest::Load<PilotUpgradeTable>({upgrade(2, 10), upgrade(3, 20), upgrade(4, 30)});  // 60 in all
    Pilot(107, 3, 29);  // spent 10 (steps below level 3: goal 2) + 29 < 60
    Pilot(101, 4, 30);  // spent 30 + 30 = 60: full
    Pilot(150, 1, 0);   // not released
    std::vector<int> ids;
    // A pilot qualifies while pieces spent plus shots held stay below the total of all steps.
    // Pilot 107 has 10 + 29 = 39 of 60 and is listed; pilot 101 reaches exactly 60 and is not.
    for (const PilotTableRow* row : SelectablePowershotPopup::GetValidPilots()) ids.push_back(row->UnitId);
    EXPECT_EQ(ids, (std::vector<int>{107}));  // 108 has no record

    Connect();
    ASSERT_NE(LoadLobby(), nullptr);
    auto* popup = dynamic_cast<SelectablePowershotPopup*>(LobbyPages::OpenPopup(SelectablePowershotPopup::ResourcePath));
    ASSERT_NE(popup, nullptr);
    popup->ClearList();  // empty: nothing
    // A bare prefab is enough here, as only the list's clean-up is tested and not what the buttons
    // show.
    engine::RegisterPrefab("Prefabs/Test/PilotButton", [](engine::GameObject& root) { root.MakeRect(); });
    for (int i = 0; i < 2; ++i)
        popup->UnitInfoButtonList.emplace_back(InstancePool::Fetch("Prefabs/Test/PilotButton", InstancePool::Category::Outgame));
    // Nothing calls ClearList after the two buttons are added, so an empty list one frame later
    // shows that closing did the clean-up.
    popup->Close();
    Frames(1);
    EXPECT_TRUE(popup->UnitInfoButtonList.empty());
}

}  // namespace
}  // namespace lobbytest
