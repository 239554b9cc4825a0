// One headless walk over the real far sides: the version and server-address documents and the
// content update from a local HTTP server, sign-in through the scripted publisher kit, the login
// and the heartbeat on the fake game server, matchmaking answered by its completing push, and
// the match's room joined on a room relay over TCP.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "client/Scene/TitleSceneController.h"
#include "client/System/Managers/AddressableUpdater.h"
#include "client/System/Managers/BuildSettings.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/System/Managers/VersionInfo.h"
#include "client/User/BasicStructure.h"
#include "platform/content/BundleArchive.h"
#include "platform/content/Catalogue.h"
#include "platform/http/Sha256.h"
#include "platform/pelk/ScriptedKit.h"
#include "platform/room/RoomRelay.h"
#include "platform/room/TokenVerifier.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/records/RecordAccess.h"
#include "client/User/tests/UserFixture.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/FakeHttpServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rk::testing::FakeGameServer;

void WriteFile(const fs::path& p, std::string_view data) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be served straight away.
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Much of the client's state here is static: hosts, store, clock, kit and funnel sink. The
// constructor points it at this fixture's local servers, and the destructor undoes what would
// otherwise refer to a fixture that no longer exists.
class SessionRoad : public usertest::UserFixture {
protected:
    SessionRoad() {
        C2G::LinkCatalogue();
        // A random suffix keeps runs in parallel, or the remains of an aborted one, out of each
        // other's folders.
        root = fs::temp_directory_path() / ("rk_road_" + std::to_string(std::random_device{}()));
        VersionInfo::Reset();
        AddressableUpdater::SetStore(nullptr);
        BuildSettings::ContentHost = http.Url("");
        BuildSettings::BundleRoot = http.Url("/bundle/");
        // Captures this, so the destructor has to clear it.
        TitleSceneController::UserEntryFunnelSink = [this](std::string_view code) { funnels.emplace_back(code); };
        eng.GetDevice().SetAppVersion("1.2.0");
        eng.GetDevice().SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        kit->player.playerId = 31;
        PelkManager::UseKit(kit);
        // Heartbeat time now moves only when the test calls Advance, whatever the engine steps.
        SessionManager::UseClock(clock);
        // The room's name has to equal the match id that ScriptGameServer pushes, since the client
        // joins the room of that name.
        relay.OpenRoom("match-7", 0);
        std::string error;
        EXPECT_TRUE(relay.Start(&error)) << error;
        BuildSettings::RoomRelayHost = "127.0.0.1";
        // Read after Start, once the relay is listening.
        BuildSettings::RoomRelayPort = relay.Port();
        TarvelManager::Settings() = TarvelManager::AppSettings{};
        TarvelManager::SetClientFactory(nullptr);
    }
    ~SessionRoad() override {
        // Asks Exists first, so tear-down leaves alone a manager the test never used. The client
        // shuts down before the relay it is joined to stops.
        if (TarvelManager::Exists()) TarvelManager::Instance()->Shutdown();
        // The subscribed lambda refers to a local of the test body, which has ended by now, so the
        // event must not reach it again.
        for (rk::EventToken token : successTokens) MatchManager::OnMatchmakingSuccess.Unsubscribe(token);
        AddressableUpdater::SetStore(nullptr);
        VersionInfo::Reset();
        TitleSceneController::UserEntryFunnelSink = nullptr;
        PelkManager::UseKit(nullptr);
        SessionManager::UseClock(nullptr);
        relay.Stop();
        fs::remove_all(root);
    }

