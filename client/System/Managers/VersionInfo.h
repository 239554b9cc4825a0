#pragma once
// The version document fetched at every start: per platform and app version, the publisher-kit
// server, the server-address document's URL and the content revision. `Current` is the chosen
// item; `Apply` chooses it and sets the content base address (AddressableUpdater::BundleBaseURL).
//
//   {"Infos": [{"OS": "Android", "Versions": [{"Version": "1.2.0", "PelkServerId": "live",
//               "Server": "https://host/dns.json", "Minor": "3"}]}]}
//
// Members not listed are ignored; a listed member that is present must be a string (or null,
// which reads as none), else the document is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VersionInfo {
public:
    static constexpr std::string_view OSName = "Android";

    struct VersionItem {
        std::optional<std::string> Version;
        std::optional<std::string> PelkServerId;
        std::optional<std::string> Server;
        std::optional<std::string> Minor = std::string("0");
        bool operator==(const VersionItem&) const = default;
    };
    struct Info {
        std::optional<std::string> OS;
        std::optional<std::vector<VersionItem>> Versions;
        bool operator==(const Info&) const = default;
    };
    struct Json {
        std::optional<std::vector<Info>> Infos;
        bool operator==(const Json&) const = default;
    };

    // The chosen item; before any document is applied: Version, PelkServerId, Server none,
    // Minor "0".
    static VersionItem Current;

    // Parses the document; throws std::runtime_error with the reason when it is not JSON or a
    // member has the wrong type.
    static Json Parse(std::string_view text);

    enum class ApplyOutcome {
        Applied,  // Current and the content base address are set
        NoEntry,  // no "Android" entry: nothing changed
        Failed,   // no "Infos", or the entry's Versions missing or empty: nothing changed
    };
    struct ApplyResult {
        ApplyOutcome outcome = ApplyOutcome::Failed;
        std::string error;  // set when Failed
    };
    // Takes the first "Android" entry, then its item whose Version equals the app's version
    // text (the first item when none does), stores it and sets the content base address to
    // BuildSettings::BundleRoot + app version + "/" + Minor + "/" + BuildSettings::BuildTarget.
    static ApplyResult Apply(const std::optional<std::vector<Info>>& infos, std::string_view appVersion);
    // The same with the running engine's app version.
    static ApplyResult Apply(const std::optional<std::vector<Info>>& infos);

    // Back to the start state (Current and the content base address); tests.
    static void Reset();
};
