/*
 * Exercises the 2D physics queries and the trigger pass on small hand-placed scenes whose expected
 * hits can be worked out on paper. World builds a frame and a map of five statics, the tests add
 * entities, and a Physics2D over both answers overlaps, rays and shape casts. Ids flattens the
 * hits into numbers, so comparing two lists checks their order as well as their content. The
 * trigger tests instead run the frame's systems: PhysicsSystem2D keeps its contacts through gState
 * and raises signals that TriggerLog turns into text. The last tests cover polygons stored in the
 * frame and the entity index, which is compared with the plain pass.
 */
#include <gtest/gtest.h>

#include "platform/lockstep/Physics2D.h"

using namespace lockstep;

namespace {
// The scene shared by the tests. The frame is built on *ctx, so ctx is declared first: members are
// destroyed in reverse order and the frame goes before its context. Queries and the trigger system
// take the address of map, so a World has to stay in place and outlive them.
struct World {
    std::unique_ptr<FrameContext> ctx;
    std::unique_ptr<Frame> frame;
    PhysicsMap2D map;
    World() {
        SimulationSettings settings;
        // The fullest scene is the crowd of the index test, with 52 entities at its end: 50 in the
        // loop, the large circle and the late mover. Raise this when a test needs more than 64.
        settings.EntityCapacity = 64;
        ctx = std::make_unique<FrameContext>(settings);
        RegisterPhysicsComponents(ctx->Components());
        RegisterPhysicsElements(ctx->Elements());
        // Statics: 0 circle at (10,0) r1 layer 4; 1 box at (0,10) 1x1 layer 16 tag 7; 2 edge along x at
        // y=-5 from -2..2 layer 11; 3 triangle near (-10,0) layer 12; 4 trigger circle at (20,0) layer 10 tag 3.
        std::vector<StaticCollider2D> s(5);
        // Each entry gives shape, position, rotation, layer, tag and trigger flag. The position in
        // this vector is the StaticIndex the tests expect in hits, so a new static belongs at the
        // end, and far enough from the others not to turn up in the existing queries.
        s[0] = {Shape2D::Circle(FP(1)), {FP(10), FP(0)}, FP::Zero, 4, 0, false};
        s[1] = {Shape2D::Box({FP(1), FP(1)}), {FP(0), FP(10)}, FP::Zero, 16, 7, false};
        s[2] = {Shape2D::Edge(FP(2)), {FP(0), FP(-5)}, FP::Zero, 11, 0, false};
        const FPVector2 tri[] = {{FP(-1), FP(-1)}, {FP(1), FP(-1)}, {FP(0), FP(1)}};
        s[3] = {Shape2D::Polygon(tri), {FP(-10), FP(0)}, FP::Zero, 12, 0, false};
        s[4] = {Shape2D::Circle(FP(2)), {FP(20), FP(0)}, FP::Zero, 10, 3, true};
        map = PhysicsMap2D(std::move(s), FP(4));
        frame = std::make_unique<Frame>(*ctx);
    }
    // Without a PhysicsBody2D the entity counts as kinematic in queries, with one as dynamic. A
    // trigger is left out of both HitSolids and HitKinematics even though it has no body.
    EntityRef Entity(FPVector2 at, Shape2D shape, std::int32_t layer, bool dynamic, bool trigger = false) {
        const EntityRef e = frame->Create();
        frame->Add(e, Transform2D{at, FP::Zero});
        PhysicsCollider2D c;
        c.Shape = shape;
        c.Layer = layer;
        c.IsTrigger = trigger;
        frame->Add(e, c);
        if (dynamic) frame->Add(e, PhysicsBody2D{});
        return e;
    }
};
// Statics keep their index (0 to 4) and entities are moved up by 100, so one list can hold both
// without a clash: static 3 gives 3, the entity with index 3 gives 103.
std::vector<std::int32_t> Ids(const std::vector<Hit2D>& hits) {
    std::vector<std::int32_t> v;
    for (const auto& h : hits) v.push_back(h.IsStatic ? h.StaticIndex : 100 + h.Entity.Index);
    return v;
}
}  // namespace

