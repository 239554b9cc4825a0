/*
 * Tests how game frames join the lock-step kit: construction, copying, snapshots, checksums,
 * inputs, system switches and bit sets. Most tests start from a Match, which loads the asset
 * database, derives the configuration from it and builds the context that its frames share.
 * Simulate then drives a frame through fixed inputs and scripted changes, so that two runs can be
 * compared by checksum. The sync test instead lets the kit's own session create and tick the
 * frames.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Runner.h"
#include "sim/model/Frame.h"
#include "sim/model/FrameInput.h"
#include "sim/model/tests/SimModelFixture.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;

// Takes the globals by value because Serialize wants a mutable pointer, while the callers hold
// const references.
std::vector<std::uint8_t> Bytes(Sim::_globals_ g) {
    lockstep::BitStream s;
    lockstep::FrameSerializer fs(s, nullptr);
    Sim::_globals_::Serialize(&g, fs);
    return s.ToArray();
}

// A context and configuration built from the small test map and three players.
struct Match {
    // map and settings point into this database, and frames keep the address of config, so a Match
    // has to outlive its frames and stay where it is.
    lockstep::AssetDatabase db;
    const lockstep::MapAsset* map = nullptr;
    const lockstep::SimulationConfigAsset* settings = nullptr;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;

    // The flag goes into both the configuration and the system list, so the two agree on whether
    // cheats exist.
    explicit Match(bool cheats = false) {
        db.LoadJson(simtest::kTestMapJson);
        map = db.Get<lockstep::MapAsset>("Resources/DB/Map/Test");
        settings = db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig");
        config = simtest::ThreePlayerConfig(map->Ref, settings->Ref, cheats);
        ctx = Sim::CreateFrameContext(simtest::ReactingSystems(cheats), db, config, simtest::SmallSettings());
    }
    // The seed is read from config when the frame is made, so a test may still change it between
    // building the Match and calling this.
    std::unique_ptr<Sim::Frame> NewFrame() { return std::make_unique<Sim::Frame>(*ctx, &config); }
};

TEST(FrameGlue, NewFrameHoldsOnlyMapDeltaTimeAndTheSeededGenerator) {
    Match m;
    auto f = m.NewFrame();
    EXPECT_EQ(f->EntityCapacity(), 128);  // from the simulation settings asset
    const Sim::_globals_& g = *f->Global();

    // Every game field zero except Map, DeltaTime and the generator.
    Sim::_globals_ expected{};
    expected.Map = m.map->Ref;
    expected.DeltaTime = lockstep::TickDuration(30);
    expected.RngSession = lockstep::RNGSession(m.config.Seed);
    EXPECT_EQ(g.Map, m.map->Ref);
    // One tick at 30 per second in raw units: 65536 / 30 = 2184.53, cut to 2184.
    EXPECT_EQ(g.DeltaTime.RawValue, 2184);
    EXPECT_EQ(f->DeltaTime().RawValue, 2184);
    EXPECT_EQ(g.GameState, Sim::GameState::Ready_1);
    EXPECT_EQ(g.RngSession.State, expected.RngSession.State);
    EXPECT_EQ(g.RngSession.Inc, expected.RngSession.Inc);
    EXPECT_EQ(g.GetHashCode(), expected.GetHashCode());
    // Equal hashes could hide a collision; comparing the serialised bytes checks the written
    // fields directly.
    EXPECT_EQ(Bytes(g), Bytes(expected));
    // Covers all 18 input slots, also those beyond the three configured players.
    for (int p = 0; p < 18; ++p) EXPECT_EQ(*Sim::GetPlayerInput(*f, p), Sim::Input{});
    EXPECT_EQ(f->EntityCount(), 0);
    EXPECT_EQ(f->Global()->Effects.Count, 0);
}

TEST(FrameGlue, CopyIsIndependentOfItsSource) {
    Match m;
    auto a = m.NewFrame();
    a->InitializeSystems();
    const EntityRef e = a->Create();
    a->Add(e, Sim::Character{});
    a->Global()->ElapsedTime = FP(5);
    a->Global()->IncrementEffectId = 3;

    // Built without a configuration pointer; the copy has to bring it over, as the RuntimeConfig
    // check below shows.
    auto b = std::make_unique<Sim::Frame>(*m.ctx);
    b->CopyFromGen(*a);
    EXPECT_EQ(b->CalculateChecksum(), a->CalculateChecksum());
    // Compares raw memory, so padding bytes have to match as well as the fields.
    EXPECT_EQ(std::memcmp(b->Global(), a->Global(), sizeof(Sim::_globals_)), 0);
    EXPECT_EQ(b->RuntimeConfig(), &m.config);

    // Changes to either side stay there: globals, components and heap lists.
    b->Global()->ElapsedTime = FP(6);
    b->Get<Sim::Character>(e)->Team = 4;
    // The list is resolved through b, so the new buff lands in b's heap and the count seen through
    // a stays 0.
    b->ResolveList(b->Get<Sim::Character>(e)->Buffs()).Add(Sim::CharacterBuff{});
    EXPECT_EQ(a->Global()->ElapsedTime, FP(5));
    EXPECT_EQ(a->Get<Sim::Character>(e)->Team, 0);
    EXPECT_EQ(a->ResolveList(a->Get<Sim::Character>(e)->Buffs()).Count(), 0);
    EXPECT_NE(b->CalculateChecksum(), a->CalculateChecksum());
}

// Runs ticks of inputs on a frame: inputs into the slots, systems, destructions.
void Simulate(Sim::Frame& f, int ticks) {
    f.InitializeSystems();
    for (int t = 1; t <= ticks; ++t) {
        f.SetNumber(t);
        std::vector<std::optional<Sim::Input>> inputs(3);
        for (int p = 0; p < 3; ++p) {
            Sim::Input in;
            // The remainder keeps the value within 0 to 254; tick 1 gives 7, 8 and 9 for the three
            // players.
            in.EncodedMovementDirection = static_cast<std::uint8_t>((t * 7 + p) % 255);
            // Goes below zero for early ticks, such as 1 - 2 = -1 for the last player, so signed
            // values are covered too.
            in.EncodedFireAngle = static_cast<std::int8_t>(t - p);
            inputs[static_cast<std::size_t>(p)] = in;
        }
        Sim::ApplyTickInputs(f, 3, inputs);
        f.UpdateSystems();
        // The entity appears after the systems of tick 2 have run, so they first meet it in tick
        // 3. Callers need more than two ticks for it to matter.
        if (t == 2) {
            const EntityRef e = f.Create();
            f.Add(e, Sim::Character{});
            f.Add(e, Sim::PatrolRoute{});
            f.Add(e, Sim::ItemCrate{});
        }
        if (t == 4) f.Global()->ElapsedTime = f.Global()->ElapsedTime + f.Global()->DeltaTime;
        f.CommitDestroys();
    }
}

TEST(FrameGlue, SameConfigurationAndInputsGiveTheSameChecksum) {
    // Two separate matches, each with its own database and context, so equal checksums cannot come
    // from shared objects.
    Match m1, m2;
    auto a = m1.NewFrame();
    auto b = m2.NewFrame();
    EXPECT_EQ(a->CalculateChecksum(), b->CalculateChecksum());
    Simulate(*a, 6);
    Simulate(*b, 6);
    EXPECT_EQ(a->CalculateChecksum(), b->CalculateChecksum());
    EXPECT_EQ(a->PartChecksums(), b->PartChecksums());

    // A different seed is a different frame.
    Match m3;
    // Has to precede NewFrame, which seeds the generator.
    m3.config.Seed = 1;
    auto c = m3.NewFrame();
    Simulate(*c, 6);
    EXPECT_NE(a->CalculateChecksum(), c->CalculateChecksum());

    // A snapshot restores into a fresh frame with the same checksum.
    auto d = std::make_unique<Sim::Frame>(*m1.ctx);
    std::string error;
    ASSERT_TRUE(d->Restore(a->Snapshot(), &error)) << error;
    EXPECT_EQ(d->CalculateChecksum(), a->CalculateChecksum());
}

// The kit's sync test (roll back and re-simulate every tick, compare checksums) over game frames.
TEST(FrameGlue, GameFramesPassTheSyncTest) {
    Match m;
    lockstep::GameCallbacks callbacks;
    // Here the session creates its frames through this factory, not through Match::NewFrame.
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& f) {
        const EntityRef e = f.Create();
        f.Add(e, Sim::Character{});
        f.Add(e, Sim::Sight{});
    };
    callbacks.Input = Sim::GameInputCodec();
    lockstep::SessionSettings settings;
    settings.PlayerCount = 3;
    lockstep::Simulator sim(*m.ctx, settings, callbacks);
    lockstep::LocalSession session(sim);
    session.EnableSyncTest(4);
    session.Start();
    // The session hands out the kit's base type; the cast succeeds only if the factory made game
    // frames.
    auto* first = dynamic_cast<Sim::Frame*>(&session.Verified());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Global()->Map, m.map->Ref);
    for (int t = 0; t < 12; ++t) {
        for (int p = 0; p < 3; ++p) {
            Sim::Input in;
            in.EncodedMovementDirection = static_cast<std::uint8_t>(t + p);
            const auto bytes = Sim::Input::ToBytes(in);
            session.SetInput(p, bytes);
        }
        ASSERT_TRUE(session.Tick());
    }
    // The failure text is dereferenced only when the expectation fails, which is exactly when it
    // has a value.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    // The last round has t = 11, so player 2 sent 11 + 2 = 13.
    EXPECT_EQ(Sim::GetPlayerInput(session.Verified(), 2)->EncodedMovementDirection, 13);
}

TEST(FrameGlue, SystemEnableSafelyActsOnlyOnSystemsOfTheMatch) {
    Match m;  // no cheat system
    auto f = m.NewFrame();
    f->InitializeSystems();
    // A copy, not a reference, so later changes to the frame cannot alter it.
    const auto before = f->Global()->Systems;
    // Capturing starts before the call, otherwise a logged line would be missed.
    rk::LogCapture log;
    f->SystemEnableSafely<Sim::CheatSystem>();
    EXPECT_TRUE(f->Global()->Systems == before);
    EXPECT_TRUE(log.Lines().empty());

    const std::int32_t patrol = m.ctx->Systems().IndexOf<Sim::NPCPatrolSystem>();
    f->SystemDisable(patrol);
    EXPECT_FALSE(f->Global()->Systems.IsSet(patrol));
    f->SystemEnableSafely<Sim::NPCPatrolSystem>();
    EXPECT_TRUE(f->Global()->Systems.IsSet(patrol));

    f->SystemEnable<Sim::CheatSystem>();  // the plain form logs the missing system
    EXPECT_TRUE(log.Contains("did you forget to add it to SystemSetup.CreateSystems ?"));
}

TEST(FrameGlue, BitSets) {
    Sim::BitSet1024 bits;
    bits.Set(70);
    // Bit 70 falls in word 70 / 64 = 1, at position 70 - 64 = 6.
    EXPECT_EQ(bits.Bits[1], std::uint64_t{1} << 6);
    EXPECT_TRUE(bits.IsSet(70));
    bits.Set(3);
    bits.Clear(70);
    EXPECT_FALSE(bits.IsSet(70));
    EXPECT_TRUE(bits.IsSet(3));
    EXPECT_EQ(Sim::BitSet18::WordCount, 1);
    EXPECT_EQ(Sim::BitSet1024::WordCount, 16);
    // Serialised whole: 1 word and 16 words.
    lockstep::BitStream s;
    lockstep::FrameSerializer fs(s, nullptr);
    Sim::BitSet18 small;
    Sim::BitSet18::Serialize(&small, fs);
    EXPECT_EQ(s.BitLength(), 64u);
    Sim::BitSet1024::Serialize(&bits, fs);
    // The stream still holds the first set's word, so the total is 1 + 16 = 17 words.
    EXPECT_EQ(s.BitLength(), 64u * 17);
    // Hash: seed, then the words folded from 0 (each as a 64-bit value).
    EXPECT_EQ(rk::fields::HashOf(Sim::BitSet18{}), 43u * 31u);
    Sim::BitSet18 one;
    one.Set(0);
    // The single word is 1 and folds to 0 * 31 + 1 = 1, which is added to 43 * 31 = 1333, giving
    // 1334.
    EXPECT_EQ(rk::fields::HashOf(one), 43u * 31u + 1u);
}

TEST(FrameGlue, CommandSetupHasNoCommands) {
    Match m;
    // The result is an empty optional, not an empty list of commands.
    EXPECT_FALSE(Sim::CommandSetup::CreateCommands(m.config, m.settings).has_value());
}

}  // namespace
