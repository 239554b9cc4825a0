// The start-up road from the boot scene: what each account and each failing step leads to.
#include <algorithm>
#include <ostream>

#include "client/Scene/Lifecycle/tests/RoadFixture.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Managers/AdManager.h"
#include "client/System/Managers/AudioOutputHandler.h"
#include "client/System/Managers/BuildSettings.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "protocol/C2G/Login.h"
#include "sim/model/CodeVersion.h"
#include "tests/support/FakeHttpServer.h"

namespace {

using namespace std::chrono_literals;
using roadtest::RoadFixture;

// Builds the text that CommonPopups() is compared with: title, " / ", message, then the step code.
// The code is appended as it is, so callers pass it with its leading space, as in " (CF)".
std::string StepCodePopup(const char* code) {
    return Strings::Get("Error_Popup_Title") + " / " + Strings::Get("Error_ServerConnectFail_2") + code;
}

// ---- accounts -------------------------------------------------------------------------------------

struct AccountCase {
    // Name of the server script handed to UseScript; the running-match check below also compares
    // it.
    const char* script;
    // Written to Prefs before the boot scene loads, so the road finds it already stored.
    int tutorialStep;
    const char* scene;
};
// GoogleTest prints parameters through this operator, so a failing case reads like
// "unnamed-step1/step1" and not as a dump of bytes.
std::ostream& operator<<(std::ostream& os, const AccountCase& c) { return os << c.script << "/step" << c.tutorialStep; }

class AccountRoadTest : public RoadFixture, public ::testing::WithParamInterface<AccountCase> {};

// Boots from "CI" with a prepared account and waits for the scene where its road should end. A
// popup on the way fails the case even when the scene is right.
TEST_P(AccountRoadTest, LeadsToItsFirstScene) {
    const AccountCase& c = GetParam();
    UseScript(c.script);
    // The step is stored per account: under the kit player's id.
    Prefs::SetPlayerIdProvider([] { return std::int64_t{4242}; });
    // Has to follow the provider line: the step is filed under the player id, so writing it
    // earlier would not file it under 4242.
    Prefs::SetTutorialStep(c.tutorialStep);
    eng.Scenes().LoadScene("CI");
    ASSERT_TRUE(RunUntilScene(c.scene)) << "ended in " << ActiveScene();
    EXPECT_TRUE(CommonPopups().empty());
    // A running match leads to the Lobby just like a plain named account, so the scene alone
    // cannot tell them apart; the held match id does. value_or turns a missing id into "", which
    // fails the comparison cleanly.
    if (std::string(c.script) == "running-match") {
        EXPECT_EQ(MatchManager::Instance()->MatchID.value_or(""), "m-running-1");
    }
}

// The named account appears with steps 0 and 3 to show that its stored step does not change the
// target. For the unnamed accounts the step decides: 0 opens Intro, 1 opens SetName.
INSTANTIATE_TEST_SUITE_P(Accounts, AccountRoadTest,
                         ::testing::Values(AccountCase{"named-account", 0, "Lobby"}, AccountCase{"running-match", 0, "Lobby"},
                                           AccountCase{"named-account", 3, "Lobby"}, AccountCase{"unnamed-step0", 0, "Intro"},
                                           AccountCase{"unnamed-step1", 1, "SetName"}));

// ---- the named account's road in detail ------------------------------------------------------------

class StartupRoadTest : public RoadFixture {};

// Checks two records after one complete run: the order of the platform kit's calls, and the
// content of the first frame the game server received.
TEST_F(StartupRoadTest, NamedAccountWalksTheStepsInOrderAndLogsInWithTheBuildsVersions) {
    UseScript("named-account");
    eng.Scenes().LoadScene("CI");
    ASSERT_TRUE(RunUntilScene("Lobby"));

    std::vector<std::string> calls;
    for (const auto& call : kit_->Calls()) calls.push_back(call.name);
    auto at = calls.begin();
    // Looks for an ordered subsequence, not an exact list. Each search starts behind the previous
    // hit, so SetupAuthentication, some other call, CheckMaintenance passes, while
    // CheckMaintenance found only before SetupAuthentication fails.
    for (const char* wanted : {"SetupAuthentication", "CheckMaintenance", "SignInAutomatically", "RequestNotificationPermission"}) {
        at = std::find(at, calls.end(), wanted);
        ASSERT_NE(at, calls.end()) << wanted << " missing or out of order";
        // Steps past the hit so that one recorded call cannot serve for two wanted names. The
        // assertion above guarantees that the iterator is not at the end here.
        ++at;
    }
    const auto frames = server_.Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].msgType, MsgType::CtoG_LoginReq) << "the login is the first message on the connection";
    // The decoded message must stay in this variable, because login below is a reference into it.
    // The reference cast throws if the message has another type, which also fails the test.
    auto decoded = frames[0].Decode();
    ASSERT_NE(decoded, nullptr);
    const auto& login = dynamic_cast<const C2G::LoginReq&>(*decoded);
    EXPECT_EQ(login.accessToken.value_or(""), "kit-token");
    EXPECT_EQ(login.DID.value_or(""), "device-1");
    EXPECT_EQ(login.PelkPlayerID, 4242);
    // An absent email and an empty one both pass here, whereas an absent value fails the
    // comparisons with non-empty text.
    EXPECT_EQ(login.email.value_or(""), "");
    // Compared with the simulation's own function, so this line follows a new code version by
    // itself. The table and protocol versions below are literals and must be edited when the
    // client sends others.
    EXPECT_EQ(login.oskamirCodeVersion.value_or(""), std::string(Sim::CodeVersion()));
    EXPECT_EQ(login.tableVersion.value_or(""), "1.0.3533");
    EXPECT_EQ(login.protocolVersion.value_or(""), "992");
    EXPECT_EQ(login.PlatformType, EPlatformType::Google);
    EXPECT_EQ(login.AppVersion.value_or(""), "1.0.0");
    EXPECT_EQ(login.LoginPlatformType, ELoginPlatformType::Token);
}

