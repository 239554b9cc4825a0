// What only the TCP side has: bad frames from a raw socket, the relay's drop rules, a bad frame
// to the client, the relay stopping; and the loopback's steering.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <functional>

#include "platform/room/tests/RoomFixture.h"

namespace roomtest {
namespace {

// A raw connection to the relay, speaking frames by hand.
class Raw {
public:
    // This connect overload throws on failure, so a test never goes on with an unconnected socket.
    explicit Raw(std::uint16_t port) : socket_(io_) { socket_.connect({asio::ip::make_address("127.0.0.1"), port}); }
    void Write(const Bytes& bytes) {
        asio::error_code ec;
        // The error is dropped on purpose: the relay may close while a test is still writing, and
        // the tests learn of that by reading. Once Ask, ReadUntilClosed or Take has made the
        // socket non-blocking, a write that finds no room ends with would_block instead of
        // waiting.
        asio::write(socket_, asio::buffer(bytes), ec);
    }
    void Send(const Message& m) { Write(EncodeFrame(m)); }
    // Sends and waits for the answer op (false when it does not come).
    bool Ask(const Message& m, Op answer) {
        Send(m);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        std::array<std::uint8_t, 4096> buf{};
        socket_.non_blocking(true);
        while (std::chrono::steady_clock::now() < end) {
            Message got;
            // Messages already buffered are looked at before the socket is read, since one read
            // can bring several frames. Messages with another op are thrown away; those behind the
            // answer stay in reader_ for the next Ask or Take.
            while (reader_.Next(got))
                if (got.op == answer) return true;
            asio::error_code ec;
            const std::size_t n = socket_.read_some(asio::buffer(buf), ec);
            // would_block only means that nothing has arrived yet. Any other error, the end of the
            // stream included, means the answer can no longer come.
            if (ec == asio::error::would_block) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (ec) return false;
            reader_.Feed(std::span(buf.data(), n));
        }
        return false;
    }
    bool Authenticate(const std::string& user) {
        // The fields follow the table's kinds for Auth: three strings, here with an empty region,
        // and then the parameter map.
        return Ask({Op::Auth, {"app", "", user, ValueMap{{"UserId", user}, {"Token", "secret-token"}}}}, Op::AuthOk);
    }
    // Reads until the relay closes the connection (or time runs out); the messages read.
    std::vector<Message> ReadUntilClosed(std::int64_t micros = 3'000'000) {
        std::vector<Message> out;
        // A fresh reader is used, not reader_, so the stream must stand at the start of a frame
        // when this is called.
        FrameReader reader;
        socket_.non_blocking(true);
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
        std::array<std::uint8_t, 4096> buf{};
        while (std::chrono::steady_clock::now() < end) {
            asio::error_code ec;
            const std::size_t n = socket_.read_some(asio::buffer(buf), ec);
            if (ec == asio::error::would_block) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            if (ec) {
                // Set only when a read reports the end or an error. Running out of time leaves it
                // false, which is how callers tell a closed connection from one that merely went
                // quiet.
                closed = true;
                break;
            }
            reader.Feed(std::span(buf.data(), n));
            Message m;
            while (reader.Next(m)) out.push_back(m);
        }
        return out;
    }
    // Reads what has arrived, at most maxBytes, without waiting; every message completed so far
    // is in `got`.
    void Take(std::size_t maxBytes) {
        socket_.non_blocking(true);
        std::array<std::uint8_t, 4096> buf{};
        for (std::size_t taken = 0; taken < maxBytes && !closed;) {
            asio::error_code ec;
            // The read is capped by what is left of maxBytes, so the limit is never overshot:
            // Take(16384) makes at least four reads if that much is waiting. Tests rely on this to
            // imitate a link of a given speed.
            const std::size_t n = socket_.read_some(asio::buffer(buf.data(), std::min(buf.size(), maxBytes - taken)), ec);
            if (ec == asio::error::would_block) break;
            if (ec) {
                closed = true;
                break;
            }
            taken += n;
            reader_.Feed(std::span(buf.data(), n));
            Message m;
            while (reader_.Next(m)) got.push_back(m);
        }
    }
    bool Failed() const { return reader_.Failed(); }
    bool closed = false;
    std::vector<Message> got;
    asio::ip::tcp::socket& Socket() { return socket_; }

private:
    // Declared before the socket because the socket is built on it and must be destroyed first.
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    FrameReader reader_;
};

struct Peer {
    std::unique_ptr<IRoomClient> client;
};

// Puts a correct length in front of any body, valid or not, so that a test reaches the checks
// behind the length check. EncodeFrame cannot serve here, as it writes only well-formed arrays.
Bytes Frame(Bytes body) {
    const auto n = static_cast<std::uint32_t>(body.size());
    Bytes out;
    out.reserve(4 + body.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    for (std::uint8_t b : body) out.push_back(b);
    return out;
}

class RelayRows : public ::testing::Test {
protected:
    // Every test of this fixture starts with a running relay of its own and an empty room "R",
    // opened before the first client can ask for it.
    void SetUp() override {
        far.OpenRoom("R", 0);
        far.Start();
    }
    TcpFar far;
};

TEST_F(RelayRows, EachBadFrameClosesOnlyThatConnectionWithItsReason) {
    // Twenty one-element arrays around a nil, which is past the 16 levels the reader accepts.
    Bytes deep(20, 0x91);
    deep.push_back(0xC0);
    // Ten bytes over the event limit but far below kMaxFrameBytes, so the frame itself is accepted
    // and the relay's own rule for event data has to act.
    Bytes bigEvent = EncodeFrame(Message{Op::RaiseEvent, {0, 0, Bytes(kMaxEventDataBytes + 10)}});
    ValueMap many;
    // 65 keys, one more than kMaxProperties. The map still has the right kind for SetProperties,
    // so CheckFields lets it through.
    for (int i = 0; i < 65; ++i) many.emplace_back("k" + std::to_string(i), i);
    // The two flags say how far the connection gets before the bytes are sent; joining needs
    // authentication, so a row with joinFirst also sets authFirst. The reason is only a part of
    // the text the relay records.
    struct Row {
        const char* name;
        bool authFirst, joinFirst;
        Bytes bytes;
        const char* reason;
    };
    // The first six rows fail inside FrameReader, the others in the relay's rules for well-formed
    // messages. For example, 0x01 0x00 0x04 0x00 states 262145 bytes and is refused without any
    // body, while 0x92 0x04 0x05 is a Join whose room is the number 5 where a string is expected.
    const Row rows[] = {
        {"length 0", false, false, {0, 0, 0, 0}, "length 0"},
        {"above 256 KiB", false, false, {0x01, 0x00, 0x04, 0x00}, "above"},
        {"undecodable", false, false, Frame({0xC1}), "undecodable"},
        {"nesting", false, false, Frame(deep), "nesting"},
        {"unknown op", false, false, Frame({0x91, 0x63}), "unknown op"},
        {"wrong field type", false, false, Frame({0x92, 0x04, 0x05}), "wrong type"},
        {"event before auth", false, false, EncodeFrame(Message{Op::RaiseEvent, {0, 0, 1}}), "before authentication"},
        {"event before join", true, false, EncodeFrame(Message{Op::RaiseEvent, {0, 0, 1}}), "outside a room"},
        {"server op", true, false, EncodeFrame(Message{Op::Joined, {"R", 1, 1, ValueArray{}, ValueMap{}}}), "not for the service"},
        {"event data above 64 KiB", true, true, bigEvent, "above 65536"},
        {"over 64 properties", true, true, EncodeFrame(Message{Op::SetProperties, {many}}), "over 64"},
    };
    // A bystander in the room sees none of it.
    Peer bystander{far.Client()};
    Recorder rec(*bystander.client);
    ASSERT_TRUE(bystander.client->Connect(far.Settings("bystander")));
    ASSERT_TRUE(Until(far, {bystander.client.get()}, [&] { return rec.Has("master"); }));
    ASSERT_TRUE(bystander.client->JoinRoom("R"));
    ASSERT_TRUE(Until(far, {bystander.client.get()}, [&] { return rec.Has("joined"); }));
    int n = 0;
    for (const Row& row : rows) {
        Raw raw(far.Relay().Port());
        // A new name per row keeps each connection apart from the actors that earlier rows left
        // behind.
        const std::string user = "u" + std::to_string(n++);
        if (row.authFirst) {
            ASSERT_TRUE(raw.Authenticate(user)) << row.name;
        }
        if (row.joinFirst) {
            ASSERT_TRUE(raw.Ask({Op::Join, {"R"}}, Op::Joined)) << row.name;
        }
        raw.Write(row.bytes);
        const std::vector<Message> got = raw.ReadUntilClosed();
        EXPECT_TRUE(raw.closed) << row.name;
        ASSERT_FALSE(got.empty()) << row.name;
        // Bye must be the last message. Others may come before it, such as those a joined
        // connection receives from the room.
        EXPECT_EQ(got.back().op, Op::Bye) << row.name;
        EXPECT_EQ(got.back().fields[0].As<std::int32_t>(), static_cast<std::int32_t>(DisconnectCause::ProtocolError)) << row.name;
        const auto reasons = far.Relay().CloseReasons();
        ASSERT_FALSE(reasons.empty());
        EXPECT_NE(reasons.back().find(row.reason), std::string::npos) << row.name << ": " << reasons.back();
        // The parameters sent by Authenticate include a token, and no recorded reason may repeat
        // it.
        for (const auto& r : reasons) EXPECT_EQ(r.find("secret-token"), std::string::npos);
    }
    // The predicate is never true, so this uses up its whole time and gives a late disconnect the
    // chance to reach the bystander before the checks below.
    Until(far, {bystander.client.get()}, [] { return false; }, 50'000);
    EXPECT_TRUE(bystander.client->InRoom());
    EXPECT_EQ(rec.Count("disconnected"), 0);
}

TEST_F(RelayRows, SilentUnauthenticatedAndSlowConnectionsAreDropped) {
    {
        Raw noAuth(far.Relay().Port());
        // The relay has to act within these two seconds; otherwise closed stays false and the next
        // line fails.
        noAuth.ReadUntilClosed(2'000'000);
        EXPECT_TRUE(noAuth.closed);
        EXPECT_NE(far.Relay().CloseReasons().back().find("no authentication"), std::string::npos);
    }
    {
        Raw silent(far.Relay().Port());
        // Authenticating first takes the connection out of reach of the rule tested above, so that
        // only its silence can end it.
        ASSERT_TRUE(silent.Authenticate("quiet"));
        silent.ReadUntilClosed(2'000'000);
        EXPECT_TRUE(silent.closed);
        EXPECT_NE(far.Relay().CloseReasons().back().find("silent"), std::string::npos);
    }
    // A reader that never reads while another floods the room: dropped once 1 MiB waits for it.
    // The flooder's budget is set high here, so that the slow-reader rule is the one that acts.
    RelaySettings roomy = TcpFar::RelayConfig();
    roomy.MaxEventsPerSecond = 100000;
    roomy.MaxEventBytesPerSecond = std::size_t{1} << 30;
    TcpFar wide(roomy);
    wide.OpenRoom("R", 0);
    wide.Start();
    Raw slow(wide.Relay().Port());
    // A small receive buffer makes the kernel hold less on this side, so the unsent bytes pile up
    // in the relay's queue sooner.
    asio::socket_base::receive_buffer_size small(4096);
    slow.Socket().set_option(small);
    ASSERT_TRUE(slow.Authenticate("slow"));
    ASSERT_TRUE(slow.Ask({Op::Join, {"R"}}, Op::Joined));
    Peer flood{wide.Client()};
    Recorder rec(*flood.client);
    ASSERT_TRUE(flood.client->Connect(wide.Settings("flood")));
    ASSERT_TRUE(Until(wide, {flood.client.get()}, [&] { return rec.Has("master"); }));
    ASSERT_TRUE(flood.client->JoinRoom("R"));
    ASSERT_TRUE(Until(wide, {flood.client.get()}, [&] { return rec.Has("joined"); }));
    std::size_t peak = 0;
    bool dropped = false;
    // At 60000 bytes an event, 18 events exceed 1 MiB. The kernel's buffers take some first, which
    // is why the loop allows up to 400 rounds and stops as soon as the drop is recorded.
    for (int i = 0; i < 400 && !dropped; ++i) {
        flood.client->RaiseEvent(9, Bytes(60000, 7), ReceiverGroup::Others);
        flood.client->Service();
        slow.Send({Op::Ping, {i}});  // it is not silent, only slow
        wide.Pass(2'000);
        peak = std::max(peak, wide.Relay().QueuedBytes());
        const auto reasons = wide.Relay().CloseReasons();
        dropped = !reasons.empty() && reasons.back().find("slow reader") != std::string::npos;
    }
    EXPECT_TRUE(dropped);
    // The margin of 70000 bytes leaves room for the one event that carries the queue over 1 MiB
    // before the connection is dropped.
    EXPECT_LE(peak, std::size_t{1024 * 1024 + 70000});
    // The drop must hit the slow reader alone and not the client that raised the events.
    EXPECT_TRUE(flood.client->InRoom());
}

TEST_F(RelayRows, BadFrameToTheClientDisconnectsWithProtocolError) {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    TcpRoomClient client;
    Recorder rec(client);
    ConnectSettings s = far.Settings("1");
    // Port 0 above let the system choose a free port, which is read back here. The acceptor
    // already listens, so the client can connect before accept is called.
    s.Port = acceptor.local_endpoint().port();
    ASSERT_TRUE(client.Connect(s));
    asio::ip::tcp::socket peer(io);
    acceptor.accept(peer);
    // The prefix states 3 bytes and 3 follow, so the frame is complete. Its array holds only op
    // 127, which the table does not know, and a stray byte comes after it, so no message can
    // result.
    const Bytes garbage{0x03, 0, 0, 0, 0x91, 0x7F, 0x00};
    asio::write(peer, asio::buffer(garbage));
    ASSERT_TRUE(Until(far, {&client}, [&] { return rec.Count("disconnected") > 0; }));
    EXPECT_EQ(rec.lines.back(), "disconnected ProtocolError");
}

TEST_F(RelayRows, RelayStoppedDisconnectsTheClientsWithinTheTimeOut) {
    Peer a{far.Client()};
    Recorder rec(*a.client);
    ASSERT_TRUE(a.client->Connect(far.Settings("1")));
    ASSERT_TRUE(Until(far, {a.client.get()}, [&] { return rec.Has("master"); }));
    far.Stop();
    ASSERT_TRUE(Until(far, {a.client.get()}, [&] { return rec.Count("disconnected") > 0; }, kAttemptMicros));
    EXPECT_EQ(rec.lines.back(), "disconnected DisconnectByServer");
    // A refused port: the connect attempt ends with ExceptionOnConnect.
    Recorder again(*a.client);
    // The relay is stopped and nothing listens on its port any more, so Connect can start the
    // attempt but the attempt must fail.
    ASSERT_TRUE(a.client->Connect(far.Settings("1")));
    ASSERT_TRUE(Until(far, {a.client.get()}, [&] { return again.Count("disconnected") > 0; }, kAttemptMicros));
    // The second recorder began empty, so comparing the whole list also proves that no other
    // callback came during the failed attempt.
    EXPECT_EQ(again.lines, std::vector<std::string>{"disconnected ExceptionOnConnect"});
}

TEST_F(RelayRows, FloodingSenderIsClosedWhileASlowerReaderStaysAndReceives) {
    Peer flood{far.Client()}, third{far.Client()};
    Recorder floodRec(*flood.client), thirdRec(*third.client);
    const auto join = [&](Peer& peer, Recorder& rec, const std::string& user) {
        ASSERT_TRUE(peer.client->Connect(far.Settings(user)));
        ASSERT_TRUE(Until(far, {peer.client.get()}, [&] { return rec.Has("master"); }));
        ASSERT_TRUE(peer.client->JoinRoom("R"));
        ASSERT_TRUE(Until(far, {peer.client.get()}, [&] { return rec.Has("joined"); }));
    };
    join(flood, floodRec, "flood");
    join(third, thirdRec, "third");
    // A failed ASSERT inside the lambda returns from the lambda only, so the test itself has to be
    // stopped here.
    ASSERT_FALSE(HasFatalFailure());
    // A reader on a slower link than the flood: 16 KiB taken every pass, against 60 KB raised.
    Raw reader(far.Relay().Port());
    reader.Socket().set_option(asio::socket_base::receive_buffer_size(65536));
    ASSERT_TRUE(reader.Authenticate("reader"));
    ASSERT_TRUE(reader.Ask({Op::Join, {"R"}}, Op::Joined));
    const std::vector<IRoomClient*> both{flood.client.get(), third.client.get()};
    // Each pass raises 60000 bytes and the reader takes at most 16384, so it falls behind by at
    // least 43616. Some 25 passes of that exceed 1 MiB, not counting what the kernel's buffers
    // absorb. The flooder's budget per second must therefore run out before the reader's queue
    // does.
    for (int i = 0; i < 300 && floodRec.Count("disconnected") == 0; ++i) {
        flood.client->RaiseEvent(9, Bytes(60000, 7), ReceiverGroup::Others);
        for (IRoomClient* c : both) c->Service();
        reader.Take(16384);
        // The pings show that the reader is alive, so the rule against silent connections does not
        // remove it.
        reader.Send({Op::Ping, {i}});
        far.Pass(2'000);
    }
    EXPECT_EQ(floodRec.Count("disconnected ProtocolError"), 1);
    const auto reasons = far.Relay().CloseReasons();
    ASSERT_FALSE(reasons.empty());
    // The reason must name the budget per second, which tells this closing apart from one for a
    // bad frame, since both reach the client as ProtocolError.
    EXPECT_NE(reasons.back().find("in a second"), std::string::npos) << reasons.back();
    // The reader and the third player stay in the room, and the reader gets what the third raises.
    ASSERT_TRUE(third.client->RaiseEvent(5, 42, ReceiverGroup::Others));
    const auto seen = [&] {
        for (const Message& m : reader.got)
            if (m.op == Op::Event && m.fields[0].As<std::int32_t>() == 5) return true;
        return false;
    };
    // The stream keeps its order, so the reader first has to work through the flood events still
    // queued for it. It now takes up to 65536 bytes a pass to catch up, and the loop ends early if
    // the relay closes it.
    for (int i = 0; i < 1000 && !seen() && !reader.closed; ++i) {
        third.client->Service();
        reader.Take(65536);
        reader.Send({Op::Ping, {i}});
        far.Pass(2'000);
    }
    EXPECT_TRUE(seen()) << reader.got.size() << " messages; " << reader.Failed() << " " << ::testing::PrintToString(far.Relay().CloseReasons()) << " " << ::testing::PrintToString(thirdRec.lines);
    EXPECT_FALSE(reader.closed);
    EXPECT_TRUE(third.client->InRoom());
    EXPECT_EQ(thirdRec.Count("disconnected"), 0);
}

TEST_F(RelayRows, StopDoesNotWaitOnAClientThatStoppedReading) {
    RelaySettings roomy = TcpFar::RelayConfig();
    // The byte budget is raised so that it plays no part in this test.
    roomy.MaxEventBytesPerSecond = std::size_t{1} << 30;
    TcpFar wide(roomy);
    wide.OpenRoom("R", 0);
    wide.Start();
    Raw stuck(wide.Relay().Port());
    stuck.Socket().set_option(asio::socket_base::receive_buffer_size(4096));
    ASSERT_TRUE(stuck.Authenticate("stuck"));
    ASSERT_TRUE(stuck.Ask({Op::Join, {"R"}}, Op::Joined));
    // Its buffers fill with small frames (answers to its own pings) until nothing more fits.
    for (int i = 0; i < 20000; ++i) stuck.Send({Op::Ping, {i}});
    far.Pass(100'000);
    const auto start = std::chrono::steady_clock::now();
    wide.Stop();
    // Answers queued for this client can never be delivered, so a Stop that waited for them to
    // drain would go past the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

// A far side written by hand: it accepts one client, writes what the row says and never reads
// (a relay that stopped reading).
class ScriptedRelay {
public:
    ScriptedRelay() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}), peer_(io_) {
        // Set on the listening socket, so that the accepted connection takes over the small
        // buffer. It fills quickly because nothing here ever reads from it.
        acceptor_.set_option(asio::socket_base::receive_buffer_size(4096));
    }
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    // Connects the client and takes it into room "R" as actor 1.
    void Join(Far& far, TcpRoomClient& client, Recorder& rec) {
        ConnectSettings s = far.Settings("1");
        s.Port = Port();
        ASSERT_TRUE(client.Connect(s));
        // Blocks until the client's connection is there; the answer below can be written only
        // after that.
        acceptor_.accept(peer_);
        // Sent without reading the client's Auth. The script relies on the order of the steps
        // alone, as it does again for Joined.
        Send({Op::AuthOk, {}});
        ASSERT_TRUE(Until(far, {&client}, [&] { return rec.Has("master"); }));
        ASSERT_TRUE(client.JoinRoom("R"));
        ValueArray actors;
        actors.emplace_back(ValueArray{1, "1", true});  // [[actor, user id, active]]
        // The fields follow the kinds "siiam": the room, the client's own actor 1, the same actor
        // as master, the actor list and an empty property map.
        Send({Op::Joined, {"R", 1, 1, std::move(actors), ValueMap{}}});
        ASSERT_TRUE(Until(far, {&client}, [&] { return rec.Has("joined"); }));
    }
    void Send(const Message& m) { Write(EncodeFrame(m)); }
    void Write(const Bytes& bytes) {
        asio::error_code ec;
        // peer_ is left blocking, so this returns only when the kernel has taken all bytes or the
        // connection has failed. An error is expected once the client has hung up, and is ignored.
        asio::write(peer_, asio::buffer(bytes), ec);
    }

private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket peer_;
};

TEST_F(RelayRows, ClientBoundsEndTheConnectionWithProtocolError) {
    struct Row {
        const char* name;
        // What happens once the client is in the room.
        std::function<void(ScriptedRelay&, TcpRoomClient&)> act;
    };
    const Row rows[] = {
        {"actors past the bound", [](ScriptedRelay& r, TcpRoomClient&) {
             // Actors 2 to 265 join, and with the client itself as actor 1 that makes 265, against
             // a bound of 256.
             for (int n = 2; n < static_cast<int>(kMaxActors) + 10; ++n) r.Send({Op::ActorJoined, {n, "u" + std::to_string(n)}});
         }},
        {"properties past the bound", [](ScriptedRelay& r, TcpRoomClient&) {
             // 65 messages with one new key each. No single message is too large, so the client
             // has to count the properties it has gathered.
             for (std::size_t k = 0; k <= kMaxProperties; ++k) r.Send({Op::PropertiesChanged, {ValueMap{{"k" + std::to_string(k), 1}}}});
         }},
        {"inbox past the bound", [](ScriptedRelay& r, TcpRoomClient&) {
             // 200 events of 60000 bytes make 12 MB in one write, while nine of them already
             // exceed the inbox of 512 KiB set below.
             Bytes batch;
             // More than the kernel's buffers hold, so the client's thread has read most of it
             // by the time the write returns.
             for (int i = 0; i < 200; ++i) EncodeFrame(Message{Op::Event, {9, 2, Bytes(60000, 1)}}, batch);
             r.Write(batch);
             std::this_thread::sleep_for(std::chrono::milliseconds(300));  // read, not serviced
         }},
        {"outbox past the bound", [](ScriptedRelay&, TcpRoomClient& c) {
             // Up to 18 MB are raised towards a relay that never reads, against an outbox of 512
             // KiB. The result of RaiseEvent is not checked, because the connection is meant to
             // end during the loop.
             for (int i = 0; i < 300; ++i) {
                 c.RaiseEvent(9, Bytes(60000, 1), ReceiverGroup::Others);
                 c.Service();
             }
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own client and relay, so nothing gathered in one row counts in the
        // next. The bounds are set low so that they are reached quickly.
        TcpClientSettings settings;
        settings.MaxInboxBytes = 512 * 1024;
        settings.MaxOutboxBytes = 512 * 1024;
        TcpRoomClient client(settings);
        Recorder rec(client);
        ScriptedRelay relay;
        relay.Join(far, client, rec);
        row.act(relay, client);
        ASSERT_TRUE(Until(far, {&client}, [&] { return rec.Count("disconnected") > 0; }));
        EXPECT_EQ(rec.lines.back(), "disconnected ProtocolError");
        EXPECT_FALSE(client.InRoom());
    }
}

TEST_F(RelayRows, DestroyingAClientWhoseRelayStoppedReadingDoesNotWait) {
    TcpClientSettings settings;
    // 64 MiB is well above the 12 MB raised below, so the outbox bound does not end the connection
    // and every RaiseEvent has to succeed.
    settings.MaxOutboxBytes = 64u << 20;
    auto client = std::make_unique<TcpRoomClient>(settings);
    Recorder rec(*client);
    ScriptedRelay relay;
    relay.Join(far, *client, rec);
    // More than the kernel's buffers take: the write in flight waits on the relay.
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(client->RaiseEvent(9, Bytes(60000, 1), ReceiverGroup::Others));
        client->Service();
    }
    far.Pass(50'000);
    const auto start = std::chrono::steady_clock::now();
    // The destructor runs while data still waits to be written. It has to give that up, since the
    // relay will never make room for it.
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST(LoopbackSteering, RefusalsFailuresDelaysAndUnexpectedCallbacks) {
    LoopbackFar far;
    far.OpenRoom("R", 0);
    auto client = far.Service().CreateClient();
    Recorder rec(*client);
    far.Service().SetRefuseConnect(true);
    // A refused attempt shows in the return value, so there is no callback to wait for.
    EXPECT_FALSE(client->Connect(far.Settings("1")));
    far.Service().SetRefuseConnect(false);
    far.Service().SetDelayMicros(500'000);
    ASSERT_TRUE(client->Connect(far.Settings("1")));
    ASSERT_TRUE(Until(far, {client.get()}, [&] { return rec.Has("master"); }));
    EXPECT_GE(far.Service().NowMicros(), 1'000'000);  // open and auth answer, each half a second late
    far.Service().SetDelayMicros(0);
    far.Service().SetFailJoins(32758, "scripted");
    ASSERT_TRUE(client->JoinRoom("R"));
    ASSERT_TRUE(Until(far, {client.get()}, [&] { return rec.Has("join failed 32758"); }));
    // The scripted failure stays in force until it is cleared, so it must go before the later join
    // can succeed.
    far.Service().SetFailJoins(0);
    far.Service().SetRefuseRejoin(true);
    ASSERT_TRUE(client->Rejoin("R"));
    // The recorder has kept the scripted failure from before, so the refused rejoin brings the
    // count to 2.
    ASSERT_TRUE(Until(far, {client.get()}, [&] { return rec.Count("join failed") == 2; }));
    // Refusing rejoins is still switched on here, which shows that it does not affect a plain
    // join.
    ASSERT_TRUE(client->JoinRoom("R"));
    ASSERT_TRUE(Until(far, {client.get()}, [&] { return rec.Has("joined"); }));

    // All six callbacks raise the same counter, so one number is enough to check the six raises
    // below.
    struct Unexpected : RoomListener {
        int n = 0;
        void OnRegionListReceived() override { ++n; }
        void OnCustomAuthenticationResponse(const ValueMap&) override { ++n; }
        void OnFriendListUpdate() override { ++n; }
        void OnCreatedRoom() override { ++n; }
        void OnCreateRoomFailed(std::int32_t, const std::string&) override { ++n; }
        void OnJoinRandomFailed(std::int32_t, const std::string&) override { ++n; }
    } unexpected;
    ListenerSubscription sub = client->AddListener(unexpected);
    for (UnexpectedCallback u : {UnexpectedCallback::RegionListReceived, UnexpectedCallback::CustomAuthenticationResponse, UnexpectedCallback::FriendListUpdate,
                                 UnexpectedCallback::CreatedRoom, UnexpectedCallback::CreateRoomFailed, UnexpectedCallback::JoinRandomFailed})
        client->RaiseUnexpected(u);
    client->Service();
    EXPECT_EQ(unexpected.n, 6);

    // A dropped connection is seen by both sides; the actor stays for a rejoin.
    far.Service().Drop(*client);
    client->Service();
    EXPECT_EQ(rec.lines.back(), "disconnected ServerTimeout");
    // The room still lists the dropped player, but as inactive.
    ASSERT_EQ(far.Actors("R").size(), 1u);
    EXPECT_FALSE(far.Actors("R")[0].Active);
}

TEST(LoopbackBounds, ARoomWithoutAPlayerLimitStillTakesAtMostMaxActors) {
    LoopbackFar far;
    far.OpenRoom("Open", 0);
    std::vector<std::unique_ptr<LoopbackRoomClient>> clients;
    std::vector<std::unique_ptr<Recorder>> recs;
    // The loop runs to kMaxActors inclusive, which makes 257 clients for 256 places; only the last
    // one is to be refused.
    for (std::size_t i = 0; i <= kMaxActors; ++i) {
        clients.push_back(far.Service().CreateClient());
        recs.push_back(std::make_unique<Recorder>(*clients.back()));
        ASSERT_TRUE(clients.back()->Connect(far.Settings("u" + std::to_string(i))));
        ASSERT_TRUE(Until(far, {clients.back().get()}, [&] { return recs.back()->Has("master"); }));
        ASSERT_TRUE(clients.back()->JoinRoom("Open"));
        // "master" is the first line, so a second line means the join was answered. Waiting for
        // the count and not for "joined" lets the same loop serve the refused client too.
        ASSERT_TRUE(Until(far, {clients.back().get()}, [&] { return recs.back()->lines.size() > 1; }));
    }
    EXPECT_TRUE(clients[kMaxActors - 1]->InRoom());
    EXPECT_EQ(recs.back()->lines.back(), "join failed " + std::to_string(JoinError::GameFull));
    EXPECT_EQ(far.Actors("Open").size(), kMaxActors);
}

}  // namespace
}  // namespace roomtest

namespace roomtest {
namespace {

TEST(TokenFile, AcceptsOnlyTheFilesPairsAndRefusesMalformedLines) {
    const std::string path = ::testing::TempDir() + "room-tokens.txt";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        // Besides two pairs the file has a comment line, an empty line and a comment behind a
        // pair, and none of these may disturb the loading.
        std::fputs("# users of the local relay\n11 alpha\n\n12 beta # second\n", f);
        std::fclose(f);
    }
    TokenFileVerifier v;
    std::string error;
    ASSERT_TRUE(v.Load(path, &error)) << error;
    // The refused rows are near misses: another user's token, a token one letter short, one a
    // letter too long, an unknown user and an empty token.
    const std::pair<std::pair<const char*, const char*>, bool> rows[] = {
        {{"11", "alpha"}, true}, {{"12", "beta"}, true}, {{"11", "beta"}, false}, {{"11", "alph"}, false},
        {{"11", "alphaa"}, false}, {{"13", "x"}, false}, {{"11", ""}, false}};
    for (const auto& [ask, expected] : rows) {
        // Starts as the opposite of what is expected, so a Verify that never calls back fails the
        // check. The answer also has to come before Verify returns, as it is compared right after.
        bool answer = !expected;
        v.Verify(ask.first, ask.second, [&answer](bool ok, std::string) { answer = ok; });
        EXPECT_EQ(answer, expected) << ask.first << " " << ask.second;
    }
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        // Overwrites the same file with a line of three words, where a pair has two.
        std::fputs("11 alpha extra\n", f);
        std::fclose(f);
    }
    EXPECT_FALSE(v.Load(path, &error));
    // The error has to give the number of the bad line, here 1, so that whoever keeps the file can
    // find it.
    EXPECT_NE(error.find(":1:"), std::string::npos) << error;
    EXPECT_FALSE(v.Load(path + ".missing", &error));
}

}  // namespace
}  // namespace roomtest
