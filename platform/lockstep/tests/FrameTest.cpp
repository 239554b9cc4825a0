/*
 * Exercises a single frame as game code uses it: entities, components, filters, systems and
 * signals, with read-only access for views. Destroying is in two steps throughout: Destroy marks
 * an entity and CommitDestroys removes it, running the removal reactions on its components.
 * Recorder systems write what they hear into the lines of a LogScope, so most order checks compare
 * those lines, and clearing them between steps keeps each comparison to one action. Culling takes
 * effect only while a frame is not verified, so tests that use it set that flag first.
 */
#include <gtest/gtest.h>

#include "platform/lockstep/tests/AllocationCounter.h"
#include "platform/lockstep/tests/KitFixture.h"

namespace kittest {

TEST(FrameEntities, CreateDestroyAndStaleReferences) {
    // Room for three entities makes the fourth Create fail, and later leaves the slot of b as the
    // only one that can be reused.
    auto ctx = MakeContext({}, 3);
    Frame f(*ctx);
    const EntityRef a = f.Create(), b = f.Create(), c = f.Create();
    EXPECT_EQ(a.Index, 0);
    EXPECT_EQ(c.Index, 2);
    EXPECT_EQ(f.EntityCount(), 3);
    {
        rk::LogCapture log;
        EXPECT_EQ(f.Create(), EntityRef::None);  // full: a defined result, logged
        EXPECT_TRUE(log.Contains("capacity"));
    }
    ASSERT_TRUE(f.Add(b, Health{5, 5}));
    EXPECT_TRUE(f.Destroy(b));
    EXPECT_FALSE(f.Destroy(b));  // already marked
    EXPECT_TRUE(f.Exists(b));    // pending until the end of the tick, still readable
    EXPECT_TRUE(f.IsDestroyPending(b));
    EXPECT_EQ(f.Get<Health>(b)->Current, 5);
    int seen = 0;
    f.Filter<Health>().Each([&](EntityRef, Health*) { ++seen; });
    EXPECT_EQ(seen, 0);  // filters skip entities marked for destruction
    f.CommitDestroys();
    EXPECT_FALSE(f.Exists(b));
    EXPECT_EQ(f.TryGet<Health>(b), nullptr);
    EXPECT_FALSE(f.Add(b, Health{}));  // a stale reference does nothing
    EXPECT_FALSE(f.Remove<Health>(b));
    const EntityRef b2 = f.Create();
    EXPECT_EQ(b2.Index, b.Index);
    // The index is the same but the version has moved on, and this is how the old reference b is
    // told apart from the new occupant.
    EXPECT_NE(b2.Version, b.Version);
    EXPECT_FALSE(f.Exists(b));
    EXPECT_FALSE(f.Has<Health>(b2));  // the new occupant starts empty
    // Indexes below zero and past the capacity must be answered with false, not used to look into
    // the slots.
    EXPECT_FALSE(f.Exists(EntityRef{-1, 1}));
    EXPECT_FALSE(f.Exists(EntityRef{99, 1}));
    EXPECT_FALSE(f.Exists(EntityRef::None));
}

TEST(FrameComponents, AddSetGetRemoveAndSingletons) {
    auto ctx = MakeContext();
    Frame f(*ctx);
    const EntityRef e = f.Create();
    EXPECT_TRUE(f.Add(e, Health{3, 10}));
    EXPECT_FALSE(f.Add(e, Health{7, 7}));  // present: left unchanged
    EXPECT_EQ(f.Get<Health>(e)->Current, 3);
    Health* h = f.Get<Health>(e);
    h->Current = 4;  // writable in place
    EXPECT_EQ(f.TryGet<Health>(e)->Current, 4);
    EXPECT_TRUE(f.Set(e, Health{9, 9}));
    EXPECT_EQ(h->Current, 9);  // the pointer stays valid: Set overwrites in place
    // Adding many other components never moves an existing one.
    for (int i = 0; i < 200; ++i) f.Add(f.Create(), Health{i, i});
    EXPECT_EQ(h, f.Get<Health>(e));
    EXPECT_THROW(f.Get<Position>(e), MissingComponentError);
    Position* p = nullptr;
    EXPECT_FALSE(f.TryGet(e, p));
    EXPECT_TRUE(f.Remove<Health>(e));
    EXPECT_FALSE(f.Remove<Health>(e));
    // There were 201 Health components, the first one and 200 more; removing the first leaves 200.
    EXPECT_EQ(f.Count<Health>(), 200);

    EXPECT_EQ(f.TryGetSingleton<Zone>(), nullptr);
    EXPECT_THROW(f.GetSingleton<Zone>(), MissingComponentError);
    const EntityRef z = f.Create();
    EXPECT_TRUE(f.Add(z, Zone{FP(5)}));
    {
        rk::LogCapture log;
        // The entity e has no Zone of its own; the add is refused because z already holds the one
        // allowed in the frame, and the radius stays 5.
        EXPECT_FALSE(f.Add(e, Zone{FP(1)}));  // a second singleton is refused
        EXPECT_TRUE(log.Contains("singleton"));
    }
    EXPECT_EQ(f.GetSingleton<Zone>()->Radius, FP(5));
    EXPECT_EQ(f.GetSingletonEntity<Zone>(), z);
}

TEST(FrameComponents, ReactionsRunInListOrderThenHookWithHandlesIntact) {
    // Declared ahead of the systems so that it already collects when they start to run, and it is
    // destroyed after the context and the frame.
    LogScope log;
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<Recorder>("A"));
    systems.push_back(std::make_unique<Recorder>("B", false));  // disabled: hears nothing
    systems.push_back(std::make_unique<Recorder>("C"));
    auto ctx = MakeContext(std::move(systems));
    Frame f(*ctx);
    f.InitializeSystems();
    // Initialization writes lines of its own, which would otherwise stand in front of the
    // reactions.
    log.lines.clear();
    const EntityRef e = f.Create();
    ASSERT_TRUE(f.Add(e, Bag{}));
    EXPECT_NE(f.Get<Bag>(e)->Items.Ptr, 0);  // the first reaction allocated the list
    ASSERT_TRUE(f.Remove<Bag>(e));
    // Both removal reactions and the hook still read one item, so the component and its list must
    // stay alive until the hook has run. The hook comes last, which makes it the place where
    // handles can be released.
    const std::vector<std::string> want = {"A:added", "C:added", "A:removed:items=1", "C:removed:items=1", "hook:items=1"};
    EXPECT_EQ(log.lines, want);
    // Removed and added again: starts from zero and runs the add reactions again.
    log.lines.clear();
    ASSERT_TRUE(f.Add(e, Bag{}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A:added", "C:added"}));
    // Destroying the entity removes its components with the same order.
    log.lines.clear();
    f.Destroy(e);
    f.CommitDestroys();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A:removed:items=1", "C:removed:items=1", "hook:items=1"}));
}

TEST(FrameFilters, IndexOrderCullingAndChangesDuringIteration) {
    auto ctx = MakeContext();
    Frame f(*ctx);
    std::vector<EntityRef> es;
    for (int i = 0; i < 130; ++i) {
        // Position.X and Health.Current both hold the index, so the filter can be checked for
        // handing out two components of the same entity.
        es.push_back(f.Create());
        if (i % 2 == 0) f.Add(es.back(), Position{{FP(i), FP(0)}});
        if (i % 3 == 0) f.Add(es.back(), Health{i, i});
    }
    std::vector<std::int32_t> both;
    f.Filter<Position, Health>().Each([&](EntityRef e, Position* p, Health* h) {
        EXPECT_EQ(p->Value.X.AsInt(), h->Current);
        both.push_back(e.Index);
    });
    std::vector<std::int32_t> want;
    // Entities with both components are the multiples of 2 and 3, that is of 6: 0, 6, 12 and on to
    // 126.
    for (int i = 0; i < 130; i += 6) want.push_back(i);
    EXPECT_EQ(both, want);
    // Iterator form gives the same order.
    std::vector<std::int32_t> again;
    auto filter = f.Filter<Position, Health>();
    EntityRef e;
    Position* p;
    Health* h;
    while (filter.Next(e, p, h)) again.push_back(e.Index);
    EXPECT_EQ(again, want);
    // Removing a later entity's component inside the loop skips it.
    std::vector<std::int32_t> visited;
    f.Filter<Health>().Each([&](EntityRef x, Health*) {
        visited.push_back(x.Index);
        // Entity 3 is next in line while 0 is being visited. The filter must look at the current
        // state at each step and not at a list made up front, so the second visit is 6.
        if (x.Index == 0) f.Remove<Health>(es[3]);
    });
    EXPECT_EQ(visited[1], 6);
    // Culling applies to predicted frames only, and only to cullable entities.
    f.SetCullable(es[6], true);
    f.SetCulled(es[6], true);
    f.SetCulled(es[12], true);  // not cullable: ignored
    auto count = [&](bool culling) {
        int n = 0;
        if (culling)
            f.Filter<Health>().Each([&](EntityRef, Health*) { ++n; });
        else
            f.FilterWithoutCulling<Health>().Each([&](EntityRef, Health*) { ++n; });
        return n;
    };
    f.SetVerified(false);
    // Of the 44 multiples of 3 below 130, entity 3 has lost its Health, so 43 remain. With culling
    // it is 42: 6 drops out, while 12 stays because its mark was ignored.
    const int all = count(false);
    EXPECT_EQ(count(true), all - 1);
    f.SetVerified(true);
    EXPECT_EQ(count(true), all);
}

TEST(FrameSystems, HierarchyHooksAndMissingSystems) {
    LogScope log;
    std::vector<std::unique_ptr<SystemBase>> kids;
    kids.push_back(std::make_unique<Recorder>("K1"));
    kids.push_back(std::make_unique<Recorder>("K2", false));
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<Recorder>("A"));
    systems.push_back(std::make_unique<SystemGroup>("G", std::move(kids)));
    systems.push_back(std::make_unique<Other>());
    auto ctx = MakeContext(std::move(systems));
    Frame f(*ctx);
    // A group takes a place of its own before its children: A is 0, G is 1, K1 is 2, K2 is 3 and
    // the last system is 4. The calls below use these numbers.
    ASSERT_EQ(ctx->Systems().Count(), 5);
    EXPECT_EQ(ctx->Systems().At(2)->Name(), "K1");  // depth first: G=1, K1=2, K2=3
    f.InitializeSystems();
    // Init reaches K2 although it starts disabled, while the enabled hook and updates go only to
    // systems that are on. The group and the last system write no lines.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A:init", "K1:init", "K2:init", "A:enabled", "K1:enabled"}));
    log.lines.clear();
    f.UpdateSystems();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A:update", "K1:update"}));
    log.lines.clear();
    f.SystemDisable(1);  // the group: K1 leaves the hierarchy
    EXPECT_FALSE(f.SystemIsEnabledInHierarchy(2));
    // A system's own bit is kept apart from its parent's: K1 stays enabled by itself and is off
    // only in the hierarchy, so switching the group on again restores it.
    EXPECT_TRUE(f.SystemIsEnabledSelf(2));
    f.SystemEnable(3);  // K2's bit is set, but its parent is off: no hook yet
    f.SystemEnable(1);
    // The hooks follow the effective state. K2 was off when the group was disabled, so it gets no
    // disabled call, and it is first called when its own bit and the group are both on.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"K1:disabled", "K1:enabled", "K2:enabled"}));
    log.lines.clear();
    f.SystemEnable(1);  // already set: nothing
    EXPECT_TRUE(log.lines.empty());
    {
        rk::LogCapture cap;
        const auto before = f.Systems();
        // The safe variant accepts a missing system in silence and leaves the system bits alone,
        // whereas the plain one reports it in the log.
        f.SystemEnableSafely<Absent>();
        EXPECT_TRUE(cap.Lines().empty());
        EXPECT_EQ(f.Systems(), before);
        f.SystemEnable<Absent>();
        EXPECT_TRUE(cap.Contains("System 'kittest.Absent' not found, did you forget to add it to SystemSetup.CreateSystems ?"));
    }
    f.SystemDisable<Other>();
    EXPECT_FALSE(f.SystemIsEnabledSelf<Other>());
    f.SystemEnableSafely<Other>();
    EXPECT_TRUE(f.SystemIsEnabledSelf<Other>());
}

TEST(FrameSignals, ListOrderEnabledOnlyNestedAndCopies) {
    LogScope log;
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<Recorder>("A"));
    systems.push_back(std::make_unique<Other>());  // does not implement the signal
    systems.push_back(std::make_unique<Recorder>("B"));
    systems.push_back(std::make_unique<Recorder>("C", false));
    auto ctx = MakeContext(std::move(systems));
    Frame f(*ctx);
    f.InitializeSystems();
    log.lines.clear();
    // The signal is named by a member function pointer, and each enabled system that implements
    // the interface gets the same arguments. C implements it but is disabled.
    f.Signal(&ISignalPing::OnPing, 1, FPVector2{FP(2), FP(0)});
    // A receives first and raises again (nested) before B gets the outer signal.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A:ping1:2", "A:ping0:2", "B:ping0:2", "B:ping1:2"}));
    log.lines.clear();
    f.SystemEnable(3);
    f.SystemDisable(0);
    // Switching the two systems calls their hooks, which write lines too, so the log is emptied
    // once more before the signal.
    log.lines.clear();
    f.Signal(&ISignalPing::OnPing, 0, FPVector2{});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"B:ping0:0", "C:ping0:0"}));
}

