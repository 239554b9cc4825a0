/*
 * Checks that a frame's whole simulation state survives copying and the trip through snapshot
 * bytes, and that damaged bytes are refused. Populate fills a frame with a varied state; CopyFrom
 * or Snapshot and Restore then carry it over, and the checksum tells whether two frames agree.
 * Equal checksums are not taken as enough: a restored frame must also go on handing out the same
 * entities and handles as its source. Several tests name entities by index and version, so they
 * depend on the order in which Populate creates them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/lockstep/tests/KitFixture.h"

namespace kittest {

namespace {
// A frame with entities, components, a removed slot, a destroyed entity and heap collections.
DictionaryPtr<std::int32_t, FPVector2> Populate(Frame& f) {
    f.RNG().Seed(77);
    for (int i = 0; i < 40; ++i) {
        const EntityRef e = f.Create();
        f.Add(e, Position{{FP(i), FP(-i)}});
        if (i % 4 == 0) f.Add(e, Health{i, 100});
        if (i % 5 == 0) {
            auto items = f.AllocateList<EntityRef>();
            f.ResolveList(items).Add(e);
            f.Add(e, Bag{items, i});
        }
    }
    // Entity 7 is a multiple of neither 4 nor 5, so it carries just a Position and the entities
    // named in the tests below stay intact. Without the commit it would merely be pending.
    f.Destroy(EntityRef{7, 1});
    f.CommitDestroys();
    f.Add(f.Create(), Zone{FP::_0_5});
    // Ten entries go into a dictionary requested with room for 4, and removing key 14 takes out
    // the third, so a copy must reproduce more than a freshly filled table.
    const auto dp = f.AllocateDictionary<std::int32_t, FPVector2>(4);
    auto d = f.ResolveDictionary(dp);
    for (int i = 0; i < 10; ++i) d.Add(i * 7, FPVector2{FP(i), FP(1)});
    d.Remove(14);
    auto s = f.ResolveHashSet(f.AllocateHashSet<EntityRef>());
    s.Add(EntityRef{1, 1});
    // Allocating and freeing a list leaves released heap space behind, which copies and snapshots
    // must carry as well for later allocations to match.
    auto freed = f.AllocateList<std::int32_t>();
    f.FreeCollection(freed);
    f.SetNumber(123);
    return dp;
}
}  // namespace

TEST(FrameState, CopyIsIndependentAndChecksumsMatch) {
    auto ctx = MakeContext();
    Frame a(*ctx), b(*ctx);
    Populate(a);
    b.CopyFrom(a);
    EXPECT_EQ(a.CalculateChecksum(), b.CalculateChecksum());
    EXPECT_EQ(a.Snapshot(), b.Snapshot());
    // Changes to the copy do not show in the source frame, and change the checksum.
    const std::uint64_t before = a.CalculateChecksum();
    struct Change {
        const char* what;
        std::function<void(Frame&)> apply;
    };
    // Each change touches a different part of the state, so a part left out of the checksum fails
    // under its own name. Entities 3, 5 and 4 are used because Populate gives them a Position, a
    // Bag and a Health.
    const Change changes[] = {
        {"component field", [](Frame& f) { f.Get<Position>(EntityRef{3, 1})->Value.X = FP(1000); }},
        {"heap element", [](Frame& f) { f.ResolveList(f.Get<Bag>(EntityRef{5, 1})->Items).Add(EntityRef{}); }},
        {"random draw", [](Frame& f) { f.RNG().NextUInt32(); }},
        {"new entity", [](Frame& f) { f.Create(); }},
        {"removed component", [](Frame& f) { f.Remove<Health>(EntityRef{4, 1}); }},
        {"tick number", [](Frame& f) { f.SetNumber(124); }},
        {"system bit", [](Frame& f) { f.Systems().Set(3); }},
    };
    for (const auto& c : changes) {
        // A fresh copy for each case keeps one change from hiding that the next has no effect.
        Frame copy(*ctx);
        copy.CopyFrom(a);
        c.apply(copy);
        EXPECT_NE(copy.CalculateChecksum(), before) << c.what;
        EXPECT_EQ(a.CalculateChecksum(), before) << c.what;
    }
    EXPECT_EQ(a.Get<Position>(EntityRef{3, 1})->Value.X, FP(3));
    // Culled marks and verification are local: not part of the checksum.
    Frame c(*ctx);
    c.CopyFrom(a);
    c.SetCullable(EntityRef{3, 1}, true);
    // The baseline is taken after SetCullable, so the comparison covers just the culled mark and
    // the verified flag.
    const std::uint64_t cullable = c.CalculateChecksum();
    c.SetCulled(EntityRef{3, 1}, true);
    c.SetVerified(!c.IsVerified());
    EXPECT_EQ(c.CalculateChecksum(), cullable);
}

TEST(FrameState, SnapshotRestoresTheSameFrame) {
    auto ctx = MakeContext();
    Frame a(*ctx), b(*ctx);
    const auto dp = Populate(a);
    const auto bytes = a.Snapshot();
    std::string error;
    ASSERT_TRUE(b.Restore(bytes, &error)) << error;
    EXPECT_EQ(b.CalculateChecksum(), a.CalculateChecksum());
    EXPECT_EQ(b.Snapshot(), bytes);
    // The restored frame behaves the same from here: same ids, same orders, same handles.
    for (Frame* f : {&a, &b}) {
        const EntityRef e = f->Create();
        f->Add(e, Health{1, 1});
        f->AllocateList<std::int32_t>();
        // The handle was issued by the first frame; it resolves in the restored one too because
        // handles mean the same place in both heaps.
        auto d = f->ResolveDictionary(dp);
        d.Add(1000, FPVector2{});
    }
    EXPECT_EQ(b.CalculateChecksum(), a.CalculateChecksum());
    EXPECT_EQ(b.GetSingleton<Zone>()->Radius, FP::_0_5);
}

TEST(FrameState, CorruptSnapshotsFailAndChangeNothing) {
    auto ctx = MakeContext();
    Frame a(*ctx), target(*ctx);
    Populate(a);
    const auto bytes = a.Snapshot();
    target.Create();
    const std::uint64_t before = target.CalculateChecksum();
    std::string error;
    // The cuts cover no data at all, a few bytes, the middle, and a single missing byte at the
    // end.
    for (std::size_t len : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
        EXPECT_FALSE(target.Restore(std::span(bytes.data(), len), &error)) << len;
        EXPECT_FALSE(error.empty());
    }
    // Flipping bytes anywhere either restores a consistent frame or fails cleanly.
    for (std::size_t i = 0; i < bytes.size(); i += 7) {
        auto bad = bytes;
        bad[i] ^= 0x5A;
        Frame t(*ctx);
        // A flipped byte may fall in plain data and still give a valid frame, so both outcomes are
        // allowed. Taking a snapshot and a checksum then walks the restored state, where a bad
        // count or handle that slipped through would show.
        if (t.Restore(bad)) {
            EXPECT_EQ(t.Snapshot().size(), t.Snapshot().size());
            t.CalculateChecksum();
        }
    }
    EXPECT_EQ(target.CalculateChecksum(), before);
    // A snapshot of another context's shape is refused.
    auto other = MakeContext({}, 128);
    Frame o(*other);
    EXPECT_FALSE(o.Restore(bytes, &error));
    EXPECT_NE(error.find("capacity"), std::string::npos);
}

// Counts and versions that a snapshot brings in at their limits: refused where they contradict the
// frame, wrapped (never overflowing) where they are only totals.
TEST(FrameState, SnapshotCountersAtTheirLimits) {
    auto ctx = MakeContext();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    std::string error;

    Frame pending(*ctx);
    pending.Destroy(pending.Create());
    // One entity really is pending, so a negative count contradicts the entity data and Restore
    // must refuse it.
    pending.Meta().PendingDestroyCount = std::numeric_limits<std::int32_t>::min();
    Frame target(*ctx);
    EXPECT_FALSE(target.Restore(pending.Snapshot(), &error));
    EXPECT_NE(error.find("pending"), std::string::npos) << error;

    // Two frames that differ only in the version of their one free slot show where it lies.
    Frame once(*ctx), twice(*ctx);
    for (Frame* f : {&once, &twice}) {
        // One round leaves the free slot at version 1 and two rounds leave it at 2. The totals
        // would differ as well, so both are set to the same value below.
        for (int round = 0; round < (f == &once ? 1 : 2); ++round) {
            f->Destroy(f->Create());
            f->CommitDestroys();
        }
        f->Meta().CreatedEntities = kMax;
        f->Meta().DestroyedEntities = kMax;
    }
    auto bytes = once.Snapshot();
    const auto other = twice.Snapshot();
    ASSERT_EQ(bytes.size(), other.size());
    std::size_t at = bytes.size();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != other[i]) {
            ASSERT_EQ(at, bytes.size()) << "more than one byte differs";
            at = i;
        }
    ASSERT_EQ(bytes[at], 1);
    // The low byte comes first, so FF FF FF 7F stores the largest 32-bit version in place of 1.
    bytes[at] = 0xFF, bytes[at + 1] = 0xFF, bytes[at + 2] = 0xFF, bytes[at + 3] = 0x7F;

    Frame f(*ctx);
    ASSERT_TRUE(f.Restore(bytes, &error)) << error;
    const EntityRef e = f.Create();
    // Reusing a slot raises its version; from the largest value it goes back to 1, so no live
    // entity gets a zero or negative version.
    EXPECT_EQ(e, (EntityRef{0, 1}));
    EXPECT_EQ(f.Meta().CreatedEntities, std::numeric_limits<std::int32_t>::min());
    f.Destroy(e);
    f.CommitDestroys();
    EXPECT_EQ(f.Meta().DestroyedEntities, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(f.Meta().PendingDestroyCount, 0);
}

}  // namespace kittest
