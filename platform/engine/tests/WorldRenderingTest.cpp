// World-space rendering state: the camera's conversions and rays, meshes kept as given, shaders
// and materials, particles and the drawing order.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Device.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/tests/EngineTestSupport.h"

using namespace engine;

namespace {

// Checks world-space rendering against a live engine that draws nothing: each test builds objects,
// reads back computed state and compares it with numbers worked out by hand. The constructor fixes
// the screen before a test body runs, and the pixel expectations rest on that size together with
// the camera that TopDown builds. Objects belong to the fixture's engine, so tests hold plain
// references to them. Only the particle test advances time, through eng.Step; the others read
// results straight after setting fields. The drawing-order test names sorting layers first and
// then asks the camera for its sorted list.
class WorldRenderingTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    WorldRenderingTest() {
        // With an orthographic half-height of 5, 360 pixels cover 10 units, which gives the 36
        // pixels per unit and the centre (320, 180) used in the expectations below.
        eng.GetDevice().SetScreen(640, 360, 96);
        // Far longer than all the time any test steps (2.8 in the particle test), so no fixed
        // interval elapses during one.
        eng.SetFixedDeltaTime(100);
    }
    // The match rig: orthographic, size 5, ten units above the origin looking straight down.
    Camera& TopDown(Vector3 at = {0, 10, 0}) {
        GameObject& go = GameObject::Create("Camera");
        go.GetTransform().SetPosition(at);
        // Pitching by 90 degrees turns forward from +z to -y and up from +y to +z, so world x runs
        // across the screen and world z runs up it.
        go.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
        Camera& cam = go.AddComponent<Camera>();
        cam.orthographic = true;
        cam.orthographicSize = 5;
        return cam;
    }
};

TEST_F(WorldRenderingTest, TopDownCameraMapsTheGroundPlane) {
    Camera& cam = TopDown();
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{0, 0, 0}, {320, 180, 10}},
        {{2, 0, 1}, {392, 216, 10}},     // +z is up on screen
        {{-5, 0, -5}, {140, 0, 10}},
        {{0, 3, 0}, {320, 180, 7}},      // height only brings it nearer
    };
    // At 36 pixels per unit, (2, 0, 1) lands at 320 + 72 = 392 and 180 + 36 = 216, and z = -5
    // reaches the bottom edge at 180 - 180 = 0. The third component is depth, the camera's height
    // 10 minus the point's y.
    for (const Case& c : cases) EXPECT_TRUE(Near(cam.WorldToScreenPoint(c.world), c.screen, 1e-3f)) << c.world.x << "," << c.world.z;
    // One unit above the camera gives a negative depth; x and y are not checked, since only the
    // sign tells a caller that the point cannot be seen.
    EXPECT_LE(cam.WorldToScreenPoint({0, 11, 0}).z, 0);  // behind the camera
    // The centre ray meets the ground right below the camera.
    const Ray ray = cam.ScreenPointToRay({320, 180, 0});
    float enter = 0;
    // Asserted rather than expected, because the next line uses the distance that Raycast writes
    // into enter.
    ASSERT_TRUE(Plane(Vector3::Up(), Vector3::Zero()).Raycast(ray, enter));
    EXPECT_TRUE(Near(ray.GetPoint(enter), {0, 0, 0}, 1e-4f));
    // An off-centre ray lands where the point came from.
    const Ray side = cam.ScreenPointToRay({392, 216, 0});
    ASSERT_TRUE(Plane(Vector3::Up(), Vector3::Zero()).Raycast(side, enter));
    EXPECT_TRUE(Near(side.GetPoint(enter), {2, 0, 1}, 1e-3f));
}

