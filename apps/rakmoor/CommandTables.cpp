// rakmoor tables DIR: loads the content folder DIR through the tables' loading road and
// prints one line per listed table: "Name rows" when loaded, "Name skipped" when its columns
// are not declared yet. A table that fails prints its error (table, byte offset, fault) to
// standard error and the exit status is 1.
#include <cstdio>
#include <filesystem>

#include "apps/rakmoor/Command.h"
#include "platform/content/ContentSource.h"
#include "tables/LoadingRoad.h"

namespace {

int RunTables(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: rakmoor tables DIR\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(args[0], ec)) {
        std::fprintf(stderr, "rakmoor tables: %s is not a directory\n", args[0].c_str());
        return 1;
    }
    content::DirectorySource source(args[0]);
    const rk::tables::LoadReport report = rk::tables::LoadingRoad::Run(source);
    using Status = rk::tables::LoadEntry::Status;
    for (const auto& entry : report.entries) {
        switch (entry.status) {
            case Status::Loaded: std::printf("%s %zu\n", entry.name.c_str(), entry.rows); break;
            case Status::Skipped: std::printf("%s skipped\n", entry.name.c_str()); break;
            case Status::Ignored: break;  // not a table name: nothing to report
            case Status::Failed: break;
        }
    }
    std::fflush(stdout);
    if (!report.ok) {
        std::fprintf(stderr, "rakmoor tables: %s\n", report.error.c_str());
        return 1;
    }
    return 0;
}

const rk::app::CommandRegistrar reg("tables", "tables DIR  load the tables of a content folder and list them",
                                    &RunTables);

}  // namespace
