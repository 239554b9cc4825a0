// The skill row and the shared skill panel on the unit info page: the level box of a robot's
// skill 1, skills without grades, grade 1 on opening, value cells, and closing on a release
// outside the panel.
#include "client/Lobby/Screen/UnitSelect/tests/UnitScreensFixture.h"

namespace unittest {
namespace {

class SkillPanelTest : public UnitScreens {
protected:
    SkillPanelTest() {
        usertest::LoadTexts({{"SkillDesc_20101_1", "Robot skill one, grade one"}, {"SkillDesc_10100_0", "Passive"},
                             {"SkillDesc_20102_0", "Robot skill two"}, {"SkillDesc_10101_1", "Grade one"}});
        SkillUITableRow icon;
        icon.Id = 1;
        icon.SkillId = 10101;
        icon.TypeId = 2;
        icon.SubType = 1;
        icon.TypeIcon = "icon_damage";
        icon.ValueGrade = {"120", "150", "180"};
        usertest::Load<SkillUITable>({icon});
    }
    UnitInfoScreen* Open(LobbyUnitType type, int unit) {
        auto d = std::make_shared<UnitInfoScreenData>();
        d->unitType = type;
        d->unitId = unit;
        return OpenInfo(d);
    }
    void Release(engine::Vector2 at) {
        eng.GetInput().PointerDown(0, at);
        Frames(1);
        eng.GetInput().PointerUp(0, at);
        Frames(1);
    }
};

TEST_F(SkillPanelTest, RobotSkillOneShowsTheSelectedPilotsLevel) {
    GivePilot(101, 4);
    session->Pilot->SelectedID = 101;
    session->Pilot->SelectedNftId = "";
    GiveRobot(201, 1);
    UnitInfoScreen* info = Open(LobbyUnitType::Robot, 201);
    ASSERT_NE(info, nullptr);
    UnitDescPanel* desc = info->DescPanel();
    ASSERT_TRUE(desc->RobotSkillPanel->GetGameObject().ActiveSelf());
    SkillInfoPanel* panel = desc->SkillInfo.Get();
    desc->RobotSkillPanel->Skill1Toggle->SetIsOn(true);
    ASSERT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->PilotLevelBox->ActiveSelf());
    EXPECT_EQ(panel->PilotLevel->GetText(), "4");
    EXPECT_TRUE(panel->GradeToggleGroup->ActiveSelf());
    EXPECT_EQ(panel->ShownGrade(), 1);
    EXPECT_TRUE(panel->GradeToggles[0]->IsOn());
    EXPECT_EQ(panel->SkillDescriptionText->GetText(), "Robot skill one, grade one");
    // A robot's skill 2 has no grades and no level box.
    desc->RobotSkillPanel->Skill2Toggle->SetIsOn(true);
    EXPECT_FALSE(panel->PilotLevelBox->ActiveSelf());
    EXPECT_FALSE(panel->GradeToggleGroup->ActiveSelf());
    EXPECT_EQ(panel->SkillDescriptionText->GetText(), "Robot skill two");
}

TEST_F(SkillPanelTest, PilotSkillsValuesAndClosingOutside) {
    GivePilot(101, 2);
    UnitInfoScreen* info = Open(LobbyUnitType::Pilot, 101);
    ASSERT_NE(info, nullptr);
    UnitDescPanel* desc = info->DescPanel();
    SkillInfoPanel* panel = desc->SkillInfo.Get();
    desc->PilotSkillPanel->PassiveToggle->SetIsOn(true);
    EXPECT_TRUE(panel->PassiveNotice->ActiveSelf());
    EXPECT_FALSE(panel->GradeToggleGroup->ActiveSelf());
    EXPECT_EQ(panel->SkillDescriptionText->GetText(), "Passive");
    EXPECT_FALSE(panel->IconTypeSkillValues[0].gameObject->ActiveSelf());  // no value rows for the passive
    desc->PilotSkillPanel->Skill1Toggle->SetIsOn(true);
    EXPECT_FALSE(panel->PassiveNotice->ActiveSelf());
    EXPECT_FALSE(panel->PilotLevelBox->ActiveSelf());
    ASSERT_TRUE(panel->IconTypeSkillValues[0].gameObject->ActiveSelf());
    EXPECT_EQ(panel->IconTypeSkillValues[0].Value->GetText(), "120");
    EXPECT_FALSE(panel->IconTypeSkillValues[1].gameObject->ActiveSelf());
    panel->GradeToggles[1]->SetIsOn(true);
    EXPECT_EQ(panel->IconTypeSkillValues[0].Value->GetText(), "150");
    // A release on the panel keeps it; one far outside closes it and turns its toggle off.
    Release({820, 380});
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    Release({20, 20});
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(desc->PilotSkillPanel->Skill1Toggle->IsOn());
}

}  // namespace
}  // namespace unittest
