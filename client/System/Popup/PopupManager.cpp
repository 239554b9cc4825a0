/*
 * Runs the list of open popups, the behaviour of the blocker, the common dialog and the toast, and
 * the prefabs they are cloned from. Popups enter through AddPopup, toasts through ShowToast, and
 * both append to activePopups_. Closing goes the other way: PopupBase::Close stores a result and
 * calls RemovePopup, which runs the callbacks, gives back the objects and drops the entry. Since
 * those callbacks may change the list, code here works on copied handles and searches again
 * instead of keeping iterators.
 */
#include "client/System/Popup/PopupManager.h"

#include <algorithm>
#include <stdexcept>

#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/SystemNoticePopup.h"
#include "client/System/Popup/UIArt.h"
#include "client/System/Strings.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"

// ---- the manager ---------------------------------------------------------------------------------

void PopupManager::AddPopup(PopupBase* popup) {
    // Checked before the blocker is fetched, so a failed push leaves no blocker covering the
    // screen.
    if (popup == nullptr) throw std::invalid_argument("popup");
    auto* blocker = InstancePool::Fetch<PopupBlocker>(PopupBlocker::ResourcePath, InstancePool::Category::Outgame,
                                                      &GetGameObject());
    if (blocker != nullptr) {
        blocker->SetPopup(popup);
        blocker->SetDimmed(popup->UseBackgroundDim);
        // The blocker goes above everything already open and the popup directly after it, so it
        // covers the earlier popups but not its own.
        blocker->GetGameObject().SetAsLastSibling();
    }
    engine::GameObject& object = popup->GetGameObject();
    object.SetParent(&GetGameObject(), false);
    if (blocker != nullptr)
        object.SetSiblingIndex(blocker->GetGameObject().GetSiblingIndex() + 1);
    else
        object.SetAsLastSibling();
    // A pooled popup still holds the result of its last use; left in place, it would end a new
    // wait at once.
    popup->CleanupResult();
    popup->OnOpen();
    activePopups_.push_back(PopupData{engine::Ref<PopupBlocker>(blocker), engine::Ref<PopupBase>(popup)});
    popup->blocker_ = engine::Ref<PopupBlocker>(blocker);
}

void PopupManager::RemovePopup(PopupBase* popup) {
    auto it = std::find_if(activePopups_.begin(), activePopups_.end(),
                           [popup](const PopupData& d) { return d.Popup.Get() == popup; });
    // The null test matters even after a match: an entry whose popup was destroyed yields null, so
    // a null argument would find that entry.
    if (it == activePopups_.end() || popup == nullptr) return;
    // Copied out of the entry, because a popup opened by OnClosed can make the vector reallocate
    // and leave the iterator dangling.
    const engine::Ref<PopupBlocker> blocker = it->Blocker;
    // OnClosed may open or close popups: the entry is found again afterwards.
    if (popup->OnClosed) {
        // Runs a copy, so a callback that reassigns the popup's OnClosed does not destroy the
        // function being executed.
        auto closed = popup->OnClosed;
        closed();
    }
    popup->OnClose();
    engine::GameObject& object = popup->GetGameObject();
    // Popups shown with useCachedInstance false do not belong to the pool, so they are detached
    // and destroyed instead of released.
    if (InstancePool::IsPoolInstance(&object)) {
        InstancePool::Release(&object);
    } else {
        object.SetParent(nullptr);
        engine::Destroy(&object);
    }
    // A toast's entry has an empty blocker handle, so nothing is released for it.
    if (PopupBlocker* b = blocker.Get()) InstancePool::Release(&b->GetGameObject());
    popup->blocker_.Reset();
    // A toast closed by other means than its fade is no longer the one shown.
    if (toastPopup_.Get() == popup) toastPopup_.Reset();
    auto again = std::find_if(activePopups_.begin(), activePopups_.end(),
                              [popup](const PopupData& d) { return d.Popup.Get() == popup; });
    if (again != activePopups_.end()) activePopups_.erase(again);
}

CommonPopup* PopupManager::ShowCommonPopup(std::optional<std::string> title, std::optional<std::string> caption,
                                           std::optional<std::string> confirmText, std::function<void()> confirmCallback,
                                           bool isActiveCloseButton, bool stacking) {
    // Closing comes before the fetch, so a pooled common popup that was open is back in the pool
    // and the new one is not closed with the rest.
    if (!stacking) CloseAll();
    CommonPopup* popup = ShowPopup<CommonPopup>();
    popup->SetTitle(title);
    popup->SetCaption(caption);
    popup->SetButtons(confirmText, std::move(confirmCallback), isActiveCloseButton);
    return popup;
}

