#pragma once
// The one order of pilots and robots for every unit list of the lobby. Stateless: each call reads
// the account's unit records and the unit tables as they are and returns a new list.
//
//   for (const auto& [unitId, nftKey] : SortedUnitIdList::GetIncludingNFT(1, 0, true)) ...
//
// Owned units come first in the chosen order, then (with includeNotOwned) the listed rows that the
// account does not own, in file order (by range for the two range orders). A unit type of 1 asks
// for pilots; every other value for robots, which are never sorted. Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SortedUnitIdList {
public:
    enum class SortType : std::int32_t { LevelDesc = 0, LevelAsc = 1, TrophyDesc = 2, TrophyAsc = 3, RangeDesc = 4, RangeAsc = 5 };
    // (unit id, collectible key); the key is empty for ordinary pilots, robots and unowned rows.
    using Entry = std::pair<std::int32_t, std::string>;

    static std::vector<std::int32_t> Get(std::int32_t unitType, std::int32_t sort, bool includeNotOwned);
    static std::vector<Entry> GetIncludingNFT(std::int32_t unitType, std::int32_t sort, bool includeNotOwned);
    static std::vector<std::int32_t> Get(std::int32_t unitType, SortType sort, bool includeNotOwned) {
        return Get(unitType, static_cast<std::int32_t>(sort), includeNotOwned);
    }
    static std::vector<Entry> GetIncludingNFT(std::int32_t unitType, SortType sort, bool includeNotOwned) {
        return GetIncludingNFT(unitType, static_cast<std::int32_t>(sort), includeNotOwned);
    }
};
