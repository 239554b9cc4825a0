/*
 * Turns a table name into a resource path, or nothing when the name is refused.
 */
#include "tables/ResourcePath.h"

#include "platform/content/ContentSource.h"

namespace rk::tables {

std::optional<std::string> ResourcePath(std::string_view prefix, std::string_view name, std::string_view suffix) {
    std::string relative(name);
    for (char& c : relative)
        if (c == '\\') c = '/';
    // Runs after the slash conversion, so "..\x" is checked as "../x"; prefix and suffix are not
    // checked.
    if (content::CheckAddress(relative)) return std::nullopt;
    std::string path;
    path.reserve(prefix.size() + relative.size() + suffix.size());
    path.append(prefix).append(relative).append(suffix);
    return path;
}

}  // namespace rk::tables
