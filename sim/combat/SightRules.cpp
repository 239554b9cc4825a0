/*
 * Recomputes once per tick who sees whom. UpdateSight first refreshes the bush numbers, which the
 * visibility test reads, then rebuilds the visible sets per team or per character; both ways ask
 * IsVisible, as does the public single check. A set lives in the frame heap and is reached through
 * the VisiblesPtr handle of its host's sight, so a handle must be freed or handed over before it
 * is overwritten. Buff lookups are cached in a TargetLooks that lasts for one update.
 */
#include "sim/combat/SightRules.h"

#include <vector>

#include "platform/base/Scratch.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/HeapCollections.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/ReactingSystems.h"
#include "sim/model/SimAssets.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using BT = Sim::CharacterBuffType;

namespace {

constexpr std::int32_t kVisiblesCapacity = 64;

// The distance between two positions, compared without its root: the length's raw value is the
// floor of the root of the squared raw sum, so d > r exactly when the sum reaches (r + 1)^2 and
// d < r exactly when it stays below r^2. Same answers as comparing FPVector2::Distance.
struct SquaredDistance {
    lockstep::UInt128 Sum;
    explicit SquaredDistance(FPVector2 a, FPVector2 b) {
        const FPVector2 v = a - b;
        const lockstep::Int128 x = v.X.RawValue;
        const lockstep::Int128 y = v.Y.RawValue;
        // A raw difference is at most 2^63 in size, so each square is at most 2^126 and the sum at
        // most 2^127, which the unsigned 128-bit type holds without overflow.
        Sum = static_cast<lockstep::UInt128>(x * x) + static_cast<lockstep::UInt128>(y * y);
    }
    // With r at raw 2, a sum of 8 has the floored root 2 and is not above, while 9 has the root 3
    // and is. A negative r lies below every length, and has to be answered before the unsigned
    // cast would turn it into a huge number.
    bool Above(FP r) const {
        if (r.RawValue < 0) return true;
        const lockstep::UInt128 next = static_cast<lockstep::UInt128>(r.RawValue) + 1;
        return Sum >= next * next;
    }
    // Strict, so a distance equal to r is not below it: with r at raw 2, a sum of 3 passes and 4
    // does not. No length is below zero, hence the early answer for r of 0 or less.
    bool Below(FP r) const {
        if (r.RawValue <= 0) return false;
        const lockstep::UInt128 raw = static_cast<lockstep::UInt128>(r.RawValue);
        return Sum < raw * raw;
    }
};

// Clears the sight's set, or gives it one; false when the heap has no room (logged once).
bool ResetVisibles(Frame& f, Sight& sight, lockstep::HeapHashSet<EntityRef>& visibles) {
    // A handle that still resolves is emptied and used again, so a lasting host does not allocate
    // a set each tick. Only a null handle or one that no longer resolves leads to a new
    // allocation.
    if (sight.VisiblesPtr.Ptr != 0 && f.TryResolveHashSet(sight.VisiblesPtr, visibles)) {
        visibles.Clear();
        return true;
    }
    sight.VisiblesPtr = f.AllocateHashSet<EntityRef>(kVisiblesCapacity);
    if (sight.VisiblesPtr.Ptr == 0 || !f.TryResolveHashSet(sight.VisiblesPtr, visibles)) {
        Diagnostics::LogErrorOnce("Sight.Visibles", "[SightSystem] the frame heap has no room for a visible set");
        return false;
    }
    return true;
}

// The last step may take the time a little below zero, which does no harm because IsVisible tests
// for greater than zero. From then on the value stays put.
void CountDownForceVisible(Frame& f, Sight& sight) {
    if (sight.ForceVisibleTime > FP::Zero) sight.ForceVisibleTime -= f.DeltaTime();
}

void UpdateBushes(Frame& f) {
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    if (!map) {
        Diagnostics::LogErrorOnce("Sight.Map", "[SightSystem] map " + AssetRefText(f.Global()->Map) +
                                                   " is not in the match's asset database: nobody stands in a bush");
        // Clears the numbers of the last tick, so nobody goes on hiding in a bush that can no
        // longer be looked up. This reaches sights without a transform too, which the normal path
        // below leaves alone.
        f.Filter<Sight>().Each([](EntityRef, Sight* s) { s->BushIndex = 0; });
        return;
    }
    lockstep::Physics2D& physics = f.Physics(map->Physics.get());
    const Frame& cf = f;
    f.Filter<Sight>().Each([&](EntityRef e, Sight* s) {
        const Transform2D* t = cf.TryGet<Transform2D>(e);
        if (!t) return;
        // Reset before the query, because the callback writes only when it finds a bush; otherwise
        // an entity that walked out would keep its old number.
        s->BushIndex = 0;
        // The callback returns true to go on to the next hit and false to stop. The first static
        // collider with a usable tag therefore decides, and where bushes overlap the order of the
        // hits picks one.
        physics.Overlap(Consts::DotShape, t->Position, FP::Zero, kBushLayerMask, lockstep::HitStatics | lockstep::HitTriggers,
                        [&](const lockstep::Hit2D& hit) {
                            if (!hit.IsStatic) return true;
                            const std::int16_t bush = BushNumberOfTag(hit.Tag);
                            if (bush == 0) return true;
                            s->BushIndex = bush;
                            return false;
                        });
    });
}

// What a target shows to every viewer: read from its character and buffs once per sight update
// (the update changes no character and no buff; ForceVisibleTime, which it counts down, and the
// bushes stay read from the sight itself).
struct TargetLook {
    // Lets the cache notice that a slot, which is chosen by index alone, was filled for a
    // different entity.
    lockstep::EntityRef Entity;
    // While false, the other flags keep their defaults and IsVisible judges the target by distance
    // and bush only.
    bool HasCharacter = false;
    bool VisibleWhilePlaying = false;
    bool Resurrecting = false;  // a NewbieResurrection buff with SubValue > 0
    bool Sneaking = false;
    FP SneakValue;  // the smallest valid Sneak value
};

TargetLook LookOf(Frame& f, lockstep::EntityRef entity) {
    TargetLook look;
    look.Entity = entity;
    const Character* character = static_cast<const Frame&>(f).TryGet<Character>(entity);
    if (!character) return look;
    look.HasCharacter = true;
    // Only a skill that plays shows its player: the flag stays from the last skill after it ends.
    look.VisibleWhilePlaying = character->CurrentSkillID != 0 && character->CurrentSkillVisibleWhilePlaying.Value;
    CharacterBuff* saved = nullptr;
    look.Resurrecting = TryGetBuff(f, *character, BT::NewbieResurrection, saved) && saved->SubValue > 0;
    CharacterBuff* sneak = nullptr;
    // The pointer is set only when the lookup succeeds, so SneakValue may be used only while
    // Sneaking is true.
    look.Sneaking = TryGetBuffWithValuePriority(f, *character, BT::Sneak, false, sneak);
    if (look.Sneaking) look.SneakValue = sneak->Value;
    return look;
}

// The looks of one update, by entity index, taken on first need.
class TargetLooks {
public:
    // The reference is good only until the next call, which may grow the vector or overwrite the
    // scratch entry. IsVisible finishes with one look before another is asked for.
    const TargetLook& Of(Frame& f, lockstep::EntityRef entity) {
        // A negative index cannot address a slot, so such a reference is looked up anew each time.
        if (entity.Index < 0) {
            scratch_ = LookOf(f, entity);
            return scratch_;
        }
        const auto i = static_cast<std::size_t>(entity.Index);
        if (looks_.size() <= i) {
            looks_.resize(i + 1);
            known_.resize(i + 1, 0);
        }
        // The flag marks a slot that was never filled, whose default Entity alone could not be
        // told from a real match.
        if (!known_[i] || !(looks_[i].Entity == entity)) {
            looks_[i] = LookOf(f, entity);
            known_[i] = 1;
        }
        return looks_[i];
    }

private:
    // The leases must be declared before the references: members are initialised in order of
    // declaration, and the references bind to what the leases hold.
    rk::ScratchPool<TargetLook>::Lease looksLease_ = rk::ThreadScratch<TargetLook>().Borrow();
    rk::ScratchPool<std::uint8_t>::Lease knownLease_ = rk::ThreadScratch<std::uint8_t>().Borrow();
    std::vector<TargetLook>& looks_ = *looksLease_;
    std::vector<std::uint8_t>& known_ = *knownLease_;
    TargetLook scratch_;
};

// The order of the tests is the rule: distance beats forced visibility, which beats a revealing
// skill, which beats bush, resurrection and sneaking. The look is fetched only after the first
// two, so distant targets cost no buff search.
bool IsVisible(Frame& f, const Sight& hostSight, const Transform2D& hostTransform, const Sight& targetSight, const Transform2D& targetTransform,
               TargetLooks& looks) {
    const SquaredDistance d(hostTransform.Position, targetTransform.Position);
    // A target at exactly 50 units can still be seen.
    if (d.Above(kMaxSightDistance)) return false;
    if (targetSight.ForceVisibleTime > FP::Zero) return true;
    const bool inBush = targetSight.BushIndex >= 1;
    const TargetLook& look = looks.Of(f, targetSight.EntityRef);
    if (!look.HasCharacter) {
        if (!inBush) return true;
        return hostSight.BushIndex == targetSight.BushIndex && d.Below(Consts::BushSightRadius);
    }
    if (look.VisibleWhilePlaying) return true;
    // Resurrection hides a target only in the open. In a bush the same-bush and radius tests
    // decide instead, so a viewer close by in that bush can see it.
    if (!inBush) {
        if (look.Resurrecting) return false;
    } else {
        if (hostSight.BushIndex != targetSight.BushIndex) return false;
        if (!d.Below(Consts::BushSightRadius)) return false;
    }
    if (!look.Sneaking) return true;
    // Standing exactly at the sneak value still detects. The event below is raised per viewer, so
    // in team modes several members can each raise one for the same target in the same tick.
    if (d.Above(look.SneakValue)) return false;
    f.Events().DetectEvent(hostSight.EntityRef, targetSight.EntityRef);
    return true;
}

void UpdateTeams(Frame& f, TargetLooks& looks) {
    const Frame& cf = f;
    // One bit per team already served. The first member the filter yields becomes the host, and
    // later members of that team only give up a set they still hold.
    std::uint64_t handled = 0;
    f.Filter<Sight, Character>().Each([&](EntityRef hostEntity, Sight* host, Character* hostCharacter) {
        // Going through the unsigned type and the mask keeps the shift within 0 to 63, also for a
        // negative team number; a shift outside that range would be undefined.
        const std::uint64_t bit = std::uint64_t{1} << (static_cast<std::uint16_t>(hostCharacter->Team) & 63U);
        if (handled & bit) {
            if (host->VisiblesPtr.Ptr != 0) f.FreeCollection(host->VisiblesPtr);  // empties the handle
            return;
        }
        lockstep::HeapHashSet<EntityRef> visibles;
        // Without a set the member loop below still runs, because the force-visible times must
        // count down and the members must learn their host.
        const bool hasSet = ResetVisibles(f, *host, visibles);
        host->Host = hostEntity;
        if (hasSet) visibles.Add(hostEntity);
        const std::int16_t team = hostCharacter->Team;
        f.Filter<Sight, Character>().Each([&](EntityRef memberEntity, Sight* member, Character* memberCharacter) {
            const Transform2D* memberTransform = cf.TryGet<Transform2D>(memberEntity);
            if (!memberTransform || !Utilities::IsTeam(memberCharacter->Team, team)) return;
            // Runs once per member and update, since a team is served once. Teams are served in
            // turn, so a team handled earlier has tested this member with the time before this
            // step.
            CountDownForceVisible(f, *member);
            member->Host = hostEntity;
            if (!hasSet) return;
            visibles.Add(memberEntity);
            cf.Filter<Sight, Character, Transform2D>().Each(
                [&](EntityRef targetEntity, const Sight* target, const Character* targetCharacter, const Transform2D* targetTransform) {
                    if (Utilities::IsTeam(targetCharacter->Team, team)) return;
                    if (IsVisible(f, *member, *memberTransform, *target, *targetTransform, looks)) visibles.Add(targetEntity);
                });
        });
        handled |= bit;
    });
}

void UpdateSolo(Frame& f, TargetLooks& looks) {
    const Frame& cf = f;
    lockstep::EntityRef hostEntity;
    Sight* host = nullptr;
    auto hosts = f.Filter<Sight, Character>();
    Character* unused = nullptr;
    // A plain loop rather than Each, because the return below has to leave the whole function;
    // inside a callback it would skip just one entity.
    while (hosts.Next(hostEntity, host, unused)) {
        lockstep::HeapHashSet<EntityRef> visibles;
        const bool hasSet = ResetVisibles(f, *host, visibles);
        host->Host = hostEntity;
        CountDownForceVisible(f, *host);
        if (hasSet) visibles.Add(hostEntity);
        const Transform2D* hostTransform = cf.TryGet<Transform2D>(hostEntity);
        if (!hostTransform) return;  // a host without a transform ends the update
        if (!hasSet) continue;
        // Asks for no Character, so sighted objects count as targets here, unlike in UpdateTeams.
        cf.Filter<Sight, Transform2D>().Each([&](EntityRef targetEntity, const Sight* target, const Transform2D* targetTransform) {
            if (targetEntity == hostEntity) return;
            if (IsVisible(f, *host, *hostTransform, *target, *targetTransform, looks)) visibles.Add(targetEntity);
        });
    }
}

}  // namespace

