#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/SessionRunner.h"
#include "platform/lockstep/tests/RunnerFixture.h"
#include "platform/lockstepview/EntityViewUpdater.h"

using namespace lockstep;
using lockstepview::EntityView;
using lockstepview::EntityViewBindBehaviour;
using lockstepview::EntityViewUpdater;

namespace {

// What the views of a test saw, in order: "create <tag> <entity>" from the script's OnCreate,
// "inst <tag> <entity>" and "gone <tag> <entity>" from the entity view's notifications.
std::vector<std::string>* gSeen = nullptr;

// The view script of the templates: hooks the entity view's notifications when it is created.
class Probe : public engine::Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    Probe(const Probe&) = default;

protected:
    void OnCreate() override {
        EntityView* view = GetGameObject().GetComponent<EntityView>();
        ASSERT_NE(view, nullptr);
        Note("create", *view);
        view->OnEntityInstantiated.Subscribe([this](EntityView& v) { Note("inst", v); });
        view->OnEntityDestroyed.Subscribe([this](EntityView& v) { Note("gone", v); });
    }

private:
    void Note(const char* what, const EntityView& v) const {
        if (gSeen) gSeen->push_back(std::string(what) + " " + tag_ + " " + v.EntityRef().ToString());
    }
    std::string tag_;
};

constexpr const char* kAssets = R"({"assets": [
    {"kind": "EntityPrototype", "path": "Proto/A", "view": "Views/A", "components": [{"type": "Transform2D"}]},
    {"kind": "EntityPrototype", "path": "Proto/B", "view": "Views/B", "components": [{"type": "Transform2D"}]},
    {"kind": "EntityPrototype", "path": "Proto/V", "view": "Views/V", "components": [{"type": "Transform2D"}]},
    {"kind": "EntityPrototype", "path": "Proto/Lost", "view": "Views/Nowhere", "components": []},
    {"kind": "EntityPrototype", "path": "Proto/Bare", "view": "Views/Bare", "components": []},
    {"kind": "EntityPrototype", "path": "Proto/Plain", "components": [{"type": "Transform2D"}]},
    {"kind": "EntityPrototype", "path": "Proto/R", "view": "Views/R", "components": [{"type": "Transform2D"}]},
    {"kind": "EntityPrototype", "path": "Proto/R2", "view": "Views/R", "components": [{"type": "Transform2D"}]}
]})";

void RegisterViews(engine::Resources& resources) {
    auto view = [](std::string tag, EntityViewBindBehaviour bind) {
        return [tag, bind](engine::GameObject& root) {
            root.AddComponent<EntityView>().BindBehaviour = bind;
            root.AddComponent<Probe>(tag);
        };
    };
    resources.RegisterPrefab("Views/A", view("A", EntityViewBindBehaviour::NonVerified));
    resources.RegisterPrefab("Views/B", view("B", EntityViewBindBehaviour::NonVerified));
    resources.RegisterPrefab("Views/V", view("V", EntityViewBindBehaviour::Verified));
    resources.RegisterPrefab("Views/Bare", [](engine::GameObject& root) { root.AddComponent<Probe>("Bare"); });
    resources.RegisterPrefab("Views/R", [](engine::GameObject& root) {
        root.AddComponent<EntityView>().ReuseObject = true;
        root.AddComponent<Probe>("R");
        root.GetTransform().SetLocalScale({2, 2, 2});
    });
}

struct Frames : lockstepview::FrameSource {
    const Frame* verified = nullptr;
    const Frame* predicted = nullptr;
    const Frame* VerifiedFrame() const override { return verified; }
    const Frame* PredictedFrame() const override { return predicted; }
};

// Two frames of one context, held by hand, and an updater on a headless engine.
struct Fixture {
    std::vector<std::string> seen;
    AssetDatabase db;
    std::unique_ptr<FrameContext> ctx;
    std::unique_ptr<Frame> verified, predicted;
    Frames frames;
    engine::Engine engine;
    EntityViewUpdater* updater = nullptr;

