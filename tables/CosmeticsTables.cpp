/*
 * Answers questions about emoticons by scanning their table in file order, and builds kill marker
 * asset paths from a single row. Nothing is cached, so each call walks the rows again.
 */
#include "tables/CosmeticsTables.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "tables/ResourcePath.h"

std::int32_t EmoticonTableExtension::GetMaxGroup(const EmoticonTable& table) {
    if (table.Rows().empty()) throw std::out_of_range("GetMaxGroup: the emoticon table has no rows");
    // Starting from a real row instead of 0 keeps the result right when the groups are all
    // negative: -5 and -2 give -2.
    std::int32_t max = table.Rows().front().Emotion_Group;
    for (const auto& row : table) max = std::max(max, row.Emotion_Group);
    return max;
}

std::vector<std::int32_t> EmoticonTableExtension::GetIndexes(const EmoticonTable& table) {
    std::vector<std::int32_t> ids;
    ids.reserve(table.Count());
    for (const auto& row : table) ids.push_back(row.EmoticonID);
    return ids;
}

std::vector<std::int32_t> EmoticonTableExtension::GetExceptedEmoticons(const EmoticonTable& table,
                                                                       const std::vector<std::int32_t>* emoticons) {
    std::vector<std::int32_t> released;
    for (const auto& row : table)
        if (row.ReleaseState == 2) released.push_back(row.EmoticonID);
    if (emoticons == nullptr || emoticons->empty()) return released;
    // Holds the excluded ids, then gains each id kept, so a failed insert covers both cases:
    // released 1, 2, 3, 2 with 3 excluded gives 1, 2.
    std::unordered_set<std::int32_t> seen(emoticons->begin(), emoticons->end());
    std::vector<std::int32_t> out;
    for (const std::int32_t id : released)
        if (seen.insert(id).second) out.push_back(id);
    return out;
}

std::optional<std::string> KillMarkerTableExtension::PrefabPath(const KillMarkerTableRow& row) {
    return rk::tables::ResourcePath("KillMarkers/", row.PrefabName, ".prefab");
}

std::optional<std::string> KillMarkerTableExtension::SoundPath(const KillMarkerTableRow& row) {
    // The fallback is already a full path, so it bypasses the helper that adds folder and
    // extension.
    if (row.Sound.empty()) return std::string("Audios/Game/sfx_dropItem_drop.ogg");
    return rk::tables::ResourcePath("Audios/", row.Sound, ".ogg");
}