CommonPopup* PopupManager::ShowCommonPopupTwoButton(std::optional<std::string> title, std::optional<std::string> caption,
                                                    std::optional<std::string> confirmText,
                                                    std::function<void()> confirmCallback,
                                                    std::optional<std::string> cancelText,
                                                    std::function<void()> cancelCallback, bool isActiveCloseButton) {
    // There is no stacking choice here: the two-button form opens on top of whatever is open.
    CommonPopup* popup = ShowPopup<CommonPopup>();
    popup->SetTitle(title);
    popup->SetCaption(caption);
    popup->SetButtons(confirmText, std::move(confirmCallback), cancelText, std::move(cancelCallback), isActiveCloseButton);
    return popup;
}

SystemNoticePopup* PopupManager::ShowToast(const std::string& message, float duration) {
    if (SystemNoticePopup* old = toastPopup_.Get()) RemovePopup(old);
    // RemovePopup clears the handle only if it finds an entry; this covers a toast that was
    // destroyed or had none.
    toastPopup_.Reset();
    auto* toast = InstancePool::Fetch<SystemNoticePopup>(SystemNoticePopup::ResourcePath, InstancePool::Category::Outgame,
                                                         &GetGameObject());
    if (toast == nullptr) throw std::invalid_argument("popup");
    toastPopup_ = engine::Ref<SystemNoticePopup>(toast);
    // Set before OnOpen, which starts the fade that reads the duration.
    toast->SetMessage(message, duration);
    toast->GetGameObject().SetAsLastSibling();
    toast->OnOpen();
    // Toasts bypass AddPopup and get no blocker, so the popups and screens below still take taps.
    activePopups_.push_back(PopupData{{}, engine::Ref<PopupBase>(toast)});
    return toast;
}

void PopupManager::CloseLast() {
    if (activePopups_.empty()) return;
    // A live popup leaves through Close, so anyone waiting on it gets Discard and its callbacks
    // run.
    if (PopupBase* top = activePopups_.back().Popup.Get())
        top->Close();
    else
        activePopups_.pop_back();  // destroyed behind the manager's back
}

void PopupManager::CloseAll() {
    // Each Close erases from activePopups_, so the loop walks a copy. The copy holds weak handles
    // because closing one popup may destroy another further along.
    std::vector<engine::Ref<PopupBase>> open;
    open.reserve(activePopups_.size());
    for (const PopupData& d : activePopups_) open.push_back(d.Popup);
    for (const engine::Ref<PopupBase>& p : open)
        if (PopupBase* popup = p.Get()) popup->Close();
    // Entries of popups destroyed behind the manager's back.
    std::erase_if(activePopups_, [](const PopupData& d) { return !d.Popup; });
}

// ---- blocker ---------------------------------------------------------------------------------------

void PopupBlocker::OnPointerClick(engine::PointerEventData&) {
    PopupBase* popup = popup_.Get();
    if (popup == nullptr) return;
    for (auto* handler : popup->GetGameObject().GetComponentsInChildren<BackButtonOverrideHandler>()) {
        // Only the first enabled handler is tried, and the click ends there whatever Invoke
        // returns. Invoke still refuses unless that handler is on top of the back-button stack, so
        // a tap cannot press a button that the back key could not.
        if (!handler->IsActiveAndEnabled()) continue;
        handler->Invoke();
        return;
    }
}

// ---- common popup --------------------------------------------------------------------------------

void CommonPopup::OnCloned(const engine::CloneMap& map) {
    // twoButtonsParent_ is absent from these lists because OnCreate derives it from
    // TwoConfirmButton.
    PopupBase::OnCloned(map);
    for (auto* r : {&TitleText, &CaptionText, &OneConfirmText, &TwoConfirmText, &TwoCancelText}) *r = map.Remap(*r);
    for (auto* r : {&OneConfirmButton, &TwoConfirmButton, &TwoCancelButton}) *r = map.Remap(*r);
}

void CommonPopup::OnCreate() {
    PopupBase::OnCreate();
    // Switching the shared parent shows or hides both buttons of the two-button form in one step.
    if (engine::Button* two = TwoConfirmButton.Get())
        if (engine::GameObject* parent = two->GetGameObject().Parent()) twoButtonsParent_ = engine::Ref<engine::GameObject>(parent);
    // The listeners are added once per instance and stay. SetButtons only swaps the callbacks they
    // read, so reuse from the pool does not pile up listeners.
    if (engine::Button* b = OneConfirmButton.Get()) engine::Subscribe(b->onClick, *this, [this] { Confirm(); });
    if (engine::Button* b = TwoConfirmButton.Get()) engine::Subscribe(b->onClick, *this, [this] { Confirm(); });
    if (engine::Button* b = TwoCancelButton.Get()) engine::Subscribe(b->onClick, *this, [this] { Cancel(); });
}

