#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/tests/CombatFixture.h"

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
