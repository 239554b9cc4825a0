#pragma once
// Tweens: values animated over time through a getter and a setter, and sequences that place
// tweens and callbacks on one timeline. A Manager owns every tween; callers hold small handles
// (Tween, Sequence) that stay safe after the tween is gone: every operation on a dead handle
// does nothing and every query answers as for a killed tween.
//
// Time moves only in Manager::Update(scaledDt, unscaledDt), which the frame loop calls once per
// frame. Everything is single-threaded (main thread).
//
// Order of callbacks within one update of one tween: OnPlay (first update, and after a resume),
// OnStart (once, when its delay has passed), for every loop finished on the way OnStepComplete,
// then the value is written and OnUpdate is called; on reaching the end: OnStepComplete and
// OnComplete; when it is then killed (auto-kill): OnKill.
#include "platform/tween/Ease.h"
#include "platform/tween/Value.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace tween {

enum class LoopType {
    Restart,      // every loop runs from the start value to the end value
    Yoyo,         // odd loops run back from the end value to the start value
    Incremental,  // every loop continues from where the previous one ended
};

enum class Clock {
    Scaled,    // game time: the scaled frame time
    Unscaled,  // real time: unaffected by the game's time scale
};

using Callback = std::function<void()>;
// Answers whether the animated target still exists. A tween whose target is gone never calls
// its getter or setter again.
using AliveCheck = std::function<bool()>;

// The capacities a fresh manager prepares for; the pools grow on demand beyond them.
inline constexpr int kDefaultTweenCapacity = 200;
inline constexpr int kDefaultSequenceCapacity = 50;
// The capacities the client prepares at start-up, before its first scene (InstallDriver sets them).
inline constexpr int kStartupTweenCapacity = 500;
inline constexpr int kStartupSequenceCapacity = 312;

struct TweenId {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

class Manager;

// What both handle kinds share: the manager and the id.
class Handle {
public:
    Handle() = default;
    Handle(Manager* manager, TweenId id) : manager_(manager), id_(id) {}
    Manager* GetManager() const { return manager_; }
    TweenId Id() const { return id_; }
    // False for a default handle; a valid handle may still name a tween that has been killed.
    bool Valid() const { return manager_ != nullptr && id_.index != TweenId::kNone; }
    bool operator==(const Handle& o) const { return manager_ == o.manager_ && id_ == o.id_; }

protected:
    Manager* manager_ = nullptr;
    TweenId id_{};
};

// Settings, callbacks, controls and queries of a tween or a sequence. Setters return the
// handle so that calls chain. Controls on a tween nested in a sequence are refused with a
// warning: the sequence drives it.
template <class Self>
class TweenApi : public Handle {
public:
    using Handle::Handle;

    // Settings (before the tween starts, where they shape its timeline).
    Self& SetEase(Ease ease, float overshootOrAmplitude = 0.0f, float period = 0.0f);
    Self& SetEase(EaseFunction ease);
    Self& SetDelay(float seconds);
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: without end
    Self& SetClock(Clock clock);
    Self& SetUnscaled(bool unscaled = true) { return SetClock(unscaled ? Clock::Unscaled : Clock::Scaled); }
    Self& SetAutoKill(bool autoKill);
    Self& SetTimeScale(float scale);
    Self& SetTarget(const void* target, AliveCheck alive = {});
    Self& SetAlive(AliveCheck alive);
    Self& SetRelative(bool relative = true);  // the end value is an offset from the start value
    Self& SetSnapping(bool snap = true);      // written values are rounded to whole numbers
    // Swaps the ends: the tween runs from the given value to the current one. The start value
    // is written at once (relative: current + given).
    Self& From(bool relative = false);

    Self& OnStart(Callback cb);
    Self& OnPlay(Callback cb);
    Self& OnPause(Callback cb);
    Self& OnUpdate(Callback cb);
    Self& OnStepComplete(Callback cb);
    Self& OnComplete(Callback cb);
    Self& OnKill(Callback cb);
    Self& OnRewind(Callback cb);

