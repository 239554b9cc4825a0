// rakmoor client: the game client. With --server HOST:PORT it walks the start-up road from the
// boot scene ("CI") to the lobby: the game server at HOST:PORT answers the address step (in a
// developer build --choose-server has the server list answer it instead), the
// documents and the content come from --content-url or the local content folder, the publisher
// kit and the ads are the local ones. Without a server it opens the offline trial match.
// Headless (no display, or --headless) it prints scene changes, pages, popups and match states;
// --until SCENE exits 0 once that scene is active (else 1 when the frames run out or the client
// quits first). Options, the offline match they ask for and the content are checked before a
// window opens: a bad option ends the run with one line and exit code 2. A window runs in real
// time (frames paced by the target rate, the engine stepped by the wall clock, or by 1/rate a
// frame when an input script plays); headless frames step 1/rate of game time as fast as they
// run (docs/client-startup.md).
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
#include "client/Game/GameContent.h"
#include "client/Game/IngameController.h"
#include "client/Lobby/PopupPreviews.h"
#ifdef RK_DEVELOPER_TOOLS
#include "client/Lobby/Popup/ServerSelect/ServerSelectPopup.h"
#endif
#include "client/OutgameCore/UIController.h"
#include "client/Scene/Lifecycle/LocalGameStarter.h"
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
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/combat/PlayerOps.h"
#include "sim/flow/LocalMatch.h"
#include "sim/flow/MatchStartCheck.h"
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
#include "tables/Tables.h"

namespace {

namespace fs = std::filesystem;

struct ClientOptions {
    bool help = false;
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
    bool mapGiven = false;
    std::int32_t bots = 3;
    std::optional<std::string> inputScript;
    std::optional<std::string> openPopup;  // shown for a look once the lobby is up
    // Developer builds: the server list's entries and default host (stored in the device
    // profile), and the start-up road with the server chosen from that list.
    std::optional<std::string> servers;
    std::optional<std::string> defaultServer;
    bool chooseServer = false;
};

// Every option with what it does (`rakmoor client --help`).
constexpr const char* kClientHelp =
    "usage: rakmoor client [OPTIONS]\n"
    "The game client: without --server the offline trial match (or --rules R on --map NAME), in a\n"
    "window where a display exists, else headless.\n"
    "  --server HOST:PORT     walk the start-up road against the game server at HOST:PORT\n"
    "  --room HOST:PORT       the room relay a found match joins (needs --server)\n"
    "  --find-match           press \"Find match\" once the lobby is up (needs --server)\n"
    "  --content-url URL      documents and content over HTTP from URL\n"
    "  --content DIR          the content folder (default: the built sample content)\n"
    "  --data DIR             the device profile and the publisher kit's folder\n"
    "  --headless             no window, even where a display exists\n"
    "  --frames N             stop after N frames (1 to 100000000)\n"
    "  --until SCENE          exit 0 once SCENE is active, 1 when the run ends first\n"
    "  --input-script FILE    keys, mouse and taps by frame, the only input: the window stays hidden\n"
    "                         and game time steps 1/rate a frame\n"
    "                         (docs/match-controls.md)\n"
    "  --screenshot FILE      write the last frame as PNG (needs a window)\n"
    "  --open-popup PATH      show the popup at PATH a second after the lobby is up\n"
    "  --servers LIST         store the server list, \"Name=HOST:PORT\" entries separated by \",\"\n"
    "                         (developer builds)\n"
    "  --default-server HOST  store the host marked \"Recent\" until one is chosen (developer builds)\n"
    "  --choose-server        walk the start-up road against the server chosen from the stored list\n"
    "                         (developer builds; in place of --server)\n"
    "  --rules R              offline rule set (default 9001, the trial match; 9000 the tutorial)\n"
    "  --map NAME             offline map scene for --rules other than 9001 (default Battleground)\n"
    "  --bots N               offline bots (0 to 63, default 3)\n"
    "  --help                 this list\n"
    "Bad options end the client with one line and exit code 2, before any window opens.\n";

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
                throw std::invalid_argument(a + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                            ", not '" + text + "'");
            return *n;
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--server") o.server = value();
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
        else if (a == "--map") {
            o.map = value();
            o.mapGiven = true;
        } else if (a == "--bots") o.bots = static_cast<std::int32_t>(number(0, 63));
        else if (a == "--input-script") o.inputScript = value();
        else if (a == "--open-popup") o.openPopup = value();
        else if (a == "--servers") o.servers = value();
        else if (a == "--default-server") o.defaultServer = value();
        else if (a == "--choose-server") o.chooseServer = true;
        else throw std::invalid_argument("unknown option '" + a + "' (rakmoor client --help lists them)");
    }
    if (o.server && !TitleSceneController::SplitServerAddress(*o.server))
        throw std::invalid_argument("--server needs HOST:PORT with a port from 1 to 65535");
    if (o.room && !TitleSceneController::SplitServerAddress(*o.room))
        throw std::invalid_argument("--room needs HOST:PORT with a port from 1 to 65535");
    if ((o.room || o.findMatch) && !o.server && !o.chooseServer)
        throw std::invalid_argument("--room and --find-match need --server or --choose-server");
