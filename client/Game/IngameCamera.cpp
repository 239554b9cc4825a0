// The match camera and the battle music (IngameCamera.h).
#include "client/Game/IngameCamera.h"

#include <limits>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/GameSettings.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/tween/EngineTweens.h"
#include "sim/combat/CharacterOps.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

using lockstep::EntityRef;
using lockstepview::DefaultRunner;

namespace {

// Passed to SmoothDamp as the maximum speed, so only the smooth time limits how fast the camera
// moves or resizes.
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();


// Null until a default runner exists and has a predicted frame, so callers must test the result.
// The cast relies on the runner's frames being Sim::Frame objects.
Sim::Frame* PredictedFrame() {
    DefaultRunner* r = DefaultRunner::Default();
    return r ? static_cast<Sim::Frame*>(r->PredictedFrame()) : nullptr;
}

// Read for the music: a verified frame is not rolled back, so a mispredicted phase cannot switch
// the track.
Sim::Frame* VerifiedFrame() {
    DefaultRunner* r = DefaultRunner::Default();
    return r ? static_cast<Sim::Frame*>(r->VerifiedFrame()) : nullptr;
}

::BaseRuleType BaseRuleOf(const Sim::Frame& f) {
    const Sim::RuntimeConfig* config = f.RuntimeConfig();
    const auto& rules = Tables::RuleSet();
    // Without a configuration or rule tables the answer is None, which makes the tutorial and
    // experience checks in OnUpdate simply fail.
    if (!config || !rules) return ::BaseRuleType::None;
    return config->GetBaseRule(*rules);
}

}  // namespace

// ---- camera ----------------------------------------------------------------------------------

void IngameCamera::SetPosition(engine::Vector3 position) {
    // The rig moves before the target is read; a target parented below the rig would otherwise
    // give the listener its place from before the move.
    GetTransform().SetPosition(position);
    if (engine::GameObject* target = AudioListenerTarget.Get())
        if (SoundManager::Exists()) SoundManager::Instance()->SetListenerPosition(target->GetTransform().Position());
}

void IngameCamera::SetCameraFOV(float value) {
    engine::Camera* cam = Camera.Get();
    if (!cam) return;
    // A size animation still running would write the same value as the new one, so it is stopped
    // first.
    tween::DOKill(*cam);
    tween::DOOrthoSize(*cam, value, 0.5f).SetEase(tween::Ease::InBack);
}

void IngameCamera::Shake(bool shakeH, bool shakeV, bool shakeZ, float time, float strength, int vibrato, float randomness, bool fadeOut) {
    (void)randomness;
    (void)fadeOut;
    if (!GameSettings::ShakeEnabled().Value()) return;
    engine::Camera* cam = Camera.Get();
    if (!cam) return;
    engine::Transform& t = cam->GetTransform();
    tween::DOKill(t);
    // A shake cut short leaves the camera off centre. Without this reset the new punch would start
    // from that offset and take it as its resting place.
    t.SetLocalPosition({});
    // The z axis gets four times the strength: 0.5 on all three axes gives a punch of (0.5, 0.5,
    // 2).
    const engine::Vector3 punch{shakeH ? strength : 0.0f, shakeV ? strength : 0.0f, shakeZ ? 4.0f * strength : 0.0f};
    // The callback holds a Ref instead of the transform itself, so a camera destroyed during the
    // shake is skipped on completion.
    const engine::Ref<engine::Transform> ref(&t);
    tween::DOPunchPosition(t, punch, time, vibrato, 0.0f).OnComplete([ref] {
        if (engine::Transform* x = ref.Get()) x->SetLocalPosition({});
    });
}

void IngameCamera::OnEnable() {
    if (IngameController* c = IngameController::Instance()) {
        // Remembers which controller issued the tokens, since OnDisable must return them to that
        // same one.
        subscribedTo_ = c;
        referenceToken_ = engine::Subscribe(c->OnCurrentReferenceChanged, *this, [this](EntityRef) { Snap(); });
        stateToken_ = engine::Subscribe(c->OnLocalGameStateChanged, *this,
                                        [this](IngameController::GameState s) { OnLocalGameStateChanged(s); });
        newbieToken_ = engine::Subscribe(c->OnNewbieResurrectionEvent, *this,
                                         [this](EntityRef e, std::int32_t step) { OnNewbieResurrection(e, step); });
    }
    forceFOV_ = -1;
    // Changes of the reference made while the camera was disabled raised no call here, so it
    // catches up at once. Without a controller this does nothing.
    Snap();
}

