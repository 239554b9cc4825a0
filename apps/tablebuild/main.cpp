// tablebuild: the content tool. It turns a folder of readable sources into the content folder
// the client loads, and a content folder back into sources.
//   tablebuild SRC OUT            every Table/<Name>.json of a declared table becomes
//                                 Table/<Name>.bytes; every other file is copied as it is. A
//                                 declared table that Table/TableList.txt names but that has
//                                 no source is written as an empty table (and said so).
//   tablebuild --sources DIR OUT  every Table/<Name>.bytes of a declared table becomes the
//                                 source Table/<Name>.json (every column of every row, one row
//                                 per line); every other file is copied as it is.
//   tablebuild --dump NAME FILE   prints the rows of one table file as its source.
//   tablebuild --check DIR        validates a built content folder (tables and DBJson.json):
//                                 "ok" and status 0, or each error and status 1 (Check.cpp).
// Nothing is written until every input has been read and checked: a bad source (file, row,
// column and what is wrong) or a table file that does not load ends the run with status 1 and
// an untouched OUT.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/tablebuild/Check.h"
#include "apps/tablebuild/Recipes.h"
#include "platform/base/Log.h"
#include "tables/LoadingRoad.h"
#include "tables/TableCatalogue.h"
#include "tables/TableError.h"
#include "tables/TableJson.h"
#include "tables/TableNames.h"

namespace fs = std::filesystem;
using rk::tables::FindDeclaredTable;
using rk::tables::TableType;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + p.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// What a run writes, by path relative to OUT; kept until every input has been checked.
using Output = std::map<fs::path, Bytes>;

void WriteOutput(const fs::path& out, const Output& files) {
    for (const auto& [rel, bytes] : files) {
        const fs::path p = out / rel;
        fs::create_directories(p.parent_path());
        std::ofstream file(p, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + p.string());
    }
}

// The declared table of a file under Table/ with the given extension, or nothing (the file is
// copied). A file of that extension naming no declared table is an error.
const TableType* TableOf(const fs::path& rel, std::string_view extension, std::vector<std::string>& errors) {
    if (!rel.has_parent_path() || rel.parent_path() != "Table" || rel.extension() != extension) return nullptr;
    const std::string name = rel.stem().string();
    const TableType* type = FindDeclaredTable(name);
    if (!type)
        errors.push_back(rel.generic_string() + ": " +
                         (rk::tables::IsTableName(name) ? "the columns of this table are not declared yet" : "names no table"));
    return type;
}

// A source error names the file, then the row and column (RowsFromJson and the table's own
// checks put "row N: column C: …" first).
std::string SourceError(const fs::path& rel, const std::string& what) { return rel.generic_string() + ": " + what; }

std::vector<fs::path> FilesOf(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dir));
    std::sort(files.begin(), files.end());
    return files;
}

// Sources of the map tool (Maps/, Assets/: built into the asset document by apps/maptool), of
// the art tool (ArtSources/: pictures drawn by apps/arttool) and unit recipes (Units/: expanded
// into table rows here).
bool IsOtherToolSource(const fs::path& rel) {
    const std::string first = rel.begin() == rel.end() ? std::string() : rel.begin()->string();
    return first == "Maps" || first == "Assets" || first == "Units" || first == "ArtSources";
}

// Appends the rows recipes made for a table; an id made twice (by hand and by a recipe, or by two
// recipes) is an error naming both.
void MergeGenerated(nlohmann::json& rows, const std::string& table, const RecipeOutput& recipes, std::vector<std::string>& errors) {
    const auto it = recipes.rows.find(table);
    if (it == recipes.rows.end()) return;
    const std::string key = RecipeKeyColumn(table);
    std::map<std::string, std::string> made;  // key text -> where it was made
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].is_object() && rows[i].contains(key)) made.emplace(rows[i][key].dump(), "Table/" + table + ".json row " + std::to_string(i));
    for (const auto& [row, file] : it->second) {
        const std::string k = row.contains(key) ? row[key].dump() : "?";
        if (const auto [at, added] = made.emplace(k, file); !added) {
            errors.push_back(file + ": " + table + " row " + k + " is made twice (also by " + at->second + ")");
            continue;
        }
        rows.push_back(row);
    }
}

int Finish(const fs::path& out, const Output& files, const std::vector<std::string>& errors) {
    if (!errors.empty()) {
        for (const std::string& e : errors) std::fprintf(stderr, "tablebuild: %s\n", e.c_str());
        std::fprintf(stderr, "tablebuild: %zu error(s); nothing written to %s\n", errors.size(), out.string().c_str());
        return 1;
    }
    WriteOutput(out, files);
    return 0;
}

