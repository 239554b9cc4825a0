/*
 * Turns the simulation's tutorial step into HUD state. OnStart collects the canvas groups, hides
 * them, subscribes to step events and then replays the steps already passed; from there both the
 * replay and live events go through OnTutorialStepChanged, which sets indicators, overlay, fingers
 * and control groups and finally sinks the way blockers. Routines begun with StartRoutine belong
 * to the current step and are cut by StopAllRoutines, while fades begun through CoroutineUtility
 * run on across steps. OnUpdate works apart from this and places the item hint from the verified
 * frame each time it runs.
 */
#include "client/Tutorial/TutorialController.h"

#include <algorithm>

#include "client/Game/MatchViewHub.h"
#include "client/Game/UI/Thumbstick.h"
#include "client/RakmoorsCore/CoroutineUtility.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/Tutorial/TutorialPresentation.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/RectTransform.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "platform/tween/EngineTweens.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/Events.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"

namespace {

using Step = Sim::TutorialStep;
using FingerType = TutorialController::Finger::FingerType;

// Serves the log line only. A value outside the listed steps falls through the switch and gives
// "unknown".
const char* StepName(Step step) {
    switch (step) {
        case Step::Ready: return "Ready";
        case Step::Move: return "Move";
        case Step::ItemLoot: return "ItemLoot";
        case Step::PowerUp: return "PowerUp";
        case Step::KillMobNPC: return "KillMobNPC";
        case Step::End: return "End";
    }
    return "unknown";
}

// Reuses a group that the object already has, so alpha set here and alpha set up in the scene act
// on one component.
engine::CanvasGroup& GroupOn(engine::GameObject& go) {
    if (auto* group = go.GetComponent<engine::CanvasGroup>()) return *group;
    return go.AddComponent<engine::CanvasGroup>();
}

}  // namespace

// After a clone the references still name the source's objects. Each one is mapped to its
// counterpart in the copy, otherwise the copy would show and hide the original's HUD. A new object
// reference in the class has to be added here; the sprites are shared assets and need no mapping.
void TutorialController::OnCloned(const engine::CloneMap& map) {
    for (auto& o : DisableObjectsOnStart) o = map.Remap(o);
    for (auto& f : Fingers) f.Image = map.Remap(f.Image);
    for (auto* list : {&LocalInputChildren, &MoveButtons, &PilotSkillButtons, &PilotSkillPowerUpButtons, &RobotSkillButtons})
        for (auto& o : *list) o = map.Remap(o);
    HealKitButton = map.Remap(HealKitButton);
    LocalInput = map.Remap(LocalInput);
    DimmedBackground = map.Remap(DimmedBackground);
    ArrowObject = map.Remap(ArrowObject);
    ItemGuideText = map.Remap(ItemGuideText);
    buffPanel = map.Remap(buffPanel);
    TutorialProgressIndicatorParent = map.Remap(TutorialProgressIndicatorParent);
    for (auto& i : TutorialProgressIndicators) {
        i.Image = map.Remap(i.Image);
        i.Text = map.Remap(i.Text);
        i.AssignedSpeechBubble = map.Remap(i.AssignedSpeechBubble);
        i.LinkedProgressBarImage = map.Remap(i.LinkedProgressBarImage);
    }
}

