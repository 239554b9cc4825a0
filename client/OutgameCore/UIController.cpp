/*
 * Keeps the process-wide page history and the screens of the current scene in step. A page change
 * lets the current screen close, waits for a cover if a transition is given, then exits the old
 * screen, activates the new one, hands it its entry's data and enters it. CurrentPos moves last,
 * so until then the old page still counts as current. At start a controller either re-binds the
 * history it finds or opens the root page as entry 0.
 */
#include "client/OutgameCore/UIController.h"

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"

// ---- screens ------------------------------------------------------------------------------------------

engine::Animator* ScreenBase::GetAnimator() {
    // The flag, not the pointer, marks the lookup as done, so a screen without an animator is
    // searched once and an animator added later is not picked up.
    if (!animatorLooked_) {
        animator_ = engine::Ref<engine::Animator>(GetGameObject().GetComponent<engine::Animator>());
        animatorLooked_ = true;
    }
    return animator_.Get();
}

void ScreenBase::Trigger(std::string_view name) {
    engine::Animator* animator = GetAnimator();
    if (animator != nullptr && animator->ContainsParam(name)) animator->SetTrigger(name);
}

// ---- controller -----------------------------------------------------------------------------------------

std::vector<UIController::ScreenClass>& UIController::ScreenClasses() {
    static std::vector<ScreenClass> classes;
    return classes;
}

void UIController::Append(ScreenBase* screen, std::shared_ptr<ScreenBase::Data> data) {
    auto entry = std::make_shared<History>();
    entry->screen = engine::Ref<ScreenBase>(screen);
    // typeid of the dereferenced pointer gives the dynamic class, which RestoreHistoricObjects
    // matches on once the instance itself is gone.
    entry->screenType = typeid(*screen);
    entry->data = std::move(data);
    histories.push_back(std::move(entry));
}

// Without a transition the action runs before this returns; with one it runs later, under the
// cover. The actions hold a raw controller pointer, so the reference is tested first and the
// action is dropped when the controller has gone meanwhile.
void UIController::Cover(ScreenTransition* transition, std::function<void()> action) {
    if (transition == nullptr) {
        action();
        return;
    }
    const engine::Ref<UIController> self(this);
    transition->Process([self, action = std::move(action)] {
        if (self.Get() != nullptr) action();
    });
}

void UIController::MoveToInternal(std::int32_t targetIndex) {
    // Checked before any event or exit, so a bad index leaves the current screen active and the
    // position unchanged.
    if (targetIndex < 0 || targetIndex >= static_cast<std::int32_t>(histories.size()))
        throw std::out_of_range("UIController is accessing invalid history range.");
    OnPageMoveProcessExecute.Invoke();
    if (SoundManager* sound = SoundManager::Exists() ? SoundManager::Instance() : nullptr) sound->StopAllLoopSounds(false);
    // The old screen exits before the new one enters because both entries may share one instance.
    // In the opposite order, opening a class on top of itself would end with its screen inactive.
    if (ScreenBase* current = CurrentScreen()) {
        current->OnExit();
        current->GetGameObject().SetActive(false);
    }
    History* target = Entry(targetIndex);
    if (ScreenBase* next = target->screen.Get()) {
        next->GetGameObject().SetActive(true);
        next->OnDataUpdated(target->data);
        next->OnEnter();
    }
    OnScreenChanged.Invoke();
    // The qualified call only stores the position; the virtual MoveTo would start another page
    // change. NewPage at position 1 of 4 entries cuts the list to 2, appends a third and arrives
    // here with 2.
    PageNavigator::MoveTo(targetIndex);
}

void UIController::MoveTo(std::int32_t targetIndex) { MoveTo(targetIndex, nullptr); }

void UIController::MoveTo(std::int32_t targetIndex, ScreenTransition* transition) {
    if (ScreenBase* current = CurrentScreen()) current->OnPreExit();
    Cover(transition, [this, targetIndex] { MoveToInternal(targetIndex); });
}

void UIController::RunOnExitCurrentPage() {
    if (ScreenBase* current = CurrentScreen()) current->OnExit();
}

