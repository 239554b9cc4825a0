/*
 * Provides the start-up Language table as a callback held by LoadingRoad, which yields the file's
 * bytes or nothing. The callback either reads a resource when it is called or copies a table built
 * in memory from a few English texts. Each install or uninstall sets the same slot, so the last
 * call decides.
 */
#include "tables/BuiltInLanguage.h"

#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "tables/LoadingRoad.h"
#include "tables/TextTables.h"

namespace rk::tables {

void InstallBuiltInLanguage(std::shared_ptr<content::IContentSource> resources, std::string address) {
    // Null resources clear the slot, so a source installed earlier does not stay active.
    if (!resources) {
        UninstallBuiltInLanguage();
        return;
    }
    // The callback owns the source and the address, since it may run after this function's
    // parameters are gone.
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

void InstallBuiltInLanguage() {
    LoadingRoad::SetBuiltInLanguage([]() -> std::optional<std::vector<std::uint8_t>> { return EmbeddedLanguageFile(); });
}

const std::vector<std::uint8_t>& EmbeddedLanguageFile() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::uint8_t> file = [] {
        struct Text {
            const char* key;
            const char* english;
        };
        static constexpr Text kTexts[] = {
            {"StartProcess_PrepareGame", "Preparing the game..."},
            {"StartProcess_Update", "Downloading updates"},
            {"StartProcess_StartingGame", "Starting the game..."},
            {"Error_Popup_Title", "Error"},
            {"Error_ServerConnectFail_2", "Could not connect to the server. Please try again later. Code: "},
            {"ButtonOK", "OK"},
            {"ButtonCancel", "Cancel"},
        };
        std::vector<LanguageTableRow> rows;
        for (const Text& t : kTexts) {
            LanguageTableRow row;
            row.Key = t.key;
            row.Korean = row.English = row.Thai = row.ChineseTraditional = row.Japanese = row.Spanish = row.Portuguese =
                row.Indonesian = t.english;
            rows.push_back(std::move(row));
        }
        // Encodes through the row's own column list, the one the loader decodes with, so the two
        // cannot disagree on column order.
        return WriteTableFile<LanguageTableRow>(rows);
    }();
    return file;
}

}  // namespace rk::tables
