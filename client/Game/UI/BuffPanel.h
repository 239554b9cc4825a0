#pragma once
// The HUD row of up to five of the followed character's buffs with their icons and remaining
// seconds, refreshed from the predicted frame after every frame (a part of the HUD canvas).
#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"

class BuffPanelItem final : public engine::Component {
public:
    engine::Ref<engine::Image> IconImage;
    engine::Ref<engine::GameObject> TimeHandle;
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::GameObject> FrameParticle;  // the highlight of active-effect buffs

    void OnCloned(const engine::CloneMap& map) override;
};

class BuffPanel final : public engine::Component {
public:
    static constexpr const char* PartName = "BuffPanel";
    static constexpr int MaxDisplayItems = 5;

    engine::Ref<BuffPanelItem> Original;

    // The sprite of that name in the skill-icon atlas, or null.
    static std::shared_ptr<engine::Sprite> GetBuffSprite(const std::string& path);
    BuffPanelItem* Item(int index) {
        EnsureItems();
        return items_[static_cast<std::size_t>(index)].Get();
    }

    void OnCreate() override;
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { Original = map.Remap(Original); }

private:
    // Slot 0 is the configured item; slots 1-4 are copies of it under the same parent; all start hidden.
    void EnsureItems();
    std::array<engine::Ref<BuffPanelItem>, MaxDisplayItems> items_;
};
