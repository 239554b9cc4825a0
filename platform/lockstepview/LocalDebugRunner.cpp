/*
 * Starts a local match at most once on the DefaultRunner of its own object, either by a direct
 * call or from OnStart. Each refusal before the start goes through one helper that logs the reason
 * and hands it to the caller.
 */
#include "platform/lockstepview/LocalDebugRunner.h"

#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"

namespace lockstepview {

DefaultRunner& LocalDebugRunner::Runner() { return GetGameObject().GetOrAddComponent<DefaultRunner>(); }

bool LocalDebugRunner::StartLocalMatch(std::string* error) {
    auto fail = [error](std::string why) {
        rk::Log::Error("{}{}", rk::Log::Prefix("LocalDebugRunner", "StartLocalMatch"), why);
        if (error) *error = std::move(why);
        return false;
    };
    if (started_) return fail("the local match was started already");
    DefaultRunner& runner = Runner();
    if (runner.Session()) return fail("the runner of this object runs a match already");
    if (!CreateSetup) return fail("no set-up for the runtime configuration");
    std::string why;
    std::unique_ptr<RunnerSetup> setup = CreateSetup(*this, &why);
    if (!setup) return fail("the runtime configuration gives no match: " + why);
    // Set before StartRunner, so a failure there also blocks another try; the refusals above leave
    // it false, and a later call may succeed.
    started_ = true;
    lockstep::RunnerStartParameters p;
    p.Mode = lockstep::RunnerMode::Local;
    if (ConfigBytes) p.RuntimeConfig = ConfigBytes(*this);
    p.SyncTestTicks = SyncTestTicks;
    p.Record = Record;
    return runner.StartRunner(std::move(setup), std::move(p), error);
}

void LocalDebugRunner::OnStart() {
    if (!started_) StartLocalMatch();
}

}  // namespace lockstepview
