/*
 * Runs effects, camera shakes, the line linker and the template behaviours in an engine::Engine
 * stepped by hand, with a FakeEffectScene standing in for the match. The scene supplies the
 * predicted frame, the followed entity and the controller flag, and it records remove and shake
 * requests. A test fetches fx_test from the pool or builds its objects itself, starts effects
 * through Initialize with a record and a row, steps some frames, then reads the objects and the
 * scene's records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/Game/Effect/CameraShakeHandler.h"
#include "client/Game/Effect/Effect.h"
#include "client/Game/Effect/EffectBehaviours.h"
#include "client/Game/Effect/LineRendererLinker.h"
#include "client/Game/Effect/tests/ViewFrameFixture.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"

namespace {

using viewtest::F;

// With steps of 0.1 s a limit of 0.25 s falls between frames 2 and 3, so rounding in the summed
// time can't change which frame crosses it.
constexpr double kDt = 0.1;

// The members are built in the order engine, frame, scene, before the constructor body uses them,
// and are destroyed in reverse, so the engine outlives the other two.
class EffectTest : public ::testing::Test {
protected:
    EffectTest() {
        // The particle child lets a test see emission stop when the fade begins.
        eng.GetResources().RegisterPrefab("Prefabs/Effects/fx_test", [](engine::GameObject& root) {
            root.CreateChild("Particles").AddComponent<engine::ParticleSystem>();
            root.AddComponent<Effect>();
        });
        scene.predicted = frame.get();
        eng.Step(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step(kDt);
    }
    // The source doubles as the target, and both are the null entity by default; a test that needs
    // them apart sets TargetEntity afterwards.
    Sim::Effect Record(std::int16_t id, std::int32_t type, lockstep::EntityRef source = {}) {
        Sim::Effect r;
        r.ID = id;
        r.Type = type;
        r.SourceEntity = source;
        r.TargetEntity = source;
        return r;
    }
    engine::Engine eng;
    viewtest::SimFrame frame;
    viewtest::FakeEffectScene scene;
};

// An effect passes through three stages: its lifetime runs out and IsDestroying is set, the fade
// runs, then a single remove request goes to the scene. If the scene answers false the effect ends
// itself; if it answers true the effect leaves its object alone.
TEST_F(EffectTest, TimersFadeThenEndThroughTheControllerOrByThemselves) {
    struct Case {
        std::string name;
        float lifeTime, destroyTime;
        bool controllerRemoves;
        int framesBeforeFade, framesFading;  // frames of 0.1 s
    };
    // 0.25 s is passed in frame 3. A fade of 0.25 s takes 3 more frames and one of 0 s still takes
    // 1, so the request comes in frame 6 or frame 4.
    for (const Case& c : {Case{"fade of 0.25 s after 0.25 s", 0.25f, 0.25f, false, 3, 3},
                          Case{"no fade time: gone the frame after", 0.25f, 0, false, 3, 1},
                          Case{"the controller takes it", 0.25f, 0.25f, true, 3, 3}}) {
        // The cases share one scene, so requests of the case before would spoil the count of 1.
        scene.removeRequests.clear();
        scene.removeAnswer = c.controllerRemoves;
        EffectTableRow row = viewtest::EffectRow("Spell_FlashBegin", "fx_test", 0, c.destroyTime);
        engine::GameObject* object = InstancePool::Fetch("Prefabs/Effects/fx_test", InstancePool::Category::Ingame);
        Effect& fx = *object->GetComponent<Effect>();
        fx.Initialize(Record(7, 1), &row, 1, 0, c.lifeTime);
        auto* particles = object->GetComponentInChildren<engine::ParticleSystem>();
        // Stops one frame short, so the checks pin the very frame in which the fade begins; the
        // wait for the request below does the same.
        Frames(c.framesBeforeFade - 1);
        EXPECT_FALSE(fx.IsDestroying) << c.name;
        Frames(1);
        EXPECT_TRUE(fx.IsDestroying) << c.name;
        if (c.destroyTime > 0) {
            EXPECT_FALSE(particles->IsEmitting()) << c.name;
        }
        Frames(c.framesFading - 1);
        EXPECT_TRUE(scene.removeRequests.empty()) << c.name;
        Frames(1);
        ASSERT_EQ(scene.removeRequests.size(), 1u) << c.name;
        EXPECT_EQ(scene.removeRequests[0], (std::pair<std::int32_t, std::int32_t>{7, 1})) << c.name;
        // Refused by the controller: the effect returns itself to its pool.
        EXPECT_EQ(object->ActiveInHierarchy(), c.controllerRemoves) << c.name;
        // The fake scene only answers true and leaves the object active, so the test ends the
        // effect itself.
        if (c.controllerRemoves) fx.EffectDestroy();
    }
}

// A lifetime of 0 leaves ClearLateTime empty, and 100 frames (10 s) pass without a fade;
// ClearEffect can still start one.
TEST_F(EffectTest, NoLifetimeMeansNoLimit) {
    EffectTableRow row = viewtest::EffectRow("Spell_FlashBegin", "fx_test", 0, 0.5f);
    engine::GameObject* object = InstancePool::Fetch("Prefabs/Effects/fx_test", InstancePool::Category::Ingame);
    Effect& fx = object->GetComponent<Effect>()->Initialize(Record(3, 1), &row, 1, 0, 0);
    EXPECT_FALSE(fx.ClearLateTime().has_value());
    Frames(100);
    EXPECT_FALSE(fx.IsDestroying);
    fx.ClearEffect();
    fx.ClearEffect();  // once only
    // This is the row's fade time, read before another frame passes; the second ClearEffect has
    // not changed it.
    EXPECT_FLOAT_EQ(*fx.DestroyLateTime(), 0.5f);
}

TEST_F(EffectTest, InitializePlacesByTheRowAndTheHeadingSurvivesTheParentTurning) {
    engine::GameObject& parent = engine::GameObject::Create("Unit");
    parent.GetTransform().SetPosition({10, 0, 10});
    engine::GameObject* object = InstancePool::Fetch("Prefabs/Effects/fx_test", InstancePool::Category::Ingame, &parent);
    EffectTableRow row = viewtest::EffectRow("Spell_FlashBegin", "fx_test");
    row.OffsetX = 1;
    row.OffsetY = 2;
    row.UseAddtionalOffsetY = true;
    // Scale 2 does not touch the offset: x stays 1, and y is 4 only because of its flag. The
    // heading is given in radians and changes sign, so a quarter turn reads back as 270 degrees.
    Effect& fx = object->GetComponent<Effect>()->Initialize(Record(1, 1), &row, 2, 1.5707963f, 0);
    const engine::Vector3 local = object->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(local.x, 1);
    EXPECT_FLOAT_EQ(local.y, 4);  // the offset once more on a flagged axis
    EXPECT_EQ(object->GetTransform().LocalScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_NEAR(object->GetTransform().LocalEulerAngles().y, 270, 0.01);  // -90 degrees

    // A child turns with its parent, which would make the world heading 270 + 45 = 315; reading
    // 270 after a frame shows that the effect has turned itself back.
    parent.GetTransform().SetEulerAngles({0, 45, 0});
    Frames(1);
    EXPECT_NEAR(object->GetTransform().EulerAngles().y, 270, 0.01);
    (void)fx;

    // With the parent's angle followed the local rotation is zero and not locked.
    row.FollowParent = row.FollowParentAngle = true;
    // The heading of 1 rad passed here must have no influence: the world angle is just the
    // parent's 45.
    fx.Initialize(Record(1, 1), &row, 1, 1.0f, 0);
    Frames(1);
    EXPECT_NEAR(object->GetTransform().EulerAngles().y, 45, 0.01);
}

// Checks four groups against three sources on one reused object. Each Initialize must replace the
// result of the one before, whether that was visible or hidden.
TEST_F(EffectTest, VisibilityFollowsTheRowsGroupAgainstTheFollowedEntity) {
    // Two separate entities made with the same number count as allies, and the one made with 2 as
    // an enemy. Own is the group that tells the followed entity from its ally.
    const lockstep::EntityRef me = frame.Character(1), ally = frame.Character(1), enemy = frame.Character(2);
    scene.current = me;
    struct Case {
        Effect::VisibleType group;
        bool own, ally, enemy;
    };
    engine::GameObject* object = InstancePool::Fetch("Prefabs/Effects/fx_test", InstancePool::Category::Ingame);
    // A hidden effect must be silent too, so the volume is checked along with the visibility.
    auto& audio = object->AddComponent<engine::AudioSource>();
    Effect& fx = *object->GetComponent<Effect>();
    EXPECT_TRUE(fx.GetVisibleDependency());  // not initialised yet
    for (const Case& c : {Case{Effect::VisibleType::All, true, true, true}, Case{Effect::VisibleType::Own, true, false, false},
                          Case{Effect::VisibleType::OwnWithAlly, true, true, false},
                          Case{Effect::VisibleType::OwnWithEnemy, true, false, true}}) {
        EffectTableRow row = viewtest::EffectRow("Spell_FlashBegin", "fx_test");
        row.VisibleGroup = static_cast<std::int32_t>(c.group);
        const std::vector<std::pair<lockstep::EntityRef, bool>> sources{{me, c.own}, {ally, c.ally}, {enemy, c.enemy}};
        for (const auto& [source, visible] : sources) {
            fx.Initialize(Record(1, 1, source), &row, 1, 0, 0);
            EXPECT_EQ(fx.GetVisibleDependency(), visible) << static_cast<int>(c.group);
            EXPECT_EQ(audio.volume, visible ? 1.0f : 0.0f);
        }
    }
}

// Entries play in order of StartTime, not list order, and at most one per frame. Who cast the
// effect decides whether an entry reaches the camera.
TEST_F(EffectTest, ShakeTimelineFiresOneEntryPerFrameOnlyForTheFollowedCaster) {
    const lockstep::EntityRef me = frame.Character(1), enemy = frame.Character(2);
    scene.current = me;
    engine::GameObject& root = engine::GameObject::Create("Blast");
    // Kept inactive while it is put together, because the timeline starts on activation and needs
    // the filled list by then.
    root.SetActive(false);
    Effect& fx = root.AddComponent<Effect>();
    auto& handler = root.AddComponent<CameraShakeHandler>();
    ShakeInstance late;
    late.StartTime = 0.25f;
    late.ShakeType = 2;
    ShakeInstance a, b;
    a.ShakeType = 5;
    a.ShakeDuration = 0.5f;
    a.ShakePower = 2;
    b.ShakeType = 1;
    // The late entry stands first on purpose of the check: a and b must still play before it, in
    // the order they have here.
    handler.ShakeInstanceList = {late, a, b};
    root.SetActive(true);
    EffectTableRow row = viewtest::EffectRow("Spell_FlashBegin", "fx_test");

    struct Case {
        std::string name;
        lockstep::EntityRef caster;
        bool controller;
        std::size_t shakes;
    };
    // The enemy's effect shakes nothing while a controller exists, yet HeaderIndex still reaches
    // 3: the entries are used up, only their shakes are dropped. Without a controller the caster
    // does not matter.
    for (const Case& c : {Case{"the followed character's effect", me, true, 3}, Case{"an enemy's effect", enemy, true, 0},
                          Case{"no controller in the scene", enemy, false, 3}}) {
        scene.shakes.clear();
        scene.hasController = c.controller;
        fx.Initialize(Record(1, 1, c.caster), &row, 1, 0, 0);
        root.SetActive(false);
        root.SetActive(true);  // the timeline replays on every activation
        Frames(1);
        EXPECT_EQ(handler.HeaderIndex(), 1) << c.name;  // equal start times: one per frame
        Frames(1);
        EXPECT_EQ(handler.HeaderIndex(), 2) << c.name;
        Frames(1);
        EXPECT_EQ(handler.HeaderIndex(), 3) << c.name;  // 0.3 s: the late entry
        ASSERT_EQ(scene.shakes.size(), c.shakes) << c.name;
        if (c.shakes == 0) continue;
        // ShakeType 5: horizontal and back and forth, not vertical.
        EXPECT_TRUE(scene.shakes[0].h && scene.shakes[0].b && !scene.shakes[0].v) << c.name;
        EXPECT_FLOAT_EQ(scene.shakes[0].duration, 0.5f);
        EXPECT_FLOAT_EQ(scene.shakes[0].strength, 2);
        EXPECT_EQ(scene.shakes[0].vibrato, 50);
        EXPECT_EQ(scene.shakes[0].randomness, 45);
        // Type 1 is horizontal alone and type 2 gives the vertical shake, so type 5 acts as 1 plus
        // 4, with 4 for back and forth.
        EXPECT_TRUE(scene.shakes[1].h && !scene.shakes[1].v && !scene.shakes[1].b);
        EXPECT_TRUE(scene.shakes[2].v);
    }
}

TEST_F(EffectTest, LineLinkerJoinsTheEndsWithTurnedOffsets) {
    engine::GameObject& root = engine::GameObject::Create("Tether");
    engine::GameObject& from = root.CreateChild("From");
    engine::GameObject& to = engine::GameObject::Create("To");
    engine::GameObject& extra = root.CreateChild("Hook");
    from.GetTransform().SetPosition({0, 0, 0});
    from.GetTransform().SetEulerAngles({0, 90, 0});
    to.GetTransform().SetPosition({10, 0, 0});
    auto& line = root.AddComponent<engine::LineRenderer>();
    auto& linker = root.AddComponent<LineRendererLinker>();
    linker.LineRenderer = &line;
    linker.From = &from.GetTransform();
    linker.To = &to.GetTransform();
    linker.FromOffset = {0, 0, 1};  // forward of From: turned to +x
    linker.ToOffset = {0, 1, 0};
    linker.AdditionalObjects = {{&extra, LineRendererLinker::FollowTarget::From}};
    // One frame is enough to give the line its two points. From at the origin with yaw 90 puts
    // point 0 at (1, 0, 0); To is not turned, so point 1 is (10, 0, 0) + (0, 1, 0).
    Frames(1);
    ASSERT_EQ(line.PositionCount(), 2u);
    // Compared with a tolerance because the quarter turn leaves rounding errors; the end at To can
    // be compared exactly.
    EXPECT_NEAR(line.positions[0].x, 1, 1e-5);
    EXPECT_NEAR(line.positions[0].z, 0, 1e-5);
    EXPECT_EQ(line.positions[1], (engine::Vector3{10, 1, 0}));
    EXPECT_NEAR(extra.GetTransform().Position().x, 1, 1e-5);

    // Following From while From is unset: placed at the To end.
    linker.From = nullptr;
    Frames(1);
    EXPECT_EQ(extra.GetTransform().Position(), (engine::Vector3{10, 1, 0}));
}

TEST_F(EffectTest, TemplateBehavioursReadTheirEntitiesInThePredictedFrame) {
    const lockstep::EntityRef npc = frame.Npc(901), player = frame.Player(1), target = frame.Character(2);

    // The NPC version of an effect takes the third material.
    engine::GameObject& root = engine::GameObject::Create("Slash");
    engine::GameObject& particles = root.CreateChild("Particles");
    auto& renderer = particles.AddComponent<engine::ParticleSystemRenderer>();
    auto& setter = root.AddComponent<EffectNPCParticleMatrialSetter>();
    setter.particleObject = &particles;
    for (int i = 0; i < 3; ++i) setter.Materials.push_back(std::make_shared<engine::Material>("Standard"));
    Effect& fx = root.AddComponent<Effect>();
    // A player's effect goes first and must leave the material unset; the same setter then runs
    // again with an NPC as the source.
    fx.Initialize(Record(1, 1, player), nullptr, 1, 0, 0);
    setter.OnInit(fx);
    EXPECT_EQ(renderer.SharedMaterial(), nullptr);
    fx.Initialize(Record(1, 1, npc), nullptr, 1, 0, 0);
    setter.OnInit(fx);
    EXPECT_EQ(renderer.SharedMaterial(), setter.Materials[2]);
    EXPECT_EQ(renderer.trailMaterial, setter.Materials[2]);

    // Tick-tock stacks: the entry of the count shows idle above 3 s, warning below; a count past
    // the entries shows none.
    engine::GameObject& stackRoot = engine::GameObject::Create("Ticktock");
    Effect& stackFx = stackRoot.AddComponent<Effect>();
    auto& stack = stackRoot.AddComponent<Effect_HookSkill02Stack>();
    for (int i = 0; i < 3; ++i)
        stack.StackObjects.push_back({&stackRoot.CreateChild("Idle" + std::to_string(i)), &stackRoot.CreateChild("Warn" + std::to_string(i))});
    Sim::Effect record = Record(1, 1, player);
    // The buff is looked up on the target, while the source only has to differ from the null
    // entity. Giving them different entities shows which one is read.
    record.TargetEntity = target;
    stackFx.Initialize(record, nullptr, 1, 0, 0);
    stack.OnInit(stackFx);
    struct Case {
        std::int32_t count;
        double time;
        int idle, warning;  // -1: none shown
    };
    // Count 1 with 5 s shows idle entry 1, count 2 with 2 s shows warning entry 2, and count 3 is
    // past the last index, 2. Entry 0 stays hidden throughout.
    for (const Case& c : {Case{1, 5.0, 1, -1}, Case{2, 2.0, -1, 2}, Case{3, 5.0, -1, -1}}) {
        // Removes the buff of the case before, so the target holds one tick-tock buff at a time.
        frame.ClearBuffs(target);
        Sim::CharacterBuff buff = viewtest::Buff(Sim::CharacterBuffType::HookSkill2_TicktockStack, 0, c.count);
        buff.Time = F(c.time);
        frame.AddBuff(target, buff);
        Frames(1);
        // Checks both objects of all three entries, so one left on by the case before is caught as
        // well.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(stack.StackObjects[static_cast<std::size_t>(i)].IdleObject->ActiveSelf(), i == c.idle) << c.count << " " << i;
            EXPECT_EQ(stack.StackObjects[static_cast<std::size_t>(i)].WarningObject->ActiveSelf(), i == c.warning) << c.count << " " << i;
        }
    }
}

}  // namespace