    // Controls.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    void Rewind(bool includeDelay = true);
    void Restart(bool includeDelay = true);
    // Moves to `seconds` after the start of the first loop (delay excluded, loops included).
    void Goto(float seconds, bool andPlay = false);

    // Queries.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    bool IsNested() const;
    float Delay() const;
    float Duration(bool includeLoops = true) const;  // infinity for endless loops
    float Elapsed(bool includeLoops = true) const;   // delay excluded
    int Loops() const;
    int CompletedLoops() const;
    const void* Target() const;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenApi<Tween> {
public:
    using TweenApi<Tween>::TweenApi;
};

// A timeline of tweens, intervals and callbacks. A tween joins a sequence only before it has
// started and belongs to one sequence; a sequence is changed only before it starts.
class Sequence : public TweenApi<Sequence> {
public:
    using TweenApi<Sequence>::TweenApi;
    operator Tween() const { return Tween(manager_, id_); }

    Sequence& Append(const Handle& t);              // at the current end
    Sequence& Prepend(const Handle& t);             // at the start; everything moves later
    Sequence& Join(const Handle& t);                // at the start of the last added item
    Sequence& Insert(float atPosition, const Handle& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback cb);
    Sequence& PrependCallback(Callback cb);
    Sequence& InsertCallback(float atPosition, Callback cb);
};

class Manager {
public:
    explicit Manager(int tweenCapacity = kDefaultTweenCapacity, int sequenceCapacity = kDefaultSequenceCapacity);
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // The process-wide manager that the frame loop updates and that the property shortcuts use.
    static Manager& Global();

    // ---- Creation -------------------------------------------------------------------------
    template <Tweenable T>
    Tween To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
    // A tween of a value that lives only in the tween: `onUpdate` receives it on every update.
    Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
    // Calls `callback` once `delay` seconds have passed.
    Tween DelayedCall(float delay, Callback callback, bool unscaled = false);
    // Punch: the value swings toward start + punch and back, `vibrato` swings per second, the
    // opposite swings scaled by `elasticity` (0..1), and ends exactly on its start value.
    template <Tweenable T>
    Tween Punch(std::function<T()> getter, std::function<void(T)> setter, T punch, float duration, int vibrato = 10,
                float elasticity = 1.0f);
    // Shake: the value jumps around its start value within `strength` (per component),
    // `vibrato` jumps per second; `randomness` (0..180 degrees) turns each jump away from the
    // direction opposite to the previous one; with `fadeOut` the jumps shrink to nothing. Ends
    // exactly on its start value.
    template <Tweenable T>
    Tween Shake(std::function<T()> getter, std::function<void(T)> setter, float duration, T strength,
                int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    Sequence NewSequence();

    // Component form of the above, for adapters that already hold float components.
    using RawGetter = std::function<void(float* out)>;
    using RawSetter = std::function<void(const float* in)>;
    Tween ToRaw(int components, RawGetter getter, RawSetter setter, const float* endValue, float duration);
    Tween PunchRaw(int components, RawGetter getter, RawSetter setter, const float* punch, float duration,
                   int vibrato, float elasticity);
    Tween ShakeRaw(int components, RawGetter getter, RawSetter setter, float duration, const float* strength,
                   int vibrato, float randomness, bool fadeOut);

    // ---- Time -----------------------------------------------------------------------------
    // Advances every playing top-level tween by the frame time of its clock. Tweens created
    // during the update move from the next update on. Negative or non-finite times count as 0.
    void Update(float scaledDt, float unscaledDt);
    void SetTimeScale(float scale);  // multiplies both clocks
    float TimeScale() const { return timeScale_; }

    // ---- By target (top-level tweens and sequences whose target is `target`) --------------
    // Kill also silences the target's tweens inside sequences: they never write to it again,
    // and their sequences run on. Each returns how many tweens it touched.
    int Kill(const void* target, bool complete = false);
    int Complete(const void* target);
    int Pause(const void* target);
    int Play(const void* target);
    int TogglePause(const void* target);
    int Rewind(const void* target, bool includeDelay = true);
    int Restart(const void* target, bool includeDelay = true);
    bool IsTweening(const void* target, bool playingOnly = false) const;

    // ---- All top-level tweens -------------------------------------------------------------
    int KillAll(bool complete = false);
    int CompleteAll();
    int PauseAll();
    int PlayAll();
    int RewindAll(bool includeDelay = true);
    int RestartAll(bool includeDelay = true);
    // Drops every tween without calling any callback (a soft restart); capacities are kept.
    void Clear();

    int ActiveTweens() const;    // live top-level and nested tweens and sequences
    int PlayingTweens() const;   // live top-level ones that are playing and not complete

    // ---- Capacity and defaults ------------------------------------------------------------
    // Prepares room for this many live tweens and sequences (never below the live counts).
    void SetCapacity(int tweens, int sequences);
    int TweenCapacity() const { return tweenCapacity_; }
    int SequenceCapacity() const { return sequenceCapacity_; }

    void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease; }
    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultAutoKill(bool autoKill) { defaultAutoKill_ = autoKill; }
    void SetDefaultLoopType(LoopType type) { defaultLoopType_ = type; }
    void SetDefaultClock(Clock clock) { defaultClock_ = clock; }
    void SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }

private:
    template <class>
    friend class TweenApi;
    friend class Sequence;
    struct Core;
    struct Item;
    struct LoopPos;
    class Busy;

