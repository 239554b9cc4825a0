// The danger zone's start-up, phases, clock and damage passes (ZoneSystems.h).
#include <optional>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/PlayerGrowth.h"
#include "sim/flow/GameProgressSystem.h"
#include "sim/flow/SystemNames.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"

namespace Sim::Flow {

namespace {

using lockstep::EntityRef;
using lockstep::FP;

// Runs the shrinking zone from one DangerZone singleton, which this helper creates on first use.
// OnInit picks a centre, loads phase 0 and only then gives the zone its entity, which is what lets
// Update act. Update advances the clock, interpolates the radius, moves to the next row through
// SetPhase, and periodically hurts characters according to HurtAt. The zone's entity is also the
// damage source, so IsDangerZoneEntityRef can recognise hits that came from it.
DangerZone& GetOrAddZone(Frame& f) {
    if (DangerZone* zone = f.TryGetSingleton<DangerZone>()) return *zone;
    const EntityRef e = f.Create();
    f.Add(e, DangerZone{});
    return *f.TryGetSingleton<DangerZone>();
}

// Null when the asset database, the map or its spawn spec is missing; a non-null map implies a
// non-null database, so the dereference is valid.
const SpawnPositionSpec* ZoneSpawnSpec(Frame& f) {
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const lockstep::MapAsset* map = db ? db->Get<lockstep::MapAsset>(f.Global()->Map) : nullptr;
    return map ? FindSpawnPositionSpec(*db, *map) : nullptr;
}

// The damage of one pass for a character at distance d, or nothing where it is safe.
struct Hurt {
    std::int32_t Amount = 0;
    Sim::CharacterEventType Kind = Sim::CharacterEventType::DangerZoneHurt;
};

// Before the last phase, only characters strictly outside the radius are hurt. In the last phase,
// those beyond RadiusStart take full damage and those between Radius and RadiusStart take half,
// with a different event kind. With base 1001 and Damage 0.25, the full amount is 250.25, rounded
// up to 251, and the half is 125.125, rounded up to 126.
std::optional<Hurt> HurtAt(const DangerZone& zone, FP d, std::int32_t base) {
    const FP full = FP(base) * zone.Damage;
    if (!zone.IsLastPhase()) {
        if (d <= zone.Radius) return std::nullopt;
        return Hurt{lockstep::FPMath::CeilToInt(full), Sim::CharacterEventType::DangerZoneHurt};
    }
    if (d > zone.RadiusStart) return Hurt{lockstep::FPMath::CeilToInt(full), Sim::CharacterEventType::DangerZoneHurt};
    // Once the last phase has closed to radius 0 there is no shelter left, so even a character
    // exactly at the centre, at distance 0, is hurt.
    if (d <= zone.Radius && zone.Radius != FP::Zero) return std::nullopt;
    return Hurt{lockstep::FPMath::CeilToInt(full / FP(2)), Sim::CharacterEventType::DangerZoneHurtLastPhase};
}

}  // namespace

void DangerZoneSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    GetOrAddZone(f);
    const SpawnPositionSpec* spec = ZoneSpawnSpec(f);
    if (!spec || spec->DangerZonePositions.empty()) return;
    const auto count = static_cast<std::int32_t>(spec->DangerZonePositions.size());
    // The draw uses the frame's own generator, so peers simulating the same frame choose the same
    // point. The empty list was ruled out above, so the range has at least one index.
    const auto& point = spec->DangerZonePositions[static_cast<std::size_t>(f.RNG().Next(0, count))];
    {
        DangerZone& zone = GetOrAddZone(f);
        zone.Position = point.Position;
        zone.Id = point.DangerZoneId;
    }
    SetPhase(f, 0);
    const EntityRef source = f.Create();
    GetOrAddZone(f).EntityRef = source;
}

// An index without a row logs an error and leaves the zone unchanged. Otherwise the row is copied
// into the singleton, and handlers then receive a snapshot of the finished state.
void DangerZoneSystem::SetPhase(Frame& f, std::int32_t p) const {
    if (p < 0 || static_cast<std::size_t>(p) >= rows_.size()) {
        rk::Log::Error("{}phase {} is not one of the {} Hellfire rows", rk::Log::Prefix("DangerZoneSystem", "SetPhase"), p, rows_.size());
        return;
    }
    const HellfireTableRow& row = rows_[static_cast<std::size_t>(p)];
    DangerZone& zone = GetOrAddZone(f);
    zone.Phase = p;
    // This must run before PhaseEndTime is overwritten below. Row times are points on the zone's
    // running clock, not durations: if the old phase ended at 60 and the new row says 90, the new
    // phase lasts 30.
    zone.PhaseStartTime = zone.PhaseEndTime;
    zone.LastPhase = static_cast<std::int32_t>(rows_.size()) - 1;
    zone.Radius = zone.RadiusStart = RealExtension::ToFP(row.RadiusStart);
    zone.RadiusEnd = RealExtension::ToFP(row.RadiusEnd);
    zone.Damage = RealExtension::ToFP(row.Damage);
    zone.PhaseEndTime = RealExtension::ToFP(row.Time);
    const bool last = zone.IsLastPhase();
    const DangerZone copy = zone;
    if (last) GameProgress::DisableSystem(f, FlowSystemNames::Item);
    f.Events().DangerZoneChangedPhase(copy, &row);
    f.Signals().OnDangerZonePhaseChanged(copy);
}

void DangerZoneSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    DangerZone* zone = f.TryGetSingleton<DangerZone>();
    // A map without danger-zone points leaves the zone at zero: no phase, no zone entity. Its
    // zero row would read as a finished last phase of radius 0 and hit everyone with nothing
    // every half second, so such a zone stays idle.
    if (!zone || !zone->EntityRef.IsValid()) return;
    const FP dt = f.DeltaTime();
    if (!zone->IsFinished) {
        zone->PhaseRateTick += dt;
        const FP span = zone->PhaseEndTime - zone->PhaseStartTime;
        // With a phase from 60 to 90 and the clock at 75, t is 0.5 and the radius is halfway
        // between its start and end. A phase without positive length takes its end radius at once,
        // which also avoids dividing by zero.
        const FP t = span <= FP::Zero ? FP::One : (zone->PhaseRateTick - zone->PhaseStartTime) / span;
        zone->Radius = zone->RadiusStart + (zone->RadiusEnd - zone->RadiusStart) * lockstep::FPMath::Clamp01(t);
        if (zone->PhaseRateTick > zone->PhaseEndTime) {
            if (zone->IsLastPhase())
                zone->IsFinished = true;
            else
                SetPhase(f, zone->Phase + 1);
        }
    }
    // Looked up again because SetPhase may have run event and signal handlers since the first
    // lookup.
    zone = f.TryGetSingleton<DangerZone>();
    zone->Tick -= dt;
    if (zone->Tick >= FP::Zero) return;
    // The pass works on a copy: the hits' handlers may read the zone but never move it.
    const DangerZone at = *zone;
    // Targets are gathered first and hit afterwards, so damage handlers don't change entities
    // while the filter is iterating. For the same reason, each target's components are fetched
    // again before its hit.
    auto hitLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& hit = *hitLease;
    f.Filter<Character, lockstep::Transform2D>().Each([&](EntityRef e, Character*, lockstep::Transform2D*) {
        if (!f.Has<Player>(e) && !f.Has<NPC>(e)) return;
        if (f.Has<DangerZoneImmunity>(e)) return;
        hit.push_back(e);
    });
    for (const EntityRef e : hit) {
        Character* c = f.TryGet<Character>(e);
        const Health* health = f.TryGet<Health>(e);
        const lockstep::Transform2D* tr = f.TryGet<lockstep::Transform2D>(e);
        if (!c || !health || !tr || !IsCollidable(f, *c, nullptr)) continue;
        // Damage scales with maximum health, not current health; a knocked-down player is measured
        // by the knockdown hit points instead.
        std::int32_t base = health->Max;
        if (const Player* player = f.TryGet<Player>(e); player && player->BattleData.State == Sim::PlayerBattleState::Knockdown)
            base = GetKnockdownHitPoint(*player);
        const std::optional<Hurt> hurt = HurtAt(at, lockstep::FPVector2::Distance(tr->Position, at.Position), base);
        if (!hurt) continue;
        OnDamaged(f, *c, at.EntityRef, hurt->Amount, Sim::SkillType::Unknown);
        f.Signals().OnHitByDangerZone(e);
        f.Events().CharacterEvent(e, hurt->Kind);
    }
    // Adding the interval rather than assigning it carries the overshoot forward: a Tick of -0.02
    // plus 0.5 gives 0.48, so passes keep their average rate.
    if (DangerZone* z = f.TryGetSingleton<DangerZone>()) z->Tick += damageTick;
}

// Phases count from zero, so this selects the seventh row; with fewer rows, SetPhase logs an error
// and keeps the current phase.
void DangerZoneSystem::OnNewRoundBegin(Frame& f) { SetPhase(f, 6); }

}  // namespace Sim::Flow

namespace Sim {

bool Flow::DangerZoneSystem::IsLastPhase(Frame& f) {
    const DangerZone* zone = f.TryGetSingleton<DangerZone>();
    return zone && zone->IsLastPhase();
}

bool Flow::DangerZoneSystem::IsDangerZoneEntityRef(Frame& f, lockstep::EntityRef entity) {
    const DangerZone* zone = f.TryGetSingleton<DangerZone>();
    return zone && zone->EntityRef == entity;
}

}  // namespace Sim
