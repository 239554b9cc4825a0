// The grimoire's notice, drop and transfer zone (ZoneSystems.h).
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/PlayerOps.h"
#include "sim/enums/EnumTraits.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/MatchStartChecks.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SimAssets.h"
#include "tables/Tables.h"

namespace Sim {

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using TZ = Sim::TransferZoneState;

// Runs the grimoire objective as a state machine that advances at most one state per tick. OnInit
// creates the spawn indicator and the transfer zone and stores both, with the two times, in the
// global GrimoirePhase, which the other methods share. Update then announces the drop, spawns the
// grimoire, and fills or drains the transfer progress depending on whether FindCarrier sees a
// carrier in the zone. The item signals keep IsGrimoireDropped and GrimoirePosition current. The
// helpers at the top look up the map's points, create the marked entities and draw a random point.
const SpawnPositionSpec* SpawnSpec(Frame& f) {
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const lockstep::MapAsset* map = db ? db->Get<lockstep::MapAsset>(f.Global()->Map) : nullptr;
    return map ? FindSpawnPositionSpec(*db, *map) : nullptr;
}

// An entity of the prototype with the marker component; none (and an error line) without it.
template <typename Marker>
EntityRef CreateMarked(Frame& f, std::string_view path) {
    // The returned reference may be invalid. OnInit stores it as it is, so whoever uses it later
    // has to look the entity up with TryGet and accept a null.
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const auto* prototype = db ? db->Get<lockstep::EntityPrototypeAsset>(path) : nullptr;
    if (!prototype) {
        rk::Log::Error("{}the asset database lacks {}", rk::Log::Prefix("GrimoireSystem", "OnInit"), path);
        return EntityRef{};
    }
    const EntityRef e = lockstep::CreateEntity(f, *prototype);
    if (!f.Exists(e)) return EntityRef{};
    Marker marker;
    // The marker carries a reference to its own entity, so code that holds only the component can
    // still reach the entity.
    marker.EntityRef = e;
    f.Add(e, marker);
    return e;
}

// One of the points, drawn among those of the danger zone's Id within its current RadiusEnd
// while a zone exists; none (no draw) when no point is left.
template <typename Point>
std::optional<FPVector2> PickPoint(Frame& f, const std::vector<Point>* points) {
    auto candidatesLease = rk::ThreadScratch<FPVector2>().Borrow();
    std::vector<FPVector2>& candidates = *candidatesLease;
    if (points) {
        const DangerZone* zone = f.TryGetSingleton<DangerZone>();
        for (const Point& p : *points) {
            // Without a danger zone every point is a candidate. With one, a point needs the same
            // Id and may lie at most RadiusEnd from the centre: for a RadiusEnd of 20, a distance
            // of exactly 20 still counts.
            if (zone && (p.DangerZoneId != zone->Id || FPVector2::Distance(p.Position, zone->Position) > zone->RadiusEnd)) continue;
            candidates.push_back(p.Position);
        }
    }
    if (candidates.empty()) return std::nullopt;
    // The upper bound is exclusive, so the draw is a valid index. It advances the simulation's
    // random stream, so adding, dropping or reordering calls changes every later draw.
    return candidates[static_cast<std::size_t>(f.RNG().Next(0, static_cast<std::int32_t>(candidates.size())))];
}

std::string StateName(TZ state) { return std::string(rk::EnumName(state)); }

// The grimoire system exists only with DropGrimoireCount >= 1 and GrimoirePhase rows: then its two
// prototypes must be there.
void CheckGrimoirePrototypes(const RuntimeConfig& config, const Tables&, const lockstep::AssetDatabase& assets,
                             std::vector<std::string>& errors) {
    // The cheap configuration test comes first, so a match without grimoires needs neither the
    // rule set row nor the prototypes.
    if (config.DropGrimoireCount < 1) return;
    const auto& ruleSets = Tables::RuleSet();
    const RuleSetTableRow* row = ruleSets ? (*ruleSets)[config.RuleSetID] : nullptr;
    // The system built here is thrown away. TryCreate is called only for its answer, so this check
    // follows the same condition as the creation itself.
    std::unique_ptr<GrimoireSystem> system;
    if (!row || !GrimoireSystem::TryCreate(*row, system)) return;
    // Both paths are tested without stopping at the first gap, so one run reports each missing
    // prototype.
    for (std::string_view path : {kGrimoireSpawnIndicatorPrototypePath, kGrimoireTransferZonePrototypePath})
        if (!assets.Get<lockstep::EntityPrototypeAsset>(path)) errors.push_back("the grimoire needs the prototype " + std::string(path));
}

// The registration happens while this static is initialised. The constant's value has no use,
// hence maybe_unused.
[[maybe_unused]] const bool gCheckRegistered = (RegisterMatchStartCheck("flow.grimoire", &CheckGrimoirePrototypes), true);

}  // namespace