// The order matters: the groups must exist before they are hidden, and everything must be hidden
// before CatchUp stages the steps, or the hiding would undo what the steps have shown.
void TutorialController::OnStart() {
    for (auto& o : DisableObjectsOnStart)
        if (o) o->SetActive(false);
    for (auto& f : Fingers)
        if (f.Image) f.Image->GetGameObject().SetActive(false);
    CopyWorldUIRoot();
    // Rebuilds a group list from its owner objects. Unset owners are dropped, so a list can be
    // shorter than the owners and must not be matched to them by index.
    auto make = [](Groups& groups, const std::vector<engine::Ref<engine::GameObject>>& owners) {
        groups.clear();
        for (const auto& o : owners)
            if (o) groups.push_back(engine::Ref<engine::CanvasGroup>(&GroupOn(*o)));
    };
    make(localInputCanvasGroups, LocalInputChildren);
    make(moveButtonCanvasGroups, MoveButtons);
    make(pilotSkillButtonCanvasGroups, PilotSkillButtons);
    make(pilotSkillPowerUpButtonCanvasGroups, PilotSkillPowerUpButtons);
    make(robotSkillButtonCanvasGroups, RobotSkillButtons);
    if (HealKitButton) healKitCanvasGroup = engine::Ref<engine::CanvasGroup>(&GroupOn(*HealKitButton));
    if (TutorialProgressIndicatorParent) progressIndicatorCanvasGroup = engine::Ref<engine::CanvasGroup>(&GroupOn(*TutorialProgressIndicatorParent));
    // Everything starts hidden and blocked.
    SetActiveLocalInputUI(false, 0);
    // Duration 0 sets the alpha at once instead of starting a fade, so no fade is left running
    // that could work against the steps staged by CatchUp below.
    SetActiveMoveButtons(false, 0);
    SetActivePilotSkillButtons(false, 0);
    SetActivePilotSkillPowerUpButtons(false, 0);
    SetActiveRobotSkillButtons(false, 0);
    SetActiveHealKitButton(false, 0);
    SetActiveProgressIndicator(false, 0);
    lockstepview::EventOptions options;
    options.OnlyIfActiveAndEnabled = true;
    // The callback captures this, so the subscription is kept in a member and given up in
    // OnDestroy.
    stepSubscription_ = lockstepview::Events::Subscribe<Sim::EventTutorialStepChangedEvent>(
        *this, std::function<void(const Sim::EventTutorialStepChangedEvent&)>([this](const auto& e) { OnTutorialStepChanged(e.Step); }), options);
    // Comes last, since it calls the same handler as the events and needs the groups in their
    // hidden state.
    CatchUp();
}

void TutorialController::CopyWorldUIRoot() {
    ThreeDUIRoot* source = ThreeDUIRoot::Instance();
    ::LocalInput* input = LocalInput.Get();
    // Without either object the copy stays null and ShowDialogue returns null; the rest of the
    // tutorial goes on.
    if (source == nullptr || input == nullptr) {
        rk::Log::Warning("{}no world-UI root or local input: no speech bubbles", rk::Log::Prefix("TutorialController", "Start"));
        return;
    }
    engine::Engine& eng = GetEngine();
    engine::GameObject& sourceRoot = source->GetGameObject();
    // The copy is made under an inactive holder, so nothing of it is created before it is
    // trimmed: it keeps the root's placement and look, but neither the scene's root marker (the
    // match's world UI stays the registered root) nor the displays living under the root now.
    engine::GameObject& holder = eng.CreateObject("CopiedWorldUIRootHolder");
    holder.SetActive(false);
    engine::GameObject& copy = eng.Instantiate(sourceRoot, &holder, true);
    // The marker goes while the copy is still under the inactive holder. Taken away after the move
    // below, it could already have come to life as a second root.
    if (ThreeDUIRoot* marker = copy.GetComponent<ThreeDUIRoot>()) eng.DestroyImmediate(marker);
    while (copy.ChildCount() > 0) eng.DestroyImmediate(copy.GetChild(copy.ChildCount() - 1));
    copy.SetName("CopiedWorldUIRoot");
    copy.SetParent(&input->GetGameObject(), true);
    // The scale is set after the change of parent, because moving under the local input may
    // rewrite the local scale to keep the world size.
    copy.GetTransform().SetLocalScale({1, 1, 1});
    copy.SetSiblingIndex(sourceRoot.GetSiblingIndex() + 1);
    // The holder may go only now that the copy has been moved out; destroyed earlier, it would
    // take the copy with it.
    eng.DestroyImmediate(&holder);
    copiedWorldUIRoot_ = &copy;
}

// The copy is held by a reference and looked up on each call, so callers get null, not a bubble,
// when there is no copy. They have to check the result.
SpeechBubbleDialogue* TutorialController::ShowDialogue(engine::Transform& target, const std::string& text, float duration) {
    engine::GameObject* root = copiedWorldUIRoot_.Get();
    if (root == nullptr) return nullptr;
    return SpeechBubbleDialogue::ShowDialogue(root->GetTransform(), target, text, duration);
}

void TutorialController::CatchUp() {
    // The HUD (and so this controller) is made on the scene's first frame, after the match's
    // start-up raised Ready and often after its first tick raised Move: those events were
    // delivered before the subscription. The steps up to the verified frame's one are staged now,
    // in order, as their events would have staged them; later steps come by their events.
    const Sim::Frame* frame = MatchViewHub::Current().VerifiedFrame();
    const Sim::TutorialData* data = frame != nullptr ? frame->TryGetSingleton<Sim::TutorialData>() : nullptr;
    // No running match or no tutorial data: nothing is staged, and the HUD stays hidden until the
    // first step event.
    if (data == nullptr) return;
    const std::int32_t reached = data->TutorialStep;
    // The step is a plain integer in the simulation data, so it is checked against the range
    // before the loop below casts each number to a step.
    if (reached < static_cast<std::int32_t>(Step::Ready) || reached > static_cast<std::int32_t>(Step::End)) return;
    rk::Log::Info("[TutorialController.Start] the match is at step {} already: staging the steps up to it", reached);
    // Every step is replayed, not just the last, because each one changes only part of the HUD.
    // With the match at ItemLoot, the Move indicator is set to InProgress by Move and then to Done
    // by ItemLoot, and the move controls that Move unlocked stay usable.
    for (std::int32_t s = 0; s <= reached; ++s) OnTutorialStepChanged(static_cast<Step>(s));
}

