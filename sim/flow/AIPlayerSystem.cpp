// Bot players: the input a bot would press, written into BotData.Input once per tick. The player
// system reads it on the next tick exactly as it reads a human's input, so a bot obeys every rule
// a human obeys; the only thing a bot does directly is spend skill points.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/NavMesh.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerGrowth.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/combat/SkillActions.h"
#include "sim/flow/BotSystems.h"
#include "sim/flow/ItemSystems.h"
#include "sim/model/CharacterHealth.h"
#include "sim/model/DangerZoneQueries.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"
#include "tables/NpcTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

// Raw values have 16 fraction bits, so 65536 is 1.0 and 46341 is 0.7071.
constexpr FP kCos45 = FP::FromRaw(46341);                 // cos 45 degrees
constexpr FP kChaseBlock = FP::FromRaw(98304);            // 1.5 s
constexpr FP kTeammateKeep = FP::FromInt64(3);            // a destination this near the teammate is kept
constexpr FP kLeaderKeep = FP::FromInt64(8);              // ... this near the leader
constexpr FP kLeaderWalk = FP::FromInt64(12);             // walked to only while the leader is farther
// Stands in for distance / speed when the bot's speed is zero or less, where the division has no
// usable result.
constexpr FP kLeaderTimeWithoutSpeed = FP::FromInt64(5);
constexpr FP kArrived = FP::One;                          // a plain destination within 1.0 is reached
constexpr FP kZoneFar = FP::FromRaw(78643);               // 1.19999 x RadiusEnd
// About 24.0 to 40.0, measured from the bot itself when it has no leader to roam around.
constexpr FP kRoamMin = FP::FromRaw(1572720), kRoamMax = FP::FromRaw(2621200);
constexpr FP kLeaderRoamMin = FP::FromInt64(3), kLeaderRoamMax = FP::FromInt64(12);
constexpr FP kFullTurn = FP::FromRaw(411774);             // 6.28317
constexpr FP kEscapeOutside = FP::FromInt64(8);           // zone escape beyond this outside the radius
// Serves both as the distance ahead at which the escape box is centred and as the box's extent
// along the way.
constexpr FP kEscapeReach = FP::FromInt64(4);
// About 0.85, used when the bot has no collider or one that is not a circle.
constexpr FP kDefaultColliderRadius = FP::FromRaw(55675);
constexpr FP kEscapeCoolNear = FP::FromInt64(5), kEscapeCoolFar = FP::FromInt64(10);
constexpr FP kSteerBlend = FP::FromInt64(15);             // x tick time
constexpr FP kObjectArrive = FP::FromRaw(98304);          // 1.5
// About 3.6, 7.2 and 9.6. The near ring runs from 3.6 to 7.2 and the far ring from 7.2 to 9.6, so
// the two meet without overlapping.
constexpr FP kNearRadiusMin = FP::FromRaw(235908), kNearRadiusMax = FP::FromRaw(471816), kFarRadiusMax = FP::FromRaw(629088);
constexpr FP kLeadFactor = FP::FromRaw(9834);             // 0.15005 x DistanceMax
constexpr FP kReachFactor = FP::FromRaw(58977);           // 0.89992
constexpr FP kLeadLong = FP::FromInt64(14), kLeadHook = FP::FromRaw(688128);  // 14.0, 10.5
constexpr FP kDefaultMarker = FP::FromInt64(3);
constexpr FP kAimRange = FP::FromInt64(25);
constexpr FP kAimStep = FP::FromRaw(6553);                // 0.09999
constexpr std::int64_t kHeldBackRaw = 32765;              // 0.49995 of the maximum
constexpr std::int32_t kSteerSkill = 10202;
// In ticks, not seconds: while kSteerSkill runs, the bot turns toward its target on one tick in
// twenty.
constexpr std::int32_t kSteerEvery = 20;

// Layers: walls 11-13, the zone escape's box (8, 11, 12, 13, 16, 21, 23).
constexpr std::int32_t kWallMask = (1 << 11) | (1 << 12) | (1 << 13);
// The straight-walk test in MoveTo looks at layer 11 alone, so a wall on layer 12 or 13 does not
// make the bot give up its destination there.
constexpr std::int32_t kHighWallMask = 1 << 11;
constexpr std::int32_t kEscapeMask = (1 << 8) | kWallMask | (1 << 16) | (1 << 21) | (1 << 23);

// A match without a map asset passes null on, so no map geometry is supplied to the queries.
lockstep::Physics2D& MapPhysics(Frame& f) {
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    return f.Physics(map ? map->Physics.get() : nullptr);
}

// Points into the asset, and is null when the match has none; SetFinderTarget then stores the
// target without searching for a path.
const lockstep::NavMesh* MatchMesh(const Frame& f) {
    const auto* asset = f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef);
    return asset ? &asset->Mesh : nullptr;
}

bool HasMap(const Frame& f) { return f.FindAsset<lockstep::MapAsset>(f.Global()->Map) != nullptr; }
// Without a map nothing counts as water, and the frame's own water test is not asked.
bool InWater(Frame& f, FPVector2 p) { return HasMap(f) && f.IsInWater(p); }

// Null for an invalid reference, an entity that is gone or one without a transform, so callers
// need to test only this one pointer.
const Transform2D* TransformOf(Frame& f, EntityRef e) {
    return e.IsValid() && f.Exists(e) ? std::as_const(f).TryGet<Transform2D>(e) : nullptr;
}

bool IsZero(FPVector2 v) { return v.X == FP::Zero && v.Y == FP::Zero; }

// The angle between the directions a and b is at most 45 degrees (either zero: counted as within).
bool Within45(FPVector2 a, FPVector2 b) {
    if (IsZero(a) || IsZero(b)) return true;
    // Both vectors have length one, so the dot product is the cosine of the angle, and a larger
    // cosine means a smaller angle: 30 degrees gives 0.866 and passes, 60 degrees gives 0.5 and
    // fails.
    return FPVector2::Dot(a.Normalized(), b.Normalized()) >= kCos45;
}

bool IsInZone(Frame& f, FPVector2 p) { return DangerZoneSystem::IsInDangerZone(f, p); }

