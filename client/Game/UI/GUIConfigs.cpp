/*
 * Holds the one registered settings object and loads it from the resource on demand.
 */
#include "client/Game/UI/GUIConfigs.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace {
engine::Ref<GUIConfigs>& Registered() {
    static engine::Ref<GUIConfigs> configs;
    return configs;
}
}  // namespace

void GUIConfigs::Register(GUIConfigs* configs) { Registered() = configs; }

GUIConfigs* GUIConfigs::Instance() {
    // The prefab's own component is registered, not an instance of it, so later calls skip the
    // load. A failed load is not remembered: the next call tries and warns again.
    if (GUIConfigs* c = Registered().Get()) return c;
    engine::GameObject* prefab = engine::Engine::Current().GetResources().LoadPrefab(Path);
    GUIConfigs* loaded = prefab ? prefab->GetComponent<GUIConfigs>() : nullptr;
    if (loaded == nullptr) {
        rk::Log::Warning("Couldn't Load GUI Configs");
        return nullptr;
    }
    Register(loaded);
    return loaded;
}
