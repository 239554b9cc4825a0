// The frame's own physics world: its entity index follows every change the frame can see, so its
// queries equal a full scan at any point of a tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/tests/AllocationCounter.h"

using namespace lockstep;

namespace {

// One populated frame shared by a test. ctx is declared before frame, so it is destroyed after the
// frame that was built on it.
struct Crowd {
    std::unique_ptr<FrameContext> ctx;
    std::unique_ptr<Frame> frame;
    PhysicsMap2D map;
    std::vector<EntityRef> entities;
    explicit Crowd(std::int32_t capacity = 256) {
        SimulationSettings settings;
        settings.EntityCapacity = capacity;
        // Components and elements are registered on the context before the Frame is built from it
        // and before any entity is added.
        ctx = std::make_unique<FrameContext>(settings);
        RegisterPhysicsComponents(ctx->Components());
        RegisterPhysicsElements(ctx->Elements());
        std::vector<StaticCollider2D> s(3);
        s[0] = {Shape2D::Circle(FP(2)), {FP(5), FP(5)}, FP::Zero, 4, 0, false};
        s[1] = {Shape2D::Box({FP(3), FP(1)}), {FP(-10), FP(0)}, FP::Zero, 5, 2, false};
        s[2] = {Shape2D::Circle(FP(4)), {FP(20), FP(-20)}, FP::Zero, 6, 3, true};
        map = PhysicsMap2D(std::move(s), FP(4));
        frame = std::make_unique<Frame>(*ctx);
        // The fixed seed gives the same crowd on each run, and the braces make x draw before y.
        // Positions fall within 40 units of the origin on both axes.
        RNGSession rng(5);
        for (int i = 0; i < 60; ++i) entities.push_back(Add({rng.Next(FP(-40), FP(40)), rng.Next(FP(-40), FP(40))}, i));
    }
    // The number i alone decides the shape, layer, trigger flag and body, so a test can ask for a
    // known kind. For example i = 22 gives a 2 by 1 box on layer 8 that is a trigger and has a
    // body, while i = 3 gives a circle on layer 9 with neither.
    EntityRef Add(FPVector2 at, int i) {
        const EntityRef e = frame->Create();
        frame->Add(e, Transform2D{at, FP::FromRaw(i * 4001)});
        PhysicsCollider2D c;
        c.Shape = i % 3 == 0 ? Shape2D::Circle(FP(1) + FP::FromRaw(i * 1000)) : (i % 3 == 1 ? Shape2D::Box({FP(2), FP(1)}) : Shape2D::Edge(FP(2)));
        // Splitting the layers by parity lets a query with mask 1 << 8 tell half of the crowd from
        // the other half.
        c.Layer = i % 2 == 0 ? 8 : 9;
        c.IsTrigger = i % 11 == 0;
        frame->Add(e, c);
        // Only even numbers get a body, so a filter over Transform2D and PhysicsBody2D passes over
        // the odd ones.
        if (i % 2 == 0) frame->Add(e, PhysicsBody2D{});
        return e;
    }
};

// Hits as comparable text: kind, index, and for casts the fraction and point.
std::string Text(const std::vector<Hit2D>& hits, bool cast = false) {
    // Hits are written in the order they arrive, so two equal texts mean the same hits in the same
    // order. Static hits 1 and 2 read "s1 s2 ".
    std::string t;
    for (const Hit2D& h : hits) {
        t += h.IsStatic ? "s" + std::to_string(h.StaticIndex) : "e" + h.Entity.ToString();
        if (cast) t += "@" + h.Fraction.ToString() + "," + h.Point.X.ToString() + "," + h.Point.Y.ToString();
        t += " ";
    }
    return t;
}

// Every query of the frame's world against a full scan of the same frame, at probes over the area.
void ExpectSameAsFullScan(Crowd& c, const std::string& what) {
    // The ASSERT macros below return from this function only. A caller's loop goes on to its next
    // case after a mismatch here.
    Physics2D& world = c.frame->Physics(&c.map);
    Physics2D full(*c.frame, &c.map);
    // Without this check the comparison could end up testing one index against another instead of
    // against a scan.
    ASSERT_FALSE(full.HasEntityIndex());
    std::vector<Hit2D> buffer;
    // Nine steps each way make 81 probes. They reach 60 units out, past the 40 units in which the
    // crowd starts, so sparse and empty ground is probed too.
    for (int x = -60; x <= 60; x += 15)
        for (int y = -60; y <= 60; y += 15) {
            const FPVector2 at{FP(x), FP(y)};
            const std::string where = what + " at " + std::to_string(x) + "," + std::to_string(y);
            ASSERT_EQ(Text(world.OverlapCircle(at, FP(9), -1, HitAll)), Text(full.OverlapCircle(at, FP(9), -1, HitAll))) << where;
            // This query differs from the circle above on purpose: it masks one layer, leaves out
            // triggers through HitSolids, turns the box a little with x, and refills the same
            // buffer at each probe.
            world.OverlapBox(at, {FP(6), FP(3)}, FP::FromRaw(x * 100), 1 << 8, HitSolids, buffer);
            ASSERT_EQ(Text(buffer), Text(full.OverlapBox(at, {FP(6), FP(3)}, FP::FromRaw(x * 100), 1 << 8, HitSolids))) << where;
            const FPVector2 to = at + FPVector2{FP(25), FP(-12)};
            ASSERT_EQ(Text(world.LinecastAll(at, to, -1, HitAll), true), Text(full.LinecastAll(at, to, -1, HitAll), true)) << where;
            // A cast may find nothing, which is compared as "-", so a hit on one side and a miss
            // on the other also fails.
            const auto a = world.ShapeCast(Shape2D::Circle(FP(1)), at, FP::Zero, to - at, -1, HitSolids);
            const auto b = full.ShapeCast(Shape2D::Circle(FP(1)), at, FP::Zero, to - at, -1, HitSolids);
            ASSERT_EQ(a ? Text({*a}, true) : "-", b ? Text({*b}, true) : "-") << where;
        }
}

}  // namespace

