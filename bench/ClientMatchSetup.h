#pragma once
// The offline client's battle royale (`rakmoor client --rules 1 --bots 17`) as the client sets
// up its match scene: the match parts it registers (apps/rakmoor/ClientSetup.cpp,
// PrepareMatchScenes: the views, unit models, world objects, HUD canvas and controls, world
// displays, messages, phase panels, the HUD controller), the match its offline start makes (rule
// set 1, 18 players of which 17 bots, seed 1) with its preload before the first tick, the
// client's screen, tween driver and service root, and the animator records off as in the
// client's window.
#include "bench/SampleMatchFrame.h"
#include "client/Game/MatchPreloadHooks.h"
#include "client/Game/UI/ExperiencePanel.h"
#include "client/Game/UI/GameUIMatch.h"
#include "client/Game/UI/GameUIMatchMessages.h"
#include "client/Game/UI/GameUIMatchWorld.h"
#include "client/Game/UI/IngameCanvas/IngameHud.h"
#include "client/Game/UI/MatchPhasePanels.h"
#include "client/Game/Views/WorldObjectPrefabs.h"
#include "client/Model/Ingame/Pilots/UnitModelTemplates.h"
#include "client/Model/Outgame/OutgameModelTemplates.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "client/Scene/Lifecycle/LocalGameStarter.h"
#include "client/Tutorial/TutorialScene.h"
#include "platform/engine/Device.h"
#include "platform/tween/EngineTweens.h"

namespace benchviews {

inline FrameSetup ClientMatchSetup() {
    FrameSetup setup;
    setup.prepareEngine = [](engine::Engine& eng) {
        tween::InstallDriver(eng);
        eng.GetDevice().SetScreen(960, 540, eng.GetDevice().Dpi());
        eng.SetKeepAnimatorRecords(false);
        (void)SuperObject::Instance();
    };
    setup.registerViews = [] {
        RegisterSound();             // the client's start-up registers the sound manager
        InstallMatchPreloadHooks();  // the client's start-up providers install them
        InstallMatchRunners();
        UnitModelTemplates::RegisterUnitModelViews();
        RegisterWorldObjectPrefabs();
        RegisterGameUIMatch();
        RegisterWorldDisplays();
        RegisterMatchMessages();
        RegisterMatchPhasePanels();
        RegisterExperiencePanels();
        RegisterTutorialScene();
        RegisterIngameHud();
        OutgameModelTemplates::Register();
    };
    Sim::BotMatchSpec spec;
    spec.RuleSetID = 1;
    spec.Players = 18;
    spec.Bots = 17;
    spec.Seed = 1;
    spec.Map = "Battleground";
    setup.botMatch = spec;
    setup.preloadBotMatch = true;
    return setup;
}

}  // namespace benchviews
