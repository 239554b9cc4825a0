// rakmoor client: the game client. With --server HOST:PORT it walks the start-up road from the
// boot scene ("CI") to the lobby: the game server at HOST:PORT answers the address step, the
// documents and the content come from --content-url or the local content folder, the publisher
// kit and the ads are the local ones. Without a server it opens the offline trial match.
// Headless (no display, or --headless) it prints scene changes, popups and match states;
// --until SCENE exits 0 once that scene is active (else 1 when the frames run out or the client
// quits first).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/rakmoor/Command.h"
#include "apps/rakmoor/ClientSetup.h"
#include "apps/rakmoor/InputScript.h"
#include "client/Scene/Lifecycle/StartupRoad.h"
#include "client/Game/IngameController.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "client/Scene/TitleSceneController.h"
#include "client/System/GameInitializer/GameInitializer.h"
#include "client/System/Managers/AddressableUpdater.h"
#include "client/System/Managers/BuildSettings.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupManager.h"
#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Frame.h"
#include "platform/base/Text.h"
#include "platform/content/RemoteStore.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/window/Window.h"
#include "platform/pelk/LocalKit.h"
#include "platform/tween/EngineTweens.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/core/Protocol.h"

namespace {

namespace fs = std::filesystem;

struct ClientOptions {
    std::optional<std::string> server;
    std::optional<std::string> room;
    bool findMatch = false;
    std::optional<std::string> contentUrl;
    std::string content = RK_BUILT_CONTENT_DIR;
    std::string data;
    bool headless = false;
    std::uint64_t frames = 0;
    std::optional<std::string> until;
    std::string screenshot;
    std::int32_t rules = 9001;
    std::string map = "Battleground";
    std::int32_t bots = 3;
    std::optional<std::string> inputScript;
};

ClientOptions Parse(const std::vector<std::string>& args) {
    ClientOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument("missing value after " + a);
            return args[++i];
        };
        auto number = [&](std::int64_t lo, std::int64_t hi) {
            const std::string& text = value();
            auto n = rk::text::ParseInt64(text);
            if (!n || *n < lo || *n > hi)
                throw std::invalid_argument(a + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return *n;
        };
        if (a == "--server") o.server = value();
        else if (a == "--room") o.room = value();
        else if (a == "--find-match") o.findMatch = true;
        else if (a == "--content-url") o.contentUrl = value();
        else if (a == "--content") o.content = value();
        else if (a == "--data") o.data = value();
        else if (a == "--headless") o.headless = true;
        else if (a == "--frames") o.frames = static_cast<std::uint64_t>(number(1, 100'000'000));
        else if (a == "--until") o.until = value();
        else if (a == "--screenshot") o.screenshot = value();
        else if (a == "--rules") o.rules = static_cast<std::int32_t>(number(0, INT32_MAX));
        else if (a == "--map") o.map = value();
        else if (a == "--bots") o.bots = static_cast<std::int32_t>(number(0, 63));
        else if (a == "--input-script") o.inputScript = value();
        else throw std::invalid_argument("unknown option '" + a + "'");
    }
    if (o.server && !TitleSceneController::SplitServerAddress(*o.server))
        throw std::invalid_argument("--server needs HOST:PORT with a port from 1 to 65535");
    if (o.room && !TitleSceneController::SplitServerAddress(*o.room))
        throw std::invalid_argument("--room needs HOST:PORT with a port from 1 to 65535");
    if ((o.room || o.findMatch) && !o.server) throw std::invalid_argument("--room and --find-match need --server");
    return o;
}

