/*
 * Opens an SDL window and renderer for an engine, turns SDL's events into engine input, and runs
 * the frame around the canvas drawer and the audio output. Open builds everything in one Impl,
 * which the methods share and whose destructor takes it down in order. In a frame, BeginFrame
 * brings vsync, sleep and screen size up to date and clears, Draw renders and updates the sound,
 * and Present shows the result. While recording is on, the Render wrappers copy their calls into a
 * process-wide active recording, which DrawRecorded can replay without the engine.
 */
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/window/Internal.h"

namespace engine::window {

namespace {
// Counts for the whole process, not for one backend, so errors from an earlier backend are still
// in what Errors returns.
int gErrors = 0;
// Guards gLogged below.
std::mutex gLogMutex;
// Keys already reported. Nothing removes them, so a key stays silent until the process ends.
std::set<std::string> gLogged;
}  // namespace

// Call it straight after the failing SDL call: SDL_GetError holds the latest message, and another
// failure in between would replace it.
void LogSdlError(const char* what) {
    ++gErrors;
    rk::Log::Error("{}{} failed: {}", rk::Log::Prefix("Window", "SDL"), what, SDL_GetError());
}
int SdlErrorCount() { return gErrors; }

// The insert is both the test and the mark, so two threads with the same key cannot both log. The
// lock ends before the log call, which keeps the mutex out of the logger.
void LogOnce(const std::string& key, const std::string& message) {
    {
        std::lock_guard lock(gLogMutex);
        if (!gLogged.insert(key).second) return;
    }
    rk::Log::Error("{}{}", rk::Log::Prefix("Window", "Assets"), message);
}

// SDL key codes to the engine's; None for keys the engine does not name.
KeyCode MapKey(SDL_Keycode k) {
    // Letters and digits map by offset, which needs both enums to keep them in one unbroken run.
    // SDLK_c - SDLK_a is 2, so C becomes KeyCode::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // the device's back key
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_F12: return static_cast<KeyCode>(293);  // F12: the developer tools' debug panel key
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// Holds the state of one open window. The pointers to SDL objects are owned here and the engine
// pointer is borrowed: the destructor still calls the engine, so the engine must outlive the
// backend.
struct WindowBackend::Impl {
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<CanvasDrawer> drawer;
    std::unique_ptr<AudioOutput> audio;
    bool software = false;
    // -1 matches neither 0 nor 1, so the first BeginFrame sends the engine's setting to SDL
    // whatever it is.
    int vsync = -1;
    int sleepTimeout = 0;
    // True while the current pause came from minimising the window, so that restoring it ends that
    // pause and no other.
    bool pausedByMinimise = false;
    bool textInput = false;
    int width = 0, height = 0;  // drawable pixels
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> engine pointer id (1, 2, ...)
    // The latest pointer move not yet given to the input; an id of -1 means none is waiting.
    struct PendingMove {
        int id = -1;
        Vector2 at;
    } move;
    bool audioDevicesListed = false;
    bool keepFrame = false;
    bool recordingOn = false;
    DrawRecording recording;          // the draw calls of the last frame drawn while recording
    std::vector<std::uint8_t> frame;  // the last presented frame, when kept
    int frameW = 0, frameH = 0;

    // The order matters. Pointers that others hold to this object go first, then the drawer, which
    // refers to the font cache, then the fonts. Textures and fonts have to be released while the
    // renderer and SDL_ttf are still up, so the renderer and the library shutdowns come after
    // them. It also runs when Open gives up halfway, hence the null checks.
    ~Impl() {
        // The active recording is a process-wide pointer and would dangle once this member is
        // gone; another backend's recording is left alone.
        if (ActiveRecording() == &recording) ActiveRecording() = nullptr;
        if (engine && engine->GetTextMeasurer() == fonts.get()) engine->SetTextMeasurer(nullptr);
        if (engine && engine->GetBackend()) engine->SetBackend(nullptr);
        drawer.reset();
        fonts.reset();
        audio.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (textInput) SDL_StopTextInput();
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }

    // Window pixels (SDL: origin top-left) to the engine's screen (origin bottom-left, drawable
    // pixels on high-DPI screens).
    Vector2 ToScreen(float x, float y) const {
        // The y axis is flipped after scaling. With a 640x360 window and 1280x720 drawable pixels,
        // both scales are 2, so a click at (100, 50) becomes (200, 720 - 100) = (200, 620). A
        // window size of zero gives a scale of 1 instead of a division by zero.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = ww > 0 ? static_cast<float>(width) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(height) / static_cast<float>(wh) : 1.0f;
        return {x * sx, static_cast<float>(height) - y * sy};
    }

    // Runs at opening, on resize events and in each BeginFrame, so it must be cheap to repeat: the
    // device hears of it when the size differs from the one stored here or from its own.
    void UpdateScreen() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
            LogSdlError("SDL_GetRendererOutputSize");
            SDL_GetWindowSize(window, &w, &h);
        }
        // An empty size is ignored and the last good one stays, so the engine never gets a
        // zero-sized screen from here.
        if (w <= 0 || h <= 0) return;
        float dpi = 0;
        const int display = SDL_GetWindowDisplayIndex(window);
        // The diagonal DPI is used, with 96 when the display is unknown, the query fails or the
        // answer is not positive.
        if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0)) dpi = 96;
        Device& device = engine->GetDevice();
        if (w != width || h != height || device.ScreenWidth() != w || device.ScreenHeight() != h) {
            width = w;
            height = h;
            device.SetScreen(w, h, dpi);
        }
    }

    // Hands over the waiting move, if there is one. Presses, releases, keys, wheel and typed text
    // call it first, so the engine sees the pointer where it was when they happened.
    void FlushMove() {
        if (move.id < 0) return;
        engine->GetInput().PointerMove(move.id, move.at);
        move.id = -1;
    }
    // Consecutive moves of one pointer become one: the hit test runs once for them, never across
    // a press or a release.
    void QueueMove(int id, Vector2 at) {
        // A waiting move of another pointer is sent before it is replaced. Moves 0 to (1,1), 0 to
        // (2,2), then 1 to (5,5) reach the engine as 0 at (2,2) and later 1 at (5,5).
        if (move.id >= 0 && move.id != id) FlushMove();
        move = {id, at};
    }

    // Gives a finger the lowest id not in use, starting at 1 because 0 is the mouse. With fingers
    // 1 and 2 down, lifting the first frees id 1 for the next finger. Without `create`, an unknown
    // finger gives -1 and the caller drops the event.
    int FingerId(SDL_FingerID f, bool create) {
        auto it = fingers.find(f);
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        int id = 1;
        while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& kv) { return kv.second == id; })) ++id;
        fingers[f] = id;
        return id;
    }

    // Passes one SDL event on to the engine. Moves are queued and not sent at once, so PollEvents
    // has to flush after its last event.
    void Handle(const SDL_Event& e) {
        Input& input = engine->GetInput();
        switch (e.type) {
            case SDL_QUIT: engine->Quit(); break;
            case SDL_APP_WILLENTERBACKGROUND: engine->SetApplicationPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine->SetApplicationPause(false); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // SDL can send both events for one resize; the second finds the size unchanged
                    // and does nothing.
                    case SDL_WINDOWEVENT_RESIZED: UpdateScreen(); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // If the engine is already paused for another reason, the flag stays false
                        // and restoring the window leaves that pause in place.
                        if (!engine->IsPaused()) {
                            pausedByMinimise = true;
                            engine->SetApplicationPause(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (pausedByMinimise) {
                            pausedByMinimise = false;
                            engine->SetApplicationPause(false);
                        }
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also makes mouse events out of touches. The finger events below already
                // cover those, so without this test one tap would press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                FlushMove();
                // Right and middle go in as mouse buttons 1 and 2 without a position; the flush
                // above has just brought the pointer up to date. The left button is pointer 0 and
                // carries its position.
                if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
                    const int button = e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        input.MouseButtonDown(button);
                    else
                        input.MouseButtonUp(button);
                    break;
                }
                if (e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.PointerDown(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                else
                    input.PointerUp(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                QueueMove(0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, so they are scaled to
                // window units before ToScreen. In a 640 wide window, x = 0.25 is 160.
                const Vector2 at = ToScreen(e.tfinger.x * static_cast<float>(WindowW()), e.tfinger.y * static_cast<float>(WindowH()));
                // A press is the one event that may create an id. A motion or release of a finger
                // whose press was not seen here gets -1 and is ignored.
                const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                if (e.type == SDL_FINGERMOTION) {
                    QueueMove(id, at);
                    break;
                }
                FlushMove();
                if (e.type == SDL_FINGERDOWN) {
                    input.PointerDown(id, at);
                } else {
                    input.PointerUp(id, at);
                    // The id is freed after the release has been sent, and a later touch may take
                    // it again.
                    fingers.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The engine gets one KeyDown per physical press. Held keys still repeat in text
                // fields, because typed characters arrive separately as SDL_TEXTINPUT.
                if (e.key.repeat) break;
                const KeyCode k = MapKey(e.key.keysym.sym);
                if (k == KeyCode::None) break;
                FlushMove();
                if (e.type == SDL_KEYDOWN)
                    input.KeyDown(k);
                else
                    input.KeyUp(k);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                FlushMove();
                {
                    // With reversed ("natural") scrolling SDL reports the opposite sign;
                    // multiplying by -1 undoes that, so a flipped y of 1 is passed on as -1.
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    input.Scroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
                }
                break;
            case SDL_TEXTEDITING:
                // Unfinished input-method text, shown before it is committed; the committed text
                // arrives as SDL_TEXTINPUT.
                if (SelectedTakesText()) input.SetComposition(e.edit.text);
                break;
            case SDL_TEXTINPUT:
                FlushMove();
                if (SelectedTakesText()) input.TypeText(e.text.text);
                break;
            case SDL_AUDIODEVICEADDED:
            case SDL_AUDIODEVICEREMOVED:
                // The devices present at start-up are announced once; later changes reset the output.
                if (audioDevicesListed && !e.adevice.iscapture) engine->GetDevice().audioConfigurationChanged.Invoke(true);
                break;
            default: break;
        }
    }

    int WindowW() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return w;
    }
    int WindowH() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return h;
    }

    // True when the selected object has an InputField. Having nothing selected counts as no.
    bool SelectedTakesText() const {
        GameObject* selected = engine->GetInput().CurrentSelected();
        return selected && selected->GetComponent<InputField>() != nullptr;
    }
};

// Private, so that backends come out of Open, which calls it once the window, renderer, fonts and
// drawer exist. The methods therefore use those without checking; the audio may be null.
WindowBackend::WindowBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header because destroying the unique_ptr needs the full Impl.
WindowBackend::~WindowBackend() = default;

// RK_SOURCE_DIR wins when its content/sample folder exists; otherwise the path built into the
// program is returned without a check.
std::string WindowBackend::DefaultContentDir() {
    if (const char* src = std::getenv("RK_SOURCE_DIR"); src && *src) {
        const std::filesystem::path p = std::filesystem::path(src) / "content" / "sample";
        if (std::filesystem::exists(p)) return p.string();
    }
    return RK_SAMPLE_CONTENT_DIR;
}

bool WindowBackend::HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A named driver other than x11 or wayland, such as "dummy", needs no display server. Those
    // two still need one of the variables below.
    if (driver && *driver && std::string_view(driver) != "x11" && std::string_view(driver) != "wayland") return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int WindowBackend::NoDisplayExitCode() {
    const char* require = std::getenv("RK_REQUIRE_DISPLAY");
    // Only the exact value "1" makes a missing display a failure; unset or anything else gives 77.
    return require && std::string_view(require) == "1" ? 1 : 77;
}

// Builds the backend step by step. Without a display, SDL video, a window or a renderer it returns
// null with the reason; trouble with fonts, image support or audio lets the window open anyway.
std::unique_ptr<WindowBackend> WindowBackend::Open(Engine& engine, const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<WindowBackend> {
        if (error) *error = why;
        return nullptr;
    };
    if (!HasDisplay()) return fail("no display (DISPLAY is not set); run under a desktop session or Xvfb (xvfb-run)");
    // The hints come before the window, renderer and textures that they affect.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest pixel
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");    // synthesised mouse events are recognised and skipped
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // No Impl exists yet to clean up, so SDL is shut down here, after its message has been
        // copied.
        const std::string why = std::string("SDL could not open the display: ") + SDL_GetError();
        SDL_Quit();
        return fail(why);
    }
    auto impl = std::make_unique<Impl>();
    impl->engine = &engine;
    impl->software = options.software;
    if (TTF_Init() != 0) LogSdlError("TTF_Init");
    // IMG_Init returns the formats it could load. PNG is the one checked, so missing JPG support
    // is not reported.
    if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) == 0) LogSdlError("IMG_Init");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                    options.height, flags);
    // From here on an early return destroys impl, and its destructor releases whatever was made so
    // far. The error text is built before that happens.
    if (!impl->window) return fail(std::string("SDL could not open a window: ") + SDL_GetError());
    const Uint32 rflags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    impl->renderer = SDL_CreateRenderer(impl->window, -1, rflags | SDL_RENDERER_TARGETTEXTURE);
    // A machine without a usable accelerated renderer still gets a window, drawn in software.
    if (!impl->renderer && !options.software) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return fail(std::string("SDL could not make a renderer: ") + SDL_GetError());
    if (SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND) != 0) LogSdlError("SDL_SetRenderDrawBlendMode");

    std::string dir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    impl->fonts = std::make_unique<FontCache>(engine, (std::filesystem::path(dir) / "Fonts" / "DejaVuSans.ttf").string());
    impl->fonts->SetRenderer(impl->renderer);
    impl->drawer = std::make_unique<CanvasDrawer>(impl->renderer, *impl->fonts);
    engine.SetTextMeasurer(impl->fonts.get());
    if (options.audio) {
        impl->audio = std::make_unique<AudioOutput>();
        // A failed audio output is dropped, so the null pointer makes Draw skip sound and
        // AudioOpen return false.
        if (!impl->audio->Open()) impl->audio.reset();
    }
    // Gives the device its real size before the first frame; width and height start at 0, so this
    // call reports it.
    impl->UpdateScreen();
    engine.GetDevice().SetOperatingSystem(std::string(SDL_GetPlatform()));
    engine.GetDevice().SetMultiTouch(SDL_GetNumTouchDevices() > 0);
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(impl)));
}

