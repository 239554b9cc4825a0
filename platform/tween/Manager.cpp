/*
 * Runs tweens and sequences as positions on a timeline, stored in pooled slots that are reached
 * through an id of slot index and generation. Update advances the top-level ones through Goto,
 * which splits the elapsed time into loop and position, renders it and fires the callbacks; a
 * sequence renders by calling Goto on its children. User callbacks may call back into the manager
 * at nearly any point, so each move takes a new serial and gives up once it sees another. Killing
 * only marks a slot dead, and the slot returns to its pool when the outermost operation ends and
 * Flush runs.
 */
#include "platform/base/Log.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace tween {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// At most this many loop ends are reported in one step; a longer jump (an endless loop after a
// long pause) skips the loops in between.
constexpr long long kMaxLoopsPerStep = 1000;

// NaN would pass through the std::max(x, 0.0) used by the callers, because every comparison with
// it is false, and infinity would pass as well; both are replaced before they can enter a
// timeline.
double Finite(float v, double fallback = 0.0) { return std::isfinite(v) ? static_cast<double>(v) : fallback; }
}  // namespace

// One entry on a sequence's timeline, either a child tween or a callback. Times are seconds within
// one loop of the sequence and leave out the sequence's own delay. Intervals have no item; they
// only lengthen the sequence.
struct Manager::Item {
    bool isCallback = false;
    TweenId child{};
    Callback callback;
    double start = 0.0;
    // Whole length of the child, its delay and loops included, taken when it is added. It stays 0
    // for callbacks.
    double span = 0.0;
};

// A zero-based loop and the position inside it. At the very end of a tween this is the last loop
// with pos equal to the duration, not a further loop at 0.
struct Manager::LoopPos {
    long long loop = 0;
    double pos = 0.0;
};

// All the data of one slot, for tweeners and sequences alike. Recycle resets a slot by assigning
// Core{}, so a new field needs a default that suits a fresh tween, or it must be set in Spawn.
struct Manager::Core {
    std::uint32_t index = 0;
    // Raised each time the slot is recycled, so an id from an earlier use no longer matches.
    std::uint32_t generation = 1;
    Kind kind = Kind::Tweener;
    // False for a pooled slot and also for a killed tween that still sits in active_ waiting for
    // Flush. Loops over active_ therefore have to test it.
    bool alive = false;

    // Settings.
    double delay = 0.0;
    // Length of one loop without the delay. For a sequence it grows as items and intervals are
    // added.
    double duration = 0.0;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeA = 0.0f;
    float easeP = 0.0f;
    EaseFunction easeFn;
    Clock clock = Clock::Scaled;
    float timeScale = 1.0f;
    bool autoKill = true;

    // State.
    bool playing = true;
    bool backwards = false;
    // Whether the Play callback has had its first turn. Update fires it on the first frame that
    // moves the tween unless PlayOf or a similar call has already done so.
    bool playedOnce = false;
    // Set when the delay is first passed and not cleared by a rewind, so the Start callback comes
    // once and the settings guarded by FindUnstarted stay locked.
    bool started = false;
    bool complete = false;
    // Once set it stays set. It stops rendering and the callbacks fired from Goto; the Kill
    // callback still runs.
    bool targetLost = false;
    double elapsed = 0.0;  // delay and loops included
    // Also the loop from which the next forward move goes on counting, so it has to agree with
    // elapsed after every completed move.
    long long completedLoops = 0;
    std::uint64_t serial = 0;  // changes on every move; a stale move stops on seeing it changed
    // Slot index of the owning sequence, or kNone for a top-level tween. Update and the by-target
    // loops pass over tweens that have a parent.
    std::uint32_t parent = TweenId::kNone;
    const void* target = nullptr;
    AliveCheck aliveCheck;
    Callback callbacks[8];

    // Value tweens.
    int components = 0;
    RawGetter getter;
    RawSetter setter;
    float startV[kMaxComponents] = {};
    // Holds an offset rather than an end value while relative is set; Startup turns it into an
    // absolute value.
    float endV[kMaxComponents] = {};
    bool relative = false;
    bool snapping = false;
    // The start value is fixed and the getter will not be read at start-up. Float and FromOf set
    // it in advance.
    bool startCaptured = false;
    bool isPath = false;                         // punch and shake: offsets from the start value
    Ease pathEase = Ease::OutQuad;               // between two offsets
    // Offsets at the end of each path segment. The path begins at an implied offset of 0, and the
    // last key is left at 0, which brings the value back to where it started.
    std::vector<std::array<float, kMaxComponents>> keys;

    // Sequences.
    std::vector<Item> items;
    // Start of the item or interval added last, where Join places the next tween.
    double lastStart = 0.0;
    // A value below every possible item start is needed because a forward pass leaves out its own
    // starting point: from 0, a callback placed at 0 would be missed.
    double seqQ = -1.0;  // timeline position last rendered; -1: before the start

    TweenId Id() const { return TweenId{index, generation}; }
};