// Prints what a headless run shows: the active scene, the popups, the match state.
class Narrator {
public:
    void Frame(engine::Engine& eng, std::uint64_t frame) {
        const std::string scene = eng.Scenes().GetActiveScene().Name();
        if (scene != scene_) {
            std::printf("[%llu] scene %s\n", static_cast<unsigned long long>(frame), scene.c_str());
            scene_ = scene;
        }
        std::vector<std::string> popups;
        if (PopupManager::Exists())
            for (const auto& entry : PopupManager::Instance()->ActivePopups()) {
                if (auto* common = dynamic_cast<CommonPopup*>(entry.Popup.Get())) {
                    std::string text = common->TitleText ? common->TitleText->GetText() : std::string();
                    if (common->CaptionText) text += " / " + common->CaptionText->GetText();
                    popups.push_back(text);
                } else if (entry.Popup.Get() != nullptr) {
                    popups.push_back(entry.Popup->GetGameObject().Name());
                }
            }
        if (popups != popups_) {
            for (const auto& p : popups)
                if (std::find(popups_.begin(), popups_.end(), p) == popups_.end())
                    std::printf("[%llu] popup %s\n", static_cast<unsigned long long>(frame), p.c_str());
            popups_ = popups;
        }
        if (TitleSceneController* title = TitleSceneController::Instance(); title != nullptr && title->Step() != step_) {
            step_ = title->Step();
            std::printf("[%llu] start step %d\n", static_cast<unsigned long long>(frame), step_);
        }
        if (IngameController* ingame = IngameController::Instance(); ingame != nullptr && (!game_ || ingame->LocalGameState() != *game_)) {
            static constexpr const char* kStates[] = {"Ready_1", "Ready_2",    "Playing",   "DefeatDelay", "Defeat",
                                                      "Spectating", "RoundFinish", "FinishWin", "FinishLose", "Reward"};
            game_ = ingame->LocalGameState();
            const auto index = static_cast<std::size_t>(*game_);
            std::printf("[%llu] game %s\n", static_cast<unsigned long long>(frame), index < std::size(kStates) ? kStates[index] : "?");
        }
        if (MatchManager::Exists()) {
            const auto state = MatchManager::Instance()->State();
            if (!state_ || *state_ != state) {
                std::printf("[%llu] match %s\n", static_cast<unsigned long long>(frame), ToString(state));
                state_ = state;
            }
        }
        std::fflush(stdout);
    }
    const std::string& Scene() const { return scene_; }

private:
    std::string scene_;
    std::vector<std::string> popups_;
    std::optional<MatchManager::StateType> state_;
    int step_ = 0;
    std::optional<IngameController::GameState> game_;
};

