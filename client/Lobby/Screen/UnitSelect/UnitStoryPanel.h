#pragma once
// A pilot's background story on its info page: a title and up to three paragraphs in a vertical
// scroll view, with a top and a bottom fade mask that follow the scroll position.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Graphic.h"
#include "platform/engine/ScrollView.h"

class UnitStoryPanel : public engine::Component {
public:
    static constexpr std::string_view ParagraphPath = "Prefabs/UI/RakmoorStoryDesc";

    engine::Ref<engine::ScrollRect> Scroll;
    engine::Ref<engine::RectTransform> ScrollRect;  // what the page slides in and out
    engine::Ref<engine::GameObject> UnitStoryGroup;
    engine::Ref<engine::Text> storyTitle;
    engine::Ref<engine::Image> topMask, bottomMask;

    void SetUnitStoryPopup(std::int32_t unitId, std::int32_t skinId);
    void ShowMask();
    void HideMask();
    void Clear();
    void OnExit();
    const std::vector<engine::Ref<engine::Text>>& Paragraphs() const { return texts; }
    bool IsHide() const { return isHide; }

    // The masks at normalised position p (1 top, 0 bottom): shown and opacity of each.
    struct MaskState {
        bool topShown = false;
        float topAlpha = 0;
        bool bottomShown = false;
        float bottomAlpha = 0;
    };
    static MaskState MasksAt(float p);
    void UpdateMasks();

protected:
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::vector<engine::Ref<engine::Text>> texts;
    bool isHide = true;
};
