#pragma once
// An image that shows one of a few frames (a skill's level frame): with sprites, the sprite of
// the frame; without, a horizontal fill of frame / (frames - 1), so the stand-in art shows the
// level as a bar.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

class ImageWithFrames : public engine::Component {
public:
    engine::Ref<engine::Image> Image;
    std::vector<std::shared_ptr<engine::Sprite>> Frames;
    int FrameCount = 5;  // frames 0 (none) to 4

    int CurrentFrame() const { return frame_; }
    void SetFrame(int frame) {
        frame_ = frame;
        engine::Image* image = Image.Get();
        if (!image) return;
        if (frame >= 0 && static_cast<std::size_t>(frame) < Frames.size() && Frames[static_cast<std::size_t>(frame)]) {
            image->SetSprite(Frames[static_cast<std::size_t>(frame)]);
            image->SetFillAmount(1);
        } else {
            image->SetFillAmount(FrameCount > 1 ? static_cast<float>(frame) / static_cast<float>(FrameCount - 1) : 0.0f);
        }
    }
    void OnCloned(const engine::CloneMap& map) override { Image = map.Remap(Image); }

private:
    int frame_ = 0;
};