namespace {
// The base class calls UpdateEntity for each matching entity. The visit list lives in the system
// and not in the frame, so it is test data that copying or restoring a frame would not carry
// along.
struct HealAll : SystemFilter<kittest::Health, kittest::Position> {
    HealAll() : SystemFilter("HealAll") {}
    std::vector<std::int32_t> seen;
    void UpdateEntity(Frame&, EntityRef e, kittest::Health* h, kittest::Position*) override {
        seen.push_back(e.Index);
        // The pointer leads to the component stored in the frame, so the change needs no Set
        // afterwards.
        ++h->Current;
    }
};
}  // namespace

TEST(FrameSystems, FilteredSystemsVisitMatchingEntitiesInIndexOrder) {
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<HealAll>());
    auto ctx = kittest::MakeContext(std::move(systems));
    Frame f(*ctx);
    f.InitializeSystems();
    std::vector<EntityRef> es;
    for (int i = 0; i < 5; ++i) es.push_back(f.Create());
    // Health is added in the order 3, 0, 4 to show that visits go by index and not by time of
    // adding. Entity 1 gets only a Position and must not match.
    for (int i : {3, 0, 4}) f.Add(es[i], kittest::Health{});
    for (int i : {0, 1, 3, 4}) f.Add(es[i], kittest::Position{});
    f.SetVerified(false);
    f.SetCullable(es[4], true);
    f.SetCulled(es[4], true);  // culled in a predicted frame: skipped
    f.UpdateSystems();
    auto* s = ctx->Systems().Find<HealAll>();
    EXPECT_EQ(s->seen, (std::vector<std::int32_t>{es[0].Index, es[3].Index}));
    EXPECT_EQ(f.Get<kittest::Health>(es[3])->Current, 1);
    // Entity 4 has both components, so its value staying at 0 proves that culling kept the system
    // from it.
    EXPECT_EQ(f.Get<kittest::Health>(es[4])->Current, 0);
}

