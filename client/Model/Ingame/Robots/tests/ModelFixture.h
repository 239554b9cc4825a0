/*
 * Builds a small match scene in which tests drive a robot model and its pilot by hand and read
 * back what they did. The ModelTest constructor sets up process-wide services (scene, resources,
 * HUD, account UID) and its destructor clears the ones a later test could trip over. A test loads
 * the rows it needs, makes a unit with MakeUnit, changes the frame through PlayerOf or
 * CharacterOf, or sends an Event, and then calls Step so that models and engine advance. Results
 * come from the recording HUD, the animators' write logs and the clip names of playing sounds.
 */
#pragma once
// The unit-model fixture: the match-view fixture (a hand-written frame shown through the real
// entity view updater, the effect controller, the hub's answers) with the unit models' scene
// installed from the hub, every "Audios/..." path loading as a 1 s clip, a main camera over the
// origin (3D sounds are not culled), effect templates for the rows the test loads, and the local
// stick and middle gauge recorded. A unit is a robot object under the player view's PrefabRoot
// with the pilot object under its joint "pilotSlot_jnt", stepped by hand as the player view
// steps them (pilot first).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "client/Game/IngameController.h"
#include "client/Game/tests/GameViewFixture.h"
#include "client/Model/Ingame/IngameUnitModel.h"
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Camera.h"
#include "platform/lockstepview/Events.h"
#include "sim/model/Events.h"
#include "tables/SkillTables.h"
#include "tables/SoundTables.h"

namespace modeltest {

// The constructor makes this the debug account UID and MakeUnit gives it to a unit by default;
// pass another uid for a unit that should not be the local player.
inline constexpr std::int64_t kLocalUID = 10;

class ClipProvider final : public engine::ResourceProvider {
public:
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        // substr shortens to what is there, so a path under seven characters simply fails the
        // comparison. Other paths give null instead of a clip.
        if (path.substr(0, 7) != "Audios/" && path.substr(0, 7) != "audios/") return nullptr;
        auto clip = std::make_shared<engine::AudioClip>();
        // The full path becomes the clip's name, which is what ClipOf and Playing3D return for
        // tests to compare.
        clip->name = std::string(path);
        clip->length = 1.0;
        clip->channels = 1;
        clip->frequency = 22050;
        return clip;
    }
};

// The local stick and gauge calls, recorded.
class RecordingHud final : public engine::Component, public ILocalInput, public IMiddleGaugePanel {
public:
    struct SubTimer {
        std::int32_t fireState;
        float amount;
    };
    // Calls pile up for the whole test, so look at the last entry or compare sizes to see what one
    // step added.
    std::vector<SubTimer> subTimers;
    std::vector<std::string> sprites;  // "<fireState>:<atlas>:<name>" and "<fireState>:fixed=<0|1>"
    // The gauge arrays are indexed by the robot flag: 0 is the pilot gauge, 1 the robot gauge.
    bool gaugeInitialized[2] = {false, false};
    std::string gaugeTitle[2];
    float gaugeMaximum[2] = {0, 0};
    std::vector<std::pair<float, float>> gaugeUpdates[2];

    void SetVisibleMoveMarker(bool) override {}
    void UpdateThumbstickSubTimer(std::int32_t fireState, float amount) override { subTimers.push_back({fireState, amount}); }
    void SetThumbstickSprite(std::int32_t fireState, std::int32_t atlas, std::string_view sprite) override {
        // StickSprite(2, 6, "x") is recorded as "2:6:x". The entry is added even after a fixed=1
        // call, so the list shows what was requested and not what a stick would display.
        sprites.push_back(std::to_string(fireState) + ":" + std::to_string(atlas) + ":" + std::string(sprite));
    }
    void SetThumbstickFixedSprite(std::int32_t fireState, bool fixed) override {
        sprites.push_back(std::to_string(fireState) + ":fixed=" + (fixed ? "1" : "0"));
    }
    bool IsInitialized(bool robot) const override { return gaugeInitialized[robot]; }
    // The gauge type has no name here and is dropped, so tests can check the title and maximum but
    // not the type.
    void Initialize(bool robot, std::int32_t, const std::string& title, float maximum) override {
        // Makes IsInitialized true, which is what stops InitGauge from initialising the same gauge
        // again.
        gaugeInitialized[robot] = true;
        gaugeTitle[robot] = title;
        gaugeMaximum[robot] = maximum;
    }
    void UpdateValue(bool robot, float time, float current) override { gaugeUpdates[robot].emplace_back(time, current); }
};

