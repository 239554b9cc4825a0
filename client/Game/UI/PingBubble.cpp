/*
 * Plays the ping bubble's pop, hold and fade from one clock while keeping the bubble on its
 * target. Show resets the clock, look and speed; OnUpdate then drives alpha and scale, and
 * OnLateUpdate the position. At the end the object deactivates itself, and Show does not activate
 * it again.
 */
#include "client/Game/UI/PingBubble.h"

#include "client/Game/UI/MatchMessagesHub.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/Ease.h"

void PingBubble::Show(engine::Transform& followObject, engine::Vector3 offset, std::int32_t pingType) {
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    // Parenting comes before the placement below, because that position is local to the parent.
    if (engine::Transform* root = hub ? hub->ThreeDUIRoot() : nullptr) GetGameObject().SetParent(&root->GetGameObject(), false);
    if (PingIcon* icon = Icon.Get()) icon->Setup(pingType);
    followObject_ = &followObject;
    offset_ = offset;
    t_ = 0;
    playing_ = true;
    if (engine::CanvasGroup* g = CanvasGroup.Get()) g->SetAlpha(0);
    GetTransform().SetLocalScale({PopFrom, PopFrom, PopFrom});
    velocity_ = {};
    // Placed directly, so a reused bubble does not glide in from its last target.
    if (auto goal = Goal()) GetTransform().SetLocalPosition(*goal);
}

std::optional<engine::Vector3> PingBubble::Goal() {
    engine::Transform* target = followObject_.Get();
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    engine::Image* image = Icon ? Icon->Icon.Get() : nullptr;
    engine::Canvas* canvas = image ? image->GetCanvas() : nullptr;
    engine::RectTransform* rect = canvas ? canvas->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!target || !hub || !rect) return std::nullopt;
    // The offset is added in world space, before the conversion to the canvas.
    const auto p = hub->CanvasPoint(*rect, target->Position() + offset_);
    if (!p) return std::nullopt;
    return engine::Vector3{p->x, p->y, 0};
}

void PingBubble::OnUpdate() {
    if (!playing_) return;
    t_ += static_cast<float>(engine::Time::DeltaTime());
    engine::CanvasGroup* g = CanvasGroup.Get();
    // The marks are 1.0, 4.5 and 5.0 s. At 0.05 s alpha is 0.5, and at 4.75 s it is 1 - 0.25 / 0.5
    // = 0.5 again.
    const float popEnd = PopTime, holdEnd = popEnd + HoldTime, end = holdEnd + FadeOutTime;
    if (g) {
        if (t_ < FadeInTime) g->SetAlpha(t_ / FadeInTime);
        else if (t_ < holdEnd) g->SetAlpha(1);
        else g->SetAlpha(t_ >= end ? 0 : 1 - (t_ - holdEnd) / FadeOutTime);
    }
    // The elastic curve overshoots, so the scale briefly passes 1 before settling.
    const float s = t_ >= PopTime ? 1 : PopFrom + (1 - PopFrom) * tween::Evaluate(tween::Ease::OutElastic, t_ / PopTime);
    GetTransform().SetLocalScale({s, s, s});
    if (t_ >= end) {
        playing_ = false;
        GetGameObject().SetActive(false);
    }
}

void PingBubble::OnLateUpdate() {
    const auto goal = Goal();
    if (!goal) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    GetTransform().SetLocalPosition(engine::SmoothDamp(GetTransform().LocalPosition(), *goal, velocity_, SmoothTime, 1e30f, dt));
}

// Leaves a pooled bubble invisible and stopped until the next Show.
void PingBubble::OnDisable() {
    if (engine::CanvasGroup* g = CanvasGroup.Get()) g->SetAlpha(0);
    t_ = 0;
    playing_ = false;
}