#ifdef RK_DEVELOPER_TOOLS
    if (o.chooseServer && o.server) throw std::invalid_argument("--choose-server takes the address from the server list: leave out --server");
    if (o.servers) {
        const auto parsed = ServerSelectPopup::ParseServerList(*o.servers);
        if (!parsed.errors.empty()) throw std::invalid_argument("--servers: " + parsed.errors.front());
    }
#else
    if (o.servers || o.defaultServer || o.chooseServer)
        throw std::invalid_argument("--servers, --default-server and --choose-server need a build with the developer tools (RK_DEVELOPER_TOOLS)");
#endif
    if (o.until && o.until->empty()) throw std::invalid_argument("--until needs a scene name");
    return o;
}

// Whether the offline match the options ask for can be played: empty, or the one line that says
// why not. Runs on the loaded tables and asset database, before any window opens.
std::string CheckOfflineMatch(const ClientOptions& o) {
    const std::string scene = "Scenes/" + o.map;
    if (o.mapGiven || o.rules != LocalGameStarter::ExperienceRuleSet) {
        if (o.map.empty() || !engine::SceneRegistry::Global().Find(scene)) {
            std::string known;
            for (const std::string& name : engine::SceneRegistry::Global().Names())
                if (name.rfind("Scenes/", 0) == 0) known += (known.empty() ? "" : ", ") + name.substr(7);
            return "--map: no map '" + o.map + "' in the content (maps: " + (known.empty() ? "none" : known) + ")";
        }
    }
    if (o.rules == LocalGameStarter::ExperienceRuleSet) {
        // The trial match has its own scene.
        if (o.mapGiven && o.map != "Experience")
            return "--map " + o.map + " needs --rules: the trial match (rule set 9001) plays on its own map";
        return {};
    }
    // The tutorial and the trial scenes play their own rule set.
    if (o.map == "Tutorial" || o.map == "Experience") {
        const std::int32_t own = o.map == "Tutorial" ? LocalGameStarter::TutorialRuleSet : LocalGameStarter::ExperienceRuleSet;
        if (o.rules != own)
            return "--map " + o.map + " plays rule set " + std::to_string(own) + ", not --rules " + std::to_string(o.rules);
        return {};
    }
    const lockstep::AssetDatabase* assets = GameContent::Assets();
    if (assets == nullptr) return "the content's asset database is not loaded";
    Sim::BotMatchSpec spec;
    spec.RuleSetID = o.rules;
    spec.Players = o.bots + 1;
    spec.Bots = o.bots;
    spec.Seed = 1;
    spec.Map = o.map;
    std::vector<std::string> errors;
    std::optional<Sim::RuntimeConfig> config = Sim::MakeBotMatchConfig(spec, *assets, errors);
    if (config) errors = Sim::CheckMatchStart(*config, Tables{}, *assets);
    if (errors.empty()) return {};
    std::string line = "--rules " + std::to_string(o.rules) + " --map " + o.map + " --bots " + std::to_string(o.bots) + " cannot be played: ";
    for (std::size_t i = 0; i < errors.size() && i < 3; ++i) line += (i ? "; " : "") + errors[i];
    if (errors.size() > 3) line += "; and " + std::to_string(errors.size() - 3) + " more";
    return line;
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
        // The page the UI controller shows (screens opened through it), by its object's name.
        std::string page;
        if (auto* entry = static_cast<UIController::History*>(UIController::CurrentPage()); entry != nullptr && entry->screen)
            page = entry->screen->GetGameObject().Name();
        if (const auto clone = page.rfind("(Clone)"); clone != std::string::npos && clone + 7 == page.size()) page.erase(clone);
        if (page != page_) {
            if (!page.empty()) std::printf("[%llu] page %s\n", static_cast<unsigned long long>(frame), page.c_str());
            page_ = page;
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
    std::string page_;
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
        at = engine::Vector2{lockstepview::ToDisplayFloat(t->Position.X),
                             lockstepview::ToDisplayFloat(t->Position.Y)};
        if (robotSkill1Cooling) *robotSkill1Cooling = p->RobotSkill1.Cooldown > lockstep::FP(0);
    });
    return at;
}

// The window's size; headless runs take the same screen.
constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 540;

