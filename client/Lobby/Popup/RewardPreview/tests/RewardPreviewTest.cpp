// The reward previews: the kind picks the popup, each fills from its item, the model comes one
// frame later (a robot turned 30 degrees) and goes back to the pool on close, the unit preview's
// detail button, and items without the rows they need.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyUnitInfo.h"
#include "client/Lobby/Popup/RewardPreview/RewardPreview.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/Model/Outgame/OutgameModelTemplates.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "tables/CosmeticsTables.h"
#include "tables/ItemTables.h"
#include "tables/RewardTables.h"
#include "tables/ShopTables.h"
#include "tables/UnitTables.h"

namespace lobbytest {
namespace {

// Loads a small set of tables for each test, with ids chosen so that each preview has a working
// case and a failing one.
class RewardPreviewTest : public LobbyTest {
protected:
    RewardPreviewTest() {
        // The constructor runs for each test, but the static's initialiser runs once per process,
        // so the prefabs are registered a single time.
        static const bool registered = [] {
            RegisterRewardPreview();
            return true;
        }();
        (void)registered;
        PilotTableRow pilot;
        pilot.UnitId = 101;
        pilot.Name = "Pilot_Medusa_Name";
        pilot.Desc_Feature = "Pilot_Medusa_Feature";
        pilot.DefaultSkinId = 1011;
        // Pilot 102 is a copy of 101 with the feature text emptied and its own default skin.
        PilotTableRow plain = pilot;
        plain.UnitId = 102;
        plain.Desc_Feature = "";
        plain.DefaultSkinId = 1021;
        usertest::Load<PilotTable>({pilot, plain});
        RobotTableRow robot;
        robot.UnitId = 203;
        robot.Name = "Robot_Tank_Name";
        robot.DefaultSkinId = 2031;
        usertest::Load<RobotTable>({robot});
        // All skins get grade 2, which is why the texts below hold the key
        // "RndUnlock_PilotSkin_2". Skin 1012 is a second skin of pilot 101, whose default is 1011.
        auto skin = [](int id, int unit, UnitType type, const char* prefab) {
            SkinTableRow r;
            r.Id = id;
            r.UnitId = unit;
            r.UnitType = type;
            r.PrefabName_Outgame = prefab;
            r.Name = "Skin_Name";
            r.Grade = 2;
            return r;
        };
        usertest::Load<SkinTable>({skin(1011, 101, UnitType::Pilot, "Medusa\\M"), skin(1012, 101, UnitType::Pilot, "Medusa\\M2"),
                                   skin(1021, 102, UnitType::Pilot, "Frank\\F"), skin(2031, 203, UnitType::Robot, "Tank\\T")});
        OutgameModelTemplates::Register();
        // The last argument is the id of the row the item stands for. Item 3 is the exception to
        // equal ids: it refers to package 5, and there is no package 3.
        auto item = [](int id, const char* kind, int ref) {
            ItemTableRow r;
            r.ID = id;
            r.DisplayRef = kind;
            r.DisplayRefID = ref;
            return r;
        };
        // Item ids equal the ids they stand for: a unit item is also its reward group.
        usertest::Load<ItemTable>({item(101, "Pilot", 101), item(203, "Robot", 203), item(1012, "Skin", 1012), item(1, "Package", 1),
                                   item(2, "Package", 2), item(3, "Package", 5), item(9, "Frame", 1)});
        auto group = [](int id, RewardType type, int sub) {
            RewardGroupTableRow r;
            r.ID = id;
            r.RewardType = type;
            r.SubType = sub;
            return r;
        };
        // Group 5 is the failing case for the unit preview: its SubType 1 is a currency, not a
        // unit id.
        usertest::Load<RewardGroupTable>({group(101, RewardType::Pilot, 101), group(203, RewardType::Robot, 203), group(5, RewardType::Currency, 1)});
        auto package = [](int id, bool rates) {
            PackageTableRow r;
            r.ID = id;
            r.Name = "Package_Name";
            r.InfoPopupDesc = "Package_Desc";
            r.Thumbnail = "Package/Box";
            r.RatePopup = rates;
            return r;
        };
        // Item 9 stands for this frame, so its lack of a preview comes from its kind and not from
        // a missing row.
        FrameTableRow frame;
        frame.Id = 1;
        usertest::Load<FrameTable>({frame});
        usertest::Load<PackageTable>({package(1, true), package(2, false), package(5, false)});
        usertest::LoadTexts({{"Pilot_Medusa_Name", "Medusa"},
                             {"Pilot_Medusa_Feature", "Strikes from afar"},
                             {"Robot_Tank_Name", "Tank"},
                             {"Skin_Name", "Gold"},
                             {"ButtonPilot", "Pilot"},
                             {"ButtonRobot", "Robot"},
                             {"RndUnlock_PilotSkin_2", "Rare pilot skin"},
                             {"Package_Name", "Starter box"},
                             {"Package_Desc", "Three rewards"}});
        (void)PopupManager::Instance();
    }
    // The handlers are global and one test installs a lambda that captures a local vector by
    // reference. Replacing them with empty ones keeps a later test from calling into a vector that
    // no longer exists.
    ~RewardPreviewTest() override { LobbyUnitInfo::Install({}); }
    // Goes through the item's display record, so the choice of popup is tested as well as its
    // contents. Null means either no record or a kind without a preview.
    PopupBase* Show(int itemId) {
        const auto record = Utilities::Item::ItemUIDisplayData::Get(itemId, 1);
        return record ? record->ShowRewardItemPopup() : nullptr;
    }
    // Compares addresses only and never reads through the pointer, so it can be asked about a
    // popup that has already closed.
    static bool IsOpen(const PopupBase* popup) {
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (entry.Popup.Get() == popup) return true;
        return false;
    }
};

TEST_F(RewardPreviewTest, TheKindPicksThePreview) {
    EXPECT_NE(dynamic_cast<RewardUnitPopup*>(Show(101)), nullptr);
    EXPECT_NE(dynamic_cast<RewardUnitPopup*>(Show(203)), nullptr);
    EXPECT_NE(dynamic_cast<RewardSkinPopup*>(Show(1012)), nullptr);
    EXPECT_NE(dynamic_cast<RewardItemPopup*>(Show(1)), nullptr);
    // The four popups above are left open on purpose or not, but the count taken here includes
    // them; an unchanged count after the next call shows that no popup was opened and then
    // dropped.
    const std::size_t open = PopupManager::Instance()->ActivePopupCount();
    EXPECT_EQ(Show(9), nullptr);  // a frame has no preview
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), open);
}

