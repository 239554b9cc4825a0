// Every reward kind with a claiming popup joins the reveal: the popup each kind opens, a popup that
// closes itself in its set-up letting the reveal go on, the music across two units, and the grid
// cells of the new kinds.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyAccountPopups.h"
#include "client/Lobby/Popup/BoxOpenPopup/BoxOpenPopup.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Collections.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Currencies.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Pieces.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_PowerStone.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Unit.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/GameSettings.h"
#include "client/User/ItemStructure.h"
#include "platform/engine/Input.h"
#include "protocol/records/RecordAccess.h"
#include "tables/CosmeticsTables.h"
#include "tables/GrowthTables.h"
#include "tables/RewardTables.h"
#include "tables/UnitTables.h"

namespace lobbytest {
namespace {

// Builds one entry of a reward reply with only OriginDelta filled in. The sub id lands in
// SubMasterID and stays 0 unless a test passes it. The plain struct converts to the optional on
// return, so calls can be listed directly inside a RewardDeltas initializer.
std::optional<PFinalRewardDeltaPerItem> Entry(RewardType type, int id, std::int64_t delta, std::int64_t after, int sub = 0) {
    PFinalRewardDeltaPerItem e;
    PRewardDelta d;
    d.ERewardType = type;
    d.MasterID = id;
    d.DeltaValue = delta;
    d.AfterValue = after;
    d.SubMasterID = sub;
    e.OriginDelta = d;
    return e;
}

class RewardKindsTest : public LobbyTest {
protected:
    RewardKindsTest() {
        // The fixture is constructed anew for each test, but the static initializer runs once per
        // process, so the prefabs are registered a single time.
        static const bool registered = [] {
            RegisterItemClaimingPopup();
            RegisterBoxOpenPopup();
            return true;
        }();
        (void)registered;
        // Only frame 1 and power stone 7 get rows here. Tests use ids 1 and 7 for the normal path
        // and other ids, such as 42 and 99, for rewards whose row is missing.
        FrameTableRow frame;
        frame.Id = 1;
        frame.Grade = 2;
        usertest::Load<FrameTable>({frame});
        PowerStoneTableRow stone;
        stone.ID = 7;
        usertest::Load<PowerStoneTable>({stone});
        usertest::LoadTexts({{"ButtonPilot", "Pilot"}, {"UI_Item_Frame", "Frame"}});
        SetAccountPopups(std::make_shared<LobbyAccountPopups>());
        (void)PopupManager::Instance();
    }
    // Gives null both when nothing is open and when the last popup is not a claiming popup, so the
    // reveal grid on top also reads as null.
    ItemClaimingPopup* Top() const {
        const auto& open = PopupManager::Instance()->ActivePopups();
        return open.empty() ? nullptr : dynamic_cast<ItemClaimingPopup*>(open.back().Popup.Get());
    }
    // Searches the whole list, because the grid need not be the last popup opened.
    BoxOpenPopup* Box() const {
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (auto* box = dynamic_cast<BoxOpenPopup*>(entry.Popup.Get())) return box;
        return nullptr;
    }
    // Feeds the deltas in as a reply with a single group under key 0, then runs two frames so the
    // first popup can open and finish its set-up.
    void Play(const RewardDeltas& deltas) {
        RewardDeltaMap map;
        map.Insert(0, deltas);
        SessionData::ItemStructure::PlayRewardReceivingSequence(map);
        Frames(2);
    }
    void Seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.05) eng.Step(0.05);
    }
    // Taps until the top claiming popup changes (its reveal may need a skip first).
    void Advance() {
        ItemClaimingPopup* current = Top();
        // At most 600 steps of 0.05 s, so a stuck reveal ends after 30 simulated seconds. Running
        // out of steps reports nothing, which is why callers assert on the popup they expect next.
        // The loop also ends when the grid replaces the last claiming popup, since Top() then
        // turns null.
        for (int i = 0; i < 600 && Top() == current; ++i) {
            eng.GetInput().Tap({640, 360});
            eng.Step(0.05);
        }
    }
};

