// The tutorial's staging on the match hub with the HUD canvas: the steps 0-5 by delivered step
// events, groups at alpha 0 blocking their controls, the end sequence (step stored after 1 s,
// the popup closing after 5 s of real time, "SetName", the analytics) and the skip.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/Game/UI/GameUI.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/LocalInput.h"
#include "client/Game/UI/Thumbstick.h"
#include "client/Game/tests/HubFixture.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/Tutorial/TutorialController.h"
#include "client/Tutorial/TutorialPresentation.h"
#include "client/Tutorial/TutorialScene.h"
#include "client/Tutorial/TutorialViews.h"
#include "client/Game/MatchViewHub.h"
#include "platform/engine/Camera.h"
#include "platform/tween/EngineTweens.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "sim/model/Frame.h"
#include "platform/engine/Device.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/pelk/ScriptedKit.h"
#include "sim/model/Events.h"

namespace {

using Step = Sim::TutorialStep;

// View prototypes of the tutorial's world objects (the NPC borrows the area's view).
constexpr const char* kViewAssets = R"({"assets": [
 {"kind": "EntityPrototype", "path": "Test/WayBlocker", "view": "Prefabs/Views/Tutorial/WayBlocker", "components": [{"type": "Transform2D"}]},
 {"kind": "EntityPrototype", "path": "Test/NextStepArea", "view": "Prefabs/Views/Tutorial/NextStepArea", "components": [{"type": "Transform2D"}]}
]})";

// Builds a complete match HUD for each test. The order matters: the world-UI root exists before
// the tutorial HUD, whose controller makes a copy of it, and one step runs at the end so that the
// tests start from a controller that has had its first frame.
class Tutorial : public hubtest::HubFixture {
protected:
    Tutorial() : HubFixture({{hubtest::kLocalUID, 1}, {11, 1}, {20, 2}, {21, 2}}, {}, kViewAssets) {
        // A local static is initialised once per process, while the fixture is constructed anew
        // for each test, so the registrations run a single time.
        static const bool registered = [] {
            RegisterGameUI();
            RegisterSound();
            RegisterPopup();
            RegisterSceneBridge();
            RegisterTutorialPresentation();
            RegisterTutorialViews();
            // One object is enough here: the tests only ask whether "SetName" has become the
            // active scene.
            engine::RegisterScene("SetName", [](engine::Scene) { engine::GameObject::Create("SetNameStandIn"); });
            return true;
        }();
        (void)registered;
        // A new kit per test keeps the call counts of one test out of the next; the destructor
        // takes it out of PelkManager again.
        kit = std::make_shared<pelk::ScriptedKit>();
        PelkManager::UseKit(kit);
        eng.GetDevice().SetScreen(1280, 720, 96);
        // The match scene's world-UI root, with a display living under it.
        worldUIRoot = &engine::GameObject::Create("ThreeDUIRoot");
        worldUIRoot->AddComponent<ThreeDUIRoot>();
        // A scale other than 1 lets a test tell that the copy's scale was set and not simply taken
        // over.
        worldUIRoot->GetTransform().SetLocalScale({2, 2, 2});
        worldUIRoot->CreateChild("DamageText");
        hud = &engine::Instantiate(*eng.GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath));
        input = hud->GetComponentInChildren<LocalInput>(true);
        tutorial = BuildTutorialHud(*hud);
        Steps(1);
    }
    ~Tutorial() override { PelkManager::UseKit(nullptr); }

    // Delivers the event only; the TutorialData of the frame is not touched. Tests of behaviour
    // that reads the step from the frame set it there themselves.
    void StepTo(Step step) {
        Sim::EventTutorialStepChangedEvent e;
        e.Step = step;
        Deliver(e);
        Steps(1);
    }
    // An entity of the verified frame with the component, placed at (x, y), with the view of the
    // prototype when one is named.
    template <typename C>
    lockstep::EntityRef Place(C component, const char* prototype, int x = 0, int y = 0) {
        // The entity is there at once, its view only after the next step, so callers run Steps
        // before they ask ViewOf.
        Sim::Frame& f = Frame();
        const lockstep::EntityRef e = f.Create();
        f.Add(e, lockstep::Transform2D{{lockstep::FP(x), lockstep::FP(y)}, lockstep::FP::Zero});
        f.Add(e, component);
        // The result of Get is used unchecked, so prototype has to be one of the paths in
        // kViewAssets.
        if (prototype != nullptr) f.Add(e, lockstep::EntityPrototypeLink{db.Get<lockstep::EntityPrototypeAsset>(prototype)->Ref});
        return e;
    }
    lockstepview::EntityView* ViewOf(lockstep::EntityRef e) { return hub->GetComponent<lockstepview::EntityViewUpdater>()->TryGetView(e); }
    static Sim::TutorialWayBlocker Blocker(Step activeStep) {
        Sim::TutorialWayBlocker b;
        b.ActiveStep = activeStep;
        return b;
    }
    // An empty list gives -1, which no real alpha equals, so a missing group fails the comparisons
    // with 0 and 1 instead of passing for a hidden one.
    static float Alpha(const std::vector<engine::Ref<engine::CanvasGroup>>& groups) { return groups.empty() ? -1 : groups[0]->Alpha(); }
    std::string ActiveScene() { return eng.Scenes().GetActiveScene().Name(); }

    std::shared_ptr<pelk::ScriptedKit> kit;
    engine::GameObject* worldUIRoot = nullptr;
    engine::GameObject* hud = nullptr;
    LocalInput* input = nullptr;
    TutorialController* tutorial = nullptr;
};

