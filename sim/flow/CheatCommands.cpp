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
#include "sim/flow/ItemSystems.h"
#include "sim/flow/NPCSystems.h"
#include "sim/flow/SystemNames.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/model/Consts.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace Sim::Flow {

namespace {

template <typename T>
T* Target(Frame& f, lockstep::EntityRef e) {
    return f.Exists(e) ? f.TryGet<T>(e) : nullptr;
}

// Max × percent / 100 in 64 bits, clamped to the 32-bit range.
std::int32_t PercentOf(std::int32_t max, std::int32_t percent) {
    const std::int64_t v = static_cast<std::int64_t>(max) * percent / 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void NotHere(const char* command) { rk::Log::Warning("{} does nothing in this build: the system it needs is not part of it", command); }

void DisableByName(Frame& f, std::string_view name) {
    const std::int32_t i = f.Context().Systems().IndexOfName(name);
    if (i >= 0) f.SystemDisable(i);
}

}  // namespace

void CommandPilotSkillAdd::Execute(Frame& f) {
    if (Player* p = Target<Player>(f, EntityRef)) p->SkillPoints = 8;
}

void CommandPilotSkillReset::Execute(Frame& f) {
    Player* p = Target<Player>(f, EntityRef);
    if (!p) return;
    p->SkillPoints = 0;
    SetGrade(f, p->PilotSkill1, 0);
    SetGrade(f, p->PilotSkill2, 0);
}

void CommandRobotPowerAdd::Execute(Frame& f) {
    if (Player* p = Target<Player>(f, EntityRef)) SetGrade(f, p->RobotSkill1, (p->RobotSkill1.Grade % 4) + 1);
}

void CommandRobotPowerReset::Execute(Frame& f) {
    if (Player* p = Target<Player>(f, EntityRef)) SetGrade(f, p->RobotSkill1, 0);
}

void CommandSetSkillGrade::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
    s.Serialize(SkillType);
    s.Serialize(Grade);
}

void CommandSetSkillGrade::Execute(Frame& f) {
    Player* p = Target<Player>(f, EntityRef);
    if (!p) return;
    if (CharacterSkill* skill = GetCharacterSkill(*p, static_cast<Sim::SkillType>(SkillType))) SetGrade(f, *skill, Grade);
}

void CommandHealKitAdd::Execute(Frame& f) {
    Player* p = Target<Player>(f, EntityRef);
    if (!p || Value <= 0) return;
    // The count is 16-bit: stop at its maximum rather than wrap.
    for (std::int32_t i = 0; i < Value && p->HealKitCount < std::numeric_limits<std::int16_t>::max(); ++i) OnGetItem(f, *p, Sim::ItemType::HealKit, 0);
}

void CommandSetShieldLevel::Execute(Frame& f) {
    Player* p = Target<Player>(f, EntityRef);
    if (!p) return;
    if (Value < 1 || Value > 4) {
        rk::Log::Error("CommandSetShieldLevel: shield level {} is not 1 to 4, refused", Value);
        return;
    }
    p->ShieldLevel = 0;
    OnGetItem(f, *p, Sim::ItemType::Shield, Value);
}

void CommandShieldRecovery::Execute(Frame& f) {
    if (Player* p = Target<Player>(f, EntityRef)) p->Shield = p->MaxShield;
}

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
    OnDamaged(f, *c, EntityRef, PercentOf(h->Max, Value), Sim::SkillType::Unknown);
}

void CommandPerformSkillAction::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
    s.Serialize(EventType);
    s.Serialize(Duration);
}

void CommandPerformSkillAction::Execute(Frame&) { NotHere("CommandPerformSkillAction"); }

void CommandPerformSkillEvent::Execute(Frame&) { NotHere("CommandPerformSkillEvent"); }

void CommandMultiplySpeed::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
    s.Serialize(Multiplier);
}

void CommandMultiplySpeed::Execute(Frame& f) {
    if (Character* c = Target<Character>(f, EntityRef)) c->MoveSpeed *= Multiplier;
}

void CommandCreateNPC::Execute(Frame&) { NotHere("CommandCreateNPC"); }

void CommandDisableAI::Execute(Frame& f) {
    f.FilterWithoutCulling<Player, Character>().Each([&](lockstep::EntityRef, Player* p, Character* c) {
        const RuntimeConfig::Player* record = GetPlayerConfig(f, *p);
        if (!record || !record->IsBot) return;
        p->BotData.Input = Sim::Input{};
        c->Velocity = lockstep::FPVector2{};
    });
    DisableByName(f, FlowSystemNames::AIPlayer);
}

