#pragma once
// The backend's parts behind WindowBackend (SDL types stay inside this folder).
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/engine/Graphic.h"
#include "platform/engine/Math.h"
#include "platform/engine/window/Window.h"

namespace engine {
class Engine;
class Camera;
class Canvas;
class Material;
class Renderer;
class RenderTexture;
struct Mesh;
class Sprite;
class Font;
class AudioClip;
}  // namespace engine

namespace engine::window {

// Logs a failed SDL call with SDL_GetError and counts it.
void LogSdlError(const char* what);
int SdlErrorCount();
// Logs a message once per key (a missing or damaged asset).
void LogOnce(const std::string& key, const std::string& message);

// The SDL draw calls of a drawn frame, kept while a recording is on (benchmarks draw them again
// by direct SDL calls): each call with its texture's modes, the clip and the target it drew in.
struct DrawRecord {
    SDL_Texture* texture = nullptr;
    SDL_Texture* target = nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;  // the texture's, or the renderer's for untextured triangles
    SDL_Color modulate{255, 255, 255, 255};    // the texture's colour and alpha mods
    bool clipped = false;
    SDL_Rect clip{};
    enum class Kind { Triangles, Copy, Fill } kind = Kind::Triangles;  // Copy: src to dst; Fill: dst's rectangle
    SDL_Color fill{};  // the draw colour of a fill
    SDL_Rect src{};
    SDL_FRect dst{};
    std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
};
struct DrawRecording {
    std::vector<DrawRecord> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Clear() {
        calls.clear();
        vertices.clear();
        indices.clear();
    }
};
// The recording the drawing adds to, or null.
DrawRecording*& ActiveRecording();
// SDL_RenderGeometry, SDL_RenderCopyF and SDL_RenderFillRect, recorded first while a recording is on.
int RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
int RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst);
int RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect);

// Fonts opened at pixel sizes and their glyphs as textures; also the engine's text measurement.
class FontCache : public TextMeasurer {
public:
    FontCache(Engine& engine, std::string defaultFontPath);
    ~FontCache() override;
    void SetRenderer(SDL_Renderer* r) { renderer_ = r; }
    float Advance(std::string_view fontName, float size, bool bold, bool italic, char32_t character) override;

    struct Glyph {
        SDL_Texture* texture = nullptr;  // white; null for an empty glyph
        int width = 0, height = 0;       // of the texture (the font's line height)
        int advance = 0;
    };
    // The font for a text's font name at a pixel size with a style; null when none can be opened.
    TTF_Font* Get(std::string_view fontName, int pixelSize, bool bold, bool italic);
    const Glyph* GetGlyph(TTF_Font* font, char32_t cp);
    void Clear();

private:
    struct FontData {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    };
    const FontData* Data(std::string_view fontName);
    Engine& engine_;
    SDL_Renderer* renderer_ = nullptr;
    std::string defaultPath_;
    std::shared_ptr<const std::vector<std::uint8_t>> defaultBytes_;
    std::map<std::string, FontData, std::less<>> data_;  // by font name ("" = default)
    std::map<std::tuple<const void*, int, int>, TTF_Font*> fonts_;
    std::map<std::pair<TTF_Font*, char32_t>, Glyph> glyphs_;
};

// Draws an engine's state: the cameras' world (World.cpp), then the root canvases.
class CanvasDrawer {
public:
    CanvasDrawer(SDL_Renderer* renderer, FontCache& fonts);
    ~CanvasDrawer();
    // The cameras in order (targets first, then by depth), each drawing its renderers and the
    // world-space canvases it shows.
    void DrawWorld(Engine& engine);
    // The screen-space canvases.
    void Draw(Engine& engine);
    WindowBackend::Stats stats;

    struct Tex {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // The texture of a sprite's picture (its sheet's for an atlas sprite), decoded once.
    const Tex* TextureOf(const std::shared_ptr<const Sprite>& sprite);
    // The drawing target of a render texture, made at its exact size (null for a zero size).
    SDL_Texture* TargetOf(const std::shared_ptr<const RenderTexture>& texture);
    // A picture made grey (r = g = b) or white with its alpha (the flash silhouette), or kept
    // (Plain), then box-blurred by `blur` pixels (0: not). Made once per picture, kind and radius.
    enum class Variant { Plain = 0, Grey = 1, Silhouette = 2 };
    SDL_Texture* VariantOf(const std::shared_ptr<const Sprite>& sprite, Variant v, int blur = 0);
    // The variant of a texture made by TextureOf (white and unknown textures, such as the white
    // glyphs, are their own).
    SDL_Texture* VariantOfTexture(SDL_Texture* texture, Variant v, int blur = 0);

private:
    struct Walk;
    struct WorldPass;
    void DrawCanvasTree(Canvas& canvas, const Camera* camera, float targetHeight);
    SDL_Renderer* renderer_;
    FontCache& fonts_;
    SDL_Texture* white_ = nullptr;
    std::uint64_t frames_ = 0;
    std::unordered_map<const Sprite*, std::pair<std::weak_ptr<const Sprite>, Tex>> textures_;
    std::map<std::pair<const Sprite*, int>, std::pair<std::weak_ptr<const Sprite>, SDL_Texture*>> variants_;
    std::map<const Sprite*, std::pair<std::weak_ptr<const Sprite>, SDL_Texture*>> targets_;
    std::unordered_map<SDL_Texture*, std::weak_ptr<const Sprite>> owners_;
    friend struct Walk;
    friend struct WorldPass;
};

// Where a sound device could be: the driver asked for, a sound server's socket, an ALSA
// configuration, a sound card's playback device.
struct SoundProbe {
    std::string driver;       // SDL_AUDIODRIVER
    std::string pulseServer;  // PULSE_SERVER
    std::string runtimeDir;   // XDG_RUNTIME_DIR (pulse/native, pipewire-0)
    std::string home;         // HOME (.asoundrc)
    std::string systemPulse = "/var/run/pulse/native";
    std::string alsaConfig = "/etc/asound.conf";
    std::string devSnd = "/dev/snd";  // pcmC<card>D<device>p
    static SoundProbe FromEnvironment();
};
// False when the machine has no sound device at all: no driver asked for, no sound server, no
// ALSA configuration and no playback device.
bool SoundOutputMayExist(const SoundProbe& probe);

// Plays the engine's audio sources with SDL_mixer.
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    bool Open();
    bool IsOpen() const { return open_; }
    void Update(Engine& engine);

private:
    Mix_Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip);
    struct SourceState {
        int channel = -1;
        std::uint64_t serial = 0;
        std::uint64_t oneShotSerial = 0;
        bool paused = false;
        bool seen = false;
    };
    bool open_ = false;
    std::unordered_map<const AudioClip*, std::pair<std::weak_ptr<AudioClip>, Mix_Chunk*>> chunks_;
    std::map<std::uint64_t, SourceState> sources_;
};

}  // namespace engine::window
