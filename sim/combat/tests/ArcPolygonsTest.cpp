#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "sim/combat/ArcPolygons.h"
#include "sim/combat/tests/CombatFixture.h"

namespace arc_polygons_test {
namespace {

using combattest::V;
using lockstep::AssetRef;
using lockstep::FP;
using lockstep::FPVector2;
using Sim::ArcPolygons;

FP Raw(std::int64_t r) { return FP::FromRaw(r); }

Real R(std::int64_t raw) { return Real(0.0f, raw); }

SkillTableRow MarkerRow(AimingGuideType marker, std::int64_t size, std::int64_t distance) {
    SkillTableRow row;
    row.MarkerType = marker;
    row.MarkerSize = R(size * 65536);
    row.DistanceMax = R(distance * 65536);
    return row;
}

// The polar angle of a vertex in the angle convention (0 along +Y, counter-clockwise), raw
// radians, from the kit's atan2.
double RadiansRaw(FPVector2 v) { return static_cast<double>(lockstep::FPMath::Atan2(-v.X, v.Y).RawValue); }

// Degrees (raw) as the arcs turn them into radians: times the fixed-point degree, raw 1143,
// which is short of the true degree by 0.07 %: 0.03 degrees (37 raw radians) at 45 degrees.
double ArcRadiansRaw(std::int64_t degreesRaw) { return static_cast<double>((FP::FromRaw(degreesRaw) * FP::Deg2Rad).RawValue); }

// The kit's sine and arc tangent are within a few raw units; at radius 5 or more that is about
// this many raw radians.
constexpr double kAngleTolerance = 12;

TEST(ArcPolygons, NinetyDegreesOfRadiusFiveIsAFanOfEightVertices) {
    combattest::Match m;
    const AssetRef arc = ArcPolygons::AddArcPolygonCollider(m.f(), FP(90), FP(5));
    ASSERT_TRUE(arc.IsValid());
    std::vector<FPVector2> v;
    ASSERT_TRUE(m.f().GetDynamicPolygon(arc, v));
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0], FPVector2::Zero);
    for (std::size_t i = 1; i < v.size(); ++i) {
        const std::int64_t expected = (-45 + 15 * static_cast<std::int64_t>(i - 1)) * 65536;
        EXPECT_NEAR(RadiansRaw(v[i]), ArcRadiansRaw(expected), kAngleTolerance) << "vertex " << i;
        EXPECT_NEAR(static_cast<double>(v[i].Magnitude().RawValue), 5.0 * 65536, 16.0) << "vertex " << i;
    }
    EXPECT_GT(v[1].X, FP::Zero);  // from the right (-45 degrees) to the left (+45), counter-clockwise
    EXPECT_LT(v[7].X, FP::Zero);
    EXPECT_EQ(ArcPolygons::ArcVertices(FP(90), FP(5)), v);
    // The same values give the same asset, not a second one.
    EXPECT_EQ(ArcPolygons::AddArcPolygonCollider(m.f(), FP(90), FP(5)), arc);
    EXPECT_EQ(m.f().DynamicAssetCount(), 1);
    EXPECT_EQ(m.f().FindDynamicPolygon(ArcPolygons::GetCachedPath(FP(90), FP(5))), arc);
}

TEST(ArcPolygons, SegmentCountRoundsUpAndTheStepIsTruncated) {
    struct Case {
        FP angle;
        std::size_t vertices;  // n + 2
        std::int64_t stepRaw;  // raw angle / n
    };
    const std::vector<Case> cases{
        {FP(100), 9, 6553600 / 7},  // 7 segments of 14.28... degrees
        {FP(15), 3, 15 * 65536},    // one segment: a triangle
        {FP(16), 4, 16 * 65536 / 2},
        {FP(180), 14, 15 * 65536},
        {Raw(15), 3, 15},           // the smallest arc
    };
    for (const Case& c : cases) {
        const auto v = ArcPolygons::ArcVertices(c.angle, FP(10));
        ASSERT_EQ(v.size(), c.vertices) << c.angle.ToString();
        // The first point sits at -angle/2 and the last short of +angle/2 by the truncation.
        const std::int64_t half = c.angle.RawValue / 2;
        const std::int64_t n = static_cast<std::int64_t>(c.vertices) - 2;
        for (std::int64_t i = 0; i <= n; ++i) {
            EXPECT_NEAR(RadiansRaw(v[static_cast<std::size_t>(i + 1)]), ArcRadiansRaw(-half + i * c.stepRaw), kAngleTolerance)
                << c.angle.ToString() << " point " << i;
        }
    }
}

