// The crew set-up: the estimate in single precision, the ascension bonuses of collectible
// pilots, the crew places' rows, picking and unpicking candidates with a full crew, a deployed
// pilot refused, the greyed start, the start request's body and the outcome of its reply.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/Lobby/Popup/ExplorationSlotSetup/ExplorationSlotSetupPopup.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/C2G/Exploration.h"
#include "tables/ExplorationTables.h"
#include "tables/GrowthTables.h"
#include "tables/UnitTables.h"
#include "tests/support/FakeGameServer.h"

namespace {

using namespace std::chrono_literals;
using Popup = ExplorationSlotSetupPopup;

// Builds a mission row from the columns the tests vary and leaves the others at the row's
// defaults. SuccessLevel is the same for all of them, so the level sum a crew needs is changed
// through SuccessValue.
ExplorationTableRow Mission(int id, int pilots, int successValue, float reduce, int sendTime) {
    ExplorationTableRow r;
    r.Id = id;
    r.PilotAmount = pilots;
    r.SuccessValue = successValue;
    r.ReduceValue = reduce;
    r.SendTime = sendTime;
    r.SuccessLevel = 20;
    return r;
}

// Calls the static estimate with a row made on the spot, so it needs neither tables nor a popup.
// In these cases the chance loses ReduceValue points for each level missing from SuccessValue, and
// the great chance stays 0 until the level sum is reached.
TEST(ExplorationEstimate, ChanceGreatChanceAndDuration) {
    struct Case {
        int successValue;
        float reduce;
        int L, S, G, T, sendTime;
        int chance, great;
        float seconds;
    };
    // The fourth case would come to 100 - 2.5 * 50 = -25 and is held at 0. The fifth has 10 + 95 =
    // 105 great points and is held at 100. The sixth takes 20 percent off the time: 3600 * 0.8 =
    // 2880 seconds.
    const Case cases[] = {
        {50, 2.5f, 40, 0, 0, 0, 3600, 75, 0, 3600},    // 100 - 2.5 * 10
        {50, 2.5f, 50, 0, 0, 0, 3600, 100, 10, 3600},  // exactly enough: the base great chance
        {50, 2.5f, 50, 12, 5, 0, 3600, 100, 15, 3600}, // bonus past 100
        {50, 2.5f, 0, 0, 0, 0, 3600, 0, 0, 3600},      // far below
        {50, 2.5f, 60, 0, 95, 0, 3600, 100, 100, 3600},
        {50, 2.5f, 40, 0, 0, 20, 3600, 75, 0, 2880},
        {30, 0.3f, 29, 0, 0, 0, 60, 99, 0, 60},        // 100 - 0.3 in single precision floors to 99
    };
    for (const Case& c : cases) {
        const auto e = Popup::EstimateCrew(Mission(1, 1, c.successValue, c.reduce, c.sendTime), c.L, c.S, c.G, c.T);
        EXPECT_EQ(e.successChance, c.chance) << c.L << " " << c.S;
        EXPECT_EQ(e.greatChance, c.great) << c.L << " " << c.G;
        // The chances are whole numbers and must match exactly; the duration is a float, so it is
        // compared within a few units in the last place.
        EXPECT_FLOAT_EQ(e.seconds, c.seconds);
    }
}

// Loads its own small tables and texts for each test, so expected values can be worked out from
// the constructor. A test calls Login first, to give the user pilots, and then Open.
class ExplorationSetupTest : public usertest::LobbyFixture {
protected:
    ExplorationSetupTest() {
        // A static initialiser runs once per process, while gtest builds a new fixture for each
        // test, so the prefabs are registered a single time. The comma expression makes both calls
        // before it yields the flag's value.
        static const bool registered = (RegisterPopup(), RegisterExplorationSlotSetupPopup(), true);
        (void)registered;
        C2G::LinkCatalogue();
        // The popup's labels are checked as whole strings, so the formats are fixed here: a chance
        // of 85 must read "Chance 85%".
        usertest::LoadTexts({{"Exploration_Chance", "Chance {0}%"}, {"Exploration_Chance_Big", "Great {0}%"},
                             {"Exploration_ToastMsg_Confirm", "Sent"}});
        std::vector<PilotTableRow> pilots;
        for (int id = 101; id <= 106; ++id) {
            PilotTableRow r;
            r.UnitId = id;
            r.ReleaseState = 2;
            r.AscensionGroupId = 7;
            pilots.push_back(r);
        }
        usertest::Load<PilotTable>(pilots);
        // The three missions cover the layouts: 11 has two places and is quick to fill, 21 has
        // five and needs a second row, 31 has four and fits in one.
        usertest::Load<ExplorationTable>({Mission(11, 2, 20, 2.5f, 3600), Mission(21, 5, 50, 2.0f, 7200), Mission(31, 4, 50, 2.0f, 600)});
        auto asc = [](int id, int group, int type, int value) {
            AscensionGroupTableRow r;
            r.Id = id;
            r.Group = group;
            r.AscensionTypeId = type;
            r.Value = value;
            return r;
        };
        // Group 7 holds rows 1, 3, 4 and 5; row 2 belongs to group 8 and sits between them on
        // purpose. If the group were ignored, the first two rows would give 5 + 50 success points
        // and no time bonus.
        usertest::Load<AscensionGroupTable>({asc(1, 7, 101, 5), asc(2, 8, 101, 50), asc(3, 7, 103, 20), asc(4, 7, 102, 4), asc(5, 7, 999, 9)});
    }
    // Owned pilots by (id, level) and slots whose pilots are out.
    void Login(const std::vector<std::pair<int, int>>& owned, const std::vector<int>& deployed = {}) {
        // Starts from the base fixture's reply and adds to it; nothing reaches the client until
        // Dispatch, so the pilots and the busy slot must be filled in before that call.
        C2G::LoginRes res = UserFixture::Login();
        auto& info = rk::proto::EnsurePresent(res.playerInfo);
        auto& list = rk::proto::EnsurePresent(info.pilots);
        for (auto [id, level] : owned) list.Set(id, PilotRecord(id, level, 0, 10));
        // The busy slot is added only when a test names deployed pilots. It has index 1, apart
        // from the slots 0 and 2 that the tests open.
        if (!deployed.empty()) {
            C2G::PExplorationSlot busy;
            busy.slotIndex = 1;
            busy.explorationMasterID = 11;
            busy.state = 1;
            for (int id : deployed) {
                C2G::PExplorationPilot p;
                p.pilotMasterID = id;
                p.nftID = "";
                rk::proto::EnsurePresent(busy.pilots).emplace_back(p);
            }
            rk::proto::EnsurePresent(info.explorationSlots).emplace_back(busy);
        }
        Dispatch(res);
    }
    // Shows the popup and sets it up for an otherwise default slot of the given mission. It
    // returns null when the popup could not be shown, so callers assert on it; a test that opens
    // again must go on with the new pointer.
    Popup* Open(int mission, int index = 0) {
        C2G::PExplorationSlot slot;
        slot.slotIndex = index;
        slot.explorationMasterID = mission;
        auto* popup = PopupManager::Instance()->ShowPopup<Popup>();
        if (popup != nullptr) popup->Setup(slot);
        return popup;
    }
    // The candidate index of a pilot id.
    static std::size_t IndexOf(const Popup& popup, int id) {
        // Candidates are sorted by level, so an index cannot be read off the pilot id. A pilot
        // that is not found gives the list's size, which a caller can tell from a real index;
        // entries without PilotData are passed over.
        for (std::size_t i = 0; i < popup.Candidates().size(); ++i)
            if (popup.Candidates()[i].PilotData && popup.Candidates()[i].PilotData->Id == id) return i;
        return popup.Candidates().size();
    }
    // Steps the engine until the condition holds, with a short real sleep in each round so that
    // network traffic has time to arrive. After five real seconds it returns false, so a lost
    // message fails the test instead of hanging it. A condition that already holds costs no step.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            eng.Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

TEST_F(ExplorationSetupTest, AscensionBonusesTakeTheFirstRowsOfTheGroup) {
    Popup::SlotFullInfo info;
    // The level is the number of rows taken from the group: level 2 gives row 1 (5 success points)
    // and row 3 (20 percent time), and stops before row 4.
    Popup::AddAscensionBonuses(info, 7, 2);  // rows 1 and 3 of group 7
    EXPECT_EQ(info.SuccessRateBonusValue, 5);
    EXPECT_EQ(info.ExploreTimeBonusValue, 20);
    EXPECT_EQ(info.GreatRateBonusValue, 0);
    Popup::SlotFullInfo all;
    // Level 10 is past the group's four rows, so all of them are taken: 5 + 20 + 4 = 29. Counting
    // the row of type 999 as well would make 38.
    Popup::AddAscensionBonuses(all, 7, 10);  // unknown types add nothing
    EXPECT_EQ(all.SuccessRateBonusValue + all.GreatRateBonusValue + all.ExploreTimeBonusValue, 29);
}

TEST_F(ExplorationSetupTest, PlacesInRowsCandidatesByLevelAndAFullCrew) {
    // By level the candidates run 102, 103, 101, 105, 104, and the indices clicked below refer to
    // that order.
    Login({{101, 3}, {102, 9}, {103, 5}, {104, 1}, {105, 2}});
    Popup* popup = Open(21);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Places().size(), 5u);
    // Five places split into three in the first row and two in the second.
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(popup->Places()[k]->GetGameObject().Parent(), k < 3 ? popup->FirstRow.Get() : popup->SecondRow.Get()) << k;
    EXPECT_TRUE(popup->SecondRow->ActiveSelf());
    ASSERT_EQ(popup->Candidates().size(), 5u);
    EXPECT_EQ(popup->Candidates()[0].PilotData->Id, 102);  // level first
    EXPECT_EQ(popup->Elements()[0]->Marks.LevelText->GetText(), "9");
    EXPECT_FALSE(popup->SuccessRate->GetGameObject().ActiveSelf());  // empty crew
    EXPECT_TRUE(popup->StartButtonGrey->Enabled());

