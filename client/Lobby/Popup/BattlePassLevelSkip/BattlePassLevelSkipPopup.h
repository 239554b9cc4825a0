#pragma once
// A price button that runs the callback its opener hands over (nothing before one is set).
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/System/Popup/PopupBase.h"

class BattlePassLevelSkipPopup final : public PopupBase, public IBattlePassLevelSkipPopup {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/BattlePassLevelSkipPopup";

    engine::Ref<CurrencyButton> currencyButton;

    void OnDialog(std::int32_t skipCost, CurrencyType skipCurrencyType, std::function<void()> callback) override;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::function<void()> callback_;
};

// Registers the popup's prefab at its resource path. Call once at start-up.
void RegisterBattlePassLevelSkipPopup();