TEST(ArcPolygons, RefusedArcsGiveNoAssetAndSayWhy) {
    combattest::Match m;
    struct Case {
        FP angle, distance;
    };
    for (const Case& c : std::vector<Case>{{FP::Zero, FP(5)}, {Raw(14), FP(5)}, {FP(-90), FP(5)}, {Raw(180 * 65536 + 1), FP(5)}, {FP(360), FP(5)},
                                           {FP(90), FP::Zero}, {FP(90), FP(-5)}}) {
        rk::LogCapture log;
        EXPECT_FALSE(ArcPolygons::AddArcPolygonCollider(m.f(), c.angle, c.distance).IsValid());
        EXPECT_TRUE(log.Contains("[ArcPolygons.AddArcPolygonCollider] no arc of angle " + c.angle.ToString()));
        EXPECT_TRUE(ArcPolygons::ArcVertices(c.angle, c.distance).empty());
    }
    EXPECT_EQ(m.f().DynamicAssetCount(), 0);
}

TEST(ArcPolygons, PreloadMakesArcsForArcMarkersOnly) {
    struct Case {
        AimingGuideType marker;
        bool makesArc;
    };
    const std::vector<Case> cases{
        {AimingGuideType::Arc90, true},         {AimingGuideType::Arc15, true},  {AimingGuideType::Arc180, true},
        {AimingGuideType::GangsiArc, false},    {AimingGuideType::StealthRobotArc, false},
        {AimingGuideType::Line, false},         {AimingGuideType::None, false},  {static_cast<AimingGuideType>(999), false},
    };
    for (const Case& c : cases) {
        combattest::Match m;
        const SkillTableRow row = MarkerRow(c.marker, 60, 7);
        ArcPolygons::PreloadFromSkill(m.f(), &row);
        EXPECT_EQ(m.f().DynamicAssetCount(), c.makesArc ? 1 : 0) << rk::EnumToString(c.marker);
        if (c.makesArc) {
            EXPECT_TRUE(m.f().FindDynamicPolygon(ArcPolygons::GetCachedPath(FP(60), FP(7))).IsValid());
        }
    }
    combattest::Match m;
    ArcPolygons::PreloadFromSkill(m.f(), nullptr);
    EXPECT_EQ(m.f().DynamicAssetCount(), 0);
    // The row's numbers are taken by their raw values.
    SkillTableRow odd = MarkerRow(AimingGuideType::Arc30, 0, 0);
    odd.MarkerSize = Real(1.0f, 30 * 65536 + 5);
    odd.DistanceMax = Real(1.0f, 4 * 65536 + 3);
    ArcPolygons::PreloadFromSkill(m.f(), &odd);
    EXPECT_TRUE(m.f().FindDynamicPolygon(ArcPolygons::GetCachedPath(Raw(30 * 65536 + 5), Raw(4 * 65536 + 3))).IsValid());
}

