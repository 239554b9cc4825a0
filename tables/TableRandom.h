#pragma once
// The tables' pseudo-random generator (Tables::Random). Seeded once from the platform's seed
// source, so its sequence differs from run to run; only TableBase::Random and RandomAll draw
// from it, on the main thread. The simulation never does.
#include <cstdint>
#include <random>

namespace rk::tables {

class TableRandom {
public:
    TableRandom();
    explicit TableRandom(std::uint64_t seed) : engine_(seed) {}
    // A uniform integer with minValue <= value < maxValue; minValue when both are equal.
    // Throws std::out_of_range when minValue > maxValue.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};

// The one generator of the tables, created on first use.
TableRandom& SharedTableRandom();

}  // namespace rk::tables