TEST_F(Tutorial, GroupsStartHiddenAndBlocked) {
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(Alpha(tutorial->MoveGroups()), 0);
    // Alpha 0 only makes a control invisible, so the blocking is checked separately on the sticks
    // and the button.
    EXPECT_FALSE(input->MoveThumbstick->Enabled());
    EXPECT_FALSE(input->PilotSkill1_Thumbstick->Enabled());
    EXPECT_FALSE(input->Skill1LevelUpButton->Interactable());
    ASSERT_NE(tutorial->HealKitGroup(), nullptr);
    EXPECT_EQ(tutorial->HealKitGroup()->Alpha(), 0);
}

// Walks through the steps in order within one test, because each stage builds on what the step
// before left behind.
TEST_F(Tutorial, StepsStageTheControls) {
    StepTo(Step::Ready);
    StepTo(Step::Move);
    EXPECT_TRUE(input->MoveThumbstick->Enabled());
    EXPECT_EQ(tutorial->IndicatorOf(Step::Move)->State, TutorialController::StepState::InProgress);
    EXPECT_TRUE(tutorial->DimmedBackground->GetGameObject().ActiveSelf());
    EXPECT_TRUE(tutorial->FingerOf(TutorialController::Finger::FingerType::Move)->Image->GetGameObject().ActiveSelf());
    // The stick is enabled as soon as the step arrives, but its alpha is read only after 31 more
    // steps, which gives the fade time to finish.
    Steps(31);
    EXPECT_FLOAT_EQ(Alpha(tutorial->MoveGroups()), 1);
    // A step opens its own controls only; the skills have to wait for theirs.
    EXPECT_FALSE(input->PilotSkill1_Thumbstick->Enabled());

    StepTo(Step::ItemLoot);
    EXPECT_EQ(tutorial->IndicatorOf(Step::Move)->State, TutorialController::StepState::Done);
    EXPECT_FALSE(tutorial->DimmedBackground->GetGameObject().ActiveSelf());
    // ItemLoot clears away the pointers of Move, the overlay and the arrow, and marks its
    // indicator as done.
    EXPECT_FALSE(tutorial->ArrowObject->ActiveSelf());

    StepTo(Step::PowerUp);
    EXPECT_TRUE(input->Skill1LevelUpButton->Interactable());
    EXPECT_FALSE(input->PilotSkill1_Thumbstick->Enabled());  // shown but blocked again
    EXPECT_EQ(tutorial->DimmedBackground->LocalScale().x, 1);

    StepTo(Step::KillMobNPC);
    Steps(4);  // the staging waits 0.1 s
    EXPECT_TRUE(input->PilotSkill1_Thumbstick->Enabled());
    EXPECT_TRUE(input->RobotSkill1_Thumbstick->Enabled());
    // Enabled and draggable are separate states: in this step the pilot skill's stick is enabled
    // and still cannot be dragged.
    EXPECT_FALSE(input->MoveThumbstick->IsDraggable());
    EXPECT_FALSE(input->PilotSkill1_Thumbstick->IsDraggable());
    // The heal-kit control stays hidden through the tutorial.
    EXPECT_EQ(tutorial->HealKitGroup()->Alpha(), 0);
    EXPECT_FALSE(input->HealKitButton->GetGameObject().GetComponentInChildren<engine::Button>(true)->Interactable());

    // A step outside 0-5 stages nothing.
    StepTo(static_cast<Step>(9));
    EXPECT_FALSE(tutorial->EndSequenceStarted());
}

