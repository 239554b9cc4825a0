/*
 * Exercises the item and item crate views against a simulated frame. Tests put components on
 * entities, run frames so that the updater gives those entities views, then deliver simulation
 * events or call a view directly and read back its model, scale, colour, pickability or sounds.
 * The fixtures set up the state the views judge by: a followed player whose shield is full, loaded
 * table rows, or a camera and a sound provider. A change that a view learns of through an event is
 * written to the frame first and the event delivered after it. Several tests also check that a
 * view object whose entity has gone is kept idle and given to a later item.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/Game/Character.h"
#include "client/Game/Views/ItemViews.h"
#include "client/Game/Views/tests/ViewsFixture.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Camera.h"
#include "tables/ItemTables.h"

namespace {

using viewstest::ViewsTest;
using viewstest::Writes;

// The grade goes into the file name for some types and is dropped for others: RobotPower with 2
// gives RobotPower2, while HealKit with 3 gives plain HealKit. PilotSkillPoint maps to a prefab
// spelled PlayerSkillPoint. HealKitBox and None have no prefab and give an empty path.
TEST(ItemPathTest, ModelPathByTypeAndGrade) {
    using T = Sim::ItemType;
    const std::vector<std::tuple<T, int, std::string>> cases = {
        {T::RobotPower, 2, "Prefabs/Item/RobotPower2.prefab"},   {T::Shield, 4, "Prefabs/Item/Shield4.prefab"},
        {T::PilotSkillPoint, 1, "Prefabs/Item/PlayerSkillPoint1.prefab"}, {T::HealKit, 3, "Prefabs/Item/HealKit.prefab"},
        {T::SpeedUp, 0, "Prefabs/Item/SpeedUp.prefab"},         {T::PlayerSearch, 0, "Prefabs/Item/PlayerSearch.prefab"},
        {T::Grimoire, 0, "Prefabs/Item/Grimoire.prefab"},       {T::HealKitBox, 1, ""},
        {T::None, 0, ""},
    };
    for (const auto& [type, grade, path] : cases) EXPECT_EQ(Item::GetPrefabPath(type, grade), path) << rk::EnumToString(type);
}

// Follows player 1, whose shield is full at 100 of 100 and of level 2. Against that state a shield
// item of level 1 or 2 is not pickable, while one of level 3 is.
class ItemViewTest : public ViewsTest {
protected:
    ItemViewTest() {
        follower = frame.Player(1);
        hub.current = follower;
        Sim::Player* p = frame->TryGet<Sim::Player>(follower);
        p->Shield = p->MaxShield = 100;
        p->ShieldLevel = 2;
    }
    // The component is complete before the frames run, so the view meets its item with type and
    // level already set. Callers check the returned view before they use it.
    Item* ShieldItem(int level) {
        const lockstep::EntityRef e = Make("Proto/Item");
        Sim::Item item;
        item.Type = Sim::ItemType::Shield;
        item.Level = static_cast<std::int16_t>(level);
        frame->Add(e, item);
        Frames();
        return ViewOf<Item>(e);
    }
    // Reads the first material of the first sprite renderer, searching inactive children too. The
    // item must have a model when this is called.
    static float Alpha(Item& item) {
        return item.Model()->GetComponentInChildren<engine::SpriteRenderer>(true)->Materials().front()->GetColor("_Color").a;
    }
    lockstep::EntityRef follower;
};

// A level 2 item brings nothing to a full level 2 shield, so it is shown at half scale and half
// alpha; a level 3 item is an upgrade and stays pickable. With the shield down to 40 of 100 the
// level 2 item is worth taking again.
TEST_F(ItemViewTest, ShieldItemsDimWhileTheShieldIsFullAndReturnAfterDamage) {
    Item* same = ShieldItem(2);
    Item* higher = ShieldItem(3);
    ASSERT_TRUE(same && higher && same->Model());
    EXPECT_FALSE(same->IsPickable());
    EXPECT_FLOAT_EQ(same->GetTransform().LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(Alpha(*same), 0.5f);
    EXPECT_TRUE(higher->IsPickable());

    // The loss goes into the frame before the event, because the event built here is given a
    // target and no shield amount. The target is player 2's character while the shield belongs to
    // player 1, so the items re-evaluate whoever was hit.
    frame->TryGet<Sim::Player>(follower)->Shield = 40;
    Sim::EventCharacterDamaged damaged;
    damaged.Target = frame.Character(2);  // any character damaged
    Deliver(damaged);
    EXPECT_TRUE(same->IsPickable());
    EXPECT_FLOAT_EQ(same->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(*same), 1.0f);
}

TEST_F(ItemViewTest, WithoutAFollowedPlayerPickabilityKeepsItsValueAndAnInactiveViewLooksFull) {
    Item* item = ShieldItem(1);
    ASSERT_FALSE(item->IsPickable());
    // An empty reference means that nobody is followed. ReEvaluate then has no shield to compare
    // with and must leave the last answer, not pickable, as it was.
    hub.current = {};
    item->ReEvaluate();
    EXPECT_FALSE(item->IsPickable());
    // The shield is still full here, so the change to pickable and full size comes from the
    // deactivation alone.
    item->GetGameObject().SetActive(false);
    EXPECT_TRUE(item->IsPickable());
    EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ItemViewTest, LastDangerZonePhaseShrinksTheItemAwayInHalfASecond) {
    Item* item = ShieldItem(3);
    Sim::EventDangerZoneChangedPhase e;
    // Equal Phase and LastPhase make this the last phase; the event is then delivered once as
    // predicted and once as verified.
    e.DangerZone.Phase = e.DangerZone.LastPhase = 7;
    Deliver(e, /*verified=*/false);  // predicted phases are ignored
    // Twenty frames are more than the eighteen within which the real shrink below finishes, so a
    // shrink wrongly started by the predicted event would show here.
    Frames(20);
    EXPECT_TRUE(item->GetGameObject().ActiveSelf());
    Deliver(e);
    // The two waits bracket the half second: the item is still active after 8 frames and inactive
    // after 18.
    Frames(8);
    EXPECT_TRUE(item->GetGameObject().ActiveSelf());
    Frames(10);
    EXPECT_FALSE(item->GetGameObject().ActiveSelf());
}

