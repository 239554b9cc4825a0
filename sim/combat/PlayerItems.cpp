// Heal kits, items, buff boxes, bot looting and the forced death of a player (PlayerItems.h).
#include "sim/combat/PlayerItems.h"

#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterHealing.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/Configs.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/enums/EnumTraits.h"
#include "sim/model/Consts.h"
#include "sim/model/DangerZoneQueries.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/NpcTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using IT = Sim::ItemType;
using State = Sim::PlayerBattleState;

namespace {

constexpr std::int32_t kSpellRecoveryBegin = 8;       // Enums.Effect Spell_RecoveryBegin
// OnGetBuffBox passes this id both when removing and when adding, which is how a new box finds the
// buff of an earlier one.
constexpr std::int32_t kBuffBoxSkillId = -2;          // the skill id that marks buff-box buffs
constexpr FPVector2 kItemSearchExtents{FP(18), FP(13)};
// Lower bound of the divisor in FindNeareastItem: an item exactly under the player would otherwise
// divide by 0.
constexpr FP kMinimumItemDistance = FP::FromRaw(655);  // about 0.01

// The configuration record's IsBot (false outside the configuration's list).
bool IsBotPlayer(const Frame& f, const Player& player) {
    const std::optional<PlayerRecord> config = GetPlayerConfig(f, player);
    return config && config->IsBot;
}

// The entry of a per-level statistic (levels 1 to 4); other levels are not counted.
void CountLevel(std::int16_t (&counts)[4], std::int32_t level) {
    if (level < 1 || level > 4) return;
    std::int16_t& c = counts[level - 1];
    c = static_cast<std::int16_t>(c + 1);
}

// Adds in unsigned arithmetic, so a counter past its range wraps instead of overflowing a signed
// type: 32767 + 1 gives -32768.
std::int16_t Add16(std::int16_t a, std::int32_t b) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)));
}

// Shared by all frames of the process and not part of the simulated state. It stays null until
// SetSpeedsterGetItemHook is called.
Robots::SpeedsterGetItemHook gSpeedsterGetItem = nullptr;

}  // namespace

// ---- heal kits ----

std::int32_t GetHealKitMaxCount(const Player& player) {
    // This limit steers what bots look for through IsFascinatingItem; OnGetItem does not enforce
    // it when a kit is picked up.
    return Consts::HealKitMaxCount + (player.RobotType == Sim::RobotType::Medic ? 1 : 0);
}

// To be asked before UseHealKit, which checks just that the components exist and would take a
// count of 0 to -1. The cooldown is not part of this test.
bool CanUseHealKit(Frame& f, const Player& player) {
    if (player.HealKitCount <= 0) return false;
    const Character* character = f.TryGet<Character>(player.EntityRef);
    const Health* health = f.TryGet<Health>(player.EntityRef);
    if (!character || !health) return false;
    // Zero health is excluded, so a kit cannot bring a player back, and full health is excluded so
    // that none is wasted.
    return health->Current != 0 && health->Current < health->Max && !character->HealKitLock.Value;
}

void UseHealKit(Frame& f, Player& player) {
    const EntityRef e = player.EntityRef;
    Character* character = f.TryGet<Character>(e);
    const Health* health = f.TryGet<Health>(e);
    if (!character || !health) return;
    // The share of maximum health is rounded down: Max 1001 at a rate of 0.25 heals 250.
    const std::int32_t amount = Utilities::SaturatedInt(lockstep::FPMath::Floor(FP(health->Max) * Configs::Get("HealPack_RecoveryRate")));
    player.HealKitCount = Add16(player.HealKitCount, -1);
    player.UsedHealkitCount = Add16(player.UsedHealkitCount, 1);
    player.HealKitCooldown = player.HealKitCooldownTime;
    // The player's counters and cooldown are written before this call, and player is not touched
    // after it, so changes made to the frame while healing cannot make those writes go astray.
    OnHealed(f, *character, e, amount, Sim::HealCause::HealKit);
    // Taken after healing, so the effect appears where the entity stands now; without a transform
    // it is placed at the zero vector.
    const lockstep::Transform2D* transform = std::as_const(f).TryGet<lockstep::Transform2D>(e);
    Utilities::CreateEffect(f, kSpellRecoveryBegin, e, transform ? transform->Position : FPVector2{}, FP::Zero, FP::Zero, EntityRef{}, false,
                            false);
    f.Events().UpdateItemState();
}

