// The trial page over the lobby: what a pair writes into the trial record (levels, skins, keys),
// the unit choice through the unit select popup, the skin mode and its restore, the skill
// detail, the start into the trial scene, leaving the page, and units without rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/Common/MaterialController.h"
#include "client/Lobby/Popup/UnitSelectPopup/UnitSelectPopup.h"
#include "client/Lobby/Screen/Experience/ExperienceScreen.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/Lobby/tests/PaletteProvider.h"
#include "client/Model/Outgame/OutgameModelTemplates.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/SceneManager.h"
#include "tables/SkillTables.h"
#include "tables/UnitTables.h"

namespace {

// Each test gets a fresh fixture: the constructor loads small tables and hooks the account lookup,
// the test adds the units the account owns, and Open brings up the page. Units must be given
// before Open where the level at entry matters, since the page writes the trial record on the way
// in.
class ExperienceScreenTest : public lobbytest::LobbyTest {
protected:
    ExperienceScreenTest() {
        // The function-local static runs the registrations once per process, although gtest builds
        // a new fixture for each test.
        static const bool registered = [] {
            RegisterExperienceScreen();
            RegisterSceneBridge();
            // The trial scene is replaced by one with a single object, which is enough for the
            // start test to see its name become the active scene's.
            engine::RegisterScene(std::string(ExperienceScreen::SceneName), [](engine::Scene) { engine::GameObject::Create("TrialStandIn"); });
            return true;
        }();
        (void)registered;
        lobbytest::InstallPalette(eng);
        // Ids are derived from the unit id so that expectations can be worked out by hand: pilot
        // 101 has default skin 1011, passive 10100 and skills 10101 and 10102.
        auto pilot = [](int id) {
            PilotTableRow r;
            r.UnitId = id;
            r.ReleaseState = 2;
            r.Name = "Pilot_" + std::to_string(id);
            r.DefaultSkinId = id * 10 + 1;
            r.RakmoorPassive = id * 100, r.RakmoorSkill1 = id * 100 + 1, r.RakmoorSkill2 = id * 100 + 2;
            return r;
        };
        // Pilots 101 and 103 are the ones with rows; the last test relies on 999 having none.
        usertest::Load<PilotTable>({pilot(101), pilot(103)});
        auto robot = [](int id) {
            RobotTableRow r;
            r.UnitId = id;
            r.ReleaseState = 2;
            r.Name = "Robot_" + std::to_string(id);
            r.DefaultSkinId = id * 10 + 1;
            r.RobotPassive = id * 100, r.RobotSkill1 = id * 100 + 1, r.RobotSkill2 = id * 100 + 2;
            return r;
        };
        usertest::Load<RobotTable>({robot(201), robot(202)});
        std::vector<SkinTableRow> skins;
        // Units 101, 103 and 201 have a second skin ending in 2, so a test can tell a chosen skin
        // from the default one ending in 1. Robot 202 has its default skin alone.
        for (auto [id, unit] : {std::pair{1011, 101}, std::pair{1012, 101}, std::pair{1031, 103}, std::pair{1032, 103}, std::pair{2011, 201},
                                std::pair{2012, 201}, std::pair{2021, 202}}) {
            SkinTableRow r;
            r.Id = id;
            r.UnitId = unit;
            // Unit ids below 200 are pilots in this data, the rest robots.
            r.UnitType = unit < 200 ? ::UnitType::Pilot : ::UnitType::Robot;
            r.ReleaseState = 2;
            r.Name = "Skin_" + std::to_string(id);
            r.Thumbnail = "skin_" + std::to_string(id);
            // The model tests look for this name on the clone: skin 1012 gives
            // "Model1012.prefab(Clone)".
            r.PrefabName_Outgame = "Model" + std::to_string(id);
            skins.push_back(r);
        }
        usertest::Load<SkinTable>(skins);
        std::vector<SkillTableRow> skills;
        for (int unit : {101, 103, 201, 202})
            for (int s = 0; s < 3; ++s) {
                SkillTableRow r;
                // Must agree with the ids in the unit rows above: unit 101 with s = 1 gives 10101,
                // and its grade id is 101010.
                r.SkillID = unit * 100 + s;
                r.SkillGradeID = r.SkillID * 10;
                r.SkillName = "Skill_" + std::to_string(r.SkillID);
                r.SkillThum = "skill_" + std::to_string(r.SkillID);
                skills.push_back(r);
            }
        usertest::Load<SkillTable>(skills);
        // Of the skills, the two whose names the tests read have a text: the pilot's skill at
        // index 1 and the robot's at index 0.
        usertest::LoadTexts({{"Pilot_101", "Medusa"}, {"Pilot_103", "Zaz"}, {"Robot_201", "Rapid"}, {"Robot_202", "Cannon"},
                             {"Skill_10101", "Stone Gaze"}, {"Skill_20100", "Plating"}});
        OutgameModelTemplates::Register();
        // The account's selected skins, as the client's start-up installs them.
        Utilities::Unit::AccountLookup lookup;
        // Reads the session at the time of the call, so units given after the constructor are
        // found too. A unit the account does not own yields nullopt rather than a skin id of 0.
        lookup.SelectedSkinId = [this](std::int32_t unitId, bool isPilot) -> std::optional<std::int32_t> {
            if (isPilot) {
                const PilotData* p = std::as_const(*session->Pilot).TryGet(unitId);
                return p != nullptr ? std::optional<std::int32_t>(p->SelectedSkinId) : std::nullopt;
            }
            const RobotData* r = session->Robot->TryGet(unitId);
            return r != nullptr ? std::optional<std::int32_t>(r->SelectedSkinId) : std::nullopt;
        };
        Utilities::Unit::SetAccountLookup(std::move(lookup));
    }
    // The lookup's lambda holds this fixture's pointer and is installed globally, so it has to be
    // taken out before the fixture goes. The palette installed by the constructor is reset as
    // well.
    ~ExperienceScreenTest() override {
        Utilities::Unit::SetAccountLookup({});
        UIColorPalette::Reset();
    }

