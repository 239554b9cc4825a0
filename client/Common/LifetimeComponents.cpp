/*
 * Ends objects after a countdown, or moves them with a target until that target is gone. The
 * countdown components subtract StepTime in OnUpdate and act once the remainder is used up, while
 * FollowTarget and ChaseTarget run a routine that resumes once per frame. Pool instances are
 * released and other objects destroyed, except that AutoDisableWithLifetime just deactivates.
 * Targets are held as engine::Ref and read again on each pass, so a vanished target is noticed on
 * the next one.
 */
#include "client/Common/LifetimeComponents.h"

#include <algorithm>
#include <cmath>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Engine.h"

namespace LifetimeComponents {

void EndOfLife(engine::GameObject& object) {
    if (InstancePool::IsPoolInstance(&object))
        InstancePool::Release(&object);
    else
        engine::Destroy(&object);
}

float StepTime(bool ignoreTimescale) {
    return static_cast<float>(ignoreTimescale ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime());
}

void SetEmission(engine::ParticleSystem& system, bool on) {
    if (on) {
        if (!system.IsEmitting()) system.Play(false);
    } else {
        system.Stop(false);
    }
}

}  // namespace LifetimeComponents

// ---- AutoDestroyWithEmission ------------------------------------------------------------------

void AutoDestroyWithEmission::OnCreate() {
    particleSystems_.clear();
    // Active below this object (read from the active flags: while the object is being activated
    // its children may not count as active in the hierarchy yet).
    const engine::GameObject* root = &GetGameObject();
    for (engine::ParticleSystem* ps : root->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // The loop stops short of the root, so a system on the root itself is always taken, while
        // one switched-off object between a system and the root leaves that system out.
        bool active = true;
        for (const engine::GameObject* go = &ps->GetGameObject(); go != nullptr && go != root; go = go->Parent())
            active = active && go->ActiveSelf();
        if (active) particleSystems_.emplace_back(ps);
    }
}

void AutoDestroyWithEmission::Play() {
    for (auto& ps : particleSystems_)
        if (ps) LifetimeComponents::SetEmission(*ps, true);
    // Clearing the flag cancels a countdown begun by Stop, so a replayed effect lives on.
    isStopped_ = false;
    remainExtendTime_ = ExtendTime;
}

void AutoDestroyWithEmission::Stop() {
    for (auto& ps : particleSystems_)
        if (ps) LifetimeComponents::SetEmission(*ps, false);
    // The remaining time is not reset here, so a second Stop during the countdown does not prolong
    // it.
    isStopped_ = true;
}

void AutoDestroyWithEmission::OnUpdate() {
    if (!isStopped_) return;
    remainExtendTime_ -= LifetimeComponents::StepTime(IgnoreTimescale);
    if (remainExtendTime_ <= 0) {
        // Cleared first, so a further update before the object is really gone cannot end it twice.
        isStopped_ = false;
        LifetimeComponents::EndOfLife(GetGameObject());
    }
}

// ---- AutoDestroyWithLifetime / AutoDisableWithLifetime ----------------------------------------

void AutoDestroyWithLifetime::OnUpdate() {
    currentLife_ -= LifetimeComponents::StepTime(IgnoreTimescale);
    if (currentLife_ > 0) return;
    if (OnPreDestroy) {
        bool cancel = false;
        OnPreDestroy(cancel);
        // The life stays at or below zero after a cancel, so the delegate is asked again on the
        // next update unless SetTime grants more.
        if (cancel) return;
    }
    engine::GameObject& object = GetGameObject();
    if (InstancePool::IsPoolInstance(&object)) {
        // A pooled object is used again, and its next user must not inherit this delegate.
        OnPreDestroy = nullptr;
        InstancePool::Release(&object);
    } else {
        engine::Destroy(&object);
    }
}

void AutoDisableWithLifetime::OnUpdate() {
    currentLife_ -= LifetimeComponents::StepTime(IgnoreTimescale);
    if (currentLife_ <= 0) GetGameObject().SetActive(false);
}

// ---- FollowTarget -----------------------------------------------------------------------------

void FollowTarget::Initialize(engine::GameObject* target, engine::Vector3 offset) {
    Target = target;
    Offset = offset;
    // Without this, a second Initialize would leave two routines writing the position.
    StopRoutine("follow");
    StartRoutine(Follow(), "follow");
}

engine::Routine FollowTarget::Follow() {
    while (true) {
        engine::GameObject* target = Target.Get();
        // A target marked for destruction can still be reached through the Ref, so it is checked
        // separately.
        if (target == nullptr || target->IsPendingDestroy()) {
            LifetimeComponents::EndOfLife(GetGameObject());
            co_return;
        }
        GetTransform().SetPosition(target->GetTransform().Position() + Offset);
        co_await engine::NextFrame();
    }
}

// ---- ChaseTarget ------------------------------------------------------------------------------

void ChaseTarget::Initialize(engine::Transform* target) {
    target_ = target;
    Restart();
}

void ChaseTarget::OnEnable() {
    if (target_) Restart();
}

void ChaseTarget::Restart() {
    engine::Transform* target = target_.Get();
    // Initialize on an inactive object just stores the target; OnEnable then places the object and
    // starts the chase.
    if (target == nullptr || !GetGameObject().ActiveInHierarchy()) return;
    GetTransform().SetPosition(target->Position() + parrotIdlePosition);
    StopRoutine(routine_);
    routine_ = StartRoutine(Chase(), "chase");
}

engine::Routine ChaseTarget::Chase() {
    while (true) {
        engine::Transform* target = target_.Get();
        if (target == nullptr || target->GetGameObject().IsPendingDestroy()) {
            LifetimeComponents::EndOfLife(GetGameObject());
            co_return;
        }
        engine::Transform& self = GetTransform();
        const engine::Vector3 position = self.Position();
        const engine::Vector3 goal{target->Position().x, position.y, target->Position().z};
        const engine::Vector3 toGoal = goal - position;
        const float d = toGoal.Magnitude();
        // Two thresholds prevent flicker: with the defaults a chase starts beyond 5 units and ends
        // below 3, and between them the current state holds.
        if (d > chaseStartDistance) isChasing_ = true;
        if (isChasing_) {
            const float dt = static_cast<float>(engine::Time::DeltaTime());
            engine::Vector3 forward = self.Forward();
            forward.y = 0;
            // Looking straight up or down leaves no horizontal heading to normalize.
            if (forward.Magnitude() < 1e-6f) forward = engine::Vector3::Forward();
            forward = forward.Normalized();
            if (d > 1e-6f) {
                // Turn the heading towards the goal by at most rotationSpeed x dt radians.
                const float current = std::atan2(forward.x, forward.z);
                const float wanted = std::atan2(toGoal.x, toGoal.z);
                // Wrapping picks the shorter way round: from 3.0 to -3.0 radians the difference is
                // -6.0, which becomes about 0.28.
                float delta = wanted - current;
                constexpr float kPi = 3.14159265358979f;
                while (delta > kPi) delta -= 2 * kPi;
                while (delta < -kPi) delta += 2 * kPi;
                const float maxTurn = rotationSpeed * dt;
                const float heading = current + std::clamp(delta, -maxTurn, maxTurn);
                forward = {std::sin(heading), 0, std::cos(heading)};
            }
            // Speed grows with distance: with the defaults it is 4 units per second at distance 3
            // and 8 at distance 6.
            self.SetPosition(position + forward * (d / chaseDistance * moveSpeed * dt));
            self.LookAt(self.Position() + forward);
            if (d < chaseDistance) isChasing_ = false;
        }
        co_await engine::NextFrame();
    }
}