// The cases run in table order on a single Crowd, each starting from what the ones before it left.
// Entity 9 loses its collider and then gets one back; entity 11 is destroyed, committed and then
// replaced. Moving or dropping an entry can therefore change what later entries test.
TEST(PhysicsWorld, MoveThenQueryGivesTheFullScanAtAnyPointOfATick) {
    struct Case {
        const char* what;
        std::function<void(Crowd&)> change;
    };
    const Case cases[] = {
        {"Set of a transform", [](Crowd& c) { c.frame->Set(c.entities[3], Transform2D{{FP(50), FP(50)}, FP::Zero}); }},
        {"write through Get", [](Crowd& c) { c.frame->Get<Transform2D>(c.entities[4])->Position = {FP(-55), FP(30)}; }},
        {"write through TryGet", [](Crowd& c) { c.frame->TryGet<Transform2D>(c.entities[5])->Position = {FP(0), FP(0)}; }},
        {"collider grown through its pointer", [](Crowd& c) { c.frame->Get<PhysicsCollider2D>(c.entities[6])->Shape = Shape2D::Circle(FP(12)); }},
        {"collider made huge (many cells)", [](Crowd& c) { c.frame->Get<PhysicsCollider2D>(c.entities[7])->Shape = Shape2D::Circle(FP(45)); }},
        {"huge collider shrunk again", [](Crowd& c) { c.frame->Get<PhysicsCollider2D>(c.entities[7])->Shape = Shape2D::Circle(FP(1)); }},
        {"moved far outside the area", [](Crowd& c) { c.frame->Get<Transform2D>(c.entities[8])->Position = {FP(5000), FP(-5000)}; }},
        {"back from far away", [](Crowd& c) { c.frame->Get<Transform2D>(c.entities[8])->Position = {FP(1), FP(-1)}; }},
        {"collider removed", [](Crowd& c) { c.frame->Remove<PhysicsCollider2D>(c.entities[9]); }},
        {"collider added back", [](Crowd& c) {
             PhysicsCollider2D col;
             col.Shape = Shape2D::Circle(FP(3));
             // Entity 9 started on layer 9 because its number is odd. Coming back on layer 8, it
             // now also matches the mask of the box query.
             col.Layer = 8;
             c.frame->Add(c.entities[9], col);
         }},
        {"transform removed", [](Crowd& c) { c.frame->Remove<Transform2D>(c.entities[10]); }},
        {"destroy pending", [](Crowd& c) { c.frame->Destroy(c.entities[11]); }},
        {"destroys committed", [](Crowd& c) { c.frame->CommitDestroys(); }},
        {"new entity in the freed slot", [](Crowd& c) { c.entities[11] = c.Add({FP(-30), FP(-30)}, 3); }},
        {"a mover pass over a filter", [](Crowd& c) {
             // The writes go through the pointers the filter hands out, with no Set or Get call.
             // Entity 10 has a body but lost its transform earlier, so it is not visited.
             c.frame->Filter<Transform2D, PhysicsBody2D>().Each([](EntityRef, Transform2D* t, PhysicsBody2D*) { t->Position.X += FP(3); });
         }},
        {"the iterator form, left early", [](Crowd& c) {
             auto filter = c.frame->FilterWithoutCulling<Transform2D>();
             EntityRef en;
             Transform2D* t = nullptr;
             // k is tested before Next is called, so the loop stops without a sixth Next and t
             // still points at the fifth transform. That one ends 14 lower in Y, the four before
             // it 7 lower.
             for (int k = 0; k < 5 && filter.Next(en, t); ++k) t->Position.Y -= FP(7);
             t->Position.Y -= FP(7);  // the last one written after the loop: marked when the filter ends
         }},
        {"query inside a filter, then the write", [](Crowd& c) {
             // The world is fetched once, before the pass, and queried while the filter is still
             // running.
             Physics2D& world = c.frame->Physics(&c.map);
             Physics2D full(*c.frame, &c.map);
             c.frame->Filter<Transform2D, PhysicsCollider2D>().Each([&](EntityRef, Transform2D* t, PhysicsCollider2D*) {
                 // From the second callback on, this query has to see the moves made by the
                 // earlier callbacks of the same pass. A failed ASSERT leaves only this callback,
                 // and the pass continues.
                 ASSERT_EQ(Text(world.OverlapCircle(t->Position, FP(5), -1, HitAll)), Text(full.OverlapCircle(t->Position, FP(5), -1, HitAll)));
                 // The write follows the query on purpose, so the index is already in use when the
                 // transform changes.
                 t->Position = t->Position + FPVector2{FP(2), FP(1)};
             });
         }},
        {"a held pointer written after a query, then MarkMoved", [](Crowd& c) {
             // The pointer is taken before the query and written after it, so fetching it cannot
             // announce the new position. MarkMoved does that instead.
             Transform2D* t = c.frame->Get<Transform2D>(c.entities[12]);
             (void)c.frame->Physics(&c.map).OverlapCircle({FP(0), FP(0)}, FP(1), -1);
             t->Position = {FP(33), FP(-33)};
             c.frame->MarkMoved(c.entities[12]);
         }},
        {"CopyFrom another frame", [](Crowd& c) {
             // The changes are made in a second frame on the same context, so they reach the
             // tested frame only through CopyFrom. The second frame is gone by the time the
             // comparison runs.
             Frame other(*c.ctx);
             other.CopyFrom(*c.frame);
             other.Get<Transform2D>(c.entities[13])->Position = {FP(-44), FP(44)};
             other.Destroy(c.entities[14]);
             other.CommitDestroys();
             c.frame->CopyFrom(other);
         }},
        {"most parked far off the field", [](Crowd& c) {
             // Forty entities are stacked on a single point, far from every probe of the regular
             // comparison; the next case queries that point itself.
             for (std::size_t i = 20; i < 60; ++i)
                 if (auto* t = c.frame->TryGet<Transform2D>(c.entities[i])) t->Position = {FP(-10000), FP(-10000)};
         }},
        {"queried where they are parked", [](Crowd& c) {
             Physics2D& world = c.frame->Physics(&c.map);
             Physics2D full(*c.frame, &c.map);
             const FPVector2 at{FP(-10000), FP(-10000)};
             ASSERT_EQ(Text(world.OverlapCircle(at, FP(3), -1, HitAll)), Text(full.OverlapCircle(at, FP(3), -1, HitAll)));
             // Two empty results would also compare equal, so this proves that the parked entities
             // are really found.
             ASSERT_FALSE(world.OverlapCircle(at, FP(3), -1, HitAll).empty());
         }},
        {"brought back from the parking place", [](Crowd& c) {
             // Only the even entries return, spread from x = -20 to x = 18 at y = 7, while the odd
             // ones stay parked. The cast comes before the subtraction because an unsigned 20 - 40
             // would wrap.
             for (std::size_t i = 20; i < 60; i += 2)
                 if (auto* t = c.frame->TryGet<Transform2D>(c.entities[i])) t->Position = {FP(static_cast<int>(i) - 40), FP(7)};
         }},
        {"Restore of a snapshot", [](Crowd& c) {
             Frame other(*c.ctx);
             other.CopyFrom(*c.frame);
             other.Get<Transform2D>(c.entities[15])->Position = {FP(22), FP(22)};
             // Entity 15 was moved in the other frame only, so its new position arrives here
             // through the snapshot.
             ASSERT_TRUE(c.frame->Restore(other.Snapshot()));
         }},
    };
    Crowd c;
    ExpectSameAsFullScan(c, "first query");
    // The count covers the 60 entities and not the map's three static colliders.
    EXPECT_EQ(c.frame->Physics(&c.map).IndexedEntityCount(), 60);
    for (const Case& k : cases) {
        k.change(c);
        ExpectSameAsFullScan(c, k.what);
    }
}