    // Loads the lobby and opens the page with the given pair. It returns null when either step
    // fails, which is why the tests assert on the result before using it. An empty key means the
    // pilot is not chosen by key.
    ExperienceScreen* Open(int pilot, std::string key, int pilotSkin, int robot, int robotSkin) {
        if (LoadLobby() == nullptr) return nullptr;
        auto data = std::make_shared<ExperienceScreenData>();
        data->pilotId = pilot;
        data->nftKeyId = std::move(key);
        data->pilotSkin = pilotSkin;
        data->robotId = robot;
        data->robotSkin = robotSkin;
        if (!LobbyPages::OpenScreen(LobbyScreenPaths::Experience, data)) return nullptr;
        // A few frames let the opened page settle before it is handed to the test.
        Frames(3);
        return UIController::Instance()->GetScreen<ExperienceScreen>();
    }
    // A skin of 0 leaves SelectedSkinId as the PilotData constructor set it. Level 0 stands for a
    // pilot that is listed but not unlocked.
    PilotData& GivePilot(int id, int level, int skin = 0) {
        PilotData p(id);
        p.Lv = level;
        if (skin != 0) p.SelectedSkinId = skin;
        session->Pilot->Entries.push_back(p);
        return session->Pilot->Entries.back();
    }
    void GiveRobot(int id, int level) {
        RobotData r(id);
        r.Lv = level;
        session->Robot->Entries.push_back(r);
    }
    SessionData::ExperienceModeStructure& Trial() { return *session->ExperienceMode; }
    static std::string ModelName(const engine::GameObject* model) { return model != nullptr ? model->Name() : "-"; }
    // Looks at the object's own active flag and not at its parents, so a block that is switched on
    // under a hidden parent still counts as shown.
    static bool Shown(const engine::GameObject* go) { return go != nullptr && go->ActiveSelf(); }
    template <typename C>
    static bool Shown(const engine::Ref<C>& c) {
        return c && c->GetGameObject().ActiveSelf();
    }
    // Finds the popup by its type among the active ones, and gives null when it is not open.
    UnitSelectPopup* ShownSelectPopup() const {
        for (const auto& p : PopupManager::Instance()->ActivePopups())
            if (auto* t = dynamic_cast<UnitSelectPopup*>(p.Popup.Get())) return t;
        return nullptr;
    }
    // The index follows the unit row: 0 is the passive, 1 and 2 are the two skills.
    static engine::Toggle* SkillButton(UnitInfo& info, std::size_t k) { return info.skillIconToggles[k]->GetComponent<engine::Toggle>(); }
};

TEST_F(ExperienceScreenTest, EnteringWritesTheTrialRecordAndDrawsThePair) {
    GivePilot(101, 7);
    // Level 5 is there to be ignored: the record below must still say 1 for the robot.
    GiveRobot(201, 5);
    // Capturing has to start before Open, because the level is logged while the page is entered.
    rk::LogCapture log;
    ExperienceScreen* s = Open(101, "", 1012, 201, 2012);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(Trial().PilotData && Trial().RobotData);
    EXPECT_TRUE(log.Contains("[ExperienceMode.PilotData] 7"));
    EXPECT_EQ(Trial().PilotData->Lv, 7);  // the owned pilot's level
    EXPECT_EQ(Trial().PilotData->SelectedSkinId, 1012);
    EXPECT_EQ(Trial().RobotData->Lv, 1);  // whatever the account owns
    EXPECT_EQ(Trial().RobotData->SelectedSkinId, 2012);
    // Entering just fills the record; the flag is raised by the start button.
    EXPECT_FALSE(Trial().IsEnabled);
    // Each model under its own renderer, the robot's turned by 20 degrees.
    ASSERT_NE(s->PilotModel(), nullptr);
    ASSERT_NE(s->RobotModel(), nullptr);
    EXPECT_EQ(s->PilotModel()->Parent(), &s->PilotModelRenderer->ModelTransform()->GetGameObject());
    EXPECT_EQ(s->RobotModel()->Parent(), &s->RobotModelRenderer->ModelTransform()->GetGameObject());
    EXPECT_NEAR(s->RobotModelRenderer->ModelTransform()->LocalEulerAngles().y, 20, 1e-3);
    EXPECT_NEAR(s->PilotModelRenderer->ModelTransform()->LocalEulerAngles().y, 0, 1e-3);
    EXPECT_NE(s->PilotModel()->GetComponent<MaterialController>(), nullptr);
    EXPECT_EQ(s->PilotModel()->Layer(), s->PilotModelRenderer->Layer());
    // The blocks: names and skills from the rows.
    EXPECT_EQ(s->UnitInfos_pilot->UnitName->GetText(), "Medusa");
    EXPECT_EQ(s->UnitInfos_robot->UnitName->GetText(), "Rapid");
    auto* skill1 = s->UnitInfos_pilot->skillIconToggles[1]->GetComponent<UnitInfo::SkillDataHandler>();
    ASSERT_NE(skill1, nullptr);
    EXPECT_EQ(skill1->SkillData()->SkillID, 10101);
    EXPECT_EQ(skill1->unitSkillType, 1);
    EXPECT_EQ(skill1->unitId, 101);
    EXPECT_EQ(skill1->skillNameText->GetText(), "Stone Gaze");
    // Three skill buttons for each of the two units share one group, so switching on a button of
    // one unit can switch off a button of the other.
    EXPECT_EQ(s->SkillButtonGroup->ItemCount(), 6);

    // Further pairs: the level follows the owned pilot under the key; an unchanged side stays.
    GivePilot(103, 0);  // listed but never unlocked
    // The same pilot 101 under key K1 at level 9, against level 7 for the one owned without a key,
    // so the level tells which of them was used.
    C2G::PNftPilotInfo nft;
    nft.pilotMasterId = 101;
    nft.nftId = "K1";
    nft.level = 9;
    session->Pilot->NftPilotInfos.push_back(nft);
    // recordSkin is what the trial record must hold, viewSkin what the page's own data must hold.
    // They differ where pilotSkin is 0.
    struct Case {
        int pilot;
        const char* key;
        int pilotSkin;
        int level, recordSkin, viewSkin;
    };
    // Traced in order: K1 gives level 9, and with no skin given the record takes the default 1011
    // while the page keeps 1012 from opening. Pilot 103 at level 0 is raised to 1. The unknown key
    // GONE gives 1 and does not fall back to the owned 7. The empty key gives the owned 7 again.
    for (const Case& c : {Case{101, "K1", 0, 9, 1011, 1012}, Case{103, "", 1032, 1, 1032, 1032}, Case{101, "GONE", 1011, 1, 1011, 1011},
                          Case{101, "", 1012, 7, 1012, 1012}}) {
        SCOPED_TRACE(std::to_string(c.pilot) + c.key);
        // Taken before the update and compared after it, so a robot model that was swapped during
        // a pilot-only change would be noticed.
        engine::GameObject* robotModel = s->RobotModel();
        // Starting from a copy of the page's data leaves the robot fields equal, which is what
        // makes the robot side count as unchanged.
        ExperienceScreenData next = *s->TrialData();
        next.pilotId = c.pilot;
        next.nftKeyId = c.key;
        next.pilotSkin = c.pilotSkin;
        s->UpdateExperienceScreen(next, false);
        EXPECT_EQ(Trial().PilotData->Id, c.pilot);
        EXPECT_EQ(Trial().PilotData->Lv, c.level);
        EXPECT_EQ(Trial().PilotData->SelectedSkinId, c.recordSkin);  // no skin given: the default skin
        EXPECT_EQ(s->TrialData()->pilotSkin, c.viewSkin);             // ... and the page keeps its own
        EXPECT_EQ(s->TrialData()->nftKeyId, c.key);
        // The model follows the record's skin and not the page's: in the first case it is
        // Model1011 although the page still holds 1012.
        EXPECT_EQ(ModelName(s->PilotModel()), "Model" + std::to_string(c.recordSkin) + ".prefab(Clone)");
        EXPECT_EQ(s->RobotModel(), robotModel);  // the robot side is unchanged
    }
}

TEST_F(ExperienceScreenTest, TheUnitChoiceKeepsOrTakesSkinsAndAppliesOnlyOnConfirm) {
    GivePilot(101, 3);
    // Skin 1032 is not the default 1031, so finding it later proves that the account's choice was
    // used and not the table's.
    GivePilot(103, 2, 1032);  // owned in its second skin
    ExperienceScreen* s = Open(101, "", 1012, 201, 2012);
    ASSERT_NE(s, nullptr);
    // Plays one visit to the popup: open it from the pilot's change button, check that it starts
    // on the page's pair, pick both units, then confirm or close. An id that is not listed leaves
    // that side's selection as it was.
    auto choose = [&](int pilot, int robot, bool confirm) {
        s->UnitInfos_pilot->UnitChangeButton->onClick.Invoke();
        Frames(1);
        UnitSelectPopup* popup = ShownSelectPopup();
        ASSERT_NE(popup, nullptr);
        // Every listed unit, the page's pair selected.
        EXPECT_EQ(popup->buttons_pilots.size(), 2u);
        EXPECT_EQ(popup->SelectedPilot(), s->TrialData()->pilotId);
        for (const auto& item : popup->buttons_pilots)
            if (item->Id == pilot) popup->radioButtonGroup_pilot->Select(item->Toggle.Get());
        for (const auto& item : popup->buttons_robots)
            if (item->Id == robot) popup->radioButtonGroup_robot->Select(item->Toggle.Get());
        if (confirm)
            popup->ConfirmButton->onClick.Invoke();
        else
            popup->CloseButton->onClick.Invoke();
        // Frames pass before the next visit so that this popup can close and the following search
        // finds the new one.
        Frames(2);
    };
    // Closed without confirm: nothing changes.
    choose(103, 202, false);
    EXPECT_EQ(s->TrialData()->pilotId, 101);
    EXPECT_EQ(Trial().RobotData->Id, 201);
    // The same pilot keeps the chosen skin; another robot takes its default skin.
    choose(101, 202, true);
    EXPECT_EQ(s->TrialData()->pilotSkin, 1012);
    EXPECT_EQ(Trial().PilotData->SelectedSkinId, 1012);
    EXPECT_EQ(s->TrialData()->robotId, 202);
    EXPECT_EQ(Trial().RobotData->SelectedSkinId, 2021);
    EXPECT_EQ(ModelName(s->RobotModel()), "Model2021.prefab(Clone)");
    // Another pilot takes the account's skin of it.
    choose(103, 202, true);
    EXPECT_EQ(s->TrialData()->pilotId, 103);
    EXPECT_EQ(s->TrialData()->pilotSkin, 1032);
    EXPECT_EQ(Trial().PilotData->SelectedSkinId, 1032);
    EXPECT_EQ(Trial().PilotData->Lv, 2);
    EXPECT_EQ(s->UnitInfos_pilot->UnitName->GetText(), "Zaz");
}

TEST_F(ExperienceScreenTest, SkinModeGreysTheOtherUnitAndClosingRestoresThePage) {
    ExperienceScreen* s = Open(101, "", 1011, 201, 2011);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->UnitSkinPanel);
    UnitInfo& pilot = *s->UnitInfos_pilot;
    UnitInfo& robot = *s->UnitInfos_robot;
    // The normal look of the page, checked at opening, after equipping and after a plain close, so
    // that both ways out of the skin mode are held to the same state.
    auto restored = [&] {
        EXPECT_TRUE(Shown(s->BackButton));
        EXPECT_TRUE(Shown(s->ExperienceStartButton));
        EXPECT_TRUE(Shown(s->Title_Normal.Get()));
        EXPECT_FALSE(Shown(s->Title_Skin.Get()));
        EXPECT_FALSE(Shown(s->UnitSkinPanel));
        EXPECT_EQ(s->PilotModelRenderer->Color(), engine::Color::White());
        EXPECT_EQ(s->RobotModelRenderer->Color(), engine::Color::White());
        for (UnitInfo* info : {&pilot, &robot}) {
            EXPECT_TRUE(info->GetGameObject().ActiveSelf());
            EXPECT_TRUE(info->UnitChangeButton->Interactable());
            EXPECT_TRUE(Shown(info->button_skinButton));
            // The skill icons are checked through their common parent, since the skin mode hides
            // them as a group.
            EXPECT_TRUE(Shown(info->skillIconToggles[0]->Parent()));
        }
    };
    restored();
    // The pilot's skin button: the robot greys out and its block goes, the pilot's block keeps
    // only its name and picture.
    pilot.button_skinButton->onClick.Invoke();
    EXPECT_TRUE(Shown(s->UnitSkinPanel));
    EXPECT_EQ(s->UnitSkinPanel->unitId, 101);
    EXPECT_EQ(s->RobotModelRenderer->Color(), ExperienceScreen::DimmedModel);
    EXPECT_EQ(s->PilotModelRenderer->Color(), engine::Color::White());
    EXPECT_FALSE(robot.GetGameObject().ActiveSelf());
    EXPECT_FALSE(pilot.UnitChangeButton->Interactable());
    EXPECT_FALSE(Shown(pilot.button_skinButton));
    EXPECT_FALSE(Shown(pilot.skillIconToggles[0]->Parent()));
    EXPECT_FALSE(Shown(s->BackButton));
    EXPECT_FALSE(Shown(s->ExperienceStartButton));
    EXPECT_TRUE(Shown(s->Title_Skin.Get()));
    // A highlight previews on the model only; equip writes the record and closes.
    s->UnitSkinPanel->radioButtonGroup->Select(s->UnitSkinPanel->UnitButtons[1].Get());
    EXPECT_EQ(ModelName(s->PilotModel()), "Model1012.prefab(Clone)");
    EXPECT_EQ(Trial().PilotData->SelectedSkinId, 1011);
    s->UnitSkinPanel->EquipButton->onClick.Invoke();
    EXPECT_EQ(Trial().PilotData->SelectedSkinId, 1012);
    EXPECT_EQ(s->TrialData()->pilotSkin, 1012);
    EXPECT_EQ(ModelName(s->PilotModel()), "Model1012.prefab(Clone)");
    restored();

