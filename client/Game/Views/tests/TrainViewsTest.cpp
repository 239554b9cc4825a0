/*
 * Drives train car views through a hand-edited simulation frame and checks what they show: the car
 * model, its map material, the container that comes and goes by events, and the container pools
 * filled ahead of use. The fixture remembers one current car; loading and events act on that car,
 * so a test with several cars has to switch it by hand. Editing the frame alone puts no container
 * on a car: a delivered event does that. The last test needs no train and uses the plain views
 * fixture.
 */
#include <gtest/gtest.h>

#include "client/Common/MaterialController.h"
#include "client/Game/Views/ActiveOnGameStart.h"
#include "client/Game/Views/TrainViews.h"
#include "client/Game/Views/tests/ViewsFixture.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "tables/MatchTables.h"

namespace {

using viewstest::ViewsTest;
using viewstest::Writes;

class TrainTest : public ViewsTest {
protected:
    TrainTest() {
        MapTableRow hw, ww, plain;
        hw.ID = 1;
        hw.SceneName = "Hellywood_01";
        ww.ID = 2;
        ww.SceneName = "WildWaste";
        plain.ID = 3;
        plain.SceneName = "Battleground";
        viewtest::LoadRows<MapTable>({hw, ww, plain});
        // The closure reads mapId when it is called, so a test can change the map between two
        // cars.
        Train::MapId() = [this] { return mapId; };
        // The first function hands out a display and the second only counts returns. The vector
        // keeps ownership after a release, so a test can still read what a returned display
        // recorded.
        HudRegistry::SetProvider<IOverHeadUI>({[this](engine::GameObject*) {
                                                   overheads.push_back(std::make_unique<viewstest::RecordingOverHead>(engine::GameObject::Create("OverHead")));
                                                   return overheads.back().get();
                                               },
                                               [this](IOverHeadUI&) { ++released; }});
    }
    ~TrainTest() override {
        // The hook is static and the constructor's closure captures this fixture, so it has to be
        // replaced before the fixture goes, or a later call would read a dead object.
        Train::MapId() = [] { return 0; };
    }
    // Index 0 makes the locomotive, any other index a flat car. The one frame run here creates the
    // view, so components added afterwards were not there when it was made. Each call overwrites
    // car, so save the old value if that entity is still needed.
    Train* Car(std::int16_t index) {
        car = Make("Proto/Train");
        Sim::Train t;
        t.Index = index;
        t.Type = index == 0 ? Sim::TrainType::Head : Sim::TrainType::Normal;
        frame->Add(car, t);
        Frames();
        return ViewOf<Train>(car);
    }
    // Changes only the simulation frame. The grade picks the container prefab once the
    // CreateContainer event arrives: grade 3 leads to TrainContainer_03.
    void Load(int grade) {
        frame->Add(car, Sim::Character{});
        frame->Add(car, Sim::ItemCrateAppearance{grade, Sim::ItemCrateType::TrainContainer});
    }
    Sim::EventCharacterEvent Event(Sim::CharacterEventType type) {
        Sim::EventCharacterEvent e;
        e.Target = car;
        e.EventType = type;
        return e;
    }
    engine::Material* CarMaterial(Train& train) {
        return train.Model()->GetComponentInChildren<engine::SpriteRenderer>(true)->SharedMaterial().get();
    }
    std::int32_t mapId = 0;
    lockstep::EntityRef car;
    std::vector<std::unique_ptr<viewstest::RecordingOverHead>> overheads;
    int released = 0;
};

TEST_F(TrainTest, CarModelsAndPaths) {
    EXPECT_EQ(Train::ContainerPath(3), "Prefabs/Trains/TrainContainer_03.prefab");
    Train* head = Car(0);
    ASSERT_NE(head->Model(), nullptr);
    EXPECT_NE(head->Model()->Name().find("Train_01"), std::string::npos);
    EXPECT_NE(head->Model()->Find("Train_Head"), nullptr);  // what the crossing lights react to
    Train* flat = Car(2);
    EXPECT_NE(flat->Model()->Name().find("TrainContainerVehicle_01"), std::string::npos);
}

TEST_F(TrainTest, CarMaterialFollowsTheMapSceneName) {
    // The car's model has no skinned mesh in its stand-in; a skinned one is added to see the swap.
    struct Case {
        std::int32_t map;
        const char* material;  // "" keeps the model's own
    };
    // Map 1 shows that the "_01" ending of the scene name is left out of the material name. Map 3
    // has a row but no material of its own, and map 0 has no row at all; both leave the mesh's
    // material alone.
    for (const Case& c : {Case{1, "Train_Hellywood"}, Case{2, "Train_WildWaste"}, Case{3, ""}, Case{0, ""}}) {
        mapId = c.map;
        Train* train = Car(1);
        auto& mesh = train->Model()->CreateChild("geo").AddComponent<engine::SkinnedMeshRenderer>();
        auto own = std::make_shared<engine::Material>();
        own->name = "Own";
        mesh.SetSharedMaterial(own);
        // Called by hand because the skinned mesh was added after the view had been made.
        train->SetMaterials(*train->Model());
        // The condition tests the first character of the name, so an empty name selects "Own".
        EXPECT_EQ(mesh.SharedMaterial()->name, *c.material ? c.material : "Own") << c.map;
    }
}

TEST_F(TrainTest, ContainerComesAndGoesWithItsEvents) {
    Train* train = Car(1);
    Deliver(Event(Sim::CharacterEventType::DestroyContainer));  // nothing loaded: nothing, not even the trigger
    EXPECT_TRUE(Writes(train->GetAnimator(), "SetTrigger").empty());

    Load(3);
    Deliver(Event(Sim::CharacterEventType::CreateContainer));
    ASSERT_NE(train->Container(), nullptr);
    EXPECT_NE(train->Container()->Name().find("TrainContainer_03"), std::string::npos);
    TrainContainer* container = train->Container()->GetComponent<TrainContainer>();
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(overheads.size(), 1u);
    // The recording display starts with offset 0 and smooth following on, so both values checked
    // here must have been set while the container was created.
    EXPECT_FLOAT_EQ(overheads[0]->offset, 150.0f);
    EXPECT_FALSE(overheads[0]->smooth);

    // Two hits within the flash: one continuous flash, then black again.
    Sim::EventCharacterDamaged hit;
    hit.Target = car;
    Deliver(hit);
    Frames();
    Deliver(hit);
    // A hit restarts the flash and does not extend it: one frame of about 0.033 s has passed since
    // the first hit, yet the time is back at 0.05 and not above it. One more frame leaves about
    // 0.017 s, still grey; the two after that run it out.
    EXPECT_FLOAT_EQ(container->Flashing(), 0.05f);
    Frames();
    auto* materials = train->Container()->GetComponent<MaterialController>();
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(RGBColor(materials->Materials().front()->GetColor("_Flash")), RGBColor(0.5f, 0.5f, 0.5f));
    Frames(2);
    EXPECT_EQ(RGBColor(materials->Materials().front()->GetColor("_Flash")), RGBColor::Black);

    Deliver(Event(Sim::CharacterEventType::DestroyContainer));
    EXPECT_EQ(train->Container(), nullptr);
    EXPECT_EQ(released, 1);  // the display goes with the container
    // Exactly two triggers in this order: the early DestroyContainer and the two hits added none.
    EXPECT_EQ(Writes(train->GetAnimator(), "SetTrigger"), (std::vector<std::string>{"ContainerAppear", "ContainerDisappear"}));
    // The container's explosion (no effect row) lasts one second, then goes back to its pool.
    EXPECT_EQ(ActiveCount("explosion_luggage"), 1u);
    // 40 frames are about 1.33 s, comfortably past the one second.
    Frames(40);
    EXPECT_EQ(ActiveCount("explosion_luggage"), 0u);
}

TEST_F(TrainTest, FlatCarsFillTheContainerPoolsForEveryCarAtOnce) {
    // Two grades; the locomotive and two flat cars. Car n makes sure each grade's pool holds n
    // prepared containers; none stays out, and loading both cars at once takes only those.
    TrainTableRow low, high;
    low.ID = high.ID = 1;
    low.Grade = 1;
    high.Grade = 3;
    // Grade 1 is listed twice on purpose: a repeated grade must not enlarge its pool, so the count
    // expected below stays 2.
    viewtest::LoadRows<TrainTable>({low, high, low});
    const auto pool = [](int grade) { return InstancePool::GetPool(Train::ContainerPath(grade), InstancePool::Category::Ingame); };
    Car(0);
    EXPECT_EQ(pool(1)->CountAll(), 0u);  // the locomotive carries none
    // Car 2 comes before car 1, so car 1 finds two containers where it needs one and adds nothing.
    // Filling by addition would give 3.
    Train* second = Car(2);
    const lockstep::EntityRef secondCar = car;
    Train* first = Car(1);
    for (int grade : {1, 3}) {
        EXPECT_EQ(pool(grade)->CountAll(), 2u) << grade;
        EXPECT_EQ(pool(grade)->CountInactive(), 2u) << grade;
    }
    EXPECT_EQ(first->Container(), nullptr);
    EXPECT_EQ(released, static_cast<int>(overheads.size()));  // every display fetched while warming went back

    for (auto [view, entity] : {std::pair{first, car}, std::pair{second, secondCar}}) {
        // Load and Event work on car, so it is pointed at the entity whose view is checked.
        car = entity;
        Load(3);
        Deliver(Event(Sim::CharacterEventType::CreateContainer));
        ASSERT_NE(view->Container(), nullptr);
        EXPECT_NE(view->Container()->GetComponent<TrainContainer>(), nullptr);
        EXPECT_TRUE(view->Container()->ActiveInHierarchy());
    }
    EXPECT_NE(first->Container(), second->Container());
    // Still two in total with both in use: the loads took the prepared containers and created
    // none.
    EXPECT_EQ(pool(3)->CountAll(), 2u);
    EXPECT_EQ(pool(3)->CountActive(), 2u);
}

// The entity is built by hand because Car would run a frame before the load could be added. No
// CreateContainer event is delivered here, so the trigger comes from the view's creation and the
// container stays null.
TEST_F(TrainTest, ACarMadeWhileLoadedOnlyPlaysTheAppearance) {
    car = Make("Proto/Train");
    Sim::Train t;
    t.Index = 1;
    t.Type = Sim::TrainType::Normal;
    frame->Add(car, t);
    Load(1);
    Frames();
    Train* train = ViewOf<Train>(car);
    EXPECT_EQ(Writes(train->GetAnimator(), "SetTrigger"), (std::vector<std::string>{"ContainerAppear"}));
    EXPECT_EQ(train->Container(), nullptr);
}

TEST_F(ViewsTest, ActiveOnGameStartShowsItsSpriteWhenTheGameStateChanges) {
    for (bool playing : {true, false}) {
        frame->Global()->GameState = playing ? Sim::GameState::Playing : Sim::GameState::Ready_1;
        engine::GameObject& o = engine::GameObject::Create("Lamp");
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        // The object is inactive while the component is added, so SpriteRenderer is already set
        // when activation first runs the component's start-up code.
        o.SetActive(false);
        auto& lamp = o.AddComponent<ActiveOnGameStart>();
        lamp.SpriteRenderer = &sprite;
        o.SetActive(true);
        EXPECT_FLOAT_EQ(sprite.color.a, 0.0f);
        Frames();
        // With Playing the sprite shows after one frame without an event. With Ready_1 it stays at
        // alpha 0 until the event below, which shows it although the state in the frame is still
        // Ready_1.
        EXPECT_FLOAT_EQ(sprite.color.a, playing ? 1.0f : 0.0f);
        Deliver(Sim::EventGameStateChangedEvent{});
        EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
    }
}

}  // namespace
