// rakmoor result-preview: the "Result" scene of a made-up player result (or a room result with
// the winner panel first), for looking at the screen without a server. Headless unless
// --screenshot, which draws in a window and writes the last frame.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/rakmoor/ClientSetup.h"
#include "apps/rakmoor/Command.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "client/Scene/Lifecycle/StartupRoad.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Text.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/window/Window.h"
#include "platform/pelk/LocalKit.h"
#include "platform/tween/EngineTweens.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/C2G/FriendlyRoom.h"
#include "protocol/C2G/Matchmaking.h"
#include "protocol/core/Protocol.h"
#include "protocol/records/RecordAccess.h"

namespace {

namespace fs = std::filesystem;

// Shows the result screen by filling in the match state by hand and then loading the "Result"
// scene. Options are checked first, and a bad one is refused with exit 2 before the engine exists.
// Then come the engine, its content, the optional window backend, the scene registrations and the
// managers, in that order. The made-up player, rewards and winners are stored in SessionData and
// MatchManager before the load. A fixed number of equal steps follows, drawn when there is a
// backend, and the last frame is saved if asked for.
PFinalRewardDeltaPerItem Delta(RewardType type, int master, std::int64_t value) {
    PFinalRewardDeltaPerItem item;
    // origin refers to the record inside item, so the three writes below land in the value
    // returned.
    PRewardDelta& origin = rk::proto::EnsurePresent(item.OriginDelta);
    origin.ERewardType = type;
    origin.MasterID = master;
    origin.DeltaValue = value;
    return item;
}

constexpr const char* kPreviewHelp =
    "usage: rakmoor result-preview [OPTIONS]\n"
    "The result screen of a made-up result, headless unless --screenshot.\n"
    "  --rank N            the player's placing (1 to 100, default 4)\n"
    "  --room              a room result: the winner panel first\n"
    "  --frames N          frames to run (1 to 100000, default 240)\n"
    "  --content DIR       the content folder (default: the built sample content)\n"
    "  --screenshot FILE   draw in a window and write the last frame as PNG\n"
    "  --help              this list\n";

int RunPreview(const std::vector<std::string>& args) {
    std::string screenshot, content = RK_BUILT_CONTENT_DIR;
    int rank = 4, frames = 240;
    bool room = false;
    // A bad option: one line and exit 2, before anything opens.
    auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "rakmoor result-preview: %s\n", why.c_str());
        return 2;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kPreviewHelp, stdout);
            return 0;
        }
        if (a == "--room") {
            room = true;
            continue;
        }
        if (a != "--screenshot" && a != "--rank" && a != "--frames" && a != "--content")
            return refuse("unknown option '" + a + "' (rakmoor result-preview --help lists them)");
        // The next argument is taken as the value whatever it looks like: in "--rank --help" the
        // second word is read as a placing and refused. The ++i below also keeps the loop from
        // seeing the value again as an option.
        if (i + 1 >= args.size()) return refuse(a + " needs a value");
        const std::string& value = args[++i];
        // Both bounds are accepted, and out is written only on success. For --rank, 1 and 100
        // pass, while 0, 101 and text that is not a number return false and leave the default as
        // it was.
        auto number = [&](std::int64_t lo, std::int64_t hi, int& out) {
            const auto n = rk::text::ParseInt64(value);
            if (!n || *n < lo || *n > hi) return false;
            out = static_cast<int>(*n);
            return true;
        };
        // A good number has already been stored by the time its condition turns false, so the
        // chain then ends without a refusal.
        if (a == "--screenshot") screenshot = value;
        else if (a == "--content") content = value;
        else if (a == "--rank" && !number(1, 100, rank)) return refuse("--rank needs a placing from 1 to 100, not '" + value + "'");
        else if (a == "--frames" && !number(1, 100'000, frames)) return refuse("--frames needs a whole number from 1 to 100000, not '" + value + "'");
    }
    if (!fs::is_directory(content)) return refuse("--content: no content folder at " + content);
    C2G::LinkCatalogue();
    rk::proto::MessagePackInitializer::Initialize();
    engine::Engine eng;
    tween::InstallDriver(eng);
    eng.GetDevice().SetScreen(960, 540, 96);  // the window's screen, headless too
    // The folder name is fixed and nothing here empties it, so what one run leaves in it can be
    // found by the next.
    const fs::path data = fs::temp_directory_path() / "rakmoor-result-preview";
    fs::create_directories(data);
    eng.Settings().Open(engine::StoredSettings::ProfilePath(data.string(), "device"));
    rk::app::InstallClientContent(eng, content);
    // Stays null without --screenshot, and the frame loop and the save below test it to know
    // whether to draw. The engine gets a plain pointer while ownership stays here; being declared
    // after eng, the backend is destroyed before it.
    std::unique_ptr<engine::window::WindowBackend> backend;
    if (!screenshot.empty()) {
        std::string error;
        engine::window::WindowOptions options;
        options.contentDir = content;
        options.width = 960;
        options.height = 540;
        backend = engine::window::WindowBackend::Open(eng, options, &error);
        if (!backend) {
            std::fprintf(stderr, "rakmoor result-preview: cannot open a window: %s\n", error.c_str());
            return 1;
        }
        eng.SetBackend(backend.get());
        // Asked for before the first frame, so that the last one is still there for SaveScreenshot
        // after the loop.
        backend->KeepLastFrame(true);
    }
    rk::app::RegisterClientScenes();
    InstallStartupProviders();
    PelkManager::UseKit(std::make_shared<pelk::LocalKit>(pelk::LocalKitSettings{data / "pelk", {}}));
    (void)SuperObject::Instance();
    rk::app::PrepareMatchScenes(content);

    // The same 9001 goes to the session, to the match's player and to the first room winner, so
    // all three mean one player. Change them together.
    SessionData::Instance()->Basic->UID = 9001;
    MatchManager* match = MatchManager::Instance();
    match->RuleSetID = 1;
    PlayerGameInfo me;
    me.playerUID = 9001;
    me.pilotMasterID = 101;
    me.name = "Preview";
    match->PlayerInfo = me;
    C2G::EndGamePlayerSig result;
    result.rank = rank;
    // The PilotExp entry carries 101, the pilot given to the player above; the two numbers belong
    // together.
    std::vector<std::optional<PFinalRewardDeltaPerItem>> deltas{Delta(RewardType::Currency, 1, 500), Delta(RewardType::PassPoint, 0, 30),
                                                                 Delta(RewardType::Trophy, 0, 12), Delta(RewardType::PilotExp, 101, 80)};
    // The list is filed under key 0 and moved there, so deltas must not be read after this line.
    rk::proto::EnsurePresent(result.finalDeltas).Set(0, std::move(deltas));
    rk::proto::EnsurePresent(result.battleStatisticInfo).totalGetGrimoire = 2;
    match->LatestPlayerResult = result;
    if (room) {
        C2G::EndGameRoomSig roomResult;
        auto& top = rk::proto::EnsurePresent(roomResult.topPlayerList);
        // Ids count up while kills count down: i = 0 gives 9001, "Player 1", 3 kills and pilot
        // 101; i = 2 gives 9003, "Player 3", 1 kill and pilot 103.
        for (int i = 0; i < 3; ++i) {
            UITopPlayerInfo p;
            p.playerUID = 9001 + i;
            p.name = "Player " + std::to_string(i + 1);
            p.killCount = 3 - i;
            p.pilotMasterID = 101 + i;
            top.push_back(p);
        }
        match->LatestRoomResult = roomResult;
    }
    // The load comes after the results are stored, so they are in place from the scene's first
    // moment.
    eng.Scenes().LoadScene("Result");
    // Time is simulated, not measured: a step is 1/60 s, so the default 240 frames cover 4 s of
    // scene time. Events are polled before the step and drawing follows it, so the picture shows
    // the state just computed.
    for (int i = 0; i < frames; ++i) {
        if (backend) backend->PollEvents(eng);
        eng.Step(1.0 / 60);
        if (backend) {
            backend->BeginFrame(eng);
            backend->Draw(eng);
            backend->Present(eng);
        }
    }
    if (backend) {
        std::string error;
        // The option check keeps frames at 1 or more, so a backend has drawn by now. A failed save
        // ends with 1 and skips the summary line.
        if (!backend->SaveScreenshot(screenshot, &error)) {
            std::fprintf(stderr, "rakmoor result-preview --screenshot: %s\n", error.c_str());
            return 1;
        }
        std::printf("screenshot written to %s\n", screenshot.c_str());
    }
    std::printf("frames %d, active scene '%s'\n", frames, eng.Scenes().GetActiveScene().Name().c_str());
    return 0;
}

const rk::app::CommandRegistrar reg("result-preview",
                                    "result-preview [--rank N] [--room] [--frames N] [--content DIR] [--screenshot FILE] [--help]  the result "
                                    "screen of a made-up result",
                                    &RunPreview);

}  // namespace
