/*
 * Each hook looks the controller up again when called instead of keeping a pointer, so the hooks
 * may be installed before a match exists; without a controller, the first answers false and the
 * last does nothing.
 */
#include "client/Game/SessionRecoveryHooks.h"

#include "client/Game/IngameController.h"
#include "client/System/Managers/SessionRecoveryContext.h"

void InstallSessionRecoveryHooks() {
    SessionRecoveryContext::Hooks& hooks = SessionRecoveryContext::GetHooks();
    hooks.ingameIsPlaying = [] {
        const IngameController* controller = IngameController::Instance();
        return controller != nullptr && controller->IsPlaying();
    };
    hooks.isIngamePlaying = [] { return IngameController::IsIngamePlaying(); };
    hooks.skipIngameUpdates = [] {
        if (IngameController* controller = IngameController::Instance()) controller->IsSkipUpdateProcess = true;
    };
}