namespace {
// Has no Serialize function, so registering it without saying how to handle that must be rejected.
struct Unserialized {
    std::int32_t Value = 0;
};
// True when the one-argument Register call compiles for T. This turns a rejection at compile time
// into something a static_assert can check.
template <typename T>
concept Registrable = requires(ComponentRegistry& r) { r.Register<T>("x"); };
// What a view does: reads only, through a const frame.
std::string ReadAsView(const Frame& f, EntityRef e) {
    std::string out = std::to_string(f.Number()) + (f.IsVerified() ? " verified" : " predicted");
    out += f.Exists(e) ? " exists" : " gone";
    if (const Position* p = f.TryGet<Position>(e)) out += " x=" + p->Value.X.ToString();
    if (f.Has<Health>(e)) out += " hp=" + std::to_string(f.Get<Health>(e)->Current);
    if (const Zone* z = f.TryGetSingleton<Zone>()) out += " zone=" + z->Radius.ToString();
    f.Filter<Position, Health>().Each([&](EntityRef en, const Position* p, const Health* h) {
        out += " [" + en.ToString() + " " + p->Value.Y.ToString() + " " + std::to_string(h->Max) + "]";
    });
    out += " created=" + std::to_string(f.Meta().CreatedEntities);
    // Prints 1 or 0 for a non-zero state, so the expected text does not depend on what the
    // generator makes of its seed.
    out += " rng=" + std::to_string(f.RNG().State != 0);
    out += " systems=" + std::to_string(f.GlobalsAs<KitGlobals>()->Systems.IsSet(0));
    return out;
}
}  // namespace

