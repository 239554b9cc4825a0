#pragma once
// The panel a long press on a skill stick shows: the skill's name, description and value cells.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

struct SkillTableRow;

class IngameSkillTooltip : public engine::Component {
public:
    struct IconItem {
        engine::Ref<engine::GameObject> Root;
        engine::Ref<engine::Image> Icon;
        engine::Ref<engine::Text> Value;
    };
    struct TextItem {
        engine::Ref<engine::GameObject> Root;
        engine::Ref<engine::Text> Title;
        engine::Ref<engine::Text> Value;
    };
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> DescriptionText;
    std::vector<IconItem> IconItems;
    std::vector<TextItem> TextItems;

    // Places the panel at a screen point and fills it for the skill row at a level and grade.
    void SetData(const SkillTableRow& sData, int level, int grade, engine::Vector2 position);
    void Show() { GetGameObject().SetActive(true); }
    void Hide() { GetGameObject().SetActive(false); }

    void OnCloned(const engine::CloneMap& map) override;
};
