#pragma once
// Stacking rules of buffs, read where skill actions apply them.
#include "sim/enums/CharacterBuffType.h"

namespace Sim::Utilities {

// Whether buffs of this type from the same source stack instead of replacing each other: the
// five movement-speed buffs (103, 104, 105, 1000, 1001); no other type.
constexpr bool IsBuffAllowOverlappingFromSameSource(CharacterBuffType type) {
    switch (type) {
        case CharacterBuffType::MoveSpeedUp:
        case CharacterBuffType::MoveSpeedDown:
        case CharacterBuffType::MoveSpeedDown_IgnoreCleanse:
        case CharacterBuffType::MoveSpeedUp_NoCommonEffect:
        case CharacterBuffType::MoveSpeedDown_NoCommonEffect:
            return true;
        default:
            return false;
    }
}

// Whether a character holds at most one buff of this type whatever its source: Fascination
// (10602) only.
constexpr bool IsBuffUnique(CharacterBuffType type) { return type == CharacterBuffType::Fascination; }

}  // namespace Sim::Utilities