// The followed local player's character position on the verified frame, or nothing; whether its
// robot skill 1 is cooling down.
std::optional<engine::Vector2> LocalCharacterPosition(bool* robotSkill1Cooling = nullptr) {
    lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    auto* frame = runner ? dynamic_cast<Sim::Frame*>(runner->VerifiedFrame()) : nullptr;
    if (!frame) return std::nullopt;
    std::optional<engine::Vector2> at;
    const std::int64_t uid = IngameController::LocalAccountUID();
    frame->Filter<Sim::Player>().Each([&](lockstep::EntityRef e, Sim::Player* p) {
        const lockstep::Transform2D* t = frame->TryGet<lockstep::Transform2D>(e);
        if (at || !t) return;
        const Sim::PlayerRecord record = Sim::GetPlayerConfig(*frame, *p).value_or(Sim::PlayerRecord{});
        if (record.IsBot || record.UID != uid) return;
        at = engine::Vector2{static_cast<float>(static_cast<double>(t->Position.X.RawValue) / 65536.0),
                             static_cast<float>(static_cast<double>(t->Position.Y.RawValue) / 65536.0)};
        if (robotSkill1Cooling) *robotSkill1Cooling = p->RobotSkill1.Cooldown > lockstep::FP(0);
    });
    return at;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read the input script " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int RunClient(const std::vector<std::string>& args) {
    const ClientOptions o = Parse(args);
    const std::vector<rk::app::ScriptedInput> script =
        o.inputScript ? rk::app::ParseInputScript(ReadFile(*o.inputScript)) : std::vector<rk::app::ScriptedInput>{};
    std::optional<engine::Vector2> scriptStart;
    if (!fs::is_directory(o.content)) throw std::invalid_argument("no content folder at " + o.content);
    const fs::path data = o.data.empty() ? fs::temp_directory_path() / "rakmoor-client" : fs::path(o.data);
    fs::create_directories(data);

    C2G::LinkCatalogue();
    rk::proto::MessagePackInitializer::Initialize();
    engine::Engine eng;
    tween::InstallDriver(eng);
    eng.GetDevice().SetAppVersion(std::string(rk::app::ClientVersion));
    eng.Settings().Open(engine::StoredSettings::ProfilePath(data.string(), "device"));
    rk::app::InstallClientContent(eng, o.content);

    const bool wantWindow = !o.headless && engine::window::WindowBackend::HasDisplay();
    std::unique_ptr<engine::window::WindowBackend> backend;
    if (wantWindow || !o.screenshot.empty()) {
        std::string error;
        engine::window::WindowOptions windowOptions;
        windowOptions.contentDir = o.content;
        windowOptions.width = 960;
        windowOptions.height = 540;
        backend = engine::window::WindowBackend::Open(eng, windowOptions, &error);
        if (!backend) {
            std::fprintf(stderr, "rakmoor client: cannot open a window: %s\n", error.c_str());
            // A screenshot needs a window: without a display that is a skip (77), as for the
            // other window commands.
            if (!o.screenshot.empty())
                return engine::window::WindowBackend::HasDisplay() ? 1 : engine::window::WindowBackend::NoDisplayExitCode();
        } else {
            eng.SetBackend(backend.get());
            eng.SetKeepAnimatorRecords(false);
            if (!o.screenshot.empty()) backend->KeepLastFrame(true);
        }
    }
    const bool headless = backend == nullptr;
    // A headless run gets the window's screen, so one input script taps the same controls in both.
    if (headless) eng.GetDevice().SetScreen(960, 540, eng.GetDevice().Dpi());

    rk::app::RegisterClientScenes();
    InstallStartupProviders();
    PelkManager::UseKit(std::make_shared<pelk::LocalKit>(pelk::LocalKitSettings{data / "pelk", {}}));
    GameInitializer::RuntimeInitialize();
    // The service root exists before the first scene, so every manager hangs under an active
    // root from its first use.
    (void)SuperObject::Instance();

    rk::app::PrepareMatchScenes(o.content);
    std::string first;
    if (o.server) {
        TitleSceneController::FixedServerURL = *o.server;
        // The match's room relay (apps/roomserver); read when the room wrapper is first made.
        if (o.room) {
            const auto relay = TitleSceneController::SplitServerAddress(*o.room);
            BuildSettings::RoomRelayHost = relay->first;
            BuildSettings::RoomRelayPort = static_cast<std::uint16_t>(relay->second);
        }
        if (o.contentUrl) {
            BuildSettings::ContentHost = *o.contentUrl;
            BuildSettings::BundleRoot = *o.contentUrl + "/bundle/";
            const fs::path cache = data / "content-cache";
            const std::string local = o.content;
            TitleSceneController::InstallContentStore = [cache, local] {
                content::RemoteStoreSettings s;
                s.base = AddressableUpdater::BundleBaseURL();
                rk::Log::Info("[rakmoor client] content from {}", s.base);
                s.cacheDir = cache;
                s.local = std::make_shared<content::DirectorySource>(local);
                AddressableUpdater::SetStore(std::make_shared<content::RemoteStore>(s));
            };
        } else {
            TitleSceneController::Local = TitleSceneController::LocalContent{
                rk::app::LocalVersionDocument(o.content, std::string(rk::app::ClientVersion)),
                std::make_shared<content::DirectorySource>(o.content)};
        }
        first = "CI";
    } else {
        first = rk::app::StartOfflineMatch(o.rules, o.map, o.bots);
    }
    if (!engine::SceneRegistry::Global().Find(first)) {
        std::fprintf(stderr, "rakmoor client: the scene '%s' is not part of this build\n", first.c_str());
        return 1;
    }
    eng.Scenes().LoadScene(first);

    const std::uint64_t frames = o.frames != 0 ? o.frames : (o.until || headless ? 36000 : 0);
    Narrator narrator;
    std::uint64_t ran = 0;
    bool reached = false;
    bool askedMatch = false;
    int settle = 0;
    const auto frameTime = std::chrono::microseconds(1'000'000 / 60);
    auto next = std::chrono::steady_clock::now();
    while ((frames == 0 || ran < frames) && !eng.QuitRequested()) {
        const int fps = eng.TargetFrameRate() > 0 ? eng.TargetFrameRate() : 60;
        if (backend) backend->PollEvents(eng);
        if (!script.empty()) {
            if (ran == script.front().frame - 1 || (!scriptStart && ran + 1 >= script.front().frame)) scriptStart = LocalCharacterPosition();
            rk::app::PlayInputScript(script, ran + 1, eng.GetInput());
        }
        eng.Step(1.0 / fps);
        if (backend) {
            backend->BeginFrame(eng);
            backend->Draw(eng);
            backend->Present(eng);
        }
        ++ran;
        narrator.Frame(eng, ran);
        // "Find match" once, as the lobby's button does, when the lobby is up and nothing is
        // being found.
        if (o.findMatch && !askedMatch && narrator.Scene() == "Lobby" && MatchManager::Exists() &&
            MatchManager::Instance()->State() == MatchManager::StateType::None) {
            askedMatch = true;
            std::printf("[%llu] find match\n", static_cast<unsigned long long>(ran));
            MatchManager::Instance()->StartMatchmaking();
        }
        if (o.until && narrator.Scene() == *o.until && !reached) {
            reached = true;
            // A picture of the reached scene once the bridge's cover is gone; else stop now.
            if (o.screenshot.empty()) break;
            settle = 30;
        }
        if (reached && settle-- <= 0) break;
        if (headless) {
            // Headless frames run as fast as the sockets and timers allow, a little real time each.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    if (!o.screenshot.empty() && backend) {
        std::string error;
        if (!backend->SaveScreenshot(o.screenshot, &error)) {
            std::fprintf(stderr, "rakmoor client --screenshot: %s\n", error.c_str());
            return 1;
        }
        std::printf("screenshot written to %s\n", o.screenshot.c_str());
    }
    if (o.inputScript) {
        // What the script did to the local character (its position on the verified frame).
        bool cooling = false;
        const std::optional<engine::Vector2> end = LocalCharacterPosition(&cooling);
        if (scriptStart && end)
            std::printf("input script: local character moved (%.2f, %.2f)%s; robot skill 1 %s\n", end->x - scriptStart->x,
                        end->y - scriptStart->y, end->y - scriptStart->y >= 1 ? ", at least 1 unit along +Y" : "",
                        cooling ? "cooling down" : "ready");
        else
            std::printf("input script: no local character to follow\n");
    }
    std::printf("frames %llu, active scene '%s'%s\n", static_cast<unsigned long long>(ran), narrator.Scene().c_str(),
                eng.QuitRequested() ? ", quit" : "");
    if (o.until) {
        if (!reached) std::fprintf(stderr, "rakmoor client: the scene '%s' was not reached\n", o.until->c_str());
        return reached ? 0 : 1;
    }
    return 0;
}

const rk::app::CommandRegistrar reg(
    "client",
    "client [--server HOST:PORT [--room HOST:PORT] [--find-match]] [--content-url URL] [--content DIR] [--data DIR] [--headless] [--frames N] [--until SCENE] [--input-script FILE] "
    "[--screenshot FILE] [--rules R] [--map NAME] [--bots N]  the game client (offline trial match without --server)",
    &RunClient);

}  // namespace