TEST(FrameComponents, RegistrationNeedsASerializerOrAnExplicitOptOut) {
    static_assert(Registrable<Position>);
    static_assert(!Registrable<Unserialized>, "a type without Serialize must not compile");
    static_assert(!SerializableComponent<Unserialized>);
    SimulationSettings settings;
    FrameContext ctx(settings);
    const std::int32_t pos = ctx.Components().Register<Position>("Position");
    void (*none)(Unserialized*, FrameSerializer&) = nullptr;
    // Passing a null function gets past the compiler, because an explicit serializer is given, and
    // so it has to be caught at run time.
    EXPECT_THROW((ctx.Components().Register<Unserialized, Frame>("Unserialized", none)), std::invalid_argument);
    const std::int32_t local = ctx.Components().Register<Unserialized>("Unserialized", NotSerialized);
    // Ids follow on from each other, so this also shows that the failed registration did not use
    // one up.
    EXPECT_EQ(local, pos + 1);
    // The opted-out type is neither snapshotted nor checksummed.
    Frame a(ctx), b(ctx);
    const EntityRef e = a.Create();
    b.Create();
    a.Add(e, Position{{FP(1), FP(2)}});
    b.Add(e, Position{{FP(1), FP(2)}});
    a.Add(e, Unserialized{5});
    // Both frames created their first entity, so e is valid in each. The values 5 and 6 are the
    // only difference between them, and the equal checksums prove that this type is left out.
    b.Add(e, Unserialized{6});
    EXPECT_EQ(a.CalculateChecksum(), b.CalculateChecksum());
}

