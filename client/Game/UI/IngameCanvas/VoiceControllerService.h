#pragma once
// The match hub's voice calls (IVoiceController) on the voice player, registered while the HUD
// canvas lives.
#include "client/Game/HudInterfaces.h"
#include "platform/engine/Component.h"

class VoiceControllerService final : public engine::Component, public IVoiceController {
public:
    void PlayVoice(std::string_view key) override;
    engine::AudioSource* PlayVoiceForce(std::string_view key) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
