/*
 * Fills a fixed set of layout slots from the skill tables. SetData places the panel, writes the
 * name and description, then matches icon and text cells to slots by index and hides the slots
 * left over. It doesn't change the panel's own visibility, which Show and Hide control.
 */
#include "client/Game/UI/IngameSkillTooltip.h"

#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

void IngameSkillTooltip::SetData(const SkillTableRow& sData, int level, int grade, engine::Vector2 position) {
    GetTransform().SetPosition({position.x, position.y, 0});
    if (engine::Text* title = TitleText.Get()) title->SetText(Strings::Get(sData.SkillName));
    if (engine::Text* description = DescriptionText.Get()) {
        // The description comes from the row of the requested grade. If the table or that row is
        // missing, the text of the row passed in is used; the title uses that row in either case.
        const SkillTableRow* graded = nullptr;
        const auto& skills = Tables::Skill();
        if (skills && SkillTableExtension::TryGetBySkillIDWithGrade(*skills, sData.SkillID, grade, graded) && graded)
            description->SetText(Strings::Get(graded->SkillDesc));
        else
            description->SetText(Strings::Get(sData.SkillDesc));
    }

    SkillUITableExtension::SkillUIFullData data;
    const auto& ui = Tables::SkillUI();
    // When the lookup fails, has is false and the loops below hide all slots, so no cells of an
    // earlier skill stay visible.
    const bool has = ui && SkillUITableExtension::TryGetFullData(*ui, sData.SkillID, level, grade, data);
    for (std::size_t i = 0; i < IconItems.size(); ++i) {
        IconItem& item = IconItems[i];
        // The slots set the limit: with 4 slots and 2 cells the last 2 slots are hidden, and with
        // 4 slots and 6 cells the last 2 cells are not shown.
        const bool shown = has && i < data.IconCells.size();
        if (engine::GameObject* root = item.Root.Get()) root->SetActive(shown);
        if (!shown) continue;
        // For an icon cell, Title is part of the sprite's name in the atlas and isn't shown as
        // text.
        if (engine::Image* icon = item.Icon.Get())
            if (AtlasManager* atlases = AtlasManager::Instance())
                icon->SetSprite(atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Ingame, "Common/" + data.IconCells[i].Title));
        if (engine::Text* value = item.Value.Get()) value->SetText(data.IconCells[i].Value);
    }
    for (std::size_t i = 0; i < TextItems.size(); ++i) {
        TextItem& item = TextItems[i];
        const bool shown = has && i < data.TextCells.size();
        if (engine::GameObject* root = item.Root.Get()) root->SetActive(shown);
        if (!shown) continue;
        if (engine::Text* title = item.Title.Get()) title->SetText(data.TextCells[i].Title);
        if (engine::Text* value = item.Value.Get()) value->SetText(data.TextCells[i].Value);
    }
}

void IngameSkillTooltip::OnCloned(const engine::CloneMap& map) {
    TitleText = map.Remap(TitleText);
    DescriptionText = map.Remap(DescriptionText);
    // The refs inside the list entries need remapping one by one, or the clone would write into
    // the original's slots.
    for (auto& i : IconItems) {
        i.Root = map.Remap(i.Root);
        i.Icon = map.Remap(i.Icon);
        i.Value = map.Remap(i.Value);
    }
    for (auto& i : TextItems) {
        i.Root = map.Remap(i.Root);
        i.Title = map.Remap(i.Title);
        i.Value = map.Remap(i.Value);
    }
}
