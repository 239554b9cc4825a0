#pragma once
// The match HUD's input: once per simulation tick it answers the lock-step kit's poll with
// exactly one Sim::Input built from the move stick, the four skill sticks, the heal-kit button
// and the two skill level-up buttons. It listens to the skill sticks' events (taps, drag
// releases, long presses, presses while disabled), latches button clicks until the next input,
// shows the skill tooltip on a long press and vibrates on the local player's hits.
//
// What it reads of the running match (the predicted frame, the followed entity, the HUD and
// match controllers, the character views' overhead notices) comes through LocalInputMatch, so
// that the component never reaches into the match views itself; the client installs the
// implementation on the running match, tests install fakes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/Game/UI/AimingGuides/AimingGuide.h"
#include "client/Game/UI/AutoAim.h"
#include "client/Game/UI/HealKitButton.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "client/Game/UI/IngameSkillTooltip.h"
#include "client/Game/UI/MessageData.h"
#include "client/Game/UI/PingEvent.h"
#include "client/Game/UI/Thumbstick.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Input.h"

namespace Sim {
class Frame;
struct Player;
}  // namespace Sim

// The overhead notices a character view shows for the local input.
enum class InputNotice { Cooltime, HealKit };

// The running match as the local input sees it.
class LocalInputMatch {
public:
    virtual ~LocalInputMatch() = default;
    // The predicted frame of the running match, or null.
    virtual Sim::Frame* PredictedFrame() = 0;
    // The entity the view follows (None when nothing is followed).
    virtual lockstep::EntityRef CurrentReference() = 0;
    // Whether the player is the local player of this client.
    virtual bool IsLocalPlayer(Sim::Frame& frame, const Sim::Player& player) = 0;
    // The in-match HUD controller and the match controller exist.
    virtual bool HasHudController() = 0;
    virtual bool HasMatchController() = 0;
    // Whether the entity's view has a character view (which shows overhead notices).
    virtual bool HasCharacterView(lockstep::EntityRef entity) = 0;
    // Shows an overhead notice over the entity's character view.
    virtual void ShowNotice(lockstep::EntityRef entity, InputNotice notice) = 0;
    // The world position of the entity's view, when it has one.
    virtual std::optional<engine::Vector3> ViewPosition(lockstep::EntityRef entity) = 0;
};


class LocalInput : public engine::Component {
public:
    enum class ThumbstickInputState { None = 0, Click = 1, Release = 2 };
    struct ThumbstickState {
        int SkillID = -1;
        ThumbstickInputState InputState = ThumbstickInputState::None;
        Sim::FireState FireState = Sim::FireState::None;
        engine::Ref<ImageWithFrames> LevelFrame;
        bool IsSkillExists = false;
        bool IsChargingSkill = false;
        bool IsCanceledCharge = false;
    };

    static constexpr const char* SkillActiveEffectPath = "Prefabs/Effects/ui_ingame_skillactive_begin";
    static constexpr const char* NoPowerSoundPath = "Audios/Game/sfx_noPower.ogg";
    static constexpr const char* EmptySoundPath = "Audios/Game/sfx_empty_1.ogg";
    static constexpr const char* MoveMarkerPath = "Prefabs/Game/MoveMarker";
    static constexpr float MoveMarkerLead = 2;  // world units ahead along the movement
    static constexpr double CooltimeNoticeAfter = 0.5;   // seconds of a cooldown before its notice shows
    static constexpr double HitVibrationInterval = 0.05;  // seconds
    static inline const engine::Vector2 TooltipOffset{-25, 25};

    // ---- references (set where the HUD is built) ------------------------------------------------
    engine::Ref<Thumbstick> MoveThumbstick;
    engine::Ref<Thumbstick> RobotSkill1_Thumbstick, RobotSkill2_Thumbstick, PilotSkill1_Thumbstick, PilotSkill2_Thumbstick;
    engine::Ref<::HealKitButton> HealKitButton;
    engine::Ref<ImageWithFrames> PilotPowerLevel1Image, PilotPowerLevel2Image, RobotPowerLevelImage;
    engine::Ref<engine::Button> Skill1LevelUpButton, Skill2LevelUpButton;
    engine::Ref<engine::Image> BushEffect;
    std::vector<engine::Ref<engine::GameObject>> ActiveSquardMode;
    engine::Ref<IngameSkillTooltip> SkillTooltip;

    // The match this input reads; null outside a match (then every handler that needs the
    // frame does nothing, and the input is still built from the sticks).
    std::shared_ptr<LocalInputMatch> Match;

    // The scene's local input (the most recently created live one), or null.
    static LocalInput* Instance();

    // ---- the poll ------------------------------------------------------------------------------
    // Builds the input of one tick, consuming what it sends (taps, releases, cancelled charges,
    // latched buttons).
    Sim::Input OnInput();
    // The aim a tap of the fire state fires with.
    AutoAim::Aim GetAutoAimData(Sim::FireState fireState);

