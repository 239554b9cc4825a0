/*
 * Pins the bit-packed form of RuntimeConfig and its players, and checks the limits enforced when
 * reading, writing and adding players. Fields follow one another without alignment, so tests
 * address them by absolute bit position: the fixed part takes 355 bits and ends with the 32-bit
 * player count at bit 323, after which the player records follow. Encode writes a configuration,
 * Bits and SetBits inspect the result, and FromByteArray must restore an equal object. Random
 * configurations, truncated arrays and altered counts widen the coverage, and the last test looks
 * up rule sets in a table.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "sim/model/Input.h"
#include "sim/model/RuntimeConfig.h"

namespace {

using lockstep::AssetRef;
using lockstep::BitStreamError;
using lockstep::FP;
using lockstep::FPVector2;
using Sim::RuntimeConfig;
using Player = Sim::RuntimeConfig::Player;

// Bits [pos, pos + n) of a little-endian bit stream.
std::uint64_t Bits(const std::vector<std::uint8_t>& bytes, std::size_t pos, int n) {
    // Bit b sits in byte b / 8 at position b % 8, lowest first, and lands at bit i of the result.
    // n may be at most 64, and at() throws when the range runs past the end.
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t b = pos + static_cast<std::size_t>(i);
        if ((bytes.at(b / 8) >> (b % 8)) & 1) v |= std::uint64_t{1} << i;
    }
    return v;
}

std::size_t SetBits(const std::vector<std::uint8_t>& bytes) {
    std::size_t n = 0;
    // Totals the ones in the whole array, so a test can show that no bit is set outside the fields
    // it has checked.
    for (auto b : bytes) n += static_cast<std::size_t>(std::popcount(b));
    return n;
}

// 64 KiB of room is enough for the configurations passed here; the name length test needs more and
// calls ToByteArray itself.
std::vector<std::uint8_t> Encode(const RuntimeConfig& c) { return RuntimeConfig::ToByteArray(c, 64 * 1024); }

TEST(RuntimeConfig, Defaults) {
    const RuntimeConfig c;
    EXPECT_TRUE(c.Players.empty());
    const Player p;
    // The default name is present but empty, and the default stones are three present zeros;
    // neither is null, and the encoding keeps that difference.
    EXPECT_EQ(p.Name, std::optional<std::string>(""));
    EXPECT_EQ(p.RobotType, Sim::RobotType::RapidFire);
    EXPECT_EQ(p.PilotType, Sim::PilotType::Medusa);
    EXPECT_EQ(p.PilotLevel, 1);
    EXPECT_EQ(p.PowerStones, (std::optional<std::vector<std::int32_t>>(std::vector<std::int32_t>{0, 0, 0})));
}

TEST(RuntimeConfig, DefaultEncodesIn355Bits) {
    const auto bytes = Encode(RuntimeConfig{});
    // The seed, two asset references and rule set take 32 + 64 + 64 + 32 bits, the flags 3, and
    // the remaining numbers 32 + 64 + 32 + 32. That makes 355 bits, rounded up to 45 bytes.
    EXPECT_EQ(bytes.size(), 45u);
    EXPECT_EQ(SetBits(bytes), 0u);
    EXPECT_EQ(RuntimeConfig::FromByteArray(bytes), RuntimeConfig{});
    // Exactly 45 bytes of room is enough; 44 is not, and no partial array comes back.
    EXPECT_EQ(RuntimeConfig::ToByteArray(RuntimeConfig{}, 45).size(), 45u);
    EXPECT_THROW(RuntimeConfig::ToByteArray(RuntimeConfig{}, 44), BitStreamError);
}

TEST(RuntimeConfig, FieldsAreNeverPadded) {
    RuntimeConfig c;
    c.Seed = 0x01020304;
    c.Map = AssetRef(5);
    c.SimulationConfig = AssetRef(-1);
    c.RuleSetID = 7;
    c.EnableCheat = true;
    c.IsNewbieResurrectionEnabled = true;
    c.AIDifficulty = 1;
    c.ObserverUID = 0x1122334455667788;
    c.DropGrimoireCount = 3;
    const auto b = Encode(c);
    ASSERT_EQ(b.size(), 45u);
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin(), b.begin() + 5)), (std::vector<std::uint8_t>{0x04, 0x03, 0x02, 0x01, 0x05}));
    // The seed ends at bit 32 and the map at bit 96; the -1 that follows is stored as 64 ones.
    EXPECT_EQ(Bits(b, 96, 64), ~std::uint64_t{0});
    EXPECT_EQ(Bits(b, 160, 32), 7u);
    // EnableCheat, IsBeginnerMode, IsNewbieResurrectionEnabled are bits 192..194 and
    // AIDifficulty starts 3 bits into byte 24.
    EXPECT_EQ(b[24], 0x01 | 0x04 | 0x08);
    // 195 - 192 = 3, so the lowest bit of AIDifficulty supplied the 0x08 in byte 24 above, and the
    // field runs on into byte 28.
    EXPECT_EQ(Bits(b, 195, 32), 1u);
    EXPECT_EQ(Bits(b, 227, 64), 0x1122334455667788u);
    EXPECT_EQ(Bits(b, 291, 32), 3u);
    EXPECT_EQ(Bits(b, 323, 32), 0u);  // player count
    EXPECT_EQ(RuntimeConfig::FromByteArray(b), c);
}

TEST(RuntimeConfig, OneDefaultPlayerEncodesIn1000Bits) {
    RuntimeConfig c;
    c.AddPlayerDynamic(Player{});
    const auto b = Encode(c);
    // The player adds 645 bits to the 355. Its first fields take 64 + 1 + 32 + 1 = 98 bits, which
    // puts the name flag at bit 453. The two presence flags have opposite senses: 0 marks a
    // present name, but 1 marks a present stone array.
    ASSERT_EQ(b.size(), 125u);
    EXPECT_EQ(Bits(b, 323, 32), 1u);
    EXPECT_EQ(Bits(b, 453, 1), 0u);    // name present
    EXPECT_EQ(Bits(b, 454, 16), 0u);   // of 0 bytes
    EXPECT_EQ(Bits(b, 598, 32), 201u);  // RobotType
    EXPECT_EQ(Bits(b, 662, 32), 101u);  // PilotType
    EXPECT_EQ(Bits(b, 694, 32), 1u);    // PilotLevel
    EXPECT_EQ(Bits(b, 823, 1), 1u);     // stones present
    EXPECT_EQ(Bits(b, 824, 16), 3u);    // three of them
    // The player count 1 has one set bit, 201 and 101 have four each, the level and the stones
    // flag one each, and the stone count 3 has two. The total of 13 means that all other bits are
    // zero.
    EXPECT_EQ(SetBits(b), 1u + 4u + 4u + 1u + 1u + 2u);
    EXPECT_EQ(RuntimeConfig::FromByteArray(b), c);
}

TEST(RuntimeConfig, NullVersusEmpty) {
    struct Case {
        std::optional<std::string> Name;
        std::optional<std::vector<std::int32_t>> Stones;
        std::size_t Bits;
    };
    // 517 bits is a player with both optionals null: 645 less two 16-bit lengths and three 32-bit
    // stones. A present value adds its length field, then 8 bits per name byte or 32 per stone, so
    // the third case has 952 bits, or 119 bytes.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 355 + 517},
        {std::string(), std::vector<std::int32_t>{}, 355 + 517 + 16 + 16},
        {std::string("ab"), std::vector<std::int32_t>{1}, 355 + 517 + 16 + 16 + 16 + 32},
        {std::string("\xED\x95\x9C"), std::nullopt, 355 + 517 + 16 + 24},  // one 3-byte character
    };
    for (const auto& k : cases) {
        RuntimeConfig c;
        Player p;
        p.Name = k.Name;
        p.PowerStones = k.Stones;
        c.AddPlayerDynamic(p);
        const auto b = Encode(c);
        EXPECT_EQ(b.size(), (k.Bits + 7) / 8);
        const RuntimeConfig back = RuntimeConfig::FromByteArray(b);
        ASSERT_EQ(back.Players.size(), 1u);
        EXPECT_EQ(back.Players[0].Name, k.Name);
        EXPECT_EQ(back.Players[0].PowerStones, k.Stones);
    }
    // A null name is the single bit 1; a null stone array the single bit 0.
    RuntimeConfig c;
    Player p;
    p.Name = std::nullopt;
    p.PowerStones = std::nullopt;
    c.AddPlayerDynamic(p);
    const auto b = Encode(c);
    EXPECT_EQ(Bits(b, 453, 1), 1u);
    // A null name has no length field, so the position continues from 454. The start position's
    // 128 bits, seven 32-bit numbers and one flag lead to bit 807, which is 16 less than the 823
    // of the default player.
    EXPECT_EQ(Bits(b, 454 + 128 + 32 * 7 + 1, 1), 0u);
}

Player RandomPlayer(std::mt19937_64& rng) {
    auto i32 = [&] { return static_cast<std::int32_t>(rng()); };
    auto bit = [&] { return (rng() & 1) != 0; };
    Player p;
    p.UID = static_cast<std::int64_t>(rng());
    p.IsBot = bit();
    p.Team = i32();
    p.IsLeader = bit();
    switch (rng() % 3) {
        case 0: p.Name = std::nullopt; break;
        case 1: p.Name = std::string(); break;
        default: {
            // Up to 39 arbitrary bytes, which may include zeros or sequences that are not valid
            // UTF-8, so the name must travel by length and unchanged.
            std::string s(rng() % 40, '\0');
            for (auto& ch : s) ch = static_cast<char>(rng());
            p.Name = s;
        }
    }
    p.StartPosition = FPVector2(FP::FromRaw(static_cast<std::int64_t>(rng())), FP::FromRaw(static_cast<std::int64_t>(rng())));
    // Casting random integers can give values without an enumerator, and these must survive the
    // round trip too.
    p.RobotType = static_cast<Sim::RobotType>(i32());
    p.RobotSkin = i32();
    p.PilotType = static_cast<Sim::PilotType>(i32());
    p.PilotLevel = i32();
    p.PilotSkin = i32();
    p.Killmarker = i32();
    p.AscensionLevel = i32();
    p.IsSuperRakmoor = bit();
    if (rng() % 4 == 0) {
        p.PowerStones = std::nullopt;
    } else {
        // Zero to five stones, so the array is not tied to the default three and an empty one must
        // stay distinct from null.
        std::vector<std::int32_t> stones(rng() % 6);
        for (auto& s : stones) s = i32();
        p.PowerStones = stones;
    }
    p.PosterFrame = i32();
    p.PosterBadge = i32();
    return p;
}

RuntimeConfig RandomConfig(std::mt19937_64& rng) {
    RuntimeConfig c;
    c.Seed = static_cast<std::int32_t>(rng());
    c.Map = AssetRef(static_cast<std::int64_t>(rng()));
    c.SimulationConfig = AssetRef(static_cast<std::int64_t>(rng()));
    c.RuleSetID = static_cast<std::int32_t>(rng());
    c.EnableCheat = rng() & 1;
    c.IsBeginnerMode = rng() & 1;
    c.IsNewbieResurrectionEnabled = rng() & 1;
    c.AIDifficulty = static_cast<std::int32_t>(rng());
    c.ObserverUID = static_cast<std::int64_t>(rng());
    c.DropGrimoireCount = static_cast<std::int32_t>(rng());
    // Zero up to MAX_COUNT inclusive, the most that AddPlayerDynamic accepts before it throws.
    const std::size_t n = rng() % (Sim::Input::MAX_COUNT + 1);
    for (std::size_t i = 0; i < n; ++i) c.AddPlayerDynamic(RandomPlayer(rng));
    return c;
}

TEST(RuntimeConfig, RoundTripsArbitraryConfigurations) {
    std::mt19937_64 rng(0x5EED);
    for (int i = 0; i < 300; ++i) {
        const RuntimeConfig c = RandomConfig(rng);
        const auto bytes = Encode(c);
        const RuntimeConfig back = RuntimeConfig::FromByteArray(bytes);
        ASSERT_EQ(back, c) << "case " << i;
        // Encoding the decoded object again must give identical bytes, so a decoded configuration
        // can be written out without drifting from its source.
        ASSERT_EQ(Encode(back), bytes);
    }
}

TEST(RuntimeConfig, EveryTruncationFails) {
    std::mt19937_64 rng(77);
    // The random draw may hold fewer than two players; topping it up makes the cuts fall inside
    // the fixed part and inside more than one player record.
    RuntimeConfig c = RandomConfig(rng);
    while (c.Players.size() < 2) c.AddPlayerDynamic(RandomPlayer(rng));
    const auto bytes = Encode(c);
    for (std::size_t len = 0; len < bytes.size(); ++len) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(len));
        // Losing even the last byte must fail, since it holds at least one bit of the final field.
        // The Try form gets the same input and has to report an empty result with a message
        // instead of throwing.
        EXPECT_THROW(RuntimeConfig::FromByteArray(cut), std::out_of_range) << len;
        std::string error;
        EXPECT_FALSE(RuntimeConfig::TryFromByteArray(cut, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    // Bytes after the last field are ignored.
    auto longer = bytes;
    longer.push_back(0xFF);
    EXPECT_EQ(RuntimeConfig::FromByteArray(longer), c);
}

// Overwrites the 32-bit player count of a configuration's bytes.
std::vector<std::uint8_t> WithPlayerCount(std::vector<std::uint8_t> bytes, std::uint32_t count) {
    // The count begins at bit 3 of byte 40 and ends at bit 2 of byte 44, so it is replaced bit by
    // bit. The mask clears one bit before writing it, which leaves the neighbouring fields in
    // those two bytes intact.
    for (int i = 0; i < 32; ++i) {
        const std::size_t b = 323 + static_cast<std::size_t>(i);
        bytes[b / 8] = static_cast<std::uint8_t>((bytes[b / 8] & ~(1u << (b % 8))) | (((count >> i) & 1u) << (b % 8)));
    }
    return bytes;
}

TEST(RuntimeConfig, RejectsCountsFromHostileBytes) {
    RuntimeConfig one;
    one.AddPlayerDynamic(Player{});
    const auto bytes = Encode(one);
    struct Case {
        std::uint32_t Count;
        const char* Fragment;
    };
    // The message fragment tells which limit refused the count. After the count field 645 bits
    // remain, while two players need at least 2 * 517 = 1034, so even a count of 2 is too many.
    const Case cases[] = {
        {0xFFFFFFFFu, "playerCount"},  // -1
        {0x80000000u, "playerCount"},  // INT32_MIN
        {19, "playerCount"},           // more than a match holds
        {0x7FFFFFFFu, "playerCount"},
        {18, "cannot fit"},            // allowed count, but the bytes hold one record
        {2, "cannot fit"},
    };
    for (const auto& k : cases) {
        try {
            // The failure line after this is reached only if nothing was thrown.
            RuntimeConfig::FromByteArray(WithPlayerCount(bytes, k.Count));
            ADD_FAILURE() << "accepted count " << k.Count;
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(k.Fragment), std::string::npos) << e.what();
        }
    }
    // Writing the true count back yields an equal configuration, which shows that the helper does
    // not disturb other fields.
    EXPECT_EQ(RuntimeConfig::FromByteArray(WithPlayerCount(bytes, 1)), one);

    // A name length or stone count larger than the bits that remain.
    auto longName = bytes;
    // Sets all 16 bits of the name length, claiming 65535 bytes where the whole array has 125. The
    // stone count in bits 824 to 839 gets the same treatment below.
    for (std::size_t bit = 454; bit < 470; ++bit) longName[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    EXPECT_THROW(RuntimeConfig::FromByteArray(longName), BitStreamError);
    auto manyStones = bytes;
    for (std::size_t bit = 824; bit < 840; ++bit) manyStones[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    EXPECT_THROW(RuntimeConfig::FromByteArray(manyStones), BitStreamError);
}

TEST(RuntimeConfig, AddPlayerDynamic) {
    RuntimeConfig c;
    EXPECT_EQ(c.AddPlayerDynamic(Player{}), 0);
    EXPECT_EQ(c.AddPlayerDynamic(Player{}), 1);
    Player third;
    third.UID = 42;
    EXPECT_EQ(c.AddPlayerDynamic(third), 2);
    ASSERT_EQ(c.Players.size(), 3u);
    EXPECT_EQ(c.Players[2].UID, 42);
    while (c.Players.size() < static_cast<std::size_t>(Sim::Input::MAX_COUNT)) c.AddPlayerDynamic(Player{});
    // The nineteenth player is refused, and the list must still hold 18 afterwards.
    EXPECT_THROW(c.AddPlayerDynamic(Player{}), std::length_error);
    EXPECT_EQ(c.Players.size(), 18u);
}

TEST(RuntimeConfig, OverlongNameCannotBeWritten) {
    RuntimeConfig c;
    Player p;
    // Lengths are stored in 16 bits, so 65535 is the longest name. Adding the player succeeds and
    // the limit applies on writing. With 1 << 20 bytes of room, the error comes from the length
    // and not from lack of space.
    p.Name = std::string(65536, 'x');
    c.AddPlayerDynamic(p);
    EXPECT_THROW(RuntimeConfig::ToByteArray(c, 1 << 20), std::length_error);
    c.Players[0].Name = std::string(65535, 'x');
    EXPECT_EQ(RuntimeConfig::FromByteArray(RuntimeConfig::ToByteArray(c, 1 << 20)), c);
}

TEST(RuntimeConfig, RuleSetQueries) {
    auto row = [](std::int32_t id, BaseRuleType rule, std::int32_t perTeam) {
        RuleSetTableRow r;
        r.RuleSetID = id;
        r.BaseRule = rule;
        r.PlayerCount = perTeam;
        return r;
    };
    const RuleSetTable table({row(1, BaseRuleType::BattleRoyale, 1), row(2, BaseRuleType::BattleRoyale, 3),
                              row(10, BaseRuleType::RoundBattle, 2), row(9000, BaseRuleType::Tutorial, 1)});
    struct Case {
        std::int32_t RuleSetID;
        BaseRuleType Rule;
        bool Squad;
    };
    // The squad answer is true for the rows with a PlayerCount of 3 and 2 and false for those with
    // 1.
    const Case cases[] = {{1, BaseRuleType::BattleRoyale, false}, {2, BaseRuleType::BattleRoyale, true},
                          {10, BaseRuleType::RoundBattle, true},  {9000, BaseRuleType::Tutorial, false},
                          {77, BaseRuleType::None, false}};  // no such row: neutral answers, no crash
    for (const auto& k : cases) {
        RuntimeConfig c;
        c.RuleSetID = k.RuleSetID;
        EXPECT_EQ(c.GetBaseRule(table), k.Rule) << k.RuleSetID;
        EXPECT_EQ(c.IsSquadSystemRequired(table), k.Squad) << k.RuleSetID;
    }
}

}  // namespace