// Scope guard for operations that may run user code. Guards nest, and only the end of the
// outermost one flushes, so a Core reference taken under a guard stays valid even if a callback
// kills that tween.
class Manager::Busy {
public:
    explicit Busy(const Manager& m) : m_(const_cast<Manager&>(m)) { ++m_.busy_; }
    ~Busy() {
        if (--m_.busy_ == 0) m_.Flush();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    Manager& m_;
};

// ---- Life cycle ------------------------------------------------------------------------------

Manager::Manager(int tweenCapacity, int sequenceCapacity) { SetCapacity(tweenCapacity, sequenceCapacity); }

// Clear drops the tweens without their Kill callbacks, and its guard flushes, so the stored
// closures are destroyed while the manager's members still exist.
Manager::~Manager() { Clear(); }

Manager& Manager::Global() {
    static Manager global;
    return global;
}

void Manager::Warn(const char* method, const char* text) const {
    rk::Log::Warning("{}{}", rk::Log::Prefix("TweenManager", method), text);
}

// Slots are only ever appended, so a slot's index equals its position in slots_. Each Core has its
// own heap block, which keeps references to it valid when slots_ grows during a callback. A count
// of 0 or less does nothing.
void Manager::Preallocate(Kind kind, int count) {
    auto& freeList = kind == Kind::Tweener ? freeTweeners_ : freeSequences_;
    for (int i = 0; i < count; ++i) {
        auto core = std::make_unique<Core>();
        core->index = static_cast<std::uint32_t>(slots_.size());
        core->kind = kind;
        freeList.push_back(core->index);
        slots_.push_back(std::move(core));
    }
}

// A capacity cannot fall below the number of slots in use, and lowering it frees nothing. Only the
// shortfall is created: for 500 tweens with 20 live and 100 free, 380 new slots are made.
void Manager::SetCapacity(int tweens, int sequences) {
    tweenCapacity_ = std::max({tweens, liveTweeners_, 0});
    sequenceCapacity_ = std::max({sequences, liveSequences_, 0});
    Preallocate(Kind::Tweener, tweenCapacity_ - liveTweeners_ - static_cast<int>(freeTweeners_.size()));
    Preallocate(Kind::Sequence, sequenceCapacity_ - liveSequences_ - static_cast<int>(freeSequences_.size()));
}

// Takes a slot from the pool of the given kind and applies the manager's defaults; all other
// fields still hold their Core{} values. Sequences start with a linear ease so that their children
// run at normal speed unless told otherwise.
Manager::Core& Manager::Spawn(Kind kind) {
    const bool tweener = kind == Kind::Tweener;
    int& live = tweener ? liveTweeners_ : liveSequences_;
    int& capacity = tweener ? tweenCapacity_ : sequenceCapacity_;
    auto& freeList = tweener ? freeTweeners_ : freeSequences_;
    if (live >= capacity) {
        // Doubles with a floor of 8, so a capacity of 0 becomes 8 and 8 becomes 16. Killed tweens
        // count as live until they are recycled.
        capacity = std::max(capacity * 2, 8);
        rk::Log::Warning("{}Capacity reached: raised to {} tweens and {} sequences",
                         rk::Log::Prefix("TweenManager", "Spawn"), tweenCapacity_, sequenceCapacity_);
    }
    if (freeList.empty()) Preallocate(kind, std::max(capacity - live, 1));
    const std::uint32_t index = freeList.back();
    freeList.pop_back();
    ++live;
    Core& c = *slots_[index];
    c.alive = true;
    c.loopType = defaultLoopType_;
    c.ease = tweener ? defaultEase_ : Ease::Linear;
    c.clock = defaultClock_;
    c.autoKill = defaultAutoKill_;
    // Appending matters: Update and ForEachTop fix their count before looping, so a tween created
    // in a callback is first visited by the next call.
    active_.push_back(index);
    return c;
}

void Manager::Recycle(Core& c) {
    // The callbacks and functions move out first and are destroyed only once the slot is back in
    // its pool: a closure whose destructor calls into the manager finds everything consistent.
    Core old = std::move(c);
    c = Core{};
    c.index = old.index;
    // The new generation makes every existing id of this slot fail in Find. Generation 0 is
    // skipped on wrap-around.
    c.generation = old.generation + 1 == 0 ? 1 : old.generation + 1;
    c.kind = old.kind;
    c.keys = std::move(old.keys);  // keep the buffers for the next user
    c.keys.clear();
    c.items = std::move(old.items);
    c.items.clear();  // the item callbacks go here
    if (c.kind == Kind::Tweener) {
        --liveTweeners_;
        freeTweeners_.push_back(c.index);
    } else {
        --liveSequences_;
        freeSequences_.push_back(c.index);
    }
}

void Manager::Flush() {
    // Operations started from destructors of released callbacks run inside this loop without
    // flushing themselves; whatever they kill is collected by the next round.
    while (busy_ == 0 && flushPending_) {
        flushPending_ = false;
        ++busy_;
        std::size_t out = 0;
        // The size is read again each round because Recycle can run destructors that create
        // tweens, and Spawn appends those to active_. With a bound fixed beforehand the resize
        // below would drop them.
        for (std::size_t i = 0; i < active_.size(); ++i) {
            const std::uint32_t index = active_[i];
            Core& c = *slots_[index];
            if (c.alive) {
                // Survivors slide down over the dead entries and keep their creation order, which
                // is also the order in which Update moves them.
                active_[out++] = index;
            } else {
                Recycle(c);
            }
        }
        active_.resize(out);
        --busy_;
    }
}

// Resolves an id, giving null for an index out of range, a dead tween or a slot that has since
// been reused. A killed tween is gone for its handles at once, even before Flush.
Manager::Core* Manager::Find(TweenId id) const {
    if (id.index >= slots_.size()) return nullptr;
    Core* c = slots_[id.index].get();
    if (!c->alive || c->generation != id.generation) return nullptr;
    return c;
}

// Lookup for the playback controls. A nested tween is refused with a warning, since moving it
// separately would put it out of step with its sequence; an id that is no longer active gives null
// without a warning.
Manager::Core* Manager::FindTop(TweenId id, const char* operation) const {
    Core* c = Find(id);
    if (c && c->parent != TweenId::kNone) {
        Warn(operation, "A tween inside a sequence is driven by its sequence");
        return nullptr;
    }
    return c;
}

// Guards settings that shape the timeline or the start and end values. As started outlives a
// rewind, they stay refused after one.
Manager::Core* Manager::FindUnstarted(TweenId id, const char* operation) const {
    Core* c = FindTop(id, operation);
    if (c && c->started) {
        Warn(operation, "This setting cannot change once the tween has started");
        return nullptr;
    }
    return c;
}

// ---- Callbacks -------------------------------------------------------------------------------

bool Manager::Invoke(Core& c, const Callback& cb, std::uint64_t serial) {
    // An empty callback counts as a success. Exceptions are logged and stop here, so one failing
    // callback does not keep the other tweens from being updated.
    if (cb) {
        try {
            cb();
        } catch (const std::exception& e) {
            rk::Log::Error("{}A tween callback failed: {}", rk::Log::Prefix("TweenManager", "Update"), e.what());
        } catch (...) {
            rk::Log::Error("{}A tween callback failed", rk::Log::Prefix("TweenManager", "Update"));
        }
    }
    // Tells the caller whether its move is still the current one. It is false if the callback
    // killed the tween or moved it, since each move takes a new serial.
    return c.alive && c.serial == serial;
}

void Manager::Fire(Core& c, CallbackSlot slot) {
    Callback& stored = c.callbacks[static_cast<int>(slot)];
    if (!stored) return;
    // Held outside its slot while it runs: a callback may replace itself, and a callback that
    // moves its own tween does not run again from inside itself.
    Callback cb = std::move(stored);
    // A moved-from std::function is in an unspecified state, so the slot is emptied explicitly;
    // the test after the call relies on that to see whether a new callback was installed.
    stored = nullptr;
    Invoke(c, cb, c.serial);
    if (!stored) stored = std::move(cb);
}

// Having no check counts as alive, and a check that throws counts as gone. A loss is remembered,
// so the check is not asked again after its first failure.
bool Manager::TargetAlive(Core& c) {
    if (c.targetLost) return false;
    if (!c.aliveCheck) return true;
    bool alive = false;
    try {
        alive = c.aliveCheck();
    } catch (...) {
        alive = false;
    }
    if (!alive) c.targetLost = true;
    return alive;
}

// ---- Timeline --------------------------------------------------------------------------------

double Manager::TotalOf(const Core& c) const {
    if (c.duration <= 0.0) return c.delay;  // nothing to repeat: one loop
    if (c.loops < 0) return kInfinity;
    // A delay of 1, a duration of 2 and 3 loops give 7: the delay counts once, not per loop.
    return c.delay + c.duration * c.loops;
}

// Splits a time without delay into loop and position. With a duration of 2 and 3 loops, 5 gives
// loop 2 at 1, and 4 gives loop 2 at 0, because an inner boundary belongs to the next loop. The
// final boundary 6 gives loop 2 at 2, so that the end value is rendered.
Manager::LoopPos Manager::Split(const Core& c, double t) const {
    const double d = c.duration;
    if (d <= 0.0) return {0, 0.0};
    if (c.loops >= 0 && t >= d * c.loops) return {std::max(c.loops - 1, 0), d};
    const double k = std::floor(t / d);
    // Division can round up to the loop count although t is still just below the end; that case is
    // treated as the end too.
    if (c.loops >= 0 && k >= c.loops) return {c.loops - 1, d};
    const double pos = std::clamp(t - k * d, 0.0, d);
    // Lies just under the largest long long, so the conversion of k below stays in range for an
    // endless tween.
    const double maxLoop = 9.0e18;
    return {static_cast<long long>(std::min(k, maxLoop)), pos};
}

double Manager::EaseOf(const Core& c, double f) const {
    // Written as a negation so that NaN also lands on 0. Since both ends are answered before any
    // curve is asked, even a custom function that is off at 0 or 1 starts and finishes exactly.
    if (!(f > 0.0)) return 0.0;
    if (f >= 1.0) return 1.0;
    if (c.easeFn) {
        try {
            const float v = c.easeFn(static_cast<float>(f));
            // A custom curve that returns a non-finite value or throws is replaced by linear
            // progress for that call.
            return std::isfinite(v) ? v : f;
        } catch (...) {
            return f;
        }
    }
    return Evaluate(c.ease, f, c.easeA, c.easeP);
}

void Manager::Startup(Core& c) {
    if (c.kind != Kind::Tweener) return;
    if (!c.startCaptured) {
        // The start value is read when the delay has passed, not when the tween is created, so a
        // tween continues from whatever the property holds at that moment.
        if (c.getter && TargetAlive(c)) {
            float v[kMaxComponents] = {};
            try {
                c.getter(v);
            } catch (const std::exception& e) {
                rk::Log::Error("{}Reading the start value failed: {}", rk::Log::Prefix("TweenManager", "Startup"), e.what());
            }
            for (int i = 0; i < kMaxComponents; ++i) c.startV[i] = std::isfinite(v[i]) ? v[i] : 0.0f;
        }
        c.startCaptured = true;
    }
    if (c.relative) {
        // With a start of 10 and an offset of 5 the end becomes 15. The flag is then cleared
        // because endV is now absolute.
        for (int i = 0; i < c.components; ++i) c.endV[i] += c.startV[i];
        c.relative = false;
    }
}

void Manager::RenderTweener(Core& c, long long loop, double pos) {
    if (!c.setter || c.components <= 0 || !TargetAlive(c)) return;
    const double d = c.duration;
    // A tween without length has no fraction to compute and goes straight to its end value.
    double f = d > 0.0 ? pos / d : 1.0;
    // Odd yoyo loops run the progress backwards before easing: a quarter of the way into loop 1, f
    // is 0.75. The return therefore retraces the same curve in reverse.
    if (c.loopType == LoopType::Yoyo && (loop % 2) == 1) f = 1.0 - f;
    const double e = EaseOf(c, f);
    float out[kMaxComponents] = {};
    if (!c.isPath) {
        for (int i = 0; i < c.components; ++i) {
            const double s = c.startV[i];
            const double en = c.endV[i];
            // The ends are taken as stored instead of computed, so no rounding creeps into them.
            double v = e == 0.0 ? s : e == 1.0 ? en : s + (en - s) * e;
            // Each finished loop adds the full distance. From 0 to 10 with a linear ease, halfway
            // through loop 2 gives 5 + 20 = 25.
            if (c.loopType == LoopType::Incremental && loop > 0) v += (en - s) * static_cast<double>(loop);
            out[i] = static_cast<float>(v);
        }
    } else {
        const std::size_t n = c.keys.size();
        // The eased progress is spread over n equal segments. With 4 keys and e = 0.6, x is 2.4:
        // segment 2, 0.4 of the way from key 1 to key 2. At e = 1, x equals n, so the segment is
        // held at the last one and its local progress set to 1.
        const double x = std::clamp(e, 0.0, 1.0) * static_cast<double>(n);
        const std::size_t seg = std::min(static_cast<std::size_t>(x), n - 1);
        const double local = e >= 1.0 ? 1.0 : x - static_cast<double>(seg);
        const double se = Evaluate(c.pathEase, local);
        for (int i = 0; i < c.components; ++i) {
            const double from = seg == 0 ? 0.0 : c.keys[seg - 1][i];
            const double to = c.keys[seg][i];
            const double off = se == 1.0 ? to : from + (to - from) * se;
            out[i] = off == 0.0 ? c.startV[i] : static_cast<float>(c.startV[i] + off);
        }
    }
    // Rounding comes last, so it applies to the finished value, start and end included. Halves go
    // away from zero: 2.5 becomes 3.
    if (c.snapping)
        for (int i = 0; i < c.components; ++i) out[i] = std::round(out[i]);
    try {
        c.setter(out);
    } catch (const std::exception& e) {
        rk::Log::Error("{}Writing a tweened value failed: {}", rk::Log::Prefix("TweenManager", "Update"), e.what());
    } catch (...) {
        rk::Log::Error("{}Writing a tweened value failed", rk::Log::Prefix("TweenManager", "Update"));
    }
}

// Turns a loop position into a position on the items' timeline. The sequence's own ease bends time
// for everything inside: with a duration of 4 and a curve that gives 0.25 at the midpoint, pos 2
// renders the items at 1. In odd yoyo loops the position runs backwards, and the items with it.
void Manager::RenderSequence(Core& c, long long loop, double pos, bool silent, std::uint64_t serial) {
    if (!TargetAlive(c)) return;
    const double d = c.duration;
    double f = d > 0.0 ? pos / d : 1.0;
    if (c.loopType == LoopType::Yoyo && (loop % 2) == 1) f = 1.0 - f;
    const double e = EaseOf(c, f);
    // Curves that overshoot (back, elastic) stay within the timeline: its edges are passed once.
    const double q = e >= 1.0 ? d : e <= 0.0 ? 0.0 : e * d;
    RenderItems(c, q, silent, serial);
}

// Moves the items of a sequence from the last rendered timeline position to qTo. The way is cut
// at every start and end of an item that lies on it, so that over a long step everything still
// happens in time order; at one instant items go in the order they were added (reverse order
// when moving backwards). Callbacks fire when the position passes them in either direction.
void Manager::RenderItems(Core& c, double qTo, bool silent, std::uint64_t serial) {
    const double qFrom = c.seqQ;
    if (qTo == qFrom) return;
    const bool forward = qTo > qFrom;
    // Both ends are excluded: the starting point was dealt with by the move that reached it, and
    // qTo is added as the last mark in any case.
    auto between = [&](double x) { return forward ? (x > qFrom && x < qTo) : (x < qFrom && x > qTo); };
    bool crossed = false;
    for (const Item& it : c.items) {
        if (between(it.start) || (!it.isCallback && between(it.start + it.span))) {
            crossed = true;
            break;
        }
    }
    if (!crossed) {  // the common frame: nothing starts or ends on the way
        RenderPass(c, qFrom, qTo, silent, serial);
        return;
    }
    std::vector<double> marks;
    for (const Item& it : c.items) {
        // From 0.5 to 3 with one tween over 0..1 and another over 1..2, the marks are 1, 1 and 2.
        // After removing the duplicate and adding the target, the passes end at 1, 2 and 3, so the
        // first tween finishes before the second starts.
        if (between(it.start)) marks.push_back(it.start);
        if (!it.isCallback && between(it.start + it.span)) marks.push_back(it.start + it.span);
    }
    if (forward) {
        std::sort(marks.begin(), marks.end());
    } else {
        std::sort(marks.begin(), marks.end(), std::greater<double>());
    }
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    marks.push_back(qTo);
    double cur = qFrom;
    for (const double b : marks) {
        // Stops when a callback killed or moved the sequence; from then on seqQ belongs to the
        // newer move.
        if (!RenderPass(c, cur, b, silent, serial)) return;
        cur = b;
    }
}

bool Manager::RenderPass(Core& c, double cur, double b, bool silent, std::uint64_t serial) {
    auto mine = [&] { return c.alive && c.serial == serial; };
    if (b > cur) {
        // The item references hold across user code because a sequence takes no new items once
        // started, and Goto sets started before it renders.
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const Item& it = c.items[i];
            if (it.isCallback) {
                // Forward passes exclude their start and include their end, so neighbouring passes
                // fire a callback once. One at 2 fires on 1 to 2 but not on 2 to 3; backwards it
                // fires on 3 to 2 but not on 2 to 1.
                if (cur < it.start && it.start <= b && !silent && !Invoke(c, it.callback, serial)) return false;
            } else if (it.start <= b) {
                if (Core* ch = Find(it.child)) {
                    // The child's clock starts at its item start and includes the child's own
                    // delay. Items that ended earlier are asked for their full span again, and
                    // Goto returns at once when such a child is already complete there.
                    Goto(*ch, std::min(b - it.start, it.span), silent);
                    if (!mine()) return false;
                }
            }
        }
    } else {
        for (std::size_t i = c.items.size(); i-- > 0;) {
            const Item& it = c.items[i];
            if (it.isCallback) {
                if (b <= it.start && it.start < cur && !silent && !Invoke(c, it.callback, serial)) return false;
            } else if (Core* ch = Find(it.child)) {
                const double local = std::clamp(b - it.start, 0.0, it.span);
                // Children the timeline has not reached are still at 0 and are left alone; only
                // those ahead of the new position move back.
                if (ch->elapsed > local) {
                    Goto(*ch, local, silent);
                    if (!mine()) return false;
                }
            }
        }
    }
    // Recorded only when the whole pass ran; the early returns leave the field to whichever move
    // took over.
    c.seqQ = b;
    return true;
}

