#pragma once
// The emoticon button: held down it shows the radial selector of the account's five emoticon
// slots (Top, Left, Center, Right, Bottom); a drag beyond 50 units from the button's pivot picks
// the slot by angle, otherwise Center; releasing sends the picked emoticon through the match hub.
#include <cstdint>
#include <vector>

#include "client/UI/Sequence/SequenceEffects.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"

class EmoticonPanel : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    static constexpr float CenterRadius = 50;
    struct EmoticonData {
        engine::Ref<engine::GameObject> Select;
        engine::Ref<engine::Image> Image;
        engine::Ref<ImageWithFrames> Frames;  // plays while the entry is highlighted
    };
    engine::Ref<engine::GameObject> ImagesRoot;
    // Index i shows the slot bit 1 << i: 0 Top, 1 Left, 2 Center, 3 Right, 4 Bottom.
    std::vector<EmoticonData> Emoticons;

    // The entry of an angle in degrees: (-45, 45] Right 3, (45, 135] Top 0, (135, 180] and
    // (-180, -135] Left 1, (-135, -45] Bottom 4, anything else Center 2.
    static int GetIndex(float angle);
    // The entry of a point in the button's local space (origin at its pivot).
    static int IndexOfLocalPoint(engine::Vector2 local);
    void AccentEmoticon(int index);
    void PrintEmoticon(int index);
    int LatestIndex() const { return latestIndex_; }

    // The frame players' animation: config "Emoticon_Duration" (1) and "Emoticon_RepeatCount" (3).
    float duration = 1;
    int repeatCount = 3;

    // Reads the animation's configuration.
    void OnCreate() override;
    // Each entry's frame player gets the row of the emoticon in its slot (an id without a row
    // leaves it).
    void OnStart() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    int latestIndex_ = -1;
};