// Gives the path-finder a new target (only when it differs). A target without a path is still
// kept as the path-finder's target, so the bot walks straight at it and does not search again
// every tick.
void SetFinderTarget(Frame& f, EntityRef bot, FPVector2 target) {
    auto* finder = f.TryGet<lockstep::NavMeshPathfinder>(bot);
    const Transform2D* t = TransformOf(f, bot);
    const lockstep::NavMesh* mesh = MatchMesh(f);
    if (!finder || !t) return;
    // The same target again means no work in two cases: a path to it is being followed, or the
    // last search left no waypoints. Dropping the second case would repeat a failed search each
    // tick.
    if (finder->Target == target && (finder->HasTarget || finder->WaypointCount == 0)) return;
    const FPVector2 from = t->Position;
    // With no mesh the search is skipped, and with a mesh it may fail; both ways the target is
    // stored by hand, which is what the test above recognises next time.
    if (!mesh || !finder->SetTarget(*mesh, from, target)) finder->Target = target;
}

// The looting dictionary holds an entry with more than half of its item's LootingDuration done.
bool IsLooting(Frame& f, const Player& player) {
    lockstep::HeapDictionary<EntityRef, FP> looting;
    if (!f.TryResolveDictionary(player.Looting(), looting)) return false;
    bool result = false;
    // The walk has no early exit, so result is only ever raised: one item past the halfway mark is
    // enough. With a LootingDuration of 2.0, progress must exceed 1.0.
    looting.ForEach([&](const EntityRef& item, FP& progress) {
        // A key may outlive its item, so each one is checked before it is read.
        const Item* it = f.Exists(item) ? f.TryGet<Item>(item) : nullptr;
        if (it && progress > it->LootingDuration / FP(2)) result = true;
    });
    return result;
}

// Unlike IsLooting, this asks about one given item and accepts an entry with any progress, even
// one just begun.
bool LootingHolds(Frame& f, const Player& player, EntityRef item) {
    lockstep::HeapDictionary<EntityRef, FP> looting;
    if (!item.IsValid() || !f.TryResolveDictionary(player.Looting(), looting)) return false;
    return looting.ContainsKey(item);
}

// A player without a config record counts as human; an entity that is not a player does not.
bool IsHumanPlayer(const Frame& f, EntityRef e) {
    const Player* p = f.TryGet<Player>(e);
    if (!p) return false;
    const std::optional<PlayerRecord> config = GetPlayerConfig(f, *p);
    return !(config && config->IsBot);
}

// A land point from position, searched from startAngle; SetDestination (radii 0) when found.
void DestinationOnLand(Frame& f, EntityRef bot, FPVector2 position, FP startAngle) {
    // Without a map, or when no land is found, the bot's destination is left as it was.
    if (!HasMap(f)) return;
    FPVector2 land;
    if (f.FindLandPosition(position, startAngle, land)) Behavior::SetDestination(f, bot, land, FP::Zero, FP::Zero, false);
}

FP RandomTurn(Frame& f) { return f.RNG().Next(FP::Zero, kFullTurn); }

// From the bot in water: toward an object target, away from a character.
FP LandAngleFromWater(FPVector2 bot, FPVector2 target, bool objectTarget) {
    return Utilities::GetAngle(objectTarget ? target - bot : bot - target);
}

}  // namespace

// Turns the requested difficulty into a row id from 1 to rowCount: with 5 rows, 0 gives 1 and 9
// gives 5. The result 0 is kept for an empty table. The count is capped before the clamp because a
// larger one would not fit the 32-bit id.
std::int32_t AIPlayerSystem::ClampDifficulty(std::int32_t difficulty, std::size_t rowCount) {
    if (rowCount == 0) return 0;
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(rowCount, INT32_MAX));
    return std::clamp(difficulty, 1, count);
}

FireState AIPlayerSystem::FireStateOf(SkillType type) {
    switch (type) {
        case SkillType::RobotSkill1: return FireState::RobotSkill1;
        case SkillType::RobotSkill2: return FireState::RobotSkill2;
        case SkillType::PilotSkill1: return FireState::PilotSkill1;
        case SkillType::PilotSkill2: return FireState::PilotSkill2;
        default: return FireState::None;
    }
}

// Chooses the difficulty row once and keeps its id in the global state, from which Update looks it
// up each tick. Without a runtime config the request is 0, which the clamp raises to row 1 if the
// table has rows.
void AIPlayerSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    const RuntimeConfig* config = f.RuntimeConfig();
    const auto& table = Tables::AiDifficulty();
    const std::int32_t id = ClampDifficulty(config ? config->AIDifficulty : 0, table ? table->Count() : 0);
    f.Global()->AIDifficultyRow = id;
    const AiDifficultyTableRow* row = table && id > 0 ? table->GetById(id) : nullptr;
    if (!row) {
        f.Global()->AIEvasionProb = 0;
        rk::Log::Error("{}no AiDifficulty row {} (AIDifficulty {}): the bots stay idle", rk::Log::Prefix("AIPlayerSystem", "OnInit"), id,
                       config ? config->AIDifficulty : 0);
        return;
    }
    f.Global()->AIEvasionProb = row->EvasionProb;
}

// Runs the bots one after another with the same difficulty row. The entities are gathered first
// and run afterwards, because a bot's turn can change entities and components, which must not
// happen while the filter is still being walked.
void AIPlayerSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    const auto& table = Tables::AiDifficulty();
    const AiDifficultyTableRow* row = table ? table->GetById(f.Global()->AIDifficultyRow) : nullptr;
    if (!row) return;
    const AiDifficultyTableRow difficulty = *row;
    auto botsLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& bots = *botsLease;
    f.Filter<Character, Player, Transform2D, Aggro, BehaviorAI, lockstep::NavMeshPathfinder>().Each(
        [&](EntityRef e, Character*, Player*, Transform2D*, Aggro*, BehaviorAI*, lockstep::NavMeshPathfinder*) { bots.push_back(e); });
    for (const EntityRef bot : bots) {
        // The list was made before the first bot ran, and an earlier turn may have removed this
        // bot or one of its components.
        if (!f.Exists(bot) || !f.Has<BehaviorAI>(bot) || !f.Has<Aggro>(bot) || !f.Has<Character>(bot) || !f.Has<Player>(bot)) continue;
        UpdateBot(f, bot, difficulty);
    }
}

