#include <gtest/gtest.h>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/tests/EngineTestSupport.h"

using namespace engine;

namespace {

class AnimatorTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    AnimatorTest() { eng.SetFixedDeltaTime(100); }
    static std::shared_ptr<AnimatorController> ScreenController() {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Screen";
        c->parameters = {{"Show", AnimatorParameter::Type::Trigger},
                         {"Close", AnimatorParameter::Type::Trigger},
                         {"Level", AnimatorParameter::Type::Int},
                         {"Open", AnimatorParameter::Type::Bool}};
        AnimatorLayer base;
        base.name = "Base";
        base.states = {{"Idle", 1, 1, true}, {"Show", 0.5f}, {"Loop", 1, 1, true}, {"Close", 0.25f}, {"Big", 1}};
        base.defaultState = "Idle";
        AnimatorTransition show;
        show.to = "Show";
        show.conditions = {{AnimatorCondition::Mode::If, "Show"}};
        AnimatorTransition toLoop;
        toLoop.from = "Show";
        toLoop.to = "Loop";
        toLoop.hasExitTime = true;
        toLoop.exitTime = 1;
        AnimatorTransition close;
        close.to = "Close";
        close.conditions = {{AnimatorCondition::Mode::If, "Close"}};
        close.duration = 0.1f;
        AnimatorTransition big;
        big.from = "Loop";
        big.to = "Big";
        big.conditions = {{AnimatorCondition::Mode::Greater, "Level", 2}, {AnimatorCondition::Mode::If, "Open"}};
        base.transitions = {show, toLoop, close, big};
        AnimatorLayer upper;
        upper.name = "Upper";
        upper.states = {{"Blink", 1}};
        upper.defaultWeight = 0;
        c->layers = {base, upper};
        return c;
    }
};

