#pragma once
// The tutorial match's stage manager: follows the simulation's tutorial step and shows, hides,
// unlocks and locks the HUD's controls, the progress indicators, finger hints and a dimmed
// overlay; at the end it stores the tutorial as done, shows the completion popup, sends the
// analytics and changes to "SetName". A control group at alpha 0 is also blocked: its buttons
// are not interactable and its sticks are released and disabled.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "client/Game/UI/LocalInput.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/lockstepview/Subscription.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstepview/EntityView.h"
#include "sim/enums/SimEnums.h"

namespace Sim {
class Frame;
}
class SpeechBubbleDialogue;

class TutorialController final : public SceneBehaviour<TutorialController> {
public:
    enum class StepState : std::int32_t { Ready = 0, InProgress = 1, Done = 2 };
    enum class TouchGuideAnimation : std::int32_t { Drag = 0, TopPicking = 1, BottomPicking = 2 };

    struct Finger {
        enum class FingerType : std::int32_t {
            Move = 0, RobotSkill1 = 1, RobotSkill2 = 2, Spell = 3, HealKit = 4, PilotSkill1 = 5, PilotSkill2 = 6,
            PilotSkill1LvUp = 7, PilotSkill2LvUp = 8
        };
        FingerType Type = FingerType::Move;
        engine::Ref<engine::Image> Image;
        engine::RoutineHandle animation;
    };
    struct TutorialProgressIndicator {
        Sim::TutorialStep CorrespondingStep = Sim::TutorialStep::Ready;
        engine::Ref<engine::Image> Image;
        engine::Ref<engine::Text> Text;
        engine::Ref<engine::GameObject> AssignedSpeechBubble;
        engine::Ref<engine::Image> LinkedProgressBarImage;
        StepState State = StepState::Ready;  // what SetStepObject showed last
    };

    std::vector<engine::Ref<engine::GameObject>> DisableObjectsOnStart;
    std::vector<Finger> Fingers;
    // The scene's local input: the copied world-UI root goes under its object.
    engine::Ref<::LocalInput> LocalInput;
    std::vector<engine::Ref<engine::GameObject>> LocalInputChildren, MoveButtons, PilotSkillButtons, PilotSkillPowerUpButtons,
        RobotSkillButtons;
    engine::Ref<engine::GameObject> HealKitButton;
    engine::Ref<engine::RectTransform> DimmedBackground;
    engine::Ref<engine::Text> ItemGuideText;
    engine::Ref<engine::GameObject> ArrowObject;
    engine::Ref<engine::GameObject> buffPanel;
    engine::Ref<engine::GameObject> TutorialProgressIndicatorParent;
    std::vector<TutorialProgressIndicator> TutorialProgressIndicators;
    std::shared_ptr<engine::Sprite> ReadySprite, InProgressSprite, DoneSprite, GoalSprite, GoalInprogressSprite, ActiveBarSprite;

    void OnTutorialStepChanged(Sim::TutorialStep step);
    void OnClickSkipButton();

    void SetActiveLocalInputUI(bool active, float duration);
    void SetActiveMoveButtons(bool active, float duration);
    void SetActivePilotSkillButtons(bool active, float duration);
    void SetActivePilotSkillPowerUpButtons(bool active, float duration);
    void SetActiveRobotSkillButtons(bool active, float duration);
    void SetActiveHealKitButton(bool active, float duration);
    void SetActiveProgressIndicator(bool active, float duration);
    void PlayTouchGuideAnimation(Finger::FingerType type, TouchGuideAnimation anim, float duration, float interval, float delay, int repeat,
                                 bool useFade);
    void StopTouchGuideImage(Finger::FingerType type);
    void SetStepObject(TutorialProgressIndicator& indicator, StepState state);
    void SetDimmedBackground(bool use, bool isLeftSide);
    // Every way blocker whose ActiveStep is below the step sinks once (its dust detached and
    // shown 0.8 s later, its wall down to local height -6.01 in 1 s); nothing without a running
    // match, its verified frame and the view updater.
    void SinkWayBlocker(Sim::TutorialStep step);
    // Shows "fx_tutorial_zone" of every next-step area view whose WorkTutorialStep is the step.
    void ActiveNextStepAreaEffect(Sim::TutorialStep step);
    // A speech bubble ("Prefabs/SpeechBubbleDialogue", not pooled) with the text over the target
    // under CopiedWorldUIRoot for the duration; null without the root or the resource.
    SpeechBubbleDialogue* ShowDialogue(engine::Transform& target, const std::string& text, float duration);
    // The copy of the match's world-UI root made at start (the parent of speech bubbles), or null.
    engine::GameObject* CopiedWorldUIRoot() const { return copiedWorldUIRoot_.Get(); }
    // The view of the first NPC of that type (entity order) that has one.
    static bool TryFindNPCView(const Sim::Frame& frame, std::int32_t type, lockstepview::EntityView*& view);
    // Whether a way blocker's view has sunk (its dust was detached).
    bool HasSunk(lockstep::EntityRef blocker) const;

    static constexpr float SunkWallHeight = -6.01f;

    // The fade groups (tests).
    const std::vector<engine::Ref<engine::CanvasGroup>>& MoveGroups() const { return moveButtonCanvasGroups; }
    const std::vector<engine::Ref<engine::CanvasGroup>>& PilotSkillGroups() const { return pilotSkillButtonCanvasGroups; }
    const std::vector<engine::Ref<engine::CanvasGroup>>& RobotSkillGroups() const { return robotSkillButtonCanvasGroups; }
    const std::vector<engine::Ref<engine::CanvasGroup>>& PowerUpGroups() const { return pilotSkillPowerUpButtonCanvasGroups; }
    engine::CanvasGroup* HealKitGroup() const { return healKitCanvasGroup.Get(); }
    TutorialProgressIndicator* IndicatorOf(Sim::TutorialStep step);
    Finger* FingerOf(Finger::FingerType type);
    bool EndSequenceStarted() const { return ending_; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    using Groups = std::vector<engine::Ref<engine::CanvasGroup>>;
    void Switch(Groups& groups, bool active, float duration, bool controls);
    engine::Routine Fade(engine::Ref<engine::CanvasGroup> group, float to, float duration);
    engine::Routine FingerLoop(Finger::FingerType type, TouchGuideAnimation anim, float duration, float interval, float delay, int repeat,
                               bool useFade);
    void CatchUp();
    engine::Routine KillMobStep();
    engine::Routine EndSequence();
    static void SetControls(engine::GameObject& root, bool usable);
    void SetSticks(const std::vector<engine::Ref<engine::GameObject>>& owners, bool draggable, std::optional<float> alpha);
    void CopyWorldUIRoot();

    Groups moveButtonCanvasGroups, pilotSkillButtonCanvasGroups, pilotSkillPowerUpButtonCanvasGroups, robotSkillButtonCanvasGroups,
        localInputCanvasGroups;
    engine::Ref<engine::CanvasGroup> healKitCanvasGroup, progressIndicatorCanvasGroup;
    // The way blockers sunk already, by entity.
    std::map<std::pair<std::int32_t, std::int32_t>, engine::Ref<engine::GameObject>> sunk_;
    lockstepview::Subscription stepSubscription_;
    bool ending_ = false;
    engine::Ref<engine::GameObject> copiedWorldUIRoot_;
};