// The item views hear their events together: every live view hears each one, a waiting view
// none, and they go on hearing when the view they were first heard through goes for good, or
// when every view went and new ones came.
TEST_F(ItemViewTest, EveryLiveItemViewHearsTheEventsAndGoesOnWhenTheFirstViewGoes) {
    Sim::Player* player = frame->TryGet<Sim::Player>(follower);
    // Runs no frames itself, so that several items can be added first and get their views in the
    // same run. The cast is needed because narrowing an int inside braces does not compile.
    const auto shield = [this](int level) {
        const lockstep::EntityRef e = Make("Proto/Item");
        frame->Add(e, Sim::Item{.Level = static_cast<std::int16_t>(level), .Type = Sim::ItemType::Shield});
        return e;
    };
    // Sets what is left of the followed player's shield, then tells the views. All items in this
    // test are level 2, so 40 makes them pickable and 100 makes them not pickable.
    const auto damage = [&](int shieldLeft) {
        player->Shield = shieldLeft;
        Sim::EventCharacterDamaged damaged;
        damaged.Target = frame.Character(2);
        Deliver(damaged);
    };
    // The declarators are initialised from left to right, so the entity called first is also the
    // first one made.
    const lockstep::EntityRef first = shield(2), waiting = shield(2), second = shield(2);
    Frames();
    Item* firstView = ViewOf<Item>(first);
    Item* waitingView = ViewOf<Item>(waiting);
    ASSERT_TRUE(firstView && waitingView && ViewOf<Item>(second));
    frame->Destroy(waiting);
    frame->CommitDestroys();
    Frames();
    ASSERT_EQ(updater->IdleCount(), 1u);

    // Drives the shield down and up again, so a view that missed either event fails one of the two
    // checks. It ends at 100, which leaves the same starting state for the next call. Views are
    // looked up anew by entity, since an entity may have been given another object in between. A
    // failed ASSERT leaves only this lambda, not the test.
    const auto hearing = [&](const char* what) {
        for (const lockstep::EntityRef e : {first, second}) ASSERT_NE(ViewOf<Item>(e), nullptr) << what;
        damage(40);
        for (const lockstep::EntityRef e : {first, second}) EXPECT_TRUE(ViewOf<Item>(e)->IsPickable()) << what;
        damage(100);
        for (const lockstep::EntityRef e : {first, second}) EXPECT_FALSE(ViewOf<Item>(e)->IsPickable()) << what;
    };
    hearing("all there");
    EXPECT_EQ(waitingView->Model(), nullptr);  // the waiting view heard nothing, shows nothing
    // The shield is full again after the last call, so a live level 2 item would say no; the
    // waiting view keeps the answer of an inactive one.
    EXPECT_TRUE(waitingView->IsPickable());
    // The first view's object destroyed: its entity gets the waiting object.
    engine::Destroy(&firstView->GetGameObject());
    Frames(2);
    EXPECT_EQ(ViewOf<Item>(first), waitingView);
    hearing("the first view gone");
    // Every view gone, then a new item: it hears on its own.
    frame->Destroy(first);
    frame->Destroy(second);
    frame->CommitDestroys();
    Frames();
    // Views of destroyed entities are kept idle for reuse, so the idle ones have to be destroyed
    // explicitly before the next item can start with a new view.
    updater->DestroyAllViews();
    Frames();
    const lockstep::EntityRef later = shield(2);
    Frames();
    Item* laterView = ViewOf<Item>(later);
    ASSERT_NE(laterView, nullptr);
    // The last hearing call left the shield at 100, so the new level 2 item starts out not
    // pickable.
    ASSERT_FALSE(laterView->IsPickable());
    damage(40);
    EXPECT_TRUE(laterView->IsPickable());
}

