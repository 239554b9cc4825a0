/*
 * Exercises the views of kill markers, air drop boxes and the grimoire zone and spawn indicator.
 * Fixtures put a component on an entity, or set the frame's global grimoire phase, and run frames
 * until the view shows it. State changes then arrive through delivered events or through new
 * values in the frame, and the tests read the view's objects, animator writes, transforms and
 * meshes. Waits are counted in frames and placed before and after the moment when an animation
 * should have ended. Pure calculations, such as the marker arc and the sector mesh, are tested
 * without any view.
 */
#include <gtest/gtest.h>

#include "client/Game/Views/AirDropViews.h"
#include "client/Game/Views/GrimoireViews.h"
#include "client/Game/Views/Killmarker.h"
#include "client/Game/Character.h"
#include "sim/flow/ZoneSystems.h"
#include "client/Game/Views/tests/ViewsFixture.h"
#include "tables/CosmeticsTables.h"
#include "tables/UnitTables.h"

namespace {

using viewstest::ViewsTest;
using viewstest::Writes;

// ---- kill marker ----------------------------------------------------------------------------

class KillmarkerTest : public ViewsTest {
protected:
    // Sword is loaded first, which makes it the row that unknown ids fall back to. The other two
    // rows differ in whether their models have materials named Thumbnail.
    KillmarkerTest() {
        KillMarkerTableRow sword, thumbs, plain;
        sword.Id = 3;
        sword.PrefabName = "KillMarker\\Sword";
        thumbs.Id = 4;
        thumbs.PrefabName = "Test\\Thumbs";
        plain.Id = 5;
        plain.PrefabName = "Test\\Plain";
        viewtest::LoadRows<KillMarkerTable>({sword, thumbs, plain});
        PilotTableRow pilot;
        pilot.UnitId = 101;
        pilot.Icon = "UnitIcon/Medusa";
        viewtest::LoadRows<PilotTable>({pilot});
        // Models whose materials all carry a texture: the one the portrait goes to loses it
        // (no portrait picture in the test content).
        for (auto [path, names] : {std::pair{"KillMarkers/Test/Thumbs.prefab", std::vector<std::string>{"Body", "Thumbnail_A", "Thumbnail_B"}},
                                   std::pair{"KillMarkers/Test/Plain.prefab", std::vector<std::string>{"Body", "Eye", "Wing"}}})
            engine::RegisterPrefab(path, [materialNames = names](engine::GameObject& root) {
                auto& mesh = root.CreateChild("geo").AddComponent<engine::SkinnedMeshRenderer>();
                // The names were copied into the lambda because it builds the model on a later
                // instantiation, when the loop's own list no longer exists.
                for (const std::string& n : materialNames) {
                    auto m = std::make_shared<engine::Material>();
                    m->name = n;
                    // Each material starts with a texture of its own, so a null texture afterwards
                    // marks the slot that the portrait was assigned to.
                    m->SetTexture("_MainTex", std::make_shared<engine::Sprite>());
                    mesh.sharedMaterials.push_back(m);
                }
            });
        killer = frame.Player(1);
        // The number equals the UnitId of the pilot row above, which is how the killer's portrait
        // leads to that row's icon.
        frame->TryGet<Sim::Player>(killer)->PilotType = static_cast<Sim::PilotType>(101);
    }
    // With settled set, the simulation has already finished the marker's landing when the view
    // first sees it. The component is complete before the frames run, and the killer is its
    // source.
    Killmarker* Marker(std::int32_t id, bool water, bool settled) {
        const lockstep::EntityRef e = Make("Proto/Killmarker");
        Sim::Killmarker k;
        k.Id = id;
        k.IsInWater = water;
        k.IsInitialized = settled;
        k.Source = killer;
        frame->Add(e, k);
        Frames();
        return ViewOf<Killmarker>(e);
    }
    lockstep::EntityRef killer;
};

// A marker still to land has no object until the wait is over, then appears without any trigger.
// One already settled has its object after the first frames and gets ForceInit, which takes it
// past the landing.
TEST_F(KillmarkerTest, LandsAfterTheSimulationsWaitOrShowsSettledAtOnce) {
    Killmarker* fresh = Marker(-1, false, false);  // no chosen marker: the first row's
    ASSERT_NE(fresh, nullptr);
    // The object must be missing after these 15 frames and present 5 frames later, so the end of
    // the wait is pinned to that gap.
    Frames(15);
    EXPECT_EQ(fresh->MarkerObject(), nullptr);
    Frames(5);
    ASSERT_NE(fresh->MarkerObject(), nullptr);
    EXPECT_NE(fresh->MarkerObject()->Name().find("Sword"), std::string::npos);
    auto* animator = fresh->MarkerObject()->GetComponentInChildren<engine::Animator>(true);
    EXPECT_TRUE(Writes(animator, "SetTrigger").empty());
    EXPECT_NEAR(fresh->MarkerObject()->GetTransform().EulerAngles().y, 180, 1e-3);

    Killmarker* late = Marker(3, false, true);
    ASSERT_NE(late->MarkerObject(), nullptr);
    EXPECT_EQ(Writes(late->MarkerObject()->GetComponentInChildren<engine::Animator>(true), "SetTrigger"), (std::vector<std::string>{"ForceInit"}));
}

TEST_F(KillmarkerTest, WaterSinksTheModelRootAndUnknownIdsTakeTheFirstRow) {
    // No row has id 77, so the model is that of the first row, and the water flag lowers its root
    // by 0.9. The dry marker below stays at 0.
    Killmarker* wet = Marker(77, true, true);
    EXPECT_FLOAT_EQ(wet->PrefabRoot->GetTransform().LocalPosition().y, -0.9f);
    EXPECT_EQ(Killmarker::GetRowFromIndexWithFallback(77)->Id, 3);
    EXPECT_EQ(Killmarker::GetRowFromIndexWithFallback(5)->Id, 5);
    // An id of -1 takes the Sword row, whose name is KillMarker, a backslash and Sword. The path
    // turns the backslash into a slash, puts KillMarkers/ in front and adds .prefab.
    EXPECT_EQ(Killmarker::MarkerPath(*Killmarker::GetRowFromIndexWithFallback(-1)), "KillMarkers/KillMarker/Sword.prefab");
    Killmarker* dry = Marker(3, false, true);
    EXPECT_FLOAT_EQ(dry->PrefabRoot->GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(KillmarkerTest, PortraitGoesToTheLastThumbnailMaterialElseTheSecond) {
    // Marker 4 has Body, Thumbnail_A and Thumbnail_B, so the portrait goes to index 2, the last
    // thumbnail. Marker 5 has Body, Eye and Wing with no thumbnail, so it goes to index 1. Every
    // other slot must keep its texture.
    for (auto [id, expected] : {std::pair{4, 2u}, std::pair{5, 1u}}) {
        Killmarker* view = Marker(id, false, true);
        const auto& materials = view->MarkerObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)->Materials();
        for (std::size_t i = 0; i < materials.size(); ++i)
            EXPECT_EQ(materials[i]->GetTexture("_MainTex") == nullptr, i == expected) << "marker " << id << " material " << i;
    }
}

// ---- air drop -------------------------------------------------------------------------------

TEST(MarkerArcTest, ArcShrinksWithProgress) {
    // The arc is the part still to go, 360 times one minus the progress: at 0.5 half the circle is
    // left, 180 degrees.
    for (auto [progress, arc] : {std::pair{0.0f, 360.0f}, std::pair{0.5f, 180.0f}, std::pair{1.0f, 0.0f}})
        EXPECT_FLOAT_EQ(MarkerAnimations::Arc(progress), arc);
}

class AirDropTest : public ViewsTest {
protected:
    // Stores the entity in box, which Changed uses as its target, so a box must exist before an
    // event is built. The given state is the one the view finds on its first frame.
    AirDropBox* Box(Sim::AirDropBoxState state) {
        box = Make("Proto/AirDropBox");
        Sim::AirDropBox b;
        b.DropBoxState = state;
        frame->Add(box, b);
        Frames();
        return ViewOf<AirDropBox>(box);
    }
    Sim::EventAirDropBoxChangedState Changed(Sim::AirDropBoxState state) {
        Sim::EventAirDropBoxChangedState e;
        e.Target = box;
        e.DropBoxState = state;
        return e;
    }
    lockstep::EntityRef box;
};

// Follows one box through its states. While Ready it shows the marker and the waiting effect, and
// its Character component is disabled. Dropped creates the box model, enables that component and
// starts hiding the marker. Destroy plays the opening.
TEST_F(AirDropTest, FirstFrameStateThenDropAndOpen) {
    AirDropBox* view = Box(Sim::AirDropBoxState::Ready);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->AirDropBoxMarker.Root->ActiveSelf());
    EXPECT_TRUE(view->AirDropWaitingEffect->ActiveSelf());
    EXPECT_FALSE(view->GetGameObject().GetComponent<Character>()->Enabled());
    Deliver(Changed(Sim::AirDropBoxState::Dropped));
    ASSERT_NE(view->BoxObject(), nullptr);
    EXPECT_TRUE(view->GetGameObject().GetComponent<Character>()->Enabled());
    Frames(30);  // the marker's 0.8 s hide
    EXPECT_FALSE(view->AirDropBoxMarker.Root->ActiveSelf());
    Deliver(Changed(Sim::AirDropBoxState::Destroy));
    // The view object goes away with its entity, so the test keeps its own reference to the box
    // model to see that it outlives the view.
    const engine::Ref<engine::GameObject> boxModel(view->BoxObject());
    EXPECT_EQ(Writes(boxModel->GetComponentInChildren<engine::Animator>(true), "SetTrigger"), (std::vector<std::string>{"Open"}));
    // The entity goes: the box returns to the pool before the view object is destroyed (the
    // character view under it would otherwise try to move the box while it is being destroyed).
    frame->Destroy(box);
    Frames(2);
    EXPECT_EQ(updater->TryGetView(box), nullptr);
    ASSERT_TRUE(boxModel);
    EXPECT_FALSE(boxModel->ActiveInHierarchy());
    EXPECT_TRUE(boxModel->IsChildOf(*InstancePool::PoolRoot()));
    // The checks above look at where the box ended up; the log is searched as well for anything
    // the engine's hooks reported on the way there.
    for (const std::string& line : logs) EXPECT_EQ(line.find("[Engine.CallHook]"), std::string::npos) << line;
}

TEST_F(AirDropTest, ReadyDoesNotReachAnInactiveViewAndShowHideKeepTheMarkerSize) {
    AirDropBox* view = Box(Sim::AirDropBoxState::KeepInStock);
    EXPECT_FALSE(view->AirDropBoxMarker.Root->ActiveSelf());
    // The size is taken before any show or hide animation has run, and every later cycle is
    // compared with it.
    const engine::Vector3 size = view->AirDropBoxMarker.Root->GetTransform().LocalScale();
    view->GetGameObject().SetActive(false);
    // An inactive view must not be switched on by Ready, unlike the crate view, which takes its
    // destroy event while inactive.
    Deliver(Changed(Sim::AirDropBoxState::Ready));
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    view->GetGameObject().SetActive(true);
    // Showing and hiding both animate the marker. One cycle could pass by chance of order, but if
    // a show started from the scale that the last hide left, the size would be off in later
    // cycles.
    for (int cycle = 0; cycle < 3; ++cycle) {
        Deliver(Changed(Sim::AirDropBoxState::Ready));
        Frames(20);
        EXPECT_TRUE(view->AirDropBoxMarker.Root->ActiveSelf());
        EXPECT_NEAR(view->AirDropBoxMarker.Root->GetTransform().LocalScale().x, size.x, 1e-4) << cycle;
        view->HideMarkerAnimationSequence(0.5f);
        Frames(20);
        EXPECT_FALSE(view->AirDropBoxMarker.Root->ActiveSelf());
    }
}

TEST_F(AirDropTest, TheBoxPictureReadsTheRightWayRoundOnATurnedBox) {
    // The sim lands every box turned by 180 degrees; the view follows that turn.
    box = Make("Proto/AirDropBox");
    // The turn is set before the component is added and the frames run, so the view is created for
    // a box that is already turned and already dropped.
    frame->Get<lockstep::Transform2D>(box)->Rotation = Sim::AirDropSystem::BoxRotation;
    Sim::AirDropBox b;
    b.DropBoxState = Sim::AirDropBoxState::Dropped;
    frame->Add(box, b);
    Frames(2);
    AirDropBox* view = ViewOf<AirDropBox>(box);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->BoxObject(), nullptr);
    EXPECT_NEAR(view->GetGameObject().GetTransform().EulerAngles().y, 180, 0.5);  // the view did turn
    engine::GameObject* picture = view->BoxObject()->Find("Picture");
    ASSERT_NE(picture, nullptr);
    // Seen from above: the picture's x runs east (+X) and its y north (+Z), as on an unturned box.
    const engine::Transform& t = picture->GetTransform();
    // A picture that simply followed the box through its 180 degrees would give -1 for both
    // values, so it has to be turned back relative to the box.
    EXPECT_NEAR(t.Right().x, 1, 1e-3);
    EXPECT_NEAR(t.Up().z, 1, 1e-3);
}

