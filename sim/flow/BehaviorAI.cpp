// The bots' behaviour state: destinations on the navigation mesh, count-down timers, the leader
// distance, the teammate scan and flight.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/NavMesh.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerItems.h"
#include "sim/flow/BotSystems.h"
#include "sim/model/DangerZoneQueries.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"

namespace Sim::Behavior {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {
// cos 30 degrees: a roaming pick closer than this to the way back is a near U-turn.
constexpr FP kCos30 = FP::FromRaw(56756);
}  // namespace

// Stops exactly at zero: 0.01 left with a step of 0.05 becomes 0, not -0.04. Code that reads these
// timers can therefore treat zero as run out.
void Cooldown(Frame& f, FP& timer) {
    if (timer <= FP::Zero) return;
    timer = std::max(FP::Zero, timer - f.DeltaTime());
}

// The zero vector stands for "no target", so a destination at exactly (0, 0) would read as none.
bool HasTarget(const BehaviorAI& ai) { return ai.TargetPosition.X != FP::Zero || ai.TargetPosition.Y != FP::Zero; }
bool IsRepathable(const BehaviorAI& ai) { return ai.UntransitionableTime <= FP::Zero; }
// Clears only the target. The lock in UntransitionableTime and the path held by the pathfinder
// stay as they are.
void Reset(BehaviorAI& ai) { ai.TargetPosition = FPVector2{}; }

// Picks a point on the mesh around target and makes it the bot's destination. Every refusal
// returns false before anything is written, so the bot keeps its former target, path and lock, and
// the caller may try again.
bool SetDestination(Frame& f, EntityRef bot, FPVector2 target, FP minRadius, FP maxRadius, bool roaming) {
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    // A running lock refuses any new destination. Callers that must override it, Flee and
    // StartTrainEscape, set UntransitionableTime to zero first.
    if (!ai || ai->UntransitionableTime > FP::Zero || !f.Has<lockstep::NavMeshPathfinder>(bot)) return false;
    const auto* mesh = f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef);
    if (!mesh) return false;  // the match's start check refuses a map without its mesh
    FPVector2 point;
    if (!f.FindRandomPoint(bot, target, minRadius, maxRadius, true, point)) return false;
    const Character* c = f.TryGet<Character>(bot);
    const Transform2D* t = std::as_const(f).TryGet<Transform2D>(bot);
    if (!c || c->IsDead || !t) return false;
    const FPVector2 position = t->Position;
    ai = f.TryGet<BehaviorAI>(bot);
    if (!ai) return false;
    if (roaming) {
        if (const DangerZone* zone = f.TryGetSingleton<DangerZone>()) {
            if (DangerZoneSystem::IsInDangerZone(f, point) && !DangerZoneSystem::IsInLastDangerZone(f, point)) return false;
            const FP botToCentre = FPVector2::Distance(position, zone->Position);
            // While the zone closes, a bot outside the final radius may not roam further out. With
            // RadiusEnd 50 and the bot 80 from the centre, a pick at 90 is refused, and one at 80
            // or 70 goes on to the next check.
            if (zone->IsClosing() && botToCentre > zone->RadiusEnd && FPVector2::Distance(point, zone->Position) > botToCentre) return false;
        }
        // This vector runs from the pick to the bot, so it matches the last direction when the
        // pick lies behind. After moving along (1, 0), a bot at (10, 0) refuses (4, 0), where the
        // dot product is 1, and accepts (16, 0), where it is -1. Zero vectors skip the test
        // because they have no direction.
        const FPVector2 back = position - point;
        if ((ai->LastTraveledDirection.X != FP::Zero || ai->LastTraveledDirection.Y != FP::Zero) && (back.X != FP::Zero || back.Y != FP::Zero) &&
            FPVector2::Dot(back.Normalized(), ai->LastTraveledDirection.Normalized()) > kCos30) {
            return false;
        }
        // Only accepted roaming picks are remembered; flight, rerouting and train escapes leave
        // the last direction alone.
        ai->LastTraveledDirection = point - position;
    }
    // The lock starts only on success, once all checks have passed.
    ai->UntransitionableTime = DestinationLock;
    ai->TargetPosition = point;
    if (auto* finder = f.TryGet<lockstep::NavMeshPathfinder>(bot)) finder->SetTarget(mesh->Mesh, position, point);
    return true;
}

