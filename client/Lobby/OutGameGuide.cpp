/*
 * Shows the lobby's guide pointers and fades single UI objects out. LobbyScreenGuide::Refresh
 * works out from the session data which steps are due and passes each pointer through Show and the
 * OutGameGuide base to OutGameGuideController, which activates it and sets up the blocker with its
 * hole. Refresh runs when the guide is enabled and when the match state changes to something other
 * than None. A blocking guide turns the back button off, and HideGuidePanel turns it on again.
 * UITransparencyAnimator stands apart: its routine waits out a delay, then lowers the alpha from 1
 * to 0.
 */
#include "client/Lobby/OutGameGuide.h"

#include <algorithm>

#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/User/EventStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/UIEffects.h"
#include "client/System/Prefs.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

// ---- OutGameGuideController ------------------------------------------------------------------

void OutGameGuideController::OnCloned(const engine::CloneMap& map) {
    Unmask = map.Remap(Unmask);
    Blocker = map.Remap(Blocker);
    Contents = map.Remap(Contents);
}

void OutGameGuideController::OnEnable() {
    if (engine::GameObject* blocker = Blocker.Get()) blocker->SetActive(false);
}

void OutGameGuideController::SetBlocker(engine::RectTransform* targetRect, bool useBlocker) {
    if (engine::GameObject* blocker = Blocker.Get()) blocker->SetActive(useBlocker);
    if (useBlocker)
        if (engine::Unmask* hole = Unmask.Get()) hole->fitTarget = engine::Ref<engine::RectTransform>(targetRect);
}

void OutGameGuideController::ShowGuideStaticTarget(engine::RectTransform* guideRect, engine::RectTransform* targetRect,
                                                   bool useBlocker) {
    if (guideRect == nullptr) return;
    SetBlocker(targetRect, useBlocker);
    if (useBlocker)
        if (engine::GameObject* contents = Contents.Get()) guideRect->GetGameObject().SetParent(contents, true);
    guideRect->GetGameObject().SetActive(true);
}

void OutGameGuideController::ShowGuideDynamicTarget(engine::RectTransform* guideRect, engine::RectTransform* targetRect,
                                                    engine::Vector2 offset, bool useBlocker) {
    if (guideRect == nullptr) return;
    SetBlocker(targetRect, useBlocker);
    if (targetRect != nullptr) {
        // The pointer hangs on the target just long enough to be placed, then moves to Contents.
        // Its anchored position is the target's plus the offset: a target at (100, 40) with offset
        // (0, 60) gives (100, 100). Without a target the pointer is shown where it was.
        guideRect->GetGameObject().SetParent(&targetRect->GetGameObject(), false);
        const engine::Vector2 at = targetRect->AnchoredPosition();
        guideRect->SetAnchoredPosition({at.x + offset.x, at.y + offset.y});
    }
    guideRect->GetGameObject().SetActive(true);
    if (engine::GameObject* contents = Contents.Get()) guideRect->GetGameObject().SetParent(contents, true);
}

// ---- OutGameGuide ------------------------------------------------------------------------------

void OutGameGuide::OnCloned(const engine::CloneMap& map) {
    ScreenBackButton = map.Remap(ScreenBackButton);
    outGameGuideController = map.Remap(outGameGuideController);
}

void OutGameGuide::OnCreate() {
    // Overwrites whatever was set or remapped before; it is null when the object has no
    // controller, so both Show methods test it.
    outGameGuideController = engine::Ref<OutGameGuideController>(GetGameObject().GetComponent<OutGameGuideController>());
}

void OutGameGuide::AfterShow(bool useBlocker) {
    // Can turn the button off but not on: showing a guide without a blocker does not revive a
    // button disabled earlier. That is left to HideGuidePanel.
    if (engine::Button* back = ScreenBackButton.Get()) back->SetEnabled(back->Enabled() && !useBlocker);
}

void OutGameGuide::ShowGuideStaticTarget(engine::RectTransform* guideTransform, engine::RectTransform* targetRect, bool useBlocker) {
    if (OutGameGuideController* controller = outGameGuideController.Get())
        controller->ShowGuideStaticTarget(guideTransform, targetRect, useBlocker);
    AfterShow(useBlocker);
}

void OutGameGuide::ShowGuideDynamicTarget(engine::RectTransform* guideTransform, engine::RectTransform* targetTransform,
                                          engine::Vector2 offset, bool useBlocker) {
    if (OutGameGuideController* controller = outGameGuideController.Get())
        controller->ShowGuideDynamicTarget(guideTransform, targetTransform, offset, useBlocker);
    AfterShow(useBlocker);
}

void OutGameGuide::HideGuidePanel() {
    if (engine::Button* back = ScreenBackButton.Get()) back->SetEnabled(true);
    GetGameObject().SetActive(false);
}

