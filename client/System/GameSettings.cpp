/*
 * Binds typed settings to keys in the running engine's store, looked up afresh on each access. A
 * setting's constructor calls Load(), which runs GetInternal, the validator and SetInternal in
 * turn, so building Values both reads and normalises the store. The accessors share one lazily
 * built Values object through Loaded(). Unload() drops that object, and references obtained before
 * it must not be used afterwards. The language code converters and the tables' provider sit on top
 * of the same values.
 */
#include "client/System/GameSettings.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"

namespace {

using engine::SystemLanguage;

// The order matters at the front: InList() returns the first entry for a language outside the
// list. The later entries can move without changing validation.
constexpr std::array<SystemLanguage, 7> kTextLanguages = {
    SystemLanguage::English, SystemLanguage::Korean,  SystemLanguage::Japanese,           SystemLanguage::Thai,
    SystemLanguage::Spanish, SystemLanguage::ChineseTraditional, SystemLanguage::Portuguese};
// A shorter list than the text one, so the same device language can give two results: Thai stays
// Thai for text but becomes English for voice.
constexpr std::array<SystemLanguage, 3> kVoiceLanguages = {SystemLanguage::English, SystemLanguage::Korean,
                                                           SystemLanguage::Japanese};

// Null when no engine is current; callers then use the default or skip the write. The pointer
// belongs to the engine, so it is fetched for each access and not kept.
engine::StoredSettings* Store() {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    return eng != nullptr ? &eng->Settings() : nullptr;
}

// Serves only as the default of the two language settings. Because loading writes the result back,
// the first load fixes the device's language in the store, and a later change of the device
// language no longer affects a setting already stored.
SystemLanguage DeviceLanguage() {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    return eng != nullptr ? eng->GetDevice().Language() : SystemLanguage::English;
}

// A language that is not in the list becomes the list's first, English.
template <std::size_t N>
std::function<SystemLanguage(SystemLanguage)> InList(const std::array<SystemLanguage, N>& list) {
    // Captures the list by reference, and the setting keeps this function for its whole life. Pass
    // only arrays of static storage, such as the two above; a local array would leave a dangling
    // reference.
    return [&list](SystemLanguage language) {
        return std::find(list.begin(), list.end(), language) != list.end() ? language : list.front();
    };
}

const char* LanguageName(SystemLanguage language) { return engine::SystemLanguageName(language); }

}  // namespace

const char* ThumbstickPositionTypeName(ThumbstickPositionType type) {
    switch (type) {
        case ThumbstickPositionType::Float: return "Float";
        case ThumbstickPositionType::Fixed: return "Fixed";
        case ThumbstickPositionType::Dynamic: return "Dynamic";
    }
    // Reached by a number outside the enumerators, which a cast from the stored integer can
    // produce. The empty name makes EnumSettingValue::ToString() print the number instead, so a
    // stored 7 shows as "7".
    return "";
}

// ---- value classes -----------------------------------------------------------------------------

std::int32_t GameSettings::ReadInt(const std::string& key, std::int32_t defaultValue) {
    engine::StoredSettings* store = Store();
    return store != nullptr ? store->GetInt(key, defaultValue) : defaultValue;
}

// Saves after each single write, so constructing Values with an engine running saves once per
// setting. Without an engine the new value lives only in memory.
void GameSettings::WriteInt(const std::string& key, std::int32_t value) {
    if (engine::StoredSettings* store = Store()) {
        store->SetInt(key, value);
        store->Save();
    }
}

GameSettings::BooleanSettingValue::BooleanSettingValue(std::string key, bool defaultValue, std::function<bool(bool)> validate)
    : SettingValue(std::move(key), std::move(validate)) {
    // Load() is called from each derived constructor and not from SettingValue's: during the base
    // constructor the virtual calls would not reach the derived GetInternal and SetInternal, which
    // are pure in the base.
    Load(defaultValue);
}
// Any stored non-zero number collapses to true, and the write-back then normalises it: a stored 2
// reads as true and is saved as 1.
bool GameSettings::BooleanSettingValue::GetInternal(const std::string& key, const bool& defaultValue) const {
    return ReadInt(key, defaultValue ? 1 : 0) != 0;
}
void GameSettings::BooleanSettingValue::SetInternal(const std::string& key, const bool& value) { WriteInt(key, value ? 1 : 0); }

GameSettings::IntegerSettingValue::IntegerSettingValue(std::string key, std::int32_t defaultValue,
                                                       std::function<std::int32_t(std::int32_t)> validate)
    : SettingValue(std::move(key), std::move(validate)) {
    Load(defaultValue);
}
std::int32_t GameSettings::IntegerSettingValue::GetInternal(const std::string& key, const std::int32_t& defaultValue) const {
    return ReadInt(key, defaultValue);
}
void GameSettings::IntegerSettingValue::SetInternal(const std::string& key, const std::int32_t& value) { WriteInt(key, value); }

GameSettings::StringSettingValue::StringSettingValue(std::string key, std::string defaultValue,
                                                     std::function<std::string(std::string)> validate)
    : SettingValue(std::move(key), std::move(validate)) {
    Load(defaultValue);
}
std::string GameSettings::StringSettingValue::GetInternal(const std::string& key, const std::string& defaultValue) const {
    engine::StoredSettings* store = Store();
    return store != nullptr ? store->GetString(key, defaultValue) : defaultValue;
}
void GameSettings::StringSettingValue::SetInternal(const std::string& key, const std::string& value) {
    if (engine::StoredSettings* store = Store()) {
        store->SetString(key, value);
        store->Save();
    }
}

// ---- the settings ------------------------------------------------------------------------------