// Looks only once the Lobby is active, so the three objects must still exist after the scene
// changes, whichever step made them.
TEST_F(StartupRoadTest, StartUpMakesTheAdsManagerAndTheSystemHelpers) {
    UseScript("named-account");
    eng.Scenes().LoadScene("CI");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    EXPECT_TRUE(AdManager::Exists());
    EXPECT_TRUE(AOSManager::Exists());
    EXPECT_TRUE(DebugHelper::Exists());
}

// The road with a login snapshot whose presence part is `presence` (JSON members after the name):
// whether the party's details were asked for once the lobby was reached.
class PartyLoginTest : public RoadFixture, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(PartyLoginTest, AsksForThePartysDetailsOnlyWithATeamCode) {
    const auto& [presence, asks] = GetParam();
    // The player object is left open after the name so that the parameter can add members; it must
    // therefore be empty or begin with a comma. The three braces after it close playerInfo, body
    // and the reply. With "" the player is just {"playerUID": 7001, "name": "Ari"}.
    const std::string script = std::string(R"({"replies": {
        "C2G.LoginReq": [{"message": "C2G.LoginRes", "body": {"token": "t", "playerInfo": {"playerUID": 7001, "name": "Ari")") +
                               presence + R"(}}}],
        "C2G.HeartBeatReq": [{"message": "C2G.HeartBeatRes"}],
        "C2G.GetPlayerTeamInfoReq": [{"message": "C2G.GetPlayerTeamInfoRes"}]}})";
    rk::testing::InstallScript(server_, rk::testing::GameScript::Parse(script));
    eng.Scenes().LoadScene("CI");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    // Gives the lobby ten more frames to send the request. The cases that expect none have no
    // event to wait for, so they depend on this pause.
    for (int i = 0; i < 10; ++i) eng.Step(1.0 / 60);
    const auto frames = server_.Frames();
    // Comparing with asks tests both directions: the request must be there with a team code and
    // must be absent without one.
    EXPECT_EQ(std::any_of(frames.begin(), frames.end(), [](const auto& f) { return f.msgType == MsgType::CtoG_GetPlayerTeamInfoReq; }),
              asks);
}

// An empty TeamCode and a missing presenceData are separate cases, since both have to count as
// having no party.
INSTANTIATE_TEST_SUITE_P(Presence, PartyLoginTest,
                         ::testing::Values(std::pair{R"(, "presenceData": {"TeamCode": "T-9"})", true},
                                           std::pair{R"(, "presenceData": {"TeamCode": ""})", false}, std::pair{"", false}));

// A refused login restarts the game on confirm, unlike the step failures further down, whose
// confirm quits it.
TEST_F(StartupRoadTest, RefusedLoginShowsTheCodesNameAndRestartsOnConfirm) {
    UseScript("login-163");
    eng.Scenes().LoadScene("CI");
    ASSERT_TRUE(RunUntil([&] { return !CommonPopups().empty(); }));
    // Spelled out instead of built with StepCodePopup, so this line also depends on the wording of
    // the strings.
    EXPECT_EQ(CommonPopups()[0], "Error / Network error ContentErrorReconnectionSessionExpired");
    // The road still asks for push permission and waits, but changes no scene.
    ASSERT_TRUE(RunUntil([&] { return TitleSceneController::Instance()->Step() == 12; }));
    // Half a second of game time, 30 frames of 1/60 s, in which an unwanted scene change would
    // show up.
    for (int i = 0; i < 30; ++i) eng.Step(1.0 / 60);
    EXPECT_EQ(ActiveScene(), "Title");
    EXPECT_EQ(kit_->CountOf("RequestNotificationPermission"), 1u);
    TopCommonPopup()->OneConfirmButton->onClick.Invoke();
    // The two waits are in order: the confirm must first open Restart, and that scene must then
    // lead back to the boot scene.
    ASSERT_TRUE(RunUntilScene("Restart"));
    ASSERT_TRUE(RunUntilScene("CI"));
}

TEST_F(StartupRoadTest, ClosedPortFailsTheConnectionStepAfterItsTimeLimit) {
    UseScript("named-account");
    std::uint16_t closed = 0;
    {
        // Creating a server yields a real port number, and the inner scope destroys it again
        // before the road starts. The number stays usable as an address with no game server behind
        // it.
        rk::testing::FakeGameServer gone;
        closed = gone.Port();
    }
    TitleSceneController::FixedServerURL = "127.0.0.1:" + std::to_string(closed);
    eng.Scenes().LoadScene("CI");
    // Waits for the connection step before starting the clock, so the time spent on earlier steps
    // is not counted. The null check covers frames in which the controller does not exist yet.
    ASSERT_TRUE(RunUntil([&] { return TitleSceneController::Instance() != nullptr && TitleSceneController::Instance()->Step() == 8; }));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return !CommonPopups().empty(); }, 20000));
    // Only a lower bound: a closed local port can refuse at once, yet the popup must not come
    // before about three seconds. There is no tight upper bound, so a slow machine does not fail
    // the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2900ms);
    EXPECT_EQ(CommonPopups()[0], StepCodePopup(" (CF)"));
}

