// The rules of the Sim::NPC component: roaming destinations, the nearest enemy, the prepared
// skill slot and the follow target.
#include <utility>

#include "platform/lockstep/Assets.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/flow/NPCSystems.h"
#include "sim/model/Frame.h"

namespace Sim::NPCRules {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

// The position goes in as the centre and comes out as the destination. False means the range is
// too short to roam; true does not promise a new point, since a failed draw leaves the centre
// unchanged.
bool FindRandomDestination(Frame& f, const NPC& npc, FPVector2& position) {
    if (npc.PatrolRange <= MinRoamDistance) return false;
    const auto* mesh = f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef);
    if (!mesh) return true;  // no mesh offers no point (the match-start check refuses such a map)
    std::uint64_t regions = lockstep::NavMesh::AllRegions;
    if (const auto* finder = std::as_const(f).TryGet<lockstep::NavMeshPathfinder>(npc.EntityRef)) regions = finder->Regions();
    const FP minSqr = MinRoamDistance * MinRoamDistance;
    // Points closer than MinRoamDistance are drawn again, up to a fixed number of times so the
    // loop must end. Each draw advances the frame's RNG, so changing the number of draws changes
    // what later users of it get.
    for (std::int32_t draw = 0; draw < MaxDestinationDraws; ++draw) {
        FPVector2 point;
        if (!mesh->Mesh.RandomPoint(f.RNG(), position, npc.PatrolRange, point, regions)) return true;
        if (FPVector2::DistanceSquared(point, position) >= minSqr) {
            position = point;
            return true;
        }
    }
    return true;
}

bool FindClosestEnemy(Frame& f, const NPC& npc, const Character& character, const Transform2D& transform, EntityRef& target) {
    target = EntityRef{};
    const FPVector2 from = transform.Position;
    EntityRef best;
    FP bestSqr;
    bool found = false;
    f.Filter<Player, Character, Transform2D>().Each([&](EntityRef e, Player*, Character* c, Transform2D* t) {
        if (c->IsDead || IsBuffExists(f, *c, CharacterBuffType::Sneak) || !IsVisible(f, character, e)) return;
        const FP d = FPVector2::DistanceSquared(t->Position, from);
        // On equal distances the later entity in filter order wins.
        if (!found || d <= bestSqr) {
            found = true;
            bestSqr = d;
            best = e;
        }
    });
    // The range is tested once, on the nearest candidate: if that one is too far, so are the
    // others. bestSqr has a meaning only when found is set, hence the order of the tests.
    if (!found || bestSqr > npc.SearchRange * npc.SearchRange) return false;
    target = best;
    return true;
}

// Slots are tried in order, so Skill1 goes before Skill2 and Skill2 before Skill3. The index
// counts from 1, with 0 for none, and the slot points into the given NPC, so it is good only as
// long as that component stays put.
bool TryGetPreparedSkill(Frame& f, NPC& npc, std::int32_t& index, CharacterSkill*& slot) {
    index = 0;
    slot = nullptr;
    const Character* character = f.TryGet<Character>(npc.EntityRef);
    if (!character || npc.GlobalCoolTime > FP::Zero) return false;
    CharacterSkill* slots[3] = {&npc.Skill1, &npc.Skill2, &npc.Skill3};
    for (std::int32_t i = 0; i < 3; ++i) {
        // A slot whose row the table lacks is never prepared.
        if (slots[i]->ID < 1 || !GetRow(*slots[i])) continue;
        if (!IsTotallyUsable(f, *slots[i], *character)) continue;
        index = i + 1;
        slot = slots[i];
        return true;
    }
    return false;
}

// Both outputs stay null unless the result is true. A target must exist, be alive and have the
// Normal character type.
bool HasValidTarget(Frame& f, const NPC& npc, Character*& character, Transform2D*& transform) {
    character = nullptr;
    transform = nullptr;
    if (!npc.FollowEntity.IsValid() || !f.Exists(npc.FollowEntity)) return false;
    Character* c = f.TryGet<Character>(npc.FollowEntity);
    Transform2D* t = f.TryGet<Transform2D>(npc.FollowEntity);
    if (!c || !t || c->IsDead || c->Type != CharacterType::Normal) return false;
    character = c;
    transform = t;
    return true;
}

// Skill 90101 gives 3 and 90103 gives 2, in the unit of the frame's DeltaTime.
FP GlobalCoolTimeAfter(std::int32_t skillId) { return skillId == 90101 || skillId == 90102 ? FP(3) : FP(2); }

}  // namespace Sim::NPCRules
