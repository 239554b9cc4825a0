#pragma once
// The ping bubble over a teammate's character ("Prefabs/Game/PingBubble", pooled): the ping's
// icon pops in (alpha 0 to 1 in 0.1 s with the scale from 0.3 to 1 in 1 s, elastic), stays
// 3.5 s, fades out over 0.5 s and deactivates. It follows its target's screen point with
// critically damped smoothing (0.125 s); a target that is gone leaves it where it was. A new
// ping restarts the whole sequence.
#include "client/Game/HudInterfaces.h"
#include "client/Game/UI/PingIcon.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class PingBubble : public engine::Component, public IPingBubble {
public:
    static constexpr float FadeInTime = 0.1f, PopTime = 1.0f, PopFrom = 0.3f, HoldTime = 3.5f, FadeOutTime = 0.5f;
    static constexpr float SmoothTime = 0.125f;

    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<PingIcon> Icon;

    engine::GameObject& Object() override { return GetGameObject(); }
    void Show(engine::Transform& followObject, engine::Vector3 offset, std::int32_t pingType) override;
    // Seconds since the sequence (re)started.
    float SequenceTime() const { return t_; }

    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override {
        CanvasGroup = map.Remap(CanvasGroup);
        Icon = map.Remap(Icon);
    }

private:
    std::optional<engine::Vector3> Goal();
    engine::Ref<engine::Transform> followObject_;
    engine::Vector3 offset_{};
    engine::Vector3 velocity_{};
    float t_ = 0;
    bool playing_ = false;
};