// Builds a fresh input step by step and stores it in the last line. The order matters: Move writes
// the movement, and the attack step may then replace it. A return before the last line leaves the
// old BotData.Input in place, so the bot repeats what it pressed before.
void AIPlayerSystem::UpdateBot(Frame& f, EntityRef bot, const AiDifficultyTableRow& difficulty) {
    // 1. Upkeep.
    Behavior::Update(f, bot);
    // Asked again after each step that calls into other systems. Once it holds, components are
    // fetched anew, because pointers taken before such a call may no longer be valid.
    const auto still = [&] {
        return f.Exists(bot) && f.Has<BehaviorAI>(bot) && f.Has<Aggro>(bot) && f.Has<Character>(bot) && f.Has<Player>(bot) &&
               f.Has<Transform2D>(bot);
    };
    if (!still()) return;

    // 2. A rescan asked for on an earlier tick (a death nearby).
    {
        Player& p = *f.TryGet<Player>(bot);
        // 0 means no request. The request must come from an earlier frame: one stamped at frame
        // 500 is served at 501 at the earliest, when all of frame 500's deaths have been dealt
        // with.
        if (p.BotData.ForceScanRequestedFrame != 0 && p.BotData.ForceScanRequestedFrame < f.Number()) {
            p.BotData.ForceScanRequestedFrame = 0;
            if (!f.TryGet<BehaviorAI>(bot)->NearestItem.IsValid()) Behavior::ScanItem(f, bot);
            if (!still()) return;
            const Player& again = *f.TryGet<Player>(bot);
            // An item the bot has begun to loot is kept, so its progress is not thrown away;
            // otherwise the choice is cleared and made afresh.
            if (!LootingHolds(f, again, f.TryGet<BehaviorAI>(bot)->NearestItem)) {
                f.TryGet<BehaviorAI>(bot)->NearestItem = EntityRef{};
                Behavior::ScanItem(f, bot);
            }
            if (!still()) return;
        }
    }

    // 3-5. Movement.
    Input input;
    Move(f, bot, input);
    if (!still()) return;

    // 6. Attack.
    const FP dt = f.DeltaTime();
    {
        Player& p = *f.TryGet<Player>(bot);
        // Runs down even without a target, so the wait may already be over when the bot finds one.
        p.BotData.GlobalCoolTime = lockstep::FPMath::Max(FP::Zero, p.BotData.GlobalCoolTime - dt);
    }
    const EntityRef target = f.TryGet<Aggro>(bot)->Target;
    const bool hasTarget = target.IsValid() && f.Exists(target);
    if (!hasTarget) {
        f.TryGet<Player>(bot)->UpperAngle = FP::Zero;
    } else if (!IsSkillPlaying(*f.TryGet<Character>(bot)) && f.TryGet<Player>(bot)->BotData.GlobalCoolTime <= FP::Zero) {
        const Character* tc = f.TryGet<Character>(target);
        const Health* th = f.TryGet<Health>(target);
        // A target without its character or health: the previous input stays as it was.
        if (!tc || !th) return;
        const RuntimeConfig* config = f.RuntimeConfig();
        const bool tutorial = config && config->GetBaseRule() == ::BaseRuleType::Tutorial;
        // With NotAttackHP set, the bot spares human players at about half health or less. For a
        // Max of 1000, Current 499 gives 32702464 against 32765000 and is spared; 500 gives
        // 32768000 and is attacked. Multiplying in 64 bits avoids both a rounding division and an
        // overflow.
        const bool heldBack = difficulty.NotAttackHP && std::int64_t{th->Current} * 65536 <= std::int64_t{th->Max} * kHeldBackRaw &&
                              IsHumanPlayer(f, target);
        if (!tutorial && !heldBack) {
            // The order is the priority: pilot skills come before robot skills, and the first one
            // that passes both tests is used, so at most one skill goes into a tick's input.
            for (const SkillType type : {SkillType::PilotSkill1, SkillType::PilotSkill2, SkillType::RobotSkill1, SkillType::RobotSkill2}) {
                CharacterSkill* slot = nullptr;
                const ::SkillTableRow* row = nullptr;
                // Fills slot and row as well as answering; both are needed by the calls below.
                if (!HasAttackChance(f, bot, type, slot, row) || !slot || !row) continue;
                if (!IsTotallyUsable(f, *slot, *f.TryGet<Character>(bot))) continue;
                Attack(f, bot, type, *row, difficulty, input);
                break;
            }
            if (!still()) return;
        }
    }
    {
        const Character& c = *f.TryGet<Character>(bot);
        const Transform2D* tt = hasTarget ? TransformOf(f, target) : nullptr;
        // Replaces the movement that Move wrote. Frame 40 aims at the target, and frames 41 to 59
        // copy the direction from the previous input, so the bot turns in steps and not smoothly.
        // If the target's transform is gone on an aiming frame, Move's direction stands.
        if (c.CurrentSkillID == kSteerSkill && hasTarget) {
            if (f.Number() % kSteerEvery == 0) {
                if (tt) input.SetMovementVector((tt->Position - TransformOf(f, bot)->Position).Normalized());
            } else {
                input.EncodedMovementDirection = f.TryGet<Player>(bot)->BotData.Input.EncodedMovementDirection;
            }
        }
    }

    // 7. Heal kit.
    {
        Player& p = *f.TryGet<Player>(bot);
        p.BotData.OverriddenHealKitTime = lockstep::FPMath::Max(FP::Zero, p.BotData.OverriddenHealKitTime - dt);
        const Character& c = *f.TryGet<Character>(bot);
        if (!IsSkillPlaying(c) && !c.IsDead && p.BotData.OverriddenHealKitTime <= FP::Zero && CanUseHealKit(f, p)) {
            const Health* h = f.TryGet<Health>(bot);
            const BehaviorAI& ai = *f.TryGet<BehaviorAI>(bot);
            const FP healHp = RealExtension::ToFP(difficulty.HealHP);
            // HealHP is a fraction of the maximum: at 0.5 with a Max of 1000 the bot counts as
            // hurt at 500 and below.
            const bool hurt = h && std::int64_t{h->Current} * 65536 <= std::int64_t{h->Max} * healHp.RawValue;
            const Item* wanted = ai.NearestItem.IsValid() && f.Exists(ai.NearestItem) ? f.TryGet<Item>(ai.NearestItem) : nullptr;
            // A bot that carries its full number of heal kits and has another as its nearest item
            // uses one up, even at full health, to have room for it. A HealHP of 0 turns this off.
            const bool makeRoom = healHp > FP::Zero && p.HealKitCount >= GetHealKitMaxCount(p) && wanted && wanted->Type == ItemType::HealKit;
            if (hurt || makeRoom) {
                input.SetHealKit(true);
                // The wait starts with the press itself, which keeps the button from being pressed
                // again on the following ticks.
                p.BotData.OverriddenHealKitTime = FP::FromInt64(difficulty.HealCooltime);
            }
        }
    }

    // 8. Skill points.
    if (difficulty.GradeUp && !IsStunned(f, *f.TryGet<Character>(bot))) {
        Player& p = *f.TryGet<Player>(bot);
        if (p.SkillPoints > 0) UpgradeSkill(f, p);
        if (!still()) return;
    }

    // 9. The input of the next tick.
    f.TryGet<Player>(bot)->BotData.Input = input;
}