    // The robot's: the pilot greys out; closing without equip draws the record's skin again.
    robot.button_skinButton->onClick.Invoke();
    EXPECT_EQ(s->PilotModelRenderer->Color(), ExperienceScreen::DimmedModel);
    EXPECT_FALSE(pilot.GetGameObject().ActiveSelf());
    EXPECT_FALSE(robot.UnitChangeButton->Interactable());
    // Previews 2012 on the model so that the close below has something to undo. The record has
    // stayed at 2011, and that is the skin drawn again.
    s->UnitSkinPanel->radioButtonGroup->Select(s->UnitSkinPanel->UnitButtons[1].Get());
    EXPECT_EQ(ModelName(s->RobotModel()), "Model2012.prefab(Clone)");
    s->UnitSkinPanel->CloseButton->onClick.Invoke();
    EXPECT_EQ(ModelName(s->RobotModel()), "Model2011.prefab(Clone)");
    EXPECT_EQ(Trial().RobotData->SelectedSkinId, 2011);
    restored();
}

TEST_F(ExperienceScreenTest, ASkillButtonShowsItsDetailAtThePilotsLevel) {
    GivePilot(101, 7);
    ExperienceScreen* s = Open(101, "", 1011, 201, 2011);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(Shown(s->SkillInfo));
    // Selecting through the group switches the toggle on, and the detail opens in answer to that
    // change.
    s->SkillButtonGroup->Select(SkillButton(*s->UnitInfos_pilot, 1));
    EXPECT_TRUE(Shown(s->SkillInfo));
    EXPECT_EQ(s->SkillInfo->SkillName->GetText(), "Stone Gaze");
    EXPECT_EQ(s->SkillInfo->GetPilotLevel(), 7);
    // A robot skill takes the pilot's level too; one button on at a time.
    s->SkillButtonGroup->Select(SkillButton(*s->UnitInfos_robot, 0));
    EXPECT_EQ(s->SkillInfo->SkillName->GetText(), "Plating");
    EXPECT_FALSE(SkillButton(*s->UnitInfos_pilot, 1)->IsOn());
    // Switching off the one button that is on leaves the group with none selected, and the detail
    // has to go with it.
    SkillButton(*s->UnitInfos_robot, 0)->SetIsOn(false);
    EXPECT_FALSE(Shown(s->SkillInfo));
}

