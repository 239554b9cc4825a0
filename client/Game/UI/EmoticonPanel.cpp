#include "client/Game/UI/EmoticonPanel.h"

#include <cmath>

#include "client/Game/UI/MatchMessagesHub.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/RectTransform.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

int EmoticonPanel::GetIndex(float a) {
    if (a > -45 && a <= 45) return 3;
    if (a > 45 && a <= 135) return 0;
    if ((a > 135 && a <= 180) || (a > -180 && a <= -135)) return 1;
    if (a > -135 && a <= -45) return 4;
    return 2;
}

int EmoticonPanel::IndexOfLocalPoint(engine::Vector2 p) {
    if (std::sqrt(p.x * p.x + p.y * p.y) <= CenterRadius) return 2;
    return GetIndex(static_cast<float>(std::atan2(p.y, p.x) * 180.0 / 3.14159265358979323846));
}

void EmoticonPanel::AccentEmoticon(int index) {
    if (index == latestIndex_) return;
    for (std::size_t i = 0; i < Emoticons.size(); ++i)
        if (engine::GameObject* select = Emoticons[i].Select.Get()) select->SetActive(static_cast<int>(i) == index);
    latestIndex_ = index;
}

void EmoticonPanel::PrintEmoticon(int index) {
    if (index < 0 || index > 4) return;
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    if (!hub) return;
    if (const std::int32_t id = hub->EmoticonIdBySlot(1 << index)) hub->SendEmoticon(id);
}

void EmoticonPanel::OnStart() {
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    const auto& table = Tables::Emoticon();
    if (!hub || !table) return;
    for (std::size_t i = 0; i < Emoticons.size() && i < 5; ++i) {
        const EmoticonTableRow* row = (*table)[hub->EmoticonIdBySlot(1 << i)];
        engine::Image* image = Emoticons[i].Image.Get();
        if (!row || !image || row->Emoticon_Resource.empty()) continue;
        if (AtlasManager* atlases = AtlasManager::Instance())
            if (auto s = atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Emoticon, row->Emoticon_Resource.front(), false))
                image->SetSprite(std::move(s));
    }
}

void EmoticonPanel::OnPointerDown(engine::PointerEventData&) {
    if (engine::GameObject* root = ImagesRoot.Get()) root->SetActive(true);
    AccentEmoticon(2);
}

void EmoticonPanel::OnDrag(engine::PointerEventData& e) {
    engine::Vector2 local{0, 0};
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>())
        if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position, nullptr, local)) local = {0, 0};
    AccentEmoticon(IndexOfLocalPoint(local));
}

void EmoticonPanel::OnPointerUp(engine::PointerEventData&) {
    if (engine::GameObject* root = ImagesRoot.Get()) root->SetActive(false);
    PrintEmoticon(latestIndex_);
    AccentEmoticon(-1);
}

void EmoticonPanel::OnCloned(const engine::CloneMap& map) {
    ImagesRoot = map.Remap(ImagesRoot);
    for (EmoticonData& d : Emoticons) {
        d.Select = map.Remap(d.Select);
        d.Image = map.Remap(d.Image);
    }
}