// Drains SDL's queue, then settles what the events left open: the last queued move, and whether
// typing should be on.
void WindowBackend::PollEvents(Engine& engine) {
    Impl& m = *impl_;
    m.engine = &engine;
    SDL_Event e;
    while (SDL_PollEvent(&e)) m.Handle(e);
    m.FlushMove();
    // Set after the first drain, so the device events queued at start-up pass without a signal and
    // those in later polls raise one.
    m.audioDevicesListed = true;
    // Typing is on while an input field is selected (shows the on-screen keyboard where there is one).
    const bool wantText = m.SelectedTakesText();
    if (wantText != m.textInput) {
        m.textInput = wantText;
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

// Applies settings that the engine may have changed since the last frame, comparing each with the
// value last sent, then clears the window for drawing.
void WindowBackend::BeginFrame(Engine& engine) {
    Impl& m = *impl_;
    const int vsync = engine.VSyncCount() > 0 ? 1 : 0;
    if (vsync != m.vsync) {
        m.vsync = vsync;
        // A refusal is expected from the software renderer and is not logged for it.
        if (SDL_RenderSetVSync(m.renderer, vsync) != 0 && !m.software) LogSdlError("SDL_RenderSetVSync");
    }
    const int sleep = engine.GetDevice().SleepTimeout();
    if (sleep != m.sleepTimeout) {
        m.sleepTimeout = sleep;
        if (sleep == -1)
            SDL_DisableScreenSaver();  // -1: keep the screen on
        else
            SDL_EnableScreenSaver();
    }
    m.UpdateScreen();
    // Recording starts here and not in SetRecording, so a list begins with a whole frame. The
    // clear below is not in the list; DrawRecorded repeats it with the same colour.
    if (m.recordingOn) {
        m.recording.Clear();
        ActiveRecording() = &m.recording;
    }
    if (SDL_SetRenderDrawColor(m.renderer, 24, 26, 32, 255) != 0) LogSdlError("SDL_SetRenderDrawColor");
    if (SDL_RenderClear(m.renderer) != 0) LogSdlError("SDL_RenderClear");
}

void WindowBackend::Draw(Engine& engine) {
    // Reset before both passes, so LastStats describes the latest frame alone. The world is drawn
    // first and the screen-space canvases go over it.
    impl_->drawer->stats = {};
    impl_->drawer->DrawWorld(engine);
    impl_->drawer->Draw(engine);
    if (impl_->audio) impl_->audio->Update(engine);
}

void WindowBackend::Present(Engine&) {
    // Pixels are read before presenting because the back buffer's content is undefined afterwards.
    // If the read fails, the previously kept frame stays.
    if (impl_->keepFrame) {
        int w = 0, h = 0;
        auto px = ReadPixels(w, h);
        if (!px.empty()) {
            impl_->frame = std::move(px);
            impl_->frameW = w;
            impl_->frameH = h;
        }
    }
    SDL_RenderPresent(impl_->renderer);
}

// Turning it off stops new copies but keeps the last one, which SaveScreenshot still prefers to
// the current frame.
void WindowBackend::KeepLastFrame(bool keep) { impl_->keepFrame = keep; }

// ---- recorded draw calls ----------------------------------------------------------------------

DrawRecording*& ActiveRecording() {
    static DrawRecording* recording = nullptr;
    return recording;
}

namespace {
// Adds an entry with the state SDL would draw with right now, since a texture's mods and the clip
// can change before the next call. The returned reference lasts until the next entry is added, as
// the vector may move, so callers fill it in at once. The texture and target pointers are not
// owned.
DrawRecord& Record(SDL_Renderer* renderer, SDL_Texture* texture, DrawRecording& recording) {
    DrawRecord& call = recording.calls.emplace_back();
    call.texture = texture;
    call.target = SDL_GetRenderTarget(renderer);
    if (texture != nullptr) {
        SDL_GetTextureBlendMode(texture, &call.mode);
        SDL_GetTextureColorMod(texture, &call.modulate.r, &call.modulate.g, &call.modulate.b);
        SDL_GetTextureAlphaMod(texture, &call.modulate.a);
    } else {
        SDL_GetRenderDrawBlendMode(renderer, &call.mode);
    }
    call.clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    if (call.clipped) SDL_RenderGetClipRect(renderer, &call.clip);
    return call;
}
}  // namespace

int RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount) {
    if (DrawRecording* recording = ActiveRecording(); recording != nullptr && count > 0) {
        DrawRecord& call = Record(renderer, texture, *recording);
        // Offsets are stored, not pointers, because the shared vectors move as they grow.
        call.firstVertex = recording->vertices.size();
        call.vertexCount = static_cast<std::size_t>(count);
        recording->vertices.insert(recording->vertices.end(), vertices, vertices + count);
        call.firstIndex = recording->indices.size();
        if (indices != nullptr) {
            // Indices are kept as given, relative to the call's own vertices. If firstVertex is 4,
            // indices 0, 1, 2 mean the stored vertices 4, 5 and 6, which works because
            // DrawRecorded passes the shifted vertex pointer.
            recording->indices.insert(recording->indices.end(), indices, indices + indexCount);
            call.indexCount = static_cast<std::size_t>(indexCount);
        } else {
            // Without indices SDL takes the vertices in order, so that order is written out: 6
            // vertices give 0 to 5, two triangles. Replay and counting then need no special case.
            for (int i = 0; i < count; ++i) recording->indices.push_back(i);
            call.indexCount = static_cast<std::size_t>(count);
        }
    }
    return SDL_RenderGeometry(renderer, texture, vertices, count, indices, indexCount);
}

int RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    if (DrawRecording* recording = ActiveRecording(); recording != nullptr && src != nullptr && dst != nullptr) {
        DrawRecord& call = Record(renderer, texture, *recording);
        call.kind = DrawRecord::Kind::Copy;
        call.src = *src;
        call.dst = *dst;
    }
    return SDL_RenderCopyF(renderer, texture, src, dst);
}

int RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    if (DrawRecording* recording = ActiveRecording(); recording != nullptr && rect != nullptr) {
        DrawRecord& call = Record(renderer, nullptr, *recording);
        call.kind = DrawRecord::Kind::Fill;
        // A fill takes its colour from the renderer's draw colour, which later calls change, so it
        // is copied with the rectangle.
        SDL_GetRenderDrawColor(renderer, &call.fill.r, &call.fill.g, &call.fill.b, &call.fill.a);
        call.dst = {static_cast<float>(rect->x), static_cast<float>(rect->y), static_cast<float>(rect->w), static_cast<float>(rect->h)};
    }
    return SDL_RenderFillRect(renderer, rect);
}

void WindowBackend::SetRecording(bool on) {
    impl_->recordingOn = on;
    // Recording stops at once, but the list stays for DrawRecorded and the counts. Another
    // backend's active recording is not touched.
    if (!on && ActiveRecording() == &impl_->recording) ActiveRecording() = nullptr;
}

std::size_t WindowBackend::RecordedCalls() const { return impl_->recording.calls.size(); }

std::size_t WindowBackend::RecordedTriangles() const {
    std::size_t n = 0;
    // A copy or fill is one rectangle, counted as two triangles. A geometry call with 6 indices
    // plus one copy gives 2 + 2 = 4.
    for (const DrawRecord& call : impl_->recording.calls) n += call.kind == DrawRecord::Kind::Triangles ? call.indexCount / 3 : 2;
    return n;
}

