/*
 * Carries a popup from opening to its result. The buttons and the match event all end in
 * Close(ResultType), which stores the result and hands removal to the manager; the manager calls
 * back into OnClose. Waiters poll the stored result.
 */
#include "client/System/Popup/PopupBase.h"

#include "client/System/Popup/PopupManager.h"
#include "platform/engine/OwnedSubscription.h"

// Copies the settings and the button handle only: result, blocker, match token and OnClosed start
// empty, so a clone inherits no outcome or subscription.
PopupBase::PopupBase(const PopupBase& o)
    : engine::Component(o),
      UseBackgroundDim(o.UseBackgroundDim),
      IsCloseAfterMatchSuccess(o.IsCloseAfterMatchSuccess),
      CloseButton(o.CloseButton) {}

void PopupBase::OnCreate() {
    if (engine::Button* close = CloseButton.Get()) {
        close->onClick.Clear();
        engine::Subscribe(close->onClick, *this, [this] { Close(); });
    }
}

void PopupBase::Close() {
    StopAllRoutines();
    Close(ResultType::Discard);
}

void PopupBase::Close(ResultType result) {
    // Stored before the removal, so OnClosed can already read Result().
    result_ = result;
    if (PopupManager* manager = PopupManager::Instance()) manager->RemovePopup(this);
    OnClosed = nullptr;
}

void PopupBase::OnOpen() {
    if (!IsCloseAfterMatchSuccess) return;
    matchToken_ = engine::Subscribe(MatchManagerEvents::OnMatchmakingSuccess, *this,
                                    [this](const CompletedMatchInfo& info) { OnMatchSuccess(info); });
}

void PopupBase::OnClose() {
    // The token is zeroed as it is handed over, so a repeated OnClose does not unsubscribe twice.
    if (matchToken_ != 0) MatchManagerEvents::OnMatchmakingSuccess.Unsubscribe(std::exchange(matchToken_, 0));
}

void PopupBase::OnMatchSuccess(const CompletedMatchInfo&) {
    StopAllRoutines();
    Close(ResultType::Discard);
}

tasks::Task<PopupBase::ResultType> PopupBase::WaitForResultAsync() {
    const engine::Ref<PopupBase> self(this);
    while (true) {
        PopupBase* popup = self.Get();
        if (popup == nullptr) co_return ResultType::Discard;  // destroyed while open
        if (popup->result_) co_return *popup->result_;
        co_await tasks::Yield();
    }
}

engine::Routine PopupBase::WaitForResultEnumerator() {
    // A popup destroyed while open ends the wait too.
    const engine::Ref<PopupBase> self(this);
    // Points into this coroutine's frame, which stays alive while the wait is suspended.
    const engine::Ref<PopupBase>* handle = &self;
    co_await engine::WaitUntil([handle] {
        const PopupBase* popup = handle->Get();
        return popup == nullptr || popup->result_.has_value();
    });
}
