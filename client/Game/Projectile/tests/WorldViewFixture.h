/*
 * Builds a small running game around a frame that the test writes by hand, then lets the test look
 * at the result. The constructor prepares process-wide services first, then the camera, templates,
 * hub and view updater, and the log sink last. A test creates entities with Player() or Make(),
 * calls Frames() so that their views appear and run, and inspects them with View(), Live(),
 * Playing() or AppendTree(). The hub, log sink and tables are global, so the destructor clears
 * them before the members they point to go away.
 */
#pragma once
// The world-view fixture: the match-view fixture's pieces (a hand-written frame shown through the
// real entity view updater, the effect and character controllers, the hub's answers) with
// prototypes for every projectile kind and sub-object type, every "Audios/..." path loading as a
// 1 s clip, a main camera over the origin (3D sounds are not culled) and the error log recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/Game/CharacterController.h"
#include "client/Game/EffectController.h"
#include "client/Game/HudInterfaces.h"
#include "client/Game/MatchViewHub.h"
#include "client/Game/MatchViewTemplates.h"
#include "client/Game/tests/GameViewFixture.h"
#include "client/Graphics/Rendering/MatchShaders.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/Camera.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/Events.h"
#include "tables/SkillTables.h"
#include "tables/SoundTables.h"
#include "tables/UnitTables.h"

namespace worldtest {

using viewtest::F;

// Appends printf-formatted text to a string (a view's look, compared as text).
struct TextOut {
    std::string& out;
    template <typename... V>
    void operator()(const char* fmt, V... values) const {
        // The buffer holds 199 characters and the terminator; snprintf cuts anything longer, so
        // one call should add one short piece. Values go straight to C varargs, which is why names
        // are passed as c_str().
        char buf[200];
        std::snprintf(buf, sizeof buf, fmt, values...);
        out += buf;
    }
};

// Appends an object tree, one line an object: its name, layer and active flag, below the root its
// local pose, then what `extra` adds of it (the root's world place is left out).
inline void AppendTree(std::string& out, const engine::GameObject& root,
                       const std::function<void(const TextOut&, const engine::GameObject&)>& extra = {}) {
    const TextOut add{out};
    // A std::function rather than auto, because the lambda has to call itself by name for the
    // children.
    const std::function<void(const engine::GameObject&, int)> tree = [&](const engine::GameObject& o, int depth) {
        const engine::Vector3 p = o.GetTransform().LocalPosition();
        const engine::Vector3 e = o.GetTransform().LocalEulerAngles();
        // The "%*s" prints an empty string padded to depth * 2, so a grandchild of the root (depth
        // 2) is indented by four spaces.
        add("\n%*s%s layer %d %s", depth * 2, "", o.Name().c_str(), o.Layer(), o.ActiveSelf() ? "on" : "off");
        // Adding 0.0f turns a negative zero into a plain zero; otherwise "-0.00" and "0.00" would
        // make two equal poses differ as text.
        if (depth > 0) add(" at %.2f %.2f %.2f turn %.1f %.1f %.1f", p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, e.x + 0.0f, e.y + 0.0f, e.z + 0.0f);
        if (extra) extra(add, o);
        for (std::size_t i = 0; i < o.ChildCount(); ++i) tree(*o.GetChild(i), depth + 1);
    };
    tree(root, 0);
}

class ClipProvider final : public engine::ResourceProvider {
public:
    // Just the first seven characters decide, in either capitalisation, and every other path gets
    // null. The clip takes the whole path as its name, so Playing() reports paths.
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        if (path.substr(0, 7) != "Audios/" && path.substr(0, 7) != "audios/") return nullptr;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = std::string(path);
        clip->length = 1.0;
        clip->channels = 1;
        clip->frequency = 22050;
        return clip;
    }
};

