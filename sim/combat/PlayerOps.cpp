// The player's rules that damage and healing call (PlayerOps.h).
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/PlayerOps.h"

#include <algorithm>
#include <limits>

#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterHealing.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/Configs.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Frame.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::FP;
using lockstep::HeapList;
using State = Sim::PlayerBattleState;
using BT = Sim::CharacterBuffType;

namespace {

constexpr std::int32_t kShieldUpBegin = 101;  // Common_ShieldUpBegin
// The raw value counts 1/65536 steps, so this is about 0.00999, a little under one hundredth: 10
// percent comes out as roughly 0.09995.
constexpr FP kPercent = FP::FromRaw(655);     // the tables' percent as a fraction

}  // namespace

std::optional<PlayerRecord> GetPlayerConfig(const Frame& f, const Player& player) { return GetPlayerRecord(f, player.ConfigIndex); }

bool IsKnockdown(const Player& player) {
    return player.BattleData.State == State::PreKnockdown || player.BattleData.State == State::Knockdown;
}

void EnterBattleState(Frame& f, Player& player, State state, NullableFP stateTime) {
    const lockstep::EntityRef entity = player.EntityRef;
    Character* character = f.TryGet<Character>(entity);
    if (!character) return;
    const State previous = player.BattleData.State;
    // The player still holds the old state here and during the buff callbacks below. Handlers may
    // take the character away, so it is fetched again afterwards.
    f.Signals().OnExitBattleState(entity, previous, character, &player);
    character = f.TryGet<Character>(entity);
    HeapList<CharacterBuff> buffs;
    if (character && f.TryResolveList(character->BuffsPtr, buffs)) {
        for (std::int32_t i = buffs.Count() - 1; i >= 0;) {
            CharacterBuff* buff = buffs.GetPointer(i);
            const Buff* behaviour = buff && buff->IsValid() && FindBuffRow(buff->Type) ? Buff::Get(buff->Type) : nullptr;
            if (!behaviour) {
                --i;
                continue;
            }
            // The callback may add or remove entries or end the character, so the entry is
            // remembered by identity before the call.
            const BuffEntryRef ref(f, *character, i);
            behaviour->OnChangedBattleState(f, *buff, *character, player, previous, state);
            character = ref.Owner(f);
            // Leaving the loop does not cancel the change: the state is still stored and the enter
            // signal still raised, then with a null character.
            if (!character || !ref.TryGetList(f, buffs)) break;
            // Continues just below the entry's present place, capped by the count. With Index() 3
            // and only 2 entries left, the next one visited is 1.
            i = std::min(ref.Index(), buffs.Count()) - 1;
        }
    }
    player.BattleData.State = state;
    player.BattleData.StateTime = stateTime;
    f.Signals().OnEnterBattleState(entity, state, f.TryGet<Character>(entity), &player);
}

bool CanBattleAllTeamMembers(Frame& f, const Player& player, bool includesMyself) {
    const Character* character = f.TryGet<Character>(player.EntityRef);
    if (!character) return false;
    Sim::Team* team = nullptr;
    if (!TryGetTeam(f, *character, team)) return false;
    HeapList<lockstep::EntityRef> members;
    if (!f.TryResolveList(team->EntitiesPtr, members)) return false;
    for (std::int32_t i = 0; i < members.Count(); ++i) {
        const lockstep::EntityRef e = members[i];
        if (!includesMyself && e == player.EntityRef) continue;
        const Player* other = f.TryGet<Player>(e);
        // Members without a Player component, and those in any other battle state, are passed
        // over; the first Normal one settles the answer.
        if (other && other->BattleData.State == State::Normal) return true;
    }
    return false;
}

void OnShieldRecovery(Frame& f, Player& player, lockstep::EntityRef source, std::int32_t value, bool) {
    // The sum is made unsigned because signed overflow would be undefined behaviour;
    // OnShieldChange clamps the result.
    const auto set = static_cast<std::int32_t>(static_cast<std::uint32_t>(player.Shield) + static_cast<std::uint32_t>(value));
    OnShieldChange(f, player, source, set, player.MaxShield, Sim::ShieldChangeCause::Skill);
}

void OnShieldChange(Frame& f, Player& player, lockstep::EntityRef source, std::int32_t setValue, std::int32_t maxShieldValue,
                    Sim::ShieldChangeCause cause) {
    if (player.BattleData.State == State::Knockdown) return;
    // std::clamp needs its low bound not above the high one, so a negative maximum counts as 0 for
    // both clamps.
    const std::int32_t upper = std::max(maxShieldValue, 0);
    const std::int32_t set = std::clamp(setValue, 0, upper);
    std::int64_t delta = std::int64_t{set} - player.Shield;
    if (delta >= 1) {
        if (cause == Sim::ShieldChangeCause::Skill || cause == Sim::ShieldChangeCause::ItemPick) {
            Utilities::CreateEffect(f, kShieldUpBegin, player.EntityRef, {}, FP::Zero, FP::Zero, player.EntityRef, false, false);
        }
        Character* character = f.TryGet<Character>(player.EntityRef);
        // Only a refill that stops short of an unchanged capacity is scaled. With shield 40 of
        // 100, set 70 and multiplier 1.5, delta 30 becomes 45 and the shield ends at 85. A refill
        // to exactly 100 keeps its delta of 60.
        if (set != maxShieldValue && maxShieldValue == player.MaxShield && character) {
            const FP scaled = lockstep::FPMath::Ceil(FP::FromRaw(delta << 16) * GetCalculatedShieldRecoveryMultiplier(f, *character));
            delta = Utilities::SaturatedInt(scaled);
        }
        f.Events().PlayerShieldHealed(source, player.EntityRef, static_cast<std::int32_t>(delta));
    }
    // Stored only now, because the test above compares the new maximum with the old capacity.
    player.MaxShield = maxShieldValue;
    // The sum is made in 64 bits, since a scaled delta saturated to 32 bits plus the present
    // shield could pass the 32-bit range.
    player.Shield = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{player.Shield} + delta, 0, upper));
}