TEST(FrameComponents, ConstFramesReadWhatViewsNeed) {
    auto ctx = MakeContext();
    Frame f(*ctx);
    f.InitializeSystems();
    f.RNG().Seed(3);
    f.SetNumber(42);
    f.SetVerified(true);
    const EntityRef e = f.Create();
    f.Add(e, Position{{FP(7), FP(0)}});
    f.Add(e, Health{90, 100});
    f.Add(f.Create(), Zone{FP(4)});
    const EntityRef culled = f.Create();
    f.Add(culled, Position{{FP(1), FP(3)}});
    f.Add(culled, Health{1, 50});
    f.SetCullable(culled, true);
    f.SetCulled(culled, true);
    // Entity 0 has Y 0 and maximum 100, and entity 2 has Y 3 and maximum 50. Entity 2 is listed
    // despite its culled mark because the frame is verified; entity 1 holds just the Zone. No
    // systems were given to the context, so bit 0 is clear.
    EXPECT_EQ(ReadAsView(f, e), "42 verified exists x=7 hp=90 zone=4 [E0.1 0 100] [E2.1 3 50] created=3 rng=1 systems=0");
    const Frame& view = f;
    EXPECT_THROW(view.Get<Bag>(e), MissingComponentError);
    EXPECT_EQ(view.TryGet<Bag>(e), nullptr);
    f.Destroy(e);
    f.CommitDestroys();
    f.SetVerified(false);
    // The number of created entities is a running total and stays at 3 after the destroy.
    EXPECT_EQ(ReadAsView(f, e), "42 predicted gone zone=4 created=3 rng=1 systems=0");  // the culled one skipped
}

TEST(FrameState, CopyIntoAnExistingFrameAndTickBookkeepingAllocateNothing) {
    auto ctx = MakeContext();
    Frame a(*ctx), b(*ctx);
    for (int i = 0; i < 100; ++i) {
        const EntityRef e = a.Create();
        a.Add(e, Position{{FP(i), FP(0)}});
        if (i % 3 == 0) a.Add(e, Health{i, 100});
    }
    // A list puts data in the frame's heap, so copying the heap is part of what must not allocate.
    a.ResolveList(a.AllocateList<std::int32_t>(64)).Add(1);
    b.CopyFrom(a);  // sizes the buffers once
    // Changed after the first copy, so the final checksum can match only if the later copies
    // really carry data over.
    a.Get<Position>(EntityRef{5, 1})->Value.X = FP(-5);
    // Counting starts here, after the copy that may allocate. Moving it higher would include the
    // sizing of the buffers.
    const AllocationCount count;
    for (int i = 0; i < 10; ++i) {
        b.CopyFrom(a);
        // Stands for the input work of one tick: each player is flagged and then the commands are
        // cleared, and this must not allocate either.
        for (std::int32_t p = 0; p < ctx->Settings().PlayerCount; ++p) b.SetPlayerInputFlags(PlayerRef{p}, Frame::PlayerNotPresent);
        b.ClearPlayerCommands();
    }
    EXPECT_EQ(count.Allocations(), 0);
    EXPECT_EQ(b.CalculateChecksum(), a.CalculateChecksum());
}

}  // namespace kittest
