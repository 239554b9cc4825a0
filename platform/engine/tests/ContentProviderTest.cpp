#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/tests/EngineTestSupport.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> Wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> b;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    put32(rate * channels * 2);
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    b.resize(b.size() + dataBytes);
    return b;
}

std::vector<std::uint8_t> Png(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b(33, 0);
    const std::uint8_t head[16] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::size_t i = 0; i < 16; ++i) b[i] = head[i];
    for (int i = 0; i < 4; ++i) {
        b[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(w >> (8 * (3 - i)));
        b[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h >> (8 * (3 - i)));
    }
    return b;
}

class ContentProviderTest : public ::testing::Test, public enginetest::EngineFixture {};

TEST_F(ContentProviderTest, AssetsByExtensionThroughTheResourceCache) {
    auto source = std::make_shared<content::MemorySource>();
    source->Add("Audios/Click.wav", Wav(22050, 1, 44100));  // one second of 16-bit mono
    source->Add("Sprites/Icon.png", Png(64, 32));
    source->AddText("Table/TableList.txt", "Units\nSkills\n");
    source->Add("Data/blob.bin", {1, 2, 3});
    source->Add("Audios/Broken.ogg", {1, 2, 3});
    eng.GetResources().SetProvider(std::make_shared<ContentResourceProvider>(source));
    auto& res = eng.GetResources();

    auto clip = res.Load<AudioClip>("Audios\\click.WAV");
    EXPECT_EQ(clip, nullptr);  // the content store's addresses are exact; the cache folds case on its own keys only
    clip = res.Load<AudioClip>("Audios\\Click.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length, 1.0, 1e-9);
    EXPECT_EQ(clip->name, "Click");
    EXPECT_EQ(clip->frequency, 22050);
    auto sprite = res.Load<Sprite>("Sprites/Icon.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 64);
    EXPECT_EQ(sprite->height, 32);
    auto text = res.Load<TextAsset>("Table/TableList.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Units\nSkills\n");
    EXPECT_NE(res.Load<BytesAsset>("Data/blob.bin"), nullptr);

    rk::LogCapture capture;
    EXPECT_EQ(res.Load("Audios/Broken.ogg"), nullptr);
    EXPECT_TRUE(capture.Contains("unreadable audio headers"));
    EXPECT_EQ(res.Load("../outside.txt"), nullptr);  // refused by the content store
    EXPECT_EQ(res.Load("Audios/Missing.ogg"), nullptr);
}

TEST(ContentHeadersTest, TruncatedAndForeignBytesAreRefused) {
    int w = 0, h = 0, ch = 0, rate = 0;
    double len = 0;
    const auto png = Png(10, 20);
    for (std::size_t n = 0; n < png.size(); ++n) {
        std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(ContentResourceProvider::ReadPngSize(cut, w, h), n >= 24) << n;
    }
    const auto wav = Wav(8000, 2, 320);
    for (std::size_t n = 0; n < 44; ++n) {
        std::vector<std::uint8_t> cut(wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(ContentResourceProvider::ReadWavLength(cut, len, ch, rate)) << n;
    }
    EXPECT_TRUE(ContentResourceProvider::ReadWavLength(wav, len, ch, rate));
    EXPECT_NEAR(len, 0.01, 1e-9);
    std::vector<std::uint8_t> ogg(100, 0);
    EXPECT_FALSE(ContentResourceProvider::ReadOggLength(ogg, len, ch, rate));
    ogg[0] = 'O', ogg[1] = 'g', ogg[2] = 'g', ogg[3] = 'S', ogg[26] = 255;  // segment table past the end
    EXPECT_FALSE(ContentResourceProvider::ReadOggLength(ogg, len, ch, rate));
}

}  // namespace