void TutorialController::OnDestroy() {
    // Dropping the subscription first makes sure that no step event calls into the object while it
    // is being torn down.
    stepSubscription_ = {};
    SceneBehaviour::OnDestroy();
}

// ---- groups ----------------------------------------------------------------------------------

engine::Routine TutorialController::Fade(engine::Ref<engine::CanvasGroup> group, float to, float duration) {
    if (!group) co_return;
    // The start is the alpha at the moment the routine runs, so a half-shown group goes on from
    // where it is. From 0 to 1 over 1 s, the alpha is 0.25 at t = 0.25.
    const float from = group->Alpha();
    float t = 0;
    // The group is tested again after each frame's wait, as its object can be destroyed meanwhile.
    // The division by duration is reached only when t is below it, so a zero duration never
    // divides.
    while (group && t < duration) {
        group->SetAlpha(from + (to - from) * (t / duration));
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    // The last frame usually passes the duration, so the exact target is set once more here.
    if (group) group->SetAlpha(to);
}

// Locks or unlocks all buttons and sticks below the root, inactive ones included, so a control
// that is shown later already has the right state.
void TutorialController::SetControls(engine::GameObject& root, bool usable) {
    for (auto* button : root.GetComponentsInChildren<engine::Button>(true)) button->SetInteractable(usable);
    for (auto* stick : root.GetComponentsInChildren<Thumbstick>(true)) {
        // A held stick is let go before it is disabled; otherwise it could keep its last direction
        // with no further input to end it.
        if (!usable) stick->ForceRelease();
        stick->SetEnabled(usable);
    }
}

// Common path of the SetActive functions. The alpha may take time, but the controls are switched
// at once: a group fading in can be used from the first frame, and one fading out is blocked from
// the first frame.
void TutorialController::Switch(Groups& groups, bool active, float duration, bool controls) {
    const float to = active ? 1.0f : 0.0f;
    for (auto& group : groups) {
        if (!group) continue;
        // Fades outlive the controller's own routines (they are stopped between steps).
        if (duration > 0)
            CoroutineUtility::Start(Fade(group, to, duration), "TutorialFade");
        else
            group->SetAlpha(to);
        if (controls) SetControls(group->GetGameObject(), active);
    }
}

// Changes alpha only. The buttons and sticks are locked and unlocked through their own groups.
void TutorialController::SetActiveLocalInputUI(bool active, float duration) { Switch(localInputCanvasGroups, active, duration, false); }
void TutorialController::SetActiveMoveButtons(bool active, float duration) { Switch(moveButtonCanvasGroups, active, duration, true); }
void TutorialController::SetActivePilotSkillButtons(bool active, float duration) { Switch(pilotSkillButtonCanvasGroups, active, duration, true); }
void TutorialController::SetActivePilotSkillPowerUpButtons(bool active, float duration) {
    Switch(pilotSkillPowerUpButtonCanvasGroups, active, duration, true);
}
void TutorialController::SetActiveRobotSkillButtons(bool active, float duration) { Switch(robotSkillButtonCanvasGroups, active, duration, true); }
void TutorialController::SetActiveHealKitButton(bool active, float duration) {
    // A one-element list lets a single group use the same path. It may die on return because Fade
    // holds its own copy of the reference, and an unset group is skipped by Switch.
    Groups one{healKitCanvasGroup};
    Switch(one, active, duration, true);
}
void TutorialController::SetActiveProgressIndicator(bool active, float duration) {
    Groups one{progressIndicatorCanvasGroup};
    Switch(one, active, duration, false);
}

// Sets whether the sticks below the owners can be dragged. An empty alpha leaves the stick's alpha
// modifier as it was, which differs from passing 1.
void TutorialController::SetSticks(const std::vector<engine::Ref<engine::GameObject>>& owners, bool draggable, std::optional<float> alpha) {
    for (const auto& owner : owners) {
        if (!owner) continue;
        for (auto* stick : owner->GetComponentsInChildren<Thumbstick>(true)) {
            stick->SetIsDraggable(draggable);
            if (alpha) stick->ForceSetMoveStickAlphaModifier(*alpha);
        }
    }
}

// ---- indicators, overlay, fingers ------------------------------------------------------------

TutorialController::TutorialProgressIndicator* TutorialController::IndicatorOf(Step step) {
    // The first entry for the step wins. The pointer leads into the vector and is good only as
    // long as the vector is not resized; null means that the step has no indicator.
    for (auto& i : TutorialProgressIndicators)
        if (i.CorrespondingStep == step) return &i;
    return nullptr;
}

TutorialController::Finger* TutorialController::FingerOf(FingerType type) {
    for (auto& f : Fingers)
        if (f.Type == type) return &f;
    return nullptr;
}

void TutorialController::SetStepObject(TutorialProgressIndicator& indicator, StepState state) {
    indicator.State = state;
    // KillMobNPC is the goal of the tutorial and has its own sprites while waiting and in
    // progress; when done it takes the same sprite as the others.
    const bool goal = indicator.CorrespondingStep == Step::KillMobNPC;
    auto scale = [&indicator](float s) {
        if (indicator.Image) indicator.Image->GetTransform().SetLocalScale({s, s, s});
    };
    switch (state) {
        case StepState::Done:
            if (indicator.Image) indicator.Image->SetSprite(DoneSprite);
            if (indicator.Text) indicator.Text->GetGameObject().SetActive(false);
            scale(1);
            if (indicator.AssignedSpeechBubble) indicator.AssignedSpeechBubble->SetActive(false);
            // Of the three states only Done touches the linked bar, so the bar lights up once its
            // step is finished.
            if (indicator.LinkedProgressBarImage) indicator.LinkedProgressBarImage->SetSprite(ActiveBarSprite);
            break;
        case StepState::InProgress:
            if (indicator.Image) indicator.Image->SetSprite(goal ? GoalInprogressSprite : InProgressSprite);
            scale(1.3f);
            if (indicator.Text) indicator.Text->GetGameObject().SetActive(true);
            if (indicator.AssignedSpeechBubble) indicator.AssignedSpeechBubble->SetActive(true);
            break;
        case StepState::Ready:
            if (indicator.Image) indicator.Image->SetSprite(goal ? GoalSprite : ReadySprite);
            if (indicator.Text) indicator.Text->GetGameObject().SetActive(false);
            if (indicator.AssignedSpeechBubble) indicator.AssignedSpeechBubble->SetActive(false);
            break;
    }
}

// Shows or hides the overlay and puts it at one edge of its parent. With isLeftSide it is anchored
// to the right edge (anchor x 1), without it to the left edge and mirrored by the negative x
// scale.
void TutorialController::SetDimmedBackground(bool use, bool isLeftSide) {
    if (!DimmedBackground) return;
    DimmedBackground->GetGameObject().SetActive(use);
    // The sign of x depends on the side used last, so only its size is kept. With 300 stored, one
    // side gets -300 and the other 300, however often the side changes.
    const float x = std::abs(DimmedBackground->AnchoredPosition().x);
    const float y = DimmedBackground->AnchoredPosition().y;
    const engine::Vector3 scale = DimmedBackground->LocalScale();
    if (isLeftSide) {
        DimmedBackground->SetAnchorMin({1, 0.5f});
        DimmedBackground->SetAnchorMax({1, 0.5f});
        DimmedBackground->SetAnchoredPosition({-x, y});
        DimmedBackground->SetLocalScale({1, scale.y, scale.z});
    } else {
        DimmedBackground->SetAnchorMin({0, 0.5f});
        DimmedBackground->SetAnchorMax({0, 0.5f});
        DimmedBackground->SetAnchoredPosition({x, y});
        DimmedBackground->SetLocalScale({-1, scale.y, scale.z});
    }
}

void TutorialController::PlayTouchGuideAnimation(FingerType type, TouchGuideAnimation anim, float duration, float interval, float delay,
                                                 int repeat, bool useFade) {
    Finger* finger = FingerOf(type);
    if (finger == nullptr) return;
    // The old loop is stopped first, or two loops would move the same image. The new one belongs
    // to this controller, so StopAllRoutines ends it too.
    finger->animation.Stop();
    finger->animation = StartRoutine(FingerLoop(type, anim, duration, interval, delay, repeat, useFade), "Finger");
}

engine::Routine TutorialController::FingerLoop(FingerType type, TouchGuideAnimation anim, float duration, float interval, float delay,
                                               int repeat, bool useFade) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    // The finger is looked up after the delay instead of holding a pointer into the vector across
    // the wait.
    Finger* finger = FingerOf(type);
    if (finger == nullptr || !finger->Image) co_return;
    engine::Ref<engine::Image> image = finger->Image;
    image->GetGameObject().SetActive(true);
    image->SetColor({1, 1, 1, 1});
    // The place where the image stands now is the point of touch, and the start lies 40 units away
    // from it. TopPicking begins 40 above and moves down to it; BottomPicking begins 40 below and
    // moves up.
    const engine::Vector3 offset = anim == TouchGuideAnimation::BottomPicking ? engine::Vector3{0, 40, 0} : engine::Vector3{0, -40, 0};
    const engine::Vector3 start = image->GetTransform().LocalPosition() - offset;
    // A negative repeat goes on until the routine is stopped, a positive one counts passes, and 0
    // shows the image without moving it.
    while (repeat != 0 && image) {
        if (repeat > 0) --repeat;
        if (anim == TouchGuideAnimation::Drag) {
            const engine::Vector3 p = image->GetTransform().LocalPosition();
            float t = 0;
            while (t < duration && image) {
                const float u = t / duration;
                // Quadratic ease-out: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the way is
                // done, which is 90 of the 120 units on each axis.
                const float eased = 1 - (1 - u) * (1 - u);
                image->GetTransform().SetLocalPosition(p + engine::Vector3{120, 120, 0} * eased);
                co_await engine::NextFrame{};
                t += static_cast<float>(engine::Time::DeltaTime());
            }
            co_await engine::WaitForSeconds(0.2);
            // The image goes back to where this pass began, so that the passes do not add up and
            // carry it off the stick.
            if (image) image->GetTransform().SetLocalPosition(p);
        } else {
            image->GetTransform().SetLocalPosition(start);
            image->SetColor({1, 1, 1, 1});
            // Down and up twice in duration / 4 each.
            float t = 0;
            while (t < duration && image) {
                // The phase runs from 0 to 2 per tap and is folded into 0 to 1 to 0. For a
                // duration of 2 s a quarter is 0.5 s: at 0.25 s k is 0.5, at 0.5 s it is 1, at
                // 0.75 s 0.5 again, and at 1 s the second tap starts.
                const float phase = std::fmod(t / (duration / 4), 2.0f);
                const float k = phase < 1 ? phase : 2 - phase;
                image->GetTransform().SetLocalPosition(start + offset * k);
                if (useFade && t >= duration - 0.1f) image->SetColor({1, 1, 1, std::max(0.0f, 1 - (t - (duration - 0.1f)) / 0.5f)});
                co_await engine::NextFrame{};
                t += static_cast<float>(engine::Time::DeltaTime());
            }
        }
        co_await engine::WaitForSeconds(interval);
    }
}

