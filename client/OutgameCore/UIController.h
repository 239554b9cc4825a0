#pragma once
// Full-screen pages and their history. Every page is a ScreenBase; a scene with pages holds one
// UIController, which makes one instance of every registered screen class when it starts and
// shows one at a time. Opening a page appends a history entry (screen plus that entry's own view
// data); going back moves the position and keeps the forward entries. The history is
// process-wide: a controller of a later scene re-binds the entries to its own screen instances
// and shows the page that was current, with its data. Main thread only.
//
// Screen classes register with their resource paths before the controller starts
// (UIController::RegisterScreen<LobbyScreen>()); their prefabs are built-in resources.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "client/OutgameCore/ScreenTransition.h"
#include "platform/base/Event.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Canvas.h"

class ScreenBase : public engine::Component {
public:
    struct Data {
        virtual ~Data() = default;
    };

    virtual void OnDataUpdated(std::shared_ptr<Data> data) { viewData_ = std::move(data); }
    // Fires "Show" on the screen's animator.
    virtual void OnEnter() { Trigger("Show"); }
    // Before a covering transition starts: fires "Close".
    virtual void OnPreExit() { Trigger("Close"); }
    virtual void OnExit() {}

    const std::shared_ptr<Data>& ViewData() const { return viewData_; }
    void SetViewData(std::shared_ptr<Data> data) { OnDataUpdated(std::move(data)); }
    // The view data as T, made when the screen has none; data of another type throws
    // std::bad_cast.
    template <typename T>
    std::shared_ptr<T> GetViewData() {
        if (!viewData_) viewData_ = std::make_shared<T>();
        auto typed = std::dynamic_pointer_cast<T>(viewData_);
        if (!typed) throw std::bad_cast();
        return typed;
    }
    // The data a root page starts with when it has none (a screen may declare its own).
    virtual std::shared_ptr<Data> CreateRootViewData() { return std::make_shared<Data>(); }
    engine::Animator* GetAnimator();

protected:
    ScreenBase() = default;
    ScreenBase(const ScreenBase& o) : engine::Component(o) {}

private:
    // Asks the current controller, so a swapped or destroyed controller is never consulted.
    void Trigger(std::string_view name);
    std::shared_ptr<Data> viewData_;
    engine::Ref<engine::Animator> animator_;
    bool animatorLooked_ = false;
};

// The generic history: per page type T one process-wide list of entries and a position.
template <typename T>
class PageNavigator : public engine::Component {
public:
    struct History {
        virtual ~History() = default;
    };

    static inline std::int32_t CurrentPos = -1;
    static inline std::vector<std::shared_ptr<History>> histories;

    static History* CurrentPage() {
        return CurrentPos < 0 || CurrentPos >= static_cast<std::int32_t>(histories.size()) ? nullptr : histories[CurrentPos].get();
    }
    static History* PreviousPage() {
        if (CurrentPos <= 0 || CurrentPos - 1 >= static_cast<std::int32_t>(histories.size())) return nullptr;
        return histories[CurrentPos - 1].get();
    }
    static History* NextPage() {
        if (CurrentPos + 1 < 0 || CurrentPos + 1 >= static_cast<std::int32_t>(histories.size())) return nullptr;
        return histories[CurrentPos + 1].get();
    }
    // Keeps at most pos + 1 entries; the position moves back to pos when it was beyond.
    static void ClearAfter(std::int32_t pos) {
        const std::size_t keep = pos + 1 < 0 ? 0 : static_cast<std::size_t>(pos + 1);
        if (histories.size() > keep) histories.resize(keep);
        if (pos < CurrentPos) CurrentPos = pos;
    }
    static void Clear() { ClearAfter(0); }

    virtual void New() {}
    virtual void MoveTo(std::int32_t targetIndex) { CurrentPos = targetIndex; }
    void MoveNext() { MoveTo(CurrentPos + 1); }
    void MovePrevious() { MoveTo(CurrentPos - 1); }
    void GotoRoot() { MoveTo(0); }
};

class UIController : public PageNavigator<ScreenBase> {
public:
    struct History : PageNavigator<ScreenBase>::History {
        engine::Ref<ScreenBase> screen;
        std::type_index screenType = typeid(void);
        std::shared_ptr<ScreenBase::Data> data;
    };

    static UIController* Instance() { return instance_.Get(); }

    // A screen class the controllers create; its prefab lies at T::ResourcePath.
    template <typename T>
    static void RegisterScreen() {
        for (const auto& c : ScreenClasses())
            if (c.type == typeid(T)) return;
        ScreenClasses().push_back({typeid(T), std::string(T::ResourcePath),
                                   [](engine::GameObject& go) -> ScreenBase* { return go.GetComponent<T>(); }});
    }
    static void UnregisterScreens() { ScreenClasses().clear(); }

