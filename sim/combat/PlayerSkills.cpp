// A player's skill slots, input and skill use (PlayerSkills.h).
#include "sim/combat/PlayerSkills.h"

#include <algorithm>

#include "platform/lockstep/Physics2D.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Frame.h"
#include "sim/model/FrameInput.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "tables/SkillTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::HeapList;

namespace {

// Every entry of the character's list whose type has a behaviour, last to first, valid or not;
// the list and the entry are taken again by identity after each call.
void BuffsOnSkillFired(Frame& f, EntityRef owner, const ::SkillTableRow* row, Sim::FireState fireState) {
    Character* c = f.TryGet<Character>(owner);
    HeapList<CharacterBuff> buffs;
    if (!c || !f.TryResolveList(c->BuffsPtr, buffs)) return;
    for (std::int32_t i = buffs.Count() - 1; i >= 0;) {
        CharacterBuff* buff = buffs.GetPointer(i);
        // Unlike EnterBattleState's walk, this one does not ask for a valid entry or a table row;
        // a behaviour for the type is enough.
        const Buff* behaviour = buff ? Buff::Get(buff->Type) : nullptr;
        if (!behaviour) {
            --i;
            continue;
        }
        // OnSkillFired may change the list or end the character, so the position is kept by
        // identity and both are resolved again before going on.
        const BuffEntryRef ref(f, *c, i);
        behaviour->OnSkillFired(f, *buff, *c, row, fireState);
        c = ref.Owner(f);
        if (!c || !ref.TryGetList(f, buffs)) return;
        // The cap covers a list that shrank: Index() 4 with 2 entries left continues at 1, the
        // last remaining entry.
        i = std::min(ref.Index(), buffs.Count()) - 1;
    }
}

}  // namespace

// ---- slot access ----

CharacterSkill* GetCharacterSkill(Player& player, Sim::SkillType skillType) {
    switch (skillType) {
        case Sim::SkillType::RobotPassive: return &player.RobotPassive;
        case Sim::SkillType::PilotPassive: return &player.PilotPassive;
        case Sim::SkillType::RobotSkill1: return &player.RobotSkill1;
        case Sim::SkillType::RobotSkill2: return &player.RobotSkill2;
        case Sim::SkillType::PilotSkill1: return &player.PilotSkill1;
        case Sim::SkillType::PilotSkill2: return &player.PilotSkill2;
        default: return nullptr;
    }
}

CharacterSkill* GetCharacterSkill(Player& player, Sim::FireState fireState) {
    Sim::PlayerEventType eventType{};
    return GetCharacterSkill(player, fireState, eventType);
}

CharacterSkill* GetCharacterSkill(Player& player, Sim::FireState fireState, Sim::PlayerEventType& eventType) {
    // Gives the output a defined value on every path. 0 is also RobotSkill1's event, so callers
    // must test the returned pointer, not the event.
    eventType = static_cast<Sim::PlayerEventType>(0);
    switch (fireState) {
        case Sim::FireState::RobotSkill1: eventType = Sim::PlayerEventType::RobotSkill1; return &player.RobotSkill1;
        case Sim::FireState::RobotSkill2: eventType = Sim::PlayerEventType::RobotSkill2; return &player.RobotSkill2;
        case Sim::FireState::PilotSkill1: eventType = Sim::PlayerEventType::PilotSkill1; return &player.PilotSkill1;
        case Sim::FireState::PilotSkill2: eventType = Sim::PlayerEventType::PilotSkill2; return &player.PilotSkill2;
        default: return nullptr;
    }
}

// ---- readiness and aiming hints ----

namespace {
// The slot of a fireable fire state, read only.
const CharacterSkill* SlotOf(const Player& player, Sim::FireState fireState) {
    // The cast only lets the lookup be shared: it takes a member's address and writes nothing, and
    // the result goes back as const.
    return GetCharacterSkill(const_cast<Player&>(player), fireState);
}
}  // namespace

bool IsReadyAny(const Player& player) {
    return player.RobotSkill1.IsReady() || player.RobotSkill2.IsReady() || player.PilotSkill1.IsReady() || player.PilotSkill2.IsReady();
}

bool AllowAimingMotion(const Frame& f, const Player& player, Sim::FireState fireState) {
    const CharacterSkill* slot = SlotOf(player, fireState);
    // The player system clears IsAiming and AimingFireState each tick before it reads the input,
    // so both describe the latest updated tick, not an older hold.
    if (!slot || !player.IsAiming.Value || player.AimingFireState != fireState || !slot->IsReady() || slot->AimingPivotEntity.IsValid()) return false;
    const Character* character = f.TryGet<Character>(player.EntityRef);
    return !character || !IsSkillPlaying(*character);
}

