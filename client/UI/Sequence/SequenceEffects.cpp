/*
 * Drives small UI effects: sprite sequences, a pulsing fade, a transition that runs out and a
 * circular fill with a pointer. ImageWithFrames counts time in OnUpdate and moves through its
 * frames, then repeats or falls back to its main sprite. The other timed effects are routines that
 * wait between steps and look their targets up again after a wait, since a target may be gone by
 * then. The effects share no state with one another.
 */
#include "client/UI/Sequence/SequenceEffects.h"

#include <algorithm>

#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/Engine.h"
#include "platform/tween/EngineTweens.h"
#include "tables/CosmeticsTables.h"

// ---- ImageWithFrames ---------------------------------------------------------------------------

void ImageWithFrames::OnCreate() {
    if (!Image) Image = GetGameObject().GetComponent<engine::Image>();
    index_ = 0;
    totalProgress_ = progressPerFrame_ = frameDuration_ = 0;
}

void ImageWithFrames::OnStart() {
    // Only a fallback: a main sprite already set through SetFrames or SetSpriteName is kept.
    if (!mainSprite_ && !Frames.empty()) mainSprite_ = Frames.front();
}

void ImageWithFrames::OnEnable() {
    if (AutoPlay) Play();
}

void ImageWithFrames::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    engine::Image* image = Image.Get();
    if (!image) return;
    // Has to be read before the move, which leaves the pointer null. Without a sprite the image is
    // disabled, so it draws nothing.
    const bool has = sprite != nullptr;
    image->SetSprite(std::move(sprite));
    image->SetEnabled(has);
}

int ImageWithFrames::Frame() const {
    const engine::Image* image = Image.Get();
    if (!image || !image->GetSprite()) return -1;
    // Compares sprite pointers, so a sprite used twice reports its first place, and a main sprite
    // that is not among the frames gives -1.
    for (std::size_t i = 0; i < Frames.size(); ++i)
        if (Frames[i] == image->GetSprite()) return static_cast<int>(i);
    return -1;
}

void ImageWithFrames::SetFrame(int n) {
    // An index out of range hides the image.
    SetSprite(n >= 0 && n < FrameCount() ? Frames[static_cast<std::size_t>(n)] : nullptr);
}

void ImageWithFrames::Play() {
    SetFrame(0);
    index_ = 0;
    totalProgress_ = progressPerFrame_ = 0;
    if (Frames.size() > 1) {
        IsPlaying = true;
        // The count includes the pass now starting. LoopCount 3 drops to 2, 1 and 0 over three
        // passes, and the last one ends at 0. Both 0 and 1 give a single pass.
        if (LoopCount > 0) --LoopCount;
        // A duration of 2 seconds over 8 frames shows each for 0.25 seconds.
        frameDuration_ = Duration > 0 ? Duration / static_cast<float>(Frames.size()) : 0;
    } else {
        IsPlaying = false;  // a single frame stays shown
    }
}

void ImageWithFrames::Play(float duration, int loopCount) {
    Duration = duration;
    LoopCount = loopCount;
    Play();
}

void ImageWithFrames::Stop() {
    totalProgress_ = progressPerFrame_ = 0;
    index_ = 0;
    IsPlaying = false;
    LoopCount = 0;
    // Stopping shows the main sprite but does not call the end listener, which is kept for a
    // playback that runs out.
    SetSprite(mainSprite_);
}

void ImageWithFrames::OnUpdate() {
    if (!IsPlaying) return;
    const auto dt = static_cast<float>(GetEngine().DeltaTime());
    totalProgress_ += dt;
    progressPerFrame_ += dt;
    // Moves at most one frame per update and keeps the rest of the time. With 0.1 seconds per
    // frame, an update of 0.25 leaves 0.15, so the next update moves on again however short it is.
    if (progressPerFrame_ >= frameDuration_) {
        index_ = std::min(index_ + 1, FrameCount() - 1);
        SetFrame(index_);
        progressPerFrame_ -= frameDuration_;
    }
    // A duration of 0 skips this wait, so the pass ends with its first update.
    if (Duration != 0 && totalProgress_ < Duration) return;
    if (InfiniteLoop || LoopCount > 0) {
        Play();
        return;
    }
    index_ = 0;
    SetSprite(mainSprite_);
    // Cleared before the listener runs, so a listener may call Play and the new playback stays on.
    IsPlaying = false;
    if (onAnimationEndListener_) onAnimationEndListener_();
}

void ImageWithFrames::SetData(const EmoticonTableRow* row) {
    if (!row) {
        SetSprite(nullptr);
        return;
    }
    // The order matters: SetFrames makes the first frame the main sprite, and SetSpriteName then
    // replaces it with the stop frame and shows that.
    SetFrames(row->Emoticon_Resource);
    SetSpriteName(row->Stop_Frame);
}

