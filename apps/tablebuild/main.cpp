// tablebuild: builds a content folder from its readable sources.
//   tablebuild SRC OUT     every Table/<Name>.json of a declared table becomes
//                          Table/<Name>.bytes; every other file is copied as it is. A
//                          declared table that Table/TableList.txt names but that has no
//                          source is written as an empty table (and said so).
//   tablebuild --dump NAME FILE   prints the rows of a table file as JSON source.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tables/LoadingRoad.h"
#include "tables/TableCatalogue.h"
#include "tables/TableError.h"
#include "tables/TableNames.h"

namespace fs = std::filesystem;
using rk::tables::FindDeclaredTable;

namespace {

std::vector<std::uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + p.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

int Build(const fs::path& src, const fs::path& out) {
    if (!fs::is_directory(src)) {
        std::fprintf(stderr, "tablebuild: %s is not a directory\n", src.string().c_str());
        return 2;
    }
    std::set<std::string> built;
    int tables = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), src);
        const bool inTableDir = rel.has_parent_path() && rel.parent_path() == "Table";
        if (inTableDir && rel.extension() == ".json") {
            const std::string name = rel.stem().string();
            const auto* type = FindDeclaredTable(name);
            if (!type) {
                std::fprintf(stderr, "tablebuild: %s: %s\n", rel.string().c_str(),
                             rk::tables::IsTableName(name) ? "the columns of this table are not declared yet"
                                                           : "names no table");
                return 1;
            }
            const auto bytes = ReadFile(entry.path());
            nlohmann::json json;
            try {
                json = nlohmann::json::parse(bytes.begin(), bytes.end());
                WriteFile(out / "Table" / (name + ".bytes"), type->fileFromJson(json));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "tablebuild: %s: %s\n", rel.string().c_str(), e.what());
                return 1;
            }
            built.insert(name);
            ++tables;
            continue;
        }
        fs::create_directories((out / rel).parent_path());
        fs::copy_file(entry.path(), out / rel, fs::copy_options::overwrite_existing);
    }
    const fs::path list = src / rk::tables::kTableListAddress;
    std::string empty;
    if (fs::is_regular_file(list)) {
        const auto bytes = ReadFile(list);
        for (const std::string& name : rk::tables::SplitTableList(std::string(bytes.begin(), bytes.end()))) {
            const auto* type = FindDeclaredTable(name);
            if (!type || built.count(name)) continue;
            empty += (empty.empty() ? "" : ", ") + name;
            WriteFile(out / "Table" / (name + ".bytes"), type->fileFromJson(nlohmann::json::array()));
            built.insert(name);
        }
    }
    if (!empty.empty()) std::printf("tablebuild: listed tables without a source, written empty: %s\n", empty.c_str());
    std::printf("tablebuild: %d table sources built into %s\n", tables, out.string().c_str());
    return 0;
}

int Dump(const std::string& name, const fs::path& file) {
    const auto* type = FindDeclaredTable(name);
    if (!type) {
        std::fprintf(stderr, "tablebuild: %s is not a declared table\n", name.c_str());
        return 2;
    }
    try {
        std::cout << type->fileToJson(ReadFile(file)).dump(2) << "\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tablebuild: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::string(argv[1]) == "--dump") return Dump(argv[2], argv[3]);
        if (argc == 3) return Build(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tablebuild: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: tablebuild SRC_DIR OUT_DIR\n       tablebuild --dump TABLE FILE\n");
    return 2;
}
