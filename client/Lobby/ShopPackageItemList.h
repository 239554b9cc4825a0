#pragma once
// One content row of a package (the package buy popup and the conditional shop popup list a
// package's rewards with it): picture by reward kind, name, grade text, the selection mark, and
// for a reward the player owns already the currency a duplicate turns into.
#include <functional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

struct RewardGroupTableRow;
struct EventDataTableRow;

class ShopPackageItemList : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Shop/ShopPackageItemList";

    engine::Ref<engine::Button> ItemInfoButton;
    engine::Ref<engine::Image> Thumbnail, EmoticonImage, ItemImage, FrameImage, InPossessionIconImage;
    engine::Ref<engine::GameObject> EmoticonObj, GoodsGroupObj, SelectImage, InPossessionGroupObj;
    engine::Ref<engine::Text> NameText, SubText, InPossessionText;
    std::function<void()> OnSucceed;

    // Fills the row from a reward group row; a tap raises `onSucceed` and marks the row.
    void SetItemData(const RewardGroupTableRow& inItemData, std::function<void()> onSucceed);
    // Fills the row from an event reward row (picture, name and amount only).
    void SetEventPackageItem(const EventDataTableRow& inItemData);
    // Raises OnSucceed and shows the selection mark.
    void SelectItem();
    void SetSelectButton(bool inValue);
    bool IsOwnedShown() const;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void HideAll();
};

// Registers the row's prefab (once; later calls do nothing).
void RegisterShopPackageItemList();
