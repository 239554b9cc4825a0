/*
 * Checks the transform tree and what is built on it: world values through parents, layout under a
 * canvas, camera projection, layers, animation curves and SmoothDamp. Tests in TransformTest build
 * small object trees through the engine fixture, change one object and read another. World values
 * are kept between reads, so several tests compare them with values computed afresh by the Walked
 * helpers, or watch static counters of how often they are worked out. The order of reads and
 * changes therefore matters: a read before a change fills the kept value that the change must then
 * mark as out of date.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Device.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/tests/EngineTestSupport.h"

using engine::GameObject;
using engine::Near;
using engine::Quaternion;
using engine::Vector3;

namespace {

class TransformTest : public ::testing::Test, public enginetest::EngineFixture {};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = parent.CreateChild("C");
    auto& pt = parent.GetTransform();
    auto& ct = child.GetTransform();
    pt.SetLocalPosition({10, 0, 0});
    pt.SetLocalEulerAngles({0, 90, 0});
    pt.SetLocalScale({2, 2, 2});
    ct.SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z into +X; scale 2 doubles the offset.
    EXPECT_TRUE(Near(ct.Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(ct.Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(ct.LossyScale(), {2, 2, 2}));
    // The inverse takes off the parent's position, turn and scale: (12, 0, 0) less (10, 0, 0) is
    // (2, 0, 0), turned back to (0, 0, 2), and halved to (0, 0, 1).
    EXPECT_TRUE(Near(pt.InverseTransformPoint(ct.Position()), {0, 0, 1}));
    ct.SetPosition({10, 0, -4});
    // A world position is stored as a local one. The offset from the parent is (0, 0, -4); yaw 90
    // turns local +X into world -Z, so it becomes (4, 0, 0), and scale 2 halves it.
    EXPECT_TRUE(Near(ct.LocalPosition(), {2, 0, 0}));
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValues) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    a.GetTransform().SetLocalPosition({5, 0, 0});
    b.GetTransform().SetLocalPosition({1, 1, 1});
    GameObject& c = b.CreateChild("C");
    c.GetTransform().SetLocalPosition({1, 0, 0});
    // With true the world position (2, 1, 1) stays and the local one is worked out anew: less A's
    // (5, 0, 0) it is (-3, 1, 1). With false, below, that local value stays and B's (1, 1, 1) is
    // added, giving (-2, 2, 2).
    c.SetParent(&a, true);
    EXPECT_TRUE(Near(c.GetTransform().Position(), {2, 1, 1}));
    EXPECT_TRUE(Near(c.GetTransform().LocalPosition(), {-3, 1, 1}));
    c.SetParent(&b, false);
    EXPECT_TRUE(Near(c.GetTransform().LocalPosition(), {-3, 1, 1}));
    EXPECT_TRUE(Near(c.GetTransform().Position(), {-2, 2, 2}));
}

// The world values as a walk up the tree works them out, for comparison bit for bit with the
// kept ones.
Vector3 WalkedPosition(const engine::Transform& t) {
    // Does just the last step itself; the parent's TransformPoint brings in everything above. An
    // object at the top has its local position as its world position.
    const engine::Transform* p = t.Parent();
    return p ? p->TransformPoint(t.LocalPosition()) : t.LocalPosition();
}
Quaternion WalkedRotation(const engine::Transform& t) {
    const engine::Transform* p = t.Parent();
    // The parent's rotation stands on the left and the product is normalised at every level. Both
    // affect rounding, and the comparison below allows no tolerance, so a change of either here
    // can fail the tests although the rotation is nearly the same.
    return p ? (WalkedRotation(*p) * t.LocalRotation()).Normalized() : t.LocalRotation();
}
Vector3 WalkedScale(const engine::Transform& t) {
    const engine::Transform* p = t.Parent();
    // Scales multiply axis by axis with no regard to rotation, which is how LossyScale is expected
    // to behave under turned parents.
    return p ? Vector3::Scale(WalkedScale(*p), t.LocalScale()) : t.LocalScale();
}
// Compares with == and no tolerance, so a kept value that is even slightly out of date fails. The
// step name goes into the message because one test calls this after many changes.
void ExpectWalkedValues(const engine::Transform& t, const std::string& step) {
    const Vector3 p = t.Position(), wp = WalkedPosition(t), s = t.LossyScale(), ws = WalkedScale(t);
    const Quaternion r = t.Rotation(), wr = WalkedRotation(t);
    EXPECT_TRUE(p.x == wp.x && p.y == wp.y && p.z == wp.z) << step;
    EXPECT_TRUE(r.x == wr.x && r.y == wr.y && r.z == wr.z && r.w == wr.w) << step;
    EXPECT_TRUE(s.x == ws.x && s.y == ws.y && s.z == ws.z) << step;
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveThem) {
    GameObject& root = GameObject::Create("Root");
    GameObject& other = GameObject::Create("Other");
    GameObject& middle = root.CreateChild("Middle");
    GameObject& leaf = middle.CreateChild("Leaf");
    // Other has both an offset and a turn, so putting middle under it with world values kept
    // forces new local values, which the later steps then carry along.
    other.GetTransform().SetLocalPosition({-3, 2, 7});
    other.GetTransform().SetLocalEulerAngles({10, 20, 30});
    leaf.GetTransform().SetLocalPosition({0.3f, 1.7f, -2.1f});
    leaf.GetTransform().SetLocalEulerAngles({5, 0, 0});
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other and are not undone: each one starts from the tree the previous
    // one left. Between them they change the leaf itself, its parent, its grandparent and the
    // parent links.
    const std::vector<Step> steps = {
        {"root moved", [&] { root.GetTransform().SetLocalPosition({10, 0, 0}); }},
        {"root turned", [&] { root.GetTransform().SetLocalEulerAngles({0, 33, 0}); }},
        {"root scaled", [&] { root.GetTransform().SetLocalScale({2, 0.5f, 3}); }},
        {"middle rotated on", [&] { middle.GetTransform().Rotate({0, 0, 47}); }},
        {"middle turned in world", [&] { middle.GetTransform().SetRotation(Quaternion::Euler(12, 80, -5)); }},
        {"middle placed in world", [&] { middle.GetTransform().SetPosition({1, 2, 3}); }},
        {"middle under another, world kept", [&] { middle.SetParent(&other, true); }},
        {"middle back, local kept", [&] { middle.SetParent(&root, false); }},
        {"middle to the top", [&] { middle.SetParent(nullptr, false); }},
        {"leaf turned", [&] { leaf.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
    };
    // This read fills the kept values before the first change. Without it the first step would be
    // worked out fresh anyway and could not show a missed mark.
    ExpectWalkedValues(leaf.GetTransform(), "start");
    for (const Step& step : steps) {
        step.change();
        ExpectWalkedValues(leaf.GetTransform(), step.name);
        // Reading middle as well as leaf leaves both up to date before the next step, so each step
        // has to mark them again by itself.
        ExpectWalkedValues(middle.GetTransform(), step.name);
    }
}

TEST_F(TransformTest, ReadsWithNothingChangedWorkNothingOut) {
    GameObject& root = GameObject::Create("Root");
    GameObject& middle = root.CreateChild("Middle");
    GameObject& leaf = middle.CreateChild("Leaf");
    GameObject& sibling = root.CreateChild("Sibling");
    root.GetTransform().SetLocalEulerAngles({0, 45, 0});
    leaf.GetTransform().SetLocalPosition({0, 0, 2});
    (void)leaf.GetTransform().Position();
    (void)sibling.GetTransform().Rotation();
    // The counter is shared by all transforms, so only differences from this reading mean
    // anything. The two reads above have already brought leaf, middle, root and sibling up to
    // date; taken earlier, the count would include that work.
    const std::uint64_t before = engine::Transform::WorldRecomputations();
    for (int i = 0; i < 3; ++i) {
        (void)leaf.GetTransform().Position();
        (void)leaf.GetTransform().Rotation();
        (void)leaf.GetTransform().LossyScale();
        (void)middle.GetTransform().Forward();
    }
    EXPECT_EQ(engine::Transform::WorldRecomputations(), before);
    // A change of the middle marks it and the leaf, not its parent or sibling.
    middle.GetTransform().SetLocalPosition({1, 0, 0});
    (void)leaf.GetTransform().Position();
    (void)sibling.GetTransform().Rotation();
    (void)root.GetTransform().Rotation();
    // One for middle and one for leaf. The reads of sibling and root add nothing, since a change
    // spreads downwards only.
    EXPECT_EQ(engine::Transform::WorldRecomputations(), before + 2);
    // Setting the values it already has marks nothing.
    middle.GetTransform().SetLocalPosition({1, 0, 0});
    root.GetTransform().SetLocalEulerAngles({0, 45, 0});
    (void)leaf.GetTransform().Position();
    EXPECT_EQ(engine::Transform::WorldRecomputations(), before + 2);
    // Under root the leaf is at (1, 0, 0) + (0, 0, 2) = (1, 0, 2). Yaw 45 gives x = (1 + 2)·√0.5
    // and z = (2 - 1)·√0.5.
    EXPECT_TRUE(Near(leaf.GetTransform().Position(), {std::sqrt(0.5f) * 3, 0, std::sqrt(0.5f) * 1}));
}

// Reads its object's world position when enabled.
class PositionOnEnable : public engine::Component {
public:
    // Borrowed, not owned: the list must outlive the hook calls. While it is null the hook records
    // nothing.
    std::vector<Vector3>* seen = nullptr;

protected:
    void OnEnable() override {
        if (seen) seen->push_back(GetTransform().Position());
    }
};

TEST_F(TransformTest, AHookRunByAMoveReadsTheNewWorldValues) {
    GameObject& shelf = GameObject::Create("Shelf");
    shelf.GetTransform().SetLocalPosition({100, 0, 0});
    // Switched off before the children are made, so the part's hook does not run while it is being
    // set up and the list still holds nothing when the move begins.
    shelf.SetActive(false);
    GameObject& item = shelf.CreateChild("Item");
    GameObject& part = item.CreateChild("Part");
    part.GetTransform().SetLocalPosition({0, 1, 0});
    std::vector<Vector3> seen;
    part.AddComponent<PositionOnEnable>().seen = &seen;
    // This read matters: it leaves a kept value of (100, 1, 0) that the move has to mark as out of
    // date before any hook runs.
    EXPECT_TRUE(Near(part.GetTransform().Position(), {100, 1, 0}));  // kept under the shelf
    GameObject& hand = GameObject::Create("Hand");
    hand.GetTransform().SetLocalPosition({5, 0, 0});
    item.SetParent(&hand, false);  // becomes active: the part's hook runs inside the move
    ASSERT_EQ(seen.size(), 1u);
    // Hand's 5 plus the part's own 1 on y. Had the hook run before the marking, it would have seen
    // (100, 1, 0).
    EXPECT_TRUE(Near(seen[0], {5, 1, 0}));
    EXPECT_TRUE(Near(part.GetTransform().Position(), {5, 1, 0}));
}

// Under a canvas sized to the screen: the kept world values of laid-out objects are those a walk
// works out after every change that moves them, and a read with nothing changed works nothing out.
TEST_F(TransformTest, LaidOutWorldValuesAreKeptUntilTheirLayoutChanges) {
    // 960/1280 and 540/720 are both 0.75, so at the start the scale is 0.75 whatever the match
    // value is.
    eng.GetDevice().SetScreen(960, 540, 160);
    GameObject& root = GameObject::Create("Canvas");
    root.MakeRect();
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 0.5f;
    GameObject& other = root.CreateChild("Other");
    other.MakeRect().SetAnchoredPosition({-40, 25});
    GameObject& middle = root.CreateChild("Middle");
    engine::RectTransform& mid = middle.MakeRect();
    mid.SetSizeDelta({300, 200});
    mid.SetAnchorMin({0.2f, 0.1f});
    mid.SetAnchorMax({0.4f, 0.3f});
    mid.SetAnchoredPosition({13, -7});
    GameObject& leaf = middle.CreateChild("Leaf");
    engine::RectTransform& lt = leaf.MakeRect();
    // Both anchors at (1, 0) tie the leaf to its parent's lower right corner, so resizing middle
    // moves the leaf although none of the leaf's own values change.
    lt.SetAnchorMin({1, 0});
    lt.SetAnchorMax({1, 0});
    lt.SetAnchoredPosition({5, 9});
    lt.SetLocalScale({1.5f, 1.5f, 1});
    auto expectKept = [&](const std::string& step) {
        ExpectWalkedValues(lt, step);
        ExpectWalkedValues(mid, step);
        // Counted after the walks above, which have already brought both objects up to date; the
        // reads that follow must then add nothing.
        const std::uint64_t before = engine::Transform::LaidOutWorldRecomputations();
        (void)lt.Position();
        (void)lt.LossyScale();
        (void)mid.Position();
        EXPECT_EQ(engine::Transform::LaidOutWorldRecomputations(), before) << step << ": a second read works something out";
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The order gives each step something to change. With the 800 by 600 reference the ratios are
    // 1.2 and 0.9, so moving the match from 0.5 to 1 takes the factor from about 1.04 to 0.9. The
    // canvas's own factor is set once the scaler is off, and the root is moved once the canvas is
    // in the world.
    const std::vector<Step> steps = {
        {"middle moved", [&] { mid.SetAnchoredPosition({50, 60}); }},
        {"middle placed in world", [&] { mid.SetPosition({100, 120, 0}); }},
        {"middle resized (the leaf sits on its corner)", [&] { mid.SetSizeDelta({310, 190}); }},
        {"middle's pivot", [&] { mid.SetPivot({0, 1}); }},
        {"middle's anchors", [&] { mid.SetAnchorMax({0.9f, 0.8f}); }},
        {"middle scaled", [&] { mid.SetLocalScale({2, 2, 1}); }},
        {"middle turned", [&] { mid.SetLocalEulerAngles({0, 0, 30}); }},
        {"leaf lifted", [&] { lt.SetLocalPosition({1, 2, -3}); }},
        {"the scaler's reference", [&] { scaler.referenceResolution = {800, 600}; }},
        {"the scaler's match", [&] { scaler.matchWidthOrHeight = 1; }},
        {"the screen", [&] { eng.GetDevice().SetScreen(1280, 720, 160); }},
        {"the scaler off", [&] { scaler.SetEnabled(false); }},
        {"the canvas's own factor", [&] { canvas.SetScaleFactor(0.75f); }},
        {"the canvas in the world", [&] { canvas.renderMode = engine::Canvas::RenderMode::WorldSpace; }},
        {"the root moved in the world", [&] { root.GetRectTransform()->SetAnchoredPosition({3, 4}); }},
        {"middle under another, local kept", [&] { middle.SetParent(&other, false); }},
        {"the other's size", [&] { other.GetRectTransform()->SetSizeDelta({40, 30}); }},
        {"middle back, local kept", [&] { middle.SetParent(&root, false); }},
    };
    expectKept("start");
    for (const Step& step : steps) {
        // Without this a step that had no effect on the leaf would pass unnoticed, since old and
        // new values would agree. It also makes sure a kept value exists before the change.
        const engine::Vector3 was = lt.Position();
        step.change();
        expectKept(step.name);
        const engine::Vector3 now = lt.Position();
        EXPECT_FALSE(was.x == now.x && was.y == now.y && was.z == now.z) << step.name << ": the leaf did not move";
    }
}

TEST_F(TransformTest, EulerAnglesRoundTripAndLookAt) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 180, 5}};
    for (Vector3 e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        // Compares the rotations, not the angles, because different triples of angles can describe
        // the same rotation and the ones read back need not be the ones put in.
        EXPECT_TRUE(Near(Quaternion::Euler(q.EulerAngles()), q)) << e.x << "," << e.y << "," << e.z;
    }
    GameObject& eye = GameObject::Create("Eye");
    eye.GetTransform().SetPosition({0, 0, 0});
    eye.GetTransform().LookAt(Vector3{0, 0, -10});
    EXPECT_TRUE(Near(eye.GetTransform().Forward(), {0, 0, -1}));
    // The direction is made unit length: (3, 4, 0) has length 5, giving (0.6, 0.8, 0).
    eye.GetTransform().LookAt(Vector3{3, 4, 0});
    EXPECT_TRUE(Near(eye.GetTransform().Forward(), {0.6f, 0.8f, 0}));
}

TEST_F(TransformTest, CameraWorldToViewportAndScreen) {
    eng.GetDevice().SetScreen(1000, 500, 160);
    GameObject& camObj = GameObject::Create("Camera");
    camObj.SetTag("MainCamera");
    auto& cam = camObj.AddComponent<engine::Camera>();
    cam.fieldOfView = 90;  // half-height = distance
    EXPECT_EQ(engine::Camera::Main(), &cam);
    EXPECT_FLOAT_EQ(cam.Aspect(), 2.0f);
    EXPECT_TRUE(Near(cam.WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}));
    EXPECT_TRUE(Near(cam.WorldToViewportPoint({0, 10, 10}), {0.5f, 1.0f, 10}));
    // At depth 10 the view reaches 10 up and, with aspect 2, 20 to the side, so x = 20 lies on the
    // right edge, 1.0. The third value is the depth, not a fraction.
    EXPECT_TRUE(Near(cam.WorldToViewportPoint({20, 0, 10}), {1.0f, 0.5f, 10}));
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({20, 10, 10}), {1000, 500, 10}, 1e-2f));
    // The depth kept in z is what makes the way back possible; x and y alone would fix only a ray.
    EXPECT_TRUE(Near(cam.ViewportToWorldPoint(cam.WorldToViewportPoint({3, -2, 7})), {3, -2, 7}, 1e-3f));
    // Behind the camera: negative depth.
    EXPECT_LT(cam.WorldToViewportPoint({0, 0, -5}).z, 0);
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // The size is half the height, so the view reaches 5 up and 5·2 = 10 to the side at any depth,
    // and (10, 5) is its upper right corner.
    EXPECT_TRUE(Near(cam.WorldToViewportPoint({10, 5, 1}), {1.0f, 1.0f, 1}));
    // An inactive camera no longer counts as the main one, even with its tag still set.
    camObj.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

TEST(AnimationCurveTest, HermiteSegmentsHoldTheEndsAndStepOnInfiniteTangents) {
    // Flat keys (0, 0), (0.5, 0.25), (1, 0): an arch, smooth at each key.
    const engine::AnimationCurve arch = engine::AnimationCurve::Flat({{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.0f}});
    struct Case {
        float t, expected;
    };
    // At t = 0.1 the segment from 0 to 0.5 is 0.2 of the way through, and 3·0.2² - 2·0.2³ = 0.104
    // of the rise of 0.25 is 0.026. Times before the first key or after the last give the end
    // values.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.125f}, Case{0.5f, 0.25f}, Case{0.75f, 0.125f}, Case{1.0f, 0.0f},
                         Case{0.1f, 0.25f * (3 * 0.04f - 2 * 0.008f)}, Case{-1.0f, 0.0f}, Case{2.0f, 0.0f}})
        EXPECT_NEAR(arch.Evaluate(c.t), c.expected, 1e-6f) << "t=" << c.t;
    // Tangents shape the segment: a line from (1, 2) to (3, 6) is exact everywhere between.
    const engine::AnimationCurve line = engine::AnimationCurve::Linear(1, 2, 3, 6);
    for (float t : {1.0f, 1.5f, 2.2f, 3.0f}) EXPECT_NEAR(line.Evaluate(t), 2 + 2 * (t - 1), 1e-5f);
    // The line is not extended past its keys: carried on, it would give 0 at t = 0 and 18 at t =
    // 9.
    EXPECT_EQ(line.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(line.Evaluate(9.0f), 6.0f);

    // The infinite tangent on the way out of the first key holds its value 1 for the whole
    // segment; the jump to 5 comes exactly at the second key.
    engine::AnimationCurve step({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    // Keys go in time order; a key at a time already there replaces it; bad keys are refused.
    engine::AnimationCurve built;
    EXPECT_EQ(built.Evaluate(0.3f), 0.0f);
    built.AddKey({1, 10});
    // AddKey returns the index where the key ended up: 0 for the one placed before the existing
    // key, 1 for the one that replaces it, and -1 for a time that is not a number.
    EXPECT_EQ(built.AddKey({0, 0}), 0);
    EXPECT_EQ(built.AddKey({1, 20}), 1);
    EXPECT_EQ(built.AddKey({std::nanf(""), 1}), -1);
    EXPECT_EQ(built.Keys().size(), 2u);
    EXPECT_EQ(built.Evaluate(1.0f), 20.0f);
    EXPECT_EQ(built.Evaluate(std::nanf("")), 0.0f);
}

}  // namespace

namespace {

TEST(SmoothDamp, ReachesTheTargetWithoutOvershootAndSnapsWithNoSmoothTime) {
    struct Case {
        const char* name;
        float smoothTime;
        float maxSpeed;
        int frames;     // of 1/30 s
        float atLeast;  // of the way from 0 to 10 after the frames
        float atMost;
    };
    // An infinite limit means the speed is not capped, so only the smooth time shapes those cases.
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"smooth time 0 snaps", 0.0f, inf, 1, 1.0f, 1.0f},
        {"a negative smooth time snaps too", -1.0f, inf, 1, 1.0f, 1.0f},
        {"0.3 s: partway after one frame", 0.3f, inf, 1, 0.01f, 0.5f},
        {"0.3 s: there after two seconds", 0.3f, inf, 60, 0.999f, 1.0f},
        {"a speed limit of 3 a second: at most 1 after 10 frames", 0.3f, 3.0f, 10, 0.0f, 0.1f},
    };
    for (const Case& c : cases) {
        // The velocities are passed by reference and carried from frame to frame; resetting them
        // inside the loop would start the motion from rest each time.
        float v = 0, velocity = 0;
        Vector3 p{}, pv{};
        for (int i = 0; i < c.frames; ++i) {
            v = engine::SmoothDamp(v, 10.0f, velocity, c.smoothTime, c.maxSpeed, 1.0f / 30);
            p = engine::SmoothDamp(p, {10, 0, 0}, pv, c.smoothTime, c.maxSpeed, 1.0f / 30);
        }
        // Checked as a fraction of the way. In the limited case 3 a second for 10/30 s covers at
        // most 1 of 10, so atMost is 0.1.
        EXPECT_GE(v / 10, c.atLeast - 1e-4f) << c.name;
        EXPECT_LE(v / 10, c.atMost + 1e-4f) << c.name;
        // The vector form moving along x alone must follow the same course as the scalar one,
        // speed limit included.
        EXPECT_NEAR(p.x, v, 1e-3f) << c.name;
    }
}

TEST_F(TransformTest, LayersAreSetThroughTheTreeOptionallyPastParticleObjects) {
    GameObject& root = GameObject::Create("Root");
    GameObject& fx = root.CreateChild("Fx");
    fx.AddComponent<engine::ParticleSystem>();
    GameObject& under = fx.CreateChild("UnderFx");
    GameObject& off = root.CreateChild("Inactive");
    off.SetActive(false);
    root.SetLayerRecursivelyExceptParticles(5);
    // Only the object that has the particle system is passed over, keeping layer 0. Its child
    // still gets 5, and so does the inactive object.
    EXPECT_EQ((std::vector<int>{root.Layer(), fx.Layer(), under.Layer(), off.Layer()}), (std::vector<int>{5, 0, 5, 5}));
    root.SetLayerRecursively(7);
    EXPECT_EQ((std::vector<int>{root.Layer(), fx.Layer(), under.Layer(), off.Layer()}), (std::vector<int>{7, 7, 7, 7}));
}

}  // namespace
