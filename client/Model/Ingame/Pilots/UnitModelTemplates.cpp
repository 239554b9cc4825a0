/*
 * Builds the prefab templates of the match units in code and files them under resource paths;
 * nothing is instantiated here except the templates themselves. A scene hook runs Register, which
 * walks the skin rows, turns each unit id into a robot or pilot type and stores a builder lambda
 * that runs later, when its prefab is built. A builder puts an animator, a model component, a flat
 * token picture and named joints on a root object. UnitStandInDrawing then reads the animator each
 * late update and shows its state through the token's scale and colour. The tables must be loaded
 * before the hook runs, because without skin rows no unit template is registered.
 */
#include "client/Model/Ingame/Pilots/UnitModelTemplates.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "client/Common/LifetimeComponents.h"
#include "client/Common/MaterialController.h"
#include "client/Game/Effect/Effect.h"
#include "client/Game/GameScenes.h"
#include "client/Game/UnitViewSetters.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_BlackKnight.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_DarkElf.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Dokkaebi.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Dragonian.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Dryad.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Frank.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Gangsi.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Goth.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Hook.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Humanoid.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Kumiho.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Kunoichi.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_MadDoc.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Mafia.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Medusa.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Minotaur.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Mummy.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Ninja.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Radozozi.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Reaper.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_RockStar.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Saja.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Seth.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Siren.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_SnowQueen.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Succubus.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Vampire.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Werewolf.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Witch.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Zazivurov.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Cannoneer.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Defender.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Guardian.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_J3FF.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Marine.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Medic.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_RapidFire.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Sharpshooter.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Speedster.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Stealth.h"
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "tables/ResourcePath.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using P = engine::AnimatorParameter::Type;
using Mode = engine::AnimatorCondition::Mode;

// Used both for the pilot token's first scale and for its drawing's BaseScale. The two must agree,
// or the token changes size at the first late update.
constexpr float PilotTokenSize = 0.75f;

// The first builder given for a path wins. When two skin rows name the same prefab, the second
// insert returns false and its builder is dropped, even if it captured another unit type. The set
// lives as long as the process, so repeated Register calls add only new paths.
void RegisterOnce(const std::string& path, engine::PrefabBuilder builder) {
    static std::set<std::string> done;
    if (done.insert(path).second) engine::RegisterPrefab(path, std::move(builder));
}

// With the default mode the condition holds while a bool is true or a trigger is set; Mode::IfNot
// asks for a bool that is false.
engine::AnimatorCondition If(const char* p, Mode m = Mode::If) { return {m, p, 0}; }

// A picture centred on its object (the art tool's pictures carry no pivot).
std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
    // The pivot is written into the sprite object itself, so everyone holding that sprite sees it.
    // A 128 by 64 picture gets the pivot {64, 32}. Sprites cut from a sheet and sprites that
    // already have a pivot keep theirs, which also makes a second call on the same sprite
    // harmless. A null sprite is passed on to the caller.
    std::shared_ptr<engine::Sprite> sprite = InstancePool::GetCachedResource<engine::Sprite>(path);
    if (sprite && !sprite->sheet && sprite->pivot.x == 0 && sprite->pivot.y == 0)
        sprite->pivot = {static_cast<float>(sprite->width) / 2, static_cast<float>(sprite->height) / 2};
    return sprite;
}

// Each call makes a new material, so a caller may tint its own without touching others, as
// ParrotTemplate does. The clear _Flash starts the unit without a flash colour.
std::shared_ptr<engine::Material> UnitMaterial(const char* name) {
    auto m = std::make_shared<engine::Material>("Sprites/Default");
    m->name = name;
    m->SetColor("_Color", engine::Color::White());
    m->SetColor("_Flash", engine::Color::Clear());
    return m;
}

// A token picture lying on the ground (seen from above), size in its parent's units.
engine::SpriteRenderer& Token(engine::GameObject& parent, const std::string& picture, float size, int order, const char* material) {
    engine::GameObject& token = parent.CreateChild("Token");
    // A quarter turn about x lays the picture's xy plane onto the ground's xz plane, with its top
    // towards the parent's +z.
    token.GetTransform().SetLocalEulerAngles({90, 0, 0});
    // For robots and pilots this is only the starting scale: UnitStandInDrawing overwrites it from
    // its BaseScale, so both have to be given the same number.
    token.GetTransform().SetLocalScale({size, size, size});
    auto& sprite = token.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = Picture(picture);
    sprite.SetSharedMaterial(UnitMaterial(material));
    // The flat pictures overlap almost in one plane, so the order decides what covers what: range
    // ring 5, effect disc 8, sparks 9, robot 10, arrow 12, pilot 13, bomb and parrot 14, souls 15.
    // A new picture needs a number that fits this row.
    sprite.sortingOrder = order;
    return sprite;
}