void CommonPopup::Confirm() {
    // Copied before Close, which returns this popup to the pool. If the callback opens another
    // common popup, it may get this same instance, and SetButtons then overwrites confirmCallback_
    // while the copy is still running.
    auto callback = confirmCallback_;
    Close();
    if (callback) callback();
}

// Reached from TwoCancelButton alone. The close button, the back key and a found match close the
// dialog without running the cancel callback.
void CommonPopup::Cancel() {
    auto callback = cancelCallback_;
    Close();
    if (callback) callback();
}

void CommonPopup::SetLabel(engine::Text* label, const std::optional<std::string>& value) {
    if (label == nullptr) return;
    // A missing value and an empty string both hide the label; its old text stays on the hidden
    // object until the next visible value replaces it.
    const bool visible = value && !value->empty();
    label->GetGameObject().SetActive(visible);
    if (visible) label->SetText(*value);
}

void CommonPopup::ShowCloseButton(bool visible) {
    // The prefab puts the back-button handler on this same object, so hiding the button also stops
    // the back key and blocker taps from closing the dialog.
    if (engine::Button* close = CloseButton.Get()) close->GetGameObject().SetActive(visible);
}

void CommonPopup::SetButtons(const std::optional<std::string>& okText, std::function<void()> okCallback,
                             bool isActiveCloseButton) {
    if (engine::Text* t = OneConfirmText.Get()) t->SetText(okText ? *okText : Strings::Get("ButtonOK"));
    confirmCallback_ = std::move(okCallback);
    // Drops the callback that an earlier two-button use of this pooled instance may have left,
    // along with whatever it captured.
    cancelCallback_ = nullptr;
    ShowCloseButton(isActiveCloseButton);
    if (engine::Button* b = OneConfirmButton.Get()) b->GetGameObject().SetActive(true);
    if (engine::GameObject* two = twoButtonsParent_.Get()) two->SetActive(false);
}

void CommonPopup::SetButtons(const std::optional<std::string>& okText, std::function<void()> okCallback,
                             const std::optional<std::string>& cancelText, std::function<void()> cancelCallback,
                             bool isActiveCloseButton) {
    if (engine::Text* t = TwoConfirmText.Get()) t->SetText(okText ? *okText : Strings::Get("ButtonOK"));
    if (engine::Text* t = TwoCancelText.Get()) t->SetText(cancelText ? *cancelText : Strings::Get("ButtonCancel"));
    confirmCallback_ = std::move(okCallback);
    cancelCallback_ = std::move(cancelCallback);
    ShowCloseButton(isActiveCloseButton);
    // Both forms are switched on every call, since a reused popup still shows the form it had
    // last.
    if (engine::Button* b = OneConfirmButton.Get()) b->GetGameObject().SetActive(false);
    if (engine::GameObject* two = twoButtonsParent_.Get()) two->SetActive(true);
}

// ---- toast -------------------------------------------------------------------------------------

void SystemNoticePopup::SetMessage(const std::string& message, float duration) {
    if (engine::Text* t = MessageText.Get()) t->SetText(message);
    duration_ = duration;
}

// Does not call the base OnOpen, so a toast does not listen for a found match. Stopping first ends
// any fade still running on this instance.
void SystemNoticePopup::OnOpen() {
    StopAllRoutines();
    StartRoutine(Fade(), "fade");
}

