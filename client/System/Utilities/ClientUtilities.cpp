/*
 * Holds the non-template bodies of the helpers: number and name texts, the random index behind
 * Choose, the list-update driver and the mission questions. The random generator is the one piece
 * of state kept here, shared by SeedChoose and ChooseIndex; the texts read the Language table and
 * the language setting at each call.
 */
#include "client/System/Utilities/ClientUtilities.h"

#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>

#include "client/System/GameSettings.h"
#include "client/System/Strings.h"
#include "platform/base/Format.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace Utilities {

namespace {

// Empty until SeedChoose or the first ChooseIndex fills it, so a seed set beforehand is kept and
// gives a repeatable sequence.
std::optional<std::mt19937_64>& Generator() {
    static std::optional<std::mt19937_64> generator;
    return generator;
}

}  // namespace

std::string GetCooldownString(float value) {
    if (value > 1.0f) return std::to_string(static_cast<std::int64_t>(std::ceil(static_cast<double>(value))));
    return rk::net::FormatValue(static_cast<double>(value), "0.0");
}

std::string GetOrdinalRankText(std::int32_t rank, bool english) {
    if (!english) return rk::net::Format("{0}{1}", rank, Strings::Get("TextPlacing"));
    // The last two digits are tested before the last one: 111 leaves 11 and gives "111th", while
    // 121 leaves 21 and goes on to "121st".
    const std::int32_t hundred = rank % 100;
    if (hundred == 11 || hundred == 12 || hundred == 13) return rk::net::Format("{0}th", rank);
    switch (rank % 10) {
        case 1: return rk::net::Format("{0}st", rank);
        case 2: return rk::net::Format("{0}nd", rank);
        case 3: return rk::net::Format("{0}rd", rank);
        default: return rk::net::Format("{0}th", rank);
    }
}

std::string GetOrdinalRankText(std::int32_t rank) {
    return GetOrdinalRankText(rank, GameSettings::TextLanguage().Value() == engine::SystemLanguage::English);
}

std::string GetRakmoorName(std::int32_t pilotType, std::int32_t configIndex) {
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* row = pilots ? pilots->GetByUnitId(pilotType) : nullptr;
    // A pilot table that is not there ends here too, just like an unknown pilotType.
    if (row == nullptr) throw std::out_of_range("pilotType: no pilot row for " + std::to_string(pilotType));
    return rk::net::Format("{0}-{1}", Strings::Get(row->Name), configIndex);
}

void SeedChoose(std::uint64_t seed) { Generator().emplace(seed); }

std::size_t ChooseIndex(std::size_t count) {
    if (!Generator()) Generator().emplace(std::random_device{}());
    // Both ends are included: Choose passes the number of others, takes 0 as its first argument
    // and r as others[r - 1]. A count of 0 gives 0.
    return std::uniform_int_distribution<std::size_t>(0, count)(*Generator());
}

void EachCounting(std::size_t changedCount, std::int32_t currentDataCount,
                  const std::function<void(std::int32_t, std::int32_t)>& iterator) {
    if (!iterator) return;
    const auto n = static_cast<std::int32_t>(changedCount);
    for (std::int32_t i = 0; i < n; ++i) iterator(i >= currentDataCount ? 1 : 0, i);
    // With 5 elements and 3 items, the loop above reuses 0 to 2 and this one reports 4, then 3.
    // Going down lets the caller remove by index without shifting those still to come.
    while (currentDataCount > n) {
        --currentDataCount;
        iterator(-1, currentDataCount);
    }
}

std::int32_t Mission::GetRewardCount(std::span<const MissionInfo> missionGroup) {
    std::int32_t count = 0;
    for (const MissionInfo& m : missionGroup) count += m.state == MissionState::RewardWait ? 1 : 0;
    return count;
}

bool Mission::HasAnyNewOne(std::span<const MissionInfo> missionGroup) {
    // Stops at the first mission not yet shown; an empty group gives false.
    for (const MissionInfo& m : missionGroup)
        if (!m.isShow) return true;
    return false;
}

}  // namespace Utilities