    Fixture() {
        gSeen = &seen;
        db.LoadJson(kAssets);
        SimulationSettings settings;
        settings.EntityCapacity = 32;
        ctx = std::make_unique<FrameContext>(settings);
        RegisterPhysicsComponents(ctx->Components());
        RegisterEntityPrototypeLink(ctx->Components());
        ctx->SetAssets(&db);
        verified = std::make_unique<Frame>(*ctx);
        verified->SetVerified(true);
        predicted = std::make_unique<Frame>(*ctx);
        frames.verified = verified.get();
        frames.predicted = predicted.get();
        RegisterViews(engine.GetResources());
        updater = &engine::GameObject::Create("IngameController").AddComponent<EntityViewUpdater>();
        updater->SetFrameSource(&frames);
    }
    ~Fixture() { gSeen = nullptr; }

    const EntityPrototypeAsset& Proto(const char* path) { return *db.Get<EntityPrototypeAsset>(path); }
    EntityRef Make(Frame& f, const char* path, FPVector2 at = {}) {
        const EntityRef e = CreateEntity(f, Proto(path));
        if (auto* t = f.TryGet<Transform2D>(e)) t->Position = at;
        return e;
    }
    // Re-prediction: the predicted frame starts again from the verified one.
    void Repredict() { predicted->CopyFrom(*verified), predicted->SetVerified(false); }
    void Kill(Frame& f, EntityRef e) {
        f.Destroy(e);
        f.CommitDestroys();
    }
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
};

using Seen = std::vector<std::string>;

}  // namespace

TEST(EntityViewUpdater, AnEntityGetsItsViewOnceAndLosesItWithTheEntity) {
    Fixture fx;
    const EntityRef e = fx.Make(*fx.predicted, "Proto/A", {FP(3), FP(4)});
    ASSERT_TRUE(fx.predicted->Has<EntityPrototypeLink>(e));
    EXPECT_EQ(fx.predicted->Get<EntityPrototypeLink>(e)->Prototype, fx.Proto("Proto/A").Ref);
    const std::size_t before = fx.engine.ObjectCount();
    fx.updater->UpdateViews();
    fx.engine.Step(1.0 / 60);
    const std::size_t objects = fx.engine.ObjectCount();
    EXPECT_EQ(objects, before + 3);  // the template, the updater's staging object and the view
    for (int i = 0; i < 4; ++i) {
        fx.updater->UpdateViews();
        fx.engine.Step(1.0 / 60);
    }
    // The entity is known in the script's first hook already; created, then instantiated, once.
    EXPECT_EQ(fx.Take(), (Seen{"create A E0.1", "inst A E0.1"}));
    EXPECT_EQ(fx.updater->ViewCount(), 1u);
    EXPECT_EQ(fx.engine.ObjectCount(), objects);
    EntityView* view = fx.updater->TryGetView(e);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsBound());
    EXPECT_EQ(view->Updater(), fx.updater);
    EXPECT_EQ(view->Prototype(), fx.Proto("Proto/A").Ref);
    EXPECT_TRUE(view->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(view->GetGameObject().Parent(), nullptr);
    EXPECT_TRUE(engine::Near(view->GetTransform().Position(), {3, 0, 4}));
    EXPECT_EQ(fx.updater->TryGetView(EntityRef{e.Index, e.Version + 1}), nullptr);

    // The frame is asked for at each call: a session that replaces its frame object is followed.
    EXPECT_EQ(view->GetFrame(), fx.predicted.get());
    Frame other(*fx.ctx);
    other.CopyFrom(*fx.predicted);
    fx.frames.predicted = &other;
    EXPECT_EQ(view->GetFrame(), &other);
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.updater->TryGetView(e), view);
    fx.frames.predicted = fx.predicted.get();

    fx.Kill(*fx.predicted, e);
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.Take(), (Seen{"gone A E0.1"}));
    EXPECT_EQ(fx.updater->TryGetView(e), nullptr);
    EXPECT_FALSE(view->IsBound());
    engine::Ref<engine::GameObject> object(&view->GetGameObject());
    EXPECT_FALSE(object.IsGone());  // destroyed at the end of the engine frame
    fx.engine.Step(1.0 / 60);
    EXPECT_TRUE(object.IsGone());
    fx.updater->UpdateViews();
    EXPECT_TRUE(fx.Take().empty());
}

