/*
 * Registers two prefabs under their classes' own paths: one builder adds a single component, the
 * other is a separate function.
 */
#include "client/RakmoorsCore/RakmoorsCore.h"

#include "client/RakmoorsCore/SuperObject.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "platform/engine/Resources.h"

void RegisterRakmoorsCore() {
    engine::RegisterPrefab(SuperObject::ResourcePath, [](engine::GameObject& root) { root.AddComponent<SuperObject>(); });
    engine::RegisterPrefab(TransparentLoading::ResourcePath, BuildTransparentLoadingPrefab);
}