TEST(PhysicsWorld, RandomChangesBetweenQueries) {
    Crowd c;
    RNGSession rng(17);
    // Both worlds are kept through all 400 steps, so they must follow creations, destroys and
    // edits without being fetched or built again.
    Physics2D& world = c.frame->Physics(&c.map);
    Physics2D full(*c.frame, &c.map);
    for (int step = 0; step < 400; ++step) {
        // The upper bound is exclusive, so size() is a valid limit. Destroyed entities stay in the
        // list, which is why the edits below test for null or call Exists.
        const EntityRef e = c.entities[static_cast<std::size_t>(rng.Next(0, static_cast<std::int32_t>(c.entities.size())))];
        // Draws run from 0 to 5, and 5 lands in default.
        switch (rng.Next(0, 6)) {
            case 0:
                if (auto* t = c.frame->TryGet<Transform2D>(e)) t->Position = {rng.Next(FP(-70), FP(70)), rng.Next(FP(-70), FP(70))};
                break;
            case 1:
                // Shifts of at most 2 units per axis, in contrast to case 0, which can jump across
                // the whole area.
                if (auto* t = c.frame->TryGet<Transform2D>(e)) t->Position = t->Position + FPVector2{rng.Next(FP(-2), FP(2)), rng.Next(FP(-2), FP(2))};
                break;
            case 2:
                if (auto* col = c.frame->TryGet<PhysicsCollider2D>(e)) col->Shape = Shape2D::Circle(rng.Next(FP(0), FP(20)));
                break;
            case 3:
                if (c.frame->Exists(e)) {
                    c.frame->Destroy(e);
                    // Committing on a coin flip leaves some destroys pending while the queries of
                    // this and later steps run.
                    if (rng.NextBool()) c.frame->CommitDestroys();
                }
                break;
            // The step number picks the new entity's shape and layer. About 67 additions are
            // expected on top of the first 60, against a capacity of 256.
            case 4: c.entities.push_back(c.Add({rng.Next(FP(-50), FP(50)), rng.Next(FP(-50), FP(50))}, step)); break;
            default: c.frame->Set(e, Transform2D{{rng.Next(FP(-60), FP(60)), FP(0)}, FP::Zero}); break;
        }
        const FPVector2 at{rng.Next(FP(-60), FP(60)), rng.Next(FP(-60), FP(60))};
        const FP r = rng.Next(FP(0), FP(15));
        ASSERT_EQ(Text(world.OverlapCircle(at, r, -1, HitAll)), Text(full.OverlapCircle(at, r, -1, HitAll))) << step;
        const FPVector2 to = at + FPVector2{rng.Next(FP(-40), FP(40)), rng.Next(FP(-40), FP(40))};
        const auto a = world.Raycast(at, to - at, FP(30), -1, HitAll);
        const auto b = full.Raycast(at, to - at, FP(30), -1, HitAll);
        ASSERT_EQ(a ? Text({*a}, true) : "-", b ? Text({*b}, true) : "-") << step;
    }
}

