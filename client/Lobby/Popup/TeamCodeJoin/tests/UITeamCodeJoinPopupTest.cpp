// The party code entry: leading "#" removed, upper case, the field cleared and the popup closed.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/TeamCodeJoin/UITeamCodeJoinPopup.h"
#include "protocol/C2G/Party.h"

namespace lobbytest {
namespace {

class UITeamCodeJoinPopupTest : public LobbyTest {
protected:
    UITeamCodeJoinPopupTest() {
        // The fixture is constructed anew for each test, but a static local is initialised once
        // per process, so the prefab is registered a single time.
        static const bool registered = (RegisterTeamCodeJoinPopup(), true);
        (void)registered;
    }
};

TEST_F(UITeamCodeJoinPopupTest, CodesAreSentWithoutHashesInUpperCase) {
    // The pairs cover a "#" inside the code, which stays, and input of nothing but "#", which must
    // give an empty code without throwing.
    const std::pair<const char*, const char*> cases[] = {{"#ab12", "AB12"}, {"##x#y", "X#Y"}, {"Q7", "Q7"}, {"###", ""}, {"", ""}};
    for (const auto& [typed, sent] : cases) EXPECT_EQ(UITeamCodeJoinPopup::Normalise(typed), sent) << typed;
    Connect();
    auto* popup = dynamic_cast<UITeamCodeJoinPopup*>(LobbyPages::OpenPopup(TeamPopupPaths::CodeJoin));
    ASSERT_NE(popup, nullptr);
    popup->inputField->SetText("#ab12");
    popup->ConfirmButton->onClick.Invoke();
    // The request has to travel to the fake server, so the test steps until it arrives before
    // reading its code.
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::TeamJoinRequestReq>().empty(); }));
    EXPECT_EQ(rk::proto::OrDefault(Received<C2G::TeamJoinRequestReq>()[0].teamCode), "AB12");
    EXPECT_EQ(popup->inputField->GetText(), "");
    EXPECT_FALSE(popup->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace lobbytest