// A controller with the states and layers the models read.
inline std::shared_ptr<const engine::AnimatorController> RobotController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "TestRobot";
    using T = engine::AnimatorParameter::Type;
    for (const char* trigger : {"RobotSkill1", "RobotSkill2", "EnterWater", "ExitWater"}) c->parameters.push_back({trigger, T::Trigger});
    // The names have to match those the models set; the last two are the flags the Stealth model
    // writes on a skill 1 event.
    for (const char* b : {"IsWalking", "IsInWater", "IsAiming", "IsActiveSkill2", "GuardMode", "IsDiamondGrade", "IsFirstStrikeEnd"})
        c->parameters.push_back({b, T::Bool});
    c->parameters.push_back({"KnockDownState", T::Int});
    engine::AnimatorLayer base{"Base Layer", {{"Idle", 1, 1, true}, {"Walk", 1, 1, true}}, "Idle", {}, 1};
    // The pair follows IsWalking both ways: true leads from Idle to Walk, false leads back.
    base.transitions.push_back({"Idle", "Walk", {{engine::AnimatorCondition::Mode::If, "IsWalking"}}});
    base.transitions.push_back({"Walk", "Idle", {{engine::AnimatorCondition::Mode::IfNot, "IsWalking"}}});
    engine::AnimatorLayer upper{"Upper Layer", {{"Empty", 1, 1, true}, {"AttackAim", 1, 1, true}, {"Skill2Aim", 1, 1, true}}, "Empty", {}, 1};
    engine::AnimatorLayer tbase{"Transformed Base Layer", {{"Idle", 1, 1, true}}, "Idle", {}, 0};
    engine::AnimatorLayer tupper{"Transformed Upper Layer", {{"Empty", 1, 1, true}, {"AimingWalk", 1, 1, true}}, "Empty", {}, 0};
    // The order fixes the layer indices: 0 base, 1 upper, 2 transformed base, 3 transformed upper.
    // "Idle" and "Empty" each occur in two layers, so a state name needs its layer to be
    // unambiguous.
    c->layers = {base, upper, tbase, tupper};
    return c;
}

inline std::shared_ptr<const engine::AnimatorController> PilotController(bool withAimingParameters = true, std::string name = "TestPilot") {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = std::move(name);
    using T = engine::AnimatorParameter::Type;
    for (const char* trigger : {"RobotSkill1", "RobotSkill2", "PilotSkill1", "PilotSkill2", "ExtraAction1", "SkillCancel", "RobotSkill2_Extra",
                                "PilotSkill2End", "PassiveActive", "PassiveEnd", "PilotSkill1_Enforced", "PilotSkill2_Enforced", "PilotSkill1_Pull"})
        c->parameters.push_back({trigger, T::Trigger});
    c->parameters.push_back({"IsWalking", T::Bool});
    // Passing false gives a controller without IsAiming1 and IsAiming2, for testing a pilot whose
    // animator lacks them.
    if (withAimingParameters) {
        c->parameters.push_back({"IsAiming1", T::Bool});
        c->parameters.push_back({"IsAiming2", T::Bool});
    }
    for (const char* i : {"KnockDownState", "PilotSkill1Stack", "PilotSkill2Stack", "PilotSkill1Attack", "PilotSkill2_State"}) c->parameters.push_back({i, T::Int});
    c->parameters.push_back({"YSpeed", T::Float});
    engine::AnimatorLayer base{"Base Layer",
                               {{"Idle", 1, 1, true}, {"Walk", 1, 1, true}, {"RobotAim1", 1, 1, true}, {"RobotAim1 Extra", 1, 1, true},
                                {"RobotAim2", 1, 1, true}, {"PilotSkill1", 1, 1, false}},
                               "Idle", {}, 1};
    base.transitions.push_back({"Idle", "Walk", {{engine::AnimatorCondition::Mode::If, "IsWalking"}}, false, 1, 0.25f});
    // The source state is left empty, so the trigger isn't tied to one state; the transition after
    // it has no condition and leads back to Idle.
    base.transitions.push_back({"", "PilotSkill1", {{engine::AnimatorCondition::Mode::If, "PilotSkill1"}}});
    base.transitions.push_back({"PilotSkill1", "Idle", {}, true, 1});
    c->layers = {base};
    return c;
}

