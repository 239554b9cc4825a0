/*
 * Holds one process-wide hub: Install replaces it, possibly with null, and Current's raw pointer
 * does not keep it alive.
 */
#include "client/Game/UI/MatchMessagesHub.h"

namespace {
std::shared_ptr<MatchMessagesHub>& Slot() {
    static std::shared_ptr<MatchMessagesHub> hub;
    return hub;
}
}  // namespace

MatchMessagesHub* MatchMessagesHub::Current() { return Slot().get(); }
void MatchMessagesHub::Install(std::shared_ptr<MatchMessagesHub> hub) { Slot() = std::move(hub); }
