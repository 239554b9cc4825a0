#include "client/Libraries/Utilities/ImageProcessor.h"

#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/http/HttpClient.h"
#include "platform/image/ImageCodec.h"

namespace {
// Cancels a request that has not finished when the routine's frame goes (stopped early).
struct RequestGuard {
    http::HttpRequest request;
    ~RequestGuard() {
        if (request.Valid() && !request.Done()) request.Cancel();
        ImageProcessor::Client().Poll();
    }
};
}  // namespace

std::map<std::string, std::shared_ptr<engine::Texture2D>>& ImageProcessor::Textures() {
    static std::map<std::string, std::shared_ptr<engine::Texture2D>> textures;
    return textures;
}
std::map<std::string, std::shared_ptr<engine::Sprite>>& ImageProcessor::Sprites() {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
    return sprites;
}
http::HttpClient& ImageProcessor::Client() {
    static http::HttpClient client;
    return client;
}
void ImageProcessor::Reset() {
    Textures().clear();
    Sprites().clear();
}

engine::Routine ImageProcessor::DownloadAndResizeTexture(std::string url, int targetWidth, int targetHeight, TextureCallback callback) {
    if (auto it = Textures().find(url); it != Textures().end()) {
        if (callback) callback(it->second);
        co_return;
    }
    http::RequestOptions options;
    options.maxBodyBytes = kMaxBodyBytes;
    RequestGuard guard{Client().Get(url, options)};
    while (!guard.request.Done()) co_await engine::NextFrame();
    Client().Poll();
    std::string error;
    std::shared_ptr<engine::Texture2D> result;
    if (guard.request.GetResult() != http::Result::Success) {
        error = guard.request.Error().empty() ? std::string(http::ResultName(guard.request.GetResult())) : guard.request.Error();
    } else if (auto decoded = image::Decode(guard.request.Body(), &error)) {
        result = ResizeTexture(*decoded, targetWidth, targetHeight);
    }
    if (!result) {
        rk::Log::Error("이미지 로드 실패: {}", error);
        if (callback) callback(nullptr);
        co_return;
    }
    Textures()[url] = result;  // replaces what another download of the same URL stored meanwhile
    if (callback) callback(result);
}

std::shared_ptr<engine::Texture2D> ImageProcessor::ResizeTexture(const engine::Texture2D& texture, int width, int height) {
    auto out = std::make_shared<engine::Texture2D>(image::Resize(texture, width, height));
    out->mipChain = false;
    return out;
}

std::shared_ptr<engine::Sprite> ImageProcessor::GetDynamicSpriteFromTexture(const std::string& url,
                                                                           const std::shared_ptr<engine::Texture2D>& texture) {
    if (auto it = Sprites().find(url); it != Sprites().end()) return it->second;
    if (!texture) return nullptr;
    auto sprite = image::MakeSprite(*texture, url, {0.5f, 0.5f});
    Sprites()[url] = sprite;
    return sprite;
}

void TestDownloadImage::OnStart() {
    const engine::Ref<engine::Image> image(GetGameObject().GetComponent<engine::Image>());
    const std::string url = imageUrl, folder = dataFolder;
    StartRoutine(ImageProcessor::DownloadAndResizeTexture(url, 128, 128, [image, url, folder](std::shared_ptr<engine::Texture2D> t) {
        if (!t) {
            rk::Log::Error("텍스처 다운로드 실패");
            return;
        }
        if (engine::Image* i = image.Get()) i->SetSprite(ImageProcessor::GetDynamicSpriteFromTexture(url, t));
        if (folder.empty()) return;
        const std::filesystem::path dir = std::filesystem::path(folder) / "Resources";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const auto png = image::EncodePng(*t);
        std::ofstream out(dir / "DownloadedImage.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }), "download");
}