void IngameCamera::OnDisable() {
    // Uses the remembered controller, not the current instance, which may have been replaced; if
    // it is already gone there is nothing to unsubscribe from.
    if (IngameController* c = subscribedTo_.Get()) {
        c->OnCurrentReferenceChanged.Unsubscribe(referenceToken_);
        c->OnLocalGameStateChanged.Unsubscribe(stateToken_);
        c->OnNewbieResurrectionEvent.Unsubscribe(newbieToken_);
    }
    subscribedTo_.Reset();
}

void IngameCamera::OnStart() {
    unloadToken_ = engine::Subscribe(GetEngine().Scenes().sceneUnloaded, *this, [this](engine::Scene scene) {
        engine::Camera* cam = Camera.Get();
        // isTutorial_ is read when the scene unloads, not when subscribing, so it holds what
        // OnUpdate last found.
        if (!cam || scene.Name() != "SceneBridge" || !isTutorial_) return;
        tween::DOKill(*cam);
        tween::DOFieldOfView(*cam, 12.0f, 3.0f).SetEase(tween::Ease::InOutCubic);
    });
}

// Jumps to the current reference without smoothing. The view's position is preferred, as it is
// what the player sees; the predicted simulation position stands in while the entity has no view.
void IngameCamera::Snap() {
    IngameController* c = IngameController::Instance();
    if (!c) return;
    const EntityRef target = c->CurrentReference();
    engine::Vector3 at;
    if (lockstepview::EntityView* view = c->EntityViewUpdater ? c->EntityViewUpdater->TryGetView(target) : nullptr) {
        at = view->GetTransform().Position();
        at.y = 0;
    } else if (const Sim::Frame* f = PredictedFrame(); f && f->TryGet<lockstep::Transform2D>(target)) {
        const lockstep::Transform2D* t = f->TryGet<lockstep::Transform2D>(target);
        // The simulation's 2D Y becomes world z: a position of (3, -6) places the rig at (3, 0,
        // -6).
        at = {lockstepview::ToDisplayFloat(t->Position.X), 0, lockstepview::ToDisplayFloat(t->Position.Y)};
    } else {
        // With neither a view nor a transform the rig stays where it is instead of jumping to the
        // origin.
        return;
    }
    SetPosition(at);
}

void IngameCamera::OnLocalGameStateChanged(IngameController::GameState state) {
    // smoothTime_ is the follow time OnLateUpdate uses. States other than these three leave it
    // unchanged.
    if (state == IngameController::GameState::Ready_1 || state == IngameController::GameState::RoundFinish)
        smoothTime_ = 0;
    else if (state == IngameController::GameState::Playing)
        smoothTime_ = 0.1f;
}

void IngameCamera::OnNewbieResurrection(EntityRef entity, std::int32_t step) {
    // Step 2 only records the entity; OnLateUpdate does the jump on a later pass. Step 1 removes
    // the follow delay beforehand.
    if (step == 2)
        scheduledTarget_ = entity;
    else if (step == 1)
        smoothTime_ = 0;
}

