#pragma once
// The skin tab's unit filter: every released pilot, then every released robot, as one radio
// group, with the check mark on the unit of the filter in force when the popup opened. The
// recommend button reports 0, the confirm button the selected unit (0 when none); any other way
// of closing reports nothing.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "client/Lobby/ShopPopupInterfaces.h"
#include "client/Lobby/UnitSelectPopupUnitItem.h"
#include "client/System/Popup/PopupBase.h"
#include "client/UI/DravoUIExpansion/Toggles.h"

class FilterSelectPopup : public PopupBase, public IFilterSelectPopup {
public:
    static constexpr std::string_view ResourcePath = ShopPopupPaths::FilterSelect;

    engine::Ref<engine::GameObject> PilotListGroup, RobotListGroup;
    std::vector<engine::Ref<UnitSelectPopupUnitItem>> buttons_pilots, buttons_robots;
    engine::Ref<RadioButtonGroup> radioButtonGroup;
    engine::Ref<engine::Text> PilotName, RobotName;
    engine::Ref<engine::Button> RecommandButton, ConfirmButton;
    std::function<void(std::int32_t)> SuccessEvent;
    std::int32_t SelectUnitId = 0;

    void SetFilterInfo(std::int32_t inSelectedId, std::function<void(std::int32_t)> onSucceed) override;
    void SetUnitNameText(std::int32_t inSelectedId);
    void OnRecommandClick(const std::function<void(std::int32_t)>& onSucceed);
    void OnComfirmClick(const std::function<void(std::int32_t)>& onSucceed);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Clear(std::vector<engine::Ref<UnitSelectPopupUnitItem>>& list);
    UnitSelectPopupUnitItem* AddItem(engine::GameObject* parent, std::int32_t unitId, const std::string& thumbnail);
};

void RegisterFilterSelectPopup();
