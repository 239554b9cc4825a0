#include "client/Game/Effect/WorldEffect.h"

#include "client/Game/Effect/Effect.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"

namespace WorldEffect {

engine::GameObject* Play(std::string_view path, const EffectTableRow* row, const engine::Vector3& position) {
    engine::GameObject* object = InstancePool::Fetch(path, InstancePool::Category::Ingame);
    if (object == nullptr) return nullptr;
    // Started like the effect controller's client-only effects; without a lifetime the copy
    // would stay in the world until the match's pool is thrown away.
    const float lifetime = row != nullptr && row->Time > 0 ? row->Time : kDefaultLifetime;
    object->GetOrAddComponent<Effect>().Initialize(MakeUnmanagedRecord(-1, {}), row, 1.0f, 0.0f, lifetime);
    object->GetTransform().SetPosition(position + object->GetTransform().LocalPosition());
    return object;
}

}  // namespace WorldEffect
