#pragma once
// The one way table code turns a name taken from a table into a resource path. Every
// backslash of the name becomes a slash; a name that is empty, absolute ("/x", "\x", "C:x")
// or climbs with a ".." segment is refused, so no table string can reach outside the
// resources whatever the data holds.
#include <optional>
#include <string>
#include <string_view>

namespace rk::tables {

// prefix + name (backslashes turned into slashes) + suffix, or nothing for a refused name.
std::optional<std::string> ResourcePath(std::string_view prefix, std::string_view name, std::string_view suffix);

}  // namespace rk::tables
