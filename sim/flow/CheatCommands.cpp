// The cheat commands' fields and effects, and their registration in fixed order (CheatCommands.h).
#include "sim/flow/CheatCommands.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterHealing.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/combat/PlayerOps.h"
#include "platform/lockstep/NavMesh.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/combat/SkillActions.h"
#include "sim/enums/EnumTraits.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/ModeSystems.h"
#include "sim/flow/SharedHelpers.h"
#include "sim/flow/NPCSystems.h"
#include "sim/flow/SystemNames.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/model/Consts.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/Input.h"
#include "sim/model/PlayerRecords.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace Sim::Flow {

namespace {

// Looks a component up on the entity a command names. That entity may be gone by the time the
// command executes, so existence is tested before the lookup. A stale reference and a missing
// component both give null, and the commands below treat null as nothing to do.
template <typename T>
T* Target(Frame& f, lockstep::EntityRef e) {
    return f.Exists(e) ? f.TryGet<T>(e) : nullptr;
}

// Max × percent / 100 in 64 bits, clamped to the 32-bit range.
std::int32_t PercentOf(std::int32_t max, std::int32_t percent) {
    // The product is formed in 64 bits because it can pass the 32-bit range: 2,000,000,000 at 50
    // percent goes through 100,000,000,000 and ends as 1,000,000,000. The division drops the
    // fraction, so 9 at 10 percent is 0. A result such as 4,000,000,000 (200 percent of the first
    // example) is clamped to 2,147,483,647 instead of wrapping.
    const std::int64_t v = static_cast<std::int64_t>(max) * percent / 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Six units up the map from the target.
lockstep::FPVector2 Above(lockstep::FPVector2 at) { return at + lockstep::FPVector2{lockstep::FP::Zero, lockstep::FP(6)}; }

// 205887 / 65536 is about 3.14159. Building it from the raw value keeps floating point out of the
// simulation, so every machine holds the same bits.
constexpr lockstep::FP kPi = lockstep::FP::FromRaw(205887);
// The phase of a cheat-made air-drop box while it lands, and after.
constexpr std::int32_t kOwnPhase = -100, kLandedPhase = -101;

// Outside the map's rectangle (IsOutOfMap); a frame without its map asset bounds nothing.
bool OutsideMap(const Frame& f, lockstep::FPVector2 p) { return f.FindAsset<lockstep::MapAsset>(f.Global()->Map) && f.IsOutOfMap(p); }

// Systems are switched off by index, so the name is resolved first. A negative index means that
// this context has no system of that name, and the call then does nothing.
void DisableByName(Frame& f, std::string_view name) {
    const std::int32_t i = f.Context().Systems().IndexOfName(name);
    if (i >= 0) f.SystemDisable(i);
}

}  // namespace

// Sets the points to 8 rather than adding 8, so repeating the command does not pile them up.
void CommandPilotSkillAdd::Execute(Frame& f) {
    if (Player* p = Target<Player>(f, EntityRef)) p->SkillPoints = 8;
}

// Clears the unspent points together with both pilot grades, so no points are left to buy the
// grades back. The robot skills keep theirs.
void CommandPilotSkillReset::Execute(Frame& f) {
    Player* p = Target<Player>(f, EntityRef);
    if (!p) return;
    p->SkillPoints = 0;
    SetGrade(f, p->PilotSkill1, 0);
    SetGrade(f, p->PilotSkill2, 0);
}

void CommandRobotPowerAdd::Execute(Frame& f) {
    // The grade cycles through 1 to 4: 0 becomes 1, 3 becomes 4, and 4 wraps to 1 because 4 % 4 is
    // 0. Grade 0 is reached only through the reset command below. RobotSkill2 is not touched.
    if (Player* p = Target<Player>(f, EntityRef)) SetGrade(f, p->RobotSkill1, (p->RobotSkill1.Grade % 4) + 1);
}

void CommandRobotPowerReset::Execute(Frame& f) {
    if (Player* p = Target<Player>(f, EntityRef)) SetGrade(f, p->RobotSkill1, 0);
}

// One routine serves both writing and reading, so the order of these calls is the message layout.
// A field added or moved changes the layout for every sender and receiver.
void CommandSetSkillGrade::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
    s.Serialize(SkillType);
    s.Serialize(Grade);
}