    // Four-pilot mission: one row.
    popup = Open(31);
    ASSERT_EQ(popup->Places().size(), 4u);
    for (const auto& p : popup->Places()) EXPECT_EQ(p->GetGameObject().Parent(), popup->FirstRow.Get());
    EXPECT_FALSE(popup->SecondRow->ActiveSelf());

    // Two-pilot mission: fill, then a third pick changes nothing, an unpick empties its place.
    popup = Open(11);
    popup->OnClickCandidate(0);  // 102, level 9
    popup->OnClickCandidate(1);  // 103, level 5
    EXPECT_FALSE(popup->StartButtonGrey->Enabled());
    EXPECT_EQ(popup->SuccessRate->GetText(), "Chance 85%");  // 100 - 2.5 * (20 - 14)
    // Index 2 is pilot 101. With both places taken the click is ignored; it does not push out an
    // earlier pick.
    popup->OnClickCandidate(2);
    EXPECT_FALSE(popup->Elements()[2]->IsSelected());
    EXPECT_EQ(popup->Places()[0]->ListIndex, 0);
    EXPECT_EQ(popup->Places()[1]->ListIndex, 1);
    // Unpicking frees place 0 and does not move the pilot of place 1 forward, which is why the
    // next pick lands in place 0.
    popup->OnClickCandidate(0);
    EXPECT_EQ(popup->Places()[0]->ListIndex, -1);
    EXPECT_FALSE(popup->Elements()[0]->IsSelected());
    EXPECT_TRUE(popup->StartButtonGrey->Enabled());
    popup->OnClickCandidate(2);  // the first empty place
    EXPECT_EQ(popup->Places()[0]->ListIndex, 2);
}

TEST_F(ExplorationSetupTest, DeployedPilotsAreRefusedAndTheStartSendsTheCrew) {
    Login({{101, 3}, {102, 9}, {103, 5}}, {102});
    rk::testing::FakeGameServer server;
    auto connect = NetworkManager::Instance()->Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(StepUntil([&] { return connect.IsReady(); }));
    Popup* popup = Open(11, 2);
    ASSERT_NE(popup, nullptr);
    // The deployed pilot is still listed and marked; it is the click that is refused.
    const std::size_t out = IndexOf(*popup, 102);
    ASSERT_LT(out, popup->Candidates().size());
    EXPECT_TRUE(popup->Elements()[out]->AlreadyDeployed->ActiveSelf());
    popup->OnClickCandidate(out);
    EXPECT_FALSE(popup->Elements()[out]->IsSelected());
    // Half a crew sends nothing.
    popup->OnClickCandidate(IndexOf(*popup, 103));
    // Mission 11 needs two pilots and one is picked. A request sent by this click would turn up
    // among the frames examined below.
    popup->OnClickStart();
    eng.Step(0.02);
    popup->OnClickCandidate(IndexOf(*popup, 101));
    C2G::StartExplorationRes refused;
    refused.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    // The reply is prepared before the click, so the server has it ready when the request comes
    // in.
    server.ReplyTo(MsgType::CtoG_StartExplorationReq, refused);
    popup->OnClickStart();
    const auto sent = [&] {
        std::size_t n = 0;
        for (const auto& f : server.Frames()) n += f.msgType == MsgType::CtoG_StartExplorationReq ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(StepUntil([&] { return sent() == 1; }));
    for (const auto& f : server.Frames())
        if (f.msgType == MsgType::CtoG_StartExplorationReq) {
            auto msg = f.Decode();
            ASSERT_NE(msg, nullptr);
            // The cast relies on the message type checked above. Slot 2 is the index given to
            // Open, not the busy slot 1.
            const auto& req = static_cast<const C2G::StartExplorationReq&>(*msg);
            EXPECT_EQ(req.slotIndex, 2);
            const auto& pilots = rk::proto::OrDefault(req.explorationPilots);
            ASSERT_EQ(pilots.size(), 2u);
            // Pilot 103 was picked first and comes first; sorting by id would turn the two round.
            EXPECT_EQ(pilots[0]->pilotMasterID, 103);
            EXPECT_EQ(pilots[1]->pilotMasterID, 101);
            EXPECT_EQ(rk::proto::OrDefault(pilots[0]->nftID), "");
        }
    // A refused start keeps the popup open.
    for (int i = 0; i < 20; ++i) eng.Step(0.02);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 1u);
}

}  // namespace
