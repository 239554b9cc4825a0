// The intro's timing and taps, the name entry's checks and replies, and the soft restart.
#include "client/Scene/Lifecycle/BootScenes.h"
#include "client/Scene/Lifecycle/PlaceholderScenes.h"
#include "client/Scene/Lifecycle/RejoinSceneController.h"
#include "client/Scene/Lifecycle/RestartSceneController.h"
#include "client/Scene/Lifecycle/SetNameSceneController.h"
#include "client/Scene/Lifecycle/tests/RoadFixture.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Filter/StringFilter.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesSystem.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Input.h"
#include "protocol/C2G/Profile.h"
#include "protocol/records/RecordAccess.h"
#include "tables/tests/TableLoad.h"

namespace {

using namespace std::chrono_literals;
using rk::tables::testing::LoadRows;
using roadtest::RoadFixture;

// The map scenes are the match views' (registered with them); tests stand one in.
void RegisterTutorialStandIn() {
    if (!engine::SceneRegistry::Global().Find("Scenes/Tutorial"))
        engine::RegisterScene("Scenes/Tutorial", [](engine::Scene) { engine::GameObject::Create("TutorialStandIn"); });
}

class IntroTest : public RoadFixture {
protected:
    IntroTest() { RegisterTutorialStandIn(); }
    // Looks only at the root objects of the active scene, so it finds nothing once another scene
    // has become active. The tests use the result unchecked and must call it while the intro is
    // still showing.
    IntroSceneController* Intro() {
        for (engine::GameObject* root : eng.Scenes().GetActiveScene().GetRootGameObjects())
            if (auto* intro = root->GetComponent<IntroSceneController>()) return intro;
        return nullptr;
    }
    // The press lasts one stepped frame and the release reaches the scene with the next step.
    void Tap() {
        eng.GetInput().PointerDown(0, {10, 10});
        eng.Step(1.0 / 60);
        eng.GetInput().PointerUp(0, {10, 10});
    }
};

TEST_F(IntroTest, ThreeUntappedPanelsTakeFifteenSecondsAndTwoMoreBeforeTheTutorial) {
    eng.Scenes().LoadScene("Intro");
    int frames = 0;
    // The comma expression counts each check of the condition and then yields the scene
    // comparison. Three panels of 5 s plus 2 s make 17 s, or 1020 frames; the limit of 1300 leaves
    // room for the upper bound below to fail with a real number.
    ASSERT_TRUE(RunUntil([&] { return ++frames, ActiveScene() == "Scenes/Tutorial"; }, 1300));
    // 17 s at 60 frames per second, plus the bridge's few frames.
    EXPECT_GE(frames, 17 * 60);
    EXPECT_LE(frames, 17 * 60 + 30);
}

TEST_F(IntroTest, ATapEndsAPanelOnlyAfterItsUnskippableTime) {
    eng.Scenes().LoadScene("Intro");
    for (int i = 0; i < 60; ++i) eng.Step(1.0 / 60);  // 1 s into panel 0
    Tap();
    for (int i = 0; i < 3; ++i) eng.Step(1.0 / 60);
    EXPECT_EQ(Intro()->Panel(), 0) << "a tap in the first 2 s does nothing";
    // With the earlier 64 frames this makes 134, about 2.2 s into the panel. That is past the 2 s
    // in which taps are ignored but well before the panel ends by itself at 5 s, so the change
    // below can only come from the tap.
    for (int i = 0; i < 70; ++i) eng.Step(1.0 / 60);  // past 2 s
    Tap();
    eng.Step(1.0 / 60);
    EXPECT_EQ(Intro()->Panel(), 1);
}

TEST_F(IntroTest, SkipGoesStraightToTheTutorial) {
    eng.Scenes().LoadScene("Intro");
    eng.Step(1.0 / 60);
    Intro()->SkipButton->onClick.Invoke();
    // 60 frames are 1 s, far less than the 17 s of the untapped intro, so only the skip can get
    // there in time.
    EXPECT_TRUE(RunUntilScene("Scenes/Tutorial", 60));
}

// ---- name entry -----------------------------------------------------------------------------------

class SetNameTest : public RoadFixture {
protected:
    SetNameTest() {
        // The patterns cover digits, capital and small Latin letters and the underscore. A space
        // matches none of them, which the refused names below rely on.
        LoadRows<RegexTable>({{1, "[\\u0030-\\u0039]", true, true}, {2, "[\\u0041-\\u005A]", true, true},
                              {3, "[\\u0061-\\u007A]", true, true}, {4, "\\u005F", true, true}});
        LoadRows<StringFilterTable>({{"darn"}});
        // The filter is reset after its rows are loaded and again in the destructor, so no test
        // works with another one's word list.
        StringFilter::Reset();
        UseScript("unnamed-step1");
        // Same id as the scripted kit's player. It is set before the tutorial step is written, so
        // the step is stored with this player id in place.
        Prefs::SetPlayerIdProvider([] { return std::int64_t{4242}; });
        Prefs::SetTutorialStep(1);
        eng.Scenes().LoadScene("CI");
        // A constructor cannot use the ASSERT macros, since they return from the function, so the
        // set-up checks are EXPECTs. Waiting for the form afterwards means a test can type at
        // once.
        EXPECT_TRUE(RunUntilScene("SetName"));
        controller_ = SetNameSceneController::Instance();
        EXPECT_NE(controller_, nullptr);
        EXPECT_TRUE(RunUntil([&] { return controller_->Form->ActiveSelf(); }));
    }
    ~SetNameTest() override { StringFilter::Reset(); }
    std::size_t ChangeNameRequests() const {
        std::size_t n = 0;
        for (const auto& f : server_.Frames()) n += f.msgType == MsgType::CtoG_ChangeNameReq ? 1 : 0;
        return n;
    }
    void Confirm(const std::string& name) {
        // Typing stops at the kind's limit; a pasted or set text is checked on confirmation.
        controller_->UsernameInputField->SetCharacterLimit(0);
        controller_->UsernameInputField->SetText(name);
        controller_->OnConfirm();
        // Gives a wrongly sent request time to reach the server; without these frames a count of
        // zero would prove nothing.
        for (int i = 0; i < 10; ++i) {
            eng.Step(1.0 / 60);
            std::this_thread::sleep_for(2ms);
        }
    }
    SetNameSceneController* controller_ = nullptr;
};

TEST_F(SetNameTest, SuggestsAFourDigitNameAndSendsNothingTheFiltersRefuse) {
    // The number is padded to four digits, so 7 becomes 0007. The name suggested on screen has
    // digits the test cannot foresee, so only its length of 12 and its prefix are checked.
    EXPECT_EQ(SetNameSceneController::SuggestedName(7), "Prisoner0007");
    const std::string suggested = controller_->UsernameInputField->GetText();
    ASSERT_EQ(suggested.size(), std::string("Prisoner0000").size()) << suggested;
    EXPECT_EQ(suggested.rfind("Prisoner", 0), 0u);
    // One name per rule: too short, 13 characters, a filtered word inside a longer name, and a
    // character outside the allowed set.
    for (const char* refused : {"A", "ThirteenChars", "Aridarn", "no space"}) {
        SCOPED_TRACE(refused);
        Confirm(refused);
        EXPECT_EQ(ChangeNameRequests(), 0u);
    }
}

TEST_F(SetNameTest, AnAcceptedNameIsTheServersChangedNameAndLeadsToTheLobby) {
    Confirm("Ari7");
    ASSERT_TRUE(RunUntil([&] { return ChangeNameRequests() == 1; }));
    ASSERT_TRUE(RunUntil([&] { return controller_->SpeechBubbles[1]->ActiveSelf(); }));
    // The typed name was Ari7. The underscore comes from the scripted reply, which shows that the
    // client stores the server's version and not its own input.
    EXPECT_EQ(SessionData::Instance()->Basic->Name, "Ari_7");
    EXPECT_EQ(controller_->UsernameText->GetText(), "Welcome, Ari_7!");
    EXPECT_TRUE(RunUntilScene("Lobby", 400));
}

TEST_F(SetNameTest, ARefusedOrUnansweredChangeRestartsTheClient) {
    // The server stays silent: the request times out (1100) after 10 s of the unscaled clock.
    server_.ClearReply(MsgType::CtoG_ChangeNameReq);
    Confirm("Ari7");
    ASSERT_TRUE(RunUntil([&] { return ChangeNameRequests() == 1; }));
    // Up to 660 frames, 11 s of game time, carry the clock past the 10 s time-out. No real-time
    // pause is needed, because no reply is awaited; the loop ends as soon as the popup appears.
    for (int i = 0; i < 11 * 60 && CommonPopups().empty(); ++i) eng.Step(1.0 / 60);
    ASSERT_EQ(CommonPopups().size(), 1u);
    EXPECT_EQ(CommonPopups()[0], "Error / The name was not accepted.");
    TopCommonPopup()->OneConfirmButton->onClick.Invoke();
    // Both scenes are awaited in order, so the test fails if the client skips the restart scene or
    // stops in it.
    EXPECT_TRUE(RunUntilScene("Restart"));
    EXPECT_TRUE(RunUntilScene("CI"));
}

// ---- without a game server ------------------------------------------------------------------------

class OfflineTest : public RoadFixture {};

// An offline tutorial's end: the name entry cannot send a name, says so and goes on to the
// lobby, whose "Find match" starts no search (and whose state line says why).
TEST_F(OfflineTest, TheNameEntrySaysSoAndTheLobbyStartsNoSearch) {
    ASSERT_TRUE(NoGameServerSet());
    eng.Scenes().LoadScene("SetName");
    ASSERT_TRUE(RunUntil([&] {
        // The controller does not exist until the scene has loaded, so the null check has to come
        // before the bubble is read.
        SetNameSceneController* c = SetNameSceneController::Instance();
        return c != nullptr && c->SpeechBubbles[1]->ActiveSelf();
    }));
    SetNameSceneController* name = SetNameSceneController::Instance();
    EXPECT_EQ(name->UsernameText->GetText(), "No server: no name.");
    EXPECT_FALSE(name->Form->ActiveSelf());
    ASSERT_TRUE(RunUntilScene("Lobby", 400));
    LobbyPlaceholderController* lobby = LobbyPlaceholderController::Instance();
    ASSERT_NE(lobby, nullptr);
    // Pressed twice, so a first press that left the manager in a searching state would also be
    // noticed by the second.
    for (int press = 0; press < 2; ++press) {
        lobby->FindMatchButton->onClick.Invoke();
        eng.Step(1.0 / 60);
        EXPECT_EQ(MatchManager::Instance()->State(), MatchManager::StateType::None) << press;
    }
    EXPECT_EQ(lobby->StateText->GetText(), "No server: no match.");
    for (const auto& f : server_.Frames()) EXPECT_NE(f.msgType, MsgType::CtoG_StartMatchmakingReq);
}

// ---- soft restart ---------------------------------------------------------------------------------

class RestartTest : public RoadFixture {};

TEST_F(RestartTest, NewManagersThePoolKeptAndAPendingRequestNeverResumes) {
    UseScript("named-account");
    eng.Scenes().LoadScene("CI");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    NetworkManager* oldNet = NetworkManager::Instance();
    // Weak references turn false once their object is destroyed, so they can be tested after the
    // restart, when a raw pointer would dangle.
    const engine::Ref<NetworkManager> oldNetRef(oldNet);
    engine::GameObject* pool = InstancePool::PoolRoot();
    ASSERT_NE(pool, nullptr);
    const engine::Ref<engine::GameObject> poolRef(pool);

    // A request whose reply never comes: its continuation must not run after the restart.
    bool resumed = false;
    // The manager and the flag are passed as parameters because a coroutine copies those into its
    // own frame, while captures would stay behind in the lambda object.
    auto pending = [](NetworkManager* net, bool* flag) -> tasks::Task<void> {
        C2G::ChangeNameReq req;
        (void)co_await net->SendAndReceive<C2G::ChangeNameRes>(req);
        *flag = true;
    };
    server_.ClearReply(MsgType::CtoG_ChangeNameReq);
    // The reply is removed first, so the request is certain to be still waiting when the restart
    // begins.
    pending(oldNet, &resumed).Forget();
    eng.Step(1.0 / 60);

    Utilities::System::RestartApplication();
    ASSERT_TRUE(RunUntilScene("Restart"));
    ASSERT_TRUE(RunUntilScene("CI"));
    EXPECT_FALSE(oldNetRef) << "the old network manager is gone";
    EXPECT_TRUE(poolRef) << "the instance pool survives";
    ASSERT_TRUE(RunUntilScene("Lobby"));
    EXPECT_NE(NetworkManager::Instance(), nullptr);
    // Half a second of further frames gives a stray continuation the chance to run before the flag
    // is checked.
    for (int i = 0; i < 30; ++i) eng.Step(1.0 / 60);
    EXPECT_FALSE(resumed);
    // One connection for the login before the restart and one for the login after it.
    EXPECT_EQ(server_.Connections(), 2);
}

}  // namespace