void CommandSetSkillGrade::Execute(Frame& f) {
    Player* p = Target<Player>(f, EntityRef);
    if (!p) return;
    // SkillType arrives as a plain number. One that matches no slot of the player gives null, and
    // the command ends without a log line.
    CharacterSkill* skill = GetCharacterSkill(*p, static_cast<Sim::SkillType>(SkillType));
    if (!skill) return;
    // Grade 0 empties the slot; any other grade needs the skill's row of that grade (grade 10 of
    // skill 10101 would read the row of skill 10102).
    if (Grade != 0) {
        const auto& table = Tables::Skill();
        // A row id is the skill id with the grade as its last decimal digit: skill 10101 at grade
        // 3 is row 101013. The sum is 64-bit so that a large skill id cannot overflow before the
        // range test, and the cast to 32 bits happens only once that test has passed.
        const std::int64_t gradeId = std::int64_t{skill->ID} * 10 + Grade;
        const bool inRange = Grade >= 1 && Grade <= 9 && gradeId <= std::numeric_limits<std::int32_t>::max();
        const ::SkillTableRow* row = inRange && table ? (*table)[static_cast<std::int32_t>(gradeId)] : nullptr;
        // Comparing SkillID as well confirms that the row found belongs to this skill and not
        // merely to a matching number. A refusal leaves the old grade in place.
        if (!row || row->SkillID != skill->ID) {
            rk::Log::Error("CommandSetSkillGrade: skill {} has no grade {}, refused", skill->ID, Grade);
            return;
        }
    }
    SetGrade(f, *skill, Grade);
}

// Each kit goes through OnGetItem, the same call the shield command uses, instead of the count
// being written directly. The loop ends at whichever limit comes first: Value turns, or a count of
// 32767, which is read afresh on each turn. Zero and negative values add nothing.
void CommandHealKitAdd::Execute(Frame& f) {
    Player* p = Target<Player>(f, EntityRef);
    if (!p || Value <= 0) return;
    // The count is 16-bit: stop at its maximum rather than wrap.
    for (std::int32_t i = 0; i < Value && p->HealKitCount < std::numeric_limits<std::int16_t>::max(); ++i) OnGetItem(f, *p, Sim::ItemType::HealKit, 0);
}

void CommandSetShieldLevel::Execute(Frame& f) {
    Player* p = Target<Player>(f, EntityRef);
    if (!p) return;
    // Tested before ShieldLevel is cleared, so a refused value leaves the player's present shield
    // as it was.
    if (Value < 1 || Value > 4) {
        rk::Log::Error("CommandSetShieldLevel: shield level {} is not 1 to 4, refused", Value);
        return;
    }
    // Cleared first so that OnGetItem runs with the player at level 0, whatever shield was held
    // before.
    p->ShieldLevel = 0;
    OnGetItem(f, *p, Sim::ItemType::Shield, Value);
}

void CommandShieldRecovery::Execute(Frame& f) {
    if (Player* p = Target<Player>(f, EntityRef)) p->Shield = p->MaxShield;
}

// Value is a percentage of maximum health, not an amount: 25 on a maximum of 3000 asks for 750.
// The target is also passed as the source of the heal, and it needs both Character and Health.
void CommandPerformHeal::Execute(Frame& f) {
    Character* c = Target<Character>(f, EntityRef);
    Health* h = Target<Health>(f, EntityRef);
    if (!c || !h) return;
    OnHealed(f, *c, EntityRef, PercentOf(h->Max, Value), Sim::HealCause::Skill);
}

