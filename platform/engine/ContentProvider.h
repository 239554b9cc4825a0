#pragma once
// Backs the engine's resources with a content source (a directory or memory store of assets by
// address). The kind of asset follows the address's extension:
//   .png .jpg .jpeg          Sprite (PNG width and height read from its header)
//   .ogg .wav                AudioClip (length read from the Ogg or WAV headers; 0 when unknown)
//   .ttf .otf                Font
//   .txt .json .csv .xml     TextAsset
//   anything else            BytesAsset
// Missing assets and refused addresses yield nothing; an asset that exists but cannot be read
// raises an error that the resource cache logs.
#include <memory>

#include "platform/content/ContentSource.h"
#include "platform/engine/Resources.h"

namespace engine {

class ContentResourceProvider : public ResourceProvider {
public:
    explicit ContentResourceProvider(std::shared_ptr<content::IContentSource> source) : source_(std::move(source)) {}
    std::shared_ptr<Asset> Load(std::string_view normalizedPath) override;

    // Header readers (bounds-checked; false when the bytes are not of that format).
    static bool ReadPngSize(const std::vector<std::uint8_t>& bytes, int& width, int& height);
    static bool ReadOggLength(const std::vector<std::uint8_t>& bytes, double& seconds, int& channels, int& rate);
    static bool ReadWavLength(const std::vector<std::uint8_t>& bytes, double& seconds, int& channels, int& rate);

private:
    std::shared_ptr<content::IContentSource> source_;
};

}  // namespace engine