    enum class Kind : std::uint8_t { Tweener, Sequence };
    enum class CallbackSlot : std::uint8_t { Start, Play, Pause, Update, StepComplete, Complete, Kill, Rewind };

    // Handle entry points.
    void SetEaseOf(TweenId id, Ease ease, float a, float p);
    void SetEaseFunctionOf(TweenId id, EaseFunction f);
    void SetDelayOf(TweenId id, float seconds);
    void SetLoopsOf(TweenId id, int loops, LoopType type);
    void SetClockOf(TweenId id, Clock clock);
    void SetAutoKillOf(TweenId id, bool autoKill);
    void SetTimeScaleOf(TweenId id, float scale);
    void SetTargetOf(TweenId id, const void* target, AliveCheck alive, bool replaceTarget);
    void SetRelativeOf(TweenId id, bool relative);
    void SetSnappingOf(TweenId id, bool snap);
    void FromOf(TweenId id, bool relative);
    void SetCallbackOf(TweenId id, CallbackSlot slot, Callback cb);
    void KillOf(TweenId id, bool complete);
    void CompleteOf(TweenId id);
    void PauseOf(TweenId id);
    void PlayOf(TweenId id);
    void TogglePauseOf(TweenId id);
    void PlayDirectionOf(TweenId id, bool backwards);
    void RewindOf(TweenId id, bool includeDelay);
    void RestartOf(TweenId id, bool includeDelay);
    void GotoOf(TweenId id, float seconds, bool andPlay);
    bool IsActiveOf(TweenId id) const;
    bool IsPlayingOf(TweenId id) const;
    bool IsCompleteOf(TweenId id) const;
    bool IsBackwardsOf(TweenId id) const;
    bool IsNestedOf(TweenId id) const;
    float DelayOf(TweenId id) const;
    float DurationOf(TweenId id, bool includeLoops) const;
    float ElapsedOf(TweenId id, bool includeLoops) const;
    int LoopsOf(TweenId id) const;
    int CompletedLoopsOf(TweenId id) const;
    const void* TargetOf(TweenId id) const;

    enum class Placement : std::uint8_t { Append, Prepend, Join, Insert };
    void AddToSequence(TweenId seq, Placement where, float at, TweenId child);
    void AddIntervalToSequence(TweenId seq, bool prepend, float seconds);
    void AddCallbackToSequence(TweenId seq, Placement where, float at, Callback cb);

    // Internals.
    Core* Find(TweenId id) const;
    Core* FindTop(TweenId id, const char* operation) const;
    Core* FindUnstarted(TweenId id, const char* operation) const;
    Core& Spawn(Kind kind);
    TweenId MakeTweener(int components, RawGetter getter, RawSetter setter, float duration);
    void Recycle(Core& c);
    void Flush();
    void Preallocate(Kind kind, int count);