TEST(Physics2D, OverlapShapesAgainstEveryKind) {
    World w;
    Physics2D p(*w.frame, &w.map);
    const FPVector2 tri[] = {{FP(-1), FP(0)}, {FP(1), FP(0)}, {FP(0), FP(1)}};
    struct Case {
        const char* what;
        Shape2D shape;
        FPVector2 at;
        FP rotation;
        std::vector<std::int32_t> want;
    };
    // Touching counts as a hit. The thin box at x = 7 with half width 2 reaches x = 9, just where
    // the circle at 10 with radius 1 begins; turned by half pi it reaches only about 7.1. The
    // polygon's tip at 8 + 1 = 9 meets the bottom of the box in the same way. Beside the edge's
    // end at x = 2, a circle at x = 3 with radius 0.5 leaves a gap of 0.5. A circle of radius 0
    // serves as a point.
    const Case cases[] = {
        {"point inside circle", Shape2D::Circle(FP(0)), {FP(10), FP::_0_5}, FP::Zero, {0}},
        {"point just outside circle", Shape2D::Circle(FP(0)), {FP(11) + FP::Epsilon * 64, FP(0)}, FP::Zero, {}},
        {"circle touching box", Shape2D::Circle(FP(1)), {FP(0), FP(8)}, FP::Zero, {1}},
        {"circle near edge", Shape2D::Circle(FP::_0_5), {FP(1), FP(-5) + FP::FromRaw(30000)}, FP::Zero, {2}},
        {"circle beside edge end", Shape2D::Circle(FP::_0_5), {FP(3), FP(-5)}, FP::Zero, {}},
        {"box over triangle", Shape2D::Box({FP::_0_5, FP::_0_5}), {FP(-10), FP(0)}, FP::Zero, {3}},
        {"rotated box reaching the circle", Shape2D::Box({FP(2), FP::FromRaw(6554)}), {FP(7), FP(0)}, FP::Zero, {0}},
        {"rotated box turned away", Shape2D::Box({FP(2), FP::FromRaw(6554)}), {FP(7), FP(0)}, FP::PiHalf, {}},
        {"edge crossing edge", Shape2D::Edge(FP(1), {}, FP::PiHalf), {FP(0), FP(-5)}, FP::Zero, {2}},
        {"polygon touching box", Shape2D::Polygon(tri), {FP(0), FP(8)}, FP::Zero, {1}},
        {"large circle: several in map order", Shape2D::Circle(FP(11)), {FP(0), FP(0)}, FP::Zero, {0, 1, 2, 3}},
        {"trigger skipped by default", Shape2D::Circle(FP(1)), {FP(20), FP(0)}, FP::Zero, {}},
    };
    // A mask of -1 has every bit set, so it lets all layers through. The mask below has bit 16
    // alone and keeps one of the four statics that the same circle of radius 11 finds here.
    for (const auto& c : cases) EXPECT_EQ(Ids(p.Overlap(c.shape, c.at, c.rotation, -1)), c.want) << c.what;
    // Layer masks and tags.
    const auto hits = p.OverlapCircle({FP(0), FP(0)}, FP(11), 1 << 16);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Tag, 7);
    EXPECT_EQ(hits[0].Layer, 16);
    const auto trig = p.OverlapCircle({FP(20), FP(0)}, FP(1), -1, HitAll);
    ASSERT_EQ(trig.size(), 1u);
    EXPECT_TRUE(trig[0].IsTrigger);
    EXPECT_EQ(trig[0].Tag, 3);
}