// Chooses where to go, the first match winning: patrol point, teammate, leader, aggro target,
// item, the destination already held, the centre of a closing zone, a roaming point. Each branch
// returns. A tick that sets a new destination often writes no movement, and the walk starts on a
// later tick.
void AIPlayerSystem::Move(Frame& f, EntityRef bot, Input& input) {
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    const FPVector2 position = TransformOf(f, bot)->Position;

    // Patrol (the cheat commands' dummy bots).
    if (ai->PatrolIndex == 1 || ai->PatrolIndex == 2) {
        const NullableFPVector2& end = ai->PatrolIndex == 1 ? ai->PatrolPosition1 : ai->PatrolPosition2;
        // A patrol whose current end is not set leaves the bot standing, and none of the other
        // choices are tried.
        if (!end.HasValue()) return;
        const FPVector2 point = end.Value;
        if (FPVector2::Distance(position, point) > stoppingDistance) {
            MoveTo(f, bot, point, input);
        } else {
            // Only the index flips here; the walk back begins on the next tick.
            ai->PatrolIndex = static_cast<std::int16_t>(ai->PatrolIndex == 1 ? 2 : 1);
        }
        return;
    }

    const Character& self = *f.TryGet<Character>(bot);
    const Player& player = *f.TryGet<Player>(bot);
    const Aggro& aggro = *f.TryGet<Aggro>(bot);
    const bool selfInWater = self.InWater;
    const FP moveSpeed = self.MoveSpeed;
    const FP longest = player.BotData.LongestSkillDistance;
    const EntityRef leaderEntity = player.BotData.TeamLeaderEntity;
    const EntityRef target = aggro.Target;
    const bool objectTarget = aggro.TargetType == CharacterType::Object;
    const bool hasAggroTarget = target.IsValid() && f.Exists(target);
    const DangerZone* zonePtr = f.TryGetSingleton<DangerZone>();
    const bool hasZone = zonePtr != nullptr;
    // Without a zone this is just a default value, so each use below tests hasZone first.
    const DangerZone zone = hasZone ? *zonePtr : DangerZone{};

    // a. The item candidate.
    bool hasItem = false;
    FPVector2 itemPosition;
    FP itemDistance;
    // An item whose X is not above TakenX is passed over even though its entity still exists.
    if (const Transform2D* it = TransformOf(f, ai->NearestItem); it && f.Has<Item>(ai->NearestItem) && it->Position.X > ItemSystem::TakenX) {
        itemPosition = it->Position;
        hasItem = true;
        // An item inside the danger zone stays a candidate only if it lies within 45 degrees of
        // the way to the zone's centre, so that fetching it also takes the bot inward.
        if (hasZone && IsInZone(f, itemPosition) && !Within45(zone.Position - position, itemPosition - position)) hasItem = false;
        itemDistance = FPVector2::Distance(position, itemPosition);
    }

    // b. Whether to chase the aggro target.
    bool chase = false;
    ai = f.TryGet<BehaviorAI>(bot);
    if (hasAggroTarget && ai->ChaseBlockTime <= FP::Zero) {
        if (const Transform2D* tt = TransformOf(f, target)) {
            const FPVector2 targetPosition = tt->Position;
            const FP targetDistance = FPVector2::Distance(position, targetPosition);
            const bool looting = IsLooting(f, player);
            bool blocked = false;
            if (objectTarget) {
                // For an object target, an item wins if it is nearer or if some looting is past
                // halfway.
                blocked = hasItem && (looting || itemDistance < targetDistance);
            } else if (hasItem) {
                const Character* tc = f.TryGet<Character>(target);
                const bool targetInWater = tc && tc->InWater;
                // For a character target, a nearer item wins only when it lies in roughly the same
                // direction and on land, the target is beyond the longest skill, and the bot is
                // not in water with its target on land. With the item 5 away, the target 12 and a
                // longest skill of 8, the distance tests favour the item. Looting past halfway
                // wins without these tests.
                blocked = looting || (itemDistance < targetDistance && Within45(targetPosition - position, itemPosition - position) &&
                                      !InWater(f, itemPosition) && targetDistance > longest && !(selfInWater && !targetInWater));
            }
            if (blocked) {
                // Holds the decision for a while, so the bot does not swing between item and
                // target as their distances change from tick to tick.
                f.TryGet<BehaviorAI>(bot)->ChaseBlockTime = kChaseBlock;
            } else {
                chase = true;
            }
        } else {
            // A target without a transform still counts as a chase, but FollowTarget then returns
            // at once and the bot gets no movement.
            chase = true;
        }
    }

    // c. The teammate candidate.
    ai = f.TryGet<BehaviorAI>(bot);
    bool hasMate = false;
    FPVector2 matePosition;
    if (const Transform2D* mt = TransformOf(f, ai->NearestTargetTeammate)) {
        matePosition = mt->Position;
        hasMate = !IsInZone(f, matePosition) && ai->TrainEvasionTime <= FP::Zero;
        // The bot does not join a teammate while it has a live target of its own that it is not
        // expected to beat.
        if (hasMate && hasAggroTarget && !Behavior::IsWinnable(f, bot, target)) hasMate = false;
    }

    // d. The leader candidate.
    ai = f.TryGet<BehaviorAI>(bot);
    bool hasLeader = false, leaderChosen = false;
    FPVector2 leaderPosition;
    if (const Transform2D* lt = TransformOf(f, leaderEntity)) {
        // Set for any leader with a transform, even when the bot need not return to him now,
        // because roaming further down is centred on him.
        hasLeader = true;
        leaderPosition = lt->Position;
        leaderChosen = ai->ReturnToLeaderTimer >= Behavior::LeaderReturnLimit && ai->TrainEvasionTime <= FP::Zero && !IsInZone(f, leaderPosition);
    }

    // e. The choice.
    ai = f.TryGet<BehaviorAI>(bot);
    Player& p = *f.TryGet<Player>(bot);
    if (hasMate) {
        p.BotData.IsChasing = false;
        ai->NearestItem = EntityRef{};
        // The teammate keeps moving, so the old destination is good enough while it is within 3 of
        // him. Only when he has gone farther is a new path searched for.
        if (Behavior::HasTarget(*ai) && FPVector2::Distance(ai->TargetPosition, matePosition) <= kTeammateKeep) {
            const FPVector2 destination = ai->TargetPosition;
            if (FPVector2::Distance(position, destination) > stoppingDistance) MoveTo(f, bot, destination, input);
        } else {
            ai->TargetPosition = matePosition;
            ai->UntransitionableTime = Behavior::DestinationLock;
            SetFinderTarget(f, bot, matePosition);
        }
        return;
    }
    if (leaderChosen) {
        p.BotData.IsChasing = false;
        ai->NearestItem = EntityRef{};
        const FP leaderDistance = FPVector2::Distance(position, leaderPosition);
        if (Behavior::HasTarget(*ai) && FPVector2::Distance(ai->TargetPosition, leaderPosition) <= kLeaderKeep) {
            const FPVector2 destination = ai->TargetPosition;
            // Walks only while the leader is more than 12 away; nearer than that the bot keeps the
            // destination but stands still.
            if (leaderDistance > kLeaderWalk) MoveTo(f, bot, destination, input);
        } else {
            ai->TargetPosition = leaderPosition;
            // The expected walking time: 24 units at a speed of 4 give 6. The same time goes into
            // all three timers below, and the chase block among them keeps a target from drawing
            // the bot off on its way.
            const FP t = moveSpeed <= FP::Zero ? kLeaderTimeWithoutSpeed : leaderDistance / moveSpeed;
            ai->ChaseBlockTime = t;
            ai->UnscheduledTime = t;
            ai->UntransitionableTime = t;
            SetFinderTarget(f, bot, leaderPosition);
        }
        return;
    }
    if (chase) {
        // Done only on the tick the chase begins. The old destination belonged to an item or a
        // roam, and once it is dropped FollowTarget picks one that suits the target.
        if (!p.BotData.IsChasing) {
            p.BotData.IsChasing = true;
            ResetDestination(f, bot);
        }
        f.TryGet<BehaviorAI>(bot)->NearestItem = EntityRef{};
        FollowTarget(f, bot, target, input);
        return;
    }
    p.BotData.IsChasing = false;
    // While IsRepathable says no, the item is passed over and the bot goes on to the destination
    // it already has.
    if (hasItem && Behavior::IsRepathable(*ai)) {
        if (!(ai->TargetPosition == itemPosition)) {
            ai->TargetPosition = itemPosition;
            SetFinderTarget(f, bot, itemPosition);
        } else if (itemDistance > stoppingDistance) {
            MoveTo(f, bot, itemPosition, input);
        }
        return;
    }
    if (Behavior::HasTarget(*ai)) {
        const FPVector2 destination = ai->TargetPosition;
        if (FPVector2::Distance(position, destination) > kArrived) {
            MoveTo(f, bot, destination, input);
        } else {
            ResetDestination(f, bot);
        }
        return;
    }
    // What follows only picks new destinations, and just on the ticks this bot is scheduled for;
    // the walking above is not held back by it.
    if (!f.IsScheduled(bot)) return;
    // With a RadiusEnd of 20, a bot more than about 24 from the centre heads there and does not
    // roam.
    if (hasZone && zone.IsClosing() && FPVector2::Distance(position, zone.Position) > kZoneFar * zone.RadiusEnd) {
        Behavior::SetDestination(f, bot, zone.Position, FP::Zero, FP::Zero, false);
        return;
    }
    // With a leader the bot roams 3 to 12 from him, otherwise 24 to 40 from where it stands.
    const bool roamed = hasLeader ? Behavior::SetDestination(f, bot, leaderPosition, kLeaderRoamMin, kLeaderRoamMax, true)
                                  : Behavior::SetDestination(f, bot, position, kRoamMin, kRoamMax, true);
    if (!roamed || !(ai = f.TryGet<BehaviorAI>(bot))) return;
    const FPVector2 chosen = ai->TargetPosition;
    if (!InWater(f, chosen)) return;
    // Still under the lock the roaming pick just set, as the rule stands: the land point is drawn
    // and offered, and the pick stands.
    FPVector2 land;
    if (f.FindLandPosition(chosen, RandomTurn(f), land)) Behavior::SetDestination(f, bot, land, FP::Zero, FP::Zero, true);
}