// A sequence that restarts its loops puts its items back at their start (moving forward into
// the next loop) or at their end (moving backward into the previous one), without callbacks.
void Manager::ResetLoop(Core& c, bool forward, bool silent, std::uint64_t serial) {
    (void)silent;
    // A yoyo sequence needs no reset, because its next loop begins at the position where the last
    // one ended.
    if (c.kind != Kind::Sequence || c.loopType == LoopType::Yoyo) return;
    if (forward) {
        RenderItems(c, 0.0, true, serial);
        // One step further back than 0, so that callbacks placed at 0 fire again in the next loop.
        c.seqQ = -1.0;
    } else {
        // Starting from before the timeline turns the silent render into a full forward run, which
        // leaves every child at its end, ready to be played backwards.
        c.seqQ = -1.0;
        RenderItems(c, c.duration, true, serial);
    }
}

// Moves a tween to an absolute time, delay and loops included, in either direction. Silent moves
// still write values but fire no callbacks. After anything that can run user code it checks that
// it is still the current move and returns if not, so a Goto made inside a callback wins.
void Manager::Goto(Core& c, double target, bool silent) {
    const double total = TotalOf(c);
    if (std::isnan(target)) target = c.elapsed;
    target = std::clamp(target, 0.0, total);
    const double prev = c.elapsed;
    // Standing still can still have work to do: a tween with no delay and no duration is at 0 from
    // the beginning, yet has to start, write its value and complete.
    if (target == prev) {
        const bool startNow = !c.started && target >= c.delay;
        const bool finishNow = target >= total && !c.complete;
        if (!startNow && !finishNow) return;
    }
    const std::uint64_t serial = ++c.serial;
    auto mine = [&] { return c.alive && c.serial == serial; };
    auto fire = [&](CallbackSlot slot) {
        // Skipping a callback counts as success, since nothing ran that could have moved the
        // tween.
        if (silent || c.targetLost) return true;
        Fire(c, slot);
        return mine();
    };

    if (target >= prev) {
        // Stored before any callback runs, so that callbacks already see the new position.
        c.elapsed = target;
        // Inside the delay only the clock advances; nothing is read, written or fired.
        if (target < c.delay) return;
        // Also true when the tween was rewound into its delay and comes out again: the loops are
        // then counted from 0, though Start does not fire a second time.
        const bool starting = !c.started || prev < c.delay;
        if (!c.started) {
            c.started = true;
            Startup(c);
            if (!fire(CallbackSlot::Start)) return;
        }
        // The loop the tween was in is the number of loops it had finished.
        const LoopPos b = Split(c, target - c.delay);
        long long k = starting ? 0 : c.completedLoops;
        if (b.loop - k > kMaxLoopsPerStep) k = b.loop - kMaxLoopsPerStep;
        // Works through the loops finished in this step. With a duration of 1, going from 0.5 to
        // 2.2 ends loops 0 and 1 before loop 2 is rendered at 0.2. A tweener skips the values at
        // those ends, but a sequence is rendered to each end so that its items finish and its
        // callbacks fire.
        for (; k < b.loop; ++k) {
            if (c.kind == Kind::Sequence) {
                RenderSequence(c, k, c.duration, silent, serial);
                if (!mine()) return;
            }
            c.completedLoops = k + 1;
            if (!fire(CallbackSlot::StepComplete)) return;
            ResetLoop(c, true, silent, serial);
            if (!mine()) return;
        }
        c.completedLoops = b.loop;
        if (c.kind == Kind::Tweener) {
            RenderTweener(c, b.loop, b.pos);
        } else {
            RenderSequence(c, b.loop, b.pos, silent, serial);
        }
        if (!mine()) return;
        if (!fire(CallbackSlot::Update)) return;
        // The last loop is finished here and not in the loop above, because Split keeps the final
        // boundary inside the last loop. The order is Update, StepComplete, Complete, and a
        // callback that moves or kills the tween cuts off the rest.
        if (target >= total) {
            c.complete = true;
            // Without length there is nothing to repeat, so the tween counts as one loop whatever
            // was set.
            if (c.duration <= 0.0) c.loops = 1;
            c.completedLoops = c.loops;
            if (!fire(CallbackSlot::StepComplete)) return;
            fire(CallbackSlot::Complete);
        }
        return;
    }

    c.elapsed = target;
    c.complete = false;
    // If the tween never got past its delay, nothing was rendered that would have to be taken
    // back.
    if (!c.started || prev <= c.delay) return;
    // The loop being left is worked out from the old time and not from completedLoops, which
    // equals the full loop count after completion and would be one too high.
    const LoopPos a = Split(c, prev - c.delay);
    const LoopPos b = Split(c, std::max(target - c.delay, 0.0));
    long long k = a.loop;
    if (k - b.loop > kMaxLoopsPerStep) k = b.loop + kMaxLoopsPerStep;
    // Going back, a sequence is rendered to the start of each loop it leaves and then set to the
    // end of the one before. StepComplete does not fire in this direction; only Update does, once
    // per move.
    for (; k > b.loop; --k) {
        if (c.kind == Kind::Sequence) {
            RenderSequence(c, k, 0.0, silent, serial);
            if (!mine()) return;
        }
        ResetLoop(c, false, silent, serial);
        if (!mine()) return;
    }
    c.completedLoops = b.loop;
    if (c.kind == Kind::Tweener) {
        RenderTweener(c, b.loop, b.pos);
    } else {
        RenderSequence(c, b.loop, b.pos, silent, serial);
    }
    if (!mine()) return;
    fire(CallbackSlot::Update);
}