// The HUD is built after the match raised its first steps (a live match delivers Ready and Move
// before the scene's first frame builds it): the controller stages the steps up to the frame's.
TEST_F(Tutorial, AControllerMadeLateStagesTheStepsReached) {
    // The HUD of the fixture has to be gone at once, or its controller would stand beside the new
    // one.
    engine::Engine::Current().DestroyImmediate(hud);
    Sim::Frame& f = Frame();
    Sim::TutorialData data;
    data.TutorialStep = static_cast<std::int16_t>(Step::ItemLoot);
    // The reached step goes into the frame before the HUD is built. No event is delivered for it,
    // so the frame is the only place where the new controller can learn it.
    f.Add(f.Create(), data);
    hud = &engine::Instantiate(*eng.GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath));
    input = hud->GetComponentInChildren<LocalInput>(true);
    tutorial = BuildTutorialHud(*hud);
    Steps(1);
    EXPECT_EQ(tutorial->IndicatorOf(Step::Move)->State, TutorialController::StepState::Done);  // Move, then ItemLoot
    EXPECT_FALSE(tutorial->ArrowObject->ActiveSelf());  // shown at Ready, hidden at ItemLoot
    // This is an effect of Move, not of ItemLoot, so it shows that the earlier steps were staged
    // in turn and not just the last.
    EXPECT_TRUE(input->MoveThumbstick->Enabled());
    EXPECT_FALSE(input->PilotSkill1_Thumbstick->Enabled());
    Steps(31);
    EXPECT_FLOAT_EQ(Alpha(tutorial->MoveGroups()), 1);
    // The next step comes by its event.
    StepTo(Step::PowerUp);
    EXPECT_EQ(tutorial->IndicatorOf(Step::PowerUp)->State, TutorialController::StepState::InProgress);
}

TEST_F(Tutorial, EndStoresTheStepShowsThePopupAndMovesOn) {
    StepTo(Step::End);
    EXPECT_TRUE(tutorial->EndSequenceStarted());
    // 27 frames are 0.9 s, still short of the 1 s after which the step is stored; the 5 frames
    // below bring it to about 1.07 s.
    Frames(27, 1.0 / 30);
    EXPECT_EQ(Prefs::GetTutorialStep(), 0);
    Frames(5, 1.0 / 30);
    EXPECT_EQ(Prefs::GetTutorialStep(), 1);
    ASSERT_FALSE(PopupManager::Instance()->ActivePopups().empty());
    // The popup counts real time: it closes after 5 s even while the game is paused.
    auto* popup = dynamic_cast<TutorialCompletePopup*>(PopupManager::Instance()->ActivePopups().back().Popup.Get());
    ASSERT_NE(popup, nullptr);
    // With the time scale at 0 DeltaTime stands still, so only a popup that counts unscaled time
    // can run out.
    eng.SetTimeScale(0);
    const float before = popup->timeout;
    // 160 frames are about 5.3 s, just over the popup's 5.
    Frames(160, 1.0 / 30);
    EXPECT_TRUE(popup->Result().has_value()) << before << " -> " << popup->timeout;
    eng.SetTimeScale(1);
    // Waits for the scene change for at most 60 frames, or 2 s, so a change that never comes ends
    // in a failed check and not in an endless loop.
    for (int i = 0; i < 60 && ActiveScene() != "SetName"; ++i) Frames(1, 1.0 / 30);
    EXPECT_EQ(ActiveScene(), "SetName");
    // The skip test expects 0 for both counts; they belong to a tutorial played to its end.
    EXPECT_EQ(kit->CountOf("SendEvent"), 2u);
    EXPECT_EQ(kit->CountOf("SendAnalyticsLog"), 1u);
    const auto log = std::find_if(kit->Calls().begin(), kit->Calls().end(), [](const auto& c) { return c.name == "SendAnalyticsLog"; });
    EXPECT_NE(log->detail.find("tutorial_complete"), std::string::npos);
}

