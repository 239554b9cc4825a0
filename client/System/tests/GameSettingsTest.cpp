/*
 * Checks how the settings are loaded, validated, stored and handed on to the tables, using the
 * engine and store that the fixture builds for each test. The first access after
 * GameSettings::Unload reads the store, falls back to defaults or to the device language, and
 * writes the results back. A test therefore prepares the store or the device first and touches a
 * setting afterwards. Later changes go through Set, and their effect is read from the store, from
 * the setting itself or from the table services.
 */
#include <gtest/gtest.h>

#include "client/System/GameSettings.h"
#include "client/System/tests/SystemFixture.h"
#include "platform/engine/StoredSettings.h"
#include "tables/Providers.h"

namespace {

using engine::SystemLanguage;

class GameSettingsTest : public systemtest::SystemFixture {};

// Text and voice fall back to English separately. A Thai device gets Thai text with English
// voices, while a Korean device gets Korean for both.
TEST_F(GameSettingsTest, FirstLaunchLanguagesFollowTheDevice) {
    struct Case {
        SystemLanguage device;
        SystemLanguage text, voice;
    };
    const Case cases[] = {
        {SystemLanguage::German, SystemLanguage::English, SystemLanguage::English},
        {SystemLanguage::Thai, SystemLanguage::Thai, SystemLanguage::English},
        {SystemLanguage::Korean, SystemLanguage::Korean, SystemLanguage::Korean},
        {SystemLanguage::ChineseTraditional, SystemLanguage::ChineseTraditional, SystemLanguage::English},
        {SystemLanguage::ChineseSimplified, SystemLanguage::English, SystemLanguage::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::SystemLanguageName(c.device));
        // Each case has to look like a first launch. A language stored by the previous case would
        // be loaded in place of the device's, and settings still in memory would not be loaded
        // again at all. The device language is set before the first read because that read does
        // the loading.
        Store().DeleteAll();
        GameSettings::Unload();
        eng.GetDevice().SetLanguage(c.device);
        EXPECT_EQ(GameSettings::TextLanguage().Value(), c.text);
        EXPECT_EQ(GameSettings::VoiceLanguage().Value(), c.voice);
        // Reading the settings above was enough to store them. The fallback of -1 makes a key that
        // was never written fail the comparison.
        EXPECT_EQ(Store().GetInt("TextLanguage", -1), static_cast<int>(c.text));
        EXPECT_EQ(Store().GetInt("VoiceLanguage", -1), static_cast<int>(c.voice));
    }
}

TEST_F(GameSettingsTest, LoadingValidatesAndRewritesEverySetting) {
    Store().SetInt("TextLanguage", 40);  // Chinese (Simplified): not offered
    // A switch counts as on for a value other than 0 and 1 too: 5 loads as true and is rewritten
    // as 1. These values are stored before the first access, which is the read of TextLanguage
    // below.
    Store().SetInt("BGMEnabled", 5);
    Store().SetInt("SFXEnabled", 0);
    Store().SetInt("MovestickType", 2);
    Store().SetString("RankingRegionCode", "KR");
    EXPECT_EQ(GameSettings::TextLanguage().Value(), SystemLanguage::English);
    EXPECT_EQ(Store().GetInt("TextLanguage"), 10);
    EXPECT_TRUE(GameSettings::BGMEnabled());
    EXPECT_EQ(Store().GetInt("BGMEnabled"), 1);
    EXPECT_FALSE(GameSettings::SFXEnabled());
    EXPECT_EQ(GameSettings::MovestickType().Value(), ThumbstickPositionType::Dynamic);
    EXPECT_EQ(GameSettings::RankingRegionCode().Value(), "KR");
    // Every setting is written back at load, defaults included.
    for (const char* key : {"BGMEnabled", "SFXEnabled", "VoiceEnabled", "ShakeEnabled", "VibrationEnabled",
                            "IngameNameVisible", "TargetFrameRate", "MovestickType", "TextLanguage", "VoiceLanguage",
                            "RankingRegionCode"})
        EXPECT_TRUE(Store().HasKey(key)) << key;
    // Neither of these two keys was given a value above, so 60 and 1 are the defaults that loading
    // wrote.
    EXPECT_EQ(Store().GetInt("TargetFrameRate"), 60);
    EXPECT_EQ(Store().GetInt("ShakeEnabled"), 1);
}

TEST_F(GameSettingsTest, ChangesAreStoredAtOnce) {
    GameSettings::VibrationEnabled().Set(false);
    GameSettings::TextLanguage().Set(SystemLanguage::Korean);
    GameSettings::VoiceLanguage().Set(SystemLanguage::Thai);  // not a voice language: English
    EXPECT_EQ(Store().GetInt("VibrationEnabled"), 0);
    EXPECT_EQ(Store().GetInt("TextLanguage"), 23);
    EXPECT_EQ(GameSettings::VoiceLanguage().Value(), SystemLanguage::English);
    // Drops the values held in memory, so the two reads below can only succeed if Set had already
    // written to the store.
    GameSettings::Unload();
    EXPECT_FALSE(GameSettings::VibrationEnabled());
    EXPECT_EQ(GameSettings::TextLanguage().Value(), SystemLanguage::Korean);
}

TEST_F(GameSettingsTest, LanguageCodesAndNames) {
    struct Case {
        SystemLanguage language;
        const char* code;
        const char* pelk;
    };
    // The two conversions have different fallbacks, so one code cannot be derived from the other.
    // Spanish is "ES" in the first but "en" in the second, and Traditional Chinese is "TW" against
    // "zh-hant".
    const Case cases[] = {
        {SystemLanguage::English, "EN", "en"},   {SystemLanguage::Indonesian, "ID", "id"},
        {SystemLanguage::Japanese, "JA", "ja"},  {SystemLanguage::Korean, "KO", "ko"},
        {SystemLanguage::Spanish, "ES", "en"},   {SystemLanguage::Portuguese, "", "en"},
        {SystemLanguage::Thai, "", "th"},        {SystemLanguage::ChineseSimplified, "ZH", "en"},
        {SystemLanguage::ChineseTraditional, "TW", "zh-hant"}, {SystemLanguage::Italian, "", "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameSettings::ConvertToLanguageCode(c.language), c.code) << static_cast<int>(c.language);
        EXPECT_EQ(GameSettings::ConvertToLanguageCode_Pelk(c.language), c.pelk) << static_cast<int>(c.language);
    }
    GameSettings::VoiceLanguage().Set(SystemLanguage::Korean);
    EXPECT_EQ(GameSettings::VoiceLanguageCode(), "KO");
    GameSettings::TextLanguage().Set(SystemLanguage::ChineseTraditional);
    EXPECT_EQ(GameSettings::TextLanguageCode_Pelk(), "zh-hant");

    // The last entry has no enumerator. Set keeps it as it is, unlike an unsupported voice
    // language, and ToString falls back to the number, "7".
    const std::pair<ThumbstickPositionType, const char*> sticks[] = {
        {ThumbstickPositionType::Float, "Float"}, {ThumbstickPositionType::Fixed, "Fixed"},
        {ThumbstickPositionType::Dynamic, "Dynamic"}, {static_cast<ThumbstickPositionType>(7), "7"}};
    for (const auto& [type, name] : sticks) {
        GameSettings::MovestickType().Set(type);
        EXPECT_EQ(GameSettings::MovestickType().ToString(), name);
    }
    EXPECT_EQ(GameSettings::AvailableTextLanguages().size(), 7u);
    EXPECT_EQ(GameSettings::AvailableVoiceLanguages().back(), SystemLanguage::Japanese);
}

TEST_F(GameSettingsTest, TheTablesReadTheTextLanguageSetting) {
    // Installed once, before either change. The second language arrives without another install,
    // so the tables must ask for the setting at each read and not keep a copy.
    GameSettings::InstallTableServices();
    GameSettings::TextLanguage().Set(SystemLanguage::Thai);
    EXPECT_EQ(rk::tables::TableServices::TextLanguage(), rk::tables::SystemLanguage::Thai);
    GameSettings::TextLanguage().Set(SystemLanguage::Japanese);
    EXPECT_EQ(rk::tables::TableServices::TextLanguage(), rk::tables::SystemLanguage::Japanese);
    // The hook is static and would outlast this test, so it is taken out again for the tests that
    // follow.
    rk::tables::TableServices::SetTextLanguage(nullptr);
}

}  // namespace
