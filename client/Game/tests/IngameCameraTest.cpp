/*
 * Checks the match camera's size, shake and following, and the battle music, against a hub match
 * whose frame the tests write by hand. Both fixtures build a rig: a parent with the IngameCamera
 * and a child with the engine camera. Following moves the parent, while size and shake act on the
 * child, so the tests read them from different objects. The first fixture gives the players bare
 * transforms without views; the second adds a token that has a view. Time passes only through
 * Steps, at 1/30 s each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/Game/IngameCamera.h"
#include "client/Game/tests/HubFixture.h"
#include "client/System/GameSettings.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstepview/EntityView.h"
#include "platform/tween/EngineTweens.h"

namespace ingame_camera_test {
using GS = IngameController::GameState;

namespace {

class IngameCameraTest : public hubtest::HubFixture {
public:
    IngameCameraTest() {
        // Installed before the camera exists, so tweens it starts are advanced by the engine's
        // steps.
        tween::InstallDriver(eng);
        engine::GameObject& rig = engine::GameObject::Create("IngameCamera");
        engine::GameObject& camObject = rig.CreateChild("Main Camera");
        cam = &camObject.AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = IngameCamera::DefaultViewScale;
        camera = &rig.AddComponent<IngameCamera>();
        camera->Camera = cam;
        for (std::size_t i = 0; i < entities.size(); ++i) {
            lockstep::Transform2D t;
            // Player i stands at x = 5 * i, so every player has a place of its own that a test can
            // work out: entity 2 is at (10, 3).
            t.Position = {lockstep::FP(static_cast<int>(i) * 5), lockstep::FP(3)};
            Frame().Add(Entity(i), t);
        }
    }
    engine::Camera* cam = nullptr;
    IngameCamera* camera = nullptr;
};


TEST_F(IngameCameraTest, TheOpeningZoomRunsOnceThenTheSizeFollows) {
    // Ready_1: the opening zoom starts from 11 + 3 and goes back to 11 in 2.5 s, once.
    Steps(1);
    EXPECT_EQ(camera->State(), IngameCamera::CameraState::ZoomIn);
    EXPECT_GT(cam->orthographicSize, 13.5f);
    // With the step above this makes 81 steps, or 2.7 s, just past the 2.5 s of the zoom. The
    // state stays ZoomIn, as the end of the zoom does not change it.
    Steps(80);
    EXPECT_NEAR(cam->orthographicSize, 11.0f, 1e-3f);
    EXPECT_EQ(camera->State(), IngameCamera::CameraState::ZoomIn);

    struct Step {
        const char* name;
        float force;
        int frames;
        float size;
    };
    SetVerifiedState(Sim::GameState::Playing);
    // The rows build on each other: each starts from the size the last one left. The 90 frames
    // give the size 3 s to come within 0.01 of its goal.
    const std::vector<Step> steps = {
        {"no forced size, the followed character's scale: 11", -1, 60, 11.0f},
        {"forced 14 while spectating holds", 14, 90, 14.0f},
        {"back to -1: automatic again", -1, 90, 11.0f},
    };
    for (const Step& s : steps) {
        camera->SetForceFOV(s.force);
        Steps(s.frames);
        EXPECT_NEAR(cam->orthographicSize, s.size, 0.01f) << s.name;
    }
    // Without a followed character the automatic size is 11 too.
    controller->SetCurrentReference(lockstep::EntityRef::None);
    // The reference is dropped first, then the entity is removed, so nothing is left to take a
    // scale from.
    Frame().Destroy(Entity(0));
    Frame().CommitDestroys();
    Steps(30);
    EXPECT_NEAR(cam->orthographicSize, 11.0f, 0.01f);
}

TEST_F(IngameCameraTest, ShakeFollowsTheSettingAndTheAxes) {
    struct Case {
        const char* name;
        bool enabled;
        bool h, v, z;
        engine::Vector3 peakAxes;  // which axes move (1) and by how much relative to strength
    };
    // Bit set 5 of a shake instance (Horizontal 1 | BackAndForth 4): x and 4 times as much on z.
    const std::vector<Case> cases = {
        {"shaking off: untouched", false, true, true, true, {0, 0, 0}},
        {"type 5: horizontal and back-and-forth", true, true, false, true, {1, 0, 4}},
        {"vertical only", true, false, true, false, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        GameSettings::ShakeEnabled().Set(c.enabled);
        engine::Transform& t = cam->GetTransform();
        t.SetLocalPosition({});
        camera->Shake(c.h, c.v, c.z, 0.5f, 0.2f, 10, 90, true);
        engine::Vector3 peak{};
        // 20 steps cover about 0.67 s. The shake must be over by then, since the last check wants
        // the camera back at zero.
        for (int i = 0; i < 20; ++i) {
            Steps(1);
            const engine::Vector3 p = t.LocalPosition();
            // Keeps the largest distance from zero on each axis, because a shake swings both ways
            // and a single sample may fall near the middle.
            peak = {std::max(peak.x, std::abs(p.x)), std::max(peak.y, std::abs(p.y)), std::max(peak.z, std::abs(p.z))};
        }
        EXPECT_EQ(peak.x > 0, c.peakAxes.x > 0) << c.name;
        EXPECT_EQ(peak.y > 0, c.peakAxes.y > 0) << c.name;
        EXPECT_EQ(peak.z > 0, c.peakAxes.z > 0) << c.name;
        // Compares the axes with each other, not with a fixed size: a peak of 0.1 on x asks for
        // 0.4 on z. Cases where either axis stays still are left out, which also avoids dividing
        // by zero.
        if (c.peakAxes.x > 0 && c.peakAxes.z > 0) {
            EXPECT_NEAR(peak.z / peak.x, 4.0f, 0.05f) << c.name;
        }
        EXPECT_TRUE(engine::Near(t.LocalPosition(), {})) << c.name;  // back to zero at the end
    }
    // The setting is not part of the fixture, so it is left on for the tests that follow.
    GameSettings::ShakeEnabled().Set(true);
}

TEST_F(IngameCameraTest, ANewReferenceSnapsToItsTransformWithoutAView) {
    StartPlaying();
    // No views here: the snap reads the predicted frame's 2D transform of the current reference.
    controller->SetCurrentReference(Entity(2));
    // Entity 2 is at x = 2 * 5 = 10 and y = 3, and the simulation's y becomes the world's z. No
    // step runs in between, so the snap has to happen within SetCurrentReference.
    EXPECT_TRUE(engine::Near(camera->GetTransform().Position(), {10, 0, 3}));
}

TEST_F(IngameCameraTest, MusicByPhase) {
    auto& go = engine::GameObject::Create("Music");
    auto& bgm = go.AddComponent<IngameBGMController>();
    engine::AudioSource* sources[3];
    for (int i = 0; i < 3; ++i) {
        sources[i] = &go.CreateChild("S").AddComponent<engine::AudioSource>();
        bgm.BattleBackgroundMusics[i] = sources[i];
    }
    Sim::DangerZone zone;
    // The zone is put on an entity of its own and later found as a singleton, so there must be
    // only one.
    Frame().Add(Frame().Create(), zone);
    struct Case {
        bool playing;
        std::int32_t phase;
        int on;  // -1: none
    };
    // Phases do not map to tracks in rising order: 0 and 2 use the first source, 1, 3 and 5 the
    // second, 6 and 7 the third. Phases 4, 8 and -1 are silent, and so is any phase listed here
    // while not playing.
    const std::vector<Case> cases = {
        {true, 0, 0}, {true, 2, 0}, {true, 1, 1}, {true, 3, 1}, {true, 5, 1}, {true, 6, 2}, {true, 7, 2},
        {true, 4, -1}, {true, 8, -1}, {true, -1, -1}, {false, 0, -1}, {false, 6, -1},
    };
    // All cases share one controller, so a change of track also checks that the old source is
    // switched off: going from phase 2 to phase 1 must disable source 0 and enable source 1.
    for (const Case& c : cases) {
        bgm.SetIsPlaying(c.playing);
        Frame().TryGetSingleton<Sim::DangerZone>()->Phase = c.phase;
        Steps(1);
        // An expected value of -1 equals no index, so all three sources must then be off.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sources[i]->Enabled(), i == c.on) << "phase " << c.phase << " playing " << c.playing;
    }
}


// The view path must match the prefab name registered in CameraFollowTest, and the asset path the
// one the token is created from.
constexpr const char* kViewAssets = R"({"assets": [
    {"kind": "EntityPrototype", "path": "Test/Token", "view": "Test/TokenView", "components": [{"type": "Transform2D"}]}
]})";

class CameraFollowTest : public hubtest::HubFixture {
public:
    CameraFollowTest() : HubFixture({{hubtest::kLocalUID, 1}, {20, 2}}, {}, kViewAssets) {
        tween::InstallDriver(eng);
        eng.GetResources().RegisterPrefab("Test/TokenView", [](engine::GameObject& root) { root.AddComponent<lockstepview::EntityView>(); });
        engine::GameObject& rig = engine::GameObject::Create("IngameCamera");
        cam = &rig.CreateChild("Main Camera").AddComponent<engine::Camera>();
        camera = &rig.AddComponent<IngameCamera>();
        camera->Camera = cam;
        // Created from the prototype so that the updater can give it a view. The base fixture's
        // players are made without a prototype.
        token = lockstep::CreateEntity(Frame(), *db.Get<lockstep::EntityPrototypeAsset>("Test/Token"));
        MoveToken(20);
    }
    // Only x changes between moves; y stays 2, which shows up as z = 2 in the world.
    void MoveToken(int x) { Frame().TryGet<lockstep::Transform2D>(token)->Position = {lockstep::FP(x), lockstep::FP(2)}; }
    // The view must already exist, so at least one step has to run after the token is created.
    engine::Vector3 ViewPosition() { return controller->EntityViewUpdater->TryGetView(token)->GetTransform().Position(); }
    engine::Camera* cam = nullptr;
    IngameCamera* camera = nullptr;
    lockstep::EntityRef token;
};


TEST_F(CameraFollowTest, FollowsSmoothlyAndANewbieResurrectionSnapsOnTheSecondLateUpdate) {
    // Its single step also gives the token its view, which the snap on the next line reads.
    StartPlaying();
    controller->SetCurrentReference(token);  // a snap to its view
    EXPECT_TRUE(engine::Near(camera->GetTransform().Position(), {20, 0, 2}));
    EXPECT_FLOAT_EQ(camera->SmoothTime(), 0.1f);

    MoveToken(30);
    Steps(2);  // the view shows the new place a tick later (interpolated between ticks)
    const float x1 = camera->GetTransform().Position().x;
    EXPECT_FLOAT_EQ(ViewPosition().x, 30.0f);
    EXPECT_GT(x1, 20.0f);  // on its way, smoothly
    EXPECT_LT(x1, 29.0f);

    Sim::EventNewbieResurrection e;
    e.Entity = token;
    e.Step = 2;
    Deliver(e);
    // Moved again so that the view gets well ahead of the camera. Without that gap, following and
    // snapping would end in the same place and could not be told apart.
    MoveToken(40);
    Steps(1);  // the first late update after step 2 still follows
    EXPECT_LT(camera->GetTransform().Position().x, ViewPosition().x - 1.0f);
    Steps(1);  // the second snaps
    // Compared with the view and not with 40, because the snap goes to where the view is shown,
    // which may still lag behind the simulation.
    EXPECT_TRUE(engine::Near(camera->GetTransform().Position(), {ViewPosition().x, 0, ViewPosition().z}));
}

}  // namespace
}  // namespace ingame_camera_test