TEST(PhysicsWorld, BufferAndVisitorFormsMatchTheVectorForm) {
    Crowd c;
    Physics2D& world = c.frame->Physics(&c.map);
    const FPVector2 at{FP(0), FP(0)};
    const auto all = world.OverlapCircle(at, FP(30), -1, HitAll);
    // The early stop below reads all[0] and all[1] and needs further hits left to skip.
    ASSERT_GT(all.size(), 5u);
    std::vector<Hit2D> buffer(3);  // cleared first
    world.OverlapCircle(at, FP(30), -1, HitAll, buffer);
    EXPECT_EQ(Text(buffer), Text(all));
    std::vector<Hit2D> visited;
    // A visitor that returns nothing cannot stop the query, which then reports true for having run
    // to its end.
    EXPECT_TRUE(world.OverlapCircle(at, FP(30), -1, HitAll, [&](const Hit2D& h) { visited.push_back(h); }));
    EXPECT_EQ(Text(visited), Text(all));
    // A visitor returning false stops the query after that hit.
    visited.clear();
    EXPECT_FALSE(world.OverlapCircle(at, FP(30), -1, HitAll, [&](const Hit2D& h) {
        visited.push_back(h);
        // The first hit makes the size 1 and returns true; the second makes it 2 and returns
        // false, so exactly two hits are kept.
        return visited.size() < 2;
    }));
    EXPECT_EQ(Text(visited), Text({all[0], all[1]}));
    EXPECT_TRUE(world.OverlapAny(Shape2D::Circle(FP(30)), at, FP::Zero, -1, HitAll));
    EXPECT_FALSE(world.OverlapAny(Shape2D::Circle(FP(1)), {FP(900), FP(900)}, FP::Zero, -1, HitAll));
    // A query inside a visitor (a raycast towards each hit) leaves the outer query intact.
    visited.clear();
    int inner = 0;
    world.OverlapCircle(at, FP(30), -1, HitAll, [&](const Hit2D& h) {
        visited.push_back(h);
        const FPVector2 target = h.IsStatic ? c.map.Colliders()[static_cast<std::size_t>(h.StaticIndex)].Position : c.frame->Get<Transform2D>(h.Entity)->Position;
        // The inner linecast runs on the same world while the outer query is still delivering
        // hits, so the two must not share result storage.
        if (world.Linecast(at, target, -1, HitAll)) ++inner;
    });
    EXPECT_EQ(Text(visited), Text(all));
    // Shows that nested queries did run and hit something; otherwise the comparison above would
    // prove little.
    EXPECT_GT(inner, 0);
    std::vector<Hit2D> cast;
    world.RaycastAll(at, {FP(1), FP(1)}, FP(60), -1, HitAll, cast);
    EXPECT_EQ(Text(cast, true), Text(world.RaycastAll(at, {FP(1), FP(1)}, FP(60), -1, HitAll), true));
    // The explicit kind of world ignores nothing of the old API.
    Physics2D explicitWorld(*c.frame, &c.map);
    // Built directly, not fetched from the frame, this world gets its index by this call. The
    // frame has not changed since all was taken, so the results are comparable.
    explicitWorld.IndexEntities();
    EXPECT_EQ(Text(explicitWorld.OverlapCircle(at, FP(30), -1, HitAll)), Text(all));
}