    engine::Ref<ScreenBase> RootPage;  // the screen shown first; its class picks the instance
    std::vector<engine::Ref<ScreenBase>> ScreenBases;
    rk::Event<> OnScreenChanged;
    rk::Event<> OnPageMoveProcessExecute;

    template <typename T>
    T* GetScreen() const {
        for (const auto& r : ScreenBases)
            if (auto* t = dynamic_cast<T*>(r.Get())) return t;
        return nullptr;
    }

    template <typename S, typename D = typename S::Data>
    void NewPage(std::shared_ptr<D> viewData = {}, std::function<void(S*)> callback = {}, ScreenTransition* transition = nullptr) {
        S* screen = RequireScreen<S>();
        if (ScreenBase* current = CurrentScreen()) current->OnPreExit();
        Cover(transition, [this, screen, viewData, callback] {
            ClearAfter(CurrentPos);
            Append(screen, viewData ? std::shared_ptr<ScreenBase::Data>(viewData) : std::make_shared<D>());
            MoveToInternal(CurrentPos + 1);
            if (callback) callback(dynamic_cast<S*>(CurrentScreen()));
        });
    }

    template <typename S, typename D = typename S::Data>
    void SwitchCurrentPage(std::shared_ptr<D> viewData = {}, std::function<void(S*)> callback = {},
                           ScreenTransition* transition = nullptr) {
        S* screen = RequireScreen<S>();
        Cover(transition, [this, screen, viewData, callback] {
            MoveTo(CurrentPos - 1);
            ClearAfter(CurrentPos);
            Append(screen, viewData ? std::shared_ptr<ScreenBase::Data>(viewData) : std::make_shared<D>());
            MoveToInternal(CurrentPos + 1);
            if (callback) callback(dynamic_cast<S*>(CurrentScreen()));
        });
    }

    // Pre-exit of the current screen, then the page switch.
    void MoveTo(std::int32_t targetIndex) override;
    // The same, the switch at the covered midpoint of the transition when there is one.
    void MoveTo(std::int32_t targetIndex, ScreenTransition* transition);
    void MovePrevious(ScreenTransition* transition = nullptr) { MoveTo(CurrentPos - 1, transition); }

    template <typename T>
    static std::int32_t FindScreenFromHistory() {
        for (std::int32_t i = std::min<std::int32_t>(CurrentPos, static_cast<std::int32_t>(histories.size()) - 1); i >= 0; --i)
            if (dynamic_cast<T*>(Entry(i)->screen.Get())) return i;
        return -1;
    }
    template <typename T>
    static T* GetScreenFromHistory() {
        const std::int32_t i = FindScreenFromHistory<T>();
        return i < 0 ? nullptr : dynamic_cast<T*>(Entry(i)->screen.Get());
    }
    template <typename T>
    void BackToTargetScreen() { MoveTo(FindScreenFromHistory<T>()); }
    template <typename T>
    static std::shared_ptr<T> GetViewDataInHistory(std::int32_t pos) {
        if (pos < 0 || pos >= static_cast<std::int32_t>(histories.size())) throw std::out_of_range("pos");
        const auto& data = Entry(pos)->data;
        if (!data) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(data);
        if (!typed) throw std::bad_cast();
        return typed;
    }
    template <typename T>
    static void ChangeViewDataInHistory(std::int32_t pos, std::shared_ptr<T> viewData) {
        if (pos < 0 || pos >= static_cast<std::int32_t>(histories.size()))
            throw std::out_of_range("ChangeViewDataInHistory<T>(int pos, T viewData): `pos` is out of range.");
        Entry(pos)->data = std::move(viewData);
    }
    static History* Entry(std::int32_t pos) { return static_cast<History*>(histories[pos].get()); }

    void RunOnExitCurrentPage();
    ScreenBase* AddScreen(ScreenBase* screen);
    engine::Canvas* GetMainCanvas() const;
    void LoadScreenObjects();
    void RestoreHistoricObjects();
    void ReloadCurrentPage();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    struct ScreenClass {
        std::type_index type;
        std::string path;
        ScreenBase* (*find)(engine::GameObject&);
    };
    static std::vector<ScreenClass>& ScreenClasses();
    static ScreenBase* CurrentScreen() {
        auto* page = static_cast<History*>(CurrentPage());
        return page ? page->screen.Get() : nullptr;
    }
    template <typename S>
    S* RequireScreen() const {
        S* s = GetScreen<S>();
        if (s == nullptr) throw std::logic_error(std::string("no screen of the requested class: ") + typeid(S).name());
        return s;
    }
    static void Append(ScreenBase* screen, std::shared_ptr<ScreenBase::Data> data);
    void Cover(ScreenTransition* transition, std::function<void()> action);
    void MoveToInternal(std::int32_t targetIndex);
    static inline engine::Ref<UIController> instance_;
};
