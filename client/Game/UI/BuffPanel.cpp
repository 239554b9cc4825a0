/*
 * Fills a fixed row of slots from the followed character's buffs after every frame. The slots are
 * built once by copying the configured item and are afterwards only repainted, shown or hidden.
 * The late update walks the buff list, hands the next slot to each buff that has a table row with
 * an icon, and hides the slots left over. Without a match, a frame or a buff list it returns early
 * and the row stays as it was.
 */
#include "client/Game/UI/BuffPanel.h"

#include <cmath>

#include "client/Game/UI/WorldDisplayMatch.h"
#include "client/Game/Effect/FrameReads.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "tables/BuffTables.h"
#include "tables/Tables.h"

// Points the references at the copy's own children; otherwise the copied slots would paint the
// icon and text of the slot they came from.
void BuffPanelItem::OnCloned(const engine::CloneMap& map) {
    IconImage = map.Remap(IconImage);
    TimeHandle = map.Remap(TimeHandle);
    TimeText = map.Remap(TimeText);
    FrameParticle = map.Remap(FrameParticle);
}

std::shared_ptr<engine::Sprite> BuffPanel::GetBuffSprite(const std::string& path) {
    AtlasManager* atlases = AtlasManager::Instance();
    if (atlases == nullptr) return nullptr;
    atlases->RequestAtlas(AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_SkillIcon), {});
    return atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_SkillIcon, path, false);
}

void BuffPanel::OnCreate() { EnsureItems(); }

void BuffPanel::EnsureItems() {
    BuffPanelItem* original = Original.Get();
    // A filled slot 0 marks the row as built, so the repeated calls cost little. While Original is
    // not set, a later call tries again.
    if (original == nullptr || items_[0]) return;
    engine::GameObject& source = original->GetGameObject();
    items_[0] = original;
    for (int i = 1; i < MaxDisplayItems; ++i) {
        engine::GameObject& copy = engine::Instantiate(source, source.Parent());
        items_[static_cast<std::size_t>(i)] = copy.GetComponent<BuffPanelItem>();
    }
    // Hiding waits until all copies are made, so that they are taken from the item in its
    // configured state.
    for (auto& item : items_)
        if (BuffPanelItem* it = item.Get()) it->GetGameObject().SetActive(false);
}

void BuffPanel::OnLateUpdate() {
    EnsureItems();
    WorldDisplayMatch* m = WorldDisplayMatch::Current();
    const Sim::Frame* frame = m ? m->PredictedFrame() : nullptr;
    const Sim::Character* followed = frame ? WorldDisplayMatch::FollowedCharacter(*frame) : nullptr;
    if (followed == nullptr || !FrameReads::HasBuffList(*frame, *followed)) return;
    const auto& table = Tables::Buff();
    auto show = [](const engine::Ref<engine::GameObject>& o, bool shown) {
        if (engine::GameObject* g = o.Get()) g->SetActive(shown);
    };
    int i = 0;
    for (const Sim::CharacterBuff& buff : FrameReads::Buffs(*frame, *followed)) {
        const BuffTableRow* row = nullptr;
        // A buff without a row or an icon is passed over before the slot index moves, so it takes
        // up none of the five places.
        if (!table || !table->TryGetById(static_cast<std::int32_t>(buff.Type), row) || row->Icon.empty()) continue;
        BuffPanelItem* item = items_[static_cast<std::size_t>(i)].Get();
        ++i;
        if (item != nullptr) {
            engine::Image* icon = item->IconImage.Get();
            if (row->ActiveEffectEnable) {
                show(item->TimeHandle, false);
                // The slot is already counted here, so hiding it leaves a gap and the buffs after
                // it do not shift.
                const bool shown = static_cast<bool>(buff.IsActiveEffectDisplay) && buff.IsValid();
                if (shown && icon) icon->SetSprite(GetBuffSprite(row->Icon));
                show(item->FrameParticle, shown);
                item->GetGameObject().SetActive(shown);  // a hidden active effect keeps its slot
            } else {
                if (icon) icon->SetSprite(GetBuffSprite(row->Icon));
                show(item->FrameParticle, false);
                item->GetGameObject().SetActive(true);
                engine::Text* text = item->TimeText.Get();
                if (buff.Time.HasValue()) {
                    if (icon) icon->SetColor({0.5f, 0.5f, 0.5f, 1});
                    show(item->TimeHandle, true);
                    const double seconds = lockstepview::ToDisplayDouble(buff.Time.Value);
                    // Rounding up shows 3 for 2.1 s left, and 0 only once no time remains.
                    if (text) text->SetText(std::to_string(static_cast<long long>(std::ceil(seconds))));
                } else {
                    // Slots are reused by position, so a buff without a time has to undo the grey
                    // icon and the number that a timed one left here.
                    if (icon) icon->SetColor({1, 1, 1, 1});
                    show(item->TimeHandle, false);
                    if (text) text->SetText("");
                }
            }
        }
        // Leaves the loop before the index could run past the last slot.
        if (i >= MaxDisplayItems) break;
    }
    // Goes on from the first unused slot: with two slots taken, slots 2 to 4 are hidden.
    for (; i < MaxDisplayItems; ++i)
        if (BuffPanelItem* item = items_[static_cast<std::size_t>(i)].Get()) item->GetGameObject().SetActive(false);
}