void Manager::KillCore(Core& c, bool complete) {
    if (!c.alive) return;
    if (complete && !c.complete && TargetAlive(c)) {
        CompleteCore(c);
        // Completing runs user callbacks, and one of them may already have killed this tween.
        if (!c.alive) return;
    }
    // Cleared before the Kill callbacks run, so a second kill from inside one returns at once and
    // handles see the tween as gone.
    c.alive = false;
    flushPending_ = true;
    if (c.kind == Kind::Sequence) {
        // A sequence owns its children and takes them along. They are not completed, and their
        // Kill callbacks come before the sequence's own.
        for (const Item& it : c.items)
            if (!it.isCallback)
                if (Core* ch = Find(it.child)) KillCore(*ch, false);
    }
    Fire(c, CallbackSlot::Kill);
}

void Manager::CompleteCore(Core& c) {
    if (c.complete || !c.alive) return;
    if (c.loops < 0) {
        // An endless tween completes at the end of the loop it is in.
        const LoopPos p = c.started && c.elapsed >= c.delay ? Split(c, c.elapsed - c.delay) : LoopPos{};
        // With a duration of 2 and 5 seconds elapsed, the tween is in loop 2, so the count becomes
        // 3 and it finishes at 6. The count stays finite afterwards.
        c.loops = static_cast<int>(std::min<long long>(p.loop + 1, std::numeric_limits<int>::max()));
    }
    Goto(c, TotalOf(c), false);
}

