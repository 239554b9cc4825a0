// rakmoor run: the main loop. Loads a registered scene and runs frames until the frame count is
// reached or something calls Quit; headless unless --window opens the SDL window backend;
// --screenshot FILE writes the last frame drawn as PNG (and implies --window).
#include <cstdio>
#include <filesystem>
#include <string>

#include "apps/rakmoor/Command.h"
#ifdef RK_MATCH_VIEWS
#include "client/Game/MatchViewReport.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/UI/GameUIMatch.h"
#include "client/Game/UI/IngameCanvas/IngameHud.h"
#include "client/Game/Views/WorldObjectPrefabs.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#endif
#ifdef RK_UNIT_MODELS
#include "client/Model/Ingame/Pilots/UnitModelTemplates.h"
#endif
#include "client/RakmoorsContentUI/WidgetGallery.h"
#ifdef RK_EFFECT_TEST
#include "client/Scene/EffectTest/EffectTestSceneController.h"
#endif
#ifdef RK_REVEAL_PREVIEWS
#include "client/Test/RevealPreviews.h"
#endif
#include "platform/base/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/window/Window.h"
#include "platform/tween/EngineTweens.h"
#if RK_GAME_SCENES
#include "client/Game/GameScenes.h"
#endif

namespace {

// Runs a registered scene frame by frame, either in simulated steps or through the engine's
// real-time loop. The command's entry at the end registers scenes and view hooks first, then hands
// the arguments to RunHeadless, which despite its name serves the window too. That function reads
// the options, builds the engine and its content, opens a backend if one is wanted, then picks and
// loads a scene. After the loop it can save the last frame, and a finished run ends with a
// one-line summary. Compile-time switches decide which of the scenes and hooks are built in.
constexpr const char* kRunHelp =
    "usage: rakmoor run [OPTIONS]\n"
    "The main loop on a registered scene, headless unless --window.\n"
    "  --scene NAME        the scene to load (default CI, else the first registered)\n"
    "  --frames N          stop after N frames (0: 600 headless, no limit in a window)\n"
    "  --realtime          pace frames by the wall clock\n"
    "  --window            draw in a window\n"
    "  --screenshot FILE   write the last frame as PNG (implies --window)\n"
    "  --settings DIR      the device profile's folder\n"
    "  --list              list the registered scenes\n"
    "  --help              this list\n";

int RunHeadless(const std::vector<std::string>& args) {
    std::string sceneName;
    std::uint64_t frames = 0;
    bool realtime = false;
    bool window = false;
    std::string settingsDir;
    std::string screenshot;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option. a was bound at the
        // top of the pass and still names the option, which keeps the error text right. With
        // nothing left to take, the exception leaves RunHeadless, as nothing in it catches.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument("missing value after " + a);
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kRunHelp, stdout);
            return 0;
        } else if (a == "--scene") {
            sceneName = value();
        } else if (a == "--frames") {
            auto n = rk::text::ParseInt64(value());
            // 0 is accepted and means the same as leaving --frames out; -1 or text that is not a
            // number throws.
            if (!n || *n < 0) throw std::invalid_argument("--frames needs a count of 0 or more");
            frames = static_cast<std::uint64_t>(*n);
        } else if (a == "--realtime") {
            realtime = true;
        } else if (a == "--window") {
            window = true;
        } else if (a == "--screenshot") {
            screenshot = value();
            window = true;  // a picture needs a window
        } else if (a == "--settings") {
            settingsDir = value();
        } else if (a == "--list") {
            // Works without an engine because the command's entry has filled the registry before
            // this function starts. Options after --list are not looked at.
            for (const auto& n : engine::SceneRegistry::Global().Names()) std::printf("%s\n", n.c_str());
            return 0;
        } else {
            throw std::invalid_argument("unknown option '" + a + "'");
        }
    }
    // Without a frame count or a real-time run, a headless run stops after ten seconds of frames.
    if (frames == 0 && !realtime && !window) frames = 600;

    engine::Engine eng;
    tween::InstallDriver(eng);  // tweens move with the engine's clocks from the first frame
    engine::window::InstallSampleContent(eng);
#ifdef RK_MATCH_VIEWS
    // rfind with position 0 is a starts-with test: "Scenes/A" matches, "MyScenes/A" does not.
    if (sceneName.rfind("Scenes/", 0) == 0) engine::window::InstallSampleContent(eng, RK_SAMPLE_CONTENT_DIR);
#endif
#ifdef RK_EFFECT_TEST
    if (sceneName == "EffectTest") engine::window::InstallSampleContent(eng, RK_SAMPLE_CONTENT_DIR);  // the unit art