TEST(EntityViewUpdater, AViewDestroyedElsewhereOrAChangedPrototypeGivesTheSlotANewViewOnce) {
    Fixture fx;
    const EntityRef e = fx.Make(*fx.predicted, "Proto/A");
    fx.updater->UpdateViews();
    EntityView* first = fx.updater->TryGetView(e);
    ASSERT_NE(first, nullptr);
    fx.engine.DestroyImmediate(&first->GetGameObject());
    fx.Take();
    // A view object destroyed by someone else is forgotten: its entity gets a new one, once.
    fx.updater->UpdateViews();
    EntityView* second = fx.updater->TryGetView(e);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fx.Take(), (Seen{"create A E0.1", "inst A E0.1"}));
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.updater->TryGetView(e), second);
    EXPECT_TRUE(fx.Take().empty());

    // The same ref with another prototype: the old view goes, one of the new prototype comes.
    fx.predicted->Get<EntityPrototypeLink>(e)->Prototype = fx.Proto("Proto/B").Ref;
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.Take(), (Seen{"gone A E0.1", "create B E0.1", "inst B E0.1"}));
    ASSERT_NE(fx.updater->TryGetView(e), nullptr);
    EXPECT_EQ(fx.updater->TryGetView(e)->Prototype(), fx.Proto("Proto/B").Ref);
    EXPECT_EQ(fx.updater->ViewCount(), 1u);
    fx.updater->UpdateViews();
    EXPECT_TRUE(fx.Take().empty());
}

TEST(EntityViewUpdater, EachViewLivesByTheFrameItsTemplateBindsItTo) {
    Fixture fx;
    // A verified view is made only once the verified frame has the entity.
    const EntityRef v = fx.Make(*fx.predicted, "Proto/V");
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.updater->TryGetView(v), nullptr);
    EXPECT_EQ(fx.Make(*fx.verified, "Proto/V"), v);
    fx.updater->UpdateViews();
    ASSERT_NE(fx.updater->TryGetView(v), nullptr);
    EXPECT_EQ(fx.updater->TryGetView(v)->GetFrame(), fx.verified.get());
    EXPECT_EQ(fx.Take(), (Seen{"create V E0.1", "inst V E0.1"}));

    // A predicted view reads the predicted frame; the verified frame alone does not make one.
    const EntityRef a = fx.Make(*fx.verified, "Proto/A");
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.updater->TryGetView(a), nullptr);
    fx.Repredict();
    fx.updater->UpdateViews();
    ASSERT_NE(fx.updater->TryGetView(a), nullptr);
    EXPECT_EQ(fx.updater->TryGetView(a)->GetFrame(), fx.predicted.get());

    // No frames (the session ended): every view goes.
    fx.Take();
    fx.updater->SetFrameSource(nullptr);
    EXPECT_EQ(fx.updater->TryGetView(a)->GetFrame(), nullptr);
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.Take(), (Seen{"gone V E0.1", "gone A E1.1"}));
    EXPECT_EQ(fx.updater->ViewCount(), 0u);
}

TEST(EntityViewUpdater, APredictedEntityThatTheVerifiedFrameDropsIsDestroyed) {
    Fixture fx;
    const EntityRef kept = fx.Make(*fx.verified, "Proto/A");
    fx.Repredict();
    const EntityRef guessed = fx.Make(*fx.predicted, "Proto/B");  // from a mispredicted input
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.Take(), (Seen{"create A E0.1", "inst A E0.1", "create B E1.1", "inst B E1.1"}));
    EntityView* keptView = fx.updater->TryGetView(kept);

    // The real input arrives: the verified frame never made it, the re-prediction neither.
    fx.verified->SetNumber(1);
    fx.Repredict();
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.Take(), (Seen{"gone B E1.1"}));
    EXPECT_EQ(fx.updater->TryGetView(guessed), nullptr);
    EXPECT_EQ(fx.updater->TryGetView(kept), keptView);  // the confirmed one keeps its view
}

