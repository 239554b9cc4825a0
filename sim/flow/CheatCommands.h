#pragma once
// The cheat commands (CheatCommands.cpp): each carries its fields, serialises them in a fixed
// order (the entity first) and changes the frame in Execute, called only by the cheat system.
// RegisterCheatCommands registers all of them with the context's command registry in their fixed
// order, so that their type ids agree on every peer; every match registers them, whether or not
// the cheat system runs (without it, no command executes).
//
// Every command looks its entity up with the kit's checked lookup and does nothing when it names
// no live entity or lacks what the command needs. Wire values that would reach a hard failure
// (a count that wraps, a level without its row, an overflowing product) are refused with an
// error line. CommandCreateAI keeps the added bot's record in the frame (sim/model/PlayerRecords.h),
// never in the runtime configuration.
#include <cstdint>
#include <vector>

#include "platform/lockstep/Commands.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/flow/CheatSystems.h"

namespace Sim::Flow {

using CheatCommand = CheatSystem::CommandBase;

// Commands acting on one entity, without further fields.
struct CheatEntityCommand : CheatCommand {
    lockstep::EntityRef EntityRef;
    void Serialize(lockstep::BitStream& s) override { s.Serialize(EntityRef); }
};
// Commands acting on one entity with one 32-bit field.
struct CheatEntityIntCommand : CheatCommand {
    lockstep::EntityRef EntityRef;
    std::int32_t Value = 0;
    void Serialize(lockstep::BitStream& s) override {
        s.Serialize(EntityRef);
        s.Serialize(Value);
    }
};

struct CommandPilotSkillAdd : CheatEntityCommand { void Execute(Frame& f) override; };
struct CommandPilotSkillReset : CheatEntityCommand { void Execute(Frame& f) override; };
struct CommandRobotPowerAdd : CheatEntityCommand { void Execute(Frame& f) override; };
struct CommandRobotPowerReset : CheatEntityCommand { void Execute(Frame& f) override; };
struct CommandSetSkillGrade : CheatCommand {
    lockstep::EntityRef EntityRef;
    std::int32_t SkillType = 0, Grade = 0;
    void Serialize(lockstep::BitStream& s) override;
    void Execute(Frame& f) override;
};
// Value: Count.
struct CommandHealKitAdd : CheatEntityIntCommand { void Execute(Frame& f) override; };
// Value: Level.
struct CommandSetShieldLevel : CheatEntityIntCommand { void Execute(Frame& f) override; };
struct CommandShieldRecovery : CheatEntityCommand { void Execute(Frame& f) override; };
// Value: Percent.
struct CommandPerformHeal : CheatEntityIntCommand { void Execute(Frame& f) override; };
struct CommandPerformDamage : CheatEntityIntCommand { void Execute(Frame& f) override; };
struct CommandPerformSkillAction : CheatCommand {
    lockstep::EntityRef EntityRef;
    std::int32_t EventType = 0;
    lockstep::FP Duration;
    void Serialize(lockstep::BitStream& s) override;
    void Execute(Frame& f) override;
};
// Value: ID.
struct CommandPerformSkillEvent : CheatEntityIntCommand { void Execute(Frame& f) override; };
struct CommandMultiplySpeed : CheatCommand {
    lockstep::EntityRef EntityRef;
    lockstep::FP Multiplier = lockstep::FP::One;
    void Serialize(lockstep::BitStream& s) override;
    void Execute(Frame& f) override;
};
// Value: ID.
struct CommandCreateNPC : CheatEntityIntCommand { void Execute(Frame& f) override; };
struct CommandDisableAI : CheatCommand { void Execute(Frame& f) override; };
struct CommandDisableNPC : CheatCommand { void Execute(Frame& f) override; };
struct CommandCreateItem : CheatCommand {
    struct Entry {
        std::int32_t Type = 0, Level = 0;
    };
    lockstep::EntityRef EntityRef;
    std::vector<Entry> Entries;
    void Serialize(lockstep::BitStream& s) override;
    void Execute(Frame& f) override;
};
struct CommandCreateAirDropBox : CheatEntityCommand { void Execute(Frame& f) override; };
// Value: ID.
struct CommandCreateItemCrate : CheatEntityIntCommand { void Execute(Frame& f) override; };
struct CommandDangerZonePhaseSkip : CheatCommand { void Execute(Frame& f) override; };
struct CommandDangerZoneDisable : CheatCommand {
    bool IsEnable = false;
    void Serialize(lockstep::BitStream& s) override { s.Serialize(IsEnable); }
    void Execute(Frame& f) override;
};
struct CommandKillAll : CheatCommand {
    lockstep::EntityRef ExceptEntityRef;
    void Serialize(lockstep::BitStream& s) override { s.Serialize(ExceptEntityRef); }
    void Execute(Frame& f) override;
};
struct CommandTeleport : CheatCommand {
    lockstep::EntityRef EntityRef;
    lockstep::FPVector2 Position;
    void Serialize(lockstep::BitStream& s) override;
    void Execute(Frame& f) override;
};
struct CommandCreateAI : CheatCommand {
    lockstep::EntityRef EntityRef;
    std::int32_t PilotType = 0, RobotType = 0, Team = 0;
    bool PilotSkill1Enabled = false, PilotSkill2Enabled = false, RobotSkill1Enabled = false, RobotSkill2Enabled = false, RotationEnabled = false;
    std::int32_t MoveType = 0;
    void Serialize(lockstep::BitStream& s) override;
    void Execute(Frame& f) override;
};
// Value: Component.
struct CommandAttachComponent : CheatEntityIntCommand { void Execute(Frame& f) override; };
struct CommandDetachComponent : CheatEntityIntCommand { void Execute(Frame& f) override; };
struct CommandToggleInvincible : CheatEntityCommand { void Execute(Frame& f) override; };
struct CommandCreateNPCImmediately : CheatCommand { void Execute(Frame& f) override; };
struct CommandSkipOpening : CheatCommand { void Execute(Frame& f) override; };
struct CommandFastAirDrop : CheatCommand { void Execute(Frame& f) override; };
struct CommandFastGrimoireDrop : CheatCommand { void Execute(Frame& f) override; };
struct CommandNPCToDummy : CheatCommand { void Execute(Frame& f) override; };
struct CommandSettingGameTest : CheatCommand { void Execute(Frame& f) override; };

// Registers the 33 commands in their fixed order (CommandPilotSkillAdd is type 0).
void RegisterCheatCommands(lockstep::CommandRegistry& registry);

}  // namespace Sim::Flow
