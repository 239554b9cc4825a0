// The unit select popup in both modes (owned units with collectibles apart, every listed unit),
// a given unit outside the lists, and the trial page's skin panel over a recording page.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/UnitSelectPopup/UnitSelectPopup.h"
#include "client/Lobby/Popup/UnitSelectPopup/UnitSelectPopupSkinPanel.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/Lobby/tests/PaletteProvider.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/tests/UserFixture.h"
#include "tables/UnitTables.h"

namespace {

using Ids = std::vector<std::int32_t>;

// The trial page's side of the skin panel, recording what the panel asks of it.
class RecordingTrialPage : public engine::Component, public IUnitSkinPanelHost {
public:
    // Writes each call as one string that shows which arguments came: no unit and skin 1031 gives
    // "pilot:1031", an empty skin id gives "pilot:trial", and a unit record would add "unit" after
    // the colon. The expected lists therefore also check that the panel passes no unit record.
    void UpdateUnitImage_Pilot(const PilotData* unit, std::optional<std::int32_t> skinId) override {
        calls.push_back(std::string("pilot:") + (unit != nullptr ? "unit" : "") + (skinId ? std::to_string(*skinId) : "trial"));
    }
    void UpdateUnitImage_Robot(const RobotData* unit, std::optional<std::int32_t> skinId) override {
        calls.push_back(std::string("robot:") + (unit != nullptr ? "unit" : "") + (skinId ? std::to_string(*skinId) : "trial"));
    }
    // Hands out the address of the member, so what the panel writes through it can be read from
    // page->data afterwards.
    ExperienceScreenData* ExperienceData() override { return &data; }
    void SetPilotInfoThumbnail(std::shared_ptr<engine::Sprite>) override { calls.push_back("pilotThumb"); }
    void SetRobotInfoThumbnail(std::shared_ptr<engine::Sprite>) override { calls.push_back("robotThumb"); }
    void CloseUnitSkinPanel() override { calls.push_back("closed"); }

    ExperienceScreenData data;
    std::vector<std::string> calls;
};

// Loads small unit, skin and text tables before each test. The helpers put owned units straight
// into the session and turn the popup's lists into strings, so that one comparison covers order,
// levels and marks.
class UnitSelectPopupTest : public lobbytest::LobbyTest {
protected:
    UnitSelectPopupTest() {
        // The static is initialised once per process, so the two prefabs are registered by the
        // first fixture and not again for later tests. The comma expression ends in true only to
        // give the static a value.
        static const bool registered = (RegisterUnitSelectPopup(), RegisterUnitSelectPopupSkinPanel(), true);
        (void)registered;
        lobbytest::InstallPalette(eng);
        (void)PopupManager::Instance();
        // Pilots in file order (release state): 110, 103, 104 coming soon, 150 in development.
        std::vector<PilotTableRow> pilots;
        // Id 110 stands before 103 on purpose of the checks: a list in table order can then be
        // told from one sorted by id.
        for (auto [id, release] : {std::pair{110, 2}, std::pair{103, 2}, std::pair{104, 1}, std::pair{150, 0}}) {
            PilotTableRow r;
            r.UnitId = id;
            r.ReleaseState = release;
            r.Name = "Pilot_" + std::to_string(id);
            pilots.push_back(r);
        }
        usertest::Load<PilotTable>(pilots);
        std::vector<RobotTableRow> robots;
        for (auto [id, release] : {std::pair{201, 2}, std::pair{202, 2}, std::pair{205, 0}}) {
            RobotTableRow r;
            r.UnitId = id;
            r.ReleaseState = release;
            r.Name = "Robot_" + std::to_string(id);
            robots.push_back(r);
        }
        usertest::Load<RobotTable>(robots);
        // Skins of 103: 1031 and 1032 released, 1033 coming soon; 201 only its default 2011.
        std::vector<SkinTableRow> skins;
        // Skin 1101 gives pilot 110 a skin of its own, which the last test opens without a trial
        // record.
        for (auto [id, unit, release] : {std::tuple{1031, 103, 2}, std::tuple{1032, 103, 2}, std::tuple{1033, 103, 1},
                                         std::tuple{2011, 201, 2}, std::tuple{1101, 110, 2}}) {
            SkinTableRow r;
            r.Id = id;
            r.UnitId = unit;
            r.ReleaseState = release;
            r.Name = "Skin_" + std::to_string(id);
            r.Thumbnail = "skin_" + std::to_string(id);
            skins.push_back(r);
        }
        usertest::Load<SkinTable>(skins);
        std::vector<std::pair<std::string, std::string>> texts;
        // Every key is its own text, so a name label can be compared directly with the Name of the
        // table row.
        for (const char* key : {"Pilot_110", "Pilot_103", "Pilot_104", "Robot_201", "Robot_202"}) texts.emplace_back(key, key);
        usertest::LoadTexts(texts);
    }
    // The palette installed in the constructor is reached statically, so it is taken down here and
    // not carried into the next test.
    ~UnitSelectPopupTest() override { UIColorPalette::Reset(); }

