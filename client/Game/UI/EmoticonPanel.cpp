/*
 * Turns a press, drag and release on the button into one emoticon choice. latestIndex_ carries the
 * choice between the handlers: the press sets the center, each drag may replace it, and the
 * release sends it and resets it to -1.
 */
#include "client/Game/UI/EmoticonPanel.h"

#include <cmath>

#include "client/Game/UI/MatchMessagesHub.h"
#include "platform/engine/RectTransform.h"
#include "tables/AllTables.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

// Each range includes its upper bound, so 45 is entry 3 and 46 is entry 0. Entry 1 needs two tests
// because the angle wraps at 180.
int EmoticonPanel::GetIndex(float a) {
    if (a > -45 && a <= 45) return 3;
    if (a > 45 && a <= 135) return 0;
    if ((a > 135 && a <= 180) || (a > -180 && a <= -135)) return 1;
    if (a > -135 && a <= -45) return 4;
    return 2;
}

// For example (30, 40) has length 50 and gives entry 2, while (0, -60) lies outside the radius at
// -90 degrees and gives entry 4.
int EmoticonPanel::IndexOfLocalPoint(engine::Vector2 p) {
    if (std::sqrt(p.x * p.x + p.y * p.y) <= CenterRadius) return 2;
    return GetIndex(static_cast<float>(std::atan2(p.y, p.x) * 180.0 / 3.14159265358979323846));
}

void EmoticonPanel::AccentEmoticon(int index) {
    // Drag events repeat the same index; returning here avoids calling Play again on the running
    // entry. Index -1 matches no entry and so clears them all.
    if (index == latestIndex_) return;
    for (std::size_t i = 0; i < Emoticons.size(); ++i) {
        const bool highlighted = static_cast<int>(i) == index;
        // An entry without frames (no row for its slot) keeps what it shows.
        if (ImageWithFrames* frames = Emoticons[i].Frames.Get(); frames && frames->FrameCount() > 0) {
            if (highlighted) frames->Play(duration, repeatCount);
            else frames->Stop();
        }
        if (engine::GameObject* select = Emoticons[i].Select.Get()) select->SetActive(highlighted);
    }
    latestIndex_ = index;
}

void EmoticonPanel::PrintEmoticon(int index) {
    if (index < 0 || index > 4) return;
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    if (!hub) return;
    // Index 3 asks for slot bit 8. An id of 0 sends nothing.
    if (const std::int32_t id = hub->EmoticonIdBySlot(1 << index)) hub->SendEmoticon(id);
}

void EmoticonPanel::OnCreate() {
    if (const auto& config = Tables::Config()) {
        duration = ConfigTableExtension::GetFloatValue(*config, "Emoticon_Duration", 1);
        repeatCount = ConfigTableExtension::GetIntValue(*config, "Emoticon_RepeatCount", 3);
    }
}

void EmoticonPanel::OnStart() {
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    const auto& table = Tables::Emoticon();
    if (!hub || !table) return;
    for (std::size_t i = 0; i < Emoticons.size() && i < 5; ++i) {
        ImageWithFrames* frames = Emoticons[i].Frames.Get();
        const EmoticonTableRow* row = (*table)[hub->EmoticonIdBySlot(1 << i)];
        if (frames && row) frames->SetData(row);
    }
}

void EmoticonPanel::OnPointerDown(engine::PointerEventData&) {
    if (engine::GameObject* root = ImagesRoot.Get()) root->SetActive(true);
    AccentEmoticon(2);
}

void EmoticonPanel::OnDrag(engine::PointerEventData& e) {
    engine::Vector2 local{0, 0};
    // A failed conversion counts as the pivot, which selects the center entry.
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>())
        if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position, nullptr, local)) local = {0, 0};
    AccentEmoticon(IndexOfLocalPoint(local));
}

void EmoticonPanel::OnPointerUp(engine::PointerEventData&) {
    if (engine::GameObject* root = ImagesRoot.Get()) root->SetActive(false);
    // Sending comes first, because the reset below overwrites latestIndex_ with -1.
    PrintEmoticon(latestIndex_);
    AccentEmoticon(-1);
}

void EmoticonPanel::OnCloned(const engine::CloneMap& map) {
    ImagesRoot = map.Remap(ImagesRoot);
    // Each entry's references are remapped too, so that a cloned panel works on its own children.
    for (EmoticonData& d : Emoticons) {
        d.Select = map.Remap(d.Select);
        d.Image = map.Remap(d.Image);
        d.Frames = map.Remap(d.Frames);
    }
}
