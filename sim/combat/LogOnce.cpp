// One error line per kind of set-up fault (LogOnce.h).
#include "sim/combat/LogOnce.h"

#include <mutex>
#include <set>

#include "platform/base/Log.h"

namespace Sim::Diagnostics {

namespace {
std::mutex gLogOnceMutex;
// Built on first use, so it is ready whatever the order of static initialisation; callers hold
// gLogOnceMutex while they use it.
std::set<std::string, std::less<>>& Seen() {
    static std::set<std::string, std::less<>> seen;
    return seen;
}
}  // namespace

bool LogErrorOnce(std::string_view key, const std::string& message) {
    {
        // The lock covers only the set; the line is written after its release, so slow logging
        // does not hold up other callers.
        const std::lock_guard lock(gLogOnceMutex);
        if (!Seen().emplace(key).second) return false;
    }
    rk::Log::Write(rk::LogLevel::Error, message);
    return true;
}

void ResetLogOnce() {
    const std::lock_guard lock(gLogOnceMutex);
    Seen().clear();
}

}  // namespace Sim::Diagnostics
