/*
 * Places players around a top-down camera and checks the indicators that the navigation panel
 * draws for teammates who are off screen: their number, state, parent group, scale and portrait.
 * The fixture prepares the camera, transforms and portrait atlas first, then builds the HUD,
 * starts the match and follows player 0. A test writes into the simulation frame, steps once so
 * that the panel picks the change up, and looks at the active items. Items are reused, so a hidden
 * one still counts in the panel's list.
 */
#include <functional>
#include <vector>

#include "client/Game/UI/IngameCanvas/NavigationPanel.h"
#include "client/Game/UI/IngameCanvas/tests/HudFixture.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"
#include "platform/engine/Camera.h"
#include "platform/lockstep/Physics2D.h"

namespace navigation_panel_test {
namespace {

using State = NavigationItem::State;

// Four players (0 the local one; 1 its teammate; 2, 3 the other team) on a top-down camera over
// the origin showing 10 units up and down.
class NavigationPanelTest : public hudtest::HudFixture {
protected:
    NavigationPanelTest() {
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        engine::Camera& camera = cam.AddComponent<engine::Camera>();
        camera.orthographic = true;
        // This is half the view's height, so the camera sees 5 units to either side of the origin:
        // a player at y = 2 is on screen, one at y = 20 is not.
        camera.orthographicSize = 5;
        cam.GetTransform().SetPosition({0, 20, 0});
        cam.GetTransform().SetLocalEulerAngles({90, 0, 0});
        // Every player needs a transform before Place is called, since Place writes through the
        // looked-up pointer without a check.
        for (std::size_t i = 0; i < 4; ++i) Frame().Add(Entity(i), lockstep::Transform2D{});
        InstallPortraits();
        BuildHud();
        StartPlaying();
        controller->SetCurrentReference(Entity(0));
        panel = canvas->GetComponentInChildren<NavigationPanel>(true);
    }
    // The pilot's row names its icon, which the unit-skin atlas holds (before the HUD loads it).
    void InstallPortraits() {
        const PilotTableRow* base = nullptr;
        if (!Tables::Pilot()->TryGetByUnitId(harness::kPilot, base)) return;
        // Copied before the slot is reassigned, because `base` points into the table that is
        // replaced. The new table holds this pilot alone, so any other pilot type has no row.
        PilotTableRow pilot = *base;
        pilot.Icon = "Portrait_101";
        rk::tables::TableSlot<PilotTable>::value = std::make_shared<const PilotTable>(std::vector<PilotTableRow>{pilot});
        auto store = std::make_shared<content::MemorySource>();
        const std::string address = AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_UnitSkin);
        std::vector<std::uint8_t> png(33, 0);
        const std::uint8_t head[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 8, 0, 0, 0, 8};
        std::copy(std::begin(head), std::end(head), png.begin());
        // The picture goes into the sheet's own folder under the name that the sheet's first line
        // gives. Without a slash in the address, rfind's npos plus 1 wraps to 0 and the folder
        // part is empty.
        store->Add(address.substr(0, address.rfind('/') + 1) + "skins.png", png);
        store->AddText(address, "sheet skins.png\nsprite Portrait_101 0 0 1 1 0 0 0 0 0 0\n");
        clips->next = std::make_shared<engine::ContentResourceProvider>(store);
    }
    void Place(std::size_t i, int x, int y) {
        Frame().TryGet<lockstep::Transform2D>(Entity(i))->Position = {lockstep::FP(x), lockstep::FP(y)};
    }
    // Filters by the active flag, because the panel keeps hidden items in its list for reuse.
    std::vector<NavigationItem*> Shown() {
        std::vector<NavigationItem*> shown;
        for (const auto& item : panel->NavigationItems())
            if (item && item->GetGameObject().ActiveSelf()) shown.push_back(item.Get());
        return shown;
    }
    NavigationPanel* panel = nullptr;
};

TEST_F(NavigationPanelTest, AnOffScreenTeammateGetsOneIndicatorOnTheBorder) {
    ASSERT_NE(panel, nullptr);
    Place(2, 0, 40);  // an enemy off screen: no indicator
    Place(1, 0, 2);   // the teammate on screen
    Steps(1);
    EXPECT_TRUE(Shown().empty());
    Place(1, 0, 20);  // off screen, 20 units up
    Steps(1);
    ASSERT_EQ(Shown().size(), 1u);
    NavigationItem* item = Shown()[0];
    EXPECT_EQ(item->CurrentState(), State::Default);
    // Items are parented by state, so this also checks that the item was put into the group
    // belonging to Default.
    EXPECT_EQ(item->GetGameObject().Parent(), panel->PriorityGroup(State::Default));
    EXPECT_NEAR(item->GetTransform().LocalScale().x, 0.8f, 1e-5);  // 25 / 20 - 0.2 = 1.05, held at 0.8
    // The same indicator frame after frame; none made or hidden twice.
    for (int i = 0; i < 3; ++i) Steps(1);
    EXPECT_EQ(panel->NavigationItems().size(), 1u);
    EXPECT_EQ(Shown()[0], item);
    // Back on screen: hidden, kept for later.
    Place(1, 0, 1);
    Steps(1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(panel->NavigationItems().size(), 1u);
}

TEST_F(NavigationPanelTest, ItemStatesFollowTheTarget) {
    Place(1, 30, 0);
    struct Row {
        const char* what;
        std::function<void()> set;
        State state;
    };
    // The rows build on each other in one frame, so their order matters. InBattle is still set
    // when the knockdown comes, which shows that Knockdown wins over it; "up again" then clears
    // both before the last row sets IsDead.
    const std::vector<Row> rows = {
        {"in battle", [this] { Frame().TryGet<Sim::Character>(Entity(1))->InBattle = true; }, State::InBattle},
        {"knocked down", [this] { Frame().TryGet<Sim::Player>(Entity(1))->BattleData.State = Sim::PlayerBattleState::Knockdown; }, State::Knockdown},
        {"up again", [this] {
             Frame().TryGet<Sim::Player>(Entity(1))->BattleData.State = Sim::PlayerBattleState::Normal;
             Frame().TryGet<Sim::Character>(Entity(1))->InBattle = false;
         }, State::Default},
        {"dead", [this] { Frame().TryGet<Sim::Character>(Entity(1))->IsDead = true; }, State::Dead},
    };
    for (const Row& row : rows) {
        row.set();
        Steps(1);
        ASSERT_EQ(Shown().size(), 1u) << row.what;
        NavigationItem* item = Shown()[0];
        EXPECT_EQ(item->CurrentState(), row.state) << row.what;
        EXPECT_EQ(item->InBattleImageRoot->ActiveSelf(), row.state == State::InBattle) << row.what;
        // Checked on the Default row, which follows the battle and knockdown rows: a blink left
        // running could hold the portrait at a lower alpha.
        if (row.state == State::Default) {
            EXPECT_FLOAT_EQ(item->ThumbnailImage->GetColor().a, 1) << "the blink stopped";
        }
    }
    // At distance 100 the formula gives 25 / 100 - 0.2 = 0.05, which is raised to the lower bound
    // 0.65. At 28 it gives about 0.693, inside the bounds, so that value comes back unchanged.
    EXPECT_FLOAT_EQ(NavigationPanel::GetNavigationItemScaleFromDistance(100, 0.65f, 0.8f), 0.65f);
    EXPECT_NEAR(NavigationPanel::GetNavigationItemScaleFromDistance(28, 0.65f, 0.8f), 25.0f / 28 - 0.2f, 1e-6);
}

TEST_F(NavigationPanelTest, ThePortraitIsTheTargetPilotsIcon) {
    Place(1, 30, 0);
    Steps(1);
    ASSERT_EQ(Shown().size(), 1u);
    NavigationItem* item = Shown()[0];
    ASSERT_NE(item->ThumbnailImage->GetSprite(), nullptr);
    // The name can only arrive by way of the pilot row's Icon and the sheet set up in
    // InstallPortraits, so this covers the whole path from pilot type to sprite.
    EXPECT_EQ(item->ThumbnailImage->GetSprite()->name, "Portrait_101");
    // A pilot without a row shows no portrait, not the one the item showed before.
    Frame().TryGet<Sim::Player>(Entity(1))->PilotType = static_cast<Sim::PilotType>(999);
    // The same item is updated in place, so the old portrait has to be cleared and not merely left
    // unset.
    Steps(1);
    EXPECT_EQ(item->ThumbnailImage->GetSprite(), nullptr);
}

}  // namespace

}  // namespace navigation_panel_test
