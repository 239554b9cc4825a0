/*
 * Resolves a unit id to its table row, lays the account's choices over the table's defaults, and
 * turns the resulting names into sprites. Ids go through PilotRow and RobotRow, and wherever a
 * kind has to be chosen the pilot table is asked first. The account callbacks and the display
 * records live in function-local statics shared by every caller. Tables are read at call time, so
 * they must be loaded before a lookup can find anything.
 */
#include "client/System/Utilities/UtilitiesUnit.h"

#include <map>
#include <stdexcept>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/RobotTableExtension.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"
#include "tables/UnitTables.h"

namespace Utilities {

namespace {

// Sprite name in the unit-skin atlas, shown for unit id 0 and for a unit with no league to show.
constexpr std::string_view TierIron = "Tier_Iron";

// Null both for an unknown id and while the table is not loaded, so before loading no id counts as
// a pilot.
const PilotTableRow* PilotRow(std::int32_t unitId) {
    const auto& pilots = Tables::Pilot();
    return pilots ? pilots->GetByUnitId(unitId) : nullptr;
}

const RobotTableRow* RobotRow(std::int32_t unitId) {
    const auto& robots = Tables::Robot();
    return robots ? (*robots)[unitId] : nullptr;
}

// Being noreturn lets FromRow end on this call without a return value.
[[noreturn]] void NotAUnit(std::int32_t unitId) {
    throw std::out_of_range("unitId: " + std::to_string(unitId) + " is neither a pilot nor a robot id");
}

// The table row's field of a pilot id, else of a robot id; throws for any other id.
template <typename F>
auto FromRow(std::int32_t unitId, F&& field) {
    // field is a generic lambda called with either row type, so the member it reads must exist in
    // both rows with the same type. The result is returned by value and does not point into the
    // table.
    if (const PilotTableRow* pilot = PilotRow(unitId)) return field(*pilot);
    if (const RobotTableRow* robot = RobotRow(unitId)) return field(*robot);
    NotAUnit(unitId);
}

// Both callbacks are empty until SetAccountLookup runs, so callers test a callback before calling
// it.
Unit::AccountLookup& Account() {
    static Unit::AccountLookup lookup;
    return lookup;
}

std::shared_ptr<engine::Sprite> UnitSkinSprite(const std::string& name) {
    AtlasManager* atlases = AtlasManager::Instance();
    if (atlases == nullptr) return nullptr;
    return atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, name, true);
}

// Can throw through GetSelectedSkinId when the id is no unit and the account names no skin for it.
// With the skin table not loaded it returns null before getting that far.
const SkinTableRow* SelectedSkinRow(std::int32_t unitId) {
    const auto& skins = Tables::Skin();
    return skins ? skins->GetById(Unit::GetSelectedSkinId(unitId)) : nullptr;
}

std::map<std::int32_t, std::shared_ptr<const Unit::UnitUIDisplayData>>& UnitCache() {
    static std::map<std::int32_t, std::shared_ptr<const Unit::UnitUIDisplayData>> datas;
    return datas;
}

// Copies the fields the pilot and robot rows have in common. A field added here must exist in both
// row types; fields of one kind are filled in Get.
template <typename Row>
void CopyCommon(Unit::UnitUIDisplayData& d, const Row& row) {
    d.Name = row.Name;
    d.PrefabName = row.PrefabName;
    d.ThumbnailPath = row.Thumbnail;
    d.FullThumbnailPath = row.FullThumbnail;
    d.IconPath = row.Icon;
    d.DefaultSkinId = row.DefaultSkinId;
    d.Desc_Feature = row.Desc_Feature;
    d.Stat_Range = row.Stat_Range;
    d.Stat_Attack = row.Stat_Attack;
    d.Stat_Defence = row.Stat_Defence;
    d.Stat_Mobility = row.Stat_Mobility;
    d.Tag = row.Tag;
}

}  // namespace

std::shared_ptr<const Unit::UnitUIDisplayData> Unit::UnitUIDisplayData::Get(std::int32_t unitId) {
    auto& cache = UnitCache();
    if (const auto hit = cache.find(unitId); hit != cache.end()) return hit->second;
    auto d = std::make_shared<UnitUIDisplayData>();
    // The kind decides which row is read. The rows are dereferenced below without a null test
    // because GetUnitType has just found them.
    d->UnitType = GetUnitType(unitId);
    if (d->UnitType == UnitType::Robot) {
        const RobotTableRow& row = *RobotRow(unitId);
        CopyCommon(*d, row);
        d->Feature_Speed = row.Feature;
        d->Feature_Armor = RobotTableExtension::GetArmorTypeString(row);
    } else if (d->UnitType == UnitType::Pilot) {
        CopyCommon(*d, *PilotRow(unitId));
    }
    // The cache and the callers share one record, and it is not rebuilt later. The tables must
    // therefore be loaded before the first request for an id.
    cache.emplace(unitId, d);
    return d;
}

std::size_t Unit::UnitUIDisplayData::CacheSize() { return UnitCache().size(); }

void Unit::SetAccountLookup(AccountLookup lookup) { Account() = std::move(lookup); }

bool Unit::IsPilot(std::int32_t unitId) { return PilotRow(unitId) != nullptr; }
bool Unit::IsRobot(std::int32_t unitId) { return RobotRow(unitId) != nullptr; }

