#pragma once
// The engine: one tree of scene objects per scene, the frame loop, clocks, routines, scenes,
// resources, stored settings and device services. Headless: everything is state that tests step
// frame by frame with Step(dt) and read back; the app drives it in real time with RunRealtime.
//
// Order of one frame (Step):
//   1. clocks advance (scaled delta = dt * time scale; frame count + 1)
//   2. pending asynchronous scene loads and unloads complete; frameStarted (input)
//   3. OnStart of components enabled since the last frame
//   4. fixed steps: OnFixedUpdate, as many times as fixed steps fit into the scaled time
//   5. OnStart of components enabled during the fixed steps; OnUpdate
//   6. routines whose wait is over (next frame, time, predicate, nested routine, task)
//   7. task continuations and delays (tasks::Scheduler::Main().Tick)
//   8. OnLateUpdate, then beforeRender (layout)
//   9. routines waiting for the end of the frame
//  10. objects and components destroyed with Destroy() during the frame are destroyed
// A hook that throws is logged with its component and hook name, and the frame goes on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Scratch.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace engine {

class SceneManager;
class Resources;
class Device;
class StoredSettings;
class Input;
class AudioSystem;
class Canvas;
class Backend;
class Camera;
class Renderer;
class TextMeasurer;
struct ShaderGlobals;

struct Clock {
    double deltaTime = 0;          // scaled seconds of the last frame
    double unscaledDeltaTime = 0;  // real seconds of the last frame
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;       // real seconds since start (frame-stepped)
    double timeScale = 1;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that static helpers (GameObject::Create, Time, ...) use: the most recently
    // constructed one that is still alive. Throws std::logic_error when there is none.
    static Engine& Current();
    static Engine* CurrentOrNull();

    // ---- frame loop -------------------------------------------------------------------------
    // Runs one frame of dt real seconds.
    void Step(double dt);
    // Runs frames in real time, paced to the target frame rate, until Quit() or maxFrames frames
    // (0 = no limit). The measured delta is clamped to MaximumDeltaTime. Returns the frame count.
    // With a backend each frame is: poll events, Step, begin frame, draw, present (Backend.h);
    // the loop sleeps to the frame rate unless the backend's present waits for the screen.
    std::uint64_t RunRealtime(std::uint64_t maxFrames = 0);
    // The backend the real-time loop drives (not owned; null: headless, the default).
    void SetBackend(Backend* backend) { backend_ = backend; }
    Backend* GetBackend() const { return backend_; }
    // How texts measure themselves (not owned; null: the simple headless measurement).
    // Texts measure again, and every tree is laid out again, after a change of measurer.
    void SetTextMeasurer(TextMeasurer* measurer);
    TextMeasurer* GetTextMeasurer() const { return textMeasurer_; }

