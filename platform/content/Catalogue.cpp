/*
 * Turns catalogue JSON into a Catalogue and back, and answers lookups by address, name and label.
 * ParseCatalogue works on a local Catalogue and hands it over only once every bundle has passed;
 * its helpers throw Refused with a reason, which it catches and returns as the error text.
 * WriteCatalogue and CatalogueVersion share BundlesJson, so the stored document and the version
 * hash describe the same bundle members.
 */
#include "platform/content/Catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "platform/content/ContentSource.h"
#include "platform/http/Sha256.h"

namespace content {

bool BundleInfo::HasLabel(std::string_view label) const {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Searches linearly and returns the first match. In a parsed catalogue an address belongs to one
// bundle at most, so the order of bundles does not matter there. The pointer goes into the bundles
// vector and is valid only until that changes.
const BundleInfo* Catalogue::FindByAddress(std::string_view address) const {
    for (const BundleInfo& b : bundles)
        if (std::find(b.addresses.begin(), b.addresses.end(), address) != b.addresses.end()) return &b;
    return nullptr;
}

const BundleInfo* Catalogue::FindByName(std::string_view name) const {
    for (const BundleInfo& b : bundles)
        if (b.name == name) return &b;
    return nullptr;
}

bool Catalogue::HasLabel(std::string_view label) const {
    return std::any_of(bundles.begin(), bundles.end(), [&](const BundleInfo& b) { return b.HasLabel(label); });
}

namespace {

using nlohmann::json;

// Carries a refusal's reason out of nested checks to the catch in ParseCatalogue; it never leaves
// this file's parsing code.
struct Refused {
    std::string why;
};

// Fetches a required member of the given JSON type or throws Refused, with `where` naming the
// place in the message. The reference points into `object`, so the document has to outlive it.
const json& Member(const json& object, const char* key, json::value_t type, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) throw Refused{where + ": \"" + key + "\" is missing"};
    // The parser stores non-negative whole numbers as unsigned, so a size of -1 or 1.0 counts as
    // the wrong type.
    const bool ok = type == json::value_t::number_unsigned ? it->is_number_unsigned() : it->type() == type;
    if (!ok) throw Refused{where + ": \"" + key + "\" has the wrong type"};
    return *it;
}

bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

void CheckLocation(const std::string& location, const std::string& where) {
    if (location.empty() || location.size() > CatalogueLimits::maxLocationLength)
        throw Refused{where + ": the location is empty or too long"};
    // A URL is not an address inside a store, so the path rules below do not apply to it.
    if (location.rfind("http://", 0) == 0 || location.rfind("https://", 0) == 0) return;
    std::string_view path = location;
    // The prefix is dropped for the check only: "@/packs/a.bin" is checked as "packs/a.bin", and a
    // bare "@/" is refused as empty. The location itself keeps the prefix.
    if (path.rfind("@/", 0) == 0) path.remove_prefix(2);
    if (auto why = CheckAddress(path)) throw Refused{where + ": location: " + *why};
}

// This json type keeps object members sorted by key, so the order of these assignments does not
// affect the text. The order of bundles, labels and addresses does. Adding or renaming a member
// changes the hash that CatalogueVersion gives for every non-empty bundle list.
json BundlesJson(const Catalogue& c) {
    json bundles = json::array();
    for (const BundleInfo& b : c.bundles) {
        json o = json::object();
        o["name"] = b.name;
        o["location"] = b.location;
        o["size"] = b.size;
        o["sha256"] = b.sha256;
        o["labels"] = b.labels;
        o["addresses"] = b.addresses;
        bundles.push_back(std::move(o));
    }
    return bundles;
}

}  // namespace

CatalogueParse ParseCatalogue(std::string_view text) {
    CatalogueParse out;
    // Checked before parsing, so an oversized document costs no parsing time or memory.
    if (text.size() > CatalogueLimits::maxDocumentBytes) {
        out.error = "the catalogue is larger than " + std::to_string(CatalogueLimits::maxDocumentBytes) + " bytes";
        return out;
    }
    // The final false turns off exceptions for syntax errors; the parser returns a discarded value
    // instead, tested next.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        out.error = "the catalogue is not JSON";
        return out;
    }
    try {
        if (!doc.is_object()) throw Refused{"the catalogue is not a JSON object"};
        Catalogue c;
        c.version = Member(doc, "version", json::value_t::string, "catalogue").get<std::string>();
        if (c.version.empty() || c.version.size() > CatalogueLimits::maxNameLength)
            throw Refused{"catalogue: the version is empty or too long"};
        const json& bundles = Member(doc, "bundles", json::value_t::array, "catalogue");
        if (bundles.size() > CatalogueLimits::maxBundles)
            throw Refused{"catalogue: more than " + std::to_string(CatalogueLimits::maxBundles) + " bundles"};
        // Both sets live outside the loop because names and addresses must be unique over the
        // whole catalogue, not just within a bundle.
        std::set<std::string, std::less<>> names, addresses;
        for (std::size_t i = 0; i < bundles.size(); ++i) {
            const json& o = bundles[i];
            // Messages use the position until the name has been checked, and the name from then
            // on.
            std::string where = "bundle " + std::to_string(i);
            if (!o.is_object()) throw Refused{where + ": not an object"};
            BundleInfo b;
            b.name = Member(o, "name", json::value_t::string, where).get<std::string>();
            // The dot is an allowed character, so "." and "..", which mean directories in a path,
            // have to be refused separately.
            if (b.name.empty() || b.name.size() > CatalogueLimits::maxNameLength ||
                !std::all_of(b.name.begin(), b.name.end(), NameChar) || b.name == "." || b.name == "..")
                throw Refused{where + ": the name must be 1 to 128 of A-Z a-z 0-9 _ - ."};
            where = "bundle \"" + b.name + "\"";
            if (!names.insert(b.name).second) throw Refused{where + ": the name is used twice"};
            b.location = Member(o, "location", json::value_t::string, where).get<std::string>();
            CheckLocation(b.location, where);
            b.size = Member(o, "size", json::value_t::number_unsigned, where).get<std::uint64_t>();
            // The limit itself is allowed: 4294967296 bytes pass, one more does not.
            if (b.size > CatalogueLimits::maxBundleSize) throw Refused{where + ": the size is out of range"};
            b.sha256 = Member(o, "sha256", json::value_t::string, where).get<std::string>();
            if (!http::IsSha256Hex(b.sha256)) throw Refused{where + ": sha256 is not 64 lower-case hex digits"};
            const json& labels = Member(o, "labels", json::value_t::array, where);
            if (labels.size() > CatalogueLimits::maxLabelsPerBundle) throw Refused{where + ": too many labels"};
            for (const json& l : labels) {
                if (!l.is_string() || l.get_ref<const std::string&>().empty() ||
                    l.get_ref<const std::string&>().size() > CatalogueLimits::maxNameLength)
                    throw Refused{where + ": a label is not a non-empty string"};
                b.labels.push_back(l.get<std::string>());
            }
            const json& addrs = Member(o, "addresses", json::value_t::array, where);
            for (const json& a : addrs) {
                if (!a.is_string()) throw Refused{where + ": an address is not a string"};
                const std::string& address = a.get_ref<const std::string&>();
                if (auto why = CheckAddress(address)) throw Refused{where + ": " + *why};
                if (!addresses.insert(address).second)
                    throw Refused{where + ": the address \"" + address + "\" is listed twice"};
                // Tested after the insert, so exactly 65536 addresses pass and the next one is
                // refused. The count runs over all bundles so far.
                if (addresses.size() > CatalogueLimits::maxAddresses) throw Refused{"catalogue: too many addresses"};
                b.addresses.push_back(address);
            }
            c.bundles.push_back(std::move(b));
        }
        // Reached only when no check has thrown, so a result holds either a complete catalogue or
        // an error.
        out.catalogue = std::move(c);
    } catch (const Refused& r) {
        out.error = r.why;
    } catch (const json::exception& e) {
        out.error = std::string("catalogue: ") + e.what();
    }
    return out;
}

// Writes the version as it stands in c without computing it; a caller that wants the hash there
// sets it from CatalogueVersion first. Strings that are not valid UTF-8 make dump throw.
std::string WriteCatalogue(const Catalogue& c) {
    json doc = json::object();
    doc["version"] = c.version;
    doc["bundles"] = BundlesJson(c);
    return doc.dump(1) + "\n";
}

// Hashes the compact text of the bundle list alone. The version is not part of it, so storing the
// result in c.version does not change the hash.
std::string CatalogueVersion(const Catalogue& c) { return http::Sha256Hex(BundlesJson(c).dump()); }

}  // namespace content