void CommandDisableNPC::Execute(Frame& f) {
    DisableByName(f, FlowSystemNames::NPC);
    DisableByName(f, FlowSystemNames::NPCPatrol);
    DisableByName(f, FlowSystemNames::NPCMovement);
}

void CommandCreateItem::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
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
        const lockstep::FP x = (lockstep::FP::FromInt64(j) - lockstep::FP::FromInt64(n - 1) / lockstep::FP(2)) * spacing;
        items->CreateItem(f, at, static_cast<Sim::ItemType>(e.Type), e.Level, lockstep::FPVector2{x, above});
    }
}

void CommandCreateAirDropBox::Execute(Frame&) { NotHere("CommandCreateAirDropBox"); }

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
    if (DangerZoneSystem::IsLastPhase(f)) return;
    if (DangerZone* zone = f.TryGetSingleton<DangerZone>()) zone->PhaseRateTick = zone->PhaseEndTime;
}

void CommandDangerZoneDisable::Execute(Frame& f) {
    if (!IsEnable) DisableByName(f, FlowSystemNames::DangerZone);
}

void CommandKillAll::Execute(Frame& f) {
    f.FilterWithoutCulling<Player, Character>().Each([&](lockstep::EntityRef e, Player*, Character* c) {
        if (e != ExceptEntityRef) OnDamaged(f, *c, e, 9999999, Sim::SkillType::Unknown);
    });
}

void CommandTeleport::Serialize(lockstep::BitStream& s) {
    s.Serialize(EntityRef);
    s.Serialize(Position);
}

void CommandTeleport::Execute(Frame& f) {
    if (auto* t = Target<lockstep::Transform2D>(f, EntityRef)) t->Position = Position;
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

void CommandCreateAI::Execute(Frame&) { NotHere("CommandCreateAI"); }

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
    if (TryGetBuff(f, *c, Sim::CharacterBuffType::Invincible, buff))
        RemoveBuff(f, *c, Sim::CharacterBuffType::Invincible);
    else
        AddBuff(f, *c, Sim::CharacterBuffType::Invincible, EntityRef, NullableFP{}, lockstep::FP::Zero, -1, 0, 0);
}

void CommandCreateNPCImmediately::Execute(Frame& f) {
    NPCCampManager* manager = f.TryGetSingleton<NPCCampManager>();
    if (!manager) {
        const lockstep::EntityRef e = f.Create();
        if (!f.Exists(e)) return;
        NPCCampManager made;
        made.activeNPCCampsPtr = f.AllocateList<lockstep::EntityRef>(8);
        f.Add(e, made);
        manager = f.TryGetSingleton<NPCCampManager>();
        if (!manager) return;
    }
    manager->NPCSpawnPhase = Sim::NPCSpawnPhases::Alerted;
    manager->NPCSpawnPhaseTime = NPCSystem::CreateEffectTime;
}
void CommandSkipOpening::Execute(Frame& f) {
    if (f.Global()->GameState == Sim::GameState::Ready_1) f.Global()->GameStateTime = Consts::Ready_1_Time;
}
void CommandFastAirDrop::Execute(Frame& f) {
    f.Global()->AirDropPhase.DropTime = lockstep::FP(10);
    f.Global()->AirDropPhase.NoticeTime = lockstep::FP(5);
}
void CommandFastGrimoireDrop::Execute(Frame& f) {
    f.Global()->GrimoirePhase.DropTime = lockstep::FP(8);
    f.Global()->GrimoirePhase.NoticeTime = lockstep::FP(3);
}
void CommandNPCToDummy::Execute(Frame& f) {
    f.FilterWithoutCulling<NPC, Character, Health, lockstep::Transform2D, lockstep::NavMeshPathfinder>().Each(
        [&](lockstep::EntityRef, NPC* npc, Character* c, Health* h, lockstep::Transform2D*, lockstep::NavMeshPathfinder*) {
            SetID(f, npc->Skill1, 0);
            SetID(f, npc->Skill2, 0);
            SetID(f, npc->Skill3, 0);
            h->Current = h->Max = 2000;
            c->MoveSpeed = lockstep::FP::Zero;
        });
}
void CommandSettingGameTest::Execute(Frame&) { NotHere("CommandSettingGameTest"); }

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
