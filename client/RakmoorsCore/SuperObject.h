#pragma once
// The service root and the global managers under it.
//
// SuperObject is the component on the one persistent root object ("Prefabs/System/SuperObject",
// kept across scene changes). Every global manager derives from SuperObject::Behaviour<T> and
// lives on its own child object of the root; it is created on the first Instance() call, from
// the prefab its class names with a ResourcePath constant (see PathAttribute.h), or on an empty
// object when it names none:
//
//   class SoundManager : public SuperObject::Behaviour<SoundManager> {
//   public:
//       static constexpr std::string_view ResourcePath = "Prefabs/System/SoundManager";
//   protected:
//       void OnDestroy() override { ...; Behaviour::OnDestroy(); }   // extend, call the base
//   };
//   SoundManager* sound = SoundManager::Instance();   // null while creation is prevented
//
// The manager's slot is filled before any of its hooks run, so a manager that asks for itself in
// its own OnCreate gets itself, and managers may ask for other managers there.
//
// No manager is created while SuperObject::PreventCreateBehaviours is set (the soft restart sets
// it while it tears the managers down), nor while the engine is shutting down, nor without an
// engine: Instance() then returns null unless the manager still lives. Main thread only.
#include <optional>
#include <string_view>
#include <typeinfo>

#include "client/RakmoorsCore/PathAttribute.h"
#include "platform/engine/Engine.h"

class SuperObject final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/System/SuperObject";

    // While true, no manager is created (Instance returns only managers that still live).
    static inline bool PreventCreateBehaviours = false;

    // The root component, made from its prefab when none lives. Null when the prefab has no
    // SuperObject component ("SuperObject component not found!"), when the prefab is missing,
    // and when there is no running engine or it is shutting down.
    static SuperObject* Instance();
    // Whether the root lives; never creates it.
    static bool Exists();

    template <typename T>
    class Behaviour;

protected:
    void OnDestroy() override;

private:
    template <typename T>
    friend class Behaviour;
    // True when new objects may be made now (an engine runs and is not shutting down).
    static bool CanCreate();
    // Makes the object a new manager of `type` will live on, in a holding place where no hook
    // runs: a copy of the prefab at `path`, or an empty object. Null (logged) when the prefab is
    // missing. Finish with Attach or Discard.
    static engine::GameObject* Stage(std::optional<std::string_view> path, const std::type_info& type);
    // Moves a staged object under the root, which runs its creation hooks.
    static void Attach(engine::GameObject& staged);
    // Throws a staged object away.
    static void Discard(engine::GameObject& staged, std::optional<std::string_view> path, const std::type_info& type);
};

// Base of the global managers; T is the manager class itself. Each T has its own slot.
template <typename T>
class SuperObject::Behaviour : public engine::Component {
public:
    // The manager of type T, created when none lives and creation is allowed; null otherwise.
    static T* Instance() {
        if (T* live = Live()) return live;
        CreateInstance();
        return Live();
    }
    // Whether a manager of type T lives; never creates one.
    static bool Exists() { return Live() != nullptr; }
    // Creates the manager when none lives and creation is allowed.
    static void CreateInstance() {
        if (SuperObject::PreventCreateBehaviours || Live() != nullptr || !SuperObject::CanCreate()) return;
        if (SuperObject::Instance() == nullptr) return;
        const auto path = PathAttribute::GetPath<T>();
        engine::GameObject* staged = SuperObject::Stage(path, typeid(T));
        if (staged == nullptr) return;
        T* manager = path ? staged->GetComponent<T>() : &staged->AddComponent<T>();
        if (manager == nullptr) {
            SuperObject::Discard(*staged, path, typeid(T));
            return;
        }
        Slot() = manager;
        SuperObject::Attach(*staged);
    }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) = default;
    // Clears the slot when it still holds this manager. Managers that override it call it.
    void OnDestroy() override {
        if (Slot().Get() == static_cast<T*>(this)) Slot().Reset();
    }

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> slot;
        return slot;
    }
    // The slot's manager when it is alive and belongs to the running engine.
    static T* Live() {
        T* t = Slot().Get();
        if (t == nullptr) return nullptr;
        if (&t->GetEngine() != engine::Engine::CurrentOrNull()) return nullptr;
        return t;
    }
};