// Same request without the result, so the caller cannot tell a refusal from a new destination.
void SetDestinationHook(Frame& f, EntityRef bot, FPVector2 target, FP minRadius, FP maxRadius, bool roaming) {
    SetDestination(f, bot, target, minRadius, maxRadius, roaming);
}

// Sends the bot about 15 units along direction and bars chasing and dodging while it runs. The
// blocks are set even when no destination was found.
void Flee(Frame& f, EntityRef bot, FPVector2 direction) {
    const Character* c = f.TryGet<Character>(bot);
    const Transform2D* t = std::as_const(f).TryGet<Transform2D>(bot);
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    if (!c || !t || !ai) return;
    // The time needed to cover 15 units, or 3 for a bot without speed. At MoveSpeed 5 it is 3,
    // which gives a chase block of 3 and a dodge block of 1.5.
    const FP t15 = c->MoveSpeed <= FP::Zero ? FP(3) : FP(15) / c->MoveSpeed;
    const FPVector2 away = t->Position + direction.Normalized() * FP(15);
    // Without this a lock from an earlier destination would make SetDestination refuse the flight.
    ai->UntransitionableTime = FP::Zero;
    SetDestination(f, bot, away, FP::One, FP::One, false);
    if ((ai = f.TryGet<BehaviorAI>(bot)) == nullptr) return;
    ai->ChaseBlockTime = t15;
    ai->DodgeBlockTime = t15 / FP(2);
}

// Keeps a running measure of how long the bot has been away: the timer rises while the leader is
// out of range and falls at the same rate while near. It is left unchanged when the bot is itself
// a leader or its leader is missing or dead; a leader who is knocked down still counts.
void CheckDistanceWithLeader(Frame& f, EntityRef bot, const Player& player, const Transform2D& transform, BehaviorAI& ai) {
    if (f.Has<Leader>(bot)) return;
    const EntityRef leader = player.BotData.TeamLeaderEntity;
    if (!leader.IsValid() || !f.Exists(leader)) return;
    const Transform2D* lt = std::as_const(f).TryGet<Transform2D>(leader);
    const Player* lp = f.TryGet<Player>(leader);
    if (!lt || !lp || lp->BattleData.State == PlayerBattleState::Dead) return;
    const FP dt = f.DeltaTime();
    const bool far = FPVector2::Distance(lt->Position, transform.Position) > LeaderRange;
    // The clamp keeps the timer between zero and LeaderReturnLimit, so a long absence cannot build
    // up more than the limit. Two seconds far and then half a second near leave 1.5, given a limit
    // of at least 2.
    ai.ReturnToLeaderTimer = std::clamp(ai.ReturnToLeaderTimer + (far ? dt : -dt), FP::Zero, LeaderReturnLimit);
}

// Finds the nearest teammate of interest, or an invalid reference. What counts depends on the
// bot's own state: a downed bot looks for a mate in the Normal state, any other bot for one who is
// knocked down.
EntityRef ScanTeammates(Frame& f, EntityRef bot, const Character& character, const Player& player, const Transform2D& transform) {
    EntityRef result;
    Team* team = nullptr;
    lockstep::HeapList<EntityRef> members;
    if (!TryGetTeam(f, character, team) || !f.TryResolveList(team->EntitiesPtr, members)) return result;
    const bool downed = player.BattleData.State == PlayerBattleState::Knockdown;
    // Starting from the range limit makes one comparison serve for both range and nearest; a mate
    // exactly at TeammateRange still counts.
    FP best = TeammateRange;
    for (std::int32_t i = 0; i < members.Count(); ++i) {
        const EntityRef member = members[i];
        if (member == bot || !f.Exists(member)) continue;
        const Transform2D* mt = std::as_const(f).TryGet<Transform2D>(member);
        const Player* mp = f.TryGet<Player>(member);
        if (!mt || !mp) continue;
        const bool wanted = downed ? mp->BattleData.State == PlayerBattleState::Normal : mp->BattleData.State == PlayerBattleState::Knockdown;
        if (!wanted) continue;
        const FP d = FPVector2::Distance(mt->Position, transform.Position);
        // On equal distance the later member wins.
        if (d <= best) {
            best = d;
            result = member;
        }
    }
    return result;
}

}  // namespace Sim::Behavior

