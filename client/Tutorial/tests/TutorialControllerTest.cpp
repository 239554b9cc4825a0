// The tutorial's staging on the match hub with the HUD canvas: the steps 0-5 by delivered step
// events, groups at alpha 0 blocking their controls, the end sequence (step stored after 1 s,
// the popup closing after 5 s of real time, "SetName", the analytics) and the skip.
#include <gtest/gtest.h>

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
#include "platform/engine/Device.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/pelk/ScriptedKit.h"
#include "sim/model/Events.h"

namespace {

using Step = Sim::TutorialStep;

class Tutorial : public hubtest::HubFixture {
protected:
    Tutorial() {
        static const bool registered = [] {
            RegisterGameUI();
            RegisterSound();
            RegisterPopup();
            RegisterSceneBridge();
            RegisterTutorialPresentation();
            engine::RegisterScene("SetName", [](engine::Scene) { engine::GameObject::Create("SetNameStandIn"); });
            return true;
        }();
        (void)registered;
        kit = std::make_shared<pelk::ScriptedKit>();
        PelkManager::UseKit(kit);
        eng.GetDevice().SetScreen(1280, 720, 96);
        hud = &engine::Instantiate(*eng.GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath));
        input = hud->GetComponentInChildren<LocalInput>(true);
        tutorial = BuildTutorialHud(*hud);
        Steps(1);
    }
    ~Tutorial() override { PelkManager::UseKit(nullptr); }

    void StepTo(Step step) {
        Sim::EventTutorialStepChangedEvent e;
        e.Step = step;
        Deliver(e);
        Steps(1);
    }
    static float Alpha(const std::vector<engine::Ref<engine::CanvasGroup>>& groups) { return groups.empty() ? -1 : groups[0]->Alpha(); }
    std::string ActiveScene() { return eng.Scenes().GetActiveScene().Name(); }

    std::shared_ptr<pelk::ScriptedKit> kit;
    engine::GameObject* hud = nullptr;
    LocalInput* input = nullptr;
    TutorialController* tutorial = nullptr;
};

TEST_F(Tutorial, GroupsStartHiddenAndBlocked) {
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(Alpha(tutorial->MoveGroups()), 0);
    EXPECT_FALSE(input->MoveThumbstick->Enabled());
    EXPECT_FALSE(input->PilotSkill1_Thumbstick->Enabled());
    EXPECT_FALSE(input->Skill1LevelUpButton->Interactable());
    ASSERT_NE(tutorial->HealKitGroup(), nullptr);
    EXPECT_EQ(tutorial->HealKitGroup()->Alpha(), 0);
}

TEST_F(Tutorial, StepsStageTheControls) {
    StepTo(Step::Ready);
    StepTo(Step::Move);
    EXPECT_TRUE(input->MoveThumbstick->Enabled());
    EXPECT_EQ(tutorial->IndicatorOf(Step::Move)->State, TutorialController::StepState::InProgress);
    EXPECT_TRUE(tutorial->DimmedBackground->GetGameObject().ActiveSelf());
    EXPECT_TRUE(tutorial->FingerOf(TutorialController::Finger::FingerType::Move)->Image->GetGameObject().ActiveSelf());
    Steps(31);
    EXPECT_FLOAT_EQ(Alpha(tutorial->MoveGroups()), 1);
    EXPECT_FALSE(input->PilotSkill1_Thumbstick->Enabled());

    StepTo(Step::ItemLoot);
    EXPECT_EQ(tutorial->IndicatorOf(Step::Move)->State, TutorialController::StepState::Done);
    EXPECT_FALSE(tutorial->DimmedBackground->GetGameObject().ActiveSelf());
    EXPECT_FALSE(tutorial->ArrowObject->ActiveSelf());

    StepTo(Step::PowerUp);
    EXPECT_TRUE(input->Skill1LevelUpButton->Interactable());
    EXPECT_FALSE(input->PilotSkill1_Thumbstick->Enabled());  // shown but blocked again
    EXPECT_EQ(tutorial->DimmedBackground->LocalScale().x, 1);

    StepTo(Step::KillMobNPC);
    Steps(4);  // the staging waits 0.1 s
    EXPECT_TRUE(input->PilotSkill1_Thumbstick->Enabled());
    EXPECT_TRUE(input->RobotSkill1_Thumbstick->Enabled());
    EXPECT_FALSE(input->MoveThumbstick->IsDraggable());
    EXPECT_FALSE(input->PilotSkill1_Thumbstick->IsDraggable());
    // The heal-kit control stays hidden through the tutorial.
    EXPECT_EQ(tutorial->HealKitGroup()->Alpha(), 0);
    EXPECT_FALSE(input->HealKitButton->GetGameObject().GetComponentInChildren<engine::Button>(true)->Interactable());

    // A step outside 0-5 stages nothing.
    StepTo(static_cast<Step>(9));
    EXPECT_FALSE(tutorial->EndSequenceStarted());
}

