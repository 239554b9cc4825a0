// The NPC decision step: skill slots, the state machine (Creating, Following, Action) with the
// chase, the attack and the search past the last seen point, the global cool time and the skill
// time line.
#include <utility>

#include "platform/lockstep/NavMesh.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/flow/NPCSystems.h"
#include "sim/model/CharacterHealth.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/NpcTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

// Battle royale holds attacks on a hurt target when the match's difficulty row says so.
bool IsHeldBack(Frame& f, const Character& target) {
    const RuntimeConfig* config = f.RuntimeConfig();
    if (!config || config->GetBaseRule() != ::BaseRuleType::BattleRoyale) return false;
    const auto& table = Tables::AiDifficulty();
    const AiDifficultyTableRow* row = table ? table->GetById(f.Global()->AIDifficultyRow) : nullptr;
    if (!row || !row->NotAttackHP) return false;
    const Health* health = TryGetHealth(f, target);
    if (!health) return false;
    // Cross-multiplied in 64 bits, so there is no division and no rounding. The rate is a raw
    // fixed-point number in which 65536 is one. With a raw rate of 32768 (one half) and Max 1000,
    // a Current of 500 is held back and 501 is not.
    return static_cast<std::int64_t>(health->Current) * 65536 <= static_cast<std::int64_t>(health->Max) * NPCSystem::NotAttackHPRate.RawValue;
}

// One tick of the chase, with an attack at its end when everything allows it. Character and
// Transform2D are used without a null test, so the caller must pass an entity that has both, as
// the filter in NPCSystem::Update ensures.
void Follow(Frame& f, EntityRef e) {
    NPC* npc = f.TryGet<NPC>(e);
    Character* targetCharacter = nullptr;
    Transform2D* targetTransform = nullptr;
    if (!NPCRules::HasValidTarget(f, *npc, targetCharacter, targetTransform)) {
        npc->FollowEntity = EntityRef{};
        npc->SetState(f, NPCState::Roaming);
        return;
    }
    const EntityRef target = npc->FollowEntity;
    const FPVector2 targetPosition = targetTransform->Position;
    Character* character = f.TryGet<Character>(e);
    Transform2D* transform = f.TryGet<Transform2D>(e);
    const FPVector2 position = transform->Position;
    const bool wasVisible = npc->IsFolloweeVisible;
    const bool visible = IsVisible(f, *character, target);
    npc->IsFolloweeVisible = visible;
    if (!visible) {
        // Done just on the tick that loses sight, while TargetPosition still holds the last seen
        // point. An NPC at (0, 0) that last saw its target at (6, 0) gets (6 + SearchPastDistance,
        // 0). Repeating it on later ticks would push the point away without end.
        if (wasVisible) {
            const FPVector2 along = (npc->TargetPosition - position).Normalized();
            npc->TargetPosition = npc->TargetPosition + along * NPCSystem::SearchPastDistance;
        }
        if (FPVector2::DistanceSquared(position, npc->TargetPosition) <= FP::One) npc->SetState(f, NPCState::Roaming);
        return;
    }
    npc->TargetPosition = targetPosition;
    const FP d = FPVector2::Distance(position, targetPosition);
    // Out of range alone does not end the chase; ActionTime must also have passed GiveUpTime.
    // NPCMovementSystem advances that time only while the NPC can move, so a root delays giving
    // up.
    if (d > npc->ChaseRange) {
        if (npc->ActionTime > NPCSystem::GiveUpTime) npc->SetState(f, NPCState::Roaming);
        return;
    }
    std::int32_t index = 0;
    CharacterSkill* slot = nullptr;
    if (!NPCRules::TryGetPreparedSkill(f, *npc, index, slot)) return;
    const ::SkillTableRow* row = GetRow(*slot);
    // DistanceMin acts as the reach here: the skill starts at this distance or closer.
    if (!row || FP::FromRaw(row->DistanceMin.RawFP) < d) return;
    // Tested before EnterSkill, so a held attack spends neither the slot nor the global cool time
    // and the NPC goes on following.
    if (const Character* tc = f.TryGet<Character>(target); tc && IsHeldBack(f, *tc)) return;
    FP angle = Utilities::GetAngle(targetPosition - position);
    if (character->RotationLock)
        angle = transform->Rotation;
    else
        transform->Rotation = angle;
    // The slot lives inside the NPC component, which is fetched again after EnterSkill, so the id
    // is copied first for the cool time and the event.
    const std::int32_t skillId = slot->ID;
    EnterSkill(f, *character, *slot, angle, d);
    npc = f.TryGet<NPC>(e);
    npc->SetState(f, NPCState::Action);
    if (Character* c = f.TryGet<Character>(e)) c->Velocity = FPVector2{};
    npc->GlobalCoolTime = NPCRules::GlobalCoolTimeAfter(skillId);
    f.Events().NPCActionEvent(e, skillId);
}

}  // namespace

void NPCSystem::UpdateNPC(Frame& f, EntityRef e) {
    NPC* npc = f.TryGet<NPC>(e);
    if (!npc || npc->State == NPCState::None) return;
    // The slots advance before the state machine, so Follow judges them by this tick's cool times.
    Sim::Update(f, npc->Skill1);
    Sim::Update(f, npc->Skill2);
    Sim::Update(f, npc->Skill3);
    switch (npc->State) {
        case NPCState::Action:
            if (const Character* c = f.TryGet<Character>(e); c && !IsSkillPlaying(*c)) npc->SetState(f, NPCState::Following);
            break;
        case NPCState::Creating:
            npc->ActionTime += f.DeltaTime();
            if (npc->ActionTime >= CreatingTime) {
                npc->SetState(f, NPCState::Roaming);
                PatrolRoute* route = f.TryGet<PatrolRoute>(e);
                lockstep::HeapList<FPVector2> waypoints;
                lockstep::NavMeshPathfinder* finder = f.TryGet<lockstep::NavMeshPathfinder>(e);
                const Transform2D* t = std::as_const(f).TryGet<Transform2D>(e);
                if (route && finder && t && f.TryResolveList(route->WaypointsPtr, waypoints)) {
                    route->Tactics = NPCPatrolTactics::Aggressive;
                    route->Pattern = PatrolPattern::AreaRoam;
                    // The plan comes back by value. The route and its list are resolved again
                    // afterwards, because planning works on the frame in between.
                    const auto plan = Flow::NPCPatrolSystem::CreateAreaRoamingPlan(f, *f.TryGet<NPC>(e), *finder, t->Position);
                    if ((route = f.TryGet<PatrolRoute>(e)) != nullptr && f.TryResolveList(route->WaypointsPtr, waypoints)) {
                        waypoints.Clear();
                        for (const FPVector2& p : plan) waypoints.Add(p);
                    }
                }
            }
            break;
        case NPCState::Following:
            Follow(f, e);
            break;
        default:
            break;
    }
    npc = f.TryGet<NPC>(e);
    if (!npc) return;
    // Runs after the state machine, so a cool time set by Follow loses its first step in the same
    // tick: 2 becomes about 1.95 with a step of 0.05. The floor at zero matters because
    // TryGetPreparedSkill refuses any value above zero.
    npc->GlobalCoolTime = std::max(FP::Zero, npc->GlobalCoolTime - f.DeltaTime());
    if (Character* c = f.TryGet<Character>(e)) Sim::Update(f, *c);
}

}  // namespace Sim