bool AllowChargingMotion(const Player& player, Sim::FireState fireState) {
    const CharacterSkill* slot = SlotOf(player, fireState);
    // AimingTime is 0 on the first held tick and after a tick in which the slot was not ready, so
    // charging shows only once time has built up.
    return slot && player.AimingEventType == Sim::AimingEventType::Aiming && player.AimingFireState == fireState &&
           player.AimingTime > lockstep::FP::Zero && slot->IsReady();
}

// ---- input ----

bool HasNoPlayerRef(const Frame& f, const Player& player) {
    const std::int32_t slots = std::min(f.Context().Settings().PlayerCount, Sim::Input::MAX_COUNT);
    return !player.PlayerRef.IsValidSlot(slots);
}

Sim::Input GetInput(Frame& f, const Player& player) {
    // The order matters: an unbound PlayerRef such as -1 is caught first and is never passed to
    // IsPlayerPresent.
    if (HasNoPlayerRef(f, player) || !f.IsPlayerPresent(player.PlayerRef)) return player.BotData.Input;
    const std::optional<PlayerRecord> record = GetPlayerConfig(f, player);
    // A bot's record wins even when a present slot is bound to the player.
    if (record && record->IsBot) return player.BotData.Input;
    return *Sim::GetPlayerInput(f, player.PlayerRef.Value);
}

// ---- firing ----

void UseSkill(Frame& f, Player& player, Sim::FireState fireState) {
    // Kept by value, because the hooks below may remove the player or its character and everything
    // is looked up again through it.
    const EntityRef entity = player.EntityRef;
    Sim::PlayerEventType eventType{};
    CharacterSkill* slot = GetCharacterSkill(player, Sim::FireStateSlot(fireState), eventType);
    Character* character = f.TryGet<Character>(entity);
    const lockstep::Transform2D* transform = f.TryGet<lockstep::Transform2D>(entity);
    // Every refusal comes before the charge is spent, so a rejected call leaves the slot as it
    // was.
    if (!slot || !character || !transform || !slot->IsReady()) return;
    if (slot->UseCount && slot->Count < 1) return;
    const ::SkillTableRow* row = GetRow(*slot);
    if (!row) return;
    // Spent before the hooks run, so OnSkillFired of robot, pilot and buffs already sees the
    // lowered count.
    if (slot->UseCount) slot->Count = static_cast<std::int16_t>(slot->Count - 1);

    const Sim::Input input = GetInput(f, player);
    // Under RotationLock the shot follows the body, whatever direction the stick gives.
    const FP angle = character->RotationLock ? transform->Rotation : input.FireAngle();
    FP distance = player.AimingDistance;
    // PlayerSystem::UpdatePlayer sets AimingDistance just before it calls this step; a distance of
    // 0 is passed on without the wall check.
    if (distance > FP::Zero) distance = GetAimingDistance(f, *slot, transform->Position, angle, distance);

    const Sim::FireState fired = Sim::FireStateSlot(fireState);
    // Side 0 is the robot, side 1 the pilot. Both components are fetched anew each time, because
    // the robot's hook may have removed them; then the buffs, EnterSkill and the event are skipped
    // too.
    for (int side = 0; side < 2; ++side) {
        Character* c = f.TryGet<Character>(entity);
        Player* p = f.TryGet<Player>(entity);
        if (!c || !p) return;
        if (side == 0) Robots::Get(p->RobotType).OnSkillFired(f, *c, *p, fired);
        else Pilots::Get(p->PilotType).OnSkillFired(f, *c, *p, fired);
    }
    BuffsOnSkillFired(f, entity, row, fired);

    character = f.TryGet<Character>(entity);
    Player* p = f.TryGet<Player>(entity);
    // The slot lies inside the Player component, so the earlier pointer cannot be relied on after
    // the hooks.
    slot = p ? GetCharacterSkill(*p, fired) : nullptr;
    if (!character || !slot) return;
    EnterSkill(f, *character, *slot, angle, distance);
    transform = f.TryGet<lockstep::Transform2D>(entity);
    // The event carries the character's CurrentSkillAngle as it stands after EnterSkill, not the
    // local angle. Without a transform its position is the origin.
    f.Events().PlayerEvent(character->EntityRef, eventType, transform ? transform->Position : lockstep::FPVector2{},
                           character->CurrentSkillAngle);
}

}  // namespace Sim