std::shared_ptr<engine::Mesh> ArrowMesh() {
    // One mesh is built on the first call and shared by every robot's arrow, so a change made to
    // it through one robot would show on all of them.
    static const auto mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        m->name = "UpperBodyArrow";
        // The tip lies on local +y, which the Spine's quarter turn maps to the root's +z: at zero
        // turn the arrow points that way. The base starts 0.85 from the pivot, so the triangle
        // circles the centre when UpperBody_Jnt turns instead of spinning in place.
        m->vertices = {{0, 1.4f, 0}, {-0.32f, 0.85f, 0}, {0.32f, 0.85f, 0}};
        m->colors = {engine::Color::White(), engine::Color::White(), engine::Color::White()};
        m->uv = {{0.5f, 1}, {0, 0}, {1, 0}};
        m->triangles = {0, 1, 2};
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

std::string PicturePath(const char* folder, const std::string& prefabName) {
    std::string name = prefabName;
    // Table names may separate folders with backslashes, while resource paths use slashes: "A\B"
    // under "Character/Robot/" becomes "Character/Robot/A/B.png".
    std::replace(name.begin(), name.end(), '\\', '/');
    return std::string(folder) + name + ".png";
}

// ---- robots ----

void AddRobotModel(engine::GameObject& root, Sim::RobotType type) {
    // The type is cast from a unit id, so it may hold a value with no case here. Register lets
    // eleven ids through and ten have a class of their own; the rest get the plain base model and
    // still work as a unit.
    switch (type) {
        case Sim::RobotType::RapidFire: root.AddComponent<IngameRobotModel_RapidFire>(); break;
        case Sim::RobotType::Cannoneer: root.AddComponent<IngameRobotModel_Cannoneer>(); break;
        case Sim::RobotType::Guardian: root.AddComponent<IngameRobotModel_Guardian>(); break;
        case Sim::RobotType::Speedster: root.AddComponent<IngameRobotModel_Speedster>(); break;
        case Sim::RobotType::Marine: root.AddComponent<IngameRobotModel_Marine>(); break;
        case Sim::RobotType::Sharpshooter: root.AddComponent<IngameRobotModel_Sharpshooter>(); break;
        case Sim::RobotType::Defender: root.AddComponent<IngameRobotModel_Defender>(); break;
        case Sim::RobotType::Stealth: root.AddComponent<IngameRobotModel_Stealth>(); break;
        case Sim::RobotType::Medic: root.AddComponent<IngameRobotModel_Medic>(); break;
        case Sim::RobotType::J3FF: root.AddComponent<IngameRobotModel_J3FF>(); break;
        default: root.AddComponent<IngameRobotModel>(); break;
    }
}

void BuildRobot(engine::GameObject& root, Sim::RobotType type, const std::string& picture) {
    // This reference is used again further down, after more components were added to the same
    // root, so it relies on components keeping their address.
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(UnitModelTemplates::RobotController(type));
    AddRobotModel(root, type);
    // The size 2.0 is repeated as BaseScale below; change both together.
    engine::SpriteRenderer& token = Token(root, picture, 2.0f, 10, "Robot");
    // The upper body turns about its local z: its parent lays that axis along the vertical.
    engine::GameObject& spine = root.CreateChild("Spine");
    spine.GetTransform().SetLocalEulerAngles({90, 0, 0});
    engine::GameObject& upper = spine.CreateChild("UpperBody_Jnt");
    engine::GameObject& arrow = upper.CreateChild("Arrow");
    auto& arrowRenderer = arrow.AddComponent<engine::MeshRenderer>();
    arrowRenderer.mesh = ArrowMesh();
    arrowRenderer.SetSharedMaterial(UnitMaterial("Arrow"));
    arrowRenderer.sortingOrder = 12;
    engine::GameObject& seat = root.CreateChild("pilotSlot_jnt");
    // The cockpit behind the centre: the robot's own colour stays visible in its middle.
    seat.GetTransform().SetLocalPosition({0, 0.1f, -0.5f});
    // The two effect points mirror each other in x and sit on the +z side, where the arrow points
    // at zero turn.
    root.CreateChild("Fx_Dummy01").GetTransform().SetLocalPosition({0.6f, 0.2f, 0.6f});
    root.CreateChild("Fx_Dummy02").GetTransform().SetLocalPosition({-0.6f, 0.2f, 0.6f});
    auto& drawing = root.AddComponent<UnitStandInDrawing>();
    // Both references point inside this template. When the template is cloned,
    // UnitStandInDrawing::OnCloned redirects them to the clone's own animator and token; otherwise
    // every clone would draw on the template.
    drawing.Source = &animator;
    drawing.Token = &token;
    drawing.BaseScale = 2.0f;
    root.AddComponent<MaterialController>();
}

// ---- pilots ----

void AddPilotModel(engine::GameObject& root, Sim::PilotType type) {
    // Works as AddRobotModel does. All thirty ids that Register accepts for pilots can have a
    // class here; a value without a case falls back to the plain base model.
    switch (type) {
        case Sim::PilotType::Medusa: root.AddComponent<IngamePilotModel_Medusa>(); break;
        case Sim::PilotType::Frank: root.AddComponent<IngamePilotModel_Frank>(); break;
        case Sim::PilotType::Zazivurov: root.AddComponent<IngamePilotModel_Zazivurov>(); break;
        case Sim::PilotType::Vampire: root.AddComponent<IngamePilotModel_Vampire>(); break;
        case Sim::PilotType::Werewolf: root.AddComponent<IngamePilotModel_Werewolf>(); break;
        case Sim::PilotType::Succubus: root.AddComponent<IngamePilotModel_Succubus>(); break;
        case Sim::PilotType::Hook: root.AddComponent<IngamePilotModel_Hook>(); break;
        case Sim::PilotType::Mummy: root.AddComponent<IngamePilotModel_Mummy>(); break;
        case Sim::PilotType::Seth: root.AddComponent<IngamePilotModel_Seth>(); break;
        case Sim::PilotType::Minotaur: root.AddComponent<IngamePilotModel_Minotaur>(); break;
        case Sim::PilotType::Reaper: root.AddComponent<IngamePilotModel_Reaper>(); break;
        case Sim::PilotType::Gangsi: root.AddComponent<IngamePilotModel_Gangsi>(); break;
        case Sim::PilotType::Mafia: root.AddComponent<IngamePilotModel_Mafia>(); break;
        case Sim::PilotType::Witch: root.AddComponent<IngamePilotModel_Witch>(); break;
        case Sim::PilotType::Kumiho: root.AddComponent<IngamePilotModel_Kumiho>(); break;
        case Sim::PilotType::Saja: root.AddComponent<IngamePilotModel_Saja>(); break;
        case Sim::PilotType::Ninja: root.AddComponent<IngamePilotModel_Ninja>(); break;
        case Sim::PilotType::Kunoichi: root.AddComponent<IngamePilotModel_Kunoichi>(); break;
        case Sim::PilotType::Humanoid: root.AddComponent<IngamePilotModel_Humanoid>(); break;
        case Sim::PilotType::Dragonian: root.AddComponent<IngamePilotModel_Dragonian>(); break;
        case Sim::PilotType::RockStar: root.AddComponent<IngamePilotModel_RockStar>(); break;
        case Sim::PilotType::SnowQueen: root.AddComponent<IngamePilotModel_SnowQueen>(); break;
        case Sim::PilotType::Siren: root.AddComponent<IngamePilotModel_Siren>(); break;
        case Sim::PilotType::Dryad: root.AddComponent<IngamePilotModel_Dryad>(); break;
        case Sim::PilotType::DarkElf: root.AddComponent<IngamePilotModel_DarkElf>(); break;
        case Sim::PilotType::MadDoc: root.AddComponent<IngamePilotModel_MadDoc>(); break;
        case Sim::PilotType::Goth: root.AddComponent<IngamePilotModel_Goth>(); break;
        case Sim::PilotType::Dokkaebi: root.AddComponent<IngamePilotModel_Dokkaebi>(); break;
        case Sim::PilotType::BlackKnight: root.AddComponent<IngamePilotModel_BlackKnight>(); break;
        case Sim::PilotType::Radozozi: root.AddComponent<IngamePilotModel_Radozozi>(); break;
        default: root.AddComponent<IngamePilotModel>(); break;
    }
}

// Hook's parrot: a small free token that chases the pilot.
engine::GameObject& ParrotTemplate() {
    // The handle yields null before the first call and once the template is gone, and then a new
    // template is made in the current engine. Until that happens all Hook pilots share this one.
    static engine::Ref<engine::GameObject> parrot;
    if (engine::GameObject* p = parrot.Get()) return *p;
    engine::GameObject& t = engine::Engine::Current().CreateTemplate("Parrot");
    engine::GameObject& token = t.CreateChild("Token");
    token.GetTransform().SetLocalEulerAngles({90, 0, 0});
    token.GetTransform().SetLocalScale({0.35f, 0.35f, 0.35f});
    auto& sprite = token.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = Picture("Art/Fx/Dot.png");
    auto m = UnitMaterial("Parrot");
    // The green sits in the parrot's own material. There is no UnitStandInDrawing on this
    // template, so nothing here rewrites its colour or its 0.35 scale.
    m->SetColor("_Color", {0.2f, 0.85f, 0.3f, 1});
    sprite.SetSharedMaterial(m);
    sprite.sortingOrder = 14;
    parrot = &t;
    return t;
}

void BuildPilot(engine::GameObject& root, Sim::PilotType type, const std::string& picture) {
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(UnitModelTemplates::PilotController());
    auto& setter = root.AddComponent<PilotAnimatorSetter2>();
    // One entry per robot the pilot can sit in. All ten share the same normal controller object;
    // only Speedster's entry carries a second controller for its transformed form, and the others
    // hold null there. A new robot type needs an entry in this list as well.
    for (const Sim::RobotType robot : {Sim::RobotType::RapidFire, Sim::RobotType::Cannoneer, Sim::RobotType::Guardian, Sim::RobotType::Speedster,
                                       Sim::RobotType::Marine, Sim::RobotType::Sharpshooter, Sim::RobotType::Defender, Sim::RobotType::Stealth,
                                       Sim::RobotType::Medic, Sim::RobotType::J3FF})
        setter.PilotAnimatorDatas.push_back({robot, UnitModelTemplates::PilotController(),
                                             robot == Sim::RobotType::Speedster ? UnitModelTemplates::PilotController(true) : nullptr});
    AddPilotModel(root, type);
    // This has to follow AddPilotModel, which adds the component looked up here. The parrot is a
    // separate template and not a child of the pilot, so it can move freely.
    if (type == Sim::PilotType::Hook)
        if (auto* hook = root.GetComponent<IngamePilotModel_Hook>()) hook->ParrotObject = &ParrotTemplate();
    engine::SpriteRenderer& token = Token(root, picture, PilotTokenSize, 13, "Pilot");
    // Every pilot gets this joint, 0.35 to the side of its centre, but only Zazivurov's carries
    // something to draw.
    engine::GameObject& weapon = root.CreateChild("weaponEquipped_geo");
    weapon.GetTransform().SetLocalPosition({0.35f, 0.05f, 0});
    if (type == Sim::PilotType::Zazivurov) {
        // The bomb in the hand: its main texture is swapped on power-up.
        weapon.GetTransform().SetLocalEulerAngles({90, 0, 0});
        auto& bomb = weapon.AddComponent<engine::MeshRenderer>();
        bomb.mesh = engine::Mesh::Quad(0.3f, 0.3f);
        bomb.SetSharedMaterial(UnitMaterial("Bomb"));
        bomb.sortingOrder = 14;
        // Both pictures are fetched while the prefab is built, so the swap during a match only
        // exchanges references.
        if (auto* z = root.GetComponent<IngamePilotModel_Zazivurov>()) {
            z->bombNormalTexture = Picture("Art/Fx/Dot.png");
            z->bombSuperTexture = Picture("Art/Fx/Spark.png");
        }
    }
    auto& drawing = root.AddComponent<UnitStandInDrawing>();
    drawing.Source = &animator;
    drawing.Token = &token;
    drawing.BaseScale = PilotTokenSize;
    root.AddComponent<MaterialController>();
}

// An effect stand-in of a disc and sparks in a colour.
engine::GameObject& EffectStandIn(engine::GameObject& root, engine::Color color, float size, float rate) {
    root.AddComponent<Effect>();
    // The disc takes its colour from its own material, while the sparks take theirs from the
    // particles' start colour. That is why two materials are made.
    engine::GameObject& disc = root.CreateChild("Disc");
    disc.GetTransform().SetLocalEulerAngles({90, 0, 0});
    disc.GetTransform().SetLocalScale({size, size, size});
    auto& sprite = disc.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = Picture("Art/Fx/Dot.png");
    auto m = std::make_shared<engine::Material>("Unlit/Additive");
    m->name = "UnitEffectDisc";
    m->SetColor("_Color", color);
    sprite.SetSharedMaterial(m);
    sprite.sortingOrder = 8;
    engine::GameObject& sparks = root.CreateChild("Sparks");
    auto& ps = sparks.AddComponent<engine::ParticleSystem>();
    // The rate and the lifetime together give the crowd: at 10 per second and 0.4 s each, about 4
    // sparks are alive at once, and at the footstep's 3 per second about one. At speed 0.6 a spark
    // travels 0.24 before it ends.
    ps.emissionRate = rate;
    ps.startLifetime = 0.4f;
    ps.startSpeed = 0.6f;
    ps.startSize = 0.15f;
    ps.startColor = color;
    ps.shape.type = engine::ParticleSystem::Shape::Type::Circle;
    // Half the disc's size, so that the sparks' circle grows with the disc: a size of 1.8 gives a
    // radius of 0.9.
    ps.shape.radius = size / 2;
    auto pm = std::make_shared<engine::Material>("Unlit/Additive");
    pm->name = "UnitEffectSparks";
    pm->SetTexture("_MainTex", Picture("Art/Fx/Spark.png"));
    auto& psr = sparks.AddComponent<engine::ParticleSystemRenderer>();
    psr.SetSharedMaterial(pm);
    psr.sortingOrder = 9;
    return disc;
}

// The effect templates the unit models need shaped: the footstep dust under every robot, the
// knock-down mark, and the two effects no code ends (they hide themselves after the row's Time).
void RegisterUnitEffects() {
    // Without the effect table there are no paths to register. Register still goes on to the
    // skins, and a later call fills these in.
    const auto& effects = Tables::Effect();
    if (!effects) return;
    struct Shape {
        const char* name;
        engine::Color color;
        float size, rate;
        bool endsItself;
    };
    for (const Shape& shape : {Shape{"Common_Footstep", {0.85f, 0.8f, 0.7f, 0.25f}, 0.9f, 3, false},
                               Shape{"Common_Knockdown_Idle", {0.6f, 0.6f, 0.65f, 0.5f}, 1.8f, 4, false},
                               Shape{"Reaper_Skill02_Idle", {0.6f, 0.2f, 0.8f, 0.5f}, 2.0f, 10, true},
                               Shape{"Succubus_Skill03_Begin", {1.0f, 0.3f, 0.6f, 0.5f}, 1.6f, 10, true}}) {
        // A shape whose row is missing or names no prefab is skipped, and the remaining shapes are
        // still handled.
        const EffectTableRow* row = effects->GetByName(shape.name);
        if (row == nullptr || row->PrefabName.empty()) continue;
        // The time is copied out because the builder runs later, when the row pointer may no
        // longer be valid if the table was loaded again.
        const float lifetime = row->Time;
        // Replaces the generic stand-in of the match views (registered before this hook runs).
        const std::string path = "Prefabs/Effects/" + row->PrefabName;
        // The path is already taken, so the old builder has to go first. RegisterOnce is not used
        // here: each Register call replaces these builders again, which also picks up a changed
        // Time.
        engine::PrefabRegistry::Global().Unregister(path);
        engine::RegisterPrefab(path, [shape, lifetime](engine::GameObject& root) {
            EffectStandIn(root, shape.color, shape.size, shape.rate);
            // With a Time of 0 or less the component is left out, so the effect stays until
            // something else ends it instead of hiding at once.
            if (shape.endsItself && lifetime > 0) root.AddComponent<AutoDisableWithLifetime>().Lifetime = lifetime;
        });
    }
}

void RegisterMemberTemplates() {
    RegisterOnce(std::string(IngamePilotModel_Saja::RotationPath), [](engine::GameObject& root) {
        root.AddComponent<Effect>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& soul = root.CreateChild("Soul" + std::to_string(i));
            // The step is a third of a full turn in radians, which spaces the souls evenly on a
            // circle of radius 1.3. Soul0 lands at x 1.3, z 0; Soul1 at about x -0.65, z 1.13;
            // Soul2 at about x -0.65, z -1.13.
            const float a = static_cast<float>(i) * 2.0943951f;
            soul.GetTransform().SetLocalPosition({1.3f * std::cos(a), 0.3f, 1.3f * std::sin(a)});
            engine::GameObject& idle = soul.CreateChild("Idle");
            Token(idle, "Art/Fx/Dot.png", 0.35f, 15, "SajaSoul");
            // Idle and End both start hidden, since a fresh ring has no souls yet. The Saja model
            // shows an Idle for each soul held and plays End when one is lost.
            idle.SetActive(false);
            engine::GameObject& end = soul.CreateChild("End");
            auto& ps = end.AddComponent<engine::ParticleSystem>();
            // The burst runs once, and its duration also counts for the model: the Saja test
            // expects End to be hidden again 0.6 s after a soul is lost.
            ps.duration = 0.5f;
            ps.looping = false;
            ps.startLifetime = 0.4f;
            ps.startSize = 0.3f;
            end.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(UnitMaterial("SajaSoulEnd"));
            end.SetActive(false);
        }
    });
    RegisterOnce(std::string(IngamePilotModel_Ninja::RangeIndicatorPath), [](engine::GameObject& root) {
        // Order 5 keeps the ring below the other pictures built here.
        auto& circle = Token(root, "Art/Fx/Ring.png", 2.0f, 5, "NinjaRange");
        (void)circle;
    });
}

}  // namespace

