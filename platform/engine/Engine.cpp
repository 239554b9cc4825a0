/*
 * Runs a world of objects frame by frame and carries out their creation, copying, activation and
 * destruction. Step drives the frame; RefreshActive brings components in and out of the three
 * update lists, where each component knows its entries by slot number. Hooks may call back into
 * these operations, so walks use copied references and look at the state again after a call.
 * Destruction moves memory to graveyards, and the outermost BusyScope closes the gaps in the lists
 * and frees it. CallHook logs what a hook throws, so the frame goes on.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StoredSettings.h"
#include "platform/tasks/Scheduler.h"

namespace engine {

namespace {
// The engine behind Current and the Time functions. Constructing an engine makes it current, and
// Step makes its own engine current for the length of the frame, so several can exist side by
// side.
Engine* gCurrent = nullptr;
// Absorbs rounding in the accumulator: a sum that falls a hair short of a whole fixed step still
// counts as one.
constexpr double kFixedEpsilon = 1e-9;

// The lists RefreshActive walks (an object's components, then its children), kept between calls
// so that switching objects on and off allocates nothing once the lists are long enough. One
// pair per nested call: the walk recurses into the children, and a hook it runs may switch other
// objects (any engine, main thread only). The pool is never destroyed: an engine that a static
// object owns is destroyed at exit, after the statics made later than it, and its last
// destructions still switch objects off.
struct RefreshLists {
    std::vector<Ref<Component>> components;
    std::vector<Ref<GameObject>> children;
    void clear() {
        components.clear();
        children.clear();
    }
};
rk::KeptPool<RefreshLists>& Refreshing() {
    static auto* pool = new rk::KeptPool<RefreshLists>();
    return *pool;
}
}  // namespace

// Until the count is back at zero, emptied entries and dead objects stay where they are, so the
// indices and raw pointers of an outer walk remain valid. The outermost scope then does the
// tidying for the scopes nested in it.
Engine::BusyScope::~BusyScope() {
    if (--e_.busy_ == 0) {
        e_.CompactLists();
        e_.FreeGraveyard();
    }
}

Engine::Engine() : previous_(gCurrent) {
    gCurrent = this;
    shaderGlobals_ = std::make_unique<ShaderGlobals>();
    // The persistent scene exists from the start; so does an empty untitled active scene.
    auto persistent = std::make_unique<SceneData>();
    persistent->id = nextSceneId_++;
    persistent->name = "DontDestroyOnLoad";
    persistent->loaded = true;
    persistent->persistent = true;
    // This must be the first entry: AllRoots and DontDestroyOnLoad take index 0 of sceneData_ for
    // the persistent scene.
    sceneData_.push_back(std::move(persistent));
    auto untitled = std::make_unique<SceneData>();
    untitled->id = nextSceneId_++;
    untitled->loaded = true;
    activeScene_ = untitled->id;
    sceneData_.push_back(std::move(untitled));

    scenes_ = std::make_unique<SceneManager>(*this);
    resources_ = std::make_unique<Resources>(*this);
    device_ = std::make_unique<Device>();
    settings_ = std::make_unique<StoredSettings>();
    input_ = std::make_unique<Input>(*this);
    audio_ = std::make_unique<AudioSystem>();
    LayoutRebuilder::InstallFrameRebuild(*this);
}

// Destroys the objects while input, resources and the other parts their hooks may use still exist,
// and lets go of input and resources only after the graveyards are freed.
Engine::~Engine() {
    shuttingDown_ = true;
    {
        BusyScope busy(*this);
        // Scene objects first (their hooks may still look at templates), then templates.
        for (GameObject* root : AllRoots()) DestroyObjectNow(*root);
        // Left over are templates, which no scene lists, and roots of scenes that are not loaded.
        // Roots are enough, since each takes its subtree along. They are gathered first because
        // DestroyObjectNow reorders objects_; the open BusyScope keeps the pointers readable.
        std::vector<GameObject*> rest;
        for (auto& o : objects_)
            if (!o->parent_) rest.push_back(o.get());
        for (GameObject* o : rest) DestroyObjectNow(*o);
    }
    FreeGraveyard();
    input_.reset();
    resources_.reset();
    // If another engine has become current since, that one stays current.
    if (gCurrent == this) gCurrent = previous_;
}

// Throws instead of returning null, so callers need no check; code that may run without an engine
// asks CurrentOrNull.
Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}
Engine* Engine::CurrentOrNull() { return gCurrent; }

// ---- clocks -----------------------------------------------------------------------------------

void Engine::SetTimeScale(double scale) {
    // The negated test refuses NaN as well, which a plain `scale < 0` would let through. Zero is
    // allowed: scaled time stands still while unscaled time goes on.
    if (!(scale >= 0)) throw std::invalid_argument("time scale must not be negative");
    clock_.timeScale = scale;
}

void Engine::SetFixedDeltaTime(double seconds) {
    // Step spends the accumulator in portions of this size. A portion of zero would use nothing up
    // and run into the step cap on each frame.
    if (!(seconds > 0)) throw std::invalid_argument("fixed delta time must be positive");
    clock_.fixedDeltaTime = seconds;
}

namespace Time {
// These functions read the current engine and throw std::logic_error when there is none. Inside
// Step they follow the engine being stepped.
double DeltaTime() { return Engine::Current().DeltaTime(); }
double UnscaledDeltaTime() { return Engine::Current().GetClock().unscaledDeltaTime; }
double GameTime() { return Engine::Current().GetClock().time; }
double UnscaledTime() { return Engine::Current().GetClock().unscaledTime; }
double TimeScale() { return Engine::Current().GetClock().timeScale; }
void SetTimeScale(double scale) { Engine::Current().SetTimeScale(scale); }
double FixedDeltaTime() { return Engine::Current().GetClock().fixedDeltaTime; }
std::uint64_t FrameCount() { return Engine::Current().GetClock().frameCount; }
}  // namespace Time

// ---- frame loop ---------------------------------------------------------------------------------

void Engine::Step(double dt) {
    // A hook that stepped its own engine would advance the clocks and run the lists in the middle
    // of a walk. Stepping another engine from a hook is possible, as gCurrent is saved and put
    // back.
    if (inStep_) throw std::logic_error("Engine::Step called from inside a frame");
    // A negative step becomes a frame in which no time passes, so the clocks do not run backwards.
    if (dt < 0) dt = 0;
    BusyScope busy(*this);
    inStep_ = true;
    Engine* previous = gCurrent;
    gCurrent = this;

    clock_.unscaledDeltaTime = dt;
    // The scale is read once, so a change made by a hook counts from the next frame. With dt 0.05
    // and scale 0.5, time advances by 0.025 and unscaledTime by 0.05.
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.unscaledTime += dt;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;
    routineClock_ = {clock_.time, clock_.unscaledTime, clock_.frameCount};

    // Scene loads come before the first pass of starts, so components enabled by a load get
    // OnStart in this same frame.
    Guarded("scene loads", [this] { scenes_->ProcessPending(); });
    Guarded("frameStarted", [this] { frameStarted.Invoke(); });
    RunPendingStarts();

    // Scaled time is saved up and spent in whole fixed steps; the rest waits for later frames.
    // With a fixed step of 0.02 and frames of 0.05, the first frame runs two steps and keeps 0.01,
    // the second has 0.06 and runs three, if the cap allows as many.
    fixedAccumulator_ += clock_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + kFixedEpsilon >= clock_.fixedDeltaTime) {
        if (steps++ >= maxFixedStepsPerFrame_) {
            // Drop what does not fit, at once: a frame of hours must not loop over every step.
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= clock_.fixedDeltaTime;
        clock_.fixedTime += clock_.fixedDeltaTime;
        clock_.inFixedStep = true;
        RunList(fixedUpdaters_, &Component::fixedSlot_, Component::kFixedHook, &Component::OnFixedUpdate, "OnFixedUpdate");
        clock_.inFixedStep = false;
    }
    // A step let through by the epsilon can leave the accumulator slightly below zero.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // Components enabled during the fixed steps are started here, in time for this frame's
    // OnUpdate. Those enabled from OnUpdate onwards wait for the next frame's first pass.
    RunPendingStarts();
    RunList(updaters_, &Component::updateSlot_, Component::kUpdateHook, &Component::OnUpdate, "OnUpdate");
    // Routines and tasks run between the two update passes, so OnLateUpdate sees what they changed
    // in this frame.
    routines_.StepFrame();
    Guarded("tasks", [&] { tasks::Scheduler::Main().Tick(clock_.deltaTime, dt); });
    RunList(lateUpdaters_, &Component::lateSlot_, Component::kLateHook, &Component::OnLateUpdate, "OnLateUpdate");
    Guarded("beforeRender", [this] { beforeRender.Invoke(); });
    routines_.StepEndOfFrame();
    // Objects given to Destroy during the frame exist up to this point, so late updates,
    // beforeRender listeners and end-of-frame routines can still reach them.
    RunDeferredDestroys();
    // A quit asked for by a hook is held back until the frame's updates and destructions are done.
    if (quitRequested_) DeliverQuit();

    inStep_ = false;
    // When no engine was current before the frame, this one remains current.
    gCurrent = previous ? previous : this;
}

// Runs frames until a quit is requested or maxFrames are done (0: no limit) and returns how many
// ran. Unless a backend paces the frames itself, the loop sleeps to the target rate, or to 60 a
// second when none is set.
std::uint64_t Engine::RunRealtime(std::uint64_t maxFrames) {
    using clock = std::chrono::steady_clock;
    std::uint64_t frames = 0;
    auto last = clock::now();
    while (!quitRequested_ && (maxFrames == 0 || frames < maxFrames)) {
        if (!backend_ || !backend_->PacesFrames()) {
            const int fps = targetFrameRate_ > 0 ? targetFrameRate_ : 60;
            const auto budget = std::chrono::duration<double>(1.0 / fps);
            // The deadline counts from the start of the last frame, so the work already done is
            // part of the budget: at 60 a second, a frame that took 10 ms sleeps for about 6.7 ms.
            // A deadline already past causes no sleep.
            const auto next = last + std::chrono::duration_cast<clock::duration>(budget);
            std::this_thread::sleep_until(next);
        }
        // Polled before the clock is read, so the time spent here counts towards this frame's dt.
        if (backend_) Guarded("backend events", [this] { backend_->PollEvents(*this); });
        const auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // After a long stall the clocks advance by no more than this maximum; the remaining real
        // time is dropped, not caught up later.
        if (dt > maximumDeltaTime_) dt = maximumDeltaTime_;
        Step(dt);
        ++frames;
        if (backend_) {
            // One guard covers the three calls: when one throws, the ones after it are skipped for
            // this frame and the loop goes on. The frame in which a quit is requested is still
            // drawn, as the loop tests for it at its top.
            Guarded("backend drawing", [this] {
                backend_->BeginFrame(*this);
                backend_->Draw(*this);
                backend_->Present(*this);
            });
        }
    }
    return frames;
}

// Runs one engine-wide part of a frame and logs what it throws, so that the later parts still run.
// The throw ends the rest of that part, and `what` names it in the log.
template <typename F>
void Engine::Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        rk::Log::Error("{}{} failed: {}", rk::Log::Prefix("Engine", "Step"), what, e.what());
    } catch (...) {
        rk::Log::Error("{}{} failed", rk::Log::Prefix("Engine", "Step"), what);
    }
}

// Calls one hook and turns an exception into a log line, so a failing component does not stop the
// walk it is part of. The handlers read `c` after the hook, so its memory must outlast its own
// destruction; the graveyard sees to that while a BusyScope is open.
void Engine::CallHook(Component& c, void (Component::*hook)(), const char* name) {
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        rk::Log::Error("{}{} of {} on '{}' failed: {}", rk::Log::Prefix("Engine", "CallHook"), name, c.TypeName(),
                       c.gameObject_->name_, e.what());
    } catch (...) {
        rk::Log::Error("{}{} of {} on '{}' failed", rk::Log::Prefix("Engine", "CallHook"), name, c.TypeName(),
                       c.gameObject_->name_);
    }
}

// Components added while the list runs go after its end and wait for the next run; one removed
// leaves an empty entry; one that is marked for destruction, or whose object is, has its entry
// marked not due at once. So the walk reads each entry where it is now (a hook may grow the list)
// and reads a component only to call it.
void Engine::RunList(HookList& list, int Component::*slot, std::uint8_t bit, void (Component::*hook)(), const char* name) {
    // While this is above zero CompactLists returns at once, so index i keeps its meaning during
    // the walk.
    ++iterating_;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!list[i].due) continue;
        Component* c = list[i].component;
        // Compared after the call. The counter is shared by all components, so another one's hook
        // run inside this call could move it too; hence the further test of this component's own
        // bit.
        const std::uint32_t emptyCalls = Component::emptyHookCalls_;
        CallHook(*c, hook, name);
        // The type's hook is the empty default (which does nothing else, so the component is as
        // it was): it leaves this list for good, and re-enabling does not bring it back.
        if (Component::emptyHookCalls_ != emptyCalls && (c->emptyHooks_ & bit) != 0 && list[i].component == c) {
            list[i] = HookEntry{};
            // The slot is given up with the entry. Otherwise RemoveFromLists or RefreshHookEntries
            // would later write to an index that may belong to another component after compaction.
            c->*slot = -1;
            listsDirty_ = true;
        }
    }
    --iterating_;
}

void Engine::RunPendingStarts() {
    // A start may enable more components: they join pendingStarts_ (the storage of the pass
    // before) and the next round of the loop starts them. A nested pass takes the spare list
    // (empty then) and puts its own back; the outer pass's list replaces it at the end.
    std::vector<Ref<Component>> list = std::move(startingSpare_);
    while (!pendingStarts_.empty()) {
        list.clear();
        // Swapped out before the walk, because a start may append to pendingStarts_ and could move
        // its storage under the loop.
        list.swap(pendingStarts_);
        for (auto& ref : list) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared even if the component has been disabled meanwhile, so that the next enable
            // can queue it again.
            c->pendingStart_ = false;
            if (c->active_ && !c->started_) {
                c->started_ = true;
                // Entries made at enable time are not due until started_ is set. Refreshing them
                // here is what lets the update hooks begin, and not before the start pass.
                RefreshHookEntries(*c);
                CallHook(*c, &Component::OnStart, "OnStart");
            }
        }
    }
    list.clear();
    startingSpare_ = std::move(list);
}

// Enters the component in the update lists and stores the index of each entry in it, so that
// removal needs no search. A component that has not started gets entries that are not yet due.
void Engine::AddToLists(Component& c) {
    if (!c.ticks_) return;
    const int order = c.UpdateOrder();
    // Once some component has an order, one of order 0 needs sorting too: appended behind an order
    // of 5, it has to move ahead of it.
    if (order != 0 || ordered_) {
        // Sorted by order when the lists are next compacted (never while they are walked).
        ordered_ = true;
        orderDirty_ = true;
        listsDirty_ = true;
    }
    // Only into the lists whose hook the type does not leave empty (as far as known yet).
    const bool due = HookCallDue(c);
    auto add = [&](HookList& list, int& slot, std::uint8_t bit) {
        if ((c.emptyHooks_ & bit) != 0) return;
        slot = static_cast<int>(list.size());
        list.push_back({&c, order, due});
    };
    add(updaters_, c.updateSlot_, Component::kUpdateHook);
    add(lateUpdaters_, c.lateSlot_, Component::kLateHook);
    add(fixedUpdaters_, c.fixedSlot_, Component::kFixedHook);
}

namespace {

// The registry a component's type belongs in (a camera first, then a renderer, then an audio
// source), worked out once per type instead of three casts at every enable and disable: effect
// copies switch many components on and off each frame. Kept per thread, keyed by the type's
// type_info (a type known through two of them is only worked out twice), in a fixed table that
// needs no destruction: an engine that a static object owns is destroyed at exit after the
// thread's own objects are, and its last disables still look their types up here. A type that
// finds no free slot near its place is worked out each time.
enum class RegistryOfType : std::uint8_t { None, Camera, Renderer, Audio };

// A type that fits more than one registry goes into the first that matches, so the order of these
// tests matters.
RegistryOfType WorkOutRegistryOf(Component& c) {
    if (dynamic_cast<Camera*>(&c)) return RegistryOfType::Camera;
    if (dynamic_cast<Renderer*>(&c)) return RegistryOfType::Renderer;
    if (dynamic_cast<AudioSource*>(&c)) return RegistryOfType::Audio;
    return RegistryOfType::None;
}

// Open addressing: the search starts at a slot taken from the type's address and steps on, for at
// most 16 slots, wrapping at the end (from 1020 it visits 1020 to 1023, then 0 to 11). Entries are
// not removed, so an empty slot proves that the type is not further along, and it can be filled on
// the spot.
RegistryOfType RegistryOf(Component& c) {
    struct Known {
        const std::type_info* type;
        RegistryOfType kind;
    };
    constexpr std::size_t kSlots = 1024, kProbes = 16;
    thread_local std::array<Known, kSlots> known{};
    static_assert(std::is_trivially_destructible_v<std::array<Known, kSlots>>);
    const std::type_info* type = &typeid(c);
    // The shift drops the lowest address bits, which alignment makes much the same from one type
    // to the next.
    std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    for (std::size_t n = 0; n < kProbes; ++n, i = (i + 1) % kSlots) {
        if (known[i].type == type) return known[i].kind;
        if (known[i].type == nullptr) {
            known[i] = {type, WorkOutRegistryOf(c)};
            return known[i].kind;
        }
    }
    return WorkOutRegistryOf(c);
}

}  // namespace

// What the backend draws and plays, kept as components are enabled and disabled (whatever their
// subclasses' own hooks do).
void Engine::AddToRegistries(Component& c) {
    // RegistryOf has established the type with dynamic_cast, which is what makes the static casts
    // below valid.
    switch (RegistryOf(c)) {
        case RegistryOfType::Camera: cameras_.push_back(static_cast<Camera*>(&c)); break;
        case RegistryOfType::Renderer: renderers_.push_back(static_cast<Renderer*>(&c)); break;
        case RegistryOfType::Audio: audio_->RegisterSource(static_cast<AudioSource*>(&c)); break;
        case RegistryOfType::None: break;
    }
}

// Asks the same RegistryOf as AddToRegistries, so a component leaves the registry it entered.
// Erasing a camera or renderer keeps the order of the others, and one that is not listed changes
// nothing.
void Engine::RemoveFromRegistries(Component& c) {
    switch (RegistryOf(c)) {
        case RegistryOfType::Camera: {
            auto* cam = static_cast<Camera*>(&c);
            cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), cam), cameras_.end());
            break;
        }
        case RegistryOfType::Renderer: {
            auto* r = static_cast<Renderer*>(&c);
            renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), r), renderers_.end());
            break;
        }
        case RegistryOfType::Audio: audio_->UnregisterSource(static_cast<AudioSource*>(&c)); break;
        case RegistryOfType::None: break;
    }
}

// Empties the entries instead of erasing them, so that the slots of other components and a walk in
// progress stay valid. CompactLists closes the gaps later. A second call finds the slots at -1 and
// empties nothing.
void Engine::RemoveFromLists(Component& c) {
    if (c.updateSlot_ >= 0) updaters_[static_cast<std::size_t>(c.updateSlot_)] = HookEntry{};
    if (c.lateSlot_ >= 0) lateUpdaters_[static_cast<std::size_t>(c.lateSlot_)] = HookEntry{};
    if (c.fixedSlot_ >= 0) fixedUpdaters_[static_cast<std::size_t>(c.fixedSlot_)] = HookEntry{};
    c.updateSlot_ = c.lateSlot_ = c.fixedSlot_ = -1;
    listsDirty_ = true;
}

// Decides whether RunList may call a component. The answer is stored in the list entries, so code
// that changes one of these flags must follow with RefreshHookEntries or take the entries out.
bool Engine::HookCallDue(const Component& c) {
    return c.started_ && !c.pendingDestroy_ && !c.destroyed_ && !c.gameObject_->pendingDestroy_;
}

void Engine::RefreshHookEntries(Component& c) {
    const bool due = HookCallDue(c);
    if (c.updateSlot_ >= 0) updaters_[static_cast<std::size_t>(c.updateSlot_)].due = due;
    if (c.lateSlot_ >= 0) lateUpdaters_[static_cast<std::size_t>(c.lateSlot_)].due = due;
    if (c.fixedSlot_ >= 0) fixedUpdaters_[static_cast<std::size_t>(c.fixedSlot_)].due = due;
}

void Engine::CompactLists() {
    // During a walk the dirty flag stays set, so a later call does the work.
    if (!listsDirty_ || iterating_ > 0) return;
    listsDirty_ = false;
    // Only the components whose entries move are written (their slots): the lists' heads, up to
    // the first empty entry, stay as they were without a read of their components.
    auto compact = [](HookList& list, int Component::*slot) {
        // `out` is the next free place. From [A, empty, C], C moves to index 1 and its slot
        // becomes 1, while A keeps index 0 and is not written.
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].component == nullptr) continue;
            if (out != i) {
                list[out] = list[i];
                list[out].component->*slot = static_cast<int>(out);
            }
            ++out;
        }
        list.resize(out);
    };
    compact(updaters_, &Component::updateSlot_);
    compact(lateUpdaters_, &Component::lateSlot_);
    compact(fixedUpdaters_, &Component::fixedSlot_);
    // Sorting follows the closing of the gaps because it writes slots through the entries'
    // components, which must not be null.
    if (orderDirty_) {
        orderDirty_ = false;
        // A stable insertion sort on the entries' orders: the lists are sorted but for the few
        // components enabled since the last pass, so this is about one walk of the entries, and
        // it borrows no memory. Slots are written from the first entry that moved.
        auto sort = [](HookList& list, int Component::*slot) {
            std::size_t firstMoved = list.size();
            for (std::size_t i = 1; i < list.size(); ++i) {
                const HookEntry e = list[i];
                std::size_t j = i;
                // The strict comparison keeps entries of equal order in the sequence they were
                // added. For orders 0, 5, 0 the last entry passes the 5 and stops behind the first
                // 0, and slots are rewritten from index 1.
                for (; j > 0 && list[j - 1].order > e.order; --j) list[j] = list[j - 1];
                if (j == i) continue;
                list[j] = e;
                firstMoved = std::min(firstMoved, j);
            }
            for (std::size_t i = firstMoved; i < list.size(); ++i) list[i].component->*slot = static_cast<int>(i);
        };
        sort(updaters_, &Component::updateSlot_);
        sort(lateUpdaters_, &Component::lateSlot_);
        sort(fixedUpdaters_, &Component::fixedSlot_);
    }
}

// ---- activation ---------------------------------------------------------------------------------

void Engine::RefreshActive(GameObject& go) {
    // Brings an object and its subtree in line with its own flag, its parent and its scene.
    // Templates have scene 0, for which FindScene gives null, so nothing in a template becomes
    // active.
    const SceneData* scene = FindScene(go.scene_);
    const bool desired = go.activeSelf_ && !go.destroyed_ && scene && scene->loaded &&
                         (go.parent_ ? go.parent_->activeInHierarchy_ : true);
    // Children take their state from this object's flag, so when it stays the same the subtree is
    // left alone.
    if (desired == go.activeInHierarchy_) return;
    BusyScope busy(*this);
    // Set before the hooks run: they see the new state, and a nested call for the same object
    // compares against it.
    go.activeInHierarchy_ = desired;
    if (go.rect_) LayoutMarks::Mark(go);
    Ref<GameObject> self(&go);
    auto lists = Refreshing().Borrow();
    std::vector<Ref<Component>>& comps = lists->components;
    // The references are copied because a hook may add or destroy components, which changes
    // components_ during the walk.
    for (auto& c : go.components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        if (!self || go.activeInHierarchy_ != desired) return;  // a hook changed it; that call did the rest
        Component* c = ref.Get();
        if (!c || c->destroyed_) continue;
        if (desired)
            ActivateComponent(*c);
        else if (c->active_)
            DisableComponent(*c);
    }
    if (!self || go.activeInHierarchy_ != desired) return;
    std::vector<Ref<GameObject>>& kids = lists->children;
    for (GameObject* child : go.children_) kids.emplace_back(child);
    // A hook may have destroyed a child or moved it elsewhere. Only those still under this object
    // follow its state.
    for (auto& k : kids)
        if (GameObject* child = k.Get(); child && child->parent_ == &go) RefreshActive(*child);
}

// OnCreate runs the first time the object becomes active, even for a component that is itself
// disabled; OnEnable then follows only for an enabled one. created_ is set before the hook, so
// activation from inside OnCreate does not run it twice.
void Engine::ActivateComponent(Component& c) {
    Ref<Component> self(&c);
    if (!c.created_) {
        c.created_ = true;
        CallHook(c, &Component::OnCreate, "OnCreate");
        // OnCreate may have destroyed the component or switched its object off. Going on would
        // enable a component on an inactive object.
        if (!self || !c.gameObject_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.active_ && !c.destroyed_) EnableComponent(c);
}

// Another measurer can give the same text another size, so the roots of the loaded scenes are
// marked for layout. Templates are not among AllRoots and get no mark.
void Engine::SetTextMeasurer(TextMeasurer* measurer) {
    if (measurer == textMeasurer_) return;
    textMeasurer_ = measurer;
    for (GameObject* root : AllRoots()) LayoutMarks::Mark(*root);
}

// Lists, registries and the start queue are filled before OnEnable, so a hook that disables or
// destroys its own component finds everything in place to undo. Enabling a component that has
// started before queues no second start, and its entries are due at once.
void Engine::EnableComponent(Component& c) {
    c.active_ = true;
    if (c.gameObject_->rect_) LayoutMarks::Mark(*c.gameObject_);
    AddToLists(c);
    AddToRegistries(c);
    // pendingStart_ prevents a second queue entry when a component is switched off and on again
    // before the next start pass.
    if (!c.started_ && !c.pendingStart_ && c.ticks_) {
        c.pendingStart_ = true;
        pendingStarts_.emplace_back(&c);
    }
    CallHook(c, &Component::OnEnable, "OnEnable");
}

// Takes the component out of the lists and registries and stops its routines before OnDisable
// runs. A start still queued is left in pendingStarts_; RunPendingStarts passes over it while the
// component is inactive.
void Engine::DisableComponent(Component& c) {
    c.active_ = false;
    if (c.gameObject_->rect_) LayoutMarks::Mark(*c.gameObject_);
    RemoveFromLists(c);
    RemoveFromRegistries(c);
    routines_.StopAll(&c);
    CallHook(c, &Component::OnDisable, "OnDisable");
}

// ---- objects ------------------------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, int scene, GameObject* parent) {
    // Builds the object and links it, but leaves activation to the caller: CreateObject follows
    // with RefreshActive, CreateTemplate does not. A parent's scene replaces the scene argument.
    // With scene 0 and no parent the object is linked nowhere and can be reached only through
    // objects_ and the returned reference.
    if (parent && parent->destroyed_) throw std::logic_error("cannot add a child to a destroyed object");
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), scene));
    GameObject& go = *owned;
    // The index lets DestroyObjectNow take the object out of objects_ without a search; whoever
    // moves an object within that list must update it.
    go.slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    auto transform = std::unique_ptr<Transform>(new Transform());
    // With ticks_ off the Transform enters no update list and is not queued for OnStart.
    transform->ticks_ = false;
    go.transform_ = transform.get();
    go.AttachComponent(std::move(transform), [](const Component& src) -> std::unique_ptr<Component> {
        auto t = std::unique_ptr<Transform>(new Transform(static_cast<const Transform&>(src)));
        t->ticks_ = false;
        return t;
    });
    go.rect_ = false;
    if (parent) {
        go.parent_ = parent;
        go.scene_ = parent->scene_;
        parent->children_.push_back(&go);
    } else if (scene != 0) {
        LinkRoot(go, scene, static_cast<std::size_t>(-1));
    }
    return go;
}

int Engine::DefaultSceneForNewObjects() const {
    // While a scene is being built, new objects belong to it, whichever scene is active.
    if (buildingScene_) return buildingScene_;
    return activeScene_;
}

GameObject& Engine::CreateObject(std::string name, Scene scene) {
    BusyScope busy(*this);
    // An invalid scene handle, or one from another engine, is not an error: the object goes to the
    // default scene.
    int id = scene.engine_ == this && scene.IsValid() ? scene.id_ : DefaultSceneForNewObjects();
    GameObject& go = NewObject(std::move(name), id, nullptr);
    RefreshActive(go);
    return go;
}

// Scene 0 keeps the object inactive, so while it stays there its components get no OnCreate or
// OnEnable. Copies made by Instantiate are placed in a real scene or under a parent.
GameObject& Engine::CreateTemplate(std::string name) { return NewObject(std::move(name), 0, nullptr); }

std::size_t Engine::ObjectCount() const { return objects_.size(); }

// Registering a canvas twice keeps a single entry.
void Engine::RegisterCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void Engine::UnregisterCanvas(Canvas* c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end()); }

// Id 0 stands for no scene and is the home of templates. An id that matches no entry gives null
// too.
Engine::SceneData* Engine::FindScene(int id) const {
    if (id == 0) return nullptr;
    for (auto& s : sceneData_)
        if (s->id == id) return s.get();
    return nullptr;
}

// Returns a snapshot, so callers can create, move or destroy roots while walking it; destroyed
// ones stay readable as long as a BusyScope is open. The persistent scene, index 0, comes last,
// and templates are left out.
std::vector<GameObject*> Engine::AllRoots() const {
    std::vector<GameObject*> out;
    for (std::size_t i = 1; i < sceneData_.size(); ++i)
        if (sceneData_[i]->loaded) out.insert(out.end(), sceneData_[i]->roots.begin(), sceneData_[i]->roots.end());
    out.insert(out.end(), sceneData_[0]->roots.begin(), sceneData_[0]->roots.end());
    return out;
}

// The list that holds the object: its parent's children, or the roots of its scene. A template
// root is in no list and gives null.
std::vector<GameObject*>* Engine::SiblingList(GameObject& go) {
    if (go.parent_) return &go.parent_->children_;
    SceneData* s = FindScene(go.scene_);
    return s ? &s->roots : nullptr;
}

// The list is looked up before parent_ is cleared, because SiblingList depends on it. scene_ stays
// as it was, so the caller must link the object again or be destroying it.
void Engine::Unlink(GameObject& go) {
    if (auto* list = SiblingList(go)) list->erase(std::remove(list->begin(), list->end(), &go), list->end());
    go.parent_ = nullptr;
}

void Engine::LinkRoot(GameObject& go, int scene, std::size_t index) {
    SetSceneRecursive(go, scene);
    if (SceneData* s = FindScene(scene)) {
        // An index past the end appends; callers pass the largest size_t to mean last.
        if (index >= s->roots.size())
            s->roots.push_back(&go);
        else
            s->roots.insert(s->roots.begin() + static_cast<std::ptrdiff_t>(index), &go);
    }
}

// Each object stores its scene and RefreshActive reads it there, so a move has to rewrite the
// subtree.
void Engine::SetSceneRecursive(GameObject& go, int scene) {
    go.scene_ = scene;
    for (GameObject* c : go.children_) SetSceneRecursive(*c, scene);
}

void Engine::SetParent(GameObject& go, GameObject* parent, bool worldPositionStays) {
    // Moves an object with its subtree; a null parent makes it a root of its present scene. The
    // checks come before the first change, so a refused move leaves the tree as it was.
    if (parent == go.parent_) return;
    if (go.destroyed_) throw std::logic_error("cannot move a destroyed object");
    if (parent) {
        // A cycle in the tree would make recursive walks such as SetSceneRecursive run without
        // end.
        if (parent == &go || parent->IsChildOf(go))
            throw std::invalid_argument("cannot parent '" + go.name_ + "' under itself or its descendant");
        if (parent->destroyed_) throw std::logic_error("cannot parent under a destroyed object");
    }
    BusyScope busy(*this);
    Transform& t = *go.transform_;
    // The world pose has to be read while the old parent is still in place, since it is worked out
    // through that parent.
    const Vector3 worldPos = t.Position();
    const Quaternion worldRot = t.Rotation();
    const Vector3 worldScale = t.LossyScale();
    const int scene = go.scene_;
    // Marked under the old parent here and under the new one below, because both layouts may
    // change.
    LayoutMarks::Mark(go);
    Unlink(go);
    if (parent) {
        go.parent_ = parent;
        parent->children_.push_back(&go);
        SetSceneRecursive(go, parent->scene_);
    } else {
        LinkRoot(go, scene, static_cast<std::size_t>(-1));
    }
    if (go.rect_) static_cast<RectTransform&>(t).InvalidateRects();
    LayoutMarks::Mark(go);
    if (worldPositionStays) {
        t.SetPosition(worldPos);
        t.SetRotation(worldRot);
        // The new local scale is the old world scale divided by the parent's, axis by axis: a
        // world scale of 6 under a parent of 2 gives 3. Where the parent's scale is 0 the world
        // value is kept, which avoids a division by zero.
        const Vector3 ps = parent ? parent->transform_->LossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        t.localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // The new surroundings may be active where the old ones were not, or the reverse. The
    // resulting hooks run last, with links and pose in place.
    RefreshActive(go);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.Root();
    if (&root != &object)
        rk::Log::Warning("{}'{}' is not a root object; its root '{}' is kept instead",
                         rk::Log::Prefix("Engine", "DontDestroyOnLoad"), object.name_, root.name_);
    // A template has no scene to be kept from, and a root already in the persistent scene needs no
    // move.
    if (root.scene_ == 0 || root.scene_ == sceneData_[0]->id) return;
    BusyScope busy(*this);
    Unlink(root);
    LinkRoot(root, sceneData_[0]->id, static_cast<std::size_t>(-1));
    RefreshActive(root);
}

// Gives the first match in the order of AllRoots, so an object in an ordinary scene wins over one
// of the same name in the persistent scene.
GameObject* Engine::Find(std::string_view name) const {
    GameObject* found = nullptr;
    for (GameObject* root : AllRoots()) {
        root->Walk<void>(false, [&](const GameObject& go) {
            // Tested first, so that a later visit cannot replace the match already found.
            if (found) return false;
            if (go.name_ == name) found = const_cast<GameObject*>(&go);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* root : AllRoots())
        root->Walk<void>(false, [&](const GameObject& go) {
            if (go.tag_ == tag) out.push_back(const_cast<GameObject*>(&go));
            return true;
        });
    return out;
}

// Collects the matches from every root before taking the first, so it costs the full walk even
// when an early object fits.
GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto all = FindObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// ---- instantiate --------------------------------------------------------------------------------

namespace {
// Looks an original up among the recorded pairs by linear search. An object outside the copied
// tree has no pair and gives null. The pairs are held by reference, so the list must outlive the
// map.
class VectorCloneMap : public CloneMap {
public:
    explicit VectorCloneMap(const std::vector<std::pair<const Object*, Object*>>& m) : m_(m) {}
    Object* Find(const Object* original) const override {
        for (auto& [from, to] : m_)
            if (from == original) return to;
        return nullptr;
    }

private:
    const std::vector<std::pair<const Object*, Object*>>& m_;
};
}  // namespace

// Copies a tree into template space, where no hook can run on a half-built copy, and records each
// original with its copy for OnCloned. A parent is recorded before its children. Objects and
// components already destroyed are left out.
GameObject& Engine::CloneTree(const GameObject& src, GameObject* parent,
                              std::vector<std::pair<const Object*, Object*>>& map) {
    GameObject& copy = NewObject(src.name_, 0, parent);
    copy.activeSelf_ = src.activeSelf_;
    copy.tag_ = src.tag_;
    copy.layer_ = src.layer_;
    copy.isStatic_ = src.isStatic_;
    // Done before the layout is copied and the transform recorded, so that both use the transform
    // the object ends up with.
    if (src.IsRect()) copy.MakeRect();
    copy.transform_->CopyLayoutFrom(*src.transform_);
    map.emplace_back(&src, &copy);
    map.emplace_back(src.transform_, copy.transform_);
    // Room for what the copy will hold, rather than lists grown step by step.
    copy.components_.reserve(src.components_.size());
    if (!src.children_.empty()) copy.children_.reserve(src.children_.size());
    for (auto& c : src.components_) {
        if (c.get() == src.transform_ || c->destroyed_) continue;
        if (!c->cloner_) {
            rk::Log::Error("{}component {} of '{}' cannot be copied; the copy goes without it",
                           rk::Log::Prefix("Engine", "Instantiate"), c->TypeName(), src.name_);
            continue;
        }
        auto clone = c->cloner_(*c);
        // Set here so that a disabled component gives a disabled copy, whatever its copy
        // constructor does with the flag.
        clone->enabled_ = c->enabled_;
        Component* raw = clone.get();
        copy.AttachComponent(std::move(clone), c->cloner_);
        map.emplace_back(c.get(), raw);
    }
    for (GameObject* child : src.children_)
        if (!child->destroyed_) CloneTree(*child, &copy, map);
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    return InstantiateAt(original, parent, worldPositionStays, nullptr, nullptr);
}

// The position and rotation are world values, set once the copy is under its parent.
GameObject& Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, GameObject* parent) {
    return InstantiateAt(original, parent, false, &position, &rotation);
}

// The order of the steps matters: copy, let OnCloned point references at the copies, attach, pose,
// then activate. The first OnCreate therefore sees the copied tree complete.
GameObject& Engine::InstantiateAt(const GameObject& original, GameObject* parent, bool worldPositionStays,
                                  const Vector3* position, const Quaternion* rotation) {
    if (original.destroyed_) throw std::invalid_argument("cannot instantiate a destroyed object");
    if (parent && parent->destroyed_) throw std::invalid_argument("cannot instantiate under a destroyed object");
    BusyScope busy(*this);
    auto mapLease = cloneMaps_.Borrow();
    std::vector<std::pair<const Object*, Object*>>& map = *mapLease;
    // Built without the parent even when one is given. If the parent is the original itself or
    // lies inside it, the walk over the children would otherwise meet the growing copy.
    GameObject& copy = CloneTree(original, nullptr, map);
    copy.name_ += "(Clone)";
    VectorCloneMap cloneMap(map);
    // Runs once the map is complete, so a component can refer to one copied later than itself.
    // Disabled components get the call too. Entries that are objects fail the cast and are passed
    // over.
    for (std::size_t i = 0; i < map.size(); ++i)
        if (auto* c = dynamic_cast<Component*>(map[i].second)) {
            try {
                c->OnCloned(cloneMap);
            } catch (const std::exception& e) {
                rk::Log::Error("{}OnCloned of {} failed: {}", rk::Log::Prefix("Engine", "Instantiate"), c->TypeName(), e.what());
            }
        }
    // Move it from the template space to its place; hooks run only after it is posed.
    if (parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
        SetSceneRecursive(copy, parent->scene_);
    } else {
        LinkRoot(copy, DefaultSceneForNewObjects(), static_cast<std::size_t>(-1));
    }
    // Without a world pose set here or below, the copied local values stay and are read relative
    // to the new parent.
    if (worldPositionStays) {
        copy.transform_->SetPosition(original.transform_->Position());
        copy.transform_->SetRotation(original.transform_->Rotation());
    }
    if (position) copy.transform_->SetPosition(*position);
    if (rotation) copy.transform_->SetRotation(*rotation);
    RefreshActive(copy);
    return copy;
}

// ---- destruction --------------------------------------------------------------------------------

void Engine::Destroy(GameObject* object) {
    // Only marks and queues the object; RunDeferredDestroys ends it later. Its own components stop
    // getting update hooks at once, as their entries are no longer due. Its children are not
    // marked and are updated until then.
    if (!object || object->destroyed_ || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    for (auto& c : object->components_) RefreshHookEntries(*c);
    pendingObjectDestroys_.emplace_back(object);
}

void Engine::Destroy(GameObject* object, double delaySeconds) {
    if (!object || object->destroyed_ || object->pendingDestroy_) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    // The due time is in scaled time, so a time scale of 0 holds it up: asked at 10 with a delay
    // of 2, it falls due at 12. The object is not marked, so its hooks go on and an earlier
    // Destroy still works.
    timedDestroys_.emplace_back(Ref<GameObject>(object), clock_.time + delaySeconds);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_ || component->pendingDestroy_) return;
    // Code such as SetParent uses transform_ without a null check, so an object must keep its
    // Transform as long as it exists.
    if (component == component->gameObject_->transform_) {
        rk::Log::Error("{}a Transform cannot be destroyed on its own; destroy its object", rk::Log::Prefix("Engine", "Destroy"));
        return;
    }
    component->pendingDestroy_ = true;
    RefreshHookEntries(*component);
    pendingComponentDestroys_.emplace_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
    // pendingDestroy_ is no reason to refuse: an object already queued can go now, and its queued
    // reference then finds nothing.
    if (!object || object->destroyed_) return;
    BusyScope busy(*this);
    DestroyObjectNow(*object);
}

void Engine::DestroyImmediate(Component* component) {
    if (!component || component->destroyed_) return;
    if (component == component->gameObject_->transform_) {
        rk::Log::Error("{}a Transform cannot be destroyed on its own; destroy its object",
                       rk::Log::Prefix("Engine", "DestroyImmediate"));
        return;
    }
    BusyScope busy(*this);
    DestroyComponentNow(*component);
}

void Engine::RunDeferredDestroys() {
    if (!timedDestroys_.empty()) {
        // Entries still to come are gathered in front; due ones, and those whose object is gone,
        // end up behind them and are cut off. std::partition does not keep the order, so objects
        // due in the same frame may go in another sequence than asked for.
        auto due = std::partition(timedDestroys_.begin(), timedDestroys_.end(),
                                  [this](const auto& t) { return t.second > clock_.time + 1e-9 && t.first; });
        std::vector<Ref<GameObject>> now;
        for (auto it = due; it != timedDestroys_.end(); ++it) now.push_back(it->first);
        timedDestroys_.erase(due, timedDestroys_.end());
        for (auto& r : now) Destroy(r.Get());
    }
    // The destroys of this pass run from kept lists (swapped with the pending ones, so both keep
    // their room); a nested call, should a hook ever make one, uses lists of its own.
    const bool outer = !runningDestroys_;
    runningDestroys_ = true;
    std::vector<Ref<Component>> nestedComps;
    std::vector<Ref<GameObject>> nestedObjs;
    std::vector<Ref<Component>>& comps = outer ? runningComponentDestroys_ : nestedComps;
    std::vector<Ref<GameObject>>& objs = outer ? runningObjectDestroys_ : nestedObjs;
    // Hooks run from here may call Destroy without a delay; the new requests land in the pending
    // lists and the next round takes them, in the same frame. In each round components go before
    // objects.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        comps.swap(pendingComponentDestroys_);
        for (auto& ref : comps)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        comps.clear();
        objs.swap(pendingObjectDestroys_);
        for (auto& ref : objs)
            if (GameObject* go = ref.Get()) DestroyObjectNow(*go);
        objs.clear();
    }
    if (outer) runningDestroys_ = false;
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    BusyScope busy(*this);
    c.destroyed_ = true;  // no second destruction from inside its own hooks
    ++c.gameObject_->componentsVersion_;
    if (c.active_) DisableComponent(c);
    routines_.StopAll(&c);
    // A component whose OnCreate has not run gets no OnDestroy either, so the two hooks stay
    // paired.
    if (c.created_) CallHook(c, &Component::OnDestroy, "OnDestroy");
    routines_.StopAll(&c);  // started from OnDestroy
    RemoveFromLists(c);
    // References to the component turn null only now, so they still work inside its OnDisable and
    // OnDestroy.
    c.token_->alive = false;
    auto& comps = c.gameObject_->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == &c) {
            // The caller may be a hook of this very component, so its memory is set aside until
            // the outermost BusyScope ends.
            componentGraveyard_.push_back(std::move(*it));
            comps.erase(it);
            break;
        }
}

// The lists of one DestroyObjectNow call, kept per depth of nested destruction.
struct Engine::DestroyLists {
    std::vector<Ref<GameObject>> subtree;
    std::vector<GameObject*> stack;
    std::vector<Ref<Component>> comps;
    std::vector<GameObject*> all;
    void clear() {
        subtree.clear();
        stack.clear();
        comps.clear();
        all.clear();
    }
};

// Destroys a subtree. The objects stay linked while the hooks run, so a hook can still reach
// parents, children and components; the last phase takes them apart.
void Engine::DestroyObjectNow(GameObject& go) {
    if (go.destroyed_) return;
    LayoutMarks::Mark(go);
    BusyScope busy(*this);
    auto listsLease = destroyLists_.Borrow();
    DestroyLists& lists = *listsLease;
    // The subtree as it is now; every object in it is marked so that nothing re-enters.
    std::vector<Ref<GameObject>>& subtree = lists.subtree;
    std::vector<GameObject*>& stack = lists.stack;
    stack.push_back(&go);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A branch that a call further up the stack is already destroying is left to that call.
        if (o->destroyed_) continue;
        subtree.emplace_back(o);
        // Pushed in reverse so that they come off in their own order: of children A and B, B is
        // pushed first and A is popped first. The list then has parents before children, and read
        // backwards it gives children first.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (auto& r : subtree) r->destroyed_ = true;
    // 1. OnDisable, parents first (a destroyed object is never active in the hierarchy).
    RefreshActive(go);
    // 2. OnDestroy, children first.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = it->Get();
        if (!o) continue;
        std::vector<Ref<Component>>& comps = lists.comps;
        comps.clear();
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& cr : comps) {
            Component* c = cr.Get();
            if (!c || c->destroyed_) continue;
            c->destroyed_ = true;
            ++o->componentsVersion_;
            // The first phase has disabled the components it reached; this takes one that is
            // active again, for example enabled by a hook since.
            if (c->active_) DisableComponent(*c);
            routines_.StopAll(c);
            if (c->created_) CallHook(*c, &Component::OnDestroy, "OnDestroy");
            routines_.StopAll(c);
        }
    }
    // 3. Unlink and mark gone. Objects created under a dying object during its hooks go too.
    std::vector<GameObject*>& all = lists.all;
    stack.assign(1, &go);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    // Only the top is cut from its surroundings. The objects below keep their links to each other,
    // as they go together.
    Unlink(go);
    for (GameObject* o : all) {
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
            if (!c->destroyed_) {
                c->destroyed_ = true;
                ++o->componentsVersion_;
                if (c->active_) {
                    c->active_ = false;
                    routines_.StopAll(c.get());
                }
            }
            RemoveFromLists(*c);
            c->token_->alive = false;
        }
        o->token_->alive = false;
        const std::size_t slot = o->slot_;
        // An object that a nested call has already moved out is no longer found at its slot and is
        // passed over.
        if (slot < objects_.size() && objects_[slot].get() == o) {
            graveyard_.push_back(std::move(objects_[slot]));
            // The last object fills the gap and takes over the slot, so removal costs the same
            // however many there are: removing slot 2 of 5 moves the object at 4 to 2. objects_
            // therefore does not keep the order of creation.
            if (slot != objects_.size() - 1) {
                objects_[slot] = std::move(objects_.back());
                objects_[slot]->slot_ = slot;
            }
            objects_.pop_back();
        }
    }
}

// Frees what destruction has set aside. Each round swaps the graveyards into separate lists,
// because a destructor may add to a graveyard and a vector must not grow while it is being
// cleared. Components destroyed on their own go first, while the memory of an object dying in the
// same round still exists.
void Engine::FreeGraveyard() {
    // A destructor that destroys again only fills the graveyard, which this loop frees too.
    if (busy_ > 0 || freeing_) return;
    freeing_ = true;
    while (!graveyard_.empty() || !componentGraveyard_.empty()) {
        freeingObjects_.swap(graveyard_);
        freeingComponents_.swap(componentGraveyard_);
        freeingComponents_.clear();
        freeingObjects_.clear();
    }
    freeing_ = false;
}

// ---- application --------------------------------------------------------------------------------

void Engine::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    // Outside a frame the hooks run right here; inside one, Step delivers the quit at its end.
    if (!inStep_) DeliverQuit();
}

void Engine::DeliverQuit() {
    if (quitDelivered_) return;
    quitDelivered_ = true;
    // Keeps components that a quit hook destroys readable for the walk below, which then skips
    // them because active_ is false.
    BusyScope busy(*this);
    for (GameObject* root : AllRoots())
        for (Component* c : root->GetComponentsInChildren<Component>(false))
            if (c->active_) CallHook(*c, &Component::OnApplicationQuit, "OnApplicationQuit");
    Guarded("quitting", [this] { quitting.Invoke(); });
}

void Engine::SetApplicationPause(bool paused) {
    // Repeating the present state calls no hooks.
    if (paused_ == paused) return;
    paused_ = paused;
    BroadcastPause(paused);
}

void Engine::BroadcastPause(bool paused) {
    BusyScope busy(*this);
    // Gathered before the first call, so a component enabled by one of these hooks is not called
    // in this round, and one destroyed meanwhile drops out through its reference. One that was
    // merely disabled still gets the call.
    std::vector<Ref<Component>> targets;
    for (GameObject* root : AllRoots())
        for (Component* c : root->GetComponentsInChildren<Component>(false))
            if (c->active_) targets.emplace_back(c);
    for (auto& r : targets)
        if (Component* c = r.Get()) {
            // CallHook takes hooks without arguments, so this one has a guard of its own; after a
            // logged failure the remaining targets are still told.
            try {
                c->OnApplicationPause(paused);
            } catch (const std::exception& e) {
                rk::Log::Error("{}OnApplicationPause of {} failed: {}", rk::Log::Prefix("Engine", "SetApplicationPause"),
                               c->TypeName(), e.what());
            }
        }
}

}  // namespace engine