// ---- grimoire -------------------------------------------------------------------------------

TEST(GrimoireSectorTest, RimVerticesAndTrianglesByFill) {
    // In a case with fill, the rim has one vertex more than there are triangles, and the mesh has
    // one vertex besides the rim. A fill of 0.5 gives 18 rim vertices, 19 in all, and 17
    // triangles, which are 51 indices. Zero fill gives an empty mesh.
    struct Case {
        float fill;
        std::size_t rim, triangles;
        float lastAngle;  // degrees of the last rim vertex
    };
    for (const Case& c : {Case{0.5f, 18, 17, 180}, Case{0.51f, 18, 17, 0.51f * 360}, Case{1.0f, 33, 32, 360}, Case{0.0f, 0, 0, 0}}) {
        engine::Mesh mesh;
        GrimoireTransferZone::BuildSector(mesh, c.fill);
        SCOPED_TRACE(c.fill);
        EXPECT_EQ(mesh.vertices.size(), c.rim == 0 ? 0u : c.rim + 1);
        EXPECT_EQ(mesh.triangles.size(), c.triangles * 3);
        // An empty mesh has no first colour and no last vertex to read.
        if (c.rim == 0) continue;
        EXPECT_EQ(mesh.colors.front(), (engine::Color{1, 1, 1, 0.7f}));
        const engine::Vector3 last = mesh.vertices.back();
        float deg = std::atan2(last.z, last.x) * 180.0f / 3.14159265f;
        // The arctangent gives -180 to 180 degrees, so angles past the half circle come out
        // negative: 183.6 for a fill of 0.51 reads as -176.4 and needs 360 added. A full circle
        // ends near 0, and the small margin turns that into 360 too.
        if (deg <= 0.01f) deg += 360;
        EXPECT_NEAR(deg, c.lastAngle, 0.05f);
        EXPECT_FLOAT_EQ(last.y, 0.025f);
        // Rim angles run from +X towards +Z, so taking vertex 2 before vertex 1 fixes the winding
        // as clockwise seen from above.
        EXPECT_EQ((std::vector<int>{mesh.triangles[0], mesh.triangles[1], mesh.triangles[2]}), (std::vector<int>{0, 2, 1}));
    }
}

