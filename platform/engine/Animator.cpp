/*
 * Steps a layered animation state machine: it holds the parameter values and each layer's current
 * and next state, moves their times on, takes transitions and reports the events passed.
 * SetController leads to Reset, which fills values_ and layers_ in the controller's own order, so
 * one index serves the controller and the live data alike. Names in transitions are resolved to
 * indices once per controller and shared between animators through a cache. Each update runs
 * Advance, which first works through the layers and gathers events and only then hands them to the
 * receivers, since these may change or destroy the animator.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Recorded.h"

namespace engine {

// The arguments are already built when this check runs, so callers that would have to format a
// number ask KeepsAnimatorRecords themselves first. The known flag is false when the call found no
// fitting target and changed nothing.
void Animator::Record(std::string op, std::string_view name, std::string value, bool known) {
    if (!GetEngine().KeepsAnimatorRecords()) return;
    RecordCapped(writes_, Write{std::move(op), std::string(name), std::move(value), known});
}

// Null is allowed: it is recorded with an empty name, and Reset then leaves no values and no
// layers. Reset comes last because it reads controller_.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Record("SetController", controller_ ? controller_->name : std::string(), "", true);
    Reset();
}

// The controller's names resolved to indices, once per controller.
struct Animator::Resolved {
    struct Condition {
        AnimatorCondition::Mode mode;
        float threshold;
        int param;  // index of the parameter, -1 when the controller has none of that name
    };
    struct Transition {
        int to;  // -1: no state of that name
        // A slice of Resolved::conditions, kept as an index because that vector still grows while
        // the table is built.
        int firstCondition, conditionCount;
        bool hasExitTime;
        float exitTime, duration;
    };
    struct Layer {
        std::vector<int> firstOfName;  // by state: the first state of its name
        // Transitions grouped by the state they leave, each group in declared order: group 0
        // leaves any state, group s + 1 leaves state s (a first state of its name); group g is
        // transitions[start[g] .. start[g + 1]). A transition whose named source no state has is
        // in none.
        std::vector<Transition> transitions;
        // Holds one entry more than there are groups: a layer with 3 states has 4 groups and 5
        // entries, the last being the end of group 3.
        std::vector<int> start;
    };
    // Weak, so the table does not keep its controller alive, and a dead controller can be told
    // from a new one at the same address.
    std::weak_ptr<const AnimatorController> controller;
    std::vector<Layer> layers;
    // The conditions of all layers in one list; each transition names its own run in it.
    std::vector<Condition> conditions;
};

namespace {

// With duplicate names the first state wins; -1 means there is none.
int StateOfName(const AnimatorLayer& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The index fits the animator's values_ too, because Reset adds one value per parameter in the
// same order.
int ParamOfName(const AnimatorController& c, std::string_view name) {
    for (std::size_t i = 0; i < c.parameters.size(); ++i)
        if (c.parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Returns the shared table for a controller, building it on first use. The controller must not be
// null, as it is dereferenced without a check.
std::shared_ptr<const Animator::Resolved> Animator::ResolvedFor(const std::shared_ptr<const AnimatorController>& controller) {
    // Kept by the controller's address and checked against the controller itself, so that a new
    // controller at a dead one's address is resolved anew.
    static std::mutex mutex;
    // The cache holds weak pointers, so a table lives just as long as some animator uses it and
    // leaves an expired entry behind.
    static std::unordered_map<const AnimatorController*, std::weak_ptr<const Resolved>> cache;
    static std::size_t sweepAt = 64;
    // The lock is held through the build as well, so two threads asking for one controller do not
    // both resolve it.
    const std::lock_guard lock(mutex);
    auto& slot = cache[controller.get()];
    // Both tests are needed: the table must still be alive, and it must belong to this very
    // controller and not to an earlier one at its address.
    if (auto kept = slot.lock(); kept && kept->controller.lock() == controller) return kept;

    auto r = std::make_shared<Resolved>();
    r->controller = controller;
    const AnimatorController& c = *controller;
    r->layers.resize(c.layers.size());
    for (std::size_t li = 0; li < c.layers.size(); ++li) {
        const AnimatorLayer& layer = c.layers[li];
        Resolved::Layer& out = r->layers[li];
        // States named A, B, A give 0, 1, 0.
        for (const AnimatorState& state : layer.states) out.firstOfName.push_back(StateOfName(layer, state.name));
        // The source of each transition: -1 any state; a named source that no state has never
        // matches: -2.
        std::vector<int> from;
        for (const AnimatorTransition& t : layer.transitions) {
            int f = t.from.empty() ? -1 : StateOfName(layer, t.from);
            // Without this, the -1 for a name not found would read as "from any state". No group
            // matches -2, so such a transition is dropped.
            if (!t.from.empty() && f < 0) f = -2;
            from.push_back(f);
        }
        const std::size_t groups = layer.states.size() + 1;
        out.start.assign(groups + 1, 0);
        // Scanning the full list for each group keeps the declared order inside it. With states A
        // and B and transitions declared as from B, from any, from A, the result is any, A, B and
        // start is 0, 1, 2, 3.
        for (std::size_t g = 0; g < groups; ++g) {
            out.start[g] = static_cast<int>(out.transitions.size());
            for (std::size_t ti = 0; ti < layer.transitions.size(); ++ti) {
                if (from[ti] != static_cast<int>(g) - 1) continue;
                const AnimatorTransition& t = layer.transitions[ti];
                // The size of the condition list is read before this transition's conditions are
                // added, so it is the index of the first of them.
                out.transitions.push_back({StateOfName(layer, t.to), static_cast<int>(r->conditions.size()),
                                           static_cast<int>(t.conditions.size()), t.hasExitTime, t.exitTime, t.duration});
                for (const AnimatorCondition& cond : t.conditions)
                    r->conditions.push_back({cond.mode, cond.threshold, ParamOfName(c, cond.parameter)});
            }
        }
        // The end mark lets the last group be read up to start[g + 1] like the others.
        out.start[groups] = static_cast<int>(out.transitions.size());
    }
    slot = r;
    // Expired entries are cleared when the map reaches a limit, not on each call. If 40 of 64
    // entries survive, the next sweep comes at 80; with 10 left it stays at 64. The slot written
    // above is not expired, because r still holds its table.
    if (cache.size() >= sweepAt) {
        std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
        sweepAt = std::max<std::size_t>(64, cache.size() * 2);
    }
    return r;
}

// Puts parameters and layers back to the controller's defaults and drops blends and set triggers.
// The speed and the records are left as they are.
void Animator::Reset() {
    values_.clear();
    layers_.clear();
    if (!controller_) {
        resolved_.reset();
        return;
    }
    // A table that still fits is kept, which saves the lock and the lookup when the animator is
    // merely enabled again.
    if (!resolved_ || resolved_->controller.lock() != controller_) resolved_ = ResolvedFor(controller_);
    for (const auto& p : controller_->parameters) values_.push_back(Value{p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& l : controller_->layers) {
        LayerState s;
        s.weight = l.defaultWeight;
        // A layer without states gets -1, which Advance skips. Otherwise state 0 stands unless the
        // default name is found; the loop does not stop at a match, so the last state of that name
        // is taken.
        s.current = l.states.empty() ? -1 : 0;
        for (std::size_t i = 0; i < l.states.size(); ++i)
            if (l.states[i].name == l.defaultState) s.current = static_cast<int>(i);
        layers_.push_back(s);
    }
}

// The pointer is good until the next Reset, which refills values_. Null means no controller or no
// such name.
Animator::Value* Animator::Param(std::string_view name) {
    // Looked up by name many times a frame: the size and the last letter sort out most names
    // before a full comparison ("IsAiming1" and "IsAiming2" differ only there).
    if (!controller_) return nullptr;
    const auto& params = controller_->parameters;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const std::string& n = params[i].name;
        // The test for an empty name must come before back(), which is undefined on an empty
        // string.
        if (n.size() == name.size() && (name.empty() || (n.back() == name.back() && n == name))) return &values_[i];
    }
    return nullptr;
}
// The cast is sound because the other overload changes nothing itself, and the result is const
// again.
const Animator::Value* Animator::Param(std::string_view name) const { return const_cast<Animator*>(this)->Param(name); }

bool Animator::ContainsParam(std::string_view name) const { return Param(name) != nullptr; }

// Lets a caller look a name up once and then use the At methods. The index belongs to the present
// controller and may mean another parameter after SetController.
int Animator::ParamIndex(std::string_view name) const { return controller_ ? ParamOfName(*controller_, name) : -1; }

// On a bad index the name to record is made up from the number, such as "#12", and just when
// records are kept, so the usual path builds no string.
Animator::Value* Animator::ParamAt(int index, std::string& unknownName) {
    if (index >= 0 && static_cast<std::size_t>(index) < values_.size()) return &values_[static_cast<std::size_t>(index)];
    if (GetEngine().KeepsAnimatorRecords()) unknownName = "#" + std::to_string(index);
    return nullptr;
}

const Animator::Value* Animator::ParamAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < values_.size() ? &values_[static_cast<std::size_t>(index)] : nullptr;
}
// There is no conversion between types: a parameter of another type reads as false here and as 0
// in the two getters below, the same as a bad index.
bool Animator::GetBoolAt(int index) const {
    const Value* v = ParamAt(index);
    return v && v->type == AnimatorParameter::Type::Bool && v->b;
}
int Animator::GetIntegerAt(int index) const {
    const Value* v = ParamAt(index);
    return v && v->type == AnimatorParameter::Type::Int ? v->i : 0;
}
float Animator::GetFloatAt(int index) const {
    const Value* v = ParamAt(index);
    return v && v->type == AnimatorParameter::Type::Float ? v->f : 0.0f;
}

// A wrong type leaves the value alone and is recorded under the parameter's real name with ok
// false; a bad index is recorded as "#" and the number. When v is set, controller_ is set too,
// since values_ is empty without a controller.
void Animator::SetBoolAt(int index, bool value) {
    std::string unknown;
    Value* v = ParamAt(index, unknown);
    const bool ok = v && v->type == AnimatorParameter::Type::Bool;
    if (ok) v->b = value;
    if (GetEngine().KeepsAnimatorRecords())
        Record("SetBool", v ? std::string_view(controller_->parameters[static_cast<std::size_t>(index)].name) : std::string_view(unknown), value ? "true" : "false", ok);
}
void Animator::SetIntegerAt(int index, int value) {
    std::string unknown;
    Value* v = ParamAt(index, unknown);
    const bool ok = v && v->type == AnimatorParameter::Type::Int;
    if (ok) v->i = value;
    if (GetEngine().KeepsAnimatorRecords())
        Record("SetInteger", v ? std::string_view(controller_->parameters[static_cast<std::size_t>(index)].name) : std::string_view(unknown), std::to_string(value), ok);
}
// An Int parameter is not converted either: the call is recorded as not ok and the value stays.
void Animator::SetFloatAt(int index, float value) {
    std::string unknown;
    Value* v = ParamAt(index, unknown);
    const bool ok = v && v->type == AnimatorParameter::Type::Float;
    if (ok) v->f = value;
    if (GetEngine().KeepsAnimatorRecords())
        Record("SetFloat", v ? std::string_view(controller_->parameters[static_cast<std::size_t>(index)].name) : std::string_view(unknown),
               rk::net::FloatToString(value), ok);
}

// Triggers share the field b with Bool parameters, and the type check keeps the two apart. A set
// trigger stays set until a taken transition uses it up, ResetTrigger clears it or Reset restores
// the defaults.
void Animator::SetTrigger(std::string_view name) {
    Value* v = Param(name);
    const bool ok = v && v->type == AnimatorParameter::Type::Trigger;
    if (ok) v->b = true;
    Record("SetTrigger", name, "", ok);
}
void Animator::ResetTrigger(std::string_view name) {
    Value* v = Param(name);
    const bool ok = v && v->type == AnimatorParameter::Type::Trigger;
    if (ok) v->b = false;
    Record("ResetTrigger", name, "", ok);
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = Param(name);
    return v && v->type == AnimatorParameter::Type::Trigger && v->b;
}
void Animator::SetBool(std::string_view name, bool value) {
    Value* v = Param(name);
    const bool ok = v && v->type == AnimatorParameter::Type::Bool;
    if (ok) v->b = value;
    Record("SetBool", name, value ? "true" : "false", ok);
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Param(name);
    return v && v->type == AnimatorParameter::Type::Bool && v->b;
}
void Animator::SetInteger(std::string_view name, int value) {
    Value* v = Param(name);
    const bool ok = v && v->type == AnimatorParameter::Type::Int;
    if (ok) v->i = value;
    // The number is turned into text only when it will be kept.
    if (GetEngine().KeepsAnimatorRecords()) Record("SetInteger", name, std::to_string(value), ok);
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Param(name);
    return v && v->type == AnimatorParameter::Type::Int ? v->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    Value* v = Param(name);
    const bool ok = v && v->type == AnimatorParameter::Type::Float;
    if (ok) v->f = value;
    if (GetEngine().KeepsAnimatorRecords()) Record("SetFloat", name, rk::net::FloatToString(value), ok);
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Param(name);
    return v && v->type == AnimatorParameter::Type::Float ? v->f : 0.0f;
}

// Scales the time step for all layers. At 0 the states stand still; a negative speed runs their
// times backwards, and a backward step reports no events.
void Animator::SetSpeed(float s) {
    speed_ = s;
    if (GetEngine().KeepsAnimatorRecords()) Record("SetSpeed", "", rk::net::FloatToString(s), true);
}

std::size_t Animator::LayerCount() const { return layers_.size(); }

std::string Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || static_cast<std::size_t>(layer) >= controller_->layers.size()) return {};
    return controller_->layers[static_cast<std::size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    if (!controller_) return -1;
    for (std::size_t i = 0; i < controller_->layers.size(); ++i)
        if (controller_->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && static_cast<std::size_t>(layer) < layers_.size() ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

// The weight is stored for readers. Advance does not look at it, so a layer of weight 0 still
// moves, takes transitions and reports events.
void Animator::SetLayerWeight(int layer, float weight) {
    const bool ok = layer >= 0 && static_cast<std::size_t>(layer) < layers_.size();
    if (ok) layers_[static_cast<std::size_t>(layer)].weight = weight;
    if (GetEngine().KeepsAnimatorRecords()) Record("SetLayerWeight", std::to_string(layer), rk::net::FloatToString(weight), ok);
}

int Animator::StateIndex(int layer, std::string_view name) const {
    if (!controller_ || layer < 0 || static_cast<std::size_t>(layer) >= controller_->layers.size()) return -1;
    return StateOfName(controller_->layers[static_cast<std::size_t>(layer)], name);
}

bool Animator::HasState(int layer, std::string_view state) const { return StateIndex(layer, state) >= 0; }

// Jumps to a state at once, without a blend. A negative layer means the first layer that has the
// state; if none has it, l stays -1 and the call is recorded as unknown and changes nothing.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int l = layer;
    if (l < 0)
        for (std::size_t i = 0; i < layers_.size() && l < 0; ++i)
            if (StateIndex(static_cast<int>(i), state) >= 0) l = static_cast<int>(i);
    const int s = StateIndex(l, state);
    if (GetEngine().KeepsAnimatorRecords()) Record("Play", state, std::to_string(l), s >= 0);
    if (s < 0) return;
    // A state index of 0 or more proves that l is a valid layer, so no further range check is
    // needed here.
    LayerState& ls = layers_[static_cast<std::size_t>(l)];
    ls.current = s;
    // Ends a blend that was under way; its target state is dropped.
    ls.next = -1;
    // An infinite or NaN time would spread through every later step and into the cycle arithmetic
    // of CollectEvents.
    ls.time = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    // Makes the next step include its starting point, so an event exactly at the start time is
    // reported.
    ls.entered = true;
}

// A negative state gives back the default info. The layer is not checked here; both callers do
// that first.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (!controller_ || state < 0) return info;
    const AnimatorState& s = controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    info.name = s.name;
    info.tag = s.tag;
    info.length = s.length;
    info.loop = s.loop;
    info.normalizedTime = time;
    info.valid = true;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return {};
    const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
    return Info(layer, ls.current, ls.time);
}

// Outside a blend next is -1, and the result is the default info.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return {};
    const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
    return Info(layer, ls.next, ls.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && static_cast<std::size_t>(layer) < layers_.size() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// Tells whether one condition is met by the present values. A parameter the controller lacks fails
// in each mode, even IfNot and Less.
bool Animator::Holds(AnimatorCondition::Mode mode, float threshold, int param) const {
    if (param < 0) return false;
    const Value* v = &values_[static_cast<std::size_t>(param)];
    using T = AnimatorParameter::Type;
    using M = AnimatorCondition::Mode;
    // Greater and Less check no type: an Int is compared as a float, and for Bool and Trigger
    // parameters it is the integer field that is read.
    const float x = v->type == T::Float ? v->f : static_cast<float>(v->i);
    switch (mode) {
        case M::If: return (v->type == T::Bool || v->type == T::Trigger) && v->b;
        case M::IfNot: return (v->type == T::Bool || v->type == T::Trigger) && !v->b;
        case M::Greater: return x > threshold;
        case M::Less: return x < threshold;
        // Equality is for Int parameters alone. The threshold is cut to a whole number, so 2.9
        // compares as 2; a Float parameter meets neither Equals nor NotEqual.
        case M::Equals: return v->type == T::Int && v->i == static_cast<int>(threshold);
        case M::NotEqual: return v->type == T::Int && v->i != static_cast<int>(threshold);
    }
    return false;
}

// Adds the events lying after from and up to to, both counted in cycles of the state. Leaving out
// the start keeps an event on the border of two steps from being reported twice; includeFrom
// brings it back for the first step in a state.
void Animator::CollectEvents(const AnimatorState& state, float from, float to, bool includeFrom,
                             std::vector<const AnimationEvent*>& out) const {
    // With includeFrom an empty step still counts, so an event at the entry point is reported even
    // if the state does not move.
    if (state.events.empty() || !(to > from || (includeFrom && to == from))) return;
    std::vector<const AnimationEvent*> sorted;
    for (const AnimationEvent& e : state.events) sorted.push_back(&e);
    // Events come out in order of time, and the stable sort keeps the declared order of those at
    // the same time.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->time < b->time; });
    auto passes = [&](float t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    // The time of a state that does not loop runs on past 1. Event times are clamped to 0..1, so
    // each is passed once and none repeats.
    if (!state.loop) {
        for (const AnimationEvent* e : sorted)
            if (passes(std::clamp(e->time, 0.0f, 1.0f))) out.push_back(e);
        return;
    }
    // A looping state passes each event once per cycle; a very long step reports at most 100 cycles.
    const float firstCycle = std::max(0.0f, std::floor(from)), lastCycle = std::floor(to);
    for (float k = std::max(firstCycle, lastCycle - 99); k <= lastCycle; ++k)
        for (const AnimationEvent* e : sorted)
            if (passes(k + std::clamp(e->time, 0.0f, 1.0f))) out.push_back(e);
}

void Animator::Dispatch(const std::vector<const AnimationEvent*>& events) {
    if (events.empty()) return;
    // Copies: a receiver may swap the controller or destroy the object.
    std::vector<AnimationEvent> copies;
    for (const AnimationEvent* e : events) copies.push_back(*e);
    // Guards the animator itself: a receiver of an earlier event may have destroyed it, and then
    // neither fired_ nor the game object may be touched.
    Ref<Component> self(this);
    for (const AnimationEvent& e : copies) {
        if (!self) return;
        RecordCapped(fired_, e);
        // Receivers are collected before any is called, because a call may add or remove
        // components while the list is being walked. The list is made anew for each event, so such
        // changes count from the next event on.
        std::vector<Ref<Component>> receivers;
        for (auto& c : GetGameObject().Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.Get();
            // Checked again right before the call, since an earlier receiver of this same event
            // may have disabled or destroyed this one.
            if (!c || !c->IsActiveAndEnabled()) continue;
            try {
                dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(e);
            } catch (const std::exception& ex) {
                rk::Log::Error("{}animation event '{}' on {} failed: {}", rk::Log::Prefix("Animator", "Event"),
                               e.functionName, c->TypeName(), ex.what());
            }
        }
    }
}

void Animator::Advance(float dt) {
    if (!controller_) return;
    const float step = dt * speed_;
    // Gathered over all layers and sent at the end. The loop holds references into layers_ and the
    // controller, which a receiver could replace.
    std::vector<const AnimationEvent*> events;
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        LayerState& ls = layers_[li];
        const AnimatorLayer& layer = controller_->layers[li];
        if (ls.current < 0) continue;
        // Turns the step into a share of the state's length: 0.5 seconds at speed 1 in a state of
        // length 2 add 0.25. A state without length stands still, so it does not reach an exit
        // time above its start time.
        auto rate = [&](int state) {
            const AnimatorState& s = layer.states[static_cast<std::size_t>(state)];
            return s.length > 0 ? step * s.speed / s.length : 0.0f;
        };
        const float before = ls.time;
        ls.time += rate(ls.current);
        CollectEvents(layer.states[static_cast<std::size_t>(ls.current)], before, ls.time, ls.entered, events);
        ls.entered = false;
        // Both states move and report events during a blend.
        if (ls.next >= 0) {
            const float nextBefore = ls.nextTime;
            ls.nextTime += rate(ls.next);
            CollectEvents(layer.states[static_cast<std::size_t>(ls.next)], nextBefore, ls.nextTime, ls.nextEntered, events);
            ls.nextEntered = false;
            // The blend is measured in scaled seconds, not in shares of a state's length as the
            // state times are.
            ls.blend += step;
            if (ls.blend >= ls.blendDuration) {
                ls.current = ls.next;
                // The new state goes on from the time it reached in the blend. Its entry was
                // already reported through nextEntered, and entered is false, so its start events
                // do not come twice.
                ls.time = ls.nextTime;
                ls.next = -1;
            }
            continue;  // no new transition while blending
        }
        // The current state as transitions name it (the first state of its name).
        const Resolved::Layer& rl = resolved_->layers[li];
        // With states named A, B, A and the third one current, this gives 0, so the transitions
        // declared from A apply to it as well.
        const int current = rl.firstOfName[static_cast<std::size_t>(ls.current)];
        // Transitions from any state first, then from the current one, in declared order.
        for (int pass = 0; pass < 2; ++pass) {
            bool taken = false;
            const std::size_t group = pass == 0 ? 0 : static_cast<std::size_t>(current) + 1;
            for (int k = rl.start[group]; k < rl.start[group + 1]; ++k) {
                const Resolved::Transition& t = rl.transitions[static_cast<std::size_t>(k)];
                // The time is not wrapped for looping states: an exit time of 0.75 is met from
                // 0.75 on, and still at 1.2.
                if (t.hasExitTime && ls.time < t.exitTime) continue;
                // A transition with neither an exit time nor conditions would be taken at once
                // each time; it is skipped instead.
                if (!t.hasExitTime && t.conditionCount == 0) continue;
                const Resolved::Condition* conditions = resolved_->conditions.data() + t.firstCondition;
                bool ok = true;
                for (int ci = 0; ci < t.conditionCount && ok; ++ci)
                    ok = Holds(conditions[ci].mode, conditions[ci].threshold, conditions[ci].param);
                if (!ok) continue;
                const int target = t.to;
                // An unknown target is passed over before any trigger is cleared, so the trigger
                // is left for a later transition.
                if (target < 0) continue;
                if (pass == 0 && target == ls.current) continue;  // any-state into itself
                // Triggers are used up only by a transition that is taken. The values are shared
                // by the layers, so a layer further down no longer sees the trigger in this step.
                for (int ci = 0; ci < t.conditionCount; ++ci)
                    if (const int p = conditions[ci].param; p >= 0) {
                        Value& v = values_[static_cast<std::size_t>(p)];
                        if (v.type == AnimatorParameter::Type::Trigger) v.b = false;
                    }
                // With a duration the old state stays current and the target runs beside it from
                // 0; without one the switch is immediate. Either entry flag makes the next step
                // report events at time 0.
                if (t.duration > 0) {
                    ls.next = target;
                    ls.nextTime = 0;
                    ls.nextEntered = true;
                    ls.blend = 0;
                    ls.blendDuration = t.duration;
                } else {
                    ls.current = target;
                    ls.time = 0;
                    ls.entered = true;
                }
                taken = true;
                break;
            }
            // A layer takes at most one transition per step, and one from any state rules out
            // those of the current state.
            if (taken) break;
        }
    }
    // Must stay last: after it the controller may be another one, or this object may be gone.
    Dispatch(events);
}

void Animator::OnEnable() {
    // Unless told to keep its state, an animator that is enabled again starts from the defaults,
    // so parameter values set before are lost.
    if (!keepStateOnDisable) Reset();
}

void Animator::OnUpdate() {
    const Clock& c = GetEngine().GetClock();
    Advance(static_cast<float>(unscaledTime ? c.unscaledDeltaTime : c.deltaTime));
}

}  // namespace engine
