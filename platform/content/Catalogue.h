#pragma once
// The remote content catalogue: a version hash and the bundles, each with its name, location,
// size, SHA-256, labels and the addresses it holds. The JSON form is in docs/content.md.
// A catalogue comes from outside: ParseCatalogue checks every member and refuses the whole
// document with its reason on the first fault.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct BundleInfo {
    std::string name;
    std::string location;  // "@/file" (the store's base), a relative path, or an http(s) URL
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hex digits
    std::vector<std::string> labels;
    std::vector<std::string> addresses;

    bool HasLabel(std::string_view label) const;
};

struct Catalogue {
    std::string version;
    std::vector<BundleInfo> bundles;

    const BundleInfo* FindByAddress(std::string_view address) const;
    const BundleInfo* FindByName(std::string_view name) const;
    bool HasLabel(std::string_view label) const;
};

// Limits of a catalogue document.
struct CatalogueLimits {
    static constexpr std::size_t maxDocumentBytes = 16u << 20;
    static constexpr std::size_t maxBundles = 4096;
    static constexpr std::size_t maxAddresses = 1u << 16;  // over all bundles
    static constexpr std::size_t maxLabelsPerBundle = 64;
    static constexpr std::size_t maxNameLength = 128;
    static constexpr std::size_t maxLocationLength = 2048;
    static constexpr std::uint64_t maxBundleSize = std::uint64_t{1} << 32;
};

struct CatalogueParse {
    std::optional<Catalogue> catalogue;
    std::string error;  // empty when parsed
};

CatalogueParse ParseCatalogue(std::string_view json);
// The document for a catalogue (members in the documented order).
std::string WriteCatalogue(const Catalogue& catalogue);
// The version hash of a catalogue's bundle list: SHA-256 of the bundles' JSON text.
std::string CatalogueVersion(const Catalogue& catalogue);

}  // namespace content