// All four entities overlap the query circle at the origin and no static comes near it, so each
// result depends on the mask and the options alone. The expected lists are in order of creation.
TEST(Physics2D, EntityKindsOptionsAndOrder) {
    World w;
    const EntityRef dyn = w.Entity({FP(0), FP(0)}, Shape2D::Circle(FP(1)), 8, true);
    const EntityRef kin = w.Entity({FP(1), FP(0)}, Shape2D::Box({FP(1), FP(1)}), 8, false);
    const EntityRef trig = w.Entity({FP(-1), FP(0)}, Shape2D::Circle(FP(1)), 8, false, true);
    const EntityRef other = w.Entity({FP(0), FP(1)}, Shape2D::Circle(FP(1)), 9, true);
    Physics2D p(*w.frame, &w.map);
    auto ids = [&](std::int32_t mask, std::int32_t opt) { return Ids(p.OverlapCircle({FP(0), FP(0)}, FP::_0_5, mask, opt)); };
    EXPECT_EQ(ids(1 << 8, HitSolids), (std::vector<std::int32_t>{100 + dyn.Index, 100 + kin.Index}));
    EXPECT_EQ(ids(1 << 8, HitDynamics), (std::vector<std::int32_t>{100 + dyn.Index}));
    EXPECT_EQ(ids(1 << 8, HitKinematics), (std::vector<std::int32_t>{100 + kin.Index}));
    EXPECT_EQ(ids(1 << 8, HitAll), (std::vector<std::int32_t>{100 + dyn.Index, 100 + kin.Index, 100 + trig.Index}));
    EXPECT_EQ(ids((1 << 8) | (1 << 9), HitDynamics), (std::vector<std::int32_t>{100 + dyn.Index, 100 + other.Index}));
    EXPECT_TRUE(ids(1 << 8, HitStatics).empty());
    // The query object was made before this change and still leaves the collider out: without an
    // entity index it reads the colliders from the frame at each query.
    w.frame->Get<PhysicsCollider2D>(dyn)->Disabled = true;
    EXPECT_EQ(ids(1 << 8, HitDynamics), (std::vector<std::int32_t>{}));
}

TEST(Physics2D, CastsNearestFirstWithNormals) {
    World w;
    Physics2D p(*w.frame, &w.map);
    // A ray from the origin along +X meets the circle at x = 9.
    auto hit = p.Raycast({FP(0), FP(0)}, {FP(1), FP(0)}, FP(30), -1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->StaticIndex, 0);
    EXPECT_NEAR(hit->Point.X.RawValue, FP(9).RawValue, 32);  // fraction precision times the length
    EXPECT_NEAR(hit->Normal.X.RawValue, -65536, 8);
    // The circle begins at x = 9, one unit beyond the end of this ray.
    EXPECT_FALSE(p.Raycast({FP(0), FP(0)}, {FP(1), FP(0)}, FP(8), -1));  // too short
    // Along -X it meets the triangle; with all kinds it also lists the trigger behind the circle.
    EXPECT_EQ(p.Raycast({FP(0), FP(0)}, {FP(-1), FP(0)}, FP(30), -1)->StaticIndex, 3);
    // The order is by distance, not by map index. Over 60 units from x = -30 the ray meets the
    // triangle's slanted side at x = -10.5 (fraction 0.325), the circle at 9 (0.65) and the
    // trigger at 18 (0.8), hence 3, 0, 4.
    const auto all = p.RaycastAll({FP(-30), FP(0)}, {FP(1), FP(0)}, FP(60), -1, HitAll);
    EXPECT_EQ(Ids(all), (std::vector<std::int32_t>{3, 0, 4}));
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].Fraction, all[i].Fraction);
    // Line down onto the edge: normal points back up.
    auto down = p.Linecast({FP(0), FP(0)}, {FP(0), FP(-10)}, -1);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->StaticIndex, 2);
    // 5 of 10 units is one half, which fixed point holds exactly, so this can be compared for
    // equality. Fractions such as 0.4 or 0.8 have no exact binary form and are compared with a
    // tolerance of a few raw units.
    EXPECT_EQ(down->Fraction, FP::_0_5);
    EXPECT_EQ(down->Normal.Y, FP::One);
    // Starting inside a polygon hits it at fraction 0.
    EXPECT_EQ(p.Linecast({FP(-10), FP(0)}, {FP(-10), FP(5)}, -1)->Fraction, FP::Zero);
}

