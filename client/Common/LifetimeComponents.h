#pragma once
// Small components that end an object after a time, or keep it with a target. "Ending" an object
// returns it to its object pool when it is a pool instance and destroys it at the end of the
// frame otherwise (EndOfLife). The three lifetime components step by the frame's unscaled delta
// time when IgnoreTimescale is set, else by the scaled one.
//   AutoDestroyWithEmission  ends ExtendTime seconds after Stop(); never before Stop
//   AutoDestroyWithLifetime  ends Lifetime seconds after each activation (OnPreDestroy may defer)
//   AutoDisableWithLifetime  deactivates Lifetime seconds after each activation
//   FollowTarget             keeps the object at the target + Offset; ends when the target goes
//   ChaseTarget              a companion that trails its target (a parrot over a shoulder)
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

namespace LifetimeComponents {
// Back to its pool when it is a pool instance, else destroyed at the end of the frame.
void EndOfLife(engine::GameObject& object);
// The step of a lifetime component this frame.
float StepTime(bool ignoreTimescale);
// Emission of a particle system on (a stopped one plays again) or off (particles already out stay).
void SetEmission(engine::ParticleSystem& system, bool on);
}  // namespace LifetimeComponents

class AutoDestroyWithEmission : public engine::Component {
public:
    bool IgnoreTimescale = false;
    float ExtendTime = 1;

    // Emission on, the countdown reset; runs by itself whenever the object becomes active.
    void Play();
    // Emission off; the object ends ExtendTime seconds later.
    void Stop();
    bool IsStopped() const { return isStopped_; }
    float RemainExtendTime() const { return remainExtendTime_; }

protected:
    void OnCreate() override;
    void OnEnable() override { Play(); }
    void OnUpdate() override;

private:
    bool isStopped_ = false;
    float remainExtendTime_ = 0;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems_;
};

class AutoDestroyWithLifetime : public engine::Component {
public:
    // Called when the lifetime ran out; setting the bool keeps the object for this frame.
    using PreDestroyDelegate = std::function<void(bool& cancel)>;

    bool IgnoreTimescale = false;
    float Lifetime = 3;
    PreDestroyDelegate OnPreDestroy;

    void SetTime(float time) { currentLife_ = time; }
    float CurrentLife() const { return currentLife_; }

protected:
    void OnEnable() override { currentLife_ = Lifetime; }
    void OnUpdate() override;

private:
    float currentLife_ = 0;
};

class AutoDisableWithLifetime : public engine::Component {
public:
    bool IgnoreTimescale = false;
    float Lifetime = 3;
    float CurrentLife() const { return currentLife_; }

protected:
    void OnEnable() override { currentLife_ = Lifetime; }
    void OnUpdate() override;

private:
    float currentLife_ = 0;
};

class FollowTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;
    engine::Vector3 Offset;

    // Stores both and starts following (once per frame, after the updates).
    void Initialize(engine::GameObject* target, engine::Vector3 offset);

private:
    engine::Routine Follow();
};

class ChaseTarget : public engine::Component {
public:
    float rotationSpeed = 10;  // radians per second
    float moveSpeed = 4;
    float chaseStartDistance = 5;
    float chaseDistance = 3;
    engine::Vector3 parrotIdlePosition{1, 4.5f, -1.5f};

    // Stores the target, places the object at the target + parrotIdlePosition and (re)starts the
    // chase.
    void Initialize(engine::Transform* target);
    bool IsChasing() const { return isChasing_; }
    engine::Transform* Target() const { return target_.Get(); }

protected:
    void OnEnable() override;

private:
    void Restart();
    engine::Routine Chase();
    engine::Ref<engine::Transform> target_;
    bool isChasing_ = false;
    engine::RoutineHandle routine_;
};
