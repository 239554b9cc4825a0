/*
 * Assembles the world objects' prefabs in code instead of loading them: small helpers make
 * pictures, materials and animators, and builder lambdas combine them into view templates and
 * models stored under their paths. The view templates mostly hold the entity view, the behaviour
 * component and empty anchor objects, while the models registered separately carry the pictures.
 * RegisterWorldObjectPrefabs registers everything and installs the scene hook a single time. The
 * hook registers the views and models again, which RegisterOnce turns into a no-op for known
 * paths, then adds the announcer and one signal light per railway station.
 */
#include "client/Game/Views/WorldObjectPrefabs.h"

#include "client/Game/Effect/AreaOfEffectIndicator.h"
#include "client/Game/Projectile/ProjectilePrefabs.h"
#include "client/Game/SubObject/SubObjectPrefabs.h"
#include "client/Game/Views/Killmarker.h"

#include <set>
#include <vector>

#include "client/Common/MaterialController.h"
#include "client/Game/Character.h"
#include "client/Game/Effect/Effect.h"
#include "client/Game/GameContent.h"
#include "client/Game/MapObject/SignalLight.h"
#include "client/Game/Views/ActiveOnGameStart.h"
#include "client/Game/Views/AirDropViews.h"
#include "client/Game/Views/EventsListener.h"
#include "client/Game/Views/GrimoireViews.h"
#include "client/Game/Views/ItemViews.h"
#include "client/Game/Views/Killmarker.h"
#include "client/Game/Views/TrainViews.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/base/Format.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GroundTrigger.h"
#include "platform/engine/Resources.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/lockstepview/EntityView.h"
#include "sim/model/SimAssets.h"

namespace {

constexpr const char* kViews = "Prefabs/Views/";

// The set remembers each path for the life of the process, so the first builder given for a path
// wins and a later one for the same path is dropped. This is what lets RegisterViews and
// RegisterModels run again for every match scene.
void RegisterOnce(const std::string& path, engine::PrefabBuilder builder) {
    static std::set<std::string> done;
    if (done.insert(path).second) engine::RegisterPrefab(path, std::move(builder));
}

// The sprite comes from the shared cache, so a pivot set here is seen by everyone using that
// picture. Only a sprite without a sheet and with a pivot of exactly (0, 0) is centred: 128 by 64
// becomes (64, 32), and the next call finds a non-zero pivot and leaves it alone. A null sprite is
// returned as it is.
std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
    std::shared_ptr<engine::Sprite> sprite = InstancePool::GetCachedResource<engine::Sprite>(path);
    if (sprite && !sprite->sheet && sprite->pivot.x == 0 && sprite->pivot.y == 0)
        sprite->pivot = {static_cast<float>(sprite->width) / 2, static_cast<float>(sprite->height) / 2};
    return sprite;
}

// Every call makes a new material, so a caller may change the result without touching other
// renderers. MarkerUnder's "_Arc1" and the explosion's orange "_Color" rely on this. "_Flash"
// starts clear so that the picture shows its plain tint.
std::shared_ptr<engine::Material> Tinted(const std::string& name, engine::Color color = engine::Color::White()) {
    auto m = std::make_shared<engine::Material>("Sprites/Default");
    m->name = name;
    m->SetColor("_Color", color);
    m->SetColor("_Flash", engine::Color::Clear());
    return m;
}

// A picture lying on the ground under parent, seen from above.
engine::SpriteRenderer& Flat(engine::GameObject& parent, const std::string& name, const std::string& picture, float size, int order) {
    // The picture sits on a child of its own, so its turn and scale do not reach the parent or the
    // parent's other children. Ninety degrees about X lays the upright sprite on the ground plane.
    engine::GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalEulerAngles({90, 0, 0});
    o.GetTransform().SetLocalScale({size, size, size});
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = Picture(picture);
    sprite.SetSharedMaterial(Tinted(name));
    // With these pictures flat on the same ground, the sorting order decides which one covers
    // another: the gauge (4) lies under a marker's outline (5), which lies under its icon (6).
    sprite.sortingOrder = order;
    return sprite;
}