TEST(EntityViewUpdater, AReusedEntityRefGetsANewViewAndNotificationsComeInOrder) {
    Fixture fx;
    const EntityRef a = fx.Make(*fx.predicted, "Proto/A");
    const EntityRef b = fx.Make(*fx.predicted, "Proto/A");
    fx.updater->UpdateViews();
    fx.Take();
    EntityView* old = fx.updater->TryGetView(b);

    // A re-simulation gives slot 1 with the same version to an entity of another prototype, and
    // destroys and remakes slot 0 (a new version of it) from the same prototype.
    Frame resimulated(*fx.ctx);
    resimulated.CopyFrom(*fx.verified);
    EXPECT_EQ(fx.Make(resimulated, "Proto/Plain"), a);  // slot 0 holds an entity without a view
    EXPECT_EQ(fx.Make(resimulated, "Proto/B"), b);
    fx.Kill(resimulated, a);
    const EntityRef a2 = fx.Make(resimulated, "Proto/A");
    ASSERT_EQ(a2.Index, a.Index);
    ASSERT_NE(a2.Version, a.Version);
    fx.predicted->CopyFrom(resimulated);
    fx.updater->UpdateViews();
    // Old views go first (entity order), then the new ones come (entity order).
    EXPECT_EQ(fx.Take(), (Seen{"gone A E0.1", "gone A E1.1", "create A " + a2.ToString(), "inst A " + a2.ToString(), "create B E1.1", "inst B E1.1"}));
    EntityView* now = fx.updater->TryGetView(b);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_EQ(now->GetGameObject().Name(), "B(Clone)");
    EXPECT_EQ(now->Prototype(), fx.Proto("Proto/B").Ref);
    EXPECT_EQ(fx.updater->TryGetView(a), nullptr);
    EXPECT_NE(fx.updater->TryGetView(a2), nullptr);
}

TEST(EntityViewUpdater, AReusingTemplatesRetiredViewIsBoundToTheNextEntityOfItsPrototypeAsANewOne) {
    Fixture fx;
    fx.predicted->SetNumber(1);
    const EntityRef first = fx.Make(*fx.predicted, "Proto/R", {FP(3), FP(4)});
    fx.updater->UpdateViews();
    fx.engine.Step(1.0 / 60);
    EntityView* view = fx.updater->TryGetView(first);
    ASSERT_NE(view, nullptr);
    engine::GameObject& object = view->GetGameObject();
    // What the view's scripts may leave behind: a shrunk, turned, lifted and hidden root.
    object.GetTransform().SetLocalScale({0, 0, 0});
    object.GetTransform().SetPosition({9, 7, 9});
    object.SetActive(false);
    fx.Take();

    // Retired: the notification, then it waits inactive and unbound, not destroyed.
    const std::size_t objects = fx.engine.ObjectCount();
    fx.Kill(*fx.predicted, first);
    fx.updater->UpdateViews();
    fx.engine.Step(1.0 / 60);
    EXPECT_EQ(fx.Take(), (Seen{"gone R E0.1"}));
    EXPECT_EQ(fx.updater->TryGetView(first), nullptr);
    EXPECT_EQ(fx.updater->IdleCount(), 1u);
    EXPECT_EQ(fx.engine.ObjectCount(), objects);
    EXPECT_FALSE(object.ActiveInHierarchy());
    EXPECT_FALSE(view->IsBound());
    EXPECT_FALSE(view->EntityRef().IsValid());

    // Two entities of the prototype and one of another, a tick later: the first R gets the kept
    // object (its script is not created again), the second R a new one, A its own.
    fx.predicted->SetNumber(2);
    const EntityRef r1 = fx.Make(*fx.predicted, "Proto/R", {FP(-2), FP(5)});
    const EntityRef a = fx.Make(*fx.predicted, "Proto/A");
    const EntityRef r2 = fx.Make(*fx.predicted, "Proto/R");
    fx.updater->UpdateViews(0.5f);
    EXPECT_EQ(fx.Take(), (Seen{"inst R " + r1.ToString(), "create A " + a.ToString(), "inst A " + a.ToString(), "create R " + r2.ToString(),
                               "inst R " + r2.ToString()}));
    ASSERT_EQ(fx.updater->TryGetView(r1), view);
    EXPECT_NE(fx.updater->TryGetView(r2), view);
    EXPECT_EQ(fx.updater->IdleCount(), 0u);
    // As a new view: bound to its entity and prototype, active at the top of the scene, at the
    // entity's place without a glide from the last one's, the template's scale.
    EXPECT_TRUE(view->IsBound());
    EXPECT_EQ(view->EntityRef(), r1);
    EXPECT_EQ(view->Prototype(), fx.Proto("Proto/R").Ref);
    EXPECT_EQ(view->Updater(), fx.updater);
    EXPECT_EQ(view->GetFrame(), fx.predicted.get());
    EXPECT_TRUE(object.ActiveInHierarchy());
    EXPECT_EQ(object.Parent(), nullptr);
    EXPECT_TRUE(engine::Near(object.GetTransform().Position(), {-2, 0, 5}));
    EXPECT_TRUE(engine::Near(object.GetTransform().LocalScale(), {2, 2, 2}));
    const engine::Transform& fresh = fx.updater->TryGetView(r2)->GetTransform();
    EXPECT_TRUE(engine::Near(fresh.LocalScale(), object.GetTransform().LocalScale()));

    // A view of a template that does not reuse goes for good; so do the waiting ones when the
    // updater retires every view.
    engine::Ref<engine::GameObject> aObject(&fx.updater->TryGetView(a)->GetGameObject());
    engine::GameObject* r2Object = &fx.updater->TryGetView(r2)->GetGameObject();
    fx.Kill(*fx.predicted, a);
    fx.Kill(*fx.predicted, r2);
    fx.updater->UpdateViews();
    fx.engine.Step(1.0 / 60);
    EXPECT_TRUE(aObject.IsGone());
    EXPECT_EQ(fx.updater->IdleCount(), 1u);
    fx.Take();

    // The waiting object is the template's: an entity of another prototype naming that template
    // takes it, bound to its own prototype; it goes back to wait for either.
    const EntityRef other = fx.Make(*fx.predicted, "Proto/R2");
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.Take(), (Seen{"inst R " + other.ToString()}));
    EXPECT_EQ(fx.updater->IdleCount(), 0u);
    ASSERT_NE(fx.updater->TryGetView(other), nullptr);
    EXPECT_EQ(&fx.updater->TryGetView(other)->GetGameObject(), r2Object);
    EXPECT_EQ(fx.updater->TryGetView(other)->Prototype(), fx.Proto("Proto/R2").Ref);
    fx.Kill(*fx.predicted, other);
    fx.updater->UpdateViews();
    fx.engine.Step(1.0 / 60);
    EXPECT_EQ(fx.updater->IdleCount(), 1u);
    engine::Ref<engine::GameObject> kept(&object);
    fx.updater->DestroyAllViews();
    fx.engine.Step(1.0 / 60);
    EXPECT_TRUE(kept.IsGone());
    EXPECT_EQ(fx.updater->IdleCount(), 0u);
    EXPECT_EQ(fx.updater->ViewCount(), 0u);
}

