// The match scenes (GameScenes.h).
#include "client/Game/GameScenes.h"

#include <algorithm>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "client/Game/GameContent.h"
#include "client/Game/IngameCamera.h"
#include "client/Game/MapFloor.h"
#include "client/Game/GameTestHelper.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchRunnerSetup.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "platform/lockstepview/LocalDebugRunner.h"
#include "tables/Tables.h"

namespace {

std::vector<GameSceneHook>& Hooks() {
    static std::vector<GameSceneHook> hooks;
    return hooks;
}

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    return go;
}

// The local debug runner of the scene: the sample bot match on the scene's map.
void SetUpDebugRunner(lockstepview::LocalDebugRunner& debug, const MapTableRow& map) {
    if (const lockstep::AssetDatabase* assets = GameContent::Assets()) {
        std::vector<std::string> errors;
        if (std::optional<Sim::RuntimeConfig> config = MakeSampleBotMatch(map.SceneName, *assets, errors)) {
            debug.RuntimeConfig = std::move(*config);
        } else {
            for (const auto& e : errors) rk::Log::Warning("{}sample match: {}", rk::Log::Prefix("GameScenes", "Build"), e);
        }
    }
    debug.CreateSetup = [](lockstepview::LocalDebugRunner& d, std::string* error) -> std::unique_ptr<lockstepview::RunnerSetup> {
        const lockstep::AssetDatabase* assets = GameContent::Assets();
        if (!assets) {
            if (error) *error = "no content loaded";
            return nullptr;
        }
        return MatchRunnerSetup::ForDebugRunner(d.RuntimeConfig, *assets, error);
    };
}

// The top-down camera: the rig moves on the ground plane; the camera looks straight down from
// above it ("MainCamera"), and the sound listener target sits on the ground under it.
void BuildCamera() {
    engine::GameObject& rig = engine::GameObject::Create("IngameCamera");
    engine::GameObject& pivot = Child(rig, "CameraPivot");
    pivot.GetTransform().SetLocalPosition({0, 30, 0});
    pivot.GetTransform().SetLocalEulerAngles({90, 0, 0});
    engine::GameObject& camObject = Child(pivot, "Main Camera");
    camObject.SetTag("MainCamera");
    auto& cam = camObject.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = IngameCamera::DefaultViewScale;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    cam.backgroundColor = engine::Color::FromBytes(12, 12, 16);
    engine::GameObject& listener = Child(rig, "AudioListenerTarget");
    auto& camera = rig.AddComponent<IngameCamera>();
    camera.Camera = &cam;
    camera.AudioListenerTarget = &listener;
}

// The three battle music sources (looping, switched by the danger zone's phase).
void BuildMusic() {
    engine::GameObject& music = engine::GameObject::Create("IngameBGM");
    auto& bgm = music.AddComponent<IngameBGMController>();
    engine::Resources& resources = engine::Engine::Current().GetResources();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& go = Child(music, ("BattleBackgroundMusic" + std::to_string(i + 1)).c_str());
        auto& source = go.AddComponent<engine::AudioSource>();
        source.loop = true;
        source.playOnAwake = true;
        source.clip = resources.Load<engine::AudioClip>("Audios/BGM_Battle_" + std::to_string(i + 1) + ".wav");
        source.SetEnabled(false);
        bgm.BattleBackgroundMusics[i] = &source;
    }
}

// The map's floor picture, from the content folder of the match scenes.
void BuildFloor(const MapTableRow& map) {
    engine::GameObject& root = engine::GameObject::Create("MapFloor");
    auto& floor = root.AddComponent<MapFloor>();
    if (GameContent::Directory().empty()) return;
    engine::ContentResourceProvider provider(std::make_shared<content::DirectorySource>(GameContent::Directory()));
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(provider.Load("Art/Maps/" + map.SceneName + "_Floor.png"));
    if (!sprite) return;
    sprite->pixelsPerUnit = MapFloor::PixelsPerUnit;
    sprite->pivot = {static_cast<float>(sprite->width) / 2, static_cast<float>(sprite->height) / 2};
    engine::GameObject& picture = Child(root, "Floor");
    picture.GetTransform().SetLocalEulerAngles({90, 0, 0});  // the picture's XY on the ground
    auto& renderer = picture.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingLayerName = "Ground";
    auto material = std::make_shared<engine::Material>("Unlit/Transparent");
    material->SetColor("_Color", engine::Color::White());
    renderer.SetSharedMaterial(material);
    floor.Extent = std::hypot(static_cast<float>(sprite->width), static_cast<float>(sprite->height)) / MapFloor::PixelsPerUnit / 2;
}

}  // namespace

