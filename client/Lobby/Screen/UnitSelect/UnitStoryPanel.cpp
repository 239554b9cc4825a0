/*
 * Fills the story page from a pilot's table row and fades its edges as the text scrolls. The
 * paragraph labels are borrowed from an instance pool and kept in texts, so Clear has to give them
 * back before a refill and on exit. UpdateMasks runs on each late update and turns the scroll
 * position into two mask states, unless isHide holds it off; ShowMask and HideMask switch that
 * flag.
 */
#include "client/Lobby/Screen/UnitSelect/UnitStoryPanel.h"

#include <algorithm>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
void Apply(engine::Image* mask, bool shown, float alpha) {
    if (mask == nullptr) return;
    mask->GetGameObject().SetActive(shown);
    // A hidden mask keeps its old colour; the alpha is written just for a shown one.
    if (!shown) return;
    engine::Color c = mask->GetColor();
    c.a = alpha;
    mask->SetColor(c);
}
}  // namespace

UnitStoryPanel::MaskState UnitStoryPanel::MasksAt(float p) {
    MaskState m;
    if (p > 0.95f && p < 0.975f) {
        m.topShown = true;
        // Fades out towards the top: p = 0.96 gives 1 - 0.01 / 0.025 = 0.6.
        m.topAlpha = 1 - Clamp01((p - 0.95f) / (0.975f - 0.95f));
    } else if (p < 0.95f) {
        m.topShown = true;
        m.topAlpha = 1;
    }
    if (p > 0.1f) {
        m.bottomShown = true;
        m.bottomAlpha = 1;
    } else if (p > 0.075f && p < 0.1f) {
        m.bottomShown = true;
        // Fades in on leaving the end: p = 0.09 gives 0.015 / 0.025 = 0.6.
        m.bottomAlpha = Clamp01((p - 0.075f) / (0.1f - 0.075f));
    }
    return m;
}

void UnitStoryPanel::UpdateMasks() {
    // Without this return the next late update would bring back masks that HideMask switched off.
    if (isHide) return;
    const engine::ScrollRect* scroll = Scroll.Get();
    // With no scroll view the text counts as being at the top, so just the bottom mask shows.
    const MaskState m = MasksAt(scroll != nullptr ? scroll->VerticalNormalizedPosition() : 1.0f);
    Apply(topMask.Get(), m.topShown, m.topAlpha);
    Apply(bottomMask.Get(), m.bottomShown, m.bottomAlpha);
}

void UnitStoryPanel::OnLateUpdate() { UpdateMasks(); }

void UnitStoryPanel::SetUnitStoryPopup(std::int32_t unitId, std::int32_t skinId) {
    (void)skinId;
    // Runs before the row lookup, so a unit without a row does not keep the previous unit's
    // paragraphs.
    Clear();
    const PilotTableRow* row = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(unitId) : nullptr;
    if (row == nullptr) {
        rk::Log::Warning("[UnitStoryPanel.SetUnitStoryPopup] no pilot row {}", unitId);
        if (storyTitle) storyTitle->SetText("");
        return;
    }
    if (storyTitle) storyTitle->SetText(Strings::Get(row->Title_Story1));
    for (const auto* key : {&row->Desc_Story1, &row->Desc_Story2, &row->Desc_Story3}) {
        const std::string text(*key);
        if (text.empty()) continue;
        auto* label = InstancePool::Fetch<engine::Text>(ParagraphPath, InstancePool::Category::Outgame, UnitStoryGroup.Get());
        if (label == nullptr) {
            rk::Log::Error("[UnitStoryPanel.SetUnitStoryPopup] no paragraph at {}", ParagraphPath);
            // Stops at the first failed fetch; paragraphs already placed stay.
            break;
        }
        label->SetText(Strings::Get(text));
        texts.emplace_back(label);
    }
    if (engine::ScrollRect* scroll = Scroll.Get()) scroll->SetVerticalNormalizedPosition(1);
}

void UnitStoryPanel::ShowMask() {
    isHide = false;
    if (engine::ScrollRect* scroll = Scroll.Get()) scroll->SetVerticalNormalizedPosition(1);
    if (topMask) topMask->GetGameObject().SetActive(false);
    if (bottomMask) bottomMask->GetGameObject().SetActive(true);
}

void UnitStoryPanel::HideMask() {
    isHide = true;
    if (topMask) topMask->GetGameObject().SetActive(false);
    if (bottomMask) bottomMask->GetGameObject().SetActive(false);
}

void UnitStoryPanel::Clear() {
    for (auto& t : texts)
        if (engine::Text* label = t.Get()) InstancePool::Release(&label->GetGameObject());
    texts.clear();
}

void UnitStoryPanel::OnExit() {
    HideMask();
    Clear();
}

void UnitStoryPanel::OnCloned(const engine::CloneMap& map) {
    Scroll = map.Remap(Scroll);
    ScrollRect = map.Remap(ScrollRect);
    UnitStoryGroup = map.Remap(UnitStoryGroup);
    storyTitle = map.Remap(storyTitle);
    topMask = map.Remap(topMask);
    bottomMask = map.Remap(bottomMask);
}
