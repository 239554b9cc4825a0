// The super-unit page: picking a pilot opens the unit popup; register fills the ascension source
// and results, or the evolution materials (four registrations fill three slots; the result shows
// a single material and keeps it for more); closing a material slot shifts the others down.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Screen/SuperRakmoor/SuperRakmoorScreen.h"

namespace lobbytest {
namespace {

class SuperRakmoorTest : public LobbyTest {
protected:
    SuperRakmoorTest() {
        static const bool registered = (RegisterSuperRakmoorScreen(), true);
        (void)registered;
        usertest::LoadUnitTables();
        PilotTableRow p102;
        p102.UnitId = 102;
        p102.ReleaseState = 2;
        p102.DefaultSkinId = 1011;
        auto rows = std::vector<PilotTableRow>{};
        for (const PilotTableRow& r : Tables::Pilot()->Rows()) rows.push_back(r);
        rows.push_back(p102);
        usertest::Load<PilotTable>(rows);
    }
    SuperRakmoorScreen* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        if (!LobbyPages::OpenScreen(SuperRakmoorScreen::ResourcePath)) return nullptr;
        Frames(3);
        return UIController::Instance()->GetScreen<SuperRakmoorScreen>();
    }
    static void Register(SuperRakmoorScreen& screen, int index) {
        screen.RadioButtonGroup->Select(screen.ItemButtonList[static_cast<std::size_t>(index)].Get());
        EXPECT_TRUE(screen.UnitPopup->ActiveSelf());
        screen.UnitPopup->GetComponent<SuperRakmoorUnitPopup>()->RegisterButton->onClick.Invoke();
        EXPECT_FALSE(screen.UnitPopup->ActiveSelf());
        EXPECT_EQ(screen.SelectedUnitData, nullptr);
    }
    static std::vector<int> Shown(const std::vector<engine::Ref<SuperRakmoorPortrait>>& portraits) {
        std::vector<int> out;
        for (const auto& p : portraits) out.push_back(p->Data != nullptr ? p->Data->UnitId : 0);
        return out;
    }
};

TEST_F(SuperRakmoorTest, AscensionAndEvolutionRegistrations) {
    SuperRakmoorScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->ItemButtonList.size(), 2u);
    EXPECT_EQ(screen->unitIds, (std::vector<std::int32_t>{101, 102}));
    // Ascension: the source and every result show the pilot.
    Register(*screen, 0);
    EXPECT_EQ(screen->Panel_Ascension->Portrait_Source->Data->UnitId, 101);
    EXPECT_EQ(Shown(screen->Panel_Ascension->Portraits_Result), (std::vector<int>{101, 101, 101}));
    // Evolution: the tab's showing rebuilds the list and clears the panel.
    screen->TabLayout->SetSelected(1);
    Frames(1);
    SuperRakmoor_Evolution& evolution = *screen->Panel_Evolution;
    EXPECT_EQ(Shown(evolution.Portraits_Source), (std::vector<int>{0, 0, 0}));
    Register(*screen, 1);
    EXPECT_EQ(evolution.Portrait_Result->Data->UnitId, 102);
    Register(*screen, 0);
    Register(*screen, 0);
    Register(*screen, 1);  // a fourth: ignored
    EXPECT_EQ(Shown(evolution.Portraits_Source), (std::vector<int>{102, 101, 101}));
    EXPECT_EQ(evolution.Portrait_Result->Data->UnitId, 102);
    EXPECT_TRUE(evolution.Portraits_Source[0]->CloseButton->GetGameObject().ActiveSelf());
    // Closing slot 1 of 3 shifts the others down and clears slot 3.
    evolution.Portraits_Source[0]->CloseButton->onClick.Invoke();
    EXPECT_EQ(Shown(evolution.Portraits_Source), (std::vector<int>{101, 101, 0}));
    EXPECT_FALSE(evolution.Portraits_Source[2]->CloseButton->GetGameObject().ActiveSelf());
    evolution.RemoveData(0);
    EXPECT_EQ(evolution.Portrait_Result->Data->UnitId, 101);
    evolution.RemoveData(5);  // no such slot
    EXPECT_EQ(evolution.registeredUnitDatas.size(), 1u);
    // The popup's close only unpicks.
    screen->RadioButtonGroup->Select(screen->ItemButtonList[0].Get());
    screen->UnitPopup->GetComponent<SuperRakmoorUnitPopup>()->CloseButton->onClick.Invoke();
    EXPECT_EQ(evolution.registeredUnitDatas.size(), 1u);
    EXPECT_FALSE(screen->ItemButtonList[0]->IsOn());
}

}  // namespace
}  // namespace lobbytest
