#pragma once
// The stand-in prefabs of the world-object views and the scene hook that puts the announcer and
// the map objects into every match scene.
//
// View templates ("Prefabs/Views/<name>", named by the prototypes' "view"): Killmarker, Item,
// ItemCrate and AirDropBox (both with the Character view), GrimoireSpawnIndicator,
// GrimoireTransferZone, Train. Models: the items under "Prefabs/Item/", the crate "Crate_Wood",
// "Prefabs/AirDrop/AirDrop.prefab", the train's car, vehicle and containers under
// "Prefabs/Trains/" (the locomotive carries a child named "Train_Head" with a ground collider for
// the crossing lights), "KillMarkers/KillMarker/Sword.prefab" (a "Thumbnail" material), the
// luggage explosion and the signal light. Each model shows the art tool's picture at its own path
// with ".png" for ".prefab", lying on the ground; animators carry the triggers the views fire.
#include <string>

#include "client/Game/GameScenes.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

// Keeps its object lying flat on the ground with the picture's top towards the far edge of the
// map (world +Z) whatever its parents' turn, so a picture with text reads the right way round
// while the view under which it sits turns with its entity. Set on the pictures of the items,
// the crate and the air-drop box; the train's pictures turn with the train.
class UprightPicture : public engine::Component {
public:
    void Straighten();

protected:
    void OnEnable() override { Straighten(); }
    void OnLateUpdate() override { Straighten(); }
};

// Registers the prefabs (idempotent; the projectile and sub-object views' too) and, once, the
// match-scene hook (WorldObjectSceneHook).
void RegisterWorldObjectPrefabs();

// What the hook adds to a match scene: EventsListener on the hub object, and under the root a
// "MapObjects" group with a SignalLight at every station point of the map's railway, its lamp
// shown from the game's start (ActiveOnGameStart).
void WorldObjectSceneHook(GameSceneContext& scene);

// The picture path of a model path: ".prefab" replaced by ".png" (appended without one).
std::string StandInPicturePath(const std::string& prefabPath);
