#pragma once
// Scenes by name. A module registers its scenes from a registration function of its own that the
// app calls at start-up (never from a static object: the linker drops an object file of a static
// library that nothing else refers to, and its registrations with it):
//
//   void RegisterLobbyScenes() {
//       engine::RegisterScene("Lobby", [](engine::Scene) {
//           auto& root = engine::GameObject::Create("LobbyController");   // goes into the scene
//           root.AddComponent<LobbyController>();
//       });
//   }
//
// Loading builds the scene's objects first and activates them after the builder returns, so
// creation hooks see the whole scene. Order of a single load: every loaded scene except the
// persistent one is unloaded (objects destroyed, sceneUnloaded each), the new scene is built and
// activated, it becomes the active scene (activeSceneChanged), then sceneLoaded. An additive
// load keeps the loaded scenes and the active scene. OnStart of the new objects runs in the next
// frame. Asynchronous loads and unloads complete at the start of the next frame.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Scene.h"
#include "platform/tasks/Task.h"

namespace engine {

class Engine;

struct SceneDefinition {
    std::function<void(Scene)> build;
    // Target frame rate applied when the scene becomes the active scene (0: leave as it is).
    int targetFrameRate = 0;
};

// Process-wide registry of scenes by name (case-sensitive, as scene addresses are).
class SceneRegistry {
public:
    static SceneRegistry& Global();
    void Register(std::string name, SceneDefinition definition);
    bool Unregister(std::string_view name);
    const SceneDefinition* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::vector<std::pair<std::string, SceneDefinition>> scenes_;
};

// Registers a scene in the global registry. A name registered again replaces the earlier scene,
// with a warning. `targetFrameRate` (0: leave as it is) applies whenever the scene becomes active.
void RegisterScene(std::string name, std::function<void(Scene)> build, int targetFrameRate = 0);

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Loads a registered scene now. An unknown name throws std::invalid_argument.
    Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at the start of the next frame; the task ends with the scene. An unknown name
    // ends the task with std::invalid_argument.
    tasks::Task<Scene> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene now. The persistent scene and the last loaded scene cannot be
    // unloaded (false, with an error logged).
    bool UnloadScene(Scene scene);
    tasks::Task<bool> UnloadSceneAsync(Scene scene);

    Scene GetActiveScene() const;
    // Only a loaded, non-persistent scene can become active.
    bool SetActiveScene(Scene scene);
    // Loaded scenes in load order (the persistent scene is not counted).
    std::size_t SceneCount() const;
    Scene GetSceneAt(std::size_t index) const;
    // The first loaded scene of that name, or an invalid handle.
    Scene GetSceneByName(std::string_view name) const;
    Scene PersistentScene() const;

    rk::Event<Scene, LoadSceneMode> sceneLoaded;
    rk::Event<Scene> sceneUnloaded;
    rk::Event<Scene, Scene> activeSceneChanged;  // previous, new

    // Called by the frame loop.
    void ProcessPending();

private:
    struct Pending {
        bool load = true;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        Scene scene;
        tasks::CompletionSource<Scene> loaded;
        tasks::CompletionSource<bool> unloaded;
    };
    void UnloadNow(int id);
    void Activate(int id);
    Engine& engine_;
    std::vector<std::shared_ptr<Pending>> pending_;
};

}  // namespace engine
