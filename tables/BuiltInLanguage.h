#pragma once
// The built-in Language step of the loading road: the application ships its own copy of the
// Language table among its resources (resource "Language", the bytes of a Language table file),
// so that texts exist during start-up before anything is downloaded. A Language table named by
// the downloaded list file loads later and replaces it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace content {
class IContentSource;
}

namespace rk::tables {

// Where the built-in copy lies among the application's resources.
inline constexpr std::string_view kBuiltInLanguageAddress = "Language.bytes";

// Installs the step on LoadingRoad: it reads `address` from the application's own resources
// (not the downloaded content). When the resources do not hold it the step is skipped with a
// warning; bytes that do not load as a Language table stop the road with the table's error.
void InstallBuiltInLanguage(std::shared_ptr<content::IContentSource> resources,
                            std::string address = std::string(kBuiltInLanguageAddress));

// Installs the step with the copy compiled into the program (EmbeddedLanguageFile).
void InstallBuiltInLanguage();

// Removes the step again.
void UninstallBuiltInLanguage();

// The Language table file compiled into the program: the texts the title scene shows before
// the tables are downloaded (status lines of the start sequence and its error popup), the
// English text in every language column until the downloaded table replaces it.
const std::vector<std::uint8_t>& EmbeddedLanguageFile();

}  // namespace rk::tables
