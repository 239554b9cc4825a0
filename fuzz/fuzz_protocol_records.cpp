// Decodes the bytes as one of the shared payload records (the first byte picks which). Whatever
// decodes must encode, decode again and give the same bytes; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "protocol/records/Records.h"

namespace {

template <typename T>
void RoundTrip(std::span<const std::uint8_t> bytes) {
    auto first = rk::proto::Decode<T>(bytes);
    if (!first.ok()) return;
    const auto encoded = rk::proto::Encode(first.value());
    auto second = rk::proto::Decode<T>(encoded);
    if (!second.ok()) std::abort();
    if (rk::proto::Encode(second.value()) != encoded) std::abort();
}

template <typename... T>
void Dispatch(rk::proto::RecordList<T...>, std::size_t which, std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    ((i++ == which ? RoundTrip<T>(bytes) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t which = data[0] % rk::proto::AllRecords::size;
    Dispatch(rk::proto::AllRecords{}, which, std::span(data + 1, size - 1));
    return 0;
}