std::int16_t BushNumberOfTag(std::int32_t tag) {
    // Refused rather than narrowed: a tag of 70000 would otherwise wrap to 4464 and pass for a
    // real bush.
    if (tag < -32768 || tag > 32767) return 0;
    return static_cast<std::int16_t>(tag);
}

bool CheckIfSightIsVisible(Frame& f, const Sight& hostSight, const Transform2D& hostTransform, const Sight& targetSight,
                           const Transform2D& targetTransform) {
    // A fresh cache per call, so the answer follows the buffs as they are now.
    TargetLooks looks;
    return IsVisible(f, hostSight, hostTransform, targetSight, targetTransform, looks);
}

// The bushes come first because the visibility tests compare their numbers. The looks are shared
// by all viewers of this tick and dropped at its end, so no buff state carries over. Without a
// runtime config the solo rules apply.
void UpdateSight(Frame& f) {
    UpdateBushes(f);
    const RuntimeConfig* config = f.RuntimeConfig();
    TargetLooks looks;
    if (config && config->IsSquadSystemRequired())
        UpdateTeams(f, looks);
    else
        UpdateSolo(f, looks);
}

void MigrateHost(Frame& f, EntityRef entity, Sight& sight) {
    if (sight.VisiblesPtr.Ptr == 0) return;
    const Frame& cf = f;
    if (!cf.Has<Player>(entity)) return;
    const Character* character = cf.TryGet<Character>(entity);
    if (!character) return;
    auto othersLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& others = *othersLease;
    if (!TryGetAliveTeammates(f, *character, others)) return;
    // The leaving entity must not inherit its own set, so it is taken out before the first
    // teammate is chosen.
    std::erase(others, entity);
    if (others.empty()) return;
    const EntityRef newHost = others.front();
    // Comparing the two handles keeps the code from freeing the very set it is about to hand over.
    if (Sight* s = f.TryGet<Sight>(newHost)) {
        // A set the new host still held would be lost with its handle.
        if (s->VisiblesPtr.Ptr != 0 && s->VisiblesPtr.Ptr != sight.VisiblesPtr.Ptr) f.FreeCollection(s->VisiblesPtr);
        // The handle is copied and then cleared at the old host, so exactly one sight owns the set
        // afterwards.
        s->VisiblesPtr = sight.VisiblesPtr;
        s->Host = newHost;
        sight.VisiblesPtr = {};  // the set is the new host's now: the removal frees nothing
    }
    for (std::size_t i = 1; i < others.size(); ++i) {
        if (Sight* s = f.TryGet<Sight>(others[i])) s->Host = newHost;
    }
}

void RegisterSightHooks() {
    SightSystem::Rules rules;
    rules.Update = &UpdateSight;
    rules.MigrateHost = &MigrateHost;
    SightSystem::SetRules(rules);
}

namespace {
// Before main: every program that links the sight rules has them in place.
[[maybe_unused]] const bool kSightHooksRegistered = (RegisterSightHooks(), true);
}  // namespace

}  // namespace Sim