TEST_F(RewardKindsTest, EachKindOpensItsClaimingPopup) {
    struct Case {
        RewardType type;
        int id;
        // A lambda without captures converts to a plain function pointer, so each row can carry
        // its own dynamic_cast target. Pilot and Robot share one popup class.
        bool (*is)(ItemClaimingPopup*);
    };
    const Case cases[] = {
        {RewardType::Pilot, 101, [](ItemClaimingPopup* p) { return dynamic_cast<ItemClaimingPopup_Unit*>(p) != nullptr; }},
        {RewardType::Robot, 203, [](ItemClaimingPopup* p) { return dynamic_cast<ItemClaimingPopup_Unit*>(p) != nullptr; }},
        {RewardType::PilotExp, 101, [](ItemClaimingPopup* p) { return dynamic_cast<ItemClaimingPopup_Powershot*>(p) != nullptr; }},
        {RewardType::RobotPart, 203, [](ItemClaimingPopup* p) { return dynamic_cast<ItemClaimingPopup_RobotPart*>(p) != nullptr; }},
        {RewardType::Frame, 1, [](ItemClaimingPopup* p) { return dynamic_cast<ItemClaimingPopup_Collections*>(p) != nullptr; }},
        {RewardType::RandPowerStone, 7, [](ItemClaimingPopup* p) { return dynamic_cast<ItemClaimingPopup_PowerStone*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        Play({Entry(c.type, c.id, 1, 1, 101)});
        ItemClaimingPopup* top = Top();
        // A null popup ends the whole test here, before the check below could be misread; a popup
        // of the wrong class is recorded and the remaining kinds still run. The streamed number
        // tells which kind failed.
        ASSERT_NE(top, nullptr) << static_cast<int>(c.type);
        EXPECT_TRUE(c.is(top)) << static_cast<int>(c.type);
        // Each kind is played alone, so its popup has to be gone before the next one is looked up
        // with Top().
        PopupManager::Instance()->CloseAll();
        Frames(2);
    }
}

TEST_F(RewardKindsTest, APopupThatClosesInItsSetUpLetsTheRevealGoOn) {
    // A frame without its row and a stone without its row close themselves; the pass points show.
    Play({Entry(RewardType::Frame, 42, 1, 1), Entry(RewardType::RandPowerStone, 99, 1, 1, 101), Entry(RewardType::PassPoint, 0, 30, 30)});
    // The pass points are third in the reply, yet they must already be on top after the two frames
    // of Play.
    auto* pass = dynamic_cast<ItemClaimingPopup_PassPoint*>(Top());
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->OnClosed != nullptr, true);
    Advance();
    // Three rewards were revealed from the reply: the grid follows, and the missing rows' cells
    // show their amount only.
    BoxOpenPopup* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->TotalRewardList().size(), 3u);
    // Cell 0 belongs to frame 42: its amount is visible while its frame picture stays hidden.
    EXPECT_TRUE(box->TotalRewardList()[0]->AmountText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(box->TotalRewardList()[0]->Frame->GetGameObject().ActiveSelf());
    PopupManager::Instance()->CloseAll();
    Frames(2);
}

TEST_F(RewardKindsTest, TheMusicStaysLowAcrossTwoUnits) {
    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound && sound->MusicMixer);
    // The levels expected below are those of enabled music, so the setting is fixed first instead
    // of relying on a stored value.
    GameSettings::BGMEnabled().Set(true);
    Play({Entry(RewardType::Pilot, 101, 1, 1), Entry(RewardType::Robot, 203, 1, 1), Entry(RewardType::Frame, 1, 1, 1)});
    float level = 0;
    auto music = [&] {
        sound->MusicMixer->GetFloat("BGMVolume", level);
        return level;
    };
    EXPECT_FLOAT_EQ(music(), -6.0f);
    Advance();  // the robot's popup opened before the pilot's closed
    ASSERT_NE(dynamic_cast<ItemClaimingPopup_Unit*>(Top()), nullptr);
    // The pilot's popup closes after the robot's has opened. If that close simply restored the
    // volume, the default level would show up here while a unit is still on screen.
    EXPECT_FLOAT_EQ(music(), -6.0f);
    Advance();
    ASSERT_NE(dynamic_cast<ItemClaimingPopup_Collections*>(Top()), nullptr);
    // The frame's popup is not a unit popup, so once the robot's has closed the level must be back
    // at the default.
    EXPECT_FLOAT_EQ(music(), Constants::BGM_DefaultVolume);
    Advance();
    BoxOpenPopup* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->TotalRewardList().size(), 3u);
    // Cells keep the order of the reply: 0 is the pilot, 1 the robot, 2 the frame. The expected
    // names come from the texts loaded by the fixture.
    const BoxOpenReward& pilot = *box->TotalRewardList()[0];
    EXPECT_EQ(pilot.ItemNameText->GetText(), "Pilot");
    EXPECT_FALSE(pilot.AmountText->GetGameObject().ActiveSelf());
    const BoxOpenReward& frame = *box->TotalRewardList()[2];
    EXPECT_TRUE(frame.Frame->GetGameObject().ActiveSelf());
    EXPECT_EQ(frame.ItemNameText->GetText(), "Frame");
    PopupManager::Instance()->CloseAll();
    Frames(2);
}

TEST_F(RewardKindsTest, PowerShotCellsShowTheirBadgeAndAmount) {
    Play({Entry(RewardType::PilotExp, 101, 5, 5), Entry(RewardType::RobotPart, 203, 3, 3)});
    // One call per claiming popup; the second one leads from the robot part to the grid.
    Advance();
    Advance();
    BoxOpenPopup* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->TotalRewardList().size(), 2u);
    EXPECT_TRUE(box->TotalRewardList()[0]->PowershotIcon->ActiveSelf());
    EXPECT_FALSE(box->TotalRewardList()[0]->RobotPartIcon->ActiveSelf());
    EXPECT_EQ(box->TotalRewardList()[0]->AmountText->GetText(), "5");
    EXPECT_TRUE(box->TotalRewardList()[1]->RobotPartIcon->ActiveSelf());
    PopupManager::Instance()->CloseAll();
    Frames(2);
}

}  // namespace
}  // namespace lobbytest