TEST(Physics2D, ShapeCasts) {
    World w;
    Physics2D p(*w.frame, &w.map);
    // A circle of radius 1 moving from x=0 by 20 toward the circle at 10 (r 1) touches at x = 8.
    auto c = p.ShapeCast(Shape2D::Circle(FP(1)), {FP(0), FP(0)}, FP::Zero, {FP(20), FP(0)}, -1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->StaticIndex, 0);
    // The fraction is the share of the translation covered when the shapes first touch. The
    // centres are then 1 + 1 = 2 apart, so the moving one is at 10 - 2 = 8, and 8 / 20 = 0.4.
    EXPECT_NEAR(c->Fraction.RawValue, (FP(8) / FP(20)).RawValue, 4);
    // Moving up toward the box (bottom at y = 9): a circle of radius 1 stops at y = 8.
    auto b = p.ShapeCast(Shape2D::Circle(FP(1)), {FP(0), FP(0)}, FP::Zero, {FP(0), FP(10)}, -1);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->StaticIndex, 1);
    EXPECT_NEAR(b->Fraction.RawValue, (FP(8) / FP(10)).RawValue, 4);
    // An edge (horizontal, half length 3) moving down onto the edge at y = -5 from y = 0.
    auto e = p.ShapeCast(Shape2D::Edge(FP(3)), {FP(0), FP(0)}, FP::Zero, {FP(0), FP(-10)}, -1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->StaticIndex, 2);
    EXPECT_EQ(e->Fraction, FP::_0_5);
    // Overlapping at the start: fraction 0. Nothing in the way: no hit. Boxes are refused.
    EXPECT_EQ(p.ShapeCast(Shape2D::Circle(FP(1)), {FP(10), FP(0)}, FP::Zero, {FP(1), FP(0)}, -1)->Fraction, FP::Zero);
    EXPECT_FALSE(p.ShapeCast(Shape2D::Circle(FP(1)), {FP(0), FP(-20)}, FP::Zero, {FP(1), FP(0)}, -1));
    EXPECT_THROW(p.ShapeCast(Shape2D::Box({FP(1), FP(1)}), {}, FP::Zero, {FP(1), FP(0)}, -1), std::invalid_argument);
}

namespace {
// Writes one line per signal, in the order the signals arrive. A static is named by its tag and an
// entity by its index; the exit signal carries no TriggerInfo2D, so it is logged by entity index
// in every case.
struct TriggerLog : SystemBase, ISignalOnTriggerEnter2D, ISignalOnTriggerStay2D, ISignalOnTriggerExit2D {
    std::vector<std::string> lines;
    void OnTriggerEnter2D(Frame&, TriggerInfo2D i) override { lines.push_back("enter " + std::to_string(i.IsStatic ? i.StaticTag : i.Other.Index)); }
    void OnTriggerStay2D(Frame&, TriggerInfo2D i) override { lines.push_back("stay " + std::to_string(i.IsStatic ? i.StaticTag : i.Other.Index)); }
    void OnTriggerExit2D(Frame&, EntityRef, EntityRef other) override { lines.push_back("exit " + std::to_string(other.Index)); }
};
// Lives outside the frame and is shared by the trigger tests. It holds a reference to the contact
// list, which has to be resolved through the frame the list was made in; WithTriggerPass clears it
// so that no reference from an earlier World is carried over.
PhysicsState2D gState;

// The world's frame runs the trigger pass (contacts kept in gState) and then the log.
TriggerLog* WithTriggerPass(World& w) {
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<PhysicsSystem2D>(&w.map, [](Frame&) { return &gState; }));
    systems.push_back(std::make_unique<TriggerLog>());
    // Taken before the vector is moved away. Moving it hands over the unique_ptrs but leaves the
    // systems where they are, so the pointer stays good for as long as the context keeps its
    // systems.
    auto* log = static_cast<TriggerLog*>(systems.back().get());
    w.ctx->SetSystems(std::move(systems));
    gState = {};
    w.frame->InitializeSystems();
    return log;
}
}  // namespace

