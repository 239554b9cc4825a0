#pragma once
// A handle to a loaded scene. Handles of unloaded scenes stay safe to use: IsValid() turns false.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene {
public:
    Scene() = default;
    // The scene is loaded (or being built) in its engine.
    bool IsValid() const;
    bool IsLoaded() const;
    // The scene of persistent objects, which single loads never unload.
    bool IsPersistent() const;
    std::string Name() const;
    int Handle() const { return id_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t RootCount() const;
    bool operator==(const Scene& o) const { return engine_ == o.engine_ && id_ == o.id_; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class GameObject;
    Scene(Engine* engine, int id) : engine_(engine), id_(id) {}
    Engine* engine_ = nullptr;
    int id_ = 0;
};

}  // namespace engine
