/*
 * Converts between PNG or JPEG bytes and RGBA textures through SDL2_image, and resizes textures on
 * the CPU. Decode reads the size from the header with PeekSize and refuses bad sizes before SDL
 * decodes anything. EncodePng takes the opposite way through an SDL surface and a memory buffer,
 * and MakeSprite uses it to fill the sprite's bytes. SDL objects are freed by hand here, so an
 * early return must come after the matching free.
 */
#include "platform/image/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace image {

namespace {
// Reads the size from a PNG or JPEG header without decoding; false when neither.
bool PeekSize(const std::uint8_t* b, std::size_t n, int& w, int& h) {
    // A PNG starts with an 8-byte signature and the IHDR chunk, whose 4-byte length and type put
    // the width at byte 16 and the height at byte 20, high byte first. A value too large for int
    // turns negative, which Decode refuses.
    if (n >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        w = static_cast<int>((std::uint32_t{b[16]} << 24) | (std::uint32_t{b[17]} << 16) | (std::uint32_t{b[18]} << 8) | b[19]);
        h = static_cast<int>((std::uint32_t{b[20]} << 24) | (std::uint32_t{b[21]} << 16) | (std::uint32_t{b[22]} << 8) | b[23]);
        return true;
    }
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        std::size_t i = 2;
        // Walks the JPEG segments after the two-byte start marker. The bound keeps b[i + 8], the
        // last byte read below, inside the data.
        while (i + 9 < n) {
            if (b[i] != 0xFF) return false;
            const std::uint8_t marker = b[i + 1];
            const std::size_t len = (std::size_t{b[i + 2]} << 8) | b[i + 3];
            // These markers start a frame header, which holds the height before the width. C4, C8
            // and CC lie in the same range but are other segments.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                h = static_cast<int>((std::uint32_t{b[i + 5]} << 8) | b[i + 6]);
                w = static_cast<int>((std::uint32_t{b[i + 7]} << 8) | b[i + 8]);
                return true;
            }
            if (len < 2) return false;
            // The length counts its own two bytes but not the marker's two: a segment of length 16
            // takes up 18 bytes.
            i += 2 + len;
        }
    }
    return false;
}
}  // namespace

std::optional<engine::Texture2D> Decode(const std::vector<std::uint8_t>& bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<engine::Texture2D> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    int w = 0, h = 0;
    if (!PeekSize(bytes.data(), bytes.size(), w, h)) return fail("not a PNG or JPEG picture");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return fail("picture of " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1.." + std::to_string(kMaxSide));
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return fail(SDL_GetError());
    // The 1 makes SDL_image close `rw`, also when loading fails.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return fail(std::string("damaged picture: ") + IMG_GetError());
    // RGBA32 means the bytes R, G, B, A in memory order on either byte order, which is the layout
    // the texture rows are copied in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(SDL_GetError());
    engine::Texture2D t(rgba->w, rgba->h);
    // Copies row by row because a surface's pitch can be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(t.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return t;
}

std::optional<engine::Texture2D> Decode(const std::string& bytes, std::string* error) {
    return Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
}

std::vector<std::uint8_t> EncodePng(const engine::Texture2D& texture) {
    // The row copies below read width * height * 4 bytes, so a texture with a shorter pixel buffer
    // is refused here.
    if (texture.width <= 0 || texture.height <= 0 || texture.pixels.size() < static_cast<std::size_t>(texture.width) * texture.height * 4)
        return {};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, texture.width, texture.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    for (int y = 0; y < texture.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, texture.At(0, y),
                    static_cast<std::size_t>(texture.width) * 4);
    // The memory target cannot grow, so it gets 5 bytes per pixel, where raw pixels take 4, and
    // 4096 more: 4576 bytes for 12 x 8.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(texture.width) * texture.height * 5 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    std::vector<std::uint8_t> out;
    // The 0 keeps `rw` open after saving, because its position then gives the length of the PNG.
    if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) {
        buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
        out = std::move(buffer);
    }
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

engine::Texture2D Resize(const engine::Texture2D& src, int width, int height) {
    engine::Texture2D out(std::max(width, 0), std::max(height, 0));
    if (src.width <= 0 || src.height <= 0 || width <= 0 || height <= 0) return out;
    const float sx = static_cast<float>(src.width) / static_cast<float>(width);
    const float sy = static_cast<float>(src.height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres, not corners. Going from 12 to 3 pixels the scale is 4, so pixel 0
        // falls at 0.5 * 4 - 0.5 = 1.5, halfway between source pixels 1 and 2. When enlarging, the
        // first position can be negative, hence the clamp.
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(src.height - 1));
        // At the last row or column both neighbours are the same pixel, so nothing is read past
        // the edge.
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, src.height - 1);
        const float ty = fy - static_cast<float>(y0);
        for (int x = 0; x < width; ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(src.width - 1));
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, src.width - 1);
            const float tx = fx - static_cast<float>(x0);
            std::uint8_t* d = out.At(x, y);
            for (int c = 0; c < 4; ++c) {
                const float top = src.At(x0, y0)[c] * (1 - tx) + src.At(x1, y0)[c] * tx;
                const float bottom = src.At(x0, y1)[c] * (1 - tx) + src.At(x1, y1)[c] * tx;
                d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(top * (1 - ty) + bottom * ty, 0.0f, 255.0f)));
            }
        }
    }
    return out;
}

std::shared_ptr<engine::Sprite> MakeSprite(const engine::Texture2D& texture, std::string name, engine::Vector2 pivot,
                                           float pixelsPerUnit) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = std::move(name);
    s->width = texture.width;
    s->height = texture.height;
    s->pixelsPerUnit = pixelsPerUnit;
    s->rect = {0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height)};
    // The pivot arrives as a fraction and is stored in pixels: 0.5, 0.5 on 12 x 8 becomes 6, 4.
    s->pivot = {pivot.x * static_cast<float>(texture.width), pivot.y * static_cast<float>(texture.height)};
    s->bytes = EncodePng(texture);
    return s;
}

}  // namespace image