class GrimoireTest : public ViewsTest {
protected:
    // Returns a reference into the frame's global state, so tests change what the views read by
    // assigning to it; no event is involved unless a test delivers one.
    Sim::GrimoirePhase& Phase() { return frame->Global()->GrimoirePhase; }
};

// Progress is in percent, so 50 becomes a fill of 0.5. Three frames at that value build the mesh
// once, and the change to 60 builds it once more.
TEST_F(GrimoireTest, ZoneRebuildsOnlyOnChangeAndCompletesOnce) {
    Phase().TransferZone.State = Sim::TransferZoneState::ReadyToProcess;
    Phase().TransferZone.Progress = lockstep::FP::FromInt64(50);
    const lockstep::EntityRef e = Make("Proto/Zone");
    Frames(3);
    GrimoireTransferZone* zone = ViewOf<GrimoireTransferZone>(e);
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->FillAmount, 0.5f);
    EXPECT_EQ(zone->MeshBuilds(), 1);
    EXPECT_TRUE(zone->MainObject->ActiveSelf());
    Phase().TransferZone.Progress = lockstep::FP::FromInt64(60);
    Frames(2);
    EXPECT_EQ(zone->MeshBuilds(), 2);

    Phase().TransferZone.State = Sim::TransferZoneState::Complete;
    // The state stays Complete over all three frames, yet the animator must be written once. The
    // main object is still shown here, while the disappear effect runs, and is off after 30 more
    // frames.
    Frames(3);
    EXPECT_EQ(Writes(zone->Animator.Get(), "SetBool"), (std::vector<std::string>{"IsTransferComplete=true"}));
    EXPECT_TRUE(zone->DisappearEffect->ActiveSelf());
    EXPECT_TRUE(zone->MainObject->ActiveSelf());
    Frames(30);
    EXPECT_FALSE(zone->MainObject->ActiveSelf());
    EXPECT_FALSE(zone->EffectGroup->ActiveSelf());
}

TEST_F(GrimoireTest, SpawnIndicatorHidesOutsideDeploymentAndBeforeDeploymentBringsItBack) {
    Phase().TransferZone.State = Sim::TransferZoneState::BeforeAnnounce;
    const lockstep::EntityRef e = Make("Proto/Spawn");
    Frames(2);
    GrimoireSpawnIndicator* indicator = ViewOf<GrimoireSpawnIndicator>(e);
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->GetGameObject().ActiveSelf());
    // The frame and the event are given the same state, so the indicator finds BeforeDeployment
    // from whichever of the two it reads. It must be active right after the delivery, before
    // another frame runs.
    Phase().TransferZone.State = Sim::TransferZoneState::BeforeDeployment;
    Sim::EventGrimoireStateChanged changed;
    changed.State = Sim::TransferZoneState::BeforeDeployment;
    Deliver(changed);
    EXPECT_TRUE(indicator->GetGameObject().ActiveSelf());
    Frames(2);
    ASSERT_TRUE(indicator->OutlineMaterial());
    EXPECT_FLOAT_EQ(indicator->OutlineMaterial()->GetFloat("_Arc1"), 360.0f);  // no progress yet
}

}  // namespace
