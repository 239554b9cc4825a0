#pragma once
// Services that table code asks of the client: the player-visible text of a text key, the text
// language of the settings, and whether a resource exists. Dependencies point down, so the
// tables declare the interfaces here, each with a plain default; the client installs its own
// at start-up and the table code always asks through TableServices.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace content {
class IContentSource;
}

namespace rk::tables {

// The platform's language identifier, as the "TextLanguage" setting stores it (the same
// numbers as the engine's language enumeration; the tables cannot include the engine). Only
// the languages the tables name are members; other values are kept as they are and select no
// text column.
enum class SystemLanguage : std::int32_t {
    English = 10,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Portuguese = 28,
    Spanish = 34,
    Thai = 36,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
};

class ITextProvider {
public:
    virtual ~ITextProvider() = default;
    // The player-visible text of a text key; never throws.
    virtual std::string Get(std::string_view key) const = 0;
};

class ITextLanguageProvider {
public:
    virtual ~ITextLanguageProvider() = default;
    // The current text language; read on every text lookup.
    virtual SystemLanguage TextLanguage() const = 0;
};

class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    // True when an asset exists at this path (slashes as separators, already checked as safe).
    virtual bool Exists(std::string_view path) const = 0;
};

// Default text lookup, through the loaded Language table: an empty key gives ""; no Language
// table, or a key it does not hold, gives "Need to translate"; otherwise the key's text in the
// current text language, and "#" + key when that text is empty.
class LanguageTableText final : public ITextProvider {
public:
    std::string Get(std::string_view key) const override;
};

// Default text language: a value handed in (English until set).
class SettingTextLanguage final : public ITextLanguageProvider {
public:
    explicit SettingTextLanguage(SystemLanguage language = SystemLanguage::English) : language_(language) {}
    void Set(SystemLanguage language) { language_ = language; }
    SystemLanguage TextLanguage() const override { return language_; }

private:
    SystemLanguage language_;
};

// Resource existence through a content source: an asset exists when the source delivers it.
// Paths found are remembered (a missing one is asked again next time). Without a source
// nothing exists (the plain default). Main thread only.
class ContentResources final : public IResourceProvider {
public:
    explicit ContentResources(std::shared_ptr<content::IContentSource> source = nullptr) : source_(std::move(source)) {}
    bool Exists(std::string_view path) const override;

private:
    std::shared_ptr<content::IContentSource> source_;
    mutable std::set<std::string, std::less<>> found_;
};

// Where table code reaches the services. Installing nullptr restores the default. Installed at
// start-up on the main thread; the lookups run on the main thread.
class TableServices {
public:
    static void SetText(std::shared_ptr<const ITextProvider> provider);
    static void SetTextLanguage(std::shared_ptr<const ITextLanguageProvider> provider);
    static void SetResources(std::shared_ptr<const IResourceProvider> provider);

    static std::string GetText(std::string_view key);
    static SystemLanguage TextLanguage();
    static bool ResourceExists(std::string_view path);
};

}  // namespace rk::tables
