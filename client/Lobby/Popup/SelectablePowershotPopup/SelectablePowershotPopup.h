#pragma once
// A list of pilot buttons and the rule telling which pilots can still take power shots. No page
// opens it or fills its list; a caller that does fills UnitInfoButtonList with pooled buttons,
// which go back to the pool whenever the popup hides.
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/Lobby/UnitPopupInterfaces.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/base/Event.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ScrollView.h"
#include "tables/UnitTables.h"

class SelectablePowershotPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = UnitPopupPaths::SelectablePowershot;
    engine::Ref<engine::Text> Title, powershotCount;
    engine::Ref<engine::ScrollRect> UnitListScroll;
    std::vector<engine::Ref<engine::GameObject>> UnitInfoButtonList;  // pooled pilot buttons
    rk::UncopiedEvent<std::int32_t> OnItemSelected;

    void ClearList();
    // The released pilots (table order) the account has a record of whose spent and held power
    // shots stay below what all level steps cost together.
    static std::vector<const PilotTableRow*> GetValidPilots();

protected:
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;
};

void RegisterSelectablePowershotPopup();
