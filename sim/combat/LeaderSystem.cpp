// The leader system (LeaderSystem.h).
#include "sim/combat/LeaderSystem.h"

#include <atomic>
#include <utility>

#include "platform/lockstep/HeapCollections.h"
#include "sim/combat/CharacterOps.h"
#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

std::atomic<LeaderSystem::SetDestinationHook> gSetDestination{nullptr};

// The hook is loaded once into a local, so the null test and the call use the same pointer even if
// another thread stores a new one in between.
void SetDestination(Frame& f, EntityRef entity, FPVector2 target, FP minRadius, FP maxRadius, bool isRoaming) {
    if (const LeaderSystem::SetDestinationHook hook = gSetDestination.load()) hook(f, entity, target, minRadius, maxRadius, isRoaming);
}

}  // namespace

void LeaderSystem::SetSetDestinationHook(SetDestinationHook hook) { gSetDestination.store(hook); }

void LeaderSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    const FP dt = f.DeltaTime();
    f.Filter<Character, Transform2D, Leader>().Each([&](EntityRef e, Character* c, Transform2D* t, Leader* leader) {
        if (!f.IsScheduled(e)) return;
        if (leader->ElapsedTime > FP::Zero) {
            // The tick that brings the pause to 0 or below still returns. With a dt of 0.1, a
            // pause of 0.05 falls to -0.05 and the members are called on the next scheduled tick.
            leader->ElapsedTime -= dt;
            return;
        }
        // Copies, because the hook reached through LeadTeamMembers may change the frame's
        // components and c and t need not stay valid during the loop over the members.
        const Character character = *c;
        const Transform2D transform = *t;
        LeadTeamMembers(f, e, character, transform);
        // The bot rules may have changed the entity's components meanwhile.
        if ((leader = f.TryGet<Leader>(e)) != nullptr) leader->ElapsedTime = f.Global()->RngSession.NextInclusive(TimeMin, TimeMax);
    });
}

void LeaderSystem::LeadTeamMembers(Frame& f, EntityRef, const Character& character, const Transform2D& transform) {
    Sim::Team* team = nullptr;
    if (!TryGetTeam(f, character, team) || character.IsDead) return;
    // The list's pointer is copied out of the team so that team is not read again after a call
    // out.
    const auto membersPtr = team->EntitiesPtr;
    const FPVector2 leaderPosition = transform.Position;
    // The list is taken again after each call out: the bot rules may change the frame heap.
    lockstep::HeapList<EntityRef> members;
    // The condition resolves the list before each index, so the loop ends if the list has gone or
    // has become shorter than i.
    for (std::int32_t i = 0; f.TryResolveList(membersPtr, members) && i < members.Count(); ++i) {
        const EntityRef member = members[i];
        BehaviorAI* ai = f.TryGet<BehaviorAI>(member);
        const Character* mc = f.TryGet<Character>(member);
        const Transform2D* mt = std::as_const(f).TryGet<Transform2D>(member);
        if (!ai || !mc || mc->IsDead || !mt) continue;
        // A bot at exactly 8 stays where it is; one at 8.5 is sent to the ring from 5 to 7, which
        // lies inside the limit, so it is not called again at once if it arrives and the leader
        // stands still. A leader found in its own list drops out here with distance 0.
        if (FPVector2::Distance(mt->Position, leaderPosition) <= TargetDistance) continue;
        // Cleared before the call out, so the bot rules find 0 when they receive the destination.
        ai->UntransitionableTime = FP::Zero;
        SetDestination(f, member, leaderPosition, RadiusMin, RadiusMax, false);
        // Looked up again because the hook may have moved or removed the component; written last,
        // so this value stands over one the hook wrote.
        if ((ai = f.TryGet<BehaviorAI>(member)) != nullptr) ai->UnscheduledTime = CalledUnscheduledTime;
    }
}

}  // namespace Sim
