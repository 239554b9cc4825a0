#pragma once
// Small client helpers the lobby and match screens call often: cooldown and ordinal texts,
// random choice, list-update counting and mission-group questions. Stateless.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "protocol/records/AccountRecords.h"

namespace Utilities {

// Above 1 second the value rounded up ("2" for 1.01); at or below, one decimal ("1.0", "0.4").
std::string GetCooldownString(float value);
// English: 1st, 2nd, 3rd, 4th, 11th-13th, 21st, ...; any other text language: the rank followed
// by the "TextPlacing" text.
std::string GetOrdinalRankText(std::int32_t rank);
// The same for a given language (English or not).
std::string GetOrdinalRankText(std::int32_t rank, bool english);
// The localised pilot name of the pilot table row, a hyphen and the configuration index
// ("{0}-{1}"); throws std::out_of_range without the pilot's row.
std::string GetRakmoorName(std::int32_t pilotType, std::int32_t configIndex);

// A uniformly random pick among first and the others.
template <typename T>
T Choose(T first, std::span<const T> others);
// Seeds Choose's generator (otherwise seeded from the device on first use).
void SeedChoose(std::uint64_t seed);
std::size_t ChooseIndex(std::size_t count);  // uniform in [0, count]

// Drives a list of UI elements from a new data sequence of n items: iterator(1, i) for a new
// element (i >= currentDataCount), iterator(0, i) for a reused one, for i = 0 .. n - 1; then
// iterator(-1, i) for each surplus element from the highest index down. No iterator: nothing.
void EachCounting(std::size_t changedCount, std::int32_t currentDataCount,
                  const std::function<void(std::int32_t flag, std::int32_t index)>& iterator);
template <typename Range>
    requires requires(const Range& r) { std::size(r); }
void EachCounting(const Range& changed, std::int32_t currentDataCount,
                  const std::function<void(std::int32_t flag, std::int32_t index)>& iterator) {
    EachCounting(static_cast<std::size_t>(std::size(changed)), currentDataCount, iterator);
}

struct Mission {
    static std::int32_t GetRewardCount(std::span<const MissionInfo> missionGroup);
    static bool HasAnyReward(std::span<const MissionInfo> missionGroup) { return GetRewardCount(missionGroup) > 0; }
    static bool HasAnyNewOne(std::span<const MissionInfo> missionGroup);
};

template <typename T>
T Choose(T first, std::span<const T> others) {
    const std::size_t r = ChooseIndex(others.size());
    return r == 0 ? first : others[r - 1];
}

}  // namespace Utilities
