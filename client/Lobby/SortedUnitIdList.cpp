/*
 * Builds the unit lists of the lobby from the account's records and the unit tables. Pilots are
 * gathered as sort records, sorted, and followed by the released rows the account lacks; robots
 * take a separate path that keeps account order and ignores the sort value. Both public calls
 * share these helpers and differ in two points: GetIncludingNFT adds the collectible pilots and
 * keeps owned robots of level 0. Nothing is cached between calls.
 */
#include "client/Lobby/SortedUnitIdList.h"

#include <algorithm>

#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {

constexpr std::int32_t kDeveloping = 0;

// A pilot on its way through SortOwned. The key is filled for collectibles that carry an id; the
// range is not stored here but looked up by id during the sort.
struct SortRecord {
    std::int32_t id = 0;
    std::string key;
    std::int32_t level = 0;
    std::int32_t trophy = 0;
};

using session_access::Session;

// The range stat of a pilot id (0 without a row).
std::int32_t RangeOf(std::int32_t pilotId) {
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* row = pilots ? pilots->GetByUnitId(pilotId) : nullptr;
    return row != nullptr ? row->Stat_Range : 0;
}

void SortOwned(std::vector<SortRecord>& records, std::int32_t sort) {
    auto by = [&](auto key, bool descending) {
        // Equal values fall back to the ascending id in both directions: levels 5, 7, 5 for ids 3,
        // 1, 2 give 1, 2, 3 under LevelDesc. Records that also share the id keep their input
        // order, so an ordinary pilot stays ahead of a collectible of the same id.
        std::stable_sort(records.begin(), records.end(), [&](const SortRecord& a, const SortRecord& b) {
            const auto ka = key(a), kb = key(b);
            if (ka != kb) return descending ? ka > kb : ka < kb;
            return a.id < b.id;
        });
    };
    switch (static_cast<SortedUnitIdList::SortType>(sort)) {
        case SortedUnitIdList::SortType::LevelDesc: by([](const SortRecord& r) { return r.level; }, true); break;
        case SortedUnitIdList::SortType::LevelAsc: by([](const SortRecord& r) { return r.level; }, false); break;
        case SortedUnitIdList::SortType::TrophyDesc: by([](const SortRecord& r) { return r.trophy; }, true); break;
        case SortedUnitIdList::SortType::TrophyAsc: by([](const SortRecord& r) { return r.trophy; }, false); break;
        case SortedUnitIdList::SortType::RangeDesc: by([](const SortRecord& r) { return RangeOf(r.id); }, true); break;
        case SortedUnitIdList::SortType::RangeAsc: by([](const SortRecord& r) { return RangeOf(r.id); }, false); break;
        // A sort value outside the enum is accepted and orders by id alone.
        default:
            std::stable_sort(records.begin(), records.end(), [](const SortRecord& a, const SortRecord& b) { return a.id < b.id; });
            break;
    }
}

// The released pilot rows whose id no owned ordinary pilot has, in file order (by range, stable,
// for the two range orders).
std::vector<std::int32_t> NotOwnedPilots(const std::vector<SortRecord>& ordinary, std::int32_t sort) {
    std::vector<std::int32_t> out;
    const auto& pilots = Tables::Pilot();
    if (!pilots) return out;
    for (const PilotTableRow& row : pilots->Rows()) {
        if (row.ReleaseState == kDeveloping) continue;
        // Only ordinary pilots count as owned here. A pilot held just as a collectible is
        // therefore still listed among the rows not owned.
        const bool owned = std::any_of(ordinary.begin(), ordinary.end(), [&](const SortRecord& r) { return r.id == row.UnitId; });
        if (!owned) out.push_back(row.UnitId);
    }
    const auto type = static_cast<SortedUnitIdList::SortType>(sort);
    if (type == SortedUnitIdList::SortType::RangeDesc || type == SortedUnitIdList::SortType::RangeAsc) {
        const bool desc = type == SortedUnitIdList::SortType::RangeDesc;
        // No tie-break by id, unlike SortOwned: rows of equal range must stay in file order, which
        // the stable sort preserves.
        std::stable_sort(out.begin(), out.end(), [desc](std::int32_t a, std::int32_t b) {
            return desc ? RangeOf(a) > RangeOf(b) : RangeOf(a) < RangeOf(b);
        });
    }
    return out;
}