// The recorded textures and targets must still exist, since the list holds bare pointers to them.
void WindowBackend::DrawRecorded() {
    Impl& m = *impl_;
    DrawRecording* active = ActiveRecording();
    ActiveRecording() = nullptr;  // drawing the list must not add to it
    SDL_Renderer* r = m.renderer;
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 24, 26, 32, 255);
    SDL_RenderClear(r);
    SDL_Texture* target = nullptr;
    const DrawRecording& list = m.recording;
    for (const DrawRecord& call : list.calls) {
        // The target is switched before the clip is set, because SDL's clip goes with the current
        // target. Calls in a row on one target switch once.
        if (call.target != target) {
            SDL_SetRenderTarget(r, call.target);
            target = call.target;
        }
        SDL_RenderSetClipRect(r, call.clipped ? &call.clip : nullptr);
        if (call.texture != nullptr) {
            SDL_SetTextureBlendMode(call.texture, call.mode);
            SDL_SetTextureColorMod(call.texture, call.modulate.r, call.modulate.g, call.modulate.b);
            SDL_SetTextureAlphaMod(call.texture, call.modulate.a);
        } else {
            SDL_SetRenderDrawBlendMode(r, call.mode);
        }
        switch (call.kind) {
            case DrawRecord::Kind::Copy: SDL_RenderCopyF(r, call.texture, &call.src, &call.dst); break;
            case DrawRecord::Kind::Fill: {
                SDL_SetRenderDrawColor(r, call.fill.r, call.fill.g, call.fill.b, call.fill.a);
                SDL_RenderFillRectF(r, &call.dst);
                break;
            }
            case DrawRecord::Kind::Triangles:
                SDL_RenderGeometry(r, call.texture, list.vertices.data() + call.firstVertex, static_cast<int>(call.vertexCount),
                                   list.indices.data() + call.firstIndex, static_cast<int>(call.indexCount));
                break;
        }
        // Untextured calls change the renderer's own blend mode; it goes back to the blending that
        // Open set up, which later drawing relies on.
        if (call.texture == nullptr) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    if (target != nullptr) SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    ActiveRecording() = active;
}