// The controller has one layer with a single "Idle" state and no transitions. Its purpose is to
// declare the parameters by name, so that the views find the triggers and bools they set.
std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name, std::vector<std::string> triggers,
                                                             std::vector<std::string> bools = {}) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = name;
    for (const std::string& t : triggers) c->parameters.push_back({t, engine::AnimatorParameter::Type::Trigger});
    for (const std::string& b : bools) c->parameters.push_back({b, engine::AnimatorParameter::Type::Bool});
    engine::AnimatorLayer base;
    base.name = "Base Layer";
    base.states.push_back({"Idle", 1, 1, true});
    c->layers.push_back(std::move(base));
    return c;
}

// A model: its picture, a MaterialController-ready "_Color" material, and an animator. An
// upright model keeps its picture unturned (its text readable) whatever the entity's rotation.
void Model(const std::string& path, float size, std::vector<std::string> triggers, bool upright = true) {
    // The builder is kept after Model returns, so it captures its values by copy; capturing by
    // reference would leave it reading dead arguments.
    RegisterOnce(path, [path, size, triggers, upright](engine::GameObject& root) {
        // A model without triggers gets no animator at all, as with the items and the train
        // containers, so code working on such a model must expect none.
        if (!triggers.empty()) root.AddComponent<engine::Animator>().SetController(Controller(path, triggers));
        engine::SpriteRenderer& picture = Flat(root, "Picture", StandInPicturePath(path), size, 8);  // under the units (10)
        // The component goes on the picture child, not on the root, so the root still turns with
        // its entity and only the picture is held straight.
        if (upright) picture.GetGameObject().AddComponent<UprightPicture>();
    });
}

// Links the character to the empty object its model goes under. The child is returned so that the
// caller can add to it, as ItemCrate does with its MaterialController.
engine::GameObject& ModelRoot(engine::GameObject& root, Character& character) {
    engine::GameObject& model = root.CreateChild("Model");
    character.PrefabRoot = &model;
    return model;
}

// Gives each view template the same binding and transform settings. The view is returned so that a
// template can change one of them, as Item does with ReuseObject.
lockstepview::EntityView& ViewOn(engine::GameObject& root) {
    auto& view = root.AddComponent<lockstepview::EntityView>();
    view.BindBehaviour = lockstepview::EntityViewBindBehaviour::NonVerified;
    view.FollowTransform = true;
    return view;
}

// Everything hangs under one "Marker" child, so switching off Root hides the outline, the icon and
// whatever a caller adds there later. The icon is half the outline's size, 1.2 for a marker of
// 2.4. With an empty icon path, Icon keeps its default value.
GroundMarker MarkerUnder(engine::GameObject& root, const std::string& outline, const std::string& icon, float size) {
    GroundMarker m;
    engine::GameObject& marker = root.CreateChild("Marker");
    m.Root = &marker;
    m.Outline = &Flat(marker, "Outline", outline, size, 5);
    m.Outline->SetSharedMaterial(Tinted("Outline"));
    m.Outline->SharedMaterial()->SetFloat("_Arc1", 360);
    if (!icon.empty()) m.Icon = &Flat(marker, "Icon", icon, size * 0.5f, 6);
    return m;
}