TEST_F(Tutorial, SkipStoresTheFlagAndSendsNothing) {
    StepTo(Step::Move);
    tutorial->OnClickSkipButton();
    // The move may take several steps, so the loop stops at the first one that shows the new scene
    // and gives up after 30.
    for (int i = 0; i < 30 && ActiveScene() != "SetName"; ++i) Steps(1);
    EXPECT_EQ(ActiveScene(), "SetName");
    EXPECT_EQ(Prefs::GetTutorialStep(), 1);
    EXPECT_EQ(kit->CountOf("SendEvent"), 0u);
    EXPECT_EQ(kit->CountOf("SendAnalyticsLog"), 0u);
}

TEST_F(Tutorial, WayBlockersBelowTheStepSinkOnce) {
    // The wall moves by a tween, which only advances with a driver installed in the engine.
    tween::InstallDriver(eng);
    // The destructor also runs when an ASSERT leaves the test early. It ends the tweens of the
    // global manager before the fixture and its objects go, so none is left to act on them.
    struct KillTweens {
        ~KillTweens() { tween::Manager::Global().KillAll(); }
    } killTweens;
    const lockstep::EntityRef first = Place(Blocker(Step::Move), "Test/WayBlocker");
    const lockstep::EntityRef later = Place(Blocker(Step::PowerUp), "Test/WayBlocker");
    Place(Blocker(Step::Move), nullptr);  // no view: nothing to sink, no error
    Steps(1);
    ASSERT_NE(ViewOf(first), nullptr);
    engine::GameObject* wall = ViewOf(first)->GetGameObject().Find("Env_Wall_Move01");
    // Both objects are looked up before the sinking starts, because the dust then leaves the view
    // and could no longer be found through it.
    engine::GameObject* dust = ViewOf(first)->GetGameObject().Find("fx_tutorial_dust");
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(dust, nullptr);
    engine::Ref<engine::GameObject> dustRef(dust);

    StepTo(Step::Move);  // ActiveStep 1 is not below Move
    EXPECT_FALSE(tutorial->HasSunk(first));
    // Move lies below ItemLoot, so the first blocker sinks now, while the one for PowerUp stays
    // up.
    StepTo(Step::ItemLoot);
    EXPECT_TRUE(tutorial->HasSunk(first));
    EXPECT_FALSE(tutorial->HasSunk(later));
    EXPECT_EQ(dustRef->GetTransform().Parent(), nullptr);  // detached from the view
    EXPECT_FALSE(dustRef->ActiveSelf());
    Frames(24, 1.0 / 30);  // 0.8 s after the sink began
    EXPECT_TRUE(dustRef->ActiveSelf());
    // Together with the 24 frames above this is about 1.07 s, by which time the wall has reached
    // its final height.
    Frames(8, 1.0 / 30);
    EXPECT_FLOAT_EQ(wall->GetTransform().LocalPosition().y, TutorialController::SunkWallHeight);

    // Later steps leave it as it is and sink the next one.
    StepTo(Step::PowerUp);
    // The comparison is strict, so the blocker of PowerUp sinks only when the step has moved past
    // it, here with KillMobNPC.
    StepTo(Step::KillMobNPC);
    EXPECT_TRUE(tutorial->HasSunk(later));
    Frames(31, 1.0 / 30);
    // The same height as before: a second sinking of the first wall would show up here.
    EXPECT_FLOAT_EQ(wall->GetTransform().LocalPosition().y, TutorialController::SunkWallHeight);
    EXPECT_TRUE(dustRef->ActiveSelf());
    EXPECT_EQ(dustRef->GetTransform().Parent(), nullptr);
}

// A match without a verified frame or a view updater: the way blockers are not touched.
class NoMatch final : public MatchViewHub {
public:
    // The null frame here and the null Updater below are the two answers that matter to the test;
    // the rest only fill in the interface.
    const Sim::Frame* VerifiedFrame() const override { return nullptr; }
    const Sim::Frame* PredictedFrame() const override { return nullptr; }
    bool HasController() const override { return false; }
    lockstep::EntityRef CurrentReference() const override { return {}; }
    std::int32_t LocalGameState() const override { return -1; }
    bool IsIngamePlaying() const override { return false; }
    lockstepview::EntityViewUpdater* Updater() const override { return nullptr; }
    void Shake(bool, bool, bool, float, float, std::int32_t, std::int32_t, bool) override {}
};

