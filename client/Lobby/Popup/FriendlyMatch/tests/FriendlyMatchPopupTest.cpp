// The custom-room entry on the fake game server: the create and join reply tables, the new
// room's first state from the account (plain and NFT pilots) and the code sent as typed.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/FriendlyMatch/FriendlyMatchPopup.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"

namespace lobbytest {
namespace {

// Holds an account with a known selection and records the data the room page is opened with. The
// tests feed replies in two ways: straight into the handlers, to check one outcome, or through the
// fake server, to check the request as well.
class FriendlyMatchPopupTest : public LobbyTest {
protected:
    FriendlyMatchPopupTest() {
        // The static makes the prefab registration run once per process, although the fixture is
        // constructed anew for each test.
        static const bool registered = (RegisterFriendlyMatchPopup(), true);
        (void)registered;
        usertest::LoadTexts({{"System_FriendlyMatch_Fail_Full", "full"}, {"System_FriendlyMatch_Fail_NotExist", "no room"}});
        // The room page stands in by path: what it is opened with is recorded.
        LobbyPages::RegisterScreenPath(FriendlyMatchPaths::Screen, [this](UIController&, std::shared_ptr<ScreenBase::Data> data,
                                                                          LobbyPages::OpenMode, ScreenTransition*) {
            // The cast leaves opened null if the page is given data of another type, so a null
            // check on opened also covers the type.
            opened = std::dynamic_pointer_cast<FriendlyMatchScreenData>(data);
            return true;
        });
        // Pilot 107 gets a level and a skin that differ from the defaults, so the slot checks
        // below can tell copied values from untouched ones.
        session->Pilot->Entries.push_back(PilotData(107));
        session->Pilot->Entries.back().Lv = 6;
        session->Pilot->Entries.back().SelectedSkinId = 1071;
        session->Pilot->SelectedID = 107;
        session->Robot->SelectedID = 203;
    }
    // The registered opener captures this fixture, so it must be removed before the fixture goes
    // away.
    ~FriendlyMatchPopupTest() override { LobbyPages::ClearScreenPaths(); }
    // Returns null if the lobby does not load or the popup has another type, which is why the
    // tests assert on the result before using it.
    FriendlyMatchPopup* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        return dynamic_cast<FriendlyMatchPopup*>(LobbyPages::OpenPopup(FriendlyMatchPaths::Popup));
    }
    bool IsOpen(FriendlyMatchPopup* popup) const { return popup->GetGameObject().ActiveInHierarchy() && !popup->Result(); }
    std::shared_ptr<FriendlyMatchScreenData> opened;
};

TEST_F(FriendlyMatchPopupTest, CreateReplies) {
    FriendlyMatchPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // One code returns silently and the other takes the logging path, but the player sees the
    // same: no page, no toast, popup still open.
    for (MsgErrorCode code : {MsgErrorCode::ContentErrorGetPilotFullInfoFailed, MsgErrorCode::ContentErrorFullRoomSlot}) {
        C2G::CreateRoomRes res;
        res.errorCode = code;
        popup->OnCreateRoomRes(res);
        EXPECT_EQ(opened, nullptr);
        EXPECT_TRUE(IsOpen(popup));
        EXPECT_EQ(Toast(), "");
    }
    // The error code keeps its default, which the handler takes as success.
    C2G::CreateRoomRes res;
    res.roomCode = "K7Q2";
    res.ruleSetTid = 200001;
    res.battleType = 2;
    server.ReplyTo(MsgType::CtoG_CreateRoomReq, res);
    // Goes through the button, so the whole chain is covered: listener, request fields, reply and
    // page data.
    popup->CreateDuoRoomButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return opened != nullptr; }));
    const auto sent = Received<C2G::CreateRoomReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ruleSetTid, 200001);
    EXPECT_EQ(sent[0].battleType, 2);
    EXPECT_EQ(opened->RuleSetID, 200001);
    EXPECT_EQ(opened->RoomCode, "K7Q2");
    EXPECT_EQ(opened->MapId, 1001);
    EXPECT_TRUE(opened->EnablePowerStone);
    EXPECT_TRUE(opened->IsPlayWithAI);
    EXPECT_EQ(opened->AIDifficulty, 1);
    EXPECT_FALSE(opened->IsFixedLevel || opened->IsFixedAscensionLevel || opened->IsObserverMode);
    EXPECT_TRUE(opened->WaitingSlotInfos.empty());
    ASSERT_EQ(opened->SlotInfos.size(), 1u);
    const RoomSlotInfo& own = opened->SlotInfos[0];
    EXPECT_EQ(own.playerUID, Me);
    EXPECT_EQ(rk::proto::OrDefault(own.name), "Myself");
    EXPECT_EQ(own.slotIndex, 0);
    EXPECT_TRUE(own.isLeader);
    EXPECT_EQ(own.pilotMasterID, 107);
    EXPECT_EQ(own.pilotLevel, 6);
    EXPECT_EQ(own.pilotSkinMasterID, 1071);
    EXPECT_EQ(own.robotMasterID, 203);
    EXPECT_FALSE(own.isNft);
    EXPECT_FALSE(IsOpen(popup));
}

