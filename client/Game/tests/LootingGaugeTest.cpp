/*
 * Checks the looting gauges that IngameController shows for the followed player. The fixture
 * installs a provider that hands out recording Gauge objects; a test creates items in the frame,
 * writes elapsed looting times into the player's dictionary and steps the match, after which the
 * gauges hold the fill, scale and position they were given. Items get a step of their own before
 * looting starts, so that their views exist by then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/Game/tests/HubFixture.h"
#include "platform/engine/Resources.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstepview/EntityView.h"
#include "sim/flow/ItemSystems.h"

namespace looting_gauge_test {
using lockstep::EntityRef;
using lockstep::FP;

namespace {

constexpr const char* kItemAssets = R"({"assets": [
    {"kind": "EntityPrototype", "path": "Test/Item", "view": "Test/ItemView", "components": [{"type": "Transform2D"}]}
]})";

// A gauge that keeps what it was told.
class Gauge final : public ILootingGauge {
public:
    Gauge() : go_(engine::GameObject::Create("Gauge")) {}
    engine::GameObject& Object() override { return go_; }
    void SetFillAmount(float amount) override { fill = amount; }
    float FillAmount() const override { return fill; }
    // Starts outside the range of a real fill, so a gauge that was never given an amount cannot
    // pass for an empty one.
    float fill = -1;
    bool released = false;

private:
    engine::GameObject& go_;
};

// With the item system as the only one passed in, the elapsed times a test writes stay as written,
// and the fills can be compared with exact fractions.
hubtest::HubFixture::Systems ItemSystemOnly() {
    hubtest::HubFixture::Systems s;
    s.push_back(std::make_unique<Sim::ItemSystem>());
    return s;
}

class LootingGaugeTest : public hubtest::HubFixture {
public:
    LootingGaugeTest() : HubFixture({{hubtest::kLocalUID, 1}, {11, 1}, {20, 2}}, ItemSystemOnly(), kItemAssets) {
        eng.GetResources().RegisterPrefab("Test/ItemView", [](engine::GameObject& root) {
            root.AddComponent<lockstepview::EntityView>().BindBehaviour = lockstepview::EntityViewBindBehaviour::NonVerified;
        });
        HudRegistry::SetProvider<ILootingGauge>({[this](engine::GameObject*) -> ILootingGauge* {
                                                     gauges.push_back(std::make_unique<Gauge>());
                                                     // The fixture keeps ownership, so a gauge can still
                                                     // be inspected after its release. The pointer handed
                                                     // out survives growth of the vector, because only
                                                     // the unique_ptr moves and not the Gauge.
                                                     return gauges.back().get();
                                                 },
                                                 [](ILootingGauge& g) { static_cast<Gauge&>(g).released = true; }});
        Steps(1);  // Ready_1: the local player is followed; the items' system leaves looting alone
        Sim::Player& p = *Frame().TryGet<Sim::Player>(Entity(0));
        // The dictionary lives in the frame and the player holds just a handle to it, so it has to
        // be allocated before Loot or Unloot resolves it.
        p.SetLooting(Frame().AllocateDictionary<EntityRef, FP>());
    }
    EntityRef Item(Sim::ItemType type, FP duration, FP at) {
        const EntityRef e = lockstep::CreateEntity(Frame(), *db.Get<lockstep::EntityPrototypeAsset>("Test/Item"));
        Frame().TryGet<lockstep::Transform2D>(e)->Position = {at, FP(2)};
        Sim::Item item;
        item.Type = type;
        item.LootingDuration = duration;
        item.EntityRef = e;
        Frame().Add(e, item);
        return e;
    }
    void Loot(EntityRef item, FP elapsed) {
        auto d = Frame().ResolveDictionary(Frame().TryGet<Sim::Player>(Entity(0))->Looting());
        d.Set(item, elapsed);
    }
    void Unloot(EntityRef item) {
        auto d = Frame().ResolveDictionary(Frame().TryGet<Sim::Player>(Entity(0))->Looting());
        d.Remove(item);
    }
    std::vector<std::unique_ptr<Gauge>> gauges;
};


// The fill is elapsed time over looting duration: 0.5 / 2.0 and 1 / 4 both give 0.25, so the two
// gauges differ only in scale and place. The box is looted first and its gauge is expected at
// index 0.
TEST_F(LootingGaugeTest, OneGaugePerLootedItemFilledScaledAndReleased) {
    ASSERT_EQ(controller->CurrentReference(), Entity(0));
    const EntityRef box = Item(Sim::ItemType::HealKit, FP(2), FP(5));
    const EntityRef book = Item(Sim::ItemType::Grimoire, FP(4), FP(-5));
    Steps(1);  // their views
    Loot(box, FP::FromRaw(FP::RawOne / 2));  // 0.5 of 2.0 s
    Loot(book, FP(1));
    Steps(1);
    ASSERT_EQ(IngameController::LootingStates().size(), 2u);
    ASSERT_EQ(gauges.size(), 2u);
    const Gauge& g1 = *gauges[0];
    const Gauge& g2 = *gauges[1];
    EXPECT_FLOAT_EQ(g1.fill, 0.25f);
    EXPECT_FLOAT_EQ(g2.fill, 0.25f);
    EXPECT_TRUE(engine::Near(gauges[0]->Object().GetTransform().LocalScale(), {1, 1, 1}));
    EXPECT_TRUE(engine::Near(gauges[1]->Object().GetTransform().LocalScale(), {3, 3, 3}));  // a grimoire
    // The simulation's position (5, 2) becomes x and z in the world, with y as the height.
    EXPECT_TRUE(engine::Near(gauges[0]->Object().GetTransform().Position(), {5, 0, 2}));

    // An item no longer looted loses its gauge; the other keeps its own.
    Unloot(box);
    Steps(1);
    EXPECT_TRUE(gauges[0]->released);
    EXPECT_FALSE(gauges[1]->released);
    EXPECT_EQ(IngameController::LootingStates().size(), 1u);

    // A dead followed character keeps its gauges; a knock-down clears them at once.
    Frame().TryGet<Sim::Character>(Entity(0))->IsDead = true;
    Steps(2);
    EXPECT_EQ(IngameController::LootingStates().size(), 1u);
    Sim::EventPlayerDownEvent down;
    down.entity = Entity(0);
    Deliver(down);
    // Read straight after Deliver with no step in between, so the clearing has to happen in the
    // event handler and not in the regular update.
    EXPECT_TRUE(IngameController::LootingStates().empty());
    EXPECT_TRUE(gauges[1]->released);
}

TEST_F(LootingGaugeTest, WithoutTheItemSystemEveryGaugeGoes) {
    const EntityRef box = Item(Sim::ItemType::HealKit, FP(2), FP(5));
    Steps(1);
    Loot(box, FP(1));
    Steps(1);
    ASSERT_EQ(IngameController::LootingStates().size(), 1u);
    // The item is still in the looting dictionary at this point, so the disabled system is the
    // only reason for the gauge to go.
    Frame().SystemDisable<Sim::ItemSystem>();
    Steps(1);
    EXPECT_TRUE(IngameController::LootingStates().empty());
    EXPECT_TRUE(gauges[0]->released);
}

// The buff cuts the duration to three quarters, 2 s * 0.75 = 1.5 s. So 0.75 s elapsed fills 0.75 /
// 1.5 = 0.5, and 1.5 s fills it completely; without the buff the same times would give 0.375 and
// 0.75.
TEST_F(LootingGaugeTest, TheHookPassiveFillsA2SecondLootingIn1Point5) {
    const EntityRef box = Item(Sim::ItemType::HealKit, FP(2), FP(5));
    Steps(1);
    Sim::Character& c = *Frame().TryGet<Sim::Character>(Entity(0));
    c.BuffsPtr = Frame().AllocateList<Sim::CharacterBuff>(4);
    Sim::CharacterBuff hook;
    hook.Type = Sim::CharacterBuffType::HookPassiveReady;
    Frame().ResolveList(c.BuffsPtr).Add(hook);
    struct Case {
        // Raw fixed-point units, since 0.75 and 1.5 are no whole numbers: RawOne stands for 1, so
        // RawOne * 3 / 4 is 0.75.
        std::int64_t elapsedRaw;
        float fill;
    };
    for (const Case& k : std::vector<Case>{{FP::RawOne * 3 / 4, 0.5f}, {FP::RawOne * 3 / 2, 1.0f}}) {
        Loot(box, FP::FromRaw(k.elapsedRaw));
        Steps(1);
        ASSERT_FALSE(gauges.empty());
        EXPECT_FLOAT_EQ(gauges[0]->fill, k.fill);
    }
}

}  // namespace
}  // namespace looting_gauge_test
