/*
 * Exercises three ways in which the simulation reports change: component add and remove hooks,
 * signals sent to systems, and events raised for the view. The reaction tests build a context from
 * the fixture's systems, initialize them on a frame, then add or remove components and look at the
 * fields and heap lists that the hooks touched. The signal tests use recording systems that share
 * one log, so the order of its entries is the order of dispatch. The event tests vary the frame's
 * verified flag and the context's server flag, then walk the whole event tuple.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/model/Events.h"
#include "sim/model/ReactingSystems.h"
#include "sim/model/Frame.h"
#include "sim/model/Signals.h"
#include "sim/model/tests/SimModelFixture.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;

// The systems are moved into the context, so a test that needs one later asks the context for it.
// Callers hold the returned pointer in a local declared before their Frame; locals are destroyed
// in reverse order, so the frame goes before the context it was built from.
std::unique_ptr<lockstep::FrameContext> Context(std::vector<std::unique_ptr<lockstep::SystemBase>> systems) {
    return Sim::CreateFrameContext(std::move(systems), simtest::SmallSettings());
}

// ---- reactions -------------------------------------------------------------------------------

TEST(Reactions, CharacterGetsItsEntityAndBuffListAndLosesThemOnRemoval) {
    auto ctx = Context(simtest::ReactingSystems(false));
    Sim::Frame f(*ctx);
    f.InitializeSystems();
    const EntityRef e = f.Create();
    // The add hook has run by the time Add returns, so the component fetched next already has its
    // entity and its buff list.
    ASSERT_TRUE(f.Add(e, Sim::Character{}));
    Sim::Character* c = f.Get<Sim::Character>(e);
    EXPECT_EQ(c->EntityRef, e);
    lockstep::HeapList<Sim::CharacterBuff> buffs;
    ASSERT_TRUE(f.TryResolveList(c->Buffs(), buffs));
    EXPECT_GE(buffs.Capacity(), 16);
    // Copied out before the removal, because c must not be read once the component is gone.
    const auto handle = c->Buffs();

    f.Remove<Sim::Character>(e);
    EXPECT_FALSE(f.TryResolveList(handle, buffs));  // the system freed it

    // Dead: the buff list is already gone; removal clears both handles and frees the fire list.
    f.Add(e, Sim::Character{});
    c = f.Get<Sim::Character>(e);
    auto fire = f.AllocateList<EntityRef>(8);
    c->SetFireAffectedEntities(fire);
    // FreeCollection also zeroes the handle it is given, which is why the copy taken below has a
    // BuffsPtr.Ptr of 0. The removal hook then meets a character with no buff list but a live fire
    // list.
    f.FreeCollection(c->BuffsPtr);
    Sim::Character seen{};
    c->FireAffectedEntitiesPtr = fire;
    seen = *c;
    f.Remove<Sim::Character>(e);
    lockstep::HeapList<EntityRef> gone;
    EXPECT_FALSE(f.TryResolveList(fire, gone));  // the system frees it with the character
    EXPECT_EQ(seen.BuffsPtr.Ptr, 0);
}

// What the end-buffs hook of the test saw.
struct Seen {
    // The hook lambda captures nothing, so what it sees goes into these statics, which outlive the
    // test body.
    static inline std::vector<EntityRef> entities;
    // -1 means that the hook has not run or could not resolve the list, which keeps both cases
    // apart from the 0 of an empty list.
    static inline std::int32_t buffCount = -1;
};

// The hook is static state shared by all frames, so the test saves the current one and puts it
// back as its last step. The checks are EXPECTs, which carry on after a failure; an ASSERT could
// return early and leave this hook installed for later tests.
TEST(Reactions, CharacterRemovalRunsTheRegisteredEndBuffsHookWithTheListIntact) {
    // The data model links no combat rule: the hook is whatever a higher library registered.
    const auto previous = Sim::CharacterSystem::GetEndBuffsHook();
    Sim::CharacterSystem::SetEndBuffsHook([](Sim::Frame& f, Sim::Character& c) {
        Seen::entities.push_back(c.EntityRef);
        lockstep::HeapList<Sim::CharacterBuff> buffs;
        Seen::buffCount = f.TryResolveList(c.BuffsPtr, buffs) ? buffs.Count() : -1;
    });
    auto ctx = Context(simtest::ReactingSystems(false));
    Sim::Frame f(*ctx);
    f.InitializeSystems();
    const EntityRef e = f.Create();
    f.Add(e, Sim::Character{});
    // One buff is added so that the hook can tell an intact list, count 1, from an emptied one, 0,
    // and from a freed one, -1.
    f.ResolveList(f.Get<Sim::Character>(e)->Buffs()).Add(Sim::CharacterBuff{});
    const auto handle = f.Get<Sim::Character>(e)->Buffs();
    f.Remove<Sim::Character>(e);
    EXPECT_EQ(Seen::entities, std::vector<EntityRef>{e});
    EXPECT_EQ(Seen::buffCount, 1);  // run before the list is freed
    lockstep::HeapList<Sim::CharacterBuff> buffs;
    EXPECT_FALSE(f.TryResolveList(handle, buffs));

    // Without a hook the list is only freed.
    Sim::CharacterSystem::SetEndBuffsHook(nullptr);
    f.Add(e, Sim::Character{});
    f.Remove<Sim::Character>(e);
    // Still one entry: the second removal ran with no hook, so nothing was appended.
    EXPECT_EQ(Seen::entities.size(), 1u);
    Sim::CharacterSystem::SetEndBuffsHook(previous);
}

TEST(Reactions, PatrolRouteAddedAgainStartsFresh) {
    auto ctx = Context(simtest::ReactingSystems(false));
    Sim::Frame f(*ctx);
    f.InitializeSystems();
    const EntityRef e = f.Create();
    Sim::PatrolRoute route;
    // Any value other than -1 would do; reading -1 back shows that the add hook overwrites what
    // the caller passed in.
    route.LastWayPointIndex = 5;
    f.Add(e, route);
    Sim::PatrolRoute* r = f.Get<Sim::PatrolRoute>(e);
    EXPECT_EQ(r->LastWayPointIndex, -1);
    // FP keeps 16 fraction bits, so a raw value of 65536 is 1.0.
    EXPECT_EQ(r->SqrThreshold.RawValue, 65536);
    const auto first = r->Waypoints();
    // The first list gets a waypoint so that the count of 0 after the second add proves that no
    // old contents came along.
    f.ResolveList(first).Add(lockstep::FPVector2(FP(1), FP(2)));
    f.Remove<Sim::PatrolRoute>(e);
    lockstep::HeapList<lockstep::FPVector2> list;
    EXPECT_FALSE(f.TryResolveList(first, list));
    f.Add(e, Sim::PatrolRoute{});
    r = f.Get<Sim::PatrolRoute>(e);
    EXPECT_EQ(r->LastWayPointIndex, -1);
    ASSERT_TRUE(f.TryResolveList(r->Waypoints(), list));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_GE(list.Capacity(), 8);
}

TEST(Reactions, ItemCrateListAllocatedOnlyWhenMissingAndFreedOnce) {
    auto ctx = Context(simtest::ReactingSystems(false));
    Sim::Frame f(*ctx);
    f.InitializeSystems();
    const EntityRef a = f.Create(), b = f.Create();
    f.Add(a, Sim::ItemCrate{});
    const auto own = f.Get<Sim::ItemCrate>(a)->DropItems();
    lockstep::HeapList<Sim::ItemIdentifier> list;
    ASSERT_TRUE(f.TryResolveList(own, list));
    EXPECT_GE(list.Capacity(), 8);

    Sim::ItemCrate given;
    // A caller may bring its own list. The hook has to leave that handle alone, since replacing it
    // would leave this list without an owner.
    given.DropItemsPtr = f.AllocateList<Sim::ItemIdentifier>(2);
    f.Add(b, given);
    EXPECT_EQ(f.Get<Sim::ItemCrate>(b)->DropItems(), given.DropItems());  // kept

    // Counted while the lists of both crates are live, so removing one crate must lower it by
    // exactly one.
    const std::int32_t before = f.Heap().CollectionCount();
    rk::LogCapture log;
    f.Remove<Sim::ItemCrate>(a);
    EXPECT_EQ(f.Heap().CollectionCount(), before - 1);
    EXPECT_FALSE(f.TryResolveList(own, list));
    EXPECT_FALSE(log.Contains("free"));  // no second free of a freed handle
}

TEST(Reactions, CheatTrackerOnlyWithCheats) {
    // The two passes differ only in whether ReactingSystems appends CheatSystem, so a tracker on
    // the player must come from that system.
    for (bool cheats : {false, true}) {
        auto ctx = Context(simtest::ReactingSystems(cheats));
        Sim::Frame f(*ctx);
        f.InitializeSystems();
        const EntityRef e = f.Create();
        f.Add(e, Sim::Player{});
        EXPECT_EQ(f.Has<Sim::CheatDPSTracker>(e), cheats);
        EXPECT_EQ(f.Count<Sim::CheatDPSTracker>(), cheats ? 1 : 0);
    }
}

TEST(Reactions, SightGetsItsEntityAndAProjectileCallsNoHook) {
    auto ctx = Context(simtest::ReactingSystems(false));
    Sim::Frame f(*ctx);
    f.InitializeSystems();
    const EntityRef e = f.Create();
    f.Add(e, Sim::Sight{});
    EXPECT_EQ(f.Get<Sim::Sight>(e)->EntityRef, e);
    // Counted after the sight is in place, so that only the projectile's own add could change it.
    const std::int32_t collections = f.Heap().CollectionCount();
    f.Add(e, Sim::Projectile{});
    EXPECT_EQ(*f.Get<Sim::Projectile>(e), Sim::Projectile{});
    EXPECT_EQ(f.Heap().CollectionCount(), collections);
    // Receivers are kept per component type, with separate lists for adding and removing. The
    // sizes below depend on the fixture's system list: one more system there that reacts to an
    // added Character or a removed Sight would change them.
    EXPECT_TRUE(ctx->AddedReceivers(f.TypeIndex<Sim::Projectile>()).empty());
    EXPECT_EQ(ctx->AddedReceivers(f.TypeIndex<Sim::Character>()).size(), 1u);
    EXPECT_EQ(ctx->RemovedReceivers(f.TypeIndex<Sim::Sight>()).size(), 1u);
    EXPECT_TRUE(ctx->RemovedReceivers(f.TypeIndex<Sim::Player>()).empty());
}

// ---- signals ---------------------------------------------------------------------------------

struct Calls {
    // Lives outside the systems because the context takes them over; the test reads the order of
    // calls here.
    std::vector<std::string> Names;
};

// A receiver of several signals that records each call under its name.
class Recorder : public lockstep::SystemBase,
                 public Sim::ISignalOnCharacterDestroy,
                 public Sim::ISignalOnDangerZonePhaseChanged,
                 public Sim::ISignalOnEnterBattleState {
public:
    Recorder(std::string name, Calls& calls) : SystemBase(std::move(name)), calls_(calls) {}
    void OnCharacterDestroy(Sim::Frame&, EntityRef, EntityRef) override { calls_.Names.push_back(Name()); }
    void OnDangerZonePhaseChanged(Sim::Frame&, Sim::DangerZone zone) override {
        calls_.Names.push_back(Name() + ":" + std::to_string(zone.Phase));
    }
    void OnEnterBattleState(Sim::Frame&, EntityRef, Sim::PlayerBattleState, Sim::Character* c, Sim::Player*) override {
        // Logged before the increment, so the entry is the value this receiver was handed.
        calls_.Names.push_back(Name() + ":" + std::to_string(c->Team));
        c->Team = static_cast<std::int16_t>(c->Team + 1);  // live: the next receiver sees it
    }

private:
    // Held by reference, so the log must outlive the receiver and therefore the context that owns
    // it.
    Calls& calls_;
};
// Changes its copy of the zone.
class ZoneChanger : public Recorder {
public:
    using Recorder::Recorder;
    void OnDangerZonePhaseChanged(Sim::Frame& f, Sim::DangerZone zone) override {
        Recorder::OnDangerZonePhaseChanged(f, zone);
        zone.Phase = 99;
    }
};
// Implements no signal interface. It sits between two recorders in the list to show that dispatch
// passes over it.
class Silent : public lockstep::SystemBase {
public:
    Silent() : SystemBase("silent") {}
};
// Adds nothing to Recorder but a type of its own, so the three recorders in the list have three
// different types.
class Other : public Recorder {
public:
    using Recorder::Recorder;
};

TEST(Signals, ReachEnabledReceiversInSystemListOrder) {
    Calls calls;
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<Recorder>("a", calls));
    systems.push_back(std::make_unique<Silent>());
    systems.push_back(std::make_unique<ZoneChanger>("b", calls));
    systems.push_back(std::make_unique<Other>("c", calls));
    auto ctx = Context(std::move(systems));
    Sim::Frame f(*ctx);
    f.InitializeSystems();

    f.Signals().OnCharacterDestroy(EntityRef{}, EntityRef{});
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"a", "b", "c"}));

    calls.Names.clear();
    Sim::DangerZone zone;
    zone.Phase = 2;
    f.Signals().OnDangerZonePhaseChanged(zone);  // each receiver its own copy
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"a:2", "b:2", "c:2"}));
    // The 99 that b writes reaches neither c nor the sender's own zone.
    EXPECT_EQ(zone.Phase, 2);

    calls.Names.clear();
    Sim::Character character;
    Sim::Player player;
    // The character goes by pointer, so the increments add up on one object: the receivers are
    // handed 0, 1 and 2, and it ends at 3.
    f.Signals().OnEnterBattleState(EntityRef{}, Sim::PlayerBattleState::Normal, &character, &player);
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"a:0", "b:1", "c:2"}));
    EXPECT_EQ(character.Team, 3);

    // A disabled system misses the signal; nothing is queued for it.
    f.SystemDisable(ctx->Systems().IndexOf<ZoneChanger>());
    calls.Names.clear();
    f.Signals().OnCharacterDestroy(EntityRef{}, EntityRef{});
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"a", "c"}));
    f.SystemEnable(ctx->Systems().IndexOf<ZoneChanger>());
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"a", "c"}));

    // Signals without receivers do nothing.
    f.Signals().OnFinalRoundEnd();
    // A null argument will do because no system in this list receives the signal, so nothing reads
    // it.
    f.Signals().OnArriveAtTarget(nullptr);
    EXPECT_EQ(calls.Names.size(), 2u);
}

// ---- view events -----------------------------------------------------------------------------

TEST(Events, SyncedEventsAreNotRaisedOnPredictedFrames) {
    auto ctx = Context({});
    Sim::Frame f(*ctx);
    f.SetNumber(7);
    // Unverified marks a predicted frame. A refused raise returns null and leaves the event count
    // alone, so a caller has to test the pointer before using it.
    f.SetVerified(false);
    EXPECT_EQ(f.Events().CharacterDestroyEvent(EntityRef{1, 1}, EntityRef{}), nullptr);
    EXPECT_EQ(f.Events().PlayerDownEvent(EntityRef{1, 1}), nullptr);
    EXPECT_EQ(f.Events().TeamResult(1, 2, {11, 12}), nullptr);
    EXPECT_EQ(f.Events().KillLogEvent(EntityRef{}, EntityRef{}, Sim::KillLogType{}), nullptr);
    EXPECT_EQ(f.RaisedEventCount(), 0u);
    Sim::EventCharacterDamaged* d = f.Events().CharacterDamaged(EntityRef{1, 1}, EntityRef{2, 1}, 40);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Id, 1);
    EXPECT_EQ(d->Tick, 7);
    EXPECT_EQ(d->Value, 40);
    EXPECT_NE(f.Events().AlertEvent(EntityRef{}, Sim::AlertType{}), nullptr);  // client: raised off the server

    f.SetVerified(true);
    Sim::EventTeamResult* t = f.Events().TeamResult(1, 2, {11, 12});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->UIDs, (std::vector<std::int64_t>{11, 12}));
    EXPECT_NE(f.Events().CharacterDestroyEvent(EntityRef{1, 1}, EntityRef{}), nullptr);
    // The four are CharacterDamaged and AlertEvent from the predicted part, then TeamResult and
    // CharacterDestroyEvent from the verified part. The refused raises are not counted.
    EXPECT_EQ(f.RaisedEventCount(), 4u);
}

TEST(Events, ClientEventsAreNotRaisedInAServerContext) {
    auto ctx = Context({});
    ctx->SetServer(true);
    Sim::Frame f(*ctx);
    // Verified, so prediction cannot be what refuses an event here; the nulls below come from the
    // server flag.
    f.SetVerified(true);
    EXPECT_EQ(f.Events().AlertEvent(EntityRef{}, Sim::AlertType{}), nullptr);
    EXPECT_EQ(f.Events().PositionSoundEvent("a", {}), nullptr);
    EXPECT_EQ(f.Events().BuffAdded(EntityRef{}, EntityRef{}, Sim::CharacterBuffType{}), nullptr);
    // Also refused on the predicted frame in the test before, so this event is bound by both
    // conditions.
    EXPECT_EQ(f.Events().KillLogEvent(EntityRef{}, EntityRef{}, Sim::KillLogType{}), nullptr);
    EXPECT_EQ(f.Events().PowerUp(EntityRef{}), nullptr);
    EXPECT_NE(f.Events().CharacterDestroyEvent(EntityRef{}, EntityRef{}), nullptr);
    // Raised on a predicted frame as well, so neither condition holds this event back.
    EXPECT_NE(f.Events().CharacterDamaged(EntityRef{}, EntityRef{}, 1), nullptr);
}

TEST(Events, HashesAndTypes) {
    Sim::EventCharacterDamaged a, b;
    a.Target = b.Target = EntityRef{3, 1};
    a.Source = b.Source = EntityRef{4, 2};
    a.Value = b.Value = 17;
    EXPECT_EQ(a.ComputeHash(), b.ComputeHash());
    // Seed 41, then Target, Source, Value in declaration order.
    const std::uint32_t expected = ((41u * 31u + (3u * 59209u + 1u)) * 31u + (4u * 59209u + 2u)) * 31u + 17u;
    // Each step is hash * 31 + field hash, and an EntityRef hashes to its first number times 59209
    // plus its second, so {3, 1} gives 177628. The steps run 178899, 5782707, 179263934. Changing
    // the order of the fields would change the result.
    EXPECT_EQ(a.ComputeHash(), expected);

    // Valid ids run from 0 to 50, so 51 and -1 are the nearest values outside on either side.
    EXPECT_THROW(Sim::FrameEvents::GetEventType(51), std::out_of_range);
    EXPECT_THROW(Sim::FrameEvents::GetEventType(-1), std::out_of_range);
    try {
        // This block checks just the message; that the call throws at all is settled by the two
        // checks above.
        Sim::FrameEvents::GetEventType(51);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "eventID");
    }
    EXPECT_EQ(Sim::FrameEvents::GetEventType(33).Name, "Sim.EventBoxFigureCreate");
    // The table covers every id, including events whose Raised flag is off.
    EXPECT_FALSE(Sim::FrameEvents::GetEventType(33).Raised);
    for (int id = 0; id <= 50; ++id) EXPECT_EQ(Sim::FrameEvents::GetParentEventID(id), -1);
}

// Trial division by the primes found so far, which is enough because a composite number has a
// prime factor smaller than itself. The result rises from index 0 as 2, 3, 5, 7, 11, and a count
// of 0 gives an empty vector.
std::vector<std::int32_t> Primes(std::size_t count) {
    std::vector<std::int32_t> p;
    for (std::int32_t n = 2; p.size() < count; ++n) {
        bool prime = true;
        for (std::int32_t q : p) prime = prime && n % q != 0;
        if (prime) p.push_back(n);
    }
    return p;
}

// Every event: id, seed, rule table entry; construct, fill, write, read back, equal.
TEST(Events, WalkOverEveryEvent) {
    // The highest index read below is 11 + 50 = 61, which takes 62 primes.
    const auto primes = Primes(63);
    int raised = 0;
    // The index pack expands to one call of the inner lambda per event, in tuple order. A failed
    // ASSERT returns from that inner lambda only, so the walk goes on with the next event.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (([&] {
             using E = std::tuple_element_t<I, Sim::AllEvents>;
             SCOPED_TRACE(std::string(E::TypeName));
             EXPECT_EQ(E::ID, static_cast<std::int32_t>(I));
             // Seeds are consecutive primes from index 11: id 0 gets 37 and id 1 gets 41, the seed
             // in the hash worked out above.
             EXPECT_EQ(E::HashSeed, primes[11 + I]);
             const Sim::EventTypeInfo& info = Sim::FrameEvents::GetEventType(E::ID);
             EXPECT_EQ(info.Name, E::TypeName);
             EXPECT_EQ(info.Rule, E::Rule);
             auto made = info.Create();
             // A null or an event of the wrong type fails here, before made is dereferenced.
             ASSERT_NE(dynamic_cast<E*>(made.get()), nullptr);
             EXPECT_EQ(made->Id, E::ID);
             raised += E::Raised ? 1 : 0;

             E value = simtest::Filled<E>();
             lockstep::BitStream w;
             value.SerializeFields(w);
             // SerializeFields serves both directions, and the stream decides which: w collects
             // the bytes and r hands them back in the same order.
             lockstep::BitStream r = lockstep::BitStream::Reader(w.ToArray());
             E back;
             back.SerializeFields(r);
             EXPECT_TRUE(back.FieldsEqual(value));
             EXPECT_EQ(back.ComputeHash(), value.ComputeHash());
             // With no fields there is nothing to fold in, so the hash is the bare seed. Otherwise
             // the filled values must move it away from the hash of a default event.
             if constexpr (std::tuple_size_v<decltype(E::Fields())> == 0)
                 EXPECT_EQ(value.ComputeHash(), static_cast<std::uint32_t>(E::HashSeed));
             else
                 EXPECT_NE(value.ComputeHash(), E{}.ComputeHash());
         }()),
         ...);
    }(std::make_index_sequence<std::tuple_size_v<Sim::AllEvents>>{});
    // A new event changes this size and the id bounds tested in HashesAndTypes, and the count
    // below too if its Raised flag is set.
    EXPECT_EQ(std::tuple_size_v<Sim::AllEvents>, 51u);
    EXPECT_EQ(raised, 45);
}

}  // namespace
