/*
 * Checks the mesh figures, the area-of-effect indicator and the particle gravity compensator by
 * running them in a real engine and stepping it by hand. The basic fixture owns the engine and
 * advances it in fixed steps of 0.1, so a number of frames translates directly into elapsed time.
 * The indicator fixture adds a simulation frame, a settable effect scene, a marker prefab that
 * records its Setup calls and a log sink that collects warnings. Components pick up their settings
 * when their object becomes active, so tests that depend on start-up values fill in the fields
 * while the object is inactive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "client/Game/Effect/AreaOfEffectIndicator.h"
#include "client/Game/Effect/Effect.h"
#include "client/Game/Effect/Figures.h"
#include "client/Game/Effect/tests/ViewFrameFixture.h"
#include "client/Game/HudInterfaces.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr double kFigureDt = 0.1;

class FigureTest : public ::testing::Test {
protected:
    // Engine time moves only through these steps: Frames(5) is 0.5, Frames(15) is 1.5. The
    // expected values for fades and delays are worked out from that.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step(kFigureDt);
    }
    // Being in the base class, the engine is constructed before the members of IndicatorTest and
    // destroyed after them, so the fake scene is already uninstalled when the engine goes.
    engine::Engine eng;
};

// Puts the figure on the root and the mesh components on a child, and hands the child's filter
// back through the reference parameter. The filter is assigned after AddComponent, so callers
// build the mesh afterwards, either with SizeChange or by switching the object off and on again.
template <typename F>
F& MakeFigure(engine::MeshFilter*& filter) {
    engine::GameObject& root = engine::GameObject::Create("Figure");
    engine::GameObject& meshObject = root.CreateChild("Mesh");
    filter = &meshObject.AddComponent<engine::MeshFilter>();
    auto& renderer = meshObject.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(std::make_shared<engine::Material>("Sprites/Default"));
    F& figure = root.AddComponent<F>();
    // CircleFigure names its filter member differently, so the branch has to be chosen at compile
    // time; a plain if would not compile for either kind of figure.
    if constexpr (std::is_same_v<F, CircleFigure>)
        figure.CircleMeshFilter = filter;
    else
        figure.MeshFilter = filter;
    return figure;
}

TEST_F(FigureTest, ArcSegmentsRoundHalvesToEvenAndGiveExactIndexCounts) {
    struct Case {
        float angle;
        int segments;
    };
    // One segment covers 11.25 degrees, so 45 gives 4 and 360 gives 32. The halves show the
    // rounding: 5.625 is 0.5 segments and becomes 0, 16.875 is 1.5 and becomes 2, 28.125 is 2.5
    // and also becomes 2.
    for (const Case c : {Case{45, 4}, Case{11.25f, 1}, Case{16.875f, 2}, Case{5.625f, 0}, Case{360, 32}, Case{28.125f, 2}}) {
        engine::MeshFilter* filter = nullptr;
        ArcFigure& arc = MakeFigure<ArcFigure>(filter);
        arc.Angle = c.angle;
        arc.Distance = 3;
        arc.SizeChange();
        const engine::Mesh& m = *arc.GetMesh();
        EXPECT_EQ(ArcFigure::SegmentCount(c.angle), c.segments) << c.angle;
        if (c.segments == 0) {
            // Nothing to draw: an empty mesh, never a lone degenerate triangle.
            EXPECT_TRUE(m.vertices.empty()) << c.angle;
            EXPECT_TRUE(m.triangles.empty()) << c.angle;
            continue;
        }
        // A fan with n segments has a centre and n + 1 rim points: 45 degrees gives 4 segments, 6
        // vertices and 15 indices. The assertion stops the test here because the lines below index
        // into these arrays.
        ASSERT_EQ(m.vertices.size(), static_cast<std::size_t>(c.segments + 2)) << c.angle;
        ASSERT_EQ(m.triangles.size(), static_cast<std::size_t>(3 * c.segments + 3)) << c.angle;
        // The leading triangle 0, 0, 0 has no area and accounts for the extra 3 in the index
        // count; the visible fan starts with 0, 2, 1.
        EXPECT_EQ(std::vector<int>(m.triangles.begin(), m.triangles.begin() + 6), (std::vector<int>{0, 0, 0, 0, 2, 1})) << c.angle;
        EXPECT_TRUE(m.Problem().empty()) << m.Problem();
        EXPECT_FLOAT_EQ(m.colors[0].a, 0.5f / 3);
        EXPECT_FLOAT_EQ(m.colors[1].a, 0.5f);
        // Centred on +z: the middle of the rim lies on the z axis.
        const engine::Vector3 first = m.vertices[1], last = m.vertices.back();
        EXPECT_NEAR(first.x, -last.x, 1e-5f) << c.angle;
        EXPECT_NEAR(first.z, last.z, 1e-5f) << c.angle;
        // A full circle is left out because its first and last rim points meet behind the figure,
        // on the negative z side, where their sum is below zero.
        if (c.angle < 180) {
            EXPECT_GT(first.z + last.z, 0) << c.angle;
        }
        // The distance is applied as the scale of the mesh object rather than baked into the
        // vertices.
        EXPECT_EQ(filter->GetTransform().LocalScale().x, 3);
        EXPECT_FLOAT_EQ(filter->GetTransform().LocalPosition().y, 0.1f);
        EXPECT_EQ(arc.materials.size(), 1u);
    }
}

TEST_F(FigureTest, BoxSpansItsSizeAroundTheFigureAndDiscHas64VerticesAnd192Indices) {
    engine::MeshFilter* boxFilter = nullptr;
    BoxFigure& box = MakeFigure<BoxFigure>(boxFilter);
    box.Size = {4, 6};
    box.SizeChange();
    ASSERT_EQ(box.GetMesh()->vertices.size(), 4u);
    EXPECT_EQ(box.GetMesh()->triangles, (std::vector<int>{0, 1, 2, 1, 3, 2}));
    // The extremes start far outside the box, so the first vertex replaces them all.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const engine::Vector3 v : box.GetMesh()->vertices) {
        // Measuring after the transform keeps the check independent of how the size is split
        // between vertices and scale: a size of 4 by 6 must reach from -2 to 2 and from -3 to 3.
        const engine::Vector3 w = boxFilter->GetTransform().TransformPoint(v);
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x), minZ = std::min(minZ, w.z), maxZ = std::max(maxZ, w.z);
    }
    EXPECT_NEAR(minX, -2, 1e-5f);
    EXPECT_NEAR(maxX, 2, 1e-5f);
    EXPECT_NEAR(minZ, -3, 1e-5f);
    EXPECT_NEAR(maxZ, 3, 1e-5f);

    engine::MeshFilter* discFilter = nullptr;
    CircleFigure& disc = MakeFigure<CircleFigure>(discFilter);
    disc.Size = 2;
    disc.SizeChange();
    const engine::Mesh& m = *disc.GetMesh();
    ASSERT_EQ(m.vertices.size(), 64u);
    ASSERT_EQ(m.triangles.size(), 192u);
    EXPECT_TRUE(m.Problem().empty()) << m.Problem();
    // Vertex 0 is the centre and 1 to 63 form the rim. The second triangle joins 63 back to 1,
    // which closes the disc.
    EXPECT_EQ(std::vector<int>(m.triangles.begin(), m.triangles.begin() + 6), (std::vector<int>{0, 62, 63, 0, 63, 1}));
    EXPECT_FLOAT_EQ(m.colors[0].a, 0.5f);
    EXPECT_FLOAT_EQ(m.colors[1].a, 0);
    EXPECT_EQ(discFilter->GetTransform().LocalScale(), (engine::Vector3{2, 1, 2}));
    // Rebuilding reuses the figure's one mesh.
    const engine::Mesh* before = disc.GetMesh().get();
    disc.SizeChange(3);
    EXPECT_EQ(disc.GetMesh().get(), before);
}

TEST_F(FigureTest, FadingFigureReachesHalfAlphaThenZeroAndStartsOverWhenReactivated) {
    engine::MeshFilter* filter = nullptr;
    CircleFigure& disc = MakeFigure<CircleFigure>(filter);
    // MakeFigure returns an active object, so it is switched off while the fade is configured;
    // switching it on again makes the figure start with these values.
    disc.GetGameObject().SetActive(false);
    disc.UseDestroy = true;
    disc.DestroyStartTime = 1;
    disc.DestroyPlayTime = 2;
    disc.Color.a = 0.8f;
    disc.GetGameObject().SetActive(true);
    ASSERT_EQ(disc.GetMesh()->vertices.size(), 64u);  // built on activation
    struct Step {
        int frames;
        float alpha;
    };
    // Frames add up across the steps: 0.5 is before the fade, 2.0 is halfway through the stretch
    // from 1 to 3 and gives 0.4, 3.0 reaches 0, and 4.0 shows that alpha stays at 0 instead of
    // going negative.
    for (const Step s : {Step{5, 0.8f}, Step{15, 0.4f}, Step{10, 0}, Step{10, 0}}) {
        Frames(s.frames);
        EXPECT_NEAR(disc.Color.a, s.alpha, 1e-3f) << disc.Time();
        EXPECT_NEAR(disc.GetMesh()->colors[0].a, s.alpha, 1e-3f);
    }
    EXPECT_TRUE(disc.GetGameObject().ActiveSelf());  // never removes itself
    disc.GetGameObject().SetActive(false);
    // Deactivating restores the alpha from before the fade and resets the clock. Otherwise the
    // next activation would start from a transparent figure.
    EXPECT_FLOAT_EQ(disc.Color.a, 0.8f);
    EXPECT_EQ(disc.Time(), 0);
    disc.GetGameObject().SetActive(true);
    Frames(15);
    // After 1.5, a quarter of the fade has passed, so 0.8 drops to 0.6. A clock that had kept
    // running would already give 0.
    EXPECT_NEAR(disc.Color.a, 0.6f, 1e-3f);

    // No fade length: transparent as soon as the start time passes, no division by zero.
    engine::MeshFilter* f2 = nullptr;
    BoxFigure& box = MakeFigure<BoxFigure>(f2);
    box.GetGameObject().SetActive(false);
    box.UseDestroy = true;
    box.DestroyStartTime = 0.2f;
    box.GetGameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(box.Color.a, 0);
}

// ---- area-of-effect indicator ------------------------------------------------------------------

class RecordingAreaOfEffect : public engine::Component, public IAreaOfEffect {
public:
    // Shared by all instances, because the engine creates the component from the prefab and the
    // test holds no pointer to it. It outlives a single test, so it has to be cleared before each
    // use.
    static inline std::vector<AreaOfEffectSetup> calls;
    void Setup(const AreaOfEffectSetup& s) override { calls.push_back(s); }
};

// A stand-in for a projectile or sub-object view on the parent.
class SourceView : public engine::Component, public IViewSourceEntity {
public:
    Kind kind = Kind::Projectile;
    lockstep::EntityRef source;
    Kind SourceKind() const override { return kind; }
    // The frame is ignored; the answer is whatever the test stored in source.
    lockstep::EntityRef SourceEntityIn(const Sim::Frame&) const override { return source; }
};

class IndicatorTest : public FigureTest {
protected:
    IndicatorTest() {
        // Calls left by an earlier test would otherwise spoil the counts.
        RecordingAreaOfEffect::calls.clear();
        eng.GetResources().RegisterPrefab(AreaOfEffectIndicator::kMarkerPath,
                                          [](engine::GameObject& root) { root.AddComponent<RecordingAreaOfEffect>(); });
        scene.predicted = frame.get();
        // The viewer and the ally share team 1 and the enemy is on team 2, so the colour shows
        // which side was found.
        viewer = frame.Character(1);
        ally = frame.Character(1);
        enemy = frame.Character(2);
        scene.current = viewer;
        // The sink captures this fixture and is installed for the whole logger, so the old one is
        // kept and put back in the destructor, while warnings still exists. Lines below warning
        // level are dropped.
        previous = rk::Log::SetSink([this](rk::LogLevel level, std::string_view line) {
            if (level >= rk::LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    ~IndicatorTest() override { rk::Log::SetSink(previous); }

    AreaOfEffectIndicator& Indicator(engine::GameObject& parent, float delay) {
        engine::GameObject& child = parent.CreateChild("Indicator");
        // Inactive while the fields are set, because the delay and shape have to be in place
        // before the indicator starts.
        child.SetActive(false);
        auto& ind = child.AddComponent<AreaOfEffectIndicator>();
        ind.StartDelay = delay;
        ind.Type = AreaOfEffectIndicator::AreaOfEffectType::Box;
        ind.XScale = 3;
        child.SetActive(true);
        return ind;
    }

    viewtest::SimFrame frame;
    viewtest::FakeEffectScene scene;
    lockstep::EntityRef viewer, ally, enemy;
    std::vector<std::string> warnings;
    rk::Log::Sink previous;
};

TEST_F(IndicatorTest, CasterIsSearchedInOrderAndColoursBySide) {
    struct Case {
        std::string name;
        bool forced;
        bool effectSource;
        bool subObjectView;
        lockstep::EntityRef* expect;  // whose side decides
        bool friendly;
    };
    // Parent views: a projectile view naming the enemy; optionally a sub-object view naming the ally
    // (searched first).
    for (const Case& c : {Case{"projectile view's caster", false, false, false, &enemy, false},
                          Case{"sub-object view before projectile view", false, false, true, &ally, true},
                          Case{"effect on the object before both", false, true, true, &viewer, true},
                          Case{"forced source wins", true, true, true, &enemy, false}}) {
        // Each case builds its own parent in the same engine, so the recorder starts empty and
        // exactly one call must belong to the current case.
        RecordingAreaOfEffect::calls.clear();
        engine::GameObject& parent = engine::GameObject::Create("View");
        auto& projectile = parent.AddComponent<SourceView>();
        projectile.source = enemy;
        if (c.subObjectView) {
            // Added after the projectile view and still expected to win, so the search goes by
            // kind and not by the order of the components.
            auto& sub = parent.AddComponent<SourceView>();
            sub.kind = IViewSourceEntity::Kind::SubObject;
            sub.source = ally;
        }
        engine::GameObject& child = parent.CreateChild("Indicator");
        child.SetActive(false);
        if (c.effectSource) child.AddComponent<Effect>().SourceEntity = viewer;
        auto& ind = child.AddComponent<AreaOfEffectIndicator>();
        // In this case the effect and the sub-object view both name friendly characters, so the
        // enemy colour can come only if the forced entity beats them.
        if (c.forced) ind.ForceSetSourceEntity(enemy);
        child.SetActive(true);
        Frames(1);
        ASSERT_EQ(RecordingAreaOfEffect::calls.size(), 1u) << c.name;
        EXPECT_EQ(ind.Color, c.friendly ? ind.FriendlyColor : ind.EnemyColor) << c.name;
        EXPECT_EQ(RecordingAreaOfEffect::calls[0].color, ind.Color) << c.name;
        EXPECT_TRUE(ind.Prefab()->ActiveSelf()) << c.name;
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(IndicatorTest, DelaysWarningsAndMissingPieces) {
    engine::GameObject& parent = engine::GameObject::Create("View");
    auto& view = parent.AddComponent<SourceView>();
    view.source = ally;
    AreaOfEffectIndicator& delayed = Indicator(parent, 0.25f);
    EXPECT_FALSE(delayed.Prefab()->ActiveSelf());
    // With a delay of 0.25 the marker is still waiting at 0.2 and is set up in the third frame, at
    // 0.3.
    Frames(2);
    EXPECT_TRUE(RecordingAreaOfEffect::calls.empty());
    Frames(1);
    ASSERT_EQ(RecordingAreaOfEffect::calls.size(), 1u);
    // The Box shape set by the Indicator helper reaches the marker as type 2.
    EXPECT_EQ(RecordingAreaOfEffect::calls[0].type, 2);
    EXPECT_EQ(RecordingAreaOfEffect::calls[0].xScale, 3);

    // Negative delay: set up at the end of the same frame.
    RecordingAreaOfEffect::calls.clear();
    Indicator(parent, -1);
    // Activating the indicator is not enough to set up the marker; that takes the next step of the
    // engine.
    EXPECT_TRUE(RecordingAreaOfEffect::calls.empty());
    Frames(1);
    EXPECT_EQ(RecordingAreaOfEffect::calls.size(), 1u);

    // No caster anywhere: the warning, nothing shown.
    RecordingAreaOfEffect::calls.clear();
    engine::GameObject& bare = engine::GameObject::Create("Bare");
    AreaOfEffectIndicator& lonely = Indicator(bare, 0);
    Frames(1);
    EXPECT_TRUE(RecordingAreaOfEffect::calls.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("[AreaOfEffectIndicator] Unable to find appropriate source entity"), std::string::npos);
    // The marker object exists even without a caster, but it stays inactive.
    EXPECT_FALSE(lonely.Prefab()->ActiveSelf());

    // No followed character: nothing shown, no warning. No predicted frame: nothing at all.
    scene.current = {};
    Indicator(parent, 0);
    scene.predicted = nullptr;
    Indicator(parent, 0);
    Frames(1);
    EXPECT_TRUE(RecordingAreaOfEffect::calls.empty());
    // The list is not cleared in this test, so the one warning is still that of the lonely
    // indicator.
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(IndicatorTest, MissingMarkerTemplateDeactivatesTheIndicator) {
    engine::Engine other;  // no marker template registered here
    engine::GameObject& obj = engine::GameObject::Create("Indicator");
    obj.AddComponent<AreaOfEffectIndicator>();
    // No frame is stepped: the object must already be inactive when AddComponent returns.
    EXPECT_FALSE(obj.ActiveSelf());
}

TEST_F(FigureTest, GravityCompensatorDividesEveryParticleSystemsGravityOnItsFirstFrame) {
    engine::GameObject& root = engine::GameObject::Create("Fx");
    auto& a = root.AddComponent<engine::ParticleSystem>();
    a.gravityModifier = engine::MinMax(9.81f, 19.62f);
    engine::GameObject& child = root.CreateChild("Child");
    // An inactive child checks that the compensator also reaches particle systems that are
    // switched off.
    child.SetActive(false);
    auto& b = child.AddComponent<engine::ParticleSystem>();
    b.gravityModifier = engine::MinMax(-9.81f);
    root.AddComponent<EffectGravityCompensator>();
    // Three frames show that the division happens once: 9.81 / 9.81 is 1, while dividing in every
    // frame would leave about 0.01. Both ends of a range are divided, so 19.62 becomes 2, and a
    // negative value keeps its sign.
    Frames(3);
    EXPECT_NEAR(a.gravityModifier.min, 1, 1e-5f);
    EXPECT_NEAR(a.gravityModifier.max, 2, 1e-5f);
    EXPECT_NEAR(b.gravityModifier.min, -1, 1e-5f);
}

}  // namespace
