// The result popup by outcome (title, description, picture and reward), the close on a missing
// mission row, the collect that reaches the server and closes at once; the reward element's
// hidden cell for a group without rows or an item that cannot be shown.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/Popup/ExplorationResult/ExplorationResultPopup.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/Resources.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/C2G/Exploration.h"
#include "tables/ExplorationTables.h"
#include "tables/RewardTables.h"
#include "tests/support/FakeGameServer.h"

namespace {

using namespace std::chrono_literals;

// Loads one mission whose outcomes differ in every reward value, so a mix-up between them shows in
// the checks.
class ExplorationResultTest : public usertest::LobbyFixture {
protected:
    ExplorationResultTest() {
        // Registration happens once per process, however many tests construct the fixture.
        static const bool registered = (RegisterPopup(), RegisterExplorationResultPopup(), true);
        (void)registered;
        C2G::LinkCatalogue();
        std::vector<std::pair<std::string, std::string>> texts;
        // Each key is its own translation, so the tests can compare a label directly with the key
        // that should have been chosen.
        for (const char* key : {"Exploration_Result_GreatSuccess", "Exploration_Result_GreatSuccessDesc", "Exploration_Result_Success",
                                "Exploration_Result_SuccessDesc", "Exploration_Result_Fail", "Exploration_Result_FailDesc"})
            texts.emplace_back(key, key);
        usertest::LoadTexts(texts);
        // Mission 11 pays 10 on failure, 100 on success and 300 on great success; the count alone
        // identifies the branch taken. No other mission has a row.
        ExplorationTableRow r;
        r.Id = 11;
        r.PilotAmount = 1;
        r.SendTime = 60;
        r.RewardFail = 5;
        r.RewardFailAmount = 10;
        r.RewardSuccess = 6;
        r.RewardSuccessAmount = 100;
        r.RewardGreat = 7;
        r.RewardGreatAmount = 300;
        usertest::Load<ExplorationTable>({r});
    }
    // Shows the popup and sets it up from a slot made of the arguments. The pointer is returned
    // even when Setup has already closed the popup, so a caller using an unknown mission should
    // not rely on it.
    ExplorationResultPopup* Open(int mission, bool success, bool great, int index = 2) {
        C2G::PExplorationSlot slot;
        slot.slotIndex = index;
        slot.explorationMasterID = mission;
        slot.state = 1;
        slot.isSuccess = success;
        slot.isGreatSuccess = great;
        auto* popup = PopupManager::Instance()->ShowPopup<ExplorationResultPopup>();
        if (popup != nullptr) popup->Setup(slot);
        return popup;
    }
    // Steps the engine by 0.02 seconds a turn until the condition holds, giving up after five
    // seconds of real time. The short sleep gives the network side time to deliver.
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

TEST_F(ExplorationResultTest, OutcomeChoosesTextsPictureAndReward) {
    struct Case {
        bool success, great;
        const char* title;
        const char* desc;
        int count;
    };
    // A great success counts only together with success; a lone great flag is a failure.
    const Case cases[] = {{true, true, "Exploration_Result_GreatSuccess", "Exploration_Result_GreatSuccessDesc", 300},
                          {true, false, "Exploration_Result_Success", "Exploration_Result_SuccessDesc", 100},
                          {false, false, "Exploration_Result_Fail", "Exploration_Result_FailDesc", 10},
                          {false, true, "Exploration_Result_Fail", "Exploration_Result_FailDesc", 10}};
    for (const Case& c : cases) {
        ExplorationResultPopup* popup = Open(11, c.success, c.great);
        ASSERT_NE(popup, nullptr);
        // Three distinct sprites make the picture check meaningful; if the atlas gave null for all
        // of them, any choice would pass.
        popup->Fail = std::make_shared<engine::Sprite>();
        popup->Success = std::make_shared<engine::Sprite>();
        popup->Great = std::make_shared<engine::Sprite>();
        C2G::PExplorationSlot slot;
        slot.explorationMasterID = 11;
        slot.isSuccess = c.success;
        slot.isGreatSuccess = c.great;
        // Needed a second time because the Setup inside Open ran before these sprites were
        // assigned.
        popup->Setup(slot);
        EXPECT_EQ(popup->TitleText->GetText(), c.title);
        EXPECT_EQ(popup->DescriptionText->GetText(), c.desc);
        EXPECT_EQ(popup->ItemReward->RewardCountText->GetText(), std::to_string(c.count));
        // Mirrors the rule under test: great needs both flags, so the pair false and true expects
        // Fail.
        const auto& expected = c.success && c.great ? popup->Great : c.success ? popup->Success : popup->Fail;
        EXPECT_EQ(popup->Resultimage->GetSprite(), expected);
        // Closed on each pass so that the count after the loop can be zero.
        popup->Close();
    }
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    // A mission without a row closes the popup at once.
    Open(99, true, false);
    // Zero again although Open showed a popup, which proves that Setup closed it.
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
}

// Follows a click from the button to the frame that arrives at the server.
TEST_F(ExplorationResultTest, CollectSendsTheSlotAndClosesWithoutWaiting) {
    rk::testing::FakeGameServer server;
    auto connect = NetworkManager::Instance()->Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(StepUntil([&] { return connect.IsReady(); }));
    // Slot 3 differs from the default of 2, so the final check can't pass on a default.
    ExplorationResultPopup* popup = Open(11, true, false, 3);
    ASSERT_NE(popup, nullptr);
    popup->GetRewardButton->onClick.Invoke();
    // Checked before another engine step is made, so the close can't have depended on a reply.
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    // The request crosses a real socket, so its arrival has to be waited for.
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& f : server.Frames())
            if (f.msgType == MsgType::CtoG_CompleteExplorationReq) return true;
        return false;
    }));
    // The server may have recorded other messages as well, so the frames are filtered by type
    // before decoding.
    for (const auto& f : server.Frames())
        if (f.msgType == MsgType::CtoG_CompleteExplorationReq) {
            auto msg = f.Decode();
            ASSERT_NE(msg, nullptr);
            EXPECT_EQ(static_cast<const C2G::CompleteExplorationReq&>(*msg).slotIndex, 3);
        }
}

// Covers two ways to a hidden cell: no rows at all, and a row whose item has no display data.
TEST_F(ExplorationResultTest, RewardElementHidesWhatItCannotShow) {
    RewardGroupTableRow row;
    // The element looks groups up by this ID, so 40 is found and 41 is not.
    row.ID = 40;
    row.GroupID = 1;
    row.RewardType = RewardType::Item;
    row.SubType = 12345;  // no item row
    usertest::Load<RewardGroupTable>({row});
    auto* element = InstancePool::Fetch<ExplorationRewardElement>(ExplorationRewardElement::ResourcePath, InstancePool::Category::Outgame);
    ASSERT_NE(element, nullptr);
    ASSERT_FALSE(element->Rewards.empty());
    element->Setup(41, 5);  // no such group
    EXPECT_FALSE(element->Rewards[0].Parent->ActiveSelf());
    // Shown again by hand; otherwise the last check would pass on the state left by the first
    // Setup.
    element->Rewards[0].Parent->SetActive(true);
    // The group exists this time, so the cell is hidden by the failed item lookup instead.
    element->Setup(40, 5);
    EXPECT_FALSE(element->Rewards[0].Parent->ActiveSelf());
}

}  // namespace
