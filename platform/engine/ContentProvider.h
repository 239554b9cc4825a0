#pragma once
// Backs the engine's resources with a content source (a directory or memory store of assets by
// address). The kind of asset follows the address's extension:
//   .png .jpg .jpeg          Sprite (PNG width and height read from its header)
//   .ogg .wav                AudioClip (length read from the Ogg or WAV headers; 0 when unknown)
//   .ttf .otf                Font
//   .txt .json .csv .xml     TextAsset
//   .spriteatlas             SpriteAtlas (a text document naming its sheet picture; below)
//   anything else            BytesAsset
// Missing assets and refused addresses yield nothing; an asset that exists but cannot be read
// raises an error that the resource cache logs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

    // A sprite atlas document, one directive a line (blank lines and lines starting with '#'
    // are skipped; fields are separated by spaces or tabs):
    //   sheet PATH                         the sheet picture (a PNG), relative to the document's
    //                                      folder; exactly one, before the sprites
    //   sprite NAME X Y W H PX PY L B R T  a sprite: its rectangle in the sheet (pixels, origin
    //                                      bottom-left), pivot (pixels from the rectangle's
    //                                      bottom-left corner) and nine-slice border (left,
    //                                      bottom, right, top)
    struct SpriteAtlasEntry {
        std::string name;
        Rect rect;
        Vector2 pivot;
        Sprite::Border border;
    };
    struct SpriteAtlasDocument {
        std::string sheet;
        std::vector<SpriteAtlasEntry> sprites;
    };
    // Reads the document; false with the reason (and the line) when it is malformed: an unknown
    // directive, a missing or second sheet, a field that is missing, extra or not a finite
    // number, an empty rectangle, a negative position or border, borders wider than their
    // sprite, a name given twice.
    static bool ParseSpriteAtlas(std::string_view text, SpriteAtlasDocument& document, std::string& error);
    // Builds the atlas over its loaded sheet; false with the reason when a rectangle leaves the
    // sheet.
    static bool BuildSpriteAtlas(const SpriteAtlasDocument& document, std::shared_ptr<const Sprite> sheet,
                                 SpriteAtlas& atlas, std::string& error);

private:
    std::shared_ptr<content::IContentSource> source_;
};

}  // namespace engine
