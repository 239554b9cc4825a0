#pragma once
// Every Sim:: enumeration as one type list, for code that walks them all (the type registry,
// tests). Keep in the order of SimEnums.h.
#include <tuple>

#include "sim/enums/SimEnums.h"

namespace Sim {

using AllEnums = std::tuple<
    AimingEventType, AirDropBoxState, AirDropPhaseState, AlertType, CharacterBuffType, CharacterEventType, CharacterType,
    DestroyCause, ExitSkillCause, ExtraType, FireState, GameMode, GameState, HealCause, ItemCrateType, ItemType, KillLogType,
    MoveTo, MovementType, NPCExtraEvent, NPCPatrolTactics, NPCSpawnPhases, NPCState, NPCWeapon, ParrotState, PatrolPattern,
    PenetrateType, PilotType, PlayerActionType, PlayerBattleState, PlayerDelayedPositionSoundType, PlayerEventType,
    ProjectileType, RobotType, RoundState, ShieldChangeCause, SkillEventType, SkillType, SoundType, SubObjectType, TeamType,
    TrainState, TrainType, TransferZoneState, TriggerGroup, TutorialStep, RailwayPositionSpec_PositionType,
    CheatSystem_Components>;

}  // namespace Sim