namespace Sim::Behavior {

// Judges whether the bot should stand and fight. The default is yes: missing components, a missing
// zone, the last phase and the tutorial all answer true, so only a full comparison can return
// false.
bool IsWinnable(Frame& f, lockstep::EntityRef bot, lockstep::EntityRef opponent) {
    const RuntimeConfig* config = f.RuntimeConfig();
    if (config && config->GetBaseRule() == ::BaseRuleType::Tutorial) return true;
    const Character* bc = f.TryGet<Character>(bot);
    const Character* oc = f.TryGet<Character>(opponent);
    const lockstep::Transform2D* bt = std::as_const(f).TryGet<lockstep::Transform2D>(bot);
    const lockstep::Transform2D* ot = std::as_const(f).TryGet<lockstep::Transform2D>(opponent);
    const Health* bh = f.TryGet<Health>(bot);
    const Health* oh = f.TryGet<Health>(opponent);
    if (!bc || !oc || !bt || !ot || !bh || !oh) return true;
    if (oc->Type == CharacterType::Object) return true;
    const Player* bp = f.TryGet<Player>(bot);
    if (!bp) return true;
    const DangerZone* zone = f.TryGetSingleton<DangerZone>();
    if (!zone || zone->IsLastPhase()) return true;
    if (DangerZoneSystem::IsInDangerZone(f, bt->Position) && !DangerZoneSystem::IsInDangerZone(f, ot->Position)) return true;
    const Player* op = f.TryGet<Player>(opponent);
    // Health and shield are summed in 64 bits because the sums are multiplied by 65536 below;
    // 32768 times that factor already exceeds a signed 32-bit integer.
    const std::int64_t hp = static_cast<std::int64_t>(bh->Current) + bp->Shield;
    const std::int64_t maxHp = static_cast<std::int64_t>(bh->Max) + bp->MaxShield;
    // An opponent without a Player component counts as having no shield, shield level 0 and no
    // kill bonus.
    const std::int64_t oppHp = static_cast<std::int64_t>(oh->Current) + (op ? op->Shield : 0);
    const std::int32_t oppShieldLevel = op ? op->ShieldLevel : 0;
    const std::int32_t oppKillBonus = op ? op->KillBonus : 0;
    // Fractions of the maximum as raw fixed-point factors, compared on whole numbers * 65536.
    if (zone->Phase <= 3) {
        // Up to phase 3 a single shortcoming is enough to say no. The total must be about 70% of
        // its maximum: out of 200, 140 passes (9175040 against 9174200) and 139 fails. Equal
        // shield level, equal total and equal kill bonus all still pass.
        if (bp->Shield <= 0) return false;
        if (hp * 65536 < maxHp * 45871) return false;
        if (oppShieldLevel > bp->ShieldLevel) return false;
        if (bp->ShieldLevel == 1 && bp->BugerCount == 0) return false;
        if (hp < oppHp) return false;
        if (oppKillBonus > bp->KillBonus) return false;
        return true;
    }
    // Later the bot gives up only when both hold: below about 30% of its maximum and below half
    // the opponent's total. With 50 of 200 it yields to an opponent with 120, since 50 < 60, but
    // not to one with 100, since 50 < 50 is false.
    return !(hp * 65536 < maxHp * 19659 && hp < oppHp / 2);
}

// Makes the bot flee from an attacker it does not expect to beat.
void OnDamaged(Frame& f, lockstep::EntityRef attacker, lockstep::EntityRef bot) {
    // Hits from the train never cause flight here; Update handles the train by its own look-out.
    if (attacker.IsValid() && attacker == f.Global()->TrainHead) return;
    const lockstep::Transform2D* at = std::as_const(f).TryGet<lockstep::Transform2D>(attacker);
    const lockstep::Transform2D* bt = std::as_const(f).TryGet<lockstep::Transform2D>(bot);
    if (!at || !bt) return;
    const FPVector2 away = bt->Position - at->Position;
    if (IsWinnable(f, bot, attacker)) return;
    if (const DangerZone* zone = f.TryGetSingleton<DangerZone>(); zone && zone->IsLastPhase()) return;
    Flee(f, bot, away);
}

}  // namespace Sim::Behavior

