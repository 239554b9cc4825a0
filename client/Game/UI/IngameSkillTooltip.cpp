#include "client/Game/UI/IngameSkillTooltip.h"

void IngameSkillTooltip::SetData(const SkillTableRow&, int, int, engine::Vector2 position) {
    GetTransform().SetPosition({position.x, position.y, 0});
}
void IngameSkillTooltip::OnCloned(const engine::CloneMap& map) {
    TitleText = map.Remap(TitleText);
    DescriptionText = map.Remap(DescriptionText);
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
