#pragma once
// The unit item of the unit pickers (the skin filter popup and the unit select popup): a toggle
// with the unit's thumbnail, a frame shown while it is selected, the check mark of the unit in
// force when the picker opened, and the level and ascension groups.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class UnitSelectPopupUnitItem : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/UnitSelectPopupUnitItem";

    engine::Ref<engine::Toggle> Toggle;
    engine::Ref<engine::Image> Thumnail;
    engine::Ref<engine::GameObject> SelectFrame, ApplyCheck, LevelGroup, AscensionLevelGroup;
    engine::Ref<engine::Text> LevelText, AscensionLevelText;
    std::int32_t Id = 0;
    std::string NftId;

    bool IsSelected() const;
    bool IsApplyCheckShown() const;
    static UnitSelectPopupUnitItem* Of(engine::Toggle* toggle);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// Registers the item's prefab (once; later calls do nothing).
void RegisterUnitSelectPopupUnitItem();