    bool Invoke(Core& c, const Callback& cb, std::uint64_t serial);
    void Fire(Core& c, CallbackSlot slot);
    bool TargetAlive(Core& c);
    double TotalOf(const Core& c) const;
    LoopPos Split(const Core& c, double t) const;
    double EaseOf(const Core& c, double fraction) const;
    void Startup(Core& c);
    void Goto(Core& c, double target, bool silent);
    void RenderTweener(Core& c, long long loop, double pos);
    void RenderSequence(Core& c, long long loop, double pos, bool silent, std::uint64_t serial);
    void RenderItems(Core& c, double qTo, bool silent, std::uint64_t serial);
    bool RenderPass(Core& c, double from, double to, bool silent, std::uint64_t serial);
    void ResetLoop(Core& c, bool forward, bool silent, std::uint64_t serial);
    void KillCore(Core& c, bool complete);
    void CompleteCore(Core& c);
    void RewindCore(Core& c, bool includeDelay);
    void AfterMove(Core& c);
    void Warn(const char* method, const char* text) const;

    template <typename F>
    int ForEachTop(const void* target, bool anyTarget, F&& f);

    std::vector<std::unique_ptr<Core>> slots_;
    std::vector<std::uint32_t> active_;  // creation order
    std::vector<std::uint32_t> freeTweeners_;
    std::vector<std::uint32_t> freeSequences_;
    int liveTweeners_ = 0;
    int liveSequences_ = 0;
    int tweenCapacity_ = 0;
    int sequenceCapacity_ = 0;
    int busy_ = 0;
    bool flushPending_ = false;
    float timeScale_ = 1.0f;
    Ease defaultEase_ = Ease::OutQuad;
    bool defaultAutoKill_ = true;
    LoopType defaultLoopType_ = LoopType::Restart;
    Clock defaultClock_ = Clock::Scaled;
    std::mt19937 random_{0x7ee9u};
};

// ---- Templates and handle forwarding -------------------------------------------------------

template <Tweenable T>
Tween Manager::To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    using Tr = ValueTraits<T>;
    float end[kMaxComponents] = {};
    Tr::ToFloats(endValue, end);
    RawGetter g;
    if (getter) g = [getter = std::move(getter)](float* out) { Tr::ToFloats(getter(), out); };
    RawSetter s;
    if (setter) s = [setter = std::move(setter)](const float* in) { setter(Tr::FromFloats(in)); };
    return ToRaw(Tr::kSize, std::move(g), std::move(s), end, duration);
}

template <Tweenable T>
Tween Manager::Punch(std::function<T()> getter, std::function<void(T)> setter, T punch, float duration, int vibrato,
                     float elasticity) {
    using Tr = ValueTraits<T>;
    float p[kMaxComponents] = {};
    Tr::ToFloats(punch, p);
    RawGetter g;
    if (getter) g = [getter = std::move(getter)](float* out) { Tr::ToFloats(getter(), out); };
    RawSetter s;
    if (setter) s = [setter = std::move(setter)](const float* in) { setter(Tr::FromFloats(in)); };
    return PunchRaw(Tr::kSize, std::move(g), std::move(s), p, duration, vibrato, elasticity);
}

template <Tweenable T>
Tween Manager::Shake(std::function<T()> getter, std::function<void(T)> setter, float duration, T strength,
                     int vibrato, float randomness, bool fadeOut) {
    using Tr = ValueTraits<T>;
    float st[kMaxComponents] = {};
    Tr::ToFloats(strength, st);
    RawGetter g;
    if (getter) g = [getter = std::move(getter)](float* out) { Tr::ToFloats(getter(), out); };
    RawSetter s;
    if (setter) s = [setter = std::move(setter)](const float* in) { setter(Tr::FromFloats(in)); };
    return ShakeRaw(Tr::kSize, std::move(g), std::move(s), duration, st, vibrato, randomness, fadeOut);
}

#define RK_TWEEN_SETTER(call)      \
    if (manager_) manager_->call;  \
    return self()