void TutorialController::StopTouchGuideImage(FingerType type) {
    Finger* finger = FingerOf(type);
    if (finger == nullptr) return;
    // The loop must end before the fade-out starts, as it sets the colour itself and would bring
    // the alpha back.
    finger->animation.Stop();
    if (!finger->Image) return;
    engine::Ref<engine::Image> image = finger->Image;
    // Started through CoroutineUtility because callers run StopAllRoutines right afterwards, which
    // would otherwise leave the image standing half faded. The image is passed as a parameter, not
    // captured: parameters live in the routine's frame, while captures would die with the
    // temporary lambda.
    CoroutineUtility::Start(
        [](engine::Ref<engine::Image> img) -> engine::Routine {
            float t = 0;
            const float from = img ? img->GetColor().a : 0;
            while (img && t < 0.4f) {
                engine::Color c = img->GetColor();
                // Scaled from the alpha found at the start, so there is no jump: from 0.8, it is
                // 0.4 after 0.2 s.
                c.a = from * (1 - t / 0.4f);
                img->SetColor(c);
                co_await engine::NextFrame{};
                t += static_cast<float>(engine::Time::DeltaTime());
            }
            if (img) img->GetGameObject().SetActive(false);
        }(image),
        "FingerOut");
}

// ---- steps -----------------------------------------------------------------------------------