void Manager::RewindCore(Core& c, bool includeDelay) {
    if (!c.started) {  // nothing written yet: only the clock moves (OnStart still comes)
        c.elapsed = includeDelay ? 0.0 : c.delay;
        c.complete = false;
        return;
    }
    // Silent, so the values go back to the start without callbacks. RewindOf fires the Rewind
    // callback itself.
    Goto(c, includeDelay ? 0.0 : c.delay, true);
    if (c.kind == Kind::Sequence && c.elapsed <= c.delay) c.seqQ = -1.0;
    // Needed in addition to Goto, which returns early and leaves the flag set when a completed
    // tween without length is already at the target.
    c.complete = false;
}

// Settles a top-level tween that has reached its end: it is killed or, without autoKill, paused
// where it is. Nested tweens are left as they are, because their sequence may loop or play back
// through them.
void Manager::AfterMove(Core& c) {
    if (!c.alive || c.parent != TweenId::kNone || !c.complete) return;
    if (c.autoKill) {
        KillCore(c, false);
    } else {
        c.playing = false;
    }
}

// ---- Update ----------------------------------------------------------------------------------

void Manager::Update(float scaledDt, float unscaledDt) {
    if (busy_ > 0) return Warn("Update", "Update from inside a tween callback is ignored");
    Busy busy(*this);
    // Negative, infinite and NaN deltas count as 0, so a bad frame time pauses the tweens for a
    // frame instead of moving them backwards.
    auto clean = [](float v) { return std::isfinite(v) && v > 0.0f ? static_cast<double>(v) : 0.0; };
    const double scaled = clean(scaledDt) * timeScale_;
    const double unscaled = clean(unscaledDt) * timeScale_;
    // active_ cannot shrink while the guard is held, but callbacks may append to it. New tweens
    // wait for the next update.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Core& c = *slots_[active_[i]];
        if (!c.alive || c.parent != TweenId::kNone || !c.playing) continue;
        // A finished tween has nowhere to go forwards but may still be played backwards.
        if (c.complete && !c.backwards) continue;
        if (!TargetAlive(c)) {
            KillCore(c, false);
            continue;
        }
        // The manager's scale is already in the delta, so both factors multiply: 0.1 s at a
        // manager scale of 0.5 and a tween scale of 2 moves it by 0.1.
        const double dt = (c.clock == Clock::Unscaled ? unscaled : scaled) * c.timeScale;
        if (!c.playedOnce) {
            c.playedOnce = true;
            Fire(c, CallbackSlot::Play);
            if (!c.alive || !c.playing) continue;
        }
        if (c.backwards) {
            if (c.elapsed > 0.0) Goto(c, c.elapsed - dt, false);
            // Reaching the start backwards stops the tween and fires Rewind, but does not kill it,
            // even with autoKill. The conditions are tested again because the callbacks in Goto
            // may have changed any of them.
            if (c.alive && c.backwards && c.elapsed <= 0.0 && c.playing) {
                c.playing = false;
                Fire(c, CallbackSlot::Rewind);
            }
        } else {
            Goto(c, c.elapsed + dt, false);
        }
        AfterMove(c);
    }
}

// Applies to scaled and unscaled time alike, so 0 freezes every tween.
void Manager::SetTimeScale(float scale) { timeScale_ = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f; }

// ---- Creation --------------------------------------------------------------------------------

TweenId Manager::MakeTweener(int components, RawGetter getter, RawSetter setter, float duration) {
    Core& c = Spawn(Kind::Tweener);
    // 0 components are allowed here: RenderTweener then writes nothing and the tween serves as a
    // timer.
    c.components = std::clamp(components, 0, kMaxComponents);
    c.getter = std::move(getter);
    c.setter = std::move(setter);
    c.duration = std::max(Finite(duration), 0.0);
    return c.Id();
}

Tween Manager::ToRaw(int components, RawGetter getter, RawSetter setter, const float* endValue, float duration) {
    Busy busy(*this);
    if (components < 1 || components > kMaxComponents) {
        Warn("To", "A tweened value has 1 to 4 components");
        components = std::clamp(components, 1, kMaxComponents);
    }
    const TweenId id = MakeTweener(components, std::move(getter), std::move(setter), duration);
    Core& c = *slots_[id.index];
    // The end value is copied now, while the getter waits until Startup. A null pointer means an
    // end of 0.
    for (int i = 0; i < components; ++i) c.endV[i] = endValue ? endValue[i] : 0.0f;
    return Tween(this, id);
}

Tween Manager::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    Busy busy(*this);
    RawSetter setter;
    // Without a function there is no setter; the tween still keeps time and fires its callbacks.
    if (onUpdate) setter = [onUpdate = std::move(onUpdate)](const float* v) { onUpdate(v[0]); };
    const TweenId id = MakeTweener(1, {}, std::move(setter), duration);
    Core& c = *slots_[id.index];
    c.startV[0] = from;
    c.endV[0] = to;
    c.startCaptured = true;
    return Tween(this, id);
}

Tween Manager::DelayedCall(float delay, Callback callback, bool unscaled) {
    Busy busy(*this);
    // The wait is the tween's duration and not its delay, so the call is made on completion and a
    // kill before that cancels it.
    const TweenId id = MakeTweener(0, {}, {}, delay);
    Core& c = *slots_[id.index];
    c.ease = Ease::Linear;
    c.clock = unscaled ? Clock::Unscaled : Clock::Scaled;
    c.callbacks[static_cast<int>(CallbackSlot::Complete)] = std::move(callback);
    return Tween(this, id);
}

Tween Manager::PunchRaw(int components, RawGetter getter, RawSetter setter, const float* punch, float duration,
                        int vibrato, float elasticity) {
    Busy busy(*this);
    components = std::clamp(components, 1, kMaxComponents);
    const TweenId id = MakeTweener(components, std::move(getter), std::move(setter), duration);
    Core& c = *slots_[id.index];
    c.ease = Ease::Linear;
    c.isPath = true;
    c.pathEase = Ease::OutQuad;
    const double el = std::clamp(Finite(elasticity), 0.0, 1.0);
    // Keys per second times the duration, rounded down: vibrato 10 over 0.5 s gives 5. At least 2
    // are needed, one for the push and one for the return, and this also keeps n - 1 from being 0
    // below.
    const int n = std::max(2, static_cast<int>(std::max(vibrato, 1) * c.duration));
    c.keys.assign(static_cast<std::size_t>(n), {});
    // Leaves the last key at 0. With 5 keys and an elasticity of 0.5 the factors are 1, -0.375,
    // 0.5, -0.125 and 0; an elasticity of 0 swings back to the start value but not past it.
    for (int k = 0; k + 1 < n; ++k) {
        const double decay = 1.0 - static_cast<double>(k) / static_cast<double>(n - 1);
        const double sign = (k % 2 == 0) ? 1.0 : -el;
        for (int i = 0; i < components; ++i)
            c.keys[static_cast<std::size_t>(k)][i] = static_cast<float>(Finite(punch ? punch[i] : 0.0f) * decay * sign);
    }
    return Tween(this, id);
}