TEST_F(WorldRenderingTest, PerspectiveRaysAndPlaneEdgeCases) {
    // Placed off the origin on x and z, so a conversion that forgot the camera's position would
    // fail here.
    Camera& cam = TopDown({1, 8, 2});
    cam.orthographic = false;
    cam.fieldOfView = 60;
    const Vector3 target{3, 0, 4};
    const Vector3 s = cam.WorldToScreenPoint(target);
    // The straight line from (1, 8, 2) to (3, 0, 4) is sqrt(72), about 8.49; depth counts only the
    // part along the view direction, which is 8.
    EXPECT_NEAR(s.z, 8, 1e-4f);  // distance along forward
    // The screen point is passed on with its depth of 8 still in z, so the round trip also shows
    // that a nonzero z does not shift the ray.
    const Ray ray = cam.ScreenPointToRay(s);
    float enter = 0;
    ASSERT_TRUE(Plane(Vector3::Up(), 0.0f).Raycast(ray, enter));
    EXPECT_TRUE(Near(ray.GetPoint(enter), target, 1e-3f));
    // Parallel: no hit, 0; behind: no hit, negative distance.
    EXPECT_FALSE(Plane(Vector3::Up(), 0.0f).Raycast(Ray({0, 1, 0}, {1, 0, 0}), enter));
    // enter still held the distance of the hit above, so this proves that a miss overwrites it
    // instead of leaving the old value.
    EXPECT_EQ(enter, 0);
    EXPECT_FALSE(Plane(Vector3::Up(), 0.0f).Raycast(Ray({0, 1, 0}, {0, 1, 0}), enter));
    // The ray starts at height 1 and climbs, so the plane lies one unit back along it.
    EXPECT_NEAR(enter, -1, 1e-6f);
}

TEST_F(WorldRenderingTest, RenderTextureSizesTheCamera) {
    Camera& cam = TopDown();
    cam.targetTexture = std::make_shared<RenderTexture>(128, 64);
    EXPECT_EQ(cam.PixelWidth(), 128);
    // The origin moves to the middle of the 128 x 64 texture, while its depth stays 10 because
    // depth does not depend on the target's size.
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({0, 0, 0}), {64, 32, 10}));
    cam.targetTexture = std::make_shared<RenderTexture>(0, 64);  // a zero-size texture is none
    EXPECT_EQ(cam.ActiveTarget(), nullptr);
    // With no usable target the camera falls back to the fixture's screen width.
    EXPECT_EQ(cam.PixelWidth(), 640);
}

TEST_F(WorldRenderingTest, MeshesKeepWhatTheyAreGivenAndNameTheirFaults) {
    auto ring = Mesh::Ring(64, 1, 1.2f);
    // Two vertices, inner and outer, for each of 64 segments: the last segment joins back to the
    // first pair instead of repeating it. Each segment is two triangles, hence 64 x 6 = 384
    // indices.
    EXPECT_EQ(ring->vertices.size(), 128u);
    EXPECT_EQ(ring->triangles.size(), 384u);
    EXPECT_TRUE(ring->Problem().empty());
    EXPECT_NEAR(ring->bounds.size.x, 2.4f, 1e-4f);

    Mesh fan;
    fan.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}};  // a repeated rim vertex
    fan.triangles = {0, 0, 0, 0, 1, 2, 0, 2, 3};                  // and a degenerate first triangle
    // The second submesh has to exist before SetTriangles fills index 1; the list assigned
    // directly to triangles is submesh 0 and keeps its nine indices.
    fan.SetSubMeshCount(2);
    fan.SetTriangles({0, 1, 3}, 1);
    EXPECT_EQ(fan.vertices.size(), 4u);
    EXPECT_EQ(fan.GetTriangles(0).size(), 9u);
    EXPECT_EQ(fan.GetTriangles(1), (std::vector<int>{0, 1, 3}));
    // Repeated vertices and zero-area triangles are not faults, and the mesh neither merges nor
    // drops them.
    EXPECT_TRUE(fan.Problem().empty());
    // Cleared (the lists keep their storage for the rebuild): empty as a new mesh of its name.
    fan.name = "Fan";
    fan.uv = {{0, 0}};
    fan.normals = {{0, 1, 0}};
    fan.colors = {Color::White()};
    // Gives the bounds a size of (1, 0, 1) and a centre of (0.5, 0, 0.5), so the zero checks after
    // Clear have something to detect.
    fan.RecalculateBounds();
    fan.MarkDynamic();
    fan.Clear();
    EXPECT_EQ(fan.name, "Fan");
    EXPECT_TRUE(fan.vertices.empty() && fan.normals.empty() && fan.uv.empty() && fan.colors.empty() && fan.triangles.empty());
    // Clear goes back to one submesh, not none, and forgets the second one added above.
    EXPECT_EQ(fan.SubMeshCount(), 1);
    EXPECT_FALSE(fan.dynamic);
    EXPECT_EQ(fan.bounds.size, (Vector3{0, 0, 0}));
    EXPECT_EQ(fan.bounds.center, (Vector3{0, 0, 0}));
    EXPECT_TRUE(fan.Problem().empty());

    struct Bad {
        std::vector<Vector3> v;
        std::vector<int> t;
        const char* says;
    } bad[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}, "out of range"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}, "not triples"},
        {{{0, 0, 0}, {NAN, 0, 0}, {0, 1, 0}}, {0, 1, 2}, "not a number"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, -1, 2}, "out of range"},
    };
    for (const Bad& b : bad) {
        Mesh m;
        m.vertices = b.v;
        m.triangles = b.t;
        // Each entry has a single fault, so the text found can only come from that fault. Index 3
        // is the first one past three vertices, which tests the upper limit exactly.
        EXPECT_NE(m.Problem().find(b.says), std::string::npos) << m.Problem();
    }

    GameObject& go = GameObject::Create("Disc");
    auto& filter = go.AddComponent<MeshFilter>();
    auto& renderer = go.AddComponent<MeshRenderer>();
    filter.mesh = ring;
    // The renderer has no mesh of its own yet and draws the filter's; once its own is set, that
    // one wins.
    EXPECT_EQ(renderer.DrawnMesh(), ring);
    renderer.mesh = Mesh::Quad(1, 1);
    EXPECT_EQ(renderer.DrawnMesh(), renderer.mesh);
}

