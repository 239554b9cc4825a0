#pragma once
// The premium pass purchase: two track panels (premium track 1 and 2) with what each holds and
// its price. The purchase goes to the server only with enough currency and before the season's
// end; the reply opens the track in the account's record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/RakmoorsContentUI/Tooltips.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/TrophyPass.h"

// One premium track's preview: the first two icons are the panel's own, further ones are copies
// of IconSource made as needed and kept (isPooling marks them; they go with the panel). Row Index i (from 1) fills icon i − 1; an icon without a row keeps its
// look.
class BattlePassRewardInfoPanel final : public engine::Component {
public:
    struct ItemInfoIcon {
        bool isPooling = false;
        engine::Ref<engine::GameObject> gameObject;
        engine::Ref<engine::Image> thumbnail;  // the child "Thumbnail", or none
        engine::Ref<engine::Text> count;       // the child "Count", or none
    };

    engine::Ref<engine::GameObject> MainRewardIcon01, MainRewardIcon02, IconSource;
    engine::Ref<CurrencyButton> PriceButton;
    engine::Ref<engine::GameObject> CompleteButton, Tag;
    std::int32_t group = 0;

    void SetData(std::int32_t group, std::function<void(std::int32_t)> onClickBuyButton);
    void Refresh();
    const std::vector<ItemInfoIcon>& Icons() const { return itemInfoIcons; }

protected:
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Initialize();
    void AddIcon(engine::GameObject* go, bool pooled);
    std::vector<ItemInfoIcon> itemInfoIcons;
    bool isInitialized = false;
    std::function<void(std::int32_t)> onClickBuyButton;
};

class PremiumPassActivePopup final : public PopupBase, public IPremiumPassActivePopup {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/PremiumPassActivePopup";

    engine::Ref<BattlePassRewardInfoPanel> RewardInfoPanel, RewardInfoPanel_Super;
    std::shared_ptr<engine::AudioClip> PassActiveSound;
    engine::Ref<TooltipCurrency> CurrencyTooltip;
    engine::Ref<engine::GameObject> TooltipArrow, TooltipArrow_Super;

    void Buy(std::int32_t premiumIndex);
    void OnOpen() override;
    void OnClose() override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnStartPersonalSeasonPassRes(const C2G::StartPersonalSeasonPassRes& res);
    void Unsubscribe();
    bool subscribed_ = false;
};

// Registers the popup's prefab at its resource path. Call once at start-up.
void RegisterPremiumPassActivePopup();
