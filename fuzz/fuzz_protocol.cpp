// TryDeserialize over every registered message class, and the decode of a record that uses
// every wire-type word. Whatever decodes must encode, decode again and give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "protocol/C2G/Catalogue.h"
#include "protocol/core/Protocol.h"

namespace FuzzCh {

// Decodes the input by one of two routes, chosen by the top bit of its first byte: as the AllWords
// record, or as a message of a registered class followed by a try of the same input as a frame.
// Both the record and the message route encode what was decoded, decode that and encode again, and
// Check aborts if a step fails or the two encodings differ. Input that the first decode refuses is
// simply dropped.
#define RK_FUZZCH_INNER(X) \
    X(0, id, int32)        \
    X(1, label, string)    \
    X(2, extra, list<int64>)
RK_CHANNEL_RECORD(FuzzCh, Inner, RK_FUZZCH_INNER);

// The field numbers skip 17, so the record also has a gap in its numbering, between names and
// nested.
#define RK_FUZZCH_ALLWORDS(X)                               \
    X(0, flag, bool)                                        \
    X(1, small, uint8)                                      \
    X(2, shortValue, int16)                                 \
    X(3, number, int32)                                     \
    X(4, big, int64)                                        \
    X(5, ratio, float32)                                    \
    X(6, precise, float64)                                  \
    X(7, text, string)                                      \
    X(8, blob, bytes)                                       \
    X(9, when, timestamp)                                   \
    X(10, reward, RewardType)                               \
    X(11, items, list<Inner>)                               \
    X(12, ids, set<int32>)                                  \
    X(13, byName, map<string, Inner>)                       \
    X(14, exchanged, tuple<RewardType, int32, int32>)       \
    X(15, inner, Inner)                                     \
    X(16, names, list<string>)                              \
    X(18, nested, map<MissionType, list<Inner>>)            \
    X(19, big64, map<int64, set<int32>>)
RK_CHANNEL_RECORD(FuzzCh, AllWords, RK_FUZZCH_ALLWORDS);

}  // namespace FuzzCh

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void FuzzRegistry(const std::uint8_t* data, std::size_t size) {
    const auto all = rk::proto::Serializers().All();
    // Two selector bytes (the top bit of the first one is taken) reach every registered class.
    if (size < 2) return;
    // Seven bits and eight bits give 0 to 32767, which the modulo folds onto the list: bytes 0x01
    // 0x05 give 261, and with 100 classes that picks entry 61.
    const std::size_t selector = (static_cast<std::size_t>(data[0] & 0x7f) << 8) | data[1];
    const auto* pair = all[selector % all.size()];
    // The two selector bytes are replaced by a four-byte id, so a two-byte input becomes an id
    // with an empty body.
    std::vector<std::uint8_t> bytes(4 + size - 2);
    const auto id = static_cast<std::uint32_t>(static_cast<std::int32_t>(pair->Id()));
    // The id goes in low byte first: 0x01020304 is stored as 04 03 02 01. The cast through int32
    // to uint32 keeps the bit pattern of a negative id.
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
    std::copy(data + 2, data + size, bytes.begin() + 4);
    std::unique_ptr<IMsg> message;
    rk::proto::CodecError error;
    if (!rk::proto::TryDeserialize(bytes, 0, bytes.size(), message, error)) return;
    if (!message) return;
    (void)rk::proto::DescribeMessage(*message);
    std::vector<std::uint8_t> body, again;
    Check(pair->Serialize(*message, body, error));
    std::unique_ptr<IMsg> back;
    Check(pair->Deserialize(body, back, error));
    Check(back != nullptr);
    Check(pair->Serialize(*back, again, error));
    // The second encoding is compared with the first, not with the input, since input may decode
    // without being in the form the encoder writes.
    Check(again == body);
}

void FuzzRecord(const std::uint8_t* data, std::size_t size) {
    FuzzCh::AllWords w;
    rk::proto::CodecError error;
    if (!rk::proto::DecodeInto(std::span(data, size), w, error)) return;
    (void)rk::proto::JsonText(rk::proto::ToJson(w));
    const auto body = rk::proto::Encode(w);
    FuzzCh::AllWords back;
    Check(rk::proto::DecodeInto(body, back, error));
    Check(rk::proto::Encode(back) == body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs once, on the first input, and before FuzzRegistry reads the list of serializers.
    static const bool linked = (C2G::LinkCatalogue(), true);
    (void)linked;
    if (size < 1) return 0;
    if (data[0] & 0x80) {
        // The route byte is dropped here, while FuzzRegistry gets it whole because its low seven
        // bits are the high part of the selector.
        FuzzRecord(data + 1, size - 1);
    } else {
        FuzzRegistry(data, size);
        std::unique_ptr<IMsg> message;
        rk::proto::CodecError error;
        (void)rk::proto::TryDeserializeFrame(std::span(data, size), message, error);
    }
    return 0;
}
