// Test tool of the runner's replay test: copies a lock-step recording with one input changed.
//   rakmoor_alter_recording IN OUT TICK PLAYER
// flips the lowest bit of the first byte of PLAYER's input of TICK (1-based) and writes the
// result to OUT. Exit status 1 when the recording does not read or holds no such input.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: rakmoor_alter_recording IN OUT TICK PLAYER\n");
        return 1;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        lockstep::Recording rec = lockstep::Recording::FromBytes(bytes);
        const std::size_t tick = std::stoul(argv[3]), player = std::stoul(argv[4]);
        if (tick < 1 || tick > rec.Ticks.size() || player >= rec.Ticks[tick - 1].size()) throw std::out_of_range("no such tick or player");
        auto& input = rec.Ticks[tick - 1][player].Input;
        if (!input || input->empty()) throw std::out_of_range("the player sent no input that tick");
        (*input)[0] ^= 1;
        const std::vector<std::uint8_t> out = rec.ToBytes();
        std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return o ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rakmoor_alter_recording: %s\n", e.what());
        return 1;
    }
}