void RegisterModels() {
    // Grades 1 to 4 each have their own path, for example "Prefabs/Item/Shield3.prefab", whose
    // picture is "Prefabs/Item/Shield3.png".
    for (int g = 1; g <= 4; ++g) {
        Model(rk::net::Format("Prefabs/Item/RobotPower{0}.prefab", g), 0.8f, {});
        Model(rk::net::Format("Prefabs/Item/Shield{0}.prefab", g), 0.8f, {});
        Model(rk::net::Format("Prefabs/Item/PlayerSkillPoint{0}.prefab", g), 0.8f, {});
    }
    for (const char* name : {"HealKit", "SpeedUp", "PlayerSearch", "Grimoire"}) Model(rk::net::Format("Prefabs/Item/{0}.prefab", name), 0.8f, {});
    Model("Prefabs/Item/Crate_Wood.prefab", 1.6f, {"Destroy", "Restore"});
    Model(AirDropBox::kBoxPath, 1.8f, {"Open"});
    // Passing false for upright leaves the flat car's picture, and the containers' below, turning
    // with the train.
    Model("Prefabs/Trains/TrainContainerVehicle_01.prefab", 2.6f, {"ContainerAppear", "ContainerDisappear"}, false);
    for (int grade = 1; grade <= 3; ++grade) Model(Train::ContainerPath(grade), 1.8f, {}, false);
    // The locomotive is registered by hand because it needs more than Model gives: the
    // "Train_Head" child with its ground collider. Its picture is sorted at 9, above the cars and
    // containers at 8 and still below the units at 10.
    RegisterOnce(Train::ModelPath(true), [](engine::GameObject& root) {
        root.AddComponent<engine::Animator>().SetController(Controller("Train", {"ContainerAppear", "ContainerDisappear"}));
        Flat(root, "Picture", "Prefabs/Trains/Train_01.png", 2.8f, 9);
        engine::GameObject& head = root.CreateChild("Train_Head");
        head.AddComponent<engine::GroundCollider>().Radius = 1.2f;
    });
    RegisterOnce("KillMarkers/KillMarker/Sword.prefab", [](engine::GameObject& root) {
        root.AddComponent<engine::Animator>().SetController(Controller("KillMarker", {"ForceInit"}));
        engine::GameObject& bone = root.CreateChild("root_jnt");
        engine::GameObject& mesh = root.CreateChild("Sword_geo");
        // The quad is turned like the pictures, so that it lies on the ground.
        mesh.GetTransform().SetLocalEulerAngles({90, 0, 0});
        auto& skinned = mesh.AddComponent<engine::SkinnedMeshRenderer>();
        skinned.sharedMesh = engine::Mesh::Quad(1, 1);
        skinned.rootBone = &bone;
        auto body = Tinted("Sword_Body");
        auto thumbnail = Tinted("Sword_Thumbnail");
        thumbnail->SetTexture("_MainTex", Picture("KillMarkers/KillMarker/Sword.png"));
        // The order of the list matters to code that picks a material by index: the body comes
        // first, the thumbnail with the sword's picture second.
        skinned.sharedMaterials = {body, thumbnail};
        Flat(root, "Picture", "KillMarkers/KillMarker/Sword.png", 0.9f, 8);
    });
    RegisterOnce(Train::kExplosion, [](engine::GameObject& root) {
        root.AddComponent<Effect>();
        Flat(root, "Flash", "Art/Fx/Dot.png", 2.0f, 20).SharedMaterial()->SetColor("_Color", {1, 0.6f, 0.2f, 0.7f});
        auto& ps = root.CreateChild("Debris").AddComponent<engine::ParticleSystem>();
        ps.duration = 1;
        ps.looping = false;
        // With no steady emission the debris comes from the burst alone. A particle lives 0.6 s,
        // within the system's duration of 1 s, and the effect does not loop.
        ps.emissionRate = 0;
        ps.bursts.push_back({0, 24});
        ps.startLifetime = 0.6f;
        ps.startSpeed = 3;
        ps.startSize = 0.3f;
        ps.startColor = {0.7f, 0.5f, 0.3f, 1};
        ps.GetGameObject().AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(Tinted("Debris"));
    });
    RegisterOnce("Prefabs/MapObject/SignalLight.prefab", [](engine::GameObject& root) {
        auto& animator = root.AddComponent<engine::Animator>();
        animator.SetController(Controller("SignalLight", {}, {"On"}));
        auto& audio = root.AddComponent<engine::AudioSource>();
        audio.clip = InstancePool::GetCachedResource<engine::AudioClip>("Audios/Game/sfx_railroad_crossing_1.ogg");
        audio.loop = true;
        // The looping crossing sound must not start by itself when the light is created; it stays
        // silent until something plays it.
        audio.playOnAwake = false;
        root.AddComponent<engine::GroundTrigger>().Radius = 3;
        auto& light = root.AddComponent<SignalLight>();
        // The light is handed components of its own root, so these links stay valid as long as the
        // object itself.
        light.Animator = &animator;
        light.AudioSource = &audio;
        engine::SpriteRenderer& lamp = Flat(root, "Lamp", "Prefabs/MapObject/SignalLight.png", 0.6f, 4);
        root.AddComponent<ActiveOnGameStart>().SpriteRenderer = &lamp;
    });
}