    void Pilot(int id, int level) {
        PilotData p(id);
        p.Lv = level;
        session->Pilot->Entries.push_back(p);
    }
    // Collectibles live in a list apart from Entries. The same pilot id may stand in both, and
    // only the key tells the two apart.
    void Nft(int id, const char* key, int level, int ascension) {
        C2G::PNftPilotInfo info;
        info.pilotMasterId = id;
        info.nftId = key;
        info.level = level;
        info.ascensionLevel = ascension;
        session->Pilot->NftPilotInfos.push_back(info);
    }
    void Robot(int id, int level) {
        RobotData r(id);
        r.Lv = level;
        session->Robot->Entries.push_back(r);
    }
    // Opens through LobbyPages and then fills the popup, as Initialize needs an opened instance. A
    // frame runs before the return so the tests read the popup after an engine update. The result
    // is null if the opened popup has another type, which is why the callers assert on it.
    UnitSelectPopup* Open(int pilot, const std::string& key, int robot, bool ownedOnly) {
        auto* popup = dynamic_cast<UnitSelectPopup*>(LobbyPages::OpenPopup(UnitSelectPopup::ResourcePath));
        if (popup != nullptr) popup->Initialize(pilot, key, robot, ownedOnly);
        Frames(1);
        return popup;
    }
    // (id, key, level text or "-" when the level group is hidden, ascension text or "-", check, on);
    // robots keep the template's level group, empty
    static std::vector<std::string> Rows(const std::vector<engine::Ref<UnitSelectPopupUnitItem>>& items) {
        std::vector<std::string> out;
        for (const auto& ref : items) {
            const UnitSelectPopupUnitItem& i = *ref;
            // A missing group counts as hidden. "-" and an empty text stay distinct: a hidden
            // level group gives "lv-", a shown one without text gives "lv".
            const bool level = i.LevelGroup && i.LevelGroup->ActiveSelf();
            const bool ascension = i.AscensionLevelGroup && i.AscensionLevelGroup->ActiveSelf();
            out.push_back(std::to_string(i.Id) + "/" + i.NftId + " lv" + (level ? i.LevelText->GetText() : "-") + " asc" +
                          (ascension ? i.AscensionLevelText->GetText() : "-") + (i.IsApplyCheckShown() ? " check" : "") +
                          (i.IsSelected() ? " on" : ""));
        }
        return out;
    }
    // Compares addresses only and never reads through the popup pointer, so it can be asked about
    // a popup that has already closed.
    bool IsOpen(const PopupBase* popup) const {
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (entry.Popup.Get() == popup) return true;
        return false;
    }
};

// Expects pilot 103 twice, once under key K1 and once without a key, each with its own level. The
// rows run by level 7, 5, 4, 2, which is neither the table's order nor the order in which they
// were added here.
TEST_F(UnitSelectPopupTest, OwnedOnlyKeepsTheCollectibleApartFromItsOrdinaryPilot) {
    Pilot(103, 5);
    Pilot(110, 2);
    Nft(103, "K1", 7, 3);
    Nft(104, "K0", 0, 0);  // a level-0 collectible without its ordinary pilot: not owned
    Nft(150, "K5", 4, 0);  // owned only as a collectible
    Robot(201, 1);
    // Level 0 counts as not owned for robots too, so 202 must be missing from the expected list.
    Robot(202, 0);
    UnitSelectPopup* popup = Open(103, "K1", 201, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Rows(popup->buttons_pilots), (std::vector<std::string>{"103/K1 lv7 asc3 check on", "103/ lv5 asc-", "150/K5 lv4 asc0",
                                                                     "110/ lv2 asc-"}));
    EXPECT_EQ(Rows(popup->buttons_robots), (std::vector<std::string>{"201/ lv asc- check on"}));
    EXPECT_EQ(popup->PilotName->GetText(), "Pilot_103");
    EXPECT_EQ(popup->RobotName->GetText(), "Robot_201");
    EXPECT_EQ(popup->SelectedPilot(), 103);
    EXPECT_EQ(popup->SelectedNftId(), "K1");
    EXPECT_EQ(popup->SelectedRobot(), 201);

    // The ordinary 103: the key goes, the check stays on the collectible; another pilot renames.
    popup->radioButtonGroup_pilot->Select(popup->buttons_pilots[1]->Toggle.Get());
    EXPECT_EQ(popup->SelectedNftId(), "");
    // The check marks the unit given on opening, while the toggle follows the highlight; moving
    // one must not move the other.
    EXPECT_TRUE(popup->buttons_pilots[0]->IsApplyCheckShown());
    popup->radioButtonGroup_pilot->Select(popup->buttons_pilots[3]->Toggle.Get());
    EXPECT_EQ(popup->SelectedPilot(), 110);
    EXPECT_EQ(popup->PilotName->GetText(), "Pilot_110");
    // One click must both record the result and take the popup off the active list.
    popup->ConfirmButton->onClick.Invoke();
    EXPECT_EQ(popup->Result(), PopupBase::ResultType::Confirm);
    EXPECT_FALSE(IsOpen(popup));
}

// The account owns 103 and a collectible of it, yet neither a level nor a second 103 row may
// appear, because this mode lists table rows and not what the account holds.
TEST_F(UnitSelectPopupTest, AllUnitsListsEveryListedRowWithoutKeys) {
    Pilot(103, 5);
    Nft(103, "K1", 7, 3);
    UnitSelectPopup* popup = Open(104, "", 202, false);
    ASSERT_NE(popup, nullptr);
    // Coming soon is listed, in development is not; the level group stays as the template has it.
    EXPECT_EQ(Rows(popup->buttons_pilots), (std::vector<std::string>{"110/ lv asc-", "103/ lv asc-", "104/ lv asc- check on"}));
    EXPECT_EQ(Rows(popup->buttons_robots), (std::vector<std::string>{"201/ lv asc-", "202/ lv asc- check on"}));
    EXPECT_EQ(popup->PilotName->GetText(), "Pilot_104");
    EXPECT_EQ(popup->SelectedRobot(), 202);
}

// The given ids and key must survive even when no row matches them, so that confirming without a
// new choice does not swap the unit.
TEST_F(UnitSelectPopupTest, AGivenUnitOutsideTheListsSelectsNothingAndIsReturned) {
    Pilot(103, 5);
    Robot(201, 1);
    // A collectible key the account no longer holds, a robot without a row.
    UnitSelectPopup* popup = Open(103, "GONE", 999, true);
    ASSERT_NE(popup, nullptr);
    // The ordinary 103 has an empty key and so does not match "GONE": it gets neither the check
    // nor the highlight, though the pilot id is the same.
    EXPECT_EQ(Rows(popup->buttons_pilots), (std::vector<std::string>{"103/ lv5 asc-"}));
    EXPECT_EQ(Rows(popup->buttons_robots), (std::vector<std::string>{"201/ lv asc-"}));
    EXPECT_EQ(popup->SelectedPilot(), 103);
    EXPECT_EQ(popup->SelectedNftId(), "GONE");
    EXPECT_EQ(popup->SelectedRobot(), 999);
    EXPECT_EQ(popup->PilotName->GetText(), "Pilot_103");
    // Robot 999 has no table row to take a name from, so the label must be empty and not keep an
    // older text.
    EXPECT_EQ(popup->RobotName->GetText(), "");
    // A reopening rebuilds the lists rather than adding to them.
    popup->CloseButton->onClick.Invoke();
    Frames(1);
    popup = Open(103, "", 201, true);
    // With an empty key the same row now matches, so it is both checked and highlighted.
    EXPECT_EQ(Rows(popup->buttons_pilots), (std::vector<std::string>{"103/ lv5 asc- check on"}));
    EXPECT_EQ(popup->buttons_robots.size(), 1u);
}

// Adds the trial page and its skin panel on top of the tables and session that the base fixture
// has already set up.
class UnitSelectPopupSkinPanelTest : public UnitSelectPopupTest {
protected:
    UnitSelectPopupSkinPanelTest() {
        engine::GameObject& root = eng.CreateObject("TrialPage");
        page = &root.AddComponent<RecordingTrialPage>();
        // The fetch may give null. Fatal assertions cannot be used in a constructor, so every test
        // starts by asserting on panel instead.
        panel = InstancePool::FetchUnmanaged<UnitSelectPopupSkinPanel>(UnitSelectPopupSkinPanel::ResourcePath, &root);
        // The same object serves for both arguments, being a component and the panel's host at
        // once.
        if (panel != nullptr) panel->SetScreen(*page, *page);
        PilotData pilot(103);
        // The worn skin is the second listed one, so a panel that simply marked its first button
        // would fail the comparison.
        pilot.SelectedSkinId = 1032;
        session->ExperienceMode->PilotData = pilot;
        RobotData robot(201);
        robot.SelectedSkinId = 2011;
        session->ExperienceMode->RobotData = robot;
        Frames(1);
    }
    // The name of a button's object carries the skin id, so "1032 on equiped" reads as skin 1032,
    // highlighted and worn.
    std::vector<std::string> Buttons() const {
        std::vector<std::string> out;
        for (const auto& ref : panel->UnitButtons)
            out.push_back(ref->GetGameObject().Name() + (ref->IsOn() ? " on" : "") + (ref->Equiped() ? " equiped" : "") +
                          (ref->Locked() ? " locked" : ""));
        return out;
    }
    RecordingTrialPage* page = nullptr;
    UnitSelectPopupSkinPanel* panel = nullptr;
};

TEST_F(UnitSelectPopupSkinPanelTest, HighlightingPreviewsAndClosingRestoresTheTrialSkin) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());  // hidden until the page opens it
    panel->Set(103);
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"1031", "1032 on equiped"}));
    // Drops whatever the opening asked of the page, so that only the effect of the next selection
    // is compared.
    page->calls.clear();
    panel->radioButtonGroup->Select(panel->UnitButtons[0].Get());
    EXPECT_EQ(page->calls, (std::vector<std::string>{"pilot:1031"}));
    EXPECT_EQ(session->ExperienceMode->PilotData->SelectedSkinId, 1032);  // only a preview
    panel->CloseButton->onClick.Invoke();
    // The list was not cleared after the preview, so its entry still leads. Closing then asks for
    // the picture of the trial record, with no skin id, before it reports the close.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"pilot:1031", "pilot:trial", "closed"}));
    EXPECT_TRUE(panel->UnitButtons.empty());
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(session->ExperienceMode->PilotData->SelectedSkinId, 1032);

    // Opened again: the pooled buttons come back in the table's order, nothing left over.
    panel->Set(103);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"1031", "1032 on equiped"}));
    // Two openings with two buttons each leave two instances; a pool that did not take its buttons
    // back would hold four.
    EXPECT_EQ(panel->buttonPool->Instances().size(), 2u);
}

