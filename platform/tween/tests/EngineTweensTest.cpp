/*
 * Checks the tween shortcuts for engine types on live objects: transforms, cameras, UI components,
 * a scroll view, an audio source and materials. A test sets a known state, starts tweens on the
 * fixture's manager, moves time forward by hand and reads the property back from the component.
 * Manager::Update takes the scaled step first and the unscaled step second, so one clock can run
 * while the other stands still. Two tests install a driver and call Engine::Step instead, which
 * ties the manager to engine time, time scale and scene loads.
 */
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/EngineTweens.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vector3;

// The engine is declared before the manager, so it is built first and torn down last: tweens left
// over at the end of a test are released while the engine still exists. gtest builds a new fixture
// per test, so neither member carries anything over.
struct EngineTweensTest : ::testing::Test {
    engine::Engine eng;
    tween::Manager m;
};

TEST_F(EngineTweensTest, TransformShortcutsMoveScaleAndRotate) {
    GameObject& go = GameObject::Create("Arrow");
    engine::Transform& t = go.GetTransform();
    t.SetLocalPosition({40, 120, 0});
    t.SetLocalEulerAngles({0, 0, 270});
    tween::DOLocalMove(t, {40, 80, 0}, 0.5f, m).SetEase(tween::Ease::Linear);
    tween::DOScale(t, 2.0f, 1.0f, m).SetEase(tween::Ease::Linear);
    tween::DOLocalRotate(t, {0, 0, 0}, 1.0f, m).SetEase(tween::Ease::Linear);
    // A quarter second is half of the move but a quarter of the scaling and the turn: y goes from
    // 120 to 100, and the scale from 1 to 1 + 0.25 * 1 = 1.25.
    m.Update(0.25f, 0.25f);
    EXPECT_TRUE(engine::Near(t.LocalPosition(), Vector3{40, 100, 0}));
    EXPECT_TRUE(engine::Near(t.LocalScale(), Vector3{1.25f, 1.25f, 1.25f}));
    // 270 degrees to 0 the short way: through 292.5 (= -67.5), not through 202.5.
    EXPECT_NEAR(t.LocalEulerAngles().z, 292.5f, 1e-2);
    // The three tweens share this transform as their target, so one call ends them together and
    // returns 3. Passing true makes them jump to their end values first, which the next two checks
    // read.
    EXPECT_EQ(tween::DOKill(go.GetTransform(), true, m), 3);
    EXPECT_TRUE(engine::Near(t.LocalPosition(), Vector3{40, 80, 0}));
    EXPECT_TRUE(engine::Near(t.LocalScale(), Vector3{2, 2, 2}));
}

TEST_F(EngineTweensTest, PunchEndsWhereItBeganAndADestroyedObjectIsLeftAlone) {
    GameObject& model = GameObject::Create("Model");
    model.GetTransform().SetLocalPosition({1, 2, 3});
    bool completed = false;
    tween::DOPunchPosition(model.GetTransform(), {0.25f, 0.25f, 0}, 0.5f, 50, 0.0f, m).OnComplete([&] { completed = true; });
    // Forty frames of 1/60 s make about 0.67 s, enough to carry the 0.5 s punch past its end.
    for (int i = 0; i < 40; ++i) m.Update(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_TRUE(completed);
    // Compared exactly, not with Near: a rounding residue left by the punch would let an object
    // drift when it is punched again and again.
    EXPECT_EQ(model.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));

    GameObject& doomed = GameObject::Create("Doomed");
    bool killed = false, done = false;
    tween::DOShakePosition(doomed.GetTransform(), 1.0f, {1, 1, 0}, 10, 90.0f, true, m)
        .OnKill([&] { killed = true; })
        .OnComplete([&] { done = true; });
    m.Update(0.1f, 0.1f);
    // The object goes away between two updates, 0.1 s into a 1 s shake. By the end of the next
    // update the tween must be gone and have reported a kill but no completion, since its end was
    // not reached.
    eng.DestroyImmediate(&doomed);
    m.Update(0.1f, 0.1f);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(done);
    EXPECT_EQ(m.ActiveTweens(), 0);
}

