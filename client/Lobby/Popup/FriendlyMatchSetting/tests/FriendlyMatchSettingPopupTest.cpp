// The room rules popup: drawing raises no toggle change, the room kind changes once per turn,
// the arrows wrap, the confirm request carries the inverted ascension flag and the mode row's
// battle type, and only a successful reply closes it.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/FriendlyMatchSetting/FriendlyMatchSettingPopup.h"
#include "tables/MatchTables.h"

namespace lobbytest {
namespace {

// Supplies the tables the popup reads and opens it over a loaded lobby, so each test starts from
// known room values.
class FriendlyMatchSettingPopupTest : public LobbyTest {
protected:
    FriendlyMatchSettingPopupTest() {
        // The fixture is constructed anew for each test, but a static local is initialised once,
        // so the prefab is registered a single time. The comma expression turns the void call into
        // a value that can initialise it.
        static const bool registered = (RegisterFriendlyMatchSettingPopup(), true);
        (void)registered;
        // Only difficulties 1 and 5 get a text, since those are the names the tests read; for
        // difficulty 2 just the number is checked.
        usertest::LoadTexts({{"Map_A", "Map A"}, {"Map_B", "Map B"}, {"FriendlyMatch_AI_Difficulty_1", "Rookie"},
                             {"FriendlyMatch_AI_Difficulty_5", "Expert"}});
        auto map = [](int id, const char* name) {
            MapTableRow r;
            r.ID = id;
            r.MapName = name;
            return r;
        };
        usertest::Load<MapTable>({map(1001, "Map_A"), map(1002, "Map_B")});
        auto mode = [](int id, int ruleSet, int battleType) {
            GameModeTableRow r;
            r.ID = id;
            r.RuleSet = ruleSet;
            r.BattleType = battleType;
            return r;
        };
        // The first row is a decoy: a lookup that took the first row regardless of its rule set
        // would return 9. Rule set 200001 has two rows, with battle types 2 and 5, so the expected
        // 2 also proves that the earlier match wins.
        usertest::Load<GameModeTable>({mode(1, 7, 9), mode(100001, 100001, 1), mode(200001, 200001, 2), mode(200002, 200001, 5)});
    }
    // Returns null when the lobby does not load or the opened popup has another type, so tests
    // assert on the result before using it. The values are applied after opening, as a separate
    // step.
    FriendlyMatchSettingPopup* Open(FriendlyMatchSettingValues v) {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        auto* popup = dynamic_cast<FriendlyMatchSettingPopup*>(LobbyPages::OpenPopup(FriendlyMatchPaths::SettingPopup));
        if (popup != nullptr) popup->Initialize(v);
        return popup;
    }
    // Returned by value, so a test can change single fields before opening, as the confirm test
    // does.
    static FriendlyMatchSettingValues Room() {
        FriendlyMatchSettingValues v;
        v.RuleSetID = 100001;
        v.MapId = 1001;
        v.EnablePowerStone = true;
        v.PlayWithAI = true;
        v.AIDifficulty = 1;
        return v;
    }
};

TEST_F(FriendlyMatchSettingPopupTest, DrawingIsSilentAndTogglesChangeOnce) {
    FriendlyMatchSettingPopup* popup = Open(Room());
    ASSERT_NE(popup, nullptr);
    // A toggle listener firing during the draw would lead to another draw and push this count
    // above 1.
    EXPECT_EQ(popup->Draws(), 1);  // no toggle fired while drawing
    EXPECT_TRUE(popup->MatchTypeSoloToggle->IsOn());
    EXPECT_FALSE(popup->MatchTypeDuoToggle->IsOn());
    EXPECT_TRUE(popup->EnablePowerStoneOnToggle->IsOn());
    EXPECT_FALSE(popup->EnablePowerStoneOffToggle->IsOn());
    EXPECT_TRUE(popup->IsFixedLevelOffToggle->IsOn());
    EXPECT_EQ(popup->MapText->GetText(), "Map A");
    EXPECT_EQ(popup->AIDifficultyText->GetText(), "Rookie");
    EXPECT_TRUE(popup->AIDifficultyLeftArrow->GetGameObject().ActiveSelf());
    // Turning the two-player toggle on turns the solo one off with a single change.
    popup->MatchTypeDuoToggle->SetIsOn(true);
    EXPECT_EQ(popup->RuleSetID, 200001);
    // Two toggles flip here, solo off and duo on, yet the count goes from 1 to 2. Reacting to both
    // flips would give 3.
    EXPECT_EQ(popup->Draws(), 2);
    EXPECT_FALSE(popup->MatchTypeSoloToggle->IsOn());
    // An off toggle sets its flag's negation.
    popup->IsFixedAscensionLevelOnToggle->SetIsOn(true);
    EXPECT_TRUE(popup->IsFixedAscensionLevel);
    EXPECT_FALSE(popup->IsFixedAscensionLevelOffToggle->IsOn());
    // Switching the off toggle on must store false; storing the toggle's own state would leave the
    // bots enabled.
    popup->PlayWithAIOffToggle->SetIsOn(true);
    EXPECT_FALSE(popup->PlayWithAI);
    EXPECT_FALSE(popup->AIDifficultyLeftArrow->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->AIDifficultyText->GetColor(), FriendlyMatchSettingPopup::ColorUnavailble);
    EXPECT_EQ(popup->AIDifficultyText->GetText(), "Rookie");  // shown, greyed
}

// Calls the handlers directly, without going through the buttons. Difficulty runs from 1 to 5 and
// is stepped 1, 5, 1, 2, 1, which covers both wraps and a plain step each way.
TEST_F(FriendlyMatchSettingPopupTest, ArrowsWrap) {
    FriendlyMatchSettingPopup* popup = Open(Room());
    ASSERT_NE(popup, nullptr);
    popup->OnClickAIDifficultyLeftArrow();
    EXPECT_EQ(popup->AIDifficulty, 5);
    EXPECT_EQ(popup->AIDifficultyText->GetText(), "Expert");
    popup->OnClickAIDifficultyRightArrow();
    EXPECT_EQ(popup->AIDifficulty, 1);
    popup->OnClickAIDifficultyRightArrow();
    EXPECT_EQ(popup->AIDifficulty, 2);
    popup->OnClickAIDifficultyLeftArrow();
    EXPECT_EQ(popup->AIDifficulty, 1);
    // With two maps, either arrow leads to the other one: right goes 1001 to 1002 and back to
    // 1001, then left goes to 1002.
    popup->OnClickMapRightArrow();
    EXPECT_EQ(popup->MapId, 1002);
    EXPECT_EQ(popup->MapText->GetText(), "Map B");
    popup->OnClickMapRightArrow();
    EXPECT_EQ(popup->MapId, 1001);
    popup->OnClickMapLeftArrow();
    EXPECT_EQ(popup->MapId, 1002);
    popup->MapId = 7;  // any other map goes to the first
    popup->OnClickMapLeftArrow();
    EXPECT_EQ(popup->MapId, 1001);
}

TEST_F(FriendlyMatchSettingPopupTest, ConfirmSendsTheWholeSetAndClosesOnlyOnSuccess) {
    FriendlyMatchSettingValues v = Room();
    v.RuleSetID = 200001;
    v.IsFixedAscensionLevel = true;
    v.MapId = 1002;
    FriendlyMatchSettingPopup* popup = Open(v);
    ASSERT_NE(popup, nullptr);
    // The first reply carries an error code, to show that a refusal leaves the popup open and
    // raises no toast.
    C2G::SetUpRoomAISettingRes refused;
    refused.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    server.ReplyTo(MsgType::CtoG_SetUpRoomAISettingReq, refused);
    popup->OnClickConfirmButton();
    // Waiting for the request alone would be too early: the loading count must also return to
    // zero, so that the reply has been dealt with before the popup is checked.
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::SetUpRoomAISettingReq>().size() == 1 && TransparentLoading::RunningLoadings() == 0; }));
    // Leaves room for a close that would come a little after the reply.
    Frames(2);
    EXPECT_TRUE(popup->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Toast(), "");
    const auto req = Received<C2G::SetUpRoomAISettingReq>()[0];
    EXPECT_EQ(req.ruleSetTid, 200001);
    EXPECT_EQ(req.battleType, 2);  // the first mode row on the rule set
    EXPECT_EQ(req.mapTid, 1002);
    // The request states the opposite of the popup's flag: fixed ascension levels are true in the
    // room, so enabled ascension levels are sent as false.
    EXPECT_FALSE(req.isEnableAscensionLevel);
    EXPECT_TRUE(req.playWithAI);
    EXPECT_TRUE(req.enablePowerStone);
    EXPECT_EQ(req.aIDifficulty, 1);
    // Replaces the refusal with a default reply, so the same click now ends in the popup closing.
    server.ReplyTo(MsgType::CtoG_SetUpRoomAISettingReq, C2G::SetUpRoomAISettingRes{});
    popup->OnClickConfirmButton();
    ASSERT_TRUE(StepUntil([&] { return !popup->GetGameObject().ActiveInHierarchy(); }));
    // A rule set without a mode row sends nothing.
    popup = Open(Room());
    ASSERT_NE(popup, nullptr);
    // No mode row loaded above has rule set 4444, so there is no battle type to send.
    popup->RuleSetID = 4444;
    popup->OnClickConfirmButton();
    Frames(10);
    // The two requests are the refused and the accepted one from before; the ten frames give an
    // unwanted third time to arrive.
    EXPECT_EQ(Received<C2G::SetUpRoomAISettingReq>().size(), 2u);
    // Cancel closes at once, with no reply to wait for.
    popup->OnClickCancelButton();
    EXPECT_FALSE(popup->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace lobbytest
