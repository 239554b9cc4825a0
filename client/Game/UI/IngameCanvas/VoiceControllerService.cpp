/*
 * Forwards voice calls to the static voice player and offers itself as the IVoiceController
 * service from creation to destruction.
 */
#include "client/Game/UI/IngameCanvas/VoiceControllerService.h"

#include "client/System/Utilities/UtilitiesView.h"

void VoiceControllerService::PlayVoice(std::string_view key) { VoiceController::PlayVoice(key); }
engine::AudioSource* VoiceControllerService::PlayVoiceForce(std::string_view key) { return VoiceController::PlayVoiceForce(key); }

void VoiceControllerService::OnCreate() { HudRegistry::SetService<IVoiceController>(this, this); }

void VoiceControllerService::OnDestroy() {
    // Clears the slot only while it still holds this object, so a later registration survives.
    if (HudRegistry::Service<IVoiceController>() == this) HudRegistry::SetService<IVoiceController>(nullptr, nullptr);
}