TEST(ArcPolygons, TheShapeHitsInsideTheFanOnly) {
    combattest::Match m;
    const auto ahead = m.Body(V(0, 4));
    m.Body(V(0, -4));                      // behind
    m.Body({FP(4), FP::_0_5});              // beside, outside 45 degrees
    m.Body(V(0, 8));                        // beyond the radius
    const lockstep::Shape2D shape = ArcPolygons::GetArcPolygon(m.f(), FP(90), FP(5));
    EXPECT_EQ(shape.Type, lockstep::ShapeType2D::Polygon);
    EXPECT_EQ(shape.PolygonAsset, ArcPolygons::AddArcPolygonCollider(m.f(), FP(90), FP(5)));
    EXPECT_EQ(shape.Offset, FPVector2::Zero);
    EXPECT_EQ(shape.RotationOffset, FP::Zero);
    lockstep::Physics2D physics(m.f(), nullptr);
    const auto hits = physics.Overlap(shape, V(0, 0), FP::Zero, 1 << 8, lockstep::HitKinematics);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Entity, ahead);
}

TEST(ArcPolygons, ArcsTravelWithTheFrameState) {
    combattest::Match m;
    Sim::Frame older(*m.ctx, &m.config);
    older.CopyFromGen(m.f());
    const AssetRef arc = ArcPolygons::AddArcPolygonCollider(m.f(), FP(120), FP(6));
    ASSERT_TRUE(arc.IsValid());
    // A copy holds it under the same path.
    Sim::Frame copy(*m.ctx, &m.config);
    copy.CopyFromGen(m.f());
    EXPECT_EQ(copy.FindDynamicPolygon(ArcPolygons::GetCachedPath(FP(120), FP(6))), arc);
    EXPECT_EQ(ArcPolygons::AddArcPolygonCollider(copy, FP(120), FP(6)), arc);
    EXPECT_EQ(copy.DynamicAssetCount(), 1);
    // So does a snapshot; rolling back to the older frame drops it, and making it again there
    // gives the same asset.
    Sim::Frame restored(*m.ctx);
    ASSERT_TRUE(restored.Restore(m.f().Snapshot()));
    std::vector<FPVector2> a, b;
    ASSERT_TRUE(restored.GetDynamicPolygon(arc, a));
    ASSERT_TRUE(m.f().GetDynamicPolygon(arc, b));
    EXPECT_EQ(a, b);
    m.f().CopyFromGen(older);
    EXPECT_EQ(m.f().DynamicAssetCount(), 0);
    EXPECT_EQ(ArcPolygons::AddArcPolygonCollider(m.f(), FP(120), FP(6)), arc);
    EXPECT_EQ(m.f().CalculateChecksum(), restored.CalculateChecksum());
}

TEST(ArcPolygons, CachedPathsAreOnePerPairAndSafeAcrossThreads) {
    EXPECT_EQ(ArcPolygons::GetCachedPath(FP(90), FP(5)), "ArcPolygons/90/5");
    EXPECT_EQ(ArcPolygons::GetCachedPath(Raw(98304), FP(5)), "ArcPolygons/1.5/5");
    EXPECT_EQ(&ArcPolygons::GetCachedPath(FP(90), FP(5)), &ArcPolygons::GetCachedPath(FP(90), FP(5)));
    EXPECT_NE(ArcPolygons::GetCachedPath(FP(9), FP(5)), ArcPolygons::GetCachedPath(FP(90), FP(5)));
    EXPECT_NE(ArcPolygons::GetCachedPath(FP(1), FP(15)), ArcPolygons::GetCachedPath(FP(11), FP(5)));

    constexpr int kThreads = 8, kPairs = 200;
    std::vector<std::vector<const std::string*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kPairs; ++i) {
                const int k = (i * 7 + t * 13) % kPairs;  // each thread in its own order
                (void)t;
                seen[static_cast<std::size_t>(t)].resize(kPairs);
                seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)] = &ArcPolygons::GetCachedPath(FP(1000 + k), Raw(k));
            }
        });
    }
    for (auto& th : threads) th.join();
    std::set<const std::string*> distinct;
    for (int k = 0; k < kPairs; ++k) {
        for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)], seen[0][static_cast<std::size_t>(k)]);
        EXPECT_EQ(*seen[0][static_cast<std::size_t>(k)], "ArcPolygons/" + FP(1000 + k).ToString() + "/" + Raw(k).ToString());
        distinct.insert(seen[0][static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kPairs));
}

}  // namespace

}  // namespace arc_polygons_test
