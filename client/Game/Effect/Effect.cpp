/*
 * Runs one effect object from Initialize to its end on two countdowns. When the lifetime runs out,
 * OnUpdate calls ClearEffect, which stops emission if the row has a fade time and sets the second
 * countdown; when that ends, the scene is asked to remove the effect, or EffectDestroy ends it
 * directly. The scene is reached through one installed pointer, which may be null.
 */
#include "client/Game/Effect/Effect.h"

#include <cmath>
#include <limits>

#include "client/Common/LifetimeComponents.h"
#include "client/Game/Effect/EffectScene.h"
#include "client/Game/Effect/FrameReads.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"

namespace {

// The smallest positive float, so "above kEpsilon" amounts to above zero and "below kEpsilon" to
// zero or less.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// Calls f on each T of the object and its active descendants (own first, then depth first), as
// GetComponentsInChildren lists them, without making the list; nothing when the object itself is
// not active in the hierarchy (a template included).
template <typename T, typename F>
void ForEachActiveInChildren(engine::GameObject& go, F&& f) {
    if (go.ActiveInHierarchy()) go.ForEachComponentInChildren<T>(std::forward<F>(f), false);
}
constexpr float kRadToDeg = 57.29578f;

// The pointer is not owned, so it must be replaced or set to null before the installed scene is
// destroyed.
EffectScene*& InstalledScene() {
    static EffectScene* scene = nullptr;
    return scene;
}

}  // namespace

EffectScene* EffectScene::Current() { return InstalledScene(); }
void EffectScene::Install(EffectScene* scene) { InstalledScene() = scene; }

// The entity becomes both source and target, so the visibility rules treat it as the one that
// caused the effect.
Sim::Effect MakeUnmanagedRecord(std::int32_t effectType, lockstep::EntityRef entity) {
    Sim::Effect record;
    record.ID = -1;
    record.Type = effectType;
    record.SourceEntity = entity;
    record.TargetEntity = entity;
    return record;
}

// IsDestroying is not reset here; EffectDestroy and ResetForReuse do that. An object reused by
// another route would still have ClearEffect return at once.
Effect& Effect::Initialize(const Sim::Effect& record, const EffectTableRow* tableData, float scale, float angle, float lifeTime) {
    IsBuffEffect = record.IsBuffEffect;
    EffectId = record.ID;
    EffectType = record.Type;
    SourceEntity = record.SourceEntity;
    TargetEntity = record.TargetEntity;
    KeepOnParentDestroyed = record.KeepOnParentDestroyed;
    effectTable_ = tableData;
    fixedAngle_ = angle;

    // A lifetime of 3 starts a three-second countdown; 0 or less leaves it empty, and the effect
    // stays until something else ends it.
    if (lifeTime > kEpsilon)
        clearLateTime_ = lifeTime;
    else
        clearLateTime_.reset();
    destroyLateTime_.reset();

    ClearTrail();
    // Emission has to be turned on again because the fade of an earlier use switched it off.
    ForEachActiveInChildren<engine::ParticleSystem>(GetGameObject(), [](engine::ParticleSystem& ps) {
        ps.Clear(false);
        LifetimeComponents::SetEmission(ps, true);
    });

    engine::Transform& t = GetTransform();
    // The heading is in radians and turns the opposite way to the engine's yaw: 1.5708 becomes
    // about -90 degrees. A row that follows the parent's angle gets no local turn.
    if (tableData != nullptr && tableData->FollowParentAngle)
        t.SetLocalEulerAngles({0, 0, 0});
    else
        t.SetLocalEulerAngles({0, -angle * kRadToDeg, 0});
    t.SetLocalScale({scale, scale, scale});
    if (tableData != nullptr) {
        const EffectTableRow& r = *tableData;
        // An axis with its extra flag set counts its offset twice: OffsetX 2 gives 4 with the flag
        // and 2 without.
        t.SetLocalPosition({r.OffsetX + (r.UseAddtionalOffsetX ? r.OffsetX : 0), r.OffsetY + (r.UseAddtionalOffsetY ? r.OffsetY : 0),
                            r.OffsetZ + (r.UseAddtionalOffsetZ ? r.OffsetZ : 0)});
    } else {
        t.SetLocalPosition({0, 0, 0});
    }

    // Found by walking up the hierarchy now and then kept, so the effect must already be under its
    // parent when it is initialised.
    parentEntityView_ = GetGameObject().GetComponentInParent<lockstepview::EntityView>(true);
    soundRegisters_.clear();
    for (SoundRegister* s : GetGameObject().GetComponents<SoundRegister>()) soundRegisters_.emplace_back(s);
    audioSources_.clear();
    for (engine::AudioSource* a : GetGameObject().GetComponents<engine::AudioSource>()) audioSources_.emplace_back(a);
    isInitialized_ = true;
    return *this;
}

void Effect::ClearTrail() {
    ForEachActiveInChildren<engine::TrailRenderer>(GetGameObject(), [](engine::TrailRenderer& trail) { trail.Clear(); });
}

