#pragma once
// The match's announcer: turns the simulation's notices into banners (the HUD's common message
// controller), announcer voices, the HUD's alerts, the kill log, one-shot world sounds and voice
// requests. It keeps no state but the banner it fills (its strings' storage reused from banner to
// banner); every handler acts only while the match is in a playing state.
// It subscribes on its first frame, delivered only while it is active and enabled.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "platform/engine/Component.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Events.h"

class EventsListener : public engine::Component {
public:
    static constexpr std::int32_t kAnnouncerPilot = 101;

    EventsListener() = default;
    EventsListener(const EventsListener& other) : engine::Component(other) {}

    void OnAlertEvent(const Sim::EventAlertEvent& e);
    void OnGrimoireTransferred(const Sim::EventGrimoireTransferred& e);
    void OnGrimoireStateChanged(const Sim::EventGrimoireStateChanged& e);
    void OnPositionSoundEvent(const Sim::EventPositionSoundEvent& e);
    void OnPositionSoundEventByType(const Sim::EventPositionSoundEventByType& e);
    void OnTransformSoundEvent(const Sim::EventTransformSoundEvent& e);
    void OnTransformSoundEventByType(const Sim::EventTransformSoundEventByType& e);
    void OnDangerZoneChangedPhase(const Sim::EventDangerZoneChangedPhase& e);
    void OnAirDropBoxPhaseNotice(const Sim::EventAirDropBoxPhaseNotice& e);
    void OnAirDropBoxDroppedNotice(const Sim::EventAirDropBoxDroppedNotice& e);
    void OnKillLogEvent(const Sim::EventKillLogEvent& e);
    void OnPlayVoiceEvent(const Sim::EventPlayVoiceEvent& e);

    std::size_t SubscriptionCount() const { return subscriptions_.size(); }

    // The voice of a hellfire phase ("" for none).
    static std::string HellfireVoice(std::int32_t phase);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Subscribe();
    static void Banner(const CommonMessageArgs& args, bool continued = false);
    // The kept banner, every field back to its default (the strings keep their storage).
    CommonMessageArgs& NewBanner(CommonMessageType type);
    static void Play2D(std::string_view path);

    std::vector<lockstepview::Subscription> subscriptions_;
    CommonMessageArgs banner_;
};