TEST_F(StartupRoadTest, MusicOffStartsTheTitleWithTheMusicMixerSilent) {
    // Set before the boot scene loads, because the test is about the level the title starts with,
    // not about a later switch.
    GameSettings::BGMEnabled().Set(false);
    UseScript("named-account");
    eng.Scenes().LoadScene("CI");
    ASSERT_TRUE(RunUntilScene("Title"));
    eng.Step(1.0 / 60);
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    // Music must be at -80 dB while the other three keep their own levels, which proves that the
    // setting does not mute everything. Both effect mixers use the parameter name SfxVolume, so
    // only the mixer object tells their rows apart.
    const struct {
        std::shared_ptr<engine::AudioMixer> mixer;
        const char* parameter;
        float level;
    } levels[] = {{sound->MusicMixer, "BGMVolume", -80.0f},
                  {sound->Sfx2DMixer, "SfxVolume", 1.8f},
                  {sound->Sfx3DMixer, "SfxVolume", 2.8f},
                  {sound->VoiceMixer, "VoiceVolume", -6.0f}};
    for (const auto& l : levels) {
        float db = 0;
        // The mixer pointer is tested first, so a missing mixer gives a failed assertion and not a
        // null access.
        ASSERT_TRUE(l.mixer && l.mixer->GetFloat(l.parameter, db)) << l.parameter;
        EXPECT_FLOAT_EQ(db, l.level) << l.parameter;
    }
}

// ---- failing steps --------------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    // Runs after UseScript and before the boot scene loads, so it can replace what the script set
    // up while the road has not read it yet.
    std::function<void(RoadFixture&, rk::testing::FakeHttpServer&)> arrange;
    const char* code;  // the step code, or null: logged, no popup
};
std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

class FailingStepTest : public RoadFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Lives as long as the test, which matters because ContentHost may point at it for the whole
    // run.
    rk::testing::FakeHttpServer http_;
};

// The documents from the HTTP server instead of the local folder.
void OverHttp(RoadFixture&, rk::testing::FakeHttpServer& http) {
    // Both assignments are needed: while Local is set, the documents come from the folder and the
    // replies prepared on the HTTP server would have no effect.
    TitleSceneController::Local.reset();
    BuildSettings::ContentHost = http.Url("");
}

