#pragma once
// The new-player pointers of the trophy road, the unit list, the unit info page and the attendance
// event page. Each guide sits on an overlay object with an OutGameGuideController (blocker, hole,
// contents layer) and decides from the account which pointer to show; its screen calls it. The
// unit pages reach theirs through IUnitListScreenGuide / IUnitInfoScreenGuide (the links below).
// BuildOutGameGuidePanel and BuildGuidePointer make the overlay and a pointer bubble for the
// screens' prefab builders. Main thread only.
#include <functional>
#include <string>

#include "client/Lobby/OutGameGuide.h"
#include "client/Lobby/UnitScreenGuides.h"
#include "platform/base/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

// Facts of the account the screen guides read.
namespace ScreenGuideFacts {
// The first pilot is owned (level above 0, or held on the linked platform).
bool FirstPilotOwned();
// The first pilot has an account entry (at any level).
bool FirstPilotHasEntry();
// The first pilot has an entry at level 0 whose pieces reach its unlock count.
bool FirstPilotPiecesCollected();
// At least one account trophy reward remains and none has been claimed yet.
bool FirstTrophyRewardWaiting();
// The very first reward of the new-player attendance is available.
bool VeryFirstAttendanceRewardAvailable();
}  // namespace ScreenGuideFacts

// Shared by the screen guides: shows the guide's own object when it was hidden, so that a pointer
// shown after an earlier hide is seen (the controller's enabling then hides the blocker before
// the show sets it).
class ScreenGuideBase : public OutGameGuide {
protected:
    void ShowPanel();
    static void HidePointer(engine::RectTransform* pointer);
};

// The trophy road's pointers: at the first reward's claim button, or at the home button once the
// first pilot's pieces are collected.
class TrophyScreenGuide final : public ScreenGuideBase {
public:
    engine::Ref<engine::RectTransform> RewardGuideTransform, HomeButtonTransform, HomeButtonGuideTransform;
    engine::Vector2 Offset{0, 0};

    void Refresh(engine::RectTransform* targetObject, const std::function<void()>& guideStartCallback,
                 const std::function<void()>& guideEndCallback);
    void Hide();

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// The unit list's pointer at the first pilot's button while the pilot is not owned.
class UnitListScreenGuide final : public ScreenGuideBase {
public:
    engine::Ref<engine::RectTransform> GuideTransform;
    engine::Vector2 Offset{0, 0};

    // guideStartCallback is not used.
    void Refresh(engine::RectTransform* targetObject, const std::function<void()>& guideStartCallback,
                 const std::function<void()>& guideEndCallback);
    void Hide();

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// The first pilot's info page: the pointer at the unlock button or at the select button.
class UnitInfoScreenGuide final : public ScreenGuideBase {
public:
    engine::Ref<engine::RectTransform> GuideTransform, TargetTransform, SelectButtonTransform;
    engine::Vector2 Offset{0, 0};  // kept for the template; the pointers are placed by the template

    void ShowUnlockGuide();
    void ShowSelectGuide();
    void Hide();

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void ShowAt(engine::RectTransform* target);
};

// The attendance page's pointer at the first day's reward while the very first attendance reward
// waits. The event screen sets both references before each refresh.
class EventAttendancePageGuide final : public ScreenGuideBase {
public:
    engine::Ref<engine::RectTransform> FirstRewardButtonTransform, GuideTransform;

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    rk::Event<>::Link rewardLink_;
};

// What the unit pages call, on the guide's object.
class UnitListScreenGuideLink final : public IUnitListScreenGuide {
public:
    engine::Ref<UnitListScreenGuide> Guide;
    void Refresh(engine::RectTransform* target, std::function<void()> onStart, std::function<void()> onEnd) override {
        if (Guide) Guide->Refresh(target, onStart, onEnd);
    }
    void Hide() override {
        if (Guide) Guide->Hide();
    }

protected:
    void OnCloned(const engine::CloneMap& map) override { Guide = map.Remap(Guide); }
};

class UnitInfoScreenGuideLink final : public IUnitInfoScreenGuide {
public:
    engine::Ref<UnitInfoScreenGuide> Guide;
    void ShowUnlockGuide() override {
        if (Guide) Guide->ShowUnlockGuide();
    }
    void ShowSelectGuide() override {
        if (Guide) Guide->ShowSelectGuide();
    }
    void Hide() override {
        if (Guide) Guide->Hide();
    }

protected:
    void OnCloned(const engine::CloneMap& map) override { Guide = map.Remap(Guide); }
};

// ---- prefab pieces ------------------------------------------------------------------------------

// A full-page overlay `name` under `parent` (stretched over it) with its controller: a dimming
// blocker (hidden) with a hole that lets taps through, and the contents layer above it. The
// caller adds its guide component to `root`.
struct OutGameGuidePanel {
    engine::GameObject* root = nullptr;
    OutGameGuideController* controller = nullptr;
};
OutGameGuidePanel BuildOutGameGuidePanel(engine::GameObject& parent, const std::string& name);

// A hidden pointer bubble under `parent` at `at`: a light box with the localised text of `key`
// and a small arrow mark on the side given by `arrowDown` (below the text when true, else above).
engine::RectTransform& BuildGuidePointer(engine::GameObject& parent, const std::string& name, const std::string& key,
                                         engine::Vector2 at, bool arrowDown = true);
