// The client's receive path: the input's bytes go in, in chunks of 1 to 4096 bytes whose sizes
// the input's first two bytes choose, and one frame-cutting pass runs after each chunk. Whatever
// the chunking, the messages handed out are those of one straight walk over the bytes (and the
// connection closes at the same refused frame), and the buffer never holds more than one frame
// bound plus one read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "client/System/Managers/WrappedSocket.h"
#include "protocol/core/Protocol.h"

namespace FuzzNet {

#define RK_FUZZNET_ITEM(X) \
    X(0, id, int32)        \
    X(1, label, string)
RK_CHANNEL_RECORD(FuzzNet, Item, RK_FUZZNET_ITEM);

#define RK_FUZZNET_BIGRES(X)     \
    X(2, name, string, Secret)   \
    X(3, items, list<Item>)      \
    X(4, blob, bytes)            \
    X(5, counts, map<int32, int64>)
RK_MESSAGE(FuzzNet, BigRes, IResMsg, CtoG_LoginRes, RK_FUZZNET_BIGRES);

#define RK_FUZZNET_SMALLREQ(X) X(1, n, int32)
RK_MESSAGE(FuzzNet, SmallReq, IMsg, CtoG_HeartBeatReq, RK_FUZZNET_SMALLREQ);

RK_MESSAGE(FuzzNet, EmptyRes, IResMsg, CtoG_HeartBeatRes, RK_NO_FIELDS);

}  // namespace FuzzNet

namespace {

using Socket = NetworkManagerWrappedSocket;
constexpr std::uint32_t kBound = 64 * 1024;  // a small frame bound keeps each run fast

using Frames = std::vector<std::vector<std::uint8_t>>;

std::vector<std::uint8_t> FrameOf(const IMsg& m) {
    std::vector<std::uint8_t> frame;
    if (!Socket::TrySerialize(m, frame)) std::abort();  // every decoded message encodes again
    return frame;
}

// The messages one straight walk finds, and whether it ended at a refused frame.
Frames Walk(std::span<const std::uint8_t> bytes, bool& refused) {
    Frames out;
    refused = false;
    std::size_t at = 0;
    while (bytes.size() - at >= 4) {
        std::uint32_t length = 0;
        rk::proto::CodecError error;
        if (!rk::proto::ReadFrameLength(bytes.subspan(at), length, error, {kBound})) {
            refused = true;
            break;
        }
        if (bytes.size() - at < length) break;
        std::unique_ptr<IMsg> m;
        if (!rk::proto::TryDeserialize(bytes, at + 4, length - 4, m, error)) {
            if (error.kind != rk::proto::CodecErrorKind::UnknownId) {
                refused = true;
                break;
            }
        } else if (m) {
            out.push_back(FrameOf(*m));
        }
        at += length;
    }
    return out;
}

Frames Feed(std::span<const std::uint8_t> bytes, std::uint32_t seed, bool& refused) {
    Socket::Options options;
    options.maxFrameLength = kBound;
    auto socket = Socket::Create("127.0.0.1", 1, options);
    Frames out;
    socket->SetOnReceived([&](std::unique_ptr<IMsg> m) { out.push_back(FrameOf(*m)); });
    std::size_t at = 0;
    while (at < bytes.size()) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t size = std::min<std::size_t>(1 + (seed >> 8) % Socket::ReadSize, bytes.size() - at);
        if (!socket->FeedForTest(bytes.subspan(at, size))) break;
        at += size;
        if (socket->ReceiveBufferHighWater() > kBound + Socket::ReadSize) std::abort();
    }
    refused = !socket->CloseReason().empty();
    socket->Dispose();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint32_t seed = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8;
    const std::span<const std::uint8_t> bytes(data + 2, size - 2);
    bool walkRefused = false;
    const Frames expected = Walk(bytes, walkRefused);
    bool chunkedRefused = false;
    const Frames chunked = Feed(bytes, seed, chunkedRefused);
    if (chunked != expected || chunkedRefused != walkRefused) std::abort();
    bool wholeRefused = false;
    const Frames whole = Feed(bytes, 0xFFFFFFFFu, wholeRefused);  // other chunk sizes
    if (whole != expected || wholeRefused != walkRefused) std::abort();
    return 0;
}
