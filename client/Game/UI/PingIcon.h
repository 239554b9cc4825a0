#pragma once
// A ping's icon (the ping buttons, the overhead bubble, the minimap's markers): the in-match
// atlas sprite of the ping type, greyed out while the ping buttons are locked.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/UIEffects.h"

class PingIcon : public engine::Component {
public:
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::UIEffect> Grayscale;

    // The sprite name of a ping type (1 to 4); false for any other.
    static bool TryGetPingIconPathByType(std::int32_t pingType, std::string& sprite);
    // The icon's sprite from the type; a type outside 1..4 leaves the icon as it is.
    void Setup(std::int32_t pingType);
    void SetGrayscale(bool active);
    // The sprite name last set (the atlas may not hold it).
    const std::string& SpriteName() const { return spriteName_; }

    void OnCloned(const engine::CloneMap& map) override {
        Icon = map.Remap(Icon);
        Grayscale = map.Remap(Grayscale);
    }

private:
    std::string spriteName_;
};

// The in-match atlas's sprite of that name (null without the atlas manager or the sprite).
std::shared_ptr<engine::Sprite> IngameAtlasSprite(const std::string& name);