// ---- LobbyScreenGuide --------------------------------------------------------------------------

void LobbyScreenGuide::OnCloned(const engine::CloneMap& map) {
    OutGameGuide::OnCloned(map);
    for (GuideElement& e : GuideElements) {
        e.guideRect = map.Remap(e.guideRect);
        e.targetRect = map.Remap(e.targetRect);
    }
    // The map holds copies made from the list, whose references would still point at the source
    // object; OnCreate refills it from the remapped list.
    guideElements.clear();
}

void LobbyScreenGuide::OnCreate() {
    OutGameGuide::OnCreate();
    guideElements.clear();
    for (const GuideElement& e : GuideElements) guideElements[e.lobbyGuideStep] = e;
}

void LobbyScreenGuide::OnEnable() {
    if (MatchManager::Exists()) {
        const engine::Ref<LobbyScreenGuide> self(this);
        stateLink_ = MatchManager::Instance()->OnStateChanged.SubscribeLinked([self](MatchManager::StateType state) {
            if (self) self->OnChangedMatchState(state);
        });
    }
    Refresh();
}

void LobbyScreenGuide::OnDisable() { stateLink_.Unsubscribe(); }

void LobbyScreenGuide::OnChangedMatchState(MatchManager::StateType state) {
    // A return to None leaves the pointers as the last Refresh set them.
    if (state != MatchManager::StateType::None) Refresh();
}

void LobbyScreenGuide::Show(LobbyGuideStep step, bool blocker) {
    const auto it = guideElements.find(step);
    if (it == guideElements.end()) return;  // a template without this pointer shows nothing for it
    ShowGuideStaticTarget(it->second.guideRect.Get(), it->second.targetRect.Get(), blocker);
}

std::vector<LobbyScreenGuide::LobbyGuideStep> LobbyScreenGuide::ShownSteps() const {
    std::vector<LobbyGuideStep> shown;
    for (const auto& [step, e] : guideElements)
        if (e.guideRect && e.guideRect->GetGameObject().ActiveSelf()) shown.push_back(step);
    return shown;
}

void LobbyScreenGuide::Refresh() {
    // All pointers go off first, as each run decides anew and a step that no longer holds would
    // otherwise stay visible.
    for (auto& [step, e] : guideElements)
        if (engine::RectTransform* pointer = e.guideRect.Get()) pointer->GetGameObject().SetActive(false);
    isBlockerEnabled_ = false;
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // Pilots and robots are required; Event and Trophy may be missing and are tested where they
    // are used.
    if (session == nullptr || !session->Pilot || !session->Robot) return;
    const auto& pilots = *session->Pilot;
    std::int64_t plays = 0;
    for (const PilotData& p : pilots.Entries) plays += p.PlayCount;
    // 4: the first battle.
    if (plays == 0) {
        Show(LobbyGuideStep::FirstBattle, true);
        isBlockerEnabled_ = true;
        return;
    }
    const std::int32_t firstPilot = Constants::FirstRakmoorId;
    // An entry can be found here for a pilot that Exists denies: step 5 looks for one at level 0
    // with enough pieces. If the row asks for 10, Point 10 shows the pointer and 9 does not.
    const PilotData* first = pilots.TryGet(firstPilot);
    const PilotTableRow* firstRow = Tables::Pilot() ? (*Tables::Pilot())[firstPilot] : nullptr;
    // Steps 5 and 6 go on at step 7 when they stop at nothing.
    if (!pilots.Exists(firstPilot)) {
        // 5: the first pilot's pieces are collected.
        if (first != nullptr && first->Lv == 0 && firstRow != nullptr && first->Point >= firstRow->AcquirePiecesPilot) {
            Show(LobbyGuideStep::FirstRakmoorEarned, true);
            isBlockerEnabled_ = true;
            return;
        }
    } else if (first != nullptr && plays == 1 && first->Lv == 1) {
        // 6: after the first match.
        const bool attendance = session->Event && session->Event->IsVeryFirstAttendanceRewardAvailable();
        // A missing manager counts as not searching. During a search the nudge towards a second
        // game is left out and the checks go on at step 7.
        const bool searching = MatchManager::Exists() && MatchManager::Instance()->State() != MatchManager::StateType::None;
        if (attendance) {
            Show(LobbyGuideStep::AttendanceEventGuide, true);
            isBlockerEnabled_ = true;
        } else if (!searching) {
            Show(LobbyGuideStep::SecondGameEncourage, false);
            return;
        }
    }
    // 7: the first robot's parts are collected.
    isRobotGuideOn_ = false;
    const std::int32_t firstRobot = Constants::FirstRobotId;
    const RobotData* robot = session->Robot->TryGet(firstRobot);
    const RobotTableRow* robotRow = Tables::Robot() ? (*Tables::Robot())[firstRobot] : nullptr;
    engine::StoredSettings& settings = engine::Engine::Current().Settings();
    // The stored flag silences the pointer once it is non-zero; Refresh reads it but does not
    // write it. There is no return after this step, so a later one can show as well and ShownSteps
    // can list both.
    if (!session->Robot->Exists(firstRobot) && robot != nullptr && robot->Lv == 0 && robotRow != nullptr &&
        robot->Point >= robotRow->AcquirePiecesRobotPart && settings.GetInt(Prefs::lobbyGuide_NewRobotEarned, 0) == 0) {
        Show(LobbyGuideStep::FirstRobotEarned, false);
        isRobotGuideOn_ = true;
    }
    // 8: the duo mode is open.
    const std::int32_t duoAt = Tables::Config() ? ConfigTableExtension::GetIntValue(*Tables::Config(), GameModeUnlockDuoKey, GameModeUnlockDuoDefault)
                                                : GameModeUnlockDuoDefault;
    const std::int32_t total = session->Trophy ? session->Trophy->TotalTrophy() : 0;
    if (total >= duoAt && settings.GetInt(Prefs::lobbyGuide_DuoModeIntroduce_Step1, 0) == 0) {
        Show(LobbyGuideStep::DuoModeIntroduce, false);
        return;
    }
    // 9: a pilot can level up while every pilot is at level 1.
    const bool allAtOne = std::all_of(pilots.Entries.begin(), pilots.Entries.end(), [](const PilotData& p) { return p.Lv == 1; });
    if (pilots.HasLevelUpAvailable() && allAtOne) {
        Show(LobbyGuideStep::RakmoorLevelUpAvailable, false);
        return;
    }
    // 10: the first account trophy reward waits.
    if (session->Trophy && session->Trophy->CountRemainingTrophyRewards(-1) > 0 && session->Trophy->PlayerTrophyRewardStep() == 0) {
        Show(LobbyGuideStep::NotorietyRewardAvailable, true);
        isBlockerEnabled_ = true;
    }
}

