/*
 * Adds the match shaders, view templates, character controller and effect controller to game
 * scenes through one scene hook, where GetOrAddComponent and the static flag keep repeated calls
 * from doubling anything.
 */
#include "client/Game/MatchViewScene.h"

#include "client/Game/CharacterController.h"
#include "client/Game/EffectController.h"
#include "client/Game/GameScenes.h"
#include "client/Game/MatchViewTemplates.h"
#include "client/Graphics/Rendering/MatchShaders.h"

void MatchViewSceneHook(GameSceneContext& scene) {
    MatchShaders::Register();
    MatchViewTemplates::Register();
    scene.Root.GetOrAddComponent<CharacterController>();
    scene.Root.GetOrAddComponent<EffectController>();
}

void RegisterMatchViews() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    AddGameSceneHook(MatchViewSceneHook);
}