void Effect::ClearEffect() {
    // A repeated call during the fade would otherwise start the countdown afresh and put off the
    // end.
    if (IsDestroying) return;
    IsDestroying = true;
    ClearTrail();
    if (effectTable_ != nullptr && effectTable_->DestroyTime > 0) {
        ForEachActiveInChildren<engine::ParticleSystem>(GetGameObject(),
                                                        [](engine::ParticleSystem& ps) { LifetimeComponents::SetEmission(ps, false); });
        destroyLateTime_ = effectTable_->DestroyTime;
    } else {
        // Zero, not empty: the countdown must hold a value for OnUpdate to end the effect on its
        // next pass.
        destroyLateTime_ = 0.0f;
    }
}

void Effect::EffectDestroy() {
    IsDestroying = false;
    destroyLateTime_.reset();
    clearLateTime_.reset();
    engine::GameObject& object = GetGameObject();
    // The pool comes first, so a pool instance goes back there even if it is also marked
    // recyclable.
    if (InstancePool::IsPoolInstance(&object)) {
        InstancePool::Release(&object);
        return;
    }
    // If the scene declines the effect, control falls through to the destruction below.
    if (recyclable_ && !object.IsBeingDestroyed())
        if (EffectScene* scene = EffectScene::Current(); scene != nullptr && scene->RecycleEffect(*this)) return;
    GetEngine().DestroyImmediate(&object);
}

void Effect::ResetForReuse() {
    // Counted first, so a holder comparing Uses sees that the earlier use is over. The recyclable
    // mark is kept for the next round.
    ++uses_;
    SourceEntity = {};
    TargetEntity = {};
    EffectId.reset();
    EffectType = 0;
    IsDestroying = false;
    IsBuffEffect = false;
    KeepOnParentDestroyed = false;
    effectTable_ = nullptr;
    fixedAngle_ = 0;
    clearLateTime_.reset();
    destroyLateTime_.reset();
    soundRegisters_.clear();
    audioSources_.clear();
    // Must come before SetVisible, which asks GetVisibleDependency: an uninitialised effect
    // answers true whatever its old row said.
    isInitialized_ = false;
    parentEntityView_.Reset();
    Utilities::SetVisible(&GetGameObject(), true);  // uninitialised: every renderer shows
}

void Effect::OnUpdate() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    if (clearLateTime_) {
        *clearLateTime_ -= dt;
        if (!(*clearLateTime_ > kEpsilon)) {
            // ClearEffect returns at once while this flag is set, so it is lowered to let the end
            // of the lifetime start the fade.
            IsDestroying = false;
            clearLateTime_.reset();
            ClearEffect();
        }
        // The second countdown stands still while the lifetime runs.
        return;
    }
    if (destroyLateTime_) {
        *destroyLateTime_ -= dt;
        // An effect without an id was not initialised, or was reset, and is left alone. The scene
        // is asked first by id and type; the effect ends itself if there is no scene or it
        // declines.
        if (*destroyLateTime_ < kEpsilon && EffectId) {
            EffectScene* scene = EffectScene::Current();
            if (scene == nullptr || !scene->TryRemoveEffect(*EffectId, EffectType)) EffectDestroy();
        }
    }
}

void Effect::UpdateRotation() {
    // Rows that follow both position and angle keep the placement their parent gives them.
    if (effectTable_ == nullptr || (effectTable_->FollowParent && effectTable_->FollowParentAngle)) return;
    engine::Transform& t = GetTransform();
    t.SetEulerAngles({0, -fixedAngle_ * kRadToDeg, 0});
    const EffectTableRow& r = *effectTable_;
    // The offsets are added along world axes, so the parent's heading does not swing them: a
    // parent at (10, 0, 5) with OffsetX 2 puts the effect at (12, 0, 5). One flag is enough for
    // all three offsets to apply.
    if (r.FollowParent && (r.UseAddtionalOffsetX || r.UseAddtionalOffsetY || r.UseAddtionalOffsetZ))
        if (engine::Transform* parent = t.Parent()) t.SetPosition(parent->Position() + engine::Vector3{r.OffsetX, r.OffsetY, r.OffsetZ});
}

bool Effect::GetVisibleDependency() const {
    if (!isInitialized_) return true;
    bool visible = true;
    if (effectTable_ != nullptr) {
        const EffectScene* scene = EffectScene::Current();
        const lockstep::EntityRef current = scene ? scene->CurrentReference() : lockstep::EntityRef{};
        const Sim::Frame* frame = scene ? scene->PredictedFrame() : nullptr;
        const bool own = SourceEntity == current;
        // Without a predicted frame nobody counts as team, so another's effect is hidden under
        // OwnWithAlly and shown under OwnWithEnemy.
        const bool team = frame != nullptr && FrameReads::IsTeam(*frame, current, SourceEntity);
        switch (static_cast<VisibleType>(effectTable_->VisibleGroup)) {
            case VisibleType::Own: visible = own; break;
            case VisibleType::OwnWithAlly: visible = own || team; break;
            case VisibleType::OwnWithEnemy: visible = own || !team; break;
            default: visible = true; break;
        }
    }
    for (const auto& s : soundRegisters_)
        if (SoundRegister* reg = s.Get()) reg->IsCurrentEntityVisible = visible;
    // The volume is overwritten with 1 or 0 on each query, so a level set elsewhere on these
    // sources does not last.
    for (const auto& a : audioSources_)
        if (engine::AudioSource* source = a.Get()) source->volume = visible ? 1.0f : 0.0f;
    return visible;
}

EffectCallbackBehavior* Effect::CallbackBehavior() const { return GetGameObject().GetComponent<EffectCallbackBehavior>(); }