// Tries the ancestors of the first live screen, then the tagged object, then a scan of the
// canvases. While LoadScreenObjects refills the emptied list, the first screen depends on the last
// two ways and later ones can follow its parent.
engine::Canvas* UIController::GetMainCanvas() const {
    for (const auto& r : ScreenBases)
        if (ScreenBase* s = r.Get()) {
            for (engine::GameObject* p = s->GetGameObject().Parent(); p != nullptr; p = p->Parent())
                if (auto* c = p->GetComponent<engine::Canvas>()) return c;
            break;
        }
    if (engine::GameObject* tagged = engine::Engine::Current().FindWithTag("MainCanvas"))
        return tagged->GetComponent<engine::Canvas>();
    for (engine::Canvas* c : engine::Engine::Current().FindObjectsOfType<engine::Canvas>())
        if (c->renderMode == engine::Canvas::RenderMode::ScreenSpaceCamera && c->worldCamera &&
            c->worldCamera->GetGameObject().Tag() == "MainCamera")
            return c;
    return nullptr;
}

ScreenBase* UIController::AddScreen(ScreenBase* screen) {
    if (screen == nullptr) return nullptr;
    if (engine::Canvas* canvas = GetMainCanvas()) {
        engine::GameObject& go = screen->GetGameObject();
        go.SetParent(&canvas->GetGameObject(), false);
        go.GetTransform().SetLocalScale({1, 1, 1});
        go.SetAsFirstSibling();
    }
    ScreenBases.emplace_back(screen);
    return screen;
}

void UIController::LoadScreenObjects() {
    ScreenBases.clear();
    engine::Resources& resources = GetEngine().GetResources();
    for (const ScreenClass& c : ScreenClasses()) {
        engine::GameObject* prefab = resources.LoadPrefab(c.path);
        if (prefab == nullptr) continue;
        prefab->SetActive(false);
        engine::GameObject& copy = GetEngine().Instantiate(*prefab);
        if (ScreenBase* screen = c.find(copy)) AddScreen(screen);
    }
    for (const auto& r : ScreenBases)
        if (ScreenBase* s = r.Get()) s->GetGameObject().SetActive(false);
}

void UIController::RestoreHistoricObjects() {
    LoadScreenObjects();
    for (auto& h : histories) {
        auto* entry = static_cast<History*>(h.get());
        // Entries whose screen is still alive keep it. The rest match by exact class, and one
        // without a match keeps an empty reference, which the page switch skips.
        if (entry->screen) continue;
        entry->screen.Reset();
        for (const auto& r : ScreenBases)
            if (ScreenBase* s = r.Get(); s != nullptr && std::type_index(typeid(*s)) == entry->screenType) {
                entry->screen = r;
                break;
            }
    }
}

void UIController::ReloadCurrentPage() {
    for (const auto& r : ScreenBases)
        if (ScreenBase* s = r.Get()) s->GetGameObject().SetActive(false);
    auto* page = static_cast<History*>(CurrentPage());
    if (page == nullptr) return;
    if (ScreenBase* s = page->screen.Get()) {
        s->GetGameObject().SetActive(true);
        s->OnDataUpdated(page->data);
        s->OnEnter();
    }
}

void UIController::OnStart() {
    instance_ = engine::Ref<UIController>(this);
    if (!histories.empty()) {
        RestoreHistoricObjects();
        ReloadCurrentPage();
        return;
    }
    LoadScreenObjects();
    ScreenBase* requested = RootPage.Get();
    if (requested == nullptr) return;
    ScreenBase* root = nullptr;
    for (const auto& r : ScreenBases)
        if (ScreenBase* s = r.Get(); s != nullptr && typeid(*s) == typeid(*requested)) {
            root = s;
            break;
        }
    if (root == nullptr) return;
    RootPage = engine::Ref<ScreenBase>(root);
    std::shared_ptr<ScreenBase::Data> data = root->ViewData() ? root->ViewData() : root->CreateRootViewData();
    // The root gets its data twice, here while inactive and again after activation, so an
    // OnDataUpdated override has to bear a repeated call with the same object.
    root->OnDataUpdated(data);
    Append(root, data);
    CurrentPos = 0;
    root->GetGameObject().SetActive(true);
    root->OnDataUpdated(data);
    root->OnEnter();
}

void UIController::OnDestroy() {
    // Another controller may already have taken the slot, and then it stays. The history is left
    // alone for the next controller to restore.
    if (instance_.Get() == this) instance_.Reset();
}