TEST_F(Tutorial, EndStoresTheStepShowsThePopupAndMovesOn) {
    StepTo(Step::End);
    EXPECT_TRUE(tutorial->EndSequenceStarted());
    Frames(27, 1.0 / 30);
    EXPECT_EQ(Prefs::GetTutorialStep(), 0);
    Frames(5, 1.0 / 30);
    EXPECT_EQ(Prefs::GetTutorialStep(), 1);
    ASSERT_FALSE(PopupManager::Instance()->ActivePopups().empty());
    // The popup counts real time: it closes after 5 s even while the game is paused.
    auto* popup = dynamic_cast<TutorialCompletePopup*>(PopupManager::Instance()->ActivePopups().back().Popup.Get());
    ASSERT_NE(popup, nullptr);
    eng.SetTimeScale(0);
    const float before = popup->timeout;
    Frames(160, 1.0 / 30);
    EXPECT_TRUE(popup->Result().has_value()) << before << " -> " << popup->timeout;
    eng.SetTimeScale(1);
    for (int i = 0; i < 60 && ActiveScene() != "SetName"; ++i) Frames(1, 1.0 / 30);
    EXPECT_EQ(ActiveScene(), "SetName");
    EXPECT_EQ(kit->CountOf("SendEvent"), 2u);
    EXPECT_EQ(kit->CountOf("SendAnalyticsLog"), 1u);
    const auto log = std::find_if(kit->Calls().begin(), kit->Calls().end(), [](const auto& c) { return c.name == "SendAnalyticsLog"; });
    EXPECT_NE(log->detail.find("tutorial_complete"), std::string::npos);
}

TEST_F(Tutorial, SkipStoresTheFlagAndSendsNothing) {
    StepTo(Step::Move);
    tutorial->OnClickSkipButton();
    for (int i = 0; i < 30 && ActiveScene() != "SetName"; ++i) Steps(1);
    EXPECT_EQ(ActiveScene(), "SetName");
    EXPECT_EQ(Prefs::GetTutorialStep(), 1);
    EXPECT_EQ(kit->CountOf("SendEvent"), 0u);
    EXPECT_EQ(kit->CountOf("SendAnalyticsLog"), 0u);
}

TEST_F(Tutorial, AnnouncerKeepsTheTimeOfTheTextShown) {
    auto* announcer = AnnouncerTalk::Instance();
    ASSERT_NE(announcer, nullptr);
    announcer->SetTalk("hello", 2.0f);
    Frames(15, 1.0 / 30);
    announcer->SetTalk("hello", 9.0f);
    EXPECT_LT(*announcer->textTime, 2.0f);
    announcer->SetTalk("now", 0.0f);
    EXPECT_TRUE(announcer->SpeechBubble->ActiveSelf());
    Frames(1, 1.0 / 30);
    EXPECT_FALSE(announcer->SpeechBubble->ActiveSelf());
}

}  // namespace
