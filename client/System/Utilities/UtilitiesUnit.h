#pragma once
// Unit lookups by id (a pilot id when the pilot table has a row for it, a robot id when the robot
// table has one; the pilot table is asked first) and the cached display record of a unit.
//
//   const auto& shown = Utilities::Unit::UnitUIDisplayData::Get(unitId);
//   label.SetText(Strings::Get(shown->Name));
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"

namespace Utilities {

struct Unit {
    enum class UnitType : std::int32_t { None = 0, Pilot = 1, Robot = 2 };

    // One record per unit id, built once and shared (callers never change it).
    struct UnitUIDisplayData {
        Unit::UnitType UnitType = Unit::UnitType::None;
        std::string Name;
        std::string PrefabName;
        std::string ThumbnailPath;
        std::string FullThumbnailPath;
        std::string IconPath;
        std::int32_t DefaultSkinId = 0;
        std::string Feature_Speed;  // robots: the row's Feature
        std::string Feature_Armor;  // robots: RobotTableExtension::GetArmorTypeString
        std::string Desc_Feature;
        std::int32_t Stat_Range = 0;
        std::int32_t Stat_Attack = 0;
        std::int32_t Stat_Defence = 0;
        std::int32_t Stat_Mobility = 0;
        std::vector<std::string> Tag;

        // The cached record, else a new one (an id of neither kind: kind None, fields empty),
        // cached in every case. The cache is never cleared.
        static std::shared_ptr<const UnitUIDisplayData> Get(std::int32_t unitId);
        static std::size_t CacheSize();
    };

    // What the account model knows of the player's units; installed by the account model. Each
    // answers nothing for a unit the account has no entry for (and everything answers nothing
    // until one is installed).
    struct AccountLookup {
        // The selected skin of the account's pilot (looked up without an NFT key) or robot.
        std::function<std::optional<std::int32_t>(std::int32_t unitId, bool isPilot)> SelectedSkinId;
        // The trophies of the account's pilot.
        std::function<std::optional<std::int32_t>(std::int32_t unitId)> PilotTrophy;
    };
    static void SetAccountLookup(AccountLookup lookup);

    static bool IsPilot(std::int32_t unitId);
    static bool IsRobot(std::int32_t unitId);
    static UnitType GetUnitType(std::int32_t unitId);
    static bool TryGetUnitType(std::int32_t unitId, UnitType& type);
    static bool IsUnit(std::int32_t unitId) { return GetUnitType(unitId) != UnitType::None; }
    static bool ValidateId(std::int32_t unitId) { return IsUnit(unitId); }

    // The lookups below that read a unit's row throw std::out_of_range (naming the id) for an id
    // that is neither a pilot nor a robot id.
    static std::int32_t GetSkinId(std::int32_t unitId);
    // The account's selected skin, else the table's default skin.
    static std::int32_t GetSelectedSkinId(std::int32_t unitId);
    static std::int32_t GetUserUnitSkinID(std::int32_t unitId) { return GetSelectedSkinId(unitId); }
    static std::int32_t GetUnitReleaseState(std::int32_t unitId);
    // Every skin id of the unit in file order.
    static std::vector<std::int32_t> GetUnitSkins(std::int32_t unitId);

    // Sprites: from the unit-skin atlas (a missing sprite logged), null without an atlas manager.
    static std::shared_ptr<engine::Sprite> GetSelectedSkinThumnail(std::int32_t unitId);
    // "Sprites/" + the selected skin's FullThumbnail through the resource cache.
    static std::shared_ptr<engine::Sprite> GetSelectedSkinFullThumnail(std::int32_t unitId);
    static std::shared_ptr<engine::Sprite> GetUnitIconThumnail(std::int32_t unitId);
    // Unit id 0: "Tier_Iron". Otherwise the unit's first row of the league (with prev, the first
    // row of the whole table of the league before it); throws std::out_of_range without that row.
    static std::shared_ptr<engine::Sprite> GetLeagueIcon(std::int32_t league, std::int32_t unitId, bool prev);
    // The league icon of the account's pilot at its trophies; "Tier_Iron" for robots, pilots
    // without an entry or without league rows; null for a negative id.
    static std::shared_ptr<engine::Sprite> GetUnitTierImage(std::int32_t unitId);
    // The icon name GetUnitTierImage shows (empty for a negative id).
    static std::string GetUnitTierIconName(std::int32_t unitId);
};

}  // namespace Utilities
