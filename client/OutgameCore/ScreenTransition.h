#pragma once
// Screen transitions: a full-screen animated cover that hides a change of page or of scene. It
// comes in, the change runs under the cover (an action, or a routine that may even change the
// scene), it goes out and returns to the pool. Every transition lives under the persistent
// ScreenTransitionLayer, whose routines run the sequences, so returning a transition to the pool
// or a scene change under the cover never cuts a sequence short. Main thread only.
//
//   ScreenTransition::Process<ScreenTransition_TypeA>([&] { SwitchPage(); });
//   ScreenTransition::Process<ScreenTransition_TypeA>(LoadResultScene());   // a routine
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "platform/base/Event.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/UIEffects.h"

enum class ScreenTransitionType : std::int32_t { None = 0, TypeA = 1, GameFinish = 2 };

class ScreenTransitionLayer : public SuperObject::Behaviour<ScreenTransitionLayer> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/ScreenTransitions/ScreenTransitionLayer";

protected:
    // Takes the child position the input blocker holds under the service root.
    void OnStart() override;
};

class ScreenTransition : public engine::Component {
public:
    enum class TransitionState : std::int32_t { Inactive = 0, In = 1, Progressing = 2, Out = 3 };

    TransitionState State() const { return state_; }
    rk::UncopiedEvent<> OnTransitionStart;  // the cover starts to come in
    rk::UncopiedEvent<> OnTransitionEnd;    // the cover has gone, just before the pool takes it back

    // A T from the pool (category Outgame) under the layer; not started. Null when the layer or
    // the resource is missing.
    template <typename T>
    static T* Fetch() {
        ScreenTransitionLayer* layer = ScreenTransitionLayer::Instance();
        if (layer == nullptr) return nullptr;
        return InstancePool::Fetch<T>(InstancePool::Category::Outgame, &layer->GetGameObject());
    }
    // In phase, the action, out phase, on the layer. Returns the sequence (empty when there is
    // no layer; the action then runs at once).
    engine::RoutineHandle Process(std::function<void()> callback);
    // In phase, the routine to its end, one more frame, out phase, on the layer.
    engine::RoutineHandle Process(engine::Routine callback);
    // A transition of the kind (TypeA, GameFinish) as Fetch<T> gives it; null for None, an
    // unknown kind, or when the layer or the resource is missing.
    static ScreenTransition* Fetch(ScreenTransitionType type);
    template <typename T, typename C>
    static engine::RoutineHandle Process(C callback) {
        if (T* transition = Fetch<T>()) return transition->Process(std::move(callback));
        return {};
    }

    // The share of an animation done at time t of duration d: t / d, and 1 when d is not above
    // 0 or not a number (the last call of a zero-length animation passes t = d = 0).
    static float Progress(double t, double d);

protected:
    ScreenTransition() = default;
    ScreenTransition(const ScreenTransition& o) : engine::Component(o) {}
    virtual engine::Routine OnTransitioningIn() = 0;
    virtual engine::Routine OnTransitioning();
    virtual engine::Routine OnTransitioningOut() = 0;
    // Drives an animation by elapsed game time: update(t, d) every frame while t < d (for ever
    // when d < 0), then once with t = d, then one more frame. d = 0 (or not a number): once with
    // t = d, one frame.
    static engine::Routine TimedAnimation(double duration, std::function<void(double t, double d)> updateFunction = {});
    // Back to the pool; stops the background routine if it still runs.
    void Release();

private:
    static engine::Routine RunAction(engine::Ref<ScreenTransition> self, std::function<void()> callback);
    static engine::Routine RunRoutine(engine::Ref<ScreenTransition> self, engine::Routine callback);
    engine::Routine TransitionIn();
    engine::Routine TransitionOut();
    TransitionState state_ = TransitionState::Inactive;
    engine::RoutineHandle transitioning_;
};

// The standard cover: a picture that assembles by a dissolve over duration_in (factor
// 1 - (t/d)^3), holds delay_out and fades out over duration_out.
class ScreenTransition_TypeA : public ScreenTransition {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/ScreenTransitions/ScreenTransition_TypeA";
    engine::Ref<engine::Image> Image;
    engine::Ref<engine::UIEffect> Dissolve;
    float duration_in = 1.5f;
    float delay_out = 1;
    float duration_out = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override {
        Image = map.Remap(Image);
        Dissolve = map.Remap(Dissolve);
    }
    engine::Routine OnTransitioningIn() override;
    engine::Routine OnTransitioningOut() override;
};

// The match-end cover. In: two black bars swing shut from the screen's sides (from +90 and
// -90 degrees back to 0 over 0.3 s, in-quint); after 0.15 s the full-screen image shows, opaque
// white, and plays InSprites one frame each. Out: the image fades over 2 s while the bars swing
// open again (0.3 s, in-quad); the phase ends after 0.5 s.
class ScreenTransitionGameFinish : public ScreenTransition {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/ScreenTransitions/GameFinish";
    static constexpr float BarSeconds = 0.3f;
    static constexpr double ImageDelaySeconds = 0.15;
    static constexpr double SpriteSeconds = 0.005;
    static constexpr float FadeOutSeconds = 2.0f;
    static constexpr double OutSeconds = 0.5;

    engine::Ref<engine::Image> TargetImage;
    std::vector<std::shared_ptr<engine::Sprite>> InSprites;
    std::vector<std::shared_ptr<engine::Sprite>> OutSprites;  // kept with the template, not played
    engine::Ref<engine::RectTransform> LeftBlack;
    engine::Ref<engine::RectTransform> RightBlack;

protected:
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override {
        TargetImage = map.Remap(TargetImage);
        LeftBlack = map.Remap(LeftBlack);
        RightBlack = map.Remap(RightBlack);
    }
    engine::Routine OnTransitioningIn() override;
    engine::Routine OnTransitioningOut() override;
};

// Registers the layer, TypeA and GameFinish prefabs. Call once at start-up.
void RegisterScreenTransitions();