TEST_F(EngineTweensTest, CameraLensAndKillByObject) {
    GameObject& go = GameObject::Create("Camera");
    auto& cam = go.AddComponent<engine::Camera>();
    cam.orthographicSize = 5.0f;
    tween::DOOrthoSize(cam, 7.0f, 0.5f, m).SetEase(tween::Ease::InBack);
    m.Update(0.25f, 0.25f);
    // The expected size comes from Evaluate itself, so this checks the start value, the distance
    // of 2 and the elapsed half, not the shape of the curve.
    EXPECT_NEAR(cam.orthographicSize, 5.0f + 2.0f * tween::Evaluate(tween::Ease::InBack, 0.5f), 1e-5);
    // Killing the camera's animations and starting a new one, as a repeated request does.
    EXPECT_EQ(tween::DOKill(cam, false, m), 1);
    tween::DOFieldOfView(cam, 12.0f, 3.0f, m).SetEase(tween::Ease::InOutCubic);
    m.Update(3.0f, 3.0f);
    EXPECT_EQ(cam.fieldOfView, 12.0f);
}

TEST_F(EngineTweensTest, TheDriverMovesTweensWithTheEngineClocks) {
    tween::TweenDriver& driver = tween::InstallDriver(eng, m);
    // Installing without explicit capacities brings the manager to the startup constants. The
    // literal numbers below pin those constants, so changing one of them fails here.
    EXPECT_EQ(m.TweenCapacity(), tween::kStartupTweenCapacity);
    EXPECT_EQ(m.SequenceCapacity(), tween::kStartupSequenceCapacity);
    EXPECT_EQ(m.TweenCapacity(), 500);
    EXPECT_EQ(m.SequenceCapacity(), 312);
    EXPECT_TRUE(driver.GetGameObject().IsPersistent());
    EXPECT_EQ(driver.GetGameObject().Name(), "[Tweens]");
    // A second installation finds the first driver: the manager still moves once per frame.
    EXPECT_EQ(&tween::InstallDriver(eng, m), &driver);

    float game = 0.0f, real = 0.0f;
    // The two tweens differ in their clock alone, so a gap between `game` and `real` can come only
    // from the time scale.
    m.To<float>([&] { return game; }, [&](float x) { game = x; }, 1.0f, 1.0f).SetEase(tween::Ease::Linear);
    m.To<float>([&] { return real; }, [&](float x) { real = x; }, 1.0f, 1.0f).SetEase(tween::Ease::Linear).SetUnscaled();
    eng.Step(0.25);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.25f);
    eng.SetTimeScale(0.0);  // game paused: fades on real time go on
    eng.Step(0.25);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    eng.SetTimeScale(1.0);

    // A single scene load replaces the scenes but not the driver.
    engine::RegisterScene("Test/TweenScene", [](engine::Scene) { GameObject::Create("Content"); });
    eng.Scenes().LoadScene("Test/TweenScene");
    // The registry is global and outlives this fixture, so the scene is taken out again before
    // other tests run.
    engine::SceneRegistry::Global().Unregister("Test/TweenScene");
    eng.Step(0.25);
    EXPECT_FLOAT_EQ(game, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.75f);

    // Without its driver the manager stands still; installing again brings one back.
    eng.DestroyImmediate(&driver.GetGameObject());
    // The engine still steps, but nothing passes the step on to the manager, so `game` keeps its
    // value.
    eng.Step(0.25);
    EXPECT_FLOAT_EQ(game, 0.5f);
    tween::TweenDriver& again = tween::InstallDriver(eng, m);
    EXPECT_EQ(&again.GetManager(), &m);
    // The new driver carries the same tween on from 0.5 to 0.75. The quarter second that passed
    // without a driver is not made up.
    eng.Step(0.25);
    EXPECT_FLOAT_EQ(game, 0.75f);
}

