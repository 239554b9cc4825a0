#pragma once
// Base of every popup. A popup is open from PopupManager::AddPopup until RemovePopup; it reports
// an outcome that callers can wait for, and by default closes itself when matchmaking succeeds.
// Pooled popups are reused: OnCreate runs the first time only, OnOpen and OnClose every time.
#include <functional>
#include <optional>

#include "client/System/Popup/MatchManagerEvents.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Routine.h"
#include "platform/tasks/Task.h"

class PopupBlocker;
class PopupManager;

class PopupBase : public engine::Component {
public:
    enum class ResultType { Discard = 0, Confirm = 1 };

    bool UseBackgroundDim = true;
    bool IsCloseAfterMatchSuccess = true;
    engine::Ref<engine::Button> CloseButton;
    // Called once when the popup is removed; cleared on close.
    std::function<void()> OnClosed;

    PopupBlocker* Blocker() const { return blocker_.Get(); }
    const std::optional<ResultType>& Result() const { return result_; }

    // Stops the popup's routines and closes with Discard.
    void Close();
    // Sets the result, has the manager remove the popup, then clears OnClosed. A popup that is
    // not open still gets its result and loses its OnClosed.
    void Close(ResultType result);
    void CleanupResult() { result_.reset(); }

    // Completes with the result: looks at once, then once per frame.
    tasks::Task<ResultType> WaitForResultAsync();
    // Ends in the first frame in which the popup has a result.
    engine::Routine WaitForResultEnumerator();

    virtual void OnOpen();
    virtual void OnClose();
    virtual void OnMatchSuccess(const CompletedMatchInfo& matchInfo);

protected:
    PopupBase() = default;
    PopupBase(const PopupBase& o);
    // The creation hook: the close button's listeners become one that closes with Discard.
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override { CloseButton = map.Remap(CloseButton); }

private:
    friend class PopupManager;
    engine::Ref<PopupBlocker> blocker_;
    std::optional<ResultType> result_;
    rk::EventToken matchToken_ = 0;
};