// CreatedRoom is static and reads the session, so neither the popup nor the server is needed here.
TEST_F(FriendlyMatchPopupTest, AnNftPilotBringsItsOwnLevelAndAscension) {
    C2G::PNftPilotInfo nft;
    nft.nftId = "nft-1";
    nft.pilotMasterId = 107;
    nft.level = 11;
    nft.ascensionLevel = 2;
    session->Pilot->NftPilotInfos.push_back(nft);
    session->Pilot->SelectedNftId = "nft-1";
    C2G::CreateRoomRes res;
    res.ruleSetTid = 100001;
    // The NFT's level 11 has to win over the plain entry's level 6, though both belong to pilot
    // 107.
    const RoomSlotInfo own = FriendlyMatchPopup::CreatedRoom(res).SlotInfos.at(0);
    EXPECT_TRUE(own.isNft);
    EXPECT_EQ(own.pilotLevel, 11);
    EXPECT_EQ(own.ascensionLevel, 2);
    // An NFT id the account does not know: the plain pilot's level.
    session->Pilot->SelectedNftId = "gone";
    const RoomSlotInfo plain = FriendlyMatchPopup::CreatedRoom(res).SlotInfos.at(0);
    EXPECT_FALSE(plain.isNft);
    EXPECT_EQ(plain.pilotLevel, 6);
}

TEST_F(FriendlyMatchPopupTest, JoinRepliesAndTheCodeAsTyped) {
    FriendlyMatchPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    struct Case {
        MsgErrorCode code;
        const char* toast;
    };
    // The third code has no case in the handler, so its toast is the enum name itself.
    for (const Case& c : {Case{MsgErrorCode::ContentErrorFullRoomSlot, "full"}, Case{MsgErrorCode::ContentErrorRoomCodeNotExist, "no room"},
                          Case{MsgErrorCode::ContentErrorAlreadyGameStarted, "ContentErrorAlreadyGameStarted"}}) {
        C2G::JoinRoomRes res;
        res.errorCode = c.code;
        popup->OnJoinRoomRes(res, "x");
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(opened, nullptr);
        EXPECT_TRUE(IsOpen(popup));
    }
    // Empty and odd codes go out untouched.
    server.ReplyTo(MsgType::CtoG_JoinRoomReq, [](const rk::testing::RecordedFrame&) {
        C2G::JoinRoomRes res;
        res.errorCode = MsgErrorCode::ContentErrorRoomCodeNotExist;
        return rk::testing::FakeGameServer::Whole(res);
    });
    popup->JoinRoomCodeInput->SetText("");
    popup->OnClickJoinRoomButton();
    popup->JoinRoomCodeInput->SetText(" #ab 1");
    popup->OnClickJoinRoomButton();
    // Both requests must have arrived before they are compared by index: the first carries the
    // empty code, the second the one with spaces and a sign.
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::JoinRoomReq>().size() == 2; }));
    EXPECT_EQ(rk::proto::OrDefault(Received<C2G::JoinRoomReq>()[0].roomCode), "");
    EXPECT_EQ(rk::proto::OrDefault(Received<C2G::JoinRoomReq>()[1].roomCode), " #ab 1");
    // Leaves some frames for the two refusals to be handled before the success is fed in by hand.
    Frames(5);
    C2G::JoinRoomRes ok;
    ok.ruleSetTid = 100001;
    ok.mapTid = 1002;
    ok.isEnableAscensionLevel = false;
    ok.isFixedLevel = true;
    ok.isPlayWithAI = true;
    ok.aiDifficulty = 3;
    RoomSlotInfo leader;
    leader.playerUID = 5;
    leader.isLeader = true;
    ok.slotList = std::vector<std::optional<RoomSlotInfo>>{leader, std::nullopt};
    // The code passed here differs from the text still in the input field, so the RoomCode check
    // proves that the argument is used.
    popup->OnJoinRoomRes(ok, "ab12");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->RoomCode, "ab12");
    EXPECT_EQ(opened->MapId, 1002);
    EXPECT_TRUE(opened->IsFixedAscensionLevel);  // read back inverted
    EXPECT_TRUE(opened->IsFixedLevel);
    EXPECT_EQ(opened->AIDifficulty, 3);
    EXPECT_EQ(opened->SlotInfos.size(), 1u);  // an absent entry is dropped
    EXPECT_FALSE(IsOpen(popup));
}

}  // namespace
}  // namespace lobbytest
