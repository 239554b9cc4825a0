/*
 * Drives the ring under a character and three minimap effects from state kept in each component.
 * The ring is pushed by its setters, which compare with the last value given, while the ping, the
 * radar and the scan blip advance themselves in OnUpdate by the frame's delta time. PlayEffect or
 * Init starts a ping or a blip, which runs until its time or alpha is used up and then calls back
 * its owner. Cloning points the references at the copy's own parts and clears the running state,
 * so a clone starts idle.
 */
#include "client/Game/UI/MapMarkers.h"

#include <algorithm>

#include "client/Game/UI/WorldDisplayMatch.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/Ease.h"

// ---- Marker -------------------------------------------------------------------------------------

// Each setter is called every frame for every character's marker: what it gave last is kept, so
// an unchanged value touches none of the parts (nothing else writes them).

void Marker::SetPowerMarker(std::int32_t level) {
    if (level == powerLevel_) return;
    powerLevel_ = level;
    engine::SpriteRenderer* power = RobotPowerMarker.Get();
    if (power == nullptr) return;
    power->GetGameObject().SetActive(level >= 1);
    // Level 2 takes sprite 1. A level beyond the list still shows the marker, with the sprite it
    // already had.
    if (level >= 1 && static_cast<std::size_t>(level - 1) < RobotPowerSprites.size())
        power->sprite = RobotPowerSprites[static_cast<std::size_t>(level - 1)];
}

void Marker::SetAscensionMarker(std::int32_t grade) {
    if (grade == ascensionGrade_) return;
    ascensionGrade_ = grade;
    engine::SpriteRenderer* asc = AscensionMarker.Get();
    if (asc == nullptr) return;
    // Grades 1001 to 1003 map to sprites 0 to 2; any other grade hides the marker.
    const bool shown = grade >= 1001 && grade <= 1003;
    asc->GetGameObject().SetActive(shown);
    if (shown && static_cast<std::size_t>(grade - 1001) < AscensionSprites.size())
        asc->sprite = AscensionSprites[static_cast<std::size_t>(grade - 1001)];
}

void Marker::SetAlpha(float value) {
    // alphaKept_ tells a value really written from the initial 0, so a first SetAlpha(0) still
    // reaches the sprites.
    if (alphaKept_ && value == alpha_) return;
    alphaKept_ = true;
    alpha_ = value;
    if (engine::SpriteRenderer* p = RobotPowerMarker.Get()) p->color = {1, 1, 1, value};
    if (engine::SpriteRenderer* s = Shadow.Get()) s->color = {1, 1, 1, value};
    // Only alpha changes here, as the team part carries the team colour; the two sprites above are
    // plain white.
    if (engine::SpriteRenderer* t = TeamTypeMarker.Get()) t->color.a = value;
}

void Marker::SetTeamColor(std::int32_t teamType) {
    // The type alone is not enough: it starts at 0, so a first call with 0 would return here and
    // leave the team part visible.
    if (teamShownKept_ && teamType == currentTeamType_) return;
    engine::SpriteRenderer* team = TeamTypeMarker.Get();
    if (team == nullptr) return;
    team->GetGameObject().SetActive(teamType != 0);
    teamShownKept_ = true;
    if (teamType == currentTeamType_) return;
    currentTeamType_ = teamType;
    alphaKept_ = false;  // the new colour's alpha replaced the one set
    switch (teamType) {
        case 1: team->color = OwnColor; break;
        case 2: team->color = AllyColor; break;
        case 3: team->color = EnemyColor; break;
        default: break;
    }
    // Copies the whole colour, alpha included. SetAlpha does not touch this sprite.
    if (engine::SpriteRenderer* asc = AscensionMarker.Get()) asc->color = team->color;
}