TEST_F(RewardPreviewTest, APackageShowsTheRateButtonOnlyWithRates) {
    // Package 1 has rates and is closed with the small button, package 2 has none and is closed
    // with the big one, so both confirm handlers are exercised.
    for (auto [id, rates] : {std::pair{1, true}, std::pair{2, false}}) {
        auto* popup = dynamic_cast<RewardItemPopup*>(Show(id));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->ItemNameText->GetText(), "Starter box");
        EXPECT_EQ(popup->ItemDescText->GetText(), "Three rewards");
        EXPECT_EQ(popup->ItemRateButton->GetGameObject().ActiveSelf(), rates);
        EXPECT_EQ(popup->ItemConfirmButtonSmall->GetGameObject().ActiveSelf(), rates);
        EXPECT_EQ(popup->ItemConfirmButtonBig->GetGameObject().ActiveSelf(), !rates);
        (rates ? popup->ItemConfirmButtonSmall : popup->ItemConfirmButtonBig)->onClick.Invoke();
        // No frame passes between the click and this check: the popup leaves the active list
        // within the click.
        EXPECT_FALSE(IsOpen(popup));
    }
    // An item whose package row is not its own id: logged, closed.
    auto* popup = Show(3);
    // SetData looks for a package with the item's own id, 3, finds only 1, 2 and 5, and closes the
    // popup before Show returns it. The pointer is therefore only compared.
    EXPECT_FALSE(IsOpen(popup));
}

