/*
 * Looks up display texts by key in the loaded Language table and picks the column for the current
 * text language. Get and GetInto replace a missing text with a visible marker and report a missing
 * row, while TryGet leaves the decision to the caller. FormatText fills in arguments and falls
 * back to the raw text. Warnings are limited to one per key and table, so a text asked for
 * repeatedly does not flood the log.
 */
#include "client/System/Strings.h"

#include <memory>
#include <set>
#include <stdexcept>

#include "client/System/GameSettings.h"
#include "platform/base/Log.h"
#include "tables/Tables.h"
#include "tables/TextTables.h"

namespace {

const LanguageTableRow* FindRow(std::string_view key) {
    const auto& table = Tables::Language();
    // A null result means either no table yet or no such row; callers treat both alike.
    return table ? (*table)[key] : nullptr;
}

// Once per key for each Language table (a table loaded later may bring the row): the line that
// the end-to-end runs fail on, so a key the client asks for and the sample lacks is found.
void LogMissingKey(std::string_view key) {
    static std::set<std::string, std::less<>> logged;
    // The weak pointer recognises a replaced table without keeping the old one in memory.
    static std::weak_ptr<const LanguageTable> loggedFor;
    const auto& table = Tables::Language();
    if (!table) return;  // before the tables load every key is missing: nothing to report
    if (loggedFor.lock() != table) {
        logged.clear();
        loggedFor = table;
    }
    if (logged.find(key) != logged.end()) return;
    logged.emplace(key);
    rk::Log::Warning("{}no Language row for key '{}'", rk::Log::Prefix("Strings", "Get"), key);
}

const rk::tables::TableString& TextIn(const LanguageTableRow& row) {
    // The cast goes through the number, so the settings' language and the tables' enumeration must
    // use the same values.
    const auto language = static_cast<rk::tables::SystemLanguage>(static_cast<std::int32_t>(GameSettings::TextLanguage().Value()));
    return LanguageTableExtension::GetByLanguageCode(row, language);
}

}  // namespace

std::string Strings::Get(std::string_view key) {
    std::string text;
    GetInto(key, text);
    return text;
}

void Strings::GetInto(std::string_view key, std::string& out) {
    if (key.empty()) {
        out.clear();
        return;
    }
    const LanguageTableRow* row = FindRow(key);
    if (row == nullptr) {
        LogMissingKey(key);
        out.assign("Need to translate");
        return;
    }
    const rk::tables::TableString& text = TextIn(*row);
    // The key is appended after out has been overwritten, so it must not be a view into out. An
    // empty cell under the key "Foo" shows as "#Foo", unlike a missing row, which gives the fixed
    // text above.
    if (text.empty()) out.assign("#").append(key);
    else out.assign(text.view());
}

bool Strings::TryGet(std::string_view key, std::string& value) {
    const LanguageTableRow* row = key.empty() ? nullptr : FindRow(key);
    if (row == nullptr) {
        // Unlike GetInto, a missing row gives "#" and the key here and logs nothing, and an
        // existing row with an empty text returns true with an empty value.
        value = "#" + std::string(key);
        return false;
    }
    value = TextIn(*row);
    return true;
}

std::string Strings::FormatText(std::string_view key, const std::string& text, const std::vector<rk::net::FormatArg>& args) {
    try {
        return rk::net::FormatComposite(text, args);
    } catch (const std::invalid_argument& e) {
        // Once per key for each Language table: a table loaded later may bring a fixed text.
        static std::set<std::string, std::less<>> logged;
        static std::weak_ptr<const LanguageTable> loggedFor;
        const auto& table = Tables::Language();
        if (loggedFor.lock() != table) {
            logged.clear();
            loggedFor = table;
        }
        if (logged.find(key) == logged.end()) {
            logged.emplace(key);
            rk::Log::Warning("{}text of '{}' is not a usable format ({}); shown as it stands",
                             rk::Log::Prefix("Strings", "Format"), key, e.what());
        }
        return text;
    }
}

std::string Strings::SizeFromBytes(std::int64_t bytes) {
    const double megabytes = static_cast<double>(bytes) / 1048576.0;
    // The number of decimals depends on the value before rounding: 524288 bytes give "0.50MB",
    // 1048575 give "1.00MB" and 1048576 give "1.0MB".
    return rk::net::Format(megabytes < 1 ? "{0:0.00}MB" : "{0:0.0}MB", megabytes);
}

std::string Strings::LocalizedLanguageString(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    // Each language is named in its own script, independent of the Language table and the current
    // text language.
    switch (language) {
        case SystemLanguage::English: return "English";
        case SystemLanguage::Indonesian: return "Bahasa Indonesia";
        case SystemLanguage::Japanese: return "日本語";
        case SystemLanguage::Korean: return "한국어";
        case SystemLanguage::Portuguese: return "Português";
        case SystemLanguage::Spanish: return "Español";
        case SystemLanguage::Thai: return "ภาษาไทย";
        case SystemLanguage::ChineseSimplified: return "简体中文";
        case SystemLanguage::ChineseTraditional: return "繁體中文";
        default: return engine::SystemLanguageName(language);
    }
}