engine::Routine SystemNoticePopup::Fade() {
    auto clamp01 = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
    double elapsed = 0;
    // A duration of 0 gives one pass at alpha 0, and a negative one skips the loop and closes
    // straight away.
    while (elapsed <= duration_) {
        // The first factor rises over FadeTime, the second falls over the last FadeTime. With a
        // duration of 2, alpha is 0 at elapsed 0 and again at 2. When the duration is under twice
        // FadeTime the ramps overlap and full opacity is never reached: with the two equal, the
        // midpoint gives 0.5 * 0.5 = 0.25.
        const float alpha = clamp01(elapsed / FadeTime) * clamp01((duration_ - elapsed) / FadeTime);
        if (engine::CanvasGroup* group = AlphaGroup.Get()) group->SetAlpha(alpha);
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
    // Clears only the manager's handle to the toast; the list entry goes with the Close that
    // follows.
    if (PopupManager* manager = PopupManager::Instance()) manager->RemoveToast();
    // The overload with a result is used because Close() would first stop all routines, including
    // this one.
    Close(ResultType::Discard);
}

// ---- prefabs ----------------------------------------------------------------------------------------

// Laid out for the popup canvas's reference size (1280 x 720, scaled to the window's height like
// the screens and the HUD): a framed dialog in the middle, a toast in the upper third.
void RegisterPopup() {
    using uiart::Anchored;
    using uiart::Inset;
    engine::RegisterPrefab(PopupManager::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect();
        root.AddComponent<engine::Canvas>().sortingOrder = 30000;  // above the screens, under the input blocker
        auto& scaler = root.AddComponent<engine::CanvasScaler>();
        scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = uiart::ReferenceResolution;
        // A match of 1 scales by height alone: a window 1080 high gives 1080 / 720 = 1.5, so the
        // 840 x 400 dialog covers 1260 x 600 pixels whatever the window's width.
        scaler.matchWidthOrHeight = 1;
        root.AddComponent<engine::GraphicRaycaster>();
        root.AddComponent<PopupManager>();
    });
    engine::RegisterPrefab(PopupBlocker::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().StretchToParent();
        // This picture is what receives the taps; its colour is set by SetDimmed each time the
        // blocker is used.
        auto& image = uiart::Picture(root, uiart::White);
        root.AddComponent<PopupBlocker>().Image = engine::Ref<engine::Image>(&image);
    });
    engine::RegisterPrefab(CommonPopup::ResourcePath, [](engine::GameObject& root) {
        engine::RectTransform& rect = root.MakeRect();
        rect.SetSizeDelta({840, 400});
        uiart::Picture(root, uiart::Frame);  // takes the taps on the dialog itself
        auto& popup = root.AddComponent<CommonPopup>();
        popup.TitleText = engine::Ref<engine::Text>(&uiart::Label(Anchored(root, "Title", {0.5f, 1}, {0, -24}, {680, 56}), 32));
        popup.CaptionText = engine::Ref<engine::Text>(&uiart::Label(Inset(root, "Caption", 40, 120, 40, 92), 24));
        popup.OneConfirmButton = engine::Ref<engine::Button>(&uiart::TextButton(
            Anchored(root, "OneConfirmButton", {0.5f, 0}, {0, 32}, {280, 72}), uiart::ConfirmButton, popup.OneConfirmText));
        // Has the same anchor, offset and height as OneConfirmButton, so the two forms share one
        // place and SetButtons must keep one of them hidden.
        engine::GameObject& two = Anchored(root, "TwoButtons", {0.5f, 0}, {0, 32}, {640, 72});
        popup.TwoCancelButton = engine::Ref<engine::Button>(&uiart::TextButton(
            Anchored(two, "TwoCancelButton", {0, 0.5f}, {20, 0}, {280, 72}), uiart::CancelButton, popup.TwoCancelText));
        popup.TwoConfirmButton = engine::Ref<engine::Button>(&uiart::TextButton(
            Anchored(two, "TwoConfirmButton", {1, 0.5f}, {-20, 0}, {280, 72}), uiart::ConfirmButton, popup.TwoConfirmText));
        engine::GameObject& closeObject = Anchored(root, "CloseButton", {1, 1}, {-16, -16}, {56, 56});
        auto& closeImage = uiart::Picture(closeObject, uiart::Close);
        auto& close = closeObject.AddComponent<engine::Button>();
        close.targetGraphic = engine::Ref<engine::Graphic>(&closeImage);
        // Its Button is left unset, so it looks for one on its own object; it therefore has to sit
        // on the object that carries the close button.
        closeObject.AddComponent<BackButtonOverrideHandler>();
        popup.CloseButton = engine::Ref<engine::Button>(&close);
    });
    engine::RegisterPrefab(SystemNoticePopup::ResourcePath, [](engine::GameObject& root) {
        engine::RectTransform& rect = root.MakeRect();
        rect.SetSizeDelta({760, 72});
        rect.SetAnchoredPosition({0, 180});
        // Taps go through a toast: neither its frame nor its text takes them.
        uiart::Picture(root, uiart::Frame).SetRaycastTarget(false);
        auto& toast = root.AddComponent<SystemNoticePopup>();
        toast.IsCloseAfterMatchSuccess = false;
        // Fade writes its alpha to this group, which fades the frame and the text together.
        toast.AlphaGroup = engine::Ref<engine::CanvasGroup>(&root.AddComponent<engine::CanvasGroup>());
        toast.MessageText = engine::Ref<engine::Text>(&uiart::Label(Inset(root, "Message", 24, 6, 24, 6), 24));
    });
}
