/*
 * Runs the loading indicator on a small panel with its own engine, one Step per frame, and checks
 * which of content and spinner is active. The fake work logs its start and its end, so the log
 * shows whether a piece of work ran through, was dropped or was cut off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/UI/System/LoadingIndicator.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Scheduler.h"

namespace {

using engine::GameObject;
using Log = std::vector<std::string>;

// The name is taken by value so that it lives in the routine across its waits; the log is a
// reference and must outlive the routine.
engine::Routine Work(Log& log, std::string name, int frames) {
    log.push_back(name + ":start");
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    log.push_back(name + ":end");
}

class LoadingIndicatorTest : public ::testing::Test {
protected:
    LoadingIndicatorTest() {
        // The scheduler is shared by the process, so it is reset before each test as well as after
        // it.
        tasks::Scheduler::Main().BindMainThread();
        tasks::Scheduler::Main().Reset();
        panel = &GameObject::Create("Panel");
        panel->SetActive(false);  // set up as a prefab is, before it first shows
        content = &panel->CreateChild("Content");
        spinner = &panel->CreateChild("Spinner");
        loading = &panel->AddComponent<LoadingIndicator>();
        // Set before the panel is activated, because OnCreate hides the spinner through this
        // reference.
        loading->indicator = spinner;
        loading->TargetObject = content;
        panel->SetActive(true);
    }
    ~LoadingIndicatorTest() override { tasks::Scheduler::Main().Reset(); }
    void Frame() { eng.Step(1.0 / 60); }
    engine::Engine eng;
    GameObject* panel;
    GameObject* content;
    GameObject* spinner;
    LoadingIndicator* loading;
    Log log;
};

TEST_F(LoadingIndicatorTest, OneWorkAtATime) {
    EXPECT_FALSE(spinner->ActiveSelf());  // hidden at creation
    loading->Process(Work(log, "first", 2));
    EXPECT_TRUE(loading->IsProcessing);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_TRUE(spinner->ActiveSelf());
    loading->Process(Work(log, "second", 1));  // dropped: never runs
    Frame();
    Frame();
    // There is no "second:start" either: Run returns before it awaits the second work, so its body
    // never begins.
    EXPECT_EQ(log, (Log{"first:start", "first:end"}));
    EXPECT_FALSE(loading->IsProcessing);
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_FALSE(spinner->ActiveSelf());
    Frame();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(LoadingIndicatorTest, ClosingThePanelResetsIt) {
    loading->Process(Work(log, "first", 5));
    Frame();
    panel->SetActive(false);
    // ActiveSelf is the object's own flag, so it is true although the panel above is inactive.
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_FALSE(spinner->ActiveSelf());
    EXPECT_FALSE(loading->IsProcessing);
    panel->SetActive(true);
    // Six frames are more than the five the work would have needed to log its end.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(log, (Log{"first:start"}));  // the work stopped with the panel
    loading->Process(Work(log, "next", 1));
    EXPECT_TRUE(loading->IsProcessing);
    Frame();
    EXPECT_EQ(log.back(), "next:end");
    EXPECT_FALSE(loading->IsProcessing);
}

TEST_F(LoadingIndicatorTest, WithoutATargetAndWithTasks) {
    loading->TargetObject = nullptr;
    tasks::CompletionSource<int> source;
    loading->Process(source.GetTask());
    EXPECT_TRUE(spinner->ActiveSelf());
    Frame();
    EXPECT_TRUE(loading->IsProcessing);
    source.SetResult(1);
    Frame();
    EXPECT_FALSE(loading->IsProcessing);
    EXPECT_FALSE(spinner->ActiveSelf());
    EXPECT_TRUE(content->ActiveSelf());  // never touched

    // A routine already running elsewhere.
    struct Host : engine::Component {};
    auto& host = GameObject::Create("Host").AddComponent<Host>();
    engine::RoutineHandle running = host.StartRoutine(Work(log, "elsewhere", 2));
    loading->Process(running);
    EXPECT_TRUE(loading->IsProcessing);
    // The work takes two frames; the third lets the waiting routine notice the end one frame late.
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(loading->IsProcessing);
}

}  // namespace