Tween Manager::ShakeRaw(int components, RawGetter getter, RawSetter setter, float duration, const float* strength,
                        int vibrato, float randomness, bool fadeOut) {
    Busy busy(*this);
    components = std::clamp(components, 1, kMaxComponents);
    const TweenId id = MakeTweener(components, std::move(getter), std::move(setter), duration);
    Core& c = *slots_[id.index];
    c.ease = Ease::Linear;
    c.isPath = true;
    c.pathEase = Ease::InOutSine;
    const double spread = std::clamp(Finite(randomness), 0.0, 180.0);
    const int n = std::max(2, static_cast<int>(std::max(vibrato, 1) * c.duration));
    std::uniform_real_distribution<double> turn(-spread, spread);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> circle(0.0, 360.0);
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    // A single component starts at angle 0, where the cosine is 1, so its first offset has full
    // strength. With more components the first direction is random.
    double angle = components == 1 ? 0.0 : circle(random_);
    c.keys.assign(static_cast<std::size_t>(n), {});
    for (int k = 0; k + 1 < n; ++k) {
        // Each key points roughly opposite to the one before. With a randomness of 0 the shake
        // goes back and forth along one line; larger values spread the turn by up to that many
        // degrees either way.
        if (k > 0) angle += 180.0 + turn(random_);
        // Without fading the offsets keep their full strength until the last key, which is 0 in
        // both cases.
        const double size = fadeOut ? 1.0 - static_cast<double>(k) / static_cast<double>(n - 1) : 1.0;
        auto& key = c.keys[static_cast<std::size_t>(k)];
        const auto s = [&](int i) { return Finite(strength ? strength[i] : 0.0f) * size; };
        key[0] = static_cast<float>(s(0) * std::cos(angle * kDeg));
        if (components > 1) key[1] = static_cast<float>(s(1) * std::sin(angle * kDeg));
        for (int i = 2; i < components; ++i) key[i] = static_cast<float>(s(i) * unit(random_));
    }
    return Tween(this, id);
}

Sequence Manager::NewSequence() {
    Busy busy(*this);
    // The sequence is already playing. Items have to be added before the Update that starts it,
    // since later additions are refused.
    Core& c = Spawn(Kind::Sequence);
    return Sequence(this, c.Id());
}

// ---- Sequences -------------------------------------------------------------------------------

void Manager::AddToSequence(TweenId seqId, Placement where, float at, TweenId childId) {
    Busy busy(*this);
    // Indexed by the numeric value of Placement, so the names have to stay in the order of that
    // enum.
    static constexpr const char* kNames[] = {"Append", "Prepend", "Join", "Insert"};
    const char* method = kNames[static_cast<int>(where)];
    Core* s = Find(seqId);
    if (!s) return;
    if (s->kind != Kind::Sequence) return Warn(method, "Only a sequence takes tweens");
    if (s->started || s->parent != TweenId::kNone)
        return Warn(method, "A sequence cannot change once it has started or is inside another sequence");
    Core* ch = Find(childId);
    if (!ch) return Warn(method, "The tween to add is not active");
    // Longer cycles cannot arise either: a sequence that already sits inside another was refused
    // above.
    if (ch == s) return Warn(method, "A sequence cannot contain itself");
    if (ch->parent != TweenId::kNone) return Warn(method, "The tween is already inside a sequence");
    if (ch->started) return Warn(method, "The tween has already started");
    if (ch->loops < 0) {
        // A span has to be finite, or nothing could be placed after this tween.
        Warn(method, "A tween with endless loops inside a sequence runs one loop");
        ch->loops = 1;
    }
    // From here on Update skips the tween and FindTop refuses it, so its position comes from the
    // sequence.
    ch->parent = s->index;
    ch->playing = true;
    ch->backwards = false;
    Item item;
    item.child = childId;
    // A delay of 0.5, a duration of 1 and 2 loops give 2.5. The value cannot go stale, because
    // delay and loops of a nested tween are no longer accepted.
    item.span = TotalOf(*ch);
    // After appending a tween of 1 s and one of 2 s, the second starts at 1. A Join now starts at
    // 1 too, while another Append starts at 3.
    switch (where) {
        case Placement::Append: item.start = s->duration; break;
        case Placement::Join: item.start = s->lastStart; break;
        case Placement::Insert: item.start = std::max(Finite(at), 0.0); break;
        case Placement::Prepend:
            // Everything already there moves back by the new tween's length to make room at 0.
            for (Item& it : s->items) it.start += item.span;
            s->duration += item.span;
            item.start = 0.0;
            break;
    }
    s->lastStart = item.start;
    // Joining a shorter tween changes nothing; inserting past the end stretches the timeline and
    // leaves a gap.
    s->duration = std::max(s->duration, item.start + item.span);
    if (where == Placement::Prepend) {
        // Items at the same instant run in list order, so a prepended one has to come first in the
        // list as well.
        s->items.insert(s->items.begin(), std::move(item));
    } else {
        s->items.push_back(std::move(item));
    }
}

void Manager::AddIntervalToSequence(TweenId seqId, bool prepend, float seconds) {
    Busy busy(*this);
    const char* method = prepend ? "PrependInterval" : "AppendInterval";
    Core* s = Find(seqId);
    if (!s) return;
    if (s->kind != Kind::Sequence) return Warn(method, "Only a sequence takes intervals");
    if (s->started || s->parent != TweenId::kNone)
        return Warn(method, "A sequence cannot change once it has started or is inside another sequence");
    const double len = std::max(Finite(seconds), 0.0);
    if (prepend) {
        for (Item& it : s->items) it.start += len;
        // A Join after this starts at 0, together with the pause.
        s->lastStart = 0.0;
    } else {
        // A Join after this starts with the pause and runs during it, while an Append follows when
        // it is over.
        s->lastStart = s->duration;
    }
    s->duration += len;
}

void Manager::AddCallbackToSequence(TweenId seqId, Placement where, float at, Callback cb) {
    Busy busy(*this);
    const char* method = where == Placement::Append ? "AppendCallback"
                         : where == Placement::Prepend ? "PrependCallback"
                                                        : "InsertCallback";
    Core* s = Find(seqId);
    if (!s) return;
    if (s->kind != Kind::Sequence) return Warn(method, "Only a sequence takes callbacks");
    if (s->started || s->parent != TweenId::kNone)
        return Warn(method, "A sequence cannot change once it has started or is inside another sequence");
    Item item;
    item.isCallback = true;
    item.callback = std::move(cb);
    // A prepended callback takes no time, so it goes to 0 without shifting the other items.
    item.start = where == Placement::Append ? s->duration : where == Placement::Insert ? std::max(Finite(at), 0.0) : 0.0;
    s->lastStart = item.start;
    // A callback inserted past the end lengthens the sequence so that the timeline reaches it.
    s->duration = std::max(s->duration, item.start);
    if (where == Placement::Prepend) {
        s->items.insert(s->items.begin(), std::move(item));
    } else {
        s->items.push_back(std::move(item));
    }
}