void CommandPerformDamage::Execute(Frame& f) {
    Character* c = Target<Character>(f, EntityRef);
    Health* h = Target<Health>(f, EntityRef);
    if (!c || !h) return;
    // The character is named as its own attacker and the skill type is Unknown, so the damage is
    // credited to no other entity and to no skill.
    OnDamaged(f, *c, EntityRef, PercentOf(h->Max, Value), Sim::SkillType::Unknown);
}

void CommandPerformSkillAction::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
    s.Serialize(EventType);
    s.Serialize(Duration);
}

void CommandPerformSkillAction::Execute(Frame& f) {
    Character* c = Target<Character>(f, EntityRef);
    if (!c) return;
    // An event type without a rule or buff row applies nothing (the action rules' own answer).
    SkillAction action;
    action.EventType = static_cast<Sim::SkillEventType>(EventType);
    action.BuffDuration = NullableFP(Duration);
    ProcessSkillAction(f, *c, EntityRef, action);
}

void CommandPerformSkillEvent::Execute(Frame& f) {
    Character* c = Target<Character>(f, EntityRef);
    if (!c) return;
    const auto& events = Tables::SkillEvent();
    const SkillEventTableRow* row = events ? events->GetByEventID(Value) : nullptr;
    if (!row) {
        rk::Log::Error("CommandPerformSkillEvent: no SkillEvent row {}, refused", Value);
        return;
    }
    // The actions are built from the character's current skill id, level and type, so the same
    // event row can give different actions depending on what the character last used. An empty
    // list means there is nothing to process.
    const std::vector<SkillAction> actions = GetSkillActions(*c, row, c->CurrentSkillID, c->CurrentSkillLevel, c->CurrentSkillType);
    if (!actions.empty()) ProcessSkillActions(f, *c, EntityRef, std::span<const SkillAction>(actions));
}

void CommandMultiplySpeed::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
    s.Serialize(Multiplier);
}

void CommandMultiplySpeed::Execute(Frame& f) {
    // Scales the present speed, so repeats compound: 2 sent twice gives four times the speed, and
    // 0.5 takes one of them back. After a multiplier of 0 no later multiplier can restore the
    // speed.
    if (Character* c = Target<Character>(f, EntityRef)) c->MoveSpeed *= Multiplier;
}

void CommandCreateNPC::Execute(Frame& f) {
    auto* npcs = f.Context().Systems().Find<NPCSystem>();
    const auto* t = Target<lockstep::Transform2D>(f, EntityRef);
    if (!npcs || !t || !Target<Character>(f, EntityRef)) return;
    // The position is copied out before CreateBaseNPC makes a new entity, so nothing after the
    // creation reads through t.
    const lockstep::FPVector2 at = Above(t->Position);
    // A missing NPC row or prototype makes nothing (CreateBaseNPC names it).
    NPC* npc = npcs->CreateBaseNPC(f, Value, Utilities::GetPlayerAveragePilotLevel(f), 0, 0, at, lockstep::FP::Zero, 0);
    if (npc) npc->SetState(f, Sim::NPCState::Creating);
}

// Stops the bots in two steps: each bot's stored input and velocity are cleared, then the system
// that writes the input is disabled. Without the clearing, the player system would go on reading
// the last input stored, and a bot caught walking or firing would carry on.
void CommandDisableAI::Execute(Frame& f) {
    f.FilterWithoutCulling<Player, Character>().Each([&](lockstep::EntityRef, Player* p, Character* c) {
        const std::optional<PlayerRecord> record = GetPlayerConfig(f, *p);
        // Human players pass the filter too. The record tells them apart, and a player without a
        // record is left alone.
        if (!record || !record->IsBot) return;
        p->BotData.Input = Sim::Input{};
        c->Velocity = lockstep::FPVector2{};
    });
    DisableByName(f, FlowSystemNames::AIPlayer);
}

// Switches off the three NPC systems. The NPCs already in the frame are not removed.
void CommandDisableNPC::Execute(Frame& f) {
    DisableByName(f, FlowSystemNames::NPC);
    DisableByName(f, FlowSystemNames::NPCPatrol);
    DisableByName(f, FlowSystemNames::NPCMovement);
}

