/*
 * Keeps one process-wide hook table, built from do-nothing defaults on first use. Setting it
 * copies pointers member by member and swaps in the default for a null one, so callers need no
 * null test.
 */
#include "sim/abilities/FlowHooks.h"

namespace Sim {

namespace {

void NoDestination(Frame&, lockstep::EntityRef, lockstep::FPVector2, lockstep::FP, lockstep::FP, bool) {}

FlowHooks& Current() {
    static FlowHooks hooks = DefaultFlowHooks();
    return hooks;
}

}  // namespace

FlowHooks DefaultFlowHooks() { return FlowHooks{&NoDestination}; }

const FlowHooks& GetFlowHooks() { return Current(); }

void SetFlowHooks(const FlowHooks& hooks) {
    const FlowHooks defaults = DefaultFlowHooks();
    FlowHooks& current = Current();
    current.SetDestination = hooks.SetDestination ? hooks.SetDestination : defaults.SetDestination;
}

}  // namespace Sim
