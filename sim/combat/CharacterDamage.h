#pragma once
// Every loss of hit points of a Sim::Character: scaling, the hooks of both sides on a shared
// Sim::DamageInfo, shields, hit points, and on reaching zero a last-moment resurrection, a
// knockdown (squad rules) or death with its consequences for teams, rounds and the match's end;
// breakable objects take a shorter road (CharacterDamage.cpp).
//
// Every hook may change the frame: after each, the victim, the attacker and the killer are taken
// again by entity (a character removed meanwhile ends the step that needed it), and buff entries
// by their identity (BuffEntryRef.h).
#include <cstdint>

#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

// value: the raw amount (never clamped: a negative final amount heals). skillType: the slot that
// dealt it (Unknown where none).
void OnDamaged(Frame& f, Character& character, lockstep::EntityRef source, std::int32_t value, Sim::SkillType skillType);

// The team result of team (rank, the players' UIDs, UID 0 left out), on verified frames only.
void SendTeamResult(Frame& f, std::int32_t rank, std::int32_t team);

}  // namespace Sim
