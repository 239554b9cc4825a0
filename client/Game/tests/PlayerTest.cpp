/*
 * Checks the player view end to end: building the robot with its pilot, writing animator
 * parameters, passing events on to both models, and showing bubbles, effects and the resurrection
 * gauge. Recording models and fake displays stand behind the view and append a line of text per
 * call to two shared lists, so a test compares whole sequences and thereby the order of calls. The
 * fixture registers rows, prefabs and display providers first; MakePlayer then fills in a player
 * and runs one frame, in which the view is built from them. Tests clear the lists just before the
 * step they measure, since each frame adds entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Game/Character.h"
#include "client/Game/Effect/Effect.h"
#include "client/Game/HudInterfaces.h"
#include "client/Game/Player.h"
#include "client/Game/UI/PingEvent.h"
#include "client/Game/UnitViewSetters.h"
#include "client/Game/tests/GameViewFixture.h"
#include "client/Model/Ingame/IngameUnitModel.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/lockstepview/Events.h"

namespace {

using viewtest::F;

// Every call the player view makes into the models, in order.
std::vector<std::string>& Calls() {
    // Lives as long as the process and is shared by all tests here, so the fixture's constructor
    // empties it.
    static std::vector<std::string> calls;
    return calls;
}

// Initialize and OnUpdate run the real model first and then record. The event, cancel and death
// overrides only record, so the real reactions to those do not run in these tests.
class RecordingRobot : public IngameRobotModel {
public:
    void Initialize(lockstepview::EntityView* view) override {
        IngameRobotModel::Initialize(view);
        Calls().push_back("robot:Initialize");
    }
    void OnUpdate(const Sim::Frame& f, const Sim::Player& p, const Sim::Character& c) override {
        IngameRobotModel::OnUpdate(f, p, c);
        Calls().push_back("robot:OnUpdate");
    }
    // Leaves a line such as "robot:OnPlayerEvent", the type number, "2.000000" and "-0.500000". Of
    // the position only x is kept, and the pilot uses the same format after its own prefix.
    void OnPlayerEvent(Sim::PlayerEventType t, engine::Vector3 position, float angle) override {
        Calls().push_back("robot:OnPlayerEvent " + std::to_string(static_cast<int>(t)) + " " + std::to_string(position.x) + " " +
                          std::to_string(angle));
    }
    void OnSkillCancel(lockstep::EntityRef, Sim::SkillType, Sim::ExitSkillCause) override { Calls().push_back("robot:OnSkillCancel"); }
    void OnDead(const Sim::Frame&, const Sim::Player&, const Sim::Character&) override { Calls().push_back("robot:OnDead"); }
};

// Only Initialize reaches the real pilot model; the frame update is recorded without running it.
// Unlike the robot it also records player actions, so a test can see which of the two models gets
// them.
class RecordingPilot : public IngamePilotModel {
public:
    void Initialize(lockstepview::EntityView* view) override {
        IngamePilotModel::Initialize(view);
        Calls().push_back("pilot:Initialize");
    }
    void OnUpdate(const Sim::Frame&, const Sim::Player&, const Sim::Character&) override { Calls().push_back("pilot:OnUpdate"); }
    void OnPlayerEvent(Sim::PlayerEventType t, engine::Vector3 position, float angle) override {
        Calls().push_back("pilot:OnPlayerEvent " + std::to_string(static_cast<int>(t)) + " " + std::to_string(position.x) + " " +
                          std::to_string(angle));
    }
    void OnSkillCancel(lockstep::EntityRef, Sim::SkillType, Sim::ExitSkillCause) override { Calls().push_back("pilot:OnSkillCancel"); }
    void OnDead(const Sim::Frame&, const Sim::Player&, const Sim::Character&) override { Calls().push_back("pilot:OnDead"); }
    void OnPlayerActionEvent(const Sim::Frame&, const Sim::Player&, const Sim::Character&, Sim::PlayerActionType) override {
        Calls().push_back("pilot:OnPlayerActionEvent");
    }
};

// Makes a controller with one layer and a single Idle state. The parameter list is what matters to
// the tests, since the view is expected to skip some parameters that a controller does not
// declare.
std::shared_ptr<const engine::AnimatorController> Controller(std::string name, std::vector<std::pair<const char*, engine::AnimatorParameter::Type>> params) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = std::move(name);
    for (const auto& [n, t] : params) c->parameters.push_back({n, t});
    c->layers.push_back({"Base Layer", {{"Idle", 1, 1, true}}, "Idle", {}, 1});
    return c;
}

using T = engine::AnimatorParameter::Type;

// A pooled bubble or gauge that records what it is asked to show.
struct RecordedDisplays {
    std::vector<std::string> shown;
};
RecordedDisplays& Displays() {
    static RecordedDisplays d;
    return d;
}

// A component, so that it can sit on a game object, and at the same time the interface the view
// talks to. Of the offset only z is recorded: id 7 at 7.5 reads "emoticon 7 z7.500000".
class FakeEmoticon : public engine::Component, public IEmoticonBubble {
public:
    engine::GameObject& Object() override { return GetGameObject(); }
    void Initialize(engine::Transform&, engine::Vector3 offset, std::int32_t id) override {
        Displays().shown.push_back("emoticon " + std::to_string(id) + " z" + std::to_string(offset.z));
    }
};
// Records x of the offset where the emoticon records z, so the two bubbles are told apart by
// position as well as by prefix.
class FakePing : public engine::Component, public IPingBubble {
public:
    engine::GameObject& Object() override { return GetGameObject(); }
    void Show(engine::Transform&, engine::Vector3 offset, std::int32_t type) override {
        Displays().shown.push_back("ping " + std::to_string(type) + " x" + std::to_string(offset.x));
    }
};
// The text is built as fill, side, then height. KnockdownEffectAndGauge cuts it by character
// count, so a change to this order or to the number format breaks that test.
class FakeGauge : public engine::Component, public IResurrectionGauge {
public:
    engine::GameObject& Object() override { return GetGameObject(); }
    void UpdateGauge(engine::Vector3 position, float fill, bool mine) override {
        Displays().shown.push_back("gauge " + std::to_string(fill) + (mine ? " mine" : " enemy") + " y" + std::to_string(position.y));
    }
};

template <typename I, typename C>
void Provide() {
    HudRegistry::SetProvider<I>({[](engine::GameObject* parent) -> I* {
                                     engine::GameObject& o = engine::GameObject::Create("Display");
                                     if (parent) o.SetParent(parent, false);
                                     return &o.AddComponent<C>();
                                 },
                                 [](I& d) { engine::Destroy(&d.Object()); }});
}

class PlayerViewTest : public gametest::GameViewTest {
protected:
    // Has to agree with the skin row below: "RapidFire\\RapidFire_Ingame" there becomes this path
    // with a forward slash, the robot folder in front and the extension behind. The pilot's path
    // follows the same pattern.
    static constexpr const char* kRobotPath = "Character/Robot/RapidFire/RapidFire_Ingame.prefab";
    static constexpr const char* kPilotPath = "Character/Pilot/Medusa/Medusa_Ingame.prefab";

    PlayerViewTest() {
        clienttest::RegisterCoreOnce();
        Calls().clear();
        Displays().shown.clear();
        SkinTableRow robot;
        robot.Id = 2010001;
        robot.UnitId = 201;
        robot.PrefabName_Ingame = "RapidFire\\RapidFire_Ingame";
        SkinTableRow pilot;
        pilot.Id = 1010001;
        pilot.UnitId = 101;
        pilot.PrefabName_Ingame = "Medusa\\Medusa_Ingame";
        viewtest::LoadRows<SkinTable>({robot, pilot});
        viewtest::LoadRows<EffectTable>({viewtest::EffectRow("Common_Footstep", "Common/Footstep", 0, 0.5f),
                                         viewtest::EffectRow("Common_Knockdown_Idle", "Common/Knockdown_Idle", 0, 0.5f),
                                         viewtest::EffectRow("Common_ExplosionDead_Begin", "Common/ExplosionDead_Begin", 1, 0.5f)});
        // Each path is the row's own path behind "Prefabs/Effects/". An Effect component is all
        // the prefabs need, as the tests look at activity, parent and release, not at particles.
        for (const char* p : {"Prefabs/Effects/Common/Footstep", "Prefabs/Effects/Common/Knockdown_Idle", "Prefabs/Effects/Common/ExplosionDead_Begin"})
            eng.GetResources().RegisterPrefab(p, [](engine::GameObject& root) { root.AddComponent<Effect>(); });
        effects->GetGameObject().SetActive(false);  // the controller reads the rows when it becomes active
        effects->GetGameObject().SetActive(true);
        // The robot has the two nodes the view looks for: "UpperBody_Jnt", placed one level down
        // under "Spine", and "pilotSlot_jnt", which takes the pilot. The animator declares the
        // four parameters that the write test expects in order.
        eng.GetResources().RegisterPrefab(kRobotPath, [](engine::GameObject& root) {
            root.AddComponent<engine::Animator>().SetController(
                Controller("Robot", {{"IsWalking", T::Bool}, {"KnockDownState", T::Int}, {"IsAttackAiming", T::Bool}, {"IsSkill2Aiming", T::Bool}}));
            root.AddComponent<RecordingRobot>();
            root.CreateChild("Spine").CreateChild("UpperBody_Jnt");
            root.CreateChild("pilotSlot_jnt").GetTransform().SetLocalPosition({0, 0.1f, -0.5f});
        });
        // The pilot starts with an animator that has no controller; it gets one through the
        // setter's entry for RapidFire. The lambda reads pilotController from this fixture, whose
        // member initializers have run before the constructor body.
        eng.GetResources().RegisterPrefab(kPilotPath, [this](engine::GameObject& root) {
            root.AddComponent<engine::Animator>();
            auto& setter = root.AddComponent<PilotAnimatorSetter2>();
            setter.PilotAnimatorDatas.push_back({Sim::RobotType::RapidFire, pilotController, nullptr});
            root.AddComponent<RecordingPilot>();
        });
        Provide<IEmoticonBubble, FakeEmoticon>();
        Provide<IPingBubble, FakePing>();
        Provide<IResurrectionGauge, FakeGauge>();
        Player::SendEmoticon() = [](std::int32_t id) { Displays().shown.push_back("sent " + std::to_string(id)); };
    }
    // The providers, event subscriptions and emoticon hook are global and outlive the fixture.
    // Resetting them keeps one test's displays and handlers from reaching the next.
    ~PlayerViewTest() override {
        HudRegistry::Clear();
        lockstepview::Events::Clear();
        Player::SendEmoticon() = [](std::int32_t) {};
    }

    // A player of the team with a view; actor = its room actor number.
    lockstep::EntityRef MakePlayer(std::int16_t team, std::int32_t robotSkin = 2010001, std::int32_t actor = 5) {
        // In this class the plain name Player means the base fixture's function that makes an
        // entity, which is why the view type is written ::Player elsewhere.
        const lockstep::EntityRef e = Player(team);
        Sim::Player* p = frame->TryGet<Sim::Player>(e);
        p->PilotType = Sim::PilotType::Medusa;
        // The index of the last config entry, the same entry that back() gives below. With one
        // player in the list it is 0, with two it is 1, so the skins land where PlayerRef points.
        p->PlayerRef = lockstep::PlayerRef{static_cast<std::int32_t>(frame.Config().Players.size()) - 1};
        frame.Config().Players.back().RobotSkin = robotSkin;
        frame.Config().Players.back().PilotSkin = 1010001;
        frame->Context().SetPlayerActor(p->PlayerRef.Value, actor);
        // The first player made becomes the followed one if nobody is followed yet; later players
        // do not take over. Tests that need another one set hub.current themselves.
        if (hub.current == lockstep::EntityRef{}) hub.current = e;
        // Builds the view, so the type, skins and actor number have to be in place before this
        // frame. It also leaves writes and calls behind, which is why tests clear their logs after
        // MakePlayer.
        Frames(1);
        return e;
    }
    ::Player* ViewPlayer(lockstep::EntityRef e) {
        lockstepview::EntityView* view = updater->TryGetView(e);
        return view ? view->GetGameObject().GetComponent<::Player>() : nullptr;
    }
    // Keeps only bool and integer writes, by name and in the order written, so triggers and other
    // operations do not disturb the comparison.
    static std::vector<std::string> ParameterWrites(const engine::Animator& a) {
        std::vector<std::string> out;
        for (const auto& w : a.Writes())
            if (w.op == "SetBool" || w.op == "SetInteger") out.push_back(w.name);
        return out;
    }
    // Matches anywhere in the text: "OnUpdate" finds the lines of both models and keeps their
    // relative order.
    static std::vector<std::string> CallsOf(std::string_view what) {
        std::vector<std::string> out;
        for (const std::string& c : Calls())
            if (c.find(what) != std::string::npos) out.push_back(c);
        return out;
    }

    // Kept as a member so that a test can compare pointers: the pilot's animator must hold this
    // very controller, not just one of the same name.
    std::shared_ptr<const engine::AnimatorController> pilotController =
        Controller("Pilot", {{"IsWalking", T::Bool}, {"IsAiming1", T::Bool}, {"IsAiming2", T::Bool}, {"KnockDownState", T::Int}});
};

// The robot under PrefabRoot at scale 0.7 (the default skin for a skin of another unit), the
// pilot seated under "pilotSlot_jnt" at scale 1.2 and zero, its controller set for the robot, the
// robot initialised first.
TEST_F(PlayerViewTest, BuildsTheRobotWithItsSeatedPilot) {
    // 1010001 is a skin of unit 101, the pilot, so the robot cannot use it and must fall back to
    // its default model. Both passes therefore expect the same result.
    for (const std::int32_t skin : {2010001, 1010001}) {
        Calls().clear();
        const lockstep::EntityRef e = MakePlayer(1, skin);
        ::Player* view = ViewPlayer(e);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->IsInitialized()) << skin;
        engine::GameObject* robot = view->RobotObject();
        ASSERT_NE(robot, nullptr) << skin;
        EXPECT_NE(robot->GetComponent<RecordingRobot>(), nullptr) << "the default robot model for skin " << skin;
        EXPECT_EQ(robot->GetTransform().Parent(), &ViewOf(e)->PrefabRoot->GetTransform());
        EXPECT_FLOAT_EQ(robot->GetTransform().LocalScale().x, 0.7f);
        engine::GameObject* pilot = view->PilotObject();
        ASSERT_NE(pilot, nullptr);
        EXPECT_EQ(pilot->GetTransform().Parent()->GetGameObject().Name(), "pilotSlot_jnt");
        EXPECT_FLOAT_EQ(pilot->GetTransform().LocalScale().x, 1.2f);
        EXPECT_FLOAT_EQ(pilot->GetTransform().LocalPosition().z, 0);
        EXPECT_EQ(pilot->GetComponent<engine::Animator>()->Controller(), pilotController);
        EXPECT_EQ(view->UpperTransform()->GetGameObject().Name(), "UpperBody_Jnt");
        // The player of the first pass still exists in the second and records its own updates.
        // Filtering for Initialize leaves the two lines of the view just built.
        const std::vector<std::string> init = CallsOf("Initialize");
        EXPECT_EQ(init, (std::vector<std::string>{"robot:Initialize", "pilot:Initialize"}));
    }
}

// The shared parameters in their order on each animator; a pilot without the aiming
// parameters gets no such write; the models update pilot first; the upper body turns to the
// player's angle after the frame.
TEST_F(PlayerViewTest, WritesTheSharedParametersAndUpdatesPilotFirst) {
    for (const bool aimingParameters : {true, false}) {
        const lockstep::EntityRef e = MakePlayer(1);
        hub.current = e;
        ::Player* view = ViewPlayer(e);
        ASSERT_NE(view, nullptr);
        // Replaces the controller on a finished view, so the check for missing parameters must
        // follow the controller in place at the time of writing.
        if (!aimingParameters)
            view->PilotModel()->Animator()->SetController(Controller("PilotWithoutAim", {{"IsWalking", T::Bool}, {"KnockDownState", T::Int}}));
        frame.CharacterOf(e).Velocity = {F(1), F(0)};
        // A quarter turn in radians; the upper body is expected at 90 degrees around z below.
        frame->TryGet<Sim::Player>(e)->UpperAngle = F(1.5707963);
        engine::Animator* pilot = view->PilotModel()->Animator();
        pilot->ClearWrites();
        view->RobotAnimator()->ClearWrites();
        Calls().clear();
        Frames(1);
        // The lists are compared as a whole, so order counts: the pilot gets KnockDownState last,
        // while the robot gets it before its two aiming parameters.
        const std::vector<std::string> expectedPilot =
            aimingParameters ? std::vector<std::string>{"IsWalking", "IsAiming1", "IsAiming2", "KnockDownState"}
                             : std::vector<std::string>{"IsWalking", "KnockDownState"};
        EXPECT_EQ(ParameterWrites(*pilot), expectedPilot);
        EXPECT_EQ(ParameterWrites(*view->RobotAnimator()),
                  (std::vector<std::string>{"IsWalking", "KnockDownState", "IsAttackAiming", "IsSkill2Aiming"}));
        EXPECT_TRUE(pilot->GetBool("IsWalking"));
        const std::vector<std::string> updates = CallsOf("OnUpdate");  // one pair per player view
        ASSERT_FALSE(updates.empty());
        // In the second pass the first player is still there, so there are two pairs. Even places
        // must be the pilot and odd ones the robot, whichever view comes first.
        for (std::size_t i = 0; i < updates.size(); ++i) EXPECT_EQ(updates[i], i % 2 == 0 ? "pilot:OnUpdate" : "robot:OnUpdate") << i;
        EXPECT_NEAR(view->UpperTransform()->LocalEulerAngles().z, 90, 0.1f);
    }
    // Without the followed character nothing is written or updated.
    const lockstep::EntityRef e = MakePlayer(1);
    // Must come after MakePlayer, which would make the new player the followed one if the field
    // were empty. The empty call list below then speaks for the views of the earlier passes too.
    hub.current = lockstep::EntityRef{};
    ViewPlayer(e)->RobotAnimator()->ClearWrites();
    Calls().clear();
    Frames(1);
    EXPECT_TRUE(ParameterWrites(*ViewPlayer(e)->RobotAnimator()).empty());
    EXPECT_TRUE(Calls().empty());
}

// Player events and skill cancels reach the pilot first (position (x, 0, y), angle the negated
// rotation); death hides the robot after the explosion and calls both models, the new round
// shows it again; the entity's destruction returns the models.
TEST_F(PlayerViewTest, EventsDeathAndNewRound) {
    const lockstep::EntityRef e = MakePlayer(1);
    ::Player* view = ViewPlayer(e);
    Calls().clear();
    Sim::EventPlayerEvent pe;
    pe.Source = e;
    pe.EventType = Sim::PlayerEventType::PilotSkill1;
    // The simulation plane is x and y, and its y becomes z in the world. The recorders keep only
    // x, so 2 shows up in the text and 3 does not; the rotation 0.5 arrives as -0.5.
    pe.Position = {F(2), F(3)};
    pe.Rotation = F(0.5);
    view->OnPlayerEvent(pe);
    // The same event with an empty source. It adds nothing: the expected list further down holds a
    // single pair of OnPlayerEvent lines.
    pe.Source = lockstep::EntityRef{};
    view->OnPlayerEvent(pe);  // another entity's
    Sim::EventSkillCancelEvent cancel;
    cancel.EntityRef = e;
    view->OnSkillCancel(cancel);
    Sim::EventPlayerActionEvent action;
    action.Source = e;
    view->OnPlayerActionEvent(action);
    // The robot's line differs only in its prefix, so substr(5) drops the five letters of "pilot"
    // and "robot" goes in front of the rest.
    const std::string pilotEvent = "pilot:OnPlayerEvent " + std::to_string(static_cast<int>(Sim::PlayerEventType::PilotSkill1)) + " " + std::to_string(2.0f) + " " + std::to_string(-0.5f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{pilotEvent, "robot" + pilotEvent.substr(5), "pilot:OnSkillCancel", "robot:OnSkillCancel",
                                                 "pilot:OnPlayerActionEvent"}));
    Calls().clear();
    Sim::EventCharacterDestroyEvent death;
    death.Target = e;
    view->OnCharacterDestroy(death);
    EXPECT_FALSE(view->RobotObject()->ActiveSelf());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"pilot:OnDead", "robot:OnDead"}));
    view->OnNewRoundBegin(Sim::EventNewRoundBegin{});
    EXPECT_TRUE(view->RobotObject()->ActiveSelf());
    // Fetched before the destruction, since the view forgets its robot there. The object itself
    // must survive, inactive, because it goes back to the pool and is still read below.
    engine::GameObject* robot = view->RobotObject();
    view->OnEntityDestroyed(*updater->TryGetView(e));
    EXPECT_EQ(view->RobotObject(), nullptr);
    EXPECT_EQ(view->PilotModel(), nullptr);
    EXPECT_FALSE(robot->ActiveInHierarchy()) << "back in the pool";
}

// Raw room events: only from the player's own actor; an emoticon shows its bubble when the
// character is visible and sounds at most once per 4 s (also when invisible); a ping shows only
// for the followed character's team; other codes and malformed payloads do nothing.
TEST_F(PlayerViewTest, RawEventsFromTheRoom) {
    const lockstep::EntityRef e = MakePlayer(1, 2010001, 5);
    ::Player* view = ViewPlayer(e);
    Frames(10);  // the character fades in
    // A precondition for the table: an emoticon's bubble shows only for a visible character, so
    // without this the expected bubbles would be missing for another reason.
    ASSERT_TRUE(ViewOf(e)->IsVisible());
    auto ping = [](std::int16_t team) {
        PingEvent p;
        p.Team = team;
        p.PingType = PingType::Help;
        return p.ToValue();
    };
    struct Case {
        const char* name;
        std::uint8_t code;
        std::int32_t sender;
        room::Value data;
        std::vector<std::string> shown;
        float cooltime;  // after the event
    };
    // The cases share one view and run in this order with no frame between them. The cooltime is 0
    // until the first emoticon sets it to 4, and it stays at exactly 4 for the rest because no
    // time passes. The player's actor number is 5, so sender 6 is someone else, and the followed
    // character is on team 1.
    const Case cases[] = {
        {"another actor", 0, 6, room::Value(std::int32_t{7}), {}, 0},
        {"emoticon", 0, 5, room::Value(std::int32_t{7}), {"emoticon 7 z" + std::to_string(7.5f)}, 4},
        {"second emoticon within 4 s", 0, 5, room::Value(std::int32_t{8}), {"emoticon 8 z" + std::to_string(7.5f)}, 4},
        {"emoticon without an id", 0, 5, room::Value(std::string("x")), {}, 4},
        {"ping of the followed team", 1, 5, ping(1), {"ping 4 x" + std::to_string(2.5f)}, 4},
        {"ping of another team", 1, 5, ping(2), {}, 4},
        {"ping that is no map", 1, 5, room::Value(std::int32_t{1}), {}, 4},
        {"another code", 2, 5, room::Value(std::int32_t{1}), {}, 4},
    };
    for (const Case& c : cases) {
        Displays().shown.clear();
        view->OnRawEventReceived(c.code, c.sender, c.data);
        EXPECT_EQ(Displays().shown, c.shown) << c.name;
        EXPECT_FLOAT_EQ(view->EmoticonSfxCooltime(), c.cooltime) << c.name;
    }
    // After 4 s an invisible player's emoticon sounds again, without a bubble.
    Frames(121);
    // 121 frames at 30 a second are just over 4 s, so the count may have gone a little below zero.
    EXPECT_LE(view->EmoticonSfxCooltime(), 0);
    ViewOf(e)->SetEnabled(false);  // its alpha is forgotten: not visible
    ASSERT_FALSE(ViewOf(e)->IsVisible());
    Displays().shown.clear();
    view->OnRawEventReceived(0, 5, room::Value(std::int32_t{9}));
    EXPECT_TRUE(Displays().shown.empty());
    // With no bubble to look at, the cooltime is the evidence: it has jumped from zero or less
    // back to 4, so the sound was started.
    EXPECT_FLOAT_EQ(view->EmoticonSfxCooltime(), 4);
}

// The game state's change shows the move marker for every view; Playing sends the Start-slot
// emoticon only from the followed player's view, at every such change.
TEST_F(PlayerViewTest, StartEmoticonOnlyForTheFollowedPlayer) {
    const lockstep::EntityRef mine = MakePlayer(1, 2010001, 5);
    const lockstep::EntityRef other = MakePlayer(2, 2010001, 6);
    // MakePlayer has already chosen the first player; naming it here makes the test independent of
    // that.
    hub.current = mine;
    Sim::EventGameStateChangedEvent playing;
    playing.gameState = Sim::GameState::Playing;
    for (int i = 0; i < 2; ++i) {
        ViewPlayer(mine)->OnGameStateChanged(playing);
        ViewPlayer(other)->OnGameStateChanged(playing);
    }
    // Four calls, two per view, leave two entries. The repeat shows that sending is not limited to
    // the first change to Playing.
    EXPECT_EQ(Displays().shown, (std::vector<std::string>{"sent 0", "sent 0"}));
}

// The footstep effect shows exactly while the character is out of water and is held for good:
// it is never faded back to the pool while the view shows it.
TEST_F(PlayerViewTest, FootstepHiddenInWaterAndNeverReleasedWhileHeld) {
    const lockstep::EntityRef e = MakePlayer(1);
    ::Player* view = ViewPlayer(e);
    Frames(1);
    Effect* footstep = view->FootStepEffect();
    ASSERT_NE(footstep, nullptr);
    // Goes through both changes twice and ends out of water, so the effect is showing during the
    // long wait that follows.
    for (const bool inWater : {true, false, true, false}) {
        frame.CharacterOf(e).InWater = inWater;
        Frames(1);
        EXPECT_EQ(footstep->GetGameObject().ActiveSelf(), !inWater) << inWater;
    }
    Frames(60);  // longer than the row's DestroyTime
    EXPECT_EQ(view->FootStepEffect(), footstep);
    // The same pointer alone would not show that the effect is still held, since a fading one
    // could sit there too. Together with the active state and the unchanged parent this rules out
    // a release.
    EXPECT_FALSE(footstep->IsDestroying);
    EXPECT_TRUE(footstep->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(footstep->GetTransform().Parent(), &ViewOf(e)->PrefabRoot->GetTransform());
}

// Knocked down: the idle effect and the gauge (fill / 100, raised 0.05, team from the followed
// character); back to normal hides both.
TEST_F(PlayerViewTest, KnockdownEffectAndGauge) {
    const lockstep::EntityRef e = MakePlayer(1);
    const lockstep::EntityRef enemy = MakePlayer(2, 2010001, 6);
    ::Player* view = ViewPlayer(e);
    // The knocked-down player stays the same and only the followed one changes. That alone has to
    // turn the gauge from mine to enemy.
    for (const lockstep::EntityRef followed : {e, enemy}) {
        hub.current = followed;
        Sim::Player* p = frame->TryGet<Sim::Player>(e);
        p->BattleData.State = Sim::PlayerBattleState::Knockdown;
        // Shown as 40 / 100, so the gauge text begins with "gauge 0.400000".
        p->BattleData.ResurrectionValue = F(40);
        Displays().shown.clear();
        Frames(1);
        ASSERT_NE(view->KnockdownIdleEffect(), nullptr);
        EXPECT_TRUE(view->KnockdownIdleEffect()->GetGameObject().ActiveSelf());
        ASSERT_FALSE(Displays().shown.empty());
        const std::string mine = followed == e ? " mine" : " enemy";
        // "gauge " has 6 characters and "0.400000" has 8, which makes 14; adding " mine" or "
        // enemy" gives 19 or 20. The height behind it is cut off before comparing.
        EXPECT_EQ(Displays().shown.back().substr(0, 14 + mine.size()), "gauge " + std::to_string(0.4f) + mine);
        // Back to normal, which has to hide both displays and gives the second pass the same
        // starting point as the first.
        p->BattleData.State = Sim::PlayerBattleState::Normal;
        Frames(1);
        EXPECT_FALSE(view->KnockdownIdleEffect()->GetGameObject().ActiveSelf());
        // The gauge is still held by the view at this point and is merely inactive, so it can be
        // asked for its object.
        EXPECT_FALSE(view->ResurrectionGauge()->Object().ActiveSelf());
    }
}

}  // namespace
