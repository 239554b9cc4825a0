#pragma once
// The match scene's orthographic camera: it follows the controller's current reference, zooms by
// the followed character's view scale, plays the opening zoom once, shakes on request, carries
// the sound listener and tells the runner where the player looks (the prediction area).
//
// Structure: the component sits on the rig object that moves on the ground plane; Camera is the
// camera below it (looking down), whose local position the shake punches and returns to zero.
#include "client/Game/IngameController.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class IngameCamera : public SceneBehaviour<IngameCamera> {
public:
    enum class CameraState : std::int32_t { None = 0, ZoomIn = 1, ZoomOut = 2 };
    static constexpr float DefaultViewScale = 11.0f;
    static constexpr float FollowSizeSmoothTime = 0.3f;
    static constexpr float PredictionRadius = 28.0f;

    IngameCamera() = default;
    IngameCamera(const IngameCamera&) = delete;

    int UpdateOrder() const override { return engine::UpdateOrders::Camera; }

    // Set by the scene.
    engine::Ref<engine::GameObject> AudioListenerTarget;
    engine::Ref<engine::Camera> Camera;

    // Moves the rig, then the sound listener to AudioListenerTarget's position.
    void SetPosition(engine::Vector3 position);
    // A positive value overrides the automatic size (the spectating panel: 14, and -1 back).
    void SetForceFOV(float value) { forceFOV_ = value; }
    float ForceFOV() const { return forceFOV_; }
    // Kills the camera's running animations and animates its size to value over 0.5 s (in-back).
    void SetCameraFOV(float value);
    // Punches the camera's local position by (s, s, 4 s) on the chosen axes over time; nothing
    // when shaking is off in the settings. randomness and fadeOut have no effect.
    void Shake(bool shakeH, bool shakeV, bool shakeZ, float time, float strength, int vibrato, float randomness, bool fadeOut);

    CameraState State() const { return cameraState_; }
    float SmoothTime() const { return smoothTime_; }
    bool IsTutorial() const { return isTutorial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void Snap();
    void OnLocalGameStateChanged(IngameController::GameState state);
    void OnNewbieResurrection(lockstep::EntityRef entity, std::int32_t step);

    engine::Vector3 velocity_{};
    float scaleVelocity_ = 0;
    float smoothTime_ = 0;
    bool isTutorial_ = false;
    lockstep::EntityRef scheduledTarget_;
    bool isScheduled_ = false;
    CameraState cameraState_ = CameraState::None;
    float forceFOV_ = -1;
    engine::Ref<IngameController> subscribedTo_;
    rk::EventToken referenceToken_ = 0, stateToken_ = 0, newbieToken_ = 0, unloadToken_ = 0;
};

// Switches the three battle music sources by the danger zone's phase (off while IsPlaying is
// false): phases 0 and 2 the first, 1, 3 and 5 the second, 6 and 7 the third, others none.
class IngameBGMController : public SceneBehaviour<IngameBGMController> {
public:
    IngameBGMController() = default;
    IngameBGMController(const IngameBGMController&) = delete;

    engine::Ref<engine::AudioSource> BattleBackgroundMusics[3];
    bool IsPlaying() const { return isPlaying_; }
    void SetIsPlaying(bool playing) { isPlaying_ = playing; }
    std::int32_t CurrentPhase() const { return currentPhase_; }
    // The source (0 .. 2) a phase plays, or -1.
    static int SourceOfPhase(std::int32_t phase);

protected:
    void OnUpdate() override;

private:
    bool isPlaying_ = false;
    std::int32_t currentPhase_ = 0;
};
