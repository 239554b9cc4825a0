#pragma once
// Animation state machines as state. A controller declares parameters, layers, states (with a
// length in seconds) and transitions (conditions on parameters, optional exit time, optional
// blend duration); the animator steps it each frame, so a trigger leads to the state that code
// waits for. Every write (parameters, Play, controller swaps, weights, speed) is recorded in order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

struct AnimatorParameter {
    enum class Type { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
    std::string name;
    Type type = Type::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    enum class Mode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
    Mode mode = Mode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalised time of the source state
    float duration = 0;   // seconds of blending, during which the next state is reported
};

// An event placed on a state's clip: when the state's play head passes its time, every
// IAnimationEventReceiver on the animator's object receives it (and dispatches on the name).
struct AnimationEvent {
    float time = 0;  // normalised time within one cycle of the state, 0 to 1
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
};

struct IAnimationEventReceiver {
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds
    float speed = 1;
    bool loop = false;
    std::string tag;
    std::vector<AnimationEvent> events;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;
    float defaultWeight = 1;
};

// A controller is read, never changed, once an animator has it: animators of one controller share
// what they work out from it.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool valid = false;
    bool IsName(std::string_view n) const { return valid && name == n; }
    bool IsTag(std::string_view t) const { return valid && tag == t; }
};

class Animator : public Component {
public:
    struct Write {
        std::string op;     // "SetTrigger", "ResetTrigger", "SetBool", "SetInteger", "SetFloat", "Play",
                            // "SetController", "SetLayerWeight", "SetSpeed"
        std::string name;   // parameter, state or controller name
        std::string value;  // the value as text
        bool known = true;  // the parameter / state exists in the controller
    };

    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
    // Swaps the controller: parameters and states start over from its defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    bool ContainsParam(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    // Writes and reads through a parameter's index in the current controller (ParamIndex, -1 when
    // absent), found once instead of by name on every access: the same effect, the same record and
    // the same value as the access by name. An index holds until the controller changes
    // (SetController); a write out of range changes nothing and is recorded as an unknown
    // parameter "#index", a read out of range gives what a read of an unknown name gives.
    int ParamIndex(std::string_view name) const;
    void SetBoolAt(int index, bool value);
    void SetIntegerAt(int index, int value);
    void SetFloatAt(int index, float value);
    bool GetBoolAt(int index) const;
    int GetIntegerAt(int index) const;
    float GetFloatAt(int index) const;

    // Jumps to a state (layer -1: the first layer that has it).
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    float Speed() const { return speed_; }
    void SetSpeed(float s);
    // Uses the unscaled frame time when true.
    bool unscaledTime = false;
    // Keeps states and parameters when the object is deactivated (else they reset on enable).
    bool keepStateOnDisable = false;
    // The drawn pose goes back to the model's default values when the animator is disabled
    // (state for the backend; parameters and states follow keepStateOnDisable).
    bool writeDefaultValuesOnDisable = false;

    std::size_t LayerCount() const;
    int GetLayerIndex(std::string_view name) const;  // -1 when absent
    // The name of a layer of the controller; empty for an index out of range or no controller.
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view state) const;

    // Steps the state machine by dt seconds (the frame loop calls it with the frame time).
    void Advance(float dt);

    // The latest writes, oldest first (capped, see Recorded.h); none while the engine keeps no
    // animator records (Engine::SetKeepAnimatorRecords).
    const std::vector<Write>& Writes() const { return writes_; }
    void ClearWrites() { writes_.clear(); }
    // Animation events fired so far, in order (capped).
    const std::vector<AnimationEvent>& FiredEvents() const { return fired_; }
    void ClearFiredEvents() { fired_.clear(); }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    struct Value {
        AnimatorParameter::Type type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int current = -1, next = -1;
        float time = 0, nextTime = 0;  // normalised
        float blend = 0, blendDuration = 0;
        float weight = 1;
        bool entered = true, nextEntered = true;  // events at the entry time have yet to fire
    };
    // What an animator works out from its controller once (names to indices, transitions grouped by
    // the state they leave, conditions in one list), shared by every animator of that controller.
    struct Resolved;
    void Reset();
    static std::shared_ptr<const Resolved> ResolvedFor(const std::shared_ptr<const AnimatorController>& controller);
    Value* Param(std::string_view name);
    const Value* Param(std::string_view name) const;
    // The parameter at an index and its name (null when out of range: the name is then "#index").
    Value* ParamAt(int index, std::string& unknownName);
    const Value* ParamAt(int index) const;
    bool Holds(AnimatorCondition::Mode mode, float threshold, int param) const;
    void Record(std::string op, std::string_view name, std::string value, bool known);
    void CollectEvents(const AnimatorState& state, float from, float to, bool includeFrom,
                       std::vector<const AnimationEvent*>& out) const;
    void Dispatch(const std::vector<const AnimationEvent*>& events);
    int StateIndex(int layer, std::string_view name) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const Resolved> resolved_;  // null without a controller
    std::vector<Value> values_;                 // by parameter, as the controller's
    std::vector<LayerState> layers_;
    float speed_ = 1;
    std::vector<Write> writes_;
    std::vector<AnimationEvent> fired_;
};

}  // namespace engine