TEST(PhysicsWorld, QueriesAllocateNothingOnceWarm) {
    Crowd c;
    // With the map set on the context, Physics() needs no argument.
    c.ctx->SetPhysicsMap(&c.map);
    Physics2D& world = c.frame->Physics();
    EXPECT_EQ(world.Map(), &c.map);
    std::vector<Hit2D> buffer;
    // Room is reserved up front so that growth of the caller's own buffer is not counted.
    buffer.reserve(256);
    auto round = [&] {
        // Moving an entity in each round keeps the cost of updating the index inside the
        // measurement.
        c.frame->Get<Transform2D>(c.entities[1])->Position.X += FP(1);  // one move per query
        world.OverlapCircle({FP(0), FP(0)}, FP(20), -1, HitAll, buffer);
        world.LinecastAll({FP(-50), FP(0)}, {FP(50), FP(3)}, -1, HitAll, buffer);
        (void)world.Raycast({FP(-50), FP(0)}, {FP(1), FP(0)}, FP(100), -1, HitAll);
        (void)world.OverlapAny(Shape2D::Circle(FP(3)), {FP(5), FP(5)}, FP::Zero, -1, HitAll);
    };
    for (int i = 0; i < 3; ++i) round();
    // Counting starts after three warm-up rounds, so only the 20 rounds below are measured.
    const AllocationCount count;
    for (int i = 0; i < 20; ++i) round();
    EXPECT_EQ(count.Allocations(), 0);
}

TEST(PhysicsWorld, DebugBuildsReportAPointerWrittenAfterAQuery) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check runs in debug builds";
#else
    Crowd c;
    Physics2D& world = c.frame->Physics(&c.map);
    // Taken before the first query and written after it, this pointer leaves the frame with no
    // sign of the move.
    Transform2D* t = c.frame->Get<Transform2D>(c.entities[0]);
    (void)world.OverlapCircle({FP(0), FP(0)}, FP(1), -1);
    t->Position = {FP(300), FP(300)};  // the frame cannot see this write
    // The capture must exist before the second query, which is the one expected to log. Only the
    // message is checked, not the hits.
    rk::LogCapture log;
    (void)world.OverlapCircle({FP(300), FP(300)}, FP(2), -1, HitAll);
    EXPECT_TRUE(log.Contains("moved without the frame seeing it")) << c.entities[0].ToString();
#endif
}