template <class S> S& TweenApi<S>::SetEase(Ease e, float a, float p) { RK_TWEEN_SETTER(SetEaseOf(id_, e, a, p)); }
template <class S> S& TweenApi<S>::SetEase(EaseFunction f) { RK_TWEEN_SETTER(SetEaseFunctionOf(id_, std::move(f))); }
template <class S> S& TweenApi<S>::SetDelay(float s) { RK_TWEEN_SETTER(SetDelayOf(id_, s)); }
template <class S> S& TweenApi<S>::SetLoops(int n, LoopType t) { RK_TWEEN_SETTER(SetLoopsOf(id_, n, t)); }
template <class S> S& TweenApi<S>::SetClock(Clock c) { RK_TWEEN_SETTER(SetClockOf(id_, c)); }
template <class S> S& TweenApi<S>::SetAutoKill(bool k) { RK_TWEEN_SETTER(SetAutoKillOf(id_, k)); }
template <class S> S& TweenApi<S>::SetTimeScale(float s) { RK_TWEEN_SETTER(SetTimeScaleOf(id_, s)); }
template <class S> S& TweenApi<S>::SetTarget(const void* t, AliveCheck a) {
    RK_TWEEN_SETTER(SetTargetOf(id_, t, std::move(a), true));
}
template <class S> S& TweenApi<S>::SetAlive(AliveCheck a) { RK_TWEEN_SETTER(SetTargetOf(id_, nullptr, std::move(a), false)); }
template <class S> S& TweenApi<S>::SetRelative(bool r) { RK_TWEEN_SETTER(SetRelativeOf(id_, r)); }
template <class S> S& TweenApi<S>::SetSnapping(bool s) { RK_TWEEN_SETTER(SetSnappingOf(id_, s)); }
template <class S> S& TweenApi<S>::From(bool r) { RK_TWEEN_SETTER(FromOf(id_, r)); }
template <class S> S& TweenApi<S>::OnStart(Callback cb) { RK_TWEEN_SETTER(SetCallbackOf(id_, Manager::CallbackSlot::Start, std::move(cb))); }
template <class S> S& TweenApi<S>::OnPlay(Callback cb) { RK_TWEEN_SETTER(SetCallbackOf(id_, Manager::CallbackSlot::Play, std::move(cb))); }
template <class S> S& TweenApi<S>::OnPause(Callback cb) { RK_TWEEN_SETTER(SetCallbackOf(id_, Manager::CallbackSlot::Pause, std::move(cb))); }
template <class S> S& TweenApi<S>::OnUpdate(Callback cb) { RK_TWEEN_SETTER(SetCallbackOf(id_, Manager::CallbackSlot::Update, std::move(cb))); }
template <class S> S& TweenApi<S>::OnStepComplete(Callback cb) {
    RK_TWEEN_SETTER(SetCallbackOf(id_, Manager::CallbackSlot::StepComplete, std::move(cb)));
}
template <class S> S& TweenApi<S>::OnComplete(Callback cb) { RK_TWEEN_SETTER(SetCallbackOf(id_, Manager::CallbackSlot::Complete, std::move(cb))); }
template <class S> S& TweenApi<S>::OnKill(Callback cb) { RK_TWEEN_SETTER(SetCallbackOf(id_, Manager::CallbackSlot::Kill, std::move(cb))); }
template <class S> S& TweenApi<S>::OnRewind(Callback cb) { RK_TWEEN_SETTER(SetCallbackOf(id_, Manager::CallbackSlot::Rewind, std::move(cb))); }
#undef RK_TWEEN_SETTER

