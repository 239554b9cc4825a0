/*
 * Checks the small operations that components carry themselves, without running any system tick.
 * Zone, behaviour and route checks work on bare component values, while the stock pool and the NPC
 * need a frame because their methods read or write other components of an entity. Steps within a
 * test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/lockstep/Physics2D.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/tests/SimModelFixture.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

TEST(ComponentOps, DangerZone) {
    Sim::DangerZone z;
    z.Position = FPVector2(FP(10), FP(0));
    z.Phase = -1;
    EXPECT_TRUE(z.IsInDangerZone(z.Position));  // every position while the phase is negative
    z.Phase = 0;
    z.Radius = FP(0);
    EXPECT_FALSE(z.IsInDangerZone(z.Position));  // the centre is safe for any radius >= 0
    z.Radius = FP(5);
    EXPECT_FALSE(z.IsInDangerZone(FPVector2(FP(15), FP(0))));  // on the circle: safe
    // Raw 4096 is 1/16, so the point lies 5 across and 1/16 up from the centre: its squared
    // distance is 25 + 1/256, just above the squared radius of 25.
    EXPECT_TRUE(z.IsInDangerZone(FPVector2(FP(15), FP::FromRaw(1 << 12))));
    z.LastPhase = 3;
    EXPECT_FALSE(z.IsLastPhase());
    z.Phase = 3;
    EXPECT_TRUE(z.IsLastPhase());
    z.RadiusStart = z.RadiusEnd = FP(20);
    EXPECT_FALSE(z.IsClosing());
    z.RadiusEnd = FP(10);
    EXPECT_TRUE(z.IsClosing());
}

TEST(ComponentOps, ItemStockPool) {
    auto ctx = Sim::CreateFrameContext({}, simtest::SmallSettings());
    Sim::Frame f(*ctx);
    Sim::ItemEntityStockPool pool;
    EXPECT_TRUE(pool.IsEmpty(f));
    // Popping an empty pool is allowed and yields the default reference.
    EXPECT_EQ(pool.Pop(f), EntityRef{});

    const EntityRef plain = f.Create();
    f.Add(plain, lockstep::Transform2D{});
    EXPECT_FALSE(pool.Push(f, plain));  // no Sim::Item: unchanged
    EXPECT_TRUE(pool.IsEmpty(f));

    const EntityRef item = f.Create();
    f.Add(item, lockstep::Transform2D{FPVector2(FP(3), FP(4)), FP(0)});
    f.Add(item, Sim::Item{});
    ASSERT_TRUE(pool.Push(f, item));
    EXPECT_FALSE(pool.IsEmpty(f));
    // Push takes the item from (3, 4) to the far parking spot, and the target position must go
    // with the transform.
    EXPECT_EQ(f.Get<lockstep::Transform2D>(item)->Position, FPVector2(FP(-10000), FP(-10000)));
    ASSERT_TRUE(f.Get<Sim::Item>(item)->TargetPosition.HasValue());
    EXPECT_EQ(f.Get<Sim::Item>(item)->TargetPosition.Value, FPVector2(FP(-10000), FP(-10000)));
    EXPECT_EQ(pool.Pop(f), item);  // a stock of one: empty afterwards
    EXPECT_TRUE(pool.IsEmpty(f));
}

TEST(ComponentOps, NPCStateAndBotDecisions) {
    auto ctx = Sim::CreateFrameContext({}, simtest::SmallSettings());
    Sim::Frame f(*ctx);
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{FPVector2(FP(7), FP(8)), FP(0)});
    Sim::NPC npc;
    npc.EntityRef = e;
    npc.CenterPosition = FPVector2(FP(1), FP(1));
    npc.ActionTime = FP(4);
    npc.SetState(f, Sim::NPCState::None);  // unchanged: the clock keeps running
    EXPECT_EQ(npc.ActionTime, FP(4));
    npc.SetState(f, Sim::NPCState::Roaming);
    EXPECT_EQ(npc.ActionTime, FP(0));
    // The target becomes the entity's own transform position (7, 8), which is why npc.EntityRef
    // has to be set before the state changes.
    EXPECT_EQ(npc.TargetPosition, FPVector2(FP(7), FP(8)));
    npc.SetState(f, Sim::NPCState::BackToSpawnPoint);
    EXPECT_EQ(npc.TargetPosition, npc.CenterPosition);
    npc.SetState(f, Sim::NPCState::Following);
    EXPECT_TRUE(npc.IsFolloweeVisible);
    EXPECT_EQ(npc.State, Sim::NPCState::Following);

    Sim::BehaviorAI ai;
    EXPECT_FALSE(ai.HasTarget());
    EXPECT_TRUE(ai.IsRepathable());
    ai.TargetPosition = FPVector2(FP(0), FP(1));
    ai.StuckedTime = ai.ElapsedTime = ai.UntransitionableTime = FP(2);
    EXPECT_TRUE(ai.HasTarget());
    EXPECT_FALSE(ai.IsRepathable());
    ai.Reset();
    EXPECT_FALSE(ai.HasTarget());
    EXPECT_EQ(ai.StuckedTime, FP(0));
    // Reset drops the target and the stuck time but leaves this lock running at 2.
    EXPECT_EQ(ai.UntransitionableTime, FP(2));

    Sim::PatrolRoute route;
    route.LastWayPointIndex = -1;
    // No waypoint visited yet is -1, so the next index is -1 + 1 = 0.
    EXPECT_EQ(route.NextWaypointIndex(3), 0);
    route.LastWayPointIndex = 4;
    EXPECT_EQ(route.NextWaypointIndex(1), 0);  // one waypoint: always waypoint 0
    EXPECT_EQ(route.NextWaypointIndex(6), 5);
    // The spacing is negative, and scaling by a whole 3 is exact in raw units: -2359080.
    EXPECT_EQ((Sim::Train::CarSpacing * FP(3)).RawValue, -786360 * 3);
}

}  // namespace
