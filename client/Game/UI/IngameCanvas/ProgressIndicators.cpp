/*
 * Polls the predicted simulation frame on each update and pushes changed values into the HUD texts
 * and images. The progress panel keeps the last value drawn for each counter; a difference makes
 * the matching Update method store it, write the text and ask PlayAnimation for a tween. The zone
 * timer rewrites its text every frame but restyles only when the phase changes. The low-HP
 * vignette is not polled: it follows a hub event that it is subscribed to while enabled.
 */
#include "client/Game/UI/IngameCanvas/ProgressIndicators.h"

#include <cmath>

#include "client/Game/IngameController.h"
#include "fmt/format.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/tween/EngineTweens.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"

namespace {

using GameState = IngameController::GameState;

// Null without a runner, and also when the runner's frame is not a Sim::Frame, so callers test the
// result on each update.
Sim::Frame* PredictedFrame() {
    lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    return runner ? dynamic_cast<Sim::Frame*>(runner->PredictedFrame()) : nullptr;
}

// A frame without a runtime config counts as a non-squad match.
bool SquadRequired(const Sim::Frame& f) { return f.RuntimeConfig() && f.RuntimeConfig()->IsSquadSystemRequired(); }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void ShakeText(engine::Text& text) {
    tween::DOShakePosition(text.GetTransform(), 1.2f, {20, 0, 0}, 20, 0, true).SetEase(tween::Ease::InOutQuart);
}

}  // namespace

// ---- GameProgressPanel ------------------------------------------------------------------------

void GameProgressPanel::OnCreate() {
    gameStarted_ = lockstepview::DefaultRunner::GameStarted.Subscribe(*this, [this](lockstepview::DefaultRunner&, lockstep::Frame&) { OnGameStart(); });
    OnGameStart();
}

void GameProgressPanel::OnDestroy() { gameStarted_.Dispose(); }

// -1 differs from any real count, 0 included, so the next comparison in OnUpdate redraws even a
// counter whose number is the same as in the last match.
void GameProgressPanel::OnGameStart() { currentRemainTeamCount_ = currentRemainPlayerCount_ = currentKillCount_ = -1; }

void GameProgressPanel::OnCloned(const engine::CloneMap& map) {
    TeamRemainCountText = map.Remap(TeamRemainCountText);
    RemainCountText = map.Remap(RemainCountText);
    KillCountFireEffect = map.Remap(KillCountFireEffect);
    KillCountTextHandle = map.Remap(KillCountTextHandle);
    KillCountText = map.Remap(KillCountText);
    RoundRemainingTime = map.Remap(RoundRemainingTime);
}

void GameProgressPanel::OnUpdate() {
    Sim::Frame* f = PredictedFrame();
    if (!f) return;
    std::int32_t players = 0, teams = 0;
    Sim::Utilities::GetRemainCount(*f, players, teams);
    const bool squad = SquadRequired(*f);
    IngameController* hub = IngameController::Instance();
    // Kill and player counters wait until the hub's current reference resolves to a player; the
    // team counter needs only a squad match.
    if (const Sim::Player* p = hub ? f->TryGet<Sim::Player>(hub->CurrentReference()) : nullptr) {
        if (p->KillCount != currentKillCount_) UpdateKillCount(p->KillCount);
        if (players != currentRemainPlayerCount_) UpdateRemainPlayerCount(players, squad);
    }
    if (squad && teams != currentRemainTeamCount_) UpdateRemainTeamCount(teams);
    if (const Sim::RoundData* round = f->TryGetSingleton<Sim::RoundData>()) {
        engine::Text* line = RoundRemainingTime.Get();
        if (!line) return;
        if (static_cast<std::int32_t>(round->State) < 5) {
            line->GetGameObject().SetActive(true);
            int first = 0, second = 0;
            lockstep::HeapList<std::int32_t> winners;
            // A winner record of 1 scores for the first side and any other value for the second;
            // an unresolved list leaves 0 : 0.
            if (f->TryResolveList(round->WinnerRecords(), winners))
                for (std::int32_t w : winners) (w == 1 ? first : second)++;
            // One win short of the target is match point: with RequiredPointCount 3, a score of 2
            // : 0 gives 2 >= 2. A target of 1 shows it from 0 : 0.
            const bool matchPoint = first >= round->RequiredPointCount - 1 || second >= round->RequiredPointCount - 1;
            line->SetText(fmt::format("Round {} {}\n{} : {}", round->CurrentRound, matchPoint ? ":: MatchPoint" : "", first, second));
        } else {
            line->GetGameObject().SetActive(false);
        }
    }
}

// The fire stays on from the third kill while the big animation marks exactly 3: a count of 2
// gives no fire and a small one, 3 gives fire and big, 4 gives fire and small.
void GameProgressPanel::UpdateKillCount(std::int16_t value) {
    SetActive(KillCountFireEffect, value > 2);
    currentKillCount_ = value;
    if (engine::Text* text = KillCountText.Get()) {
        text->SetText(std::to_string(value));
        PlayAnimation(*text, value == 3, false);
    }
}

