// The leave question: yes sends the blocking leave request and closes on the reply, toasting a
// refusal; no only closes.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/Exit/ExitPopup.h"

namespace lobbytest {
namespace {

// Fixture for the leave question: it registers the prefab and supplies the one text a refusal
// needs.
class ExitPopupTest : public LobbyTest {
protected:
    ExitPopupTest() {
        // A static local runs its initializer once per process, so constructing the fixture again
        // doesn't register the prefab twice.
        static const bool registered = (RegisterExitPopup(), true);
        (void)registered;
        usertest::LoadTexts({{"System_FriendlyMatch_Fail_Exit", "cannot leave"}});
    }
    ExitPopup* Open() {
        auto* popup = dynamic_cast<ExitPopup*>(LobbyPages::OpenPopup(FriendlyMatchPaths::ExitPopup));
        Frames(2);
        return popup;
    }
};

TEST_F(ExitPopupTest, YesLeavesNoCloses) {
    Connect();
    // The refusal comes first, then the success. Both must close the popup, and only the toast
    // tells them apart.
    for (MsgErrorCode code : {MsgErrorCode::ContentErrorFullRoomSlot, MsgErrorCode::Success}) {
        ExitPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        C2G::LeaveRoomRes res;
        res.errorCode = code;
        server.ReplyTo(MsgType::CtoG_LeaveRoomReq, res);
        // Requests from earlier passes stay counted, so the check is on the growth: 0 to 1, then 1
        // to 2.
        const std::size_t before = Received<C2G::LeaveRoomReq>().size();
        popup->YesButton->onClick.Invoke();
        ASSERT_TRUE(StepUntil([&] { return !popup->GetGameObject().ActiveInHierarchy(); }));
        EXPECT_EQ(Received<C2G::LeaveRoomReq>().size(), before + 1);
        EXPECT_EQ(Toast(), code == MsgErrorCode::Success ? "" : "cannot leave");
        // A refusal toast left standing would fail the next pass, which expects an empty one.
        if (PopupManager::Exists()) PopupManager::Instance()->RemoveToast();
    }
    ExitPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->NoButton->onClick.Invoke();
    Frames(5);
    EXPECT_FALSE(popup->GetGameObject().ActiveInHierarchy());
    // Both requests come from the loop above; the no button added none.
    EXPECT_EQ(Received<C2G::LeaveRoomReq>().size(), 2u);
}

}  // namespace
}  // namespace lobbytest