void TutorialController::OnTutorialStepChanged(Step step) {
    rk::Log::Info("[TutorialController.OnTutorialStepChanged] step {} ({})", static_cast<std::int32_t>(step), StepName(step));
    auto indicate = [this](Step s, StepState state) {
        if (TutorialProgressIndicator* i = IndicatorOf(s)) SetStepObject(*i, state);
    };
    switch (step) {
        case Step::Ready:
            for (auto& i : TutorialProgressIndicators) SetStepObject(i, StepState::Ready);
            if (ArrowObject) ArrowObject->SetActive(true);
            SetActiveLocalInputUI(true, 0);
            SetActiveProgressIndicator(true, 0);
            SetSticks(MoveButtons, true, 1.0f);
            break;
        case Step::Move:
            indicate(Step::Move, StepState::InProgress);
            SetDimmedBackground(true, false);
            SetActiveLocalInputUI(true, 1);
            SetActiveMoveButtons(true, 1);
            // One pass takes about 1.6 s: 0.6 s of drag, 0.2 s held at the end and 0.8 s of pause.
            // It repeats until ItemLoot stops it.
            PlayTouchGuideAnimation(FingerType::Move, TouchGuideAnimation::Drag, 0.6f, 0.8f, 0, -1, false);
            break;
        case Step::ItemLoot:
            if (ArrowObject) ArrowObject->SetActive(false);
            indicate(Step::Move, StepState::Done);
            StopTouchGuideImage(FingerType::Move);
            SetDimmedBackground(false, false);
            // Ends the loops and step routines of this controller. The fades started by the Move
            // step go on, since they do not belong to it.
            StopAllRoutines();
            SetSticks(MoveButtons, true, 0.5f);
            SetSticks(PilotSkillButtons, true, std::nullopt);
            break;
        case Step::PowerUp:
            indicate(Step::PowerUp, StepState::InProgress);
            SetDimmedBackground(true, true);
            SetActivePilotSkillPowerUpButtons(true, 1);
            SetActivePilotSkillButtons(true, 1);
            // The call above has also unlocked the pilot skill buttons. They are locked again at
            // once, so they are visible during this step but cannot be used until KillMobStep
            // unlocks them.
            for (auto& group : pilotSkillButtonCanvasGroups)
                if (group) SetControls(group->GetGameObject(), false);
            PlayTouchGuideAnimation(FingerType::PilotSkill2LvUp, TouchGuideAnimation::TopPicking, 1.5f, 1.5f, 0, -1, false);
            break;
        case Step::KillMobNPC:
            indicate(Step::PowerUp, StepState::Done);
            indicate(Step::KillMobNPC, StepState::InProgress);
            SetDimmedBackground(false, false);
            StartRoutine(KillMobStep(), "KillMobNPC");
            break;
        case Step::End:
            indicate(Step::KillMobNPC, StepState::Done);
            for (FingerType f : {FingerType::PilotSkill2, FingerType::PilotSkill1, FingerType::RobotSkill1}) StopTouchGuideImage(f);
            // Has to stand before EndSequence is started, or it would stop that as well. It also
            // ends a KillMobStep still in its opening wait, which would otherwise unlock controls
            // after the end.
            StopAllRoutines();
            SetActiveLocalInputUI(false, 0.1f);
            StartRoutine(EndSequence(), "EndSequence");
            break;
    }
    // Runs for every step, after the HUD changes, so blockers follow replayed steps as well as
    // live ones.
    SinkWayBlocker(step);
}

