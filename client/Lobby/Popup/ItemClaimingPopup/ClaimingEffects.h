#pragma once
// The small pieces every claiming popup's reveal uses: the text lines that slide in from the
// left, the shine that sweeps once over an icon, the white flash that fades by itself, and the
// sounds of the reveals.
#include <memory>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

namespace engine {
class AudioSource;
}

namespace ClaimingReveal {

inline constexpr float TextStartX = -250.0f;
inline constexpr std::string_view GetItemSfx = "Audios/Directs/sfx_get_item.ogg";

// Hidden, transparent, at local x -250.
void ResetText(engine::Graphic* text);
// Shown, sliding to x 0 over `slide` and fading in over `fade`.
void SlideIn(engine::Graphic* text, float slide, float fade = 0.15f);
// Shown, opaque, at x 0.
void Final(engine::Graphic* text);
void SetAnchoredX(engine::Graphic& g, float x);
// A 2D effect at volume 1; null without a sound manager or clip.
engine::AudioSource* PlaySfx(std::string_view path, bool loop = false);

}  // namespace ClaimingReveal

// A shine that sweeps once over its object's image: the factor runs from 0 to 1 over Duration
// after Play. Stop resets it to 0.
class UIShiny : public engine::Component {
public:
    float Duration = 0.8f;
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    float EffectFactor() const { return factor_; }
    void SetEffectFactor(float f) { factor_ = f; }

protected:
    void OnDisable() override { playing_ = false; }

private:
    engine::Routine Sweep();
    bool playing_ = false;
    float factor_ = 0;
};

// A full white flash: opaque when shown, fading to nothing over Seconds.
class WhiteFlash : public engine::Component {
public:
    float Seconds = 0.4f;

protected:
    void OnEnable() override;
};