    // Steps frames of 1/60 s with a short real pause (sockets, HTTP and relay threads) until
    // the condition holds.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
        // The condition is tested before each frame and once more after the last. The default of
        // 3000 frames is 50 s of engine time but can pass in little more than 3 s of real time.
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            eng.Step(1.0 / 60);
            std::this_thread::sleep_for(1ms);
        }
        return condition();
    }
    template <typename T>
    T Await(tasks::Task<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsReady(); }));
        return task.GetResult();
    }

    // The content host: the version document (Android, 1.2.0, minor 3, the address document's
    // URL), the address document and one "CDN" bundle of revision 1.2.0/3.
    void ServeContent(std::uint16_t gamePort) {
        // The version has to match the one the fixture gives the device, and version and minor
        // number together name the bundle folder served below: 1.2.0 and 3 give 1.2.0/3.
        http.Serve(std::string(TitleSceneController::VersionInfoPath),
                   R"({"Infos":[{"OS":"Android","Versions":[{"Version":"1.2.0","PelkServerId":"live","Server":")" +
                       http.Url("/dns.json") + R"(","Minor":"3"}]}]})");
        http.Serve("/dns.json", R"({"Result":"Success","Public_dns":"127.0.0.1:)" + std::to_string(gamePort) + "\"}");
        const std::string archive = content::WriteArchive({{"Table/A.bytes", std::string(5000, 'a')}});
        content::Catalogue c;
        // Size and hash are taken from the same archive bytes that are written to table.bundle
        // below; change one without the other and the catalogue no longer describes the file.
        c.bundles = {{"table", "@/table.bundle", archive.size(), http::Sha256Hex(archive), {"CDN"}, {"Table/A.bytes"}}};
        // Computed from the catalogue itself, so it comes after the bundles are filled in, and
        // catalog.hash gets the same value.
        c.version = content::CatalogueVersion(c);
        const fs::path remote = root / "remote";
        WriteFile(remote / "catalog.json", content::WriteCatalogue(c));
        WriteFile(remote / "catalog.hash", c.version);
        WriteFile(remote / "table.bundle", archive);
        http.ServeFolder("/bundle/1.2.0/3/android/", remote);
    }
    // The game server: the login names the account, heartbeats are answered, the matchmaking
    // request is answered and followed by the completing push of match "match-7".
    void ScriptGameServer() {
        C2G::LoginRes login;
        // Makes the optional record present and returns a reference into login, so the lines below
        // fill the reply itself.
        PlayerInfo& info = rk::proto::EnsurePresent(login.playerInfo);
        // This number runs through the whole walk: the session's UID, the player in the match's
        // team, and the user id the relay's verifier sees.
        info.playerUID = 9001;
        info.name = "Rider";
        login.token = "tok-road";
        login.ServerDate = DeviceTime();
        game.ReplyTo(MsgType::CtoG_LoginReq, login);
        C2G::HeartBeatRes beat;
        beat.ServerDate = DeviceTime();
        game.ReplyTo(MsgType::CtoG_HeartBeatReq, beat);
        C2G::CompleteMatchmakingSig found;
        CompletedMatchInfo& match = rk::proto::EnsurePresent(found.completedMatchmakingInfo);
        match.matchID = "match-7";
        match.mapTid = 1;
        match.ruleSetTid = 1;
        match.gameModeTid = 100001;
        match.roomType = RoomType::Poolmatch;
        match.runtimeConfigBytes = Sim::RuntimeConfig::ToByteArray(Sim::RuntimeConfig{}, 512);
        PlayerGameInfo me;
        me.playerUID = 9001;
        rk::proto::EnsurePresent(match.teamPlayerBattleInfoMap).Insert(1, MatchManager::TeamPlayers{me});
        found.seed = 5;
        found.isClientSingleMode = false;
        // The lambda runs long after this function has returned, so it holds found by value.
        // Answer and push go out in one write, the answer first, so the client has to cut two
        // messages from the same bytes.
        game.ReplyTo(MsgType::CtoG_StartMatchmakingReq, [found](const rk::testing::RecordedFrame&) {
            return FakeGameServer::Coalesced(
                {FakeGameServer::FrameOf(C2G::StartMatchmakingRes{}), FakeGameServer::FrameOf(found)});
        });
    }
    std::size_t FramesOf(MsgType type) const {
        std::size_t n = 0;
        // Each comparison adds 0 or 1.
        for (const auto& f : game.Frames()) n += f.msgType == type;
        return n;
    }

    fs::path root;
    rk::testing::FakeHttpServer http;
    FakeGameServer game;
    // Declared before the relay, which is built with it; members are destroyed in reverse order,
    // so the relay goes first.
    room::ScriptedVerifier verifier;
    room::RoomRelay relay{room::RelaySettings{}, verifier};
    std::shared_ptr<pelk::ScriptedKit> kit = std::make_shared<pelk::ScriptedKit>();
    std::shared_ptr<HeartBeater::ManualClock> clock = std::make_shared<HeartBeater::ManualClock>();
    std::vector<std::string> funnels;
    std::vector<rk::EventToken> successTokens;
};