#endif
    std::unique_ptr<engine::window::WindowBackend> backend;
    if (window) {
        std::string error;
        backend = engine::window::WindowBackend::Open(eng, {}, &error);
        // The exit code tells two failures apart: 1 when there is a display but the window did not
        // open, and the backend's own code when there is no display at all.
        if (!backend) {
            std::fprintf(stderr, "rakmoor run --window: cannot open a window: %s\n", error.c_str());
            return engine::window::WindowBackend::HasDisplay() ? 1 : engine::window::WindowBackend::NoDisplayExitCode();
        }
        eng.SetBackend(backend.get());
        eng.SetKeepAnimatorRecords(false);  // the records are for tests
        if (!screenshot.empty()) backend->KeepLastFrame(true);
    }
    // Opened before the scene is loaded, so the stored values are there when its objects start.
    if (!settingsDir.empty()) eng.Settings().Open(engine::StoredSettings::ProfilePath(settingsDir, "device"));
    const auto names = engine::SceneRegistry::Global().Names();
    // A name from the command line wins and is passed on unchecked; otherwise CI is taken if
    // registered, else the first name. The empty test guards front(), which must not be called on
    // an empty list.
    if (sceneName.empty() && !names.empty()) {
        sceneName = engine::SceneRegistry::Global().Find("CI") ? "CI" : names.front();
    }
    if (!sceneName.empty()) {
        eng.Scenes().LoadScene(sceneName);
    } else {
        std::fprintf(stderr, "rakmoor run: no scene is registered; running an empty loop\n");
    }

    std::uint64_t ran = 0;
    if (realtime || window) {
        ran = eng.RunRealtime(frames);
    } else {
        // Quit is tested before each step, so a call to it during a frame lets that frame finish
        // and be counted.
        while (ran < frames && !eng.QuitRequested()) {
            // The rate is read again for each frame, so a scene may change it while running. At 30
            // a step is 1/30 s and 600 frames cover 20 s; a rate of 0 or less falls back to 60,
            // which also avoids a division by zero, and the same 600 frames cover 10 s.
            const int fps = eng.TargetFrameRate() > 0 ? eng.TargetFrameRate() : 60;
            eng.Step(1.0 / fps);
            ++ran;
        }
    }
    // --screenshot also sets window, and a window that fails to open has already returned, so
    // backend is not null here.
    if (!screenshot.empty()) {
        std::string error;
        if (!backend->SaveScreenshot(screenshot, &error)) {
            std::fprintf(stderr, "rakmoor run --screenshot: %s\n", error.c_str());
            return 1;
        }
        std::printf("screenshot written to %s\n", screenshot.c_str());
#ifdef RK_MATCH_VIEWS
        // Where the match's visible players are drawn, for checking the picture.
        MatchViewReport::Write(screenshot + ".views");
#endif
    }
    const engine::Scene active = eng.Scenes().GetActiveScene();
    // The cast is for %llu: std::uint64_t is unsigned long on some platforms, which would not
    // match the format.
    std::printf("frames %llu, active scene '%s', objects %zu%s\n", static_cast<unsigned long long>(ran),
                active.Name().c_str(), eng.ObjectCount(), eng.QuitRequested() ? ", quit" : "");
    return 0;
}

const rk::app::CommandRegistrar reg(
    "run", "run [--scene NAME] [--frames N] [--realtime] [--window] [--screenshot FILE] [--settings DIR] [--list]  main loop "
    "(headless unless --window; --screenshot writes the last frame as PNG and implies --window)",
    [](const std::vector<std::string>& args) {
#ifdef RK_MATCH_VIEWS
        RegisterSound();       // the sound manager and sound objects the views play through
        RegisterMatchViews();  // the views' scene hook, before any match scene is built
#ifdef RK_UNIT_MODELS
        UnitModelTemplates::RegisterUnitModelViews();  // the robots and pilots of the player views
#endif
        RegisterWorldObjectPrefabs();
        RegisterGameUIMatch();  // the HUD canvas and the controls
        RegisterIngameHud();
#endif
        // These three sit outside the switches, so they are registered in every build.
        engine::window::RegisterEngineDemoScene();
        engine::window::RegisterWorldDemoScene();
        RegisterWidgetGallery();
#ifdef RK_EFFECT_TEST
        RegisterEffectTestScene();
#endif
#ifdef RK_REVEAL_PREVIEWS
        RegisterRevealPreviewScenes();
#endif
#if RK_GAME_SCENES
        // This switch is tested by value, unlike the #def ones above: defining it as 0 leaves the
        // game scenes out, just as not defining it does.
        RegisterGameScenes(RK_SAMPLE_CONTENT_DIR);
#endif
        // Must stay last: --list, the choice of a default scene and LoadScene all rely on the
        // registrations above.
        return RunHeadless(args);
    });

}  // namespace