void RegisterViews() {
    RegisterOnce(std::string(kViews) + "Killmarker", [](engine::GameObject& root) {
        ViewOn(root);
        root.AddComponent<Killmarker>().PrefabRoot = &root.CreateChild("Model");
    });
    RegisterOnce(std::string(kViews) + "Item", [](engine::GameObject& root) {
        // Item is the one template here that turns on ReuseObject, so its component has to cope
        // with an object that has already served another entity.
        ViewOn(root).ReuseObject = true;
        root.AddComponent<Item>().PickAudioClip = InstancePool::GetCachedResource<engine::AudioClip>("Audios/Game/sfx_getItem_1.ogg");
    });
    RegisterOnce(std::string(kViews) + "ItemCrate", [](engine::GameObject& root) {
        ViewOn(root);
        auto& character = root.AddComponent<Character>();
        // The character must exist before ModelRoot is called, since ModelRoot writes the new
        // child into its PrefabRoot.
        ModelRoot(root, character).AddComponent<MaterialController>();
        root.AddComponent<ItemCrate>();
    });
    RegisterOnce(std::string(kViews) + "AirDropBox", [](engine::GameObject& root) {
        ViewOn(root);
        auto& character = root.AddComponent<Character>();
        ModelRoot(root, character);
        auto& box = root.AddComponent<AirDropBox>();
        box.AirDropBoxMarker = MarkerUnder(root, "Prefabs/AirDrop/AirDropMarker.png", "Art/Fx/Dot.png", 2.4f);
        // The gauge is a child of the marker, so it is shown and hidden with it. At 2.0 against
        // 2.4 and sorted one step lower, it lies inside and beneath the outline.
        box.GaugeRenderer = &Flat(*box.AirDropBoxMarker.Root.Get(), "Gauge", "Prefabs/AirDrop/AirDropGauge.png", 2.0f, 4);
        engine::GameObject& waiting = root.CreateChild("AirDropWaitingEffect");
        auto& ps = waiting.AddComponent<engine::ParticleSystem>();
        ps.emissionRate = 8;
        ps.startLifetime = 0.8f;
        ps.startSpeed = 1;
        ps.startSize = 0.3f;
        ps.startColor = {0.4f, 0.7f, 1, 0.8f};
        waiting.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(Tinted("Waiting"));
        // The effect starts switched off, so no particles appear until the object is activated.
        waiting.SetActive(false);
        box.AirDropWaitingEffect = &waiting;
    });
    RegisterOnce(std::string(kViews) + "GrimoireSpawnIndicator", [](engine::GameObject& root) {
        ViewOn(root);
        auto& indicator = root.AddComponent<GrimoireSpawnIndicator>();
        indicator.SpawnIndicatorMarker = MarkerUnder(root, "Prefabs/Grimoire/SpawnIndicator.png", "Prefabs/Item/Grimoire.png", 2.4f);
        // This marker has no separate gauge picture: the outline doubles as the gauge, so whatever
        // is done to one shows on the other.
        indicator.GaugeRenderer = indicator.SpawnIndicatorMarker.Outline;
    });
    RegisterOnce(std::string(kViews) + "GrimoireTransferZone", [](engine::GameObject& root) {
        ViewOn(root);
        auto& zone = root.AddComponent<GrimoireTransferZone>();
        zone.Animator = &root.AddComponent<engine::Animator>();
        zone.Animator->SetController(Controller("GrimoireTransferZone", {}, {"IsTransferComplete"}));
        engine::GameObject& main = root.CreateChild("Main");
        zone.MainObject = &main;
        // Both fields name the same object, so hiding the maximum range also hides the outline and
        // the indicators beneath it.
        zone.MaximumRange = &main;
        // The scale is a diameter, hence twice the zone's radius.
        Flat(main, "Outline", "Prefabs/Grimoire/TransferZone.png", 2 * GrimoireTransferZone::radius, 3);
        engine::GameObject& indicators = main.CreateChild("Indicators");
        zone.IndicatorObjectGroup = &indicators;
        engine::GameObject& fill = indicators.CreateChild("Fill");
        // The filter is created without a mesh; the fill has nothing to draw until one is
        // assigned.
        zone.MeshFilter = &fill.AddComponent<engine::MeshFilter>();
        fill.AddComponent<engine::MeshRenderer>().SetSharedMaterial(Tinted("Fill", {0.6f, 0.3f, 0.8f, 0.5f}));
        engine::GameObject& effects = root.CreateChild("Effects");
        zone.EffectGroup = &effects;
        // Each pair joins the address of a zone field to the name of its effect, so the loop's
        // last statement stores the new object straight into that field. Another effect needs only
        // one more pair.
        for (auto [slot, name] : {std::pair{&zone.AppearEffect, "Appear"}, std::pair{&zone.SendEffect, "Send"}, std::pair{&zone.DisappearEffect, "Disappear"}}) {
            engine::GameObject& fx = effects.CreateChild(name);
            auto& ps = fx.AddComponent<engine::ParticleSystem>();
            ps.emissionRate = 10;
            ps.startLifetime = 0.7f;
            ps.startSpeed = 2;
            ps.startSize = 0.3f;
            ps.startColor = {0.7f, 0.4f, 1, 0.8f};
            fx.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(Tinted(name));
            // All three effects start inactive and wait for the zone to show them.
            fx.SetActive(false);
            *slot = &fx;
        }
    });
    RegisterOnce(std::string(kViews) + "Train", [](engine::GameObject& root) {
        ViewOn(root);
        auto& train = root.AddComponent<Train>();
        train.HellywoodMaterial = Tinted("Train_Hellywood", {1, 0.85f, 0.7f, 1});
        train.WildWasteMaterial = Tinted("Train_WildWaste", {0.85f, 0.75f, 0.6f, 1});
    });
}

}  // namespace

