/*
 * Plays an emoticon's frames and steps it through its states in OnUpdate: playing, fading, then
 * hidden. Initialize loads the frames and resets those states, so a reused bubble starts afresh.
 * OnLateUpdate separately keeps the bubble over the followed transform, whatever the state.
 */
#include "client/Game/UI/Emoticon.h"

#include "client/Game/UI/MatchMessagesHub.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "tables/AllTables.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

void Emoticon::OnCreate() {
    if (const auto& config = Tables::Config()) {
        duration = ConfigTableExtension::GetFloatValue(*config, "Emoticon_Duration", 1);
        scale = ConfigTableExtension::GetFloatValue(*config, "Emoticon_Size", 1);
        repeatCount = ConfigTableExtension::GetIntValue(*config, "Emoticon_RepeatCount", 3);
    }
    // Multiplies the size the image already has, so it belongs in creation; repeated at each
    // enable it would scale a reused bubble again.
    if (engine::Image* image = Image.Get())
        if (auto* rect = image->GetRectTransform()) rect->SetSizeDelta(rect->SizeDelta() * scale);
}

void Emoticon::OnEnable() {
    if (engine::Image* image = Image.Get()) image->SetAlpha(1);
}

// The target and offset are stored before the row lookup, so an id without a row still moves the
// bubble to the new target.
void Emoticon::Initialize(engine::Transform& followObject, engine::Vector3 offset, std::int32_t emoticonId) {
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    if (engine::Transform* root = hub ? hub->ThreeDUIRoot() : nullptr) GetGameObject().SetParent(&root->GetGameObject(), false);
    followObject_ = &followObject;
    offset_ = offset;
    const auto& table = Tables::Emoticon();
    const EmoticonTableRow* row = table ? (*table)[emoticonId] : nullptr;
    if (!row) return;
    if (row->Emoticon_Resource.empty()) {
        GetGameObject().SetActive(false);
        return;
    }
    frames_ = row->Emoticon_Resource;
    playing_ = true;
    // OnUpdate tests both flags before it plays, so one left over from an earlier use would hide
    // the new emoticon.
    fading_ = hideNext_ = false;
    t_ = 0;
    frame_ = 0;
    if (engine::Image* image = Image.Get()) image->SetAlpha(1);
}

void Emoticon::OnUpdate() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    engine::Image* image = Image.Get();
    if (hideNext_) {
        hideNext_ = false;
        GetGameObject().SetActive(false);
        return;
    }
    if (fading_) {
        fadeLeft_ -= dt;
        if (image) image->SetAlpha(fadeLeft_ < 0 ? 0 : fadeLeft_);
        if (fadeLeft_ < 0) {
            fading_ = false;
            hideNext_ = true;
        }
        return;
    }
    if (!playing_ || frames_.empty()) return;
    // The frames play `repeatCount` times over `duration` each, then the fade starts.
    const float total = duration * static_cast<float>(repeatCount < 1 ? 1 : repeatCount);
    const int n = static_cast<int>(frames_.size());
    // With duration 1 and 4 frames each lasts 0.25: t_ 0.6 gives frame 2, and t_ 1.3 gives 5 % 4 =
    // 1 in the second round. A duration of 0 shows the last frame and starts the fade in the same
    // update.
    const float perFrame = duration > 0 ? duration / static_cast<float>(n) : 0;
    const int next = perFrame > 0 ? static_cast<int>(t_ / perFrame) % n : n - 1;
    // frame_ starts at 0, so without the t_ test the first frame would count as already shown and
    // its sprite would not be set.
    if (next != frame_ || t_ == 0) {
        frame_ = next;
        if (image)
            if (AtlasManager* atlases = AtlasManager::Instance())
                if (auto s = atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Emoticon, frames_[static_cast<std::size_t>(frame_)], false))
                    image->SetSprite(std::move(s));
    }
    t_ += dt;
    if (t_ >= total) {
        playing_ = false;
        fading_ = true;
        fadeLeft_ = FadeTime;
    }
}

// When the target, hub or canvas is missing, or no canvas point comes back, the bubble stays where
// it was.
void Emoticon::OnLateUpdate() {
    engine::Transform* target = followObject_.Get();
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    engine::Image* image = Image.Get();
    engine::Canvas* canvas = image ? image->GetCanvas() : nullptr;
    engine::RectTransform* rect = canvas ? canvas->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!target || !hub || !rect) return;
    if (const auto p = hub->CanvasPoint(*rect, target->Position() + offset_)) GetTransform().SetLocalPosition({p->x, p->y, 0});
}