// The match's clock against the wall: the verified frame's advance from the first frame a
// runner had one, and the wall time over the same frames.
class MatchClock {
public:
    void Frame(std::chrono::steady_clock::time_point now) {
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        const lockstep::Frame* frame = runner ? runner->VerifiedFrame() : nullptr;
        if (frame == nullptr) return;
        if (!first_ || frame->Number() < firstNumber_) {
            first_ = now;
            firstNumber_ = frame->Number();
        }
        last_ = now;
        lastNumber_ = frame->Number();
    }
    std::int32_t Ticks() const { return first_ ? lastNumber_ - firstNumber_ : 0; }
    double Wall() const { return first_ ? std::chrono::duration<double>(last_ - *first_).count() : 0.0; }

private:
    std::optional<std::chrono::steady_clock::time_point> first_;
    std::chrono::steady_clock::time_point last_;
    std::int32_t firstNumber_ = 0, lastNumber_ = 0;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument("--input-script: cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A bad option: one line, exit 2 (as `rakmoor match` refuses a match).
int Refuse(const std::string& why) {
    std::fprintf(stderr, "rakmoor client: %s\n", why.c_str());
    return 2;
}

int RunClient(const std::vector<std::string>& args) {
    ClientOptions o;
    try {
        o = Parse(args);
    } catch (const std::invalid_argument& e) {
        return Refuse(e.what());
    }
    if (o.help) {
        std::fputs(kClientHelp, stdout);
        return 0;
    }
    std::vector<rk::app::ScriptedInput> parsed;
    if (o.inputScript) {
        try {
            parsed = rk::app::ParseInputScript(ReadFile(*o.inputScript));
        } catch (const std::invalid_argument& e) {
            return Refuse(e.what());
        }
    }
    rk::app::InputScriptPlayer script(std::move(parsed));
    std::optional<engine::Vector2> scriptStart;
    if (!fs::is_directory(o.content)) return Refuse("--content: no content folder at " + o.content);
    const fs::path data = o.data.empty() ? fs::temp_directory_path() / "rakmoor-client" : fs::path(o.data);
    fs::create_directories(data);

    C2G::LinkCatalogue();
    rk::proto::MessagePackInitializer::Initialize();
    engine::Engine eng;
    tween::InstallDriver(eng);
    eng.GetDevice().SetAppVersion(std::string(rk::app::ClientVersion));
    // The window's screen, so that one input script serves a headless run and a window.
    eng.GetDevice().SetScreen(kScreenWidth, kScreenHeight, 96);
    eng.Settings().Open(engine::StoredSettings::ProfilePath(data.string(), "device"));
#ifdef RK_DEVELOPER_TOOLS
    // The server list's settings live in the device profile: a later run chooses from them
    // without --servers.
    if (o.chooseServer) {
        const auto listed = ServerSelectPopup::ParseServerList(
            o.servers ? *o.servers : eng.Settings().GetString(ServerSelectPopup::DeveloperServersKey));
        const bool any = std::any_of(listed.servers.begin(), listed.servers.end(),
                                     [](const auto& s) { return s.HostName != ServerSelectPopup::HiddenServerName; });
        if (!any) return Refuse("--choose-server: the server list has no server to choose (--servers Name=HOST:PORT,...)");
    }
    if (o.servers) eng.Settings().SetString(ServerSelectPopup::DeveloperServersKey, *o.servers);
    if (o.defaultServer) eng.Settings().SetString(ServerSelectPopup::DefaultServerKey, *o.defaultServer);
#endif
    rk::app::InstallClientContent(eng, o.content);

    // The scenes, the tables and the asset database first: what the options ask for is checked
    // against them before a window opens.
    rk::app::RegisterClientScenes();
    InstallStartupProviders();
    rk::app::PrepareMatchScenes(o.content);
    if (GameContent::Assets() == nullptr) {
        std::string error;
        if (!GameContent::Load(o.content, &error)) {
            std::fprintf(stderr, "rakmoor client: the content cannot be played: %s\n", error.c_str());
            return 1;
        }
    }
    if (!o.server && !o.chooseServer)
        if (const std::string refused = CheckOfflineMatch(o); !refused.empty()) return Refuse(refused);

    const bool wantWindow = !o.headless && engine::window::WindowBackend::HasDisplay();
    std::unique_ptr<engine::window::WindowBackend> backend;
    if (wantWindow || !o.screenshot.empty()) {
        std::string error;
        engine::window::WindowOptions windowOptions;
        windowOptions.contentDir = o.content;
        windowOptions.width = kScreenWidth;
        windowOptions.height = kScreenHeight;
        // A scripted run takes its input from the script alone: its window stays off the screen,
        // so the display's own pointer (another program's, or windows mapped and unmapped under
        // it on a shared display) cannot move the pointer between a scripted press and release.
        windowOptions.hidden = o.inputScript.has_value();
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

    PelkManager::UseKit(std::make_shared<pelk::LocalKit>(pelk::LocalKitSettings{data / "pelk", {}}));
    GameInitializer::RuntimeInitialize();
    // The service root exists before the first scene, so every manager hangs under an active
    // root from its first use.
    (void)SuperObject::Instance();

    std::string first;
    if (o.server || o.chooseServer) {
        if (o.server) TitleSceneController::FixedServerURL = *o.server;
        // The address step opens the server list instead (developer builds).
        TitleSceneController::ChooseServerFromPopup = o.chooseServer;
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
    MatchClock matchClock;
    std::uint64_t ran = 0;
    bool reached = false;
    bool askedMatch = false;
    int lobbyFrames = 0;
    int settle = 0;
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    auto last = started;
    while ((frames == 0 || ran < frames) && !eng.QuitRequested()) {
        const int fps = eng.TargetFrameRate() > 0 ? eng.TargetFrameRate() : 60;
        // A window runs in real time: each frame waits for its share of a second at the current
        // target rate (the match hub sets 30) and steps the engine by the wall-clock time since
        // the last one, as the engine's own real-time loop does. Headless frames step 1/rate of
        // game time each, as fast as they run (docs/client-startup.md).
        if (!headless && !backend->PacesFrames())
            std::this_thread::sleep_until(last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps)));
        if (backend) backend->PollEvents(eng);
        if (!script.Empty()) {
            script.Observe(ran + 1, narrator.Scene());
            if (!scriptStart && !script.Due(ran + 1).empty()) scriptStart = LocalCharacterPosition();
            for (const rk::app::ScriptedInput* e : script.Play(ran + 1, eng.GetInput())) {
                std::printf("[%llu] input %s (line %d)\n", static_cast<unsigned long long>(ran + 1), rk::app::Describe(*e).c_str(), e->line);
                // A headless run has no window: its screen keeps its size.
                if (e->kind == rk::app::ScriptedInput::Kind::Resize && backend) {
                    backend->Resize(static_cast<int>(e->position.x), static_cast<int>(e->position.y));
                    backend->PollEvents(eng);
                }
            }
        }
        double dt = 1.0 / fps;
        // A scripted window keeps the frame clock too: its taps are due by frame, so the
        // animations they meet must be by frame as well, however fast the frames really come.
        if (!headless) {
            const auto now = clock::now();
            if (script.Empty()) dt = std::min(std::chrono::duration<double>(now - last).count(), eng.MaximumDeltaTime());
            last = now;
        }
        eng.Step(dt);
        if (backend) {
            backend->BeginFrame(eng);
            backend->Draw(eng);
            backend->Present(eng);
        }
        ++ran;
        narrator.Frame(eng, ran);
        matchClock.Frame(clock::now());
        // "Find match" once, as the lobby's button does, when the lobby is up and nothing is
        // being found.
        if (o.findMatch && !askedMatch && narrator.Scene() == "Lobby" && MatchManager::Exists() &&
            MatchManager::Instance()->State() == MatchManager::StateType::None) {
            askedMatch = true;
            std::printf("[%llu] find match\n", static_cast<unsigned long long>(ran));
            MatchManager::Instance()->StartMatchmaking();
        }
        // The popup asked for, a second after the lobby is up.
        if (o.openPopup && narrator.Scene() == "Lobby" && ++lobbyFrames == 60) {
            std::printf("[%llu] open popup %s\n", static_cast<unsigned long long>(ran), o.openPopup->c_str());
            PopupPreviews::Open(*o.openPopup);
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
        }
    }
    const double wall = std::chrono::duration<double>(clock::now() - started).count();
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
    // Both clocks of the run: a window keeps game time with the wall clock, a headless run
    // steps as fast as it can.
    std::printf("clock: %s, wall %.3f s, engine %.3f s", headless ? "headless" : "window", wall, eng.GetClock().unscaledTime);
    if (matchClock.Ticks() > 0)
        std::printf(", match %.3f s over %.3f s of wall time", matchClock.Ticks() / 30.0, matchClock.Wall());
    std::printf("\n");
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
    "client [--server HOST:PORT | --choose-server] [--room HOST:PORT] [--find-match] [--servers LIST] [--default-server HOST] [--content-url URL] [--content DIR] [--data DIR] [--headless] [--frames N] [--until SCENE] [--input-script FILE] "
    "[--screenshot FILE] [--open-popup PATH] [--rules R] [--map NAME] [--bots N] [--help]  the game client (offline trial match without --server)",
    &RunClient);

}  // namespace