TEST_F(ExperienceScreenTest, StartPlaysTheTrialSceneWithTheRecord) {
    GivePilot(101, 7);
    ExperienceScreen* s = Open(101, "", 1012, 202, 2021);
    ASSERT_NE(s, nullptr);
    s->ExperienceStartButton->onClick.Invoke();
    // The flag is up straight after the click, before the scene has changed, so the trial scene
    // finds it set when it loads.
    EXPECT_TRUE(Trial().IsEnabled);
    // The scene change takes a number of frames, so the test steps until the name matches. After
    // that it reads the record and no longer the page, which belonged to the lobby.
    ASSERT_TRUE(StepUntil([&] { return eng.Scenes().GetActiveScene().Name() == ExperienceScreen::SceneName; }));
    EXPECT_EQ(Trial().PilotData->Id, 101);
    EXPECT_EQ(Trial().PilotData->Lv, 7);
    EXPECT_EQ(Trial().RobotData->Id, 202);
}

TEST_F(ExperienceScreenTest, LeavingWithTheSkinPanelOpenClosesItAndReleasesTheModels) {
    ExperienceScreen* s = Open(101, "", 1011, 201, 2011);
    ASSERT_NE(s, nullptr);
    // Leaves a skill selected and its detail open, so that the checks at the end show both being
    // cleared by leaving and not merely unused.
    s->SkillButtonGroup->Select(SkillButton(*s->UnitInfos_pilot, 0));
    s->UnitInfos_pilot->button_skinButton->onClick.Invoke();
    // Makes sure the panel has buttons now; otherwise finding it empty afterwards would prove
    // nothing.
    ASSERT_FALSE(s->UnitSkinPanel->UnitButtons.empty());
    // A Ref and not a raw pointer: the page lets go of the model on leaving, and the Ref can still
    // be tested then, whether the object was destroyed or just switched off.
    const engine::Ref<engine::GameObject> pilotModel(s->PilotModel());
    // Goes back to the root without closing the skin panel first. The frames after it give the
    // page time to leave.
    UIController::Instance()->GotoRoot();
    Frames(30);
    EXPECT_FALSE(Shown(s->UnitSkinPanel));
    EXPECT_TRUE(s->UnitSkinPanel->UnitButtons.empty());
    EXPECT_EQ(s->PilotModel(), nullptr);
    EXPECT_EQ(s->RobotModel(), nullptr);
    EXPECT_EQ(s->PilotModelRenderer->RootIndex(), -1);
    EXPECT_EQ(s->RobotModelRenderer->RootIndex(), -1);
    EXPECT_FALSE(pilotModel && pilotModel->ActiveInHierarchy());  // back in the pool
    EXPECT_EQ(s->SkillButtonGroup->SelectedToggle(), nullptr);
    EXPECT_FALSE(Shown(s->SkillInfo));
    // The pilot's skin mode had greyed the robot, so white here means that leaving undid the
    // greying as well.
    EXPECT_EQ(s->RobotModelRenderer->Color(), engine::Color::White());
}