// ---- world objects -----------------------------------------------------------------------------

void TutorialController::SinkWayBlocker(Step step) {
    MatchViewHub& hub = MatchViewHub::Current();
    const Sim::Frame* frame = hub.VerifiedFrame();
    lockstepview::EntityViewUpdater* updater = hub.Updater();
    if (frame == nullptr || updater == nullptr) return;
    std::vector<std::pair<lockstep::EntityRef, lockstepview::EntityView*>> sinking;
    frame->FilterWithoutCulling<Sim::TutorialWayBlocker>().Each([&](lockstep::EntityRef e, const Sim::TutorialWayBlocker* blocker) {
        // A blocker stands until the match is past its ActiveStep: one with Move stays during Move
        // and sinks at ItemLoot. Those already sunk are left out, since this runs again at each
        // later step.
        if (static_cast<std::int32_t>(blocker->ActiveStep) >= static_cast<std::int32_t>(step) || HasSunk(e)) return;
        // A blocker without a view is not recorded as sunk, so a later step tries it again.
        if (lockstepview::EntityView* view = updater->TryGetView(e)) sinking.emplace_back(e, view);
    });
    // Views are changed only after the pass over the frame has finished; the pass itself just
    // collects them.
    for (const auto& [entity, view] : sinking) {
        engine::GameObject& root = view->GetGameObject();
        engine::GameObject* dust = root.Find("fx_tutorial_dust");
        engine::Ref<engine::GameObject> detached(dust);
        if (dust != nullptr) {
            // The dust leaves the blocker's view so that it can play on its own, whatever happens
            // to the view during the wait.
            dust->SetParent(nullptr, true);
            CoroutineUtility::Start(
                [](engine::Ref<engine::GameObject> go) -> engine::Routine {
                    co_await engine::WaitForSeconds(0.8);
                    if (go) go->SetActive(true);
                }(detached),
                "TutorialDust");
        }
        // Remembered by entity too, so a view without dust sinks once as well.
        sunk_[{entity.Index, entity.Version}] = detached;
        if (engine::GameObject* wall = root.Find("Env_Wall_Move01"))
            tween::DOLocalMoveY(wall->GetTransform(), SunkWallHeight, 1.0f).SetEase(tween::Ease::OutCubic);
        rk::Log::Info("[TutorialController.SinkWayBlocker] way blocker {} sinks at step {}", entity.ToString(), static_cast<std::int32_t>(step));
    }
}