// ---- Handle settings -------------------------------------------------------------------------

void Manager::SetEaseOf(TweenId id, Ease ease, float a, float p) {
    if (Core* c = Find(id)) {
        // Unset is resolved now, so a later change of the manager's default does not affect this
        // tween.
        c->ease = ease == Ease::Unset ? (c->kind == Kind::Tweener ? defaultEase_ : Ease::Linear) : ease;
        c->easeA = std::isfinite(a) ? a : 0.0f;
        c->easeP = std::isfinite(p) ? p : 0.0f;
        // EaseOf prefers a custom function, so it has to go or the named curve would have no
        // effect.
        c->easeFn = nullptr;
    }
}

void Manager::SetEaseFunctionOf(TweenId id, EaseFunction f) {
    // An empty function brings back the named ease.
    if (Core* c = Find(id)) c->easeFn = std::move(f);
}

void Manager::SetDelayOf(TweenId id, float seconds) {
    Busy busy(*this);
    if (Core* c = FindUnstarted(id, "SetDelay")) c->delay = std::max(Finite(seconds), 0.0);
}

void Manager::SetLoopsOf(TweenId id, int loops, LoopType type) {
    Busy busy(*this);
    if (Core* c = FindUnstarted(id, "SetLoops")) {
        // 0 becomes one loop, and any negative number means endless.
        c->loops = loops < 0 ? -1 : std::max(loops, 1);
        c->loopType = type;
    }
}

// Only Update reads the clock and the tween's time scale, and only for top-level tweens, so
// neither affects a tween inside a sequence.
void Manager::SetClockOf(TweenId id, Clock clock) {
    if (Core* c = Find(id)) c->clock = clock;
}

void Manager::SetAutoKillOf(TweenId id, bool autoKill) {
    // Looked at when a move completes. Switching it on for a tween already resting at its end does
    // not kill it there and then.
    if (Core* c = Find(id)) c->autoKill = autoKill;
}

