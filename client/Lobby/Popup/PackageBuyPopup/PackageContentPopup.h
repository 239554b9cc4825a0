#pragma once
// What the package buy popup and the conditional shop popup share: the package's reward lines
// (one per reward group), the detail view of the line the player taps (a unit model, an animated
// emoticon, a currency, box or power-shot picture) with the currency an owned reward turns into,
// the header's timer and the price button. Each popup derives from it and fills it its own way.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/ShopCommon.h"
#include "client/Lobby/ShopPackageItemList.h"
#include "client/RakmoorsContentUI/Tooltips.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/ScrollView.h"

struct RewardGroupTableRow;

class PackageContentPopup : public PopupBase {
public:
    engine::Ref<engine::Text> PopupTitle, TimerText, PackageName, CountText;
    engine::Ref<engine::GameObject> TimerObj, ItemBoxPackageObj, CountObj;
    engine::Ref<engine::Image> ItemBoxPackageImage;
    // The detail view, one group per reward kind.
    engine::Ref<engine::GameObject> CollectionObj, BoxObj, CurrencyObj, PowerShotObj;
    engine::Ref<engine::Image> EmoticonImage, ProfileImage, FrameImage, ItemBoxImage, CurrencyBigImage, CurrencySmallImage, PowerShotImage;
    engine::Ref<engine::Text> ItemBoxDesc, CurrencyAmount, PowerShotText;
    engine::Ref<ModelRenderer> UnitModelRenderer;
    engine::Ref<engine::GameObject> AlternatePointObj;
    engine::Ref<engine::Image> AlternatePointImage;
    engine::Ref<engine::Text> AlternatePointText;
    engine::Ref<engine::ScrollRect> RewardScrollView;
    engine::Ref<engine::GameObject> ScrollViewPanel;
    engine::Ref<CurrencyButton> CurrencyButtonObj;
    engine::Ref<TooltipCurrency> CurrencyTooltip;

    std::vector<engine::Ref<ShopPackageItemList>> PackageitemList;
    engine::Ref<engine::GameObject> UnitModelRendererObj;
    float emoticonDuration = 1.0f;
    std::int32_t emoticonRepeatCount = 3;

    // Shows the currency an owned reward of this kind and grade turns into; nothing (logged)
    // without an exchange row.
    void SetAlternatePoint(RewardType rewardType, std::int32_t grade);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

    // Destroys the detail model and releases the renderer.
    void ReleaseModel();
    // Destroys the old lines, then one line per reward group of the item's reward group, in
    // table order, each selecting itself on a tap; the list scrolled to the top.
    void BuildLines(std::int32_t rewardGroupId);
    // The detail view of one reward line (the select action of each line).
    void OnLineSelected(const RewardGroupTableRow& row);
    // Shows the currency tooltip over this popup, once.
    void ShowCurrencyTooltip();
};

// Builds the shared widgets into `panel` (title, timer, package picture and count, the reward
// list on the left, the detail view and alternate points on the right, the price button, the
// currency tooltip and the close button) and wires them to `popup`.
void BuildPackageContent(engine::GameObject& panel, PackageContentPopup& popup);