TEST_F(WorldRenderingTest, ShadersDeclarePropertiesAndEnginesKeepTheirOwnGlobals) {
    auto shared = std::make_shared<Material>("Unlit/Transparent");
    EXPECT_TRUE(shared->HasProperty("_Color"));  // declared, never set
    // Unset properties read as the shader's declared defaults, which differ by property: white for
    // _Color, clear for _Flash.
    EXPECT_EQ(shared->GetColor("_Color"), Color::White());
    EXPECT_EQ(shared->GetColor("_Flash"), Color::Clear());
    EXPECT_EQ(shared->RenderQueue(), 3000);
    EXPECT_FALSE(shared->HasProperty("_Missing"));
    EXPECT_EQ(Shaders::Find("Custom/Freeze"), nullptr);
    // A material can be made for an unknown shader name; it simply declares no properties. These
    // checks must come before Register, after which the name is found.
    EXPECT_FALSE(Material("Custom/Freeze").HasProperty("_Color"));
    Shaders::Register({"Custom/Freeze", DrawStyle::Additive, 3100, {{"_Power", ShaderProperty::Kind::Float, {}, 2.5f, {}}}});
    ASSERT_NE(Shaders::Find("Custom/Freeze"), nullptr);
    EXPECT_EQ(Material("Custom/Freeze").GetFloat("_Power"), 2.5f);

    shared->SetVector("_SpriteData", Vector4{256, 128, 32, 64});
    shared->SetTextureScale("_Main_Texture", {0.5f, 1});
    EXPECT_EQ(shared->GetVector("_SpriteData"), (Vector4{256, 128, 32, 64}));
    EXPECT_EQ(shared->GetTextureScale("_Main_Texture"), (Vector2{0.5f, 1}));
    EXPECT_EQ(shared->GetTextureOffset("_Main_Texture"), (Vector2{0, 0}));

    auto& r = GameObject::Create("Token").AddComponent<SpriteRenderer>();
    r.SetSharedMaterial(shared);
    // GetMaterial gives this renderer its own instance, so the red stays off the shared material,
    // while values set on the shared one earlier, such as _SpriteData, carry over.
    r.GetMaterial()->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(shared->GetColor("_Color"), Color::White());  // the instance is the renderer's own
    EXPECT_EQ(r.GetMaterial()->GetVector("_SpriteData"), (Vector4{256, 128, 32, 64}));

    Material::SetGlobalFloat("_DangerZoneEnabled", 1);
    Material::SetGlobalVector("_DangerZoneCenter", {1, 2, 3, 4});
    {
        // The global setters take no engine and act on the current one. Constructing this engine
        // makes it current with empty globals, and leaving the block makes the fixture's engine
        // current again.
        Engine other;
        EXPECT_EQ(Material::GetGlobalFloat("_DangerZoneEnabled"), 0);
        EXPECT_EQ(Material::GetGlobalVector("_DangerZoneCenter"), Vector4{});
        // Written so that the check after the block would read 5 if the two engines shared
        // storage.
        Material::SetGlobalFloat("_DangerZoneEnabled", 5);
    }
    EXPECT_EQ(Material::GetGlobalFloat("_DangerZoneEnabled"), 1);
    EXPECT_EQ(Material::GetGlobalVector("_DangerZoneCenter"), (Vector4{1, 2, 3, 4}));
}

