#pragma once
// Tween shortcuts over engine objects. Header only; whoever includes it links rk_platform_engine
// as well as rk_platform_tween (the tween core itself knows nothing of the engine).
//
// Every shortcut tweens one property through its getter and setter, holds the object through the
// engine's weak handle (a destroyed object is never touched again, and its tween ends at the next
// update) and uses the object's address as the tween's target, so DOKill(object) and
// Manager::Kill(&object) reach it. Shortcuts for further engine types are one call of Property().
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/ScrollView.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace tween {

template <>
struct ValueTraits<engine::Vector2> {
    static constexpr int kSize = 2;
    static void ToFloats(const engine::Vector2& v, float* out) {
        out[0] = v.x;
        out[1] = v.y;
    }
    static engine::Vector2 FromFloats(const float* in) { return {in[0], in[1]}; }
};

template <>
struct ValueTraits<engine::Vector3> {
    static constexpr int kSize = 3;
    static void ToFloats(const engine::Vector3& v, float* out) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
    static engine::Vector3 FromFloats(const float* in) { return {in[0], in[1], in[2]}; }
};

template <>
struct ValueTraits<engine::Color> {
    static constexpr int kSize = 4;
    static void ToFloats(const engine::Color& c, float* out) {
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    }
    static engine::Color FromFloats(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

// The target key of an engine object: the address of its Object part, as DOKill passes it.
template <typename Obj>
const void* TargetKey(const Obj& obj) {
    if constexpr (std::is_base_of_v<engine::Object, Obj>) {
        return static_cast<const engine::Object*>(&obj);
    } else {
        return &obj;
    }
}

// A tween of one property of an engine object: get(obj) -> T, set(obj, T).
template <Tweenable T, typename Obj, typename Get, typename Set>
Tween Property(Obj& obj, Get get, Set set, T end, float duration, Manager& m = Manager::Global()) {
    const engine::Ref<Obj> ref(&obj);
    return m
        .To<T>([ref, get]() -> T { return ref.Get() ? get(*ref.Get()) : T{}; },
               [ref, set](T v) {
                   if (Obj* o = ref.Get()) set(*o, v);
               },
               end, duration)
        .SetTarget(TargetKey(obj), [ref] { return !ref.IsGone(); });
}

namespace detail {
// Euler angles as read from a rotation lie in [0, 360); moved to within half a turn of the end so
// that a rotation tween takes the short way (270 -> 0 goes through 315, not 180).
inline engine::Vector3 NearestAngles(engine::Vector3 from, engine::Vector3 to) {
    auto near = [](float a, float b) {
        while (a - b > 180.0f) a -= 360.0f;
        while (a - b < -180.0f) a += 360.0f;
        return a;
    };
    return {near(from.x, to.x), near(from.y, to.y), near(from.z, to.z)};
}
}  // namespace detail

inline Tween DOMove(engine::Transform& t, engine::Vector3 to, float duration, Manager& m = Manager::Global()) {
    return Property<engine::Vector3>(
        t, [](engine::Transform& x) { return x.Position(); }, [](engine::Transform& x, engine::Vector3 v) { x.SetPosition(v); },
        to, duration, m);
}

inline Tween DOLocalMove(engine::Transform& t, engine::Vector3 to, float duration, Manager& m = Manager::Global()) {
    return Property<engine::Vector3>(
        t, [](engine::Transform& x) { return x.LocalPosition(); },
        [](engine::Transform& x, engine::Vector3 v) { x.SetLocalPosition(v); }, to, duration, m);
}

inline Tween DOLocalMoveY(engine::Transform& t, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        t, [](engine::Transform& x) { return x.LocalPosition().y; },
        [](engine::Transform& x, float y) {
            engine::Vector3 p = x.LocalPosition();
            p.y = y;
            x.SetLocalPosition(p);
        },
        to, duration, m);
}

inline Tween DOScale(engine::Transform& t, engine::Vector3 to, float duration, Manager& m = Manager::Global()) {
    return Property<engine::Vector3>(
        t, [](engine::Transform& x) { return x.LocalScale(); }, [](engine::Transform& x, engine::Vector3 v) { x.SetLocalScale(v); },
        to, duration, m);
}

inline Tween DOScale(engine::Transform& t, float uniform, float duration, Manager& m = Manager::Global()) {
    return DOScale(t, engine::Vector3{uniform, uniform, uniform}, duration, m);
}

// Local Euler angles in degrees, the short way round.
inline Tween DOLocalRotate(engine::Transform& t, engine::Vector3 to, float duration, Manager& m = Manager::Global()) {
    return Property<engine::Vector3>(
        t, [to](engine::Transform& x) { return detail::NearestAngles(x.LocalEulerAngles(), to); },
        [](engine::Transform& x, engine::Vector3 v) { x.SetLocalEulerAngles(v); }, to, duration, m);
}

inline Tween DORotate(engine::Transform& t, engine::Vector3 to, float duration, Manager& m = Manager::Global()) {
    return Property<engine::Vector3>(
        t, [to](engine::Transform& x) { return detail::NearestAngles(x.EulerAngles(), to); },
        [](engine::Transform& x, engine::Vector3 v) { x.SetEulerAngles(v); }, to, duration, m);
}

namespace detail {
template <typename Get, typename Set>
Tween PathOf(engine::Transform& t, Get get, Set set, bool shake, engine::Vector3 amount, float duration, int vibrato,
             float elasticityOrRandomness, bool fadeOut, Manager& m) {
    const engine::Ref<engine::Transform> ref(&t);
    std::function<engine::Vector3()> g = [ref, get] { return ref.Get() ? get(*ref.Get()) : engine::Vector3{}; };
    std::function<void(engine::Vector3)> s = [ref, set](engine::Vector3 v) {
        if (engine::Transform* o = ref.Get()) set(*o, v);
    };
    Tween tw = shake ? m.Shake<engine::Vector3>(std::move(g), std::move(s), duration, amount, vibrato, elasticityOrRandomness, fadeOut)
                     : m.Punch<engine::Vector3>(std::move(g), std::move(s), amount, duration, vibrato, elasticityOrRandomness);
    return tw.SetTarget(TargetKey(t), [ref] { return !ref.IsGone(); });
}
inline engine::Vector3 GetLocalPosition(engine::Transform& x) { return x.LocalPosition(); }
inline void SetLocalPosition(engine::Transform& x, engine::Vector3 v) { x.SetLocalPosition(v); }
inline engine::Vector3 GetLocalScale(engine::Transform& x) { return x.LocalScale(); }
inline void SetLocalScale(engine::Transform& x, engine::Vector3 v) { x.SetLocalScale(v); }
inline engine::Vector3 GetLocalEuler(engine::Transform& x) {
    return NearestAngles(x.LocalEulerAngles(), engine::Vector3{});
}
inline void SetLocalEuler(engine::Transform& x, engine::Vector3 v) { x.SetLocalEulerAngles(v); }
}  // namespace detail

// Punches of the local position, scale and Euler angles; each ends where it began.
inline Tween DOPunchPosition(engine::Transform& t, engine::Vector3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f, Manager& m = Manager::Global()) {
    return detail::PathOf(t, detail::GetLocalPosition, detail::SetLocalPosition, false, punch, duration, vibrato, elasticity,
                          false, m);
}
inline Tween DOPunchScale(engine::Transform& t, engine::Vector3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f, Manager& m = Manager::Global()) {
    return detail::PathOf(t, detail::GetLocalScale, detail::SetLocalScale, false, punch, duration, vibrato, elasticity, false,
                          m);
}
inline Tween DOPunchRotation(engine::Transform& t, engine::Vector3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f, Manager& m = Manager::Global()) {
    return detail::PathOf(t, detail::GetLocalEuler, detail::SetLocalEuler, false, punch, duration, vibrato, elasticity, false,
                          m);
}

// Shakes of the local position, scale and Euler angles; each ends where it began.
inline Tween DOShakePosition(engine::Transform& t, float duration, engine::Vector3 strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true, Manager& m = Manager::Global()) {
    return detail::PathOf(t, detail::GetLocalPosition, detail::SetLocalPosition, true, strength, duration, vibrato,
                          randomness, fadeOut, m);
}
inline Tween DOShakeScale(engine::Transform& t, float duration, engine::Vector3 strength, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true, Manager& m = Manager::Global()) {
    return detail::PathOf(t, detail::GetLocalScale, detail::SetLocalScale, true, strength, duration, vibrato, randomness,
                          fadeOut, m);
}
inline Tween DOShakeRotation(engine::Transform& t, float duration, engine::Vector3 strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true, Manager& m = Manager::Global()) {
    return detail::PathOf(t, detail::GetLocalEuler, detail::SetLocalEuler, true, strength, duration, vibrato, randomness,
                          fadeOut, m);
}

// UI rectangles: anchored position and size delta.
inline Tween DOAnchorPos(engine::RectTransform& rt, engine::Vector2 to, float duration, Manager& m = Manager::Global()) {
    return Property<engine::Vector2>(
        rt, [](engine::RectTransform& x) { return x.AnchoredPosition(); },
        [](engine::RectTransform& x, engine::Vector2 v) { x.SetAnchoredPosition(v); }, to, duration, m);
}
inline Tween DOAnchorPosX(engine::RectTransform& rt, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        rt, [](engine::RectTransform& x) { return x.AnchoredPosition().x; },
        [](engine::RectTransform& x, float v) { x.SetAnchoredPosition({v, x.AnchoredPosition().y}); }, to, duration, m);
}
inline Tween DOAnchorPosY(engine::RectTransform& rt, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        rt, [](engine::RectTransform& x) { return x.AnchoredPosition().y; },
        [](engine::RectTransform& x, float v) { x.SetAnchoredPosition({x.AnchoredPosition().x, v}); }, to, duration, m);
}
inline Tween DOSizeDelta(engine::RectTransform& rt, engine::Vector2 to, float duration, Manager& m = Manager::Global()) {
    return Property<engine::Vector2>(
        rt, [](engine::RectTransform& x) { return x.SizeDelta(); },
        [](engine::RectTransform& x, engine::Vector2 v) { x.SetSizeDelta(v); }, to, duration, m);
}
inline Tween DOPunchAnchorPos(engine::RectTransform& rt, engine::Vector2 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f, Manager& m = Manager::Global()) {
    const engine::Ref<engine::RectTransform> ref(&rt);
    return m
        .Punch<engine::Vector2>([ref] { return ref.Get() ? ref.Get()->AnchoredPosition() : engine::Vector2{}; },
                                [ref](engine::Vector2 v) {
                                    if (ref.Get()) ref.Get()->SetAnchoredPosition(v);
                                },
                                punch, duration, vibrato, elasticity)
        .SetTarget(TargetKey(rt), [ref] { return !ref.IsGone(); });
}
inline Tween DOShakeAnchorPos(engine::RectTransform& rt, float duration, engine::Vector2 strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true, Manager& m = Manager::Global()) {
    const engine::Ref<engine::RectTransform> ref(&rt);
    return m
        .Shake<engine::Vector2>([ref] { return ref.Get() ? ref.Get()->AnchoredPosition() : engine::Vector2{}; },
                                [ref](engine::Vector2 v) {
                                    if (ref.Get()) ref.Get()->SetAnchoredPosition(v);
                                },
                                duration, strength, vibrato, randomness, fadeOut)
        .SetTarget(TargetKey(rt), [ref] { return !ref.IsGone(); });
}

