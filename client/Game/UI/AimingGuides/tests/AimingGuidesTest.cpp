/*
 * Checks the aiming guides against a one-frame simulation: which prefab belongs to a type, where a
 * shape puts its model and heads for a given aim, how state colours reach the model and the range
 * ring, and where the aiming ray ends at a wall. The fixture registers the prefabs, builds a frame
 * from an in-memory asset database and installs a one-row skill table. Tests mostly take a guide
 * from the instance pool, give it its type, initialise its model and only then call the methods
 * under test. Model positions are compared in local space, the line guide's head in world space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "client/Game/UI/AimingGuides/AimingGuideShapes.h"
#include "client/Game/UI/AimingGuides/CircularFillingRange.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
#include "sim/model/SimAssets.h"
#include "sim/model/tests/SimModelFixture.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace {

using lockstep::FP;
// About 0.7496, written as a raw 16-bit-fraction value so that the expected head positions carry
// the simulation's own rounding.
constexpr float kP = 49125.0f / 65536.0f;  // the simulation's player radius
constexpr float kPi = std::numbers::pi_v<float>;

// A one-frame match on the test map (a wall box over x, y in [4, 6]) holding one player at
// (5, 0) whose robot skill 1 (id 11, grade 1) aims by a ray.
class AimingGuidesTest : public clienttest::CoreFixture {
protected:
    AimingGuidesTest() {
        // The static initialiser makes the registration run once per process, although the fixture
        // is constructed anew for each test.
        static const bool registered = (RegisterAimingGuides(), true);
        (void)registered;
        Sim::RegisterSimulationAssets(db);
        db.LoadJson(simtest::kTestMapJson);
        config = simtest::ThreePlayerConfig(db.Get<lockstep::MapAsset>("Resources/DB/Map/Test")->Ref,
                                            db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref);
        ctx = Sim::CreateFrameContext({}, db, config, simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        entity = frame->Create();
        frame->Add(entity, lockstep::Transform2D{lockstep::FPVector2(FP(5), FP(0)), FP(0)});
        player.EntityRef = entity;
        skill.ID = 11;
        skill.Grade = 1;
        SkillTableRow row;
        row.SkillID = 11;
        row.Grade = 1;
        row.SkillGradeID = 111;
        row.RaycastType = ::RaycastType::Ray;
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{row});
    }
    // The skill row sits in a static slot that outlives the fixture, so the tables are emptied
    // before the next test starts.
    ~AimingGuidesTest() override { Tables::Clear(); }

    // Fetches the prefab of the type from the pool and makes it ready for use. The type has to be
    // assigned before InitMeshScaleWithAimModel, because types can share a prefab and the arc
    // guide picks its model by the type. T names the concrete guide when a test needs its own
    // heads or markers.
    template <typename T = AimingGuide>
    T& Guide(::AimingGuideType type) {
        engine::GameObject* o = InstancePool::Fetch(AimingGuidePath(static_cast<std::int32_t>(type)) + ".prefab", InstancePool::Category::Ingame);
        EXPECT_NE(o, nullptr) << rk::EnumName(type);
        auto* guide = dynamic_cast<T*>(o->GetComponent<AimingGuide>());
        EXPECT_NE(guide, nullptr) << rk::EnumName(type);
        guide->AimingGuideType = type;
        guide->InitMeshScaleWithAimModel();
        return *guide;
    }
    static engine::Vector3 LocalPos(const engine::Ref<engine::GameObject>& o) { return o->GetTransform().LocalPosition(); }
    static engine::Vector3 LocalScale(const engine::Ref<engine::GameObject>& o) { return o->GetTransform().LocalScale(); }

    // The order of these members matters: they are destroyed in reverse, so the frame goes before
    // the context it was made from, and the context before the configuration and the asset
    // database.
    lockstep::AssetDatabase db;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;
    lockstep::EntityRef entity;
    Sim::Player player;
    Sim::CharacterSkill skill;
};

// Compares each axis within 1e-4, because the expected values pass through float sines, cosines
// and a conversion to degrees.
void ExpectNear(engine::Vector3 got, engine::Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST_F(AimingGuidesTest, PathTableAndEveryTemplateHoldsAGuideWithItsModel) {
    // Numbers without a guide (0, 29, 40, -1 and 1000) must give an empty path rather than fail.
    // Types 4, 16 and 36 share the arc prefab, which holds one model per angle.
    const std::pair<std::int32_t, const char*> paths[] = {
        {0, ""}, {29, ""}, {40, ""}, {-1, ""}, {1000, ""},
        {1, "Prefabs/AimingGuide/LineAimingGuide"}, {3, "Prefabs/AimingGuide/CurveAimingGuide"},
        {4, "Prefabs/AimingGuide/ArcAimingGuide"}, {16, "Prefabs/AimingGuide/ArcAimingGuide"},
        {36, "Prefabs/AimingGuide/ArcAimingGuide"}, {18, "Prefabs/AimingGuide/GangsiAimingGuide"},
        {26, "Prefabs/AimingGuide/StealthAimingGuide"}, {32, "Prefabs/AimingGuide/MarineLineWithMove_DiamondAimingGuide"},
        {37, "Prefabs/AimingGuide/DarkElfAimingGuide"}, {39, "Prefabs/AimingGuide/BlackKnightCircleAimingGuide"},
    };
    for (const auto& [type, path] : paths) EXPECT_EQ(AimingGuidePath(type), path) << type;

    // Every type with a path has a template whose guide finds its model (the arcs one each).
    rk::LogCapture log(rk::LogLevel::Warning);
    for (const auto& entry : rk::EnumEntries<::AimingGuideType>()) {
        // A type without a path has no prefab to fetch, so it is skipped instead of failing inside
        // Guide.
        if (AimingGuidePath(static_cast<std::int32_t>(entry.Value)).empty()) continue;
        AimingGuide& guide = Guide(entry.Value);
        ASSERT_TRUE(guide.AimModel) << entry.Name;
        EXPECT_FALSE(guide.materials.empty()) << entry.Name;
        ASSERT_TRUE(guide.maximumRangeCircle) << entry.Name;
        // A fresh ring has the default colour with its full alpha; the low alpha of 0.15 comes in
        // only with UpdateStateColor.
        EXPECT_EQ(guide.maximumRangeCircle->Materials().at(0)->GetColor("_Color"), AimingGuide::defaultColor) << entry.Name;
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(AimingGuidesTest, ArcGuideShowsOnlyTheModelOfItsAngle) {
    auto& arc = Guide<ArcAimingGuide>(::AimingGuideType::Arc105);
    ASSERT_TRUE(arc.AimModel);
    EXPECT_EQ(arc.AimModel->Name(), "Arc105");
    int active = 0;
    for (const auto& child : arc.AimModels)
        if (child->ActiveSelf()) ++active;
    EXPECT_EQ(active, 1);  // the ring too is a child, off until the range is enabled
    EXPECT_EQ(arc.AimModelsByType.size(), 13u);
    // Digits are joined whatever stands between them, so "Arc_1_5" gives 15. A name without digits
    // gives -1, which tells children such as the ring apart from the arc models.
    EXPECT_EQ(ArcAimingGuide::DigitsOf("Arc_1_5"), 15);
    EXPECT_EQ(ArcAimingGuide::DigitsOf("Ring"), -1);
}

TEST_F(AimingGuidesTest, ArcTemplateLackingAnAngleLogsAndChangesNothing) {
    // This template has models for 15 and 30 degrees only. "Plain" has a mesh but no digits in its
    // name, so it must not count as an arc, which leaves two entries by type.
    eng.GetResources().RegisterPrefab("Tests/ShortArc", [](engine::GameObject& root) {
        for (const char* name : {"Arc15", "Arc30", "Plain"}) {
            engine::GameObject& c = root.CreateChild(name);
            c.AddComponent<engine::MeshFilter>();
            c.AddComponent<engine::MeshRenderer>();
        }
        root.AddComponent<ArcAimingGuide>();
    });
    rk::LogCapture log(rk::LogLevel::Warning);
    engine::GameObject& o = engine::Instantiate(*eng.GetResources().LoadPrefab("Tests/ShortArc"));
    auto& arc = *o.GetComponent<ArcAimingGuide>();
    EXPECT_TRUE(log.Contains("no model for Arc45"));  // reported when the template is used
    EXPECT_EQ(arc.AimModelsByType.size(), 2u);
    // Drops the warnings from creating the object, so that the count below covers only what the
    // initialisation logs.
    log.Clear();
    arc.AimingGuideType = ::AimingGuideType::Arc45;
    arc.InitMeshScaleWithAimModel();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Not found arc aiming model : (Arc45)");
    EXPECT_FALSE(arc.AimModel);
    EXPECT_TRUE(arc.materials.empty());
    // A failed lookup has to end before any sibling is switched off, so all three children are
    // still active.
    for (const char* name : {"Arc15", "Arc30", "Plain"}) EXPECT_TRUE(o.Find(name)->ActiveSelf()) << name;
}

TEST_F(AimingGuidesTest, ShapesPlaceTheirModelsAlongTheAim) {
    using T = ::AimingGuideType;
    struct Case {
        T type;
        // The aim distance is what was asked for and ray is what was measured up to an obstacle;
        // the cases let them differ to show which of the two a shape uses.
        float angle, distance, size, ray;
        engine::Vector3 position, scale;
        bool turned;
    };
    const float h = 0.1f;
    // At angle 0 the aim runs along +z and at pi/2 along +x, so a cannonry with a ray of 2 at pi/2
    // lands at x = 2. Its place follows the ray and not the distance: 6 asked and 5 measured gives
    // z = 5. Circle and cannonry scale by the diameter (a size of 1.5 gives 3), the line puts its
    // size on x alone, and the arcs scale with their reach (7 gives 7, 1, 7).
    const Case cases[] = {
        {T::Line, 0, 6, 2, 6, {0, h, 0}, {2, 1, 1}, true},
        {T::Circle, 1, 6, 1.5f, 6, {0, h, 0}, {3, 1, 3}, false},
        {T::Cannonry, 0, 6, 1, 5, {0, h, 5}, {2, 1, 2}, false},
        {T::Cannonry, kPi / 2, 6, 1, 2, {2, h, 0}, {2, 1, 2}, false},
        {T::BomberCannonry, kPi / 2, 6, 1, 2, {2, h, 0}, {2, 1, 2}, true},
        {T::SajaSquare, 0, 6, 3, 4, {0, h, 4}, {3, 1, 3}, true},
        {T::Arc60, 0.3f, 7, 1, 7, {0, h, 0}, {7, 1, 7}, true},
        {T::StealthRobotArc, 0.3f, 5, 1, 5, {0, h, 0}, {5, 1, 5}, true},
        {T::DragonianWing, 0.3f, 5, 2, 5, {0, h, 0}, {2, 0, 5}, true},
        {T::FrankLine, 0.3f, 5, 2, 5, {0, h, 0}, {2, 1, 2}, true},
        {T::DarkElfMoveCircle, 0.3f, 5, 1, 5, {0, h, 0}, {3, 1, 1}, true},
    };
    for (const Case& c : cases) {
        AimingGuide& guide = Guide(c.type);
        const std::string what = std::string(rk::EnumName(c.type)) + " at " + std::to_string(c.angle);
        guide.Reposition(*frame, player, skill, c.angle, c.distance, c.size, c.ray);
        ExpectNear(LocalPos(guide.AimModel), c.position, what);
        ExpectNear(LocalScale(guide.AimModel), c.scale, what);
        // Turned models extend along their local -z, hence the extra 180 degrees on top of the aim
        // angle, which is converted at 57.29578 degrees per radian. The others must keep the
        // identity rotation even when the aim is not 0.
        const engine::Quaternion want = c.turned ? engine::Quaternion::Euler(0, c.angle * 57.29578f + 180, 0) : engine::Quaternion::Identity();
        // Rotated forward vectors are compared instead of quaternions, because q and -q stand for
        // the same rotation.
        ExpectNear(guide.AimModel->GetTransform().Rotation() * engine::Vector3{0, 0, 1}, want * engine::Vector3{0, 0, 1}, what);
    }
}

TEST_F(AimingGuidesTest, HeadsAgreeWithTheSimulationsDirection) {
    // Simulation angle a aims along (-sin a, cos a); the guide gets -a.
    struct Case {
        float simAngle, size, ray, along;  // along: where the head starts
    };
    // The head starts its own length before the end of the ray: 6 - 2 = 4 and 3 - 1 = 2. In the
    // last case the ray of 0.5 is shorter than the head of 1, and the start is kP - 0.5, about
    // 0.25, instead of a point behind the player.
    for (const Case& c : {Case{kPi / 4, 2, 6, 4}, Case{-kPi / 2, 1, 3, 2}, Case{0, 1, 0.5f, kP - 0.5f}}) {
        auto& line = Guide<LineAimingGuide>(::AimingGuideType::Line);
        // The head is read in world space below, so the root must stand at the origin; a pooled
        // object may be anywhere.
        line.GetTransform().SetPosition({0, 0, 0});
        line.Reposition(*frame, player, skill, -c.simAngle, c.ray, c.size, c.ray);
        const engine::Vector3 head = line.HeadJoint->GetTransform().Position();
        ExpectNear(head, {-std::sin(c.simAngle) * c.along, 0.1f, std::cos(c.simAngle) * c.along}, std::to_string(c.simAngle));
        ExpectNear(LocalScale(line.HeadJoint), {1, 1, c.size}, "head scale");
    }
    // The heads of the other shapes.
    auto& move = Guide<LineWithMoveAimingGuide>(::AimingGuideType::HookLineWithMove);
    move.Reposition(*frame, player, skill, 0, 6, 1, 6);
    // The ray of 6 less the size of 1, along local -z because the model itself is turned by 180
    // degrees.
    ExpectNear(LocalPos(move.HeadJoint_Line), {0, 0, -5}, "line head");
    // The dash head starts from the same point and is moved on by its configured offset times 6.
    ExpectNear(LocalPos(move.HeadJoint_Move), engine::Vector3{0, 0, -5} + move.headOffset_move * 6, "dash head");
    auto& elf = Guide<DarkElfAimingGuide>(::AimingGuideType::DarkElfMoveCircle);
    elf.Reposition(*frame, player, skill, 0, 6, 1, 6);
    ExpectNear(LocalPos(elf.HeadJoint_Move), {0, 0, -3}, "dark elf");
    ExpectNear(LocalScale(elf.HeadJoint_Move), {1, 1, 3}, "dark elf scale");
    auto& gangsi = Guide<GangsiLineAimingGuide>(::AimingGuideType::GangsiLine);
    // Turning the left head beforehand shows that Reposition puts its rotation back to identity,
    // not only its position.
    gangsi.HeadJoint_left->GetTransform().SetLocalEulerAngles({0, 30, 0});
    gangsi.Reposition(*frame, player, skill, 0, 4, 1, 2);
    for (const auto* j : {&gangsi.HeadJoint_left, &gangsi.HeadJoint_center, &gangsi.HeadJoint_right}) ExpectNear(LocalPos(*j), {0, 0, -3}, "gangsi");
    EXPECT_EQ(gangsi.HeadJoint_left->GetTransform().LocalRotation(), engine::Quaternion::Identity());
    auto& dual = Guide<DualCannonryAimingGuide>(::AimingGuideType::SirenDualCannonry);
    dual.Reposition(*frame, player, skill, 0, 6, 1, 4);
    ExpectNear(LocalScale(dual.InnerMarker), {0.5f, 0.5f, 0.5f}, "inner");
    auto& dryad = Guide<DryadCannonryAimingGuide>(::AimingGuideType::DryadCannonry);
    dryad.Reposition(*frame, player, skill, 0, 6, 1, 4);
    // The fixed marker stands at the measured 4 and not at the 6 asked for.
    ExpectNear(LocalPos(dryad.FixedAOEMarker), {0, 0.1f, 4}, "fixed marker");
}

TEST_F(AimingGuidesTest, StateColoursAndTheRangeRing) {
    struct Case {
        bool enabled;
        float target, measured;
        engine::Color color;
    };
    auto& line = Guide(::AimingGuideType::Line);
    // An enabled aim takes the obstacle colour when the measured distance falls short of the
    // target, as 4 does of 6. A disabled aim keeps the disabled colour in both cases, so that
    // state wins over an obstacle.
    for (const Case& c : {Case{true, 6, 6, AimingGuide::defaultColor}, Case{true, 6, 4, AimingGuide::obstacleDetectedColor},
                          Case{false, 6, 6, AimingGuide::disabledColor}, Case{false, 6, 4, AimingGuide::disabledColor}}) {
        line.UpdateStateColor(c.enabled, c.target, c.measured);
        for (const auto& m : line.materials) EXPECT_EQ(m->GetColor("_Color"), c.color);
        const engine::Color ring = line.maximumRangeCircle->Materials().at(0)->GetColor("_Color");
        // The ring takes over red, green and blue of the state but has its own alpha of 0.15.
        EXPECT_EQ(ring, (engine::Color{c.color.r, c.color.g, c.color.b, 0.15f}));
    }
    EXPECT_EQ(AimingGuide::defaultColor, (engine::Color{0.4745098f, 1, 0.7254902f, 1}));
    EXPECT_EQ(AimingGuide::obstacleDetectedColor, (engine::Color{1, 0.5f, 0, 1}));

    // The ring follows the current distance, or the maximum where the aim distance varies.
    auto& curve = Guide(::AimingGuideType::Cannonry);
    // Both guides get a maximum of 8 and a current distance of 5. The line's ring then scales to 5
    // and the cannonry's to 8, on x and z only.
    for (AimingGuide* g : {&line, &curve}) {
        g->EnableMaximumRange(true);
        EXPECT_TRUE(g->maximumRangeCircle->GetGameObject().ActiveSelf());
        g->DrawMaximumRange(*frame, 8, 0, 5);
    }
    EXPECT_EQ(line.maximumRangeCircle->CircleMeshFilter->GetTransform().LocalScale(), (engine::Vector3{5, 1, 5}));
    EXPECT_EQ(curve.maximumRangeCircle->CircleMeshFilter->GetTransform().LocalScale(), (engine::Vector3{8, 1, 8}));
    line.EnableMaximumRange(false);
    EXPECT_FALSE(line.maximumRangeCircle->GetGameObject().ActiveSelf());
}

TEST_F(AimingGuidesTest, RayDistanceStopsAtWalls) {
    // From (5, 0): straight up (simulation angle 0) meets the wall at y = 4; sideways nothing.
    struct Case {
        float angle, distance;
        bool measured;
        float ray;
    };
    auto& line = Guide(::AimingGuideType::Line);
    // The first value is the simulation's angle, not the negated one the guides are placed with. A
    // distance of 3 ends before the wall and is kept, while 6 is cut to 4. Zero and negative
    // distances are refused.
    for (const Case& c : {Case{0, 3, true, 3}, Case{0, 6, true, 4}, Case{kPi / 2, 6, true, 6}, Case{0, 0, false, 0}, Case{0, -1, false, 0}}) {
        // The start value of -1 shows whether the call writes its output: a refused distance must
        // still set it to 0.
        float ray = -1;
        EXPECT_EQ(line.TryGetRayDistance(*frame, player, skill, c.angle, c.distance, ray), c.measured) << c.angle << " " << c.distance;
        EXPECT_NEAR(ray, c.ray, 1e-3) << c.angle << " " << c.distance;
    }
}

}  // namespace