TEST_F(AnimatorTest, TriggersLeadToTheStatesTheyDeclare) {
    Animator& a = GameObject::Create("Screen").AddComponent<Animator>();
    a.SetController(ScreenController());
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(a.ContainsParam("Show"));
    EXPECT_FALSE(a.ContainsParam("Hide"));
    a.SetTrigger("Show");
    eng.Step(0.1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Show"));
    EXPECT_FALSE(a.IsTriggerSet("Show"));  // consumed
    int frames = 0;
    while (!a.GetCurrentAnimatorStateInfo(0).IsName("Loop") && frames < 100) {
        eng.Step(0.1);
        ++frames;
    }
    EXPECT_EQ(frames, 5);  // 0.5 s of "Show"
    // Conditions on several parameters.
    a.SetInteger("Level", 3);
    eng.Step(0.1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    a.SetBool("Open", true);
    eng.Step(0.1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Big"));
    // A blended transition reports the next state while it blends.
    a.SetTrigger("Close");
    eng.Step(0.05);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Close"));
    eng.Step(0.1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Close"));
    EXPECT_FALSE(a.IsInTransition(0));
}

// Transitions name states and parameters; the names are resolved once per controller, so a
// second controller with other indices must be resolved again, and a name that resolves to
// nothing never lets its transition be taken.
TEST_F(AnimatorTest, TransitionsFollowTheirControllersNamesAfterASwap) {
    auto make = [](std::vector<AnimatorParameter> parameters, std::vector<AnimatorState> states) {
        auto c = std::make_shared<AnimatorController>();
        c->parameters = std::move(parameters);
        AnimatorLayer layer;
        layer.states = std::move(states);
        AnimatorTransition go;  // from the first "Idle" (two states carry the name)
        go.from = "Idle";
        go.to = "Run";
        go.conditions = {{AnimatorCondition::Mode::If, "Go"}};
        AnimatorTransition ghostFrom;  // no state of that name
        ghostFrom.from = "Ghost";
        ghostFrom.to = "Stop";
        ghostFrom.conditions = {{AnimatorCondition::Mode::If, "Go"}};
        AnimatorTransition ghostTo;
        ghostTo.to = "Nowhere";
        ghostTo.conditions = {{AnimatorCondition::Mode::If, "Go"}};
        AnimatorTransition unknownParam;
        unknownParam.to = "Stop";
        unknownParam.conditions = {{AnimatorCondition::Mode::IfNot, "Missing"}};
        layer.transitions = {ghostFrom, ghostTo, unknownParam, go};
        c->layers = {layer};
        return c;
    };
    using T = AnimatorParameter::Type;
    Animator& a = GameObject::Create("Unit").AddComponent<Animator>();
    a.SetController(make({{"Go", T::Trigger}, {"Speed", T::Float}}, {{"Idle", 1, 1, true}, {"Run", 1, 1, true}, {"Stop", 1}}));
    a.SetTrigger("Go");
    eng.Step(0.1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FALSE(a.IsTriggerSet("Go"));

    // Other indices: "Go" second, "Idle" second (and a later state of the same name).
    a.SetController(make({{"Speed", T::Float}, {"Go", T::Trigger}}, {{"Stop", 1}, {"Idle", 1, 1, true}, {"Run", 1, 1, true}, {"Idle", 1, 1, true}}));
    a.Play("Idle");
    eng.Step(0.1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // nothing set: nothing taken
    a.SetTrigger("Go");
    eng.Step(0.1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FALSE(a.IsTriggerSet("Go"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.0f);
}

// Animators of one controller share what they work out from it, never their values or states;
// a controller made after another one died (often at the dead one's address) follows its own
// names and indices.
TEST_F(AnimatorTest, AnimatorsOfOneControllerKeepTheirOwnValuesAndANewControllerItsOwnNames) {
    auto shared = ScreenController();
    Animator& a = GameObject::Create("A").AddComponent<Animator>();
    Animator& b = GameObject::Create("B").AddComponent<Animator>();
    a.SetController(shared);
    b.SetController(shared);
    a.SetTrigger("Show");
    b.SetInteger("Level", 3);
    eng.Step(0.1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Show"));
    EXPECT_TRUE(b.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(a.GetInteger("Level"), 0);
    EXPECT_EQ(b.GetInteger("Level"), 3);

    // Each round's controller puts its trigger and its target at other indices than the last.
    using T = AnimatorParameter::Type;
    for (int round = 0; round < 4; ++round) {
        auto c = std::make_shared<AnimatorController>();
        for (int k = 0; k < round; ++k) c->parameters.push_back({"Pad" + std::to_string(k), T::Bool});
        c->parameters.push_back({"Go" + std::to_string(round), T::Trigger});
        AnimatorLayer layer;
        layer.states = {{"Start", 1, 1, true}};
        for (int k = 0; k < round; ++k) layer.states.push_back({"Other" + std::to_string(k), 1, 1, true});
        layer.states.push_back({"Target" + std::to_string(round), 1, 1, true});
        AnimatorTransition go;
        go.from = "Start";
        go.to = "Target" + std::to_string(round);
        go.conditions = {{AnimatorCondition::Mode::If, "Go" + std::to_string(round)}};
        layer.transitions = {go};
        c->layers = {layer};
        GameObject& unit = GameObject::Create("Unit");
        Animator& u = unit.AddComponent<Animator>();
        u.SetController(std::move(c));
        u.SetTrigger("Go" + std::to_string(round));
        eng.Step(0.1);
        EXPECT_TRUE(u.GetCurrentAnimatorStateInfo(0).IsName("Target" + std::to_string(round))) << "round " << round;
        EXPECT_FALSE(u.IsTriggerSet("Go" + std::to_string(round))) << "round " << round;
        eng.DestroyImmediate(&unit);  // the controller dies with its only animator
    }
}

// Of the transitions that may fire, those from any state are taken first, then those from the
// current state, each in declared order, whatever the order of the list mixes them in.
TEST_F(AnimatorTest, TransitionsFromAnyStateComeFirstThenTheCurrentStatesInDeclaredOrder) {
    using T = AnimatorParameter::Type;
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"X", T::Bool}, {"Y", T::Bool}};
    AnimatorLayer layer;
    layer.states = {{"Idle", 1, 1, true}, {"A", 1, 1, true}, {"B", 1, 1, true}, {"C", 1, 1, true}, {"D", 1, 1, true}};
    auto when = [](const char* from, const char* to, const char* param) {
        AnimatorTransition t;
        t.from = from;
        t.to = to;
        t.conditions = {{AnimatorCondition::Mode::If, param}};
        return t;
    };
    // From "A": D on X. From "Idle": A on X, then C on X. From any state: B on Y.
    layer.transitions = {when("A", "D", "X"), when("Idle", "A", "X"), when("", "B", "Y"), when("Idle", "C", "X")};
    c->layers = {layer};
    struct Case {
        bool x, y;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {true, false, "Idle", "A"},   // the first of Idle's two, not "C"
        {true, true, "Idle", "B"},    // any state before the current state's
        {false, false, "Idle", "Idle"},
        {true, false, "A", "D"},      // only the current state's group
        {false, false, "B", "B"},     // a state without transitions of its own
    };
    for (const Case& k : cases) {
        Animator& a = GameObject::Create("Unit").AddComponent<Animator>();
        a.SetController(c);
        a.Play(k.from);
        a.SetBool("X", k.x);
        a.SetBool("Y", k.y);
        eng.Step(0.1);
        EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName(k.to)) << k.from << " x=" << k.x << " y=" << k.y << ": wanted " << k.to;
    }
}

TEST_F(AnimatorTest, WritesAreRecordedAndLayersAndPlayWork) {
    Animator& a = GameObject::Create("A").AddComponent<Animator>();
    a.SetController(ScreenController());
    a.ClearWrites();
    a.SetTrigger("Show");
    a.SetTrigger("Missing");
    a.SetFloat("Level", 1.5f);  // wrong kind
    a.SetLayerWeight(a.GetLayerIndex("Upper"), 0.5f);
    a.Play("Loop", 0, 0.25f);
    ASSERT_EQ(a.Writes().size(), 5u);
    EXPECT_EQ(a.Writes()[0].op, "SetTrigger");
    EXPECT_TRUE(a.Writes()[0].known);
    EXPECT_FALSE(a.Writes()[1].known);
    EXPECT_FALSE(a.Writes()[2].known);
    EXPECT_EQ(a.Writes()[3].value, "0.5");
    EXPECT_EQ(a.Writes()[4].name, "Loop");
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.5f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_EQ(a.GetLayerIndex("Nope"), -1);
    EXPECT_EQ(a.GetLayerName(a.GetLayerIndex("Upper")), "Upper");
    EXPECT_EQ(a.GetLayerName(7), "");
    EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(7).valid);

    // Swapping the controller starts from its defaults; a deactivated object resets on enable.
    a.SetController(ScreenController());
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(a.IsTriggerSet("Show"));
    a.Play("Loop");
    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    a.SetEnabled(false);
    a.SetTrigger("Show");
    eng.Step(0.1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // a disabled animator stands still
}

TEST_F(AnimatorTest, WritesByIndexMatchWritesByNameAndTheirRecords) {
    Animator& byName = GameObject::Create("ByName").AddComponent<Animator>();
    Animator& byIndex = GameObject::Create("ByIndex").AddComponent<Animator>();
    auto controller = ScreenController();
    controller->parameters.push_back({"Speed", AnimatorParameter::Type::Float});
    byName.SetController(controller);
    byIndex.SetController(controller);
    byName.ClearWrites();
    byIndex.ClearWrites();
    EXPECT_EQ(byIndex.ParamIndex("Missing"), -1);
    EXPECT_EQ(byIndex.ParamIndex("Show"), 0);
    // Each write by name beside the same write through the index of that name.
    struct Case {
        const char* name;
        char kind;  // 'b' bool, 'i' integer, 'f' float
        float value;
    };
    const Case cases[] = {{"Open", 'b', 1}, {"Level", 'i', 3}, {"Speed", 'f', 0.75f}, {"Open", 'b', 0},
                          {"Level", 'f', 2.5f},  // wrong kind: unknown, nothing changes
                          {"Show", 'b', 1}};     // a trigger written as a bool: the same
    for (const Case& c : cases) {
        const int index = byIndex.ParamIndex(c.name);
        ASSERT_GE(index, 0) << c.name;
        switch (c.kind) {
            case 'b':
                byName.SetBool(c.name, c.value != 0);
                byIndex.SetBoolAt(index, c.value != 0);
                break;
            case 'i':
                byName.SetInteger(c.name, static_cast<int>(c.value));
                byIndex.SetIntegerAt(index, static_cast<int>(c.value));
                break;
            default:
                byName.SetFloat(c.name, c.value);
                byIndex.SetFloatAt(index, c.value);
        }
    }
    ASSERT_EQ(byIndex.Writes().size(), byName.Writes().size());
    for (std::size_t i = 0; i < byName.Writes().size(); ++i) {
        EXPECT_EQ(byIndex.Writes()[i].op, byName.Writes()[i].op) << i;
        EXPECT_EQ(byIndex.Writes()[i].name, byName.Writes()[i].name) << i;
        EXPECT_EQ(byIndex.Writes()[i].value, byName.Writes()[i].value) << i;
        EXPECT_EQ(byIndex.Writes()[i].known, byName.Writes()[i].known) << i;
    }
    EXPECT_FALSE(byIndex.GetBool("Open"));
    EXPECT_EQ(byIndex.GetInteger("Level"), 3);
    EXPECT_FLOAT_EQ(byIndex.GetFloat("Speed"), 0.75f);
    EXPECT_FALSE(byIndex.IsTriggerSet("Show"));
    // Reads by index give what reads by name give, of every kind of every parameter (a read of
    // the wrong kind gives the default, as by name).
    byIndex.SetBool("Open", true);
    for (const char* name : {"Show", "Open", "Level", "Speed"}) {
        const int index = byIndex.ParamIndex(name);
        EXPECT_EQ(byIndex.GetBoolAt(index), byIndex.GetBool(name)) << name;
        EXPECT_EQ(byIndex.GetIntegerAt(index), byIndex.GetInteger(name)) << name;
        EXPECT_EQ(byIndex.GetFloatAt(index), byIndex.GetFloat(name)) << name;
    }
    EXPECT_TRUE(byIndex.GetBoolAt(byIndex.ParamIndex("Open")));
    for (const int outside : {-1, 9})
        EXPECT_TRUE(!byIndex.GetBoolAt(outside) && byIndex.GetIntegerAt(outside) == 0 && byIndex.GetFloatAt(outside) == 0) << outside;
    byIndex.SetBool("Open", false);

    // An index out of range changes nothing and is recorded as an unknown parameter.
    byIndex.ClearWrites();
    byIndex.SetBoolAt(9, true);
    byIndex.SetIntegerAt(-1, 4);
    ASSERT_EQ(byIndex.Writes().size(), 2u);
    EXPECT_EQ(byIndex.Writes()[0].name, "#9");
    EXPECT_FALSE(byIndex.Writes()[0].known);
    EXPECT_EQ(byIndex.Writes()[1].name, "#-1");
    EXPECT_EQ(byIndex.Writes()[1].value, "4");
    EXPECT_EQ(byIndex.GetInteger("Level"), 3);

    // A controller without parameters: every index is out of range.
    byIndex.SetController(std::make_shared<AnimatorController>());
    EXPECT_EQ(byIndex.ParamIndex("Open"), -1);
    byIndex.SetFloatAt(0, 1);
    EXPECT_FALSE(byIndex.Writes().back().known);
}

// Receives the events of the clips its animator plays, as a model's helper does.
struct EventSink : Component, IAnimationEventReceiver {
    std::vector<std::string> got;
    std::function<void(const AnimationEvent&)> then;
    void OnAnimationEvent(const AnimationEvent& e) override {
        got.push_back(e.functionName + ":" + e.stringParameter + ":" + std::to_string(e.intParameter));
        if (then) then(e);
    }
};

TEST_F(AnimatorTest, AnimationEventsReachReceiversAsThePlayHeadPassesThem) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Model";
    c->parameters = {{"Attack", AnimatorParameter::Type::Trigger}};
    AnimatorLayer base;
    base.name = "Base";
    AnimatorState idle{"Idle", 1, 1, true};
    idle.events = {{0.5f, "PlaySound", "step", 0}, {0.0f, "SetActive", "Dust", 1}};
    AnimatorState attack{"Attack", 0.5f};
    attack.events = {{0.5f, "Shake", "", 25, 0.3f}, {1.0f, "SetActive", "Trail", 0}};
    base.states = {idle, attack};
    AnimatorTransition toAttack;
    toAttack.to = "Attack";
    toAttack.conditions = {{AnimatorCondition::Mode::If, "Attack"}};
    base.transitions = {toAttack};
    c->layers = {base};

    GameObject& go = GameObject::Create("Model");
    auto& animator = go.AddComponent<Animator>();
    animator.SetController(c);
    auto& sink = go.AddComponent<EventSink>();
    eng.Step(0.25);  // Idle 0 -> 0.25: the event at the start of the state fires
    EXPECT_EQ(sink.got, (std::vector<std::string>{"SetActive:Dust:1"}));
    eng.Step(0.25);  // 0.25 -> 0.5
    EXPECT_EQ(sink.got, (std::vector<std::string>{"SetActive:Dust:1", "PlaySound:step:0"}));
    sink.got.clear();
    eng.Step(2.0);  // 0.5 -> 2.5: two cycles of a looping state, each event once per cycle, in time order
    EXPECT_EQ(sink.got, (std::vector<std::string>{"SetActive:Dust:1", "PlaySound:step:0", "SetActive:Dust:1",
                                                  "PlaySound:step:0"}));
    sink.got.clear();
    animator.SetTrigger("Attack");
    eng.Step(0.1);  // the transition is taken; the new state's time starts next frame
    eng.Step(0.25);
    EXPECT_EQ(sink.got, (std::vector<std::string>{"Shake::25"}));
    eng.Step(1.0);  // a clip that does not loop passes its end once
    EXPECT_EQ(sink.got, (std::vector<std::string>{"Shake::25", "SetActive:Trail:0"}));
    ASSERT_EQ(animator.FiredEvents().size(), 8u);
    EXPECT_FLOAT_EQ(animator.FiredEvents()[6].floatParameter, 0.3f);

    // A receiver that destroys the object in its handler ends the dispatch there.
    animator.Play("Idle", 0, 0.0f);
    int handled = 0;
    sink.then = [&](const AnimationEvent&) {
        ++handled;
        eng.DestroyImmediate(&go);
    };
    eng.Step(2.0);
    EXPECT_EQ(handled, 1);
}

TEST_F(AnimatorTest, RecordedWritesAreCapped) {
    GameObject& go = GameObject::Create("Model");
    auto& animator = go.AddComponent<Animator>();
    animator.SetController(ScreenController());
    for (int i = 0; i < 10000; ++i) animator.SetInteger("Level", i);
    EXPECT_LE(animator.Writes().size(), kMaxRecorded);
    EXPECT_EQ(animator.Writes().back().value, "9999");
    EXPECT_EQ(animator.GetInteger("Level"), 9999);
}

class AudioTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    AudioTest() { eng.SetFixedDeltaTime(100); }
    static std::shared_ptr<AudioClip> Clip(std::string name, double length) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->length = length;
        return c;
    }
};

TEST_F(AudioTest, SourcesStopByTheirClipLength) {
    auto mixer = eng.Audio().Mixer("Main");
    auto sfx = mixer->AddGroup("Master/SFX");
    AudioSource& s = GameObject::Create("Sound").AddComponent<AudioSource>();
    s.clip = Clip("click.ogg", 0.5);
    s.outputAudioMixerGroup = sfx;
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    eng.SetTimeScale(0);  // sound runs on real time
    for (int i = 0; i < 4; ++i) eng.Step(0.1);
    EXPECT_TRUE(s.IsPlaying());
    eng.Step(0.1);
    EXPECT_FALSE(s.IsPlaying());
    ASSERT_EQ(eng.Audio().PlayedSounds().size(), 1u);
    EXPECT_EQ(eng.Audio().PlayedSounds()[0].clip, "click.ogg");
    EXPECT_EQ(eng.Audio().PlayedSounds()[0].group, "Master/SFX");

    s.loop = true;
    s.Play();
    for (int i = 0; i < 20; ++i) eng.Step(0.1);
    EXPECT_TRUE(s.IsPlaying());
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());

    s.loop = false;
    s.pitch = 2;
    s.PlayDelayed(0.3f);
    for (int i = 0; i < 5; ++i) eng.Step(0.1);  // 0.3 s delay + 0.25 s at double speed
    EXPECT_TRUE(s.IsPlaying());
    eng.Step(0.1);
    EXPECT_FALSE(s.IsPlaying());

    s.clip = nullptr;
    s.Play();  // nothing to play
    EXPECT_FALSE(s.IsPlaying());
    s.PlayOneShot(Clip("hit.ogg", 1), 0.5f);
    EXPECT_EQ(eng.Audio().PlayedSounds().back().volume, 0.5f);
    EXPECT_TRUE(eng.Audio().PlayedSounds().back().oneShot);
}

TEST_F(AudioTest, MixerParametersInDecibels) {
    auto mixer = eng.Audio().Mixer("Main");
    mixer->Expose("BGMVolume", -1);
    mixer->Expose("SfxVolume", 0);
    mixer->Expose("VoiceVolume", 0);
    EXPECT_TRUE(mixer->SetFloat("BGMVolume", AudioMixer::kOffDb));
    EXPECT_FALSE(mixer->SetFloat("Nope", 0));
    float db = 0;
    EXPECT_TRUE(mixer->GetFloat("BGMVolume", db));
    EXPECT_EQ(db, -80);
    EXPECT_FALSE(mixer->GetFloat("Nope", db));
    EXPECT_EQ(AudioMixer::DbToLinear(-80), 0);
    EXPECT_NEAR(AudioMixer::DbToLinear(-6), 0.501f, 1e-3f);
    EXPECT_NEAR(AudioMixer::LinearToDb(1), 0, 1e-6f);
    EXPECT_EQ(mixer->Writes().size(), 2u);
    EXPECT_EQ(mixer->FindMatchingGroups("SFX").size(), 0u);
    mixer->AddGroup("Master/SFX/2D");
    mixer->AddGroup("Master/SFX/3D");
    EXPECT_EQ(mixer->FindMatchingGroups("SFX").size(), 2u);
    eng.Audio().SetListenerPosition({1, 2, 3});
    EXPECT_EQ(eng.Audio().ListenerPosition(), (Vector3{1, 2, 3}));
}

}  // namespace
