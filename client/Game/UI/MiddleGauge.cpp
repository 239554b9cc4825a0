/*
 * Drives a pilot and a robot gauge that stay visible only while they are updated every frame.
 * MiddleGaugePanel::UpdateValue fills a gauge and raises its request flag; OnLateUpdate turns the
 * flags into active states and clears them. Initialize comes first, because the fill is a share of
 * the maximum it stores. While enabled, the panel offers itself as the HUD's gauge service.
 */
#include "client/Game/UI/MiddleGauge.h"

#include "platform/base/Format.h"
#include "platform/engine/GameObject.h"

void MiddleGauge::Initialize(Type type, const std::string& description, float maxValue) {
    // Any type other than Decrease gets the increase sprite, including numbers the panel casts
    // without a range check.
    if (engine::Image* fill = FillImage.Get()) fill->SetSprite(type == Type::Decrease ? DecreaseSprite : IncreaseSprite);
    if (engine::Text* text = DescriptionText.Get()) text->SetText(description);
    maxValue_ = maxValue;
}

void MiddleGauge::UpdateValue(float time, float current) {
    // A current value of 2 with a maximum of 8 fills 0.25; a maximum of zero or less gives an
    // empty bar and avoids the division.
    if (engine::Image* fill = FillImage.Get()) fill->SetFillAmount(maxValue_ > 0 ? current / maxValue_ : 0.0f);
    if (engine::Text* text = TimeText.Get()) text->SetText(rk::net::Format("{0:F1}", time));
}

void MiddleGauge::OnCloned(const engine::CloneMap& map) {
    DescriptionText = map.Remap(DescriptionText);
    TimeText = map.Remap(TimeText);
    FillImage = map.Remap(FillImage);
}

bool MiddleGaugePanel::IsInitialized(bool robotGauge) const {
    const MiddleGauge* g = robotGauge ? RobotMiddleGauge.Get() : PilotMiddleGauge.Get();
    return g != nullptr && g->isInitialized();
}

void MiddleGaugePanel::Initialize(bool robotGauge, std::int32_t gaugeType, const std::string& title, float maximum) {
    if (MiddleGauge* g = robotGauge ? RobotMiddleGauge.Get() : PilotMiddleGauge.Get())
        g->Initialize(static_cast<MiddleGauge::Type>(gaugeType), title, maximum);
}

void MiddleGaugePanel::UpdateValue(bool robotGauge, float time, float current) {
    MiddleGauge* self = robotGauge ? RobotMiddleGauge.Get() : PilotMiddleGauge.Get();
    MiddleGauge* other = robotGauge ? PilotMiddleGauge.Get() : RobotMiddleGauge.Get();
    bool& requested = robotGauge ? showRobotMiddleGauge_ : showPilotMiddleGauge_;
    if (self == nullptr) return;
    // While both show, the one whose first update comes later in a frame ends first.
    if (other != nullptr && other->GetGameObject().ActiveInHierarchy() && !requested) self->GetGameObject().SetAsFirstSibling();
    requested = true;
    self->UpdateValue(time, current);
}

void MiddleGaugePanel::OnEnable() { HudRegistry::SetService<IMiddleGaugePanel>(this, this); }

void MiddleGaugePanel::OnDisable() {
    // Another panel may have registered since, so the service is withdrawn only if it is still
    // this one.
    if (HudRegistry::Service<IMiddleGaugePanel>() == this) HudRegistry::SetService<IMiddleGaugePanel>(nullptr, nullptr);
}

void MiddleGaugePanel::OnLateUpdate() {
    if (MiddleGauge* g = PilotMiddleGauge.Get()) g->GetGameObject().SetActive(showPilotMiddleGauge_);
    if (MiddleGauge* g = RobotMiddleGauge.Get()) g->GetGameObject().SetActive(showRobotMiddleGauge_);
    // Clearing both flags here means a gauge without an update in the next frame is hidden at that
    // frame's end.
    showPilotMiddleGauge_ = showRobotMiddleGauge_ = false;
}

void MiddleGaugePanel::OnCloned(const engine::CloneMap& map) {
    PilotMiddleGauge = map.Remap(PilotMiddleGauge);
    RobotMiddleGauge = map.Remap(RobotMiddleGauge);
}
