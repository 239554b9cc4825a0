/*
 * Pins the binary form, equality and hash codes of the simulation records. Random values from Fill
 * drive a round trip over the PlainRecords list, while other tests compare selected records with
 * hand-computed bytes, bit lengths and hashes. Two orders matter and can differ: serialisation
 * follows the order of Fields(), whereas the hash takes fields by name, starting from the record's
 * seed with h = h * 31 + field hash in wrapping 32-bit arithmetic. Renaming, retyping or moving a
 * field can therefore change the values expected here.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "sim/model/Records.h"

namespace {

using lockstep::BitStream;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

// Fills every field with arbitrary values (any value of the width, members or not).
template <typename T>
void Fill(T& v, std::mt19937_64& rng) {
    if constexpr (std::is_enum_v<T>) {
        // Truncating the random number to the underlying type gives values that may have no
        // enumerator; records must carry those unchanged too.
        v = static_cast<T>(static_cast<std::underlying_type_t<T>>(rng()));
    } else if constexpr (std::is_integral_v<T>) {
        v = static_cast<T>(rng());
    } else if constexpr (std::is_same_v<T, FP>) {
        v = FP::FromRaw(static_cast<std::int64_t>(rng()));
    } else if constexpr (std::is_same_v<T, FPVector2>) {
        Fill(v.X, rng);
        Fill(v.Y, rng);
    } else if constexpr (std::is_same_v<T, EntityRef>) {
        v = EntityRef{static_cast<std::int32_t>(rng()), static_cast<std::int32_t>(rng())};
    } else if constexpr (std::is_same_v<T, lockstep::Bool32>) {
        v = lockstep::Bool32((rng() & 1) != 0);
    } else if constexpr (std::is_same_v<T, rk::fields::NullableFP>) {
        // About half of the draws leave the optional empty, so the forms with and without a value
        // both get exercised.
        if (rng() & 1) v = rk::fields::NullableFP(FP::FromRaw(static_cast<std::int64_t>(rng()))); else v.Clear();
    } else if constexpr (rk::fields::kIsHeapHandle<T>) {
        // Random handles refer to nothing real, which works because these tests copy and compare
        // them as numbers and do not resolve them.
        v.Ptr = static_cast<std::int32_t>(rng());
    } else if constexpr (std::is_same_v<T, Sim::Input>) {
        Fill(v.EncodedMovementDirection, rng);
        Fill(v.Flags, rng);
        Fill(v.FireState, rng);
        Fill(v.EncodedFireAngle, rng);
        Fill(v.EncodedFireMagnitude, rng);
    } else {
        // Nested records recurse through their own Fields(). A type that matches none of the
        // branches above must offer Fields(), or this does not compile.
        std::apply([&](const auto&... f) { (Fill(v.*(f.Member), rng), ...); }, T::Fields());
    }
}

template <typename F, std::size_t... I>
void ForEachRecord(F&& f, std::index_sequence<I...>) {
    (f(std::tuple_element_t<I, Sim::PlainRecords>{}), ...);
}
template <typename F>
void ForEachRecord(F&& f) {
    // The callback receives a default-constructed record just to convey its type, which the round
    // trip recovers with decltype.
    ForEachRecord(f, std::make_index_sequence<std::tuple_size_v<Sim::PlainRecords>>{});
}

// Walks every record: construct, fill, encode, decode, re-encode to the same bytes; a byte copy
// is an equal record with the same hash. Collection handles travel as their values.
TEST(Records, EveryRecordRoundTrips) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 rng(99);
    ForEachRecord([&](auto proto) {
        using T = decltype(proto);
        SCOPED_TRACE(std::string(T::TypeName));
        // Needed for the memcpy below, which is defined only for trivially copyable types.
        static_assert(std::is_trivially_copyable_v<T>);
        for (int i = 0; i < 50; ++i) {
            T v{};
            Fill(v, rng);
            BitStream out;
            lockstep::FrameSerializer w(out, nullptr);
            // The same Serialize call reads or writes depending on the stream, so it takes a
            // mutable pointer. Writing from a copy keeps v untouched as the reference.
            T copy = v;
            T::Serialize(&copy, w);

            BitStream in = BitStream::Reader(out.Bytes());
            lockstep::FrameSerializer r(in, nullptr);
            T back{};
            T::Serialize(&back, r);
            // Reading must consume exactly the bits written; a difference reveals a field read
            // with another width than it was written with.
            EXPECT_EQ(in.Position(), out.BitLength());
            EXPECT_EQ(back, v);

            BitStream again;
            Sim::Serialize(back, again);  // the same form on a plain bit stream
            EXPECT_EQ(std::vector<std::uint8_t>(again.Bytes().begin(), again.Bytes().end()),
                      std::vector<std::uint8_t>(out.Bytes().begin(), out.Bytes().end()));

            T bytes;
            std::memcpy(&bytes, &v, sizeof v);
            EXPECT_EQ(bytes, v);
            EXPECT_EQ(bytes.GetHashCode(), v.GetHashCode());
        }
    });
}

TEST(Records, SerialisedLayout) {
    Sim::ItemIdentifier item{3, Sim::ItemType::HealKit};
    BitStream s;
    // Both fields take four bytes, low byte first: 3, then HealKit as 4.
    Sim::Serialize(item, s);
    EXPECT_EQ(s.ToArray(), (std::vector<std::uint8_t>{3, 0, 0, 0, 4, 0, 0, 0}));

    // An empty optional is its presence bit alone; a present one adds the 64-bit raw value.
    Sim::BattleData battle;
    battle.State = Sim::PlayerBattleState::Knockdown;
    BitStream a;
    Sim::Serialize(battle, a);
    EXPECT_EQ(a.BitLength(), 32u + 64 + 64 + 1);
    battle.StateTime = FP(2);
    BitStream b;
    Sim::Serialize(battle, b);
    // The length grows from 161 to 225 bits: the value follows the presence bit directly, with no
    // padding to a byte boundary.
    EXPECT_EQ(b.BitLength(), 32u + 64 + 64 + 1 + 64);
    BitStream rb = BitStream::Reader(b.Bytes());
    Sim::BattleData back;
    Sim::Serialize(back, rb);
    EXPECT_EQ(back, battle);
    EXPECT_EQ(back.StateTime.Value, FP(2));

    // BotData ends with its input in the 7-byte form.
    Sim::BotData bot;
    bot.Input.EncodedMovementDirection = 46;
    bot.Input.Flags = 1;
    bot.Input.FireState = Sim::FireState::PilotSkill1;
    bot.Input.EncodedFireAngle = -2;
    bot.Input.EncodedFireMagnitude = 32768;
    BitStream c;
    Sim::Serialize(bot, c);
    const auto bytes = c.ToArray();
    // The sum is 456 bits, or 57 bytes. None of its parts is a single bit, so the input starts on
    // a byte boundary and can be cut out as the last 7 bytes: 46 is 0x2E, -2 becomes FE FF and
    // 32768 becomes 00 80.
    ASSERT_EQ(bytes.size(), (16u + 32 + 32 + 64 + 64 + 64 * 3 + 56) / 8);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 7, bytes.end()),
              (std::vector<std::uint8_t>{0x2E, 0x01, 0x04, 0xFE, 0xFF, 0x00, 0x80}));
}

// In the AggroData case the reference {2, 3} hashes as 2 * 59209 + 3 = 118421. Adding 79 * 31 =
// 2449 gives 120870, times 31 is 3746970, and adding 0xFFFFFFFF wraps round to 3746969.
TEST(Records, HashesMatchHandComputedValues) {
    // 137 * 31 + 3 = 4250; 4250 * 31 + 4 = 131754.
    EXPECT_EQ((Sim::ItemIdentifier{3, Sim::ItemType::HealKit}.GetHashCode()), 131754);
    // Name order EntityRef, Point: (79 * 31 + 2 * 59209 + 3) * 31 + 0xFFFFFFFF, wrapped.
    EXPECT_EQ((Sim::AggroData{-1, EntityRef{2, 3}}.GetHashCode()), 3746969);

    Sim::GrimoireTransferZone zone{Sim::TransferZoneState::InProcess, EntityRef{1, 1}, FP(50), FP(10)};
    EXPECT_EQ(zone.GetHashCode(), 881164800);
    // The phase contains the zone above along with an indicator, a flag, a vector and fixed-point
    // values, so its number also covers how nested hashes fold into an outer one.
    Sim::GrimoirePhase phase;
    phase.IsGrimoireDropped = true;
    phase.DropTime = FP(3);
    phase.PhaseRateTick = FP::FromRaw(7);
    phase.SpawnIndicator.EntityRef = EntityRef{5, 1};
    phase.GrimoirePosition = FPVector2(FP(1), FP(2));
    phase.TransferZone = zone;
    EXPECT_EQ(phase.GetHashCode(), 1108262731);

    // A record without any set field hashes as its seed folded with zeros.
    EXPECT_EQ(Sim::GrimoireSpawnIndicator{}.GetHashCode(), 257 * 31);
}

TEST(Records, EveryFieldChangesTheHash) {
    Sim::SkillAction base;
    const std::int32_t h0 = base.GetHashCode();
    std::apply([&](const auto&... f) {
        (([&] {
             Sim::SkillAction changed = base;
             std::mt19937_64 rng(1);
             auto& field = changed.*(f.Member);
             // A draw can equal the default, such as a cleared optional, so it repeats until the
             // record really differs; an unchanged record would keep its hash and fail the check.
             do { Fill(field, rng); } while (changed == base);
             EXPECT_NE(changed.GetHashCode(), h0) << f.Name;
         }()),
         ...);
    }, Sim::SkillAction::Fields());
    // An empty optional hashes as 0, a present one by its value.
    Sim::SkillAction withZero = base;
    withZero.BuffDuration = FP::Zero;
    EXPECT_EQ(withZero.GetHashCode(), h0);
    withZero.BuffDuration = FP::One;
    EXPECT_NE(withZero.GetHashCode(), h0);
}

TEST(Records, HashOrderIsOrdinalByName) {
    // AirDropBoxStockPool: ItemDropEventQueuePtr, ItemDropEventSelector, NextStockIndex, StocksPtr.
    Sim::AirDropBoxStockPool pool;
    pool.NextStockIndex = 2;
    pool.ItemDropEventSelector = 5;
    pool.SetItemDropEventQueue(lockstep::ListPtr<std::int32_t>{11});
    pool.SetStocks(lockstep::ListPtr<EntityRef>{13});
    // Unsigned, because the fold relies on wrap-around, which signed arithmetic does not define.
    // The steps give 2584, 80109, 2483381 and 76984824.
    std::uint32_t h = 83;
    for (std::uint32_t v : {11u, 5u, 2u, 13u}) h = h * 31 + v;
    EXPECT_EQ(pool.GetHashCode(), static_cast<std::int32_t>(h));
    // Team: EntitiesPtr, IsDead, Rank (16-bit: u | u << 16).
    Sim::Team team{3, lockstep::Bool32(true), lockstep::ListPtr<EntityRef>{4}};
    // The 16-bit 3 expands to 196611, so the steps are 4623, 143314 and 4639345.
    h = 149;
    for (std::uint32_t v : {4u, 1u, 3u | (3u << 16)}) h = h * 31 + v;
    EXPECT_EQ(team.GetHashCode(), static_cast<std::int32_t>(h));
}

// Fixed arrays (C arrays and std::array) fold from 0 and serialise element by element.
struct WithArrays {
    static constexpr std::int32_t HashSeed = 7;
    std::int32_t Arr[3] = {};
    std::array<EntityRef, 1> Refs{};
    // Lists Refs before Arr, unlike both the declaration order and the name order, so the two
    // orders used by serialisation and hashing come apart.
    static constexpr auto Fields() { return std::tuple{RK_FIELD(WithArrays, Refs), RK_FIELD(WithArrays, Arr)}; }
    friend bool operator==(const WithArrays&, const WithArrays&) = default;
};

TEST(Records, FixedArrays) {
    WithArrays v;
    v.Arr[0] = 1;
    v.Arr[1] = 2;
    v.Arr[2] = 3;
    v.Refs[0] = EntityRef{1, 1};
    // Name order Arr, Refs: (7 * 31 + fold(1, 2, 3) = 1026) * 31 + (0 * 31 + 59210).
    EXPECT_EQ(rk::fields::Hash(v), 97743);
    BitStream out;
    rk::fields::Serialize(v, out);
    // One reference takes 64 bits and three integers take 96. No element count is stored, as the
    // type fixes it.
    EXPECT_EQ(out.BitLength(), 64u + 96u);  // layout order: Refs first
    EXPECT_EQ(out.ToArray()[0], 1);
    BitStream in = BitStream::Reader(out.Bytes());
    WithArrays back;
    rk::fields::Serialize(back, in);
    EXPECT_EQ(back, v);
}

}  // namespace