TEST_F(ItemViewTest, AnItemsViewIsKeptForTheNextItemAndShowsOnlyThatItem) {
    // A dimmed shield item (the followed player's shield is full), shrinking at the last phase,
    // leaves; a speed-up comes and gets the same view object, full and at full size.
    const lockstep::EntityRef shield = Make("Proto/Item");
    frame->Add(shield, Sim::Item{.Level = 2, .Type = Sim::ItemType::Shield});
    Frames();
    Item* item = ViewOf<Item>(shield);
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(item->IsPickable());
    // The view lets go of its model when the item leaves, so the test holds its own reference to
    // follow the object into the pool. The reference also tells whether the object was destroyed.
    const engine::Ref<engine::GameObject> shieldModel(item->Model());
    Sim::EventDangerZoneChangedPhase last;
    last.DangerZone.Phase = last.DangerZone.LastPhase = 7;
    Deliver(last);
    // Four frames leave the half-second shrink under way when the entity is destroyed, so a
    // leftover shrink could carry over to the next item.
    Frames(4);
    frame->Destroy(shield);
    frame->CommitDestroys();
    Frames();
    ASSERT_FALSE(shieldModel.IsGone());
    EXPECT_TRUE(InstancePool::IsPoolInstance(shieldModel.Get()));
    EXPECT_FALSE(shieldModel->ActiveInHierarchy());  // back in its pool
    EXPECT_EQ(updater->IdleCount(), 1u);
    // A waiting view hears nothing: no pick-up, no re-evaluation.
    item->OnItemGain(follower, Sim::ItemType::Shield, 2);
    item->ReEvaluate();
    EXPECT_EQ(item->Model(), nullptr);

    const lockstep::EntityRef speed = Make("Proto/Item");
    frame->Add(speed, Sim::Item{.Level = 1, .Type = Sim::ItemType::SpeedUp});
    Frames(20);  // past the end of the shrink it would have run
    ASSERT_EQ(ViewOf<Item>(speed), item);
    EXPECT_EQ(updater->IdleCount(), 0u);
    EXPECT_EQ(item->ItemType(), Sim::ItemType::SpeedUp);
    ASSERT_NE(item->Model(), nullptr);
    EXPECT_NE(item->Model()->Name().find("SpeedUp"), std::string::npos);
    EXPECT_TRUE(item->IsPickable());
    EXPECT_TRUE(item->GetGameObject().ActiveInHierarchy());
    // A scale of 1 rules out both leftovers: the 0.5 of the dimmed shield and any value from the
    // unfinished shrink.
    EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(*item), 1.0f);
    // The shield's model stays in its pool, untouched by the view's new item.
    EXPECT_FALSE(shieldModel->ActiveInHierarchy());
}

