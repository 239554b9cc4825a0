#pragma once
// Two small global managers: the audio output handler, which restores the music and the mixer
// volumes of the sound settings when the device's audio output changes (or reopens the output on
// a new device), and the developer tools' overlay holder.
#include <functional>
#include <string_view>

#include "client/RakmoorsCore/SuperObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

class AOSManager : public SuperObject::Behaviour<AOSManager> {
public:
    void OnAudioConfigurationChanged(bool deviceWasChanged);

protected:
    // Listens to the device's notification while it lives (one owner-bound subscription, made
    // at the first enable).
    void OnEnable() override;

private:
    bool subscribed_ = false;
};

class DebugHelper : public SuperObject::Behaviour<DebugHelper> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/System/DebugHelper";
    // F12 (the window maps it to this code; the engine's key list names no function keys).
    static constexpr engine::KeyCode DebugKey = static_cast<engine::KeyCode>(293);
    engine::Ref<engine::GameObject> debugPopup;
    engine::Ref<engine::GameObject> profilerOverlay;
    engine::Ref<engine::GameObject> debugConsole;
    int touchCount = 0;

    bool IsOskamirProfilerOn() const { return static_cast<bool>(profilerOverlay); }
    bool IsDebugConsoleOn() const { return static_cast<bool>(debugConsole); }

    // What F12 does: opens the debug panel and returns its object. Installed by the developer
    // tools' registration; without it (a release build) the key does nothing.
    static std::function<engine::GameObject*()>& DebugPopupOpener();

protected:
    void OnUpdate() override;
};

// Registers "Prefabs/System/DebugHelper" (an object with the DebugHelper component).
void RegisterDebugHelper();
// Makes the two managers beside the others at start-up (nothing asks for them by type).
void CreateSystemHelpers();