// With 2 players left outside squad matches both flags are set and Showdown wins in PlayAnimation.
// In a squad match 2 gives only Big, since there the team counter has the showdown.
void GameProgressPanel::UpdateRemainPlayerCount(std::int32_t value, bool squad) {
    currentRemainPlayerCount_ = value;
    if (engine::Text* text = RemainCountText.Get()) {
        text->SetText(std::to_string(value));
        PlayAnimation(*text, value == 9 || value == 2, value == 2 && !squad);
    }
}

void GameProgressPanel::UpdateRemainTeamCount(std::int32_t value) {
    currentRemainTeamCount_ = value;
    if (engine::Text* text = TeamRemainCountText.Get()) {
        text->SetText(std::to_string(value));
        PlayAnimation(*text, value == 3, value == 2);
    }
}

// The caller has already stored and written the new number, so returning early here loses just the
// animation.
void GameProgressPanel::PlayAnimation(engine::Text& text, bool isBig, bool isShowdown) {
    IngameController* hub = IngameController::Instance();
    if (!hub || (hub->LocalGameState() != GameState::Playing && hub->LocalGameState() != GameState::Spectating)) return;
    const Animation kind = isShowdown ? Animation::Showdown : isBig ? Animation::Big : Animation::Small;
    if (&text == KillCountText.Get()) killAnimation_ = kind;
    else if (&text == RemainCountText.Get()) playerAnimation_ = kind;
    else if (&text == TeamRemainCountText.Get()) teamAnimation_ = kind;
    // Tweens are stopped on both targets: scale and shake run on the transform, colour and font
    // size on the text.
    tween::DOKill(text.GetTransform());
    tween::DOKill(text);
    engine::Transform& t = text.GetTransform();
    // The normal scale is the one the text had before its first animation: a change that lands
    // mid-animation starts from it again, and every animation ends on it.
    const engine::Vector3 normal = RestScale(text);
    const engine::Ref<engine::Transform> transform(&t);
    // The big animation depends on this: its two yoyo loops run from 1.5 to normal and back, so
    // the tween itself ends at 1.5 times the normal scale.
    auto settle = [transform, normal] {
        if (engine::Transform* x = transform.Get()) x->SetLocalScale(normal);
    };
    if (isShowdown) {
        ShakeText(text);
        // Colour and size are read before their tweens start, because the completion callbacks put
        // these values back.
        const engine::Color color = text.GetColor();
        const float size = text.FontSize();
        const engine::Ref<engine::Text> ref(&text);
        tween::DOColor(text, {1, 1, 1, 1}, 1.68f).SetDelay(1).SetEase(tween::Ease::InOutQuart).OnComplete([ref, color] {
            if (engine::Text* x = ref.Get()) x->SetColor(color);
        });
        // This generic tween is tied to the text through SetTarget, which lets the DOKill on the
        // text above stop it. With size 40 it draws 40 at e = 0, 80 at 0.5 and 120 at 1;
        // completion puts 40 back.
        tween::Manager::Global()
            .Float(0, 1, 1.68f, [ref, size](float e) {
                if (engine::Text* x = ref.Get()) x->SetFontSize(std::floor((1 + 2 * e) * size));
            })
            .SetDelay(1)
            .SetEase(tween::Ease::InOutCirc)
            .SetTarget(&text)
            .OnComplete([ref, size] {
                if (engine::Text* x = ref.Get()) x->SetFontSize(size);
            });
    } else if (isBig) {
        t.SetLocalScale(normal * 1.5f);
        // Two loops of 0.6 s last as long as the 1.2 s shake.
        tween::DOScale(t, normal, 0.6f).SetLoops(2, tween::LoopType::Yoyo).SetEase(tween::Ease::OutQuint).OnComplete(settle);
        ShakeText(text);
    } else {
        t.SetLocalScale(normal * 0.7f);
        tween::DOScale(t, normal, 0.5f).SetEase(tween::Ease::OutElastic).OnComplete(settle);
    }
}

// Reads the transform once per counter, on the first call, which must come before any scaling.
// Reading it anew mid-animation could take, say, 1.3 as normal and let the text drift in size. A
// text that is neither the kill nor the player counter uses the team slot.
engine::Vector3 GameProgressPanel::RestScale(const engine::Text& text) {
    std::optional<engine::Vector3>* slot = &teamRestScale_;
    if (&text == KillCountText.Get()) slot = &killRestScale_;
    else if (&text == RemainCountText.Get()) slot = &playerRestScale_;
    if (!slot->has_value()) *slot = text.GetTransform().LocalScale();
    return **slot;
}

GameProgressPanel::Animation GameProgressPanel::LastAnimation(const engine::Text& text) const {
    if (&text == KillCountText.Get()) return killAnimation_;
    if (&text == RemainCountText.Get()) return playerAnimation_;
    if (&text == TeamRemainCountText.Get()) return teamAnimation_;
    return Animation::None;
}

