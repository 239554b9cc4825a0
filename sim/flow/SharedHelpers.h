#pragma once
// Helpers that many match-flow and ability rules share: reproducible spawn positions from a seed
// and the human players' average pilot level. (The character's health is Sim::TryGetHealth of the
// data model, the match stream the frame's RNG().)
#include <cstdint>
#include <span>
#include <vector>

#include "platform/lockstep/FP.h"

namespace Sim {

class Frame;

namespace Utilities {

// At most count of the positions in an order drawn from a fresh stream seeded with seed (the
// match stream is not touched): element i is positions[order[i]], order = GetRandomIndexes of
// that stream. The same seed and list give the same result on every machine and every call; a
// count of 0 or less gives an empty array.
std::vector<lockstep::FPVector2> GetRandomPositions(std::int32_t seed, std::span<const lockstep::FPVector2> positions,
                                                    std::int32_t count);
// The same into out (cleared first), keeping its storage.
void GetRandomPositions(std::int32_t seed, std::span<const lockstep::FPVector2> positions, std::int32_t count,
                        std::vector<lockstep::FPVector2>& out);

// The average PilotLevel of the players whose configuration record is not a bot, rounded half
// up (the fixed-point quotient's integer part, plus one when its fraction is at least one half);
// 1 when there is no human player or the result is below 2. A player whose ConfigIndex names no
// record counts as human.
std::int32_t GetPlayerAveragePilotLevel(Frame& f);

// Hit points of an object by level: baseHp for level 1 or below; else v = baseHp, multiplied
// level - 1 times by (1 + ratePerLevel), each product cut back to 16 fractional bits, then
// rounded down (1000, raw 6553, level 3 gives 1209). Values past the 32-bit range saturate.
std::int32_t CalculateHP(std::int32_t baseHp, lockstep::FP ratePerLevel, std::int32_t level);

}  // namespace Utilities

}  // namespace Sim