TEST_F(WorldRenderingTest, SpriteQuadComesFromRectPivotAndPixelsPerUnit) {
    auto sheet = std::make_shared<Sprite>();
    sheet->width = 256;
    sheet->height = 128;
    auto sprite = std::make_shared<Sprite>();
    sprite->sheet = sheet;
    sprite->rect = {32, 64, 64, 32};
    sprite->pivot = {32, 16};
    sprite->pixelsPerUnit = 32;
    auto& r = GameObject::Create("S").AddComponent<SpriteRenderer>();
    r.sprite = sprite;
    EXPECT_EQ(r.SpriteRect(), (Rect{32, 64, 64, 32}));
    EXPECT_EQ(r.SheetSize(), (Vector2{256, 128}));
    // Corners are (pixel - pivot) / pixelsPerUnit: x runs from (0 - 32) / 32 = -1 to (64 - 32) /
    // 32 = 1, and y from -16 / 32 to 16 / 32. The order is bottom left, top left, top right,
    // bottom right.
    EXPECT_EQ(r.LocalCorners(), (std::vector<Vector3>{{-1, -0.5f, 0}, {-1, 0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}}));
    r.flipX = true;
    // Flipping negates x about the pivot but keeps each corner's index, so corner 0 is now on the
    // right.
    EXPECT_EQ(r.LocalCorners()[0], (Vector3{1, -0.5f, 0}));
}

