#pragma once
// The settings of the match's world-anchored texts and of the overhead hit pulse, the built-in
// resource "GUIConfigs" (a prefab built in code carrying this component with its defaults).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class GUIConfigs final : public engine::Component {
public:
    static constexpr const char* Path = "GUIConfigs";

    engine::Vector3 Scale{1.25f, 1.38f, 1};             // start scale of the overhead hit pulse
    engine::Vector3 DamageTextOffset{0, 0, 4.5f};       // world offset added to the target position
    float DamageTextTime = 0.6f;                        // lifetime of a damage text
    float NewbieResurrectionTextTime = 2;               // lifetime of the revive text

    // The registered settings; when none is registered, the resource's (registered then), or
    // null with the warning "Couldn't Load GUI Configs".
    static GUIConfigs* Instance();
    static void Register(GUIConfigs* configs);

    void OnCreate() override { Register(this); }
};
