// The per-frame hook lists under changes made while they run: components enabled, disabled,
// destroyed (at the end of the frame or at once), objects switched off or marked for destruction,
// and components added, by a hook of the list itself or of an earlier list of the frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tasks/Scheduler.h"

using engine::Component;
using engine::Engine;
using engine::GameObject;

namespace {

using Log = std::vector<std::string>;

enum class Kind { Fixed, Update, Late };

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Fixed: return "fixed";
        case Kind::Update: return "update";
        case Kind::Late: return "late";
    }
    return "?";
}

// Logs its label for each call of the watched per-frame hook ("label!" when it had not started),
// "label.u" for updates when asked (the same), and its lifecycle hooks; runs an action inside the hook of
// the acting kind, once.
class Ticker : public Component {
public:
    Ticker(std::shared_ptr<Log> log, std::string label, Kind watched, bool logUpdates)
        : log_(std::move(log)), label_(std::move(label)), watched_(watched), logUpdates_(logUpdates) {}
    std::function<void()> action;
    Kind acting = Kind::Update;

protected:
    void OnCreate() override { log_->push_back(label_ + ":Create"); }
    void OnEnable() override { log_->push_back(label_ + ":Enable"); }
    void OnDisable() override { log_->push_back(label_ + ":Disable"); }
    void OnDestroy() override { log_->push_back(label_ + ":Destroy"); }
    void OnFixedUpdate() override { Tick(Kind::Fixed); }
    void OnUpdate() override {
        if (logUpdates_ && watched_ != Kind::Update) log_->push_back(label_ + (IsStarted() ? ".u" : ".u!"));
        Tick(Kind::Update);
    }
    void OnLateUpdate() override { Tick(Kind::Late); }

private:
    void Tick(Kind k) {
        if (k == watched_) log_->push_back(IsStarted() ? label_ : label_ + "!");
        if (k == acting && action) std::exchange(action, nullptr)();
    }
    std::shared_ptr<Log> log_;
    std::string label_;
    Kind watched_;
    bool logUpdates_;
};

// P (root) > O holding A and B, then Q (root) holding C: the lists run A, B, C. The action runs
// in B's hook; every object is started by a first frame.
struct Scene {
    explicit Scene(Kind kind, bool logUpdates = false) : kind(kind), logUpdates(logUpdates) {
        tasks::Scheduler::Main().BindMainThread();
        tasks::Scheduler::Main().Reset();
        eng.SetFixedDeltaTime(kStep);
        p = &eng.CreateObject("P");
        o = &p->CreateChild("O");
        q = &eng.CreateObject("Q");
        a = &Make(*o, "A");
        b = &Make(*o, "B");
        c = &Make(*q, "C");
        eng.Step(kStep);
        log->clear();
    }
    ~Scene() { tasks::Scheduler::Main().Reset(); }
    Ticker& Make(GameObject& go, std::string label) {
        Ticker& t = go.AddComponent<Ticker>(log, std::move(label), kind, logUpdates);
        t.acting = kind;
        return t;
    }
    Log Frame() {
        eng.Step(kStep);
        Log out = *log;
        log->clear();
        return out;
    }
    static constexpr double kStep = 1.0 / 30;
    Kind kind;
    bool logUpdates;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    Engine eng;
    GameObject *p = nullptr, *o = nullptr, *q = nullptr;
    Ticker *a = nullptr, *b = nullptr, *c = nullptr;
};

struct ChangeCase {
    const char* name;
    std::function<void(Scene&)> action;  // inside B's hook
    Log frame, next;                     // the watched hook's calls and the lifecycle hooks
};

