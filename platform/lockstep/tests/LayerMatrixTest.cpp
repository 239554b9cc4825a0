/*
 * Checks that the layer matrix decides which pairs a trigger reports, and that the matrix is read
 * correctly from a settings asset. TriggerPass builds a fresh scene for a given matrix, runs one
 * update and returns the hits as text, so the tests compare plain lists of strings. The asset test
 * feeds JSON masks to the database and covers a valid matrix, a missing one and three that must be
 * refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"

using namespace lockstep;

namespace {

struct TriggerHits : SystemBase, ISignalOnTriggerEnter2D {
    std::vector<std::string> hits;
    void OnTriggerEnter2D(Frame&, TriggerInfo2D i) override {
        hits.push_back(i.IsStatic ? "static " + std::to_string(i.StaticIndex) : "entity " + std::to_string(i.Other.Index));
    }
};

PhysicsState2D gLayerState;

// A trigger on layer 20 over a water static (layer 4) and a body on layer 8, after one pass of
// the trigger system with the matrix (null: the default).
std::vector<std::string> TriggerPass(const LayerCollisionMatrix2D* matrix) {
    SimulationSettings settings;
    settings.EntityCapacity = 16;
    FrameContext ctx(settings);
    RegisterPhysicsComponents(ctx.Components());
    RegisterPhysicsElements(ctx.Elements());
    std::vector<StaticCollider2D> statics(1);
    // Radius 1 at (1, 0) against radius 2 at the origin: the distance 1 is below 1 + 2 = 3, so it
    // overlaps both entities made below.
    statics[0] = {Shape2D::Circle(FP(1)), {FP(1), FP(0)}, FP::Zero, 4, 0, false};
    PhysicsMap2D map(std::move(statics), FP(4));
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<PhysicsSystem2D>(&map, [](Frame&) { return &gLayerState; }, matrix));
    systems.push_back(std::make_unique<TriggerHits>());
    // Taken before the vector is moved. The move hands over the pointers, not the objects, so log
    // stays valid while the context owns the system.
    auto* log = static_cast<TriggerHits*>(systems.back().get());
    ctx.SetSystems(std::move(systems));
    // The state is global and shared by the passes; contacts left from one must not reach the
    // next.
    gLayerState = {};
    Frame f(ctx);
    f.InitializeSystems();
    // The trigger is created first and gets index 0, the body index 1, which is the "entity 1" in
    // the expected hits.
    for (const auto& [layer, trigger] : {std::pair{20, true}, std::pair{8, false}}) {
        const EntityRef e = f.Create();
        f.Add(e, Transform2D{{FP(0), FP(0)}, FP::Zero});
        PhysicsCollider2D c;
        c.Shape = Shape2D::Circle(FP(2));
        c.Layer = layer;
        c.IsTrigger = trigger;
        f.Add(e, c);
    }
    f.UpdateSystems();
    return log->hits;
}

}  // namespace

TEST(LayerCollisionMatrix, TriggersMeetOnlyThePairedLayers) {
    EXPECT_EQ(TriggerPass(nullptr), (std::vector<std::string>{"static 0", "entity 1"}));  // every pair by default
    LayerCollisionMatrix2D noWater;
    // One call clears both directions, as the check with the layers swapped shows.
    noWater.Set(20, 4, false);
    EXPECT_FALSE(noWater.Collides(4, 20));
    EXPECT_TRUE(noWater.Collides(20, 8));
    EXPECT_EQ(TriggerPass(&noWater), (std::vector<std::string>{"entity 1"}));
    LayerCollisionMatrix2D alone;
    alone.Masks[20] = 0;
    // Written straight into the masks, so both halves need care: row 20 is emptied above, and bit
    // 20 is cleared in the other rows here.
    for (auto& m : alone.Masks) m &= ~(1u << 20);
    EXPECT_TRUE(TriggerPass(&alone).empty());
}

TEST(LayerCollisionMatrix, SettingsAssetReadsThirtyTwoSymmetricMasks) {
    std::string masks;
    // Layer 4 lacks bit 20 (0x00100000) and layer 20 lacks bit 4 (0x10), so the one closed pair is
    // symmetric.
    for (int i = 0; i < 32; ++i) masks += (i ? "," : "") + std::to_string(i == 4 ? 0xFFEFFFFFu : i == 20 ? 0xFFFFFFEFu : 0xFFFFFFFFu);
    AssetDatabase db;
    db.LoadJson(R"({"assets": [{"kind": "SimulationConfig", "path": "s", "layerCollisionMatrix": [)" + masks + "]}]}");
    const auto* settings = db.Get<SimulationConfigAsset>("s");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->LayerCollisionMatrix.Collides(4, 20));
    EXPECT_TRUE(settings->LayerCollisionMatrix.Collides(4, 8));
    db.LoadJson(R"({"assets": [{"kind": "SimulationConfig", "path": "d"}]})");
    EXPECT_EQ(db.Get<SimulationConfigAsset>("d")->LayerCollisionMatrix, LayerCollisionMatrix2D{});

    // Layer 0 has bit 31 set, so that pair agrees. Layer 1 has it too, but the new mask lacks bit
    // 1, which makes 1 and 31 the first pair to differ.
    const std::string asymmetric = masks.substr(0, masks.rfind(',')) + ",1";  // layer 31 meets only layer 0
    struct Case {
        std::string Matrix;
        std::string Error;
    };
    const Case cases[] = {
        {"[1, 2, 3]", "32 masks"},
        {"[" + asymmetric + "]", "not symmetric (layers 1 and 31)"},
        {"[" + masks.substr(0, masks.rfind(',')) + ",-1]", "32-bit unsigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Matrix);
        try {
            db.LoadJson(R"({"assets": [{"kind": "SimulationConfig", "path": "bad", "layerCollisionMatrix": )" + c.Matrix + "}]}");
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
        }
        // A refused load must leave no asset behind under its path.
        EXPECT_EQ(db.Get<SimulationConfigAsset>("bad"), nullptr);
    }
}
