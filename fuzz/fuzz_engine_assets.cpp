// Asset headers and rich-text markup from content files: never a crash, never a read past the end.
#include <cstddef>
#include <cstdint>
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
    const auto runs = engine::RichText::Parse(text);
    std::size_t visible = 0;
    for (const auto& r : runs) visible += r.text.size();
    // Markup only ever removes characters.
    if (visible > size) __builtin_trap();
    return 0;
}