// Prototypes "Proto/<name>" naming "Prefabs/Views/<view>" with the given extra components.
inline lockstep::AssetDatabase& Prototypes() {
    // Built on first use and then shared by every test in the process, so tests must not change
    // it.
    static lockstep::AssetDatabase db = [] {
        struct P {
            const char* name;
            const char* view;
            const char* extra;
        };
        // Each `extra` is one or more JSON objects joined by commas, placed after the Transform2D
        // that every entry gets. The caltrop also carries a collider, because its view takes the
        // model's scale from the collider's radius.
        const P list[] = {
            {"Projectile", "Projectiles/Projectile", R"({"type": "Sim.Projectile"})"},
            {"CurveProjectile", "Projectiles/CurveProjectile", R"({"type": "Sim.Projectile"}, {"type": "Sim.CurveProjectile"})"},
            {"ClusterProjectile", "Projectiles/ClusterProjectile", R"({"type": "Sim.Projectile"}, {"type": "Sim.ClusterProjectile"})"},
            {"TurtleBomb", "Projectiles/TurtleBomb", R"({"type": "Sim.Projectile"}, {"type": "Sim.TurtleBomb"})"},
            {"BounceBomb", "Projectiles/BounceBomb", R"({"type": "Sim.Projectile"}, {"type": "Sim.BounceBomb"})"},
            {"VampireBoomerang", "Projectiles/VampireBoomerang", R"({"type": "Sim.Projectile"}, {"type": "Sim.BoomerangProjectile"})"},
            {"DoomBreathProjectile", "Projectiles/DoomBreathProjectile", R"({"type": "Sim.Projectile"})"},
            {"SubObject", "SubObjects/Generic", R"({"type": "Sim.SubObject"})"},
            {"Caltrop", "SubObjects/NinjaSkill2_Caltrop",
             R"({"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "1.8"}, "Layer": 9, "IsTrigger": true}, {"type": "Sim.SubObject"})"},
            {"DryadTurret", "SubObjects/Dryad_Turret", R"({"type": "Sim.SubObject"}, {"type": "Sim.DryadTurret"})"},
            {"SethAvatar", "SubObjects/SethAvatar", R"({"type": "Sim.SubObject"}, {"type": "Sim.SethAvatar"})"},
        };
        std::string json = R"({"assets": [)";
        // The player entry comes first without a leading comma, so each later entry can begin with
        // ", " whatever the lists hold.
        json += R"({"kind": "EntityPrototype", "path": "Proto/Player", "view": "Prefabs/Views/Player", "components": [{"type": "Transform2D"}]})";
        for (const P& p : list)
            json += std::string(R"(, {"kind": "EntityPrototype", "path": "Proto/)") + p.name + R"(", "view": "Prefabs/Views/)" + p.view +
                    R"(", "components": [{"type": "Transform2D"}, )" + p.extra + "]}";
        // Every sub-object type: "Proto/Sub/<type>" naming its own template.
        for (const char* type : {"ZazivUrov_Cluster", "ZazivUrov_Trap", "Cannoneer_EMP", "CircularFillingRange", "Dokkaebi_Wisp",
                                 "HumanoidSkill1_Missile", "HumanoidSkill2_LaserBeam", "J3FF_BuffField", "Radozozi_BlackHole",
                                 "Radozozi_Catalyst", "Radozozi_CosmicRay", "Kumiho_Fox", "MadDoc_SuicideDrone", "MedusaPoisonZone",
                                 "MummySkill2_Bandage", "NinjaSkill1_Kusarigama", "Kumiho_Orb", "RockStarPassive_OverPower",
                                 "RockStarSkill1_ThunderStroke", "Saja_Soul", "SnowQueen_IceArea", "VampireBloodZone", "WitchSlowZone"})
            json += std::string(R"(, {"kind": "EntityPrototype", "path": "Proto/Sub/)") + type + R"(", "view": "Prefabs/Views/SubObjects/)" +
                    type + R"(", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})";
        json += "]}";
        return gametest::LoadPrototypes(json);
    }();
    return db;
}

// The path is given without "Audios/" and ".ogg": the views add both, so "A/B" is played, and
// listed by Playing(), as "Audios/A/B.ogg".
inline SkinSoundTableRow SoundRow(std::string type, std::string path) {
    SkinSoundTableRow r;
    r.SoundType = std::move(type);
    r.SoundPath = std::move(path);
    return r;
}

// A skill's ProjectileID finds the row by this ID, and the prefab name is then the key for a
// skin's replacement model.
inline ProjectileTableRow ProjectileRow(std::int32_t id, std::string prefab) {
    ProjectileTableRow r;
    r.ID = id;
    r.PrefabName = std::move(prefab);
    return r;
}

class WorldViewTest : public ::testing::Test {
protected:
    // Thirty steps make one second, which is the length of every clip from ClipProvider.
    static constexpr double kDt = 1.0 / 30;