// The version is part of the key, so a new entity that reuses the index of an old blocker does not
// count as sunk.
bool TutorialController::HasSunk(lockstep::EntityRef blocker) const { return sunk_.count({blocker.Index, blocker.Version}) != 0; }

void TutorialController::ActiveNextStepAreaEffect(Step step) {
    MatchViewHub& hub = MatchViewHub::Current();
    const Sim::Frame* frame = hub.VerifiedFrame();
    lockstepview::EntityViewUpdater* updater = hub.Updater();
    if (frame == nullptr || updater == nullptr) return;
    frame->FilterWithoutCulling<Sim::NextTutorialStepArea>().Each([&](lockstep::EntityRef e, const Sim::NextTutorialStepArea* area) {
        // Only an exact match counts here, unlike the blockers, which also react to steps further
        // on.
        if (area->WorkTutorialStep != step) return;
        if (lockstepview::EntityView* view = updater->TryGetView(e))
            if (engine::GameObject* zone = view->GetGameObject().Find("fx_tutorial_zone")) zone->SetActive(true);
    });
}

bool TutorialController::TryFindNPCView(const Sim::Frame& frame, std::int32_t type, lockstepview::EntityView*& view) {
    view = nullptr;
    lockstepview::EntityViewUpdater* updater = MatchViewHub::Current().Updater();
    if (updater == nullptr) return false;
    frame.FilterWithoutCulling<Sim::NPC>().Each([&](lockstep::EntityRef e, const Sim::NPC* npc) {
        // The search goes on while no view is found, so an NPC of the right type without a view
        // does not hide a later one that has it.
        if (view == nullptr && npc->Type == type) view = updater->TryGetView(e);
    });
    return view != nullptr;
}

void TutorialController::OnUpdate() {
    // The item hint: over the first skill-point item while the match plays the Move step.
    if (!ItemGuideText) return;
    engine::GameObject& text = ItemGuideText->GetGameObject();
    // The hint is hidden first and shown again only at the very end, so each early return below
    // leaves it hidden.
    text.SetActive(false);
    MatchViewHub& hub = MatchViewHub::Current();
    const Sim::Frame* frame = hub.VerifiedFrame();
    if (!hub.IsIngamePlaying() || frame == nullptr) return;
    const Sim::TutorialData* data = frame->TryGetSingleton<Sim::TutorialData>();
    if (data == nullptr || data->TutorialStep != static_cast<std::int16_t>(Step::Move)) return;
    std::optional<lockstep::FPVector2> at;
    frame->FilterWithoutCulling<Sim::Item, lockstep::Transform2D>().Each([&](lockstep::EntityRef, const Sim::Item* item, const lockstep::Transform2D* t) {
        // Only the first matching item is taken; later ones leave the position alone.
        if (!at && item->Type == Sim::ItemType::PilotSkillPoint) at = t->Position;
    });
    engine::Camera* camera = engine::Camera::Main();
    if (!at || camera == nullptr) return;
    // The simulation is flat: its x and y become x and z in the world, at height 0.
    engine::Vector3 world{lockstepview::ToDisplayFloat(at->X), 0,
                          lockstepview::ToDisplayFloat(at->Y)};
    // A point behind the camera's plane is first brought just in front of it, so that it
    // projects on the side where it lies.
    const engine::Transform& eye = camera->GetTransform();
    const engine::Vector3 forward = eye.Forward();
    const engine::Vector3 d = world - eye.Position();
    // Distance along the view direction, negative behind the camera. At -10 the point is moved
    // 10.1 forward and ends 0.1 in front.
    const float depth = d.x * forward.x + d.y * forward.y + d.z * forward.z;
    if (depth < 0) world = world + forward * (-depth * 1.01f);
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    text.SetActive(true);
    // The screen point is used directly as the position of the text, with z set to 0.
    ItemGuideText->GetTransform().SetPosition({screen.x, screen.y, 0});
}