void AddGameSceneHook(GameSceneHook hook) {
    if (hook) Hooks().push_back(std::move(hook));
}

void ClearGameSceneHooks() { Hooks().clear(); }

engine::GameObject& BuildGameScene(const MapTableRow& map) {
    // The hub: the view updater first (the controller takes it at its creation), the runner,
    // the local debug runner (disabled: the test helper enables it outside a real match).
    engine::GameObject& hub = engine::GameObject::Create("IngameController");
    hub.AddComponent<lockstepview::EntityViewUpdater>();
    hub.AddComponent<lockstepview::DefaultRunner>();
    auto& debug = hub.AddComponent<lockstepview::LocalDebugRunner>();
    debug.SetEnabled(false);
    SetUpDebugRunner(debug, map);

    // The scene's 3D UI root and the danger zone's last-phase objects.
    engine::GameObject::Create("ThreeDUIRoot").AddComponent<ThreeDUIRoot>();
    engine::GameObject& lastGroup = engine::GameObject::Create("DangerZoneLastMaskGroup");
    engine::GameObject& lastMask = Child(lastGroup, "DangerZoneLastMask");
    engine::GameObject& last = Child(lastGroup, "DangerZoneLast");
    lastGroup.SetActive(false);

    auto& controller = hub.AddComponent<IngameController>();
    controller.DangerZoneLastMaskGroup = &lastGroup;
    controller.DangerZoneLastMask = &lastMask.GetTransform();
    controller.DangerZoneLast = &last.GetTransform();
    hub.AddComponent<GameTestHelper>();

    // The camera after the controller (it subscribes to it when enabled), the music, the floor.
    BuildCamera();
    BuildMusic();
    BuildFloor(map);

    GameSceneContext context{hub, map};
    for (const GameSceneHook& hook : std::vector<GameSceneHook>(Hooks())) hook(context);
    return hub;
}

std::vector<std::string> RegisterGameScenes(const std::string& contentDir) {
    std::vector<std::string> names;
    // The hellfire of the danger zone's late phases: embers over the ring (the controller sets
    // its radius and rate and plays it).
    engine::RegisterPrefab("Prefabs/Effects/fx_common_hellfire_idle00", [](engine::GameObject& root) {
        auto& ps = root.AddComponent<engine::ParticleSystem>();
        ps.playOnAwake = false;
        ps.looping = true;
        ps.startLifetime = 1.2f;
        ps.startSpeed = 0.5f;
        ps.startSize = 0.6f;
        ps.startColor = engine::Color::FromBytes(255, 110, 30);
        ps.shape.type = engine::ParticleSystem::Shape::Type::Circle;
        ps.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
        root.AddComponent<engine::ParticleSystemRenderer>();
    });
    // Loaded again when the tables were cleared since (a test program that runs whole clears
    // them between tests), so a second registration finds the same map rows as the first.
    if (!contentDir.empty() && (!GameContent::Assets() || GameContent::Directory() != contentDir || !Tables::Map())) {
        std::string error;
        if (!GameContent::Load(contentDir, &error))
            rk::Log::Warning("{}{}", rk::Log::Prefix("GameScenes", "RegisterGameScenes"), error);
    }
    engine::SortingLayers::Add("Ground", -10);
    engine::SortingLayers::Add("Units", 10);
    const auto& maps = Tables::Map();
    if (!maps) return names;
    for (const MapTableRow& row : maps->Rows()) {
        if (row.SceneName.empty()) continue;
        std::string name = "Scenes/" + row.SceneName;
        // Several maps may share a scene (the custom rooms' maps): the first row builds it.
        if (std::find(names.begin(), names.end(), name) != names.end()) continue;
        const std::int32_t id = row.ID;
        engine::RegisterScene(name, [id](engine::Scene) {
            const auto& table = Tables::Map();
            const MapTableRow* map = table ? (*table)[id] : nullptr;
            if (!map) {
                rk::Log::Error("{}Map row {} is gone", rk::Log::Prefix("GameScenes", "Build"), id);
                return;
            }
            BuildGameScene(*map);
        });
        names.push_back(std::move(name));
    }
    return names;
}
