/*
 * Reads the version document, picks the item that fits this platform and app version, and points
 * the bundle download address at it. Parse turns JSON text into optional fields and throws
 * std::runtime_error on malformed input, while Apply reports its problems as an outcome. Only a
 * successful Apply changes the shared state, which is Current and the updater's base URL; Reset
 * puts both back.
 */
#include "client/System/Managers/VersionInfo.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "client/System/Managers/AddressableUpdater.h"
#include "client/System/Managers/BuildSettings.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

// Holds default values until an Apply succeeds, and keeps the previous choice when a later one
// does not.
VersionInfo::VersionItem VersionInfo::Current;

namespace {

using nlohmann::json;

// A listed member: absent or null reads as none; any other type than a string refuses the
// document.
std::optional<std::string> Text(const json& object, const char* member, const char* where) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return std::nullopt;
    // Numbers are refused too, not converted: an OS of 5 gives "Infos[].OS is not a string".
    if (!it->is_string()) throw std::runtime_error(std::string(where) + "." + member + " is not a string");
    return it->get<std::string>();
}

// The result points into the parsed document and is valid only as long as that lives. Null means
// absent or null; an empty array gives a non-null pointer.
const json* List(const json& object, const char* member, const char* where) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return nullptr;
    if (!it->is_array()) throw std::runtime_error(std::string(where) + "." + member + " is not an array");
    return &*it;
}

// Needed before any member lookup: find on a JSON value that is not an object just reports nothing
// found, so a wrong type would pass as an object with no members.
void RequireObject(const json& value, const std::string& where) {
    if (!value.is_object()) throw std::runtime_error(where + " is not an object");
}

}  // namespace

VersionInfo::Json VersionInfo::Parse(std::string_view text) {
    // With exceptions off, bad text yields a discarded value, which is then reported as the same
    // error type as the other checks.
    json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions*/ false);
    if (doc.is_discarded()) throw std::runtime_error("the version document is not JSON");
    RequireObject(doc, "the version document");
    Json result;
    if (const json* infos = List(doc, "Infos", "document")) {
        // Created before the loop so that an empty list differs from a missing one: Apply answers
        // NoEntry for the first and Failed for the second.
        result.Infos.emplace();
        for (const json& entry : *infos) {
            RequireObject(entry, "an Infos entry");
            Info info;
            info.OS = Text(entry, "OS", "Infos[]");
            if (const json* versions = List(entry, "Versions", "Infos[]")) {
                info.Versions.emplace();
                for (const json& v : *versions) {
                    RequireObject(v, "a Versions item");
                    VersionItem item;
                    item.Version = Text(v, "Version", "Versions[]");
                    item.PelkServerId = Text(v, "PelkServerId", "Versions[]");
                    item.Server = Text(v, "Server", "Versions[]");
                    item.Minor = Text(v, "Minor", "Versions[]");
                    info.Versions->push_back(std::move(item));
                }
            }
            result.Infos->push_back(std::move(info));
        }
    }
    return result;
}

VersionInfo::ApplyResult VersionInfo::Apply(const std::optional<std::vector<Info>>& infos, std::string_view appVersion) {
    if (!infos) return {ApplyOutcome::Failed, "the version document has no Infos"};
    const Info* entry = nullptr;
    for (const Info& info : *infos) {
        // The first entry for this OS wins; entries without an OS are passed over.
        if (info.OS && *info.OS == OSName) {
            entry = &info;
            break;
        }
    }
    if (entry == nullptr) return {ApplyOutcome::NoEntry, {}};
    if (!entry->Versions || entry->Versions->empty())
        return {ApplyOutcome::Failed, "the Android entry lists no versions"};
    // The first item is the fallback when none matches exactly. With items 1.0, 1.1 and 1.2, app
    // version 1.1 picks the second and 2.0 picks 1.0.
    const VersionItem* chosen = &entry->Versions->front();
    for (const VersionItem& item : *entry->Versions) {
        if (item.Version && *item.Version == appVersion) {
            chosen = &item;
            break;
        }
    }
    Current = *chosen;
    // The path uses the running app's version, not the chosen item's, so after a fallback the two
    // can differ. App version 2.0 with Minor 7 gives the bundle root followed by "2.0/7/" and the
    // build target.
    AddressableUpdater::SetBundleBaseURL(BuildSettings::BundleRoot + std::string(appVersion) + "/" +
                                         Current.Minor.value_or("") + "/" + std::string(BuildSettings::BuildTarget));
    return {ApplyOutcome::Applied, {}};
}

VersionInfo::ApplyResult VersionInfo::Apply(const std::optional<std::vector<Info>>& infos) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    // Without an engine the version is empty text, so the choice normally falls to the first
    // listed item.
    return Apply(infos, eng ? eng->GetDevice().AppVersion() : std::string());
}

void VersionInfo::Reset() {
    Current = VersionItem{};
    AddressableUpdater::ResetBundleBaseURL();
}