void CommandCreateItem::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
    // When writing, this is the real number of entries. When reading, the stream overwrites it,
    // and the array is then sized to match before the shared loop below fills it.
    std::int32_t count = static_cast<std::int32_t>(Entries.size());
    s.Serialize(count);
    if (s.Reading()) {
        // A forged count is refused before the array is sized: each entry takes 64 bits.
        if (count < 0 || !s.CanRead(static_cast<std::size_t>(count) * 64))
            throw lockstep::BitStreamError("CommandCreateItem: entry count " + std::to_string(count) + " does not fit the message");
        Entries.resize(static_cast<std::size_t>(count));
    }
    for (Entry& e : Entries) {
        s.Serialize(e.Type);
        s.Serialize(e.Level);
    }
}

void CommandCreateItem::Execute(Frame& f) {
    auto* items = f.Context().Systems().Find<ItemSystem>();
    const auto* t = Target<lockstep::Transform2D>(f, EntityRef);
    if (!items || !t) return;
    const lockstep::FPVector2 at = t->Position;
    const auto n = static_cast<std::int64_t>(Entries.size());
    // A row spaced 2.5 apart, centred 3.0 above the target.
    const lockstep::FP spacing = lockstep::FP::FromRaw(163840), above = lockstep::FP(3);
    for (std::int64_t j = 0; j < n; ++j) {
        const Entry& e = Entries[static_cast<std::size_t>(j)];
        // Subtracting (n - 1) / 2 centres the row on the target: three entries land at x offsets
        // -2.5, 0 and 2.5, two at -1.25 and 1.25, and a single one at 0. With no entries the loop
        // never runs.
        const lockstep::FP x = (lockstep::FP::FromInt64(j) - lockstep::FP::FromInt64(n - 1) / lockstep::FP(2)) * spacing;
        items->CreateItem(f, at, static_cast<Sim::ItemType>(e.Type), e.Level, lockstep::FPVector2{x, above});
    }
}

void CommandCreateAirDropBox::Execute(Frame& f) {
    auto* drops = f.Context().Systems().Find<AirDropSystem>();
    const auto* t = Target<lockstep::Transform2D>(f, EntityRef);
    // The box takes its content from the second phase's queue: without two phases, nothing.
    if (!drops || drops->Rows().size() < 2 || !t || !Target<Character>(f, EntityRef)) return;
    const lockstep::FPVector2 at = Above(t->Position);
    // The argument 1 is the zero-based index of the second phase, which is why at least two rows
    // are required above.
    const lockstep::EntityRef box = drops->CreateDropBoxStock(f, 1);
    if (!f.Exists(box)) return;
    // The private phase number singles this box out, so the state change below, which is addressed
    // by phase, does not reach the boxes of the match's own drops.
    if (AirDropBox* b = f.TryGet<AirDropBox>(box)) b->Phase = kOwnPhase;
    if (auto* bt = f.TryGet<lockstep::Transform2D>(box)) {
        // The box is moved before its state changes, so it is already at its final place when it
        // becomes Dropped.
        bt->Position = at;
        f.MarkMoved(box);
    }
    drops->ChangeDropBoxState(f, Sim::AirDropBoxState::Dropped, kOwnPhase);
    // Out of every phase, so no later landing touches it.
    if (AirDropBox* b = f.TryGet<AirDropBox>(box)) b->Phase = kLandedPhase;
}

void CommandCreateItemCrate::Execute(Frame& f) {
    const auto* t = Target<lockstep::Transform2D>(f, EntityRef);
    if (!t || !Target<Character>(f, EntityRef)) return;
    const auto& table = Tables::ItemCrate();
    const ItemCrateTableRow* row = table ? (*table)[Value] : nullptr;
    if (!row) {
        rk::Log::Error("CommandCreateItemCrate: no ItemCrate row {}, refused", Value);
        return;
    }
    // Six units up, turned by pi (raw 205887); not filled, so it releases nothing.
    ItemCrateSystem::SpawnOnFieldItemCrate(f, t->Position + lockstep::FPVector2{lockstep::FP::Zero, lockstep::FP(6)}, lockstep::FP::FromRaw(205887), *row);
}

