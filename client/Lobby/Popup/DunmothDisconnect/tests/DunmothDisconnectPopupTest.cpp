// The unlink confirmation closes on confirm, linked or not (the manager's unlink does nothing).
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/DunmothDisconnect/DunmothDisconnectPopup.h"
#include "client/User/BasicStructure.h"

namespace lobbytest {
namespace {

class DunmothDisconnectTest : public LobbyTest {
protected:
    DunmothDisconnectTest() {
        // A function-local static registers the prefab once per process, however many fixtures are
        // constructed.
        static const bool registered = (RegisterDunmothDisconnectPopup(), true);
        (void)registered;
    }
};

// Runs the confirm handler on both branches: "dm-1" takes the request path, "" skips it.
TEST_F(DunmothDisconnectTest, ConfirmCloses) {
    for (const char* id : {"dm-1", ""}) {
        session->Basic->DunmothId = id;
        auto* popup = dynamic_cast<DunmothDisconnectPopup*>(LobbyPages::OpenPopup(DunmothDisconnectPopup::ResourcePath));
        ASSERT_NE(popup, nullptr);
        popup->ConfirmButton->onClick.Invoke();
        Frames(2);
        EXPECT_EQ(popup->Result(), PopupBase::ResultType::Discard);
        // The popup leaves the id alone; confirming does not clear it locally.
        EXPECT_EQ(session->Basic->DunmothId, id);
    }
}

}  // namespace
}  // namespace lobbytest
