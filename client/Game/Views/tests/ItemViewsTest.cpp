#include <gtest/gtest.h>

#include "client/Game/Character.h"
#include "client/Game/Views/ItemViews.h"
#include "client/Game/Views/tests/ViewsFixture.h"
#include "tables/ItemTables.h"

namespace {

using viewstest::ViewsTest;
using viewstest::Writes;

TEST(ItemPathTest, ModelPathByTypeAndGrade) {
    using T = Sim::ItemType;
    const std::vector<std::tuple<T, int, std::string>> cases = {
        {T::RobotPower, 2, "Prefabs/Item/RobotPower2.prefab"},   {T::Shield, 4, "Prefabs/Item/Shield4.prefab"},
        {T::PilotSkillPoint, 1, "Prefabs/Item/PlayerSkillPoint1.prefab"}, {T::HealKit, 3, "Prefabs/Item/HealKit.prefab"},
        {T::SpeedUp, 0, "Prefabs/Item/SpeedUp.prefab"},         {T::PlayerSearch, 0, "Prefabs/Item/PlayerSearch.prefab"},
        {T::Grimoire, 0, "Prefabs/Item/Grimoire.prefab"},       {T::HealKitBox, 1, ""},
        {T::None, 0, ""},
    };
    for (const auto& [type, grade, path] : cases) EXPECT_EQ(Item::GetPrefabPath(type, grade), path) << rk::EnumToString(type);
}

class ItemViewTest : public ViewsTest {
protected:
    ItemViewTest() {
        follower = frame.Player(1);
        hub.current = follower;
        Sim::Player* p = frame->TryGet<Sim::Player>(follower);
        p->Shield = p->MaxShield = 100;
        p->ShieldLevel = 2;
    }
    Item* ShieldItem(int level) {
        const lockstep::EntityRef e = Make("Proto/Item");
        Sim::Item item;
        item.Type = Sim::ItemType::Shield;
        item.Level = static_cast<std::int16_t>(level);
        frame->Add(e, item);
        Frames();
        return ViewOf<Item>(e);
    }
    static float Alpha(Item& item) {
        return item.Model()->GetComponentInChildren<engine::SpriteRenderer>(true)->Materials().front()->GetColor("_Color").a;
    }
    lockstep::EntityRef follower;
};

TEST_F(ItemViewTest, ShieldItemsDimWhileTheShieldIsFullAndReturnAfterDamage) {
    Item* same = ShieldItem(2);
    Item* higher = ShieldItem(3);
    ASSERT_TRUE(same && higher && same->Model());
    EXPECT_FALSE(same->IsPickable());
    EXPECT_FLOAT_EQ(same->GetTransform().LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(Alpha(*same), 0.5f);
    EXPECT_TRUE(higher->IsPickable());

    frame->TryGet<Sim::Player>(follower)->Shield = 40;
    Sim::EventCharacterDamaged damaged;
    damaged.Target = frame.Character(2);  // any character damaged
    Deliver(damaged);
    EXPECT_TRUE(same->IsPickable());
    EXPECT_FLOAT_EQ(same->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(*same), 1.0f);
}

TEST_F(ItemViewTest, WithoutAFollowedPlayerPickabilityKeepsItsValueAndAnInactiveViewLooksFull) {
    Item* item = ShieldItem(1);
    ASSERT_FALSE(item->IsPickable());
    hub.current = {};
    item->ReEvaluate();
    EXPECT_FALSE(item->IsPickable());
    item->GetGameObject().SetActive(false);
    EXPECT_TRUE(item->IsPickable());
    EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ItemViewTest, LastDangerZonePhaseShrinksTheItemAwayInHalfASecond) {
    Item* item = ShieldItem(3);
    Sim::EventDangerZoneChangedPhase e;
    e.DangerZone.Phase = e.DangerZone.LastPhase = 7;
    Deliver(e, /*verified=*/false);  // predicted phases are ignored
    Frames(20);
    EXPECT_TRUE(item->GetGameObject().ActiveSelf());
    Deliver(e);
    Frames(8);
    EXPECT_TRUE(item->GetGameObject().ActiveSelf());
    Frames(10);
    EXPECT_FALSE(item->GetGameObject().ActiveSelf());
}

class CrateViewTest : public ViewsTest {
protected:
    CrateViewTest() {
        ItemCrateTableRow row;
        row.Id = 1;
        row.Model = "Crate_Wood";
        row.ObjectType = 100;
        viewtest::LoadRows<ItemCrateTable>({row});
        std::vector<EffectTableRow> effects{viewtest::EffectRow("Common_ExplosionItem_Begin", "Common/ExplosionItem_Begin", 1, 0.5f)};
        viewtest::LoadRows<EffectTable>(effects);
        MatchViewTemplates::Register();
    }
    ItemCrate* Crate(Sim::ItemCrateType type, int objectType) {
        crate = Make("Proto/ItemCrate");
        frame->Add(crate, Sim::ItemCrateAppearance{objectType, type});
        Frames();
        return ViewOf<ItemCrate>(crate);
    }
    Sim::EventOnItemCrateDestroyed Destroyed() {
        Sim::EventOnItemCrateDestroyed e;
        e.entity = crate;
        return e;
    }
    lockstep::EntityRef crate;
};

TEST_F(CrateViewTest, ModelsOnlyForKnownFieldCrates) {
    EXPECT_EQ(ItemCrate::GetPrefabPath(100), "Prefabs/Item/Crate_Wood.prefab");
    EXPECT_EQ(ItemCrate::GetPrefabPath(7), "");
    struct Case {
        Sim::ItemCrateType type;
        int objectType;
        bool model;
    };
    for (const Case& c : {Case{Sim::ItemCrateType::FieldDrop, 100, true}, Case{Sim::ItemCrateType::FieldDrop, 7, false},
                          Case{Sim::ItemCrateType::AirDrop, 100, false}, Case{Sim::ItemCrateType::TrainContainer, 100, false}}) {
        ItemCrate* view = Crate(c.type, c.objectType);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Model() != nullptr, c.model) << static_cast<int>(c.type) << " " << c.objectType;
        EXPECT_EQ(view->GetAnimator() != nullptr, c.model);
    }
}

TEST_F(CrateViewTest, DestroyOncePerOpeningAlsoWhileInactiveAndRestoreOncePerClosing) {
    ItemCrate* view = Crate(Sim::ItemCrateType::FieldDrop, 100);
    ASSERT_TRUE(view && view->GetAnimator());
    view->GetGameObject().SetActive(false);
    Deliver(Destroyed());  // reaches the inactive view
    EXPECT_TRUE(view->IsOpened());
    view->GetGameObject().SetActive(true);
    Deliver(Destroyed());  // a second one plays nothing
    const std::size_t explosions = ActiveCount("ExplosionItem");
    EXPECT_EQ(explosions, 1u);
    Sim::EventOnItemCrateRestored restored;
    restored.entity = crate;
    Deliver(restored);
    Deliver(restored);
    EXPECT_FALSE(view->IsOpened());
    EXPECT_EQ(Writes(view->GetAnimator(), "SetTrigger"), (std::vector<std::string>{"Destroy", "Restore"}));
    // The explosion runs for its row's time and fade (1 s + 0.5 s), then goes back to its pool.
    Frames(40);
    EXPECT_EQ(ActiveCount("ExplosionItem"), 1u);
    Frames(10);
    EXPECT_EQ(ActiveCount("ExplosionItem"), 0u);
}

}  // namespace