// Created in the order of the table: each reads its stored value and writes it back.
struct GameSettings::Values {
    BooleanSettingValue BGMEnabled{"BGMEnabled", true};
    BooleanSettingValue SFXEnabled{"SFXEnabled", true};
    BooleanSettingValue VoiceEnabled{"VoiceEnabled", true};
    BooleanSettingValue ShakeEnabled{"ShakeEnabled", true};
    BooleanSettingValue VibrationEnabled{"VibrationEnabled", true};
    BooleanSettingValue IngameNameVisible{"IngameNameVisible", true};
    // Has no validator, so any stored integer is accepted as it is; a reader that needs a range
    // must check it itself.
    IntegerSettingValue TargetFrameRate{"TargetFrameRate", 60};
    // Also without a validator: a stored number that matches no enumerator is kept, so a switch
    // over this value needs to cope with it.
    EnumSettingValue<ThumbstickPositionType> MovestickType{"MovestickType", ThumbstickPositionType::Float,
                                                           ThumbstickPositionTypeName};
    // The default argument is evaluated on each construction, even when the store already holds a
    // language. The validator runs on both: an Indonesian device with nothing stored ends up with
    // English, and English is what gets saved.
    EnumSettingValue<SystemLanguage> TextLanguage{"TextLanguage", DeviceLanguage(), LanguageName, InList(kTextLanguages)};
    EnumSettingValue<SystemLanguage> VoiceLanguage{"VoiceLanguage", DeviceLanguage(), LanguageName, InList(kVoiceLanguages)};
    StringSettingValue RankingRegionCode{"RankingRegionCode", "N/A"};
};

// The slot is a function-local static, created on the first call. It starts empty and is empty
// again after Unload().
std::unique_ptr<GameSettings::Values>& GameSettings::ValuesSlot() {
    static std::unique_ptr<Values> values;
    return values;
}

GameSettings::Values& GameSettings::Loaded() {
    auto& values = ValuesSlot();
    // The slot is filled only once Values is fully built. An initialiser in Values must therefore
    // not call a GameSettings accessor: it would find the slot still empty and start building a
    // second Values, without end. Values built before an engine exists hold defaults and stay in
    // use after one starts, until Unload() is called.
    if (!values) values = std::make_unique<Values>();
    return *values;
}

// Destroys the values without writing, since each Set() has already stored its value. References
// returned by the accessors dangle from here on, so fetch them again instead of keeping them.
void GameSettings::Unload() { ValuesSlot().reset(); }

GameSettings::BooleanSettingValue& GameSettings::BGMEnabled() { return Loaded().BGMEnabled; }
GameSettings::BooleanSettingValue& GameSettings::SFXEnabled() { return Loaded().SFXEnabled; }
GameSettings::BooleanSettingValue& GameSettings::VoiceEnabled() { return Loaded().VoiceEnabled; }
GameSettings::BooleanSettingValue& GameSettings::ShakeEnabled() { return Loaded().ShakeEnabled; }
GameSettings::BooleanSettingValue& GameSettings::VibrationEnabled() { return Loaded().VibrationEnabled; }
GameSettings::BooleanSettingValue& GameSettings::IngameNameVisible() { return Loaded().IngameNameVisible; }
GameSettings::IntegerSettingValue& GameSettings::TargetFrameRate() { return Loaded().TargetFrameRate; }
GameSettings::EnumSettingValue<ThumbstickPositionType>& GameSettings::MovestickType() { return Loaded().MovestickType; }
GameSettings::EnumSettingValue<SystemLanguage>& GameSettings::TextLanguage() { return Loaded().TextLanguage; }
GameSettings::EnumSettingValue<SystemLanguage>& GameSettings::VoiceLanguage() { return Loaded().VoiceLanguage; }
GameSettings::StringSettingValue& GameSettings::RankingRegionCode() { return Loaded().RankingRegionCode; }

// Views the same static array that validates the setting, so a language picked from this span
// passes Set() unchanged. The span stays valid for the whole run.
std::span<const SystemLanguage> GameSettings::AvailableTextLanguages() { return kTextLanguages; }
std::span<const SystemLanguage> GameSettings::AvailableVoiceLanguages() { return kVoiceLanguages; }

std::string GameSettings::ConvertToLanguageCode(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English: return "EN";
        case SystemLanguage::Indonesian: return "ID";
        case SystemLanguage::Japanese: return "JA";
        case SystemLanguage::Korean: return "KO";
        case SystemLanguage::Spanish: return "ES";
        case SystemLanguage::ChineseSimplified: return "ZH";
        case SystemLanguage::ChineseTraditional: return "TW";
        // A language without a case gives an empty string, so callers need to handle an empty
        // code. ConvertToLanguageCode_Pelk() falls back to "en" instead; Spanish, for example, is
        // "ES" here and "en" there.
        default: return "";
    }
}

std::string GameSettings::ConvertToLanguageCode_Pelk(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Indonesian: return "id";
        case SystemLanguage::Japanese: return "ja";
        case SystemLanguage::Korean: return "ko";
        case SystemLanguage::Thai: return "th";
        case SystemLanguage::ChineseTraditional: return "zh-hant";
        default: return "en";
    }
}

void GameSettings::InstallTableServices() {
    // The provider holds no value and no reference to one, so it can stay installed across
    // Unload(); its next lookup simply loads the settings again.
    rk::tables::TableServices::SetTextLanguage(std::make_shared<GameSettingsTextLanguage>());
}

rk::tables::SystemLanguage GameSettingsTextLanguage::TextLanguage() const {
    // Carries the bare number from one enum to the other, so both enums must number their
    // languages alike. Adding or reordering languages in one requires the same change in the
    // other.
    return static_cast<rk::tables::SystemLanguage>(static_cast<std::int32_t>(GameSettings::TextLanguage().Value()));
}
