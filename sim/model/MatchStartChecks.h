#pragma once
// The registration table of the match-start checks. A match is refused before its first tick when
// its configuration, the loaded tables or the asset database lack something the simulation will
// read; each library adds the checks of what its own rules read (the fighting rules their
// configuration keys, the abilities their registered unit types and prototypes), and the match
// flow runs them all (Sim::CheckMatchStart in sim/flow). The libraries below the match flow cannot
// include it, so the table lives here.
#include <string>
#include <string_view>
#include <vector>

class Tables;

namespace lockstep {
class AssetDatabase;
}

namespace Sim {

class RuntimeConfig;

// One check: appends a text per problem it finds to errors and leaves the rest alone. It must not
// throw (a check that throws is reported as an error line of its own).
using MatchStartCheck = void (*)(const RuntimeConfig& config, const Tables& tables, const lockstep::AssetDatabase& assets,
                                 std::vector<std::string>& errors);

// Adds a check under a name; registering the same name again replaces its function (so a library
// may register from every match set-up). Process-wide and thread-safe.
void RegisterMatchStartCheck(std::string_view name, MatchStartCheck check);
// Removes the check of that name (tests); false when there was none.
bool UnregisterMatchStartCheck(std::string_view name);

struct NamedMatchStartCheck {
    std::string Name;
    MatchStartCheck Check = nullptr;
};
// The registered checks, ordered by name (the order of their error texts).
std::vector<NamedMatchStartCheck> RegisteredMatchStartChecks();

}  // namespace Sim
