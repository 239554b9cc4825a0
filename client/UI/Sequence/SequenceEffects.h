#pragma once
// Frame-driven UI effects: a sprite frame animation with a duration and loop count (every
// emoticon), sprites flipped at a fixed frame rate, a repeating white flash, transition images
// faded in after a wait, and a radial fill with a marker at its end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/UIEffects.h"

struct EmoticonTableRow;

class ImageWithFrames : public engine::Component {
public:
    engine::Ref<engine::Image> Image;
    std::vector<std::shared_ptr<engine::Sprite>> Frames;
    float Duration = 0.75f;
    bool AutoPlay = false;
    bool IsPlaying = false;
    int LoopCount = 3;
    bool InfiniteLoop = false;

    int FrameCount() const { return static_cast<int>(Frames.size()); }
    int Index() const { return index_; }
    const std::shared_ptr<engine::Sprite>& MainSprite() const { return mainSprite_; }

    void Play();
    void Play(float duration, int loopCount);
    void Stop();
    void SetOnAnimationEndListener(std::function<void()> listener) { onAnimationEndListener_ = std::move(listener); }
    // The index of the shown sprite in Frames (-1 when it is none of them); setting an index out
    // of range shows no sprite.
    int Frame() const;
    void SetFrame(int n);
    // Shows the sprite and enables the image exactly when there is one.
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    // None: no sprite. Else the row's frames from the emoticon atlas and its still frame.
    void SetData(const EmoticonTableRow* row);
    void SetFrames(const std::vector<std::string>& names);
    void SetFrames(std::vector<std::shared_ptr<engine::Sprite>> sprites);
    void SetSpriteName(const std::string& name);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    int index_ = 0;
    float totalProgress_ = 0, progressPerFrame_ = 0, frameDuration_ = 0;
    std::function<void()> onAnimationEndListener_;
    std::shared_ptr<engine::Sprite> mainSprite_;
};

// Flips through Sprites at Frame frames per second; loops or raises OnComplete.
class SpriteSequencePlay : public engine::Component {
public:
    float Frame = 24;
    bool PlayOnAwake = true;
    bool IsLoop = false;
    rk::Event<> OnComplete;
    engine::Ref<engine::Image> Sequence;
    std::vector<std::shared_ptr<engine::Sprite>> Sprites;
    bool IsPlaying = false;

    void PlaySequence();
    // Cycles started since the component was made (each loop counts).
    int CyclesStarted() const { return cycles_; }

protected:
    void OnEnable() override;

private:
    engine::Routine Run();
    int cycles_ = 0;
};

// Flashes an image white again and again: up to 0.785 alpha and back, every 1.75 s.
class WhiteEffectPlay : public engine::Component {
public:
    engine::Ref<engine::Image> image;

protected:
    void OnEnable() override;

private:
    engine::Routine Run();
};

// After WaitTime, enables its transition images and fades their factor from 1 to 0 over Duration.
class IngameFireCircleSequence : public engine::Component {
public:
    std::vector<engine::Ref<engine::UIEffect>> TransitionImages;
    float WaitTime = 1;
    float Duration = 0.25f;

protected:
    void OnStart() override;

private:
    engine::Routine Run();
};

class CircleFillImageWithPoint : public engine::Component {
public:
    engine::Ref<engine::Image> CircleFillImage;
    engine::Ref<engine::RectTransform> PointHandle;
    void UpdateValue(float amount);
};
