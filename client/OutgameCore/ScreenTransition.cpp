/*
 * Runs screen changes under a covering animation: a transition comes in, the caller's action or
 * routine runs while the screen is covered, and the transition goes out and returns to the pool.
 * Process starts this sequence as a routine on the shared layer, and the subclasses supply the in
 * and out animations. Instances are reused, so each animation has to restore what an earlier run
 * left behind. The prefab builders at the end create the layer and the two kinds of transition and
 * wire their references.
 */
#include "client/OutgameCore/ScreenTransition.h"

#include <cmath>

#include "client/RakmoorsCore/TransparentLoading.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/tween/EngineTweens.h"

void ScreenTransitionLayer::OnStart() {
    TransparentLoading* loading = TransparentLoading::Exists() ? TransparentLoading::Instance() : nullptr;
    if (loading == nullptr) return;
    engine::GameObject& blocker = loading->GetGameObject();
    // Sibling indexes can be compared under one parent only, so the layer keeps its place when the
    // blocker lives elsewhere.
    if (blocker.Parent() != GetGameObject().Parent()) return;
    GetGameObject().SetSiblingIndex(blocker.GetSiblingIndex());
}

float ScreenTransition::Progress(double t, double d) {
    if (!(d > 0)) return 1;  // also a duration that is not a number
    return static_cast<float>(t / d);
}

engine::Routine ScreenTransition::OnTransitioning() { co_return; }

