#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/tests/SimModelFixture.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

std::vector<std::int32_t> Primes(std::size_t count) {
    std::vector<std::int32_t> p;
    for (std::int32_t n = 2; p.size() < count; ++n)
        if (std::none_of(p.begin(), p.end(), [n](std::int32_t q) { return n % q == 0; })) p.push_back(n);
    return p;
}

template <typename F>
void ForEachComponent(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(static_cast<std::tuple_element_t<I, Sim::AllComponents>*>(nullptr), I), ...);
    }(std::make_index_sequence<std::tuple_size_v<Sim::AllComponents>>{});
}

TEST(ComponentRegistry, SixtyThreeComponentsInOrdinalOrderWithFlagsAndSeeds) {
    auto ctx = Sim::CreateFrameContext({}, simtest::SmallSettings());
    const auto& reg = ctx->Components();
    const std::int32_t first = reg.IndexOf<Sim::Aggro>();
    ASSERT_GE(first, 0);
    EXPECT_EQ(reg.Count() - first, 63);
    EXPECT_EQ(std::tuple_size_v<Sim::AllComponents>, 63u);

    const std::vector<std::int32_t> primes = Primes(99);
    const std::set<std::string> singletons = {"Sim.DangerZone", "Sim.NPCCampManager", "Sim.NPCEntityStockManager", "Sim.RoundData",
                                              "Sim.TutorialData"};
    const std::set<std::string> hooked = {"Sim.Character", "Sim.EntityListHolder", "Sim.ItemCrate", "Sim.ItemCrateWreckage",
                                          "Sim.ItemEntityStockPool", "Sim.NPC", "Sim.NPCCampManager", "Sim.NPCEntityStockContainer",
                                          "Sim.NPCEntityStockManager", "Sim.NPCPlaceHolder", "Sim.Orbit", "Sim.PatrolRoute",
                                          "Sim.Player", "Sim.ProjectileGroup", "Sim.RoundData", "Sim.Sight", "Sim.SubObject"};
    std::string previous;
    ForEachComponent([&]<typename T>(T*, std::size_t i) {
        const auto& info = reg.At(first + static_cast<std::int32_t>(i));
        const std::string name(T::TypeName);
        EXPECT_EQ(info.Name, name);
        EXPECT_EQ(reg.IndexOf<T>(), first + static_cast<std::int32_t>(i)) << name;
        EXPECT_LT(previous, name) << "byte-wise order";
        previous = name;
        EXPECT_EQ(T::HashSeed, primes[36 + i]) << name;
        EXPECT_EQ(info.Singleton, singletons.count(name) == 1) << name;
        EXPECT_EQ(static_cast<bool>(info.RemovedHook), hooked.count(name) == 1) << name;
        EXPECT_EQ(info.Size, static_cast<std::int32_t>(sizeof(T))) << name;
    });
}

// Hashes worked out by hand from the seeds and the field rules.
TEST(ComponentRegistry, HashesMatchHandComputedValues) {
    EXPECT_EQ(Sim::CheatZeroCooldown{}.GetHashCode(), 211);
    EXPECT_EQ(Sim::DangerZoneImmunity{}.GetHashCode(), 233);
    EXPECT_EQ(Sim::TutorialBushDestination{}.GetHashCode(), 499);

    Sim::Health health{100, 50, 120, true};
    EXPECT_EQ(health.GetHashCode(), 251458020);  // seed 269, Base, Current, Max, ShowOverHeadUi

    Sim::Leader leader;
    leader.ElapsedTime = FP::FromRaw(0x100000003);  // 64-bit: low XOR high
    EXPECT_EQ(leader.GetHashCode(), 331 * 31 + (3 ^ 1));

    Sim::Train train;
    train.Index = -2;  // 16-bit: u | u << 16
    train.Type = Sim::TrainType::Normal;
    train.Offset = FP::FromRaw(-786360);
    EXPECT_EQ(train.GetHashCode(), -24692491);  // name order Index, Offset, Type

    Sim::ItemCrate crate;
    crate.Id = 1001;
    crate.ItemDropEventId = -5;
    crate.DropItemsPtr.Ptr = 7;  // a handle hashes as its value, first by its name DropItems
    EXPECT_EQ(crate.GetHashCode(), 8468606);

    Sim::Killmarker marker;
    marker.Id = 9;
    marker.IsInWater = true;
    marker.Source = EntityRef{4, 2};
    marker.CreatedTime = FP(3);
    EXPECT_EQ(marker.GetHashCode(), 1554485925);

    Sim::CharacterRespawn respawn;
    respawn.RemainTime = FP(2);
    respawn.TargetPosition = FPVector2(FP(0), FP(-12));
    EXPECT_EQ(respawn.GetHashCode(), 5051473);
}