TEST_F(ExperienceScreenTest, UnitsWithoutRowsShowEmptyBlocksAndNoModel) {
    // Pilot 999 has no row while robot 201 has one. The page must still open and write a record
    // for 999, at level 1 as for any pilot the account lacks.
    ExperienceScreen* s = Open(999, "", 0, 201, 2011);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->UnitInfos_pilot->UnitName->GetText(), "");
    EXPECT_EQ(s->PilotModel(), nullptr);
    EXPECT_EQ(Trial().PilotData->Id, 999);
    EXPECT_EQ(Trial().PilotData->Lv, 1);
    // Its skill buttons carry no skill: switching one on shows no detail.
    auto* handler = s->UnitInfos_pilot->skillIconToggles[0]->GetComponent<UnitInfo::SkillDataHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->SkillData(), nullptr);
    // The button can still be switched on with a null skill, and the detail's name then has to
    // stay empty.
    s->SkillButtonGroup->Select(SkillButton(*s->UnitInfos_pilot, 0));
    EXPECT_EQ(s->SkillInfo->SkillName->GetText(), "");
    // Back to a listed pilot: its block and model come back.
    ExperienceScreenData next = *s->TrialData();
    next.pilotId = 101;
    next.pilotSkin = 1011;
    s->UpdateExperienceScreen(next, false);
    EXPECT_EQ(ModelName(s->PilotModel()), "Model1011.prefab(Clone)");
    EXPECT_EQ(s->UnitInfos_pilot->UnitName->GetText(), "Medusa");
    // No trial record at all: the redraws from the record log and draw nothing.
    session->ExperienceMode->PilotData.reset();
    s->UpdateUnitImage_Pilot(std::nullopt, std::nullopt);
    EXPECT_EQ(ModelName(s->PilotModel()), "Model1011.prefab(Clone)");
}

}  // namespace
