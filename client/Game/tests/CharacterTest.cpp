/*
 * Runs two players' character views through simulated frames and checks what they show: alpha,
 * tint, flashes, sight circle, effects, water depth and overhead display. A test changes
 * simulation state or hands an event to a view, runs Frames so the views pick the change up, then
 * reads the result back from the view or its materials. The tests run a frame before their first
 * ViewOf. The later tests derive from the same two-player setup and put a recording fake behind
 * HudRegistry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/Game/tests/GameViewFixture.h"
#include "client/Graphics/Rendering/MatchShaders.h"

namespace character_test {
namespace {

using gametest::GameViewTest;
using viewtest::Buff;
using BT = Sim::CharacterBuffType;

// Everything is seen from me: the hub follows it and it hosts its own sight. The visible set
// starts empty, so other stays unseen until SetSeen(true).
class CharacterTest : public GameViewTest {
protected:
    CharacterTest() {
        me = Player(1);
        other = Player(2);
        hub.current = me;
        Sim::Sight* sight = frame->TryGet<Sim::Sight>(me);
        sight->Host = me;
        sight->SetVisibles(frame->AllocateHashSet<lockstep::EntityRef>());
    }
    // Whether the followed character sees the other one.
    void SetSeen(bool seen) {
        auto visibles = frame->ResolveHashSet(frame->TryGet<Sim::Sight>(me)->Visibles());
        if (seen)
            visibles.Add(other);
        else
            visibles.Remove(other);
    }
    lockstep::EntityRef me, other;
};

// A frame is 1/30 s here, so 8 per second means 8/30 a frame: one frame gives 8/30, two more
// 24/30, and the fourth would reach 32/30 but stops at 1. The model's colour must carry the same
// alpha as the view.
TEST_F(CharacterTest, AlphaStartsAtItsTargetThenFadesAtEightPerSecond) {
    SetSeen(false);
    Frames(2);
    Character* view = ViewOf(other);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentAlpha(), 0.0f);  // hidden on its first update: no fade in from 1
    EXPECT_FLOAT_EQ(ViewOf(me)->CurrentAlpha().value(), 1.0f);
    SetSeen(true);
    struct Step {
        int frames;
        float alpha;
    };
    for (const Step s : {Step{1, 8.0f / 30}, Step{2, 24.0f / 30}, Step{1, 1.0f}}) {
        Frames(s.frames);
        EXPECT_NEAR(*view->CurrentAlpha(), s.alpha, 1e-5);
        EXPECT_NEAR(ModelColor(*view).a, s.alpha, 1e-5);
    }
}

// Sight decides the alpha in states 2 and 6; in 0, 1, 7 and 9 other shows although it is still
// unseen. The cases share one view, so each starts from the alpha the one before left.
TEST_F(CharacterTest, OutsideThePlayingStatesEveryCharacterIsVisible) {
    SetSeen(false);
    struct Case {
        std::int32_t state;
        float alpha;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 0}, Case{6, 0}, Case{7, 1}, Case{9, 1}}) {
        hub.state = c.state;
        // A whole fade takes four frames at 8/30 each, so eight leave the alpha settled.
        Frames(8);
        EXPECT_FLOAT_EQ(*ViewOf(other)->CurrentAlpha(), c.alpha) << c.state;
    }
    // The followed character with a newbie-resurrection buff fades out.
    hub.state = 2;
    frame.AddBuff(me, Buff(BT::NewbieResurrection, 0, 1));
    Frames(8);
    EXPECT_FLOAT_EQ(*ViewOf(me)->CurrentAlpha(), 0.0f);
}

TEST_F(CharacterTest, BushTintTheLaterBuffsLookAndHitFlashes) {
    SetSeen(true);
    Frames(2);
    Character& mine = *ViewOf(me);
    Character& theirs = *ViewOf(other);
    EXPECT_EQ(RGBColor(ModelColor(mine)), RGBColor::White);
    frame->TryGet<Sim::Sight>(me)->BushIndex = 1;
    Frames(1);
    EXPECT_EQ(RGBColor(ModelColor(mine)), RGBColor::HideColor);
    frame->TryGet<Sim::Sight>(me)->BushIndex = 0;

    struct Case {
        std::string name;
        std::vector<BT> buffs;  // first to last
        RGBColor tint;
        const char* shader;  // null: the material's own
        float speed;
    };
    // The order of the buffs decides, not their kind: Frozen then Sneak gives the hide tint
    // without the freeze shader, Sneak then Frozen the reverse. The empty case at the end checks
    // that the material's own shader comes back once the buffs are gone.
    for (const Case& c : {Case{"frozen", {BT::Frozen}, RGBColor::White, MatchShaders::Freeze, 0},
                          Case{"petrified", {BT::Petrification}, RGBColor::White, MatchShaders::Petrification, 0},
                          Case{"wraith", {BT::ReaperWraithForm}, RGBColor::White, MatchShaders::ReaperSkill2, 1},
                          Case{"a later sneak wins over frozen", {BT::Frozen, BT::Sneak}, RGBColor::HideColor, nullptr, 1},
                          Case{"a later freeze wins over sneak", {BT::Sneak, BT::Frozen}, RGBColor::White, MatchShaders::Freeze, 0},
                          Case{"none", {}, RGBColor::White, nullptr, 1}}) {
        frame.ClearBuffs(me);
        for (BT b : c.buffs) frame.AddBuff(me, Buff(b, 100));
        Frames(1);
        EXPECT_EQ(RGBColor(ModelColor(mine)), c.tint) << c.name;
        const std::string shader = mine.PrefabRoot->GetComponent<MaterialController>()->Materials().front()->ShaderName();
        EXPECT_EQ(shader, c.shader ? c.shader : "Sprites/Default") << c.name;
    }

    // Hits: red on the followed character, light brown on others; over in 0.1 s.
    struct Hit {
        lockstep::EntityRef target;
        RGBColor flash;
    };
    for (const Hit h : {Hit{me, {1, 0, 0}}, Hit{other, {0.8f, 0.7f, 0.6f}}}) {
        Sim::EventCharacterDamaged e;
        e.Target = h.target;
        Character& view = *ViewOf(h.target);
        view.OnCharacterDamaged(e);
        Frames(1);
        EXPECT_EQ(RGBColor(ModelColor(view, "_Flash")), h.flash);
        // With the frame before, this makes 4/30 s, about 0.133 s, which is past the flash's 0.1
        // s.
        Frames(3);
        EXPECT_EQ(RGBColor(ModelColor(view, "_Flash")), RGBColor::Black);
    }
    (void)theirs;
}

// The circle fades by a third per frame, 10 per second at 1/30 s: 1/3, 2/3, then two more frames
// would give 4/3 but stop at 1. These are shares of the outline colour's alpha, which is the
// circle's full value.
TEST_F(CharacterTest, TheFollowedPlayerInABushShowsItsOwnSightCircleFadingIn) {
    SetSeen(true);
    Frames(2);
    Character& mine = *ViewOf(me);
    Character& theirs = *ViewOf(other);
    ASSERT_NE(mine.BushSightCircleRange, nullptr);
    ASSERT_NE(theirs.BushSightCircleRange, nullptr);
    // Each view holds the circle under its own object, not the template's.
    engine::GameObject& circle = mine.BushSightCircleRange->Object();
    EXPECT_TRUE(circle.IsChildOf(mine.GetGameObject()));
    EXPECT_TRUE(theirs.BushSightCircleRange->Object().IsChildOf(theirs.GetGameObject()));
    EXPECT_FALSE(circle.ActiveSelf());
    auto alpha = [&] {
        auto* renderer = circle.GetComponentInChildren<engine::MeshRenderer>(true);
        return renderer->Materials().front()->GetColor("_Color").a;
    };
    const float outline = mine.BushSightCircleRange->OutlineColor().a;
    frame->TryGet<Sim::Sight>(me)->BushIndex = 1;
    struct Step {
        int frames;
        bool active;
        float share;  // of the outline alpha
    };
    const std::vector<Step> steps = {{1, true, 1.0f / 3}, {1, true, 2.0f / 3}, {2, true, 1}};
    for (const Step& step : steps) {
        Frames(step.frames);
        EXPECT_EQ(circle.ActiveSelf(), step.active);
        EXPECT_NEAR(alpha(), step.share * outline, 1e-4);
    }
    EXPECT_NEAR(circle.GetComponentInChildren<engine::MeshFilter>(true)->GetTransform().LocalScale().x, 511134 / 65536.0f, 1e-3);
    EXPECT_FALSE(theirs.BushSightCircleRange->Object().ActiveSelf());  // not followed
    // Out of the bush it fades out and goes once the alpha is 0.
    frame->TryGet<Sim::Sight>(me)->BushIndex = 0;
    // Three thirds bring the alpha to 0, give or take float rounding, so the circle may already be
    // off or still on with next to nothing left. One more frame must switch it off.
    Frames(3);
    EXPECT_TRUE(circle.ActiveSelf() == false || alpha() < 1e-4f);
    Frames(1);
    EXPECT_FALSE(circle.ActiveSelf());
}

// The counted buffs add to a speed of 1: above 1 shows the up effect, below 1 the down effect,
// exactly 1 neither. With 0.95 and -2.0 the slow counts as about -0.9, which leaves +0.05 and the
// up effect; taken in full, the sum would be -1.05 and show the down effect.
TEST_F(CharacterTest, SpeedEffectsFollowTheSumOfTheMoveBuffs) {
    Frames(1);
    struct Case {
        std::string name;
        std::vector<std::pair<BT, double>> buffs;
        bool up, down;
    };
    for (const Case& c : {Case{"0.3 and -0.3: exactly 1, no effect", {{BT::MoveSpeedUp, 0.3}, {BT::MoveSpeedDown, -0.3}}, false, false},
                          Case{"a speed-up", {{BT::MoveSpeedUp, 0.3}}, true, false},
                          Case{"a slow-down", {{BT::MoveSpeedDown, -0.3}}, false, true},
                          Case{"-2.0 counts as about -0.9", {{BT::MoveSpeedUp, 0.95}, {BT::MoveSpeedDown_IgnoreCleanse, -2.0}}, true, false},
                          Case{"a skill's own slow is not counted", {{BT::MoveSpeedUp, 0.3}, {BT::MoveSpeedDown, -0.5}}, true, false},
                          Case{"no buffs", {}, false, false}}) {
        frame.ClearBuffs(me);
        for (const auto& [type, value] : c.buffs) {
            Sim::CharacterBuff b = Buff(type, value);
            // The case's name switches this on, so rewording it changes the test: without a
            // SkillID the slow would count, 0.3 - 0.5 = -0.2, and the down effect would show.
            if (c.name.find("skill's own") != std::string::npos && type == BT::MoveSpeedDown) b.SkillID = 10501;
            frame.AddBuff(me, b);
        }
        Frames(1);
        const auto& shown = ViewOf(me)->CommonStateEffects();
        EXPECT_EQ(shown.count(BT::MoveSpeedUp) != 0, c.up) << c.name;
        EXPECT_EQ(shown.count(BT::MoveSpeedDown) != 0, c.down) << c.name;
    }
    // Another buff with a common effect gets its own; it goes with the buff.
    frame.ClearBuffs(me);
    frame.AddBuff(me, Buff(static_cast<BT>(95)));
    Frames(1);
    ASSERT_EQ(ViewOf(me)->CommonStateEffects().count(static_cast<BT>(95)), 1u);
    // This pointer is read again after the buff has gone. That works because the effect goes back
    // to a pool switched off instead of being destroyed.
    Effect* poison = ViewOf(me)->CommonStateEffects().at(static_cast<BT>(95)).Get();
    ASSERT_NE(poison, nullptr);
    EXPECT_EQ(poison->GetTransform().Parent(), &ViewOf(me)->PrefabRoot->GetTransform());
    frame.ClearBuffs(me);
    Frames(1);
    EXPECT_TRUE(ViewOf(me)->CommonStateEffects().empty());
    EXPECT_FALSE(poison->GetGameObject().ActiveInHierarchy());  // back in its pool
}

TEST_F(CharacterTest, InWaterTheModelSinksByTheSmoothedDepth) {
    struct Case {
        std::string name;
        bool marine;
        float depth;
    };
    for (const Case& c : {Case{"in water", false, -1.8f}, Case{"a marine passive", true, -0.8f}, Case{"out of water", false, 0}}) {
        frame.ClearBuffs(me);
        if (c.marine) frame.AddBuff(me, Buff(BT::MarinePassive, 0.1));
        frame.CharacterOf(me).InWater = c.depth != 0;
        Frames(1);
        const float first = ViewOf(me)->WaterOffset();
        Frames(30);
        EXPECT_NEAR(ViewOf(me)->WaterOffset(), c.depth, 1e-3) << c.name;
        EXPECT_NEAR(ViewOf(me)->PrefabRoot->GetTransform().LocalPosition().y, c.depth, 1e-3) << c.name;
        if (c.depth != 0) {
            EXPECT_NE(first, c.depth) << c.name;  // smoothed, not a jump
        }
    }
}

// The source gets a detect effect and the target a get-detected one. Both outlast a view update
// while the frame number stays 10 and go off once it is 11, which is why the test sets the number
// by hand.
TEST_F(CharacterTest, DetectionShowsUntilThePredictedFrameMovesOn) {
    Frames(1);
    frame->SetNumber(10);
    Sim::EventDetectEvent e;
    e.Source = me;
    e.Target = other;
    characters->OnDetectEvent(e);
    ASSERT_NE(ViewOf(me)->SneakDetectEffect(), nullptr);
    ASSERT_NE(ViewOf(other)->SneakGetDetectedEffect(), nullptr);
    Frames(1);
    EXPECT_TRUE(ViewOf(me)->SneakDetectEffect()->ActiveSelf());
    frame->SetNumber(11);
    Frames(1);
    EXPECT_FALSE(ViewOf(me)->SneakDetectEffect()->ActiveSelf());
    EXPECT_FALSE(ViewOf(other)->SneakGetDetectedEffect()->ActiveSelf());
    // Between two others the followed character is not involved: nothing shows.
    const lockstep::EntityRef third = Player(3);
    Frames(1);
    e.Source = other;
    e.Target = third;
    characters->OnDetectEvent(e);
    // Null, not merely inactive: other was a target before but not a source, so this effect was
    // not made for it. With the roles swapped, the check would meet an effect left over from the
    // first event.
    EXPECT_EQ(ViewOf(other)->SneakDetectEffect(), nullptr);
}

TEST_F(CharacterTest, APlayersEffectsScaleWithItsRobotAndTheViewCleansUpOnDestruction) {
    Frames(1);
    EXPECT_FLOAT_EQ(ViewOf(me)->ModelScale(), 1.5f);  // the RapidFire row's ModelSize
    frame.AddBuff(me, Buff(BT::MoveSpeedUp, 0.5));
    Frames(1);
    ASSERT_EQ(ViewOf(me)->CommonStateEffects().size(), 1u);
    Sim::EventCharacterDestroyEvent destroyed;
    destroyed.Target = me;
    // The buff is still on the character, so the effects must go because of this call and not
    // because the buff ended.
    ViewOf(me)->OnCharacterDestroy(destroyed);
    EXPECT_TRUE(ViewOf(me)->CommonStateEffects().empty());
}

}  // namespace

namespace {

// A pooled overhead display that records what the view asks of it.
class FakeOverHead : public IOverHeadUI {
public:
    explicit FakeOverHead(engine::GameObject& object) : object_(&object) {}
    engine::GameObject& Object() override { return *object_; }
    void Initialize(engine::Transform& follow, float offsetY, bool isPlayer) override {
        followed = &follow;
        offset = offsetY;
        player = isPlayer;
    }
    void UpdateData(const lockstep::Frame&, lockstep::EntityRef) override { ++updates; }
    void SetVisible(bool v) override { visible = v; }
    void SetInBush(bool b) override { inBush = b; }
    void OnHit() override { ++hits; }
    void CleanUpBeforeRelease() override { cleaned = true; }
    bool IsSmoothFollowing() const override { return smooth; }
    void SetSmoothFollowing(bool s) override { smooth = s; }

    engine::Transform* followed = nullptr;
    float offset = 0;
    // smooth starts true, so finding it false later shows that the view turned it off on
    // attaching.
    bool player = false, visible = false, inBush = false, cleaned = false, smooth = true;
    int updates = 0, hits = 0;

private:
    // Not owned: the object can be destroyed while this fake lives on.
    engine::GameObject* object_;
};

// Acts as the registry's provider: asking for a display makes a new fake, and giving one back only
// raises a count. Released fakes stay in displays, so tests can still read what they recorded.
class OverHeadTest : public CharacterTest {
protected:
    OverHeadTest() {
        HudRegistry::SetProvider<IOverHeadUI>({[this](engine::GameObject*) -> IOverHeadUI* {
                                                   auto& go = engine::GameObject::Create("OverHead");
                                                   displays.push_back(std::make_unique<FakeOverHead>(go));
                                                   return displays.back().get();
                                               },
                                               [this](IOverHeadUI&) { ++released; }});
    }
    // The provider's lambdas capture this, so the registry must drop them before displays and
    // released are destroyed.
    ~OverHeadTest() override { HudRegistry::Clear(); }
    // Held by unique_ptr so that a reference to one fake stays valid when the vector grows.
    std::vector<std::unique_ptr<FakeOverHead>> displays;
    int released = 0;
};

// The flag is looked at during a frame, so each attach or detach needs a Frames call after the
// change.
TEST_F(OverHeadTest, TheDisplayIsAttachedWhileTheHealthAsksForItAndDetachedOtherwise) {
    Frames(1);
    EXPECT_TRUE(displays.empty());  // no ShowOverHeadUi: none
    Sim::Health health;
    health.ShowOverHeadUi = true;
    frame->Add(me, health);
    Frames(1);
    ASSERT_EQ(displays.size(), 1u);
    FakeOverHead& shown = *displays[0];
    EXPECT_EQ(shown.followed, &ViewOf(me)->PrefabRoot->GetTransform());
    EXPECT_FLOAT_EQ(shown.offset, 150);  // no placeholder under the view
    EXPECT_TRUE(shown.player);
    EXPECT_TRUE(shown.visible);
    EXPECT_FALSE(shown.smooth);  // smooth following starts when the local state becomes Playing
    EXPECT_GE(shown.updates, 2);  // attached, then updated every frame
    Frames(2);
    EXPECT_EQ(displays.size(), 1u);  // kept, not attached again

    Sim::EventCharacterDamaged hit;
    hit.Target = me;
    ViewOf(me)->OnCharacterDamaged(hit);
    EXPECT_EQ(shown.hits, 1);
    frame->TryGet<Sim::Sight>(me)->BushIndex = 1;
    Frames(1);
    EXPECT_TRUE(shown.inBush);
    ViewOf(me)->OnLocalGameStateChanged(2);
    EXPECT_TRUE(shown.smooth);

    // The health no longer asks: detached and released; a dead character likewise.
    frame->TryGet<Sim::Health>(me)->ShowOverHeadUi = false;
    Frames(1);
    EXPECT_TRUE(shown.cleaned);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(ViewOf(me)->GetOverHeadUI(), nullptr);
    frame->TryGet<Sim::Health>(me)->ShowOverHeadUi = true;
    Frames(1);
    ASSERT_EQ(displays.size(), 2u);
    frame.CharacterOf(me).IsDead = true;
    Frames(1);
    // The health still asks for the display here, so death alone is enough to detach it.
    EXPECT_EQ(released, 2);
}

TEST_F(OverHeadTest, ThePlaceholderUnderTheViewGivesTheOffsetAndAModelChangeBringsItsOwn) {
    Frames(1);
    Character* view = ViewOf(me);
    ASSERT_NE(view, nullptr);
    auto placeholder = [&](float y) -> engine::GameObject& {
        engine::GameObject& p = engine::GameObject::Create("OverHeadUIPlaceHolder");
        p.SetParent(view->PrefabRoot.Get(), false);
        p.GetTransform().SetPosition({0, y, 0});
        return p;
    };
    engine::GameObject& first = placeholder(2.5f);
    Sim::Health health;
    health.ShowOverHeadUi = true;
    frame->Add(me, health);
    Frames(1);
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_FLOAT_EQ(displays[0]->offset, 2.5f);

    // Attached again: the same placeholder where it stands now.
    first.GetTransform().SetPosition({0, 3, 0});
    // Each change of the flag needs its own frame. Without the first one the view would find the
    // flag on again and keep the display it has.
    auto reattach = [&] {
        frame->TryGet<Sim::Health>(me)->ShowOverHeadUi = false;
        Frames(1);
        frame->TryGet<Sim::Health>(me)->ShowOverHeadUi = true;
        Frames(1);
    };
    // UpdateReferences is not called here: the height is read anew on attaching, hence 3 and not
    // the earlier 2.5.
    reattach();
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_FLOAT_EQ(displays[1]->offset, 3);

    // A new model with its own placeholder: found once the view updates its references.
    engine::Engine::Current().DestroyImmediate(&first);
    placeholder(4);
    view->UpdateReferences();
    reattach();
    ASSERT_EQ(displays.size(), 3u);
    EXPECT_FLOAT_EQ(displays[2]->offset, 4);
    frame->TryGet<Sim::Health>(me)->ShowOverHeadUi = false;
    Frames(1);
}

// Only the engine object goes away; the fake stays in displays, so its update count can still be
// read. The health keeps asking for a display, which is why the view has to take a new one.
TEST_F(OverHeadTest, ADisplayGoneWithItsPoolIsNeitherTouchedNorReleasedAndIsReplaced) {
    Sim::Health health;
    health.ShowOverHeadUi = true;
    frame->Add(me, health);
    Frames(1);
    ASSERT_EQ(displays.size(), 1u);
    // A scene change takes the pooled display's object away under the view.
    engine::Destroy(&displays[0]->Object());
    Frames(1);
    // Read after a frame has passed, since an update may still come in before the destruction
    // takes effect.
    const int updatesWhenGone = displays[0]->updates;
    Frames(2);
    EXPECT_EQ(displays[0]->updates, updatesWhenGone);
    EXPECT_EQ(released, 0);
    ASSERT_EQ(displays.size(), 2u);  // the view attached a fresh one
    EXPECT_EQ(ViewOf(me)->GetOverHeadUI(), displays[1].get());
    // Handed back before the fixture's fakes go.
    frame->TryGet<Sim::Health>(me)->ShowOverHeadUi = false;
    Frames(1);
    EXPECT_EQ(released, 1);
}

}  // namespace

}  // namespace character_test