    const Clock& GetClock() const { return clock_; }
    // Scaled delta; the fixed step while fixed updates run.
    double DeltaTime() const { return clock_.inFixedStep ? clock_.fixedDeltaTime : clock_.deltaTime; }
    void SetTimeScale(double scale);  // negative throws std::invalid_argument
    void SetFixedDeltaTime(double seconds);  // must be positive
    double MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(double seconds) { maximumDeltaTime_ = seconds; }
    // Frames per second the real-time loop aims at; 60 unless the active scene or code says so.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Frames per screen refresh to wait for (0: do not wait); state for the window backend.
    int VSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int n) { vSyncCount_ = n; }

    // Whether animators record every write for tests (Animator::Writes). On by default; the
    // windowed app switches it off.
    bool KeepsAnimatorRecords() const { return keepAnimatorRecords_; }
    void SetKeepAnimatorRecords(bool keep) { keepAnimatorRecords_ = keep; }

    // ---- objects ----------------------------------------------------------------------------
    // A new active object at the top of `scene` (default: the scene being built, else the active
    // scene).
    GameObject& CreateObject(std::string name = "GameObject", Scene scene = {});
    // A new object that belongs to no scene (a template for Instantiate; never runs hooks).
    GameObject& CreateTemplate(std::string name);
    // Copies an object and its subtree with all copyable components. The copy's name gets the
    // suffix "(Clone)". Placed under `parent` (keeping local values unless worldPositionStays) or
    // at the top of the active scene. Hooks of the copy run when it is active in the hierarchy.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);
    GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr);

    // Destroys at the end of the frame. Null, gone or already marked objects are ignored.
    void Destroy(GameObject* object);
    // Destroys at the end of the first frame whose game time has moved `delaySeconds` on.
    void Destroy(GameObject* object, double delaySeconds);
    void Destroy(Component* component);
    // Destroys now: hooks run and handles read gone at once; memory is freed once no engine
    // work is on the stack.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Moves the object's root into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    // First active object of that name in the loaded scenes (tree order), or null.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : AllRoots())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : AllRoots())
            root->ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
        return out;
    }
    // Live objects, templates included.
    std::size_t ObjectCount() const;
    // Enabled canvases on active objects, in the order they were enabled (kept by Canvas).
    const std::vector<Canvas*>& ActiveCanvases() const { return canvases_; }
    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);
    // Enabled cameras and renderers on active objects, in the order they were enabled (the
    // enabled audio sources are AudioSystem::Sources()).
    const std::vector<Camera*>& ActiveCameras() const { return cameras_; }
    const std::vector<Renderer*>& ActiveRenderers() const { return renderers_; }
    // Root objects of the loaded scenes in load order, the persistent scene's last.
    std::vector<GameObject*> AllRoots() const;

    // ---- services ---------------------------------------------------------------------------
    SceneManager& Scenes() { return *scenes_; }
    Resources& GetResources() { return *resources_; }
    Device& GetDevice() { return *device_; }
    // The settings store in use (an in-memory store until one is opened on a file).
    StoredSettings& Settings() { return *settings_; }
    RoutineRunner& Routines() { return routines_; }
    // Pointer, touch and key input and the UI event system.
    Input& GetInput() { return *input_; }
    // What was played, the listener, mixers.
    AudioSystem& Audio() { return *audio_; }
    // Shader-wide material values of this engine (Material::SetGlobalFloat, ...).
    ShaderGlobals& GetShaderGlobals() { return *shaderGlobals_; }

    // ---- application ------------------------------------------------------------------------
    // Asks the loop to stop: OnApplicationQuit runs once, at the end of the current frame (at
    // once when no frame is running).
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    bool IsPaused() const { return paused_; }
    // True from the start of the engine's destruction: its objects are being torn down, and
    // code that would make new objects (lazily created managers) must not.
    bool IsShuttingDown() const { return shuttingDown_; }
    void SetApplicationPause(bool paused);
    rk::Event<> quitting;
    // Raised each frame after the clocks advance, before any start or update: input is read here.
    rk::Event<> frameStarted;
    // Raised each frame after the late updates: UI layout is rebuilt here, before drawing.
    rk::Event<> beforeRender;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Resources;

    struct SceneData {
        int id = 0;
        std::string name;
        bool loaded = false;
        bool persistent = false;
        std::vector<GameObject*> roots;
    };
    // Counts engine work on the stack; freeing destroyed objects waits for the outermost.
    struct BusyScope {
        explicit BusyScope(Engine& e) : e_(e) { ++e_.busy_; }
        ~BusyScope();
        Engine& e_;
    };

    GameObject& NewObject(std::string name, int scene, GameObject* parent);
    void CallHook(Component& c, void (Component::*hook)(), const char* name);
    template <typename F>
    void Guarded(const char* what, F&& f);
    void RefreshActive(GameObject& go);
    void ActivateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    // One component's place in a per-frame hook list, with what a run of the list needs to pass
    // it by without reading the component: whether a call is due (started, and neither it nor its
    // object marked for destruction: kept by RefreshHookEntries where those change) and its update
    // order (for sorting). A component is in a list only while it is active (enabled on an object
    // active in the hierarchy); a removed one leaves an empty entry until the lists are compacted.
    struct HookEntry {
        Component* component = nullptr;
        int order = 0;
        bool due = false;
    };
    using HookList = std::vector<HookEntry>;
    void RunPendingStarts();
    void RunList(HookList& list, int Component::*slot, std::uint8_t bit, void (Component::*hook)(), const char* name);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    // Whether a list's call to the component is due: started, and neither it nor its object
    // marked for destruction (nor destroyed).
    static bool HookCallDue(const Component& c);
    // Brings the component's entries up to date after its started or marked-for-destruction state,
    // or its object's, changed.
    void RefreshHookEntries(Component& c);
    void AddToRegistries(Component& c);
    void RemoveFromRegistries(Component& c);
    void CompactLists();
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void RunDeferredDestroys();
    void FreeGraveyard();
    void Unlink(GameObject& go);
    void LinkRoot(GameObject& go, int scene, std::size_t index);
    void SetSceneRecursive(GameObject& go, int scene);
    void SetParent(GameObject& go, GameObject* parent, bool worldPositionStays);
    GameObject& InstantiateAt(const GameObject& original, GameObject* parent, bool worldPositionStays,
                              const Vector3* position, const Quaternion* rotation);
    GameObject& CloneTree(const GameObject& src, GameObject* parent, std::vector<std::pair<const Object*, Object*>>& map);
    void DeliverQuit();
    void BroadcastPause(bool paused);

    SceneData* FindScene(int id) const;
    int DefaultSceneForNewObjects() const;
    std::vector<GameObject*>* SiblingList(GameObject& go);

    Clock clock_;
    RoutineRunner::Clock routineClock_;
    RoutineRunner routines_{routineClock_};
    double maximumDeltaTime_ = 1.0 / 3.0;
    double fixedAccumulator_ = 0;
    int targetFrameRate_ = 60;
    int vSyncCount_ = 1;
    std::vector<std::pair<Ref<GameObject>, double>> timedDestroys_;
    int maxFixedStepsPerFrame_ = 50;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Ref<GameObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    // Kept between frames so that destroying allocates nothing once they are long enough: the
    // end-of-frame destroys being run, the graveyard being freed, and the lists of each nested
    // DestroyObjectNow (a destroy hook may destroy other objects at once).
    struct DestroyLists;
    std::vector<Ref<GameObject>> runningObjectDestroys_;
    std::vector<Ref<Component>> runningComponentDestroys_;
    std::vector<std::unique_ptr<GameObject>> freeingObjects_;
    std::vector<std::unique_ptr<Component>> freeingComponents_;
    bool freeing_ = false;
    bool runningDestroys_ = false;
    rk::KeptPool<DestroyLists> destroyLists_;
    // The sources and copies of an Instantiate, kept the same way (a copy's OnCloned may
    // instantiate again).
    rk::KeptPool<std::vector<std::pair<const Object*, Object*>>> cloneMaps_;
    // Components enabled and not started yet; the list a start pass walks is kept beside it, so
    // that the two swap storage pass by pass and starting components allocates nothing once both
    // are long enough.
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startingSpare_;
    HookList updaters_, lateUpdaters_, fixedUpdaters_;
    std::vector<Canvas*> canvases_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    bool listsDirty_ = false;
    bool keepAnimatorRecords_ = true;
    bool ordered_ = false;     // some component had an update order other than 0
    bool orderDirty_ = false;  // the lists need sorting by update order
    int iterating_ = 0;
    int busy_ = 0;
    bool inStep_ = false;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
    bool paused_ = false;
    bool shuttingDown_ = false;

    std::vector<std::unique_ptr<SceneData>> sceneData_;  // persistent first, then load order
    int activeScene_ = 0;
    int buildingScene_ = 0;
    int nextSceneId_ = 1;

    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<StoredSettings> settings_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<ShaderGlobals> shaderGlobals_;
    Backend* backend_ = nullptr;
    TextMeasurer* textMeasurer_ = nullptr;
    Engine* previous_ = nullptr;
};

// Clocks of the current engine.
namespace Time {
double DeltaTime();
double UnscaledDeltaTime();
double GameTime();       // scaled seconds since start
double UnscaledTime();   // real seconds since start
double TimeScale();
void SetTimeScale(double scale);
double FixedDeltaTime();
std::uint64_t FrameCount();
}  // namespace Time

// Shortcuts on the current engine.
inline void Destroy(GameObject* o) { Engine::Current().Destroy(o); }
inline void Destroy(Component* c) { Engine::Current().Destroy(c); }
inline GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false) {
    return Engine::Current().Instantiate(original, parent, worldPositionStays);
}

}  // namespace engine
