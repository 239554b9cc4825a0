#pragma once
// The match HUD's controls on the running match (the second library of this folder,
// rk_client_Game_UI_Match, built where the match hub is):
//   - HubLocalInputMatch: LocalInputMatch on the default runner's predicted frame and the hub's
//     followed entity;
//   - LocalInputService: the HUD-call interface ILocalInput of the hub, registered for the
//     scene's local input;
//   - the scene hook that puts the HUD canvas into every match scene, binds its local input to
//     the hub (followed entity, hits, pings) and answers the runner's input poll for the local
//     player's slot.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "client/Game/HudInterfaces.h"
#include "client/Game/UI/LocalInput.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/Subscription.h"

class HubLocalInputMatch final : public LocalInputMatch {
public:
    Sim::Frame* PredictedFrame() override;
    lockstep::EntityRef CurrentReference() override;
    bool IsLocalPlayer(Sim::Frame& frame, const Sim::Player& player) override;
    // The in-match HUD controller is not built yet; the match hub stands for it.
    bool HasHudController() override;
    bool HasMatchController() override;
    bool HasCharacterView(lockstep::EntityRef entity) override;
    // Shown by the character view's overhead display (nothing without one).
    void ShowNotice(lockstep::EntityRef entity, InputNotice notice) override;
    std::optional<engine::Vector3> ViewPosition(lockstep::EntityRef entity) override;
};

// Beside the scene's LocalInput: registers it as the hub's ILocalInput, follows the hub's
// followed entity, forwards the local player's hits and the room's raw events, and answers the
// default runner's input poll for the local player's slot.
class LocalInputService final : public engine::Component, public ILocalInput {
public:
    // The local input it serves (the one on its own object when not set before its creation).
    engine::Ref<LocalInput> Input;

    void SetVisibleMoveMarker(bool visible) override {
        if (LocalInput* in = Input.Get()) in->SetVisibleMoveMarker(visible);
    }
    void UpdateThumbstickSubTimer(std::int32_t fireState, float amount) override;

    // The serialized input for a local slot of the running session: the local input's poll for
    // the local player's slot, nothing (keep the last input) for any other. The hooked session
    // takes it by SetLocalInput, so a poll allocates nothing.
    using InputBytes = std::array<std::uint8_t, 7>;
    std::optional<InputBytes> Poll(std::int32_t localIndex);

    // Before the runner, so a session started in the last frame is hooked before its next tick.
    int UpdateOrder() const override { return -1050; }
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override { Input = map.Remap(Input); }

private:
    void HookRunner();
    lockstepview::Subscription hit_;
    rk::EventToken reference_ = 0;
    rk::EventToken raw_ = 0;
    rk::EventToken state_ = 0;
    const void* hookedSession_ = nullptr;
};

// Registers the folder's prefabs and the scene hook that puts the HUD into every match scene.
void RegisterGameUIMatch();
