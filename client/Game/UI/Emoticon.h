#pragma once
// The emoticon bubble over a character ("Prefabs/Game/Emoticon", pooled): plays the frames of
// the emoticon row (duration and repeats from the config table), then fades out over 0.2 s and
// deactivates. An id without a row leaves the bubble as it was; a row without frames hides it.
#include <memory>
#include <string>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

class Emoticon : public engine::Component, public IEmoticonBubble {
public:
    static constexpr float FadeTime = 0.2f;
    engine::Ref<engine::Image> Image;
    float duration = 1;
    float scale = 1;
    int repeatCount = 3;

    engine::GameObject& Object() override { return GetGameObject(); }
    void Initialize(engine::Transform& followObject, engine::Vector3 offset, std::int32_t emoticonId) override;
    // The frames playing (sprite names) and the current one; -1 when not playing.
    const std::vector<std::string>& FrameNames() const { return frames_; }
    int CurrentFrame() const { return playing_ ? frame_ : -1; }
    bool IsFading() const { return fading_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { Image = map.Remap(Image); }

private:
    engine::Ref<engine::Transform> followObject_;
    engine::Vector3 offset_{};
    std::vector<std::string> frames_;
    bool playing_ = false, fading_ = false, hideNext_ = false;
    float t_ = 0, fadeLeft_ = 0;
    int frame_ = 0;
};