void ImageWithFrames::SetFrames(const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<engine::Sprite>> found;
    AtlasManager* atlases = AtlasManager::Instance();
    for (const std::string& name : names)
        if (auto s = atlases ? atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Emoticon, name, true) : nullptr)
            found.push_back(std::move(s));
    // Noted before the list is moved away. Names that are not found are skipped; if none is found,
    // the old frames stay but the image's object is deactivated.
    const bool resolvedAny = !found.empty();
    if (resolvedAny) {
        Frames = std::move(found);
        mainSprite_ = Frames.front();
    }
    if (engine::Image* image = Image.Get()) image->GetGameObject().SetActive(resolvedAny);
}

void ImageWithFrames::SetFrames(std::vector<std::shared_ptr<engine::Sprite>> sprites) {
    Frames = std::move(sprites);
    mainSprite_ = Frames.empty() ? nullptr : Frames.front();
}

void ImageWithFrames::SetSpriteName(const std::string& name) {
    AtlasManager* atlases = AtlasManager::Instance();
    mainSprite_ = atlases ? atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Emoticon, name, true) : nullptr;
    SetSprite(mainSprite_);
}

// ---- SpriteSequencePlay ------------------------------------------------------------------------

void SpriteSequencePlay::OnEnable() {
    // Runs on each enabling, not just the first.
    if (PlayOnAwake) PlaySequence();
}

void SpriteSequencePlay::PlaySequence() { StartRoutine(Run(), "sequence"); }

engine::Routine SpriteSequencePlay::Run() {
    while (true) {
        ++cycles_;
        IsPlaying = true;
        bool waited = false;
        for (std::size_t i = 0; i < Sprites.size(); ++i) {
            if (engine::Image* image = Sequence.Get()) image->SetSprite(Sprites[i]);
            // Waits lie only between sprites. Three sprites at Frame 10 take two waits of 0.1
            // seconds, and without looping OnComplete follows as soon as the last one is set.
            if (i + 1 < Sprites.size()) {
                co_await engine::WaitForSeconds(Frame > 0 ? 1.0 / Frame : 0.0);
                waited = true;
            }
        }
        IsPlaying = false;
        if (!IsLoop) break;
        // A cycle without a wait of its own (fewer than two sprites) waits one frame before it
        // starts again, so a loop never restarts without end within one frame.
        if (!waited) co_await engine::NextFrame();
    }
    OnComplete.Invoke();
}

// ---- WhiteEffectPlay ---------------------------------------------------------------------------

void WhiteEffectPlay::OnEnable() {
    if (!image) image = GetGameObject().GetComponent<engine::Image>();
    // Stops the earlier pulse first, so that enabling again leaves a single one running.
    StopRoutine("white");
    StartRoutine(Run(), "white");
}

engine::Routine WhiteEffectPlay::Run() {
    // Ends fades left from an earlier run, which would otherwise compete with the new ones for the
    // same image.
    if (engine::Image* i = image.Get()) tween::DOKill(*i);
    while (true) {
        if (engine::Image* i = image.Get()) tween::DOFade(*i, 0.785f, 0.25f).SetEase(tween::Ease::InOutQuad);
        co_await engine::WaitForSeconds(0.25);
        if (engine::Image* i = image.Get()) tween::DOFade(*i, 0.0f, 0.25f).SetEase(tween::Ease::InOutQuad);
        // This wait includes the fade out of 0.25 seconds, so the image rests at zero for 1.25
        // seconds and a full pulse takes 1.75.
        co_await engine::WaitForSeconds(1.5);
    }
}

// ---- IngameFireCircleSequence ------------------------------------------------------------------

void IngameFireCircleSequence::OnStart() { StartRoutine(Run(), "fire circle"); }

engine::Routine IngameFireCircleSequence::Run() {
    co_await engine::WaitForSeconds(WaitTime);
    for (auto& r : TransitionImages)
        if (engine::UIEffect* e = r.Get()) e->SetEnabled(true);
    float t = 0;
    while (t < Duration) {
        // Falls from 1 to 0 over the duration: with 2 seconds, the factor after 0.5 is 0.75.
        const float factor = 1 - std::clamp(Duration > 0 ? t / Duration : 1.0f, 0.0f, 1.0f);
        for (auto& r : TransitionImages)
            if (engine::UIEffect* e = r.Get()) e->SetTransitionFactor(factor);
        co_await engine::NextFrame();
        t += static_cast<float>(GetEngine().DeltaTime());
    }
    // The loop leaves as soon as the time is reached, with a factor above 0 still set, so the end
    // value is written here. With a duration of 0 the loop is skipped and this is the only factor
    // written.
    for (auto& r : TransitionImages)
        if (engine::UIEffect* e = r.Get()) e->SetTransitionFactor(0);
}

// ---- CircleFillImageWithPoint ------------------------------------------------------------------

void CircleFillImageWithPoint::UpdateValue(float amount) {
    if (engine::Image* i = CircleFillImage.Get()) i->SetFillAmount(amount);
    // Turns the pointer to the end of the fill: an amount of 0.25 is a turn of 90 degrees.
    if (engine::RectTransform* p = PointHandle.Get()) p->SetLocalEulerAngles({0, 0, amount * 360});
}