void OnKilled(Frame& f, Player& player) {
    const RuleSetTableRow* ruleSet = f.GetRuleSetRow();
    const auto& table = Tables::KillBonus();
    const auto* rows = ruleSet && table ? table->GetById(ruleSet->KillBonusID) : nullptr;
    Character* character = f.TryGet<Character>(player.EntityRef);
    // Leaving here also skips KillCount, the alerts and the first-kill flag.
    if (!rows || rows->empty() || !character) return;

    player.KillCount = static_cast<std::int16_t>(player.KillCount + 1);
    if (player.KillCount >= 3 && player.KillCount <= 5) {
        // Kill counts 3, 4 and 5 map to alert values 9, 10 and 11; from the sixth kill on, each
        // one raises MultiKills6.
        f.Events().AlertEvent(player.EntityRef, static_cast<Sim::AlertType>(player.KillCount + 6));
    } else if (player.KillCount >= 6) {
        f.Events().AlertEvent(player.EntityRef, Sim::AlertType::MultiKills6);
    }
    std::int32_t gain = 1;
    // The flag is global, so one kill in the match counts double. It is set even when the killer's
    // bonus is already full.
    if (!f.Global()->CompleteFirstKill.Value) {
        f.Global()->CompleteFirstKill = true;
        f.Events().AlertEvent(player.EntityRef, Sim::AlertType::FirstKill);
        gain = 2;
    }
    // Keeps KillBonus at 5 or less: at 4, a first kill's gain of 2 is cut to 1, and at 5 nothing
    // more changes.
    gain = std::clamp(gain, 0, std::max(0, 5 - std::int32_t{player.KillBonus}));
    if (gain == 0) return;
    player.KillBonus = static_cast<std::int16_t>(player.KillBonus + gain);
    // Bonus 1 reads row 0. Bonuses beyond the table reuse the last row: bonus 5 with 3 rows reads
    // row 2.
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(player.KillBonus - 1), rows->size() - 1);
    const KillBonusTableRow& row = *(*rows)[index];

    // The buff is added once and its Value overwritten on later kills, so the row's figure
    // replaces the earlier one instead of adding to it.
    if (!IsBuffExists(f, *character, BT::BonusDamageByKillBonus)) {
        AddBuff(f, *character, BT::BonusDamageByKillBonus, player.EntityRef, NullableFP(), FP::Zero, -1, 0, 0);
        character = f.TryGet<Character>(player.EntityRef);
        if (!character) return;
    }
    CharacterBuff* bonus = nullptr;
    if (TryGetBuff(f, *character, BT::BonusDamageByKillBonus, bonus)) bonus->Value = FP(row.BonusDamage) * kPercent;
    f.Events().PowerUp(player.EntityRef);

    Health* health = f.TryGet<Health>(player.EntityRef);
    if (!health) return;
    const std::int32_t oldCurrent = health->Current, oldMax = health->Max, oldMaxShield = player.MaxShield, oldShield = player.Shield;
    // Computed from Base, not from the old Max, so successive bonuses do not compound.
    health->Max = static_cast<std::int32_t>(static_cast<std::uint32_t>(health->Base) +
                                            static_cast<std::uint32_t>(Utilities::SaturatedInt(FP(health->Base) * FP(row.BonusHP) * kPercent)));
    if (oldCurrent < oldMax && oldMax != 0) {
        // Keeps the health ratio: 500 of 1000 with a new Max of 1100 becomes about 550.
        health->Current = Utilities::SaturatedInt(FP(health->Max) / FP(oldMax) * FP(oldCurrent));
    } else {
        health->Current = health->Max;  // (also an old Max of 0: nothing to scale by)
    }
    player.MaxShield = Configs::GetShieldValue(player.ShieldLevel, health->Max);
    // Keeps the shield ratio, rounded up: 30 of 50 with a new capacity of 55 gives 33. An old
    // capacity of 0 would divide by zero, so it yields 0.
    player.Shield = oldMaxShield == 0 ? 0 : Utilities::SaturatedInt(lockstep::FPMath::Ceil(FP(player.MaxShield) * FP(oldShield) / FP(oldMaxShield)));
    // The event reports health and shield gains together: 500 to 550 health and 30 to 33 shield
    // gives 53.
    const auto gained = static_cast<std::int32_t>(static_cast<std::uint32_t>(player.Shield) + static_cast<std::uint32_t>(health->Current) -
                                                  static_cast<std::uint32_t>(oldCurrent) - static_cast<std::uint32_t>(oldShield));
    f.Events().CharacterHealed(player.EntityRef, player.EntityRef, gained, health->Current);
}

}  // namespace Sim

namespace Sim {

// HasNoPlayerRef also limits the slot by the session's player count, so a number between the two
// limits passes here yet counts as unbound there.
bool HasPlayerRef(const Player& player) { return player.PlayerRef.Value >= 0 && player.PlayerRef.Value < Input::MAX_COUNT; }

}  // namespace Sim