// Level 0 marks a record that is not owned yet. It is left out here, so NotOwnedPilots lists that
// pilot if its row is released.
std::vector<SortRecord> OwnedOrdinaryPilots() {
    std::vector<SortRecord> out;
    SessionData* session = Session();
    if (session == nullptr || !session->Pilot) return out;
    for (const PilotData& p : session->Pilot->Entries)
        if (p.Lv > 0) out.push_back({p.Id, std::string(), p.Lv, p.Trophy});
    return out;
}

// Robots: the owned part (every record with includeLevelZero, else the records above level 0)
// in account order, then the released rows that match none of them, in file order.
std::vector<std::int32_t> Robots(bool includeLevelZero, bool includeNotOwned) {
    // With includeLevelZero false, a robot at level 0 moves from the owned part to the table part,
    // where it appears only if released and asked for. With true it keeps its place in account
    // order.
    std::vector<std::int32_t> owned;
    SessionData* session = Session();
    if (session != nullptr && session->Robot)
        for (const RobotData& r : session->Robot->Entries)
            if (includeLevelZero || r.Lv > 0) owned.push_back(r.Id);
    if (!includeNotOwned) return owned;
    std::vector<std::int32_t> out = owned;
    if (const auto& robots = Tables::Robot())
        for (const RobotTableRow& row : robots->Rows())
            if (row.ReleaseState != kDeveloping && std::find(owned.begin(), owned.end(), row.UnitId) == owned.end())
                out.push_back(row.UnitId);
    return out;
}

}  // namespace

std::vector<std::int32_t> SortedUnitIdList::Get(std::int32_t unitType, std::int32_t sort, bool includeNotOwned) {
    if (unitType != 1) return Robots(false, includeNotOwned);
    std::vector<SortRecord> owned = OwnedOrdinaryPilots();
    // Needs the owned records only as a set of ids, so it may run before they are sorted.
    const std::vector<std::int32_t> notOwned = includeNotOwned ? NotOwnedPilots(owned, sort) : std::vector<std::int32_t>{};
    SortOwned(owned, sort);
    std::vector<std::int32_t> out;
    out.reserve(owned.size() + notOwned.size());
    for (const SortRecord& r : owned) out.push_back(r.id);
    out.insert(out.end(), notOwned.begin(), notOwned.end());
    return out;
}

std::vector<SortedUnitIdList::Entry> SortedUnitIdList::GetIncludingNFT(std::int32_t unitType, std::int32_t sort,
                                                                       bool includeNotOwned) {
    std::vector<Entry> out;
    if (unitType != 1) {
        for (std::int32_t id : Robots(true, includeNotOwned)) out.emplace_back(id, std::string());
        return out;
    }
    const std::vector<SortRecord> ordinary = OwnedOrdinaryPilots();
    // A copy, because the ordinary pilots alone must remain available for the ownership test after
    // collectibles join the list to be sorted.
    std::vector<SortRecord> records = ordinary;
    // Collectibles enter with 0 trophies, so TrophyDesc puts them behind every ordinary pilot that
    // has some. Their level and range take part in the sort as usual.
    if (SessionData* session = Session(); session != nullptr && session->Pilot)
        for (const C2G::PNftPilotInfo& nft : session->Pilot->NftPilotInfos)
            records.push_back({nft.pilotMasterId, nft.nftId ? std::string(*nft.nftId) : std::string(), nft.level, 0});
    SortOwned(records, sort);
    for (const SortRecord& r : records) out.emplace_back(r.id, r.key);
    if (includeNotOwned)
        for (std::int32_t id : NotOwnedPilots(ordinary, sort)) out.emplace_back(id, std::string());
    return out;
}
