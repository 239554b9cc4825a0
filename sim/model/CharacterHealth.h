#pragma once
// The health of a character: the Sim::Health component of the character's own entity
// (Character::EntityRef). A plain accessor that the combat and match-flow rules share.
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim {

// The Sim::Health of character.EntityRef, or null when that entity has none (or is gone).
inline Health* TryGetHealth(Frame& f, const Character& character) { return f.TryGet<Health>(character.EntityRef); }
inline const Health* TryGetHealth(const Frame& f, const Character& character) { return f.TryGet<Health>(character.EntityRef); }

// The same as a test: true and the component in health, else false and null.
inline bool TryGetHealth(Frame& f, const Character& character, Health*& health) {
    health = TryGetHealth(f, character);
    return health != nullptr;
}

}  // namespace Sim
