#pragma once
// The player's device settings: sound, voice, camera shake, vibration, name display, the
// movement-stick type, the text and voice languages, and two stored but unused settings. Each
// setting is a typed value bound to one key of the stored settings (the running engine's
// store); it is loaded on the first use of any setting, validated, kept in memory, and written
// back on every change, so loading writes every setting back and a stored value that fails
// validation is replaced in the store by the corrected one.
//
//   if (GameSettings::BGMEnabled()) ...                 // implicit conversion to the value
//   GameSettings::TextLanguage().Set(engine::SystemLanguage::Korean);
//
// Without a running engine nothing is read or written (defaults; the device language is
// English). Unload() forgets the loaded values (a new engine or profile); the next use loads
// again. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Device.h"
#include "tables/Providers.h"

// The behaviour of the movement stick (Thumbstick::PositionType).
enum class ThumbstickPositionType : std::int32_t { Float = 0, Fixed = 1, Dynamic = 2 };
const char* ThumbstickPositionTypeName(ThumbstickPositionType type);

class GameSettings {
public:
    template <typename T>
    class SettingValue {
    public:
        virtual ~SettingValue() = default;
        SettingValue(const SettingValue&) = delete;
        SettingValue& operator=(const SettingValue&) = delete;

        const std::string& Key() const { return key_; }
        const T& Value() const { return value_; }
        operator const T&() const { return value_; }
        // Validates, keeps and stores the value (the store is saved).
        void Set(T value) {
            if (validate_) value = validate_(value);
            value_ = std::move(value);
            SetInternal(key_, value_);
        }
        virtual std::string ToString() const = 0;

    protected:
        SettingValue(std::string key, std::function<T(T)> validate) : key_(std::move(key)), validate_(std::move(validate)) {}
        virtual T GetInternal(const std::string& key, const T& defaultValue) const = 0;
        virtual void SetInternal(const std::string& key, const T& value) = 0;
        // Reads the stored value (the default when missing) and passes it to Set.
        void Load(const T& defaultValue) { Set(GetInternal(key_, defaultValue)); }

    private:
        friend class GameSettings;
        std::string key_;
        std::function<T(T)> validate_;
        T value_{};
    };

    // Stored as 1 or 0; any non-zero integer reads as true.
    class BooleanSettingValue final : public SettingValue<bool> {
    public:
        BooleanSettingValue(std::string key, bool defaultValue, std::function<bool(bool)> validate = {});
        std::string ToString() const override { return Value() ? "True" : "False"; }

    protected:
        bool GetInternal(const std::string& key, const bool& defaultValue) const override;
        void SetInternal(const std::string& key, const bool& value) override;
    };
    class IntegerSettingValue final : public SettingValue<std::int32_t> {
    public:
        IntegerSettingValue(std::string key, std::int32_t defaultValue, std::function<std::int32_t(std::int32_t)> validate = {});
        std::string ToString() const override { return std::to_string(Value()); }

    protected:
        std::int32_t GetInternal(const std::string& key, const std::int32_t& defaultValue) const override;
        void SetInternal(const std::string& key, const std::int32_t& value) override;
    };
    class StringSettingValue final : public SettingValue<std::string> {
    public:
        StringSettingValue(std::string key, std::string defaultValue, std::function<std::string(std::string)> validate = {});
        std::string ToString() const override { return Value(); }

    protected:
        std::string GetInternal(const std::string& key, const std::string& defaultValue) const override;
        void SetInternal(const std::string& key, const std::string& value) override;
    };
    // Stored as the enumerator's integer value. ToString gives the enumerator's name (its number
    // for a value that names none).
    template <typename E>
    class EnumSettingValue final : public SettingValue<E> {
    public:
        using NameOf = const char* (*)(E);
        EnumSettingValue(std::string key, E defaultValue, NameOf name, std::function<E(E)> validate = {})
            : SettingValue<E>(std::move(key), std::move(validate)), name_(name) {
            this->Load(defaultValue);
        }
        std::string ToString() const override;

    protected:
        E GetInternal(const std::string& key, const E& defaultValue) const override {
            return static_cast<E>(ReadInt(key, static_cast<std::int32_t>(defaultValue)));
        }
        void SetInternal(const std::string& key, const E& value) override { WriteInt(key, static_cast<std::int32_t>(value)); }

    private:
        NameOf name_;
    };

    // ---- the settings (each key equals the member name) ---------------------------------------
    static BooleanSettingValue& BGMEnabled();
    static BooleanSettingValue& SFXEnabled();
    static BooleanSettingValue& VoiceEnabled();
    static BooleanSettingValue& ShakeEnabled();
    static BooleanSettingValue& VibrationEnabled();
    static BooleanSettingValue& IngameNameVisible();
    static IntegerSettingValue& TargetFrameRate();
    static EnumSettingValue<ThumbstickPositionType>& MovestickType();
    static EnumSettingValue<engine::SystemLanguage>& TextLanguage();
    static EnumSettingValue<engine::SystemLanguage>& VoiceLanguage();
    static StringSettingValue& RankingRegionCode();

    static std::span<const engine::SystemLanguage> AvailableTextLanguages();
    static std::span<const engine::SystemLanguage> AvailableVoiceLanguages();

    static std::string TextLanguageCode() { return ConvertToLanguageCode(TextLanguage()); }
    static std::string VoiceLanguageCode() { return ConvertToLanguageCode(VoiceLanguage()); }
    static std::string TextLanguageCode_Pelk() { return ConvertToLanguageCode_Pelk(TextLanguage()); }
    static std::string ConvertToLanguageCode(engine::SystemLanguage language);
    static std::string ConvertToLanguageCode_Pelk(engine::SystemLanguage language);

    // Forgets the loaded settings; the next use loads them again from the running engine's store.
    static void Unload();
    // Installs the text language of these settings as the tables' text-language provider.
    static void InstallTableServices();

private:
    struct Values;
    static std::unique_ptr<Values>& ValuesSlot();
    static Values& Loaded();
    static std::int32_t ReadInt(const std::string& key, std::int32_t defaultValue);
    static void WriteInt(const std::string& key, std::int32_t value);
};

template <typename E>
std::string GameSettings::EnumSettingValue<E>::ToString() const {
    const char* name = name_ != nullptr ? name_(this->Value()) : nullptr;
    if (name != nullptr && *name != '\0') return name;
    return std::to_string(static_cast<std::int32_t>(this->Value()));
}

// The tables' text language read from the "TextLanguage" setting at every lookup.
class GameSettingsTextLanguage final : public rk::tables::ITextLanguageProvider {
public:
    rk::tables::SystemLanguage TextLanguage() const override;
};