// A change made in a hook of a list holds for the rest of that run of the list: a component
// disabled or marked for destruction (or on an object switched off or marked) is passed by; one
// enabled or added waits for the next frame and has started by then. The same for each list.
TEST(HookListTest, ChangesMadeWhileAListRunsHoldForTheRestOfTheRun) {
    const std::vector<ChangeCase> cases = {
        {"nothing", [](Scene&) {}, {"A", "B", "C"}, {"A", "B", "C"}},
        {"disable self", [](Scene& s) { s.b->SetEnabled(false); }, {"A", "B", "B:Disable", "C"}, {"A", "C"}},
        {"disable an earlier one", [](Scene& s) { s.a->SetEnabled(false); }, {"A", "B", "A:Disable", "C"}, {"B", "C"}},
        {"disable a later one", [](Scene& s) { s.c->SetEnabled(false); }, {"A", "B", "C:Disable"}, {"A", "B"}},
        {"disable and enable a later one",
         [](Scene& s) {
             s.c->SetEnabled(false);
             s.c->SetEnabled(true);
         },
         {"A", "B", "C:Disable", "C:Enable"},
         {"A", "B", "C"}},
        {"destroy self", [](Scene& s) { s.eng.Destroy(s.b); }, {"A", "B", "C", "B:Disable", "B:Destroy"}, {"A", "C"}},
        {"destroy a later one", [](Scene& s) { s.eng.Destroy(s.c); }, {"A", "B", "C:Disable", "C:Destroy"}, {"A", "B"}},
        {"destroy a later one, then disable and enable it",
         [](Scene& s) {
             s.eng.Destroy(s.c);
             s.c->SetEnabled(false);
             s.c->SetEnabled(true);
         },
         {"A", "B", "C:Disable", "C:Enable", "C:Disable", "C:Destroy"},
         {"A", "B"}},
        {"destroy a later one's object", [](Scene& s) { s.eng.Destroy(s.q); }, {"A", "B", "C:Disable", "C:Destroy"}, {"A", "B"}},
        {"destroy its own object",
         [](Scene& s) { s.eng.Destroy(s.o); },
         {"A", "B", "C", "A:Disable", "B:Disable", "A:Destroy", "B:Destroy"},
         {"C"}},
        {"destroy its own object and add a component to it",
         [](Scene& s) {
             s.eng.Destroy(s.o);
             s.Make(*s.o, "D");
         },
         {"A", "B", "D:Create", "D:Enable", "C", "A:Disable", "B:Disable", "D:Disable", "A:Destroy", "B:Destroy", "D:Destroy"},
         {"C"}},
        {"destroy self at once", [](Scene& s) { s.eng.DestroyImmediate(s.b); }, {"A", "B", "B:Disable", "B:Destroy", "C"}, {"A", "C"}},
        {"destroy a later one at once", [](Scene& s) { s.eng.DestroyImmediate(s.c); }, {"A", "B", "C:Disable", "C:Destroy"}, {"A", "B"}},
        {"destroy an earlier one at once", [](Scene& s) { s.eng.DestroyImmediate(s.a); }, {"A", "B", "A:Disable", "A:Destroy", "C"}, {"B", "C"}},
        {"destroy its own object at once",
         [](Scene& s) { s.eng.DestroyImmediate(s.o); },
         {"A", "B", "A:Disable", "B:Disable", "A:Destroy", "B:Destroy", "C"},
         {"C"}},
        {"switch the parent off", [](Scene& s) { s.p->SetActive(false); }, {"A", "B", "A:Disable", "B:Disable", "C"}, {"C"}},
        {"switch the parent off and on",
         [](Scene& s) {
             s.p->SetActive(false);
             s.p->SetActive(true);
         },
         {"A", "B", "A:Disable", "B:Disable", "A:Enable", "B:Enable", "C"},
         {"C", "A", "B"}},
        {"switch the later one's object off", [](Scene& s) { s.q->SetActive(false); }, {"A", "B", "C:Disable"}, {"A", "B"}},
        {"add a component to its own object", [](Scene& s) { s.Make(*s.o, "D"); }, {"A", "B", "D:Create", "D:Enable", "C"}, {"A", "B", "C", "D"}},
        {"add a component to a switched-off object",
         [](Scene& s) {
             s.q->SetActive(false);
             s.Make(*s.q, "D");
             s.q->SetActive(true);
         },
         {"A", "B", "C:Disable", "C:Enable", "D:Create", "D:Enable"},
         {"A", "B", "C", "D"}},
    };
    for (Kind kind : {Kind::Fixed, Kind::Update, Kind::Late})
        for (const ChangeCase& tc : cases) {
            SCOPED_TRACE(std::string(KindName(kind)) + ": " + tc.name);
            Scene s(kind);
            s.b->action = [&] { tc.action(s); };
            EXPECT_EQ(s.Frame(), tc.frame);
            EXPECT_EQ(s.Frame(), tc.next);
        }
}

// Changes made in the frame's fixed steps, before the updates run: a component marked for
// destruction, or added to an object that is, is not updated; one added elsewhere has started
// (after the fixed steps) before its first update in the same frame.
TEST(HookListTest, ChangesMadeInTheFixedStepsHoldForTheFramesUpdates) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> action;
        Log frame;
    };
    const std::vector<Case> cases = {
        {"mark a later one", [](Scene& s) { s.eng.Destroy(s.c); }, {"A.u", "B.u", "C:Disable", "C:Destroy"}},
        {"mark its own object and add to it",
         [](Scene& s) {
             s.eng.Destroy(s.o);
             s.Make(*s.o, "D");
         },
         {"D:Create", "D:Enable", "C.u", "A:Disable", "B:Disable", "D:Disable", "A:Destroy", "B:Destroy", "D:Destroy"}},
        {"mark a later one, then disable and enable it",
         [](Scene& s) {
             s.eng.Destroy(s.c);
             s.c->SetEnabled(false);
             s.c->SetEnabled(true);
         },
         {"C:Disable", "C:Enable", "A.u", "B.u", "C:Disable", "C:Destroy"}},
        {"add to another object", [](Scene& s) { s.Make(*s.q, "D"); }, {"D:Create", "D:Enable", "A.u", "B.u", "C.u", "D.u"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Scene s(Kind::Fixed, /*logUpdates=*/true);
        s.b->action = [&] { tc.action(s); };
        Log frame = s.Frame();
        // Keep the updates and lifecycle hooks; the fixed steps' own calls are the table above's.
        std::erase_if(frame, [](const std::string& e) { return e == "A" || e == "B" || e == "C" || e == "D"; });
        EXPECT_EQ(frame, tc.frame);
    }
}

// A component that is disabled before it ever starts, and enabled again in a later frame, starts
// then and is updated from that frame on.
TEST(HookListTest, AComponentDisabledBeforeItsStartStartsWhenEnabledAgain) {
    Scene s(Kind::Update);
    Ticker& d = s.Make(*s.q, "D");
    d.SetEnabled(false);
    s.log->clear();
    EXPECT_EQ(s.Frame(), (Log{"A", "B", "C"}));
    d.SetEnabled(true);
    EXPECT_EQ(s.Frame(), (Log{"D:Enable", "A", "B", "C", "D"}));
    EXPECT_TRUE(d.IsStarted());
}

}  // namespace
