/*
 * Tests player commands from their encoding to their effect on a frame. A registry gives each
 * command type an id and encodes it as that id followed by its fields; sessions carry the bytes
 * with the tick's input, and CommandSystem applies them and writes what it saw to a string log.
 * The tests go from the registry alone, to one local session, to two peers over a loopback
 * network, and end with messages fed in by hand. The order of registration matters, since raw
 * bytes in the tests name commands by id.
 */
#include <gtest/gtest.h>

#include "platform/lockstep/Commands.h"
#include "platform/lockstep/Runner.h"
#include "platform/lockstep/tests/RunnerFixture.h"

using namespace lockstep;
namespace runnertest {

namespace {

// Moves the named player's Position to a point (fields: entity, position, a flag).
struct TeleportCommand : DeterministicCommand {
    EntityRef Target;
    FPVector2 Position;
    bool Loud = false;
    void Serialize(BitStream& s) override {
        s.Serialize(Target);
        s.Serialize(Position);
        s.Serialize(Loud);
    }
};
struct PingCommand : DeterministicCommand {
    void Serialize(BitStream&) override {}
};
// Never given to a registry, so encoding or sending it has to be refused.
struct NotRegistered : DeterministicCommand {
    void Serialize(BitStream&) override {}
};

// Applies each player's command of the tick and notes the input flags it saw.
struct CommandSystem : SystemBase, ISignalOnPlayerDataSet {
    // Borrowed from the test, which declares the vector before the game so that it outlives the
    // system.
    std::vector<std::string>* log;
    explicit CommandSystem(std::vector<std::string>* l) : SystemBase("Commands"), log(l) {}
    void Update(Frame& f) override {
        for (std::int32_t p = 0; p < 2; ++p) {
            // Bit 1 says the player is not present in this tick, bit 2 that a command came with
            // it; both together give 3. Players with flags 0 leave no line in the log.
            const std::uint8_t flags = f.GetPlayerInputFlags(PlayerRef(p));
            if (flags) log->push_back("tick" + std::to_string(f.Number()) + ":p" + std::to_string(p) + ":flags" + std::to_string(flags));
            // The result is null when the player sent no command or one of another type, so the
            // two lookups by type exclude each other.
            if (auto* t = f.GetPlayerCommand<TeleportCommand>(PlayerRef(p)))
                f.Filter<Position>().Each([&](EntityRef e, Position* pos) {
                    if (e == t->Target) pos->Value = t->Position;
                });
            if (f.GetPlayerCommand<PingCommand>(PlayerRef(p))) log->push_back("tick" + std::to_string(f.Number()) + ":ping" + std::to_string(p));
        }
    }
    void OnPlayerDataSet(Frame& f, PlayerRef player) override {
        std::vector<std::uint8_t> data;
        f.GetPlayerData(player, data);
        log->push_back("tick" + std::to_string(f.Number()) + ":data" + std::to_string(player.Value) + ":" + std::to_string(data.size()));
    }
};

struct CommandGame : Game {
    explicit CommandGame(std::vector<std::string>* log, std::vector<std::int32_t> local = {0, 1}, std::int32_t delay = 1)
        : Game(2, std::move(local), false, delay, Systems(log), [](FrameContext& c) {
              // Gives TeleportCommand id 0 and PingCommand id 1. Peers have to register in the
              // same order, as only the id travels.
              c.Commands().Register<TeleportCommand>("TeleportCommand");
              c.Commands().Register<PingCommand>("PingCommand");
          }) {}
    static std::vector<std::unique_ptr<SystemBase>> Systems(std::vector<std::string>* log) {
        std::vector<std::unique_ptr<SystemBase>> v;
        v.push_back(std::make_unique<CommandSystem>(log));
        return v;
    }
};

}  // namespace

TEST(Commands, WireFormAndStrictDecoding) {
    CommandRegistry reg;
    EXPECT_EQ(reg.Register<TeleportCommand>("TeleportCommand"), 0);
    EXPECT_EQ(reg.Register<PingCommand>("PingCommand"), 1);
    EXPECT_EQ(reg.Register<TeleportCommand>("again"), 0);  // a second registration keeps the first id
    TeleportCommand t;
    t.Target = EntityRef{3, 7};
    t.Position = {FP(2), FP::FromRaw(-5)};
    t.Loud = true;
    const Bytes bytes = reg.Encode(t);
    // 16-bit header, 64 bits of entity, 128 of position, 1 flag bit: 209 bits, 27 bytes.
    ASSERT_EQ(bytes.size(), 27u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    // The fields follow the two header bytes directly, so this is the low byte of the entity's
    // index, 3.
    EXPECT_EQ(bytes[2], 3);
    auto back = reg.Decode(bytes);
    ASSERT_NE(back, nullptr);
    auto* tb = dynamic_cast<TeleportCommand*>(back.get());
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->Target, t.Target);
    EXPECT_EQ(tb->Position, t.Position);
    EXPECT_TRUE(tb->Loud);
    EXPECT_EQ(reg.Encode(PingCommand{}), (Bytes{1, 0}));  // a command without fields is its header
    EXPECT_THROW(reg.Encode(NotRegistered{}), std::invalid_argument);

    Bytes extra = bytes;
    extra.push_back(0);
    Bytes padded = bytes;
    // 209 bits leave 7 unused in the 27th byte, whose lowest bit is Loud. Requiring these to be
    // zero keeps a single encoding for each command.
    padded.back() |= 0x80;  // a bit of the padding above the last field
    // 25 bytes hold 200 bits, so the data ends inside the position and the error names the command
    // being read.
    Bytes truncated(bytes.begin(), bytes.end() - 2);
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } bad[] = {
        {"empty", {}, "shorter than its header"},
        {"one byte", {0}, "shorter than its header"},
        {"unknown type", {2, 0}, "unknown command type 2"},
        {"truncated fields", truncated, "TeleportCommand"},
        {"a byte left over", extra, "left over"},
        {"non-zero padding", padded, "padding"},
        {"ping with a byte", {1, 0, 0}, "left over"},
    };
    for (const auto& c : bad) {
        std::string error;
        EXPECT_EQ(reg.Decode(c.bytes, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(reg.IsValid(c.bytes)) << c.name;
    }
}

TEST(Commands, DeliveredOnceWithTheInputAndFlagsOfTheTick) {
    std::vector<std::string> log;
    CommandGame g(&log);
    LocalSession s(*g.sim);
    s.Start();
    const EntityRef p1 = s.Verified().EntityAt(1);
    TeleportCommand t;
    t.Target = p1;
    t.Position = {FP(50), FP(60)};
    ASSERT_TRUE(s.SetInput(0, Bytes{0, 0, 0}));
    EXPECT_TRUE(s.SetCommand(1, t));
    // A refused command does not displace the one already set: the teleport above still runs in
    // this tick.
    EXPECT_FALSE(s.SetCommand(1, NotRegistered{}));
    EXPECT_FALSE(s.SetCommand(1, Bytes{7, 0}));  // not a registered command
    EXPECT_TRUE(s.SetPlayerData(1, Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    s.Tick();
    // Player 1 sent no input: not present (1), but a command (2).
    EXPECT_EQ(log, (std::vector<std::string>{"tick1:data1:8", "tick1:p1:flags3"}));
    EXPECT_EQ(s.Verified().Get<Position>(p1)->Value.X, FP(50));
    EXPECT_EQ(s.Verified().GetPlayerCommand(PlayerRef(1)), nullptr);  // only during the tick
    log.clear();
    s.SetCommand(0, PingCommand{});
    s.Tick();
    // Player 0 set no new input, yet counts as present, as its earlier one still stands; player 1
    // has never given any. The player data is not reported again either.
    EXPECT_EQ(log, (std::vector<std::string>{"tick2:p0:flags2", "tick2:ping0", "tick2:p1:flags1"}));
    // Player data is frame state: copied, snapshotted and checksummed.
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(s.Verified().GetPlayerData(PlayerRef(1), data));
    EXPECT_EQ(data.size(), 8u);
    EXPECT_FALSE(s.Verified().HasPlayerData(PlayerRef(0)));
    std::vector<std::string> log2;
    // A second game built the same way takes the snapshot, so the data must travel inside it
    // rather than through the first session.
    CommandGame g2(&log2);
    auto copy = g2.sim->CreateFrame();
    ASSERT_TRUE(copy->Restore(s.Verified().Snapshot()));
    EXPECT_TRUE(copy->HasPlayerData(PlayerRef(1)));
    const std::uint64_t before = copy->CalculateChecksum();
    // Changing the copy must alter its own checksum and leave the session's frame untouched.
    copy->SetPlayerData(PlayerRef(1), Bytes{9});
    EXPECT_NE(copy->CalculateChecksum(), before);
    EXPECT_EQ(s.Verified().CalculateChecksum(), before);
}

TEST(Commands, NetworkedPeersApplyTheSameCommandsAndRejectForgedOnes) {
    std::vector<std::string> la, lb;
    // Each game has one local player, so the other player's input and commands can reach it
    // through the network alone.
    CommandGame ga(&la, {0}, 2), gb(&lb, {1}, 2);
    LoopbackNetwork net({1, 1, 20, 5});
    NetworkSession a(*ga.sim, net.Connect()), b(*gb.sim, net.Connect());
    a.Start();
    b.Start();
    for (int step = 0; step < 60; ++step) {
        a.SetLocalInput(0, Script(0, step));
        b.SetLocalInput(1, Script(1, step));
        if (step == 10) {
            TeleportCommand t;
            t.Target = a.Verified().EntityAt(0);
            t.Position = {FP(-7), FP(9)};
            ASSERT_TRUE(b.SetLocalCommand(1, t));  // player 1 moves player 0
        }
        if (step == 20) {
            ASSERT_TRUE(a.SetLocalPlayerData(0, Bytes{4, 2}));
        }
        a.Tick();
        b.Tick();
        net.Advance();
    }
    // Pumping without ticking lets messages still under way arrive, so both peers can verify up to
    // the same tick before they are compared.
    for (int i = 0; i < 60; ++i) {
        a.Pump();
        b.Pump();
        net.Advance();
    }
    ASSERT_GT(a.Verified().Number(), 40);
    ASSERT_EQ(a.Verified().Number(), b.Verified().Number());
    EXPECT_EQ(a.Verified().CalculateChecksum(), b.Verified().CalculateChecksum());
    auto count = [](const std::vector<std::string>& l, const std::string& what) {
        return std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.find(what) != std::string::npos; });
    };
    // Each peer's verified frame ran the command's tick once; predicted frames may have run it too.
    EXPECT_GE(count(la, ":p1:flags2"), 1);
    EXPECT_GE(count(lb, ":data0:2"), 1);

    // Forged commands are rejected before they reach a frame.
    struct Fake : ITransport {
        std::deque<InputMessage> in;
        void Send(const InputMessage&) override {}
        std::optional<InputMessage> Receive() override {
            if (in.empty()) return std::nullopt;
            auto m = in.front();
            in.pop_front();
            return m;
        }
    };
    std::vector<std::string> lc;
    CommandGame gc(&lc, {0});
    auto fake = std::make_unique<Fake>();
    // Kept for queueing messages after the session has taken ownership; usable as long as the
    // session lives.
    Fake* f = fake.get();
    NetworkSession c(*gc.sim, std::move(fake));
    c.Start();
    InputMessage m;
    m.Tick = 1;
    m.Player = 1;
    m.Data.Input = Bytes{1, 1, 1};
    m.Data.Command = Bytes{9, 0};  // unknown command type
    f->in.push_back(m);
    m.Data.Command = Bytes{1, 0, 0};  // a ping with a byte too many
    f->in.push_back(m);
    c.Tick();
    // Both messages carry valid input but a command that does not decode, and the message is then
    // refused as a whole.
    EXPECT_EQ(c.RejectedMessages(), 2);
    // A message without input says the player is not present in that tick.
    m.Data.Command.reset();
    m.Data.Input.reset();
    f->in.push_back(m);
    c.Tick();
    EXPECT_EQ(c.RejectedMessages(), 2);
    // Tick 1 stayed unverified after the rejected messages. This one completes it, since the
    // absence of input is an answer too, and the system sees player 1 with flag 1.
    EXPECT_EQ(c.Verified().Number(), 1);
    EXPECT_EQ(std::count(lc.begin(), lc.end(), "tick1:p1:flags1"), 1);
}

}  // namespace runnertest