void CommandDangerZonePhaseSkip::Execute(Frame& f) {
    // The last phase has no successor to skip to, so it is left running.
    if (DangerZoneSystem::IsLastPhase(f)) return;
    // Only the counter is moved to the end of the phase. The change of phase itself is left to the
    // zone's own system.
    if (DangerZone* zone = f.TryGetSingleton<DangerZone>()) zone->PhaseRateTick = zone->PhaseEndTime;
}

void CommandDangerZoneDisable::Execute(Frame& f) {
    // Works in one direction only: with IsEnable set the command does nothing, so it does not
    // bring back a zone that was disabled earlier.
    if (!IsEnable) DisableByName(f, FlowSystemNames::DangerZone);
}

void CommandKillAll::Execute(Frame& f) {
    f.FilterWithoutCulling<Player, Character>().Each([&](lockstep::EntityRef e, Player*, Character* c) {
        // Each victim is passed as its own attacker, so the spared entity is not credited with the
        // damage. If ExceptEntityRef matches no character, everyone is hit.
        if (e != ExceptEntityRef) OnDamaged(f, *c, e, 9999999, Sim::SkillType::Unknown);
    });
}

void CommandTeleport::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
    s.Serialize(Position);
}

void CommandTeleport::Execute(Frame& f) {
    auto* t = Target<lockstep::Transform2D>(f, EntityRef);
    if (!t) return;
    // A point outside the map's rectangle would put the target where nothing can reach it.
    if (OutsideMap(f, Position)) {
        rk::Log::Error("CommandTeleport: ({}, {}) lies outside the map, refused", Position.X.ToString(), Position.Y.ToString());
        return;
    }
    t->Position = Position;
    // Position is written straight into the transform, so the frame has to be told of the move
    // afterwards. The other commands here that place an existing entity do the same.
    f.MarkMoved(EntityRef);
}

void CommandCreateAI::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
    s.Serialize(PilotType);
    s.Serialize(RobotType);
    s.Serialize(Team);
    s.Serialize(PilotSkill1Enabled);
    s.Serialize(PilotSkill2Enabled);
    s.Serialize(RobotSkill1Enabled);
    s.Serialize(RobotSkill2Enabled);
    s.Serialize(RotationEnabled);
    s.Serialize(MoveType);
}

