/*
 * Holds references to widgets that are built elsewhere, and one piece of state between updates.
 * The builder fills the references in while the object is still inactive and then wakes it.
 */
#pragma once
// The heal-kit control beside the skill sticks: count, lock, cooldown, low-health hint and the
// new player's pointing arrow. LocalInput refreshes it after each frame's updates.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/UIEffects.h"

namespace Sim {
class Frame;
struct Player;
struct Character;
}  // namespace Sim

class HealKitButton : public engine::Component {
public:
    // An icon with its own effect, kept as a pair so that UpdateData can tint the one and gray the
    // other together.
    struct KitImage {
        engine::Ref<engine::Image> Image;
        engine::Ref<engine::UIEffect> Effect;
    };
    engine::Ref<engine::Button> UseButton;
    engine::Ref<engine::Image> LockImage;
    engine::Ref<engine::Text> CountText;
    // Whether the last UpdateData saw a cooldown. It is what turns a remaining time into separate
    // start and end events.
    bool IsCooldown = false;
    engine::Ref<engine::GameObject> CooldownBase;
    engine::Ref<engine::Image> CooldownImage;
    engine::Ref<engine::Text> CooldownText;
    std::vector<KitImage> HealKitImages;
    engine::Ref<engine::GameObject> NotifyEffect;  // optional
    engine::Ref<engine::GameObject> Arrow;

    static constexpr const char* GainEffectPath = "Prefabs/Effects/ui_ingame_skilllevelup_end";
    static constexpr const char* ReadyEffectPath = "Prefabs/Effects/ui_ingame_skillready_begin";
    static constexpr const char* ActiveEffectPath = "Prefabs/Effects/ui_ingame_skillactive_begin";

    // With useUpdateEffect false, a higher count is shown without the gain effect; the cooldown
    // effects do not depend on it.
    void UpdateData(Sim::Frame& frame, Sim::Player& player, Sim::Character& character, bool useUpdateEffect);
    void SetArrow(bool isEnabled);

    void OnCloned(const engine::CloneMap& map) override;
};
