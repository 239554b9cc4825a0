// The cheat panel on the fake game server: the command-line grammar, the second press within
// 0.75 s, one command at a time in queue order (also for a button confirmed while the queue
// runs), and a cancelled reset that leaves the device store untouched.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/Cheat/CheatPopup.h"
#include "platform/engine/StoredSettings.h"
#include "protocol/C2G/Tools.h"

namespace lobbytest {
namespace {

class CheatPopupTest : public LobbyTest {
protected:
    CheatPopupTest() {
        static const bool registered = (RegisterCheatPopup(), true);
        (void)registered;
    }
    CheatPopup* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        auto* popup = dynamic_cast<CheatPopup*>(LobbyPages::OpenPopup(CheatPopup::ResourcePath));
        Frames(2);
        return popup;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& r : Received<C2G::CheatCommandReq>()) out.push_back(rk::proto::OrDefault(r.cmdName) + "|" + rk::proto::OrDefault(r.args));
        return out;
    }
};

TEST(CheatPopupGrammar, NameAndArguments) {
    struct Case {
        const char* line;
        const char* name;
        const char* args;
    } cases[] = {{"addcurrency,type=1^amount=99999", "addcurrency", "type=1^amount=99999"},
                 {"resetpilotexplevel", "resetpilotexplevel", ""},
                 {"  addskin , skinid=-1 , dropped ", "addskin", "skinid=-1"},
                 {"", "", ""}};
    for (const Case& c : cases) {
        const auto [name, args] = CheatPopup::Parse(c.line);
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_EQ(args, c.args) << c.line;
    }
    EXPECT_EQ(CheatPopup::LinesOf(5).size(), 6u);
    EXPECT_TRUE(CheatPopup::LinesOf(4).empty());
}

TEST_F(CheatPopupTest, SecondPressQueuesAndCommandsGoOneAtATime) {
    server.ReplyTo(MsgType::CtoG_AdminCommandReq, [](const rk::testing::RecordedFrame&) {
        auto script = rk::testing::FakeGameServer::Whole(C2G::CheatCommandRes{});
        script[0].delay = std::chrono::milliseconds(150);
        return script;
    });
    CheatPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->Press(3);
    EXPECT_EQ(popup->FocusedIndex(), 3);
    Frames(50);  // 0.83 s: the highlight is gone, the next press only highlights again
    EXPECT_EQ(popup->FocusedIndex(), -1);
    popup->Press(3);
    EXPECT_TRUE(Received<C2G::CheatCommandReq>().empty());
    popup->Press(3);
    EXPECT_TRUE(popup->QueueRunning());
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::CheatCommandReq>().size() == 1; }));
    // A second button confirmed while the queue runs joins it.
    popup->Press(1);
    popup->Press(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    Frames(2);
    EXPECT_EQ(Received<C2G::CheatCommandReq>().size(), 1u);  // the first reply has not come yet
    ASSERT_TRUE(StepUntil([&] { return !popup->QueueRunning(); }, std::chrono::seconds(8)));
    EXPECT_EQ(Names(), (std::vector<std::string>{"addcurrency|type=1^amount=99999", "addcurrency|type=2^amount=99999",
                                                 "addcurrency|type=4^amount=99999", "addpilot|pilotid=-1", "addrobot|robotid=-1"}));
    EXPECT_EQ(Toast(), "Success : Cheat Command");
}

TEST_F(CheatPopupTest, ACancelledResetLeavesTheStore) {
    CheatPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    eng.Settings().SetString("KeepMe", "yes");
    popup->Press(4);
    popup->Press(4);
    EXPECT_TRUE(popup->LoadingGroup->ActiveSelf());
    Frames(130);  // about "3 seconds left"
    EXPECT_EQ(popup->LoadingGroupText->GetText(), "Reset current account\n3 seconds left");
    popup->LoadingCancelButton->onClick.Invoke();
    Frames(300);
    EXPECT_FALSE(popup->LoadingGroup->ActiveSelf());
    EXPECT_TRUE(popup->DescriptionGroup->ActiveSelf());
    EXPECT_EQ(eng.Settings().GetString("KeepMe", ""), "yes");
    EXPECT_TRUE(Received<C2G::CheatCommandReq>().empty());
}

}  // namespace
}  // namespace lobbytest
