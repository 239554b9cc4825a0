/*
 * Checks the gauges through what they show: fill amounts, texts, positions, mesh sizes and
 * material values. Life and shield gauges are put together by hand from bare images, while the
 * looting and revive gauges come from HudRegistry and the middle gauges from the built in-match
 * canvas. Several results appear only after a frame, so tests set values, call Frames and then
 * look: the life gauge's trail moves with time, the looting fan is rebuilt late in the frame, and
 * the middle gauges show or hide by whether they were updated.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/Game/UI/AimingGuides/AimingCircleMesh.h"
#include "client/Game/UI/Gauges.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/MiddleGauge.h"
#include "client/Game/UI/ResurrectionGauge.h"
#include "client/Game/UI/WorldSpace/LootingGauge.h"
#include "client/Game/UI/tests/WorldDisplayFixture.h"
#include "tables/UnitTables.h"

namespace gauges_test {
namespace {

class GaugesTest : public worldtest::WorldDisplayTest {
protected:
    // A bare life gauge: fill, trail and text images.
    HPGauge& MakeGauge() {
        engine::GameObject& o = canvas->CreateChild("Gauge");
        o.MakeRect();
        auto& g = o.AddComponent<HPGauge>();
        g.GaugeFill = &o.CreateChild("Fill").AddComponent<engine::Image>();
        g.GaugeDelta = &o.CreateChild("Delta").AddComponent<engine::Image>();
        g.GaugeBackground = &o.CreateChild("Background").AddComponent<engine::Image>();
        g.GaugeValueText = &o.CreateChild("Value").AddComponent<engine::Text>();
        engine::GameObject& tick = o.CreateChild("Tick");
        g.PassiveConditionIndicator = &tick;
        return g;
    }
    static float Trail(const HPGauge& g) { return g.GaugeDelta->FillAmount(); }
};

TEST_F(GaugesTest, TheTrailFollowsDropsOnlyWhileActiveAndNeverHealing) {
    HPGauge& g = MakeGauge();
    // Starts from a full bar, which gives the next drop a ratio to trail down from.
    g.SetGaugeValue(100, 100, 0, false, true, true);
    EXPECT_FLOAT_EQ(Trail(g), 1);
    g.SetGaugeValue(50, 100, 0, false, true, true);
    EXPECT_TRUE(g.TrailRunning());
    EXPECT_FLOAT_EQ(g.GaugeFill->FillAmount(), 0.5f);
    EXPECT_EQ(g.GaugeValueText->GetText(), "50");
    Frames(1, 0.125);  // f0 + clamp(2t) (target - f0) = 1 - 0.25 x 0.5
    EXPECT_NEAR(Trail(g), 0.875f, 1e-5);
    // The same values again leave the running trail alone.
    g.SetGaugeValue(50, 100, 0, false, true, true);
    EXPECT_TRUE(g.TrailRunning());
    // With the frame above, 4 x 0.125 s have passed, so clamp(2t) reaches 1. The repeated call in
    // between must not have restarted the clock, or the trail would still be running.
    Frames(3, 0.125);  // 0.5 s: the trail meets the fill and ends
    EXPECT_FALSE(g.TrailRunning());
    EXPECT_FLOAT_EQ(Trail(g), 0.5f);
    // Healing moves the trail with the fill at once; the text adds the extra.
    g.SetGaugeValue(90, 100, 20, false, true, true);
    EXPECT_FALSE(g.TrailRunning());
    EXPECT_FLOAT_EQ(Trail(g), 0.9f);
    // The extra counts in the text only: 90 + 20 reads 110, while the fill ratio stays 90 / 100.
    EXPECT_EQ(g.GaugeValueText->GetText(), "110");
    // Without the trail flag a drop jumps too; the text can be switched off.
    g.SetGaugeValue(10, 100, 0, false, false, false);
    EXPECT_FLOAT_EQ(Trail(g), 0.1f);
    EXPECT_FALSE(g.GaugeValueText->Enabled());
}

TEST_F(GaugesTest, NoTrailWhileInactiveOrFromAZeroMaximum) {
    HPGauge& g = MakeGauge();
    g.SetGaugeValue(100, 100, 0, false, true, true);
    g.GetGameObject().SetActive(false);
    // A drop on an inactive gauge must neither start the trail nor move it; the old position stays
    // until the next call.
    g.SetGaugeValue(40, 100, 0, false, true, true);
    EXPECT_FALSE(g.TrailRunning());
    EXPECT_FLOAT_EQ(Trail(g), 1);  // left where it was
    g.SetGaugeValue(40, 100, 0, false, true, true);  // unchanged values, inactive: the trail jumps
    EXPECT_FLOAT_EQ(Trail(g), 0.4f);

    HPGauge& zero = MakeGauge();
    zero.SetGaugeValue(5, 0, 0, false, true, true);
    EXPECT_FLOAT_EQ(zero.GaugeFill->FillAmount(), 0);  // a zero maximum shows an empty bar, not a division by zero
    EXPECT_FALSE(zero.TrailRunning());
    zero.SetGaugeValue(0, 0, 0, false, true, true);  // from a zero maximum the old ratio is 0: no trail
    EXPECT_FALSE(zero.TrailRunning());
}

TEST_F(GaugesTest, ShieldLevelsFillTheBackground) {
    engine::GameObject& o = canvas->CreateChild("Shield");
    auto& s = o.AddComponent<ShieldGauge>();
    s.GaugeBackground = &o.CreateChild("Background").AddComponent<engine::Image>();
    s.GaugeBackground->SetFillAmount(0.7f);
    s.SetGaugeBackground(0);  // the first call with level 0 changes nothing
    EXPECT_FLOAT_EQ(s.GaugeBackground->FillAmount(), 0.7f);
    // Indexed by level, not by call order: levels 1 to 3 add 0.2 each, and 4 and 5 both show a
    // full background. Level 0 comes last in the loop because, once another level has been set, it
    // does take effect and empties the background.
    const float expected[] = {0, 0.2f, 0.4f, 0.6f, 1.0f, 1.0f};
    for (int level : {1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE(level);
        s.SetGaugeBackground(level);
        EXPECT_FLOAT_EQ(s.GaugeBackground->FillAmount(), expected[level]);
    }
}

TEST_F(GaugesTest, PassiveTickSitsAtThePilotsHpRate) {
    PilotTableRow medusa;
    medusa.UnitId = 101;
    medusa.PassiveActionHPRate = 50;
    PilotTableRow frank;
    frank.UnitId = 102;
    frank.PassiveActionHPRate = 150;
    // The rows go into the shared table slot before Setup, which needs the pilots' rates to place
    // the tick.
    rk::tables::TableSlot<PilotTable>::value = std::make_shared<const PilotTable>(std::vector<PilotTableRow>{medusa, frank});
    HPGauge& g = MakeGauge();
    const lockstep::EntityRef a = Player(1, Sim::PilotType::Medusa);
    const lockstep::EntityRef b = Player(1, Sim::PilotType::Frank);
    const lockstep::EntityRef monster = Character(100);
    g.Setup(*frame, a);
    EXPECT_TRUE(g.PassiveConditionIndicator->ActiveSelf());
    EXPECT_FLOAT_EQ(g.PassiveConditionIndicator->GetTransform().LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(g.GaugeValueText->GetTransform().LocalPosition().y, 28);
    g.Setup(*frame, b);
    // Local x counts from the middle: the rate of 50 gave 0, and the higher rate of 150 moves the
    // tick right to 44.
    EXPECT_FLOAT_EQ(g.PassiveConditionIndicator->GetTransform().LocalPosition().x, 44);
    // Knockdown hides the tick although the pilot's rate is unchanged, and it takes another Setup
    // to show that.
    P(b).BattleData.State = Sim::PlayerBattleState::Knockdown;
    g.Setup(*frame, b);
    EXPECT_FALSE(g.PassiveConditionIndicator->ActiveSelf());
    g.Setup(*frame, monster);
    // An entity that is no player has its text lower, at 16 instead of 28.
    EXPECT_FLOAT_EQ(g.GaugeValueText->GetTransform().LocalPosition().y, 16);
}

TEST_F(GaugesTest, LootingFanStopsAfterTheFirstVertexBeyondTheFill) {
    auto* gauge = static_cast<LootingGauge*>(HudRegistry::Fetch<ILootingGauge>());
    ASSERT_NE(gauge, nullptr);
    struct Case {
        float fill;
        std::size_t vertices, triangles;
    };
    // Fill 0.01 makes the smallest fan: rim vertex 0, then i = 1, whose 0.0625 is past the fill
    // and is cut to 0.01, so 3 vertices and 1 triangle. The zero row follows a full fan, so it
    // also shows that old geometry is cleared.
    for (const Case& c : {Case{0.5f, 11, 9}, Case{1.0f, 18, 16}, Case{0.0f, 0, 0}, Case{0.01f, 3, 1}}) {
        SCOPED_TRACE(c.fill);
        gauge->SetFillAmount(c.fill);
        // The setter only stores the fill; the mesh changes in late update, so a frame has to run
        // before it is read.
        Frames(1);
        const engine::Mesh* mesh = gauge->BuiltMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->vertices.size(), c.vertices);
        EXPECT_EQ(mesh->triangles.size() / 3, c.triangles);
        EXPECT_TRUE(mesh->Problem().empty());
        if (c.fill == 0.5f) {
            // The last two rim vertices both sit at half a turn.
            EXPECT_NEAR(mesh->vertices[9].x, -1.65f, 1e-5);
            EXPECT_NEAR(mesh->vertices[10].x, -1.65f, 1e-5);
            EXPECT_FLOAT_EQ(mesh->vertices[10].y, 0.025f);
            EXPECT_FLOAT_EQ(mesh->colors[0].a, 0);
        }
    }
    // The filter draws the gauge's own mesh.
    EXPECT_EQ(gauge->MeshFilter->mesh.get(), gauge->BuiltMesh());
}

TEST_F(GaugesTest, ReviveRingArcColourAndScale) {
    auto* gauge = static_cast<ResurrectionGauge*>(HudRegistry::Fetch<IResurrectionGauge>());
    ASSERT_NE(gauge, nullptr);
    EXPECT_FLOAT_EQ(gauge->CircleGauge->GetTransform().LocalScale().x, 6);
    // The range outline: the aiming ring's 64-segment mesh at the revive radius, in its outline colour.
    auto* outline = gauge->CircleRange ? gauge->CircleRange->GetComponent<AimingCircleMesh>() : nullptr;
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(outline->CircleMesh(), nullptr);
    // Two vertices per segment, one on each edge of the ring.
    EXPECT_EQ(outline->CircleMesh()->vertices.size(), 2u * AimingCircleMesh::Precision);
    EXPECT_EQ(outline->CircleMeshFilter->mesh, outline->CircleMesh());
    // The radius goes into x and z only; y keeps 1 because the ring lies flat.
    EXPECT_EQ(outline->CircleMeshFilter->GetTransform().LocalScale(), (engine::Vector3{3, 1, 3}));
    Frames(1);
    ASSERT_EQ(outline->Materials().size(), 1u);
    EXPECT_EQ(outline->Materials()[0]->GetColor("_Color"), outline->OutlineColor());
    gauge->UpdateGauge({1, 0.05f, 2}, 0.25f, true);
    ASSERT_NE(gauge->RingMaterial(), nullptr);
    // The arc is the part left out, in degrees: (1 - 0.25) x 360 = 270. The full gauge below
    // therefore gives 0.
    EXPECT_FLOAT_EQ(gauge->RingMaterial()->GetFloat("_Arc1"), 270);
    EXPECT_EQ(gauge->CircleGauge->color, gauge->teamColor);
    EXPECT_FLOAT_EQ(gauge->GetTransform().Position().z, 2);
    gauge->UpdateGauge({}, 1, false);
    EXPECT_FLOAT_EQ(gauge->RingMaterial()->GetFloat("_Arc1"), 0);
    EXPECT_EQ(gauge->CircleGauge->color, gauge->enemyColor);
    // Each ring has its own material.
    auto* other = static_cast<ResurrectionGauge*>(HudRegistry::Fetch<IResurrectionGauge>());
    ASSERT_NE(other, nullptr);
    // With a shared material, setting the arc of one gauge would change the other's as well.
    EXPECT_NE(other->RingMaterial(), gauge->RingMaterial());
}

TEST_F(GaugesTest, MiddleGaugesShowOnlyInFramesThatUpdateThem) {
    ingamecanvas::BuildIngameCanvasInto(*canvas);
    IMiddleGaugePanel* panel = HudRegistry::Service<IMiddleGaugePanel>();
    ASSERT_NE(panel, nullptr);
    auto* p = dynamic_cast<MiddleGaugePanel*>(panel);
    MiddleGauge& pilot = *p->PilotMiddleGauge;
    MiddleGauge& robot = *p->RobotMiddleGauge;
    // The flag picks the gauge: false is the pilot's, true the robot's. Each is initialized on its
    // own.
    EXPECT_FALSE(panel->IsInitialized(false));
    panel->UpdateValue(false, 1.25f, 2);  // maximum 0: an empty fill
    EXPECT_FLOAT_EQ(pilot.FillImage->FillAmount(), 0);
    panel->Initialize(false, 1, "Charge", 4);
    EXPECT_TRUE(panel->IsInitialized(false));
    EXPECT_FALSE(panel->IsInitialized(true));
    // The same values as before Initialize, now against a maximum of 4: 2 / 4 = 0.5. The 1.25 goes
    // to the text and has no part in the fill.
    panel->UpdateValue(false, 1.25f, 2);
    EXPECT_FLOAT_EQ(pilot.FillImage->FillAmount(), 0.5f);
    // 1.25 is an exact tie in binary and has to round up here; rounding half to even would give
    // 1.2.
    EXPECT_EQ(pilot.TimeText->GetText(), "1.3");  // one decimal
    EXPECT_EQ(pilot.DescriptionText->GetText(), "Charge");
    Frames(1);
    EXPECT_TRUE(pilot.GetGameObject().ActiveSelf());
    EXPECT_FALSE(robot.GetGameObject().ActiveSelf());
    // Both shown: the gauge updated second in a frame goes first among the children.
    panel->Initialize(true, 0, "Robot", 1);
    panel->UpdateValue(false, 1, 1);
    panel->UpdateValue(true, 1, 1);
    Frames(1);
    // The frame before has made both gauges visible, so this second round of updates is the one
    // that settles their order.
    panel->UpdateValue(false, 1, 1);
    panel->UpdateValue(true, 1, 1);
    EXPECT_EQ(robot.GetGameObject().GetSiblingIndex(), 0);
    // This frame still has the two updates above to show; the one after it has none and hides
    // both.
    Frames(1);
    Frames(1);  // nobody called: both hidden
    EXPECT_FALSE(pilot.GetGameObject().ActiveSelf());
    EXPECT_FALSE(robot.GetGameObject().ActiveSelf());
}

}  // namespace

}  // namespace gauges_test