    // ---- binding -------------------------------------------------------------------------------
    // The followed entity changed: cleans up, then binds the sticks when the match's current
    // reference is the local player.
    void OnCurrentReferenceChanged();
    // The stick-to-state table (made on the first bind, rewritten on every later one).
    void BindSticks();
    const std::vector<std::pair<engine::Ref<Thumbstick>, ThumbstickState>>& ThumbstickStates() const { return thumbstickStates_; }
    ThumbstickState* StateOf(const Thumbstick& stick);

    // ---- handlers ------------------------------------------------------------------------------
    void FireThumbstick_OnRelease(Thumbstick& stick, bool isClick);
    void FireThumbstick_OnDisablePress(Thumbstick& stick);
    void FireThumbstick_OnLongPress(Thumbstick& stick, engine::Vector2 position);
    void FireThumbstick_OnLongPressCancel(Thumbstick& stick);
    void HealKitUseButton_OnClick();
    // The hub's local game state changed: the tooltip hides on every state but Playing (2).
    void OnLocalGameStateChanged(int state) {
        if (state != 2) HideTooltip();
    }
    void HideTooltip() {
        if (IngameSkillTooltip* tooltip = SkillTooltip.Get()) tooltip->Hide();
    }
    void OnApplicationPause(bool paused) override {
        if (paused) HideTooltip();
    }
    // The local player's hit landed (the simulation's PlayerHitSuccessEvent from `source`).
    void OnPlayerHitSuccess(lockstep::EntityRef source);
    // A raw room event: team pings (code 1) of the followed character's team become ping lines
    // (OnTeamPing); every other code, and a payload PingEvent::TryRead drops, is ignored.
    void OnRawEventReceived(std::uint8_t eventCode, const room::Value& data);
    rk::UncopiedEvent<const PingMessageData&> OnTeamPing;
    // Marks a sub-timer shown for this frame and sets its fill (the four skills only).
    void UpdateThumbstickSubTimer(Sim::FireState fireState, float amount);
    Thumbstick* GetThumbstickSubTimerByFireState(Sim::FireState fireState);
    // Sets the alpha of the move marker's sprite to 1 or 0 (no marker: nothing).
    void SetVisibleMoveMarker(bool visible);
    engine::GameObject* MoveMarker() const { return moveMarker_.Get(); }

    // ---- the refresh after each frame's updates --------------------------------------------------
    // Brings the sticks, the heal-kit button, the level-up buttons, the sub-timers and the bush
    // vignette in step with the predicted frame, for the followed local player.
    void Refresh();
    // One bound skill stick.
    void UpdateThumbstick(Sim::Frame& frame, Thumbstick& stick, ThumbstickState& state, Sim::Player& player, Sim::Character& character,
                          bool useUpdateEffect);
    // The template path of an aiming guide type ("" for none: 0, 29 and unknown values).
    static std::string GetAimingGuidePathByType(std::int32_t type) { return AimingGuidePath(type); }
    // The guide shown while the local player aims, and its type.
    AimingGuide* CurrentAimingGuide() const { return aimingGuide_.Get(); }
    std::optional<std::int32_t> AimingGuideTypeShown() const { return aimingGuideType_; }
    static constexpr const char* SkillUpSoundPath = "Audios/Game/sfx_skill_up_1.ogg";
    static constexpr float BushFadeSpeed = 10;  // alpha per second

    // The nearest aimable point the simulation found last, and its forgetting delay.
    std::optional<lockstep::FPVector2> nearestAutoAimablePoint;
    float aimablePointResetTime = 0;
    float aimablePointResetDelay = 1;
    float latestFireAngle = 0;
    float latestFireMagnitude = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override { Refresh(); }
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool FetchButtonPressed(const engine::Button* button);
    void Latch(const engine::Button* button) { buttonStates_.push_back(button); }
    void ListenTo(Thumbstick& stick);

    std::vector<std::pair<engine::Ref<Thumbstick>, ThumbstickState>> thumbstickStates_;
    std::vector<const engine::Button*> buttonStates_;  // latched presses
    lockstep::EntityRef playerEntityRef_;
    float vibrationCooldown_ = 0;
    bool showUpdateEffect_ = true;
    engine::Ref<engine::GameObject> moveMarker_;
    engine::Ref<AimingGuide> aimingGuide_;
    std::optional<std::int32_t> aimingGuideType_;
    void Cleanup();
    void ReleaseAimingGuide();
    // Step 8 of the refresh: the guide of the skill being aimed, at the aim entity's view.
    void RefreshAimingGuide(Sim::Frame& frame, Sim::Player& player, Sim::Character& character, const Sim::Input* polled,
                            lockstep::EntityRef aim);
    std::vector<std::pair<Sim::FireState, bool>> showThumbstickSubTimers_;
};

// Converts a float of the HUD to the simulation's fixed point (truncated toward zero).
lockstep::FP ToFP(float value);
