#include "tables/BuiltInLanguage.h"

#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "tables/LoadingRoad.h"

namespace rk::tables {

void InstallBuiltInLanguage(std::shared_ptr<content::IContentSource> resources, std::string address) {
    if (!resources) {
        UninstallBuiltInLanguage();
        return;
    }
    LoadingRoad::SetBuiltInLanguage(
        [resources = std::move(resources), address = std::move(address)]() -> std::optional<std::vector<std::uint8_t>> {
            content::BytesResult bytes = resources->LoadBytes(address);
            if (!bytes.Ok()) {
                rk::Log::Warning("{}no built-in Language table: {}", rk::Log::Prefix("BuiltInLanguage", "Load"), bytes.error);
                return std::nullopt;
            }
            return std::move(bytes.data);
        });
}

void UninstallBuiltInLanguage() { LoadingRoad::SetBuiltInLanguage({}); }

}  // namespace rk::tables