TEST_P(FailingStepTest, ShowsItsStepCodeOrLogsWithoutPopup) {
    const FailureCase& c = GetParam();
    UseScript("named-account");
    c.arrange(*this, http_);
    eng.Scenes().LoadScene("CI");
    // The case's code selects the outcome. With a code, a popup appears in Title and its confirm
    // quits; without one, the road just stops with no popup.
    if (c.code != nullptr) {
        ASSERT_TRUE(RunUntil([&] { return !CommonPopups().empty(); })) << "step " << TitleSceneController::Instance()->Step();
        EXPECT_EQ(CommonPopups()[0], StepCodePopup(c.code));
        // The confirm quits the application; no other scene opens meanwhile.
        EXPECT_EQ(ActiveScene(), "Title");
        TopCommonPopup()->OneConfirmButton->onClick.Invoke();
        eng.Step(1.0 / 60);
        EXPECT_TRUE(eng.QuitRequested());
    } else {
        // Waits until the road has reached step 6, then runs 120 frames, two seconds of game time,
        // so that a late popup, scene change or connection would be noticed.
        ASSERT_TRUE(RunUntil([&] { return TitleSceneController::Instance() != nullptr && TitleSceneController::Instance()->Step() >= 6; }));
        for (int i = 0; i < 120; ++i) eng.Step(1.0 / 60);
        EXPECT_TRUE(CommonPopups().empty());
        EXPECT_EQ(ActiveScene(), "Title");
        EXPECT_EQ(server_.Connections(), 0) << "the road ended before the connection";
    }
}

// Different faults may share one code. " (VI)" covers a failed download as well as an empty
// version list; " (SU)" covers a missing colon, port 70000, which exceeds 65535, and 0x50, which
// would be a valid 80 if hexadecimal were accepted.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStepTest,
    ::testing::Values(
        FailureCase{"VersionDocument404",
                    [](RoadFixture& f, rk::testing::FakeHttpServer& http) {
                        OverHttp(f, http);
                        http.SetStatus("/versioninfo/versioninfo.json", 404);
                    },
                    " (VI)"},
        FailureCase{"NoVersionsForThePlatform",
                    [](RoadFixture& f, rk::testing::FakeHttpServer& http) {
                        OverHttp(f, http);
                        // The document is well formed and has the platform's entry; only the list
                        // of versions in it is empty.
                        http.Serve("/versioninfo/versioninfo.json", R"({"Infos":[{"OS":"Android","Versions":[]}]})");
                    },
                    " (VI)"},
        FailureCase{"MaintenanceFailed",
                    [](RoadFixture& f, rk::testing::FakeHttpServer&) { f.kit_->Script("CheckMaintenance", pelk::Result::Failure(-1)); },
                    " (MR)"},
        FailureCase{"AddressWithoutColon", [](RoadFixture&, rk::testing::FakeHttpServer&) { TitleSceneController::FixedServerURL = "127.0.0.1"; },
                    " (SU)"},
        FailureCase{"PortOutOfRange",
                    [](RoadFixture&, rk::testing::FakeHttpServer&) { TitleSceneController::FixedServerURL = "127.0.0.1:70000"; },
                    " (SU)"},
        FailureCase{"PortNotDecimal",
                    [](RoadFixture&, rk::testing::FakeHttpServer&) { TitleSceneController::FixedServerURL = "127.0.0.1:0x50"; },
                    " (SU)"},
        FailureCase{"EmptyAddressDocument",
                    [](RoadFixture& f, rk::testing::FakeHttpServer& http) {
                        OverHttp(f, http);
                        // Without a fixed address the road has to follow the version document to
                        // /server.json, where the name is empty. The link is assembled at run time
                        // because it contains the test server's own URL.
                        TitleSceneController::FixedServerURL.reset();
                        http.Serve("/versioninfo/versioninfo.json",
                                   R"({"Infos":[{"OS":"Android","Versions":[{"Version":"1.0.0","Server":")" +
                                       http.Url("/server.json") + R"("}]}]})");
                        http.Serve("/server.json", R"({"Public_dns":""})");
                    },
                    " (SU)"},
        FailureCase{"UnreadableTable",
                    [](RoadFixture& f, rk::testing::FakeHttpServer&) {
                        // Puts plain text in place of the language table, so reading it fails
                        // before any connection is made.
                        f.content_->AddText("Table/Language.bytes", "not a table");
                    },
                    nullptr}));

}  // namespace