TEST_F(WorldRenderingTest, ParticlesAreSeededCappedAndKeepTheirSpace) {
    auto make = [&](std::uint32_t seed) -> ParticleSystem& {
        GameObject& go = GameObject::Create("FX");
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.randomSeed = seed;
        ps.emissionRate = 0;
        ps.bursts = {{0, 10}};
        ps.shape.type = ParticleSystem::Shape::Type::Sphere;
        ps.startLifetime = 10;
        // The component was added before its seed and burst were set, so it is stopped, emptied
        // and played again to begin its run with these settings.
        ps.Stop();
        ps.Clear();
        ps.Play();
        return ps;
    };
    ParticleSystem& a = make(7);
    ParticleSystem& b = make(7);
    ParticleSystem& c = make(8);
    eng.Step(0.1);
    // The counts are asserted because the loop below indexes ten particles in both systems.
    ASSERT_EQ(a.ParticleCount(), 10);  // burst 10 gives 10
    ASSERT_EQ(b.ParticleCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    EXPECT_NE(a.Particles()[0].position, c.Particles()[0].position);

    auto& capped = GameObject::Create("Capped").AddComponent<ParticleSystem>();
    capped.maxParticles = 25;
    capped.emissionRate = 1000;
    eng.Step(0.1);
    // A rate of 1000 over 0.1 makes 100 particles due, of which the cap lets 25 live.
    EXPECT_EQ(capped.ParticleCount(), 25);

    // A system on `go` set by `set`, which emits `count` particles at `speed` at once and no more.
    auto emitted = [](GameObject& go, int count, float speed, auto&& set) -> ParticleSystem& {
        auto& ps = go.AddComponent<ParticleSystem>();
        set(ps);
        ps.startSpeed = speed;
        ps.emissionRate = 0;
        // Emitting comes last so that the particles are born with the space, gravity and speed
        // already set. The rate of 0 keeps later steps from adding more.
        ps.Emit(count);
        return ps;
    };
    auto plain = [](ParticleSystem&) {};

    // World space: emitted particles stay put when the object moves; local space moves them.
    GameObject& w = GameObject::Create("World");
    // Both systems sit on the same object and emit at speed 0, so only the object's move can
    // separate their results.
    auto& world = emitted(w, 3, 0, [](ParticleSystem& ps) { ps.simulationSpace = ParticleSystem::SimulationSpace::World; });
    auto& local = emitted(w, 3, 0, plain);
    const Vector3 before = world.WorldPosition(world.Particles()[0]);
    const Vector3 localBefore = local.WorldPosition(local.Particles()[0]);
    w.GetTransform().SetPosition({5, 0, 0});
    eng.Step(0.1);
    EXPECT_TRUE(Near(world.WorldPosition(world.Particles()[0]), before));
    EXPECT_TRUE(Near(local.WorldPosition(local.Particles()[0]), localBefore + Vector3{5, 0, 0}));

    // Gravity 0.14 as a constant and as two bounds (each divided by 9.81 down).
    auto& g = emitted(GameObject::Create("G"), 20, 0, [](ParticleSystem& ps) { ps.gravityModifier = MinMax(0.14f / 9.81f, 0.28f / 9.81f); });
    eng.Step(1);
    for (const auto& p : g.Particles()) {
        // After one second a modifier of 0.14 / 9.81 gives a speed of 0.14 downwards and the upper
        // bound gives 0.28; each particle must fall between them.
        EXPECT_LE(p.velocity.y, -0.14f + 1e-4f);
        EXPECT_GE(p.velocity.y, -0.28f - 1e-4f);
    }

    // In local space under a turned object, gravity still pulls down world Y, for the particles
    // that feel it; beside them, a system without gravity keeps its particles' velocity.
    GameObject& turned = GameObject::Create("Turned");
    // A quarter turn about z takes the object's local y axis off the vertical, so gravity applied
    // along local y would push the particle sideways.
    turned.GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
    auto& pulled = emitted(turned, 1, 0, [](ParticleSystem& ps) { ps.gravityModifier = MinMax(1); });
    auto& drifting = emitted(turned, 1, 2, plain);
    const Vector3 pulledFrom = pulled.WorldPosition(pulled.Particles()[0]);
    const Vector3 driftVelocity = drifting.Particles()[0].velocity;
    const Vector3 driftFrom = drifting.Particles()[0].position;
    eng.Step(0.5);
    // Velocity is updated before position in a single step: 9.81 x 0.5 = 4.905, then 4.905 x 0.5 =
    // 2.4525, which is 9.81 x 0.25. The exact fall would be half that, so splitting the step
    // changes this number.
    EXPECT_TRUE(Near(pulled.WorldPosition(pulled.Particles()[0]) - pulledFrom, {0, -9.81f * 0.25f, 0}, 1e-3f));
    EXPECT_EQ(drifting.Particles()[0].velocity, driftVelocity);
    EXPECT_TRUE(Near(drifting.Particles()[0].position, driftFrom + driftVelocity * 0.5f, 1e-5f));

    auto& fade = GameObject::Create("Fade").AddComponent<ParticleSystem>();
    fade.alphaOverLifetimeEnabled = true;
    fade.alphaOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    fade.startLifetime = 2;
    fade.emissionRate = 0;
    fade.Emit(1);
    eng.Step(1);
    // The curve runs over the fraction of life used: age 1 of 2 is 0.5, where a line from 1 to 0
    // gives 0.5.
    EXPECT_NEAR(fade.CurrentColor(fade.Particles()[0]).a, 0.5f, 1e-4f);
}

TEST_F(WorldRenderingTest, DrawOrderIsLayerThenOrderThenQueueThenDistance) {
    // The values place Ground before and Units after the Default layer.
    SortingLayers::Add("Ground", -1);
    SortingLayers::Add("Units", 1);
    Camera& cam = TopDown();
    auto make = [&](const char* name, const char* layer, int order, int queue, float height) -> Renderer& {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition({0, height, 0});
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sortingLayerName = layer;
        r.sortingOrder = order;
        auto m = std::make_shared<Material>("Unlit/Transparent");
        m->renderQueue = queue;
        r.SetSharedMaterial(m);
        return r;
    };
    // Created before the farther one, so creation order cannot produce the expected result.
    Renderer& unitNear = make("UnitNear", "Units", 0, 3000, 2);
    Renderer& unitFar = make("UnitFar", "Units", 0, 3000, 1);
    Renderer& unitQueue = make("UnitQueue", "Units", 0, 2000, 5);
    Renderer& unitOrder = make("UnitOrder", "Units", 1, 1000, 0);
    Renderer& ground = make("Ground", "Ground", 99, 5000, 9);
    Renderer& plain = make("Plain", "Default", 0, 3000, 0);
    Renderer& hidden = make("Hidden", "Default", 0, 3000, 0);
    hidden.enabled = false;
    GameObject& other = GameObject::Create("OtherLayer");
    other.SetLayer(5);
    other.AddComponent<SpriteRenderer>();
    // Clears only bit 5, the layer of the object above, so its enabled renderer is left out.
    cam.cullingMask = ~(1u << 5);
    // Ground comes first despite its high order, queue and height, since the layer decides before
    // them. Within Units, order 1 puts unitOrder last although its queue is lowest, and queue 2000
    // puts unitQueue ahead although it is nearest. The last two tie on all of these, so depth 9 is
    // drawn before depth 8.
    const std::vector<Renderer*> expected{&ground, &plain, &unitQueue, &unitFar, &unitNear, &unitOrder};
    EXPECT_EQ(cam.RenderersInDrawOrder(), expected);
}

}  // namespace
