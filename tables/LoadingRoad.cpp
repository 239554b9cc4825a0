/*
 * Loads the game's tables in a fixed order and reports what became of each one. Run tries the
 * built-in Language table first and goes on to the content source only if that step did not fail;
 * there the list file decides which tables follow and in what order. Both routes end in LoadBytes,
 * which turns the loader's result or its TableLoadError into a LoadEntry. The installed built-in
 * source is the one piece of state kept here between calls, so it has to be set before Run.
 */
#include "tables/LoadingRoad.h"

#include <exception>
#include <span>

#include "platform/base/Log.h"
#include "tables/TableError.h"
#include "tables/TableNames.h"
#include "tables/Tables.h"

namespace rk::tables {
namespace {

// A function-local static is constructed on first use, so a source can be installed even from
// another file's static initialiser.
LoadingRoad::BuiltInLanguageSource& BuiltIn() {
    static LoadingRoad::BuiltInLanguageSource source;
    return source;
}

// Loads one table's bytes; fills status, rows and error.
void LoadBytes(LoadEntry& entry, std::span<const std::uint8_t> bytes) {
    try {
        // Load_Seperate chooses the table by entry.name, so the name has to be set before this
        // call. Exceptions other than TableLoadError pass through to the caller.
        const LoadResult r = Tables::Load_Seperate(bytes, entry.name);
        switch (r.outcome) {
            case LoadOutcome::Loaded: entry.status = LoadEntry::Status::Loaded; break;
            case LoadOutcome::NotDeclared: entry.status = LoadEntry::Status::Skipped; break;
            case LoadOutcome::Unknown: entry.status = LoadEntry::Status::Ignored; break;
        }
        entry.rows = r.rows;
    } catch (const TableLoadError& e) {
        entry.status = LoadEntry::Status::Failed;
        entry.error = e.what();
    }
}

// False for a name that is no table at all; such a name goes on to be fetched and ends as Ignored.
bool IsTableNameWithoutColumns(std::string_view name) { return IsTableName(name) && !Tables::IsDeclared(name); }

}  // namespace

std::string TableAddress(std::string_view name) { return "Table/" + std::string(name) + ".bytes"; }

std::vector<std::string> SplitTableList(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        // A last name without a line end still counts. Setting end to the text's size makes start
        // one larger, which ends the loop: for "A\r\nB" the names are A and B, and the empty piece
        // between \r and \n is dropped.
        if (end == std::string_view::npos) end = text.size();
        if (end > start) names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

LoadingRoad::BuiltInLanguageSource LoadingRoad::SetBuiltInLanguage(BuiltInLanguageSource source) {
    // A moved-from std::function has an unspecified value, so the slot is assigned again at once.
    BuiltInLanguageSource previous = std::move(BuiltIn());
    BuiltIn() = std::move(source);
    return previous;
}

std::optional<LoadEntry> LoadingRoad::LoadBuiltInLanguage() {
    // Calling an empty std::function would throw std::bad_function_call, hence the test before the
    // call.
    if (!BuiltIn()) return std::nullopt;
    const auto bytes = BuiltIn()();
    if (!bytes) return std::nullopt;
    LoadEntry entry;
    entry.name = "Language";
    entry.builtIn = true;
    LoadBytes(entry, *bytes);
    if (entry.status == LoadEntry::Status::Failed)
        rk::Log::Error("{}built-in Language: {}", rk::Log::Prefix("LoadingRoad", "LoadBuiltInLanguage"), entry.error);
    return entry;
}

LoadReport LoadingRoad::LoadFromContent(content::IContentSource& source) {
    LoadReport report;
    const auto fail = [&](std::string error) {
        rk::Log::Error("{}{}", rk::Log::Prefix("LoadingRoad", "LoadFromContent"), error);
        report.ok = false;
        report.error = std::move(error);
    };
    const content::TextResult list = source.LoadText(kTableListAddress);
    if (!list.Ok()) {
        fail(std::string(kTableListAddress) + ": " + list.error);
        return report;
    }
    // A byte-order mark is the file's encoding, not part of the first name.
    std::string_view text = list.data;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // One buffer for every table file: memory for the largest file only, taken once (or none,
    // where the source maps its files).
    content::LoadBuffer buffer;
    for (const std::string& name : SplitTableList(text)) {
        // The reference stays valid for this pass because entries grows only here, once per name;
        // fail touches only ok and error.
        LoadEntry& entry = report.entries.emplace_back();
        entry.name = name;
        if (IsTableNameWithoutColumns(name)) {
            entry.status = LoadEntry::Status::Skipped;
            rk::Log::Warning("{}The columns of table {} are not declared yet; skipped",
                             rk::Log::Prefix("LoadingRoad", "LoadFromContent"), name);
            continue;
        }
        const content::BytesViewResult file = source.LoadBytesInto(TableAddress(name), buffer);
        if (!file.Ok()) {
            entry.status = LoadEntry::Status::Failed;
            entry.error = "table " + name + ": cannot load " + TableAddress(name) + ": " + file.error;
            // fail takes its text by value, so the entry keeps its own copy of the error beside
            // the report's.
            fail(entry.error);
            return report;
        }
        // The bytes must be decoded within this pass, since the next one hands the same buffer to
        // another file.
        LoadBytes(entry, file.data);
        if (entry.status == LoadEntry::Status::Failed) {
            fail(entry.error);
            return report;
        }
    }
    return report;
}

LoadReport LoadingRoad::Run(content::IContentSource& source) {
    std::optional<LoadEntry> builtIn = LoadBuiltInLanguage();
    if (builtIn && builtIn->status == LoadEntry::Status::Failed) {
        LoadReport report;
        report.ok = false;
        report.error = builtIn->error;
        report.entries.push_back(std::move(*builtIn));
        return report;
    }
    LoadReport report = LoadFromContent(source);
    // Placed in front so that the entries stay in load order. If the list names Language too, the
    // report holds two entries of that name, told apart by builtIn.
    if (builtIn) report.entries.insert(report.entries.begin(), std::move(*builtIn));
    return report;
}

}  // namespace rk::tables
