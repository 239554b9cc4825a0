#pragma once
// A picture held as pixels: 32-bit RGBA (8 bits a channel), rows from the top, no mip levels.
// A sprite shows it once the pixels are encoded (see platform/image).
#include <cstdint>
#include <vector>

#include "platform/engine/Resources.h"

namespace engine {

class Texture2D : public Asset {
public:
    Texture2D() = default;
    Texture2D(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w > 0 ? w : 0) * static_cast<std::size_t>(h > 0 ? h : 0) * 4) {}
    std::string_view KindName() const override { return "texture"; }
    int width = 0;
    int height = 0;
    bool mipChain = false;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, RGBA, top row first
    std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

}  // namespace engine