// Takes the kept frame if there is one, else reads the renderer. The pixels are encoded to a
// temporary file first, and the target path changes only when the rename succeeds.
bool WindowBackend::SaveScreenshot(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::vector<std::uint8_t> px = impl_->frame;
    int w = impl_->frameW, h = impl_->frameH;
    if (px.empty()) px = ReadPixels(w, h);
    if (px.empty() || w <= 0 || h <= 0) return fail("no frame was drawn");
    // The surface points into px and does not copy it, so px has to live until the surface is
    // freed. A row is w * 4 bytes with no padding.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(std::string("SDL could not wrap the frame: ") + SDL_GetError());
    // Written next to the file and renamed, so a failed write leaves no half picture behind.
    const std::string temp = path + ".part";
    const bool ok = IMG_SavePNG(s, temp.c_str()) == 0;
    // The message is copied before the calls below can replace it.
    const std::string why = ok ? std::string() : std::string(IMG_GetError());
    SDL_FreeSurface(s);
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(temp, ec);
        return fail("cannot write '" + path + "': " + (why.empty() ? "unknown error" : why));
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return fail("cannot write '" + path + "': " + ec.message());
    }
    return true;
}

// False before the first BeginFrame, while vsync is still -1, and whenever the software renderer
// was asked for.
bool WindowBackend::PacesFrames() const { return impl_->vsync > 0 && !impl_->software; }