// Adds a bot in three stages: a player record is stored in the frame, a player is made from the
// record's index, and the new entity is then adjusted to the command's switches. Pilot and robot
// rows are checked first, so an unknown type leaves no record behind.
void CommandCreateAI::Execute(Frame& f) {
    const auto* t = Target<lockstep::Transform2D>(f, EntityRef);
    if (!t) return;
    const lockstep::FPVector2 start = Above(t->Position);
    const auto pilot = static_cast<Sim::PilotType>(PilotType);
    const auto robot = static_cast<Sim::RobotType>(RobotType);
    const auto& pilots = Tables::Pilot();
    const auto& robots = Tables::Robot();
    if (!pilots || !(*pilots)[PilotType] || !robots || !(*robots)[RobotType]) {
        rk::Log::Error("CommandCreateAI: pilot {} or robot {} has no row, refused", PilotType, RobotType);
        return;
    }
    RuntimeConfig::Player record;
    record.UID = -1;
    record.Name = "[" + rk::EnumToString(pilot) + "/" + rk::EnumToString(robot) + "]";
    record.PilotType = pilot;
    record.RobotType = robot;
    record.StartPosition = start;
    record.IsBot = true;
    record.Team = Team;
    // The record lives in the frame (never in the runtime configuration, which a tick must not
    // change): re-simulation and snapshots carry it.
    const std::int32_t index = AddPlayerRecord(f, record);
    if (index < 0) {
        // Tells the two causes of a negative index apart for the log only. Nothing has been added
        // in either case.
        if (PlayerRecordCount(f) >= Sim::Input::MAX_COUNT) {
            rk::Log::Error("CommandCreateAI: {} not added: a match holds at most {} players", *record.Name, Sim::Input::MAX_COUNT);
        } else {
            rk::Log::Error("CommandCreateAI: {} not added: the frame has no free entity for its record", *record.Name);
        }
        return;
    }
    Player* p = PlayerSystem::CreateBasePlayer(f, index);
    if (!p) {
        // No player was made from the record (CreateBasePlayer logged why): take it back, so it
        // neither counts toward the players' limit nor makes a player on a later respawn.
        RemoveLastPlayerRecord(f, index);
        // The index is that of the record added above, and no other record is added in between, so
        // removing the last one takes back exactly this one.
        rk::Log::Error("CommandCreateAI: {} not added: no player could be made from its record", *record.Name);
        return;
    }
    const lockstep::EntityRef bot = p->EntityRef;
    rk::Log::Info("CommandCreateAI: {} added as player {} ({})", *record.Name, index, bot.ToString());
    // The slots are emptied after the player has been made, since the player to change does not
    // exist before that. Id 0 stands for an empty slot here.
    if (!PilotSkill1Enabled) SetID(f, p->PilotSkill1, 0);
    if (!PilotSkill2Enabled) SetID(f, p->PilotSkill2, 0);
    if (!RobotSkill1Enabled) SetID(f, p->RobotSkill1, 0);
    if (!RobotSkill2Enabled) SetID(f, p->RobotSkill2, 0);
    if (Character* c = f.TryGet<Character>(bot)) {
        // MoveType 0 pins the bot by taking its speed, 1 leaves its movement as created, and 2 to
        // 4 choose a patrol line below.
        if (MoveType == 0) c->MoveSpeed = lockstep::FP::Zero;
        if (!RotationEnabled) c->RotationLock = true;
    }
    if (auto* bt = f.TryGet<lockstep::Transform2D>(bot)) {
        bt->Rotation = kPi;
        f.MarkMoved(bot);
    }
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    if (!ai || MoveType < 2) return;
    ai->PatrolIndex = 1;
    const lockstep::FPVector2 left{lockstep::FP(-1), lockstep::FP::Zero}, right{lockstep::FP(1), lockstep::FP::Zero};
    const lockstep::FPVector2 up{lockstep::FP::Zero, lockstep::FP(1)}, down{lockstep::FP::Zero, lockstep::FP(-1)};
    const auto patrol = [&](lockstep::FPVector2 a, lockstep::FPVector2 b) {
        // Patrol points are absolute map positions measured from the start point, so they stay put
        // while the bot walks between them.
        ai->PatrolPosition1 = NullableFPVector2(start + a);
        ai->PatrolPosition2 = NullableFPVector2(start + b);
    };
    // From a start of (10, 20), type 2 runs between (2, 20) and (18, 20), type 3 between (10, 28)
    // and (10, 12), and type 4 between (5, 15) and (15, 25).
    if (MoveType == 2) patrol(left * lockstep::FP(8), right * lockstep::FP(8));
    else if (MoveType == 3) patrol(up * lockstep::FP(8), down * lockstep::FP(8));
    else if (MoveType == 4) patrol((down + left) * lockstep::FP(5), (right + up) * lockstep::FP(5));
}

// Value selects one of the two marker components. Any other number changes nothing, and the detach
// command below mirrors the same mapping, so a new marker has to be added to both.
void CommandAttachComponent::Execute(Frame& f) {
    if (!f.Exists(EntityRef)) return;
    if (Value == static_cast<std::int32_t>(CheatSystem::Components::IgnoreCount))
        f.Add(EntityRef, CheatIgnoreCount{});
    else if (Value == static_cast<std::int32_t>(CheatSystem::Components::ZeroCooldown))
        f.Add(EntityRef, CheatZeroCooldown{});
}

