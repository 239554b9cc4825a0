#pragma once
// Base of per-scene controllers and panels: the live component of T in the current scene is
// registered while it lives. A newer component replaces the registered one; a destroyed one
// clears the registration only when it is still the registered one.
//
//   class LobbyController : public SceneBehaviour<LobbyController> {
//   protected:
//       void OnCreate() override { SceneBehaviour::OnCreate(); ... }   // extend, call the base
//       void OnDestroy() override { ...; SceneBehaviour::OnDestroy(); }
//   };
//   if (LobbyController* lobby = LobbyController::Instance()) ...
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

template <typename T>
class SceneBehaviour : public engine::Component {
public:
    // The registered component, or null.
    static T* Instance() { return Slot().Get(); }
    static bool HasInstance() { return Slot().Get() != nullptr; }

protected:
    SceneBehaviour() = default;
    SceneBehaviour(const SceneBehaviour& other) = default;
    void OnCreate() override { Slot() = static_cast<T*>(this); }
    void OnDestroy() override {
        if (Slot().Get() == static_cast<T*>(this)) Slot().Reset();
    }

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> slot;
        return slot;
    }
};

// Marks the root object of a scene's 3D UI.
class ThreeDUIRoot final : public SceneBehaviour<ThreeDUIRoot> {};