// ---- battle state and team ----

void ForceDead(Frame& f, Player& player) {
    // Both components are fetched before anything is written, so an entity lacking one is left
    // unchanged rather than half dead.
    Character* character = f.TryGet<Character>(player.EntityRef);
    Health* health = f.TryGet<Health>(player.EntityRef);
    if (!character || !health) return;
    player.BattleData.State = State::Dead;
    health->Current = 0;
    // Comes last, so that the damage handling already finds the Dead state and zero health. The
    // amount is 0 and no source entity is named.
    OnDamaged(f, *character, EntityRef{}, 0, Sim::SkillType::Unknown);
}

// Searches the member list of each team for the player's entity and returns the rank of the first
// team that holds it. A result of 0 also stands for no team found or no team dictionary.
std::int32_t GetLatestRank(Frame& f, const Player& player) {
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    if (!f.TryResolveDictionary(f.Global()->Teams(), teams)) return 0;
    for (auto entry : teams) {
        lockstep::HeapList<EntityRef> members;
        // A team whose list cannot be resolved is skipped, and the search goes on with the next
        // one.
        if (f.TryResolveList(entry.Value.EntitiesPtr, members) && members.Contains(player.EntityRef)) return entry.Value.Rank;
    }
    return 0;
}

// ---- items ----

void OnGetItem(Frame& f, Player& player, IT itemType, std::int32_t level) {
    // The entity is copied up front because the player reference may no longer be valid once a
    // buff has been added; later lookups go through e.
    const EntityRef e = player.EntityRef;
    // A bot stops following when its target is an item, whichever item it has just picked up. A
    // target that is not an item is kept.
    if (IsBotPlayer(f, player) && f.Exists(player.BotData.FollowEntity) && f.Has<Item>(player.BotData.FollowEntity)) {
        player.BotData.FollowEntity = EntityRef{};
    }
    Player* p = &player;
    switch (itemType) {
        case IT::RobotPower:
            if (level == 4) f.Events().AlertEvent(e, Sim::AlertType::PickRobotPower);
            f.Events().PowerUp(e);
            SetGrade(f, p->RobotSkill1, level);
            CountLevel(p->RobotPowerCount, level);
            break;
        case IT::Shield: {
            const Health* health = f.TryGet<Health>(e);
            // Returning here, unlike break, also skips the Speedster hook at the end.
            if (!f.Has<Character>(e) || !health) return;
            if (level == 4) f.Events().AlertEvent(e, Sim::AlertType::PickShield);
            const std::int32_t value = Configs::GetShieldValue(level, health->Max);
            // A higher level replaces the shield: a level 3 pick worth 300 over level 2 sets both
            // current and maximum to 300. An equal or lower level adds its value to the current
            // shield and passes the old maximum along, so 100 left plus 150 gives 250.
            if (p->ShieldLevel < level) {
                p->ShieldLevel = static_cast<std::int16_t>(level);
                OnShieldChange(f, *p, e, value, value, Sim::ShieldChangeCause::ItemPick);
            } else {
                // The sum is formed unsigned so that extreme values wrap instead of overflowing a
                // signed integer; it is not capped here.
                const auto refill = static_cast<std::int32_t>(static_cast<std::uint32_t>(p->Shield) + static_cast<std::uint32_t>(value));
                OnShieldChange(f, *p, e, refill, p->MaxShield, Sim::ShieldChangeCause::Skill);
            }
            CountLevel(p->ShieldCount, level);
            break;
        }
        case IT::PilotSkillPoint:
            // The item's level is the number of points it gives, while the pick itself counts once
            // in the statistic below.
            p->SkillPoints = Add16(p->SkillPoints, level);
            p->BugerCount = Add16(p->BugerCount, 1);
            break;
        case IT::HealKit:
            p->TotalGetHealKit = Add16(p->TotalGetHealKit, 1);
            p->HealKitCount = Add16(p->HealKitCount, 1);  // no cap here
            break;
        case IT::SpeedUp:
            OnGetBuffBox(f, *p, Sim::CharacterBuffType::MoveSpeedUp);
            break;
        case IT::PlayerSearch:
            OnGetBuffBox(f, *p, Sim::CharacterBuffType::PlayerSearch);
            f.Events().AlertEvent(e, Sim::AlertType::PickPlayerSearch);
            break;
        case IT::Grimoire: {
            Character* character = f.TryGet<Character>(e);
            if (!character) return;
            AddBuff(f, *character, Sim::CharacterBuffType::OwnGrimoire, character->EntityRef, NullableFP(), FP::Zero, -1, 0, 0);
            // Adding the buff may have changed the frame, so the player is fetched again before
            // GrimoireInHand is written.
            p = f.TryGet<Player>(e);
            if (!p) return;
            p->GrimoireInHand = 1;
            f.Events().AlertEvent(e, Sim::AlertType::PickGrimoire);
            break;
        }
        default: break;
    }
    // The cases above can add buffs, so both components are fetched anew before the hook runs.
    // Item types without a case of their own reach this point too.
    p = f.TryGet<Player>(e);
    Character* character = f.TryGet<Character>(e);
    if (p && p->RobotType == Sim::RobotType::Speedster && character) Robots::OnSpeedsterGetItem(f, *character);
}

