// The sub-object creation entry point and its stand-in (SubObjectCreate.h).
#include "sim/combat/SubObjectCreate.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "platform/lockstep/Physics2D.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim {

namespace {

// A null pointer means no hook is set and StandIn does the work. Atomic, so setting it and reading
// it from different threads is no data race.
std::atomic<SubObjectCreateHook> gHook{nullptr};

SubObject* StandIn(Frame& f, lockstep::EntityRef source, std::span<const SkillAction> actions, Sim::SubObjectType type,
                   lockstep::FPVector2 position, lockstep::FP, lockstep::FP rotation) {
    const lockstep::EntityRef e = f.Create();
    // Nothing has been written yet, so a failed creation uses up no Id.
    if (!e.IsValid()) return nullptr;
    SubObject sub;
    sub.Id = ++f.Global()->IncrementSubObjectId;
    sub.EntityRef = e;
    sub.Source = source;
    sub.Type = type;
    sub.Angle = rotation;
    // Surplus actions are dropped, and an empty span copies nothing.
    const std::size_t n = std::min(actions.size(), std::size(sub.Actions));
    std::copy_n(actions.begin(), n, sub.Actions);
    f.Add(e, sub);
    lockstep::Transform2D t;
    t.Position = position;
    t.Rotation = rotation;
    f.Add(e, t);
    // Returns the component stored in the frame; sub is a local that dies here.
    return f.TryGet<SubObject>(e);
}

}  // namespace

SubObject* CreateSubObject(Frame& f, lockstep::EntityRef source, std::span<const SkillAction> actions, Sim::SubObjectType type,
                           lockstep::FPVector2 position, lockstep::FP size, lockstep::FP rotation) {
    // Loaded once, so the null test and the call use the same pointer even if a store comes
    // between.
    const SubObjectCreateHook hook = gHook.load();
    return (hook ? hook : &StandIn)(f, source, actions, type, position, size, rotation);
}

void SetSubObjectCreateHook(SubObjectCreateHook hook) { gHook.store(hook); }

}  // namespace Sim