void Marker::OnCloned(const engine::CloneMap& map) {
    RobotPowerMarker = map.Remap(RobotPowerMarker);
    TeamTypeMarker = map.Remap(TeamTypeMarker);
    AscensionMarker = map.Remap(AscensionMarker);
    Shadow = map.Remap(Shadow);
    currentTeamType_ = 0;
    teamShownKept_ = alphaKept_ = false;
    // kNotSet matches no real level or grade, so the clone's first setter calls write even a 0 and
    // hide the part.
    powerLevel_ = ascensionGrade_ = kNotSet;
}

// ---- PingMarker ---------------------------------------------------------------------------------

void PingMarker::PlayEffect(std::int32_t pingType) {
    if (::PingIcon* icon = PingIcon.Get()) icon->Setup(pingType);
    engine::Image* source = WaveImageSource.Get();
    // Rings are made on the first play and reused later. Each copy is counted even if its image is
    // missing, so the loop ends.
    while (source != nullptr && waves_.size() < static_cast<std::size_t>(Waves)) {
        engine::GameObject& copy = engine::Instantiate(source->GetGameObject(), source->GetGameObject().Parent());
        copy.SetSiblingIndex(source->GetGameObject().GetSiblingIndex());
        waves_.emplace_back(copy.GetComponent<engine::Image>());
    }
    for (auto& w : waves_)
        if (engine::Image* wave = w.Get()) wave->GetGameObject().SetActive(false);
    // A play during a running effect starts over from 0. Apply runs at once so that the marker
    // does not show its last pose until the next update.
    elapsed_ = 0.0f;
    Apply();
}

void PingMarker::OnUpdate() {
    if (!elapsed_) return;
    *elapsed_ += static_cast<float>(engine::Time::DeltaTime());
    Apply();
}

// Derives the whole pose from the elapsed time, so it needs elapsed_ to be set; both callers see
// to that. The icon holds until 3.0 s, and the effect ends at 3.1 s.
void PingMarker::Apply() {
    const float t = *elapsed_;
    if (engine::CanvasGroup* g = CanvasGroup.Get()) {
        const float fadeOutStart = Pop + Hold;
        g->SetAlpha(t < fadeOutStart ? std::clamp(t / FadeIn, 0.0f, 1.0f) : 1 - std::clamp((t - fadeOutStart) / FadeOut, 0.0f, 1.0f));
    }
    const float pop = 0.8f + 0.2f * tween::Evaluate(tween::Ease::OutElastic, std::clamp(t / Pop, 0.0f, 1.0f));
    GetTransform().SetLocalScale({pop, pop, pop});
    for (int i = 0; i < static_cast<int>(waves_.size()); ++i) {
        engine::Image* wave = waves_[static_cast<std::size_t>(i)].Get();
        if (wave == nullptr) continue;
        // Each ring lives 1.4 s from its own start: 0, 0.99 and 1.98 s. The third would last until
        // 3.38 s and is cut off by the end at 3.1 s.
        const float w = t - static_cast<float>(i) * WaveGap;
        const bool live = w >= 0 && w < WaveGrow + WaveFadeOut;
        wave->GetGameObject().SetActive(live);
        if (!live) continue;
        // Grows from 50 to 90, so 0.5 s into its life a ring measures 70.
        const float size = 50 + 40 * std::clamp(w / WaveGrow, 0.0f, 1.0f);
        if (engine::RectTransform* rt = wave->GetGameObject().GetRectTransform()) rt->SetSizeDelta({size, size});
        wave->SetAlpha(w < WaveGrow ? std::clamp(w / WaveFadeIn, 0.0f, 1.0f) : 1 - std::clamp((w - WaveGrow) / WaveFadeOut, 0.0f, 1.0f));
    }
    if (t < Pop + Hold + FadeOut) return;
    // Cleared before the callback, so Playing() is already false there and a new PlayEffect
    // started from it is not undone.
    elapsed_.reset();
    for (auto& r : waves_)
        if (engine::Image* wave = r.Get()) wave->GetGameObject().SetActive(false);
    if (OnFinished) OnFinished(*this);
}

