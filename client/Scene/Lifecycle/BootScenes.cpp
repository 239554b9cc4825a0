/*
 * Two controllers that run as coroutines started from OnStart. One swaps two logo objects and then
 * loads "Title"; the other steps through the story panels and asks the bridge for the tutorial.
 * The intro leaves either when its routine ends or through Skip, which stops a running routine
 * first so that it cannot ask for the same change later.
 */
#include "client/Scene/Lifecycle/BootScenes.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/SceneBridge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"

void CISceneController::OnStart() { StartRoutine(ShowLogos(), "Logos"); }

engine::Routine CISceneController::ShowLogos() {
    if (CI) CI->SetActive(true);
    if (TolvandCI) TolvandCI->SetActive(false);
    // Half of LogoSeconds for each logo, 0.75 s with the default of 1.5, in real time so that the
    // time scale does not stretch it.
    co_await engine::WaitForSecondsRealtime(LogoSeconds / 2);
    if (CI) CI->SetActive(false);
    if (TolvandCI) TolvandCI->SetActive(true);
    co_await engine::WaitForSecondsRealtime(LogoSeconds / 2);
    LoadTitleScene();
}

void CISceneController::LoadTitleScene() { engine::Engine::Current().Scenes().LoadScene("Title"); }

void IntroSceneController::OnCreate() {
    if (SkipButton) {
        DravoUIExtensions::SetListener(SkipButton->onClick, [this] { Skip(); });
        SkipButton->GetGameObject().SetActive(true);
    }
}

void IntroSceneController::OnStart() { process = StartRoutine(IntroRoutine(), "Intro"); }

void IntroSceneController::Skip() {
    if (process.IsRunning()) StopRoutine(process);
    if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Scenes/Tutorial", SceneBridgeCanvas::Background::Tutorial);
}

engine::Routine IntroSceneController::IntroRoutine() {
    engine::Engine& eng = engine::Engine::Current();
    for (std::size_t i = 0; i < AnimationScenes.size(); ++i) {
        panel_ = static_cast<int>(i);
        if (StoryAnimator) StoryAnimator->Play(AnimationScenes[i], 0);
        // Sfxs may be shorter than AnimationScenes; a panel without an entry is silent.
        if (i < Sfxs.size() && Sfxs[i])
            if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(Sfxs[i], 1, MixerType::Sfx2D, 0);
        if (SkipMessage) SkipMessage->SetActive(false);
        double clock = 0;
        for (;;) {
            if (clock >= UnskippableTime) {
                if (SkipMessage && !SkipMessage->ActiveSelf()) SkipMessage->SetActive(true);
                // The tap pushes the clock to the end, so the check below leaves the loop in this
                // same frame. The next panel starts at 0, and UnskippableTime keeps this tap from
                // ending it too.
                if (eng.GetInput().GetMouseButtonDown(0)) clock = SceneDuration;
            }
            clock += eng.DeltaTime();
            if (clock >= SceneDuration) break;
            co_await engine::NextFrame{};
        }
        if (StoryAnimator) StoryAnimator->SetTrigger("MoveNext");
    }
    panel_ = static_cast<int>(AnimationScenes.size());
    if (SkipMessage) SkipMessage->SetActive(false);
    if (StoryAnimator) StoryAnimator->SetTrigger("Close");
    co_await engine::WaitForSeconds(2);
    if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Scenes/Tutorial", SceneBridgeCanvas::Background::Tutorial);
}