TEST(EntityViewUpdater, ViewsFollowTheirEntityInTheGroundPlaneInterpolatedByTheTickFraction) {
    Fixture fx;
    const EntityRef e = fx.Make(*fx.predicted, "Proto/A", {FP(2), FP(-1)});
    fx.predicted->SetNumber(1);
    fx.updater->UpdateViews(0.25f);  // a new view starts where its entity is
    const engine::Transform& t = fx.updater->TryGetView(e)->GetTransform();
    EXPECT_TRUE(engine::Near(t.Position(), {2, 0, -1}));

    auto* tr = fx.predicted->Get<Transform2D>(e);
    tr->Position = {FP(4), FP(3)};
    tr->Rotation = FP::PiHalf;  // a quarter turn counter-clockwise: yaw -90 degrees
    fx.predicted->SetNumber(2);
    fx.updater->UpdateViews(0.5f);
    EXPECT_TRUE(engine::Near(t.Position(), {3, 0, 1}, 1e-3f));
    EXPECT_NEAR(t.EulerAngles().y, 315.0f, 0.05f);
    fx.updater->UpdateViews(1.0f);
    EXPECT_TRUE(engine::Near(t.Position(), {4, 0, 3}, 1e-3f));
    EXPECT_NEAR(t.EulerAngles().y, 270.0f, 0.05f);

    // The frames went back (a resync to an earlier tick): the view jumps, it does not glide.
    tr->Position = {FP(-6), FP(0)};
    fx.predicted->SetNumber(1);
    fx.updater->UpdateViews(0.0f);
    EXPECT_TRUE(engine::Near(t.Position(), {-6, 0, 0}, 1e-3f));

    // A template that leaves the transform to its scripts is not moved.
    EntityView* view = fx.updater->TryGetView(e);
    view->FollowTransform = false;
    tr->Position = {FP(9), FP(9)};
    fx.predicted->SetNumber(2);
    fx.updater->UpdateViews();
    EXPECT_TRUE(engine::Near(t.Position(), {-6, 0, 0}, 1e-3f));
}