void PingMarker::OnCloned(const engine::CloneMap& map) {
    WaveImageSource = map.Remap(WaveImageSource);
    CanvasGroup = map.Remap(CanvasGroup);
    PingIcon = map.Remap(PingIcon);
    // The list still refers to the original's rings; emptied, it lets the clone make its own.
    waves_.clear();
    OnFinished = nullptr;
    elapsed_.reset();
}

// ---- PlayerSearchRadar --------------------------------------------------------------------------

void PlayerSearchRadar::Init() {
    if (engine::CanvasGroup* g = CanvasGroup.Get()) g->SetAlpha(1);
    if (engine::Image* line = ScanLine.Get()) line->GetTransform().SetLocalEulerAngles({0, 0, 0});
    fading_ = false;
}

void PlayerSearchRadar::StartFadeOut() { fading_ = true; }

void PlayerSearchRadar::OnUpdate() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    WorldDisplayMatch* m = WorldDisplayMatch::Current();
    engine::Image* line = ScanLine.Get();
    if (m != nullptr && m->HasController() && line != nullptr) {
        const std::int32_t state = m->LocalGameState();
        if (state >= 2 && state <= 6) {
            line->GetTransform().Rotate({0, 0, TurnSpeed * dt});
            // The line turns through states 2 to 6 but is visible in state 2 alone; outside that
            // range it is left as it is.
            line->GetGameObject().SetActive(state == 2);
        }
    }
    if (fading_) {
        engine::CanvasGroup* g = CanvasGroup.Get();
        // The last step may take alpha to 0 or below, and the following update then ends the fade.
        if (g == nullptr || g->Alpha() <= 0) {
            fading_ = false;
            return;
        }
        g->SetAlpha(g->Alpha() - dt / FadeOutTime);
    }
}

void PlayerSearchRadar::OnCloned(const engine::CloneMap& map) {
    ScanLine = map.Remap(ScanLine);
    CanvasGroup = map.Remap(CanvasGroup);
    fading_ = false;
}

// ---- ScannedPlayerIcon --------------------------------------------------------------------------

void ScannedPlayerIcon::Init(lockstep::EntityRef source, bool lastScan) {
    source_ = source;
    isLastScan_ = lastScan;
    remainingTime_ = 2;
    if (engine::CanvasGroup* g = CanvasGroup.Get()) g->SetAlpha(1);
    fading_ = true;
    waitedFrame_ = false;
}

void ScannedPlayerIcon::OnUpdate() {
    if (!fading_) return;
    if (!waitedFrame_) {  // the fade starts one frame after the scan
        waitedFrame_ = true;
        return;
    }
    engine::CanvasGroup* g = CanvasGroup.Get();
    const float alpha = g ? g->Alpha() : 0.0f;
    WorldDisplayMatch* m = WorldDisplayMatch::Current();
    const bool sourceGone = m == nullptr || m->CurrentReference() != source_;
    // Alpha falls by 0.25 a second, so 1 to 0.5 takes 2 s. The second condition carries the fade
    // on to 0, about 2 s more, and is judged anew each frame, so losing the scanner midway extends
    // a running fade. Without a canvas group alpha reads 0 and the blip ends here.
    if ((remainingTime_ > 0 && alpha > MinimumAlpha) || ((isLastScan_ || sourceGone) && alpha > 0)) {
        const float dt = static_cast<float>(engine::Time::DeltaTime());
        remainingTime_ -= dt;
        if (g) g->SetAlpha(alpha - (1 - MinimumAlpha) / FadeOutTime * dt);
        return;
    }
    // Cleared first, so that an Init called from the callback can start the blip again.
    fading_ = false;
    if (onFadeOutCompleted_) onFadeOutCompleted_();
}

void ScannedPlayerIcon::OnCloned(const engine::CloneMap& map) {
    CanvasGroup = map.Remap(CanvasGroup);
    fading_ = false;
    onFadeOutCompleted_ = nullptr;
}
