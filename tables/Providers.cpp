/*
 * Answers questions about text, language and resources by forwarding them to the providers
 * currently installed. One shared record holds the three providers; it starts with the defaults,
 * and the setters replace its entries one at a time. The default text lookup goes back through
 * TableServices for the language, so installing another language provider changes its answers too.
 */
#include "tables/Providers.h"

#include <set>

#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "tables/TextTables.h"
#include "tables/Tables.h"

namespace rk::tables {
namespace {

// The lookups dereference these pointers unchecked. That holds because the record starts with the
// defaults and the setters replace a null provider with the default.
struct Installed {
    std::shared_ptr<const ITextProvider> text;
    std::shared_ptr<const ITextLanguageProvider> language;
    std::shared_ptr<const IResourceProvider> resources;
};

const std::shared_ptr<const ITextProvider>& DefaultText() {
    static const std::shared_ptr<const ITextProvider> p = std::make_shared<LanguageTableText>();
    return p;
}
const std::shared_ptr<const ITextLanguageProvider>& DefaultLanguage() {
    static const std::shared_ptr<const ITextLanguageProvider> p = std::make_shared<SettingTextLanguage>();
    return p;
}
const std::shared_ptr<const IResourceProvider>& DefaultResources() {
    static const std::shared_ptr<const IResourceProvider> p = std::make_shared<ContentResources>();
    return p;
}

// Built on the first call, so the defaults do not depend on the order in which globals of
// different source files are initialized.
Installed& Current() {
    static Installed installed{DefaultText(), DefaultLanguage(), DefaultResources()};
    return installed;
}

}  // namespace

std::string LanguageTableText::Get(std::string_view key) const {
    if (key.empty()) return {};
    const auto& table = Tables::Language();
    // Without a table the row stays null and takes the same path as an unknown key, but no warning
    // is logged.
    const LanguageTableRow* row = table ? (*table)[key] : nullptr;
    if (row == nullptr) {
        // Once per key for each Language table, as the client's own lookup reports it.
        static std::set<std::string, std::less<>> logged;
        // Remembers which table the logged keys belong to without keeping a replaced table alive.
        // Once another table is loaded the set is cleared, so a key still missing there is
        // reported again.
        static std::weak_ptr<const LanguageTable> loggedFor;
        if (table) {
            if (loggedFor.lock() != table) {
                logged.clear();
                loggedFor = table;
            }
            if (logged.emplace(key).second)
                rk::Log::Warning("{}no Language row for key '{}'", rk::Log::Prefix("LanguageTableText", "Get"), key);
        }
        return "Need to translate";
    }
    const std::string& text = LanguageTableExtension::GetByLanguageCode(*row, TableServices::TextLanguage());
    if (text.empty()) return "#" + std::string(key);
    return text;
}

bool ContentResources::Exists(std::string_view path) const {
    if (source_ == nullptr) return false;
    // Looked up first because the test below loads the asset's bytes just to learn whether it
    // exists.
    if (found_.find(path) != found_.end()) return true;
    if (!source_->LoadBytes(path).Ok()) return false;
    found_.emplace(path);
    return true;
}

void TableServices::SetText(std::shared_ptr<const ITextProvider> provider) {
    Current().text = provider ? std::move(provider) : DefaultText();
}
void TableServices::SetTextLanguage(std::shared_ptr<const ITextLanguageProvider> provider) {
    Current().language = provider ? std::move(provider) : DefaultLanguage();
}
void TableServices::SetResources(std::shared_ptr<const IResourceProvider> provider) {
    Current().resources = provider ? std::move(provider) : DefaultResources();
}

std::string TableServices::GetText(std::string_view key) {
    // Hold the provider while it answers, so a provider replaced meanwhile stays alive.
    const auto provider = Current().text;
    return provider->Get(key);
}
SystemLanguage TableServices::TextLanguage() {
    const auto provider = Current().language;
    return provider->TextLanguage();
}
bool TableServices::ResourceExists(std::string_view path) {
    const auto provider = Current().resources;
    return provider->Exists(path);
}

}  // namespace rk::tables