// Every component: a filled value survives serialisation, hashes as its copy does, changes its
// hash with any field, and ClearPointers zeroes exactly its collection handles.
TEST(ComponentRegistry, WalkOverEveryComponent) {
    ForEachComponent([&]<typename T>(T*, std::size_t) {
        SCOPED_TRACE(std::string(T::TypeName));
        T value = simtest::Filled<T>();
        lockstep::BitStream w;
        lockstep::FrameSerializer ws(w, nullptr);
        T::Serialize(&value, ws);
        const std::vector<std::uint8_t> bytes = w.ToArray();
        lockstep::BitStream r = lockstep::BitStream::Reader(bytes);
        lockstep::FrameSerializer rs(r, nullptr);
        T back{};
        T::Serialize(&back, rs);
        EXPECT_TRUE(back == value);
        EXPECT_EQ(back.GetHashCode(), value.GetHashCode());
        EXPECT_EQ(r.Position(), w.BitLength());
        if constexpr (std::tuple_size_v<decltype(T::Fields())> == 0) {
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(value.GetHashCode(), T::HashSeed);
        } else {
            EXPECT_NE(T{}.GetHashCode(), value.GetHashCode());
        }

        // Any one field back to zero, a collection handle included, changes the hash.
        [&]<std::size_t... F>(std::index_sequence<F...>) {
            (([&] {
                 constexpr auto field = std::get<F>(T::Fields());
                 T changed = value;
                 std::memset(static_cast<void*>(&(changed.*(field.Member))), 0, sizeof(changed.*(field.Member)));
                 EXPECT_FALSE(changed == value) << field.Name;
                 EXPECT_NE(changed.GetHashCode(), value.GetHashCode()) << field.Name;
             }()),
             ...);
        }(std::make_index_sequence<std::tuple_size_v<decltype(T::Fields())>>{});

        T cleared = value;
        cleared.ClearPointers();
        T expected = simtest::Filled<T>(false);
        EXPECT_TRUE(cleared == expected);
    });
}

// A component declared without braces (Sim::Player p;) in storage full of other bytes holds the
// same values as one declared with them: every field has its initialiser, so a frame that gets
// it hashes the same in every build.
TEST(ComponentRegistry, DefaultConstructionLeavesNoFieldIndeterminate) {
    const auto check = [&]<typename T>(T*) {
        SCOPED_TRACE(std::string(T::TypeName));
        alignas(T) unsigned char storage[sizeof(T)];
        std::memset(storage, 0xA5, sizeof(T));
        T* value = new (storage) T;
        EXPECT_TRUE(*value == T{});
        EXPECT_EQ(value->GetHashCode(), T{}.GetHashCode());
        value->~T();
    };
    ForEachComponent([&]<typename T>(T*, std::size_t) { check(static_cast<T*>(nullptr)); });
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (check(static_cast<std::tuple_element_t<I, Sim::PlainRecords>*>(nullptr)), ...);
        (void)0;
    }(std::make_index_sequence<std::tuple_size_v<Sim::PlainRecords>>{});
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (check(static_cast<std::tuple_element_t<I, Sim::CombatRecords>*>(nullptr)), ...);
    }(std::make_index_sequence<std::tuple_size_v<Sim::CombatRecords>>{});
}

// Every component on one entity of a frame: the frame's snapshot carries them all, in layout
// order, and a fresh frame restored from it holds equal values.
TEST(ComponentRegistry, EveryComponentSurvivesAFrameSnapshot) {
    auto ctx = Sim::CreateFrameContext({}, simtest::SmallSettings());
    Sim::Frame a(*ctx);
    const EntityRef e = a.Create();
    ForEachComponent([&]<typename T>(T*, std::size_t) { ASSERT_TRUE(a.Add(e, simtest::Filled<T>(false))) << T::TypeName; });
    Sim::Frame b(*ctx);
    std::string error;
    ASSERT_TRUE(b.Restore(a.Snapshot(), &error)) << error;
    EXPECT_EQ(b.CalculateChecksum(), a.CalculateChecksum());
    ForEachComponent([&]<typename T>(T*, std::size_t) {
        const T* c = b.TryGet<T>(e);
        ASSERT_NE(c, nullptr) << T::TypeName;
        EXPECT_TRUE(*c == simtest::Filled<T>(false)) << T::TypeName;
    });
    // One field more or less changes the checksum.
    b.Get<Sim::Health>(e)->Max += 1;
    EXPECT_NE(b.CalculateChecksum(), a.CalculateChecksum());
}

}  // namespace
