#pragma once
// The road by which table files reach the loader:
//   1. the built-in Language step: the application's own copy of the Language table, loaded
//      before anything is downloaded (a pluggable step; none is installed by default);
//   2. the list file "Table/TableList.txt" from the content source;
//   3. each listed table, in list order, from "Table/" + name + ".bytes".
// An error (bad data, or a listed file the source cannot deliver) stops the road at that
// entry; the tables loaded before it stay loaded. A listed name of the 98 whose columns are
// not declared yet is skipped with a warning, without fetching its file. A UTF-8 byte-order
// mark at the start of the list file is dropped (it would otherwise hide the first name).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentSource.h"

namespace rk::tables {

inline constexpr std::string_view kTableListAddress = "Table/TableList.txt";
std::string TableAddress(std::string_view name);

// Splits the list file at every carriage return and line feed, in any mix; empty entries are
// dropped and nothing else is trimmed (" Config" is a name of its own that matches no table).
std::vector<std::string> SplitTableList(std::string_view text);

struct LoadEntry {
    enum class Status {
        Loaded,   // built and stored; rows holds its row count
        Skipped,  // one of the 98, columns not declared yet
        Ignored,  // none of the 98 names: fetched and left alone
        Failed,   // error holds the table's error; the road stopped here
    };
    std::string name;
    Status status = Status::Loaded;
    std::size_t rows = 0;
    std::string error;
    bool builtIn = false;  // the entry of the built-in Language step
};

struct LoadReport {
    std::vector<LoadEntry> entries;
    bool ok = true;
    std::string error;  // the first error, when !ok
};

class LoadingRoad {
public:
    // The bytes of the built-in Language table file, or nothing when the application ships none.
    using BuiltInLanguageSource = std::function<std::optional<std::vector<std::uint8_t>>()>;

    // Installs the built-in Language step (empty: no such step). Returns the previous one.
    static BuiltInLanguageSource SetBuiltInLanguage(BuiltInLanguageSource source);

    // Step 1 alone: loads the built-in Language table when a source is installed and has it.
    static std::optional<LoadEntry> LoadBuiltInLanguage();
    // Steps 2 and 3 from a content source.
    static LoadReport LoadFromContent(content::IContentSource& source);
    // The whole road: step 1, then steps 2 and 3.
    static LoadReport Run(content::IContentSource& source);
};

}  // namespace rk::tables
