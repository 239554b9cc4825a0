#pragma once
// The character system's per-tick pass (Sim::CharacterSystem::Update in the data model calls it
// through the hook that RegisterCombatHooks sets). For every entity with a Sim::Character and a
// 2D transform, in entity index order and without culling (predicted and verified frames pass
// over the same characters):
//   1. Velocity = zero; a dead character is left there.
//   2. InWater from the frame's water test at the transform's position (false, with one error
//      line, when the match's asset database lacks the map).
//   3. While InBattle with InBattleTime >= raw 1, InBattleTime falls by 5 x dt (the 5.0 a hit
//      sets lasts one second); at zero or below it is 0 and InBattle ends.
//   4. Without a buff list the character is left there. Knockback decays: the square root of its
//      length falls by 16 per second, and KnockbackPowerCalculated is the mean of the impulse
//      before and after the tick (zero for a length below raw 1).
//   5. Buff entries, last to first: an enabled entry gets its per-tick behaviour (the buff update
//      hook); a timed entry's time falls by dt and, below raw 1, becomes absent and the entry's
//      destroy hook runs; unless it cancels, the entry's effect is removed and the entry taken
//      out. A cancelled entry stays with no time limit.
// Behaviours may kill the owner (death releases the list) or cleanse it (entries taken out):
// after each behaviour call the list and the entry are taken again by the entry's identity
// (BuffEntryRef.h). A released list ends the character's pass (the entry's effect, as read
// before the call, is removed); an entry taken out is passed over.
#include "sim/model/Components.h"

namespace Sim {

class Frame;

void CharacterSystemUpdate(Frame& f);

// The per-tick behaviour of one enabled buff entry (the entry's type's behaviour, OnUpdate),
// called with the entry and its owner; it may change the list. The behaviour library sets it at
// start-up; without one entries only count down. Process-wide; set before the first frame.
using BuffUpdateHook = void (*)(Frame& f, CharacterBuff& buff, Character& character);
void SetBuffUpdateHook(BuffUpdateHook hook);
BuffUpdateHook GetBuffUpdateHook();

}  // namespace Sim