// Writes one tick of movement toward target: along the path-finder's waypoints if it has a path,
// else in a straight line, unless the way out of the danger zone takes over. A bot that cannot
// move or is rooted writes nothing.
void AIPlayerSystem::MoveTo(Frame& f, EntityRef bot, FPVector2 target, Input& input) {
    const Character* c = f.TryGet<Character>(bot);
    const Transform2D* t = TransformOf(f, bot);
    const Player* p = f.TryGet<Player>(bot);
    if (!c || !t || !p || !IsMoveable(f, *c) || IsBuffExists(f, *c, CharacterBuffType::Root)) return;
    const FPVector2 position = t->Position;
    // Last tick's direction, from which the turn at the end of this method starts.
    const FPVector2 previous = p->BotData.Input.MovementVector();

    // The path-finder's way.
    auto* finder = f.TryGet<lockstep::NavMeshPathfinder>(bot);
    if (!finder) return;
    if (!(finder->Target == target)) SetFinderTarget(f, bot, target);
    finder = f.TryGet<lockstep::NavMeshPathfinder>(bot);
    FPVector2 steer;
    // The index test protects the read of the waypoint array once the last waypoint has been
    // passed.
    if (finder->IsActive() && finder->CurrentWaypoint < finder->WaypointCount) {
        steer = finder->Waypoints[finder->CurrentWaypoint];
    } else {
        const FPVector2 end = finder->Target;
        // With no path the bot walks straight, but not into a layer 11 wall. If one is in between,
        // path and destination are dropped so that a later tick chooses again, and this tick still
        // steers at the target.
        const std::optional<lockstep::Hit2D> wall = MapPhysics(f).Linecast(position, end, kHighWallMask, lockstep::HitStatics);
        if (wall) {
            finder->Stop();
            ResetDestination(f, bot);
            steer = target;
        } else {
            steer = end;
        }
    }
    const FPVector2 dir = (steer - position).Normalized();

    // Out of the danger zone, straight at its centre, while nothing solid stands in the way.
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    const DangerZone* zone = f.TryGetSingleton<DangerZone>();
    // Takes over only well outside: with a radius of 30, a bot 40 from the centre is 10 beyond it
    // and qualifies, one at 36 does not. The cool time keeps the box query from running again
    // right after the way was found blocked.
    if (ai && zone && DangerZoneSystem::IsInDangerZone(f, position) &&
        FPVector2::Distance(position, zone->Position) - zone->Radius > kEscapeOutside && !DangerZoneSystem::IsInLastDangerZone(f, position) &&
        ai->InputOverrideCoolTime <= FP::Zero) {
        const FPVector2 centre = (zone->Position - position).Normalized();
        FP radius = kDefaultColliderRadius;
        if (const auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(bot); collider && collider->Shape.Type == lockstep::ShapeType2D::Circle)
            radius = collider->Shape.Radius;
        bool blocked = false;
        // The box is turned to face the centre and as wide as the collider calls for, so it covers
        // the strip the bot would walk through.
        for (const lockstep::Hit2D& hit : MapPhysics(f).OverlapBox(position + centre * kEscapeReach, FPVector2(radius, kEscapeReach),
                                                                    Utilities::GetAngle(centre), kEscapeMask, lockstep::HitAll)) {
            // Only map geometry and trains block the way; characters and other entities in the box
            // do not.
            if (hit.IsStatic || (hit.Entity.IsValid() && f.Exists(hit.Entity) && f.Has<Train>(hit.Entity))) {
                blocked = true;
                break;
            }
        }
        if (!blocked) {
            // Set directly and not blended with the last direction, so the bot turns to the centre
            // at once.
            input.SetMovementVector(centre);
            return;
        }
        // The path is followed for a while before the next attempt: 5 if it leads at least partly
        // toward the centre, 10 if it leads away, since the way around is then longer.
        if ((ai = f.TryGet<BehaviorAI>(bot)) != nullptr)
            ai->InputOverrideCoolTime = FPVector2::Dot(centre, dir) >= FP::Zero ? kEscapeCoolNear : kEscapeCoolFar;
    }

    // Turns gradually from the last direction to the new one. The step is scaled by the tick time,
    // so at 30 ticks a second it is 0.5.
    input.SetMovementVector(Utilities::GetNextVector(previous, dir, kSteerBlend * f.DeltaTime()));
}