TEST_F(UnitSelectPopupSkinPanelTest, EquipWritesTheTrialRecordsAndThePageData) {
    ASSERT_NE(panel, nullptr);
    panel->Set(103);
    panel->radioButtonGroup->Select(panel->UnitButtons[0].Get());
    page->calls.clear();
    panel->EquipButton->onClick.Invoke();
    EXPECT_EQ(session->ExperienceMode->PilotData->SelectedSkinId, 1031);
    EXPECT_EQ(page->data.pilotSkin, 1031);
    // The first "pilot:trial" and the thumbnail come from equipping, the last two entries from the
    // usual closing. Restoring the trial picture at the end is harmless because the record already
    // holds 1031 by then.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"pilot:trial", "pilotThumb", "pilot:trial", "closed"}));
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());

    // A robot with only its default skin: one button, selected and equipped.
    panel->Set(201);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"2011 on equiped"}));
    page->calls.clear();
    panel->EquipButton->onClick.Invoke();
    EXPECT_EQ(session->ExperienceMode->RobotData->SelectedSkinId, 2011);
    EXPECT_EQ(page->data.robotSkin, 2011);
    EXPECT_EQ(page->calls, (std::vector<std::string>{"robot:trial", "robotThumb", "robot:trial", "closed"}));
    // Equipping the robot's skin must leave the pilot's record as the first half of the test set
    // it.
    EXPECT_EQ(session->ExperienceMode->PilotData->SelectedSkinId, 1031);
}

TEST_F(UnitSelectPopupSkinPanelTest, ATrialSkinOutsideTheReleasedOnesSelectsNothing) {
    ASSERT_NE(panel, nullptr);
    session->ExperienceMode->PilotData->SelectedSkinId = 1033;  // coming soon, not listed
    panel->Set(103);
    // Neither button is highlighted or marked as worn, since the panel does not fall back to the
    // first skin.
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"1031", "1032"}));
    page->calls.clear();
    panel->EquipButton->onClick.Invoke();  // nothing highlighted: nothing equipped, the panel stays
    EXPECT_TRUE(page->calls.empty());
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    // No trial record at all, and a skin id without a row: logged, the panel still closes.
    session->ExperienceMode->PilotData.reset();
    panel->Set(110);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"1101"}));
    panel->EquipSkin(4242);
    // Only the closing steps are recorded. A thumbnail entry or a second "pilot:trial" would mean
    // the unknown skin had been equipped.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"pilot:trial", "closed"}));
    EXPECT_EQ(page->data.pilotSkin, 0);
}

}  // namespace
