#pragma once
// A pilot's power stones: its icon, the three slots, the list of released stones, the chosen
// stone's description and the draw button. A stone owned and not equipped, chosen in the list,
// marks the slots it may go to (only the slot of a stone of its type, else every unlocked slot);
// a tap on a marked slot equips it there. A tap on a slot otherwise describes that slot's stone.
// Equip and draw go through the account model's pilot structure, behind the blocker.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/PowerStoneWidgets.h"
#include "client/System/Popup/PopupBase.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class PowerStonePopup final : public PopupBase, public IPowerStonePopup {
public:
    static constexpr std::string_view ResourcePath = PowerStonePopupPath;
    static constexpr int MAX_SLOT_COUNT = 3;
    static constexpr std::string_view LockedSlotToast = "해금되지 않은 슬롯의 파워스톤은 옵션이 적용되지 않습니다.";
    struct PowerStoneSlotExt {
        engine::Ref<PowerStoneSlot> Slot;
        engine::Ref<engine::Button> Button;
        engine::Ref<engine::GameObject> Arrow, Selected, Effect;
    };

    engine::Ref<engine::Image> SelectedUnitIcon;
    std::array<PowerStoneSlotExt, MAX_SLOT_COUNT> PowerStoneSlots;
    engine::Ref<engine::GameObject> NotSelected, InformationGroup;
    engine::Ref<engine::Image> SelectedPowerStoneImage;
    engine::Ref<engine::Text> SelectedPowerStoneNameText, SelectedPowerStoneDescriptionText;
    engine::Ref<engine::GameObject> PowerStoneButtonGroup;
    engine::Ref<RadioButtonGroup> radioButtonGroup;
    engine::Ref<engine::Text> GachaButtonPowerStoneDustValueText, GachaButtonGoldValueText;
    engine::Ref<engine::Button> GachaButton;

    std::int32_t pilotId = 0;
    std::string nftId;
    std::int32_t selectedSlotPowerStoneId = -1;
    std::int32_t selectedButtonPowerStoneId = -1;
    std::int32_t sameTypeSlotNum = -1;
    std::int32_t powerStoneDustPriceValue = 0, goldPriceValue = 0;
    std::function<void()> callback;
    std::vector<engine::Ref<PowerStoneButton>> itemButtonList;

    void SetData(std::int32_t pilotId, const std::string& nftKeyId, std::function<void()> callback) override;
    void Refresh();
    void OnClick_Slot(std::int32_t slotNumber);
    void OnClick_GachaButton();
    void SelectListItem(std::int32_t id);
    void SetInformationGroup(bool isOn);
    void SetInformationGroup(std::int32_t id);
    void SetArrows();
    std::int32_t FindSameTypeSlot() const;
    void ArrowsSwitch(bool isOn);
    void SlotSelectedSwitch(bool isOn);
    void OnOpen() override;
    void OnClose() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnEquipped(std::int32_t slotNumber, bool wasLocked);
    void ColourPrices();
    void ReleaseButtons();
    engine::Routine ResetNextFrame();
};

// Registers the popup's prefab and the list entry's.
void RegisterPowerStonePopup();