void AIPlayerSystem::ResetDestination(Frame& f, EntityRef bot) {
    if (BehaviorAI* ai = f.TryGet<BehaviorAI>(bot)) Behavior::Reset(*ai);
}

// Without a destination it picks one and leaves the walking to a later tick; with one it walks
// there and then picks the next. The first pick depends on who is in water: both on land go
// through GetFollowTargetPath, and the other cases look for a land point.
void AIPlayerSystem::FollowTarget(Frame& f, EntityRef bot, EntityRef target, Input& input) {
    const Transform2D* tt = TransformOf(f, target);
    const Character* tc = f.TryGet<Character>(target);
    const Transform2D* bt = TransformOf(f, bot);
    const Character* bc = f.TryGet<Character>(bot);
    const Aggro* aggro = f.TryGet<Aggro>(bot);
    const Player* player = f.TryGet<Player>(bot);
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    if (!tt || !tc || !bt || !bc || !aggro || !player || !ai) return;
    const FPVector2 botPosition = bt->Position, targetPosition = tt->Position;
    const bool botWater = bc->InWater, targetWater = tc->InWater;
    const bool objectTarget = aggro->TargetType == CharacterType::Object;
    const FP longest = player->BotData.LongestSkillDistance;

    if (!Behavior::HasTarget(*ai)) {
        if (!botWater && !targetWater) {
            GetFollowTargetPath(f, bot, target);
        } else if (!botWater) {
            // The target is in water and the bot on land: it moves to the shore only if the target
            // is out of reach of its longest skill, and otherwise stays where it is.
            if (FPVector2::Distance(botPosition, targetPosition) > longest)
                DestinationOnLand(f, bot, targetPosition, Utilities::GetAngle(botPosition - targetPosition));
        } else if (targetWater) {
            DestinationOnLand(f, bot, botPosition, RandomTurn(f));
        } else {
            // Only the bot is in water, so the search for land starts toward an object but away
            // from a character.
            DestinationOnLand(f, bot, botPosition, LandAngleFromWater(botPosition, targetPosition, objectTarget));
        }
        return;
    }
    const FPVector2 destination = ai->TargetPosition;
    if (FPVector2::Distance(botPosition, destination) > (objectTarget ? kObjectArrive : stoppingDistance)) {
        MoveTo(f, bot, destination, input);
        return;
    }
    // Reached its destination but still in water: it looks for land at once, without waiting for
    // IsRepathable as the land case below does.
    if (botWater) {
        DestinationOnLand(f, bot, botPosition, LandAngleFromWater(botPosition, targetPosition, objectTarget));
        return;
    }
    if (Behavior::IsRepathable(*ai)) GetFollowTargetPath(f, bot, target);
}

// Picks a destination for a bot on its way to a target: flee if the fight cannot be won, keep to
// the land if the target is in water, and otherwise take a place around the point halfway between
// the two.
void AIPlayerSystem::GetFollowTargetPath(Frame& f, EntityRef bot, EntityRef target) {
    const Transform2D* tt = TransformOf(f, target);
    const Transform2D* bt = TransformOf(f, bot);
    const Character* tc = f.TryGet<Character>(target);
    const Aggro* aggro = f.TryGet<Aggro>(bot);
    const Player* player = f.TryGet<Player>(bot);
    if (!tt || !bt || !tc || !aggro || !player) return;
    const FPVector2 botPosition = bt->Position, targetPosition = tt->Position;
    const bool targetWater = tc->InWater;
    const bool objectTarget = aggro->TargetType == CharacterType::Object;
    const FP longest = player->BotData.LongestSkillDistance;
    const bool readyAny = IsReadyAny(*player);
    // Halves the sum on the raw values, which rounds down: X of 2.0 and 5.0 gives (131072 +
    // 327680) >> 1 = 229376, or 3.5.
    const FPVector2 mid(FP::FromRaw((botPosition.X.RawValue + targetPosition.X.RawValue) >> 1),
                        FP::FromRaw((botPosition.Y.RawValue + targetPosition.Y.RawValue) >> 1));

    const DangerZone* zone = f.TryGetSingleton<DangerZone>();
    const bool lastPhase = zone && zone->IsLastPhase();
    // In the last zone phase the bot fights on even if it is not expected to win.
    if (!Behavior::IsWinnable(f, bot, target) && !lastPhase) {
        Behavior::Flee(f, bot, botPosition - targetPosition);
        return;
    }
    if (targetWater) {
        // Goes halfway if that point is on land. If not, it looks for some other land only while
        // the target is out of reach; a bot already in reach keeps its place.
        if (!InWater(f, mid)) {
            Behavior::SetDestination(f, bot, mid, FP::Zero, FP::Zero, false);
        } else if (FPVector2::Distance(botPosition, targetPosition) > longest) {
            DestinationOnLand(f, bot, botPosition, RandomTurn(f));
        }
        return;
    }
    if (objectTarget) {
        Behavior::SetDestination(f, bot, targetPosition, FP::Zero, FP::Zero, false);
        Behavior::SetDestination(f, bot, mid, FP::Zero, FP::Zero, false);
    } else {
        // The bot takes the near ring around the midpoint when IsReadyAny holds and the far one
        // when it does not, which keeps it farther off until it can strike.
        const FP minRadius = readyAny ? kNearRadiusMin : kNearRadiusMax;
        const FP maxRadius = readyAny ? kNearRadiusMax : kFarRadiusMax;
        Behavior::SetDestination(f, bot, mid, minRadius, maxRadius, false);
        Behavior::SetDestination(f, bot, mid, minRadius, maxRadius, false);
    }
    const BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    if (!ai || !Behavior::HasTarget(*ai)) return;
    const FPVector2 chosen = ai->TargetPosition;
    // The chosen point may lie in water, and then a land point near it is tried in its place.
    if (!InWater(f, chosen)) return;
    DestinationOnLand(f, bot, chosen, RandomTurn(f));
}