void UprightPicture::Straighten() {
    // Built once: every picture stands up the same way, each frame.
    static const engine::Quaternion upright = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
    // This sets the world rotation, not the local one, which cancels any turn of the parents. It
    // has to be repeated because a parent that turns later carries the picture with it.
    GetTransform().SetRotation(upright);
}

std::string StandInPicturePath(const std::string& prefabPath) {
    constexpr std::string_view suffix = ".prefab";
    // The length is checked first because the subtraction is unsigned and would wrap round for a
    // path shorter than the suffix. "Prefabs/Item/Shield2.prefab" gives
    // "Prefabs/Item/Shield2.png", while a path without the suffix, such as "A/B", gives "A/B.png".
    if (prefabPath.size() >= suffix.size() && prefabPath.compare(prefabPath.size() - suffix.size(), suffix.size(), suffix) == 0)
        return prefabPath.substr(0, prefabPath.size() - suffix.size()) + ".png";
    return prefabPath + ".png";
}

void WorldObjectSceneHook(GameSceneContext& scene) {
    RegisterViews();
    RegisterModels();
    // The announcer is added before the early returns below, so a match without assets or without
    // a railway still has one. An existing listener is reused, not doubled.
    scene.Root.GetOrAddComponent<EventsListener>();
    const lockstep::AssetDatabase* assets = GameContent::Assets();
    if (assets == nullptr) return;
    const auto* railway = assets->Get<Sim::RailwayPositionSpec>(Sim::Paths::Map(scene.Map.SceneName) + std::string(Sim::Paths::RailwayPositionSuffix));
    if (railway == nullptr) return;
    engine::GameObject& group = scene.Root.CreateChild("MapObjects");
    int n = 0;
    for (const auto& point : railway->PositionDatas) {
        if (point.Type != Sim::RailwayPositionSpec_PositionType::Station) continue;
        // A light that cannot be fetched is skipped without using up a number, so the names run on
        // without gaps from SignalLight_0.
        engine::GameObject* light = InstancePool::FetchUnmanaged("Prefabs/MapObject/SignalLight.prefab", &group);
        if (light == nullptr) continue;
        light->SetName(rk::net::Format("SignalLight_{0}", n++));
        // The simulation's plane is X and Y, the scene's ground is X and Z: the point's Y becomes
        // Z, and the height is 0.
        light->GetTransform().SetPosition({lockstepview::ToDisplayFloat(point.Position.X), 0,  // display-float
                                           lockstepview::ToDisplayFloat(point.Position.Y)});  // display-float
    }
}

void RegisterWorldObjectPrefabs() {
    RegisterProjectilePrefabs();
    RegisterSubObjectPrefabs();
    RegisterViews();
    RegisterModels();
    // The compensator is added only when the effect has none, so passing the same effect twice
    // does not stack two of them.
    Killmarker::AddGravityCompensator = [](engine::GameObject& effect) {
        if (!effect.GetComponent<EffectGravityCompensator>()) effect.AddComponent<EffectGravityCompensator>();
    };
    // The registrations above may be repeated, but the hook may not: added twice, it would create
    // a second "MapObjects" group and a second set of lights in each match scene.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    AddGameSceneHook(WorldObjectSceneHook);
}