// ---- UITransparencyAnimator --------------------------------------------------------------------

void UITransparencyAnimator::OnCreate() {
    canvasGroup_ = engine::Ref<engine::CanvasGroup>(GetGameObject().GetComponent<engine::CanvasGroup>());
    graphic_ = engine::Ref<engine::Graphic>(GetGameObject().GetComponent<engine::Graphic>());
}

void UITransparencyAnimator::SetAlpha(float alpha) {
    // The group comes first because its alpha covers the object's children as well; the graphic is
    // the fallback. Alpha() uses the same order, so it reads the component that was set here.
    if (engine::CanvasGroup* group = canvasGroup_.Get()) group->SetAlpha(alpha);
    else if (engine::Graphic* g = graphic_.Get()) g->SetAlpha(alpha);
}

float UITransparencyAnimator::Alpha() const {
    if (const engine::CanvasGroup* group = canvasGroup_.Get()) return group->Alpha();
    if (const engine::Graphic* g = graphic_.Get()) return g->GetColor().a;
    return 1;
}

void UITransparencyAnimator::Play() {
    // Linear installs its own curve; another type keeps the function already set, and FadeOut
    // copes with an empty one.
    if (functionType == TweeningFunction::Linear)
        function = [](float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); };
    // Ends a running fade first, or two routines would set the alpha of one object.
    Stop();
    Coroutine_FadeOut = StartRoutine(FadeOut(), "fade");
}

// The alpha stays where the fade left it; Play starts again from 1.
void UITransparencyAnimator::Stop() { Coroutine_FadeOut.Stop(); }

engine::Routine UITransparencyAnimator::FadeOut() {
    SetAlpha(1);
    double t = delay;
    while (t > 0) {
        co_await engine::NextFrame{};
        t -= engine::Time::DeltaTime();
    }
    // t is 0 or below here, and adding to it carries the overshoot of the delay into the fade.
    // With a delay of 0.1, frames of 0.04 and a duration of 0.5, the wait ends at -0.02 and the
    // fade starts with 0.48 left: a share of 0.04 and, when linear, an alpha of 0.96.
    t += duration;
    while (t > 0) {
        const float share = duration > 0 ? 1.0f - static_cast<float>(t / duration) : 1.0f;
        SetAlpha(function ? function(1, 0, share) : 0.0f);
        co_await engine::NextFrame{};
        t -= engine::Time::DeltaTime();
    }
    // The loop's last share is below 1, so the end value needs its own step. A duration of 0 skips
    // the loop and lands here directly.
    SetAlpha(0);
}
