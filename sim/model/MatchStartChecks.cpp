// The registration table of the match-start checks (MatchStartChecks.h).
#include "sim/model/MatchStartChecks.h"

#include <map>
#include <mutex>

namespace Sim {

namespace {

std::mutex& Mutex() {
    // Built on first use, so registration during another file's static initialisation finds it
    // ready.
    static std::mutex m;
    return m;
}

std::map<std::string, MatchStartCheck, std::less<>>& Table() {
    static std::map<std::string, MatchStartCheck, std::less<>> table;
    return table;
}

}  // namespace

void RegisterMatchStartCheck(std::string_view name, MatchStartCheck check) {
    // A null function is ignored and leaves an earlier check of that name in place.
    if (!check) return;
    const std::lock_guard lock(Mutex());
    Table()[std::string(name)] = check;
}

bool UnregisterMatchStartCheck(std::string_view name) {
    const std::lock_guard lock(Mutex());
    auto& table = Table();
    const auto it = table.find(name);
    if (it == table.end()) return false;
    table.erase(it);
    return true;
}

std::vector<NamedMatchStartCheck> RegisteredMatchStartChecks() {
    const std::lock_guard lock(Mutex());
    // Returns a copy made under the lock, so the caller can run the checks after its release, and
    // a check may itself register another without deadlock.
    std::vector<NamedMatchStartCheck> out;
    for (const auto& [name, check] : Table()) out.push_back({name, check});
    return out;
}

}  // namespace Sim