TEST_F(Tutorial, WayBlockersWaitForARunningMatch) {
    // Ready lies below End, so with a running match this blocker would sink. That leaves the
    // replaced hub as the only reason for it to stay.
    const lockstep::EntityRef blocker = Place(Blocker(Step::Ready), "Test/WayBlocker");
    Steps(1);
    NoMatch none;
    MatchViewHub::Install(&none);
    tutorial->SinkWayBlocker(Step::End);
    // The hub is a local object, so it is uninstalled before it goes out of scope. ViewOf below
    // asks the fixture's own hub and does not depend on the installed one.
    MatchViewHub::Install(nullptr);
    EXPECT_FALSE(tutorial->HasSunk(blocker));
    // The dust is still found below the view, so it was not detached either.
    EXPECT_NE(ViewOf(blocker)->GetGameObject().Find("fx_tutorial_dust"), nullptr);
}

TEST_F(Tutorial, AreaEffectsAndNPCViewsByType) {
    Sim::NextTutorialStepArea loot, kill;
    loot.WorkTutorialStep = Step::ItemLoot;
    kill.WorkTutorialStep = Step::KillMobNPC;
    const lockstep::EntityRef lootArea = Place(loot, "Test/NextStepArea");
    const lockstep::EntityRef killArea = Place(kill, "Test/NextStepArea");
    Sim::NPC other, shield;
    // Has a view but the wrong type, so a search that takes the first NPC with a view would return
    // this one.
    other.Type = 5;
    shield.Type = 901;
    Place(other, "Test/NextStepArea");
    Place(shield, nullptr);  // the first of the type has no view
    // The search has to go on past the NPC of the same type that has no view and end at this one.
    const lockstep::EntityRef shown = Place(shield, "Test/NextStepArea");
    Steps(1);

    tutorial->ActiveNextStepAreaEffect(Step::ItemLoot);
    EXPECT_TRUE(ViewOf(lootArea)->GetGameObject().Find("fx_tutorial_zone")->ActiveSelf());
    EXPECT_FALSE(ViewOf(killArea)->GetGameObject().Find("fx_tutorial_zone")->ActiveSelf());

    lockstepview::EntityView* view = nullptr;
    EXPECT_TRUE(TutorialController::TryFindNPCView(Frame(), 901, view));
    EXPECT_EQ(view, ViewOf(shown));
    // The pointer still holds the view found above, so the null below shows that a failed search
    // clears it.
    EXPECT_FALSE(TutorialController::TryFindNPCView(Frame(), 902, view));
    EXPECT_EQ(view, nullptr);
}

TEST_F(Tutorial, ItemHintOverTheFirstSkillPointDuringMove) {
    engine::GameObject& eye = engine::GameObject::Create("MainCamera");
    // Camera::Main goes by this tag, and without a main camera there is no screen position for the
    // hint.
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<engine::Camera>();
    eye.GetTransform().SetPosition({0, 30, -10});
    eye.GetTransform().SetLocalEulerAngles({70, 0, 0});
    Sim::Frame& f = Frame();
    f.Add(f.Create(), Sim::TutorialData{});
    Sim::Item heal, point;
    heal.Type = Sim::ItemType::HealKit;
    point.Type = Sim::ItemType::PilotSkillPoint;
    // Placed before the skill point and elsewhere, so a hint that ignored the item type would end
    // up at the wrong spot.
    Place(heal, nullptr, -4, 0);
    const lockstep::EntityRef item = Place(point, nullptr, 3, 2);
    StartPlaying();
    engine::GameObject& hint = tutorial->ItemGuideText->GetGameObject();

    EXPECT_FALSE(hint.ActiveSelf());  // Ready
    // The hint follows the step in the frame, so it is changed there and no event is delivered.
    f.GetSingleton<Sim::TutorialData>()->TutorialStep = static_cast<std::int16_t>(Step::Move);
    Steps(1);
    ASSERT_TRUE(hint.ActiveSelf());
    // The simulation's plane is the ground of the scene: the item at (3, 2) appears at x 3, height
    // 0, z 2.
    const engine::Vector3 screen = camera.WorldToScreenPoint({3, 0, 2});
    EXPECT_NEAR(hint.GetTransform().Position().x, screen.x, 0.01);
    EXPECT_NEAR(hint.GetTransform().Position().y, screen.y, 0.01);

    f.Destroy(item);  // looted
    Steps(1);
    EXPECT_FALSE(hint.ActiveSelf());
    // A new item lies at the same place, so at ItemLoot it is the step and not a lack of items
    // that keeps the hint hidden.
    Place(point, nullptr, 3, 2);
    f.GetSingleton<Sim::TutorialData>()->TutorialStep = static_cast<std::int16_t>(Step::ItemLoot);
    Steps(1);
    EXPECT_FALSE(hint.ActiveSelf());
}