TEST(Physics2D, TriggerEnterStayExit) {
    World w;
    TriggerLog* log = WithTriggerPass(w);
    const EntityRef trig = w.Entity({FP(0), FP(0)}, Shape2D::Circle(FP(1)), 1, false, true);
    const EntityRef mover = w.Entity({FP(0), FP(0)}, Shape2D::Circle(FP(1)), 2, true);
    w.frame->UpdateSystems();
    w.frame->UpdateSystems();
    // The radii add up to 2, so at a distance of 10 the pair is apart and the next update reports
    // the exit.
    w.frame->Get<Transform2D>(mover)->Position = {FP(10), FP(0)};
    w.frame->UpdateSystems();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter " + std::to_string(mover.Index), "stay " + std::to_string(mover.Index),
                                                    "exit " + std::to_string(mover.Index)}));
    // Forgetting contacts reports the next contact as new.
    log->lines.clear();
    w.frame->Get<Transform2D>(mover)->Position = {FP(0), FP(0)};
    w.frame->UpdateSystems();
    // Called between two updates in which the mover stays inside. The second would otherwise log
    // "stay"; with the contact forgotten it logs "enter" again, and the reset itself logs no exit.
    PhysicsSystem2D::ResetContacts(*w.frame, gState, trig);
    w.frame->UpdateSystems();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter " + std::to_string(mover.Index), "enter " + std::to_string(mover.Index)}));
}

TEST(Physics2D, TriggerContactsFoundInAnyListOrder) {
    // Two triggers over one mover: the remembered contacts are found whether the stored list keeps
    // the pass's trigger order or not (a restored frame may hold any order).
    World w;
    TriggerLog* log = WithTriggerPass(w);
    w.Entity({FP(0), FP(0)}, Shape2D::Circle(FP(1)), 1, false, true);
    w.Entity({FP(1), FP(0)}, Shape2D::Circle(FP(1)), 1, false, true);
    const EntityRef mover = w.Entity({FP(0), FP(0)}, Shape2D::Circle(FP(1)), 2, true);
    const EntityRef other = w.Entity({FP(30), FP(0)}, Shape2D::Circle(FP(1)), 2, true);
    const std::string m = std::to_string(mover.Index), o = std::to_string(other.Index);
    // The mover is 0 and 1 away from the two triggers, both less than the radii's sum of 2, so it
    // enters both. The other entity at x = 30 touches neither.
    w.frame->UpdateSystems();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter " + m, "enter " + m}));
    for (bool reversed : {false, true}) {
        log->lines.clear();
        // Resolved anew in each round, because an update has run since the last one. The swap
        // changes the stored list itself, which the next update then reads as its remembered
        // contacts.
        HeapList<TriggerContact2D> list;
        ASSERT_TRUE(w.frame->TryResolveList(ListPtr<TriggerContact2D>{gState.TriggerContacts}, list));
        ASSERT_EQ(list.Count(), 2);
        if (reversed) std::swap(list[0], list[1]);
        w.frame->UpdateSystems();
        EXPECT_EQ(log->lines, (std::vector<std::string>{"stay " + m, "stay " + m})) << reversed;
    }
    // The other mover comes into the second trigger as the first leaves both.
    log->lines.clear();
    HeapList<TriggerContact2D> list;
    ASSERT_TRUE(w.frame->TryResolveList(ListPtr<TriggerContact2D>{gState.TriggerContacts}, list));
    std::swap(list[0], list[1]);
    w.frame->Get<Transform2D>(mover)->Position = {FP(-30), FP(0)};
    // At x = 2.5 the entity is 2.5 from the first trigger and 1.5 from the second, so with a reach
    // of 2 it enters the second one only. The expected log also fixes that this enter comes before
    // the exits, even that of the first trigger.
    w.frame->Get<Transform2D>(other)->Position = {FP(5) / FP(2), FP(0)};
    w.frame->UpdateSystems();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter " + o, "exit " + m, "exit " + m}));
}