template <class S> void TweenApi<S>::Kill(bool complete) { if (manager_) manager_->KillOf(id_, complete); }
template <class S> void TweenApi<S>::Complete() { if (manager_) manager_->CompleteOf(id_); }
template <class S> void TweenApi<S>::Pause() { if (manager_) manager_->PauseOf(id_); }
template <class S> void TweenApi<S>::Play() { if (manager_) manager_->PlayOf(id_); }
template <class S> void TweenApi<S>::TogglePause() { if (manager_) manager_->TogglePauseOf(id_); }
template <class S> void TweenApi<S>::PlayForward() { if (manager_) manager_->PlayDirectionOf(id_, false); }
template <class S> void TweenApi<S>::PlayBackwards() { if (manager_) manager_->PlayDirectionOf(id_, true); }
template <class S> void TweenApi<S>::Rewind(bool d) { if (manager_) manager_->RewindOf(id_, d); }
template <class S> void TweenApi<S>::Restart(bool d) { if (manager_) manager_->RestartOf(id_, d); }
template <class S> void TweenApi<S>::Goto(float s, bool p) { if (manager_) manager_->GotoOf(id_, s, p); }

template <class S> bool TweenApi<S>::IsActive() const { return manager_ && manager_->IsActiveOf(id_); }
template <class S> bool TweenApi<S>::IsPlaying() const { return manager_ && manager_->IsPlayingOf(id_); }
template <class S> bool TweenApi<S>::IsComplete() const { return manager_ && manager_->IsCompleteOf(id_); }
template <class S> bool TweenApi<S>::IsBackwards() const { return manager_ && manager_->IsBackwardsOf(id_); }
template <class S> bool TweenApi<S>::IsNested() const { return manager_ && manager_->IsNestedOf(id_); }
template <class S> float TweenApi<S>::Delay() const { return manager_ ? manager_->DelayOf(id_) : 0.0f; }
template <class S> float TweenApi<S>::Duration(bool l) const { return manager_ ? manager_->DurationOf(id_, l) : 0.0f; }
template <class S> float TweenApi<S>::Elapsed(bool l) const { return manager_ ? manager_->ElapsedOf(id_, l) : 0.0f; }
template <class S> int TweenApi<S>::Loops() const { return manager_ ? manager_->LoopsOf(id_) : 0; }
template <class S> int TweenApi<S>::CompletedLoops() const { return manager_ ? manager_->CompletedLoopsOf(id_) : 0; }
template <class S> const void* TweenApi<S>::Target() const { return manager_ ? manager_->TargetOf(id_) : nullptr; }

inline Sequence& Sequence::Append(const Handle& t) {
    if (manager_) manager_->AddToSequence(id_, Manager::Placement::Append, 0.0f, t.GetManager() == manager_ ? t.Id() : TweenId{});
    return *this;
}
inline Sequence& Sequence::Prepend(const Handle& t) {
    if (manager_) manager_->AddToSequence(id_, Manager::Placement::Prepend, 0.0f, t.GetManager() == manager_ ? t.Id() : TweenId{});
    return *this;
}
inline Sequence& Sequence::Join(const Handle& t) {
    if (manager_) manager_->AddToSequence(id_, Manager::Placement::Join, 0.0f, t.GetManager() == manager_ ? t.Id() : TweenId{});
    return *this;
}
inline Sequence& Sequence::Insert(float at, const Handle& t) {
    if (manager_) manager_->AddToSequence(id_, Manager::Placement::Insert, at, t.GetManager() == manager_ ? t.Id() : TweenId{});
    return *this;
}
inline Sequence& Sequence::AppendInterval(float s) {
    if (manager_) manager_->AddIntervalToSequence(id_, false, s);
    return *this;
}
inline Sequence& Sequence::PrependInterval(float s) {
    if (manager_) manager_->AddIntervalToSequence(id_, true, s);
    return *this;
}
inline Sequence& Sequence::AppendCallback(Callback cb) {
    if (manager_) manager_->AddCallbackToSequence(id_, Manager::Placement::Append, 0.0f, std::move(cb));
    return *this;
}
inline Sequence& Sequence::PrependCallback(Callback cb) {
    if (manager_) manager_->AddCallbackToSequence(id_, Manager::Placement::Prepend, 0.0f, std::move(cb));
    return *this;
}
inline Sequence& Sequence::InsertCallback(float at, Callback cb) {
    if (manager_) manager_->AddCallbackToSequence(id_, Manager::Placement::Insert, at, std::move(cb));
    return *this;
}

}  // namespace tween
