/*
 * Supplies the lines of an ascension list and the scroll panel that holds them. GroupOf leads from
 * a pilot to a group and RowsOf from the group to its table rows; AddAscensionLine then takes a
 * line from the pool for Setup to fill. The caller's vector records the lines in use, and
 * ReleaseAscensionLines hands them back through it. The prefab has to be registered before a line
 * can be fetched.
 */
#include "client/Lobby/AscensionDescriptionElement.h"

#include <string>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "platform/engine/UIEffects.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

// The copied references still name the prefab's labels. Without the remap, Setup on a clone would
// write into the prefab instead of the clone's own texts.
void AscensionDescriptionElement::OnCloned(const engine::CloneMap& map) {
    AscensionLevelText = map.Remap(AscensionLevelText);
    DescriptionText = map.Remap(DescriptionText);
}

void AscensionDescriptionElement::Setup(const AscensionGroupTableRow& row, std::int32_t referenceLevel, std::int32_t rowLevel) {
    // A line from the pool may carry a scale from its earlier use, so it is reset before anything
    // is shown.
    GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    grayscale_ = rowLevel > referenceLevel;
    const engine::Color color = grayscale_ ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
    if (engine::Text* t = AscensionLevelText.Get()) {
        t->SetText(std::to_string(rowLevel));
        t->SetColor(color);
    }
    if (engine::Text* t = DescriptionText.Get()) {
        t->SetText(Strings::Get(row.Description));
        t->SetColor(color);
    }
    // The factor is written in both cases, because a reused line may still be grey from its last
    // use.
    if (auto* effect = GetGameObject().GetComponent<engine::UIEffect>()) effect->SetGrayscaleFactor(grayscale_ ? 1.0f : 0.0f);
}

std::int32_t AscensionDescriptionElement::GroupOf(std::int32_t pilotId) {
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* row = nullptr;
    if (pilots && pilots->TryGetByUnitId(pilotId, row) && row != nullptr) return row->AscensionGroupId;
    rk::Log::Warning("Unable to find pilot for {}", pilotId);
    return 1;
}

// The pointers refer to the table's own rows, so they must not be kept after the table is
// reloaded. An unknown group or an absent table gives an empty list.
std::vector<const AscensionGroupTableRow*> AscensionDescriptionElement::RowsOf(std::int32_t group) {
    std::vector<const AscensionGroupTableRow*> out;
    if (const auto& table = Tables::AscensionGroup())
        for (const AscensionGroupTableRow& row : *table)
            if (row.Group == group) out.push_back(&row);
    return out;
}

void ReleaseAscensionLines(std::vector<engine::Ref<AscensionDescriptionElement>>& elements) {
    // A reference whose line no longer exists gives null and is skipped. Emptying the vector
    // afterwards keeps a second call from releasing the same lines again.
    for (auto& ref : elements)
        if (AscensionDescriptionElement* line = ref.Get()) InstancePool::Release(&line->GetGameObject());
    elements.clear();
}

AscensionDescriptionElement* AddAscensionLine(engine::GameObject* content, std::vector<engine::Ref<AscensionDescriptionElement>>& elements) {
    auto* line = InstancePool::Fetch<AscensionDescriptionElement>(AscensionDescriptionElement::ResourcePath,
                                                                  InstancePool::Category::Outgame, content);
    if (line == nullptr) {
        rk::Log::Error("[AscensionPopup.Add] no line at {}", AscensionDescriptionElement::ResourcePath);
        return nullptr;
    }
    // The layout group stacks children in sibling order, and a reused line may sit anywhere among
    // them. Moving it last makes the order of calls the order on screen.
    line->GetGameObject().SetAsLastSibling();
    line->GetGameObject().SetActive(true);
    elements.emplace_back(line);
    return line;
}

engine::GameObject& BuildAscensionList(engine::GameObject& parent, engine::Vector2 at, engine::Vector2 size,
                                       engine::Ref<engine::ScrollRect>& scroll, engine::Ref<engine::GameObject>& content) {
    using namespace engine::uibuild;
    engine::GameObject& view = Box(parent, "ScrollView", at, size);
    Fill(view, engine::Color{0, 0, 0, 0.25f});
    auto& rect = view.AddComponent<engine::ScrollRect>();
    rect.horizontal = false;
    engine::GameObject& inner = view.CreateChild("Content");
    auto& innerRect = inner.MakeRect();
    // Anchors and pivot tie the content to the top edge at the full width of the view, so it grows
    // downwards as lines are added.
    innerRect.SetAnchorMin({0, 1});
    innerRect.SetAnchorMax({1, 1});
    innerRect.SetPivot({0.5f, 1});
    // A width delta of 0 means as wide as the view. The height is only a starting value, since the
    // fitter below replaces it.
    innerRect.SetSizeDelta({0, size.y});
    auto& list = inner.AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 6;
    list.childAlignment = engine::TextAnchor::UpperCenter;
    // Lines keep their own height instead of being stretched to fill the view. Three lines of 48
    // with two gaps of 6 make the content 156 high.
    list.childControlHeight = false;
    list.childForceExpandHeight = false;
    auto& fitter = inner.AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    rect.content = &innerRect;
    scroll = RefOf(rect);
    content = RefOf(inner);
    return view;
}

void RegisterAscensionDescriptionElement() {
    // The initialiser of a function static runs once, so repeated calls register nothing more.
    static const bool registered = [] {
        engine::RegisterPrefab(AscensionDescriptionElement::ResourcePath, [](engine::GameObject& root) {
            using namespace engine::uibuild;
            root.MakeRect().SetSizeDelta({560, 48});
            // The background takes no pointer input, which leaves drags to the scroll view behind
            // it.
            Fill(root, engine::Color::FromBytes(34, 46, 66)).SetRaycastTarget(false);
            auto& layout = root.AddComponent<engine::LayoutElement>();
            layout.preferredHeight = 48;
            root.AddComponent<engine::UIEffect>();
            auto& line = root.AddComponent<AscensionDescriptionElement>();
            line.AscensionLevelText = RefOf(Label(root, "AscensionLevelText", {-245, 0}, 24, {60, 44}));
            line.DescriptionText =
                RefOf(Label(root, "DescriptionText", {35, 0}, 20, {480, 44}, engine::Text::Anchor::MiddleLeft));
        });
        return true;
    }();
    (void)registered;
}
