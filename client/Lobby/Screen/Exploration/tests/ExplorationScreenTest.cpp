// The exploration page over the account's slots: missions in the slots the server sent, locks by
// missing slot or too few pilots, the crew icons' rows, the rewards of a ready and of a running
// slot, the countdown and its end, the taps on a running slot before and after its end, and the
// rebuild on every slot synchronisation while shown.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/Popup/ExplorationResult/ExplorationResultPopup.h"
#include "client/Lobby/Screen/Exploration/ExplorationScreen.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/TimeFormatter.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "protocol/C2G/Catalogue.h"
#include "tables/ConfigTable.h"
#include "tables/ExplorationTables.h"
#include "tables/UnitTables.h"
#include "tests/support/FakeGameServer.h"

namespace {

using namespace std::chrono_literals;
using rk::proto::Timestamp;

ExplorationTableRow Mission(int id, int pilots, int sendTime) {
    ExplorationTableRow r;
    r.Id = id;
    r.Name = "Mission_" + std::to_string(id);
    r.PilotAmount = pilots;
    r.SendTime = sendTime;
    r.RewardFail = 1;
    r.RewardFailAmount = 10;
    r.RewardSuccess = 1;
    r.RewardSuccessAmount = 100;
    r.RewardGreat = 1;
    r.RewardGreatAmount = 300;
    r.Thumbnail = "exploration_thumbnail_1";
    return r;
}

class ExplorationScreenTest : public usertest::LobbyFixture {
protected:
    ExplorationScreenTest() {
        static const bool registered = (RegisterPopup(), RegisterExplorationScreen(), true);
        (void)registered;
        C2G::LinkCatalogue();
        usertest::LoadTexts({{"Exploration_Unlock", "Own {0} pilots"}, {"Mission_11", "Cave"}, {"Mission_21", "Ridge"},
                             {"Exploration_Result_Success", "Success!"}});
        std::vector<PilotTableRow> pilots;
        for (int id = 101; id <= 108; ++id) {
            PilotTableRow r;
            r.UnitId = id;
            r.ReleaseState = 2;
            r.Icon = "pilot_icon_" + std::to_string(id);
            pilots.push_back(r);
        }
        usertest::Load<PilotTable>(pilots);
        usertest::Load<ExplorationTable>({Mission(11, 1, 3600), Mission(21, 5, 7200), Mission(31, 6, 600)});
        std::vector<ConfigTableRow> config;
        for (int i = 1; i <= 4; ++i) {
            ConfigTableRow r;
            r.ID = "ExplorationSlotLimitPilotCount" + std::to_string(i);
            r.Value = Real(static_cast<float>(i * 2), (i * 2) << 16);
            config.push_back(r);
        }
        usertest::Load<ConfigTable>(config);
    }
    static C2G::PExplorationSlot Slot(int index, int mission, std::uint8_t state, Timestamp end, std::vector<int> pilots = {}) {
        C2G::PExplorationSlot s;
        s.slotIndex = index;
        s.explorationMasterID = mission;
        s.state = state;
        s.endTime = end;
        auto& list = rk::proto::EnsurePresent(s.pilots);
        for (int id : pilots) {
            C2G::PExplorationPilot p;
            p.pilotMasterID = id;
            p.nftID = "";
            list.emplace_back(p);
        }
        return s;
    }
    // Logs in with `pilotCount` owned pilots and the slots, then enters the page.
    void Enter(int pilotCount, const std::vector<C2G::PExplorationSlot>& slots) {
        C2G::LoginRes res = Login();
        auto& info = rk::proto::EnsurePresent(res.playerInfo);
        auto& pilots = rk::proto::EnsurePresent(info.pilots);
        for (int i = 0; i < pilotCount; ++i) pilots.Set(101 + i, PilotRecord(101 + i, 3, 0, 10));
        auto& list = rk::proto::EnsurePresent(info.explorationSlots);
        for (const auto& s : slots) list.emplace_back(s);
        Dispatch(res);
        screen = InstancePool::Fetch<ExplorationScreen>(ExplorationScreen::ResourcePath, InstancePool::Category::Outgame);
        ASSERT_NE(screen, nullptr);
        screen->OnEnter();
        ASSERT_EQ(screen->Slots().size(), 4u);
    }
    ExplorationSlot& At(std::size_t i) { return *screen->Slots()[i]; }
    static Timestamp Plus(Timestamp t, double seconds) {
        t.ticks += static_cast<std::int64_t>(seconds * static_cast<double>(Timestamp::TicksPerSecond));
        return t;
    }
    ExplorationScreen* screen = nullptr;
};

TEST_F(ExplorationScreenTest, ReadyRunningAndLockedSlots) {
    Enter(3, {Slot(0, 11, 0, {}), Slot(1, 11, 1, Plus(DeviceTime(), 90.2), {101})});
    ExplorationSlot& ready = At(0);
    EXPECT_EQ(ready.Name->GetText(), "Cave");
    EXPECT_EQ(ready.RequiredRakmoorCount->GetText(), "1");
    EXPECT_FALSE(ready.LockObject->ActiveSelf());
    EXPECT_TRUE(ready.SlotButton->Interactable());
    EXPECT_TRUE(ready.EstimatedTimeGroup->ActiveSelf());
    EXPECT_EQ(ready.EstimatedTime->GetText(), TimeFormatter::GetRemainingTimeString(3600, true));
    EXPECT_EQ(ready.Frame->GetSprite(), ready.FrameReady);
    EXPECT_LT(ready.RequiredTime(), 0);
    // A ready slot: only the success reward, enlarged, and its text widened by the same factor.
    EXPECT_FALSE(ready.RewardElements()[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(ready.RewardElements()[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ready.RewardElements()[2]->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(ready.RewardElements()[1]->GetGameObject().GetTransform().LocalScale().x, 1.6f);
    const float base = ready.rewardTexts[0]->GetGameObject().GetRectTransform()->SizeDelta().x;
    EXPECT_FLOAT_EQ(ready.rewardTexts[1]->GetGameObject().GetRectTransform()->SizeDelta().x, base * 1.6f);

    // Running, 90.2 s left: 91 s shown, the gauge against the mission's full time, all rewards.
    ExplorationSlot& running = At(1);
    EXPECT_FALSE(running.EstimatedTimeGroup->ActiveSelf());
    EXPECT_TRUE(running.RemainingTimeGroup->ActiveSelf());
    EXPECT_EQ(running.RemainingTime->GetText(), TimeFormatter::GetRemainingTimeString(91, false));
    EXPECT_FLOAT_EQ(running.RemainingTimeGauge->FillAmount(), 1.0f - 91.0f / 3600.0f);
    EXPECT_EQ(running.Frame->GetSprite(), running.FrameInProcess);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(running.RewardElements()[k]->GetGameObject().ActiveSelf()) << k;
    EXPECT_FLOAT_EQ(running.RewardElements()[0]->GetGameObject().GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(running.RewardElements()[1]->GetGameObject().GetTransform().LocalScale().x, 1.125f);
    EXPECT_FLOAT_EQ(running.RewardElements()[2]->GetGameObject().GetTransform().LocalScale().x, 1.25f);
    EXPECT_FALSE(running.CompleteObject->ActiveSelf());

    // Positions without a server slot: locked with the pilot counts of their own configuration.
    EXPECT_TRUE(At(2).LockObject->ActiveSelf());
    EXPECT_EQ(At(2).LockDescriptionText->GetText(), "Own 6 pilots");
    EXPECT_EQ(At(3).LockDescriptionText->GetText(), "Own 8 pilots");
    EXPECT_FALSE(At(3).VisibleWhenActiveOnlyGroup->ActiveSelf());

    // The countdown runs every frame; at the end the gauge is full and the complete look shows.
    deviceNow += 91s;
    eng.Step(0.02);
    EXPECT_FLOAT_EQ(running.RemainingTimeGauge->FillAmount(), 1.0f);
    EXPECT_FALSE(running.RemainingTimeGroup->ActiveSelf());
    EXPECT_EQ(running.Frame->GetSprite(), running.FrameComplete);
    EXPECT_EQ(running.CountFrame->GetSprite(), running.CountComplete);
    EXPECT_TRUE(running.CompleteObject->ActiveSelf());
}

TEST_F(ExplorationScreenTest, TooFewPilotsLockAndCrewIconsFillTwoRows) {
    // Five pilots owned: the six-pilot mission is locked; five pilots out split 3 over 2.
    Enter(5, {Slot(0, 31, 0, {}), Slot(1, 21, 1, DeviceTime(600), {101, 102, 103, 104, 105}),
              Slot(2, 11, 1, DeviceTime(600), {101, 102, 103, 104}), Slot(3, 999, 0, {})});
    EXPECT_TRUE(At(0).LockObject->ActiveSelf());
    EXPECT_FALSE(At(0).SlotButton->Interactable());
    EXPECT_FALSE(At(0).Frame->GetGameObject().ActiveSelf());
    EXPECT_FALSE(At(1).LockObject->ActiveSelf());
    const auto& five = At(1).AssignedRakmoors();
    ASSERT_GE(five.size(), 5u);
    for (std::size_t j = 0; j < five.size(); ++j) {
        EXPECT_EQ(five[j]->GetGameObject().ActiveSelf(), j < 5) << j;
        if (j < 5) {
            EXPECT_EQ(five[j]->GetGameObject().Parent(), j < 3 ? At(1).FirstRow.Get() : At(1).SecondRow.Get()) << j;
        }
    }
    EXPECT_TRUE(At(1).SecondRow->ActiveSelf());
    const auto& four = At(2).AssignedRakmoors();
    for (std::size_t j = 0; j < 4; ++j) EXPECT_EQ(four[j]->GetGameObject().Parent(), At(2).FirstRow.Get()) << j;
    EXPECT_FALSE(At(2).SecondRow->ActiveSelf());
    // A mission id without a row: the locked look, no countdown, nothing to tap.
    EXPECT_TRUE(At(3).LockObject->ActiveSelf());
    EXPECT_FALSE(At(3).VisibleWhenActiveOnlyGroup->ActiveSelf());
    At(3).SlotButton->onClick.Invoke();
    EXPECT_EQ(PopupManager::Instance()->GetGameObject().GetComponentInChildren<ExplorationResultPopup>(), nullptr);
}

TEST_F(ExplorationScreenTest, ARunningSlotOpensItsResultOnlyAfterItsEndAndSyncsRebuild) {
    C2G::PExplorationSlot done = Slot(0, 11, 1, DeviceTime(30), {101});
    done.isSuccess = true;
    Enter(2, {done});
    At(0).SlotButton->onClick.Invoke();
    EXPECT_EQ(PopupManager::Instance()->GetGameObject().GetComponentInChildren<ExplorationResultPopup>(), nullptr);
    deviceNow += 31s;
    At(0).SlotButton->onClick.Invoke();
    auto* popup = PopupManager::Instance()->GetGameObject().GetComponentInChildren<ExplorationResultPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TitleText->GetText(), "Success!");
    popup->Close();

    // A slot synchronisation rebuilds the four slots while shown, and no longer after leaving.
    C2G::ChangeExplorationSlotSync sync;
    rk::proto::EnsurePresent(sync.slots).emplace_back(Slot(0, 21, 0, {}));
    Dispatch(sync);
    ASSERT_EQ(screen->Slots().size(), 4u);
    EXPECT_EQ(At(0).RequiredRakmoorCount->GetText(), "5");
    EXPECT_TRUE(At(0).LockObject->ActiveSelf());  // 2 pilots for a five-pilot mission
    screen->OnExit();
    rk::proto::EnsurePresent(sync.slots).clear();
    rk::proto::EnsurePresent(sync.slots).emplace_back(Slot(0, 11, 0, {}));
    Dispatch(sync);
    EXPECT_EQ(At(0).RequiredRakmoorCount->GetText(), "5");
}

}  // namespace