TEST_F(SessionRoad, DocumentsContentSignInHeartbeatMatchmakingAndTheMatchsRoom) {
    // Both scripts are in place before the client makes its first request. The game port goes into
    // the address document, so it is known only at run time.
    ServeContent(game.Port());
    ScriptGameServer();

    // Documents.
    const auto doc = Await(TitleSceneController::GetVersionInfo());
    ASSERT_TRUE(doc);
    // Applied before the next steps, because the address document's URL and the bundle folder both
    // come from this document.
    ASSERT_EQ(VersionInfo::Apply(doc->Infos).outcome, VersionInfo::ApplyOutcome::Applied);
    const auto address = Await(TitleSceneController::GetServerURL());
    ASSERT_EQ(address, "127.0.0.1:" + std::to_string(game.Port()));

    // Content update.
    content::RemoteStoreSettings store;
    store.base = AddressableUpdater::BundleBaseURL();
    store.cacheDir = root / "cache";
    AddressableUpdater::SetStore(std::make_shared<content::RemoteStore>(store));
    ASSERT_TRUE(Await(TitleSceneController::UpdateProcess()));
    // The exact list is compared, so a missing, extra or swapped code fails.
    EXPECT_EQ(funnels, (std::vector<std::string>{"700", "800"}));

    // Sign-in.
    PelkManager* pelk = PelkManager::Instance();
    pelk->Initialize();
    ASSERT_EQ(Await(pelk->Setup()), PelkManager::ResultCode::Success);
    // Empty until the callback runs, which keeps "not answered yet" apart from a sign-in that
    // failed.
    std::optional<bool> signedIn;
    pelk->SignIn([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(StepUntil([&] { return signedIn.has_value(); }));
    ASSERT_TRUE(*signedIn);

    // Connect and log in; the heartbeat starts.
    SessionManager* sessionManager = SessionManager::Instance();
    ASSERT_TRUE(Await(sessionManager->ConnectToGameServer("127.0.0.1", game.Port())));
    NetworkManager* net = NetworkManager::Instance();
    C2G::LoginReq req;
    req.protocolVersion = std::string(C2G::ProtocolVersion);
    const C2G::LoginRes login = Await(net->SendAndReceive<C2G::LoginRes>(req));
    ASSERT_EQ(login.errorCode, MsgErrorCode::Success);
    // No step of the test sets this state; it follows from the login reply passing through the
    // connection.
    EXPECT_EQ(sessionManager->State(), SessionManager::SessionState::Authenticated);
    EXPECT_EQ(session->Basic->UID, 9001);
    EXPECT_EQ(session->Basic->Token, "tok-road");
    // The heartbeat has to be waiting on the manual clock before time is advanced, or there would
    // be nobody to wake.
    ASSERT_TRUE(StepUntil([&] { return clock->Waiters() == 1; }));

    // Heartbeat: the first one 3 s after login, answered.
    const auto parks = clock->Parks();
    clock->Advance(HeartBeater::HEART_BEAT_PERIOD);
    ASSERT_TRUE(StepUntil([&] { return clock->Parks() > parks; }));
    // Two conditions together: the client has seen the answer, and the server has recorded exactly
    // one request.
    ASSERT_TRUE(StepUntil([&] { return sessionManager->HeartBeat().State() == HeartBeater::HeartBeatState::Pong &&
                                       FramesOf(MsgType::CtoG_HeartBeatReq) == 1; }));

    // Matchmaking, then the found match's room on the relay.
    std::optional<std::string> joined;
    // Subscribed before the matchmaking starts, because answer and push arrive together and the
    // event could otherwise be missed. The token is kept for the destructor.
    successTokens.push_back(
        MatchManager::OnMatchmakingSuccess.Subscribe([&](const CompletedMatchInfo& info) { joined = info.matchID; }));
    MatchManager* match = MatchManager::Instance();
    match->StartMatchmaking();
    ASSERT_TRUE(StepUntil([&] { return joined.has_value(); }));
    EXPECT_EQ(joined, "match-7");
    EXPECT_EQ(FramesOf(MsgType::CtoG_StartMatchmakingReq), 1u);
    EXPECT_EQ(match->State(), MatchManager::StateType::Found);
    EXPECT_EQ(match->MatchID, "match-7");
    TarvelManager* tarvel = TarvelManager::Instance();
    // Checked without another frame, so the room must already be joined when the success event is
    // raised.
    ASSERT_TRUE(tarvel->JoinedInRoom());
    EXPECT_EQ(tarvel->Room()->Name, "match-7");
    EXPECT_EQ(TarvelManager::Settings().FixedRegion, "kr");
    ASSERT_FALSE(verifier.Requests().empty());
    // The relay's verifier is given the identity from the game server's login reply: 9001 as text,
    // and the token "tok-road".
    EXPECT_EQ(verifier.Requests()[0].UserId, "9001");
    EXPECT_EQ(verifier.Requests()[0].Token, "tok-road");
    // Joining the room has not disturbed the game-server session.
    EXPECT_EQ(sessionManager->State(), SessionManager::SessionState::Authenticated);
}

}  // namespace
