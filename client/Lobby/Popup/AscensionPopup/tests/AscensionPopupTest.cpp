// The ascension popup: one line per row of the pilot's group, greyed above the collectible's
// level, group 1 for a pilot without a row, the lines back in the pool at close.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/AscensionPopup/AscensionPopup.h"

namespace lobbytest {
namespace {

TEST_F(LobbyTest, AscensionLinesGreyAboveTheLevelAndGoBackAtClose) {
    static const bool registered = (RegisterAscensionPopup(), true);
    (void)registered;
    usertest::LoadTexts({{"Asc_0", "Level zero"}});
    std::vector<AscensionGroupTableRow> rows;
    for (int i = 0; i < 5; ++i) {
        AscensionGroupTableRow r;
        r.Id = i + 1;
        r.Group = 1;
        r.Description = "Asc_" + std::to_string(i);
        rows.push_back(r);
    }
    AscensionGroupTableRow other;
    other.Id = 9;
    other.Group = 2;
    rows.push_back(other);
    usertest::Load<AscensionGroupTable>(rows);
    Connect();
    ASSERT_NE(LoadLobby(), nullptr);
    for (int opening = 0; opening < 2; ++opening) {
        auto* popup = dynamic_cast<AscensionPopup*>(LobbyPages::OpenPopup(AscensionPopup::ResourcePath));
        ASSERT_NE(popup, nullptr);
        popup->Setup(555, 2);  // no pilot row: group 1
        ASSERT_EQ(popup->elements.size(), 5u);
        EXPECT_EQ(popup->Content->GetComponentsInChildren<AscensionDescriptionElement>().size(), 5u);
        EXPECT_EQ(popup->elements[0]->DescriptionText->GetText(), "Level zero");
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(popup->elements[static_cast<std::size_t>(k)]->AscensionLevelText->GetText(), std::to_string(k));
            EXPECT_EQ(popup->elements[static_cast<std::size_t>(k)]->Grayscale(), k > 2) << k;
        }
        EXPECT_EQ(popup->elements[4]->DescriptionText->GetColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
        popup->Close();
        Frames(1);
        EXPECT_TRUE(popup->elements.empty());
    }
}

}  // namespace
}  // namespace lobbytest