TEST_F(Tutorial, TheCopiedWorldUIRootHoldsTheDialogues) {
    engine::GameObject* copy = tutorial->CopiedWorldUIRoot();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, worldUIRoot);
    EXPECT_EQ(copy->Parent(), &input->GetGameObject());
    EXPECT_EQ(copy->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
    // Directly after the place the original has, but never beyond the last child: for an original
    // at 3 among 6 children that is 4, for one at 9 it is 5.
    EXPECT_EQ(copy->GetSiblingIndex(),
              std::min(worldUIRoot->GetSiblingIndex() + 1, static_cast<int>(input->GetTransform().ChildCount()) - 1));
    EXPECT_EQ(copy->ChildCount(), 0u);                          // the displays stay with the match
    // The copy is made of an object that carries ThreeDUIRoot, so this checks that it has not
    // taken over as the instance.
    EXPECT_EQ(ThreeDUIRoot::Instance(), worldUIRoot->GetComponent<ThreeDUIRoot>());  // still the match's root

    // A dialogue of 2 s: elastic pop-in over 0.6 s, shown until 1.4 s, faded out and gone by 1.8 s.
    engine::GameObject& target = engine::GameObject::Create("Target");
    SpeechBubbleDialogue* bubble = tutorial->ShowDialogue(target.GetTransform(), "Over here", 2);
    ASSERT_NE(bubble, nullptr);
    // The bubble destroys its own object at the end. The reference then turns false, where the
    // plain pointer could no longer be used.
    const engine::Ref<engine::GameObject> object(&bubble->GetGameObject());
    EXPECT_EQ(object->Parent(), copy);
    EXPECT_EQ(bubble->Text->GetText(), "Over here");
    auto scale = [&] { return object->GetTransform().LocalScale().x; };
    auto alpha = [&] { return object->GetComponent<engine::CanvasGroup>()->Alpha(); };
    EXPECT_FLOAT_EQ(scale(), 0);
    Frames(3, 1.0 / 30);  // 0.1 s of 0.6: an elastic-out curve is past 0.8 already (linear: 0.17)
    EXPECT_GT(scale(), 0.8f);
    // With the 3 frames before, 19 frames or 0.63 s have passed: the pop-in of 0.6 s is over and
    // the end values are set.
    Frames(16, 1.0 / 30);  // 0.63 s
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FLOAT_EQ(alpha(), 1);
    Frames(22, 1.0 / 30);  // 1.37 s
    EXPECT_FLOAT_EQ(alpha(), 1);
    // 47 frames in all: about 0.17 s into a fade of 0.4 s.
    Frames(6, 1.0 / 30);  // 1.57 s: fading
    EXPECT_LT(alpha(), 1);
    Frames(10, 1.0 / 30);  // 1.9 s
    EXPECT_FALSE(object);
}

TEST_F(Tutorial, AnnouncerKeepsTheTimeOfTheTextShown) {
    auto* announcer = AnnouncerTalk::Instance();
    ASSERT_NE(announcer, nullptr);
    announcer->SetTalk("hello", 2.0f);
    Frames(15, 1.0 / 30);
    announcer->SetTalk("hello", 9.0f);
    // Half a second has gone from the 2 s. Had the second call set the time, it would be 9 here.
    EXPECT_LT(*announcer->textTime, 2.0f);
    announcer->SetTalk("now", 0.0f);
    // A time of 0 does not hide the bubble inside SetTalk; the next update does, as the following
    // frame shows.
    EXPECT_TRUE(announcer->SpeechBubble->ActiveSelf());
    Frames(1, 1.0 / 30);
    EXPECT_FALSE(announcer->SpeechBubble->ActiveSelf());
}

}  // namespace
