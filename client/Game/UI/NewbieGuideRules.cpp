/*
 * Decides from plain numbers and lists which guides show and which object each one points at. The
 * choosers walk their list once, keep the best index so far and return it, or nothing when no
 * entry qualifies, so a result is valid only for the list it came from. In the item, crate and
 * robot scans the kind outranks the distance, which only decides within a kind. Apart from the
 * config lookup, results depend on the arguments alone.
 */
#include "client/Game/UI/NewbieGuideRules.h"

#include <algorithm>
#include <limits>

#include "tables/ConfigTable.h"
#include "tables/Tables.h"

namespace newbieguide {

bool IsGuideEnabled(std::int32_t totalTrophy, float configValue) { return static_cast<float>(totalTrophy) <= configValue; }

// A missing table and a missing row both count as no limit. With a row of 100.0, 100 trophies keep
// the guide on and 101 turn it off.
bool IsGuideEnabled(std::int32_t totalTrophy, std::string_view configName) {
    const auto& config = Tables::Config();
    const ConfigTableRow* row = config ? config->GetByID(configName) : nullptr;
    return row == nullptr || IsGuideEnabled(totalTrophy, row->Value.Float);
}

// The shift rounds down, so raw 720895, just under 11 s, gives 10 and passes the "fewer than 11"
// test of the safe-zone arrow.
std::int64_t WholeSeconds(std::int64_t raw) { return raw >> 16; }

// A player exactly on the radius counts as inside.
bool SafeZoneGuideEnabled(std::int64_t distanceRaw, std::int64_t radiusRaw, std::int32_t phase, bool reducing, std::int64_t remainingSeconds) {
    return distanceRaw > radiusRaw && phase <= 5 && (reducing || remainingSeconds < 11);
}

std::optional<std::size_t> AirDropTarget(Point player, std::span<const Point> boxes) {
    constexpr std::int64_t kNear = 7 * 65536;
    std::optional<std::size_t> best;
    // Offsets clamped to 2^31 raw (32768 units, farther than any map) so the squares stay in 64 bits.
    auto clampAbs = [](std::int64_t v) { return std::min<std::int64_t>(v < 0 ? -v : v, std::int64_t{1} << 31); };
    std::int64_t bestDistance = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::int64_t dx = boxes[i].x - player.x;
        const std::int64_t dy = boxes[i].y - player.y;
        // One near box ends the search at once, even if an earlier box was already the best. Both
        // axes must be under 458752 raw: a box 3 units off in x and exactly 7 in y does not cancel
        // the arrow.
        if ((dx < 0 ? -dx : dx) < kNear && (dy < 0 ? -dy : dy) < kNear) return std::nullopt;
        const std::int64_t ax = clampAbs(dx), ay = clampAbs(dy);
        const std::int64_t d = ax * ax + ay * ay;
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Starting with Shield, the lowest rank, lets the other kinds replace it without a special case
// for "nothing chosen yet". A shield at 2 units gives way to a heal kit at 9, and a later shield
// at 1 unit is then skipped.
std::optional<std::size_t> ChooseItem(std::span<const ItemCandidate> items, const PlayerHoldings& player) {
    using T = Sim::ItemType;
    T chosen = T::Shield;
    std::optional<std::size_t> target;
    // The first shield has to beat this start value too, so one at 2147483647 raw or farther is
    // not chosen.
    std::int64_t best = std::numeric_limits<std::int32_t>::max();
    auto take = [&](std::size_t i) {
        chosen = items[i].type;
        target = i;
        best = items[i].distanceRaw;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemCandidate& item = items[i];
        switch (item.type) {
            case T::RobotPower:
                // Here continue moves on to the next item, while break leaves the switch for the
                // distance test below.
                if (chosen == T::PilotSkillPoint || item.level == 1 || player.holdsRobotPower1To3) continue;
                if (chosen == T::HealKit || chosen == T::Shield) {
                    take(i);
                    continue;
                }
                break;
            case T::Shield:
                if (chosen != T::Shield || player.shieldLevel > 1 || (item.level == 1 && !item.fascinating) || player.earnedBronzeShield) continue;
                break;
            case T::PilotSkillPoint:
                if (player.bugerCount > 0) continue;
                if (chosen != T::PilotSkillPoint) {
                    take(i);
                    continue;
                }
                break;
            case T::HealKit:
                if (chosen == T::RobotPower || chosen == T::PilotSkillPoint || player.totalGetHealKit > 0) continue;
                if (chosen == T::Shield) {
                    take(i);
                    continue;
                }
                break;
            default:
                continue;
        }
        // Reached only by an item of the kind already chosen, so distances are compared like with
        // like.
        if (item.distanceRaw < best) take(i);
    }
    return target;
}

std::string_view ItemLabelKey(Sim::ItemType type) {
    switch (type) {
        case Sim::ItemType::RobotPower: return "IngameTutorial_Gear";
        case Sim::ItemType::Shield: return "IngameTutorial_Shield";
        case Sim::ItemType::PilotSkillPoint: return "IngameTutorial_Hellburger";
        case Sim::ItemType::HealKit: return "IngameTutorial_Capsule";
        default: return {};
    }
}

// Unlike the scans above and below, this has no upper limit on the distance.
std::optional<std::size_t> Nearest(std::span<const std::int64_t> distancesRaw) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < distancesRaw.size(); ++i)
        if (!best || distancesRaw[i] < distancesRaw[*best]) best = i;
    return best;
}

