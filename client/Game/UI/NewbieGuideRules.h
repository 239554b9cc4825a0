#pragma once
// The rules of the new-player in-match guides, without a scene: the trophy gate, the safe-zone
// arrow's condition, the air-drop target and the item label's choice. Positions and distances are
// fixed-point simulation values (raw 65536 = 1.0).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/lockstep/FP.h"
#include "sim/enums/SimEnums.h"

namespace newbieguide {

// A guide stays on while the account's total trophies are at most the config value (read as a
// float); without the config row it stays on.
bool IsGuideEnabled(std::int32_t totalTrophy, std::string_view configName);
bool IsGuideEnabled(std::int32_t totalTrophy, float configValue);

// Whole seconds of a fixed-point time (raw >> 16).
std::int64_t WholeSeconds(std::int64_t raw);

// The safe-zone arrow shows while the player is outside the radius in a phase up to 5, and the
// zone shrinks or fewer than 11 whole seconds remain.
bool SafeZoneGuideEnabled(std::int64_t distanceRaw, std::int64_t radiusRaw, std::int32_t phase, bool reducing, std::int64_t remainingSeconds);

struct Point {
    std::int64_t x = 0, y = 0;  // raw fixed point
};

// The dropped air-drop box the arrow points at: none when any candidate lies less than 7.0 units
// away on both axes (the player is at one already), else the nearest (strictly nearer replaces).
std::optional<std::size_t> AirDropTarget(Point player, std::span<const Point> boxes);

// One item the label scan may choose.
struct ItemCandidate {
    Sim::ItemType type = Sim::ItemType::None;
    std::int32_t level = 0;
    std::int64_t distanceRaw = 0;
    bool fascinating = false;  // Sim::Player::IsFascinatingItem
};
// What the player holds that the scan asks.
struct PlayerHoldings {
    bool holdsRobotPower1To3 = false;
    std::int32_t shieldLevel = 0;
    std::int32_t bugerCount = 0;
    std::int32_t totalGetHealKit = 0;
    bool earnedBronzeShield = false;
};
// The chosen item in scan order (skill point, then robot power, then heal kit, then shield;
// nearest first within a kind), or none.
std::optional<std::size_t> ChooseItem(std::span<const ItemCandidate> items, const PlayerHoldings& player);
// The label key of an item kind ("IngameTutorial_Gear" ...), empty for other kinds.
std::string_view ItemLabelKey(Sim::ItemType type);

// One crate or robot the box and robot scans may choose: its type (ItemCrateAppearance
// objectType, or Sim::NPC Type) and its distance from the player.
struct TypedCandidate {
    std::int32_t type = 0;
    std::int64_t distanceRaw = 0;
};
inline constexpr std::int32_t CapsuleBoxType = 105;
inline constexpr std::int32_t BugerBoxType = 106;
inline constexpr std::int32_t ShieldRobotType = 901;
inline constexpr std::int32_t GearRobotType = 902;
inline constexpr std::int32_t BossRobotType = 903;

// The index of the strictly nearest distance (the first of equal ones), none for an empty list.
std::optional<std::size_t> Nearest(std::span<const std::int64_t> distancesRaw);
// The crate scan: a 106 wins over a 105 at any distance, a 105 is skipped once a 106 is chosen,
// the strictly nearer wins within a type; other types are skipped.
std::optional<std::size_t> ChooseCrate(std::span<const TypedCandidate> crates);
// The label key of a crate type ("IngameTutorial_HellburgerBox" for 106, else "..._CapsuleBox").
std::string_view CrateLabelKey(std::int32_t objectType);
// The robot scan: 903 wins over any type, 901 over 902, 902 counts only while nothing but a 902
// is chosen, 901 is skipped once a 903 is chosen, the strictly nearer wins within a type; other
// types are skipped.
std::optional<std::size_t> ChooseRobot(std::span<const TypedCandidate> robots);

// Whether a label at `target` is in the scan's reach of the player: less than 20.0 units away in
// x and less than 15.0 units in y.
bool InScanReach(Point player, Point target);

}  // namespace newbieguide
