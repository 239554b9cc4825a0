// Asset headers, sprite atlas documents and rich-text markup from content files: never a crash, never a read past the end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ContentProvider.h"
#include "platform/engine/Graphic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    int w = 0, h = 0, channels = 0, rate = 0;
    double seconds = 0;
    engine::ContentResourceProvider::ReadPngSize(bytes, w, h);
    engine::ContentResourceProvider::ReadWavLength(bytes, seconds, channels, rate);
    engine::ContentResourceProvider::ReadOggLength(bytes, seconds, channels, rate);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ContentResourceProvider::SpriteAtlasDocument document;
    std::string error;
    if (engine::ContentResourceProvider::ParseSpriteAtlas(text, document, error)) {
        auto sheet = std::make_shared<engine::Sprite>();
        sheet->width = 256;
        sheet->height = 128;
        engine::SpriteAtlas atlas;
        if (engine::ContentResourceProvider::BuildSpriteAtlas(document, sheet, atlas, error)) {
            // Every sprite that was built lies inside its sheet.
            for (const auto& s : atlas.sprites)
                if (s->rect.x < 0 || s->rect.y < 0 || s->rect.x + s->rect.width > 256 || s->rect.y + s->rect.height > 128)
                    __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    const auto runs = engine::RichText::Parse(text);
    std::size_t visible = 0;
    for (const auto& r : runs) visible += r.text.size();
    // Markup only ever removes characters.
    if (visible > size) __builtin_trap();
    return 0;
}
