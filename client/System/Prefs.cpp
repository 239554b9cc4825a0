/*
 * Turns account data and notice lists into string keys and values in the running engine's settings
 * store. Each access builds its key from the current player id and looks the engine up again, so a
 * change of either takes effect at the next call. The list functions follow one path: read the
 * text, split it at commas, compare whole elements, and for changes write the new text back. The
 * setters only set values, while DeleteAll also saves.
 */
#include "client/System/Prefs.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"

namespace {

Prefs::PlayerIdProvider& Provider() {
    // Created at first use, so a provider can be installed even during static initialization of
    // another source file.
    static Prefs::PlayerIdProvider provider;
    return provider;
}

engine::StoredSettings* PrefsStore() {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    return eng != nullptr ? &eng->Settings() : nullptr;
}

std::string ReadString(const std::string& key) {
    engine::StoredSettings* store = PrefsStore();
    return store != nullptr ? store->GetString(key) : std::string();
}

void WriteString(const std::string& key, const std::string& value) {
    if (engine::StoredSettings* store = PrefsStore()) store->SetString(key, value);
}

// Splits at every comma, keeping empty elements.
std::vector<std::string> Split(std::string_view text) {
    // ",101,102" gives "", "101" and "102", and an empty text gives one empty element, so the
    // result has at least one element.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

bool Contains(const std::vector<std::string>& parts, const std::string& id) {
    return std::find(parts.begin(), parts.end(), id) != parts.end();
}

std::string JoinNonEmpty(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        // Skipping empty elements removes both cleared ids and the leading comma: "", "" and "102"
        // become "102".
        if (p.empty()) continue;
        if (!out.empty()) out += ',';
        out += p;
    }
    return out;
}

}  // namespace

std::string NewNoticeTypeName(NewNoticeType type) {
    switch (type) {
        case NewNoticeType::Pilot: return "Pilot";
        case NewNoticeType::Robot: return "Robot";
        case NewNoticeType::PilotSkin: return "PilotSkin";
        case NewNoticeType::RobotSkin: return "RobotSkin";
        case NewNoticeType::Frame: return "Frame";
        case NewNoticeType::Badge: return "Badge";
        case NewNoticeType::Killmarker: return "Killmarker";
        case NewNoticeType::Emoticon: return "Emoticon";
        case NewNoticeType::Event: return "Event";
        case NewNoticeType::ConditionalShopItem: return "ConditionalShopItem";
    }
    // Reached by values outside the enumerators, as the switch has no default: 10 gives "10".
    return std::to_string(static_cast<std::int32_t>(type));
}

void Prefs::SetPlayerIdProvider(PlayerIdProvider provider) { Provider() = std::move(provider); }

std::int64_t Prefs::PlayerID() {
    const auto& provider = Provider();
    // An empty std::function would throw when called, so it is tested first.
    return provider ? provider() : -1;
}

std::string Prefs::AccountKey(std::string_view name) {
    return "R:" + std::to_string(PlayerID()) + ":" + std::string(name);
}

std::int32_t Prefs::GetTutorialStep() {
    engine::StoredSettings* store = PrefsStore();
    return store != nullptr ? store->GetInt(IsDoneTutorial(), 0) : 0;
}

void Prefs::SetTutorialStep(std::int32_t value) {
    if (engine::StoredSettings* store = PrefsStore()) store->SetInt(IsDoneTutorial(), value);
}

std::string Prefs::GetNewNoticeKey(NewNoticeType keyType) { return AccountKey(NewNoticeTypeName(keyType)); }

// A plain test for empty text is enough because taking out the last id leaves an empty string,
// without stray commas.
bool Prefs::HasNewNotice(NewNoticeType keyType) { return !ReadString(GetNewNoticeKey(keyType)).empty(); }

bool Prefs::HasNewNotice(NewNoticeType keyType, std::int32_t id) {
    const std::int32_t ids[] = {id};
    return HasNewNotice(keyType, ids);
}

bool Prefs::HasNewNotice(NewNoticeType keyType, std::span<const std::int32_t> ids) {
    if (ids.empty()) return false;
    const std::string text = ReadString(GetNewNoticeKey(keyType));
    if (text.empty()) return false;
    const std::vector<std::string> parts = Split(text);
    // Whole elements are compared, so id 10 does not match a stored "101".
    return std::any_of(ids.begin(), ids.end(), [&](std::int32_t id) { return Contains(parts, std::to_string(id)); });
}

void Prefs::AddNewNotice(NewNoticeType keyType, std::span<const std::int32_t> ids) {
    if (ids.empty()) return;
    const std::string key = GetNewNoticeKey(keyType);
    const std::string read = ReadString(key);
    // The stored ids and the ids taken so far as sets: linear in both lists.
    const std::vector<std::string> parts = Split(read);
    const std::unordered_set<std::string> stored(parts.begin(), parts.end());
    std::string text = read;
    std::unordered_set<std::int32_t> added;
    added.reserve(ids.size());
    for (std::int32_t id : ids) {
        // Skips an id repeated in the input. With "102" stored, adding 101, 102, 101 gives
        // "102,101": the first 101 is appended, 102 is already stored and the second 101 stops
        // here.
        if (!added.insert(id).second) continue;
        std::string decimal = std::to_string(id);
        if (!stored.contains(decimal)) {
            text += ',';
            text += decimal;
        }
    }
    WriteString(key, text);
}

void Prefs::RemoveNewNotice(NewNoticeType keyType, std::int32_t id) {
    const std::string key = GetNewNoticeKey(keyType);
    std::vector<std::string> parts = Split(ReadString(key));
    auto it = std::find(parts.begin(), parts.end(), std::to_string(id));
    if (it == parts.end()) return;
    // Only emptied, not erased; the join leaves it out.
    it->clear();
    WriteString(key, JoinNonEmpty(parts));
}

void Prefs::RemoveNewNotice(NewNoticeType keyType, std::span<const std::int32_t> ids) {
    if (ids.empty()) return;
    const std::string key = GetNewNoticeKey(keyType);
    std::vector<std::string> parts = Split(ReadString(key));
    // The whole batch shares one read and one write. A cleared element no longer matches, so an id
    // given twice takes out a second equal element if the list holds one.
    for (std::int32_t id : ids) {
        auto it = std::find(parts.begin(), parts.end(), std::to_string(id));
        if (it != parts.end()) it->clear();
    }
    WriteString(key, JoinNonEmpty(parts));
}

void Prefs::SetGameModeType(std::int32_t modeMatchCondition) {
    // Returning here keeps the condition stored earlier.
    if (modeMatchCondition == 3) return;
    if (engine::StoredSettings* store = PrefsStore()) store->SetInt(LastestGameModeType(), modeMatchCondition);
}

void Prefs::DeleteAll() {
    if (engine::StoredSettings* store = PrefsStore()) {
        // This clears the whole store, so the keys of other accounts and the device-wide guide
        // flags go too.
        store->DeleteAll();
        store->Save();
    }
}
