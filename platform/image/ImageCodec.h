#pragma once
// Pictures in and out, without a display: PNG and JPEG decoded to RGBA pixels, pixels encoded as
// PNG, a CPU resize, and a sprite over a texture. Built on SDL2_image; only this library (and the
// window backend) links it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/engine/Texture2D.h"

namespace image {

// Pictures larger than this on either side are refused (a decoded 4096 x 4096 picture is 64 MiB).
inline constexpr int kMaxSide = 4096;

// The pixels of a PNG or JPEG, or none (with the reason) for bytes that are not one, are damaged,
// or are larger than kMaxSide on a side (refused before the pixels are decoded).
std::optional<engine::Texture2D> Decode(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
std::optional<engine::Texture2D> Decode(const std::string& bytes, std::string* error = nullptr);
// PNG bytes of the texture; empty on failure.
std::vector<std::uint8_t> EncodePng(const engine::Texture2D& texture);
// A new texture of exactly w x h (the aspect ratio is not kept), bilinear; an empty source or a
// size of 0 or less gives an empty texture of that size.
engine::Texture2D Resize(const engine::Texture2D& source, int width, int height);
// A sprite over the whole texture with its pivot at `pivot` (0..1 of the size).
std::shared_ptr<engine::Sprite> MakeSprite(const engine::Texture2D& texture, std::string name, engine::Vector2 pivot = {0.5f, 0.5f},
                                           float pixelsPerUnit = 100);

}  // namespace image