inline SkinSoundTableRow SoundRow(std::string type, std::string path) {
    SkinSoundTableRow r;
    r.SoundType = std::move(type);
    // The path goes in without "Audios/" and ".ogg", because SkinSound adds both.
    r.SoundPath = std::move(path);
    return r;
}

class ModelTest : public gametest::GameViewTest {
protected:
    template <typename Robot, typename Pilot>
    struct UnitOf {
        // The pointers are borrowed: the objects belong to the engine's scene, so a unit is only
        // good while that scene lives.
        lockstep::EntityRef entity;
        engine::GameObject* robotObject = nullptr;
        engine::GameObject* pilotObject = nullptr;
        Robot* robot = nullptr;
        Pilot* pilot = nullptr;
    };

    ModelTest() {
        tasks::Scheduler::Main().BindMainThread();
        clienttest::RegisterCoreOnce();
        // The static's initialiser runs RegisterSound once per process, however many tests
        // construct the fixture.
        static const bool sound = (RegisterSound(), true);
        (void)sound;
        SuperObject::PreventCreateBehaviours = false;
        UnitModelKit::InstallScene();
        eng.GetResources().SetProvider(std::make_shared<ClipProvider>());
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        cam.GetTransform().SetPosition({0, 30, -10});
        // The view direction is the negated camera position, (0, -30, 10) against (0, 30, -10), so
        // the camera looks straight at the origin.
        cam.GetTransform().SetLocalRotation(engine::Quaternion::LookRotation(engine::Vector3{0, -30, 10}));
        hud = &engine::GameObject::Create("Hud").AddComponent<RecordingHud>();
        // One object serves both interfaces, so stick and gauge calls end up in the same recorder.
        HudRegistry::SetService<ILocalInput>(hud, hud);
        HudRegistry::SetService<IMiddleGaugePanel>(hud, hud);
        IngameController::DebugAccountUID = kLocalUID;
    }
    ~ModelTest() override {
        // This body runs before the base fixture is destroyed, so the scene and HUD registrations
        // are dropped while the objects behind them still exist.
        IngameModelScene::Install(nullptr);
        HudRegistry::Clear();
        lockstepview::Events::Clear();
        IngameController::DebugAccountUID = 0;
    }

    // Effect rows (and their templates) of these names.
    void LoadEffects(std::vector<EffectTableRow> rows) {
        // The key is the same path FetchEffectObject builds from a row. The template's builder is
        // empty, as tests need the object and not its looks.
        for (const EffectTableRow& r : rows) eng.GetResources().RegisterPrefab("Prefabs/Effects/" + r.PrefabName, [](engine::GameObject&) {});
        viewtest::LoadRows<EffectTable>(rows);
        effects->GetGameObject().SetActive(false);  // the controller reads the names when it becomes active
        effects->GetGameObject().SetActive(true);
    }

    // A player entity with a view, its robot and seated pilot; uid 0 is the local player.
    template <typename Robot, typename Pilot = IngamePilotModel>
    UnitOf<Robot, Pilot> MakeUnit(Sim::RobotType robotType = Sim::RobotType::RapidFire, std::int64_t uid = kLocalUID,
                  std::shared_ptr<const engine::AnimatorController> pilotController = PilotController()) {
        UnitOf<Robot, Pilot> u;
        u.entity = Player(1);
        frame->TryGet<Sim::Player>(u.entity)->RobotType = robotType;
        frame->TryGet<Sim::Player>(u.entity)->EntityRef = u.entity;
        if (Sim::Sight* sight = frame->TryGet<Sim::Sight>(u.entity)) sight->EntityRef = sight->Host = u.entity;
        // back() is the config entry of the player just added, so the UID and robot type are
        // written before another player is made.
        frame.Config().Players.back().UID = uid;
        frame.Config().Players.back().RobotType = robotType;
        // One frame lets the updater create the view looked up next; the player and config values
        // are set beforehand so that it starts with them.
        Frames(1);
        Character* view = ViewOf(u.entity);
        EXPECT_NE(view, nullptr);
        u.robotObject = &view->PrefabRoot->CreateChild("Robot");
        // Animator, controller and the named child joints are in place before Initialize, so a
        // model can look them up there.
        u.robotObject->template AddComponent<engine::Animator>().SetController(RobotController());
        u.robot = &u.robotObject->template AddComponent<Robot>();
        engine::GameObject& seat = u.robotObject->CreateChild("pilotSlot_jnt");
        u.robotObject->CreateChild("UpperBody_Jnt");
        u.robotObject->CreateChild("Fx_Dummy01");
        u.robotObject->CreateChild("Fx_Dummy02");
        u.pilotObject = &seat.CreateChild("Pilot");
        u.pilotObject->template AddComponent<engine::Animator>().SetController(std::move(pilotController));
        u.pilot = &u.pilotObject->template AddComponent<Pilot>();
        lockstepview::EntityView* entityView = updater->TryGetView(u.entity);
        u.robot->Initialize(entityView);
        u.pilot->Initialize(entityView);
        return u;
    }

