#pragma once
// The progression popups that lobby pages open by path (each popup is a library of its own under
// client/Lobby/Popup), the small interfaces an opener calls on them, and the hook through which
// the premium pass popup reaches the season pass reward track without knowing its library.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

#include "protocol/enums/ProtocolEnums.h"

namespace ProgressionPopupPaths {
inline constexpr std::string_view RankGameRewardGuide = "Prefabs/UI/Popup/RankGameRewardGuidePopup";
inline constexpr std::string_view RankReward = "Prefabs/UI/Popup/RankRewardPopup";
inline constexpr std::string_view NewSeason = "Prefabs/UI/Popup/NewSeasonPopup";
inline constexpr std::string_view PassPointPurchase = "Prefabs/UI/Popup/PassPointPurchasePopup";
inline constexpr std::string_view PremiumPassActive = "Prefabs/UI/Popup/PremiumPassActivePopup";
inline constexpr std::string_view BattlePassLevelSkip = "Prefabs/UI/Popup/BattlePassLevelSkipPopup";
}  // namespace ProgressionPopupPaths

// The pass point purchase: the price the buy action pays.
struct IPassPointPurchasePopup {
    virtual ~IPassPointPurchasePopup() = default;
    virtual void OnDialog(std::int32_t cost, CurrencyType currencyType) = 0;
};

// The level skip: a price button that runs the opener's callback.
struct IBattlePassLevelSkipPopup {
    virtual ~IBattlePassLevelSkipPopup() = default;
    virtual void OnDialog(std::int32_t skipCost, CurrencyType skipCurrencyType, std::function<void()> callback) = 0;
};

// Marks the premium pass popup, so that the season pass page can close every open one.
struct IPremiumPassActivePopup {
    virtual ~IPremiumPassActivePopup() = default;
};

namespace PassTrackHooks {
// Installed by the season pass page: when its reward track exists and is active, redraws it with
// the purchase effect and returns true; false otherwise (the shop is rebuilt instead).
inline std::function<bool()>& OnPremiumActivated() {
    static std::function<bool()> hook;
    return hook;
}
}  // namespace PassTrackHooks

// The picture "Sprites/" + name, else the same with ".png" (the content names its pictures with
// their extension); null when neither exists (nothing is logged).
inline std::shared_ptr<engine::Sprite> ProgressionSprite(std::string_view name) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr || name.empty()) return nullptr;
    const std::string path = "Sprites/" + std::string(name);
    for (const std::string& p : {path, path + ".png"}) {
        if (!eng->GetResources().Has(p)) continue;
        try {
            return eng->GetResources().Load<engine::Sprite>(p);
        } catch (const engine::ResourceKindError&) {
            return nullptr;
        }
    }
    return nullptr;
}