// Has to run before the first Update, which relies on the entities, the state and the times
// written here.
void GrimoireSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    const EntityRef indicator = CreateMarked<GrimoireSpawnIndicator>(f, kGrimoireSpawnIndicatorPrototypePath);
    GrimoirePhase& phase = f.Global()->GrimoirePhase;
    phase.SpawnIndicator.EntityRef = indicator;
    rk::Log::Info("spawnIndicatorEntity: {}", indicator.ToString());
    const EntityRef zone = CreateMarked<GrimoireTransferZone>(f, kGrimoireTransferZonePrototypePath);
    GrimoireTransferZone& transfer = f.Global()->GrimoirePhase.TransferZone;
    transfer.EntityRef = zone;
    transfer.Radius = TransferZoneRadius;
    transfer.Progress = FP::Zero;
    transfer.State = TZ::BeforeAnnounce;
    // Only the first row sets the times; further rows are not read here. With no rows, a
    // default-constructed row stands in.
    const GrimoirePhaseTableRow row = rows_.empty() ? GrimoirePhaseTableRow{} : rows_.front();
    f.Global()->GrimoirePhase.NoticeTime = FP(row.NoticeTime);
    f.Global()->GrimoirePhase.DropTime = FP(row.DropTime);
    rk::Log::Info("[GrimoireSystem.OnInit] NoticeTime: {}, DropTime: {}", row.NoticeTime, row.DropTime);
    if (const DangerZone* danger = f.TryGetSingleton<DangerZone>()) rk::Log::Info("DangerZoneID :: {}", danger->Id);
}

void GrimoireSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    GrimoirePhase* phase = &f.Global()->GrimoirePhase;
    // The clock grows in every state and is not reset between them. NoticeTime and DropTime are
    // therefore both counted from the start: with 60 and 90, the drop comes 30 seconds after the
    // notice.
    phase->PhaseRateTick += f.DeltaTime();
    switch (phase->TransferZone.State) {
        case TZ::BeforeAnnounce: {
            if (phase->PhaseRateTick < phase->NoticeTime) return;
            // The state is changed before the event is raised and the points are drawn, so the
            // notice can happen only once.
            phase->TransferZone.State = TZ::BeforeDeployment;
            f.Events().GrimoireStateChanged(TZ::BeforeDeployment);
            const SpawnPositionSpec* spec = SpawnSpec(f);
            // The grimoire's point is drawn before the transfer zone's. Swapping the two would
            // give other positions for the same seed.
            const std::optional<FPVector2> drop = PickPoint(f, spec ? &spec->GrimoirePoints : nullptr);
            if (!drop) rk::Log::Info("Unable to find Grimoire point inside danger zone.");
            // The pointer is taken from the globals again after calls that were handed the frame,
            // rather than kept across them. The same is done further down.
            phase = &f.Global()->GrimoirePhase;
            // With no point left, the position falls back to the zero vector and the sequence
            // carries on.
            phase->GrimoirePosition = drop.value_or(FPVector2{});
            if (auto* at = f.TryGet<lockstep::Transform2D>(phase->SpawnIndicator.EntityRef))
                at->Position = phase->GrimoirePosition;
            else
                rk::Log::Info("Unable to find transform");
            const std::optional<FPVector2> transfer = PickPoint(f, spec ? &spec->GrimoireTransferZonePoints : nullptr);
            if (!transfer) rk::Log::Info("Unable to find Transporter point inside danger zone.");
            phase = &f.Global()->GrimoirePhase;
            if (auto* at = f.TryGet<lockstep::Transform2D>(phase->TransferZone.EntityRef)) at->Position = transfer.value_or(FPVector2{});
            rk::Log::Info("[GrimoireSystem.Update] PhaseRateTick: {}, NoticeTime: {} :: TransferZoneState == {}", phase->PhaseRateTick.ToString(),
                          phase->NoticeTime.ToString(), StateName(phase->TransferZone.State));
            return;
        }
        case TZ::BeforeDeployment: {
            if (phase->PhaseRateTick < phase->DropTime) return;
            phase->TransferZone.State = TZ::ReadyToProcess;
            // The grimoire appears where the indicator stands, with level 0 and no offset. This
            // system's own OnItemSpawn also answers the signal and marks the grimoire as dropped.
            if (const auto* at = f.TryGet<lockstep::Transform2D>(phase->SpawnIndicator.EntityRef))
                f.Signals().OnItemSpawn(at->Position, Sim::ItemType::Grimoire, 0, FPVector2{});
            f.Events().GrimoireStateChanged(TZ::ReadyToProcess);
            phase = &f.Global()->GrimoirePhase;
            rk::Log::Info("[GrimoireSystem.Update] PhaseRateTick: {}, DropTime: {} :: TransferZoneState == {}", phase->PhaseRateTick.ToString(),
                          phase->DropTime.ToString(), StateName(phase->TransferZone.State));
            return;
        }
        case TZ::ReadyToProcess:
        case TZ::InProcess:
        case TZ::Paused:
            break;
        // Complete ends up here, so nothing more happens after a successful transfer.
        default:
            return;
    }
    const auto* zoneAt = f.TryGet<lockstep::Transform2D>(phase->TransferZone.EntityRef);
    if (!zoneAt) return;
    // One step serves both directions, so progress drains as fast as it fills.
    const FP step = ProgressPerSecond * f.DeltaTime();
    const EntityRef carrier = FindCarrier(f, zoneAt->Position, phase->TransferZone.Radius);
    phase = &f.Global()->GrimoirePhase;
    GrimoireTransferZone& transfer = phase->TransferZone;
    // Leaving the zone does not wipe the progress at once. After three ticks of filling, three
    // ticks as Paused bring it back to zero, and the fourth sets ReadyToProcess.
    if (!carrier.IsValid()) {
        if (transfer.Progress <= FP::Zero) {
            // Progress is set to exactly zero because the last subtraction may have taken it
            // slightly below.
            transfer.State = TZ::ReadyToProcess;
            transfer.Progress = FP::Zero;
        } else {
            transfer.State = TZ::Paused;
            transfer.Progress -= step;
        }
        return;
    }
    transfer.State = TZ::InProcess;
    transfer.Progress += step;
    if (transfer.Progress < CompleteProgress) return;
    Character* character = f.TryGet<Character>(carrier);
    auto teamLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& team = *teamLease;
    // If the carrier's character or the team cannot be obtained, the state stays InProcess, and
    // the next tick tries again while a carrier is in the zone.
    if (!character || !TryGetAliveTeammates(f, *character, team)) return;
    RemoveBuff(f, *character, Sim::CharacterBuffType::OwnGrimoire);
    phase = &f.Global()->GrimoirePhase;
    phase->TransferZone.State = TZ::Complete;
    phase->IsGrimoireDropped = false;
    f.Events().GrimoireTransferred(carrier);
    for (const EntityRef member : team)
        if (Player* player = f.TryGet<Player>(member)) {
            // Both values are assigned, not counted up, for each listed member that has a Player
            // component.
            player->GrimoireInHand = 0;
            player->TotalGetGrimoire = 1;
        }
    rk::Log::Info("[GrimoireSystem.Update] Transfer Success");
}

EntityRef GrimoireSystem::FindCarrier(Frame& f, FPVector2 zonePosition, FP radius) {
    // The player's own radius is added, so touching the rim is enough. With a zone radius of 3 and
    // a player radius of 0.5, a centre 3.5 away still counts.
    const FP reach = radius + Consts::PlayerRadius;
    EntityRef carrier;
    f.FilterWithoutCulling<Character, Player, lockstep::Transform2D>().Each(
        [&](EntityRef e, Character* character, Player* player, lockstep::Transform2D* at) {
            // The first match in filter order wins. The walk cannot be broken off, so later
            // entities are skipped here.
            if (carrier.IsValid() || IsKnockdown(*player)) return;
            if (FPVector2::Distance(at->Position, zonePosition) > reach) return;
            if (IsBuffExists(f, *character, Sim::CharacterBuffType::OwnGrimoire)) carrier = e;
        });
    return carrier;
}

// Answers any grimoire spawn, not just the one Update triggers, so the recorded position follows
// the latest one.
void GrimoireSystem::OnItemSpawn(Frame& f, FPVector2 position, Sim::ItemType itemType, std::int32_t, NullableFPVector2) {
    if (itemType != Sim::ItemType::Grimoire) return;
    f.Global()->GrimoirePhase.IsGrimoireDropped = true;
    f.Global()->GrimoirePhase.GrimoirePosition = position;
}

// Picking the grimoire up clears only the flag; GrimoirePosition keeps the last spawn point.
void GrimoireSystem::OnItemGained(Frame& f, EntityRef, Sim::ItemType itemType, std::int16_t) {
    if (itemType == Sim::ItemType::Grimoire) f.Global()->GrimoirePhase.IsGrimoireDropped = false;
}

}  // namespace Sim