// ---- rejoin ---------------------------------------------------------------------------------------

class RejoinTest : public RoadFixture {
protected:
    RejoinTest() {
        MapTableRow map;
        map.ID = 2;
        map.SceneName = "Tutorial";
        LoadRows<MapTable>({map});
        RegisterTutorialStandIn();
        UseScript("named-account");
        eng.Scenes().LoadScene("CI");
        EXPECT_TRUE(RunUntilScene("Lobby"));
        C2G::CompleteMatchmakingSig push;
        CompletedMatchInfo& info = rk::proto::EnsurePresent(push.completedMatchmakingInfo);
        info.matchID = "m-rejoin";
        info.mapTid = 2;
        MatchManager::Instance()->SetMatchInformation(push);
        eng.Scenes().LoadScene("Rejoin");
        eng.Step(1.0 / 60);
    }
};

TEST_F(RejoinTest, RestoredRoomOfAnEndedMatchShowsTheResult) {
    C2G::EndGameRoomSig result;
    result.matchID = "m-rejoin";
    // The end of the match, with the same match id, arrives before the connection is restored. The
    // restored event must then lead to the result and leave the map scene unloaded.
    MatchManager::Instance()->OnEndGameRoomSig(result);
    RejoinEvents::OnTarvelConnectionRestored.Invoke();
    ASSERT_TRUE(RunUntil([&] { return eng.Scenes().GetSceneByName("Result").IsLoaded(); }, 120));
    EXPECT_FALSE(eng.Scenes().GetSceneByName("Scenes/Tutorial").IsLoaded()) << "the map scene is not loaded";
    EXPECT_EQ(MatchManager::Instance()->State(), MatchManager::StateType::None);
    // The rejoin scene may still be there when the result has loaded, so its unloading is awaited
    // separately.
    EXPECT_TRUE(RunUntil([&] { return !eng.Scenes().GetSceneByName("Rejoin").IsLoaded(); }, 60));
}

TEST_F(RejoinTest, FailedRestorationOffersTheLobby) {
    // The session manager's own outcome reaches the scene.
    SessionManager::Instance()->OnTarvelConnectionRestorationFailed.Invoke();
    // No frame is stepped after the event, so the popup has to open during the call itself.
    ASSERT_EQ(CommonPopups().size(), 1u);
    TopCommonPopup()->OneConfirmButton->onClick.Invoke();
    // The match must be forgotten as soon as the button is pressed, before the lobby loads.
    EXPECT_FALSE(MatchManager::Instance()->MatchID);
    EXPECT_TRUE(RunUntilScene("Lobby", 120));
}
