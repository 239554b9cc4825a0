#pragma once
// Reaching the unit info page from below it: the popups that preview or sell a unit open the
// page on a unit and hide their detail button while it is shown. The unit pages' library installs
// both actions when it registers; until then opening is logged and does nothing, and the page
// counts as not shown.
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/Lobby/LobbyViewData.h"

namespace LobbyUnitInfo {

inline constexpr std::string_view ScreenPath = "Prefabs/UI/Screen/UnitInfoScreen";

struct Actions {
    // Opens the unit info page as a new page on (unitId, unitType); false when it did not.
    std::function<bool(std::int32_t unitId, LobbyUnitType unitType)> Open;
    // Whether the unit info page is the page shown now.
    std::function<bool()> IsShown;
};

void Install(Actions actions);
bool Open(std::int32_t unitId, LobbyUnitType unitType);
bool IsShown();

}  // namespace LobbyUnitInfo
