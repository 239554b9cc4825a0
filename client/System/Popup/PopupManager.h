#pragma once
// Every dialog box above the screens: typed popups, the shared confirm dialog (CommonPopup) and
// short self-fading notices (toasts, SystemNoticePopup). The open popups form a stack in opening
// order; each ordinary popup draws just above its own blocker. Every popup, blocker and toast is
// a child of the manager's object, so popups stay open across scene changes. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/Popup/PopupBlocker.h"

class CommonPopup;
class SystemNoticePopup;

class PopupManager : public SuperObject::Behaviour<PopupManager> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/System/PopupManager";

    struct PopupData {
        engine::Ref<PopupBlocker> Blocker;  // empty for a toast
        engine::Ref<PopupBase> Popup;
    };

    // Shows a popup of class T (its resource path from its ResourcePath constant): pooled
    // (category Outgame) by default, else a fresh unpooled copy. A missing resource yields no
    // popup and the push fails (std::invalid_argument naming "popup").
    template <typename T>
    T* ShowPopup(bool useCachedInstance = true) {
        const auto path = PathAttribute::GetPath<T>();
        T* popup = nullptr;
        if (path) {
            popup = useCachedInstance ? InstancePool::Fetch<T>(*path, InstancePool::Category::Outgame, &GetGameObject())
                                      : InstancePool::FetchUnmanaged<T>(*path, &GetGameObject());
        }
        AddPopup(popup);
        return popup;
    }

    CommonPopup* ShowCommonPopup(std::optional<std::string> title = {}, std::optional<std::string> caption = {},
                                 std::optional<std::string> confirmText = {}, std::function<void()> confirmCallback = {},
                                 bool isActiveCloseButton = true, bool stacking = true);
    CommonPopup* ShowCommonPopupTwoButton(std::optional<std::string> title = {}, std::optional<std::string> caption = {},
                                          std::optional<std::string> confirmText = {},
                                          std::function<void()> confirmCallback = {},
                                          std::optional<std::string> cancelText = {},
                                          std::function<void()> cancelCallback = {}, bool isActiveCloseButton = true);
    // A toast replaces the one shown (at once, without fading out); toasts are not queued.
    SystemNoticePopup* ShowToast(const std::string& message, float duration = 2);

    // Closes every open popup that is a T, from the top down.
    template <typename T>
    void Close() {
        for (std::size_t i = activePopups_.size(); i-- > 0;) {
            if (i >= activePopups_.size()) continue;
            if (auto* popup = dynamic_cast<T*>(activePopups_[i].Popup.Get())) popup->Close();
        }
    }
    // Closes the top popup (a toast too).
    void CloseLast();
    // Closes the popups that were open when it began, bottom first. Popups that the OnClosed of
    // a closing popup opens stay open.
    void CloseAll();
    std::size_t ActivePopupCount() const { return activePopups_.size(); }
    const std::vector<PopupData>& ActivePopups() const { return activePopups_; }
    SystemNoticePopup* ToastPopup() const { return toastPopup_.Get(); }

    // Pushes a popup: blocker, placement, OnOpen, then the stack entry and the popup's blocker.
    void AddPopup(PopupBase* popup);
    // Removes the popup's entry (nothing when it has none): OnClosed, OnClose, back to the pool
    // (or destroyed), the blocker back to the pool.
    void RemovePopup(PopupBase* popup);
    void RemoveToast() { toastPopup_.Reset(); }

private:
    std::vector<PopupData> activePopups_;
    engine::Ref<SystemNoticePopup> toastPopup_;
};

// Registers the popup prefabs ("Prefabs/System/PopupManager", "Prefabs/System/PopupBlocker",
// "Prefabs/UI/Popup/CommonPopup", "Prefabs/UI/Popup/SystemNoticePopup"). Call once at start-up.
void RegisterPopup();