// Gives the buff to the living teammates that TryGetAliveTeammates lists, with duration and value
// from the BuffBox rows of the current rule set. The row is chosen before the first buff is
// touched, so a missing row leaves existing buffs in place.
void OnGetBuffBox(Frame& f, Player& player, Sim::CharacterBuffType buffType) {
    const RuleSetTableRow* ruleSet = f.GetRuleSetRow();
    const auto& table = Tables::BuffBox();
    const rk::tables::RowGroup<BuffBoxTableRow>* rows = nullptr;
    if (!ruleSet || !table || !table->TryGetByID(ruleSet->BuffBoxID, rows) || !rows) return;
    const Character* character = f.TryGet<Character>(player.EntityRef);
    if (!character) return;
    auto teammatesLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& teammates = *teammatesLease;
    // The teammates are gathered into a borrowed buffer first, so the walk below does not depend
    // on what the buff hooks do to the frame.
    if (!TryGetAliveTeammates(f, *character, teammates)) return;
    const BuffBoxTableRow* row = nullptr;
    // The first row of the wanted type wins; later duplicates are ignored.
    for (std::size_t i = 0; i < rows->size() && !row; ++i)
        if ((*rows)[i]->BuffType == static_cast<std::int32_t>(buffType)) row = (*rows)[i];
    if (!row) {
        rk::Log::Warning("[OnGetBuffBox] Unable to find any row with type of {}", rk::EnumToString(buffType));
        return;
    }
    for (const EntityRef mate : teammates) {
        Character* c = f.TryGet<Character>(mate);
        if (!c) continue;
        // The call names a source and a skill id but no buff type, so it has to come before
        // AddBuff: afterwards the new buff would match as well.
        RemoveBuff(f, *c, mate, kBuffBoxSkillId);
        c = f.TryGet<Character>(mate);  // the destroy hooks may have taken it
        if (!c) continue;
        AddBuff(f, *c, buffType, mate, NullableFP(FP::FromRaw(row->BuffDuration.RawFP)), FP::FromRaw(row->BuffValue.RawFP), kBuffBoxSkillId, 0, 0);
    }
}

// Tells whether picking the item up would still gain the player something. FindNeareastItem uses
// it as a filter, before distance and priority are weighed.
bool IsFascinatingItem(Frame&, const Player& player, IT itemType, std::int32_t itemLevel) {
    switch (itemType) {
        case IT::RobotPower: return player.RobotSkill1.Grade < itemLevel;
        // A damaged shield makes even a lower level worth taking, since OnGetItem then refills it.
        case IT::Shield: return player.Shield < player.MaxShield || player.ShieldLevel < itemLevel;
        case IT::PilotSkillPoint:
            // Unspent points count like grades already bought: grades 2 and 1 with 3 points in
            // hand make 6.
            return std::int32_t{player.PilotSkill1.Grade} + player.PilotSkill2.Grade + player.SkillPoints < Consts::MaxTotalSkillLevel;
        case IT::HealKit: return player.HealKitCount < GetHealKitMaxCount(player);
        default: return true;
    }
}

bool IsFascinatingItem(Frame& f, const Player& player, const Item& item) { return IsFascinatingItem(f, player, item.Type, item.Level); }