void CommandDetachComponent::Execute(Frame& f) {
    if (!f.Exists(EntityRef)) return;
    if (Value == static_cast<std::int32_t>(CheatSystem::Components::IgnoreCount))
        f.Remove<CheatIgnoreCount>(EntityRef);
    else if (Value == static_cast<std::int32_t>(CheatSystem::Components::ZeroCooldown))
        f.Remove<CheatZeroCooldown>(EntityRef);
}

void CommandToggleInvincible::Execute(Frame& f) {
    Character* c = Target<Character>(f, EntityRef);
    if (!c) return;  // no character: nothing to toggle
    CharacterBuff* buff = nullptr;
    // The choice depends on the buff the character has at execution, not on anything the sender
    // states, so two of these commands in a row cancel each other out.
    if (TryGetBuff(f, *c, Sim::CharacterBuffType::Invincible, buff))
        RemoveBuff(f, *c, Sim::CharacterBuffType::Invincible);
    else
        AddBuff(f, *c, Sim::CharacterBuffType::Invincible, EntityRef, NullableFP{}, lockstep::FP::Zero, -1, 0, 0);
}

void CommandCreateNPCImmediately::Execute(Frame& f) {
    // A frame without a camp manager gets one here, with its camp list allocated from the frame
    // before the component is added.
    NPCCampManager* manager = f.TryGetSingleton<NPCCampManager>();
    if (!manager) {
        const lockstep::EntityRef e = f.Create();
        if (!f.Exists(e)) return;
        NPCCampManager made;
        made.activeNPCCampsPtr = f.AllocateList<lockstep::EntityRef>(8);
        f.Add(e, made);
        // Fetched again because made is only a local value. The writes below have to reach the
        // component held by the frame.
        manager = f.TryGetSingleton<NPCCampManager>();
        if (!manager) return;
    }
    manager->NPCSpawnPhase = Sim::NPCSpawnPhases::Alerted;
    manager->NPCSpawnPhaseTime = NPCSystem::CreateEffectTime;
}
void CommandSkipOpening::Execute(Frame& f) {
    // Acts in Ready_1 alone, so a command that arrives later does not disturb the clock of another
    // game state.
    if (f.Global()->GameState == Sim::GameState::Ready_1) f.Global()->GameStateTime = Consts::Ready_1_Time;
}
void CommandFastAirDrop::Execute(Frame& f) {
    // Both times are written together so that the notice time stays below the drop time: 5 against
    // 10 here, 3 against 8 in the next command.
    f.Global()->AirDropPhase.DropTime = lockstep::FP(10);
    f.Global()->AirDropPhase.NoticeTime = lockstep::FP(5);
}
void CommandFastGrimoireDrop::Execute(Frame& f) {
    f.Global()->GrimoirePhase.DropTime = lockstep::FP(8);
    f.Global()->GrimoirePhase.NoticeTime = lockstep::FP(3);
}
void CommandNPCToDummy::Execute(Frame& f) {
    // The transform and the path-finder are not used in the body. They narrow the filter to NPCs
    // that have both. NPCs created later are not affected.
    f.FilterWithoutCulling<NPC, Character, Health, lockstep::Transform2D, lockstep::NavMeshPathfinder>().Each(
        [&](lockstep::EntityRef, NPC* npc, Character* c, Health* h, lockstep::Transform2D*, lockstep::NavMeshPathfinder*) {
            SetID(f, npc->Skill1, 0);
            SetID(f, npc->Skill2, 0);
            SetID(f, npc->Skill3, 0);
            // Sets the maximum along with the current value, so every dummy ends at full health
            // whatever it had before.
            h->Current = h->Max = 2000;
            c->MoveSpeed = lockstep::FP::Zero;
        });
}
void CommandSettingGameTest::Execute(Frame& f) {
    // The spawn phase is cleared before the dummies are placed. Without a manager there is no
    // phase to clear, and the dummies are still made.
    if (NPCCampManager* manager = f.TryGetSingleton<NPCCampManager>()) manager->NPCSpawnPhase = Sim::NPCSpawnPhases::None;
    const std::int32_t level = Utilities::GetPlayerAveragePilotLevel(f);
    lockstep::EntityRef made;
    // Without the NPC system (or a row) no dummy is made; CreateDummyNPC says why.
    ExperienceSystem::CreateDummyNPC(f, 3, level, lockstep::FPVector2{lockstep::FP(-25), lockstep::FP(25)}, kPi, made);
    // Nine dummies in a grid 4 units apart: x is 22, 26 and 30, and y is 20, 24 and 28 for each x.
    // The reference in made is overwritten by each call and not read here.
    for (std::int32_t i = 0; i < 3; ++i)
        for (std::int32_t y : {20, 24, 28})
            ExperienceSystem::CreateDummyNPC(f, 9001, level, lockstep::FPVector2{lockstep::FP(22 + 4 * i), lockstep::FP(y)}, kPi, made);
}

