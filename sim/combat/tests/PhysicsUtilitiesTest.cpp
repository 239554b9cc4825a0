#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/tests/CombatFixture.h"

namespace physics_utilities_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;

TEST(PhysicsUtilities, SkillOverlapShapeQueriesTheMapAndTheEntities) {
    combattest::Match m;  // the map's wall box (layer 11) is at (5, 5)
    const EntityRef near = m.Body(V(4, 3), 8);
    const EntityRef other = m.Body(V(6, 3), 16);
    m.Body(V(-20, -20), 8);  // far away
    const auto shape = lockstep::Shape2D::Circle(FP(3));
    const auto all = Sim::Utilities::SkillOverlapShape(m.f(), V(5, 3), FP::Zero, shape, (1 << 8) | (1 << 11) | (1 << 16), lockstep::HitSolids);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0].IsStatic);  // statics first, then entities by index
    EXPECT_EQ(all[0].Layer, 11);
    EXPECT_EQ(all[1].Entity, near);
    EXPECT_EQ(all[2].Entity, other);
    // The mask and the options are the caller's.
    const auto entitiesOnly = Sim::Utilities::SkillOverlapShape(m.f(), V(5, 3), FP::Zero, shape, -1, lockstep::HitKinematics);
    ASSERT_EQ(entitiesOnly.size(), 2u);
    const auto layer16 = Sim::Utilities::SkillOverlapShape(m.f(), V(5, 3), FP::Zero, shape, 1 << 16, lockstep::HitSolids);
    ASSERT_EQ(layer16.size(), 1u);
    EXPECT_EQ(layer16[0].Entity, other);
    // Without the match's map in the database the query cannot be answered.
    m.f().Global()->Map = lockstep::AssetRef(12345);
    EXPECT_THROW(Sim::Utilities::SkillOverlapShape(m.f(), V(5, 3), FP::Zero, shape, -1, lockstep::HitSolids), std::logic_error);
}

