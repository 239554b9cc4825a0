// Feeds arbitrary bytes to the runtime-configuration decoder and the player-input decoder.
// Either decodes (and then re-encodes to bytes that decode to the same value) or reports an
// error; never a crash, a sanitizer finding or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sim/model/Input.h"
#include "sim/model/RuntimeConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    if (auto config = Sim::RuntimeConfig::TryFromByteArray(bytes)) {
        const auto again = Sim::RuntimeConfig::ToByteArray(*config, size + 16);
        if (again.size() > size) std::abort();
        const auto back = Sim::RuntimeConfig::TryFromByteArray(again);
        if (!back || !(*back == *config)) std::abort();
    }

    if (size >= 7) {
        const Sim::Input input = Sim::Input::FromBytes(bytes.first(7));
        const auto again = Sim::Input::ToBytes(input);
        for (std::size_t i = 0; i < 7; ++i)
            if (again[i] != data[i]) std::abort();
        // Whatever the byte says, the slot to fire is one of the four fireable skills or None.
        const auto slot = static_cast<int>(input.FireSlot());
        if (slot != 0 && slot != 1 && slot != 2 && slot != 4 && slot != 5) std::abort();
        (void)input.MovementVector();
        (void)input.GetHashCode();
    }
    return 0;
}
