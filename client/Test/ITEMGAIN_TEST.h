#pragma once
// A developer tool (built only with RK_DEVELOPER_TOOLS): plays the item-gain choreography of the
// claiming popups on its own scene objects each time its object becomes active: an optional white
// flash, then the normal reveal (the icon lands, the texts slide in from the left, the icon
// shines and, with a model, slides aside) or the special one (two sign sequences over a white dim,
// a turning icon, the fire growing upwards). The scenes "Scenes/Test/_Test_ItemGain" and
// "Scenes/Test/_Test_ItemGainSpecial" hold one each.
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class ITEMGAIN_TEST final : public engine::Component {
public:
    static constexpr float IconStartScale = 1.25f;
    // The share of the screen width the item slides left by when a model follows.
    static constexpr float ModelSlideShare = 0.2f;

    engine::Ref<engine::GameObject> Background;
    engine::Ref<engine::GameObject> Dim;  // with an image
    engine::Ref<engine::GameObject> Fire;
    engine::Ref<engine::Image> WhiteOut;
    // Each plays a sprite sequence (SpriteSequencePlay) and hides itself when it has run.
    engine::Ref<engine::GameObject> SpecialSign1, SpecialSign2;
    engine::Ref<engine::GameObject> ItemHolder;
    // Images with a colour-flash effect (engine::UIEffect) and a UIEffect_AddModeHelper.
    engine::Ref<engine::Image> ItemIconWithEffect, ItemIconWithEffectFrame;
    // Images with a shine (UIShiny).
    engine::Ref<engine::Image> ItemIconWithShiny, ItemIconWithShinyFrame;
    engine::Ref<engine::Text> NameText, SubNameText, AmountText;
    bool useWhiteout = false;
    bool isSpecial = false;
    bool withModel = true;

    // The preview takes no data.
    void SetData() {}

protected:
    void OnEnable() override;

private:
    engine::Routine Play();
    engine::Routine NormalReveal();
    engine::Routine SpecialReveal();
    void Reset();
    void ShowShinyIcon();
};