namespace UnitModelTemplates {

std::shared_ptr<const engine::AnimatorController> RobotController(Sim::RobotType type) {
    // Unlike PilotController this makes a new controller on every call, so it belongs in prefab
    // building and not in per-frame code.
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = std::string("Robot_") + std::string(rk::EnumName(type));
    for (const char* trigger : {"RobotSkill1", "RobotSkill2"}) c->parameters.push_back({trigger, P::Trigger});
    for (const char* b : {"IsWalking", "IsAttackAiming", "IsSkill2Aiming"}) c->parameters.push_back({b, P::Bool});
    // No transition reads this parameter. It is declared for UnitStandInDrawing, which greys the
    // token at the values 1 and 2.
    c->parameters.push_back({"KnockDownState", P::Int});
    // These parameters exist only on the robot types listed, so code that looks one up by name
    // must expect it to be absent on others.
    switch (type) {
        case Sim::RobotType::Marine: c->parameters.push_back({"IsInWater", P::Bool}); break;
        case Sim::RobotType::Defender: c->parameters.push_back({"GuardMode", P::Bool}); break;
        case Sim::RobotType::Sharpshooter:
            c->parameters.push_back({"RobotSkill2_Extra", P::Trigger});
            c->parameters.push_back({"IsAiming", P::Bool});
            c->parameters.push_back({"IsActiveSkill2", P::Bool});
            break;
        case Sim::RobotType::Stealth:
            c->parameters.push_back({"IsDiamondGrade", P::Bool});
            c->parameters.push_back({"IsFirstStrikeEnd", P::Bool});
            break;
        default: break;
    }
    engine::AnimatorLayer base{"Base Layer", {{"Idle", 1, 1, true}, {"Walk", 0.8f, 1, true}, {"RobotSkill1", 0.5f, 1, false}, {"RobotSkill2", 0.6f, 1, false}},
                               "Idle", {}, 1};
    base.transitions.push_back({"Idle", "Walk", {If("IsWalking")}, false, 1, 0.1f});
    base.transitions.push_back({"Walk", "Idle", {If("IsWalking", Mode::IfNot)}, false, 1, 0.1f});
    // Each skill state is entered by the trigger of the same name. It does not loop, and it blends
    // back to Idle without a condition when its run is over.
    for (const char* skill : {"RobotSkill1", "RobotSkill2"}) {
        base.transitions.push_back({"", skill, {If(skill)}});
        base.transitions.push_back({skill, "Idle", {}, true, 1, 0.1f});
    }
    // The two aims have no direct way between them: going from AttackAim to Skill2Aim passes
    // through Empty, after IsAttackAiming turns false. This layer must stay at index 1, where the
    // pilot sync looks for the aim states.
    engine::AnimatorLayer upper{"Upper Layer", {{"Empty", 1, 1, true}, {"AttackAim", 1, 1, true}, {"Skill2Aim", 1, 1, true}}, "Empty", {}, 1};
    upper.transitions.push_back({"Empty", "AttackAim", {If("IsAttackAiming")}});
    upper.transitions.push_back({"AttackAim", "Empty", {If("IsAttackAiming", Mode::IfNot)}});
    upper.transitions.push_back({"Empty", "Skill2Aim", {If("IsSkill2Aiming")}});
    upper.transitions.push_back({"Skill2Aim", "Empty", {If("IsSkill2Aiming", Mode::IfNot)}});
    c->layers = {base, upper};
    // Both extra layers start with weight 0, so they have no influence until their weight is
    // raised.
    if (type == Sim::RobotType::Speedster) {
        c->layers.push_back({"Transformed Base Layer", {{"Idle", 1, 1, true}}, "Idle", {}, 0});
        c->layers.push_back({"Transformed Upper Layer", {{"Empty", 1, 1, true}}, "Empty", {}, 0});
    }
    if (type == Sim::RobotType::Sharpshooter) {
        // This layer holds only an empty state, but it takes index 2 and so puts the next one at
        // index 3, where the pilot sync expects "AimingWalk". Removing it or changing the order
        // would break that match.
        c->layers.push_back({"Charge Layer", {{"Empty", 1, 1, true}}, "Empty", {}, 1});
        engine::AnimatorLayer aiming{"AimingWalk Layer", {{"Empty", 1, 1, true}, {"AimingWalk", 0.8f, 1, true}}, "Empty", {}, 1};
        aiming.transitions.push_back({"Empty", "AimingWalk", {If("IsAiming"), If("IsWalking")}});
        // Entering needs both bools at once, since the conditions of one transition must all hold.
        // Leaving takes two transitions so that either bool turning false is enough.
        aiming.transitions.push_back({"AimingWalk", "Empty", {If("IsAiming", Mode::IfNot)}});
        aiming.transitions.push_back({"AimingWalk", "Empty", {If("IsWalking", Mode::IfNot)}});
        c->layers.push_back(std::move(aiming));
    }
    return c;
}

std::shared_ptr<const engine::AnimatorController> PilotController(bool transformed) {
    static const auto make = [](bool t) {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = t ? "Pilot_Transformed" : "Pilot";
        // More is declared than the transitions use: only IsWalking, PilotSkill1, PilotSkill2 and
        // SkillCancel move this graph. The rest give the pilot models a parameter to write to,
        // such as ExtraAction1 or YSpeed.
        for (const char* trigger : {"RobotSkill1", "RobotSkill2", "RobotSkill2_Extra", "PilotSkill1", "PilotSkill2", "PilotSkill1_Enforced",
                                    "PilotSkill2_Enforced", "PilotSkill1_Pull", "PilotSkill2End", "ExtraAction1", "SkillCancel", "PassiveActive",
                                    "PassiveEnd"})
            c->parameters.push_back({trigger, P::Trigger});
        for (const char* b : {"IsWalking", "IsAiming1", "IsAiming2"}) c->parameters.push_back({b, P::Bool});
        for (const char* i : {"KnockDownState", "PilotSkill1Stack", "PilotSkill2Stack", "PilotSkill1Attack", "PilotSkill2_State"})
            c->parameters.push_back({i, P::Int});
        c->parameters.push_back({"YSpeed", P::Float});
        engine::AnimatorLayer base{"Base Layer",
                                   {{"Idle", 1, 1, true}, {"Walk", 0.8f, 1, true}, {"RobotAim1", 1, 1, true}, {"RobotAim1 Extra", 1, 1, true},
                                    {"RobotAim2", 1, 1, true}, {"PilotSkill1", 0.6f, 1, false}, {"PilotSkill2", 0.6f, 1, false}},
                                   "Idle", {}, 1};
        base.transitions.push_back({"Idle", "Walk", {If("IsWalking")}, false, 1, 0.1f});
        base.transitions.push_back({"Walk", "Idle", {If("IsWalking", Mode::IfNot)}, false, 1, 0.1f});
        // No transition leads into the aim states. The pilot model plays them directly when it
        // sees the robot aim, and they return to Idle by themselves once they are no longer played
        // anew.
        for (const char* aim : {"RobotAim1", "RobotAim1 Extra", "RobotAim2"}) base.transitions.push_back({aim, "Idle", {}, true, 1, 0.1f});
        for (const char* skill : {"PilotSkill1", "PilotSkill2"}) {
            base.transitions.push_back({"", skill, {If(skill)}});
            base.transitions.push_back({skill, "Idle", {}, true, 1, 0.1f});
            // A cancel leaves the skill at once, without waiting for the end of its 0.6 run as the
            // transition above does.
            base.transitions.push_back({skill, "Idle", {If("SkillCancel")}});
        }
        c->layers = {base};
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    };
    // Both controllers are built on the first call and then shared by all pilots, which is sound
    // because callers get them as const. They differ only in name, but being separate objects they
    // let UnitStandInDrawing notice a change of form by comparing pointers.
    static const auto normal = make(false);
    static const auto second = make(true);
    return transformed ? second : normal;
}

void Register() {
    // These two come before the skin check because they do not depend on the skin table.
    RegisterMemberTemplates();
    RegisterUnitEffects();
    const auto& skins = Tables::Skin();
    if (!skins) return;
    for (const SkinTableRow& skin : skins->Rows()) {
        if (skin.PrefabName_Ingame.empty()) continue;
        // The id is the enum's numeric value, so the range check has to come before the cast. An
        // id of 205 goes to the robots, 117 to the pilots, and 150 matches neither branch and is
        // ignored.
        if (skin.UnitId >= 201 && skin.UnitId <= 211) {
            const std::optional<std::string> path = rk::tables::ResourcePath("Character/Robot/", skin.PrefabName_Ingame, ".prefab");
            if (!path) continue;
            const auto type = static_cast<Sim::RobotType>(skin.UnitId);
            const std::string picture = PicturePath("Character/Robot/", skin.PrefabName_Ingame);
            // Type and picture are captured by value, because the builder runs after this loop and
            // must not refer to the skin row.
            RegisterOnce(*path, [type, picture](engine::GameObject& root) { BuildRobot(root, type, picture); });
        } else if (skin.UnitId >= 101 && skin.UnitId <= 130) {
            const std::optional<std::string> path = rk::tables::ResourcePath("Character/Pilot/", skin.PrefabName_Ingame, ".prefab");
            if (!path) continue;
            const auto type = static_cast<Sim::PilotType>(skin.UnitId);
            const std::string picture = PicturePath("Character/Pilot/", skin.PrefabName_Ingame);
            RegisterOnce(*path, [type, picture](engine::GameObject& root) { BuildPilot(root, type, picture); });
        }
    }
}

void RegisterUnitModelViews() {
    static bool registered = false;
    if (registered) return;
    // Set before the hook is added, so a second call cannot add a second hook.
    registered = true;
    // The hook runs again for each scene, so Register is called repeatedly. That costs little
    // thanks to RegisterOnce, and it lets a scene started after the tables arrive make up for one
    // that found none.
    AddGameSceneHook([](GameSceneContext&) {
        UnitModelKit::InstallScene();
        Register();
    });
}

}  // namespace UnitModelTemplates

