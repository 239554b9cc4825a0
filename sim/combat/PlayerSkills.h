#pragma once
// A player's skill slots, the input it acts on, and firing a slot (PlayerSkills.cpp).
#include <cstdint>

#include "platform/lockstep/Refs.h"
#include "sim/combat/PlayerOps.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"
#include "sim/model/Input.h"

namespace Sim {

class Frame;

// ---- slot access ----

// The slot of a skill type (RobotPassive 2 .. PilotSkill2 7); null for any other value.
CharacterSkill* GetCharacterSkill(Player& player, Sim::SkillType skillType);
// The slot of a fireable fire state (RobotSkill1 1, RobotSkill2 2, PilotSkill1 4, PilotSkill2 5);
// null for None, the passives and any other value.
CharacterSkill* GetCharacterSkill(Player& player, Sim::FireState fireState);
// The same, with the player event of that fire state (RobotSkill1 0 .. PilotSkill2 3; 0 when
// there is no slot).
CharacterSkill* GetCharacterSkill(Player& player, Sim::FireState fireState, Sim::PlayerEventType& eventType);

// ---- input ----

// Whether the player's PlayerRef names no input slot of the match: a value outside
// 0 .. min(the session's player count, Input::MAX_COUNT) - 1. The player system keeps a player
// at a negative PlayerRef (kNoPlayerRef, PlayerOps.h) until its player data arrive.
bool HasNoPlayerRef(const Frame& f, const Player& player);

// The input the player acts on this tick: its bot's own input (BotData.Input) when the kit
// flags the player as not present in this tick's input, when its PlayerRef is none, or when its
// configuration record is a bot's; otherwise its input slot of this tick.
Sim::Input GetInput(Frame& f, const Player& player);

// ---- firing ----

// Fires the slot of fireState (only fireable states name a slot: pass Input::FireSlot()).
// Nothing, and no charge, cooldown or event spent, without the player's character or 2D
// transform, for a state without a slot, for a slot that is not ready, that uses charges and
// holds none, or that has no Skill row. Otherwise: one charge spent (charge slots), the angle
// (the body's rotation under RotationLock, else the input's fire angle) and the aiming distance
// cut by walls when above 0, the robot's then the pilot's OnSkillFired, the buffs' OnSkillFired
// (last to first), EnterSkill, and the PlayerEvent of the slot.
void UseSkill(Frame& f, Player& player, Sim::FireState fireState);

// ---- readiness and aiming hints (the bots and the match views read them) ----

// RobotSkill1, RobotSkill2, PilotSkill1 or PilotSkill2 is ready (CharacterSkill::IsReady).
bool IsReadyAny(const Player& player);
// The aiming animation may play: IsAiming, AimingFireState is fireState, that slot is ready and
// aims from no pivot entity, and the player's character plays no skill (a player without a
// character plays none). False for a fire state without a slot.
bool AllowAimingMotion(const Frame& f, const Player& player, Sim::FireState fireState);
// The charging animation may play: AimingEventType is Aiming, AimingFireState is fireState,
// AimingTime > 0 and that slot is ready. False for a fire state without a slot.
bool AllowChargingMotion(const Player& player, Sim::FireState fireState);

}  // namespace Sim