TEST(Physics2D, DynamicPolygonsTravelWithTheFrame) {
    World w;
    // A 180-degree fan of radius 5 opening around +Y: 14 vertices.
    std::vector<FPVector2> fan{{FP(0), FP(0)}};
    // Thirteen rim points from -90 to 90 degrees in steps of 15, after the centre. One degree is
    // 65536 raw units. The points run counterclockwise: i = 0 gives (5, 0), i = 6 gives (0, 5) and
    // i = 12 gives (-5, 0).
    for (int i = 0; i <= 12; ++i) {
        const FP theta = FP::FromRaw(-90 * 65536 + i * 15 * 65536) * FP::Deg2Rad / FP::One;
        fan.push_back(FPVector2{-FPMath::Sin(theta), FPMath::Cos(theta)} * FP(5));
    }
    // Copied before the polygon is added, so that copying it back at the end shows the polygon
    // disappear.
    Frame before(*w.ctx);
    before.CopyFrom(*w.frame);
    const AssetRef arc = w.frame->AddDynamicPolygon("ArcPolygons/180/5", fan);
    ASSERT_TRUE(arc.IsValid());
    EXPECT_EQ(w.frame->AddDynamicPolygon("ArcPolygons/180/5", fan), arc);  // kept, not duplicated
    EXPECT_EQ(w.frame->DynamicAssetCount(), 1);
    // Two points make no polygon: the answer is an invalid reference, not an exception.
    EXPECT_FALSE(w.frame->AddDynamicPolygon("too/few", std::span(fan.data(), 2)).IsValid());
    const EntityRef ahead = w.Entity({FP(0), FP(4)}, Shape2D::Circle(FP::_0_5), 8, true);
    const EntityRef behind = w.Entity({FP(0), FP(-4)}, Shape2D::Circle(FP::_0_5), 8, true);
    Physics2D p(*w.frame, &w.map);
    const auto hits = p.Overlap(Shape2D::PolygonRef(arc), {FP(0), FP(0)}, FP::Zero, 1 << 8, HitDynamics);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Entity, ahead);
    // Turned by pi the fan opens around -Y.
    const auto turned = p.Overlap(Shape2D::PolygonRef(arc), {FP(0), FP(0)}, FP::Pi, 1 << 8, HitDynamics);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].Entity, behind);
    // The polygon is frame state: a snapshot keeps it, rolling back to an older frame drops it.
    Frame restored(*w.ctx);
    ASSERT_TRUE(restored.Restore(w.frame->Snapshot()));
    std::vector<FPVector2> back;
    ASSERT_TRUE(restored.GetDynamicPolygon(arc, back));
    EXPECT_EQ(back, fan);
    w.frame->CopyFrom(before);
    EXPECT_FALSE(w.frame->FindDynamicPolygon("ArcPolygons/180/5").IsValid());
}