// The buffer and visitor forms give the vector form's hits in its order, on the frame's one world,
// which follows a body moved through the frame between two queries of a tick.
TEST(PhysicsUtilities, SkillOverlapShapeFormsAgreeAndFollowMoves) {
    combattest::Match m;
    const EntityRef a = m.Body(V(4, 3), 8);
    const EntityRef b = m.Body(V(6, 3), 16);
    const EntityRef far = m.Body(V(-20, -20), 8);
    const auto shape = lockstep::Shape2D::Circle(FP(3));
    const auto ids = [](const std::vector<lockstep::Hit2D>& hits) {
        std::vector<std::int64_t> out;
        for (const auto& h : hits) out.push_back(h.IsStatic ? -1 - h.StaticIndex : h.Entity.Index);
        return out;
    };
    std::vector<lockstep::Hit2D> buffer(7);  // stale contents are cleared
    for (int step = 0; step < 3; ++step) {
        if (step == 1) m.f().Get<lockstep::Transform2D>(far)->Position = V(5, 2);  // far joins the query's area
        if (step == 2) m.f().Remove<lockstep::PhysicsCollider2D>(a);
        const auto byValue = Sim::Utilities::SkillOverlapShape(m.f(), V(5, 3), FP::Zero, shape, -1, lockstep::HitAll);
        Sim::Utilities::SkillOverlapShape(m.f(), V(5, 3), FP::Zero, shape, -1, lockstep::HitAll, buffer);
        std::vector<lockstep::Hit2D> visited;
        EXPECT_TRUE(Sim::Utilities::SkillOverlapShape(m.f(), V(5, 3), FP::Zero, shape, -1, lockstep::HitAll,
                                                      [&](const lockstep::Hit2D& h) { visited.push_back(h); }));
        EXPECT_EQ(ids(buffer), ids(byValue)) << "step " << step;
        EXPECT_EQ(ids(visited), ids(byValue)) << "step " << step;
        const std::vector<std::vector<std::int64_t>> expected{{-1, a.Index, b.Index}, {-1, a.Index, b.Index, far.Index}, {-1, b.Index, far.Index}};
        EXPECT_EQ(ids(byValue), expected[static_cast<std::size_t>(step)]) << "step " << step;
    }
    // A visitor that answers false stops the query at that hit.
    int calls = 0;
    EXPECT_FALSE(Sim::Utilities::SkillOverlapShape(m.f(), V(5, 3), FP::Zero, shape, -1, lockstep::HitAll, [&](const lockstep::Hit2D&) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(m.f().Physics().IsFrameWorld());
}

TEST(PhysicsUtilities, ObstaclesAreStaticWallsAndObstacleColliders) {
    struct Case {
        bool isStatic;
        std::int32_t layer;
        bool obstacle;
    };
    const std::vector<Case> cases{
        {true, 11, true},  {true, 12, true},  {true, 13, true},  {true, 16, true},
        {true, 10, false}, {true, 14, false}, {true, 4, false},  {true, 0, false},  {true, 31, false},
        {false, 11, false}, {false, 16, false},                   // an entity on a wall layer is no wall
        {true, -1, false}, {true, 32, false}, {true, 1000, false},  // no such layer
    };
    for (const Case& c : cases) {
        lockstep::TriggerInfo2D info;
        info.IsStatic = c.isStatic;
        info.StaticLayer = c.layer;
        EXPECT_EQ(Sim::Utilities::CheckObstaclesFromTriggerInfo(info), c.obstacle) << c.isStatic << " layer " << c.layer;
    }
}

TEST(PhysicsUtilities, HitWalkPassesEntitiesWithTheComponentsButTheExcludedOne) {
    combattest::Match m;
    const EntityRef self = m.Body(V(0, 0));
    const EntityRef a = m.Body(V(1, 0));
    const EntityRef b = m.Body(V(0, 1));
    const EntityRef bare = m.Body(V(-1, 0));  // a collider and nothing of the game
    for (const EntityRef e : {self, a, b}) {
        Sim::Character c;
        c.EntityRef = e;
        m.f().Add(e, c);
    }
    m.f().Add(b, Sim::Player{});
    auto hits = Sim::Utilities::SkillOverlapShape(m.f(), V(0, 0), FP::Zero, lockstep::Shape2D::Circle(FP(3)), -1, lockstep::HitAll);
    lockstep::Hit2D wall;  // a static hit carries no entity
    wall.IsStatic = true;
    hits.insert(hits.begin(), wall);
    hits.push_back(hits[2]);  // a repeated hit is walked again
    ASSERT_EQ(hits.size(), 6u);

    std::vector<EntityRef> seen;
    Sim::HitCollectionExtension::For<Sim::Character>(m.f(), hits, self, [&](EntityRef e, Sim::Character* c) {
        EXPECT_EQ(c, m.f().TryGet<Sim::Character>(e));
        seen.push_back(e);
    });
    EXPECT_EQ(seen, (std::vector<EntityRef>{a, b, a}));

    seen.clear();
    Sim::HitCollectionExtension::For<Sim::Character, Sim::Player>(m.f(), hits, self, [&](EntityRef e, Sim::Character* c, Sim::Player* p) {
        EXPECT_EQ(c->EntityRef, e);
        EXPECT_EQ(p, m.f().TryGet<Sim::Player>(e));
        seen.push_back(e);
    });
    EXPECT_EQ(seen, (std::vector<EntityRef>{b}));

    // Without an excluded entity the caster's own hit passes too; the bare collider never does.
    seen.clear();
    Sim::HitCollectionExtension::For<Sim::Character>(m.f(), hits, EntityRef{}, [&](EntityRef e, Sim::Character*) { seen.push_back(e); });
    EXPECT_EQ(seen, (std::vector<EntityRef>{self, a, b, a}));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), bare), 0);
}

}  // namespace

}  // namespace physics_utilities_test
