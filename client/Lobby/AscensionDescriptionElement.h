#pragma once
// One line of a collectible pilot's ascension list: the level and its description, greyed (with
// the grayscale effect) when the line's level lies above the reference level.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ScrollView.h"
#include "tables/GrowthTables.h"

class AscensionDescriptionElement final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/AscensionDescriptionElement";
    engine::Ref<engine::Text> AscensionLevelText, DescriptionText;

    void Setup(const AscensionGroupTableRow& row, std::int32_t referenceLevel, std::int32_t rowLevel);
    bool Grayscale() const { return grayscale_; }

    // The group of a pilot's ascension rows: its row's AscensionGroupId, else 1 (logged
    // "Unable to find pilot for {id}").
    static std::int32_t GroupOf(std::int32_t pilotId);
    // The group's rows in table order.
    static std::vector<const AscensionGroupTableRow*> RowsOf(std::int32_t group);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool grayscale_ = false;
};

// Returns every line of `elements` to the pool and empties it (both ascension popups).
void ReleaseAscensionLines(std::vector<engine::Ref<AscensionDescriptionElement>>& elements);
// A new pooled line under `content`, last, shown and recorded in `elements`; null (logged)
// without the line's prefab.
AscensionDescriptionElement* AddAscensionLine(engine::GameObject* content, std::vector<engine::Ref<AscensionDescriptionElement>>& elements);
// A popup panel with a vertical scroll list of ascension lines; `content` gets the list's content.
engine::GameObject& BuildAscensionList(engine::GameObject& parent, engine::Vector2 at, engine::Vector2 size,
                                       engine::Ref<engine::ScrollRect>& scroll, engine::Ref<engine::GameObject>& content);

// Registers the line's prefab (once; later calls do nothing).
void RegisterAscensionDescriptionElement();
