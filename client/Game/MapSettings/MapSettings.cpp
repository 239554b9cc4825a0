/*
 * Keeps one shared settings asset in a function-local static, loaded through the current engine's
 * resources when first asked for.
 */
#include "client/Game/MapSettings/MapSettings.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace {
std::shared_ptr<DangerZoneSettings>& Slot() {
    static std::shared_ptr<DangerZoneSettings> kept;
    return kept;
}
}  // namespace

std::shared_ptr<DangerZoneSettings> DangerZoneSettings::Instance() {
    std::shared_ptr<DangerZoneSettings>& kept = Slot();
    if (kept) return kept;
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr) return nullptr;
    try {
        // If the resource is of another kind, the exception skips the assignment, so the slot
        // stays empty and null is returned.
        kept = eng->GetResources().Load<DangerZoneSettings>(ResourcePath);
    } catch (const engine::ResourceKindError& e) {
        rk::Log::Error("[DangerZoneSettings.Instance] {0}", e.what());
    }
    return kept;
}

void DangerZoneSettings::Reset() { Slot().reset(); }
