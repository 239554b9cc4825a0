// The room's readers of outside bytes: the frame reader that the relay and the TCP client share
// (fed whole and in chunks cut by the input: the same messages either way, the buffer bounded),
// the messages handed to the relay's room model and to the client's state machine, payload
// values, and the lock-step InputMessage decoder (accepted bytes encode back to themselves).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "platform/base/Log.h"
#include "platform/lockstep/InputMessageCodec.h"
#include "platform/room/RoomClient.h"
#include "platform/room/RoomService.h"

using namespace room;

namespace {

// Hands the fuzzed messages to a client as if a relay had sent them.
class ScriptLink : public IClientLink {
public:
    std::deque<Incoming> in;
    bool Open(const ConnectSettings&) override {
        Incoming o;
        o.kind = Incoming::Kind::Opened;
        in.push_front(o);
        return true;
    }
    void Send(const Message&) override {}
    bool Poll(Incoming& out) override {
        if (in.empty()) return false;
        out = std::move(in.front());
        in.pop_front();
        return true;
    }
    void Close(DisconnectCause) override {}
    std::int64_t NowMicros() const override { return 0; }
};

std::vector<Message> ReadAll(FrameReader& reader) {
    std::vector<Message> out;
    Message m;
    while (reader.Next(m)) out.push_back(m);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rk::Log::SetLevel(rk::LogLevel::None);
    const std::span<const std::uint8_t> bytes(data, size);

    // Whole, then in chunks whose sizes come from the bytes themselves.
    FrameReader whole;
    whole.Feed(bytes);
    const std::vector<Message> a = ReadAll(whole);
    FrameReader chunked;
    std::vector<Message> b;
    std::size_t at = 0, turn = 0;
    while (at < size) {
        const std::size_t n = std::min<std::size_t>(size - at, 1 + (data[turn++ % size] % 64));
        chunked.Feed(bytes.subspan(at, n));
        at += n;
        if (chunked.Buffered() > kMaxFrameBytes + 4 + 64) __builtin_trap();
        for (Message& m : ReadAll(chunked)) b.push_back(std::move(m));
    }
    if (a.size() != b.size() || whole.Failed() != chunked.Failed()) __builtin_trap();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (EncodeFrame(a[i]) != EncodeFrame(b[i])) __builtin_trap();

    // The messages as a client would send them to the relay's room model.
    AcceptAllVerifier verifier;
    std::vector<std::function<void()>> posted;
    RoomService service({}, verifier,
                        RoomService::Host{[](SessionId, Message) {}, [](SessionId, DisconnectCause, const std::string&) {},
                                          [&](std::function<void()> fn) { posted.push_back(std::move(fn)); }});
    service.OpenRoom("R", 2);
    service.Open(1, 0);
    service.Open(2, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        service.Receive(1 + (i % 2), a[i], static_cast<std::int64_t>(i));
        for (std::size_t k = 0; k < posted.size(); ++k) posted[k]();
        posted.clear();
    }
    service.Closed(1, 100);
    service.Update(100'000'000);

    // The same messages as the relay's answers to a client.
    auto link = std::make_unique<ScriptLink>();
    ScriptLink* script = link.get();
    RoomClient client(std::move(link));
    ConnectSettings settings;
    settings.UserId = "1";
    client.Connect(settings);
    for (const Message& m : a) {
        IClientLink::Incoming in;
        in.message = m;
        script->in.push_back(std::move(in));
    }
    client.Service();

    // A payload value: what decodes encodes to bytes that decode again.
    if (auto v = Decode(bytes)) {
        Bytes again;
        Encode(*v, again);
        if (!Decode(again)) __builtin_trap();
    }

    // The lock-step message: accepted bytes are exactly the encoding of what was read.
    lockstep::InputMessage m;
    const std::int32_t inputBytes = size > 0 ? data[0] % 16 : 0;
    if (lockstep::DecodeInputMessage(bytes, inputBytes, m)) {
        lockstep::Bytes back;
        if (!lockstep::EncodeInputMessage(m, inputBytes, back) || back != lockstep::Bytes(bytes.begin(), bytes.end())) __builtin_trap();
    }
    return 0;
}
