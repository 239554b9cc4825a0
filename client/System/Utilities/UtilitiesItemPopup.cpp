/*
 * Opens a reward preview for a display record. The reward type chooses a prefab path, the instance
 * pool supplies the popup, and the popup manager receives it before the preview is given the item
 * id. Each check that fails logs its reason and returns null.
 */
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace Utilities {

std::string_view Item::ItemUIDisplayData::RewardPopupPath(::RewardType type) {
    switch (type) {
        case ::RewardType::Pilot:
        case ::RewardType::Robot: return RewardUnitPopupPath;
        case ::RewardType::Skin: return RewardSkinPopupPath;
        case ::RewardType::Item: return RewardItemPopupPath;
        default: return {};
    }
}

PopupBase* Item::ItemUIDisplayData::ShowRewardItemPopup() const {
    const std::string_view path = RewardPopupPath(RewardType);
    if (path.empty()) {
        rk::Log::Warning("[ItemUIDisplayData.ShowRewardItemPopup] item {} of reward type {} has no preview", Id, static_cast<int>(RewardType));
        return nullptr;
    }
    // Exists is asked first, so Instance is not called when there is no manager.
    PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr;
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (popups == nullptr || eng == nullptr || !eng->GetResources().Has(path)) {
        rk::Log::Error("[ItemUIDisplayData.ShowRewardItemPopup] no preview at '{}' for item {}", path, Id);
        return nullptr;
    }
    auto* popup = InstancePool::Fetch<PopupBase>(path, InstancePool::Category::Outgame, &popups->GetGameObject());
    // The prefab's popup must also implement IRewardItemPopup, which this cast tests. A null popup
    // gives a null preview too, hence the separate test before the instance goes back to the pool.
    auto* preview = dynamic_cast<IRewardItemPopup*>(popup);
    if (preview == nullptr) {
        rk::Log::Error("[ItemUIDisplayData.ShowRewardItemPopup] the prefab at '{}' holds no preview", path);
        if (popup != nullptr) InstancePool::Release(popup);
        return nullptr;
    }
    popups->AddPopup(popup);
    preview->SetData(Id);
    return popup;
}

}  // namespace Utilities
