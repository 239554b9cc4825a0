/*
 * Connects the world-anchored displays to the match that is running. The match answers are read
 * through the hub at call time and nothing is stored, so a display that asks again after the hub
 * changes gets the new hub's answer. The registration installs that provider once, together with a
 * hook that prepares each game scene while it is being built. The hook gives the 3D-UI root its
 * canvas first and then builds the safe-zone indicator.
 */
#include "client/Game/UI/GameUIMatchWorld.h"

#include "client/Game/GameScenes.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchViewHub.h"
#include "client/Game/UI/WorldDisplayPrefabs.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "client/System/Managers/MatchManager.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"

// These five forward to whatever Current() returns on each call; holding on to the hub here would
// tie the displays to one match view.
const Sim::Frame* HubWorldDisplayMatch::VerifiedFrame() { return MatchViewHub::Current().VerifiedFrame(); }
const Sim::Frame* HubWorldDisplayMatch::PredictedFrame() { return MatchViewHub::Current().PredictedFrame(); }
bool HubWorldDisplayMatch::HasController() { return MatchViewHub::Current().HasController(); }
lockstep::EntityRef HubWorldDisplayMatch::CurrentReference() { return MatchViewHub::Current().CurrentReference(); }
std::int32_t HubWorldDisplayMatch::LocalGameState() { return MatchViewHub::Current().LocalGameState(); }

// The controller's own transform wins when there is a controller and it has one; otherwise the
// ThreeDUIRoot instance answers. With neither, the result is null, so callers must check it.
engine::Transform* HubWorldDisplayMatch::ThreeDUIRoot() {
    if (IngameController* c = IngameController::Instance(); c && c->ThreeDUIRootTransform) return c->ThreeDUIRootTransform;
    ::ThreeDUIRoot* root = ::ThreeDUIRoot::Instance();
    return root ? &root->GetTransform() : nullptr;
}

// An enabled experience mode makes the answer true for other players' displays only, while a rank
// game makes it true for the own display as well. Without a session or a match the answer is
// false.
bool HubWorldDisplayMatch::NamesByPilot(bool own) {
    const SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    const auto* mode = session ? session->ExperienceMode.get() : nullptr;
    if (!own && mode != nullptr && mode->IsEnabled) return true;
    MatchManager* match = MatchManager::Instance();
    return match != nullptr && match->IsRankGame();
}

// The prefabs are registered on each call, but the static's initialiser runs once, so a repeated
// call neither replaces the provider nor adds a second scene hook.
void RegisterWorldDisplays() {
    worlddisplays::RegisterWorldDisplayPrefabs();
    static const bool hooked = [] {
        WorldDisplayMatch::Install(std::make_shared<HubWorldDisplayMatch>());
        AddGameSceneHook([](GameSceneContext& scene) {
            // The 3D-UI root draws its displays as a screen-space canvas under the HUD (the
            // scene is still being built: its roots are searched, not the loaded scenes').
            for (engine::GameObject* o : scene.Root.GetScene().GetRootGameObjects())
                if (o->GetComponent<::ThreeDUIRoot>() != nullptr) {
                    // The object becomes a rect before the canvas goes on. A root that already has
                    // a canvas is left as it is, including its sorting order and scaler.
                    if (!o->IsRect()) o->MakeRect();
                    if (o->GetComponent<engine::Canvas>()) continue;
                    o->AddComponent<engine::Canvas>().sortingOrder = 5;
                    // Sized like the HUD canvas, so a display's offsets are HUD pixels.
                    engine::CanvasScaler& scaler = o->AddComponent<engine::CanvasScaler>();
                    // These scaler values match the ones BuildIngameCanvas sets and must change
                    // together with them, or offsets here stop being HUD pixels. The sorting order
                    // of 5 stays below the HUD canvas's 10.
                    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
                    scaler.referenceResolution = {1280, 720};
                    scaler.matchWidthOrHeight = 1;
                }
            // Outside the loop, so the indicator is built once per scene even if no 3D-UI root was
            // found.
            worlddisplays::BuildSafeZoneIndicator();
        });
        return true;
    }();
    (void)hooked;
}