// Tells whether this skill could hit the target now: no other skill is being aimed, the line is
// free and the target is in range. slot and row are cleared first and may be filled even when the
// answer is false, so callers must test the answer before using them.
bool AIPlayerSystem::HasAttackChance(Frame& f, EntityRef bot, SkillType type, CharacterSkill*& slot, const ::SkillTableRow*& row) {
    slot = nullptr;
    row = nullptr;
    const Aggro* aggro = f.TryGet<Aggro>(bot);
    Player* player = f.TryGet<Player>(bot);
    const Transform2D* bt = TransformOf(f, bot);
    if (!aggro || !player || !bt) return false;
    const EntityRef target = aggro->Target;
    const Transform2D* tt = TransformOf(f, target);
    if (!tt || !f.Has<Character>(bot)) return false;
    const FireState aiming = player->AimingFireState;
    // A skill already being aimed must be finished: the other three are refused until then, which
    // keeps a later tick from switching to a skill of higher priority.
    if (FireStateSlot(aiming) != FireState::None && aiming != FireStateOf(type)) return false;
    slot = GetCharacterSkill(*player, type);
    row = slot ? GetRow(*slot) : nullptr;
    if (!slot || !row) return false;

    const FPVector2 botPosition = bt->Position, targetPosition = tt->Position;
    const auto wallType = static_cast<std::int32_t>(row->MarkerWallType);
    // MarkerWallType 2 and 3 skip the line test altogether. Type 1 passes static walls on layer 13
    // only; the rest are stopped by any wall.
    if (wallType != 2 && wallType != 3) {
        for (const lockstep::Hit2D& hit : MapPhysics(f).LinecastAll(botPosition, targetPosition, kWallMask, lockstep::HitAll)) {
            if (hit.IsTrigger || (hit.Entity.IsValid() && hit.Entity == bot)) continue;
            if (hit.IsStatic && hit.Layer == 13 && wallType == 1) continue;
            // Characters never block the line, which also keeps the target itself from counting as
            // an obstacle.
            if (hit.Entity.IsValid() && f.Exists(hit.Entity) && f.Has<Character>(hit.Entity)) continue;
            return false;
        }
    }

    const FP d = FPVector2::Distance(botPosition, targetPosition);
    const FP distanceMin = RealExtension::ToFP(row->DistanceMin), distanceMax = RealExtension::ToFP(row->DistanceMax);
    // A skill without distances works around the bot, so its reach is the marker size, or 3.0 if
    // the row gives none.
    if (distanceMin <= FP::Zero && distanceMax <= FP::Zero) {
        const FP marker = RealExtension::ToFP(row->MarkerSize);
        return d <= (marker <= FP::Zero ? kDefaultMarker : marker);
    }
    FP lead = FP::Zero;
    if (slot->ID == 10202 || slot->ID == 11781) {
        lead = kLeadLong;
    } else if (slot->ID == 10702) {
        lead = kLeadHook;
    } else {
        const FPVector2 offset = targetPosition - botPosition;
        const Character* bc = f.TryGet<Character>(bot);
        const Character* tc = f.TryGet<Character>(target);
        // The offset points from bot to target. A positive product with the bot's velocity means
        // it is moving closer, and the negated offset asks the same of the target; either one is
        // enough.
        const bool closing = (bc && FPVector2::Dot(offset, bc->Velocity) > FP::Zero) || (tc && FPVector2::Dot(-offset, tc->Velocity) > FP::Zero);
        if (closing) lead = kLeadFactor * distanceMax;
    }
    // For a DistanceMax of 10 the reach is about 9.0, and about 10.5 while the two are closing in.
    // Staying below the full distance leaves a margin for a target that moves.
    return d <= kReachFactor * lockstep::FPMath::Max(distanceMin, distanceMax) + lead;
}