TEST_F(EngineTweensTest, InstallingTheDriverNeverLowersCapacitiesAndDriversAreSeparatePerManager) {
    // Both numbers are above the startup capacities of 500 and 312, so the installation has
    // nothing to raise.
    m.SetCapacity(800, 400);
    tween::InstallDriver(eng, m);
    EXPECT_EQ(m.TweenCapacity(), 800);
    EXPECT_EQ(m.SequenceCapacity(), 400);
    tween::Manager other;
    tween::TweenDriver& second = tween::InstallDriver(eng, other, 10, 5);
    EXPECT_EQ(&second.GetManager(), &other);
    EXPECT_EQ(other.TweenCapacity(), tween::kDefaultTweenCapacity);  // 10 is below what it has
    // One driver per manager: the search for an existing driver has to compare managers, or the
    // second call would return the first driver and `other` would stand still.
    EXPECT_EQ(eng.FindObjectsOfType<tween::TweenDriver>().size(), 2u);
    float a = 0.0f, b = 0.0f;
    m.To<float>([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f).SetEase(tween::Ease::Linear);
    other.To<float>([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f).SetEase(tween::Ease::Linear);
    eng.Step(0.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    eng.DestroyImmediate(&second.GetGameObject());  // before `other` goes
}

TEST_F(EngineTweensTest, UiShortcutsMoveRectanglesColoursAndAlphas) {
    GameObject& go = GameObject::Create("Bar");
    auto& rt = go.AddComponent<engine::RectTransform>();
    auto& img = go.AddComponent<engine::Image>();
    auto& group = go.AddComponent<engine::CanvasGroup>();
    rt.SetAnchoredPosition({0, -100});
    rt.SetSizeDelta({100, 50});
    img.SetColor({1, 1, 1, 0});
    img.SetFillAmount(0);
    group.SetAlpha(1);
    auto& text = GameObject::Create("Label").AddComponent<engine::Text>();
    text.SetColor({1, 1, 1, 1});

    auto s = m.NewSequence();
    // Timeline: position, size and fill run over 0..1, the image fade over 0..0.5, and the group
    // fade over 1..2, because Append starts at the end of the longest item so far.
    s.Append(tween::DOAnchorPos(rt, {0, 100}, 1.0f, m).SetEase(tween::Ease::Linear))
        .Join(tween::DOSizeDelta(rt, {200, 50}, 1.0f, m).SetEase(tween::Ease::Linear))
        .Join(tween::DOFade(img, 1.0f, 0.5f, m).SetEase(tween::Ease::Linear))
        .Join(tween::DOFillAmount(img, 1.0f, 1.0f, m).SetEase(tween::Ease::Linear))
        .Append(tween::DOFade(group, 0.0f, 1.0f, m).SetEase(tween::Ease::Linear));
    // This one stays outside the sequence and runs beside it on the same manager.
    tween::DOColor(text, {1, 0, 0, 0.5f}, 1.0f, m).SetEase(tween::Ease::Linear);
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(rt.AnchoredPosition(), (engine::Vector2{0, 0}));
    EXPECT_EQ(rt.SizeDelta(), (engine::Vector2{150, 50}));
    EXPECT_EQ(img.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(img.FillAmount(), 0.5f);
    EXPECT_EQ(text.GetColor(), (engine::Color{1, 0.5f, 0.5f, 0.75f}));
    // Now at 1.5 s: the position has reached its end and holds it, while the group fade is half
    // done, from 1 to 0.5.
    m.Update(1.0f, 1.0f);
    EXPECT_EQ(rt.AnchoredPosition(), (engine::Vector2{0, 100}));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);

    // The label is destroyed: its colour tween ends without touching it; the bar's shake ends
    // back at rest.
    eng.DestroyImmediate(&text.GetGameObject());
    m.Update(0.0f, 0.0f);
    EXPECT_FALSE(m.IsTweening(&text));
    m.Update(1.0f, 1.0f);
    tween::DOShakeAnchorPos(rt, 0.5f, {10, 10}, 20, 90.0f, true, m);
    m.Update(0.25f, 0.25f);
    EXPECT_NE(rt.AnchoredPosition(), (engine::Vector2{0, 100}));
    // A count of 1 shows that the shake is the one tween left on this rectangle; those of the
    // finished sequence are no longer counted. Completing a shake means going back to the rest
    // position, not to an offset.
    EXPECT_EQ(tween::DOComplete(rt, m), 1);
    EXPECT_EQ(rt.AnchoredPosition(), (engine::Vector2{0, 100}));
    tween::DOPunchAnchorPos(rt, {0, 5}, 0.5f, 10, 1.0f, m);
    m.Update(0.05f, 0.05f);
    EXPECT_GT(rt.AnchoredPosition().y, 100.0f);
    // Killing with completion in mid-swing must also undo the offset, or the bar would stay a
    // little above y = 100.
    EXPECT_EQ(tween::DOKill(rt, true, m), 1);
    EXPECT_EQ(rt.AnchoredPosition(), (engine::Vector2{0, 100}));
}

TEST_F(EngineTweensTest, ScrollPositionAndVolume) {
    GameObject& view = GameObject::Create("Scroll");
    auto& viewRect = view.AddComponent<engine::RectTransform>();
    viewRect.SetSizeDelta({100, 100});
    GameObject& content = view.CreateChild("Content");
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    // With both y anchors at 1, the size delta of 500 is the content's whole height. The view is
    // 100 high, so there are 400 units to scroll and the normalized position has a range to run
    // over.
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 500});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.content = &contentRect;
    scroll.horizontal = false;
    scroll.SetVerticalNormalizedPosition(1.0f);
    tween::DOVerticalNormalizedPos(scroll, 0.0f, 1.0f, m).SetEase(tween::Ease::Linear);
    m.Update(0.5f, 0.5f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.5f, 1e-4);
    m.Update(0.5f, 0.5f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-4);

    auto& music = GameObject::Create("Music").AddComponent<engine::AudioSource>();
    tween::DOFade(music, 0.0f, 2.0f, m).SetEase(tween::Ease::Linear).SetUnscaled();
    // The scaled step is 0 and the unscaled step 1, as in a paused game. The fade takes 2 s of
    // real time, so the volume is half way down.
    m.Update(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
}

TEST_F(EngineTweensTest, MaterialPropertiesAndAMaterialThatGoesAway) {
    auto mat = std::make_shared<engine::Material>("UI/Dissolve");
    mat->SetColor("_Color", {1, 1, 1, 1});
    mat->SetFloat("_Hot", 0.0f);
    // The three tweens work on different properties of one material. The fade changes alpha alone,
    // so the other channels of _Color stay at 1.
    tween::DOFade(mat, 0.0f, "_Color", 1.0f, m).SetEase(tween::Ease::Linear);
    tween::DOFloat(mat, 2.0f, "_Hot", 1.0f, m).SetEase(tween::Ease::Linear);
    tween::DOColor(mat, {0, 0, 0, 1}, "_TintColor", 1.0f, m).SetEase(tween::Ease::Linear);
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(mat->GetColor("_Color"), (engine::Color{1, 1, 1, 0.5f}));
    EXPECT_FLOAT_EQ(mat->GetFloat("_Hot"), 1.0f);
    EXPECT_EQ(mat->GetColor("_TintColor"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));  // from white: no such colour yet
    EXPECT_EQ(tween::DOKill(mat, false, m), 3);

    tween::DOFloat(mat, 5.0f, "_Hot", 1.0f, m);
    // This drops the last owner here. The tween must not keep the material alive: it ends at the
    // next update, although only half of its second has passed.
    mat.reset();
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(m.ActiveTweens(), 0);
}

}  // namespace
