/*
 * Checks the palette's parsing and lookups, the retry after a failed load, the fade helper's
 * arithmetic and the sample content's own document. Most tests build their JSON with Document(),
 * and ProvidedText serves it to instance() as text or bytes. The kept palette is shared by the
 * process, so the fixture resets it around each test.
 */
#include "client/UI/UIColorPalette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/UIEffects.h"

namespace {

// A valid document: grade g is (g / 10, 0, 0, 1), skin background k is (0, k / 10, 0, 1).
std::string Document(const std::string& extra = "") {
    std::string s = "{";
    const char* grades[] = {"Grade_None", "Grade_Normal", "Grade_Rare", "Grade_Epic", "Grade_Limited"};
    for (int g = 0; g < 5; ++g) s += "\"" + std::string(grades[g]) + "\": [0." + std::to_string(g) + ", 0, 0, 1],";
    for (int k = 1; k <= 8; ++k) s += "\"Skin_BG_0" + std::to_string(k) + "\": [0, 0." + std::to_string(k) + ", 0, 1],";
    // The extra text lands between two entries, so it must end with a comma. When it repeats an
    // earlier name, the parser keeps the later value, which is how a valid colour is replaced by a
    // damaged one.
    s += "\"Text_Unavailable\": [0.5, 0.5, 0.5, 1], \"Text_Currency_Gold\": [1, 0.8, 0, 1]," + extra +
         "\"Text_Currency_Diamond\": [0, 0.8, 1, 1]}";
    return s;
}

class ProvidedText : public engine::ResourceProvider {
public:
    std::string text;
    bool asBytes = false;  // as a content folder hands out a file without an extension
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        // An empty text plays the part of a missing document.
        if (path != "UIColorPalette" || text.empty()) return nullptr;
        if (asBytes) return std::make_shared<engine::BytesAsset>(std::vector<std::uint8_t>(text.begin(), text.end()));
        return std::make_shared<engine::TextAsset>(text);
    }
};

class PaletteTest : public clienttest::CoreFixture {
protected:
    PaletteTest() { UIColorPalette::Reset(); }
    ~PaletteTest() override { UIColorPalette::Reset(); }
};

TEST_F(PaletteTest, GradesAndSkinPaths) {
    const auto p = UIColorPalette::Parse(Document());
    ASSERT_TRUE(p);
    struct Grade {
        int grade;
        engine::Color color;
    };
    // Both ends of the valid range, 0 and 4, and the first number outside on either side.
    for (const Grade& g : {Grade{0, {0, 0, 0, 1}}, Grade{4, {0.4f, 0, 0, 1}}, Grade{5, engine::Color::Black()},
                           Grade{-1, engine::Color::Black()}})
        EXPECT_EQ(p->GetGradeColor(g.grade), g.color) << g.grade;
    EXPECT_EQ(p->GetGradeColor(UIColorPalette::GradeType::Limited), p->Grade_Limited);
    struct Skin {
        const char* path;
        engine::Color color;
    };
    // The black cases each break the exact match in one way: a forward slash, a digit past 8,
    // lower case, and one digit too many.
    for (const Skin& s : {Skin{"SkinBg\\SkinBg_Normal_01", {0, 0.1f, 0, 1}}, Skin{"SkinBg\\SkinBg_Normal_08", {0, 0.8f, 0, 1}},
                          Skin{"SkinBg/SkinBg_Normal_01", engine::Color::Black()},
                          Skin{"SkinBg\\SkinBg_Normal_09", engine::Color::Black()},
                          Skin{"skinbg\\skinbg_normal_01", engine::Color::Black()},
                          Skin{"SkinBg\\SkinBg_Normal_011", engine::Color::Black()}})
        EXPECT_EQ(p->GetSkinBGColor(s.path), s.color) << s.path;

    // In order: broken syntax, an array instead of an object, a value above 1, and a colour with
    // three numbers.
    for (const std::string& damaged : {std::string("{"), std::string("[1,2]"), Document("\"Grade_Epic\": [2, 0, 0, 1],"),
                                       std::string("{\"Grade_None\": [0, 0, 0]}")}) {
        std::string why;
        EXPECT_FALSE(UIColorPalette::Parse(damaged, &why)) << damaged;
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(PaletteTest, MissingOrDamagedIsRetried) {
    auto provider = std::make_shared<ProvidedText>();
    eng.GetResources().SetProvider(provider);
    {
        rk::LogCapture log;
        EXPECT_EQ(UIColorPalette::instance(), nullptr);
        EXPECT_TRUE(log.Contains("Not Found UI Color Palette"));
    }
    // The same provider now has the document, so success here means that the earlier miss was not
    // kept, neither as a palette nor in the resource cache.
    provider->text = Document();
    provider->asBytes = true;
    ASSERT_NE(UIColorPalette::instance(), nullptr);
    EXPECT_EQ(UIColorPalette::instance()->Text_Currency_Gold, (engine::Color{1, 0.8f, 0, 1}));
}

TEST_F(PaletteTest, AddModeFadeReachesTheGoalExactly) {
    engine::GameObject& go = eng.CreateObject("Flash");
    auto& effect = go.AddComponent<engine::UIEffect>();
    auto& helper = go.AddComponent<UIEffect_AddModeHelper>();
    // Gives the engine a last frame time of 0.125 s, which the immediate first step of each fade
    // below uses.
    Frames(1, 0.125);

    helper.Play(1, 0);  // the loop does not run
    Frames(2, 0.125);
    // With no duration the goal is not applied either: the factor keeps its starting 0.
    EXPECT_EQ(effect.ColorFactor(), 0.0f);

    helper.Play(1, 0.5f);  // the first step runs at once with the last frame's time
    // 0.125 of 0.5 s is a quarter of the way; the two frames that follow add a quarter each.
    EXPECT_FLOAT_EQ(effect.ColorFactor(), 0.25f);
    Frames(2, 0.125);
    EXPECT_FLOAT_EQ(effect.ColorFactor(), 0.75f);
    Frames(1, 0.125);
    EXPECT_EQ(effect.ColorFactor(), 1.0f);

    helper.Play(0, 0.5f);
    Frames(1, 0.125);
    helper.Stop();
    const float stopped = effect.ColorFactor();
    Frames(3, 0.125);
    EXPECT_EQ(effect.ColorFactor(), stopped);
    // From 1 towards 0: the step inside Play gives 0.75 and the one frame gives 0.5. Two of the
    // three frames after Stop would have been enough to reach 0.
    EXPECT_FLOAT_EQ(stopped, 0.5f);
}

}  // namespace

namespace {

// Needs no fixture, since Parse works on plain text without an engine.
TEST(PaletteDocument, TheSamplePacksPaletteParses) {
    // Without the variable the path is taken from the current directory.
    const char* root = std::getenv("RK_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/content/sample/UIColorPalette");
    ASSERT_TRUE(in) << "content/sample/UIColorPalette";
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    EXPECT_TRUE(UIColorPalette::Parse(text, &why)) << why;
}

}  // namespace
