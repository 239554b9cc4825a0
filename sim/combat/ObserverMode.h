#pragma once
// Taking the spectating participant of the match out of play (ObserverMode.cpp).
namespace Sim {

class Frame;

namespace Utilities {

// The player whose configuration UID is the configuration's ObserverUID (the first, walking
// the players with a character in entity order) gets a DOTAttack buff from itself: 5 s, 1000
// damage each 0.5 s, skill id -1. In a team rule set the first player of the observer's team
// found after it in the same walk gets the same buff from itself. Nothing without a
// configuration or without such a player.
void SetObserverMode(Frame& f);

}  // namespace Utilities
}  // namespace Sim