TEST(EntityViewUpdater, AMissingOrBrokenTemplateIsALoggedErrorAndNothingElseChanges) {
    Fixture fx;
    rk::LogCapture log;
    const EntityRef lost = fx.Make(*fx.predicted, "Proto/Lost");
    const EntityRef bare = fx.Make(*fx.predicted, "Proto/Bare");
    const EntityRef plain = fx.Make(*fx.predicted, "Proto/Plain");
    const EntityRef fine = fx.Make(*fx.predicted, "Proto/A");
    const EntityRef noLink = fx.predicted->Create();
    for (int i = 0; i < 3; ++i) fx.updater->UpdateViews();
    EXPECT_EQ(fx.updater->TryGetView(lost), nullptr);
    EXPECT_EQ(fx.updater->TryGetView(bare), nullptr);
    EXPECT_EQ(fx.updater->TryGetView(plain), nullptr);
    EXPECT_EQ(fx.updater->TryGetView(noLink), nullptr);
    EXPECT_NE(fx.updater->TryGetView(fine), nullptr);
    EXPECT_EQ(fx.updater->ViewCount(), 1u);
    auto count = [&](std::string_view text) {
        int n = 0;
        for (const auto& line : log.Lines())
            if (line.level == rk::LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
        return n;
    };
    EXPECT_EQ(count("view template 'Views/Nowhere' of prototype 'Proto/Lost' was not found"), 1);
    EXPECT_EQ(count("view template 'Views/Bare' of prototype 'Proto/Bare' has no EntityView"), 1);
    EXPECT_EQ(count("Proto/Plain"), 0);  // an entity without a view template is no error

    // A listener that throws is logged; the view and the other listeners carry on.
    int after = 0;
    EntityView* view = fx.updater->TryGetView(fine);
    view->OnEntityDestroyed.Subscribe([](EntityView&) { throw std::runtime_error("boom"); });
    view->OnEntityDestroyed.Subscribe([&](EntityView&) { ++after; });
    fx.Kill(*fx.predicted, fine);
    fx.updater->UpdateViews();
    EXPECT_EQ(count("a listener of OnEntityDestroyed of entity E3.1 failed: boom"), 1);
    EXPECT_EQ(fx.updater->ViewCount(), 0u);
    EXPECT_EQ(after, 0);  // the event stops at the throwing listener; the updater does not
}

TEST(EntityViewUpdater, DestroyingTheUpdaterRetiresItsViews) {
    Fixture fx;
    fx.Make(*fx.predicted, "Proto/A");
    fx.updater->UpdateViews();
    engine::Ref<engine::GameObject> object(&fx.updater->TryGetView(EntityRef{0, 1})->GetGameObject());
    fx.Take();
    fx.engine.DestroyImmediate(&fx.updater->GetGameObject());
    EXPECT_EQ(fx.Take(), (Seen{"gone A E0.1"}));
    fx.engine.Step(1.0 / 60);
    EXPECT_TRUE(object.IsGone());
}

namespace {
// Makes an entity of prototype A at tick 3 and moves it one unit along x per tick.
struct Spawner : SystemBase {
    const AssetDatabase* db;
    explicit Spawner(const AssetDatabase* d) : db(d) {}
    void Update(Frame& f) override {
        if (f.Number() == 3) CreateEntity(f, *db->Get<EntityPrototypeAsset>("Proto/A"));
        f.Filter<Transform2D>().Each([](EntityRef, Transform2D* t) { t->Position.X += FP(1); });
    }
};
}  // namespace

TEST(EntityViewUpdater, OnALocalSessionRunnerAnEntityMadeInATickGetsItsViewOnce) {
    std::vector<std::string> seen;
    gSeen = &seen;
    AssetDatabase db;
    db.LoadJson(kAssets);
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<Spawner>(&db));
    runnertest::Game game(1, {0}, false, 1, std::move(systems), [&](FrameContext& ctx) {
        RegisterPhysicsComponents(ctx.Components());
        RegisterEntityPrototypeLink(ctx.Components());
        ctx.SetAssets(&db);
    });
    SessionRunner runner(*game.sim);
    RunnerStartParameters start;
    start.Mode = RunnerMode::Local;
    ASSERT_TRUE(runner.Start(std::move(start)));
    runner.SetLocalInput(0, Bytes{0, 0, 0});
    lockstepview::SessionRunnerFrames frames(runner);
    engine::Engine engine;
    RegisterViews(engine.GetResources());
    auto& updater = engine::GameObject::Create("IngameController").AddComponent<EntityViewUpdater>();
    updater.SetFrameSource(&frames);
    // Two engine frames per tick.
    for (int i = 0; i < 20; ++i) {
        runner.Update(1'000'000 / 60);
        updater.UpdateViews();
        engine.Step(1.0 / 60);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"create A E1.1", "inst A E1.1"}));
    EntityView* view = updater.TryGetView(EntityRef{1, 1});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFrame(), runner.Predicted());
    const float x = static_cast<float>(runner.Predicted()->Get<Transform2D>(EntityRef{1, 1})->Position.X.RawValue) / 65536.0f;
    EXPECT_NEAR(view->GetTransform().Position().x, x, 1e-3f);
    runner.Shutdown();
    updater.UpdateViews();
    EXPECT_EQ(seen.back(), "gone A E1.1");
    gSeen = nullptr;
}

