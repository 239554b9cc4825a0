/*
 * Goes through the match's players and, at the first one with pilot Saja, enables the soul system
 * by name.
 */
#include "sim/combat/CheckSajaPlayer.h"

namespace Sim::Utilities {

void CheckSajaPlayer(Frame& f) {
    auto players = f.FilterWithoutCulling<Player>();
    lockstep::EntityRef entity;
    Player* player = nullptr;
    while (players.Next(entity, player)) {
        if (player->PilotType == PilotType::Saja) {
            f.SystemEnableSafely(kSajaSoulSystemName);
            return;
        }
    }
}

}  // namespace Sim::Utilities
