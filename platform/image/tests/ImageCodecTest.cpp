/*
 * Encodes a small generated picture, decodes it again and compares the pixels, then resizes it,
 * feeds Decode bad input and makes a sprite from it. The same texture and its PNG bytes serve the
 * whole test.
 */
#include "platform/image/ImageCodec.h"

#include <gtest/gtest.h>

namespace {

// Squares of 2 x 2 in the red channel, with the column in green and the row in blue, so swapped
// rows, columns or channels would show in the comparison.
engine::Texture2D Checker(int w, int h) {
    engine::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = t.At(x, y);
            const bool on = ((x / 2) + (y / 2)) % 2 == 0;
            p[0] = on ? 255 : 0;
            p[1] = static_cast<std::uint8_t>(x * 10);
            p[2] = static_cast<std::uint8_t>(y * 10);
            p[3] = 255;
        }
    return t;
}

TEST(ImageCodec, PngRoundTripResizeAndRefusals) {
    const engine::Texture2D t = Checker(12, 8);
    const auto png = image::EncodePng(t);
    ASSERT_FALSE(png.empty());
    std::string why;
    const auto back = image::Decode(png, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->width, 12);
    EXPECT_EQ(back->height, 8);
    EXPECT_EQ(back->pixels, t.pixels);

    struct Size {
        int w, h;
    };
    for (const Size& s : {Size{78, 78}, Size{240, 240}, Size{3, 20}, Size{1, 1}}) {
        const engine::Texture2D r = image::Resize(t, s.w, s.h);
        EXPECT_EQ(r.width, s.w);
        EXPECT_EQ(r.height, s.h);
        EXPECT_EQ(r.pixels.size(), static_cast<std::size_t>(s.w * s.h * 4));
        // The source is opaque throughout, so blending must leave alpha at 255.
        EXPECT_EQ(r.At(0, 0)[3], 255);
    }
    EXPECT_EQ(image::Resize(t, 0, 5).pixels.size(), 0u);

    // Not a picture, a damaged one, and one larger than 4096 on a side (refused from its header).
    std::vector<std::uint8_t> oversized = png;
    // Overwrites the width in the header, high byte first: 0x1001 is 4097, one over the limit.
    oversized[16] = 0, oversized[17] = 0, oversized[18] = 0x10, oversized[19] = 0x01;  // width 4097
    // Signature and header chunk take 33 bytes, so the first 40 still give a valid size and the
    // refusal must come from the decoder.
    std::vector<std::uint8_t> damaged(png.begin(), png.begin() + 40);
    for (const auto& bad : {std::vector<std::uint8_t>{'h', 'i'}, damaged, oversized}) {
        std::string reason;
        EXPECT_FALSE(image::Decode(bad, &reason));
        EXPECT_FALSE(reason.empty());
    }

    const auto sprite = image::MakeSprite(t, "Checker");
    EXPECT_EQ(sprite->width, 12);
    EXPECT_EQ(sprite->pivot, (engine::Vector2{6, 4}));
    EXPECT_FALSE(sprite->bytes.empty());
}

}  // namespace