// The weight that FindNeareastItem divides by distance. Types that fall to the default, Grimoire
// among them, get 0 and so are never chosen there.
FP GetItemUniquePriority(IT itemType, std::int32_t itemLevel) {
    switch (itemType) {
        case IT::RobotPower: return itemLevel == 4 ? FP(4) : FP::One;
        // Widened to 64 bits before the addition, so an extreme level cannot overflow; level 4
        // gives 9.
        case IT::Shield: return FP::FromInt64(std::int64_t{itemLevel} + 5);
        case IT::PilotSkillPoint: return FP(2);
        case IT::HealKit: return FP(10);
        case IT::SpeedUp:
        case IT::PlayerSearch: return FP(5);
        default: return FP::Zero;
    }
}

namespace {

// A hurt bot on a difficulty that heals still walks to heal kits it cannot hold more of.
bool BotWantsHealKit(Frame& f, const Player& player) {
    if (!IsBotPlayer(f, player) || !f.Has<Character>(player.EntityRef)) return false;
    const Health* health = f.TryGet<Health>(player.EntityRef);
    if (!health || health->Current >= health->Max) return false;
    const auto& table = Tables::AiDifficulty();
    const AiDifficultyTableRow* row = table ? table->GetById(f.Global()->AIDifficultyRow) : nullptr;
    // A missing table or row counts as a difficulty that does not heal.
    return row && row->HealHP.RawFP > 0;
}

}  // namespace

// Picks the highest priority per distance, not simply the closest item: a heal kit 8 units away
// scores 10 / 8 = 1.25 and beats a skill point 2 units away at 2 / 2 = 1. Without a transform, or
// with no suitable item, entity is left invalid and the result is false.
bool FindNeareastItem(Frame& f, const Player& player, EntityRef& entity) {
    entity = EntityRef{};
    const Frame& cf = f;
    const lockstep::Transform2D* own = cf.TryGet<lockstep::Transform2D>(player.EntityRef);
    if (!own) return false;
    const FPVector2 p = own->Position;
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    // A missing map does not stop the search: the query then gets a null map, and static hits are
    // skipped below in any case.
    lockstep::Physics2D& physics = f.Physics(map ? map->Physics.get() : nullptr);
    FP bestScore = FP::Zero;
    EntityRef best;
    physics.OverlapBox(p, kItemSearchExtents, FP::Zero, kItemLayerMask, lockstep::HitAll, [&](const lockstep::Hit2D& hit) {
        const EntityRef e = hit.Entity;
        if (hit.IsStatic || !e.IsValid() || e == player.EntityRef || !f.Exists(e)) return;
        const Item* item = cf.TryGet<Item>(e);
        const lockstep::Transform2D* t = cf.TryGet<lockstep::Transform2D>(e);
        if (!item || !t) return;
        // Items lying in the danger zone are dropped whatever their score, so a bot is not lured
        // into it.
        if (DangerZoneSystem::IsInDangerZone(f, t->Position)) return;
        if (!IsFascinatingItem(f, player, *item) && !(item->Type == IT::HealKit && BotWantsHealKit(f, player))) return;
        const FP distance = lockstep::FPMath::Max(FPVector2::Distance(p, t->Position), kMinimumItemDistance);
        const FP score = GetItemUniquePriority(item->Type, item->Level) / distance;
        // The strict comparison keeps the first hit on a tie and, as bestScore starts at 0,
        // rejects items of priority 0.
        if (score > bestScore) {
            bestScore = score;
            best = e;
        }
    });
    entity = best;
    return best.IsValid();
}

void ClearLooting(Frame& f, Player& player) {
    lockstep::HeapDictionary<EntityRef, FP> looting;
    // A dictionary that cannot be resolved counts as nothing to clear.
    if (f.TryResolveDictionary(player.Looting(), looting)) looting.Clear();
}

namespace Robots {
void OnSpeedsterGetItem(Frame& f, Character& character) {
    // Without a registered hook the pickup has no further effect.
    if (gSpeedsterGetItem) gSpeedsterGetItem(f, character);
}
// Replaces the previous hook; passing null switches it off.
void SetSpeedsterGetItemHook(SpeedsterGetItemHook hook) { gSpeedsterGetItem = hook; }
}  // namespace Robots

}  // namespace Sim
