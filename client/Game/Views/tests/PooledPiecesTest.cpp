// The pooled pieces of the character-bearing views go back to their pools with the entity, each
// through the one view that holds it.
#include <string>
#include <vector>

#include "client/Game/NPC.h"
#include "client/Game/Views/AirDropViews.h"
#include "client/Game/Views/ItemViews.h"
#include "client/Game/Views/tests/ViewsFixture.h"
#include "tables/ItemTables.h"

namespace {

using viewstest::ViewsTest;

constexpr const char* kIndicator = "Prefabs/Game/DisappearRangeIndicator";

class PooledPiecesTest : public ViewsTest {
protected:
    PooledPiecesTest() {
        // The sneak range indicator every character view fetches under its model root.
        engine::PrefabRegistry::Global().Register(kIndicator, [](engine::GameObject& root) { root.CreateChild("Ring"); });
        ItemCrateTableRow row;
        row.Id = 1;
        row.Model = "Crate_Wood";
        row.ObjectType = 100;
        viewtest::LoadRows<ItemCrateTable>({row});
        MatchViewTemplates::Register();
    }
    ~PooledPiecesTest() override { engine::PrefabRegistry::Global().Unregister(kIndicator); }

    lockstep::EntityRef Npc() {
        frame.UsePrototype("Proto/NPC");
        const lockstep::EntityRef e = frame.Npc(901);
        frame.UsePrototype("");
        return e;
    }
    lockstep::EntityRef PlayerEntity() {
        frame.UsePrototype("Proto/Player");
        const lockstep::EntityRef e = frame.Player(1);
        frame->TryGet<Sim::Player>(e)->RobotType = Sim::RobotType::RapidFire;
        frame.UsePrototype("");
        return e;
    }
    enum class Kind { Npc, Crate, AirDropBox };
    static const char* Name(Kind kind) {
        switch (kind) {
            case Kind::Npc: return "NPC";
            case Kind::Crate: return "crate";
            case Kind::AirDropBox: return "air-drop box";
        }
        return "";
    }
    lockstep::EntityRef MakeView(Kind kind) {
        switch (kind) {
            case Kind::Npc: return Npc();
            case Kind::Crate: {
                const lockstep::EntityRef e = Make("Proto/ItemCrate");
                frame->Add(e, Sim::ItemCrateAppearance{100, Sim::ItemCrateType{}});
                return e;
            }
            case Kind::AirDropBox: {
                const lockstep::EntityRef e = Make("Proto/AirDropBox");
                Sim::AirDropBox box;
                box.DropBoxState = Sim::AirDropBoxState::Dropped;
                frame->Add(e, box);
                return e;
            }
        }
        return {};
    }
    // A character view takes its sneak range indicator when it is enabled with its model root
    // active, which a view made this frame is not yet: enabled again, it has one.
    void TakeIndicator(lockstep::EntityRef e) {
        Character* c = ViewOf<Character>(e);
        if (c == nullptr || !c->Enabled()) return;
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    engine::GameObject* IndicatorOf(lockstep::EntityRef e) {
        Character* c = ViewOf<Character>(e);
        return c ? c->PassiveRangeIndicator() : nullptr;
    }
    std::vector<std::string> HookErrors() const {
        std::vector<std::string> out;
        for (const std::string& line : logs)
            if (line.find("destroyed object") != std::string::npos || line.find("[Engine.CallHook]") != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(PooledPiecesTest, AViewWhoseEntityGoesReturnsItsPiecesWithoutError) {
    for (Kind kind : {Kind::Npc, Kind::Crate, Kind::AirDropBox}) {
        SCOPED_TRACE(Name(kind));
        Frames(1);
        const std::size_t before = InstancePool::LiveCount();
        const lockstep::EntityRef e = MakeView(kind);
        Frames(2);
        TakeIndicator(e);
        ASSERT_NE(updater->TryGetView(e), nullptr);
        EXPECT_GT(InstancePool::LiveCount(), before);
        const engine::Ref<engine::GameObject> indicator(IndicatorOf(e));
        logs.clear();
        frame->Destroy(e);
        Frames(2);
        EXPECT_EQ(updater->TryGetView(e), nullptr);
        EXPECT_EQ(HookErrors(), std::vector<std::string>{});
        EXPECT_EQ(InstancePool::LiveCount(), before);
        if (indicator) {
            EXPECT_TRUE(indicator->IsChildOf(*InstancePool::PoolRoot()));
        }
    }
}

TEST_F(PooledPiecesTest, APieceReturnedByOneViewIsNotTakenFromTheNextOwner) {
    const lockstep::EntityRef player = PlayerEntity();
    Frames(2);
    TakeIndicator(player);
    ASSERT_NE(IndicatorOf(player), nullptr);
    // In one frame the player goes and an NPC comes: the NPC's view may get the same indicator.
    frame->Destroy(player);
    const lockstep::EntityRef npc = Npc();
    updater->UpdateViews();  // the player's view retires (destroyed at the frame's end), the NPC's comes
    TakeIndicator(npc);
    eng.Step(kDt);
    Frames(1);
    engine::GameObject* indicator = IndicatorOf(npc);
    ASSERT_NE(indicator, nullptr);
    Character* view = ViewOf<Character>(npc);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(indicator->IsChildOf(*view->PrefabRoot));
    EXPECT_TRUE(indicator->ActiveInHierarchy());
    EXPECT_EQ(HookErrors(), std::vector<std::string>{});
}

}  // namespace
