// The free-text cheat command on the fake game server: the typed line's name and arguments, a
// blank line sends nothing, and lines confirmed while a reply is awaited go one at a time.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/CheatCommand/CheatCommandPopup.h"
#include "protocol/C2G/Tools.h"

namespace lobbytest {
namespace {

class CheatCommandPopupTest : public LobbyTest {
protected:
    CheatCommandPopupTest() {
        // The static is initialised once per process, so the prefab is registered by the first
        // test and not again by the next.
        static const bool registered = (RegisterCheatCommandPopup(), true);
        (void)registered;
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        // Name and arguments are joined with a bar, so a command without arguments ends in one, as
        // in "resetpilotexplevel|".
        for (const auto& r : Received<C2G::CheatCommandReq>()) out.push_back(rk::proto::OrDefault(r.cmdName) + "|" + rk::proto::OrDefault(r.args));
        return out;
    }
};

TEST_F(CheatCommandPopupTest, TypedLinesAreSentOneAtATimeInOrder) {
    server.ReplyTo(MsgType::CtoG_AdminCommandReq, [](const rk::testing::RecordedFrame&) {
        auto script = rk::testing::FakeGameServer::Whole(C2G::CheatCommandRes{});
        // The reply is held back for 150 ms so that the second line is confirmed while the first
        // still waits. With an instant reply the two might never overlap.
        script[0].delay = std::chrono::milliseconds(150);
        return script;
    });
    Connect();
    auto* popup = dynamic_cast<CheatCommandPopup*>(LobbyPages::OpenPopup(CheatCommandPopup::ResourcePath));
    ASSERT_NE(popup, nullptr);
    Frames(2);
    popup->InputField->SetText("   ");
    popup->ConfirmButton->onClick.Invoke();
    EXPECT_FALSE(popup->QueueRunning());
    // Parsing trims the spaces and keeps two comma parts: the name is addcurrency, the arguments
    // are type=1^amount=5, and the third part is left out.
    popup->InputField->SetText(" addcurrency , type=1^amount=5 , dropped");
    popup->ConfirmButton->onClick.Invoke();
    EXPECT_EQ(popup->InputField->GetText(), "");
    popup->InputField->SetText("resetpilotexplevel");
    popup->ConfirmButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Sent().size() == 1; }));
    // The second line is already queued here, so a single request shows that it is being held
    // back.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"addcurrency|type=1^amount=5"}));
    ASSERT_TRUE(StepUntil([&] { return !popup->QueueRunning(); }));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"addcurrency|type=1^amount=5", "resetpilotexplevel|"}));
    EXPECT_EQ(Toast(), "Success : Cheat Command");
}

TEST_F(CheatCommandPopupTest, ARefusedCommandToastsItsCode) {
    C2G::CheatCommandRes refused;
    // The code only has to differ from Success; the toast prints its number.
    refused.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    server.ReplyTo(MsgType::CtoG_AdminCommandReq, refused);
    Connect();
    auto* popup = dynamic_cast<CheatCommandPopup*>(LobbyPages::OpenPopup(CheatCommandPopup::ResourcePath));
    ASSERT_NE(popup, nullptr);
    Frames(2);
    popup->InputField->SetText("addpilot,pilotid=-1");
    popup->Confirm();
    std::vector<std::string> toasts;
    ASSERT_TRUE(StepUntil([&] {
        // The closing toast replaces the error toast, so the text is sampled at each step and
        // stored when it changes. Reading it only at the end would miss the error.
        if (toasts.empty() || toasts.back() != Toast()) toasts.push_back(Toast());
        return !popup->QueueRunning();
    }));
    const std::string error = fmt::format("Cheat Error : {} - Command : addpilot / pilotid=-1",
                                          static_cast<std::int32_t>(MsgErrorCode::ContentErrorFullRoomSlot));
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), error), toasts.end());
    EXPECT_EQ(Toast(), "Success : Cheat Command");
}

}  // namespace
}  // namespace lobbytest
