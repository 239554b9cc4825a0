/*
 * Keeps the installed actions in a function-local static, built on first use, so Install works
 * even during another file's static initialisation, and a later Install replaces both actions
 * together.
 */
#include "client/Lobby/LobbyUnitInfo.h"

#include "platform/base/Log.h"

namespace LobbyUnitInfo {
namespace {
Actions& Installed() {
    static Actions actions;
    return actions;
}
}  // namespace

void Install(Actions actions) { Installed() = std::move(actions); }

bool Open(std::int32_t unitId, LobbyUnitType unitType) {
    if (!Installed().Open) {
        rk::Log::Warning("[LobbyUnitInfo.Open] no unit info page is registered; unit {} stays closed", unitId);
        return false;
    }
    return Installed().Open(unitId, unitType);
}

bool IsShown() { return Installed().IsShown && Installed().IsShown(); }

}  // namespace LobbyUnitInfo