// Colour and alpha of images, raw images and texts; alpha of canvas groups; fill of images.
inline Tween DOColor(engine::Graphic& g, engine::Color to, float duration, Manager& m = Manager::Global()) {
    return Property<engine::Color>(
        g, [](engine::Graphic& x) { return x.GetColor(); }, [](engine::Graphic& x, engine::Color c) { x.SetColor(c); }, to,
        duration, m);
}
inline Tween DOFade(engine::Graphic& g, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        g, [](engine::Graphic& x) { return x.Alpha(); }, [](engine::Graphic& x, float a) { x.SetAlpha(a); }, to, duration, m);
}
inline Tween DOFade(engine::CanvasGroup& g, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        g, [](engine::CanvasGroup& x) { return x.Alpha(); }, [](engine::CanvasGroup& x, float a) { x.SetAlpha(a); }, to,
        duration, m);
}
inline Tween DOFillAmount(engine::Image& img, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        img, [](engine::Image& x) { return x.FillAmount(); }, [](engine::Image& x, float f) { x.SetFillAmount(f); }, to,
        duration, m);
}

// Scroll positions (0..1 on each axis, as the scroll rect defines them).
inline Tween DONormalizedPos(engine::ScrollRect& sr, engine::Vector2 to, float duration, Manager& m = Manager::Global()) {
    return Property<engine::Vector2>(
        sr, [](engine::ScrollRect& x) { return x.NormalizedPosition(); },
        [](engine::ScrollRect& x, engine::Vector2 v) { x.SetNormalizedPosition(v); }, to, duration, m);
}
inline Tween DOHorizontalNormalizedPos(engine::ScrollRect& sr, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        sr, [](engine::ScrollRect& x) { return x.HorizontalNormalizedPosition(); },
        [](engine::ScrollRect& x, float v) { x.SetHorizontalNormalizedPosition(v); }, to, duration, m);
}
inline Tween DOVerticalNormalizedPos(engine::ScrollRect& sr, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        sr, [](engine::ScrollRect& x) { return x.VerticalNormalizedPosition(); },
        [](engine::ScrollRect& x, float v) { x.SetVerticalNormalizedPosition(v); }, to, duration, m);
}