TEST(EntityViewUpdater, PrototypesNameTheirViewTemplateAsAString) {
    AssetDatabase db;
    db.LoadJson(kAssets);
    EXPECT_EQ(db.Get<EntityPrototypeAsset>("Proto/A")->View, "Views/A");
    EXPECT_EQ(db.Get<EntityPrototypeAsset>("Proto/Plain")->View, "");
    const std::size_t count = db.Count();
    EXPECT_THROW(db.LoadJson(R"({"assets": [{"kind": "EntityPrototype", "path": "Proto/X", "view": 5, "components": []}]})"), AssetError);
    EXPECT_EQ(db.Count(), count);
}

namespace {
// Makes an entity of prototype A whenever player 1's flag is set in two ticks in a row. Player 1
// only ever sets it for single ticks, so only a prediction (which repeats the last input) makes
// one: every such entity is a ghost that the verified frame never has.
struct GhostMaker : SystemBase {
    const AssetDatabase* db;
    explicit GhostMaker(const AssetDatabase* d) : db(d) {}
    void Update(Frame& f) override {
        auto* g = f.GlobalsAs<runnertest::Globals>();
        const std::int32_t flag = g->Inputs[1].Flags & 1;
        if (flag == 1 && g->Commands == 1) CreateEntity(f, *db->Get<EntityPrototypeAsset>("Proto/A"));
        g->Commands = flag;  // the previous tick's flag (no commands are sent in this test)
    }
};

std::unique_ptr<runnertest::Game> GhostGame(std::vector<std::int32_t> local, const AssetDatabase& db) {
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<GhostMaker>(&db));
    return std::make_unique<runnertest::Game>(2, std::move(local), false, 1, std::move(systems), [&db](FrameContext& ctx) {
        RegisterPhysicsComponents(ctx.Components());
        RegisterEntityPrototypeLink(ctx.Components());
        ctx.SetAssets(&db);
    });
}

std::int32_t Linked(const Frame& f) {
    const auto& store = f.Store(f.Context().Components().IndexOf<EntityPrototypeLink>());
    return store.Count();
}
}  // namespace

