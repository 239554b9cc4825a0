// The squad rules: knockdown and revive (SquadSystem.h).
#include "sim/combat/SquadSystem.h"

#include <cstdint>
#include <limits>

#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/Configs.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/PlayerGrowth.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::HeapList;
using BT = Sim::CharacterBuffType;
using State = Sim::PlayerBattleState;

namespace {

constexpr std::int32_t kAppearBegin = 151;     // Common_Appear01_Begin
constexpr std::int32_t kKnockdownBegin = 235;  // Common_Knockdown_Begin
constexpr const char* kKnockdownSound = "Game/sfx_knockdown_1";

}  // namespace

void SquadSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    f.Filter<Character, Player>().Each([&](EntityRef e, Character* character, Player* player) { UpdateEntity(f, e, *character, *player); });
}

void SquadSystem::UpdateEntity(Frame& f, EntityRef e, Character& characterIn, Player& playerIn) {
    const FP dt = f.DeltaTime();
    Character* character = &characterIn;
    Player* player = &playerIn;
    // Calls that change state or deal damage may remove components or the entity itself, so both
    // pointers are taken again by entity; false ends this entity's tick.
    const auto retake = [&] {
        character = f.TryGet<Character>(e);
        player = f.TryGet<Player>(e);
        return character && player;
    };

    // 1. Nobody of the team stands: the whole team falls.
    if (!character->IsDead && !CanBattleAllTeamMembers(f, *player, true)) {
        // Comes before the state switch, so that a team with nobody left to fight neither drains
        // nor revives first. A character already dead skips it.
        ForceDead(f, *player);
        if (!retake()) return;
    }

    // 2. By state.
    switch (player->BattleData.State) {
        // Speed and locks are written again on each tick of the knockdown, so a value set
        // elsewhere lasts until the next tick at most; OnExitBattleState undoes them.
        case State::Knockdown: {
            character->MoveSpeed = Consts::KnockdownMoveSpeed;
            character->LootingLock = true;
            character->HealKitLock = true;
            bool success = false;
            // Drain and revival exclude each other within a tick: with a reviver near, no hit
            // points are lost. success counts only together with a true result, so a full gauge
            // without a reviver does not revive.
            if (!IsResurrecting(f, *character, *player, player->BattleData, success)) {
                UpdateKnockdownHP(f, *character, *player, player->BattleData);
            } else if (success) {
                EnterBattleState(f, *player, State::Normal);
            }
            // The drain may have killed the character and the revival has changed its state; the
            // time step below needs a live player pointer.
            if (!retake()) return;
            break;
        }
        // Looting and heal kits are already locked here, but the move speed is left as it is until
        // the knockdown.
        case State::PreKnockdown:
            character->LootingLock = true;
            character->HealKitLock = true;
            break;
        default: break;
    }

    // 3. The state's time.
    BattleData& data = player->BattleData;
    // Runs after the state switch, so a time set by a state entered above already loses this
    // tick's dt. A remainder of exactly 0 counts as run out.
    if (data.StateTime.HasValue()) {
        data.StateTime.Value -= dt;
        if (data.StateTime.Value.RawValue <= 0) {
            // Cleared before the handler, so that a time set for the next state is not wiped
            // afterwards.
            data.StateTime.Clear();
            OnBattleStateTimeOut(f, *player, data);
        }
    }
}

bool SquadSystem::IsResurrecting(Frame& f, const Character& character, Player& player, BattleData& battleData, bool& success) {
    (void)player;
    const FP dt = f.DeltaTime();
    Sim::Team* team = nullptr;
    if (!TryGetTeam(f, character, team)) {
        // Without a team the gauge neither rises nor falls, and the false result makes the caller
        // run the drain.
        battleData.ResurrectionValue = lockstep::FPMath::Clamp(battleData.ResurrectionValue, FP::Zero, FP(100));
        success = battleData.ResurrectionValue >= FP(100);
        return false;
    }
    bool reviving = false;
    // If the character has no transform or the member list does not resolve, nobody is near and
    // the gauge falls.
    const lockstep::Transform2D* own = std::as_const(f).TryGet<lockstep::Transform2D>(character.EntityRef);
    HeapList<EntityRef> members;
    if (own && f.TryResolveList(team->EntitiesPtr, members)) {
        const FPVector2 p = own->Position;
        for (std::int32_t i = 0; i < members.Count(); ++i) {
            const EntityRef m = members[i];
            if (m == character.EntityRef) continue;
            // A teammate who is down cannot revive. A member without a Player component is not
            // ruled out by this test.
            if (const Player* other = std::as_const(f).TryGet<Player>(m); other && other->BattleData.State != State::Normal) continue;
            const lockstep::Transform2D* t = std::as_const(f).TryGet<lockstep::Transform2D>(m);
            if (!t) continue;
            if (FPVector2::Distance(t->Position, p) < kReviveDistance) {
                reviving = true;
                // One reviver is enough, since further ones do not speed up the gauge.
                break;
            }
        }
    }
    // At 20 a second an empty gauge fills in 5 seconds. If the reviver leaves after 2 seconds, at
    // 40, it takes about 1.1 seconds at 35 a second to empty, and progress made before that is
    // kept for a returning teammate.
    if (reviving)
        battleData.ResurrectionValue += dt * Consts::ResurrectionIncreaseValuePerSec;
    else
        battleData.ResurrectionValue -= dt * Consts::ResurrectionDecreaseValuePerSec;
    // Clamped before the test, so an overshoot such as 100.4 becomes exactly 100 and succeeds.
    battleData.ResurrectionValue = lockstep::FPMath::Clamp(battleData.ResurrectionValue, FP::Zero, FP(100));
    success = battleData.ResurrectionValue >= FP(100);
    return reviving;
}

