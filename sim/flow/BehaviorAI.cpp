// The bots' behaviour state: destinations on the navigation mesh, count-down timers, the leader
// distance, the teammate scan and flight.
#include <algorithm>
#include <utility>

#include "platform/lockstep/Assets.h"
#include "sim/combat/CharacterOps.h"
#include "sim/flow/BotSystems.h"
#include "sim/model/DangerZoneQueries.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SimAssets.h"

namespace Sim::Behavior {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {
// cos 30 degrees: a roaming pick closer than this to the way back is a near U-turn.
constexpr FP kCos30 = FP::FromRaw(56756);
}  // namespace

void Cooldown(Frame& f, FP& timer) {
    if (timer <= FP::Zero) return;
    timer = std::max(FP::Zero, timer - f.DeltaTime());
}

bool HasTarget(const BehaviorAI& ai) { return ai.TargetPosition.X != FP::Zero || ai.TargetPosition.Y != FP::Zero; }
bool IsRepathable(const BehaviorAI& ai) { return ai.UntransitionableTime <= FP::Zero; }
void Reset(BehaviorAI& ai) { ai.TargetPosition = FPVector2{}; }

bool SetDestination(Frame& f, EntityRef bot, FPVector2 target, FP minRadius, FP maxRadius, bool roaming) {
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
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
            if (zone->IsClosing() && botToCentre > zone->RadiusEnd && FPVector2::Distance(point, zone->Position) > botToCentre) return false;
        }
        const FPVector2 back = position - point;
        if ((ai->LastTraveledDirection.X != FP::Zero || ai->LastTraveledDirection.Y != FP::Zero) && (back.X != FP::Zero || back.Y != FP::Zero) &&
            FPVector2::Dot(back.Normalized(), ai->LastTraveledDirection.Normalized()) > kCos30) {
            return false;
        }
        ai->LastTraveledDirection = point - position;
    }
    ai->UntransitionableTime = DestinationLock;
    ai->TargetPosition = point;
    if (auto* finder = f.TryGet<lockstep::NavMeshPathfinder>(bot)) finder->SetTarget(mesh->Mesh, position, point);
    return true;
}

void SetDestinationHook(Frame& f, EntityRef bot, FPVector2 target, FP minRadius, FP maxRadius, bool roaming) {
    SetDestination(f, bot, target, minRadius, maxRadius, roaming);
}

void Flee(Frame& f, EntityRef bot, FPVector2 direction) {
    const Character* c = f.TryGet<Character>(bot);
    const Transform2D* t = std::as_const(f).TryGet<Transform2D>(bot);
    BehaviorAI* ai = f.TryGet<BehaviorAI>(bot);
    if (!c || !t || !ai) return;
    const FP t15 = c->MoveSpeed <= FP::Zero ? FP(3) : FP(15) / c->MoveSpeed;
    const FPVector2 away = t->Position + direction.Normalized() * FP(15);
    ai->UntransitionableTime = FP::Zero;
    SetDestination(f, bot, away, FP::One, FP::One, false);
    if ((ai = f.TryGet<BehaviorAI>(bot)) == nullptr) return;
    ai->ChaseBlockTime = t15;
    ai->DodgeBlockTime = t15 / FP(2);
}

void CheckDistanceWithLeader(Frame& f, EntityRef bot, const Player& player, const Transform2D& transform, BehaviorAI& ai) {
    if (f.Has<Leader>(bot)) return;
    const EntityRef leader = player.BotData.TeamLeaderEntity;
    if (!leader.IsValid() || !f.Exists(leader)) return;
    const Transform2D* lt = std::as_const(f).TryGet<Transform2D>(leader);
    const Player* lp = f.TryGet<Player>(leader);
    if (!lt || !lp || lp->BattleData.State == PlayerBattleState::Dead) return;
    const FP dt = f.DeltaTime();
    const bool far = FPVector2::Distance(lt->Position, transform.Position) > LeaderRange;
    ai.ReturnToLeaderTimer = std::clamp(ai.ReturnToLeaderTimer + (far ? dt : -dt), FP::Zero, LeaderReturnLimit);
}

EntityRef ScanTeammates(Frame& f, EntityRef bot, const Character& character, const Player& player, const Transform2D& transform) {
    EntityRef result;
    Team* team = nullptr;
    lockstep::HeapList<EntityRef> members;
    if (!TryGetTeam(f, character, team) || !f.TryResolveList(team->EntitiesPtr, members)) return result;
    const bool downed = player.BattleData.State == PlayerBattleState::Knockdown;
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
    const std::int64_t hp = static_cast<std::int64_t>(bh->Current) + bp->Shield;
    const std::int64_t maxHp = static_cast<std::int64_t>(bh->Max) + bp->MaxShield;
    const std::int64_t oppHp = static_cast<std::int64_t>(oh->Current) + (op ? op->Shield : 0);
    const std::int32_t oppShieldLevel = op ? op->ShieldLevel : 0;
    const std::int32_t oppKillBonus = op ? op->KillBonus : 0;
    // Fractions of the maximum as raw fixed-point factors, compared on whole numbers * 65536.
    if (zone->Phase <= 3) {
        if (bp->Shield <= 0) return false;
        if (hp * 65536 < maxHp * 45871) return false;
        if (oppShieldLevel > bp->ShieldLevel) return false;
        if (bp->ShieldLevel == 1 && bp->BugerCount == 0) return false;
        if (hp < oppHp) return false;
        if (oppKillBonus > bp->KillBonus) return false;
        return true;
    }
    return !(hp * 65536 < maxHp * 19659 && hp < oppHp / 2);
}

void OnDamaged(Frame& f, lockstep::EntityRef attacker, lockstep::EntityRef bot) {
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