TEST(EntityViewUpdater, OverTheNetworkMispredictedEntitiesLoseTheirViewsAtTheRollback) {
    std::vector<std::string> seen;
    gSeen = &seen;
    AssetDatabase db;
    db.LoadJson(kAssets);
    auto ga = GhostGame({0}, db), gb = GhostGame({1}, db);
    LoopbackNetwork net({2, 1, 0, 7});
    SessionRunner a(*ga->sim), b(*gb->sim);
    RunnerStartParameters pa, pb;
    pa.NetworkClient = net.Connect();
    pb.NetworkClient = net.Connect();
    int pollB = 0;
    a.PollInput = [](std::int32_t) { return std::optional<Bytes>(Bytes{0, 0, 0}); };
    b.PollInput = [&](std::int32_t) { return std::optional<Bytes>(Bytes{0, 0, static_cast<std::uint8_t>(pollB++ % 5 == 0 ? 1 : 0)}); };
    ASSERT_TRUE(a.Start(std::move(pa)));
    ASSERT_TRUE(b.Start(std::move(pb)));

    engine::Engine engine;
    RegisterViews(engine.GetResources());
    lockstepview::SessionRunnerFrames frames(a);
    auto& updater = engine::GameObject::Create("IngameController").AddComponent<EntityViewUpdater>();
    updater.SetFrameSource(&frames);
    int framesWithGhosts = 0;
    for (int i = 0; i < 120; ++i) {
        a.Update(1'000'000 / 30 + 1);
        b.Update(1'000'000 / 30 + 1);
        net.Advance();
        updater.UpdateViews();
        engine.Step(1.0 / 30);
        // The views are exactly the entities of the predicted frame; the verified frame has none.
        const Frame* predicted = a.Predicted();
        ASSERT_EQ(updater.ViewCount(), static_cast<std::size_t>(Linked(*predicted))) << i;
        if (a.HasVerifiedFrame()) {
            ASSERT_EQ(Linked(*a.Verified()), 0) << i;
        }
        if (Linked(*predicted) > 0) ++framesWithGhosts;
    }
    // Let the inputs arrive without new ticks: the last prediction is confirmed or dropped.
    for (int i = 0; i < 20; ++i) {
        a.Network()->Pump();
        b.Network()->Pump();
        net.Advance();
    }
    updater.UpdateViews();
    EXPECT_GT(framesWithGhosts, 0);  // the scenario did mispredict
    EXPECT_EQ(updater.ViewCount(), static_cast<std::size_t>(Linked(*a.Predicted())));
    // Every view was instantiated once and then destroyed once, in that order.
    std::map<std::string, std::vector<std::string>> perEntity;
    for (const auto& line : seen) {
        const auto last = line.rfind(' ');
        perEntity[line.substr(last + 1)].push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_FALSE(perEntity.empty());
    for (const auto& [entity, steps] : perEntity) {
        const bool alive = updater.TryGetView(EntityRef{std::stoi(entity.substr(1)), std::stoi(entity.substr(entity.find('.') + 1))}) != nullptr;
        const std::vector<std::string> whole{"create", "inst", "gone"};
        // A slot reused for another ghost repeats the cycle; a view alive at the end is mid-cycle.
        EXPECT_EQ(steps.size() % 3, alive ? 2u : 0u) << entity;
        for (std::size_t k = 0; k < steps.size(); ++k) EXPECT_EQ(steps[k], whole[k % 3]) << entity;
    }
    a.Shutdown();
    b.Shutdown();
    updater.UpdateViews();
    EXPECT_EQ(updater.ViewCount(), 0u);
    gSeen = nullptr;
}

TEST(EntityViewUpdater, OneEntityRefInBothFramesWithViewsOfBothKindsShowsTheVerifiedOne) {
    Fixture fx;
    const EntityRef v = fx.Make(*fx.verified, "Proto/V");
    ASSERT_EQ(fx.Make(*fx.predicted, "Proto/A"), v);  // the prediction gave the ref to another entity
    for (int i = 0; i < 2; ++i) fx.updater->UpdateViews();
    EXPECT_EQ(fx.Take(), (Seen{"create V E0.1", "inst V E0.1"}));
    ASSERT_NE(fx.updater->TryGetView(v), nullptr);
    EXPECT_EQ(fx.updater->TryGetView(v)->GetGameObject().Name(), "V(Clone)");
    // Once the verified frame drops it, the predicted one's view takes the ref.
    fx.Kill(*fx.verified, v);
    fx.updater->UpdateViews();
    EXPECT_EQ(fx.Take(), (Seen{"gone V E0.1", "create A E0.1", "inst A E0.1"}));
}
