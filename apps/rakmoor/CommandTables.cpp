// rakmoor tables DIR: loads the content folder DIR through the tables' loading road and
// prints one line per listed table: "Name rows" when loaded, "Name skipped" when its columns
// are not declared yet. A table that fails prints its error (table, byte offset, fault) to
// standard error and the exit status is 1. The list file's names are outside bytes: the failed
// entry's name is printed quoted with its length, and control bytes in the name and the error
// (a NUL among them) are shown escaped ("\0", "\x1F") rather than cutting the line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "apps/rakmoor/Command.h"
#include "platform/content/ContentSource.h"
#include "tables/LoadingRoad.h"

namespace {

// Control bytes and the backslash escaped, everything else as it is.
std::string Escaped(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0) {
            out += "\\0";
        } else if (b == '\\') {
            out += "\\\\";
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kDigits[b >> 4];
            out += kDigits[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int RunTables(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("usage: rakmoor tables DIR\nLoads the tables of the content folder DIR and lists them with their row counts.\n"
                    "  --help   this list\n");
        return 0;
    }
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
        std::string line = "rakmoor tables: ";
        for (const auto& entry : report.entries) {
            if (entry.status != Status::Failed) continue;
            line += "table \"" + Escaped(entry.name) + "\" (" + std::to_string(entry.name.size()) + " bytes): ";
            break;
        }
        line += Escaped(report.error) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return 1;
    }
    return 0;
}

const rk::app::CommandRegistrar reg("tables", "tables DIR  load the tables of a content folder and list them",
                                    &RunTables);

}  // namespace
