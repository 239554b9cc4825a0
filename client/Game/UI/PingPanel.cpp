/*
 * Turns clicks on the ping buttons into room events and limits how often they can be made. A click
 * reads the followed character from the hub's predicted frame, and a click that finds no such
 * character is dropped without being counted. OnUpdate runs down the counting window and the lock,
 * while SetLocked keeps the lock flags, the countdown and the grey icons in step.
 */
#include "client/Game/UI/PingPanel.h"

#include "client/Game/UI/MatchMessagesHub.h"
#include "client/Game/UI/MiniMap.h"
#include "client/Game/UI/PingEvent.h"
#include "platform/engine/Engine.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

void PingPanel::OnStart() {
    for (std::size_t i = 0; i < PingButtonGroups.size(); ++i) {
        PingButtonGroup& g = PingButtonGroups[i];
        if (PingIcon* icon = g.Icon.Get()) icon->Setup(g.PingType);
        if (engine::Button* b = g.Button.Get()) {
            // Clearing first leaves the handler below as the button's only one. It captures the
            // index, not the loop's reference, so the group is looked up in the vector when the
            // click comes.
            b->onClick.Clear();
            b->onClick.Subscribe([this, i] { OnClickPingButton(PingButtonGroups[i]); });
        }
    }
    auto alive = [self = engine::Ref<PingPanel>(this)] { return static_cast<bool>(self); };
    if (MiniMap* map = MiniMap::Instance()) expandToken_ = map->OnExpandMiniMap.Subscribe([this](bool e) { OnExpandMiniMap(e); }, alive);
    if (MatchMessagesHub* hub = MatchMessagesHub::Current())
        stateToken_ = hub->OnLocalGameStateChanged.Subscribe([this](int s) { OnLocalGameStateChanged(s); }, alive);
}

void PingPanel::OnDestroy() {
    // A token of 0 means that OnStart made no subscription, for example because there was no hub
    // then.
    if (MatchMessagesHub* hub = MatchMessagesHub::Current(); hub && stateToken_) hub->OnLocalGameStateChanged.Unsubscribe(stateToken_);
    if (MiniMap* map = MiniMap::Instance(); map && expandToken_) map->OnExpandMiniMap.Unsubscribe(expandToken_);
}

void PingPanel::OnClickPingButton(const PingButtonGroup& group) {
    if (!canSelectPingButtons_) return;
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    Sim::Frame* f = hub ? hub->PredictedFrame() : nullptr;
    if (!f) return;
    const lockstep::EntityRef followed = hub->CurrentReference();
    const Sim::Character* character = f->TryGet<Sim::Character>(followed);
    const lockstep::Transform2D* t = f->TryGet<lockstep::Transform2D>(followed);
    if (!character || !t) return;
    // Later pings do not extend the window: clicks at 0, 2 and 4 s reach three and lock, while
    // after clicks at 0 and 3 s one at 6 s opens a new window.
    if (pingSelectableTimer_ == 0) pingSelectableTimer_ = LimitMaxPingSec;
    // Counted before the room check, so clicks made outside a room use up the limit too.
    ++pingCount_;
    PingEvent e;
    e.PositionX = lockstepview::ToDisplayFloat(t->Position.X);
    e.PositionY = lockstepview::ToDisplayFloat(t->Position.Y);
    e.PingType = static_cast<::PingType>(group.PingType);
    e.PilotId = hub->SelectedPilotId();
    e.Team = character->Team;
    if (hub->IsRoomJoined()) hub->SendRawEventToAll(PingEvent::EventCode, e.ToValue());
    if (pingSelectableTimer_ > 0 && pingCount_ >= LimitMaxPingCount) SetLocked(true);
}

void PingPanel::SetLocked(bool locked) {
    locked_ = locked;
    canSelectPingButtons_ = !locked;
    lockLeft_ = locked ? UnselectableDurationSec : 0;
    for (PingButtonGroup& g : PingButtonGroups)
        if (PingIcon* icon = g.Icon.Get()) icon->SetGrayscale(locked);
}

void PingPanel::OnUpdate() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    if (pingSelectableTimer_ > 0) {
        pingSelectableTimer_ -= dt;
        if (pingSelectableTimer_ < 0) {
            pingSelectableTimer_ = 0;
            pingCount_ = 0;
        }
    }
    if (locked_) {
        lockLeft_ -= dt;
        if (lockLeft_ <= 0) SetLocked(false);
    }
}

void PingPanel::OnExpandMiniMap(bool) { GetGameObject().SetAsLastSibling(); }

void PingPanel::OnLocalGameStateChanged(int state) {
    if (state != kLocalStatePlaying) GetGameObject().SetActive(false);
}

// The copied groups must point at the clone's own icons and buttons, not at those of the source
// panel.
void PingPanel::OnCloned(const engine::CloneMap& map) {
    for (PingButtonGroup& g : PingButtonGroups) {
        g.Icon = map.Remap(g.Icon);
        g.Button = map.Remap(g.Button);
    }
}