void IngameCamera::OnUpdate() {
    IngameController* c = IngameController::Instance();
    Sim::Frame* f = PredictedFrame();
    engine::Camera* cam = Camera.Get();
    if (!c || !f || !cam) return;
    const ::BaseRuleType rule = BaseRuleOf(*f);
    const Sim::GameState state = f->Global()->GameState;
    isTutorial_ = rule == ::BaseRuleType::Tutorial;
    // Repeated each frame of this state, so it overrides the zero set by the Ready_1 event and
    // gives the experience mode a slow, one-second follow.
    if (rule == ::BaseRuleType::Experience && state == Sim::GameState::Ready_1) smoothTime_ = 1;

    // Leaving None is what makes the opening zoom play once, since no later step here returns to
    // it.
    if (cameraState_ == CameraState::None && (state == Sim::GameState::Ready_1 || isTutorial_)) {
        cameraState_ = CameraState::ZoomIn;
        const float size = cam->orthographicSize;
        // Starts wider and eases back to the size found: 11 jumps to 14, then shrinks to 11 over
        // 2.5 seconds.
        cam->orthographicSize = size + 3;
        tween::DOOrthoSize(*cam, size, 2.5f);
        return;
    }
    // Outside play the automatic size stays off, so it does not write over the opening zoom during
    // Ready_1.
    if (state != Sim::GameState::Playing) return;
    float target = DefaultViewScale;
    // A forced size comes first, then the followed character's multiplier, then the default. With
    // a multiplier of 1.2 the target is 11 * 1.2 = 13.2.
    if (forceFOV_ > 0) {
        target = forceFOV_;
    } else if (const Sim::Character* followed = f->TryGet<Sim::Character>(c->CurrentReference())) {
        target = DefaultViewScale * lockstepview::ToDisplayFloat(Sim::GetCameraViewScaleMultiplier(*f, *followed));
    }
    const float dt = static_cast<float>(GetEngine().DeltaTime());
    cam->orthographicSize = engine::SmoothDamp(cam->orthographicSize, target, scaleVelocity_, FollowSizeSmoothTime, kNoSpeedLimit, dt);
}

// Follows after the frame's updates. A missing view returns early and leaves a scheduled jump
// pending until the view exists.
void IngameCamera::OnLateUpdate() {
    IngameController* c = IngameController::Instance();
    if (!c || !c->EntityViewUpdater) return;
    lockstepview::EntityView* view = c->EntityViewUpdater->TryGetView(c->CurrentReference());
    if (!view) return;
    if (isScheduled_) {
        // The jump goes to the controller's current reference; the scheduled entity serves only as
        // the signal. Clearing it makes the jump happen once, and normal smoothing resumes.
        Snap();
        scheduledTarget_ = EntityRef::None;
        smoothTime_ = 0.1f;
    } else {
        engine::Vector3 to = view->GetTransform().Position();
        to.y = 0;
        const float dt = static_cast<float>(GetEngine().DeltaTime());
        SetPosition(engine::SmoothDamp(GetTransform().Position(), to, velocity_, smoothTime_, kNoSpeedLimit, dt));
    }
    // Evaluated after the move, so a newly scheduled target first gets one more smoothed pass and
    // the jump follows on the next one.
    isScheduled_ = scheduledTarget_.IsValid();
    DefaultRunner* runner = DefaultRunner::Default();
    if (runner && runner->Session()) {
        const engine::Vector3 p = GetTransform().Position();
        // Fixed-point raw values carry 16 fractional bits: 1.5 becomes 98304. World x and z form
        // the simulation's 2D position.
        auto fp = [](float v) { return lockstep::FP::FromRaw(static_cast<std::int64_t>(v * 65536.0f)); };
        runner->Session()->SetPredictionArea({fp(p.x), fp(p.z)}, lockstep::FP(28));
    }
}

// ---- music -----------------------------------------------------------------------------------

int IngameBGMController::SourceOfPhase(std::int32_t phase) {
    switch (phase) {
        case 0:
        case 2: return 0;
        case 1:
        case 3:
        case 5: return 1;
        case 6:
        case 7: return 2;
        // Phase 4, phases outside 0 to 7 and the -1 passed while music is off all end here.
        default: return -1;
    }
}

void IngameBGMController::OnUpdate() {
    // Without a verified frame or a danger zone the last known phase is kept, so the music does
    // not drop out.
    if (const Sim::Frame* f = VerifiedFrame())
        if (const Sim::DangerZone* zone = f->TryGetSingleton<Sim::DangerZone>()) currentPhase_ = zone->Phase;
    // An index of -1 matches no source, so the loop below switches all three off.
    const int on = SourceOfPhase(isPlaying_ ? currentPhase_ : -1);
    for (int i = 0; i < 3; ++i)
        if (engine::AudioSource* s = BattleBackgroundMusics[i].Get()) s->SetEnabled(i == on);
}