void SquadSystem::UpdateKnockdownHP(Frame& f, Character& character, Player& player, BattleData& battleData) {
    // The damage scales with the full knockdown hit points, not with what is left, so each drain
    // costs the same.
    const std::int32_t k = GetKnockdownHitPoint(player);
    // Called only on ticks without a reviver, so SubTime pauses during a revival attempt and then
    // goes on from where it stood.
    battleData.SubTime += f.DeltaTime();
    if (battleData.SubTime < FP::One) return;
    // With ticks of 0.3 seconds, for instance, damage falls at 1.2 and 2.4 seconds, not at 1.2 and
    // 2.1.
    battleData.SubTime = FP::Zero;  // the excess is dropped
    // Rounded up so that a small share still costs a point: 1.5 becomes 2, and 0.2 becomes 1.
    const FP damage = lockstep::FPMath::Ceil(Configs::Get("KHP_Damage") * FP(k));
    OnDamaged(f, character, EntityRef::None, damage.AsInt(), Sim::SkillType::Unknown);
}

void SquadSystem::OnBattleStateTimeOut(Frame& f, Player& player, BattleData& battleData) {
    // For other states the expired time is cleared by the caller and nothing more happens.
    if (battleData.State == State::PreKnockdown) EnterBattleState(f, player, State::Knockdown);
}

void SquadSystem::OnEnterBattleState(Frame& f, EntityRef entity, State state, Character* character, Player* player) {
    if (!character || !player) return;
    // The branch follows the state stored in the player; the state parameter goes to the buff
    // rules and is tested in the default branch.
    switch (player->BattleData.State) {
        case State::Normal: {
            SetBuffsOnBattleState(f, *character, state);
            Utilities::CreateEffect(f, kAppearBegin, entity, {}, FP::Zero, FP::Zero, entity, false, true);
            // Health is looked up after the buffs and the effect, and set to a share of the
            // maximum: with a Max of 1000 and a KHP_ReviveHP of 0.3 it would be 300.
            if (Health* health = f.TryGet<Health>(entity)) health->Current = lockstep::FPMath::RoundToInt(FP(health->Max) * Configs::Get("KHP_ReviveHP"));
            return;
        }
        case State::PreKnockdown: {
            SetBuffsOnBattleState(f, *character, state);
            Utilities::CreateEffect(f, kKnockdownBegin, entity, {}, FP::Zero, FP::Zero, EntityRef::None, false, true);
            const lockstep::Transform2D* t = std::as_const(f).TryGet<lockstep::Transform2D>(entity);
            // Without a transform the sound event is still sent, with an empty position.
            f.Events().PositionSoundEvent(kKnockdownSound, t ? NullableFPVector2(t->Position) : NullableFPVector2());
            // Buff changes can run hooks that remove the character, so it is taken again before
            // each further buff.
            if (!(character = f.TryGet<Character>(entity))) return;
            // Added only if no Invincible buff is held. It is removed when Knockdown is entered,
            // while CanNotSkill below stays until the knockdown ends.
            if (!IsBuffExists(f, *character, BT::Invincible)) AddBuff(f, *character, BT::Invincible, entity, NullableFP(), FP::Zero, -1, 0, 0);
            if (!(character = f.TryGet<Character>(entity))) return;
            CharacterBuff* held = nullptr;
            if (!TryGetBuff(f, *character, BT::CanNotSkill, entity, -1, held))
                AddBuff(f, *character, BT::CanNotSkill, entity, NullableFP(), FP::Zero, -1, 0, 0);
            return;
        }
        default:
            if (state == State::Knockdown) {
                // Protection ends before the knockdown hit points are set; the removal may cost
                // the entity its Player, hence the check before Get.
                RemoveBuff(f, *character, BT::Invincible, entity);
                if (!f.Has<Player>(entity)) return;
                // The same figure the drain is computed from, so the number of drains to zero
                // depends on KHP_Damage and the rounding.
                if (Health* health = f.TryGet<Health>(entity)) health->Current = GetKnockdownHitPoint(*f.Get<Player>(entity));
            }
            return;
    }
}

void SquadSystem::OnExitBattleState(Frame& f, EntityRef entity, State state, Character* character, Player* player) {
    // Leaving PreKnockdown passes through here untouched, so its locks and CanNotSkill carry over
    // into the knockdown.
    if (state != State::Knockdown || !character || !player) return;
    // Gauge and drain timer restart at zero, so a later knockdown begins without old revival
    // progress and with a full second before its first drain.
    player->BattleData.ResurrectionValue = FP::Zero;
    player->BattleData.SubTime = FP::Zero;
    const auto& robots = Tables::Robot();
    // The speed before the knockdown was overwritten, not saved, so it is read again from the
    // robot's row; without the table or the row it is left unchanged.
    if (const ::RobotTableRow* row = robots ? (*robots)[static_cast<std::int32_t>(player->RobotType)] : nullptr)
        character->MoveSpeed = RealExtension::ToFP(row->MoveSpeed);
    character->LootingLock = false;
    character->HealKitLock = false;
    // Comes last, because removing a buff may invalidate character and nothing after it uses the
    // pointer.
    RemoveBuff(f, *character, BT::CanNotSkill, entity, -1);
}

}  // namespace Sim
