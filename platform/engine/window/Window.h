#pragma once
// The SDL2 window backend: a resizable window whose renderer draws the engine's canvases, an
// SDL_mixer output that plays its audio sources, and SDL's events fed into engine::Input and
// engine::Device. The engine's state is its only input; nothing outside this folder calls SDL.
//
//   engine::window::WindowOptions options;
//   std::string error;
//   auto backend = engine::window::WindowBackend::Open(eng, options, &error);  // null: no display
//   eng.SetBackend(backend.get());
//   eng.RunRealtime();
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"

namespace engine {
class Engine;
}

namespace engine::window {

struct WindowOptions {
    int width = 640;
    int height = 360;
    std::string title = "Rakmoor";
    // The folder of the default font (Fonts/DejaVuSans.ttf); empty: the sample content.
    std::string contentDir;
    bool hidden = false;    // tests: no window on screen (drawing still happens)
    bool software = false;  // the software renderer (tests and CI: the same pixels everywhere)
    bool audio = true;      // open the audio output
};

class WindowBackend : public Backend {
public:
    // Opens the window and the audio output and installs the backend's text measurement in the
    // engine. Null when there is no display (or SDL fails), with the reason in *error.
    static std::unique_ptr<WindowBackend> Open(Engine& engine, const WindowOptions& options, std::string* error);
    ~WindowBackend() override;
    // Whether a display is there to open a window on (DISPLAY or WAYLAND_DISPLAY set, or an SDL
    // video driver named that needs none).
    static bool HasDisplay();
    // The exit code of a tool that needs a display and finds none: 77 (skipped, for CTest), or 1
    // when RK_REQUIRE_DISPLAY=1 (CI: a missing display is a failure).
    static int NoDisplayExitCode();

    void PollEvents(Engine& engine) override;
    void BeginFrame(Engine& engine) override;
    void Draw(Engine& engine) override;
    void Present(Engine& engine) override;
    bool PacesFrames() const override;

    // The drawn frame as RGBA bytes, rows top-down (read before Present). Empty on failure.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height);
    // Keep a copy of each frame as it is presented (for SaveScreenshot after a real-time run).
    void KeepLastFrame(bool keep);
    // Writes the last presented frame (kept with KeepLastFrame), else the frame drawn now, as a
    // PNG file. False with the reason in *error when there is no frame or the file cannot be
    // written.
    bool SaveScreenshot(const std::string& path, std::string* error);
    // The default content folder (the repository's sample content).
    static std::string DefaultContentDir();
    // What was drawn last frame (tests, benchmarks).
    struct Stats {
        int quads = 0;
        int texts = 0;
        int glyphs = 0;
        int cameras = 0;    // cameras that drew
        int renderers = 0;  // world renderers drawn
        int triangles = 0;  // world triangles handed to SDL
        int variants = 0;   // grey, silhouette or blurred pictures made (each once per picture and kind)
    };
    Stats LastStats() const;
    // Benchmarks: records the SDL draw calls of the frames drawn while on, each BeginFrame
    // starting the list over; off keeps the last frame's list. DrawRecorded draws that list again
    // by direct SDL calls (a clear, then each call with its texture, modes, clip and target; the
    // caller presents), with no engine work: the same triangles without the backend's own cost.
    void SetRecording(bool on);
    std::size_t RecordedCalls() const;
    std::size_t RecordedTriangles() const;
    void DrawRecorded();
    // SDL calls that failed in this process (each is logged with SDL_GetError).
    int Errors() const;
    // SDL's id of the window (tests push events for it and resize it).
    std::uint32_t WindowId() const;
    // Resizes the window as a player dragging its edge would: SDL's resize event follows and
    // the next PollEvents hands the new size to the device.
    void Resize(int width, int height);
    // Whether the audio output is open.
    bool AudioOpen() const;

    struct Impl;

private:
    explicit WindowBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Registers the demo scene "EngineDemo": a sliced panel, a two-run text, a labelled button off
// the vertical centre that plays a click, masked scroll content and an input field. Its assets
// come from the sample content through the engine's resources.
void RegisterEngineDemoScene();

// Registers the demo scene "WorldDemo": a map floor seen by a top-down orthographic camera, unit
// tokens (one flashing red, one grey), team rings, a line, a particle burst, a world-space label,
// a model inset drawn by a second camera into a render texture and an ellipse-masked corner.
// Sprites are taken from the content by path when present, else made in code.
void RegisterWorldDemoScene();

// The default content as the engine's resource provider, when none is installed.
void InstallSampleContent(Engine& engine, const std::string& contentDir = {});

}  // namespace engine::window