engine::Routine TutorialController::KillMobStep() {
    co_await engine::WaitForSeconds(0.1);
    SetActiveMoveButtons(true, 0.1f);
    SetActiveRobotSkillButtons(true, 1);
    // Takes back the lock that the PowerUp step put on the pilot skill buttons.
    for (auto& group : pilotSkillButtonCanvasGroups)
        if (group) SetControls(group->GetGameObject(), true);
    StopTouchGuideImage(FingerType::PilotSkill2LvUp);
    // The three hints take turns. Each moves for 2 s and rests for 6, a cycle of 8 s, and the
    // delays 0, 2 and 4 put them one after another: seconds 0 to 2, 2 to 4 and 4 to 6, then 2 s
    // without movement.
    PlayTouchGuideAnimation(FingerType::PilotSkill2, TouchGuideAnimation::TopPicking, 2, 6, 0, -1, true);
    PlayTouchGuideAnimation(FingerType::PilotSkill1, TouchGuideAnimation::TopPicking, 2, 6, 2, -1, true);
    PlayTouchGuideAnimation(FingerType::RobotSkill1, TouchGuideAnimation::TopPicking, 2, 6, 4, -1, true);
    // Moving is shown but sends no movement now; pilot skills are tapped with auto-aim.
    SetSticks(MoveButtons, false, std::nullopt);
    // An empty alpha keeps the look that the earlier steps gave the sticks.
    SetSticks(PilotSkillButtons, false, std::nullopt);
}

engine::Routine TutorialController::EndSequence() {
    ending_ = true;
    // These groups go to 0 directly, without a fade, and their controls are not touched here.
    for (auto* groups : {&moveButtonCanvasGroups, &pilotSkillButtonCanvasGroups, &robotSkillButtonCanvasGroups, &localInputCanvasGroups})
        for (auto& g : *groups)
            if (g) g->SetAlpha(0);
    if (healKitCanvasGroup) healKitCanvasGroup->SetAlpha(0);
    if (AnnouncerTalk* announcer = AnnouncerTalk::Instance()) announcer->SetTalk("", 0.0f);
    if (buffPanel) buffPanel->SetActive(false);
    if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>("Audios/Game/sfx_result_1.ogg"))
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(clip, 1, MixerType::Sfx2D);
    co_await engine::WaitForSeconds(1);
    // Stored before the popup is shown, so the tutorial counts as done even if the player quits
    // while the popup is open.
    Prefs::SetTutorialStep(1);
    if (PopupManager* popups = PopupManager::Instance()) {
        // Declared outside the try block so that the wait can follow it. If showing the popup
        // throws, it stays null, the wait is skipped and the player still gets to the next scene.
        TutorialCompletePopup* popup = nullptr;
        try {
            popup = popups->ShowPopup<TutorialCompletePopup>();
        } catch (const std::exception& e) {
            rk::Log::Error("[TutorialController] the completion popup cannot be shown: {}", e.what());
        }
        if (popup != nullptr) co_await popup->WaitForResultEnumerator();
    }
    // The match is shut down only after the popup has been answered, and before the scene that
    // shows it is left.
    lockstepview::DefaultRunner::ShutdownAll();
    if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("SetName");
    if (PelkManager* pelk = PelkManager::Instance()) {
        pelk->SendEvent("tutorial_complete");
        pelk->SendEvent("af_tutorial_completion");
        // A refused log only gives a warning; the scene change has been asked for by then and does
        // not depend on it.
        if (!pelk->SendAnalyticsLog({{"category", std::string("rakm_client_beginner")}, {"event_name", std::string("tutorial_complete")}, {"step", 2}}))
            rk::Log::Warning("[TutorialController.EndSequence] the publisher kit did not take the completion log");
    }
}

// Skipping stores the same value as finishing, so the tutorial counts as done, but there is no
// popup and no completion event.
void TutorialController::OnClickSkipButton() {
    Prefs::SetTutorialStep(1);
    lockstepview::DefaultRunner::ShutdownAll();
    if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("SetName");
}