// ---- RemainCountPanel -------------------------------------------------------------------------

void RemainCountPanel::OnUpdate() {
    Sim::Frame* f = PredictedFrame();
    engine::Text* text = RemainCountText.Get();
    if (!f || !text) return;
    std::int32_t players = 0, teams = 0;
    Sim::Utilities::GetRemainCount(*f, players, teams);
    // Written every frame, without the cached comparison of the progress panel.
    text->SetText(std::to_string(players));
}

// ---- DangerZoneTimer --------------------------------------------------------------------------

std::string DangerZoneTimer::FormatRemaining(double seconds) {
    // Drops the sign and the fraction, so 125.9 becomes 125 and prints 02:05, and -5.4 prints
    // 00:05. Minutes wrap at the hour: 3661 prints 01:01.
    const auto whole = static_cast<std::int64_t>(std::fabs(seconds));
    return fmt::format("{:02}:{:02}", (whole / 60) % 60, whole % 60);
}

void DangerZoneTimer::OnCloned(const engine::CloneMap& map) {
    Background = map.Remap(Background);
    IconEffect = map.Remap(IconEffect);
    TimerText = map.Remap(TimerText);
    FinalText = map.Remap(FinalText);
}

void DangerZoneTimer::OnUpdate() {
    Sim::Frame* f = PredictedFrame();
    const Sim::DangerZone* zone = f ? f->TryGetSingleton<Sim::DangerZone>() : nullptr;
    if (!zone) return;
    // Goes negative once the tick passes the phase end; FormatRemaining then shows the size of the
    // overrun.
    const double remaining = lockstepview::ToDisplayDouble(zone->PhaseEndTime - zone->PhaseRateTick);
    if (engine::Text* t = TimerText.Get()) t->SetText(FormatRemaining(remaining));
    // Everything below runs once per phase change. Phase 6 starts an endless tween, so without
    // this return each frame would add another.
    if (zone->Phase == currentPhase_) return;
    currentPhase_ = zone->Phase;
    // Undoes the text swap made by phase 7 before the new phase picks its style.
    if (engine::Text* t = TimerText.Get()) t->GetGameObject().SetActive(true);
    if (engine::Text* t = FinalText.Get()) t->GetGameObject().SetActive(false);
    engine::Image* bg = Background.Get();
    auto style = [&](bool waiting, engine::Color background, engine::Color text) {
        if (engine::Component* icon = IconEffect.Get()) icon->SetEnabled(waiting);
        if (bg) bg->SetColor(background);
        if (engine::Text* t = TimerText.Get()) t->SetColor(text);
    };
    switch (zone->Phase) {
        // Even phases up to 4 take the waiting style with the icon effect on; the odd ones up to 5
        // turn it off.
        case 0: case 2: case 4: style(true, backgroundDisableColor, textDisableColor); break;
        case 1: case 3: case 5: style(false, backgroundEnableColor, textEnableColor); break;
        case 6:
            style(false, backgroundEnableColor, textEnableColor);
            // -1 loops forever, one second each way between the two colours, until phase 7 kills
            // it.
            if (bg) tween::DOColor(*bg, backgroundLastColor, 1).SetLoops(-1, tween::LoopType::Yoyo);
            break;
        case 7:
            if (engine::Component* icon = IconEffect.Get()) icon->SetEnabled(false);
            if (bg) {
                // The pulse must stop first, or its next step would paint over the final colour.
                tween::DOKill(*bg);
                bg->SetColor(backgroundLastColor);
            }
            if (engine::Text* t = TimerText.Get()) t->GetGameObject().SetActive(false);
            if (engine::Text* t = FinalText.Get()) t->GetGameObject().SetActive(true);
            break;
        default: break;
    }
}

// ---- HpWarningPanel ---------------------------------------------------------------------------

void HpWarningPanel::OnLowHp(bool isLowHp) {
    if (engine::Image* v = Vignette.Get()) v->GetGameObject().SetActive(isLowHp);
}

// Without a hub there is no subscription until the next enable. The second callback tells the
// event whether this panel still exists. The vignette starts hidden and waits for the next event.
void HpWarningPanel::OnEnable() {
    if (IngameController* hub = IngameController::Instance())
        lowHp_ = hub->OnLowHpEvent.Subscribe([this](bool low) { OnLowHp(low); },
                                             [self = engine::Ref<HpWarningPanel>(this)] { return static_cast<bool>(self); });
    OnLowHp(false);
}

void HpWarningPanel::OnDisable() {
    // HasInstance comes first so that teardown does not ask for a hub that is gone; clearing the
    // token afterwards keeps a second disable from unsubscribing again.
    if (lowHp_ && IngameController::HasInstance()) IngameController::Instance()->OnLowHpEvent.Unsubscribe(lowHp_);
    lowHp_ = 0;
    // No event reaches the panel once it is unsubscribed, so a vignette still showing has to be
    // hidden here.
    OnLowHp(false);
}
