/*
 * Works out what the dispatch screens show for one exploration row: an estimated chance and
 * duration, and the name of a background sprite. Both functions depend only on their arguments and
 * keep no state, so they can be called in any order.
 */
#include "tables/ExplorationTables.h"

#include <algorithm>
#include <cmath>

ExplorationTableExtension::Estimate ExplorationTableExtension::EstimateDispatch(const ExplorationTableRow& row,
                                                                              std::int32_t levelSum,
                                                                              double successBonus, double greatBonus,
                                                                              double timeBonus) {
    Estimate e;
    // Both values become double before the subtraction, so no pair of integers can overflow. A
    // levelSum above SuccessValue gives a negative shortfall, which raises the chance until the
    // clamp cuts it.
    const double shortfall = static_cast<double>(row.SuccessValue) - static_cast<double>(levelSum);
    // With ReduceValue 2.5, a shortfall of 7 and no bonus this is floor(82.5) = 82.
    const double raw = std::floor(100.0 - static_cast<double>(row.ReduceValue) * shortfall + successBonus);
    // NaN (a NaN ReduceValue) estimates nothing rather than an undefined conversion.
    e.chance = std::isnan(raw) ? 0 : static_cast<std::int32_t>(std::clamp(raw, 0.0, 100.0));
    if (e.chance == 100) {
        const double great = std::min(greatBonus + 10.0, 100.0);
        e.greatChance = std::isnan(great) ? 0 : static_cast<std::int32_t>(std::max(great, 0.0));
    }
    e.seconds = static_cast<double>(row.SendTime) * (1.0 - timeBonus / 100.0);
    return e;
}

std::string ExplorationTableExtension::BackgroundSprite(const ExplorationTableRow& row) {
    static constexpr std::string_view from = "thumbnail";
    std::string out;
    std::string_view rest = row.Thumbnail;
    // Each pass copies the text before a match and drops the match from rest, so inserted text is
    // not searched again: "a_thumbnail_1" becomes "a_bg_1".
    for (std::size_t at; (at = rest.find(from)) != std::string_view::npos; rest.remove_prefix(at + from.size())) {
        out.append(rest.substr(0, at));
        out.append("bg");
    }
    out.append(rest);
    return out;
}