// Calls the function with t = 0 at once, then once a frame, and finally with exactly t = d, so the
// end pose is reached whatever the frame times are. With 0.05 s and frames of 0.02 s, t is 0,
// 0.02, 0.04 and 0.05. A negative duration repeats until the routine is stopped.
engine::Routine ScreenTransition::TimedAnimation(double duration, std::function<void(double t, double d)> updateFunction) {
    // A duration of zero or not a number still gives one call, for which Progress returns 1, so
    // the animation jumps to its end pose.
    if (duration == 0 || std::isnan(duration)) {
        if (updateFunction) updateFunction(duration, duration);
        co_await engine::NextFrame();
        co_return;
    }
    double elapsed = 0;
    while (elapsed < duration || duration < 0) {
        if (updateFunction) updateFunction(elapsed, duration);
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
    if (updateFunction) updateFunction(duration, duration);
    co_await engine::NextFrame();
}

engine::Routine ScreenTransition::TransitionIn() {
    GetGameObject().SetActive(true);
    state_ = TransitionState::In;
    OnTransitionStart.Invoke();
    // OnTransitioning runs beside the in animation and is not awaited; its handle is kept so that
    // Release can stop it.
    transitioning_ = StartRoutine(OnTransitioning(), "transitioning");
    co_await OnTransitioningIn();
    state_ = TransitionState::Progressing;
}

engine::Routine ScreenTransition::TransitionOut() {
    state_ = TransitionState::Out;
    co_await OnTransitioningOut();
    // The end event has to go out before Release, since the subclasses clear their listeners when
    // they are disabled.
    OnTransitionEnd.Invoke();
    state_ = TransitionState::Inactive;
    Release();
}

void ScreenTransition::Release() {
    // The handle is copied first, so stopping the routine does not depend on the member after the
    // object has gone back to the pool.
    const engine::RoutineHandle running = transitioning_;
    InstancePool::Release(&GetGameObject());
    if (running.IsRunning()) running.Stop();
    transitioning_ = {};
}

// Holds the transition by reference and looks it up again for each step, because it may be
// destroyed while the routine waits. The callback runs even then, so a lost animation does not
// swallow the page change.
engine::Routine ScreenTransition::RunAction(engine::Ref<ScreenTransition> self, std::function<void()> callback) {
    if (ScreenTransition* t = self.Get()) co_await t->TransitionIn();
    if (callback) callback();
    if (ScreenTransition* t = self.Get()) co_await t->TransitionOut();
}

engine::Routine ScreenTransition::RunRoutine(engine::Ref<ScreenTransition> self, engine::Routine callback) {
    if (ScreenTransition* t = self.Get()) co_await t->TransitionIn();
    co_await std::move(callback);
    // The cover stays for one more frame after the routine has finished.
    co_await engine::NextFrame();
    if (ScreenTransition* t = self.Get()) co_await t->TransitionOut();
}

engine::RoutineHandle ScreenTransition::Process(std::function<void()> callback) {
    ScreenTransitionLayer* layer = ScreenTransitionLayer::Instance();
    if (layer == nullptr) {
        // Without a layer there is nothing to animate on: the action runs immediately and the
        // caller gets an empty handle.
        if (callback) callback();
        return {};
    }
    // The routine belongs to the layer and not to this object, which TransitionIn has yet to
    // activate and TransitionOut hands back to the pool.
    return layer->StartRoutine(RunAction(engine::Ref<ScreenTransition>(this), std::move(callback)), "ScreenTransition");
}

engine::RoutineHandle ScreenTransition::Process(engine::Routine callback) {
    ScreenTransitionLayer* layer = ScreenTransitionLayer::Instance();
    if (layer == nullptr) return {};
    return layer->StartRoutine(RunRoutine(engine::Ref<ScreenTransition>(this), std::move(callback)), "ScreenTransition");
}

// ---- TypeA -------------------------------------------------------------------------------------

void ScreenTransition_TypeA::OnEnable() {
    // Undoes the previous use: coming in ends with a dissolve factor of 0 and going out with an
    // alpha of 0.
    if (engine::UIEffect* d = Dissolve.Get()) d->SetDissolveFactor(1);
    if (engine::Image* i = Image.Get()) i->SetColor(engine::Color::White());
}

void ScreenTransition_TypeA::OnDisable() {
    // A pooled instance must not call the listeners of its previous user.
    OnTransitionStart.Clear();
    OnTransitionEnd.Clear();
}

engine::Routine ScreenTransition_TypeA::OnTransitioningIn() {
    engine::UIEffect* dissolve = Dissolve.Get();
    co_await TimedAnimation(duration_in, [this, dissolve](double t, double d) {
        const float p = Progress(t, d);
        // The factor falls from 1 to 0 along a cubic, slowly at first: halfway it is still 1 -
        // 0.125 = 0.875. The captured pointer is used only while the reference still yields it.
        if (Dissolve.Get() == dissolve && dissolve != nullptr) dissolve->SetDissolveFactor(1 - p * p * p);
    });
}

engine::Routine ScreenTransition_TypeA::OnTransitioningOut() {
    co_await engine::WaitForSeconds(delay_out);
    co_await TimedAnimation(duration_out, [this](double t, double d) {
        const float p = Progress(t, d);
        if (engine::Image* i = Image.Get()) i->SetColor(engine::Color{1, 1, 1, 1 - p * p * p});
    });
}

// ---- GameFinish ----------------------------------------------------------------------------------

void ScreenTransitionGameFinish::OnDisable() {
    OnTransitionStart.Clear();
    OnTransitionEnd.Clear();
}

engine::Routine ScreenTransitionGameFinish::OnTransitioningIn() {
    engine::Image* image = TargetImage.Get();
    if (image) {
        // A fade left from an earlier run would keep changing the image's alpha, so it is ended
        // first.
        tween::DOKill(*image);
        image->SetEnabled(false);
    }
    // The bars cover half the width each and reach past the screen's corners while they swing.
    engine::Vector2 size{1280, 720};
    // The size of 1280 x 720 remains when there is no parent canvas or it has no rect.
    if (auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>())
        if (auto* rect = canvas->GetGameObject().GetComponent<engine::RectTransform>()) size = rect->Size();
    const float w = size.x, h = size.y;
    // The length is the diagonal of half the screen plus a margin of 10: for 1280 x 720 it is
    // sqrt(720² + 640²) + 10, about 973.
    const engine::Vector2 barSize{w / 2, std::sqrt(h * h + (w / 2) * (w / 2)) + 10};
    // At 90 and -90 degrees the bars lie outside the left and right edges; turning to 0 stands
    // them upright, side by side over the screen.
    for (auto [bar, angle] : {std::pair{LeftBlack.Get(), 90.0f}, std::pair{RightBlack.Get(), -90.0f}}) {
        if (!bar) continue;
        bar->SetSizeDelta(barSize);
        bar->SetAnchoredPosition({0, -h / 2});
        tween::DOKill(*bar);
        bar->SetLocalEulerAngles({0, 0, angle});
        tween::DOLocalRotate(*bar, {0, 0, 0}, BarSeconds).SetEase(tween::Ease::InQuint);
    }
    co_await engine::WaitForSeconds{ImageDelaySeconds};
    // The image is looked up again after the wait, as it may be gone, and its alpha is reset
    // because going out fades it to 0.
    if ((image = TargetImage.Get())) {
        image->SetColor(engine::Color{1, 1, 1, 1});
        image->SetEnabled(true);
    }
    // Each sprite stays for SpriteSeconds and the last one remains on screen; an empty list adds
    // no time.
    for (const auto& sprite : InSprites) {
        if (engine::Image* i = TargetImage.Get()) i->SetSprite(sprite);
        co_await engine::WaitForSeconds{SpriteSeconds};
    }
}

// The fade and both swings run side by side and are not awaited. OutSeconds alone decides when
// TransitionOut goes on to release the object.
engine::Routine ScreenTransitionGameFinish::OnTransitioningOut() {
    if (engine::Image* image = TargetImage.Get()) tween::DOFade(*image, 0, FadeOutSeconds);
    if (engine::RectTransform* bar = LeftBlack.Get()) tween::DOLocalRotate(*bar, {0, 0, 90}, BarSeconds).SetEase(tween::Ease::InQuad);
    if (engine::RectTransform* bar = RightBlack.Get()) tween::DOLocalRotate(*bar, {0, 0, -90}, BarSeconds).SetEase(tween::Ease::InQuad);
    co_await engine::WaitForSeconds{OutSeconds};
}

// Returns null for None and for values outside the enumeration, so callers have to check before
// using the result.
ScreenTransition* ScreenTransition::Fetch(ScreenTransitionType type) {
    switch (type) {
        case ScreenTransitionType::TypeA: return Fetch<ScreenTransition_TypeA>();
        case ScreenTransitionType::GameFinish: return Fetch<ScreenTransitionGameFinish>();
        case ScreenTransitionType::None: break;
    }
    return nullptr;
}

// ---- prefabs ----------------------------------------------------------------------------------------

void RegisterScreenTransitions() {
    engine::RegisterPrefab(ScreenTransitionLayer::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect();
        root.AddComponent<engine::Canvas>().sortingOrder = 31000;  // over screens and popups, under the input blocker
        root.AddComponent<ScreenTransitionLayer>();
    });
    engine::RegisterPrefab(ScreenTransition_TypeA::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().StretchToParent();
        auto& transition = root.AddComponent<ScreenTransition_TypeA>();
        transition.Image = engine::Ref<engine::Image>(&root.AddComponent<engine::Image>());
        transition.Dissolve = engine::Ref<engine::UIEffect>(&root.AddComponent<engine::UIEffect>());
    });
    engine::RegisterPrefab(ScreenTransitionGameFinish::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().StretchToParent();
        auto& transition = root.AddComponent<ScreenTransitionGameFinish>();
        // Left bar pivots on the screen's lower-left corner, the right one on the lower-right.
        auto bar = [&root](const char* name, float side) -> engine::RectTransform& {
            engine::GameObject& object = root.CreateChild(name);
            engine::RectTransform& rect = object.MakeRect();
            // The side, 0 for left and 1 for right, sets both anchor and pivot. The anchor is at
            // mid-height, so the in animation moves the bar down by h / 2 to put its pivot on the
            // lower corner.
            rect.SetAnchorMin({side, 0.5f});
            rect.SetAnchorMax({side, 0.5f});
            rect.SetPivot({side, 0});
            object.AddComponent<engine::Image>().SetColor(engine::Color{0, 0, 0, 1});
            return rect;
        };
        transition.LeftBlack = &bar("LeftBlack", 0);
        transition.RightBlack = &bar("RightBlack", 1);
        // Created after the bars, the image is a later sibling and is drawn over them.
        engine::GameObject& target = root.CreateChild("TargetImage");
        target.MakeRect().StretchToParent();
        engine::Image& image = target.AddComponent<engine::Image>();
        image.SetEnabled(false);
        transition.TargetImage = &image;
    });
}
