/*
 * Checks the point arithmetic of RailwayPolygon and the default outlines, then drives a
 * SignalLight through a running engine. The light's test moves named colliders in and out of the
 * trigger and steps the engine after each move, since the trigger reacts during a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Game/MapObject/MapMarkers.h"
#include "client/Game/MapObject/RailwayPolygon.h"
#include "client/Game/MapObject/SignalLight.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using Type = RailwayPolygon::PositionType;

TEST(RailwayPointTest, ArithmeticKeepsTheLeftPointsType) {
    const RailwayPolygon::Point station(Type::Station, 1, 2, 3);
    const RailwayPolygon::Point normal(Type::Normal, engine::Vector3{4, 5, 6});
    struct Case {
        RailwayPolygon::Point p;
        Type type;
        engine::Vector3 v;
    };
    // Each operator is covered, and the mixed pairs appear in both orders where the result's type
    // depends on it.
    const std::vector<Case> cases = {
        {station - normal, Type::Station, {-3, -3, -3}}, {normal - station, Type::Normal, {3, 3, 3}},
        {station + normal, Type::Station, {5, 7, 9}},    {-station, Type::Station, {-1, -2, -3}},
        {normal * 2.0f, Type::Normal, {8, 10, 12}},      {2.0f * station, Type::Station, {2, 4, 6}},
        {normal / 2.0f, Type::Normal, {2, 2.5f, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.Type, c.type);
        // Goes through the implicit conversion, so that is tested along with the values.
        const engine::Vector3 v = c.p;
        EXPECT_EQ(v, c.v);
    }
    const RailwayPolygon railway;
    ASSERT_EQ(railway.Points.size(), 4u);
    EXPECT_EQ(static_cast<engine::Vector3>(railway.Points[2]), (engine::Vector3{2, 0, 2}));
    EXPECT_EQ(PolygonToMesh().Points.size(), 4u);
}

TEST(SignalLightTest, SwitchesForNamesContainingHeadCaseSensitive) {
    engine::Engine eng;
    engine::GameObject& light = engine::GameObject::Create("SignalLight");
    auto& animator = light.AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters.push_back({"On", engine::AnimatorParameter::Type::Bool});
    controller->layers.push_back({});
    animator.SetController(controller);
    auto& audio = light.AddComponent<engine::AudioSource>();
    audio.clip = std::make_shared<engine::AudioClip>();
    // Looping keeps the source playing for as long as the car is inside, so IsPlaying reflects the
    // switch and not the clip's length.
    audio.loop = true;
    // Added before SignalLight, whose OnCreate then picks up this trigger with its radius of 2
    // instead of adding one.
    light.AddComponent<engine::GroundTrigger>().Radius = 2;
    auto& signal = light.AddComponent<SignalLight>();
    signal.Animator = &animator;
    signal.AudioSource = &audio;
    eng.Step(0.1);
    struct Case {
        const char* name;
        bool switches;
    };
    for (const Case& c : {Case{"Train_Head", true}, Case{"HeadLamp", true}, Case{"LocomotiveHeadCar", true}, Case{"train_head", false},
                          Case{"Car", false}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject& car = engine::GameObject::Create(c.name);
        car.AddComponent<engine::GroundCollider>().Radius = 1;
        // The radii add up to 2 + 1 = 3, so a car at distance 10 is outside and one at distance 1
        // is inside.
        car.GetTransform().SetPosition({10, 0, 0});
        eng.Step(0.1);
        car.GetTransform().SetPosition({1, 0, 0});
        eng.Step(0.1);
        EXPECT_EQ(animator.GetBool("On"), c.switches);
        EXPECT_EQ(audio.IsPlaying(), c.switches);
        car.GetTransform().SetPosition({10, 0, 0});
        eng.Step(0.1);
        // Holds for every case: a matching car has switched the light off by leaving, and the
        // others never switched it on.
        EXPECT_FALSE(animator.GetBool("On"));
        EXPECT_FALSE(audio.IsPlaying());
        // The car is removed before the next case, so each name meets the trigger alone.
        eng.Destroy(&car);
        eng.Step(0.1);
    }
}

}  // namespace