// A skill with a distance is held over several ticks until the aiming time is enough, then fired;
// a skill without one is pressed in a single tick. The attack interval is drawn only on the tick
// that fires, so while the bot is holding, UpdateBot comes back here on the next tick.
void AIPlayerSystem::Attack(Frame& f, EntityRef bot, SkillType type, const ::SkillTableRow& row, const AiDifficultyTableRow& difficulty,
                            Input& input) {
    Player* player = f.TryGet<Player>(bot);
    const Aggro* aggro = f.TryGet<Aggro>(bot);
    const Transform2D* bt = TransformOf(f, bot);
    const Transform2D* tt = aggro ? TransformOf(f, aggro->Target) : nullptr;
    if (!player || !bt || !tt) return;
    const FPVector2 botPosition = bt->Position, targetPosition = tt->Position;
    const FP angle = Utilities::GetAngle(targetPosition - botPosition);
    const FireState fs = FireStateOf(type);
    // What the bot pressed last tick, which tells a hold in progress from a shot just fired.
    const Input previous = player->BotData.Input;
    const FP distanceMin = RealExtension::ToFP(row.DistanceMin), distanceMax = RealExtension::ToFP(row.DistanceMax);

    if (distanceMin != FP::Zero || distanceMax != FP::Zero) {
        if (previous.FireState == fs && !previous.IsHolding()) {
            // The release tick between two shots.
            input.SetFire(false);
            input.FireState = FireState::None;
            return;
        }
        const FP d = FPVector2::Distance(botPosition, targetPosition);
        const FP charging = RealExtension::ToFP(row.ChargingTime);
        // Without a charging time the wait grows with distance: at 12.5, half of kAimRange, and an
        // AimingTime of 1.0 it is (11 x 0.5 x 1.0 + 4) x 0.1, about 0.95. With a charging time of
        // 2.0 and distances 2 to 10, a target at 6 needs half of it, 1.0.
        const FP required = charging <= FP::Zero
                                ? (FP(11) * lockstep::FPMath::InverseLerp(FP::Zero, kAimRange, d) * RealExtension::ToFP(difficulty.AimingTime) + FP(4)) *
                                      kAimStep
                                : lockstep::FPMath::InverseLerp(distanceMin, distanceMax, d) * charging;
        // The throw length is the target's place between the two distances: 6 between 2 and 10
        // gives 0.5.
        input.SetFireMagnitude(lockstep::FPMath::InverseLerp(distanceMin, distanceMax, d));
        input.SetFireAngle(angle);
        // Still aiming: the angle and magnitude set above are renewed each tick, so the aim
        // follows the target until the shot.
        if (player->AimingTime < required) {
            input.SetFire(false);
            input.SetIsHolding(true);
            input.FireState = fs;
            return;
        }
        input.SetFire(true);
        input.SetIsHolding(false);
    } else {
        // Pressed on the last tick, so this one is left empty; two presses never follow each other
        // directly.
        if (previous.FireState == fs) {
            input.SetFire(false);
            input.FireState = FireState::None;
            return;
        }
        input.SetFire(true);
        input.SetFireAngle(angle);
        input.SetFireMagnitude(FP::One);
    }
    input.FireState = fs;
    // Taken from the frame's own random generator, because a lockstep simulation must draw the
    // same number on each machine.
    player->BotData.GlobalCoolTime = f.RNG().NextInclusive(RealExtension::ToFP(difficulty.IntervalMin), RealExtension::ToFP(difficulty.IntervalMax));
}

// Sends a living bot toward the zone's centre as soon as the zone hurts it, unless it stands where
// IsInLastDangerZone holds. Old plans are cleared first, and the new destination is set last.
void AIPlayerSystem::OnHitByDangerZone(Frame& f, EntityRef entity) {
    const Character* c = f.TryGet<Character>(entity);
    const Transform2D* t = TransformOf(f, entity);
    BehaviorAI* ai = f.TryGet<BehaviorAI>(entity);
    const DangerZone* zone = f.TryGetSingleton<DangerZone>();
    if (!c || c->IsDead || !t || !ai || !zone) return;
    const FPVector2 position = t->Position;
    if (DangerZoneSystem::IsInLastDangerZone(f, position)) return;
    const FPVector2 centre = zone->Position;
    Behavior::Reset(*ai);
    const Item* item = ai->NearestItem.IsValid() && f.Exists(ai->NearestItem) ? f.TryGet<Item>(ai->NearestItem) : nullptr;
    const bool pointItem = item && (item->Type == ItemType::RobotPower || item->Type == ItemType::PilotSkillPoint);
    // Power and skill point items are forgotten wherever they are, and other items only when the
    // bot is far outside the final radius; a nearer item of another kind can still be fetched.
    if (pointItem || FPVector2::Distance(position, centre) > kZoneFar * zone->RadiusEnd) ai->NearestItem = EntityRef{};
    // Keeps the bot from turning straight back to its target and away from the centre.
    if (const Aggro* aggro = f.TryGet<Aggro>(entity); aggro && aggro->Target.IsValid() && f.Exists(aggro->Target)) ai->ChaseBlockTime = FP::One;
    ai->UnscheduledTime = FP::One;
    // Cleared before SetDestination, so that no lock from an earlier choice is still running when
    // the centre is set.
    ai->UntransitionableTime = FP::Zero;
    Behavior::SetDestination(f, entity, centre, FP::Zero, FP::Zero, false);
}

// Does not move the bots itself: it stamps a reroute request with the current frame on some of
// them, chosen at random by how far out they are.
void AIPlayerSystem::OnDangerZonePhaseChanged(Frame& f, DangerZone dangerZone) {
    auto botsLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& bots = *botsLease;
    f.Filter<BehaviorAI>().Each([&](EntityRef e, BehaviorAI*) { bots.push_back(e); });
    for (const EntityRef e : bots) {
        const Transform2D* t = TransformOf(f, e);
        if (!t || !f.Has<BehaviorAI>(e)) continue;
        const FP d = FPVector2::Distance(t->Position, dangerZone.Position);
        bool request = false;
        if (d > dangerZone.RadiusEnd) {
            request = f.RandomBoolean(FP::FromRaw(49152));  // a draw of 0.75 or more: one in four
        } else if (d > dangerZone.RadiusStart) {
            request = f.RandomBoolean();
        }
        if (request) f.TryGet<BehaviorAI>(e)->RerouteToSafeZoneRequestedFrame = f.Number();
    }
}

// Asks the source and the bots within 4.0 of the victim to look for items again; UpdateBot serves
// the request on a later frame. If the victim has no transform, only the source is asked. The
// callback changes one field and no components, so it can run inside the filter walk.
void AIPlayerSystem::OnCharacterDestroy(Frame& f, EntityRef source, EntityRef target) {
    const Transform2D* victim = TransformOf(f, target);
    const bool hasPlace = victim != nullptr;
    const FPVector2 place = hasPlace ? victim->Position : FPVector2{};
    f.Filter<Player, BehaviorAI>().Each([&](EntityRef e, Player* p, BehaviorAI*) {
        bool near = e == source;
        if (!near && hasPlace) {
            const Transform2D* t = std::as_const(f).TryGet<Transform2D>(e);
            near = t && FPVector2::Distance(t->Position, place) <= FP(4);
        }
        if (near) p->BotData.ForceScanRequestedFrame = f.Number();
    });
}

// Asks all bots to reroute, without the random draw made at a phase change.
void AIPlayerSystem::OnNewRoundBegin(Frame& f) {
    f.Filter<BehaviorAI>().Each([&](EntityRef, BehaviorAI* ai) { ai->RerouteToSafeZoneRequestedFrame = f.Number(); });
}

}  // namespace Sim
