/*
 * Draws table random numbers from a 64-bit Mersenne Twister, seeded by default from four
 * random_device words.
 */
#include "tables/TableRandom.h"

#include <stdexcept>

namespace rk::tables {

TableRandom::TableRandom() {
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device()};
    engine_.seed(seq);
}

std::int32_t TableRandom::Next(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue) throw std::out_of_range("minValue is greater than maxValue");
    if (minValue == maxValue) return minValue;
    // The distribution's upper bound is inclusive, hence the - 1: Next(3, 6) draws 3, 4 or 5.
    std::uniform_int_distribution<std::int64_t> d(minValue, static_cast<std::int64_t>(maxValue) - 1);
    return static_cast<std::int32_t>(d(engine_));
}

TableRandom& SharedTableRandom() {
    static TableRandom random;
    return random;
}

}  // namespace rk::tables
