#pragma once
// The boot scene ("CI": the logos, then the title scene) and the intro scene ("Intro": story
// panels, each ended by a tap after its unskippable time, then the tutorial).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Routine.h"

class CISceneController : public engine::Component {
public:
    // How long the logos stay before the title scene loads (scene data; real time).
    double LogoSeconds = 1.5;
    engine::Ref<engine::GameObject> CI, TolvandCI;

    // Loads "Title" in place of the boot scene (a plain scene load, not through the bridge).
    void LoadTitleScene();

protected:
    void OnStart() override;

private:
    engine::Routine ShowLogos();
};

class IntroSceneController : public engine::Component {
public:
    double UnskippableTime = 2;
    double SceneDuration = 5;
    engine::Ref<engine::GameObject> SkipMessage;
    engine::Ref<engine::Animator> StoryAnimator;
    // The story panels (animation state names) and one sound per panel (null: none).
    std::vector<std::string> AnimationScenes;
    std::vector<std::shared_ptr<engine::AudioClip>> Sfxs;
    engine::Ref<engine::Button> SkipButton;

    void Skip();
    // Which panel the routine shows (-1 before the first, the panel count once they are done).
    int Panel() const { return panel_; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine IntroRoutine();
    engine::RoutineHandle process;
    int panel_ = -1;
};