Unit::UnitType Unit::GetUnitType(std::int32_t unitId) {
    if (IsPilot(unitId)) return UnitType::Pilot;
    if (IsRobot(unitId)) return UnitType::Robot;
    return UnitType::None;
}

// type is written even on failure, where it becomes None.
bool Unit::TryGetUnitType(std::int32_t unitId, UnitType& type) {
    type = GetUnitType(unitId);
    return type != UnitType::None;
}

std::int32_t Unit::GetSkinId(std::int32_t unitId) {
    return FromRow(unitId, [](const auto& row) { return row.DefaultSkinId; });
}

// The account is asked first and is told whether the id is a pilot. Only without an answer does
// the table's default count, and that step throws for an id that is no unit.
std::int32_t Unit::GetSelectedSkinId(std::int32_t unitId) {
    if (Account().SelectedSkinId)
        if (const std::optional<std::int32_t> selected = Account().SelectedSkinId(unitId, IsPilot(unitId)))
            return *selected;
    return GetSkinId(unitId);
}

std::int32_t Unit::GetUnitReleaseState(std::int32_t unitId) {
    return FromRow(unitId, [](const auto& row) { return row.ReleaseState; });
}

// Walks the whole skin table on each call; the list is empty when the table is not loaded or no
// row names the unit.
std::vector<std::int32_t> Unit::GetUnitSkins(std::int32_t unitId) {
    std::vector<std::int32_t> ids;
    if (const auto& skins = Tables::Skin())
        for (const SkinTableRow& row : *skins)
            if (row.UnitId == unitId) ids.push_back(row.Id);
    return ids;
}

std::shared_ptr<engine::Sprite> Unit::GetSelectedSkinThumnail(std::int32_t unitId) {
    // Tested before the skin lookup, so without an atlas manager the result is null even for an id
    // that would make the lookup throw.
    if (AtlasManager::Instance() == nullptr) return nullptr;
    const SkinTableRow* skin = SelectedSkinRow(unitId);
    return skin != nullptr ? UnitSkinSprite(skin->Thumbnail) : nullptr;
}

std::shared_ptr<engine::Sprite> Unit::GetSelectedSkinFullThumnail(std::int32_t unitId) {
    const SkinTableRow* skin = SelectedSkinRow(unitId);
    if (skin == nullptr) return nullptr;
    return InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + skin->FullThumbnail);
}

std::shared_ptr<engine::Sprite> Unit::GetUnitIconThumnail(std::int32_t unitId) {
    // The name comes from the unit's own row, not from the selected skin. It is read before the
    // atlas is touched, so an unknown id throws with or without a manager.
    const std::string name = FromRow(unitId, [](const auto& row) { return row.Thumbnail; });
    return UnitSkinSprite(name);
}

std::shared_ptr<engine::Sprite> Unit::GetLeagueIcon(std::int32_t league, std::int32_t unitId, bool prev) {
    if (unitId == 0) return UnitSkinSprite(std::string(TierIron));
    const auto& table = Tables::TrophyLeague();
    const TrophyLeagueTableRow* row = table ? TrophyLeagueTableExtension::FindLeague(*table, league, unitId) : nullptr;
    // With prev, league 3 first needs the unit's own row of league 3, then takes the first row of
    // league 2, whichever unit that row belongs to. If the unit has no row in league 3 the earlier
    // league is not tried and the throw below follows.
    if (row != nullptr && prev) {
        const std::int32_t before = row->League - 1;
        row = table->Find([before](const TrophyLeagueTableRow& r) { return r.League == before; });
    }
    if (row == nullptr)
        throw std::out_of_range("league: no trophy league row for league " + std::to_string(league) + (prev ? " (previous)" : "") +
                                " of unit " + std::to_string(unitId));
    return UnitSkinSprite(row->LeagueIcon);
}

std::string Unit::GetUnitTierIconName(std::int32_t unitId) {
    if (unitId < 0) return {};
    const auto& table = Tables::TrophyLeague();
    std::optional<std::int32_t> trophy;
    // Only pilots get a trophy count; a robot leaves it unset and ends at the default icon.
    if (IsPilot(unitId) && Account().PilotTrophy) trophy = Account().PilotTrophy(unitId);
    if (!trophy || !table) return std::string(TierIron);
    const TrophyLeagueTableRow* row = TrophyLeagueTableExtension::FindCompletedLeague(*table, *trophy, unitId);
    if (row == nullptr) return std::string(TierIron);
    if (!row->LeagueIcon.empty()) return row->LeagueIcon;
    // A row without an icon borrows the one of the first row in the table with the same league
    // number.
    const std::int32_t league = row->League;
    const TrophyLeagueTableRow* first = table->Find([league](const TrophyLeagueTableRow& r) { return r.League == league; });
    return first != nullptr ? first->LeagueIcon.str() : std::string();
}

std::shared_ptr<engine::Sprite> Unit::GetUnitTierImage(std::int32_t unitId) {
    // Stops a negative id here, because the icon name would be empty and would still be looked up
    // in the atlas.
    if (unitId < 0) return nullptr;
    return UnitSkinSprite(GetUnitTierIconName(unitId));
}

}  // namespace Utilities
