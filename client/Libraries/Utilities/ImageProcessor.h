#pragma once
// Pictures fetched by URL at run time: downloaded over HTTP, scaled to the size they are shown
// in, kept for the rest of the process by URL and turned into UI sprites. The first successful
// download of a URL fixes its size for every later caller; the first sprite of a URL stays; a
// failed download (an error, a body over 16 MiB, a picture that does not decode or is larger
// than 4096 x 4096) is logged and caches nothing. Entries are never removed. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Texture2D.h"

namespace http {
class HttpClient;
}

class ImageProcessor {
public:
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;
    static constexpr std::uint64_t kMaxBodyBytes = 16u << 20;

    // A per-frame routine for the caller to run on one of its components: calls back once with
    // the texture, or with none on failure. The request is disposed of in every case, also when
    // the routine is stopped early.
    static engine::Routine DownloadAndResizeTexture(std::string url, int targetWidth, int targetHeight, TextureCallback callback);
    static std::shared_ptr<engine::Texture2D> ResizeTexture(const engine::Texture2D& texture, int width, int height);
    static std::shared_ptr<engine::Sprite> GetDynamicSpriteFromTexture(const std::string& url,
                                                                        const std::shared_ptr<engine::Texture2D>& texture);

    static bool HasTexture(const std::string& url) { return Textures().count(url) != 0; }
    static bool HasSprite(const std::string& url) { return Sprites().count(url) != 0; }
    // Empties both maps (a fresh process; tests).
    static void Reset();
    static http::HttpClient& Client();

private:
    static std::map<std::string, std::shared_ptr<engine::Texture2D>>& Textures();
    static std::map<std::string, std::shared_ptr<engine::Sprite>>& Sprites();
};

// Downloads one fixed picture at 128 x 128 when it starts, shows it, and writes it as PNG to
// "<dataFolder>/Resources/DownloadedImage.png".
class TestDownloadImage : public engine::Component {
public:
    std::string imageUrl;
    std::string dataFolder;  // the application's data folder; empty: the picture is not written

protected:
    void OnStart() override;
};