// Volume of an audio source.
inline Tween DOFade(engine::AudioSource& a, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        a, [](engine::AudioSource& x) { return x.volume; }, [](engine::AudioSource& x, float v) { x.volume = v; }, to,
        duration, m);
}

// Named properties of a material (shared or a renderer's own instance). Materials are shared
// values, not scene objects: the tween holds a weak reference and ends once the material is gone;
// the target key is the material's address.
namespace detail {
template <Tweenable T, typename Get, typename Set>
Tween MaterialProperty(const std::shared_ptr<engine::Material>& mat, Get get, Set set, T end, float duration, Manager& m) {
    const std::weak_ptr<engine::Material> weak = mat;
    const void* key = mat.get();
    return m
        .To<T>([weak, get]() -> T {
                   const auto p = weak.lock();
                   return p ? get(*p) : T{};
               },
               [weak, set](T v) {
                   if (const auto p = weak.lock()) set(*p, v);
               },
               end, duration)
        .SetTarget(key, [weak] { return !weak.expired(); });
}
}  // namespace detail

inline Tween DOColor(const std::shared_ptr<engine::Material>& mat, engine::Color to, std::string property, float duration,
                     Manager& m = Manager::Global()) {
    return detail::MaterialProperty<engine::Color>(
        mat, [property](engine::Material& x) { return x.GetColor(property); },
        [property](engine::Material& x, engine::Color c) { x.SetColor(property, c); }, to, duration, m);
}
// The alpha of a colour property only.
inline Tween DOFade(const std::shared_ptr<engine::Material>& mat, float to, std::string property, float duration,
                    Manager& m = Manager::Global()) {
    return detail::MaterialProperty<float>(
        mat, [property](engine::Material& x) { return x.GetColor(property).a; },
        [property](engine::Material& x, float a) {
            engine::Color c = x.GetColor(property);
            c.a = a;
            x.SetColor(property, c);
        },
        to, duration, m);
}
inline Tween DOFloat(const std::shared_ptr<engine::Material>& mat, float to, std::string property, float duration,
                     Manager& m = Manager::Global()) {
    return detail::MaterialProperty<float>(
        mat, [property](engine::Material& x) { return x.GetFloat(property); },
        [property](engine::Material& x, float v) { x.SetFloat(property, v); }, to, duration, m);
}
inline Tween DOVector(const std::shared_ptr<engine::Material>& mat, engine::Vector3 to, std::string property, float duration,
                      Manager& m = Manager::Global()) {
    return detail::MaterialProperty<engine::Vector3>(
        mat, [property](engine::Material& x) -> engine::Vector3 { return x.GetVector(property); },
        [property](engine::Material& x, engine::Vector3 v) { x.SetVector(property, v); }, to, duration, m);
}
inline int DOKill(const std::shared_ptr<engine::Material>& mat, bool complete = false, Manager& m = Manager::Global()) {
    return m.Kill(mat.get(), complete);
}