// The pick-up sound: the clips of the stand-ins come from a provider that has every sound (one
// second long), a camera looks at the origin, and the client's sound manager exists.
class ItemPickUpSoundTest : public ItemViewTest {
protected:
    class Clips final : public engine::ResourceProvider {
    public:
        std::shared_ptr<engine::Asset> Load(std::string_view path) override {
            // Anything outside Audios/ gets no asset. Taking substr from position 0 does not throw
            // for a path shorter than seven characters; it just compares unequal.
            if (path.substr(0, 7) != "Audios/") return nullptr;
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = std::string(path);
            clip->length = 1.0;
            clip->channels = 1;
            clip->frequency = 22050;
            return clip;
        }
    };
    ItemPickUpSoundTest() {
        clienttest::RegisterCoreOnce();
        // The static initialiser runs the registration once per process, however many times the
        // fixture is constructed. The comma expression only supplies a value to store.
        static const bool sound = (RegisterSound(), true);
        (void)sound;
        eng.GetResources().SetProvider(std::make_shared<Clips>());
        // ASSERT macros cannot be used in a constructor because they return from it, so this check
        // is a non-fatal one.
        EXPECT_NE(SoundManager::Instance(), nullptr);
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        cam.GetTransform().SetPosition({0, 30, 0});
        // From a height of 30, a pitch of 90 degrees looks straight down at the origin. Items a
        // few units away are on screen, and one at 400, 400 is far outside.
        cam.GetTransform().SetLocalEulerAngles({90, 0, 0});
    }
    // The position is written before the frames run, so the view already appears at its place. The
    // x given here is what the sound test later recognises the item by.
    Item* ItemAt(Sim::ItemType type, int x, int y) {
        const lockstep::EntityRef e = Make("Proto/Item");
        Sim::Item item;
        item.Type = type;
        item.Level = 1;
        frame->Add(e, item);
        frame->TryGet<lockstep::Transform2D>(e)->Position = {lockstep::FP::FromInt64(x), lockstep::FP::FromInt64(y)};
        Frames();
        return ViewOf<Item>(e);
    }
    // Sound objects playing now, by the position they play at.
    std::vector<engine::Vector3> Playing() {
        // Objects whose sound or source is not playing are left out. Those that count must also
        // carry the pick-up clip, sit on the 3D effects mixer group and not loop, so every call
        // checks these too.
        std::vector<engine::Vector3> at;
        for (SoundObject* s : eng.FindObjectsOfType<SoundObject>()) {
            engine::AudioSource* source = s->Source.Get();
            if (!s->IsPlaying() || source == nullptr || !source->IsPlaying()) continue;
            EXPECT_EQ(source->clip ? source->clip->name : "", "Audios/Game/sfx_getItem_1.ogg");
            EXPECT_EQ(source->outputAudioMixerGroup, SoundManager::Instance()->GetMixerByType(MixerType::Sfx3D));
            EXPECT_FALSE(source->loop);
            at.push_back(s->GetTransform().Position());
        }
        return at;
    }
};

TEST_F(ItemPickUpSoundTest, EveryViewOfThePickedTypeOnScreenPlaysItsSoundOnceForTheFollowedPlayer) {
    Item* near = ItemAt(Sim::ItemType::HealKit, 2, 1);
    Item* other = ItemAt(Sim::ItemType::HealKit, -3, 0);
    Item* offScreen = ItemAt(Sim::ItemType::HealKit, 400, 400);
    Item* speed = ItemAt(Sim::ItemType::SpeedUp, 0, 2);
    ASSERT_TRUE(near && other && offScreen && speed);
    ASSERT_NE(near->PickAudioClip, nullptr);  // the stand-in's clip
    struct Case {
        const char* what;
        lockstep::EntityRef picker;
        Sim::ItemType type;
        std::size_t sounds;
    };
    // The two silent cases come first. No frames run between cases, so sounds started by an
    // earlier case would still be playing and be counted in the next.
    for (const Case& c : {Case{"another player picks", frame.Player(2), Sim::ItemType::HealKit, 0},
                          Case{"the followed player picks a type without a view", follower, Sim::ItemType::Shield, 0},
                          Case{"the followed player picks", follower, Sim::ItemType::HealKit, 2}}) {
        for (Item* item : {near, other, offScreen, speed}) item->OnItemGain(c.picker, c.type, 1);
        const std::vector<engine::Vector3> at = Playing();
        EXPECT_EQ(at.size(), c.sounds) << c.what;
        // An x of 2 is the near kit and -3 the other one. A sound from the speed-up at 0 or the
        // far kit at 400 would fail here.
        for (const engine::Vector3& p : at) EXPECT_TRUE(std::abs(p.x - 2) < 1e-3 || std::abs(p.x + 3) < 1e-3) << c.what << " at " << p.x;
    }
    // Each play ends with its clip and the sound object goes back to its pool.
    Frames(40);
    EXPECT_TRUE(Playing().empty());
    EXPECT_TRUE(eng.FindObjectsOfType<SoundObject>().empty());
}

