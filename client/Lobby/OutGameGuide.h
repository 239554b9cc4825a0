#pragma once
// New-player pointers in the out-of-match screens. OutGameGuideController draws a pointer next to
// a target, optionally over a full-screen blocker with a hole cut at the target so that only the
// target can be pressed; OutGameGuide is the base of the per-screen guides that decide which
// pointer to show; LobbyScreenGuide is the lobby's. UITransparencyAnimator fades an element out
// after a delay. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "client/Lobby/LobbyAttachments.h"
#include "client/System/Managers/MatchManager.h"
#include "platform/base/Event.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UIEffects.h"

class OutGameGuideController : public engine::Component {
public:
    engine::Ref<engine::Unmask> Unmask;
    engine::Ref<engine::GameObject> Blocker;
    engine::Ref<engine::GameObject> Contents;

    void ShowGuideStaticTarget(engine::RectTransform* guideRect, engine::RectTransform* targetRect, bool useBlocker);
    void ShowGuideDynamicTarget(engine::RectTransform* guideRect, engine::RectTransform* targetRect, engine::Vector2 offset,
                                bool useBlocker);

protected:
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void SetBlocker(engine::RectTransform* targetRect, bool useBlocker);
};

class OutGameGuide : public engine::Component {
public:
    engine::Ref<engine::Button> ScreenBackButton;

    void ShowGuideStaticTarget(engine::RectTransform* guideTransform, engine::RectTransform* targetRect, bool useBlocker);
    void ShowGuideDynamicTarget(engine::RectTransform* guideTransform, engine::RectTransform* targetTransform,
                                engine::Vector2 offset, bool useBlocker);
    void HideGuidePanel();
    OutGameGuideController* Controller() const { return outGameGuideController.Get(); }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
    engine::Ref<OutGameGuideController> outGameGuideController;

private:
    void AfterShow(bool useBlocker);
};

class LobbyScreenGuide : public OutGameGuide {
public:
    enum class LobbyGuideStep : std::int32_t {
        RakmoorLevelUpAvailable = 0,
        NotorietyRewardAvailable = 1,
        FirstBattle = 2,
        DuoModeIntroduce = 3,
        RankGameModeIntroduce = 4,
        FirstRakmoorEarned = 5,
        SecondGameEncourage = 6,
        AttendanceEventGuide = 7,
        FirstRobotEarned = 8,
    };
    struct GuideElement {
        LobbyGuideStep lobbyGuideStep = LobbyGuideStep::FirstBattle;
        engine::Ref<engine::RectTransform> guideRect;
        engine::Ref<engine::RectTransform> targetRect;
    };
    static constexpr std::string_view GameModeUnlockDuoKey = "GameModeUnlockDuo";
    static constexpr std::int32_t GameModeUnlockDuoDefault = 100;

    std::vector<GuideElement> GuideElements;

    void Refresh();
    void OnChangedMatchState(MatchManager::StateType state);
    bool IsBlockerEnabled() const { return isBlockerEnabled_; }
    bool IsRobotGuideOn() const { return isRobotGuideOn_; }
    // The steps whose pointers are shown now, in step order (tests and the narrator).
    std::vector<LobbyGuideStep> ShownSteps() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Show(LobbyGuideStep step, bool blocker);

    std::map<LobbyGuideStep, GuideElement> guideElements;
    bool isBlockerEnabled_ = false;
    bool isRobotGuideOn_ = false;
    rk::Event<MatchManager::StateType>::Link stateLink_;
};

// What the lobby page reads of its guide (IsRobotGuideOn, IsBlockerEnabled), on the guide's object.
class LobbyScreenGuideLink final : public ILobbyScreenGuide {
public:
    engine::Ref<LobbyScreenGuide> Guide;
    bool IsRobotGuideOn() const override { return Guide && Guide->IsRobotGuideOn(); }
    bool IsBlockerEnabled() const override { return Guide && Guide->IsBlockerEnabled(); }

protected:
    void OnCloned(const engine::CloneMap& map) override { Guide = map.Remap(Guide); }
};

class UITransparencyAnimator : public engine::Component {
public:
    enum class TweeningFunction : std::int32_t { Linear = 0 };
    TweeningFunction functionType = TweeningFunction::Linear;
    float delay = 1;
    float duration = 1;

    void Play();
    void Stop();
    // The element's alpha now (its canvas group's, else its graphic's).
    float Alpha() const;

protected:
    void OnCreate() override;
    void OnEnable() override { Play(); }
    void OnDisable() override { Stop(); }

private:
    engine::Routine FadeOut();
    void SetAlpha(float alpha);

    std::function<float(float, float, float)> function;
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    engine::Ref<engine::Graphic> graphic_;
    engine::RoutineHandle Coroutine_FadeOut;
};