TEST_F(RewardPreviewTest, TheSkinPreviewsModelComesAFrameLaterAndGoesBackOnClose) {
    auto* popup = dynamic_cast<RewardSkinPopup*>(Show(1012));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SkinName->GetText(), "Gold");
    EXPECT_EQ(popup->SkinDesc->GetText(), "Medusa");
    EXPECT_EQ(popup->SkinGrade->GetText(), "Rare pilot skin");
    // Still null here, because ModelStep waits for the next frame before it fetches.
    EXPECT_EQ(popup->ModelObject(), nullptr);
    Frames(2);
    // The raw pointer is kept so that the model can still be examined after the popup has let go
    // of it.
    engine::GameObject* model = popup->ModelObject();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(InstancePool::IsPoolInstance(model));
    EXPECT_TRUE(model->GetComponentInChildren<OutgameUnitModel>(true)->IsPlayingSignature());
    EXPECT_FLOAT_EQ(model->GetTransform().LocalEulerAngles().y, 0);  // a pilot faces forward
    popup->ConfirmButton->onClick.Invoke();
    // Checked without advancing a frame, since OnClose releases the model during the click.
    EXPECT_EQ(popup->ModelObject(), nullptr);
    // The pool keeps the released instance and only deactivates it, so reading the old pointer is
    // valid here.
    EXPECT_FALSE(model->ActiveInHierarchy());
    EXPECT_FALSE(popup->SkinModelrenderer->GetGameObject().ActiveSelf());
    // Opened again, the model shows anew.
    popup = dynamic_cast<RewardSkinPopup*>(Show(1012));
    // The second opening needs its own wait, as it starts a new model routine. A model coming back
    // shows that the earlier release left the pool and the view usable.
    Frames(2);
    EXPECT_NE(popup->ModelObject(), nullptr);
    popup->Close();
}

TEST_F(RewardPreviewTest, TheUnitPreviewFillsTurnsARobotAndOpensTheUnitPage) {
    std::vector<std::pair<int, LobbyUnitType>> opened;
    // Stands in for the unit page and records each request, so the test can check the id and the
    // kind without building the page.
    LobbyUnitInfo::Install({[&](std::int32_t id, LobbyUnitType type) {
                                opened.emplace_back(id, type);
                                return true;
                            },
                            {}});
    auto* popup = dynamic_cast<RewardUnitPopup*>(Show(203));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->UnitType->GetText(), "Robot");
    EXPECT_EQ(popup->UnitName->GetText(), "Tank");
    // Robot 203 was loaded without a Desc_Feature, so the label is hidden rather than left blank.
    EXPECT_FALSE(popup->UnitDesc->GetGameObject().ActiveSelf());  // no feature text
    Frames(2);
    ASSERT_NE(popup->ModelObject(), nullptr);
    EXPECT_FLOAT_EQ(popup->ModelObject()->GetTransform().LocalEulerAngles().y, RewardModelPopup::RobotAngleY);
    popup->UnitDetailButton->onClick.Invoke();
    EXPECT_FALSE(IsOpen(popup));
    // One click must give exactly one request. The kind is worked out from the id: 203 is a robot,
    // so LobbyUnitType::Robot is passed on.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::pair{203, LobbyUnitType::Robot}));

    popup = dynamic_cast<RewardUnitPopup*>(Show(101));
    EXPECT_EQ(popup->UnitType->GetText(), "Pilot");
    EXPECT_TRUE(popup->UnitDesc->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->UnitDesc->GetText(), "Strikes from afar");
    popup->Close();
    // A reward group that names no unit: logged, closed.
    popup = dynamic_cast<RewardUnitPopup*>(LobbyPages::OpenPopup(RewardUnitPopup::ResourcePath));
    // The popup is opened by its path and filled by hand because no item 5 is loaded, so Show
    // could not reach this group.
    popup->SetData(5);
    EXPECT_FALSE(IsOpen(popup));
}

}  // namespace
}  // namespace lobbytest