TEST(Physics2D, EntityIndexGivesTheSameHitsAsTheFullPass) {
    // A scattered crowd of every shape, kind and layer; queries of every kind compared with and
    // without the entity index.
    World w;
    // The fixed seed gives the same crowd and the same queries on every run, so the q printed with
    // a failure can be reproduced.
    RNGSession rng(99);
    const FPVector2 quad[] = {{FP(-1), FP(-1)}, {FP(1), FP(-1)}, {FP(1), FP(1)}, {FP(-1), FP(1)}};
    for (int i = 0; i < 50; ++i) {
        const FPVector2 at{rng.Next(FP(-40), FP(40)), rng.Next(FP(-40), FP(40))};
        // Shape and kind both follow from i: circles and edges have even i and are dynamic, boxes
        // and polygons have odd i and are kinematic. Layer and trigger flag run on cycles of 3 and
        // 7, so they mix with every shape.
        const int kind = i % 4;
        const Shape2D shape = kind == 0   ? Shape2D::Circle(rng.Next(FP(0), FP(3)))
                              : kind == 1 ? Shape2D::Box({FP(2), FP(1)}, {FP(1), FP(0)}, FP::FromRaw(i * 5000))
                              : kind == 2 ? Shape2D::Edge(FP(3), {}, FP::FromRaw(i * 7000))
                                          : Shape2D::Polygon(quad, {}, FP::FromRaw(i * 3000));
        w.Entity(at, shape, i % 3 == 0 ? 8 : 16, i % 2 == 0, i % 7 == 0);
    }
    // With a diameter of 60 it spans about 15 cells of size 4, and still has to be listed once,
    // and in its usual place, by each query that touches it.
    w.Entity({FP(0), FP(0)}, Shape2D::Circle(FP(30)), 8, false);  // one larger than many cells
    Physics2D plain(*w.frame, &w.map), indexed(*w.frame, &w.map);
    indexed.IndexEntities(FP(4));
    ASSERT_TRUE(indexed.HasEntityIndex());
    for (int q = 0; q < 200; ++q) {
        const FPVector2 at{rng.Next(FP(-50), FP(50)), rng.Next(FP(-50), FP(50))};
        const FPVector2 to = at + FPVector2{rng.Next(FP(-30), FP(30)), rng.Next(FP(-30), FP(30))};
        // The mask changes in a cycle of 3 and the options in a cycle of 2, so six queries in a
        // row cover every pairing.
        const std::int32_t mask = q % 3 == 0 ? -1 : (q % 3 == 1 ? 1 << 8 : 1 << 16);
        const std::int32_t options = q % 2 == 0 ? HitAll : HitSolids;
        const FP r = rng.Next(FP(0), FP(6));
        ASSERT_EQ(Ids(plain.OverlapCircle(at, r, mask, options)), Ids(indexed.OverlapCircle(at, r, mask, options))) << q;
        ASSERT_EQ(Ids(plain.OverlapBox(at, {r, FP(2)}, FP::FromRaw(q * 999), mask, options)),
                  Ids(indexed.OverlapBox(at, {r, FP(2)}, FP::FromRaw(q * 999), mask, options)))
            << q;
        ASSERT_EQ(Ids(plain.LinecastAll(at, to, mask, options)), Ids(indexed.LinecastAll(at, to, mask, options))) << q;
        const auto a = plain.ShapeCast(Shape2D::Circle(FP::One), at, FP::Zero, to - at, mask, options);
        const auto b = indexed.ShapeCast(Shape2D::Circle(FP::One), at, FP::Zero, to - at, mask, options);
        ASSERT_EQ(a.has_value(), b.has_value()) << q;
        // Both casts may find nothing. The assertion before has shown that they agree on that, so
        // checking a is enough to read b as well.
        if (a) {
            ASSERT_EQ(Ids({*a}), Ids({*b})) << q;
        }
    }
    // The index holds the colliders where they were: a moved entity is found again once the
    // index is rebuilt (or dropped).
    const EntityRef mover = w.Entity({FP(100), FP(100)}, Shape2D::Circle(FP(1)), 8, true);
    EXPECT_EQ(indexed.OverlapCircle({FP(100), FP(100)}, FP(1), -1, HitAll).size(), 0u);
    indexed.IndexEntities(FP(4));
    EXPECT_EQ(Ids(indexed.OverlapCircle({FP(100), FP(100)}, FP(1), -1, HitAll)), (std::vector<std::int32_t>{100 + mover.Index}));
    w.frame->Destroy(mover);
    w.frame->CommitDestroys();
    // The index has not been rebuilt since the entity was destroyed, so an entry left in it must
    // not be reported as a hit.
    EXPECT_EQ(indexed.OverlapCircle({FP(100), FP(100)}, FP(1), -1, HitAll).size(), 0u);  // gone entities are never hits
    indexed.DropEntityIndex();
    EXPECT_FALSE(indexed.HasEntityIndex());
}