// Reads the animator in the late update and writes to the token only when the result differs from
// what it last wrote. It does nothing when either reference is gone.
void UnitStandInDrawing::OnLateUpdate() {
    engine::Animator* animator = Source.Get();
    engine::SpriteRenderer* token = Token.Get();
    if (animator == nullptr || token == nullptr) return;
    // Names are resolved to indices once per controller and not every frame. A swapped controller,
    // such as the one for Speedster's second form, may order its parameters differently, so both
    // indices are found again.
    if (const auto& now = animator->Controller(); now != controller_) {
        controller_ = now;
        walking_ = animator->ParamIndex("IsWalking");
        knockDown_ = animator->ParamIndex("KnockDownState");
    }
    const bool walking = animator->GetBoolAt(walking_);
    // The phase grows by 9 radians per second, one bob in about 0.7 s, and wraps at a full turn so
    // that it stays small on long walks. Standing resets it to 0, which makes the sine 0 and the
    // scale exactly BaseScale.
    phase_ = walking ? std::fmod(phase_ + static_cast<float>(engine::Time::DeltaTime()) * 9.0f, 6.2831853f) : 0.0f;
    // The bob is 6 percent either way: a robot's 2.0 moves between 1.88 and 2.12, a pilot's 0.75
    // between 0.705 and 0.795.
    const float s = BaseScale * (1.0f + 0.06f * std::sin(phase_));
    const std::int32_t knocked = animator->GetIntegerAt(knockDown_);
    const bool grey = knocked == 1 || knocked == 2;
    // Only this component writes the token's scale and colour: a standing unit's frame leaves
    // them (and the token's transform) untouched.
    if (token == shownOn_ && s == shownScale_ && grey == shownGrey_) return;
    shownOn_ = token;
    shownScale_ = s;
    shownGrey_ = grey;
    token->GetTransform().SetLocalScale({s, s, s});
    token->color = grey ? engine::Color{0.55f, 0.55f, 0.55f, 1} : engine::Color::White();
}