int Build(const fs::path& src, const fs::path& out) {
    if (!fs::is_directory(src)) {
        std::fprintf(stderr, "tablebuild: %s is not a directory\n", src.string().c_str());
        return 2;
    }
    Output files;
    std::vector<std::string> errors;
    std::set<std::string> built;
    RecipeOutput recipes;
    for (const fs::path& rel : FilesOf(src)) {
        if (!rel.has_parent_path() || rel.parent_path() != "Units" || rel.extension() != ".json") continue;
        const Bytes text = ReadFile(src / rel);
        try {
            ExpandRecipe(rk::tables::ParseTableSource(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())), rel.generic_string(),
                         recipes, errors);
        } catch (const std::exception& e) {
            errors.push_back(SourceError(rel, e.what()));
        }
    }
    auto buildTable = [&](const TableType& type, nlohmann::json rows, const fs::path& rel) {
        const std::size_t before = errors.size();
        MergeGenerated(rows, std::string(type.name), recipes, errors);
        if (errors.size() != before) return;
        try {
            Bytes bytes = type.fileFromJson(rows);
            type.check(bytes);  // what the table itself refuses when it is built
            files[fs::path("Table") / (std::string(type.name) + ".bytes")] = std::move(bytes);
            built.insert(std::string(type.name));
        } catch (const rk::tables::TableLoadError& e) {
            errors.push_back(SourceError(rel, e.Detail()));
        } catch (const std::exception& e) {
            errors.push_back(SourceError(rel, e.what()));
        }
    };
    for (const fs::path& rel : FilesOf(src)) {
        if (IsOtherToolSource(rel)) continue;
        const bool isSource = rel.has_parent_path() && rel.parent_path() == "Table" && rel.extension() == ".json";
        if (!isSource) {
            files[rel] = ReadFile(src / rel);
            continue;
        }
        const TableType* type = TableOf(rel, ".json", errors);
        if (!type) continue;
        const Bytes text = ReadFile(src / rel);
        try {
            buildTable(*type, rk::tables::ParseTableSource(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())), rel);
        } catch (const std::exception& e) {
            errors.push_back(SourceError(rel, e.what()));
        }
    }
    // Tables only recipes add rows to.
    for (const auto& [table, rows] : recipes.rows) {
        if (built.count(table)) continue;
        if (const TableType* type = FindDeclaredTable(table)) buildTable(*type, nlohmann::json::array(), fs::path("Table") / (table + ".json"));
    }
    // The number of events each recipe skill's scripts read, for tablebuild --check.
    if (!recipes.eventCounts.empty()) {
        nlohmann::json counts = nlohmann::json::object();
        for (const auto& [skill, n] : recipes.eventCounts) counts[std::to_string(skill)] = n;
        files[fs::path("SkillEventCounts.json")] = ToBytes(counts.dump(1) + "\n");
    }
    std::string empty;
    if (const auto list = files.find(fs::path(rk::tables::kTableListAddress)); list != files.end()) {
        const std::string text(list->second.begin(), list->second.end());
        for (const std::string& name : rk::tables::SplitTableList(text)) {
            const TableType* type = FindDeclaredTable(name);
            if (!type || built.count(name)) continue;
            empty += (empty.empty() ? "" : ", ") + name;
            files[fs::path("Table") / (name + ".bytes")] = type->fileFromJson(nlohmann::json::array());
            built.insert(name);
        }
    }
    const int status = Finish(out, files, errors);
    if (status != 0) return status;
    if (!empty.empty()) std::printf("tablebuild: listed tables without a source, written empty: %s\n", empty.c_str());
    std::printf("tablebuild: %zu tables built into %s\n", built.size(), out.string().c_str());
    return 0;
}

std::string SourceOf(const TableType& type, const Bytes& file) {
    return rk::tables::FormatTableSource(type.fileToJson(file), type.sourceKeys());
}

int Sources(const fs::path& dir, const fs::path& out) {
    if (!fs::is_directory(dir)) {
        std::fprintf(stderr, "tablebuild: %s is not a directory\n", dir.string().c_str());
        return 2;
    }
    Output files;
    std::vector<std::string> errors;
    std::size_t tables = 0;
    for (const fs::path& rel : FilesOf(dir)) {
        const bool isTable = rel.has_parent_path() && rel.parent_path() == "Table" && rel.extension() == ".bytes";
        if (!isTable) {
            files[rel] = ReadFile(dir / rel);
            continue;
        }
        const TableType* type = TableOf(rel, ".bytes", errors);
        if (!type) continue;
        try {
            const Bytes bytes = ReadFile(dir / rel);
            type->check(bytes);
            files[fs::path("Table") / (std::string(type->name) + ".json")] = ToBytes(SourceOf(*type, bytes));
            ++tables;
        } catch (const std::exception& e) {
            errors.push_back(rel.generic_string() + ": " + e.what());
        }
    }
    const int status = Finish(out, files, errors);
    if (status == 0) std::printf("tablebuild: %zu table sources written to %s\n", tables, out.string().c_str());
    return status;
}

int Dump(const std::string& name, const fs::path& file) {
    const TableType* type = FindDeclaredTable(name);
    if (!type) {
        std::fprintf(stderr, "tablebuild: %s is not a declared table\n", name.c_str());
        return 2;
    }
    try {
        std::cout << SourceOf(*type, ReadFile(file));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tablebuild: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    rk::Log::SetLevel(rk::LogLevel::Warning);
    try {
        const std::string first = argc > 1 ? argv[1] : "";
        if (argc == 4 && first == "--dump") return Dump(argv[2], argv[3]);
        if (argc == 3 && first == "--check") return CheckContent(argv[2]);
        if (argc == 4 && first == "--sources") return Sources(argv[2], argv[3]);
        if (argc == 3 && first.rfind("--", 0) != 0) return Build(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tablebuild: %s\n", e.what());
        return 1;
    }
    const bool help = argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
    std::fprintf(help ? stdout : stderr,
                 "usage: tablebuild SRC_DIR OUT_DIR          sources to a content folder\n"
                 "       tablebuild --sources DIR OUT_DIR    a content folder back to sources\n"
                 "       tablebuild --dump TABLE FILE        one table file as its source\n"
                 "       tablebuild --check DIR              validates a built content folder\n");
    return help ? 0 : 2;
}
