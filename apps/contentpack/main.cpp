// contentpack SRC OUT [--label LABEL]
// Packs a built content folder into the remote form that content::RemoteStore reads: one bundle
// archive per top-level folder of SRC (named after it in lower case; files at the top go into
// "root"), each at "@/<name>.bundle" with the label (default "CDN"), and catalog.json and
// catalog.hash beside them. Files go in name order, so the same folder gives the same bytes.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/content/BundleArchive.h"
#include "platform/content/Catalogue.h"
#include "platform/content/ContentSource.h"
#include "platform/http/Sha256.h"

namespace fs = std::filesystem;

namespace {

// Returns the exit code too, so a wrong command line ends with 2, while a failure during packing
// ends with 1.
int Usage() {
    std::fprintf(stderr, "usage: contentpack SRC OUT [--label LABEL]\n");
    return 2;
}

// Writes beside the target and renames at the end, so a write that fails part way leaves the file
// at path as it was. False means that the write or the rename failed.
bool Write(const fs::path& path, const std::string& bytes) {
    const fs::path tmp = path.string() + ".tmp";
    {
        // The inner block closes the stream, and so empties its buffer, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

// Turns a folder name into a bundle name that suits a file name: "My Maps" becomes "my_maps". Two
// folders may come out alike; their files then share one bundle, still apart by address.
std::string BundleName(const std::string& top) {
    std::string name;
    for (char c : top) {
        // The character tests take unsigned values; a plain negative char would be undefined
        // behaviour.
        const unsigned char u = static_cast<unsigned char>(c);
        name.push_back(std::isalnum(u) || c == '-' || c == '.' ? static_cast<char>(std::tolower(u)) : '_');
    }
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) return Usage();
    const fs::path src = argv[1];
    const fs::path out = argv[2];
    std::string label = "CDN";
    if (argc == 5) {
        if (std::string(argv[3]) != "--label" || std::string(argv[4]).empty()) return Usage();
        label = argv[4];
    }
    if (!fs::is_directory(src)) {
        std::fprintf(stderr, "contentpack: %s is not a folder\n", src.string().c_str());
        return 1;
    }
    // bundle name -> (address, bytes) in address order
    std::map<std::string, std::map<std::string, std::string>> bundles;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string address = fs::relative(entry.path(), src).generic_string();
        if (auto why = content::CheckAddress(address)) {
            std::fprintf(stderr, "contentpack: %s\n", why->c_str());
            return 1;
        }
        // "Maps/Tutorial.json" has its slash at 4 and goes into bundle "maps", while the address
        // keeps its folder and its case.
        const std::size_t slash = address.find('/');
        const std::string bundle = slash == std::string::npos ? "root" : BundleName(address.substr(0, slash));
        std::ifstream in(entry.path(), std::ios::binary);
        bundles[bundle][address].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The iterators read the stream's buffer directly and leave its state alone, so the
        // failure seen here is that of opening the file.
        if (!in && !in.eof()) {
            std::fprintf(stderr, "contentpack: cannot read %s\n", entry.path().string().c_str());
            return 1;
        }
    }
    std::error_code ec;
    // Emptied only now, after each source file was read and its address accepted, so a bad source
    // leaves the old output in place.
    fs::remove_all(out, ec);
    fs::create_directories(out, ec);
    content::Catalogue catalogue;
    for (const auto& [name, files] : bundles) {
        std::vector<std::pair<std::string, std::string>> list(files.begin(), files.end());
        const std::string archive = content::WriteArchive(list);
        content::BundleInfo info;
        info.name = name;
        info.location = "@/" + name + ".bundle";
        // Size and hash describe the archive's exact bytes, the same string that is written below.
        info.size = archive.size();
        info.sha256 = http::Sha256Hex(archive);
        info.labels = {label};
        for (const auto& file : list) info.addresses.push_back(file.first);
        if (!Write(out / (name + ".bundle"), archive)) {
            std::fprintf(stderr, "contentpack: cannot write %s.bundle\n", name.c_str());
            return 1;
        }
        catalogue.bundles.push_back(std::move(info));
    }
    // Computed once the bundles are all in, because it is derived from the catalogue's content.
    catalogue.version = content::CatalogueVersion(catalogue);
    const std::string document = content::WriteCatalogue(catalogue);
    // Reads the document back with the parser before writing it, so a catalogue that the parser
    // rejects is not put in place.
    if (!content::ParseCatalogue(document).catalogue) {
        std::fprintf(stderr, "contentpack: the catalogue does not check: %s\n",
                     content::ParseCatalogue(document).error.c_str());
        return 1;
    }
    // The hash file comes last, and only if catalog.json was written.
    if (!Write(out / "catalog.json", document) || !Write(out / "catalog.hash", catalogue.version + "\n")) {
        std::fprintf(stderr, "contentpack: cannot write the catalogue\n");
        return 1;
    }
    std::printf("contentpack: %zu bundles, version %s\n", catalogue.bundles.size(), catalogue.version.c_str());
    return 0;
}
