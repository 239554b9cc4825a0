/*
 * Builds WAV and PNG byte images in memory, stores them beside text documents in a
 * content::MemorySource, and checks what a ContentResourceProvider makes of them when the engine's
 * resource cache loads them by path. Engine tests must set the provider before loading, because
 * the cache reads through it. Damaged atlases have to give null and leave their reason in a log
 * capture. The last test needs no engine: it hands cut or foreign bytes straight to the static
 * header readers.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/tests/EngineTestSupport.h"

using namespace engine;

namespace {

// The length a reader should find is dataBytes / (rate * channels * 2), as samples are 16 bits
// wide: 44100 / (22050 * 1 * 2) is one second.
std::vector<std::uint8_t> Wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> b;
    // RIFF numbers are little-endian, so the low byte goes first: 44100 (0xAC44) is written as 44
    // AC 00 00.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Copies exactly four characters and no terminator, which is why "fmt " needs its trailing
    // space.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
    // samples.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    // Bytes per second, then bytes per frame below: 8000 Hz stereo gives 32000 and 4.
    put32(rate * channels * 2);
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    b.resize(b.size() + dataBytes);
    return b;
}

// Only the signature and the IHDR length, type, width and height are filled. The other nine bytes
// stay zero, which is enough for reading the size but is not a picture that could be decoded.
std::vector<std::uint8_t> Png(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b(33, 0);
    const std::uint8_t head[16] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::size_t i = 0; i < 16; ++i) b[i] = head[i];
    // PNG numbers are big-endian, so the high byte goes first: width 64 becomes 0 0 0 64 at bytes
    // 16 to 19, and the height follows at 20 to 23.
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

    // This spelling differs from the next one only in case. A miss remembered under a case-folded
    // key would make the next load fail too.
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
    // The path climbs above the root, so it must give null like any missing asset.
    EXPECT_EQ(res.Load("../outside.txt"), nullptr);  // refused by the content store
    EXPECT_EQ(res.Load("Audios/Missing.ogg"), nullptr);
}

TEST_F(ContentProviderTest, SpriteAtlasDocumentsReadTheirSheetAndSprites) {
    auto source = std::make_shared<content::MemorySource>();
    source->Add("Graphics/Atlas/Sheet.png", Png(64, 32));
    // The text mixes CRLF and LF endings, a comment, a blank line, a tab and runs of spaces, all
    // of which the parser must accept. The ten numbers after a name are x, y, width, height, pivot
    // x and y, then the left, bottom, right and top borders.
    source->AddText("Graphics/Atlas/Icons.spriteatlas",
                    "# icons\r\n"
                    "sheet Sheet.png\r\n"
                    "\n"
                    "sprite IconSmall_Gold 0 0 32 32 16 16 0 0 0 0\n"
                    "sprite\tFrame  32 8 32 24   0 0   4 3 5 6\n");
    source->AddText("Graphics/Atlas/Empty.spriteatlas", "sheet Sheet.png\n");
    eng.GetResources().SetProvider(std::make_shared<ContentResourceProvider>(source));
    auto& res = eng.GetResources();

    // The document names its sheet as "Sheet.png", which is found in the atlas's own folder,
    // Graphics/Atlas.
    auto atlas = res.Load<SpriteAtlas>("Graphics\\Atlas\\Icons.spriteatlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->name, "Icons");
    ASSERT_EQ(atlas->sprites.size(), 2u);
    auto gold = atlas->GetSprite("IconSmall_Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->rect, (Rect{0, 0, 32, 32}));
    // The pivot is kept in the document's units, not as a fraction of the rect.
    EXPECT_EQ(gold->pivot, (Vector2{16, 16}));
    EXPECT_EQ(gold->width, 32);
    auto frame = atlas->GetSprite("Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect, (Rect{32, 8, 32, 24}));
    EXPECT_EQ(frame->border.left, 4);
    EXPECT_EQ(frame->border.bottom, 3);
    EXPECT_EQ(frame->border.right, 5);
    EXPECT_EQ(frame->border.top, 6);
    ASSERT_NE(frame->sheet, nullptr);
    EXPECT_EQ(frame->sheet, gold->sheet);  // one sheet picture for the atlas
    EXPECT_EQ(frame->sheet->width, 64);
    // The sheet holds the file's bytes as stored, 33 here, not decoded pixels.
    EXPECT_EQ(frame->sheet->bytes.size(), Png(64, 32).size());
    EXPECT_EQ(atlas->GetSprite("IconSmall/IconSmall_Gold"), nullptr);  // the atlas looks names up exactly
    // An atlas needs a sheet but no sprites, so this one loads as an empty atlas and not as null.
    auto empty = res.Load<SpriteAtlas>("Graphics/Atlas/Empty.spriteatlas");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->sprites.empty());
}

TEST_F(ContentProviderTest, DamagedSpriteAtlasesAreMissingWithTheReasonLogged) {
    struct Case {
        const char* document;
        const char* reason;
    };
    // Each reason is a part of the expected log line. Borders 2 + 3 exceed a width of 4, and x 60
    // + width 8 = 68 passes the 64 wide sheet. 1e39 does not fit a float and fails as a number,
    // while 3e38 does fit and must be caught by the bounds check.
    const Case cases[] = {
        {"sprite A 0 0 1 1 0 0 0 0 0 0\n", "line 1: a sprite before the sheet"},
        {"", "no sheet"},
        {"sheet Sheet.png\nsheet Sheet.png\n", "line 2: a second sheet"},
        {"sheet\n", "sheet takes one path"},
        {"sheet Sheet.png\nsprite A 0 0 1 1 0 0 0 0 0\n", "sprite takes a name and ten numbers"},
        {"sheet Sheet.png\nsprite A 0 0 1 1 0 0 0 0 0 0 0\n", "sprite takes a name and ten numbers"},
        {"sheet Sheet.png\nsprite A 0 0 x 1 0 0 0 0 0 0\n", "'x' is not a finite number"},
        {"sheet Sheet.png\nsprite A 0 0 nan 1 0 0 0 0 0 0\n", "'nan' is not a finite number"},
        {"sheet Sheet.png\nsprite A 0 0 1e39 1 0 0 0 0 0 0\n", "'1e39' is not a finite number"},
        {"sheet Sheet.png\nsprite A -1 0 1 1 0 0 0 0 0 0\n", "negative position"},
        {"sheet Sheet.png\nsprite A 0 0 0 1 0 0 0 0 0 0\n", "sprite 'A' is empty"},
        {"sheet Sheet.png\nsprite A 0 0 4 4 0 0 -1 0 0 0\n", "negative border"},
        {"sheet Sheet.png\nsprite A 0 0 4 4 0 0 2 0 3 0\n", "borders wider than itself"},
        {"sheet Sheet.png\nsprite A 0 0 1 1 0 0 0 0 0 0\nsprite A 1 0 1 1 0 0 0 0 0 0\n", "line 3: sprite 'A' is given twice"},
        {"sheet Sheet.png\nframe A\n", "unknown directive 'frame'"},
        {"sheet Sheet.png\nsprite A 60 0 8 8 0 0 0 0 0 0\n", "sprite 'A' leaves the 64 x 32 sheet"},
        {"sheet Sheet.png\nsprite A 0 0 3e38 3e38 0 0 0 0 0 0\n", "leaves the 64 x 32 sheet"},
        {"sheet ../Other/Sheet.png\n", "the sheet path '../Other/Sheet.png' is refused"},
        {"sheet /Sheet.png\n", "is refused"},
        {"sheet Missing.png\n", "the sheet 'Graphics/Atlas/Missing.png' cannot be read"},
        {"sheet Fake.png\n", "the sheet 'Graphics/Atlas/Fake.png' is not a PNG picture"},
        {"sheet Notes.txt\n", "the sheet is not a PNG picture"},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto source = std::make_shared<content::MemorySource>();
        source->Add("Graphics/Atlas/Sheet.png", Png(64, 32));
        source->Add("Graphics/Atlas/Fake.png", {1, 2, 3});
        source->AddText("Graphics/Atlas/Notes.txt", "x");
        // A new path for each case keeps a result cached for one document from answering for the
        // next.
        const std::string path = "Graphics/Atlas/A" + std::to_string(n++) + ".spriteatlas";
        source->AddText(path, c.document);
        eng.GetResources().SetProvider(std::make_shared<ContentResourceProvider>(source));
        // Made anew in each round, so a reason logged by an earlier case cannot satisfy this one.
        rk::LogCapture capture;
        EXPECT_EQ(eng.GetResources().Load(path), nullptr) << c.document;
        EXPECT_TRUE(capture.Contains(c.reason)) << c.document << " / " << c.reason;
    }
}

TEST(ContentHeadersTest, TruncatedAndForeignBytesAreRefused) {
    int w = 0, h = 0, ch = 0, rate = 0;
    double len = 0;
    const auto png = Png(10, 20);
    for (std::size_t n = 0; n < png.size(); ++n) {
        std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(n));
        // The size is complete once byte 23 is there, so prefixes of 24 bytes and more are
        // accepted even though the IHDR chunk is still cut short.
        EXPECT_EQ(ContentResourceProvider::ReadPngSize(cut, w, h), n >= 24) << n;
    }
    const auto wav = Wav(8000, 2, 320);
    // 44 is the full header length, so every prefix tried here lacks part of the header.
    for (std::size_t n = 0; n < 44; ++n) {
        std::vector<std::uint8_t> cut(wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(ContentResourceProvider::ReadWavLength(cut, len, ch, rate)) << n;
    }
    EXPECT_TRUE(ContentResourceProvider::ReadWavLength(wav, len, ch, rate));
    // 320 bytes / (8000 * 2 channels * 2 bytes) = 0.01 seconds.
    EXPECT_NEAR(len, 0.01, 1e-9);
    std::vector<std::uint8_t> ogg(100, 0);
    EXPECT_FALSE(ContentResourceProvider::ReadOggLength(ogg, len, ch, rate));
    // Byte 26 of an Ogg page is its segment count. 255 entries starting at byte 27 would run to
    // byte 281, but the buffer has only 100 bytes, so the reader must check the length before
    // walking the table.
    ogg[0] = 'O', ogg[1] = 'g', ogg[2] = 'g', ogg[3] = 'S', ogg[26] = 255;  // segment table past the end
    EXPECT_FALSE(ContentResourceProvider::ReadOggLength(ogg, len, ch, rate));
}

}  // namespace
