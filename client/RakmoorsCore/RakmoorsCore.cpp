#include "client/RakmoorsCore/RakmoorsCore.h"

#include "client/RakmoorsCore/SuperObject.h"
#include "platform/engine/Resources.h"

void RegisterRakmoorsCore() {
    engine::RegisterPrefab(SuperObject::ResourcePath, [](engine::GameObject& root) { root.AddComponent<SuperObject>(); });
}