// Camera lens.
inline Tween DOOrthoSize(engine::Camera& c, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        c, [](engine::Camera& x) { return x.orthographicSize; }, [](engine::Camera& x, float v) { x.orthographicSize = v; },
        to, duration, m);
}
inline Tween DOFieldOfView(engine::Camera& c, float to, float duration, Manager& m = Manager::Global()) {
    return Property<float>(
        c, [](engine::Camera& x) { return x.fieldOfView; }, [](engine::Camera& x, float v) { x.fieldOfView = v; }, to,
        duration, m);
}

// Moves a manager with the engine's clocks once per frame, from the update step. InstallDriver
// puts one on a persistent object of its own ("[Tweens]"), so scene changes do not stop tweens.
class TweenDriver : public engine::Component {
public:
    explicit TweenDriver(Manager* manager = &Manager::Global()) : manager_(manager) {}
    Manager& GetManager() const { return *manager_; }

protected:
    void OnUpdate() override {
        const engine::Clock& clock = GetEngine().GetClock();
        manager_->Update(static_cast<float>(clock.deltaTime), static_cast<float>(clock.unscaledDeltaTime));
    }

private:
    Manager* manager_;
};

// The start-up step that hands a manager to the engine's frame loop: raises the manager's
// capacities to at least the given ones (the client's 500 tweens and 312 sequences by default)
// and puts a driver for it on the persistent object "[Tweens]". Calling it again for the same
// manager on the same engine returns the driver already there, so no manager is ever moved twice
// per frame; after the driver's object was destroyed it makes a new one.
inline TweenDriver& InstallDriver(engine::Engine& eng, Manager& m = Manager::Global(),
                                  int tweenCapacity = kStartupTweenCapacity,
                                  int sequenceCapacity = kStartupSequenceCapacity) {
    m.SetCapacity(std::max(tweenCapacity, m.TweenCapacity()), std::max(sequenceCapacity, m.SequenceCapacity()));
    for (TweenDriver* d : eng.FindObjectsOfType<TweenDriver>(/*includeInactive=*/true))
        if (&d->GetManager() == &m && !d->IsPendingDestroy() && !d->GetGameObject().IsPendingDestroy()) return *d;
    engine::GameObject& go = eng.CreateObject("[Tweens]");
    eng.DontDestroyOnLoad(go);
    return go.AddComponent<TweenDriver>(&m);
}

// The by-target operations with the object as target.
inline int DOKill(const engine::Object& o, bool complete = false, Manager& m = Manager::Global()) {
    return m.Kill(&o, complete);
}
inline int DOComplete(const engine::Object& o, Manager& m = Manager::Global()) { return m.Complete(&o); }
inline int DOPause(const engine::Object& o, Manager& m = Manager::Global()) { return m.Pause(&o); }
inline int DOPlay(const engine::Object& o, Manager& m = Manager::Global()) { return m.Play(&o); }
inline int DORestart(const engine::Object& o, bool includeDelay = true, Manager& m = Manager::Global()) {
    return m.Restart(&o, includeDelay);
}
inline int DORewind(const engine::Object& o, bool includeDelay = true, Manager& m = Manager::Global()) {
    return m.Rewind(&o, includeDelay);
}

}  // namespace tween