// Loads one crate row, for object type 100, and one effect row for the explosion. The row's Id is
// 1, so a path found for 100 shows that the lookup goes by object type and not by Id.
class CrateViewTest : public ViewsTest {
protected:
    CrateViewTest() {
        ItemCrateTableRow row;
        row.Id = 1;
        row.Model = "Crate_Wood";
        row.ObjectType = 100;
        viewtest::LoadRows<ItemCrateTable>({row});
        std::vector<EffectTableRow> effects{viewtest::EffectRow("Common_ExplosionItem_Begin", "Common/ExplosionItem_Begin", 1, 0.5f)};
        viewtest::LoadRows<EffectTable>(effects);
        MatchViewTemplates::Register();
    }
    // Remembers the new entity in crate, so Destroyed refers to the crate made last and must be
    // called after this.
    ItemCrate* Crate(Sim::ItemCrateType type, int objectType) {
        crate = Make("Proto/ItemCrate");
        frame->Add(crate, Sim::ItemCrateAppearance{objectType, type});
        Frames();
        return ViewOf<ItemCrate>(crate);
    }
    Sim::EventOnItemCrateDestroyed Destroyed() {
        Sim::EventOnItemCrateDestroyed e;
        e.entity = crate;
        return e;
    }
    lockstep::EntityRef crate;
};

TEST_F(CrateViewTest, ModelsOnlyForKnownFieldCrates) {
    EXPECT_EQ(ItemCrate::GetPrefabPath(100), "Prefabs/Item/Crate_Wood.prefab");
    EXPECT_EQ(ItemCrate::GetPrefabPath(7), "");
    struct Case {
        Sim::ItemCrateType type;
        int objectType;
        bool model;
    };
    // A model needs both a FieldDrop crate and an object type with a row. The other cases still
    // get a view, but one without model or animator.
    for (const Case& c : {Case{Sim::ItemCrateType::FieldDrop, 100, true}, Case{Sim::ItemCrateType::FieldDrop, 7, false},
                          Case{Sim::ItemCrateType::AirDrop, 100, false}, Case{Sim::ItemCrateType::TrainContainer, 100, false}}) {
        ItemCrate* view = Crate(c.type, c.objectType);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Model() != nullptr, c.model) << static_cast<int>(c.type) << " " << c.objectType;
        EXPECT_EQ(view->GetAnimator() != nullptr, c.model);
    }
}

// Both events are delivered twice, yet the animator must receive a single Destroy and a single
// Restore. The opened state set while the view is inactive is what makes the second destroy event
// do nothing.
TEST_F(CrateViewTest, DestroyOncePerOpeningAlsoWhileInactiveAndRestoreOncePerClosing) {
    ItemCrate* view = Crate(Sim::ItemCrateType::FieldDrop, 100);
    ASSERT_TRUE(view && view->GetAnimator());
    view->GetGameObject().SetActive(false);
    Deliver(Destroyed());  // reaches the inactive view
    EXPECT_TRUE(view->IsOpened());
    view->GetGameObject().SetActive(true);
    Deliver(Destroyed());  // a second one plays nothing
    const std::size_t explosions = ActiveCount("ExplosionItem");
    EXPECT_EQ(explosions, 1u);
    Sim::EventOnItemCrateRestored restored;
    restored.entity = crate;
    Deliver(restored);
    Deliver(restored);
    EXPECT_FALSE(view->IsOpened());
    EXPECT_EQ(Writes(view->GetAnimator(), "SetTrigger"), (std::vector<std::string>{"Destroy", "Restore"}));
    // The explosion runs for its row's time and fade (1 s + 0.5 s), then goes back to its pool.
    Frames(40);
    EXPECT_EQ(ActiveCount("ExplosionItem"), 1u);
    Frames(10);
    EXPECT_EQ(ActiveCount("ExplosionItem"), 0u);
}

}  // namespace