    WorldViewTest() : frame(&Prototypes()) {
        tasks::Scheduler::Main().BindMainThread();
        clienttest::RegisterCoreOnce();
        // The comma expression in a static runs the sound registration once for the process,
        // however many tests build the fixture.
        static const bool sound = (RegisterSound(), true);
        (void)sound;
        eng.GetResources().SetProvider(std::make_shared<ClipProvider>());
        if (engine::GameObject* manager = eng.GetResources().LoadPrefab(SoundManager::ResourcePath)) eng.Instantiate(*manager);
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        // The camera looks along (0, -30, 10) from (0, 30, -10), and the two add up to the origin,
        // so the view is centred there.
        cam.GetTransform().SetPosition({0, 30, -10});
        cam.GetTransform().SetLocalRotation(engine::Quaternion::LookRotation(engine::Vector3{0, -30, 10}));
        MatchShaders::Register();
        gametest::LoadViewTables();
        MatchViewTemplates::Register();
        hub.frame = frame.get();
        MatchViewHub::Install(&hub);
        engine::GameObject& scene = engine::GameObject::Create("IngameController");
        updater = &scene.AddComponent<lockstepview::EntityViewUpdater>();
        // The feed is still without its frame here; it gets one a few lines below, before any test
        // can call UpdateViews().
        updater->SetFrameSource(&frames);
        hub.updater = updater;
        scene.AddComponent<EffectController>();
        scene.AddComponent<CharacterController>();
        frames.frame = frame.get();
        // An error lands in both lists, since `logged` takes warnings and everything above. The
        // lambda holds `this`, so it must not stay installed after the fixture is gone.
        previousSink = rk::Log::SetSink([this](rk::LogLevel level, std::string_view line) {
            if (level >= rk::LogLevel::Warning) logged.emplace_back(line);
            if (level >= rk::LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~WorldViewTest() override {
        rk::Log::SetSink(previousSink);
        MatchViewHub::Install(nullptr);
        HudRegistry::Clear();
        lockstepview::Events::Clear();
        Tables::Clear();
    }

    // A player with a character (and a view) at a position.
    lockstep::EntityRef Player(std::int16_t team, std::int32_t pilotSkin = 0, std::int32_t robotSkin = 0, lockstep::FPVector2 at = {}) {
        frame.UsePrototype("Proto/Player");
        const lockstep::EntityRef e = frame.Player(team, pilotSkin, robotSkin);
        frame.UsePrototype("");
        // The result is used unchecked, which relies on the player prototype having a Transform2D.
        frame->TryGet<lockstep::Transform2D>(e)->Position = at;
        return e;
    }
    // An entity of the prototype (its view comes with the next frame).
    lockstep::EntityRef Make(const std::string& proto, lockstep::FPVector2 at = {}) {
        // Takes the name without "Proto/", for example "Caltrop" or "Sub/Saja_Soul". It must be
        // one of the names registered in Prototypes(), as the result is dereferenced at once.
        const auto* p = Prototypes().Get<lockstep::EntityPrototypeAsset>("Proto/" + proto);
        const lockstep::EntityRef e = lockstep::CreateEntity(*frame, *p);
        frame->TryGet<lockstep::Transform2D>(e)->Position = at;
        return e;
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Views are brought up to date before the engine steps, so a new entity's view already
            // takes part in the same frame.
            updater->UpdateViews();
            eng.Step(kDt);
        }
    }
    // Null means either that the entity has no view yet or that its view lacks the component. Run
    // Frames() after creating an entity before asking.
    template <typename T>
    T* View(lockstep::EntityRef e) {
        lockstepview::EntityView* view = updater->TryGetView(e);
        return view ? view->GetGameObject().GetComponent<T>() : nullptr;
    }
    // Live pool instances of a path in the in-match category.
    static std::size_t Live(const std::string& path) {
        // A path without a pool counts as zero, so a test can ask before anything was fetched.
        const auto pool = InstancePool::GetPool(path, InstancePool::Category::Ingame);
        return pool ? pool->CountActive() : 0;
    }
    // The clips playing now (3D sound objects and the sound manager's 2D sources).
    std::vector<std::string> Playing() const {
        std::vector<std::string> out;
        // A clip played by two sources is listed twice. The list is sorted so that comparisons
        // don't depend on the order in which objects are found.
        for (engine::AudioSource* s : eng.FindObjectsOfType<engine::AudioSource>())
            if (s->IsPlaying() && s->clip) out.push_back(s->clip->name);
        std::sort(out.begin(), out.end());
        return out;
    }

    // Declared first, so it is built before the constructor creates objects and destroyed after
    // the frame, hub and feed.
    engine::Engine eng;
    viewtest::SimFrame frame;
    gametest::FakeHub hub;
    gametest::FrameFeed frames;
    lockstepview::EntityViewUpdater* updater = nullptr;
    std::vector<std::string> errors, logged;
    rk::Log::Sink previousSink;
};

}  // namespace worldtest
