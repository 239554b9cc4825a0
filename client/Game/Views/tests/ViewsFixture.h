/*
 * Lets a test edit simulation state directly and watch the views react. A test makes an entity
 * from a prototype, adds components to the frame, runs frames so that the updater creates or
 * retires views, then looks the view up or delivers an event to it. The simulation itself is not
 * advanced, so the frame changes only where a test changes it. Set-up fills process-wide
 * registries, tables and the log sink, and tear-down empties or restores them, so two of these
 * fixtures must not be alive at once.
 */
#pragma once
// The world-object views on a headless engine: one hand-written simulation frame shown as the
// verified and predicted frame, the real entity view updater with the stand-in prefabs, the
// hub's answers set by the test, events delivered as a runner delivers them, and recording
// fakes of the HUD calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "client/Game/Views/WorldObjectPrefabs.h"
#include "client/Game/tests/GameViewFixture.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Animator.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/Events.h"
#include "platform/tween/EngineTweens.h"

namespace viewstest {

// Links the path given to Make with the view prefab to show. The entities start with a Transform2D
// only; a test adds the component that gives the entity its role, such as Sim::Train.
inline constexpr const char* kPrototypes = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Proto/Item", "view": "Prefabs/Views/Item", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Proto/ItemCrate", "view": "Prefabs/Views/ItemCrate", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Proto/Killmarker", "view": "Prefabs/Views/Killmarker", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Proto/AirDropBox", "view": "Prefabs/Views/AirDropBox", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Proto/Spawn", "view": "Prefabs/Views/GrimoireSpawnIndicator", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Proto/Zone", "view": "Prefabs/Views/GrimoireTransferZone", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Proto/Train", "view": "Prefabs/Views/Train", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Proto/Player", "view": "Prefabs/Views/Player", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Proto/NPC", "view": "Prefabs/Views/NPC", "components": [{"type": "Transform2D"}]}
]})";

// Loaded on the first call and then shared by the tests of the process. Frames keep a pointer to
// it, so it has to outlive them.
inline lockstep::AssetDatabase& Prototypes() {
    static lockstep::AssetDatabase db = gametest::LoadPrototypes(kPrototypes);
    return db;
}

// One component answers for three HUD services, so a test reads banners, alerts and kills in one
// place.
class RecordingBanners final : public engine::Component, public ICommonMessageController, public IIngameUIController, public IKillLog {
public:
    struct Line {
        CommonMessageArgs args;
        // Tells EnqueueContinue from Enqueue while both go into one list, which keeps the order of
        // the calls.
        bool continued;
    };
    std::vector<Line> lines;
    std::vector<std::string> alerts;
    std::vector<std::pair<lockstep::EntityRef, std::int32_t>> kills;
    void Enqueue(const CommonMessageArgs& m) override { lines.push_back({m, false}); }
    void EnqueueContinue(const CommonMessageArgs& m) override { lines.push_back({m, true}); }
    void PlayHalfLeft() override { alerts.emplace_back("HalfLeft"); }
    void PlayShowdown() override { alerts.emplace_back("Showdown"); }
    void PlayNoWayOut() override { alerts.emplace_back("NoWayOut"); }
    // Keeps the source and the type; the second entity is not recorded.
    void Add(const lockstep::Frame&, lockstep::EntityRef source, lockstep::EntityRef, std::int32_t type) override {
        kills.emplace_back(source, type);
    }
};

// Does not own its object, and must be kept alive by the test for as long as a view may hold it.
class RecordingOverHead final : public IOverHeadUI {
public:
    explicit RecordingOverHead(engine::GameObject& o) : object(&o) {}
    engine::GameObject* object;
    engine::Transform* follows = nullptr;
    float offset = 0;
    // Starts true so that a view switching smooth following off can be seen.
    bool smooth = true;
    int updates = 0;
    engine::GameObject& Object() override { return *object; }
    void Initialize(engine::Transform& follow, float offsetY, bool) override {
        follows = &follow;
        offset = offsetY;
    }
    void UpdateData(const lockstep::Frame&, lockstep::EntityRef) override { ++updates; }
    void SetVisible(bool) override {}
    void SetInBush(bool) override {}
    void OnHit() override {}
    void CleanUpBeforeRelease() override {}
    bool IsSmoothFollowing() const override { return smooth; }
    void SetSmoothFollowing(bool s) override { smooth = s; }
};

// The names of an animator's recorded writes of one kind ("SetTrigger", "SetBool").
inline std::vector<std::string> Writes(const engine::Animator* a, const std::string& op) {
    // A trigger is listed by name, a bool as name and value, for example "On=true". A null
    // animator gives an empty list, the same as one without such writes.
    std::vector<std::string> out;
    if (a != nullptr)
        for (const auto& w : a->Writes())
            if (w.op == op) out.push_back(op == "SetBool" ? w.name + "=" + w.value : w.name);
    return out;
}

class ViewsTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 30;

    // Derived fixtures rely on the tables being loaded here first: their own constructors run
    // afterwards and load the rows they need on top.
    ViewsTest() : frame(&Prototypes()) {
        tween::InstallDriver(eng);
        MatchShaders::Register();
        gametest::LoadViewTables();
        MatchViewTemplates::Register();
        RegisterWorldObjectPrefabs();
        hub.frame = frame.get();
        MatchViewHub::Install(&hub);
        engine::GameObject& scene = engine::GameObject::Create("IngameController");
        updater = &scene.AddComponent<lockstepview::EntityViewUpdater>();
        updater->SetFrameSource(&frames);
        hub.updater = updater;
        runner = &scene.AddComponent<lockstepview::DefaultRunner>();
        // The hub and the feed point at the same frame object, so a component added by a test is
        // visible to both without a copy.
        frames.frame = frame.get();
        banners = &engine::GameObject::Create("Hud").AddComponent<RecordingBanners>();
        HudRegistry::SetService<ICommonMessageController>(banners, banners);
        HudRegistry::SetService<IIngameUIController>(banners, banners);
        HudRegistry::SetService<IKillLog>(banners, banners);
        // Installed last, so messages from the set-up above are not collected. Only warnings and
        // errors are kept.
        previousSink = rk::Log::SetSink([this](rk::LogLevel level, std::string_view line) {
            if (level >= rk::LogLevel::Warning) logs.emplace_back(line);
        });
    }
    ~ViewsTest() override {
        // The sink captures this fixture, so it is put back while logs still exists; members are
        // destroyed only after this body.
        rk::Log::SetSink(previousSink);
        MatchViewHub::Install(nullptr);
        lockstepview::Events::Clear();
        HudRegistry::Clear();
        Tables::Clear();
    }

    // The view does not exist yet when this returns; it comes with the next Frames. Components the
    // view should find at its creation have to be added in between. The prototype lookup is
    // dereferenced unchecked, so the path must be listed in kPrototypes.
    lockstep::EntityRef Make(const std::string& prototype) {
        frame.UsePrototype(prototype);
        const lockstep::EntityRef e = lockstep::CreateEntity(*frame, *Prototypes().Get<lockstep::EntityPrototypeAsset>(prototype));
        frame.UsePrototype("");
        return e;
    }
    // Views are updated before the engine steps, so an entity added beforehand has its view and
    // that view's first step within one iteration. With n = 0 nothing happens.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            updater->UpdateViews();
            eng.Step(kDt);
        }
    }
    // Null means either that the entity has no view or that the view's own object lacks a T;
    // children are not searched.
    template <typename T>
    T* ViewOf(lockstep::EntityRef e) {
        lockstepview::EntityView* view = updater->TryGetView(e);
        return view ? view->GetGameObject().GetComponent<T>() : nullptr;
    }
    // Works on its own copy and stamps the id and the verified flag, so tests fill in only the
    // payload. Handlers run inside this call, so results can be checked straight after it without
    // running a frame.
    template <typename E>
    void Deliver(E event, bool verified = true) {
        event.Id = E::ID;
        event.FromVerifiedFrame = verified;
        lockstepview::Events::Deliver(event, *runner);
    }
    // Active objects of the scene whose name contains name.
    std::size_t ActiveCount(std::string_view name) {
        std::size_t n = 0;
        // Walks the tree with an explicit stack. An inactive object is dropped with its whole
        // subtree, as nothing below it can be active. A matching parent and a matching child count
        // as two.
        std::vector<engine::GameObject*> open = eng.AllRoots();
        while (!open.empty()) {
            engine::GameObject* o = open.back();
            open.pop_back();
            if (!o->ActiveInHierarchy()) continue;
            if (o->Name().find(name) != std::string::npos) ++n;
            for (engine::GameObject* c : o->Children()) open.push_back(c);
        }
        return n;
    }

    // Declared first, so it is built before the other members and destroyed after them. The
    // constructor creates objects without naming an engine and depends on this one being there.
    engine::Engine eng;
    viewtest::SimFrame frame;
    gametest::FakeHub hub;
    gametest::FrameFeed frames;
    lockstepview::EntityViewUpdater* updater = nullptr;
    lockstepview::DefaultRunner* runner = nullptr;
    RecordingBanners* banners = nullptr;
    std::vector<std::string> logs;
    rk::Log::Sink previousSink;
};

}  // namespace viewstest