namespace Sim::Behavior {

namespace {

// The ray of the train look-out: physics layers 8, 16, 21 and 23, bodies only.
constexpr std::int32_t kTrainRayMask = (1 << 8) | (1 << 16) | (1 << 21) | (1 << 23);
constexpr FP kTrainRayFactor = FP::FromRaw(81920);  // 1.25
constexpr FP kBehaviorPi = FP::FromRaw(205887);             // 3.14159
constexpr FP kHalfPi = FP::FromRaw(102943);         // 1.57079
// Added to the escape time, so the chase block outlasts the escape itself.
constexpr FP kChaseBlockAfterTrain = FP::FromRaw(32768);  // 0.5 s

lockstep::Physics2D& BehaviorMapPhysics(Frame& f) {
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    return f.Physics(map ? map->Physics.get() : nullptr);
}

bool BehaviorHasMap(const Frame& f) { return f.FindAsset<lockstep::MapAsset>(f.Global()->Map) != nullptr; }

// Walking time of a train escape: distance / MoveSpeed, 1.0 without speed.
FP EscapeTime(const Character& c, FP distance) { return c.MoveSpeed == FP::Zero ? FP::One : distance / c.MoveSpeed; }

// Forces the bot onto an escape target and holds it there for t. The timers are set even if
// SetDestination refused the point, so the bot still stays off scans and chases for that time.
void StartTrainEscape(Frame& f, EntityRef bot, FPVector2 target, FP t, bool dropTeammate) {
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    if (!ai) return;
    ai->UntransitionableTime = FP::Zero;
    // Both radii are zero, so the pick is asked for at the target itself. The call must come
    // before the timers below, because a lock already set to t would make it refuse.
    SetDestination(f, bot, target, FP::Zero, FP::Zero, false);
    if ((ai = f.TryGet<BehaviorAI>(bot)) == nullptr) return;
    // A remembered item could draw the bot back towards the train, so it is forgotten.
    ai->NearestItem = EntityRef{};
    if (dropTeammate) ai->NearestTargetTeammate = EntityRef{};
    // Replaces the lock SetDestination just set with the walking time. For t = 2, scans and new
    // destinations wait 2 seconds and chasing 2.5.
    ai->UnscheduledTime = t;
    ai->UntransitionableTime = t;
    ai->ChaseBlockTime = t + kChaseBlockAfterTrain;
    ai->TrainEvasionTime = t;
}

}  // namespace

// An item is worth going for if IsFascinatingItem says so. Otherwise only a heal kit qualifies,
// and only while health is below its maximum; a bot without Health never wants one.
bool IsValid(Frame& f, EntityRef bot, EntityRef item) {
    if (!f.Exists(bot) || !f.Exists(item)) return false;
    const Item* it = f.TryGet<Item>(item);
    const Player* player = f.TryGet<Player>(bot);
    if (!it || !player) return false;
    if (IsFascinatingItem(f, *player, *it)) return true;
    if (it->Type != ItemType::HealKit) return false;
    const Health* health = f.TryGet<Health>(bot);
    return health && health->Current < health->Max;
}

// Drops a remembered item that is gone, no longer wanted, beyond ItemKeepRange or off the map.
// Without a map asset the item is dropped as well.
void ValidateItemTarget(Frame& f, EntityRef bot) {
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    if (!ai || !ai->NearestItem.IsValid()) return;
    const EntityRef item = ai->NearestItem;
    bool keep = IsValid(f, bot, item);
    if (keep) {
        const Transform2D* bt = std::as_const(f).TryGet<Transform2D>(bot);
        const Transform2D* it = std::as_const(f).TryGet<Transform2D>(item);
        keep = bt && it && FPVector2::Distance(bt->Position, it->Position) <= ItemKeepRange && BehaviorHasMap(f) && !f.IsOutOfMap(it->Position);
    }
    if (!keep) ai->NearestItem = EntityRef{};
}

// Looks for a new item only when the remembered one is unusable. If the search finds nothing,
// NearestItem is left as it was; clearing it is the work of ValidateItemTarget, which Update runs
// first.
void ScanItem(Frame& f, EntityRef bot) {
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    const Player* player = f.TryGet<Player>(bot);
    const Transform2D* bt = std::as_const(f).TryGet<Transform2D>(bot);
    if (!ai || !player || !bt) return;
    if (ai->NearestItem.IsValid() && f.Exists(ai->NearestItem)) {
        const Transform2D* it = std::as_const(f).TryGet<Transform2D>(ai->NearestItem);
        if (!it) return;
        if (FPVector2::Distance(bt->Position, it->Position) < ItemKeepRange && BehaviorHasMap(f) && !f.IsOutOfMap(it->Position)) return;
    }
    EntityRef found;
    if (!FindNeareastItem(f, *player, found)) return;
    if ((ai = f.TryGet<BehaviorAI>(bot)) != nullptr) ai->NearestItem = found;
}

// Carries out a pending request to head for the zone. A RerouteToSafeZoneRequestedFrame of 0 or
// less means there is none.
void CheckForceRerouteToSafeZone(Frame& f, EntityRef bot) {
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    const Player* player = f.TryGet<Player>(bot);
    if (!ai || !player || ai->RerouteToSafeZoneRequestedFrame <= 0) return;
    // Bots asked in the same tick act in different ones: ConfigIndex 0 goes at once and index 4
    // waits 12 ticks, up to MaxRerouteDelayTicks.
    const std::int64_t delay = std::clamp<std::int64_t>(std::int64_t{player->ConfigIndex} * 3, 0, MaxRerouteDelayTicks);
    if (f.Number() < ai->RerouteToSafeZoneRequestedFrame + delay) return;
    if (const DangerZone* zone = f.TryGetSingleton<DangerZone>()) {
        const FPVector2 centre = zone->Position;
        const FP end = zone->RadiusEnd;
        SetDestination(f, bot, centre, FP::Zero, end, false);
    }
    // The request is spent after one try, whether or not there was a zone and whether or not the
    // destination was accepted.
    if ((ai = f.TryGet<BehaviorAI>(bot)) != nullptr) ai->RerouteToSafeZoneRequestedFrame = 0;
}

// Sends the bot TrainBoxHeight against the train's heading, so that the train moves on past it.
// The train's position is not needed for this.
void OnCollisionWithTrainSideExpected(Frame& f, EntityRef bot, FPVector2, FP rotation) {
    const Transform2D* t = std::as_const(f).TryGet<Transform2D>(bot);
    const Character* c = f.TryGet<Character>(bot);
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    if (!t || !c || !ai) return;
    // Cleared first, so that no old target is left if the escape point cannot be reached.
    ai->TargetPosition = FPVector2{};
    const FPVector2 target = t->Position + Utilities::GetUp(rotation + kBehaviorPi) * TrainBoxHeight;
    const FP time = EscapeTime(*c, FPVector2::Distance(t->Position, target));
    StartTrainEscape(f, bot, target, time, true);
}

// Gets a bot out from in front of the train with a sidestep, or hands over to the side case when
// it stands beside it. Angles are signed and measured from the train's heading.
void OnCollisionWithTrainFrontExpected(Frame& f, EntityRef bot, FPVector2 trainPosition, FP rotation) {
    const Transform2D* t = std::as_const(f).TryGet<Transform2D>(bot);
    const Character* c = f.TryGet<Character>(bot);
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    if (!t || !c || !ai) return;
    const FPVector2 position = t->Position;
    const FPVector2 heading = Utilities::GetUp(rotation);
    const FP a = FPVector2::RadiansSigned(heading, position - trainPosition);
    if (c->Velocity.X != FP::Zero || c->Velocity.Y != FP::Zero) {
        const FP v = FPVector2::RadiansSigned(heading, c->Velocity);
        // Equal signs mean the bot is already moving to the side on which it stands, so it is left
        // on its course.
        if ((v > FP::Zero && a > FP::Zero) || (v < FP::Zero && a < FP::Zero)) return;
    }
    // The angle to a front corner of the train's box divides front from side: a bot at a wider
    // angle than the corner is no longer ahead of the train.
    const FP corner = Utilities::GetAngle(FPVector2(-TrainBoxWidth / FP(2), TrainBoxHeight / FP(2)));
    if (lockstep::FPMath::Abs(a) > lockstep::FPMath::Abs(corner)) {
        OnCollisionWithTrainSideExpected(f, bot, trainPosition, rotation);
        return;
    }
    ai->TargetPosition = FPVector2{};
    // The sign of a picks the side, and a bot dead ahead, with a at 0, takes the rotation -
    // kHalfPi side. The step is the train's full width plus one, so a width of 4 moves it 5 units.
    const FPVector2 target = position + Utilities::GetUp(a <= FP::Zero ? rotation - kHalfPi : rotation + kHalfPi) * (TrainBoxWidth + FP::One);
    const FP time = EscapeTime(*c, FPVector2::Distance(position, target));
    StartTrainEscape(f, bot, target, time, false);
}

// One tick of a bot's upkeep: timers, item check, leader distance, reroute, scans, then the train
// look-out. The ai pointer is fetched again after helpers that work on the frame, and that pattern
// should be kept when steps are added.
void Update(Frame& f, EntityRef bot) {
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    if (!ai || !f.Has<Character>(bot) || !f.Has<Player>(bot) || !f.Has<Transform2D>(bot)) return;
    // The timers run first, so a lock that ends in this tick no longer blocks the reroute or the
    // scans below.
    Cooldown(f, ai->UntransitionableTime);
    Cooldown(f, ai->UnscheduledTime);
    Cooldown(f, ai->ChaseBlockTime);
    Cooldown(f, ai->DodgeBlockTime);
    Cooldown(f, ai->TrainEvasionTime);
    Cooldown(f, ai->InputOverrideCoolTime);

    ValidateItemTarget(f, bot);
    if ((ai = f.TryGet<BehaviorAI>(bot)) == nullptr) return;
    {
        const Player player = *f.TryGet<Player>(bot);
        const Transform2D transform = *std::as_const(f).TryGet<Transform2D>(bot);
        CheckDistanceWithLeader(f, bot, player, transform, *ai);
    }
    CheckForceRerouteToSafeZone(f, bot);

    if ((ai = f.TryGet<BehaviorAI>(bot)) == nullptr) return;
    // Scans need both a scheduled tick and an UnscheduledTime that has run out, so a bot escaping
    // a train skips them.
    if (f.IsScheduled(bot) && ai->UnscheduledTime <= FP::Zero) {
        ScanItem(f, bot);
        const Character* c = f.TryGet<Character>(bot);
        const Player* p = f.TryGet<Player>(bot);
        const Transform2D* t = std::as_const(f).TryGet<Transform2D>(bot);
        if (c && p && t) {
            const Character character = *c;
            const Player player = *p;
            const Transform2D transform = *t;
            const EntityRef mate = ScanTeammates(f, bot, character, player, transform);
            // Written even when no mate was found, which clears the one remembered from an earlier
            // scan.
            if ((ai = f.TryGet<BehaviorAI>(bot)) != nullptr) ai->NearestTargetTeammate = mate;
        }
    }

    // The train look-out.
    const EntityRef head = f.Global()->TrainHead;
    if (!head.IsValid() || !f.Exists(head)) return;
    const Transform2D* ht = std::as_const(f).TryGet<Transform2D>(head);
    const Transform2D* bt = std::as_const(f).TryGet<Transform2D>(bot);
    const Character* c = f.TryGet<Character>(bot);
    if (!ht || !bt || !c || FPVector2::Distance(ht->Position, bt->Position) >= TrainLookOutRange) return;
    const FPVector2 position = bt->Position;
    // Velocity is only the fallback. With an active path the look-out follows the way to the next
    // waypoint, which shows where the bot is about to go; a waypoint of (0, 0) is ignored.
    FPVector2 direction = c->Velocity.Normalized();
    if (const auto* finder = f.TryGet<lockstep::NavMeshPathfinder>(bot);
        finder && finder->IsActive() && finder->CurrentWaypoint < finder->WaypointCount) {
        const FPVector2 waypoint = finder->Waypoints[finder->CurrentWaypoint];
        if (waypoint.X != FP::Zero || waypoint.Y != FP::Zero) direction = (waypoint - position).Normalized();
    }
    if (direction.X == FP::Zero && direction.Y == FP::Zero) return;
    // The ray covers what the bot walks in 1.25 seconds: 5 units at MoveSpeed 4.
    const FP length = kTrainRayFactor * c->MoveSpeed;
    auto hitsLease = rk::ThreadScratch<lockstep::Hit2D>().Borrow();
    std::vector<lockstep::Hit2D>& hits = *hitsLease;
    BehaviorMapPhysics(f).RaycastAll(position, direction, length, kTrainRayMask, lockstep::HitKinematics | lockstep::HitDynamics, hits);
    for (const lockstep::Hit2D& hit : hits) {
        if (hit.IsStatic || hit.IsTrigger || !hit.Entity.IsValid() || !f.Exists(hit.Entity) || !f.Has<Train>(hit.Entity)) continue;
        const Transform2D* car = std::as_const(f).TryGet<Transform2D>(hit.Entity);
        if (!car) continue;
        const FPVector2 carPosition = car->Position;
        const FP carRotation = car->Rotation;
        // Each train car on the ray starts the escape anew, so with several hits the timers come
        // from the last one.
        OnCollisionWithTrainSideExpected(f, bot, carPosition, carRotation);
    }
}

}  // namespace Sim::Behavior
