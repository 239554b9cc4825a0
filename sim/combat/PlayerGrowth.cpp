// Player growth: skill points, ascension and power-stone buffs, knockdown hit points
// (PlayerGrowth.h).
#include "sim/combat/PlayerGrowth.h"

#include <algorithm>
#include <limits>

#include "platform/base/Log.h"
#include "platform/lockstep/FP.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/Configs.h"
#include "sim/combat/PlayerOps.h"
#include "sim/enums/EnumTraits.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "tables/GrowthTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::Int128;
using BT = Sim::CharacterBuffType;

namespace {

constexpr std::int32_t kHealKitStone = 302;
constexpr std::int32_t kHealKitCooldownStone = 204;
constexpr std::int32_t kPowerStoneBuffBase = 2000000;
constexpr std::int32_t kNoStone = 0;  // an empty slot (the record's default is three of them)

enum AscensionType : std::int32_t {
    kIncreaseDamage = 1,
    kDamageReduction = 2,
    kMoveSpeedUp = 3,
    kVisualEffectFirst = 1001,
    kVisualEffectLast = 1003,
};

void SpendPoint(Frame& f, Player& player, CharacterSkill& skill) {
    Upgrade(f, skill);
    player.SkillPoints = static_cast<std::int16_t>(player.SkillPoints - 1);
}

// A buff of no time limit from the character itself, as the match rules give them.
void AddLastingBuff(Frame& f, EntityRef entity, BT type, FP value) {
    if (Character* c = f.TryGet<Character>(entity)) AddBuff(f, *c, type, entity, NullableFP(), value, -1, 0, 0);
}

}  // namespace

void UpgradeSkill(Frame& f, Player& player) {
    if (player.SkillPoints <= 0) return;
    if (player.PilotSkill1.Grade == 0 && player.PilotSkill2.Grade == 0) {
        const bool second = f.Global()->RngSession.NextInclusive(0, 1) == 1;
        SpendPoint(f, player, second ? player.PilotSkill2 : player.PilotSkill1);
        return;
    }
    CharacterSkill& lower = player.PilotSkill2.Grade < player.PilotSkill1.Grade ? player.PilotSkill2 : player.PilotSkill1;
    if (lower.Grade >= Consts::MaxSkillLevel) return;
    SpendPoint(f, player, lower);
}

void ApplyAscensionBuffs(Frame& f, Player& player) {
    const std::optional<PlayerRecord> config = GetPlayerConfig(f, player);
    if (!config || !config->IsSuperRakmoor || config->AscensionLevel < 0) return;

    std::int32_t group = 1;
    const PilotTableRow* pilot = nullptr;
    const auto& pilots = Tables::Pilot();
    if (pilots && pilots->TryGetByUnitId(static_cast<std::int32_t>(player.PilotType), pilot)) {
        group = pilot->AscensionGroupId;
    } else {
        rk::Log::Info("Unable to find pilot for {}", rk::EnumToString(player.PilotType));
    }

    FP increaseDamage, damageReduction, moveSpeedUp;
    std::int32_t visualEffectType = 0;
    if (const auto& table = Tables::AscensionGroup()) {
        std::int32_t taken = 0;
        for (const AscensionGroupTableRow& row : *table) {
            if (taken >= config->AscensionLevel) break;
            if (row.Group != group) continue;
            ++taken;
            const FP share = FP(row.Value) / FP(100);
            switch (row.AscensionTypeId) {
                case kIncreaseDamage: increaseDamage += share; break;
                case kDamageReduction: damageReduction += share; break;
                case kMoveSpeedUp: moveSpeedUp += share; break;
                default:
                    if (row.AscensionTypeId >= kVisualEffectFirst && row.AscensionTypeId <= kVisualEffectLast) visualEffectType = row.AscensionTypeId;
                    break;
            }
        }
    }

    const EntityRef self = player.EntityRef;
    if (!f.Has<Character>(self)) return;
    if (increaseDamage > FP::Zero) AddLastingBuff(f, self, BT::AscensionIncreaseDamage, increaseDamage);
    if (damageReduction > FP::Zero) AddLastingBuff(f, self, BT::AscensionDamageReduction, damageReduction);
    if (moveSpeedUp > FP::Zero) AddLastingBuff(f, self, BT::AscensionMoveSpeedUp, moveSpeedUp);
    if (visualEffectType > 0) AddLastingBuff(f, self, BT::AscensionVisualEffect, FP(visualEffectType));
    rk::Log::Info(
        "[CreateBasePlayer:AscensionLevelBuff] AscensionLevel: {}, increaseDamageValue: {}, damageReductionValue: {}, moveSpeedUpValue: {}, "
        "visualEffectType: {}",
        config->AscensionLevel, increaseDamage.ToString(), damageReduction.ToString(), moveSpeedUp.ToString(), visualEffectType);
}

void ApplyPowerStoneBuffs(Frame& f, Player& player) {
    const std::optional<PlayerRecord> config = GetPlayerConfig(f, player);
    if (!config || !config->PowerStones) return;
    // The record outlives the calls below (the configuration is the match's), but its list is
    // copied so that nothing here depends on that.
    const std::vector<std::int32_t> stones = *config->PowerStones;
    const EntityRef self = player.EntityRef;
    for (const std::int32_t id : stones) {
        // The player is taken again by its entity: adding a buff may run code that changes the
        // frame (the first stone uses the player as given).
        Player* p = &player;
        if (&id != stones.data() && (p = f.TryGet<Player>(self)) == nullptr) return;
        if (id == kNoStone) continue;
        if (id == kHealKitStone) {
            p->SkillPoints = static_cast<std::int16_t>(p->SkillPoints + 1);
            p->HealKitCount = static_cast<std::int16_t>(p->HealKitCount + 1);
            continue;
        }
        if (id == kHealKitCooldownStone) p->HealKitCooldownTime -= Consts::PowerStone204_ReduceTime;
        // The buff type is the stone id above 2000000, computed without overflow for any id.
        const auto type = static_cast<std::int32_t>(static_cast<std::uint32_t>(kPowerStoneBuffBase) + static_cast<std::uint32_t>(id));
        AddLastingBuff(f, self, static_cast<BT>(type), FP::Zero);
    }
}

std::int32_t GetKnockdownHitPoint(const Player& player) {
    constexpr Int128 kMax = std::numeric_limits<std::int32_t>::max();
    constexpr Int128 kMin = std::numeric_limits<std::int32_t>::min();
    const auto whole = [&](Int128 raw) -> std::int32_t {
        const Int128 w = raw >> 16;  // floor
        return static_cast<std::int32_t>(std::clamp(w, kMin, kMax));
    };
    const auto past = [&](Int128 raw) { return (raw >> 16) > kMax || (raw >> 16) < kMin; };

    const Int128 d = Configs::Get("KHP_Default").RawValue;
    if (player.PilotLevel < 2) return whole(d);
    const Int128 step = Int128{FP::One.RawValue} + Configs::Get("KHP_Lv").RawValue;
    // A growth of 2^63 raw (2^47) puts any KHP_Default of raw 1 or more past the range, so the
    // walk may stop there; the bound keeps the 128-bit products from overflowing.
    constexpr Int128 kGrowthBound = Int128{1} << 63;
    Int128 growth = FP::One.RawValue;
    for (std::int32_t i = 1; i < player.PilotLevel && growth != 0; ++i) {
        growth = std::clamp((growth * step) >> 16, -kGrowthBound, kGrowthBound);
        if (past((d * growth) >> 16) || growth == kGrowthBound || growth == -kGrowthBound) break;
    }
    return whole((d * growth) >> 16);
}

}  // namespace Sim
