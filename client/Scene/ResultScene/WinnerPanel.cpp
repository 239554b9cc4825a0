/*
 * Plays the winners' presentation from the room result held by the match manager. OnStart copies
 * the top players, fills one poster per group and starts two routines: the fireworks and the
 * presentation, which starts a scale and a white flash for each poster it reveals. The
 * presentation communicates with OnUpdate through two flags, one that lets a press close the panel
 * and one that closes it without a press. Both ways end in Close, which hides the panel and hands
 * control to the exit callback.
 */
#include "client/Scene/ResultScene/WinnerPanel.h"

#include <algorithm>

#include "client/Game/HudInterfaces.h"
#include "client/Lobby/Poster.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/ResultScene/ResultDirect.h"
#include "client/System/Managers/MatchManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/UIEffects.h"
#include "protocol/records/RecordAccess.h"

namespace {

// Adds the canvas group on first use, so callers can set an alpha without checking for one.
engine::CanvasGroup& GroupOf(engine::GameObject& go) {
    if (auto* group = go.GetComponent<engine::CanvasGroup>()) return *group;
    return go.AddComponent<engine::CanvasGroup>();
}

// A scale from `from` to `to` over duration of game time.
engine::Routine ScaleOver(engine::Ref<engine::GameObject> target, float from, float to, float duration) {
    // The reference is tested again after each frame, so the routine ends quietly if the object
    // goes away in between. From 1.2 to 0.9 over 0.5 s, the scale at t = 0.25 is 1.05; the write
    // after the loop lands exactly on the end value, whatever the last frame's length.
    float t = 0;
    while (target && t < duration) {
        const float s = from + (to - from) * (t / duration);
        target->GetTransform().SetLocalScale({s, s, s});
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    if (target) target->GetTransform().SetLocalScale({to, to, to});
}

}  // namespace

void WinnerPanel::OnStart() {
    isSkippable = false;
    isForceSkippable = false;
    std::vector<UITopPlayerInfo> players;
    MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
    if (match != nullptr && match->LatestRoomResult)
        for (const auto& entry : rk::proto::OrDefault(match->LatestRoomResult->topPlayerList))
            if (entry) players.push_back(*entry);
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // Without a session or account data the id is 0.
    const std::int64_t uid = session != nullptr && session->Basic ? session->Basic->UID : 0;
    // The reordering comes before the posters and kill counts are filled, because the MVP index,
    // the poster groups and the presentation all use positions in this order.
    resultscene::MoveOwnEntryFirst(players, uid);

    for (auto& group : PosterGroups) {
        if (group.MVPIcon) group.MVPIcon->SetActive(false);
        if (group.PosterView) group.PosterView->GetGameObject().SetActive(false);
    }
    const float width = static_cast<float>(engine::Engine::Current().GetDevice().ScreenWidth());
    // Parks the title one screen width to the left; the presentation reads this position back as
    // the start of its slide.
    if (ChampionImage) ChampionImage->SetAnchoredPosition({-width, -35});
    for (auto& firework : Fireworks)
        if (firework) firework->SetActive(false);

    std::vector<std::int32_t> kills;
    const std::size_t shown = std::min(players.size(), PosterGroups.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const UITopPlayerInfo& p = players[i];
        PosterGroup& group = PosterGroups[i];
        kills.push_back(p.killCount);
        if (group.PosterView) {
            group.PosterView->Setup(p.pilotMasterID, p.pilotSkinMasterID, p.playerFrameMasterID, p.BadgeMasterID, rk::proto::OrDefault(p.name),
                                    rk::proto::OrDefault(p.patternFrameUrl), p.profileIconMasterID, rk::proto::OrDefault(p.stickerUrl),
                                    rk::proto::OrDefault(p.patternUrl));
            // The poster's background stays out of the flash: every other image, inactive ones
            // included, gets an additive effect whose strength WhiteFlash drives later.
            const engine::Image* background = group.PosterView->BackgroundImage.Get();
            for (auto* image : group.PosterView->GetGameObject().GetComponentsInChildren<engine::Image>(true)) {
                if (image == background) continue;
                auto* effect = image->GetGameObject().GetComponent<engine::UIEffect>();
                if (effect == nullptr) effect = &image->GetGameObject().AddComponent<engine::UIEffect>();
                effect->SetColorMode(engine::UIEffect::ColorMode::Add);
            }
        }
        if (group.KillCount) group.KillCount->SetText(std::to_string(p.killCount));
    }
    mvpGroup_ = -1;
    // The MVP is sought among the shown players alone, so the index is valid for PosterGroups.
    // With a single player no icon is shown, and mvpGroup_ stays -1.
    const int mvp = resultscene::MvpIndex(kills);
    if (mvp >= 0 && kills.size() > 1) {
        mvpGroup_ = mvp;
        if (PosterGroups[static_cast<std::size_t>(mvp)].MVPIcon) PosterGroups[static_cast<std::size_t>(mvp)].MVPIcon->SetActive(true);
    }
    StartRoutine(FireworksProcess(), "Fireworks");
    // Only the players a poster group shows are presented: a longer list adds no wait.
    StartRoutine(Presentation(static_cast<int>(shown)), "Presentation");
}

engine::Routine WinnerPanel::FireworksProcess() {
    for (std::size_t i = 0; i < Fireworks.size(); ++i) {
        // The wait stands before every firework but the first, so they light at 0, 0.2, 0.4 s and
        // so on.
        if (i > 0) co_await engine::WaitForSeconds(0.2);
        if (Fireworks[i]) Fireworks[i]->SetActive(true);
    }
}

engine::Routine WinnerPanel::WhiteFlash(int group, float duration) {
    if (group < 0 || static_cast<std::size_t>(group) >= PosterGroups.size() || !PosterGroups[static_cast<std::size_t>(group)].PosterView) co_return;
    engine::Ref<Poster> poster = PosterGroups[static_cast<std::size_t>(group)].PosterView;
    float t = 0;
    while (poster) {
        // The strength falls from 0.75 to 0: with a duration of 0.5 s it is 0.375 at t = 0.25. It
        // is written before the end test, so the last pass leaves exactly 0 and no tint remains.
        const float factor = 0.75f - 0.75f * std::min(1.0f, t / duration);
        for (auto* effect : poster->GetGameObject().GetComponentsInChildren<engine::UIEffect>(true)) effect->SetColorFactor(factor);
        if (t >= duration) break;
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
}

// The timeline as one routine; count is the number of filled groups. With three posters, a press
// counts from about 0.5 + 0.5 + 2 x 0.2 + 0.25 = 1.65 s, and the panel closes by itself 5 s after
// that.
engine::Routine WinnerPanel::Presentation(int count) {
    co_await engine::WaitForSeconds(0.5);
    if (ChampionImage) {
        const float from = ChampionImage->AnchoredPosition().x;
        const float y = ChampionImage->AnchoredPosition().y;
        float t = 0;
        while (t < 0.5f && ChampionImage) {
            ChampionImage->SetAnchoredPosition({from + (0 - from) * (t / 0.5f), y});
            co_await engine::NextFrame{};
            t += static_cast<float>(engine::Time::DeltaTime());
        }
        if (ChampionImage) ChampionImage->SetAnchoredPosition({0, y});
    } else {
        // Takes as long as the slide would, so the later steps keep their timing without a title
        // image.
        co_await engine::WaitForSeconds(0.5);
    }
    HudRegistry::With<IVoiceController>([](IVoiceController& v) { v.PlayVoice("Champion"); });
    // Activates a poster at the given alpha and copies its icon, sticker and pattern to the
    // group's profile icon, so the poster must have been set up first. An index past the groups or
    // a group without a poster is ignored.
    auto show = [this](std::size_t i, float alpha) {
        if (i >= PosterGroups.size() || !PosterGroups[i].PosterView) return;
        PosterGroup& group = PosterGroups[i];
        engine::GameObject& go = group.PosterView->GetGameObject();
        go.SetActive(true);
        GroupOf(go).SetAlpha(alpha);
        group.PosterView->RefreshAppearance();
        if (group.ProfileIconView)
            group.ProfileIconView->SetDunmothProfileImage(group.PosterView->ProfileIconId(), group.PosterView->StickerUrl(), group.PosterView->PatternUrl());
    };
    show(0, 1);
    if (!PosterGroups.empty() && PosterGroups[0].PosterView) {
        StartRoutine(ScaleOver(engine::Ref<engine::GameObject>(&PosterGroups[0].PosterView->GetGameObject()), 1.2f, 0.9f, 0.5f));
        StartRoutine(WhiteFlash(0, 0.5f));
    }
    // The other posters are activated fully transparent up front; the loop below then only has to
    // raise the alpha and start the effects, one poster every 0.2 s.
    for (int i = 1; i < count; ++i) show(static_cast<std::size_t>(i), 0);
    for (int i = 1; i < count; ++i) {
        co_await engine::WaitForSeconds(0.2);
        const auto index = static_cast<std::size_t>(i);
        if (index < PosterGroups.size() && PosterGroups[index].PosterView) {
            engine::GameObject& go = PosterGroups[index].PosterView->GetGameObject();
            GroupOf(go).SetAlpha(1);
            StartRoutine(ScaleOver(engine::Ref<engine::GameObject>(&go), 1.2f, 0.9f, 0.5f));
            StartRoutine(WhiteFlash(i, 0.25f));
        }
    }
    if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>("Audios/Game/sfx_victory_firework_1.ogg"))
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(clip, 1, MixerType::Sfx2D);
    co_await engine::WaitForSeconds(0.25);
    isSkippable = true;
    co_await engine::WaitForSeconds(5);
    isForceSkippable = true;
}

void WinnerPanel::OnUpdate() {
    const engine::Input& input = engine::Engine::Current().GetInput();
    const bool pressed = input.GetMouseButtonDown(0) || (input.TouchCount() > 0 && input.GetTouch(0).phase == engine::Touch::Phase::Began);
    // A press made before the panel is skippable is dropped, not remembered, since the button test
    // holds for the frame of the press.
    if ((pressed && isSkippable) || isForceSkippable) Close();
}

// The flags are cleared first so a later update does not close the panel again, and the callback
// runs last because it opens the next panel.
void WinnerPanel::Close() {
    isSkippable = false;
    isForceSkippable = false;
    GetGameObject().SetActive(false);
    if (OnClickExitCallback) OnClickExitCallback();
}