// Each command is registered under the exact name of its type. Machines that share a lockstep
// match need the same registrations in the same sequence, so a new command has to be added for all
// of them alike.
void RegisterCheatCommands(lockstep::CommandRegistry& r) {
    r.Register<CommandPilotSkillAdd>("CommandPilotSkillAdd");
    r.Register<CommandPilotSkillReset>("CommandPilotSkillReset");
    r.Register<CommandRobotPowerAdd>("CommandRobotPowerAdd");
    r.Register<CommandRobotPowerReset>("CommandRobotPowerReset");
    r.Register<CommandSetSkillGrade>("CommandSetSkillGrade");
    r.Register<CommandHealKitAdd>("CommandHealKitAdd");
    r.Register<CommandSetShieldLevel>("CommandSetShieldLevel");
    r.Register<CommandShieldRecovery>("CommandShieldRecovery");
    r.Register<CommandPerformHeal>("CommandPerformHeal");
    r.Register<CommandPerformDamage>("CommandPerformDamage");
    r.Register<CommandPerformSkillAction>("CommandPerformSkillAction");
    r.Register<CommandPerformSkillEvent>("CommandPerformSkillEvent");
    r.Register<CommandMultiplySpeed>("CommandMultiplySpeed");
    r.Register<CommandCreateNPC>("CommandCreateNPC");
    r.Register<CommandDisableAI>("CommandDisableAI");
    r.Register<CommandDisableNPC>("CommandDisableNPC");
    r.Register<CommandCreateItem>("CommandCreateItem");
    r.Register<CommandCreateAirDropBox>("CommandCreateAirDropBox");
    r.Register<CommandCreateItemCrate>("CommandCreateItemCrate");
    r.Register<CommandDangerZonePhaseSkip>("CommandDangerZonePhaseSkip");
    r.Register<CommandDangerZoneDisable>("CommandDangerZoneDisable");
    r.Register<CommandKillAll>("CommandKillAll");
    r.Register<CommandTeleport>("CommandTeleport");
    r.Register<CommandCreateAI>("CommandCreateAI");
    r.Register<CommandAttachComponent>("CommandAttachComponent");
    r.Register<CommandDetachComponent>("CommandDetachComponent");
    r.Register<CommandToggleInvincible>("CommandToggleInvincible");
    r.Register<CommandCreateNPCImmediately>("CommandCreateNPCImmediately");
    r.Register<CommandSkipOpening>("CommandSkipOpening");
    r.Register<CommandFastAirDrop>("CommandFastAirDrop");
    r.Register<CommandFastGrimoireDrop>("CommandFastGrimoireDrop");
    r.Register<CommandNPCToDummy>("CommandNPCToDummy");
    r.Register<CommandSettingGameTest>("CommandSettingGameTest");
}

}  // namespace Sim::Flow
