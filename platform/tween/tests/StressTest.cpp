/*
 * Drives a tween manager through 3000 seeded random steps per run and settles the account at the
 * end. Tweens and sequences draw their numbers from one counter, and their OnKill callbacks count
 * into a map under that number. Each plain tween also carries a shared flag that turns true on its
 * kill, so a later write or completion is noticed. The checks come after KillAll, when counter,
 * map and late events must agree.
 */
#include "platform/base/Log.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// Random tweens, sequences and controls, also from inside callbacks, over many frames: nothing
// crashes (the sanitizer build watches memory), every tween is killed exactly once, and nothing
// is left when everything has been killed.
void RunRandomOperations(unsigned seed) {
    SCOPED_TRACE(seed);
    tween::Manager m(8, 2);
    std::mt19937 rng(seed);
    // Gives 0 to n - 1. n has to be above 0, which is why a handle is picked only after an empty
    // check.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Must not be resized: getters and setters keep pointers to its elements, and the same
    // pointers are the targets for m.Kill. Tweens can share a slot, so one kill by target may
    // concern several.
    std::vector<float> values(32, 0.0f);
    std::vector<tween::Tween> handles;
    std::map<int, int> kills;  // tween number -> OnKill count
    int made = 0;
    int afterDeath = 0;  // writes or completions after OnKill

    // A std::function, because the completion callback below calls make again and a lambda held in
    // auto cannot name itself.
    std::function<tween::Tween()> make = [&]() -> tween::Tween {
        float* v = &values[static_cast<std::size_t>(pick(32))];
        const int number = made++;
        auto dead = std::make_shared<bool>(false);
        auto t = m.To<float>([v] { return *v; },
                             [v, dead, &afterDeath](float x) {
                                 afterDeath += *dead ? 1 : 0;
                                 *v = x;
                             },
                             static_cast<float>(pick(10)),
                             static_cast<float>(pick(4)) * 0.25f)
                     .SetEase(static_cast<tween::Ease>(pick(32)))
                     .SetTarget(v)
                     .SetDelay(static_cast<float>(pick(3)) * 0.1f);
        // pick(4) - 1 gives -1 to 2, so endless loops (-1) occur too.
        if (pick(3) == 0) t.SetLoops(pick(4) - 1, static_cast<tween::LoopType>(pick(3)));
        if (pick(4) == 0) t.SetAutoKill(false);
        t.OnKill([&kills, number, dead] {
            ++kills[number];
            *dead = true;
        });
        if (pick(5) == 0) {
            t.OnComplete([&, dead] {
                afterDeath += *dead ? 1 : 0;
                if (!handles.empty()) {
                    auto& h = handles[static_cast<std::size_t>(pick(static_cast<int>(handles.size())))];
                    switch (pick(6)) {
                        case 0: h.Kill(pick(2) == 0); break;
                        case 1: h.Complete(); break;
                        case 2: h.Restart(); break;
                        case 3: h.PlayBackwards(); break;
                        case 4: m.Kill(&values[static_cast<std::size_t>(pick(32))], pick(2) == 0); break;
                        default: handles.push_back(make()); break;
                    }
                }
            });
        }
        return t;
    };

    for (int step = 0; step < 3000; ++step) {
        // Of twelve picks, three make a tween, one a sequence, five control or kill, and 9 to 11
        // fall to the default: an update of 0 to 0.19 s, drawn separately for each clock.
        switch (pick(12)) {
            case 0:
            case 1:
            case 2: handles.push_back(make()); break;
            case 3: {
                auto s = m.NewSequence();
                const int number = made++;
                s.OnKill([&kills, number] { ++kills[number]; });
                const int items = 1 + pick(4);
                for (int i = 0; i < items; ++i) {
                    switch (pick(5)) {
                        case 0: s.Join(make()); break;
                        case 1: s.AppendInterval(0.1f); break;
                        case 2: s.InsertCallback(static_cast<float>(pick(5)) * 0.1f, [&] { handles.push_back(make()); }); break;
                        default: s.Append(make()); break;
                    }
                }
                if (pick(2) == 0) s.SetLoops(pick(4) - 1, static_cast<tween::LoopType>(pick(2)));
                handles.push_back(s);
                break;
            }
            case 4:
                if (!handles.empty()) handles[static_cast<std::size_t>(pick(static_cast<int>(handles.size())))].Kill(pick(2) == 0);
                break;
            case 5:
                if (!handles.empty()) handles[static_cast<std::size_t>(pick(static_cast<int>(handles.size())))].Complete();
                break;
            case 6:
                if (!handles.empty()) handles[static_cast<std::size_t>(pick(static_cast<int>(handles.size())))].Rewind();
                break;
            case 7:
                if (!handles.empty()) handles[static_cast<std::size_t>(pick(static_cast<int>(handles.size())))].Restart(pick(2) == 0);
                break;
            case 8: m.Kill(&values[static_cast<std::size_t>(pick(32))], pick(2) == 0); break;
            default: m.Update(static_cast<float>(pick(20)) * 0.01f, static_cast<float>(pick(20)) * 0.01f); break;
        }
        if (handles.size() > 200) handles.erase(handles.begin(), handles.begin() + 100);
    }
    m.KillAll();
    // The second call must find nothing: a tween killed again would show a count of 2 below.
    m.KillAll();
    EXPECT_EQ(m.ActiveTweens(), 0);
    // Guards against a run that tests little. The steps alone make about 750 plain tweens and 250
    // sequences, and the sequences add some 375 children (2.5 items on average, three fifths of
    // them tweens).
    EXPECT_GT(made, 1000);
    EXPECT_GT(m.TweenCapacity(), 8);
    for (const auto& [number, count] : kills) EXPECT_EQ(count, 1) << "tween " << number;
    // The loop above sees only numbers killed at least once; comparing the sizes finds those never
    // killed.
    EXPECT_EQ(static_cast<int>(kills.size()), made);
    EXPECT_EQ(afterDeath, 0);
}

TEST(StressTest, RandomOperationsKeepEveryTweenConsistent) {
    rk::LogCapture quiet(rk::LogLevel::None);
    for (unsigned seed = 1; seed <= 6; ++seed) RunRandomOperations(seed);
}

}  // namespace