void Manager::SetTimeScaleOf(TweenId id, float scale) {
    if (Core* c = Find(id)) c->timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

void Manager::SetTargetOf(TweenId id, const void* target, AliveCheck alive, bool replaceTarget) {
    if (Core* c = Find(id)) {
        if (replaceTarget) c->target = target;
        // When a target is set without a check, the existing check stays. When only the check is
        // being set, an empty one removes it.
        if (alive || !replaceTarget) c->aliveCheck = std::move(alive);
    }
}

void Manager::SetRelativeOf(TweenId id, bool relative) {
    Busy busy(*this);
    // Punches and shakes are left out because their keys are already offsets from the start value.
    if (Core* c = FindUnstarted(id, "SetRelative"))
        if (c->kind == Kind::Tweener && !c->isPath) c->relative = relative;
}

void Manager::SetSnappingOf(TweenId id, bool snap) {
    if (Core* c = Find(id)) c->snapping = snap;
}

// Reverses a tween so that it runs from the given value to the current one. With the property at
// 10 and a given value of 3, it goes from 3 to 10; relative, from 13 to 10. A tween without a
// getter, as made by Float, swaps its two stored values.
void Manager::FromOf(TweenId id, bool relative) {
    Busy busy(*this);
    Core* c = FindUnstarted(id, "From");
    if (!c || c->kind != Kind::Tweener || c->isPath) return;
    float current[kMaxComponents] = {};
    for (int i = 0; i < kMaxComponents; ++i) current[i] = c->startV[i];
    if (c->getter && TargetAlive(*c)) {
        try {
            c->getter(current);
        } catch (...) {
            Warn("From", "Reading the current value failed");
        }
    }
    for (int i = 0; i < c->components; ++i) {
        c->startV[i] = relative ? current[i] + c->endV[i] : c->endV[i];
        c->endV[i] = current[i];
    }
    c->relative = false;
    c->startCaptured = true;
    // Written at once and not when the delay is over, so the property already shows the start
    // value while the tween waits.
    RenderTweener(*c, 0, 0.0);
}

void Manager::SetCallbackOf(TweenId id, CallbackSlot slot, Callback cb) {
    // Each slot holds one callback; setting another replaces it.
    if (Core* c = Find(id)) c->callbacks[static_cast<int>(slot)] = std::move(cb);
}

// ---- Handle controls -------------------------------------------------------------------------

void Manager::KillOf(TweenId id, bool complete) {
    Busy busy(*this);
    if (Core* c = FindTop(id, "Kill")) KillCore(*c, complete);
}

void Manager::CompleteOf(TweenId id) {
    Busy busy(*this);
    Core* c = FindTop(id, "Complete");
    if (!c) return;
    // If the target is gone there is nothing to bring to an end value, so the tween is killed
    // without completing.
    if (!TargetAlive(*c)) return KillCore(*c, false);
    CompleteCore(*c);
    AfterMove(*c);
}

void Manager::PauseOf(TweenId id) {
    Busy busy(*this);
    Core* c = FindTop(id, "Pause");
    if (!c || !c->playing) return;
    c->playing = false;
    Fire(*c, CallbackSlot::Pause);
}

void Manager::PlayOf(TweenId id) {
    Busy busy(*this);
    Core* c = FindTop(id, "Play");
    if (!c || c->playing) return;
    c->playing = true;
    // Keeps Update from firing the Play callback again on the next frame.
    c->playedOnce = true;
    Fire(*c, CallbackSlot::Play);
}

void Manager::TogglePauseOf(TweenId id) {
    const Core* c = Find(id);
    if (c && c->playing) {
        PauseOf(id);
    } else {
        PlayOf(id);
    }
}

void Manager::PlayDirectionOf(TweenId id, bool backwards) {
    Busy busy(*this);
    Core* c = FindTop(id, backwards ? "PlayBackwards" : "PlayForward");
    if (!c) return;
    // Changing direction does not move the tween. A finished one resumes on the next update when
    // sent backwards, since Update skips completed tweens only in the forward direction.
    c->backwards = backwards;
    if (!c->playing) {
        c->playing = true;
        c->playedOnce = true;
        Fire(*c, CallbackSlot::Play);
    }
}

void Manager::RewindOf(TweenId id, bool includeDelay) {
    Busy busy(*this);
    Core* c = FindTop(id, "Rewind");
    if (!c) return;
    // Taken before the rewind clears both values; a tween that was already at its beginning fires
    // no Rewind callback.
    const bool moved = c->elapsed > 0.0 || c->complete;
    RewindCore(*c, includeDelay);
    c->playing = false;
    if (moved) Fire(*c, CallbackSlot::Rewind);
}

void Manager::RestartOf(TweenId id, bool includeDelay) {
    Busy busy(*this);
    Core* c = FindTop(id, "Restart");
    if (!c) return;
    RewindCore(*c, includeDelay);
    c->backwards = false;
    // The Play callback fires only if the tween was paused; restarting a running one is quiet.
    if (!c->playing) {
        c->playing = true;
        c->playedOnce = true;
        Fire(*c, CallbackSlot::Play);
    }
}

void Manager::GotoOf(TweenId id, float seconds, bool andPlay) {
    Busy busy(*this);
    Core* c = FindTop(id, "Goto");
    if (!c) return;
    if (!TargetAlive(*c)) return KillCore(*c, false);
    // Seconds count from the end of the delay and run through the loops: with a delay of 1, a
    // request for 2 moves elapsed to 3.
    Goto(*c, c->delay + std::max(Finite(seconds), 0.0), false);
    if (!c->alive) return;
    c->playing = andPlay;
    // Comes after the playing flag, so a tween sent to its end is killed or stopped even when
    // andPlay is true.
    AfterMove(*c);
}

// ---- Handle queries --------------------------------------------------------------------------

bool Manager::IsActiveOf(TweenId id) const { return Find(id) != nullptr; }
// The playing flag alone is not enough: a nested tween keeps it after finishing, since AfterMove
// does not touch it.
bool Manager::IsPlayingOf(TweenId id) const {
    const Core* c = Find(id);
    return c && c->playing && !c->complete;
}
bool Manager::IsCompleteOf(TweenId id) const {
    const Core* c = Find(id);
    return c && c->complete;
}
bool Manager::IsBackwardsOf(TweenId id) const {
    const Core* c = Find(id);
    return c && c->backwards;
}
bool Manager::IsNestedOf(TweenId id) const {
    const Core* c = Find(id);
    return c && c->parent != TweenId::kNone;
}
float Manager::DelayOf(TweenId id) const {
    const Core* c = Find(id);
    return c ? static_cast<float>(c->delay) : 0.0f;
}
// Leaves out the delay. With loops included, an endless tween reports infinity.
float Manager::DurationOf(TweenId id, bool includeLoops) const {
    const Core* c = Find(id);
    if (!c) return 0.0f;
    if (!includeLoops || c->duration <= 0.0) return static_cast<float>(c->duration);
    if (c->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(c->duration * c->loops);
}
float Manager::ElapsedOf(TweenId id, bool includeLoops) const {
    const Core* c = Find(id);
    if (!c) return 0.0f;
    const double t = std::max(c->elapsed - c->delay, 0.0);
    // With a duration of 2 and 5 seconds past the delay this gives 5 with loops and 1 without. At
    // the end of the last loop it gives the full duration, not 0.
    return static_cast<float>(includeLoops ? t : Split(*c, t).pos);
}
int Manager::LoopsOf(TweenId id) const {
    const Core* c = Find(id);
    return c ? c->loops : 0;
}
int Manager::CompletedLoopsOf(TweenId id) const {
    const Core* c = Find(id);
    return c ? static_cast<int>(std::min<long long>(c->completedLoops, std::numeric_limits<int>::max())) : 0;
}
const void* Manager::TargetOf(TweenId id) const {
    const Core* c = Find(id);
    return c ? c->target : nullptr;
}

// ---- By target and for all -------------------------------------------------------------------

template <typename F>
int Manager::ForEachTop(const void* target, bool anyTarget, F&& f) {
    // The functions called by f take guards of their own; this outer one keeps them from flushing,
    // which would shift active_ under the loop.
    Busy busy(*this);
    int count = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Core& c = *slots_[active_[i]];
        if (!c.alive || c.parent != TweenId::kNone) continue;
        if (!anyTarget && c.target != target) continue;
        if (f(c)) ++count;
    }
    return count;
}

int Manager::Kill(const void* target, bool complete) {
    Busy busy(*this);
    // Tweens of the target inside sequences go quiet: they never write to it again, while the
    // rest of their sequence runs on (a pooled object that is reused is not moved by old timelines).
    int count = 0;
    // A null target still reaches the loop below, where it matches top-level tweens that have no
    // target; nested ones are not silenced in that case.
    if (target) {
        for (const std::uint32_t index : active_) {
            Core& c = *slots_[index];
            if (c.alive && c.parent != TweenId::kNone && c.target == target && !c.targetLost) {
                // They are not really killed, and complete has no bearing on them. They count
                // towards the result like the others.
                c.targetLost = true;
                ++count;
            }
        }
    }
    return count + ForEachTop(target, false, [&](Core& c) {
        KillCore(c, complete);
        return true;
    });
}

int Manager::KillAll(bool complete) {
    // Nested tweens die with their sequence and are not counted separately.
    return ForEachTop(nullptr, true, [&](Core& c) {
        KillCore(c, complete);
        return true;
    });
}

int Manager::Complete(const void* target) {
    return ForEachTop(target, false, [&](Core& c) {
        if (c.complete) return false;
        CompleteOf(c.Id());
        return true;
    });
}

int Manager::CompleteAll() {
    return ForEachTop(nullptr, true, [&](Core& c) {
        if (c.complete) return false;
        CompleteOf(c.Id());
        return true;
    });
}

int Manager::Pause(const void* target) {
    return ForEachTop(target, false, [&](Core& c) {
        if (!c.playing) return false;
        PauseOf(c.Id());
        return true;
    });
}

int Manager::PauseAll() {
    return ForEachTop(nullptr, true, [&](Core& c) {
        if (!c.playing) return false;
        PauseOf(c.Id());
        return true;
    });
}

int Manager::Play(const void* target) {
    return ForEachTop(target, false, [&](Core& c) {
        if (c.playing) return false;
        PlayOf(c.Id());
        return true;
    });
}

int Manager::PlayAll() {
    return ForEachTop(nullptr, true, [&](Core& c) {
        if (c.playing) return false;
        PlayOf(c.Id());
        return true;
    });
}

int Manager::TogglePause(const void* target) {
    return ForEachTop(target, false, [&](Core& c) {
        // Each tween is flipped by its own state, so a mixed group stays mixed.
        TogglePauseOf(c.Id());
        return true;
    });
}

int Manager::Rewind(const void* target, bool includeDelay) {
    return ForEachTop(target, false, [&](Core& c) {
        RewindOf(c.Id(), includeDelay);
        return true;
    });
}

int Manager::RewindAll(bool includeDelay) {
    return ForEachTop(nullptr, true, [&](Core& c) {
        RewindOf(c.Id(), includeDelay);
        return true;
    });
}

int Manager::Restart(const void* target, bool includeDelay) {
    return ForEachTop(target, false, [&](Core& c) {
        RestartOf(c.Id(), includeDelay);
        return true;
    });
}

int Manager::RestartAll(bool includeDelay) {
    return ForEachTop(nullptr, true, [&](Core& c) {
        RestartOf(c.Id(), includeDelay);
        return true;
    });
}

bool Manager::IsTweening(const void* target, bool playingOnly) const {
    for (const std::uint32_t index : active_) {
        const Core& c = *slots_[index];
        // Tweens inside a sequence do not count, even when their own target matches.
        if (!c.alive || c.parent != TweenId::kNone || c.target != target) continue;
        if (!playingOnly || (c.playing && !c.complete)) return true;
    }
    return false;
}

// Drops everything, nested tweens included, without completing anything or firing Kill callbacks.
// Called from a callback, it marks the tweens dead now, and their slots are recycled when the
// outermost operation ends.
void Manager::Clear() {
    Busy busy(*this);
    for (const std::uint32_t index : active_) {
        Core& c = *slots_[index];
        if (!c.alive) continue;
        c.alive = false;
        flushPending_ = true;
    }
}

int Manager::ActiveTweens() const {
    int n = 0;
    // Counts nested and paused tweens as well; dead entries awaiting Flush are left out.
    for (const std::uint32_t index : active_) n += slots_[index]->alive ? 1 : 0;
    return n;
}

int Manager::PlayingTweens() const {
    int n = 0;
    for (const std::uint32_t index : active_) {
        const Core& c = *slots_[index];
        if (c.alive && c.parent == TweenId::kNone && c.playing && !c.complete) ++n;
    }
    return n;
}

}  // namespace tween