    // One engine frame of the player view's calls (pilot first), then the engine step.
    template <typename U>
    void Step(const U& u, int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The order matters: views take over the frame, the models read it, and then the
            // engine moves animators and routines on by one tick.
            updater->UpdateViews();
            const Sim::Player* p = frame->TryGet<Sim::Player>(u.entity);
            const Sim::Character* c = frame->TryGet<Sim::Character>(u.entity);
            // When the entity has lost its player or character, the models are skipped but engine
            // time still advances.
            if (p && c) {
                u.pilot->OnUpdate(*frame, *p, *c);
                u.robot->OnUpdate(*frame, *p, *c);
            }
            eng.Step(kDt);
        }
    }
    // Counts 30 steps to a second and rounds to the nearest: 0.6 s gives 18.5, cut to 18 steps.
    // Without the 0.5, a product just under 18 would lose a step.
    template <typename U>
    void Seconds(const U& u, double s) { Step(u, static_cast<int>(s * 30 + 0.5)); }
    template <typename U>
    void Event(const U& u, Sim::PlayerEventType type) {
        // Position and angle are zero, and no time passes: a routine started by the event gets
        // past its waits only in later Step calls.
        u.pilot->OnPlayerEvent(type, {}, 0);
        u.robot->OnPlayerEvent(type, {}, 0);
    }
    template <typename U>
    Sim::Player& PlayerOf(const U& u) { return *frame->TryGet<Sim::Player>(u.entity); }
    template <typename U>
    Sim::Character& CharacterOf(const U& u) { return frame.CharacterOf(u.entity); }
    // MakeUnit doesn't do this, so call it when a test needs IsCurrentReference to be true for the
    // unit.
    template <typename U>
    void Follow(const U& u) { hub.current = u.entity; }
    // A null source and a source without a clip both give an empty string.
    static std::string ClipOf(const engine::AudioSource* s) { return s && s->clip ? s->clip->name : std::string(); }
    // The clips of the 3D sound objects playing now.
    std::vector<std::string> Playing3D() const {
        std::vector<std::string> out;
        // One entry per playing object: two objects with the same clip appear twice, which Count
        // can tell and Has can't.
        for (SoundObject* o : eng.FindObjectsOfType<SoundObject>())
            if (o->IsPlaying() && o->Source && o->Source->clip) out.push_back(o->Source->clip->name);
        return out;
    }
    // The triggers set on an animator so far.
    static std::vector<std::string> Triggers(const engine::Animator& a) {
        // The log covers the animator's writes so far, so a trigger set twice is listed twice;
        // compare counts before and after a step to isolate it.
        std::vector<std::string> out;
        for (const auto& w : a.Writes())
            if (w.op == "SetTrigger") out.push_back(w.name);
        return out;
    }
    // Matches the whole string, so a clip needs its full path, including "Audios/" and ".ogg".
    static bool Has(const std::vector<std::string>& v, std::string_view s) { return std::find(v.begin(), v.end(), s) != v.end(); }
    static std::int64_t Count(const std::vector<std::string>& v, std::string_view s) { return std::count(v.begin(), v.end(), s); }

    RecordingHud* hud = nullptr;
};

}  // namespace modeltest