std::vector<std::uint8_t> WindowBackend::ReadPixels(int& width, int& height) {
    // Zeroed first, so a failed read leaves an empty vector and a size of 0x0.
    width = height = 0;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) != 0) {
        LogSdlError("SDL_GetRendererOutputSize");
        return {};
    }
    // Four bytes a pixel, widened to size_t before multiplying so that a large window does not
    // overflow int. RGBA32 means R, G, B, A in memory order on any machine.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) != 0) {
        LogSdlError("SDL_RenderReadPixels");
        return {};
    }
    width = w;
    height = h;
    return out;
}

WindowBackend::Stats WindowBackend::LastStats() const { return impl_->drawer->stats; }
int WindowBackend::Errors() const { return SdlErrorCount(); }
std::uint32_t WindowBackend::WindowId() const { return SDL_GetWindowID(impl_->window); }
void WindowBackend::Resize(int width, int height) {
    // Sizes of zero or less are ignored. Nothing else is updated here; the new size is picked up
    // by UpdateScreen.
    if (width > 0 && height > 0) SDL_SetWindowSize(impl_->window, width, height);
}
bool WindowBackend::AudioOpen() const { return impl_->audio && impl_->audio->IsOpen(); }

void InstallSampleContent(Engine& engine, const std::string& contentDir) {
    // Falls back to the same folder as Open, so by default the font and the assets come from one
    // place.
    const std::string dir = contentDir.empty() ? WindowBackend::DefaultContentDir() : contentDir;
    engine.GetResources().SetProvider(
        std::make_shared<ContentResourceProvider>(std::make_shared<content::DirectorySource>(dir)));
}

}  // namespace engine::window