std::optional<std::size_t> ChooseCrate(std::span<const TypedCandidate> crates) {
    std::int32_t chosen = 0;
    std::optional<std::size_t> target;
    std::int64_t best = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 0; i < crates.size(); ++i) {
        const TypedCandidate& c = crates[i];
        if (c.type != BugerBoxType && c.type != CapsuleBoxType) continue;
        if (c.type == CapsuleBoxType && chosen == BugerBoxType) continue;
        // The first 106 skips the distance test, so one at 10 units replaces a 105 at 1 unit;
        // later ones must be strictly nearer.
        if ((c.type == BugerBoxType && chosen != BugerBoxType) || c.distanceRaw < best) {
            chosen = c.type;
            target = i;
            best = c.distanceRaw;
        }
    }
    return target;
}

std::string_view CrateLabelKey(std::int32_t objectType) {
    return objectType == BugerBoxType ? "IngameTutorial_HellburgerBox" : "IngameTutorial_CapsuleBox";
}

std::optional<std::size_t> ChooseRobot(std::span<const TypedCandidate> robots) {
    // The lowest rank stands for "none yet", so a 901 or 903 wins at any distance, while the first
    // 902 must be under the limit in best.
    std::int32_t chosen = GearRobotType;
    std::optional<std::size_t> target;
    std::int64_t best = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 0; i < robots.size(); ++i) {
        const TypedCandidate& r = robots[i];
        bool wins = false;
        switch (r.type) {
            case BossRobotType: wins = chosen != BossRobotType; break;
            case ShieldRobotType:
                if (chosen == BossRobotType) continue;
                wins = chosen == GearRobotType;
                break;
            case GearRobotType:
                if (chosen != GearRobotType) continue;
                break;
            default: continue;
        }
        if (wins || r.distanceRaw < best) {
            chosen = r.type;
            target = i;
            best = r.distanceRaw;
        }
    }
    return target;
}

// The reach is a rectangle, not a circle: 19 units in x and 14 in y is inside, 0 and 15 is not.
bool InScanReach(Point player, Point target) {
    const std::int64_t dx = target.x - player.x, dy = target.y - player.y;
    return (dx < 0 ? -dx : dx) < 20 * 65536 && (dy < 0 ? -dy : dy) < 15 * 65536;
}

}  // namespace newbieguide
